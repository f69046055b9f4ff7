#include "platform/window/CommonControls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "platform/window/WindowInternal.h"

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CToolBarCtrl)

using windowlayer::Data;
using windowlayer::Record;

namespace {

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)); }
CRect Client(HWND h) {
  CRect c;
  GetClientRect(h, &c);
  return c;
}
POINT PointOf(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }
int Id(HWND h) { return GetDlgCtrlID(h); }

// Sends a notification record to the control's parent (its owner for a
// top-level control); answers the parent's reply.
LRESULT Notify(HWND h, NMHDR& header, UINT code) {
  header.hwndFrom = h;
  header.idFrom = static_cast<UINT_PTR>(Id(h));
  header.code = code;
  HWND parent = GetParent(h);
  if (!parent) return 0;
  return SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

LRESULT NotifyCode(HWND h, UINT code) {
  NMHDR header{};
  return Notify(h, header, code);
}

// A custom-draw stage announced to the parent.
LRESULT CustomDraw(HWND h, NMCUSTOMDRAW& cd, DWORD stage, CDC& dc, const CRect& rect) {
  cd.dwDrawStage = stage;
  cd.hdc = &dc;
  cd.rc = rect;
  return Notify(h, cd.hdr, NM_CUSTOMDRAW);
}

void CopyOut(const CString& text, LPTSTR buffer, int size) {
  if (!buffer || size <= 0) return;
  const int n = std::min(text.GetLength(), size - 1);
  std::memcpy(buffer, text.GetString(), static_cast<size_t>(n));
  buffer[n] = '\0';
}

// ------------------------------------------------------------ progress bar

struct ProgressData : ClassData {
  int low = 0;
  int high = 100;
  int pos = 0;
  int step = 10;
  COLORREF bar = CLR_DEFAULT;
  COLORREF back = CLR_DEFAULT;
};

int SetProgress(HWND h, ProgressData* d, long long pos) {
  const int previous = d->pos;
  d->pos = static_cast<int>(std::clamp<long long>(pos, std::min(d->low, d->high), std::max(d->low, d->high)));
  if (d->pos != previous) InvalidateRect(h, nullptr, FALSE);
  return previous;
}

void PaintProgress(HWND h, ProgressData* d) {
  CPaintDC dc(CWnd::FromHandle(h));
  CRect r = Client(h);
  dc.FillSolidRect(&r, d->back == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : d->back);
  CRect edge = r;
  DrawEdge(&dc, &edge, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  const long long span = static_cast<long long>(d->high) - d->low;
  if (span <= 0) return;
  const bool vertical = (Style(h) & PBS_VERTICAL) != 0;
  const int length = vertical ? edge.Height() : edge.Width();
  const int filled = static_cast<int>((static_cast<long long>(d->pos) - d->low) * length / span);
  const COLORREF bar = d->bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : d->bar;
  if (Style(h) & PBS_SMOOTH) {
    CRect f = vertical ? CRect(edge.left, edge.bottom - filled, edge.right, edge.bottom)
                       : CRect(edge.left, edge.top, edge.left + filled, edge.bottom);
    dc.FillSolidRect(&f, bar);
    return;
  }
  // Blocks of two thirds of the height, with a gap of two pixels.
  const int thick = vertical ? edge.Width() : edge.Height();
  const int block = std::max(2, thick * 2 / 3);
  for (int at = 0; at + 1 < filled; at += block + 2) {
    const int end = std::min(filled, at + block);
    CRect b = vertical ? CRect(edge.left + 1, edge.bottom - end, edge.right - 1, edge.bottom - at)
                       : CRect(edge.left + at, edge.top + 1, edge.left + end, edge.bottom - 1);
    dc.FillSolidRect(&b, bar);
  }
}

LRESULT ProgressProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  ProgressData* d = Data<ProgressData>(h);
  switch (message) {
    case PBM_SETRANGE: {
      const LRESULT previous = MAKELONG(static_cast<unsigned>(d->low), static_cast<unsigned>(d->high));
      d->low = static_cast<short>(LOWORD(lParam));
      d->high = static_cast<short>(HIWORD(lParam));
      SetProgress(h, d, d->pos);
      InvalidateRect(h, nullptr, FALSE);
      return previous;
    }
    case PBM_SETRANGE32: {
      const LRESULT previous = MAKELONG(static_cast<unsigned>(d->low), static_cast<unsigned>(d->high));
      d->low = static_cast<int>(static_cast<std::intptr_t>(wParam));
      d->high = static_cast<int>(lParam);
      SetProgress(h, d, d->pos);
      InvalidateRect(h, nullptr, FALSE);
      return previous;
    }
    case PBM_GETRANGE: {
      if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) *range = PBRANGE{d->low, d->high};
      return wParam ? d->low : d->high;
    }
    case PBM_SETPOS: return SetProgress(h, d, static_cast<int>(static_cast<std::intptr_t>(wParam)));
    case PBM_DELTAPOS: return SetProgress(h, d, static_cast<long long>(d->pos) + static_cast<int>(static_cast<std::intptr_t>(wParam)));
    case PBM_GETPOS: return d->pos;
    case PBM_SETSTEP: return std::exchange(d->step, static_cast<int>(static_cast<std::intptr_t>(wParam)));
    case PBM_STEPIT: {
      // Past the end the bar starts again, as the platform's does.
      long long next = static_cast<long long>(d->pos) + d->step;
      if (next > std::max(d->low, d->high)) next = std::min(d->low, d->high) + (next - std::max(d->low, d->high));
      return SetProgress(h, d, next);
    }
    case PBM_SETBARCOLOR: InvalidateRect(h, nullptr, FALSE); return std::exchange(d->bar, static_cast<COLORREF>(lParam));
    case PBM_SETBKCOLOR: InvalidateRect(h, nullptr, FALSE); return std::exchange(d->back, static_cast<COLORREF>(lParam));
    case WM_NCHITTEST: return HTCLIENT;
    case WM_PAINT: PaintProgress(h, d); return 0;
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

// ----------------------------------------------------------------- up-down

struct SpinData : ClassData {
  // The platform's default range runs from 100 down to 0.
  int low = 100;
  int high = 0;
  int pos = 0;
  int base = 10;
  HWND buddy = nullptr;
  int pressed = 0;  // +1 upper arrow, -1 lower arrow
};

bool Vertical(HWND h) { return !(Style(h) & UDS_HORZ); }

void ShowInBuddy(HWND h, SpinData* d) {
  if (!(Style(h) & UDS_SETBUDDYINT) || !IsWindow(d->buddy)) return;
  char text[40];
  if (d->base == 16) std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(d->pos));
  else std::snprintf(text, sizeof text, "%d", d->pos);
  SetWindowText(d->buddy, text);
}

// The buddy's number, when it holds one.
bool ReadBuddy(HWND h, SpinData* d) {
  if (!(Style(h) & UDS_SETBUDDYINT) || !IsWindow(d->buddy)) return true;
  CString text = GetWindowTextString(d->buddy);
  text.Remove(' ');
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  const long value = std::strtol(text.GetString(), &end, d->base == 16 ? 16 : 10);
  if (!end || *end) return false;
  if (value < std::min(d->low, d->high) || value > std::max(d->low, d->high)) return false;
  d->pos = static_cast<int>(value);
  return true;
}

void PlaceOnBuddy(HWND h, SpinData* d) {
  const DWORD style = Style(h);
  if (!(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) || !IsWindow(d->buddy) || GetParent(d->buddy) != GetParent(h)) return;
  CRect b, me;
  GetWindowRect(d->buddy, &b);
  GetWindowRect(h, &me);
  HWND parent = GetParent(h);
  POINT tl{b.left, b.top};
  ScreenToClient(parent, &tl);
  const int width = std::max(me.Width(), 16);
  const int shrunk = std::max(0, b.Width() - width);
  if (style & UDS_ALIGNRIGHT) {
    MoveWindow(d->buddy, tl.x, tl.y, shrunk, b.Height(), TRUE);
    MoveWindow(h, tl.x + shrunk, tl.y, width, b.Height(), TRUE);
  } else {
    MoveWindow(h, tl.x, tl.y, width, b.Height(), TRUE);
    MoveWindow(d->buddy, tl.x + width, tl.y, shrunk, b.Height(), TRUE);
  }
}

// One step of the arrows: the parent may refuse it (UDN_DELTAPOS); the
// position is held to the range or wraps, then the parent hears the new
// position as a scroll message.
void Spin(HWND h, SpinData* d, int direction) {
  ReadBuddy(h, d);
  // Up means towards the upper bound.
  const int delta = d->high >= d->low ? direction : -direction;
  NMUPDOWN nm{};
  nm.iPos = d->pos;
  nm.iDelta = delta;
  if (Notify(h, nm.hdr, UDN_DELTAPOS) || !IsWindow(h)) return;
  const int lo = std::min(d->low, d->high), hi = std::max(d->low, d->high);
  long long next = static_cast<long long>(d->pos) + nm.iDelta;
  if (next > hi) next = (Style(h) & UDS_WRAP) ? lo : hi;
  if (next < lo) next = (Style(h) & UDS_WRAP) ? hi : lo;
  if (next == d->pos) return;
  d->pos = static_cast<int>(next);
  ShowInBuddy(h, d);
  HWND parent = GetParent(h);
  const UINT scroll = Vertical(h) ? WM_VSCROLL : WM_HSCROLL;
  SendMessage(parent, scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<unsigned>(d->pos)), reinterpret_cast<LPARAM>(h));
  SendMessage(parent, scroll, MAKEWPARAM(SB_ENDSCROLL, static_cast<unsigned>(d->pos)), reinterpret_cast<LPARAM>(h));
}

