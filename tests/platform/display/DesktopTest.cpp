// The window layer on a real X server (the test command starts Xvfb and
// names it in NIVALO_TEST_DISPLAY). Input is sent through the XTest
// extension from a connection of the test's own, which also plays the
// window manager and the other programs of the desktop.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/cp1252.h"
#include "platform/display/Display.h"
#include "platform/draw/DC.h"
#include "platform/draw/Image.h"
#include "platform/window/Controls.h"
#include "platform/window/Dialog.h"
#include "platform/window/DragDrop.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/UserDraw.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextsFit.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

namespace {

// An unset variable and an empty one both give null, which SetUp turns into a skipped test.
const char* TestDisplay() {
  const char* name = std::getenv("NIVALO_TEST_DISPLAY");
  return name && *name ? name : nullptr;
}

// A busy server refuses a new client for a moment.
::Display* Connect(const char* name) {
  // Up to 50 tries with 20 ms between them, so about a second before null is returned.
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (::Display* d = XOpenDisplay(name)) return d;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return nullptr;
}

// The person's hand and the other programs: a connection of its own.
class Peer {
 public:
  // When the connection fails, dpy stays null and spare stays 0. SetUp therefore checks dpy before
  // it uses the other methods.
  explicit Peer(const char* name) : dpy(Connect(name)) {
    if (!dpy) return;
    int min = 0, max = 0, per = 0;
    XDisplayKeycodes(dpy, &min, &max);
    // The server returns one row of `per` symbols for each key code, starting at code min. The row
    // of a code begins at (code - min) * per: with min 8 and per 7, code 10 begins at index 14.
    KeySym* map = XGetKeyboardMapping(dpy, static_cast<KeyCode>(min), max - min + 1, &per);
    // A key code without symbols takes each character to type in turn.
    for (int code = max; code >= min && !spare; --code) {
      bool empty = true;
      for (int i = 0; i < per; ++i) empty = empty && map[(code - min) * per + i] == NoSymbol;
      if (empty) spare = static_cast<KeyCode>(code);
    }
    XFree(map);
  }
  ~Peer() {
    if (dpy) XCloseDisplay(dpy);
  }
  // Screen -1 means the screen the pointer is on, and the point is in root coordinates. XSync
  // returns only once the server has processed the event, so the layer's own connection can find
  // it afterwards.
  void MoveTo(POINT p) {
    XTestFakeMotionEvent(dpy, -1, p.x, p.y, CurrentTime);
    XSync(dpy, False);
  }
  void Button(unsigned button, bool down) {
    XTestFakeButtonEvent(dpy, button, down, CurrentTime);
    XSync(dpy, False);
  }
  void Key(KeySym sym, bool down) {
    // XTest takes key codes, so the symbol is looked up in the keyboard mapping. This suits keys
    // the keyboard has, such as F2 or Tab; typed text goes through TypeOne instead.
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, sym), down, CurrentTime);
    XSync(dpy, False);
  }
  // Each character on the spare key, as xdotool types what the keyboard lacks.
  void TypeOne(char32_t cp) {
    // The symbol twice: alone, a capital letter would type its small one.
    const KeySym sym = cp < 0x100 ? cp : (0x1000000 | cp);
    // Up to 0xFF a symbol equals its Latin-1 code; above that it is the code point with 0x1000000
    // added, so the euro sign U+20AC becomes 0x10020AC.
    KeySym both[2] = {sym, sym};
    XChangeKeyboardMapping(dpy, spare, 2, both, 1);
    XSync(dpy, False);
    XTestFakeKeyEvent(dpy, spare, True, CurrentTime);
    XTestFakeKeyEvent(dpy, spare, False, CurrentTime);
    XSync(dpy, False);
  }
  // The result can also be 0 (no focus) or 1 (focus follows the pointer), which are not windows;
  // Hand rules both out with w > 1.
  Window Focused() {
    Window w = 0;
    int revert = 0;
    XGetInputFocus(dpy, &w, &revert);
    return w;
  }
  // A window is viewable only when it and all its ancestors are mapped, so this asks more than
  // whether it was mapped itself.
  bool Viewable(Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable;
  }
  CRect Geometry(Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a)) return CRect();
    int x = 0, y = 0;
    Window child;
    // The attributes give a position relative to the parent window, so the corner is translated to
    // the root to make it comparable with the layer's screen coordinates.
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    return CRect(x, y, x + a.width, y + a.height);
  }
  ::Display* dpy;
  KeyCode spare = 0;
};

// Decodes well-formed UTF-8; the lead byte alone decides how many bytes are read. For é, C3 A9, n
// is 2: C3 & 0x1F gives 3, then (3 << 6) | 0x29 gives 0xE9.
std::vector<char32_t> CodePoints(const std::string& utf8) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(n);
  }
  return out;
}

enum { kName = 201, kGo = 202 };
// Recorder and EscBound both build their dialog from this template, so a change to its controls
// touches the tests of both.
constexpr UINT kRecorderTemplate = 9301;

DialogTemplate RecorderTemplate() {
  DialogTemplate t;
  t.id = kRecorderTemplate;
  t.caption = "Saisie rapide";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_THICKFRAME;
  t.cx = 200;
  t.cy = 100;
  // The tests press, drag and place child windows on the bare background, for example at client
  // points (150, 60) and (250, 90). A control put there would take the mouse messages, and
  // Recorder logs only those addressed to the dialog itself.
  t.controls = {{kName, "Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 120, 12},
                {kGo, "Button", "Go", WS_TABSTOP, 10, 30, 50, 14},
                {IDOK, "Button", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 80, 80, 50, 14},
                {IDCANCEL, "Button", "Annuler", WS_TABSTOP, 140, 80, 50, 14}};
  return t;
}
// The template is registered while the program's static objects are built, before a test asks for
// it by its number.
const DialogTemplateRegistration kRecorderReg(RecorderTemplate());

// Writes down what reaches it: commands, function keys with Ctrl, typed
// characters, the wheel, presses and drags on its background, sizes, closing.
class Recorder : public CDialog {
 public:
  Recorder() : CDialog(kRecorderTemplate) {}
  std::vector<std::string> log;
  // Sees messages before they are dispatched, including those bound for the child controls; that
  // is how characters typed in the edit get into the log. F2 stops here by returning TRUE, while
  // the other messages go on to CDialog.
  BOOL PreTranslateMessage(MSG* m) override {
    const int x = GET_X_LPARAM(m->lParam), y = GET_Y_LPARAM(m->lParam);
    switch (m->message) {
      case WM_KEYDOWN:
        if (m->wParam == VK_F2) {
          // GetKeyState is negative while the key is held down.
          log.push_back(GetKeyState(VK_CONTROL) < 0 ? "Ctrl+F2" : "F2");
          return TRUE;
        }
        break;
      case WM_KEYUP:
        if (m->wParam == VK_F2) log.push_back("F2 up");
        break;
      // The cast to an unsigned byte logs the Windows-1252 code as a positive number: É is written
      // as 201.
      case WM_CHAR: log.push_back("char " + std::to_string(static_cast<unsigned char>(m->wParam))); break;
      // The high word holds a signed amount, so it goes through short: 0xFF88 is logged as -120.
      case WM_MOUSEWHEEL: log.push_back("wheel " + std::to_string(static_cast<short>(HIWORD(m->wParam)))); break;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_LBUTTONUP:
        // Presses on a child control are left out, and the coordinates logged are those of the
        // dialog's client area.
        if (m->hwnd == m_hWnd)
          log.push_back(std::string(m->message == WM_LBUTTONDOWN ? "down " : m->message == WM_LBUTTONUP ? "up " : "double ") +
                        std::to_string(x) + "," + std::to_string(y));
        break;
      case WM_MOUSEMOVE:
        // Moves without the left button are not logged: the pointer's way to a control may differ
        // between the scripted and the real user, and the two logs must be equal.
        if (m->hwnd == m_hWnd && (m->wParam & MK_LBUTTON)) log.push_back("drag " + std::to_string(x) + "," + std::to_string(y));
        break;
      default: break;
    }
    return CDialog::PreTranslateMessage(m);
  }
  BOOL OnCmdMsg(UINT id, int code, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (id == kGo && code == BN_CLICKED) log.push_back("Go");
    return CDialog::OnCmdMsg(id, code, wParam, lParam, result);
  }
  void OnCancel() override {
    log.push_back("cancel");
    CDialog::OnCancel();
  }

 protected:
  // Sizes go to a vector of their own, outside the log that is compared between the two users.
  // "close" is written before the base class handles the message, so the "cancel" it leads to
  // comes after it.
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == WM_SIZE) sizes.push_back(CSize(LOWORD(lParam), HIWORD(lParam)));
    if (message == WM_CLOSE) log.push_back("close");
    return CDialog::OnWndMsg(message, wParam, lParam, result);
  }

 public:
  std::vector<CSize> sizes;
};

