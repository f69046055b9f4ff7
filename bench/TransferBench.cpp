// Importing an event of 2,000 competitors with two runs each into SQLite:
// from a sectioned transfer file (the reader, its handlers and the bulk
// insert of the collected results) and from an event save file (every
// block read, then the event stored), each beside a raw floor in the same
// run (thread CPU time) that reads the same file line by line, splits each
// line at its separator and inserts the same rows through the sqlite3 C
// API with prepared statements in one transaction, with the database's own
// synchronisation. Counters: "rows_per_s" of the import, "raw_rows_per_s"
// of the floor and "ratio" (import time over floor time).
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
#include "bench/BenchSqlite.h"
#include "exchange/Echange.h"
#include "frame/Base.h"
#include "frame/ReferenceSchema.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"

namespace {

using Clock = ThreadCpuClock;  // thread CPU time: the ratios do not move with the machine's load

constexpr int kCompetitors = 2000;

std::string Time(int ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d.%02d", ms / 60000, ms / 1000 % 60, ms % 1000 / 10);
  return text;
}

// A database with the references of an alpine slalom and the transfer file
// of its race.
class TransferDatabase {
 public:
  TransferDatabase() {
    char folder[] = "/tmp/nivalo-transfer-bench-XXXXXX";
    m_folder = mkdtemp(folder);
    m_file = m_folder + "/base.db";
    m_engine = OpenBenchDatabase(m_file, &m_db);
    Exec(m_db,
         "Insert Into Niveau (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre) "
         "Values ('ALP', 'VSN', '2027', 'REG', 'Regional', 1)");
    Exec(m_db,
         "Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre, "
         "Code_international) Values ('ALP', 'VSN', '2027', 'SL', 'Slalom', 1, 'SL')");
    m_base = std::make_unique<CBase>();
    m_engine->ReadSchema(m_base.get());
    if (!m_base->LoadReferenceTables()) abort();
    m_base->SetCodeSaisonBase("2027");

    std::ofstream out(TransferPath(), std::ios::binary);
    out << "[1]\r\n2;SKI;ALPIN;X\r\n[1]\r\n[2]\r\n1;M;SL;REG\r\n2;;15/01/2027;SL1\r\n3;Valloire;FRA\r\n"
           "4;Club;MB;Club\r\n5;Slalom;\r\n11;Soleil;Dure;-5;-3\r\n[2]\r\n[6]\r\n";
    unsigned seed = 2027;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int i = 0; i < kCompetitors; ++i) {
      const int run1 = 45000 + static_cast<int>(next() % 3000) * 10, run2 = 46000 + static_cast<int>(next() % 3000) * 10;
      out << "1;" << (i % 2 ? "F" : "M") << ";;" << i + 1 << ";" << i + 1 << ";K" << i << ";" << 100000 + i
          << ";NOM" << i << ";Prenom;" << 1990 + i % 20 << ";FRA;" << i % 100 << ";" << Time(run1 + run2)
          << ";0;" << Time(run1) << ";" << Time(run2) << ";;;Club " << i % 50 << ";MB;U" << 10 + i % 10 << "\r\n";
    }
    out << "[6]\r\n";
  }

  ~TransferDatabase() {
    m_base.reset();
    theSqlDriver.SetLocalEngine(nullptr);
    theSqlDriver.SetCurrentEngine(nullptr);
    sqlite3_close(m_db);
    for (const char* f : {"/base.db", "/transfert.txt", "/course.sav"}) unlink((m_folder + f).c_str());
    rmdir(m_folder.c_str());
  }

  std::string TransferPath() const { return m_folder + "/transfert.txt"; }
  std::string SavPath() const { return m_folder + "/course.sav"; }
  sqlite3* db() const { return m_db; }
  CBase& base() { return *m_base; }

  // The tables an import writes: the event's, and the references a save
  // file brings with it.
  static constexpr const char* kWritten[] = {"Evenement", "Epreuve",  "Epreuve_Alpine", "Resultat",
                                             "Resultat_Manche", "Saison", "Activite", "Entite",
                                             "Origine", "Type_Calendrier", "Categorie"};

  void Clear() {
    for (const char* t : kWritten) Exec(m_db, std::string("Delete From ") + t);
  }

  // The rows of the imported event as the floor inserts them: every column
  // of every row of the tables, as text, with the SQL of its insert.
  struct Rows {
    std::string sql;
    std::vector<std::vector<std::string>> values;  // empty text: null
  };
  std::vector<Rows> Snapshot() {
    std::vector<Rows> all;
    for (const char* t : kWritten) {
      sqlite3_stmt* select = nullptr;
      sqlite3_prepare_v2(m_db, (std::string("Select * From ") + t).c_str(), -1, &select, nullptr);
      Rows rows;
      const int n = sqlite3_column_count(select);
      rows.sql = std::string("Insert Into ") + t + " Values (";
      for (int c = 0; c < n; ++c) rows.sql += c ? ",?" : "?";
      rows.sql += ")";
      while (sqlite3_step(select) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < n; ++c) {
          const unsigned char* text = sqlite3_column_text(select, c);
          row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        rows.values.push_back(std::move(row));
      }
      sqlite3_finalize(select);
      all.push_back(std::move(rows));
    }
    return all;
  }

