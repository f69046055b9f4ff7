/*
 * Keeps a grid's columns and divider styles, reads and writes them as one layout line, and draws
 * the grid in one of two ways. With a grid control attached, drawing is left to that control for a
 * block of cells; otherwise a design view shows lines and column names. The column container owns
 * its columns through raw pointers, so each way in or out of it also settles who deletes them. The
 * line nests three separators: "," between grid fields, "|" between columns and "#" within a
 * column.
 */
#include "preview/ReportEntityGrid.h"

#include <algorithm>

#include "platform/draw/DC.h"
#include "preview/ReportEntityBox.h"
#include "preview/ReportEntitySettings.h"
#include "preview/ScreenResolution.h"

IMPLEMENT_DYNAMIC(CReportEntityGrid, CDiagramEntity)

// ---------------------------------------------------------------- columns

CColumn::CColumn() {
  const CReportEntitySettings& s = ReportEntitySettings();
  m_fontName = s.font.lfFaceName;
  m_fontSize = s.font.lfHeight;
  m_italic = s.font.lfItalic;
  m_underline = s.font.lfUnderline;
  m_bold = s.font.lfWeight != FW_NORMAL;
  m_strikeOut = s.font.lfStrikeOut;
  m_textColor = s.textColor;
  m_justify = s.justification;
  m_charset = s.font.lfCharSet;
}

// The caller owns the result. A new column field has to be added here and to GetString and
// FromString, or copies and saved lines lose it.
CColumn* CColumn::Clone() const {
  auto* column = new CColumn;
  column->m_name = m_name;
  column->m_width = m_width;
  column->m_fontName = m_fontName;
  column->m_fontSize = m_fontSize;
  column->m_italic = m_italic;
  column->m_underline = m_underline;
  column->m_bold = m_bold;
  column->m_strikeOut = m_strikeOut;
  column->m_textColor = m_textColor;
  column->m_justify = m_justify;
  column->m_charset = m_charset;
  return column;
}

CString CColumn::GetString() const {
  // The texts are escaped: a "#", "|", "," or ";" in them would cut the line
  // (lines written before hold no escapes and read back as they did).
  CString s;
  // FromString depends on this order, in which italic and underline come before bold. A column 96
  // pixels wide at 96 pixels per inch starts with "1.000000#".
  s.Format("%s#%s#%i#%i#%i#%i#%i#%i#%i#%s#%i", PixelsAsInches(m_width).GetString(),
           EscapeLayoutText(m_fontName).GetString(), m_fontSize, m_italic, m_underline, m_bold, m_strikeOut,
           static_cast<int>(m_textColor), m_justify, EscapeLayoutText(m_name).GetString(), m_charset);
  return s;
}

void CColumn::FromString(const CString& text) {
  CStringArray f;
  Tokenize(text, "#", f);
  // A column text with fewer than eleven fields is filled up with empty ones, so the fixed indexes
  // below stay in range.
  f.SetSize(std::max(f.GetSize(), 11));
  m_width = LayoutLengthPixels(f[0], GetScreenPpi());
  m_fontName = UnescapeLayoutText(f[1]);
  m_fontSize = LeadingInt(f[2]);
  m_italic = LeadingInt(f[3]);
  m_underline = LeadingInt(f[4]);
  m_bold = LeadingInt(f[5]);
  m_strikeOut = LeadingInt(f[6]);
  m_textColor = static_cast<COLORREF>(LeadingInt(f[7]));
  m_justify = LeadingInt(f[8]);
  m_name = UnescapeLayoutText(f[9]);
  m_charset = LeadingInt(f[10]);
}

void CColumnContainer::RemoveAll() {
  for (CColumn* c : m_columns) delete c;
  m_columns.clear();
}

// Deletes the column as well. A pointer the container does not hold is ignored and not deleted.
void CColumnContainer::Remove(CColumn* column) {
  const int at = IndexOf(column);
  if (at < 0) return;
  m_columns.erase(m_columns.begin() + at);
  delete column;
}

void CColumnContainer::Copy(const CColumnContainer& other) {
  // Copying onto itself would delete the columns before they could be cloned.
  if (&other == this) return;
  RemoveAll();
  for (const CColumn* c : other.m_columns) m_columns.push_back(c->Clone());
}

