// Scores derived from the race points (mark, performance, open score), the
// speed of the current run, ranks within groups, and the runs-completed
// ranking of the speed events.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

// The race's applied penalty; false when it has none.
bool AppliedPenalty(CBase* base, double& penalty) {
  // The penalty is read from the race table's current record. A missing table, a missing column
  // and a null cell all give false and leave penalty untouched; a stored 0 is a real penalty and
  // gives true.
  CSqlTable* epreuve = base ? base->GetTable("Epreuve") : nullptr;
  if (!epreuve) return false;
  const CSqlRecord& record = epreuve->GetRecord();
  const int c = record.Find("Penalite_appliquee");
  if (c < 0 || record.IsNullAt(c)) return false;
  penalty = record.GetDouble("Penalite_appliquee");
  return true;
}

// Each score is Pts plus the race's penalty, less the row's own Point when againstList is set.
// With Pts 12.50, a penalty of 20 and a Point of 30, @NOTE is 32.50 and @PERF is 2.50. False means
// that the columns could not be added.
bool Score(CSqlTableChrono& table, CBase* base, const CString& name, bool againstList) {
  if (!table.AddPtsColumnFamily(name, name + "_CLT", name + "_CLTC")) return false;
  double penalty = 0;
  // Without a penalty the new columns stay unfilled and unranked, yet the result is still true
  // because the columns now exist.
  if (!AppliedPenalty(base, penalty)) return true;
  const int score = table.FindColumn(name);
  const int pts = table.FindColumn("Pts");
  const int point = table.FindColumn("Point");
  for (int row = 0; row < table.GetNbRows(); ++row) {
    // The column numbers are tested before the cells, so a missing Pts column, or a missing Point
    // column when it is needed, gives a null score in every row instead of a read at column -1.
    if (pts < 0 || table.IsNullAt(pts, row) || (againstList && (point < 0 || table.IsNullAt(point, row)))) {
      table.SetNullAt(score, row);
      continue;
    }
    double v = table.GetDoubleAt(pts, row) + penalty;
    if (againstList) v -= table.GetDoubleAt(point, row);
    table.SetDoubleAt(score, row, v);
  }
  // Ranking has to wait until every row holds its score or its null.
  table.RankFamily(name, name + "_CLT", name + "_CLTC", true);
  return true;
}

}  // namespace

bool CSqlTableChrono::ComputeNote() { return Score(*this, m_base, "@NOTE", false); }

bool CSqlTableChrono::ComputePerf() { return Score(*this, m_base, "@PERF", true); }

bool CSqlTableChrono::ComputePointOpen() {
  // The column's presence marks the work as done: a second call returns false and leaves the
  // values as they are.
  if (FindColumn("@POINT_OPEN_VSN") >= 0) return false;
  const int open = AddColumn(new CSqlField(new CSqlDouble, "@POINT_OPEN_VSN", "%-.2lf"));
  ComputeBestTime(false);
  // This lookup must follow ComputeBestTime, since column numbers are taken from the table as that
  // call leaves it. If the column is still missing, every open score is null.
  const int best = FindColumn("@BEST_TIME_PTS");
  for (int row = 0; row < GetNbRows(); ++row) {
    if (best < 0 || IsNullAt(best, row) || GetDoubleAt(best, row) > 65) {
      SetNullAt(open, row);
      continue;
    }
    // Best points of 0 give 95, 10 give 155, and 65, the highest value still scored, gives 485.
    SetDoubleAt(open, row, GetDoubleAt(best, row) * 6 + 95);
  }
  return true;
}

bool CSqlTableChrono::ComputeVitesse() {
  if (FindColumn("@VITESSE") >= 0) return false;
  const int speed = AddColumn(new CSqlField(new CSqlDouble, "@VITESSE", "%-.3lf"));
  CSqlTable* evenement = m_base ? m_base->GetTable("Evenement") : nullptr;
  const double length =
      evenement ? std::strtod(RecordText(evenement->GetRecord(), "Cout_engagement"), nullptr) : 0.0;
  const int raw = FindColumn("Tps_chrono" + FormatInt("%-d", GetManche()));
  for (int row = 0; row < GetNbRows(); ++row) {
    // Only a positive time gives a speed; zero and negative values leave it null. For example,
    // 1800 m in 90000 ms is 1800 * 3600 / 90000 = 72 km/h.
    const int32_t t = TimeAt(*this, raw, row);
    // Metres over milliseconds, in km/h.
    if (length > 0.01 && t > 0) SetDoubleAt(speed, row, length * 3600 / t);
    else SetNullAt(speed, row);
  }
  return true;
}

