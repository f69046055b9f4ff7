// A BIBO pass of the later-run start list and an interval preparation of
// 2,000 competitors, on an SQLite file and on MariaDB, beside floors that do
// the same work straight through the databases' own client libraries, in
// one transaction: for BIBO the run-2 rows made for the competitors who
// lack one, run 2's ranks cleared, the reference run read with the bibs,
// the ranks written, the unranked rows removed; for the interval the
// run-1 rows read and their start times written, also alone over 5,000 and
// 50,000 competitors on SQLite; on MariaDB the tables flushed after either,
// as the roads do. Counters per road: "bibo_ms", "interval_ms", their
// floors "bibo_floor_ms", "interval_floor_ms", and the ratios
// (bench/BenchDatabases.h says which time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "bench/BenchDatabases.h"
#include "frame/Base.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/ScriptedInput.h"
#include "sql/SqlTable.h"
#include "start/ListDepartAlp.h"
#include "start/ListDepartNor.h"

namespace {

constexpr int kCompetitors = 2000;

std::string Code(int i) { return BenchCode(i); }

// Event 1, a two-run race, the competitors with bibs and run-1 times and
// a row of run 2 without a time, in one transaction: the road and its floor
// each find run 2's rows there, as every pass after the first does.
void FillEvent(CSqlEngine& engine, int competitors = kCompetitors) {
  std::vector<CString> sql = {
      "Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values (1, 'Bench', 'ALP', 'VSN', "
      "'2027')",
      "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, Code_discipline, "
      "Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche) Values (1, 1, 'ALP', 'VSN', '2027', 'SL', 'G', "
      "'*', 'T', 2)"};
  for (int first = 0; first < competitors; first += 200) {
    std::string entries, runs;
    for (int i = first; i < first + 200 && i < competitors; ++i) {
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
  sql.push_back(
      "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche) Select 1, Code_coureur, 2 From Resultat "
      "Where Code_evenement = 1");
  engine.Begin();
  for (const CString& s : sql)
    if (!engine.Execute(s)) abort();
  engine.Commit();
}

// What the BIBO floors send, the road's statements of the pass without its
// own bookkeeping (the bench's eliminations keep every row of the
// reference run).
const char kMakeRun2Rows[] =
    "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche) Select Code_evenement, Code_coureur, 2 "
    "From Resultat Where Code_evenement = 1 And Code_coureur Not In (Select Code_coureur From Resultat_Manche Where "
    "Code_evenement = 1 And Code_manche = 2)";
const char kClearRun2[] = "Update Resultat_Manche Set Rang = null Where Code_evenement = 1 And Code_manche = 2";
const char kReadReference[] =
    "Select m.Code_coureur, m.Tps_chrono, r.Dossard From Resultat_Manche m, Resultat r Where m.Code_evenement = 1 "
    "And m.Code_manche = 1 And r.Code_evenement = m.Code_evenement And r.Code_coureur = m.Code_coureur And r.Dossard "
    ">= 1 And r.Dossard <= 9999";
const char kRemoveUnranked[] =
    "Delete From Resultat_Manche Where Code_evenement = 1 And Code_manche = 2 And Rang Is null And (Tps_chrono Is "
    "null Or Tps_chrono = 0)";
// The interval's floors read which competitors have a run-1 row, as the
// road must to update those rows and insert the others.
const char kReadRun1Codes[] = "Select Code_coureur From Resultat_Manche Where Code_evenement = 1 And Code_manche = 1";

struct ReferenceRow {
  std::string code;
  int time;
  int bib;
};

// The BIBO 15 ranks of the rows, put in their order (time, then bib
// descending). The bench's times are all different and all finishers: the
// best 15 reversed, the others in order.
std::vector<std::pair<std::string, int>> FloorRanks(std::vector<ReferenceRow>& rows) {
  if (rows.size() != kCompetitors) abort();
  std::sort(rows.begin(), rows.end(), [](const ReferenceRow& a, const ReferenceRow& b) {
    return a.time != b.time ? a.time < b.time : a.bib > b.bib;
  });
  constexpr int kBibo = 15;
  std::vector<std::pair<std::string, int>> ranks;
  for (int p = 0; p < static_cast<int>(rows.size()); ++p)
    ranks.emplace_back(std::move(rows[p].code), p < kBibo ? kBibo - p : p + 1);
  return ranks;
}

// Run 2's ranks by competitor, to check that the floor wrote what the road
// did.
std::vector<std::pair<CString, int32_t>> Run2Ranks(CSqlEngine& engine) {
  std::unique_ptr<CSqlTable> t(engine.SelectTable(
      "Select Code_coureur, Rang From Resultat_Manche Where Code_evenement = 1 And Code_manche = 2 Order By "
      "Code_coureur"));
  if (!t) abort();
  std::vector<std::pair<CString, int32_t>> ranks;
  for (int r = 0; r < t->GetNbRows(); ++r)
    ranks.emplace_back(t->GetStringAt(0, r), t->IsNullAt(1, r) ? -1 : t->GetLongAt(1, r));
  return ranks;
}

// An interval preparation of run 1's start times in its dialog (F6, the
// preparation's defaults taken), beside `times`, its floor.
void IntervalRound(CBase& base, CSqlEngine* engine, bool server, const std::function<void()>& times, double& interval,
                   double& intervalFloor) {
  engine->Execute("Update Resultat_Manche Set Heure_depart = null");
  ScriptedUser interactive;
  interactive.ExpectDialog("Heures de Départ"_w, [&](HWND w) {
    interactive.ExpectDialog("Préparation Heures de Départ"_w, [](HWND p) { DialogDriver(p).Press(VK_F2); });
    Stopwatch lap;
    DialogDriver(w).Press(VK_F6);
    interval += LapMs(lap.Elapsed(), server);
    // The floor writes the same start times from the same empty cells: a
    // time written over a time changes a row in place, which a time written
    // where none was does not (on MariaDB the row grows).
    engine->Execute("Update Resultat_Manche Set Heure_depart = null");
    lap.Restart();
    times();
    intervalFloor += LapMs(lap.Elapsed(), server);
    DialogDriver(w).Press(VK_ESCAPE);
  });
  interactive.AllowAny();
  CListDepartNor nor(nullptr, &base);
  nor.DoModal();
}

// Run 1's start times at 30 s from 10:00 in bib order, one prepared update
// bound for each competitor, after the run-1 rows are read.
void SqliteTimesFloor(sqlite3* db, const std::vector<std::string>& codes) {
  Exec(db, "Begin Immediate");
  sqlite3_stmt* read = nullptr;
  sqlite3_prepare_v2(db, kReadRun1Codes, -1, &read, nullptr);
  std::unordered_set<std::string> existing;
  while (sqlite3_step(read) == SQLITE_ROW) existing.insert(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)));
  sqlite3_finalize(read);
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(db,
                     "Update Resultat_Manche Set Heure_depart = ? Where Code_evenement = 1 And Code_manche = 1 And "
                     "Code_coureur = ?",
                     -1, &update, nullptr);
  for (size_t i = 0; i < codes.size(); ++i) {
    if (!existing.count(codes[i])) abort();
    sqlite3_bind_int(update, 1, 36000000 + static_cast<int>(i) * 30000);
    sqlite3_bind_text(update, 2, codes[i].c_str(), -1, SQLITE_STATIC);
    if (sqlite3_step(update) != SQLITE_DONE) abort();
    sqlite3_reset(update);
  }
  sqlite3_finalize(update);
  Exec(db, "Commit");
}

// The floors: `ranks` the BIBO pass, `times` run 1's start times.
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
    // The floor finds ranks to clear, as the road did, and writes them all
    // again.
    const auto written = Run2Ranks(*engine);
    if (!engine->Execute("Update Resultat_Manche Set Rang = 0 Where Code_evenement = 1 And Code_manche = 2")) abort();
    watch.Restart();
    ranks();
    biboFloor += LapMs(watch.Elapsed(), server);
    if (Run2Ranks(*engine) != written) abort();

