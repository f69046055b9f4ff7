// The main road of the database layer on results-sized data (30 columns):
// read from SQLite into a CSqlTable, sort and rank on two keys, write back
// with BulkInsert. Each figure is set beside the same work done with the raw
// sqlite3 C API in the same run: the counter "ratio" is the engine's time
// over the raw time (aims: read and write 1.5x, sort and rank 2x), both
// taken as the thread's CPU time ("wall_ratio" on the wall clock). The raw
// sort is the table's own heap sort run on contiguous key arrays, with the
// ranks decided on the raw keys; "std_sort_ms" gives std::sort beside it.
// The table's memory per row is reported as "bytes_per_row", the raw rows'
// as "raw_bytes_per_row".
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "bench/BenchSqlite.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"
#include "sql/sqlite/SqlSqlite.h"
#include "Stopwatch.h"

namespace {

// The columns of a results row: declared type and name.
struct ColumnSpec {
  const char* type;
  const char* name;
};
constexpr ColumnSpec kColumns[] = {
    {"integer", "Code_evenement"}, {"varchar(8)", "Code_coureur"}, {"varchar(40)", "Nom"},
    {"varchar(40)", "Prenom"},     {"char(1)", "Sexe"},            {"varchar(40)", "Club"},
    {"varchar(8)", "Comite"},      {"varchar(3)", "Nation"},       {"varchar(8)", "Categ"},
    {"integer", "An"},             {"integer", "Dossard"},         {"integer", "Rang"},
    {"int_chrono", "Tps1"},        {"int_chrono", "Tps2"},         {"int_chrono", "Tps3"},
    {"int_chrono", "Tps4"},        {"int_chrono", "Tps"},          {"int_clt", "Clt"},
    {"int_clt", "Cltc"},           {"double", "Pts"},              {"double", "Pts_liste"},
    {"double", "Penalite"},        {"integer", "Medaille"},        {"integer", "Groupe"},
    {"integer", "Critere"},        {"integer", "Statut"},          {"integer", "Distance"},
    {"varchar(8)", "Code_equipe"}, {"int_chrono", "Ecart"},        {"integer", "Heure_depart"},
};
constexpr int kNbColumns = sizeof kColumns / sizeof kColumns[0];
static_assert(kNbColumns == 30);

enum Kind { kInt, kDouble, kText };
constexpr Kind KindOf(std::string_view type) {
  if (type.compare("double") == 0) return kDouble;
  if (type.find("char") != std::string_view::npos) return kText;
  return kInt;
}

std::string CreateSql(const char* table) {
  std::string sql = std::string("Create Table ") + table + " (";
  for (int c = 0; c < kNbColumns; ++c) sql += std::string(c ? ", " : "") + kColumns[c].name + " " + kColumns[c].type;
  return sql + ")";
}

std::string InsertSql(const char* table) {
  std::string sql = std::string("Insert Into ") + table + " (";
  for (int c = 0; c < kNbColumns; ++c) sql += std::string(c ? "," : "") + kColumns[c].name;
  sql += ") VALUES (";
  for (int c = 0; c < kNbColumns; ++c) sql += c ? ",?" : "?";
  return sql + ")";
}

// A database file holding `rows` results rows (Resultat) and an empty copy
// (Copie) to write into.
class BenchDatabase {
 public:
  explicit BenchDatabase(int rows) {
    char folder[] = "/tmp/nivalo-bench-XXXXXX";
    m_folder = mkdtemp(folder);
    m_file = m_folder + "/results.db";
    engine.Connect(nullptr, m_file.c_str(), nullptr, nullptr);
    sqlite3* db = engine.GetHandle();
    Exec(db, CreateSql("Resultat"));
    Exec(db, CreateSql("Copie"));
    Exec(db, "Begin");
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, InsertSql("Resultat").c_str(), -1, &stmt, nullptr);
    unsigned seed = 12345;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < kNbColumns; ++c) {
        switch (KindOf(kColumns[c].type)) {
          case kInt: sqlite3_bind_int(stmt, c + 1, static_cast<int>(next() % 200000)); break;
          case kDouble: sqlite3_bind_double(stmt, c + 1, (next() % 100000) / 100.0); break;
          case kText: {
            std::string text = std::string(kColumns[c].name).substr(0, 3) + std::to_string(next() % 5000);
            sqlite3_bind_text(stmt, c + 1, text.c_str(), -1, SQLITE_TRANSIENT);
            break;
          }
        }
      }
      // Ties on the first key, as in a race: times on a coarse grid.
      sqlite3_bind_int(stmt, 17, static_cast<int>(60000 + (next() % (rows / 4 + 1)) * 10));
      sqlite3_step(stmt);
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    Exec(db, "Commit");
  }
  ~BenchDatabase() {
    engine.Close();
    unlink(m_file.c_str());
    rmdir(m_folder.c_str());
  }
  CSqlSqlite engine{"SQLite"};

 private:
  std::string m_folder;
  std::string m_file;
};

