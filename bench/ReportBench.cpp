// A report template of 5,000 rows with group breaks on club and category
// and ten computed fields per row, run to the recording document, beside a
// plain C++ loop over the same table that writes the same cells in the
// same places. "ratio" is the template's time over the loop's, the medians
// of rounds in which the two take turns; "us_per_row" is the template's
// time per row. The second measure runs both to a PDF file through the
// print document (a batch run: no window), the floor being the same loop
// into the print document; "ratio_cairo" is the template's time over the
// loop's pages drawn straight onto cairo (bench/PdfFloor.h).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/PdfFloor.h"
#include "bench/Stopwatch.h"
#include "platform/DataFormat.h"
#include "platform/cp1252.h"
#include "reportlang/PrintReportDocument.h"
#include "reportlang/SqlReport.h"
#include "sql/SqlChrono.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "sql/registry/SqlDriver.h"

namespace {

constexpr int kRows = 5000;

const char kTemplate[] =
    "[ROW:1]\nTable = R\nInt n\nn = n + 1\nNeed(40)\n"
    "Print 0,0,300,40, GetField(\"R\", \"Nom\")\n"
    "Print 300,0,550,40, GetField(\"R\", \"Prenom\")\n"
    "Print 550,0,650,40, IntToString(GetFieldInt(\"R\", \"Dossard\"))\n"
    "Print 650,0,850,40, GetStringTime(GetFieldInt(\"R\", \"Tps\"), \"%2m:%2s.%2f\")\n"
    "Print 850,0,1000,40, DoubleToString(GetFieldDouble(\"R\", \"Pts\"), \"%.2lf\")\n"
    "Print 1000,0,1100,40, IntToString(n)\n"
    "Print 1100,0,1250,40, Left(GetField(\"R\", \"Club\"), 3)\n"
    "Print 1250,0,1550,40, MakeUpper(GetField(\"R\", \"Nom\"))\n"
    "Print 1550,0,1700,40, IntToString(GetFieldInt(\"R\", \"Dossard\") * 2 + 1)\n"
    "Print 1700,0,1900,40, IntToString(GetFieldInt(\"R\", \"An\"))\n"
    "Skip(40)\n"
    "[BEFORE_RUPTURE:1:ROW:1]\nColumns = Club\nNeed(100)\nPrint 0,0,1900,50, \"Club \" + GetField(\"R\", \"Club\")\nSkip(50)\n"
    "[BEFORE_RUPTURE:2:ROW:1]\nColumns = Categ\nNeed(90)\nPrint 0,0,1900,50, \"Catégorie \" + GetField(\"R\", \"Categ\")\nSkip(50)\n";

CSqlTable* MakeTable() {
  auto* t = new CSqlTable("R");
  t->AddColumn(new CSqlField(new CSqlChar(30), "Club"));
  t->AddColumn(new CSqlField(new CSqlChar(10), "Categ"));
  t->AddColumn(new CSqlField(new CSqlChar(30), "Nom"));
  t->AddColumn(new CSqlField(new CSqlChar(30), "Prenom"));
  t->AddColumn(new CSqlField(new CSqlLong, "Dossard"));
  t->AddColumn(new CSqlField(new CSqlLong, "Tps"));
  t->AddColumn(new CSqlField(new CSqlDouble, "Pts"));
  t->AddColumn(new CSqlField(new CSqlLong, "An"));
  CSqlRecord& r = t->GetRecord();
  for (int i = 0; i < kRows; ++i) {
    CString s;
    s.Format("Club %02d", i / 250);
    r.SetString("Club", s);
    s.Format("U%d", 10 + (i / 50) % 5 * 2);
    r.SetString("Categ", s);
    s.Format("Nom%04d", i);
    r.SetString("Nom", s);
    s.Format("Prenom%04d", i);
    r.SetString("Prenom", s);
    r.SetLong("Dossard", i + 1);
    r.SetLong("Tps", 60000 + i * 37);
    r.SetDouble("Pts", 10.0 + i / 100.0);
    r.SetLong("An", 2008 + i % 7);
    t->AddRow();
  }
  return t;
}

// The same page model as the report: margins 100, a page of 2770.
struct PlainPage {
  ReportDocument& doc;
  int y = 0;
  void Need(int h) {
    if (2770 < h + y) {
      doc.PageBreak();
      y = 0;
    }
  }
  void Cell(int left, int right, int height, const CString& text) {
    doc.Write(left + 100, y + 100, right + 100, height + y + 100, "[N ]" + text, false);
  }
};

void PlainLoop(CSqlTable& t, ReportDocument& doc) {
  PlainPage page{doc};
  const int club = t.FindColumn("Club"), categ = t.FindColumn("Categ"), nom = t.FindColumn("Nom"),
            prenom = t.FindColumn("Prenom"), dossard = t.FindColumn("Dossard"), tps = t.FindColumn("Tps"),
            pts = t.FindColumn("Pts"), an = t.FindColumn("An");
  CString lastClub, lastCateg;
  for (int i = 0; i < t.GetNbRows(); ++i) {
    const CString c = t.GetStringAt(club, i), g = t.GetStringAt(categ, i);
    if (i == 0 || c != lastClub) {
      lastClub = c;
      page.Need(100);
      page.Cell(0, 1900, 50, "Club " + c);
      page.y += 50;
    }
    if (i == 0 || g != lastCateg) {
      lastCateg = g;
      page.Need(90);
      page.Cell(0, 1900, 50, "Catégorie "_w + g);
      page.y += 50;
    }
    page.Need(40);
    CSqlChrono time(t.GetLongAt(tps, i));
    CString timeText;
    time.Format(timeText, "%2m:%2s.%2f");
    CString name = t.GetStringAt(nom, i);
    page.Cell(0, 300, 40, name);
    page.Cell(300, 550, 40, t.GetStringAt(prenom, i));
    page.Cell(550, 650, 40, FormatInt("%-ld", t.GetLongAt(dossard, i)));
    page.Cell(650, 850, 40, timeText);
    page.Cell(850, 1000, 40, FormatDouble("%.2lf", t.GetDoubleAt(pts, i)));
    page.Cell(1000, 1100, 40, FormatInt("%-ld", i + 1));
    page.Cell(1100, 1250, 40, c.Left(3));
    page.Cell(1250, 1550, 40, name.MakeUpper());
    page.Cell(1550, 1700, 40, FormatInt("%-ld", t.GetLongAt(dossard, i) * 2 + 1));
    page.Cell(1700, 1900, 40, FormatInt("%-ld", t.GetLongAt(an, i)));
    page.y += 40;
  }
}

// Thread CPU time: the ratios do not move with the machine's load.
double Seconds(ThreadCpuClock::time_point start) {
  return std::chrono::duration<double>(ThreadCpuClock::now() - start).count();
}

// One run of either is some tens of milliseconds: the template and the loop
// take turns for several rounds and each is the median of its rounds.
constexpr int kRowsRounds = 9;

void BM_ReportTemplateRows(benchmark::State& state) {
  CSqlBase base;
  base.AddTable(MakeTable());
  char folder[] = "/tmp/nivalo-report-bench-XXXXXX";
  const std::string dir = mkdtemp(folder);
  const std::string path = dir + "/bench.lyt";
  std::ofstream(path, std::ios::binary) << cp1252::FromUtf8(kTemplate);
  std::shared_ptr<RecordingDocument> document;
  const ReportDocumentOpener previous = SetReportDocumentOpener([&](HWND__*, const CString& title, bool) {
    document = std::make_shared<RecordingDocument>(title);
    document->SetKeepCalls(false);
    return document;
  });
  std::vector<double> templateTimes, loopTimes;
  long long templateWrites = 0, loopWrites = 0;
  for (auto _ : state) {
    for (int round = 0; round < kRowsRounds; ++round) {
      CSqlReport report(nullptr, &theSqlDriver, &base, "Banc");
      auto start = ThreadCpuClock::now();
      report.Run(path.c_str());
      templateTimes.push_back(Seconds(start));
      templateWrites = document->GetCallCount();
      RecordingDocument plain;
      plain.SetKeepCalls(false);
      start = ThreadCpuClock::now();
      PlainLoop(*base.GetTable("R"), plain);
      loopTimes.push_back(Seconds(start));
      loopWrites = plain.GetCallCount();
    }
  }
  SetReportDocumentOpener(previous);
  std::remove(path.c_str());
  rmdir(dir.c_str());
  const double templateTime = Median(templateTimes), loopTime = Median(loopTimes);
  state.counters["us_per_row"] = templateTime * 1e6 / kRows;
  state.counters["loop_us_per_row"] = loopTime * 1e6 / kRows;
  state.counters["ratio"] = templateTime / loopTime;
  state.counters["template_calls"] = static_cast<double>(templateWrites);
  state.counters["loop_calls"] = static_cast<double>(loopWrites);
}
BENCHMARK(BM_ReportTemplateRows)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReportTemplateToPdf(benchmark::State& state) {
  CSqlBase base;
  base.AddTable(MakeTable());
  char folder[] = "/tmp/nivalo-report-bench-XXXXXX";
  const std::string dir = mkdtemp(folder);
  const std::string path = dir + "/bench.lyt", pdf = dir + "/template.pdf", plainPdf = dir + "/plain.pdf",
                    cairoPdf = dir + "/cairo.pdf";
  std::ofstream(path, std::ios::binary) << cp1252::FromUtf8(kTemplate);
  const ReportDocumentOpener previous = SetReportDocumentOpener({});
  double templateTime = 0, loopTime = 0, cairoTime = 0;
  int pages = 0;
  for (auto _ : state) {
    CSqlReport report(nullptr, &theSqlDriver, &base, "Banc");
    report.SetPdfOutput(pdf.c_str());
    auto start = ThreadCpuClock::now();
    report.Run(path.c_str());
    templateTime = Seconds(start);
    if (!report.GetErrors().empty()) state.SkipWithError(report.GetErrors()[0].GetString());
    start = ThreadCpuClock::now();
    PrintReportDocument plain(DocOpenWindowless("Banc"));
    PlainLoop(*base.GetTable("R"), plain);
    pages = plain.GetPageCount();
    // The pages for the cairo floor are read off the clock.
    const auto read = ThreadCpuClock::now();
    const std::vector<FloorPage> floorPages = ReadFloorPages(*plain.GetPreview());
    const double readTime = Seconds(read);
    CString error;
    if (!plain.WritePdf(plainPdf.c_str(), error)) state.SkipWithError(error.GetString());
    loopTime = Seconds(start) - readTime;
    start = ThreadCpuClock::now();
    if (DrawFloorPages(cairoPdf, floorPages) != 0) state.SkipWithError("the floor left drawing calls out");
    cairoTime = Seconds(start);
  }
  SetReportDocumentOpener(previous);
  std::remove(pdf.c_str());
  std::remove(plainPdf.c_str());
  std::remove(cairoPdf.c_str());
  std::remove(path.c_str());
  rmdir(dir.c_str());
  state.counters["us_per_row"] = templateTime * 1e6 / kRows;
  state.counters["loop_us_per_row"] = loopTime * 1e6 / kRows;
  state.counters["ratio"] = templateTime / loopTime;
  state.counters["cairo_floor_ms"] = cairoTime * 1e3;
  state.counters["ratio_cairo"] = templateTime / cairoTime;
  state.counters["pages"] = pages;
}
BENCHMARK(BM_ReportTemplateToPdf)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
