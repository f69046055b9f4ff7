// Best and worst runs: the families ranked on the best, worst, spread, two
// and three best run times and run points, and the biathlon ski time.
#include <algorithm>
#include <vector>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

CString Run(const char* name, int n) { return CString(name) + FormatInt("%-d", n); }

// Saturates at the 32-bit limits, since a large positive sum that wrapped round would come out
// negative and be taken for a status.
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

// The run columns of a name, looked up once (-1 for a run the table lacks).
std::vector<int> RunColumnPositions(const CSqlTable& table, const char* name, int runs) {
  // Run n sits at index n - 1, and a missing run keeps its slot.
  std::vector<int> columns;
  for (int n = 1; n <= runs; ++n) columns.push_back(table.FindColumn(Run(name, n)));
  return columns;
}

// The six column names all derive from the family name, so RankAndScore can rebuild them from that
// name alone. Callers stop when this returns false, except ComputeBestTime when asked to
// recompute.
bool AddFamily(CSqlTableChrono& table, const CString& name) {
  return table.AddTimeColumnFamily(name, name + "_CLT", name + "_CLTC", name + "_PTS",
                                   name + "_PTSCLT", name + "_MEDAILLE");
}

// Ranks come first because ComputePts is handed the rank column as well as the times. rankedOn may
// differ from name: the worst times are ranked on a work column while their points still come from
// the real times. The -1 stands where a run number would go, as for the race totals.
void RankAndScore(CSqlTableChrono& table, const CString& name, const CString& rankedOn) {
  table.RankFamily(rankedOn, name + "_CLT", name + "_CLTC", false);
  table.ComputePts(name, name + "_PTS", name + "_CLT", name + "_PTSCLT", name + "_MEDAILLE", -1);
}

// The sum of the k smallest positive times of a row; 0 when it has fewer.
int32_t SumOfBest(const CSqlTable& table, const std::vector<int>& columns, int row, size_t k,
                  std::vector<int32_t>& work) {
  // The buffer belongs to the caller and is reused from row to row, so it must be emptied first.
  work.clear();
  for (int c : columns) {
    const int32_t t = CSqlTableChrono::TimeAt(table, c, row);
    if (t > 0) work.push_back(t);
  }
  // This test also protects the sort below, whose middle iterator would otherwise lie past the
  // end.
  if (work.size() < k) return 0;
  // Only the first k need to be in order: 61000, 59000, 60000 with k = 2 brings 59000 and 60000 to
  // the front, for a sum of 119000.
  std::partial_sort(work.begin(), work.begin() + k, work.end());
  int64_t sum = 0;
  for (size_t i = 0; i < k; ++i) sum += work[i];
  return Clamp32(sum);
}

}  // namespace

// With recompute set, a family that is already there is filled and ranked again instead of being
// left alone.
bool CSqlTableChrono::ComputeBestTime(bool recompute) {
  if (!AddFamily(*this, "@BEST_TIME") && !recompute) return false;
  const int runs = GetNbManches();
  if (runs < 1) return false;
  const std::vector<int> tps = RunColumnPositions(*this, "Tps", runs);
  const int best = FindColumn("@BEST_TIME");
  for (int row = 0; row < GetNbRows(); ++row) {
    // b is the smallest positive time and low the most negative status. A status counts only when
    // no run has a time: 61000, -3, 60000 gives 60000, while -1, -3 gives -3. Rows with neither
    // get null.
    int32_t b = 0, low = 0;
    for (int c : tps) {
      if (c < 0 || IsNullAt(c, row)) continue;
      const int32_t t = GetLongAt(c, row);
      if (t > 0) {
        if (b == 0 || t <= b) b = t;
      } else if (t < low) {
        low = t;
      }
    }
    const int32_t v = b > 0 ? b : low;
    if (v == 0) SetNullAt(best, row);
    else SetLongAt(best, row, v);
  }
  RankAndScore(*this, "@BEST_TIME", "@BEST_TIME");
  return true;
}

