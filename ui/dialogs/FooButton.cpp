/*
 * Paints a push button in layers and tracks the small states that change its look: hot, pressed,
 * menu open and arrow clicked. Mouse and key handlers record a state and then pass the message on;
 * setters invalidate the window if it exists. OnPaint reads these states and draws frame,
 * gradient, arrow and icon, then the caption in the space left over. The caption goes through the
 * virtual DrawButtonText, so a derived class can replace the text and keep the rest.
 */
#include "ui/dialogs/FooButton.h"

#include <algorithm>

#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"

IMPLEMENT_DYNAMIC(CFooButton, CButton)

BEGIN_MESSAGE_MAP(CFooButton, CButton)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CFooButton::CFooButton() = default;

void CFooButton::SetHot(bool hot) {
  if (hot == m_hot) return;
  m_hot = hot;
  if (m_hWnd) Invalidate(FALSE);
}

// An open menu counts as pressed even though the mouse button is already up. The window test comes
// first because GetState needs a window.
bool CFooButton::IsPressed() const { return m_hWnd && (m_menuOpen || (GetState() & BST_PUSHED) != 0); }

BOOL CFooButton::SetIcon(UINT resourceId, int cx, int cy) {
  // The other overload returns TRUE even for a null icon, so m_icon is tested as well to report a
  // failed load.
  return SetIcon(LoadIcon(AfxGetResourceHandle(), resourceId), cx, cy) && m_icon;
}

BOOL CFooButton::SetIcon(HICON icon, int cx, int cy) {
  m_icon = icon;
  // A width or height of zero or less falls back to the icon's own size, separately for each axis.
  m_iconSize = icon ? CSize(cx > 0 ? cx : GetIconSize(icon).cx, cy > 0 ? cy : GetIconSize(icon).cy) : CSize();
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

void CFooButton::SetDropDown(bool dropDown) {
  m_dropDown = dropDown;
  if (!dropDown) m_arrowClicked = false;
  if (m_hWnd) Invalidate(FALSE);
}

CRect CFooButton::GetArrowRect() const {
  if (!m_dropDown || !m_hWnd) return CRect();
  CRect client;
  GetClientRect(&client);
  // On a client area 100 wide the arrow part runs from 86 to 100. On a button narrower than
  // kArrowWidth it covers the whole width.
  return CRect(std::max(client.left, client.right - kArrowWidth), client.top, client.right, client.bottom);
}

void CFooButton::OnLButtonDown(UINT flags, CPoint point) {
  // Set before the base handler runs, so that code reached from there already sees where this
  // click fell.
  m_arrowClicked = m_dropDown && GetArrowRect().PtInRect(point);
  CButton::OnLButtonDown(flags, point);
}

void CFooButton::OnLButtonDblClk(UINT flags, CPoint point) {
  // The second press of a quick pair arrives as a double click, not as a button-down, so the flag
  // has to be refreshed here too.
  m_arrowClicked = m_dropDown && GetArrowRect().PtInRect(point);
  Default();
}

void CFooButton::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // The space bar clicks the button itself, never its arrow.
  if (key == VK_SPACE) m_arrowClicked = false;
  CButton::OnKeyDown(key, repeat, flags);
}

UINT CFooButton::TrackMenu(HMENU menu) {
  if (!menu || !m_hWnd) return 0;
  CRect r;
  GetWindowRect(&r);
  m_menuOpen = true;
  // Repaints at once, because TrackPopupMenu does not return until the menu closes. TPM_RETURNCMD
  // makes it return the chosen command, and TPM_NONOTIFY keeps it from sending notifications.
  RedrawWindow();
  const UINT command = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, r.left, r.bottom, 0, m_hWnd, nullptr));
  m_menuOpen = false;
  // Cleared before returning, so a caller that needs IsArrowClicked must read it before calling
  // TrackMenu.
  m_arrowClicked = false;
  // The window may have been destroyed while the menu was open.
  if (IsWindow(m_hWnd)) Invalidate(FALSE);
  return command;
}

void CFooButton::ClearDropDownState() {
  m_menuOpen = false;
  m_arrowClicked = false;
  if (m_hWnd) {
    SetState(FALSE);
    RedrawWindow();
  }
}

void CFooButton::OnMouseMove(UINT flags, CPoint point) {
  // A TME_LEAVE request ends once the leave message is sent. Asking only when the button turns hot
  // gives one request per visit, and OnMouseLeave resets m_hot for the next.
  if (m_kind == KindPushHot && !m_hot) {
    // Lit while the pointer is on the button: the system says when it leaves.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&track);
    SetHot(true);
  }
  CButton::OnMouseMove(flags, point);
}

void CFooButton::OnMouseLeave() {
  SetHot(false);
  CButton::OnMouseLeave();
}

