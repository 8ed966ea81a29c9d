// No text reaches a statement unescaped and no bad name reaches it at all:
// hostile texts come back from the server byte for byte through every helper
// that takes a value (but for characters a latin1 table cannot hold, which
// arrive as "?"), and names outside [A-Za-z0-9_] stop the statement.
#include <gtest/gtest.h>
#include <mysql.h>

#include <map>

#include "db/database.h"
#include "db/session.h"
#include "db/transaction.h"
#include "db_fixture.h"

namespace ventas::db::testing {
namespace {

// The embedded NUL survives only because its string is built with an explicit length of 8; a plain
// literal would end at the NUL. The list is built once and shared by the escaping tests, and its
// last text is a 10240-character run that ends in a quote and a backslash.
const std::vector<std::string>& hostile_texts() {
  static const std::vector<std::string> texts{
      "it's",
      "back\\slash",
      "double \"quote\"",
      std::string("nul\0byte", 8),
      "cr\r\nlf",
      "ctrl\x1aZ",
      "'; drop table x; --",
      "\\' or 1=1 --",
      "ñandú €uro 日本 😀",
      "日\\' or 1=1 --",  // a multibyte character right before the escape
      "€\\' or 1=1 --",   // one that the tables' code page holds
      std::string(10240, 'x') + "'\\",
  };
  return texts;
}

// What a latin1 column keeps of a text: characters outside Windows-1252 are "?".
std::string kept(const std::string& text) {
  static const std::map<std::string, std::string> outside{
      {"ñandú €uro 日本 😀", "ñandú €uro ?? ?"},
      {"日\\' or 1=1 --", "?\\' or 1=1 --"},
  };
  const auto found = outside.find(text);
  // Texts without an entry are kept unchanged.
  return found == outside.end() ? text : found->second;
}

class SqlTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // Every row starts with n at 0. The counter check in the first test depends on that.
    admin.execute("create table " + scratch.name() +
                  ".textos (id int auto_increment primary key, texto mediumtext, "
                  "n int not null default 0) character set latin1");
    // The injection texts name table x, and the first test checks at its end that x is still there
    // and empty.
    admin.execute("create table " + scratch.name() + ".x (id int)");
  }
  // What the table holds, read by the administrator's connection.
  std::string stored(const std::string& where) {
    // This goes through the administrator's raw text rather than the helpers under test, so what
    // it reads does not depend on their escaping; callers pass only fixed conditions.
    return admin.scalar("select texto from " + scratch.name() + ".textos where " + where);
  }
};

TEST_F(SqlTest, HostileTextsComeBackUnchangedThroughEveryHelper) {
  for (const std::string& text : hostile_texts()) {
    // Only the first 40 characters, so the 10 KiB text does not flood the failure output.
    SCOPED_TRACE(text.substr(0, 40));
    const std::string back = kept(text);
    ASSERT_TRUE(EJECUTA_SQL(Sql("insert into textos (texto) values ({})", text)));
    const std::int64_t id = LAST_ID();
    EXPECT_EQ(stored("id=" + std::to_string(id)), back);

    // Exactly one row: each iteration leaves its own row holding its own text, and the kept forms
    // of the texts all differ.
    Rows rows = SQL_SELECTARR(Sql("select id, texto from textos where texto={}", text));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1].as_text(), back);  // mediumtext is never padded
    HashRows maps = SQL_SELECTARRHASH(Sql("select texto from textos where texto={}", text));
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].at("texto").as_text(), back);

    DataBase db;
    db.setServer(server);
    // Appending "2" makes the update change the row, so the select that follows can only find it
    // by the new text.
    ASSERT_TRUE(db.ejecutaDb(Sql("update textos set texto={} where id={}", text + "2", id)));
    EXPECT_EQ(stored("id=" + std::to_string(id)), back + "2");
    Rows trimmed = db.selectArr(Sql("select texto from textos where texto={}", text + "2"));
    ASSERT_EQ(trimmed.size(), 1u);
    EXPECT_EQ(trimmed[0][0].as_text(), back + "2");

    Transaction transaction(*server);
    // This puts the original text back, so the counter's condition matches exactly this row. n
    // goes from 0 to 1, and that new value is what comes back.
    ASSERT_TRUE(transaction.execute(Sql("update textos set texto={} where id={}", text, id)));
    ASSERT_TRUE(transaction.commit());
    EXPECT_EQ(
        next_counter(*server, QualifiedName("textos"), Name("n"), Sql("where texto={}", text)), 1);
  }
  // Had any injected statement run, table x would not answer with no rows.
  EXPECT_EQ(admin.scalar("select count(*) from " + scratch.name() + ".x"), "0");
  EXPECT_TRUE(messages.empty());
}