class DesktopTest : public ::testing::Test {
 protected:
  // Must run before any other Xlib call of the process, since several tests use Xlib from a second
  // thread.
  static void SetUpTestSuite() { XInitThreads(); }
  void SetUp() override {
    // Comes before the skip, so the window layer is clean whether or not there is a server. The
    // display is opened next and the peer last.
    ResetWindowLayer();
    if (!TestDisplay()) GTEST_SKIP() << "no X server (NIVALO_TEST_DISPLAY is set by scripts/test.sh)";
    ASSERT_TRUE(display::Open(TestDisplay()));
    peer = std::make_unique<Peer>(TestDisplay());
    ASSERT_TRUE(peer->dpy);
    // The pointer starts away from every window.
    peer->MoveTo(POINT{1270, 1010});
  }
  // Also runs after a skipped or failed SetUp, so peer may still be null here; resetting a null
  // pointer does nothing.
  void TearDown() override {
    display::Close();
    ResetWindowLayer();
    peer.reset();
  }
  // Everything sent so far has reached the layer and the desktop shows it.
  void Settle() {
    // First the peer's requests reach the server, then the layer handles what came of them.
    // Several rounds are run because handling one event can bring about others.
    XSync(peer->dpy, False);
    for (int i = 0; i < 3; ++i) display::ProcessEvents(5);
    display::WaitForServer();
  }
  // Settles before testing the condition, up to 300 times, and returns false if it never holds.
  // Use it for changes that pass through the server, which have no fixed moment of arrival.
  bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 300; ++i) {
      Settle();
      if (done()) return true;
    }
    return false;
  }
  // Returns once the window is mapped, painted and focused. Keys sent earlier would go to whatever
  // held the focus, and pixels read earlier might not be the dialog's yet.
  void ShowModeless(Recorder& dialog) {
    ASSERT_TRUE(dialog.Create(kRecorderTemplate));
    dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(WaitFor([&] {
      const Window w = display::DesktopWindowOf(dialog.m_hWnd);
      // The window number is tested first, so the server is not asked about window 0.
      return w && peer->Viewable(w) && display::DesktopPaintCount(dialog.m_hWnd) > 0 && peer->Focused() == w;
    }));
  }
  POINT Centre(HWND control) { return Input::CenterOf(control); }
  // Settles after the move, the press and the release, so the layer handles them one by one.
  // Buttons 4 and 5 are the wheel in X, so button 5 turns it one notch down.
  void Click(POINT p, unsigned button = 1) {
    peer->MoveTo(p);
    Settle();
    peer->Button(button, true);
    Settle();
    peer->Button(button, false);
    Settle();
  }
  // The modifier goes down before the key and up after it. One Settle at the end is enough, as the
  // server keeps the events in order.
  void Press(KeySym sym, KeySym modifier = NoSymbol) {
    if (modifier != NoSymbol) peer->Key(modifier, true);
    peer->Key(sym, true);
    peer->Key(sym, false);
    if (modifier != NoSymbol) peer->Key(modifier, false);
    Settle();
  }
  void Type(const std::string& utf8) {
    // The same spare key is given a new symbol for the next character, so the layer must have
    // looked up this one before the mapping changes. Without the Settle, it could read a key press
    // with the symbol of a later character.
    for (char32_t cp : CodePoints(utf8)) {
      peer->TypeOne(cp);
      Settle();
    }
  }
  // The window's pixels as the X server has them, against the same window
  // rendered headless.
  int PixelsDifferingFromPicture(HWND hwnd) {
    // The whole window is compared, caption and frame included, and not just its client area.
    CRect r;
    GetWindowRect(hwnd, &r);
    CImageDC picture(r.Width(), r.Height(), GetSysColor(COLOR_BTNFACE));
    RenderWindow(hwnd, picture);
    XImage* shown = XGetImage(peer->dpy, display::DesktopWindowOf(hwnd), 0, 0, static_cast<unsigned>(r.Width()),
                              static_cast<unsigned>(r.Height()), AllPlanes, ZPixmap);
    // A picture that could not be taken gives -1, which no caller can mistake for the expected 0.
    if (!shown) return -1;
    int differing = 0;
    for (int y = 0; y < r.Height(); ++y)
      for (int x = 0; x < r.Width(); ++x) {
        const unsigned long p = XGetPixel(shown, x, y);
        const COLORREF want = picture.GetBitmap().GetPixel(x, y);
        // The server's pixel is read as red, green, blue from the high byte down, while a COLORREF
        // holds red in its low byte. The channels are therefore taken apart first: 0x123456
        // becomes RGB(0x12, 0x34, 0x56).
        if (RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) != want) ++differing;
      }
    XDestroyImage(shown);
    return differing;
  }
  std::unique_ptr<Peer> peer;
};

// Client coordinates on the bare background of the Recorder dialog, shared by both users so that
// their logs can be equal.
const POINT kDragFrom{250, 90}, kDragTo{290, 110};

TEST_F(DesktopTest, RealInputReachesTheDialogAsTheScriptedUsersDoes) {
  // The script, played headless by the scripted user.
  std::vector<std::string> scripted;
  CString scriptedText;
  {
    // With the display closed, the dialog lives only in the layer, and the scripted user works
    // without the server. The peer keeps its own connection meanwhile.
    display::Close();
    Recorder dialog;
    ASSERT_TRUE(dialog.Create(kRecorderTemplate));
    dialog.ShowWindow(SW_SHOW);
    DialogDriver d(dialog.m_hWnd);
    d.Click(kGo);
    d.Click(kName);
    d.Type("Élodie Zoé"_w);
    d.Press(VK_F2);
    d.Press(VK_F2, Input::Ctrl);
    d.Wheel(-120);
    d.Drag(kDragFrom, kDragTo);
    d.Press(VK_ESCAPE);
    // The log and the text are copied here because this dialog goes out of scope with the block.
    scripted = dialog.log;
    scriptedText = d.Text(kName);
    ASSERT_FALSE(dialog.IsWindowVisible());
    dialog.DestroyWindow();
    // Clears what the headless run left in the layer, such as its focus and key states, before the
    // desktop is opened again.
    ResetWindowLayer();
    ASSERT_TRUE(display::Open(TestDisplay()));
  }
  // The same through the X server.
  Recorder dialog;
  ShowModeless(dialog);
  Click(Centre(dialog.GetDlgItem(kGo)->m_hWnd));
  Click(Centre(dialog.GetDlgItem(kName)->m_hWnd));
  Type("Élodie Zoé");
  Press(XK_F2);
  Press(XK_F2, XK_Control_L);
  POINT at = Centre(dialog.m_hWnd);
  peer->MoveTo(at);
  Settle();
  // Button 5 is one notch of the wheel towards the user and must be logged like the scripted
  // Wheel(-120).
  Click(at, 5);
  POINT a = kDragFrom, b = kDragTo;
  // XTest works in screen coordinates, so both client points are converted; the log turns them
  // back into client ones.
  dialog.ClientToScreen(&a);
  dialog.ClientToScreen(&b);
  peer->MoveTo(a);
  Settle();
  peer->Button(1, true);
  Settle();
  // Four equal steps of 10 across and 5 down, from (250, 90) to (290, 110). The points are logged
  // as drags, so the number of steps has to agree with the scripted Drag.
  for (int i = 1; i <= 4; ++i) {
    peer->MoveTo(POINT{a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4});
    Settle();
  }
  peer->Button(1, false);
  Settle();
  // The pixels shown match the headless picture, typed text included.
  EXPECT_EQ(PixelsDifferingFromPicture(dialog.m_hWnd), 0);
  // Esc comes last because it hides the dialog, whose pixels have to be read while it is shown.
  Press(XK_Escape);

  // Compares the whole sequence, so an extra, missing or misplaced message in the real run fails
  // the test.
  EXPECT_EQ(dialog.log, scripted);
  EXPECT_EQ(GetWindowTextString(dialog.GetDlgItem(kName)->m_hWnd), scriptedText);
  EXPECT_EQ(scriptedText, CString("Élodie Zoé"_w));
  EXPECT_FALSE(dialog.IsWindowVisible());
  // The layer hides the dialog at once, but the server unmaps its window a little later, hence the
  // wait.
  EXPECT_TRUE(WaitFor([&] { return !peer->Viewable(display::DesktopWindowOf(dialog.m_hWnd)); }));
}

TEST_F(DesktopTest, TheDesktopShowsTheSamePixelsAsTheHeadlessPicture) {
  Recorder dialog;
  ShowModeless(dialog);
  EXPECT_EQ(PixelsDifferingFromPicture(dialog.m_hWnd), 0);
  // A change made by the program is painted again.
  dialog.GetDlgItem(kGo)->SetWindowText("Départ"_w);
  // Neither change is followed by a request to paint: the layer has to notice both by itself.
  dialog.GetDlgItem(kName)->EnableWindow(FALSE);
  Settle();
  EXPECT_EQ(PixelsDifferingFromPicture(dialog.m_hWnd), 0);
}

TEST_F(DesktopTest, DoubleClicksNeedTwoPressesCloseInTimeAndPlace) {
  struct Case {
    // How far to the right of the first press the second one falls, in pixels.
    int secondDx;
    bool twice;
  } cases[] = {{0, true}, {1, true}, {12, false}};
  for (const Case& c : cases) {
    // A new dialog for each case gives an empty log, so the indices below hold.
    Recorder dialog;
    ShowModeless(dialog);
    POINT p{150, 60};
    dialog.ClientToScreen(&p);
    Click(p);
    Click(POINT{p.x + c.secondDx, p.y});
    const std::string second = std::string(c.twice ? "double " : "down ") + std::to_string(150 + c.secondDx) + ",60";
    // Two clicks give four entries: down, up, then the second press and its release. Index 2 is
    // therefore the press that tells a double click from a single one.
    ASSERT_GE(dialog.log.size(), 4u) << c.secondDx;
    EXPECT_EQ(dialog.log[2], second) << c.secondDx;
    dialog.DestroyWindow();
    Settle();
  }
}

