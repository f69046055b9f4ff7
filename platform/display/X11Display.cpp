// The X11 back end of the window layer (Xlib, painting through cairo-xlib).
#include <poll.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/cp1252.h"
#include "platform/display/Display.h"
#include "platform/draw/DC.h"
#include "platform/window/Dialog.h"
#include "platform/window/DragDrop.h"
#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "platform/window/WindowInternal.h"

// X's headers come last: they define macros (None, Status, True ...) that
// the layer's headers must not see.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>

namespace display {
namespace {

struct Mirror {
  Window xid = 0;
  CRect rect;  // where the desktop has the window, screen coordinates
  std::deque<CRect> requested;  // our own moves not yet confirmed by the server
  bool mapped = false;
  bool viewable = false;
  bool dirty = true;
  bool fixedSize = false;
  bool iconic = false;  // minimised: handed to the window manager as an icon
  CSize hinted;
  // The shape last given to the server (SetWindowRgn), window coordinates.
  bool shaped = false;
  std::vector<CRect> shape;
  CString title;
  int paints = 0;
  XIC ic = nullptr;
  // The picture painted into, kept while the size stays: a new one each
  // time costs more than the painting of a large grid.
  std::unique_ptr<CImageDC> canvas;
  std::unique_ptr<CImageDC> spare;  // the next picture, compared with the shown one
  cairo_surface_t* surface = nullptr;  // the desktop window, for cairo
};

struct Desktop {
  ::Display* dpy = nullptr;
  int screen = 0;
  Window root = 0;
  Visual* visual = nullptr;
  Window service = 0;  // an unmapped window that owns the clipboard
  XIM im = nullptr;
  bool xfixes = false;
  bool shapes = false;  // the server has the shape extension
  Atom wmProtocols = 0, wmDeleteWindow = 0, netWmName = 0, utf8String = 0, motifHints = 0, clipboard = 0,
       targets = 0, text = 0, incoming = 0;
  std::map<HWND, Mirror> mirrors;
  std::map<Window, HWND> windows;
  HWND active = nullptr;       // the active window the desktop was last told of
  HWND focusWanted = nullptr;  // to focus once the server has mapped it
  HCURSOR cursor = nullptr;
  std::map<CString, Cursor> cursors;
  // The clipboard while the layer holds it.
  bool ownClipboard = false;
  std::string clipboardText;
  // The last press, to tell a double click.
  unsigned lastButton = 0;
  Time lastPress = 0;
  int lastX = 0, lastY = 0;
  bool inSync = false;
  std::uint64_t serialSeen = 0;  // the layer's message count at the end of the last sync
  HWND menu = nullptr;  // a popup menu of the desktop user, while it runs
  UserInterface* previousUser = nullptr;
  bool userSet = false;
};

Desktop& D() {
  static Desktop desktop;
  return desktop;
}

// Requests about windows that went away meanwhile fail harmlessly.
int IgnoreErrors(::Display*, XErrorEvent*) { return 0; }

class Bridge : public ClipboardBridge {
 public:
  void Published(const std::string& utf8) override;
  bool Fetch(std::string& utf8) override;
};
Bridge g_bridge;
DesktopUser g_user;

HWND WindowOf(Window xid) {
  auto it = D().windows.find(xid);
  return it != D().windows.end() && IsWindow(it->second) ? it->second : nullptr;
}

std::string Utf8(const CString& s) { return cp1252::ToUtf8(s.str()); }

void SetTitle(Mirror& m, const CString& title) {
  Desktop& d = D();
  m.title = title;
  const std::string u = Utf8(title);
  XChangeProperty(d.dpy, m.xid, d.netWmName, d.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(u.data()), static_cast<int>(u.size()));
  XStoreName(d.dpy, m.xid, title.GetString());
}

// A window that the layer does not let the person size keeps its size.
void SetSizeHints(HWND h, Mirror& m) {
  const CSize size(m.rect.Width(), m.rect.Height());
  if (m.hinted == size) return;
  m.hinted = size;
  XSizeHints* hints = XAllocSizeHints();
  hints->flags = USPosition | PPosition | USSize | PSize;
  hints->x = m.rect.left;
  hints->y = m.rect.top;
  hints->width = size.cx;
  hints->height = size.cy;
  if (m.fixedSize) {
    hints->flags |= PMinSize | PMaxSize;
    hints->min_width = hints->max_width = size.cx;
    hints->min_height = hints->max_height = size.cy;
  }
  XSetWMNormalHints(D().dpy, m.xid, hints);
  XFree(hints);
}

Mirror& Create(HWND h, const CRect& r) {
  Desktop& d = D();
  const DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
  // Captionless popups (menus, tooltips, drop-down lists) are placed by the
  // layer alone; the rest are the window manager's.
  const bool popup = (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION;
  XSetWindowAttributes a{};
  a.override_redirect = popup;
  a.bit_gravity = NorthWestGravity;
  a.background_pixmap = 0;
  a.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                 PointerMotionMask | StructureNotifyMask | FocusChangeMask | EnterWindowMask | LeaveWindowMask;
  Mirror& m = d.mirrors[h];
  m.rect = r;
  m.fixedSize = !(style & WS_THICKFRAME);
  m.xid = XCreateWindow(d.dpy, d.root, r.left, r.top, static_cast<unsigned>(r.Width()),
                        static_cast<unsigned>(r.Height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                        CWOverrideRedirect | CWBitGravity | CWEventMask | CWBackPixmap, &a);
  d.windows[m.xid] = h;
  XSetWMProtocols(d.dpy, m.xid, &d.wmDeleteWindow, 1);
  // The layer draws its own caption and borders.
  const long motif[5] = {2, 0, 0, 0, 0};
  XChangeProperty(d.dpy, m.xid, d.motifHints, d.motifHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(motif), 5);
  XClassHint cls{const_cast<char*>("nivalo"), const_cast<char*>("Nivalo")};
  XSetClassHint(d.dpy, m.xid, &cls);
  if (HWND owner = GetWindow(h, GW_OWNER)) {
    auto o = d.mirrors.find(owner);
    if (o != d.mirrors.end()) XSetTransientForHint(d.dpy, m.xid, o->second.xid);
  }
  SetSizeHints(h, m);
  SetTitle(m, GetWindowTextString(h));
  if (d.im) {
    m.ic = XCreateIC(d.im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, m.xid, XNFocusWindow,
                     m.xid, nullptr);
    long filter = 0;
    if (m.ic && !XGetICValues(m.ic, XNFilterEvents, &filter, nullptr) && filter)
      XSelectInput(d.dpy, m.xid, a.event_mask | filter);
  }
  if (d.cursor) {
    auto c = d.cursors.find(GetCursorName(d.cursor));
    if (c != d.cursors.end()) XDefineCursor(d.dpy, m.xid, c->second);
  }
  return m;
}

void Destroy(Mirror& m) {
  Desktop& d = D();
  if (m.surface) cairo_surface_destroy(m.surface);
  if (m.ic) XDestroyIC(m.ic);
  d.windows.erase(m.xid);
  XDestroyWindow(d.dpy, m.xid);
}

bool TreeNeedsPaint(HWND h) {
  if (!IsWindowVisible(h)) return false;
  RECT update;
  if (GetUpdateRect(h, &update, FALSE)) return true;
  for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (TreeNeedsPaint(c)) return true;
  return false;
}

// A shaped window shows, and takes the pointer, only inside its shape: the
// desktop under the rest shows through and is clicked.
void SetShape(HWND h, Mirror& m) {
  Desktop& d = D();
  const HWND__* r = windowlayer::Record(h);
  if (!d.shapes || !r || (r->hasRegion == m.shaped && r->region == m.shape)) return;
  m.shaped = r->hasRegion;
  m.shape = r->region;
  if (!m.shaped) {
    XShapeCombineMask(d.dpy, m.xid, ShapeBounding, 0, 0, 0, ShapeSet);
    return;
  }
  std::vector<XRectangle> rects;
  rects.reserve(m.shape.size());
  for (const CRect& part : m.shape)
    if (part.Width() > 0 && part.Height() > 0)
      rects.push_back(XRectangle{static_cast<short>(part.left), static_cast<short>(part.top),
                                 static_cast<unsigned short>(part.Width()), static_cast<unsigned short>(part.Height())});
  XShapeCombineRectangles(d.dpy, m.xid, ShapeBounding, 0, 0, rects.data(), static_cast<int>(rects.size()), ShapeSet,
                          Unsorted);
}

bool SamePixels(CImageDC& a, CImageDC& b) {
  cairo_surface_t* sa = a.GetBitmap().Surface();
  cairo_surface_t* sb = b.GetBitmap().Surface();
  if (!sa || !sb) return false;
  cairo_surface_flush(sa);
  cairo_surface_flush(sb);
  const int stride = cairo_image_surface_get_stride(sa), rows = cairo_image_surface_get_height(sa);
  if (stride != cairo_image_surface_get_stride(sb) || rows != cairo_image_surface_get_height(sb)) return false;
  return std::memcmp(cairo_image_surface_get_data(sa), cairo_image_surface_get_data(sb),
                     static_cast<size_t>(stride) * static_cast<size_t>(rows)) == 0;
}

// Paints the window again; when nothing said it must (`whenChanged`), the
// new picture goes to the desktop only if it differs from the one shown.
void Paint(HWND h, Mirror& m, bool whenChanged = false) {
  const int w = m.rect.Width(), ht = m.rect.Height();
  const bool sameSize = m.canvas && m.canvas->GetBitmap().GetSize() == CSize(w, ht);
  if (whenChanged && !sameSize) whenChanged = false;
  std::unique_ptr<CImageDC>& target = whenChanged ? m.spare : m.canvas;
  if (!target || target->GetBitmap().GetSize() != CSize(w, ht))
    target = std::make_unique<CImageDC>(w, ht, GetSysColor(COLOR_BTNFACE));
  else
    target->FillSolidRect(0, 0, w, ht, GetSysColor(COLOR_BTNFACE));
  RenderWindow(h, *target);
  if (whenChanged) {
    if (SamePixels(*m.spare, *m.canvas)) return;
    std::swap(m.spare, m.canvas);
  }
  CImageDC& image = *m.canvas;
  // One surface per window: cairo keeps its transfer buffers with it.
  if (!m.surface) m.surface = cairo_xlib_surface_create(D().dpy, m.xid, D().visual, w, ht);
  else cairo_xlib_surface_set_size(m.surface, w, ht);
  cairo_t* cr = cairo_create(m.surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, image.GetBitmap().Surface(), 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(m.surface);
  m.dirty = false;
  ++m.paints;
}

// The desktop's cursors of the layer's named ones and of the drag's
// effects, named on the server so that other programs (and tests) can tell
// them.
Cursor CursorNamed(const CString& name) {
  Desktop& d = D();
  auto it = d.cursors.find(name);
  if (it != d.cursors.end()) return it->second;
  struct Shape {
    const char* layer;
    unsigned font;
    const char* desktop;
  };
  static const Shape kShapes[] = {
      {"IDC_ARROW", XC_left_ptr, "left_ptr"},       {"IDC_IBEAM", XC_xterm, "xterm"},
      {"IDC_WAIT", XC_watch, "watch"},              {"IDC_CROSS", XC_crosshair, "crosshair"},
      {"IDC_SIZEALL", XC_fleur, "fleur"},           {"IDC_SIZENWSE", XC_bottom_right_corner, "bottom_right_corner"},
      {"IDC_SIZENESW", XC_bottom_left_corner, "bottom_left_corner"},
      {"IDC_SIZEWE", XC_sb_h_double_arrow, "sb_h_double_arrow"},
      {"IDC_SIZENS", XC_sb_v_double_arrow, "sb_v_double_arrow"},
      {"IDC_NO", XC_circle, "circle"},              {"IDC_HAND", XC_hand2, "hand2"},
      {"IDC_SPLITH", XC_sb_h_double_arrow, "col-resize"}, {"IDC_SPLITV", XC_sb_v_double_arrow, "row-resize"},
      {"IDC_HAND_OPEN", XC_hand2, "openhand"},     {"IDC_HAND_CLOSE", XC_fleur, "closedhand"},
      {"dnd-none", XC_circle, "dnd-none"},          {"dnd-copy", XC_plus, "dnd-copy"},
      {"dnd-move", XC_fleur, "dnd-move"}};
  // The system's own cursors (resources, drawn shapes) show as the arrow.
  const Shape* shape = &kShapes[0];
  for (const Shape& s : kShapes)
    if (name == s.layer) shape = &s;
  Cursor c = XCreateFontCursor(d.dpy, shape->font);
  if (d.xfixes) XFixesSetCursorName(d.dpy, c, shape->desktop);
  d.cursors[name] = c;
  return c;
}

Cursor CursorFor(HCURSOR cursor) { return CursorNamed(GetCursorName(cursor)); }

void Focus(HWND h) {
  Desktop& d = D();
  auto it = d.mirrors.find(h);
  if (it == d.mirrors.end() || !it->second.mapped) return;
  XRaiseWindow(d.dpy, it->second.xid);
  if (it->second.viewable) {
    XSetInputFocus(d.dpy, it->second.xid, RevertToParent, CurrentTime);
    d.focusWanted = nullptr;
  } else {
    d.focusWanted = h;
  }
}

void Mark(HWND h) {
  auto it = D().mirrors.find(GetAncestorTopLevel(h));
  if (it != D().mirrors.end()) it->second.dirty = true;
}

unsigned Modifiers(unsigned state) {
  unsigned m = 0;
  if (state & ShiftMask) m |= Input::Shift;
  if (state & ControlMask) m |= Input::Ctrl;
  if (state & Mod1Mask) m |= Input::Alt;
  return m;
}

CString KeyText(Mirror& m, XKeyEvent& key, KeySym& sym) {
  char buffer[64];
  int n = 0;
  sym = NoSymbol;
  CString text;
  if (m.ic) {
    Status status = 0;
    n = Xutf8LookupString(m.ic, &key, buffer, sizeof buffer - 1, &sym, &status);
    if (status != XLookupChars && status != XLookupBoth) n = 0;
    if (n > 0) text = CString(cp1252::FromUtf8(std::string(buffer, static_cast<size_t>(n))));
  } else {
    // Without an input method X gives Latin-1, which Windows-1252 holds.
    n = XLookupString(&key, buffer, sizeof buffer - 1, &sym, nullptr);
    if (n > 0) text = CString(buffer, n);
  }
  if (text.IsEmpty() && !(key.state & (ControlMask | Mod1Mask))) text = TextOfKeySym(sym);
  // X gives Delete the character 127; the key deletes and types nothing.
  if (sym == XK_Delete || sym == XK_KP_Delete) text.Empty();
  return text;
}

void FromDesktop(HWND h, Mirror& m, const XConfigureEvent& e) {
  Desktop& d = D();
  int x = e.x, y = e.y;
  Window child = 0;
  XTranslateCoordinates(d.dpy, m.xid, d.root, 0, 0, &x, &y, &child);
  const CRect now(x, y, x + e.width, y + e.height);
  // Our own requests come back in order; what differs is the window manager's.
  auto own = std::find(m.requested.begin(), m.requested.end(), now);
  if (own != m.requested.end()) {
    m.requested.erase(m.requested.begin(), own + 1);
    return;
  }
  if (now == m.rect) return;
  if (now.Size() != m.rect.Size()) m.dirty = true;
  m.rect = now;
  m.requested.clear();
  SetWindowPos(h, nullptr, x, y, e.width, e.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Activate(HWND h) {
  Desktop& d = D();
  HWND target = h;
  // A window under a modal one hands the focus to it.
  if (!IsWindowEnabled(h)) {
    target = GetRunningModal();
    if (!target || !IsWindow(target)) return;
  }
  if (GetActiveWindow() != target) SetActiveWindow(target);
  if (target == h) d.active = h;
}

void AnswerSelection(const XSelectionRequestEvent& r) {
  Desktop& d = D();
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = r.display;
  reply.requestor = r.requestor;
  reply.selection = r.selection;
  reply.target = r.target;
  reply.time = r.time;
  reply.property = 0;
  const Atom property = r.property ? r.property : r.target;
  if (r.selection == d.clipboard && d.ownClipboard) {
    if (r.target == d.targets) {
      const Atom offered[] = {d.targets, d.utf8String, d.text, XA_STRING};
      XChangeProperty(d.dpy, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 4);
      reply.property = property;
    } else if (r.target == d.utf8String || r.target == d.text || r.target == XA_STRING) {
      std::string bytes = d.clipboardText;
      if (r.target == XA_STRING) {
        // Latin-1: the Windows-1252 text without the characters it lacks.
        std::string latin = cp1252::FromUtf8(bytes);
        for (char& c : latin)
          if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) < 0xA0) c = '?';
        bytes = latin;
      }
      XChangeProperty(d.dpy, r.requestor, property, r.target == XA_STRING ? XA_STRING : d.utf8String, 8,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()),
                      static_cast<int>(bytes.size()));
      reply.property = property;
    }
  }
  XSendEvent(d.dpy, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
  XFlush(d.dpy);
}

void Handle(XEvent& ev) {
  Desktop& d = D();
  if (XFilterEvent(&ev, 0)) return;
  if (ev.type == SelectionRequest) {
    AnswerSelection(ev.xselectionrequest);
    return;
  }
  if (ev.type == MappingNotify) {
    // Another program changed the keyboard: look keys up afresh.
    XRefreshKeyboardMapping(&ev.xmapping);
    return;
  }
  if (ev.type == SelectionClear) {
    if (ev.xselectionclear.selection == d.clipboard) d.ownClipboard = false;
    return;
  }
  HWND h = WindowOf(ev.xany.window);
  if (!h) return;
  Mirror& m = d.mirrors[h];
  switch (ev.type) {
    case Expose:
      if (ev.xexpose.count == 0) m.dirty = true;
      break;
    case MapNotify:
      m.viewable = true;
      m.dirty = true;
      if (m.iconic) {
        m.iconic = false;
        if (GetWindowLong(h, GWL_STYLE) & WS_MINIMIZE) ShowWindow(h, SW_RESTORE);
      }
      if (d.focusWanted == h) Focus(h);
      break;
    case UnmapNotify:
      m.viewable = false;
      // Unmapped by someone else while the layer shows it: the window
      // manager made it an icon.
      if (m.mapped && !m.iconic && IsWindowVisible(h)) {
        m.iconic = true;
        ShowWindow(h, SW_MINIMIZE);
      }
      break;
    case ConfigureNotify: FromDesktop(h, m, ev.xconfigure); break;
    case ClientMessage:
      if (ev.xclient.message_type == d.wmProtocols && static_cast<Atom>(ev.xclient.data.l[0]) == d.wmDeleteWindow &&
          IsWindowEnabled(h))
        SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case FocusIn:
      if (ev.xfocus.mode != NotifyGrab && ev.xfocus.mode != NotifyUngrab && ev.xfocus.detail != NotifyPointer) {
        if (m.ic) XSetICFocus(m.ic);
        SetDesktopFocus(true);
        Activate(h);
      }
      break;
    case FocusOut: {
      if (m.ic) XUnsetICFocus(m.ic);
      if (ev.xfocus.mode == NotifyGrab || ev.xfocus.detail == NotifyInferior) break;
      // Gone to another program (or nowhere): the captions go inactive.
      Window focus = 0;
      int revert = 0;
      XGetInputFocus(d.dpy, &focus, &revert);
      if (!WindowOf(focus)) SetDesktopFocus(false);
      break;
    }
    case MotionNotify: {
      // Only the last of a run of moves matters.
      XEvent next;
      while (XEventsQueued(d.dpy, QueuedAlready) && (XPeekEvent(d.dpy, &next), next.type == MotionNotify) &&
             next.xmotion.window == ev.xmotion.window)
        XNextEvent(d.dpy, &ev);
      Input::SetHeldModifiers(Modifiers(ev.xmotion.state));
      Input::MouseMove(POINT{ev.xmotion.x_root, ev.xmotion.y_root});
      break;
    }
    case EnterNotify:
      if (ev.xcrossing.mode == NotifyNormal) {
        Input::SetHeldModifiers(Modifiers(ev.xcrossing.state));
        Input::MouseMove(POINT{ev.xcrossing.x_root, ev.xcrossing.y_root});
      }
      break;
    case LeaveNotify: {
      // Left for another program's window or the desktop: unless the pointer
      // is already over another window of ours (its enter follows).
      if (ev.xcrossing.mode != NotifyNormal || ev.xcrossing.detail == NotifyInferior) break;
      XEvent next;
      if (XEventsQueued(d.dpy, QueuedAlready) && (XPeekEvent(d.dpy, &next), next.type == EnterNotify) &&
          WindowOf(next.xcrossing.window))
        break;
      Input::PointerLeft();
      break;
    }
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& b = ev.xbutton;
      const bool down = ev.type == ButtonPress;
      // Root coordinates are the layer's screen coordinates.
      const POINT at{b.x_root, b.y_root};
      // A press outside a running popup menu closes it and does nothing else.
      bool onMenu = false;
      for (HWND w = h; w && !onMenu; w = GetWindow(w, GW_OWNER)) onMenu = w == d.menu;
      if (d.menu && IsWindow(d.menu) && !onMenu) {
        if (down) EndModalLoop(d.menu, 0);
        break;
      }
      Input::SetHeldModifiers(Modifiers(b.state));
      if (b.button == Button4 || b.button == Button5) {
        if (down) Input::Wheel(at, b.button == Button4 ? 120 : -120);
      } else if (b.button == Button1 || b.button == Button2 || b.button == Button3) {
        const Input::Button which = b.button == Button1 ? Input::LeftButton : b.button == Button3 ? Input::RightButton
                                                                                                   : Input::MiddleButton;
        bool twice = false;
        if (down) {
          const int slack = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
          twice = b.button == d.lastButton && b.time - d.lastPress <= 500 && std::abs(b.x_root - d.lastX) <= slack &&
                  std::abs(b.y_root - d.lastY) <= slack;
          // A third press starts a new pair.
          d.lastButton = twice ? 0 : b.button;
          d.lastPress = b.time;
          d.lastX = b.x_root;
          d.lastY = b.y_root;
        }
        Input::HardwareButton(which, down, at, twice);
      }
      Mark(h);
      break;
    }
    case KeyPress:
    case KeyRelease: {
      XKeyEvent& k = ev.xkey;
      const int vk = VirtualKeyOf(XLookupKeysym(&k, 0), XLookupKeysym(&k, 1));
      Input::SetHeldModifiers(Modifiers(k.state));
      if (ev.type == KeyPress) {
        KeySym sym = NoSymbol;
        const CString text = KeyText(m, k, sym);
        Input::HardwareKey(vk, true, text);
      } else {
        Input::HardwareKey(vk, false, CString());
      }
      Mark(h);
      break;
    }
    default: break;
  }
}

void HandleWaiting() {
  Desktop& d = D();
  while (d.dpy && XPending(d.dpy)) {
    XEvent ev;
    XNextEvent(d.dpy, &ev);
    Handle(ev);
  }
}

void Bridge::Published(const std::string& utf8) {
  Desktop& d = D();
  if (!d.dpy) return;
  d.clipboardText = utf8;
  XSetSelectionOwner(d.dpy, d.clipboard, d.service, CurrentTime);
  d.ownClipboard = XGetSelectionOwner(d.dpy, d.clipboard) == d.service;
  XFlush(d.dpy);
}

// Waits for the owner's answer to a conversion; other events wait their turn.
bool Convert(Atom target, std::string& out) {
  Desktop& d = D();
  XDeleteProperty(d.dpy, d.service, d.incoming);
  XConvertSelection(d.dpy, d.clipboard, target, d.incoming, d.service, CurrentTime);
  XFlush(d.dpy);
  XEvent ev;
  for (int waited = 0; waited < 2000; waited += 10) {
    if (XCheckTypedWindowEvent(d.dpy, d.service, SelectionNotify, &ev)) {
      if (!ev.xselection.property) return false;
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(d.dpy, d.service, d.incoming, 0, 1 << 24, True, AnyPropertyType, &type, &format, &count,
                             &after, &data) != Success)
        return false;
      out.assign(reinterpret_cast<const char*>(data), data ? count : 0);
      if (data) XFree(data);
      return format == 8;
    }
    pollfd p{ConnectionNumber(d.dpy), POLLIN, 0};
    poll(&p, 1, 10);
  }
  return false;
}

bool Bridge::Fetch(std::string& utf8) {
  Desktop& d = D();
  if (!d.dpy) return false;
  const Window owner = XGetSelectionOwner(d.dpy, d.clipboard);
  if (owner == d.service) return false;
  d.ownClipboard = false;
  utf8.clear();
  if (!owner) return true;
  if (Convert(d.utf8String, utf8)) return true;
  std::string latin;
  if (!Convert(XA_STRING, latin)) return true;
  for (unsigned char c : latin) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return true;
}

}  // namespace

bool Open(const char* name) {
  Desktop& d = D();
  if (d.dpy) return true;
  // A server busy accepting other clients refuses for a moment; one that
  // is not there is given a second.
  for (int attempt = 0; attempt < 50 && !d.dpy; ++attempt) {
    d.dpy = XOpenDisplay(name);
    if (!d.dpy) poll(nullptr, 0, 20);
  }
  if (!d.dpy) return false;
  XSetErrorHandler(IgnoreErrors);
  d.screen = DefaultScreen(d.dpy);
  d.root = RootWindow(d.dpy, d.screen);
  d.visual = DefaultVisual(d.dpy, d.screen);
  auto atom = [&](const char* n) { return XInternAtom(d.dpy, n, False); };
  d.wmProtocols = atom("WM_PROTOCOLS");
  d.wmDeleteWindow = atom("WM_DELETE_WINDOW");
  d.netWmName = atom("_NET_WM_NAME");
  d.utf8String = atom("UTF8_STRING");
  d.motifHints = atom("_MOTIF_WM_HINTS");
  d.clipboard = atom("CLIPBOARD");
  d.targets = atom("TARGETS");
  d.text = atom("TEXT");
  d.incoming = atom("NIVALO_CLIPBOARD");
  d.service = XCreateSimpleWindow(d.dpy, d.root, -10, -10, 1, 1, 0, 0, 0);
  int event = 0, error = 0;
  d.xfixes = XFixesQueryExtension(d.dpy, &event, &error);
  d.shapes = XShapeQueryExtension(d.dpy, &event, &error);
  // A held key repeats its press alone, as the layer's keys do, without a
  // release before each repeat.
  XkbSetDetectableAutoRepeat(d.dpy, True, nullptr);
  // The input method composes accents (dead keys) and answers in UTF-8.
  if (XSupportsLocale()) {
    XSetLocaleModifiers("");
    d.im = XOpenIM(d.dpy, nullptr, nullptr, nullptr);
  }
  SetScreenSize(DisplayWidth(d.dpy, d.screen), DisplayHeight(d.dpy, d.screen));
  SetClipboardBridge(&g_bridge);
  // Until the desktop gives one of the windows its focus.
  SetDesktopFocus(false);
  Sync();
  return true;
}

bool IsOpen() { return D().dpy != nullptr; }

void Close() {
  Desktop& d = D();
  if (!d.dpy) return;
  SetClipboardBridge(nullptr);
  for (auto& [h, m] : d.mirrors) Destroy(m);
  d.mirrors.clear();
  d.windows.clear();
  for (auto& [name, c] : d.cursors) XFreeCursor(d.dpy, c);
  d.cursors.clear();
  if (d.im) XCloseIM(d.im);
  XDestroyWindow(d.dpy, d.service);
  XCloseDisplay(d.dpy);
  if (d.userSet) SetCurrentUser(d.previousUser);
  d = Desktop{};
  SetDesktopFocus(true);
}

bool StartFromEnvironment() {
  const char* headless = std::getenv("NIVALO_HEADLESS");
  if (headless && *headless && std::strcmp(headless, "0") != 0) return false;
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name || !Open(name)) return false;
  Desktop& d = D();
  d.previousUser = SetCurrentUser(&g_user);
  d.userSet = true;
  return true;
}

void Sync() {
  Desktop& d = D();
  if (!d.dpy || d.inSync) return;
  d.inSync = true;
  // Windows whose pictures may have changed: any message handled since the
  // last time (a key that moved the calendar's day, a timer, a program's
  // call) is looked at, not only updates, exposes and input.
  const bool changed = windowlayer::MessageSerial() != d.serialSeen;
  std::set<HWND> seen;
  for (HWND h : GetTopLevelWindows()) {
    CRect r;
    GetWindowRect(h, &r);
    const bool shown = IsWindowVisible(h) && r.Width() > 0 && r.Height() > 0;
    auto it = d.mirrors.find(h);
    if (!shown) {
      if (it != d.mirrors.end()) {
        seen.insert(h);
        if (it->second.mapped) XUnmapWindow(d.dpy, it->second.xid);
        it->second.mapped = it->second.viewable = it->second.iconic = false;
      }
      continue;
    }
    seen.insert(h);
    Mirror& m = it != d.mirrors.end() ? it->second : Create(h, r);
    if (r != m.rect) {
      XMoveResizeWindow(d.dpy, m.xid, r.left, r.top, static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()));
      m.requested.push_back(r);
      if (r.Size() != m.rect.Size()) m.dirty = true;
      m.rect = r;
    }
    SetSizeHints(h, m);
    SetShape(h, m);
    const CString title = GetWindowTextString(h);
    if (title != m.title) SetTitle(m, title);
    const bool minimized = (GetWindowLong(h, GWL_STYLE) & WS_MINIMIZE) != 0;
    if (!m.mapped || (m.iconic && !minimized)) {
      XMapWindow(d.dpy, m.xid);
      m.mapped = true;
      m.iconic = false;
      m.dirty = true;
    } else if (minimized && !m.iconic) {
      m.iconic = true;
      XIconifyWindow(d.dpy, m.xid, d.screen);
    }
    if (TreeNeedsPaint(h)) m.dirty = true;
  }
  for (auto it = d.mirrors.begin(); it != d.mirrors.end();) {
    if (seen.count(it->first) && IsWindow(it->first)) {
      ++it;
      continue;
    }
    if (d.focusWanted == it->first) d.focusWanted = nullptr;
    Destroy(it->second);
    it = d.mirrors.erase(it);
  }
  HWND active = GetActiveWindow();
  if (active != d.active && d.mirrors.count(active)) {
    d.active = active;
    Focus(active);
  }
  HCURSOR cursor = GetCursor();
  if (cursor != d.cursor && cursor) {
    d.cursor = cursor;
    const Cursor c = CursorFor(cursor);
    for (auto& [h, m] : d.mirrors) XDefineCursor(d.dpy, m.xid, c);
  }
  for (auto& [h, m] : d.mirrors) {
    if (!m.mapped || !IsWindow(h)) continue;
    if (m.dirty) Paint(h, m);
    else if (changed) Paint(h, m, true);
  }
  d.serialSeen = windowlayer::MessageSerial();
  XFlush(d.dpy);
  d.inSync = false;
}

