/*
 * Shows a scrollable table of cells whose leading rows and columns stay in place as headers. Owned
 * cells sit in m_RowData, with heights and widths in parallel vectors; in virtual mode no cells
 * are kept, and GetCell fills one shared cell on request from a callback or the owner. Mouse input
 * runs through m_MouseMode: the press picks a mode, moves act on it, and the release carries it
 * out. Selection lives in m_SelectedCells and is mirrored as a state flag, which MarkSelected and
 * SetItemState change together. An edit starts in OnEditCell, runs in its own window and comes
 * back as a notification. Owners hear of selection, edits and moves through WM_NOTIFY and can
 * refuse some of them by their reply.
 */
#include "ui/grid/GridCtrl.h"

#include <algorithm>

#include "platform/window/FontDialog.h"
#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "ui/dialogs/Themes.h"
#include "ui/grid/GridDragWnd.h"
#include "ui/grid/InPlaceEdit.h"

// The in-place editor reports to the grid itself, so its GVN_ENDLABELEDIT is mapped here under
// IDC_INPLACE_CONTROL. The grid then sends a notification with the same code on to its own owner
// from OnEndEditCell.
IMPLEMENT_DYNCREATE(CGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_SYSKEYDOWN()
  ON_WM_CHAR()
  ON_WM_GETDLGCODE()
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEWHEEL()
  ON_WM_SETCURSOR()
  ON_WM_CAPTURECHANGED()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_SETTINGCHANGE()
  ON_NOTIFY(GVN_ENDLABELEDIT, IDC_INPLACE_CONTROL, &CGridCtrl::OnEndInPlaceEdit)
END_MESSAGE_MAP()

namespace {
const char kGridClass[] = "MFCGridCtrl";

// GetKeyState sets the high bit of its short result while a key is down, so a negative value means
// pressed. It tells the state as of the message being handled, which keeps it in step with the key
// event it is read for.
inline bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }
inline bool CtrlDown() { return GetKeyState(VK_CONTROL) < 0; }
}  // namespace

// Can be called for each grid: a class that is already registered is found by GetClassInfo and
// left alone. A failed registration throws rather than returning FALSE.
BOOL CGridCtrl::RegisterWindowClass() {
  WNDCLASS wc{};
  if (GetClassInfo(AfxGetInstanceHandle(), kGridClass, &wc)) return TRUE;
  // CS_DBLCLKS is what makes Windows send double-click messages at all; without it OnLButtonDblClk
  // would not be reached. The redraw styles repaint the whole grid when its size changes.
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
  wc.lpszClassName = kGridClass;
  if (!RegisterClass(&wc)) AfxThrowResourceException();
  return TRUE;
}

// The default cells are coloured before the shape is set, because SetRowCount and SetColumnCount
// take their initial heights and widths from m_cellDefault. Rows come first and are empty while
// there are no columns; SetColumnCount then fills them with cells, and the fixed counts come last
// to flag those cells.
CGridCtrl::CGridCtrl(int rows, int cols, int fixedRows, int fixedCols)
    : m_crWindowText(GetSysColor(COLOR_WINDOWTEXT)),
      m_crWindowColour(GetSysColor(COLOR_WINDOW)),
      m_pRtcDefault(RUNTIME_CLASS(CGridCell)) {
  RegisterWindowClass();
  m_crGridBkColour = GetSysColor(COLOR_3DSHADOW);
  m_cellDefault.SetTextClr(GetSysColor(COLOR_WINDOWTEXT));
  m_cellDefault.SetBackClr(GetSysColor(COLOR_WINDOW));
  m_cellDefault.SetBackClr2(GetSysColor(COLOR_WINDOW));
  m_cellDefault.SetGradient(1);
  struct { CGridDefaultCell* cell; int gradient; } fixed[] = {
      {&m_cellFixedColDef, 0}, {&m_cellFixedRowDef, 1}, {&m_cellFixedRowColDef, 0}};
  for (auto& f : fixed) {
    f.cell->SetTextClr(RGB(0, 0, 0));
    f.cell->SetBackClr(RGB(255, 255, 255));
    f.cell->SetBackClr2(RGB(200, 200, 216));
    f.cell->SetGradient(f.gradient);
  }
  m_cellSelectedDef.SetTextClr(GetSysColor(COLOR_HIGHLIGHTTEXT));
  m_cellSelectedDef.SetBackClr(GetSysColor(COLOR_HIGHLIGHT));
  m_cellSelectedDef.SetBackClr2(GetSysColor(COLOR_HIGHLIGHT));
  m_cellSelectedDef.SetGradient(1);
  for (CGridDefaultCell* d : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef,
                              &m_cellSelectedDef})
    d->SetGrid(this);
  m_virtualCell.SetGrid(this);
  SetRowCount(rows);
  SetColumnCount(cols);
  SetFixedRowCount(fixedRows);
  SetFixedColumnCount(fixedCols);
}

// The selection is dropped without unmarking each cell, since the cells are about to be destroyed
// anyway. The window is still alive while the items go, so an open editor can be ended through it,
// and it is destroyed last.
CGridCtrl::~CGridCtrl() {
  DeleteAllItems(FALSE);
  DestroyDragWindows();
  m_TitleTip.DestroyWindow();
  if (m_hWnd) DestroyWindow();
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style) {
  if (!CWnd::Create(kGridClass, nullptr, style, rect, parent, id)) return FALSE;
  Initialise();
  return TRUE;
}

// Makes the grid a top-level popup with a tool-window frame. The rectangle is in screen
// coordinates, as for other popups, and is turned from edges into position and size for CreateEx.
BOOL CGridCtrl::CreatePopup(const RECT& rect, CWnd* owner) {
  if (!CWnd::CreateEx(WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW, kGridClass, nullptr, WS_POPUP | WS_BORDER | WS_TABSTOP,
                      rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                      owner ? owner->m_hWnd : nullptr, nullptr))
    return FALSE;
  Initialise();
  return TRUE;
}

void CGridCtrl::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  Initialise();
}

// Create, CreatePopup and PreSubclassWindow all lead here, and more than one of them may do so for
// the same window. The flag makes later calls do nothing, so the window is registered as a drop
// target once. It needs m_hWnd to exist already.
BOOL CGridCtrl::Initialise() {
  if (m_bInitialised) return TRUE;
  m_bInitialised = true;
  m_TitleTip.SetParentWnd(this);
  RegisterDragDrop(m_hWnd, this);
  ResetScrollBars();
  return TRUE;
}

// ---- shape

BOOL CGridCtrl::SetRowCount(int rows) {
  // Grows or shrinks the grid at its end. New rows get the default height and, outside virtual
  // mode, one new cell per column. Whatever refers to a removed row goes with it: its selection
  // entries, the current cell, and fixed rows beyond the new count. An open edit is ended first,
  // while its cell still exists.
  if (rows < 0) return FALSE;
  if (rows == m_nRows) return TRUE;
  if (IsEditing()) EndEditing();
  m_arRowHeights.resize(static_cast<size_t>(rows), m_cellDefault.GetHeight());
  if (!m_bVirtualMode) {
    int old = m_nRows;
    m_RowData.resize(static_cast<size_t>(rows));
    for (int r = old; r < rows; ++r) {
      m_RowData[r].resize(static_cast<size_t>(m_nCols));
      for (int c = 0; c < m_nCols; ++c) m_RowData[r][c].reset(CreateCell(r, c));
    }
  }
  m_nRows = rows;
  if (m_nFixedRows > rows) m_nFixedRows = rows;
  for (auto it = m_SelectedCells.begin(); it != m_SelectedCells.end();)
    it = it->first >= rows ? m_SelectedCells.erase(it) : std::next(it);
  if (m_idCurrentCell.row >= rows) m_idCurrentCell = CCellID();
  // The top row is kept between the first scrolling row and the last row. With 1 fixed row and the
  // top at 8, a cut to 5 rows gives min(8, 4) = 4. If the remaining rows are all fixed, the inner
  // max makes the top equal the fixed count, one past the last row.
  m_nTopRow = std::max(m_nFixedRows, std::min(m_nTopRow, std::max(m_nFixedRows, rows - 1)));
  ResetScrollBars();
  return TRUE;
}

// The counterpart of SetRowCount. Here each existing row is resized and only the added columns get
// new cells, so the cells in the columns that stay keep their contents.
BOOL CGridCtrl::SetColumnCount(int cols) {
  if (cols < 0) return FALSE;
  if (cols == m_nCols) return TRUE;
  if (IsEditing()) EndEditing();
  m_arColWidths.resize(static_cast<size_t>(cols), m_cellDefault.GetWidth());
  int old = m_nCols;
  m_nCols = cols;
  if (!m_bVirtualMode) {
    for (int r = 0; r < m_nRows; ++r) {
      m_RowData[r].resize(static_cast<size_t>(cols));
      for (int c = old; c < cols; ++c) m_RowData[r][c].reset(CreateCell(r, c));
    }
  }
  if (m_nFixedCols > cols) m_nFixedCols = cols;
  for (auto it = m_SelectedCells.begin(); it != m_SelectedCells.end();)
    it = it->second >= cols ? m_SelectedCells.erase(it) : std::next(it);
  if (m_idCurrentCell.col >= cols) m_idCurrentCell = CCellID();
  m_nLeftCol = std::max(m_nFixedCols, std::min(m_nLeftCol, std::max(m_nFixedCols, cols - 1)));
  ResetScrollBars();
  return TRUE;
}

// Asking for more fixed rows than there are rows adds the missing ones. The top row is pushed down
// so that scrolling starts below the fixed part.
BOOL CGridCtrl::SetFixedRowCount(int fixedRows) {
  if (fixedRows < 0) return FALSE;
  if (fixedRows > m_nRows) SetRowCount(fixedRows);
  m_nFixedRows = fixedRows;
  m_nTopRow = std::max(m_nTopRow, fixedRows);
  for (int r = 0; !m_bVirtualMode && r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c)
      if (CGridCellBase* cell = GetCell(r, c)) {
        // The flags for both directions are cleared and worked out afresh, so a cell that was
        // fixed and no longer is loses its mark while its other state bits stay. A corner cell
        // gets both GVIS_FIXEDROW and GVIS_FIXEDCOL.
        DWORD s = cell->GetState() & ~(GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL);
        if (r < m_nFixedRows) s |= GVIS_FIXED | GVIS_FIXEDROW;
        if (c < m_nFixedCols) s |= GVIS_FIXED | GVIS_FIXEDCOL;
        cell->SetState(s);
      }
  ResetScrollBars();
  return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int fixedCols) {
  if (fixedCols < 0) return FALSE;
  if (fixedCols > m_nCols) SetColumnCount(fixedCols);
  m_nFixedCols = fixedCols;
  m_nLeftCol = std::max(m_nLeftCol, fixedCols);
  // The row method rewrites the fixed flags for rows and columns alike, so calling it with the
  // unchanged row count applies the new column count to the cells.
  return SetFixedRowCount(m_nFixedRows);
}

// An index out of range gives -1, which tells it apart from a hidden row or column of size 0.
int CGridCtrl::GetRowHeight(int row) const { return row >= 0 && row < m_nRows ? m_arRowHeights[row] : -1; }
int CGridCtrl::GetColumnWidth(int col) const { return col >= 0 && col < m_nCols ? m_arColWidths[col] : -1; }

BOOL CGridCtrl::SetRowHeight(int row, int height) {
  if (row < 0 || row >= m_nRows || height < 0) return FALSE;
  m_arRowHeights[row] = height;
  ResetScrollBars();
  return TRUE;
}

// Sets a run of heights starting at row first and recomputes the scroll bars once at the end
// instead of once per row. Entries that fall outside the grid or are negative are skipped; the
// others still apply.
void CGridCtrl::SetRowHeights(int first, const std::vector<int>& heights) {
  bool changed = false;
  for (size_t i = 0; i < heights.size(); ++i) {
    const int row = first + static_cast<int>(i);
    if (row < 0 || row >= m_nRows || heights[i] < 0) continue;
    m_arRowHeights[row] = heights[i];
    changed = true;
  }
  if (changed) ResetScrollBars();
}

BOOL CGridCtrl::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= m_nCols || width < 0) return FALSE;
  m_arColWidths[col] = width;
  ResetScrollBars();
  return TRUE;
}

int CGridCtrl::GetFixedRowHeight() const {
  int h = 0;
  for (int r = 0; r < m_nFixedRows; ++r) h += m_arRowHeights[r];
  return h;
}

int CGridCtrl::GetFixedColumnWidth() const {
  int w = 0;
  for (int c = 0; c < m_nFixedCols; ++c) w += m_arColWidths[c];
  return w;
}

// Makes a cell of the default runtime class and hands it to the caller, who must own it. If there
// is no such class, or its object is not a grid cell, a plain CGridCell takes its place, so the
// result is not null. The fixed flags are taken from the counts at this moment.
CGridCellBase* CGridCtrl::CreateCell(int row, int col) {
  CObject* object = m_pRtcDefault ? m_pRtcDefault->CreateObject() : nullptr;
  auto* cell = dynamic_cast<CGridCellBase*>(object);
  if (!cell) {
    delete object;
    cell = new CGridCell;
  }
  cell->SetGrid(this);
  cell->SetCoords(row, col);
  DWORD s = 0;
  if (row < m_nFixedRows) s |= GVIS_FIXED | GVIS_FIXEDROW;
  if (col < m_nFixedCols) s |= GVIS_FIXED | GVIS_FIXEDCOL;
  cell->SetState(s);
  return cell;
}

// Leaves an empty slot in the row rather than closing the gap. GetCell then returns null for that
// position, which is why callers test its result even for valid coordinates.
void CGridCtrl::DestroyCell(int row, int col) {
  if (!m_bVirtualMode && IsValid(row, col)) m_RowData[row][col].reset();
}

// A col outside the grid, such as -1, appends the column. Returns the index used, or -1 in virtual
// mode, where there are no cells to insert. The selection is cleared first because m_SelectedCells
// holds indices, which would point at the wrong cells after the shift.
int CGridCtrl::InsertColumn(LPCTSTR heading, UINT format, int col) {
  if (m_bVirtualMode) return -1;
  if (IsEditing()) EndEditing();
  if (col < 0 || col >= m_nCols) col = m_nCols;
  ResetSelectedRange();
  // The heading needs a row to stand in, so a grid without rows gets one here. The text is written
  // only if row 0 is a fixed row.
  if (m_nRows < 1) SetRowCount(1);
  m_arColWidths.insert(m_arColWidths.begin() + col, m_cellDefault.GetWidth());
  ++m_nCols;
  for (int r = 0; r < m_nRows; ++r) {
    m_RowData[r].insert(m_RowData[r].begin() + col, std::unique_ptr<CGridCellBase>(CreateCell(r, col)));
  }
  if (m_nFixedRows > 0) {
    SetItemText(0, col, heading);
    SetItemFormat(0, col, format);
  }
  ResetScrollBars();
  return col;
}

