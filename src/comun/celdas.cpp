/*
 * Reads single cells through RowSet::value, turns any look-up error into an absent value, and
 * converts the result with the shared readers of consulta.
 */
#include "comun/celdas.h"

#include "base/text.h"
#include "comun/consulta.h"

namespace ventas::comun {

namespace {
// The cell, or the absent value when the result lacks the column.
db::Value celda(const db::RowSet& filas, std::size_t fila, std::string_view columna) {
  db::Result<db::Value> valor = filas.value(fila, columna);
  // Any error from value, such as a missing column or a row out of range, becomes a default
  // db::Value.
  return valor ? *valor : db::Value();
}
}  // namespace

Decimal numero(const db::RowSet& filas, std::size_t fila, std::string_view columna) {
  const db::Value valor = celda(filas, fila, columna);
  // A logical is checked before as_decimal so that a flag reads as 1 or 0.
  if (valor.kind() == db::Value::Kind::Logical) return valor.as_bool() ? 1 : 0;
  return valor.as_decimal();
}

std::int64_t entero(const db::RowSet& filas, std::size_t fila, std::string_view columna) {
  // The Decimal's to_int gives the number's integral part.
  return numero(filas, fila, columna).to_int();
}

std::string texto(const db::RowSet& filas, std::size_t fila, std::string_view columna) {
  return texto(celda(filas, fila, columna));
}

std::string texto_recortado(const db::RowSet& filas, std::size_t fila, std::string_view columna) {
  // trim returns a view into the temporary text, so it is copied before that text is destroyed.
  return std::string(trim(texto(filas, fila, columna)));
}

bool bandera(const db::RowSet& filas, std::size_t fila, std::string_view columna) {
  return logico(celda(filas, fila, columna));
}

Date fecha(const db::RowSet& filas, std::size_t fila, std::string_view columna) {
  return celda(filas, fila, columna).as_date();
}

}  // namespace ventas::comun
