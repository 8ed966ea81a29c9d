#include "menu/registro.h"

#include "admin/menu.h"
#include "ctacte/menu.h"
#include "maestros/menu.h"

namespace ventas::menu {

void registrar_menus() {
  admin::registrar_menu();
  ctacte::registrar_menu();
  maestros::registrar_menu();
}

}  // namespace ventas::menu