// A row outside the grid appends. Unlike InsertColumn this also works in virtual mode, and a null
// heading leaves the new row's first cell untouched.
int CGridCtrl::InsertRow(LPCTSTR heading, int row) {
  if (IsEditing()) EndEditing();
  if (row < 0 || row >= m_nRows) row = m_nRows;
  ResetSelectedRange();
  m_arRowHeights.insert(m_arRowHeights.begin() + row, m_cellDefault.GetHeight());
  // A virtual grid keeps only the row's height: its texts live elsewhere.
  if (!m_bVirtualMode) {
    std::vector<std::unique_ptr<CGridCellBase>> cells(static_cast<size_t>(m_nCols));
    for (int c = 0; c < m_nCols; ++c) cells[c].reset(CreateCell(row, c));
    m_RowData.insert(m_RowData.begin() + row, std::move(cells));
  }
  // The count must be raised before the heading is set: GetCell checks the coordinates against it,
  // and an appended row would still be out of range.
  ++m_nRows;
  if (!m_bVirtualMode && m_nFixedCols > 0 && heading) SetItemText(row, 0, heading);
  ResetScrollBars();
  return row;
}

// Deleting a fixed column also lowers the fixed count, so the next column does not become a header
// in its place. The current cell is dropped only if its column index no longer exists.
BOOL CGridCtrl::DeleteColumn(int col) {
  if (m_bVirtualMode || col < 0 || col >= m_nCols) return FALSE;
  if (IsEditing()) EndEditing();
  ResetSelectedRange();
  for (auto& row : m_RowData) row.erase(row.begin() + col);
  m_arColWidths.erase(m_arColWidths.begin() + col);
  --m_nCols;
  if (col < m_nFixedCols) --m_nFixedCols;
  if (m_idCurrentCell.col >= m_nCols) m_idCurrentCell = CCellID();
  m_nLeftCol = std::max(m_nFixedCols, std::min(m_nLeftCol, m_nCols - 1));
  ResetScrollBars();
  return TRUE;
}

BOOL CGridCtrl::DeleteRow(int row) {
  if (row < 0 || row >= m_nRows) return FALSE;
  if (IsEditing()) EndEditing();
  ResetSelectedRange();
  if (!m_bVirtualMode) m_RowData.erase(m_RowData.begin() + row);
  m_arRowHeights.erase(m_arRowHeights.begin() + row);
  --m_nRows;
  if (row < m_nFixedRows) --m_nFixedRows;
  if (m_idCurrentCell.row >= m_nRows) m_idCurrentCell = CCellID();
  m_nTopRow = std::max(m_nFixedRows, std::min(m_nTopRow, m_nRows - 1));
  ResetScrollBars();
  return TRUE;
}

// Empties the grid down to zero rows and columns, fixed ones included. The remembered cells
// (current, hot, pressed and selection start) are cleared as well, so that no later mouse or key
// message works with an index from the old contents.
BOOL CGridCtrl::DeleteAllItems(BOOL resetSelection) {
  if (IsEditing()) EndEditing();
  if (resetSelection) ResetSelectedRange();
  else m_SelectedCells.clear();
  m_RowData.clear();
  m_arRowHeights.clear();
  m_arColWidths.clear();
  m_nRows = m_nCols = m_nFixedRows = m_nFixedCols = 0;
  m_nTopRow = m_nLeftCol = 0;
  m_idCurrentCell = m_idHotCell = m_LeftClickDownCell = m_SelectionStartCell = CCellID();
  m_pEditCell = nullptr;
  ResetScrollBars();
  return TRUE;
}

// Exchanges two scrolling rows together with their heights; fixed rows cannot take part. Equal
// indices count as success, a virtual grid as failure, because its data is not held here.
bool CGridCtrl::SwapRows(int row1, int row2) {
  if (m_bVirtualMode) return false;
  if (row1 < m_nFixedRows || row2 < m_nFixedRows || row1 >= m_nRows || row2 >= m_nRows) return false;
  if (row1 == row2) return true;
  std::swap(m_RowData[row1], m_RowData[row2]);
  std::swap(m_arRowHeights[row1], m_arRowHeights[row2]);
  return true;
}

bool CGridCtrl::SwapColumns(int col1, int col2) {
  if (m_bVirtualMode) return false;
  if (col1 < m_nFixedCols || col2 < m_nFixedCols || col1 >= m_nCols || col2 >= m_nCols) return false;
  if (col1 == col2) return true;
  for (auto& row : m_RowData) std::swap(row[col1], row[col2]);
  std::swap(m_arColWidths[col1], m_arColWidths[col2]);
  return true;
}

// Places the row before the one now at index to. Erasing the source first shifts what follows down
// by one, hence the correction: from 2 to 5 takes row 2 out and inserts it at 4, just ahead of the
// old row 5, while from 5 to 2 inserts at 2. The selection is cleared because its indices no
// longer match the rows.
bool CGridCtrl::MoveRow(int from, int to) {
  if (m_bVirtualMode) return false;
  if (from < m_nFixedRows || to < m_nFixedRows || from >= m_nRows || to >= m_nRows) return false;
  if (from == to) return true;
  const int at = from < to ? to - 1 : to;
  auto cells = std::move(m_RowData[from]);
  int height = m_arRowHeights[from];
  m_RowData.erase(m_RowData.begin() + from);
  m_arRowHeights.erase(m_arRowHeights.begin() + from);
  m_RowData.insert(m_RowData.begin() + at, std::move(cells));
  m_arRowHeights.insert(m_arRowHeights.begin() + at, height);
  ResetSelectedRange();
  return true;
}

// Works as MoveRow does, in each row in turn, and gives the same landing place: before the column
// that was at index to. The width is moved separately because it is held outside the rows.
bool CGridCtrl::MoveColumn(int from, int to) {
  if (m_bVirtualMode) return false;
  if (from < m_nFixedCols || to < m_nFixedCols || from >= m_nCols || to >= m_nCols) return false;
  if (from == to) return true;
  const int at = from < to ? to - 1 : to;
  for (auto& row : m_RowData) {
    auto cell = std::move(row[from]);
    row.erase(row.begin() + from);
    row.insert(row.begin() + at, std::move(cell));
  }
  int width = m_arColWidths[from];
  m_arColWidths.erase(m_arColWidths.begin() + from);
  m_arColWidths.insert(m_arColWidths.begin() + at, width);
  ResetSelectedRange();
  return true;
}

// ---- cells

CGridCellBase* CGridCtrl::GetCell(int row, int col) const {
  // Returns the grid's own cell, or in virtual mode the one shared m_virtualCell, freshly filled.
  // That shared pointer holds good only until the next GetCell call, which overwrites it, so in
  // virtual mode texts or states needed later must be copied first.
  if (!IsValid(row, col)) return nullptr;
  if (m_bVirtualMode) {
    GV_DISPINFO info;
    info.item.row = row;
    info.item.col = col;
    info.item.strText.Empty();
    // The callback is asked first; if there is none, or it returns 0, the owner gets
    // GVN_GETDISPINFO. With neither answering, the text stays empty and the cell is shown with
    // default colours.
    if (!m_pfnCallback || !m_pfnCallback(&info, m_lParamCallback)) SendDisplayRequestToParent(&info);
    m_virtualCell.Reset();
    // State written to the shared cell does not last, so the fixed, selected and focused bits are
    // rebuilt from the grid's own records each time. The data source can add bits through nState
    // but cannot take these away.
    DWORD s = 0;
    if (row < m_nFixedRows) s |= GVIS_FIXED | GVIS_FIXEDROW;
    if (col < m_nFixedCols) s |= GVIS_FIXED | GVIS_FIXEDCOL;
    if (m_SelectedCells.count({row, col})) s |= GVIS_SELECTED;
    if (m_idCurrentCell == CCellID(row, col)) s |= GVIS_FOCUSED;
    m_virtualCell.SetState(s | info.item.nState);
    m_virtualCell.SetText(info.item.strText);
    if (info.item.crBkClr != CLR_DEFAULT) m_virtualCell.SetBackClr(info.item.crBkClr);
    if (info.item.crFgClr != CLR_DEFAULT) m_virtualCell.SetTextClr(info.item.crFgClr);
    return &m_virtualCell;
  }
  return m_RowData[row][col].get();
}

BOOL CGridCtrl::SetItemText(int row, int col, LPCTSTR text) {
  if (m_bVirtualMode) return FALSE;
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return FALSE;
  cell->SetText(text);
  return TRUE;
}

// Gives a CString of its own, so the result stays usable when the cell changes or, in virtual
// mode, is refilled for another position. A missing cell gives an empty string.
CString CGridCtrl::GetItemText(int row, int col) const {
  CGridCellBase* cell = GetCell(row, col);
  return cell ? CString(cell->GetText()) : CString();
}

// Replaces the whole state instead of adding to it. To set one flag, callers merge it with
// GetItemState first, as OnEndEditCell does; passing a state without GVIS_SELECTED deselects the
// cell.
BOOL CGridCtrl::SetItemState(int row, int col, UINT state) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return FALSE;
  if (state & GVIS_SELECTED) m_SelectedCells.insert({row, col});
  else m_SelectedCells.erase({row, col});
  cell->SetState(state);
  return TRUE;
}

UINT CGridCtrl::GetItemState(int row, int col) const {
  CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetState() : 0;
}

BOOL CGridCtrl::SetItemBkColour(int row, int col, COLORREF colour, COLORREF second) {
  if (m_bVirtualMode) return FALSE;
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return FALSE;
  cell->SetBackClr(colour);
  // A caller who names one colour gets a plain background, because both ends of the gradient are
  // then the same.
  cell->SetBackClr2(second == CLR_DEFAULT ? colour : second);
  cell->SetGradient(1);
  return TRUE;
}

BOOL CGridCtrl::SetItemFgColour(int row, int col, COLORREF colour) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell || m_bVirtualMode) return FALSE;
  cell->SetTextClr(colour);
  return TRUE;
}

BOOL CGridCtrl::SetItemFormat(int row, int col, UINT format) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell || m_bVirtualMode) return FALSE;
  cell->SetFormat(format);
  return TRUE;
}

// Puts a cell of another class in place of the present one and copies the old cell over it first,
// where there is one. A class whose object is not a grid cell is refused and the old cell stays.
BOOL CGridCtrl::SetCellType(int row, int col, const CRuntimeClass* cls) {
  if (m_bVirtualMode || !IsValid(row, col) || !cls) return FALSE;
  CObject* object = cls->CreateObject();
  auto* cell = dynamic_cast<CGridCellBase*>(object);
  if (!cell) {
    delete object;
    return FALSE;
  }
  CGridCellBase* old = GetCell(row, col);
  if (old) *cell = *old;
  cell->SetGrid(this);
  // An editor open on the old cell is ended before reset destroys that cell; afterwards
  // m_pEditCell would point at freed memory.
  if (old == m_pEditCell) EndEditing();
  m_RowData[row][col].reset(cell);
  return TRUE;
}

BOOL CGridCtrl::SetDefaultCellType(const CRuntimeClass* cls) {
  if (!cls) return FALSE;
  m_pRtcDefault = cls;
  return TRUE;
}

// The top-left cell stores the merged range and the others store only where that cell is. Merging
// (1,1) to (2,3) gives (1,1) the range of six cells and points the other five at (1,1). A range
// reaching outside the grid is refused before any cell is touched.
BOOL CGridCtrl::MergeCells(const CCellRange& range) {
  if (!range.IsValid() || range.m_nMaxRow >= m_nRows || range.m_nMaxCol >= m_nCols) return FALSE;
  for (int r = range.m_nMinRow; r <= range.m_nMaxRow; ++r)
    for (int c = range.m_nMinCol; c <= range.m_nMaxCol; ++c)
      if (CGridCellBase* cell = GetCell(r, c)) {
        if (r == range.m_nMinRow && c == range.m_nMinCol) {
          cell->SetMergeRange(range);
          cell->SetMergeOrigin(-1, -1);
        } else {
          cell->SetMergeRange(CCellRange());
          cell->SetMergeOrigin(range.m_nMinRow, range.m_nMinCol);
        }
      }
  return TRUE;
}

// Works from any cell of a block: a covered cell is followed to its origin, and the origin gives
// its own range. An unmerged cell yields a range of just itself, so callers can loop over the
// result without a special case; only a missing cell gives an invalid range.
CCellRange CGridCtrl::GetMergedRange(int row, int col) const {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return CCellRange();
  if (cell->IsMerged()) {
    CCellID origin = cell->GetMergeOrigin();
    if (CGridCellBase* o = GetCell(origin.row, origin.col)) {
      if (o->GetMergeRange().IsValid()) return o->GetMergeRange();
    }
  }
  if (cell->GetMergeRange().IsValid()) return cell->GetMergeRange();
  return CCellRange(row, col, row, col);
}

// GVIS_EDITABLE on the cell wins outright, even in a grid that is not editable. Without it, the
// grid must be editable and the cell not marked GVIS_READONLY, so the read-only mark has no effect
// on a cell that carries both.
bool CGridCtrl::IsCellEditable(int row, int col) const {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return false;
  const DWORD s = cell->GetState();
  return (s & GVIS_EDITABLE) || (m_bEditable && !(s & GVIS_READONLY));
}

CGridDefaultCell* CGridCtrl::GetDefaultCell(bool fixedRow, bool fixedCol) {
  if (fixedRow && fixedCol) return &m_cellFixedRowColDef;
  if (fixedRow) return &m_cellFixedRowDef;
  if (fixedCol) return &m_cellFixedColDef;
  return &m_cellDefault;
}

void CGridCtrl::SetVirtualMode(bool on) {
  if (on == m_bVirtualMode) return;
  // The items are deleted while the old mode is still in force, so the selection is reset in the
  // way that fits the existing cells. The grid has no rows or columns afterwards, and the caller
  // has to set the counts again.
  DeleteAllItems();
  m_bVirtualMode = on;
}

// ---- geometry

