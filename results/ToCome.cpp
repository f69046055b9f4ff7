// What is not built yet, in one place. Each of these is called where it
// belongs and answers "nothing to do" until its own work replaces it here:
//  - knock-out heats: the rows stay as loaded;
//  - qualification and finals: the points by place of a heat or parallel
//    race rank on the race's own ranks.
#include "results/ComputedColumns.h"
#include "results/SqlTableChrono.h"

bool CSqlTableChrono::ComputeDuels() { return false; }

bool CSqlTableChrono::ComputeQualifFinal(bool) { return false; }

bool IsComputedOperationToCome(ComputedOperation) { return false; }
