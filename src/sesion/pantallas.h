// The drawings and panels of the login and the first display of the menu.
#pragma once

namespace ventas::sesion {

// The logo on the right half of the login screen (rows 0–35, columns 50–75).
void MUESTRALOGO();
// A key drawn from row 3 to 31 from column 60, beside the credential fields.
void MUESTRALLAVE();

// The welcome panel: the user's last accesses, always read from the main firm's
// access log, whatever company the session is in.
void BIENVENIDA();

}  // namespace ventas::sesion
