/*
 * Adds the "Autorizaciones" entry to kit's menu registry, which opens VER_AUTORIZACIONES when
 * chosen.
 */
#include "autorizaciones/menu.h"

#include "autorizaciones/ver_autorizaciones.h"
#include "kit/menu_registry.h"

namespace ventas::autorizaciones {

void registrar_menu() {
  kit::registrar_entrada("Autorizaciones", [] { VER_AUTORIZACIONES(); });
}

}  // namespace ventas::autorizaciones
