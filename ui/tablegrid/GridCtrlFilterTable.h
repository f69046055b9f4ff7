// A table grid whose last fixed row is a filter row: each data column drops
// down the column's distinct values, and the rows that fail the chosen
// filters are hidden (height 0) while staying in the table with their
// numbers. Owners set two fixed rows: titles, then filters.
#pragma once

#include "ui/grid/GridCellCombo.h"
#include "ui/tablegrid/GridCtrlTable.h"

class CGridCtrlFilterTable : public CGridCtrlTable {
  DECLARE_DYNCREATE(CGridCtrlFilterTable)
 public:
  // Filter operators: a value (a prefix for texts) and an inclusive range.
  enum { FilterValue = 1, FilterRange = 3 };

  CGridCtrlFilterTable();

  CGridCellBase* GetCell(int row, int col) const override;
  int GetDisplayInfo(GV_DISPINFO* info) const override;
  void Refresh() override;
  void OnEditSelectAll() override;
  BOOL SortItems(int col, BOOL ascending, LPARAM data = 0) override;
  void OnFixedRowClick(CCellID& cell, CPoint point) override;
  void OnEndEditCell(int row, int col, CString text) override;
  // Binding removes every filter; every row of the new table passes.
  void SetTable(CSqlTable* table, const CDWordArray* columns = nullptr, const char* section = nullptr,
                CWnd* measure = nullptr) override;
  // The filter text of the active filters, in the tables' filter language.
  virtual CString BuildFilter() const;

  void ApplyFilter();
  void UpdateRowHeights();
  bool PrepareFilterList(int col);
  CString GetFilterDescription() const;
  CString GetFilterText(const char* name) const;
  bool SetFilter(const char* name, const char* first, const char* second);
  bool RemoveFilter(const char* name);
  bool SetColumnFilter(int col, const char* text);
  int GetSelectedVisibleCount() const;
  void GetSelectedVisibleRows(CDWordArray& rows) const;
  int GetVisibleRowCount() const { return m_nVisibleRows; }
  int GetFilterRow() const { return GetFixedRowCount() - 1; }

  int m_nVisibleRows = 0;
  // Name, Operator, Data1, Data2: one row per filtered column.
  CSqlTable m_tableFilter;
  mutable CGridCellCombo m_cellFilter;
  // 16 x 16: the filter icon (0) and the information icon (1).
  CImageList m_imageList;
  // The icons' resource numbers (drawn by the module in place of the
  // installation's icon files).
  static constexpr UINT kFilterIcon = 60001, kInformationIcon = 60002;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int FindFilter(const char* name) const;
};
