#include "sql/SqlChrono.h"
#include "sql/SqlChronoOrder.h"

#include <cstdlib>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CSqlChrono, CSqlLong)
IMPLEMENT_DYNAMIC(CSqlChronoInv, CSqlChrono)
IMPLEMENT_DYNAMIC(CSqlChronoOk0, CSqlChrono)
IMPLEMENT_DYNAMIC(CSqlChronoEcart, CSqlChrono)

namespace {

struct StatusClassInfo {
  int32_t number;
  const char* display;
  int place;
};

// The status classes with a word and a place; the eliminations are computed.
constexpr StatusClassInfo kClasses[] = {
    {ChronoDes, "Des", 2},     {ChronoNq, "Nq", 15},       {ChronoAbd, "Abd", 16},
    {ChronoDsq, "Dsq", 17},    {ChronoIpd, "Ipd", 18},     {ChronoAbs, "Abs", 19},
    {ChronoOut, "Out", 20},    {ChronoVide, "", 21},       {ChronoAbscm, "Abscm", 22},
    {ChronoDis, "Dis", 23},    {ChronoRay, "Ray", 24},     {ChronoChute, "Chute", 100},
    {ChronoFxDp, "FxDp", 100}, {ChronoNt, "Nt", 100},
};

const StatusClassInfo* FindClass(int64_t cls) {
  for (const auto& c : kClasses)
    if (c.number == cls) return &c;
  return nullptr;
}

// n of an elimination class -1000 * n (1 ... 12), else 0.
int EliminationStage(int64_t cls) {
  if (cls % 1000 != 0) return 0;
  int64_t n = -cls / 1000;
  return (n >= 1 && n <= 12) ? static_cast<int>(n) : 0;
}

struct EnglishWord {
  int32_t number;
  const char* word;
};

// English words by exact number.
constexpr EnglishWord kEnglish[] = {
    {ChronoDes, "DES"},    {ChronoNq, "NQ"},       {ChronoAbd, "DNF"},    {-501, "DNF1"},
    {-502, "DNF2"},        {-503, "DNF3"},         {-504, "DNF4"},        {ChronoDsq, "DSQ"},
    {ChronoIpd, "?"},      {ChronoAbs, "DNS"},     {ChronoOut, "OUT"},    {ChronoDic, "DIC"},
    {ChronoVide, ""},      {ChronoAbscm, "ABSCM"}, {ChronoDis, "DIS"},    {ChronoRay, "RAYE"},
    {ChronoChute, "?"},    {ChronoFxDp, "?"},      {ChronoNt, "-"},       {ChronoDqb, "DQB"},
};

// A time's parts are written for every cell of a results list: by
// to_chars, not through printf ("%lld", "%02lld", "%03lld").
CString Digits(int64_t v) {
  char buf[24];
  return CString(buf, static_cast<int>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
}

// As "%0<width>lld" writes it: zeros after the sign up to the width.
CString PaddedDigits(int64_t v, int width) {
  char buf[24];
  const bool negative = v < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  const int n = static_cast<int>(std::to_chars(buf, buf + sizeof buf, magnitude).ptr - buf);
  std::string out = negative ? "-" : "";
  if (n + static_cast<int>(out.size()) < width) out.append(width - n - out.size(), '0');
  out.append(buf, n);
  return CString(std::move(out));
}

CString TwoDigits(int64_t v) { return PaddedDigits(v, 2); }

bool Contains(const char* format, const char* marker) {
  return format && std::strstr(format, marker) != nullptr;
}

// The words are ASCII, so folding ASCII letters is the whole comparison;
// no copy of the text, as every time typed or imported passes here.
bool StartsWithNoCase(const CString& text, const char* word) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  for (const char* t = text.GetString(); *word; ++t, ++word)
    if (*t == '\0' || lower(static_cast<unsigned char>(*t)) != lower(static_cast<unsigned char>(*word))) return false;
  return true;
}

struct EntryWord {
  const char* word;
  int32_t status;
  bool takesNumber;  // the three-letter words read a number after them
  // The lowest number the word's status reaches with its number: the status
  // stays above the next status of the table (DSQ12 is -812, DSQ100 would be
  // OUT; OUT10 would be DQB).
  int32_t lowest;
};

constexpr EntryWord kEntryWords[] = {
    {"ABD", ChronoAbd, true, -599},    {"CHUTE", ChronoChute, false, 0},
    {"ABSCM", ChronoAbscm, false, 0},  {"RAY", ChronoRay, false, 0},
    {"DIS", ChronoDis, false, 0},      {"FXDP", ChronoFxDp, false, 0},
    {"DES", ChronoDes, true, -799},    {"DSQ", ChronoDsq, true, -899},
    {"OUT", ChronoOut, true, -909},    {"IPD", ChronoIpd, true, -699},
    {"ABS", ChronoAbs, true, -649},    {"EL10", -10000, false, 0},
    {"EL11", -11000, false, 0},        {"EL12", -12000, false, 0},
    {"EL1", -1000, false, 0},          {"EL2", -2000, false, 0},
    {"EL3", -3000, false, 0},          {"EL4", -4000, false, 0},
    {"EL5", -5000, false, 0},          {"EL6", -6000, false, 0},
    {"EL7", -7000, false, 0},          {"EL8", -8000, false, 0},
    {"EL9", -9000, false, 0},          {"DNF", ChronoAbd, true, -599},
    {"NPS", ChronoIpd, true, -699},    {"DNS", ChronoAbs, true, -649},
    {"DIC", ChronoDic, true, -909},    {"DQB", ChronoDqb, true, -999},
};

struct GridWord {
  const char* word;
  int32_t status;
};

constexpr GridWord kGridWords[] = {
    {"ABD", ChronoAbd},   {"CHUTE", ChronoChute}, {"ABSCM", ChronoAbscm}, {"RAY", ChronoRay},
    {"DIS", ChronoDis},   {"FXDP", ChronoFxDp},   {"IPD1", -651},         {"IPD2", -652},
    {"ABS", ChronoAbs},   {"DSQ", ChronoDsq},     {"NT", ChronoNt},       {"NQ", ChronoNq},
    {"DES", ChronoDes},
};

// Typed numbers are held to this magnitude: anything larger is no time
// whatever its unit, and every product with a unit stays inside 64 bits.
constexpr int64_t kNumberCap = int64_t{1} << 31;

// A typed total beyond the 32-bit range is no time at all.
bool FitsTime(int64_t total) { return total <= std::numeric_limits<int32_t>::max(); }

// The leading number of a text as atol reads it (blanks, a sign, digits),
// its magnitude held to kNumberCap.
int64_t LeadingNumber(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  int64_t n = 0;
  for (; *text >= '0' && *text <= '9'; ++text)
    if ((n = n * 10 + (*text - '0')) > kNumberCap) n = kNumberCap;
  return negative ? -n : n;
}

// A run of digits as a number, held to kNumberCap.
int64_t DigitsNumber(const std::string& digits, size_t first, size_t count) {
  int64_t n = 0;
  for (size_t i = first; i < first + count; ++i)
    if ((n = n * 10 + (digits[i] - '0')) > kNumberCap) n = kNumberCap;
  return n;
}

int64_t PieceNumber(const std::string& piece) { return LeadingNumber(piece.c_str()); }

// The grid entry's pieces: ",", ":", "h" and "m" separate like ".".
std::vector<std::string> SplitPieces(const CString& text) {
  std::vector<std::string> pieces;
  std::string current;
  for (int i = 0; i < text.GetLength(); ++i) {
    char c = text[i];
    if (c == '.' || c == ',' || c == ':' || c == 'h' || c == 'm') {
      pieces.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) pieces.push_back(current);
  return pieces;
}

void ParseGrid(const char* text, CSqlChrono& chrono, bool lastIsSeconds) {
  CString trimmed(text);
  trimmed.Trim();
  for (const auto& w : kGridWords) {
    if (trimmed.CompareNoCase(w.word) == 0) {
      chrono.Set(w.status);
      return;
    }
  }
  std::vector<std::string> pieces = SplitPieces(trimmed);
  if (pieces.size() < 2) {
    chrono.SetEntry(text, 1000, nullptr);
    return;
  }
  static constexpr int64_t kUnits[] = {1000, 60000, 3600000};
  int64_t total = 0;
  size_t k = pieces.size();
  if (!lastIsSeconds) {
    const std::string& fraction = pieces[--k];
    int64_t f = PieceNumber(fraction);
    total += fraction.size() == 1 ? f * 100 : (fraction.size() == 2 ? f * 10 : f);
  }
  for (int64_t unit : kUnits) {
    if (k == 0) break;
    total += PieceNumber(pieces[--k]) * unit;
  }
  // A typed time is never a status: "-1.00" is refused, not El1.
  if (!FitsTime(total) || total < 0) {
    chrono.SetNull(true);
    return;
  }
  chrono.Set(static_cast<int32_t>(total));
}

}  // namespace

int GetChronoPrecision(const char* format) {
  if (!format || format[0] != '[' || format[1] != 'P' || !std::strchr(format + 2, ']')) return 1;
  const int64_t n = LeadingNumber(format + 2);
  return static_cast<int>(n >= kNumberCap ? std::numeric_limits<int>::max()
                                          : n <= -kNumberCap ? std::numeric_limits<int>::min() : n);
}

int32_t ChronoPrintedUnit(const char* format) {
  if (!format || !*format) format = kDefaultChronoFormat;
  if (std::strstr(format, "%3f")) return 1;
  if (std::strstr(format, "%2f")) return 10;
  if (std::strstr(format, "%1f")) return 100;
  return 1000;
}

int32_t ChronoAsPrinted(int32_t value, const char* format) {
  if (value <= 0) return value;
  const int32_t unit = ChronoPrintedUnit(format);
  return value - value % unit;
}

CString FormatChronoTime(int32_t value, const char* format) {
  if (!format || !*format) format = kDefaultChronoFormat;
  if (format[0] == '[') {
    if (const char* close = std::strchr(format, ']')) format = close + 1;
  }
  const int64_t v = value < 0 ? -static_cast<int64_t>(value) : value;
  const int64_t hours = v / 3600000;
  const int64_t minutes = (v % 3600000) / 60000;
  const int64_t seconds = (v % 60000) / 1000;
  const int64_t millis = v % 1000;

  CString out;
  for (const char* p = format; *p;) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    auto at = [&p](const char* directive) {
      size_t n = std::strlen(directive);
      if (std::strncmp(p, directive, n) != 0) return false;
      p += n;
      return true;
    };
    if (at("%ok0") || at("%inv") || at("%-nt") || at("%vide0") || at("%en")) continue;
    if (at("%-1h")) {
      if (hours > 0) out += Digits(hours) + "h";
    } else if (at("%-1m")) {
      if (hours != 0 || minutes != 0) out += (hours == 0 ? Digits(minutes) : TwoDigits(minutes)) + ":";
    } else if (at("%2h")) {
      out += TwoDigits(hours);
    } else if (at("%1h")) {
      out += Digits(hours);
    } else if (at("%2m")) {
      out += TwoDigits(minutes);
    } else if (at("%1m")) {
      out += Digits(minutes);
    } else if (at("%xs")) {
      out += Digits(hours * 3600 + minutes * 60 + seconds);
    } else if (at("%2s")) {
      out += TwoDigits(seconds);
    } else if (at("%1s")) {
      out += Digits(seconds);
    } else if (at("%3f")) {
      out += PaddedDigits(millis, 3);
    } else if (at("%2f")) {
      out += TwoDigits(millis / 10);
    } else if (at("%1f")) {
      out += Digits(millis / 100);
    } else {
      out += *p++;
    }
  }
  return out;
}

