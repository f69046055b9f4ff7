// The alpine results of a race of 5,000 competitors (two runs, statuses,
// a heading per category) through the band loop of the race documents to
// a PDF file, beside the floor: the same lines drawn straight onto a cairo
// PDF surface, as many per page as the document put. "ratio" is the
// document's time (built and written) over the floor's, both measured in
// this run; "pages_per_s" the document's pages over its time;
// "peak_rss_mb" the process's peak memory afterwards.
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

// The floor: the same number of lines per page, the same eight cells.
void DrawFloor(const std::string& path, const CSqlTableChrono& t, int pages) {
  const double pt = 72.0 / 254.0;
  const int perPage = (t.GetNbRows() + pages - 1) / pages;
  const int x[] = {100, 180, 260, 700, 780, 1050, 1200, 1350};
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 2100 * pt, 2970 * pt);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "Liberation Sans Narrow", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 9);
  CString last;
  for (int i = 0; i < t.GetNbRows(); ++i) {
    const int row = i % perPage;
    if (row == 0) {
      if (i > 0) cairo_show_page(cr);
      cairo_move_to(cr, 100 * pt, 150 * pt);
      cairo_show_text(cr, "Clt Dos Nom Cat. Club M1 M2 Total");
    }
    const double y = (200 + row * 40) * pt;
    if (t.GetStringAt(3, i) != last) {
      last = t.GetStringAt(3, i);
      cairo_move_to(cr, 100 * pt, y);
      cairo_show_text(cr, ("Cat. = " + last).GetString());
    }
    for (int c = 0; c < 8; ++c) {
      cairo_move_to(cr, x[c] * pt, y);
      cairo_show_text(cr, t.GetStringAt(c == 0 ? 0 : c, i).GetString());
    }
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
}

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
    if (d) CloseDocument(d);
    DrawFloor(floor, *results, pages > 0 ? pages : 1);
    const double t2 = Now();
    if (!written) state.SkipWithError("the PDF was not written");
    state.counters["pages"] = pages;
    state.counters["document_ms"] = (t1 - t0) * 1e3;
    state.counters["floor_ms"] = (t2 - t1) * 1e3;
    state.counters["ratio"] = (t1 - t0) / (t2 - t1);
    state.counters["pages_per_s"] = pages / (t1 - t0);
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
