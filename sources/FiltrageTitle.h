// The title of a new named competitor filter.
#pragma once

#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

enum : UINT { IDD_FILTRAGE_TITRE = 236, IDC_FILTRAGE_TITRE_TEXTE = 2051 };

class CFiltrageTitle : public CResizingDialog {
  DECLARE_DYNAMIC(CFiltrageTitle)
 public:
  explicit CFiltrageTitle(CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;

  // Starts empty and is filled from the edit in OnOK; the caller reads it from this object once
  // DoModal has returned IDOK.
  CString m_strTitre;
  CKeyButton m_btnValider, m_btnAnnuler;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