CString ChronoStatusWord(int32_t number) {
  if (number > 0) return CString();
  const int64_t cls = ChronoStatusClass(number);
  const int sub = ChronoSubCode(number);
  CString word;
  if (const StatusClassInfo* c = FindClass(cls)) {
    word = c->display;
  } else if (int n = EliminationStage(cls)) {
    word = "El" + Digits(n);
  } else {
    return "???";
  }
  if (sub != 0) word += Digits(sub);
  return word;
}

int ChronoStatusRank(int32_t number) {
  if (number > 0) return 1;
  const int64_t cls = ChronoStatusClass(number);
  if (const StatusClassInfo* c = FindClass(cls)) return c->place;
  if (int n = EliminationStage(cls)) return 3 + (12 - n);
  return 100;
}

CString FormatChronoEn(int32_t value, const char* format) {
  if (value > 0) return FormatChronoTime(value, format);
  for (const auto& e : kEnglish)
    if (e.number == value) return e.word;
  if (value <= -1000 && value >= -12000 && value % 1000 == 0) return "OUT" + Digits(-value / 1000);
  return "?";
}

void ParseChronoEntry(const char* text, CSqlChrono& chrono) { ParseGrid(text, chrono, false); }

void ParseChronoEntrySeconds(const char* text, CSqlChrono& chrono) { ParseGrid(text, chrono, true); }

