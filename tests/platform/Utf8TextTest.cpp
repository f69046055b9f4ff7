#include "platform/Utf8Text.h"

#include <gtest/gtest.h>

TEST(Utf8Text, EveryWindows1252CharacterGoesToUtf8AndIsRepairedBack) {
  // The whole range above ASCII, the euro sign and Œ Š Ž œ š ž Ÿ included.
  CString all;
  for (int b = 0x20; b < 0x100; ++b) all += static_cast<char>(b);
  CString utf8 = AnsiToUtf8Text(all);
  EXPECT_EQ(AnsiToUtf8Text("\x80"), "\xE2\x82\xAC");
  EXPECT_EQ(AnsiToUtf8Text("\x8C\xE9"), "\xC5\x92\xC3\xA9");
  CString back;
  RepairUtf8Text(utf8, back);
  EXPECT_EQ(back, all);

  CString inPlace("Ecole d'\xE9t\xE9");
  EXPECT_EQ(AnsiToUtf8(inPlace), "Ecole d'\xC3\xA9t\xC3\xA9");
}

TEST(Utf8Text, RepairKeepsWhatIsNotAWindows1252Character) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Dupont-Martin", "Dupont-Martin"},            // plain ASCII
      {"", ""},
      {"Ren\xC3\xA9", "Ren\xE9"},                    // ASCII before a sequence
      {"d\xE9j\xE0", "d\xE9j\xE0"},                  // already Windows-1252
      {"\xC3", "\xC3"},                              // a sequence cut short
      {"\xC3\xA9\xC3", "\xE9\xC3"},
      {"\xC1\x81", "\xC1\x81"},                      // overlong form of 'A'
      {"\xE4\xB8\xAD", "\xE4\xB8\xAD"},              // a character Windows-1252 lacks
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},      // outside the first plane
      {"\xC2\xB0 \xC2\xA7", "\xB0 \xA7"},
      {"5\xE2\x82\xAC \xC5\xA0", "5\x80 \x8A"},
  };
  for (const Case& c : cases) {
    CString out;
    RepairUtf8Text(c.in, out);
    EXPECT_EQ(out, c.out) << c.in;
  }
}
