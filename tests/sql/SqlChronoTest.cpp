// Race times: the chrono format language, status words, entry in fields and
// in the results grids, and the order of times and statuses.
#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "sql/SqlValues.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks race times stored as signed 32-bit milliseconds: a positive value is a time, 0 normally
// means no time, and a negative value is a status code from which a sub-number may be subtracted.
// Tables of rows push values through formatting, typed text through parsing, and both kinds
// through Compare. Display and entry share one format language, whose "[P...]" prefix gives the
// smallest unit in milliseconds. The variants CSqlChronoOk0, CSqlChronoInv and CSqlChronoEcart
// differ in how they treat zero, order or sign.
constexpr const char* kHundredths = "[P10]%-1h%2m:%2s.%2f";

}  // namespace

// 83450 is 1 min 23 s 450 ms. %2f prints the leading two of the three millisecond digits, here 45,
// and %xs prints the total seconds, here 83. A minus sign in the directive hides a zero part, so
// 3450 gives "03.45"; once hours are shown the minutes are padded, as in "1h01:03.45".
TEST(SqlChrono, DisplayByFormat) {
  struct Row {
    int32_t value;
    const char* format;
    const char* text;
  };
  const Row rows[] = {
      {83450, kHundredths, "01:23.45"},
      {3723450, kHundredths, "1h02:03.45"},
      {0, kHundredths, "Nt"},
      {83450, nullptr, "0001:23.450"},
      {83450, "", "0001:23.450"},
      {83456, "[P100]%-1h%2m:%2s.%1f", "01:23.4"},  // cut, never rounded
      {83459, kHundredths, "01:23.45"},
      {63450, "[P10]%-1h%-1m%2s.%2f", "1:03.45"},
      {3663450, "[P10]%-1h%-1m%2s.%2f", "1h01:03.45"},
      {3450, "[P10]%-1h%-1m%2s.%2f", "03.45"},
      {83450, "[P10]%-1m%2s.%2f", "1:23.45"},
      {0, "[P1000]%ok0%2hh%2m:%2s", "00h00:00"},
      {37800000, "[P1000]%ok0%2hh%2m:%2s", "10h30:00"},
      {90000000, "[P1000]%ok0%2hh%2m:%2s", "25h00:00"},  // hours are not limited to 24
      {83000, "[P1000]%ok0%2m'%2s", "01'23"},
      {83450, "[P10]%xs.%2f", "83.45"},
      {3723450, "[P10]%xs.%2f", "3723.45"},
      {12300, "[P100]%inv%2s.%1f", "12.3"},
      {83450, "%1h|%1m|%1s|%3f", "0|1|23|450"},
      {3605007, "%2h|%2m|%2s|%3f|%2f", "01|00|05|007|00"},
      {0, "[P10]%-nt%2s.%2f", "-"},
      {0, "[P10]%vide0%2s.%2f", ""},
      {83450, "%q%2s", "%q23"},       // an unknown directive leaves its "%"
      {83450, "[P10%2s", "[P1023"},   // no "]": nothing skipped
      {83450, "Temps: %2s s", "Temps: 23 s"},
  };
  for (const auto& r : rows) {
    CSqlChrono t(r.value);
    EXPECT_EQ(t.Text(r.format), r.text) << r.value << " " << (r.format ? r.format : "null");
  }
  // A null time is formatted like 0: %ok0 prints it as a time, otherwise the word "Nt" appears.
  CSqlChrono nullTime;
  EXPECT_EQ(nullTime.Text("[P1000]%ok0%2hh%2m:%2s"), "00h00:00");
  EXPECT_EQ(nullTime.Text(kHundredths), "Nt");
  EXPECT_EQ(FormatChronoTime(83450, nullptr), "0001:23.450");
}

