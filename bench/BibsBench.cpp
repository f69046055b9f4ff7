// A random draw and a renumbering of 2,000 competitors through the bib
// assignment dialog, on an SQLite file and on MariaDB, beside raw updates of
// the same rows, one transaction for each of the two passes, through the
// databases' own client libraries. Counters: "dialog_ms", "floor_ms" and
// "ratio", dialog over floor (bench/BenchDatabases.h says which time).
// The dialog's memory, opened on a timed race of 50,000 entries: what it
// added at its peak ("held_mb") beside the rows it reads read raw
// ("raw_mb"): the entries it shows and their runs, which give the totals,
// ranks and points it puts beside them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchDatabases.h"
#include "frame/Base.h"
#include "platform/UserInterface.h"
#include "platform/window/ScriptedInput.h"
#include "start/AffectationDossard.h"

namespace {

constexpr int kCompetitors = 2000;

std::string Code(int i) { return BenchCode(i); }

// Event 1, its race and the competitors without bibs, in one transaction.
void FillEvent(CSqlEngine& engine) {
  std::vector<CString> sql = {
      "Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values (1, 'Bench', 'ALP', 'VSN', "
      "'2027')",
      "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, Code_discipline, "
      "Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche) Values (1, 1, 'ALP', 'VSN', '2027', 'SL', 'G', "
      "'*', 'T', 1)"};
  for (int first = 0; first < kCompetitors; first += 200) {
    std::string values;
    for (int i = first; i < first + 200 && i < kCompetitors; ++i)
      values += (values.empty() ? "" : ", ") + std::string("(1, '") + Code(i) + "', 'NOM" + std::to_string(i) +
                "', 'P', '" + (i % 2 ? "M" : "F") + "', " + std::to_string(1990 + i % 20) + ", " +
                std::to_string(i % 97) + ".5)";
    sql.push_back(("Insert Into Resultat (Code_evenement, Code_coureur, Nom, Prenom, Sexe, An, Point) Values " + values)
                      .c_str());
  }
  engine.Begin();
  for (const CString& s : sql)
    if (!engine.Execute(s)) abort();
  engine.Commit();
}

// The dialog's draw then renumbering, timed, beside the raw floor; the bibs
// cleared (untimed) before each round.
void RunRounds(benchmark::State& state, CSqlEngine* engine, bool server, const std::function<void(int)>& floorPass) {
  CBase base;
  engine->ReadSchema(&base);
  if (!base.LoadReferenceTables() || !base.LoadEvenement(1)) abort();
  base.LoadEpreuves(1);
  base.LoadTableEvenement("Resultat", 1);
  ScriptedUser user;
  double dialog = 0, floor = 0;
  const int rounds = static_cast<int>(state.max_iterations);
  user.ExpectDialog("Affectation des Dossards", [&](HWND w) {
    auto& a = *static_cast<CAffectationDossard*>(CWnd::FromHandlePermanent(w));
    for (auto _ : state) {
      engine->Execute("Update Resultat Set Dossard = null");
      for (int r = 0; r < a.m_resultat->GetNbRows(); ++r) a.m_resultat->SetNull("Dossard", r);
      Stopwatch watch;
      a.DrawBibsRandom(1);
      a.CompactBibs();
      dialog += LapMs(watch.Elapsed(), server);
      watch.Restart();
      floorPass(1);
      floorPass(2);
      floor += LapMs(watch.Elapsed(), server);
    }
    DialogDriver(w).Press(VK_ESCAPE);
  });
  for (int i = 0; i < rounds; ++i) user.Expect(IDYES, "Confirmation de la Suppression");
  user.AllowAny();
  CAffectationDossard dialog_(nullptr, &base);
  dialog_.DoModal();
  const double n = static_cast<double>(state.iterations());
  state.counters["dialog_ms"] = dialog / n;
  state.counters["floor_ms"] = floor / n;
  state.counters["ratio"] = dialog / floor;
}

void BM_BibsDrawAndRenumberSqlite(benchmark::State& state) {
  SqliteBench bench("nivalo_bibs_bench");
  sqlite3* db = bench.db();
  FillEvent(*bench.engine());
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(db, "Update Resultat Set Dossard = ? Where Code_evenement = 1 And Code_coureur = ?", -1, &update,
                     nullptr);
  std::vector<std::string> codes;
  for (int i = 0; i < kCompetitors; ++i) codes.push_back(Code(i));
  RunRounds(state, bench.engine(), false, [&](int pass) {
    Exec(db, "Begin Immediate");
    for (int i = 0; i < kCompetitors; ++i) {
      sqlite3_bind_int(update, 1, pass == 1 ? kCompetitors - i : i + 1);
      sqlite3_bind_text(update, 2, codes[i].c_str(), -1, SQLITE_STATIC);
      if (sqlite3_step(update) != SQLITE_DONE) abort();
      sqlite3_reset(update);
    }
    Exec(db, "Commit");
  });
  sqlite3_finalize(update);
}
BENCHMARK(BM_BibsDrawAndRenumberSqlite)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BibsDrawAndRenumberMariaDb(benchmark::State& state) {
  MariaDbBench bench(state, "nivalo_bench_bibs");
  if (!bench.ok()) return;
  FillEvent(*bench.engine());
  MYSQL* raw = bench.raw();
  RunRounds(state, bench.engine(), true, [&](int pass) {
    Query(raw, "Start Transaction");
    for (int i = 0; i < kCompetitors; ++i)
      Query(raw, "Update Resultat Set Dossard = " + std::to_string(pass == 1 ? kCompetitors - i : i + 1) +
                     " Where Code_evenement = 1 And Code_coureur = '" + Code(i) + "'");
    Query(raw, "Commit");
  });
}
BENCHMARK(BM_BibsDrawAndRenumberMariaDb)->Unit(benchmark::kMillisecond)->Iterations(3);

// Event 1's race of two runs with its entries (a category, points and a
// club each) and their run times, some out.
void FillTimedRace(sqlite3* db, int competitors) {
  Exec(db, "Begin");
  Exec(db, "Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values (1, 'Bench', 'ALP', "
           "'VSN', '2027')");
  Exec(db, "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
           "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche) Values (1, 1, 'ALP', "
           "'VSN', '2027', 'GS', 'G', '*', 'T', 2)");
  sqlite3_stmt* entry = nullptr;
  sqlite3_stmt* run = nullptr;
  sqlite3_prepare_v2(db,
                     "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Categ, "
                     "Nation, Comite, Club, Point) Values (1, ?, ?, ?, 'Prenom', ?, ?, ?, 'FRA', 'MB', ?, ?)",
                     -1, &entry, nullptr);
  sqlite3_prepare_v2(db, "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) "
                         "Values (1, ?, ?, ?)", -1, &run, nullptr);
  for (int i = 0; i < competitors; ++i) {
    const std::string code = Code(i), nom = "NOM" + std::to_string(i), club = "SC " + std::to_string(i % 300);
    const std::string categ = "U" + std::to_string(12 + 2 * (i % 5));
    sqlite3_bind_text(entry, 1, code.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(entry, 2, i + 1);
    sqlite3_bind_text(entry, 3, nom.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(entry, 4, i % 2 ? "M" : "F", -1, SQLITE_STATIC);
    sqlite3_bind_int(entry, 5, 2000 + i % 12);
    sqlite3_bind_text(entry, 6, categ.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(entry, 7, club.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(entry, 8, 20 + i % 400 * 0.25);
    if (sqlite3_step(entry) != SQLITE_DONE) abort();
    sqlite3_reset(entry);
    for (int m = 1; m <= 2; ++m) {
      sqlite3_bind_text(run, 1, code.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(run, 2, m);
      sqlite3_bind_int(run, 3, i % 53 == 0 ? -500 : 60000 + (i * 37 + m * 11) % 9000 * 10);
      if (sqlite3_step(run) != SQLITE_DONE) abort();
      sqlite3_reset(run);
    }
  }
  sqlite3_finalize(entry);
  sqlite3_finalize(run);
  Exec(db, "Commit");
}

// The raw size of a table's rows of event 1, read through sqlite3: a byte
// for each cell (its null flag), with 8 for a number and a text's bytes and
// end.
double RawRowsMb(sqlite3* db, const std::string& table) {
  sqlite3_stmt* s = nullptr;
  const std::string sql = "Select * From " + table + " Where Code_evenement = 1";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) abort();
  double bytes = 0;
  const int columns = sqlite3_column_count(s);
  while (sqlite3_step(s) == SQLITE_ROW) {
    for (int c = 0; c < columns; ++c) {
      bytes += 1;
      switch (sqlite3_column_type(s, c)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: bytes += 8; break;
        default: bytes += sqlite3_column_bytes(s, c) + 1; break;
      }
    }
  }
  sqlite3_finalize(s);
  return bytes / (1024.0 * 1024.0);
}

void BM_BibsDialogMemorySqlite(benchmark::State& state) {
  const int competitors = static_cast<int>(state.range(0));
  SqliteBench bench("nivalo_bibs_memory_bench");
  FillTimedRace(bench.db(), competitors);
  const double rawMb = RawRowsMb(bench.db(), "Resultat") + RawRowsMb(bench.db(), "Resultat_Manche");
  CBase base;
  bench.engine()->ReadSchema(&base);
  if (!base.LoadReferenceTables() || !base.LoadEvenement(1)) abort();
  base.LoadEpreuves(1);
  // The entries as the entry dialog holds them when it opens this one.
  base.LoadTableEvenement("Resultat", 1);
  double heldMb = 0, openMs = 0;
  for (auto _ : state) {
    ScriptedUser user;
    Stopwatch watch;
    std::unique_ptr<MemoryMark> memory;
    user.ExpectDialog("Affectation des Dossards", [&](HWND w) {
      openMs = watch.Elapsed().cpu * 1e3;
      heldMb = memory->HeldMb();
      DialogDriver(w).Press(VK_ESCAPE);
    });
    user.AllowAny();
    memory = std::make_unique<MemoryMark>();
    watch.Restart();
    CAffectationDossard dialog(nullptr, &base);
    dialog.DoModal();
  }
  state.counters["open_ms"] = openMs;
  state.counters["held_mb"] = heldMb;
  state.counters["raw_mb"] = rawMb;
  state.counters["held_over_raw"] = heldMb / rawMb;
}
BENCHMARK(BM_BibsDialogMemorySqlite)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
