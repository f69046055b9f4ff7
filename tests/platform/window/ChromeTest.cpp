// The frame of top-level windows: caption buttons, the system menu, the
// borders that size the window, and the hit tests under them.
#include <filesystem>

#include "platform/window/Dialog.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/UserDraw.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using Chrome = WindowLayerTest;

// The position travels in screen coordinates, packed as two 16-bit halves, and the answer is one
// of the HT codes.
LRESULT Hit(HWND h, POINT screen) { return SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)); }

// The centre of the screen points where the window answers `part`.
POINT Find(HWND h, int part) {
  // Asks the window about each of its pixels and averages those that match, so tests need no
  // button coordinates. The average lies inside the part only when its shape is compact, like a
  // button; for a border running round a corner it could fall outside. A part the window lacks
  // gives (-1, -1), which the tests use to check absence.
  CRect w;
  GetWindowRect(h, &w);
  long sx = 0, sy = 0, n = 0;
  for (int y = w.top; y < w.bottom; ++y)
    for (int x = w.left; x < w.right; ++x)
      if (Hit(h, POINT{x, y}) == part) {
        sx += x;
        sy += y;
        ++n;
      }
  return n ? POINT{static_cast<int>(sx / n), static_cast<int>(sy / n)} : POINT{-1, -1};
}

