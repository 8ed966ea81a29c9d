#include "kit/chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/routines.h"
#include "kit_fixture.h"

namespace ventas::kit {
namespace {

using ChartTest = KitTest;

const std::vector<ChartBar> kQuarter{{10, "Ene"}, {20, "Feb"}, {40, "Mar"}};

// Layout of kQuarter in (5, 10) – (20, 60) with no title: the largest value "40"
// is 2 wide, so the axis is column 13, the base line row 18, bars 14 cells apart
// plus one (13 full blocks and a shade) from column 15, and 11 rows of scale:
// 10 rises 2 rows, 20 rises 5 and 40 reaches the top (row 6).
TEST_F(ChartTest, DrawsBarsAxesAndLabels) {
  clear_area(kWholeScreen, "w/b");
  const std::string before = screen().text();
  backend_.add_check([this] {
    const Screen& s = backend_.shown_screen();
    EXPECT_EQ(cells(s, 5, 10, 1), "┌");
    EXPECT_EQ(cells(s, 18, 10, 6), "│──┼──");
    EXPECT_EQ(cells(s, 6, 45, 15), "█████████████▒─");
    EXPECT_EQ(cells(s, 14, 15, 14), "──────────────");  // above the first bar: background lines
    EXPECT_EQ(cells(s, 15, 15, 14), "█████████████▒");
    EXPECT_EQ(cells(s, 12, 30, 14), "█████████████▒");
    EXPECT_EQ(cells(s, 11, 30, 1), "─");
    const std::string gap(1, ' ');
    EXPECT_EQ(cells(s, 19, 15, 44),
              "     Ene      " + gap + "     Feb      " + gap + "     Mar      ");
    EXPECT_EQ(s.at(15, 15).colour, (Colour{3, 0}));
    EXPECT_EQ(s.at(10, 40).colour, (Colour{7, 0}));
    EXPECT_EQ(cells(s, 35, 20, 60), "[←][→] Detalle   [F7] Formato   [F8] Fondo   [Escape] Salida");
  });
  backend_.add_key(Key::Right);
  backend_.add_check([this] {
    const Screen& s = backend_.shown_screen();
    EXPECT_EQ(s.at(15, 15).colour, (Colour{11, 0}));  // the selected bar is bright
    EXPECT_EQ(s.at(19, 20).colour, (Colour{14, 0}));
    EXPECT_EQ(cells(s, 14, 15, 2), "10");
    EXPECT_EQ(s.at(14, 15).colour, (Colour{14, 4}));
  });
  backend_.add_keys({Key::F8, Key::F7});
  backend_.add_check([this] {
    const Screen& s = backend_.shown_screen();
    EXPECT_EQ(cells(s, 11, 30, 1), " ");  // no background lines
    // The largest value in the picture widens the axis: 11 cells, so fewer and
    // narrower bars, and the value shows at the top left.
    EXPECT_EQ(cells(s, 6, 11, 11), "         40");
    EXPECT_EQ(cells(s, 18, 22, 1), "┼");
  });
  backend_.add_key(Key::Esc);
  GRAFICO(5, 10, 20, 60, kQuarter, "", "", "", "@E 999,999,999");
  EXPECT_EQ(screen().text(), before);
}

TEST_F(ChartTest, TitleAndCaptions) {
  backend_.add_check([this] {
    const Screen& s = backend_.shown_screen();
    EXPECT_EQ(cells(s, 4, 30, 11), "Ventas 2023");  // centred over columns 10 to 60
    EXPECT_EQ(s.at(4, 30).colour, (Colour{15, 1}));
    EXPECT_EQ(cells(s, 5, 10, 1), "┌");  // the chart starts a row lower
    EXPECT_EQ(cells(s, 5, 14, 8), "< $$ >──");
    EXPECT_EQ(cells(s, 18, 51, 9), "< Meses >");
    EXPECT_EQ(s.at(18, 51).colour, (Colour{14, 0}));
  });
  backend_.add_key(Key::Esc);
  GRAFICO(4, 10, 20, 60, kQuarter, "Ventas 2023", "$$", "Meses");
}

TEST_F(ChartTest, RefusesWhenTheBarsDoNotFit) {
  const std::vector<ChartBar> too_many(120, ChartBar{5, "x"});
  const std::string before = screen().text();
  GRAFICO(2, 0, 33, MAXCOL(), too_many);
  EXPECT_EQ(backend_.messages(),
            std::vector<std::string>{"Imposible mostrar gráfico - Seleccione ampliar pantalla"});
  EXPECT_EQ(screen().text(), before);
}

TEST_F(ChartTest, ShrinkingStopsAtTheSmallestArea) {
  // 3 bars: never narrower than 18 columns nor shorter than 5 rows.
  std::vector<Key> keys(40, alt(Key::Left));
  keys.insert(keys.end(), 20, alt(Key::Down));
  for (Key key : keys) backend_.add_key(key);
  backend_.add_check([this] {
    const Screen& s = backend_.shown_screen();
    EXPECT_EQ(cells(s, 16, 10, 1), "┌");
    EXPECT_EQ(cells(s, 20, 27, 1), "┘");
    EXPECT_EQ(cells(s, 16, 28, 1), " ");
  });
  backend_.add_key(Key::Esc);
  GRAFICO(5, 10, 20, 60, kQuarter);
  EXPECT_TRUE(backend_.messages().empty());
}

}  // namespace
}  // namespace ventas::kit
