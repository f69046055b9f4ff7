// Page, drawing and position functions: the document's drawing state, the
// measures of styled texts and the geometry of the logical pages. Without a
// document the setters do nothing and the readers give 0.
#include <algorithm>

#include "reportlang/SqlReport.h"

namespace {

// Keeps the column and row counts usable as divisors: a setting of 0 or less becomes 1.
int AtLeastOne(int32_t v) { return v < 1 ? 1 : v; }

// The size of a physical page, its margins, and the grid of col by row logical pages laid on it. k
// is the zero-based index of the current logical page within that grid.
struct Geometry {
  int w = 0, h = 0, l = 0, r = 0, t = 0, b = 0, col = 1, row = 1, k = 0, page = 0;
  // One cell's width after the margins are taken off: 2100 wide with margins of 100 on both sides
  // and 2 columns gives 950. The integer division drops a remainder.
  int cw() const { return (w - r - l) / col; }
  int ch() const { return (h - b - t) / row; }
};

// Takes a fresh snapshot at each call, because the current page and m_pageIndex move while the
// report is being produced.
Geometry GeometryOf(CSqlReport& report) {
  Geometry g;
  const CSqlReportEnv& e = report.GetEnv();
  ReportDocument* doc = report.GetDocument();
  g.page = doc ? doc->GetCurrentPage() : 0;
  g.w = doc ? doc->GetPageWidth() : 0;
  g.h = doc ? doc->GetPageHeight() : 0;
  g.l = e.m_leftMargin;
  g.r = e.m_rightMargin;
  // Pages up to 1 use the first set of top and bottom margins, later ones the second. Page 0, used
  // when there is no document, counts as first.
  const bool first = g.page <= 1;
  g.t = first ? e.m_topMargin : e.m_topMargin2;
  g.b = first ? e.m_bottomMargin : e.m_bottomMargin2;
  g.col = AtLeastOne(e.m_colPage);
  g.row = AtLeastOne(e.m_rowPage);
  g.k = report.m_pageIndex;
  return g;
}

ResultPtr FnTag(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 1) return WrongArguments(r, b, "Tag");
  // The style kept here is what the Render functions measure when they are called without an
  // argument.
  if (b) b->m_style = ArgString(a, 0);
  return nullptr;
}

// One body serves four functions: Width chooses which measure is returned and how the text is
// prepared, Box is passed on to the document.
template <bool Width, bool Box>
ResultPtr Render(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  // The argument wins, then the band's style set by Tag, and with neither an empty text is
  // measured.
  const CString text = a.size() == 1 ? ArgString(a, 0) : b ? b->m_style : CString();
  ReportDocument* doc = r.GetDocument();
  if (!doc) return MakeLongResult(0);
  int w = 0, h = 0;
  doc->Render(BuildMeasuredText(text, Width), Box, w, h);
  return MakeLongResult(Width ? w : h);
}

// Functions that take one argument and change nothing.
template <const char* Name>
ResultPtr Accepted(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  return a.size() == 1 ? nullptr : WrongArguments(r, b, Name);
}
// The names stand in arrays because a string literal cannot be a template argument of pointer
// type.
constexpr char kSetPrintable[] = "SetPrintable";
constexpr char kSetShadowed[] = "SetShadowed";
constexpr char kWriteDoc[] = "WriteDoc";

// A setter of one integer on the document.
template <const char* Name, void (ReportDocument::*Set)(int)>
ResultPtr DocSetter(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  // The argument count is checked before the document, so a wrong call is reported even when there
  // is nothing to draw on.
  if (a.size() != 1) return WrongArguments(r, b, Name);
  if (ReportDocument* doc = r.GetDocument()) (doc->*Set)(ArgLong(a, 0));
  return nullptr;
}
constexpr char kSetRotation[] = "SetRotation";
constexpr char kSetPenSize[] = "SetPenSize";
constexpr char kSetPenStyle[] = "SetPenStyle";
constexpr char kSetBkgMode[] = "SetBkgMode";

ResultPtr FnSetPenColor(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 1) return WrongArguments(r, b, "SetPenColor");
  // Colours are passed as unsigned values, so this setter does not fit DocSetter, which is tied to
  // methods taking an int.
  if (ReportDocument* doc = r.GetDocument()) doc->SetPenColor(static_cast<uint32_t>(ArgLong(a, 0)));
  return nullptr;
}

