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
// classification, the fixing beside the same updates prepared once and
// bound row by row through the C API inside one transaction.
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
#include "frame/Base.h"
#include "frame/ReferenceSchema.h"
#include "results/SqlTableChrono.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"
#include "Stopwatch.h"

namespace {

using Clock = ThreadCpuClock;  // thread CPU time: the ratios do not move with the machine's load

constexpr int kCategories = 20;

int CountStatement(unsigned, void* count, void*, void*) {
  ++*static_cast<int*>(count);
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

// The raw floor. Every column of a "Select *" lands in a typed slot: its
// kind comes from the declared type (texts, reals, the rest integers).
struct RawTable {
  enum Kind { kInt, kDouble, kText };
  std::vector<std::string> names;
  std::vector<Kind> kinds;
  std::vector<int> slot;  // slot of each column within its kind
  int counts[3] = {0, 0, 0};
  std::vector<int64_t> ints;  // row-major, counts[kInt] per row
  std::vector<double> doubles;
  std::vector<std::string> texts;
  std::vector<uint8_t> nulls;  // one per cell
  int rows = 0;

  int Column(const char* name) const {
    for (size_t c = 0; c < names.size(); ++c)
      if (names[c] == name) return static_cast<int>(c);
    return -1;
  }
  int64_t Int(int row, int column) const { return ints[row * counts[kInt] + slot[column]]; }
  const std::string& TextAt(int row, int column) const { return texts[row * counts[kText] + slot[column]]; }
};

RawTable RawSelectAll(sqlite3* db, const char* sql) {
  RawTable t;
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  const int n = sqlite3_column_count(stmt);
  for (int c = 0; c < n; ++c) {
    t.names.push_back(sqlite3_column_name(stmt, c));
    std::string type = sqlite3_column_decltype(stmt, c) ? sqlite3_column_decltype(stmt, c) : "";
    for (char& ch : type) ch = static_cast<char>(tolower(ch));
    RawTable::Kind kind = RawTable::kInt;
    if (type.find("char") != std::string::npos || type.find("text") != std::string::npos)
      kind = RawTable::kText;
    else if (type.find("double") != std::string::npos || type.find("real") != std::string::npos)
      kind = RawTable::kDouble;
    t.kinds.push_back(kind);
    t.slot.push_back(t.counts[kind]++);
  }
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    t.ints.resize(t.ints.size() + t.counts[RawTable::kInt]);
    t.doubles.resize(t.doubles.size() + t.counts[RawTable::kDouble]);
    t.texts.resize(t.texts.size() + t.counts[RawTable::kText]);
    for (int c = 0; c < n; ++c) {
      t.nulls.push_back(sqlite3_column_type(stmt, c) == SQLITE_NULL);
      switch (t.kinds[c]) {
        case RawTable::kInt:
          t.ints[t.rows * t.counts[RawTable::kInt] + t.slot[c]] = sqlite3_column_int64(stmt, c);
          break;
        case RawTable::kDouble:
          t.doubles[t.rows * t.counts[RawTable::kDouble] + t.slot[c]] = sqlite3_column_double(stmt, c);
          break;
        case RawTable::kText: {
          const unsigned char* text = sqlite3_column_text(stmt, c);
          if (text) t.texts[t.rows * t.counts[RawTable::kText] + t.slot[c]].assign(reinterpret_cast<const char*>(text));
          break;
        }
      }
    }
    ++t.rows;
  }
  sqlite3_finalize(stmt);
  return t;
}

// A time's place in the ranking order: positive times first, upwards, then
// statuses, then no time.
int64_t TimeKey(int32_t t) {
  if (t >= 1) return t;
  if (t == 0) return INT64_MAX;
  return (int64_t{1} << 40) - t;
}

size_t RawLoadAndClassify(sqlite3* db) {
  RawTable entries = RawSelectAll(db, "Select * From Resultat Where Code_evenement = 1 Order By Dossard");
  RawTable runs = RawSelectAll(db, "Select * From Resultat_Manche Where Code_evenement = 1");
  const int n = entries.rows;
  const int code = entries.Column("Code_coureur"), categ = entries.Column("Categ"),
            sexe = entries.Column("Sexe"), dossard = entries.Column("Dossard");
  std::unordered_map<std::string, int> byCode;
  byCode.reserve(n);
  for (int r = 0; r < n; ++r) byCode.emplace(entries.TextAt(r, code), r);

  // Value columns: Tps_chrono1, Tps_chrono2, Tps1, Tps2, Tps_chrono, Tps.
  constexpr int kValues = 6;
  std::vector<int32_t> values(static_cast<size_t>(n) * kValues, 0);
  std::vector<int32_t> ranks(static_cast<size_t>(n) * kValues * 2, -1);
  const int runCode = runs.Column("Code_coureur"), runNumber = runs.Column("Code_manche"),
            runTime = runs.Column("Tps_chrono");
  for (int r = 0; r < runs.rows; ++r) {
    auto it = byCode.find(runs.TextAt(r, runCode));
    const int64_t m = runs.Int(r, runNumber);
    if (it == byCode.end() || m < 1 || m > 2) continue;
    const int32_t t = runs.nulls[r * runs.names.size() + runTime] ? 0 : static_cast<int32_t>(runs.Int(r, runTime));
    values[it->second * kValues + (m - 1)] = t;
    values[it->second * kValues + 2 + (m - 1)] = t;
  }
  for (int r = 0; r < n; ++r) {
    int32_t total = 0;
    for (int m = 0; m < 2; ++m) {
      const int32_t t = values[r * kValues + m];
      if (t < 1) {
        total = t;
        break;
      }
      total += t;
    }
    values[r * kValues + 4] = values[r * kValues + 5] = total;
  }

  // The category and sex group of each row.
  std::unordered_map<std::string, int> groups;
  std::vector<int> groupOf(n);
  for (int r = 0; r < n; ++r)
    groupOf[r] = groups.emplace(entries.TextAt(r, categ) + "|" + entries.TextAt(r, sexe),
                                static_cast<int>(groups.size()))
                     .first->second;

  std::vector<int> order(n);
  std::vector<int> counter(groups.size()), groupRank(groups.size());
  std::vector<int32_t> previous(groups.size());
  for (int v = 0; v < kValues; ++v) {
    for (int r = 0; r < n; ++r) order[r] = r;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      const int64_t ka = TimeKey(values[a * kValues + v]), kb = TimeKey(values[b * kValues + v]);
      return ka != kb ? ka < kb : entries.Int(a, dossard) > entries.Int(b, dossard);
    });
    std::fill(counter.begin(), counter.end(), 0);
    std::fill(groupRank.begin(), groupRank.end(), 0);
    std::fill(previous.begin(), previous.end(), -1);
    int all = 0, allRank = 0;
    int32_t allPrevious = -1;
    for (int r : order) {
      const int32_t t = values[r * kValues + v];
      ++all;
      if (t < 1) allRank = -1;
      else if (t != allPrevious) allRank = all, allPrevious = t;
      ranks[(r * kValues + v) * 2] = allRank;
      const int g = groupOf[r];
      ++counter[g];
      if (t < 1) groupRank[g] = -1;
      else if (t != previous[g]) groupRank[g] = counter[g], previous[g] = t;
      ranks[(r * kValues + v) * 2 + 1] = groupRank[g];
    }
  }

  // Points of the two runs and of the race from the best time.
  std::vector<double> points(static_cast<size_t>(n) * 3, 0.0);
  const int timeOf[3] = {2, 3, 5};
  for (int k = 0; k < 3; ++k) {
    int32_t best = 0;
    for (int r = 0; r < n; ++r) {
      const int32_t t = values[r * kValues + timeOf[k]];
      if (t >= 1 && (best == 0 || t < best)) best = t;
    }
    if (best == 0) continue;
    for (int r = 0; r < n; ++r) {
      const int32_t t = values[r * kValues + timeOf[k]];
      points[r * 3 + k] = t >= 1 ? std::round(static_cast<double>(t - best) * 1010 / best * 100) / 100 : 0;
    }
  }
  benchmark::DoNotOptimize(points.data());
  benchmark::DoNotOptimize(ranks.data());
  return static_cast<size_t>(n);
}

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

