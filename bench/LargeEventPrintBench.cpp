// The official results and the start list of a large event (the sample's
// first race grown to 50,000 competitors, two runs, statuses) printed to
// PDF as the edition menu prints them, from the installation's edition
// files: the official results loaded, fixed and printed by the alpine
// results document ("ALP_RESULTAT_COURSE_OFFICIEL" of EDITION.INI), the
// start list by the list generator ("ALP_DEPART" of ALPIN.INI). Beside
// each, its floor: the document's own pages (read off the clock) drawn
// straight onto a cairo PDF surface (bench/PdfFloor.h). The two take
// turns for several rounds and each figure is the median of its rounds.
// Counters per document: "<doc>_ms" (from the loaded race to the written
// PDF; the official results' fixing counted apart in "fix_ms"),
// "<doc>_floor_ms", "<doc>_ratio", "<doc>_pages" and "<doc>_pages_per_s"
// (aim: 450). With NIVALO_BENCH_KEEP_PDF set to a folder, the last round's
// PDFs are kept there (officiels.pdf, depart.pdf, and the floors'
// floor-officiels.pdf, floor-depart.pdf) to compare the output before and
// after a change, and a floor's pages with the document's.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSqlite.h"
#include "bench/PdfFloor.h"
#include "bench/Stopwatch.h"
#include "documents/ReportResultatAlpin.h"
#include "editions/EditionChrono.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "host/SampleCompetition.h"
#include "platform/Paths.h"
#include "platform/cp1252.h"
#include "platform/window/Wnd.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"

namespace {

double Now() {
  // The thread's CPU time: the ratios do not move with the machine's load.
  return Stopwatch::ThreadCpuSeconds();
}

// The sample with its race details, its first race (the women's slalom)
// grown to `competitors` entries modelled on the sample's own: one in
// forty abandons in run 1, one in sixty is disqualified, one in eighty
// absent; the bibs follow the sample's.
class LargeEvent {
 public:
  explicit LargeEvent(int competitors) {
    char folder[] = "/tmp/nivalo-large-event-bench-XXXXXX";
    m_folder = mkdtemp(folder);
    Paths::SetProgramFolder(NIVALO_PROGRAM_DIR);
    Paths::SetDataFolder(m_folder.c_str());
    CSqlSqlite* engine = OpenBenchDatabase(m_folder + "/event.db", &m_db);
    if (!sample::CreateSampleCompetition(*engine) || !sample::AddDocumentDetails(*engine)) abort();
    const std::string added = std::to_string(competitors - sample::kSampleCompetitors);
    Exec(m_db, "Begin");
    Exec(m_db,
         "With Recursive n(i) As (Select 1 Union All Select i + 1 From n Where i < " + added +
             ") Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, "
             "Date_naissance, Categ, Nation, Comite, Club) Select r.Code_evenement, 'BIG' || (100000 + n.i), "
             "100 + n.i, r.Nom || n.i % 997, r.Prenom, 'F', r.An, r.Date_naissance, r.Categ, r.Nation, r.Comite, "
             "r.Club From n Join Resultat r On r.Code_evenement = 1 And r.Dossard = 1 + n.i % 40");
    Exec(m_db,
         "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) "
         "Select 1, Code_coureur, 1, Case When Dossard % 40 = 7 Then -500 When Dossard % 60 = 11 Then -800 "
         "When Dossard % 80 = 13 Then -600 Else 45000 + Dossard * 7919 % 9000 End "
         "From Resultat Where Code_evenement = 1 And Code_coureur Like 'BIG%'");
    Exec(m_db,
         "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) "
         "Select 1, m.Code_coureur, 2, 46000 + r.Dossard * 104729 % 9000 From Resultat_Manche m Join Resultat r "
         "On r.Code_evenement = m.Code_evenement And r.Code_coureur = m.Code_coureur Where m.Code_evenement = 1 "
         "And m.Code_manche = 1 And m.Tps_chrono > 0 And m.Code_coureur Like 'BIG%'");
    Exec(m_db, "Commit");
    m_base = std::make_unique<CBase>();
    engine->ReadSchema(m_base.get());
    if (!m_base->LoadReferenceTables()) abort();
    m_base->LoadEvenement(sample::kSampleEvent);
    m_base->LoadEpreuves(sample::kSampleEvent);
    m_base->GetNombreManches();
    m_base->SetManche(1);
    m_parent.CreateEx(0, "#32770", "Banc", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr);
  }
  ~LargeEvent() {
    m_parent.DestroyWindow();
    m_base.reset();
    theSqlDriver.SetLocalEngine(nullptr);
    theSqlDriver.SetCurrentEngine(nullptr);
    sqlite3_close(m_db);
    Paths::SetProgramFolder("");
    Paths::SetDataFolder("");
    std::filesystem::remove_all(m_folder);
  }

  // The working table of the menu, its first race chosen in the category
  // list (the race of the grown field).
  std::unique_ptr<CSqlTableChrono> FirstRace() {
    auto table = std::make_unique<CSqlTableChrono>(m_base.get(), true);
    table->m_categ = "*";
    table->m_sexe = "F";
    table->ApplyCategFilter();
    return table;
  }

  const std::string& folder() const { return m_folder; }
  CBase* base() { return m_base.get(); }
  sqlite3* db() const { return m_db; }

