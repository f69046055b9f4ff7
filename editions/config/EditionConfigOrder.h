// The "Tri && Rupture" page: the sort keys of a list edition, each with
// its direction and whether a change of it starts a group ("OrderBy",
// "GroupBy", "Rupture_page_next", "Rupture_lastrow").
#pragma once

#include "editions/config/EditionConfig.h"
#include "ui/grid/GridCtrl.h"

class CEditionInterface;

enum : UINT {
  IDD_EDITION_CONFIG_ORDER = 150,
  IDC_EDITION_CONFIG_PAGE_BREAK = 2031,
  IDC_EDITION_CONFIG_LAST_ROW = 2033,
};

// The key grid: the check boxes' texts follow their states.
class CGridCtrlConfigOrder : public CGridCtrl {
  DECLARE_DYNCREATE(CGridCtrlConfigOrder)
 public:
  CGridCellBase* GetCell(int row, int col) const override;
};

class CEditionConfigOrder : public CEditionConfigChild {
  DECLARE_DYNAMIC(CEditionConfigOrder)
 public:
  CEditionConfigOrder(CWnd* parent, CEditionInterface* edition);

  BOOL OnInitDialog() override;
  void Apply() override;
  void LoadSortKeys();
  void ShowKeyMenu(int row);
  // A data row at `row` (appended when negative): key, ascending, break.
  void InsertKey(int row, const CString& key, bool ascending, bool rupture);
  bool IsAscending(int row) const;
  bool IsBreak(int row) const;

  int m_pageBreak = 0;
  int m_lastRow = 0;
  CEditionInterface* m_edition;
  CGridCtrlConfigOrder m_grid;

  static constexpr UINT kDeleteCommand = 30000;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void Renumber();
};
