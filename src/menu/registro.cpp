/*
 * Calls each business module's menu registration in a fixed order; only the documents module
 * receives tools, from herramientas_documentos.
 */
#include "menu/registro.h"

#include "admin/menu.h"
#include "autorizaciones/menu.h"
#include "ctacte/menu.h"
#include "documentos/menu.h"
#include "dte/menu.h"
#include "maestros/menu.h"
#include "menu/documentos.h"

namespace ventas::menu {

void registrar_menus() {
  admin::registrar_menu();
  autorizaciones::registrar_menu();
  ctacte::registrar_menu();
  documentos::registrar_menu(herramientas_documentos());
  dte::registrar_menu();
  maestros::registrar_menu();
}

}  // namespace ventas::menu