// ---- CSqlChrono

CSqlChrono::CSqlChrono(int32_t value) { CSqlChrono::Set(value, nullptr); }

CString& CSqlChrono::Format(CString& out, const char* format) const {
  if (Contains(format, "%en")) return out = FormatChronoEn(GetLong(), format);
  const int32_t v = GetLong();
  if (v > 0) return out = FormatChronoTime(v, format);
  if (v == 0) {
    if (Contains(format, "%ok0")) return out = FormatChronoTime(0, format);
    if (Contains(format, "%-nt")) return out = "-";
    if (Contains(format, "%vide0")) {
      out.Empty();
      return out;
    }
    return out = "Nt";
  }
  return out = ChronoStatusWord(v);
}

CString& CSqlChrono::FormatSql(CString& out) const { return out = Digits(GetLong()); }

CString& CSqlChrono::GetTypeName(CString& out) const { return out = "chrono"; }

int32_t CSqlChrono::GetLong() const { return IsNull() ? 0 : m_value; }

void CSqlChrono::Set(int32_t value, const char*) {
  m_value = value;
  m_null = value == 0 ? 1 : 0;
}

void CSqlChrono::Set(const char* text, const char* format) {
  SetEntry(text, GetChronoPrecision(format), format);
}

bool CSqlChrono::SetChecked(const char* text, const char* format) {
  Set(text, format);
  return true;
}

