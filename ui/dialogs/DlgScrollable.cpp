/*
 * Scrolls a dialog's client area vertically, keeping the stored position, the scroll bar and the
 * window content in step. The bar, wheel and drag handlers each work out a signed distance, and
 * ScrollBy applies it. InitScrollable fixes the content height; OnSize changes only the visible
 * height.
 */
#include "ui/dialogs/DlgScrollable.h"

#include <algorithm>

#include "platform/window/ScrollWindow.h"
#include "ui/dialogs/Themes.h"

IMPLEMENT_DYNAMIC(CDlgScrollable, CResizingDialog)

BEGIN_MESSAGE_MAP(CDlgScrollable, CResizingDialog)
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_KILLFOCUS()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CDlgScrollable::InitScrollable() {
  CResizingDialog::OnInitDialog();
  m_hCursorClose = LoadCursorByName("IDC_HAND_CLOSE");
  m_hCursorOpen = LoadCursorByName("IDC_HAND_OPEN");
  GetWindowRect(&m_rcOriginal);
  CRect client;
  GetClientRect(&client);
  m_nContentHeight = client.Height();
  m_nCurHeight = client.Height();
  m_nScrollPos = 0;
  return TRUE;
}

// Positive d moves the view down, so the content shifts up. Nothing is clamped here; the caller
// must pass a distance that keeps the position in range.
void CDlgScrollable::ScrollBy(int d) {
  if (d == 0) return;
  m_nScrollPos += d;
  SetScrollPos(SB_VERT, m_nScrollPos, TRUE);
  ::ScrollWindow(m_hWnd, 0, -d);
}

void CDlgScrollable::OnSize(UINT type, int cx, int cy) {
  CResizingDialog::OnSize(type, cx, cy);
  m_nCurHeight = cy;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  // SIF_DISABLENOSCROLL greys the bar instead of hiding it when everything fits.
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMin = 0;
  si.nMax = m_nContentHeight;
  si.nPage = static_cast<UINT>(std::max(0, cy));
  si.nPos = 0;
  SetScrollInfo(SB_VERT, &si, TRUE);
}

void CDlgScrollable::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (code > SB_THUMBTRACK) return;
  const int limit = ScrollLimit();
  // A limit of 200 gives steps of 10 and 20; a limit of 60 gives 5 and 6, because of the minimum.
  const int line = std::max(5, limit / 20), page = std::max(5, limit / 10);
  int d = 0;
  switch (code) {
    case SB_LINEUP: case SB_PAGEUP:
      if (m_nScrollPos <= 0) return;
      d = -std::min(m_nScrollPos, code == SB_LINEUP ? line : page);
      break;
    case SB_LINEDOWN: case SB_PAGEDOWN:
      if (m_nScrollPos >= limit) return;
      d = std::min(limit - m_nScrollPos, code == SB_LINEDOWN ? line : page);
      break;
    default:
      // Both thumb codes carry an absolute position, so it is turned into a distance.
      d = static_cast<int>(pos) - m_nScrollPos;
      break;
  }
  ScrollBy(d);
  Default();
}

BOOL CDlgScrollable::OnMouseWheel(UINT flags, short delta, CPoint point) {
  const int limit = ScrollLimit();
  const int step = limit / 20 > 5 ? limit / 20 : 5;
  if (delta < 0) {
    if (m_nScrollPos < limit) ScrollBy(std::min(limit - m_nScrollPos, step));
  } else if (m_nScrollPos >= 1) {
    ScrollBy(-std::min(m_nScrollPos, step));
  }
  Default();
  return TRUE;
}

void CDlgScrollable::OnLButtonDown(UINT flags, CPoint point) {
  m_bDragging = true;
  // Capture keeps moves and the button release coming when the pointer leaves the window.
  SetCapture();
  m_ptDragPoint = point;
  SetCursor(m_hCursorOpen);
}

void CDlgScrollable::OnMouseMove(UINT flags, CPoint point) {
  if (!m_bDragging) return;
  // The content follows the pointer: at position 50, a move from y 120 to 100 asks for 70. Zero is
  // applied last, so a negative limit still gives 0.
  int wanted = m_nScrollPos + (m_ptDragPoint.y - point.y);
  wanted = std::max(0, std::min(wanted, ScrollLimit()));
  m_ptDragPoint = point;
  ScrollBy(wanted - m_nScrollPos);
}

void CDlgScrollable::EndDrag() {
  m_bDragging = false;
  if (GetCapture() == this) ReleaseCapture();
  SetCursor(m_hCursorClose);
}

void CDlgScrollable::OnLButtonUp(UINT flags, CPoint point) { EndDrag(); }

void CDlgScrollable::OnKillFocus(CWnd* newWnd) {
  if (m_bDragging) EndDrag();
  Default();
}

BOOL CDlgScrollable::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (hitTest == HTCLIENT) {
    SetCursor(m_hCursorClose);
    return FALSE;
  }
  return static_cast<BOOL>(Default());
}
