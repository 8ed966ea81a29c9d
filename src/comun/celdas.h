// Reading one cell of a result by column name, the same way everywhere: a
// missing column or a row past the last reads as zero, blank, false or no date,
// so a read that found no row shows as empty fields rather than failing the
// whole screen. Where a missing column must fail the read, use
// `db::RowSet::value` or a table description (db/record.h) instead.
//
//   for (std::size_t fila = 0; fila < filas.rows.size(); ++fila)
//     lista.push_back({comun::texto_recortado(filas, fila, "nombre"),
//                      comun::numero(filas, fila, "saldo")});
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/date.h"
#include "base/decimal.h"
#include "db/query.h"

namespace ventas::comun {

// Numbers as they are; a logical (exists() may give one) as 1 or 0.
Decimal numero(const db::RowSet& filas, std::size_t fila, std::string_view columna);
// The number's integral part.
std::int64_t entero(const db::RowSet& filas, std::size_t fila, std::string_view columna);
// The text as the column holds it (numbers in their plain form, see comun::texto).
std::string texto(const db::RowSet& filas, std::size_t fila, std::string_view columna);
// The same without the blanks fixed-width columns pad with, at either end.
std::string texto_recortado(const db::RowSet& filas, std::size_t fila, std::string_view columna);
// Logicals as they are, numbers when not zero (see comun::logico).
bool bandera(const db::RowSet& filas, std::size_t fila, std::string_view columna);
// NULL reads as the empty date.
Date fecha(const db::RowSet& filas, std::size_t fila, std::string_view columna);

}  // namespace ventas::comun