ResultPtr FnSetBkgColor(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 1) return WrongArguments(r, b, "SetBkgColor");
  if (ReportDocument* doc = r.GetDocument()) doc->SetBkgColor(static_cast<uint32_t>(ArgLong(a, 0)));
  return nullptr;
}

ResultPtr FnNoPen(CSqlReport& r, ReportArgs&, CSqlReportBand*) {
  // Same effect as SetPenSize with 0; neither the style nor the colour is passed again.
  if (ReportDocument* doc = r.GetDocument()) doc->SetPenSize(0);
  return nullptr;
}

ResultPtr FnSetPen(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 3) return WrongArguments(r, b, "SetPen");
  if (ReportDocument* doc = r.GetDocument()) {
    // The arguments come in the order size, style, colour.
    doc->SetPenSize(ArgLong(a, 0));
    doc->SetPenStyle(ArgLong(a, 1));
    doc->SetPenColor(static_cast<uint32_t>(ArgLong(a, 2)));
  }
  return nullptr;
}

ResultPtr FnSetFont(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 2) return WrongArguments(r, b, "SetFont");
  if (ReportDocument* doc = r.GetDocument()) doc->SetFont(ArgString(a, 0), ArgLong(a, 1));
  return nullptr;
}

ResultPtr FnSetPageOrientation(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 1) return WrongArguments(r, b, "SetPageOrientation");
  // Without a document the orientation in the environment stays untouched too.
  if (!r.GetDocument()) return nullptr;
  // Must be stored before ApplyPageSetup, which takes no argument and so cannot receive the new
  // value directly.
  r.GetEnv().m_orientation = ArgLong(a, 0);
  r.ApplyPageSetup();
  return nullptr;
}

ResultPtr FnGetCurrentPage(CSqlReport& r, ReportArgs&, CSqlReportBand*) {
  return MakeLongResult(r.GetDocument() ? r.GetDocument()->GetCurrentPage() : 0);
}
ResultPtr FnGetPageCount(CSqlReport& r, ReportArgs&, CSqlReportBand*) {
  return MakeLongResult(r.GetDocument() ? r.GetDocument()->GetPageCount() : 0);
}
ResultPtr FnGetVisualPage(CSqlReport& r, ReportArgs&, CSqlReportBand*) {
  return MakeLongResult(r.GetDocument() ? r.GetDocument()->GetVisualPage() : 0);
}

ResultPtr FnGotoPage(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 1) return WrongArguments(r, b, "GotoPage");
  ReportDocument* doc = r.GetDocument();
  const int n = ArgLong(a, 0);
  // Pages count from 1; a number outside 1 to the page count is ignored without an error.
  if (doc && n >= 1 && n <= doc->GetPageCount()) doc->SetCurrentPage(n);
  return nullptr;
}

ResultPtr FnGotoVisualPage(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 1) return WrongArguments(r, b, "GotoVisualPage");
  // Unlike GotoPage, hands the number on without a range test here.
  if (ReportDocument* doc = r.GetDocument()) doc->GotoVisualPage(ArgLong(a, 0));
  return nullptr;
}

ResultPtr FnRefreshDoc(CSqlReport& r, ReportArgs&, CSqlReportBand*) {
  if (ReportDocument* doc = r.GetDocument()) doc->Refresh();
  return nullptr;
}

