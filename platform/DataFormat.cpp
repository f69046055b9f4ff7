#include "DataFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum class Kind { Int, Double, Text };

// The one conversion found in a format, rebuilt from checked parts.
struct Spec {
  std::string prefix;  // literal text before the conversion, %% already reduced
  std::string suffix;  // literal text after it
  std::string flags;
  int width = -1;
  int precision = -1;
  std::string length;  // "", "h", "hh", "l", "ll", "L"
  char conv = 0;       // 0 when the format holds no conversion
};

constexpr int kMaxWidth = 1024;

// Reads a number of at most four digits; false when it is longer.
bool ReadNumber(const char*& p, int& value) {
  value = 0;
  int digits = 0;
  while (*p >= '0' && *p <= '9') {
    if (++digits > 4) return false;
    value = value * 10 + (*p - '0');
    ++p;
  }
  return value <= kMaxWidth;
}

bool Parse(const char* fmt, Spec& spec) {
  if (!fmt) return true;
  std::string* literal = &spec.prefix;
  for (const char* p = fmt; *p;) {
    if (*p != '%') {
      *literal += *p++;
      continue;
    }
    ++p;
    if (*p == '%') {
      *literal += '%';
      ++p;
      continue;
    }
    if (spec.conv) return false;  // a second conversion
    while (*p && std::strchr("-+ #0", *p)) {
      if (spec.flags.size() < 8) spec.flags += *p;
      ++p;
    }
    if (*p == '*') return false;
    if (*p >= '0' && *p <= '9') {
      if (!ReadNumber(p, spec.width)) return false;
    }
    if (*p == '$') return false;
    if (*p == '.') {
      ++p;
      if (*p == '*') return false;
      if (!ReadNumber(p, spec.precision)) return false;
      if (spec.precision < 0) spec.precision = 0;
    }
    if (*p == 'h') {
      spec.length = "h";
      ++p;
      if (*p == 'h') { spec.length = "hh"; ++p; }
    } else if (*p == 'l') {
      spec.length = "l";
      ++p;
      if (*p == 'l') { spec.length = "ll"; ++p; }
    } else if (*p == 'L') {
      spec.length = "L";
      ++p;
    } else if (*p == 'I' && p[1] == '6' && p[2] == '4') {
      spec.length = "ll";
      p += 3;
    }
    if (!*p) return false;
    spec.conv = *p++;
    literal = &spec.suffix;
  }
  return true;
}

bool Fits(const Spec& s, Kind kind) {
  if (!s.conv) return true;
  switch (kind) {
    case Kind::Int:
      return std::strchr("diuxXoc", s.conv) && s.length != "L";
    case Kind::Double:
      return std::strchr("fFeEgGaA", s.conv) && (s.length.empty() || s.length == "l" || s.length == "L");
    case Kind::Text:
      return s.conv == 's' && s.length.empty();
  }
  return false;
}

std::string SpecText(const Spec& s, const char* length) {
  std::string f = "%" + s.flags;
  if (s.width >= 0) f += std::to_string(s.width);
  if (s.precision >= 0) f += "." + std::to_string(s.precision);
  f += length;
  f += s.conv;
  return f;
}

template <class T>
std::string Print(const std::string& spec, T value) {
  // Most results fit a small buffer: printed once, not measured first.
  char small[64];
  int n = std::snprintf(small, sizeof small, spec.c_str(), value);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, n);
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::snprintf(buf.data(), buf.size(), spec.c_str(), value);
  return std::string(buf.data(), n);
}

// A plain decimal ("%d", "%-d", "%ld" with no width nor precision), the
// form nearly every caller asks for, written without the C library.
bool PlainDecimal(const Spec& s) {
  return (s.conv == 'd' || s.conv == 'i') && s.width < 0 && s.precision < 0 &&
         (s.length.empty() || s.length == "l" || s.length == "ll") && s.flags.find_first_not_of('-') == std::string::npos;
}

std::string Decimal(long long value) {
  char digits[24];
  int n = 0;
  const bool negative = value < 0;
  unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  std::string out;
  out.reserve(n + 1);
  if (negative) out += '-';
  while (n) out += digits[--n];
  return out;
}

// A fixed-point "%f" with a precision and no width ("%.2lf", "%-.3lf"),
// the form of points and of the report's numbers, written by to_chars,
// which gives printf's digits and rounding. False when it is not that
// form or the value is not finite.
bool PlainFixed(const Spec& s, double value, std::string& middle) {
  if (s.conv != 'f' || s.width >= 0 || s.flags.find_first_not_of('-') != std::string::npos || !std::isfinite(value))
    return false;
  char buf[128];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, s.precision < 0 ? 6 : s.precision);
  if (r.ec != std::errc()) return false;
  middle.assign(buf, r.ptr);
  return true;
}

