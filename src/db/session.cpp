/*
 * Holds the session connection and the statement helpers every screen calls. A process-wide
 * pointer names the installed Enlace, with a static empty one used while none is installed, and
 * oServer reads its server again on every call. Each helper sends its statement through run_on,
 * which turns a missing server into a kServerGone failure. Each helper then turns a failure into
 * no rows, false, 0 or the workstation's date, and reports it in its own way.
 */
#include "db/session.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "base/codepage.h"
#include "base/notify.h"
#include "db/enlace.h"

namespace ventas::db {

namespace {

// A function-local static, so the pointer exists before its first use; instalar_enlace writes it
// and enlace() reads it.
Enlace*& instalado() {
  static Enlace* enlace = nullptr;
  return enlace;
}

}  // namespace

// While nothing is installed, every caller shares this one default Enlace, so a server set then
// lives in that default.
Enlace& enlace() {
  static Enlace vacio;
  return instalado() ? *instalado() : vacio;
}

// Returns the Enlace that was installed so the caller can put it back; installing nullptr returns
// to the default.
Enlace* instalar_enlace(Enlace* nuevo) {
  return std::exchange(instalado(), nuevo);
}

const std::shared_ptr<Server>& oServer() {
  return enlace().servidor;
}

void set_oServer(std::shared_ptr<Server> server) {
  enlace().servidor = std::move(server);
}

// Compares byte by byte after tolower, so "Clave" and "CLAVE" are the same key; is_transparent
// lets a lookup take a string_view.
bool NameLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

QueryResult run_on(Server* server, const Sql& sql) {
  return server ? server->Query(sql) : QueryResult::failed(kNoConnection, kServerGone);
}

Rows SQL_SELECTARR(const Sql& sql) {
  Server* server = oServer().get();
  FetchedRows result =
      server ? server->QueryRows(sql) : FetchedRows{{}, kServerGone, kNoConnection};
  if (result.NetErr()) {
    notify::info(result.error);
    notify::info(sql.text());
  }
  return std::move(result.rows);
}

HashRows rows_as_maps(const QueryResult& query) {
  HashRows rows;
  rows.reserve(query.LastRec());
  for (Row& values : query.all_rows()) {
    HashRow& row = rows.emplace_back();
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Column names that are equal without regard to case collapse into one key: "select a.id,
      // b.id" keeps only b's value under "id".
      row.insert_or_assign(query.FieldName(i + 1), std::move(values[i]));
    }
  }
  return rows;
}

HashRows SQL_SELECTARRHASH(const Sql& sql) {
  QueryResult query = run_on(oServer().get(), sql);
  return query.NetErr() ? HashRows() : rows_as_maps(query);
}

bool EJECUTA_SQL(const Sql& sql, bool showError, bool showSql) {
  QueryResult query = run_on(oServer().get(), sql);
  if (!query.NetErr()) return true;
  if (showError) notify::info("Error: " + query.Error());
  if (showSql) notify::text_window(sql.text());
  return false;
}

std::int64_t NUEVACLAVE() {
  // last_insert_id is kept per connection, so this sees only inserts made on the server oServer
  // holds at this moment.
  QueryResult query = run_on(oServer().get(), Sql("select last_insert_id() as clave"));
  if (query.NetErr()) {
    notify::alert(query.Error());
    return 0;
  }
  return query.FieldGet(1).as_decimal().to_int();
}

std::int64_t LAST_ID() {
  return NUEVACLAVE();
}

Date FECHAACTUAL(const Clock& clock) {
  QueryResult query = run_on(oServer().get(), Sql("select curdate() as fecha"));
  if (query.NetErr()) {
    notify::info(query.Error());
    return clock.today();
  }
  return query.FieldGet(1).as_date();
}

std::string DATATOSQL(std::string_view text) {
  return escape_text(text);
}

bool texto_permitido(std::string_view text) {
  if (fits_cp1252(text)) return true;
  notify::console(kTextoNoPermitido);
  return false;
}

std::string rtrim(std::string_view text) {
  // npos means the text is empty or all blanks, which gives the empty string; "ab  " ends at 1 and
  // gives "ab".
  std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace ventas::db