UINT CFooButton::TextFormat() const {
  if (m_multiLine) return DT_WORDBREAK | DT_VCENTER | 0x40000 /* DT_WORD_ELLIPSIS */ | (m_centered ? DT_CENTER : 0);
  return DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (m_centered ? DT_CENTER : 0);
}

void CFooButton::DrawKitText(CDC* dc, const CRect& client, int imageRight, bool pressed, bool enabled) {
  CString text;
  GetWindowText(text);
  CRect r = client;
  // An imageRight of 0 means no image. With a 16-pixel icon it is 20, so left-aligned text starts
  // at 25 and centred text is centred in the area from 20 on.
  if (imageRight > 0) r.left = imageRight + (m_centered ? 0 : 5);
  if (pressed) r.OffsetRect(1, 1);
  dc->SetBkMode(TRANSPARENT);
  if (!enabled) {
    // The highlight copy, one pixel down and right, must be drawn first; the grey text on top then
    // looks engraved.
    CRect shadow = r;
    shadow.OffsetRect(1, 1);
    dc->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    dc->DrawText(text, &shadow, TextFormat());
    dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  } else {
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
  }
  dc->DrawText(text, &r, TextFormat());
}

void CFooButton::DrawButtonText(CDC* dc, const CRect& client, int imageRight, bool pressed, bool enabled) {
  DrawKitText(dc, client, imageRight, pressed, enabled);
}

void CFooButton::DrawIconAndArrow(CDC* dc, const CRect& client, bool pressed, bool enabled, int* imageRight) {
  const int shift = pressed ? 1 : 0;
  if (m_dropDown) {
    const CRect arrow = GetArrowRect();
    // A groove between the face and the arrow part, then a small black
    // triangle pointing down.
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)), light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen* old = dc->SelectObject(&shadow);
    dc->MoveTo(arrow.left, client.top + 4);
    dc->LineTo(arrow.left, client.bottom - 4);
    dc->SelectObject(&light);
    dc->MoveTo(arrow.left + 1, client.top + 4);
    dc->LineTo(arrow.left + 1, client.bottom - 4);
    dc->SelectObject(old);
    const COLORREF ink = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    CPen pen(PS_SOLID, 1, ink);
    CBrush brush(ink);
    old = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    // The 2 skips the groove lines: with the arrow part from 86 to 100 the triangle is centred on
    // 94. Only the triangle takes the pressed shift; the groove stays in place.
    const int cx = (arrow.left + 2 + arrow.right) / 2 + shift, cy = (client.top + client.bottom) / 2 + shift;
    POINT tri[3] = {{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}};
    dc->Polygon(tri, 3);
    dc->SelectObject(old);
    dc->SelectObject(oldBrush);
  }
  *imageRight = 0;
  if (!m_icon) return;
  const int x = client.left + 4 + shift, y = (client.top + client.bottom - m_iconSize.cy) / 2 + shift;
  if (enabled) {
    DrawIconEx(dc, x, y, m_icon, m_iconSize.cx, m_iconSize.cy);
  } else {
    // Greyed, as the platform draws a disabled button's image.
    HICON faded = CreateIconFromImage(m_icon->image.Faded());
    DrawIconEx(dc, x, y, faded, m_iconSize.cx, m_iconSize.cy);
    DestroyIcon(faded);
  }
  *imageRight = x - shift + m_iconSize.cx;
}

void CFooButton::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  const bool pressed = IsPressed();
  const bool enabled = IsWindowEnabled();
  CRect frame = client;
  DrawFrameControl(&dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
  if (m_face == FaceGradient) {
    CRect face = client;
    // One pixel is left free all round so the gradient does not cover the frame's outer edge.
    face.DeflateRect(1, 1);
    const COLORREF bottom = m_hot ? m_faceBottomHot : m_faceBottom;
    TRIVERTEX v[2] = {
        {face.left, face.top, static_cast<WORD>(GetRValue(m_faceTop) << 8), static_cast<WORD>(GetGValue(m_faceTop) << 8),
         static_cast<WORD>(GetBValue(m_faceTop) << 8), 0},
        {face.right, face.bottom, static_cast<WORD>(GetRValue(bottom) << 8), static_cast<WORD>(GetGValue(bottom) << 8),
         static_cast<WORD>(GetBValue(bottom) << 8), 0}};
    GRADIENT_RECT mesh{0, 1};
    dc.GradientFill(v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
  }
  CFont* font = GetFont();
  if (font) dc.SelectObject(font);
  int imageRight = 0;
  DrawIconAndArrow(&dc, client, pressed, enabled, &imageRight);
  CRect text = client;
  // The caption stops at the arrow part, so long text is not drawn over the triangle.
  if (m_dropDown) text.right = GetArrowRect().left;
  DrawButtonText(&dc, text, imageRight, pressed, enabled);
}
