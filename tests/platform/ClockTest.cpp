/*
 * Checks that a scope object can replace the system time with a fixed one, that Advance moves date
 * and ticks together, and that real time returns when the scope ends.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"

TEST(Clock, VirtualTimeGivesDateWeekdayAndDayOfYear) {
  Clock::VirtualTimeScope scope(2024, 2, 29, 23, 59, 59);
  Clock::LocalTime t = Clock::Now();
  EXPECT_EQ(2024, t.year);
  EXPECT_EQ(2, t.month);
  EXPECT_EQ(29, t.day);
  EXPECT_EQ(23, t.hour);
  EXPECT_EQ(4, t.dayOfWeek);  // a Thursday
  // Days of the year count from 0: 31 days of January plus 28 before the 29th of February give 59.
  EXPECT_EQ(59, t.dayOfYear);

  // One second later is the first of March; ticks move by as much.
  std::uint64_t tick = Clock::TickCount();
  Clock::Advance(1000);
  t = Clock::Now();
  EXPECT_EQ(3, t.month);
  EXPECT_EQ(1, t.day);
  EXPECT_EQ(0, t.hour);
  EXPECT_EQ(5, t.dayOfWeek);
  EXPECT_EQ(tick + 1000, Clock::TickCount());
}

TEST(Clock, RealTimeComesBackAndTicksNeverGoBack) {
  std::uint64_t before = Clock::TickCount();
  {
    // The inner block matters: the virtual time lasts only as long as this object.
    Clock::VirtualTimeScope scope(1999, 12, 31);
    EXPECT_TRUE(Clock::IsVirtual());
    EXPECT_EQ(1999, Clock::Now().year);
  }
  EXPECT_FALSE(Clock::IsVirtual());
  EXPECT_GE(Clock::Now().year, 2024);
  EXPECT_GE(Clock::TickCount(), before);
}
