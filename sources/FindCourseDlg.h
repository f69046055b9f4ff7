// Asks for one text (a race number, a column's new value) under the
// caller's title and label; the text comes back in upper case.
#pragma once

#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

enum : UINT { IDD_FIND_COURSE = 135, IDC_FIND_COURSE_LABEL = 1972, IDC_FIND_COURSE_TEXTE = 1973 };

class CFindCourseDlg : public CResizingDialog {
  DECLARE_DYNAMIC(CFindCourseDlg)
 public:
  CFindCourseDlg(CWnd* parent, const char* label, const char* title);
  BOOL OnInitDialog() override;

  CString m_strLabel;
  CString m_strTitle;
  CString m_strTexte;
  CKeyButton m_btnValider, m_btnAnnuler;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
