// The translations between the database's codes and the codes of the FIS
// XML results format: sectors, disciplines, genders, run statuses and
// points lists. The two directions are not inverses of each other; each
// function is the whole of its table.
#pragma once

#include <cstdint>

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

// Value formats of the files. A positive time as FIS result files write it:
// "1:05:12.3", "1:39.87", "45.67" (decimals 0 to 3, truncated as the
// display is); "" for 0 or a status.
CString FormatFisTime(int32_t value, int decimals);
// A time of day as "09:00"; "" for 0.
CString FormatFisStartTime(int32_t value);
// "9:00" or "09:00" back to milliseconds; -1 for any other text.
int32_t ParseFisStartTime(const char* text);
