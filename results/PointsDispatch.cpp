#include "results/PointsDispatch.h"

#include "results/SqlTableChrono.h"

namespace {

PointsComputations& Installed() {
  static PointsComputations computations;
  return computations;
}

}  // namespace

void SetPointsComputations(const PointsComputations& computations) { Installed() = computations; }

const PointsComputations& GetPointsComputations() { return Installed(); }

void CSqlTableChrono::ComputePts(const char* time, const char* points, const char* rank,
                                 const char* rankPoints, const char* medal, int run) {
  const int t = FindColumn(time);
  const int p = FindColumn(points);
  const int c = FindColumn(rank);
  const int pc = FindColumn(rankPoints);
  const int m = FindColumn(medal);
  if (t < 0 || p < 0 || c < 0 || pc < 0 || m < 0) return;
  if (auto byActivity = Installed().byActivity) byActivity(*this, t, p, c, pc, m, run);
}