void CColumnContainer::FromString(const CString& text) {
  // Reading replaces the present columns; pointers to them held elsewhere become invalid.
  RemoveAll();
  CStringArray pieces;
  Tokenize(text, "|", pieces);
  for (int i = 0; i < pieces.GetSize(); ++i) {
    auto* column = new CColumn;
    column->FromString(pieces[i]);
    m_columns.push_back(column);
  }
}

CString CColumnContainer::GetString() const {
  CString s;
  for (size_t i = 0; i < m_columns.size(); ++i) {
    if (i) s += "|";
    s += m_columns[i]->GetString();
  }
  return s;
}

// Compares addresses, not contents: a clone of a held column is not found.
int CColumnContainer::IndexOf(const CColumn* column) const {
  auto it = std::find(m_columns.begin(), m_columns.end(), column);
  return it == m_columns.end() ? -1 : static_cast<int>(it - m_columns.begin());
}

// Takes ownership of the column. An index out of range is moved to the nearest end: with three
// columns, 99 appends and -1 puts the column first.
void CColumnContainer::InsertAt(int index, CColumn* column) {
  index = std::clamp(index, 0, GetSize());
  m_columns.insert(m_columns.begin() + index, column);
}

// Removes the column without deleting it, so the caller owns it until InsertAt takes it back.
// Later columns move down by one: with A, B, C, Detach(0) followed by InsertAt(1) gives B, A, C.
CColumn* CColumnContainer::Detach(int index) {
  if (index < 0 || index >= GetSize()) return nullptr;
  CColumn* column = m_columns[static_cast<size_t>(index)];
  m_columns.erase(m_columns.begin() + index);
  return column;
}

// ------------------------------------------------------------------- grid

CReportEntityGrid::CReportEntityGrid() {
  const CReportEntitySettings& s = ReportEntitySettings();
  SetType("report_grid");
  SetTitle("Grid");
  SetConstraints(0, 0, -1, -1);
  m_border = s.borderShown;
  m_borderThickness = s.borderThickness;
  m_borderStyle = s.borderStyle;
  m_borderColor = s.borderColor;
  m_colDividers = s.columnDividers;
  m_colDividerThickness = s.columnDividerThickness;
  m_colDividerStyle = s.columnDividerStyle;
  m_colDividerColor = s.columnDividerColor;
  m_rowDividers = s.rowDividers;
  m_rowDividerThickness = s.rowDividerThickness;
  m_rowDividerStyle = s.rowDividerStyle;
  m_rowDividerColor = s.rowDividerColor;
  m_propertyDialogId = 6007;
}

CDiagramEntity* CReportEntityGrid::Clone() {
  auto* obj = new CReportEntityGrid;
  obj->Copy(this);
  return obj;
}

// Clones the columns, so both grids can change theirs independently. The attached control and its
// cell range are not taken over here.
void CReportEntityGrid::Copy(CDiagramEntity* source) {
  CDiagramEntity::Copy(source);
  auto* g = dynamic_cast<CReportEntityGrid*>(source);
  if (!g) return;
  m_border = g->m_border;
  m_borderThickness = g->m_borderThickness;
  m_borderStyle = g->m_borderStyle;
  m_borderColor = g->m_borderColor;
  m_colDividers = g->m_colDividers;
  m_colDividerThickness = g->m_colDividerThickness;
  m_colDividerStyle = g->m_colDividerStyle;
  m_colDividerColor = g->m_colDividerColor;
  m_rowDividers = g->m_rowDividers;
  m_rowDividerThickness = g->m_rowDividerThickness;
  m_rowDividerStyle = g->m_rowDividerStyle;
  m_rowDividerColor = g->m_rowDividerColor;
  m_linesPerInch = g->m_linesPerInch;
  m_columns.Copy(g->m_columns);
}

bool CReportEntityGrid::SetLinesPerInch(int linesPerInch) {
  // The count is a divisor in DrawDesign. A refused value leaves the old one in place, and
  // FromString uses the answer to fall back to 6.
  if (linesPerInch < 1) return false;
  m_linesPerInch = linesPerInch;
  return true;
}

