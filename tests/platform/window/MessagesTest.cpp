/*
 * Drives the window layer through both of its faces, the CWnd class with its message map and the
 * plain HWND calls, and checks what each window hears and which window ends up active, focused or
 * under the pointer. Mapped messages end in a Listener's handlers, which note them; the others
 * fall to the class procedure. Sent messages and simulated input run at once, while posted
 * messages and timers need PumpWaitingMessages. The fixture resets the layer around each window
 * test, so a window class is registered again before windows of it are created. The MulDiv test at
 * the end stands alone and uses no window.
 */
#include <climits>
#include <vector>

#include "platform/Clock.h"
#include "platform/window/Wnd.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Set once during static initialisation, while the fixture resets the window layer around each
// test. The map entry and the sender share this one value, which is known at run time and so needs
// ON_REGISTERED_MESSAGE instead of ON_MESSAGE.
const UINT kPing = RegisterWindowMessage("TEST_PING");

// Records what reaches it; some messages through the map, the rest to the
// class procedure.
class Listener : public CWnd {
 public:
  // Kept in order of arrival, because the tests compare the whole list. Size messages are counted
  // apart, so the one that comes with creation does not show up here.
  std::vector<CString> seen;
  int sizes = 0;
  CSize lastSize;

  // The size is that of the client area, without frame and caption. The call is passed on to CWnd
  // after it is noted.
  void OnSize(UINT type, int cx, int cy) {
    ++sizes;
    lastSize = CSize(cx, cy);
    CWnd::OnSize(type, cx, cy);
  }
  // The 42 lets a test see that a handler's result travels back through SendMessage.
  LRESULT OnPing(WPARAM w, LPARAM) {
    CString s;
    s.Format("ping %d", static_cast<int>(w));
    seen.push_back(s);
    return 42;
  }
  LRESULT OnUser(WPARAM w, LPARAM) {
    CString s;
    s.Format("user %d", static_cast<int>(w));
    seen.push_back(s);
    return 0;
  }
  void OnButton() { seen.push_back("clicked 7"); }
  void OnTimer(UINT_PTR id) {
    CString s;
    s.Format("timer %d", static_cast<int>(id));
    seen.push_back(s);
  }
  DECLARE_MESSAGE_MAP()
};

// A message without an entry here or in CWnd's map goes on to the class procedure. WM_USER + 2 has
// none, so it reaches CountingProc and comes back as 99.
BEGIN_MESSAGE_MAP(Listener, CWnd)
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_REGISTERED_MESSAGE(kPing, &Listener::OnPing)
  ON_MESSAGE(WM_USER + 1, &Listener::OnUser)
  ON_BN_CLICKED(7, &Listener::OnButton)
END_MESSAGE_MAP()

LRESULT CountingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // DefWindowProc answers 0 for messages in the WM_USER range, so 99 proves that this procedure
  // was reached.
  if (m == WM_USER + 2) return 99;
  return DefWindowProc(h, m, w, l);
}

// A class has to be registered before a window can name it, so tests call this ahead of their
// first "TestWindow". The fields not set here stay null, among them the cursor and the background.
void RegisterTestClass() {
  WNDCLASS wc{};
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = "TestWindow";
  RegisterClass(&wc);
}

using Messages = WindowLayerTest;

// The name alone decides the number: asking again gives the same one, upper and lower case do not
// matter, and an empty name is refused with 0.
TEST_F(Messages, RegisteredMessagesAreNumberedAboveC000ByName) {
  UINT a = RegisterWindowMessage("RDI_ZOOM");
  // Registered numbers lie from 0xC000 to 0xFFFF, so they cannot meet the WM_USER + n messages
  // used in this suite.
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage("rdi_zoom"), a);
  EXPECT_NE(RegisterWindowMessage("RDI_UNIT"), a);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

