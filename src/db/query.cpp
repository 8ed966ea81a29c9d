/*
 * Turns a statement's buffered QueryResult into a RowSet of column names, converted rows and
 * affected count, or into an Error that carries the statement's text. The three query() overloads
 * differ only in which connection or transaction runs the statement.
 */
#include "db/query.h"

#include <algorithm>
#include <cctype>

#include "db/session.h"

namespace ventas::db {

namespace {

bool same_name(std::string_view a, std::string_view b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

Result<RowSet> rows_of(const QueryResult& result, const Sql& sql) {
  if (result.NetErr()) return Error{result.ErrorNumber(), result.Error(), sql.text()};
  RowSet set;
  // FieldName positions are 1-based, hence the loop from 1 to FCount().
  for (std::size_t i = 1; i <= result.FCount(); ++i) set.names.push_back(result.FieldName(i));
  set.rows = result.all_rows();
  set.affected_rows = result.affected_rows();
  return set;
}

}  // namespace

std::optional<std::size_t> RowSet::position(std::string_view name) const {
  for (std::size_t i = 0; i < names.size(); ++i) {
    // With two columns of the same name, the first one wins.
    if (same_name(names[i], name)) return i;
  }
  return std::nullopt;
}

Result<Value> RowSet::value(std::size_t row, std::string_view name) const {
  const std::optional<std::size_t> at = position(name);
  if (!at) return Error{kBadColumn, "Columna no encontrada en el resultado: " + std::string(name)};
  // A RowSet of 2 rows asked for row 5 of an existing column gives the absent Value(), not an
  // error.
  return row < rows.size() ? rows[row][*at] : Value();
}

Result<Value> first_value(const Result<RowSet>& rows, std::string_view name) {
  if (!rows) return rows.error();
  return rows->value(0, name);
}

Result<RowSet> query(Server& server, const Sql& sql) {
  return rows_of(server.Query(sql), sql);
}

Result<RowSet> query(const Sql& sql) {
  Server* server = oServer().get();
  if (!server) return Error{kServerGone, kNoConnection, sql.text()};
  return query(*server, sql);
}

Result<RowSet> query(Transaction& transaction, const Sql& sql) {
  return rows_of(transaction.query(sql), sql);
}

}  // namespace ventas::db
