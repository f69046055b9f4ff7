// The points of the ski-school tests, of jumping, of the speed events and
// by place come with their own work; until then the dispatch reaches these
// and the points columns keep their values.
#include "results/SqlTableChrono.h"

void CSqlTableChrono::ComputePtsKle(int, int, int, int, int) {}

void CSqlTableChrono::ComputePtsSaut(int) {}

void CSqlTableChrono::ComputePtsByPlace(int, int, int) {}

void CSqlTableChrono::ComputeSpeedSS(int, int, int, int) {}
