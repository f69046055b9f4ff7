// On the desktop: from a key press sent to the X server (XTest) to the
// repainted window read back from the server, for a dialog (a letter typed
// into an edit) and for a grid of 5,000 rows (Down moves the focus cell).
// Prints the median over 100 presses; a person notices from about 50 ms.
// Needs an X server: scripts/bench.sh starts one (NIVALO_TEST_DISPLAY).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/display/Display.h"
#include "platform/window/Controls.h"
#include "ui/grid/GridCtrl.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

const char* BenchDisplay() {
  const char* name = std::getenv("NIVALO_TEST_DISPLAY");
  return name && *name ? name : std::getenv("DISPLAY");
}

// Presses a key `times` times on the desktop and answers the median time
// until the window shows its new painting.
double MedianPressToPicture(::Display* peer, HWND window, KeySym key, int times) {
  const KeyCode code = XKeysymToKeycode(peer, key);
  const Window shown = display::DesktopWindowOf(window);
  CRect r;
  GetWindowRect(window, &r);
  std::vector<double> ms;
  for (int i = 0; i < times; ++i) {
    const int before = display::DesktopPaintCount(window);
    const auto start = std::chrono::steady_clock::now();
    XTestFakeKeyEvent(peer, code, True, CurrentTime);
    XTestFakeKeyEvent(peer, code, False, CurrentTime);
    XFlush(peer);
    while (display::DesktopPaintCount(window) == before &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(2))
      display::ProcessEvents(1);
    display::WaitForServer();
    XImage* image = XGetImage(peer, shown, 0, 0, static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()),
                              AllPlanes, ZPixmap);
    if (image) XDestroyImage(image);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    // The release is handled before the next press.
    for (int k = 0; k < 3; ++k) display::ProcessEvents(0);
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

bool Shown(::Display* peer, HWND window) {
  for (int i = 0; i < 500; ++i) {
    display::ProcessEvents(5);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(peer, &focus, &revert);
    if (focus && focus == display::DesktopWindowOf(window) && display::DesktopPaintCount(window) > 0) return true;
  }
  return false;
}

template <class Setup>
void RunOnDesktop(benchmark::State& state, Setup&& setup, KeySym key) {
  const char* name = BenchDisplay();
  if (!name || !display::Open(name)) {
    state.SkipWithError("no X server (scripts/bench.sh starts one)");
    return;
  }
  ::Display* peer = nullptr;
  for (int attempt = 0; attempt < 50 && !peer; ++attempt) peer = XOpenDisplay(name);
  {
    HWND window = setup();
    if (!peer || !window || !Shown(peer, window)) {
      state.SkipWithError("the window did not show on the desktop");
    } else {
      for (auto _ : state) state.counters["press_to_picture_median_ms"] = MedianPressToPicture(peer, window, key, 100);
    }
    ResetWindowLayer();
    display::ProcessEvents(0);
  }
  if (peer) XCloseDisplay(peer);
  display::Close();
}

void BM_DesktopDialogKeyToPicture(benchmark::State& state) {
  CWnd dialog;
  CEdit edit;
  RunOnDesktop(
      state,
      [&]() -> HWND {
        dialog.CreateEx(0, "#32770", "Banc", WS_POPUP | WS_CAPTION | WS_SYSMENU, 100, 100, 420, 240, nullptr, nullptr);
        edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 400, 34), &dialog, 1);
        dialog.ShowWindow(SW_SHOW);
        edit.SetFocus();
        return dialog.m_hWnd;
      },
      XK_x);
}
BENCHMARK(BM_DesktopDialogKeyToPicture)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DesktopGrid5000KeyToPicture(benchmark::State& state) {
  CWnd host;
  CGridCtrl grid;
  RunOnDesktop(
      state,
      [&]() -> HWND {
        host.CreateEx(0, "#32770", "Banc", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 1000, 700, nullptr, nullptr);
        CRect client;
        host.GetClientRect(&client);
        grid.Create(client, &host, 100);
        const int rows = 5000;
        grid.SetRowCount(rows + 1);
        grid.SetColumnCount(31);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        for (int r = 0; r <= rows; ++r)
          for (int c = 0; c <= 30; ++c) {
            CString t;
            t.Format("R%dC%d", r, c);
            grid.SetItemText(r, c, t);
          }
        host.ShowWindow(SW_SHOW);
        grid.SetFocus();
        grid.SetFocusCell(rows / 2, 15);
        grid.EnsureVisible(rows / 2, 15);
        return host.m_hWnd;
      },
      XK_Down);
}
BENCHMARK(BM_DesktopGrid5000KeyToPicture)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
