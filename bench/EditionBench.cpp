// A results list of 5,000 competitors printed from an edition definition
// (ten cells, groups by category with their counts, one "@IF" condition)
// to PDF through the list generator, its rows read from the database,
// beside the floor, which does the same work without the generator: the
// list's rows read by one prepared statement, then the list's own pages
// (title, column headings, group headings, rows and page numbers, in their
// fonts) drawn straight onto a cairo PDF surface (bench/PdfFloor.h), in the
// same run. One run of either is too short to stand against the machine's
// load, so the list and the floor take turns for several rounds and each is
// the median of its rounds. Counters: "list_ms", "floor_ms" (the medians),
// "ratio" (list over floor), "pages", "pages_per_s" and "sql_statements",
// the statements that SQLite received during one list's run (none per
// competitor). With NIVALO_BENCH_KEEP_PDF set to a folder, the last round's
// list is kept there as list.pdf, to compare the output before and after a
// change.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/PdfFloor.h"
#include "bench/Stopwatch.h"
#include "editions/EditionChrono.h"
#include "frame/Base.h"
#include "frame/ReferenceSchema.h"
#include "frame/SharedHelpers.h"
#include "platform/Paths.h"
#include "results/SqlTableChrono.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"

namespace {

constexpr int kCompetitors = 5000;
constexpr const char* kCategories[] = {"U12", "U14", "U16", "U18", "U21", "SEN"};

double Now() {
  // The thread's CPU time: the ratios do not move with the machine's load.
  return Stopwatch::ThreadCpuSeconds();
}

void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    fprintf(stderr, "bench: %s: %s\n", sql.c_str(), error);
    sqlite3_free(error);
    abort();
  }
}

int Statements(unsigned, void* counter, void*, void*) {
  ++*static_cast<int*>(counter);
  return 0;
}

class ListBench {
 public:
  ListBench() {
    char folder[] = "/tmp/nivalo-edition-bench-XXXXXX";
    m_folder = mkdtemp(folder);
    std::filesystem::create_directories(m_folder + "/Edition");
    SetAppFolder(m_folder.c_str());
    Paths::SetDataFolder(m_folder.c_str());
    std::ofstream(m_folder + "/Edition/BENCH.INI", std::ios::binary)
        << "[BENCH]\nTitle=Resultats\nOrderBy=Categ, Clt\nGroupBy=Categ\n"
           "Cell1=Clt|Clt|5|R||\nCell2=Dossard|Dos.|5|R||\nCell3=Code_coureur|Code|10|||\n"
           "Cell4=Nom|Nom|14|||\nCell5=Prenom|Prenom|10|||\nCell6=Sexe|S|3|||\nCell7=An|An|5|R||\n"
           "Cell8=Club|Club|12|||\nCell9=Tps1|Manche|8|R||\nCell10=Tps|Total|8|R||@IF '{Sexe}' = 'F'|\n"
           "[Header]\nCell1=@REPORT_NAME|0,0,max,|CE B S 14||\n[Trailer]\nCell1=@PAGE|0,0,max,|R||\n";
    sqlite3_open((m_folder + "/bench.db").c_str(), &m_db);
    auto* engine = new CSqlSqlite("SQLite");
    engine->AttachHandle(m_db);
    theSqlDriver.SetLocalEngine(engine);
    theSqlDriver.SetCurrentEngine(engine);
    if (!schema::CreateReferenceSchema(*engine)) abort();
    Exec(m_db, "Begin");
    Exec(m_db, "Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) "
               "Values (1, 'Bench', 'ALP', 'VSN', '2027')");
    Exec(m_db, "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
               "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche) "
               "Values (1, 1, 'ALP', 'VSN', '2027', 'SL', 'G', '*', 'T', 1)");
    unsigned seed = 2027;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int i = 0; i < kCompetitors; ++i) {
      const std::string code = "B" + std::to_string(100000 + i);
      Exec(m_db, "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Categ, Club) "
                 "Values (1, '" + code + "', " + std::to_string(i + 1) + ", 'NOM" + std::to_string(next() % 9000) +
                     "', 'Prenom', '" + (next() % 2 ? "F" : "M") + "', 2010, '" + kCategories[next() % 6] +
                     "', 'CLUB " + std::to_string(next() % 80) + "')");
      Exec(m_db, "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, '" +
                     code + "', 1, " + std::to_string(45000 + next() % 20000) + ")");
    }
    Exec(m_db, "Commit");
    m_base = std::make_unique<CBase>();
    engine->ReadSchema(m_base.get());
    if (!m_base->LoadReferenceTables()) abort();
    m_base->LoadEvenement(1);
    m_base->LoadEpreuves(1);
    m_base->GetNombreManches();
    m_base->SetManche(1);
  }
  ~ListBench() {
    m_base.reset();
    theSqlDriver.SetLocalEngine(nullptr);
    theSqlDriver.SetCurrentEngine(nullptr);
    sqlite3_close(m_db);
    SetAppFolder("");
    Paths::SetDataFolder("");
    std::filesystem::remove_all(m_folder);
  }

  // The list to PDF; the statements SQLite received in `statements`.
  void PrintList(const std::string& pdf, int& statements) {
    CSqlTableChrono table(m_base.get(), true);
    statements = 0;
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &Statements, &statements);
    CEditionChrono list("BENCH", m_base.get(), (GetAppFolder() + "Edition\\BENCH.INI").GetString(), 1, &table);
    CLytReportEnv env;
    env.m_pdfFile = pdf.c_str();
    list.Print(env);
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
  }

  // The pages of the same list, kept as a preview to be read for the floor.
  std::vector<FloorPage> ReadPages() {
    CSqlTableChrono table(m_base.get(), true);
    CEditionChrono list("BENCH", m_base.get(), (GetAppFolder() + "Edition\\BENCH.INI").GetString(), 1, &table);
    CLytReportEnv env;
    env.m_preview = true;
    list.Print(env);
    std::vector<FloorPage> pages;
    CArrayReportPreviewDialog& open = OpenPreviews();
    if (open.GetSize() == 0) return pages;
    auto* doc = dynamic_cast<CReportPreviewDialog*>(open.GetAt(open.GetSize() - 1));
    if (doc) pages = ReadFloorPages(*doc);
    CloseDocument(doc);
    return pages;
  }

  // The floor's reading of the list's rows: what the list prints (bib,
  // code, names, sex, year, category, club and time) by one prepared
  // statement, in the list's order (category, then time), every value read
  // as text. Answers the number of rows.
  int ReadFloorRows() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(m_db,
                           "Select r.Dossard, r.Code_coureur, r.Nom, r.Prenom, r.Sexe, r.An, r.Categ, r.Club, "
                           "m.Tps_chrono From Resultat r Left Join Resultat_Manche m On m.Code_evenement = "
                           "r.Code_evenement And m.Code_coureur = r.Code_coureur And m.Code_manche = 1 "
                           "Where r.Code_evenement = 1 Order By r.Categ, m.Tps_chrono",
                           -1, &select, nullptr) != SQLITE_OK)
      return 0;
    int rows = 0;
    size_t bytes = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
      for (int c = 0; c < 9; ++c)
        if (const unsigned char* text = sqlite3_column_text(select, c))
          bytes += std::strlen(reinterpret_cast<const char*>(text));
      ++rows;
    }
    sqlite3_finalize(select);
    benchmark::DoNotOptimize(bytes);
    return rows;
  }

 private:
  std::string m_folder;
  sqlite3* m_db = nullptr;
  std::unique_ptr<CBase> m_base;
};

