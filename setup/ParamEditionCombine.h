// Asked before the combined results list is printed: how many of the best
// men and of the best women count, and the column the ranking is grouped by;
// the three texts go to the list's layout as typed.
#pragma once

#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

enum : UINT {
  IDD_PARAM_EDITION_COMBINE = 95,
  IDC_COMBINE_HOMMES = 1312,
  IDC_COMBINE_DAMES = 1314,
  IDC_COMBINE_ORDRE = 1317,
};

class CParamEditionCombine : public CResizingDialog {
  DECLARE_DYNAMIC(CParamEditionCombine)
 public:
  explicit CParamEditionCombine(CWnd* parent);
  ~CParamEditionCombine() override;
  BOOL OnInitDialog() override;

  CKeyButton m_btnValider;
  CKeyButton m_btnSortie;
  CString m_hommes = "2";
  CString m_dames = "1";
  CString m_ordre = "Equipe";

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// Gives the editions their combined-list settings dialog (done when the
// library loads; tests call it themselves).
void InstallSetupDialogs();
