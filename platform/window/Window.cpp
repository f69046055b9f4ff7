/*
 * Keeps a whole window system in process memory behind the Win32 function names: window records,
 * classes, z-order, a message queue, timers, focus, capture and simulated input. One Layer object,
 * reached through L(), holds most of the shared state, and Record turns an HWND into a live record
 * or null. Input functions update key and pointer state, post a message and pump at once.
 * PumpMessage then takes one message, offers it to the running filter and the pre-translate walk,
 * and dispatches it to the window procedure; DefWindowProc supplies the defaults. A handler may
 * destroy its window, so look the record up again after sending a message.
 */
#include "platform/window/Window.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "platform/Clock.h"
#include "platform/UserInterface.h"
#include "platform/draw/DC.h"
#include "platform/window/Wnd.h"
#include "platform/window/UserDraw.h"
#include "platform/window/WindowInternal.h"

// Works on 64-bit magnitudes and puts the sign back last, so halves round away from zero: 5 * 1 /
// 2 gives (5 + 1) / 2 = 3, and -5 * 1 / 2 gives -3. A zero denominator or a result outside the int
// range gives -1, which a caller can't tell from a true result of -1.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const long long p = static_cast<long long>(number) * numerator;
  const long long d = denominator;
  const long long q = (std::llabs(p) + std::llabs(d) / 2) / std::llabs(d);
  const long long r = (p < 0) != (d < 0) ? -q : q;
  if (r > 2147483647LL || r < -2147483647LL - 1) return -1;
  return static_cast<int>(r);
}

namespace {

// Height added to the top inset above the client area, on top of the border. CaptionPart, the hit
// test and GetSystemMetrics have to agree on it, so they share this constant.
constexpr int kCaption = 19;
// Thickness of a scroll bar. It is also the length of each arrow, and of the thumb when no page
// size is set, as long as the bar is long enough.
constexpr int kScrollBar = 17;

// A timer is known by the pair of hwnd and id. TakeMessage makes its WM_TIMER on demand once due,
// an absolute Clock tick, has passed; proc travels in lParam for DispatchMessage to call.
struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT interval;
  std::uint64_t due;
  TIMERPROC proc;
};

struct Layer {
  // Owns the records. DestroyWindow takes a window out of live but leaves its record here, so the
  // memory behind an old HWND stays allocated, and its address can't be given to a new window,
  // until ResetWindowLayer.
  std::vector<std::unique_ptr<HWND__>> records;  // every window made since the last reset
  // Membership here is what makes a handle valid; Record looks nowhere else.
  std::set<HWND> live;
  // Windows without a parent, front of the list on top. WS_EX_TOPMOST windows aren't kept apart
  // here; WindowFromPoint sorts them out with two passes.
  std::vector<HWND> topLevel;
  std::map<CString, std::unique_ptr<WindowClassInfo>> classes;  // upper-case names
  // Posted messages only. Hover and timer messages are made by TakeMessage when this is empty.
  std::deque<MSG> queue;
  std::vector<Timer> timers;
  // Source of ids for timers set without a window.
  UINT_PTR nextTimerId = 1;
  // The messages SendMessage is delivering right now, innermost last, so that nested sends each
  // find their own.
  std::vector<MSG> current;
  // The last message taken by an unfiltered PeekMessage. Its pt also serves as the pointer
  // position stamped on new messages, and PostMouse writes it directly.
  MSG last{};
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  // The object to bind to the next window made; CreateWindowEx takes it and clears it.
  CWnd* pending = nullptr;
  int screenCx = 1280, screenCy = 1024;
  CRect virtualScreen{0, 0, 1280, 1024};
  bool quit = false;
  // The characters that the desktop's keyboard layout made of the key being
  // pressed, used by TranslateMessage in place of the layer's own.
  bool keyTextSet = false;
  CString keyText;
  // Mouse tracking (TrackMouseEvent): the window told when the pointer
  // leaves it, and the one told when the pointer rests on it.
  HWND leaveTrack = nullptr;
  HWND hoverTrack = nullptr;
  // Clock tick at which the hover message falls due. FollowTracking pushes it back each time the
  // pointer moves on the tracked window.
  std::uint64_t hoverDue = 0;
  UINT hoverTime = 400;
  // A caption button held down, and a window moved or sized by its frame.
  HWND ncWindow = nullptr;
  // Hit-test code of the held button, 0 for none.
  int ncPressed = 0;
  // FollowDrag works out each new frame from the press point and the rectangle at the press, not
  // from the previous step, so limits met on the way leave no lasting error.
  struct Drag {
    HWND hwnd = nullptr;
    int hit = 0;
    POINT start{};
    CRect rect;
  } drag;
  // A scroll bar's thumb held by the mouse: its window, the bar and where
  // the press fell on the thumb.
  struct ScrollDrag {
    HWND hwnd = nullptr;
    int bar = 0;
    int grab = 0;
  } scrollDrag;
};

// A function-local static is built on first use, so other static objects may use the layer while
// the program starts.
Layer& L() {
  static Layer layer;
  return layer;
}

// Kept outside Layer and untouched by ResetWindowLayer, so a number that a caller stored stays
// valid for the life of the process.
std::map<CString, UINT>& RegisteredMessages() {
  static std::map<CString, UINT> messages;
  return messages;
}

// Makes the lookup key for class and message names, which therefore match without regard to case.
// Null gives the empty string.
CString Upper(const char* s) {
  CString u(s ? s : "");
  u.MakeUpper();
  return u;
}

// A WS_CHILD window that has lost its parent through SetParent counts as top-level too.
bool IsTopLevel(const HWND__* r) { return !(r->style & WS_CHILD) || !r->parent; }

// Picks the sibling list by r->parent, so it must run before parent is changed. The parent and
// owner fields are left for the caller to set.
void Unlink(HWND h) {
  HWND__* r = h;
  Layer& l = L();
  if (r->parent) {
    auto& c = r->parent->children;
    c.erase(std::remove(c.begin(), c.end(), h), c.end());
  } else {
    l.topLevel.erase(std::remove(l.topLevel.begin(), l.topLevel.end(), h), l.topLevel.end());
  }
}

// A window and its children are visible on screen only when all are.
bool VisibleChain(HWND h) {
  // Follows parents, not owners: a popup can be visible while its owner is hidden.
  for (HWND__* r = h; r; r = r->parent)
    if (!(r->style & WS_VISIBLE)) return false;
  return true;
}

// Takes a point in h's client coordinates and returns the deepest visible window there, or h
// itself when no child holds it. Children are tried from the front of the list, so the upper of
// two overlapping ones wins. For the next level the point is moved into the child's client area: x
// 50 in a child at left 10 with an inset of 2 becomes 38.
HWND HitTestChildren(HWND h, POINT clientPoint) {
  for (HWND c : h->children) {
    if (!(c->style & WS_VISIBLE) || !c->alive) continue;
    if (CRect(c->rect).PtInRect(clientPoint)) {
      // A disabled child gives the point to its parent, and the search ends there: siblings under
      // it don't get the point.
      if (c->style & WS_DISABLED) return h;
      CRect inner = windowlayer::ClientInWindow(c);
      POINT p{clientPoint.x - c->rect.left - inner.left, clientPoint.y - c->rect.top - inner.top};
      return HitTestChildren(c, p);
    }
  }
  return h;
}

