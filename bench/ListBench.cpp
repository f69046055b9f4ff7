// Importing a federation ranking list of 20,000 and 50,000 licensees (the
// competitors saved by their code, one ranking each, the clubs read once)
// into a SQLite database, beside the floor: the same rows inserted through
// the raw sqlite3 API with two prepared statements in one transaction, in
// the same run (thread CPU time). Counters: "import_ms", "floor_ms",
// "rows_per_s" (competitor and ranking rows written per second by the
// import), "ratio", import over floor, and the memory the import held at its
// peak ("held_mb") beside the list file's size ("raw_mb").
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/Stopwatch.h"
#include "exchange/Echange.h"
#include "frame/Base.h"
#include "frame/ReferenceSchema.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"

namespace {

using Clock = ThreadCpuClock;  // thread CPU time: the ratios do not move with the machine's load

void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    fprintf(stderr, "bench: %s: %s\n", sql.c_str(), error);
    sqlite3_free(error);
    abort();
  }
}

struct Licensee {
  std::string code, nom, prenom, sexe, naissance, validite, pts, clt, pen;
  int comite, club;
};

class ListDatabase {
 public:
  explicit ListDatabase(int licensees) {
    char folder[] = "/tmp/nivalo-list-bench-XXXXXX";
    m_folder = mkdtemp(folder);
    sqlite3_open((m_folder + "/lists.db").c_str(), &m_db);
    m_engine = new CSqlSqlite("SQLite");
    m_engine->AttachHandle(m_db);
    theSqlDriver.SetLocalEngine(m_engine);
    theSqlDriver.SetCurrentEngine(m_engine);
    if (!schema::CreateReferenceSchema(*m_engine)) abort();
    Exec(m_db, "Begin");
    for (int c = 1; c <= 20; ++c)
      for (int k = 1; k <= 50; ++k)
        Exec(m_db, "Insert Into Club (Matric, Code_comite, Nom_reduit) Values (" + std::to_string(c * 1000 + k) +
                       ", 'C" + std::to_string(c) + "', 'CLUB " + std::to_string(c * 1000 + k) + "')");
    Exec(m_db, "Commit");
    m_base = std::make_unique<CBase>();
    m_engine->ReadSchema(m_base.get());
    if (!m_base->LoadReferenceTables()) abort();

    unsigned seed = 2027;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    std::ofstream out(file("vsn.txt"), std::ios::binary);
    for (int i = 0; i < licensees; ++i) {
      Licensee l{std::to_string(100000 + i), "NOM" + std::to_string(next() % 5000), "Prenom",
                 next() % 2 ? "F" : "M", std::to_string(1960 + next() % 50) + "/01/01", "2028/06/30",
                 std::to_string(next() % 50000 / 100.0).substr(0, 6), std::to_string(i + 1), next() % 10 ? "1" : "2",
                 static_cast<int>(1 + next() % 20), static_cast<int>(1 + next() % 50)};
      out << i << "|A|" << l.code << "|" << l.nom << "|" << l.prenom << "|" << l.sexe << "|" << l.naissance << "|"
          << l.comite << "|" << l.club << "|" << l.validite << "|" << l.pts << "|" << l.clt << "|" << l.pen << "\r\n";
      m_licensees.push_back(l);
    }
  }

  ~ListDatabase() {
    m_base.reset();
    theSqlDriver.SetLocalEngine(nullptr);
    theSqlDriver.SetCurrentEngine(nullptr);
    sqlite3_close(m_db);
    std::system(("rm -rf '" + m_folder + "'").c_str());
  }

  void Empty() {
    Exec(m_db, "Delete From Coureur");
    Exec(m_db, "Delete From Classement_Coureur");
  }

