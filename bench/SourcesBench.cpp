// Loading the licensees of a Nordic event with their five national ranking
// lists (50,000 licensees, 40,000 ranked in each list) from a SQLite file
// through the licensed-persons source, beside the floor: the raw sqlite3 API
// running the same narrowing into a temporary table, the same five joins and
// the same sorted merge, in the same run and with the same database
// settings. Counters: "load_ms", "floor_ms" and "ratio", load over floor.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/Stopwatch.h"
#include "bench/BenchSqlite.h"
#include "frame/Base.h"
#include "sources/VirtualCoureur.h"

namespace {

using Clock = ThreadCpuClock;  // thread CPU time: the ratios do not move with the machine's load
const char* const kLists[] = {"FFU", "FPU", "FBU", "FOU", "FTU"};

// Holds the file, the connection and the base on it for the whole benchmark. The constructor and
// destructor go through the global theSqlDriver, so two of these must not be alive at once.
class LicenseeDatabase {
 public:
  explicit LicenseeDatabase(int licensees) {
    char folder[] = "/tmp/nivalo-sources-bench-XXXXXX";
    m_folder = mkdtemp(folder);
    OpenBenchDatabase(m_folder + "/licences.db", &m_db);
    // One transaction around all the inserts: otherwise SQLite would commit each row by itself,
    // and filling the tables would take far longer.
    Exec(m_db, "Begin");
    sqlite3_stmt* person = nullptr;
    sqlite3_stmt* rank = nullptr;
    sqlite3_prepare_v2(m_db,
                       "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Naissance, Date_validite, Code_nation, "
                       "Code_comite, Code_club) Values (?, ?, 'Prenom', ?, '2005/01/01', '2027/06/30', 'FRA', 'AP', '12034')",
                       -1, &person, nullptr);
    sqlite3_prepare_v2(m_db,
                       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts, Clt, Pen) "
                       "Values (?, ?, 512, ?, ?, 'N')",
                       -1, &rank, nullptr);
    unsigned seed = 2027;
    // A fixed seed gives the same data on every run. The unsigned product wraps by design, and the
    // shift drops the low bits, which in such a generator repeat after very few draws: without it,
    // next() % 2 would simply alternate.
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int i = 0; i < licensees; ++i) {
      const std::string code = "VSN" + std::to_string(100000 + i);
      const std::string nom = "NOM" + std::to_string(next() % 5000);
      sqlite3_bind_text(person, 1, code.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(person, 2, nom.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(person, 3, next() % 2 ? "F" : "M", -1, SQLITE_STATIC);
      sqlite3_step(person);
      sqlite3_reset(person);
      for (int l = 0; l < 5; ++l) {
        // Leaves out about one entry in five, so 50,000 licensees give about 40,000 rows per list,
        // and the merges meet persons without a ranking.
        if (next() % 5 == 0) continue;
        sqlite3_bind_text(rank, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(rank, 2, kLists[l], -1, SQLITE_STATIC);
        sqlite3_bind_double(rank, 3, (next() % 50000) / 100.0);
        // Between 1 and licensees, drawn independently, so several persons can share a rank.
        sqlite3_bind_int(rank, 4, static_cast<int>(next() % licensees) + 1);
        sqlite3_step(rank);
        sqlite3_reset(rank);
      }
    }
    sqlite3_finalize(person);
    sqlite3_finalize(rank);
    Exec(m_db, "Commit");
    // Made after the commit, once the tables are filled. The schema comes from the engine that the
    // registry holds as local.
    m_base = std::make_unique<CBase>();
    theSqlDriver.GetLocalEngine()->ReadSchema(m_base.get());
    if (!m_base->LoadReferenceTables()) abort();
  }

  ~LicenseeDatabase() {
    // The base goes first, then the registry lets go of the engine, and the connection closes
    // last, so that nothing still refers to it.
    m_base.reset();
    theSqlDriver.SetLocalEngine(nullptr);
    theSqlDriver.SetCurrentEngine(nullptr);
    sqlite3_close(m_db);
    std::system(("rm -rf '" + m_folder + "'").c_str());
  }

  // The same work through the raw API: the persons narrowed once, read and
  // sorted by code, each list joined on the narrowed persons and merged in
  // one pass, then the persons sorted by name.
  int Floor() {
    // pts[l] and clt[l] are left unset until a row of list l matches; ranked[l] tells whether they
    // may be read.
    struct Person {
      std::vector<std::string> cells;
      double pts[5];
      int clt[5];
      bool ranked[5] = {};
    };
    Exec(m_db, "Drop Table If Exists temp.tmpCoureur");
    Exec(m_db, "Create Temporary Table tmpCoureur As Select * From Coureur Where Code_coureur Like 'VSN%'");
    std::vector<Person> persons;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(m_db, "Select * From tmpCoureur", -1, &s, nullptr);
    const int columns = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
      Person p;
      for (int c = 0; c < columns; ++c) {
        const unsigned char* t = sqlite3_column_text(s, c);
        // A null column gives a null pointer, from which a string cannot be built; it is kept as
        // an empty cell.
        p.cells.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
      }
      persons.push_back(std::move(p));
    }
    sqlite3_finalize(s);
    // The merge below needs persons and rows in the same byte order of the code, taken here from
    // the first column.
    std::sort(persons.begin(), persons.end(), [](const Person& a, const Person& b) { return a.cells[0] < b.cells[0]; });
    for (int l = 0; l < 5; ++l) {
      const std::string sql = std::string("Select a.*, null From Classement_Coureur a, tmpCoureur b Where "
                                          "a.Code_coureur = b.Code_coureur And a.Type_classement = '") +
                              kLists[l] + "' And a.Code_liste = 512";
      sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr);
      std::vector<std::pair<std::string, std::pair<double, int>>> rows;
      while (sqlite3_step(s) == SQLITE_ROW)
        rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        {sqlite3_column_double(s, 3), sqlite3_column_int(s, 4)}});
      sqlite3_finalize(s);
      // Pairs compare by code, then points, then rank: if a code came twice in a list, the row
      // with the lowest points would be matched and the other passed over.
      std::sort(rows.begin(), rows.end());
      // k only moves forward, so each list is one pass. With persons A, B, C and rows A, C, it
      // stops on C while B goes by unranked, then C matches.
      size_t k = 0;
      for (Person& p : persons) {
        while (k < rows.size() && rows[k].first < p.cells[0]) ++k;
        if (k < rows.size() && rows[k].first == p.cells[0]) {
          p.pts[l] = rows[k].second.first;
          p.clt[l] = rows[k].second.second;
          p.ranked[l] = true;
          ++k;
        }
      }
    }
    Exec(m_db, "Drop Table temp.tmpCoureur");
    std::sort(persons.begin(), persons.end(), [](const Person& a, const Person& b) {
      return a.cells[1] != b.cells[1] ? a.cells[1] < b.cells[1] : a.cells[2] < b.cells[2];
    });
    return static_cast<int>(persons.size());
  }

  CBase& base() { return *m_base; }

 private:
  std::string m_folder;
  sqlite3* m_db = nullptr;
  std::unique_ptr<CBase> m_base;
};

void BM_LicenseesWithFiveLists(benchmark::State& state) {
  const int licensees = static_cast<int>(state.range(0));
  LicenseeDatabase db(licensees);
  double load = 0, floor = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::unique_ptr<CVirtualTableCoureur> source(
        CreateVirtualCoureurTable(&db.base(), "512", "VSN", "FOND", "10KM", false));
    if (source->Load() != licensees) abort();
    auto t1 = Clock::now();
    // Checked after t1, so the lookup is not timed; a missing column for the last list stops the
    // benchmark.
    if (source->FindColumn("Pts_512_FTU") < 0) abort();
    // Freed before t2, so that the floor is not charged for tearing down the source.
    source.reset();
    auto t2 = Clock::now();
    if (db.Floor() != licensees) abort();
    auto t3 = Clock::now();
    load += std::chrono::duration<double, std::milli>(t1 - t0).count();
    floor += std::chrono::duration<double, std::milli>(t3 - t2).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["load_ms"] = load / n;
  state.counters["floor_ms"] = floor / n;
  // The ratio of the summed times, so longer iterations weigh more than in a mean of ratios.
  state.counters["ratio"] = load / floor;
}
BENCHMARK(BM_LicenseesWithFiveLists)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