// Both messages carry client measures: WM_MOVE the client origin relative to the parent's client
// area (or to the screen), WM_SIZE the client's width and height. The move goes out before the
// size.
void SendSizeMessages(HWND h, bool moved, bool sized) {
  if (moved) {
    POINT o = windowlayer::ClientOrigin(h);
    if (h->parent) {
      POINT po = windowlayer::ClientOrigin(h->parent);
      o.x -= po.x;
      o.y -= po.y;
    }
    SendMessage(h, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
  }
  if (sized) {
    CRect c;
    GetClientRect(h, &c);
    UINT type = (h->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (h->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessage(h, WM_SIZE, type, MAKELPARAM(c.Width(), c.Height()));
  }
}

// Finds the next message in a fixed order: posted messages, a due hover, then the due timer with
// the earliest deadline, the first in the list on a tie. A queue that never runs dry therefore
// holds timers back. With remove false the message stays due and is found again.
bool TakeMessage(MSG& msg, bool remove) {
  Layer& l = L();
  if (!l.queue.empty()) {
    msg = l.queue.front();
    if (remove) l.queue.pop_front();
    return true;
  }
  const std::uint64_t now = Clock::TickCount();
  if (l.hoverTrack && !windowlayer::Record(l.hoverTrack)) l.hoverTrack = nullptr;
  if (l.hoverTrack && l.hoverDue <= now) {
    POINT p = l.last.pt;
    ScreenToClient(l.hoverTrack, &p);
    msg = MSG{l.hoverTrack, WM_MOUSEHOVER, 0, MAKELPARAM(p.x, p.y), static_cast<DWORD>(now), l.last.pt};
    // A hover is told once for each request; the window has to call TrackMouseEvent again for
    // another.
    if (remove) l.hoverTrack = nullptr;
    return true;
  }
  Timer* first = nullptr;
  for (Timer& t : l.timers)
    if (t.due <= now && (!first || t.due < first->due)) first = &t;
  if (!first) return false;
  msg = MSG{first->hwnd, WM_TIMER, first->id, reinterpret_cast<LPARAM>(first->proc), static_cast<DWORD>(now), l.last.pt};
  // A late timer fires once, then counts its interval from now.
  if (remove) first->due = now + first->interval;
  return true;
}

}  // namespace

namespace windowlayer {

// The validity test for handles. It only looks the address up and never reads through it, so null
// and destroyed handles both give null.
HWND__* Record(HWND hwnd) {
  if (!hwnd) return nullptr;
  Layer& l = L();
  return l.live.count(hwnd) ? hwnd : nullptr;
}

// Frame thickness on each side, without scroll bars. Only the first border style that matches
// counts, while the edge styles add to it: a thick frame with a client edge gives 4 + 2 = 6.
CRect NonClientInsets(DWORD style, DWORD exStyle) {
  int b = 0;
  if (style & WS_THICKFRAME) b = 4;
  else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) b = 3;
  else if (style & WS_BORDER) b = 1;
  if (exStyle & WS_EX_CLIENTEDGE) b += 2;
  if (exStyle & WS_EX_STATICEDGE) b += 1;
  CRect r(b, b, b, b);
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask has to match; a plain
  // border alone must not gain a caption.
  if ((style & WS_CAPTION) == WS_CAPTION) r.top += kCaption;
  return r;
}

// The client area relative to the window's own top-left corner. A 200 by 100 window with a caption
// and a thick frame gives (4, 23) to (196, 96), and a vertical scroll bar moves the right edge in
// to 179.
CRect ClientInWindow(HWND h) {
  CRect in = NonClientInsets(h->style, h->exStyle);
  CRect c(in.left, in.top, h->rect.right - h->rect.left - in.right, h->rect.bottom - h->rect.top - in.bottom);
  if (h->style & WS_VSCROLL) c.right -= kScrollBar;
  if (h->style & WS_HSCROLL) c.bottom -= kScrollBar;
  // A window smaller than its frame gets an empty client area and never a reversed one, so callers
  // can rely on widths and heights of zero or more.
  if (c.right < c.left) c.right = c.left;
  if (c.bottom < c.top) c.bottom = c.top;
  return c;
}

// Rectangle of one caption part in window coordinates, laid out from the right edge; an empty
// rectangle means that the window doesn't have the part. With width 200 and a border of 4, side is
// 16: close covers x 178 to 194, maximize 160 to 176 and minimize 144 to 160, all from y 6 to 21.
// DefWindowProc's hit test uses these same rectangles.
CRect CaptionPart(HWND h, int part) {
  HWND__* r = Record(h);
  if (!r || (r->style & WS_CHILD) || (r->style & WS_CAPTION) != WS_CAPTION || !(r->style & WS_SYSMENU)) return CRect();
  const CRect in = NonClientInsets(r->style, r->exStyle);
  const int b = in.left, width = r->rect.Width();
  const int top = b + 2, height = kCaption - 4, side = height + 1;
  CRect close(width - b - 2 - side, top, width - b - 2, top + height);
  if (part == HTCLOSE) return close;
  // Either box style is enough to lay out both buttons.
  const bool boxes = (r->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
  CRect max(close.left - 2 - side, top, close.left - 2, top + height);
  if (part == HTMAXBUTTON) return boxes ? max : CRect();
  if (part == HTMINBUTTON) return boxes ? CRect(max.left - side, top, max.left, top + height) : CRect();
  if (part == HTSYSMENU) return r->smallIcon || r->bigIcon ? CRect(b + 2, b + 1, b + 18, b + 17) : CRect();
  return CRect();
}

// Gives the hit-test code of the button held down in this window, or 0.
int PressedCaptionButton(HWND h) { return L().ncWindow == h ? L().ncPressed : 0; }

// Starts a drag that FollowScrollDrag carries on; grab is the distance from the thumb's start to
// the press. bar indexes scroll directly, so it must be SB_HORZ, SB_VERT or SB_CTL. nTrackPos
// starts at nPos so that nothing is reported until the position really changes.
void StartThumbDrag(HWND h, int bar, int grab) {
  HWND__* r = Record(h);
  if (!r) return;
  L().scrollDrag = Layer::ScrollDrag{h, bar, grab};
  r->scroll[bar].nTrackPos = r->scroll[bar].nPos;
}

// Works out where the arrows and the thumb lie. Bars in the frame are given in window coordinates,
// an SB_CTL bar in the control's client coordinates. It returns false, with g untouched, when the
// window doesn't have the bar asked for.
bool GetScrollBarGeometry(HWND h, int bar, ScrollBarGeometry* g) {
  HWND__* r = Record(h);
  if (!r || !g) return false;
  ScrollBarGeometry out;
  const CRect c = ClientInWindow(h);
  if (bar == SB_VERT) {
    if (!(r->style & WS_VSCROLL)) return false;
    out.bar = CRect(c.right, c.top, c.right + kScrollBar, c.bottom);
    out.vertical = true;
  } else if (bar == SB_HORZ) {
    if (!(r->style & WS_HSCROLL)) return false;
    out.bar = CRect(c.left, c.bottom, c.right, c.bottom + kScrollBar);
    out.vertical = false;
  } else if (bar == SB_CTL) {
    out.bar = CRect(0, 0, c.Width(), c.Height());
    out.vertical = (r->style & SBS_VERT) != 0;
  } else {
    return false;
  }
  const int length = out.vertical ? out.bar.Height() : out.bar.Width();
  // A bar too short for two full arrows is shared between them: length 20 gives two arrows of 10
  // and no track.
  out.arrow = std::min(kScrollBar, length / 2);
  const SCROLLINFO& s = r->scroll[bar];
  const int track = length - 2 * out.arrow;
  const int span = s.nMax - s.nMin + 1;
  // Distance between the first and last positions the thumb can reach. For 0 to 100 with a page of
  // 10 it is 100 - 9 = 91; ScrollPosForThumb and ClampScroll use the same rule and must change
  // with it.
  const int range = s.nMax - s.nMin - std::max(0, static_cast<int>(s.nPage) - 1);
  // These tests guard the arithmetic below: range and span are divisors, and a track longer than 8
  // keeps the lower bound of the clamp under the upper one. A bar that fails them has no thumb.
  if (range > 0 && track > 8 && span > 0) {
    out.hasThumb = true;
    // The thumb takes the page's share of the track, at least 8. A bar of 200 has a track of 166,
    // so a page of 10 out of 101 gives 166 * 10 / 101 = 16. The product is 64-bit because large
    // ranges would overflow an int.
    out.thumbLength = s.nPage > 0 ? std::clamp(static_cast<int>(static_cast<long long>(track) * s.nPage / span), 8, track)
                                  : std::min(kScrollBar, track);
    // At the last position the thumb touches the far arrow: 17 + (166 - 16) * 91 / 91 = 167, and
    // 167 + 16 = 183 = 200 - 17.
    out.thumbStart = out.arrow + static_cast<int>(static_cast<long long>(track - out.thumbLength) * (s.nPos - s.nMin) / range);
  }
  *g = out;
  return true;
}

// Names the part of the bar at a distance from its start. The line and page codes have the same
// values for both directions, so they serve horizontal bars as well. A track without a thumb
// answers SB_ENDSCROLL, which the caller takes as nothing to scroll.
UINT ScrollCodeAt(const ScrollBarGeometry& g, int along) {
  const int length = g.vertical ? g.bar.Height() : g.bar.Width();
  if (along < g.arrow) return SB_LINEUP;
  if (along >= length - g.arrow) return SB_LINEDOWN;
  if (!g.hasThumb) return SB_ENDSCROLL;
  if (along < g.thumbStart) return SB_PAGEUP;
  if (along >= g.thumbStart + g.thumbLength) return SB_PAGEDOWN;
  return SB_THUMBTRACK;
}

// The reverse of the thumbStart sum in GetScrollBarGeometry, rounded to the nearest position. With
// room 150 and range 91, a thumb moved 75 from the arrow gives (75 * 91 + 75) / 150 = 46. A start
// beyond either end is held at that end, so the pointer may run past the bar. Without a thumb the
// answer is 0.
int ScrollPosForThumb(HWND h, int bar, const ScrollBarGeometry& g, int thumbStart) {
  HWND__* r = Record(h);
  if (!r || !g.hasThumb) return 0;
  const SCROLLINFO& s = r->scroll[bar];
  const int length = g.vertical ? g.bar.Height() : g.bar.Width();
  const int room = length - 2 * g.arrow - g.thumbLength;
  const int range = s.nMax - s.nMin - std::max(0, static_cast<int>(s.nPage) - 1);
  if (room <= 0) return s.nMin;
  const int moved = std::clamp(thumbStart - g.arrow, 0, room);
  return s.nMin + static_cast<int>((static_cast<long long>(moved) * range + room / 2) / room);
}

// Screen position of the client area's corner. A child's rect is relative to its parent's client
// area and a top-level one to the screen, so the origins add up along the parents. The handle
// isn't checked: pass only one known to be live.
POINT ClientOrigin(HWND h) {
  POINT p{h->rect.left, h->rect.top};
  if (h->parent) {
    POINT o = ClientOrigin(h->parent);
    p.x += o.x;
    p.y += o.y;
  }
  CRect c = ClientInWindow(h);
  p.x += c.left;
  p.y += c.top;
  return p;
}

// Call it just before CreateWindowEx, which attaches the object ahead of the first creation
// message.
void SetPendingObject(CWnd* object) { L().pending = object; }

// The message is sent, not posted: the parent's handler runs before this returns and may destroy
// the control, so check the control again afterwards.
void NotifyParent(HWND control, UINT code) {
  HWND__* r = Record(control);
  if (!r || !r->parent) return;
  SendMessage(r->parent, WM_COMMAND, MAKEWPARAM(r->id, code), reinterpret_cast<LPARAM>(control));
}

}  // namespace windowlayer

using windowlayer::Record;

// Links the new record in, then sends WM_NCCREATE, WM_CREATE, WM_MOVE and WM_SIZE in that order,
// and shows the window last. An answer of 0 to the first or -1 to the second destroys the window
// and gives null. Null also comes back for an unknown class, for a WS_CHILD without a live parent,
// and when a handler destroyed the window along the way.
HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int cx,
                    int cy, HWND parent, HMENU idOrMenu, HINSTANCE, void* param) {
  windowlayer::EnsureStandardClasses();
  Layer& l = L();
  auto it = l.classes.find(Upper(className));
  CWnd* pending = l.pending;
  // Cleared before the first return, so that a failed creation can't leave the object to be bound
  // to some later window.
  l.pending = nullptr;
  if (it == l.classes.end()) return nullptr;
  HWND__* parentRecord = Record(parent);
  if ((style & WS_CHILD) && !parentRecord) return nullptr;

  auto record = std::make_unique<HWND__>();
  HWND h = record.get();
  h->cls = it->second.get();
  h->proc = h->cls->proc;
  h->text = windowName ? windowName : "";
  // Visibility is held back so that the ShowWindow call at the end finds a change to make and
  // sends WM_SHOWWINDOW.
  h->style = style & ~WS_VISIBLE;
  h->exStyle = exStyle;
  // The same argument is a control id for a child and a menu for other windows.
  if (style & WS_CHILD) h->id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(idOrMenu));
  else h->menu = idOrMenu;
  // The platform's "use default" value. As x it sets y to 0 as well, and as cx it makes both sizes
  // 0.
  constexpr int kDefault = static_cast<int>(0x80000000u);
  if (x == kDefault) x = y = 0;
  if (cx == kDefault) {
    cx = 0;
    cy = 0;
  }
  h->rect = CRect(x, y, x + cx, y + cy);
  h->scroll[0].nMax = h->scroll[1].nMax = h->scroll[2].nMax = 100;
  // Must come before the first SendMessage, which ignores a handle that isn't live.
  l.live.insert(h);
  l.records.push_back(std::move(record));
  if (style & WS_CHILD) {
    h->parent = parentRecord;
    parentRecord->children.push_back(h);
  } else {
    // An owner has to be a top-level window, so a child passed as the parent is replaced by the
    // top of its chain.
    HWND owner = parentRecord;
    while (owner && owner->parent) owner = owner->parent;
    h->owner = owner;
    // A new window comes on top, over its owner.
    l.topLevel.insert(l.topLevel.begin(), h);
  }
  if (pending) AttachWindowObject(pending, h);

  // Handlers see the style as it was asked for, WS_VISIBLE included, although the record doesn't
  // carry that bit yet.
  CREATESTRUCT cs{param, nullptr, idOrMenu, parent, cy, cx, y, x, static_cast<LONG>(style), windowName, className, exStyle};
  if (!SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(h);
    return nullptr;
  }
  if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  if (!Record(h)) return nullptr;
  SendSizeMessages(h, true, true);
  // SW_SHOWNA shows the window without activating it; a caller that wants it active has to say so.
  if (Record(h) && (style & WS_VISIBLE)) ShowWindow(h, SW_SHOWNA);
  return Record(h) ? h : nullptr;
}

// Takes the window down in a fixed order: owned windows, hiding, activation, WM_DESTROY, children,
// shared state, WM_NCDESTROY. A parent thus hears WM_DESTROY before its children go and
// WM_NCDESTROY after. The handle stays valid through both messages, and the destroying flag makes
// a nested call for the same window return FALSE.
BOOL DestroyWindow(HWND hwnd) {
  HWND__* r = Record(hwnd);
  if (!r || r->destroying) return FALSE;
  Layer& l = L();
  r->destroying = true;
  // Owned popups go first, as the platform does.
  std::vector<HWND> owned;
  // The owned windows are gathered first, because each DestroyWindow changes topLevel.
  for (HWND t : l.topLevel)
    if (t->owner == r) owned.push_back(t);
  for (HWND t : owned) DestroyWindow(t);
  // Hiding it while it is still live repaints the parent's area under it and moves the focus out.
  if (r->style & WS_VISIBLE) ShowWindow(hwnd, SW_HIDE);
  // The active window hands the activation back to its owner, as the platform
  // does: a modeless box closing over a dialog leaves the keys to the dialog.
  // An owner that cannot take it (the host, disabled under a modal dialog)
  // passes it to the topmost window that can, as the platform does too.
  if (l.active == hwnd) {
    auto canTake = [&](HWND t) {
      HWND__* c = Record(t);
      return c && t != hwnd && !c->destroying && IsWindowEnabled(t) && IsWindowVisible(t);
    };
    HWND next = canTake(r->owner) ? r->owner : nullptr;
    // Tool windows (tips, drop-down lists) take no activation.
    if (!next)
      for (HWND t : l.topLevel)
        if (canTake(t) && !(t->exStyle & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST))) {
          next = t;
          break;
        }
    if (next) SetActiveWindow(next);
  }
  SendMessage(hwnd, WM_DESTROY);
  // A copy, because each child takes itself out of r->children as it goes.
  std::vector<HWND> children = r->children;
  for (HWND c : children) DestroyWindow(c);
  for (auto t = l.timers.begin(); t != l.timers.end();) t = t->hwnd == hwnd ? l.timers.erase(t) : t + 1;
  // From here the layer lets go of the handles it holds to this window, without sending it
  // anything. A new handle in Layer needs its own line here or a Record check where it is used, as
  // scrollDrag has in FollowScrollDrag.
  if (l.focus && (l.focus == hwnd || IsChild(hwnd, l.focus))) l.focus = nullptr;
  if (l.capture == hwnd) l.capture = nullptr;
  if (l.active == hwnd) l.active = nullptr;
  if (l.leaveTrack == hwnd) l.leaveTrack = nullptr;
  if (l.hoverTrack == hwnd) l.hoverTrack = nullptr;
  if (l.ncWindow == hwnd) l.ncWindow = nullptr;
  if (l.drag.hwnd == hwnd) l.drag = Layer::Drag{};
  SendMessage(hwnd, WM_NCDESTROY);
  Unlink(hwnd);
  // From here the window no longer counts as existing. The record's memory stays, so pointers held
  // by calls further up the stack can still be read.
  r->alive = false;
  r->data.reset();
  l.live.erase(hwnd);
  windowlayer::ForgetTemporaryObjects(hwnd);
  // Messages still queued for the window are dropped.
  l.queue.erase(std::remove_if(l.queue.begin(), l.queue.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                l.queue.end());
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Record(hwnd) != nullptr; }

