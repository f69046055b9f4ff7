/*
 * Checks printf-style formatting where the format text comes from data and so cannot be checked by
 * the compiler. The Format calls return the text, while the Try calls also report whether the
 * format suits the type of the value. The last test covers the other direction, reading a number
 * as a user types it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/DataFormat.h"

// Values stay 32 bits wide whatever length the format names, so -1 with %lu gives 4294967295 and
// not a 64-bit number. Only %hd narrows further: 70000 - 65536 = 4464.
TEST(DataFormat, IntegersAsThirtyTwoBitValues) {
  struct Case { const char* format; int32_t value; const char* want; } cases[] = {
      {"%-ld", 42, "42"},          {"%-ld", -7, "-7"},        {"%#02d", 5, "05"},
      {"%3d pts", 7, "  7 pts"},   {"%x", -1, "ffffffff"},    {"%lu", -1, "4294967295"},
      {"%hd", 70000, "4464"},      {"%I64d", INT_MIN, "-2147483648"},
      {"Dossard %-d", 12, "Dossard 12"}, {"100%%", 3, "100%"}, {"sans valeur", 3, "sans valeur"},
      {"%c", 65, "A"},             {"%d", INT_MIN, "-2147483648"}, {"%-d", 0, "0"},
      {"%i|", INT_MAX, "2147483647|"}, {"Tps%-d", 2, "Tps2"}, {"%--lld", INT_MIN, "-2147483648"},
      {"%ld", 0, "0"},             {"%-ldx", 4, "4x"},        {"%lll", 4, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatInt(c.format, c.value), c.want) << c.format;
}

TEST(DataFormat, DoublesAndTexts) {
  EXPECT_EQ(FormatDouble("%-.2lf", 12.5), "12.50");
  EXPECT_EQ(FormatDouble("%6.1lf", 14.5), "  14.5");
  EXPECT_EQ(FormatDouble("%-lf", 1.0), "1.000000");
  EXPECT_EQ(FormatText("[%-10s]", "abc"), "[abc       ]");
  EXPECT_EQ(FormatText("", "abc"), "");
  EXPECT_EQ(FormatUInt("%-lu", 4000000000u), "4000000000");
  // The value decides the sign here, not the format: %d still prints 4000000000 and not a negative
  // number.
  EXPECT_EQ(FormatUInt("%-d", 4000000000u), "4000000000");
  EXPECT_EQ(FormatDouble("%.70lf", 1.0), "1." + std::string(70, '0'));
}

// The fixed-point forms are written without printf: the same digits and
// the same rounding of the exact binary value (ties to even) as printf.
TEST(DataFormat, FixedPointAsPrintfWritesIt) {
  EXPECT_EQ(FormatDouble("%.2lf", 0.125), "0.12");
  // 2.675 has no exact binary form and is stored slightly below, so it rounds down; 0.125 is exact
  // and a true tie, which goes to the even digit.
  EXPECT_EQ(FormatDouble("%.2lf", 2.675), "2.67");
  EXPECT_EQ(FormatDouble("%.0lf", 2.5), "2");
  EXPECT_EQ(FormatDouble("%-.3lf", -0.0), "-0.000");
  const char* formats[] = {"%.2lf", "%-.3lf", "%.0f", "%-lf", "%.1Lf", "%.12lf", "Pts %.2lf !", "%--.4f"};
  const double values[] = {0.0, -0.0, 0.5, 1.5, 0.005, 0.015, 1.005, 10.0 + 4999 / 100.0, -12.345, 1e-7, 123456789.125,
                           1e22, -1e300, 9.9999995, 0.1 + 0.2, std::nan(""), -INFINITY, INFINITY};
  for (const char* f : formats)
    for (double v : values) {
      char want[512];
      std::string printf_format = f;
      // printf would read a long double for "L", but v is a double, which is undefined behaviour;
      // the expected text is made without it.
      if (const size_t l = printf_format.find('L'); l != std::string::npos) printf_format.erase(l, 1);
      std::snprintf(want, sizeof want, printf_format.c_str(), v);
      EXPECT_EQ(FormatDouble(f, v), want) << f << " " << v;
    }
}

TEST(DataFormat, FormatsThatDoNotFitAreRefused) {
  // Each of these would make printf misread its arguments, write to memory, run to a huge width or
  // meet an incomplete conversion. The output starts as "x" to show that a refusal empties it.
  const char* refused[] = {"%s", "%d %d", "%*d", "%n", "%1$d", "%", "%99999d", "%.99999d", "%ls", "%Lf"};
  for (const char* f : refused) {
    CString out = "x";
    EXPECT_FALSE(TryFormatInt(out, f, 1)) << f;
    EXPECT_TRUE(out.IsEmpty());
  }
  CString out;
  EXPECT_FALSE(TryFormatDouble(out, "%d", 1.5));
  EXPECT_FALSE(TryFormatText(out, "%d", "a"));
  EXPECT_FALSE(TryFormatText(out, "%s%s", "a"));
  // %Lf is refused for an integer but accepted for a double, which must then be printed as a
  // double.
  EXPECT_TRUE(TryFormatDouble(out, "%Lf", 1.5));
}

TEST(DataFormat, DecimalsAsTyped) {
  // Comma and point both work and surrounding blanks are ignored, but trailing characters refuse
  // the whole text. So does 1e999, which is beyond the range of a double.
  const struct {
    const char* text;
    bool read;
    double value;
  } cases[] = {{"12,5", true, 12.5}, {" 3.25 \r\n", true, 3.25}, {"-0,75", true, -0.75}, {"", false, 0},
               {"  ", false, 0},     {"abc", false, 0},         {"12,5x", false, 0},    {"1e999", false, 0}};
  for (const auto& c : cases) {
    double value = 0;
    EXPECT_EQ(ReadDecimal(c.text, value), c.read) << c.text;
    if (c.read) { EXPECT_DOUBLE_EQ(value, c.value) << c.text; }
  }
}
