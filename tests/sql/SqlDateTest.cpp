// Dates, date-times and periods: entry in both orders, the date format
// language with French names, calendar arithmetic and periods.
#include <memory>

#include "platform/Clock.h"
#include "sql/SqlValues.h"
#include "tests/support/TestSupport.h"

namespace {

// The seven fields of a date value as plain ints, so that one EXPECT_EQ checks the whole value at
// once. GoogleTest needs the equality operator below to compare two of them.
struct Parts {
  int y, mo, d, h, mi, s, f;
};

Parts Of(const CSqlGenericDate& v) {
  return {v.GetYear(), v.GetMonth(), v.GetDay(), v.GetHour(), v.GetMinute(), v.GetSecond(),
          v.GetFraction()};
}

bool operator==(const Parts& a, const Parts& b) {
  return a.y == b.y && a.mo == b.mo && a.d == b.d && a.h == b.h && a.mi == b.mi && a.s == b.s &&
         a.f == b.f;
}

// GoogleTest finds this operator by argument lookup when a comparison fails. Nothing is padded: 4
// March 2021 at midnight prints as 2021-3-4 0:0:0.0.
std::ostream& operator<<(std::ostream& os, const Parts& p) {
  return os << p.y << "-" << p.mo << "-" << p.d << " " << p.h << ":" << p.mi << ":" << p.s << "."
            << p.f;
}

}  // namespace

TEST(SqlDate, Entry) {
  struct Row {
    const char* text;
    const char* format;
    bool isNull;
    Parts parts;
  };
  const char* dayFirst = "%2D/%2M/%4Y";
  const char* yearFirst = "%4Y/%2M/%2D";
  // Fields are read at fixed positions, then brought into range: in "2021/13/40" month 13 becomes
  // 12 and day 40 becomes 31, while a zero month or day becomes 1 and year 0000 becomes 1900.
  // Two-digit years split at 50: 49 gives 2049, 50 gives 1950. In "04032021" the fourth and fifth
  // characters, "32", stand where the month is read, hence 12.
  const Row rows[] = {
      {"2021-03-04", yearFirst, false, {2021, 3, 4, 0, 0, 0, 0}},
      {"2021.03.04", yearFirst, false, {2021, 3, 4, 0, 0, 0, 0}},
      {"2021/13/40", yearFirst, false, {2021, 12, 31, 0, 0, 0, 0}},
      {"2021/00/00", yearFirst, false, {2021, 1, 1, 0, 0, 0, 0}},
      {"2021", yearFirst, false, {2021, 1, 1, 0, 0, 0, 0}},
      {"0000/05/06", yearFirst, false, {1900, 5, 6, 0, 0, 0, 0}},
      {"202", yearFirst, true, {}},
      {"2021/03/04 14:05:09.25", yearFirst, false, {2021, 3, 4, 14, 5, 9, 25}},
      {"2021/03/04 25:61:70", yearFirst, false, {2021, 3, 4, 23, 59, 59, 0}},
      {"04/03/21", dayFirst, false, {2021, 3, 4, 0, 0, 0, 0}},
      {"04/03/49", dayFirst, false, {2049, 3, 4, 0, 0, 0, 0}},
      {"04/03/50", dayFirst, false, {1950, 3, 4, 0, 0, 0, 0}},
      {"04/03/2021", dayFirst, false, {2021, 3, 4, 0, 0, 0, 0}},
      {"04/03/2021 14:05", dayFirst, false, {2021, 3, 4, 14, 5, 0, 0}},
      {"04/03/2021 14:05:09.5", dayFirst, false, {2021, 3, 4, 14, 5, 9, 5}},
      {"4/3/2021", dayFirst, false, {2021, 1, 4, 0, 0, 0, 0}},  // read by position: misread
      {"04/03/2", dayFirst, true, {}},
      {"04032021", nullptr, false, {2021, 12, 4, 0, 0, 0, 0}},  // no format, 5th a digit: day-first
      {"2021/03/04", nullptr, false, {2021, 3, 4, 0, 0, 0, 0}},
      {"04/03/2021", nullptr, false, {2021, 3, 4, 0, 0, 0, 0}},
      {"", nullptr, true, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.text) + " " + (r.format ? r.format : "null"));
    // The value starts non-null with 9 in its fields, so a field that Set fails to overwrite shows
    // up. A text without a time must therefore bring the time back to zero.
    CSqlDatetime v(1999, 9, 9, 9, 9, 9, 9);
    v.Set(r.text, r.format);
    EXPECT_EQ(v.IsNull(), r.isNull);
    // The parts of a null row are filler; what a null value still holds is not checked.
    if (!r.isNull) {
      EXPECT_EQ(Of(v), r.parts);
    }
  }
  CSqlDate d(2000);
  // The same kind of text as above with a time in it, but a CSqlDate drops the time: 14:05 comes
  // back as 0:00.
  d.Set("2021/03/04 14:05", "%4Y/%2M/%2D");
  EXPECT_EQ(Of(d), (Parts{2021, 3, 4, 0, 0, 0, 0}));
  d.Set(static_cast<const char*>(nullptr));
  EXPECT_TRUE(d.IsNull());
}

