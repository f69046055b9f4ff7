/*
 * Pops up a cell's text over the cell when the text is wider than the space given. Show measures
 * the text, and only if it does not fit does it place the window, make it visible and capture the
 * mouse. From then on the mouse handlers receive the input, and PassOn hides the tip and posts the
 * message to the window beneath. Show keeps the text, font and colours in members because OnPaint
 * runs later and rebuilds its font from them. A parent must be set before Show, by Create or
 * SetParentWnd.
 */
#include "ui/grid/GridTitleTip.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "sql/SqlTable.h"

IMPLEMENT_DYNAMIC(CGridTitleTip, CWnd)

BEGIN_MESSAGE_MAP(CGridTitleTip, CWnd)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {
const char kTipClass[] = "CGridTitleTip";

void RegisterTipClass() {
  WNDCLASS wc{};
  if (GetClassInfo(AfxGetInstanceHandle(), kTipClass, &wc)) return;
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_INFOBK);
  wc.lpszClassName = kTipClass;
  if (!RegisterClass(&wc)) AfxThrowResourceException();
}
}  // namespace

CGridTitleTip::CGridTitleTip() { RegisterTipClass(); }

CGridTitleTip::~CGridTitleTip() {
  // This object does not delete itself as the drag popups do; whoever owns it ends the window
  // along with it.
  if (m_hWnd) DestroyWindow();
}

BOOL CGridTitleTip::Create(CWnd* parent) {
  // Stored even when the window already exists, so a second call only changes the parent. The 10
  // by 10 size is provisional, as Show sets the real one.
  m_pParentWnd = parent;
  if (m_bCreated) return TRUE;
  m_bCreated = CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTipClass, nullptr, WS_BORDER | WS_POPUP, 0, 0, 10, 10,
                        nullptr, nullptr) != FALSE;
  return m_bCreated;
}

BOOL CGridTitleTip::DestroyWindow() {
  m_bCreated = false;
  return m_hWnd ? CWnd::DestroyWindow() : FALSE;
}