BOOL CGridCtrl::GetCellOrigin(int row, int col, LPPOINT p) const {
  // Gives the cell's top-left corner in client coordinates, or FALSE for a cell scrolled out above
  // or to the left. Cells beyond the right or bottom edge still get a position. With one fixed
  // column of 40, left column 5 and widths of 60, column 7 starts at 40 + 60 + 60 = 160.
  if (!IsValid(row, col)) return FALSE;
  if (col >= m_nFixedCols && col < m_nLeftCol) return FALSE;
  if (row >= m_nFixedRows && row < m_nTopRow) return FALSE;
  int x = 0;
  if (col < m_nFixedCols) {
    for (int c = 0; c < col; ++c) x += m_arColWidths[c];
  } else {
    x = GetFixedColumnWidth();
    for (int c = m_nLeftCol; c < col; ++c) x += m_arColWidths[c];
  }
  int y = 0;
  if (row < m_nFixedRows) {
    for (int r = 0; r < row; ++r) y += m_arRowHeights[r];
  } else {
    y = GetFixedRowHeight();
    for (int r = m_nTopRow; r < row; ++r) y += m_arRowHeights[r];
  }
  p->x = x;
  p->y = y;
  return TRUE;
}

BOOL CGridCtrl::GetCellRect(int row, int col, LPRECT rect) const {
  CPoint p;
  if (!GetCellOrigin(row, col, &p)) return FALSE;
  *rect = CRect(p.x, p.y, p.x + m_arColWidths[col], p.y + m_arRowHeights[row]);
  return TRUE;
}

BOOL CGridCtrl::GetTextRect(int row, int col, LPRECT rect) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell || !GetCellRect(row, col, rect)) return FALSE;
  return cell->GetTextRect(rect);
}

// The inverse of GetCellOrigin: it walks the fixed columns first and then jumps to the left
// scrolling column, passing over those scrolled out; rows go the same way. A point past the last
// column or row gives an invalid cell, and columns of width 0 are never hit.
CCellID CGridCtrl::GetCellFromPt(CPoint point) const {
  CCellID id;
  if (point.x < 0 || point.y < 0) return id;
  int x = 0, col = 0;
  for (; col < m_nFixedCols; ++col) {
    if (point.x < x + m_arColWidths[col]) break;
    x += m_arColWidths[col];
  }
  if (col >= m_nFixedCols) {
    for (col = m_nLeftCol; col < m_nCols; ++col) {
      if (point.x < x + m_arColWidths[col]) break;
      x += m_arColWidths[col];
    }
  }
  int y = 0, row = 0;
  for (; row < m_nFixedRows; ++row) {
    if (point.y < y + m_arRowHeights[row]) break;
    y += m_arRowHeights[row];
  }
  if (row >= m_nFixedRows) {
    for (row = m_nTopRow; row < m_nRows; ++row) {
      if (point.y < y + m_arRowHeights[row]) break;
      y += m_arRowHeights[row];
    }
  }
  if (col < m_nCols && row < m_nRows) id = CCellID(row, col);
  return id;
}

// Counts rows from topRow until the room under the fixed rows is used up, so a row cut off by the
// bottom edge is included. With 50 pixels of room and rows of 20 the result is 3. Hidden rows of
// height 0 are counted too, as they use no room.
int CGridCtrl::VisibleRowsFrom(int topRow) const {
  CRect client;
  if (m_hWnd) GetClientRect(&client);
  int room = client.Height() - GetFixedRowHeight(), n = 0;
  for (int r = topRow; r < m_nRows && room > 0; ++r, ++n) room -= m_arRowHeights[r];
  return n;
}

int CGridCtrl::VisibleColsFrom(int leftCol) const {
  CRect client;
  if (m_hWnd) GetClientRect(&client);
  int room = client.Width() - GetFixedColumnWidth(), n = 0;
  for (int c = leftCol; c < m_nCols && room > 0; ++c, ++n) room -= m_arColWidths[c];
  return n;
}

CCellRange CGridCtrl::GetVisibleNonFixedCellRange() const {
  int rows = VisibleRowsFrom(m_nTopRow), cols = VisibleColsFrom(m_nLeftCol);
  if (rows == 0 || cols == 0) return CCellRange();
  return CCellRange(m_nTopRow, m_nLeftCol, m_nTopRow + rows - 1, m_nLeftCol + cols - 1);
}

// The two directions are tested apart, since a fixed row is in view however far the grid is
// scrolled down, yet its cell may still be scrolled out sideways. A cell that is only partly shown
// counts as visible.
bool CGridCtrl::IsCellVisible(int row, int col) const {
  if (!IsValid(row, col)) return false;
  CCellRange v = GetVisibleNonFixedCellRange();
  bool rowOk = row < m_nFixedRows || (row >= v.m_nMinRow && row <= v.m_nMaxRow);
  bool colOk = col < m_nFixedCols || (col >= v.m_nMinCol && col <= v.m_nMaxCol);
  return rowOk && colOk;
}

void CGridCtrl::ResetScrollBars() {
  if (!m_hWnd) return;
  // A bar shows only while the rows (or columns) do not all fit; showing one
  // narrows the room of the other, so the need is weighed twice.
  for (int pass = 0; pass < 2; ++pass) {
    CRect client;
    GetClientRect(&client);
    // The client area already excludes bars that are showing, so their thickness is added back to
    // get the room there would be without them.
    const DWORD style = GetStyle();
    const int withV = (style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int withH = (style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    long long rows = 0, cols = 0;
    for (int r = m_nFixedRows; r < m_nRows; ++r) rows += m_arRowHeights[r];
    for (int c = m_nFixedCols; c < m_nCols; ++c) cols += m_arColWidths[c];
    const int height = client.Height() + withH - GetFixedRowHeight(), width = client.Width() + withV - GetFixedColumnWidth();
    bool needV = rows > height, needH = cols > width;
    // A vertical bar can make a horizontal one necessary. With 350 pixels for columns totalling
    // 340 all fits, but a vertical bar of 17 leaves 333, so the horizontal bar is needed as well.
    // The next line weighs the opposite case.
    if (needV && !needH) needH = cols > width - GetSystemMetrics(SM_CXVSCROLL);
    if (needH && !needV) needV = rows > height - GetSystemMetrics(SM_CYHSCROLL);
    if (needV != ((style & WS_VSCROLL) != 0)) ShowScrollBar(SB_VERT, needV);
    if (needH != ((style & WS_HSCROLL) != 0)) ShowScrollBar(SB_HORZ, needH);
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  info.nMin = 0;
  // Scroll positions count whole rows and leave out the fixed ones: with 100 rows, 1 of them
  // fixed, the range is 0 to 98 and top row 5 is position 4. OnVScroll adds the fixed count back
  // when it reads a thumb position.
  info.nMax = std::max(0, m_nRows - m_nFixedRows - 1);
  info.nPage = static_cast<UINT>(std::max(1, VisibleRowsFrom(m_nTopRow)));
  info.nPos = m_nTopRow - m_nFixedRows;
  SetScrollInfo(SB_VERT, &info, FALSE);
  info.nMax = std::max(0, m_nCols - m_nFixedCols - 1);
  info.nPage = static_cast<UINT>(std::max(1, VisibleColsFrom(m_nLeftCol)));
  info.nPos = m_nLeftCol - m_nFixedCols;
  SetScrollInfo(SB_HORZ, &info, FALSE);
}

// Takes wished-for positions of any size and brings them into range, so the scroll handlers can
// simply add or subtract a page. Nothing is recomputed or repainted when the position does not
// change. The last row may scroll right up to the top.
void CGridCtrl::ScrollTo(int topRow, int leftCol) {
  topRow = std::max(m_nFixedRows, std::min(topRow, std::max(m_nFixedRows, m_nRows - 1)));
  leftCol = std::max(m_nFixedCols, std::min(leftCol, std::max(m_nFixedCols, m_nCols - 1)));
  if (topRow == m_nTopRow && leftCol == m_nLeftCol) return;
  m_nTopRow = topRow;
  m_nLeftCol = leftCol;
  ResetScrollBars();
  if (m_hWnd) Invalidate();
}

// Scrolls by the least amount that shows the cell. A cell before the first visible row or column
// becomes the first; one further on moves the start forward step by step until it fits. A fixed
// row or column causes no scrolling in its direction.
void CGridCtrl::EnsureVisible(int row, int col) {
  if (!IsValid(row, col)) return;
  int top = m_nTopRow, left = m_nLeftCol;
  if (row >= m_nFixedRows) {
    if (row < top) top = row;
    else {
      // Scrolled until the row is whole in view (or at the top).
      CRect client;
      if (m_hWnd) GetClientRect(&client);
      // Each step measures the fixed rows plus those from top through the target. A row taller
      // than the room never fits, and the loop then ends with that row at the top.
      while (top < row) {
        int y = GetFixedRowHeight();
        for (int r = top; r <= row; ++r) y += m_arRowHeights[r];
        if (y <= client.Height()) break;
        ++top;
      }
    }
  }
  if (col >= m_nFixedCols) {
    if (col < left) left = col;
    else {
      CRect client;
      if (m_hWnd) GetClientRect(&client);
      while (left < col) {
        int x = GetFixedColumnWidth();
        for (int c = left; c <= col; ++c) x += m_arColWidths[c];
        if (x <= client.Width()) break;
        ++left;
      }
    }
  }
  ScrollTo(top, left);
}

// Does nothing without a window or for a cell scrolled out above or to the left, since GetCellRect
// fails there. The background is not erased, because drawing fills it.
void CGridCtrl::RedrawCell(int row, int col) {
  if (!m_hWnd) return;
  CRect r;
  if (GetCellRect(row, col, &r)) InvalidateRect(&r, FALSE);
}

void CGridCtrl::Refresh() {
  if (m_hWnd) Invalidate();
}

// Measures on a one-pixel image, so it works before the grid has a window. The widest cell
// decides, header cells included. A column in which no cell reports any extent ends up with width
// 0, which hides it.
void CGridCtrl::AutoSizeColumn(int col) {
  if (col < 0 || col >= m_nCols) return;
  int width = 0;
  CImageDC dc(1, 1);
  for (int r = 0; r < m_nRows; ++r)
    if (CGridCellBase* cell = GetCell(r, col)) width = std::max(width, static_cast<int>(cell->GetCellExtent(&dc).cx));
  // Drawing takes the grid line off the cell: the measure leaves room for it.
  if (width > 0 && (GetGridLines() & GVL_VERT)) ++width;
  m_arColWidths[col] = width;
  ResetScrollBars();
}

void CGridCtrl::AutoSizeRows() {
  CImageDC dc(1, 1);
  for (int r = 0; r < m_nRows; ++r) {
    int height = 0;
    for (int c = 0; c < m_nCols; ++c)
      if (CGridCellBase* cell = GetCell(r, c)) height = std::max(height, static_cast<int>(cell->GetCellExtent(&dc).cy));
    if (height > 0 && (GetGridLines() & GVL_HORZ)) ++height;
    m_arRowHeights[r] = height;
  }
  ResetScrollBars();
}

// Only widens, and only columns that are neither fixed nor hidden; if the columns already fill the
// window they stay as they are.
void CGridCtrl::ExpandColumnsToFit() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  std::vector<int> visible;
  int total = 0;
  for (int c = 0; c < m_nCols; ++c) {
    total += m_arColWidths[c];
    if (c >= m_nFixedCols && m_arColWidths[c] > 0) visible.push_back(c);
  }
  if (visible.empty() || total >= client.Width()) return;
  const int extra = client.Width() - total;
  const int each = extra / static_cast<int>(visible.size());
  for (int c : visible) m_arColWidths[c] += each;
  // The remainder of the integer division goes to the last visible column so that the total fits
  // exactly. With 50 pixels to share among 3 columns each gets 16, and the last one 2 more.
  m_arColWidths[visible.back()] += extra - each * static_cast<int>(visible.size());
  ResetScrollBars();
}

BOOL CGridCtrl::SetItemData(int row, int col, LPARAM data) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return FALSE;
  cell->SetData(data);
  cell->SetState(cell->GetState() | GVIS_MODIFIED);
  return TRUE;
}

LPARAM CGridCtrl::GetItemData(int row, int col) const {
  CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetData() : 0;
}

void CGridCtrl::AutoSize() {
  for (int c = 0; c < m_nCols; ++c) AutoSizeColumn(c);
  AutoSizeRows();
}

// The chosen font goes to the default cells only, so a cell with a font of its own keeps it.
// Columns and rows are measured again because the new font changes the text extents.
BOOL CGridCtrl::ChooseFont() {
  LOGFONT lf = *m_cellDefault.GetFont();
  CFontDialog dialog(&lf, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
  if (dialog.DoModal() != IDOK) return FALSE;
  dialog.GetCurrentFont(&lf);
  for (CGridDefaultCell* d : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef,
                              &m_cellSelectedDef})
    d->SetFont(&lf);
  AutoSize();
  Refresh();
  return TRUE;
}

// ---- selection and focus

void CGridCtrl::MarkSelected(int row, int col, bool on) {
  // Changes one cell's selection, keeping m_SelectedCells and the cell's GVIS_SELECTED flag in
  // step, and repaints it. IsCellSelected and the clipboard code read the set, so setting the flag
  // alone would not select a cell for them.
  if (m_bVirtualMode) {
    // Through SetItemState, so that grids over other storage see the change.
    const UINT state = GetItemState(row, col);
    SetItemState(row, col, on ? state | GVIS_SELECTED : state & ~GVIS_SELECTED);
    if (on) m_SelectedCells.insert({row, col});
    else m_SelectedCells.erase({row, col});
    RedrawCell(row, col);
    return;
  }
  CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col);
  if (on) m_SelectedCells.insert({row, col});
  else m_SelectedCells.erase({row, col});
  if (cell) cell->SetState(on ? cell->GetState() | GVIS_SELECTED : cell->GetState() & ~GVIS_SELECTED);
  RedrawCell(row, col);
}

bool CGridCtrl::IsCellSelected(int row, int col) const { return m_SelectedCells.count({row, col}) != 0; }

void CGridCtrl::ResetSelectedRange() {
  // A copy is walked because MarkSelected erases from m_SelectedCells, which would invalidate the
  // iterator of a loop over the set itself.
  auto cells = m_SelectedCells;
  for (auto& rc : cells) MarkSelected(rc.first, rc.second, false);
  m_SelectedCells.clear();
}

// Compares the wanted cells with the selected ones and touches only the difference: going from
// rows 2 to 4 to rows 3 to 5 unmarks row 2 and marks row 5. This keeps repainting small while the
// mouse drags. A negative start row or column clears the selection, and ends past the grid are cut
// off.
void CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL forceRedraw) {
  if (!m_bEnableSelection) return;
  std::set<std::pair<int, int>> wanted;
  if (minRow >= 0 && minCol >= 0)
    for (int r = minRow; r <= maxRow && r < m_nRows; ++r)
      for (int c = minCol; c <= maxCol && c < m_nCols; ++c) wanted.insert({r, c});
  auto current = m_SelectedCells;
  for (auto& rc : current)
    if (!wanted.count(rc)) MarkSelected(rc.first, rc.second, false);
  for (auto& rc : wanted)
    if (!current.count(rc)) MarkSelected(rc.first, rc.second, true);
  if (forceRedraw) UpdateWindow();
}

