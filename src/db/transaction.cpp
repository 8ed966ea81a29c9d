/*
 * Runs statements inside one transaction on a Server. Every statement goes through query(), which
 * records a failure, and commit refuses once any statement has failed. The destructor rolls back
 * whatever was started and not committed. run_transaction repeats the whole body when it hits a
 * deadlock or a lock wait timeout. next_counter raises a counter row and reads the new number back
 * through last_insert_id.
 */
#include "db/transaction.h"

#include "base/notify.h"

namespace ventas::db {

namespace {
bool worth_retrying(unsigned error_number) {
  return error_number == kDeadlock || error_number == kLockWaitTimeout;
}
}  // namespace

Transaction::Transaction(Server& server) : server_(server) {
  // A failed start is recorded like any other statement; started_ stays false, so neither commit
  // nor rollback is sent.
  started_ = execute(Sql("start transaction"));
}

Transaction::~Transaction() {
  // The rollback's result is ignored; it runs when the transaction started and commit was not
  // reached or failed.
  if (started_ && !committed_) server_.Query(Sql("rollback"));
}

void Transaction::remember(const QueryResult& result) {
  if (!result.NetErr()) return;
  // A later failure replaces the text and code of an earlier one; the code stays nonzero, so
  // commit is refused.
  error_number_ = result.ErrorNumber();
  error_ = result.Error();
}

QueryResult Transaction::query(const Sql& sql) {
  QueryResult result = server_.Query(sql);
  remember(result);
  return result;
}

bool Transaction::execute(const Sql& sql) {
  return !query(sql).NetErr();
}

bool Transaction::commit() {
  if (!started_ || error_number_ != 0) return false;
  committed_ = execute(Sql("commit"));
  return committed_;
}

bool run_transaction(Server& server, const std::function<Outcome(Transaction&)>& body,
                     TransactionFailure* failure, int attempts) {
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    Transaction transaction(server);
    // The body does not run when start failed; a body that answers anything but Commit is rolled
    // back by the destructor.
    if (transaction.started() && body(transaction) == Outcome::Commit && transaction.commit()) {
      return true;
    }
    if (failure) *failure = {transaction.error_number(), transaction.error()};
    // A body that declined without a statement failing has error 0, so it is not retried.
    if (!worth_retrying(transaction.error_number())) return false;
  }
  return false;
}

std::int64_t next_counter(Server& server, const QualifiedName& table, const Name& column,
                          const Sql& where) {
  // last_insert_id(expr) stores the new value for this connection, so a counter at 41 becomes 42
  // and the select below reads 42.
  QueryResult update =
      server.Query(Sql("update {} set {}=last_insert_id({}+1) ", table, column, column) + where);
  // The where must match exactly one counter row; otherwise this gives 0 with an alert.
  if (update.NetErr() || update.affected_rows() != 1) {
    notify::alert(update.NetErr()
                      ? update.Error()
                      : "No existe un único contador " + table.text + "." + column.text);
    return 0;
  }
  QueryResult number = server.Query(Sql("select last_insert_id()"));
  if (number.NetErr()) {
    notify::alert(number.Error());
    return 0;
  }
  return number.FieldGet(1).as_decimal().to_int();
}

}  // namespace ventas::db
