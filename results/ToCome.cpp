// What is not built yet, in one place. Each of these is called where it
// belongs and answers "nothing to do" until its own work replaces it here:
//  - knock-out heats and jumping results: the rows stay as loaded;
//  - the points of jumping, of the speed events and by place: the points
//    columns keep their values;
//  - the points by rank among the computed columns: the dispatch reports
//    the name asked for in the load messages and computes nothing.
#include "results/ComputedColumns.h"
#include "results/SqlTableChrono.h"

bool CSqlTableChrono::ComputeDuels() { return false; }

void CSqlTableChrono::LoadJumpResults() {}

void CSqlTableChrono::ComputePtsSaut(int) {}

void CSqlTableChrono::ComputePtsByPlace(int, int, int) {}

void CSqlTableChrono::ComputeSpeedSS(int, int, int, int) {}

bool IsComputedOperationToCome(ComputedOperation operation) {
  switch (operation) {
    case ComputedOperation::ComputePointClt:
      return true;
    default:
      return false;
  }
}
