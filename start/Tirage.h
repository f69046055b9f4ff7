// The draw choice of the bib assignment (random, by points, in the list's
// order, from a first bib) and the prompt for the number of best points.
#pragma once

#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

enum : UINT {
  IDD_TIRAGE = 230,
  IDC_TIRAGE_ALEA = 1720,
  IDC_TIRAGE_POINT = 1721,
  IDC_TIRAGE_ORDRE = 1722,
  IDC_TIRAGE_PREMIER = 1723,
  IDD_TIRAGE_XPOINT = 231,
  IDC_TIRAGE_XPOINT_N = 1725,
};

class CTirage : public CResizingDialog {
  DECLARE_DYNAMIC(CTirage)
 public:
  CTirage(int firstBib, CWnd* parent);
  // 0 random, 1 by points, 2 in the list's order.
  int m_mode = 0;
  int m_first;
  CKeyButton m_btnValider, m_btnAnnuler;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class CTirageXPointDlg : public CResizingDialog {
  DECLARE_DYNAMIC(CTirageXPointDlg)
 public:
  explicit CTirageXPointDlg(CWnd* parent);
  void OnOK() override;
  CString m_strN = "15";
  CKeyButton m_btnValider, m_btnAnnuler;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
