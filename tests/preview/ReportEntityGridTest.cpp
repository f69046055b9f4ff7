// The grid object: its layout line with its columns, its design drawing and
// its drawing of a bound block of cells.
#include <gtest/gtest.h>

#include <memory>

#include "platform/draw/DC.h"
#include "platform/draw/PdfDC.h"
#include "preview/ReportEntityGrid.h"

namespace {

CColumn* AddColumn(CReportEntityGrid& grid, const char* title, int width) {
  auto* c = new CColumn;
  c->m_name = title;
  c->m_width = width;
  // The grid holds the pointer from here on and no test deletes a column. The returned pointer is
  // for setting further members in place.
  grid.m_columns.Add(c);
  return c;
}

// The rectangles the titles were drawn in, left to right.
std::vector<std::vector<int>> TitleRects(const DrawRecorder& rec) {
  std::vector<std::vector<int>> rects;
  // Each rectangle is copied as left, top, right and bottom, so the result stays valid after the
  // recorder is cleared.
  for (const DrawCall* c : rec.Find("DrawText")) rects.push_back(c->args);
  return rects;
}

// The x of each vertical line drawn, or the y of each horizontal one.
std::vector<int> Dividers(const DrawRecorder& rec, bool vertical) {
  std::vector<int> at;
  const auto& calls = rec.Calls();
  const size_t axis = vertical ? 0 : 1;
  // Starts at 1 because each LineTo is judged together with the MoveTo before it. Both ends
  // sharing the coordinate on the chosen axis is what makes the line vertical or horizontal.
  for (size_t i = 1; i < calls.size(); ++i)
    if (calls[i].op == "LineTo" && calls[i - 1].op == "MoveTo" && calls[i].args[axis] == calls[i - 1].args[axis])
      at.push_back(calls[i].args[axis]);
  return at;
}

TEST(ReportGrid, ColumnsTitlesAndFontNamesSurviveTheLayoutLine) {
  CReportEntityGrid grid;
  grid.SetRect(10, 20, 410, 220);
  grid.SetTitle("Résultats; \"provisoires\"");
  grid.m_border = 1;
  grid.m_borderThickness = 2;
  grid.m_colDividers = 1;
  grid.m_colDividerStyle = PS_DASH;
  grid.m_rowDividers = 1;
  grid.m_rowDividerColor = RGB(0, 0, 255);
  grid.m_linesPerInch = 4;
  CColumn* a = AddColumn(grid, "Nom; prénom", 96);
  a->m_fontName = "Arial, Narrow";
  a->m_bold = 1;
  a->m_fontSize = 95;
  CColumn* b = AddColumn(grid, "Club \"A\", B", 0);
  b->m_justify = 2;
  b->m_textColor = RGB(200, 0, 0);
  // This title holds the marks that build the line: # separates the values of a column, | the
  // columns and ; ends the line. One left bare would shift or cut what follows.
  AddColumn(grid, "Temps#1|2: total\r\n", 48)->m_charset = 2;

  const CString line = grid.GetString();
  EXPECT_EQ(line.Left(12), "report_grid:");
  // A width of 96 pixels is written as 1.000000 inch, while the font size of 95 goes out as it is.
  EXPECT_NE(line.Find(",4,1.000000#Arial\\comma Narrow#95#0#0#1#0#0#0#Nom\\semicolon prénom#0|"), -1) << line.GetString();
  EXPECT_EQ(line.Right(1), ";");

  CReportEntityGrid back;
  ASSERT_TRUE(back.FromString(line));
  // Writing the copy again must give the same text, which covers members not compared one by one
  // below.
  EXPECT_EQ(back.GetString(), line);
  EXPECT_EQ(back.GetTitle(), grid.GetTitle());
  EXPECT_EQ(back.GetRect(), CRect(10, 20, 410, 220));
  // Fatal on purpose: the loop below indexes three columns and would run past the end of a shorter
  // list.
  ASSERT_EQ(back.m_columns.GetSize(), 3);
  const char* titles[] = {"Nom; prénom", "Club \"A\", B", "Temps#1|2: total\r\n"};
  for (int i = 0; i < 3; ++i) {
    const CColumn& c = *back.m_columns.GetAt(i);
    const CColumn& o = *grid.m_columns.GetAt(i);
    EXPECT_EQ(c.m_name, titles[i]);
    EXPECT_EQ(c.m_fontName, o.m_fontName);
    EXPECT_EQ(c.m_width, o.m_width);
    EXPECT_EQ(c.m_fontSize, o.m_fontSize);
    EXPECT_EQ(c.m_bold, o.m_bold);
    EXPECT_EQ(c.m_justify, o.m_justify);
    EXPECT_EQ(c.m_textColor, o.m_textColor);
    EXPECT_EQ(c.m_charset, o.m_charset);
  }
  EXPECT_EQ(back.m_borderThickness, 2);
  EXPECT_EQ(back.m_colDividerStyle, PS_DASH);
  EXPECT_EQ(back.m_rowDividerColor, RGB(0, 0, 255));
  EXPECT_EQ(back.m_linesPerInch, 4);
  EXPECT_FALSE(back.FromString("report_box:1,2,3,4,,0,1,0,0,0,0,0;"));
}

TEST(ReportGrid, LinesWrittenWithoutEscapesReadAsBefore) {
  CReportEntityGrid grid;
  // Written before the escapes: plain texts, and a "," inside a column.
  ASSERT_TRUE(grid.FromString("report_grid:0,0,400,100,Grid,0,1,0.010417,0,0,1,0.000000,0,0,0,0.000000,0,0,6,"
                              "0.500000#Times New Roman#120#0#0#0#0#0#1#Dossard#0|"
                              "0.000000#Arial#100#1#0#0#0#255#0#Nom, prénom#0;"));
  // 0.010417 x 96 is 1.00003, so the rounded inches still lead back to 1 pixel.
  EXPECT_EQ(grid.m_borderThickness, 1);
  EXPECT_EQ(grid.m_colDividers, 1);
  ASSERT_EQ(grid.m_columns.GetSize(), 2);
  EXPECT_EQ(grid.m_columns.GetAt(0)->m_name, "Dossard");
  EXPECT_EQ(grid.m_columns.GetAt(0)->m_width, 48);
  EXPECT_EQ(grid.m_columns.GetAt(0)->m_justify, 1);
  // The columns are the last field of the line, so a comma found there is part of the text and
  // does not start another field.
  EXPECT_EQ(grid.m_columns.GetAt(1)->m_name, "Nom, prénom");
  EXPECT_EQ(grid.m_columns.GetAt(1)->m_textColor, 255u);

  // No columns: an empty field, read back as one empty column.
  CReportEntityGrid empty;
  const CString line = empty.GetString();
  EXPECT_EQ(line.Right(4), ",6,;");
  CReportEntityGrid back;
  ASSERT_TRUE(back.FromString(line));
  // The round trip is not exact here: a grid with no columns comes back with one, its width and
  // font size at 0.
  ASSERT_EQ(back.m_columns.GetSize(), 1);
  EXPECT_EQ(back.m_columns.GetAt(0)->m_name, "");
  EXPECT_EQ(back.m_columns.GetAt(0)->m_width, 0);
  EXPECT_EQ(back.m_columns.GetAt(0)->m_fontSize, 0);
}

TEST(ReportGrid, ZeroLinesPerInchIsRefused) {
  CReportEntityGrid grid;
  EXPECT_FALSE(grid.SetLinesPerInch(0));
  EXPECT_FALSE(grid.SetLinesPerInch(-3));
  EXPECT_EQ(grid.m_linesPerInch, 6);
  EXPECT_TRUE(grid.SetLinesPerInch(1));
  // The zero before the empty column field is the lines per inch. The grid had 1 from the setter,
  // so getting 6 shows that reading starts from the default and not from the old value. The line
  // also switches on the row dividers counted below.
  ASSERT_TRUE(grid.FromString("report_grid:0,0,400,100,Grid,0,1,0,0,0,0,0,0,0,1,0,0,0,0,;"));
  EXPECT_EQ(grid.m_linesPerInch, 6) << "a damaged count keeps the start value";
  // Drawing a count forced below 1, or finer than the device, still ends.
  DrawRecorder rec;
  CDC dc;
  dc.SetRecorder(&rec);
  grid.SetRect(0, 0, 100, 40);
  for (int lpi : {0, 1000}) {
    // Written straight into the member, past the check in SetLinesPerInch, so the drawing has to
    // cope with it alone.
    grid.m_linesPerInch = lpi;
    rec.Clear();
    grid.DrawObject(&dc, 1.0);
    // With 0 a single divider is drawn in the 40 pixels. With 1000 the step of 96 / 1000 would
    // round to 0 and never advance, so it is held at one pixel and gives 40 lines, at 0 to 39.
    EXPECT_EQ(Dividers(rec, false).size(), lpi == 0 ? 1u : 40u) << lpi;
  }
}

TEST(ReportGrid, TheLastZeroWidthColumnTakesTheRestForOneDrawing) {
  struct Case {
    std::vector<int> widths;
    std::vector<int> dividers;
    std::vector<std::vector<int>> titles;  // left, right of each drawn title
  } cases[] = {
      {{100, 0, 50}, {100, 350}, {{2, 98}, {102, 348}, {352, 398}}},
      {{0, 0}, {0}, {{2, 398}}},  // the first zero column stays 0 wide: no title
      {{300, 300}, {300}, {{2, 298}, {302, 398}}},  // clipped at the grid's edge
  };
  for (const Case& c : cases) {
    CReportEntityGrid grid;
    grid.m_colDividers = 1;
    grid.SetRect(0, 0, 400, 100);
    for (int w : c.widths) AddColumn(grid, "T", w);
    DrawRecorder rec;
    CDC dc;
    dc.SetRecorder(&rec);
    grid.DrawObject(&dc, 1.0);
    EXPECT_EQ(Dividers(rec, true), c.dividers);
    const auto rects = TitleRects(rec);
    // The counts must match before the loop compares the titles one by one.
    ASSERT_EQ(rects.size(), c.titles.size());
    for (size_t i = 0; i < rects.size(); ++i) {
      EXPECT_EQ(rects[i][0], c.titles[i][0]) << i;
      EXPECT_EQ(rects[i][2], c.titles[i][1]) << i;
    }
    // The width given to the zero column is for the drawing alone. If it stayed, the column would
    // no longer stretch after the grid is resized.
    for (int i = 0; i < grid.m_columns.GetSize(); ++i)
      EXPECT_EQ(grid.m_columns.GetAt(i)->m_width, c.widths[static_cast<size_t>(i)]) << "back to its width";
  }
}

TEST(ReportGrid, RowDividersFollowTheDeviceNotTheZoom) {
  CReportEntityGrid grid;
  grid.m_rowDividers = 1;
  grid.SetRect(0, 0, 100, 50);
  for (double zoom : {1.0, 2.0}) {
    DrawRecorder rec;
    CDC dc;
    dc.SetRecorder(&rec);
    grid.DrawObject(&dc, zoom);
    const auto ys = Dividers(rec, false);
    ASSERT_GE(ys.size(), 3u);
    EXPECT_EQ(ys[0], 0);
    // Six lines per inch on a 96 dpi screen are 96 / 6 = 16 pixels at both zooms. A larger zoom
    // therefore shows more rows and not taller ones.
    EXPECT_EQ(ys[1] - ys[0], 16) << zoom;
    EXPECT_LT(ys.back(), static_cast<int>(50 * zoom));
  }
  DrawRecorder rec;
  CPdfDC printer(600);
  printer.SetRecorder(&rec);
  grid.SetRect(0, 0, 100, 400);
  grid.DrawObject(&printer, 1.0);
  const auto ys = Dividers(rec, false);
  // At 600 dots per inch the step is 600 / 6 = 100, so the lines stand at 0, 100, 200 and 300. The
  // one at 400 would fall on the bottom edge and is left out.
  ASSERT_EQ(ys.size(), 4u);
  EXPECT_EQ(ys[3], 300);
}

TEST(ReportGrid, CopiesAreDesignGridsWithTheirOwnColumns) {
  CReportEntityGrid grid;
  grid.m_border = 0;
  grid.m_linesPerInch = 3;
  AddColumn(grid, "A", 10);
  grid.m_gridCtrl = nullptr;
  std::unique_ptr<CDiagramEntity> copy(grid.Clone());
  auto* g = static_cast<CReportEntityGrid*>(copy.get());
  EXPECT_EQ(g->m_border, 0);
  EXPECT_EQ(g->m_linesPerInch, 3);
  ASSERT_EQ(g->m_columns.GetSize(), 1);
  // Copying the pointers would leave two grids holding the same columns, so that a change to one
  // would show in the other.
  EXPECT_NE(g->m_columns.GetAt(0), grid.m_columns.GetAt(0)) << "a deep copy";
  EXPECT_EQ(g->m_columns.GetAt(0)->m_name, "A");
}

// Stands in for the grid control and keeps the arguments of each call in one flat list: the
// rectangle, target and block widths, target and block heights, then the first and last column and
// row.
struct BlockLog : CCellBlockSource {
  void PrintCellBlock(CDC*, const CRect& rect, int tw, int bw, int th, int bh, int c0, int c1, int r0,
                      int r1) override {
    calls.push_back({rect.left, rect.top, rect.right, rect.bottom, tw, bw, th, bh, c0, c1, r0, r1});
  }
  std::vector<std::vector<int>> calls;
};

TEST(ReportGrid, ABoundGridHasTheControlDrawItsBlockAndNothingElse) {
  BlockLog source;
  CReportEntityGrid grid;
  grid.SetRect(5, 5, 205, 105);
  grid.m_gridCtrl = &source;
  grid.m_firstCol = 1;
  grid.m_lastCol = 3;
  grid.m_firstRow = 10;
  grid.m_lastRow = 40;
  grid.m_targetWidth = 200;
  grid.m_blockWidth = 500;
  grid.m_targetHeight = 100;
  grid.m_blockHeight = 250;
  // A column with a title would draw text in a design grid, so the count of zero below proves that
  // binding switches that drawing off.
  AddColumn(grid, "ignored", 0);
  DrawRecorder rec;
  CDC dc;
  dc.SetRecorder(&rec);
  grid.DrawObject(&dc, 1.5);
  ASSERT_EQ(source.calls.size(), 1u);
  // The rectangle and the target sizes are zoomed by 1.5, with halves rounded up: 7.5 to 8, 307.5
  // to 308, and 200 to 300. The block sizes 500 and 250 and the cell range pass through unchanged.
  EXPECT_EQ(source.calls[0], (std::vector<int>{8, 8, 308, 158, 300, 500, 150, 250, 1, 3, 10, 40}));
  EXPECT_EQ(rec.Count("DrawText") + rec.Count("Rectangle"), 0);
  std::unique_ptr<CDiagramEntity> copy(grid.Clone());
  // A copy is not bound to the control, so it does not depend on the lifetime of the source.
  EXPECT_EQ(static_cast<CReportEntityGrid*>(copy.get())->m_gridCtrl, nullptr);
}

}  // namespace
