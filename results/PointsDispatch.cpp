// The entry of the results computation into the points: the five column
// names become positions and the dispatch by activity, in points/, does the
// rest. The call is a plain link dependency, so no program can classify a
// race without the points computations.
#include "results/SqlTableChrono.h"

void CSqlTableChrono::ComputePts(const char* time, const char* points, const char* rank,
                                 const char* rankPoints, const char* medal, int run) {
  const int t = FindColumn(time);
  const int p = FindColumn(points);
  const int c = FindColumn(rank);
  const int pc = FindColumn(rankPoints);
  const int m = FindColumn(medal);
  if (t < 0 || p < 0 || c < 0 || pc < 0 || m < 0) return;
  ComputePtsByActivity(t, p, c, pc, m, run);
}
