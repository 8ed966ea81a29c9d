/*
 * Runs a ledger body as one server transaction, with the ledger's statements bound to it, and
 * decides which failures reach the user.
 */
#include "ctacte/internal/transaccion.h"

#include <string>

#include "base/notify.h"
#include "db/session.h"

namespace ventas::ctacte::detail {

namespace {
bool reintentable(unsigned error_number) {
  return error_number == db::kDeadlock || error_number == db::kLockWaitTimeout;
}
}  // namespace

bool en_transaccion(CTACTE& libro,
                    const std::function<bool(db::Transaction& tx, bool& mostrado)>& cuerpo) {
  db::Server* server = db::oServer().get();
  if (!server) {
    notify::alert(std::string("Error:;") + db::kNoConnection);
    return false;
  }
  bool mostrado = false;
  db::TransactionFailure fallo;
  const bool hecho = db::run_transaction(
      *server,
      [&](db::Transaction& tx) {
        // The body may run again after a deadlock, so each try starts with nothing shown.
        mostrado = false;
        CTACTE::EnTransaccion dentro(libro, tx);
        return cuerpo(tx, mostrado) ? db::Outcome::Commit : db::Outcome::Rollback;
      },
      &fallo);
  // The ledger keeps quiet about deadlocks inside a transaction.
  if (!hecho && !fallo.error.empty() && (!mostrado || reintentable(fallo.error_number)))
    notify::alert("Error:;" + fallo.error);
  return hecho;
}

}  // namespace ventas::ctacte::detail
