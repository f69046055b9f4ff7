// The alpine results of a race of 5,000 competitors (two runs, statuses,
// a heading per category) through the band loop of the race documents to
// a PDF file, beside the floor: the document's own pages (the race's
// heading, the column headings, the rows and the page trailers, in their
// fonts) drawn straight onto a cairo PDF surface (bench/PdfFloor.h).
// "ratio" is the document's time (built and written) over the floor's,
// both measured in this run; "pages_per_s" the document's pages over its
// time; "peak_rss_mb" the process's peak memory afterwards.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/PdfFloor.h"
#include "bench/Stopwatch.h"
#include "bench/BenchSqlite.h"
#include "documents/ReportResultatAlpin.h"
#include "frame/Base.h"
#include "host/SampleCompetition.h"
#include "platform/Paths.h"
#include "platform/cp1252.h"
#include "platform/window/Wnd.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlChrono.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"

namespace {

constexpr int kCompetitors = 5000;
const char* const kCategories[] = {"U14", "U16", "U18", "U21", "SEN"};

double Now() {
  // The thread's CPU time: the ratios do not move with the machine's load.
  return Stopwatch::ThreadCpuSeconds();
}

// Categories of 1,000, each by its total time; one in forty abandons, one
// in sixty is disqualified, one in eighty absent.
std::unique_ptr<CSqlTableChrono> MakeResults() {
  CSqlTable plain;
  const char* time = "[P10]%-1m%2s.%2f";
  plain.AddColumn(new CSqlField(new CSqlClt, "Clt"));
  plain.AddColumn(new CSqlField(new CSqlLong, "Dossard", nullptr, nullptr, 4));
  plain.AddColumn(new CSqlField(new CSqlChar(40), "Identite"));
  plain.AddColumn(new CSqlField(new CSqlChar(10), "Categ"));
  plain.AddColumn(new CSqlField(new CSqlChar(1), "Sexe"));
  plain.AddColumn(new CSqlField(new CSqlChar(30), "Club"));
  plain.AddColumn(new CSqlField(new CSqlChrono, "Tps1", time));
  plain.AddColumn(new CSqlField(new CSqlChrono, "Tps2", time));
  plain.AddColumn(new CSqlField(new CSqlChrono, "Tps", time));
  auto t = std::make_unique<CSqlTableChrono>(plain);
  for (int i = 0; i < kCompetitors; ++i) {
    t->AddRow();
    CString s;
    t->SetLongAt(1, i, i + 1);
    s.Format("COUREUR%04d Prenom%d", i, i % 97);
    t->SetStringAt(2, i, s);
    t->SetStringAt(3, i, kCategories[i / 1000]);
    t->SetStringAt(4, i, i % 2 ? "M" : "F");
    s.Format("Club %02d", i % 40);
    t->SetStringAt(5, i, s);
    const int run1 = 45000 + (i * 7919) % 9000, run2 = 46000 + (i * 104729) % 9000;
    int total = run1 + run2;
    if (i % 40 == 7) total = -500;
    else if (i % 60 == 11) total = -800;
    else if (i % 80 == 13) total = -600;
    t->SetLongAt(6, i, total == -600 ? -600 : run1);
    t->SetLongAt(7, i, total < 0 ? total : run2);
    t->SetLongAt(8, i, total);
  }
  // In the order the results print, ranked within each category.
  t->Sort("Categ, Tps");
  int rank = 0;
  for (int i = 0; i < t->GetNbRows(); ++i) {
    rank = i > 0 && t->GetStringAt(3, i) == t->GetStringAt(3, i - 1) ? rank + 1 : 1;
    if (t->GetLongAt(8, i) > 0) t->SetLongAt(0, i, rank);
  }
  return t;
}

const char kLayout[] =
    "[BENCH_RESULTATS]\r\nRupture=Categ\r\nEntetePlus=1\r\n"
    "col1=Clt|4|Clt|R|\r\ncol2=Dossard|4|Dos|R|\r\ncol3=Identite|24|Nom|\r\ncol4=Categ|4|Cat.|\r\n"
    "col5=Club|14|Club|\r\ncol6=Tps1|7|M1|R|\r\ncol7=Tps2|7|M2|R|\r\ncol8=Tps|7|Total|R|\r\n";

void BM_AlpineResultsToPdf(benchmark::State& state) {
  const std::string dir = std::filesystem::temp_directory_path() / ("nivalo-bench-alpine-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/EDITION.INI", std::ios::binary) << kLayout;
  Paths::SetProgramFolder(dir.c_str());
  Paths::SetDataFolder(dir.c_str());
  sqlite3* db = nullptr;
  CSqlSqlite* engine = OpenBenchDatabase(dir + "/bench.db", &db);
  if (!sample::CreateSampleCompetition(*engine) || !sample::AddDocumentDetails(*engine)) abort();
  CBase base;
  engine->ReadSchema(&base);
  base.LoadReferenceTables();
  base.LoadEvenement(sample::kSampleEvent);
  base.LoadEpreuves(sample::kSampleEvent);
  base.GetNombreManches();
  CWnd parent;
  parent.CreateEx(0, "#32770", "Banc", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr);
  const std::string pdf = dir + "/document.pdf", floor = dir + "/floor.pdf";
  for (auto _ : state) {
    auto results = MakeResults();
    const double t0 = Now();
    CReportResultatAlpin doc(false, &base, "BENCH_RESULTATS", "Résultats"_w, results.get(), &parent, nullptr, true);
    doc.Run();
    CReportPreviewDialog* d = doc.GetDocument();
    const int pages = d ? d->GetPageCount() : 0;
    const bool written = d && d->ExportPdf(pdf.c_str());
    const double t1 = Now();
    // The pages are read for the floor off the clock; closing the document
    // is the document's time.
    const std::vector<FloorPage> floorPages = d ? ReadFloorPages(*d) : std::vector<FloorPage>();
    const double read = Now() - t1;
    if (d) CloseDocument(d);
    const double t2a = Now();
    const double documentTime = t2a - t0 - read;
    const int skipped = DrawFloorPages(floor, floorPages);
    const double t2 = Now();
    if (!written) state.SkipWithError("the PDF was not written");
    if (skipped) state.SkipWithError("the floor left drawing calls out");
    state.counters["pages"] = pages;
    state.counters["document_ms"] = documentTime * 1e3;
    state.counters["floor_ms"] = (t2 - t2a) * 1e3;
    state.counters["ratio"] = documentTime / (t2 - t2a);
    state.counters["pages_per_s"] = pages / documentTime;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = usage.ru_maxrss / 1024.0;
  }
  parent.DestroyWindow();
  theSqlDriver.SetCurrentEngine(nullptr);
  theSqlDriver.SetLocalEngine(nullptr);
  sqlite3_close(db);
  Paths::SetProgramFolder("");
  Paths::SetDataFolder("");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AlpineResultsToPdf)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