// Gives the smallest rectangle around the selected cells. It can contain cells that are not
// selected, so callers that care test each one, as CopyTextFromGrid does. The minimum starts high
// and the maximum at -1 so that the first cell sets both.
CCellRange CGridCtrl::GetSelectedRange() const {
  if (m_SelectedCells.empty()) return CCellRange();
  CCellRange r(m_nRows, m_nCols, -1, -1);
  for (auto& rc : m_SelectedCells) {
    r.m_nMinRow = std::min(r.m_nMinRow, rc.first);
    r.m_nMaxRow = std::max(r.m_nMaxRow, rc.first);
    r.m_nMinCol = std::min(r.m_nMinCol, rc.second);
    r.m_nMaxCol = std::max(r.m_nMaxCol, rc.second);
  }
  return r;
}

void CGridCtrl::SelectAllCells() {
  SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

// Selects whole rows from the selection start to the given cell, in either direction: a start in
// row 3 and a cell in row 6 give rows 3 to 6. A start inside the header is moved to the first
// scrolling row. In single-row mode, or without a start, only the cell's own row is taken.
void CGridCtrl::SelectRows(CCellID cell) {
  if (!IsValid(cell) || cell.row < m_nFixedRows) return;
  int from = m_bSingleRowSelection ? cell.row : std::min(cell.row, std::max(m_SelectionStartCell.row, m_nFixedRows));
  int to = m_bSingleRowSelection ? cell.row : std::max(cell.row, m_SelectionStartCell.row);
  if (!m_SelectionStartCell.IsValid()) from = to = cell.row;
  SetSelectedRange(from, m_nFixedCols, to, m_nCols - 1);
}

void CGridCtrl::SelectColumns(CCellID cell) {
  if (!IsValid(cell) || cell.col < m_nFixedCols) return;
  int from = m_bSingleColSelection || !m_SelectionStartCell.IsValid() ? cell.col
                                                                      : std::min(cell.col, std::max(m_SelectionStartCell.col, m_nFixedCols));
  int to = m_bSingleColSelection || !m_SelectionStartCell.IsValid() ? cell.col : std::max(cell.col, m_SelectionStartCell.col);
  SetSelectedRange(m_nFixedRows, from, m_nRows - 1, to);
}

// A fixed cell is ignored, so dragging over the headers leaves the selection as it last was. The
// rectangle is put in order here, which lets the drag go up or left of its start.
void CGridCtrl::SelectCells(CCellID cell) {
  if (!IsValid(cell) || IsCellFixed(cell.row, cell.col)) return;
  CCellID start = m_SelectionStartCell.IsValid() ? m_SelectionStartCell : cell;
  SetSelectedRange(std::min(start.row, cell.row), std::min(start.col, cell.col), std::max(start.row, cell.row),
                   std::max(start.col, cell.col));
}

// Turns the current mouse mode into a selection that ends at the given cell. The other modes
// select nothing. In list mode a cell that belongs to a merged block is passed over.
void CGridCtrl::OnSelecting(const CCellID& cell) {
  if (!m_bEnableSelection) return;
  if (m_bListMode) {
    CGridCellBase* c = GetCell(cell.row, cell.col);
    if (c && (c->GetMergeRange().Count() > 1 || c->IsMerged())) return;
  }
  switch (m_MouseMode) {
    case MOUSE_SELECT_ALL: SelectAllCells(); break;
    case MOUSE_SELECT_COL: SelectColumns(cell); break;
    case MOUSE_SELECT_ROW: SelectRows(cell); break;
    case MOUSE_SELECT_CELLS: SelectCells(cell); break;
    default: break;
  }
}

// Moves the focus mark and repaints both cells concerned. An invalid cell such as (-1, -1) takes
// the focus away. It sends no notification and does not touch the selection; MoveFocus does that.
void CGridCtrl::SetFocusCell(int row, int col) {
  CCellID cell(row, col);
  if (cell == m_idCurrentCell) return;
  if (IsValid(m_idCurrentCell)) {
    if (CGridCellBase* old = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
      old->SetState(old->GetState() & ~GVIS_FOCUSED);
    RedrawCell(m_idCurrentCell.row, m_idCurrentCell.col);
  }
  m_idCurrentCell = IsValid(cell) ? cell : CCellID();
  if (IsValid(m_idCurrentCell)) {
    if (CGridCellBase* now = GetCell(row, col)) now->SetState(now->GetState() | GVIS_FOCUSED);
    RedrawCell(row, col);
  }
}

// The keyboard's way to move: focus, selection, scrolling, and the owner told before and after.
// With extend the selection start stays where it is, so Shift with an arrow key grows the
// selection; without it the target becomes the new start.
void CGridCtrl::MoveFocus(int row, int col, bool extend) {
  if (!IsValid(row, col)) return;
  SendMessageToParent(row, col, GVN_SELCHANGING);
  if (!extend || !m_SelectionStartCell.IsValid()) m_SelectionStartCell = CCellID(row, col);
  SetFocusCell(row, col);
  int saved = m_MouseMode;
  // OnSelecting chooses by m_MouseMode, so the mode is borrowed for this call and put back, to
  // keep the key press from looking like a mouse selection under way.
  m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
  OnSelecting(CCellID(row, col));
  m_MouseMode = saved;
  EnsureVisible(row, col);
  SendMessageToParent(row, col, GVN_SELCHANGED);
}

// Returns false for keys that do not navigate, so that the caller can pass them on. Movement stays
// within the scrolling cells, and without a current cell it starts from the first of them. A page
// is one less than the visible count, so one row of the old view stays in sight.
bool CGridCtrl::HandleNavigationKey(UINT ch) {
  CCellID next = m_idCurrentCell;
  if (!IsValid(next)) next = CCellID(m_nFixedRows, m_nFixedCols);
  const int lastRow = m_nRows - 1, lastCol = m_nCols - 1;
  const int page = std::max(1, VisibleRowsFrom(m_nTopRow) - 1);
  const bool ctrl = CtrlDown();
  switch (ch) {
    case VK_DOWN: next.row = std::min(lastRow, next.row + 1); break;
    case VK_UP: next.row = std::max(m_nFixedRows, next.row - 1); break;
    case VK_RIGHT: next.col = std::min(lastCol, next.col + 1); break;
    case VK_LEFT: next.col = std::max(m_nFixedCols, next.col - 1); break;
    case VK_NEXT: next.row = std::min(lastRow, next.row + page); break;
    case VK_PRIOR: next.row = std::max(m_nFixedRows, next.row - page); break;
    case VK_HOME:
      if (ctrl) next.row = m_nFixedRows;
      next.col = m_nFixedCols;
      break;
    case VK_END:
      if (ctrl) next.row = lastRow;
      next.col = lastCol;
      break;
    case VK_TAB:
      // Tab runs through the cells like text, going on from the last column to the first scrolling
      // column of the next row; with Shift it runs backwards. At the very first or last cell it
      // stays put.
      if (ShiftDown()) {
        if (next.col > m_nFixedCols) --next.col;
        else if (next.row > m_nFixedRows) {
          --next.row;
          next.col = lastCol;
        }
      } else {
        if (next.col < lastCol) ++next.col;
        else if (next.row < lastRow) {
          ++next.row;
          next.col = m_nFixedCols;
        }
      }
      break;
    default:
      return false;
  }
  // When all rows or all columns are fixed there is no cell to go to. The key still counts as
  // handled.
  if (next.row < m_nFixedRows || next.col < m_nFixedCols) return true;
  // Shift means going backwards for Tab, so it must not extend the selection there as it does with
  // the other keys.
  MoveFocus(next.row, next.col, ShiftDown() && ch != VK_TAB);
  return true;
}

// ---- notifications

LRESULT CGridCtrl::SendMessageToParent(int row, int col, UINT code) const {
  // Without a window or an owner the answer is 0, the same as from an owner who does not object.
  // Callers rely on that: editing is refused only by a negative answer, and moving a row or column
  // by a nonzero one.
  if (!m_hWnd) return 0;
  NM_GRIDVIEW nm;
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.hdr.code = code;
  nm.iRow = row;
  nm.iColumn = col;
  CWnd* owner = GetOwner();
  if (!owner || !owner->m_hWnd) return 0;
  return owner->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

LRESULT CGridCtrl::SendDisplayRequestToParent(GV_DISPINFO* info) const {
  if (!m_hWnd) return 0;
  info->hdr.hwndFrom = m_hWnd;
  info->hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  info->hdr.code = GVN_GETDISPINFO;
  CWnd* owner = GetOwner();
  if (!owner || !owner->m_hWnd) return 0;
  return owner->SendMessage(WM_NOTIFY, info->hdr.idFrom, reinterpret_cast<LPARAM>(info));
}

// ---- editing

void CGridCtrl::TrackEditor(CGridCellBase* cell, CWnd* editor) {
  // Called with the cell and window of a newly opened editor. An older editor is ended first; its
  // pair is cleared before EndEditWnd, so that a call to EndEditing during the closing finds
  // nothing to end and does not close it twice.
  if (m_pEditCell && m_pEditWnd && m_pEditWnd != editor) {
    CGridCellBase* older = m_pEditCell;
    CWnd* olderWnd = m_pEditWnd;
    m_pEditCell = nullptr;
    m_pEditWnd = nullptr;
    older->EndEditWnd(olderWnd);
  }
  m_pEditCell = cell;
  m_pEditWnd = editor;
}

void CGridCtrl::EndEditing() {
  // Does nothing if no editor is open, so handlers call it freely before they scroll, resize or
  // change the shape.
  if (!m_pEditWnd) return;
  if (GetCapture() == m_pEditWnd) ReleaseCapture();
  if (GetFocus() == m_pEditWnd) SetFocus();
  m_LeftClickDownCell = CCellID();
  // The pair is read only after the capture and focus have been taken back. If the focus change
  // makes the editor send its end notification, OnEndInPlaceEdit has cleared both members by now,
  // and the cell is not asked to close the editor again.
  CGridCellBase* cell = m_pEditCell;
  CWnd* editor = m_pEditWnd;
  m_pEditCell = nullptr;
  m_pEditWnd = nullptr;
  if (cell) cell->EndEditWnd(editor);
}

void CGridCtrl::OnEditCell(int row, int col, CPoint point, UINT ch) {
  // Opens the editor for a cell; ch is the character or key that started it. A point of (-1, -1)
  // stands for a start without the mouse. On a cell that cannot be edited, a space is passed on as
  // a toggle instead; VK_SPACE and the space character share the same value.
  m_TitleTip.Hide();
  if (!IsValid(row, col)) return;
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return;
  if (!IsCellEditable(row, col)) {
    if (ch == VK_SPACE) {
      cell->OnToggleKey(row, col);
      SendMessageToParent(row, col, GVN_TOGGLEKEY);
    }
    return;
  }
  // Scrolling must come before the rectangle is taken, as it can move the cell and the editor is
  // placed by that rectangle.
  EnsureVisible(row, col);
  CRect rect;
  if (!GetCellRect(row, col, &rect)) return;
  // A negative answer from the owner refuses the edit. In list mode the row is then selected, so
  // the click or key still has an effect.
  if (SendMessageToParent(row, col, GVN_BEGINLABELEDIT) < 0) {
    if (m_bListMode && row >= m_nFixedRows && !IsCellSelected(row, m_nFixedCols)) {
      m_SelectionStartCell = CCellID(row, col);
      SelectRows(CCellID(row, col));
    }
    return;
  }
  cell->Edit(row, col, rect, point, IDC_INPLACE_CONTROL, ch);
}

BOOL CGridCtrl::ValidateEdit(int row, int col, LPCTSTR text) {
  CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->ValidateEdit(text) : TRUE;
}

// Stores the result of an edit. The new text must pass the cell's own check first, and the owner
// is told only after it is in place; a negative answer puts the old text back. Unchanged text is
// not written, and the owner hears of it only if the cell carries GVIS_EDITABLE.
void CGridCtrl::OnEndEditCell(int row, int col, CString text) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return;
  // The old text is copied now because the cell's text is about to be replaced, and it is needed
  // again if the owner refuses.
  CString old = cell->GetText();
  if (old != text) {
    if (!ValidateEdit(row, col, text)) {
      RedrawCell(row, col);
      return;
    }
    // Through SetItemText, so that grids over other storage keep the text.
    SetItemText(row, col, text);
    SetItemState(row, col, GetItemState(row, col) | GVIS_MODIFIED);
    if (SendMessageToParent(row, col, GVN_ENDLABELEDIT) < 0) SetItemText(row, col, old);
  } else if (cell->GetState() & GVIS_EDITABLE) {
    SendMessageToParent(row, col, GVN_ENDLABELEDIT);
  }
  RedrawCell(row, col);
}

void CGridCtrl::OnEndInPlaceEdit(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (!m_hWnd || !::IsWindow(m_hWnd)) return;
  auto* info = reinterpret_cast<GV_DISPINFO*>(header);
  // The pair is cleared only if the message comes from the editor being tracked; a late message
  // from an earlier one must not drop the new editor.
  if (m_pEditWnd && header->hwndFrom == m_pEditWnd->m_hWnd) {
    m_pEditCell = nullptr;
    m_pEditWnd = nullptr;
  }
  const int row = info->item.row, col = info->item.col;
  const UINT key = static_cast<UINT>(info->item.lParam);
  OnEndEditCell(row, col, info->item.strText);
  // The key that ended the edit arrives in lParam. After Tab in row 3, column 2, the text is
  // stored, the focus moves to column 3, and an editor is opened there if the cell allows it. If
  // the focus could not move, no new edit starts.
  switch (key) {
    case VK_TAB: case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: {
      CCellID before = m_idCurrentCell;
      HandleNavigationKey(key);
      if (m_idCurrentCell != before)
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), key);
      break;
    }
    default:
      break;
  }
}

// ---- clipboard

CString CGridCtrl::CopyTextFromGrid() {
  // Builds lines of tab-separated text from the selection's bounding rectangle. Unselected cells
  // inside it are left empty but keep their tab, so the columns line up: with A at (1,1) and B at
  // (2,2) the result is "A\t\r\n\tB\r\n". Each line has its line end, the last one too.
  CCellRange range = GetSelectedRange();
  CString text;
  if (!range.IsValid()) return text;
  for (int r = range.m_nMinRow; r <= range.m_nMaxRow; ++r) {
    for (int c = range.m_nMinCol; c <= range.m_nMaxCol; ++c) {
      if (c > range.m_nMinCol) text += "\t";
      if (IsCellSelected(r, c)) text += GetItemText(r, c);
    }
    text += "\r\n";
  }
  return text;
}

