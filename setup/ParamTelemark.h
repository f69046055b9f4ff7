// The telemark penalty settings of a race: the value of one penalty and how
// many penalty fields the entry offers.
#pragma once

#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

enum : UINT { IDD_PARAM_TELEMARK = 131, IDC_TELEMARK_VALEUR = 1969, IDC_TELEMARK_NOMBRE = 1970 };

class CParamTelemark : public CResizingDialog {
  DECLARE_DYNAMIC(CParamTelemark)
 public:
  // The penalty in thousandths of a second and the number of penalties.
  CParamTelemark(CWnd* parent, int valeur, int nombre);
  ~CParamTelemark() override;

  int m_valeur;
  int m_nombre;
  CKeyButton m_btnValider;
  CKeyButton m_btnAnnuler;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
