// The light grid: binding, geometry, scrolling, painting and the title tip.
// Its interaction with the user and the owner is in GridTableInteraction.cpp.
#include "ui/lightgrid/GridTable.h"

#include <algorithm>

#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"

IMPLEMENT_DYNAMIC(CInputInfo, CObject)
IMPLEMENT_DYNAMIC(CInfoColumn, CObject)
IMPLEMENT_DYNAMIC(CGridCellFocus, CObject)
IMPLEMENT_DYNAMIC(CTitleTip, CWnd)
IMPLEMENT_DYNAMIC(CGridTable, CWnd)

namespace {

constexpr int kRowNumberWidth = 26;
constexpr int kBarThickness = 15;
constexpr UINT kHorizontalBarId = 10;
constexpr UINT kVerticalBarId = 9;

void RegisterClassOnce(const char* name, UINT style, int brush) {
  WNDCLASS wc{};
  if (GetClassInfo(AfxGetInstanceHandle(), name, &wc)) return;
  wc.style = style;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(brush);
  wc.lpszClassName = name;
  if (!RegisterClass(&wc)) AfxThrowResourceException();
}

}  // namespace

// ---- title tip

BEGIN_MESSAGE_MAP(CTitleTip, CWnd)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_GETDLGCODE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CTitleTip::CTitleTip() { RegisterClassOnce("CTitleTip", CS_SAVEBITS, COLOR_INFOBK); }

BOOL CTitleTip::Create(CGridTable* grid) {
  m_grid = grid;
  if (m_hWnd) return TRUE;
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "CTitleTip", nullptr, WS_POPUP | WS_BORDER, 0, 0, 0, 0, nullptr, nullptr);
}

void CTitleTip::Show(const CString& text, CRect cell, CFont* font) {
  if (!m_hWnd || !m_grid || cell.IsRectEmpty() || IsWindowVisible() || !::GetFocus()) return;
  m_grid->ClientToScreen(&cell);
  m_text = " " + text + " ";
  CClientDC dc(this);
  CFont* use = font ? font : m_grid->GetFont();
  if (use) dc.SelectObject(use);
  const CSize size = dc.GetTextExtent(m_text);
  if (cell.Width() >= size.cx) return;
  SetWindowPos(&wndTop, cell.left, cell.top, size.cx, cell.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  m_previousCapture = ::GetCapture();
  SetCapture();
  GetClientRect(&m_covered);
  Invalidate();
  UpdateWindow();
}

void CTitleTip::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, GetSysColor(COLOR_INFOBK));
  if (m_grid && m_grid->GetFont()) dc.SelectObject(m_grid->GetFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
  dc.TextOut(0, 0, m_text);
}

void CTitleTip::Hide() {
  if (!m_hWnd) return;
  if (::GetCapture() == m_hWnd) {
    if (m_previousCapture && ::IsWindow(m_previousCapture)) ::SetCapture(m_previousCapture);
    else ReleaseCapture();
  }
  m_previousCapture = nullptr;
  ShowWindow(SW_HIDE);
}

void CTitleTip::OnMouseMove(UINT flags, CPoint point) {
  if (m_covered.PtInRect(point)) return;
  Hide();
  // The move belongs to the window under the point.
  POINT screen = point;
  ClientToScreen(&screen);
  HWND under = WindowFromPoint(screen);
  if (!under || under == m_hWnd) under = m_grid ? m_grid->m_hWnd : nullptr;
  if (!under) return;
  const LRESULT hit = ::SendMessage(under, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  if (hit == HTCLIENT) {
    POINT client = screen;
    ::ScreenToClient(under, &client);
    ::PostMessage(under, WM_MOUSEMOVE, flags, MAKELPARAM(client.x, client.y));
  } else {
    ::PostMessage(under, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
  }
}

void CTitleTip::OnLButtonDown(UINT flags, CPoint point) {
  Default();
  if (m_grid && m_grid->m_hWnd) {
    POINT p = point;
    ClientToScreen(&p);
    m_grid->ScreenToClient(&p);
    m_grid->PostMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(p.x, p.y));
  }
  Hide();
}

// ---- construction and binding

CGridTable::CGridTable()
    : m_backColor(GetSysColor(COLOR_APPWORKSPACE)),
      m_textColor(RGB(0, 0, 0)),
      m_cellColor(RGB(255, 255, 255)),
      m_altTextColor(RGB(0, 0, 0)),
      m_altCellColor(RGB(230, 230, 230)),
      m_highlightTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT)),
      m_highlightColor(GetSysColor(COLOR_HIGHLIGHT)),
      m_headerTextColor(GetSysColor(COLOR_BTNTEXT)),
      m_headerColor(GetSysColor(COLOR_BTNFACE)),
      m_focus(std::make_unique<CGridCellFocus>(this)) {
  RegisterClassOnce("CGridTable", CS_DBLCLKS, COLOR_BTNFACE);
  if (auto* stock = dynamic_cast<CFont*>(GetStockObject(DEFAULT_GUI_FONT))) m_font.CreateFontIndirect(&stock->Description());
}

