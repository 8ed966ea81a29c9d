// Stock balances per warehouse: reading, moving, other companies, pending
// transfers, and many stations moving the same product at once.
#include "comun/stock.h"

#include <sys/wait.h>
#include <unistd.h>

#include "comun_fixture.h"
#include "db/transaction.h"

namespace ventas::comun::testing {
namespace {

// These helpers read stock_bodegas directly rather than through STOCK, so the tests see what was
// actually stored; stock_of assumes the product has a single row.
class StockTest : public ComunTest {
 protected:
  std::string rows_of(const std::string& code) {
    return scalar("select count(*) from stock_bodegas where codi_prod='" + code + "'");
  }
  std::string stock_of(const std::string& code) {
    return scalar("select stock from stock_bodegas where codi_prod='" + code + "'");
  }
};

// A missing row reads as 0. A movement of -5 inserts the row at -5, stored with four decimals as
// "-5.0000". A following +7.25 updates that same row to 2.25, so the count stays at one.
TEST_F(StockTest, ANegativeMovementOnAMissingRowCreatesItNegative) {
  EXPECT_EQ(STOCK(1, "P", "010203001", "001"), Decimal(0));
  EXPECT_TRUE(SUMA_STOCK(1, "P", "010203001", "001", Decimal(-5)));
  EXPECT_EQ(stock_of("010203001"), "-5.0000");
  EXPECT_EQ(STOCK(1, "P", "010203001", "001"), Decimal(-5));
  EXPECT_TRUE(SUMA_STOCK(1, "P", "010203001", "001", *Decimal::parse("7.25")));
  EXPECT_EQ(STOCK(1, "P", "010203001", "001"), *Decimal::parse("2.25"));
  EXPECT_EQ(rows_of("010203001"), "1");
  EXPECT_TRUE(messages.empty());
}

// The first argument is the warehouse number. Warehouse 1 with formulas 001 and 002, plus
// warehouse 2 with formula 001, make three separate rows that each keep their own balance.
TEST_F(StockTest, BalancesAreKeptPerWarehouseAndFormula) {
  ASSERT_TRUE(SUMA_STOCK(1, "P", "010203001", "001", 10));
  ASSERT_TRUE(SUMA_STOCK(1, "P", "010203001", "002", 20));
  ASSERT_TRUE(SUMA_STOCK(2, "P", "010203001", "001", 30));
  EXPECT_EQ(STOCK(1, "P", "010203001", "001"), Decimal(10));
  EXPECT_EQ(STOCK(1, "P", "010203001", "002"), Decimal(20));
  EXPECT_EQ(STOCK(2, "P", "010203001", "001"), Decimal(30));
  EXPECT_EQ(rows_of("010203001"), "3");
}

// For kind "I" the formula is not kept: "XYZ" and "" land on one row with an empty codi_form, and
// reading with "ABC" still finds 4 + 1 = 5.
TEST_F(StockTest, PurchaseItemsHaveOneRowWithAnEmptyFormula) {
  ASSERT_TRUE(SUMA_STOCK(1, "I", "990000001", "XYZ", 4));
  ASSERT_TRUE(SUMA_STOCK(1, "I", "990000001", "", 1));
  EXPECT_EQ(scalar("select concat(count(*), '/', max(codi_form)) from stock_bodegas"), "1/");
  EXPECT_EQ(STOCK(1, "I", "990000001", "ABC"), Decimal(5));
}

// The fourth argument is the quantity wanted and the sixth asks for a warning. The message appears
// only when both are given and the wanted quantity exceeds the balance (4 > 3, but not 3 = 3). The
// balance is returned either way.
TEST_F(StockTest, InsufficientStockIsReportedOnlyWhenAsked) {
  ASSERT_TRUE(SUMA_STOCK(1, "P", "010203001", "001", 3));
  EXPECT_EQ(STOCK(1, "P", "010203001", "001", 4), Decimal(3));
  EXPECT_TRUE(take_messages().empty());
  EXPECT_EQ(STOCK(1, "P", "010203001", "001", 3, true), Decimal(3));
  EXPECT_TRUE(take_messages().empty());
  EXPECT_EQ(STOCK(1, "P", "010203001", "001", 4, true), Decimal(3));
  EXPECT_EQ(take_messages(), std::vector<std::string>{"Stock insuficiente..."});
}

// The 13-character product code fails the insert. Two messages follow in order, a console error
// and then an alert that quotes the statement, and no row is left behind.
TEST_F(StockTest, AFailedMovementShowsItsStatement) {
  // Longer than the product column: the server refuses it in strict mode.
  EXPECT_FALSE(SUMA_STOCK(1, "P", "0102030011234", "001", 1));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0],
            Message(notify::Kind::Console, "ERROR: No se puede actualizar registro de stock"));
  EXPECT_EQ(messages[1].first, notify::Kind::Alert);
  EXPECT_NE(messages[1].second.find("insert into stock_bodegas set stock=1, numero_bod=1"),
            std::string::npos);
  EXPECT_EQ(scalar("select count(*) from stock_bodegas"), "0");
}

