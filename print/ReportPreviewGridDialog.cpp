/*
 * Lays a live grid control out on the pages of a report preview and offers this through a context
 * menu. A choice from 0 to 7 is looked up in a table for its fit and orientation; creating the
 * window then runs OnInitDialog, which sets the orientation and builds the pages. The pages hold
 * objects that point at the grid and name a cell range, with no cell copied here, and the print
 * rectangle and scale are written into the grid itself.
 */
#include "print/ReportPreviewGridDialog.h"

#include <algorithm>

#include "platform/cp1252.h"
#include "platform/window/Menu.h"
#include "preview/ReportEntityGrid.h"
#include "ui/grid/GridCtrl.h"

IMPLEMENT_DYNAMIC(CReportPreviewGridDialog, CReportPreviewDialog)

namespace {

// Sizes of a range of the grid; hidden (non-positive) sizes count 0.
int WidthOf(const CGridCtrl& grid, int first, int last) {
  // Both ends are clamped to the grid, so a range without cells, such as 0 to -1 when nothing is
  // fixed, measures 0.
  int w = 0;
  for (int c = std::max(first, 0); c <= last && c < grid.GetColumnCount(); ++c) w += std::max(0, grid.GetColumnWidth(c));
  return w;
}

int HeightOf(const CGridCtrl& grid, int first, int last) {
  int h = 0;
  for (int r = std::max(first, 0); r <= last && r < grid.GetRowCount(); ++r) h += std::max(0, grid.GetRowHeight(r));
  return h;
}

// Even numbers are landscape and odd ones portrait: menu id 1005 is choice 5, the visible cells in
// portrait.
struct Choice {
  int fitMode, orientation;
};
// By choice number (menu id - 1000).
constexpr Choice kChoices[] = {{GRID_FIT_WIDTH, DMORIENT_LANDSCAPE},          {GRID_FIT_WIDTH, DMORIENT_PORTRAIT},
                               {GRID_FIT_ALL, DMORIENT_LANDSCAPE},            {GRID_FIT_ALL, DMORIENT_PORTRAIT},
                               {GRID_FIT_VISIBLE, DMORIENT_LANDSCAPE},        {GRID_FIT_VISIBLE, DMORIENT_PORTRAIT},
                               {GRID_FIT_VISIBLE_COLUMNS, DMORIENT_LANDSCAPE}, {GRID_FIT_VISIBLE_COLUMNS, DMORIENT_PORTRAIT}};

}  // namespace

CReportPreviewGridDialog::CReportPreviewGridDialog(CWnd* parent, int flags, CGridCtrl* grid, int fitMode,
                                                   int orientation)
    : CReportPreviewDialog(parent, flags), m_grid(grid), m_fitMode(fitMode), m_orientation(orientation) {}

BOOL CReportPreviewGridDialog::OnInitDialog() {
  CReportPreviewDialog::OnInitDialog();
  OpenProgressBar("En cours ...");
  // The orientation changes the page size, which BuildPages reads, so it must be set first.
  SetPageOrientation(m_orientation);
  BuildPages();
  CloseProgressBar("Prêt"_w);
  return TRUE;
}