void CSqlChrono::SetEntry(const char* text, int precision, const char* format) {
  if (!text || !*text) return SetNull(true);
  const CString s(text);
  // Every status word begins with a letter: a typed time skips them.
  const bool digit = text[0] >= '0' && text[0] <= '9';
  if (!digit && s.CompareNoCase("NT") == 0) return SetNull(true);
  if (!digit && s.CompareNoCase("NQ") == 0) return Set(static_cast<int32_t>(ChronoNq));

  for (const auto& w : kEntryWords) {
    if (digit) break;
    if (!StartsWithNoCase(s, w.word)) continue;
    if (!w.takesNumber || s.GetLength() <= 3) return Set(w.status);
    // The number only moves the status inside its own range: a negative
    // one, or one reaching the next status, is refused, never a time.
    const int64_t status = w.status - LeadingNumber(s.GetString() + 3);
    if (status > w.status || status < w.lowest) return SetNull(true);
    return Set(static_cast<int32_t>(status));
  }

  if (format && std::strcmp(format, "[P10]%xs,%2f") == 0) {
    // Minutes, seconds and hundredths typed as m:ss,cc.
    int64_t total = 0;
    CString rest = s;
    int colon = s.Find(':');
    if (colon > 0) {
      total += LeadingNumber(s.Left(colon)) * 60000;
      rest = s.Mid(colon + 1);
    }
    rest.Remove(',');
    rest.Remove('.');
    total += LeadingNumber(rest) * 10;
    // A typed time is never a status.
    if (!FitsTime(total) || total < 0) return SetNull(true);
    m_value = static_cast<int32_t>(total);
    m_null = 0;
    return;
  }

  int p = precision;
  const int dot = s.ReverseFind('.');
  if (dot >= 0) {
    const int after = s.GetLength() - dot - 1;
    if (after == 1) p = 100;
    else if (after == 2) p = 10;
    else if (after == 3) p = 1;
  }
  std::string digits;
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] >= '0' && s[i] <= '9') digits += s[i];
  if (digits.find_first_not_of('0') == std::string::npos) return SetNull(true);

  // Groups of digits from the right, each step taking its count; the step
  // that exhausts the digits is the last.
  int64_t total = 0;
  size_t left = digits.size();
  auto take = [&](size_t count, int64_t unit) {
    if (left == 0) return;
    size_t n = count < left ? count : left;
    total += DigitsNumber(digits, left - n, n) * unit;
    left -= n;
  };
  if (p < 10) take(3, 1);
  else if (p < 100) take(2, 10);
  else if (p < 1000) take(1, 100);
  if (p < 10000) take(Contains(format, "%xs") ? left : 2, 1000);
  if (p < 60000) take(2, 60000);
  take(left, 3600000);
  if (!FitsTime(total)) return SetNull(true);
  Set(static_cast<int32_t>(total));
}

