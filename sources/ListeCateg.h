// The category (with its sex and distance) that a start list or an edition
// works on: one row per race of the event, or per category for the
// ski-school circuit, a race of every category ("*") whether or not its
// grid holds one; or every category, or a free competitor filter.
// Choosing a category makes its race the database object's current race.
#pragma once

#include <memory>
#include <vector>

#include "sql/SqlTable.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/lightgrid/GridTable.h"

class CBase;

// One category choice: what a row of the list gives, and the row of the
// event's races (Epreuve) it makes current (-1 for none).
struct CategoryChoice {
  CString code, sexe, distance, filtre, libelle;
  int raceRow = -1;
};

enum : UINT {
  IDD_LISTE_CATEG = 14,
  IDC_LISTE_CATEG_GRILLE = 1008,
  IDC_LISTE_CATEG_TOUTES = 97,
  IDC_LISTE_CATEG_FILTRAGE = 99,
};

class CListeCateg : public CResizingDialog {
  DECLARE_DYNAMIC(CListeCateg)
 public:
  CListeCateg(CWnd* parent, CBase* base, CSqlTable* competitors, int filterAtOnce);
  ~CListeCateg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnToutes();
  void OnFiltrage();
  // Takes the n-th selected row as OK takes the focused one, without the dialog.
  void SelectCategory(int n);
  // The choice the dialog answered.
  CategoryChoice Choice() const;
  // Each race's choice when every category of an event of several races was
  // asked for: a race is ranked and printed on its own. Empty otherwise.
  std::vector<CategoryChoice> EveryRace();
  // Makes the choice's race the current one, as choosing its row does.
  static void MakeCurrent(CBase* base, const CategoryChoice& choice);

  // The results.
  CString m_strCode, m_strSexe, m_strDistance, m_strFiltre, m_strLibelle;
  int m_severalRows = 0;
  // Every category asked for on an event whose list holds a row per race.
  bool m_everyRace = false;
  int m_raceRow = -1;

  CBase* m_base;
  CSqlTable* m_competitors;
  int m_filterAtOnce;
  std::unique_ptr<CSqlTable> m_list;
  CGridTable m_grid;
  CKeyButton m_btnValider, m_btnToutes, m_btnFiltrage, m_btnAnnuler;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void FillList();
  // The results from a row of the list; the race of its category, sex and
  // distance becomes current.
  void TakeRow(int row);
};
