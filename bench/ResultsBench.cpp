// Loading and classifying a race from SQLite: 5,000, 20,000 and 100,000
// competitors, two runs, twenty categories (half of them open to both
// sexes), through the results table (load, run pivot, totals, ranks overall
// and by category and sex, points), beside a raw floor that does the same
// work in the same run: "Select *" of the same two tables with the sqlite3
// C API into typed rows, joined by competitor, totalled, ranked overall and
// within category and sex on every time column, and the points of the
// runs and of the race. The counter "ratio" is the results table's time
// over the raw time (aim: 2x, and no higher at 100,000 than at 5,000),
// both taken as the thread's CPU time ("wall_ratio" is the same on the
// wall clock); "statements" is the number of SQL statements the load sends
// (none per competitor).
//
// The second benchmark goes on from the classified race: five computed
// families (best run, gaps, handicap time, intermediate times, competitor
// information) and the fixing of the official results, each beside its
// raw floor in the same run: the families beside the raw load and
// classification, the fixing beside the same update (the same columns)
// prepared once and bound row by row through the C API with the values the
// fixing wrote, in its order, inside one transaction on the same
// connection (so with the same synchronous setting). Both take turns for
// several rounds and each figure is the median of its rounds.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "bench/BenchSqlite.h"
#include "bench/RawClassify.h"
#include "frame/Base.h"
#include "frame/ReferenceSchema.h"
#include "results/SqlTableChrono.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"
#include "Stopwatch.h"

