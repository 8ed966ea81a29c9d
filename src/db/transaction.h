// Sound forms for work that other stations may race: counters taken atomically
// and multi-row saves in one transaction, retried when the server picks them as
// a deadlock victim or a lock wait runs out.
#pragma once

#include <cstdint>
#include <functional>

#include "db/server.h"
#include "db/sql.h"

namespace ventas::db {

inline constexpr unsigned kLockWaitTimeout = 1205;

// Starts a transaction; rolls it back when the scope ends without commit(), also
// when an exception leaves the scope.
class Transaction {
 public:
  explicit Transaction(Server& server);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool started() const { return started_; }
  bool commit();
  // The error code of the statement that failed inside the transaction, 0 if none.
  unsigned error_number() const { return error_number_; }
  const std::string& error() const { return error_; }
  // Runs one statement of the transaction; false (and the error kept) when it fails.
  bool execute(const Sql& sql);
  QueryResult query(const Sql& sql);

 private:
  void remember(const QueryResult& result);

  Server& server_;
  bool started_ = false;
  bool committed_ = false;
  unsigned error_number_ = 0;
  std::string error_;
};

// Outcome of a transaction body: keep the work, or drop it.
enum class Outcome { Commit, Rollback };

// Runs `body` in a transaction, retrying the whole body (up to `attempts` times)
// when a statement or the commit fails with a deadlock or a lock-wait timeout.
// True when the work was committed. The last error stays in `failure`.
struct TransactionFailure {
  unsigned error_number = 0;
  std::string error;
};
bool run_transaction(Server& server, const std::function<Outcome(Transaction&)>& body,
                     TransactionFailure* failure = nullptr, int attempts = 3);

// Takes the next number of a counter column in one statement and reads it back
// on the same connection: no two stations ever get the same number.
//   next_counter(server, QualifiedName("paramet"), Name("n_factura"), Sql(""))
// `where` restricts the update to the counter's one row ("where cod=1"). Gives 0
// and a console alert when the row is not exactly one or a statement fails.
std::int64_t next_counter(Server& server, const QualifiedName& table, const Name& column,
                          const Sql& where);

}  // namespace ventas::db
