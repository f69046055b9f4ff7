// The layer's clock: local date and time, and milliseconds since start for
// timers. By default it follows the machine's clock; a test sets a virtual
// time so that "today", two-digit years and timers are repeatable.
#pragma once

#include <cstdint>

namespace Clock {

struct LocalTime {
  int year = 1970;
  int month = 1;      // 1..12
  int day = 1;        // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfWeek = 4;  // 0 = Sunday
  int dayOfYear = 0;  // 0 = 1st January
};

// The current local date and time (virtual time when one is set).
LocalTime Now();

// Milliseconds since the process started; while a virtual time is set they
// stand still and move only with Advance.
std::uint64_t TickCount();

// Virtual time: Now() answers this date and time from now on, and stays
// there until advanced. The weekday and day of year are recomputed.
void SetNow(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
            int millisecond = 0);
// Moves virtual time (date, time and ticks) forward; no effect on real time.
void Advance(std::int64_t milliseconds);
bool IsVirtual();
// Back to the machine's clock.
void UseRealTime();

// Restores real time when a test scope ends.
class VirtualTimeScope {
 public:
  VirtualTimeScope(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    SetNow(year, month, day, hour, minute, second);
  }
  ~VirtualTimeScope() { UseRealTime(); }
  VirtualTimeScope(const VirtualTimeScope&) = delete;
  VirtualTimeScope& operator=(const VirtualTimeScope&) = delete;
};

}  // namespace Clock
