// The login: server menu, company, user and password, the checks against the
// company's `usuarios`, the version control and the access record.
#pragma once

#include <string>
#include <string_view>

namespace ventas::sesion {

// One pass of the login loop. True when the session is complete; false after a
// failure or Esc (the loop starts again). Ends the program (SALIR) on
// "Cancelar", on a failed version control and on a failed access record.
bool intentar_ingreso(std::string_view versionStamp);

// The text of an access record for the moment given: "dd/mm/yy  hh:mm".
std::string texto_acceso(const std::string& fecha_dmy, const std::string& hora);

}  // namespace ventas::sesion