bool ProcessEvents(int timeoutMs) {
  Desktop& d = D();
  if (!d.dpy) return false;
  PumpWaitingMessages();
  Sync();
  if (!XPending(d.dpy)) {
    int wait = MillisecondsToNextMessage();
    if (timeoutMs >= 0 && (wait < 0 || timeoutMs < wait)) wait = timeoutMs;
    if (wait != 0) {
      pollfd p{ConnectionNumber(d.dpy), POLLIN, 0};
      poll(&p, 1, wait);
    }
  }
  HandleWaiting();
  PumpWaitingMessages();
  Sync();
  return D().dpy != nullptr;
}

void WaitForServer() {
  if (D().dpy) XSync(D().dpy, False);
}

void Bell() {
  if (!D().dpy) return;
  XBell(D().dpy, 0);
  XFlush(D().dpy);
}

void RunUntilNoWindowShown() {
  auto anyShown = [] {
    for (HWND h : GetTopLevelWindows())
      if (IsWindowVisible(h)) return true;
    return false;
  };
  while (IsOpen() && anyShown()) ProcessEvents(1000);
}

unsigned long DesktopWindowOf(HWND hwnd) {
  auto it = D().mirrors.find(hwnd);
  return it != D().mirrors.end() ? it->second.xid : 0;
}

