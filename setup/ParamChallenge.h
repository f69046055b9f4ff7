// A challenge or combined event: its organiser, name and comment, combined
// (times or points added) or challenge (points by place from a grid), up to
// five lines of disciplines with the number of races of each that count,
// the category handling and the elimination below the quotas. The save
// writes the event, its race 1 and its challenge settings in one
// transaction.
#pragma once

#include <memory>

#include "platform/CString.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/tablegrid/ComboGridCtrlTable.h"
#include "ui/tablegrid/ComboGridCtrlXTable.h"

class CBase;
class CSqlTable;

enum : UINT {
  IDD_PARAM_CHALLENGE = 128,
  IDC_CHALLENGE_ORGANISATEUR = 1576,
  IDC_CHALLENGE_NOM = 1334,
  IDC_CHALLENGE_COMMENTAIRE = 1577,
  IDC_CHALLENGE_DISCIPLINE1 = 2175,  // then 2176 ... 2179
  IDC_CHALLENGE_MAX1 = 2180,
  IDC_CHALLENGE_MAX2 = 1369,
  IDC_CHALLENGE_MAX3 = 1373,
  IDC_CHALLENGE_MAX4 = 1371,
  IDC_CHALLENGE_MAX5 = 1375,
  IDC_CHALLENGE_ELIMINATION = 2193,
  IDC_CHALLENGE_TOUTES = 1311,
  IDC_CHALLENGE_PAR_CATEG = 1308,
  IDC_CHALLENGE_COMBINE = 1962,
  IDC_CHALLENGE_CHALLENGE = 1964,
  IDC_CHALLENGE_TEMPS = 1966,
  IDC_CHALLENGE_POINTS = 1300,
  IDC_CHALLENGE_GRILLE = 1968,
};

class CParamChallenge : public CResizingDialog {
  DECLARE_DYNAMIC(CParamChallenge)
 public:
  CParamChallenge(CWnd* parent, CBase* base);
  ~CParamChallenge() override;

  BOOL OnInitDialog() override;
  void OnStyleChanged();
  // The save (F2): true once everything is written; the dialog stays open.
  bool Save();

  CComboGridCtrlXTable m_comboDisciplines[5];
  CComboGridCtrlTable m_comboGrille;
  CKeyButton m_btnEnregistrer;
  CKeyButton m_btnSortie;
  int m_style = 1;      // 0 Combiné, 1 Challenge
  int m_calcul = 0;     // 0 Temps, 1 Points
  int m_categ = 0;      // 0 Toutes, 1 Par Catégorie
  int m_elimination = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override { Save(); }
  DECLARE_MESSAGE_MAP()

 private:
  void OnSaveKey() { Save(); }
  CString ControlText(UINT id) const;

  CWnd* m_host;
  CBase* m_base;
};