  // The same work as the import: the list file read and split, the club of
  // each licensee from a table read once, the same rows written through two
  // prepared statements in one transaction with the database's own
  // synchronisation.
  void Floor() {
    sqlite3_stmt* clubs = nullptr;
    std::vector<std::pair<std::string, std::string>> club(21 * 1000);
    sqlite3_prepare_v2(m_db, "Select Matric, Code_comite, Nom_reduit From Club", -1, &clubs, nullptr);
    while (sqlite3_step(clubs) == SQLITE_ROW)
      club[sqlite3_column_int(clubs, 0)] = {reinterpret_cast<const char*>(sqlite3_column_text(clubs, 1)),
                                            reinterpret_cast<const char*>(sqlite3_column_text(clubs, 2))};
    sqlite3_finalize(clubs);
    // The database's own synchronisation, as the import keeps it.
    Exec(m_db, "Begin");
    Exec(m_db, "Delete From Classement_Coureur Where Type_classement = 'FAU' And Code_liste = 215");
    sqlite3_stmt* coureur = nullptr;
    sqlite3_stmt* classement = nullptr;
    sqlite3_prepare_v2(m_db,
                       "Insert Or Replace Into Coureur (Code_coureur, Nom, Prenom, Sexe, Naissance, Date_validite, "
                       "Code_nation, Code_comite, Code_club, Club, Date_synchronisation, Dir_lic, Code_saison) "
                       "Values (?, ?, ?, ?, ?, ?, 'FRA', ?, ?, ?, '2027-07-01', ?, '2021')",
                       -1, &coureur, nullptr);
    sqlite3_prepare_v2(m_db,
                       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts, Clt, Pen) "
                       "Values (?, 'FAU', 215, ?, ?, ?)",
                       -1, &classement, nullptr);
    // The list file read line by line and split at its bars, as the import
    // reads it.
    std::ifstream in(file("vsn.txt"), std::ios::binary);
    std::string line;
    std::vector<std::string> f;
    Licensee l;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      f.clear();
      size_t start = 0;
      for (size_t i = 0; i <= line.size(); ++i)
        if (i == line.size() || line[i] == '|') {
          f.emplace_back(line, start, i - start);
          start = i + 1;
        }
      if (f.size() < 13) continue;
      l.code = f[2], l.nom = f[3], l.prenom = f[4], l.sexe = f[5], l.naissance = f[6];
      l.comite = std::atoi(f[7].c_str()), l.club = std::atoi(f[8].c_str());
      l.validite = f[9], l.pts = f[10], l.clt = f[11], l.pen = f[12];
      const std::string code = "VSN" + l.code;
      const int matric = l.comite * 1000 + l.club;
      sqlite3_bind_text(coureur, 1, code.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(coureur, 2, l.nom.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(coureur, 3, l.prenom.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(coureur, 4, l.sexe.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(coureur, 5, l.naissance.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(coureur, 6, l.validite.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(coureur, 7, club[matric].first.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_int(coureur, 8, matric);
      sqlite3_bind_text(coureur, 9, club[matric].second.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_int(coureur, 10, l.pen == "2" ? 2 : 1);
      sqlite3_step(coureur);
      sqlite3_reset(coureur);
      sqlite3_bind_text(classement, 1, code.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(classement, 2, std::atof(l.pts.c_str()));
      sqlite3_bind_int(classement, 3, std::atoi(l.clt.c_str()));
      sqlite3_bind_double(classement, 4, std::atof(l.pen.c_str()));
      sqlite3_step(classement);
      sqlite3_reset(classement);
    }
    sqlite3_finalize(coureur);
    sqlite3_finalize(classement);
    Exec(m_db, "Commit");
  }

  CBase& base() { return *m_base; }
  int Count(const char* table) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(m_db, (std::string("Select count(*) From ") + table).c_str(), -1, &s, nullptr);
    sqlite3_step(s);
    const int n = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return n;
  }
  std::string file(const char* name) const { return m_folder + "/" + name; }

 private:
  std::string m_folder;
  sqlite3* m_db = nullptr;
  CSqlSqlite* m_engine = nullptr;  // owned by the registry
  std::unique_ptr<CBase> m_base;
  std::vector<Licensee> m_licensees;
};

void BM_RankingListImport(benchmark::State& state) {
  const int licensees = static_cast<int>(state.range(0));
  ListDatabase db(licensees);
  const std::string path = db.file("vsn.txt");
  double import = 0, floor = 0;
  // The rows' raw size: the list file's bytes.
  std::ifstream list(path, std::ios::binary | std::ios::ate);
  const double rawMb = static_cast<double>(list.tellg()) / (1024.0 * 1024.0);
  double heldMb = 0;
  for (auto _ : state) {
    const MemoryMark memory;
    auto t0 = Clock::now();
    {
      CImportation job(nullptr, &db.base());
      if (!job.ImportListeVsnAlpine(path.c_str(), "215", "2027/07/01")) abort();
    }
    auto t1 = Clock::now();
    heldMb = memory.HeldMb();
    if (db.Count("Coureur") != licensees || db.Count("Classement_Coureur") != licensees) abort();
    state.PauseTiming();
    db.Empty();
    state.ResumeTiming();
    auto t2 = Clock::now();
    db.Floor();
    auto t3 = Clock::now();
    if (db.Count("Coureur") != licensees) abort();
    state.PauseTiming();
    db.Empty();
    state.ResumeTiming();
    import += std::chrono::duration<double, std::milli>(t1 - t0).count();
    floor += std::chrono::duration<double, std::milli>(t3 - t2).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["import_ms"] = import / n;
  state.counters["floor_ms"] = floor / n;
  state.counters["rows_per_s"] = 2.0 * licensees / (import / n / 1000.0);
  state.counters["ratio"] = import / floor;
  state.counters["peak_rss_mb"] = MemoryMark::PeakMb();
  state.counters["held_mb"] = heldMb;
  state.counters["raw_mb"] = rawMb;
  state.counters["held_over_raw"] = heldMb / rawMb;
}
BENCHMARK(BM_RankingListImport)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
