// What is not built yet, in one place: nothing at present. The dispatch of
// the computed columns still asks here, so that an operation added to it
// before its computation exists is reported rather than silently skipped.
#include "results/ComputedColumns.h"
#include "results/SqlTableChrono.h"

bool IsComputedOperationToCome(ComputedOperation) { return false; }