// A top-level window answers with its owner, so a non-null result doesn't prove that the window is
// a child.
HWND GetParent(HWND hwnd) {
  HWND__* r = Record(hwnd);
  if (!r) return nullptr;
  return r->parent ? r->parent : r->owner;
}

// Only a WS_CHILD window given a live parent becomes its child; in other cases the window joins
// the top-level list with parent as its owner, if that is live. Either way it goes to the bottom
// of the z-order. Its rect is kept, so the same numbers are now read in the new parent's
// coordinates.
HWND SetParent(HWND hwnd, HWND parent) {
  HWND__* r = Record(hwnd);
  if (!r) return nullptr;
  HWND previous = GetParent(hwnd);
  // Must run while r->parent still names the old parent, since that is how the list is chosen.
  Unlink(hwnd);
  HWND__* p = Record(parent);
  if (p && (r->style & WS_CHILD)) {
    r->parent = p;
    r->owner = nullptr;
    p->children.push_back(hwnd);
  } else {
    r->parent = nullptr;
    r->owner = p;
    L().topLevel.push_back(hwnd);
  }
  return previous;
}

// GW_HWNDNEXT moves down the z-order and GW_HWNDPREV up, with null at either end. GW_CHILD gives
// the topmost child. Top-level windows are siblings of each other here.
HWND GetWindow(HWND hwnd, UINT relation) {
  HWND__* r = Record(hwnd);
  if (!r) return nullptr;
  if (relation == GW_CHILD) return r->children.empty() ? nullptr : r->children.front();
  if (relation == GW_OWNER) return r->owner;
  const std::vector<HWND>& siblings = r->parent ? r->parent->children : L().topLevel;
  auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  if (it == siblings.end()) return nullptr;
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) { return hwnd ? GetWindow(hwnd, GW_CHILD) : (L().topLevel.empty() ? nullptr : L().topLevel.front()); }

// Climbs parents but not owners, so a dialog is its own top-level window. A dead handle gives
// null.
HWND GetAncestorTopLevel(HWND hwnd) {
  HWND__* r = Record(hwnd);
  while (r && r->parent) r = r->parent;
  return r;
}

// True at any depth, but a window isn't its own child; callers that want both test for equality as
// well.
BOOL IsChild(HWND parent, HWND hwnd) {
  HWND__* r = Record(hwnd);
  if (!r || !parent) return FALSE;
  for (HWND__* p = r->parent; p; p = p->parent)
    if (p == parent) return TRUE;
  return FALSE;
}

// The desktop has no window of its own here. Null also stands for the screen in MapWindowPoints,
// so passing this result there works.
HWND GetDesktopWindow() { return nullptr; }

// Compares both the full id and its low 16 bits, so asking for -1 finds a control stored as 65535
// as well as one stored as 0xFFFFFFFF. Only direct children are searched, and the topmost of
// several with one id wins.
HWND GetDlgItem(HWND dialog, int id) {
  HWND__* r = Record(dialog);
  if (!r) return nullptr;
  for (HWND c : r->children)
    if (c->id == static_cast<UINT>(id & 0xFFFF) || c->id == static_cast<UINT>(id)) return c;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  HWND__* r = Record(hwnd);
  return r ? static_cast<int>(r->id) : 0;
}

// User data is cast to LONG here; GetWindowUserData returns it at full width, which a pointer
// needs.
LONG GetWindowLong(HWND hwnd, int index) {
  HWND__* r = Record(hwnd);
  if (!r) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(r->style);
    case GWL_EXSTYLE: return static_cast<LONG>(r->exStyle);
    case GWL_ID: return static_cast<LONG>(r->id);
    case GWL_USERDATA: return static_cast<LONG>(r->userData);
    default: return 0;
  }
}

// Only stores the value: no message, no repaint and no resize follows, so a caller that changes a
// style has to see to those. An unknown index changes nothing and returns 0.
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  HWND__* r = Record(hwnd);
  if (!r) return 0;
  LONG previous = GetWindowLong(hwnd, index);
  switch (index) {
    case GWL_STYLE: r->style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE: r->exStyle = static_cast<DWORD>(value); break;
    case GWL_ID: r->id = static_cast<UINT>(value); break;
    case GWL_USERDATA: r->userData = value; break;
    default: break;
  }
  return previous;
}

std::intptr_t GetWindowUserData(HWND hwnd) {
  HWND__* r = Record(hwnd);
  return r ? r->userData : 0;
}

void SetWindowUserData(HWND hwnd, std::intptr_t data) {
  if (HWND__* r = Record(hwnd)) r->userData = data;
}

CString GetClassNameText(HWND hwnd) {
  HWND__* r = Record(hwnd);
  return r ? r->cls->name : CString();
}

// Copies at most size - 1 characters and always ends the string: "Button" with size 4 gives "But"
// and returns 3.
int GetClassName(HWND hwnd, LPTSTR buffer, int size) {
  CString name = GetClassNameText(hwnd);
  if (!buffer || size <= 0) return 0;
  int n = std::min(name.GetLength(), size - 1);
  std::copy(name.GetString(), name.GetString() + n, buffer);
  buffer[n] = '\0';
  return n;
}

// Goes through WM_SETTEXT, so a procedure that handles text itself can act on it. Null is sent as
// an empty string.
BOOL SetWindowText(HWND hwnd, LPCTSTR text) {
  return Record(hwnd) ? static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""))) : FALSE;
}

int GetWindowText(HWND hwnd, LPTSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Leaves a valid empty string if the window is dead or its procedure doesn't fill the buffer.
  buffer[0] = '\0';
  return Record(hwnd) ? static_cast<int>(SendMessage(hwnd, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer))) : 0;
}

int GetWindowTextLength(HWND hwnd) { return Record(hwnd) ? static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH)) : 0; }

// The buffer has one place more than the length for the closing zero. The result uses the count
// that WM_GETTEXT returned, which may be smaller than the length announced.
CString GetWindowTextString(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  std::string buffer(n + 1, '\0');
  int got = GetWindowText(hwnd, buffer.data(), n + 1);
  return CString(buffer.data(), got);
}

// Returns whether the window's own visible bit was set before the call, not whether the call
// worked. Size changes come first, then WM_SHOWWINDOW and the bit, then activation or focus; after
// each group of messages the record is checked again.
BOOL ShowWindow(HWND hwnd, int command) {
  HWND__* r = Record(hwnd);
  if (!r) return FALSE;
  const bool was = (r->style & WS_VISIBLE) != 0;
  const bool show = command != SW_HIDE;
  const bool wasMaximized = (r->style & WS_MAXIMIZE) != 0;
  r->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  if (command == SW_SHOWMINIMIZED || command == SW_MINIMIZE) r->style |= WS_MINIMIZE;
  if (command == SW_SHOWMAXIMIZED) {
    // A top-level window fills the screen and remembers where it was.
    r->style |= WS_MAXIMIZE;
    // The second test keeps a repeated maximize from saving the full-screen rectangle as the place
    // to go back to.
    if (IsTopLevel(r) && !wasMaximized) {
      r->restore = r->rect;
      SetWindowPos(hwnd, nullptr, 0, 0, L().screenCx, L().screenCy, SWP_NOZORDER | SWP_NOACTIVATE);
      if (!Record(hwnd)) return was;
    }
  } else if (wasMaximized && (command == SW_RESTORE || command == SW_SHOWNORMAL) && !r->restore.IsRectEmpty()) {
    const CRect back = r->restore;
    SetWindowPos(hwnd, nullptr, back.left, back.top, back.Width(), back.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (!Record(hwnd)) return was;
  }
  if (was != show) {
    // Sent before the bit changes, so the handler still sees the old visibility.
    SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
    if (!Record(hwnd)) return was;
    if (show) r->style |= WS_VISIBLE;
    else r->style &= ~WS_VISIBLE;
    if (show) InvalidateRect(hwnd, nullptr, TRUE);
    else if (r->parent) {
      // The rect is already in the parent's client coordinates, so it can be passed on as the area
      // that has been uncovered.
      CRect rr = r->rect;
      InvalidateRect(r->parent, &rr, TRUE);
    }
  }
  // Children are never activated by being shown, nor are windows shown with either of the two "no
  // activation" commands.
  if (show && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && IsTopLevel(r)) SetActiveWindow(hwnd);
  // A hidden window must not keep the keyboard: the focus goes to the parent, or nowhere for a
  // top-level window.
  if (!show && L().focus && (L().focus == hwnd || IsChild(hwnd, L().focus))) {
    if (r->parent) SetFocus(r->parent);
    else L().focus = nullptr;
  }
  return was;
}

BOOL IsWindowVisible(HWND hwnd) { return Record(hwnd) && VisibleChain(hwnd); }

// Returns whether the window was disabled before, not success. When the state doesn't change,
// nothing is sent. Disabling drops the focus and the capture before WM_ENABLE goes out, so the
// handler finds them already gone.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  HWND__* r = Record(hwnd);
  if (!r) return FALSE;
  const bool wasDisabled = (r->style & WS_DISABLED) != 0;
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) r->style &= ~WS_DISABLED;
  else r->style |= WS_DISABLED;
  if (!enable && L().focus && (L().focus == hwnd || IsChild(hwnd, L().focus))) L().focus = nullptr;
  if (!enable && L().capture == hwnd) ReleaseCapture();
  SendMessage(hwnd, WM_ENABLE, enable, 0);
  InvalidateRect(hwnd, nullptr, TRUE);
  return wasDisabled;
}

// Looks at the window's own bit only. A child of a disabled window still answers true, which is
// why MouseTargetAt tests the top-level window as well.
BOOL IsWindowEnabled(HWND hwnd) {
  HWND__* r = Record(hwnd);
  return r && !(r->style & WS_DISABLED);
}

