// "Paramètres Passage Qualification en Finale": per race of a qualification
// event how many competitors pass into the final and from which bib, and
// whether the final is filled automatically. Nothing is written until the
// caller has made the final and calls ClearFinalEvent.
#pragma once

#include "platform/CString.h"
#include "sql/SqlTable.h"
#include "ui/dialogs/AdvDialog.h"

class CBase;
class CButton;
class CGridCtrlTable;
class CKeyButton;
struct NMHDR;

class CPassageQualificationFinaleDlg : public advDialog {
  DECLARE_DYNAMIC(CPassageQualificationFinaleDlg)
 public:
  CPassageQualificationFinaleDlg(int code, CWnd* parent, CBase* base);
  ~CPassageQualificationFinaleDlg() override;

  BOOL OnInitDialog() override;

  // Fills the final F with the qualified of each row, in total-time order,
  // and placeholders "..." for the places left. False for F below 1, or
  // when the database refused a write (the caller's transaction undoes it).
  bool ClearFinalEvent(int finalCode);

  // The largest offered selection not above the count, 4 below 4.
  static int GetDefaultSelection(int max);
  // From the row on, each first bib after the places of the row before,
  // on the edited row's last digit.
  void RenumberFirstBibs(int row);
  // The rich tooltip of a column of the grid; "" for none.
  static CString HoverText(const CString& column);

  int m_code;
  CBase* m_base;
  int m_auto = 1;
  CSqlTable m_params;
  CButton* m_check = nullptr;
  CGridCtrlTable* m_grid = nullptr;
  CKeyButton* m_valider = nullptr;
  CKeyButton* m_annuler = nullptr;

 protected:
  void OnAutoCheck();
  void OnValider();
  void OnAnnuler();
  void OnGridBeginEdit(NMHDR* header, LRESULT* result);
  void OnGridEndEdit(NMHDR* header, LRESULT* result);
  void OnCellHover(NMHDR* header, LRESULT* result);
  void OnCellLeave(NMHDR* header, LRESULT* result);

 private:
  void BuildParams();
  // The category of a race row into the cached Categorie record.
  bool LoadCategory(int row);
};
