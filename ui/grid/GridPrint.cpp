// Printing a grid in blocks into the report preview: how many rows fit on a
// page, and the drawing of one block with its fixed rows and columns and
// each merged cell once over its whole area. The preview sets the print
// rectangle and scales; a device without a bitmap records the calls.
#include <algorithm>
#include <memory>

#include "ui/grid/GridCtrl.h"

namespace {

// Multiplies before dividing to keep precision, then truncates: 25 at 3/2 gives 37. A zero
// denominator means unscaled.
int Scaled(int size, int num, int den) { return den == 0 ? size : size * num / den; }

}  // namespace

// A column or row outside the grid counts as size -1 in these sums; fixed
// rows and all columns share their grid line with the next one, body rows
// stack at their full height.
int CGridCtrl::GetPrintFixedColX(int n) const {
  // Gives the left edge of column n, counted from column 0. With left 0 and unscaled widths 50 and
  // 30, column 1 starts at 49 and column 2 at 78.
  int x = m_rcPrint.left;
  for (int c = 0; c < n; ++c)
    x += (c < m_nCols ? Scaled(GetColumnWidth(c), m_nPrintScaleXNum, m_nPrintScaleXDen) : -1) - 1;
  return x;
}

int CGridCtrl::GetPrintFixedRowY(int n) const {
  int y = m_rcPrint.top;
  for (int r = 0; r < n; ++r)
    y += (r < m_nRows ? Scaled(GetRowHeight(r), m_nPrintScaleYNum, m_nPrintScaleYDen) : -1) - 1;
  return y;
}

int CGridCtrl::GetPrintColX(int n) const {
  // The scrolling columns start where the fixed ones end, and the sum runs from the block's first
  // column. An n at or before that column yields the block's left edge, which is where a merge
  // that began further left is cut off.
  int x = GetPrintFixedColX(m_nFixedCols);
  for (int c = m_nPrintFirstCol; c < n; ++c)
    x += (c >= 0 && c < m_nCols ? Scaled(GetColumnWidth(c), m_nPrintScaleXNum, m_nPrintScaleXDen) : -1) - 1;
  return x;
}

int CGridCtrl::GetPrintRowY(int n) const {
  // Needs m_nPrintFirstRow set first. With one fixed row and all heights 20 from top 0, the body
  // rows start at 19, 39 and 59.
  int y = GetPrintFixedRowY(m_nFixedRows);
  for (int r = m_nPrintFirstRow; r < n; ++r)
    y += r >= 0 && r < m_nRows ? Scaled(GetRowHeight(r), m_nPrintScaleYNum, m_nPrintScaleYDen) : -1;
  return y;
}

// Returns true only the first time an origin is seen since DrawCellBlock last cleared the list, so
// the caller that gets true does the drawing.
bool CGridCtrl::MarkMergeDrawn(int row, int col) {
  std::pair<int, int> origin(row, col);
  if (std::find(m_drawnMerges.begin(), m_drawnMerges.end(), origin) != m_drawnMerges.end()) return false;
  m_drawnMerges.push_back(origin);
  return true;
}

// Works on m_rcPrint and the vertical scale, which must be set beforehand, and stores the block
// because GetPrintRowY counts from its first row.
int CGridCtrl::GetPageLastRow(int firstCol, int lastCol, int firstRow) {
  m_nPrintFirstCol = firstCol;
  m_nPrintLastCol = lastCol;
  m_nPrintFirstRow = firstRow;
  m_nPrintLastRow = m_nRows - 1;
  // A reserve of five unscaled heights of the row tested stays at the bottom.
  for (int r = firstRow; r < m_nRows; ++r) {
    const int height = GetRowHeight(r);
    if (height <= 0) continue;
    // With no fixed rows, top 0, bottom 200 and unscaled rows of 20, the limit is 100: row 4 ends
    // at 100 and fits, row 5 ends at 120, so the result is 4. If firstRow itself does not fit, the
    // result is firstRow - 1.
    if (GetPrintRowY(r + 1) > m_rcPrint.bottom - 5 * height) return r - 1;
  }
  return m_nRows - 1;
}

