// The grid window on which the program's spreadsheet-like lists are built:
// fixed and scrolling rows and columns, merged cells, selection, a focus
// cell, keyboard moves, in-place editing with the editor of the cell type,
// sorting by a header click, virtual mode, clipboard, row and column moving,
// a hot cell and title tips. Only the visible cells are looked at when the
// grid paints or moves its focus.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "platform/window/DragDrop.h"
#include "platform/window/Wnd.h"
#include "preview/CellBlockSource.h"
#include "ui/grid/GridCell.h"
#include "ui/grid/GridTitleTip.h"

class CGridDragCtrl;
class CGridDropCtrl;

inline constexpr UINT_PTR GRID_SELECTION_TIMER = 513;

class CGridCtrl : public CWnd, public CDropTarget, public CCellBlockSource {
  DECLARE_DYNCREATE(CGridCtrl)
 public:
  CGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
  ~CGridCtrl() override;

  // A child window of class "MFCGridCtrl".
  using CWnd::Create;
  BOOL Create(const RECT& rect, CWnd* parent, UINT id = 0, DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
  // A popup owned by `owner` (drop-down of the grid combo boxes).
  BOOL CreatePopup(const RECT& rect, CWnd* owner);
  static BOOL RegisterWindowClass();
  void PreSubclassWindow() override;
  virtual BOOL Initialise();

  // Shape.
  virtual BOOL SetRowCount(int rows);
  virtual BOOL SetColumnCount(int cols);
  virtual BOOL SetFixedRowCount(int fixedRows);
  virtual BOOL SetFixedColumnCount(int fixedCols);
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  int GetFixedRowCount() const { return m_nFixedRows; }
  int GetFixedColumnCount() const { return m_nFixedCols; }
  int GetRowHeight(int row) const;
  int GetColumnWidth(int col) const;
  BOOL SetRowHeight(int row, int height);
  // The heights of the rows from `first` on, one each, the scroll bars
  // reset once (a reset per row is quadratic in the rows); out-of-range
  // rows and negative heights are left out, as SetRowHeight leaves them.
  void SetRowHeights(int first, const std::vector<int>& heights);
  BOOL SetColumnWidth(int col, int width);
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  virtual int InsertColumn(LPCTSTR heading, UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE, int col = -1);
  virtual int InsertRow(LPCTSTR heading, int row = -1);
  virtual BOOL DeleteColumn(int col);
  virtual BOOL DeleteRow(int row);
  BOOL DeleteAllItems(BOOL resetSelection = TRUE);
  virtual bool SwapRows(int row1, int row2);
  virtual bool SwapColumns(int col1, int col2);
  virtual bool MoveRow(int from, int to);
  virtual bool MoveColumn(int from, int to);

  // Cells.
  virtual CGridCellBase* GetCell(int row, int col) const;
  virtual BOOL SetItemText(int row, int col, LPCTSTR text);
  CString GetItemText(int row, int col) const;
  virtual BOOL SetItemState(int row, int col, UINT state);
  UINT GetItemState(int row, int col) const;
  // The cell's data value; setting it marks the cell modified.
  BOOL SetItemData(int row, int col, LPARAM data);
  LPARAM GetItemData(int row, int col) const;
  BOOL SetItemBkColour(int row, int col, COLORREF colour, COLORREF second = CLR_DEFAULT);
  BOOL SetItemFgColour(int row, int col, COLORREF colour);
  virtual BOOL SetCellType(int row, int col, const CRuntimeClass* cls);
  BOOL SetDefaultCellType(const CRuntimeClass* cls);
  BOOL SetItemFormat(int row, int col, UINT format);
  // Merges the block into its top-left cell.
  BOOL MergeCells(const CCellRange& range);
  // The merge block a cell belongs to (the cell itself when none).
  CCellRange GetMergedRange(int row, int col) const;
  bool IsCellEditable(int row, int col) const;
  bool IsCellFixed(int row, int col) const { return row < m_nFixedRows || col < m_nFixedCols; }
  bool IsValid(int row, int col) const { return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols; }
  bool IsValid(const CCellID& c) const { return IsValid(c.row, c.col); }
  CGridDefaultCell* GetDefaultCell(bool fixedRow, bool fixedCol);
  CGridDefaultCell* GetSelectedDefaultCell() { return &m_cellSelectedDef; }

  // Geometry in client coordinates; false for a cell that is not shown.
  BOOL GetCellRect(int row, int col, LPRECT rect) const;
  BOOL GetCellOrigin(int row, int col, LPPOINT p) const;
  BOOL GetTextRect(int row, int col, LPRECT rect);
  CCellID GetCellFromPt(CPoint point) const;
  CCellID GetTopleftNonFixedCell() const { return CCellID(m_nTopRow, m_nLeftCol); }
  CCellRange GetVisibleNonFixedCellRange() const;
  bool IsCellVisible(int row, int col) const;
  void EnsureVisible(int row, int col);
  void RedrawCell(int row, int col);
  virtual void Refresh();
  void AutoSizeColumn(int col);
  void AutoSizeRows();
  void AutoSize();
  // The font dialog on the default cell's font; the font chosen goes to the
  // five default cells and the grid is sized again. False when cancelled.
  BOOL ChooseFont();
  // The client width left over goes to the visible scrolling columns.
  void ExpandColumnsToFit();

  // Selection and focus.
  CCellID GetFocusCell() const { return m_idCurrentCell; }
  void SetFocusCell(int row, int col);
  void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL forceRedraw = FALSE);
  CCellRange GetSelectedRange() const;
  int GetSelectedCount() const { return static_cast<int>(m_SelectedCells.size()); }
  bool IsCellSelected(int row, int col) const;
  void ResetSelectedRange();
  void SelectAllCells();
  void SelectRows(CCellID cell);
  void SelectColumns(CCellID cell);
  void SelectCells(CCellID cell);
  void OnSelecting(const CCellID& cell);