namespace {

using Clock = ThreadCpuClock;  // thread CPU time: the ratios do not move with the machine's load

constexpr int kCategories = 20;

int CountStatement(unsigned, void* count, void*, void* text) {
  if (!IsLengthCheckStatement(static_cast<const char*>(text))) ++*static_cast<int*>(count);
  return 0;
}

// A competition database file with one alpine race of two runs, its grid of
// twenty categories (one birth year each, both sexes) and `competitors`
// entries with both run times, ties included.
class RaceDatabase {
 public:
  // With extras, the entries also get clubs and committees, a handicap
  // coefficient and two intermediate times in run 1.
  explicit RaceDatabase(int competitors, bool extras = false) {
    char folder[] = "/tmp/nivalo-results-bench-XXXXXX";
    m_folder = mkdtemp(folder);
    m_file = m_folder + "/race.db";
    m_engine = OpenBenchDatabase(m_file, &m_db);
    Exec(m_db, "Begin");
    Exec(m_db,
         "Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) "
         "Values (1, 'Bench', 'ALP', 'VSN', '2027')");
    Exec(m_db,
         "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
         "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche) "
         "Values (1, 1, 'ALP', 'VSN', '2027', 'GS', 'G', '*', 'T', 2)");
    Exec(m_db,
         "Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Format_temps, Facteur_f) "
         "Values ('ALP', 'VSN', '2027', 'GS', '[P10]%-1m%2s.%2f', 1010)");
    // Even years: one category open to both sexes; odd years: one category
    // for each sex (code C<n>F and C<n>M).
    int ordre = 0;
    auto category = [&](const std::string& code, const std::string& year, const char* sexe) {
      Exec(m_db,
           "Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Ordre, "
           "Type, An_min, An_max, Sexe) Values ('ALP', 'VSN', '2027', 'G', '" + code + "', " +
               std::to_string(++ordre) + ", 'C', " + year + ", " + year + ", '" + sexe + "')");
    };
    for (int c = 0; c < kCategories; ++c) {
      const std::string year = std::to_string(1990 + c);
      if (c % 2 == 0) {
        category("C" + std::to_string(c), year, "T");
      } else {
        category("C" + std::to_string(c) + "F", year, "F");
        category("C" + std::to_string(c) + "M", year, "M");
      }
    }
    sqlite3_stmt* entry = nullptr;
    sqlite3_prepare_v2(m_db,
                       "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, "
                       "An, Categ, Club) Values (1, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &entry, nullptr);
    sqlite3_stmt* run = nullptr;
    sqlite3_prepare_v2(m_db,
                       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, "
                       "Tps_chrono) Values (1, ?, ?, ?)",
                       -1, &run, nullptr);
    unsigned seed = 2027;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int i = 0; i < competitors; ++i) {
      const std::string code = "VSN" + std::to_string(100000 + i);
      const int c = static_cast<int>(next() % kCategories);
      const std::string nom = "NOM" + std::to_string(next() % 5000);
      const char* sexe = next() % 2 ? "F" : "M";
      const std::string categ = "C" + std::to_string(c) + (c % 2 ? sexe : "");
      sqlite3_bind_text(entry, 1, code.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(entry, 2, i + 1);
      sqlite3_bind_text(entry, 3, nom.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(entry, 4, "Prenom", -1, SQLITE_STATIC);
      sqlite3_bind_text(entry, 5, sexe, -1, SQLITE_STATIC);
      sqlite3_bind_int(entry, 6, 1990 + c);
      sqlite3_bind_text(entry, 7, categ.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(entry, 8, "Club", -1, SQLITE_STATIC);
      sqlite3_step(entry);
      sqlite3_reset(entry);
      for (int m = 1; m <= 2; ++m) {
        // Times on a coarse grid, so that ties occur; a few statuses.
        int time = 60000 + static_cast<int>(next() % 2000) * 10;
        if (next() % 50 == 0) time = -500;
        sqlite3_bind_text(run, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(run, 2, m);
        sqlite3_bind_int(run, 3, time);
        sqlite3_step(run);
        sqlite3_reset(run);
        if (time < 0) break;
      }
    }
    sqlite3_finalize(entry);
    sqlite3_finalize(run);
    if (extras) AddExtras();
    Exec(m_db, "Commit");
    m_base = std::make_unique<CBase>();
    m_engine->ReadSchema(m_base.get());
    if (!m_base->LoadReferenceTables()) abort();
    m_base->LoadEvenement(1);
    m_base->LoadEpreuves(1);
  }

  ~RaceDatabase() {
    m_base.reset();
    theSqlDriver.SetLocalEngine(nullptr);
    theSqlDriver.SetCurrentEngine(nullptr);
    sqlite3_close(m_db);
    unlink(m_file.c_str());
    rmdir(m_folder.c_str());
  }

  sqlite3* db() const { return m_db; }
  CBase& base() { return *m_base; }

 private:
  void AddExtras() {
    for (int c = 0; c < 50; ++c) {
      const std::string n = std::to_string(c + 1);
      Exec(m_db, "Insert Into Club (Matric, Code_comite, Nom_reduit, Nom_complet) Values (" + n +
                     ", 'C" + std::to_string(c % 10) + "', 'CLUB" + n + "', 'Ski Club " + n + "')");
    }
    for (int c = 0; c < 10; ++c)
      Exec(m_db, "Insert Into Comite (Code, Numero, Libelle, Nom) Values ('C" + std::to_string(c) + "', " +
                     std::to_string(c + 1) + ", 'Comite', 'Comite " + std::to_string(c) + "')");
    Exec(m_db,
         "Update Resultat Set Critere = '0.9/0.85', Club = 'CLUB' || (1 + Dossard % 50), "
         "Comite = 'C' || (Dossard % 10)");
    Exec(m_db,
         "Insert Into Resultat_Inter (Code_evenement, Code_coureur, Code_manche, Code_inter, Tps_chrono) "
         "Select 1, Code_coureur, 1, 1, Tps_chrono / 3 From Resultat_Manche Where Code_manche = 1 "
         "And Tps_chrono > 0");
    Exec(m_db,
         "Insert Into Resultat_Inter (Code_evenement, Code_coureur, Code_manche, Code_inter, Tps_chrono) "
         "Select 1, Code_coureur, 1, 2, Tps_chrono * 2 / 3 From Resultat_Manche Where Code_manche = 1 "
         "And Tps_chrono > 0");
  }

  std::string m_folder;
  std::string m_file;
  sqlite3* m_db = nullptr;
  CSqlSqlite* m_engine = nullptr;  // owned by the registry
  std::unique_ptr<CBase> m_base;
};

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void BM_LoadAndClassifyRace(benchmark::State& state) {
  const int competitors = static_cast<int>(state.range(0));
  RaceDatabase race(competitors);
  int statements = 0;
  Stopwatch::Lap engine, raw;
  for (auto _ : state) {
    int sent = 0;
    sqlite3_trace_v2(race.db(), SQLITE_TRACE_STMT, CountStatement, &sent);
    Stopwatch watch;
    CSqlTableChrono table(&race.base(), true);
    const Stopwatch::Lap e = watch.Elapsed();
    sqlite3_trace_v2(race.db(), 0, nullptr, nullptr);
    statements = sent;
    if (table.GetNbRows() != competitors) state.SkipWithError("rows missing");
    benchmark::DoNotOptimize(table.GetLong("Cltc", 0));

    watch.Restart();
    benchmark::DoNotOptimize(RawLoadAndClassify(race.db()));
    raw += watch.Elapsed();
    engine += e;
    state.SetIterationTime(e.cpu);
  }
  state.counters["engine_ms"] = benchmark::Counter(engine.cpu * 1000, benchmark::Counter::kAvgIterations);
  state.counters["raw_ms"] = benchmark::Counter(raw.cpu * 1000, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = engine.cpu / raw.cpu;
  state.counters["wall_ratio"] = engine.wall / raw.wall;
  state.counters["statements"] = statements;
}

// The statement the fixing sends for this race: every column it writes,
// in its order (ranks, points, times, medal, the best run's four cells,
// penalty), one row picked by event and competitor.
constexpr const char* kFixColumns[] = {"Clt", "Cltc", "Pts", "Tps", "Tps_chrono", "Medaille",
                                       "Tps_best", "Clt_best", "Cltc_best", "Pts_best", "Penalite"};

// The values that the fixing wrote, as the database holds them, in the
// order of the fixed table's rows (the order the fixing sends them in).
class FixRows {
 public:
  FixRows() = default;
  FixRows(const FixRows&) = delete;
  FixRows& operator=(const FixRows&) = delete;
  ~FixRows() { Clear(); }

  void Read(sqlite3* db, const CSqlTable& fixed) {
    Clear();
    std::string select = "Select Code_coureur";
    for (const char* c : kFixColumns) select += std::string(", ") + c;
    select += " From Resultat Where Code_evenement = 1";
    std::unordered_map<std::string, std::vector<sqlite3_value*>> byCode;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, select.c_str(), -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::vector<sqlite3_value*>& values = byCode[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))];
      for (int c = 1; c <= static_cast<int>(std::size(kFixColumns)); ++c)
        values.push_back(sqlite3_value_dup(sqlite3_column_value(stmt, c)));
    }
    sqlite3_finalize(stmt);
    const int code = fixed.FindColumn("Code_coureur");
    for (int r = 0; r < fixed.GetNbRows(); ++r) {
      const std::string key = fixed.GetStringAt(code, r).GetString();
      m_codes.push_back(key);
      m_values.push_back(std::move(byCode[key]));
    }
  }

  // The raw floor of the fixing: the same update prepared once and bound
  // row by row with the same values through the C API, in one transaction.
  void Write(sqlite3* db) const {
    std::string update = "Update Resultat Set ";
    for (size_t c = 0; c < std::size(kFixColumns); ++c)
      update += std::string(c ? ", " : "") + kFixColumns[c] + " = ?";
    update += " Where Code_evenement = ? And Code_coureur = ?";
    const int columns = static_cast<int>(std::size(kFixColumns));
    Exec(db, "Begin");
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, update.c_str(), -1, &stmt, nullptr);
    for (size_t r = 0; r < m_codes.size(); ++r) {
      for (int c = 0; c < columns; ++c) sqlite3_bind_value(stmt, c + 1, m_values[r][c]);
      sqlite3_bind_int(stmt, columns + 1, 1);
      sqlite3_bind_text(stmt, columns + 2, m_codes[r].c_str(), -1, SQLITE_STATIC);
      sqlite3_step(stmt);
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    Exec(db, "Commit");
  }

 private:
  void Clear() {
    for (auto& row : m_values)
      for (sqlite3_value* v : row) sqlite3_value_free(v);
    m_values.clear();
    m_codes.clear();
  }
  std::vector<std::string> m_codes;
  std::vector<std::vector<sqlite3_value*>> m_values;
};

// Takes the fixed columns back to null, so that the fixing and its floor
// each write the official results onto a race that has none yet.
void Unfix(sqlite3* db) {
  std::string update = "Update Resultat Set ";
  for (size_t c = 0; c < std::size(kFixColumns); ++c)
    update += std::string(c ? ", " : "") + kFixColumns[c] + " = null";
  Exec(db, update);
}

// One round of either road is a sample of a few tens of milliseconds on a
// shared machine: the rounds take turns and each figure is their median.
constexpr int kFixingRounds = 9;

void BM_ComputedFamiliesAndFixing(benchmark::State& state) {
  const int competitors = static_cast<int>(state.range(0));
  RaceDatabase race(competitors, true);
  FixRows rawRows;
  std::vector<double> families, fix, raw, rawFix, each[5];
  int familyStatements = 0, fixStatements = 0;
  for (auto _ : state) {
    for (int round = 0; round < kFixingRounds; ++round) {
      CSqlTableChrono table(&race.base(), true);
      int sent = 0;
      sqlite3_trace_v2(race.db(), SQLITE_TRACE_STMT, CountStatement, &sent);
      auto start = Clock::now();
      auto lap = start;
      auto step = [&](int i) {
        const auto now = Clock::now();
        each[i].push_back(std::chrono::duration<double>(now - lap).count());
        lap = now;
      };
      table.ComputeBestTime(false);
      step(0);
      table.AddEcartColumn("Tps", "@ECART_TOTAL");
      table.AddEcartCategColumn("Tps", "@ECART_CATEG_TOTAL");
      step(1);
      table.ComputeHandiTime();
      step(2);
      table.InitInter(1);
      step(3);
      table.AddLabelClub();
      table.AddLabelComite();
      table.ComputeAge(false);
      step(4);
      families.push_back(Seconds(start));
      familyStatements = sent;
      sqlite3_trace_v2(race.db(), 0, nullptr, nullptr);
      Unfix(race.db());
      sqlite3_trace_v2(race.db(), SQLITE_TRACE_STMT, CountStatement, &sent);
      sent = 0;
      start = Clock::now();
      if (!table.FixOfficiel()) state.SkipWithError("fixing failed");
      fix.push_back(Seconds(start));
      fixStatements = sent;
      sqlite3_trace_v2(race.db(), 0, nullptr, nullptr);
      if (table.IsNull("@LABELCLUB", 0) || table.IsNull("@HANDI_TIME_CLT", 0))
        state.SkipWithError("families not computed");

      start = Clock::now();
      benchmark::DoNotOptimize(RawLoadAndClassify(race.db()));
      raw.push_back(Seconds(start));
      rawRows.Read(race.db(), table);
      Unfix(race.db());
      start = Clock::now();
      rawRows.Write(race.db());
      rawFix.push_back(Seconds(start));
    }
    state.SetIterationTime(Median(families) + Median(fix));
  }
  const char* names[] = {"best_ms", "gaps_ms", "handicap_ms", "inter_ms", "info_ms"};
  for (int i = 0; i < 5; ++i) state.counters[names[i]] = Median(each[i]) * 1000;
  state.counters["families_ms"] = Median(families) * 1000;
  state.counters["fix_ms"] = Median(fix) * 1000;
  state.counters["raw_ms"] = Median(raw) * 1000;
  state.counters["raw_fix_ms"] = Median(rawFix) * 1000;
  state.counters["families_ratio"] = Median(families) / Median(raw);
  state.counters["fix_ratio"] = Median(fix) / Median(rawFix);
  state.counters["family_statements"] = familyStatements;
  state.counters["fix_statements"] = fixStatements;
}

}  // namespace

BENCHMARK(BM_ComputedFamiliesAndFixing)->Arg(5000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// A few rounds at every size: a single round of the larger races is one
// sample of a noisy machine.
BENCHMARK(BM_LoadAndClassifyRace)->Arg(5000)->Arg(20000)->MinTime(2.0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndClassifyRace)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
