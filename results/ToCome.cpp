// What is not built yet, in one place. Each of these is called where it
// belongs and answers "nothing to do" until its own work replaces it here:
//  - run penalties (biathlon shooting, telemark faults, team legs): none;
//  - relay members, knock-out heats, jumping results, the women's time
//    bonus and the handicap time: the rows stay as loaded;
//  - the points of jumping, of the speed events and by place: the points columns keep their values;
//  - the computed-column families below: the dispatch reports the name
//    asked for in the load messages and computes nothing.
#include "results/ComputedColumns.h"
#include "results/SqlTableChrono.h"

int32_t CSqlTableChrono::GetPenalite(int, int) { return 0; }

void CSqlTableChrono::LoadTeamMembers() {}

bool CSqlTableChrono::ComputeDuels() { return false; }

void CSqlTableChrono::LoadJumpResults() {}

void CSqlTableChrono::ApplyWomenBonus() {}

void CSqlTableChrono::ComputeHandiTime() {}

void CSqlTableChrono::ComputePtsSaut(int) {}

void CSqlTableChrono::ComputePtsByPlace(int, int, int) {}

void CSqlTableChrono::ComputeSpeedSS(int, int, int, int) {}

bool IsComputedOperationToCome(ComputedOperation operation) {
  switch (operation) {
    case ComputedOperation::AddOrderCateg:
    case ComputedOperation::AddOrderCategSexe:
    case ComputedOperation::ComputeCritereZendra:
    case ComputedOperation::ComputeCritereZdor:
    case ComputedOperation::ComputeEurotestCoeff:
    case ComputedOperation::ComputeEurogerCoeff:
      return false;
    default:
      return true;
  }
}