TEST(SqlDate, FormatLanguage) {
  CSqlDatetime v(2021, 3, 4, 14, 5, 9, 12345);
  struct Row {
    const char* format;
    const char* text;
  };
  // A number in a code sets the width: %a3M cuts the month name to three letters, and %3f gives
  // the first three digits of 12345. A percent sign with no known code after it is copied as it
  // stands, as in "100%" and "%x".
  const Row rows[] = {
      {"%aD %2D %aM %4Y", "Jeudi 04 Mars 2021"},
      {"%a3D %2D %a3M %4Y", "Jeu 04 Mar 2021"},
      {"%2Y", "21"},
      {"%2h:%2m:%2s", "14:05:09"},
      {"%3f|%-f", "123|12345"},
      {"100%", "100%"},
      {"%x%2D", "%x04"},
      {"le %2D", "le 04"},
  };
  for (const auto& r : rows) EXPECT_EQ(v.Text(r.format), r.text) << r.format;
  // The fraction is a plain number, padded on the left: 7 gives "007", not "700".
  CSqlDatetime small(2021, 3, 4, 0, 0, 0, 7);
  EXPECT_EQ(small.Text("%3f"), "007");
  CSqlDate feb(2021, 2, 1), aug(2021, 8, 15), dec(2021, 12, 25);
  // Abbreviations count letters, an accented one included: "Fév", "Aoû" and "Déc" have three each.
  EXPECT_EQ(feb.Text("%aM %a3M"), "Février Fév"_w);
  EXPECT_EQ(aug.Text("%aM %a3M %aD"), "Août Aoû Dimanche"_w);
  EXPECT_EQ(dec.Text("%aM %a3M %a3D"), "Décembre Déc Sam"_w);
  // For the year, %4Y pads to four digits but does not cut, so 12345 stays whole further down. %2Y
  // keeps the last two digits: 812 gives "12" and 7 gives "07".
  CSqlDate past(812, 1, 1);
  EXPECT_EQ(past.Text("%4Y %2Y"), "0812 12");
  CSqlDatetime early(7, 1, 2, 3, 4, 5, 0);
  EXPECT_EQ(early.Text("%4Y %2Y %2M %2D %2h %2m %2s"), "0007 07 01 02 03 04 05");
  CSqlDate late(12345, 11, 30);
  EXPECT_EQ(late.Text("%4Y/%2M/%2D"), "12345/11/30");
  EXPECT_EQ(CSqlDate().Text(), "");
}

// SQL text is year-first and quoted, storage text is the same without quotes, and the default
// display is day-first. FromString must read back what StorageText wrote.
TEST(SqlDate, TextForms) {
  CSqlDate d(2021, 3, 4);
  CSqlSmallDatetime s(2021, 3, 4, 14, 5);
  CSqlDatetime t(2021, 3, 4, 14, 5, 9, 0);
  EXPECT_EQ(d.SqlText(), "'2021/03/04'");
  EXPECT_EQ(s.SqlText(), "'2021/03/04 14:05'");
  EXPECT_EQ(s.Text(), "04/03/2021 14:05");
  EXPECT_EQ(t.SqlText(), "'2021/03/04 14:05:09.0'");
  EXPECT_EQ(t.StorageText(), "2021/03/04 14:05:09.0");
  CSqlDatetime back;
  back.FromString(t.StorageText());
  EXPECT_EQ(back.Compare(t), 0);
  s.SetNull(true);
  EXPECT_EQ(s.SqlText(), "null");
}

