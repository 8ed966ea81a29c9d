// The helpers every screen uses on the session connection `oServer`. A failed
// statement is reported through the message hooks and turns into an empty
// result, false or 0; the screen carries on with that.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/date.h"
#include "db/server.h"
#include "db/sql.h"

namespace ventas::db {

// The session connection (db/enlace.h): set at login, replaced by a reconnection.
// Helpers use whatever it holds at the moment of the call; none means "No
// connection to server".
const std::shared_ptr<Server>& oServer();
void set_oServer(std::shared_ptr<Server> server);

struct NameLess {
  bool operator()(std::string_view a, std::string_view b) const;
  using is_transparent = void;
};
// A row as a map from column name (matched without regard to case) to value.
using HashRow = std::map<std::string, Value, NameLess>;
using HashRows = std::vector<HashRow>;

// Runs a statement on `server`; a missing server fails like a lost connection.
QueryResult run_on(Server* server, const Sql& sql);

// Every row as values in select-list order; on failure the error text and the
// statement in two information boxes, and no rows.
Rows SQL_SELECTARR(const Sql& sql);
// The same with each row as a map; a failure gives no rows and no message.
HashRows SQL_SELECTARRHASH(const Sql& sql);
HashRows rows_as_maps(const QueryResult& query);
// A statement without rows; on failure "Error: " + the server's text when
// showError, and the statement in the text window when showSql.
bool EJECUTA_SQL(const Sql& sql, bool showError = true, bool showSql = false);
// The key made by this connection's last insert; 0 and a console alert on failure.
std::int64_t NUEVACLAVE();
std::int64_t LAST_ID();
// The server's date; on failure its error text is shown and the workstation's date returned.
Date FECHAACTUAL(const Clock& clock = real_clock());
// Text escaped for use inside a single-quoted literal.
std::string DATATOSQL(std::string_view text);

// Whether text typed in a field can be stored as it is: the tables hold
// Windows-1252, and the formatter would store anything else as "?". When it
// cannot, "Texto contiene caracteres no permitidos" in the console.
inline constexpr char kTextoNoPermitido[] = "Texto contiene caracteres no permitidos";
bool texto_permitido(std::string_view text);

// Blanks at the right removed (texts come padded to their column's width).
std::string rtrim(std::string_view text);

}  // namespace ventas::db
