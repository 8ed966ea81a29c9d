// The main menu and the applications window.
#pragma once

#include <string>
#include <vector>

namespace ventas::sesion {

// Loops until the user confirms leaving; every entry runs and comes back here.
void MENU_PRINCIPAL();

// The texts of the 23 entries for a login code (the firm "333"/"888" has its
// own entries 8 and 9), in menu order.
std::vector<std::string> textos_menu_principal(const std::string& codigo_ingreso);

// The window "Aplicaciones": a button remembers its action, which runs after the
// window has closed. Nothing when the window is already open.
void MENUWINAPLICACIONES();

}  // namespace ventas::sesion
