/*
 * Paints the classic look of controls, edges and icons through a CDC, and keeps the system colours
 * those paintings use. A colour is looked up first among the changed ones and then in the classic
 * table, and cached brushes are recoloured in place to match. The drawing routines build on one
 * another: frame controls use the edges, and the edges use single lines. Icons live in two tables,
 * one for resources by number and one for icons made at run time, which decides what DestroyIcon
 * may free.
 */
#include "platform/window/UserDraw.h"

#include "platform/window/ModuleResources.h"

#include <map>
#include <memory>

namespace {

// Adds a named call to the recorder of the device context, so a recording shows the control or
// icon as one entry with its arguments. Does nothing when there is no recorder.
void Note(CDC* dc, const char* op, std::vector<int> args) {
  if (!dc || !dc->GetRecorder()) return;
  DrawCall call;
  call.op = op;
  call.args = std::move(args);
  dc->GetRecorder()->Add(std::move(call));
}

void Line(CDC* dc, int x0, int y0, int x1, int y1, COLORREF color) {
  CPen pen(PS_SOLID, 1, color);
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(x0, y0);
  dc->LineTo(x1, y1);
  // The old pen goes back before the local one is destroyed, so the device context does not keep a
  // dangling pen.
  dc->SelectObject(old);
}

// A filled triangle centred in the rectangle, with a half width of a quarter of the shorter side
// but at least 2. In a 16 by 16 box at the origin the centre is (8, 8) and s is 4, so the down
// arrow has the points (4, 6), (12, 6) and (8, 10).
void Arrow(CDC* dc, const CRect& r, UINT direction, COLORREF color) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  int s = std::max(2, std::min(r.Width(), r.Height()) / 4);
  POINT p[3];
  switch (direction) {
    case DFCS_SCROLLUP: p[0] = {cx - s, cy + s / 2}; p[1] = {cx + s, cy + s / 2}; p[2] = {cx, cy - s / 2}; break;
    case DFCS_SCROLLLEFT: p[0] = {cx + s / 2, cy - s}; p[1] = {cx + s / 2, cy + s}; p[2] = {cx - s / 2, cy}; break;
    case DFCS_SCROLLRIGHT: p[0] = {cx - s / 2, cy - s}; p[1] = {cx - s / 2, cy + s}; p[2] = {cx + s / 2, cy}; break;
    // Down is the default, so an unknown direction also draws a down arrow.
    default: p[0] = {cx - s, cy - s / 2}; p[1] = {cx + s, cy - s / 2}; p[2] = {cx, cy + s / 2}; break;
  }
  CPen pen(PS_SOLID, 1, color);
  CBrush brush(color);
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  dc->Polygon(p, 3);
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

std::map<UINT, std::unique_ptr<HICON__>>& IconResources() {
  static std::map<UINT, std::unique_ptr<HICON__>> icons;
  return icons;
}

// Keyed by the icon's own address, so DestroyIcon can tell these icons from the resource ones by a
// plain lookup.
std::map<HICON, std::unique_ptr<HICON__>>& MadeIcons() {
  static std::map<HICON, std::unique_ptr<HICON__>> icons;
  return icons;
}

std::map<int, COLORREF>& ChangedColours() {
  static std::map<int, COLORREF> colours;
  return colours;
}

// Brushes are created on first request and kept, since callers hold the raw pointers.
std::map<int, std::unique_ptr<CBrush>>& ColourBrushes() {
  static std::map<int, std::unique_ptr<CBrush>> brushes;
  return brushes;
}

COLORREF ClassicColour(int index) {
  switch (index) {
    case COLOR_SCROLLBAR: return RGB(212, 208, 200);
    case COLOR_BACKGROUND: return RGB(58, 110, 165);
    case COLOR_ACTIVECAPTION: return RGB(10, 36, 106);
    case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
    case COLOR_MENU: return RGB(212, 208, 200);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(0, 0, 0);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: return RGB(255, 255, 255);
    case COLOR_ACTIVEBORDER: return RGB(212, 208, 200);
    case COLOR_INACTIVEBORDER: return RGB(212, 208, 200);
    case COLOR_APPWORKSPACE: return RGB(128, 128, 128);
    case COLOR_HIGHLIGHT: return RGB(10, 36, 106);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(212, 208, 200);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(212, 208, 200);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(64, 64, 64);
    case COLOR_3DLIGHT: return RGB(212, 208, 200);
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    case COLOR_HOTLIGHT: return RGB(0, 0, 128);
    case COLOR_GRADIENTACTIVECAPTION: return RGB(166, 202, 240);
    case COLOR_GRADIENTINACTIVECAPTION: return RGB(192, 192, 192);
    // An index outside the table gives black.
    default: return RGB(0, 0, 0);
  }
}

// Sends the message to the window first and then down through its descendants. The child list is
// copied beforehand and checked again with IsWindow, because a handler may destroy windows on the
// way.
void SendToTree(HWND hwnd, UINT message) {
  std::vector<HWND> children;
  for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  SendMessage(hwnd, message, 0, 0);
  for (HWND c : children)
    if (IsWindow(c)) SendToTree(c, message);
}

}  // namespace

