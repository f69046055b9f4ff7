// The light grid and the user: selection modes, the focus cell and its
// change checks, keys, clicks, header sorting, resizing drags, the context
// menu, in-place editing, and the messages to the owner.
#include <algorithm>

#include "platform/window/CommonDialogs.h"
#include "platform/window/FontDialog.h"
#include "platform/window/Menu.h"
#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "ui/dialogs/Themes.h"
#include "ui/lightgrid/ArrangeGridColumns.h"
#include "ui/lightgrid/GridTable.h"

BEGIN_MESSAGE_MAP(CGridTable, CWnd)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_CONTEXTMENU()
  ON_WM_KEYDOWN()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

namespace {
bool IsSelfOrDescendant(HWND root, HWND hwnd) { return hwnd && (hwnd == root || ::IsChild(root, hwnd)); }
}  // namespace

// ---- focus cell

void CGridCellFocus::Reset() {
  m_buffer.reset();
  if (m_grid->m_table) {
    m_buffer = std::make_unique<CSqlRecord>(m_grid->m_table->GetRecord());
    m_buffer->SetNullAll(true);
  }
  m_row = m_column = -1;
}

void CGridCellFocus::MoveTo(int row, int column) {
  const int oldRow = m_row, oldColumn = m_column;
  m_row = row;
  m_column = column;
  if (oldRow >= -1 && oldColumn >= 0) m_grid->DrawCellAt(oldColumn, oldRow);
  if (row >= 0 && column >= 0) m_grid->DrawCellAt(column, row);
  if (!m_grid->GetParent()) return;
  CheckCellChange(oldColumn, oldRow);
  CheckRowChange(oldRow);
  CSqlTable* table = m_grid->m_table;
  const WPARAM id = static_cast<WPARAM>(m_grid->NotifyId());
  if (oldRow >= 0 && oldColumn >= 0 && table && oldRow < table->GetNbRows())
    m_grid->SendToParent(GRIDTABLE_LEAVE_CELL, id, MAKELONG(oldColumn, oldRow));
  if (row >= 0 && column >= 0) m_grid->SendToParent(GRIDTABLE_FOCUS_CELL, id, MAKELONG(column, row));
}

void CGridCellFocus::CheckCellChange(int column, int row) {
  CSqlTable* table = m_grid->m_table;
  if (m_grid->m_selectionMode != GridTableCellEdit || !table || !m_buffer || column < 0 || row < 0 ||
      row >= table->GetNbRows())
    return;
  CInfoColumn* info = m_grid->GetColumn(column);
  if (!info || !TableHasColumn(table, info->m_tableColumn)) return;
  CSqlData* value = table->GetValueAt(info->m_tableColumn, row);
  CSqlData* kept = m_buffer->GetField(info->m_tableColumn)->GetValue();
  if (!value || value->Compare(*kept) == 0) return;
  m_grid->SendToParent(GRIDTABLE_CELL_CHANGED, static_cast<WPARAM>(m_grid->NotifyId()), MAKELONG(column, row));
  value->CopyTo(*kept);
}

void CGridCellFocus::CheckRowChange(int oldRow) {
  CSqlTable* table = m_grid->m_table;
  if (!m_grid->GetParent() || !m_buffer || !table) return;
  const WPARAM id = static_cast<WPARAM>(m_grid->NotifyId());
  if (m_grid->m_selectionMode == GridTableCellEdit && TableHasRow(table, oldRow)) {
    for (int c = 0; c < table->GetNbColumns() && c < m_buffer->GetFieldCount(); ++c) {
      CSqlData* value = table->GetValueAt(c, oldRow);
      if (value && value->Compare(*m_buffer->GetField(c)->GetValue()) != 0) {
        m_grid->SendToParent(GRIDTABLE_ROW_CHANGED, id, oldRow);
        break;
      }
    }
  }
  if (m_row == oldRow) return;
  m_grid->DrawRowHeaderAt(oldRow);
  m_grid->SendToParent(GRIDTABLE_LEAVE_ROW, id, oldRow);
  if (m_row == -1) {
    m_buffer->SetNullAll(true);
    return;
  }
  if (!TableHasRow(table, m_row)) return;
  table->LoadRow(m_row, m_buffer.get());
  m_grid->DrawRowHeaderAt(m_row);
  m_grid->SendToParent(GRIDTABLE_ENTER_ROW, id, m_row);
}

