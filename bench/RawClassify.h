// The raw floor of loading and classifying a race, shared by the
// benchmarks whose roads compute a race's results: the sqlite3 API and the
// standard library doing the table's work.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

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

inline RawTable RawSelectAll(sqlite3* db, const char* sql) {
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
inline int64_t TimeKey(int32_t t) {
  if (t >= 1) return t;
  if (t == 0) return INT64_MAX;
  return (int64_t{1} << 40) - t;
}

// What the floor computed, for a floor that goes on with it: per row the
// six values (Tps_chrono1, Tps_chrono2, Tps1, Tps2, Tps_chrono, Tps), their
// ranks overall and in the row's category and sex, the three points.
struct RawClassified {
  RawTable entries;
  std::vector<int32_t> values, ranks;
  std::vector<double> points;
};

// The raw floor of the table's load and classify: the rows read, the run
// times gathered, every value ranked overall and by category and sex, the
// points of the runs and of the race from the best time.
inline size_t RawLoadAndClassify(sqlite3* db, RawClassified* out = nullptr) {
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
  if (out) {
    out->entries = std::move(entries);
    out->values = std::move(values);
    out->ranks = std::move(ranks);
    out->points = std::move(points);
  }
  return static_cast<size_t>(n);
}