COLORREF GetSysColor(int index) {
  auto it = ChangedColours().find(index);
  return it != ChangedColours().end() ? it->second : ClassicColour(index);
}

CBrush* GetSysColorBrush(int index) {
  auto& b = ColourBrushes()[index];
  if (!b) b = std::make_unique<CBrush>(GetSysColor(index));
  return b.get();
}

BOOL SetSysColors(int count, const int* indices, const COLORREF* colours) {
  // Null arrays are accepted when the count is zero; the message is then still sent.
  if (count < 0 || (count > 0 && (!indices || !colours))) return FALSE;
  for (int i = 0; i < count; ++i) {
    // When an index occurs twice in the arrays, the later colour wins.
    ChangedColours()[indices[i]] = colours[i];
    auto it = ColourBrushes().find(indices[i]);
    // The existing brush object gets the new colour, so pointers returned earlier by
    // GetSysColorBrush stay valid and paint with it.
    if (it != ColourBrushes().end() && it->second) it->second->CreateSolidBrush(colours[i]);
  }
  // Sent after the whole loop, so a handler that reads several colours sees the complete new
  // scheme.
  for (HWND top : GetTopLevelWindows())
    if (IsWindow(top)) SendToTree(top, WM_SYSCOLORCHANGE);
  return TRUE;
}

void ResetSysColors() {
  ChangedColours().clear();
  // The overrides are already cleared, so the brushes must go back to the classic colours too, or
  // they would disagree with GetSysColor.
  for (auto& [index, brush] : ColourBrushes())
    if (brush) brush->CreateSolidBrush(ClassicColour(index));
}

