/*
 * Wraps the MariaDB C client. Server owns one connection handle, sets its options and session SQL
 * mode when constructed, and runs statements either buffered into a QueryResult or streamed into
 * FetchedRows. A QueryResult keeps the library's result and row pointers alive and converts each
 * cell on demand into a Value, by the column kind taken from the field metadata. Statement errors
 * never throw; they are stored as text and number on the Server and on each QueryResult, with
 * kServerGone whenever there is no live connection.
 */
#include "db/server.h"

#include <mysql.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace ventas::db {

namespace {
// Invalid Sql is refused before it reaches the server, under the server's own syntax-error code,
// so callers handle it like any other failed statement.
constexpr unsigned kRefusedStatement = 1064;  // a statement with a bad name is a syntax error
// A text column wider than this in characters gets width 0, and its values are returned exactly as
// they arrive.
constexpr std::size_t kWidestPadded = 65535;  // characters; wider columns stay unpadded
}  // namespace

// The conversion chosen for each result column from its protocol type; see kind_of.
enum class ColumnKind { Null, Logical, Number, Integer, Date, Text, TimeText };

struct Column {
  std::string name;
  ColumnKind kind;
  std::size_t width;  // characters (bytes for binary columns) to pad to; 0: none
  // True for the binary character set (number 63), where widths and padding count bytes.
  bool binary;
};

namespace {

// Compares byte by byte through std::tolower; the lengths must match first.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Returns the 1-based position of the first column with that name, or 0 when there is none; every
// FieldGet treats 0 as absent.
std::size_t find_column(const Columns& columns, std::string_view name) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (same_name(columns[i].name, name)) return i + 1;
  }
  return 0;
}

ColumnKind kind_of(enum_field_types type) {
  switch (type) {
    // Every TINYINT, not only TINYINT(1), is read as a flag.
    case MYSQL_TYPE_TINY:
      return ColumnKind::Logical;
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
      return ColumnKind::Integer;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
      return ColumnKind::Number;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
      return ColumnKind::Date;
    // Date-times and times are kept as the server's text rather than parsed.
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
    case MYSQL_TYPE_TIME:
      return ColumnKind::TimeText;
    case MYSQL_TYPE_NULL:
      return ColumnKind::Null;
    // Every type not listed above, strings included, is read as text.
    default:
      return ColumnKind::Text;
  }
}

Column describe(const MYSQL_FIELD& field) {
  Column column{std::string(field.name, field.name_length), kind_of(field.type), 0,
                field.charsetnr == 63};
  // Only text columns get a width; every other kind keeps 0 and is never padded.
  if (column.kind != ColumnKind::Text) return column;
  // The protocol gives the width in bytes of the connection's character set.
  const MARIADB_CHARSET_INFO* charset = mariadb_get_charset_by_nr(field.charsetnr);
  // A VARCHAR(30) in utf8mb4 arrives with length 120 and char_maxlen 4, giving width 30. Binary
  // columns, or an unknown character set, count bytes instead.
  unsigned bytes_per_char = column.binary || !charset ? 1 : std::max(1u, charset->char_maxlen);
  std::size_t width = field.length / bytes_per_char;
  column.width = width <= kWidestPadded ? width : 0;
  return column;
}

// Digits only, as the server sends integer columns; a Decimal is built without parsing text.
Decimal integer_value(std::string_view text) {
  // Takes an optional leading minus, then digits: "-42" gives raw 42, negated to -42, then
  // multiplied by kUnit.
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  Decimal::Raw raw = 0;
  for (char c : text) raw = raw * 10 + (c - '0');
  return Decimal::from_raw((negative ? -raw : raw) * Decimal::kUnit);
}

// FLOAT and DOUBLE may come as "1e+20": read through double only when plain text fails.
Decimal number_value(std::string_view text) {
  if (std::optional<Decimal> exact = Decimal::parse(text)) return *exact;
  double approximate = std::strtod(std::string(text).c_str(), nullptr);
  // Infinity, NaN, or a magnitude of 1e30 or more gives the zero Decimal() instead of a value.
  if (!std::isfinite(approximate) || std::fabs(approximate) >= 1e30) return Decimal();
  char plain[64];
  // The value is printed in fixed notation with six decimals, so 1e+20 becomes
  // "100000000000000000000.000000" and is parsed again as plain text; if that parse fails, the
  // result is Decimal().
  std::snprintf(plain, sizeof plain, "%.6f", approximate);
  return Decimal::parse(plain).value_or(Decimal());
}