TEST_F(DesktopTest, TheWindowManagersMovesSizesAndClosingReachTheLayer) {
  Recorder dialog;
  ShowModeless(dialog);
  const Window w = display::DesktopWindowOf(dialog.m_hWnd);
  CRect before;
  dialog.GetWindowRect(&before);
  // The two rectangles agree only if the desktop window covers the layer's whole window, caption
  // included, and both use the same screen origin.
  EXPECT_EQ(peer->Geometry(w), before);

  // Moved and sized as a window manager does it.
  XMoveResizeWindow(peer->dpy, w, 100, 120, static_cast<unsigned>(before.Width() + 40),
                    static_cast<unsigned>(before.Height() + 30));
  // The server's notice of the new place and size has to travel back to the layer, so the result
  // is waited for.
  ASSERT_TRUE(WaitFor([&] {
    CRect r;
    dialog.GetWindowRect(&r);
    return r == CRect(100, 120, 100 + before.Width() + 40, 120 + before.Height() + 30);
  }));
  CRect client;
  dialog.GetClientRect(&client);
  ASSERT_FALSE(dialog.sizes.empty());
  // WM_SIZE carries the size of the client area, not of the window. Only the last entry is
  // compared, because the window also had sizes before this one.
  EXPECT_EQ(dialog.sizes.back(), client.Size());
  EXPECT_EQ(PixelsDifferingFromPicture(dialog.m_hWnd), 0);

  // The layer's own moves (its caption dragged) reach the desktop.
  POINT caption{before.Width() / 2, 8};
  // The window now stands at (100, 120), and the grab point is 8 pixels below its top edge, in the
  // caption.
  POINT grab{100 + caption.x, 120 + caption.y};
  peer->MoveTo(grab);
  Settle();
  peer->Button(1, true);
  Settle();
  peer->MoveTo(POINT{grab.x + 30, grab.y + 20});
  Settle();
  peer->Button(1, false);
  Settle();
  CRect dragged;
  dialog.GetWindowRect(&dragged);
  // The window moves by as much as the pointer: (100, 120) plus (30, 20).
  EXPECT_EQ(dragged.TopLeft(), CPoint(130, 140));
  EXPECT_TRUE(WaitFor([&] { return peer->Geometry(w) == dragged; }));

  // The close box of the window manager.
  XEvent close{};
  // A window manager asks a window to close with a message of type WM_PROTOCOLS, in 32-bit format,
  // whose first item is the WM_DELETE_WINDOW atom.
  close.xclient.type = ClientMessage;
  close.xclient.window = w;
  close.xclient.message_type = XInternAtom(peer->dpy, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(peer->dpy, "WM_DELETE_WINDOW", False));
  // With an empty event mask the server delivers the event to the client that created the window,
  // here the layer.
  XSendEvent(peer->dpy, w, False, 0, &close);
  Settle();
  // The close message is logged first and leads to OnCancel, so "cancel" is the last entry.
  EXPECT_EQ(dialog.log.back(), "cancel");
  EXPECT_FALSE(dialog.IsWindowVisible());
}

TEST_F(DesktopTest, MinimisingGoesBothWaysThroughTheWindowManager) {
  Recorder dialog;
  ShowModeless(dialog);
  const Window w = display::DesktopWindowOf(dialog.m_hWnd);
  auto minimized = [&] { return (dialog.GetStyle() & WS_MINIMIZE) != 0; };
  // The window manager makes it an icon (it unmaps it), then shows it again.
  XUnmapWindow(peer->dpy, w);
  EXPECT_TRUE(WaitFor(minimized));
  // A minimised window still counts as visible in the layer, although the server has unmapped it.
  EXPECT_TRUE(dialog.IsWindowVisible());
  XMapWindow(peer->dpy, w);
  EXPECT_TRUE(WaitFor([&] { return !minimized(); }));
  // The layer minimises: the window manager is asked to make an icon.
  const Window root = DefaultRootWindow(peer->dpy);
  // The request to make an icon is sent to the root window, and only clients that chose these
  // events there receive it. The choice must be in place before the layer minimises.
  XSelectInput(peer->dpy, root, SubstructureNotifyMask);
  XSync(peer->dpy, False);
  dialog.ShowWindow(SW_MINIMIZE);
  bool asked = false;
  for (int i = 0; i < 100 && !asked; ++i) {
    Settle();
    XEvent ev;
    // The check takes matching events off the queue without blocking. Client messages about
    // something else are dropped, and the loop goes on until the right one comes.
    while (!asked && XCheckTypedEvent(peer->dpy, ClientMessage, &ev))
      asked = ev.xclient.window == w && ev.xclient.message_type == XInternAtom(peer->dpy, "WM_CHANGE_STATE", False) &&
              ev.xclient.data.l[0] == IconicState;
  }
  EXPECT_TRUE(asked);
}

TEST_F(DesktopTest, AComboBoxDropsItsListAsAWindowOfTheDesktop) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, "#32770", "Liste", WS_POPUP | WS_CAPTION | WS_SYSMENU, 200, 200, 300, 200, nullptr,
                            nullptr));
  HWND combo = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 120, 150,
                              host.m_hWnd, ControlId(5), nullptr, nullptr);
  for (const char* s : {"U12", "U14", "U16"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  host.ShowWindow(SW_SHOW);
  ASSERT_TRUE(WaitFor([&] { return peer->Viewable(display::DesktopWindowOf(host.m_hWnd)); }));
  Click(Centre(combo));
  HWND list = nullptr;
  // The dropped list is a top-level window of its own and not a child of the combo box, so it is
  // found by its class name.
  for (HWND h : GetTopLevelWindows())
    if (GetClassNameText(h) == "ComboLBox") list = h;
  ASSERT_TRUE(list);
  ASSERT_TRUE(WaitFor([&] { return peer->Viewable(display::DesktopWindowOf(list)); }));
  EXPECT_EQ(PixelsDifferingFromPicture(list), 0);
  RECT item;
  // Index 2 is "U16", the third string added. The rectangle is in the list's client coordinates
  // and is converted before the click.
  ASSERT_EQ(SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item)), 0);
  POINT p{item.left + 5, (item.top + item.bottom) / 2};
  ClientToScreen(list, &p);
  Click(p);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), 2);
  // Choosing an item closes the list, and its desktop window has to go too.
  EXPECT_TRUE(WaitFor([&] { return !peer->Viewable(display::DesktopWindowOf(list)); }));
  EXPECT_EQ(GetActiveWindow(), host.m_hWnd) << "the list takes no activation";
}

TEST_F(DesktopTest, AHeldKeyRepeatsItsPressAlone) {
  Recorder dialog;
  ShowModeless(dialog);
  peer->Key(XK_F2, true);
  // Past the server's repeat delay.
  for (int i = 0; i < 60; ++i) {
    // Sixty rounds of 20 ms hold the key for at least 1.2 seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Settle();
  }
  peer->Key(XK_F2, false);
  Settle();
  const auto presses = std::count(dialog.log.begin(), dialog.log.end(), "F2");
  EXPECT_GT(presses, 1) << "no repeat from the server";
  // X can report a repeat as a release followed by a press. The layer has to leave out those
  // releases, so that only the real one at the end is seen.
  EXPECT_EQ(std::count(dialog.log.begin(), dialog.log.end(), "F2 up"), 1);
  EXPECT_EQ(dialog.log.back(), "F2 up");
}

// A global, because the timer calls a plain function that carries no data of the test.
int g_ticks = 0;
void Tick(HWND, UINT, UINT_PTR, DWORD) { ++g_ticks; }

TEST_F(DesktopTest, TheDesktopsLoopWakesForTheLayersTimers) {
  Recorder dialog;
  ShowModeless(dialog);
  g_ticks = 0;
  // Due after 40 ms, while the loop below is ready to wait far longer in one call. The limit of 10
  // seconds only keeps a failing test from hanging.
  ASSERT_TRUE(SetTimer(dialog.m_hWnd, 7, 40, Tick));
  const auto start = std::chrono::steady_clock::now();
  // With nothing from the desktop, a wait ends when the timer is due.
  while (g_ticks == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) display::ProcessEvents(5000);
  const auto waited = std::chrono::steady_clock::now() - start;
  KillTimer(dialog.m_hWnd, 7);
  // The loop ends at the first tick and the timer is stopped straight after, so the count is
  // exactly one.
  EXPECT_EQ(g_ticks, 1);
  // A wait that paid no heed to the timer would last the 5000 ms given to ProcessEvents, well past
  // this limit.
  EXPECT_LT(waited, std::chrono::milliseconds(2000));
}

TEST_F(DesktopTest, FocusGoesBothWaysAndADisabledWindowIsNotActivated) {
  Recorder first, second;
  ShowModeless(first);
  ShowModeless(second);
  const Window a = display::DesktopWindowOf(first.m_hWnd), b = display::DesktopWindowOf(second.m_hWnd);
  // The desktop gives the focus: the layer's active window follows.
  XSetInputFocus(peer->dpy, a, RevertToParent, CurrentTime);
  EXPECT_TRUE(WaitFor([&] { return GetActiveWindow() == first.m_hWnd; }));
  // The layer activates: the desktop's focus follows.
  second.SetActiveWindow();
  EXPECT_TRUE(WaitFor([&] { return peer->Focused() == b; }));
  // A disabled window (the owner of a modal one) does not become active.
  first.EnableWindow(FALSE);
  XSetInputFocus(peer->dpy, a, RevertToParent, CurrentTime);
  // The result expected is that nothing happens, which cannot be waited for. Settle gives a wrong
  // activation the time to show itself.
  Settle();
  EXPECT_NE(GetActiveWindow(), first.m_hWnd);
}

