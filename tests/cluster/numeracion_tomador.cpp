// A station that takes invoice numbers as the save does: each one in its own
// transaction through the numbering service, with the document written under
// it. Used by the cluster tests and the numbering benchmark's cluster run.
//
//   numeracion_tomador HOST PORT USER PASSWORD DATABASE COUNT
//
// Prints every number it took, one a line, and on stderr the transaction runs
// it needed ("runs N failed M"). Exits 1 when a save fails for a reason other
// than a conflict, or when conflicts fail ten times as many saves as it takes.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "db/server.h"
#include "db/transaction.h"
#include "documentos/numeracion.h"

using namespace ventas;

namespace {

const Date kEmision = *Date::from_ymd(2024, 3, 15);

struct Toma {
  bool guardada = false;
  std::int64_t numero = 0;
  db::TransactionFailure fallo;
};

Toma guardar_factura(db::Server& server, int& corridas) {
  Toma toma;
  toma.guardada = db::run_transaction(
      server,
      [&](db::Transaction& tx) {
        ++corridas;
        std::optional<std::int64_t> numero = documentos::numero_confirmado(tx, "F", kEmision);
        if (!numero) return db::Outcome::Rollback;
        toma.numero = *numero;
        return tx.execute(db::Sql(
                   "insert into ctacte_doc_cli set t_docum='F', n_docum={}, c_estado='2'", *numero))
                   ? db::Outcome::Commit
                   : db::Outcome::Rollback;
      },
      &toma.fallo);
  return toma;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s HOST PORT USER PASSWORD DATABASE COUNT\n", argv[0]);
    return 2;
  }
  db::Server server(argv[1], argv[3], argv[4], static_cast<unsigned>(std::atoi(argv[2])));
  if (server.NetErr()) {
    std::fprintf(stderr, "%s\n", server.Error().c_str());
    return 1;
  }
  server.SelectDB(argv[5]);
  const int cuantas = std::atoi(argv[6]);
  int tomadas = 0, corridas = 0, fallidas = 0;
  while (tomadas < cuantas) {
    const Toma toma = guardar_factura(server, corridas);
    if (toma.guardada) {
      std::printf("%lld\n", static_cast<long long>(toma.numero));
      ++tomadas;
      continue;
    }
    // A save that lost its conflicts every time is saved again, as the user
    // would; any other failure ends the run.
    ++fallidas;
    if (toma.fallo.error_number != db::kDeadlock || fallidas > 10 * cuantas) {
      std::fprintf(stderr, "save failed (%u): %s\n", toma.fallo.error_number,
                   toma.fallo.error.c_str());
      return 1;
    }
  }
  std::fprintf(stderr, "runs %d failed %d\n", corridas, fallidas);
  return 0;
}