// The raw side: one typed struct per row, each column in the slot of its
// kind.
constexpr int CountOf(Kind kind) {
  int n = 0;
  for (const ColumnSpec& c : kColumns) n += KindOf(c.type) == kind;
  return n;
}
struct Slots {
  int of[kNbColumns];
  Slots() {
    int next[3] = {0, 0, 0};
    for (int c = 0; c < kNbColumns; ++c) of[c] = next[KindOf(kColumns[c].type)]++;
  }
};
const Slots kSlot;

struct RawRow {
  int ints[CountOf(kInt)];
  double doubles[CountOf(kDouble)];
  std::string texts[CountOf(kText)];
  bool null[kNbColumns];
};

std::vector<RawRow> RawRead(sqlite3* db) {
  std::vector<RawRow> rows;
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "Select * From Resultat", -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    RawRow& row = rows.emplace_back();
    for (int c = 0; c < kNbColumns; ++c) {
      row.null[c] = sqlite3_column_type(stmt, c) == SQLITE_NULL;
      switch (KindOf(kColumns[c].type)) {
        case kInt: row.ints[kSlot.of[c]] = sqlite3_column_int(stmt, c); break;
        case kDouble: row.doubles[kSlot.of[c]] = sqlite3_column_double(stmt, c); break;
        case kText: {
          const unsigned char* t = sqlite3_column_text(stmt, c);
          row.texts[kSlot.of[c]].assign(t ? reinterpret_cast<const char*>(t) : "");
          break;
        }
      }
    }
  }
  sqlite3_finalize(stmt);
  return rows;
}

// Sorts on Tps then Dossard and writes competition ranks into Clt, with
// std::sort.
void StdSortRank(std::vector<RawRow>& rows) {
  const int tps = kSlot.of[16], dossard = kSlot.of[10], clt = kSlot.of[17];
  std::vector<RawRow*> order;
  order.reserve(rows.size());
  for (RawRow& r : rows) order.push_back(&r);
  std::sort(order.begin(), order.end(), [&](const RawRow* a, const RawRow* b) {
    if (a->ints[tps] != b->ints[tps]) return a->ints[tps] < b->ints[tps];
    return a->ints[dossard] < b->ints[dossard];
  });
  int rank = 1;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i == 0 || order[i]->ints[tps] != order[i - 1]->ints[tps] ||
        order[i]->ints[dossard] != order[i - 1]->ints[dossard])
      rank = static_cast<int>(i) + 1;
    order[i]->ints[clt] = rank;
  }
}

