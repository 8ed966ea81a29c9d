// The product's row as the product form reads and writes it: the columns of
// prodvtas it edits, and of its purchase mirror prodcmp, which keeps the
// purchase price as the text of the number. The key (codi_prod, and codi_form
// in prodvtas) is not among them: a save names it itself, and an update
// reaches every formula of the code.
#pragma once

#include <string>

#include "base/decimal.h"
#include "db/record.h"

namespace ventas::maestros::detail {

struct RegistroProducto {
  std::string descripcion, unidad, tipo;
  Decimal cuenta, moneda, impuesto;
  Decimal costo, precio, stock_min, stock_max;
  std::string precio_compra;  // prodcmp only
  bool activo = false, ctrl_stk = false;
  bool ignorar_impuesto_vta = false, ignorar_impuesto_cpa = false;
};
const db::Table<RegistroProducto>& tabla_prodvtas();
const db::Table<RegistroProducto>& tabla_prodcmp();

}  // namespace ventas::maestros::detail
