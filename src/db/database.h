// A connection of its own, with explicit transactions, for the screens that need
// one beside the session connection (the accounting centralisation). It keeps the
// last error for its caller and reports as each method says.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/date.h"
#include "db/server.h"
#include "db/session.h"
#include "db/sql.h"

namespace ventas::db {

class DataBase {
 public:
  DataBase();  // "new": no error, no connection
  void destroy() {}

  // `ip` is "host" or "host:port" (the default port otherwise).
  bool conexion(const std::string& ip, const std::string& database, const std::string& user,
                const std::string& password, bool autoCommit = false);
  void desconectar();
  bool isError() const { return lError; }
  const std::string& getError() const { return cError; }
  const std::string& getErrorDB() const { return cErrorDb; }
  const std::string& getSql() const { return cSql; }
  void setServer(std::shared_ptr<Server> server);
  void verificaConexion();
  bool reconexion();
  bool existeConexion();
  bool queryCacheOFF();

  HashRows selectArrHash(const Sql& sql);
  Rows selectArr(const Sql& sql);  // texts right-trimmed
  std::optional<QueryResult> selectDb(const Sql& sql, bool verify = true);
  std::optional<Record> selectFirstRow(const Sql& sql);
  bool ejecutaDb(const Sql& sql, bool commitAfter = false, bool showError = false);
  bool changeDataBase(const std::string& database);

  std::string sql_now();  // "dd/mm/yyyy hh:mm"
  Date sql_curdate();
  std::int64_t last_id();
  std::int64_t row_count();
  std::int64_t row_afect() const { return nRowsAfect; }
  std::string dataToSql(std::string_view text) const { return DATATOSQL(text); }
  void setDebug(bool flag) { lDebug = flag; }
  bool setAutoCommit(bool flag);
  bool getAutoCommit() const { return lAutoCommit; }
  bool commit();
  bool rollBack();
  bool IniciarTransaccion();
  bool GrabarTransaccion() { return commit(); }
  bool CancelarTransaccion() { return rollBack(); }

  std::shared_ptr<Server> oServer;
  std::string cIp_server;
  std::string cBaseDatos;
  std::string cUser;
  std::string cPass;
  bool lError = false;
  std::string cError;
  std::string cErrorDb;
  std::int64_t nRowsAfect = 0;
  std::string cSql;
  bool lAutoCommit = false;
  std::string cDateConexion;  // when the connection was made, "dd/mm/yyyy hh:mm:ss"
  bool lDebug = false;
  // Timeouts and encryption of every connection it makes (the session's
  // settings for the same address, set by whoever opens it).
  ConnectionOptions opciones;

 private:
  void clear_error();
  void set_error(std::string error, std::string error_db);
  bool no_server(bool show);
  std::optional<std::int64_t> single_number(const Sql& sql);

  // Work sent since the last commit or rollback: a lost connection must then
  // fail, since a silent reconnection would commit only the rest of it.
  bool open_work_ = false;
};

}  // namespace ventas::db
