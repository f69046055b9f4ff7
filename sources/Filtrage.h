// The competitor filter dialog: eighteen criteria, each switched on by its
// own check box, joined into one condition in the column names of
// Resultat that callers use as SQL or as the in-memory filter of a table.
// Sets of criteria can be kept under a title (NamedFilterStore).
#pragma once

#include <memory>

#include "platform/Collections.h"
#include "sql/SqlTable.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/lightgrid/ComboBoxCheck.h"

enum : UINT {
  IDD_FILTRAGE = 35,
  IDC_FILTRAGE_TITRE = 1222,
  IDC_FILTRAGE_MENU = 32772,
  IDC_FILTRAGE_SEXE = 1842,  // first radio of the group: Homme
  IDC_FILTRAGE_DAME = 1847,
  IDC_FILTRAGE_MIXTE = 1845,
  IDC_FILTRAGE_CADRE_DISTANCE = 2258,
  IDC_FILTRAGE_NOM = 1355,
};

// The text cut at every comma, each piece without its outer blanks; the
// last piece is always there, so an empty text gives one empty piece.
void SplitCommaList(const char* text, CStringArray& pieces);
// `column= 'v' ` for one piece, `column In ('a', 'b')` for several; quotes
// of the values doubled.
CString BuildListCondition(const char* column, const char* text);
// The same condition of the values as they are; with the empty value among
// them it holds in brackets a null column as well.
CString BuildValuesCondition(const char* column, const CStringArray& values);
// Whether the dialog's lists are filled from the table's column of that
// name: the dialog reads no other, and a caller may give it a table of
// those columns alone.
bool FiltrageListsColumn(const char* name);
// Whether the column fills a list or is named by a condition: a table of
// those columns alone is one the dialog's conditions select from.
bool FiltrageReadsColumn(const char* name);
// Whether the condition names `CodeOrigine`, the first three characters of
// Code_coureur, which no table of the database holds.
bool FiltrageNamesOrigin(const char* condition);
// The rows of the table that the dialog's condition keeps (CSqlTable::Select),
// null when it does not parse. A condition naming the origin is read on a
// copy that has it when the table has not.
std::unique_ptr<CSqlTable> SelectFiltered(const CSqlTable& table, const CString& condition);

class CFiltrage : public CResizingDialog {
  DECLARE_DYNAMIC(CFiltrage)
 public:
  static constexpr int kCriteria = 18;
  static constexpr int kCombos = 13;

  // The table is the caller's (not owned); the title can be typed only
  // when `titleEditable` is set.
  CFiltrage(CWnd* parent, CSqlTable* table, int titleEditable);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnFilterMenu();
  void ResetFilter();
  void FillCriterionLists();
  void LoadNamedFilter(int id);
  void SaveNamedFilter(int id);
  // Enables the value controls of a criterion (0 to 17) as its check says.
  void OnCriterionCheck(int criterion);

  // The results, read by the caller after IDOK.
  CString m_strCondition;
  CString m_strTitre;

  CSqlTable* m_table;
  int m_titleEditable;
  int m_check[kCriteria] = {};
  int m_sexe = 0;  // 0 Homme, 1 Dame, 2 Mixte
  CComboBoxCheckString m_combos[kCombos];
  CKeyButton m_btnValider, m_btnAnnuler, m_btnFiltre;
  int m_filterId = -1;

  // The combo of a list criterion's column, null for the others.
  CComboBoxCheckString* ComboOf(const char* column);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()
};
