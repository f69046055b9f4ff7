/*
 * Prints a grid control by turning its visible columns and its rows into cells of a layout engine.
 * The constructor picks the columns, then BeforeRun takes the engine's context as the base style
 * and works out column widths, font sizes and the line height, which the header and the rows need.
 * Styles for titles, fixed rows and data are copies of that base style, applied to the engine just
 * before writing. Page numbers come last, in Finish, because the total is not known until the rows
 * are laid out.
 */
#include "print/LytReportGridCtrl.h"

#include <algorithm>
#include <cstring>

#include "platform/cp1252.h"
#include "ui/grid/GridCell.h"
#include "ui/grid/GridCtrl.h"

// Without a grid, or with one that has no rows, the column list stays empty, and the loops over
// columns then do nothing. Columns of width zero are hidden ones and are left out, so a position
// in m_columns can differ from the grid's column number.
CLytReportGridCtrl::CLytReportGridCtrl(CGridCtrl* grid) : m_grid(grid) {
  m_name = "CLytReportGridCtrl";
  if (!grid || grid->GetRowCount() == 0) return;
  for (int c = 0; c < grid->GetColumnCount(); ++c)
    if (grid->GetColumnWidth(c) > 0) m_columns.push_back({c, grid->GetItemText(0, c)});
}

CLytReportGridCtrl::~CLytReportGridCtrl() = default;

// Answers -1 for a grid column that is not printed, which lets the merge code pass over hidden
// columns.
int CLytReportGridCtrl::ColumnIndex(int gridColumn) const {
  for (size_t i = 0; i < m_columns.size(); ++i)
    if (m_columns[i].id == gridColumn) return static_cast<int>(i);
  return -1;
}

void CLytReportGridCtrl::Apply(const CLytContext& context) {
  CLytContext copy(context);
  m_engine->ApplyContext(copy);
}

void CLytReportGridCtrl::BeforeRun() {
  m_engine->ShowBusy();
  Check();
  m_engine->Context().CopyTo(m_printer);
  Layout();
}

// Searches from the engine's current size, upwards while the text still fits or downwards until it
// does, and puts that size back before returning. If a run of X takes 9 units per point and starts
// at 10, a width of 100 gives 11 (99 fits, 108 does not), and a width of 50 gives 5 (54 is too
// wide, 45 fits). When nothing fits the answer is 1.
int CLytReportGridCtrl::FitFontSize(int count, int width) {
  const CString text('X', std::max(0, count));
  const int start = m_engine->Context().m_fontSize;
  auto at = [&](int size) {
    CLytContext copy(m_engine->Context());
    copy.m_fontSize = size;
    m_engine->ApplyContext(copy);
  };
  int result = start;
  if (m_engine->GetBoxTextWidth(text) < width) {
    for (int n = start + 1; n < 1000; ++n) {
      at(n);
      if (m_engine->GetTextWidth(text) > width) break;
      result = n;
    }
  } else {
    result = 1;
    for (int n = start - 1; n >= 1; --n) {
      at(n);
      if (m_engine->GetTextWidth(text) < width) {
        result = n;
        break;
      }
    }
  }
  at(start);
  return result;
}