    IntervalRound(base, engine, server, times, interval, intervalFloor);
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
  auto bibo = [&] {
    Exec(db, "Begin Immediate");
    Exec(db, kMakeRun2Rows);
    Exec(db, kClearRun2);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, kReadReference, -1, &read, nullptr);
    std::vector<ReferenceRow> rows;
    while (sqlite3_step(read) == SQLITE_ROW)
      rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(read, 0)), sqlite3_column_int(read, 1),
                      sqlite3_column_int(read, 2)});
    sqlite3_finalize(read);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(
        db, "Update Resultat_Manche Set Rang = ? Where Code_evenement = 1 And Code_manche = 2 And Code_coureur = ?", -1,
        &update, nullptr);
    for (const auto& [code, rank] : FloorRanks(rows)) {
      sqlite3_bind_int(update, 1, rank);
      sqlite3_bind_text(update, 2, code.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(update) != SQLITE_DONE) abort();
      sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    Exec(db, kRemoveUnranked);
    Exec(db, "Commit");
  };
  RunRounds(state, engine, false, bibo, [&] { SqliteTimesFloor(db, codes); });
}
BENCHMARK(BM_StartOrdersSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

// The interval preparation alone over 5,000 and 50,000 competitors, for its
// growth with the event's size (at most 12 times): start times past nine
// digits at 50,000.
void BM_StartIntervalSqlite(benchmark::State& state) {
  const int competitors = static_cast<int>(state.range(0));
  SqliteBench bench("nivalo_start_interval_bench");
  FillEvent(*bench.engine(), competitors);
  std::vector<std::string> codes;
  for (int i = 0; i < competitors; ++i) codes.push_back(Code(i));
  CBase base;
  bench.engine()->ReadSchema(&base);
  if (!base.LoadReferenceTables() || !base.LoadEvenement(1)) abort();
  base.LoadEpreuves(1);
  double interval = 0, intervalFloor = 0;
  for (auto _ : state)
    IntervalRound(base, bench.engine(), false, [&] { SqliteTimesFloor(bench.db(), codes); }, interval, intervalFloor);
  const double n = static_cast<double>(state.iterations());
  state.counters["interval_ms"] = interval / n;
  state.counters["interval_floor_ms"] = intervalFloor / n;
  state.counters["interval_ratio"] = interval / intervalFloor;
}
// On this shared machine one round swings by a third from the next, at
// either size, so five are averaged at each (a round of 50,000 takes
// a fifth of a second).
BENCHMARK(BM_StartIntervalSqlite)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartIntervalSqlite)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The raw client's bulk update of one column of a run: a few hundred
// competitors a statement.
void UpdateByCase(MYSQL* raw, const char* column, int run, const std::vector<std::pair<std::string, int>>& values) {
  for (size_t first = 0; first < values.size(); first += 250) {
    const size_t last = std::min(values.size(), first + 250);
    std::string update = std::string("Update Resultat_Manche Set ") + column + " = Case Code_coureur", codes;
    for (size_t i = first; i < last; ++i) {
      update += " When '" + values[i].first + "' Then " + std::to_string(values[i].second);
      codes += (i > first ? ",'" : "'") + values[i].first + "'";
    }
    Query(raw, update + " End Where Code_evenement = 1 And Code_manche = " + std::to_string(run) +
                   " And Code_coureur In (" + codes + ")");
  }
}