TEST_F(Messages, SentRunAtOncePostedWaitAndKeepTheirOrder) {
  RegisterTestClass();
  Listener w;
  ASSERT_TRUE(w.CreateEx(0, "TestWindow", "w", WS_POPUP, CRect(0, 0, 100, 50), nullptr, 0));
  w.PostMessage(WM_USER + 1, 1);
  w.PostMessage(WM_USER + 1, 2);
  // Sent after two posts, yet its handler has run by the time the call returns: seen holds one
  // entry and the two posts still wait.
  EXPECT_EQ(w.SendMessage(kPing, 3), 42);
  ASSERT_EQ(w.seen.size(), 1u);
  // The pump returns how many messages it handled, here the two posted ones.
  EXPECT_EQ(PumpWaitingMessages(), 2);
  EXPECT_EQ(w.seen, (std::vector<CString>{"ping 3", "user 1", "user 2"}));
  // Unmapped messages reach the class procedure.
  EXPECT_EQ(w.SendMessage(WM_USER + 2), 99);
}

TEST_F(Messages, SizeMessagesFollowTheClientArea) {
  RegisterTestClass();
  Listener w;
  ASSERT_TRUE(w.CreateEx(0, "TestWindow", "w", WS_POPUP | WS_CAPTION | WS_THICKFRAME, CRect(10, 10, 310, 210), nullptr, 0));
  // Creation has already delivered one size message, so the later counts start from 1.
  EXPECT_EQ(w.sizes, 1);
  CRect client;
  w.GetClientRect(&client);
  EXPECT_EQ(w.lastSize, client.Size());
  // The window is 310 - 10 = 300 wide and 210 - 10 = 200 high. The frame takes 4 on each side and
  // the caption 19, which leaves a client area of 292 by 173.
  EXPECT_EQ(client.Width(), 300 - 8);
  EXPECT_EQ(client.Height(), 200 - 8 - 19);
  // Same 300 by 200 at another place: no size message, so the count stays at 1.
  w.MoveWindow(20, 20, 300, 200);  // moved only
  EXPECT_EQ(w.sizes, 1);
  w.MoveWindow(20, 20, 400, 200);
  EXPECT_EQ(w.sizes, 2);
  // 400 less the two frame sides of 4.
  EXPECT_EQ(w.lastSize.cx, 392);
}