// A frame window noting how it was moved, sized and closed.
class Frame : public CWnd {
 public:
  // Messages in the order they arrived. It belongs to the C++ object and not to the window, so it
  // can still be read after the window is destroyed.
  std::vector<UINT> heard;
  BOOL Make(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
    return CreateEx(0, "AfxWnd", "Liste des concurrents", style, 100, 100, 400, 300, nullptr, nullptr);
  }
  CRect Rect() const {
    CRect w;
    GetWindowRect(&w);
    return w;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Noted before the base class acts, because handling WM_CLOSE may destroy the window.
    if (message == WM_ENTERSIZEMOVE || message == WM_EXITSIZEMOVE || message == WM_CLOSE) heard.push_back(message);
    // The smallest size a drag may leave, 200 by 150; the top edge case of the dragging test
    // relies on it.
    if (message == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{200, 150};
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(Chrome, HitTestsNameThePartsOfTheFrame) {
  Frame f;
  ASSERT_TRUE(f.Make());
  // The right and bottom edges lie just outside the window, so right - 1 is its last column, and
  // right + 5 must answer HTNOWHERE.
  const CRect w = f.Rect();
  struct Case {
    POINT at;
    int part;
  } cases[] = {
      {{w.left + 200, w.top + 150}, HTCLIENT},      {{w.left + 100, w.top + 10}, HTCAPTION},
      {{w.right - 12, w.top + 12}, HTCLOSE},        {{w.left + 1, w.top + 150}, HTLEFT},
      {{w.right - 1, w.top + 150}, HTRIGHT},        {{w.left + 200, w.bottom - 1}, HTBOTTOM},
      {{w.right - 1, w.bottom - 1}, HTBOTTOMRIGHT}, {{w.left, w.top}, HTTOPLEFT},
      {{w.right + 5, w.top + 5}, HTNOWHERE},
  };
  for (const Case& c : cases) EXPECT_EQ(Hit(f.m_hWnd, c.at), c.part) << c.at.x - w.left << "," << c.at.y - w.top;
  const POINT close = Find(f.m_hWnd, HTCLOSE), max = Find(f.m_hWnd, HTMAXBUTTON), min = Find(f.m_hWnd, HTMINBUTTON);
  EXPECT_TRUE(min.x < max.x && max.x < close.x) << "minimise, maximise, close from left to right";
  EXPECT_EQ(Find(f.m_hWnd, HTSYSMENU).x, -1) << "no icon, no system menu box";
  // A dialog frame without the boxes has only its close button; without a
  // system menu, none.
  Frame dialog;
  dialog.Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  EXPECT_NE(Find(dialog.m_hWnd, HTCLOSE).x, -1);
  EXPECT_EQ(Find(dialog.m_hWnd, HTMAXBUTTON).x, -1);
  Frame bare;
  bare.Make(WS_POPUP | WS_CAPTION | WS_VISIBLE);
  EXPECT_EQ(Find(bare.m_hWnd, HTCLOSE).x, -1);
}

TEST_F(Chrome, TheCaptionButtonsCloseMaximiseAndRestore) {
  Frame f;
  ASSERT_TRUE(f.Make());
  const CRect normal = f.Rect();
  // The button is looked up again before each click, since maximising moves it to another place on
  // the screen.
  Input::LeftClick(Find(f.m_hWnd, HTMAXBUTTON));
  EXPECT_TRUE(f.IsZoomed());
  EXPECT_EQ(f.Rect(), CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
  Input::LeftClick(Find(f.m_hWnd, HTMAXBUTTON));  // now the restore button
  EXPECT_FALSE(f.IsZoomed());
  EXPECT_EQ(f.Rect(), normal);
  // A double click on the caption does the same.
  Input::LeftDoubleClick(POINT{normal.left + 100, normal.top + 10});
  EXPECT_TRUE(f.IsZoomed());
  // The maximised window starts at the screen's origin, so the caption point needs no offset here.
  Input::LeftDoubleClick(POINT{100, 10});
  EXPECT_EQ(f.Rect(), normal);
  // Pressed on the button, let go elsewhere: nothing.
  const POINT close = Find(f.m_hWnd, HTCLOSE);
  // The press alone must not close the window: the release has to fall on the same button.
  Input::LeftDown(close);
  Input::LeftUp(POINT{normal.left + 100, normal.top + 10});
  EXPECT_TRUE(IsWindow(f.m_hWnd));
  Input::LeftClick(close);
  EXPECT_EQ(f.heard.back(), WM_CLOSE);
  EXPECT_FALSE(IsWindow(f.m_hWnd));
}

TEST_F(Chrome, DraggingTheCaptionMovesAndTheBordersSize) {
  Frame f;
  ASSERT_TRUE(f.Make());
  const CRect start = f.Rect();
  struct Case {
    const char* what;
    POINT from;  // relative to the window
    POINT by;
    CRect expected;  // relative to the window's start
  } cases[] = {
      {"the caption", {100, 10}, {30, 40}, CRect(30, 40, 430, 340)},
      {"the bottom right corner", {399, 299}, {50, 20}, CRect(0, 0, 450, 320)},
      {"the left edge", {1, 150}, {-20, 0}, CRect(-20, 0, 400, 300)},
      {"the top edge, below the smallest size", {200, 0}, {0, 250}, CRect(0, 150, 400, 300)},
  };
  // Each case starts again from the same rectangle with an empty message list. For the top edge,
  // dragging down by 250 would leave a height of 50; the minimum of 150 stops the edge at 150, and
  // the bottom stays at 300.
  for (const Case& c : cases) {
    f.MoveWindow(start.left, start.top, start.Width(), start.Height());
    f.heard.clear();
    const POINT from{start.left + c.from.x, start.top + c.from.y};
    Input::MouseMove(from);
    Input::LeftDown(from);
    // Four moves, as a real drag would send. Multiplying before dividing makes the last step land
    // exactly on the target: for a width change of 50 the steps are 12, 25, 37 and 50.
    for (int i = 1; i <= 4; ++i) Input::MouseMove(POINT{from.x + c.by.x * i / 4, from.y + c.by.y * i / 4});
    Input::LeftUp(POINT{from.x + c.by.x, from.y + c.by.y});
    CRect expected = c.expected;
    expected.OffsetRect(start.left, start.top);
    EXPECT_EQ(f.Rect(), expected) << c.what;
    // However many moves a drag makes, it is announced once at its start and once at its end.
    EXPECT_EQ(f.heard, (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE})) << c.what;
  }
  // Once let go, the mouse moves nothing.
  const CRect after = f.Rect();
  // The release must have ended the drag; otherwise this move would still shift or size the
  // window.
  Input::MouseMove(POINT{600, 600});
  EXPECT_EQ(f.Rect(), after);
}

TEST_F(Chrome, TheSystemMenuOffersWhatTheStyleAllows) {
  TestUser user;
  Frame f;
  ASSERT_TRUE(f.Make());
  Image picture;
  // The frame answers HTSYSMENU only when it has an icon, so one is made and set before the box is
  // looked up.
  picture.Create(16, 16, RGB(0, 120, 200));
  HICON icon = CreateIconFromImage(picture);
  f.SetIcon(icon, FALSE);
  const POINT box = Find(f.m_hWnd, HTSYSMENU);
  ASSERT_NE(box.x, -1) << "the icon opens the system menu";
  // The choice is set before the click, because the menu opens and is answered while the click is
  // being handled.
  user.ExpectMenu(SC_MAXIMIZE);
  Input::LeftClick(box);
  EXPECT_TRUE(f.IsZoomed());
  // Restore is offered only to a maximised window: the keyboard's Alt+Space.
  user.ExpectMenu(SC_RESTORE);
  // Key presses go to the window that has the focus, so the frame must take it before Alt+Space.
  f.SetFocus();
  Input::PressKey(VK_SPACE, Input::Alt);
  EXPECT_FALSE(f.IsZoomed());
  user.ExpectMenu(SC_RESTORE);  // greyed now: nothing is chosen
  user.onUnexpected = [](const CString&) {};
  Input::PressKey(VK_SPACE, Input::Alt);
  EXPECT_FALSE(f.IsZoomed());
  // Alt+F4 closes.
  Input::PressKey(VK_F4, Input::Alt);
  EXPECT_FALSE(IsWindow(f.m_hWnd));
  // Released last, once the window that showed it is gone.
  DestroyIcon(icon);
}

TEST_F(Chrome, ADialogWithASystemMenuClosesByItsButton) {
  DialogTemplate t;
  t.id = 9401;
  t.caption = "Fiche";
  t.cx = 120;
  t.cy = 60;
  // The button is centred in the dialog: 35 to its left, 50 wide and 35 to its right make the 120
  // of cx.
  t.controls = {{IDOK, "Button", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 35, 40, 50, 14}};
  // The template must be registered under its id before DoModal looks for it.
  RegisterDialogTemplate(t);
  TestUser user;
  CDialog dialog(9401);
  // DoModal does not return until the dialog closes, so the steps to take inside it are handed
  // over beforehand. The picture is saved before the click, while the window still exists.
  user.ExpectDialog("Fiche", [](HWND w) {
    const std::string folder = NIVALO_PICTURES;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(SaveWindowPng(w, (folder + "/caption_buttons.png").c_str()));
    Input::LeftClick(Find(w, HTCLOSE));
  });
  // The close button counts as cancelling, even though the template has only an OK button.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