CGridTable::~CGridTable() {
  // The table is the owner's and may already be gone: the last messages of
  // the window (the focus leaving it) must not read it.
  m_table = nullptr;
  m_focus->m_buffer.reset();
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

void CGridTable::CreateChildren() {
  m_horizontal.Create(WS_CHILD, CRect(0, 0, 0, 0), this, kHorizontalBarId);
  m_vertical.Create(WS_CHILD | SBS_VERT, CRect(0, 0, 0, 0), this, kVerticalBarId);
  m_titleTip.Create(this);
}

BOOL CGridTable::Attach(HWND hwnd) {
  ::SetWindowLong(hwnd, GWL_EXSTYLE, ::GetWindowLong(hwnd, GWL_EXSTYLE) | WS_EX_DLGMODALFRAME);
  if (!SubclassWindow(hwnd)) return FALSE;
  CreateChildren();
  ApplyFont();
  return TRUE;
}

BOOL CGridTable::CreatePopup(const RECT& rect, CWnd* owner) {
  const CRect r(rect);
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME, "CGridTable", nullptr, WS_POPUP | WS_TABSTOP, r.left, r.top,
                r.Width(), r.Height(), owner ? owner->m_hWnd : nullptr, nullptr))
    return FALSE;
  m_notifyId = 10;
  ComputeColumnWidths();
  CreateChildren();
  ApplyFont();
  return TRUE;
}

void CGridTable::SetTable(CSqlTable* table, BOOL buildColumns, BOOL deleteOld, const CUIntArray* columnIndexes) {
  // Rebinding the table already bound must not free it under the grid.
  if (deleteOld && m_table != table) delete m_table;
  m_table = table;
  if (m_table) {
    if (buildColumns) {
      SetColumns(columnIndexes);
      ComputeColumnWidths();
    }
    m_focus->Reset();
    m_selectionList.clear();
    m_selectedRow = m_selectedColumn = -1;
  }
  if (m_hWnd) {
    UpdateScrollBars();
    Redraw(nullptr);
  }
}

void CGridTable::SetColumns(const CUIntArray* columnIndexes) {
  DeleteColumns();
  if (!m_table) return;
  if (columnIndexes) {
    for (int i = 0; i < columnIndexes->GetSize(); ++i)
      m_columns.push_back(std::make_unique<CInfoColumn>(static_cast<int>(columnIndexes->GetAt(i))));
    return;
  }
  for (int c = 0; c < m_table->GetNbColumns(); ++c)
    if (m_table->GetColumn(c)->GetFlags() & 1) m_columns.push_back(std::make_unique<CInfoColumn>(c));
}

CInfoColumn* CGridTable::FindColumn(const char* name) const {
  if (!m_table) return nullptr;
  const int index = m_table->FindColumn(name);
  if (index < 0) return nullptr;
  for (const auto& c : m_columns)
    if (c->m_tableColumn == index) return c.get();
  return nullptr;
}

void CGridTable::SetColumnInput(const char* name, CInputInfo* info) {
  std::unique_ptr<CInputInfo> owned(info);
  if (CInfoColumn* c = FindColumn(name)) c->m_input = std::move(owned);
}

void CGridTable::SetColumnInputAt(int position, CInputInfo* info) {
  std::unique_ptr<CInputInfo> owned(info);
  if (CInfoColumn* c = GetColumn(position)) c->m_input = std::move(owned);
}

CInfoColumn* CGridTable::GetColumn(int position) const {
  if (m_columns.empty()) return nullptr;
  return m_columns[std::clamp(position, 0, static_cast<int>(m_columns.size()) - 1)].get();
}

void CGridTable::DeleteColumns() { m_columns.clear(); }