void CGridCtrl::DrawCellBlock(CDC* dc, int firstCol, int lastCol, int firstRow, int lastRow) {
  m_nPrintFirstCol = firstCol;
  m_nPrintLastCol = lastCol;
  m_nPrintFirstRow = firstRow;
  m_nPrintLastRow = lastRow;
  // The list is shared by all four passes and starts empty for each block, so a merge is drawn
  // once per block but again on the next one.
  m_drawnMerges.clear();
  typedef int (CGridCtrl::*Edge)(int) const;
  // One pass covers one part of the block: body, fixed columns, fixed rows, then the corner. The
  // edge functions differ because fixed parts are placed from the print rectangle and the others
  // after them. Later passes paint over earlier ones, and a grid without fixed rows or columns
  // gets empty loops from 0 to -1.
  struct Pass {
    int row0, row1, col0, col1;
    Edge x, y;
  } passes[] = {
      {firstRow, lastRow, firstCol, lastCol, &CGridCtrl::GetPrintColX, &CGridCtrl::GetPrintRowY},
      {firstRow, lastRow, 0, m_nFixedCols - 1, &CGridCtrl::GetPrintFixedColX, &CGridCtrl::GetPrintRowY},
      {0, m_nFixedRows - 1, firstCol, lastCol, &CGridCtrl::GetPrintColX, &CGridCtrl::GetPrintFixedRowY},
      {0, m_nFixedRows - 1, 0, m_nFixedCols - 1, &CGridCtrl::GetPrintFixedColX, &CGridCtrl::GetPrintFixedRowY},
  };
  for (const Pass& p : passes) {
    auto area = [&](int r0, int c0, int r1, int c1) {
      // The right and bottom edges stop one short of the next cell. A column 50 wide at x 0 puts
      // its neighbour at 49 and its own right edge at 48; the fill leaves out that edge and
      // PrintGridLines draws on it.
      return CRect((this->*p.x)(c0), (this->*p.y)(r0), (this->*p.x)(c1 + 1) - 1, (this->*p.y)(r1 + 1) - 1);
    };
    for (int r = std::max(p.row0, 0); r <= p.row1 && r < m_nRows; ++r) {
      if (GetRowHeight(r) <= 0) continue;
      for (int c = std::max(p.col0, 0); c <= p.col1 && c < m_nCols; ++c) {
        if (GetColumnWidth(c) <= 0) continue;
        CGridCellBase* cell = GetCell(r, c);
        if (!cell) continue;
        const CCellRange merge = cell->GetMergeRange();
        // A covered cell stands in for its origin, so a merge still prints when its origin lies
        // outside the block. The origin itself takes the branch below, and both mark the same key.
        if (cell->IsMerged()) {
          const CCellID origin = cell->GetMergeOrigin();
          if (!MarkMergeDrawn(origin.row, origin.col)) continue;
          CGridCellBase* owner = GetCell(origin.row, origin.col);
          if (!owner) continue;
          const CCellRange whole = owner->GetMergeRange();
          owner->PrintCell(dc, area(whole.m_nMinRow, whole.m_nMinCol, whole.m_nMaxRow, whole.m_nMaxCol), origin.row,
                           origin.col);
        } else if (merge.Count() > 1) {
          if (MarkMergeDrawn(r, c))
            cell->PrintCell(dc, area(merge.m_nMinRow, merge.m_nMinCol, merge.m_nMaxRow, merge.m_nMaxCol), r, c);
        } else {
          cell->PrintCell(dc, area(r, c, r, c), r, c);
        }
      }
    }
  }
}