  // The official results as the menu prints them: fixed, then the results
  // document, its preview written to the PDF. Answers the document kept
  // open (the caller closes it); the fixing's time in `fix`.
  CReportPreviewDialog* PrintOfficial(CSqlTableChrono& table, const std::string& pdf, double& fix) {
    Exec(m_db, "Update Resultat Set Clt = null, Cltc = null, Pts = null, Tps = null, Medaille = null");
    const double t0 = Now();
    if (!table.FixOfficiel()) return nullptr;
    fix = Now() - t0;
    table.SetChronoFormats();
    CReportResultatAlpin doc(true, m_base.get(), "ALP_RESULTAT_COURSE_OFFICIEL", "Résultats officiels"_w, &table,
                             &m_parent, nullptr, false);
    doc.Run();
    CReportPreviewDialog* d = doc.GetDocument();
    if (!d || !d->ExportPdf(pdf.c_str())) return nullptr;
    return d;
  }

  // The run-1 start list of the whole race to the PDF; with `preview` its
  // pages kept in a preview instead, for the floor.
  void PrintStartList(CSqlTableChrono& table, const std::string& pdf, bool preview = false) {
    CEditionChrono list("ALP_DEPART", m_base.get(), (GetAppFolder() + "Edition\\ALPIN.INI").GetString(), 1,
                        &table);
    CLytReportEnv env;
    if (preview) env.m_preview = true;
    else env.m_pdfFile = pdf.c_str();
    list.Print(env);
  }

 private:
  std::string m_folder;
  sqlite3* m_db = nullptr;
  std::unique_ptr<CBase> m_base;
  CWnd m_parent;
};

void Keep(const std::string& from, const char* name) {
  const char* keep = std::getenv("NIVALO_BENCH_KEEP_PDF");
  if (!keep || !*keep) return;
  std::error_code error;
  std::filesystem::copy_file(from, std::string(keep) + "/" + name, std::filesystem::copy_options::overwrite_existing,
                             error);
  if (error) fprintf(stderr, "bench: %s was not kept: %s\n", name, error.message().c_str());
}

constexpr int kRounds = 5;

void BM_LargeEventOfficialResultsAndStartList(benchmark::State& state) {
  LargeEvent event(static_cast<int>(state.range(0)));
  const std::string official = event.folder() + "/officiels.pdf", start = event.folder() + "/depart.pdf",
                    officialFloor = event.folder() + "/floor-officiels.pdf",
                    startFloor = event.folder() + "/floor-depart.pdf";
  // The start list's pages for its floor, read once off the clock.
  std::vector<FloorPage> startPages;
  {
    event.PrintStartList(*event.FirstRace(), start, true);
    CArrayReportPreviewDialog& open = OpenPreviews();
    if (open.GetSize() > 0)
      if (auto* doc = dynamic_cast<CReportPreviewDialog*>(open.GetAt(open.GetSize() - 1))) {
        startPages = ReadFloorPages(*doc);
        CloseDocument(doc);
      }
  }
  for (auto _ : state) {
    std::vector<double> officials, officialFloors, fixes, starts, startFloors;
    int officialPages = 0, startListPages = 0;
    for (int round = 0; round < kRounds; ++round) {
      {
        const std::unique_ptr<CSqlTableChrono> table = event.FirstRace();
        double fix = 0;
        const double t0 = Now();
        CReportPreviewDialog* d = event.PrintOfficial(*table, official, fix);
        const double t1 = Now();
        if (!d) {
          state.SkipWithError("the official results were not written");
          return;
        }
        officialPages = d->GetPageCount();
        // The pages are read for the floor off the clock; closing the
        // document is the document's time.
        const std::vector<FloorPage> pages = ReadFloorPages(*d);
        const double t2 = Now();
        CloseDocument(d);
        const double t3 = Now();
        if (DrawFloorPages(officialFloor, pages) != 0) state.SkipWithError("the floor left drawing calls out");
        const double t4 = Now();
        fixes.push_back(fix);
        officials.push_back(t1 - t0 - fix + t3 - t2);
        officialFloors.push_back(t4 - t3);
      }
      {
        const std::unique_ptr<CSqlTableChrono> table = event.FirstRace();
        const double t0 = Now();
        event.PrintStartList(*table, start);
        const double t1 = Now();
        startListPages = PdfPages(start);
        const double t2 = Now();
        if (DrawFloorPages(startFloor, startPages) != 0) state.SkipWithError("the floor left drawing calls out");
        const double t3 = Now();
        if (startListPages != static_cast<int>(startPages.size()))
          state.SkipWithError("the floor has not the start list's pages");
        starts.push_back(t1 - t0);
        startFloors.push_back(t3 - t2);
      }
    }
    const double o = Median(officials), of = Median(officialFloors), s = Median(starts), sf = Median(startFloors);
    state.counters["fix_ms"] = Median(fixes) * 1e3;
    state.counters["official_ms"] = o * 1e3;
    state.counters["official_floor_ms"] = of * 1e3;
    state.counters["official_ratio"] = o / of;
    state.counters["official_pages"] = officialPages;
    state.counters["official_pages_per_s"] = officialPages / o;
    state.counters["start_ms"] = s * 1e3;
    state.counters["start_floor_ms"] = sf * 1e3;
    state.counters["start_ratio"] = s / sf;
    state.counters["start_pages"] = startListPages;
    state.counters["start_pages_per_s"] = startListPages / s;
  }
  Keep(official, "officiels.pdf");
  Keep(start, "depart.pdf");
  Keep(officialFloor, "floor-officiels.pdf");
  Keep(startFloor, "floor-depart.pdf");
}

}  // namespace

BENCHMARK(BM_LargeEventOfficialResultsAndStartList)->Arg(5000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);