  static int Count(const std::vector<Rows>& rows) {
    int n = 0;
    for (const Rows& r : rows) n += static_cast<int>(r.values.size());
    return n;
  }

  // The floor: the same rows bound to prepared inserts in one transaction.
  void InsertRaw(const std::vector<Rows>& rows) {
    Exec(m_db, "Begin");
    for (const Rows& table : rows) {
      if (table.values.empty()) continue;
      sqlite3_stmt* insert = nullptr;
      sqlite3_prepare_v2(m_db, table.sql.c_str(), -1, &insert, nullptr);
      for (const auto& row : table.values) {
        for (size_t c = 0; c < row.size(); ++c)
          if (row[c].empty())
            sqlite3_bind_null(insert, static_cast<int>(c) + 1);
          else
            sqlite3_bind_text(insert, static_cast<int>(c) + 1, row[c].c_str(), -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
      }
      sqlite3_finalize(insert);
    }
    Exec(m_db, "Commit");
  }

 private:
  std::string m_folder;
  std::string m_file;
  sqlite3* m_db = nullptr;
  CSqlSqlite* m_engine = nullptr;  // owned by the registry
  std::unique_ptr<CBase> m_base;
};

// The floor's reading: the file read line by line and each line split
// at its separator, as any reader of the file must.
size_t SplitLines(const std::string& path, char separator) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::vector<std::string> fields;
  size_t count = 0;
  while (std::getline(in, line)) {
    fields.clear();
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i)
      if (i == line.size() || line[i] == separator || line[i] == '\r') {
        fields.emplace_back(line, start, i - start);
        start = i + 1;
        if (i < line.size() && line[i] == '\r') break;
      }
    count += fields.size();
  }
  return count;
}

// Each iteration imports into an emptied database, then the floor reads
// and splits the same file and inserts the rows the import made.
template <typename Import>
void Measure(benchmark::State& state, TransferDatabase& db, const std::string& file, char separator,
             Import import) {
  double engine = 0, raw = 0;
  int rows = 0;
  for (auto _ : state) {
    db.Clear();
    auto start = Clock::now();
    if (!import()) state.SkipWithError("import failed");
    engine += std::chrono::duration<double>(Clock::now() - start).count();
    // The imported database kept on request, for comparing what two builds import.
    if (const char* keep = std::getenv("NIVALO_BENCH_KEEP_DB"); keep && *keep && rows == 0) {
      unlink(keep);
      sqlite3_stmt* vacuum = nullptr;
      sqlite3_prepare_v2(db.db(), "Vacuum Into ?", -1, &vacuum, nullptr);
      sqlite3_bind_text(vacuum, 1, keep, -1, SQLITE_STATIC);
      if (sqlite3_step(vacuum) != SQLITE_DONE) state.SkipWithError("the database could not be kept");
      sqlite3_finalize(vacuum);
    }
    const auto snapshot = db.Snapshot();
    rows = TransferDatabase::Count(snapshot);
    db.Clear();
    start = Clock::now();
    benchmark::DoNotOptimize(SplitLines(file, separator));
    db.InsertRaw(snapshot);
    raw += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["rows_per_s"] = rows * runs / engine;
  state.counters["raw_rows_per_s"] = rows * runs / raw;
  state.counters["ratio"] = engine / raw;
  state.counters["rows"] = rows;
}

void BM_ImportTransferFile(benchmark::State& state) {
  TransferDatabase db;
  Measure(state, db, db.TransferPath(), ';', [&] {
    CImportation job(nullptr, &db.base());
    return job.ImportSections(db.TransferPath().c_str());
  });
}
BENCHMARK(BM_ImportTransferFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImportSaveFile(benchmark::State& state) {
  TransferDatabase db;
  {
    CImportation job(nullptr, &db.base());
    if (!job.ImportSections(db.TransferPath().c_str())) abort();
  }
  db.base().LoadEvenement(db.base().GetCodeEvenement());
  {
    CImportation job(nullptr, &db.base());
    job.GetDataFile().Open(db.SavPath().c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    if (!job.WriteSav()) abort();
    job.GetDataFile().Close();
  }
  Measure(state, db, db.SavPath(), '|', [&] {
    CImportation job(nullptr, &db.base());
    job.GetDataFile().Open(db.SavPath().c_str(), CFile::modeRead | CFile::typeText);
    return job.ReadSav(false, false, 0, false);
  });
}
BENCHMARK(BM_ImportSaveFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