// The table's heap sort, step for step, on an index array over contiguous
// keys (Tps then Dossard, nulls last), the rows reordered once at the end,
// and competition ranks into Clt decided on the raw keys.
void HeapSortRank(std::vector<RawRow>& rows) {
  const int tps = kSlot.of[16], dossard = kSlot.of[10], clt = kSlot.of[17];
  const int n = static_cast<int>(rows.size());
  struct Key {
    int tps, dossard;
    bool tpsNull, dossardNull;
  };
  std::vector<Key> keys(n);
  for (int r = 0; r < n; ++r)
    keys[r] = {rows[r].ints[tps], rows[r].ints[dossard], rows[r].null[16], rows[r].null[10]};
  std::vector<int> index(n);
  for (int r = 0; r < n; ++r) index[r] = r;
  auto one = [](int x, int y, bool xn, bool yn, int& out) {
    if (xn || yn) {
      if (xn && yn) return false;
      out = xn ? -1 : 1;
      return true;
    }
    if (x == y) return false;
    out = x < y ? 1 : -1;  // ascending
    return true;
  };
  auto K = [&](int a, int b) {
    const Key& x = keys[index[a]];
    const Key& y = keys[index[b]];
    int out = 0;
    if (one(x.tps, y.tps, x.tpsNull, y.tpsNull, out)) return out;
    if (one(x.dossard, y.dossard, x.dossardNull, y.dossardNull, out)) return out;
    return 0;
  };
  auto siftDown = [&](int node, int size) {
    while (node <= size / 2) {
      int N = node - 1, L = 2 * node - 1, R = 2 * node;
      if (size == 2 * node) {
        if (K(N, L) > 0) std::swap(index[N], index[L]);
        return;
      }
      if (K(N, L) > 0 && K(L, R) <= 0) {
        std::swap(index[N], index[L]);
        node = 2 * node;
      } else if (K(N, R) > 0 && K(R, L) <= 0) {
        std::swap(index[N], index[R]);
        node = 2 * node + 1;
      } else {
        return;
      }
    }
  };
  for (int node = n / 2; node >= 1; --node) siftDown(node, n);
  for (int i = n - 1; i >= 1; --i) {
    std::swap(index[0], index[i]);
    siftDown(1, i);
  }
  int rank = 1;
  for (int i = 0; i < n; ++i) {
    const Key& k = keys[index[i]];
    if (i > 0) {
      const Key& p = keys[index[i - 1]];
      if (k.tps != p.tps || k.dossard != p.dossard || k.tpsNull != p.tpsNull ||
          k.dossardNull != p.dossardNull)
        rank = i + 1;
    }
    rows[index[i]].ints[clt] = rank;
  }
  std::vector<RawRow> sorted;
  sorted.reserve(n);
  for (int i = 0; i < n; ++i) sorted.push_back(std::move(rows[index[i]]));
  rows.swap(sorted);
}

void RawWrite(sqlite3* db, const std::vector<RawRow>& rows) {
  Exec(db, "Begin Transaction");
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, InsertSql("Copie").c_str(), -1, &stmt, nullptr);
  for (const RawRow& row : rows) {
    for (int c = 0; c < kNbColumns; ++c) {
      if (row.null[c]) {
        sqlite3_bind_null(stmt, c + 1);
        continue;
      }
      switch (KindOf(kColumns[c].type)) {
        case kInt: sqlite3_bind_int(stmt, c + 1, row.ints[kSlot.of[c]]); break;
        case kDouble: sqlite3_bind_double(stmt, c + 1, row.doubles[kSlot.of[c]]); break;
        case kText:
          sqlite3_bind_text(stmt, c + 1, row.texts[kSlot.of[c]].data(),
                            static_cast<int>(row.texts[kSlot.of[c]].size()), SQLITE_STATIC);
          break;
      }
    }
    sqlite3_step(stmt);
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  Exec(db, "Commit Transaction");
}

size_t HeapInUse() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;  // large blocks are mapped apart
}

