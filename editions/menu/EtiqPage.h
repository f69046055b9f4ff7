// "Configuration des Etiquettes": how many rows and columns of labels a
// label sheet has, asked before labels are printed.
#pragma once

#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"

enum : UINT { IDD_ETIQ_PAGE = 47, IDC_ETIQ_LIGNES = 1825, IDC_ETIQ_COLONNES = 1832 };

class CEtiqPage : public CResizingDialog {
  DECLARE_DYNAMIC(CEtiqPage)
 public:
  CEtiqPage(CWnd* parent, int rows, int columns);

  int m_lignes;
  int m_colonnes;
  CKeyButton m_btnValider, m_btnAnnuler;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// The ski-school labels' sheet: the profile's "Etiquette_Pistara" "ligne"
// (10) and "colonne" (3) shown, written back on OK; false on Cancel.
bool AskLabelSheetSize(CWnd* parent, int& rows, int& columns);