int DesktopPaintCount(HWND hwnd) {
  auto it = D().mirrors.find(hwnd);
  return it != D().mirrors.end() ? it->second.paints : 0;
}

// The popup menu of the desktop user lives here, beside the events that
// close it.
void SetRunningMenu(HWND menu) { D().menu = menu; }

namespace {

// The top-level window of the layer under a point of the screen, as the
// server sees it (shapes and other programs' windows on top count); 0 when
// the point is over no window of the process.
Window OursAt(POINT at) {
  Desktop& d = D();
  Window over = d.root;
  // Down through the window manager's frames.
  for (int depth = 0; depth < 8; ++depth) {
    Window child = 0;
    int x = 0, y = 0;
    if (!XTranslateCoordinates(d.dpy, d.root, over, at.x, at.y, &x, &y, &child) || !child) return 0;
    if (WindowOf(child)) return child;
    over = child;
  }
  return 0;
}

DWORD DragKeys(unsigned state) {
  DWORD keys = 0;
  if (state & Button1Mask) keys |= MK_LBUTTON;
  if (state & Button2Mask) keys |= MK_MBUTTON;
  if (state & Button3Mask) keys |= MK_RBUTTON;
  if (state & ShiftMask) keys |= MK_SHIFT;
  if (state & ControlMask) keys |= MK_CONTROL;
  return keys;
}

// The pointer and modifiers as the server has them now; events that came
// meanwhile are queued.
unsigned PointerState(POINT& at) {
  Desktop& d = D();
  Window root = 0, child = 0;
  int x = 0, y = 0;
  unsigned mask = 0;
  XQueryPointer(d.dpy, d.root, &root, &child, &at.x, &at.y, &x, &y, &mask);
  return mask;
}

Bool IsLeftRelease(::Display*, XEvent* ev, XPointer found) {
  if (ev->type == ButtonRelease && ev->xbutton.button == Button1) *reinterpret_cast<bool*>(found) = true;
  return False;
}

}  // namespace