// ---- owner

int CGridTable::NotifyId() const {
  const int id = m_hWnd ? GetDlgCtrlID() : 0;
  return id ? id : m_notifyId;
}

LRESULT CGridTable::SendToParent(UINT message, WPARAM wParam, LPARAM lParam) const {
  CWnd* parent = GetParent();
  return parent ? parent->SendMessage(message, wParam, lParam) : 0;
}

void CGridTable::NotifyParent(int code, bool post) {
  CWnd* parent = GetParent();
  if (!parent) return;
  const WPARAM w = MAKEWPARAM(NotifyId(), code);
  if (post) parent->PostMessage(WM_COMMAND, w, reinterpret_cast<LPARAM>(m_hWnd));
  else parent->SendMessage(WM_COMMAND, w, reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- colours and selection

BOOL CGridTable::IsRowInSelection(int row) const {
  if (m_selectionMode != GridTableMultiRows && !m_multiRow) return FALSE;
  return std::find(m_selectionList.begin(), m_selectionList.end(), row) != m_selectionList.end();
}

BOOL CGridTable::IsColumnInSelection(int column) const {
  if (m_selectionMode != GridTableMultiColumns) return FALSE;
  return std::find(m_selectionList.begin(), m_selectionList.end(), column) != m_selectionList.end();
}

void CGridTable::GetCellColors(int column, int row, COLORREF* text, COLORREF* back) {
  if (row < 0 || column < 0) {
    *text = m_headerTextColor;
    *back = m_headerColor;
    return;
  }
  *text = row % 2 ? m_altTextColor : m_textColor;
  *back = row % 2 ? m_altCellColor : m_cellColor;
  bool lit = false;
  switch (m_selectionMode) {
    case GridTableSingleRow: case GridTableHoverRow: lit = row == m_selectedRow; break;
    case GridTableMultiRows: lit = IsRowInSelection(row); break;
    case GridTableSingleColumn: lit = column == m_selectedColumn; break;
    case GridTableMultiColumns: lit = IsColumnInSelection(column); break;
    case GridTableSingleCell: case GridTableCellEdit:
      lit = (row == m_selectedRow && column == m_selectedColumn) || (m_multiRow && IsRowInSelection(row));
      break;
    case GridTableRowsColumns:
      lit = IsRowInSelection(row) && IsColumnInSelection(column);
      break;
    default: break;
  }
  if (lit) {
    *text = m_highlightTextColor;
    *back = m_highlightColor;
  }
}

void CGridTable::SetSelectionMode(int mode, BOOL redraw) {
  if (m_table) {
    m_selectionList.clear();
    m_selectedRow = m_selectedColumn = -1;
  }
  m_selectionMode = mode;
  if (redraw) DrawCells(nullptr);
}

void CGridTable::SelectRow(UINT flags, int row, BOOL fromMouse) {
  if (!m_selectionEnabled) return;
  if (row == m_selectedRow && m_selectionMode == GridTableSingleRow) {
    m_selectedRow = -1;
  } else {
    const int old = m_selectedRow;
    m_selectedRow = row;
    if (old >= 0) DrawRow(old);
  }
  DrawRow(row);
  if (m_selectionMode == GridTableSingleRow) NotifyParent(GRIDTABLE_SELCHANGE);
}

void CGridTable::SelectRows(UINT flags, int row, BOOL fromMouse) {
  if (!m_selectionEnabled) return;
  auto has = [&](int r) { return std::find(m_selectionList.begin(), m_selectionList.end(), r) != m_selectionList.end(); };
  if ((flags & MK_SHIFT) && !m_selectionList.empty()) {
    const int last = m_selectionList.back();
    for (int r = std::min(last, row); r <= std::max(last, row); ++r)
      if (!has(r)) m_selectionList.push_back(r);
    m_selectedRow = row;
    DrawCells(nullptr);
    return;
  }
  if (flags & MK_CONTROL) {
    auto it = std::find(m_selectionList.begin(), m_selectionList.end(), row);
    if (it != m_selectionList.end()) {
      m_selectionList.erase(it);
      m_selectedRow = -1;
    } else {
      m_selectionList.push_back(row);
      m_selectedRow = row;
    }
    DrawRow(row);
  } else {
    m_selectionList.clear();
    m_selectedRow = m_selectedColumn = -1;
    m_selectionList.push_back(row);
    m_selectedRow = row;
    DrawCells(nullptr);
  }
  if (m_selectionMode == GridTableMultiRows) NotifyParent(GRIDTABLE_SELCHANGE);
}

void CGridTable::SelectColumn(UINT flags, int column, BOOL fromMouse) {
  if (!m_selectionEnabled) return;
  const int old = m_selectedColumn;
  m_selectedColumn = column == old ? -1 : column;
  if (old >= 0) DrawColumn(old);
  if (column != old) DrawColumn(column);
}

void CGridTable::SelectColumns(UINT flags, int column, BOOL fromMouse) {
  if (!m_selectionEnabled) return;
  if (m_selectionMode == GridTableMultiColumns) {
    auto it = std::find(m_selectionList.begin(), m_selectionList.end(), column);
    if (it != m_selectionList.end()) m_selectionList.erase(it);
    else m_selectionList.push_back(column);
  }
  DrawColumn(column);
}

void CGridTable::SelectCell(UINT flags, int row, int column, BOOL fromMouse) {
  if (!m_selectionEnabled) return;
  const int oldRow = m_selectedRow, oldColumn = m_selectedColumn;
  if (row == oldRow && column == oldColumn) {
    m_selectedRow = m_selectedColumn = -1;
  } else {
    m_selectedRow = row;
    m_selectedColumn = column;
  }
  if (oldRow >= 0 && oldColumn >= 0) DrawCellAt(oldColumn, oldRow);
  DrawCellAt(column, row);
}

void CGridTable::EditCell(UINT flags, int row, int column, BOOL fromMouse) {
  if (!m_selectionEnabled) return;
  if (m_multiRow) {
    SelectRows(flags, row, fromMouse);
    m_focus->MoveTo(row, column);
  } else {
    const int oldRow = m_selectedRow, oldColumn = m_selectedColumn;
    m_selectedRow = row;
    m_selectedColumn = column;
    if (oldRow >= 0 && oldColumn >= 0) DrawCellAt(oldColumn, oldRow);
    m_focus->MoveTo(row, column);
  }
  EnsureVisible(row, column);
  CRect cell;
  if (GetCellRect(column, row, &cell)) OpenEditor(nullptr, cell, column, row);
}

void CGridTable::SelectRowsColumns(UINT flags, int row, int column, BOOL fromMouse) {
  if (!m_selectionEnabled) return;
  const bool rows = m_selectionMode == GridTableMultiRows || m_multiRow;
  const bool columns = m_selectionMode == GridTableMultiColumns;
  auto at = [&](int v) { return std::find(m_selectionList.begin(), m_selectionList.end(), v); };
  if (rows && columns && at(row) != m_selectionList.end() && at(column) != m_selectionList.end()) {
    m_selectionList.erase(at(row));
    m_selectionList.erase(at(column));
  } else {
    if (rows) m_selectionList.push_back(row);
    if (columns) m_selectionList.push_back(column);
  }
  DrawCellAt(column, row);
}

// ---- focus of the window

void CGridTable::DrawFocusState() { DrawFocusStateFor(::GetFocus()); }

void CGridTable::DrawFocusStateFor(HWND focus) {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  CClientDC dc(this);
  if (IsSelfOrDescendant(m_hWnd, focus)) {
    DrawFocusRect(&dc, &client);
    if (m_focus->m_row == -1 && m_focus->m_column == -1 && m_selectedRow >= 0 && m_selectedColumn >= 0)
      m_focus->MoveTo(m_selectedRow, m_selectedColumn);
    if (m_focus->m_row == -1 && m_focus->m_column == -1 && m_table && m_table->GetNbRows() > 0 && !m_columns.empty())
      m_focus->MoveTo(0, 0);
  } else {
    CBrush frame(m_backColor);
    dc.FrameRect(&client, &frame);
    if (m_focus->m_row >= 0 && m_focus->m_column >= 0) m_focus->MoveTo(-1, -1);
  }
}

void CGridTable::OnSetFocus(CWnd* oldWnd) {
  Default();
  DrawFocusStateFor(m_hWnd);
}

void CGridTable::OnKillFocus(CWnd* newWnd) {
  Default();
  DrawFocusStateFor(newWnd ? newWnd->m_hWnd : nullptr);
}

void CGridTable::TakeFocus() {
  if (!::GetCapture() && ::GetFocus() && ::IsChild(m_hWnd, ::GetFocus())) SetFocus();
}

// ---- keys

BOOL CGridTable::HandleNavigationKey(UINT key) {
  if (!m_table || m_table->GetNbRows() == 0) return FALSE;
  if (key == VK_RETURN) {
    if (m_selectionMode == GridTableSingleRow) NotifyParent(GRIDTABLE_ACTIVATE);
    return FALSE;
  }
  const int rows = m_table->GetNbRows(), columns = GetColumnCount();
  const int r = m_focus->m_row, c = m_focus->m_column;
  int nr = r, nc = c;
  switch (key) {
    case VK_PRIOR: nr = std::max(r - 10, 0); break;
    case VK_NEXT: nr = std::min(r + 10, rows - 1); break;
    case VK_END: nc = std::max(columns - 1, 0); break;
    case VK_HOME: nc = 0; break;
    case VK_LEFT: if (c > 0) nc = c - 1; break;
    case VK_UP: if (r > 0) nr = r - 1; break;
    case VK_RIGHT: if (c < columns - 1) nc = c + 1; break;
    case VK_DOWN: if (r < rows - 1) nr = r + 1; break;
    default: return FALSE;
  }
  EnsureVisible(nr, nc);
  UINT flags = 0;
  if (GetKeyState(VK_CONTROL) < 0) flags |= MK_CONTROL;
  if (GetKeyState(VK_SHIFT) < 0) flags |= MK_SHIFT;
  const bool rowMoved = nr != r, columnMoved = nc != c;
  switch (m_selectionMode) {
    case GridTableSingleRow: case GridTableHoverRow: if (rowMoved) SelectRow(flags, nr, FALSE); break;
    case GridTableMultiRows: if (rowMoved) SelectRows(flags, nr, FALSE); break;
    case GridTableSingleColumn: if (columnMoved) SelectColumn(flags, nc, FALSE); break;
    case GridTableMultiColumns: if (columnMoved) SelectColumns(flags, nc, FALSE); break;
    case GridTableSingleCell: if (rowMoved || columnMoved) SelectCell(flags, nr, nc, FALSE); break;
    case GridTableRowsColumns: if (rowMoved || columnMoved) SelectRowsColumns(flags, nr, nc, FALSE); break;
    case GridTableCellEdit: if (rowMoved || columnMoved) EditCell(flags, nr, nc, FALSE); break;
    default: break;
  }
  m_focus->MoveTo(nr, nc);
  return TRUE;
}

void CGridTable::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  if (!HandleNavigationKey(ch)) Default();
}

// ---- mouse

int CGridTable::HitTest(int x, int y, int* column, int* row, CRect* rect) {
  if (m_dragMode) return m_dragMode;
  if (!m_hWnd) return GridTableHitNoWindow;
  CRect d;
  GetDataRect(&d);
  CRect band;
  if (!d.PtInRect(CPoint(x, y))) {
    CellFromPoint(column, row, &band, x, y);
    if (rect) *rect = band;
    return GridTableHitCell;
  }
  if (!CellFromPoint(column, row, &band, x, y)) return GridTableHitNothing;
  if (rect) *rect = band;
  if (x >= band.right - 4) return (m_options & 4) ? GridTableHitRightEdge : GridTableHitNothing;
  if (x < band.left + 4) return (m_options & 4) ? GridTableHitLeftEdge : GridTableHitNothing;
  if (y >= band.bottom - m_rowGap && m_rowGap > 0) return (m_options & 8) ? GridTableHitRowHeight : GridTableHitNothing;
  band.right -= m_columnGap;
  band.bottom -= m_rowGap;
  if (rect) *rect = band;
  return GridTableHitCell;
}

void CGridTable::OnClick(UINT flags, int x, int y, BOOL doubleClick) {
  if (m_dragMode) return;
  int column = -1, row = -1;
  CRect rect;
  switch (HitTest(x, y, &column, &row, &rect)) {
    case GridTableHitCell:
      if (!m_table) return;
      if (row >= 0 && row < m_table->GetNbRows()) {
        switch (m_selectionMode) {
          case GridTableSingleRow:
            SelectRow(flags, row, TRUE);
            if (doubleClick) NotifyParent(GRIDTABLE_ACTIVATE);
            break;
          case GridTableMultiRows: SelectRows(flags, row, TRUE); break;
          case GridTableSingleColumn: SelectColumn(flags, column, TRUE); break;
          case GridTableMultiColumns: SelectColumns(flags, column, TRUE); break;
          case GridTableSingleCell: SelectCell(flags, row, column, TRUE); break;
          case GridTableRowsColumns: SelectRowsColumns(flags, row, column, TRUE); break;
          case GridTableCellEdit: EditCell(flags, row, column, TRUE); break;
          default: break;
        }
        m_focus->MoveTo(row, column);
      } else {
        OnHeaderClick(doubleClick, column);
      }
      return;
    case GridTableHitRowHeight: m_dragMode = GridTableHitRowHeight; m_dragIndex = row; break;
    case GridTableHitLeftEdge: m_dragMode = GridTableHitLeftEdge; m_dragIndex = std::max(column - 1, 0); break;
    case GridTableHitRightEdge: m_dragMode = GridTableHitRightEdge; m_dragIndex = column; break;
    default: return;
  }
  m_dragX = x;
  m_dragY = y;
}

void CGridTable::OnHeaderClick(BOOL doubleClick, int column) {
  if (column < 0 || column >= GetColumnCount() || !m_table || !(m_options & 2)) return;
  CInfoColumn* info = GetColumn(column);
  if (column == m_sortColumn) info->m_sortDirection = info->m_sortDirection == 1 ? 0 : 1;
  else m_sortColumn = column;
  m_table->SortAt(info->m_tableColumn, info->m_sortDirection);
  UpdateLayout();
  SetSelectionMode(m_selectionMode, TRUE);
  if (m_selectionMode == GridTableSingleRow || m_selectionMode == GridTableMultiRows) {
    NotifyParent(GRIDTABLE_SELCHANGE);
    if (doubleClick) NotifyParent(GRIDTABLE_ACTIVATE);
  }
}

void CGridTable::OnLButtonDown(UINT flags, CPoint point) {
  Default();
  SetFocus();
  OnClick(flags, point.x, point.y, FALSE);
}

void CGridTable::OnLButtonDblClk(UINT flags, CPoint point) {
  Default();
  OnClick(flags, point.x, point.y, TRUE);
}

void CGridTable::TrackDrag(CPoint point) {
  if (m_dragMode == GridTableHitLeftEdge || m_dragMode == GridTableHitRightEdge) {
    if (CInfoColumn* c = GetColumn(m_dragIndex)) c->m_width = std::max(1, c->m_width + point.x - m_dragX);
  } else if (m_dragMode == GridTableHitRowHeight) {
    m_rowHeight = std::max(1, m_rowHeight + point.y - m_dragY);
  } else {
    return;
  }
  m_dragX = point.x;
  m_dragY = point.y;
  UpdateLayout();
  DrawCells(nullptr);
}

void CGridTable::OnMouseMove(UINT flags, CPoint point) {
  TrackDrag(point);
  if (!m_dragMode) {
    if (m_selectionMode == GridTableHoverRow && m_table) {
      int column = -1, row = -1;
      CRect band;
      CellFromPoint(&column, &row, &band, point.x, point.y);
      if (row >= 0 && row != m_selectedRow) {
        SelectRow(flags, row, TRUE);
        m_focus->MoveTo(row, std::max(column, m_focus->m_column));
      }
    }
    ShowTitleTip(point);
  }
  Default();
}

void CGridTable::OnLButtonUp(UINT flags, CPoint point) {
  TrackDrag(point);
  m_dragMode = 0;
  Default();
}

bool CGridTable::SetHitCursor(int hit) {
  switch (hit) {
    case GridTableHitCell: ::SetCursor(LoadCursor(nullptr, IDC_ARROW)); return true;
    case GridTableHitRowHeight: ::SetCursor(LoadCursorByName("IDC_SPLITV")); return true;
    case GridTableHitLeftEdge: case GridTableHitRightEdge: ::SetCursor(LoadCursorByName("IDC_SPLITH")); return true;
    default: return false;
  }
}

BOOL CGridTable::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(&p);
  int column = -1, row = -1;
  if (SetHitCursor(HitTest(p.x, p.y, &column, &row, nullptr))) return TRUE;
  return static_cast<BOOL>(Default());
}

