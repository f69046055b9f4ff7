// Asks how the competitors' distances are updated: from the races'
// parameters, or one distance text replaced by another. It only collects
// the choice; the competitor tools do the work.
#pragma once

#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

enum : UINT {
  IDD_CHANGE_DISTANCE = 93,
  IDC_DISTANCE_PARAMETRES = 1199,
  IDC_DISTANCE_LIBRE = 1290,
  IDC_DISTANCE_ANCIENNE = 1195,
  IDC_DISTANCE_NOUVELLE = 1197,
};

class CChangeDistanceDlg : public CResizingDialog {
  DECLARE_DYNAMIC(CChangeDistanceDlg)
 public:
  enum Mode { FromRaces = 0, FreeChange = 1 };
  explicit CChangeDistanceDlg(CWnd* parent);
  BOOL OnInitDialog() override;

  CKeyButton m_btnValider, m_btnSortie;
  CString m_nouvelle;
  CString m_ancienne;
  int m_mode = FromRaces;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnModeClicked();
  void EnableEdits();
  DECLARE_MESSAGE_MAP()
};
