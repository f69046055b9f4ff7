/*
 * Reads dates, date-times and periods from text, writes them back, and compares and shifts them.
 * Date text is read at fixed character positions by Set or FromString and handed to the virtual
 * SetDate, where CSqlDate drops the time; output runs the other way, from the virtual getters
 * through FormatDate. Day arithmetic goes through a single day number, which GetDayNumber builds
 * and DateFromDayNumber takes apart. ToString and FromString form a pair in which an empty text
 * stands for null. CSqlPeriod shares none of this calendar code and keeps just a count and
 * milliseconds.
 */
#include "sql/SqlDate.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Clock.h"

IMPLEMENT_DYNAMIC(CSqlGenericDate, CSqlData)
IMPLEMENT_DYNAMIC(CSqlDate, CSqlGenericDate)
IMPLEMENT_DYNAMIC(CSqlDatetime, CSqlGenericDate)
IMPLEMENT_DYNAMIC(CSqlSmallDatetime, CSqlDatetime)
IMPLEMENT_DYNAMIC(CSqlPeriod, CSqlData)

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

int Sign(int64_t d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// Leap years from year 1 up to and including y (y >= 0).
int64_t LeapsThrough(int64_t y) { return y / 4 - y / 100 + y / 400; }

// atoi of the characters [first, first + count) of the text (count < 0: to
// the end); 0 when they lie beyond it.
int ReadAt(const std::string& text, size_t first, long count = -1) {
  // substr throws when its start lies past the end, so short texts are caught here. atoi stops at
  // the first character that is no digit, so "5/" reads as 5 and letters read as 0.
  if (first >= text.size()) return 0;
  return std::atoi(text.substr(first, count < 0 ? std::string::npos : count).c_str());
}

// The parameter is long long so that narrower arguments are widened to what "%lld" expects.
CString Printf(const char* fmt, long long v) {
  CString s;
  s.Format(fmt, v);
  return s;
}

// The directive at p, when it is one of the list; p moves past it.
bool At(const char*& p, const char* directive) {
  // The comparison is case-sensitive, which keeps "%2M" (month) apart from "%2m" (minute). On a
  // mismatch p stays put, so callers can try one directive after another.
  size_t n = std::strlen(directive);
  if (std::strncmp(p, directive, n) != 0) return false;
  p += n;
  return true;
}

constexpr const char* kDayFirstDefault = "%2D/%2M/%4Y %2h:%2m:%2s.%-f";
constexpr const char* kYearFirstDefault = "%4Y/%2M/%2D %2h:%2m:%2s.%-f";

}  // namespace

// ---- calendar helpers

int DaysInYear(int year) { return IsLeap(year) ? 366 : 365; }

int DaysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Tested before the table is indexed; month 0 or 13 gives 0 days.
  if (month < 1 || month > 12) return 0;
  return (month == 2 && IsLeap(year)) ? 29 : kDays[month - 1];
}

// Whole years, then whole months, then the day. For 1904-03-01: 4 * 365 = 1460, no leap day
// between 1900 and 1903, 31 + 29 for January and February, and 0 for the day, so 1520. A day past
// the month's end simply runs on: 31 April has the number of 1 May.
int GetDayNumber(int year, int month, int day) {
  int64_t n = 0;
  if (year > 1900) n += 365LL * (year - 1900) + LeapsThrough(year - 1) - LeapsThrough(1899);
  for (int m = 1; m < month && m <= 12; ++m) n += DaysInMonth(m, year);
  n += day - 1;
  return static_cast<int>(n);
}

// Dividing by 366, the longest year, cannot guess too late a year, so the upward loop does the
// correcting. For 1520: 1520 / 366 = 4 gives 1904, which starts at 1460; the remaining 60 days use
// up January (31) and February (29), leaving 1 March.
void DateFromDayNumber(int n, int& year, int& month, int& day) {
  year = 1900;
  month = 1;
  day = 1;
  if (n <= 0) return;
  // A first guess of the year, then corrected by whole years.
  year = 1900 + static_cast<int>(n / 366);
  while (GetDayNumber(year + 1, 1, 1) <= n) ++year;
  while (year > 1900 && GetDayNumber(year, 1, 1) > n) --year;
  int rest = n - GetDayNumber(year, 1, 1);
  while (month < 12 && rest >= DaysInMonth(month, year)) rest -= DaysInMonth(month++, year);
  day = rest + 1;
}

