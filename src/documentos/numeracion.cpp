#include "documentos/numeracion.h"

#include <charconv>
#include <string>

#include "base/text.h"
#include "db/query.h"
#include "db/session.h"
#include "documentos/tipos.h"

namespace ventas::documentos {

namespace {

std::optional<std::int64_t> leer_numero(db::Transaction& tx, const db::Sql& sql) {
  db::QueryResult result = tx.query(sql);
  if (result.NetErr() || result.LastRec() != 1) return std::nullopt;
  return result.FieldGet(1).as_decimal().to_int();
}

// Advances a counter of the one parameter row (and sets a date column with it)
// and reads the new value on the same connection.
std::optional<std::int64_t> avanzar_contador(db::Transaction& tx, std::string_view contador,
                                             const db::Sql& fecha) {
  const db::Name columna{std::string(contador)};
  db::QueryResult update = tx.query(
      db::Sql("update paramet set {}=last_insert_id({}+1){} where id=1", columna, columna, fecha));
  if (update.NetErr() || update.affected_rows() != 1) return std::nullopt;
  return leer_numero(tx, db::Sql("select last_insert_id()"));
}

}  // namespace

std::optional<std::int64_t> numero_confirmado(db::Transaction& tx, std::string_view letra,
                                              Date emision, std::optional<std::int64_t> manual) {
  const std::optional<TipoDocumento> tipo = tipo_documento(letra);
  if (!tipo || tipo->contador.empty()) return std::nullopt;
  const db::Sql fecha =
      tipo->fecha_ultimo.empty()
          ? db::Sql()
          : db::Sql(", {}={}", db::Name(std::string(tipo->fecha_ultimo)), emision);
  std::optional<std::int64_t> numero = avanzar_contador(tx, tipo->contador, fecha);
  if (!numero) return std::nullopt;
  return manual ? manual : numero;
}

std::optional<std::int64_t> numero_pendiente(db::Transaction& tx) {
  std::optional<std::int64_t> numero = avanzar_contador(tx, "n_pedido", db::Sql());
  if (!numero) return std::nullopt;
  return -*numero;
}

std::optional<std::int64_t> numero_pago(db::Transaction& tx) {
  return avanzar_contador(tx, "n_pago_cli", db::Sql());
}

std::optional<std::int64_t> numero_siguiente_del_tipo(db::Transaction& tx, std::string_view letra) {
  // Locking the parameter row (not the documents' index range) queues the
  // takers without the gap-lock deadlocks of an empty range.
  db::QueryResult bloqueo = tx.query(db::Sql("select id from paramet where id=1 for update"));
  if (bloqueo.NetErr() || bloqueo.LastRec() != 1) return std::nullopt;
  return leer_numero(tx, db::Sql("select coalesce(max(n_docum), 0) + 1 from ctacte_doc_cli "
                                 "where t_docum={} for update",
                                 letra));
}

std::optional<std::int64_t> numero_siguiente_de(db::Transaction& tx, std::string_view letras,
                                                std::string_view tabla) {
  db::QueryResult bloqueo = tx.query(db::Sql("select id from paramet where id=1 for update"));
  if (bloqueo.NetErr() || bloqueo.LastRec() != 1) return std::nullopt;
  db::Sql lista;
  for (char letra : letras) {
    if (!lista.text().empty()) lista += db::Sql(",");
    lista += db::Sql("{}", std::string(1, letra));
  }
  return leer_numero(tx, db::Sql("select greatest(coalesce(max(n_docum), 0), 0) + 1 from {} "
                                 "where t_docum in ({}) for update",
                                 db::QualifiedName(std::string(tabla)), lista));
}

bool numeracion_manual() {
  db::Result<db::RowSet> filas = db::query(db::Sql("select num_fac_manual from paramet"));
  return filas && !filas->rows.empty() && filas->rows[0][0].as_bool();
}

std::optional<std::int64_t> numero_propuesto(std::string_view letra) {
  const std::optional<TipoDocumento> tipo = tipo_documento(letra);
  if (!tipo || tipo->contador.empty()) return std::nullopt;
  db::Result<db::RowSet> filas =
      db::query(db::Sql("select {}+1 from paramet", db::Name(std::string(tipo->contador))));
  if (!filas || filas->rows.empty()) return std::nullopt;
  return filas->rows[0][0].as_decimal().to_int();
}

std::optional<std::int64_t> numero_manual(std::int64_t propuesto, const Pregunta& preguntar) {
  const std::optional<std::string> respuesta =
      preguntar("Factura asociada", "Ingrese Nº factura", std::to_string(propuesto));
  if (!respuesta) return std::nullopt;
  const std::string typed(trim(*respuesta));
  std::int64_t numero = 0;
  auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), numero);
  if (typed.empty() || error != std::errc() || end != typed.data() + typed.size() || numero <= 0) {
    return std::nullopt;
  }
  return numero;
}

}  // namespace ventas::documentos