void CReportPreviewGridDialog::BuildPages() {
  if (!m_grid) return;
  CGridCtrl& grid = *m_grid;
  CReportEditor& editor = GetEditor();
  editor.SetZoom(1.0);
  const int width = editor.ToPixels(GetPageWidth()), height = editor.ToPixels(GetPageHeight());
  const CRect print(5, 5, width - 5, height - 5);
  grid.m_rcPrint = print;
  const int fixedRows = grid.GetFixedRowCount(), fixedCols = grid.GetFixedColumnCount();
  const int fixedWidth = WidthOf(grid, 0, fixedCols - 1), fixedHeight = HeightOf(grid, 0, fixedRows - 1);
  auto add = [&](int firstCol, int lastCol, int firstRow, int lastRow, int targetW, int blockW, int targetH,
                 int blockH) {
    auto* obj = new CReportEntityGrid;
    obj->SetRect(print.left, print.top, print.right, print.bottom);
    obj->m_gridCtrl = &grid;
    obj->m_firstCol = firstCol;
    obj->m_lastCol = lastCol;
    obj->m_firstRow = firstRow;
    obj->m_lastRow = lastRow;
    obj->m_targetWidth = targetW;
    // Kept at 1 or more: the block is the denominator of the target/block scale, and a range with
    // all its columns hidden measures 0.
    obj->m_blockWidth = std::max(1, blockW);
    obj->m_targetHeight = targetH;
    obj->m_blockHeight = std::max(1, blockH);
    editor.GetPage(editor.m_insertPage)->Add(obj);
  };

  int firstCol = fixedCols, lastCol = grid.GetColumnCount() - 1;
  int firstRow = fixedRows, lastRow = grid.GetRowCount() - 1;
  // Without a valid visible range both modes fall back to the whole grid. GRID_FIT_VISIBLE_COLUMNS
  // narrows the columns only and keeps all the rows.
  if (m_fitMode == GRID_FIT_VISIBLE || m_fitMode == GRID_FIT_VISIBLE_COLUMNS) {
    const CCellRange visible = grid.GetVisibleNonFixedCellRange();
    if (visible.IsValid()) {
      firstCol = visible.m_nMinCol;
      lastCol = visible.m_nMaxCol;
      if (m_fitMode == GRID_FIT_VISIBLE) {
        firstRow = visible.m_nMinRow;
        lastRow = visible.m_nMaxRow;
      }
    }
  }
  if (m_fitMode == GRID_FIT_ALL || m_fitMode == GRID_FIT_VISIBLE) {
    add(firstCol, lastCol, firstRow, lastRow, print.Width(), WidthOf(grid, firstCol, lastCol) + fixedWidth,
        print.Height(), HeightOf(grid, firstRow, lastRow) + fixedHeight);
    return;
  }
  // One scale for both directions: the columns fill the page's width.
  const int W = print.Width();
  const int C = std::max(1, WidthOf(grid, firstCol, lastCol) + fixedWidth);
  // Columns totalling 1568 on a print width of 784 give 784/1568, so the rows shrink by half as
  // well. Set before the loop, which asks the grid where a page ends.
  grid.m_nPrintScaleXNum = grid.m_nPrintScaleYNum = W;
  grid.m_nPrintScaleXDen = grid.m_nPrintScaleYDen = C;
  int row = firstRow;
  do {
    // Taking at least the row itself makes the loop advance whatever the grid answers. With only
    // fixed rows, say firstRow 1 and lastRow 0, the body still runs once and yields one page.
    const int last = row > lastRow ? lastRow : std::max(row, grid.GetPageLastRow(firstCol, lastCol, row));
    // Breaking before a block, not after it, leaves no empty page at the end.
    if (row > firstRow) PageBreak();
    add(firstCol, lastCol, row, last, W, C, W, C);
    row = last + 1;
  } while (row <= lastRow);
}

void ShowGridPageFitMenu(CMenu* menu) {
  if (!menu) return;
  static const struct {
    const char* title;
    UINT landscape;
  } kFits[] = {{"Ajustement Horizontal (1 page largeur / n pages hauteur", 1000},
               {"Ajustement Colonnes Visibles (1 page largeur / n pages hauteur)", 1006},
               {"Ajustement Colonnes et Lignes Visibles (1 page largeur / 1 page hauteur)", 1004},
               {"Ajustement Total (1 page largeur / 1 page hauteur)", 1002}};
  CMenu preview;
  preview.CreatePopupMenu();
  for (const auto& fit : kFits) {
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, fit.landscape, "Paysage");
    sub.AppendMenu(MF_STRING, fit.landscape + 1, "Portrait");
    // Detach hands the submenu over to its parent menu; otherwise the CMenu destructor would
    // destroy it at the end of this pass.
    preview.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), fit.title);
  }
  menu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(preview.Detach()), "Prévisualisation"_w);
}

bool DocOpenGridPreview(CWnd* parent, CGridCtrl* grid, const CString& title, int choice) {
  if (!grid || choice < 0 || choice > 7) return false;
  auto* doc = new CReportPreviewGridDialog(parent, PREVIEW_ALL, grid, kChoices[choice].fitMode,
                                           kChoices[choice].orientation);
  if (!doc->Create(IDD_REPORT_PREVIEW, nullptr)) {
    // Not yet in the open list, so nothing else would delete it.
    delete doc;
    return false;
  }
  doc->SetWindowText(title);
  doc->ShowWindow(SW_SHOW);
  doc->CenterOnScreen();
  OpenPreviews().Add(doc);
  return true;
}

void InstallGridPreview() { SetGridPreviewHooks({&ShowGridPageFitMenu, &DocOpenGridPreview}); }

namespace {
const struct GridPreviewInstaller {
  GridPreviewInstaller() { InstallGridPreview(); }
} kGridPreviewInstaller;
}  // namespace