// The rows that the raw fixing writes.
struct FixRow {
  std::string code;
  int total = 0, clt = -1, cltc = -1;
};

// The raw floor of the fixing: one prepared update bound row by row.
void RawFix(sqlite3* db, const std::vector<FixRow>& rows) {
  Exec(db, "Begin");
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db,
                     "Update Resultat Set Clt = ?, Cltc = ?, Pts = null, Tps = ?, Tps_chrono = ?, "
                     "Medaille = '', Penalite = null Where Code_evenement = 1 And Code_coureur = ?",
                     -1, &stmt, nullptr);
  for (const FixRow& e : rows) {
    sqlite3_bind_int(stmt, 1, e.clt);
    sqlite3_bind_int(stmt, 2, e.cltc);
    sqlite3_bind_int(stmt, 3, e.total);
    sqlite3_bind_int(stmt, 4, e.total);
    sqlite3_bind_text(stmt, 5, e.code.c_str(), -1, SQLITE_STATIC);
    sqlite3_step(stmt);
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  Exec(db, "Commit");
}

void BM_ComputedFamiliesAndFixing(benchmark::State& state) {
  const int competitors = static_cast<int>(state.range(0));
  RaceDatabase race(competitors, true);
  std::vector<FixRow> rawRows(competitors);
  for (int i = 0; i < competitors; ++i) {
    rawRows[i].code = "VSN" + std::to_string(100000 + i);
    rawRows[i].clt = i + 1;
    rawRows[i].total = 120000 + i;
  }
  double families = 0, fix = 0, raw = 0, rawFix = 0;
  double each[5] = {0, 0, 0, 0, 0};
  int familyStatements = 0, fixStatements = 0;
  for (auto _ : state) {
    CSqlTableChrono table(&race.base(), true);
    int sent = 0;
    sqlite3_trace_v2(race.db(), SQLITE_TRACE_STMT, CountStatement, &sent);
    auto start = Clock::now();
    auto lap = start;
    auto step = [&](int i) {
      const auto now = Clock::now();
      each[i] += std::chrono::duration<double>(now - lap).count();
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
    const double f = Seconds(start);
    familyStatements = sent;
    sent = 0;
    start = Clock::now();
    if (!table.FixOfficiel()) state.SkipWithError("fixing failed");
    const double x = Seconds(start);
    fixStatements = sent;
    sqlite3_trace_v2(race.db(), 0, nullptr, nullptr);
    if (table.IsNull("@LABELCLUB", 0) || table.IsNull("@HANDI_TIME_CLT", 0))
      state.SkipWithError("families not computed");

    start = Clock::now();
    benchmark::DoNotOptimize(RawLoadAndClassify(race.db()));
    raw += Seconds(start);
    start = Clock::now();
    RawFix(race.db(), rawRows);
    rawFix += Seconds(start);
    families += f;
    fix += x;
    state.SetIterationTime(f + x);
  }
  const char* names[] = {"best_ms", "gaps_ms", "handicap_ms", "inter_ms", "info_ms"};
  for (int i = 0; i < 5; ++i)
    state.counters[names[i]] = benchmark::Counter(each[i] * 1000, benchmark::Counter::kAvgIterations);
  state.counters["families_ms"] = benchmark::Counter(families * 1000, benchmark::Counter::kAvgIterations);
  state.counters["fix_ms"] = benchmark::Counter(fix * 1000, benchmark::Counter::kAvgIterations);
  state.counters["raw_ms"] = benchmark::Counter(raw * 1000, benchmark::Counter::kAvgIterations);
  state.counters["raw_fix_ms"] = benchmark::Counter(rawFix * 1000, benchmark::Counter::kAvgIterations);
  state.counters["families_ratio"] = families / raw;
  state.counters["fix_ratio"] = fix / rawFix;
  state.counters["family_statements"] = familyStatements;
  state.counters["fix_statements"] = fixStatements;
}

}  // namespace

BENCHMARK(BM_ComputedFamiliesAndFixing)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);
// A few rounds at every size: a single round of the larger races is one
// sample of a noisy machine.
BENCHMARK(BM_LoadAndClassifyRace)->Arg(5000)->Arg(20000)->MinTime(2.0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndClassifyRace)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
