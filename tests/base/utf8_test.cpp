#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace ventas {
namespace {

TEST(Utf8, DecodesEachSequenceLengthAndEncodesItBack) {
  const std::string text = "a\u00f1\u20ac\U0001F600";  // 1, 2, 3 and 4 bytes
  const std::u32string chars = decode_utf8(text);
  EXPECT_EQ(chars, std::u32string(U"a\u00f1\u20ac\U0001F600"));
  EXPECT_EQ(encode_utf8(chars), text);
  EXPECT_EQ(utf8_length(text), 4u);
}

TEST(Utf8, MalformedBytesReadAsOneReplacementEach) {
  struct Case {
    std::string bytes;
    std::u32string chars;
  };
  const Case cases[] = {
      {"\xff", U"\uFFFD"},                            // a byte that cannot lead
      {"\x80x", U"\uFFFDx"},                          // a lone continuation byte
      {"\xc3", U"\uFFFD"},                            // a sequence cut at the end
      {"\xc3x", U"\uFFFDx"},                          // a lead not followed by a continuation
      {"\xe2\x82x\xc3\xb1", U"\uFFFD\uFFFDx\u00f1"},  // a cut sequence: each byte alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(decode_utf8(c.bytes), c.chars);
    EXPECT_EQ(utf8_length(c.bytes), c.chars.size());
  }
}

// Fitting counts characters, never splits one, and pads with the fill given.
TEST(Utf8, FitsTextToAWidthInCharacters) {
  struct Case {
    std::string text;
    std::size_t width;
    char fill;
    std::string fitted;
  };
  const Case cases[] = {
      {"abc", 5, ' ', "abc  "},   {"abcdef", 3, ' ', "abc"},
      {"ñandú", 5, ' ', "ñandú"},  // two-byte characters count once
      {"ñññ", 2, ' ', "ññ"},       // a cut between characters
      {"€", 3, '0', "€00"},       {"", 0, ' ', ""},
      {"x", 0, ' ', ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utf8_fit(c.text, c.width, c.fill), c.fitted);
  }
}

}  // namespace
}  // namespace ventas
