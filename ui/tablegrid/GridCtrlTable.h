// The grid bound to an in-memory table: it keeps no cell data of its own.
// Grid row r (r >= fixed rows F) shows table row r - F; grid column c
// (c >= fixed columns G) shows table column m_arColumns[c - G]. Edits, row
// inserts, deletes and moves and header sorts act on the table itself; the
// chosen columns and widths are kept in the profile ("Grid:" + table name).
#pragma once

#include <map>

#include "platform/Collections.h"
#include "sql/SqlTable.h"
#include "ui/grid/GridCtrl.h"

// Codes the table grids send to their owner beyond the kit's own.
inline constexpr UINT GVN_PASTE_INIT = 0U - 134U;
inline constexpr UINT GVN_PASTE_COLUMN = 0U - 135U;
inline constexpr UINT GVN_PASTE_VALIDATE = 0U - 136U;
inline constexpr UINT GVN_COLUMNS_CHANGED = 0U - 137U;
inline constexpr UINT GVN_FILTER_CHANGED = 0U - 138U;
inline constexpr UINT GVN_FILTER_DROPDOWN = 0U - 139U;

class CGridCtrlTable : public CGridCtrl {
  DECLARE_DYNCREATE(CGridCtrlTable)
 public:
  CGridCtrlTable();
  ~CGridCtrlTable() override;

  // The cell to draw, edit or query. Cells without an object of their own
  // share m_cellTemplate: valid until the next GetCell.
  CGridCellBase* GetCell(int row, int col) const override;
  BOOL SetItemText(int row, int col, LPCTSTR text) override;
  BOOL SetItemTextFmt(int row, int col, LPCTSTR format, ...) __attribute__((format(printf, 4, 5)));
  BOOL SetItemState(int row, int col, UINT state) override;
  BOOL SetCellType(int row, int col, const CRuntimeClass* cls) override;
  int InsertRow(LPCTSTR heading, int row = -1) override;
  BOOL DeleteRow(int row) override;
  bool MoveRow(int from, int to) override;
  bool MoveColumn(int from, int to) override;
  void Refresh() override;
  BOOL SortItems(int col, BOOL ascending, LPARAM data = 0) override;

  // Binds a table (not owned). A null column list keeps the current columns,
  // or shows them all when there are none; a section restores the saved
  // layout of that profile section.
  virtual void SetTable(CSqlTable* table, const CDWordArray* columns = nullptr, const char* section = nullptr,
                        CWnd* measure = nullptr);
  // Fills a cell's display record from the table; 0 when it cannot.
  virtual int GetDisplayInfo(GV_DISPINFO* info) const;
  virtual CGridCellBase* GetCellByName(int row, const char* name) const;
  virtual BOOL SetColumnCellType(const char* name, const CRuntimeClass* cls);
  virtual BOOL SetColumnCellTypeAt(int col, const CRuntimeClass* cls);
  static BOOL DisplayCallback(GV_DISPINFO* info, LPARAM grid);

  // The names among the table's columns, separated by ",", unknown ones
  // dropped; no layout is restored.
  void SetTableColumnNames(CSqlTable* table, const char* names, CWnd* measure = nullptr);
  // The indexes of the comma-separated names that are columns of the
  // table, in their order (none without a table).
  static void ColumnsNamed(const CSqlTable* table, const char* names, CDWordArray& columns);
  CSqlTable* GetTable() const { return m_pTable; }
  const CDWordArray& GetColumns() const { return m_arColumns; }
  CString GetColumnName(int col) const;
  CString GetColumnLabel(int col) const;
  bool SetColumnWidthByName(const char* name, int width);
  void SaveColumnLayout(const char* section);
  bool LoadColumnLayout(const char* section);
  void SizeColumnsFromFields(CWnd* measure);

  // Owned cell objects, keyed "Name|row" for one cell or "Name" for a column.
  bool SetCellObject(int row, int col, CGridCellBase* cell);
  bool SetColumnCell(const char* name, CGridCellBase* cell);
  bool SetColumnCellAt(int col, CGridCellBase* cell);
  void DeleteCellObjects();

  void RefreshRowCount(int tableRow);
  void SetFocusRow(int tableRow);
  void SetAllSelected(bool on);
  int GetSelectedRow() const;
  // The columns dialog on `grid`, owned by `owner` (the grid when null);
  // the owner hears GVN_COLUMNS_CHANGED after a validation.
  static bool ShowColumnsDialog(CWnd* owner, CGridCtrlTable* grid);

 protected:
  // The extra state bits kept for a cell (those the grid does not track).
  static DWORD CellKey(int row, int col) {
    return (static_cast<DWORD>(col & 0xFFFF) << 16) | static_cast<DWORD>(row & 0xFFFF);
  }
  CGridCellBase* FindCellObject(int row, int col) const;
  // Fills the record from an object (or the default cell) and copies it into
  // `target` once the display callback has had it.
  CGridCellBase* BuildCell(int row, int col, CGridCellBase* source, CGridCellBase* target,
                           const LOGFONT* font, DWORD state) const;
  bool IsDataColumn(int col) const { return col >= GetFixedColumnCount() && col < GetColumnCount(); }
  bool IsDataRow(int row) const { return row >= GetFixedRowCount() && row < GetRowCount(); }
  int TableColumnOf(int col) const;

  CSqlTable* m_pTable = nullptr;
  CDWordArray m_arColumns;
  std::map<CString, CGridCellBase*> m_mapCellObjects;
  std::map<DWORD, DWORD> m_mapCellState;
  int m_nCharWidth = -1;
  mutable CGridCell m_cellTemplate;
  int m_nSelectedRow = -1;
};