CSqlField* CGridTable::FieldOf(const CInfoColumn* column) const {
  if (!m_table || !column || !TableHasColumn(m_table, column->m_tableColumn)) return nullptr;
  return m_table->GetColumn(column->m_tableColumn);
}

void CGridTable::ApplyFont() {
  if (!m_hWnd) return;
  {
    CClientDC dc(this);
    dc.SelectObject(&m_font);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    m_rowHeight = m_rowGap + tm.tmHeight + tm.tmInternalLeading + 2;
  }
  ComputeColumnWidths();
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(&m_font), FALSE);
  UpdateScrollBars();
  Redraw(nullptr);
  if (m_horizontal.m_hWnd) m_horizontal.Invalidate();
  if (m_vertical.m_hWnd) m_vertical.Invalidate();
}

void CGridTable::SetGridFont(const LOGFONT& lf) {
  m_font.CreateFontIndirect(&lf);
  ApplyFont();
}

void CGridTable::ComputeColumnWidths() {
  CDC measure;
  measure.SelectObject(&m_font);
  m_charWidth = measure.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZ").cx / 20;
  for (auto& c : m_columns) {
    CSqlField* field = FieldOf(c.get());
    if (c->m_tableColumn < 0 || !field) {
      c->m_width = 0;
      continue;
    }
    const int chars = field->GetWidth() >= 0 ? field->GetWidth() : field->GetValue()->GetSize();
    c->m_width = chars * m_charWidth;
  }
}

// ---- geometry

void CGridTable::GetDataRect(CRect* rect) const {
  CRect r;
  if (m_hWnd) GetClientRect(&r);
  r.left += m_border + (m_rowNumbers ? kRowNumberWidth : 0);
  r.top += m_border;
  r.right -= m_vScrollWidth + m_border;
  r.bottom -= m_hScrollHeight + m_border;
  *rect = r;
}

void CGridTable::GetRowHeaderArea(CRect* rect) const {
  CRect d;
  GetDataRect(&d);
  *rect = CRect(d.left - kRowNumberWidth, d.top, d.left - 1, d.bottom);
}

int CGridTable::ColumnOffset(int n) const {
  int x = 0;
  for (int i = 0; i < n && i < GetColumnCount(); ++i) x += m_columns[i]->m_width + m_columnGap;
  return x;
}

int CGridTable::MissingWidth() const {
  CRect data;
  GetDataRect(&data);
  return std::max(0, TotalColumnsWidth() - data.Width());
}

int CGridTable::TotalColumnsWidth() const {
  if (m_columns.empty()) return 0;
  int w = 0;
  for (const auto& c : m_columns) w += c->m_width;
  return w + (GetColumnCount() - 1) * m_columnGap;
}

int CGridTable::TotalHeight() const {
  const int rows = m_table ? m_table->GetNbRows() : 0;
  if (!m_headerHidden) return (rows + 1) * m_rowHeight + rows * m_rowGap;
  return rows * m_rowHeight + (rows - 1) * m_rowGap;
}

int CGridTable::TopRow() const { return m_vertical.m_hWnd ? m_vertical.GetScrollPos() : 0; }
int CGridTable::LeftPosition() const { return m_horizontal.m_hWnd ? m_horizontal.GetScrollPos() : 0; }

int CGridTable::FirstVisibleColumn() const {
  const int p = LeftPosition();
  int sum = 0;
  for (int i = 0; i < GetColumnCount(); ++i) {
    sum += m_columns[i]->m_width + (i ? m_columnGap : 0);
    if (sum > p) return i;
  }
  return std::max(GetColumnCount() - 1, 0);
}

int CGridTable::VisibleRowCount() const {
  CRect d;
  GetDataRect(&d);
  const int n = (m_rowGap + d.Height()) / std::max(1, m_rowGap + m_rowHeight);
  if (!m_headerHidden) return n >= 2 ? n - 1 : 1;
  return n > 1 ? n : 1;
}

