// The duplication jobs on an event of 5,000 competitors and two runs, on an
// SQLite file and on MariaDB: a total duplication, a merge of the entries
// with all their results into an empty event, and an import of run times by
// bib; each beside the same rows copied by plain "Insert ... Select" (the
// bibs matched through a keyed table) in one transaction through the
// database's own client library. Counters per job:
// "<job>_ms", "<job>_floor_ms" and "<job>_ratio" (bench/BenchDatabases.h
// says which time); on MariaDB also "<job>_cpu_ms" and "<job>_floor_cpu_ms",
// the client's own share of the wall clock's time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchDatabases.h"
#include "frame/Base.h"
#include "platform/UserInterface.h"
#include "platform/window/ScriptedInput.h"
#include "start/DuplicationJobs.h"
#include "start/MergeJobs.h"

namespace {

constexpr int kCompetitors = 5000;

std::string Code(int i) { return BenchCode(i); }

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

// The merge by bib done raw: the rows the road reads (the source's timed
// run-1 rows and entries, which it leaves in the cached tables, and the
// target's entries) read whole; the first target entry of each bib in a
// keyed table (the road's lookup); then, for the run rows matched through
// their entries' bibs, the target's rows of those competitors deleted, the
// rows copied whole under the target's codes, and the entries' Critere and
// Medaille carried over, as the road writes them. The floors read each
// statement beginning "Select" row by row.
std::vector<std::string> ByBibFloor(CBase& base, bool server) {
  const std::string matched = " Resultat_Manche m Join Resultat s On s.Code_evenement = 1 And s.Code_coureur = "
                              "m.Code_coureur Join benchbib b On b.Dossard = s.Dossard";
  const std::string timed = "m.Code_evenement = 1 And m.Code_manche = 1 And m.Tps_chrono != 0";
  CSqlTable* runs = base.GetTable("Resultat_Manche");
  std::string names, values;
  for (int c = 0; c < runs->GetNbColumns(); ++c) {
    const std::string name = runs->GetColumnNameAt(c).str();
    names += (c ? ", " : "") + name;
    values += (c ? ", " : "") + (name == "Code_evenement" ? "2"
                                 : name == "Code_coureur" ? "b.Code_coureur"
                                 : name == "Code_manche"  ? "1"
                                                          : "m." + name);
  }
  const std::string insert = "Insert Into Resultat_Manche (" + names + ") Select " + values + " From" + matched +
                             " Where " + timed;
  const std::vector<std::string> reads = {"Select * From Resultat_Manche m Where " + timed,
                                          "Select * From Resultat Where Code_evenement = 1",
                                          "Select * From Resultat Where Code_evenement = 2"};
  std::vector<std::string> sql(reads);
  if (server)
    sql.insert(sql.end(), {"Create Temporary Table benchbib (Dossard Int Primary Key, Code_coureur Varchar(20))",
            "Insert Ignore Into benchbib Select Dossard, Code_coureur From Resultat Where Code_evenement = 2 And "
            "Dossard Is Not Null",
            "Delete r From" + matched + " Join Resultat_Manche r On r.Code_evenement = 2 And r.Code_manche = 1 And " +
                "r.Code_coureur = b.Code_coureur Where " + timed,
            insert,
            "Update" + matched + " Join Resultat t On t.Code_evenement = 2 And t.Code_coureur = b.Code_coureur Set " +
                "t.Critere = s.Critere, t.Medaille = s.Medaille Where " + timed,
            "Drop Temporary Table benchbib"});
  else
    sql.insert(sql.end(), {"Create Temp Table benchbib (Dossard Integer Primary Key, Code_coureur Text)",
          "Insert Or Ignore Into benchbib Select Dossard, Code_coureur From Resultat Where Code_evenement = 2 And "
          "Dossard Is Not Null",
          "Delete From Resultat_Manche Where Code_evenement = 2 And Code_manche = 1 And Code_coureur In (Select "
          "b.Code_coureur From" + matched + " Where " + timed + ")",
          insert,
          "Update Resultat As t Set Critere = s.Critere, Medaille = s.Medaille From" + matched + " Where " + timed +
              " And t.Code_evenement = 2 And t.Code_coureur = b.Code_coureur",
          "Drop Table benchbib"});
  return sql;
}

// The three jobs and their floors, each round on the same two events; what
// a round wrote is deleted (untimed) before the next. `floor` runs
// statements in one transaction through the raw client.
void RunRounds(benchmark::State& state, CSqlEngine* engine, bool server,
               const std::function<void(const std::vector<std::string>&)>& floor) {
  CBase base;
  engine->ReadSchema(&base);
  base.SetCodeSaisonBase("2027");
  if (!base.LoadReferenceTables()) abort();
  ScriptedUser user;
  user.AllowAny();
  double job[3] = {}, raw[3] = {}, jobCpu[3] = {}, rawCpu[3] = {};
  // This thread's share beside the clock's: on the server what is not the
  // client's is the server's or the wait between them.
  auto lap = [&](double* sums, double* cpus, int i, const Stopwatch& watch) {
    const Stopwatch::Lap l = watch.Elapsed();
    sums[i] += LapMs(l, server);
    cpus[i] += l.cpu * 1e3;
  };
  int copy = 1000;
  for (auto _ : state) {
    // Total duplication.
    base.LoadEvenement(1);
    base.LoadEpreuves(1);
    Stopwatch watch;
    const int code = DuplicateEvenement(&base, nullptr, true);
    lap(job, jobCpu, 0, watch);
    if (code < 0) abort();
    // Negative codes: the floor's copies never take the number the next job would.
    const std::string to = std::to_string(-(++copy));
    watch.Restart();
    floor({"Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison, Code_local) Select " + to +
               ", Nom, Code_activite, Code_entite, Code_saison, Code From Evenement Where Code = 1",
           InsertSelect(base, "Epreuve", to, "Code_evenement = 1"),
           InsertSelect(base, "Resultat", to, "Code_evenement = 1"),
           InsertSelect(base, "Resultat_Manche", to, "Code_evenement = 1")});
    lap(raw, rawCpu, 0, watch);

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
    watch.Restart();
    if (RunMerge(&base, nullptr, 2, merge) != 1) abort();
    lap(job, jobCpu, 1, watch);
    engine->Execute("Delete From Resultat Where Code_evenement = 2 And Code_coureur Like 'VSN%'");
    engine->Execute("Delete From Resultat_Manche Where Code_evenement = 2");
    watch.Restart();
    floor({InsertSelect(base, "Resultat", "2", "Code_evenement = 1"),
           InsertSelect(base, "Resultat_Manche", "2", "Code_evenement = 1")});
    lap(raw, rawCpu, 1, watch);

    // Run 1's times by bib into event 2's own entries.
    engine->Execute("Delete From Resultat Where Code_evenement = 2 And Code_coureur Like 'VSN%'");
    engine->Execute("Delete From Resultat_Manche Where Code_evenement = 2");
    base.LoadEvenement(2);
    base.LoadEpreuves(2);
    MergeRequest bib;
    bib.choice = 11;
    bib.course = "1";
    watch.Restart();
    if (RunMerge(&base, nullptr, 2, bib) != 1) abort();
    lap(job, jobCpu, 2, watch);
    engine->Execute("Delete From Resultat_Manche Where Code_evenement = 2");
    watch.Restart();
    floor(ByBibFloor(base, server));
    lap(raw, rawCpu, 2, watch);
  }
  const double n = static_cast<double>(state.iterations());
  const char* names[] = {"total", "merge", "bybib"};
  for (int i = 0; i < 3; ++i) {
    state.counters[std::string(names[i]) + "_ms"] = job[i] / n;
    state.counters[std::string(names[i]) + "_floor_ms"] = raw[i] / n;
    state.counters[std::string(names[i]) + "_ratio"] = job[i] / raw[i];
    if (server) {
      state.counters[std::string(names[i]) + "_cpu_ms"] = jobCpu[i] / n;
      state.counters[std::string(names[i]) + "_floor_cpu_ms"] = rawCpu[i] / n;
    }
  }
}

void BM_DuplicationJobsSqlite(benchmark::State& state) {
  SqliteBench bench("nivalo_dupli_bench");
  sqlite3* db = bench.db();
  FillEvents(*bench.engine());
  RunRounds(state, bench.engine(), false, [&](const std::vector<std::string>& sql) {
    Exec(db, "Begin Immediate");
    for (const std::string& s : sql) {
      if (s.rfind("Select", 0) != 0) {
        Exec(db, s);
        continue;
      }
      sqlite3_stmt* read = nullptr;
      if (sqlite3_prepare_v2(db, s.c_str(), -1, &read, nullptr) != SQLITE_OK) abort();
      std::vector<std::string> row;
      while (sqlite3_step(read) == SQLITE_ROW) {
        row.clear();
        for (int c = 0; c < sqlite3_column_count(read); ++c) {
          const int type = sqlite3_column_type(read, c);
          if (type == SQLITE_INTEGER)
            row.push_back(std::to_string(sqlite3_column_int64(read, c)));
          else if (type == SQLITE_FLOAT)
            row.push_back(std::to_string(sqlite3_column_double(read, c)));
          else if (type == SQLITE_NULL)
            row.emplace_back();
          else
            row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(read, c)));
        }
        benchmark::DoNotOptimize(row.data());
      }
      sqlite3_finalize(read);
    }
    Exec(db, "Commit");
  });
}
BENCHMARK(BM_DuplicationJobsSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DuplicationJobsMariaDb(benchmark::State& state) {
  MariaDbBench bench(state, "nivalo_bench_dupli");
  if (!bench.ok()) return;
  FillEvents(*bench.engine());
  MYSQL* raw = bench.raw();
  RunRounds(state, bench.engine(), true, [&](const std::vector<std::string>& sql) {
    Query(raw, "Start Transaction");
    for (const std::string& s : sql) {
      Query(raw, s);
      if (s.rfind("Select", 0) != 0) continue;
      MYSQL_RES* result = mysql_store_result(raw);
      if (!result) abort();
      const unsigned columns = mysql_num_fields(result);
      std::vector<std::string> row;
      while (MYSQL_ROW values = mysql_fetch_row(result)) {
        const unsigned long* lengths = mysql_fetch_lengths(result);
        row.clear();
        for (unsigned c = 0; c < columns; ++c)
          row.emplace_back(values[c] ? std::string(values[c], lengths[c]) : std::string());
        benchmark::DoNotOptimize(row.data());
      }
      mysql_free_result(result);
    }
    Query(raw, "Commit");
  });
}
BENCHMARK(BM_DuplicationJobsMariaDb)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
