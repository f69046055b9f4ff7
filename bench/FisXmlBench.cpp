// Writing the FIS XML results file of a race of 5,000 competitors with two
// runs (computing its results, building the document, saving it), and
// reading it back into a new event of the SQLite database, beside parsing
// the same file with expat alone (no tree, handlers that only count), in
// the same run. Counters: "write_ms", "read_ms", "expat_ms" per iteration,
// and "ratio", the write and read time over the expat time.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/Stopwatch.h"
#include "bench/BenchSqlite.h"
#include "exchange/Echange.h"
#include "frame/Base.h"
#include "frame/ReferenceSchema.h"
#include "platform/Files.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"

namespace {

using Clock = ThreadCpuClock;  // thread CPU time: the ratios do not move with the machine's load

// One alpine race of two runs with `competitors` entries, a few statuses.
class FisDatabase {
 public:
  explicit FisDatabase(int competitors) {
    char folder[] = "/tmp/nivalo-fis-bench-XXXXXX";
    m_folder = mkdtemp(folder);
    m_engine = OpenBenchDatabase(m_folder + "/race.db", &m_db);
    Exec(m_db, "Begin");
    Exec(m_db, "Insert Into Evenement (Code, Nom, Station, Code_activite, Code_entite, Code_saison, Code_liste) "
               "Values (1, 'Bench', 'Station', 'ALP', 'VSN', '2027', 27)");
    Exec(m_db, "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
               "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Date_epreuve, "
               "Fichier_transfert) Values (1, 1, 'ALP', 'VSN', '2027', 'GS', 'G', '*', 'T', 2, '2027/01/16', 'X1')");
    Exec(m_db, "Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Code_international, "
               "Format_temps, Facteur_f) Values ('ALP', 'VSN', '2027', 'GS', 'GS', '[P10]%-1m%2s.%2f', 1010)");
    sqlite3_stmt* entry = nullptr;
    sqlite3_prepare_v2(m_db,
                       "Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, "
                       "Nation, Comite, Club) Values (1, ?, ?, ?, 'Pr\xE9nom', ?, ?, 'FRA', 'MB', 'Club')",
                       -1, &entry, nullptr);
    sqlite3_stmt* run = nullptr;
    sqlite3_prepare_v2(m_db,
                       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) "
                       "Values (1, ?, ?, ?)",
                       -1, &run, nullptr);
    unsigned seed = 2027;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int i = 0; i < competitors; ++i) {
      const std::string code = "VSN" + std::to_string(100000 + i);
      const std::string nom = "NOM" + std::to_string(next() % 5000);
      sqlite3_bind_text(entry, 1, code.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(entry, 2, i + 1);
      sqlite3_bind_text(entry, 3, nom.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(entry, 4, next() % 2 ? "F" : "M", -1, SQLITE_STATIC);
      sqlite3_bind_int(entry, 5, 1990 + static_cast<int>(next() % 20));
      sqlite3_step(entry);
      sqlite3_reset(entry);
      for (int m = 1; m <= 2; ++m) {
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
    Exec(m_db, "Commit");
    m_base = std::make_unique<CBase>();
    m_engine->ReadSchema(m_base.get());
    if (!m_base->LoadReferenceTables()) abort();
  }

  ~FisDatabase() {
    m_base.reset();
    theSqlDriver.SetLocalEngine(nullptr);
    theSqlDriver.SetCurrentEngine(nullptr);
    sqlite3_close(m_db);
    std::system(("rm -rf '" + m_folder + "'").c_str());
  }

  CBase& base() { return *m_base; }
  sqlite3* db() const { return m_db; }
  std::string file(const char* name) const { return m_folder + "/" + name; }

 private:
  std::string m_folder;
  sqlite3* m_db = nullptr;
  CSqlSqlite* m_engine = nullptr;  // owned by the registry
  std::unique_ptr<CBase> m_base;
};

struct Counts {
  long elements = 0;
  long bytes = 0;
};

void CountStart(void* data, const XML_Char*, const XML_Char**) { ++static_cast<Counts*>(data)->elements; }
void CountEnd(void*, const XML_Char*) {}
void CountText(void* data, const XML_Char*, int len) { static_cast<Counts*>(data)->bytes += len; }

long ExpatAlone(const std::string& bytes) {
  Counts counts;
  XML_Parser p = XML_ParserCreate(nullptr);
  XML_SetUserData(p, &counts);
  XML_SetElementHandler(p, CountStart, CountEnd);
  XML_SetCharacterDataHandler(p, CountText);
  if (XML_Parse(p, bytes.data(), static_cast<int>(bytes.size()), 1) != XML_STATUS_OK) abort();
  XML_ParserFree(p);
  return counts.elements;
}

void BM_FisXmlWriteAndRead(benchmark::State& state) {
  FisDatabase db(5000);
  const std::string path = db.file("race.xml");
  double write = 0, read = 0, expat = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    db.base().LoadEvenement(1);
    db.base().LoadEpreuves(1);
    {
      CImportation job(nullptr, &db.base());
      job.SetFileName(path.c_str());
      if (!job.WriteFisresults()) abort();
    }
    auto t1 = Clock::now();
    {
      CImportation job(nullptr, &db.base());
      if (!job.ImportXml(path.c_str())) abort();
    }
    auto t2 = Clock::now();
    std::string bytes;
    Files::ReadAll(path.c_str(), bytes);
    auto t3 = Clock::now();
    benchmark::DoNotOptimize(ExpatAlone(bytes));
    auto t4 = Clock::now();
    write += std::chrono::duration<double, std::milli>(t1 - t0).count();
    read += std::chrono::duration<double, std::milli>(t2 - t1).count();
    expat += std::chrono::duration<double, std::milli>(t4 - t3).count();
    // The next round reads into an emptied database again.
    state.PauseTiming();
    Exec(db.db(), "Delete From Resultat Where Code_evenement > 1");
    Exec(db.db(), "Delete From Resultat_Manche Where Code_evenement > 1");
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["write_ms"] = write / n;
  state.counters["read_ms"] = read / n;
  state.counters["expat_ms"] = expat / n;
  state.counters["ratio"] = (write + read) / expat;
}
BENCHMARK(BM_FisXmlWriteAndRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
