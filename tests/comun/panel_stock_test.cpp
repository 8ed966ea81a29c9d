// The stock side panel and the stock-movement password, on the headless console.
#include "comun/panel_stock.h"

#include <cctype>
#include <cstdlib>

#include "base/settings.h"
#include "comun/permisos.h"
#include "comun/stock.h"
#include "comun_fixture.h"
#include "kit/kit_fixture.h"
#include "support/headless_input.h"

namespace ventas::comun::testing {
namespace {

using kit::cells;
using kit::parse_colour;

// Runs on a headless console with its date fixed at 3 June 2023. TearDown checks that every queued
// key and text was consumed.
class PanelStockTest : public ComunTest {
 protected:
  // backend_ is declared before scope_, so it exists when the scope is built from it.
  PanelStockTest() : backend_(*Date::from_ymd(2023, 6, 3)), scope_(backend_) {}
  void TearDown() override {
    ventas::testing::expect_input_used(backend_);
    ComunTest::TearDown();
  }

  void SetUp() override {
    ComunTest::SetUp();
    // Warehouse 2 is inactive, and warehouse 4 is active but holds stock only for formula 002. For
    // formula 001 it therefore shows 0 and drops out when only warehouses with stock are asked
    // for.
    run("insert into bodegas (numero_bod, nombre_bod, l_activo, l_pedidos, l_vales) values "
        "(1, 'Central', 1, 0, 0), (2, 'Antigua', 0, 1, 1), (3, 'Sala Ventas Norte', 1, 1, 0), "
        "(4, 'Vacía', 1, 0, 1)");
    run("insert into prodvtas (codi_prod, codi_form, unid_med) values ('010203001', '001', 'GL')");
    // For formula 001 this leaves 1234.5 in warehouse 1, -2 in warehouse 3 and 99 in inactive
    // warehouse 2.
    ASSERT_TRUE(SUMA_STOCK(1, "P", "010203001", "001", *Decimal::parse("1234.5")));
    ASSERT_TRUE(SUMA_STOCK(3, "P", "010203001", "001", -2));
    ASSERT_TRUE(SUMA_STOCK(2, "P", "010203001", "001", 99));
    ASSERT_TRUE(SUMA_STOCK(4, "P", "010203001", "002", 5));  // another formula
  }
  // Refreshes the console first, so the image includes everything drawn so far.
  const kit::Screen& shown() {
    kit::console().refresh();
    return backend_.shown_screen();
  }
  // 23 cells from column 2, the inner width of the frame drawn from column 1 to column 25.
  std::string panel_line(int row) { return cells(shown(), row, 2, 23); }

