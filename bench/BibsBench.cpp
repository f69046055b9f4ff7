// A random draw and a renumbering of 2,000 competitors through the bib
// assignment dialog, on an SQLite file and on MariaDB, beside raw updates of
// the same rows, one transaction for each of the two passes, through the
// databases' own client libraries. Counters: "dialog_ms", "floor_ms" and
// "ratio", dialog over floor (bench/BenchDatabases.h says which time).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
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
BENCHMARK(BM_BibsDrawAndRenumberSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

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

}  // namespace