// A sub-number is subtracted from its base code, so -504 is Abd with 4, whereas the El codes are
// multiples of 1000, so -12000 is El12. The two vocabularies do not cover the same codes: -910 has
// only an English word and -805 only a display word.
TEST(SqlChrono, StatusWords) {
  struct Row {
    int32_t value;
    const char* display;
    const char* english;
  };
  const Row rows[] = {
      {-700, "Des", "DES"},      {-12000, "El12", "OUT12"}, {-10000, "El10", "OUT10"},
      {-1000, "El1", "OUT1"},    {-400, "Nq", "NQ"},        {-500, "Abd", "DNF"},
      {-501, "Abd1", "DNF1"},    {-504, "Abd4", "DNF4"},    {-505, "Abd5", "?"},
      {-800, "Dsq", "DSQ"},      {-805, "Dsq5", "?"},       {-650, "Ipd", "?"},
      {-651, "Ipd1", "?"},       {-600, "Abs", "DNS"},      {-900, "Out", "OUT"},
      {-901, "Out1", "DIC"},     {-20000, "", ""},          {-15000, "Abscm", "ABSCM"},
      {-16000, "Dis", "DIS"},    {-17000, "Ray", "RAYE"},   {-300, "Chute", "?"},
      {-200, "FxDp", "?"},       {-910, "???", "DQB"},      {-150, "???", "?"},
      {-13000, "???", "?"},      {-2500, "???", "?"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.value);
    CSqlChrono t(r.value);
    EXPECT_EQ(t.Text(kHundredths), r.display);
    // %en switches Text to the English words and prints nothing itself; FormatChronoEn gives the
    // same words without it.
    EXPECT_EQ(t.Text("[P10]%en%2m:%2s.%2f"), r.english);
    EXPECT_EQ(FormatChronoEn(r.value, kHundredths), r.english);
  }
  // Zero differs here from Text, which prints "Nt" for the same format.
  EXPECT_EQ(FormatChronoEn(0, kHundredths), "-");
  EXPECT_EQ(FormatChronoEn(83450, "[P10]%en%2m:%2s.%2f"), "01:23.45");
}

TEST(SqlChrono, NullIsZero) {
  CSqlChrono t(5);
  t.Set(0);
  EXPECT_TRUE(t.IsNull());
  t.Set(12);
  t.SetNull(true);
  EXPECT_EQ(t.GetLong(), 0);
  // A null time still writes the number 0 to SQL, although its storage text is empty.
  EXPECT_EQ(t.SqlText(), "0");
  EXPECT_EQ(t.StorageText(), "");
  EXPECT_TRUE(CSqlChrono(0).IsNull());
  CSqlChrono read;
  read.FromString("0");
  EXPECT_FALSE(read.IsNull());  // the storage text reads a 0 back as set
  read.FromString("");
  EXPECT_TRUE(read.IsNull());
  read.FromString("-500");
  EXPECT_EQ(read.GetLong(), -500);

  CSqlChronoOk0 ok(0);
  EXPECT_FALSE(ok.IsNull());
  ok.Set(0);
  EXPECT_FALSE(ok.IsNull());
  std::unique_ptr<CSqlData> copy(ok.New());
  // The variants share the type name "chrono", so only the dynamic cast shows that New kept the
  // class of the original.
  EXPECT_EQ(copy->TypeName(), "chrono");
  EXPECT_NE(dynamic_cast<CSqlChronoOk0*>(copy.get()), nullptr);
  CSqlChronoInv inv(7);
  std::unique_ptr<CSqlData> copyInv(inv.New());
  EXPECT_NE(dynamic_cast<CSqlChronoInv*>(copyInv.get()), nullptr);
  EXPECT_EQ(copyInv->GetLong(), 7);
}

