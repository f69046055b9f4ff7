// String, number and date functions: values in, a new value out.
#include <cmath>

#include "platform/Clock.h"
#include "platform/DataFormat.h"
#include "reportlang/Literals.h"
#include "reportlang/SqlReport.h"
#include "sql/SqlChrono.h"
#include "sql/SqlDate.h"

namespace {

// A template's format goes through the checked formatter: exactly one
// conversion of the value's kind, never %n; anything else is refused.
ResultPtr FnIntToString(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  // The format is optional, the value is not: without a second argument the default below applies.
  // A refused format records an error that quotes it and yields a null result rather than an empty
  // string.
  if (a.empty()) return WrongArguments(r, b, "IntToString");
  const CString format = a.size() >= 2 ? ArgString(a, 1) : CString("%-ld");
  CString out;
  if (!TryFormatInt(out, format, ArgLong(a, 0))) {
    r.RecordError("Fonction IntToString : format refusé (une seule conversion entière attendue) : "_w + format, b);
    return nullptr;
  }
  return MakeStringResult(out);
}

ResultPtr FnDoubleToString(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.empty()) return WrongArguments(r, b, "DoubleToString");
  // Works as IntToString does, with a floating default; the format must then hold one floating
  // conversion, so an integer one such as %d is refused.
  const CString format = a.size() >= 2 ? ArgString(a, 1) : CString("%-lf");
  CString out;
  if (!TryFormatDouble(out, format, ArgDouble(a, 0))) {
    r.RecordError("Fonction DoubleToString : format refusé (une seule conversion décimale attendue) : "_w + format, b);
    return nullptr;
  }
  return MakeStringResult(out);
}

// Generates a one-argument function Fn<name> that checks the count, then runs the body; the name
// also appears in the error message. The body is a single macro argument, so a comma in it must
// stand inside parentheses: declaring two variables in one statement would split it and break the
// expansion.
#define NIVALO_ONE(name, body)                                                 \
  ResultPtr Fn##name(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {        \
    if (a.size() != 1) return WrongArguments(r, b, #name);                     \
    body                                                                       \
  }

// In this group, DoubleToInt cuts toward zero, so 2.9 gives 2 and -2.9 gives -2; NaN gives 0 and
// 3000000000.0 gives 2147483647, because casting a double outside the int32_t range is undefined.
// Ascii keeps the low eight bits of its argument: 321 becomes 65 and yields "A", while 0 and 256
// yield an empty string. GetNbDaysSince1900 answers 0 when the text gives a null date.
NIVALO_ONE(StringToInt, { return MakeLongResult(ReadLeadingInt(ArgString(a, 0))); })
NIVALO_ONE(StringToDouble, { return MakeDoubleResult(ReadLeadingDouble(ArgString(a, 0))); })
NIVALO_ONE(IntToDouble, { return MakeDoubleResult(ArgLong(a, 0)); })
NIVALO_ONE(DoubleToInt, {
  const double v = std::trunc(ArgDouble(a, 0));
  // Held to 32 bits: a larger value has no integer to give.
  return MakeLongResult(std::isnan(v) ? 0 : v >= 2147483647.0 ? INT32_MAX : v <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(v));
})
NIVALO_ONE(GetLength, { return MakeLongResult(ArgString(a, 0).GetLength()); })
NIVALO_ONE(TrimLeft, { return MakeStringResult(ArgString(a, 0).TrimLeft()); })
NIVALO_ONE(TrimRight, { return MakeStringResult(ArgString(a, 0).TrimRight()); })
NIVALO_ONE(MakeLower, { return MakeStringResult(ArgString(a, 0).MakeLower()); })
NIVALO_ONE(MakeUpper, { return MakeStringResult(ArgString(a, 0).MakeUpper()); })
NIVALO_ONE(MakeReverse, { return MakeStringResult(ArgString(a, 0).MakeReverse()); })
NIVALO_ONE(IsEmpty, { return MakeLongResult(ArgString(a, 0).IsEmpty() ? 1 : 0); })
NIVALO_ONE(GetStringQuote, { return MakeStringResult(SqlEscapeQuotes(ArgString(a, 0))); })
NIVALO_ONE(Ascii, {
  const char c = static_cast<char>(ArgLong(a, 0) & 0xFF);
  return MakeStringResult(c ? CString(c) : CString());
})
NIVALO_ONE(GetNbDaysSince1900, {
  CSqlDate date;
  date.Set(ArgString(a, 0), nullptr);
  return MakeLongResult(date.IsNull() ? 0 : date.GetDayNumber());
})

ResultPtr FnLeft(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 2) return WrongArguments(r, b, "Left");
  // A negative count gives an empty string and never reaches CString; Right follows the same rule.
  const int n = ArgLong(a, 1);
  return MakeStringResult(n < 0 ? CString() : ArgString(a, 0).Left(n));
}

ResultPtr FnRight(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 2) return WrongArguments(r, b, "Right");
  const int n = ArgLong(a, 1);
  return MakeStringResult(n < 0 ? CString() : ArgString(a, 0).Right(n));
}

