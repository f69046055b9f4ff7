// The toolkit's light grid: a plain window that shows the rows of one
// in-memory table, with its own painting, scroll bars and title tip, its
// selection modes, focus cell and in-place editors, and the messages it
// sends its owner.
#pragma once

#include <memory>
#include <vector>

#include "platform/draw/Gdi.h"
#include "platform/window/Controls.h"
#include "sql/SqlTable.h"

class CGridTable;

inline bool TableHasRow(const CSqlTable* t, int row) { return t && row >= 0 && row < t->GetNbRows(); }
inline bool TableHasColumn(const CSqlTable* t, int column) {
  return t && column >= 0 && column < t->GetNbColumns();
}

// Private messages between the grid, its editors and its owner.
inline constexpr UINT GRIDTABLE_EDITOR_OPENED = WM_USER + 501;
inline constexpr UINT GRIDTABLE_END_EDIT = WM_USER + 502;
inline constexpr UINT GRIDTABLE_FOCUS_CELL = WM_USER + 503;
inline constexpr UINT GRIDTABLE_LEAVE_CELL = WM_USER + 504;
inline constexpr UINT GRIDTABLE_CELL_CHANGED = WM_USER + 505;
inline constexpr UINT GRIDTABLE_ROW_CHANGED = WM_USER + 506;
inline constexpr UINT GRIDTABLE_ENTER_ROW = WM_USER + 507;
inline constexpr UINT GRIDTABLE_LEAVE_ROW = WM_USER + 508;
inline constexpr UINT GRIDTABLE_COLUMNS_ARRANGED = WM_USER + 509;
inline constexpr UINT GRIDTABLE_FONT_CHANGED = WM_USER + 510;
inline constexpr UINT GRIDTABLE_COLORS_CHANGED = WM_USER + 511;
inline constexpr UINT GRIDTABLE_END_EDIT_FORWARD = WM_USER + 512;

// WM_COMMAND codes posted to the owner.
inline constexpr int GRIDTABLE_SELCHANGE = 1;
inline constexpr int GRIDTABLE_ACTIVATE = 2;

enum GridTableSelectMode {
  GridTableFocusOnly = 0,
  GridTableSingleRow = 1,
  GridTableHoverRow = 2,
  GridTableMultiRows = 3,
  GridTableSingleColumn = 4,
  GridTableMultiColumns = 5,
  GridTableSingleCell = 6,
  GridTableRowsColumns = 7,
  GridTableCellEdit = 8,
};

enum GridTableHit {
  GridTableHitNothing = -1,
  GridTableHitNoWindow = 0,
  GridTableHitCell = 1,
  GridTableHitRowHeight = 6,
  GridTableHitLeftEdge = 7,
  GridTableHitRightEdge = 8,
};

// What an in-place editor sends the grid when it closes.
struct GridTableEndEdit {
  int column = -1;
  int row = -1;
  CString text;
  int endKey = 0;
  CWnd* editor = nullptr;
  BYTE forward = 0;
};

// Describes the editor of a column and makes it over a cell.
class CInputInfo : public CObject {
  DECLARE_DYNAMIC(CInputInfo)
 public:
  // Null when the editor window cannot be made.
  virtual CWnd* CreateEditor(CGridTable* grid, const CRect& cell, int column, int row, const CString& text) = 0;
};

class CInfoColumn : public CObject {
  DECLARE_DYNAMIC(CInfoColumn)
 public:
  explicit CInfoColumn(int tableColumn) : m_tableColumn(tableColumn) {}
  int m_tableColumn;
  int m_width = 0;
  int m_sortDirection = 1;
  std::unique_ptr<CInputInfo> m_input;
};

// The focus cell and the values of its row as last loaded or committed.
class CGridCellFocus : public CObject {
  DECLARE_DYNAMIC(CGridCellFocus)
 public:
  explicit CGridCellFocus(CGridTable* grid) : m_grid(grid) {}
  void Reset();
  void MoveTo(int row, int column);
  void CheckCellChange(int column, int row);
  void CheckRowChange(int oldRow);

