/*
 * Builds and runs the SQL behind the client screens: the list searches, the load of one client by
 * RUT and branch, and the save. The clave helper matches on the same
 * concat(numero_cl,'-',digito_cl) expression that the list query returns as rut, so a RUT picked
 * in the list finds its row again. The save runs the row's insert or update together with
 * completar_rut on the current server connection.
 */
#include "maestros/clientes_datos.h"

#include <string>
#include <vector>

#include "base/text.h"

#include "db/query.h"
#include "db/record.h"
#include "db/session.h"
#include "db/transaction.h"
#include "maestros/cliente_tabla.h"

namespace ventas::maestros {

namespace {

// The key is the number-digit text plus the branch. Both values go in through the placeholders,
// never pasted into the text.
db::Sql clave(std::string_view rut, std::string_view sucursal) {
  return db::Sql(" where concat(numero_cl,'-',digito_cl)={} and sucur_cl={}", rut, sucursal);
}

// rut_cl is not in the form: rows written without it take it from number and digit.
db::Sql completar_rut() {
  // This updates every row whose rut_cl is NULL, not only the row just saved.
  return db::Sql(
      "UPDATE cliente SET rut_cl=CONCAT(numero_cl, '-', digito_cl) WHERE ISNULL( rut_cl)");
}

// The aliases are the names under which the list's work table takes each column.
constexpr char kColumnasLista[] =
    "select nombre_cl as nombre, sucur_cl as sucursal, fax_cl as alias, "
    "concat(numero_cl,'-',digito_cl) as rut from cliente";

// Words are compared in the table's own code page, so "PEÑA" matches what the
// stations stored; "%", "_" and the backslash typed are searched as themselves.
db::Sql condicion_palabras(std::string_view texto) {
  // Each word gives one parenthesised group, and the groups are joined with "and". For example,
  // "PEÑA JUAN" needs PEÑA in the name, RUT or alias, and JUAN in one of them as well.
  db::Sql condicion(" where (");
  bool primera = true;
  for (const std::string& palabra : CTOARR(texto)) {
    // One pattern per word, bound three times: once each for name, RUT and alias.
    const db::LikePattern patron = db::like_contains(palabra);
    if (!primera) condicion += db::Sql(" and ");
    condicion += db::Sql(
        "(nombre_cl like convert({} using latin1) or concat(numero_cl,'-',digito_cl) like "
        "convert({} using latin1) or fax_cl like convert({} using latin1))",
        patron, patron, patron);
    primera = false;
  }
  return condicion + db::Sql(")");
}

}  // namespace

db::Result<db::RowSet> buscar_clientes(BusquedaClientes busqueda, std::string_view texto) {
  const db::Sql columnas(kColumnasLista);
  // Inicio ignores texto and always caps the result at 21 rows.
  if (busqueda == BusquedaClientes::Inicio)
    return db::query(db::Sql("{} order by nombre_cl limit 21", columnas));
  // Prefijo looks only at the name. Palabras also looks at the RUT and the trade name.
  const db::Sql condicion =
      busqueda == BusquedaClientes::Palabras
          ? condicion_palabras(texto)
          : db::Sql(" where nombre_cl like convert({} using latin1)", db::like_prefix(texto));
  return db::query(
      db::Sql("{}{} order by nombre_cl limit {}", columnas, condicion, kMaximoClientes));
}

db::Result<std::optional<FichaCliente>> cargar_cliente(std::string_view rut,
                                                       std::string_view sucursal) {
  const db::Table<FichaCliente>& tabla = tabla_cliente();
  db::Result<db::RowSet> filas = db::query(tabla.select(clave(rut, sucursal)));
  if (!filas) return filas.error();
  db::Result<std::vector<FichaCliente>> fichas = tabla.read(*filas);
  if (!fichas) return fichas.error();
  // No row and duplicate rows both come back as "nothing", so the form never edits a key that
  // names two clients.
  if (fichas->size() != 1) return std::optional<FichaCliente>();
  return std::optional<FichaCliente>(fichas->front());
}

db::Result<bool> guardar_cliente(bool nuevo, const FichaCliente& ficha, std::string_view rut,
                                 std::string_view sucursal) {
  db::Server* server = db::oServer().get();
  // Without a connection this fails before any SQL is built.
  if (!server) return db::Error{db::kServerGone, db::kNoConnection};
  const db::Sql fila =
      nuevo ? tabla_cliente().insert(ficha) : tabla_cliente().update(ficha, clave(rut, sucursal));
  db::TransactionFailure failure;
  const bool grabado = db::run_transaction(
      *server,
      [&](db::Transaction& t) {
        // The && stops at the first failed statement, so completar_rut never runs after a failed
        // insert or update. Either failure rolls back both statements.
        return t.execute(fila) && t.execute(completar_rut()) ? db::Outcome::Commit
                                                             : db::Outcome::Rollback;
      },
      &failure);
  if (!grabado) return db::Error{failure.error_number, failure.error};
  return true;
}

bool texto_guardable(std::string_view text) {
  return db::texto_permitido(text);
}

}  // namespace ventas::maestros
