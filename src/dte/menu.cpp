/*
 * Adds the main-menu entry that runs REGISTRARFOLIOS when chosen.
 */
#include "dte/menu.h"

#include "dte/folios.h"
#include "kit/menu_registry.h"

namespace ventas::dte {

void registrar_menu() {
  kit::registrar_entrada("Registrar Folios Vtas.", [] { REGISTRARFOLIOS(); });
}

}  // namespace ventas::dte
