// Replaces one value by another in one column of every competitor of the
// entry dialog's event; stays open for further replacements.
#pragma once

#include "platform/window/Controls.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

class CConcur;

enum : UINT {
  IDD_TOOLS_CONCUR_COLUMN = 109,
  IDC_TOOLS_COLUMN_COLONNE = 1975,
  IDC_TOOLS_COLUMN_ANCIENNE = 1976,
  IDC_TOOLS_COLUMN_NOUVELLE = 1372,
  IDC_TOOLS_COLUMN_COMPTEUR = 1782,
};

class CToolsConcurColumnDlg : public CResizingDialog {
  DECLARE_DYNAMIC(CToolsConcurColumnDlg)
 public:
  explicit CToolsConcurColumnDlg(CConcur* concur);
  BOOL OnInitDialog() override;
  void OnOK() override;

  // The Resultat column of a choice of the combo box; null for none.
  static const char* ColumnOf(const CString& choice);

  CKeyButton m_btnSortie, m_btnTraitement;
  CComboBox m_comboColonne;
  CConcur* m_concur;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