ResultPtr FnPage(CSqlReport& r, ReportArgs&, CSqlReportBand*) {
  const Geometry g = GeometryOf(r);
  // Numbers logical pages across the whole document. With a 2 by 2 grid, physical page 3 and k =
  // 1, this is 4 * 2 + 1 + 1 = 10.
  return MakeLongResult(g.col * g.row * (g.page - 1) + g.k + 1);
}
ResultPtr FnPageLeft(CSqlReport& r, ReportArgs&, CSqlReportBand*) {
  const Geometry g = GeometryOf(r);
  // Cells fill row by row from the left: k % col is the column, k / col the row. With 2 columns of
  // 950 and k = 3, the left edge is 950 and the right edge 1900. Positions start at 0 inside the
  // margin, not at the paper's edge.
  return MakeLongResult((g.k % g.col) * g.cw());
}
ResultPtr FnPageRight(CSqlReport& r, ReportArgs&, CSqlReportBand*) {
  const Geometry g = GeometryOf(r);
  return MakeLongResult((g.k % g.col) * g.cw() + g.cw());
}
ResultPtr FnPageTop(CSqlReport& r, ReportArgs&, CSqlReportBand*) {
  const Geometry g = GeometryOf(r);
  // Uses the row of the cell: with 2 columns and cells 1385 high, k = 3 is in row 1, so the top is
  // 1385 and the bottom 2770.
  return MakeLongResult((g.k / g.col) * g.ch());
}
ResultPtr FnPageBottom(CSqlReport& r, ReportArgs&, CSqlReportBand*) {
  const Geometry g = GeometryOf(r);
  return MakeLongResult((g.k / g.col) * g.ch() + g.ch());
}
ResultPtr FnPageWidth(CSqlReport& r, ReportArgs&, CSqlReportBand*) {
  const Geometry g = GeometryOf(r);
  // The whole width between the margins, not divided by the columns. The document is tested
  // because the margins alone would give a negative width.
  return MakeLongResult(r.GetDocument() ? g.w - g.r - g.l : 0);
}
ResultPtr FnPageHeight(CSqlReport& r, ReportArgs&, CSqlReportBand*) {
  const Geometry g = GeometryOf(r);
  return MakeLongResult(r.GetDocument() ? g.h - g.b - g.t : 0);
}
ResultPtr FnLastLeft(CSqlReport& r, ReportArgs&, CSqlReportBand*) { return MakeLongResult(r.m_lastLeft); }
ResultPtr FnLastRight(CSqlReport& r, ReportArgs&, CSqlReportBand*) { return MakeLongResult(r.m_lastRight); }
ResultPtr FnLastTop(CSqlReport& r, ReportArgs&, CSqlReportBand*) { return MakeLongResult(r.m_lastTop); }
ResultPtr FnLastBottom(CSqlReport& r, ReportArgs&, CSqlReportBand*) { return MakeLongResult(r.m_lastBottom); }

ResultPtr FnSetCoordLocal(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 1) return WrongArguments(r, b, "SetCoordLocal");
  // Any value other than 0 is stored as 1.
  r.m_localCoords = ArgLong(a, 0) != 0 ? 1 : 0;
  return nullptr;
}

// ---- pagination

ResultPtr FnNeed(CSqlReport& r, ReportArgs& a, CSqlReportBand*) {
  if (a.size() == 1) {
    // SpaceLeft is compared with positions counted from the same origin as m_y, not with the rest
    // below it. If it is 2700 and m_y is 2600, a need of 150 reaches 2750 and breaks the page; a
    // need of 100 just fits.
    if (r.SpaceLeft() < ArgLong(a, 0) + r.m_y) r.PageBreak();
    r.m_x = 0;
  } else if (a.size() == 2) {
    // While the width still fits on the current line nothing changes, and the height is not looked
    // at.
    if (r.LogicalPageWidth() >= ArgLong(a, 0) + r.m_x) return nullptr;
    r.m_x = 0;
    if (r.SpaceLeft() < ArgLong(a, 1) + r.m_y) r.PageBreak();
  }
  return nullptr;
}

// While the report is measuring, neither m_y nor the page may change, but the line still restarts
// at the left.
void VerticalSkip(CSqlReport& r, int32_t dy) {
  if (!r.IsMeasuring()) {
    r.m_y += dy;
    // Tested after the move, so a position exactly at the limit stays on the page.
    if (r.m_y > r.SpaceLeft()) r.PageBreak();
  }
  r.m_x = 0;
}

ResultPtr FnSkip(CSqlReport& r, ReportArgs& a, CSqlReportBand*) {
  if (a.size() == 1) {
    VerticalSkip(r, ArgLong(a, 0));
  } else if (a.size() == 2) {
    // Moves right first and wraps only beyond the width. With a width of 950 and m_x at 700,
    // Skip(250, 40) stops at 950 on the same line, while Skip(300, 40) would reach 1000, so m_x
    // returns to 0 and the 40 go down.
    r.m_x += ArgLong(a, 0);
    if (r.LogicalPageWidth() >= r.m_x) return nullptr;
    r.m_x = 0;
    VerticalSkip(r, ArgLong(a, 1));
  }
  return nullptr;
}

ResultPtr FnSkipPage(CSqlReport& r, ReportArgs&, CSqlReportBand*) {
  // Breaks unconditionally, without the measuring test that VerticalSkip makes.
  r.PageBreak();
  return nullptr;
}

