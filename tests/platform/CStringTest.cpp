/*
 * Checks the CString class, which holds text as single Windows-1252 bytes while the source files
 * and the disk use UTF-8. The first tests cover the conversion in both directions, the later ones
 * the editing, searching, comparing, splitting and formatting calls. Positions and lengths
 * therefore count bytes that are also characters, and positions outside the text give neutral
 * results instead of errors.
 */
#include <gtest/gtest.h>

#include "platform/CString.h"

TEST(CString, LiteralsAreWindows1252Bytes) {
  CString s = "Exécution œ €"_w;
  // One byte for each character: the same text takes 17 bytes in UTF-8, where é and œ need two and
  // € three.
  ASSERT_EQ(s.GetLength(), 13);
  EXPECT_EQ(static_cast<unsigned char>(s[2]), 0xE9);
  EXPECT_EQ(static_cast<unsigned char>(s[10]), 0x9C);
  EXPECT_EQ(static_cast<unsigned char>(s[12]), 0x80);
  EXPECT_EQ(cp1252::ToUtf8(s.str()), "Exécution œ €");
  EXPECT_EQ(cp1252::FromUtf8("Août ☃"), std::string("Ao\xFBt ?"));
}

TEST(CString, Utf8ConversionRefusesOverlongFormsAndKeepsEveryByte) {
  struct Case {
    std::string utf8, text;
  } cases[] = {
      {"a\xC0\xAF" "b", "a??b"},             // not a "/"
      {"\xC0\xA7", "??"},                  // not a quote
      {std::string("\xC0\x80", 2), "??"},  // not a zero
      {"\xE0\x80\xAF", "???"},
      {"\xF0\x80\x80\xAF", "????"},
      {"\xC1\xBF", "??"},
      {"\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", "\x81\x8D\x8F\x90\x9D"},
      {"\xC2\x80", "?"},  // U+0080 is no byte: 0x80 is the euro sign
      {"\xE2\x82\xAC\xC3\xA9", "\x80\xE9"},
  };
  for (const Case& c : cases) EXPECT_EQ(cp1252::FromUtf8(c.utf8), c.text) << c.text;

  // The round trip holds only if no two of the 256 bytes share a code point, including the five
  // that Windows-1252 leaves undefined. The zero byte is among them, so lengths cannot come from a
  // terminator.
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  EXPECT_EQ(cp1252::FromUtf8(cp1252::ToUtf8(every)), every);
}

// A negative start counts as 0, a count past the end is cut, and a start past the end gives an
// empty text.
TEST(CString, ExtractionOutOfRangeIsNeutral) {
  CString s = "Slalom";
  struct Case { CString got; const char* want; } cases[] = {
      {s.Mid(2), "alom"},      {s.Mid(2, 2), "al"},   {s.Mid(-3, 2), "Sl"},
      {s.Mid(10), ""},         {s.Mid(4, 99), "om"},  {s.Left(-1), ""},
      {s.Left(99), "Slalom"},  {s.Right(3), "lom"},   {s.Right(0), ""},
      {s.SpanIncluding("lSa"), "Slal"}, {s.SpanExcluding("o"), "Slal"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_EQ(s.GetAt(99), '\0');
}

TEST(CString, SearchAndEdit) {
  CString s = "a,b,,c";
  EXPECT_EQ(s.Find(','), 1);
  // The result counts from the start of the text, not from the position where the search began.
  EXPECT_EQ(s.Find(',', 2), 3);
  EXPECT_EQ(s.Find(",,"), 3);
  EXPECT_EQ(s.Find('x'), -1);
  EXPECT_EQ(s.Find(',', 99), -1);
  EXPECT_EQ(s.ReverseFind(','), 4);
  EXPECT_EQ(s.FindOneOf("cb"), 2);
  // Replace returns the number of replacements and does not search inside what it has put in. An
  // empty search text changes nothing; Insert and Delete return the new length.
  EXPECT_EQ(s.Replace(",", ";;"), 3);
  EXPECT_EQ(s, "a;;b;;;;c");
  EXPECT_EQ(s.Replace("", "x"), 0);
  EXPECT_EQ(s.Remove(';'), 6);
  EXPECT_EQ(s.Insert(1, "-"), 4);
  EXPECT_EQ(s, "a-bc");
  EXPECT_EQ(s.Delete(1, 2), 2);
  EXPECT_EQ(s, "ac");
  CString t = "  x y \t";
  EXPECT_EQ(CString(t).Trim(), "x y");
  EXPECT_EQ(CString(t).TrimLeft(), "x y \t");
  EXPECT_EQ(CString("xxaxx").Trim('x'), "a");
  EXPECT_EQ(CString("--a_-").TrimRight("_-"), "--a");
}

TEST(CString, CaseFoldingKnowsAccentedLetters) {
  // Folding needs a table: subtracting 0x20 would turn ÷ (0xF7) into × (0xD7) and ÿ (0xFF) into ß
  // (0xDF).
  CString s = "éàçœÿ ß÷"_w;
  EXPECT_EQ(CString(s).MakeUpper(), "ÉÀÇŒŸ ß÷"_w);
  EXPECT_EQ(CString("ÉLODIE Müller"_w).MakeLower(), "élodie müller"_w);
  EXPECT_EQ(CString("Épreuve"_w).CompareNoCase("éPREUVE"_w), 0);
  EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
  // Byte order: capitals before small letters, accented letters last.
  EXPECT_LT(CString("Z").Compare("a"), 0);
  // Bytes compare as unsigned values: é is 0xE9, which would be negative as a signed char and sort
  // before "z".
  EXPECT_GT(CString("é"_w).Compare("z"), 0);
}

TEST(CString, TokenizeSkipsEmptyTokens) {
  CString s = "SL;;GS; DH";
  int pos = 0;
  std::vector<std::string> tokens;
  // The position turns negative only on the call that finds no more token, so the last one, " DH",
  // is still collected. Its space stays because only ";" separates.
  for (CString t = s.Tokenize(";", pos); pos >= 0; t = s.Tokenize(";", pos)) tokens.push_back(t.str());
  EXPECT_EQ(tokens, (std::vector<std::string>{"SL", "GS", " DH"}));
}

TEST(CString, BuffersAndFormat) {
  CString s;
  char* p = s.GetBuffer(10);
  // GetBuffer(10) leaves room for ten characters and a terminator, hence the 11. ReleaseBuffer
  // must follow before the text is used again, since it takes the length from the terminator.
  std::snprintf(p, 11, "%s", "abc");
  s.ReleaseBuffer();
  EXPECT_EQ(s, "abc");
  s.Format("%-ld|%05.1f|%s", 42L, 3.14159, "x");
  EXPECT_EQ(s, "42|003.1|x");
  s.AppendFormat("%c", '!');
  EXPECT_EQ(s, "42|003.1|x!");
}
