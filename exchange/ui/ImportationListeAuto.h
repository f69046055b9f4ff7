// The list download dialog: the federation's list catalogue in a grid that
// the user narrows to one activity, the lists valid today in green, and
// the chosen list downloaded and imported.
#pragma once

#include "sql/SqlTable.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/MyDialog.h"
#include "ui/grid/GridDefs.h"
#include "ui/tablegrid/ComboGridCtrlTable.h"
#include "ui/tablegrid/GridCtrlTable.h"

class CBase;

enum : UINT {
  IDD_IMPORTATION_LISTE_AUTO = 215,
  IDC_LISTE_ACTIVITE = 1173,
  IDC_LISTE_IMPORTER = 1445,
  IDC_LISTE_GRILLE = 1008,
  IDC_LISTE_CADRE = 2171,
};

class CImportationListeAuto : public CMyDialog {
  DECLARE_DYNAMIC(CImportationListeAuto)
 public:
  CImportationListeAuto(CWnd* parent, CBase* base);
  ~CImportationListeAuto() override;
  BOOL OnInitDialog() override;

  // The catalogue's rows of the chosen activity, latest first.
  void OnActiviteChange();
  // Downloads and imports the list of the grid's row, once confirmed.
  void OnImporter();
  void UpdateImportButton();
  // Green on white for a cell of a list valid today.
  void OnGridDispInfo(GV_DISPINFO* info);

  CComboGridCtrlTable m_comboActivite;
  CKeyButton m_btnImporter;
  CKeyButton m_btnSortie;
  CSqlTable m_tableActivite;
  CSqlTable m_tableCatalogue;
  CSqlTable m_tableListes;
  CGridCtrlTable m_gridListes;
  CBase* m_base;
  int m_today;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The table row of the grid's current row, -1 when it is no data row.
  int CurrentListRow() const;
  DECLARE_MESSAGE_MAP()
};
