// The balance transfer between two clients (Ctrl+Ins of the document list):
// one internal debit or credit for each, written together or not at all.
#include <memory>
#include <string>

#include "comun/sesion_actual.h"
#include "db/query.h"
#include "db/session.h"
#include "db/transaction.h"
#include "documentos/lista.h"
#include "documentos/numeracion.h"

namespace ventas::documentos {

namespace {

// A debit "Z" when the side's debit is not zero, else a credit "Y".
bool escribir_lado(db::Transaction& tx, const LadoTraspaso& lado) {
  const bool debito = !lado.debito.is_zero();
  const std::string letra = debito ? "Z" : "Y";
  const std::optional<std::int64_t> numero = numero_siguiente_del_tipo(tx, letra);
  if (!numero) return false;
  const Decimal importe = debito ? lado.debito : lado.credito;
  return bool(db::query(
      tx, db::Sql("insert into ctacte_doc_cli set t_docum={}, n_docum={}, rut={}, sucursal={}, "
                  "f_emision=curdate(), f_vencim=curdate(), c_hora=current_time(), "
                  "c_vendedor='', c_moneda='1', n_cotiza=1, n_importe={}, n_neto_afecto={}, "
                  "n_neto_exento=0, n_iva=0, p_iva=0, c_bodega='', c_cond_venta='', "
                  "c_orden_compra='', c_usuario={}, c_estado='2', l_consaldo=true",
                  letra, *numero, lado.rut, lado.sucursal, importe, importe,
                  comun::sesion().cod_usuario)));
}

}  // namespace

db::Result<bool> traspasar_saldo(const LadoTraspaso& primero, const LadoTraspaso& segundo) {
  const std::shared_ptr<db::Server>& server = db::oServer();
  if (!server) return db::Error{db::kServerGone, db::kNoConnection};
  db::TransactionFailure failure;
  const bool hecho = db::run_transaction(
      *server,
      [&](db::Transaction& tx) {
        return escribir_lado(tx, primero) && escribir_lado(tx, segundo) ? db::Outcome::Commit
                                                                        : db::Outcome::Rollback;
      },
      &failure);
  if (hecho) return true;
  return db::Error{failure.error_number, failure.error};
}

}  // namespace ventas::documentos
