/*
 * Copies a query's rows into a local table. First every field is matched to a column position,
 * then the table is emptied and refilled row by row, each value converted according to its field's
 * type.
 */
#include "comun/carga_lista.h"

#include <string>
#include <vector>

#include "db/value.h"

namespace ventas::comun {

namespace {

// The value of a server column as the field keeps it; NULL as the field's blank.
kit::Value valor_de_campo(const kit::Field& campo, const db::Value& valor) {
  // NULL becomes the field's blank: empty text, zero, the empty date or false.
  switch (campo.type) {
    case kit::FieldType::Text:
      return valor.is_null() ? std::string() : valor.as_text();
    case kit::FieldType::Number:
      return valor.is_null() ? Decimal() : valor.as_decimal();
    case kit::FieldType::Date:
      return valor.is_null() ? Date() : valor.as_date();
    case kit::FieldType::Logical:
      return !valor.is_null() && valor.as_bool();
  }
  // Reached only for a type value outside the listed cases.
  return std::string();
}

}  // namespace

db::Result<std::size_t> cargar_lista(kit::LocalTable& tabla, const db::Result<db::RowSet>& filas) {
  // A failed query returns before zap, so the table keeps its rows.
  if (!filas) return filas.error();
  std::vector<std::size_t> columnas;
  for (const kit::Field& campo : tabla.fields()) {
    const std::optional<std::size_t> columna = filas->position(campo.name);
    if (!columna)
      return db::Error{db::kBadColumn, "Columna no encontrada en el resultado: " + campo.name};
    columnas.push_back(*columna);
  }
  // Every column is resolved before this point, so a missing column also leaves the table
  // untouched.
  tabla.zap();
  for (const db::Row& fila : filas->rows) {
    std::vector<kit::Value> valores;
    valores.reserve(columnas.size());
    for (std::size_t i = 0; i < columnas.size(); ++i)
      valores.push_back(valor_de_campo(tabla.fields()[i], fila[columnas[i]]));
    tabla.append(std::move(valores));
  }
  tabla.go_top();
  return filas->rows.size();
}

}  // namespace ventas::comun
