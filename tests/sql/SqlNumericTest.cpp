// Integers, floating point, ranks and marks: parsing, display, order and the
// operator codes, with the divisions and overflows that used to crash.
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "sql/SqlValues.h"
#include "tests/support/TestSupport.h"

// Unchecked parsing takes the number at the front of the text and ignores the rest. Text without a
// number gives 0 and is not null; empty text gives null. SetChecked, tested at the end, refuses
// such trailing text instead.
TEST(SqlNumeric, ParsingTexts) {
  CSqlDouble d;
  d.Set("12,5");
  EXPECT_DOUBLE_EQ(d.GetDouble(), 12.5);
  EXPECT_EQ(d.Text(), "12.50");
  EXPECT_EQ(d.SqlText(), "12.500000");
  d.Set("  -3.25abc");
  EXPECT_DOUBLE_EQ(d.GetDouble(), -3.25);
  d.Set("abc");
  EXPECT_FALSE(d.IsNull());
  EXPECT_DOUBLE_EQ(d.GetDouble(), 0.0);
  d.Set("");
  EXPECT_TRUE(d.IsNull());
  // A null double still returns a number, -9999.99, so callers must ask IsNull before using it.
  EXPECT_DOUBLE_EQ(d.GetDouble(), -9999.99);
  EXPECT_EQ(d.Text(), "");

  CSqlShort s;
  s.Set("70000");
  // The number is cut to 16 bits: 70000 - 65536 = 4464. GetLong returns the cut number too, not
  // the one typed.
  EXPECT_EQ(s.GetShort(), 4464);
  EXPECT_EQ(s.GetLong(), 4464);
  s.Set(int16_t(-5));
  EXPECT_EQ(s.GetLong(), -5);
  s.Set(static_cast<const char*>(nullptr));
  EXPECT_TRUE(s.IsNull());
  EXPECT_EQ(s.GetShort(), -5);  // the number is left as it was

  CSqlLong l;
  l.Set(" 42 km");
  EXPECT_EQ(l.GetLong(), 42);
  l.Set("x");
  EXPECT_FALSE(l.IsNull());
  EXPECT_EQ(l.GetLong(), 0);
}

TEST(SqlNumeric, DisplayFormats) {
  struct Row {
    double value;
    const char* format;
    const char* text;
  };
  // A null or empty format falls back to two decimals, and so does one whose conversion does not
  // take a double: printf would read the argument as another type. 1.005 has no exact binary form
  // and lies just below, so it rounds to 1.00.
  const Row doubles[] = {
      {3.14159, nullptr, "3.14"},   {3.14159, "", "3.14"},     {3.14159, "%-.3lf", "3.142"},
      {2.5, "%5.1lf", "  2.5"},     {1.005, "%.2lf", "1.00"},  // printf rounding, binary value
      {7.0, "%d", "7.00"},          // refused: the default format
      {1e300, "%-.2lf", nullptr},   // long but bounded
  };
  for (const auto& r : doubles) {
    CSqlDouble d(r.value);
    if (r.text) {
      EXPECT_EQ(d.Text(r.format), r.text) << (r.format ? r.format : "null");
    } else {
      // 1e300 has 301 digits before the point, so the text must not be cut at a small buffer's
      // size.
      EXPECT_GT(d.Text(r.format).GetLength(), 300);
    }
  }
  CSqlLong l(-42);
  EXPECT_EQ(l.Text(), "-42");
  EXPECT_EQ(l.Text("%05ld"), "-0042");
  // A hexadecimal format is accepted and shows the 32-bit two's complement of -42.
  EXPECT_EQ(l.Text("%x"), "ffffffd6");
  // %s and %n would make printf treat the number as an address, so both give the plain decimal
  // form.
  EXPECT_EQ(l.Text("%s"), "-42");   // refused: the default
  EXPECT_EQ(l.Text("%n"), "-42");
  CSqlShort s(int16_t(7));
  EXPECT_EQ(s.Text("%#03d"), "007");
  // Ordinary text around the conversion is kept.
  EXPECT_EQ(s.Text("N%d"), "N7");
}

