// Classifications of activity, discipline and level codes, and the codes
// of points lists derived from them. Codes are compared exactly.
#pragma once

#include "platform/CString.h"
#include "platform/Collections.h"

bool IsActiviteNordique(const char* activite);
bool IsDisciplineParallele(const char* activite, const char* discipline, bool etendu);
bool IsDisciplineQualification(const char* activite, const char* discipline);
bool IsDisciplineSlalomParallele(const char* discipline, const char* activite);
bool IsDisciplineHalfPipe(const char* discipline, const char* activite);
bool IsNiveauTestKle(const char* niveau);
// The activities other than alpine skiing that the entry, set-up and
// results dialogs treat apart.
bool IsActiviteHorsAlpin(const char* activite);

CString GetDisciplineFinale(const char* activite, const char* disciplineQualif);
CString GetTypeClassement(const char* entite, const char* activite, const char* grille);
CString GetCodePointsDiscipline(const char* entite, const char* grille, const char* discipline,
                                const char* activite);
void FillCodesPointsClassement(const char* typeClassement, CStringArray& codes);

// Moves the first character (codes below 1000) or the first two to the end,
// after trimming; false, and an empty text, for fewer than 2 characters.
bool RotateCodeText(CString& code);

// The time display format of a discipline: its own when it has 3 characters
// or more, else the activity's default.
CString GetFormatTempsActivite(const char* format, const char* discipline, const char* activite);

// A provisional negative code, distinct for each second over 1000 days.
int32_t MakeCodeHorodate();
