// The start times of an interval-start race: typed in the grid, prepared
// from a first time and an interval in groups, cleared, and saved, for the
// whole event or one category or filter. Each write is one transaction of
// grouped statements; the grid follows only a write that the database took.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/CString.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/MaskEdit.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/lightgrid/GridTable.h"

class CBase;
class CSqlEngine;
class CSqlTableChrono;

enum : UINT {
  IDD_LIST_DEPART_NOR = 15,
  IDD_PREPARE_DEPART = 16,
  IDC_NOR_GRILLE = 1008,
  IDC_NOR_TITRE = 1471,
  IDC_NOR_ENREGISTRER = 1409,
  IDC_NOR_FILTRAGE = 1325,
  IDC_NOR_CATEGORIE = 1358,
  IDC_NOR_PREPARATION = 1365,
  IDC_NOR_SUPPRESSION = 1053,
  IDC_NOR_EDITION = 1366,
  IDC_PREPARE_PREMIER = 1439,
  IDC_PREPARE_ECART = 1472,
  IDC_PREPARE_GROUPE = 1480,
};

// The start times of a preparation, in the order of the rows: a row with
// a time (above 0) keeps it and takes no slot; the others take the next
// slot from `first`, `group` rows a slot (0 or less: one each), slots
// `interval` apart. The kept times are returned as they were.
std::vector<int32_t> PrepareStartTimes(const std::vector<int32_t>& times, int32_t first, int32_t interval, int group);

class CPrepareDepart : public CResizingDialog {
  DECLARE_DYNAMIC(CPrepareDepart)
 public:
  CPrepareDepart(int32_t proposedMs, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;

  int32_t m_proposed;
  CString m_first, m_interval, m_group;
  CMaskEdit m_editFirst, m_editInterval;
  CKeyButton m_btnValider, m_btnAnnuler;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class CListDepartNor : public CResizingDialog {
  DECLARE_DYNAMIC(CListDepartNor)
 public:
  CListDepartNor(CWnd* parent, CBase* base);
  ~CListDepartNor() override;
  BOOL OnInitDialog() override;

  void OnEnregistrer();
  void OnFiltrage();
  void OnCategorie();
  void OnPreparation();
  void OnSuppression();
  void OnEdition();

  // False, the refusal said and the tables unchanged, when the database refused.
  bool SaveStartTimes();
  bool EnsureRunRows();
  void InitGrid();
  int32_t GetLastStartTime() const;
  // The shown rows copied back into the results table, then a new copy of
  // it with every row.
  void RebuildShownTable();
  // Binds the shown table with the title.
  void ShowTable(const CString& title);
  CSqlTableChrono* Shown() const;

  CBase* m_base;
  std::unique_ptr<CSqlTableChrono> m_results;
  std::unique_ptr<CSqlTableChrono> m_shown;
  CString m_title;
  CGridTable m_grid;
  CKeyButton m_btnEnregistrer, m_btnFiltrage, m_btnCategorie, m_btnPreparation, m_btnSuppression, m_btnEdition,
      m_btnSortie;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  CString EventCode() const;
  void SetTitle(const CString& text);
  // Writes the run-1 start times of the codes in one transaction.
  bool WriteStartTimes(const std::vector<std::pair<CString, int32_t>>& times);
};
