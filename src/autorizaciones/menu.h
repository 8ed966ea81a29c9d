// The main menu's entries whose screens belong to this module.
#pragma once

namespace ventas::autorizaciones {

// Registers them with kit's menu registry; the program calls it at start-up.
void registrar_menu();

}  // namespace ventas::autorizaciones
