// The names that the competitor entry dialog gives to the free fields
// Groupe, Equipe and Critere: event parameters "Concur_" + the field's name,
// edited in a small grid.
#pragma once

#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/grid/GridCtrl.h"

class CBase;

enum : UINT { IDD_CONCUR_COLUMNS = 210, IDC_CONCUR_COLUMNS_GRID = 1008 };

class CGridCtrlConcurColumns : public CGridCtrl {
  DECLARE_DYNCREATE(CGridCtrlConcurColumns)
};

class CConcurColumnsDlg : public CResizingDialog {
  DECLARE_DYNAMIC(CConcurColumnsDlg)
 public:
  CConcurColumnsDlg(CWnd* parent, CBase* base);
  BOOL OnInitDialog() override;
  void OnOK() override;

  static constexpr int kReference = 1, kNom = 2;
  CKeyButton m_btnValider, m_btnSortie;
  CBase* m_base;
  CGridCtrlConcurColumns m_grid;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