TEST(SqlDate, CompareAndCompute) {
  CSqlDate a(2021, 3, 4), b(2021, 5, 1), n;
  EXPECT_LT(a.Compare(b), 0);
  EXPECT_GT(b.Compare(a), 0);
  EXPECT_EQ(a.Compare(CSqlDate(2021, 3, 4)), 0);
  // A null date sorts before a real one, and two nulls are equal.
  EXPECT_LT(n.Compare(a), 0);
  EXPECT_EQ(n.Compare(CSqlDate()), 0);
  CSqlDatetime t1(2021, 3, 4, 10, 0, 0, 5), t2(2021, 3, 4, 10, 0, 0, 6);
  EXPECT_LT(t1.Compare(t2), 0);
  // A date compares the date parts only.
  CSqlDate sameDay(2021, 3, 4);
  EXPECT_EQ(sameDay.Compare(t1), 0);

  CSqlDate r;
  // 'M' keeps the later operand and 'm' the earlier. Another code, a null operand or an integer
  // operand makes the result null.
  r.Compute('M', a, b);
  EXPECT_EQ(r.Compare(b), 0);
  r.Compute('m', a, b);
  EXPECT_EQ(r.Compare(a), 0);
  r.Compute('+', a, b);
  EXPECT_TRUE(r.IsNull());
  r.Compute('M', a, n);
  EXPECT_TRUE(r.IsNull());
  r.Compute('M', a, 3);
  EXPECT_TRUE(r.IsNull());
  CSqlDatetime rt;
  rt.Compute('M', t1, t2);
  EXPECT_EQ(rt.GetFraction(), 6);

  std::unique_ptr<CSqlData> copy(t1.New());
  EXPECT_EQ(copy->Compare(t1), 0);
  EXPECT_EQ(copy->TypeName(), "datetime");
  CSqlDatetime target;
  t1.CopyTo(target);
  EXPECT_EQ(target.Compare(t1), 0);
  CSqlDate target2(1990);
  n.CopyTo(target2);
  EXPECT_TRUE(target2.IsNull());
}

TEST(SqlDate, Calendar) {
  struct Row {
    int y, m, d, number, weekday;
  };
  // Day 0 is Monday 1 January 1900, and weekdays run from 1 for Monday to 7 for Sunday, so the
  // weekday is number % 7 + 1: 44257 % 7 is 3, hence 4, a Thursday. 1 March 1900 is day 31 + 28 =
  // 59 because 1900 is no leap year.
  const Row rows[] = {
      {1900, 1, 1, 0, 1},      {1900, 3, 1, 59, 4},     {2000, 3, 1, 36584, 3},
      {2021, 3, 4, 44257, 4},  {1999, 12, 31, 36523, 5}, {2024, 2, 29, 45349, 4},
      {2100, 3, 1, 73108, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.y) + "-" + std::to_string(r.m) + "-" + std::to_string(r.d));
    EXPECT_EQ(GetDayNumber(r.y, r.m, r.d), r.number);
    int y, m, d;
    DateFromDayNumber(r.number, y, m, d);
    EXPECT_EQ(y, r.y);
    EXPECT_EQ(m, r.m);
    EXPECT_EQ(d, r.d);
    CSqlDate v(r.y, r.m, r.d);
    EXPECT_EQ(v.GetDayNumber(), r.number);
    EXPECT_EQ(v.GetDayOfWeek(), r.weekday);
  }
  int y, m, d;
  // A negative day number gives the first day of the calendar.
  DateFromDayNumber(-5, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 19000101);
  EXPECT_EQ(GetDayNumber(1850, 3, 1), 59);  // before 1900: counted within the year

  EXPECT_EQ(DaysInMonth(2, 1900), 28);
  EXPECT_EQ(DaysInMonth(2, 2000), 29);
  EXPECT_EQ(DaysInMonth(4, 2021), 30);
  EXPECT_EQ(DaysInMonth(13, 2021), 0);
  EXPECT_EQ(DaysInYear(2024), 366);
  EXPECT_EQ(DaysInYear(2100), 365);

  CSqlDatetime t(2021, 2, 27, 15, 30, 0, 0);
  // Adding days resets the time: 15:30 is gone after the first call.
  t.AddDays(2);
  EXPECT_EQ(Of(t), (Parts{2021, 3, 1, 0, 0, 0, 0}));
  // From 1 March, 59 days back is 1 January 2021, so 60 crosses into 2020.
  t.AddDays(-60);
  EXPECT_EQ(Of(t), (Parts{2020, 12, 31, 0, 0, 0, 0}));
  CSqlDate fromNumber;
  fromNumber.SetDayNumber(44257);
  EXPECT_FALSE(fromNumber.IsNull());
  EXPECT_EQ(DayName(fromNumber), "Jeudi");
  EXPECT_EQ(DayAbbrev(fromNumber), "Jeu");

  // Names are matched in lower case and need at least two letters: "Lundi" and "l" both give -1.
  const std::pair<const char*, int> names[] = {
      {"lundi", 1}, {"ma", 2}, {"mercredi", 3}, {"je", 4}, {"ve", 5}, {"samedi", 6},
      {"di", 7},    {"Lundi", -1}, {"l", -1},   {"", -1},  {"xx", -1},
  };
  for (const auto& [text, day] : names) EXPECT_EQ(DayOfWeekFromName(text), day) << text;
  EXPECT_EQ(MonthName(0), "???");
  EXPECT_EQ(MonthAbbrev(13), "???");
  EXPECT_EQ(MonthName(7), "Juillet");
}

