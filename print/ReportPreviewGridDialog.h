// The grid preview: a table grid printed as it is on screen. Its pages hold
// grid objects bound to the live grid control, one block of rows and
// columns each, fitted to the paper by one of four modes.
#pragma once

#include "print/ReportPreviewDialog.h"
#include "ui/tablegrid/GridPrintMenu.h"

class CGridCtrl;
class CMenu;

// Page fits of the grid preview.
enum : int {
  GRID_FIT_WIDTH = 1,            // all columns on the page's width, as many pages as needed
  GRID_FIT_ALL = 3,              // the whole grid on one page
  GRID_FIT_VISIBLE = 4,          // what is scrolled into view, on one page
  GRID_FIT_VISIBLE_COLUMNS = 5,  // the visible columns on the page's width
};

class CReportPreviewGridDialog : public CReportPreviewDialog {
  DECLARE_DYNAMIC(CReportPreviewGridDialog)
 public:
  CReportPreviewGridDialog(CWnd* parent, int flags, CGridCtrl* grid, int fitMode, int orientation);
  BOOL OnInitDialog() override;

  CGridCtrl* m_grid;
  int m_fitMode;
  int m_orientation;

 private:
  void BuildPages();
};

// Appends the "Prévisualisation" popup of the four fits, each in landscape
// then portrait.
void ShowGridPageFitMenu(CMenu* menu);
// Opens the preview of the grid for a choice from 0 to 7; false without a
// grid or with a choice out of range.
bool DocOpenGridPreview(CWnd* parent, CGridCtrl* grid, const CString& title, int choice);
// Registers the two with the table grids' context menus; done when the
// library loads (tests that link print/ alone do it themselves).
void InstallGridPreview();
