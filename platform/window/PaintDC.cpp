#include "platform/window/PaintDC.h"

#include "platform/window/UserDraw.h"
#include "platform/window/WindowInternal.h"

namespace {

struct RenderSession {
  HWND root;
  CDC* target;
  DrawRecorder* recorder;
  POINT origin;  // screen position of the root window's top-left corner
};

RenderSession* g_render = nullptr;
DrawRecorder* g_paintRecorder = nullptr;

CFont& DialogFont() {
  static CFont font;
  if (!font.IsCreated()) {
    LOGFONT lf;
    lf.lfHeight = -11;  // 8 points at 96 pixels per inch
    lf.SetFaceName("MS Shell Dlg");
    font.CreateFontIndirect(&lf);
  }
  return font;
}

bool InRender(HWND hwnd) {
  return g_render && (hwnd == g_render->root || IsChild(g_render->root, hwnd));
}

// Points a context at a window: into the picture being rendered when the
// window is part of it, else to the test's recorder.
// A shaped window (SetWindowRgn) is drawn only inside its shape; `at` is
// the device point of the drawn area, `size` its extent.
void ClipToShape(CDC& dc, HWND hwnd, CPoint at, const CRect& size) {
  CRgn shape;
  if (!GetWindowRgn(hwnd, &shape)) return;
  CRect w;
  GetWindowRect(hwnd, &w);
  shape.OffsetRgn(w.left - g_render->origin.x, w.top - g_render->origin.y);
  CRgn area;
  area.CreateRectRgn(at.x, at.y, at.x + size.Width(), at.y + size.Height());
  area.CombineRgn(&area, &shape, RGN_AND);
  dc.SelectClipRgn(&area);
}

void Prepare(CDC& dc, HWND hwnd, bool client) {
  if (InRender(hwnd)) {
    dc.CreateCompatibleDC(g_render->target);
    dc.SelectObject(g_render->target->GetSelectedBitmap());
    dc.SetRecorder(g_render->recorder);
    POINT at{0, 0};
    CRect size;
    if (client) {
      ClientToScreen(hwnd, &at);
      GetClientRect(hwnd, &size);
    } else {
      CRect w;
      GetWindowRect(hwnd, &w);
      at = w.TopLeft();
      size = CRect(0, 0, w.Width(), w.Height());
    }
    dc.SetViewportOrg(at.x - g_render->origin.x, at.y - g_render->origin.y);
    dc.IntersectClipRect(0, 0, size.Width(), size.Height());
    // A child shows only within its parents' client areas (a scrolled form
    // moves its fields beyond its own edges).
    for (HWND h = hwnd; h != g_render->root && (GetWindowLong(h, GWL_STYLE) & WS_CHILD);) {
      HWND parent = GetParent(h);
      if (!parent) break;
      CRect area;
      GetClientRect(parent, &area);
      POINT origin{0, 0};
      ClientToScreen(parent, &origin);
      area.OffsetRect(origin.x - at.x, origin.y - at.y);
      dc.IntersectClipRect(area.left, area.top, area.right, area.bottom);
      h = parent;
    }
    ClipToShape(dc, hwnd, CPoint(at.x - g_render->origin.x, at.y - g_render->origin.y), size);
  } else {
    dc.SetRecorder(g_paintRecorder);
  }
  CFont* font = reinterpret_cast<CFont*>(SendMessage(hwnd, WM_GETFONT));
  dc.SelectObject(font ? font : &DialogFont());
}

void PaintScrollBars(HWND hwnd, CDC& dc);

void PaintFrame(HWND hwnd, CDC& dc) {
  CRect w;
  GetWindowRect(hwnd, &w);
  CRect r(0, 0, w.Width(), w.Height());
  DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  DWORD exStyle = static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE));
  CRect in = windowlayer::NonClientInsets(style, exStyle);
  if (in.IsRectNull()) {
    PaintScrollBars(hwnd, dc);
    return;
  }
  dc.FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
  if (style & (WS_THICKFRAME | WS_DLGFRAME)) {
    CRect e = r;
    DrawEdge(&dc, &e, EDGE_RAISED, BF_RECT);
  } else if (style & WS_BORDER) {
    CBrush frame(GetSysColor(COLOR_WINDOWFRAME));
    dc.FrameRect(&r, &frame);
  }
  if (exStyle & WS_EX_CLIENTEDGE) {
    CRect e(in.left - 2, in.top - 2, r.right - in.right + 2, r.bottom - in.bottom + 2);
    DrawEdge(&dc, &e, EDGE_SUNKEN, BF_RECT);
  }
  if ((style & WS_CAPTION) == WS_CAPTION) {
    int b = in.left;
    CRect caption(b, b, r.right - b, in.top - 1);
    // Drawn active only while the window is the active one and the desktop's
    // focus is in the process (another program's window makes it inactive).
    // A captionless popup of the window (its menu, a dropped list) leaves it active.
    HWND working = GetActiveWindow();
    while (working && (GetWindowLong(working, GWL_STYLE) & WS_CAPTION) != WS_CAPTION && GetWindow(working, GW_OWNER))
      working = GetWindow(working, GW_OWNER);
    const bool active = HasDesktopFocus() && working == hwnd;
    COLORREF c1 = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION),
             c2 = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    TRIVERTEX v[2] = {{caption.left, caption.top, static_cast<WORD>(GetRValue(c1) << 8), static_cast<WORD>(GetGValue(c1) << 8),
                       static_cast<WORD>(GetBValue(c1) << 8), 0},
                      {caption.right, caption.bottom, static_cast<WORD>(GetRValue(c2) << 8), static_cast<WORD>(GetGValue(c2) << 8),
                       static_cast<WORD>(GetBValue(c2) << 8), 0}};
    GRADIENT_RECT g{0, 1};
    dc.GradientFill(v, 2, &g, 1, GRADIENT_FILL_RECT_H);
    LOGFONT lf = dc.CurrentFont();
    lf.lfWeight = FW_BOLD;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&bold);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    CRect text = caption;
    text.DeflateRect(4, 0);
    // The icon of the system menu, then the caption, then its buttons.
    const CRect icon = windowlayer::CaptionPart(hwnd, HTSYSMENU);
    if (!icon.IsRectEmpty()) {
      auto* small = reinterpret_cast<HICON>(SendMessage(hwnd, WM_GETICON, FALSE));
      if (small) DrawIconEx(&dc, icon.left, icon.top, small, icon.Width(), icon.Height());
      text.left = icon.right + 3;
    }
    const int pressed = windowlayer::PressedCaptionButton(hwnd);
    const bool maximized = (style & WS_MAXIMIZE) != 0;
    for (int part : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
      CRect button = windowlayer::CaptionPart(hwnd, part);
      if (button.IsRectEmpty()) continue;
      text.right = std::min(text.right, button.left - 2);
      UINT glyph = part == HTCLOSE ? DFCS_CAPTIONCLOSE : part == HTMINBUTTON ? DFCS_CAPTIONMIN
                   : maximized ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX;
      const bool allowed = part == HTCLOSE || (style & (part == HTMINBUTTON ? WS_MINIMIZEBOX : WS_MAXIMIZEBOX));
      DrawFrameControl(&dc, &button, DFC_CAPTION, glyph | (pressed == part ? DFCS_PUSHED : 0) | (allowed ? 0 : DFCS_INACTIVE));
    }
    dc.DrawText(GetWindowTextString(hwnd), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    dc.SelectObject(old);
  }
  PaintScrollBars(hwnd, dc);
}

}  // namespace