// The codes of the competitors who have a row of run 1.
std::unordered_set<std::string> Run1Codes(MYSQL* raw) {
  Query(raw, kReadRun1Codes);
  MYSQL_RES* result = mysql_store_result(raw);
  if (!result) abort();
  std::unordered_set<std::string> codes;
  while (MYSQL_ROW row = mysql_fetch_row(result)) codes.insert(row[0]);
  mysql_free_result(result);
  return codes;
}

void BM_StartOrdersMariaDb(benchmark::State& state) {
  MariaDbBench bench(state, "nivalo_bench_start");
  if (!bench.ok()) return;
  CSqlEngine* engine = bench.engine();
  MYSQL* raw = bench.raw();
  FillEvent(*engine);
  auto bibo = [&] {
    Query(raw, "Start Transaction");
    Query(raw, kMakeRun2Rows);
    Query(raw, kClearRun2);
    Query(raw, kReadReference);
    MYSQL_RES* result = mysql_store_result(raw);
    if (!result) abort();
    std::vector<ReferenceRow> rows;
    while (MYSQL_ROW row = mysql_fetch_row(result))
      rows.push_back({row[0], row[1] ? std::atoi(row[1]) : 0, row[2] ? std::atoi(row[2]) : 0});
    mysql_free_result(result);
    UpdateByCase(raw, "Rang", 2, FloorRanks(rows));
    Query(raw, kRemoveUnranked);
    Query(raw, "Commit");
    // Sent as the road sends it; a user without the right hears a refusal.
    mysql_query(raw, "Flush Tables");
  };
  auto times = [&] {
    Query(raw, "Start Transaction");
    const std::unordered_set<std::string> existing = Run1Codes(raw);
    std::vector<std::pair<std::string, int>> values;
    for (int i = 0; i < kCompetitors; ++i) {
      if (!existing.count(Code(i))) abort();
      values.emplace_back(Code(i), 36000000 + i * 30000);
    }
    UpdateByCase(raw, "Heure_depart", 1, values);
    Query(raw, "Commit");
    mysql_query(raw, "Flush Tables");
  };
  RunRounds(state, engine, true, bibo, times);
}
BENCHMARK(BM_StartOrdersMariaDb)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
