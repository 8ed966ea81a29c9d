// The program's entry: console settings, start-up, login loop, session and
// main menu.
#pragma once

#include <string_view>

namespace ventas::sesion {

// The version stamp of this build, compared with each company's
// paramet.version_sistema_ventas at login.
inline constexpr char kVersionSistema[] = "0306232218";

// Fixes the console settings, reads the settings file and runs VENTAS. Returns
// the process status when the program ends (also through SALIR).
int MAIN();

// Start-up, the login loop until a session is complete, and the main menu.
// Returns when the user leaves the main menu.
void VENTAS(std::string_view systemId, std::string_view versionStamp);

}  // namespace ventas::sesion
