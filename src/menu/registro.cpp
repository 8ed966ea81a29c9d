#include "menu/registro.h"

#include "admin/menu.h"
#include "autorizaciones/menu.h"
#include "ctacte/menu.h"
#include "dte/menu.h"
#include "maestros/menu.h"

namespace ventas::menu {

void registrar_menus() {
  admin::registrar_menu();
  autorizaciones::registrar_menu();
  ctacte::registrar_menu();
  dte::registrar_menu();
  maestros::registrar_menu();
}

}  // namespace ventas::menu
