// Small modal dialogs that only collect values for their callers: the
// qualified counts of the ski-school and sprint qualification lists, and the
// two relay legs to swap.
#pragma once

#include "platform/CString.h"
#include "platform/window/Dialog.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

enum : UINT {
  IDD_QUALIF_KLE = 9601,
  IDD_QUALIF_MANCHE_SPRINT = 9602,
  IDD_INVERSION_RELAIS = 9603,
  IDC_QUALIF_MANCHE1 = 9610,
  IDC_QUALIF_MANCHE2 = 9611,
  IDC_QUALIF_TOTAL = 9612,
  IDC_QUALIF_SUITE = 9613,
  IDC_QUALIF_PRIORITE = 9614,
  IDC_QUALIF_FIXATION = 9615,
  IDC_INVERSION_PREMIER = 9620,
  IDC_INVERSION_SECOND = 9621,
};

// "Prise des Valeurs de Qualification" of the ski-school qualification lists.
class CQualifKle : public CResizingDialog {
  DECLARE_DYNAMIC(CQualifKle)
 public:
  explicit CQualifKle(CWnd* parent);

  int m_manche1 = 8, m_manche2 = 8, m_total = 16;
  int m_suite = 0;  // "Suite des Classements "
  CKeyButton m_btnValider, m_btnAnnuler;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// The same values for the sprint runs, with the priority of the runs' times
// and, when the caller allows it, the ranking fixed in the Critere column.
class QualifMancheSprint : public CResizingDialog {
  DECLARE_DYNAMIC(QualifMancheSprint)
 public:
  QualifMancheSprint(CWnd* parent, bool allowFixing);
  BOOL OnInitDialog() override;

  int m_manche1 = 10, m_manche2 = 10, m_total = 10;
  int m_priorite = 1, m_fixation = 0;
  CKeyButton m_btnValider, m_btnAnnuler;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  bool m_allowFixing;
};

// "Inversion Coureur": the two leg letters whose runners change places.
class CInversionCoureurRelais : public CDialog {
  DECLARE_DYNAMIC(CInversionCoureurRelais)
 public:
  explicit CInversionCoureurRelais(CWnd* parent);
  BOOL OnInitDialog() override;

  CString m_premier, m_second;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// Gives the list generator its qualification and jumping dialogs (done when
// the library loads; tests call it themselves).
void InstallStartDialogs();
