/*
 * Checks how the report editor turns position codes, style brackets and measured text into objects
 * on a page. Expected values come from fixed text metrics, so each coordinate can be worked out by
 * hand. A placement resolves its position from the cursor, the last object's edges or the page
 * margins, measures the content if a size or an alignment needs it, makes the object, then updates
 * the last edges and the cursor for the next placement. That state lives in the editor and its
 * context, so most tests call ResetCursor or set the fields directly before they place anything.
 */
#include <gtest/gtest.h>

#include "platform/draw/Gdi.h"
#include "platform/draw/TextMeasurer.h"
#include "platform/window/Window.h"
#include "preview/ReportEditor.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ReportEntityLine.h"
#include "preview/ReportEntityPicture.h"
#include "tests/support/TestSupport.h"

// Arithmetic of the fixed metric at 96 ppi in tenths of a millimetre: the
// default 9-point font is 12 pixels high and each character 6 wide, so
// "abc" measures 18 x 12 pixels, 47 x 31 canvas units; ToPixels(10) is 4.

namespace {

// Members are built before SetUp runs and destroyed after TearDown. Declaration order matters
// among them: the scope takes the address of the measurer, and the editor comes last so that it
// lives entirely while the fixed metric is installed.
class Flow : public ::testing::Test {
 protected:
  void SetUp() override { ResetWindowLayer(); }
  void TearDown() override { ResetWindowLayer(); }

  // Null when object n is not a label, so a wrong object kind shows up as a failed ASSERT_TRUE
  // where the test has one. Indices run on across calls within a test, because objects accumulate
  // in the editor.
  CReportEntityLabel* LabelAt(int n) { return dynamic_cast<CReportEntityLabel*>(editor.GetObject(n)); }
  // Converts each edge by itself instead of converting a width and adding it, since rounding makes
  // the two differ: 150 and 205 become 57 and 77, a span of 20 pixels, while 55 alone becomes 21.
  CRect Pixels(int l, int t, int r, int b) const {
    return CRect(editor.ToPixels(l), editor.ToPixels(t), editor.ToPixels(r), editor.ToPixels(b));
  }
  struct Box {
    int left, right, top, bottom;
  };
  Box Last() const { return {editor.m_lastLeft, editor.m_lastRight, editor.m_lastTop, editor.m_lastBottom}; }

