// A BIBO pass of the later-run start list and an interval preparation of
// 2,000 competitors, on an SQLite file and on MariaDB, beside raw updates of
// the same rows in one transaction through the databases' own client
// libraries. Counters per road: "bibo_ms", "interval_ms", their floors
// "bibo_floor_ms", "interval_floor_ms", and the ratios (bench/BenchDatabases.h
// says which time).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchDatabases.h"
#include "frame/Base.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/ScriptedInput.h"
#include "start/ListDepartAlp.h"
#include "start/ListDepartNor.h"

namespace {

constexpr int kCompetitors = 2000;

std::string Code(int i) { return BenchCode(i); }

// Event 1, a two-run race, the competitors with bibs and run-1 times, in
// one transaction.
void FillEvent(CSqlEngine& engine) {
  std::vector<CString> sql = {
      "Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values (1, 'Bench', 'ALP', 'VSN', "
      "'2027')",
      "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, Code_discipline, "
      "Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche) Values (1, 1, 'ALP', 'VSN', '2027', 'SL', 'G', "
      "'*', 'T', 2)"};
  for (int first = 0; first < kCompetitors; first += 200) {
    std::string entries, runs;
    for (int i = first; i < first + 200 && i < kCompetitors; ++i) {
      entries += (entries.empty() ? "" : ", ") + std::string("(1, '") + Code(i) + "', 'NOM" + std::to_string(i) +
                 "', 'P', 'F', 2000, " + std::to_string(i + 1) + ")";
      runs += (runs.empty() ? "" : ", ") + std::string("(1, '") + Code(i) + "', 1, " +
              std::to_string(60000 + (i * 7919) % 30000) + ")";
    }
    sql.push_back(("Insert Into Resultat (Code_evenement, Code_coureur, Nom, Prenom, Sexe, An, Dossard) Values " +
                   entries).c_str());
    sql.push_back(
        ("Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values " + runs).c_str());
  }
  engine.Begin();
  for (const CString& s : sql)
    if (!engine.Execute(s)) abort();
  engine.Commit();
}

// The floors: `ranks` writes run 2's ranks, `times` run 1's start times.
void RunRounds(benchmark::State& state, CSqlEngine* engine, bool server, const std::function<void()>& ranks,
               const std::function<void()>& times) {
  CBase base;
  engine->ReadSchema(&base);
  if (!base.LoadReferenceTables() || !base.LoadEvenement(1)) abort();
  base.LoadEpreuves(1);
  ScriptedUser user;
  user.AllowAny();
  double bibo = 0, biboFloor = 0, interval = 0, intervalFloor = 0;
  for (auto _ : state) {
    CListDepartAlp alp(nullptr, &base);
    alp.m_elimAbs = 0;
    Stopwatch watch;
    if (!alp.PrepareBibo()) abort();
    bibo += LapMs(watch.Elapsed(), server);
    watch.Restart();
    ranks();
    biboFloor += LapMs(watch.Elapsed(), server);

    engine->Execute("Update Resultat_Manche Set Heure_depart = null");
    ScriptedUser interactive;
    interactive.ExpectDialog("Heures de Départ"_w, [&](HWND w) {
      interactive.ExpectDialog("Préparation Heures de Départ"_w, [](HWND p) { DialogDriver(p).Press(VK_F2); });
      Stopwatch lap;
      DialogDriver(w).Press(VK_F6);
      interval += LapMs(lap.Elapsed(), server);
      lap.Restart();
      times();
      intervalFloor += LapMs(lap.Elapsed(), server);
      DialogDriver(w).Press(VK_ESCAPE);
    });
    interactive.AllowAny();
    CListDepartNor nor(nullptr, &base);
    nor.DoModal();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["bibo_ms"] = bibo / n;
  state.counters["bibo_floor_ms"] = biboFloor / n;
  state.counters["bibo_ratio"] = bibo / biboFloor;
  state.counters["interval_ms"] = interval / n;
  state.counters["interval_floor_ms"] = intervalFloor / n;
  state.counters["interval_ratio"] = interval / intervalFloor;
}

void BM_StartOrdersSqlite(benchmark::State& state) {
  SqliteBench bench("nivalo_start_orders_bench");
  sqlite3* db = bench.db();
  CSqlSqlite* engine = bench.engine();
  FillEvent(*engine);
  std::vector<std::string> codes;
  for (int i = 0; i < kCompetitors; ++i) codes.push_back(Code(i));
  auto floor = [&](const char* sql) {
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &update, nullptr);
    Exec(db, "Begin Immediate");
    for (int i = 0; i < kCompetitors; ++i) {
      sqlite3_bind_int(update, 1, 36000000 + i * 30000);
      sqlite3_bind_text(update, 2, codes[i].c_str(), -1, SQLITE_STATIC);
      if (sqlite3_step(update) != SQLITE_DONE) abort();
      sqlite3_reset(update);
    }
    Exec(db, "Commit");
    sqlite3_finalize(update);
  };
  RunRounds(
      state, engine, false,
      [&] { floor("Update Resultat_Manche Set Rang = ? Where Code_evenement = 1 And Code_manche = 2 And Code_coureur = ?"); },
      [&] {
        floor("Update Resultat_Manche Set Heure_depart = ? Where Code_evenement = 1 And Code_manche = 1 And "
              "Code_coureur = ?");
      });
}
BENCHMARK(BM_StartOrdersSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartOrdersMariaDb(benchmark::State& state) {
  MariaDbBench bench(state, "nivalo_bench_start");
  if (!bench.ok()) return;
  CSqlEngine* engine = bench.engine();
  MYSQL* raw = bench.raw();
  FillEvent(*engine);
  auto floor = [&](const char* column, int run) {
    Query(raw, "Start Transaction");
    for (int i = 0; i < kCompetitors; ++i)
      Query(raw, std::string("Update Resultat_Manche Set ") + column + " = " + std::to_string(36000000 + i * 30000) +
                     " Where Code_evenement = 1 And Code_manche = " + std::to_string(run) + " And Code_coureur = '" +
                     Code(i) + "'");
    Query(raw, "Commit");
  };
  RunRounds(state, engine, true, [&] { floor("Rang", 2); }, [&] { floor("Heure_depart", 1); });
}
BENCHMARK(BM_StartOrdersMariaDb)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
