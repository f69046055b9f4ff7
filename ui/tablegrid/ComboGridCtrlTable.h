// A combo box whose drop-down is a table grid: the value is the text of a
// key column of the chosen row, the other columns help the choice. The
// combo-box messages (count, selection, item texts, find, select) are
// answered from the bound table, so dialogs use it as a plain combo box.
#pragma once

#include "platform/window/Controls.h"
#include "ui/tablegrid/GridCtrlTable.h"

class CComboGridCtrlTable;

// The drop-down: a popup grid owned by the combo.
class CListBoxGridCtrlTable : public CGridCtrlTable {
  DECLARE_DYNAMIC(CListBoxGridCtrlTable)
 public:
  CListBoxGridCtrlTable();
  void ShowDropDown();
  void HideDropDown();
  // Above or below the combo, where more of it fits.
  void ComputeDropDownRect();
  CRect FitDropDownRect(const CRect& area, int comboLeft, int comboRight, bool topAligned) const;
  bool IsShown() const { return m_pTable && !m_rcDrop.IsRectEmpty() && m_hWnd && IsWindowVisible(); }
  // The popup of a combo, owned by it, in its parent's font.
  BOOL CreateFor(CComboBox* combo);
  // The row's text in the key column, empty outside the table.
  CString KeyText(int keyColumn, int row) const;
  // The typing limit of a key column: a "char" column holds its size less
  // the end; -1 for the others.
  static int KeyLimit(const CSqlTable* table, int keyColumn);
  BOOL PreTranslateMessage(MSG* msg) override;

  CWnd* m_pComboWnd = nullptr;
  CRect m_rcDrop;
  BYTE m_bFitColumns = 1;
  int m_nDropMargin = 6;
  // The single-choice list places itself in the virtual screen, the
  // multi-choice one in the display.
  bool m_bDisplayScreen = false;
  BYTE* m_pFullWidth = nullptr;
};

class CComboGridCtrlTable : public CComboBox {
  DECLARE_DYNAMIC(CComboGridCtrlTable)
 public:
  CComboGridCtrlTable();
  ~CComboGridCtrlTable() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void PreSubclassWindow() override;
  BOOL CreateDropDown();
  // With the delete flag the combo owns the table (the one bound before with
  // the flag goes, unless it is the same table); a limit of -1 limits typing
  // to a "char" key column's size.
  void SetTable(CSqlTable* table, const CDWordArray* columns, bool deleteFlag, int keyColumn, int limit = -1);
  void SetTableColumnNames(CSqlTable* table, int keyColumn, const char* names);
  CSqlTable* GetTable() const { return m_wndList.GetTable(); }

  virtual void CloseDropDown();
  void ToggleDropDown();
  int SelectByText(const char* text, int start);
  void SelectFromText(const char* text);
  void SyncFromEditText();
  int FindString(int start, LPCTSTR text) const;
  int FindStringExact(int start, LPCTSTR text) const;
  void OnRowChosen();
  void FocusRowInList(int row);
  void SetEditText(const char* text);
  CString GetEditText() const;
  // The row's text in the key column, in the column's display format.
  CString KeyText(int row) const;

  CListBoxGridCtrlTable m_wndList;
  int m_nKeyColumn = 0;
  BYTE m_bFullWidth = 0;
  BYTE m_bKeepText = 0;
  BYTE m_bExactMatch = 0;
  BYTE m_bCreateOnSubclass = 1;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnKillFocus(CWnd* newWnd);
  DECLARE_MESSAGE_MAP()

  void NotifyParent(UINT code);
  bool IsBound() const { return m_wndList.GetTable() != nullptr; }
  CSqlTable* m_pOwnedTable = nullptr;
  bool m_bArrowPressed = false;
  // Where the focus goes as the combo loses it: the layer's focus still
  // names the combo while its CBN_KILLFOCUS is heard.
  HWND m_focusGoingTo = nullptr;
};
