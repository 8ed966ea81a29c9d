/*
 * Adds the "Permisos usuarios" entry to the menu, which opens ABM_USUARIOS.
 */
#include "admin/menu.h"

#include "admin/usuarios.h"
#include "kit/menu_registry.h"

namespace ventas::admin {

void registrar_menu() {
  kit::registrar_entrada("Permisos usuarios", [] { ABM_USUARIOS(); });
}

}  // namespace ventas::admin
