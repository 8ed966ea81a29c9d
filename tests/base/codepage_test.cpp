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

}  // namespace
}  // namespace ventas
