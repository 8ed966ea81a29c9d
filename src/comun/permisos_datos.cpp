/*
 * Reads an access code's grant in two queries. The catalogue comes first; only when it lists the
 * code as active is the user's row read, with the code used as a column name. Any failed query
 * gives an error. Otherwise the Concesion's estado tells unknown, disabled or in force, and total
 * and columna are filled only from a found user row. The prefix qualifies both tables.
 */
#include "comun/internal/permisos_datos.h"

#include "comun/consulta.h"
#include "db/query.h"
#include "db/sql.h"

namespace ventas::comun::detail {

db::Result<Concesion> leer_concesion(db::Server* server, const std::string& prefijo,
                                     std::string_view code, std::string_view user) {
  // A missing connection is an error like a failed query, so callers refuse.
  if (!server) return db::Error{db::kServerGone, db::kNoConnection};
  db::Result<db::RowSet> catalogo =
      db::query(*server, db::Sql("select l_activo from {} where cod_acceso={}",
                                 db::QualifiedName(prefijo + "nombre_accesos"), code));
  if (!catalogo) return catalogo.error();
  Concesion concesion;
  if (catalogo->rows.empty()) return concesion;
  db::Result<db::Value> activo = catalogo->value(0, "l_activo");
  if (!activo) return activo.error();
  concesion.estado = Concesion::Estado::Desactivado;
  if (!logico(*activo)) return concesion;
  concesion.estado = Concesion::Estado::Vigente;
  // Only now, known to the catalogue and checked as a name, may the code name a column.
  const std::string columna(code);
  db::Result<db::RowSet> fila =
      db::query(*server, db::Sql("select l_full_accesos, {} from {} where usuario={}",
                                 db::Name(columna), db::QualifiedName(prefijo + "usuarios"), user));
  if (!fila) return fila.error();
  // No user row: in force, but total and columna are left as Concesion starts them.
  if (fila->rows.empty()) return concesion;
  db::Result<db::Value> total = fila->value(0, "l_full_accesos");
  db::Result<db::Value> propia = fila->value(0, columna);
  // Both values are fetched first; when both failed, the error of l_full_accesos is the one
  // returned.
  if (!total) return total.error();
  if (!propia) return propia.error();
  concesion.total = logico(*total);
  concesion.columna = *propia;
  return concesion;
}

}  // namespace ventas::comun::detail