bool CSqlTableChrono::ComputeWorstTime() {
  if (!AddFamily(*this, "@WORST_TIME")) return false;
  // Ranking favours the smallest value, so this column holds the times turned round: 60000 becomes
  // 940000 and 65000 becomes 935000, which ranks ahead.
  const int work = AddColumn(new CSqlField(new CSqlChrono, "@WORST_TIME_WORK", GetFormat("Tps")));
  const std::vector<int> tps = RunColumnPositions(*this, "Tps", GetNbManches());
  const int worst = FindColumn("@WORST_TIME");
  for (int row = 0; row < GetNbRows(); ++row) {
    int32_t w = 0, low = 0;
    for (int c : tps) {
      if (c < 0 || IsNullAt(c, row)) continue;
      const int32_t t = GetLongAt(c, row);
      if (t > 0) {
        if (t >= w) w = t;
      } else if (t < low) {
        low = t;
      }
    }
    if (w > 0) {
      SetLongAt(worst, row, w);
      // The greatest worst time ranks first.
      SetLongAt(work, row, 1000000 - w);
    } else if (low < 0) {
      // A status is not turned round; it goes unchanged into both columns.
      SetLongAt(worst, row, low);
      SetLongAt(work, row, low);
    } else {
      SetNullAt(worst, row);
      SetNullAt(work, row);
    }
  }
  RankAndScore(*this, "@WORST_TIME", "@WORST_TIME_WORK");
  return true;
}

bool CSqlTableChrono::ComputeDiffBestWorstTime() {
  if (!AddFamily(*this, "@DIFF_BESTWORST_TIME")) return false;
  const std::vector<int> tps = RunColumnPositions(*this, "Tps", GetNbManches());
  const int diff = FindColumn("@DIFF_BESTWORST_TIME");
  for (int row = 0; row < GetNbRows(); ++row) {
    // Statuses and missing runs are passed over here, so lo stays 0 only when the row has no time
    // at all.
    int32_t lo = 0, hi = 0;
    for (int c : tps) {
      const int32_t t = TimeAt(*this, c, row);
      if (t <= 0) continue;
      if (lo == 0 || t < lo) lo = t;
      if (t > hi) hi = t;
    }
    // Runs of 60000 and 62500 give 2500. A single time, or equal ones, would give 0, which reads
    // as no time, so the least spread stored is 1.
    if (lo == 0) SetNullAt(diff, row);
    else SetLongAt(diff, row, std::max(hi - lo, 1));
  }
  RankAndScore(*this, "@DIFF_BESTWORST_TIME", "@DIFF_BESTWORST_TIME");
  return true;
}

namespace {

bool BestSum(CSqlTableChrono& table, const CString& name, size_t k) {
  if (!AddFamily(table, name)) return false;
  const int runs = table.GetNbManches();
  // With fewer runs than k no row could reach a sum, so no row is read.
  if (runs < static_cast<int>(k)) return false;
  const std::vector<int> tps = RunColumnPositions(table, "Tps", runs);
  const int column = table.FindColumn(name);
  std::vector<int32_t> work;
  for (int row = 0; row < table.GetNbRows(); ++row) {
    // Only positive times are summed, so 0 can only mean too few of them, and the row gets null
    // instead of a partial sum.
    const int32_t sum = SumOfBest(table, tps, row, k, work);
    if (sum == 0) table.SetNullAt(column, row);
    else table.SetLongAt(column, row, sum);
  }
  RankAndScore(table, name, name);
  return true;
}

// The counterpart of BestSum for run points. Its family has ranks but no points or medals of its
// own, so it is ranked directly and RankAndScore is not used.
bool BestPoints(CSqlTableChrono& table, const CString& name, size_t k) {
  if (!table.AddPtsColumnFamily(name, name + "_CLT", name + "_CLTC")) return false;
  const int runs = table.GetNbManches();
  if (runs < static_cast<int>(k)) return false;
  const std::vector<int> pts = RunColumnPositions(table, "Pts", runs);
  const int column = table.FindColumn(name);
  std::vector<double> work;
  for (int row = 0; row < table.GetNbRows(); ++row) {
    work.clear();
    for (int c : pts)
      if (c >= 0 && !table.IsNullAt(c, row)) work.push_back(table.GetDoubleAt(c, row));
    // The filter above tests for null and not for a positive value: 0 points is a real result and
    // counts towards k.
    if (work.size() < k) {
      table.SetNullAt(column, row);
      continue;
    }
    // The lowest points are the best ones: 34.5, 20.0 and 27.25 with k = 2 give 47.25.
    std::partial_sort(work.begin(), work.begin() + k, work.end());
    double sum = 0;
    for (size_t i = 0; i < k; ++i) sum += work[i];
    table.SetDoubleAt(column, row, sum);
  }
  table.RankFamily(name, name + "_CLT", name + "_CLTC", true);
  return true;
}

}  // namespace