// Writes tab-separated lines from the given cell to the right and down, and drops what runs past
// the grid. Pasting "a\tb\r\nc" at (2,3) sets (2,3), (2,4) and (3,3). Fixed cells and those that
// cannot be edited are stepped over, but still use up their piece of the text.
BOOL CGridCtrl::PasteTextToGrid(CCellID cell, const CString& text, BOOL selectPastedCells) {
  if (!IsValid(cell) || m_bVirtualMode) return FALSE;
  CString all = text;
  all.Replace("\r\n", "\n");
  int row = cell.row, maxCol = cell.col;
  int start = 0;
  while (start < all.GetLength() && row < m_nRows) {
    int end = all.Find('\n', start);
    if (end < 0) end = all.GetLength();
    CString line = all.Mid(start, end - start);
    int col = cell.col, from = 0;
    while (col < m_nCols) {
      int tab = line.Find('\t', from);
      CString piece = tab < 0 ? line.Mid(from) : line.Mid(from, tab - from);
      if (IsCellEditable(row, col) && !IsCellFixed(row, col)) {
        SetItemText(row, col, piece);
        if (CGridCellBase* c = GetCell(row, col)) c->SetState(c->GetState() | GVIS_MODIFIED);
      }
      maxCol = std::max(maxCol, col);
      if (tab < 0) break;
      from = tab + 1;
      ++col;
    }
    // This steps over the line break, so a text that ends with one does not produce an extra empty
    // line: start then equals the length and the loop ends.
    start = end + 1;
    ++row;
  }
  // Records the rectangle the text covered. OnBeginDrag reads it after a drop to know which cells
  // must not be emptied.
  m_PastedRange = CCellRange(cell.row, cell.col, row - 1, maxCol);
  if (selectPastedCells) SetSelectedRange(cell.row, cell.col, row - 1, maxCol);
  Refresh();
  return TRUE;
}

void CGridCtrl::CutSelectedText() {
  if (!m_bEditable) return;
  // Runs over a copy, so the loop does not depend on the selection staying the same while the
  // texts are written. Cells that are fixed or not editable keep their text.
  for (auto& rc : std::set<std::pair<int, int>>(m_SelectedCells))
    if (IsCellEditable(rc.first, rc.second) && !IsCellFixed(rc.first, rc.second)) {
      SetItemText(rc.first, rc.second, "");
      RedrawCell(rc.first, rc.second);
    }
}

// Carries out a whole drag of the selected text; DoDragDrop returns only when the drop is done or
// given up. If the text was moved and not copied, the dragged cells are emptied afterwards.
void CGridCtrl::OnBeginDrag() {
  if (!m_bAllowDragAndDrop || GetSelectedCount() == 0) return;
  const CString text = CopyTextFromGrid();
  if (text.IsEmpty()) return;
  const CCellRange selected = GetSelectedRange();
  SendMessageToParent(selected.m_nMinRow, selected.m_nMinCol, GVN_BEGINDRAG);
  // Kept aside because a drop on this same grid goes through OnDrop, which clears the selection
  // before pasting.
  const std::set<std::pair<int, int>> dragged = m_SelectedCells;
  m_MouseMode = MOUSE_DRAGGING;
  m_bLMouseButtonDown = false;
  // The drag takes the mouse over: the press does not end as a click here.
  if (GetCapture() == this) ReleaseCapture();
  KillTimer(GRID_SELECTION_TIMER);
  m_LeftClickDownCell = CCellID();
  m_PastedRange = CCellRange();
  const DROPEFFECT effect = DoDragDrop(text, DROPEFFECT_COPY | DROPEFFECT_MOVE);
  // The owner can react to the drop by destroying the grid's window, so nothing further is done
  // without one.
  if (!m_hWnd) return;
  m_MouseMode = MOUSE_NOTHING;
  if (effect != DROPEFFECT_MOVE || !m_bEditable) return;
  for (const auto& [row, col] : dragged) {
    // Cells the drop has just written keep their new text. If rows 2 and 3 are dragged down by
    // one, the paste covers rows 3 and 4, and only row 2 is emptied.
    if (m_PastedRange.InRange(row, col)) continue;
    if (!IsValid(row, col) || !IsCellEditable(row, col) || IsCellFixed(row, col)) continue;
    SetItemText(row, col, "");
    RedrawCell(row, col);
  }
}

DROPEFFECT CGridCtrl::OnDragEnter(const CString& text, DWORD keyState, CPoint point) {
  m_LastDragOverCell = CCellID();
  return OnDragOver(text, keyState, point);
}

// Answers whether a drop would be accepted at this point and moves the highlight to the cell under
// the mouse. The highlighted cell is remembered in m_LastDragOverCell, which is also where OnDrop
// puts the text, so the drop point itself is not used.
DROPEFFECT CGridCtrl::OnDragOver(const CString& text, DWORD keyState, CPoint point) {
  if (!m_bAllowDragAndDrop || !m_bEditable || text.IsEmpty()) return DROPEFFECT_NONE;
  const CCellID cell = GetCellFromPt(point);
  if (!IsValid(cell)) {
    OnDragLeave();
    return DROPEFFECT_NONE;
  }
  if (!IsCellEditable(cell.row, cell.col) || IsCellFixed(cell.row, cell.col)) return DROPEFFECT_NONE;
  if (cell != m_LastDragOverCell) {
    OnDragLeave();
    m_LastDragOverCell = cell;
    if (CGridCellBase* c = GetCell(cell.row, cell.col)) c->SetState(c->GetState() | GVIS_DROPHILITED);
    RedrawCell(cell.row, cell.col);
  }
  return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

// Also serves to move the highlight. The remembered cell is cleared here, so OnDrop has to copy it
// before calling this.
void CGridCtrl::OnDragLeave() {
  const CCellID cell = m_LastDragOverCell;
  m_LastDragOverCell = CCellID();
  if (!IsValid(cell)) return;
  if (CGridCellBase* c = GetCell(cell.row, cell.col)) c->SetState(c->GetState() & ~GVIS_DROPHILITED);
  RedrawCell(cell.row, cell.col);
}

BOOL CGridCtrl::OnDrop(const CString& text, DROPEFFECT, CPoint) {
  const CCellID cell = m_LastDragOverCell;
  if (!m_bAllowDragAndDrop || !IsValid(cell) || !IsCellEditable(cell.row, cell.col)) return FALSE;
  OnDragLeave();
  ResetSelectedRange();
  return PasteTextToGrid(cell, text, FALSE);
}

void CGridCtrl::OnEditCopy() {
  // With nothing selected the text is empty and the clipboard is left alone, so a stray copy does
  // not wipe what it holds.
  CString text = CopyTextFromGrid();
  if (text.IsEmpty() || !OpenClipboard(m_hWnd)) return;
  EmptyClipboard();
  SetClipboardText(text);
  CloseClipboard();
}

void CGridCtrl::OnEditCut() {
  OnEditCopy();
  CutSelectedText();
}

void CGridCtrl::OnEditPaste() {
  // Owners choose: 1 through the paste dialog, 2 into the cells; a grid
  // left at 0 takes no paste.
  if (m_nPasteMode == 1)
    PasteWithDialog();
  else if (m_nPasteMode == 2)
    PasteIntoGrid();
}

void CGridCtrl::PasteIntoGrid() {
  if (!m_bEditable) return;
  // The text goes to the top-left of the selection, else to the current cell, else to the first
  // scrolling cell.
  CCellID cell = GetSelectedRange().IsValid() ? GetSelectedRange().GetTopLeft() : m_idCurrentCell;
  if (!IsValid(cell)) cell = GetTopleftNonFixedCell();
  if (!IsValid(cell)) return;
  // The cell being typed into takes the text in its editor.
  if (m_pEditWnd && m_pEditCell && m_pEditCell == GetCell(cell.row, cell.col)) {
    m_pEditWnd->SendMessage(WM_PASTE, 0, 0);
    return;
  }
  if (!OpenClipboard(m_hWnd)) return;
  const CString text = GetClipboardText();
  // The clipboard is closed before the paste begins, so that code reacting to the new texts can
  // open it itself.
  CloseClipboard();
  PasteTextToGrid(cell, text);
}

void CGridCtrl::OnEditSelectAll() { SelectAllCells(); }

bool CGridCtrl::CanEditPaste() const {
  return IsValid(m_idCurrentCell) && IsCellEditable(m_idCurrentCell.row, m_idCurrentCell.col) &&
         IsClipboardFormatAvailable(CF_TEXT);
}

// ---- sorting

BOOL CGridCtrl::SortItems(int col, BOOL ascending, LPARAM data) {
  // Sorts the scrolling rows by one column; the fixed rows stay on top. Heights travel with their
  // rows, so a hidden row stays hidden wherever it lands. The column and direction are remembered
  // for the next header click.
  if (m_bVirtualMode || col < 0 || col >= m_nCols) return FALSE;
  m_nSortColumn = col;
  m_bAscending = ascending;
  if (IsEditing()) EndEditing();
  ResetSelectedRange();
  auto first = m_RowData.begin() + m_nFixedRows;
  std::vector<std::pair<std::vector<std::unique_ptr<CGridCellBase>>, int>> rows;
  for (auto it = first; it != m_RowData.end(); ++it)
    rows.emplace_back(std::move(*it), m_arRowHeights[static_cast<size_t>(it - m_RowData.begin())]);
  auto less = [&](const auto& a, const auto& b) {
    CGridCellBase* x = a.first[col].get();
    CGridCellBase* y = b.first[col].get();
    int cmp = m_pfnCompare ? m_pfnCompare(reinterpret_cast<LPARAM>(x), reinterpret_cast<LPARAM>(y), data)
                           : strcmp(x ? x->GetText() : "", y ? y->GetText() : "");
    // Descending order tests for greater instead of negating less, so equal cells compare as equal
    // in both directions. The stable sort then keeps their previous order.
    return ascending ? cmp < 0 : cmp > 0;
  };
  std::stable_sort(rows.begin(), rows.end(), less);
  for (size_t i = 0; i < rows.size(); ++i) {
    m_RowData[m_nFixedRows + i] = std::move(rows[i].first);
    m_arRowHeights[m_nFixedRows + i] = rows[i].second;
  }
  Refresh();
  return TRUE;
}

BOOL CGridCtrl::SortTextItems(int col, BOOL ascending) {
  // The compare callback is put aside for the one call, which makes SortItems fall back on
  // comparing the cells' texts, and is then restored.
  PFNLVCOMPARE saved = m_pfnCompare;
  m_pfnCompare = nullptr;
  BOOL ok = SortItems(col, ascending);
  m_pfnCompare = saved;
  return ok;
}

// ---- hot cell and fixed-cell clicks

void CGridCtrl::SetHotCell(int row, int col) {
  // Tells the old cell the mouse has left and then the new one that it has entered. Coordinates
  // outside the grid, such as (-1, -1), only clear the hot cell. A move within the same cell
  // returns at once.
  if (CCellID(row, col) == m_idHotCell) return;
  if (IsValid(m_idHotCell)) {
    CCellID old = m_idHotCell;
    if (CGridCellBase* cell = GetCell(old.row, old.col)) {
      cell->SetState(cell->GetState() & ~GVIS_HOT);
      cell->OnMouseLeave(old.row, old.col);
    }
    RedrawCell(old.row, old.col);
    m_idHotCell = CCellID();
  }
  if (CGridCellBase* cell = GetCell(row, col)) {
    m_idHotCell = CCellID(row, col);
    cell->SetState(cell->GetState() | GVIS_HOT);
    cell->OnMouseEnter(row, col);
    RedrawCell(row, col);
  }
}

// The dragged fixed cell shows as drop-highlighted until the release.
void CGridCtrl::OnFixedRowClickDown(CCellID& cell) {
  // Prepares to move a column when its header is pressed. The drag begins only with the first real
  // mouse move; a plain press and release brings the move code no target, and the column stays.
  // Columns inside the fixed part cannot be moved.
  if (!m_bAllowColumnMove || cell.col < m_nFixedCols) return;
  m_MouseMode = MOUSE_PREPARE_COL_MOVE;
  MarkDragged(cell);
}

void CGridCtrl::OnFixedColumnClickDown(CCellID& cell) {
  if (!m_bAllowRowMove || cell.row < m_nFixedRows) return;
  m_MouseMode = MOUSE_PREPARE_ROW_MOVE;
  MarkDragged(cell);
}

void CGridCtrl::MarkDragged(const CCellID& cell) {
  if (CGridCellBase* c = GetCell(cell.row, cell.col)) c->SetState(c->GetState() | GVIS_DROPHILITED);
  RedrawCell(cell.row, cell.col);
}

// What a click on a header does depends on the settings, in this order: sort, edit a header marked
// GVIS_EDITABLE, or select. With selection on, the corner above the fixed columns selects the
// whole grid and other headers their column.
void CGridCtrl::OnFixedRowClick(CCellID& cell, CPoint point) {
  if (!IsValid(cell)) return;
  if (m_bSortOnClick) {
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Clicking the column that is sorted already flips the direction; another column starts out
    // ascending.
    bool ascending = !(cell.col == m_nSortColumn && m_bAscending);
    SortItems(cell.col, ascending);
    SetCursor(old);
    Invalidate();
    return;
  }
  CGridCellBase* c = GetCell(cell.row, cell.col);
  if (c && (c->GetState() & GVIS_EDITABLE)) {
    CPoint origin;
    GetCellOrigin(cell.row, cell.col, &origin);
    OnEditCell(cell.row, cell.col, CPoint(point.x - origin.x, point.y - origin.y), VK_LBUTTON);
    return;
  }
  if (m_bFixedRowSelection) {
    m_MouseMode = cell.col < m_nFixedCols ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
    m_SelectionStartCell = cell;
    OnSelecting(cell);
  }
}

void CGridCtrl::OnFixedColumnClick(CCellID& cell) {
  if (!IsValid(cell)) return;
  if (m_bFixedColumnSelection) {
    m_MouseMode = cell.row < m_nFixedRows ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
    m_SelectionStartCell = cell;
    OnSelecting(cell);
  }
}

// ---- drawing

void CGridCtrl::EraseBkgnd(CDC* dc) {
  // Fills the window with the grid's background colour and the strips of the fixed rows and
  // columns with the button face colour over it. The strips run to the window's edges, so they
  // show even where there are no cells.
  CRect client;
  GetClientRect(&client);
  int fw = GetFixedColumnWidth(), fh = GetFixedRowHeight();
  dc->FillSolidRect(&client, m_crGridBkColour);
  CRect fixedRows(0, 0, client.right, std::min(fh, static_cast<int>(client.bottom)));
  dc->FillSolidRect(&fixedRows, GetSysColor(COLOR_3DFACE));
  CRect fixedCols(0, 0, std::min(fw, static_cast<int>(client.right)), client.bottom);
  dc->FillSolidRect(&fixedCols, GetSysColor(COLOR_3DFACE));
}

BOOL CGridCtrl::DrawCell(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return FALSE;
  // Cells marked GVIS_CUSTOMDRAW bypass their own Draw and are drawn by OnDrawCustomCell, which
  // here writes only the text, without a background.
  if (cell->GetState() & GVIS_CUSTOMDRAW) {
    OnDrawCustomCell(dc, row, col, rect, cell);
    return TRUE;
  }
  return cell->Draw(dc, row, col, rect, TRUE);
}

void CGridCtrl::OnDrawCustomCell(CDC* dc, int row, int col, CRect rect, CGridCellBase* cell) {
  dc->SetBkMode(TRANSPARENT);
  COLORREF fg = cell->GetTextClr();
  if (fg == CLR_DEFAULT && cell->GetDefaultCell()) fg = cell->GetDefaultCell()->GetTextClr();
  dc->SetTextColor(fg);
  CFont font;
  CFont* old = nullptr;
  if (!cell->IsDefaultFont()) {
    font.CreateFontIndirect(cell->GetFont());
    old = dc->SelectObject(&font);
  }
  dc->DrawText(CString(cell->GetText()), &rect, cell->GetFormat() | DT_NOPREFIX);
  // The local font must be out of the device context before it is destroyed on return.
  if (old) dc->SelectObject(old);
}

void CGridCtrl::OnDraw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  EraseBkgnd(dc);
  const int fw = GetFixedColumnWidth(), fh = GetFixedRowHeight();
  const CCellRange visible = GetVisibleNonFixedCellRange();
  const int lastRow = visible.IsValid() ? visible.m_nMaxRow : m_nFixedRows - 1;
  const int lastCol = visible.IsValid() ? visible.m_nMaxCol : m_nFixedCols - 1;
  std::set<std::pair<int, int>> mergesDrawn;

  // Draws one cell, or the whole merged block it belongs to. The first visible cell of a block
  // draws it and enters its origin in mergesDrawn; the block's other cells then return at once.
  auto drawAt = [&](int row, int col, const CRect& rect) {
    CGridCellBase* cell = GetCell(row, col);
    if (!cell) return;
    CCellRange merge = GetMergedRange(row, col);
    if (merge.Count() > 1) {
      if (!mergesDrawn.insert({merge.m_nMinRow, merge.m_nMinCol}).second) return;
      // The origin draws over the whole block, also when it is scrolled out.
      CRect block = rect;
      // The block's rectangle is grown outward from the visible cell. For columns 1 to 3 with
      // column 1 scrolled out, column 2 is met first: the left edge moves back by the width of
      // column 1 and the right edge out by that of column 3.
      for (int c = col - 1; c >= merge.m_nMinCol; --c) block.left -= m_arColWidths[c];
      for (int c = col + 1; c <= merge.m_nMaxCol; ++c) block.right += m_arColWidths[c];
      for (int r = row - 1; r >= merge.m_nMinRow; --r) block.top -= m_arRowHeights[r];
      for (int r = row + 1; r <= merge.m_nMaxRow; ++r) block.bottom += m_arRowHeights[r];
      dc->SaveDC();
      CRect clip = rect;
      // The part of a scrolled block that lies under the headers is clipped away; a block in the
      // fixed part may start at the window's edge.
      clip.left = col < m_nFixedCols ? 0 : std::max(fw, static_cast<int>(block.left));
      clip.right = block.right;
      clip.top = row < m_nFixedRows ? 0 : std::max(fh, static_cast<int>(block.top));
      clip.bottom = block.bottom;
      dc->IntersectClipRect(&clip);
      DrawCell(dc, merge.m_nMinRow, merge.m_nMinCol, block, TRUE);
      dc->RestoreDC(-1);
      return;
    }
    DrawCell(dc, row, col, rect, TRUE);
  };

  auto drawRows = [&](int firstRow, int endRow, int y0) {
    int y = y0;
    // Draws a run of rows from y0 down, each with its fixed columns first and then the visible
    // scrolling ones from the edge of the fixed part. It stops at the window's bottom or right
    // edge.
    for (int row = firstRow; row <= endRow && y < client.bottom; ++row) {
      int h = m_arRowHeights[row];
      if (h <= 0) continue;  // hidden rows (a filter) take no room and draw nothing
      int x = 0;
      for (int col = 0; col < m_nFixedCols && x < client.right; ++col) {
        if (m_arColWidths[col] > 0) drawAt(row, col, CRect(x, y, x + m_arColWidths[col], y + h));
        x += m_arColWidths[col];
      }
      x = fw;
      if (visible.IsValid())
        for (int col = m_nLeftCol; col <= lastCol && x < client.right; ++col) {
          if (m_arColWidths[col] > 0) drawAt(row, col, CRect(x, y, x + m_arColWidths[col], y + h));
          x += m_arColWidths[col];
        }
      y += h;
    }
  };
  // The scrolling rows are drawn first and the fixed rows last, so the headers end up on top of
  // anything that reaches into their strip.
  if (visible.IsValid()) drawRows(m_nTopRow, lastRow, fh);
  drawRows(0, m_nFixedRows - 1, 0);
  (void)lastRow;
}

void CGridCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // The grid is drawn into a bitmap and copied in one go, which avoids flicker. An empty client
  // area has no bitmap to make and is drawn directly, as is a grid with double buffering off.
  if (m_bDoubleBuffer && client.Width() > 0 && client.Height() > 0 && dc.GetSelectedBitmap()) {
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    memory.SelectObject(&bitmap);
    memory.SelectObject(GetFont() ? GetFont() : m_cellDefault.GetFontObject());
    OnDraw(&memory);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  } else {
    OnDraw(&dc);
  }
}

// Reports the background as erased without doing so, because OnDraw fills it on each paint;
// erasing here as well would flicker.
BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

// ---- window messages

void CGridCtrl::OnSize(UINT type, int cx, int cy) {
  // An open editor was placed by the cell's old position, so it is closed before the scroll bars
  // are worked out for the new size.
  EndEditing();
  ResetScrollBars();
}

// Also called directly by the timer and the column drag, with a null scroll bar, to scroll one
// step. The thumb position leaves out the fixed columns, so they are added back; ScrollTo limits
// whatever comes out.
void CGridCtrl::OnHScroll(UINT code, UINT pos, CScrollBar*) {
  EndEditing();
  m_TitleTip.Hide();
  int page = std::max(1, VisibleColsFrom(m_nLeftCol));
  switch (code) {
    case SB_LINERIGHT: ScrollTo(m_nTopRow, m_nLeftCol + 1); break;
    case SB_LINELEFT: ScrollTo(m_nTopRow, m_nLeftCol - 1); break;
    case SB_PAGERIGHT: ScrollTo(m_nTopRow, m_nLeftCol + page); break;
    case SB_PAGELEFT: ScrollTo(m_nTopRow, m_nLeftCol - page); break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: ScrollTo(m_nTopRow, m_nFixedCols + static_cast<int>(pos)); break;
    case SB_LEFT: ScrollTo(m_nTopRow, m_nFixedCols); break;
    case SB_RIGHT: ScrollTo(m_nTopRow, m_nCols - 1); break;
    default: break;
  }
}

void CGridCtrl::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  EndEditing();
  m_TitleTip.Hide();
  int page = std::max(1, VisibleRowsFrom(m_nTopRow));
  switch (code) {
    case SB_LINEDOWN: ScrollTo(m_nTopRow + 1, m_nLeftCol); break;
    case SB_LINEUP: ScrollTo(m_nTopRow - 1, m_nLeftCol); break;
    case SB_PAGEDOWN: ScrollTo(m_nTopRow + page, m_nLeftCol); break;
    case SB_PAGEUP: ScrollTo(m_nTopRow - page, m_nLeftCol); break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: ScrollTo(m_nFixedRows + static_cast<int>(pos), m_nLeftCol); break;
    case SB_TOP: ScrollTo(m_nFixedRows, m_nLeftCol); break;
    case SB_BOTTOM: ScrollTo(m_nRows - 1, m_nLeftCol); break;
    default: break;
  }
}

BOOL CGridCtrl::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
    // The shortcuts are taken before normal dispatch, but only for keys aimed at the grid itself:
    // an open editor has its own window handle and keeps its Ctrl+A, C and V.
    if (CtrlDown() && msg->hwnd == m_hWnd) {
      switch (msg->wParam) {
        case 'A': case 'a': OnEditSelectAll(); return TRUE;
        case 'C': case 'c': OnEditCopy(); return TRUE;
        case 'V': case 'v': OnEditPaste(); return TRUE;
        default: break;
      }
    }
  }
  return CWnd::PreTranslateMessage(msg);
}

BOOL CGridCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case ID_EDIT_CUT: OnEditCut(); return TRUE;
    case ID_EDIT_COPY: OnEditCopy(); return TRUE;
    case ID_EDIT_PASTE: OnEditPaste(); return TRUE;
    case ID_EDIT_SELECT_ALL: OnEditSelectAll(); return TRUE;
    default: return CWnd::OnCommand(wParam, lParam);
  }
}

void CGridCtrl::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  const bool ctrl = CtrlDown(), shift = ShiftDown();
  if (ch == VK_DELETE) {
    CutSelectedText();
    return;
  }
  if (ctrl && (ch == 'A' || ch == 'a')) return OnEditSelectAll();
  if (ctrl && (ch == 'X' || ch == 'x')) return OnEditCut();
  if (ctrl && (ch == 'C' || ch == 'c')) return OnEditCopy();
  if (ctrl && (ch == 'V' || ch == 'v')) return OnEditPaste();
  // Ctrl+Insert pastes here, as Shift+Insert does.
  if (ch == VK_INSERT && (ctrl || shift)) return OnEditPaste();
  if (ch == VK_F2) {
    // F2 passes the same VK_LBUTTON as a mouse click does, so that the cell does not take the key
    // for typed text.
    if (IsValid(m_idCurrentCell)) OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), VK_LBUTTON);
    return;
  }
  // With tab handling off, the key is left to the default processing and does not move between the
  // cells.
  if (ch == VK_TAB && !m_bHandleTabKey) {
    Default();
    return;
  }
  if (!HandleNavigationKey(ch)) Default();
}

void CGridCtrl::OnSysKeyDown(UINT ch, UINT repeat, UINT flags) {
  m_TitleTip.Hide();
  Default();
}

void CGridCtrl::OnChar(UINT ch, UINT repeat, UINT flags) {
  // A typed character starts an edit with that character, except with Ctrl held or while the mouse
  // is busy. Escape and Tab also arrive as characters with the same values as their key codes; Tab
  // has already been dealt with in OnKeyDown.
  if (CtrlDown() || m_MouseMode != MOUSE_NOTHING || ch == VK_ESCAPE || (ch == VK_TAB && m_bHandleTabKey)) {
    Default();
    return;
  }
  if (IsValid(m_idCurrentCell)) OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), ch);
}

UINT CGridCtrl::OnGetDlgCode() {
  UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  // Tab is claimed only without Ctrl, so Ctrl+Tab stays with the dialog, as Tab does when the grid
  // does not handle it.
  if (m_bHandleTabKey && !CtrlDown()) code |= DLGC_WANTTAB;
  return code;
}

void CGridCtrl::OnTimer(UINT_PTR id) {
  // While the button is held during a selection, each tick scrolls one step towards the side on
  // which the last known mouse point lies outside the cells. This keeps the selection growing when
  // the mouse rests beyond the edge and sends no moves.
  if (id != GRID_SELECTION_TIMER || !m_bLMouseButtonDown) return;
  CRect client;
  GetClientRect(&client);
  CPoint p = m_LastMousePoint;
  if (p.y >= client.bottom) OnVScroll(SB_LINEDOWN, 0, nullptr);
  else if (p.y < GetFixedRowHeight()) OnVScroll(SB_LINEUP, 0, nullptr);
  if (p.x >= client.right) OnHScroll(SB_LINERIGHT, 0, nullptr);
  else if (p.x < GetFixedColumnWidth()) OnHScroll(SB_LINELEFT, 0, nullptr);
  // The point is brought back into the area of the scrolling cells before the lookup. With a
  // client bottom of 300 and the mouse at 340, y becomes 299, so the selection runs to the lowest
  // row in view.
  CPoint inside(std::max(GetFixedColumnWidth(), std::min(static_cast<int>(p.x), static_cast<int>(client.right) - 1)),
                std::max(GetFixedRowHeight(), std::min(static_cast<int>(p.y), static_cast<int>(client.bottom) - 1)));
  CCellID cell = GetCellFromPt(inside);
  if (IsValid(cell)) OnSelecting(cell);
}