// Offers the new place in WM_WINDOWPOSCHANGING, where the handler may edit it, limits the size,
// stores the rectangle, restacks, shows or hides, invalidates, and ends with WM_WINDOWPOSCHANGED.
// DefWindowProc turns that last message into WM_MOVE and WM_SIZE, so a procedure that keeps it to
// itself gets neither. Negative sizes become 0.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  HWND__* r = Record(hwnd);
  if (!r) return FALSE;
  WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
  // The unchanged part is filled with current values, so the handler and the code below can read
  // pos as a full rectangle.
  if (flags & SWP_NOMOVE) {
    pos.x = r->rect.left;
    pos.y = r->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    pos.cx = r->rect.Width();
    pos.cy = r->rect.Height();
  }
  SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  if (!Record(hwnd)) return FALSE;
  // The platform keeps a window within its tracking sizes.
  if (!(flags & SWP_NOSIZE)) {
    MINMAXINFO mmi{};
    // The upper limit starts at four times the virtual screen and the lower one at 0; the window's
    // WM_GETMINMAXINFO handler may change both.
    mmi.ptMaxTrackSize = POINT{L().virtualScreen.Width() * 4, L().virtualScreen.Height() * 4};
    if (IsTopLevel(r) && (r->style & WS_THICKFRAME)) {
      SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
      // If a handler reports a minimum above the maximum, the minimum wins; the clamp needs its
      // bounds in order.
      pos.cx = std::clamp(pos.cx, static_cast<int>(mmi.ptMinTrackSize.x), std::max<int>(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
      pos.cy = std::clamp(pos.cy, static_cast<int>(mmi.ptMinTrackSize.y), std::max<int>(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
    }
  }
  CRect old = r->rect;
  CRect now(pos.x, pos.y, pos.x + std::max(0, pos.cx), pos.y + std::max(0, pos.cy));
  const bool moved = old.left != now.left || old.top != now.top;
  const bool sized = old.Width() != now.Width() || old.Height() != now.Height();
  r->rect = now;
  // HWND_TOP is the null handle, so passing nullptr without SWP_NOZORDER raises the window.
  if (!(flags & SWP_NOZORDER)) {
    std::vector<HWND>& siblings = r->parent ? r->parent->children : L().topLevel;
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
      siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
      siblings.insert(siblings.begin(), hwnd);
      if (insertAfter == HWND_TOPMOST) r->exStyle |= WS_EX_TOPMOST;
    } else if (insertAfter == HWND_BOTTOM) {
      siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
      siblings.push_back(hwnd);
    } else if (insertAfter == HWND_NOTOPMOST) {
      r->exStyle &= ~WS_EX_TOPMOST;
    }
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  // Reports what really changed and not what was asked: a move to the same place carries
  // SWP_NOMOVE, so no WM_MOVE follows.
  pos.flags = flags | (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);
  if (moved || sized) {
    if (!(flags & SWP_NOREDRAW)) {
      if (r->parent) {
        // The parent repaints both the area left behind and the one now covered.
        InvalidateRect(r->parent, &old, TRUE);
        CRect n = now;
        InvalidateRect(r->parent, &n, TRUE);
      }
      if (sized) InvalidateRect(hwnd, nullptr, TRUE);
    }
  }
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// A child's rect is relative to its parent's client area and is moved to the screen here: left 10
// under a client origin of 104 gives 114.
BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  HWND__* r = Record(hwnd);
  if (!r || !rect) return FALSE;
  CRect w = r->rect;
  if (r->parent) {
    POINT o = windowlayer::ClientOrigin(r->parent);
    w.OffsetRect(o.x, o.y);
  }
  *rect = w;
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  HWND__* r = Record(hwnd);
  if (!r || !rect) return FALSE;
  CRect c = windowlayer::ClientInWindow(hwnd);
  *rect = CRect(0, 0, c.Width(), c.Height());
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  if (!Record(hwnd) || !point) return FALSE;
  POINT o = windowlayer::ClientOrigin(hwnd);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  if (!Record(hwnd) || !point) return FALSE;
  POINT o = windowlayer::ClientOrigin(hwnd);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

// A null or dead handle stands for the screen. From a window whose origin is (100, 50) to one at
// (30, 20), each point moves by (70, 30), and the same offset is returned packed in two 16-bit
// halves.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a = Record(from) ? windowlayer::ClientOrigin(from) : POINT{0, 0};
  POINT b = Record(to) ? windowlayer::ClientOrigin(to) : POINT{0, 0};
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(static_cast<unsigned>(dx), static_cast<unsigned>(dy));
}

// Turns a wanted client area into the window rectangle around it: (0, 0, 100, 50) with a caption
// and a thick frame becomes (-4, -23, 104, 54). Scroll bars aren't included, so a window that has
// them needs kScrollBar more.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle) {
  if (!rect) return FALSE;
  CRect in = windowlayer::NonClientInsets(style, exStyle);
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

// The region's rectangles are stored in window coordinates, and null removes the region. hasRegion
// is kept apart from the list because the two empty cases differ: an empty region leaves no point
// to hit, while no region means the whole rectangle.
int SetWindowRgn(HWND hwnd, const CRgn* region, BOOL redraw) {
  HWND__* r = Record(hwnd);
  if (!r) return 0;
  r->hasRegion = region != nullptr;
  r->region = region ? region->Rects() : std::vector<CRect>();
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
  return 1;
}

// Rebuilds the region as the union of the stored rectangles. The result 0 means that none was set,
// which differs from NULLREGION for an empty one.
int GetWindowRgn(HWND hwnd, CRgn* region) {
  HWND__* r = Record(hwnd);
  if (!r || !r->hasRegion || !region) return 0;
  region->CreateRectRgn(0, 0, 0, 0);
  for (const CRect& part : r->region) {
    CRgn piece;
    piece.CreateRectRgnIndirect(&part);
    region->CombineRgn(region, &piece, RGN_OR);
  }
  return r->region.empty() ? NULLREGION : COMPLEXREGION;
}

// Returns the deepest window at a screen point, or the top-level window itself when the point is
// on its frame. Disabled top-level windows are returned too; MouseTargetAt turns those down.
HWND WindowFromPoint(POINT screenPoint) {
  Layer& l = L();
  // Topmost windows first, then the rest, each in z-order.
  for (int pass = 0; pass < 2; ++pass)
    for (HWND t : l.topLevel) {
      // Pass 0 accepts only windows with WS_EX_TOPMOST and pass 1 only those without.
      if (!(t->style & WS_VISIBLE) || ((t->exStyle & WS_EX_TOPMOST) != 0) != (pass == 0)) continue;
      if (!CRect(t->rect).PtInRect(screenPoint)) continue;
      // Outside the window's region the search goes on to the windows beneath.
      if (t->hasRegion && std::none_of(t->region.begin(), t->region.end(), [&](const CRect& part) {
            return part.PtInRect(POINT{screenPoint.x - t->rect.left, screenPoint.y - t->rect.top});
          }))
        continue;
      POINT o = windowlayer::ClientOrigin(t);
      POINT p{screenPoint.x - o.x, screenPoint.y - o.y};
      CRect client;
      GetClientRect(t, &client);
      return client.PtInRect(p) ? HitTestChildren(t, p) : t;
    }
  return nullptr;
}

// Looks one level down and, unlike WindowFromPoint, counts hidden and disabled children.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  HWND__* r = Record(parent);
  if (!r) return nullptr;
  for (HWND c : r->children)
    if (CRect(c->rect).PtInRect(clientPoint)) return c;
  CRect client;
  GetClientRect(parent, &client);
  return client.PtInRect(clientPoint) ? parent : nullptr;
}

// The update area is one bounding rectangle: adding (90, 90, 100, 100) to (0, 0, 10, 10) gives (0,
// 0, 100, 100). No WM_PAINT is queued; painting happens when UpdateWindow is called or when
// somebody acts on GetUpdateRect. The erase mark stays until ValidateRect, even if a later call
// passes FALSE.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  HWND__* r = Record(hwnd);
  if (!r) return FALSE;
  CRect client;
  GetClientRect(hwnd, &client);
  CRect add = rect ? CRect(*rect) : client;
  CRect u;
  u.UnionRect(r->update, add);
  r->update = u;
  if (erase) r->erase = true;
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT*) {
  HWND__* r = Record(hwnd);
  if (!r) return FALSE;
  r->update.SetRectEmpty();
  r->erase = false;
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  HWND__* r = Record(hwnd);
  if (!r) return FALSE;
  if (rect) *rect = r->update;
  return !r->update.IsRectEmpty();
}

// Sends WM_PAINT straight away, without the queue. A handler has to validate the window, or the
// next call paints it again.
BOOL UpdateWindow(HWND hwnd) {
  HWND__* r = Record(hwnd);
  if (!r) return FALSE;
  if (!r->update.IsRectEmpty() && VisibleChain(hwnd)) SendMessage(hwnd, WM_PAINT);
  return TRUE;
}

// rect is in hwnd's own coordinates, so children are handled with their whole client area. Their
// list is copied before the walk.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, void*, UINT flags) {
  HWND__* r = Record(hwnd);
  if (!r) return FALSE;
  if (flags & RDW_INVALIDATE) InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0);
  if (flags & RDW_VALIDATE) ValidateRect(hwnd, rect);
  if (flags & RDW_ALLCHILDREN)
    for (HWND c : std::vector<HWND>(r->children)) RedrawWindow(c, nullptr, nullptr, flags & ~RDW_UPDATENOW);
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return TRUE;
}

int GetPaintCount(HWND hwnd) {
  HWND__* r = Record(hwnd);
  return r ? r->paintCount : 0;
}

namespace {
// The check that the scroll functions share: null for a dead window or a bar outside SB_HORZ to
// SB_CTL, so SB_BOTH is refused. The pointer leads into the record itself, and writing through it
// changes the window's bar.
SCROLLINFO* ScrollOf(HWND hwnd, int bar) {
  HWND__* r = Record(hwnd);
  if (!r || bar < SB_HORZ || bar > SB_CTL) return nullptr;
  return &r->scroll[bar];
}
// Holds the position where a full page still fits: 0 to 100 with a page of 10 allows at most 91.
// When the page is larger than the range, the only position left is nMin; raising maxPos to it
// also keeps the clamp's bounds in order.
void ClampScroll(SCROLLINFO& s) {
  int maxPos = s.nMax - std::max(0, static_cast<int>(s.nPage) - 1);
  if (maxPos < s.nMin) maxPos = s.nMin;
  s.nPos = std::clamp(s.nPos, s.nMin, maxPos);
}
}  // namespace

// Fields not named in fMask keep their values. Clamping waits until range, page and position are
// all stored, so one call may change them together. The result is the position after clamping,
// which may differ from the one asked for.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
  SCROLLINFO* s = ScrollOf(hwnd, bar);
  if (!s || !info) return 0;
  if (info->fMask & SIF_RANGE) {
    s->nMin = info->nMin;
    s->nMax = info->nMax;
  }
  if (info->fMask & SIF_PAGE) s->nPage = info->nPage;
  if (info->fMask & SIF_POS) s->nPos = info->nPos;
  ClampScroll(*s);
  if (redraw) InvalidateRect(hwnd, nullptr, FALSE);
  return s->nPos;
}

// Fills only the fields named in fMask. During a thumb drag nTrackPos follows the mouse, while
// nPos stays until a handler sets it.
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
  SCROLLINFO* s = ScrollOf(hwnd, bar);
  if (!s || !info) return FALSE;
  UINT mask = info->fMask;
  if (mask & SIF_RANGE) {
    info->nMin = s->nMin;
    info->nMax = s->nMax;
  }
  if (mask & SIF_PAGE) info->nPage = s->nPage;
  if (mask & SIF_POS) info->nPos = s->nPos;
  if (mask & SIF_TRACKPOS) info->nTrackPos = s->nTrackPos;
  return TRUE;
}

// Returns the position before the change, unlike SetScrollInfo, which returns the new one.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  SCROLLINFO* s = ScrollOf(hwnd, bar);
  if (!s) return 0;
  int previous = s->nPos;
  s->nPos = pos;
  ClampScroll(*s);
  if (redraw) InvalidateRect(hwnd, nullptr, FALSE);
  return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
  SCROLLINFO* s = ScrollOf(hwnd, bar);
  return s ? s->nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  SCROLLINFO* s = ScrollOf(hwnd, bar);
  if (!s) return FALSE;
  s->nMin = minPos;
  s->nMax = maxPos;
  ClampScroll(*s);
  if (redraw) InvalidateRect(hwnd, nullptr, FALSE);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
  SCROLLINFO* s = ScrollOf(hwnd, bar);
  if (!s) return FALSE;
  if (minPos) *minPos = s->nMin;
  if (maxPos) *maxPos = s->nMax;
  return TRUE;
}

// The bars take their room from the client area, so switching one changes the client size and
// WM_SIZE has to follow. It is sent only on a real change, so a WM_SIZE handler that asks for the
// same state again doesn't call itself forever.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  HWND__* r = Record(hwnd);
  if (!r) return FALSE;
  DWORD before = r->style;
  if (bar == SB_HORZ || bar == SB_BOTH) r->style = show ? (r->style | WS_HSCROLL) : (r->style & ~WS_HSCROLL);
  if (bar == SB_VERT || bar == SB_BOTH) r->style = show ? (r->style | WS_VSCROLL) : (r->style & ~WS_VSCROLL);
  if (before != r->style) SendSizeMessages(hwnd, false, true);
  return TRUE;
}

namespace {
// Counts deliveries by SendMessage and timer callbacks. It never goes back, not even in
// ResetWindowLayer, so two readings tell whether a message ran in between.
std::uint64_t g_messageSerial = 0;
}  // namespace

std::uint64_t windowlayer::MessageSerial() { return g_messageSerial; }