void Assemble(CString& out, const Spec& s, const std::string& middle) {
  std::string r = s.prefix;
  r += middle;
  r += s.suffix;
  out = CString(r);
}

// The format is one plain decimal ("%-ld", "%d") between texts holding no
// "%" ("Traitement Ligne %-ld", a row counter shown for every row): the
// texts are copied around the digits, nothing parsed. Null when it is not.
const char* PlainDecimalAmidText(const char* f, const char*& percent) {
  percent = f ? std::strchr(f, '%') : nullptr;
  if (!percent) return nullptr;
  const char* p = percent + 1;
  while (*p == '-') ++p;
  if (*p == 'l') ++p;
  if (*p == 'l') ++p;
  if (*p != 'd' && *p != 'i') return nullptr;
  return std::strchr(p + 1, '%') ? nullptr : p + 1;
}

bool FormatInteger(CString& out, const char* format, uint32_t bits, bool isSigned) {
  const char* percent = nullptr;
  if (const char* suffix = PlainDecimalAmidText(format, percent)) {
    char buf[24];
    const long long v = isSigned ? static_cast<long long>(static_cast<int32_t>(bits)) : static_cast<long long>(bits);
    out = CString(format, static_cast<int>(percent - format));
    out.Append(buf, static_cast<int>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
    out += suffix;
    return true;
  }
  out.Empty();
  Spec s;
  if (!Parse(format, s) || !Fits(s, Kind::Int)) return false;
  std::string middle;
  if (PlainDecimal(s)) {
    middle = Decimal(isSigned ? static_cast<long long>(static_cast<int32_t>(bits)) : static_cast<long long>(bits));
  } else if (s.conv) {
    const bool signedConv = s.conv == 'd' || s.conv == 'i';
    if (s.conv == 'c') {
      middle = Print(SpecText(s, ""), static_cast<int>(static_cast<unsigned char>(bits)));
    } else if (s.length == "hh") {
      middle = signedConv ? Print(SpecText(s, ""), static_cast<int>(static_cast<int8_t>(bits)))
                          : Print(SpecText(s, ""), static_cast<unsigned>(static_cast<uint8_t>(bits)));
    } else if (s.length == "h") {
      middle = signedConv ? Print(SpecText(s, ""), static_cast<int>(static_cast<int16_t>(bits)))
                          : Print(SpecText(s, ""), static_cast<unsigned>(static_cast<uint16_t>(bits)));
    } else if (s.length == "ll") {
      // A 64-bit directive shows the 32-bit value widened by its own sign.
      if (signedConv)
        middle = Print(SpecText(s, "ll"), isSigned ? static_cast<long long>(static_cast<int32_t>(bits))
                                                   : static_cast<long long>(bits));
      else
        middle = Print(SpecText(s, "ll"), static_cast<unsigned long long>(bits));
    } else if (signedConv) {
      middle = Print(SpecText(s, "ll"), isSigned ? static_cast<long long>(static_cast<int32_t>(bits))
                                                 : static_cast<long long>(bits));
    } else {
      middle = Print(SpecText(s, ""), static_cast<unsigned>(bits));
    }
  }
  Assemble(out, s, middle);
  return true;
}

}  // namespace

bool TryFormatInt(CString& out, const char* format, int32_t value) {
  return FormatInteger(out, format, static_cast<uint32_t>(value), true);
}

bool TryFormatUInt(CString& out, const char* format, uint32_t value) {
  return FormatInteger(out, format, value, false);
}

bool TryFormatDouble(CString& out, const char* format, double value) {
  out.Empty();
  Spec s;
  if (!Parse(format, s) || !Fits(s, Kind::Double)) return false;
  std::string middle;
  if (s.conv && !PlainFixed(s, value, middle)) middle = Print(SpecText(s, ""), value);
  Assemble(out, s, middle);
  return true;
}

bool TryFormatText(CString& out, const char* format, const char* value) {
  out.Empty();
  Spec s;
  if (!Parse(format, s) || !Fits(s, Kind::Text)) return false;
  std::string middle;
  if (s.conv) middle = Print(SpecText(s, ""), value ? value : "");
  Assemble(out, s, middle);
  return true;
}

CString FormatInt(const char* format, int32_t value) {
  CString out;
  TryFormatInt(out, format, value);
  return out;
}

CString FormatUInt(const char* format, uint32_t value) {
  CString out;
  TryFormatUInt(out, format, value);
  return out;
}

CString FormatDouble(const char* format, double value) {
  CString out;
  TryFormatDouble(out, format, value);
  return out;
}

CString FormatText(const char* format, const char* value) {
  CString out;
  TryFormatText(out, format, value);
  return out;
}

bool ReadDecimal(CString text, double& value) {
  text.Trim();
  text.Replace(",", ".");
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end && *end == '\0' && std::isfinite(value);
}
