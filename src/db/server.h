// The thin wrapper over the client library: a server object (one connection), the
// query object that holds a whole result in memory, and the row object. Values
// come out converted by column type:
//   TINYINT                     -> logical (NULL false)
//   other integers, decimals,
//   FLOAT, DOUBLE, YEAR         -> number (NULL 0)
//   DATE                        -> date (NULL or zero date: the empty date)
//   CHAR, VARCHAR, TEXT, BLOB   -> text padded with blanks to the declared width
//                                  in characters (NULL: absent)
//   DATETIME, TIMESTAMP, TIME   -> text as the server formats it
// Columns of more than 65535 characters (MEDIUMTEXT, LONGTEXT, long expressions)
// are not padded: blanks up to their width would not fit in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings.h"
#include "db/sql.h"
#include "db/value.h"

namespace ventas::db {

// What a statement gets when there is no connection to send it on.
inline constexpr char kNoConnection[] = "No connection to server";
inline constexpr unsigned kServerGone = 2006;
// A deadlock victim; a Galera cluster reports a certification conflict the same way.
inline constexpr unsigned kDeadlock = 1213;

// The SQL mode every connection sets for its own session, whatever the server's
// global mode: the escaping of Sql needs backslash escapes (NO_BACKSLASH_ESCAPES
// off), and the program is written for strict mode.
inline constexpr char kSessionSqlMode[] =
    "ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,"
    "NO_ENGINE_SUBSTITUTION";

// Encryption of the link to one server entry of the settings file.
struct TlsOptions {
  bool required = false;  // encrypted, with the server's certificate and name verified, or no link
  std::string ca_file;    // PEM of the CA that signs the server's certificate; empty: system store
};

// How a connection is made. A server that does not answer within a timeout
// (seconds) ends the wait as a lost connection, so a station never hangs on a
// frozen server or a dead link.
struct ConnectionOptions {
  unsigned connect_timeout = 10;
  unsigned read_timeout = 60;
  unsigned write_timeout = 60;
  TlsOptions tls;
};

// The options of the server entry `server_key` ("localhost", "remoto1"...) of the
// settings file: timeouts from [base_datos], encryption from [servidores].
// SettingsError for a value that is not a positive number of seconds or an
// unknown encryption mode.
ConnectionOptions connection_options(const Settings& settings, std::string_view server_key);

using Row = std::vector<Value>;
using Rows = std::vector<Row>;

struct Column;  // name and conversion of one result column
using Columns = std::vector<Column>;

// One row read from a result, kept after the result is freed.
class Record {
 public:
  Record(std::shared_ptr<const Columns> columns, Row values);
  std::size_t FCount() const { return values_.size(); }
  // Position counts from 1; names match without regard to case. An unknown
  // column gives the absent value.
  Value FieldGet(std::size_t position) const;
  Value FieldGet(std::string_view name) const;
  const Row& values() const { return values_; }

 private:
  std::shared_ptr<const Columns> columns_;
  Row values_;
};

// The whole result of one statement, fetched into memory when it ran and freed by
// Destroy() or the destructor. Rows count from 1, as the record pointer of a list.
class QueryResult {
 public:
  QueryResult(QueryResult&&) noexcept;
  QueryResult& operator=(QueryResult&&) noexcept;
  ~QueryResult();

  bool NetErr() const;
  const std::string& Error() const;
  unsigned ErrorNumber() const;  // the server's error code, 0 when it ran

  std::size_t LastRec() const;  // number of rows; 0 for statements without rows
  std::size_t RecNo() const;
  bool Eof() const;
  void Skip(long rows = 1);
  void GoTop();
  // A row past the end (also row 1 of an empty result) is a row of blank
  // values: false, 0, the empty date, blanks of the column's width.
  Record GetRow() const;
  Record GetRow(std::size_t row) const;
  std::size_t FCount() const;
  std::string FieldName(std::size_t position) const;
  // FieldGet reads the current row.
  Value FieldGet(std::size_t position) const;
  Value FieldGet(std::string_view name) const;
  // Position (from 1) of a column name, 0 when there is none.
  std::size_t FieldPos(std::string_view name) const;

  Rows all_rows() const;  // every row, in order, converted
  // The result of a statement that could not be sent, e.g. without a connection.
  static QueryResult failed(const std::string& error, unsigned error_number);
  std::uint64_t affected_rows() const;
  void Destroy();

  struct Impl;
  explicit QueryResult(std::unique_ptr<Impl> impl);

 private:
  std::unique_ptr<Impl> impl_;
};

// Every row of a statement, read straight into values: what SQL_SELECTARR needs.
struct FetchedRows {
  Rows rows;
  unsigned error_number = 0;
  std::string error;
  bool NetErr() const { return error_number != 0; }
};

// One connection to the server, speaking utf8mb4 in the session SQL mode above.
// Statements run one at a time. A connection on which that mode cannot be set
// is refused like one that cannot be made.
class Server {
 public:
  static constexpr unsigned kDefaultPort = 3306;
  Server(const std::string& host, const std::string& user, const std::string& password,
         unsigned port = kDefaultPort, const ConnectionOptions& options = {});
  // Connects to an address as the settings file writes it: "host" or "host:port".
  static std::shared_ptr<Server> at(const std::string& address, const std::string& user,
                                    const std::string& password,
                                    const ConnectionOptions& options = {});
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // True after a failed connection or database selection.
  bool NetErr() const { return net_error_; }
  bool SelectDB(const std::string& database);
  QueryResult Query(const Sql& sql);
  // The same rows as Query(sql).all_rows(), converted as they arrive instead of
  // being held twice (raw and converted) in memory.
  FetchedRows QueryRows(const Sql& sql);
  // The client library's last error text; "No connection to server" when not connected.
  std::string Error() const;
  unsigned ErrorNumber() const;
  void Destroy();

  bool connected() const;
  // The server's id of this connection (for KILL); 0 when not connected.
  unsigned long connection_id() const;
  // Round trips made on this connection (statements and database selections).
  std::uint64_t statement_count() const { return statement_count_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool net_error_ = false;
  std::uint64_t statement_count_ = 0;
};

}  // namespace ventas::db