void PaintSpin(HWND h, SpinData* d) {
  CPaintDC dc(CWnd::FromHandle(h));
  CRect r = Client(h);
  const bool vertical = Vertical(h);
  CRect a = vertical ? CRect(r.left, r.top, r.right, r.top + r.Height() / 2) : CRect(r.left + r.Width() / 2, r.top, r.right, r.bottom);
  CRect b = vertical ? CRect(r.left, a.bottom, r.right, r.bottom) : CRect(r.left, r.top, a.left, r.bottom);
  const UINT inactive = IsWindowEnabled(h) ? 0 : DFCS_INACTIVE;
  DrawFrameControl(&dc, &a, DFC_SCROLL, (vertical ? DFCS_SCROLLUP : DFCS_SCROLLRIGHT) | inactive | (d->pressed > 0 ? DFCS_PUSHED : 0));
  DrawFrameControl(&dc, &b, DFC_SCROLL, (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLLEFT) | inactive | (d->pressed < 0 ? DFCS_PUSHED : 0));
}

LRESULT SpinProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  SpinData* d = Data<SpinData>(h);
  switch (message) {
    case WM_CREATE:
      if (Style(h) & UDS_AUTOBUDDY) {
        // The buddy is the window before it in the tab order.
        d->buddy = GetWindow(h, GW_HWNDPREV);
        PlaceOnBuddy(h, d);
      }
      return 0;
    case UDM_SETRANGE:
      d->high = static_cast<short>(LOWORD(lParam));
      d->low = static_cast<short>(HIWORD(lParam));
      d->pos = std::clamp(d->pos, std::min(d->low, d->high), std::max(d->low, d->high));
      return 0;
    case UDM_SETRANGE32:
      d->low = static_cast<int>(static_cast<std::intptr_t>(wParam));
      d->high = static_cast<int>(lParam);
      d->pos = std::clamp(d->pos, std::min(d->low, d->high), std::max(d->low, d->high));
      return 0;
    case UDM_GETRANGE: return MAKELONG(static_cast<unsigned>(d->high), static_cast<unsigned>(d->low));
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = d->low;
      if (lParam) *reinterpret_cast<int*>(lParam) = d->high;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      const int previous = d->pos;
      const int wanted = message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
      d->pos = std::clamp(wanted, std::min(d->low, d->high), std::max(d->low, d->high));
      ShowInBuddy(h, d);
      return previous;
    }
    case UDM_GETPOS: {
      // The high word tells that the buddy holds no number of the range.
      const bool ok = ReadBuddy(h, d);
      return MAKELONG(static_cast<unsigned>(d->pos), ok ? 0u : 1u);
    }
    case UDM_GETPOS32: {
      const bool ok = ReadBuddy(h, d);
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
      return d->pos;
    }
    case UDM_SETBUDDY: {
      HWND previous = d->buddy;
      d->buddy = reinterpret_cast<HWND>(wParam);
      PlaceOnBuddy(h, d);
      return reinterpret_cast<LRESULT>(previous);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(d->buddy);
    case UDM_SETBASE: {
      if (wParam != 10 && wParam != 16) return 0;
      return std::exchange(d->base, static_cast<int>(wParam));
    }
    case UDM_GETBASE: return d->base;
    case UDM_SETACCEL: return TRUE;
    case UDM_GETACCEL: return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      CRect r = Client(h);
      POINT p = PointOf(lParam);
      const int direction = Vertical(h) ? (p.y < r.Height() / 2 ? 1 : -1) : (p.x >= r.Width() / 2 ? 1 : -1);
      d->pressed = direction;
      SetCapture(h);
      InvalidateRect(h, nullptr, FALSE);
      Spin(h, d, direction);
      return 0;
    }
    case WM_LBUTTONUP:
      d->pressed = 0;
      if (GetCapture() == h) ReleaseCapture();
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_KEYDOWN:
      if (Vertical(h) ? (wParam == VK_UP || wParam == VK_DOWN) : (wParam == VK_LEFT || wParam == VK_RIGHT)) {
        Spin(h, d, wParam == VK_UP || wParam == VK_RIGHT ? 1 : -1);
      }
      return 0;
    case WM_PAINT: PaintSpin(h, d); return 0;
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

// ------------------------------------------------------------- tab control

struct TabItem {
  CString text;
  int image = -1;
  LPARAM param = 0;
};

struct TabData : ClassData {
  std::vector<TabItem> items;
  int current = -1;
  HIMAGELIST images = nullptr;
};

constexpr int kTabHeight = 22;

// The tabs' rectangles along the top, each as wide as its image and text.
std::vector<CRect> TabRects(HWND h, TabData* d) {
  std::vector<CRect> rects;
  CClientDC dc(h);
  int x = 2;
  for (const TabItem& item : d->items) {
    int width = dc.GetTextExtent(item.text).cx + 12;
    if (d->images && item.image >= 0) width += d->images->cx + 4;
    rects.emplace_back(x, 2, x + width, kTabHeight);
    x += width;
  }
  return rects;
}

int TabAt(HWND h, TabData* d, POINT p) {
  const std::vector<CRect> rects = TabRects(h, d);
  for (size_t i = 0; i < rects.size(); ++i)
    if (rects[i].PtInRect(p)) return static_cast<int>(i);
  return -1;
}

// A change of tab by the user: the parent may refuse it before, and hears
// it after.
void ChooseTab(HWND h, TabData* d, int index) {
  if (index < 0 || index >= static_cast<int>(d->items.size()) || index == d->current) return;
  if (NotifyCode(h, TCN_SELCHANGING) || !IsWindow(h)) return;
  d->current = index;
  InvalidateRect(h, nullptr, TRUE);
  NotifyCode(h, TCN_SELCHANGE);
}

