// Race times: whole milliseconds. 0 is not timed and is the null value;
// negative numbers are result statuses (SqlChronoStatus).
//
// Display formats are texts of the chrono format language, such as
// "[P10]%-1h%2m:%2s.%2f"; the optional prefix "[Pn]" gives the precision,
// in milliseconds, in which times are typed in.
#pragma once

#include "sql/SqlNumeric.h"

// The status numbers of race times. The last decimal digit of a status is
// its sub-code (-651 is Ipd1); the rest is its class.
enum SqlChronoStatus : int32_t {
  ChronoNt = 0,          // not timed
  ChronoFxDp = -200,
  ChronoChute = -300,
  ChronoNq = -400,       // not qualified
  ChronoAbd = -500,      // abandoned
  ChronoAbs = -600,      // absent
  ChronoIpd = -650,
  ChronoDes = -700,
  ChronoDsq = -800,      // disqualified
  ChronoOut = -900,
  ChronoDic = -901,
  ChronoDqb = -910,
  ChronoEl1 = -1000,     // eliminated at stage n: -1000 * n, n = 1 ... 12
  ChronoEl12 = -12000,
  ChronoAbscm = -15000,
  ChronoDis = -16000,
  ChronoRay = -17000,
  ChronoVide = -20000,   // empty
};

inline constexpr const char* kDefaultChronoFormat = "[P1]%2h%2m:%2s.%3f";

// The precision n of a format beginning "[Pn]"; 1 otherwise.
int GetChronoPrecision(const char* format);
// A time (v >= 0) through the directives of the format.
CString FormatChronoTime(int32_t value, const char* format);
// The smallest part of a second the format prints, in milliseconds (1 for
// "%3f", 10 for "%2f", 100 for "%1f", 1000 without a fraction); a time
// cut to it (0 or below left as it is). A gap is the difference of the
// times as printed, so that it reads as the two times do.
int32_t ChronoPrintedUnit(const char* format);
int32_t ChronoAsPrinted(int32_t value, const char* format);
// The English display: the time, or the English word of the status.
CString FormatChronoEn(int32_t value, const char* format);
// The display word of a status number with its sub-code ("Dsq5"); "???"
// for a number outside the table. Positive numbers have no word.
CString ChronoStatusWord(int32_t number);
// The place of the number's class in the ordering of race times, 1 first.
int ChronoStatusRank(int32_t number);

class CSqlChrono : public CSqlLong {
  DECLARE_DYNAMIC(CSqlChrono)

 public:
  CSqlChrono() = default;
  // 0 gives a null value.
  explicit CSqlChrono(int32_t value);
  CSqlChrono(const CSqlChrono&) = default;
  CSqlChrono& operator=(const CSqlChrono&) = default;

  using CSqlLong::Set;

  CString& Format(CString& out, const char* format = nullptr) const override;
  // The milliseconds, 0 when null: never "null".
  CString& FormatSql(CString& out) const override;
  CString& GetTypeName(CString& out) const override;
  int32_t GetLong() const override;
  void Set(int32_t value, const char* format = nullptr) override;
  // The entry parser, in the precision of the format's prefix.
  void Set(const char* text, const char* format = nullptr) override;
  // A typed time is read by the entry parser, which makes what it cannot
  // read null; the storage text is checked as a number's.
  bool SetChecked(const char* text, const char* format = nullptr) override;
  CSqlData* New() const override;
  int Compare(const CSqlData& other) const override;

  // The entry parser with an explicit precision (milliseconds per typed
  // unit): what Set (text) does with the precision of its format's prefix.
  void SetEntry(const char* text, int precision, const char* format);
};

// Larger time first (within a status class, the larger sub-code first).
class CSqlChronoInv : public CSqlChrono {
  DECLARE_DYNAMIC(CSqlChronoInv)

 public:
  CSqlChronoInv() = default;
  explicit CSqlChronoInv(int32_t value) : CSqlChrono(value) {}
  CSqlChronoInv(const CSqlChronoInv&) = default;
  CSqlChronoInv& operator=(const CSqlChronoInv&) = default;

  CSqlData* New() const override;
  int Compare(const CSqlData& other) const override;
};

// Zero is a valid time, and the best.
class CSqlChronoOk0 : public CSqlChrono {
  DECLARE_DYNAMIC(CSqlChronoOk0)

 public:
  CSqlChronoOk0() = default;
  explicit CSqlChronoOk0(int32_t value);
  CSqlChronoOk0(const CSqlChronoOk0&) = default;
  CSqlChronoOk0& operator=(const CSqlChronoOk0&) = default;

  using CSqlChrono::Set;

  void Set(int32_t value, const char* format = nullptr) override;
  CSqlData* New() const override;
  int Compare(const CSqlData& other) const override;
};

// A signed gap between two times, shown with its sign.
class CSqlChronoEcart : public CSqlChrono {
  DECLARE_DYNAMIC(CSqlChronoEcart)

 public:
  CSqlChronoEcart() = default;
  explicit CSqlChronoEcart(int32_t value) : CSqlChrono(value) {}
  CSqlChronoEcart(const CSqlChronoEcart&) = default;

  CString& Format(CString& out, const char* format = nullptr) const override;
  CSqlData* New() const override;
};

// The comparisons of the race-time classes on raw values of two set cells,
// read by sign: each class's Compare and the table's sort share them.
int CompareChronoValues(int32_t a, int32_t b);
int CompareChronoInvValues(int32_t a, int32_t b);
int CompareChronoOk0Values(int32_t a, int32_t b);
// Whether two different positive times always print apart in the format:
// the default format shows every millisecond and any number of hours.
bool ChronoFormatShowsEveryTime(const char* format);

// The results grids' entry: "1:23,45", "1h02m03.4", a status word.
void ParseChronoEntry(const char* text, CSqlChrono& chrono);
// As ParseChronoEntry, the last part being whole seconds.
void ParseChronoEntrySeconds(const char* text, CSqlChrono& chrono);