BOOL CGridCtrl::OnMouseWheel(UINT flags, short delta, CPoint point) {
  // A notch is 120 units, positive when turned away from the user. A delta of 240 at 3 rows per
  // notch scrolls up 6 rows.
  int notches = delta / 120;
  for (int i = 0; i < std::abs(notches) * m_nRowsPerWheelNotch; ++i) OnVScroll(notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
  return TRUE;
}

void CGridCtrl::OnCaptureChanged(CWnd* wnd) {
  if (wnd != this) KillTimer(GRID_SELECTION_TIMER);
  if (m_MouseMode == MOUSE_DRAGGING) m_MouseMode = MOUSE_NOTHING;
}

// ---- mouse

bool CGridCtrl::MouseOverColumnResizeArea(CPoint point, int* resizeCol) const {
  // Tells whether a point in the fixed rows is close enough to a column's edge to resize it, and
  // which column that would be. Near the right edge it is the cell's own column, near the left
  // edge the one before it. The edges are those of the merged block, so lines inside a merged
  // header do not count.
  if (point.y >= GetFixedRowHeight() || point.y < 0) return false;
  CCellID cell = GetCellFromPt(point);
  if (!IsValid(cell)) return false;
  CCellRange block = GetMergedRange(cell.row, cell.col);
  CPoint o;
  if (!GetCellOrigin(cell.row, cell.col, &o)) return false;
  int left = o.x, right = o.x + m_arColWidths[cell.col];
  for (int c = cell.col - 1; c >= block.m_nMinCol; --c) left -= m_arColWidths[c];
  for (int c = cell.col + 1; c <= block.m_nMaxCol; ++c) right += m_arColWidths[c];
  if (right - point.x <= m_nResizeCaptureRange) {
    if (resizeCol) *resizeCol = cell.col;
    return true;
  }
  if (point.x - left < m_nResizeCaptureRange && block.m_nMinCol > 0) {
    if (resizeCol) {
      int prev = block.m_nMinCol - 1;
      // The column drawn to the left is not always the one before in number. With 1 fixed column
      // and the view starting at column 5, column 4 is scrolled out, and the visible neighbour is
      // the last fixed column, 0. Without fixed columns that gives -1, which is reported as no
      // resize.
      if (prev >= m_nFixedCols && prev < m_nLeftCol) prev = m_nFixedCols - 1;
      *resizeCol = prev;
    }
    return resizeCol == nullptr || *resizeCol >= 0;
  }
  return false;
}

bool CGridCtrl::MouseOverRowResizeArea(CPoint point, int* resizeRow) const {
  if (point.x >= GetFixedColumnWidth() || point.x < 0) return false;
  CCellID cell = GetCellFromPt(point);
  if (!IsValid(cell)) return false;
  CRect r;
  GetCellRect(cell.row, cell.col, &r);
  if (r.bottom - point.y <= m_nResizeCaptureRange) {
    if (resizeRow) *resizeRow = cell.row;
    return true;
  }
  if (point.y - r.top < m_nResizeCaptureRange && cell.row > 0) {
    if (resizeRow) *resizeRow = cell.row - 1;
    return true;
  }
  return false;
}

void CGridCtrl::ShowTitleTipAt(CPoint point) {
  // Shows a tip over a cell only if it has a tip text and GetTipTextRect agrees. The two
  // rectangles are passed separately so that the tip can be placed by the text but still know its
  // cell.
  if (!m_bTitleTips || GetKeyState(VK_RBUTTON) < 0) return;
  CCellID id = GetCellFromPt(point);
  CGridCellBase* cell = GetCell(id.row, id.col);
  if (!cell) return;
  CString tip = cell->GetTipText();
  if (tip.IsEmpty()) return;
  CRect cellRect, textRect;
  if (!GetCellRect(id.row, id.col, &cellRect)) return;
  textRect = cellRect;
  if (!cell->GetTipTextRect(&textRect)) return;
  m_TitleTip.Show(textRect, tip, cellRect, cell->GetFont(), m_crTTipTextClr, m_crTTipBackClr);
}

void CGridCtrl::OnMouseMove(UINT flags, CPoint point) {
  // Windows reports the mouse leaving only once per request, so it is asked for again on the first
  // move after each leave.
  if (!m_bTrackingLeave) {
    TRACKMOUSEEVENT t{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    m_bTrackingLeave = TrackMouseEvent(&t) != FALSE;
  }
  if (IsEditing()) return;
  CRect client;
  GetClientRect(&client);
  if (m_MouseMode != MOUSE_DRAGGING && !client.PtInRect(point)) return;
  const bool left = (flags & MK_LBUTTON) != 0;
  // With no button held, or a press that started nothing, the move only updates the resize cursor,
  // the hot cell and the tip. The divider modes set here are what OnLButtonDown later turns into
  // sizing.
  if (!left || m_MouseMode == MOUSE_NOTHING) {
    if (m_bAllowColumnResize && MouseOverColumnResizeArea(point)) {
      if (m_MouseMode != MOUSE_OVER_COL_DIVIDE) {
        SetCursor(LoadCursorByName("IDC_SPLITH"));
        m_MouseMode = MOUSE_OVER_COL_DIVIDE;
      }
    } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
      if (m_MouseMode != MOUSE_OVER_ROW_DIVIDE) {
        SetCursor(LoadCursorByName("IDC_SPLITV"));
        m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
      }
    } else if (m_MouseMode != MOUSE_NOTHING) {
      SetCursor(LoadCursor(nullptr, IDC_ARROW));
      m_MouseMode = MOUSE_NOTHING;
    }
    if (m_MouseMode == MOUSE_NOTHING) {
      CCellID cell = GetCellFromPt(point);
      // As a drop-down list the grid lets the selected row follow the mouse. Windows can send a
      // move without any change of position, for instance when a window appears; comparing points
      // keeps that from overriding a row chosen by keyboard.
      if (m_bDropDownList && m_bSingleRowSelection && IsValid(cell) && cell.row >= m_nFixedRows &&
          point != m_LastMousePoint) {
        SetSelectedRange(cell.row, m_nFixedCols, cell.row, m_nCols - 1, TRUE);
      }
      SetHotCell(cell.row, cell.col);
      ShowTitleTipAt(point);
    }
    m_LastMousePoint = point;
    return;
  }
  if (m_MouseMode == MOUSE_OVER_COL_DIVIDE && !MouseOverColumnResizeArea(point)) {
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    m_MouseMode = MOUSE_NOTHING;
  } else if (m_MouseMode == MOUSE_OVER_ROW_DIVIDE && !MouseOverRowResizeArea(point)) {
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    m_MouseMode = MOUSE_NOTHING;
  }
  // The press was outside the cells, or its cell has since been cleared by a drag or an ended
  // edit, so there is nothing to select, drag or move.
  if (!IsValid(m_LeftClickDownCell)) {
    m_LastMousePoint = point;
    return;
  }
  switch (m_MouseMode) {
    case MOUSE_SELECT_ALL: case MOUSE_SELECT_COL: case MOUSE_SELECT_ROW: case MOUSE_SELECT_CELLS: {
      CCellID cell = GetCellFromPt(point);
      if (IsValid(cell)) OnSelecting(cell);
      break;
    }
    case MOUSE_PREPARE_EDIT: case MOUSE_PREPARE_DRAG:
      // A move with the button down turns a prepared edit into a drag, so a click in the text of
      // the current cell opens the editor only if the mouse stays still.
      m_MouseMode = MOUSE_PREPARE_DRAG;
      OnBeginDrag();
      break;
    case MOUSE_PREPARE_COL_MOVE: case MOUSE_MOVING_COL:
      // A move message without a change of position must not begin the drag, or a simple click on
      // a header would be treated as a move.
      if (m_MouseMode == MOUSE_PREPARE_COL_MOVE && point == m_LastMousePoint) return;
      ColumnMoveOnMouse(point);
      return;
    case MOUSE_PREPARE_ROW_MOVE: case MOUSE_MOVING_ROW:
      if (m_MouseMode == MOUSE_PREPARE_ROW_MOVE && point == m_LastMousePoint) return;
      RowMoveOnMouse(point);
      return;
    default:
      break;
  }
  m_LastMousePoint = point;
}

// The dragged header follows the mouse sideways in its drag window; the
// marker stands at the cell edge nearest to the drag window's edges.
void CGridCtrl::ColumnMoveOnMouse(CPoint point) {
  // The point (-1, -1) marks that the cursor was pulled back at the edge on the previous move.
  // Starting again from the present point keeps that jump from moving the drag window.
  if (m_LastMousePoint.x < 0 && m_LastMousePoint.y < 0) m_LastMousePoint = point;
  m_MouseMode = MOUSE_MOVING_COL;
  CRect client;
  GetClientRect(&client);
  if (!m_pDragWnd) {
    CRect cell;
    if (!GetCellRect(m_LeftClickDownCell.row, m_LeftClickDownCell.col, &cell)) return;
    cell.right = std::min(cell.right, client.right);
    // Placed where the mouse has taken the cell since the press, so that the
    // first move is not lost.
    cell.OffsetRect(point.x - m_LeftClickDownPoint.x, 0);
    if (!CreateDragWindow(cell)) return;
  } else {
    CRect w;
    m_pDragWnd->GetWindowRect(&w);
    m_pDragWnd->SetWindowPos(&wndTop, w.left + point.x - m_LastMousePoint.x, w.top, 0, 0,
                             SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  CRect drag;
  m_pDragWnd->GetWindowRect(&drag);
  ScreenToClient(&drag);
  m_ptDropMarker = CPoint(-1, drag.top);
  // Gives the edge of one cell that lies nearest to either side of the drag window, and its
  // distance. For a window from 160 to 260 over a cell from 100 to 200, the left edge is 60 away
  // and the right edge 40, so 200 is chosen. The cells under both ends of the window are tried,
  // and the nearer edge wins.
  auto candidate = [&](CCellID id, int* distance) {
    CRect r;
    GetCellRect(id.row, id.col, &r);
    int dl = std::min(std::abs(r.left - drag.left), std::abs(r.left - drag.right));
    int dr = std::min(std::abs(r.right - drag.left), std::abs(r.right - drag.right));
    *distance = std::min(dl, dr);
    return dl <= dr ? r.left : r.right;
  };
  CCellID a = GetCellFromPt(CPoint(drag.left, drag.top)), b = GetCellFromPt(CPoint(drag.right - 1, drag.bottom - 1));
  int da = 0, db = 0;
  if (IsValid(a) && IsValid(b)) {
    int xa = candidate(a, &da), xb = candidate(b, &db);
    m_ptDropMarker.x = db < da ? xb : xa;
  } else if (IsValid(a)) {
    m_ptDropMarker.x = candidate(a, &da);
  } else if (IsValid(b)) {
    m_ptDropMarker.x = candidate(b, &db);
  }
  ShowDropMarker(m_ptDropMarker.x >= 0, true, -1, drag.Height());
  const int w = drag.Width();
  CPoint cursor(point);
  ClientToScreen(&cursor);
  // At the right border the cursor is put back by the width of the dragged cell and the view
  // scrolls one column. The user can thus push against the border repeatedly, each push bringing
  // in another column. The left side works the same way below.
  if (point.x + w >= client.right) {
    m_LastMousePoint = CPoint(-1, -1);
    CPoint back(client.right - 1 - w, point.y);
    ClientToScreen(&back);
    SetCursorPos(back.x, cursor.y);
    OnHScroll(SB_LINERIGHT, 0, nullptr);
    return;
  }
  // Nothing to scroll back to: the drag goes on without pulling the cursor.
  if (point.x - w <= GetFixedColumnWidth() && m_nLeftCol > m_nFixedCols) {
    m_LastMousePoint = CPoint(-1, -1);
    CPoint back(GetFixedColumnWidth() + w + 1, point.y);
    ClientToScreen(&back);
    SetCursorPos(back.x, cursor.y);
    OnHScroll(SB_LINELEFT, 0, nullptr);
    return;
  }
  m_LastMousePoint = point;
}

// The dragged row cell follows the mouse, centred on it; the marker stands
// at the nearer edge of the row under the mouse.
void CGridCtrl::RowMoveOnMouse(CPoint point) {
  // The drag window is placed afresh around the mouse at each move, so unlike the column drag it
  // does not depend on the previous point. Coming within a row's height of the top or bottom
  // scrolls one row.
  m_MouseMode = MOUSE_MOVING_ROW;
  CRect c;
  if (!GetCellRect(m_LeftClickDownCell.row, m_LeftClickDownCell.col, &c)) return;
  if (!m_pDragWnd) {
    CreateDragWindow(c);
  } else {
    CRect w;
    m_pDragWnd->GetWindowRect(&w);
    CPoint mouse(point);
    ClientToScreen(&mouse);
    m_pDragWnd->SetWindowPos(&wndTop, mouse.x - w.Width() / 2, mouse.y - w.Height() / 2, 0, 0,
                             SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  CCellID h = GetCellFromPt(point);
  if (IsValid(h)) {
    CRect r;
    GetCellRect(h.row, h.col, &r);
    m_ptDropMarker = CPoint(c.left, point.y - r.top < r.bottom - point.y ? r.top : r.bottom);
  } else {
    m_ptDropMarker = CPoint(-1, -1);
  }
  ShowDropMarker(IsValid(h), false, c.Width(), c.Height());
  CRect client;
  GetClientRect(&client);
  if (point.y + c.Height() >= client.bottom) OnVScroll(SB_LINEDOWN, 0, nullptr);
  else if (point.y - c.Height() <= GetFixedRowHeight()) OnVScroll(SB_LINEUP, 0, nullptr);
  m_LastMousePoint = point;
}

// Takes a rectangle in client coordinates. On success the drag window lives until its window is
// destroyed, when it deletes itself; only if the window was never made does the object have to be
// deleted here.
bool CGridCtrl::CreateDragWindow(CRect rect) {
  ClientToScreen(&rect);
  m_pDragWnd = new CGridDragCtrl;
  if (m_pDragWnd->Create(rect.left, rect.top, rect.right, rect.bottom, this, m_LeftClickDownCell.row,
                         m_LeftClickDownCell.col))
    return true;
  delete m_pDragWnd;
  m_pDragWnd = nullptr;
  return false;
}

// Creates the marker on first use and afterwards only moves it to m_ptDropMarker, so the width and
// height count for the first call alone. Hiding destroys it, and the pointer is cleared because
// the object goes with its window.
void CGridCtrl::ShowDropMarker(bool show, bool vertical, int width, int height) {
  if (!show) {
    if (m_pDropWnd) m_pDropWnd->DestroyWindow();
    m_pDropWnd = nullptr;
    return;
  }
  if (!m_pDropWnd) {
    m_pDropWnd = new CGridDropCtrl(m_crDropMarker, this);
    if (!m_pDropWnd->Create(width, height, vertical)) {
      delete m_pDropWnd;
      m_pDropWnd = nullptr;
      return;
    }
  }
  m_pDropWnd->MoveTo(this, m_ptDropMarker);
}

// Turns the marker's x into the column before which the dragged one is to go. For columns at 50 to
// 100 and 100 to 150, a marker at 50 gives the first; one at 100 is the first's right edge and
// gives the second. A marker over the fixed columns, or none, gives -1.
int CGridCtrl::DropTargetColumn() const {
  if (m_ptDropMarker.x < 0 || m_nFixedRows == 0) return -1;
  const int header = m_nFixedRows - 1;
  CCellRange visible = GetVisibleNonFixedCellRange();
  if (!visible.IsValid()) return -1;
  for (int col = visible.m_nMinCol; col <= visible.m_nMaxCol; ++col) {
    CRect r;
    if (!GetCellRect(header, col, &r)) continue;
    if (m_ptDropMarker.x < r.left) return -1;
    if (m_ptDropMarker.x < r.right) return col;
    if (m_ptDropMarker.x == r.right) return col + 1;
  }
  return -1;
}

// Gives the row under the point of release, judged by height alone, so the mouse may be beside the
// cells. Above the scrolling rows or below the last one the result is -1, which MoveRow refuses.
int CGridCtrl::DropTargetRow(CPoint point) const {
  CCellRange visible = GetVisibleNonFixedCellRange();
  if (!visible.IsValid()) return -1;
  int y = GetFixedRowHeight();
  if (point.y < y) return -1;
  for (int row = m_nTopRow; row < m_nRows; ++row) {
    y += m_arRowHeights[row];
    if (point.y < y) return row;
  }
  return -1;
}

void CGridCtrl::DestroyDragWindows() {
  // Each deletes itself with its window.
  if (m_pDropWnd) m_pDropWnd->DestroyWindow();
  if (m_pDragWnd) m_pDragWnd->DestroyWindow();
  m_pDragWnd = nullptr;
  m_pDropWnd = nullptr;
}

void CGridCtrl::OnSysColorChange() {
  CWnd::OnSysColorChange();
  RefreshSystemColours();
}

void CGridCtrl::OnSettingChange(UINT flags, LPCTSTR section) {
  CWnd::OnSettingChange(flags, section);
  RefreshSystemColours();
}

void CGridCtrl::RefreshSystemColours() {
  // A default colour that still equals the former system colour is taken to follow the system and
  // gets the new one; a colour set to something else stays. The former values are remembered for
  // this and may be replaced only after the comparison.
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT), window = GetSysColor(COLOR_WINDOW);
  // Text and background only: the second background colour keeps its value,
  // and the selected cells' default cell is not touched.
  for (CGridDefaultCell* d : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) {
    if (d->GetTextClr() == m_crWindowText) d->SetTextClr(text);
    if (d->GetBackClr() == m_crWindowColour) d->SetBackClr(window);
  }
  m_crWindowText = text;
  m_crWindowColour = window;
  if (m_hWnd) Invalidate();
}

void CGridCtrl::OnMouseLeave() {
  SetHotCell(-1, -1);
  m_bTrackingLeave = false;
}

// Decides what the press will become: an edit, a drag, a resize, a header move or a selection.
// Most of the work is only prepared here and done on move or release. A press outside the cells
// ends here, after closing the editor and taking the focus.
void CGridCtrl::OnLButtonDown(UINT flags, CPoint point) {
  EndEditing();
  m_LeftClickDownPoint = point;
  m_LeftClickDownCell = GetCellFromPt(point);
  m_TitleTip.Hide();
  // A drop-down list must not take the focus from the window that opened it.
  if (!m_bDropDownList) SetFocus();
  m_bLMouseButtonDown = true;
  if (!IsValid(m_LeftClickDownCell)) return;
  const bool ctrl = (flags & MK_CONTROL) != 0, shift = (flags & MK_SHIFT) != 0;
  // With Shift the earlier start is kept, so the click extends the selection from there.
  if (!shift || !m_SelectionStartCell.IsValid()) m_SelectionStartCell = m_LeftClickDownCell;
  CGridCellBase* cell = GetCell(m_LeftClickDownCell.row, m_LeftClickDownCell.col);
  CPoint origin;
  GetCellOrigin(m_LeftClickDownCell.row, m_LeftClickDownCell.col, &origin);
  if (cell) cell->OnClickDown(CPoint(point.x - origin.x, point.y - origin.y), m_LeftClickDownCell.row, m_LeftClickDownCell.col);
  // A press on the text of the cell that already has the focus prepares an edit; the first click
  // on another cell only moves the focus. The editor opens on release, because OnLButtonUp ends
  // any editor open at that time.
  if (m_LeftClickDownCell == m_idCurrentCell && !ctrl && IsCellEditable(m_idCurrentCell.row, m_idCurrentCell.col)) {
    CRect text;
    if (GetTextRect(m_idCurrentCell.row, m_idCurrentCell.col, &text) && text.PtInRect(point)) {
      m_MouseMode = MOUSE_PREPARE_EDIT;
      return;
    }
  }
  if (IsCellSelected(m_LeftClickDownCell.row, m_LeftClickDownCell.col) && !IsCellFixed(m_LeftClickDownCell.row, m_LeftClickDownCell.col)) {
    SetFocusCell(m_LeftClickDownCell.row, m_LeftClickDownCell.col);
    // Ctrl on a selected cell takes it out of the selection, or the whole row in list mode, and
    // starts nothing else.
    if (ctrl) {
      if (m_bListMode) {
        for (int c = m_nFixedCols; c < m_nCols; ++c) MarkSelected(m_LeftClickDownCell.row, c, false);
      } else {
        MarkSelected(m_LeftClickDownCell.row, m_LeftClickDownCell.col, false);
      }
      return;
    }
    // The selection is left standing, since it is what will be dragged. If the button comes up
    // without a drag, OnLButtonUp clears it. With dragging off, the press goes on below as an
    // ordinary selection.
    if (m_bAllowDragAndDrop) m_MouseMode = MOUSE_PREPARE_DRAG;
  } else if (m_MouseMode != MOUSE_OVER_COL_DIVIDE && m_MouseMode != MOUSE_OVER_ROW_DIVIDE) {
    if (!IsCellFixed(m_LeftClickDownCell.row, m_LeftClickDownCell.col)) SetFocusCell(m_LeftClickDownCell.row, m_LeftClickDownCell.col);
    else SetFocusCell(-1, -1);
  }
  SetCapture();
  // The mode normally comes from an earlier mouse move. A press can also arrive without one, so
  // the dividers are tested again.
  if (m_MouseMode == MOUSE_NOTHING) {
    if (m_bAllowColumnResize && MouseOverColumnResizeArea(point)) {
      SetCursor(LoadCursorByName("IDC_SPLITH"));
      m_MouseMode = MOUSE_OVER_COL_DIVIDE;
    } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
      SetCursor(LoadCursorByName("IDC_SPLITV"));
      m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
    }
  }
  if (m_MouseMode == MOUSE_OVER_COL_DIVIDE) {
    m_MouseMode = MOUSE_SIZING_COL;
    // Called a second time to learn which column is meant; the width itself is set on release.
    MouseOverColumnResizeArea(point, &m_nResizeCol);
  } else if (m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
    m_MouseMode = MOUSE_SIZING_ROW;
    MouseOverRowResizeArea(point, &m_nResizeRow);
  } else if (m_MouseMode != MOUSE_PREPARE_DRAG) {
    SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GVN_SELCHANGING);
    if (!ctrl) ResetSelectedRange();
    if (m_LeftClickDownCell.row < m_nFixedRows) {
      OnFixedRowClickDown(m_LeftClickDownCell);
    } else if (m_LeftClickDownCell.col < m_nFixedCols) {
      OnFixedColumnClickDown(m_LeftClickDownCell);
    } else {
      m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
      OnSelecting(m_LeftClickDownCell);
      // The timer keeps the selection scrolling while the mouse is held outside the cells.
      // Releasing the button or losing the capture stops it.
      SetTimer(GRID_SELECTION_TIMER, static_cast<UINT>(m_nTimerInterval));
    }
  }
  m_LastMousePoint = point;
}

// Completes what the press prepared, according to m_MouseMode, and then resets the mode. The drag
// windows are removed and the pressed cell loses its highlight first, whatever the mode was.
void CGridCtrl::OnLButtonUp(UINT flags, CPoint point) {
  Default();
  EndEditing();
  m_bLMouseButtonDown = false;
  if (GetCapture() == this) {
    ReleaseCapture();
    KillTimer(GRID_SELECTION_TIMER);
  }
  DestroyDragWindows();
  // A copy is used from here on, because the cells and the owner are called below and their
  // reactions may change m_LeftClickDownCell; OnEditCell and scrolling, for instance, can end an
  // edit, which clears it.
  const CCellID down = m_LeftClickDownCell;
  if (IsValid(down)) {
    if (CGridCellBase* cell = GetCell(down.row, down.col)) cell->SetState(cell->GetState() & ~GVIS_DROPHILITED);
    RedrawCell(down.row, down.col);
  }
  CPoint origin;
  switch (m_MouseMode) {
    case MOUSE_PREPARE_EDIT:
      GetCellOrigin(m_idCurrentCell.row, m_idCurrentCell.col, &origin);
      OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(point.x - origin.x, point.y - origin.y), VK_LBUTTON);
      break;
    case MOUSE_PREPARE_DRAG:
      if (CGridCellBase* cell = GetCell(down.row, down.col)) {
        GetCellOrigin(down.row, down.col, &origin);
        cell->OnClick(CPoint(point.x - origin.x, point.y - origin.y), down.row, down.col);
      }
      SendMessageToParent(down.row, down.col, NM_CLICK);
      SendMessageToParent(down.row, down.col, GVN_SELCHANGING);
      ResetSelectedRange();
      SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
      break;
    case MOUSE_SIZING_COL:
      if (point != m_LeftClickDownPoint && (point.x != 0 || point.y != 0) && m_nResizeCol >= 0) {
        int row = std::max(0, m_LeftClickDownCell.row);
        CCellRange block = GetMergedRange(row, m_nResizeCol);
        CPoint o;
        if (GetCellOrigin(row, block.m_nMinCol, &o) || GetCellOrigin(row, m_nResizeCol, &o)) {
          int left = o.x;
          if (block.m_nMinCol != m_nResizeCol && !GetCellOrigin(row, block.m_nMinCol, &o)) left = o.x;
          int width = point.x - left;
          width = std::max(m_bHiddenColUnhide ? 0 : 1, width);
          int others = 0;
          for (int c = block.m_nMinCol; c <= block.m_nMaxCol; ++c)
            if (c != m_nResizeCol) others += m_arColWidths[c];
          // Only the dragged column takes up the change; the block's other columns keep their
          // widths. For a block of 50, 60 and 70 resized by its last column to 230 in all, the
          // others make 110 and the last becomes 120. A total smaller than the others is ignored.
          if (width - others >= 0) m_arColWidths[m_nResizeCol] = width - others;
        }
      }
      ResetScrollBars();
      Invalidate();
      break;
    case MOUSE_SIZING_ROW:
      if (point != m_LeftClickDownPoint && (point.x != 0 || point.y != 0) && m_nResizeRow >= 0) {
        CPoint o;
        if (GetCellOrigin(m_nResizeRow, 0, &o)) m_arRowHeights[m_nResizeRow] = std::max(0, static_cast<int>(point.y - o.y));
      }
      ResetScrollBars();
      Invalidate();
      break;
    case MOUSE_MOVING_COL: {
      int target = DropTargetColumn();
      // The owner is asked first, and the column moves only on an answer of 0. An owner that keeps
      // the order itself can do the move and return something else.
      if (target >= 0 && SendMessageToParent(down.col, target, GVN_MOVECOLUMN) == 0) {
        if (MoveColumn(down.col, target)) Refresh();
      }
      m_ptDropMarker = CPoint(-1, -1);
      break;
    }
    case MOUSE_MOVING_ROW: {
      int target = DropTargetRow(point);
      if (SendMessageToParent(down.row, target, GVN_MOVEROW) == 0) {
        if (MoveRow(down.row, target)) Refresh();
      }
      m_ptDropMarker = CPoint(-1, -1);
      break;
    }
    default: {
      SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
      if (!IsValid(down)) break;
      if (CGridCellBase* cell = GetCell(down.row, down.col)) {
        GetCellOrigin(down.row, down.col, &origin);
        cell->OnClick(CPoint(point.x - origin.x, point.y - origin.y), down.row, down.col);
      }
      CCellID clicked = down;
      // The header action follows only if the owner answers the click with 0, so an owner can
      // replace sorting or selection with its own handling.
      if (SendMessageToParent(down.row, down.col, NM_CLICK) == 0) {
        if (clicked.row < m_nFixedRows) OnFixedRowClick(clicked, point);
        else if (clicked.col < m_nFixedCols) OnFixedColumnClick(clicked);
      }
      break;
    }
  }
  m_MouseMode = MOUSE_NOTHING;
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  if (IsValid(down) && m_hWnd) {
    CWnd* owner = GetOwner();
    // Posted rather than sent, so the owner handles the click after this handler has returned and
    // may then change or destroy the grid. The window is checked because the calls above may
    // already have closed it.
    if (owner) owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
  }
}

void CGridCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
  int col = -1, row = -1;
  // A double click on a column divider fits that column to its contents; on a row divider it only
  // repaints. Neither counts as a double click on the cell.
  if (m_bAllowColumnResize && MouseOverColumnResizeArea(point, &col)) {
    AutoSizeColumn(col);
    Invalidate();
    return;
  }
  if (m_bAllowRowResize && MouseOverRowResizeArea(point, &row)) {
    Invalidate();
    return;
  }
  CCellID cell = GetCellFromPt(point);
  if (!IsValid(cell)) return;
  CRect text;
  if (!IsCellFixed(cell.row, cell.col) && GetTextRect(cell.row, cell.col, &text) && text.PtInRect(point))
    OnEditCell(cell.row, cell.col, point, VK_LBUTTON);
  if (CGridCellBase* c = GetCell(cell.row, cell.col)) {
    CPoint origin;
    GetCellOrigin(cell.row, cell.col, &origin);
    c->OnDblClick(CPoint(point.x - origin.x, point.y - origin.y), cell.row, cell.col);
  }
  SendMessageToParent(cell.row, cell.col, NM_DBLCLK);
}

