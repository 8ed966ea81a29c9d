// The session helpers report a failed statement the documented way and turn it
// into an empty result, false or 0; a lost connection is a message, not a crash.
#include <gtest/gtest.h>

#include "base/clock.h"
#include "db/session.h"
#include "db_fixture.h"

namespace ventas::db::testing {
namespace {

using notify::Kind;

// The auto-increment id lets the LAST_ID tests count keys from 1.
class SessionTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    admin.execute("create table " + scratch.name() +
                  ".claves (id int auto_increment primary key, nombre varchar(20))");
  }
};

// A bad statement gives the server text and then the statement, both as Info. A valid select on an
// empty table also returns empty, but with no messages. SQL_SELECTARRHASH shows nothing on
// failure.
TEST_F(SessionTest, SelectArrShowsTheErrorThenTheStatementAndGivesNoRows) {
  const Sql sql("selec * form claves");
  EXPECT_TRUE(SQL_SELECTARR(sql).empty());
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], Message(Kind::Info, server->Error()));
  EXPECT_NE(server->Error().find("SQL syntax"), std::string::npos);
  EXPECT_EQ(messages[1], Message(Kind::Info, "selec * form claves"));
  messages.clear();
  EXPECT_TRUE(SQL_SELECTARR(Sql("select * from claves")).empty());  // empty looks the same
  EXPECT_TRUE(SQL_SELECTARRHASH(sql).empty());
  EXPECT_TRUE(messages.empty());
}

// show_error adds "Error: " plus the server text as Info. show_sql adds the statement in a
// TextWindow, after the error when both are set. With the default arguments, a good insert
// succeeds.
TEST_F(SessionTest, EjecutaSqlReportsAsAsked) {
  struct Case {
    bool show_error, show_sql;
    Messages expected;
  };
  const std::string error = "Table '" + scratch.name() + ".nada' doesn't exist";
  const Case cases[] = {
      {true, false, {{Kind::Info, "Error: " + error}}},
      {true, true, {{Kind::Info, "Error: " + error}, {Kind::TextWindow, "delete from nada"}}},
      {false, true, {{Kind::TextWindow, "delete from nada"}}},
      {false, false, {}},
  };
  for (const Case& c : cases) {
    messages.clear();
    EXPECT_FALSE(EJECUTA_SQL(Sql("delete from nada"), c.show_error, c.show_sql));
    EXPECT_EQ(messages, c.expected);
  }
  EXPECT_TRUE(EJECUTA_SQL(Sql("insert into claves (nombre) values ({})", "uno")));
}

// The two-row insert takes ids 1 and 2, and 'c' gets 3. The insert on another connection takes 4,
// but LAST_ID and NUEVACLAVE belong to this connection, so both stay at 3.
TEST_F(SessionTest, LastIdIsTheKeyOfThisConnectionsInsert) {
  ASSERT_TRUE(EJECUTA_SQL(Sql("insert into claves (nombre) values ('a'), ('b')")));
  ASSERT_TRUE(EJECUTA_SQL(Sql("insert into claves (nombre) values ('c')")));
  EXPECT_EQ(LAST_ID(), 3);
  auto other = connect_test_server(scratch.name());
  other->Query(Sql("insert into claves (nombre) values ('d')"));
  EXPECT_EQ(NUEVACLAVE(), 3);  // another station's insert does not move ours
}

// FECHAACTUAL gives the server's date. Without a session connection, it falls back to the given
// clock's date and shows one Info message.
TEST_F(SessionTest, FechaActualIsTheServersDateOrTheWorkstationsOnFailure) {
  VirtualClock clock(*Date::from_ymd(1999, 12, 31));
  EXPECT_EQ(FECHAACTUAL(clock).iso(), admin.scalar("select curdate()"));
  set_oServer(nullptr);
  EXPECT_EQ(FECHAACTUAL(clock), *Date::from_ymd(1999, 12, 31));
  EXPECT_EQ(messages, (Messages{{Kind::Info, "No connection to server"}}));
}

// After the kill, the first message is the client library's text, which depends on how the loss is
// detected. The statement follows. A failing EJECUTA_SQL then shows two messages, the second an
// Alert, and LAST_ID gives 0.
TEST_F(SessionTest, ALostConnectionGivesTheClientErrorText) {
  admin.execute("kill " + std::to_string(server->connection_id()));
  const Sql sql("select * from claves");
  EXPECT_TRUE(SQL_SELECTARR(sql).empty());
  ASSERT_EQ(messages.size(), 2u);
  const std::string error = messages[0].second;
  EXPECT_TRUE(error == "Server has gone away" ||
              error.find("Lost connection to server") != std::string::npos)
      << error;
  EXPECT_EQ(messages[1].second, sql.text());
  messages.clear();
  EXPECT_FALSE(EJECUTA_SQL(Sql("delete from claves")));
  EXPECT_EQ(LAST_ID(), 0);
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].first, Kind::Alert);
}

// Without a session connection, SQL_SELECTARR shows the error and the statement. EJECUTA_SQL shows
// "Error: " plus the text and then an Alert. A Server built with a refused login reports the error
// and fails every query.
TEST_F(SessionTest, WithoutASessionConnectionEveryHelperFailsQuietlyForTheProgram) {
  set_oServer(nullptr);
  EXPECT_TRUE(SQL_SELECTARR(Sql("select 1")).empty());
  EXPECT_FALSE(EJECUTA_SQL(Sql("select 1")));
  EXPECT_EQ(LAST_ID(), 0);
  EXPECT_EQ(messages, (Messages{{Kind::Info, "No connection to server"},
                                {Kind::Info, "select 1"},
                                {Kind::Info, "Error: No connection to server"},
                                {Kind::Alert, "No connection to server"}}));
  Server refused("127.0.0.1", "nadie", "mala", ventas::testing::test_server_account().port);
  EXPECT_TRUE(refused.NetErr());
  EXPECT_NE(refused.Error().find("Access denied"), std::string::npos);
  EXPECT_TRUE(refused.Query(Sql("select 1")).NetErr());
}

// Each helper sends exactly one statement. SelectDB also counts as one, unlike the sql_mode
// setting made while connecting.
TEST_F(SessionTest, EachHelperCostsOneRoundTrip) {
  const std::uint64_t start = server->statement_count();
  SQL_SELECTARR(Sql("select 1"));
  SQL_SELECTARRHASH(Sql("select 1"));
  EJECUTA_SQL(Sql("insert into claves (nombre) values ('x')"));
  LAST_ID();
  FECHAACTUAL();
  EXPECT_EQ(server->statement_count() - start, 5u);
  server->SelectDB(scratch.name());
  EXPECT_EQ(server->statement_count() - start, 6u);
}

}  // namespace
}  // namespace ventas::db::testing
