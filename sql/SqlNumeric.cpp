#include "sql/SqlNumeric.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/DataFormat.h"

IMPLEMENT_DYNAMIC(CSqlShort, CSqlData)
IMPLEMENT_DYNAMIC(CSqlLong, CSqlData)
IMPLEMENT_DYNAMIC(CSqlClt, CSqlLong)
IMPLEMENT_DYNAMIC(CSqlDouble, CSqlData)
IMPLEMENT_DYNAMIC(CSqlNote, CSqlDouble)

namespace {

const char* OrDefault(const char* format, const char* fallback) {
  return (format && *format) ? format : fallback;
}

// A display format is data: one that the checked formatter refuses falls
// back to the class's default format.
CString& FormatInteger(CString& out, const char* format, const char* fallback, int32_t value) {
  if (!TryFormatInt(out, OrDefault(format, fallback), value)) TryFormatInt(out, fallback, value);
  return out;
}

CString& FormatReal(CString& out, const char* format, const char* fallback, double value) {
  if (!TryFormatDouble(out, OrDefault(format, fallback), value))
    TryFormatDouble(out, fallback, value);
  out.Replace(',', '.');
  return out;
}

int Sign(int64_t d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// A double operand of an integer computation: truncated toward zero; one
// outside the 32-bit range (or not a number) gives the smallest integer.
int32_t TruncateToInt32(double b) {
  if (!(b > -2147483649.0 && b < 2147483648.0)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(b);
}

// atof with a point whatever the locale: blanks skipped, read as far as it
// goes, 0 without digits.
double ReadDouble(const char* text) {
  CString s(text);
  s.Replace(',', '.');
  const char* p = s.GetString();
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  if (*p == '+' && p[1] != '-') ++p;
  double value = 0.0;
  auto r = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range)
    value = (*p == '-') ? -HUGE_VAL : HUGE_VAL;
  else if (r.ec != std::errc())
    value = 0.0;
  return value;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The text between the blanks around it.
void TrimBlanks(const char*& begin, const char*& end) {
  while (begin < end && IsBlank(*begin)) ++begin;
  while (end > begin && IsBlank(end[-1])) --end;
}

// Integer results of a b: false for an unknown code, a division by zero or
// a quotient that does not fit (INT_MIN / -1).
bool IntegerResult(char op, int64_t a, int64_t b, int64_t& result) {
  switch (op) {
    case '*': result = a * b; return true;
    case '+': result = a + b; return true;
    case '-': result = a - b; return true;
    case '/':
      if (b == 0) return false;
      result = a / b;
      return result >= std::numeric_limits<int32_t>::min() &&
             result <= std::numeric_limits<int32_t>::max();
    case 'M': result = a > b ? a : b; return true;
    case 'm': result = a < b ? a : b; return true;
    default: return false;
  }
}

}  // namespace

bool IsBlankText(const char* text) {
  if (!text) return true;
  while (IsBlank(*text)) ++text;
  return *text == '\0';
}

bool ReadWholeNumber(const char* text, int64_t lowest, int64_t highest, int64_t& out) {
  if (!text) return false;
  const char* p = text;
  const char* end = text + std::strlen(text);
  TrimBlanks(p, end);
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p == end) return false;
  // Read as the magnitude, one past the largest: -9223372036854775808 fits.
  uint64_t magnitude = 0;
  constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1;
  for (; p < end; ++p) {
    if (*p < '0' || *p > '9') return false;
    magnitude = magnitude * 10 + static_cast<uint64_t>(*p - '0');
    if (magnitude > kLimit) return false;
  }
  if (!negative && magnitude == kLimit) return false;
  const int64_t value =
      negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  if (value < lowest || value > highest) return false;
  out = value;
  return true;
}

namespace {

// A whole number within the range of the column's integer type.
template <typename Integer>
bool ReadNumberOfWidth(const char* text, Integer& out) {
  int64_t value;
  if (!ReadWholeNumber(text, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max(), value))
    return false;
  out = static_cast<Integer>(value);
  return true;
}

}  // namespace

bool ReadShortNumber(const char* text, int16_t& out) { return ReadNumberOfWidth(text, out); }

bool ReadLongNumber(const char* text, int32_t& out) { return ReadNumberOfWidth(text, out); }

bool ReadDecimalNumber(const char* text, double& out) {
  if (!text) return false;
  const char* p = text;
  const char* end = text + std::strlen(text);
  TrimBlanks(p, end);
  // Checked here, so that from_chars sees nothing but a sign, digits and a point.
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::string s = (negative ? "-" : "") + std::string(p, end);
  bool separator = false, digit = false;
  for (size_t i = negative ? 1 : 0; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      digit = true;
    } else if ((s[i] == '.' || s[i] == ',') && !separator) {
      separator = true;
      s[i] = '.';
    } else {
      return false;
    }
  }
  if (!digit) return false;
  double value = 0.0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// ---- CSqlShort

CString& CSqlShort::Format(CString& out, const char* format) const {
  if (IsNull()) {
    out.Empty();
    return out;
  }
  return FormatInteger(out, format, "%-d", m_value);
}

CString& CSqlShort::FormatSql(CString& out) const {
  if (IsNull()) return out = "null";
  return FormatInteger(out, "%-d", "%-d", m_value);
}

CString& CSqlShort::GetTypeName(CString& out) const { return out = "short"; }

void CSqlShort::SetNull(bool flag) {
  CSqlData::SetNull(flag);
  if (flag) m_value = 0;
}

void CSqlShort::Set(int16_t value, const char*) {
  m_value = value;
  m_null = 0;
}

void CSqlShort::Set(const char* text, const char*) {
  if (!text || !*text) {
    m_null = 1;
    return;
  }
  m_value = static_cast<int16_t>(std::atoi(text));
  m_null = 0;
}

CString& CSqlShort::ToString(CString& out) const { return CSqlShort::Format(out, "%-d"); }

void CSqlShort::FromString(const char* text) { CSqlShort::Set(text, nullptr); }

bool CSqlShort::SetChecked(const char* text, const char*) {
  if (IsBlankText(text)) {
    m_null = 1;
    return true;
  }
  int16_t value;
  if (!ReadShortNumber(text, value)) return false;
  Set(value, nullptr);
  return true;
}

bool CSqlShort::FromStringChecked(const char* text) { return CSqlShort::SetChecked(text, nullptr); }

CSqlData* CSqlShort::New() const {
  auto* copy = new CSqlShort(GetShort());
  copy->m_null = m_null;
  return copy;
}

int CompareShortValues(int16_t a, int16_t b) { return a - b; }

int CSqlShort::Compare(const CSqlData& other) const {
  bool decided;
  int r = CompareNulls(other, &decided);
  if (decided) return r;
  return CompareShortValues(m_value, other.GetShort());
}

void CSqlShort::ComputeValues(char op, int16_t a, int16_t b) {
  int64_t result;
  if (!IntegerResult(op, a, b, result)) {
    SetNull(true);
    return;
  }
  // 16-bit results wrap, as the column's width holds them.
  m_value = static_cast<int16_t>(result);
  m_null = 0;
}

void CSqlShort::Compute(char op, const CSqlData& a, double b) {
  if (a.IsNull()) return SetNull(true);
  ComputeValues(op, a.GetShort(), static_cast<int16_t>(TruncateToInt32(b)));
}

void CSqlShort::Compute(char op, const CSqlData& a, int32_t b) {
  if (a.IsNull()) return SetNull(true);
  ComputeValues(op, a.GetShort(), static_cast<int16_t>(b));
}

void CSqlShort::Compute(char op, const CSqlData& a, const CSqlData& b) {
  if (a.IsNull() || b.IsNull()) return SetNull(true);
  ComputeValues(op, a.GetShort(), b.GetShort());
}

// ---- CSqlLong

CString& CSqlLong::Format(CString& out, const char* format) const {
  if (IsNull()) {
    out.Empty();
    return out;
  }
  return FormatInteger(out, format, "%-ld", m_value);
}

CString& CSqlLong::FormatSql(CString& out) const {
  if (IsNull()) return out = "null";
  return FormatInteger(out, "%-ld", "%-ld", m_value);
}

CString& CSqlLong::GetTypeName(CString& out) const { return out = "long"; }

void CSqlLong::SetNull(bool flag) {
  CSqlData::SetNull(flag);
  if (flag) m_value = 0;
}

void CSqlLong::Set(int32_t value, const char*) {
  m_value = value;
  m_null = 0;
}

void CSqlLong::Set(const char* text, const char*) {
  if (!text || !*text) {
    m_null = 1;
    return;
  }
  m_value = static_cast<int32_t>(std::atol(text));
  m_null = 0;
}

// Qualified calls: the storage text of the classes derived from CSqlLong
// (race times, ranks) is the plain decimal number too.
CString& CSqlLong::ToString(CString& out) const { return CSqlLong::Format(out, "%-ld"); }

void CSqlLong::FromString(const char* text) { CSqlLong::Set(text, nullptr); }

// Qualified as FromString is: a race time's storage text is its number too;
// the number is stored by the class's own Set (a race time of 0 is null).
bool CSqlLong::SetChecked(const char* text, const char*) {
  if (IsBlankText(text)) {
    m_null = 1;
    return true;
  }
  int32_t value;
  if (!ReadLongNumber(text, value)) return false;
  Set(value, nullptr);
  return true;
}

bool CSqlLong::FromStringChecked(const char* text) { return CSqlLong::SetChecked(text, nullptr); }

CSqlData* CSqlLong::New() const {
  auto* copy = new CSqlLong(GetLong());
  copy->m_null = m_null;
  return copy;
}

// Three-way: the 32-bit difference would overflow for distant numbers.
int CompareLongValues(int32_t a, int32_t b) { return Sign(static_cast<int64_t>(a) - b); }

int CSqlLong::Compare(const CSqlData& other) const {
  bool decided;
  int r = CompareNulls(other, &decided);
  if (decided) return r;
  return CompareLongValues(m_value, other.GetLong());
}

void CSqlLong::ComputeValues(char op, int32_t a, int32_t b) {
  int64_t result;
  if (!IntegerResult(op, a, b, result)) {
    SetNull(true);
    return;
  }
  Set(static_cast<int32_t>(result), nullptr);
}

void CSqlLong::Compute(char op, const CSqlData& a, double b) {
  if (a.IsNull()) return SetNull(true);
  ComputeValues(op, a.GetLong(), TruncateToInt32(b));
}

void CSqlLong::Compute(char op, const CSqlData& a, int32_t b) {
  if (a.IsNull()) return SetNull(true);
  ComputeValues(op, a.GetLong(), b);
}

void CSqlLong::Compute(char op, const CSqlData& a, const CSqlData& b) {
  if (a.IsNull() || b.IsNull()) return SetNull(true);
  ComputeValues(op, a.GetLong(), b.GetLong());
}

// ---- CSqlClt

void CSqlClt::SetNull(bool flag) {
  CSqlLong::SetNull(flag);
  if (flag) m_value = -1;
}

CString& CSqlClt::Format(CString& out, const char* format) const {
  if (m_value < 1) {
    out.Empty();
    return out;
  }
  return CSqlLong::Format(out, format);
}

CString& CSqlClt::GetTypeName(CString& out) const { return out = "clt"; }

// A copy of a rank without a value has none either: written back, it is
// null, not the rank -1.
CSqlData* CSqlClt::New() const {
  auto* copy = new CSqlClt(GetLong());
  copy->m_null = m_null;
  return copy;
}

int CompareRankValues(int32_t value, int32_t other) {
  const int64_t a = value, b = other;
  if (a < 1 && b < 1) return Sign(b - a);
  if (a < 1) return 1;
  if (b < 1) return -1;
  return Sign(a - b);
}

int CSqlClt::Compare(const CSqlData& other) const { return CompareRankValues(m_value, other.GetLong()); }

// ---- CSqlDouble

CString& CSqlDouble::Format(CString& out, const char* format) const {
  if (IsNull()) {
    out.Empty();
    return out;
  }
  return FormatReal(out, format, "%-.2lf", m_value);
}

CString& CSqlDouble::FormatSql(CString& out) const {
  if (IsNull()) return out = "null";
  return FormatReal(out, "%-lf", "%-lf", m_value);
}

CString& CSqlDouble::GetTypeName(CString& out) const { return out = "double"; }

double CSqlDouble::GetDouble() const { return IsNull() ? -9999.99 : m_value; }

void CSqlDouble::Set(double value, const char*) {
  m_value = value;
  m_null = 0;
}

void CSqlDouble::Set(const char* text, const char*) {
  if (!text || !*text) {
    m_null = 1;
    return;
  }
  m_value = ReadDouble(text);
  m_null = 0;
}

CString& CSqlDouble::ToString(CString& out) const { return CSqlDouble::Format(out, "%-lf"); }

void CSqlDouble::FromString(const char* text) { CSqlDouble::Set(text, nullptr); }

bool CSqlDouble::SetChecked(const char* text, const char*) {
  if (IsBlankText(text)) {
    m_null = 1;
    return true;
  }
  double value;
  if (!ReadDecimalNumber(text, value)) return false;
  Set(value, nullptr);
  return true;
}

bool CSqlDouble::FromStringChecked(const char* text) { return CSqlDouble::SetChecked(text, nullptr); }

CSqlData* CSqlDouble::New() const {
  auto* copy = new CSqlDouble(GetDouble());
  copy->m_null = m_null;
  return copy;
}

int CompareDoubleValues(double a, double b) {
  if (b < a) return 1;
  if (b > a) return -1;
  return 0;
}

int CSqlDouble::Compare(const CSqlData& other) const {
  bool decided;
  int r = CompareNulls(other, &decided);
  if (decided) return r;
  return CompareDoubleValues(m_value, other.GetDouble());
}

void CSqlDouble::Compute(char op, const CSqlData& a, double b) {
  if (a.IsNull()) return SetNull(true);
  const double x = a.GetDouble();
  switch (op) {
    case '*': return Set(x * b, nullptr);
    case '+': return Set(x + b, nullptr);
    case '-': return Set(x - b, nullptr);
    case '/': return Set(x / b, nullptr);
    case 'M': return Set(b < x ? x : b, nullptr);
    case 'm': return Set(b > x ? x : b, nullptr);
    default: return SetNull(true);
  }
}

void CSqlDouble::Compute(char op, const CSqlData& a, int32_t b) {
  Compute(op, a, static_cast<double>(b));
}

void CSqlDouble::Compute(char op, const CSqlData& a, const CSqlData& b) {
  if (a.IsNull() || b.IsNull()) return SetNull(true);
  Compute(op, a, b.GetDouble());
}

// ---- CSqlNote

void CSqlNote::SetNull(bool flag) {
  CSqlDouble::SetNull(flag);
  if (flag) m_value = kNoMark;
}

CString& CSqlNote::Format(CString& out, const char* format) const {
  out.Empty();
  if (IsNull()) return out;
  if (m_value < 0) {
    const double y = m_value - kNoMark;
    auto near = [y](double v) { return std::fabs(y - v) < 0.1; };
    if (near(-600)) return out = "Abs";
    if (near(-500)) return out = "Abd";
    if (near(-800)) return out = "Dsq";
    if (near(-900)) return out = "Out";
    if (near(0)) return out;
  }
  return FormatReal(out, format, "%-lf", m_value);
}

CString& CSqlNote::GetTypeName(CString& out) const { return out = "note"; }

double CSqlNote::GetDouble() const { return IsNull() ? -900.0 : m_value; }

CString& CSqlNote::ToString(CString& out) const { return Format(out, "%-lf"); }

bool CSqlNote::SetChecked(const char* text, const char*) { return FromStringChecked(text); }

bool CSqlNote::FromStringChecked(const char* text) {
  static const struct {
    const char* word;
    double status;
  } kWords[] = {{"Abs", -600}, {"Abd", -500}, {"Dsq", -800}, {"Out", -900}};
  const CString word = CString(text ? text : "").Trim();
  for (const auto& w : kWords)
    if (word.CompareNoCase(w.word) == 0) {
      Set(kNoMark + w.status, nullptr);
      return true;
    }
  return CSqlDouble::SetChecked(text, nullptr);
}

// As a rank's: a copy of no mark has none (not the mark -900).
CSqlData* CSqlNote::New() const {
  auto* copy = new CSqlNote(GetDouble());
  if (IsNull()) copy->SetNull(true);
  return copy;
}

int CompareNoteValues(double a, double b) {
  if (b < a) return -1;
  if (b > a) return 1;
  return 0;
}

int CSqlNote::Compare(const CSqlData& other) const {
  // Null flags are not read: an empty mark is -100000, after every mark.
  return CompareNoteValues(GetDouble(), other.GetDouble());
}