void CGridTable::UpdateLayout() {
  m_hScrollHeight = m_vScrollWidth = 0;
  CRect d;
  GetDataRect(&d);
  const int width = TotalColumnsWidth(), height = TotalHeight();
  if (d.Width() < width) {
    m_hScrollHeight = kBarThickness;
    m_vScrollWidth = d.Height() - kBarThickness < height ? kBarThickness : 0;
  } else if (d.Height() < height) {
    m_vScrollWidth = kBarThickness;
    m_hScrollHeight = d.Width() - kBarThickness < width ? kBarThickness : 0;
  }
  GetDataRect(&d);
  if (m_vScrollWidth && m_hWnd) {
    CClientDC dc(this);
    dc.FillSolidRect(CRect(d.right, d.bottom, d.right + m_vScrollWidth, d.bottom + m_hScrollHeight), m_backColor);
  }
  if (m_vertical.m_hWnd) {
    if (m_vScrollWidth) {
      m_vertical.MoveWindow(d.right, d.top, m_vScrollWidth, d.Height());
      m_vertical.ShowWindow(SW_SHOWNA);
    } else {
      m_vertical.ShowWindow(SW_HIDE);
    }
  }
  if (m_horizontal.m_hWnd) {
    if (m_hScrollHeight) {
      m_horizontal.MoveWindow(d.left, d.bottom, d.Width(), m_hScrollHeight);
      m_horizontal.ShowWindow(SW_SHOWNA);
    } else {
      m_horizontal.ShowWindow(SW_HIDE);
    }
  }
}

void CGridTable::UpdateScrollBars() {
  UpdateLayout();
  if (!m_vertical.m_hWnd) return;
  CRect d;
  GetDataRect(&d);
  const int rows = m_table ? m_table->GetNbRows() : 0;
  m_vertical.SetScrollRange(0, std::max(rows - VisibleRowCount(), 0), FALSE);
  m_vertical.SetScrollPos(0);
  m_horizontal.SetScrollRange(0, std::max(TotalColumnsWidth() - d.Width(), 0), FALSE);
  m_horizontal.SetScrollPos(0);
}

BOOL CGridTable::GetCellRect(int column, int row, CRect* rect) const {
  if (column < 0 || column >= GetColumnCount()) return FALSE;
  const int first = FirstVisibleColumn();
  if (column < first) return FALSE;
  CRect d;
  GetDataRect(&d);
  int x = ColumnOffset(first) - LeftPosition();
  for (int c = first; c < column; ++c) x += m_columns[c]->m_width + m_columnGap;
  if (x >= d.Width()) return FALSE;
  rect->left = x;
  rect->right = x + m_columns[column]->m_width;
  if (row < 0) {
    if (m_headerHidden) return FALSE;
    rect->top = 0;
    rect->bottom = m_rowHeight;
    return TRUE;
  }
  const int top = TopRow();
  if (!m_table || row < top || row >= m_table->GetNbRows()) return FALSE;
  const int y = (m_headerHidden ? 0 : m_rowHeight + m_rowGap) + (row - top) * (m_rowHeight + m_rowGap);
  if (y >= d.Height()) return FALSE;
  rect->top = y;
  rect->bottom = y + m_rowHeight;
  return TRUE;
}

BOOL CGridTable::GetRowHeaderRect(int row, CRect* rect) const {
  if (!m_rowNumbers) return FALSE;
  rect->left = 0;
  rect->right = kRowNumberWidth - 1;
  if (row < 0) {
    if (m_headerHidden) return FALSE;
    rect->top = 0;
    rect->bottom = m_rowHeight;
    return TRUE;
  }
  CRect d;
  GetDataRect(&d);
  const int top = TopRow();
  if (!m_table || row < top || row >= m_table->GetNbRows()) return FALSE;
  const int y = (m_headerHidden ? 0 : m_rowHeight + m_rowGap) + (row - top) * (m_rowHeight + m_rowGap);
  if (y >= d.Height()) return FALSE;
  rect->top = y;
  rect->bottom = y + m_rowHeight;
  return TRUE;
}

BOOL CGridTable::CellFromPoint(int* column, int* row, CRect* rect, int x, int y) const {
  *column = *row = -1;
  if (!m_hWnd || !m_table) return FALSE;
  CRect d;
  GetDataRect(&d);
  const int first = FirstVisibleColumn();
  int left = d.left + ColumnOffset(first) - LeftPosition();
  CRect band;
  bool found = false;
  if (x >= left) {
    for (int c = first; c < GetColumnCount(); ++c) {
      const int right = left + m_columns[c]->m_width + m_columnGap;
      if (x < right) {
        *column = c;
        band.left = left;
        band.right = right;
        found = true;
        break;
      }
      left = right;
    }
  }
  if (y < d.top) return FALSE;
  const int step = m_rowHeight + m_rowGap;
  int start = d.top;
  if (!m_headerHidden) {
    if (y <= d.top + step) {
      band.top = d.top;
      band.bottom = d.top + step;
      if (rect) *rect = band;
      return found;
    }
    start += step;
  }
  const int r = TopRow() + (y - start) / std::max(1, step);
  if (r >= m_table->GetNbRows()) return FALSE;
  *row = r;
  band.top = start + (r - TopRow()) * step;
  band.bottom = band.top + step;
  if (rect) *rect = band;
  if (!found) *column = -1;
  return found;
}

