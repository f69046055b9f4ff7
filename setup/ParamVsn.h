// The race parameters of one event: the event's fields, one row per race in
// a light grid, and the save that turns them into the event and its races.
// The entry to the race set-up: race header, points-list choice, contact
// card and race tickets open from here.
#pragma once

#include <memory>

#include "platform/CString.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/MyDialog.h"
#include "ui/lightgrid/ComboDate.h"
#include "ui/lightgrid/GridTable.h"
#include "ui/tablegrid/ComboGridCtrlTable.h"

class CBase;
class CSqlEngine;
class CSqlTable;

enum : UINT {
  IDD_PARAM_VSN = 23,
  IDC_PARAM_ENTITE = 1190,
  IDC_PARAM_GRILLE = 1090,
  IDC_PARAM_DATE = 1082,
  IDC_PARAM_NATION = 1578,
  IDC_PARAM_COMITE = 1580,
  IDC_PARAM_CLUB = 1582,
  IDC_PARAM_STATION = 1022,
  IDC_PARAM_ORGANISATEUR = 1576,
  IDC_PARAM_NOM = 1334,
  IDC_PARAM_COMMENTAIRE = 1577,
  IDC_PARAM_COMMENTAIRE_LIVE = 2154,
  IDC_PARAM_CODEX = 1096,
  IDC_PARAM_CODEX_FIS = 1097,
  IDC_PARAM_GRILLE_COURSES = 1008,
  IDC_PARAM_GROUPE_COURSES = 1009,
  IDC_PARAM_ENREGISTRER = 1409,
  IDC_PARAM_ENTETE = 1454,
  IDC_PARAM_LISTE = 1164,
  IDC_PARAM_TICKET = 2066,
  IDC_PARAM_INSERER = 1359,
  IDC_PARAM_SUPPRIMER = 1015,
  IDC_PARAM_CONTACT = 1411,
};

// The host's messages after a save: an event created, an event updated.
inline constexpr UINT kHostEventCreated = 0x466;
inline constexpr UINT kHostEventUpdated = 0x467;

class CParamVsn : public CMyDialog {
  DECLARE_DYNAMIC(CParamVsn)
 public:
  CParamVsn(CWnd* parent, CBase* base, const char* activite);
  ~CParamVsn() override;

  BOOL OnInitDialog() override;

  // The save: checks, then the event and one race per filled row, all in
  // one transaction. False after a message, with the database as it was.
  bool Save();
  bool CheckForm();
  bool CheckRaceRow(int row);
  bool CheckCodexUnique();
  bool CheckCodexCoherent();
  void SetEventCodex();
  void UpdateTitle();

  void InitRaceGrid();
  void OnInserer();
  void OnSupprimer();
  LRESULT OnGridCellChanged(WPARAM wParam, LPARAM lParam);

  void OnEnregistrer();
  void OnEntete();
  void OnListe();
  void OnContact();
  void OnTicketCourse();

  void OnClubSetFocus();
  void OnGrilleSetFocus();
  void OnGrilleKillFocus();
  void OnEntiteKillFocus();
  void OnCodexFisKillFocus();

  CSqlTable* GetRaceRows() const { return m_races.get(); }
  CBase* GetBase() const { return m_base; }
  const CString& GetActivite() const { return m_activite; }
  // The race grid redrawn from its table: no current cell.
  void RefreshRaceGrid();

  CWnd* m_host;
  CBase* m_base;
  CString m_activite;
  CComboGridCtrlTable m_comboStation;
  CComboGridCtrlTable m_comboEntite;
  CComboGridCtrlTable m_comboClub;
  CComboGridCtrlTable m_comboNation;
  CComboGridCtrlTable m_comboComite;
  CComboGridCtrlTable m_comboGrille;
  CComboDate m_comboDate;
  CKeyButton m_btnSortie;
  CKeyButton m_btnEntete;
  CKeyButton m_btnEnregistrer;
  CKeyButton m_btnListe;
  CKeyButton m_btnInserer;
  CKeyButton m_btnSupprimer;
  CKeyButton m_btnContact;
  CKeyButton m_btnTicket;
  CGridTable m_grid;
  std::unique_ptr<CSqlTable> m_races;
  std::unique_ptr<CSqlTable> m_ouiNon;
  // The categories a race row may take: the grid's, and "*" (every
  // category) whether or not the grid has it.
  CSqlTable* CategoryChoices();
  std::unique_ptr<CSqlTable> m_categoryChoices;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override {}
  DECLARE_MESSAGE_MAP()

 private:
  void PrepareDefaults();
  void FillCombos();
  void AttachRaceEditors();
  CString ControlText(UINT id) const;
  // The alpine header run over this dialog.
  bool OpenAlpineHeader();
  // The rows written; false after the message that names the refusal.
  bool WriteEventAndRaces(CSqlEngine* engine, bool& created);
};
