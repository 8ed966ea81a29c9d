// The loading of a list's work area from a query: the rows found replace the
// area's, each field filled from the column of its name (compared without
// regard to case, so the "NOMBRE" field takes `nombre` or an alias `as nombre`).
//
//   db::Result<std::size_t> cuantos = comun::cargar_lista(tabla, db::query(sql));
//   if (!cuantos) notify::console("Error:" + cuantos.error().text);
//
// On an error (of the query, or a field without its column) the area keeps the
// rows it had and nothing is shown: the screen says what it wants.
#pragma once

#include <cstddef>

#include "db/query.h"
#include "db/result.h"
#include "kit/local_table.h"

namespace ventas::comun {

// The number of rows loaded; the area is left on its first row.
db::Result<std::size_t> cargar_lista(kit::LocalTable& tabla, const db::Result<db::RowSet>& filas);

}  // namespace ventas::comun