  // Settings.
  void SetEditable(bool on) { m_bEditable = on; }
  bool IsEditable() const { return m_bEditable; }
  void SetListMode(bool on) { m_bListMode = on; }
  bool GetListMode() const { return m_bListMode; }
  void SetSingleRowSelection(bool on) { m_bSingleRowSelection = on; }
  void SetSingleColSelection(bool on) { m_bSingleColSelection = on; }
  void EnableSelection(bool on) { m_bEnableSelection = on; }
  void SetFixedRowSelection(bool on) { m_bFixedRowSelection = on; }
  void SetFixedColumnSelection(bool on) { m_bFixedColumnSelection = on; }
  void SetHeaderSort(bool on) { m_bSortOnClick = on; }
  void EnableTitleTips(bool on) { m_bTitleTips = on; }
  void SetGridLines(int lines) { m_nGridLines = lines; }
  int GetGridLines() const { return m_nGridLines; }
  COLORREF GetGridLineColor() const { return m_crGridLineColour; }
  void SetGridBkColor(COLORREF c) { m_crGridBkColour = c; }
  COLORREF GetGridBkColor() const { return m_crGridBkColour; }
  void SetVirtualMode(bool on);
  bool GetVirtualMode() const { return m_bVirtualMode; }
  void EnableDragAndDrop(bool on) { m_bAllowDragAndDrop = on; }
  void SetRowResize(bool on) { m_bAllowRowResize = on; }
  void SetColumnResize(bool on) { m_bAllowColumnResize = on; }
  void SetDoubleBuffering(bool on) { m_bDoubleBuffer = on; }
  bool GetDoubleBuffering() const { return m_bDoubleBuffer; }
  bool GetTrackFocusCell() const { return m_bTrackFocusCell; }
  void SetTrackFocusCell(bool on) { m_bTrackFocusCell = on; }
  bool GetFrameFocusCell() const { return m_bFrameFocus; }
  int GetSortColumn() const { return m_nSortColumn; }
  bool GetSortAscending() const { return m_bAscending; }
  void SetSortColumn(int col) { m_nSortColumn = col; }
  void SetSortAscending(bool on) { m_bAscending = on; }
  // Anchor of Shift extensions of the selection.
  void SetSelectionStartCell(CCellID cell) { m_SelectionStartCell = cell; }
  CCellID GetSelectionStartCell() const { return m_SelectionStartCell; }
  CCellID GetLeftClickDownCell() const { return m_LeftClickDownCell; }
  // Virtual mode: the function that fills a cell's display record (the
  // parent's display request when none). Answers non-zero when it filled it.
  typedef BOOL (*GRIDCALLBACK)(GV_DISPINFO*, LPARAM);
  void SetCallbackFunc(GRIDCALLBACK callback, LPARAM param) {
    m_pfnCallback = callback;
    m_lParamCallback = param;
  }
  GRIDCALLBACK GetCallbackFunc() const { return m_pfnCallback; }
  LPARAM GetCallbackParam() const { return m_lParamCallback; }
  typedef int (*PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);
  void SetCompareFunction(PFNLVCOMPARE compare) { m_pfnCompare = compare; }
  int GetMouseMode() const { return m_MouseMode; }
  CGridTitleTip& GetTitleTip() { return m_TitleTip; }

  // Notifications to the parent; answers its result.
  LRESULT SendMessageToParent(int row, int col, UINT code) const;
  LRESULT SendDisplayRequestToParent(GV_DISPINFO* info) const;

