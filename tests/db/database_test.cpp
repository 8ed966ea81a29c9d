// The connection class of the transactional screens: its own connection, its
// documented error texts, transactions, and no silent reconnection that would
// commit half of a transaction.
#include <gtest/gtest.h>

#include <regex>

#include "db/database.h"
#include "db_fixture.h"

namespace ventas::db::testing {
namespace {

using notify::Kind;

// The table uses engine=InnoDB so that commit and rollback actually keep or discard rows, which
// the transaction tests check.
class DataBaseTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    admin.execute("create table " + scratch.name() +
                  ".movs (id int auto_increment primary key, glosa varchar(20)) engine=InnoDB");
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(account().port); }
  static const ventas::testing::ServerAccount& account() {
    return ventas::testing::test_server_account();
  }
  // Autocommit defaults to false here, so a write stays pending until it is committed.
  bool connect(DataBase& db, bool autocommit = false) {
    return db.conexion(address(), scratch.name(), account().user, account().password, autocommit);
  }
  // Counts through the separate admin connection, so only committed rows are seen. The count comes
  // back as text, for example "0".
  std::string count() { return admin.scalar("select count(*) from " + scratch.name() + ".movs"); }
};

// A wrong password gives the generic text with the address, and the server's own text goes to
// getErrorDB. An unknown database gives a different text. On success, cDateConexion holds
// dd/mm/yyyy hh:mm:ss, and desconectar clears the server, address, user and password. Connection
// failures show no message.
TEST_F(DataBaseTest, ConnectionFailuresKeepTheDocumentedErrors) {
  DataBase db;
  EXPECT_FALSE(db.conexion(address(), scratch.name(), account().user, "mala"));
  EXPECT_TRUE(db.isError());
  EXPECT_EQ(db.getError(), "ERROR => No se puede conectar con servidor " + address());
  EXPECT_NE(db.getErrorDB().find("Access denied"), std::string::npos);
  EXPECT_EQ(db.oServer, nullptr);

  EXPECT_FALSE(db.conexion(address(), "no_existe_xyz", account().user, account().password));
  EXPECT_EQ(db.getError(), "ERROR;No se puede conectar con; base de datos no_existe_xyz");
  EXPECT_EQ(db.getErrorDB(), "Unknown database 'no_existe_xyz'");
  EXPECT_EQ(db.oServer, nullptr);

  ASSERT_TRUE(connect(db));
  EXPECT_FALSE(db.isError());
  EXPECT_FALSE(db.getAutoCommit());
  EXPECT_TRUE(db.existeConexion());
  EXPECT_TRUE(std::regex_match(db.cDateConexion, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)")));
  db.desconectar();
  EXPECT_EQ(db.oServer, nullptr);
  EXPECT_TRUE(db.cIp_server.empty() && db.cUser.empty() && db.cPass.empty());
  EXPECT_TRUE(messages.empty());
}

// selectDb shows a failure as an Error message. ejecutaDb stays silent unless its third argument
// is true; then it shows the server text as Error and the statement as Info. After desconectar,
// the failure is about the missing connection.
TEST_F(DataBaseTest, FailedStatementsReportAsDocumented) {
  DataBase db;
  ASSERT_TRUE(connect(db, true));
  EXPECT_FALSE(db.selectDb(Sql("select * from nada")));
  EXPECT_EQ(db.getError(), "Error al hacer consulta a la base de datos");
  const std::string missing = "Table '" + scratch.name() + ".nada' doesn't exist";
  EXPECT_EQ(db.getErrorDB(), missing);
  EXPECT_EQ(db.getSql(), "select * from nada");
  EXPECT_EQ(messages, (Messages{{Kind::Error, "Error al hacer consulta a la base de datos"}}));

  messages.clear();
  EXPECT_FALSE(db.ejecutaDb(Sql("delete from nada")));
  EXPECT_EQ(db.getError(), "Error al ejecutar comando en la base de datos");
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(db.ejecutaDb(Sql("delete from nada"), false, true));
  EXPECT_EQ(messages, (Messages{{Kind::Error, missing}, {Kind::Info, "delete from nada"}}));

  messages.clear();
  db.desconectar();
  EXPECT_FALSE(db.ejecutaDb(Sql("delete from movs"), false, true));
  EXPECT_EQ(db.getError(), "No existe conexión con el servidor");
  EXPECT_EQ(messages, (Messages{{Kind::Info, "Error de conexión"}}));
}

// The rolled-back insert used up ids 1 and 2, because InnoDB does not hand back auto-increment
// values. So the committed "c" gets id 3. With autocommit on, IniciarTransaccion and
// CancelarTransaccion still undo the delete.
TEST_F(DataBaseTest, WorkIsKeptOnlyWhenCommitted) {
  DataBase db;
  ASSERT_TRUE(connect(db));
  ASSERT_TRUE(db.ejecutaDb(Sql("insert into movs (glosa) values ({}), ({})", "a", "b")));
  EXPECT_EQ(db.row_afect(), 2);
  EXPECT_EQ(count(), "0");  // not visible to other connections before the commit
  ASSERT_TRUE(db.rollBack());
  ASSERT_TRUE(db.ejecutaDb(Sql("insert into movs (glosa) values ({})", "c"), true));
  EXPECT_EQ(count(), "1");
  EXPECT_EQ(db.last_id(), 3);

  ASSERT_TRUE(db.setAutoCommit(true));
  ASSERT_TRUE(db.IniciarTransaccion());
  ASSERT_TRUE(db.ejecutaDb(Sql("delete from movs")));
  ASSERT_TRUE(db.CancelarTransaccion());
  EXPECT_EQ(count(), "1");
  Rows rows = db.selectArr(Sql("select glosa from movs"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], Value("c"));  // right-trimmed
  std::optional<Record> first = db.selectFirstRow(Sql("select glosa from movs"));
  ASSERT_TRUE(first);
  // selectFirstRow keeps the value padded to the varchar(20) width, while selectArr trims it. The
  // field is found by the upper-case name "GLOSA".
  EXPECT_EQ(first->FieldGet("GLOSA"), Value("c" + std::string(19, ' ')));
  EXPECT_FALSE(db.selectFirstRow(Sql("select glosa from movs where id=0")));
}

// sql_now has no seconds, unlike cDateConexion. queryCacheOFF is expected to succeed on this
// server, and getErrorDB explains it if it fails.
TEST_F(DataBaseTest, ServerTimeComesAsDocumentedTexts) {
  DataBase db;
  ASSERT_TRUE(connect(db));
  EXPECT_TRUE(std::regex_match(db.sql_now(), std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d)")));
  EXPECT_EQ(db.sql_curdate().iso(), admin.scalar("select curdate()"));
  EXPECT_TRUE(db.queryCacheOFF()) << db.getErrorDB();
}

// The admin connection kills this connection. With nothing pending, the next select reconnects.
// Once an uncommitted insert is pending, every call fails, so a reconnect cannot commit half a
// transaction. The row is lost, and only after rollBack may a new link be made.
TEST_F(DataBaseTest, ALostConnectionReconnectsOnlyWithoutOpenWork) {
  DataBase db;
  ASSERT_TRUE(connect(db));
  admin.execute("kill " + std::to_string(db.oServer->connection_id()));
  ASSERT_TRUE(db.selectDb(Sql("select count(*) from movs")));  // reconnected

  ASSERT_TRUE(db.ejecutaDb(Sql("insert into movs (glosa) values ('x')")));
  admin.execute("kill " + std::to_string(db.oServer->connection_id()));
  EXPECT_FALSE(db.selectDb(Sql("select count(*) from movs")));
  EXPECT_FALSE(db.ejecutaDb(Sql("insert into movs (glosa) values ('y')")));
  EXPECT_FALSE(db.commit());
  EXPECT_EQ(count(), "0");
  db.rollBack();  // the server dropped the work with the connection; this ends it here too
  EXPECT_TRUE(db.selectDb(Sql("select count(*) from movs")));  // a new start may reconnect
}

}  // namespace
}  // namespace ventas::db::testing