std::size_t character_count(std::string_view text, bool binary) {
  if (binary) return text.size();
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // Counts UTF-8 lead bytes by skipping the 10xxxxxx continuation bytes: "año" is 4 bytes and 3
    // characters.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string padded_text(const Column& column, std::string_view text) {
  std::string out;
  // With width 0, no count is taken and nothing is appended.
  std::size_t length = column.width ? character_count(text, column.binary) : 0;
  out.reserve(text.size() + (length < column.width ? column.width - length : 0));
  out.append(text);
  // With width 5, "año" has 3 characters, so 2 blanks are added; a text already at or over the
  // width is kept whole.
  if (length < column.width) out.append(column.width - length, ' ');
  return out;
}

Value convert(const Column& column, const char* data, unsigned long length) {
  std::string_view text = data ? std::string_view(data, length) : std::string_view();
  switch (column.kind) {
    case ColumnKind::Logical:
      // Any nonzero digit makes the value true: "1", "10" and "-1" are true, while "0" and NULL
      // are false.
      return text.find_first_of("123456789") != std::string_view::npos;
    case ColumnKind::Integer:
      // A NULL number reads as the zero Decimal, not as an absent value.
      return data ? integer_value(text) : Decimal();
    case ColumnKind::Number:
      return data ? number_value(text) : Decimal();
    case ColumnKind::Date:
      // A NULL date arrives here as empty text; whatever parse_iso rejects becomes the empty
      // Date().
      return Date::parse_iso(text).value_or(Date());
    case ColumnKind::Text:
      // Only text and time-text columns keep NULL as the absent Value().
      return data ? Value(padded_text(column, text)) : Value();
    case ColumnKind::TimeText:
      return data ? Value(std::string(text)) : Value();
    case ColumnKind::Null:
      return Value();
  }
  return Value();
}

// The values of a row that does not exist (past the end, or after Destroy): the zero of each kind,
// and a text of width blanks.
Value blank_value(const Column& column) {
  switch (column.kind) {
    case ColumnKind::Logical:
      return false;
    case ColumnKind::Integer:
    case ColumnKind::Number:
      return Decimal();
    case ColumnKind::Date:
      return Date();
    case ColumnKind::Text:
      return std::string(column.width, ' ');
    case ColumnKind::TimeText:
      return std::string();
    case ColumnKind::Null:
      return Value();
  }
  return Value();
}

}  // namespace

// ---- Record -------------------------------------------------------------

Record::Record(std::shared_ptr<const Columns> columns, Row values)
    : columns_(std::move(columns)), values_(std::move(values)) {}

Value Record::FieldGet(std::size_t position) const {
  // Positions are 1-based; 0, or any position past the end, reads as the absent Value().
  return position >= 1 && position <= values_.size() ? values_[position - 1] : Value();
}

Value Record::FieldGet(std::string_view name) const {
  return FieldGet(find_column(*columns_, name));
}

// ---- QueryResult ----------------------------------------------------------

struct QueryResult::Impl {
  MYSQL_RES* result = nullptr;
  std::shared_ptr<const Columns> columns = std::make_shared<Columns>();
  // These are row pointers into `result`; they stay valid only while `result` is not freed, which
  // is why free() clears them together with it.
  std::vector<MYSQL_ROW> rows;
  // The length of cell (r, c) is at r * columns + c; row 2, column 1 of a 3-column result is at
  // index 7.
  std::vector<unsigned long> lengths;  // row after row, one per column
  std::size_t current = 0;             // 0-based; == rows.size() at the end
  std::string error;
  unsigned error_number = 0;
  std::uint64_t affected = 0;

  ~Impl() { free(); }
  void free() {
    if (result) mysql_free_result(result);
    result = nullptr;
    rows.clear();
    lengths.clear();
  }
  Value cell(std::size_t row, std::size_t column) const {
    const Column& c = (*columns)[column];
    // Reading past the last row gives blanks, which is what FieldGet returns at Eof.
    if (row >= rows.size()) return blank_value(c);
    return convert(c, rows[row][column], lengths[row * columns->size() + column]);
  }
  Row row_values(std::size_t row) const {
    Row values;
    values.reserve(columns->size());
    for (std::size_t i = 0; i < columns->size(); ++i) values.push_back(cell(row, i));
    return values;
  }
};

