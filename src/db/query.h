// The one way business code runs a statement: query() returns every row with
// its column names, or the error. It never shows a message and a failure is
// never an empty list (see db/result.h); a statement without rows gives no rows
// and the number of rows it changed.
//
//   db::Result<db::RowSet> rows = db::query(server, sql);
//   if (!rows) notify::console("Error: " + rows.error().text);
//
// Rows are read into structs by name through a table description (db/record.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/result.h"
#include "db/server.h"
#include "db/sql.h"
#include "db/transaction.h"

namespace ventas::db {

// The whole result of one statement, converted as db/server.h describes.
struct RowSet {
  std::vector<std::string> names;  // column names (or aliases) in select-list order
  Rows rows;
  std::uint64_t affected_rows = 0;  // for insert, update and delete

  // Where a column is, its name matched without regard to case; none when absent.
  std::optional<std::size_t> position(std::string_view name) const;
  // The named column of row `row` (from 0); the absent value past the last row.
  // A result without that column fails with kBadColumn and the column's name.
  Result<Value> value(std::size_t row, std::string_view name) const;
};

// The named column of the first row of a statement's result: the statement's
// error, kBadColumn, or the value (absent when there is no row). For reading
// one figure or flag:
//   db::Result<db::Value> stock = db::first_value(db::query(sql), "stock");
Result<Value> first_value(const Result<RowSet>& rows, std::string_view name);

Result<RowSet> query(Server& server, const Sql& sql);
// On the session connection; without one it fails with "No connection to server".
Result<RowSet> query(const Sql& sql);
// As one statement of the transaction, which keeps its error for commit().
Result<RowSet> query(Transaction& transaction, const Sql& sql);

}  // namespace ventas::db
