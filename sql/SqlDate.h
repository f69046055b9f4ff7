// Dates, date-times and periods, with the calendar helpers that the rest of
// the system uses. Display texts follow the date format language
// ("%2D/%2M/%4Y"); SQL literals and storage texts are year-first.
#pragma once

#include "sql/SqlData.h"

// The parts of a date value in their raw order (GetData points here); a
// date uses the first three, a date-time all.
struct SqlDateParts {
  int16_t year = 0;
  int16_t month = 0;
  int16_t day = 0;
  int16_t hour = 0;
  int16_t minute = 0;
  int16_t second = 0;
  int32_t fraction = 0;  // the digits after the seconds' point, as read
};
static_assert(sizeof(SqlDateParts) == 16);

class CSqlGenericDate : public CSqlData {
  DECLARE_DYNAMIC(CSqlGenericDate)

 public:
  using CSqlData::Set;
  using CSqlData::Compute;
  using CSqlData::GetData;

  bool IsDate() const override { return true; }
  void* GetData() override { return &m_parts; }
  // The date entry: day-first when the format begins "%2D/%2M/", else
  // year-first; an empty format is chosen from the text.
  void Set(const char* text, const char* format = nullptr) override;
  // The year-first reading.
  void FromString(const char* text) override;
  CString& ToString(CString& out) const override;
  CString& FormatSql(CString& out) const override;
  CString& Format(CString& out, const char* format = nullptr) const override;
  int Compare(const CSqlData& other) const override;
  void Compute(char op, const CSqlData& a, const CSqlData& b) override;
  void Compute(char op, const CSqlData& a, double b) override;
  void Compute(char op, const CSqlData& a, int32_t b) override;

  virtual int GetYear() const { return m_parts.year; }
  virtual int GetMonth() const { return static_cast<uint16_t>(m_parts.month); }
  virtual int GetDay() const { return static_cast<uint16_t>(m_parts.day); }
  virtual int GetHour() const { return m_parts.hour; }
  virtual int GetMinute() const { return m_parts.minute; }
  virtual int GetSecond() const { return m_parts.second; }
  virtual int32_t GetFraction() const { return m_parts.fraction; }
  // Not null afterwards; the parts are clamped (the day is not checked
  // against the month).
  virtual void SetDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                       int32_t fraction = 0);

  // Days from 1900-01-01, day 0.
  int GetDayNumber() const;
  // The date of a day number, time parts 0, not null.
  void SetDayNumber(int n);
  // 1 Monday ... 7 Sunday.
  int GetDayOfWeek() const;
  // n days later (earlier when negative); the time parts become 0.
  void AddDays(int n);
  // The current local date and time, fraction 0.
  void SetNow();

 protected:
  CSqlGenericDate() = default;
  CSqlGenericDate(const CSqlGenericDate&) = default;
  CSqlGenericDate& operator=(const CSqlGenericDate&) = default;

  // The class's default display format, storage format and number of parts
  // that Compare reads.
  virtual const char* DefaultFormat() const = 0;
  virtual const char* StorageFormat() const = 0;
  virtual int ComparedParts() const = 0;

  SqlDateParts m_parts;
};

class CSqlDate : public CSqlGenericDate {
  DECLARE_DYNAMIC(CSqlDate)

 public:
  CSqlDate() = default;
  // 1 January of the year, not null.
  explicit CSqlDate(int year);
  CSqlDate(int year, int month, int day);
  CSqlDate(const CSqlDate&) = default;
  CSqlDate& operator=(const CSqlDate&) = default;

  CString& GetTypeName(CString& out) const override;
  int GetType() const override { return SqlTypeDate; }
  int GetSize() const override { return 6; }
  int GetHour() const override { return 0; }
  int GetMinute() const override { return 0; }
  int GetSecond() const override { return 0; }
  int32_t GetFraction() const override { return 0; }
  void SetDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
               int32_t fraction = 0) override;
  CSqlData* New() const override;

 protected:
  const char* DefaultFormat() const override { return "%2D/%2M/%4Y"; }
  const char* StorageFormat() const override { return "%4Y/%2M/%2D"; }
  int ComparedParts() const override { return 3; }
};

