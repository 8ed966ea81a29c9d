/*
 * Tests the Browse list over a local table of 100,000 client rows kept in name order by an index:
 * movement keys, typed search, the screen's add, edit, clear and key handlers, and look-up picks.
 * Each test queues keys, text and checks on the test backend, then runs the browse, which consumes
 * them in order until a key ends it. The bar is found by its colour, so tests compare the line it
 * stands on and the name it shows.
 */
#include "kit/browse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/picture.h"
#include "base/text.h"
#include "kit_fixture.h"

namespace ventas::kit {
namespace {

constexpr int kRows = 100'000;
constexpr int kFirstLine = 6;  // row 5 holds the heading
constexpr Colour kBar{15, 4};  // "+w/r"

struct Bar {
  int line = -1;  // line of the list (0 = first) holding the bar; -1 when none shows
  std::string text;
  friend bool operator==(const Bar&, const Bar&) = default;
};

std::ostream& operator<<(std::ostream& out, const Bar& bar) {
  return out << bar.line << " '" << bar.text << "'";
}

// Scans list rows 6 to 27 in column 22, the list's left edge, for the bar colour, and takes the 20
// name cells from there, trimmed.
Bar bar_on(const Screen& screen) {
  for (int row = kFirstLine; row <= 27; ++row)
    if (screen.at(row, 22).colour == kBar)
      return {row - kFirstLine, std::string(trim(cells(screen, row, 22, 20)))};
  return {};
}

std::string client(int number) {
  return "CLIENTE " + STRZERO(number, 6);
}

class BrowseTest : public KitTest {
 protected:
  BrowseTest() : aux_("AUX_CLI", {{"NOMBRE", FieldType::Text, 20}, {"NUMERO", FieldType::Number}}) {
    aux_.set_order(
        aux_.add_order([](const Row& r) { return upper_latin(trim(r.text("NOMBRE"))); }));
    for (int i = 0; i < kRows; ++i) {
      // 7919 shares no factor with 100000, so i*7919 mod 100000 hits each number once: i=1 gives
      // 7919, i=13 gives 2947.
      const int number = (i * 7919) % kRows;  // scrambled, so the order is the index's work
      aux_.append({client(number), Decimal(number)});
    }
    aux_.go_top();
  }

  // A client list as the client screen lays it out: 22 lines under a heading.
  Browse list() {
    // Rows 5 to 27 give the heading and 22 lines; the second colour, +w/r, is the one kBar looks
    // for.
    Browse browse(aux_, {5, 22, 27, 98}, "w/bg,+w/r");
    browse.heading("Nombre")
        .line([](const Row& row) { return row.text("NOMBRE"); })
        .search_at(29, 38, 50);
    return browse;
  }

  // Where the bar is once the list waits for its next key.
  void note_bar(Bar& seen) {
    // The check runs at its place in the queue, so it records the bar after the keys queued before
    // it.
    backend_.add_check([this, &seen] { seen = bar_on(backend_.shown_screen()); });
  }

  std::string search_field() {
    return std::string(trim(cells(backend_.shown_screen(), 29, 38, 50)));
  }
  Colour search_colour() { return backend_.shown_screen().at(29, 38).colour; }

