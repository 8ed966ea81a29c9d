// The two help keys many screens answer: Ctrl+F6 (the system's help) and
// Alt+F6 (its configuration), each given the name of the screen's function.
#pragma once

#include <string_view>

namespace ventas::comun {

// "Opción no disponible en sistema Ventas" for two seconds: this system
// carries neither help.
void HELP_SISTEMAS_VER(std::string_view screenName);
void HELP_SISTEMAS_CFG(std::string_view screenName);

}  // namespace ventas::comun
