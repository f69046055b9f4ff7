// A filter grid over a table of 5,000 rows: binding, filtering, sorting by a
// header and scrolling to the middle and painting, each beside the same
// work on the bare table (a copy of the table for binding, the filter marks,
// the heap sort, and for a paint the visible cells drawn by a plain loop:
// each cell's background, its two grid lines and its formatted text, in the
// grid's font, on the same picture). "ratio" is the grid's time over the
// table's, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench/Stopwatch.h"
#include "platform/draw/DC.h"
#include "platform/window/Window.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "ui/tablegrid/GridCtrlFilterTable.h"

namespace {

std::unique_ptr<CSqlTable> Competitors(int rows) {
  auto table = std::make_unique<CSqlTable>("Resultat");
  table->AddColumn(new CSqlField(new CSqlLong, "Dossard", nullptr, "Dos.", 4));
  table->AddColumn(new CSqlField(new CSqlVarChar(30), "Nom", nullptr, "Nom", 20));
  table->AddColumn(new CSqlField(new CSqlVarChar(20), "Prenom", nullptr, "Prenom", 12));
  table->AddColumn(new CSqlField(new CSqlVarChar(20), "Club", nullptr, "Club", 12));
  table->AddColumn(new CSqlField(new CSqlChar(10), "Categ", nullptr, "Cat.", 5));
  const char* clubs[] = {"CS Vallee", "SC Mont", "CS Lac", "US Col"};
  for (int i = 0; i < rows; ++i) {
    CSqlRecord& r = table->GetRecord();
    r.SetLong("Dossard", (i * 7919) % rows + 1);
    CString name;
    name.Format("NOM%05d", (i * 104729) % rows);
    r.SetString("Nom", name);
    r.SetString("Prenom", "Jean");
    r.SetString("Club", clubs[i % 4]);
    r.SetString("Categ", i % 3 ? "U14" : "U16");
    table->AddRow();
  }
  return table;
}

// The thread's CPU time: steps of a fraction of a millisecond vary too much
// on the wall clock of a shared machine.
template <class F>
double Seconds(int times, F&& f) {
  Stopwatch watch;
  for (int i = 0; i < times; ++i) f(i);
  return watch.Elapsed().cpu / times;
}

void BM_TableGrid5000(benchmark::State& state) {
  const int rows = 5000;
  auto table = Competitors(rows);
  CWnd host;
  host.CreateEx(0, "#32770", "Banc", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr, nullptr);
  CGridCtrlFilterTable grid;
  grid.Create(CRect(0, 0, 1000, 700), &host, 100);
  grid.SetFixedColumnCount(1);
  grid.SetFixedRowCount(2);
  CImageDC dc(1000, 700);
  const int sortColumns[] = {0, -1}, ascending[] = {0, -1}, descending[] = {1, -1};
  for (auto _ : state) {
    const double bind = Seconds(20, [&](int) { grid.SetTable(table.get()); });
    const double copy = Seconds(20, [&](int) { CSqlTable copied(*table); });
    grid.Refresh();
    const double filter = Seconds(20, [&](int i) { grid.SetColumnFilter(4, i % 2 ? "CS" : "SC"); });
    const double marks = Seconds(20, [&](int i) {
      table->MarkAllRows();
      table->MarkRows(i % 2 ? "Club LIKE 'CS'" : "Club LIKE 'SC'");
    });
    grid.SetColumnFilter(4, "");
    const double sort = Seconds(10, [&](int i) { grid.SortItems(1, i % 2 == 0); });
    const double heap = Seconds(10, [&](int i) { table->HeapSortRows(sortColumns, i % 2 ? descending : ascending); });
    grid.EnsureVisible(rows / 2, 3);
    const double scroll = Seconds(20, [&](int i) {
      grid.EnsureVisible(i % 2 ? rows / 2 : rows / 2 + 40, 3);
      grid.OnDraw(&dc);
    });
    // What a paint must do: the visible cells drawn, their texts formatted.
    const int visibleRows = 700 / std::max(1, grid.GetRowHeight(grid.GetFixedRowCount()));
    CFont font;
    font.CreateFontIndirect(grid.GetDefaultCell(false, false)->GetFont());
    const double cells = Seconds(20, [&](int i) {
      const int first = i % 2 ? rows / 2 : rows / 2 + 40;
      CFont* old = dc.SelectObject(&font);
      dc.SetBkMode(TRANSPARENT);
      int top = 0;
      for (int r = first; r < first + visibleRows && r < rows; ++r) {
        const int height = grid.GetRowHeight(grid.GetFixedRowCount() + r);
        int left = 0;
        for (int c = 0; c < table->GetNbColumns(); ++c) {
          const int width = grid.GetColumnWidth(grid.GetFixedColumnCount() + c);
          CRect cell(left, top, left + width, top + height);
          dc.FillSolidRect(&cell, RGB(255, 255, 255));
          dc.MoveTo(cell.left, cell.bottom - 1);
          dc.LineTo(cell.right, cell.bottom - 1);
          dc.LineTo(cell.right - 1, cell.top);
          CString text = table->GetStringAt(c, r);
          cell.DeflateRect(2, 0);
          dc.DrawText(text, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
          left += width;
        }
        top += height;
      }
      dc.SelectObject(old);
    });
    state.counters["bind_ms"] = bind * 1e3;
    state.counters["bind_ratio"] = bind / copy;
    state.counters["filter_ms"] = filter * 1e3;
    state.counters["filter_ratio"] = filter / marks;
    state.counters["sort_ms"] = sort * 1e3;
    state.counters["sort_ratio"] = sort / heap;
    state.counters["scroll_paint_ms"] = scroll * 1e3;
    state.counters["scroll_ratio"] = scroll / cells;
  }
}
BENCHMARK(BM_TableGrid5000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
