/*
 * Tests GETPASS, the masked password entry, and ask_supervisor_password. Each case queues keys on
 * the headless backend, then compares the returned text and the messages logged after from. The
 * cases fix the entry rules: a minimum-length message, Esc returning empty, Del and Backspace
 * editing, only letters and digits accepted up to the maximum, and one star shown per typed
 * character.
 */
#include "kit/password.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit_fixture.h"

namespace ventas::kit {
namespace {

using PasswordTest = KitTest;

TEST_F(PasswordTest, EntryRules) {
  struct Case {
    std::vector<Key> keys;
    std::string result;
    std::vector<std::string> messages;
  };
  // Produces one character key per code point, so Ñ is typed as a single key.
  auto chars = [](std::string_view text) {
    std::vector<Key> keys;
    for (char32_t ch : decode_utf8(text)) keys.push_back(Key::character(ch));
    return keys;
  };
  auto join = [](std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::string too_short = "ERROR: Mínimo 4 caracteres";
  const std::vector<Case> cases = {
      // Too short: the message (a key closes it), and the three characters are kept.
      {join(chars("abc"), join({Key::Enter, Key::Esc}, join(chars("d"), {Key::Enter}))),
       "abcd",
       {too_short}},
      {join(chars("abcd"), {Key::Esc}), "", {}},
      {join(chars("ab"), join({Key::Del}, join(chars("Ñ9xy"), {Key::Enter}))), "Ñ9xy", {}},
      {join(chars("abc"), join({Key::Backspace}, join(chars("12"), {Key::Enter}))), "ab12", {}},
      // Only letters and digits, at most ten; Enter on nothing is refused.
      {join({Key::Enter}, join(chars("a-b c.123456789XYZ"), {Key::Enter})), "abc1234567", {}},
  };
  // Del erases everything typed so far, while Backspace removes only the last character. "ab",
  // Del, "Ñ9xy" gives "Ñ9xy", and "abc", Backspace, "12" gives "ab12".
  for (const Case& c : cases) {
    const std::size_t from = backend_.transcript().size();
    for (Key key : c.keys) backend_.add_key(key);
    // The 4 and 10 match the minimum in the error text and the ten-character cap that the last
    // case relies on, where "abc123456789XYZ" is cut to "abc1234567".
    EXPECT_EQ(GETPASS(15, 17, 4, 10, "+w/+n", true), c.result);
    EXPECT_EQ(backend_.messages(from), c.messages);
  }
}

TEST_F(PasswordTest, ShowsOneStarPerCharacterAndGivesTheCursorBack) {
  // The cursor is parked elsewhere first so the test can check that GETPASS puts it back.
  screen().move_cursor(3, 4);
  backend_.add_text("abc");
  backend_.add_check([&] {
    // Three typed characters show as three stars, and the rest of the checked cells are blank.
    EXPECT_EQ(cells(shown(), 15, 17, 11), "***        ");
    EXPECT_EQ(shown().at(15, 17).colour, (Colour{15, 0}));
    EXPECT_EQ(shown().cursor().shape, CursorShape::Special);
  });
  backend_.add_key(Key::Esc);
  EXPECT_EQ(GETPASS(15, 17, 4, 10, "+w/+n", true), "");
  EXPECT_EQ(screen().cursor().row, 3);
  EXPECT_EQ(screen().cursor().col, 4);
}

TEST_F(PasswordTest, SupervisorPassword) {
  struct Case {
    std::string stored, typed;
    bool ok;
    std::vector<std::string> messages;
  };
  // The stored key is trimmed before comparing but keeps its case, and an all-blank key counts as
  // not configured.
  const std::vector<Case> cases = {
      {"  clave1  ", "clave1", true, {}},
      {"clave1", "Clave1", false, {"Clave incorrecta"}},
      {"   ", "clave1", false, {"Clave maestra no configurada para esta empresa"}},
  };
  for (const Case& c : cases) {
    const std::string before = screen().text();
    const std::size_t from = backend_.transcript().size();
    backend_.add_check([&] {
      // The prompt box is drawn at row 17 from column 50, and the cursor waits at column 68.
      EXPECT_EQ(cells(shown(), 17, 50, 19), "│Ingrese password: ");
      EXPECT_EQ(shown().cursor().col, 68);
    });
    backend_.add_text(c.typed);
    backend_.add_key(Key::Enter);
    if (c.stored == "   ") backend_.add_key(Key::Enter);  // closes the alert
    EXPECT_EQ(ask_supervisor_password(c.stored), c.ok);
    EXPECT_EQ(backend_.messages(from), c.messages);
    // The box is removed afterwards, so the screen text is back to what it was.
    EXPECT_EQ(screen().text(), before);
  }
}

}  // namespace
}  // namespace ventas::kit
