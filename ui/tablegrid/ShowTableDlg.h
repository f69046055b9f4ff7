// A modal window that lists the rows of an in-memory table in a read-only
// table grid; its caption is the table's name.
#pragma once

#include <memory>

#include "ui/dialogs/ResizingDialog.h"
#include "ui/tablegrid/GridCtrlTable.h"

enum : UINT { IDD_SHOWTABLE = 4008, IDC_SHOWTABLE_GRID = 4103 };

class CShowTableDlg : public CResizingDialog {
  DECLARE_DYNAMIC(CShowTableDlg)
 public:
  // Runs the window before it returns; an empty list shows every column.
  CShowTableDlg(CSqlTable* table, CWnd* parent, const char* columns);
  ~CShowTableDlg() override;
  BOOL OnInitDialog() override;

  CGridCtrlTable* m_pGrid;
  bool m_bOwnsGrid = true;
  CSqlTable* m_pTable;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