QueryResult::QueryResult(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
QueryResult::QueryResult(QueryResult&&) noexcept = default;
QueryResult& QueryResult::operator=(QueryResult&&) noexcept = default;
QueryResult::~QueryResult() = default;

bool QueryResult::NetErr() const {
  return impl_->error_number != 0;
}
const std::string& QueryResult::Error() const {
  return impl_->error;
}
unsigned QueryResult::ErrorNumber() const {
  return impl_->error_number;
}
std::size_t QueryResult::LastRec() const {
  return impl_->rows.size();
}
std::size_t QueryResult::RecNo() const {
  return impl_->current + 1;
}
bool QueryResult::Eof() const {
  return impl_->current >= impl_->rows.size();
}

void QueryResult::Skip(long rows) {
  long target = static_cast<long>(impl_->current) + rows;
  // The position is clamped to [0, LastRec()]: with 3 rows and current at 1, Skip(5) stops at 3
  // (Eof) and Skip(-10) stops at 0.
  impl_->current =
      static_cast<std::size_t>(std::clamp(target, 0L, static_cast<long>(impl_->rows.size())));
}

void QueryResult::GoTop() {
  impl_->current = 0;
}

Record QueryResult::GetRow() const {
  return GetRow(RecNo());
}

Record QueryResult::GetRow(std::size_t row) const {
  // Row 0 maps to one past the end, so GetRow(0) gives a record of blank values.
  std::size_t index = row >= 1 ? row - 1 : impl_->rows.size();
  return Record(impl_->columns, impl_->row_values(index));
}

std::size_t QueryResult::FCount() const {
  return impl_->columns->size();
}

std::string QueryResult::FieldName(std::size_t position) const {
  return position >= 1 && position <= FCount() ? (*impl_->columns)[position - 1].name
                                               : std::string();
}

Value QueryResult::FieldGet(std::size_t position) const {
  if (position < 1 || position > FCount()) return Value();
  return impl_->cell(impl_->current, position - 1);
}

Value QueryResult::FieldGet(std::string_view name) const {
  return FieldGet(FieldPos(name));
}

std::size_t QueryResult::FieldPos(std::string_view name) const {
  return find_column(*impl_->columns, name);
}

Rows QueryResult::all_rows() const {
  Rows rows;
  rows.reserve(impl_->rows.size());
  for (std::size_t i = 0; i < impl_->rows.size(); ++i) rows.push_back(impl_->row_values(i));
  return rows;
}

// Builds a result with no columns or rows that carries only the error, for statements refused
// before they reach the server.
QueryResult QueryResult::failed(const std::string& error, unsigned error_number) {
  auto result = std::make_unique<Impl>();
  result->error = error;
  result->error_number = error_number;
  return QueryResult(std::move(result));
}

std::uint64_t QueryResult::affected_rows() const {
  return impl_->affected;
}

void QueryResult::Destroy() {
  // Frees the library's result; the column descriptions stay, so FieldName still answers while
  // every cell reads blank.
  impl_->free();
  impl_->current = 0;
}

// ---- Server -------------------------------------------------------------

struct Server::Impl {
  MYSQL* mysql = nullptr;
  bool connected = false;
  // A fresh Impl reads as not connected, with kServerGone, until the constructor succeeds.
  std::string error = kNoConnection;
  unsigned error_number = kServerGone;

  ~Impl() { close(); }
  void close() {
    if (mysql) mysql_close(mysql);
    mysql = nullptr;
    connected = false;
  }
  void remember_error() {
    // Called after every library call that may fail, so error and number describe the last call,
    // including a successful one.
    error = mysql_error(mysql);
    error_number = mysql_errno(mysql);
  }
  void fail(QueryResult::Impl& result) const {
    result.error = error;
    // A failure whose library code is 0 still gets kServerGone, because NetErr() tests only the
    // number.
    result.error_number = error_number ? error_number : kServerGone;
  }
};

namespace {
// The client library sets up its global state once per process, before any thread connects.
void init_client_library() {
  static std::once_flag once;
  std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

Columns describe_all(MYSQL_RES* result) {
  Columns columns;
  const unsigned count = mysql_num_fields(result);
  const MYSQL_FIELD* fields = mysql_fetch_fields(result);
  for (unsigned i = 0; i < count; ++i) columns.push_back(describe(fields[i]));
  return columns;
}

void fetch_rows(MYSQL_RES* result, QueryResult::Impl& out) {
  // The columns are described before any row is fetched, and every Record made later shares them.
  out.columns = std::make_shared<Columns>(describe_all(result));
  const unsigned count = static_cast<unsigned>(out.columns->size());
  // Ownership of the library result moves to the QueryResult, which keeps the row pointers below
  // alive until free().
  out.result = result;
  out.rows.reserve(mysql_num_rows(result));
  out.lengths.reserve(mysql_num_rows(result) * count);
  while (MYSQL_ROW row = mysql_fetch_row(result)) {
    const unsigned long* lengths = mysql_fetch_lengths(result);
    out.rows.push_back(row);
    // This row's lengths are copied, because the library's length array only describes the row
    // just fetched.
    out.lengths.insert(out.lengths.end(), lengths, lengths + count);
  }
}
}  // namespace

namespace {
constexpr char kModeNotSet[] = "No se puede fijar el modo SQL de la sesión: ";

void set_options(MYSQL* mysql, const ConnectionOptions& options) {
  // UTF-8 on the wire is what character_count and the width division in describe rely on.
  mysql_optionsv(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  mysql_optionsv(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &options.connect_timeout);
  mysql_optionsv(mysql, MYSQL_OPT_READ_TIMEOUT, &options.read_timeout);
  mysql_optionsv(mysql, MYSQL_OPT_WRITE_TIMEOUT, &options.write_timeout);
  if (!options.tls.required) return;
  const my_bool on = 1;
  // With TLS required, the connection is refused unless it is encrypted and the server certificate
  // verifies; a CA file is set only when one is configured.
  mysql_optionsv(mysql, MYSQL_OPT_SSL_ENFORCE, &on);
  mysql_optionsv(mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
  if (!options.tls.ca_file.empty()) {
    mysql_optionsv(mysql, MYSQL_OPT_SSL_CA, options.tls.ca_file.c_str());
  }
}

// The library never reconnects on its own (MYSQL_OPT_RECONNECT stays off), so
// setting the mode once per connection covers every statement sent on it.
bool set_session_mode(MYSQL* mysql) {
  const std::string statement = std::string("set session sql_mode='") + kSessionSqlMode + "'";
  return mysql_real_query(mysql, statement.data(), statement.size()) == 0;
}
}  // namespace

Server::Server(const std::string& host, const std::string& user, const std::string& password,
               unsigned port, const ConnectionOptions& options)
    : impl_(std::make_unique<Impl>()) {
  init_client_library();
  impl_->mysql = mysql_init(nullptr);
  set_options(impl_->mysql, options);
  // No default database is chosen here; SelectDB or qualified names pick it later.
  const bool linked = mysql_real_connect(impl_->mysql, host.c_str(), user.c_str(), password.c_str(),
                                         nullptr, port, nullptr, 0) != nullptr;
  if (!linked || !set_session_mode(impl_->mysql)) {
    // The error is read before close() releases the handle it comes from.
    impl_->remember_error();
    // A connection that opened but refused the SQL mode is closed as well, and its error is
    // prefixed with kModeNotSet.
    if (linked) impl_->error = kModeNotSet + impl_->error;
    impl_->close();
    net_error_ = true;
    return;
  }
  impl_->connected = true;
  impl_->error.clear();
  impl_->error_number = 0;
}

std::shared_ptr<Server> Server::at(const std::string& address, const std::string& user,
                                   const std::string& password, const ConnectionOptions& options) {
  std::string host = address;
  unsigned port = kDefaultPort;
  const std::size_t colon = address.rfind(':');
  // Only 1 to 5 digits after the last colon count as a port: "db1:3307" gives db1 and port 3307,
  // while "db1:" or "db1:abc" stay whole and use kDefaultPort.
  if (colon != std::string::npos && colon + 1 < address.size() && address.size() - colon <= 6 &&
      address.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
    host = address.substr(0, colon);
    port = static_cast<unsigned>(std::stoul(address.substr(colon + 1)));
  }
  return std::make_shared<Server>(host, user, password, port, options);
}

Server::~Server() = default;

namespace {
unsigned seconds(const Settings& settings, std::string_view key, unsigned fallback) {
  const long long value = settings.get_int("base_datos", key, fallback);
  // A timeout below 1 second or above a day stops with a SettingsError that names
  // settings.origin(), the section and the key.
  if (value < 1 || value > 86400) {
    throw SettingsError(settings.origin() + " [base_datos] " + std::string(key) +
                        ": se esperaba un número de segundos entre 1 y 86400");
  }
  return static_cast<unsigned>(value);
}

TlsOptions tls_options(const Settings& settings, std::string_view server_key) {
  const std::string key(server_key);
  const std::string mode = settings.get("servidores", key + "_ssl");
  // Empty and "off" both leave TLS off; any word other than these and "required" is a settings
  // error.
  if (mode != "" && mode != "off" && mode != "required") {
    throw SettingsError(settings.origin() + " [servidores] " + key +
                        "_ssl: se esperaba \"required\" u \"off\"");
  }
  return {mode == "required", settings.get("servidores", key + "_ssl_ca")};
}
}  // namespace

ConnectionOptions connection_options(const Settings& settings, std::string_view server_key) {
  // A default ConnectionOptions supplies each fallback used when a key is absent.
  const ConnectionOptions defaults;
  return {seconds(settings, "espera_conexion", defaults.connect_timeout),
          seconds(settings, "espera_lectura", defaults.read_timeout),
          seconds(settings, "espera_escritura", defaults.write_timeout),
          tls_options(settings, server_key)};
}

bool Server::connected() const {
  return impl_->connected;
}

bool Server::SelectDB(const std::string& database) {
  // Without a connection, it marks the network error and answers false.
  if (!impl_->connected) return !(net_error_ = true);
  // The statement is counted before it is sent, whether or not the call then fails.
  ++statement_count_;
  net_error_ = mysql_select_db(impl_->mysql, database.c_str()) != 0;
  impl_->remember_error();
  return !net_error_;
}

QueryResult Server::Query(const Sql& sql) {
  if (!sql.valid()) return QueryResult::failed(sql.problem(), kRefusedStatement);
  if (!impl_->connected) return QueryResult::failed(kNoConnection, kServerGone);
  auto result = std::make_unique<QueryResult::Impl>();
  ++statement_count_;
  MYSQL* mysql = impl_->mysql;
  const std::string& text = sql.text();
  // A statement of its own that loses a deadlock, or a certification conflict
  // on a cluster, was wholly undone: it runs once more. One inside a
  // transaction is not, as the rest of its transaction is gone with it: the
  // transaction's guard (run_transaction) runs the whole body again.
  const bool in_transaction = (mysql->server_status & SERVER_STATUS_IN_TRANS) != 0;
  // in_transaction was read before sending, so it reflects the state the statement started in.
  bool failed = mysql_real_query(mysql, text.data(), text.size()) != 0;
  if (failed && !in_transaction && mysql_errno(mysql) == kDeadlock) {
    // There is one retry only; a second deadlock is returned as the error.
    failed = mysql_real_query(mysql, text.data(), text.size()) != 0;
  }
  if (failed) {
    impl_->remember_error();
    impl_->fail(*result);
    return QueryResult(std::move(result));
  }
  // A null result with a nonzero field count means rows existed but could not be stored; zero
  // fields means there was no result set, so the affected count is kept instead.
  if (MYSQL_RES* rows = mysql_store_result(mysql)) {
    fetch_rows(rows, *result);
  } else if (mysql_field_count(mysql) != 0) {
    impl_->remember_error();  // the statement had rows but they could not be read
    impl_->fail(*result);
    return QueryResult(std::move(result));
  } else {
    result->affected = mysql_affected_rows(mysql);
  }
  // Resets the stored error to that of the successful call.
  impl_->remember_error();
  return QueryResult(std::move(result));
}

// Unlike Query, this streams the rows with mysql_use_result and converts them at once into
// FetchedRows, and it never retries a deadlock.
FetchedRows Server::QueryRows(const Sql& sql) {
  FetchedRows out;
  if (!sql.valid()) return {{}, kRefusedStatement, sql.problem()};
  if (!impl_->connected) return {{}, kServerGone, kNoConnection};
  ++statement_count_;
  MYSQL* mysql = impl_->mysql;
  const std::string& text = sql.text();
  MYSQL_RES* result = nullptr;
  // A failed send leaves result null, and so does a statement without a result set, which then
  // gives no rows and no error.
  if (mysql_real_query(mysql, text.data(), text.size()) == 0) result = mysql_use_result(mysql);
  if (result) {
    Columns columns = describe_all(result);
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
      const unsigned long* lengths = mysql_fetch_lengths(result);
      Row& values = out.rows.emplace_back();
      values.reserve(columns.size());
      for (std::size_t i = 0; i < columns.size(); ++i) {
        values.push_back(convert(columns[i], row[i], lengths[i]));
      }
    }
    mysql_free_result(result);
  }
  // mysql_fetch_row answers null both at the end and on an error, so the error number read here
  // tells the two apart; on any error, the rows already read are dropped.
  impl_->remember_error();
  if (impl_->error_number) return {{}, impl_->error_number, impl_->error};
  return out;
}

std::string Server::Error() const {
  // When connected, or when a code is stored, the stored text is returned; otherwise the answer is
  // kNoConnection.
  return impl_->connected || impl_->error_number ? impl_->error : kNoConnection;
}

unsigned Server::ErrorNumber() const {
  return impl_->error_number;
}

void Server::Destroy() {
  // Closing restores the state of a Server that never connected, so later calls fail with
  // kServerGone.
  impl_->close();
  impl_->error = kNoConnection;
  impl_->error_number = kServerGone;
}

unsigned long Server::connection_id() const {
  // 0 stands for no connection.
  return impl_->connected ? mysql_thread_id(impl_->mysql) : 0;
}

}  // namespace ventas::db