// ---- context menu

void CGridTable::OnContextMenu(CWnd* wnd, CPoint point) {
  if (m_contextMenuEnabled) ShowContextMenu();
}

void CGridTable::ShowContextMenu() {
  HMENU menu = CreatePopupMenu();
  HMENU colours = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 1, "Réorganisation Colonnes"_w);
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING, 3, "Configuration Police");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(colours, MF_STRING, 4, "Couleur du Texte des Cellules");
  AppendMenu(colours, MF_STRING, 5, "Couleur de Fond des Cellules");
  AppendMenu(colours, MF_STRING, 6, "Couleur Alternée du Texte des Cellules"_w);
  AppendMenu(colours, MF_STRING, 7, "Couleur Alternée de Fond des Cellules"_w);
  AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(colours), "Configuration Couleurs");
  POINT p;
  GetCursorPos(&p);
  const UINT command = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, p.x, p.y, 0, m_hWnd, nullptr));
  DestroyMenu(menu);
  OnContextCommand(command);
}

void CGridTable::OnContextCommand(UINT command) {
  switch (command) {
    case 1: ArrangeColumns(); break;
    case 3: ChooseFont(); break;
    case 4: case 5: case 6: case 7: ChooseColor(static_cast<int>(command)); break;
    default: break;
  }
}

