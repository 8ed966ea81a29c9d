/*
 * Wraps one server connection and remembers the outcome of the last call: each method either
 * clears or sets lError, cError and cErrorDb, so the caller can inspect them afterwards. conexion
 * stores the credentials that reconexion reuses. Before a select, verificaConexion probes the
 * server and reconnects when the probe fails, unless open_work_ says uncommitted work was sent.
 * ejecutaDb sets that flag when autocommit is off. commit and rollBack clear it, and setAutoCommit
 * clears it again after sending its setting through ejecutaDb.
 */
#include "db/database.h"

#include <chrono>
#include <cstdio>

#include "base/clock.h"
#include "base/notify.h"

namespace ventas::db {

namespace {
constexpr char kNoServer[] = "No existe conexión con el servidor";
constexpr char kConnectionError[] = "Error de conexión";

std::string now_text() {
  // Flooring to seconds makes hh_mm_ss hold whole seconds; the date part comes separately from
  // today().
  auto now = std::chrono::floor<std::chrono::seconds>(real_clock().local_now());
  auto day = std::chrono::floor<std::chrono::days>(now);
  std::chrono::hh_mm_ss time(now - day);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return real_clock().today().dmy() + " " + text;
}

// "yyyy-mm-dd hh:mm:ss" as "dd/mm/yyyy hh:mm".
std::string dmy_hm(const std::string& server_text) {
  // Shorter text comes back unchanged. Otherwise the day is taken from offset 8, the month from 5,
  // the year from 0, and hh:mm from 11 to 15.
  if (server_text.size() < 16) return server_text;
  return server_text.substr(8, 2) + "/" + server_text.substr(5, 2) + "/" +
         server_text.substr(0, 4) + " " + server_text.substr(11, 5);
}
}  // namespace

DataBase::DataBase() {
  clear_error();
}

void DataBase::clear_error() {
  lError = false;
  cError.clear();
  cErrorDb.clear();
}

void DataBase::set_error(std::string error, std::string error_db) {
  lError = true;
  cError = std::move(error);
  cErrorDb = std::move(error_db);
}

bool DataBase::conexion(const std::string& ip, const std::string& database, const std::string& user,
                        const std::string& password, bool autoCommit) {
  // On failure the stored address and credentials are left untouched, so reconexion still targets
  // the previous connection.
  auto server = Server::at(ip, user, password, opciones);
  if (server->NetErr()) {
    set_error("ERROR => No se puede conectar con servidor " + ip, server->Error());
    oServer.reset();
    return false;
  }
  if (!server->SelectDB(database)) {
    set_error("ERROR;No se puede conectar con; base de datos " + database, server->Error());
    server->Destroy();
    oServer.reset();
    return false;
  }
  clear_error();
  oServer = std::move(server);
  // A fresh connection has nothing pending.
  open_work_ = false;
  cIp_server = ip;
  cBaseDatos = database;
  cUser = user;
  cPass = password;
  cDateConexion = now_text();
  // The connection's result ends up as the result of sending the autocommit setting.
  return setAutoCommit(autoCommit);
}

void DataBase::desconectar() {
  if (oServer) oServer->Destroy();
  oServer.reset();
  cIp_server.clear();
  cBaseDatos.clear();
  cUser.clear();
  cPass.clear();
  // Autocommit reads as off afterwards, and the cleared credentials leave reconexion nothing to
  // connect to.
  lAutoCommit = false;
  open_work_ = false;
}

void DataBase::setServer(std::shared_ptr<Server> server) {
  oServer = std::move(server);
  open_work_ = false;
}

bool DataBase::existeConexion() {
  if (!oServer) return false;
  // The connection counts as alive only if the version query returns at least one row.
  return oServer->Query(Sql("select version()")).LastRec() > 0;
}

void DataBase::verificaConexion() {
  // With open work no reconnection is made, so the next statement fails instead of silently
  // continuing on a new session.
  if (existeConexion() || open_work_) return;
  reconexion();
}

bool DataBase::reconexion() {
  return conexion(cIp_server, cBaseDatos, cUser, cPass, lAutoCommit);
}

bool DataBase::queryCacheOFF() {
  return ejecutaDb(Sql("SET SESSION query_cache_type = 0"));
}

bool DataBase::no_server(bool show) {
  set_error(kNoServer, kConnectionError);
  if (show) notify::info(cErrorDb);
  return false;
}

std::optional<QueryResult> DataBase::selectDb(const Sql& sql, bool verify) {
  cSql = sql.text();
  if (verify) verificaConexion();
  // Even after verification there may be no server; the error is shown only in debug mode.
  if (!oServer) {
    no_server(lDebug);
    return std::nullopt;
  }
  QueryResult query = oServer->Query(sql);
  // A failed query is always reported to the user; the server's detail and the statement text
  // appear only in debug mode.
  if (query.NetErr()) {
    set_error("Error al hacer consulta a la base de datos", query.Error());
    notify::error(cError);
    if (lDebug) {
      notify::info(cErrorDb);
      notify::info(sql.text());
    }
    return std::nullopt;
  }
  clear_error();
  return query;
}

HashRows DataBase::selectArrHash(const Sql& sql) {
  std::optional<QueryResult> query = selectDb(sql);
  return query ? rows_as_maps(*query) : HashRows();
}

Rows DataBase::selectArr(const Sql& sql) {
  std::optional<QueryResult> query = selectDb(sql);
  if (!query) return {};
  Rows rows = query->all_rows();
  for (Row& row : rows) {
    for (Value& value : row) {
      // Only text values are right-trimmed; numbers, dates and other kinds are kept as they came.
      if (value.kind() == Value::Kind::Text) value = rtrim(value.as_text());
    }
  }
  return rows;
}

std::optional<Record> DataBase::selectFirstRow(const Sql& sql) {
  std::optional<QueryResult> query = selectDb(sql);
  if (!query || query->LastRec() == 0) return std::nullopt;
  // Rows are numbered from 1.
  return query->GetRow(1);
}

bool DataBase::ejecutaDb(const Sql& sql, bool commitAfter, bool showError) {
  cSql = sql.text();
  // Unlike selectDb, this never verifies or reconnects, so a lost server fails straight away.
  if (!oServer) return no_server(showError || lDebug);
  QueryResult result = oServer->Query(sql);
  if (result.NetErr()) {
    set_error("Error al ejecutar comando en la base de datos", result.Error());
    if (showError || lDebug) {
      notify::error(cErrorDb);
      notify::info(sql.text());
    }
    return false;
  }
  clear_error();
  // Only without autocommit does a statement leave work that needs a commit or rollback.
  if (!lAutoCommit) open_work_ = true;
  // The count comes from a second query through single_number, which leaves the error state set
  // above untouched.
  nRowsAfect = row_count();
  // commitAfter has no effect under autocommit; otherwise the commit's own result is returned.
  return commitAfter && !lAutoCommit ? commit() : true;
}

bool DataBase::changeDataBase(const std::string& database) {
  if (!oServer || !oServer->SelectDB(database)) return false;
  cBaseDatos = database;
  return true;
}

std::optional<std::int64_t> DataBase::single_number(const Sql& sql) {
  if (!oServer) return std::nullopt;
  QueryResult query = oServer->Query(sql);
  if (query.NetErr() || query.LastRec() == 0) return std::nullopt;
  // The first field is read as a decimal and truncated to an integer.
  return query.FieldGet(1).as_decimal().to_int();
}

std::string DataBase::sql_now() {
  std::optional<QueryResult> query = selectDb(Sql("SELECT NOW() AS momento"));
  return query ? dmy_hm(query->FieldGet(1).as_text()) : std::string();
}

Date DataBase::sql_curdate() {
  std::optional<QueryResult> query = selectDb(Sql("SELECT curdate() AS hoy"));
  return query ? query->FieldGet(1).as_date() : Date();
}

std::int64_t DataBase::last_id() {
  return single_number(Sql("select last_insert_id()")).value_or(0);
}

std::int64_t DataBase::row_count() {
  return single_number(Sql("select row_count()")).value_or(0);
}

bool DataBase::setAutoCommit(bool flag) {
  lAutoCommit = flag;
  // The flag is stored before sending, so the open-work check inside ejecutaDb already sees the
  // new mode.
  bool done = ejecutaDb(flag ? Sql("set autocommit=true;") : Sql("set autocommit=false;"));
  open_work_ = false;  // a setting, not work of a transaction
  return done;
}

bool DataBase::commit() {
  bool done = ejecutaDb(Sql("commit;"));
  // A failed commit keeps any work that was already open, so reconnection stays blocked.
  open_work_ = !done && open_work_;
  return done;
}

bool DataBase::rollBack() {
  bool done = ejecutaDb(Sql("rollback;"));
  open_work_ = false;  // the server drops the work whether or not it heard us
  return done;
}

bool DataBase::IniciarTransaccion() {
  // The flag is set only if the server accepted the start.
  open_work_ = ejecutaDb(Sql("start transaction;"));
  return open_work_;
}

}  // namespace ventas::db
