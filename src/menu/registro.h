// The program's modules plugged into the main menu. This module sits above the
// business modules and the session, which know nothing of each other's menus:
// the session draws the menu, each business module registers its entries.
#pragma once

namespace ventas::menu {

// Every business module's `registrar_menu()`; the program (and any test that
// drives the real menu) calls it once before the session starts.
void registrar_menus();

}  // namespace ventas::menu