BOOL CReportEntityGrid::FromString(const CString& text) {
  CString data = text;
  if (!ReadHead(data)) return FALSE;
  const CRect head = GetRect();
  CStringArray f;
  Tokenize(data, ",", f);
  // Lines written before the texts were escaped may hold a "," in a column:
  // everything after the thirteenth field belongs to the columns.
  CString columns;
  // Puts back the commas the split removed: a column name "Qty, net" arrives as two pieces and is
  // joined again. With 13 fields or fewer the text stays empty.
  for (int i = 13; i < f.GetSize(); ++i) columns += (i > 13 ? "," : "") + f[i];
  f.SetSize(std::max(f.GetSize(), 13));
  const int ppi = GetScreenPpi();
  m_border = LeadingInt(f[0]);
  m_borderThickness = LayoutLengthPixels(f[1], ppi);
  m_borderStyle = LeadingInt(f[2]);
  m_borderColor = static_cast<COLORREF>(LeadingInt(f[3]));
  m_colDividers = LeadingInt(f[4]);
  m_colDividerThickness = LayoutLengthPixels(f[5], ppi);
  m_colDividerStyle = LeadingInt(f[6]);
  m_colDividerColor = static_cast<COLORREF>(LeadingInt(f[7]));
  m_rowDividers = LeadingInt(f[8]);
  m_rowDividerThickness = LayoutLengthPixels(f[9], ppi);
  m_rowDividerStyle = LeadingInt(f[10]);
  m_rowDividerColor = static_cast<COLORREF>(LeadingInt(f[11]));
  // A damaged or missing count keeps the start value rather than 0.
  if (!SetLinesPerInch(LeadingInt(f[12]))) m_linesPerInch = 6;
  m_columns.FromString(columns);
  SetRectNormalized(head.left, head.top, head.right, head.bottom);
  return TRUE;
}

CString CReportEntityGrid::GetString() {
  CString payload;
  // Thirteen fields and a closing comma, so the column text starts at field index 13, where
  // FromString collects it.
  payload.Format(",%i,%s,%i,%i,%i,%s,%i,%i,%i,%s,%i,%i,%i,", m_border, PixelsAsInches(m_borderThickness).GetString(),
                 m_borderStyle, static_cast<int>(m_borderColor), m_colDividers,
                 PixelsAsInches(m_colDividerThickness).GetString(), m_colDividerStyle,
                 static_cast<int>(m_colDividerColor), m_rowDividers, PixelsAsInches(m_rowDividerThickness).GetString(),
                 m_rowDividerStyle, static_cast<int>(m_rowDividerColor), m_linesPerInch);
  return GetDefaultGetString() + payload + m_columns.GetString() + ";";
}

void CReportEntityGrid::CreateColumnFont(const CColumn& column, CFont& font) const {
  // Rounded to whole pixels first and zoomed afterwards: size 120 at 96 pixels per inch gives 16,
  // which zoom 2 turns into 32.
  const int cell = static_cast<int>(column.m_fontSize / 10.0 * GetScreenPpi() / 72.0 + 0.5);
  LOGFONT lf = TextObjectFont(column.m_fontName, ZoomRound(m_zoom * cell), column.m_bold, column.m_italic,
                              column.m_underline, column.m_strikeOut, column.m_charset);
  font.CreateFontIndirect(&lf);
}

void CReportEntityGrid::Draw(CDC* dc, const CRect& rect) {
  if (m_gridCtrl) DrawBoundCells(dc, rect);
  else DrawDesign(dc, rect);
}

void CReportEntityGrid::DrawBoundCells(CDC* dc, const CRect& rect) {
  if (!m_gridCtrl || !dc) return;
  // Only the target size is scaled by the zoom, with fractions cut off; the block size and the
  // cell range are passed unchanged.
  m_gridCtrl->PrintCellBlock(dc, rect, static_cast<int>(m_zoom * m_targetWidth), m_blockWidth,
                             static_cast<int>(m_zoom * m_targetHeight), m_blockHeight, m_firstCol, m_lastCol,
                             m_firstRow, m_lastRow);
}

