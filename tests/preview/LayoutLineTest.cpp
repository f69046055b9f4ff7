/*
 * Checks the text line that layout objects are written to and read from, and the geometry those
 * objects keep. A line holds the type, a colon, four edges, the title and the group, then an
 * optional payload. ReadHead takes the head off its argument and leaves the payload there, while
 * FromString takes a whole line. Separators inside a title are written as backslash words so that
 * they do not split the line. The later tests cover page sizes, size limits, hit testing and
 * cloning; each builds its own objects, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "preview/DiagramEntity.h"
#include "preview/DiagramEntityContainer.h"

namespace {

TEST(LayoutLine, HeadIsWrittenWithItsEscapes) {
  CDiagramEntity e;
  e.SetRect(10, 20, 110, 70);
  e.SetTitle("a,b");
  EXPECT_EQ(e.GetString(), "basic:10.000000,20.000000,110.000000,70.000000,a\\commab,0;");

  e.SetTitle("x:y;z\r\n");
  e.SetGroup(3);
  CString line = e.GetString();
  // The escape words have no end mark: "x\colony" is "x", the word for a colon, and then "y".
  EXPECT_NE(line.Find(",x\\colony\\semicolonz\\newline,3;"), -1) << line.GetString();
  // Dropping the final ";" and adding a seventh field turns the written head into a line with a
  // payload.
  CString data = line.Left(line.GetLength() - 1) + ",payload;";
  CDiagramEntity back;
  ASSERT_TRUE(back.ReadHead(data));
  EXPECT_EQ(back.GetTitle(), "x:y;z\r\n");
  EXPECT_EQ(back.GetGroup(), 3);
  // The argument is changed in place: the head and the closing ";" are gone and only the payload
  // is left for the caller to read on.
  EXPECT_EQ(data, "payload");
}

TEST(LayoutLine, HeadNeedsSixFieldsAndItsType) {
  CDiagramEntity e;
  // The head counts as four edges, title and group, so a line needs at least six fields; anything
  // behind them is payload.
  EXPECT_FALSE(e.FromString("basic:1,2,3,4,t;")) << "five fields";
  EXPECT_TRUE(e.FromString("basic:1,2,3,4,t\\comma,0,x;"));
  EXPECT_EQ(e.GetRect(), CRect(1, 2, 3, 4));
  EXPECT_EQ(e.GetTitle(), "t,");
  EXPECT_FALSE(e.FromString("Basic:1,2,3,4,t,0,x;")) << "types compare with case";
  EXPECT_FALSE(e.FromString("basic:1:2,3,4,5,t,0,x;")) << "two colons";
  EXPECT_EQ(e.GetRect(), CRect(1, 2, 3, 4)) << "a refused line changes nothing";

  CString data = "basic:12.000000,-5.000000,,40,t,0,x";
  CDiagramEntity f;
  // Without limits the rectangle stays as read. The empty third field becomes a right edge of 0,
  // left of the 12, which the default minimum width of 1 would not let stand.
  f.SetConstraints(-1, -1, -1, -1);
  ASSERT_TRUE(f.ReadHead(data));
  EXPECT_EQ(f.GetRect(), CRect(12, -5, 0, 40));
}

// A base object and a plain line write six head fields and no payload:
// they read their own lines back.
TEST(LayoutLine, ObjectsWithoutPayloadReadTheirOwnLine) {
  CDiagramEntity e;
  e.SetRect(10, 20, 110, 70);
  e.SetTitle("a,b");
  e.SetGroup(4);
  CDiagramEntity back;
  ASSERT_TRUE(back.FromString(e.GetString())) << e.GetString().GetString();
  EXPECT_EQ(back.GetRect(), CRect(10, 20, 110, 70));
  EXPECT_EQ(back.GetTitle(), "a,b");
  EXPECT_EQ(back.GetGroup(), 4);
  CString data = e.GetString();
  ASSERT_TRUE(back.ReadHead(data));
  // With six fields there is nothing behind the head, so the argument comes back empty and the
  // call still succeeds.
  EXPECT_EQ(data, "");

  CDiagramLine line;
  // Height zero and a right edge left of the start are valid for a line: its rectangle holds two
  // end points, and their order is its direction.
  line.SetRect(100, 50, 10, 50);
  CDiagramLine lineBack;
  ASSERT_TRUE(lineBack.FromString(line.GetString())) << line.GetString().GetString();
  EXPECT_EQ(lineBack.GetRect(), CRect(100, 50, 10, 50));
}

// Edges a whole int range apart are held, never wrapped.
TEST(LayoutLine, EdgesAtTheEndsOfTheIntRange) {
  CDiagramEntity e;
  ASSERT_TRUE(e.FromString("basic:-2147483647,0,2147483647,1,t,0,x;"));
  EXPECT_EQ(e.GetRect(), CRect(-2147483647, 0, 2147483647, 1));
  // The arguments are minimum width and height, then maximum width and height. With a maximum of
  // 10 the right edge becomes -2147483647 + 10 = -2147483637, although the width read does not fit
  // an int.
  e.SetConstraints(1, 1, 10, 10);
  ASSERT_TRUE(e.FromString("basic:-2147483647,-2147483647,2147483647,2147483647,t,0,x;"));
  EXPECT_EQ(e.GetRect(), CRect(-2147483647, -2147483647, -2147483637, -2147483637));
  e.SetConstraints(1, 1, -1, -1);
  ASSERT_TRUE(e.FromString("basic:2147483647,2147483647,2147483647,2147483647,t,0,x;"));
  EXPECT_EQ(e.GetRect(), CRect(2147483647, 2147483647, 2147483647, 2147483647)) << "left + 1 is held";
  e.MoveRect(5, 5);
  EXPECT_EQ(e.GetRect().left, 2147483647);
  const CRect wide(-2147483647, -2147483647, 2147483647, 2147483647);
  // The marker reaches 4 to each side of the middle of the bottom edge. The middle of the wide
  // rectangle is 0, giving -4 to 4; downwards there is no room left, so the lower edge is held at
  // the largest int.
  EXPECT_EQ(e.GetSelectionMarkerRect(HIT_BOTTOM, wide), CRect(-4, 2147483643, 4, 2147483647));
  EXPECT_EQ(ZoomRound(2147483647.0 * 4), 2147483647);
  EXPECT_EQ(ZoomRound(-2147483647.0 * 4), -2147483647);
  EXPECT_EQ(ZoomRound(2.5), 3);
  EXPECT_EQ(ZoomRound(-2.5), -2);  // truncation of value + 0.5
}

TEST(LayoutLine, EscapesAndPieces) {
  EXPECT_EQ(EscapeLayoutText("a:b;c,d|e#f\r\ng"), "a\\colonb\\semicolonc\\commad\\bare\\hashf\\newlineg");
  EXPECT_EQ(UnescapeLayoutText("a\\colonb\\semicolonc\\commad\\bare\\hashf\\newlineg"), "a:b;c,d|e#f\r\ng");
  CStringArray p;
  // Each call replaces the content of the array, and the result has one piece more than there are
  // separators: an empty text gives one empty piece, and "a<>b<>" ends with one.
  Tokenize("", ",", p);
  EXPECT_EQ(p.GetSize(), 1);
  Tokenize("a,,b", ",", p);
  ASSERT_EQ(p.GetSize(), 3);
  EXPECT_EQ(p[1], "");
  Tokenize("a<>b<>", "<>", p);
  ASSERT_EQ(p.GetSize(), 3);
  EXPECT_EQ(p[2], "");
}

TEST(PageLine, ReadsPaperSizes) {
  struct Case {
    const char* line;
    bool ok;
    int w, h;
  } cases[] = {
      {"paper:2100,2970;", true, 2100, 2970},
      {"paper:2100,2970", true, 2100, 2970},  // without its ";" the line keeps its last digit
      {" paper : 1480,2100; ", true, 1480, 2100},
      {"paper:1,2,3;", false, 7, 8},
      {"page:1,2;", false, 7, 8},
      {"paper:1;", false, 7, 8},
  };
  for (const Case& c : cases) {
    CDiagramEntityContainer page;
    // The size 7 by 8 occurs in none of the accepted lines, so finding it afterwards shows that a
    // refused line left the page alone.
    page.SetVirtualSize(CSize(7, 8));
    EXPECT_EQ(page.FromString(c.line), c.ok) << c.line;
    EXPECT_EQ(page.GetVirtualSize(), CSize(c.w, c.h)) << c.line;
  }
  CDiagramEntityContainer page;
  page.SetVirtualSize(CSize(2100, 2970));
  EXPECT_EQ(page.GetString(), "paper:2100,2970;");
}

TEST(Entity, SizeConstraintsAndLines) {
  CDiagramEntity box;
  box.SetRect(10, 10, 10, 30);
  EXPECT_EQ(box.GetRect(), CRect(10, 10, 11, 30)) << "minimum width 1";
  // A limit of -1 means none: here the width is capped at 50, so 80 becomes 50, while the height
  // has no maximum.
  box.SetConstraints(1, 1, 50, -1);
  box.SetRect(0, 0, 80, 10);
  EXPECT_EQ(box.GetRect().Width(), 50);
  CDiagramLine line;
  line.SetRect(30, 10, 30, 0);
  EXPECT_EQ(line.GetRect(), CRect(30, 10, 30, 0)) << "zero width and reversed ends";
  line.SetRectNormalized(5, 6, 1, 2);
  EXPECT_EQ(line.GetRect(), CRect(5, 6, 1, 2));
}

TEST(Entity, HitCodes) {
  CDiagramEntity e;
  e.SetRect(0, 0, 100, 50);
  EXPECT_EQ(e.GetHitCode(CPoint(50, 25)), HIT_BODY);
  EXPECT_EQ(e.GetHitCode(CPoint(100, 25)), HIT_RIGHT) << "markers are hit even when unselected";
  // This point lies outside the rectangle but inside the corner marker, which reaches 4 beyond the
  // edge.
  EXPECT_EQ(e.GetHitCode(CPoint(-3, -3)), HIT_TOP_LEFT);
  EXPECT_EQ(e.GetHitCode(CPoint(200, 200)), HIT_NONE);
  EXPECT_EQ(e.GetHitCode(CPoint(50, 50)), HIT_BOTTOM);
  e.SetVisible(FALSE);
  EXPECT_EQ(e.GetHitCode(CPoint(50, 25)), HIT_NONE);

  CDiagramLine line;
  line.SetRect(0, 0, 100, 100);
  EXPECT_EQ(line.GetHitCode(CPoint(50, 51)), HIT_BODY);
  EXPECT_EQ(line.GetHitCode(CPoint(50, 60)), HIT_NONE);
  EXPECT_EQ(line.GetHitCode(CPoint(100, 100)), HIT_BOTTOM_RIGHT);
  EXPECT_TRUE(line.BodyInRect(CRect(40, 40, 60, 60)));
  // The box overlaps the line's bounding rectangle, but the diagonal has y equal to x, so from x =
  // 60 on it runs below y = 30. Only the points of the line count.
  EXPECT_FALSE(line.BodyInRect(CRect(60, 0, 100, 30)));
}

// The boxes are one pixel wide in most cases, to pin the exact points visited. On the line from
// 0,0 to 10,100 the point at y = 50 has x = 5, so the box at 5 is met and the one at 6 is not.
TEST(Entity, LineWalkVisitsTheStartNotTheEndWhateverTheDirection) {
  struct Case {
    CRect line;
    CRect box;
    bool inside;
  } cases[] = {
      {CRect(100, 100, 0, 0), CRect(40, 40, 60, 60), true},
      {CRect(100, 100, 0, 0), CRect(100, 100, 101, 101), true},  // the start
      {CRect(100, 100, 0, 0), CRect(0, 0, 1, 1), false},         // the end is not visited
      {CRect(0, 0, 10, 100), CRect(5, 50, 6, 51), true},         // steep: y leads
      {CRect(0, 0, 10, 100), CRect(6, 50, 7, 51), false},
      {CRect(10, 100, 0, 0), CRect(5, 50, 6, 51), true},
  };
  for (const Case& c : cases) {
    CDiagramLine line;
    // The edges are passed one by one as start and end, so a line running up and to the left keeps
    // its direction.
    line.SetRect(c.line.left, c.line.top, c.line.right, c.line.bottom);
    EXPECT_EQ(line.BodyInRect(c.box), c.inside) << c.line.left << "," << c.line.top << " " << c.box.left;
  }
}

TEST(Entity, ALineFromADamagedLayoutSpanningTheIntRangeIsHitWhereItRuns) {
  // Its ends differ by more than an int holds, and walking every point would
  // take billions of steps: only the points near the mouse are looked at.
  CDiagramLine line;
  ASSERT_TRUE(line.FromString("line:-2000000000,0,2000000000,10,,0,;"));
  // The line rises 10 over four billion steps, so at x = 0 it is halfway, at y = 5. A press at y =
  // 9 is 4 away and misses.
  EXPECT_EQ(line.GetHitCode(CPoint(0, 5)), HIT_BODY);
  EXPECT_EQ(line.GetHitCode(CPoint(0, 9)), HIT_NONE);
  EXPECT_TRUE(line.BodyInRect(CRect(-1, 4, 2, 7)));
  EXPECT_FALSE(line.BodyInRect(CRect(-1, 8, 2, 9)));
}

TEST(Entity, CloneKeepsAllButSectionAndNumber) {
  CDiagramEntity e;
  e.SetRect(1, 2, 3, 4);
  e.SetTitle("t");
  e.SetGroup(5);
  e.SetSection("Header");
  e.SetClickable(TRUE);
  e.m_bkMode = 'S';
  e.m_bkColor = RGB(1, 2, 3);
  e.m_masterIndex = 7;
  // Clone returns a new object that belongs to the caller; the unique_ptr deletes it at the end of
  // the test.
  std::unique_ptr<CDiagramEntity> c(e.Clone());
  EXPECT_EQ(c->GetRect(), CRect(1, 2, 3, 4));
  EXPECT_EQ(c->GetTitle(), "t");
  EXPECT_EQ(c->GetGroup(), 5);
  EXPECT_TRUE(c->IsClickable());
  EXPECT_EQ(c->m_bkColor, RGB(1, 2, 3));
  EXPECT_EQ(c->GetSection(), "");
  // The copy starts without a number, since 7 stands for the original's place in a master; it gets
  // its own when it is added to a page.
  EXPECT_EQ(c->m_masterIndex, -1);
}

}  // namespace
