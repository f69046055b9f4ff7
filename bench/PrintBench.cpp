// Writing a results document of 5,000 lines (about 100 pages) to PDF through
// the print document, beside the floor: the document's own pages (read off
// the clock) drawn straight onto a cairo PDF surface (bench/PdfFloor.h),
// with no document, objects or device context in between. One round of
// either is too short to stand against the machine's load, so the document
// and the floor take turns for several rounds and each figure is the median
// of its rounds (thread CPU time). "ratio" is the PDF step's time over the
// floor's, "ratio_with_build" the same with the writes that fill the
// document ("build_ms"), "pages_per_s" pages over both; "peak_rss_mb" is
// the process's peak memory, "held_mb" what a round added at its peak (the
// largest of the rounds), beside "raw_mb", the labels' texts and
// coordinates. With NIVALO_BENCH_KEEP_PDF set to a folder, the last
// round's document and floor are kept there (document.pdf, floor.pdf), to
// compare the output before and after a change.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/PdfFloor.h"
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

constexpr int kRounds = 7;

void BM_ResultsDocumentToPdf(benchmark::State& state) {
  const std::string pdf = TempPdf("doc"), floor = TempPdf("floor");
  // The rows' raw size: each label's text and its four coordinates.
  double rawBytes = 0;
  for (int line = 0; line < kLines; ++line) {
    for (int c = 0; c < 4; ++c) rawBytes += Cell(line, c).GetLength() + 1 + 4 * sizeof(int);
    if (line % kPerPage == 0) rawBytes += sizeof("[N B S 14]Slalom - Resultats officiels") + 4 * sizeof(int);
  }
  const double rawMb = rawBytes / (1024.0 * 1024.0);
  // The floor draws the document's own pages, read once off the clock.
  std::vector<FloorPage> floorPages;
  {
    CReportPreviewDialog* doc = WriteDocument();
    floorPages = ReadFloorPages(*doc);
    CloseDocument(doc);
  }
  for (auto _ : state) {
    std::vector<double> builds, pdfs, documents, floors;
    double heldMb = 0;
    int pages = 0;
    // Round 0 warms up: the process's first PDF loads the fonts for good.
    for (int round = 0; round <= kRounds; ++round) {
      const MemoryMark memory;
      const double t0 = Now();
      CReportPreviewDialog* doc = WriteDocument();
      const double t1 = Now();
      pages = doc->GetPageCount();
      const bool written = DocWritePdfAndClose(doc, pdf.c_str()) == 1;
      const double t2 = Now();
      const double held = memory.HeldMb();
      const int skipped = DrawFloorPages(floor, floorPages);
      const double t3 = Now();
      if (!written) state.SkipWithError("the PDF was not written");
      if (pages != static_cast<int>(floorPages.size())) state.SkipWithError("the floor has not the document's pages");
      if (skipped) state.SkipWithError("the floor left drawing calls out");
      if (round == 0) continue;
      heldMb = std::max(heldMb, held);
      builds.push_back(t1 - t0);
      pdfs.push_back(t2 - t1);
      documents.push_back(t2 - t0);
      floors.push_back(t3 - t2);
    }
    const double floorTime = Median(floors);
    state.counters["pages"] = pages;
    state.counters["build_ms"] = Median(builds) * 1e3;
    state.counters["pdf_ms"] = Median(pdfs) * 1e3;
    state.counters["floor_ms"] = floorTime * 1e3;
    state.counters["ratio"] = Median(pdfs) / floorTime;
    state.counters["ratio_with_build"] = Median(documents) / floorTime;
    state.counters["pages_per_s"] = pages / Median(documents);
    state.counters["peak_rss_mb"] = MemoryMark::PeakMb();
    state.counters["held_mb"] = heldMb;
    state.counters["raw_mb"] = rawMb;
    state.counters["held_over_raw"] = heldMb / rawMb;
  }
  if (const char* keep = std::getenv("NIVALO_BENCH_KEEP_PDF"); keep && *keep) {
    std::error_code error;
    for (const auto& [from, to] : {std::pair{pdf, "document.pdf"}, std::pair{floor, "floor.pdf"}})
      std::filesystem::copy_file(from, std::string(keep) + "/" + to, std::filesystem::copy_options::overwrite_existing,
                                 error);
    if (error) fprintf(stderr, "bench: the PDFs were not kept: %s\n", error.message().c_str());
  }
  std::remove(pdf.c_str());
  std::remove(floor.c_str());
}
BENCHMARK(BM_ResultsDocumentToPdf)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
