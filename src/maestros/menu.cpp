/*
 * Registers three master-file screens under their menu captions and binds the help key to HELP_F1.
 * Each entry is a lambda, so its screen opens only when the entry is chosen.
 */
#include "maestros/menu.h"

#include "kit/menu_registry.h"
#include "maestros/ayudas.h"
#include "maestros/clientes.h"
#include "maestros/condvtas.h"
#include "maestros/productos.h"

namespace ventas::maestros {

void registrar_menu() {
  kit::registrar_entrada("Archivo de productos", [] { ABM_PRODUCTOS(); });
  kit::registrar_entrada("Archivo de clientes", [] { ABM_CLIENTES(); });
  kit::registrar_entrada("Archivo Cond. Ventas", [] { ABM_CONDVTAS(); });
  kit::registrar_entrada(kit::kTeclaAyuda, [] { HELP_F1(); });
}

}  // namespace ventas::maestros
