// The start order of a later run of a race from an earlier run's results:
// BIBO (the best of the reference run in reverse order, then the others) or
// bib order, kept or inverted, pass after pass. Each pass computes every
// rank first, then clears, writes and removes the unranked rows of the run
// in one transaction: a selection or a write the database refuses leaves
// the run as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/CString.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

class CBase;
class CSqlTable;

enum : UINT {
  IDD_LIST_DEPART_ALP = 34,
  IDC_ALP_MANCHE = 1642,
  IDC_ALP_REFERENCE = 1638,
  IDC_ALP_MODE_BIBO = 1838,
  IDC_ALP_MODE_CONSERVE = 1848,
  IDC_ALP_MODE_INVERSE = 1843,
  IDC_ALP_BIBO = 1635,
  IDC_ALP_BORNE = 1645,
  IDC_ALP_ELIM_ABS = 1030,
  IDC_ALP_ELIM_ABD = 1031,
  IDC_ALP_DOSSARD_DEBUT = 1647,
  IDC_ALP_DOSSARD_FIN = 1858,
  IDC_ALP_PAIRS = 2151,
  IDC_ALP_IMPAIRS = 2152,
  IDC_ALP_FILTRAGE = 2257,
  IDC_ALP_MESSAGE = 1754,
  IDC_ALP_TRAITEMENT = 1622,
  IDC_ALP_SORTIE = 1624,
};

// The BIBO ranks (from 1, before the numbering base; 0 for a row the bound
// leaves out) of working rows already in their order: `chrono` the
// reference-run time (0 or less: none or a status), `time` the working
// time. The reversed group, ties at its last place included, holds the
// ranks 1 to its size; no rank repeats or is skipped.
std::vector<int> BiboRanks(const std::vector<int32_t>& chrono, const std::vector<int32_t>& time, int bibo,
                           int bound);

// The sum of the two-digit numbers of a telemark penalty text ("05 10": 15).
int TelemarkPenaltyPoints(const CString& text);

class CListDepartAlp : public CResizingDialog {
  DECLARE_DYNAMIC(CListDepartAlp)
 public:
  CListDepartAlp(CWnd* parent, CBase* base);
  BOOL OnInitDialog() override;

  void OnBiboMode();
  void OnBibOrderMode();
  // One pass: asked, the controls read, the filter asked when checked.
  void OnTraitement();
  // The orders; false when nothing was written (refused or ended).
  bool PrepareBibo();
  bool PrepareByBib();
  int GetMaxRang();
  // The competitors of the reference run that a pass selects; without
  // `toLastBib`, those beyond the last bib too.
  CString SelectionQuery(bool byBib, bool toLastBib = true) const;

  int m_manche = 2;
  int m_reference = 1;
  int m_mode = 0;
  int m_bibo = 15;
  int m_borne = 9999;
  int m_elimAbs = 1;
  int m_elimAbd = 1;
  int m_firstBib = 1;
  int m_lastBib = 9999;
  int m_pairs = 1;
  int m_impairs = 1;
  int m_filtrage = 0;
  CString m_condition;
  // Without a filter, on an event of several races, the competitors' codes
  // of each race in turn (those of no race last): a pass orders each group
  // among its own, after the group before.
  std::vector<std::unordered_set<std::string>> m_raceCodes;
  bool m_firstPass = true;
  CBase* m_base;
  CKeyButton m_btnTraitement, m_btnSortie;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Enter does nothing: the dialog closes only through Sortie.
  void OnOK() override {}
  CString EventCode() const;
  // An order's working table: the reference-run columns it reads, the
  // bib, and for bib order the competitor's code.
  std::unique_ptr<CSqlTable> WorkingTable(bool byBib) const;
  // The codes of the event's competitors that the filter condition keeps,
  // read on the cached entries; false, said, when it does not parse.
  bool KeptByCondition(std::unordered_set<std::string>& kept) const;
  // The pass's transaction: the run rows made; for each race in turn the
  // selection read into the working table and the ranks computed by
  // `order`, after the ranks of the race before; the clearing first, the
  // deletion last; all of it rolled back on any refusal.
  bool RunPass(bool byBib, CSqlTable& working,
               const std::function<std::vector<std::pair<CString, int>>(CSqlTable&)>& order);
  void SetMessage(const CString& text);
};
