#include "start/AffectationDossard.h"

void CAffectationDossard::RunScenarioMenu() {}
void CAffectationDossard::RunPistaraLuaDraw() {}