// The match is on lower case: "mercredi" gives 3, "Mercredi" gives -1. The numbers agree with
// GetDayOfWeek.
int DayOfWeekFromName(const char* text) {
  static constexpr const char* kNames[] = {"lu", "ma", "me", "je", "ve", "sa", "di"};
  if (!text || std::strlen(text) < 2) return -1;
  for (int i = 0; i < 7; ++i)
    if (std::strncmp(text, kNames[i], 2) == 0) return i + 1;
  return -1;
}

CString MonthName(int month) {
  static const char* const kNames[] = {
      "Janvier", "Février"_w, "Mars",    "Avril",   "Mai",      "Juin",
      "Juillet", "Août"_w,    "Septembre", "Octobre", "Novembre", "Décembre"_w};
  return (month >= 1 && month <= 12) ? kNames[month - 1] : "???";
}

CString MonthAbbrev(int month) {
  static const char* const kNames[] = {"Jan", "Fév"_w, "Mar", "Avr", "Mai", "Jui",
                                       "Jul", "Aoû"_w, "Sep", "Oct", "Nov", "Déc"_w};
  return (month >= 1 && month <= 12) ? kNames[month - 1] : "???";
}

CString DayName(const CSqlGenericDate& date) {
  static const char* const kNames[] = {"Lundi",    "Mardi",  "Mercredi", "Jeudi",
                                       "Vendredi", "Samedi", "Dimanche"};
  int n = date.GetDayNumber();
  return n < 0 ? CString("???") : CString(kNames[n % 7]);
}

CString DayAbbrev(const CSqlGenericDate& date) {
  static const char* const kNames[] = {"Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"};
  int n = date.GetDayNumber();
  return n < 0 ? CString("???") : CString(kNames[n % 7]);
}

// The value in decimal with zeros before it up to the width, as printf's
// "%0*lld" writes it: every date bound or written passes here, and the C
// library's general printing cost more than the rest of a list's import.
static void AppendPadded(CString& out, long long value, int width) {
  // Room enough for the 20 digits of the largest 64-bit value.
  char digits[24];
  int n = 0;
  const bool negative = value < 0;
  // Negated as unsigned, because the lowest long long has no positive counterpart.
  unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  // The sign counts towards the width: -5 at width 4 becomes "-005". The digits were gathered
  // lowest first, so they are written out backwards.
  if (negative) out += '-';
  for (int i = n + (negative ? 1 : 0); i < width; ++i) out += '0';
  while (n) out += digits[--n];
}

CString FormatDate(const CSqlGenericDate& date, const char* format) {
  CString out;
  if (date.IsNull()) return out;
  for (const char* p = format; p && *p;) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    if (At(p, "%4Y")) {
      AppendPadded(out, date.GetYear(), 4);
    } else if (At(p, "%2Y")) {
      CString year;
      // Written with four digits first, so that cutting off the first two leaves "07" for 2007.
      AppendPadded(year, date.GetYear(), 4);
      out += year.Mid(2);
    } else if (At(p, "%2M")) {
      AppendPadded(out, date.GetMonth(), 2);
    } else if (At(p, "%aM")) {
      out += MonthName(date.GetMonth());
    } else if (At(p, "%a3M")) {
      out += MonthAbbrev(date.GetMonth());
    } else if (At(p, "%2D")) {
      AppendPadded(out, date.GetDay(), 2);
    } else if (At(p, "%aD")) {
      out += DayName(date);
    } else if (At(p, "%a3D")) {
      out += DayAbbrev(date);
    } else if (At(p, "%2h")) {
      AppendPadded(out, date.GetHour(), 2);
    } else if (At(p, "%2m")) {
      AppendPadded(out, date.GetMinute(), 2);
    } else if (At(p, "%2s")) {
      AppendPadded(out, date.GetSecond(), 2);
    } else if (At(p, "%3f")) {
      // The fraction is taken as a row of digits and is not scaled: 1234567 gives "123", 7 gives
      // "007".
      CString f = Printf("%lld", date.GetFraction());
      out += date.GetFraction() > 999 ? f.Left(3) : Printf("%03lld", date.GetFraction());
    } else if (At(p, "%-f")) {
      out += Printf("%lld", date.GetFraction());
    } else {
      // An unknown directive loses nothing: its "%" is copied and the characters after it follow
      // as plain text.
      out += *p++;
    }
  }
  return out;
}

// ---- CSqlGenericDate

