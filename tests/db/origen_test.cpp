// The logical-table map against a scratch copy of the shared database.
#include <gtest/gtest.h>

#include "db/origen.h"
#include "db_fixture.h"

namespace ventas::db::testing {
namespace {

// Each test gets a scratch "sistemas" database built from the schema file, and the map is pointed
// at it. Company 001 has a different database in every column; company 002 has only origen_cliente
// filled in.
class OrigenTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    sistemas.emplace(admin, "sistemas",
                     ventas::testing::Template{
                         {ventas::testing::source_dir() / "db" / "schema" / "sistemas.sql"}});
    set_sistemas_database(sistemas->name());
    // After the company code, the values follow the columns in order: the client database first,
    // then one database per logical table.
    admin.execute("insert into " + sistemas->name() +
                  ".origen_datos values ('001', 'emp01', 'log01', 'doc01', 'prd01', 'prov01', "
                  "'vtas01', 'cmp01', 'for01', 'ope01', 'uni01'), ('002', 'emp02', '', '', '', "
                  "'', '', '', '', '', '')");
  }
  // Changes a company's client origin through the admin connection, behind the map's cache. This
  // lets tests tell cached answers from fresh reads.
  void set_origin(const std::string& company, const std::string& database) {
    admin.execute("update " + sistemas->name() + ".origen_datos set origen_cliente='" + database +
                  "' where cod_empresa='" + company + "'");
  }

  // Held as an optional so it can be created in SetUp, after the base fixture has connected and
  // installed its link.
  std::optional<ventas::testing::ScratchDatabase> sistemas;
};

// Each name gives "<database>.<name>", with the database taken from its own column. Unknown names
// and other cases, such as "CLIENTE", give tabla_no_configurada. For data that has not changed,
// both lookups agree, and neither shows a message.
TEST_F(OrigenTest, EachLogicalNameReadsItsOwnColumn) {
  const std::pair<const char*, const char*> names[] = {
      {"cliente", "emp01.cliente"},
      {"cliente_cvta_log", "log01.cliente_cvta_log"},
      {"cliente_cvta_doc", "doc01.cliente_cvta_doc"},
      {"cliente_codi_prd", "prd01.cliente_codi_prd"},
      {"provee", "prov01.provee"},
      {"prodvtas", "vtas01.prodvtas"},
      {"prodcmp", "cmp01.prodcmp"},
      {"formulas", "for01.formulas"},
      {"operario", "ope01.operario"},
      {"unidmed", "uni01.unidmed"},
      {"ventas", "tabla_no_configurada"},
      {"CLIENTE", "tabla_no_configurada"},
  };
  for (auto [logical, expected] : names) {
    EXPECT_EQ(DB_ORIGEN("001", logical), expected) << logical;
    EXPECT_EQ(DB_ORIGENDAT("001", logical), expected) << logical;
  }
  EXPECT_TRUE(messages.empty());
}

// After the row changes, DB_ORIGEN keeps answering from the cache without sending a statement.
// DB_ORIGENDAT reads the row again, and a true third argument refreshes the cache.
TEST_F(OrigenTest, TheCacheAnswersUntilRefreshed) {
  EXPECT_EQ(DB_ORIGEN("001", "cliente"), "emp01.cliente");
  set_origin("001", "otra");
  const std::uint64_t before = server->statement_count();
  EXPECT_EQ(DB_ORIGEN("001", "cliente"), "emp01.cliente");
  EXPECT_EQ(server->statement_count(), before);  // a cached answer costs no statement
  EXPECT_EQ(DB_ORIGENDAT("001", "cliente"), "otra.cliente");
  EXPECT_EQ(DB_ORIGEN("001", "cliente", true), "otra.cliente");
  // The slot is not keyed by company: it holds what was loaded last.
  EXPECT_EQ(DB_ORIGEN("002", "cliente"), "otra.cliente");
}

// Company 999 has no row, so every lookup for it gives tabla_no_configurada, even with a refresh
// or "*". The slot that 001 loaded for provee stays as it was. cliente was never loaded, so
// reading it fails as well.
TEST_F(OrigenTest, ACompanyWithoutARowLeavesTheCacheAsItWas) {
  EXPECT_EQ(DB_ORIGEN("001", "provee"), "prov01.provee");
  EXPECT_EQ(DB_ORIGEN("999", "provee", true), "tabla_no_configurada");
  EXPECT_EQ(DB_ORIGEN("999", "*"), "tabla_no_configurada");
  EXPECT_EQ(DB_ORIGEN("999", "cliente"), "tabla_no_configurada");
  EXPECT_EQ(DB_ORIGENDAT("999", "cliente"), "tabla_no_configurada");
  EXPECT_EQ(DB_ORIGEN("999", "provee"), "prov01.provee");
}

// "*" for 002 costs 11 statements: one row check plus one for each of the 10 logical names. The
// call itself answers tabla_no_configurada. The slots now hold 002's values even when asked for
// 001, and its empty columns give ".provee".
TEST_F(OrigenTest, StarReloadsEverySlotForTheCompany) {
  EXPECT_EQ(DB_ORIGEN("001", "cliente"), "emp01.cliente");
  const std::uint64_t before = server->statement_count();
  EXPECT_EQ(DB_ORIGEN("002", "*"), "tabla_no_configurada");
  EXPECT_EQ(server->statement_count() - before, 11u);  // the row check and one per slot
  EXPECT_EQ(DB_ORIGEN("001", "cliente"), "emp02.cliente");
  EXPECT_EQ(DB_ORIGEN("001", "provee"), ".provee");
}

// The stored origin is returned joined to the table name as it stands. QualifiedName refuses it,
// so SQL_SELECTARR sends nothing, gives no rows, and shows the invalid-name text first.
TEST_F(OrigenTest, AStoredOriginThatIsNoNameNeverReachesAStatement) {
  set_origin("001", "x; drop database y");
  const std::string origin = DB_ORIGEN("001", "cliente");
  Rows rows = SQL_SELECTARR(Sql("select * from {}", QualifiedName(origin)));
  EXPECT_TRUE(rows.empty());
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].second, "Nombre no válido en la sentencia SQL: x; drop database y.cliente");
}

}  // namespace
}  // namespace ventas::db::testing