void CLytReportGridCtrl::Layout() {
  m_printer.m_border = 255;
  m_printer.m_vAlign = 'C';
  // The style must be in the engine before the spacing is read back and before FitFontSize
  // measures with it.
  Apply(m_printer);
  const CLytContext& e = m_engine->Context();
  const int inset = e.m_border == 255 ? e.m_borderSpacingX : e.m_spacingX;
  const int printable = m_engine->GetPageWidth() - m_engine->GetLeftMargin() - m_engine->GetRightMargin();
  // The spacing on both sides of each column is set aside first. With 1000 printable units, 4
  // columns and a spacing of 5, 960 are left to share out.
  const int available = printable - static_cast<int>(m_columns.size()) * 2 * inset;
  const int rows = m_grid ? m_grid->GetRowCount() : 0;
  const int firstRow = m_includeFixedRows ? 0 : (m_grid ? m_grid->GetFixedRowCount() : 0);
  for (Column& col : m_columns) {
    if (!m_widthsFromContent) {
      // The grid's own widths serve as weights here. m_grid needs no test, since columns exist
      // only if the constructor was given a grid.
      col.maxChar = m_grid->GetColumnWidth(col.id);
      continue;
    }
    int longest = 0;
    for (int r = firstRow; r < rows; ++r) {
      CGridCellBase* cell = m_grid->GetCell(r, col.id);
      // Merged cells are left out of this pass, or a long text spanning several columns would
      // widen the first one alone.
      if (!cell || cell->IsMerged() || cell->GetMergeRange().IsValid()) continue;
      longest = std::max(longest, static_cast<int>(std::strlen(cell->GetText())));
    }
    // An empty column still weighs 1, so it keeps a share of the width.
    col.maxChar = longest < 2 ? 1 : longest;
  }
  if (m_widthsFromContent) {
    // Merged cells widen the columns they cover.
    for (Column& col : m_columns)
      for (int r = firstRow; r < rows; ++r) {
        CGridCellBase* cell = m_grid->GetCell(r, col.id);
        if (!cell || !cell->GetMergeRange().IsValid()) continue;
        const CCellRange range = cell->GetMergeRange();
        const int length = static_cast<int>(std::strlen(cell->GetText()));
        if (range.m_nMinCol == range.m_nMaxCol) {
          col.maxChar = std::max(col.maxChar, length);
          continue;
        }
        int sum = 0;
        for (int c = range.m_nMinCol; c <= range.m_nMaxCol; ++c)
          if (int i = ColumnIndex(c); i >= 0) sum += m_columns[i].maxChar;
        if (sum <= 1) sum = 1;
        // A merged text longer than its columns together scales them up in proportion: columns of
        // 4 and 6 under a text of 15 become 6 and 9. Division rounds down.
        if (length <= sum) continue;
        for (int c = range.m_nMinCol; c <= range.m_nMaxCol; ++c)
          if (int i = ColumnIndex(c); i >= 0) m_columns[i].maxChar = m_columns[i].maxChar * length / sum;
      }
  }
  long long total = 0;
  for (const Column& col : m_columns) total += col.maxChar;
  int largest = 1, smallest = 999;
  for (Column& col : m_columns) {
    // The product is taken in 64 bits so that it cannot overflow an int. With 960 available and
    // weights 10, 10, 20 and 40, the shares are 120, 120, 240 and 480.
    const int w = total > 0 ? static_cast<int>(col.maxChar * static_cast<long long>(available) / total) : 0;
    col.width = w + 2 * inset;
    col.fontSize = FitFontSize(col.maxChar, w);
    largest = std::max(largest, col.fontSize);
    smallest = std::min(smallest, col.fontSize);
  }
  if (m_fontPerColumn) {
    // With a font per column, the line height is measured below at the largest size, so the column
    // with the biggest letters fits too. Otherwise all columns take the smallest size, which suits
    // the tightest one.
    m_printer.m_fontSize = largest;
  } else {
    m_printer.m_fontSize = smallest;
    for (Column& col : m_columns) col.fontSize = smallest;
  }
  Apply(m_printer);
  const CLytContext& now = m_engine->Context();
  m_lineHeight = m_engine->GetTextHeight("X") + 2 * (now.m_border == 255 ? now.m_borderSpacingY : now.m_spacingY);
}

void CLytReportGridCtrl::Header() {
  CLytContext title(m_printer);
  title.m_border = 0;
  title.m_hAlign = 'C';
  title.m_bold = 1;
  title.m_fontSize = 12;
  Apply(title);
  const CString text = CLytReportEngine::GetReportTitle(this);
  const int h = m_engine->GetTextHeight(text);
  Need(h + m_lineHeight);
  // Here and below, width and height are passed as negated values in place of the right and bottom
  // edges.
  m_engine->WriteCell(0, 0, LYT_MARGIN, -h, text, CString());
  if (m_engine->NewLine(h, m_trailerHeight)) NewPage();
  Apply(m_printer);
  HeaderRows();
  const int fixed = m_grid ? m_grid->GetFixedRowCount() : 0;
  // HeaderRows places its rows at offsets from one cursor position, so a single step passes over
  // all of them.
  if (m_engine->NewLine(fixed * m_lineHeight, m_trailerHeight)) NewPage();
}

