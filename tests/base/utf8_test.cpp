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

}  // namespace
}  // namespace ventas
