// The edit box a grid cell opens over itself. It ends on Return, Esc
// (text put back), Tab, the vertical moves and the loss of focus, tells the
// grid with GVN_ENDLABELEDIT (its last key in the record's data field) and
// deletes itself once its window is gone.
#pragma once

#include "platform/window/Controls.h"
#include "ui/grid/GridDefs.h"

class CInPlaceEdit : public CEdit {
  DECLARE_DYNAMIC(CInPlaceEdit)
 public:
  CInPlaceEdit(CWnd* parent, CRect& rect, DWORD style, UINT id, int row, int col, CString initText, UINT firstChar);
  void EndEdit();
  BOOL PreTranslateMessage(MSG* msg) override;
  int GetRow() const { return m_nRow; }
  int GetColumn() const { return m_nColumn; }

 protected:
  void PostNcDestroy() override;
  void OnKillFocus(CWnd* newWnd);
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

 private:
  int m_nRow;
  int m_nColumn;
  CString m_sInitText;
  UINT m_nLastChar = 0;
  bool m_bExitOnArrows;
  bool m_bEnded = false;
};
