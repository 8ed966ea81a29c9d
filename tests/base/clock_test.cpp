/*
 * Checks both clocks. The virtual one moves only through sleep or advance, without spending real
 * time, and its date rolls over at midnight. The real one tracks the system clock and truly
 * sleeps.
 */
#include "base/clock.h"

#include <gtest/gtest.h>

namespace ventas {
namespace {

using namespace std::chrono_literals;

TEST(Clock, VirtualTimeMovesOnlyWhenToldOrSlept) {
  // Worked roll-over: 23:59:59 plus a three-second sleep is 00:00:02 on the 14th, and advancing 24
  // hours then gives the 15th.
  VirtualClock clock(Date::from_ymd(2026, 12, 13).value(), 23h + 59min + 59s);
  auto before = clock.now();
  auto real_start = std::chrono::steady_clock::now();
  clock.sleep(3s);  // a three-second message
  // A virtual sleep returns almost at once in real time.
  EXPECT_LT(std::chrono::steady_clock::now() - real_start, 1s);
  EXPECT_EQ(clock.now() - before, 3s);
  EXPECT_EQ(clock.today(), Date::from_ymd(2026, 12, 14));
  EXPECT_EQ(clock.time_of_day(), 2s);
  clock.advance(24h);
  EXPECT_EQ(clock.today(), Date::from_ymd(2026, 12, 15));
}

TEST(Clock, RealClockFollowsTheSystem) {
  RealClock& clock = real_clock();
  auto gap = clock.now() - std::chrono::system_clock::now();
  // The absolute gap between the two clocks must stay under a second.
  EXPECT_LT(gap < 0s ? -gap : gap, 1s);
  auto start = std::chrono::steady_clock::now();
  clock.sleep(20ms);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);
  EXPECT_LT(clock.time_of_day(), std::chrono::hours(24));
  EXPECT_FALSE(clock.today().empty());
}

}  // namespace
}  // namespace ventas
