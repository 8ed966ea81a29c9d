#include "kit/gets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/console.h"
#include "kit/routines.h"
#include "kit_fixture.h"

namespace ventas::kit {
namespace {

class GetsTest : public KitTest {
 protected:
  GetsTest() { set_colour("w/b,+w/r,,,+w/b"); }
  ~GetsTest() override {
    set_confirm(true);
    set_insert_mode(false);
  }
  // Script input: text is typed, "\n" is Enter.
  void type(std::string_view text) {
    for (char32_t ch : decode_utf8(text)) {
      if (ch == U'\n')
        backend_.add_key(Key::Enter);
      else
        backend_.add_key(Key::character(ch));
    }
  }
};

struct TextCase {
  std::string picture;
  std::string initial;
  std::vector<Key> before;  // keys before the typing
  std::string typed;
  std::string value;  // the variable after Enter
  std::string shown;  // the field as shown afterwards
};

TEST_F(GetsTest, TextFieldsReadThroughTheirMasks) {
  const std::vector<TextCase> cases = {
      {"@!", "     ", {}, "abcñ", "ABCÑ ", "ABCÑ "},
      {"!XXX", "    ", {}, "abcd", "Abcd", "Abcd"},
      {"!!!-!!!!!", "", {}, "abc12345", "ABC12345", "ABC-12345"},
      // Overwrite by default: typing replaces, the rest stays.
      {"", "hola mundo", {}, "HO", "HOla mundo", "HOla mundo"},
      // Insert pushes the rest to the right; the field keeps its width.
      {"", "ac  ", {Key::Right, Key::Ins}, "b", "abc ", "abc "},
      {"", "abcd", {Key::End, Key::Left, Key::Backspace}, "", "acd ", "acd "},
      {"", "abcd", {Key::Right, Key::Del}, "", "acd ", "acd "},
      {"", "abcd", {Key::Right, ctrl('Y')}, "", "a   ", "a   "},
      // A long text scrolls in a narrow field and shows its start when left.
      {"@S4", "          ", {}, "abcdefg", "abcdefg   ", "abcd"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.picture + " / " + c.initial + " / " + c.typed);
    set_insert_mode(false);
    std::string value = c.initial;
    Gets gets;
    gets.add(5, 10, "Campo:", value, c.picture);
    for (Key key : c.before) backend_.add_key(key);
    type(c.typed + "\n");
    EXPECT_EQ(gets.read(), Key::Enter);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(cells(shown(), 5, 17, static_cast<int>(decode_utf8(c.shown).size())), c.shown);
    EXPECT_EQ(cells(shown(), 5, 10, 6), "Campo:");
  }
}

struct NumberCase {
  std::string picture;
  Decimal initial;
  std::vector<Key> before;
  std::string typed;
  Decimal value;
  std::string shown;
};

TEST_F(GetsTest, NumberFieldsReadBackTheDecimal) {
  const std::vector<NumberCase> cases = {
      // The first character typed replaces the number; the decimal key aligns it.
      {"@E 999,999.99", Decimal(500), {}, "1234,5", *Decimal::parse("1234.5"), "  1.234,50"},
      {"@E 999,999.99", Decimal(500), {}, "7", Decimal(7), "      7,00"},
      {"999,999.99", Decimal(0), {}, "12.25", *Decimal::parse("12.25"), "     12.25"},
      {"999999", Decimal(0), {}, "-42", Decimal(-42), "   -42"},
      // Moving first keeps the number and overwrites in place.
      {"999", Decimal(123), {Key::Right, Key::Right}, "9", Decimal(129), "129"},
      // Enter alone keeps the value; a blank zero shows nothing once left.
      {"@EZ 9,999", Decimal(0), {}, "", Decimal(0), "     "},
      {"", Decimal(3), {}, "", Decimal(3), "         3.00"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.picture + " / " + c.typed);
    Decimal value = c.initial;
    Gets gets;
    gets.add(7, 0, "", value, c.picture);
    for (Key key : c.before) backend_.add_key(key);
    type(c.typed + "\n");
    EXPECT_EQ(gets.read(), Key::Enter);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(cells(shown(), 7, 0, static_cast<int>(c.shown.size())), c.shown);
  }
}

TEST_F(GetsTest, WholeNumberField) {
  int copies = 1;
  Gets gets;
  gets.add(3, 3, "Copias:", copies, "999");
  type("25\n");
  gets.read();
  EXPECT_EQ(copies, 25);
  EXPECT_EQ(cells(shown(), 3, 11, 3), " 25");
}

TEST_F(GetsTest, DateFieldRefusesAnImpossibleDay) {
  Date date;
  Gets gets;
  gets.add(4, 2, "Fecha:", date);
  gets.show();
  EXPECT_EQ(cells(shown(), 4, 9, 10), "  /  /    ");
  type("31022023\n");  // refused: the cursor stays, the typing is kept to be fixed
  backend_.add_key(Key::Home);
  type("28\n");
  EXPECT_EQ(gets.read(), Key::Enter);
  EXPECT_EQ(date, *Date::from_ymd(2023, 2, 28));
  EXPECT_EQ(cells(shown(), 4, 9, 10), "28/02/2023");
  EXPECT_EQ(backend_.transcript().front().kind, "tone");
}

TEST_F(GetsTest, WhenFalseSkipsTheFieldBothWays) {
  std::string a = "   ", b = "   ", c = "   ";
  bool b_open = false;
  Gets gets;
  gets.add(1, 0, "A", a);
  gets.add(2, 0, "B", b).when([&] { return b_open; });
  gets.add(3, 0, "C", c);
  gets.add(4, 0, "D", c).read_only();
  type("a\nc");
  backend_.add_keys({Key::Up});  // back over B to A
  type("x\n");
  type("\n");  // C again, then past the last field
  EXPECT_EQ(gets.read(), Key::Enter);
  EXPECT_EQ(a, "x  ");
  EXPECT_EQ(b, "   ");
  EXPECT_EQ(c, "c  ");
}

TEST_F(GetsTest, RefusedCheckKeepsTheCursorInTheField) {
  Decimal cantidad;
  std::string glosa = "    ";
  int checks = 0;
  Gets gets;
  gets.add(16, 22, "Cantidad:", cantidad, "@E 999,999.99").valid([&] {
    ++checks;
    return cantidad > 0 || MSGBOX2("Cantidad erronea");
  });
  gets.add(17, 22, "Glosa:", glosa);
  type("0\n");
  backend_.add_keys({Key::Esc, Key::Down, Key::Esc});  // Esc closes the message
  type("5\nok\n");
  EXPECT_EQ(gets.read(), Key::Enter);
  EXPECT_EQ(cantidad, Decimal(5));
  EXPECT_EQ(glosa, "ok  ");
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(backend_.messages(),
            (std::vector<std::string>{"Cantidad erronea", "Cantidad erronea"}));
  EXPECT_TRUE(gets.updated());
}

TEST_F(GetsTest, ConfirmOnExitDecidesWhetherAFullFieldLetsGo) {
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm);
    set_confirm(confirm);
    std::string code = "   ", user = "    ";
    Gets gets;
    gets.add(13, 7, "Empresa :", code, "999");
    gets.add(14, 7, "Usuario :", user);
    type(confirm ? "0074\nana\n" : "007ana\n");
    EXPECT_EQ(gets.read(), Key::Enter);
    EXPECT_EQ(code, "007");
    EXPECT_EQ(user, "ana ");
  }
}