TEST_F(DesktopTest, TheCursorShapeFollowsTheControlUnderThePointer) {
  int event = 0, error = 0;
  // The two numbers are only needed by the call; what matters is whether the server has the
  // extension.
  if (!XFixesQueryExtension(peer->dpy, &event, &error)) GTEST_SKIP() << "no XFIXES on this server";
  Recorder dialog;
  ShowModeless(dialog);
  // The name is copied out before the image is freed. It is empty when there is no image or the
  // cursor has no name.
  auto shape = [&] {
    XFixesCursorImage* image = XFixesGetCursorImage(peer->dpy);
    std::string name = image && image->name ? image->name : "";
    if (image) XFree(image);
    return name;
  };
  peer->MoveTo(Centre(dialog.GetDlgItem(kName)->m_hWnd));
  // "xterm" is the text bar of an edit, and "left_ptr" below is the ordinary arrow.
  EXPECT_TRUE(WaitFor([&] { return shape() == "xterm"; })) << shape();
  peer->MoveTo(Centre(dialog.GetDlgItem(kGo)->m_hWnd));
  EXPECT_TRUE(WaitFor([&] { return shape() == "left_ptr"; })) << shape();
}

// A window that drags "Dossard 12" when the left button moves over it held.
class DragSource : public CWnd {
 public:
  // 99 stands for "no drag yet". It lets the first held move start a drag, blocks a second one
  // once the result is stored, and tells the test when DoDragDrop has returned.
  DROPEFFECT effect = 99;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == WM_MOUSEMOVE && (wParam & MK_LBUTTON) && effect == 99)
      effect = DoDragDrop("Dossard 12", DROPEFFECT_COPY | DROPEFFECT_MOVE);
    return CWnd::OnWndMsg(message, wParam, lParam, result);
  }
};

// Takes dropped text: a move, a copy with Ctrl. What it hears, over told once.
struct DropWindow : CWnd, CDropTarget {
  std::vector<std::string> told;
  // The number of "over" calls depends on how many moves arrive, so equal neighbours are merged to
  // keep the expected lists fixed.
  void Tell(const std::string& what) {
    if (told.empty() || told.back() != what) told.push_back(what);
  }
  DROPEFFECT OnDragEnter(const CString&, DWORD keys, CPoint) override {
    Tell("enter");
    return keys & MK_CONTROL ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  }
  DROPEFFECT OnDragOver(const CString&, DWORD keys, CPoint) override {
    Tell("over");
    return keys & MK_CONTROL ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  }
  void OnDragLeave() override { Tell("leave"); }
  // A drop ends the visit by itself: the expected lists have no "leave" after "move" or "copy".
  BOOL OnDrop(const CString& text, DROPEFFECT effect, CPoint) override {
    Tell(std::string(effect == DROPEFFECT_COPY ? "copy " : "move ") + text.GetString());
    return TRUE;
  }
};

std::string CursorName(::Display* dpy) {
  XFixesCursorImage* image = XFixesGetCursorImage(dpy);
  std::string name = image && image->name ? image->name : "";
  if (image) XFree(image);
  return name;
}

