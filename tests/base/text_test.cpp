/*
 * Tests the text helpers: zero-padded numbers, splitting a list, small lookups, amounts read from
 * typed text, and the date and time parts of a server datetime.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ventas {
namespace {

Decimal dec(const char* text) {
  return Decimal::parse(text).value();
}

TEST(Text, StrzeroPadsWithZerosAndKeepsTheSign) {
  struct Case {
    const char* number;
    int length;
    int decimals;
    const char* text;
  };
  // The length counts the sign and decimal point, the value rounds half away from zero, a value
  // that does not fit gives asterisks, and one that rounds to zero loses its sign.
  const Case cases[] = {
      {"-5", 4, 0, "-005"},        {"42", 5, 0, "00042"},    {"3.14159", 6, 2, "003.14"},
      {"-3.145", 7, 2, "-003.15"}, {"12345", 3, 0, "***"},   {"-123", 3, 0, "***"},
      {"0", 3, 0, "000"},          {"-0.001", 4, 2, "0.00"}, {"4951025", 8, 0, "04951025"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(STRZERO(dec(c.number), c.length, c.decimals), c.text) << c.number;
  // With defaults the sign and integer part take ten characters and the number's own decimals
  // follow, so -2.5 gives -000000002.5.
  EXPECT_EQ(STRZERO(7), "0000000007");
  EXPECT_EQ(STRZERO(dec("-2.5")), "-000000002.5");
}

TEST(Text, CtoarrDropsEmptyPieces) {
  using List = std::vector<std::string>;
  EXPECT_EQ(CTOARR("a,,b", ","), (List{"a", "b"}));
  // With no separator the text splits on spaces, and runs of them make no empty pieces.
  EXPECT_EQ(CTOARR("  uno dos  tres "), (List{"uno", "dos", "tres"}));
  EXPECT_EQ(CTOARR("1,3,10", ","), (List{"1", "3", "10"}));
  EXPECT_EQ(CTOARR(",,", ","), List{});
  EXPECT_EQ(CTOARR("", ","), List{});
}

TEST(Text, SmallLookups) {
  EXPECT_EQ(IFNULL(std::optional<int>{}, 5), 5);
  EXPECT_EQ(IFNULL(std::optional<std::string>{"x"}, ""), "x");
  // STREXTRACT takes the text after the first opening marker up to the closing one, or to the end
  // when none follows, and ignores a closing marker that comes before the opening.
  EXPECT_EQ(STREXTRACT("<a>uno</a><a>dos</a>", "<a>", "</a>"), "uno");
  EXPECT_EQ(STREXTRACT("xx<a>uno", "<a>", "</a>"), "uno");
  EXPECT_EQ(STREXTRACT("abc", "<a>", "</a>"), "");
  EXPECT_EQ(STREXTRACT("</a>x<a>y</a>", "<a>", "</a>"), "y");
  std::vector<std::string> keys = {"a", "b"};
  std::vector<int> values = {1, 2};
  EXPECT_EQ(GETVALOR(std::string("b"), keys, values, 0), 2);
  EXPECT_EQ(GETVALOR(std::string("z"), keys, values, 0), 0);
}

TEST(Text, ReadsTypedAmounts) {
  struct Case {
    const char* text;
    const char* value;
  };
  const Case str2num[] = {{"1.234,5", "1234.5"},
                          {"1.234.567", "1234567"},
                          {"-12,50", "-12.5"},
                          {" 7,25 ", "7.25"},
                          {"", "0"},
                          {"abc", "0"}};
  // STR2NUM reads dots as thousands and a comma as the decimal mark; empty or unreadable text
  // gives zero.
  for (const auto& c : str2num) EXPECT_EQ(STR2NUM(c.text), dec(c.value)) << c.text;
  const Case val[] = {{"12abc", "12"}, {"  -3.5x", "-3.5"}, {"1.2.3", "1.2"}, {"-", "0"}};
  // VAL reads the leading number with a dot as decimal mark and stops at the first character that
  // cannot continue it, so "1.2.3" gives 1.2.
  for (const auto& c : val) EXPECT_EQ(VAL(c.text), dec(c.value)) << c.text;
}

TEST(Text, SplitsTheServerDateTime) {
  EXPECT_EQ(GETFECHA("2024-03-15 13:45:10"), Date::from_ymd(2024, 3, 15));
  EXPECT_EQ(GETHORA("2024-03-15 13:45:10"), "13:45");
  EXPECT_TRUE(GETFECHA("").empty());
  // A date of all zeros reads as empty, like a missing one.
  EXPECT_TRUE(GETFECHA("0000-00-00 00:00:00").empty());
  EXPECT_EQ(GETHORA(""), "");
}

}  // namespace
}  // namespace ventas
