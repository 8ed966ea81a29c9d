// Time for business code. Nothing below the screens reads the wall clock or
// sleeps on it directly: screens and helpers take a Clock, so tests run on a
// virtual one where a three-second message costs no real time.
#pragma once

#include <chrono>

#include "base/date.h"

namespace ventas {

class Clock {
 public:
  using Duration = std::chrono::microseconds;
  using TimePoint = std::chrono::time_point<std::chrono::system_clock, Duration>;
  using LocalTime = std::chrono::local_time<Duration>;

  virtual ~Clock() = default;
  virtual TimePoint now() const = 0;
  // The workstation's wall-clock time, which is what dates and times of day mean.
  virtual LocalTime local_now() const = 0;
  virtual void sleep(Duration duration) = 0;

  Date today() const;
  // Time elapsed since local midnight.
  Duration time_of_day() const;
};

class RealClock final : public Clock {
 public:
  TimePoint now() const override;
  LocalTime local_now() const override;
  void sleep(Duration duration) override;
};

// The program's one real clock.
RealClock& real_clock();

// Time stands still until advanced or slept; its wall clock has no time zone.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(TimePoint start);
  // Starts at local midnight of the day plus the time of day given.
  VirtualClock(Date day, Duration time_of_day = Duration::zero());

  TimePoint now() const override { return now_; }
  LocalTime local_now() const override { return LocalTime{now_.time_since_epoch()}; }
  void sleep(Duration duration) override { advance(duration); }
  void advance(Duration duration) { now_ += duration; }

 private:
  TimePoint now_;
};

}  // namespace ventas
