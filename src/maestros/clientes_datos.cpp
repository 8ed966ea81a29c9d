#include "maestros/clientes_datos.h"

#include <vector>

#include "db/query.h"
#include "db/record.h"
#include "db/session.h"
#include "db/transaction.h"
#include "maestros/cliente_tabla.h"

namespace ventas::maestros {

namespace {

db::Sql clave(std::string_view rut, std::string_view sucursal) {
  return db::Sql(" where concat(numero_cl,'-',digito_cl)={} and sucur_cl={}", rut, sucursal);
}

// rut_cl is not in the form: rows written without it take it from number and digit.
db::Sql completar_rut() {
  return db::Sql(
      "UPDATE cliente SET rut_cl=CONCAT(numero_cl, '-', digito_cl) WHERE ISNULL( rut_cl)");
}

}  // namespace

db::Result<std::optional<FichaCliente>> cargar_cliente(std::string_view rut,
                                                       std::string_view sucursal) {
  const db::Table<FichaCliente>& tabla = tabla_cliente();
  db::Result<db::RowSet> filas = db::query(tabla.select(clave(rut, sucursal)));
  if (!filas) return filas.error();
  db::Result<std::vector<FichaCliente>> fichas = tabla.read(*filas);
  if (!fichas) return fichas.error();
  if (fichas->size() != 1) return std::optional<FichaCliente>();
  return std::optional<FichaCliente>(fichas->front());
}

db::Result<bool> guardar_cliente(bool nuevo, const FichaCliente& ficha, std::string_view rut,
                                 std::string_view sucursal) {
  db::Server* server = db::oServer().get();
  if (!server) return db::Error{db::kServerGone, db::kNoConnection};
  const db::Sql fila =
      nuevo ? tabla_cliente().insert(ficha) : tabla_cliente().update(ficha, clave(rut, sucursal));
  db::TransactionFailure failure;
  const bool grabado = db::run_transaction(
      *server,
      [&](db::Transaction& t) {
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
