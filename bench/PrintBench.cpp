// Writing a results document of 5,000 lines (about 100 pages) to PDF through
// the print document, beside the floor: the same texts and rules drawn
// straight onto a cairo PDF surface, with no document, objects or device
// context in between. "ratio" is the document's time over the floor's, both
// measured in the same run (thread CPU time); "build_ms" is the time of the
// writes that fill the document; "peak_rss_mb" is the process's peak
// memory during the round, "held_mb" what the round added at its peak,
// beside "raw_mb", the labels' texts and coordinates.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/Stopwatch.h"
#include "print/ReportPreviewDialog.h"

namespace {

constexpr int kLines = 5000;
constexpr int kPerPage = 50;
constexpr int kRowHeight = 50;

double Now() {
  // The thread's CPU time: the ratios do not move with the machine's load.
  return Stopwatch::ThreadCpuSeconds();
}

std::string TempPdf(const char* name) {
  return std::string("/tmp/nivalo-bench-") + std::to_string(getpid()) + "-" + name + ".pdf";
}

CString Cell(int line, int column) {
  CString text;
  switch (column) {
    case 0: text.Format("%d", line + 1); break;
    case 1: text.Format("%d", 100 + line % 900); break;
    case 2: text.Format("COUREUR%04d Prenom%d", line, line % 97); break;
    default: text.Format("1'%02d.%02d", line % 60, line % 100); break;
  }
  return text;
}

const int kColumns[] = {150, 300, 450, 1500};
const int kRights[] = {290, 440, 1450, 1950};

CReportPreviewDialog* WriteDocument() {
  CReportPreviewDialog* doc = DocOpenWindowless("bench");
  for (int line = 0; line < kLines; ++line) {
    const int row = line % kPerPage;
    if (row == 0) {
      if (line > 0) doc->PageBreak();
      DocWrite(doc, 150, 150, 1950, 250, "[N B S 14]Slalom - Resultats officiels");
      doc->Line(150, 260, 1950, 260);
    }
    const int y = 300 + row * kRowHeight;
    for (int c = 0; c < 4; ++c) DocWrite(doc, kColumns[c], y, kRights[c], -kRowHeight, Cell(line, c));
  }
  return doc;
}

// The floor: the same pages straight onto cairo.
void DrawFloor(const std::string& path) {
  const double pt = 72.0 / 254.0;
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 2100 * pt, 2970 * pt);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  for (int line = 0; line < kLines; ++line) {
    const int row = line % kPerPage;
    if (row == 0) {
      if (line > 0) cairo_show_page(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
      cairo_set_font_size(cr, 14);
      cairo_move_to(cr, 150 * pt, 240 * pt);
      cairo_show_text(cr, "Slalom - Resultats officiels");
      cairo_move_to(cr, 150 * pt, 260 * pt);
      cairo_line_to(cr, 1950 * pt, 260 * pt);
      cairo_set_line_width(cr, 0.75);
      cairo_stroke(cr);
      cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cr, 9);
    }
    const int y = 300 + row * kRowHeight;
    for (int c = 0; c < 4; ++c) {
      cairo_move_to(cr, kColumns[c] * pt, (y + 35) * pt);
      cairo_show_text(cr, Cell(line, c).GetString());
    }
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
}

void BM_ResultsDocumentToPdf(benchmark::State& state) {
  const std::string pdf = TempPdf("doc"), floor = TempPdf("floor");
  // The rows' raw size: each label's text and its four coordinates.
  double rawBytes = 0;
  for (int line = 0; line < kLines; ++line) {
    for (int c = 0; c < 4; ++c) rawBytes += Cell(line, c).GetLength() + 1 + 4 * sizeof(int);
    if (line % kPerPage == 0) rawBytes += sizeof("[N B S 14]Slalom - Resultats officiels") + 4 * sizeof(int);
  }
  for (auto _ : state) {
    const MemoryMark memory;
    const double t0 = Now();
    CReportPreviewDialog* doc = WriteDocument();
    const double t1 = Now();
    const int pages = doc->GetPageCount();
    const bool written = DocWritePdfAndClose(doc, pdf.c_str()) == 1;
    const double t2 = Now();
    DrawFloor(floor);
    const double t3 = Now();
    if (!written) state.SkipWithError("the PDF was not written");
    state.counters["pages"] = pages;
    state.counters["build_ms"] = (t1 - t0) * 1e3;
    state.counters["pdf_ms"] = (t2 - t1) * 1e3;
    state.counters["floor_ms"] = (t3 - t2) * 1e3;
    state.counters["ratio"] = (t2 - t1) / (t3 - t2);
    state.counters["ratio_with_build"] = (t2 - t0) / (t3 - t2);
    state.counters["pages_per_s"] = pages / (t2 - t0);
    state.counters["peak_rss_mb"] = MemoryMark::PeakMb();
    state.counters["held_mb"] = memory.HeldMb();
    state.counters["raw_mb"] = rawBytes / (1024.0 * 1024.0);
    state.counters["held_over_raw"] = memory.HeldMb() / (rawBytes / (1024.0 * 1024.0));
  }
  std::remove(pdf.c_str());
  std::remove(floor.c_str());
}
BENCHMARK(BM_ResultsDocumentToPdf)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
