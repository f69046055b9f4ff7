// Relay and team entry: the event's individual competitors, the race's
// relay settings, the form of one team with its legs A to D, and the
// event's teams. A team is a Resultat row "EQU" + number; its legs are
// Resultat_Equipe rows of the same code, Numero "A", "B" ...
#pragma once

#include <memory>

#include "platform/window/Controls.h"
#include "sql/SqlTable.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/lightgrid/GridTable.h"

class CBase;

enum : UINT {
  IDD_CONCUR_RELAIS = 45,
  IDC_RELAIS_CONCURRENTS = 1025,
  IDC_RELAIS_NOMBRE = 1354,
  IDC_RELAIS_TOURS = 1356,
  IDC_RELAIS_NATION = 1086,
  IDC_RELAIS_COMITE = 1549,
  IDC_RELAIS_CLUB = 1556,
  IDC_RELAIS_MISE_A_JOUR = 2225,
  IDC_RELAIS_INSCRIRE = 1040,
  IDC_RELAIS_INVERSION = 1106,
  IDC_RELAIS_DOSSARD = 1360,
  IDC_RELAIS_NOM = 1079,
  IDC_RELAIS_CATEG = 1231,
  IDC_RELAIS_SEXE = 1156,
  IDC_RELAIS_DISTANCE = 1933,
  IDC_RELAIS_POINTS = 1176,
  IDC_RELAIS_A = 1544,
  IDC_RELAIS_B = 1547,
  IDC_RELAIS_C = 1552,
  IDC_RELAIS_D = 1554,
  IDC_RELAIS_ZONE_TITRE = 1562,
  IDC_RELAIS_EQUIPES = 1362,
  IDC_RELAIS_AJOUTER = 1009,
  IDC_RELAIS_SUPPRIMER = 1015,
  IDC_RELAIS_DOSSARDS = 1494,
  IDC_RELAIS_CONCUR = 1574,
  IDC_RELAIS_EDITION = 1366,
};

class CConcurRelais : public CResizingDialog {
  DECLARE_DYNAMIC(CConcurRelais)
 public:
  static constexpr int kFormLegs = 4;
  // The leg fields of the form, leg A to D.
  static const int kCodeIds[kFormLegs], kNameIds[kFormLegs], kSexIds[kFormLegs], kCategIds[kFormLegs],
      kZoneIds[kFormLegs], kPointIds[kFormLegs];

  CConcurRelais(CWnd* parent, CBase* base);
  ~CConcurRelais() override;
  BOOL OnInitDialog() override;

  void LoadCompetitors();
  void LoadTeams();
  void LoadTeamForm();
  void AddOrModifyTeam();
  void ModifyTeam();
  void DeleteTeam();
  void ApplyRelaySettings();
  void ApplyZoneGroupe();
  void UpdateTeamZones();
  void AssignBibs();
  void ShowEditions();
  void ShowCompetitors();
  long long GetLastTeamNumber() const;
  void RefreshCachedLeg();
  // The form's team fields, and leg k's, into the records about to be written.
  void FillTeamRecord(CSqlRecord& team) const;
  void FillLegRecord(CSqlRecord& leg, const CString& event, const CString& code, int k) const;

  // The legs.
  void RegisterRunner();
  void SearchSupportList();
  void SearchByCode(int leg);
  void SearchByName(int leg);
  void FindCompetitorByName(int leg);
  void SwapLegs();
  CString CategoryFromYear(const char* year) const;
  double ComputeTeamPoints() const;
  CString ComposeTeamName() const;

  CBase* m_base;
  int m_nbRelais = 4;
  int m_zoneGroupe = 0;  // 0 Nation, 1 Comité, 2 Club
  int m_nbTours = 0;
  int m_relaisCourant = 0;
  CString m_strNom, m_strCateg, m_strSexe, m_strDossard, m_strDistance, m_strPoints;

  CSqlTable m_competitors;
  CGridTable m_gridCompetitors;
  CGridTable m_gridTeams;
  CWnd* m_legCode[kFormLegs] = {};
  CWnd* m_legName[kFormLegs] = {};
  CWnd* m_legSex[kFormLegs] = {};
  CWnd* m_legCateg[kFormLegs] = {};
  CWnd* m_legZone[kFormLegs] = {};
  CWnd* m_legPoints[kFormLegs] = {};
  CComboBox m_comboCateg, m_comboSexe;
  CKeyButton m_btnInscrire, m_btnInversion, m_btnAjouter, m_btnSupprimer, m_btnDossard, m_btnConcur, m_btnEdition,
      m_btnSortie;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The selected team's row of the cached Resultat table, -1 for none.
  int SelectedTeam() const;
  // The team and leg fields checked before anything is written.
  bool CheckForm();
  // The leg's six texts from a person row of a source (the searches).
  void FillLegFromPerson(int leg, const CSqlTable& source, int row);
  bool m_filling = false;
};