void CGridTable::ArrangeColumns() {
  if (!m_table) return;
  CArrangeGridColumns dialog(this, GetParent());
  if (dialog.DoModal() != IDOK) return;
  UpdateScrollBars();
  m_selectionList.clear();
  m_selectedRow = m_selectedColumn = -1;
  Invalidate();
  SendToParent(GRIDTABLE_COLUMNS_ARRANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CGridTable::ChooseFont() {
  LOGFONT lf = m_font.Description();
  CFontDialog dialog(&lf, CF_SCREENFONTS | CF_EFFECTS, nullptr, this);
  if (dialog.DoModal() != IDOK) return;
  dialog.GetCurrentFont(&lf);
  SetGridFont(lf);
  SendToParent(GRIDTABLE_FONT_CHANGED, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&lf));
}

void CGridTable::ChooseColor(int command) {
  COLORREF* colour = command == 4 ? &m_textColor : command == 5 ? &m_cellColor : command == 6 ? &m_altTextColor : &m_altCellColor;
  CColorDialog dialog(*colour, 0, this);
  if (dialog.DoModal() != IDOK) return;
  *colour = dialog.GetColor();
  DrawCells(nullptr);
  SendToParent(GRIDTABLE_COLORS_CHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// ---- in-place editing

void CGridTable::OpenEditor(CDC* dc, const CRect& rect, int column, int row, int) {
  CInfoColumn* info = GetColumn(column);
  if (info && info->m_input && m_selectionMode == GridTableCellEdit && m_table) {
    CRect d;
    GetDataRect(&d);
    CRect place(rect);
    place.OffsetRect(d.left, d.top);
    CWnd* editor = info->m_input->CreateEditor(this, place, column, row, m_table->GetStringAt(info->m_tableColumn, row));
    if (editor) {
      SendToParent(GRIDTABLE_EDITOR_OPENED, static_cast<WPARAM>(NotifyId()), reinterpret_cast<LPARAM>(editor));
      return;
    }
  }
  DrawCellAt(column, row);
}

void CGridTable::ActivateCell(int column, int row) {
  CRect cell;
  if (GetCellRect(column, row, &cell)) OpenEditor(nullptr, cell, column, row);
}

void CGridTable::CommitEdit(GridTableEndEdit* record) {
  CInfoColumn* info = GetColumn(record->column);
  if (!m_table || !info || !TableHasRow(m_table, record->row)) return;
  m_table->SetStringAt(info->m_tableColumn, record->row, record->text);
  m_focus->CheckCellChange(record->column, record->row);
  DrawCellAt(record->column, record->row);
}

LRESULT CGridTable::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == GRIDTABLE_END_EDIT && lParam) {
    auto* record = reinterpret_cast<GridTableEndEdit*>(lParam);
    CommitEdit(record);
    if (record->forward && GetParent()) SendToParent(GRIDTABLE_END_EDIT_FORWARD, wParam, lParam);
    else HandleNavigationKey(static_cast<UINT>(record->endKey));
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}