TEST_F(Messages, CommandsFromControlsReachTheParentMap) {
  RegisterTestClass();
  Listener w;
  ASSERT_TRUE(w.CreateEx(0, "TestWindow", "w", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  // The control id 7 is what ties this button to the ON_BN_CLICKED entry of its parent's map.
  HWND button = CreateWindowEx(0, "Button", "OK", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, w.m_hWnd, ControlId(7), nullptr, nullptr);
  ASSERT_TRUE(button);
  // The click lands on the button, which notifies its parent with WM_COMMAND; the parent's map
  // turns that into OnButton. The click also leaves the focus on the button.
  Input::LeftClick(Input::CenterOf(button));
  EXPECT_EQ(w.seen, (std::vector<CString>{"clicked 7"}));
  EXPECT_EQ(GetFocus(), button);
}

TEST_F(Messages, TimersFireOnTheVirtualClock) {
  // Time is moved by Clock::Advance, so the edge of the 1000 ms interval can be tested at 999 and
  // at 1000 without waiting.
  Clock::VirtualTimeScope time(2024, 1, 15, 10, 0, 0);
  RegisterTestClass();
  Listener w;
  ASSERT_TRUE(w.CreateEx(0, "TestWindow", "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  w.SetTimer(5, 1000);
  PumpWaitingMessages();
  EXPECT_TRUE(w.seen.empty());
  // One millisecond short of the interval: the pump must find nothing yet.
  Clock::Advance(999);
  PumpWaitingMessages();
  EXPECT_TRUE(w.seen.empty());
  Clock::Advance(1);
  PumpWaitingMessages();
  EXPECT_EQ(w.seen.size(), 1u);
  // A late timer fires once, not once per missed interval.
  Clock::Advance(5000);
  // Five intervals have passed, but the count goes from 1 to 2, not to 6.
  PumpWaitingMessages();
  EXPECT_EQ(w.seen.size(), 2u);
  w.KillTimer(5);
  Clock::Advance(5000);
  PumpWaitingMessages();
  EXPECT_EQ(w.seen.size(), 2u);
}

// A closing box gives the activation, and so the keys, back to its owner;
// a disabled or hidden owner gets nothing.
TEST_F(Messages, DestroyingTheActiveWindowActivatesItsOwner) {
  RegisterTestClass();
  for (const char* owner : {"enabled", "disabled", "hidden"}) {
    // Names the failing case, since the three passes share the same checks.
    SCOPED_TRACE(owner);
    const std::string o = owner;
    HWND top = CreateWindowEx(0, "TestWindow", "top", WS_POPUP | (o == "hidden" ? 0 : WS_VISIBLE), 0, 0, 100, 100,
                              nullptr, nullptr, nullptr, nullptr);
    HWND box = CreateWindowEx(0, "TestWindow", "box", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, top, nullptr, nullptr,
                              nullptr);
    SetActiveWindow(box);
    ASSERT_EQ(GetActiveWindow(), box);
    // The state of the owner counts at the moment the box is destroyed, so disabling it this late
    // is enough to deny it the activation.
    if (o == "disabled") EnableWindow(top, FALSE);
    DestroyWindow(box);
    // No other window is left in the disabled and hidden cases, so activation and focus end at
    // null. The next test covers the case where another window can step in.
    EXPECT_EQ(GetActiveWindow(), o == "enabled" ? top : nullptr);
    EXPECT_EQ(GetFocus(), o == "enabled" ? top : nullptr);
    // Removed before the next pass, where a leftover window could take the activation.
    DestroyWindow(top);
  }
}

// A box owned by a window disabled under a modal dialog (the edition menu
// over the host, opened from a dialog): the dialog gets the activation back,
// not a tip that stands above it.
TEST_F(Messages, DestroyingTheActiveBoxOfADisabledOwnerActivatesTheTopmostWindowThatCanTakeIt) {
  RegisterTestClass();
  HWND host = CreateWindowEx(0, "TestWindow", "host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr,
                             nullptr, nullptr);
  HWND dialog = CreateWindowEx(0, "TestWindow", "dialog", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, host, nullptr,
                               nullptr, nullptr);
  // Visible, enabled and topmost, so a plain search from the top would find it first; as a tool
  // window it has to be passed over.
  HWND tip = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "TestWindow", "tip", WS_POPUP | WS_VISIBLE, 0, 0, 10,
                            10, dialog, nullptr, nullptr, nullptr);
  // Host owns both the dialog and the box. Disabled, it cannot take the activation back, so the
  // choice falls on the dialog.
  EnableWindow(host, FALSE);
  HWND box = CreateWindowEx(0, "TestWindow", "box", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, host, nullptr, nullptr,
                            nullptr);
  SetActiveWindow(box);
  ASSERT_EQ(GetActiveWindow(), box);
  DestroyWindow(box);
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_EQ(GetFocus(), dialog);
  DestroyWindow(tip);
  DestroyWindow(dialog);
  DestroyWindow(host);
}

TEST_F(Messages, DestroyingTakesChildrenAndOwnedPopupsAndDropsTheirMessages) {
  RegisterTestClass();
  HWND top = CreateWindowEx(0, "TestWindow", "top", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowEx(0, "TestWindow", "", WS_CHILD, 0, 0, 10, 10, top, ControlId(3), nullptr, nullptr);
  // The parent given is a child window, so the layer climbs to top and makes that the owner. This
  // is also why destroying top takes the popup along.
  HWND popup = CreateWindowEx(0, "TestWindow", "", WS_POPUP, 0, 0, 10, 10, child, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetParent(popup), top);  // popups are owned by the top-level window
  EXPECT_EQ(GetDlgItem(top, 3), child);
  // Still queued when its window goes. It must be dropped with the window, so the pump at the end
  // counts 0.
  PostMessage(child, WM_USER + 2);
  DestroyWindow(top);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(PumpWaitingMessages(), 0);
}

TEST_F(Messages, CoordinatesOfChildrenAreRelativeToTheParentClientArea) {
  RegisterTestClass();
  HWND top = CreateWindowEx(0, "TestWindow", "top", WS_POPUP | WS_BORDER, 100, 50, 200, 200, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowEx(0, "TestWindow", "", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, top, ControlId(3), nullptr, nullptr);
  CRect r;
  GetWindowRect(child, &r);
  // The border is 1 thick, so the client area starts at (101, 51). The child at (10, 20) lands on
  // (111, 71) and, being 30 by 40, ends at (141, 111).
  EXPECT_EQ(r, CRect(111, 71, 141, 111));
  POINT p{0, 0};
  ClientToScreen(child, &p);
  EXPECT_EQ(p.x, 111);
  // Top was created hidden. The child's own WS_VISIBLE is not enough for it to be found by point
  // while its parent is hidden.
  ShowWindow(top, SW_SHOW);
  EXPECT_EQ(WindowFromPoint(POINT{120, 80}), child);
  // x = 250 is right of the child, which ends at 141, but inside top, which ends at 300.
  EXPECT_EQ(WindowFromPoint(POINT{250, 80}), top);
}

TEST_F(Messages, ANewWindowComesOverTheWindowsBeforeIt) {
  RegisterTestClass();
  HWND owner = CreateWindowEx(0, "TestWindow", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowEx(0, "TestWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 300, owner, ControlId(3), nullptr, nullptr);
  // A dialog opened from the child: over its owner, where they overlap.
  HWND dialog = CreateWindowEx(0, "TestWindow", "dialog", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, child, nullptr, nullptr, nullptr);
  // The dialog covers 50 to 150 in both directions, so (80, 80) hits it. (200, 200) lies outside
  // and falls to the child that fills the owner.
  EXPECT_EQ(WindowFromPoint(POINT{80, 80}), dialog);
  EXPECT_EQ(WindowFromPoint(POINT{200, 200}), child);
}

TEST_F(Messages, FocusAndCaptureAreAnnouncedToBothWindows) {
  RegisterTestClass();
  std::vector<UINT> log;
  // A lambda without captures is needed for a window procedure, so it reaches the local log
  // through this static pointer, which has to be set before the first message.
  static std::vector<UINT>* sink;
  sink = &log;
  WNDCLASS wc{};
  wc.lpszClassName = "FocusLog";
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_SETFOCUS || m == WM_KILLFOCUS || m == WM_CAPTURECHANGED) sink->push_back(m);
    return DefWindowProc(h, m, w, l);
  };
  RegisterClass(&wc);
  HWND top = CreateWindowEx(0, "TestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND a = CreateWindowEx(0, "FocusLog", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, ControlId(1), nullptr, nullptr);
  HWND b = CreateWindowEx(0, "FocusLog", "", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, top, ControlId(2), nullptr, nullptr);
  SetFocus(a);
  SetFocus(b);
  EXPECT_EQ(GetFocus(), b);
  SetCapture(a);
  SetCapture(b);
  ReleaseCapture();
  // Focus to a gives the first entry, focus to b a loss for a and a gain for b. Taking the capture
  // for a tells nobody, since no window lost it; b taking it tells a, and the release tells b.
  EXPECT_EQ(log, (std::vector<UINT>{WM_SETFOCUS, WM_KILLFOCUS, WM_SETFOCUS, WM_CAPTURECHANGED, WM_CAPTURECHANGED}));
  EXPECT_EQ(GetCapture(), nullptr);
  // A disabled window cannot take the focus.
  EnableWindow(a, FALSE);
  EXPECT_EQ(SetFocus(a), nullptr);
  EXPECT_EQ(GetFocus(), b);
}

// The wheel turns what is under the pointer, not the window with the
// focus: a list scrolls under the mouse while the person types in a field.
TEST_F(Messages, TheWheelGoesToTheWindowUnderThePointer) {
  RegisterTestClass();
  static std::vector<int>* sink;
  std::vector<int> wheels;
  sink = &wheels;
  WNDCLASS wc{};
  wc.lpszClassName = "WheelLog";
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // Packs window and turn into one number: id 2 with -120 gives 1880. The cast to short restores
    // the sign, as HIWORD alone would give 65416 for -120.
    if (m == WM_MOUSEWHEEL) sink->push_back(GetDlgCtrlID(h) * 1000 + static_cast<short>(HIWORD(w)));
    return DefWindowProc(h, m, w, l);
  };
  RegisterClass(&wc);
  HWND top = CreateWindowEx(0, "TestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  HWND field = CreateWindowEx(0, "WheelLog", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, ControlId(1), nullptr, nullptr);
  HWND grid = CreateWindowEx(0, "WheelLog", "", WS_CHILD | WS_VISIBLE, 100, 0, 50, 50, top, ControlId(2), nullptr, nullptr);
  SetFocus(field);
  Input::Wheel(Input::CenterOf(grid), -120);
  Input::Wheel(Input::CenterOf(field), 120);
  // Nothing that takes input under the pointer: the focus hears it.
  Input::Wheel(POINT{500, 500}, -240);
  // The grid (id 2) and the field (id 1) each hear the turn made over them. (500, 500) lies
  // outside the 200 by 100 window, so the last turn goes to the focused field.
  EXPECT_EQ(wheels, (std::vector<int>{2000 - 120, 1000 + 120, 1000 - 240}));
  DestroyWindow(top);
}

TEST_F(Messages, ClipboardHoldsUtf8AndGivesWindows1252Back) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardText("Épreuve €"_w);
  CloseClipboard();
  EXPECT_EQ(GetClipboardUtf8(), "Épreuve €");
  EXPECT_EQ(GetClipboardText(), CString("Épreuve €"_w));
  SetClipboardUtf8("Ωmega");
  // Omega has no place in Windows-1252 and comes back as "?", while é and € above survive both
  // ways.
  EXPECT_EQ(GetClipboardText(), CString("?mega"));
}

TEST_F(Messages, TheCursorFollowsTheWindowUnderTheMouse) {
  RegisterTestClass();
  HWND top = CreateWindowEx(0, "TestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  HWND edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, top, ControlId(1), nullptr, nullptr);
  Input::MouseMove(Input::CenterOf(edit));
  EXPECT_EQ(GetCursorName(GetCursor()), "IDC_IBEAM");
}

// Halves go away from zero: 3 * 1 / 2 gives 2 and -3 * 1 / 2 gives -2. The product may pass 32
// bits if the result fits, as 2000000000 * 2 / 4 does. A zero divisor or a result out of range
// gives -1, as INT_MIN * -1 shows, being one more than INT_MAX.
TEST(MulDiv, RoundsHalfAwayFromZeroAndRefusesWhatAnIntCannotHold) {
  struct Case {
    int number, numerator, denominator, result;
  } cases[] = {
      {10, 96, 72, 13},           {-10, 96, 72, -13},        {3, 1, 2, 2},
      {-3, 1, 2, -2},             {3, 1, -2, -2},            {-3, -1, -2, -2},
      {7, 5, 0, -1},              {2000000000, 96, 72, -1},  {-2000000000, 96, 72, -1},
      {2000000000, 2, 4, 1000000000}, {INT_MIN, 1, 1, INT_MIN}, {INT_MIN, -1, 1, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
        << c.number << " " << c.numerator << " " << c.denominator;
}

}  // namespace