bool CSqlTableChrono::ComputeBest2Time() { return BestSum(*this, "@BEST_2TIME", 2); }
bool CSqlTableChrono::ComputeBest3Time() { return BestSum(*this, "@BEST_3TIME", 3); }
bool CSqlTableChrono::ComputeBestPts() { return BestPoints(*this, "@BEST_PTS", 1); }
bool CSqlTableChrono::ComputeBest2Pts() { return BestPoints(*this, "@BEST_2PTS", 2); }
bool CSqlTableChrono::ComputeBest3Pts() { return BestPoints(*this, "@BEST_3PTS", 3); }

void CSqlTableChrono::ComputeTimeSkiBiathlon() {
  for (int r = 1; r <= GetNbManches(); ++r) ComputeTimeSkiBiathlonRun(r);
}

void CSqlTableChrono::ComputeTimeSkiBiathlonRun(int r) {
  const CString ski = Run("@TIME_SKI_BIATHLON", r);
  // The ski time column marks the run as done: a second call leaves its values as they are, even
  // if times or misses have changed since.
  if (FindColumn(ski) >= 0) return;
  CString format = GetFormatTemps();
  // The gap column gets a pattern with the same fraction part as the event's time format; a format
  // with neither part is used unchanged.
  if (format.Find("%2f") >= 0) format = "[P10]%-1m%2s.%2f";
  else if (format.Find("%1f") >= 0) format = "[P10]%-1m%2s.%1f";
  const int time = AddColumn(new CSqlField(new CSqlChrono, ski, GetFormat("Tps")));
  const int rank = AddColumn(new CSqlField(new CSqlClt, Run("@TIME_SKI_BIATHLON_CLT", r), GetFormat("Clt")));
  const int gap = AddColumn(new CSqlField(new CSqlChronoEcart, Run("@ECART_SKI_BIATHLON", r), format));
  // The time taken off per miss, 24000 by default, held in 64 bits so that multiplying by the
  // misses cannot overflow.
  const int64_t loop = static_cast<int64_t>(GetProfileInt("BIATHLON", "TIME_SKI", 24)) * 1000;
  const int raw = FindColumn(Run("Tps_chrono", r));
  int32_t best = 0;
  bool found = false;
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t t = TimeAt(*this, raw, row);
    int32_t s = t;
    if (t > 0) {
      // With the default, 1500000 and 3 misses give 1428000. A status skips this branch, is stored
      // unchanged and never becomes the best.
      s = Clamp32(t - CountBiathlonMisses(row, r) * loop);
      // The flag is needed because a ski time can fall to 0 or below after the deduction, so best
      // alone cannot tell whether one was seen.
      if (!found || s < best) best = s;
      found = true;
    }
    if (s == 0) SetNullAt(time, row);
    else SetLongAt(time, row, s);
  }
  // Gaps need a second pass, as the best is known only after every row: against a best of 1400000,
  // 1428000 gives 28000.
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t s = TimeAt(*this, time, row);
    SetLongAt(gap, row, best != 0 && s > 0 ? s - best : static_cast<int32_t>(ChronoVide));
  }
  RankColumn(rank, time, "", "", false);
}
