// The duplication jobs on an event of 5,000 competitors and two runs, on an
// SQLite file and on MariaDB: a total duplication, a merge of the entries
// with all their results into an empty event, and an import of run times by
// bib; each beside the same rows copied by plain "Insert ... Select" in one
// transaction through the database's own client library. Counters per job:
// "<job>_ms", "<job>_floor_ms" and "<job>_ratio". MariaDB is the server that
// scripts/bench.sh starts (or the one named by NIVALO_MYSQL_SOCKET,
// NIVALO_MYSQL_USER and NIVALO_MYSQL_PASSWORD).
#include <benchmark/benchmark.h>
#include <mysql.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchSqlite.h"
#include "frame/Base.h"
#include "platform/UserInterface.h"
#include "platform/window/ScriptedInput.h"
#include "sql/mysql/SqlMySql.h"
#include "start/DuplicationJobs.h"
#include "start/MergeJobs.h"

namespace {

constexpr int kCompetitors = 5000;

std::string Code(int i) { return "VSN" + std::to_string(100000 + i); }

// Event 1 (two runs, every competitor timed in both) and event 2, the
// merge's target, with the same bibs under other codes, in one transaction.
void FillEvents(CSqlEngine& engine) {
  std::vector<std::string> sql;
  for (int e : {1, 2})
    for (const std::string& s :
         {"Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values (" + std::to_string(e) +
              ", 'Bench', 'ALP', 'VSN', '2027')",
          "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
          "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche) Values (" +
              std::to_string(e) + ", 1, 'ALP', 'VSN', '2027', 'GS', 'G', '*', 'T', 2)"})
      sql.push_back(s);
  for (int first = 0; first < kCompetitors; first += 250) {
    std::string entries, bibs, runs;
    for (int i = first; i < first + 250 && i < kCompetitors; ++i) {
      const std::string sep = entries.empty() ? "" : ", ";
      entries += sep + "(1, '" + Code(i) + "', " + std::to_string(i + 1) + ", 'NOM" + std::to_string(i) + "', 'P', '" +
                 (i % 2 ? "M" : "F") + "', " + std::to_string(1990 + i % 20) + ", 'C" + std::to_string(i % 7) + "')";
      bibs += sep + "(2, 'T" + Code(i) + "', " + std::to_string(i + 1) + ", 'NOM" + std::to_string(i) + "', 'P', 'F', " +
              "2000, null)";
      runs += sep + "(1, '" + Code(i) + "', 1, " + std::to_string(60000 + i * 10) + "), (1, '" + Code(i) + "', 2, " +
              std::to_string(61000 + i * 10) + ")";
    }
    const std::string head = "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, "
                             "Critere) Values ";
    sql.push_back(head + entries);
    sql.push_back(head + bibs);
    sql.push_back("Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values " + runs);
  }
  engine.Begin();
  for (const std::string& s : sql)
    if (!engine.Execute(s.c_str())) abort();
  engine.Commit();
}

// "Insert Into t (columns) Select <to>, the other columns From t Where
// Code_evenement = <from>", the columns of the cached table.
std::string InsertSelect(CBase& base, const char* table, const std::string& to, const std::string& where) {
  CSqlTable* t = base.GetTable(table);
  std::string names, values;
  for (int c = 0; c < t->GetNbColumns(); ++c) {
    const std::string name = t->GetColumnNameAt(c).str();
    names += (c ? ", " : "") + name;
    values += (c ? ", " : "") + (name == "Code_evenement" ? to : name);
  }
  return "Insert Into " + std::string(table) + " (" + names + ") Select " + values + " From " + table + " Where " +
         where;
}

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// The three jobs and their floors, each round on the same two events; what
// a round wrote is deleted (untimed) before the next. `floor` runs
// statements in one transaction through the raw client.
void RunRounds(benchmark::State& state, CSqlEngine* engine, const std::function<void(const std::vector<std::string>&)>& floor) {
  CBase base;
  engine->ReadSchema(&base);
  base.SetCodeSaisonBase("2027");
  if (!base.LoadReferenceTables()) abort();
  ScriptedUser user;
  user.AllowAny();
  double job[3] = {}, raw[3] = {};
  int copy = 1000;
  for (auto _ : state) {
    // Total duplication.
    base.LoadEvenement(1);
    base.LoadEpreuves(1);
    auto t0 = std::chrono::steady_clock::now();
    const int code = DuplicateEvenement(&base, nullptr, true);
    auto t1 = std::chrono::steady_clock::now();
    if (code < 0) abort();
    // Negative codes: the floor's copies never take the number the next job would.
    const std::string to = std::to_string(-(++copy));
    floor({"Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison, Code_local) Select " + to +
               ", Nom, Code_activite, Code_entite, Code_saison, Code From Evenement Where Code = 1",
           InsertSelect(base, "Epreuve", to, "Code_evenement = 1"),
           InsertSelect(base, "Resultat", to, "Code_evenement = 1"),
           InsertSelect(base, "Resultat_Manche", to, "Code_evenement = 1")});
    auto t2 = std::chrono::steady_clock::now();
    job[0] += Ms(t0, t1);
    raw[0] += Ms(t1, t2);

    // The entries with all their results into event 2.
    engine->Execute("Delete From Resultat Where Code_evenement = 2 And Code_coureur Like 'VSN%'");
    engine->Execute("Delete From Resultat_Manche Where Code_evenement = 2");
    base.LoadEvenement(2);
    base.LoadEpreuves(2);
    user.ExpectDialog("Filtrage des Concurrents", [](HWND w) { DialogDriver(w).Press(VK_F2); });
    MergeRequest merge;
    merge.choice = 9;
    merge.course = "1";
    merge.updateCategories = false;
    merge.updatePoints = false;
    t0 = std::chrono::steady_clock::now();
    if (RunMerge(&base, nullptr, 2, merge) != 1) abort();
    t1 = std::chrono::steady_clock::now();
    engine->Execute("Delete From Resultat Where Code_evenement = 2 And Code_coureur Like 'VSN%'");
    engine->Execute("Delete From Resultat_Manche Where Code_evenement = 2");
    t2 = std::chrono::steady_clock::now();
    floor({InsertSelect(base, "Resultat", "2", "Code_evenement = 1"),
           InsertSelect(base, "Resultat_Manche", "2", "Code_evenement = 1")});
    auto t3 = std::chrono::steady_clock::now();
    job[1] += Ms(t0, t1);
    raw[1] += Ms(t2, t3);

    // Run 1's times by bib into event 2's own entries.
    engine->Execute("Delete From Resultat Where Code_evenement = 2 And Code_coureur Like 'VSN%'");
    engine->Execute("Delete From Resultat_Manche Where Code_evenement = 2");
    base.LoadEvenement(2);
    base.LoadEpreuves(2);
    MergeRequest bib;
    bib.choice = 11;
    bib.course = "1";
    t0 = std::chrono::steady_clock::now();
    if (RunMerge(&base, nullptr, 2, bib) != 1) abort();
    t1 = std::chrono::steady_clock::now();
    engine->Execute("Delete From Resultat_Manche Where Code_evenement = 2");
    t2 = std::chrono::steady_clock::now();
    floor({"Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Select 2, t.Code_coureur, "
           "1, m.Tps_chrono From Resultat_Manche m Join Resultat s On s.Code_evenement = 1 And s.Code_coureur = "
           "m.Code_coureur Join Resultat t On t.Code_evenement = 2 And t.Dossard = s.Dossard Where m.Code_evenement = 1 "
           "And m.Code_manche = 1 And m.Tps_chrono != 0"});
    t3 = std::chrono::steady_clock::now();
    job[2] += Ms(t0, t1);
    raw[2] += Ms(t2, t3);
  }
  const double n = static_cast<double>(state.iterations());
  const char* names[] = {"total", "merge", "bybib"};
  for (int i = 0; i < 3; ++i) {
    state.counters[std::string(names[i]) + "_ms"] = job[i] / n;
    state.counters[std::string(names[i]) + "_floor_ms"] = raw[i] / n;
    state.counters[std::string(names[i]) + "_ratio"] = job[i] / raw[i];
  }
}

void BM_DuplicationJobsSqlite(benchmark::State& state) {
  const std::string file = std::filesystem::temp_directory_path() / ("nivalo_dupli_bench_" + std::to_string(getpid()));
  std::filesystem::remove(file);
  sqlite3* db = nullptr;
  CSqlSqlite* engine = OpenBenchDatabase(file, &db);
  FillEvents(*engine);
  RunRounds(state, engine, [&](const std::vector<std::string>& sql) {
    Exec(db, "Begin Immediate");
    for (const std::string& s : sql) Exec(db, s);
    Exec(db, "Commit");
  });
  theSqlDriver.SetLocalEngine(nullptr);
  theSqlDriver.SetCurrentEngine(nullptr);
  sqlite3_close(db);
  std::filesystem::remove(file);
}
BENCHMARK(BM_DuplicationJobsSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

MYSQL* Connect(const char* database) {
  const char* socket = std::getenv("NIVALO_MYSQL_SOCKET");
  const char* user = std::getenv("NIVALO_MYSQL_USER");
  const char* password = std::getenv("NIVALO_MYSQL_PASSWORD");
  MYSQL* h = mysql_init(nullptr);
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "latin1");
  if (!mysql_real_connect(h, nullptr, user, password, database, 0, socket, 0)) {
    mysql_close(h);
    return nullptr;
  }
  return h;
}

void Query(MYSQL* h, const std::string& sql) {
  if (mysql_real_query(h, sql.c_str(), sql.size()) != 0) {
    fprintf(stderr, "bench: %s: %s\n", sql.c_str(), mysql_error(h));
    abort();
  }
}

void BM_DuplicationJobsMariaDb(benchmark::State& state) {
  if (!std::getenv("NIVALO_MYSQL_SOCKET") || !std::getenv("NIVALO_MYSQL_USER")) {
    state.SkipWithError("no MariaDB server (scripts/bench.sh starts one)");
    return;
  }
  const std::string name = "nivalo_bench_dupli_" + std::to_string(getpid());
  MYSQL* admin = Connect(nullptr);
  if (!admin) {
    state.SkipWithError("cannot reach the MariaDB server");
    return;
  }
  Query(admin, "Create Database " + name + " Character Set latin1");
  MYSQL* host = Connect(name.c_str());
  MYSQL* raw = Connect(name.c_str());
  auto* engine = new CSqlMySqlChrono("MySQL");
  engine->Attach(host);
  theSqlDriver.SetLocalEngine(engine);
  theSqlDriver.SetCurrentEngine(engine);
  if (!schema::CreateReferenceSchema(*engine)) abort();
  FillEvents(*engine);
  RunRounds(state, engine, [&](const std::vector<std::string>& sql) {
    Query(raw, "Start Transaction");
    for (const std::string& s : sql) Query(raw, s);
    Query(raw, "Commit");
  });
  theSqlDriver.SetLocalEngine(nullptr);
  theSqlDriver.SetCurrentEngine(nullptr);
  mysql_close(raw);
  mysql_close(host);
  Query(admin, "Drop Database " + name);
  mysql_close(admin);
}
BENCHMARK(BM_DuplicationJobsMariaDb)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