TEST(SqlNumeric, ComputeCodes) {
  struct Row {
    char op;
    int32_t a;
    int32_t b;
    bool isNull;
    int32_t result;
  };
  // Division truncates toward zero: -7 / 2 is -3, not -4. 'M' and 'm' give the larger and the
  // smaller operand, and an unknown code gives null.
  const Row longs[] = {
      {'*', 6, 7, false, 42},
      {'+', 6, 7, false, 13},
      {'-', 6, 7, false, -1},
      {'/', 7, 2, false, 3},
      {'/', -7, 2, false, -3},
      {'M', 4, 9, false, 9},
      {'m', 4, 9, false, 4},
      {'?', 4, 9, true, 0},
      {'/', 7, 0, true, 0},             // division by zero: null, not a crash
      {'/', INT_MIN, -1, true, 0},      // the quotient does not fit
      {'+', INT_MAX, 1, false, INT_MIN},  // 32-bit results wrap
  };
  // Each row runs through the three overloads, with a cell, an int32_t and a double as second
  // operand, and they must agree, also on division by zero and on INT_MIN / -1.
  for (const auto& r : longs) {
    SCOPED_TRACE(std::string(1, r.op) + " " + std::to_string(r.a) + " " + std::to_string(r.b));
    CSqlLong a(r.a), b(r.b), v1, v2, v3;
    v1.Compute(r.op, a, b);
    v2.Compute(r.op, a, r.b);
    v3.Compute(r.op, a, static_cast<double>(r.b));
    for (CSqlLong* v : {&v1, &v2, &v3}) {
      EXPECT_EQ(v->IsNull(), r.isNull);
      // The result column of a null row is filler and is not compared.
      if (!r.isNull) {
        EXPECT_EQ(v->GetLong(), r.result);
      }
    }
  }

  CSqlShort sa(int16_t(-32768)), sb(int16_t(-1)), s;
  // The same division by -1 that makes a long null gives a short a value: the quotient 32768 fits
  // in an int and wraps only when stored.
  s.Compute('/', sa, sb);  // 32768 wraps in 16 bits
  EXPECT_FALSE(s.IsNull());
  EXPECT_EQ(s.GetShort(), -32768);
  s.Compute('/', sa, CSqlShort(int16_t(0)));
  EXPECT_TRUE(s.IsNull());
  // 90000 - 65536 = 24464 is what remains in 16 bits.
  s.Compute('*', CSqlShort(int16_t(300)), CSqlShort(int16_t(300)));
  EXPECT_EQ(s.GetShort(), static_cast<int16_t>(90000));
  // 65537 becomes 1 before the sum, so the result is 1 + 1.
  s.Compute('+', CSqlShort(int16_t(1)), 65537);  // a long operand is cut to 16 bits
  EXPECT_EQ(s.GetShort(), 2);

  CSqlLong big(5), out;
  out.Compute('+', big, 1e12);  // a double outside the 32-bit range is INT_MIN
  EXPECT_EQ(out.GetLong(), INT_MIN + 5);
  // The double loses its decimals before the operation: 5 + 2 = 7 here, and 5 - 2 = 3 below.
  // Truncating after the sum would turn 5 - 2.9 = 2.1 into 2.
  out.Compute('+', big, 2.9);
  EXPECT_EQ(out.GetLong(), 7);
  out.Compute('+', big, -2.9);
  EXPECT_EQ(out.GetLong(), 3);
  CSqlLong nullLong;
  // A null on either side makes the result null.
  out.Compute('+', nullLong, 1);
  EXPECT_TRUE(out.IsNull());
  out.Compute('+', big, nullLong);
  EXPECT_TRUE(out.IsNull());

  CSqlDouble x(7), y(2), d;
  d.Compute('/', x, y);
  EXPECT_DOUBLE_EQ(d.GetDouble(), 3.5);
  // Unlike the integers, a double divided by zero is not null: it holds infinity.
  d.Compute('/', x, 0.0);
  EXPECT_TRUE(std::isinf(d.GetDouble()));
  d.Compute('M', x, y);
  EXPECT_DOUBLE_EQ(d.GetDouble(), 7);
  d.Compute('m', x, 2);
  EXPECT_DOUBLE_EQ(d.GetDouble(), 2);
  // Result and operands are one object, so Compute must read both operands before it changes the
  // result: 2 + 2 = 4.
  d.Compute('+', d, d);  // the value itself as both operands
  EXPECT_DOUBLE_EQ(d.GetDouble(), 4);
  d.Compute('%', x, y);
  EXPECT_TRUE(d.IsNull());
}