  // Editing.
  virtual void OnEditCell(int row, int col, CPoint point, UINT ch);
  virtual void OnEndEditCell(int row, int col, CString text);
  virtual BOOL ValidateEdit(int row, int col, LPCTSTR text);
  virtual bool IsEditing() const { return m_pEditCell && m_pEditWnd; }
  virtual void EndEditing();
  // Called by a cell's Edit once its editor exists.
  void TrackEditor(CGridCellBase* cell, CWnd* editor);

  // Clipboard: tab-separated columns, one line per row.
  CString CopyTextFromGrid();
  BOOL PasteTextToGrid(CCellID cell, const CString& text, BOOL selectPastedCells = TRUE);
  virtual void CutSelectedText();
  // Drag and drop of the selected cells' text (when it is enabled), within
  // the grid and between grids: a move clears the dragged cells that the
  // drop did not write.
  virtual void OnBeginDrag();
  DROPEFFECT OnDragEnter(const CString& text, DWORD keyState, CPoint point) override;
  DROPEFFECT OnDragOver(const CString& text, DWORD keyState, CPoint point) override;
  void OnDragLeave() override;
  BOOL OnDrop(const CString& text, DROPEFFECT effect, CPoint point) override;
  virtual void OnEditCut();
  virtual void OnEditCopy();
  virtual void OnEditPaste();
  virtual void OnEditSelectAll();
  // The paste dialog on the clipboard's text (paste mode 1).
  void PasteWithDialog();
  void PasteIntoGrid();
  // Whether the edit commands apply now.
  bool CanEditCopy() const { return GetSelectedCount() > 0; }
  bool CanEditCut() const { return m_bEditable && GetSelectedCount() > 0; }
  bool CanEditPaste() const;
  bool CanEditSelectAll() const { return m_bEnableSelection; }

  // Printing in blocks: the caller sets the print rectangle and the scales;
  // widths print as w * num / den.
  int GetPageLastRow(int firstCol, int lastCol, int firstRow);
  void DrawCellBlock(CDC* dc, int firstCol, int lastCol, int firstRow, int lastRow);
  // One page's block for a bound grid object: the rectangle becomes the
  // print rectangle and the scales go from block to target size.
  void PrintCellBlock(CDC* dc, const CRect& rect, int targetWidth, int blockWidth, int targetHeight, int blockHeight,
                      int firstCol, int lastCol, int firstRow, int lastRow) override;
  int GetPrintFixedColX(int n) const;
  int GetPrintFixedRowY(int n) const;
  int GetPrintColX(int n) const;
  int GetPrintRowY(int n) const;
  // False when that merge origin was already printed in this block.
  bool MarkMergeDrawn(int row, int col);
  // The pictures that cells show by index (not owned).
  void SetImageList(CImageList* list) { m_pImageList = list; }
  CImageList* GetImageList() const { return m_pImageList; }
  CImageList* m_pImageList = nullptr;
  CRect m_rcPrint;
  int m_nPrintScaleXNum = 1, m_nPrintScaleXDen = 1;
  int m_nPrintScaleYNum = 1, m_nPrintScaleYDen = 1;
  int m_nPrintFirstCol = 0, m_nPrintLastCol = -1;
  int m_nPrintFirstRow = 0, m_nPrintLastRow = -1;
  double m_dPrintMarginScale = 1.0;

  virtual BOOL SortItems(int col, BOOL ascending, LPARAM data = 0);
  BOOL SortTextItems(int col, BOOL ascending);

  // Hot cell and fixed-cell clicks.
  void SetHotCell(int row, int col);
  CCellID GetHotCell() const { return m_idHotCell; }
  virtual void OnFixedRowClickDown(CCellID& cell);
  virtual void OnFixedColumnClickDown(CCellID& cell);
  virtual void OnFixedRowClick(CCellID& cell, CPoint point);
  virtual void OnFixedColumnClick(CCellID& cell);

  // Drawing.
  virtual void OnDraw(CDC* dc);
  virtual void EraseBkgnd(CDC* dc);
  virtual BOOL DrawCell(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = FALSE);
  virtual void OnDrawCustomCell(CDC* dc, int row, int col, CRect rect, CGridCellBase* cell);
  virtual CGridCellBase* CreateCell(int row, int col);
  virtual void DestroyCell(int row, int col);