  FixedTextMeasurer fixed;
  ScopedTextMeasurer scope{&fixed};
  CReportEditor editor;
};

// The page is 2100 x 2970 with margins of 150, which gives 1950 for the right margin and 2820 for
// the bottom one. After ResetCursor the last object's edges collapse onto the top left margin
// corner, so all four read 150 and the size reads 0. A value that is no code comes back unchanged,
// and so does FREE.
TEST_F(Flow, PositionCodesOfAFreshA4Page) {
  editor.ResetCursor();
  struct Case {
    int code, value;
    const char* name;
  } cases[] = {
      {XCURSOR, 150, "XCURSOR"},         {YCURSOR, 150, "YCURSOR"},   {RIGHT, 150, "RIGHT"},
      {LEFT, 150, "LEFT"},               {TOP, 150, "TOP"},           {BOTTOM, 150, "BOTTOM"},
      {LEFTMARGIN, 150, "LEFTMARGIN"},   {TOPMARGIN, 150, "TOPMARGIN"},
      {RIGHTMARGIN, 1950, "RIGHTMARGIN"}, {BOTTOMMARGIN, 2820, "BOTTOMMARGIN"},
      {WIDTH, 0, "WIDTH"},               {HEIGHT, 0, "HEIGHT"},       {FREE, FREE, "FREE"},
      {MAX, -106, "MAX"},                {1234, 1234, "a number"},    {-7, -7, "a negative number"},
  };
  for (const Case& c : cases) EXPECT_EQ(editor.GetPosition(c.code), c.value) << c.name;
  // These codes have the top bit set and so are hugely negative as ints, which keeps them apart
  // from ordinary negative coordinates such as the -7 above.
  EXPECT_EQ(FREE, static_cast<int>(0x80000063u));
  EXPECT_EQ(BOTTOMMARGIN, static_cast<int>(0x8000005Bu));
  EXPECT_EQ(LEFT, static_cast<int>(0x80000062u));
}

TEST_F(Flow, UnsetEdgesAreFilledInOnFirstLookup) {
  // Here -1 means "not set yet". A lookup replaces it with a margin, except for BOTTOM, which has
  // no natural default and reads FREE. The new left margin of 120 is in place before the first
  // lookup, so LEFT and XCURSOR give 120 and not 150.
  editor.m_lastLeft = editor.m_lastRight = editor.m_lastTop = editor.m_lastBottom = -1;
  editor.m_cursorX = editor.m_cursorY = -1;
  editor.SetPageLeftMargin(120, 1);
  EXPECT_EQ(editor.GetPosition(RIGHT), 1950);
  EXPECT_EQ(editor.m_lastRight, 1950) << "the replaced value is stored";
  EXPECT_EQ(editor.GetPosition(LEFT), 120);
  EXPECT_EQ(editor.GetPosition(TOP), 150);
  EXPECT_EQ(editor.GetPosition(BOTTOM), FREE);
  EXPECT_EQ(editor.GetPosition(XCURSOR), 120);
  EXPECT_EQ(editor.GetPosition(YCURSOR), 150);
}

// Right and bottom margins are set as coordinates but stored as distances from the far edge: 2100
// - 1900 = 200 and 2970 - 2800 = 170. The context gets the same values, which is how page 2
// inherits them.
TEST_F(Flow, SetPositionMovesMarginsOfThePageAndTheContext) {
  editor.SetPosition(RIGHTMARGIN, 1900);
  editor.SetPosition(BOTTOMMARGIN, 2800);
  editor.SetPosition(LEFTMARGIN, 100);
  editor.SetPosition(TOPMARGIN, 90);
  CDiagramEntityContainer* page = editor.GetPage(1);
  EXPECT_EQ(page->m_marginRight, 200);
  EXPECT_EQ(page->m_marginBottom, 170);
  EXPECT_EQ(page->m_marginLeft, 100);
  EXPECT_EQ(page->m_marginTop, 90);
  EXPECT_EQ(editor.m_context.m_marginRight, 200);
  EXPECT_EQ(editor.m_context.m_marginBottom, 170);
  EXPECT_EQ(editor.GetPosition(RIGHTMARGIN), 1900);
  EXPECT_EQ(editor.GetPage(2)->m_marginLeft, 100) << "new pages take the context's margins";
  editor.SetPosition(XCURSOR, 333);
  editor.SetPosition(RENDERWIDTH, 44);
  // WIDTH is read-only through SetPosition: the 999 is dropped and the size stays 0, whereas
  // XCURSOR and RENDERWIDTH accept their values.
  editor.SetPosition(WIDTH, 999);
  EXPECT_EQ(editor.GetPosition(XCURSOR), 333);
  EXPECT_EQ(editor.GetPosition(RENDERWIDTH), 44);
  EXPECT_EQ(editor.GetPosition(WIDTH), 0);
}

// Resolve gives a position without knowing the size and answers FREE when the code needs one;
// Align then finishes the job. XR resolves to FREE and aligns to 500 - 100 = 400, and YBM aligns
// to 2820 - 31 = 2789. Codes of the other axis give 0, and so does lower case.
TEST_F(Flow, PositionTextsResolveAgainstTheLastObjectTheCursorAndTheMargins) {
  // The last object and the cursor get distinct values so that each result reveals its source. XC
  // gives 1000, the middle of the margins 1050 less half the width, so it does not centre on the
  // last object, whose middle is 350. YC does: (250 + 350) / 2 = 300, with no height taken off.
  editor.m_lastLeft = 200, editor.m_lastRight = 500, editor.m_lastTop = 250, editor.m_lastBottom = 350;
  editor.m_cursorX = 300, editor.m_cursorY = 400;
  struct Case {
    const char* text;
    int resolveX, alignX, resolveY, alignY;
  } cases[] = {
      // alignments with a width of 100 and a height of 31
      {"", 300, 300, 400, 400},
      {"XL", 200, 200, 0, 0},
      {"XLM", 150, 150, 0, 0},
      {"XR", FREE, 400, 0, 0},
      {"XRM", FREE, 1850, 0, 0},
      {"XC", FREE, 1000, 0, 0},
      {"XCM", FREE, 1000, 0, 0},
      {"XMAX", 0, 0, 0, 0},
      {"+20", 320, 320, 420, 420},
      {"-20", 280, 280, 380, 380},
      {"75abc", 75, 75, 75, 75},
      {"YT", 0, 0, 250, 250},
      {"YB", 0, 0, 350, 350},
      {"YC", 0, 0, 300, 300},
      {"YTM", 0, 0, 150, 150},
      {"YBM", 0, 0, FREE, 2789},
      {"YCM", 0, 0, FREE, 1470},
      {"yt", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(editor.ResolveX(c.text), c.resolveX) << c.text;
    EXPECT_EQ(editor.AlignX(c.text, 100), c.alignX) << c.text;
    EXPECT_EQ(editor.ResolveY(c.text), c.resolveY) << c.text;
    EXPECT_EQ(editor.AlignY(c.text, 31), c.alignY) << c.text;
  }
}

// Sizes are computed in pixels and cut down to whole canvas units: 24 pixels are 63.5 units and
// give 63. An empty line in the middle counts as a line, but the newline at the end does not open
// a fourth one.
TEST_F(Flow, RenderTextMeasuresEveryLineWithTheContextFont) {
  EXPECT_EQ(editor.RenderText("abc"), CSize(47, 31));
  EXPECT_EQ(editor.m_renderWidth, 47);
  EXPECT_EQ(editor.m_renderHeight, 31);
  // Lines "ab", "" and "abcd": the widest is 24 pixels, three lines 36.
  EXPECT_EQ(editor.RenderText("ab\n\nabcd\n"), CSize(63, 95));
  // 12 points is 16 pixels: 8 per character.
  EXPECT_EQ(editor.RenderText("[N S 12]abc"), CSize(63, 42));
  EXPECT_EQ(editor.m_context.m_fontSize, 9) << "a temporary style is undone";
  // Comes last because the unit affects every later measurement. The same font is now 9 high and 4
  // wide per character, hence 3 x 4 = 12.
  editor.SetUnit(UNIT_PIXEL);
  EXPECT_EQ(editor.RenderText("abc"), CSize(12, 9)) << "in pixels the size is the em";
}

TEST_F(Flow, FreeTextsFollowOneAnotherFromTheCursor) {
  editor.ResetCursor();
  EXPECT_EQ(editor.PlaceText("abc", FREE, FREE, FREE, FREE, CURSOR_CONTEXT), 0);
  // 47 measured plus twice the spacing of 10 (4 pixels each).
  auto* first = LabelAt(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetText(), "abc");
  EXPECT_EQ(first->GetRect(), Pixels(150, 150, 205, 181));
  // The pixel span of the rectangle less the pixel width of the text box: the edges 205 and 150
  // round to 77 and 57, the width 55 to 21, which leaves -1. The label keeps this rounding
  // difference.
  EXPECT_EQ(first->m_allowX, 77 - 21 - 57);
  EXPECT_EQ(editor.GetPosition(XCURSOR), 205);
  EXPECT_EQ(editor.GetPosition(YCURSOR), 150);
  EXPECT_EQ(editor.GetPosition(WIDTH), 55);

  EXPECT_EQ(editor.PlaceText("de", FREE, FREE, FREE, FREE, CURSOR_CONTEXT), 1);
  // Two characters are 12 pixels, cut to 31 units, plus the same 8 of spacing: 39, so the label
  // runs from 205 to 244.
  EXPECT_EQ(LabelAt(1)->GetRect(), Pixels(205, 150, 244, 181));
  EXPECT_EQ(editor.GetPosition(XCURSOR), 244);
  EXPECT_EQ(editor.GetPage(1)->GetSize(), 2);
}

// Right and centre positions depend on the size, so the text is measured before it is placed. The
// bare 47 x 31 is used, without the spacing that a text at a free position adds, and halves are
// cut down: 47 / 2 = 23 and 31 / 2 = 15.
TEST_F(Flow, AlignedTextsAreMeasuredFirst) {
  editor.ResetCursor();
  struct Case {
    const char* text;
    int x, y;
  } cases[] = {
      {"[N XRM]abc", 1950 - 47, 150},
      {"[N XC]abc", 1050 - 23, 150},
      {"[N XCM YBM]abc", 1050 - 23, 2820 - 31},
      {"[N X 400 YCM]abc", 400, 1485 - 15},
      {"[N XL Y 600]abc", 150, 600},
  };
  for (const Case& c : cases) {
    editor.ResetCursor();
    const int n = editor.PlaceText(c.text, FREE, FREE, FREE, FREE, CURSOR_NULL);
    ASSERT_GE(n, 0) << c.text;
    EXPECT_EQ(editor.m_lastLeft, c.x) << c.text;
    EXPECT_EQ(editor.m_lastTop, c.y) << c.text;
    EXPECT_EQ(LabelAt(n)->GetText(), "abc");
  }
}

// As a size, MAX stretches from the given position to the margin: 1950 - 400 = 1550 across and
// 2820 - 500 = 2320 down. With XRM the left edge is first fixed at 1950 - 47 = 1903, so only 47
// remain to fill.
TEST_F(Flow, FullSizesReachTheMargins) {
  editor.ResetCursor();
  editor.PlaceText("abc", MAX, MAX, 400, 500, CURSOR_NULL);
  EXPECT_EQ(editor.GetPosition(WIDTH), 1950 - 400);
  EXPECT_EQ(editor.GetPosition(HEIGHT), 2820 - 500);
  // A full width of a right-aligned text is taken once the text is aligned.
  editor.PlaceText("[N XRM]abc", MAX, FREE, FREE, FREE, CURSOR_NULL);
  EXPECT_EQ(editor.m_lastLeft, 1903);
  EXPECT_EQ(editor.m_lastRight, 1950);
  // MAX as a position is the cursor.
  editor.m_cursorX = 321;
  editor.PlaceText("abc", 100, 100, MAX, MAX, CURSOR_NULL);
  EXPECT_EQ(editor.m_lastLeft, 321);
}

TEST_F(Flow, TopAlignedTextsWithEverySizeGivenAreNotMeasured) {
  editor.m_context.m_vAlign = 'T';
  // A marker value: measuring overwrites m_renderWidth, so 777 surviving the call shows that no
  // measurement took place. With the centred alignment below, the text height is needed even
  // though the box is fully given, and 47 appears.
  editor.m_renderWidth = 777;
  editor.PlaceText("abc", 300, 100, 400, 500, CURSOR_NULL);
  EXPECT_EQ(editor.m_renderWidth, 777);
  EXPECT_EQ(LabelAt(0)->GetRect(), Pixels(400, 500, 700, 600));
  editor.m_context.m_vAlign = 'C';
  editor.PlaceText("abc", 300, 100, 400, 500, CURSOR_NULL);
  EXPECT_EQ(editor.m_renderWidth, 47);
}

// The box is 300 x 100 at 400, 500, so its corners are easy to tell apart. CURSOR_NEWLN combines
// the left margin with the bottom of the box, an unknown mode such as 7 leaves the cursor where it
// was, and CURSOR_CONTEXT defers to m_cursorMode, set to the bottom right corner here.
TEST_F(Flow, CursorModes) {
  struct Case {
    int mode, x, y;
  } cases[] = {
      {CURSOR_NULL, 150, 150},        {CURSOR_LEFTTOP, 400, 500},     {CURSOR_RIGHTTOP, 700, 500},
      {CURSOR_LEFTBOTTOM, 400, 600},  {CURSOR_RIGHTBOTTOM, 700, 600}, {CURSOR_NEWLN, 150, 600},
      {7, 150, 150},                  {CURSOR_CONTEXT, 700, 600},
  };
  editor.m_context.m_cursorMode = CURSOR_RIGHTBOTTOM;
  for (const Case& c : cases) {
    editor.ResetCursor();
    editor.PlaceText("abc", 300, 100, 400, 500, c.mode);
    EXPECT_EQ(editor.GetPosition(XCURSOR), c.x) << c.mode;
    EXPECT_EQ(editor.GetPosition(YCURSOR), c.y) << c.mode;
  }
  editor.ResetCursor();
  EXPECT_EQ(editor.GetPosition(WIDTH), 0);
}

// The return value counts the segments placed. A bracket styles the text behind it, and a text
// that starts with a bracket has no empty segment in front, so "[B]x[S 12]y" counts 2. The escaped
// bracket loses its backslash in the label.
TEST_F(Flow, AddTextCutsSegmentsAtEachUnescapedBracket) {
  EXPECT_EQ(editor.AddText("a[N B S 20]b"), 2);
  EXPECT_EQ(LabelAt(0)->GetText(), "a");
  EXPECT_FALSE(LabelAt(0)->m_bold);
  EXPECT_EQ(LabelAt(1)->GetText(), "b");
  EXPECT_TRUE(LabelAt(1)->m_bold);
  EXPECT_EQ(LabelAt(1)->m_fontSize, 20);
  EXPECT_FALSE(editor.m_context.m_bold) << "N keeps the style to its label";
  EXPECT_EQ(LabelAt(1)->m_left, LabelAt(0)->m_right) << "b follows a";

  EXPECT_EQ(editor.AddText("a\\[N B S 20]b"), 1);
  EXPECT_EQ(LabelAt(2)->GetText(), "a[N B S 20]b");
  EXPECT_FALSE(LabelAt(2)->m_bold);

  EXPECT_EQ(editor.AddText("[B]x[S 12]y"), 2);
  EXPECT_TRUE(LabelAt(3)->m_bold);
  EXPECT_EQ(LabelAt(4)->m_fontSize, 12);
  EXPECT_TRUE(editor.m_context.m_bold) << "without N the style stays";

  EXPECT_EQ(editor.AddText(""), 1) << "an empty segment still makes its label";
  EXPECT_EQ(LabelAt(5)->GetText(), "");
}

// The kind named in the bracket decides what the segment becomes. CONTEXT makes no object and
// counts 0, which is why the picture after it has index 1. A missing image file still gives a
// picture, and N puts the previous kind back each time.
TEST_F(Flow, AddTextMakesTheObjectKindOfTheSegment) {
  editor.ResetCursor();
  EXPECT_EQ(editor.AddText("[N LINE W 500 H 0]"), 1);
  auto* line = dynamic_cast<CReportEntityLine*>(editor.GetObject(0));
  ASSERT_TRUE(line);
  // From the cursor, 500 to the right.
  EXPECT_EQ(line->GetRect(), Pixels(150, 150, 650, 150));
  EXPECT_EQ(editor.AddText("[N CONTEXT]nothing"), 0);
  EXPECT_EQ(editor.AddText("[N IMAGE]missing.png"), 1);
  auto* picture = dynamic_cast<CReportEntityPicture*>(editor.GetObject(1));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->GetFileName(), "missing.png");
  EXPECT_EQ(editor.m_context.m_objectType, 1);
}

// Unlike AddText, Text does not consult m_objectType, so the 3 set here has no influence. Brackets
// and escapes are still handled as in AddText.
TEST_F(Flow, TextMakesLabelsWhateverTheKind) {
  editor.m_context.m_objectType = 3;
  EXPECT_EQ(editor.Text("a[N B]b\\[c", 200, 50, 300, 400, CURSOR_NULL), 2);
  EXPECT_EQ(LabelAt(0)->GetRect(), Pixels(300, 400, 500, 450));
  EXPECT_EQ(LabelAt(1)->GetText(), "b[c");
}

// Simulation runs the whole placement, including measuring and cursor movement, and leaves out
// only the object. Callers see -1 instead of an index, and AddText counts 0 since nothing was
// made. The cursor ends at 205, exactly as in a real run.
TEST_F(Flow, SimulationMovesWithoutMakingObjects) {
  editor.ResetCursor();
  editor.m_simulation = 1;
  EXPECT_EQ(editor.PlaceText("abc", FREE, FREE, FREE, FREE, CURSOR_CONTEXT), -1);
  EXPECT_EQ(editor.GetPosition(XCURSOR), 205);
  EXPECT_EQ(editor.m_lastRight, 205);
  EXPECT_EQ(editor.AddText("a[b"), 0);
  EXPECT_EQ(editor.Picture("x.png", 100, 100, 10, 10, CURSOR_NULL), -1);
  EXPECT_EQ(editor.Line(0, 0, 10, 10), -1);
  EXPECT_EQ(editor.m_master.GetSize(), 0);
}

// Section and text fitting come from the context, the rest from the bracket. The leading N undoes
// the style afterwards, so the context is not bold at the end.
TEST_F(Flow, LabelsTakeTheContextsAttributes) {
  editor.m_context.m_section = "Entete";
  editor.m_context.m_fontFit = 1;
  const int n = editor.PlaceText(
      "[N 'Times New Roman' S 12 B I U ROT 900 PS 2 PSDA PCRGB 255 0 0 RGB 0 0 255 TO BC Yellow CE BOT BORDER "
      "SPACING 20]abc",
      FREE, FREE, 400, 500, CURSOR_NULL);
  CReportEntityLabel* l = LabelAt(n);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->GetText(), "abc");
  EXPECT_EQ(l->GetFontName(), "Times New Roman");
  EXPECT_EQ(l->m_fontSize, 12);
  EXPECT_EQ(l->m_fitText, 1);
  EXPECT_TRUE(l->m_bold && l->m_italic && l->m_underline);
  EXPECT_EQ(l->m_strikeOut, 0);
  EXPECT_EQ(l->m_charset, 1);
  EXPECT_EQ(l->m_rotation, 900);
  EXPECT_EQ(l->m_textColor, RGB(0, 0, 255));
  EXPECT_EQ(l->GetSection(), "Entete");
  EXPECT_EQ(l->m_bkMode, 'S');
  // The name Yellow stands for 242, 242, 0 and not for the full 255, 255, 0.
  EXPECT_EQ(l->m_bkColor, RGB(242, 242, 0));
  EXPECT_EQ(l->m_borders, 255);
  EXPECT_EQ(l->m_padding, 8) << "the box inset of 20 in pixels";
  EXPECT_EQ(l->m_penSize, 2) << "the label's pen is not converted";
  EXPECT_EQ(l->m_penStyle, 1);
  EXPECT_EQ(l->m_penColor, RGB(255, 0, 0));
  EXPECT_EQ(l->m_spacingX, 4);
  EXPECT_EQ(l->m_spacingY, 0);
  // Horizontal and vertical alignment are separate bits in one value, so CE and BOT combine by
  // addition.
  EXPECT_EQ(l->m_align, 1 + 8);
  // 63 x 42 measured; the sides add the inset and the pen, in pixels
  // across (8 + 1 each) and as they are down (20 + 2 each).
  EXPECT_EQ(editor.GetPosition(WIDTH), 63 + 18);
  EXPECT_EQ(editor.GetPosition(HEIGHT), 42 + 44);
  EXPECT_FALSE(editor.m_context.m_bold);
}