// Paints from back to front: white ground, row lines, column lines, names and last the border, so
// that nothing drawn inside covers the outline.
void CReportEntityGrid::DrawDesign(CDC* dc, const CRect& rect) {
  const double z = m_zoom;
  const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  dc->SelectStockObject(WHITE_BRUSH);
  dc->SelectStockObject(WHITE_PEN);
  dc->Rectangle(&rect);

  // The widths at this zoom; the last column of width 0 takes the rest.
  const int n = m_columns.GetSize();
  std::vector<int> widths(static_cast<size_t>(n));
  long long sum = 0;
  int freeColumn = -1;
  for (int i = 0; i < n; ++i) {
    widths[static_cast<size_t>(i)] = ZoomRound(z * m_columns.GetAt(i)->m_width);
    sum += widths[static_cast<size_t>(i)];
    // Each further column of width 0 replaces the one found before, so earlier ones stay at 0 and
    // are not drawn.
    if (m_columns.GetAt(i)->m_width == 0) freeColumn = i;
  }
  // In a 400 pixel rectangle at zoom 2, stored widths 50, 0 and 60 become 100, 0 and 120; the
  // remaining 180 is 90 canvas units and fills the middle column with 180 pixels. When the others
  // already fill the rectangle, the free column keeps width 0. The test of z also prevents a
  // division by zero.
  if (freeColumn >= 0 && sum < r - l && z > 0) {
    // Held to the int range: at a tiny zoom the rest in canvas units is huge.
    const double rest = std::min((r - l - sum) / z + 0.5, 2147483647.0);
    widths[static_cast<size_t>(freeColumn)] = ZoomRound(z * static_cast<int>(rest));
  }

  if (m_rowDividers) {
    CPen pen;
    pen.CreatePen(m_rowDividerStyle, ZoomRound(z * m_rowDividerThickness), m_rowDividerColor);
    dc->SelectObject(&pen);
    // At least one line per inch and one pixel per step: a step of 0 would
    // never leave the loop.
    const int step = std::max(1, dc->GetDeviceCaps(LOGPIXELSY) / std::max(1, m_linesPerInch));
    // The wide counter cannot overflow when a step is added close to the int limit.
    for (long long y = t; y < b; y += step) {
      dc->MoveTo(l, static_cast<int>(y));
      dc->LineTo(r, static_cast<int>(y));
    }
    // The pen ends with this block, so it must leave dc first.
    dc->SelectStockObject(BLACK_PEN);
  }

  if (m_colDividers) {
    CPen pen;
    pen.CreatePen(m_colDividerStyle, ZoomRound(z * m_colDividerThickness), m_colDividerColor);
    dc->SelectObject(&pen);
    long long s = 0;
    for (int w : widths) {
      s += w;
      // No divider is drawn on or beyond the right edge. With widths 100, 180 and 120 in 400
      // pixels, lines appear at 100 and 280, and the one at 400 is left out.
      if (s >= r - l) continue;
      dc->MoveTo(l + static_cast<int>(s), t);
      dc->LineTo(l + static_cast<int>(s), b);
    }
    dc->SelectStockObject(BLACK_PEN);
  }

  long long before = 0;
  for (int i = 0; i < n; ++i) {
    const CColumn& column = *m_columns.GetAt(i);
    const long long after = before + widths[static_cast<size_t>(i)];
    // Both sides are cut at the right edge, so a column wholly outside becomes empty and is
    // skipped below.
    CRect cell(static_cast<int>(std::min<long long>(l + before, r)), t, static_cast<int>(std::min<long long>(l + after, r)),
               b);
    // Must advance before the skip, or the names after a skipped column would no longer match the
    // dividers.
    before = after;
    if (cell.IsRectEmpty()) continue;
    // Keeps the name two pixels clear of the dividers on both sides.
    cell.DeflateRect(2, 0);
    CFont font;
    CreateColumnFont(column, font);
    dc->SelectObject(&font);
    const COLORREF oldColor = dc->SetTextColor(column.m_textColor);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const UINT justify = column.m_justify == 1 ? DT_CENTER : (column.m_justify == 2 ? DT_RIGHT : DT_LEFT);
    dc->DrawText(column.m_name, &cell, justify | DT_TOP | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
    dc->SelectStockObject(ANSI_VAR_FONT);
  }

  // Declared outside the branch because the pen must live until the rectangle is drawn and a stock
  // pen is back in dc.
  CPen border;
  if (m_border) {
    border.CreatePen(m_borderStyle, ZoomRound(z * m_borderThickness), m_borderColor);
    dc->SelectObject(&border);
  } else {
    dc->SelectStockObject(NULL_PEN);
  }
  // A filled rectangle here would paint over everything drawn so far.
  dc->SelectStockObject(NULL_BRUSH);
  dc->Rectangle(&rect);
  dc->SelectStockObject(BLACK_PEN);
  dc->SelectStockObject(WHITE_BRUSH);
}
