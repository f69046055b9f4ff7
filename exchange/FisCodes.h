// The translations between the database's codes and the codes of the FIS
// XML results format: sectors, disciplines, genders, run statuses and
// points lists. The two directions are not inverses of each other; each
// function is the whole of its table.
#pragma once

#include "platform/CString.h"

// Activity code and category grid to sector (ALP gives MA for "FIS-MAST").
CString GetFisSector(const char* activite, const char* grille);
CString GetActiviteFromFisSector(const char* sector);
CString GetFisDiscipline(const char* discipline, const char* activite);
CString GetFisSex(const char* sexe);
CString GetSexeFromFisSex(const char* sex);
// A run status (or a positive time) to QLF, DNS, DNF, DSQ, NPS... and back.
CString GetFisStatus(int status);
int GetChronoFromFisStatus(const char* text);
// A list code of 100 or more is divided by 100; a smaller one is kept as written.
CString GetFisListNumber(const char* liste);
// The digits that stand before the first "." of a text.
CString GetCodexDigits(const char* text);