void windowlayer::DrawScrollBar(CDC& dc, const ScrollBarGeometry& g) {
  const CRect& b = g.bar;
  dc.FillSolidRect(&b, GetSysColor(COLOR_SCROLLBAR));
  CRect first = g.vertical ? CRect(b.left, b.top, b.right, b.top + g.arrow) : CRect(b.left, b.top, b.left + g.arrow, b.bottom);
  CRect second = g.vertical ? CRect(b.left, b.bottom - g.arrow, b.right, b.bottom)
                            : CRect(b.right - g.arrow, b.top, b.right, b.bottom);
  const UINT inactive = g.hasThumb ? 0 : DFCS_INACTIVE;
  DrawFrameControl(&dc, &first, DFC_SCROLL, (g.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
  DrawFrameControl(&dc, &second, DFC_SCROLL, (g.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
  if (!g.hasThumb) return;
  CRect thumb = g.vertical ? CRect(b.left, b.top + g.thumbStart, b.right, b.top + g.thumbStart + g.thumbLength)
                           : CRect(b.left + g.thumbStart, b.top, b.left + g.thumbStart + g.thumbLength, b.bottom);
  dc.FillSolidRect(&thumb, GetSysColor(COLOR_BTNFACE));
  DrawEdge(&dc, &thumb, EDGE_RAISED, BF_RECT);
}

namespace {

void PaintScrollBars(HWND hwnd, CDC& dc) {
  windowlayer::ScrollBarGeometry v, h;
  const bool vertical = windowlayer::GetScrollBarGeometry(hwnd, SB_VERT, &v);
  const bool horizontal = windowlayer::GetScrollBarGeometry(hwnd, SB_HORZ, &h);
  if (vertical) windowlayer::DrawScrollBar(dc, v);
  if (horizontal) windowlayer::DrawScrollBar(dc, h);
  if (vertical && horizontal) {
    CRect corner(v.bar.left, h.bar.top, v.bar.right, h.bar.bottom);
    dc.FillSolidRect(&corner, GetSysColor(COLOR_BTNFACE));
  }
}

void RenderTree(HWND hwnd) {
  if (!IsWindow(hwnd) || !(GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE)) return;
  {
    CWindowDC frame(CWnd::FromHandle(hwnd));
    PaintFrame(hwnd, frame);
  }
  {
    CClientDC erase(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<CDC*>(&erase)));
  }
  SendMessage(hwnd, WM_PAINT);
  ValidateRect(hwnd, nullptr);
  std::vector<HWND> children;
  for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  // Bottom of the z-order first, so that the top window is painted last.
  for (auto it = children.rbegin(); it != children.rend(); ++it) RenderTree(*it);
}

}  // namespace

CClientDC::CClientDC(CWnd* wnd) : CClientDC(wnd ? wnd->m_hWnd : nullptr) {}

CClientDC::CClientDC(HWND hwnd) : m_hWnd(hwnd) { Prepare(*this, hwnd, true); }

CPaintDC::CPaintDC(CWnd* wnd) : CClientDC(wnd) {
  m_ps.hdc = this;
  HWND__* r = windowlayer::Record(m_hWnd);
  m_ps.fErase = r ? r->erase : FALSE;
  m_ps.rcPaint = r ? r->update : CRect();
  ValidateRect(m_hWnd, nullptr);
}

CPaintDC::~CPaintDC() = default;

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Prepare(*this, m_hWnd, false); }

CDC* BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  auto* dc = new CClientDC(hwnd);
  if (ps) {
    HWND__* r = windowlayer::Record(hwnd);
    ps->hdc = dc;
    ps->fErase = r ? r->erase : FALSE;
    ps->rcPaint = r ? r->update : CRect();
  }
  ValidateRect(hwnd, nullptr);
  return dc;
}

void EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (ps) delete ps->hdc;
}

