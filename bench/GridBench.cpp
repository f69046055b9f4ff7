// Painting a grid scrolled to the middle, and a keyboard move there, cost
// the same for 5,000 rows as for 50: only the visible cells are looked at.
// "ratio" is the 5,000-row time over the 50-row time, measured in the same
// run.
#include <benchmark/benchmark.h>


#include "bench/Stopwatch.h"
#include "platform/draw/DC.h"
#include "platform/window/Window.h"
#include "ui/grid/GridCtrl.h"

namespace {

struct GridBench {
  CWnd host;
  CGridCtrl grid;
  explicit GridBench(int rows) {
    host.CreateEx(0, "#32770", "Banc", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr, nullptr);
    grid.Create(CRect(0, 0, 1000, 700), &host, 100);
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
    grid.SetFocus();
    grid.SetFocusCell(rows / 2, 15);
    grid.EnsureVisible(rows / 2, 15);
  }
  void Paint(CImageDC& dc) { grid.OnDraw(&dc); }
  void Move(bool down) { grid.SendMessage(WM_KEYDOWN, down ? VK_DOWN : VK_UP, 1); }
};

// The thread's CPU time: steps of a fraction of a millisecond vary too much
// on the wall clock of a shared machine.
template <class F>
double Seconds(int times, F&& f) {
  Stopwatch watch;
  for (int i = 0; i < times; ++i) f(i);
  return watch.Elapsed().cpu / times;
}

void BM_GridPaintMiddle(benchmark::State& state) {
  GridBench small(50), large(5000);
  CImageDC dc(1000, 700);
  for (auto _ : state) {
    double a = Seconds(20, [&](int) { small.Paint(dc); });
    double b = Seconds(20, [&](int) { large.Paint(dc); });
    state.counters["rows50_ms"] = a * 1e3;
    state.counters["rows5000_ms"] = b * 1e3;
    state.counters["ratio"] = b / a;
  }
}
BENCHMARK(BM_GridPaintMiddle)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_GridKeyMoveMiddle(benchmark::State& state) {
  GridBench small(50), large(5000);
  for (auto _ : state) {
    double a = Seconds(2000, [&](int i) { small.Move(i % 2 == 0); });
    double b = Seconds(2000, [&](int i) { large.Move(i % 2 == 0); });
    state.counters["rows50_us"] = a * 1e6;
    state.counters["rows5000_us"] = b * 1e6;
    state.counters["ratio"] = b / a;
  }
}
BENCHMARK(BM_GridKeyMoveMiddle)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
