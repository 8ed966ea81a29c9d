// Look-ups for input fields: the search windows of purchase items, clients and
// suppliers, and the F1 help of the console fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"

namespace ventas::maestros {

// Search windows: words typed in "Buscar" (at least 2 characters, then Enter)
// must all appear; Enter or a double-click on a row returns it, Esc nothing
// (an empty array). At most 1000 active rows.
// {code, description, unit} of a purchase item of the company (default: ours).
std::vector<std::string> WIN_HELP_INSUMOS(std::string_view cEmpresa = {});
// {RUT, branch, name}; a word may also be the start of the RUT.
std::vector<std::string> WIN_HELP_CLIENTES();
// {RUT, name}
std::vector<std::string> WIN_HELP_PROVEE();

// The product chosen in the product look-up; the warehouse only when a stock
// row was chosen and warehouse choice was allowed.
struct ProductoElegido {
  std::string codigo;
  std::string formula;
  std::string descripcion;
  std::string unidad;
  Decimal costo;
  std::optional<int> bodega;
};
// The window "Productos" over the active products of a company (default: ours)
// with their stock per warehouse. A warehouse number or lSoloConStock starts
// with "Solo con stock " ticked; cAviso is shown when a stock row is chosen
// and lEligeBodega is false. Nothing when left with Esc.
std::optional<ProductoElegido> WIN_HELP_PRODUCTOS(std::string_view cEmpresa = {}, int nBodega = 0,
                                                  bool lSoloConStock = false,
                                                  bool lEligeBodega = false,
                                                  std::string_view cAviso = "Opción no disponible");

// Opens the list that fits the field being edited, in look-up mode, so the
// chosen code is typed into the field: a field named "C...RUT" the client list,
// "C...PRODUCTO" the products, "C...CXINSUMO" the purchase items. Any other
// field, or none, opens nothing. cProc and nLine are the hot key's caller and
// line, kept for the callers that pass them.
void HELP_F1(std::string_view cProc, int nLine, std::string_view cVar);
// The same for the field the console is reading now.
void HELP_F1();

}  // namespace ventas::maestros