TEST_F(SqlTest, DataToSqlEscapesAsTheClientLibrary) {
  MYSQL* mysql = mysql_init(nullptr);
  mysql_optionsv(mysql, MYSQL_READ_DEFAULT_FILE, ventas::testing::client_options_file().c_str());
  mysql_optionsv(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  ASSERT_TRUE(mysql_real_connect(mysql, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0));
  for (const std::string& text : hostile_texts()) {
    // Twice the input plus one is the client library's worst case: every byte escaped, plus the
    // terminating NUL. The resize then cuts the buffer to the length it reports.
    std::string escaped(text.size() * 2 + 1, '\0');
    escaped.resize(mysql_real_escape_string(mysql, escaped.data(), text.data(), text.size()));
    EXPECT_EQ(DATATOSQL(text), escaped);
  }
  mysql_close(mysql);
}

TEST_F(SqlTest, ValuesTakeTheFormOfTheirType) {
  Sql sql("values ({}, {}, {}, {}, {}, {}, {}, {})", *Decimal::parse("-1234.50"), 42, true, false,
          *Date::from_ymd(2024, 3, 1), Date(), Value(), Value(std::string("a'b")));
  // The decimal loses its trailing zero (-1234.50 becomes -1234.5), logicals become true and
  // false, a date is quoted as YYYY-MM-DD, an empty Date and an empty Value both become NULL, and
  // text is quoted with its quote escaped.
  EXPECT_EQ(sql.text(), "values (-1234.5, 42, true, false, '2024-03-01', NULL, NULL, 'a\\'b')");
  Rows rows = SQL_SELECTARR(Sql("select {}, {}, {}, {}", *Decimal::parse("0.000001"), true,
                                *Date::from_ymd(1999, 12, 31), Date()));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].as_decimal(), *Decimal::parse("0.000001"));
  EXPECT_EQ(rows[0][2].as_text(), "1999-12-31");  // a quoted literal is text to the server
  EXPECT_TRUE(rows[0][3].is_null());
}

TEST_F(SqlTest, NamesOutsideTheAllowedCharactersStopTheStatement) {
  struct Case {
    std::string name;
    bool plain_ok;
    bool qualified_ok;
  };
  const Case cases[] = {
      {"cliente", true, true},
      {"emp_01.cliente", false, true},
      {"", false, false},
      {"a.b.c", false, false},
      {".cliente", false, false},
      {"cliente.", false, false},
      {"x; drop table x", false, false},
      {"`x`", false, false},
      {"tabla-1", false, false},
      {"año", false, false},
      {"x where 1=1", false, false},
      {std::string("x\0y", 3), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_valid_name(c.name), c.plain_ok);
    EXPECT_EQ(is_valid_qualified_name(c.name), c.qualified_ok);
  }

  const std::uint64_t before = server->statement_count();
  Rows rows = SQL_SELECTARR(Sql("select * from {}", QualifiedName("x; drop table x")));
  EXPECT_TRUE(rows.empty());
  // An unchanged statement count proves that the rejected name kept the statement from ever being
  // sent.
  EXPECT_EQ(server->statement_count(), before);  // nothing was sent
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].second, "Nombre no válido en la sentencia SQL: x; drop table x");
  EXPECT_FALSE(EJECUTA_SQL(Sql("delete from {}", Name("x where 1=1")), false));
  EXPECT_EQ(server->statement_count(), before);
}