  int m_row = -1;
  int m_column = -1;
  CGridTable* m_grid;
  std::unique_ptr<CSqlRecord> m_buffer;
};

// The tip that shows the whole text of a cell too narrow for it.
class CTitleTip : public CWnd {
  DECLARE_DYNAMIC(CTitleTip)
 public:
  CTitleTip();
  using CWnd::Create;
  BOOL Create(CGridTable* grid);
  void Show(const CString& text, CRect cell, CFont* font);
  void Hide();
  const CString& GetShownText() const { return m_text; }

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  UINT OnGetDlgCode() { return DLGC_WANTARROWS; }
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  HWND m_previousCapture = nullptr;
  CGridTable* m_grid = nullptr;
  CRect m_covered;
  CString m_text;
};

class CGridTable : public CWnd {
  DECLARE_DYNAMIC(CGridTable)
 public:
  CGridTable();
  ~CGridTable() override;

  // Takes over a placeholder window of a dialog; false when it cannot.
  BOOL Attach(HWND hwnd);
  // The grid as a pop-up list owned by a combo box.
  BOOL CreatePopup(const RECT& rect, CWnd* owner);
  // Binds a table (not owned). With deleteOld the table bound before is
  // deleted, unless it is the table being bound.
  void SetTable(CSqlTable* table, BOOL buildColumns = TRUE, BOOL deleteOld = FALSE, const CUIntArray* columnIndexes = nullptr);
  CSqlTable* GetTable() const { return m_table; }
  void SetColumns(const CUIntArray* columnIndexes);
  CInfoColumn* FindColumn(const char* name) const;
  void SetColumnInput(const char* name, CInputInfo* info);
  void SetColumnInputAt(int position, CInputInfo* info);
  CInfoColumn* GetColumn(int position) const;
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  void DeleteColumns();
  void ApplyFont();
  void SetGridFont(const LOGFONT& lf);

  // Geometry.
  void UpdateScrollBars();
  BOOL EnsureVisible(int row, int column);
  void UpdateLayout();
  int VisibleRowCount() const;
  int FirstVisibleColumn() const;
  int ColumnOffset(int n) const;
  int TotalColumnsWidth() const;
  // How much wider the grid must be to show every column side by side.
  int MissingWidth() const;
  int TotalHeight() const;
  int TopRow() const;
  int LeftPosition() const;
  void DrawRow(int row, CDC* dc = nullptr);
  void DrawColumn(int column, CDC* dc = nullptr);
  void DrawCellAt(int column, int row);
  void DrawRowHeaderAt(int row);

  // Interaction.
  void SetSelectionMode(int mode, BOOL redraw);
  BOOL HandleNavigationKey(UINT key);
  void NotifyParent(int code, bool post = true);
  void TakeFocus();
  void DrawFocusState();
  // The focus frame and focus cell for the window that has (or gets) the focus.
  void DrawFocusStateFor(HWND focus);
  BOOL IsRowInSelection(int row) const;
  BOOL IsColumnInSelection(int column) const;
  // Sends a private message to the parent; 0 without parent.
  LRESULT SendToParent(UINT message, WPARAM wParam, LPARAM lParam) const;
  int NotifyId() const;
  void ArrangeColumns();
  void ChooseFont();
  void ChooseColor(int command);