void CSqlGenericDate::SetDate(int year, int month, int day, int hour, int minute, int second,
                              int32_t fraction) {
  // The year is narrowed to 16 bits but, unlike the other parts, has no range applied.
  m_parts.year = static_cast<int16_t>(year);
  m_parts.month = static_cast<int16_t>(Clamp(month, 1, 12));
  m_parts.day = static_cast<int16_t>(Clamp(day, 1, 31));
  m_parts.hour = static_cast<int16_t>(Clamp(hour, 0, 23));
  m_parts.minute = static_cast<int16_t>(Clamp(minute, 0, 59));
  m_parts.second = static_cast<int16_t>(Clamp(second, 0, 59));
  m_parts.fraction = fraction < 0 ? 0 : fraction;
  m_null = 0;
}

// Positions for "2024/03/15 10:20:30.123": year at 0, month 5, day 8, hour 11, minute 14, second
// 17, fraction from 20. The separators are not looked at. A part that the text is too short for
// takes its default, 1 for month and day and 0 for the time, so "2024" is 1 January 2024.
void CSqlGenericDate::FromString(const char* text) {
  const std::string s(text ? text : "");
  const size_t n = s.size();
  if (n <= 3) return SetNull(true);
  int year = ReadAt(s, 0, 4);
  int month = n >= 7 ? ReadAt(s, 5, 2) : 1;
  int day = n >= 10 ? ReadAt(s, 8, 2) : 1;
  int hour = n > 12 ? ReadAt(s, 11, 2) : 0;
  int minute = n > 15 ? ReadAt(s, 14, 2) : 0;
  int second = n > 18 ? ReadAt(s, 17, 2) : 0;
  int fraction = n >= 20 ? ReadAt(s, 20) : 0;
  if (year < 1) year = 1900;
  SetDate(year, month, day, hour, minute, second, fraction);
}

void CSqlGenericDate::Set(const char* text, const char* format) {
  if (!text) return SetNull(true);
  const std::string s(text);
  // The fifth character decides: in "2024/03/15" it is "/", hence year-first; in "15/03/2024" it
  // is "3", hence day-first.
  if (!format || !*format)
    format = (s.size() > 4 && !(s[4] >= '0' && s[4] <= '9')) ? kYearFirstDefault : kDayFirstDefault;
  // Just the first eight characters of the format matter; the rest of it does not steer the
  // reading.
  if (std::strncmp(format, "%2D/%2M/", 8) != 0) return FromString(text);

  const size_t n = s.size();
  // Eight characters are the shortest day-first date, as in "15/03/24". The time positions below
  // presume a four-digit year.
  if (n <= 7) return SetNull(true);
  int day = ReadAt(s, 0, 2);
  int month = ReadAt(s, 3, 2);
  int year = ReadAt(s, 6, 4);
  // Two-digit years of events: 00-49 are 20xx, 50-99 are 19xx.
  if (year >= 0 && year <= 99) year += year > 49 ? 1900 : 2000;
  int hour = n >= 13 ? ReadAt(s, 11, 2) : 0;
  int minute = n >= 16 ? ReadAt(s, 14, 2) : 0;
  int second = n >= 19 ? ReadAt(s, 17, 2) : 0;
  int fraction = n >= 20 ? ReadAt(s, 20) : 0;
  SetDate(year, month, day, hour, minute, second, fraction);
}

CString& CSqlGenericDate::Format(CString& out, const char* format) const {
  return out = FormatDate(*this, (format && *format) ? format : DefaultFormat());
}

CString& CSqlGenericDate::FormatSql(CString& out) const {
  if (IsNull()) return out = "null";
  return out = "'" + FormatDate(*this, StorageFormat()) + "'";
}

// The storage formats put each part where FromString looks for it, so changing one means changing
// the other.
CString& CSqlGenericDate::ToString(CString& out) const {
  return out = FormatDate(*this, StorageFormat());
}

// The parts are compared from the year down and the first difference decides; its size is that of
// the part, not a number of days. The left side sets how many parts count: a date equals any
// date-time of the same day, while a date-time at 10:00 compared with that date gives 10.
int CSqlGenericDate::Compare(const CSqlData& other) const {
  bool decided;
  int r = CompareNulls(other, &decided);
  if (decided) return r;
  const auto* o = dynamic_cast<const CSqlGenericDate*>(&other);
  if (!o) return CSqlData::Compare(other);
  // Read through the getters, not m_parts, so that a CSqlDate supplies zeros for its time.
  const int64_t mine[] = {GetYear(), GetMonth(), GetDay(), GetHour(), GetMinute(), GetSecond(),
                          GetFraction()};
  const int64_t theirs[] = {o->GetYear(),   o->GetMonth(),  o->GetDay(),     o->GetHour(),
                            o->GetMinute(), o->GetSecond(), o->GetFraction()};
  // The 16-bit parts give their difference; the 32-bit fraction its sign.
  for (int i = 0; i < ComparedParts(); ++i)
    if (mine[i] != theirs[i])
      return i < 6 ? static_cast<int>(mine[i] - theirs[i]) : Sign(mine[i] - theirs[i]);
  return 0;
}