TEST(SqlNumeric, LongCompareDoesNotOverflow) {
  // Subtracting these two does not fit 32 bits: INT_MIN + 1 - INT_MAX wraps to 2, which would put
  // the smaller number last. Compare therefore cannot rest on the sign of a 32-bit difference.
  CSqlLong lo(INT_MIN + 1), hi(INT_MAX), n;
  EXPECT_LT(lo.Compare(hi), 0);
  EXPECT_GT(hi.Compare(lo), 0);
  EXPECT_EQ(hi.Compare(CSqlLong(INT_MAX)), 0);
  EXPECT_GT(hi.Compare(n), 0);
  EXPECT_LT(n.Compare(lo), 0);
  EXPECT_EQ(n.Compare(CSqlLong()), 0);
  // The difference, -60000, does not fit 16 bits and would wrap to a positive 5536.
  CSqlShort a(int16_t(-30000)), b(int16_t(30000));
  EXPECT_LT(a.Compare(b), 0);
  CSqlDouble d1(1.5), d2(2.5);
  EXPECT_EQ(d1.Compare(d2), -1);
  EXPECT_EQ(d2.Compare(d1), 1);
  EXPECT_EQ(d1.Compare(CSqlDouble(1.5)), 0);
}

TEST(SqlNumeric, RanksOrderAndDisplay) {
  // Rank 0 is a value, not a null: it displays as nothing but goes into SQL as 0. No rank at all
  // is null and holds -1.
  CSqlClt zero(0);
  EXPECT_FALSE(zero.IsNull());
  EXPECT_EQ(zero.Text(), "");
  EXPECT_EQ(zero.SqlText(), "0");
  CSqlClt none;
  EXPECT_TRUE(none.IsNull());
  EXPECT_EQ(none.GetLong(), -1);
  EXPECT_EQ(none.SqlText(), "null");
  std::unique_ptr<CSqlData> copy(none.New());
  EXPECT_TRUE(copy->IsNull()) << "a copy of no rank has none";
  EXPECT_EQ(copy->GetLong(), -1);
  EXPECT_EQ(copy->SqlText(), "null");
  CSqlClt first(1);
  // SetNull must put back -1, or the old rank 1 would still be read through GetLong.
  first.SetNull(true);
  EXPECT_EQ(first.GetLong(), -1);

  // Positive ranks come first in ascending order, then 0, then the negative ones from -1 downward,
  // so competitors without a positive rank end up after the ranked ones.
  std::vector<CSqlClt> ranks{CSqlClt(3), CSqlClt(-1), CSqlClt(1), CSqlClt(0), CSqlClt(INT_MAX),
                             CSqlClt(INT_MIN)};
  std::stable_sort(ranks.begin(), ranks.end(),
                   [](const CSqlClt& a, const CSqlClt& b) { return a.Compare(b) < 0; });
  std::vector<int32_t> order;
  for (const auto& r : ranks) order.push_back(r.GetLong());
  EXPECT_EQ(order, (std::vector<int32_t>{1, 3, INT_MAX, 0, -1, INT_MIN}));
}

