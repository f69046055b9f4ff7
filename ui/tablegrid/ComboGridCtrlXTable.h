// The multi-choice grid combo: its drop-down shows the bound table with a
// check box before each row, and the combo shows the key texts of the
// ticked rows joined with ", ". The ticks are kept beside the table, one
// row of m_tableCheck per table row ("X" when ticked).
#pragma once

#include "ui/tablegrid/ComboGridCtrlTable.h"

class CListBoxGridCtrlXTable : public CListBoxGridCtrlTable {
  DECLARE_DYNAMIC(CListBoxGridCtrlXTable)
 public:
  CListBoxGridCtrlXTable();
  CGridCellBase* GetCell(int row, int col) const override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void CheckAll(bool on);
  int GetCheckedCount() const;
  bool AllChecked() const;
  bool IsChecked(int tableRow) const;
  void SetChecked(int tableRow, bool on);

  mutable CGridCellCheck m_cellCheck;
  CSqlTable m_tableCheck;
  int m_nLastCheckRow = -1;
};

class CComboGridCtrlXTable : public CComboBox {
  DECLARE_DYNAMIC(CComboGridCtrlXTable)
 public:
  CComboGridCtrlXTable();
  ~CComboGridCtrlXTable() override;
  void PreSubclassWindow() override;

  // The combo owns the table; the one bound before goes, unless it is the
  // same table. The ticks stay by row number.
  void SetTable(int keyColumn, CSqlTable* table, const CDWordArray* columns = nullptr);
  void SetTableColumnNames(CSqlTable* table, int keyColumn, const char* names);
  CSqlTable* GetTable() const { return m_wndList.GetTable(); }

  // A new table of the ticked rows, in table order; the caller deletes it.
  CSqlTable* GetCheckedRows() const;
  // "('A','B')" for an IN clause, quotes doubled.
  CString GetSqlInList() const;
  void UpdateText();
  void SetCheckedFromText(const char* text);
  void SyncChecksFromText();
  virtual void CloseDropDown();
  void ToggleCheck(int gridRow, bool extend);
  void ToggleDropDown();
  CString KeyText(int row) const;

  CListBoxGridCtrlXTable m_wndList;
  int m_nKeyColumn = 0;
  BYTE m_bFullWidth = 0;
  BYTE m_bClickOpens = 1;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnSetFocus(CWnd* old);
  DECLARE_MESSAGE_MAP()

 private:
  void HideList();
  CSqlTable* m_pOwnedTable = nullptr;
};