void PaintTabs(HWND h, TabData* d) {
  CPaintDC dc(CWnd::FromHandle(h));
  CRect r = Client(h);
  CRect body(r.left, kTabHeight, r.right, r.bottom);
  DrawEdge(&dc, &body, EDGE_RAISED, BF_RECT);
  const std::vector<CRect> rects = TabRects(h, d);
  dc.SetBkMode(TRANSPARENT);
  for (size_t i = 0; i < rects.size(); ++i) {
    const bool current = static_cast<int>(i) == d->current;
    CRect t = rects[i];
    if (current) t.InflateRect(2, 2, 2, 1);
    dc.FillSolidRect(&t, GetSysColor(COLOR_BTNFACE));
    DrawEdge(&dc, &t, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    int x = t.left + 6;
    const TabItem& item = d->items[i];
    if (d->images && item.image >= 0) {
      ImageList_Draw(d->images, item.image, &dc, x, t.top + (t.Height() - d->images->cy) / 2, ILD_TRANSPARENT);
      x += d->images->cx + 4;
    }
    CRect text(x, t.top, t.right - 4, t.bottom);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc.DrawText(item.text, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (current && GetFocus() == h) {
      CRect f = text;
      f.DeflateRect(-2, 3);
      DrawFocusRect(&dc, &f);
    }
  }
}

void ReadTab(const TCITEM* tc, TabItem& item) {
  if (tc->mask & TCIF_TEXT) item.text = tc->pszText ? tc->pszText : "";
  if (tc->mask & TCIF_IMAGE) item.image = tc->iImage;
  if (tc->mask & TCIF_PARAM) item.param = tc->lParam;
}

LRESULT TabProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  TabData* d = Data<TabData>(h);
  const int count = static_cast<int>(d->items.size());
  const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
  switch (message) {
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(d->images);
    case TCM_SETIMAGELIST: {
      HIMAGELIST previous = d->images;
      d->images = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case TCM_GETITEMCOUNT: return count;
    case TCM_INSERTITEM: {
      auto* tc = reinterpret_cast<const TCITEM*>(lParam);
      if (!tc || index < 0) return -1;
      TabItem item;
      ReadTab(tc, item);
      const int at = std::min(index, count);
      d->items.insert(d->items.begin() + at, item);
      if (d->current < 0) d->current = 0;
      else if (d->current >= at && count > 0) ++d->current;
      InvalidateRect(h, nullptr, TRUE);
      return at;
    }
    case TCM_SETITEM:
    case TCM_GETITEM: {
      auto* tc = reinterpret_cast<TCITEM*>(lParam);
      if (!tc || index < 0 || index >= count) return FALSE;
      TabItem& item = d->items[index];
      if (message == TCM_SETITEM) {
        ReadTab(tc, item);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
      }
      if (tc->mask & TCIF_TEXT) CopyOut(item.text, tc->pszText, tc->cchTextMax);
      if (tc->mask & TCIF_IMAGE) tc->iImage = item.image;
      if (tc->mask & TCIF_PARAM) tc->lParam = item.param;
      return TRUE;
    }
    case TCM_DELETEITEM:
      if (index < 0 || index >= count) return FALSE;
      d->items.erase(d->items.begin() + index);
      if (d->current == index) d->current = d->items.empty() ? -1 : std::min(index, count - 2);
      else if (d->current > index) --d->current;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case TCM_DELETEALLITEMS:
      d->items.clear();
      d->current = -1;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case TCM_GETITEMRECT: {
      auto* out = reinterpret_cast<RECT*>(lParam);
      const std::vector<CRect> rects = TabRects(h, d);
      if (!out || index < 0 || index >= count) return FALSE;
      *out = rects[index];
      return TRUE;
    }
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS: return d->current;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
      // Set by the program: no notification.
      if (index < 0 || index >= count) return -1;
      const int previous = d->current;
      d->current = index;
      InvalidateRect(h, nullptr, TRUE);
      return previous;
    }
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!info) return -1;
      const int at = TabAt(h, d, info->pt);
      info->flags = at < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
      return at;
    }
    case TCM_ADJUSTRECT: {
      // The display area lies inside the body's edge, below the tabs.
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      if (wParam) {
        r->left -= 4;
        r->right += 4;
        r->bottom += 4;
        r->top -= kTabHeight + 4;
      } else {
        r->left += 4;
        r->right -= 4;
        r->bottom -= 4;
        r->top += kTabHeight + 4;
      }
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
      const int at = TabAt(h, d, PointOf(lParam));
      if (at >= 0) {
        SetFocus(h);
        ChooseTab(h, d, at);
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_LEFT) ChooseTab(h, d, d->current - 1);
      else if (wParam == VK_RIGHT) ChooseTab(h, d, d->current + 1);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_PAINT: PaintTabs(h, d); return 0;
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace

// --------------------------------------------------------------- tree view

// An item of a tree: its children are kept in order.
struct TREEITEM {
  CString text;
  int image = 0;
  int selectedImage = 0;
  LPARAM param = 0;
  UINT state = 0;
  int childrenFlag = 0;  // I_CHILDRENCALLBACK and the like are not kept
  TREEITEM* parent = nullptr;
  std::vector<std::unique_ptr<TREEITEM>> children;
};

namespace {

struct TreeData : ClassData {
  TREEITEM root;
  TREEITEM* selected = nullptr;
  int top = 0;  // first visible row
  int indent = 19;
  int itemHeight = 0;  // 0: from the font
  HIMAGELIST images = nullptr;
  HIMAGELIST stateImages = nullptr;
  COLORREF back = CLR_NONE;
  COLORREF textColor = CLR_NONE;
  int count = 0;
};

TREEITEM* Resolve(TreeData* d, HTREEITEM item) {
  if (!item || item == TVI_ROOT) return &d->root;
  return item;
}

bool Expanded(const TREEITEM* item) { return (item->state & TVIS_EXPANDED) != 0; }

// The rows shown: items whose ancestors are all expanded, in order.
void Rows(TREEITEM* item, std::vector<TREEITEM*>& rows) {
  for (auto& c : item->children) {
    rows.push_back(c.get());
    if (Expanded(c.get())) Rows(c.get(), rows);
  }
}

std::vector<TREEITEM*> VisibleRows(TreeData* d) {
  std::vector<TREEITEM*> rows;
  Rows(&d->root, rows);
  return rows;
}

int Level(const TREEITEM* item) {
  int level = 0;
  for (const TREEITEM* p = item->parent; p && p->parent; p = p->parent) ++level;
  return level;
}

int RowHeight(HWND h, TreeData* d) {
  if (d->itemHeight > 0) return d->itemHeight;
  CClientDC dc(h);
  int height = dc.GetTextExtent("Ag").cy + 3;
  if (d->images) height = std::max(height, d->images->cy + 1);
  return height;
}

bool HasRootLines(HWND h) { return (Style(h) & (TVS_LINESATROOT)) != 0; }

// Where the label of a row starts: its indent, the button column when the
// style asks for buttons at the root, the image.
int LabelLeft(HWND h, TreeData* d, const TREEITEM* item) {
  int x = Level(item) * d->indent + (HasRootLines(h) ? d->indent : 0);
  if (d->images) x += d->images->cx + 3;
  return x + 2;
}

CRect RowRect(HWND h, TreeData* d, int row) {
  const int height = RowHeight(h, d);
  return CRect(0, (row - d->top) * height, Client(h).right, (row - d->top + 1) * height);
}

int RowOf(TreeData* d, const TREEITEM* item) {
  const std::vector<TREEITEM*> rows = VisibleRows(d);
  auto it = std::find(rows.begin(), rows.end(), item);
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

void FillItem(const TREEITEM* item, TVITEM& out) {
  out.hItem = const_cast<TREEITEM*>(item);
  out.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
  out.state = item->state;
  out.stateMask = 0xFFFF;
  out.pszText = const_cast<LPTSTR>(item->text.GetString());
  out.iImage = item->image;
  out.iSelectedImage = item->selectedImage;
  out.cChildren = item->children.empty() ? 0 : 1;
  out.lParam = item->param;
}

LRESULT NotifyTree(HWND h, UINT code, UINT action, const TREEITEM* oldItem, const TREEITEM* newItem) {
  NMTREEVIEW nm{};
  nm.action = action;
  if (oldItem) FillItem(oldItem, nm.itemOld);
  if (newItem) FillItem(newItem, nm.itemNew);
  return Notify(h, nm.hdr, code);
}

void EnsureRowVisible(HWND h, TreeData* d, const TREEITEM* item) {
  for (TREEITEM* p = item->parent; p && p != &d->root; p = p->parent) p->state |= TVIS_EXPANDED;
  const int row = RowOf(d, item);
  if (row < 0) return;
  const int per = std::max(1, Client(h).Height() / RowHeight(h, d));
  if (row < d->top) d->top = row;
  else if (row >= d->top + per) d->top = row - per + 1;
}

BOOL Select(HWND h, TreeData* d, TREEITEM* item, UINT action) {
  if (item == &d->root) item = nullptr;
  if (item == d->selected) return TRUE;
  if (NotifyTree(h, TVN_SELCHANGING, action, d->selected, item) || !IsWindow(h)) return FALSE;
  TREEITEM* old = d->selected;
  if (old) old->state &= ~TVIS_SELECTED;
  d->selected = item;
  if (item) {
    item->state |= TVIS_SELECTED;
    EnsureRowVisible(h, d, item);
  }
  InvalidateRect(h, nullptr, TRUE);
  NotifyTree(h, TVN_SELCHANGED, action, old, item);
  return TRUE;
}

BOOL ExpandItem(HWND h, TreeData* d, TREEITEM* item, UINT code, bool notify) {
  if (!item || item == &d->root) return FALSE;
  code &= 0x3;
  const bool open = code == TVE_TOGGLE ? !Expanded(item) : code == TVE_EXPAND;
  if (open == Expanded(item)) return TRUE;
  const UINT action = open ? TVE_EXPAND : TVE_COLLAPSE;
  if (notify && (NotifyTree(h, TVN_ITEMEXPANDING, action, nullptr, item) || !IsWindow(h))) return FALSE;
  if (open) item->state |= TVIS_EXPANDED;
  else item->state &= ~TVIS_EXPANDED;
  // A collapsed branch gives the selection to its item.
  if (!open && d->selected)
    for (TREEITEM* p = d->selected->parent; p; p = p->parent)
      if (p == item) {
        Select(h, d, item, TVC_UNKNOWN);
        break;
      }
  const int rows = static_cast<int>(VisibleRows(d).size());
  d->top = std::clamp(d->top, 0, std::max(0, rows - 1));
  InvalidateRect(h, nullptr, TRUE);
  if (notify) NotifyTree(h, TVN_ITEMEXPANDED, action, nullptr, item);
  return TRUE;
}

void Count(const TREEITEM* item, int& n) {
  for (const auto& c : item->children) {
    ++n;
    Count(c.get(), n);
  }
}

void ForgetSubtree(HWND h, TreeData* d, TREEITEM* item) {
  for (auto& c : item->children) ForgetSubtree(h, d, c.get());
  NotifyTree(h, TVN_DELETEITEM, 0, item, nullptr);
  if (d->selected == item) d->selected = nullptr;
}

TREEITEM* Sibling(const TREEITEM* item, int step) {
  if (!item || !item->parent) return nullptr;
  auto& list = item->parent->children;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == item) {
      const long long j = static_cast<long long>(i) + step;
      return j >= 0 && j < static_cast<long long>(list.size()) ? list[static_cast<size_t>(j)].get() : nullptr;
    }
  return nullptr;
}

HTREEITEM HitRow(HWND h, TreeData* d, POINT p, UINT* flags) {
  const std::vector<TREEITEM*> rows = VisibleRows(d);
  const int height = RowHeight(h, d);
  const int row = p.y < 0 ? -1 : d->top + p.y / height;
  if (row < 0 || row >= static_cast<int>(rows.size()) || !Client(h).PtInRect(p)) {
    if (flags) *flags = TVHT_NOWHERE;
    return nullptr;
  }
  TREEITEM* item = rows[row];
  const int label = LabelLeft(h, d, item);
  const int buttonLeft = label - 2 - (d->images ? d->images->cx + 3 : 0) - d->indent;
  UINT f = TVHT_ONITEMRIGHT;
  CClientDC dc(h);
  const int textRight = label + dc.GetTextExtent(item->text).cx + 4;
  if (p.x >= label && p.x < textRight) f = TVHT_ONITEMLABEL;
  else if (d->images && p.x >= label - d->images->cx - 3 && p.x < label) f = TVHT_ONITEMICON;
  else if (p.x >= buttonLeft && p.x < buttonLeft + d->indent && (Style(h) & TVS_HASBUTTONS) && !item->children.empty())
    f = TVHT_ONITEMBUTTON;
  else if (p.x < label) f = TVHT_ONITEMINDENT;
  if (flags) *flags = f;
  return item;
}

void PaintTree(HWND h, TreeData* d) {
  CPaintDC dc(CWnd::FromHandle(h));
  CRect r = Client(h);
  NMTVCUSTOMDRAW cd{};
  const LRESULT answer = CustomDraw(h, cd.nmcd, CDDS_PREPAINT, dc, r);
  if (!IsWindow(h) || (answer & CDRF_SKIPDEFAULT)) return;
  dc.FillSolidRect(&r, d->back == CLR_NONE ? GetSysColor(COLOR_WINDOW) : d->back);
  const std::vector<TREEITEM*> rows = VisibleRows(d);
  const int height = RowHeight(h, d);
  const bool focused = GetFocus() == h;
  const DWORD style = Style(h);
  CPen dots(PS_DOT, 1, GetSysColor(COLOR_BTNSHADOW));
  for (int row = d->top; row < static_cast<int>(rows.size()); ++row) {
    const CRect line = RowRect(h, d, row);
    if (line.top >= r.bottom) break;
    TREEITEM* item = rows[row];
    const int label = LabelLeft(h, d, item);
    const int buttonCentre = label - 2 - (d->images ? d->images->cx + 3 : 0) - d->indent / 2;
    const int midY = (line.top + line.bottom) / 2;
    if ((style & TVS_HASLINES) && (Level(item) > 0 || HasRootLines(h))) {
      CPen* old = dc.SelectObject(&dots);
      dc.MoveTo(buttonCentre, midY);
      dc.LineTo(buttonCentre + d->indent / 2, midY);
      dc.MoveTo(buttonCentre, Sibling(item, -1) || Level(item) > 0 ? line.top : midY);
      dc.LineTo(buttonCentre, Sibling(item, 1) ? line.bottom : midY);
      dc.SelectObject(old);
    }
    if ((style & TVS_HASBUTTONS) && !item->children.empty() && (Level(item) > 0 || HasRootLines(h))) {
      CRect box(buttonCentre - 4, midY - 4, buttonCentre + 5, midY + 5);
      dc.FillSolidRect(&box, GetSysColor(COLOR_WINDOW));
      CBrush frame(GetSysColor(COLOR_BTNSHADOW));
      dc.FrameRect(&box, &frame);
      CPen sign(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
      CPen* old = dc.SelectObject(&sign);
      dc.MoveTo(box.left + 2, midY);
      dc.LineTo(box.right - 2, midY);
      if (!Expanded(item)) {
        dc.MoveTo(buttonCentre, box.top + 2);
        dc.LineTo(buttonCentre, box.bottom - 2);
      }
      dc.SelectObject(old);
    }
    const bool selected = item == d->selected && (focused || (style & TVS_SHOWSELALWAYS));
    cd.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(item);
    cd.nmcd.uItemState = (selected ? CDIS_SELECTED : 0) | (item == d->selected && focused ? CDIS_FOCUS : 0);
    cd.nmcd.lItemlParam = item->param;
    cd.clrText = selected ? GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT)
                          : (d->textColor == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : d->textColor);
    cd.clrTextBk = selected ? GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : CLR_NONE;
    cd.iLevel = Level(item);
    LRESULT itemAnswer = CDRF_DODEFAULT;
    if (answer & CDRF_NOTIFYITEMDRAW) itemAnswer = CustomDraw(h, cd.nmcd, CDDS_ITEMPREPAINT, dc, line);
    if (!IsWindow(h)) return;
    if (!(itemAnswer & CDRF_SKIPDEFAULT)) {
      if (d->images) {
        const int image = selected ? item->selectedImage : item->image;
        ImageList_Draw(d->images, image, &dc, label - 2 - d->images->cx - 1, line.top + (height - d->images->cy) / 2,
                       ILD_TRANSPARENT);
      }
      CFont bold;
      CFont* oldFont = nullptr;
      if (item->state & TVIS_BOLD) {
        LOGFONT lf = dc.CurrentFont();
        lf.lfWeight = FW_BOLD;
        bold.CreateFontIndirect(&lf);
        oldFont = dc.SelectObject(&bold);
      }
      CRect text(label, line.top, label + dc.GetTextExtent(item->text).cx + 4, line.bottom);
      if (cd.clrTextBk != CLR_NONE) dc.FillSolidRect(&text, cd.clrTextBk);
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextColor(cd.clrText);
      CRect inner = text;
      inner.left += 2;
      dc.DrawText(item->text, &inner, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
      if (item == d->selected && focused) DrawFocusRect(&dc, &text);
      if (oldFont) dc.SelectObject(oldFont);
    }
    if (itemAnswer & CDRF_NOTIFYPOSTPAINT) CustomDraw(h, cd.nmcd, CDDS_ITEMPOSTPAINT, dc, line);
    if (!IsWindow(h)) return;
  }
  if (answer & CDRF_NOTIFYPOSTPAINT) CustomDraw(h, cd.nmcd, CDDS_POSTPAINT, dc, r);
}

TREEITEM* InsertTreeItem(HWND h, TreeData* d, const TVINSERTSTRUCT* insert) {
  TREEITEM* parent = Resolve(d, insert->hParent);
  auto item = std::make_unique<TREEITEM>();
  const TVITEM& tv = insert->item;
  if (tv.mask & TVIF_TEXT) item->text = tv.pszText && tv.pszText != LPSTR_TEXTCALLBACK ? tv.pszText : "";
  if (tv.mask & TVIF_IMAGE) item->image = tv.iImage;
  if (tv.mask & TVIF_SELECTEDIMAGE) item->selectedImage = tv.iSelectedImage;
  if (tv.mask & TVIF_PARAM) item->param = tv.lParam;
  if (tv.mask & TVIF_STATE) item->state = (tv.state & tv.stateMask) & ~TVIS_SELECTED;
  item->parent = parent;
  auto& list = parent->children;
  size_t at = list.size();
  if (insert->hInsertAfter == TVI_FIRST) {
    at = 0;
  } else if (insert->hInsertAfter == TVI_SORT) {
    at = 0;
    while (at < list.size() && list[at]->text.CompareNoCase(item->text) <= 0) ++at;
  } else if (insert->hInsertAfter && insert->hInsertAfter != TVI_LAST) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].get() == insert->hInsertAfter) at = i + 1;
  }
  TREEITEM* made = item.get();
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  ++d->count;
  InvalidateRect(h, nullptr, TRUE);
  return made;
}

bool IsKnown(TreeData* d, const TREEITEM* wanted, const TREEITEM* from) {
  for (const auto& c : from->children)
    if (c.get() == wanted || IsKnown(d, wanted, c.get())) return true;
  return false;
}

// The vertical bar shows while the rows pass the window's height, over the
// rows from the first shown; the first shown row keeps the last page full.
void UpdateTreeScroll(HWND h, TreeData* d) {
  const int rows = static_cast<int>(VisibleRows(d).size());
  const int per = std::max(1, Client(h).Height() / RowHeight(h, d));
  const bool needed = rows > per;
  d->top = std::clamp(d->top, 0, std::max(0, rows - per));
  if (((GetWindowLong(h, GWL_STYLE) & WS_VSCROLL) != 0) != needed) {
    ShowScrollBar(h, SB_VERT, needed);
    if (!IsWindow(h)) return;
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = needed ? rows - 1 : 0;
  info.nPage = static_cast<UINT>(needed ? per : 0);
  info.nPos = d->top;
  SetScrollInfo(h, SB_VERT, &info, TRUE);
}

LRESULT TreeProcBody(HWND h, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT TreeProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT answer = TreeProcBody(h, message, wParam, lParam);
  switch (message) {
    case TVM_INSERTITEM: case TVM_DELETEITEM: case TVM_EXPAND: case TVM_SELECTITEM: case TVM_SETITEM:
    case TVM_ENSUREVISIBLE: case TVM_SETITEMHEIGHT: case WM_SIZE: case WM_SETFONT: case WM_KEYDOWN:
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_VSCROLL: case WM_MOUSEWHEEL:
      if (IsWindow(h))
        if (TreeData* d = Data<TreeData>(h)) UpdateTreeScroll(h, d);
      break;
    default: break;
  }
  return answer;
}

LRESULT TreeProcBody(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  TreeData* d = Data<TreeData>(h);
  // Item handles the program passes are checked against the tree, so that a
  // deleted item is refused instead of read.
  auto item = [&](LPARAM lp) -> TREEITEM* {
    auto* t = reinterpret_cast<HTREEITEM>(lp);
    if (!t || t == TVI_ROOT) return nullptr;
    return IsKnown(d, t, &d->root) ? t : nullptr;
  };
  switch (message) {
    case TVM_INSERTITEM: {
      auto* insert = reinterpret_cast<const TVINSERTSTRUCT*>(lParam);
      if (!insert) return 0;
      if (insert->hParent && insert->hParent != TVI_ROOT && !item(reinterpret_cast<LPARAM>(insert->hParent))) return 0;
      return reinterpret_cast<LRESULT>(InsertTreeItem(h, d, insert));
    }
    case TVM_DELETEITEM: {
      TREEITEM* t = reinterpret_cast<HTREEITEM>(lParam) == TVI_ROOT || !lParam ? &d->root : item(lParam);
      if (!t) return FALSE;
      ForgetSubtree(h, d, t);
      if (t == &d->root) {
        d->root.children.clear();
        d->selected = nullptr;
        d->count = 0;
        d->top = 0;
      } else {
        auto& list = t->parent->children;
        int removed = 1;
        Count(t, removed);
        d->count -= removed;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const std::unique_ptr<TREEITEM>& c) { return c.get() == t; }),
                   list.end());
      }
      d->top = std::clamp(d->top, 0, std::max(0, static_cast<int>(VisibleRows(d).size()) - 1));
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TVM_EXPAND: return ExpandItem(h, d, item(lParam), static_cast<UINT>(wParam), false);
    case TVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return FALSE;
      // The item comes in the rectangle's first bytes, as the platform passes it.
      std::intptr_t handle = 0;
      std::memcpy(&handle, r, sizeof handle);
      TREEITEM* t = item(static_cast<LPARAM>(handle));
      if (!t) return FALSE;
      const int row = RowOf(d, t);
      if (row < 0) return FALSE;
      CRect line = RowRect(h, d, row);
      if (wParam) {
        CClientDC dc(h);
        const int label = LabelLeft(h, d, t);
        line.left = label;
        line.right = label + dc.GetTextExtent(t->text).cx + 4;
      }
      *r = line;
      return TRUE;
    }
    case TVM_GETCOUNT: return d->count;
    case TVM_GETINDENT: return d->indent;
    case TVM_SETINDENT: d->indent = std::max(8, static_cast<int>(wParam)); InvalidateRect(h, nullptr, TRUE); return 0;
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? d->stateImages : d->images);
    case TVM_SETIMAGELIST: {
      HIMAGELIST& slot = wParam == TVSIL_STATE ? d->stateImages : d->images;
      HIMAGELIST previous = slot;
      slot = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case TVM_GETNEXTITEM: {
      TREEITEM* t = item(lParam);
      const std::vector<TREEITEM*> rows = VisibleRows(d);
      switch (wParam) {
        case TVGN_ROOT: return reinterpret_cast<LRESULT>(d->root.children.empty() ? nullptr : d->root.children[0].get());
        case TVGN_CARET: return reinterpret_cast<LRESULT>(d->selected);
        case TVGN_CHILD: {
          TREEITEM* p = t ? t : (lParam == 0 || reinterpret_cast<HTREEITEM>(lParam) == TVI_ROOT ? &d->root : nullptr);
          return reinterpret_cast<LRESULT>(p && !p->children.empty() ? p->children[0].get() : nullptr);
        }
        case TVGN_NEXT: return reinterpret_cast<LRESULT>(Sibling(t, 1));
        case TVGN_PREVIOUS: return reinterpret_cast<LRESULT>(Sibling(t, -1));
        case TVGN_PARENT: return reinterpret_cast<LRESULT>(t && t->parent != &d->root ? t->parent : nullptr);
        case TVGN_FIRSTVISIBLE: return reinterpret_cast<LRESULT>(d->top < static_cast<int>(rows.size()) ? rows[d->top] : nullptr);
        case TVGN_LASTVISIBLE: return reinterpret_cast<LRESULT>(rows.empty() ? nullptr : rows.back());
        case TVGN_NEXTVISIBLE:
        case TVGN_PREVIOUSVISIBLE: {
          const int row = t ? RowOf(d, t) : -1;
          if (row < 0) return 0;
          const int next = row + (wParam == TVGN_NEXTVISIBLE ? 1 : -1);
          return reinterpret_cast<LRESULT>(next >= 0 && next < static_cast<int>(rows.size()) ? rows[next] : nullptr);
        }
        default: return 0;
      }
    }
    case TVM_SELECTITEM: {
      if (wParam == TVGN_FIRSTVISIBLE) {
        TREEITEM* t = item(lParam);
        const int row = t ? RowOf(d, t) : -1;
        if (row < 0) return FALSE;
        d->top = row;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
      }
      if (wParam != TVGN_CARET && wParam != TVGN_DROPHILITE) return FALSE;
      TREEITEM* t = item(lParam);
      if (lParam && !t) return FALSE;
      return Select(h, d, t ? t : &d->root, TVC_UNKNOWN);
    }
    case TVM_GETITEM:
    case TVM_SETITEM: {
      auto* tv = reinterpret_cast<TVITEM*>(lParam);
      TREEITEM* t = tv ? item(reinterpret_cast<LPARAM>(tv->hItem)) : nullptr;
      if (!t) return FALSE;
      if (message == TVM_GETITEM) {
        if (tv->mask & TVIF_TEXT) CopyOut(t->text, tv->pszText, tv->cchTextMax);
        if (tv->mask & TVIF_IMAGE) tv->iImage = t->image;
        if (tv->mask & TVIF_SELECTEDIMAGE) tv->iSelectedImage = t->selectedImage;
        if (tv->mask & TVIF_PARAM) tv->lParam = t->param;
        if (tv->mask & TVIF_STATE) tv->state = t->state & tv->stateMask;
        if (tv->mask & TVIF_CHILDREN) tv->cChildren = t->children.empty() ? 0 : 1;
        return TRUE;
      }
      if (tv->mask & TVIF_TEXT) t->text = tv->pszText && tv->pszText != LPSTR_TEXTCALLBACK ? tv->pszText : "";
      if (tv->mask & TVIF_IMAGE) t->image = tv->iImage;
      if (tv->mask & TVIF_SELECTEDIMAGE) t->selectedImage = tv->iSelectedImage;
      if (tv->mask & TVIF_PARAM) t->param = tv->lParam;
      if (tv->mask & TVIF_STATE) {
        const UINT mask = tv->stateMask & ~TVIS_SELECTED;
        t->state = (t->state & ~mask) | (tv->state & mask);
        if ((tv->stateMask & TVIS_SELECTED) && (tv->state & TVIS_SELECTED)) Select(h, d, t, TVC_UNKNOWN);
      }
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TVM_GETVISIBLECOUNT: return Client(h).Height() / RowHeight(h, d);
    case TVM_HITTEST: {
      auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
      if (!info) return 0;
      info->hItem = HitRow(h, d, info->pt, &info->flags);
      return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_SORTCHILDREN: {
      TREEITEM* t = lParam == 0 || reinterpret_cast<HTREEITEM>(lParam) == TVI_ROOT ? &d->root : item(lParam);
      if (!t) return FALSE;
      std::stable_sort(t->children.begin(), t->children.end(),
                       [](const auto& a, const auto& b) { return a->text.CompareNoCase(b->text) < 0; });
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TVM_ENSUREVISIBLE: {
      TREEITEM* t = item(lParam);
      if (!t) return FALSE;
      EnsureRowVisible(h, d, t);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TVM_SETITEMHEIGHT: return std::exchange(d->itemHeight, static_cast<int>(static_cast<std::intptr_t>(wParam)));
    case TVM_GETITEMHEIGHT: return RowHeight(h, d);
    case TVM_SETBKCOLOR: InvalidateRect(h, nullptr, TRUE); return std::exchange(d->back, static_cast<COLORREF>(lParam));
    case TVM_SETTEXTCOLOR: InvalidateRect(h, nullptr, TRUE); return std::exchange(d->textColor, static_cast<COLORREF>(lParam));
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(h);
      UINT flags = 0;
      TREEITEM* t = HitRow(h, d, PointOf(lParam), &flags);
      if (!t) return 0;
      if (flags == TVHT_ONITEMBUTTON) {
        ExpandItem(h, d, t, TVE_TOGGLE, true);
        return 0;
      }
      if (message == WM_LBUTTONDBLCLK) {
        if (!NotifyCode(h, NM_DBLCLK) && IsWindow(h)) ExpandItem(h, d, t, TVE_TOGGLE, true);
        return 0;
      }
      Select(h, d, t, TVC_BYMOUSE);
      if (IsWindow(h)) NotifyCode(h, NM_CLICK);
      return 0;
    }
    case WM_RBUTTONDOWN: {
      NotifyCode(h, NM_RCLICK);
      return 0;
    }
    case WM_KEYDOWN: {
      NMTVKEYDOWN key{};
      key.wVKey = static_cast<WORD>(wParam);
      Notify(h, key.hdr, TVN_KEYDOWN);
      if (!IsWindow(h)) return 0;
      const std::vector<TREEITEM*> rows = VisibleRows(d);
      const int row = d->selected ? RowOf(d, d->selected) : -1;
      auto go = [&](int r) {
        if (r >= 0 && r < static_cast<int>(rows.size())) Select(h, d, rows[r], TVC_BYKEYBOARD);
      };
      switch (wParam) {
        case VK_DOWN: go(row < 0 ? 0 : row + 1); break;
        case VK_UP: go(row < 0 ? 0 : row - 1); break;
        case VK_HOME: go(0); break;
        case VK_END: go(static_cast<int>(rows.size()) - 1); break;
        case VK_RIGHT:
          if (d->selected && !d->selected->children.empty()) {
            if (!Expanded(d->selected)) ExpandItem(h, d, d->selected, TVE_EXPAND, true);
            else Select(h, d, d->selected->children[0].get(), TVC_BYKEYBOARD);
          }
          break;
        case VK_LEFT:
          if (d->selected && Expanded(d->selected) && !d->selected->children.empty())
            ExpandItem(h, d, d->selected, TVE_COLLAPSE, true);
          else if (d->selected && d->selected->parent != &d->root)
            Select(h, d, d->selected->parent, TVC_BYKEYBOARD);
          break;
        case VK_ADD: if (d->selected) ExpandItem(h, d, d->selected, TVE_EXPAND, true); break;
        case VK_SUBTRACT: if (d->selected) ExpandItem(h, d, d->selected, TVE_COLLAPSE, true); break;
        case VK_RETURN: NotifyCode(h, NM_RETURN); break;
        default: break;
      }
      return 0;
    }
    case WM_SETFOCUS:
      InvalidateRect(h, nullptr, TRUE);
      NotifyCode(h, NM_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      InvalidateRect(h, nullptr, TRUE);
      NotifyCode(h, NM_KILLFOCUS);
      return 0;
    case WM_VSCROLL: {
      const int rows = static_cast<int>(VisibleRows(d).size());
      const int per = std::max(1, Client(h).Height() / RowHeight(h, d));
      int top = d->top;
      switch (LOWORD(wParam)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= per; break;
        case SB_PAGEDOWN: top += per; break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = rows; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: top = HIWORD(wParam); break;
        default: return 0;
      }
      d->top = std::clamp(top, 0, std::max(0, rows - per));
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // Three rows a notch while there is somewhere to go; else the parent's.
      if (!(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL)) return DefWindowProc(h, message, wParam, lParam);
      const int notches = static_cast<short>(HIWORD(wParam)) / 120;
      const int rows = static_cast<int>(VisibleRows(d).size());
      const int per = std::max(1, Client(h).Height() / RowHeight(h, d));
      d->top = std::clamp(d->top - 3 * notches, 0, std::max(0, rows - per));
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case WM_PAINT: PaintTree(h, d); return 0;
    case WM_DESTROY: ForgetSubtree(h, d, &d->root); return 0;
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

// -------------------------------------------------------------- status bar

struct StatusPart {
  int right = -1;
  CString text;
  UINT type = 0;
  HICON icon = nullptr;
};

struct StatusData : ClassData {
  std::vector<StatusPart> parts = std::vector<StatusPart>(1);
  bool simple = false;
  StatusPart simplePart;
  int minHeight = 0;
};

constexpr int kStatusHeight = 20;

// Placed along the bottom (or top) of the parent's client area.
void AlignStatus(HWND h, StatusData* d) {
  const DWORD style = Style(h);
  HWND parent = GetParent(h);
  if (!parent || (style & (CCS_NOPARENTALIGN | CCS_NORESIZE))) return;
  CRect c;
  GetClientRect(parent, &c);
  const int height = std::max(kStatusHeight, d->minHeight);
  const bool top = (style & 0x3) == CCS_TOP;
  MoveWindow(h, 0, top ? 0 : c.bottom - height, c.Width(), height, TRUE);
}

std::vector<CRect> PartRects(HWND h, StatusData* d) {
  CRect c = Client(h);
  std::vector<CRect> rects;
  if (d->simple) {
    rects.emplace_back(c.left + 2, c.top + 2, c.right - 2, c.bottom);
    return rects;
  }
  int left = 0;
  for (const StatusPart& p : d->parts) {
    const int right = p.right < 0 ? c.right - ((Style(h) & SBARS_SIZEGRIP) ? c.Height() : 0) : std::min(p.right, c.right);
    rects.emplace_back(left, c.top + 2, std::max(left, right), c.bottom);
    left = std::max(left, right) + 2;
  }
  return rects;
}

void PaintStatus(HWND h, StatusData* d) {
  CPaintDC dc(CWnd::FromHandle(h));
  CRect c = Client(h);
  dc.FillSolidRect(&c, GetSysColor(COLOR_BTNFACE));
  const std::vector<CRect> rects = PartRects(h, d);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
  for (size_t i = 0; i < rects.size(); ++i) {
    const StatusPart& p = d->simple ? d->simplePart : d->parts[i];
    CRect r = rects[i];
    if (p.type & SBT_OWNERDRAW) {
      DRAWITEMSTRUCT di{};
      di.CtlType = 0;
      di.CtlID = static_cast<UINT>(Id(h));
      di.itemID = static_cast<UINT>(i);
      di.hwndItem = h;
      di.hDC = &dc;
      di.rcItem = r;
      di.itemData = reinterpret_cast<DWORD_PTR>(p.text.GetString());
      SendMessage(GetParent(h), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
      continue;
    }
    if (!(p.type & SBT_NOBORDERS)) {
      CRect e = r;
      DrawEdge(&dc, &e, (p.type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    }
    int x = r.left + 3;
    if (p.icon) {
      DrawIconEx(&dc, x, r.top + (r.Height() - 16) / 2, p.icon, 16, 16);
      x += 18;
    }
    CRect t(x, r.top, r.right - 2, r.bottom);
    dc.DrawText(p.text, &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  if (Style(h) & SBARS_SIZEGRIP) {
    CRect grip(c.right - c.Height(), c.top, c.right, c.bottom);
    DrawFrameControl(&dc, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  }
}

LRESULT StatusProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  StatusData* d = Data<StatusData>(h);
  const int part = static_cast<int>(LOWORD(wParam) & 0xFF);
  auto partAt = [&](int i) -> StatusPart* {
    if (d->simple && (i == SB_SIMPLEID || i == 0)) return &d->simplePart;
    return i >= 0 && i < static_cast<int>(d->parts.size()) ? &d->parts[i] : nullptr;
  };
  switch (message) {
    case WM_CREATE: AlignStatus(h, d); return 0;
    case WM_SIZE:
      // The parent passes its own size on; the bar follows its edge.
      AlignStatus(h, d);
      return 0;
    case SB_SETPARTS: {
      const int n = static_cast<int>(wParam);
      auto* rights = reinterpret_cast<const int*>(lParam);
      if (n <= 0 || n > 256 || !rights) return FALSE;
      d->parts.resize(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) d->parts[i].right = rights[i];
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETPARTS: {
      auto* rights = reinterpret_cast<int*>(lParam);
      const int n = static_cast<int>(d->parts.size());
      for (int i = 0; rights && i < std::min(n, static_cast<int>(wParam)); ++i) rights[i] = d->parts[i].right;
      return n;
    }
    case SB_SETTEXT: {
      StatusPart* p = partAt(part);
      if (!p) return FALSE;
      p->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      p->type = static_cast<UINT>(wParam) & 0xFF00;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETTEXT:
    case SB_GETTEXTLENGTH: {
      StatusPart* p = partAt(part);
      if (!p) return 0;
      if (message == SB_GETTEXT && lParam) std::strcpy(reinterpret_cast<char*>(lParam), p->text.GetString());
      return MAKELONG(static_cast<unsigned>(p->text.GetLength()), p->type);
    }
    case SB_GETRECT: {
      auto* out = reinterpret_cast<RECT*>(lParam);
      const std::vector<CRect> rects = PartRects(h, d);
      const int i = static_cast<int>(wParam);
      if (!out || i < 0 || i >= static_cast<int>(rects.size())) return FALSE;
      *out = rects[i];
      return TRUE;
    }
    case SB_SIMPLE: d->simple = wParam != 0; InvalidateRect(h, nullptr, TRUE); return 0;
    case SB_ISSIMPLE: return d->simple;
    case SB_SETMINHEIGHT: d->minHeight = static_cast<int>(wParam); AlignStatus(h, d); return 0;
    case SB_SETICON: {
      StatusPart* p = partAt(static_cast<int>(wParam));
      if (!p) return FALSE;
      p->icon = reinterpret_cast<HICON>(lParam);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETBORDERS: {
      if (auto* b = reinterpret_cast<int*>(lParam)) {
        b[0] = 0;
        b[1] = 2;
        b[2] = 2;
      }
      return TRUE;
    }
    case WM_SETTEXT: {
      DefWindowProc(h, message, wParam, lParam);
      if (StatusPart* p = partAt(0)) p->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      NMMOUSE nm{};
      nm.pt = PointOf(lParam);
      nm.dwItemSpec = static_cast<DWORD_PTR>(-1);
      const std::vector<CRect> rects = PartRects(h, d);
      for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].PtInRect(nm.pt)) nm.dwItemSpec = d->simple ? SB_SIMPLEID : i;
      Notify(h, nm.hdr, message == WM_LBUTTONDOWN ? NM_CLICK : message == WM_RBUTTONDOWN ? NM_RCLICK : NM_DBLCLK);
      return 0;
    }
    case WM_PAINT: PaintStatus(h, d); return 0;
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

// ----------------------------------------------------------------- toolbar

struct ToolButton {
  int image = 0;
  int command = 0;
  BYTE state = TBSTATE_ENABLED;
  BYTE style = TBSTYLE_BUTTON;
  DWORD_PTR data = 0;
  CString text;
  int width = -1;  // separators: their width; -1: the standard one
};

struct ToolData : ClassData {
  std::vector<ToolButton> buttons;
  HIMAGELIST images = nullptr;
  CSize buttonSize{23, 22};
  CSize bitmapSize{16, 15};
  HWND tips = nullptr;
  std::vector<UINT_PTR> toolIds;
  HWND notifyParent = nullptr;
  int pressed = -1;
  int hot = -1;
};

constexpr int kSeparatorWidth = 8;

HWND ToolParent(HWND h, ToolData* d) { return IsWindow(d->notifyParent) ? d->notifyParent : GetParent(h); }

std::vector<CRect> ButtonRects(HWND h, ToolData* d) {
  std::vector<CRect> rects;
  int x = (Style(h) & TBSTYLE_FLAT) ? 0 : 2;
  for (const ToolButton& b : d->buttons) {
    if (b.state & TBSTATE_HIDDEN) {
      rects.emplace_back(x, 2, x, 2);
      continue;
    }
    const int width = (b.style & TBSTYLE_SEP) ? (b.width >= 0 ? b.width : kSeparatorWidth)
                      : b.width > 0 ? b.width : d->buttonSize.cx;
    rects.emplace_back(x, 2, x + width, 2 + d->buttonSize.cy);
    x += width;
  }
  return rects;
}

int ButtonAt(HWND h, ToolData* d, POINT p) {
  const std::vector<CRect> rects = ButtonRects(h, d);
  for (size_t i = 0; i < rects.size(); ++i)
    if (rects[i].PtInRect(p) && !(d->buttons[i].style & TBSTYLE_SEP)) return static_cast<int>(i);
  return -1;
}

int IndexOf(ToolData* d, int command) {
  for (size_t i = 0; i < d->buttons.size(); ++i)
    if (d->buttons[i].command == command) return static_cast<int>(i);
  return -1;
}

// Each button is a tool of the tooltip, its text asked for when shown.
void SyncTips(HWND h, ToolData* d) {
  if (!IsWindow(d->tips)) return;
  for (UINT_PTR id : d->toolIds) {
    TOOLINFO info{};
    info.hwnd = h;
    info.uId = id;
    SendMessage(d->tips, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
  }
  d->toolIds.clear();
  const std::vector<CRect> rects = ButtonRects(h, d);
  for (size_t i = 0; i < d->buttons.size(); ++i) {
    const ToolButton& b = d->buttons[i];
    if ((b.style & TBSTYLE_SEP) || (b.state & TBSTATE_HIDDEN)) continue;
    TOOLINFO info{};
    info.cbSize = sizeof info;
    info.hwnd = h;
    info.uId = static_cast<UINT_PTR>(b.command);
    info.rect = rects[i];
    info.lpszText = LPSTR_TEXTCALLBACK;
    SendMessage(d->tips, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
    d->toolIds.push_back(info.uId);
  }
}

void PaintToolbar(HWND h, ToolData* d) {
  CPaintDC dc(CWnd::FromHandle(h));
  CRect c = Client(h);
  dc.FillSolidRect(&c, GetSysColor(COLOR_BTNFACE));
  const std::vector<CRect> rects = ButtonRects(h, d);
  const bool flat = (Style(h) & TBSTYLE_FLAT) != 0;
  for (size_t i = 0; i < d->buttons.size(); ++i) {
    const ToolButton& b = d->buttons[i];
    CRect r = rects[i];
    if ((b.state & TBSTATE_HIDDEN) || r.IsRectEmpty()) continue;
    if (b.style & TBSTYLE_SEP) {
      if (flat && r.Width() > 0 && r.Width() <= kSeparatorWidth) {
        CRect e(r.left + r.Width() / 2 - 1, r.top + 1, r.left + r.Width() / 2 + 1, r.bottom - 1);
        DrawEdge(&dc, &e, EDGE_ETCHED, BF_LEFT);
      }
      continue;
    }
    const bool enabled = (b.state & TBSTATE_ENABLED) != 0;
    const bool down = (b.state & (TBSTATE_PRESSED | TBSTATE_CHECKED)) || static_cast<int>(i) == d->pressed;
    if (down) {
      CRect e = r;
      DrawEdge(&dc, &e, BDR_SUNKENOUTER, BF_RECT);
    } else if (!flat || (static_cast<int>(i) == d->hot && enabled)) {
      CRect e = r;
      DrawEdge(&dc, &e, flat ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT);
    }
    if (d->images && b.image >= 0) {
      const int x = r.left + (r.Width() - d->images->cx) / 2 + (down ? 1 : 0);
      const int y = r.top + (r.Height() - d->images->cy) / 2 + (down ? 1 : 0);
      ImageList_Draw(d->images, b.image, &dc, x, y, enabled ? ILD_TRANSPARENT : ILD_BLEND50);
    }
  }
}

BOOL ToolButtonMessage(HWND h, ToolData* d, int command, BYTE flag, bool set) {
  const int i = IndexOf(d, command);
  if (i < 0) return FALSE;
  ToolButton& b = d->buttons[i];
  const BYTE before = b.state;
  b.state = set ? static_cast<BYTE>(b.state | flag) : static_cast<BYTE>(b.state & ~flag);
  if (b.state != before) {
    InvalidateRect(h, nullptr, TRUE);
    if (flag == TBSTATE_HIDDEN) SyncTips(h, d);
  }
  return TRUE;
}

ToolButton FromTb(const TBBUTTON& t) {
  ToolButton b;
  b.image = t.iBitmap;
  b.command = t.idCommand;
  b.state = t.fsState;
  b.style = t.fsStyle;
  b.data = t.dwData;
  if (t.iString && (t.iString < 0 || t.iString > 0xFFFF)) b.text = reinterpret_cast<const char*>(t.iString);
  if (b.style & TBSTYLE_SEP) b.width = t.iBitmap > 0 ? t.iBitmap : -1;
  return b;
}

// A click on a button: check buttons toggle (a group keeps one checked),
// then the owner gets the command.
void ClickTool(HWND h, ToolData* d, int index) {
  ToolButton& b = d->buttons[index];
  if (!(b.state & TBSTATE_ENABLED)) return;
  if (b.style & TBSTYLE_CHECK) {
    if ((b.style & TBSTYLE_GROUP) == TBSTYLE_GROUP) {
      for (ToolButton& o : d->buttons)
        if ((o.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) o.state &= static_cast<BYTE>(~TBSTATE_CHECKED);
      b.state |= TBSTATE_CHECKED;
    } else {
      b.state ^= TBSTATE_CHECKED;
    }
  }
  InvalidateRect(h, nullptr, TRUE);
  SendMessage(ToolParent(h, d), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(b.command), BN_CLICKED), reinterpret_cast<LPARAM>(h));
}

LRESULT ToolbarProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  ToolData* d = Data<ToolData>(h);
  const int count = static_cast<int>(d->buttons.size());
  const int command = static_cast<int>(static_cast<std::intptr_t>(wParam));
  switch (message) {
    case WM_CREATE:
      if (Style(h) & TBSTYLE_TOOLTIPS) {
        d->tips = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "tooltips_class32", "", WS_POPUP, 0, 0, 0, 0, h,
                                 nullptr, nullptr, nullptr);
      }
      return 0;
    case WM_DESTROY:
      if (IsWindow(d->tips)) DestroyWindow(d->tips);
      return 0;
    case TB_BUTTONSTRUCTSIZE: return 0;
    case TB_ADDBUTTONS:
    case TB_INSERTBUTTON: {
      auto* buttons = reinterpret_cast<const TBBUTTON*>(lParam);
      if (!buttons) return FALSE;
      if (message == TB_ADDBUTTONS) {
        for (int i = 0; i < command; ++i) d->buttons.push_back(FromTb(buttons[i]));
      } else {
        const int at = command < 0 || command > count ? count : command;
        d->buttons.insert(d->buttons.begin() + at, FromTb(*buttons));
      }
      SyncTips(h, d);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TB_DELETEBUTTON:
      if (command < 0 || command >= count) return FALSE;
      d->buttons.erase(d->buttons.begin() + command);
      SyncTips(h, d);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case TB_GETBUTTON: {
      auto* out = reinterpret_cast<TBBUTTON*>(lParam);
      if (!out || command < 0 || command >= count) return FALSE;
      const ToolButton& b = d->buttons[command];
      *out = TBBUTTON{};
      out->iBitmap = (b.style & TBSTYLE_SEP) ? b.width : b.image;
      out->idCommand = b.command;
      out->fsState = b.state;
      out->fsStyle = b.style;
      out->dwData = b.data;
      return TRUE;
    }
    case TB_BUTTONCOUNT: return count;
    case TB_COMMANDTOINDEX: return IndexOf(d, command);
    case TB_ENABLEBUTTON: return ToolButtonMessage(h, d, command, TBSTATE_ENABLED, LOWORD(lParam) != 0);
    case TB_CHECKBUTTON: return ToolButtonMessage(h, d, command, TBSTATE_CHECKED, LOWORD(lParam) != 0);
    case TB_PRESSBUTTON: return ToolButtonMessage(h, d, command, TBSTATE_PRESSED, LOWORD(lParam) != 0);
    case TB_HIDEBUTTON: return ToolButtonMessage(h, d, command, TBSTATE_HIDDEN, LOWORD(lParam) != 0);
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN: {
      const int i = IndexOf(d, command);
      if (i < 0) return FALSE;
      const BYTE flag = message == TB_ISBUTTONENABLED ? TBSTATE_ENABLED : message == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                        : message == TB_ISBUTTONPRESSED ? TBSTATE_PRESSED : TBSTATE_HIDDEN;
      return (d->buttons[i].state & flag) != 0;
    }
    case TB_SETSTATE: {
      const int i = IndexOf(d, command);
      if (i < 0) return FALSE;
      d->buttons[i].state = static_cast<BYTE>(LOWORD(lParam));
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TB_GETSTATE: {
      const int i = IndexOf(d, command);
      return i < 0 ? -1 : d->buttons[i].state;
    }
    case TB_GETITEMRECT: {
      auto* out = reinterpret_cast<RECT*>(lParam);
      const std::vector<CRect> rects = ButtonRects(h, d);
      if (!out || command < 0 || command >= count) return FALSE;
      *out = rects[command];
      return TRUE;
    }
    case TB_SETBUTTONSIZE: d->buttonSize = CSize(LOWORD(lParam), HIWORD(lParam)); SyncTips(h, d); return TRUE;
    case TB_SETBITMAPSIZE: d->bitmapSize = CSize(LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case TB_GETBUTTONSIZE: return MAKELONG(static_cast<unsigned>(d->buttonSize.cx), static_cast<unsigned>(d->buttonSize.cy));
    case TB_AUTOSIZE: {
      HWND parent = GetParent(h);
      if (parent && !(Style(h) & (CCS_NOPARENTALIGN | CCS_NORESIZE))) {
        CRect c;
        GetClientRect(parent, &c);
        CRect w;
        GetWindowRect(h, &w);
        POINT tl{w.left, w.top};
        ScreenToClient(parent, &tl);
        MoveWindow(h, 0, tl.y, c.Width(), d->buttonSize.cy + 6, TRUE);
      }
      SyncTips(h, d);
      return 0;
    }
    case TB_GETTOOLTIPS: return reinterpret_cast<LRESULT>(d->tips);
    case TB_SETTOOLTIPS: d->tips = reinterpret_cast<HWND>(wParam); SyncTips(h, d); return 0;
    case TB_SETPARENT: return reinterpret_cast<LRESULT>(std::exchange(d->notifyParent, reinterpret_cast<HWND>(wParam)));
    case TB_SETIMAGELIST: {
      HIMAGELIST previous = d->images;
      d->images = reinterpret_cast<HIMAGELIST>(lParam);
      if (d->images) d->bitmapSize = CSize(d->images->cx, d->images->cy);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(d->images);
    case TB_GETBUTTONINFO:
    case TB_SETBUTTONINFO: {
      auto* info = reinterpret_cast<TBBUTTONINFO*>(lParam);
      if (!info) return -1;
      const int i = (info->dwMask & TBIF_BYINDEX) ? command : IndexOf(d, command);
      if (i < 0 || i >= count) return -1;
      ToolButton& b = d->buttons[i];
      if (message == TB_GETBUTTONINFO) {
        if (info->dwMask & TBIF_COMMAND) info->idCommand = b.command;
        if (info->dwMask & TBIF_IMAGE) info->iImage = b.image;
        if (info->dwMask & TBIF_STATE) info->fsState = b.state;
        if (info->dwMask & TBIF_STYLE) info->fsStyle = b.style;
        if (info->dwMask & TBIF_LPARAM) info->lParam = b.data;
        if (info->dwMask & TBIF_SIZE) info->cx = static_cast<WORD>(std::max(0, b.width));
        if (info->dwMask & TBIF_TEXT) CopyOut(b.text, info->pszText, info->cchText);
        return i;
      }
      if (info->dwMask & TBIF_COMMAND) b.command = info->idCommand;
      if (info->dwMask & TBIF_IMAGE) b.image = info->iImage;
      if (info->dwMask & TBIF_STATE) b.state = info->fsState;
      if (info->dwMask & TBIF_STYLE) b.style = info->fsStyle;
      if (info->dwMask & TBIF_LPARAM) b.data = info->lParam;
      if (info->dwMask & TBIF_SIZE) b.width = info->cx;
      if (info->dwMask & TBIF_TEXT) b.text = info->pszText ? info->pszText : "";
      SyncTips(h, d);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TB_HITTEST: {
      auto* p = reinterpret_cast<POINT*>(lParam);
      if (!p) return -1;
      const std::vector<CRect> rects = ButtonRects(h, d);
      for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].PtInRect(*p)) return static_cast<LRESULT>(i);
      return -1;
    }
    case WM_NOTIFY: {
      // The tooltip asks its tool (this bar); the bar's owner answers.
      return SendMessage(ToolParent(h, d), WM_NOTIFY, wParam, lParam);
    }
    case WM_COMMAND:
      // A control placed on the bar (a box, a button) speaks to the bar's
      // owner, as the bar's own buttons do.
      return SendMessage(ToolParent(h, d), WM_COMMAND, wParam, lParam);
    case WM_MOUSEMOVE: {
      if (IsWindow(d->tips)) {
        MSG msg{h, message, wParam, lParam, 0, {}};
        SendMessage(d->tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
      }
      const int hot = ButtonAt(h, d, PointOf(lParam));
      if (hot != d->hot) {
        if (d->hot < 0) {
          TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, h, 0};
          TrackMouseEvent(&track);
        }
        d->hot = hot;
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      d->hot = -1;
      // The pointer left the bar: its tip goes with it.
      if (IsWindow(d->tips)) SendMessage(d->tips, TTM_POP, 0, 0);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (IsWindow(d->tips)) {
        MSG msg{h, message, wParam, lParam, 0, {}};
        SendMessage(d->tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
      }
      const int i = ButtonAt(h, d, PointOf(lParam));
      if (i < 0 || !(d->buttons[i].state & TBSTATE_ENABLED)) return 0;
      d->pressed = i;
      SetCapture(h);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case WM_LBUTTONUP: {
      const int pressed = std::exchange(d->pressed, -1);
      if (GetCapture() == h) ReleaseCapture();
      InvalidateRect(h, nullptr, TRUE);
      if (pressed >= 0 && pressed < count && ButtonAt(h, d, PointOf(lParam)) == pressed) ClickTool(h, d, pressed);
      return 0;
    }
    case WM_PAINT: PaintToolbar(h, d); return 0;
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

void Register(const char* name, WNDPROC proc, UINT style, LPCTSTR cursor) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(nullptr, cursor);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

std::map<UINT, ToolBarResource>& ToolBarResources() {
  static std::map<UINT, ToolBarResource> resources;
  return resources;
}

}  // namespace

void InitCommonControls() { windowlayer::EnsureStandardClasses(); }

namespace windowlayer {
void EnsureCommonControlClasses() {
  Register("msctls_progress32", ProgressProc, 0, IDC_ARROW);
  Register("msctls_updown32", SpinProc, 0, IDC_ARROW);
  Register("SysTabControl32", TabProc, CS_DBLCLKS, IDC_ARROW);
  Register("SysTreeView32", TreeProc, CS_DBLCLKS, IDC_ARROW);
  Register("msctls_statusbar32", StatusProc, CS_DBLCLKS, IDC_ARROW);
  Register("ToolbarWindow32", ToolbarProc, CS_DBLCLKS, IDC_ARROW);
}
}  // namespace windowlayer

// Wrappers.

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, "msctls_progress32", "", style | WS_CHILD, rect, parent, id);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
  PBRANGE range{};
  SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
  lower = range.iLow;
  upper = range.iHigh;
}

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, "msctls_updown32", "", style | WS_CHILD, rect, parent, id);
}

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, "SysTabControl32", "", style | WS_CHILD, rect, parent, id);
}

CImageList* CTabCtrl::SetImageList(CImageList* list) {
  SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr));
  return nullptr;
}

LONG CTabCtrl::InsertItem(int item, LPCTSTR text, int image) {
  return InsertItem(TCIF_TEXT | (image >= 0 ? TCIF_IMAGE : 0), item, text, image, 0);
}

LONG CTabCtrl::InsertItem(UINT mask, int item, LPCTSTR text, int image, LPARAM param) {
  TCITEM tc{};
  tc.mask = mask;
  tc.pszText = const_cast<LPTSTR>(text);
  tc.iImage = image;
  tc.lParam = param;
  return InsertItem(item, &tc);
}

CString CTabCtrl::GetItemText(int item) const {
  char buffer[260] = {};
  TCITEM tc{};
  tc.mask = TCIF_TEXT;
  tc.pszText = buffer;
  tc.cchTextMax = sizeof buffer;
  return GetItem(item, &tc) ? CString(buffer) : CString();
}

LPARAM CTabCtrl::GetItemData(int item) const {
  TCITEM tc{};
  tc.mask = TCIF_PARAM;
  return GetItem(item, &tc) ? tc.lParam : 0;
}

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(WS_EX_CLIENTEDGE, "SysTreeView32", "", style | WS_CHILD, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCT insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<LPTSTR>(text);
  return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCT insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.pszText = const_cast<LPTSTR>(text);
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  return InsertItem(&insert);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  char buffer[1024] = {};
  TVITEM tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = buffer;
  tv.cchTextMax = sizeof buffer;
  return GetItem(&tv) ? CString(buffer) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCTSTR text) {
  TVITEM tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = const_cast<LPTSTR>(text);
  return SetItem(&tv);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  TVITEM tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  return GetItem(&tv) ? static_cast<DWORD_PTR>(tv.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  TVITEM tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  tv.lParam = static_cast<LPARAM>(data);
  return SetItem(&tv);
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
  TVITEM tv{};
  tv.mask = TVIF_STATE;
  tv.hItem = item;
  tv.stateMask = mask;
  return GetItem(&tv) ? tv.state & mask : 0;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
  TVITEM tv{};
  tv.mask = TVIF_STATE;
  tv.hItem = item;
  tv.state = state;
  tv.stateMask = mask;
  return SetItem(&tv);
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int kind) {
  SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr));
  return nullptr;
}

HTREEITEM CTreeCtrl::HitTest(POINT point, UINT* flags) const {
  TVHITTESTINFO info{point, 0, nullptr};
  SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
  if (flags) *flags = info.flags;
  return info.hItem;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const {
  if (!rect) return FALSE;
  // The platform passes the item in the rectangle it fills.
  const std::intptr_t handle = reinterpret_cast<std::intptr_t>(item);
  std::memcpy(rect, &handle, sizeof handle);
  return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(rect)));
}

BOOL CStatusBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, "msctls_statusbar32", "", style | WS_CHILD, rect, parent, id);
}

CString CStatusBarCtrl::GetText(int part) const {
  const int n = LOWORD(SendMessage(SB_GETTEXTLENGTH, static_cast<WPARAM>(part)));
  std::string buffer(static_cast<size_t>(n) + 1, '\0');
  SendMessage(SB_GETTEXT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(buffer.data()));
  return CString(buffer.data(), n);
}

BOOL CToolBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, "ToolbarWindow32", "", style | WS_CHILD, rect, parent, id);
}

CImageList* CToolBarCtrl::SetImageList(CImageList* list) {
  SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr));
  return nullptr;
}

void RegisterToolBarResource(const ToolBarResource& resource) { ToolBarResources()[resource.id] = resource; }

const ToolBarResource* FindToolBarResource(UINT id) {
  auto it = ToolBarResources().find(id);
  return it == ToolBarResources().end() ? nullptr : &it->second;
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id) {
  const DWORD tips = (style & CBRS_TOOLTIPS) ? TBSTYLE_TOOLTIPS : 0;
  const DWORD windowStyle = (style & (WS_VISIBLE | WS_CHILD | WS_DISABLED)) | ctrlStyle | tips | WS_CHILD;
  if (!CToolBarCtrl::Create(windowStyle, CRect(0, 0, 100, 28), parent, id)) return FALSE;
  AutoSize();
  return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT resourceId) {
  const ToolBarResource* resource = FindToolBarResource(resourceId);
  if (!resource) return FALSE;
  SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(static_cast<unsigned>(resource->cx), static_cast<unsigned>(resource->cy)));
  SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(static_cast<unsigned>(resource->cx + 7), static_cast<unsigned>(resource->cy + 7)));
  return SetButtons(resource->commands.data(), static_cast<int>(resource->commands.size()));
}

BOOL CToolBar::SetButtons(const UINT* commands, int count) {
  while (GetButtonCount() > 0) DeleteButton(0);
  int image = 0;
  for (int i = 0; i < count; ++i) {
    TBBUTTON b{};
    b.idCommand = static_cast<int>(commands ? commands[i] : 0);
    b.fsState = TBSTATE_ENABLED;
    if (b.idCommand == 0) {
      b.fsStyle = TBSTYLE_SEP;
      b.iBitmap = kSeparatorWidth;
    } else {
      b.fsStyle = TBSTYLE_BUTTON;
      b.iBitmap = image++;
    }
    InsertButton(i, &b);
  }
  AutoSize();
  return TRUE;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
  TBBUTTONINFO info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE | TBIF_SIZE;
  info.idCommand = static_cast<int>(id);
  info.fsStyle = static_cast<BYTE>(style & 0xFF);
  info.fsState = (style & TBBS_DISABLED) ? 0 : TBSTATE_ENABLED;
  if (style & TBSTYLE_SEP) {
    info.cx = static_cast<WORD>(std::max(0, image));
    info.iImage = image;
  } else {
    info.iImage = image;
  }
  SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
  TBBUTTON b{};
  GetButton(index, &b);
  id = static_cast<UINT>(b.idCommand);
  style = b.fsStyle | ((b.fsState & TBSTATE_ENABLED) ? 0 : TBBS_DISABLED);
  image = b.iBitmap;
}

UINT CToolBar::GetItemID(int index) const {
  TBBUTTON b{};
  return GetButton(index, &b) ? static_cast<UINT>(b.idCommand) : 0;
}
