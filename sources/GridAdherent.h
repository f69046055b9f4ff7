// Persons in a light grid, one of which the user picks: the licensees of
// the Coureur table whose name (and code) begin with the caller's prefixes,
// or the rows of a person source the caller loaded. The caller reads the
// chosen row (GetSelectedRow) from the table it gave.
#pragma once

#include "sql/SqlTable.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/lightgrid/GridTable.h"

enum : UINT { IDD_GRID_ADHERENT = 64, IDC_GRID_ADHERENT_GRILLE = 1008 };

class CGridAdherent : public CResizingDialog {
  DECLARE_DYNAMIC(CGridAdherent)
 public:
  CGridAdherent(CWnd* parent, CSqlTable* table, const char* codePrefix, const char* namePrefix);
  ~CGridAdherent() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // The selected row of the table, -1 for none.
  int GetSelectedRow() const { return m_grid.m_selectedRow; }

  CSqlTable* m_table;
  CString m_strCodePrefix;
  CString m_strNamePrefix;
  CGridTable m_grid;
  CKeyButton m_btnValider, m_btnAnnuler;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