// Calls the window procedure directly and returns its answer, or 0 for a null or dead window or
// one without a procedure. The message sits on current while the procedure runs, so nested sends
// each see their own through GetCurrentMessage. The window may be gone on return.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND__* r = Record(hwnd);
  if (!r || !r->proc) return 0;
  ++g_messageSerial;
  Layer& l = L();
  l.current.push_back(MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(Clock::TickCount()), l.last.pt});
  LRESULT result = r->proc(hwnd, message, wParam, lParam);
  l.current.pop_back();
  if (message == WM_PAINT && Record(hwnd)) ++r->paintCount;
  return result;
}

// Fails for a dead window, but a null one is allowed and queues a message that belongs to no
// window. Delivery is later, so whatever a pointer in wParam or lParam leads to must live until
// then.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !Record(hwnd)) return FALSE;
  Layer& l = L();
  l.queue.push_back(MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(Clock::TickCount()), l.last.pt});
  return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

// Goes to the end of the queue, so messages posted earlier are still delivered before WM_QUIT.
void PostQuitMessage(int exitCode) { L().queue.push_back(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0, {}}); }

// A call with a window or a message range searches only the posted messages, and a window filter
// lets its children's messages through too. Only a call without filters goes through TakeMessage,
// where hover and timer messages come from. first and last both 0 mean any message.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  Layer& l = L();
  if (hwnd || first || last) {
    for (auto it = l.queue.begin(); it != l.queue.end(); ++it) {
      if (hwnd && it->hwnd != hwnd && !IsChild(hwnd, it->hwnd)) continue;
      if ((first || last) && (it->message < first || it->message > last)) continue;
      if (msg) *msg = *it;
      if (remove & PM_REMOVE) l.queue.erase(it);
      return TRUE;
    }
    return FALSE;
  }
  MSG m;
  if (!TakeMessage(m, (remove & PM_REMOVE) != 0)) return FALSE;
  if (remove & PM_REMOVE) l.last = m;
  if (msg) *msg = m;
  return TRUE;
}

namespace {
// Stands in for a keyboard layout when no typed text came with the key. Ctrl with a letter gives
// the control code, so Ctrl+C is 'C' - 'A' + 1 = 3. Digits ignore Shift, and 0 means that the key
// makes no character.
int CharOfKey(int vk, bool shift, bool ctrl) {
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl) return vk - 'A' + 1;
    return shift ? vk : vk + ('a' - 'A');
  }
  if (ctrl) return 0;
  if (vk >= '0' && vk <= '9') return vk;
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_ESCAPE: return 27;
    default: return 0;
  }
}
}  // namespace

// Queues the characters that a key press makes. They are pushed to the front from last to first,
// so the text "ab" is read as a, then b. FALSE means that nothing was added.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  Layer& l = L();
  CString chars;
  // Text that is set but empty means that the layout made no character, so CharOfKey isn't asked.
  // The flag is cleared so that the text serves one key press only.
  if (l.keyTextSet) {
    chars = l.keyText;
    l.keyTextSet = false;
  } else if (int ch = CharOfKey(static_cast<int>(msg->wParam), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0)) {
    chars = CString(static_cast<char>(ch), 1);
  }
  if (chars.IsEmpty()) return FALSE;
  // The characters go before anything posted later, as the platform does.
  for (int i = chars.GetLength() - 1; i >= 0; --i)
    l.queue.push_front(MSG{msg->hwnd, msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR,
                           static_cast<WPARAM>(static_cast<unsigned char>(chars[i])), msg->lParam, msg->time, msg->pt});
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  // A timer with a callback skips the window procedure, which lets timers without a window work.
  // SendMessage isn't involved, so the serial is raised here.
  if (msg->message == WM_TIMER && msg->lParam) {
    ++g_messageSerial;
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

namespace {
std::function<bool(MSG&)>& RunningFilter() {
  static std::function<bool(MSG&)> filter;
  return filter;
}
}  // namespace

// Returns the filter that was set before, so a nested loop can put it back when it ends.
std::function<bool(MSG&)> SetRunningFilter(std::function<bool(MSG&)> filter) {
  std::swap(RunningFilter(), filter);
  return filter;
}

// Handles one message and returns FALSE only when none is waiting. The running filter, the
// pre-translate walk and the window procedure get their turn in that order, and the first two can
// stop the message. WM_QUIT only sets the flag.
BOOL PumpMessage() {
  MSG msg;
  if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return FALSE;
  if (msg.message == WM_QUIT) {
    L().quit = true;
    return TRUE;
  }
  // Messages without a window go on, because timers set without one still need DispatchMessage.
  if (msg.hwnd && !IsWindow(msg.hwnd)) return TRUE;
  // A copy: the filter may end its own loop, and be replaced, as it runs.
  if (const auto filter = RunningFilter(); filter && filter(msg)) return TRUE;
  if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return TRUE;
}

// The input functions call this after posting, so the effects of a key or click have run by the
// time they return. Timers and hovers that are due run here as well.
int PumpWaitingMessages() {
  int n = 0;
  // A bound keeps a message that reposts itself from hanging a test.
  while (n < 100000 && PumpMessage()) ++n;
  return n;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

WNDPROC GetWindowProc(HWND hwnd) {
  HWND__* r = Record(hwnd);
  return r ? r->proc : nullptr;
}

// Returns the old procedure, which the new one can pass messages on to with CallWindowProc.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
  HWND__* r = Record(hwnd);
  if (!r) return nullptr;
  WNDPROC previous = r->proc;
  r->proc = proc;
  return previous;
}

// The same name in any case gives the same number. Entries are never removed, so the count gives
// the next free number: 0xC000 for the first name, 0xC001 for the second. A null or empty name
// gives 0.
UINT RegisterWindowMessage(LPCTSTR name) {
  if (!name || !*name) return 0;
  auto& messages = RegisteredMessages();
  CString key = Upper(name);
  auto it = messages.find(key);
  if (it != messages.end()) return it->second;
  UINT number = 0xC000 + static_cast<UINT>(messages.size());
  messages[key] = number;
  return number;
}

// Inside a handler this is the message being handled, otherwise the last one taken from the queue.
// Copy it if it is needed for long: another send can move the storage behind the pointer.
const MSG* GetCurrentMessage() {
  Layer& l = L();
  return l.current.empty() ? &l.last : &l.current.back();
}

DWORD GetMessagePos() { return MAKELONG(static_cast<unsigned>(L().last.pt.x), static_cast<unsigned>(L().last.pt.y)); }

// Refuses a name already taken, whatever its case. A class without a procedure gets DefWindowProc,
// so its windows always start with one that can be called.
BOOL RegisterClass(const WNDCLASS* wndClass) {
  if (!wndClass || !wndClass->lpszClassName) return FALSE;
  Layer& l = L();
  CString key = Upper(wndClass->lpszClassName);
  if (l.classes.count(key)) return FALSE;
  auto info = std::make_unique<WindowClassInfo>();
  info->name = wndClass->lpszClassName;
  info->style = wndClass->style;
  info->proc = wndClass->lpfnWndProc ? wndClass->lpfnWndProc : DefWindowProc;
  info->cursor = wndClass->hCursor;
  info->background = wndClass->hbrBackground;
  l.classes[key] = std::move(info);
  return TRUE;
}

// A null wndClass only asks whether the class exists.
BOOL GetClassInfo(HINSTANCE, LPCTSTR className, WNDCLASS* wndClass) {
  windowlayer::EnsureStandardClasses();
  Layer& l = L();
  auto it = l.classes.find(Upper(className));
  if (it == l.classes.end()) return FALSE;
  if (wndClass) {
    *wndClass = WNDCLASS{};
    wndClass->style = it->second->style;
    wndClass->lpfnWndProc = it->second->proc;
    wndClass->hCursor = it->second->cursor;
    wndClass->hbrBackground = it->second->background;
    wndClass->lpszClassName = it->second->name;
  }
  return TRUE;
}

BOOL UnregisterClass(LPCTSTR className, HINSTANCE) {
  Layer& l = L();
  auto it = l.classes.find(Upper(className));
  if (it == l.classes.end()) return FALSE;
  // Live windows hold a plain pointer to their class, so a class in use must stay.
  for (HWND h : l.live)
    if (h->cls == it->second.get()) return FALSE;
  l.classes.erase(it);
  return TRUE;
}

// The address of a static byte serves as the handle: never null and the same on each call.
HINSTANCE AfxGetInstanceHandle() {
  static char module;
  return reinterpret_cast<HINSTANCE>(&module);
}
HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

// Null takes the focus away from all windows. A dead or disabled window is refused with null, and
// the focus stays where it was.
HWND SetFocus(HWND hwnd) {
  Layer& l = L();
  HWND previous = l.focus;
  if (hwnd && (!Record(hwnd) || !IsWindowEnabled(hwnd))) return nullptr;
  if (previous == hwnd) return previous;
  if (hwnd) {
    HWND top = GetAncestorTopLevel(hwnd);
    // Set directly, without WM_ACTIVATE; SetActiveWindow would in turn call SetFocus.
    if (top != l.active) l.active = top;
  }
  // Sent while l.focus still names the old window, so GetFocus in the handler returns that one.
  if (previous && Record(previous)) SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd));
  l.focus = hwnd;
  // The handler of WM_KILLFOCUS may have destroyed the new window, hence the second check.
  if (hwnd && Record(hwnd)) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous));
  return previous;
}

HWND GetFocus() { return Record(L().focus) ? L().focus : nullptr; }

HWND GetActiveWindow() { return Record(L().active) ? L().active : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
  Layer& l = L();
  HWND previous = GetActiveWindow();
  HWND top = GetAncestorTopLevel(hwnd);
  if (!top || top == previous) return previous;
  l.active = top;
  if (previous) SendMessage(previous, WM_ACTIVATE, 0, reinterpret_cast<LPARAM>(top));
  SendMessage(top, WM_ACTIVATE, 1, reinterpret_cast<LPARAM>(previous));
  if (!GetFocus() || GetAncestorTopLevel(GetFocus()) != top) SetFocus(top);
  return previous;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }
// SetActiveWindow also returns null when no window was active before, so the second test decides
// in that case.
BOOL SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd) != nullptr || GetActiveWindow() == GetAncestorTopLevel(hwnd); }

// A null or dead handle ends the capture. The new value is stored before WM_CAPTURECHANGED is
// sent, so the handler sees who holds the mouse now.
HWND SetCapture(HWND hwnd) {
  Layer& l = L();
  HWND previous = GetCapture();
  if (previous == hwnd) return previous;
  l.capture = Record(hwnd) ? hwnd : nullptr;
  if (previous) SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(l.capture));
  return previous;
}

BOOL ReleaseCapture() {
  Layer& l = L();
  HWND previous = GetCapture();
  l.capture = nullptr;
  if (previous) SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return Record(L().capture) ? L().capture : nullptr; }

// The same window and id replace the existing timer. Without a window the id passed in is ignored
// and a new one is returned. An id of 0 with a window returns 1, since 0 means failure, but the
// timer is stored under 0 and that is the id KillTimer has to be given.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  Layer& l = L();
  if (hwnd && !Record(hwnd)) return 0;
  // The platform's shortest interval.
  if (elapse < 10) elapse = 10;
  if (!hwnd) id = l.nextTimerId++;
  for (Timer& t : l.timers)
    if (t.hwnd == hwnd && t.id == id) {
      t.interval = elapse;
      t.due = Clock::TickCount() + elapse;
      t.proc = proc;
      return id ? id : 1;
    }
  l.timers.push_back(Timer{hwnd, id, elapse, Clock::TickCount() + elapse, proc});
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  Layer& l = L();
  for (auto it = l.timers.begin(); it != l.timers.end(); ++it)
    if (it->hwnd == hwnd && it->id == id) {
      l.timers.erase(it);
      // A WM_TIMER already queued for it is dropped too.
      l.queue.erase(std::remove_if(l.queue.begin(), l.queue.end(),
                                   [&](const MSG& m) { return m.hwnd == hwnd && m.message == WM_TIMER && m.wParam == id; }),
                    l.queue.end());
      return TRUE;
    }
  return FALSE;
}

