// Every column type of the server reads back as the business code expects:
// logical, exact number, date, text padded to its declared width in characters,
// date-time text, or absent.
#include <gtest/gtest.h>

#include "db/session.h"
#include "db_fixture.h"

namespace ventas::db::testing {
namespace {

Decimal number(const char* text) {
  return *Decimal::parse(text);
}

Date day(int year, int month, int d) {
  return *Date::from_ymd(year, month, d);
}

// A char, text or blob value is expected with blanks after it, up to its column's width in
// characters.
std::string padded(std::string text, std::size_t blanks) {
  return text + std::string(blanks, ' ');
}

class ValueTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    admin.execute("use " + scratch.name());
    admin.execute(
        "create table tipos (id int primary key, l_flag tinyint(1), n_tiny tinyint(4),"
        " n_small smallint, n_int int, n_big bigint, n_dec decimal(14,4), n_float float,"
        " n_double double, f_fecha date, d_momento datetime, d_ts timestamp null, d_hora time,"
        " c_char char(10), c_var varchar(12), c_utf varchar(5) character set utf8mb4,"
        " c_text text, c_blob blob) character set latin1");
    // Row 1 holds ordinary values, row 2 is null in every column but id, and row 3 holds zeros and
    // empty texts along with a zero date, the lowest time and a double of 1e20.
    admin.execute(
        "insert into tipos values"
        " (1, 1, -3, 12, -123456, 9000000000, 1234.5678, 1.5, 2.25, '2024-02-29',"
        "  '2024-02-29 13:05:09', '2024-02-29 13:05:09', '13:05:09', 'ñandú', 'Año €',"
        "  '日本😀', 'texto', 'bin'),"
        " (2, null, null, null, null, null, null, null, null, null, null, null, null, null,"
        "  null, null, null, null),"
        " (3, 0, 0, 0, 0, 0, -0.0001, 0, 1e20, '0000-00-00', '2024-01-01 00:00:00', null,"
        "  '-838:59:59', '', '', '', '', '')");
  }
};

