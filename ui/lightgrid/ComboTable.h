// Combo boxes whose drop-down is a light grid over an in-memory table: the
// edit part shows the key column of the chosen row and typing searches it.
#pragma once

#include "ui/lightgrid/InputEdit.h"

class CComboTable;

// The drop button of the toolkit's own combo boxes, in client coordinates,
// and its drawing, up or pressed, classic or themed.
CRect ComboDropButtonRect(const CWnd* combo);
void DrawComboDropButton(CWnd* combo, bool pressed);

// The drop-down list of a table combo.
class CListBoxTable : public CGridTable {
  DECLARE_DYNAMIC(CListBoxTable)
 public:
  CComboTable* m_owner = nullptr;
  CRect m_dropRect;  // screen coordinates, computed at each opening
  virtual void PlaceDropDown();
  void Open();
  void Close();
  // Each column at least as wide as its heading: a list of codes of one
  // letter still shows "Sexe" and "Ordre" whole.
  void ComputeColumnWidths() override;

 protected:
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  void OnSetFocus(CWnd* oldWnd);
  DECLARE_MESSAGE_MAP()
};

class CComboTable : public CComboBox {
  DECLARE_DYNAMIC(CComboTable)
 public:
  CComboTable();
  ~CComboTable() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Binds the table shown in the list; the table bound before is deleted
  // unless it is the same table.
  void SetTable(CSqlTable* table, int keyColumn, const CUIntArray* columnIndexes = nullptr);
  CSqlTable* GetTable() const { return m_list.m_table; }
  CString KeyText(int row) const;

  int FindTextExact(const char* text, int start) const;
  int FindText(int start, const char* text) const;
  int FindAndSelect(const char* text, int start);
  void SelectByText(const char* text);
  void MatchTypedText();
  void ToggleDropDown();
  void CommitSelection();
  virtual void ApplySelection();
  CRect GetDropButtonRect() const;
  // WM_COMMAND with a notification code to the parent.
  void SendNotification(UINT code);

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  CListBoxTable m_list;
  int m_keyColumn = 0;
  BYTE m_inOwnClick = 0;
  BYTE m_dropAtScreenLeft = 0;
  BYTE m_keepText = 0;
  BYTE m_exactOnly = 0;

 protected:
  void PreSubclassWindow() override;
  // The list's colours, window and font; done once.
  void SetUpList();
  void SetEditText(const CString& text);
  void DrawDropButton(bool pressed);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnKillFocus(CWnd* newWnd);
  // The window taking the focus while it is being lost.
  HWND m_focusGoingTo = nullptr;
  DECLARE_MESSAGE_MAP()
};

// The table combo as the in-place editor of a light-grid cell.
class CInputComboTable : public CComboTable {
  DECLARE_DYNAMIC(CInputComboTable)
 public:
  int m_row = -1;
  int m_column = -1;
  CString m_initialText;
  int m_endKey = 0;
  CRect m_cellRect;
  int m_ended = 0;
  CWnd* m_parentGrid = nullptr;

  BOOL PreTranslateMessage(MSG* msg) override;
  void ApplySelection() override;
  void EndEdit();
  void SetUp(const class CInputInfoComboTable& info);

 protected:
  void PreSubclassWindow() override {}
  void PostNcDestroy() override { delete this; }
  void EndWithKey(int key);
  UINT OnGetDlgCode() { return DLGC_WANTARROWS; }
  DECLARE_MESSAGE_MAP()
};

class CInputInfoComboTable : public CInputInfo {
  DECLARE_DYNAMIC(CInputInfoComboTable)
 public:
  CInputInfoComboTable(int maxLength, CSqlTable* table, int keyColumn, const CUIntArray* columns, BYTE keepText);
  CWnd* CreateEditor(CGridTable* grid, const CRect& cell, int column, int row, const CString& text) override;
  DWORD m_style = 8;
  int m_maxLength;
  CSqlTable* m_table;
  int m_keyColumn;
  CUIntArray m_columns;
  BYTE m_keepText;
};