bool CSqlTableChrono::ComputeGroupClt(const char* rankName, const char* groupName,
                                      const char* valueName) {
  // Both source columns must exist, otherwise nothing is added or sorted. The rank column is
  // reused when present, so the ranking can be run again. The rows stay in group order afterwards;
  // a caller that needs another order has to sort again.
  const int group = FindColumn(groupName);
  const int value = FindColumn(valueName);
  if (group < 0 || value < 0) return false;
  int rank = FindColumn(rankName);
  if (rank < 0) rank = AddColumn(new CSqlField(new CSqlClt, rankName, GetFormat("Clt")));

  // Groups in the order their values first appear; within a group, the rows
  // in the value's order, ranked as a time (values below 1 unranked).
  std::unordered_map<std::string, int32_t> order;
  const int key = AddColumn(new CSqlField(new CSqlLong, "GroupOrderWork"));
  for (int row = 0; row < GetNbRows(); ++row) {
    // The size is taken before the insertion, so the first group gets 0 and the next new one 1.
    // For a value already seen, emplace inserts nothing and returns the number it was given first.
    auto found = order.emplace(GetStringAt(group, row).str(), static_cast<int32_t>(order.size()));
    SetLongAt(key, row, found.first->second);
  }
  const int columns[] = {key, value, -1};
  const int directions[] = {0, 0, -1};
  HeapSortRows(columns, directions);
  int n = 0;
  int32_t current = -1, position = 0, previous = -1;
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t g = GetLongAt(key, row);
    // Group numbers start at 0, so the initial -1 makes the first row open a group too. Both the
    // count and the previous value restart, or an equal value in the next group would inherit a
    // rank.
    if (g != current) {
      current = g;
      n = 0;
      previous = -1;
    }
    ++n;
    const int32_t v = GetLongAt(value, row, 0);
    if (v < 1) {
      position = -1;
    } else if (v != previous) {
      // Equal values share a rank and the next one skips: 500, 500, 700 become 1, 1, 3.
      position = n;
      previous = v;
    }
    SetLongAt(rank, row, position);
  }
  RemoveColumns(key);
  return true;
}

void CSqlTableChrono::ComputeRunOk() {
  if (FindColumn("@RUN_OK") >= 0) return;
  const int done = AddColumn(new CSqlField(new CSqlLong, "@RUN_OK"));
  const int runRank = AddColumn(new CSqlField(new CSqlClt, "@RUN_CLT", GetFormat("Clt")));
  const int runs = GetNbManches();
  std::vector<int> raw;
  for (int n = 1; n <= runs; ++n) raw.push_back(FindColumn("Tps_chrono" + FormatInt("%-d", n)));
  for (int row = 0; row < GetNbRows(); ++row) {
    int32_t count = 0;
    for (int c : raw) {
      // The count stops at the first run without a time: times in runs 1 and 3 but none in run 2
      // count as one run.
      if (TimeAt(*this, c, row) == 0) break;
      ++count;
    }
    SetLongAt(done, row, count);
    ComputePtsBest(row);
  }
  // Later runs weigh more. For three runs the order is "@RUN_OK
  // Desc,Tps_chrono3,Tps_chrono2,Tps_chrono1", so an equal time in the third run is decided by the
  // second.
  CString order = "@RUN_OK Desc";
  for (int n = runs; n >= 1; --n) order += ",Tps_chrono" + FormatInt("%-d", n);
  Rank(runRank, order);
  const int cltBest = FindColumn("Clt_best");
  const int cltcBest = FindColumn("Cltc_best");
  if (cltBest >= 0) Rank(cltBest, "Pts_best DESC");

  // Within each race of the event, among the competitors that belong to it.
  CSqlTable* epreuves = m_base ? m_base->GetTable("Epreuve") : nullptr;
  if (epreuves && cltcBest >= 0) {
    const std::vector<int> raceOf = RacesOfRows(*m_base, *this);
    // The temporary column lets the filter of Rank select the rows of one race by its row number.
    // Rows that belong to no race hold null and so match none of the passes.
    const int race = AddColumn(new CSqlField(new CSqlLong, "@RACE"));
    for (int row = 0; row < GetNbRows(); ++row) {
      if (raceOf[static_cast<size_t>(row)] < 0) SetNullAt(race, row);
      else SetLongAt(race, row, raceOf[static_cast<size_t>(row)]);
    }
    for (int r = 0; r < epreuves->GetNbRows(); ++r)
      Rank(cltcBest, "Pts_best DESC", false, "Pts_best > 0 And @RACE = " + FormatInt("%-d", r));
    RemoveColumns(race);
  }

  const int pts = FindColumn("Pts");
  const int best = FindColumn("Pts_best");
  // Pts is cleared before the discipline is checked, so that the early returns below leave nulls
  // and not the points of an earlier calculation.
  for (int row = 0; pts >= 0 && row < GetNbRows(); ++row) SetNullAt(pts, row);
  CSqlRecord* discipline = GetDisciplineRecord();
  if (!discipline || pts < 0 || best < 0) return;
  const int f = discipline->Find("Facteur_f");
  if (f < 0 || discipline->IsNullAt(f)) return;
  const int32_t factor = discipline->GetLong("Facteur_f");
  double top = 0.0;
  for (int row = 0; row < GetNbRows(); ++row)
    if (!IsNullAt(best, row)) top = std::max(top, GetDoubleAt(best, row));
  if (top <= 0.01) return;
  for (int row = 0; row < GetNbRows(); ++row) {
    if (IsNullAt(best, row)) continue;
    const double b = GetDoubleAt(best, row);
    // No speed to compare with: no points rather than a division by zero.
    if (b == 0.0) continue;
    // The highest Pts_best scores 0 and lower ones score more: with a top of 80, a best of 64 and
    // a factor of 100, the points are (1.25 - 1) * 100 = 25.
    SetDoubleAt(pts, row, RoundTo2Decimals((top / b - 1) * factor));
  }
}
