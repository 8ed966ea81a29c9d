// Chilean tax number (RUT) check character, modulo 11.
#pragma once

#include <string_view>

namespace ventas {

// Pure check: "12345678-5" is valid. The number is the part before "-" (at most
// nine digits), the check the trimmed part after it; only an upper-case "K" is
// accepted, so input fields force capitals.
bool rut_valido(std::string_view rut);

// The input-field check: false without a message when there is no "-", otherwise
// shows "ERROR: RUT no valido" as a console message when the check fails.
bool VALIDARUT(std::string_view rut);

}  // namespace ventas