TEST(SqlDate, NowFollowsTheClock) {
  // The virtual time holds while this object lives, so it must outlast both SetNow calls.
  Clock::VirtualTimeScope time(2026, 1, 17, 9, 45, 30);
  CSqlDatetime now;
  now.SetNow();
  EXPECT_EQ(Of(now), (Parts{2026, 1, 17, 9, 45, 30, 0}));
  CSqlDate today;
  today.SetNow();
  EXPECT_EQ(today.Text(), "17/01/2026");
}

TEST(SqlDate, Periods) {
  // A period is a count and a number of milliseconds: 3723000 is 3600 + 120 + 3 seconds, hence
  // 1:02:03. Storage keeps both, separated by a slash.
  CSqlPeriod p(0, 3723000);
  EXPECT_EQ(p.Text(), "1:02:03");
  EXPECT_EQ(p.SqlText(), "1:02:03");
  EXPECT_EQ(p.StorageText(), "0/3723000");
  // Hours do not roll over into the count: 90061001 ms shows as 25 hours, and %D gives the 3
  // untouched.
  EXPECT_EQ(CSqlPeriod(3, 90061001).Text("%D j %2h:%2m:%2s.%3f %-f"), "3 j 25:01:01.001 1");
  EXPECT_EQ(p.Text("%Q%-h"), "%Q1");
  CSqlPeriod back;
  back.FromString(p.StorageText());
  EXPECT_EQ(back.Compare(p), 0);
  // Storage text without a slash is milliseconds alone, with a count of 0.
  back.FromString("4500");
  EXPECT_EQ(back.GetCount(), 0);
  EXPECT_EQ(back.GetMilliseconds(), 4500);
  back.FromString("");
  EXPECT_TRUE(back.IsNull());
  EXPECT_EQ(back.SqlText(), "null");
  EXPECT_EQ(back.Text(), "");

  struct Row {
    const char* text;
    int32_t ms;
  };
  // Typed periods are not storage texts: "45" means 45 seconds and a lone "5" means five hours,
  // whereas FromString above took "4500" as milliseconds.
  const Row rows[] = {
      {"1:02:03", 3723000}, {"45", 45000}, {"5", 5 * 3600000}, {"2:03", 123000},
      {"10:00:00", 36000000}, {"02-03", 123000},
  };
  for (const auto& r : rows) {
    CSqlPeriod e;
    e.Set(r.text);
    EXPECT_FALSE(e.IsNull());
    EXPECT_EQ(e.GetMilliseconds(), r.ms) << r.text;
  }
  // The count is compared first and the milliseconds break ties, so (1, 600) comes before (2, 0).
  CSqlPeriod a(1, 500), b(1, 600), c(2, 0);
  EXPECT_LT(a.Compare(b), 0);
  EXPECT_LT(b.Compare(c), 0);
  EXPECT_GT(c.Compare(a), 0);
  EXPECT_GT(a.Compare(CSqlPeriod()), 0);
}
