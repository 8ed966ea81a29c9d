// Document numbers, taken by the save inside its transaction (db::run_transaction)
// at the moment the document is written, so two stations saving at once never
// get the same number:
//
//   db::run_transaction(*db::oServer(), [&](db::Transaction& tx) {
//     std::optional<std::int64_t> numero = numero_confirmado(tx, "F", emision, manual);
//     if (!numero) return db::Outcome::Rollback;  // show kSinNumeracion
//     ... insert the document with *numero, its lines, its payments ...
//     return db::Outcome::Commit;
//   });
//
// A counter is advanced and read back in one statement pair on the
// transaction's connection (last_insert_id), so it holds the last number used.
// A rolled-back save gives its number back with the rest of its work. A
// reserved document (state "4") keeps its number and takes none.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/date.h"
#include "db/transaction.h"

namespace ventas::documentos {

// What the save shows when no number could be taken.
inline constexpr char kSinNumeracion[] = "No se puede obtener siguiente numeración";

// The number of a confirmed document of type `letra`: its counter advanced by
// one, and its last-date column set to `emision` in the same statement. A
// number the user typed (`manual`) is used as typed; the counter still advances
// by exactly one. Nullopt for a type without counter, a failed statement, or a
// number another document of the type already has (the counter is then left to
// the transaction's rollback).
std::optional<std::int64_t> numero_confirmado(db::Transaction& tx, std::string_view letra,
                                              Date emision,
                                              std::optional<std::int64_t> manual = std::nullopt);

// The number of a pending document: -(n_pedido + 1), the counter advanced.
std::optional<std::int64_t> numero_pendiente(db::Transaction& tx);

// The number of a payment ('P' and its cheque twin 'Q'): n_pago_cli advanced
// by one, shared by the client and the provider ledger.
std::optional<std::int64_t> numero_pago(db::Transaction& tx);

// Ledger rows numbered "highest of their letter + 1" (Y and Z): the company's
// parameter row is locked until the transaction ends, so takers queue up and
// each sees the rows the one before it wrote.
std::optional<std::int64_t> numero_siguiente_del_tipo(db::Transaction& tx, std::string_view letra);
// The same rule in the ledger table `tabla` ("ctacte_doc_pro" too), over the
// letters that share one sequence ("+-" for the difference records); 1 when
// there is none or the highest is negative.
std::optional<std::int64_t> numero_siguiente_de(db::Transaction& tx, std::string_view letras,
                                                std::string_view tabla);

// --- The hand-typed number (paramet.num_fac_manual) ---

// Whether confirmed documents take the number the user types.
bool numeracion_manual();
// The number the type's counter would give now, to propose it; nothing is taken.
std::optional<std::int64_t> numero_propuesto(std::string_view letra);
// A question put to the user: the text answered (proposing `propuesto`), or
// nothing when cancelled.
using Pregunta = std::function<std::optional<std::string>(
    const std::string& titulo, const std::string& pregunta, const std::string& propuesto)>;
// The hand-typed number asked through `preguntar`, proposing `propuesto`; nullopt
// when cancelled or not a whole number above 0.
std::optional<std::int64_t> numero_manual(std::int64_t propuesto, const Pregunta& preguntar);
// The same in the input box "Factura asociada" (numeracion_caja.cpp).
std::optional<std::int64_t> pedir_numero_manual(std::int64_t propuesto);

}  // namespace ventas::documentos