// Draws up to two nested rings, the outer one first because ring shrinks r for the inner one.
// EDGE_RAISED is 0x5, an outer and an inner raised ring: a rectangle (0, 0, 20, 20) leaves (2, 2,
// 18, 18), which the caller gets back with BF_ADJUST.
BOOL DrawEdge(CDC* dc, RECT* rect, UINT edge, UINT flags) {
  if (!dc || !rect) return FALSE;
  CRect r(*rect);
  auto ring = [&](COLORREF topLeft, COLORREF bottomRight) {
    // Top and left end one pixel earlier than bottom and right, which are drawn after them, so the
    // shared corners take the bottom-right colour.
    if (flags & BF_TOP) Line(dc, r.left, r.top, r.right - 1, r.top, topLeft);
    if (flags & BF_LEFT) Line(dc, r.left, r.top, r.left, r.bottom - 1, topLeft);
    if (flags & BF_BOTTOM) Line(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, bottomRight);
    if (flags & BF_RIGHT) Line(dc, r.right - 1, r.top, r.right - 1, r.bottom, bottomRight);
    // The rectangle shrinks on all four sides, even on those whose flag is not set.
    r.DeflateRect(1, 1);
  };
  if (edge & BDR_RAISEDOUTER) ring(GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
  else if (edge & BDR_SUNKENOUTER) ring(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  if (edge & BDR_RAISEDINNER) ring(GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  else if (edge & BDR_SUNKENINNER) ring(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

// Records the call, then paints by kind; the caller's rectangle is not changed. DrawEdge works on
// copies for the same reason.
BOOL DrawFrameControl(CDC* dc, RECT* rect, UINT kind, UINT state) {
  if (!dc || !rect) return FALSE;
  CRect r(*rect);
  Note(dc, "DrawFrameControl", {r.left, r.top, r.right, r.bottom, static_cast<int>(kind), static_cast<int>(state)});
  const bool inactive = (state & DFCS_INACTIVE) != 0;
  const bool pushed = (state & DFCS_PUSHED) != 0;
  if (kind == DFC_BUTTON) {
    // The push button flag lies outside the low four bits, so it is tested before the type in
    // those bits is read.
    if (state & DFCS_BUTTONPUSH) {
      dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
      CRect e = r;
      DrawEdge(dc, &e, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
      return TRUE;
    }
    const bool radio = (state & 0xF) == DFCS_BUTTONRADIO;
    // The box is a square on the shorter side, placed at the top left of the rectangle and not
    // centred.
    int side = std::min(r.Width(), r.Height());
    CRect box(r.left, r.top, r.left + side, r.top + side);
    COLORREF face = inactive || pushed ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);
    if (radio) {
      CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
      CBrush brush(face);
      CPen* op = dc->SelectObject(&pen);
      CBrush* ob = dc->SelectObject(&brush);
      dc->Ellipse(&box);
      if (state & DFCS_CHECKED) {
        CBrush dot(GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
        dc->SelectObject(&dot);
        CRect d = box;
        // The dot keeps about the middle third: with a side of 13 it is inset by 4 and is 5 wide.
        d.DeflateRect(side / 3, side / 3);
        dc->Ellipse(&d);
      }
      dc->SelectObject(op);
      dc->SelectObject(ob);
      return TRUE;
    }
    dc->FillSolidRect(&box, face);
    CRect e = box;
    DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
    if (state & DFCS_CHECKED) {
      COLORREF mark = GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
      int x = box.left + side / 4, y = box.top + side / 2;
      // The tick is drawn twice, the second time one pixel lower, to make it thicker. For a side
      // of 13 at the origin the first pass goes from (3, 6) to (5, 8) and then up to (10, 3).
      for (int i = 0; i < 2; ++i) {
        Line(dc, x, y + i, x + side / 6, y + side / 6 + i, mark);
        Line(dc, x + side / 6, y + side / 6 + i, box.right - side / 4, box.top + side / 4 + i, mark);
      }
    }
    return TRUE;
  }
  if (kind == DFC_SCROLL) {
    UINT part = state & 0xFF;
    if (part == DFCS_SCROLLSIZEGRIP) {
      // Three diagonal ridges in the bottom right corner, with o at 2, 6 and 10; one light line
      // and two dark ones make a ridge.
      for (int i = 0; i < 3; ++i) {
        int o = 4 * i + 2;
        Line(dc, r.right - o - 1, r.bottom - 1, r.right - 1, r.bottom - o - 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        Line(dc, r.right - o, r.bottom - 1, r.right - 1, r.bottom - o, GetSysColor(COLOR_BTNSHADOW));
        Line(dc, r.right - o + 1, r.bottom - 1, r.right - 1, r.bottom - o + 1, GetSysColor(COLOR_BTNSHADOW));
      }
      return TRUE;
    }
    dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    CRect e = r;
    DrawEdge(dc, &e, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // The low two bits give the direction: 0 up, 1 down, 2 left, 3 right. The combo box button has
    // its own code and shows the down arrow.
    UINT direction = part == DFCS_SCROLLCOMBOBOX ? DFCS_SCROLLDOWN : (part & 0x3);
    CRect a = r;
    // The glyph moves one pixel with the pressed button.
    if (pushed) a.OffsetRect(1, 1);
    Arrow(dc, a, direction, GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    return TRUE;
  }
  if (kind == DFC_CAPTION) {
    // A small push button with the glyph of its command.
    dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    CRect e = r;
    DrawEdge(dc, &e, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    CRect g = r;
    g.DeflateRect(std::max(3, r.Width() / 4), std::max(3, r.Height() / 4));
    if (pushed) g.OffsetRect(1, 1);
    const COLORREF ink = GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    switch (state & 0xF) {
      case DFCS_CAPTIONCLOSE:
        for (int i = 0; i < 2; ++i) {
          Line(dc, g.left + i, g.top, g.right + i - 1, g.bottom, ink);
          Line(dc, g.right + i - 2, g.top, g.left + i - 1, g.bottom, ink);
        }
        break;
      case DFCS_CAPTIONMIN:
        dc->FillSolidRect(g.left, g.bottom - 2, g.Width(), 2, ink);
        break;
      case DFCS_CAPTIONMAX: {
        CBrush frame(ink);
        dc->FrameRect(&g, &frame);
        dc->FillSolidRect(g.left, g.top, g.Width(), 2, ink);
        break;
      }
      default: {
        CBrush frame(ink);
        // Two overlapping windows: the front one is filled with the button face after the back one
        // is framed, which hides the lines behind it.
        CRect back(g.left + 2, g.top, g.right, g.bottom - 2), front(g.left, g.top + 2, g.right - 2, g.bottom);
        dc->FrameRect(&back, &frame);
        dc->FillSolidRect(&front, GetSysColor(COLOR_BTNFACE));
        dc->FrameRect(&front, &frame);
        break;
      }
    }
    return TRUE;
  }
  // Other kinds, such as DFC_MENU, get a plain button face and still return TRUE.
  dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

void DrawFocusRect(CDC* dc, const RECT* rect) {
  if (!dc || !rect) return;
  CPen pen(PS_DOT, 1, GetSysColor(COLOR_WINDOWTEXT));
  CPen* op = dc->SelectObject(&pen);
  // The null brush leaves the inside of the rectangle unpainted.
  CGdiObject* ob = dc->SelectStockObject(NULL_BRUSH);
  dc->Rectangle(rect);
  dc->SelectObject(op);
  if (auto* b = dynamic_cast<CBrush*>(ob)) dc->SelectObject(b);
}

HICON LoadIcon(HINSTANCE, UINT resourceId) {
  // Runs before each lookup, so the module's icons are in the table even when this is the first
  // request.
  RegisterModuleResources();
  auto it = IconResources().find(resourceId);
  return it == IconResources().end() ? nullptr : it->second.get();
}

void RegisterIconResource(UINT resourceId, const Image& image) {
  auto icon = std::make_unique<HICON__>();
  icon->image = image;
  icon->name.Format("%u", resourceId);
  // Registering a number again frees the earlier icon, and handles to it end there.
  IconResources()[resourceId] = std::move(icon);
}

HICON CreateIconFromImage(const Image& image) {
  auto icon = std::make_unique<HICON__>();
  icon->image = image;
  // The address is taken before the move, since the unique_ptr is empty afterwards.
  HICON h = icon.get();
  MadeIcons()[h] = std::move(icon);
  return h;
}

// FALSE for null and for resource icons, which are not in this table.
BOOL DestroyIcon(HICON icon) { return MadeIcons().erase(icon) > 0; }

CSize GetIconSize(HICON icon) {
  return icon ? CSize(icon->image.GetWidth(), icon->image.GetHeight()) : CSize();
}

BOOL DrawIconEx(CDC* dc, int x, int y, HICON icon, int cx, int cy) {
  if (!dc || !icon) return FALSE;
  // A size of zero or less stands for the picture's own size, separately for width and height.
  if (cx <= 0) cx = icon->image.GetWidth();
  if (cy <= 0) cy = icon->image.GetHeight();
  Note(dc, "DrawIcon", {x, y, cx, cy});
  if (icon->image.IsValid()) dc->DrawImage(icon->image, CRect(x, y, x + cx, y + cy));
  return TRUE;
}

BOOL DrawState(CDC* dc, int x, int y, int cx, int cy, HICON icon, UINT flags) {
  // The low four bits hold the kind of content; kinds other than DST_ICON are refused.
  if (!dc || !icon || (flags & 0xF) != DST_ICON) return FALSE;
  return DrawIconEx(dc, x, y, icon, cx, cy);
}