// "M" takes the later date and "m" the earlier. On a tie "M" takes a and "m" takes b, which shows
// when a is a date and b a date-time of the same day.
void CSqlGenericDate::Compute(char op, const CSqlData& a, const CSqlData& b) {
  const auto* da = dynamic_cast<const CSqlGenericDate*>(&a);
  const auto* db = dynamic_cast<const CSqlGenericDate*>(&b);
  if (!da || !db || a.IsNull() || b.IsNull() || (op != 'M' && op != 'm')) return SetNull(true);
  const int c = da->Compare(*db);
  const CSqlGenericDate* chosen = op == 'M' ? (c >= 0 ? da : db) : (c < 0 ? da : db);
  // The arguments are all read before SetDate writes, so this object may itself be a or b.
  SetDate(chosen->GetYear(), chosen->GetMonth(), chosen->GetDay(), chosen->GetHour(),
          chosen->GetMinute(), chosen->GetSecond(), chosen->GetFraction());
}

void CSqlGenericDate::Compute(char, const CSqlData&, double) { SetNull(true); }
void CSqlGenericDate::Compute(char, const CSqlData&, int32_t) { SetNull(true); }

// The "::" is needed: the member's name hides the calendar function, which takes three arguments.
int CSqlGenericDate::GetDayNumber() const { return ::GetDayNumber(GetYear(), GetMonth(), GetDay()); }

void CSqlGenericDate::SetDayNumber(int n) {
  int year, month, day;
  DateFromDayNumber(n, year, month, day);
  SetDate(year, month, day);
}

// In C++ the remainder of a negative number is negative; adding 7 and reducing again brings -1 to
// 6, hence 7, Sunday.
int CSqlGenericDate::GetDayOfWeek() const { return ((GetDayNumber() % 7) + 7) % 7 + 1; }

// The way through the day number carries over months and years: 31 January plus 1 is 1 February.
// Going back past 1900-01-01 stops there.
void CSqlGenericDate::AddDays(int n) { SetDayNumber(GetDayNumber() + n); }

void CSqlGenericDate::SetNow() {
  // The clock is read once, so all parts belong to the same moment.
  const Clock::LocalTime now = Clock::Now();
  SetDate(now.year, now.month, now.day, now.hour, now.minute, now.second, 0);
}

// ---- CSqlDate, CSqlDatetime, CSqlSmallDatetime

CSqlDate::CSqlDate(int year) { CSqlDate::SetDate(year, 1, 1); }

CSqlDate::CSqlDate(int year, int month, int day) { CSqlDate::SetDate(year, month, day); }

CString& CSqlDate::GetTypeName(CString& out) const { return out = "date"; }

// Clears the stored time as well, so the raw parts behind GetData agree with the zero getters.
void CSqlDate::SetDate(int year, int month, int day, int, int, int, int32_t) {
  CSqlGenericDate::SetDate(year, month, day, 0, 0, 0, 0);
}

// Each concrete class has its own New, so that a copy made through a CSqlData pointer keeps its
// exact type.
CSqlData* CSqlDate::New() const { return new CSqlDate(*this); }

CSqlDatetime::CSqlDatetime(int year, int month, int day, int hour, int minute, int second,
                           int32_t fraction) {
  CSqlGenericDate::SetDate(year, month, day, hour, minute, second, fraction);
}

CString& CSqlDatetime::GetTypeName(CString& out) const { return out = "datetime"; }

CSqlData* CSqlDatetime::New() const { return new CSqlDatetime(*this); }

// Seconds and fraction are missing from the default texts alone; they are still stored, and
// Compare still reads all seven parts.
CString& CSqlSmallDatetime::GetTypeName(CString& out) const { return out = "smalldatetime"; }

CSqlData* CSqlSmallDatetime::New() const { return new CSqlSmallDatetime(*this); }

// ---- CSqlPeriod

CSqlPeriod::CSqlPeriod(int32_t count, int32_t milliseconds) {
  CSqlPeriod::SetPeriod(count, milliseconds);
}