BOOL CGridTable::EnsureVisible(int row, int column) {
  if (!m_vertical.m_hWnd) return FALSE;
  if (column < 0) column = FirstVisibleColumn();
  const int top = TopRow();
  if (row < 0) row = top;
  CRect d;
  GetDataRect(&d);
  int left = LeftPosition();
  const int oldLeft = left;
  if (ColumnOffset(column) < left) left = ColumnOffset(column);
  if (ColumnOffset(column + 1) > left + d.Width()) left = ColumnOffset(column + 1) - d.Width();
  int newTop = top;
  if (row < top) newTop = row;
  if (row - newTop + 1 > VisibleRowCount()) newTop = row - VisibleRowCount() + 1;
  if (left == oldLeft && newTop == top) return FALSE;
  m_horizontal.SetScrollPos(left);
  m_vertical.SetScrollPos(newTop);
  DrawCells(nullptr);
  return TRUE;
}

// ---- scrolling

void CGridTable::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (!bar || bar->m_hWnd != m_vertical.m_hWnd) {
    Default();
    return;
  }
  TakeFocus();
  int minPos = 0, maxPos = 0;
  m_vertical.GetScrollRange(&minPos, &maxPos);
  int p = m_vertical.GetScrollPos();
  switch (code) {
    case SB_LINEUP: --p; break;
    case SB_LINEDOWN: ++p; break;
    case SB_PAGEUP: p -= 10; break;
    case SB_PAGEDOWN: p += 10; break;
    case SB_TOP: p = minPos; break;
    case SB_BOTTOM: p = maxPos; break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: p = static_cast<int>(pos); break;
    default: Default(); return;
  }
  m_vertical.SetScrollPos(p);
  DrawCells(nullptr);
  DrawRowHeaders(nullptr);
  Default();
}

void CGridTable::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (!bar || bar->m_hWnd != m_horizontal.m_hWnd) {
    Default();
    return;
  }
  TakeFocus();
  int minPos = 0, maxPos = 0;
  m_horizontal.GetScrollRange(&minPos, &maxPos);
  int p = m_horizontal.GetScrollPos();
  switch (code) {
    case SB_LINELEFT: p -= m_charWidth; break;
    case SB_LINERIGHT: p += m_charWidth; break;
    case SB_PAGELEFT: p -= 10 * m_charWidth; break;
    case SB_PAGERIGHT: p += 10 * m_charWidth; break;
    case SB_LEFT: p = minPos; break;
    case SB_RIGHT: p = maxPos; break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: p = static_cast<int>(pos); break;
    default: Default(); return;
  }
  m_horizontal.SetScrollPos(p);
  DrawCells(nullptr);
  Default();
}

BOOL CGridTable::OnMouseWheel(UINT flags, short delta, CPoint point) {
  int minPos = 0, maxPos = 0;
  m_vertical.GetScrollRange(&minPos, &maxPos);
  int p = TopRow();
  p = (delta & 0x8000) ? std::min(p + 1, maxPos) : std::max(p - 1, minPos);
  SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, p), reinterpret_cast<LPARAM>(m_vertical.m_hWnd));
  Default();
  return TRUE;
}

void CGridTable::OnSize(UINT type, int cx, int cy) {
  Default();
  UpdateScrollBars();
  Invalidate();
}

// ---- painting

template <class Paint>
void CGridTable::Buffered(CDC* dc, const CRect& area, std::unique_ptr<CBitmap>* keep, Paint paint) {
  if (area.Width() <= 0 || area.Height() <= 0) return;
  std::unique_ptr<CClientDC> own;
  if (!dc) {
    own = std::make_unique<CClientDC>(this);
    dc = own.get();
  }
  CDC memory;
  memory.CreateCompatibleDC(dc);
  auto bitmap = std::make_unique<CBitmap>();
  bitmap->CreateCompatibleBitmap(dc, area.Width(), area.Height());
  memory.SelectObject(bitmap.get());
  memory.SetBkMode(TRANSPARENT);
  memory.SelectObject(&m_font);
  memory.FillSolidRect(CRect(0, 0, area.Width(), area.Height()), m_backColor);
  paint(memory);
  dc->BitBlt(area.left, area.top, area.Width(), area.Height(), &memory, 0, 0, SRCCOPY);
  memory.DeleteDC();
  if (keep) *keep = std::move(bitmap);
}

