// The paste dialog: the clipboard text split into lines and fields by the
// ticked separators, shown in a preview table. The dialog writes nothing
// into the grid: the grid's owner names the preview columns and pastes when
// it hears GVN_PASTE_VALIDATE, reading m_tablePreview.
#pragma once

#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/tablegrid/GridCtrlTable.h"

enum : UINT {
  IDD_GRIDCTRLPASTE = 3003,
  IDC_PASTE_PREVIEW = 3514,
  IDC_PASTE_TAB = 3515,
  IDC_PASTE_SEMICOLON = 3516,
  IDC_PASTE_OTHER = 3517,
  IDC_PASTE_OTHER_TEXT = 3518,
  IDC_PASTE_HEADERS = 3519,
  IDC_PASTE_DROP_COLUMNS = 3520,
  IDC_PASTE_DROP_ROWS = 3521,
};

class CGridCtrlPasteDlg : public CResizingDialog {
  DECLARE_DYNAMIC(CGridCtrlPasteDlg)
 public:
  // The text stays the caller's until the dialog ends.
  CGridCtrlPasteDlg(CGridCtrl* grid, const char* text);

  BOOL OnInitDialog() override;
  void OnOK() override;

  void BuildPreview();
  bool IsSeparator(char c);
  void SetCell(int field, int line, const CString& text);
  void DropEmptyColumns();
  void DropEmptyRows();
  void InitPreviewGrid();
  void OnOptionChanged();
  void OnColumnClick(int col, int row);

  CKeyButton m_btnOk, m_btnCancel;
  BOOL m_bTab = TRUE;
  BOOL m_bSemicolon = FALSE;
  BOOL m_bOther = FALSE;
  CString m_strOther;
  BOOL m_bHeaders = TRUE;
  BOOL m_bDropEmptyColumns = TRUE;
  BOOL m_bDropEmptyRows = TRUE;
  CGridCtrl* m_pGrid;
  const char* m_pszText;
  CGridCtrlTable m_gridPreview;
  CSqlTable m_tablePreview;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // The controls into the options; the other-separator edit follows "Autre".
  void ReadOptions();
  LRESULT Notify(UINT code, int row, int col, CString* text);
};
