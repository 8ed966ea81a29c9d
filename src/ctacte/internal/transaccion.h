// One piece of the ledger's work as one transaction on the session
// connection, with the ledger's own statements running on it.
#pragma once

#include <functional>

#include "ctacte/ctacte.h"
#include "db/transaction.h"

namespace ventas::ctacte::detail {

// `cuerpo` does the work and answers whether to keep it; when it gives up it
// says in `mostrado` whether the user has already been told why. The whole
// body is tried again when the server picks it as a deadlock victim. False
// when nothing was kept; a failure nobody showed (the start, the commit, a
// deadlock past the last try) is shown as "Error:" and the server's text.
bool en_transaccion(CTACTE& libro,
                    const std::function<bool(db::Transaction& tx, bool& mostrado)>& cuerpo);

}  // namespace ventas::ctacte::detail
