// The columns dialog of a table grid: the shown columns on the right, the
// table's other columns on the left, moved between the lists and up and
// down, one width edited in pixels; Valider rebinds the grid.
#pragma once

#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/tablegrid/GridCtrlTable.h"

enum : UINT {
  IDD_GRIDCTRLCOLUMNS = 3000,
  IDC_COLUMNS_ACTIVE = 3500,
  IDC_COLUMNS_AVAILABLE = 3501,
  IDC_COLUMNS_ADD = 3502,
  IDC_COLUMNS_REMOVE = 3503,
  IDC_COLUMNS_UP = 3504,
  IDC_COLUMNS_DOWN = 3505,
  IDC_COLUMNS_WIDTH = 3512,
  IDC_COLUMNS_WIDTH_LABEL = 3513,
};

class CGridCtrlColumnsDlg : public CResizingDialog {
  DECLARE_DYNAMIC(CGridCtrlColumnsDlg)
 public:
  CGridCtrlColumnsDlg(CWnd* owner, CGridCtrlTable* grid);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAddColumns();
  void OnRemoveColumns();
  void OnMoveUp();
  void OnMoveDown();
  void UpdateWidthEdit();
  void OnKillFocusWidth();

  CKeyButton m_btnUp, m_btnRemove, m_btnDown, m_btnAdd, m_btnOk, m_btnCancel;
  CGridCtrlTable* m_pGrid;
  CGridCtrl m_gridAvailable;
  CGridCtrl m_gridActive;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void SetUpList(CGridCtrl& list, const char* title);
  void AppendRow(CGridCtrl& list, const CString& name, const CString& label, LPARAM width);
  // Moves the selected rows of one list to the end of the other.
  void MoveSelected(CGridCtrl& from, CGridCtrl& to);
  static bool HasSelection(const CGridCtrl& list);
  void Renumber(CGridCtrl& list);
  void SizeListColumns(CGridCtrl& list);
  int WidthRow() const;
  int m_nEmptyExtent = 0;
};