class CSqlDatetime : public CSqlGenericDate {
  DECLARE_DYNAMIC(CSqlDatetime)

 public:
  CSqlDatetime() = default;
  CSqlDatetime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
               int32_t fraction = 0);
  CSqlDatetime(const CSqlDatetime&) = default;

  CString& GetTypeName(CString& out) const override;
  int GetType() const override { return SqlTypeDatetime; }
  int GetSize() const override { return 16; }
  CSqlData* New() const override;

 protected:
  const char* DefaultFormat() const override { return "%2D/%2M/%4Y %2h:%2m:%2s.%-f"; }
  const char* StorageFormat() const override { return "%4Y/%2M/%2D %2h:%2m:%2s.%-f"; }
  int ComparedParts() const override { return 7; }
};

// A date-time whose default texts stop at the minutes.
class CSqlSmallDatetime : public CSqlDatetime {
  DECLARE_DYNAMIC(CSqlSmallDatetime)

 public:
  CSqlSmallDatetime() = default;
  CSqlSmallDatetime(int year, int month, int day, int hour = 0, int minute = 0)
      : CSqlDatetime(year, month, day, hour, minute) {}
  CSqlSmallDatetime(const CSqlSmallDatetime&) = default;

  CString& GetTypeName(CString& out) const override;
  int GetType() const override { return SqlTypeSmallDatetime; }
  CSqlData* New() const override;

 protected:
  const char* DefaultFormat() const override { return "%2D/%2M/%4Y %2h:%2m"; }
  const char* StorageFormat() const override { return "%4Y/%2M/%2D %2h:%2m"; }
};

// A count (days or periods, as the caller uses it) and a duration in
// milliseconds.
class CSqlPeriod : public CSqlData {
  DECLARE_DYNAMIC(CSqlPeriod)

 public:
  CSqlPeriod() = default;
  CSqlPeriod(int32_t count, int32_t milliseconds);
  CSqlPeriod(const CSqlPeriod&) = default;

  using CSqlData::Set;
  using CSqlData::GetData;

  CString& Format(CString& out, const char* format = nullptr) const override;
  CString& FormatSql(CString& out) const override;
  CString& GetTypeName(CString& out) const override;
  int GetType() const override { return SqlTypePeriod; }
  int GetSize() const override { return 8; }
  void* GetData() override { return m_parts; }
  // "1:02:03" read from the right: seconds, minutes, hours.
  void Set(const char* text, const char* format = nullptr) override;
  // "count/milliseconds".
  CString& ToString(CString& out) const override;
  void FromString(const char* text) override;
  CSqlData* New() const override;
  int Compare(const CSqlData& other) const override;

  virtual void SetPeriod(int32_t count, int32_t milliseconds);
  int32_t GetCount() const { return m_parts[0]; }
  int32_t GetMilliseconds() const { return m_parts[1]; }

 private:
  int32_t m_parts[2] = {0, 0};  // count first, as GetData gives them
};

// Calendar helpers.
int GetDayNumber(int year, int month, int day);
int DaysInMonth(int month, int year);
int DaysInYear(int year);
// The inverse of GetDayNumber for n >= 0; n <= 0 gives 1900-01-01.
void DateFromDayNumber(int n, int& year, int& month, int& day);
// "lu" 1 ... "di" 7 from the first two characters; -1 otherwise.
int DayOfWeekFromName(const char* text);
CString MonthName(int month);
CString MonthAbbrev(int month);
CString DayName(const CSqlGenericDate& date);
CString DayAbbrev(const CSqlGenericDate& date);
// The display of a date value by the date format language; empty when null.
CString FormatDate(const CSqlGenericDate& date, const char* format);
