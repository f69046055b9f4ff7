// The duplications of the current event (the one whose races the cached
// Epreuve table holds): each is one transaction of the current engine, the
// copy of the event inside it, so that a failure part way leaves the
// database as it was and is said in French ("Information Duplication").
//
// The steps named "...Step" run inside the caller's transaction and answer
// false at the first refused write.
#pragma once

#include <functional>

#include "platform/CString.h"

class CBase;
class CWnd;

// Asks whether the copy moves into the base's season, when the race's
// season is another; false when it keeps its season.
bool AskSeasonForDuplication(CBase* base, CWnd* parent);

// The event of the races copied under a new code, with or without its
// results; `then` (given the new code) runs inside the same transaction.
// The new code, or -1 with nothing written.
int DuplicateEvenement(CBase* base, CWnd* parent, bool withResults,
                       const std::function<bool(int)>& then = {});

// A copy whose entries carry the current event's final standing.
int DuplicateKoListe(CBase* base, CWnd* parent);
// A copy holding the qualified of the sprint qualification dialog; -1 when
// the dialog is cancelled.
int DuplicateMancheSprint(CBase* base, CWnd* parent);

// The transfer-file code of a one-race sprint copy: the race's eight
// characters with the last one the next digit, quoted; "null" otherwise
// (several races, another length, a last character 9 or a letter).
CString NextTransferCode(const CString& fichierTransfert, int nbEpreuves);

// The copy's races numbered from its codex (the next-day copy).
bool SetFichiersTransfertEvenementStep(CBase* base, int code);
// The copy made the cross-country part: its runs kept under negative numbers.
bool ConvertToFondCombineStep(CBase* base, int code);
// The current event made a two-run jump whose first-run notes are 120 less
// the points per minute behind the first run's leader.
bool ConvertToSautCombineStep(CBase* base, int code);

// The qualification copied into a final: the copy's entries become its
// qualification rows. `then` (given the new code) runs inside the same
// transaction. The new code, or -1 with nothing written.
int PassQualificationToFinale(CBase* base, CWnd* parent, int code, bool automatic,
                              const std::function<bool(int)>& then = {});