// FREE sizes are read from the file, so a real PNG is written first: 150 + 254 = 404 and 150 + 127
// = 277. A pen size above 0 switches the border on, and its thickness stays 3 without conversion
// to pixels.
TEST_F(Flow, PicturesTakeTheirFileSizeAndTheContextsBorder) {
  TempDir dir;
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(96, 48));
  const std::string file = dir.file("logo.png");
  ASSERT_TRUE(bitmap.SavePng(file.c_str()));
  editor.m_context.m_penSize = 3;
  editor.m_context.m_section = "Logos";
  editor.m_context.m_pictureFit = ADJUST_PICTURE_NIL;
  editor.ResetCursor();
  const int n = editor.Picture(file.c_str(), FREE, FREE, FREE, FREE, CURSOR_RIGHTTOP);
  auto* p = dynamic_cast<CReportEntityPicture*>(editor.GetObject(n));
  ASSERT_TRUE(p);
  // 96 x 48 pixels are 254 x 127 tenths of a millimetre.
  EXPECT_EQ(p->GetRect(), Pixels(150, 150, 404, 277));
  EXPECT_EQ(editor.GetPosition(XCURSOR), 404);
  EXPECT_EQ(p->m_border, 1);
  EXPECT_EQ(p->m_borderThickness, 3);
  EXPECT_EQ(p->GetSection(), "Logos");
  EXPECT_EQ(p->m_adjust, ADJUST_PICTURE_NIL);

  // A size of 0 is derived from the other one, and the fit mode follows from which is missing: no
  // width gives the width mode, no height gives the height mode, which also wins when both are 0.
  // Only with both sizes given does the context's own fit count.
  editor.m_context.m_penSize = 0;
  struct Case {
    int width, height, adjust;
  } cases[] = {
      {0, 200, ADJUST_PICTURE_WIDTH},
      {200, 0, ADJUST_PICTURE_HEIGHT},
      {0, 0, ADJUST_PICTURE_HEIGHT},
      {200, 200, ADJUST_PICTURE_NIL},
  };
  for (const Case& c : cases) {
    auto* q = dynamic_cast<CReportEntityPicture*>(editor.GetObject(editor.Picture("x.png", c.width, c.height, 10, 20, 0)));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->m_adjust, c.adjust) << c.width << "x" << c.height;
    EXPECT_EQ(q->m_border, 0);
  }
  // A file that cannot be read gives 0 for its free sizes.
  auto* r = dynamic_cast<CReportEntityPicture*>(editor.GetObject(editor.Picture("none.png", FREE, FREE, 10, 20, 0)));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetRect().Width(), 0);
  EXPECT_EQ(r->m_adjust, ADJUST_PICTURE_HEIGHT);
}