TEST(SqlNumeric, MarksDisplayAndOrder) {
  struct Row {
    double value;
    const char* format;
    const char* text;
  };
  // Four exact values stand for status words, and -100000 displays as nothing. The value -100650
  // matches no word, so it is formatted like a number. Without a format a mark shows six decimals.
  const Row rows[] = {
      {-100600, nullptr, "Abs"}, {-100500, nullptr, "Abd"}, {-100800, nullptr, "Dsq"},
      {-100900, nullptr, "Out"}, {-100000, nullptr, ""},    {-100000.05, nullptr, ""},
      {14.5, "%6.1lf", "  14.5"}, {14.5, nullptr, "14.500000"}, {-3.5, "%.1lf", "-3.5"},
      {-100650, "%.0lf", "-100650"},
  };
  for (const auto& r : rows) {
    CSqlNote n(r.value);
    EXPECT_EQ(n.Text(r.format), r.text) << r.value;
  }
  CSqlNote abs(-100600);
  EXPECT_EQ(abs.StorageText(), "Abs");
  CSqlNote read;
  // The unchecked reader does not know the status words: "Abs" has no leading number and gives 0.
  // FromStringChecked does know them, so a stored status survives only through the checked read.
  read.FromString("Abs");
  EXPECT_DOUBLE_EQ(read.GetDouble(), 0.0);
  CSqlNote empty;
  EXPECT_EQ(empty.Text(), "");
  empty.SetNull(true);
  // A null mark holds -900, which the copy must keep along with its null state.
  EXPECT_DOUBLE_EQ(empty.GetDouble(), -900.0);
  std::unique_ptr<CSqlData> copy(empty.New());
  EXPECT_TRUE(copy->IsNull()) << "a copy of no mark has none";
  EXPECT_DOUBLE_EQ(copy->GetDouble(), -900.0);
  EXPECT_EQ(copy->SqlText(), "null");

  // Three-way, larger mark first; a sort by it is stable and complete.
  CSqlNote a(12), b(15);
  // The order is reversed: the larger mark compares as less, so 15 comes before 12.
  EXPECT_LT(b.Compare(a), 0);
  EXPECT_GT(a.Compare(b), 0);
  EXPECT_EQ(a.Compare(CSqlNote(12)), 0);
  // -100000 is the smallest number here, so the reversed order puts it last without a special
  // case. std::sort needs a strict ordering, which Compare(y) < 0 gives by being false for equal
  // marks.
  std::vector<CSqlNote> marks{CSqlNote(12), CSqlNote(-100000), CSqlNote(18.5), CSqlNote(15)};
  std::sort(marks.begin(), marks.end(),
            [](const CSqlNote& x, const CSqlNote& y) { return x.Compare(y) < 0; });
  EXPECT_DOUBLE_EQ(marks[0].GetDouble(), 18.5);
  EXPECT_DOUBLE_EQ(marks[1].GetDouble(), 15);
  EXPECT_DOUBLE_EQ(marks[2].GetDouble(), 12);
  EXPECT_DOUBLE_EQ(marks[3].GetDouble(), -100000);
}

TEST(SqlNumeric, CopiesAndByteCopy) {
  CSqlLong src(77), dst;
  src.CopyTo(dst);
  EXPECT_EQ(dst.GetLong(), 77);
  EXPECT_FALSE(dst.IsNull());
  CSqlLong nullSrc;
  // Copying a null must also clear the target, which held 77 a moment ago.
  nullSrc.CopyTo(dst);
  EXPECT_TRUE(dst.IsNull());
  CSqlDouble d(2.25);
  std::unique_ptr<CSqlData> copy(d.New());
  EXPECT_DOUBLE_EQ(copy->GetDouble(), 2.25);
  CSqlShort nullShort;
  std::unique_ptr<CSqlData> copy2(nullShort.New());
  EXPECT_TRUE(copy2->IsNull());
}

// A number made null forgets what it held and gives the null value of its
// kind.
TEST(SqlNumeric, ANumberMadeNullHoldsTheNullValueOfItsKind) {
  // The value is held through its base class, so SetNull and GetLong are tested as virtual calls
  // on four kinds of number. The second field is what GetLong must return once the value is null:
  // 0, except -1 for a rank.
  struct Case {
    std::unique_ptr<CSqlData> value;
    int32_t null;
  };
  Case cases[] = {{std::make_unique<CSqlShort>(int16_t{12}), 0},
                  {std::make_unique<CSqlLong>(12), 0},
                  {std::make_unique<CSqlChrono>(12), 0},
                  {std::make_unique<CSqlClt>(12), -1}};
  for (Case& c : cases) {
    CString type;
    SCOPED_TRACE(c.value->GetTypeName(type).GetString());
    c.value->SetNull(true);
    EXPECT_TRUE(c.value->IsNull());
    EXPECT_EQ(c.value->GetLong(), c.null);
  }
}

