#include "base/clock.h"

#include <ctime>
#include <thread>

namespace ventas {

Date Clock::today() const {
  return Date::from_sys_days(
      std::chrono::sys_days{std::chrono::floor<std::chrono::days>(local_now()).time_since_epoch()});
}

Clock::Duration Clock::time_of_day() const {
  LocalTime local = local_now();
  return local - std::chrono::floor<std::chrono::days>(local);
}

Clock::TimePoint RealClock::now() const {
  return std::chrono::time_point_cast<Duration>(std::chrono::system_clock::now());
}

// The C library knows the workstation's zone (TZ, /etc/localtime) on every
// platform we build for; its offset is applied to the exact instant.
Clock::LocalTime RealClock::local_now() const {
  TimePoint instant = now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(instant));
  std::tm local{};
  localtime_r(&seconds, &local);
  return LocalTime{instant.time_since_epoch() + std::chrono::seconds{local.tm_gmtoff}};
}

void RealClock::sleep(Duration duration) {
  std::this_thread::sleep_for(duration);
}

RealClock& real_clock() {
  static RealClock clock;
  return clock;
}

VirtualClock::VirtualClock(TimePoint start) : now_(start) {}

VirtualClock::VirtualClock(Date day, Duration time_of_day)
    : now_(TimePoint{day.sys_days().time_since_epoch() + time_of_day}) {}

}  // namespace ventas
