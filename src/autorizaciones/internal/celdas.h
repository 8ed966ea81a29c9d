// The module's readers of one cell of a result by column name: a missing
// column or row reads as zero, blank, false or no date, so a read that found no
// row shows as empty fields rather than failing the whole screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/date.h"
#include "base/decimal.h"
#include "base/text.h"
#include "comun/consulta.h"
#include "db/query.h"

namespace ventas::autorizaciones::internal {

inline Decimal numero(const db::RowSet& filas, std::size_t fila, std::string_view columna) {
  db::Result<db::Value> valor = filas.value(fila, columna);
  return valor ? valor->as_decimal() : Decimal();
}
// Trimmed of the blanks the fixed-width columns pad with.
inline std::string cadena(const db::RowSet& filas, std::size_t fila, std::string_view columna) {
  db::Result<db::Value> valor = filas.value(fila, columna);
  return valor ? std::string(trim(comun::texto(*valor))) : std::string();
}
inline bool bandera(const db::RowSet& filas, std::size_t fila, std::string_view columna) {
  db::Result<db::Value> valor = filas.value(fila, columna);
  return valor && comun::logico(*valor);
}
inline Date fecha(const db::RowSet& filas, std::size_t fila, std::string_view columna) {
  db::Result<db::Value> valor = filas.value(fila, columna);
  return valor && !valor->is_null() ? valor->as_date() : Date();
}

}  // namespace ventas::autorizaciones::internal