TEST_F(ValueTest, EachColumnTypeConvertsAsDocumented) {
  Rows rows = SQL_SELECTARR(Sql("select * from tipos order by id"));
  ASSERT_EQ(rows.size(), 3u);
  // Padding counts characters, not bytes: 'ñandú' fills char(10) with 5 blanks and 'Año €' fills
  // varchar(12) with 7, '日本😀' fills varchar(5) with 2, and 'texto' is padded to 65535. Both
  // tinyint columns read as logicals, so -3 is true and null is false. Null numbers read as an
  // empty Decimal, and null or zero dates as an empty Date. Date-times and times stay text, but
  // null ones are absent. 1e20 reads as an exact decimal.
  const Row expected[] = {
      {number("1"), true, true, number("12"), number("-123456"), number("9000000000"),
       number("1234.5678"), number("1.5"), number("2.25"), day(2024, 2, 29), "2024-02-29 13:05:09",
       "2024-02-29 13:05:09", "13:05:09", padded("ñandú", 5), padded("Año €", 7),
       padded("日本😀", 2), padded("texto", 65530), padded("bin", 65532)},
      {number("2"), false, false, Decimal(), Decimal(), Decimal(), Decimal(), Decimal(), Decimal(),
       Date(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value()},
      {number("3"), false, false, Decimal(), Decimal(), Decimal(), number("-0.0001"), Decimal(),
       number("100000000000000000000"), Date(), "2024-01-01 00:00:00", Value(), "-838:59:59",
       padded("", 10), padded("", 12), padded("", 5), padded("", 65535), padded("", 65535)},
  };
  for (std::size_t row = 0; row < 3; ++row) {
    // Checking one cell at a time names the row and column that differ.
    for (std::size_t column = 0; column < expected[row].size(); ++column) {
      EXPECT_EQ(rows[row][column], expected[row][column])
          << "row " << row + 1 << " column " << column + 1;
    }
  }
}

TEST_F(ValueTest, ExpressionsTakeTheWidthTheServerGivesThem) {
  Rows rows = SQL_SELECTARR(Sql("select 'ñ' as uno, concat('ab', 'ñ') as dos, null as nada"));
  ASSERT_EQ(rows.size(), 1u);
  // No blanks are added here: the server declares each expression exactly as wide as its content.
  EXPECT_EQ(rows[0], (Row{"ñ", "abñ", Value()}));
}

TEST_F(ValueTest, ColumnsAreFoundByNameWithoutRegardToCase) {
  QueryResult query = server->Query(Sql("select id, c_char, n_dec from tipos order by id"));
  ASSERT_FALSE(query.NetErr());
  // Positions start at 1, and fields are read from the current row, which is the first one here.
  EXPECT_EQ(query.FieldPos("N_Dec"), 3u);
  EXPECT_EQ(query.FieldName(2), "c_char");
  EXPECT_EQ(query.FieldGet("C_CHAR"), Value(padded("ñandú", 5)));
  EXPECT_EQ(query.GetRow(1).FieldGet("ID"), Value(number("1")));
  // An unknown column gives a null value, not an error.
  EXPECT_TRUE(query.FieldGet("no_such_column").is_null());

  HashRows hashed = SQL_SELECTARRHASH(Sql("select id as Clave, n_dec from tipos order by id"));
  ASSERT_EQ(hashed.size(), 3u);
  EXPECT_EQ(hashed[0].begin()->first, "Clave");  // the name as the server gave it
  // Keys keep the case the server gave them, but lookups ignore case.
  EXPECT_EQ(hashed[0].at("clave"), Value(number("1")));
  EXPECT_EQ(hashed[0].at("N_DEC"), Value(number("1234.5678")));
}

TEST_F(ValueTest, RowsBeyondTheResultAreBlank) {
  // A blank row holds each type's empty form. Char and varchar columns still come as blanks
  // filling their declared width, while the date-time comes as empty text.
  const Row blank{Decimal(), false, Decimal(), Date(), "", padded("", 10), padded("", 5)};
  const char* sql = "select id, l_flag, n_dec, f_fecha, d_momento, c_char, c_utf from tipos";
  QueryResult all =
      server->Query(Sql("select id, l_flag, n_dec, f_fecha, d_momento, c_char, "
                        "c_utf from tipos"));
  // The result has 3 rows, so row 4 lies beyond it.
  EXPECT_EQ(all.GetRow(4).values(), blank) << sql;
  QueryResult none =
      server->Query(Sql("select id, l_flag, n_dec, f_fecha, d_momento, c_char, "
                        "c_utf from tipos where id=0"));
  ASSERT_FALSE(none.NetErr());
  EXPECT_EQ(none.LastRec(), 0u);
  EXPECT_TRUE(none.Eof());
  // Even with no rows at all, the result still has the column types it needs to build the blank
  // row.
  EXPECT_EQ(none.GetRow(1).values(), blank);
  EXPECT_EQ(none.GetRow().FieldGet("c_char"), Value(padded("", 10)));
}

TEST_F(ValueTest, TheRecordPointerMovesWithinTheResult) {
  QueryResult query = server->Query(Sql("select id from tipos order by id"));
  EXPECT_EQ(query.LastRec(), 3u);
  // Moving back from the first record leaves the pointer on the first record.
  query.Skip(-1);
  EXPECT_EQ(query.RecNo(), 1u);
  query.Skip();
  EXPECT_EQ(query.FieldGet(1), Value(number("2")));
  // Moving 5 rows forward from row 2 passes the end.
  query.Skip(5);
  EXPECT_TRUE(query.Eof());
  EXPECT_EQ(query.FieldGet(1), Value(Decimal()));  // at the end the row is blank
  query.GoTop();
  EXPECT_EQ(query.FieldGet(1), Value(number("1")));
  query.Destroy();
  // Once the result is destroyed, it reports no records.
  EXPECT_EQ(query.LastRec(), 0u);
}

TEST_F(ValueTest, StatementsWithoutRowsGiveAnEmptyResult) {
  QueryResult query = server->Query(Sql("update tipos set n_int=n_int+1 where id<>2"));
  ASSERT_FALSE(query.NetErr()) << query.Error();
  EXPECT_EQ(query.LastRec(), 0u);
  EXPECT_EQ(query.FCount(), 0u);
  // Rows 1 and 3 both have non-null values, so adding 1 changes both; row 2 is excluded by the
  // condition.
  EXPECT_EQ(query.affected_rows(), 2u);
}

}  // namespace
}  // namespace ventas::db::testing
