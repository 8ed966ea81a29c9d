/*
 * Tests the base file helpers: Base64 with optional CRLF line breaks, whole files moved as text
 * through FILE2STR and STR2FILE, and NOMARCH names taken from a VirtualClock's time of day.
 * FilesTest gives each test its own empty temporary folder, and path() builds names inside it, so
 * tests that touch disk never see each other's files.
 */
#include "base/files.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace ventas {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep the folders of concurrent runs apart, and remove_all first
    // clears anything an earlier run left under the same name.
    dir_ = fs::temp_directory_path() /
           ("ventas_base_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST(Base64, EncodesTheStandardVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(base64_encode(plain), encoded);
    EXPECT_EQ(base64_decode(encoded), plain);
  }
  // Decoding refuses a character outside the alphabet, a short padded group and data after
  // padding, but skips CRLF breaks between groups.
  EXPECT_EQ(base64_decode("Zm9v!"), std::nullopt);
  EXPECT_EQ(base64_decode("Zg="), std::nullopt);
  EXPECT_EQ(base64_decode("Zg==Zg=="), std::nullopt);
  EXPECT_EQ(base64_decode("Zm9v\r\nYmFy"), "foobar");
}

TEST(Base64, BreaksLinesAfterEvery72Characters) {
  std::string encoded = base64_encode(std::string(100, 'x'), 72);  // 136 characters
  // 100 bytes make 34 groups of four, 136 characters, and one CRLF after the first 72 brings the
  // size to 138.
  ASSERT_EQ(encoded.size(), 138u);
  EXPECT_EQ(encoded.substr(72, 2), "\r\n");
  EXPECT_EQ(encoded.find('\r', 74), std::string::npos);  // no break after a short last line
  std::string full_line = base64_encode(std::string(54, 'x'), 72);  // exactly 72 characters
  EXPECT_EQ(full_line.size(), 74u);
  // A full last line still ends in CRLF, unlike a short one.
  EXPECT_EQ(full_line.substr(72), "\r\n");
}

TEST_F(FilesTest, FileToTextAndBackKeepsEveryByte) {
  std::string bytes;
  for (int i = 0; i < 3 * 256; ++i) bytes += static_cast<char>(i % 256);
  ASSERT_TRUE(WRITEFILE(path("in.bin"), bytes));
  std::string text = FILE2STR(path("in.bin"));
  // FILE2STR breaks its Base64 into 72-character lines.
  EXPECT_EQ(text.substr(72, 2), "\r\n");
  ASSERT_TRUE(STR2FILE(text, path("out.bin")));
  std::ifstream in(path("out.bin"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
}

TEST_F(FilesTest, MissingAndEmptyFiles) {
  EXPECT_EQ(FILE2STR(path("missing.bin")), "");
  ASSERT_TRUE(STR2FILE("", path("empty.bin")));
  EXPECT_TRUE(fs::exists(path("empty.bin")));
  EXPECT_EQ(fs::file_size(path("empty.bin")), 0u);
  // Text that is not Base64 makes STR2FILE fail without creating the file.
  EXPECT_FALSE(STR2FILE("no es base64!", path("bad.bin")));
  EXPECT_FALSE(fs::exists(path("bad.bin")));
  EXPECT_FALSE(WRITEFILE(path("no/such/folder.txt"), "x"));
}

TEST_F(FilesTest, UniqueNamesFromTheTimeOfDay) {
  VirtualClock clock(Date::from_ymd(2024, 3, 15).value(), 13h + 45min + 10s + 250ms);
  // 13:45:10.250 is 4951025 hundredths of a second since midnight, padded to eight digits; the
  // folder's trailing slashes collapse to one.
  std::string first = NOMARCH("txt", dir_.string() + "//", clock);
  EXPECT_EQ(first, dir_.string() + "/04951025.txt");
  EXPECT_EQ(NOMARCH("txt", dir_.string(), clock), first);  // nothing created yet
  ASSERT_TRUE(WRITEFILE(first, "x"));
  // Once that name exists, the number goes up by one to the next free name.
  EXPECT_EQ(NOMARCH("txt", dir_.string(), clock), dir_.string() + "/04951026.txt");
  EXPECT_EQ(NOMARCH("", dir_.string(), clock), dir_.string() + "/04951026");
  VirtualClock midnight(Date::from_ymd(2024, 3, 15).value());
  // With no folder the result is the bare file name, and midnight gives all zeros.
  EXPECT_EQ(NOMARCH("xls", "", midnight), "00000000.xls");
}

}  // namespace
}  // namespace ventas
