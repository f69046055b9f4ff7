#include "reportlang/Literals.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

bool IsOperatorChar(char c) { return c != '\0' && std::strchr("!&()*+,-/<=>\\|", c) != nullptr; }

bool IsQuotedToken(const CString& token) { return token.GetAt(0) == '"'; }

bool IsDigitRun(const char* text) {
  for (const char* p = text; *p; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}

bool IsIntegerForm(const CString& text) {
  const char* p = text.GetString();
  if (*p == '-') ++p;
  return IsDigitRun(p);
}

bool IsUnsignedDecimal(const CString& text) {
  const char* p = text.GetString();
  if (!*p) return false;
  int points = 0;
  for (; *p; ++p) {
    if (*p == '.')
      ++points;
    else if (*p < '0' || *p > '9')
      return false;
  }
  return points == 1;
}

bool IsDecimalForm(const CString& text) {
  return IsUnsignedDecimal(text.GetAt(0) == '-' ? text.Mid(1) : text);
}

int32_t ReadLeadingInt(const char* text) {
  if (!text) return 0;
  // Most texts are a few digits: read as strtoll reads them, without it.
  if (*text >= '0' && *text <= '9') {
    long long v = 0;
    int i = 0;
    for (; i < 18 && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10 + (text[i] - '0');
    if (!(text[i] >= '0' && text[i] <= '9')) return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
  }
  errno = 0;
  const long long v = std::strtoll(text, nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

double ReadLeadingDouble(const char* text) {
  if (!text) return 0.0;
  // Digits with one point and nothing after them: from_chars reads them to
  // the same nearest value as strtod in the C numeric locale the program
  // keeps, without its locale and format work.
  if (*text >= '0' && *text <= '9') {
    const char* p = text;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      while (*p >= '0' && *p <= '9') ++p;
    }
    double v = 0.0;
    if (*p == '\0' && p - text <= 64) {
      const auto [end, error] = std::from_chars(text, p, v, std::chars_format::fixed);
      if (error == std::errc() && end == p) return v;
    }
  }
  return std::strtod(text, nullptr);
}

bool CheckedDivide(int32_t a, int32_t b, int32_t& out) {
  if (b == 0 || (a == INT32_MIN && b == -1)) return false;
  out = a / b;
  return true;
}
