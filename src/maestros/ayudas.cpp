/*
 * Maps the name of the console field being read to the matching master list, opened in look-up
 * mode, with the F1 hot key taken out while that list is open.
 */
#include "maestros/ayudas.h"

#include <string>

#include "kit/console.h"
#include "kit/gets.h"
#include "maestros/clientes.h"
#include "maestros/productos.h"

namespace ventas::maestros {

namespace {

// Needs a leading 'C' and the given ending, so "CCLIRUT" matches "RUT" while "XRUT" does not.
bool es_campo(std::string_view name, std::string_view ending) {
  return !name.empty() && name.front() == 'C' && name.ends_with(ending);
}

void abrir_ayuda(const std::string& name) {
  if (es_campo(name, "RUT")) return ABM_CLIENTES(true);
  if (es_campo(name, "PRODUCTO")) return ABM_PRODUCTOS_VELMORA(true, "V");
  if (es_campo(name, "CXINSUMO")) return ABM_PRODUCTOS_VELMORA(true, "C");
}

}  // namespace

void HELP_F1(std::string_view /*cProc*/, int /*nLine*/, std::string_view cVar) {
  const std::string name(cVar);
  if (name.empty()) return;
  // F1 inside the list it opened would open another list on top of it.
  kit::HotKeys& keys = kit::console().hot_keys();
  kit::HotKeyAction f1 = keys.remove(kit::Key::F1);
  {
    kit::ScreenGuard keep;
    abrir_ayuda(name);
  }
  // Reinstalled only when an F1 action was there before.
  if (f1) keys.install(kit::Key::F1, std::move(f1));
}

void HELP_F1() {
  HELP_F1("", 0, kit::current_field_name());
}

}  // namespace ventas::maestros