ResultPtr FnMid(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() < 2) return WrongArguments(r, b, "Mid");
  const CString s = ArgString(a, 0);
  // A negative start counts as 0. With "ABCDE", start 1 and length 2 give "BC"; start -3 and
  // length 2 give "AB".
  const int start = std::max<int32_t>(ArgLong(a, 1), 0);
  // Also covers an empty text, for which even start 0 is already past the end.
  if (start >= s.GetLength()) return MakeStringResult(CString());
  if (a.size() == 2) return MakeStringResult(s.Mid(start));
  // A negative length is raised to 0 and so selects nothing.
  return MakeStringResult(s.Mid(start, std::max<int32_t>(ArgLong(a, 2), 0)));
}

ResultPtr FnFind(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() < 2) return WrongArguments(r, b, "Find");
  const CString s = ArgString(a, 0);
  const int start = a.size() >= 3 ? ArgLong(a, 2) : 0;
  // A start outside the text answers -1, the value Find gives for no match, so a script tests one
  // value for both. A start equal to the length is still let through.
  if (start < 0 || start > s.GetLength()) return MakeLongResult(-1);
  return MakeLongResult(s.Find(ArgString(a, 1), start));
}

ResultPtr FnGetStringTime(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 2) return WrongArguments(r, b, "GetStringTime");
  // The first argument is an integer handed to CSqlChrono, not a time written as text; the second
  // is the format that CSqlChrono applies.
  CSqlChrono time(ArgLong(a, 0));
  CString out;
  time.Format(out, ArgString(a, 1));
  return MakeStringResult(out);
}

CString NowText(bool date) {
  // The clock is read once, so the parts of one text belong to the same instant. Day 5, month 3,
  // year 2024 give "05-03-2024"; hour 9, minute 7 give "09h07".
  const Clock::LocalTime t = Clock::Now();
  CString s;
  if (date)
    s.Format("%02d-%02d-%04d", t.day, t.month, t.year);
  else
    s.Format("%02dh%02d", t.hour, t.minute);
  return s;
}

// Date and Time each read the clock for themselves, so nothing ties the two results to one
// instant.
ResultPtr FnDate(CSqlReport&, ReportArgs&, CSqlReportBand*) { return MakeStringResult(NowText(true)); }
ResultPtr FnTime(CSqlReport&, ReportArgs&, CSqlReportBand*) { return MakeStringResult(NowText(false)); }

ResultPtr FnRGB(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 3) return WrongArguments(r, b, "Rgb");
  // The first argument fills the lowest byte, the second the next, the third the one above: 255,
  // 128, 0 give 255 + 128 * 256 = 33023. Arguments wrap instead of being clamped, so 256 counts as
  // 0. The top byte stays 0, hence the result is never negative.
  const uint32_t v = (ArgLong(a, 0) & 0xFF) | ((ArgLong(a, 1) & 0xFF) << 8) | ((ArgLong(a, 2) & 0xFF) << 16);
  return MakeLongResult(static_cast<int32_t>(v));
}

}  // namespace

void AddStringFunctions(std::vector<ReportFunctionRow>& rows) {
  const uint32_t s = kValueString, i = kValueLong, d = kValueDouble;
  // The counts must agree with the tests inside the functions: IntToString, DoubleToString, Mid
  // and Find accept one argument fewer than their signature lists, the last one being optional.
  rows.insert(rows.end(), {
      {"IntToString", FnIntToString, 1, 2, Signature(s, {i, s})},
      {"DoubleToString", FnDoubleToString, 1, 2, Signature(s, {d, s})},
      {"StringToInt", FnStringToInt, 1, 1, Signature(i, {s})},
      {"StringToDouble", FnStringToDouble, 1, 1, Signature(d, {s})},
      {"IntToDouble", FnIntToDouble, 1, 1, Signature(d, {i})},
      {"DoubleToInt", FnDoubleToInt, 1, 1, Signature(i, {d})},
      {"GetLength", FnGetLength, 1, 1, Signature(i, {s})},
      {"Left", FnLeft, 2, 2, Signature(s, {s, i})},
      {"Right", FnRight, 2, 2, Signature(s, {s, i})},
      {"Mid", FnMid, 2, 3, Signature(s, {s, i, i})},
      {"TrimLeft", FnTrimLeft, 1, 1, Signature(s, {s})},
      {"TrimRight", FnTrimRight, 1, 1, Signature(s, {s})},
      {"MakeLower", FnMakeLower, 1, 1, Signature(s, {s})},
      {"MakeUpper", FnMakeUpper, 1, 1, Signature(s, {s})},
      {"MakeReverse", FnMakeReverse, 1, 1, Signature(s, {s})},
      {"Find", FnFind, 2, 3, Signature(i, {s, s, i})},
      {"IsEmpty", FnIsEmpty, 1, 1, Signature(i, {s})},
      {"Ascii", FnAscii, 1, 1, Signature(s, {i})},
      {"GetStringQuote", FnGetStringQuote, 1, 1, Signature(s, {s})},
      {"GetStringTime", FnGetStringTime, 2, 2, Signature(s, {i, s})},
      {"GetNbDaysSince1900", FnGetNbDaysSince1900, 1, 1, Signature(i, {s})},
      {"Date", FnDate, 0, 0, Signature(s, {})},
      {"Time", FnTime, 0, 0, Signature(s, {})},
      {"RGB", FnRGB, 3, 3, Signature(i, {i, i, i})},
  });
}