TEST_F(DesktopTest, DraggedTextFollowsThePointerToTheWindowThatTakesIt) {
  int event = 0, error = 0;
  if (!XFixesQueryExtension(peer->dpy, &event, &error)) GTEST_SKIP() << "no XFIXES on this server";
  display::DesktopUser user;
  // The user is a local object, so the previous one has to be put back before the test returns.
  UserInterface* previous = SetCurrentUser(&user);
  DragSource source;
  DropWindow target;
  CWnd plain;
  ASSERT_TRUE(source.CreateEx(0, "#32770", "Source", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150, nullptr, nullptr));
  ASSERT_TRUE(target.CreateEx(0, "#32770", "Cible", WS_POPUP | WS_VISIBLE, 400, 100, 200, 150, nullptr, nullptr));
  ASSERT_TRUE(plain.CreateEx(0, "#32770", "Autre", WS_POPUP | WS_VISIBLE, 400, 400, 200, 150, nullptr, nullptr));
  // Only the target is registered; the window named plain is there to refuse the drop.
  ASSERT_TRUE(RegisterDragDrop(target.m_hWnd, &target));
  ASSERT_TRUE(WaitFor([&] {
    for (HWND h : {source.m_hWnd, target.m_hWnd, plain.m_hWnd})
      if (!display::DesktopWindowOf(h) || !peer->Viewable(display::DesktopWindowOf(h))) return false;
    return true;
  }));
  // The first three are the centres of the windows: the source spans 100 to 300 by 100 to 250,
  // which gives (200, 175). The last point lies outside all three.
  const POINT start{200, 175}, onTarget{500, 175}, onPlain{500, 475}, outside{900, 800};

  // What the hand does once the drag has started: moves, keys, cursors to
  // wait for, and how it ends.
  struct Step {
    // Only Move uses `to` and only Cursor uses `cursor`; the other kinds need neither.
    enum Kind { Move, Cursor, Ctrl, Release, Escape } kind;
    POINT to{};
    const char* cursor = "";
  };
  struct Case {
    const char* what;
    // Waiting for a cursor between two steps makes sure that the drag has taken in the last move
    // or key before the button is let go. Without it, a release could come before the target has
    // been entered.
    std::vector<Step> steps;
    DROPEFFECT effect;
    std::vector<std::string> told;
  } cases[] = {
      {"dropped on the target",
       {{Step::Move, onTarget}, {Step::Cursor, {}, "dnd-move"}, {Step::Release}},
       DROPEFFECT_MOVE,
       {"enter", "over", "move Dossard 12"}},
      {"copied with Ctrl",
       {{Step::Move, onTarget}, {Step::Cursor, {}, "dnd-move"}, {Step::Ctrl}, {Step::Cursor, {}, "dnd-copy"},
        {Step::Release}},
       DROPEFFECT_COPY,
       {"enter", "over", "copy Dossard 12"}},
      {"Escape over the target",
       {{Step::Move, onTarget}, {Step::Cursor, {}, "dnd-move"}, {Step::Escape}},
       DROPEFFECT_NONE,
       {"enter", "over", "leave"}},
      {"let go over a window that takes no drops",
       {{Step::Move, onTarget}, {Step::Cursor, {}, "dnd-move"}, {Step::Move, onPlain}, {Step::Cursor, {}, "dnd-none"},
        {Step::Release}},
       DROPEFFECT_NONE,
       {"enter", "over", "leave"}},
      {"let go outside every window", {{Step::Move, outside}, {Step::Release}}, DROPEFFECT_NONE, {}},
  };
  for (const Case& c : cases) {
    // Back to 99, or the source would start no drag in this case.
    source.effect = 99;
    target.told.clear();
    peer->MoveTo(start);
    Settle();
    peer->Button(1, true);
    Settle();
    // Filled by the hand's thread and read only after join, so it needs no lock.
    std::vector<std::string> missed;
    // DoDragDrop holds the test's thread until the drag is over, so the remaining moves and keys
    // have to come from another thread. It opens a connection of its own, because the test's
    // thread goes on using peer.
    std::thread hand([&] {
      Peer p(TestDisplay());
      auto waitCursor = [&](const std::string& name) {
        // Waits up to 400 times 5 ms, about 2 seconds. A cursor that does not appear is noted
        // together with the one shown, and the test reports it after the join.
        for (int i = 0; i < 400; ++i) {
          if (CursorName(p.dpy) == name) return;
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        missed.push_back(name + " (shown: " + CursorName(p.dpy) + ")");
      };
      // The drag has started when the pointer shows its cursor.
      waitCursor("dnd-none");
      POINT at = start;
      for (const Step& step : c.steps) switch (step.kind) {
          case Step::Move:
            for (int i = 1; i <= 4; ++i) {
              // Goes there in four equal steps, as a hand would: from x 200 to 500 it passes 275,
              // 350 and 425.
              p.MoveTo(POINT{at.x + (step.to.x - at.x) * i / 4, at.y + (step.to.y - at.y) * i / 4});
              std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // The next move starts where this one ended.
            at = step.to;
            break;
          case Step::Cursor: waitCursor(step.cursor); break;
          case Step::Ctrl: p.Key(XK_Control_L, true); break;
          case Step::Release: p.Button(1, false); break;
          case Step::Escape: p.Key(XK_Escape, true); p.Key(XK_Escape, false); break;
        }
      // The drag gives the pointer back its cursor when it ends.
      for (int i = 0; i < 400 && CursorName(p.dpy).rfind("dnd-", 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      // Sent whatever the steps did, since after Escape the button is still down, and Ctrl may be
      // held. It waits for the drag's cursor to go, so that this release is not taken for a drop.
      p.Button(1, false);
      p.Key(XK_Control_L, false);
    });
    // The first move of the held button starts the drag, which holds this
    // thread until the drop.
    peer->MoveTo(POINT{start.x + 6, start.y});
    // Settle handles the first move, which starts the drag inside this call; the condition can
    // only be seen once the drag has ended.
    ASSERT_TRUE(WaitFor([&] { return source.effect != 99; })) << c.what;
    hand.join();
    Settle();
    EXPECT_EQ(source.effect, c.effect) << c.what;
    EXPECT_EQ(target.told, c.told) << c.what;
    // The message is built only when the check fails, and then there is a first entry to show.
    EXPECT_TRUE(missed.empty()) << c.what << ": no cursor " << missed.front();
    // A state that is not negative means the key is up. The drag's own loop took the release, so
    // this checks that the layer's key state learned of it.
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0) << c.what << ": the layer heard the button go up";
    EXPECT_GE(GetKeyState(VK_CONTROL), 0) << c.what;
  }
  SetCurrentUser(previous);
}

// Counts the presses of the left button that reach it.
class PressCounter : public CWnd {
 public:
  int presses = 0;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    // The second press of a double click comes as another message and is not counted. The test
    // therefore puts its successive clicks far apart.
    if (message == WM_LBUTTONDOWN) ++presses;
    return CWnd::OnWndMsg(message, wParam, lParam, result);
  }
};

TEST_F(DesktopTest, AShapedWindowShowsAndTakesClicksOnlyInsideItsShape) {
  int event = 0, error = 0;
  if (!XShapeQueryExtension(peer->dpy, &event, &error)) GTEST_SKIP() << "no shape extension on this server";
  // Another program's window, green, beneath the shaped one.
  const Window root = DefaultRootWindow(peer->dpy);
  // It spans 300 to 500 both ways and so surrounds the shaped window, which spans 320 to 480.
  const Window beneath = XCreateSimpleWindow(peer->dpy, root, 300, 300, 200, 200, 0, 0, 0x00C000);
  XSetWindowAttributes placed{};
  // Keeps a window manager from placing or framing the window; it has to be set before the window
  // is mapped.
  placed.override_redirect = True;
  XChangeWindowAttributes(peer->dpy, beneath, CWOverrideRedirect, &placed);
  // Without this choice the server would not report presses on the window to this client.
  XSelectInput(peer->dpy, beneath, ButtonPressMask);
  XMapWindow(peer->dpy, beneath);
  XSync(peer->dpy, False);
  // A triangle: its right-angled corner at the window's top left.
  PressCounter shaped;
  ASSERT_TRUE(shaped.CreateEx(0, "#32770", "", WS_POPUP, 320, 320, 160, 160, nullptr, nullptr));
  const POINT corners[] = {{0, 0}, {160, 0}, {0, 160}};
  CRgn triangle;
  ASSERT_TRUE(triangle.CreatePolygonRgn(corners, 3, ALTERNATE));
  // The shape is set before the window is first shown, so the window appears with it already in
  // place.
  SetWindowRgn(shaped.m_hWnd, &triangle, TRUE);
  shaped.ShowWindow(SW_SHOWNOACTIVATE);
  ASSERT_TRUE(WaitFor([&] {
    const Window w = display::DesktopWindowOf(shaped.m_hWnd);
    return w && peer->Viewable(w) && display::DesktopPaintCount(shaped.m_hWnd) > 0;
  }));
  // Reads the screen through the root window, so it gives the colour of whatever lies on top at
  // that point. The value for a failed read has its top byte set, so it equals no RGB colour.
  auto shown = [&](POINT p) {
    XImage* image = XGetImage(peer->dpy, root, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return COLORREF(0xFFFFFFFF);
    const unsigned long v = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  };
  // Empties the queue of presses, so that the next question is only about later clicks.
  auto beneathPressed = [&] {
    Settle();
    XEvent ev;
    bool pressed = false;
    while (XCheckTypedWindowEvent(peer->dpy, beneath, ButtonPress, &ev)) pressed = true;
    return pressed;
  };
  // In the window's own coordinates these are (20, 20) and (140, 140). The slanted side runs where
  // x + y is 160, so 40 lies inside and 280 outside.
  const POINT inside{340, 340}, outside{460, 460};
  const COLORREF face = GetSysColor(COLOR_BTNFACE), green = RGB(0, 0xC0, 0);
  EXPECT_EQ(shown(inside), face);
  EXPECT_EQ(shown(outside), green) << "the window beneath shows outside the shape";
  Click(outside);
  EXPECT_TRUE(beneathPressed()) << "a click outside the shape goes to the window beneath";
  EXPECT_EQ(shaped.presses, 0);
  Click(inside);
  EXPECT_FALSE(beneathPressed());
  EXPECT_EQ(shaped.presses, 1);

  // Without its shape the window is a rectangle again.
  SetWindowRgn(shaped.m_hWnd, nullptr, TRUE);
  Settle();
  EXPECT_EQ(shown(outside), face);
  Click(outside);
  EXPECT_FALSE(beneathPressed());
  // One press from the click inside the triangle and one from this click, at a point which the
  // shape had left out before.
  EXPECT_EQ(shaped.presses, 2);
  XDestroyWindow(peer->dpy, beneath);
  XSync(peer->dpy, False);
}

// Reads the clipboard as another program does.
std::string ReadClipboard(Peer& peer, const std::function<void()>& settle) {
  ::Display* dpy = peer.dpy;
  // A small window that is never mapped: it only gives the answer a place to arrive.
  Window mine = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
  const Atom property = XInternAtom(dpy, "PEER", False);
  XConvertSelection(dpy, XInternAtom(dpy, "CLIPBOARD", False), XInternAtom(dpy, "UTF8_STRING", False), property, mine,
                    CurrentTime);
  XSync(dpy, False);
  // The result tells the failures apart: this text if no reply comes, "(refused)" if the owner
  // declines or the property cannot be read, and otherwise the text itself.
  std::string text = "(no answer)";
  XEvent ev;
  for (int i = 0; i < 200; ++i) {
    // The owner of the clipboard is the layer, in this same thread. It can only answer while its
    // events are handled, so a blocking wait here would never end.
    settle();
    if (XCheckTypedWindowEvent(dpy, mine, SelectionNotify, &ev)) {
      Atom type;
      int format;
      unsigned long count, after;
      unsigned char* data = nullptr;
      text = "(refused)";
      // An empty property in the reply means that the owner refused. Otherwise the read also
      // deletes the property, and its length limit is counted in units of four bytes.
      if (ev.xselection.property &&
          XGetWindowProperty(dpy, mine, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count, &after,
                             &data) == Success) {
        // UTF-8 text arrives in 8-bit items, so the count is the number of bytes.
        text.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
      }
      break;
    }
  }
  XDestroyWindow(dpy, mine);
  return text;
}

TEST_F(DesktopTest, TheClipboardIsSharedInUtf8AndReadInWindows1252) {
  // The layer copies: another program reads UTF-8.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardText("Zoé – 5 €"_w);
  CloseClipboard();
  // The lambda passes Settle on, so that the layer can answer while ReadClipboard waits.
  EXPECT_EQ(ReadClipboard(*peer, [&] { Settle(); }), "Zoé – 5 €");

  // Another program copies: the layer reads Windows-1252; what that lacks is "?".
  std::atomic<bool> stop{false};
  std::atomic<bool> owning{false};
  // The other program answers from a thread of its own, because the test's thread is held inside
  // the layer's call while it waits for the text.
  std::thread other([&] {
    Peer program(TestDisplay());
    Window w = XCreateSimpleWindow(program.dpy, DefaultRootWindow(program.dpy), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(program.dpy, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(program.dpy, "UTF8_STRING", False);
    XSetSelectionOwner(program.dpy, clipboard, w, CurrentTime);
    XSync(program.dpy, False);
    // Set only after the server has taken the change of owner, so the test does not ask too early.
    owning = true;
    const std::string text = "Ærøskøbing 漢 – 3 €";
    while (!stop) {
      while (XPending(program.dpy)) {
        XEvent ev;
        XNextEvent(program.dpy, &ev);
        if (ev.type != SelectionRequest) continue;
        XSelectionRequestEvent& r = ev.xselectionrequest;
        // Starts with an empty property, which means refusal. It is filled in only for
        // UTF8_STRING, so a request for another format still gets an answer and the asker is not
        // left waiting.
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = r.requestor;
        reply.selection = r.selection;
        reply.target = r.target;
        reply.time = r.time;
        if (r.target == utf8) {
          // The data must be on the asker's window before the reply is sent, since the reply tells
          // it to read.
          XChangeProperty(program.dpy, r.requestor, r.property, utf8, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
          reply.property = r.property;
        }
        XSendEvent(program.dpy, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
        XFlush(program.dpy);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    XDestroyWindow(program.dpy, w);
    XSync(program.dpy, False);
  });
  while (!owning) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  // The literal is split after \xF8 because b is a hexadecimal digit and would be read as part of
  // the escape. The dash and the euro sign become 0x96 and 0x80, and the Chinese character becomes
  // "?".
  EXPECT_EQ(GetClipboardText(), CString("\xC6r\xF8sk\xF8" "bing ? \x96 3 \x80"));
  stop = true;
  other.join();
}

// A hand of its own for modal loops, which hold the test's thread.
class Hand {
 public:
  // Waits for a window focused on the desktop that `wanted` accepts, waits
  // `pause`, then presses the keys.
  Hand(std::function<bool(Peer&, Window)> wanted, std::vector<KeySym> keys, int pauseMs = 0, KeySym held = NoSymbol)
      : m_thread([=, this] {
          Peer peer(TestDisplay());
          // Looks for up to 1000 rounds of 5 ms, about 5 seconds. Values 0 and 1 are no windows,
          // and `wanted` is asked only about a window that is viewable.
          for (int i = 0; i < 1000 && !found; ++i) {
            const Window w = peer.Focused();
            found = w > 1 && peer.Viewable(w) && wanted(peer, w);
            if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
          // The modifier stays down over the whole list of keys.
          if (held != NoSymbol) peer.Key(held, true);
          for (KeySym k : keys) {
            peer.Key(k, true);
            peer.Key(k, false);
            // Each key is seen after the one before has been handled.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
          }
          if (held != NoSymbol) peer.Key(held, false);
        }) {}
  // Waits for the thread, so whatever `wanted` captured by reference has to outlive the Hand. The
  // tests create it just before the modal call and let it go after the call returns.
  ~Hand() { m_thread.join(); }
  std::atomic<bool> found{false};

 private:
  // Declared after `found`, because members are built in order of declaration and the thread uses
  // `found` as soon as it starts.
  std::thread m_thread;
};

// A window without a name gives false. The title belongs to Xlib's memory and is released with
// XFree in both outcomes.
bool Named(Peer& peer, Window w, const std::string& name) {
  char* title = nullptr;
  const bool same = XFetchName(peer.dpy, w, &title) && title && name == title;
  if (title) XFree(title);
  return same;
}

// Processor time of the whole process, so the Hand's thread is counted along with the modal loop.
double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The point of the screen over a character boundary of a single-line edit.
POINT CharPoint(HWND edit, int index) {
  const LRESULT at = SendMessage(edit, EM_POSFROMCHAR, static_cast<WPARAM>(index));
  // The position comes packed in two words. Going through short keeps a negative x negative, as
  // for a character scrolled out to the left; 8 is a height within the line.
  POINT p{static_cast<short>(LOWORD(at)), 8};
  ClientToScreen(edit, &p);
  return p;
}

// The end is the position after the last selected character, so "Saint" at the start of the text
// gives 0 and 5.
std::pair<int, int> Selection(HWND edit) {
  DWORD a = 0, b = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  return {static_cast<int>(a), static_cast<int>(b)};
}

TEST_F(DesktopTest, TypingAndSelectingInAnEditWithTheRealMouseAndKeyboard) {
  Recorder dialog;
  ShowModeless(dialog);
  HWND edit = dialog.GetDlgItem(kName)->m_hWnd;
  SetWindowText(edit, "Saint-Germain");
  Settle();
  // A click inside the name types there, not at its end.
  Click(CharPoint(edit, 5));
  Type("X");
  EXPECT_EQ(GetWindowTextString(edit), "SaintX-Germain");
  Press(XK_End, XK_Shift_L);
  // After the X the caret is at 6, and the text has 14 characters, so Shift+End selects from 6 to
  // 14.
  EXPECT_EQ(Selection(edit), std::make_pair(6, 14));
  // The mouse drags a selection over "Saint".
  const POINT from = CharPoint(edit, 0), to = CharPoint(edit, 5);
  peer->MoveTo(from);
  Settle();
  peer->Button(1, true);
  Settle();
  for (int i = 1; i <= 3; ++i) {
    peer->MoveTo(POINT{from.x + (to.x - from.x) * i / 3, from.y});
    Settle();
  }
  peer->Button(1, false);
  Settle();
  EXPECT_EQ(Selection(edit), std::make_pair(0, 5));
  EXPECT_EQ(PixelsDifferingFromPicture(dialog.m_hWnd), 0) << "the selection shows as the headless picture has it";
  // Delete takes the selection, then the character after the caret; it
  // types nothing itself.
  Press(XK_Delete);
  // Deleting the selection leaves the caret at the start, before the X.
  EXPECT_EQ(GetWindowTextString(edit), "X-Germain");
  Press(XK_Home);
  Press(XK_Delete);
  EXPECT_EQ(GetWindowTextString(edit), "-Germain");
  // A long text scrolls to keep its end, where the caret is, in view.
  Press(XK_a, XK_Control_L);
  // Ctrl+A has selected the old text, so the first character typed replaces it.
  Type("Saint-Germain-en-Laye, Vallée de Chamonix");
  CRect client;
  GetClientRect(edit, &client);
  const int length = GetWindowTextLength(edit);
  // An index equal to the length asks for the place after the last character, which is where the
  // caret stands after typing.
  const int caret = static_cast<short>(LOWORD(SendMessage(edit, EM_POSFROMCHAR, static_cast<WPARAM>(length))));
  EXPECT_GT(caret, 0);
  EXPECT_LT(caret, client.right);
  EXPECT_EQ(GetWindowTextString(edit), CString("Saint-Germain-en-Laye, Vallée de Chamonix"_w));
  EXPECT_EQ(PixelsDifferingFromPicture(dialog.m_hWnd), 0);
}

enum { kSurname = 301, kMale = 302, kFemale = 303, kFirstName = 304 };
constexpr UINT kFormTemplate = 9302;

DialogTemplate FormTemplate() {
  DialogTemplate t;
  t.id = kFormTemplate;
  t.caption = "Fiche coureur";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 200;
  t.cy = 90;
  // The second radio button has no tab stop, so Tab passes over the pair while the arrows move
  // within it. The group mark on the first-name field ends the radio group.
  t.controls = {{kSurname, "Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 100, 12},
                {kMale, "Button", "Homme", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 10, 30, 50, 10},
                {kFemale, "Button", "Dame", BS_AUTORADIOBUTTON, 70, 30, 50, 10},
                {kFirstName, "Edit", "", WS_TABSTOP | WS_BORDER | WS_GROUP | ES_AUTOHSCROLL, 10, 50, 100, 12},
                {IDOK, "Button", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 70, 50, 14}};
  return t;
}
const DialogTemplateRegistration kFormReg(FormTemplate());

TEST_F(DesktopTest, TabAfterTheRadioButtonsKeepsTheNameTypedBefore) {
  CDialog form(kFormTemplate);
  ASSERT_TRUE(form.Create(kFormTemplate));
  form.ShowWindow(SW_SHOW);
  ASSERT_TRUE(WaitFor([&] { return peer->Focused() == display::DesktopWindowOf(form.m_hWnd); }));
  Type("Dupont");
  Press(XK_Tab);
  // The arrow moves from the first radio button to the second and checks it as well.
  Press(XK_Right);
  EXPECT_EQ(SendDlgItemMessage(form.m_hWnd, kFemale, BM_GETCHECK, 0, 0), BST_CHECKED);
  Press(XK_Tab);
  Type("Zoé");
  // Had Tab gone back to the first field, "Zoé" would have changed or replaced this name.
  EXPECT_EQ(GetWindowTextString(form.GetDlgItem(kSurname)->m_hWnd), "Dupont");
  EXPECT_EQ(GetWindowTextString(form.GetDlgItem(kFirstName)->m_hWnd), CString("Zoé"_w));
  form.DestroyWindow();
}

// A window that shows a day of a strip and moves it on a message of its
// own, without asking to be painted: as the calendar under a date combo
// moves its day on the keys its combo hands it.
constexpr UINT WM_NEXT_DAY = WM_USER + 41;
int g_day = 0;
LRESULT DayStripProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Leaves out any request to paint on purpose: the test is about the layer noticing the changed
    // picture.
    case WM_NEXT_DAY: ++g_day; return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      CDC* dc = BeginPaint(h, &ps);
      dc->FillSolidRect(0, 0, 140, 20, RGB(255, 255, 255));
      // A day is 20 pixels wide: day 3 is drawn from 60 to 80.
      dc->FillSolidRect(g_day * 20, 0, 20, 20, GetSysColor(COLOR_HIGHLIGHT));
      EndPaint(h, &ps);
      return 0;
    }
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

TEST_F(DesktopTest, AWindowWhosePictureChangedIsPaintedAgainWhateverChangedIt) {
  WNDCLASS c{};
  c.lpfnWndProc = DayStripProc;
  c.lpszClassName = "NivaloDayStrip";
  RegisterClass(&c);
  // The day is a global, so it is reset for the test.
  g_day = 0;
  Recorder dialog;
  ShowModeless(dialog);
  // With its one-pixel border, 142 by 22 leaves a client area of 140 by 20, which is what the
  // strip paints.
  HWND strip = CreateWindowEx(WS_EX_TOPMOST, "NivaloDayStrip", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 300, 400, 142, 22,
                              dialog.m_hWnd, nullptr, nullptr, nullptr);
  ASSERT_TRUE(WaitFor([&] { return display::DesktopPaintCount(strip) > 0; }));
  for (int i = 0; i < 3; ++i) {
    // Posted, so the day changes while Settle handles the messages, as it would in the program's
    // loop.
    PostMessage(strip, WM_NEXT_DAY, 0, 0);
    Settle();
  }
  EXPECT_EQ(g_day, 3);
  EXPECT_EQ(PixelsDifferingFromPicture(strip), 0) << "the highlight is on the new day";
  // Nothing changed: nothing is sent to the desktop again.
  const int paints = display::DesktopPaintCount(strip);
  Settle();
  // The count stays the same only if an unchanged picture is not sent again, even though Settle
  // went through the events.
  EXPECT_EQ(display::DesktopPaintCount(strip), paints);
  DestroyWindow(strip);
}

// Chooses the split cursor of a grid's column divider over its left half.
LRESULT DividerProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  // Returning TRUE says that the cursor has been chosen, so the default handling does not replace
  // it. The limit of 40 is half the width of 80 that the test gives the window.
  if (message == WM_SETCURSOR) {
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(h, &p);
    SetCursor(LoadCursor(AfxGetResourceHandle(), p.x < 40 ? "IDC_SPLITH" : "IDC_HAND_OPEN"));
    return TRUE;
  }
  return DefWindowProc(h, message, wParam, lParam);
}

TEST_F(DesktopTest, TheNamedCursorsOfTheSystemShowOnTheDesktop) {
  int event = 0, error = 0;
  if (!XFixesQueryExtension(peer->dpy, &event, &error)) GTEST_SKIP() << "no XFIXES on this server";
  WNDCLASS c{};
  c.lpfnWndProc = DividerProc;
  c.lpszClassName = "NivaloDivider";
  RegisterClass(&c);
  Recorder dialog;
  ShowModeless(dialog);
  HWND divider = CreateWindowEx(0, "NivaloDivider", "", WS_CHILD | WS_VISIBLE, 150, 60, 80, 30, dialog.m_hWnd, nullptr,
                                nullptr, nullptr);
  Settle();
  POINT left{20, 15}, right{60, 15};
  ClientToScreen(divider, &left);
  ClientToScreen(divider, &right);
  peer->MoveTo(left);
  EXPECT_TRUE(WaitFor([&] { return CursorName(peer->dpy) == "col-resize"; })) << CursorName(peer->dpy);
  peer->MoveTo(right);
  EXPECT_TRUE(WaitFor([&] { return CursorName(peer->dpy) == "openhand"; })) << CursorName(peer->dpy);
  peer->MoveTo(Centre(dialog.GetDlgItem(kName)->m_hWnd));
  EXPECT_TRUE(WaitFor([&] { return CursorName(peer->dpy) == "xterm"; })) << CursorName(peer->dpy);
  // A long job's hourglass, set by the program without any move.
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  // No pointer event follows the change, so the new cursor is pushed to the desktop directly and
  // the server is waited for before it is read.
  display::Sync();
  display::WaitForServer();
  EXPECT_EQ(CursorName(peer->dpy), "watch");
}

int g_leaves = 0;
LRESULT TrackerProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE) {
    // A request to be told of the leaving holds for one leave only, so it is renewed on each move
    // over the window.
    TRACKMOUSEEVENT t{sizeof(TRACKMOUSEEVENT), TME_LEAVE, h, 0};
    TrackMouseEvent(&t);
  }
  if (message == WM_MOUSELEAVE) ++g_leaves;
  return DefWindowProc(h, message, wParam, lParam);
}

TEST_F(DesktopTest, ThePointerLeavingForAnotherProgramsWindowIsALeave) {
  WNDCLASS c{};
  c.lpfnWndProc = TrackerProc;
  c.lpszClassName = "NivaloTracker";
  RegisterClass(&c);
  g_leaves = 0;
  Recorder dialog;
  ShowModeless(dialog);
  HWND tracker = CreateWindowEx(0, "NivaloTracker", "", WS_CHILD | WS_VISIBLE, 150, 60, 60, 30, dialog.m_hWnd, nullptr,
                                nullptr, nullptr);
  CRect shown;
  dialog.GetWindowRect(&shown);
  // Another program's window beside the dialog, touching it.
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.background_pixel = 0x808080;
  // The window begins exactly at the dialog's right edge, so the pointer goes from one to the
  // other with no bare desktop between them.
  const Window other = XCreateWindow(peer->dpy, DefaultRootWindow(peer->dpy), shown.right, shown.top, 200, 200, 0,
                                     CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
  XMapRaised(peer->dpy, other);
  XSync(peer->dpy, False);
  peer->MoveTo(Centre(tracker));
  Settle();
  // Shows that the move onto the tracker alone counted nothing, so the 1 below comes from leaving
  // it.
  EXPECT_EQ(g_leaves, 0);
  // Straight out of the dialog's right edge onto the other window.
  peer->MoveTo(POINT{shown.right + 50, shown.top + 50});
  EXPECT_TRUE(WaitFor([&] { return g_leaves == 1; })) << g_leaves;
  XDestroyWindow(peer->dpy, other);
  XSync(peer->dpy, False);
}

TEST_F(DesktopTest, AModalDialogWaitsForThePersonWithoutSpinning) {
  display::DesktopUser user;
  UserInterface* previous = SetCurrentUser(&user);
  Recorder dialog;
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = ProcessSeconds();
  INT_PTR answer = 0;
  {
    // The hand presses Return 400 ms after the dialog has the focus. The block ends with the
    // hand's thread joined, before the times are read.
    Hand hand([](Peer& p, Window w) { return Named(p, w, "Saisie rapide"); }, {XK_Return}, 400);
    answer = dialog.DoModal();
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const double cpu = ProcessSeconds() - cpuStart;
  SetCurrentUser(previous);
  EXPECT_EQ(answer, IDOK);
  // The pause of the hand sets this lower limit; a shorter time would mean that the dialog closed
  // by itself.
  EXPECT_GE(wall, 0.4);
  // A loop that asked for messages without sleeping would use nearly as much processor time as
  // wall time.
  EXPECT_LT(cpu, wall / 2) << "the modal loop kept the processor busy";
}

TEST_F(DesktopTest, MessageBoxesAndPopupMenusAreWindowsOfTheDesktop) {
  display::DesktopUser user;
  UserInterface* previous = SetCurrentUser(&user);
  struct BoxCase {
    unsigned type;
    KeySym key;
    int answer;
  } boxes[] = {{MB_YESNO | MB_DEFBUTTON2, XK_Return, IDNO}, {MB_OKCANCEL, XK_Escape, IDCANCEL},
               {MB_YESNO, XK_Escape, IDYES}};
  for (const BoxCase& c : boxes) {
    // Esc does not answer a Yes/No question: Return then takes the default.
    std::vector<KeySym> keys{c.key};
    // The comparison is exact, so the first case, which also has MB_DEFBUTTON2, does not get a
    // second key. Here Return takes the first button, hence IDYES.
    if (c.type == MB_YESNO) keys.push_back(XK_Return);
    Hand hand([](Peer& p, Window w) { return Named(p, w, "Question"); }, keys);
    EXPECT_EQ(ShowMessageBox("Supprimer le concurrent ?", "Question", c.type), c.answer) << c.type;
  }

  Recorder owner;
  ShowModeless(owner);
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 11, "Copier");
  // Greyed, so the second Down in the first case passes over it and lands on 13.
  AppendMenu(menu, MF_STRING | MF_GRAYED, 12, "Coller");
  AppendMenu(menu, MF_STRING, 13, "Supprimer");
  struct MenuCase {
    std::vector<KeySym> keys;
    UINT command;
  } menus[] = {{{XK_Down, XK_Down, XK_Return}, 13}, {{XK_Down, XK_Return}, 11}, {{XK_Escape}, 0}};
  for (const MenuCase& c : menus) {
    const Window ownerWindow = display::DesktopWindowOf(owner.m_hWnd);
    // Created before the menu opens, because TrackPopupMenu holds this thread until a choice is
    // made. The menu is recognised as a focused window that is not the owner's and that bypasses
    // the window manager.
    Hand hand(
        [&](Peer& p, Window w) {
          XWindowAttributes a;
          return w != ownerWindow && XGetWindowAttributes(p.dpy, w, &a) && a.override_redirect;
        },
        c.keys);
    // With TPM_RETURNCMD the call returns the chosen command, or 0 when Escape closes the menu.
    EXPECT_EQ(static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner.m_hWnd, nullptr)), c.command);
  }
  DestroyMenu(menu);
  SetCurrentUser(previous);
}

}  // namespace

namespace {

// A dialog that binds Esc itself, before its controls, as the system's
// dialogs do through their key bindings.
class EscBound : public CDialog {
 public:
  EscBound() : CDialog(kRecorderTemplate) {}
  int escapes = 0;
  // Counts the Esc presses that get as far as the dialog and keeps them from the base class, so
  // the dialog stays open.
  BOOL PreTranslateMessage(MSG* m) override {
    if (m->message == WM_KEYDOWN && m->wParam == VK_ESCAPE) {
      ++escapes;
      return TRUE;
    }
    return CDialog::PreTranslateMessage(m);
  }
};

std::vector<HWND> MenuWindows() {
  std::vector<HWND> menus;
  for (HWND h : GetTopLevelWindows())
    if (IsWindowVisible(h) && GetClassNameText(h) == "NivaloDesktopMenu") menus.push_back(h);
  return menus;
}

// Leaves a picture of the open menus once the sub-menu is open.
std::string g_menuPicture;
// Runs from a timer, because the test's thread is inside TrackPopupMenu while the menus are open.
// It does nothing until there are exactly two menus, and nothing more once a picture has been
// named.
void SaveMenuPicture(HWND, UINT, UINT_PTR, DWORD) {
  const std::vector<HWND> menus = MenuWindows();
  if (menus.size() != 2 || !g_menuPicture.empty()) return;
  CRect all;
  GetWindowRect(menus[0], &all);
  for (HWND m : menus) {
    CRect r;
    GetWindowRect(m, &r);
    // A copy of `all` is passed because the result is written into `all` itself.
    all.UnionRect(CRect(all), r);
  }
  // The 8 extra pixels make a white margin of 4 on each side, which is why the menus are pasted 4
  // further in.
  CImageDC canvas(all.Width() + 8, all.Height() + 8, RGB(255, 255, 255));
  Image picture;
  picture.CopyFrom(canvas.GetBitmap());
  for (HWND m : menus) {
    CRect r;
    GetWindowRect(m, &r);
    CImageDC one(r.Width(), r.Height(), RGB(255, 255, 255));
    RenderWindow(m, one);
    Image part;
    part.CopyFrom(one.GetBitmap());
    picture.Paste(part, r.left - all.left + 4, r.top - all.top + 4);
  }
  const std::string folder = NIVALO_PICTURES;
  // Naming the picture also marks the work as done, so later ticks leave at once.
  g_menuPicture = folder + "/desktop_menu_submenu.png";
  picture.SavePng(g_menuPicture.c_str());
}

TEST_F(DesktopTest, PopupMenusShowSeparatorsAndSubmenusAndEscClosesThemFirst) {
  display::DesktopUser user;
  UserInterface* previous = SetCurrentUser(&user);
  EscBound owner;
  ASSERT_TRUE(owner.Create(kRecorderTemplate));
  owner.ShowWindow(SW_SHOW);
  ASSERT_TRUE(WaitFor([&] { return peer->Focused() == display::DesktopWindowOf(owner.m_hWnd); }));
  HMENU exports = CreatePopupMenu();
  AppendMenu(exports, MF_STRING, 21, "Fichier ASCII");
  AppendMenu(exports, MF_STRING, 22, "Fichier HTML");
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 11, "Copier");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(exports), "Exporter");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING, 13, "Supprimer");
  // Must exist before the timer starts, since the callback saves into it.
  std::filesystem::create_directories(NIVALO_PICTURES);
  g_menuPicture.clear();
  // The timer belongs to no window, so the number returned here is the only way to stop it.
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, SaveMenuPicture);
  // In the first case Down picks "Copier", Down again "Exporter", Right opens its menu on 21, Down
  // goes to 22 and Return takes it. In the last one, Up with nothing picked goes to the end of the
  // menu.
  struct Case {
    std::vector<KeySym> keys;
    UINT command;
  } cases[] = {
      // Down skips the separators; Right opens the sub-menu on its first command.
      {{XK_Down, XK_Down, XK_Right, XK_Down, XK_Return}, 22},
      {{XK_Down, XK_Down, XK_Return, XK_Return}, 21},
      // Esc closes the sub-menu, then the menu; the dialog's binding hears none.
      {{XK_Down, XK_Down, XK_Right, XK_Escape, XK_Escape}, 0},
      {{XK_Up, XK_Return}, 13},
  };
  for (const Case& c : cases) {
    Hand hand(
        [&](Peer& p, Window w) {
          XWindowAttributes a;
          return w != display::DesktopWindowOf(owner.m_hWnd) && XGetWindowAttributes(p.dpy, w, &a) && a.override_redirect;
        },
        c.keys, 100);
    CRect shown;
    owner.GetWindowRect(&shown);
    EXPECT_EQ(static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, shown.left + 20, shown.top + 40, 0, owner.m_hWnd,
                                               nullptr)),
              c.command);
    // The sub-menu has to close together with its parent, whether a command was chosen or not.
    EXPECT_TRUE(MenuWindows().empty());
  }
  KillTimer(nullptr, timer);
  // This covers the case with two Esc presses, which the menus have to take before the dialog's
  // own binding.
  EXPECT_EQ(owner.escapes, 0);
  // With the menu closed, Esc is the dialog's again.
  Settle();
  Press(XK_Escape);
  EXPECT_EQ(owner.escapes, 1);
  EXPECT_FALSE(g_menuPicture.empty()) << "the sub-menu was seen open";
  DestroyMenu(menu);
  owner.DestroyWindow();
  SetCurrentUser(previous);
}

