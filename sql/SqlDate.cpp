#include "sql/SqlDate.h"

IMPLEMENT_DYNAMIC(CSqlGenericDate, CSqlData)
IMPLEMENT_DYNAMIC(CSqlDate, CSqlGenericDate)
IMPLEMENT_DYNAMIC(CSqlDatetime, CSqlGenericDate)
IMPLEMENT_DYNAMIC(CSqlSmallDatetime, CSqlDatetime)
IMPLEMENT_DYNAMIC(CSqlPeriod, CSqlData)

void CSqlGenericDate::Set(const char*, const char*) {}
void CSqlGenericDate::FromString(const char*) {}
CString& CSqlGenericDate::ToString(CString& out) const { return out; }
CString& CSqlGenericDate::FormatSql(CString& out) const { return out; }
CString& CSqlGenericDate::Format(CString& out, const char*) const { return out; }
int CSqlGenericDate::Compare(const CSqlData&) const { return 0; }
void CSqlGenericDate::Compute(char, const CSqlData&, const CSqlData&) { SetNull(true); }
void CSqlGenericDate::Compute(char, const CSqlData&, double) { SetNull(true); }
void CSqlGenericDate::Compute(char, const CSqlData&, int32_t) { SetNull(true); }
void CSqlGenericDate::SetDate(int, int, int, int, int, int, int32_t) { m_null = 0; }
int CSqlGenericDate::GetDayNumber() const { return 0; }
void CSqlGenericDate::SetDayNumber(int) {}
int CSqlGenericDate::GetDayOfWeek() const { return 1; }
void CSqlGenericDate::AddDays(int) {}
void CSqlGenericDate::SetNow() {}

CSqlDate::CSqlDate(int year) { SetDate(year, 1, 1); }
CSqlDate::CSqlDate(int year, int month, int day) { SetDate(year, month, day); }
CString& CSqlDate::GetTypeName(CString& out) const { return out = "date"; }
void CSqlDate::SetDate(int year, int month, int day, int, int, int, int32_t) {
  CSqlGenericDate::SetDate(year, month, day);
}
CSqlData* CSqlDate::New() const { return new CSqlDate(*this); }

CSqlDatetime::CSqlDatetime(int year, int month, int day, int hour, int minute, int second,
                           int32_t fraction) {
  SetDate(year, month, day, hour, minute, second, fraction);
}
CString& CSqlDatetime::GetTypeName(CString& out) const { return out = "datetime"; }
CSqlData* CSqlDatetime::New() const { return new CSqlDatetime(*this); }
CString& CSqlSmallDatetime::GetTypeName(CString& out) const { return out = "smalldatetime"; }
CSqlData* CSqlSmallDatetime::New() const { return new CSqlSmallDatetime(*this); }

CSqlPeriod::CSqlPeriod(int32_t count, int32_t milliseconds) { SetPeriod(count, milliseconds); }
CString& CSqlPeriod::Format(CString& out, const char*) const { return out; }
CString& CSqlPeriod::FormatSql(CString& out) const { return out; }
CString& CSqlPeriod::GetTypeName(CString& out) const { return out = "period"; }
void CSqlPeriod::Set(const char*, const char*) {}
CString& CSqlPeriod::ToString(CString& out) const { return out; }
void CSqlPeriod::FromString(const char*) {}
CSqlData* CSqlPeriod::New() const { return new CSqlPeriod(*this); }
int CSqlPeriod::Compare(const CSqlData&) const { return 0; }
void CSqlPeriod::SetPeriod(int32_t count, int32_t milliseconds) {
  m_parts[0] = count; m_parts[1] = milliseconds; m_null = 0;
}

int GetDayNumber(int, int, int) { return 0; }
int DaysInMonth(int, int) { return 0; }
int DaysInYear(int) { return 365; }
void DateFromDayNumber(int, int& year, int& month, int& day) { year = 1900; month = day = 1; }
int DayOfWeekFromName(const char*) { return -1; }
CString MonthName(int) { return "???"; }
CString MonthAbbrev(int) { return "???"; }
CString DayName(const CSqlGenericDate&) { return "???"; }
CString DayAbbrev(const CSqlGenericDate&) { return "???"; }
CString FormatDate(const CSqlGenericDate&, const char*) { return CString(); }
