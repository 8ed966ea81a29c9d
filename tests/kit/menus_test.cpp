/*
 * Drives the console menus with queued keys: Menu::column for a vertical menu of prompts, and
 * choose_from_list for a scrolling list inside a rectangle. Each test queues keys on the headless
 * backend, runs the menu, and compares the 1-based choice returned, where 0 means the user left.
 * Checks added with add_check look at the shown screen while the menu waits for input. A list can
 * also take per-item selectability and a key handler that sees the keys the list leaves alone and
 * answers Pick, Continue or Leave.
 */
#include "kit/menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/console.h"
#include "kit_fixture.h"

namespace ventas::kit {
namespace {

class MenusTest : public KitTest {
 protected:
  // Every test gets the same normal and selected colours. The destructor turns wrapping back on
  // because ChoiceByKeys changes it.
  MenusTest() { set_colour("n/bg,b/w"); }
  ~MenusTest() override { set_wrap(true); }
};

// Two prompts start with "I", which the first-letter cases rely on.
const std::vector<std::string> kSubMenu = {"Estadísticas", "Informe ventas planilla",
                                           "Ranking Ventas", "Informe Anual Ventas"};

TEST_F(MenusTest, ChoiceByKeys) {
  struct Case {
    bool wrap;
    int initial;
    std::vector<Key> keys;
    int choice;
  };
  const std::vector<Case> cases = {
      {true, 1, {Key::Enter}, 1},
      {true, 3, {Key::Enter}, 3},
      {true, 9, {Key::Enter}, 1},  // out of range starts on the first
      {true, 1, {Key::Up, Key::Enter}, 4},
      {false, 1, {Key::Up, Key::Enter}, 1},
      {true, 4, {Key::Down, Key::Enter}, 1},
      {false, 4, {Key::Down, Key::Right, Key::Enter}, 4},
      {true, 2, {Key::End, Key::Left, Key::Enter}, 3},
      {true, 4, {Key::Home, Key::PgDn}, 1},
      {true, 2, {Key::Esc}, 0},
      // A prompt's first letter chooses it at once (the first of several).
      {true, 1, {Key::character(U'r')}, 3},
      {true, 3, {Key::character(U'I')}, 2},
      {true, 1, {Key::character(U'z'), Key::Enter}, 1},
  };
  // With wrap on, Up on the first prompt goes to the last and Down on the last goes to the first;
  // with wrap off they stay put. In the Home-then-PgDn case, no Enter follows, so PgDn itself ends
  // the menu with the current choice.
  for (const Case& c : cases) {
    set_wrap(c.wrap);
    for (Key key : c.keys) backend_.add_key(key);
    // 'r' chooses Ranking Ventas (3), so case is ignored. 'I' from prompt 3 gives 2, the first
    // match in the list rather than the next one after the bar. An unmatched 'z' does nothing.
    EXPECT_EQ(Menu::column(21, 20, kSubMenu).choose(c.initial), c.choice);
    // No input left means each case used exactly its keys, so a menu that returned early would
    // show up here.
    EXPECT_FALSE(backend_.input_left());
  }
}

TEST_F(MenusTest, BarInTheSelectedColour) {
  Menu menu = Menu::column(21, 20, kSubMenu);
  // prompt adds a fifth choice at row 30, column 50.
  menu.prompt(30, 50, " Salir ");
  backend_.add_check([&] {
    EXPECT_EQ(cells(shown(), 22, 20, 23), "Informe ventas planilla");
    // The bar is on the second prompt, at row 22, and must use the selected colour while the first
    // prompt keeps the normal one.
    EXPECT_EQ(shown().at(22, 20).colour, (Colour{1, 7}));
    EXPECT_EQ(shown().at(21, 20).colour, (Colour{0, 3}));
    EXPECT_EQ(cells(shown(), 30, 50, 7), " Salir ");
  });
  backend_.add_key(Key::Esc);
  EXPECT_EQ(menu.choose(2), 0);
  backend_.add_key(Key::Enter);
  // colour() replaces the menu's colours and returns the menu, so the calls chain; an initial of 5
  // puts the bar on the added prompt.
  EXPECT_EQ(menu.colour("w/b,+w/r").choose(5), 5);
  EXPECT_EQ(shown().at(30, 51).colour, (Colour{15, 4}));
  EXPECT_EQ(shown().at(21, 20).colour, (Colour{7, 1}));
}

std::vector<std::string> numbered(int count) {
  std::vector<std::string> items;
  for (int i = 1; i <= count; ++i) items.push_back("Item " + std::to_string(i));
  return items;
}

TEST_F(MenusTest, ListWithoutHandler) {
  struct Case {
    std::vector<Key> keys;
    int choice;
  };
  const std::vector<Case> cases = {
      {{Key::Down, Key::Down, Key::Enter}, 3},
      {{Key::Up, Key::Enter}, 1},  // no wrap in lists
      {{Key::PgDn, Key::PgDn, Key::Enter}, 7},
      {{ctrl(Key::PgDn), Key::PgUp, Key::Enter}, 7},
      {{Key::End, Key::Down, Key::Enter}, 10},
      {{Key::Down, Key::Esc}, 0},
      {{Key::Left}, 0},
  };
  const std::vector<std::string> items = numbered(10);
  for (const Case& c : cases) {
    for (Key key : c.keys) backend_.add_key(key);
    // The rectangle covers rows 5 to 7 and columns 10 to 30. Up on the first item and Down on the
    // last stay put, Ctrl+PgDn then PgUp ends on 7, and Left leaves with 0 just as Esc does.
    EXPECT_EQ(choose_from_list({5, 10, 7, 30}, items), c.choice);
  }
}

// Items 1, 4, 5 and 10 are text only: the bar starts on 2, skips them in both
// directions, and never lands on one after a page or an end key.
TEST_F(MenusTest, ListBarRestsOnlyOnSelectableItems) {
  struct Case {
    std::vector<Key> keys;
    int choice;
  };
  const std::vector<Case> cases = {
      {{Key::Enter}, 2},
      {{Key::Up, Key::Enter}, 2},
      {{Key::Down, Key::Down, Key::Enter}, 6},
      {{Key::Down, Key::Down, Key::Up, Key::Enter}, 3},
      {{Key::End, Key::Enter}, 9},
      {{Key::End, Key::Down, Key::Home, Key::Enter}, 2},
      {{Key::PgDn, Key::Enter}, 6},  // 3 rows: from 2 to 5, a heading, then on to 6
      {{Key::PgDn, Key::PgDn, Key::PgDn, Key::Enter}, 9},
      {{Key::character(U'i'), Key::character(U'i'), Key::Enter}, 6},
  };
  const std::vector<std::string> items = numbered(10);
  // One flag per item, in order; false marks a heading that the bar must skip.
  const std::vector<bool> selectable = {false, true, true, false, false,
                                        true,  true, true, true,  false};
  for (const Case& c : cases) {
    for (Key key : c.keys) backend_.add_key(key);
    // Every item starts with "I", so the first 'i' moves from 2 to 3 and the second skips 4 and 5
    // to reach 6.
    EXPECT_EQ(choose_from_list({5, 10, 7, 30}, items, {}, 1, 0, selectable), c.choice);
  }
}

TEST_F(MenusTest, ListScrollsInItsRectangle) {
  const std::vector<std::string> items = numbered(10);
  // Two pages down leave items 5 to 7 in view, with the bar on item 7 in the bottom row.
  backend_.add_keys({Key::PgDn, Key::PgDn});
  backend_.add_check([&] {
    EXPECT_EQ(cells(shown(), 5, 10, 7), "Item 5 ");
    EXPECT_EQ(cells(shown(), 7, 10, 7), "Item 7 ");
    // Column 30 is the rectangle's right edge, so the bar spans the full width.
    EXPECT_EQ(shown().at(7, 30).colour, (Colour{1, 7}));
    EXPECT_EQ(shown().at(6, 30).colour, (Colour{0, 3}));
  });
  backend_.add_key(Key::Enter);
  EXPECT_EQ(choose_from_list({5, 10, 7, 30}, items), 7);
}

TEST_F(MenusTest, ListLetterGoesToTheNextItemStartingWithIt) {
  const std::vector<std::string> items = {"Efectivo", "Cheque", "Vale Vista", "Compensación"};
  backend_.add_keys({Key::character(U'c'), Key::character(U'c'), Key::Enter});
  // Letters match in any case and search forward from the bar: the first 'c' goes to Cheque and
  // the second to Compensación.
  EXPECT_EQ(choose_from_list({10, 2, 15, 27}, items), 4);
}

TEST_F(MenusTest, HandlerGetsTheKeysTheListDoesNotHandle) {
  std::vector<std::string> values;  // starts empty, as a list of values being entered
  std::vector<ListMode> modes;
  // The handler reads the key from console().last_key(); item is 1-based, which is why Del erases
  // at item - 1 and skips item 0.
  ListKeyHandler on_key = [&](ListMode mode, int item, int row) {
    if (mode == ListMode::Idle) return ListAnswer::Continue;
    modes.push_back(mode);
    Key key = console().last_key();
    if (key == Key::Ins) values.push_back("Cheque " + std::to_string(values.size() + 1));
    if (key == Key::Del && item > 0) values.erase(values.begin() + item - 1);
    if (key == Key::Enter) return row == 1 ? ListAnswer::Pick : ListAnswer::Continue;
    return key == Key::Esc ? ListAnswer::Leave : ListAnswer::Continue;
  };
  backend_.add_keys({Key::Ins, Key::Ins, Key::Ins, Key::End, Key::Del, Key::Down, Key::Enter});
  EXPECT_EQ(choose_from_list({10, 2, 15, 27}, values, on_key), 2);
  EXPECT_EQ(values, (std::vector<std::string>{"Cheque 1", "Cheque 2"}));
  // The first Ins arrives while the list is empty, so its mode is NoItem. End is handled by the
  // list and never reaches the handler. Down past the last item arrives as HitBottom, and Enter is
  // passed to the handler, which picks item 2.
  EXPECT_EQ(modes,
            (std::vector<ListMode>{ListMode::NoItem, ListMode::Exception, ListMode::Exception,
                                   ListMode::Exception, ListMode::HitBottom, ListMode::Exception}));
  backend_.add_key(Key::Esc);
  EXPECT_EQ(choose_from_list({10, 2, 15, 27}, values, on_key), 0);
}

TEST_F(MenusTest, EmptyListWithoutHandlerLeavesAtOnce) {
  // With no items and no handler there is nothing to choose, so the list returns 0 without reading
  // a key.
  EXPECT_EQ(choose_from_list({10, 2, 15, 27}, {}), 0);
}

}  // namespace
}  // namespace ventas::kit
