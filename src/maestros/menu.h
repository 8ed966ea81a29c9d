// The main menu's entries and the F1 help whose screens belong to this module.
#pragma once

namespace ventas::maestros {

// Registers them with kit's menu registry; the program calls it at start-up.
void registrar_menu();

}  // namespace ventas::maestros