// The reader of numbers from a file's text: a whole number, or a decimal
// with a point or a comma, that fits its type; anything else refused.
TEST(SqlNumeric, TheReaderOfNumbersRefusesWhatIsNotANumberOfItsType) {
  struct Case {
    const char* text;
    bool isShort, isLong, isDecimal;
    double value;
  };
  // Each text goes to the three readers, and the flags say which accept it: 32768 is one too many
  // for a short, 2147483648 one too many for a long, and both remain decimals. Exponents,
  // hexadecimal, nan and inf are refused even where the C library's strtod would take them.
  const Case cases[] = {
      {"12", true, true, true, 12},
      {"  -7 ", true, true, true, -7},
      {"+3", true, true, true, 3},
      {"32767", true, true, true, 32767},
      {"-32768", true, true, true, -32768},
      {"32768", false, true, true, 32768},
      {"70000", false, true, true, 70000},
      {"2147483647", false, true, true, 2147483647.0},
      {"-2147483648", false, true, true, -2147483648.0},
      {"2147483648", false, false, true, 2147483648.0},
      {"99999999999", false, false, true, 99999999999.0},
      {"99999999999999999999999", false, false, true, 1e23},
      {"12,5", false, false, true, 12.5},
      {"12.50", false, false, true, 12.5},
      {"-0.25", false, false, true, -0.25},
      {"12,5x", false, false, false, 0},
      {"12.5.1", false, false, false, 0},
      {"1,2,3", false, false, false, 0},
      {"1e400", false, false, false, 0},
      {"1e5", false, false, false, 0},
      {"nan", false, false, false, 0},
      {"inf", false, false, false, 0},
      {"-inf", false, false, false, 0},
      {"0x1A", false, false, false, 0},
      {"12 3", false, false, false, 0},
      {" 42 km", false, false, false, 0},
      {"-", false, false, false, 0},
      {"+-1", false, false, false, 0},
      {".", false, false, false, 0},
      {"x", false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // 99 is no value in the table, so an output that still holds it was not written.
    int16_t s = 99;
    int32_t l = 99;
    double d = 99;
    EXPECT_EQ(ReadShortNumber(c.text, s), c.isShort);
    EXPECT_EQ(ReadLongNumber(c.text, l), c.isLong);
    EXPECT_EQ(ReadDecimalNumber(c.text, d), c.isDecimal);
    // A refused text leaves the output as it was.
    EXPECT_EQ(s, c.isShort ? static_cast<int16_t>(c.value) : 99);
    // The cast runs only for accepted texts; converting a double that does not fit the integer
    // type is undefined.
    EXPECT_EQ(l, c.isLong ? static_cast<int32_t>(c.value) : 99);
    EXPECT_DOUBLE_EQ(d, c.isDecimal ? c.value : 99);
  }
  // A decimal of 400 digits is no finite double.
  double huge = 0;
  // The largest finite double is about 1.8e308, far below a number of 400 digits.
  EXPECT_FALSE(ReadDecimalNumber(std::string(400, '9').c_str(), huge));
  int64_t w = 5;
  // One above INT64_MAX is refused, yet the same digits with a minus sign are INT64_MIN and fit.
  // The sign must count while the digits are read: the positive magnitude has no place in an
  // int64_t.
  EXPECT_FALSE(ReadWholeNumber("9223372036854775808", INT64_MIN, INT64_MAX, w));
  EXPECT_TRUE(ReadWholeNumber("-9223372036854775808", INT64_MIN, INT64_MAX, w));
  EXPECT_EQ(w, INT64_MIN);
  // For the bare reader, empty and null texts are refusals. The cells below accept an empty text
  // and become null.
  EXPECT_FALSE(ReadWholeNumber("", INT64_MIN, INT64_MAX, w));
  EXPECT_FALSE(ReadWholeNumber(nullptr, INT64_MIN, INT64_MAX, w));
}

// The cells' checked reads: the same refusals, the value kept; an empty or
// blank text is a null cell.
TEST(SqlNumeric, CellsReadFileTextsCheckedAndKeepTheirValueOnARefusal) {
  CSqlLong bib(12);
  // Both checked entries return false on a refusal and leave the number and its null state alone,
  // so 12 is still there after the two calls.
  EXPECT_FALSE(bib.SetChecked("99999999999"));
  EXPECT_FALSE(bib.FromStringChecked("12abc"));
  EXPECT_EQ(bib.GetLong(), 12);
  EXPECT_FALSE(bib.IsNull());
  EXPECT_TRUE(bib.FromStringChecked(" 1215 "));
  EXPECT_EQ(bib.GetLong(), 1215);
  // True here means the text was accepted, not that there is a number: a blank text makes the cell
  // null.
  EXPECT_TRUE(bib.SetChecked("  "));
  EXPECT_TRUE(bib.IsNull());

  CSqlShort year(int16_t{5});
  // The unchecked Set would store 4464 for this text.
  EXPECT_FALSE(year.SetChecked("70000"));
  EXPECT_EQ(year.GetShort(), 5);
  EXPECT_TRUE(year.SetChecked("1987"));
  EXPECT_EQ(year.GetShort(), 1987);

  CSqlDouble points(3.5);
  for (const char* bad : {"12,5x", "1e400", "nan", "inf"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(points.SetChecked(bad));
    EXPECT_FALSE(points.FromStringChecked(bad));
    EXPECT_DOUBLE_EQ(points.GetDouble(), 3.5);
  }
  EXPECT_TRUE(points.SetChecked("12,5"));
  EXPECT_DOUBLE_EQ(points.GetDouble(), 12.5);
  EXPECT_TRUE(points.FromStringChecked(""));
  EXPECT_TRUE(points.IsNull());

  CSqlClt rank;
  EXPECT_FALSE(rank.SetChecked("2147483648"));
  EXPECT_TRUE(rank.SetChecked("3"));
  EXPECT_EQ(rank.GetLong(), 3);

  // A field passes its format; a number's check is the same.
  CSqlField field(new CSqlLong, "Dossard", "%-ld");
  // The field's value starts as null and must still be null after the refusal.
  EXPECT_FALSE(field.SetChecked("99999999999"));
  EXPECT_TRUE(field.GetValue()->IsNull());
  EXPECT_TRUE(field.SetChecked("42"));
  EXPECT_EQ(field.GetValue()->GetLong(), 42);

  // A race time's storage text is its milliseconds, checked; a typed time
  // still goes through the entry parser.
  CSqlChrono time;
  EXPECT_FALSE(time.FromStringChecked("99999999999"));
  // 65230 ms is 60000 + 5230, the same time as the typed 1:05.23 below.
  EXPECT_TRUE(time.FromStringChecked("65230"));
  EXPECT_EQ(time.GetLong(), 65230);
  // For a race time, a stored 0 is accepted and means no time: the value becomes null.
  EXPECT_TRUE(time.FromStringChecked("0"));
  EXPECT_TRUE(time.IsNull());
  EXPECT_TRUE(time.SetChecked("1:05.23", "[P10]%-1h%-1m%2s.%2f"));
  EXPECT_EQ(time.GetLong(), 65230);

  // A mark's storage text of a status is its word: read back as that status.
  struct Word {
    const char* text;
    double mark;
  };
  for (const Word& w : {Word{"Abs", -100600}, Word{"Abd", -100500}, Word{"Dsq", -100800},
                        Word{"Out", -100900}, Word{"14.5", 14.5}}) {
    SCOPED_TRACE(w.text);
    CSqlNote mark;
    // Here "Abs" gives -100600, where the unchecked FromString gave 0.
    EXPECT_TRUE(mark.FromStringChecked(w.text));
    EXPECT_DOUBLE_EQ(mark.GetDouble(), w.mark);
    EXPECT_EQ(mark.StorageText(), CSqlNote(w.mark).StorageText());
  }
  CSqlNote mark(14.5);
  // A status must match its word in full: "Absent" begins with "Abs" but is neither that word nor
  // a number, so the mark keeps 14.5.
  EXPECT_FALSE(mark.SetChecked("Absent"));
  EXPECT_DOUBLE_EQ(mark.GetDouble(), 14.5);

  // The texts: a check of their own length is not this reader's.
  CSqlString name;
  // The same text was refused by the long cell above; a string cell takes it unchanged.
  EXPECT_TRUE(name.SetChecked("12abc"));
  EXPECT_EQ(name.Text(), "12abc");
}