// Digits without separators are split from the right by the format: "12345" in hundredths is 1, 23
// and 45, so 83450, while in tenths it is 12, 34 and 5, so 754500. With separators the fraction is
// decimal and is not cut to the format: "1:02.345" keeps all 345 ms. Status words ignore case, and
// a number behind them is subtracted, so "DSQ12" gives -812.
TEST(SqlChrono, EntryByFormat) {
  struct Row {
    const char* text;
    const char* format;
    int32_t value;  // 0: null
  };
  const Row rows[] = {
      {"12345", kHundredths, 83450},
      {"1.2", kHundredths, 1200},
      {"1:02.3", kHundredths, 62300},
      {"1:02.345", kHundredths, 62345},
      {"0:00", kHundredths, 0},
      {"", kHundredths, 0},
      {"NT", kHundredths, 0},
      {"nq", kHundredths, -400},
      {"abd", kHundredths, -500},
      {"DSQ12", kHundredths, -812},
      {"DSQ2", kHundredths, -802},
      {"IPD1", kHundredths, -651},
      {"dsqx", kHundredths, -800},
      {"ABSCM", kHundredths, -15000},
      {"abs", kHundredths, -600},
      {"EL10", kHundredths, -10000},
      {"el1", kHundredths, -1000},
      {"EL12", kHundredths, -12000},
      {"DNF", kHundredths, -500},
      {"NPS", kHundredths, -650},
      {"DNS", kHundredths, -600},
      {"DIC", kHundredths, -901},
      {"DQB", kHundredths, -910},
      {"chute", kHundredths, -300},
      {"RAYE", kHundredths, -17000},
      {"DES", kHundredths, -700},
      {"xyz", kHundredths, 0},
      {"1234567", kHundredths, 3600000 + 23 * 60000 + 45000 + 670},  // 1h23:45.67
      {"12345", nullptr, 12345},                                       // thousandths
      {"12345", "[P100]%-1h%2m:%2s.%1f", 12 * 60000 + 34000 + 500},
      {"1234", "[P1000]%ok0%2hh%2m:%2s", 12 * 60000 + 34000},
      {"10", "[P60000]%2hh%2m", 10 * 3600000},
      {"12345", "[P10]%xs.%2f", 123450},
      {"1:23,45", "[P10]%xs,%2f", 83450},
      {"83,45", "[P10]%xs,%2f", 83450},
      {"0", "[P10]%xs,%2f", 0},
      {"99999999999999", kHundredths, 0},  // beyond any time: no value
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.text) + " " + (r.format ? r.format : "null"));
    // Starting from 99 exposes a Set that leaves the old value in place, which a fresh null object
    // would hide.
    CSqlChrono t(99);
    t.Set(r.text, r.format);
    EXPECT_EQ(t.GetLong(), r.value);
    // For the "[P10]%xs,%2f" format a result of 0 is checked by value only, not for being null.
    if (r.value == 0 && !(r.format && std::string(r.format) == "[P10]%xs,%2f")) {
      EXPECT_TRUE(t.IsNull());
    }
  }
  CSqlChrono t;
  t.Set(static_cast<const char*>(nullptr), kHundredths);
  EXPECT_TRUE(t.IsNull());
  CSqlChronoOk0 ok(5);
  ok.Set("0:00", kHundredths);
  EXPECT_TRUE(ok.IsNull());  // no digits of value: null, even where 0 is a time
  ok.Set("NQ");
  EXPECT_EQ(ok.GetLong(), -400);
}

// Typed texts that are no time and no status of their own range: null,
// never an exception, never a wrapped number.
TEST(SqlChrono, HostileEntryGivesNull) {
  // Twenty-four digits do not fit even a 64-bit integer, so the parser must notice the overflow
  // while reading, not only at the end.
  const std::string digits24(24, '7');
  struct Row {
    std::string text;
    const char* format;
    int32_t value;  // 0: null
  };
  // The largest time is INT_MAX, 2147483647 ms: 2147483.64 s still fits and 2147483.65 s does not.
  // A sub-number may not reach the next base code: DSQ99 is -800 - 99 = -899, but DSQ100 would be
  // -900. DIC starts at -901, so its 8 already reaches -909, the last code before -910.
  const Row rows[] = {
      {digits24, "[P10]%xs.%2f", 0},
      {digits24, "[P10]%xs,%2f", 0},
      {std::string(16, '9'), "[P10]%xs.%2f", 0},
      {std::string(19, '9'), "[P10]%xs.%2f", 0},
      {std::string(17, '9'), "[P10]%xs,%2f", 0},
      {std::string(19, '9'), "[P10]%xs,%2f", 0},
      {std::string(20, '9') + ":00,00", "[P10]%xs,%2f", 0},
      {"2147483.64", "[P10]%xs.%2f", 2147483640},  // the largest of hundredths
      {"2147483.65", "[P10]%xs.%2f", 0},
      {"21474836,47", "[P10]%xs,%2f", 0},
      {"-5", "[P10]%xs,%2f", 0},  // no status out of a time
      {digits24, kHundredths, 0},
      {"DSQ-5000", kHundredths, 0},
      {"Abd-99999", kHundredths, 0},
      {"ABD2147483647", kHundredths, 0},
      {"ABD" + digits24, kHundredths, 0},
      {"DSQ-5", kHundredths, 0},
      {"DSQ-0", kHundredths, -800},
      {"DSQ+5", kHundredths, -805},
      {"DSQ99", kHundredths, -899},
      {"DSQ100", kHundredths, 0},  // would be Out
      {"ABS49", kHundredths, -649},
      {"ABS50", kHundredths, 0},  // would be Ipd
      {"OUT9", kHundredths, -909},
      {"OUT10", kHundredths, 0},  // would be DQB
      {"DIC8", kHundredths, -909},
      {"DIC9", kHundredths, 0},
      {"DQB89", kHundredths, -999},
      {"DQB90", kHundredths, 0},  // would be El1
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text + " " + r.format);
    CSqlChrono t(99);
    EXPECT_NO_THROW(t.Set(r.text.c_str(), r.format));
    EXPECT_EQ(t.GetLong(), r.value);
    // Unlike the ordinary entry test, a result of 0 must be null here for all formats.
    EXPECT_EQ(t.IsNull(), r.value == 0);
  }
  // A precision too large for an int is held at INT_MAX instead of wrapping.
  EXPECT_EQ(GetChronoPrecision("[P99999999999]%xs"), INT_MAX);

  const std::string grid[] = {"99999999999.5", std::string(30, '9') + ":1.5", "-1.00",
                              "1:-99,00"};
  for (const auto& text : grid) {
    SCOPED_TRACE(text);
    CSqlChrono t(99), s(99);
    ParseChronoEntry(text.c_str(), t);
    ParseChronoEntrySeconds(text.c_str(), s);
    EXPECT_TRUE(t.IsNull());
    EXPECT_TRUE(s.IsNull());
  }
}