  kit::HeadlessBackend backend_;
  kit::ConsoleScope scope_;
};

// Sala Ventas (l_pedidos 1) comes first, then Vacía (l_vales 1), then Central. Antigua is absent
// despite its 99 because it is inactive. Quantities use dot thousands, a comma decimal and two
// places.
TEST_F(PanelStockTest, OneLinePerActiveWarehouseInOrderOfOrdersThenVouchers) {
  VERSTK("P", "010203001", "001");
  EXPECT_EQ(cells(shown(), 3, 1, 25), "┌───────────────────────┐");
  EXPECT_EQ(panel_line(4), "Bodega       Stock(GL) ");
  EXPECT_EQ(panel_line(6), "Sala Ventas       -2,00");
  EXPECT_EQ(panel_line(7), "Vacía              0,00");
  EXPECT_EQ(panel_line(8), "Central        1.234,50");
  EXPECT_EQ(panel_line(9), std::string(23, ' '));
  EXPECT_EQ(cells(shown(), 34, 1, 1), "└");
  EXPECT_EQ(shown().at(6, 2).colour, parse_colour("+gr/g"));
  EXPECT_EQ(shown().at(6, 24).colour, parse_colour("+bg/g"));  // negative stock
  EXPECT_EQ(shown().at(8, 24).colour, parse_colour("+w/g"));
  EXPECT_EQ(shown().at(4, 21).colour, parse_colour("+w/g"));  // the unit
  EXPECT_TRUE(messages.empty());
}

// True as the fourth argument drops Vacía, whose formula 001 stock is zero.
TEST_F(PanelStockTest, OnlyWarehousesWithStockWhenAsked) {
  VERSTK("P", "010203001", "001", true);
  EXPECT_EQ(panel_line(6), "Sala Ventas       -2,00");
  EXPECT_EQ(panel_line(7), "Central        1.234,50");
  EXPECT_EQ(panel_line(8), std::string(23, ' '));
}

// Open transfer 1 has lines for this formula and for formula 002. The panel therefore adds two
// notices below the warehouses, one for this product and one for its other formulas.
TEST_F(PanelStockTest, PendingTransfersAreAnnouncedUnderTheWarehouses) {
  run("insert into trfbodc (n_transfer, c_estado) values (1, '1')");
  run("insert into trfbodi (n_transfer, tipo_prd, codi_prod, codi_form) values "
      "(1, 'P', '010203001', '001'), (1, 'P', '010203001', '002')");
  VERSTK("P", "010203001", "001", true);
  const char* expected[] = {
      "Sala Ventas       -2,00", "Central        1.234,50", "───────────────────────",
      "ATENCION               ", "Existen transferencias ", "pendientes de este     ",
      "producto               ", "───────────────────────", "ATENCION               ",
      "Existen transferencias ", "pendientes de este     ", "producto con fórmulas  ",
      "diferentes             "};
  // The 13 expected lines fill rows 6 to 18.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(panel_line(6 + i), expected[i]) << "row " << 6 + i;
}

// With no product, the unit in the heading is empty and no warehouse lines are drawn.
TEST_F(PanelStockTest, WithoutAProductOnlyTheFrameIsDrawn) {
  VERSTK("", "", "");
  EXPECT_EQ(panel_line(4), "Bodega       Stock()   ");
  EXPECT_EQ(panel_line(6), std::string(23, ' '));
}

TEST_F(PanelStockTest, TheScreenUnderThePanelIsKeptAndPutBack) {
  kit::say(10, 5, "pantalla de trabajo", "w/b");
  // GRABAPANTALLASTOCK returns a reference to a single kept region, so its address can be compared
  // across calls.
  const kit::ScreenRegion& kept = GRABAPANTALLASTOCK();
  VERSTK("P", "010203001", "001");
  // A second call keeps the first image, not the panel now on the screen.
  EXPECT_EQ(&GRABAPANTALLASTOCK(), &kept);
  EXPECT_EQ(GRABAPANTALLASTOCK().cells, kept.cells);
  // The panel has blanked row 10 from column 5 until the saved image is put back.
  EXPECT_EQ(cells(shown(), 10, 5, 19), std::string(19, ' '));
  EXPECT_TRUE(RECUPERAPANTALLASTOCK());
  EXPECT_EQ(cells(shown(), 10, 5, 19), "pantalla de trabajo");
  // Forgotten once restored: the next call saves what is there now.
  kit::say(10, 5, "otra", "w/b");
  GRABAPANTALLASTOCK();
  VERSTK("P", "010203001", "001");
  RECUPERAPANTALLASTOCK();
  EXPECT_EQ(cells(shown(), 10, 5, 4), "otra");
}

// Passing true discards the kept image and saves the area as it is now, so "luego" is restored
// instead of "antes".
TEST_F(PanelStockTest, AResetSavesTheAreaAnew) {
  kit::say(10, 5, "antes", "w/b");
  GRABAPANTALLASTOCK();
  kit::say(10, 5, "luego", "w/b");
  GRABAPANTALLASTOCK(true);
  VERSTK("P", "010203001", "001");
  RECUPERAPANTALLASTOCK();
  EXPECT_EQ(cells(shown(), 10, 5, 5), "luego");
}

// The shipped settings file carries the password of stock-movement exceptions.
using PermiteMovimTest = PanelStockTest;

// The password comes from the shipped settings. A prefix and an upper-case copy are refused, so
// only an exact, case-sensitive match passes. Each attempt leaves the screen as it was and shows
// no message, and Esc gives false.
TEST_F(PermiteMovimTest, OnlyTheConfiguredPasswordPassesAndTheScreenComesBack) {
  kit::say(17, 55, "debajo del panel", "w/b");
  const std::string before = shown().text();
  const std::string right = Settings::load(VENTAS_CONF_FILE).get("claves", "permite_movim");
  ASSERT_FALSE(right.empty());
  std::string shouted = right;
  for (char& ch : shouted) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  const struct {
    std::string typed;
    bool accepted;
  } cases[] = {{right, true}, {right.substr(0, right.size() - 1), false}, {shouted, false}};
  for (const auto& c : cases) {
    backend_.add_text(c.typed);
    backend_.add_key(kit::Key::Enter);
    // Records the transcript length, so only messages produced by this call are checked.
    const std::size_t from = backend_.transcript().size();
    EXPECT_EQ(PERMITEMOVIM(), c.accepted) << c.typed;
    EXPECT_TRUE(backend_.messages(from).empty()) << c.typed;
    EXPECT_EQ(shown().text(), before) << c.typed;
  }
  backend_.add_key(kit::Key::Esc);
  EXPECT_FALSE(PERMITEMOVIM());
}

// The prompt appears at row 17, column 51, echoing each typed character as *. Its frame runs from
// row 15, column 50 to row 19, column 80.
TEST_F(PermiteMovimTest, ThePanelAsksAtItsPlace) {
  backend_.add_text("abcdef");
  backend_.add_check([this] {
    EXPECT_EQ(cells(shown(), 17, 51, 29), "Ingrese password:******      ");
    EXPECT_EQ(cells(shown(), 15, 50, 1), "┌");
    EXPECT_EQ(cells(shown(), 19, 80, 1), "┘");
  });
  backend_.add_key(kit::Key::Esc);
  EXPECT_FALSE(PERMITEMOVIM());
}

}  // namespace
}  // namespace ventas::comun::testing