constexpr int kRounds = 9;

void BM_EditionResultsListToPdf(benchmark::State& state) {
  ListBench bench;
  const std::vector<FloorPage> floorPages = bench.ReadPages();
  const std::string pdf = "/tmp/nivalo-edition-bench-" + std::to_string(getpid()) + "-list.pdf";
  const std::string floor = "/tmp/nivalo-edition-bench-" + std::to_string(getpid()) + "-floor.pdf";
  for (auto _ : state) {
    std::vector<double> lists, floors;
    int statements = 0, pages = 0;
    for (int round = 0; round < kRounds; ++round) {
      const double t0 = Now();
      bench.PrintList(pdf, statements);
      const double t1 = Now();
      pages = PdfPages(pdf);
      const double t2 = Now();
      const int rows = bench.ReadFloorRows();
      const int skipped = DrawFloorPages(floor, floorPages);
      const double t3 = Now();
      if (pages < 1) state.SkipWithError("the list's PDF was not written");
      if (pages != static_cast<int>(floorPages.size())) state.SkipWithError("the floor has not the list's pages");
      if (skipped) state.SkipWithError("the floor left drawing calls out");
      if (rows != kCompetitors) state.SkipWithError("the floor did not read the list's rows");
      lists.push_back(t1 - t0);
      floors.push_back(t3 - t2);
    }
    const double list = Median(lists), floorTime = Median(floors);
    state.counters["list_ms"] = list * 1e3;
    state.counters["floor_ms"] = floorTime * 1e3;
    state.counters["ratio"] = list / floorTime;
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = pages / list;
    state.counters["sql_statements"] = statements;
  }
  if (const char* keep = std::getenv("NIVALO_BENCH_KEEP_PDF"); keep && *keep)
  {
    std::error_code error;
    std::filesystem::copy_file(pdf, std::string(keep) + "/list.pdf", std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error) fprintf(stderr, "bench: the list's PDF was not kept: %s\n", error.message().c_str());
  }
  std::remove(pdf.c_str());
  std::remove(floor.c_str());
}

BENCHMARK(BM_EditionResultsListToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