// The drag of text started by a held left button: the pointer and keyboard
// are the drag's until the button is let go (a drop where the pointer is,
// when it is over a window of the process) or Escape is pressed (cancelled).
// The targets hear the pointer through DragOverPoint and the cursor shows
// the effect. The release is handed back to the layer afterwards, as the
// end of the press that started the drag.
DropAnswer FollowDrag() {
  Desktop& d = D();
  DropAnswer answer;
  if (!d.dpy) return answer;
  POINT at{};
  unsigned state = PointerState(at);
  if (!(state & Button1Mask)) {
    // Let go already: only a release still waiting ends the drag.
    bool released = false;
    XEvent ignored;
    XCheckIfEvent(d.dpy, &ignored, IsLeftRelease, reinterpret_cast<XPointer>(&released));
    if (!released) return answer;
  }
  const unsigned pointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  if (XGrabPointer(d.dpy, d.root, False, pointerEvents, GrabModeAsync, GrabModeAsync, 0, CursorNamed("dnd-none"),
                   CurrentTime) != GrabSuccess)
    return answer;
  XGrabKeyboard(d.dpy, d.root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  CString shown = "dnd-none";
  auto follow = [&] {
    Input::SetHeldModifiers(Modifiers(state));
    const DROPEFFECT effect = DragOverPoint(OursAt(at) ? &at : nullptr, DragKeys(state));
    const CString cursor = effect & DROPEFFECT_MOVE ? "dnd-move" : effect & DROPEFFECT_COPY ? "dnd-copy" : "dnd-none";
    if (cursor != shown) {
      shown = cursor;
      XChangeActivePointerGrab(d.dpy, pointerEvents, CursorNamed(cursor), CurrentTime);
    }
    PumpWaitingMessages();
    Sync();
  };
  follow();
  bool done = false, dropped = false;
  XEvent release{};
  while (!done && d.dpy) {
    if (!XPending(d.dpy)) {
      int wait = MillisecondsToNextMessage();
      if (wait < 0 || wait > 200) wait = 200;
      pollfd p{ConnectionNumber(d.dpy), POLLIN, 0};
      if (poll(&p, 1, wait) == 0 && !XPending(d.dpy)) {
        // A release that never reached the grab (another program took the
        // pointer) ends the drag as cancelled.
        POINT now{};
        if (!(PointerState(now) & Button1Mask) && !XPending(d.dpy)) break;
      }
    }
    bool moved = false;
    while (!done && XPending(d.dpy)) {
      XEvent ev;
      XNextEvent(d.dpy, &ev);
      switch (ev.type) {
        case MotionNotify:
          at = POINT{ev.xmotion.x_root, ev.xmotion.y_root};
          state = ev.xmotion.state;
          moved = true;
          break;
        case ButtonRelease:
          if (ev.xbutton.button != Button1) break;
          at = POINT{ev.xbutton.x_root, ev.xbutton.y_root};
          state = ev.xbutton.state;
          release = ev;
          dropped = OursAt(at) != 0;
          done = true;
          break;
        case ButtonPress: break;
        case KeyPress:
          if (XLookupKeysym(&ev.xkey, 0) == XK_Escape) {
            done = true;
            break;
          }
          [[fallthrough]];
        case KeyRelease: {
          // A modifier pressed or let go changes the effect where the pointer is.
          POINT now{};
          state = PointerState(now);
          moved = true;
          break;
        }
        default: Handle(ev); break;
      }
    }
    if (moved && !done) follow();
  }
  if (!d.dpy) return answer;
  XUngrabKeyboard(d.dpy, CurrentTime);
  XUngrabPointer(d.dpy, CurrentTime);
  XFlush(d.dpy);
  Input::SetHeldModifiers(Modifiers(state));
  if (release.type == ButtonRelease) {
    // The layer hears the button go up, over the window under the pointer
    // (or any of its windows: the layer finds the window by the point).
    Window under = OursAt(at);
    if (!under && !d.mirrors.empty()) under = d.mirrors.begin()->second.xid;
    if (under) {
      release.xbutton.window = under;
      XPutBackEvent(d.dpy, &release);
    }
  }
  answer.drop = dropped;
  answer.x = at.x;
  answer.y = at.y;
  answer.keys = DragKeys(state);
  return answer;
}

}  // namespace display