DrawRecorder* SetPaintRecorder(DrawRecorder* recorder) {
  DrawRecorder* previous = g_paintRecorder;
  g_paintRecorder = recorder;
  return previous;
}

void RenderWindow(HWND window, CDC& target, DrawRecorder* recorder) {
  if (!IsWindow(window)) return;
  CRect w;
  GetWindowRect(window, &w);
  RenderSession session{window, &target, recorder, w.TopLeft()};
  RenderSession* previous = g_render;
  g_render = &session;
  // A hidden window is rendered as if shown, so that a test can look at it.
  DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  SetWindowLong(window, GWL_STYLE, static_cast<LONG>(style | WS_VISIBLE));
  RenderTree(window);
  if (IsWindow(window)) SetWindowLong(window, GWL_STYLE, static_cast<LONG>(GetWindowLong(window, GWL_STYLE) & ~WS_VISIBLE) | (style & WS_VISIBLE));
  g_render = previous;
}

bool SaveWindowPng(HWND window, const char* path, DrawRecorder* recorder) {
  if (!IsWindow(window)) return false;
  CRect w;
  GetWindowRect(window, &w);
  if (w.Width() <= 0 || w.Height() <= 0) return false;
  CImageDC image(w.Width(), w.Height(), GetSysColor(COLOR_BTNFACE));
  RenderWindow(window, image, recorder);
  return image.SavePng(path);
}

LOGFONT WindowFont(HWND hwnd) {
  CFont* font = reinterpret_cast<CFont*>(SendMessage(hwnd, WM_GETFONT));
  return font ? font->Description() : DialogFont().Description();
}