  LocalTable aux_;
};

TEST_F(BrowseTest, MovementKeys) {
  const Key down = Key::Down, up = Key::Up, pgdn = Key::PgDn, pgup = Key::PgUp;
  const Key first = ctrl(Key::PgUp), last = ctrl(Key::PgDn);
  struct Case {
    std::vector<Key> keys;
    Bar bar;
  } const cases[] = {
      {{}, {0, client(0)}},
      {{down, down}, {2, client(2)}},
      {{down, up, up}, {0, client(0)}},
      {{pgdn}, {0, client(22)}},
      {{down, down, down, pgdn, pgdn}, {3, client(47)}},
      {{pgdn, pgup}, {0, client(0)}},
      {{down, down, down, down, down, pgup}, {0, client(0)}},
      {{last}, {21, client(kRows - 1)}},
      {{last, pgdn}, {21, client(kRows - 1)}},
      {{last, down}, {21, client(kRows - 1)}},
      {{last, up, up, up, pgdn}, {21, client(kRows - 1)}},
      {{last, pgup}, {21, client(kRows - 23)}},
      {{last, first}, {0, client(0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bar));
    aux_.go_top();
    Browse browse = list();
    for (Key key : c.keys) backend_.add_key(key);
    Bar seen;
    note_bar(seen);
    backend_.add_key(Key::Esc);
    const BrowseResult result = browse.run();
    EXPECT_EQ(seen, c.bar);
    EXPECT_EQ(result.key, Key::Esc);
    EXPECT_FALSE(result.picked);
    EXPECT_EQ(trim(aux_.text("NOMBRE")), c.bar.text);  // the table stays on the row shown
  }
}

TEST_F(BrowseTest, TypedSearchText) {
  Browse browse = list();
  browse.on_clear([](Browse& b) { b.table().zap(); });
  Bar typed, searched, shortened, cleared;
  backend_.add_text(" cliente 0905");  // a leading blank is ignored
  note_bar(typed);
  backend_.add_check([this] {
    EXPECT_EQ(search_field(), "CLIENTE 0905");
    EXPECT_EQ(search_colour(), (Colour{2, 3}));  // green while typed: nothing searched yet
  });
  backend_.add_key(Key::Enter);
  note_bar(searched);
  backend_.add_check([this] { EXPECT_EQ(search_colour(), (Colour{15, 3})); });
  // Two backspaces leave CLIENTE 09, and the bar moves to client(90000) with no Enter.
  backend_.add_keys({Key::Backspace, Key::Backspace});
  note_bar(shortened);
  backend_.add_check([this] { EXPECT_EQ(search_field(), "CLIENTE 09"); });
  // Del clears the field and calls on_clear, which here empties the table, so no bar and a blank
  // first line follow.
  backend_.add_key(Key::Del);
  note_bar(cleared);
  backend_.add_check([this] {
    EXPECT_EQ(search_field(), "");
    EXPECT_EQ(cells(backend_.shown_screen(), kFirstLine, 22, 20), std::string(20, ' '));
  });
  backend_.add_key(Key::Esc);
  browse.run();
  EXPECT_EQ(typed, (Bar{0, client(0)}));
  EXPECT_EQ(searched, (Bar{0, client(90500)}));
  EXPECT_EQ(shortened, (Bar{0, client(90000)}));
  EXPECT_EQ(cleared, Bar{});
}

// Accented letters are typed upper-cased the way names are stored; signs beyond
// "z" and outside the code page's letters are not taken.
TEST_F(BrowseTest, SearchTextTakesTheAccentedLettersUpperCased) {
  Browse browse = list();
  backend_.add_text("pingüino{|}~ ñandú×÷€ çà");
  backend_.add_check([this] { EXPECT_EQ(search_field(), "PINGÜINO ÑANDÚ ÇÀ"); });
  backend_.add_key(Key::Esc);
  browse.run();
}

TEST_F(BrowseTest, InsAddsAndEnterEditsThroughTheScreensHandlers) {
  Browse browse = list();
  browse.on_add([](Browse& b) { b.table().append({std::string("AAA NUEVO")}); })
      .on_edit([](Browse& b) { b.table().replace("NOMBRE", std::string("ZZ EDITADO")); });
  Bar added;
  backend_.add_text("cliente 05");
  // The search lands on client(50000); on_edit renames that row, which then sorts last, and Ins
  // appends a name that sorts first, where the bar shows it.
  backend_.add_keys({Key::Enter, Key::Enter});  // the first searches, the second edits
  backend_.add_key(Key::Ins);
  note_bar(added);
  backend_.add_key(Key::Esc);
  browse.run();
  EXPECT_EQ(added, (Bar{0, "AAA NUEVO"}));
  EXPECT_TRUE(aux_.seek("ZZ EDITADO"));
  EXPECT_EQ(aux_.number("NUMERO"), Decimal(50000));
  EXPECT_FALSE(aux_.seek(client(50000)));
}

TEST_F(BrowseTest, EnterOnAnEmptyListEditsNothing) {
  aux_.zap();
  Browse browse = list();
  browse.on_edit([](Browse& b) { b.table().replace("NOMBRE", std::string("X")); });
  // Enter, Down and PgDn meet an empty table; the run must end at Esc without throwing.
  backend_.add_keys({Key::Enter, Key::Down, Key::PgDn, Key::Esc});
  EXPECT_NO_THROW(browse.run());
}

TEST_F(BrowseTest, LeftPicksOnlyInLookUpMode) {
  struct Case {
    bool lookup;
    bool empty;
    Key ends_with;
  } const cases[] = {{true, false, Key::Left}, {false, false, Key::Esc}, {true, true, Key::Esc}};
  for (const Case& c : cases) {
    aux_.go_top();
    if (c.empty) aux_.set_filter([](const Row&) { return false; });
    Browse browse = list();
    browse.lookup(c.lookup);
    backend_.add_keys({Key::Down, Key::Down, Key::Left, Key::Esc});
    const BrowseResult result = browse.run();
    EXPECT_EQ(result.key, c.ends_with);
    if (c.ends_with == Key::Left) {
      ASSERT_TRUE(result.picked);
      aux_.go_to(*result.picked);
      EXPECT_EQ(trim(aux_.text("NOMBRE")), client(2));
      EXPECT_EQ(inkey(), Key::Esc);  // the Esc left over from this case
    }
    aux_.clear_filter();
  }
}

TEST_F(BrowseTest, ScreenKeysSwitchOrderFilterAndLeave) {
  // The key is 100000 minus NUMERO, so 99999 gives 000001 and sorts first, and 0 gives 100000 and
  // sorts last.
  const int by_number_down =
      aux_.add_order([](const Row& r) { return STRZERO(Decimal(kRows) - r.number("NUMERO"), 6); });
  Browse browse = list();
  browse
      .on_key(Key::F5,
              [&](Browse& b) {
                // Order 1 is switched to the descending number order and any other order back to
                // 1; going to the top and the first line puts the bar on client(99999).
                b.table().set_order(b.table().order() == 1 ? by_number_down : 1);
                b.table().go_top();
                b.to_first_line();
              })
      .on_key(Key::F8,
              [](Browse& b) {
                b.table().set_filter(
                    [](const Row& r) { return r.number("NUMERO").to_int() % 1000 == 0; });
                b.table().go_top();
              })
      .on_key(Key::F10, [](Browse& b) { b.leave(); });
  Bar reversed, filtered_end;
  backend_.add_keys({Key::Down, Key::F5});
  note_bar(reversed);
  backend_.add_keys({Key::F8, ctrl(Key::PgDn), Key::Up});
  note_bar(filtered_end);
  backend_.add_key(Key::F10);
  const BrowseResult result = browse.run();
  EXPECT_EQ(reversed, (Bar{0, client(kRows - 1)}));
  EXPECT_EQ(filtered_end, (Bar{20, client(1000)}));
  EXPECT_EQ(result.key, Key::F10);
  ASSERT_TRUE(result.picked);
  aux_.go_to(*result.picked);
  EXPECT_EQ(trim(aux_.text("NOMBRE")), client(1000));
}

}  // namespace
}  // namespace ventas::kit
