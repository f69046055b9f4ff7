/*
 * Shows a row or column move on screen through two popups that the grid creates and moves. The
 * drag window stores a row and column and, when painted, has the grid's cell at that place draw
 * itself into the client area. The drop marker draws nothing in its paint handler: a window region
 * cuts it to two arrows and the erase handler fills them with one colour. Each constructor
 * registers its window class, so Create can follow at once, while MoveTo does nothing until the
 * marker has a window.
 */
#include "ui/grid/GridDragWnd.h"

#include <algorithm>
#include <memory>

#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "ui/grid/GridCtrl.h"

IMPLEMENT_DYNAMIC(CGridDragCtrl, CWnd)
IMPLEMENT_DYNAMIC(CGridDropCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGridDragCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CGridDropCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
const char kDragClass[] = "MFCGridDragWnd";
const char kDropClass[] = "MFCGridDropWnd";

// Every new popup comes through here, but a class name can be registered only once, so a name
// already known returns early instead of failing and throwing.
void Register(const char* name, CBrush* background) {
  WNDCLASS wc{};
  if (GetClassInfo(AfxGetInstanceHandle(), name, &wc)) return;
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  if (!RegisterClass(&wc)) AfxThrowResourceException();
}
}  // namespace

CGridDragCtrl::CGridDragCtrl() { Register(kDragClass, GetSysColorBrush(COLOR_3DFACE)); }

BOOL CGridDragCtrl::Create(int left, int top, int right, int bottom, CGridCtrl* grid, int row, int col) {
  m_pGrid = grid;
  m_nRow = row;
  m_nCol = col;
  return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kDragClass, nullptr, WS_POPUP | WS_DISABLED, left, top,
                  right - left, bottom - top, nullptr, nullptr);
}

// Claims the erase as done, so the class brush does not flash up before OnPaint draws the cell.
BOOL CGridDragCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CGridDragCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (m_pGrid && m_pGrid->GetDoubleBuffering() && client.Width() > 0 && client.Height() > 0 &&
      dc.GetSelectedBitmap()) {
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    memory.SelectObject(&bitmap);
    OnDraw(&memory);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  } else {
    OnDraw(&dc);
  }
}

void CGridDragCtrl::OnDraw(CDC* dc) {
  if (!m_pGrid) return;
  CGridCellBase* cell = m_pGrid->GetCell(m_nRow, m_nCol);
  if (!cell) return;
  CRect client;
  GetClientRect(&client);
  cell->Draw(dc, m_nRow, m_nCol, client, TRUE);
}

void CGridDragCtrl::PostNcDestroy() {
  // The comparison leaves the grid's pointer alone if it already holds another drag window.
  // Nothing may touch the object after the delete, so it has to come from new.
  if (m_pGrid && m_pGrid->m_pDragWnd == this) m_pGrid->m_pDragWnd = nullptr;
  delete this;
}

CGridDropCtrl::CGridDropCtrl(COLORREF colour, CGridCtrl* grid) : m_pGrid(grid), m_brush(colour) {
  // The class keeps the brush of the first marker as its background.
  static CBrush first(colour);
  // The class refers to this brush beyond the life of one marker, so it is static and not m_brush.
  // Later markers of another colour still come out right because OnEraseBkgnd fills with their own
  // m_brush.
  Register(kDropClass, &first);
}

void CGridDropCtrl::PostNcDestroy() {
  if (m_pGrid && m_pGrid->m_pDropWnd == this) m_pGrid->m_pDropWnd = nullptr;
  delete this;
}

BOOL CGridDropCtrl::Create(int width, int height, bool vertical) {
  m_bVertical = vertical;
  width = std::max(width, 16);
  height = std::max(height, 16);
  // The extra 20 leaves 10 at each end for an arrow. A column marker for a height of 20 becomes 40
  // high, with arrow tips at y 9 and 30, just around the cell.
  if (vertical) height += 20;
  else width += 20;
  m_nWidth = width;
  m_nHeight = height;
  if (!CreateEx(WS_EX_TOOLWINDOW, kDropClass, nullptr, WS_POPUP | WS_DISABLED, 0, 0, width, height, nullptr,
                nullptr))
    return FALSE;
  const int w = width, h = height;
  const POINT down[] = {{8, 0}, {8, 4}, {11, 4}, {6, 9}, {1, 4}, {4, 4}, {4, 0}};
  const POINT up[] = {{4, h}, {4, h - 4}, {0, h - 4}, {6, h - 10}, {12, h - 4}, {8, h - 4}, {8, h}};
  const POINT right[] = {{0, 8}, {4, 8}, {4, 11}, {9, 6}, {4, 1}, {4, 4}, {0, 4}};
  const POINT left[] = {{w, 4}, {w - 4, 4}, {w - 4, 0}, {w - 10, 6}, {w - 4, 12}, {w - 4, 8}, {w, 8}};
  CRgn first, second;
  first.CreatePolygonRgn(vertical ? down : right, 7, ALTERNATE);
  second.CreatePolygonRgn(vertical ? up : left, 7, ALTERNATE);
  m_region.CreateRectRgn(0, 0, 0, 0);
  m_region.CombineRgn(&first, &second, RGN_OR);
  SetWindowRgn(m_hWnd, &m_region, FALSE);
  return TRUE;
}

void CGridDropCtrl::MoveTo(CWnd* grid, CPoint clientPoint) {
  if (!m_hWnd || !grid) return;
  grid->ClientToScreen(&clientPoint);
  // The offsets undo the arrows' place in the window: a column marker's tips lie at x 6 and its
  // cell starts at y 10, and a row marker has the two swapped.
  const int x = m_bVertical ? clientPoint.x - 6 : clientPoint.x - 10;
  const int y = m_bVertical ? clientPoint.y - 10 : clientPoint.y - 6;
  SetWindowPos(&wndTop, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

BOOL CGridDropCtrl::OnEraseBkgnd(CDC* dc) {
  CRect all(0, 0, m_nWidth, m_nHeight);
  dc->FillRect(&all, &m_brush);
  return TRUE;
}

void CGridDropCtrl::OnPaint() { CPaintDC dc(this); }
