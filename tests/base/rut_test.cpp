/*
 * Tests the RUT check: rut_valido checks the digit part against its modulo-11 check character, and
 * VALIDARUT does the same but shows a console message through the notify handler when the check is
 * wrong. ValidarutTest swaps in a handler that records each notification and puts the previous one
 * back after the test.
 */
#include "base/rut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/notify.h"

namespace ventas {
namespace {

TEST(Rut, CheckCharacterModulo11) {
  struct Case {
    const char* rut;
    bool valid;
  };
  // Only an upper-case K is accepted, spaces around the parts are ignored, and a missing dash, a
  // two-character check or a leading sign is refused.
  const Case cases[] = {
      {"12345678-5", true},
      {"12345678-4", false},
      {"11111111-1", true},
      {"10000013-K", true},
      {"10000013-k", false},
      {" 1000001-7", true},
      {"12345678- 5 ", true},
      {"12345678-", false},
      {"12345678-55", false},
      {"123456785", false},
      {"1234567890-1", false},
      {"-12345678-5", false},
      // Ten digits do not fit the nine the weights cover; never a row of zeros.
      {"1234567890-0", false},
      {"9999999999-0", false},
  };
  for (const auto& c : cases) EXPECT_EQ(rut_valido(c.rut), c.valid) << c.rut;
}

class ValidarutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = notify::install([this](notify::Kind kind, const std::string& text) {
      shown_.push_back({kind, text});
    });
  }
  void TearDown() override { notify::install(previous_); }

  struct Shown {
    notify::Kind kind;
    std::string text;
  };
  std::vector<Shown> shown_;
  notify::Handler previous_;
};

TEST_F(ValidarutTest, WrongCheckShowsTheConsoleMessage) {
  EXPECT_FALSE(VALIDARUT("12345678-4"));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].kind, notify::Kind::Console);
  EXPECT_EQ(shown_[0].text, "ERROR: RUT no valido");
}

TEST_F(ValidarutTest, TenDigitNumberIsRefusedWithTheMessage) {
  EXPECT_FALSE(VALIDARUT("1234567890-0"));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "ERROR: RUT no valido");
}

TEST_F(ValidarutTest, ValidOrDashlessRutsShowNothing) {
  EXPECT_TRUE(VALIDARUT("12345678-5"));
  // A RUT without its dash is refused silently, with no message shown.
  EXPECT_FALSE(VALIDARUT("123456785"));
  EXPECT_TRUE(shown_.empty());
}

}  // namespace
}  // namespace ventas
