/*
 * Draws the preview's horizontal and vertical rulers and the corner box that shows and changes
 * their unit. A ruler keeps a scroll offset, a zoom, a unit and a marker, set from outside; a
 * change of scale repaints at once, and StepLength turns unit and zoom into the pixel length on
 * which both the scale and the position text are built. Painting goes through an off-screen
 * bitmap. A unit picked in the corner box is not applied to the rulers here: the box sends its
 * parent a registered message, and the parent has to act on it.
 */
#include "print/Rulers.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/DC.h"
#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "platform/window/Window.h"
#include "preview/ScreenResolution.h"
#include "print/EditorChromeDialogs.h"

namespace {

// Told to the parent when the user chose a unit.
const UINT RDI_UNIT = RegisterWindowMessage("RDI_UNIT");

// The bold narrow face of the scales and the corner box.
void SelectNarrowBold(CDC* dc, CFont& font, int height) {
  LOGFONT lf;
  lf.SetFaceName("Arial Narrow");
  lf.lfHeight = -height;
  lf.lfWeight = FW_BOLD;
  font.CreateFontIndirect(&lf);
  dc->SelectObject(&font);
}

// Paints through an off-screen bitmap of the client size.
template <class Painter>
void PaintOffScreen(CWnd* wnd, Painter paint) {
  // Created before anything can fail, since BeginPaint validates the window; otherwise WM_PAINT
  // would keep coming.
  CPaintDC screen(wnd);
  CRect client;
  wnd->GetClientRect(&client);
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  if (!bitmap.CreateCompatibleBitmap(&screen, std::max(1, client.Width()), std::max(1, client.Height()))) return;
  CBitmap* old = memory.SelectObject(&bitmap);
  paint(&memory, client);
  screen.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  // The bitmap, declared after the memory context, is destroyed before it and must no longer be
  // selected by then.
  memory.SelectObject(old);
}

void Frame(CDC* dc, CRect r, int colour) {
  CBrush brush(GetSysColor(colour));
  dc->FrameRect(&r, &brush);
}

}  // namespace

// ------------------------------------------------------------- rulers

