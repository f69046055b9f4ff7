// A dialog test on the real X server of the test command (scripts/test.sh
// starts Xvfb and names it in NIVALO_TEST_DISPLAY): the dialog, driven by
// the scripted user, is compared with its headless picture as the server
// shows it, and the server's picture is left under the build folder.
#pragma once

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/display/Display.h"
#include "platform/draw/DC.h"
#include "platform/window/UserDraw.h"
#include "tests/sources/SourcesFixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace display_test {

inline const char* TestDisplay() {
  const char* name = std::getenv("NIVALO_TEST_DISPLAY");
  return name && *name ? name : nullptr;
}

// Over a fixture of the dialog tests (SourcesTest or one derived from it).
template <class Fixture>
class OnDisplay : public Fixture {
 protected:
  void SetUp() override {
    if (!TestDisplay()) GTEST_SKIP() << "no X server (NIVALO_TEST_DISPLAY is set by scripts/test.sh)";
    Fixture::SetUp();
    if (this->IsSkipped() || this->HasFatalFailure()) return;
    for (int attempt = 0; attempt < 50 && !m_reader; ++attempt) {
      m_reader = XOpenDisplay(TestDisplay());
      if (!m_reader) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(m_reader);
    ASSERT_TRUE(display::Open(TestDisplay()));
  }
  void TearDown() override {
    if (display::IsOpen()) display::Close();
    if (m_reader) XCloseDisplay(m_reader);
    Fixture::TearDown();
  }

  // The window once the desktop shows it: the pixels that differ from its
  // headless picture (-1 when it never showed); the server's picture is saved.
  int Shown(HWND w, const char* name) {
    unsigned long window = 0;
    for (int i = 0; i < 300 && !(window && display::DesktopPaintCount(w) > 0); ++i) {
      display::ProcessEvents(5);
      display::WaitForServer();
      window = display::DesktopWindowOf(w);
    }
    if (!window) return -1;
    for (int i = 0; i < 3; ++i) display::ProcessEvents(5);
    display::WaitForServer();
    CRect r;
    GetWindowRect(w, &r);
    CImageDC picture(r.Width(), r.Height(), GetSysColor(COLOR_BTNFACE));
    RenderWindow(w, picture);
    XImage* image = XGetImage(m_reader, window, 0, 0, static_cast<unsigned>(r.Width()),
                              static_cast<unsigned>(r.Height()), AllPlanes, ZPixmap);
    if (!image) return -1;
    CImageDC server(r.Width(), r.Height());
    int differing = 0;
    for (int y = 0; y < r.Height(); ++y)
      for (int x = 0; x < r.Width(); ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        const COLORREF got = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        server.SetPixel(x, y, got);
        if (got != picture.GetBitmap().GetPixel(x, y)) ++differing;
      }
    XDestroyImage(image);
    const std::string folder = NIVALO_PICTURES;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(server.SavePng((folder + "/" + name).c_str())) << name;
    return differing;
  }

  // A key pressed and let go on the server's keyboard (XTest: a test using
  // it links Xtst), as the person's hand does, then handled by the layer.
  void PressOnServer(KeySym sym) {
    const KeyCode code = XKeysymToKeycode(m_reader, sym);
    XTestFakeKeyEvent(m_reader, code, True, CurrentTime);
    XTestFakeKeyEvent(m_reader, code, False, CurrentTime);
    XSync(m_reader, False);
    for (int i = 0; i < 3; ++i) display::ProcessEvents(5);
    display::WaitForServer();
  }
  // Whether the server shows the desktop's window of a top-level window.
  bool ViewableOnServer(HWND w) {
    XWindowAttributes a;
    const unsigned long window = display::DesktopWindowOf(w);
    return window && XGetWindowAttributes(m_reader, window, &a) && a.map_state == IsViewable;
  }
  // Whether the server's keyboard goes to the desktop's window of a top-level window.
  bool FocusedOnServer(HWND w) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_reader, &focus, &revert);
    return focus && focus == display::DesktopWindowOf(w);
  }
  // Handles the desktop's events until the condition holds (false after 1.5 s).
  template <class Condition>
  bool WaitOnServer(Condition done) {
    for (int i = 0; i < 300; ++i) {
      display::ProcessEvents(5);
      display::WaitForServer();
      if (done()) return true;
    }
    return false;
  }

  ::Display* m_reader = nullptr;
};

using DialogOnDisplay = OnDisplay<SourcesTest>;

}  // namespace display_test
