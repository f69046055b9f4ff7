// The federation list search: the licensees of the national and FIS ranking
// lists chosen, narrowed by sex, birth years, nation, committee or club and
// points, shown with their list points in CGridCtrlCoureur, and the persons
// chosen entered as competitors of the event.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "platform/CString.h"
#include "sql/SqlTable.h"
#include "ui/dialogs/KeyButton.h"
#include "ui/dialogs/ResizingDialog.h"
#include "ui/grid/GridDefs.h"
#include "ui/tablegrid/ComboGridCtrlXTable.h"
#include "ui/tablegrid/GridCtrlTable.h"

class CBase;
class CLytReportEnv;
class CVirtualCoureur;

enum : UINT {
  IDD_LISTE_COUREUR = 205,
  IDC_LC_ACTIVITE = 1173,
  IDC_LC_LISTE = 1318,
  IDC_LC_DAME = 2135,
  IDC_LC_HOMME = 2134,
  IDC_LC_AN_DE = 1228,
  IDC_LC_AN_A = 1230,
  IDC_LC_NATION = 1578,
  IDC_LC_COMITE = 1580,
  IDC_LC_CLUB = 1582,
  IDC_LC_PTS_DE = 1254,
  IDC_LC_PTS_A = 1393,
  IDC_LC_VALIDES = 2272,
  IDC_LC_RECHERCHE = 1146,
  IDC_LC_GRILLE = 1008,
  IDC_LC_IMPRESSION = 1011,
  IDC_LC_PALMARES = 1014,
  IDC_LC_INSCRIPTION = 1016,
};

// The grid of a licensed-persons source: above the three columns of each
// ranking list one merged heading with the list's label, the other headings
// merged over both header rows, the row count in the corner.
class CGridCtrlCoureur : public CGridCtrlTable {
 public:
  // The list label above a "Pts_", "Clt_" or "Pen_" column and the column's
  // offset from its list's first column (0, -1, -2); false for other names.
  bool GetListColumnHeading(const char* column, CString& heading, int& offset) const;
  int GetDisplayInfo(GV_DISPINFO* info) const override;
  // The header cells are cells of their own, which keep their merges.
  CGridCellBase* GetCell(int row, int col) const override;
  // Merges the header cells of the bound source's columns.
  void MergeHeaders();
  void SetSource(CVirtualCoureur* source) { m_source = source; }

 private:
  CVirtualCoureur* m_source = nullptr;
  mutable std::map<std::pair<int, int>, std::unique_ptr<CGridCellBase>> m_headers;
};

class CListeCoureur : public CResizingDialog {
  DECLARE_DYNAMIC(CListeCoureur)

 public:
  explicit CListeCoureur(CWnd* parent, CBase* base);
  ~CListeCoureur() override;

  // The competitor entry dialog's reload of its entries (CConcur::LoadResultat
  // and the redraw of its grid), registered by the layer that builds it.
  using EntryReload = std::function<void(CWnd* parent)>;
  static void SetEntryReload(EntryReload reload);

  BOOL OnInitDialog() override;
  void LoadListes();
  void FilterListes();
  void OnListeChange();
  void OnClubFocus();
  bool CheckSearch();
  void OnRecherche();
  void OnImpression();
  void OnPalmares() {}
  void OnInscription();
  void UpdateButtons();
  // White on red for the cells of a licence that lapsed.
  void ColourLapsedLicence(GV_DISPINFO* info);
  CVirtualCoureur* GetSource() const { return m_source.get(); }

  CComboGridCtrlXTable m_comboActivite;
  CComboGridCtrlXTable m_comboListe;
  CComboGridCtrlXTable m_comboNation;
  CComboGridCtrlXTable m_comboComite;
  CComboGridCtrlXTable m_comboClub;
  CKeyButton m_btnRecherche;
  CKeyButton m_btnImpression;
  CKeyButton m_btnPalmares;
  CKeyButton m_btnInscription;
  CKeyButton m_btnSortie;
  int m_dame = 0;
  int m_homme = 0;
  int m_valides = 0;
  CString m_anDe;
  CString m_anA;
  CString m_ptsA;
  CString m_ptsDe;
  CGridCtrlCoureur m_grid;
  // The combos own the tables they show: these point at theirs.
  CSqlTable* m_activites = nullptr;
  CSqlTable m_listes;
  CSqlTable* m_listeCombo = nullptr;
  CSqlTable* m_clubs = nullptr;
  bool m_entryAllowed = true;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Runs the grid's layout report (the preview window).
  virtual void PrintGrid(CLytReportEnv& env);
  // The table rows of the grid's selected data rows, in table order.
  std::vector<int> SelectedRows() const;
  DECLARE_MESSAGE_MAP()

  CBase* m_base;
  CWnd* m_parentWindow;
  std::unique_ptr<CVirtualCoureur> m_source;
};
