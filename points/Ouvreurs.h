// What the forerunners' computations share: the season codes, the rule on
// excluded diplomas, the season list written in one transaction, the
// progress window, and the guard that gives the database its current event
// back after a computation has loaded others.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/window/ProgressLog.h"

class CBase;
class CSqlEngine;
class CSqlTable;

// The list types of the four disciplines.
inline constexpr const char* kListeAlpin = "KLE_ALP";
inline constexpr const char* kListeFond = "KLE_FON";
inline constexpr const char* kListeSurf = "KLE_SUR";
inline constexpr const char* kListeSkiercross = "KLE_SX";

// The profile list of diplomas that keep an instructor out of the lists,
// split at "," and trimmed (a last empty piece dropped).
std::vector<CString> DiplomesOuvreurExclus();
// False for an empty diploma and for one of the excluded list (exact).
bool IsDiplomeOuvreurAllowed(const char* diplome);

// The instructor number of a competitor code "MON" + digits; -1 for any
// other code (the digits are checked, so the number is safe in SQL).
int InstructorNumberOf(const CString& code);
// "MON" followed by the number, in the engine's own concatenation, for a
// statement that compares competitor codes with Moniteur's numbers.
CString SqlInstructorCode(const CSqlEngine* engine, const char* matricColumn);

// The numbers written "a,b,c" for an In (...) list, at most `size` each.
std::vector<CString> InLists(const std::vector<int>& numbers, size_t size = 500);
std::vector<CString> InLists(const std::vector<CString>& texts, size_t size = 500);

// One season list (list type, list code L) as the computation builds it:
// last season's carried entries first, then the season's own, written in
// one transaction that replaces the list whole.
class OuvreurSeasonList {
 public:
  struct Entry {
    CString code;
    double pts = 0;
    bool hasPts = false;
    bool carried = false;
  };
  OuvreurSeasonList(CBase* base, const char* type);
  const CString& GetListe() const { return m_liste; }
  // Last season's earned entries of 6 or less, marked carried; those of
  // the instructors of school "4" are left out. False when the read failed.
  bool CarryOverPreviousList();
  const Entry* Find(const CString& code) const;
  void Set(const CString& code, double pts, bool hasPts = true);
  const std::vector<Entry>& Entries() const { return m_entries; }
  // Deletes the list and inserts its entries, all or nothing; on failure
  // the reason is shown in French and false returned.
  bool Write();

 private:
  CBase* m_base;
  CString m_type;
  CString m_liste;
  CString m_previous;
  std::vector<Entry> m_entries;
  std::map<std::string, size_t> m_index;
};

// The progress window of a classification, null-safe: without a maker the
// lines go nowhere. It closes when the object goes.
class OuvreurProgress {
 public:
  OuvreurProgress(CBase* base, HWND parent, const CString& title);
  void AddLine(const CString& text);
  void ModifyLine(const CString& text);

 private:
  std::unique_ptr<CProgressLog> m_log;
};

// Keeps the database's current event, its races and run, and loads them
// again when it goes: the computations that read other events leave the
// database as they found it.
class CurrentEventKeeper {
 public:
  explicit CurrentEventKeeper(CBase* base);
  ~CurrentEventKeeper();
  CurrentEventKeeper(const CurrentEventKeeper&) = delete;
  CurrentEventKeeper& operator=(const CurrentEventKeeper&) = delete;

 private:
  CBase* m_base;
  int m_code;
  int m_manche;
};

// A level found with another number of events than it expects: reported
// in a message box.
void ReportLevelCount(const char* level, int found, int expected);

// The group labels and their handicaps; "_" and unknown labels have none.
bool OuvreurGroupHandicap(const CString& group, double& handicap);

class CSqlTableChrono;

// The table being classified, its forerunners found by the exact text of
// their Code_coureur (first match).
class OuvreurClassification {
 public:
  explicit OuvreurClassification(CSqlTableChrono& table);
  CSqlTableChrono& Table() { return m_table; }
  int Find(const CString& code) const;
  // A new last row: the record set null, then the event row's values taken
  // by column name.
  int Append(CSqlTable& event, int eventRow);
  // The same into row `row`: what the event lacks becomes null.
  void Replace(int row, CSqlTable& event, int eventRow);
  // After a sort or a removal.
  void Reindex();

 private:
  CSqlTableChrono& m_table;
  int m_coureur;
  std::map<std::string, int> m_rows;
};

// An event read for a classification: made the database's current event,
// its results classified, the qualification of the run computed, and a
// text column "Info_Ouverture" in front.
std::unique_ptr<CSqlTableChrono> ReadOuvreurEvent(CBase* base, int code, int run);

// The event's Nom cut before its first line break (one that is not its
// first character), trimmed.
CString OuvreurEventName(const CBase* base);

// A rank cell as an integer: -1 when null, 0 when the column is missing.
int32_t OuvreurRank(const CSqlTable& table, const char* column, int row);
double OuvreurNumber(const CSqlTable& table, const char* column, int row, double ifNull);

// The race pass over the events of a level: a forerunner keeps his best
// group, and within it his smallest percentage (the later race on a tie);
// the progress line is rewritten "<head>k/n".
void AddOuvreursCourses(OuvreurClassification& target, const char* level, OuvreurProgress& progress,
                        const CString& head);
// The memorial pass over the events of "SNOW4": every forerunner not yet
// there with a Performance of at most 10 in some run, with handicap 6.
void AddOuvreursMemoriaux(OuvreurClassification& target, OuvreurProgress& progress);

// Percent limits allow for the rounding of the divisions (8 % behind reads
// 8.000000000000007).
inline bool PercentAtMost(double percent, double limit) { return percent <= limit + 1e-9; }

// The forerunner computation an edition asks for by its key
// "Ouvreur_Challenge" (values compared exactly): "1" alpine (the school
// summary when orderByCode), "2" Nordic, "3" snowboard, "4" skiercross,
// "INTER" and "INTER_SURF" the new forerunners, "KLE_OUVREUR" the register,
// "KLE_OUVREUR_RECAP" the recap of next season's lists, any other value
// that list of next season; empty: nothing.
void RunOuvreurChallengeMode(CSqlTableChrono& table, const CString& mode, bool orderByCode);
