/*
 * Registers three menu entries: reorganizing the ledgers asks for confirmation first, and the
 * payment and application screens open on a client ledger.
 */
#include "ctacte/menu.h"

#include "ctacte/ctacte.h"
#include "kit/menu_registry.h"
#include "kit/routines.h"

namespace ventas::ctacte {

void registrar_menu() {
  kit::registrar_entrada("Reorganizar Cuentas", [] {
    if (kit::CONFIRMA("Reorganizar Cuentas Corrientes")) REORGANIZACTACTE();
  });
  kit::registrar_entrada("Ingresar pagos", [] { CTACTE_CLI().PantallaIngresarPagos(); });
  kit::registrar_entrada("Aplicar documentos", [] { CTACTE_CLI().PantallaAplicarDocum(); });
}

}  // namespace ventas::ctacte