TEST_F(GetsTest, ExitKeys) {
  struct Case {
    std::vector<Key> keys;
    Key exit;
    std::string first, second;
  };
  const std::vector<Case> cases = {
      // Esc abandons the field being edited; the completed one keeps its value.
      {{Key::character('x'), Key::Enter, Key::character('y'), Key::Esc}, Key::Esc, "X ", "b "},
      {{Key::character('x'), Key::Esc}, Key::Esc, "a ", "b "},
      // PgDn and PgUp end the group, keeping what was typed.
      {{Key::character('x'), Key::PgDn}, Key::PgDn, "X ", "b "},
      // Leaving a field stores it as shown: upper-cased by its mask.
      {{Key::Down, Key::character('y'), Key::PgUp}, Key::PgUp, "A ", "y "},
      // Up on the first and Down on the last stay in place.
      {{Key::Up, Key::character('x'), Key::Down, Key::Down, Key::character('y'), Key::Enter},
       Key::Enter,
       "X ",
       "y "},
  };
  for (const Case& c : cases) {
    std::string first = "a ", second = "b ";
    Gets gets;
    gets.add(2, 2, "", first, "@!");
    gets.add(3, 2, "", second);
    for (Key key : c.keys) backend_.add_key(key);
    EXPECT_EQ(gets.read(), c.exit);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

TEST_F(GetsTest, ActiveFieldInTheSelectedColourOthersInTheUnselected) {
  std::string a = "aa", b = "bb";
  Gets gets;
  gets.add(10, 0, "A:", a);
  gets.add(11, 0, "B:", b).colour("gr/n,n/gr");
  backend_.add_check([&] {
    EXPECT_EQ(shown().at(10, 3).colour, (Colour{15, 4}));
    EXPECT_EQ(shown().at(11, 3).colour, (Colour{6, 0}));
    EXPECT_EQ(shown().at(10, 0).colour, (Colour{7, 1}));  // the label
    EXPECT_EQ(shown().cursor().row, 10);
  });
  backend_.add_key(Key::Enter);
  backend_.add_check([&] {
    EXPECT_EQ(shown().at(10, 3).colour, (Colour{15, 1}));
    EXPECT_EQ(shown().at(11, 3).colour, (Colour{0, 6}));
  });
  backend_.add_key(Key::Enter);
  gets.read();
  EXPECT_FALSE(gets.updated());
}

TEST_F(GetsTest, F1LookUpSeesTheFieldNameAndTypesIntoIt) {
  std::string seen;
  console().hot_keys().install(Key::F1, [&] {
    seen = current_field_name();
    console().push_text(" 1234567-8");
    KEYENTER();
  });
  std::string rut = "          ", sucursal = "  ";
  Gets gets;
  gets.add(5, 5, "Cliente:", rut).name("CRUT");
  gets.add(5, 30, "Sucursal:", sucursal);
  backend_.add_key(Key::F1);
  type("01\n");
  EXPECT_EQ(gets.read(), Key::Enter);
  EXPECT_EQ(seen, "CRUT");
  EXPECT_EQ(rut, " 1234567-8");
  EXPECT_EQ(sucursal, "01");
  EXPECT_EQ(current_field_name(), "");
}

TEST_F(GetsTest, NoFieldToEnterEndsAtOnce) {
  std::string a = "a";
  Gets gets;
  gets.add(1, 1, "", a).when([] { return false; });
  EXPECT_EQ(gets.read(), Key::Enter);
  EXPECT_FALSE(backend_.input_left());
}

}  // namespace
}  // namespace ventas::kit
