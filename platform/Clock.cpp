/*
 * Supplies local date and time plus a millisecond tick count, either from the system or from a
 * virtual clock that moves only when told to. SetNow switches to the virtual clock, Advance moves
 * its date and ticks together, and UseRealTime switches back. One mutex guards the shared state,
 * so any thread may call these functions.
 */
#include "platform/Clock.h"

#include <ctime>
#include <mutex>

namespace Clock {
namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969, day
  // 306, and the sum 584388 + 135080 - 719468 gives 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  // The offset makes the division round down for negative days too.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe) + static_cast<int>(era) * 400 + (m <= 2);
}

std::uint64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec / 1000000);
}

const std::uint64_t g_start = MonotonicMs();

struct State {
  std::mutex mutex;
  bool isVirtual = false;
  std::int64_t virtualMs = 0;     // local milliseconds since 1970-01-01 00:00
  std::uint64_t virtualTick = 0;  // ticks answered while virtual
};

// Built on first use, so it is ready even for calls made during static initialization.
State& TheState() {
  static State s;
  return s;
}

LocalTime FromLocalMs(std::int64_t ms) {
  std::int64_t days = ms / 86400000;
  std::int64_t rest = ms % 86400000;
  // Division truncates toward zero, so times before 1970 borrow a day: -1 ms becomes day -1 at
  // 23:59:59.999.
  if (rest < 0) {
    rest += 86400000;
    --days;
  }
  LocalTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600000);
  t.minute = static_cast<int>(rest / 60000 % 60);
  t.second = static_cast<int>(rest / 1000 % 60);
  t.millisecond = static_cast<int>(rest % 1000);
  // Adding 11 keeps the sum positive and maps day 0 to 4, with Sunday as 0.
  t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  t.dayOfYear = static_cast<int>(days - DaysFromCivil(t.year, 1, 1));
  return t;
}

}  // namespace

LocalTime Now() {
  State& s = TheState();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.isVirtual) return FromLocalMs(s.virtualMs);
  }
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  time_t secs = ts.tv_sec;
  localtime_r(&secs, &tm);
  LocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  // A leap second can be reported as 60; it is held at 59.
  t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  t.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
  t.dayOfWeek = tm.tm_wday;
  t.dayOfYear = tm.tm_yday;
  return t;
}

std::uint64_t TickCount() {
  State& s = TheState();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.isVirtual) return s.virtualTick;
  return MonotonicMs() - g_start;
}

void SetNow(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  State& s = TheState();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Only the first switch takes over the real tick count; later calls change the date and leave
  // the ticks alone.
  if (!s.isVirtual) s.virtualTick = MonotonicMs() - g_start;
  s.isVirtual = true;
  s.virtualMs = DaysFromCivil(year, month, day) * 86400000 +
                ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
}

void Advance(std::int64_t milliseconds) {
  State& s = TheState();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Ignored in real time, and virtual time can't be moved backwards here.
  if (!s.isVirtual || milliseconds <= 0) return;
  s.virtualMs += milliseconds;
  s.virtualTick += static_cast<std::uint64_t>(milliseconds);
}

bool IsVirtual() {
  State& s = TheState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.isVirtual;
}

void UseRealTime() {
  State& s = TheState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.isVirtual = false;
}

}  // namespace Clock
