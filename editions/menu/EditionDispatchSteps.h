// The steps that the chooser's dispatcher and the edition menu's dispatch
// share: the preparation dialogs, the higher layers' dialogs through their
// makers, and the changes made to the working table before it prints.
#pragma once

#include "editions/menu/EditionMakers.h"
#include "platform/CString.h"

class CBase;
class CSqlTable;
class CSqlTableChrono;
class CWnd;

// The kind of a code by the chooser's rule (the last word found wins).
int ChooserKind(const CString& code);

// The relay document's code for an edition of a relay: its official results
// under "NOR_RESULTAT_COURSE_OFFICIEL_RELAIS", any other code (its official
// start list "NOR_DEPART_OFFICIEL_RELAIS" among them) as it is.
CString RelayDocumentCode(const CString& code);

// A code with "_LYT_" runs its template (the combined edition and the
// challenge after their dialogs); false for any other code.
bool RunTemplateEdition(CWnd* parent, CBase* base, const CString& code, const CString& title);

// Tells the observer of a dialog about to run; false when it says not to.
bool ReachDialog(const char* dialog, const CString& code);

// The combined-edition parameters; false on cancel or when not registered.
bool AskCombineParameters(CWnd* parent, const CString& code, CombineEditionValues& values);
// The alpine combined dialog, which prints itself.
void RunCombineAlpin(CWnd* parent, CSqlTableChrono* table, CBase* base, ReportRunOptions* options,
                     const CString& code);
// The qualification counts; false on cancel or when not registered.
bool AskQualification(CWnd* parent, const CString& code, QualifEditionValues& values);
// The label sheet's rows and columns in the sheet dialog, offered with the
// values given ("ETIQUETTE_KLE": those of the profile, written back); false
// on cancel.
bool AskLabelSheet(CWnd* parent, const CString& code, int& rows, int& columns);
// "Saut de Page entre chaque rupture ?", No by default.
bool AskPageBreak(CWnd* parent);

// The event's results with the columns of the cached Resultat table,
// registered as "CHRONO"; null without that table.
CSqlTable* PrepareChallengeTable(CBase* base);
// Rows whose Tps, read as an integer, is 0 (a row that cannot be read counts).
int CountWithoutTime(CSqlTable* table);
// Removes the rows without a time in that run ("Tps<run>" 0).
void RemoveRowsWithoutRunTime(CSqlTable* table, int run);
// Keeps the rows ranked 1 to `count` in the first round.
void KeepFirstRoundRanks(CSqlTable* table, int count);
// Reverse of the first round's ranking, ties by bib descending; "Reserve"
// numbers the start order from 1.
void ReverseFirstRoundOrder(CSqlTable* table);
// The ski-school performance table: the columns of Resultat_Performance and
// Identite, CodeReduit, Epreuve, PtsTotal, no rows; null without that table.
CSqlTableChrono* MakePerformanceTable(CBase* base);
