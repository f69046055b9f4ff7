// A BIBO pass of the later-run start list and an interval preparation of
// 2,000 competitors, on an SQLite file and on MariaDB, beside raw updates of
// the same rows in one transaction through the databases' own client
// libraries. Counters per road: "bibo_ms", "interval_ms", their floors
// "bibo_floor_ms", "interval_floor_ms", and the ratios. MariaDB is the
// server that scripts/bench.sh starts (or the one named by
// NIVALO_MYSQL_SOCKET, NIVALO_MYSQL_USER and NIVALO_MYSQL_PASSWORD).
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
#include "platform/cp1252.h"
#include "platform/window/ScriptedInput.h"
#include "sql/mysql/SqlMySql.h"
#include "start/ListDepartAlp.h"
#include "start/ListDepartNor.h"

namespace {

constexpr int kCompetitors = 2000;

std::string Code(int i) { return "VSN" + std::to_string(100000 + i); }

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

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// The floors: `ranks` writes run 2's ranks, `times` run 1's start times.
void RunRounds(benchmark::State& state, CSqlEngine* engine, const std::function<void()>& ranks,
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
    auto t0 = std::chrono::steady_clock::now();
    if (!alp.PrepareBibo()) abort();
    auto t1 = std::chrono::steady_clock::now();
    ranks();
    auto t2 = std::chrono::steady_clock::now();
    bibo += Ms(t0, t1);
    biboFloor += Ms(t1, t2);

    engine->Execute("Update Resultat_Manche Set Heure_depart = null");
    ScriptedUser interactive;
    interactive.ExpectDialog("Heures de Départ"_w, [&](HWND w) {
      interactive.ExpectDialog("Préparation Heures de Départ"_w, [](HWND p) { DialogDriver(p).Press(VK_F2); });
      const auto s0 = std::chrono::steady_clock::now();
      DialogDriver(w).Press(VK_F6);
      const auto s1 = std::chrono::steady_clock::now();
      times();
      const auto s2 = std::chrono::steady_clock::now();
      interval += Ms(s0, s1);
      intervalFloor += Ms(s1, s2);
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
  const std::string file =
      std::filesystem::temp_directory_path() / ("nivalo_start_orders_bench_" + std::to_string(getpid()));
  std::filesystem::remove(file);
  sqlite3* db = nullptr;
  CSqlSqlite* engine = OpenBenchDatabase(file, &db);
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
      state, engine,
      [&] { floor("Update Resultat_Manche Set Rang = ? Where Code_evenement = 1 And Code_manche = 2 And Code_coureur = ?"); },
      [&] {
        floor("Update Resultat_Manche Set Heure_depart = ? Where Code_evenement = 1 And Code_manche = 1 And "
              "Code_coureur = ?");
      });
  theSqlDriver.SetLocalEngine(nullptr);
  theSqlDriver.SetCurrentEngine(nullptr);
  sqlite3_close(db);
  std::filesystem::remove(file);
}
BENCHMARK(BM_StartOrdersSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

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

void BM_StartOrdersMariaDb(benchmark::State& state) {
  if (!std::getenv("NIVALO_MYSQL_SOCKET") || !std::getenv("NIVALO_MYSQL_USER")) {
    state.SkipWithError("no MariaDB server (scripts/bench.sh starts one)");
    return;
  }
  const std::string name = "nivalo_bench_start_" + std::to_string(getpid());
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
  FillEvent(*engine);
  auto floor = [&](const char* column, int run) {
    Query(raw, "Start Transaction");
    for (int i = 0; i < kCompetitors; ++i)
      Query(raw, std::string("Update Resultat_Manche Set ") + column + " = " + std::to_string(36000000 + i * 30000) +
                     " Where Code_evenement = 1 And Code_manche = " + std::to_string(run) + " And Code_coureur = '" +
                     Code(i) + "'");
    Query(raw, "Commit");
  };
  RunRounds(state, engine, [&] { floor("Rang", 2); }, [&] { floor("Heure_depart", 1); });
  theSqlDriver.SetLocalEngine(nullptr);
  theSqlDriver.SetCurrentEngine(nullptr);
  mysql_close(raw);
  mysql_close(host);
  Query(admin, "Drop Database " + name);
  mysql_close(admin);
}
BENCHMARK(BM_StartOrdersMariaDb)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
