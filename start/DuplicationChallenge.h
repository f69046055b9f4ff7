// The races of a challenge or combined event: each race added brings the
// competitors of another event's race, restricted to one category, as the
// challenge's run of its number; a race deleted takes its run with it and
// the later races move up. The two trophies fill the challenge with the
// season's tagged races at once. Each add, delete and trophy is one
// transaction, and the challenge is the current event again afterwards.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/CString.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/tablegrid/GridCtrlTable.h"

class CBase;
class CSqlTable;
class CSqlTableChrono;

enum : UINT {
  IDD_DUPLICATION_CHALLENGE = 130,
  IDC_DCHA_QLM = 1017,
  IDC_DCHA_KST = 1018,
  IDC_DCHA_SUPPRIMER = 1015,
  IDC_DCHA_AJOUTER = 1009,
  IDC_DCHA_MODE_TOTAL = 1781,
  IDC_DCHA_COURSE_TOTAL = 1879,
  IDC_DCHA_CRITERE = 1115,
  IDC_DCHA_MODE_MANCHE = 1835,
  IDC_DCHA_COURSE_MANCHE = 1883,
  IDC_DCHA_MANCHE = 1429,
  IDC_DCHA_COMMENTAIRE = 1577,
  IDC_DCHA_GRILLE = 1008,
};

class CDuplicationChallenge : public CResizingDialog {
  DECLARE_DYNAMIC(CDuplicationChallenge)
 public:
  CDuplicationChallenge(CWnd* parent, CBase* base, int challenge);
  ~CDuplicationChallenge() override;

  BOOL OnInitDialog() override;
  void OnModeChanged();
  void OnAjouter();
  void OnSupprimer();
  void OnTropheeSponsor();
  void OnTropheeTour();

  // The results of the current event's race as the challenge's next race,
  // inside the caller's transaction; false, with what was refused, when the
  // database refused a write.
  bool AddChallengeRace(CSqlTableChrono& results, int run, const CString& comment);
  // Every race of the challenge event gets the number of races gathered.
  bool UpdateRunCount();
  // Ranks the rows criterion by criterion, each keeping its order by Clt.
  static void RankByCritere(CSqlTable& results);

  CSqlTable* Races() const;
  // The data row of the grid's focus, -1 without one.
  int CurrentRace() const;
  void UpdateDeleteButton();

  CKeyButton m_btnQlm, m_btnKst, m_btnSupprimer, m_btnAjouter, m_btnSortie;
  int m_mode = 0;
  CString m_courseTotal, m_courseManche, m_manche, m_commentaire;
  int m_critere = 0;
  CGridCtrlTable m_grid;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  struct Instructor {
    bool found = false;
    CString diplome, ecole;
  };
  // The challenge current again, its races read again, the grid redrawn.
  void ShowChallenge();
  // True when that source event's race is already one of the challenge's.
  bool HasSourceEvent(int code) const;
  // The season's source events of the query into a new table.
  std::unique_ptr<CSqlTable> SourceEvents(const CString& sql);
  // The instructors of the rows whose diploma or school is blank, read at
  // once into the trophy's cache.
  void LoadInstructors(const CSqlTable& results, std::map<int, Instructor>& cache);
  // Runs a trophy over its source events; each is filtered by `keep`.
  void RunTrophy(const char* job, const CString& sql,
                 const std::function<void(CSqlTableChrono&, std::map<int, Instructor>&)>& keep);

  CBase* m_base;
  int m_challenge;
  CString m_refused;
};
