#include "documentos/numeracion.h"

#include <charconv>
#include <string>

#include "base/text.h"
#include "db/query.h"
#include "db/session.h"
#include "documentos/tipos.h"

namespace ventas::documentos {

namespace {

// The column `numero` of the statement's one row.
std::optional<std::int64_t> leer_numero(db::Transaction& tx, const db::Sql& sql) {
  const db::Result<db::RowSet> filas = db::query(tx, sql);
  if (!filas || filas->rows.size() != 1) return std::nullopt;
  const db::Result<db::Value> numero = filas->value(0, "numero");
  if (!numero) return std::nullopt;
  return numero->as_decimal().to_int();
}

// Locks the one parameter row: the takers of a "highest + 1" number queue on it.
bool bloquear_parametros(db::Transaction& tx) {
  const db::Result<db::RowSet> bloqueo =
      db::query(tx, db::Sql("select id from paramet where id=1 for update"));
  return bloqueo && bloqueo->rows.size() == 1;
}

// Advances a counter of the one parameter row (and sets a date column with it)
// and reads the new value on the same connection.
std::optional<std::int64_t> avanzar_contador(db::Transaction& tx, std::string_view contador,
                                             const db::Sql& fecha) {
  const db::Name columna{std::string(contador)};
  const db::Result<db::RowSet> update = db::query(
      tx,
      db::Sql("update paramet set {}=last_insert_id({}+1){} where id=1", columna, columna, fecha));
  if (!update || update->affected_rows != 1) return std::nullopt;
  return leer_numero(tx, db::Sql("select last_insert_id() as numero"));
}

// Whether a document of the type already has the number. The read locks (the
// rows or the gap), so it sees what another station committed while this one
// waited for the counter, and keeps the number free until the save ends.
std::optional<bool> numero_ocupado(db::Transaction& tx, std::string_view letra,
                                   std::int64_t numero) {
  const db::Result<db::RowSet> filas =
      db::query(tx, db::Sql("select n_registro from ctacte_doc_cli where t_docum={} and "
                            "n_docum={} limit 1 for update",
                            letra, numero));
  if (!filas) return std::nullopt;
  return !filas->rows.empty();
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
  if (manual) numero = manual;
  // A folio issued twice is rejected by the tax authority and its file would
  // replace the other document's; a counter set back by hand or a number
  // changed ahead of it can lead there.
  if (numero_ocupado(tx, letra, *numero) != false) return std::nullopt;
  return numero;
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
  if (!bloquear_parametros(tx)) return std::nullopt;
  return leer_numero(tx,
                     db::Sql("select coalesce(max(n_docum), 0) + 1 as numero from ctacte_doc_cli "
                             "where t_docum={} for update",
                             letra));
}

std::optional<std::int64_t> numero_siguiente_de(db::Transaction& tx, std::string_view letras,
                                                std::string_view tabla) {
  if (!bloquear_parametros(tx)) return std::nullopt;
  db::Sql lista;
  for (char letra : letras) {
    if (!lista.text().empty()) lista += db::Sql(",");
    lista += db::Sql("{}", std::string(1, letra));
  }
  return leer_numero(tx,
                     db::Sql("select greatest(coalesce(max(n_docum), 0), 0) + 1 as numero from {} "
                             "where t_docum in ({}) for update",
                             db::QualifiedName(std::string(tabla)), lista));
}

bool numeracion_manual() {
  const db::Result<db::Value> manual =
      db::first_value(db::query(db::Sql("select num_fac_manual from paramet")), "num_fac_manual");
  return manual && manual->as_bool();
}

std::optional<std::int64_t> numero_propuesto(std::string_view letra) {
  const std::optional<TipoDocumento> tipo = tipo_documento(letra);
  if (!tipo || tipo->contador.empty()) return std::nullopt;
  const db::Result<db::Value> siguiente =
      db::first_value(db::query(db::Sql("select {}+1 as siguiente from paramet",
                                        db::Name(std::string(tipo->contador)))),
                      "siguiente");
  if (!siguiente || siguiente->is_null()) return std::nullopt;
  return siguiente->as_decimal().to_int();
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