void CGridCtrl::OnRButtonUp(UINT flags, CPoint point) {
  EndEditing();
  CCellID cell = GetCellFromPt(point);
  if (IsValid(cell)) {
    // The focus goes to the nearest scrolling cell: with 1 fixed row, a right click on the header
    // at (0,3) focuses (1,3). The cell and the owner are still told the place that was really
    // clicked.
    CCellID focus(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols));
    if (IsValid(focus)) SetFocusCell(focus.row, focus.col);
    if (CGridCellBase* c = GetCell(cell.row, cell.col)) c->OnRClick(point, cell.row, cell.col);
    SendMessageToParent(cell.row, cell.col, NM_RCLICK);
  } else {
    // The owner hears of a right click on empty space too, with -1 for both row and column.
    SendMessageToParent(-1, -1, NM_RCLICK);
  }
}

BOOL CGridCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (IsEditing()) return static_cast<BOOL>(Default());
  if (hitTest != HTCLIENT) {
    SetHotCell(-1, -1);
    return static_cast<BOOL>(Default());
  }
  switch (m_MouseMode) {
    case MOUSE_OVER_ROW_DIVIDE: SetCursor(LoadCursorByName("IDC_SPLITV")); break;
    case MOUSE_OVER_COL_DIVIDE: SetCursor(LoadCursorByName("IDC_SPLITH")); break;
    case MOUSE_DRAGGING: break;
    default: {
      // In virtual mode the cell is not asked for its cursor; looking it up would request its data
      // from the owner with each of these frequent messages.
      if (!m_bVirtualMode) {
        DWORD pos = GetMessagePos();
        // Screen coordinates are negative on a monitor left of or above the main one, so each half
        // is read as a signed short.
        CPoint p(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
        ScreenToClient(&p);
        CCellID id = GetCellFromPt(p);
        if (CGridCellBase* cell = GetCell(id.row, id.col)) return cell->OnSetCursor();
      }
      SetCursor(LoadCursor(nullptr, IDC_ARROW));
    }
  }
  return TRUE;
}
