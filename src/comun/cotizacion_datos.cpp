/*
 * Reads the newest dollar rate from `cambios` and turns it into the text the rate input box
 * offers, keeping a read failure apart from an empty table.
 */
#include "comun/consulta.h"
#include "comun/cotizacion.h"
#include "db/query.h"

namespace ventas::comun {

namespace {
// Code 2 picks the dollar; newest `fecha_c` first, one row only.
const db::Sql kUltimaCotizacion(
    "select valor_c from cambios where codigo_c=2 order by fecha_c desc limit 1");
}  // namespace

db::Result<std::optional<Decimal>> ultima_cotizacion_dolar() {
  db::Result<db::RowSet> filas = db::query(kUltimaCotizacion);
  if (!filas) return filas.error();
  if (filas->rows.empty()) return std::optional<Decimal>();
  db::Result<db::Value> valor = filas->value(0, "valor_c");
  if (!valor) return valor.error();
  return std::optional<Decimal>(valor->as_decimal());
}

std::string ultima_cotizacion_texto() {
  db::Result<std::optional<Decimal>> valor = ultima_cotizacion_dolar();
  if (!valor) {
    // The failure is reported, then treated like an empty table, so the box opens blank.
    informar_fallo(valor.error(), kUltimaCotizacion);
    return {};
  }
  return *valor ? (*valor)->str() : std::string();
}

}  // namespace ventas::comun
