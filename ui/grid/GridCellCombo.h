// A grid cell whose value is chosen from a list of options or typed, edited
// through an in-place combo box. The arrow mode decides which arrow keys end
// the edit, so that the grid moves on to the next cell.
#pragma once

#include "platform/Collections.h"
#include "platform/window/Controls.h"
#include "ui/grid/GridCell.h"

class CGridCellCombo : public CGridCell {
  DECLARE_DYNCREATE(CGridCellCombo)
 public:
  CGridCellCombo();
  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE) override;
  CSize GetCellExtent(CDC* dc) override;
  void EndEditWnd(CWnd* editor) override;
  int FindOrAddOption(LPCTSTR text);
  void SetOptions(const CStringArray& options) { m_Strings.Copy(options); }
  void SetStyle(DWORD style) { m_dwStyle = style; }
  DWORD GetStyle() const { return m_dwStyle; }

  CStringArray m_Strings;
  DWORD m_dwStyle = CBS_DROPDOWN;
  BYTE m_nArrowMode = 0;
};

// The combo box a combo cell opens over itself. The window layer's combo
// box keeps its edit part inside itself, so the combo applies the arrow test
// to the keys it gets.
class CInPlaceComboBox : public CComboBox {
  DECLARE_DYNAMIC(CInPlaceComboBox)
 public:
  CInPlaceComboBox(CWnd* parent, CRect& rect, DWORD style, UINT id, int row, int col, COLORREF crFore,
                   COLORREF crBack, const CStringArray& options, const CString& initText, UINT firstChar,
                   BYTE arrowMode);
  void EndEdit();
  BOOL PreTranslateMessage(MSG* msg) override;
  int GetCorrectDropWidth();
  // Whether a key ends the edit in this arrow mode.
  static bool ArrowEndsEdit(BYTE arrowMode, UINT key, bool ctrl);
  int GetDroppedWidth() const { return m_nDropWidth; }
  BYTE GetArrowMode() const { return m_nArrowMode; }

 protected:
  void PostNcDestroy() override;
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnKeyUp(UINT ch, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* newWnd);
  UINT OnGetDlgCode();
  void OnDropDown();
  DECLARE_MESSAGE_MAP()

 private:
  int m_nNumLines = 4;
  CString m_sInitText;
  int m_nRow, m_nCol;
  UINT m_nLastChar = 0;
  BYTE m_nArrowMode;
  int m_nDropWidth = 0;
  bool m_bEnded = false;
};