  // Members the rest of the toolkit uses.
  COLORREF m_crDropMarker = RGB(255, 0, 0);
  CGridDefaultCell m_cellSelectedDef;
  BYTE m_bHotGradient = 0;
  bool m_bTrackingLeave = false;
  bool m_bAllowRowMove = true;
  bool m_bAllowColumnMove = true;
  bool m_bDropDownList = false;
  CGridCellBase* m_pEditCell = nullptr;
  CWnd* m_pEditWnd = nullptr;
  CGridDragCtrl* m_pDragWnd = nullptr;
  CGridDropCtrl* m_pDropWnd = nullptr;
  CPoint m_ptDropMarker{-1, -1};
  CCellID m_idHotCell;
  int m_nPasteMode = 0;
  bool m_bHandleTabKey = true;
  COLORREF m_crTTipBackClr = CLR_DEFAULT;
  COLORREF m_crTTipTextClr = CLR_DEFAULT;
  int m_nResizeCaptureRange = 3;
  int m_nTimerInterval = 25;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnSysKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  UINT OnGetDlgCode();
  void OnTimer(UINT_PTR id);
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseLeave();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnCaptureChanged(CWnd* wnd);
  void OnSysColorChange();
  void OnSettingChange(UINT flags, LPCTSTR section);
  void OnEndInPlaceEdit(NMHDR* header, LRESULT* result);
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  // The cell storage of the non-virtual grid: rows of owned cells.
  std::vector<std::vector<std::unique_ptr<CGridCellBase>>> m_RowData;
  std::vector<int> m_arRowHeights;
  std::vector<int> m_arColWidths;
  int m_nRows = 0, m_nCols = 0, m_nFixedRows = 0, m_nFixedCols = 0;

 private:
  bool MouseOverColumnResizeArea(CPoint point, int* resizeCol = nullptr) const;
  bool MouseOverRowResizeArea(CPoint point, int* resizeRow = nullptr) const;
  void ResetScrollBars();
  void ScrollTo(int topRow, int leftCol);
  int VisibleRowsFrom(int topRow) const;
  int VisibleColsFrom(int leftCol) const;
  void MoveFocus(int row, int col, bool extend);
  bool HandleNavigationKey(UINT ch);
  void MarkSelected(int row, int col, bool on);
  void ColumnMoveOnMouse(CPoint point);
  void RowMoveOnMouse(CPoint point);
  // The drag window over the dragged cell at `rect` (client coordinates), not shown yet.
  bool CreateDragWindow(CRect rect);
  void ShowDropMarker(bool show, bool vertical, int width, int height);
  void MarkDragged(const CCellID& cell);
  int DropTargetColumn() const;
  int DropTargetRow(CPoint point) const;
  void DestroyDragWindows();
  void ShowTitleTipAt(CPoint point);

  // The default cells that still hold the system colours seen last follow
  // a change of the scheme.
  void RefreshSystemColours();
  CGridDefaultCell m_cellDefault, m_cellFixedColDef, m_cellFixedRowDef, m_cellFixedRowColDef;
  COLORREF m_crWindowText, m_crWindowColour;
  const CRuntimeClass* m_pRtcDefault;
  mutable CGridCell m_virtualCell;
  bool m_bVirtualMode = false;
  bool m_bEditable = true;
  bool m_bListMode = false;
  bool m_bEnableSelection = true;
  bool m_bFixedRowSelection = true;
  bool m_bFixedColumnSelection = true;
  bool m_bSingleRowSelection = false;
  bool m_bSingleColSelection = false;
  bool m_bSortOnClick = false;
  bool m_bTitleTips = true;
  bool m_bAllowDragAndDrop = false;
  bool m_bAllowColumnResize = true;
  bool m_bAllowRowResize = false;
  bool m_bDoubleBuffer = true;
  bool m_bTrackFocusCell = true;
  bool m_bFrameFocus = true;
  bool m_bHiddenColUnhide = true;
  bool m_bLMouseButtonDown = false;
  bool m_bInitialised = false;
  int m_nGridLines = GVL_BOTH;
  COLORREF m_crGridLineColour = RGB(192, 192, 192);
  COLORREF m_crGridBkColour;
  int m_nSortColumn = -1;
  bool m_bAscending = true;
  PFNLVCOMPARE m_pfnCompare = nullptr;
  GRIDCALLBACK m_pfnCallback = nullptr;
  LPARAM m_lParamCallback = 0;
  std::vector<std::pair<int, int>> m_drawnMerges;
  int m_nRowsPerWheelNotch = 3;
  int m_nTopRow = 0, m_nLeftCol = 0;  // first visible non-fixed row and column
  int m_MouseMode = MOUSE_NOTHING;
  CCellID m_idCurrentCell, m_LeftClickDownCell, m_SelectionStartCell;
  CPoint m_LeftClickDownPoint, m_LastMousePoint{-1, -1};
  std::set<std::pair<int, int>> m_SelectedCells;
  int m_nResizeCol = -1, m_nResizeRow = -1;
  CGridTitleTip m_TitleTip;
  CCellID m_LastDragOverCell;
  CCellRange m_PastedRange;  // the cells the last paste (or drop) wrote
};