// How long a host loop may sleep: 0 when something is posted or already due, -1 when nothing is
// expected at all, else the nearest deadline. Timers due in 250 and 40 give 40. The cap keeps the
// result within an int.
int MillisecondsToNextMessage() {
  Layer& l = L();
  if (!l.queue.empty()) return 0;
  const std::uint64_t now = Clock::TickCount();
  std::int64_t wait = -1;
  auto consider = [&](std::uint64_t due) {
    const std::int64_t left = due <= now ? 0 : static_cast<std::int64_t>(due - now);
    if (wait < 0 || left < wait) wait = left;
  };
  for (const Timer& t : l.timers) consider(t.due);
  if (l.hoverTrack && Record(l.hoverTrack)) consider(l.hoverDue);
  return static_cast<int>(std::min<std::int64_t>(wait, 1 << 30));
}

void MessageBeep(UINT type) { CurrentUser().Beep(type); }

// The frame sizes here repeat the numbers in NonClientInsets (1, 3 and 4 for borders, 2 for the
// edge), so a change there has to be made here too. An unknown index gives 0.
int GetSystemMetrics(int index) {
  Layer& l = L();
  switch (index) {
    case SM_CXSCREEN: return l.screenCx;
    case SM_CYSCREEN: return l.screenCy;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return kScrollBar;
    case SM_CXHTHUMB: case SM_CYVTHUMB: return kScrollBar;
    case SM_CYCAPTION: return kCaption;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXFULLSCREEN: return l.screenCx;
    case SM_CYFULLSCREEN: return l.screenCy - kCaption;
    case SM_XVIRTUALSCREEN: return l.virtualScreen.left;
    case SM_YVIRTUALSCREEN: return l.virtualScreen.top;
    case SM_CXVIRTUALSCREEN: return l.virtualScreen.Width();
    case SM_CYVIRTUALSCREEN: return l.virtualScreen.Height();
    case SM_CMONITORS: return 1;
    default: return 0;
  }
}

// Resets the virtual screen as well, so SetVirtualScreen has to be called after this.
void SetScreenSize(int cx, int cy) {
  Layer& l = L();
  l.screenCx = cx;
  l.screenCy = cy;
  l.virtualScreen = CRect(0, 0, cx, cy);
}

void SetVirtualScreen(int x, int y, int cx, int cy) { L().virtualScreen = CRect(x, y, x + cx, y + cy); }

namespace {
// Separate from l.focus and l.active, which stay as they are when this changes.
bool g_desktopFocus = true;
}  // namespace

bool HasDesktopFocus() { return g_desktopFocus; }

void SetDesktopFocus(bool focused) {
  if (focused == g_desktopFocus) return;
  g_desktopFocus = focused;
  // The active window's caption changes colour.
  if (HWND active = GetActiveWindow()) RedrawWindow(active, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// Lists the windows in the order they were made, not in z-order. It is a copy, so the caller may
// destroy windows while walking it.
std::vector<HWND> GetTopLevelWindows() {
  std::vector<HWND> result;
  for (const auto& r : L().records)
    if (r->alive && !r->parent) result.push_back(r.get());
  return result;
}

// Windows go through DestroyWindow first, so their handlers hear WM_DESTROY; the queue and timers
// are emptied after that, since those handlers may add to them. Registered classes, message
// numbers and the running filter are kept.
void ResetWindowLayer() {
  g_desktopFocus = true;
  Layer& l = L();
  for (HWND h : GetTopLevelWindows()) DestroyWindow(h);
  l.queue.clear();
  l.timers.clear();
  l.current.clear();
  l.focus = l.active = l.capture = nullptr;
  l.pending = nullptr;
  l.quit = false;
  l.leaveTrack = l.hoverTrack = nullptr;
  l.ncWindow = nullptr;
  l.ncPressed = 0;
  l.drag = Layer::Drag{};
  l.scrollDrag = Layer::ScrollDrag{};
  // Frees the records. Any HWND from before must be dropped: a new window may be given the same
  // address, and Record would then accept the old handle.
  l.records.clear();
  l.live.clear();
  l.topLevel.clear();
  SetScreenSize(1280, 1024);
  ResetSysColors();
  ResetCursorsAndClipboard();
  Input::Reset();
}

namespace {
// The system menu of a window: its commands as its style allows them; the
// one picked comes back as WM_SYSCOMMAND.
void ShowSystemMenu(HWND hwnd) {
  HWND__* r = Record(hwnd);
  if (!r || !(r->style & WS_SYSMENU)) return;
  const bool maximized = (r->style & WS_MAXIMIZE) != 0, boxes = (r->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING | (maximized ? 0 : MF_GRAYED), SC_RESTORE, "&Restaurer");
  AppendMenu(menu, MF_STRING | (maximized ? MF_GRAYED : 0), SC_MOVE, "&Déplacer"_w);
  AppendMenu(menu, MF_STRING | ((r->style & WS_THICKFRAME) && !maximized ? 0 : MF_GRAYED), SC_SIZE, "&Taille");
  if (boxes) {
    AppendMenu(menu, MF_STRING | ((r->style & WS_MINIMIZEBOX) ? 0 : MF_GRAYED), SC_MINIMIZE, "Réd&uire"_w);
    AppendMenu(menu, MF_STRING | ((r->style & WS_MAXIMIZEBOX) && !maximized ? 0 : MF_GRAYED), SC_MAXIMIZE, "&Agrandir");
  }
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING | MF_DEFAULT, SC_CLOSE, "&Fermer\tAlt+F4");
  const CRect w = r->rect;
  // With TPM_RETURNCMD the command picked is the return value, 0 when none was. The window is
  // checked again below, because it may have been destroyed while the menu was open.
  const UINT command = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, w.left, w.top + kCaption, 0, hwnd, nullptr));
  DestroyMenu(menu);
  if (command && Record(hwnd)) SendMessage(hwnd, WM_SYSCOMMAND, command, 0);
}
}  // namespace