CSqlData* CSqlChrono::New() const { return new CSqlChrono(*this); }

int CompareChronoValues(int32_t a, int32_t b) {
  return CompareChronoPlaced(a, b, ChronoStatusRank(a), ChronoStatusRank(b));
}

int CompareChronoInvValues(int32_t a, int32_t b) {
  return CompareChronoInvPlaced(a, b, ChronoStatusRank(a), ChronoStatusRank(b));
}

int CompareChronoOk0Values(int32_t a, int32_t b) {
  return CompareChronoOk0Placed(a, b, ChronoStatusRank(a), ChronoStatusRank(b));
}

bool ChronoFormatShowsEveryTime(const char* format) { return !format || !*format; }

int CSqlChrono::Compare(const CSqlData& other) const {
  return CompareChronoValues(GetLong(), other.GetLong());
}

// ---- variants

CSqlData* CSqlChronoInv::New() const { return new CSqlChronoInv(*this); }

int CSqlChronoInv::Compare(const CSqlData& other) const {
  return CompareChronoInvValues(GetLong(), other.GetLong());
}

CSqlChronoOk0::CSqlChronoOk0(int32_t value) { CSqlChronoOk0::Set(value, nullptr); }

void CSqlChronoOk0::Set(int32_t value, const char*) {
  m_value = value;
  m_null = 0;
}

CSqlData* CSqlChronoOk0::New() const { return new CSqlChronoOk0(*this); }

int CSqlChronoOk0::Compare(const CSqlData& other) const {
  return CompareChronoOk0Values(GetLong(), other.GetLong());
}

// A gap is never a status: only the empty marker of the gap computations
// (-20000) shows as the empty cell; every other number is a signed gap.
CString& CSqlChronoEcart::Format(CString& out, const char* format) const {
  const int32_t v = GetLong();
  if (v == ChronoVide) return CSqlChrono::Format(out, format);
  if (v < 0) return out = "-" + FormatChronoTime(v, format);
  return out = "+" + FormatChronoTime(v, format);
}

CSqlData* CSqlChronoEcart::New() const { return new CSqlChronoEcart(*this); }