void CLytReportGridCtrl::HeaderRows() {
  if (!m_grid) return;
  CLytContext head(m_printer);
  head.m_textColor = m_headerTextColour;
  head.m_bold = 1;
  head.m_bkColor = m_headerBackColour;
  head.m_bkMode = 'S';
  Apply(head);
  for (int r = 0; r < m_grid->GetFixedRowCount(); ++r) {
    const int y = r * m_lineHeight;
    int x = 0;
    for (size_t i = 0; i < m_columns.size(); ++i) {
      const Column& col = m_columns[i];
      CGridCellBase* cell = m_grid->GetCell(r, col.id);
      if (!cell) continue;
      if (cell->GetMergeRange().IsValid()) {
        const CCellRange range = cell->GetMergeRange();
        int width = 0;
        size_t last = i;
        // Adds up the printed columns under the merged cell. If columns 0, 2 and 3 are printed and
        // the merge covers 0 to 2, the width is that of 0 and 2, and the loop goes on at 3.
        for (size_t k = i; k < m_columns.size() && m_columns[k].id <= range.m_nMaxCol; ++k) {
          width += m_columns[k].width;
          last = k;
        }
        const int rowsMerged = range.m_nMaxRow - range.m_nMinRow + 1;
        m_engine->WriteCell(x, y, -width, -(rowsMerged * m_lineHeight), cell->GetText(), CString());
        x += width;
        i = last;
      } else if (!cell->IsMerged()) {
        if (m_fontPerColumn) {
          CLytContext sized(head);
          sized.m_fontSize = col.fontSize;
          Apply(sized);
        }
        m_engine->WriteCell(x, y, -col.width, -m_lineHeight, cell->GetText(), CString());
        x += col.width;
      } else {
        // This cell is covered by a merge written elsewhere, for instance from the row above.
        // Nothing is drawn, but x must move past the merge or the cells to its right would shift
        // left.
        const CCellRange range = m_grid->GetMergedRange(r, col.id);
        if (range.IsValid() && col.id >= range.m_nMinCol && col.id <= range.m_nMaxCol) {
          size_t k = i;
          for (; k < m_columns.size() && m_columns[k].id <= range.m_nMaxCol; ++k) x += m_columns[k].width;
          // The loop above has run at least once, as this column lies inside the range, so k - 1
          // is not before i and the outer loop always advances.
          i = k - 1;
        }
      }
    }
  }
  Apply(m_printer);
}

void CLytReportGridCtrl::EveryRow() {
  if (!m_grid) return;
  const int rows = m_grid->GetRowCount();
  for (int r = m_grid->GetFixedRowCount(); r < rows; ++r) {
    Check();
    Need(m_lineHeight);
    int x = 0;
    for (const Column& col : m_columns) {
      CGridCellBase* cell = m_grid->GetCell(r, col.id);
      CLytContext cellContext(m_printer);
      // Only right alignment is carried over from the grid; a centred cell prints on the left.
      cellContext.m_hAlign = cell && (cell->GetFormat() & DT_RIGHT) ? 'R' : 'L';
      if (m_fontPerColumn) cellContext.m_fontSize = col.fontSize;
      Apply(cellContext);
      // A missing cell is written as an empty one, which keeps the columns after it in place.
      m_engine->WriteCell(x, 0, -col.width, -m_lineHeight, cell ? CString(cell->GetText()) : CString(), CString());
      x += col.width;
    }
    if (m_engine->NewLine(m_lineHeight, m_trailerHeight)) NewPage();
    m_engine->SetProgress(r * 100 / rows);
  }
}

// Writes no text: it only moves past the height of the page number line, which Finish fills in
// later. The font settings must match those in Finish for the two heights to agree.
void CLytReportGridCtrl::PageTrailer() {
  CLytContext foot(m_printer);
  foot.m_border = 0;
  foot.m_hAlign = 'C';
  foot.m_bold = 1;
  foot.m_fontSize = 10;
  Apply(foot);
  const int h = m_engine->GetTextHeight("Page");
  Need(h);
  if (m_engine->NewLine(h, m_trailerHeight)) NewPage();
  Apply(m_printer);
}

void CLytReportGridCtrl::Finish() {
  m_engine->ShowReady();
  m_engine->Show();
  CLytContext foot(m_printer);
  foot.m_border = 0;
  foot.m_hAlign = 'C';
  foot.m_bold = 1;
  foot.m_fontSize = 10;
  Apply(foot);
  const int h = m_engine->GetTextHeight("Page");
  // The page number is placed by absolute page coordinates: on a page 2970 high with a bottom
  // margin of 100 and a text height of 50 it starts at 2820. Relative mode is restored after the
  // loop.
  m_engine->m_relative = false;
  const int pages = m_engine->GetPageCount();
  for (int i = 1; i <= pages; ++i) {
    m_engine->SetCurrentPage(i);
    CString text;
    text.Format("Page n°%-d/%-d"_w, i, pages);
    m_engine->WriteCell(0, m_engine->GetPageHeight() - m_engine->GetBottomMargin() - h, LYT_MARGIN, -h, text, CString());
  }
  m_engine->m_relative = true;
  Apply(m_printer);
}