// Work done inside an uncommitted transaction on a second connection is visible only on that
// connection. Leaving the scope without commit rolls it back, so no row remains; after a commit
// the fixture's own connection reads 8.
TEST_F(StockTest, AMovementRunsOnTheConnectionItIsGiven) {
  std::shared_ptr<db::Server> other = connect(empresa.name());
  {
    db::Transaction transaction(*other);
    ASSERT_TRUE(SUMA_STOCK(*other, 1, "P", "010203001", "001", 8));
    EXPECT_EQ(STOCK(*other, 1, "P", "010203001", "001"), Decimal(8));
    EXPECT_EQ(STOCK(1, "P", "010203001", "001"), Decimal(0));  // not committed yet
  }                                                            // rolled back
  EXPECT_EQ(rows_of("010203001"), "0");
  {
    db::Transaction transaction(*other);
    ASSERT_TRUE(SUMA_STOCK(*other, 1, "P", "010203001", "001", 8));
    ASSERT_TRUE(transaction.commit());
  }
  EXPECT_EQ(STOCK(1, "P", "010203001", "001"), Decimal(8));
}

// Company 002 is registered to otra's database, which is reached either by company code or by
// database name in the second argument, so 6 + 1 = 7 adds up in one row there.
TEST_F(StockTest, AnotherCompanysStock) {
  ventas::testing::ScratchDatabase otra(admin, "otra",
                                        ventas::testing::Template{{schema("empresa.sql")}});
  register_company("002", otra.name());
  EXPECT_TRUE(SUMARSTOCKEMPRESA("002", "", 4, "P", "010203001", "001", 6));
  EXPECT_TRUE(SUMARSTOCKEMPRESA("", otra.name(), 4, "P", "010203001", "001", 1));
  EXPECT_EQ(STOCK_PRODUCTOEMPRESA("002", "", 4, "P", "010203001", "001"), Decimal(7));
  EXPECT_EQ(STOCK_PRODUCTOEMPRESA(*server, "", otra.name(), 4, "P", "010203001", "001"),
            Decimal(7));
  EXPECT_EQ(STOCK(4, "P", "010203001", "001"), Decimal(0));  // the own company is untouched
  EXPECT_TRUE(messages.empty());
  // An unknown company has no database: nothing is read or written.
  EXPECT_EQ(STOCK_PRODUCTOEMPRESA("777", "", 4, "P", "010203001", "001"), Decimal(0));
  EXPECT_EQ(take_messages(),
            std::vector<std::string>{"ERROR: No se puede encontrar stock de producto"});
  EXPECT_FALSE(SUMARSTOCKEMPRESA("777", "", 4, "P", "010203001", "001", 1));
  EXPECT_EQ(take_messages().at(0), "ERROR: No se puede actualizar registro de stock");
}

// Transfer 1 has state '1' and counts as pending; transfer 2 has state '2' and does not.
TEST_F(StockTest, PendingTransfersOfAProduct) {
  run("insert into trfbodc (n_transfer, c_estado) values (1, '1'), (2, '2')");
  run("insert into trfbodi (n_transfer, tipo_prd, codi_prod, codi_form) values "
      "(1, 'P', '010203001', '001'), (2, 'P', '010203009', '001'), (1, 'I', '990000001', ''), "
      "(1, 'P', '010203005', '')");
  const struct {
    const char* type;
    const char* code;
    const char* formula;
    bool same;
    bool pending;
  } cases[] = {
      {"P", "010203001", "001", true, true},  {"P", "010203001", "001", false, false},
      {"P", "010203001", "002", false, true}, {"P", "010203001", "002", true, false},
      {"P", "010203009", "001", true, false},  // its transfer is no longer pending
      {"I", "990000001", "", true, true},     {"I", "990000001", "ZZZ", false, true},
      {"P", "010203005", "", true, true},     {"P", "010203005", "", false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EXISTEN_TRANSF_PEND(c.type, c.code, c.formula, c.same), c.pending)
        << c.code << "/" << c.formula << " same=" << c.same;
}

// Each child process is a station of its own with its own connection.
int station_adds(const std::string& database, int times) {
  std::shared_ptr<db::Server> station = connect(database);
  if (station->NetErr()) return 1;
  for (int i = 0; i < times; ++i)
    if (!SUMA_STOCK(*station, 1, "P", "010203001", "001", 1)) return 1;
  return 0;
}

// Two stations each add 1 unit 500 times, starting from no row. The test expects a single row, so
// the row was created only once, and a balance of 1000, so no increment was lost to the race.
TEST_F(StockTest, TwoStationsMovingTheSameProductLoseNothing) {
  constexpr int kStations = 2, kTimes = 500;
  std::vector<pid_t> children;
  for (int i = 0; i < kStations; ++i) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child leaves with _exit: the parent's connections must not be closed from here.
    if (pid == 0) _exit(station_adds(empresa.name(), kTimes));
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child that crashed, or that returned 1, fails here, so every one of the movements must
    // have succeeded.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(rows_of("010203001"), "1");
  EXPECT_EQ(STOCK(1, "P", "010203001", "001"), Decimal(kStations * kTimes));
}

}  // namespace
}  // namespace ventas::comun::testing
