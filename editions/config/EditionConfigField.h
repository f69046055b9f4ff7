// The "Données" page: the cells of the edition's row band, one grid row per
// printed column, new ones taken from the field catalogue of a context
// menu; written back as "Cell1" ... "Celln".
#pragma once

#include "editions/config/EditionConfig.h"
#include "platform/window/Menu.h"
#include "sql/SqlTable.h"
#include "ui/tablegrid/GridCtrlTable.h"

class CEditionInterface;

enum : UINT { IDD_EDITION_CONFIG_FIELD = 149, IDC_EDITION_CONFIG_GRID = 1008 };

// The cell grid: two header rows, "Positions" over its four dimensions,
// every other caption over both rows.
class CGridCtrlEditionParam : public CGridCtrlTable {
  DECLARE_DYNCREATE(CGridCtrlEditionParam)
 public:
  CGridCellBase* GetCell(int row, int col) const override;
};

// One and a half times the letter "X" of a grid's font: the unit of the
// pages' column widths.
int GridCharUnit(CGridCtrl& grid);

class CEditionConfigField : public CEditionConfigChild {
  DECLARE_DYNAMIC(CEditionConfigField)
 public:
  CEditionConfigField(CWnd* parent, CEditionInterface* edition, bool owner);
  ~CEditionConfigField() override;

  BOOL OnInitDialog() override;
  bool CanApply() override;
  void Apply() override;

  // The catalogue's rows (Ref, Label, Name, Position) and its cascading
  // menu (command = row + 1), for a race of `runs` runs.
  static void BuildFieldCatalogue(CSqlTable& table, CMenu& menu, int runs, const CString& activity);
  void BuildFieldCatalogue();
  // The context menu of a grid row (fixed rows add at the end).
  void ShowCellMenu(int row);

  CGridCtrlEditionParam m_grid;
  CSqlTable m_catalogue;
  CMenu m_catalogueMenu;
  CEditionInterface* m_edition;
  bool m_owner;

  static constexpr UINT kDeleteCommand = 30000;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
