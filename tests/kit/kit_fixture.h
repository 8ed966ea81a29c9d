// A headless console on a fixed day for screen tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/date.h"
#include "kit/console.h"
#include "kit/headless/headless_backend.h"
#include "support/headless_input.h"

namespace ventas::kit {

// `count` cells of a row from `col`, as UTF-8 text.
inline std::string cells(const Screen& screen, int row, int col, int count) {
  return encode_utf8(decode_utf8(screen.line(row)).substr(col, count));
}

class KitTest : public ::testing::Test {
 protected:
  KitTest() : backend_(*Date::from_ymd(2023, 6, 3), std::chrono::hours(10)), scope_(backend_) {}
  // Keys a screen never read mean it returned early: the test fails.
  void TearDown() override { ventas::testing::expect_input_used(backend_); }

  Screen& screen() { return console().screen(); }
  // The screen as the user sees it now.
  const Screen& shown() {
    console().refresh();
    return backend_.shown_screen();
  }

  HeadlessBackend backend_;
  ConsoleScope scope_;
};

}  // namespace ventas::kit