// A box as wide as its title: a short text under a long title still shows
// the title whole beside the close button.
TEST_F(DesktopTest, AMessageBoxShowsItsTitleWhole) {
  struct TitleReader : display::DesktopUser {
    std::vector<std::string> cuts;
    int boxes = 0;
    // Answers the box in place of a person: it renders the window, checks the title, then ends the
    // dialog. Returning true reports the request as handled, so no key is needed.
    bool ActOnModal(const ModalRequest& request) override {
      ++boxes;
      DrawRecorder recorder;
      CRect r;
      GetWindowRect(request.window, &r);
      CImageDC image(r.Width(), r.Height(), GetSysColor(COLOR_BTNFACE));
      // The recorder keeps the drawing calls made while the box is painted, and the title is then
      // found among them by its text.
      RenderWindow(request.window, image, &recorder);
      for (const DrawCall* call : recorder.Find("DrawText"))
        if (call->text == request.caption) {
          // Compares the drawn text with the whole window; an empty answer means that nothing is
          // cut off.
          const std::string why = texts_fit::Cut(*call, CRect(0, 0, r.Width(), r.Height()));
          cuts.push_back(cp1252::ToUtf8(call->text.str()) + ":" + why);
        }
      std::filesystem::create_directories(NIVALO_PICTURES);
      image.SavePng((std::string(NIVALO_PICTURES) + "/boite_titre_" + std::to_string(boxes) + ".png").c_str());
      EndDialog(request.window, IDOK);
      return true;
    }
  } user;
  UserInterface* previous = SetCurrentUser(&user);
  for (const char* title : {"Information Configuration Edition", "Information"}) {
    EXPECT_EQ(ShowMessageBox("Oui", title, MB_OK), IDOK);
    // One entry for one box: a title drawn twice, or not at all, would make the counts differ.
    ASSERT_EQ(user.cuts.size(), static_cast<size_t>(user.boxes)) << "the title is drawn once";
    // Nothing after the colon means that the title is shown whole.
    EXPECT_EQ(user.cuts.back(), std::string(title) + ":");
  }
  SetCurrentUser(previous);
}

