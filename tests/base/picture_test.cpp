/*
 * Tests the picture masks: format_picture turns numbers and texts into the form a mask shows,
 * read_picture_number and read_picture_text read typed input back, and Picture::parse exposes the
 * per-position rules used while editing. A leading "@" group holds function letters, such as E for
 * dot thousands and comma decimals or Z for a blank zero, and the rest is the template.
 */
#include "base/picture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ventas {
namespace {

Decimal dec(const char* text) {
  return Decimal::parse(text).value();
}

struct NumberCase {
  const char* value;
  const char* mask;
  const char* shown;
};

TEST(Picture, FormatsNumbers) {
  // Rounding is half away from zero, so 2.345 shows 2.35, -2.345 shows -2.35 and 0.5 with no
  // decimals shows 1; a value that will not fit fills every digit and separator position with
  // asterisks, as 99.995 rounds to 100.00 and overflows "99.99".
  const NumberCase cases[] = {
      {"1234567.5", "@E 999,999,999.99", "  1.234.567,50"},
      {"1234567.5", "999,999,999.99", "  1,234,567.50"},
      {"-1234.5", "@E 999,999.99", " -1.234,50"},
      {"-123", "9,999", " -123"},  // the sign may take a separator's place
      {"0", "@EZ 999,999,999", "           "},
      {"0", "@E 999,999,999", "          0"},
      {"0.5", "@E 999,999,999", "          1"},
      {"-0.5", "999", " -1"},
      {"2.345", "999.99", "  2.35"},
      {"-2.345", "999.99", " -2.35"},
      {"-0.004", "999.99", "  0.00"},  // rounds to zero: no "-0.00"
      {"0.75", ".99", ".75"},
      {"1234567", "@E $ 999,999,999", "$   1.234.567"},
      {"5", "@E % 999.99", "%   5,00"},
      {"42", "99999999", "      42"},
      {"42", "@ 99999999", "      42"},
      {"12.3456", "@E 99.9999", "12,3456"},
      {"1234.5", "@E", "1234,5"},
      // Too wide for the mask: asterisks, literals kept.
      {"1234", "999", "***"},
      {"-123", "999", "***"},
      {"99.995", "@E 99.99", "*****"},
      {"12345678", "@E $ 999,999", "$ *******"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(format_picture(dec(c.value), c.mask), c.shown) << c.value << " \"" << c.mask << '"';
  // An int formats the same way as a Decimal.
  EXPECT_EQ(format_picture(1234567, "@E 999,999,999"), "  1.234.567");
}

TEST(Picture, FormatsTexts) {
  EXPECT_EQ(format_picture("abc", "@!"), "ABC");
  EXPECT_EQ(format_picture("ñandú güero", "@!"), "ÑANDÚ GÜERO");
  EXPECT_EQ(format_picture("abc1234", "!!!9999"), "ABC1234");
  EXPECT_EQ(format_picture("ab", "XXXX"), "ab  ");
  // @S gives a scroll width of six characters, so the text is cut to its first six, with ñ
  // counting once; a lower-case s works the same, and a shorter text is not padded.
  EXPECT_EQ(format_picture("señor de los anillos", "@S6"), "señor ");
  EXPECT_EQ(format_picture("señor", "@s60"), "señor");
  EXPECT_EQ(format_picture("tal cual", ""), "tal cual");
}

TEST(Picture, ReadsTypedNumbersBack) {
  struct Case {
    const char* shown;
    const char* mask;
    std::optional<Decimal> value;
  };
  const Case cases[] = {
      {"  1.234.567,50", "@E 999,999,999.99", dec("1234567.5")},
      {" -1,234.50", "999,999.99", dec("-1234.5")},
      {"$   1.234.567", "@E $ 999,999,999", Decimal(1234567)},
      {"           ", "@EZ 999,999,999", Decimal(0)},
      {"***", "999", std::nullopt},
      {"1-2", "999", std::nullopt},
      {"1,2,3", "@E 9.999,99", std::nullopt},
  };
  // Either separator convention reads back when it matches the mask, a blank @EZ field reads as
  // zero, and asterisks or a sign between digits give no value.
  for (const auto& c : cases) EXPECT_EQ(read_picture_number(c.shown, c.mask), c.value) << c.shown;
}

TEST(Picture, FormatThenReadGivesTheShownValue) {
  struct Mask {
    const char* mask;
    int decimals;
  };
  const Mask masks[] = {
      {"@E 999,999,999.99", 2}, {"999,999.99", 2}, {"@E $ 99,999,999.9999", 4}, {"@E 999,999", 0}};
  const char* values[] = {"0", "1", "-1", "1234.5", "-98765.4321", "0.005", "-0.005"};
  for (const auto& m : masks) {
    for (const char* value : values) {
      std::string shown = format_picture(dec(value), m.mask);
      // Reading back gives the value rounded to the mask's decimals, so 0.005 returns 0.01 under
      // two decimals and 0 under "@E 999,999".
      EXPECT_EQ(read_picture_number(shown, m.mask), ROUND(dec(value), m.decimals))
          << value << " \"" << m.mask << "\" -> \"" << shown << '"';
    }
  }
}

TEST(Picture, InputPositionsFollowTheTemplate) {
  Picture code = Picture::parse("!!!9999");
  EXPECT_EQ(code.accept(0, 'a', false), 'A');
  // Position 3 is a 9 slot, which takes digits only, while position 0 is a ! slot that turns a
  // letter to upper case.
  EXPECT_EQ(code.accept(3, 'x', false), std::nullopt);
  EXPECT_EQ(code.accept(3, '5', false), '5');
  EXPECT_EQ(code.accept(7, '5', false), std::nullopt);  // past the template
  Picture money = Picture::parse("@E $ 999.99");
  // The function part is not counted, so position 0 is the template's "$" literal and position 2
  // its first digit slot.
  EXPECT_FALSE(money.is_slot(0));
  EXPECT_TRUE(money.is_slot(2));
  EXPECT_EQ(money.accept(2, 'a', true), std::nullopt);
  EXPECT_EQ(Picture::parse("@!").accept(0, 'q', false), 'Q');
  EXPECT_EQ(Picture::parse("@S58").scroll_width, 58);
  // Template literals are dropped from the text read back.
  EXPECT_EQ(read_picture_text("abc-1234", "!!!-9999"), "ABC1234");
  EXPECT_EQ(read_picture_text("josé", "@!"), "JOSÉ");
}

}  // namespace
}  // namespace ventas