ResultPtr FnSetBandHeight(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 1) return WrongArguments(r, b, "SetBandHeight");
  // Called outside a band, it has nothing to change and reports no error.
  if (b) b->m_height = ArgLong(a, 0);
  return nullptr;
}

}  // namespace

// The argument counts mirror the functions: the Render entries accept 0 because the band's style
// can stand in, Need and Skip accept 1 or 2 for their two forms. The type n marks functions that
// give no result.
void AddPageFunctions(std::vector<ReportFunctionRow>& rows) {
  const uint32_t s = kValueString, i = kValueLong, n = kValueNone;
  rows.insert(rows.end(), {
      {"Tag", FnTag, 1, 1, Signature(n, {s})},
      {"RenderHeight", Render<false, false>, 0, 1, Signature(i, {s})},
      {"RenderWidth", Render<true, false>, 0, 1, Signature(i, {s})},
      {"RenderHeightBox", Render<false, true>, 0, 1, Signature(i, {s})},
      {"RenderWidthBox", Render<true, true>, 0, 1, Signature(i, {s})},
      {"SetPrintable", Accepted<kSetPrintable>, 1, 1, Signature(n, {i})},
      {"SetShadowed", Accepted<kSetShadowed>, 1, 1, Signature(n, {i})},
      {"WriteDoc", Accepted<kWriteDoc>, 1, 1, Signature(n, {s})},
      {"SetRotation", DocSetter<kSetRotation, &ReportDocument::SetRotation>, 1, 1, Signature(n, {i})},
      {"NoPen", FnNoPen, 0, 0, Signature(n, {})},
      {"SetPen", FnSetPen, 3, 3, Signature(n, {i, i, i})},
      {"SetPenSize", DocSetter<kSetPenSize, &ReportDocument::SetPenSize>, 1, 1, Signature(n, {i})},
      {"SetPenStyle", DocSetter<kSetPenStyle, &ReportDocument::SetPenStyle>, 1, 1, Signature(n, {i})},
      {"SetPenColor", FnSetPenColor, 1, 1, Signature(n, {i})},
      {"SetFont", FnSetFont, 2, 2, Signature(n, {s, i})},
      {"SetBkgColor", FnSetBkgColor, 1, 1, Signature(n, {i})},
      {"SetBkgMode", DocSetter<kSetBkgMode, &ReportDocument::SetBkgMode>, 1, 1, Signature(n, {i})},
      {"SetPageOrientation", FnSetPageOrientation, 1, 1, Signature(n, {i})},
      {"GetCurrentPage", FnGetCurrentPage, 0, 0, Signature(i, {})},
      {"GetPageCount", FnGetPageCount, 0, 0, Signature(i, {})},
      {"GetVisualPage", FnGetVisualPage, 0, 0, Signature(i, {})},
      {"GotoPage", FnGotoPage, 1, 1, Signature(n, {i})},
      {"GotoVisualPage", FnGotoVisualPage, 1, 1, Signature(n, {i})},
      {"RefreshDoc", FnRefreshDoc, 0, 0, Signature(n, {})},
      {"Page", FnPage, 0, 0, Signature(i, {})},
      {"PageLeft", FnPageLeft, 0, 0, Signature(i, {})},
      {"PageRight", FnPageRight, 0, 0, Signature(i, {})},
      {"PageTop", FnPageTop, 0, 0, Signature(i, {})},
      {"PageBottom", FnPageBottom, 0, 0, Signature(i, {})},
      {"PageWidth", FnPageWidth, 0, 0, Signature(i, {})},
      {"PageHeight", FnPageHeight, 0, 0, Signature(i, {})},
      {"LastLeft", FnLastLeft, 0, 0, Signature(i, {})},
      {"LastRight", FnLastRight, 0, 0, Signature(i, {})},
      {"LastTop", FnLastTop, 0, 0, Signature(i, {})},
      {"LastBottom", FnLastBottom, 0, 0, Signature(i, {})},
      {"SetCoordLocal", FnSetCoordLocal, 1, 1, Signature(n, {i})},
      {"Need", FnNeed, 1, 2, Signature(n, {i, i})},
      {"Skip", FnSkip, 1, 2, Signature(n, {i, i})},
      {"SkipPage", FnSkipPage, 0, 0, Signature(n, {})},
      {"SetBandHeight", FnSetBandHeight, 1, 1, Signature(n, {i})},
  });
}