TEST_F(DesktopTest, MessageBoxesTakeTheirButtonsLetters) {
  display::DesktopUser user;
  UserInterface* previous = SetCurrentUser(&user);
  // The first case answers Yes although No is the default, so the letter itself has decided. The
  // letters are tried both alone and with Alt held.
  struct Case {
    unsigned type;
    KeySym key;
    KeySym held;
    int answer;
  } cases[] = {{MB_YESNO | MB_DEFBUTTON2, XK_o, NoSymbol, IDYES},
               {MB_YESNO, XK_n, NoSymbol, IDNO},
               {MB_OKCANCEL, XK_a, XK_Alt_L, IDCANCEL},
               {MB_YESNOCANCEL, XK_n, XK_Alt_L, IDNO}};
  for (const Case& c : cases) {
    Hand hand([](Peer& p, Window w) { return Named(p, w, "Question"); }, {c.key}, 100, c.held);
    EXPECT_EQ(ShowMessageBox("Supprimer le concurrent ?", "Question", c.type), c.answer) << c.type;
  }
  SetCurrentUser(previous);
}

TEST_F(DesktopTest, TheCaptionIsDrawnInactiveWhileAnotherProgramHasTheFocus) {
  Recorder dialog;
  ShowModeless(dialog);
  CRect shown;
  dialog.GetWindowRect(&shown);
  // Reads the pixel 6 across and 6 down from the window's corner, inside the caption.
  auto captionPixel = [&] {
    XImage* image = XGetImage(peer->dpy, display::DesktopWindowOf(dialog.m_hWnd), 6, 6, 1, 1, AllPlanes, ZPixmap);
    if (!image) return COLORREF(0);
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  // Allows a difference of 16 in each colour channel, so the shade at that one point need not be
  // exactly the system colour.
  auto near = [](COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= 16 && std::abs(GetGValue(a) - GetGValue(b)) <= 16 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 16;
  };
  EXPECT_TRUE(near(captionPixel(), GetSysColor(COLOR_ACTIVECAPTION)));
  XSetWindowAttributes a{};
  a.override_redirect = True;
  const Window other = XCreateWindow(peer->dpy, DefaultRootWindow(peer->dpy), shown.right + 10, shown.top, 100, 100, 0,
                                     CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &a);
  XMapRaised(peer->dpy, other);
  XSync(peer->dpy, False);
  // The server accepts the focus only for a viewable window, so the window is mapped and
  // synchronised first.
  XSetInputFocus(peer->dpy, other, RevertToParent, CurrentTime);
  XSync(peer->dpy, False);
  EXPECT_TRUE(WaitFor([&] { return near(captionPixel(), GetSysColor(COLOR_INACTIVECAPTION)); }));
  EXPECT_EQ(PixelsDifferingFromPicture(dialog.m_hWnd), 0);
  // Back to the dialog: active again.
  XSetInputFocus(peer->dpy, display::DesktopWindowOf(dialog.m_hWnd), RevertToParent, CurrentTime);
  XSync(peer->dpy, False);
  // The layer repaints the caption after it hears of the focus, so the colour is waited for.
  EXPECT_TRUE(WaitFor([&] { return near(captionPixel(), GetSysColor(COLOR_ACTIVECAPTION)); }));
  XDestroyWindow(peer->dpy, other);
  XSync(peer->dpy, False);
}

}  // namespace

namespace {

// A file written for the person is opened with the desktop's program for
// its type while the desktop is there; without it the caller says where.
TEST_F(DesktopTest, AFileWrittenForThePersonIsOpenedByTheDesktop) {
  TempDir dir;
  const std::string out = dir.file("opened.txt");
  const std::string opener = dir.file("opener.sh");
  // The script writes its first argument to a file, which shows exactly which path the opener was
  // given.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << out << "'\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  const std::string exported = dir.file("ALP_RESULTAT.xls");
  std::ofstream(exported) << "x";
  Shell::SetOpener({opener});
  display::DesktopUser desktop;
  EXPECT_TRUE(desktop.OpenFile(Paths::FromNative(exported)));
  // The opener runs as a separate process, so its output is read only after it has ended.
  Shell::WaitForOpeners();
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, exported);
  // TearDown closes the display too; closing it here lets the same call be tried without a
  // desktop.
  display::Close();
  EXPECT_FALSE(desktop.OpenFile(Paths::FromNative(exported))) << "no desktop: nothing opens it";
  // The opener is set for the whole process, so the default is restored for later tests.
  Shell::SetOpener({});
}

}  // namespace