// Each iteration times the engine's work (the benchmark's time) and the
// raw work on the same data, and reports both and their ratio.
void Report(benchmark::State& state, const Stopwatch::Lap& engine, const Stopwatch::Lap& raw) {
  state.counters["engine_ms"] = benchmark::Counter(engine.cpu * 1000, benchmark::Counter::kAvgIterations);
  state.counters["raw_ms"] = benchmark::Counter(raw.cpu * 1000, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = engine.cpu / raw.cpu;
  state.counters["wall_ratio"] = engine.wall / raw.wall;
}

void BM_ReadIntoTable(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  BenchDatabase base(rows);
  Stopwatch::Lap engine, raw;
  size_t tableBytes = 0, rawBytes = 0;
  for (auto _ : state) {
    size_t before = HeapInUse();
    Stopwatch watch;
    std::unique_ptr<CSqlTable> table(base.engine.SelectTable("Select * From Resultat"));
    const Stopwatch::Lap e = watch.Elapsed();
    tableBytes = HeapInUse() - before;
    benchmark::DoNotOptimize(table->GetNbRows());
    table.reset();

    before = HeapInUse();
    watch.Restart();
    std::vector<RawRow> raws = RawRead(base.engine.GetHandle());
    raw += watch.Elapsed();
    rawBytes = HeapInUse() - before;
    benchmark::DoNotOptimize(raws.size());
    engine += e;
    state.SetIterationTime(e.cpu);
  }
  Report(state, engine, raw);
  state.counters["bytes_per_row"] = static_cast<double>(tableBytes) / rows;
  state.counters["raw_bytes_per_row"] = static_cast<double>(rawBytes) / rows;
}

void BM_SortAndRank(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  BenchDatabase base(rows);
  std::unique_ptr<CSqlTable> source(base.engine.SelectTable("Select * From Resultat"));
  std::vector<RawRow> rawSource = RawRead(base.engine.GetHandle());
  const int clt = source->FindColumn("Clt");
  Stopwatch::Lap engine, raw, stdSort;
  for (auto _ : state) {
    state.PauseTiming();
    CSqlTable table(*source, true);
    std::vector<RawRow> raws = rawSource;
    std::vector<RawRow> stdRaws = rawSource;
    state.ResumeTiming();
    Stopwatch watch;
    table.Rank(clt, "Tps, Dossard");
    const Stopwatch::Lap e = watch.Elapsed();
    watch.Restart();
    HeapSortRank(raws);
    raw += watch.Elapsed();
    watch.Restart();
    StdSortRank(stdRaws);
    stdSort += watch.Elapsed();
    engine += e;
    state.SetIterationTime(e.cpu);
  }
  Report(state, engine, raw);
  state.counters["std_sort_ms"] = benchmark::Counter(stdSort.cpu * 1000, benchmark::Counter::kAvgIterations);
}

void BM_WriteBulkInsert(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  BenchDatabase base(rows);
  std::unique_ptr<CSqlTable> table(base.engine.SelectTable("Select * From Resultat"));
  table->SetName("Copie");
  std::vector<RawRow> raws = RawRead(base.engine.GetHandle());
  sqlite3* db = base.engine.GetHandle();
  Stopwatch::Lap engine, raw;
  for (auto _ : state) {
    Exec(db, "Delete From Copie");
    Stopwatch watch;
    if (!base.engine.InsertAll(table.get())) state.SkipWithError("BulkInsert failed");
    const Stopwatch::Lap e = watch.Elapsed();
    Exec(db, "Delete From Copie");
    watch.Restart();
    RawWrite(db, raws);
    raw += watch.Elapsed();
    engine += e;
    state.SetIterationTime(e.cpu);
  }
  Report(state, engine, raw);
}

}  // namespace

BENCHMARK(BM_ReadIntoTable)->Arg(5000)->Arg(20000)->Arg(100000)->MinTime(1.5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAndRank)->Arg(5000)->Arg(20000)->Arg(100000)->MinTime(1.5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBulkInsert)->Arg(5000)->Arg(20000)->Arg(100000)->MinTime(1.5)->UseManualTime()->Unit(benchmark::kMillisecond);