TEST_F(SqlTest, FragmentsJoinIntoOneStatement) {
  ASSERT_TRUE(EJECUTA_SQL(Sql("insert into textos (texto) values ('a'), ('b'), ('c')")));
  Sql sql("select texto from textos where n=0");
  // Each fragment fills its own placeholders before it is joined. Of a, b and c, the b row is
  // dropped and the rest are sorted descending, so c comes first and a second.
  sql += Sql(" and texto<>{}", "b");
  sql += Sql(" order by {} desc", Name("texto"));
  Rows rows = SQL_SELECTARR(sql);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0].as_text(), "c");
  Sql bad = Sql("select * from {}", Name("a b")) + Sql(" where 1");
  // One invalid fragment makes the whole joined statement invalid, even when the fragment added to
  // it is valid.
  EXPECT_FALSE(bad.valid());
}

// Typed text is searched as itself: "%", "_" and the backslash are no patterns.
TEST_F(SqlTest, LikePatternsSearchTheTypedTextLiterally) {
  // Each target has a decoy that a wildcard reading would also match: "AxB" for "A_B", "100 por
  // ciento" for "100%", "OHiggins" for "O'Higgins".
  const std::vector<std::string> names{"100% algodón", "100 por ciento", "A_B",       "AxB",
                                       "C\\D",         "X\\'Y",          "O'Higgins", "OHiggins"};
  for (const std::string& name : names)
    ASSERT_TRUE(EJECUTA_SQL(Sql("insert into textos (texto) values ({})", name)));
  struct Case {
    std::string typed;
    bool prefix;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"%", false, {"100% algodón"}},
      {"_", false, {"A_B"}},
      {"\\", false, {"C\\D", "X\\'Y"}},
      {"\\'", false, {"X\\'Y"}},
      {"O'Higgins", false, {"O'Higgins"}},
      {"0% a", false, {"100% algodón"}},
      {"%", true, {}},
      {"100%", true, {"100% algodón"}},
      {"A_", true, {"A_B"}},
      {"C\\", true, {"C\\D"}},
      {"O'H", true, {"O'Higgins"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + (c.prefix ? " (prefix)" : " (anywhere)"));
    const LikePattern pattern = c.prefix ? like_prefix(c.typed) : like_contains(c.typed);
    Rows rows = SQL_SELECTARR(
        Sql("select texto from textos where texto like convert({} using latin1) order by texto",
            pattern));
    std::vector<std::string> found;
    for (const Row& row : rows) found.push_back(row[0].as_text());
    EXPECT_EQ(found, c.found);
  }
  // "a" stays, "%" becomes \%, "_" becomes \_ and the backslash becomes two. The result is wrapped
  // in "%", and quoting it as a literal then doubles every backslash again.
  EXPECT_EQ(Sql("{}", like_contains("a%_\\")).text(), "'%a\\\\%\\\\_\\\\\\\\%'");
  EXPECT_TRUE(messages.empty());
}

// Chinese or an emoji typed in a field never makes a statement fail: what the
// latin1 tables cannot hold arrives as "?".
TEST_F(SqlTest, TextOutsideTheTablesCodePageSavesAndSearchesWithoutErrors) {
  EXPECT_THROW(admin.execute("insert into " + scratch.name() + ".textos (texto) values ('名前')"),
               std::runtime_error);  // what the server says to such text sent as it is
  ASSERT_TRUE(EJECUTA_SQL(Sql("insert into textos (texto) values ({})", "名前😀 café")));
  EXPECT_EQ(stored("n=0"), "??? café");
  // The search value goes through the same conversion, so equality still finds the row.
  EXPECT_EQ(SQL_SELECTARR(Sql("select id from textos where texto={}", "名前😀 café")).size(), 1u);
  // "漢字" is searched as "??", which the stored "???" holds.
  EXPECT_EQ(SQL_SELECTARR(Sql("select id from textos where texto like convert({} using latin1)",
                              like_contains("漢字")))
                .size(),
            1u);
  EXPECT_TRUE(EJECUTA_SQL(Sql("update textos set texto={} where texto={}", "🙂", "名前")));
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace ventas::db::testing
