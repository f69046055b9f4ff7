// The arrange-columns dialog of the light grid: the table's columns on the
// left, the grid's in display order on the right; Valider rebuilds the
// grid's column list, keeping the width and editor of every column that
// stays.
#pragma once

#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/lightgrid/GridTable.h"

enum : UINT {
  IDD_ARRANGECOLUMNS = 3001,
  IDC_ARRANGE_ADD = 3506,
  IDC_ARRANGE_REMOVE = 3507,
  IDC_ARRANGE_AVAILABLE = 3508,
  IDC_ARRANGE_UP = 3509,
  IDC_ARRANGE_DOWN = 3510,
  IDC_ARRANGE_ACTIVE = 3511,
};

class CArrangeGridColumns : public CResizingDialog {
  DECLARE_DYNAMIC(CArrangeGridColumns)
 public:
  CArrangeGridColumns(CGridTable* grid, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAdd();
  void OnRemove();
  void OnMoveUp();
  void OnMoveDown();

  CGridTable* m_pGrid;
  CListBox m_listAvailable, m_listActive;
  CKeyButton m_btnAdd, m_btnRemove, m_btnUp, m_btnDown, m_btnOk, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // The label shown for a table column: its label, or its name.
  CString LabelOf(int column) const;
  void MoveSelected(CListBox& from, CListBox& to);
  void Exchange(int offset);
};
