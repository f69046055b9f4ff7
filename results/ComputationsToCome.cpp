// Computations that the load and the classification call, and that come
// with their own work: run penalties (biathlon shooting, telemark faults,
// team legs), relay members, knock-out heats, jumping results, the women's
// time bonus and the handicap time. Until each is built its call stays in
// place and computes nothing: no run has a penalty, a heat race keeps its
// rows as loaded, a jumping race has no jump columns.
#include "results/SqlTableChrono.h"

int32_t CSqlTableChrono::GetPenalite(int, int) { return 0; }

void CSqlTableChrono::LoadTeamMembers() {}

bool CSqlTableChrono::ComputeDuels() { return false; }

void CSqlTableChrono::LoadJumpResults() {}

void CSqlTableChrono::ApplyWomenBonus() {}

void CSqlTableChrono::ComputeHandiTime() {}
