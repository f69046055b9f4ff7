// The "Regroupement" page: the aggregated group ranking of a list edition,
// its group column, its computation and four member criteria
// ("Agg_GroupBy", "Agg_TypeCompute", "Agg_ColumnCompute1" ... "Agg_AnMax4").
#pragma once

#include "editions/config/EditionConfig.h"
#include "ui/tablegrid/ComboGridCtrlTable.h"

class CEditionInterface;

enum : UINT {
  IDD_EDITION_CONFIG_AGG = 221,
  IDC_AGG_GROUPBY = 1704,
  IDC_AGG_TYPECOMPUTE = 2184,
};

class CEditionConfigAgg : public CEditionConfigChild {
  DECLARE_DYNAMIC(CEditionConfigAgg)
 public:
  CEditionConfigAgg(CWnd* parent, CEditionInterface* edition);

  BOOL OnInitDialog() override;
  void Apply() override;

  // Fills the combo's table, binds it and selects the row of that code.
  void FillColumnCombo(CComboGridCtrlTable& combo, const CString& code);
  void FillSexCombo(CComboGridCtrlTable& combo, const CString& code);
  // The code of the row chosen in the combo's list; without a choice, the
  // code that was stored (a code of no list is kept as it stood).
  CString GetChosenCode(CComboGridCtrlTable& combo) const;

  // The control ids of criteria row n (0 to 3).
  struct Row {
    UINT column, count, sex, from, to;
  };
  static const Row kRows[4];

  CComboGridCtrlTable m_compute;
  CComboGridCtrlTable m_columns[4];
  CComboGridCtrlTable m_sexes[4];
  CString m_groupBy, m_typeCompute;
  CString m_count[4], m_from[4], m_to[4];
  CString m_storedColumn[4], m_storedSex[4];
  CEditionInterface* m_edition;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void Fill(CComboGridCtrlTable& combo, const char* const (*rows)[2], int count, const CString& code);
};