// Grid entry splits the text at its separators and assigns the pieces from the right. The last of
// several pieces is a decimal fraction for ParseChronoEntry and whole seconds for
// ParseChronoEntrySeconds, so "1:23,45" is 1 min 23.45 s in one and 1 h 23 min 45 s in the other.
// An empty piece counts as 0, and pieces may exceed 59: "23.456" in the seconds variant is 23 min
// plus 456 s.
TEST(SqlChrono, GridEntry) {
  struct Row {
    const char* text;
    int32_t value;
    int32_t seconds;  // the seconds variant
  };
  const Row rows[] = {
      {"1:23,45", 83450, 23 * 60000 + 45000 + 3600000},
      {"1:23,4", 83400, 23 * 60000 + 4000 + 3600000},
      {"1:23", 1230, 83000},  // two pieces: seconds and hundredths
      {"4.5.6", 4 * 60000 + 5600, 4 * 3600000 + 5 * 60000 + 6000},
      {"1h02m03.4", 3600000 + 2 * 60000 + 3400, 0},
      {"23.456", 23456, 23 * 60000 + 456000},
      {"1::5", 60000 + 500, 3600000 + 5000},
      {"  abd ", -500, -500},
      {"IPD2", -652, -652},
      {"nt", 0, 0},
      {"NQ", -400, -400},
      {"dsq", -800, -800},
      {"dsq3", -803, -803},  // not a grid word: the field entry reads its number
      {"1234", 12 * 60000 + 34000, 12 * 60000 + 34000},
      {"5.", 5000, 5000},  // a separator at the end adds no piece
      {"", 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    CSqlChrono t(99), s(99);
    ParseChronoEntry(r.text, t);
    EXPECT_EQ(t.GetLong(), r.value);
    // This row tests the first parser only, so its seconds column is never compared.
    if (std::string(r.text) == "1h02m03.4") continue;
    ParseChronoEntrySeconds(r.text, s);
    EXPECT_EQ(s.GetLong(), r.seconds);
  }
}

// The precision is the number between "[P" and "]"; without the closing bracket, with a small p or
// for a null format it falls back to 1, meaning thousandths.
TEST(SqlChrono, Precision) {
  EXPECT_EQ(GetChronoPrecision(kHundredths), 10);
  EXPECT_EQ(GetChronoPrecision("[P1000]%2m"), 1000);
  EXPECT_EQ(GetChronoPrecision("[P100"), 1);
  EXPECT_EQ(GetChronoPrecision("%2m"), 1);
  EXPECT_EQ(GetChronoPrecision(nullptr), 1);
  EXPECT_EQ(GetChronoPrecision("[p10]"), 1);
}

TEST(SqlChrono, OrderOfTimesAndStatuses) {
  const std::vector<int32_t> input{61000, 59000, -500, -700, 0, -1000};
  // Takes a factory so that the same input can be sorted as each class; T is whatever the factory
  // returns.
  auto sorted = [&](auto make) {
    using T = decltype(make(0));
    std::vector<T> v;
    for (int32_t n : input) v.push_back(make(n));
    std::stable_sort(v.begin(), v.end(), [](const T& a, const T& b) { return a.Compare(b) < 0; });
    std::vector<int32_t> out;
    for (const auto& t : v) out.push_back(t.GetLong());
    return out;
  };
  // Times come first in ascending order, then statuses by rank rather than by number, and 0 last.
  // The Inv class reverses the times but keeps these statuses in the same order; Ok0 puts 0 first,
  // as the shortest time.
  EXPECT_EQ(sorted([](int32_t n) { return CSqlChrono(n); }),
            (std::vector<int32_t>{59000, 61000, -700, -1000, -500, 0}));
  EXPECT_EQ(sorted([](int32_t n) { return CSqlChronoInv(n); }),
            (std::vector<int32_t>{61000, 59000, -700, -1000, -500, 0}));
  EXPECT_EQ(sorted([](int32_t n) { return CSqlChronoOk0(n); }),
            (std::vector<int32_t>{0, 59000, 61000, -700, -1000, -500}));

  // The whole ladder of classes, and sub-codes inside a class.
  const std::vector<int32_t> ladder{1,      -700,   -12000, -1000,  -400,   -500,   -501,
                                    -800,   -650,   -600,   -900,   -901,   -20000, -15000,
                                    -16000, -17000};
  // Neighbours are compared in both directions, because a sort needs Compare to change sign when
  // its operands are swapped.
  for (size_t i = 0; i + 1 < ladder.size(); ++i) {
    SCOPED_TRACE(ladder[i]);
    EXPECT_LT(CSqlChrono(ladder[i]).Compare(CSqlChrono(ladder[i + 1])), 0);
    EXPECT_GT(CSqlChrono(ladder[i + 1]).Compare(CSqlChrono(ladder[i])), 0);
  }
  // Sub-codes inside a class are reversed too: in the ladder -500 comes before -501, here after
  // it.
  EXPECT_GT(CSqlChronoInv(-500).Compare(CSqlChronoInv(-501)), 0);
  EXPECT_EQ(CSqlChrono(0).Compare(CSqlChrono(-300)), 0);  // all last, equal
  EXPECT_EQ(CSqlChrono(-200).Compare(CSqlChrono(-13000)), 0);
  EXPECT_LT(CSqlChrono(1).Compare(CSqlChrono(INT_MAX)), 0);
  EXPECT_GT(CSqlChrono(INT_MAX).Compare(CSqlChrono(1)), 0);

  // Rank 1 is any time and 100 is the last place, shared by 0 and codes without a rank. Sub-codes
  // take the rank of their class, so -805 gives 17, and El12 ranks ahead of El1.
  EXPECT_EQ(ChronoStatusRank(83450), 1);
  EXPECT_EQ(ChronoStatusRank(-12000), 3);
  EXPECT_EQ(ChronoStatusRank(-1000), 14);
  EXPECT_EQ(ChronoStatusRank(-805), 17);
  EXPECT_EQ(ChronoStatusRank(-17000), 24);
  EXPECT_EQ(ChronoStatusRank(0), 100);
  EXPECT_EQ(ChronoStatusRank(-910), 100);
}

TEST(SqlChrono, SignedGaps) {
  const char* format = "[P10]%-1m%2s.%2f";
  struct Row {
    int32_t value;
    const char* text;
  };
  const Row rows[] = {
      {-1500, "-01.50"},  {2000, "+02.00"},     {0, "+00.00"},
      {-19990, "-19.99"},  {-61500, "-1:01.50"}, {-25000, "-25.00"},
      {-20010, "-20.01"},  {-20000, ""},  // the empty marker of the gap computations
      {INT_MIN, "-31:23.64"},
  };
  for (const auto& r : rows) {
    // A gap is a signed duration, so -500 or -1500 is no status here; only -20000 prints empty.
    // INT_MIN has no positive 32-bit counterpart, yet must print: 2147483648 ms is 596 h 31 min
    // 23.648 s, and as the format has no hours, "-31:23.64" remains.
    CSqlChronoEcart gap(r.value);
    EXPECT_EQ(gap.Text(format), r.text) << r.value;
  }
}
