/*
 * Checks that Key's two encodings agree with each other. Each key, character or modifier wrapper
 * maps to a console code and back, and to a text name and back. Names also parse in any case and
 * through aliases, and unknown names are refused. Old codes shared by two keys read back as a
 * single named key, and the tests pin which keys count as plain characters.
 */
#include "kit/keys.h"

#include <gtest/gtest.h>

namespace ventas::kit {
namespace {

// Each case is checked in both directions, so within this table no two keys may share a code; a
// row whose code equals another row's code would fail the reverse check.
TEST(Keys, ConsoleCodesAreTheClassicOnes) {
  struct Case {
    Key key;
    int code;
  };
  const Case cases[] = {
      {ctrl(Key::F6), -25},
      {alt(Key::F6), -35},
      {alt(Key::F11), -46},
      {alt(Key::F12), -47},
      {Key::F1, 28},
      {Key::F2, -1},
      {Key::F10, -9},
      {Key::F11, -40},
      {Key::F12, -41},
      {shift(Key::F1), -10},
      {ctrl(Key::F1), -20},
      {ctrl(Key::F12), -45},
      {Key::Esc, 27},
      {Key::Enter, 13},
      {Key::Backspace, 8},
      {Key::Del, 7},
      {Key::Ins, 22},
      {Key::Up, 5},
      {Key::Down, 24},
      {Key::Left, 19},
      {Key::Right, 4},
      {Key::PgUp, 18},
      {Key::PgDn, 3},
      {ctrl(Key::PgUp), 31},
      {ctrl(Key::PgDn), 30},
      {Key::Home, 1},
      {Key::End, 6},
      {ctrl('q'), 17},
      {alt('x'), 301},
      {alt('Q'), 272},
      {Key::character(U'a'), 97},
  };
  for (const Case& c : cases) {
    // The key's name goes into the failure message, so a failing row can be found without its
    // index.
    EXPECT_EQ(c.key.console_code(), c.code) << c.key.name();
    EXPECT_EQ(Key::from_console_code(c.code), c.key) << c.code;
  }
}

// Reading codes 8 and 13 gives the named keys, while ctrl('h') also produces 8, so that key does
// not survive a trip through its console code.
TEST(Keys, SharedOldCodesReadAsTheNamedKey) {
  EXPECT_EQ(Key::from_console_code(8), Key::Backspace);
  EXPECT_EQ(Key::from_console_code(13), Key::Enter);
  EXPECT_EQ(ctrl('h').console_code(), 8);
}

TEST(Keys, NamesRoundTrip) {
  const Key keys[] = {Key::F6,        ctrl(Key::F6),        alt(Key::F11), Key::Enter,
                      Key::Left,      ctrl(Key::PgDn),      alt('x'),      ctrl('a'),
                      shift(Key::F3), Key::character(U'ñ'), Key::Space,    Key::Esc,
                      Key::Backspace, Key::character(U'É'), Key::Del,      shift(Key::Tab)};
  // Each key here must survive name() followed by from_name() unchanged, including non-ASCII
  // characters, Space and shifted Tab.
  for (Key key : keys) EXPECT_EQ(Key::from_name(key.name()), key) << key.name();
  EXPECT_EQ(ctrl(Key::F6).name(), "Ctrl+F6");
  EXPECT_EQ(alt(Key::F11).name(), "Alt+F11");
  EXPECT_EQ(Key::character(U'ñ').name(), "ñ");
}

TEST(Keys, NamesAcceptAliasesAndAnyCase) {
  EXPECT_EQ(Key::from_name("escape"), Key::Esc);
  EXPECT_EQ(Key::from_name("RETURN"), Key::Enter);
  EXPECT_EQ(Key::from_name("ctrl+f6"), ctrl(Key::F6));
  EXPECT_EQ(Key::from_name("Alt+x"), alt('X'));
  EXPECT_EQ(Key::from_name("PageDown"), Key::PgDn);
  EXPECT_EQ(Key::from_name("+"), Key::character(U'+'));
  EXPECT_EQ(Key::from_name("s"), Key::character(U's'));
  EXPECT_EQ(Key::from_name("S"), Key::character(U'S'));
  // from_name returns an optional; an empty string, an unknown modifier, a misspelling, F0 and F13
  // all give no value.
  for (const char* bad : {"F13", "Hyper+F1", "Enterr", "", "F0"})
    EXPECT_FALSE(Key::from_name(bad).has_value()) << bad;
}

TEST(Keys, CharactersAndModifiedKeysAreTold) {
  EXPECT_TRUE(Key::character(U'ñ').is_char());
  EXPECT_FALSE(ctrl('a').is_char());
  EXPECT_FALSE(Key::Enter.is_char());
  // Key::None tests as false when used as a bool.
  EXPECT_FALSE(Key::None);
  EXPECT_EQ(ctrl('a'), ctrl('A'));
  // base() drops the modifier and gives back the plain key.
  EXPECT_EQ(ctrl(Key::F6).base(), Key::F6);
}

}  // namespace
}  // namespace ventas::kit