void CGridTable::OnPaint() {
  CPaintDC dc(this);
  Redraw(&dc);
}

void CGridTable::Redraw(CDC* dc) {
  if (!m_hWnd) return;
  std::unique_ptr<CClientDC> own;
  if (!dc) {
    own = std::make_unique<CClientDC>(this);
    dc = own.get();
  }
  CRect client;
  GetClientRect(&client);
  CBrush back(m_backColor);
  CBrush* oldBrush = dc->SelectObject(&back);
  dc->Rectangle(&client);
  dc->SelectObject(oldBrush);
  DrawFocusState();
  if (m_table) {
    UpdateLayout();
    DrawCells(dc);
  }
}

void CGridTable::DrawCells(CDC* dc) {
  if (!m_hWnd) return;
  CRect d;
  GetDataRect(&d);
  Buffered(dc, d, &m_cellBitmap, [&](CDC& memory) {
    const int first = FirstVisibleColumn();
    CRect cell;
    if (!m_headerHidden)
      for (int c = first; c < GetColumnCount() && GetCellRect(c, -1, &cell); ++c) DrawCell(&memory, cell, c, -1);
    if (m_table)
      for (int r = TopRow(); r < m_table->GetNbRows(); ++r) {
        if (!GetCellRect(first, r, &cell) && !m_columns.empty()) break;
        for (int c = first; c < GetColumnCount() && GetCellRect(c, r, &cell); ++c) DrawCell(&memory, cell, c, r);
        if (m_columns.empty()) break;
      }
  });
  DrawRowHeaders(dc);
}

void CGridTable::DrawRowHeaders(CDC* dc) {
  if (!m_hWnd || !m_rowNumbers) return;
  CRect area;
  GetRowHeaderArea(&area);
  Buffered(dc, area, &m_numberBitmap, [&](CDC& memory) {
    CRect cell;
    if (GetRowHeaderRect(-1, &cell)) DrawRowHeader(&memory, cell, -1);
    if (m_table)
      for (int r = TopRow(); r < m_table->GetNbRows() && GetRowHeaderRect(r, &cell); ++r) DrawRowHeader(&memory, cell, r);
  });
}

void CGridTable::DrawRow(int row, CDC* dc) {
  CRect cell;
  for (int c = FirstVisibleColumn(); c < GetColumnCount() && GetCellRect(c, row, &cell); ++c) DrawCellAt(c, row);
}

void CGridTable::DrawColumn(int column, CDC* dc) {
  if (!m_table) return;
  DrawCellAt(column, -1);
  CRect cell;
  for (int r = TopRow(); r < m_table->GetNbRows() && GetCellRect(column, r, &cell); ++r) DrawCellAt(column, r);
}

void CGridTable::DrawCellAt(int column, int row) {
  CRect cell;
  if (!m_hWnd || !GetCellRect(column, row, &cell)) return;
  CRect d;
  GetDataRect(&d);
  CRect target(cell);
  target.OffsetRect(d.left, d.top);
  target.IntersectRect(target, d);
  Buffered(nullptr, target, nullptr, [&](CDC& memory) {
    CRect local(cell);
    local.OffsetRect(d.left - target.left, d.top - target.top);
    DrawCell(&memory, local, column, row);
  });
}

void CGridTable::DrawRowHeaderAt(int row) {
  CRect cell;
  if (!m_hWnd || !GetRowHeaderRect(row, &cell)) return;
  CRect area;
  GetRowHeaderArea(&area);
  CRect target(cell);
  target.OffsetRect(area.left, area.top);
  target.IntersectRect(target, area);
  Buffered(nullptr, target, nullptr, [&](CDC& memory) {
    CRect local(cell);
    local.OffsetRect(area.left - target.left, area.top - target.top);
    DrawRowHeader(&memory, local, row);
  });
}

