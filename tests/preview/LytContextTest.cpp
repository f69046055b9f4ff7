/*
 * Checks how a style text becomes the attributes of a context and how a context is written back as
 * text. Parsing lays a style over the values already there, so only the attributes it names
 * change, while formatting writes out the full set. Many tests therefore start from a fresh
 * context, whose defaults are font size 9, spacing 10 and border spacing 8. The rest covers colour
 * names in both directions, the test for a border, and what copying and resetting keep.
 */
#include <gtest/gtest.h>

#include "preview/LytContext.h"

namespace {

TEST(LytContext, DefaultContextWritesTheFullStyle) {
  CLytContext c;
  EXPECT_EQ(c.FormatStyle(),
            "[N 'Arial' S 9 BO IO UO ROT 0 PS 1 PSS PC Black HSN HCRGB 0 0 0 BCRGB 255 255 255 T "
            "GRDSCRGB 255 255 255 GRDECRGB 255 255 255 C Black L VCE NOBORDER SPACING 10 ]");
  // FormatStyle adds the brackets, and the constructor expects the style without them, so the
  // first and last characters are cut off.
  CLytContext parsed(c.FormatStyle().Mid(1, c.FormatStyle().GetLength() - 2));
  EXPECT_EQ(parsed.FormatStyle(), c.FormatStyle()) << "a written style reads back";
}

// Each row is parsed into a new default context. Tokens are whole words found anywhere in the
// style, so a letter can count twice: in "PB B" the B is a border side and also bold, while in "PB
// LRTB" no B stands alone. The sides add up as L 1, R 2, T 4 and B 8, which makes 15 for all four.
// A colour component keeps its low 8 bits, so 300 becomes 300 - 256 = 44. A number that is
// missing, or preceded by a second blank, reads as 0.
TEST(LytContext, TokensSetTheirAttributes) {
  struct Case {
    const char* style;
    // A predicate and not an expected value, because the rows look at different fields and some at
    // several together.
    std::function<bool(const CLytContext&)> check;
    const char* what;
  } cases[] = {
      {"", [](const CLytContext& c) { return c.m_fontSize == 9 && !c.m_bold; }, "empty changes nothing"},
      {"S 12", [](const CLytContext& c) { return c.m_fontSize == 12; }, "size"},
      {"S  12", [](const CLytContext& c) { return c.m_fontSize == 0; }, "the number ends at the first blank"},
      {"S", [](const CLytContext& c) { return c.m_fontSize == 0; }, "size without number"},
      {"B BO", [](const CLytContext& c) { return c.m_bold == 1; }, "B wins over BO"},
      {"BO", [](const CLytContext& c) { return c.m_bold == 0; }, "BO"},
      {"L R", [](const CLytContext& c) { return c.m_hAlign == 'L'; }, "L wins over R"},
      {"PCRGB 300 0 0", [](const CLytContext& c) { return c.m_penColor == RGB(44, 0, 0); }, "low 8 bits"},
      {"PCRGB 255 0", [](const CLytContext& c) { return c.m_penColor == 0; }, "two components"},
      {"PC Fuchsia", [](const CLytContext& c) { return c.m_penColor == RGB(255, 255, 255); }, "unknown name"},
      {"PC red", [](const CLytContext& c) { return c.m_penColor == RGB(192, 0, 0); }, "names ignore case"},
      {"pc Red", [](const CLytContext& c) { return c.m_penColor == 0; }, "tokens are case-sensitive"},
      {"PB L", [](const CLytContext& c) { return c.m_border == 1 && c.m_hAlign == 'L'; }, "PB L is also L"},
      {"PB B", [](const CLytContext& c) { return c.m_border == 8 && c.m_bold; }, "PB B is also bold"},
      {"PB LRTB", [](const CLytContext& c) { return c.m_border == 15 && !c.m_bold; }, "PB LRTB"},
      {"BORDER SPACING 4",
       [](const CLytContext& c) { return c.m_borderSpacingX == 4 && c.m_borderSpacingY == 4 && c.m_spacingX == 10; },
       "border spacing"},
      {"PB LR SPACING 4", [](const CLytContext& c) { return c.m_spacingX == 4 && c.m_borderSpacingX == 8; },
       "spacing"},
      {"'Times New Roman' S 11",
       [](const CLytContext& c) { return c.m_fontName == "Times New Roman" && c.m_fontSize == 11; }, "quoted face"},
      {"'' S 11", [](const CLytContext& c) { return c.m_fontName == "Arial"; }, "empty quotes keep the face"},
      {"'Open S 7", [](const CLytContext& c) { return c.m_fontName == "Open S 7" && c.m_fontSize == 7; },
       "unclosed quote"},
      {"X 120 Y 40", [](const CLytContext& c) { return c.m_xCode == "120" && c.m_yCode == "40"; }, "codes"},
      {"XMAX YMAX", [](const CLytContext& c) { return c.m_xCode == "XMAX" && c.m_yCode.IsEmpty(); }, "max codes"},
      {"TO BC Yellow", [](const CLytContext& c) { return c.m_bkMode == 'S' && c.m_bkColor == RGB(242, 242, 0); },
       "opaque background"},
      {"HSDC CM_NEWLN LINE", [](const CLytContext& c) { return c.m_hatchStyle == 5 && c.m_cursorMode == 5 && c.m_objectType == 3; },
       "hatch, cursor mode, object"},
  };
  for (const Case& k : cases) {
    CLytContext c;
    c.ParseStyle(k.style);
    EXPECT_TRUE(k.check(c)) << k.what << ": " << k.style;
  }
}

TEST(LytContext, AStyleReadOnceAppliesToEachContextAsItIs) {
  // The same style on contexts that differ: it sets only its own fields,
  // and its spacing goes to the field of each context's border.
  CLytContext boxed, plain;
  // The border has to be in place before parsing, since it decides where the spacing of the style
  // goes.
  boxed.m_border = 255;
  boxed.m_fontSize = 14;
  plain.m_bold = 1;
  // The second round parses the same text on fresh copies. If anything is remembered from the
  // first reading, it must be the style alone and not values of the context it was first applied
  // to.
  for (int round = 0; round < 2; ++round) {
    CLytContext b(boxed), p(plain);
    b.ParseStyle(" N S 11 SPACING 5 ");
    p.ParseStyle(" N S 11 SPACING 5 ");
    EXPECT_EQ(b.m_borderSpacingX, 5);
    EXPECT_EQ(b.m_spacingX, 10);
    EXPECT_EQ(p.m_spacingX, 5);
    EXPECT_EQ(p.m_borderSpacingX, 8);
    EXPECT_EQ(b.m_fontSize, 11);
    EXPECT_EQ(p.m_bold, 1) << "a field the style does not name stays";
    EXPECT_EQ(b.m_border, 255);
  }
  EXPECT_TRUE(CLytContext::StyleRestores(" N S 11 SPACING 5 "));
  EXPECT_TRUE(CLytContext::StyleRestores("N"));
  // The N must stand as a token of its own: "NB" only begins with it and does not count.
  EXPECT_FALSE(CLytContext::StyleRestores(" NB S 11 "));
  EXPECT_FALSE(CLytContext::StyleRestores(""));
}

TEST(LytContext, ColourNamesBothWays) {
  // Colours are COLORREF values with blue in the high byte and red in the low one, so blue is
  // 0xFF0000 and 0x0040FF is red 255 with green 64.
  EXPECT_EQ(CLytContext::ColourFromName("Blue"), 0xFF0000u);
  EXPECT_EQ(CLytContext::ColourFromName("dkorange"), 0x0040FFu);
  // An unknown name gives white, whereas an unknown colour gives an empty name.
  EXPECT_EQ(CLytContext::ColourFromName("Scarlet"), 0xFFFFFFu);
  EXPECT_EQ(CLytContext::ColourToName(0x80FF00), "HiGreen");
  EXPECT_EQ(CLytContext::ColourToName(RGB(1, 2, 3)), "");
  CLytContext c;
  c.m_penColor = RGB(1, 2, 3);
  c.m_border = 3;
  // A colour without a name is written by its three components, so formatting does not lose it.
  EXPECT_NE(c.FormatStyle().Find("PCRGB 1 2 3 "), -1);
  // The border value 3 is 1 for left plus 2 for right, hence "LR".
  EXPECT_NE(c.FormatStyle().Find("PB LR SPACING 8 ]"), -1);
}

TEST(LytContext, BorderTestAndCopies) {
  // The token is compared as a whole, or the BORDER inside NOBORDER would count. PB in turn needs
  // a side letter behind it.
  EXPECT_FALSE(CLytContext::StyleHasBorder("NOBORDER"));
  EXPECT_FALSE(CLytContext::StyleHasBorder("S 9"));
  EXPECT_FALSE(CLytContext::StyleHasBorder("PB xyz"));
  EXPECT_TRUE(CLytContext::StyleHasBorder("BORDER"));
  EXPECT_TRUE(CLytContext::StyleHasBorder("PB T"));

  CLytContext a;
  a.m_pictureFit = 0;
  a.m_section = "Header";
  a.m_fontName = "Courier New";
  CLytContext b(a);
  // A copy does not take over the picture fit: the source holds 0, yet the copy has 3. The section
  // is copied.
  EXPECT_EQ(b.m_pictureFit, 3);
  EXPECT_EQ(b.m_section, "Header");
  b.m_section = "x";
  b.Reset();
  EXPECT_EQ(b.m_section, "x") << "a reset keeps the section";
  EXPECT_EQ(b.m_fontName, "Arial");
}

}  // namespace
