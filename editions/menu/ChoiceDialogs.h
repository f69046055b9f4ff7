// The small choices asked before some editions print: the run (or, in a
// Nordic event, the race) with an optional intermediate time, the race of
// the event, and the lanes of a lane start list. The run and the race are
// answered through the competition database object, the lanes kept for the
// caller.
#pragma once

#include "platform/CString.h"
#include "platform/window/Dialog.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/lightgrid/GridTable.h"

class CBase;

enum : UINT {
  IDD_CHOIX_MANCHE = 30,
  IDD_COULOIR = 79,
  IDD_CHOIX_EPREUVE = 137,
  IDC_CHOIX_EPREUVE_GRILLE = 1008,
  IDC_CHOIX_MANCHE_INTER_SUPPL = 1031,
  IDC_CHOIX_MANCHE_BASE_TEMPS = 1034,
  IDC_CHOIX_MANCHE_POURSUITE = 1036,
  IDC_CHOIX_MANCHE_NUMERO = 1620,
  IDC_CHOIX_MANCHE_PROMPT = 1626,
  IDC_CHOIX_MANCHE_INTER_PROMPT = 1628,
  IDC_CHOIX_MANCHE_INTER = 1630,
  IDC_COULOIR_NOMBRE = 1234,
  IDC_COULOIR_EN_COURS = 1235,
};

// "Sélection de la Manche". A single-run race needs no choice: DoModal
// answers IDOK at once with run 1.
class CChoixManche : public CResizingDialog {
  DECLARE_DYNAMIC(CChoixManche)
 public:
  CChoixManche(CBase* base, CWnd* parent);
  INT_PTR DoModal() override;
  // The run offered first: the last race of a Nordic event; run 2 of a
  // two-run race once run 1 is timed for everyone.
  void Preselect();
  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_interSuppl = 0;
  int m_manche = 1;
  int m_inter = 1;
  int m_baseTemps = 0;
  int m_poursuite = 0;
  CBase* m_base;
  int m_nbManches = 1;
  int m_nbInter = 0;
  // Set by the caller before the dialog runs.
  bool m_showInter = false;
  bool m_showBaseTemps = false;
  bool m_needed = true;
  CKeyButton m_btnValider, m_btnAnnuler;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  bool IsNordic() const;
  void ShowInterControls();
  void EnablePoursuite();
  // Reads the run typed and offers that run's intermediate times.
  void OnRunLeft();
};

// "Choix des Epreuves": the chosen race is copied into the current record of
// the database's cached Epreuve table.
class CChoixEpreuve : public CResizingDialog {
  DECLARE_DYNAMIC(CChoixEpreuve)
 public:
  CChoixEpreuve(CWnd* parent, CBase* base);
  ~CChoixEpreuve() override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  CBase* m_base;
  CGridTable m_grid;
  int m_row = 0;
  CKeyButton m_btnValider, m_btnAnnuler;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int SelectedRow() const;
};

// "Information Couloirs": how many lanes, and the lane being started. The
// lane documents divide by the count, so no lane or a lane outside the
// count is refused.
class CCouloir : public CDialog {
  DECLARE_DYNAMIC(CCouloir)
 public:
  explicit CCouloir(CWnd* parent);
  void OnOK() override;

  int m_nombre = 2;
  int m_enCours = 1;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