void CGridTable::DrawCell(CDC* dc, const CRect& rect, int column, int row) {
  CInfoColumn* info = GetColumn(column);
  if (!m_table || !info || info->m_tableColumn < 0) return;
  CSqlField* field = FieldOf(info);
  if (!field) return;
  COLORREF text = 0, back = 0;
  GetCellColors(column, row, &text, &back);
  dc->SetTextColor(text);
  dc->SetBkColor(back);
  dc->FillSolidRect(&rect, back);
  CPen outline(PS_SOLID, m_penWidth, row < 0 ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNSHADOW));
  CPen* oldPen = dc->SelectObject(&outline);
  CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
  dc->Rectangle(&rect);
  dc->SelectObject(oldPen);
  if (auto* b = dynamic_cast<CBrush*>(oldBrush)) dc->SelectObject(b);
  if (row < 0) {
    if (m_header3D) {
      CPen white(PS_SOLID, 1, RGB(255, 255, 255));
      CPen* p = dc->SelectObject(&white);
      dc->MoveTo(rect.left + 1, rect.top + 1);
      dc->LineTo(rect.left + 1, rect.bottom - 1);
      dc->MoveTo(rect.left + 1, rect.top + 1);
      dc->LineTo(rect.right - 1, rect.top + 1);
      dc->SelectObject(p);
    }
    if ((m_options & 1) && column == m_sortColumn) DrawSortArrow(dc, rect, info->m_sortDirection);
  }
  if (row >= 0 && row == m_focus->m_row && column == m_focus->m_column) {
    CRect f(rect);
    f.DeflateRect(1, 1);
    DrawFocusRect(dc, &f);
  }
  CRect t(rect);
  t.DeflateRect(3, 2);
  const bool right = row >= 0 && field->GetValue()->IsNumeric();
  dc->DrawText(m_table->GetStringAt(info->m_tableColumn, row), &t, right ? DT_RIGHT : DT_LEFT);
}

void CGridTable::DrawSortArrow(CDC* dc, const CRect& rect, int direction) {
  const int r = rect.right, m = (rect.top + rect.bottom) / 2;
  const int baseY = direction == 1 ? m - 5 : m + 5, pointY = direction == 1 ? m + 5 : m - 5;
  CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)), light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  CPen* old = dc->SelectObject(&shadow);
  dc->MoveTo(r - 12, baseY);
  dc->LineTo(r - 7, pointY);
  dc->SelectObject(&light);
  dc->LineTo(r - 2, baseY);
  dc->SelectObject(direction == 1 ? &shadow : &light);
  dc->LineTo(r - 12, baseY);
  dc->SelectObject(old);
}

void CGridTable::DrawRowHeader(CDC* dc, const CRect& rect, int row) {
  CRect r(rect);
  dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
  CPen white(PS_SOLID, 1, RGB(255, 255, 255)), shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  CPen* old = dc->SelectObject(&white);
  dc->MoveTo(r.left, r.top + 1);
  dc->LineTo(r.right, r.top + 1);
  dc->SelectObject(&shadow);
  CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
  dc->Rectangle(&r);
  if (auto* b = dynamic_cast<CBrush*>(oldBrush)) dc->SelectObject(b);
  dc->SelectObject(old);
  if (row < 0) return;
  CString number;
  number.Format("%-d", row + 1);
  const bool focusRow = row == m_focus->m_row;
  if (focusRow) DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
  dc->SetTextColor(focusRow ? RGB(255, 0, 0) : GetSysColor(COLOR_BTNTEXT));
  CRect t(r);
  t.DeflateRect(3, 2);
  dc->DrawText(number, &t, DT_RIGHT);
}

// ---- title tip on the grid's side

void CGridTable::ShowTitleTip(CPoint point) {
  if (!m_titleTipsEnabled || m_dragMode || !m_table) return;
  int column = -1, row = -1;
  CRect band;
  if (!CellFromPoint(&column, &row, &band, point.x, point.y)) return;
  const int margin = m_columnGap + 10;
  if (point.x < band.left + margin || point.x > band.right - margin) return;
  if (point.y >= band.bottom - m_rowGap && m_rowGap > 0) return;
  CInfoColumn* info = GetColumn(column);
  if (!info || info->m_tableColumn < 0) return;
  CRect cell(band);
  cell.right -= m_columnGap;
  cell.bottom -= m_rowGap;
  m_titleTip.Show(m_table->GetStringAt(info->m_tableColumn, row), cell, &m_font);
}