void CGridTitleTip::Show(CRect rectTitle, LPCTSTR text, CRect hover, const LOGFONT* font, COLORREF textColour,
                         COLORREF backColour) {
  if (!m_bCreated && !Create(m_pParentWnd)) return;
  // A visible tip is left as it is, so showing another cell's text takes a Hide first.
  if (rectTitle.IsRectEmpty() || IsWindowVisible() || !m_pParentWnd) return;
  m_rectHover = hover.IsRectNull() ? rectTitle : hover;
  // PtInRect leaves out the right and bottom edges; the extra 1 takes them in.
  m_rectHover.right++;
  m_rectHover.bottom++;
  m_pParentWnd->ClientToScreen(&m_rectHover);
  ScreenToClient(&m_rectHover);
  // No focus window means the user is working elsewhere, so no tip appears.
  if (!GetFocus()) return;
  m_rectTitle = CRect(-1, -1, rectTitle.Width(), rectTitle.Height() + 1);
  m_pParentWnd->ClientToScreen(&rectTitle);

  CClientDC dc(this);
  m_text = CString(" ") + text + " ";
  m_font = font ? *font : (m_pParentWnd->GetFont() ? m_pParentWnd->GetFont()->Description() : dc.CurrentFont());
  CFont tipFont;
  tipFont.CreateFontIndirect(&m_font);
  CFont* old = dc.SelectObject(&tipFont);
  int width = 0;
  if (m_text.Find('\n') >= 0) {
    CStringArray lines;
    SplitString(m_text, lines, '\n', false);
    for (int i = 0; i < lines.GetSize(); ++i) width = std::max(width, static_cast<int>(dc.GetTextExtent(lines[i]).cx));
  } else {
    width = dc.GetTextExtent(m_text).cx;
  }
  TEXTMETRIC tm;
  dc.GetTextMetrics(&tm);
  dc.SelectObject(old);
  // The width includes the two added spaces. In a cell from 200 to 300 a width of 100 fits and 101
  // brings up the tip. Emptying the text makes GetShownText report that nothing is shown.
  if (rectTitle.left + width <= rectTitle.right) {
    m_text.Empty();
    return;
  }
  m_textColour = textColour;
  m_backColour = backColour;
  // SWP_NOACTIVATE leaves the keyboard focus where it was.
  SetWindowPos(&wndTop, rectTitle.left, rectTitle.top, width, rectTitle.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  Invalidate();
  SetCapture();
}

void CGridTitleTip::Hide() {
  if (!m_hWnd) return;
  // Releases the capture only if the tip holds it, so another window's capture is not disturbed.
  if (GetCapture() == this) ReleaseCapture();
  ShowWindow(SW_HIDE);
}

void CGridTitleTip::OnPaint() {
  CPaintDC dc(this);
  CRect box;
  GetClientRect(&box);
  // 0xFF000000 stands for no colour given and selects the system's tip colours.
  dc.FillSolidRect(&box, m_backColour != 0xFF000000 ? m_backColour : GetSysColor(COLOR_INFOBK));
  dc.SetTextColor(m_textColour != 0xFF000000 ? m_textColour : GetSysColor(COLOR_INFOTEXT));
  dc.SetBkMode(TRANSPARENT);
  CFont font;
  font.CreateFontIndirect(&m_font);
  CFont* old = dc.SelectObject(&font);
  UINT format = DT_NOPREFIX | (m_text.Find('\n') >= 0 ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER);
  dc.DrawText(m_text, &box, format);
  dc.SelectObject(old);
}

// The tip is not there for the mouse: what it gets goes to the window below.
void CGridTitleTip::PassOn(UINT message, UINT flags, CPoint point) {
  // The order matters: the point is converted while it still refers to the tip, and the tip is
  // hidden before the search so that WindowFromPoint finds what lies beneath.
  ClientToScreen(&point);
  Hide();
  HWND under = WindowFromPoint(point);
  if (!under || under == m_hWnd) under = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  if (!under) return;
  CRect client;
  ::GetClientRect(under, &client);
  POINT p = point;
  ::ScreenToClient(under, &p);
  if (client.PtInRect(p)) {
    ::PostMessage(under, message, flags, MAKELPARAM(p.x, p.y));
  } else {
    // Outside the client area the target expects a non-client message, which carries the hit-test
    // code and screen coordinates instead of key flags and client ones.
    LRESULT hit = ::SendMessage(under, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    UINT nc = message == WM_MOUSEMOVE ? WM_NCMOUSEMOVE
              : message == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN
              : message == WM_LBUTTONDBLCLK ? WM_NCLBUTTONDBLCLK
                                            : WM_NCLBUTTONDOWN;
    ::PostMessage(under, nc, static_cast<WPARAM>(hit), MAKELPARAM(point.x, point.y));
  }
}

void CGridTitleTip::OnMouseMove(UINT flags, CPoint point) {
  if (!m_rectHover.PtInRect(point)) PassOn(WM_MOUSEMOVE, flags, point);
}

void CGridTitleTip::OnLButtonDown(UINT flags, CPoint point) {
  DWORD now = static_cast<DWORD>(Clock::TickCount());
  // The window class lacks CS_DBLCLKS, so double clicks are timed here. Unsigned subtraction
  // survives the tick counter's wrap: from 0xFFFFFF00 to 0x64 is 356 ms, within the 500 allowed.
  bool dbl = m_dwLastLButtonDown != 0xFFFFFFFF && now - m_dwLastLButtonDown <= m_dwDblClickMsecs;
  m_dwLastLButtonDown = now;
  PassOn(dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, flags, point);
}

void CGridTitleTip::OnRButtonDown(UINT flags, CPoint point) { PassOn(WM_RBUTTONDOWN, flags, point); }

void CGridTitleTip::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  Hide();
  // Repeat count and flags are packed back into the low and high words, as WM_KEYDOWN carries
  // them.
  if (m_pParentWnd) m_pParentWnd->PostMessage(WM_KEYDOWN, ch, MAKELPARAM(repeat, flags));
}