// A line's pen is converted to pixels, 10 becoming 4, unlike the pen of a label or the border of a
// picture. Drawing a line updates neither the cursor nor the last edges, so both still read 150.
TEST_F(Flow, LinesConvertTheirPenAndLeaveTheFlowAlone) {
  editor.m_context.m_penSize = 10;
  editor.m_context.m_penStyle = 2;
  editor.m_context.m_penColor = RGB(0, 128, 0);
  editor.m_context.m_section = "Corps";
  editor.ResetCursor();
  const int n = editor.Line(100, 200, 600, 200);
  auto* line = dynamic_cast<CReportEntityLine*>(editor.GetObject(n));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->GetRect(), Pixels(100, 200, 600, 200));
  EXPECT_EQ(line->m_thickness, 4);
  EXPECT_EQ(line->m_style, 2);
  EXPECT_EQ(line->m_color, RGB(0, 128, 0));
  EXPECT_EQ(line->GetSection(), "") << "lines take no section";
  EXPECT_EQ(editor.GetPosition(XCURSOR), 150);
  EXPECT_EQ(editor.GetPosition(RIGHT), 150);
  // A start that waits for a width starts at the cursor.
  editor.m_context.m_xCode = "XR";
  editor.m_context.m_wCode = "300";
  line = dynamic_cast<CReportEntityLine*>(editor.GetObject(editor.Line(FREE, 700, FREE, 700)));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->GetRect(), Pixels(150, 700, 450, 700));
}

