// The fixing of the official results on MariaDB: a classified race of
// 5,000 and 50,000 competitors, two runs, twenty categories, fixed by the
// results table, beside its raw floor through the client library: the same
// values (read back from what the fixing wrote) loaded into a temporary
// table by 1,000-row inserts and written by one joined update, in one
// transaction. Both write onto a race without official results and take
// turns for a few rounds; each figure is the median of its rounds, on the
// wall clock (the work is the server's). Counters: "fix_ms",
// "raw_fix_ms", "fix_ratio", "fix_statements" (the updates the fixing
// sent) and "rows_per_s".
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchDatabases.h"
#include "frame/Base.h"
#include "results/SqlTableChrono.h"

namespace {

constexpr const char* kFixColumns[] = {"Clt", "Cltc", "Pts", "Tps", "Tps_chrono", "Medaille",
                                       "Tps_best", "Clt_best", "Cltc_best", "Pts_best", "Penalite"};
constexpr int kCategories = 20;
constexpr int kRounds = 3;

// Event 1: one race of two runs, its grid (even years open to both sexes,
// odd years one category per sex), the entries with both run times on a
// coarse grid so that ties occur, and a few statuses.
void FillRace(CSqlEngine& engine, int competitors) {
  std::vector<std::string> sql = {
      "Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values (1, 'Bench', 'ALP', 'VSN', "
      "'2027')",
      "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, Code_discipline, "
      "Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche) Values (1, 1, 'ALP', 'VSN', '2027', 'GS', 'G', "
      "'*', 'T', 2)",
      "Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Format_temps, Facteur_f) Values ('ALP', "
      "'VSN', '2027', 'GS', '[P10]%-1m%2s.%2f', 1010)"};
  int ordre = 0;
  auto category = [&](const std::string& code, int year, const char* sexe) {
    sql.push_back("Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Ordre, Type, "
                  "An_min, An_max, Sexe) Values ('ALP', 'VSN', '2027', 'G', '" + code + "', " +
                  std::to_string(++ordre) + ", 'C', " + std::to_string(year) + ", " + std::to_string(year) + ", '" +
                  sexe + "')");
  };
  for (int c = 0; c < kCategories; ++c) {
    if (c % 2 == 0) {
      category("C" + std::to_string(c), 1990 + c, "T");
    } else {
      category("C" + std::to_string(c) + "F", 1990 + c, "F");
      category("C" + std::to_string(c) + "M", 1990 + c, "M");
    }
  }
  unsigned seed = 2027;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  for (int first = 0; first < competitors; first += 1000) {
    std::string entries, runs;
    for (int i = first; i < first + 1000 && i < competitors; ++i) {
      const std::string code = BenchCode(i);
      const int c = static_cast<int>(next() % kCategories);
      const char* sexe = next() % 2 ? "F" : "M";
      entries += std::string(entries.empty() ? "" : ", ") + "(1, '" + code + "', " + std::to_string(i + 1) + ", 'NOM" +
                 std::to_string(next() % 5000) + "', 'Prenom', '" + sexe + "', " + std::to_string(1990 + c) + ", 'C" +
                 std::to_string(c) + (c % 2 ? sexe : "") + "', 'Club')";
      for (int m = 1; m <= 2; ++m) {
        int time = 60000 + static_cast<int>(next() % 2000) * 10;
        if (next() % 50 == 0) time = -500;
        runs += std::string(runs.empty() ? "" : ", ") + "(1, '" + code + "', " + std::to_string(m) + ", " +
                std::to_string(time) + ")";
        if (time < 0) break;
      }
    }
    sql.push_back("Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Categ, Club) "
                  "Values " + entries);
    sql.push_back("Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values " + runs);
  }
  engine.Begin();
  for (const std::string& s : sql)
    if (!engine.Execute(s.c_str())) abort();
  engine.Commit();
}

std::string FixColumnList() {
  std::string list;
  for (const char* c : kFixColumns) list += std::string(list.empty() ? "" : ", ") + c;
  return list;
}

// Takes the fixed columns back to null.
void Unfix(MYSQL* raw) {
  std::string update = "Update Resultat Set ";
  for (size_t c = 0; c < std::size(kFixColumns); ++c)
    update += std::string(c ? ", " : "") + kFixColumns[c] + " = null";
  Query(raw, update + " Where Code_evenement = 1");
}

// What the fixing wrote, each row as its SQL values "('code', v1, ...)".
std::vector<std::string> FixedRows(MYSQL* raw) {
  Query(raw, "Select Code_coureur, " + FixColumnList() + " From Resultat Where Code_evenement = 1");
  MYSQL_RES* result = mysql_store_result(raw);
  if (!result) abort();
  std::vector<std::string> rows;
  const unsigned columns = mysql_num_fields(result);
  while (MYSQL_ROW row = mysql_fetch_row(result)) {
    unsigned long* lengths = mysql_fetch_lengths(result);
    std::string values = "(";
    for (unsigned c = 0; c < columns; ++c) {
      if (c) values += ", ";
      if (!row[c]) {
        values += "null";
        continue;
      }
      std::string escaped(lengths[c] * 2 + 1, '\0');
      escaped.resize(mysql_real_escape_string(raw, escaped.data(), row[c], lengths[c]));
      values += "'" + escaped + "'";
    }
    rows.push_back(values + ")");
  }
  mysql_free_result(result);
  return rows;
}

// The floor: the same values by the raw client's bulk road.
void RawFix(MYSQL* raw, const std::vector<std::string>& rows) {
  const std::string columns = FixColumnList();
  Query(raw, "Start Transaction");
  Query(raw, "Create Temporary Table fixed_values Select Code_coureur, " + columns + " From Resultat Where 1 = 0");
  for (size_t first = 0; first < rows.size(); first += 1000) {
    std::string insert = "Insert Into fixed_values (Code_coureur, " + columns + ") Values ";
    for (size_t i = first; i < rows.size() && i < first + 1000; ++i) insert += (i > first ? ", " : "") + rows[i];
    Query(raw, insert);
  }
  std::string update = "Update Resultat r Join fixed_values v On r.Code_coureur = v.Code_coureur Set ";
  for (size_t c = 0; c < std::size(kFixColumns); ++c)
    update += std::string(c ? ", " : "") + "r." + kFixColumns[c] + " = v." + kFixColumns[c];
  Query(raw, update + " Where r.Code_evenement = 1");
  Query(raw, "Drop Temporary Table fixed_values");
  Query(raw, "Commit");
}

long SessionUpdates(CSqlEngine& engine) {
  std::unique_ptr<CSqlTable> t(engine.SelectTable(
      "Select Sum(Variable_value) From information_schema.Session_status Where Variable_name In ('COM_UPDATE', "
      "'COM_UPDATE_MULTI')"));
  return t && t->GetNbRows() == 1 ? std::atol(t->GetStringAt(0, 0)) : -1;
}

void BM_FixResultsMariaDb(benchmark::State& state) {
  const int competitors = static_cast<int>(state.range(0));
  MariaDbBench bench(state, "nivalo_bench_fix");
  if (!bench.ok()) return;
  CSqlEngine* engine = bench.engine();
  MYSQL* raw = bench.raw();
  FillRace(*engine, competitors);
  CBase base;
  engine->ReadSchema(&base);
  if (!base.LoadReferenceTables() || !base.LoadEvenement(1)) abort();
  base.LoadEpreuves(1);
  std::vector<double> fix, rawFix;
  long statements = 0;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      CSqlTableChrono table(&base, true);
      Unfix(raw);
      const long before = SessionUpdates(*engine);
      Stopwatch watch;
      if (!table.FixOfficiel()) {
        state.SkipWithError("fixing failed");
        return;
      }
      fix.push_back(LapMs(watch.Elapsed(), true));
      statements = SessionUpdates(*engine) - before;
      const std::vector<std::string> rows = FixedRows(raw);
      Unfix(raw);
      watch.Restart();
      RawFix(raw, rows);
      rawFix.push_back(LapMs(watch.Elapsed(), true));
    }
  }
  state.counters["fix_ms"] = Median(fix);
  state.counters["raw_fix_ms"] = Median(rawFix);
  state.counters["fix_ratio"] = Median(fix) / Median(rawFix);
  state.counters["fix_statements"] = static_cast<double>(statements);
  state.counters["rows_per_s"] = competitors / (Median(fix) / 1e3);
}
BENCHMARK(BM_FixResultsMariaDb)->Arg(5000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