// The two numbers are independent: milliseconds beyond a day are not carried into the count.
void CSqlPeriod::SetPeriod(int32_t count, int32_t milliseconds) {
  m_parts[0] = count;
  m_parts[1] = milliseconds;
  m_null = 0;
}

CString& CSqlPeriod::Format(CString& out, const char* format) const {
  out.Empty();
  if (IsNull()) return out;
  if (!format || !*format) format = "%-h:%2m:%2s";
  const int64_t ms = GetMilliseconds();
  // Hours are not wrapped at 24: 90000000 ms shows as "25:00:00". The count appears just where the
  // format has "%D".
  const int64_t hours = ms / 3600000, minutes = (ms % 3600000) / 60000;
  const int64_t seconds = (ms % 60000) / 1000, rest = ms % 1000;
  for (const char* p = format; *p;) {
    if (*p != '%') {
      out += *p++;
    } else if (At(p, "%D")) {
      out += Printf("%lld", GetCount());
    } else if (At(p, "%-h")) {
      out += Printf("%lld", hours);
    } else if (At(p, "%2h")) {
      out += Printf("%02lld", hours);
    } else if (At(p, "%2m")) {
      out += Printf("%02lld", minutes);
    } else if (At(p, "%2s")) {
      out += Printf("%02lld", seconds);
    } else if (At(p, "%3f")) {
      out += Printf("%03lld", rest);
    } else if (At(p, "%-f")) {
      out += Printf("%lld", rest);
    } else {
      out += *p++;
    }
  }
  return out;
}

CString& CSqlPeriod::FormatSql(CString& out) const {
  if (IsNull()) return out = "null";
  return Format(out, nullptr);
}

CString& CSqlPeriod::GetTypeName(CString& out) const { return out = "period"; }

// Cut by position from the right, so minutes and seconds need two digits. "1:02:03" gives 3
// seconds, is shortened to "1:02", gives 2 minutes, and leaves "1" for the hours: 3723000 ms. A
// single character counts as hours, two as seconds. An empty text gives a zero period, not null.
void CSqlPeriod::Set(const char* text, const char*) {
  if (!text) return SetNull(true);
  std::string s(text);
  int64_t hours = 0, minutes = 0, seconds = 0;
  if (s.size() == 1) {
    hours = std::atoi(s.c_str());
  } else {
    auto lastTwo = [](const std::string& t) {
      return std::atoi(t.substr(t.size() >= 2 ? t.size() - 2 : 0).c_str());
    };
    seconds = lastTwo(s);
    if (s.size() > 2) {
      s.resize(s.size() - 3);  // the seconds and one separator
      minutes = lastTwo(s);
      if (s.size() > 2) hours = std::atoll(s.substr(0, s.size() - 3).c_str());
    }
  }
  // Summed in 64 bits; the field itself holds a little over 596 hours.
  SetPeriod(0, static_cast<int32_t>(((hours * 60 + minutes) * 60 + seconds) * 1000));
}

CString& CSqlPeriod::ToString(CString& out) const {
  if (IsNull()) {
    out.Empty();
    return out;
  }
  out.Format("%d/%d", GetCount(), GetMilliseconds());
  return out;
}

void CSqlPeriod::FromString(const char* text) {
  if (!text || !*text) return SetNull(true);
  const char* slash = std::strchr(text, '/');
  // Without a slash the whole number is milliseconds and the count is 0; "2/5000" is count 2 and
  // 5000 ms.
  if (!slash) return SetPeriod(0, std::atoi(text));
  SetPeriod(std::atoi(std::string(text, slash).c_str()), std::atoi(slash + 1));
}

CSqlData* CSqlPeriod::New() const {
  auto* copy = new CSqlPeriod(*this);
  // The copy holds a value whatever the null state of its source.
  copy->m_null = 0;
  return copy;
}

int CSqlPeriod::Compare(const CSqlData& other) const {
  bool decided;
  int r = CompareNulls(other, &decided);
  if (decided) return r;
  const auto* o = dynamic_cast<const CSqlPeriod*>(&other);
  if (!o) return CSqlData::Compare(other);
  // The count outranks the duration, with no conversion between them: 1/0 is greater than
  // 0/90000000. The differences are taken in 64 bits because two 32-bit values of opposite sign
  // could overflow.
  if (GetCount() != o->GetCount()) return Sign(int64_t(GetCount()) - o->GetCount());
  return Sign(int64_t(GetMilliseconds()) - o->GetMilliseconds());
}