void CGridCtrl::PrintCellBlock(CDC* dc, const CRect& rect, int targetWidth, int blockWidth, int targetHeight,
                               int blockHeight, int firstCol, int lastCol, int firstRow, int lastRow) {
  // The rectangle and scales must be in place before the calls below, since every edge, margin,
  // pen and font is worked out from them. A target width of 3000 for a block 1000 wide makes a
  // margin of 4 print as 12.
  m_rcPrint = rect;
  m_nPrintScaleXNum = targetWidth;
  m_nPrintScaleXDen = blockWidth;
  m_nPrintScaleYNum = targetHeight;
  m_nPrintScaleYDen = blockHeight;
  m_dPrintMarginScale = blockWidth > 0 ? static_cast<double>(targetWidth) / blockWidth : 1.0;
  GetPageLastRow(firstCol, lastCol, firstRow);
  DrawCellBlock(dc, firstCol, lastCol, firstRow, lastRow);
}

// ---- the cells' printing

BOOL CGridCellBase::PrintCell(CDC* dc, CRect rect, int row, int col) {
  CGridCtrl* grid = GetGrid();
  CGridDefaultCell* def = GetDefaultCell();
  // A very narrow cell ends here: a column scaled to 2 advances by 1, its rectangle has width 0
  // and nothing is drawn.
  if (!grid || !dc || rect.Width() <= 0 || rect.Height() <= 0 || !def) return FALSE;
  dc->SetBkMode(TRANSPARENT);
  auto own = [](COLORREF c, COLORREF fallback) { return c == CLR_DEFAULT ? fallback : c; };
  const COLORREF text = own(GetTextClr(), def->GetTextClr());
  const COLORREF back = own(GetBackClr(), def->GetBackClr());
  const COLORREF back2 = own(GetBackClr2(), def->GetBackClr2());
  if (back == back2) {
    dc->FillSolidRect(&rect, back);
  } else {
    TRIVERTEX v[2];
    v[0].x = rect.left;
    v[0].y = rect.top;
    // Gradient vertices take 16-bit channels, so the 8-bit value moves to the high byte: 0xFF
    // becomes 0xFF00.
    v[0].Red = static_cast<WORD>(GetRValue(back) << 8);
    v[0].Green = static_cast<WORD>(GetGValue(back) << 8);
    v[0].Blue = static_cast<WORD>(GetBValue(back) << 8);
    v[0].Alpha = 0;
    v[1].x = rect.right;
    v[1].y = rect.bottom;
    v[1].Red = static_cast<WORD>(GetRValue(back2) << 8);
    v[1].Green = static_cast<WORD>(GetGValue(back2) << 8);
    v[1].Blue = static_cast<WORD>(GetBValue(back2) << 8);
    v[1].Alpha = 0;
    GRADIENT_RECT mesh{0, 1};
    dc->GradientFill(v, 2, &mesh, 1, GetGradient() == 0 ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
  }
  // Lines go on the full cell edge, so they are drawn before the margin narrows the rectangle.
  PrintGridLines(dc, grid, rect);
  const int margin = GetScaledMargin(grid);
  rect.left += margin;
  rect.right -= margin;
  CRect textRect = rect;
  // Moves textRect.left past the image if one is drawn; otherwise the text keeps the whole width.
  DrawImage(dc, grid, rect, &textRect.left);
  dc->SetTextColor(text);
  CFont* font = GetPrintFont(grid);
  CFont* old = font ? dc->SelectObject(font) : nullptr;
  dc->DrawText(CString(GetText()), &textRect, GetFormat() | DT_NOPREFIX);
  // The font must leave the device before the next cell prints, because GetPrintFont then deletes
  // it.
  if (old) dc->SelectObject(old);
  return TRUE;
}

void CGridCellBase::PrintGridLines(CDC* dc, CGridCtrl* grid, const CRect& rect) {
  const int lines = grid->GetGridLines();
  if (lines == GVL_NONE) return;
  const int den = grid->m_nPrintScaleXDen == 0 ? 1 : grid->m_nPrintScaleXDen;
  // The pen follows the horizontal scale in whole steps and never drops below 1: 3000/1000 gives
  // 3, 1500/1000 gives 1.
  CPen pen(PS_SOLID, std::max(1, grid->m_nPrintScaleXNum / den), grid->GetGridLineColor());
  CPen* old = dc->SelectObject(&pen);
  if (lines == GVL_HORZ || lines == GVL_BOTH) {
    dc->MoveTo(rect.left, rect.bottom);
    // LineTo leaves out its end point, so the extra 1 covers the corner.
    dc->LineTo(rect.right + 1, rect.bottom);
  }
  if (lines == GVL_VERT || lines == GVL_BOTH) {
    dc->MoveTo(rect.right, rect.top);
    dc->LineTo(rect.right, rect.bottom + 1);
  }
  dc->SelectObject(old);
}

int CGridCell::GetScaledMargin(CGridCtrl* grid) const {
  if (!grid) return 0;
  // A negative margin means the default cell's is used. The test against this keeps a default cell
  // with a negative margin of its own from calling itself without end.
  if (m_nMargin < 0) {
    CGridDefaultCell* def = GetDefaultCell();
    if (!def) return 0;
    if (def == this) return static_cast<int>(def->GetMargin() * grid->m_dPrintMarginScale);
    return def->GetScaledMargin(grid);
  }
  return static_cast<int>(m_nMargin * grid->m_dPrintMarginScale);
}

CFont* CGridCell::GetPrintFont(CGridCtrl* grid) const {
  // One font slot serves all cells, so a returned pointer holds only until the next call,
  // whichever cell makes it.
  static std::unique_ptr<CFont> shared;
  shared.reset();
  const LOGFONT* lf = m_plfFont ? m_plfFont.get() : nullptr;
  if (!lf) {
    CGridDefaultCell* def = GetDefaultCell();
    if (def) lf = def->GetFont();
  }
  if (!lf || lf->lfHeight == 0 || !grid) return nullptr;
  LOGFONT scaled = *lf;
  const int den = grid->m_nPrintScaleXDen == 0 ? 1 : grid->m_nPrintScaleXDen;
  // Height follows the horizontal scale and keeps its sign: -12 at 3000/1000 becomes -36.
  scaled.lfHeight = lf->lfHeight * grid->m_nPrintScaleXNum / den;
  shared = std::make_unique<CFont>();
  shared->CreateFontIndirect(&scaled);
  return shared.get();
}

void CGridCellBase::DrawImage(CDC* dc, CGridCtrl* grid, const CRect& rect, int* textLeft, bool printing) {
  CImageList* list = grid ? grid->GetImageList() : nullptr;
  const int index = GetImage();
  if (!dc || !list || !list->GetSafeHandle() || index < 0) return;
  const Image* picture = ImageList_GetImage(list->GetSafeHandle(), index);
  const CSize size = list->GetIconSize();
  if (!picture || size.cx <= 0 || size.cy <= 0) return;
  auto scaled = [](int v, int num, int den) { return den == 0 ? v : v * num / den; };
  const int w = printing ? scaled(size.cx, grid->m_nPrintScaleXNum, grid->m_nPrintScaleXDen) : size.cx;
  const int h = printing ? scaled(size.cy, grid->m_nPrintScaleYNum, grid->m_nPrintScaleYDen) : size.cy;
  const int m = printing ? GetScaledMargin(grid) : static_cast<int>(GetMargin());
  // PrintCell has already taken the margin off both sides, so with the same margin m the width
  // test asks whether the whole cell is at least as wide as the image.
  if (rect.Width() < w - 2 * m || rect.Height() < h - 2 * m) return;
  const UINT format = GetFormat();
  int x = rect.left, y = rect.top;
  if ((GetState() & GVIS_CENTERIMAGE) && (format & DT_CENTER)) x = rect.left + (rect.Width() - w) / 2;
  if (format & DT_VCENTER) y = rect.top + (rect.Height() - h) / 2;
  dc->DrawImage(*picture, CRect(x, y, x + w, y + h));
  if (textLeft) *textLeft += m + w;
}