// Default handling of the messages every window gets.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND__* r = Record(hwnd);
  if (!r) return 0;
  switch (message) {
    // Creation goes on only after a nonzero answer. WM_CREATE needs no case, since the default 0
    // is accepted there.
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT:
      r->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      int size = static_cast<int>(wParam);
      if (!buffer || size <= 0) return 0;
      int n = std::min(r->text.GetLength(), size - 1);
      std::copy(r->text.GetString(), r->text.GetString() + n, buffer);
      buffer[n] = '\0';
      return n;
    }
    case WM_GETTEXTLENGTH: return r->text.GetLength();
    case WM_SETFONT:
      r->font = wParam;
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return static_cast<LRESULT>(r->font);
    case WM_SETREDRAW: r->redraw = wParam != 0; return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    // Clears the update area; otherwise each UpdateWindow would send WM_PAINT again.
    case WM_PAINT: ValidateRect(hwnd, nullptr); return 0;
    case WM_ERASEBKGND: {
      // wParam carries a pointer to a CDC in this layer, not a device context handle. FALSE tells
      // the sender that nothing was erased.
      auto* dc = reinterpret_cast<CDC*>(wParam);
      if (!dc || !r->cls->background) return FALSE;
      CRect c;
      GetClientRect(hwnd, &c);
      dc->FillRect(&c, static_cast<CBrush*>(r->cls->background));
      return TRUE;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      SendSizeMessages(hwnd, !(pos->flags & SWP_NOMOVE), !(pos->flags & SWP_NOSIZE));
      return 0;
    }
    case WM_NCHITTEST: {
      // Tested from the inside out: client area, caption buttons, caption, sizing edges, scroll
      // bars, and the border for what remains. The buttons lie within the caption strip, so they
      // have to be asked first.
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      CRect w;
      GetWindowRect(hwnd, &w);
      if (!w.PtInRect(p)) return HTNOWHERE;
      POINT o = windowlayer::ClientOrigin(hwnd);
      CRect c;
      GetClientRect(hwnd, &c);
      c.OffsetRect(o.x, o.y);
      if (c.PtInRect(p)) return HTCLIENT;
      CRect in = windowlayer::NonClientInsets(r->style, r->exStyle);
      const POINT inWindow{p.x - w.left, p.y - w.top};
      for (int part : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTSYSMENU})
        if (windowlayer::CaptionPart(hwnd, part).PtInRect(inWindow)) return part;
      // in.left is the border thickness, so the strip starts below the top border. With a thick
      // frame rows 4 to 22 are caption, and rows 0 to 3 fall through to the sizing test.
      if ((r->style & WS_CAPTION) == WS_CAPTION && p.y < w.top + in.top && p.y >= w.top + in.left) return HTCAPTION;
      if (r->style & WS_THICKFRAME) {
        // The 4 matches the thick frame in NonClientInsets. Corners are asked before sides because
        // a corner point passes both side tests.
        const bool left = p.x < w.left + 4, right = p.x >= w.right - 4, top = p.y < w.top + 4, bottom = p.y >= w.bottom - 4;
        if (bottom && right) return HTBOTTOMRIGHT;
        if (bottom && left) return HTBOTTOMLEFT;
        if (top && right) return HTTOPRIGHT;
        if (top && left) return HTTOPLEFT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
      }
      if ((r->style & WS_VSCROLL) && p.x >= c.right) return HTVSCROLL;
      if ((r->style & WS_HSCROLL) && p.y >= c.bottom) return HTHSCROLL;
      return HTBORDER;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      // The system's colours: fields on the window colour, the rest on the face.
      const int face = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX ? COLOR_WINDOW
                       : message == WM_CTLCOLORSCROLLBAR                          ? COLOR_SCROLLBAR
                                                                                  : COLOR_BTNFACE;
      if (auto* dc = reinterpret_cast<CDC*>(wParam)) {
        dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        dc->SetBkColor(GetSysColor(face));
      }
      return reinterpret_cast<LRESULT>(GetSysColorBrush(face));
    }
    case WM_SETCURSOR: {
      // The parent may choose the cursor of its children.
      if (r->parent && SendMessage(r->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (LOWORD(lParam) == HTCLIENT && r->cls->cursor) SetCursor(r->cls->cursor);
      return FALSE;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      // Climbs from parent to parent as long as each leaves it to this default; a top-level window
      // ends it with 0.
      if (r->parent) return SendMessage(r->parent, message, wParam, lParam);
      return 0;
    case WM_SYSCOMMAND:
      // The platform uses the low four bits of wParam itself, so they are masked off before
      // comparing.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        case SC_KEYMENU: ShowSystemMenu(hwnd); break;
        default: break;
      }
      return 0;
    case WM_SYSKEYDOWN: {
      // Alt+F4 closes and Alt+Space opens the system menu of the top window.
      HWND top = GetAncestorTopLevel(hwnd);
      if (wParam == VK_F4 && (GetKeyState(VK_MENU) < 0)) SendMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      if (wParam == VK_SPACE && (GetKeyState(VK_MENU) < 0)) SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, ' ');
      return 0;
    }
    case WM_SETICON: {
      // Icons aren't owned here: the slot takes the new handle, and the old one goes back to the
      // sender.
      HICON__*& slot = wParam ? r->bigIcon : r->smallIcon;
      HICON__* previous = slot;
      slot = reinterpret_cast<HICON__*>(lParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON: return reinterpret_cast<LRESULT>(wParam ? r->bigIcon : (r->smallIcon ? r->smallIcon : r->bigIcon));
    case WM_NCLBUTTONDOWN: {
      // A press on the frame starts one of several things. Arrows and track scroll at once, a
      // caption button is only remembered until WM_NCLBUTTONUP, and thumb and frame drags are
      // stored in Layer for FollowScrollDrag and FollowDrag to carry on.
      const int hit = static_cast<int>(wParam);
      HWND top = GetAncestorTopLevel(hwnd);
      if (GetActiveWindow() != top) SetActiveWindow(top);
      Layer& l = L();
      if (hit == HTVSCROLL || hit == HTHSCROLL) {
        // Arrows scroll by a line, the track by a page; the thumb follows
        // the pointer until the button is let go.
        const int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
        windowlayer::ScrollBarGeometry g;
        if (!windowlayer::GetScrollBarGeometry(hwnd, bar, &g)) return 0;
        CRect w;
        GetWindowRect(hwnd, &w);
        // The scroll bar geometry is in window coordinates, while lParam holds a screen point.
        const POINT p{GET_X_LPARAM(lParam) - w.left, GET_Y_LPARAM(lParam) - w.top};
        const int along = g.vertical ? p.y - g.bar.top : p.x - g.bar.left;
        const UINT code = windowlayer::ScrollCodeAt(g, along);
        const UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
        if (code == SB_THUMBTRACK) {
          l.scrollDrag = Layer::ScrollDrag{hwnd, bar, along - g.thumbStart};
          r->scroll[bar].nTrackPos = r->scroll[bar].nPos;
          return 0;
        }
        if (code != SB_ENDSCROLL) SendMessage(hwnd, message, MAKEWPARAM(code, 0), 0);
        SendMessage(hwnd, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
        return 0;
      }
      if (hit == HTCLOSE || hit == HTMINBUTTON || hit == HTMAXBUTTON) {
        l.ncWindow = hwnd;
        l.ncPressed = hit;
        return 0;
      }
      if (hit == HTSYSMENU) {
        ShowSystemMenu(hwnd);
        return 0;
      }
      // The eight sizing codes are consecutive, so a range test covers them. A maximized window is
      // neither moved nor sized by its frame.
      const bool sizing = hit >= HTLEFT && hit <= HTBOTTOMRIGHT && (r->style & WS_THICKFRAME) && !(r->style & WS_MAXIMIZE);
      if ((hit == HTCAPTION && !(r->style & WS_MAXIMIZE)) || sizing) {
        // The frame follows the mouse until the button is let go.
        l.drag.hwnd = hwnd;
        l.drag.hit = hit;
        l.drag.start = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        l.drag.rect = r->rect;
        SendMessage(hwnd, WM_ENTERSIZEMOVE);
      }
      return 0;
    }
    case WM_NCLBUTTONUP: {
      Layer& l = L();
      const int pressed = l.ncWindow == hwnd ? l.ncPressed : 0;
      // Cleared before the command goes out, since SC_CLOSE may destroy the window.
      l.ncWindow = nullptr;
      l.ncPressed = 0;
      // A button acts only when the mouse is let go on the one that was pressed.
      if (!pressed || pressed != static_cast<int>(wParam)) return 0;
      const UINT command = pressed == HTCLOSE ? SC_CLOSE : pressed == HTMINBUTTON ? SC_MINIMIZE
                           : (r->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
      SendMessage(hwnd, WM_SYSCOMMAND, command, lParam);
      return 0;
    }
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTCAPTION && (r->style & WS_MAXIMIZEBOX) && !(r->style & WS_CHILD))
        SendMessage(hwnd, WM_SYSCOMMAND, (r->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      else if (wParam == HTSYSMENU)
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
      return 0;
    default: return 0;
  }
}

namespace Input {
namespace {
// Indexed by the low byte of the virtual key code. Left and right Shift and Ctrl are read through
// the common entry; see IsDown.
bool g_keys[256];
POINT g_cursor{0, 0};
bool g_leftDown = false;
bool g_rightDown = false;

// Changes only the modifiers named and leaves the others as they are, unlike SetHeldModifiers.
void SetModifiers(unsigned modifiers, bool down) {
  if (modifiers & Shift) g_keys[VK_SHIFT] = down;
  if (modifiers & Ctrl) g_keys[VK_CONTROL] = down;
  if (modifiers & Alt) g_keys[VK_MENU] = down;
}

HWND KeyTarget() {
  HWND focus = GetFocus();
  return focus ? focus : GetActiveWindow();
}

void PostKey(UINT message, int vk) {
  HWND target = KeyTarget();
  if (!target) return;
  const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
  // The low word is a repeat count of 1. A key-up also sets bits 30 and 31, which mark the key as
  // previously down and now being released.
  LPARAM lp = 1 | (up ? (static_cast<LPARAM>(3) << 30) : 0);
  PostMessage(target, message, static_cast<WPARAM>(vk), lp);
  PumpWaitingMessages();
}

// Reads the current button state, so callers set g_leftDown or g_rightDown before PostMouse: a
// press then carries its own button flag and a release doesn't.
UINT MouseKeys() {
  UINT k = 0;
  if (g_leftDown) k |= MK_LBUTTON;
  if (g_rightDown) k |= MK_RBUTTON;
  if (g_keys[VK_SHIFT]) k |= MK_SHIFT;
  if (g_keys[VK_CONTROL]) k |= MK_CONTROL;
  return k;
}

// The window that takes the mouse at a screen point, and its hit-test
// answer; null over no window or over a window that takes no input.
HWND MouseTargetAt(POINT screen, LRESULT* hitOut) {
  HWND target = WindowFromPoint(screen);
  // On a null return hitOut isn't written, so callers set it to HTNOWHERE beforehand.
  if (!target) return nullptr;
  // Windows under a modal window (disabled owners) get no input.
  HWND top = GetAncestorTopLevel(target);
  if (!IsWindowEnabled(top) || !IsWindowEnabled(target)) return nullptr;
  LRESULT hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  // Transparent windows (plain statics, group boxes) let the point through
  // to the sibling under them, or else to their parent.
  while (hit == HTTRANSPARENT && Record(target) && Record(target)->parent) {
    HWND parent = Record(target)->parent;
    const POINT o = windowlayer::ClientOrigin(parent);
    const POINT inParent{screen.x - o.x, screen.y - o.y};
    const std::vector<HWND>& siblings = parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), target);
    HWND below = nullptr;
    // Only siblings later in the list lie under the target. A target no longer in the list has
    // none, and the parent is used.
    for (auto it = at == siblings.end() ? at : at + 1; it != siblings.end(); ++it) {
      HWND c = *it;
      if (c->alive && (c->style & WS_VISIBLE) && CRect(c->rect).PtInRect(inParent)) {
        below = c;
        break;
      }
    }
    if (below && !(below->style & WS_DISABLED)) {
      const POINT bo = windowlayer::ClientOrigin(below);
      // The sibling may have children at that point, so the search goes down into it.
      target = HitTestChildren(below, POINT{screen.x - bo.x, screen.y - bo.y});
    } else {
      target = parent;
    }
    hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  }
  *hitOut = hit;
  return target;
}

// The tracked windows hear that the pointer left them or moved on them.
void FollowTracking(HWND under, LRESULT hit) {
  Layer& l = L();
  // Moving from the client area to the window's own frame counts as leaving. The request is
  // cleared before the message is posted, so one request brings one WM_MOUSELEAVE, and a hover
  // wait on the same window ends with it.
  if (l.leaveTrack && (!Record(l.leaveTrack) || under != l.leaveTrack || hit != HTCLIENT)) {
    HWND left = l.leaveTrack;
    l.leaveTrack = nullptr;
    if (l.hoverTrack == left) l.hoverTrack = nullptr;
    if (Record(left)) PostMessage(left, WM_MOUSELEAVE);
  }
  // Every movement on the window starts the wait again; the hover comes only after the pointer has
  // rested for the full time.
  if (l.hoverTrack && under == l.hoverTrack) l.hoverDue = Clock::TickCount() + l.hoverTime;
}

// A frame being dragged takes every mouse message until the button is up.
bool FollowDrag(UINT message, POINT screen) {
  Layer& l = L();
  if (!l.drag.hwnd) return false;
  HWND h = l.drag.hwnd;
  // The window was destroyed during the drag. Returning false lets the mouse message go its normal
  // way.
  if (!Record(h)) {
    l.drag = Layer::Drag{};
    return false;
  }
  // The total distance since the press. Pressed at (100, 100) and now at (130, 90), a bottom-right
  // drag turns a 200 by 150 window into 230 by 140.
  const int dx = screen.x - l.drag.start.x, dy = screen.y - l.drag.start.y;
  CRect r = l.drag.rect;
  switch (l.drag.hit) {
    case HTCAPTION: r.OffsetRect(dx, dy); break;
    case HTLEFT: r.left += dx; break;
    case HTRIGHT: r.right += dx; break;
    case HTTOP: r.top += dy; break;
    case HTBOTTOM: r.bottom += dy; break;
    case HTTOPLEFT: r.left += dx; r.top += dy; break;
    case HTTOPRIGHT: r.right += dx; r.top += dy; break;
    case HTBOTTOMLEFT: r.left += dx; r.bottom += dy; break;
    case HTBOTTOMRIGHT: r.right += dx; r.bottom += dy; break;
    default: break;
  }
  if (message == WM_MOUSEMOVE || message == WM_LBUTTONUP) {
    // A left or top edge that meets the smallest size stops there.
    MINMAXINFO mmi{};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{l.virtualScreen.Width() * 4, l.virtualScreen.Height() * 4};
    if (l.drag.hit != HTCAPTION) SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    // For a left edge dragged by 150 on a frame from 100 to 300, left becomes 250 and the width
    // 50. With a minimum of 112 the left edge goes back to 300 - 112 = 188, and the right edge
    // doesn't move.
    if (r.Width() < mmi.ptMinTrackSize.x) {
      if (l.drag.hit == HTLEFT || l.drag.hit == HTTOPLEFT || l.drag.hit == HTBOTTOMLEFT) r.left = r.right - mmi.ptMinTrackSize.x;
      else r.right = r.left + mmi.ptMinTrackSize.x;
    }
    if (r.Height() < mmi.ptMinTrackSize.y) {
      if (l.drag.hit == HTTOP || l.drag.hit == HTTOPLEFT || l.drag.hit == HTTOPRIGHT) r.top = r.bottom - mmi.ptMinTrackSize.y;
      else r.bottom = r.top + mmi.ptMinTrackSize.y;
    }
    // An unchanged rectangle isn't set again, so a resting pointer causes no messages.
    if (r != CRect(Record(h)->rect)) SetWindowPos(h, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // A right press also ends the drag and leaves the window at the last rectangle set. The drag is
  // cleared before WM_EXITSIZEMOVE, so the handler finds it over.
  if (message == WM_LBUTTONUP || message == WM_RBUTTONDOWN) {
    l.drag = Layer::Drag{};
    if (Record(h)) SendMessage(h, WM_EXITSIZEMOVE);
  }
  PumpWaitingMessages();
  return true;
}

// A held thumb takes every mouse message until the button is up: the window
// hears the thumb's position as it moves and where it was let go.
bool FollowScrollDrag(UINT message, POINT screen) {
  Layer& l = L();
  if (!l.scrollDrag.hwnd) return false;
  // A copy, because the shared one is cleared before the last messages are sent.
  const Layer::ScrollDrag drag = l.scrollDrag;
  HWND__* r = Record(drag.hwnd);
  windowlayer::ScrollBarGeometry g;
  // The bar may have been hidden, or its window destroyed, while the thumb was held; the drag then
  // ends without a message.
  if (!r || !windowlayer::GetScrollBarGeometry(drag.hwnd, drag.bar, &g)) {
    l.scrollDrag = Layer::ScrollDrag{};
    return false;
  }
  CRect w;
  GetWindowRect(drag.hwnd, &w);
  POINT p{screen.x - w.left, screen.y - w.top};
  // The geometry of a scroll bar control is in its client coordinates, that of a frame bar in
  // window coordinates.
  if (drag.bar == SB_CTL) {
    p = screen;
    ScreenToClient(drag.hwnd, &p);
  }
  const int along = g.vertical ? p.y - g.bar.top : p.x - g.bar.left;
  const int pos = windowlayer::ScrollPosForThumb(drag.hwnd, drag.bar, g, along - drag.grab);
  HWND target = drag.hwnd;
  LPARAM control = 0;
  // A scroll bar control reports to its parent and names itself in lParam; a frame bar reports to
  // its own window with 0.
  if (drag.bar == SB_CTL) {
    target = GetParent(drag.hwnd);
    control = reinterpret_cast<LPARAM>(drag.hwnd);
  }
  const bool vertical = drag.bar == SB_VERT || (drag.bar == SB_CTL && g.vertical);
  const UINT scroll = vertical ? WM_VSCROLL : WM_HSCROLL;
  if (message == WM_MOUSEMOVE && pos != r->scroll[drag.bar].nTrackPos) {
    // Stored before the send: the message has only 16 bits for the position, and a handler can
    // read the whole value from nTrackPos.
    r->scroll[drag.bar].nTrackPos = pos;
    SendMessage(target, scroll, MAKEWPARAM(SB_THUMBTRACK, static_cast<unsigned>(pos)), control);
  } else if (message == WM_LBUTTONUP || message == WM_RBUTTONDOWN) {
    // The drag is over before the handlers run. They hear the final position first and
    // SB_ENDSCROLL after it, if the target still exists.
    l.scrollDrag = Layer::ScrollDrag{};
    r->scroll[drag.bar].nTrackPos = pos;
    SendMessage(target, scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<unsigned>(pos)), control);
    if (Record(target)) SendMessage(target, scroll, MAKEWPARAM(SB_ENDSCROLL, 0), control);
  }
  PumpWaitingMessages();
  return true;
}

// Routes one mouse event. A frame drag or a held thumb takes it first; otherwise the window with
// the capture gets it, or else the window under the pointer, after WM_SETCURSOR and any
// activation. Points on a frame become non-client messages. Each way out pumps the queue.
void PostMouse(UINT message, POINT screen) {
  g_cursor = screen;
  L().last.pt = screen;
  if (FollowDrag(message, screen)) return;
  if (FollowScrollDrag(message, screen)) return;
  LRESULT hit = HTNOWHERE;
  HWND under = MouseTargetAt(screen, &hit);
  FollowTracking(under, hit);
  // With a capture the hit test, cursor and activation steps are skipped, and the client message
  // goes to that window wherever the pointer is, so its coordinates may be negative.
  HWND target = GetCapture();
  if (!target) {
    target = under;
    if (!target) {
      PumpWaitingMessages();
      return;
    }
    HWND top = GetAncestorTopLevel(target);
    SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, message));
    if (hit != HTCLIENT) {
      // The frame's own messages: caption, buttons, borders.
      UINT nc = 0;
      switch (message) {
        case WM_MOUSEMOVE: nc = WM_NCMOUSEMOVE; break;
        case WM_LBUTTONDOWN: nc = WM_NCLBUTTONDOWN; break;
        case WM_LBUTTONUP: nc = WM_NCLBUTTONUP; break;
        case WM_LBUTTONDBLCLK: nc = WM_NCLBUTTONDBLCLK; break;
        case WM_RBUTTONDOWN: nc = WM_NCRBUTTONDOWN; break;
        case WM_RBUTTONUP: nc = WM_NCRBUTTONUP; break;
        default: break;
      }
      // Non-client messages carry the hit code and a screen point; the client messages below carry
      // key flags and a client point.
      if (nc && hit != HTNOWHERE && hit != HTERROR) PostMessage(target, nc, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
      PumpWaitingMessages();
      return;
    }
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
      // A window that answers "no activation" (a dropped list) leaves the
      // focus where it is.
      if (GetActiveWindow() != top) {
        const LRESULT answer = SendMessage(top, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hit, message));
        if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT) SetActiveWindow(top);
      }
    }
  }
  POINT p = screen;
  ScreenToClient(target, &p);
  PostMessage(target, message, MouseKeys(), MAKELPARAM(p.x, p.y));
  PumpWaitingMessages();
  // The context menu is asked for after the button release has been handled, and only if the
  // window survived it.
  if (message == WM_RBUTTONUP && IsWindow(target)) {
    PostMessage(target, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target), MAKELPARAM(screen.x, screen.y));
    PumpWaitingMessages();
  }
}
}  // namespace

