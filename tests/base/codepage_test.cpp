#include "base/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace ventas {
namespace {

std::string all_bytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

TEST(CodePage, Windows1252) {
  EXPECT_EQ(utf8_to_cp1252("año €"), "a\xF1o \x80");
  EXPECT_EQ(utf8_to_cp1252("“Núñez”"),
            "\x93N\xFA\xF1"
            "ez\x94");
  EXPECT_EQ(cp1252_to_utf8("a\xF1o \x80"), "año €");
  EXPECT_EQ(utf8_to_cp1252("日本 ok"), "?? ok");
  EXPECT_EQ(utf8_to_cp1252("a\xFF"
                           "b\xC3"),
            "a?b?");  // malformed UTF-8
  EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(all_bytes())), all_bytes());
}

TEST(CodePage, Latin1) {
  EXPECT_EQ(utf8_to_latin1("Peñalolén"),
            "Pe\xF1"
            "alol\xE9n");
  EXPECT_EQ(latin1_to_utf8("Pe\xF1"
                           "alol\xE9n"),
            "Peñalolén");
  EXPECT_EQ(utf8_to_latin1("10 €"), "10 ?");
  EXPECT_EQ(utf8_to_latin1(latin1_to_utf8(all_bytes())), all_bytes());
}

// Every character a code page lacks is one "?", and every byte of malformed
// UTF-8 is one "?", whatever the code page.
TEST(CodePage, OneQuestionMarkPerMissingCharacterOrBadByte) {
  struct Case {
    const char* utf8;
    const char* expected;
  };
  const Case cases[] = {
      // England's flag: a black flag, five tag letters and the cancel tag.
      {"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", "???????"},
      {"a\U000E0001b\U000E0020c", "a?b?c"},
      {"\U0001F600!", "?!"},
      {"\U0010FFFF", "?"},
      {"x\xC0\xAFy", "x??y"},               // overlong "/"
      {"\xE0\x80\xAF", "???"},              // overlong "/" in three bytes
      {"\xF0\x82\x82\xAC", "????"},         // overlong euro sign
      {"\xED\xA0\x80", "???"},              // surrogate
      {"\xF4\x90\x80\x80", "????"},         // above U+10FFFF
      {"\xF5\x80\x80\x80", "????"},         // lead byte beyond the range
      {"\xE2\x82x", "??x"},                 // cut short
      {"\xF3\xA0\x80", "???"},              // a tag character cut short
      {"\xE2\x82\xF3\xA0\x80\x81", "???"},  // a cut-short character before a tag
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.utf8)));
    EXPECT_EQ(utf8_to_cp1252(c.utf8), c.expected);
    EXPECT_EQ(utf8_to_latin1(c.utf8), c.expected);
  }
}

}  // namespace
}  // namespace ventas