BEGIN_MESSAGE_MAP(CRuler, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CRuler::Create(const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CRuler::Repaint() {
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Clears the fields without painting. SetScrollOffset, SetUnit and SetZoom call it because a
// position taken under the old scale would point elsewhere, and they repaint afterwards
// themselves.
void CRuler::RemoveMarker() {
  if (m_markerPosition == -1) return;
  m_markerPosition = -1;
  m_markerKind = 0;
}

void CRuler::SetScrollOffset(int offset) {
  if (offset == m_offset) return;
  RemoveMarker();
  m_offset = offset;
  Repaint();
}

void CRuler::SetUnit(int unit) {
  if (unit == m_unit) return;
  RemoveMarker();
  m_unit = unit;
  Repaint();
}

void CRuler::SetZoom(double zoom) {
  if (zoom == m_zoom) return;
  RemoveMarker();
  m_zoom = zoom;
  Repaint();
}

void CRuler::SetMarker(int position, int kind) {
  if (position == m_markerPosition && kind == m_markerKind) return;
  const bool moved = position != m_markerPosition;
  m_markerPosition = position;
  m_markerKind = position == -1 ? 0 : kind;
  if (moved) Repaint();
}

// Pixels between two numbered ticks. At 96 ppi and zoom 1 a centimetre is 96 / 2.54 = 37.8 pixels;
// an unknown unit gives 0, which the callers test for before dividing.
double CRuler::StepLength() const {
  switch (m_unit) {
    case RULER_PIXELS: return 100.0 * m_zoom;
    case RULER_CENTIMETRES: return GetScreenPpi() / 2.54 * m_zoom;
    case RULER_INCHES: return GetScreenPpi() * m_zoom;
    default: return 0.0;
  }
}

CString CRuler::GetPositionText() const {
  CString text;
  const double step = StepLength();
  if (m_markerPosition == -1 || step <= 0.0) return text;
  // The marker is in window pixels, so the scroll offset is added first. At 96 ppi and zoom 1,
  // marker 100 with offset 89 is 189 pixels along, shown as 1.97 in inches and 5.0 in centimetres.
  const double along = (m_markerPosition + m_offset) / step;
  // A step stands for 100 unzoomed pixels: at zoom 2, 300 pixels along is 300 / 200 = 1.5 steps,
  // shown as 150.
  if (m_unit == RULER_PIXELS) text.Format("%d", static_cast<int>(std::lround(along * 100.0)));
  else if (m_unit == RULER_CENTIMETRES) text.Format("%.1f", along);
  else text.Format("%.2f", along);
  return text;
}

void CRuler::OnPaint() {
  PaintOffScreen(this, [this](CDC* dc, const CRect& client) { Paint(dc, client); });
}

void CRuler::Paint(CDC* dc, const CRect& client) {
  const int l = client.left, t = client.top, r = client.right, b = client.bottom;
  // The gradient runs across the ruler, from its outer edge.
  TRIVERTEX v[2] = {{l, t, 0xFF00, 0xFF00, 0xFF00, 0}, {r, b, 230 << 8, 230 << 8, 230 << 8, 0}};
  GRADIENT_RECT mesh{0, 1};
  dc->GradientFill(v, 2, &mesh, 1, m_vertical ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);

  const double s = StepLength();
  const int thickness = m_vertical ? r - l : b - t;
  CFont font;
  SelectNarrowBold(dc, font, thickness - 14);
  dc->SetBkMode(TRANSPARENT);
  CPen black(PS_SOLID, 1, RGB(0, 0, 0));
  dc->SelectObject(&black);
  // Along the ruler (x of the horizontal one, y of the vertical one) and
  // the far edge the ticks stand on.
  const int low = m_vertical ? t : l, high = m_vertical ? b : r;
  const auto tick = [&](int at, int length) {
    if (m_vertical) {
      dc->MoveTo(r - length, at);
      dc->LineTo(r, at);
    } else {
      dc->MoveTo(at, b - length);
      dc->LineTo(at, b);
    }
  };
  // No scale is drawn unless a digit is lower than a step, so numbers do not pile up at a very
  // small zoom. The test also keeps s above zero, so the loop below, which has no end condition of
  // its own, gets past high and stops.
  if (s > 0.0 && dc->GetTextExtent("1").cy < s) {
    // Steps wholly before the visible part draw nothing: start just before it.
    for (int i = std::max(0, static_cast<int>(m_offset / s) - 1);; ++i) {
      for (int j = 1; j <= 9; ++j) {
        const int at = static_cast<int>(std::trunc((i + j / 10.0) * s - m_offset + 0.5));
        if (at < low) continue;
        // Leaves the small ticks only; the outer loop ends at the numbered tick further down.
        if (at > high) break;
        tick(at, j == 5 ? 12 : 6);
      }
      if (i == 0) continue;
      const int at = static_cast<int>(std::trunc(i * s - m_offset + 0.5));
      if (at < low) continue;
      if (at > high) break;
      CString number;
      number.Format("%d", i);
      const CSize size = dc->GetTextExtent(number);
      CRect box = m_vertical ? CRect(l + 6, at - size.cy - 1, r - 8, at - 1)
                             : CRect(at - size.cx - 1, t + 6, at - 1, b - 8);
      dc->DrawText(number, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
      tick(at, 16);
    }
  }

  // Drawn after the scale so that the four nested one-pixel frames cover the tick ends at the
  // border; the marker comes last, on top.
  CRect frame = client;
  Frame(dc, frame, COLOR_3DDKSHADOW);
  frame.DeflateRect(1, 1);
  Frame(dc, frame, COLOR_BTNFACE);
  frame.DeflateRect(1, 1);
  Frame(dc, frame, COLOR_BTNFACE);
  frame.DeflateRect(1, 1);
  Frame(dc, frame, COLOR_BTNSHADOW);

  const int p = m_markerPosition;
  if (p == -1) return;
  CPen red(PS_SOLID, 2, RGB(255, 0, 0));
  dc->SelectStockObject(NULL_BRUSH);
  if (!m_vertical) {
    // Kind 0 is a red line across the ruler, any other kind a small black triangle pointing at the
    // edge the ticks stand on.
    if (m_markerKind == 0) {
      dc->SelectObject(&red);
      dc->MoveTo(p, t + 8);
      dc->LineTo(p, b - 4);
    } else {
      dc->SelectObject(&black);
      const POINT triangle[] = {{p - 2, b - 8}, {p + 2, b - 8}, {p, b - 3}};
      dc->Polygon(triangle, 3);
    }
  } else {
    CRect inner = client;
    inner.DeflateRect(3, 3);
    if (m_markerKind == 0) {
      dc->SelectObject(&red);
      dc->MoveTo(inner.left + 4, p);
      dc->LineTo(inner.right - 2, p);
    } else {
      dc->SelectObject(&black);
      const POINT triangle[] = {{inner.right - 8, p - 2}, {inner.right - 3, p}, {inner.right - 8, p + 2}};
      dc->Polygon(triangle, 3);
    }
  }
  dc->SelectStockObject(BLACK_PEN);
}

// --------------------------------------------------------- corner box

BEGIN_MESSAGE_MAP(CCornerBox, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CCornerBox::Create(const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CCornerBox::SetUnit(int unit) {
  m_unit = unit;
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

CString CCornerBox::GetUnitText() const {
  switch (m_unit) {
    case RULER_PIXELS: return "px";
    case RULER_INCHES: return "po";
    default: return "cm";
  }
}

void CCornerBox::OnPaint() {
  PaintOffScreen(this, [this](CDC* dc, const CRect& client) { Paint(dc, client); });
}

void CCornerBox::Paint(CDC* dc, const CRect& client) {
  CRect r = client;
  dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
  Frame(dc, r, COLOR_BTNFACE);
  r.DeflateRect(2, 2);
  // A raised bevel: light on the left and top, shadow on the right and bottom.
  CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)), shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  dc->SelectObject(&light);
  dc->MoveTo(r.left, r.bottom - 1);
  dc->LineTo(r.left, r.top);
  dc->LineTo(r.right - 1, r.top);
  dc->SelectObject(&shadow);
  // LineTo leaves out its last point but moves there, so the shadow carries on from the top right
  // corner and stops short of the light pixel at the bottom left.
  dc->LineTo(r.right - 1, r.bottom - 1);
  dc->LineTo(r.left, r.bottom - 1);
  dc->SelectStockObject(BLACK_PEN);
  CFont font;
  SelectNarrowBold(dc, font, 10);
  dc->SetBkMode(TRANSPARENT);
  CRect text = client;
  dc->DrawText(GetUnitText(), &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
}

void CCornerBox::OnLButtonUp(UINT, CPoint) {
  CRulerMeasurementsDialog dialog(this);
  dialog.m_unit = m_unit;
  if (dialog.DoModal() == IDOK) {
    // SetUnit changes this box alone; SendMessage returns once the parent has handled the new
    // unit. A cancelled dialog changes and sends nothing.
    SetUnit(dialog.m_unit);
    if (CWnd* parent = GetParent()) parent->SendMessage(RDI_UNIT, static_cast<WPARAM>(m_unit), 0);
  }
  Default();
}