// Undoing a temporary style must not reset the picture fit. The picture gets both sizes because
// only then does the fit of the context reach it.
TEST_F(Flow, ATemporaryStyleKeepsThePictureFitting) {
  editor.m_context.m_pictureFit = ADJUST_PICTURE_NIL;
  editor.AddText("[N B]x");
  EXPECT_EQ(editor.m_context.m_pictureFit, ADJUST_PICTURE_NIL);
  auto* p = dynamic_cast<CReportEntityPicture*>(editor.GetObject(editor.Picture("x.png", 100, 100, 0, 0, 0)));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->m_adjust, ADJUST_PICTURE_NIL);
}

// AddText must work with no page at all: it creates page 1 and also makes it the current one. The
// qualified call asks the base class for its current page, which has to be the same object as page
// 1.
TEST_F(Flow, PlacingAfterRemoveAllPagesCreatesAndShowsPageOne) {
  editor.RemoveAllPages();
  EXPECT_EQ(editor.GetPageCount(), 0);
  EXPECT_EQ(editor.AddText("abc"), 1);
  EXPECT_EQ(editor.GetPageCount(), 1);
  EXPECT_EQ(editor.CDiagramEditor::GetPage(), editor.GetPage(1));
  EXPECT_EQ(editor.GetObjectText(0), "abc");
}

}  // namespace