// The modifiers go down before the key, so GetKeyState shows them to the handlers, and they stay
// down until KeyUp is called with the same ones. Alt or F10 makes the key a system key.
void KeyDown(int vk, unsigned modifiers) {
  SetModifiers(modifiers, true);
  g_keys[vk & 0xFF] = true;
  PostKey((modifiers & Alt) || vk == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN, vk);
}

// The key counts as up before its message is handled, while the modifiers are let go only after
// it.
void KeyUp(int vk, unsigned modifiers) {
  g_keys[vk & 0xFF] = false;
  PostKey((modifiers & Alt) || vk == VK_F10 ? WM_SYSKEYUP : WM_KEYUP, vk);
  SetModifiers(modifiers, false);
}

void PressKey(int vk, unsigned modifiers) {
  KeyDown(vk, modifiers);
  KeyUp(vk, modifiers);
}

// Sends WM_CHAR alone, without key-down or key-up. The target is looked up for each character,
// since handling one may move the focus.
void TypeText(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i) {
    HWND target = KeyTarget();
    if (!target) return;
    PostMessage(target, WM_CHAR, static_cast<unsigned char>(text[i]), 1);
    PumpWaitingMessages();
  }
}

void MouseMove(POINT screenPoint) { PostMouse(WM_MOUSEMOVE, screenPoint); }

void PointerLeft() {
  // A held button keeps the pointer's window (capture, a frame dragged).
  if (GetCapture() || L().drag.hwnd) return;
  // With no window under the pointer, whichever window is tracked hears WM_MOUSELEAVE.
  FollowTracking(nullptr, HTNOWHERE);
  PumpWaitingMessages();
}

void LeftDown(POINT screenPoint) {
  g_leftDown = true;
  PostMouse(WM_LBUTTONDOWN, screenPoint);
}

void LeftUp(POINT screenPoint) {
  g_leftDown = false;
  PostMouse(WM_LBUTTONUP, screenPoint);
}

void LeftClick(POINT screenPoint, unsigned modifiers) {
  SetModifiers(modifiers, true);
  MouseMove(screenPoint);
  LeftDown(screenPoint);
  LeftUp(screenPoint);
  SetModifiers(modifiers, false);
}

// A full click comes first, then the second press. The window receives down, up, double-click, up
// if its class has CS_DBLCLKS, and two plain clicks otherwise.
void LeftDoubleClick(POINT screenPoint) {
  LeftClick(screenPoint);
  HWND target = WindowFromPoint(screenPoint);
  bool dbl = target && (Record(target)->cls->style & CS_DBLCLKS);
  g_leftDown = true;
  PostMouse(dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, screenPoint);
  LeftUp(screenPoint);
}

void RightClick(POINT screenPoint) {
  MouseMove(screenPoint);
  g_rightDown = true;
  PostMouse(WM_RBUTTONDOWN, screenPoint);
  g_rightDown = false;
  PostMouse(WM_RBUTTONUP, screenPoint);
}

void Wheel(POINT screenPoint, int delta) {
  g_cursor = screenPoint;
  L().last.pt = screenPoint;
  // What is under the pointer scrolls, as a person expects; the focus only
  // where nothing that takes input is there.
  LRESULT hit = HTNOWHERE;
  HWND target = MouseTargetAt(screenPoint, &hit);
  if (!target) target = GetFocus();
  if (!target) return;
  // The delta keeps its sign in the high word, and the point is in screen coordinates, unlike the
  // other mouse messages for the client area.
  PostMessage(target, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(), static_cast<WORD>(static_cast<short>(delta))),
              MAKELPARAM(screenPoint.x, screenPoint.y));
  PumpWaitingMessages();
}

// Sets all three modifiers outright: those not named are released.
void SetHeldModifiers(unsigned modifiers) {
  g_keys[VK_SHIFT] = (modifiers & Shift) != 0;
  g_keys[VK_CONTROL] = (modifiers & Ctrl) != 0;
  g_keys[VK_MENU] = (modifiers & Alt) != 0;
}

void HardwareKey(int vk, bool down, const CString& text) {
  // Text that came without a key code is delivered as characters only; a release of it does
  // nothing.
  if (!vk) {
    if (down) TypeText(text);
    return;
  }
  // Read before g_keys changes. Naming VK_MENU keeps the press of Alt itself a system key,
  // although its entry isn't set yet.
  const bool system = g_keys[VK_MENU] || vk == VK_F10 || vk == VK_MENU;
  g_keys[vk & 0xFF] = down;
  if (!down) {
    PostKey(system ? WM_SYSKEYUP : WM_KEYUP, vk);
    return;
  }
  Layer& l = L();
  // PostKey pumps before it returns, so TranslateMessage reads this text during the call below.
  l.keyTextSet = true;
  l.keyText = text;
  PostKey(system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk);
  // A key that the dialog manager took was never translated.
  l.keyTextSet = false;
}

// The button state changes before PostMouse, which builds the key flags from it. A double click
// replaces the press message only; the release that follows is an ordinary one.
void HardwareButton(Button button, bool down, POINT screenPoint, bool doubleClick) {
  UINT message = 0;
  switch (button) {
    case LeftButton:
      g_leftDown = down;
      message = !down ? WM_LBUTTONUP : WM_LBUTTONDOWN;
      break;
    case RightButton:
      g_rightDown = down;
      message = !down ? WM_RBUTTONUP : WM_RBUTTONDOWN;
      break;
    case MiddleButton: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
  }
  if (down && doubleClick && button != MiddleButton) {
    // Only windows of classes that ask for double clicks hear them.
    HWND target = GetCapture() ? GetCapture() : WindowFromPoint(screenPoint);
    if (target && Record(target) && (Record(target)->cls->style & CS_DBLCLKS))
      message = button == LeftButton ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
  }
  PostMouse(message, screenPoint);
}

POINT CenterOf(HWND hwnd) {
  CRect r;
  GetWindowRect(hwnd, &r);
  return r.CenterPoint();
}

// Releases keys and buttons; the cursor position stays where it was.
void Reset() {
  std::fill(std::begin(g_keys), std::end(g_keys), false);
  g_leftDown = g_rightDown = false;
}

// Left and right Shift or Ctrl can't be told apart: both codes read the common entry.
bool IsDown(int vk) {
  if (vk == VK_LBUTTON) return g_leftDown;
  if (vk == VK_RBUTTON) return g_rightDown;
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) return g_keys[VK_SHIFT];
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) return g_keys[VK_CONTROL];
  return g_keys[vk & 0xFF];
}

POINT Cursor() { return g_cursor; }
void SetCursorPoint(POINT p) { g_cursor = p; }
}  // namespace Input

// The layer keeps one leave request and one hover request at a time, so a new window's request
// replaces the old one. TME_QUERY only reports them. Anything else needs a live window, or the
// call returns FALSE.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track) return FALSE;
  Layer& l = L();
  if (track->dwFlags & TME_QUERY) {
    track->dwFlags = (l.leaveTrack ? TME_LEAVE : 0) | (l.hoverTrack ? TME_HOVER : 0);
    track->hwndTrack = l.leaveTrack ? l.leaveTrack : l.hoverTrack;
    track->dwHoverTime = l.hoverTime;
    return TRUE;
  }
  if (!Record(track->hwndTrack)) return FALSE;
  if (track->dwFlags & TME_CANCEL) {
    if ((track->dwFlags & TME_LEAVE) && l.leaveTrack == track->hwndTrack) l.leaveTrack = nullptr;
    if ((track->dwFlags & TME_HOVER) && l.hoverTrack == track->hwndTrack) l.hoverTrack = nullptr;
    return TRUE;
  }
  LRESULT hit = HTNOWHERE;
  // Uses the same search as real mouse input, so disabled and transparent windows are treated
  // alike in both. Being on the window's frame doesn't count as over it.
  const bool over = Input::MouseTargetAt(Input::Cursor(), &hit) == track->hwndTrack && hit == HTCLIENT;
  if (track->dwFlags & TME_LEAVE) {
    // A window the pointer is not on hears at once that it left.
    if (!over) {
      PostMessage(track->hwndTrack, WM_MOUSELEAVE);
      if (l.leaveTrack == track->hwndTrack) l.leaveTrack = nullptr;
    } else {
      l.leaveTrack = track->hwndTrack;
    }
  }
  // A hover asked for while the pointer is elsewhere is simply not started.
  if ((track->dwFlags & TME_HOVER) && over) {
    l.hoverTrack = track->hwndTrack;
    l.hoverTime = track->dwHoverTime == HOVER_DEFAULT ? 400 : track->dwHoverTime;
    l.hoverDue = Clock::TickCount() + l.hoverTime;
  }
  return TRUE;
}

// Down sets the top bit, which makes the short negative; that is why callers test for a value
// below 0.
short GetKeyState(int vk) { return Input::IsDown(vk) ? static_cast<short>(0x8000) : 0; }
short GetAsyncKeyState(int vk) { return GetKeyState(vk); }

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = Input::Cursor();
  return TRUE;
}

// Only stores the point: no mouse message is posted, and windows under the new place hear nothing
// until the next input.
BOOL SetCursorPos(int x, int y) {
  Input::SetCursorPoint(POINT{x, y});
  return TRUE;
}