  virtual int HitTest(int x, int y, int* column, int* row, CRect* rect);
  virtual void GetCellColors(int column, int row, COLORREF* text, COLORREF* back);
  virtual void OnClick(UINT flags, int x, int y, BOOL doubleClick);
  virtual void OnHeaderClick(BOOL doubleClick, int column);
  virtual void SelectRow(UINT flags, int row, BOOL fromMouse);
  virtual void SelectRows(UINT flags, int row, BOOL fromMouse);
  virtual void SelectColumn(UINT flags, int column, BOOL fromMouse);
  virtual void SelectColumns(UINT flags, int column, BOOL fromMouse);
  virtual void SelectCell(UINT flags, int row, int column, BOOL fromMouse);
  virtual void EditCell(UINT flags, int row, int column, BOOL fromMouse);
  virtual void SelectRowsColumns(UINT flags, int row, int column, BOOL fromMouse);
  virtual void ShowContextMenu();
  virtual void OnContextCommand(UINT command);
  virtual void Redraw(CDC* dc);
  virtual void DrawCells(CDC* dc = nullptr);
  virtual void DrawRowHeaders(CDC* dc = nullptr);
  virtual void DrawCell(CDC* dc, const CRect& rect, int column, int row);
  virtual void DrawRowHeader(CDC* dc, const CRect& rect, int row);
  virtual void ActivateCell(int column, int row);
  virtual void OpenEditor(CDC* dc, const CRect& rect, int column, int row, int unused = 0);
  virtual void CommitEdit(GridTableEndEdit* record);
  virtual void GetDataRect(CRect* rect) const;
  virtual void GetRowHeaderArea(CRect* rect) const;
  virtual BOOL GetCellRect(int column, int row, CRect* rect) const;
  virtual BOOL GetRowHeaderRect(int row, CRect* rect) const;
  virtual BOOL CellFromPoint(int* column, int* row, CRect* rect, int x, int y) const;
  virtual void ComputeColumnWidths();

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CSqlTable* m_table = nullptr;
  std::vector<std::unique_ptr<CInfoColumn>> m_columns;
  int m_notifyId = 0;
  int m_options = 7;
  int m_dragIndex = 0, m_dragX = 0, m_dragY = 0;
  int m_border = 1;
  int m_penWidth = 1;
  int m_hScrollHeight = 15, m_vScrollWidth = 15;
  int m_columnGap = 0, m_rowGap = 0;
  COLORREF m_backColor;
  COLORREF m_textColor, m_cellColor;
  COLORREF m_altTextColor, m_altCellColor;
  COLORREF m_highlightTextColor, m_highlightColor;
  COLORREF m_headerTextColor, m_headerColor;
  int m_selectionMode = 0;
  BYTE m_selectionEnabled = 1;
  std::unique_ptr<CGridCellFocus> m_focus;
  std::vector<int> m_selectionList;
  int m_selectedRow = -1, m_selectedColumn = -1;
  int m_rowHeight = 18;
  int m_charWidth = 10;
  CFont m_font;
  BYTE m_rowNumbers = 0;
  int m_sortColumn = -1;
  int m_dragMode = 0;
  CScrollBar m_horizontal, m_vertical;
  std::unique_ptr<CBitmap> m_cellBitmap, m_numberBitmap;
  BYTE m_contextMenuEnabled = 1;
  BYTE m_headerHidden = 0;
  BYTE m_header3D = 1;
  CTitleTip m_titleTip;
  BYTE m_titleTipsEnabled = 1;
  BYTE m_multiRow = 0;

 protected:
  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnContextMenu(CWnd* wnd, CPoint point);
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnSetFocus(CWnd* oldWnd);
  void OnKillFocus(CWnd* newWnd);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  UINT OnGetDlgCode() { return DLGC_WANTARROWS; }
  DECLARE_MESSAGE_MAP()

 protected:
  // The parts shared by Attach and CreatePopup.
  void CreateChildren();
  void TrackDrag(CPoint point);
  bool SetHitCursor(int hit);
  void ShowTitleTip(CPoint point);
  void DrawSortArrow(CDC* dc, const CRect& rect, int direction);
  // Paints through an off-screen bitmap the size of `area` and copies it there.
  template <class Paint>
  void Buffered(CDC* dc, const CRect& area, std::unique_ptr<CBitmap>* keep, Paint paint);
  CSqlField* FieldOf(const CInfoColumn* column) const;
};
