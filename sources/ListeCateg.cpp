/*
 * Offers the event's races or categories and turns the user's answer into a CategoryChoice.
 * OnInitDialog loads the races and categories, and FillList combines them into m_list, which the
 * grid shows. The dialog then closes by one of three ways: a focused row (OnOK), everything
 * (OnToutes) or a filter (OnFiltrage), each leaving its answer in the m_str members and m_raceRow.
 * After closing, SelectCategory and EveryRace replay the selected rows through TakeRow, which also
 * moves the Epreuve table's current record, so m_base and m_list must still be there.
 */
#include "sources/ListeCateg.h"

#include "frame/Base.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "sources/Filtrage.h"
#include "sql/SqlField.h"
#include "sql/SqlText.h"

IMPLEMENT_DYNAMIC(CListeCateg, CResizingDialog)

namespace {

DialogTemplate ListeCategTemplate() {
  DialogTemplate t;
  t.id = IDD_LISTE_CATEG;
  t.caption = "Liste des Catégories"_w;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 400;
  t.cy = 230;
  t.controls = {
      {static_cast<int>(IDC_LISTE_CATEG_GRILLE), "CGridTable", "", WS_TABSTOP | WS_BORDER, 4, 4, 392, 200},
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP, 4, 210, 80, 16},
      {static_cast<int>(IDC_LISTE_CATEG_TOUTES), "Button", "Toutes les Catégories (@F5@)"_w, WS_TABSTOP, 88, 210, 118,
       16},
      {static_cast<int>(IDC_LISTE_CATEG_FILTRAGE), "Button", "Filtrage (@F6@)", WS_TABSTOP, 228, 210, 80, 16},
      {IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 316, 210, 80, 16},
  };
  return t;
}
const DialogTemplateRegistration kListeCategReg(ListeCategTemplate());

// A code other than M or F, an empty one included, reads as mixed.
CString LibelleSexe(const CString& sexe) {
  if (sexe == "M") return "Masculin";
  if (sexe == "F") return "Féminin"_w;
  return "Mixte";
}

}  // namespace

CListeCateg::CListeCateg(CWnd* parent, CBase* base, CSqlTable* competitors, int filterAtOnce)
    : CResizingDialog(IDD_LISTE_CATEG, parent), m_base(base), m_competitors(competitors), m_filterAtOnce(filterAtOnce) {
  m_anchors.Add(MakeAnchor(IDC_LISTE_CATEG_GRILLE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDOK, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDC_LISTE_CATEG_TOUTES, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDC_LISTE_CATEG_FILTRAGE, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CListeCateg::OnOK));
  m_keyBindings.Add(new CKeyDialog(VK_F5, 0, 0, 0, &CListeCateg::OnToutes));
  m_keyBindings.Add(new CKeyDialog(VK_F6, 0, 0, 0, &CListeCateg::OnFiltrage));
}

CListeCateg::~CListeCateg() {
  if (m_grid.m_hWnd) m_grid.DestroyWindow();
}

void CListeCateg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDC_LISTE_CATEG_TOUTES, m_btnToutes);
  DDX_Control(dx, IDC_LISTE_CATEG_FILTRAGE, m_btnFiltrage);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  if (!m_grid.m_hWnd)
    if (CWnd* placeholder = GetDlgItem(IDC_LISTE_CATEG_GRILLE)) m_grid.Attach(placeholder->m_hWnd);
}

// Only clicks on the two extra buttons are taken here; the rest, OK and Cancel included, goes to
// the base class.
BOOL CListeCateg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == IDC_LISTE_CATEG_TOUTES) {
      OnToutes();
      return TRUE;
    }
    if (LOWORD(wParam) == IDC_LISTE_CATEG_FILTRAGE) {
      OnFiltrage();
      return TRUE;
    }
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}

// Rebuilds m_list from scratch. Without a Categorie table it stays an empty table, with no
// columns.
void CListeCateg::FillList() {
  m_list = std::make_unique<CSqlTable>("ListeCateg");
  CSqlTable* categories = m_base->GetTable("Categorie");
  if (!categories) return;
  // The list's first columns are those of Categorie in the same order, so copyCategory can use one
  // index for both tables. Further columns must therefore be added behind them.
  m_list->InsertColumns(0, categories->GetRecord());
  m_list->AddColumn(new CSqlField(new CSqlVarChar(20), "Libelle_sexe"));
  if (m_list->FindColumn("Distance") < 0) m_list->AddColumn(new CSqlField(new CSqlVarChar(20), "Distance"));
  // This is the list's buffer record: each row is composed in it, then appended by AddRow().
  CSqlRecord& row = m_list->GetRecord();
  auto copyCategory = [&](int r) {
    for (int c = 0; c < categories->GetNbColumns(); ++c)
      m_list->GetRecord().GetField(c)->GetValue()->Set(categories->GetStringAt(c, r).GetString(), nullptr);
    // Nulls are set in a second pass, because the first one writes a null cell as text.
    for (int c = 0; c < categories->GetNbColumns(); ++c)
      if (categories->IsNullAt(c, r)) m_list->GetRecord().GetField(c)->GetValue()->SetNull(true);
  };
  // Here the races are not consulted: one row per category, with an empty distance.
  if (m_base->GetCodeEntite() == "KLE") {
    for (int r = 0; r < categories->GetNbRows(); ++r) {
      copyCategory(r);
      row.SetString("Libelle_sexe", LibelleSexe(categories->GetString("Sexe", r)));
      row.SetString("Distance", "");
      m_list->AddRow();
    }
    return;
  }
  CSqlTable* epreuves = m_base->GetTable("Epreuve");
  const int code = categories->FindColumn("Code");
  // One row per race, in Epreuve order: a category raced once by M and once by F gives two rows.
  for (int e = 0; epreuves && e < epreuves->GetNbRows(); ++e) {
    const CString categorie = epreuves->GetString("Code_categorie", e);
    const int r = categories->FindRow(code, categorie);
    if (r >= 0) {
      copyCategory(r);
    } else if (categorie == "*") {
      // A race of every category is listed though its grid has no "*".
      row.SetNullAll(true);
      // The buffer still holds the previous race's values, hence the clearing before these two are
      // set. Other columns, such as the age limits, stay null on this row.
      row.SetString("Code", "*");
      row.SetString("Libelle", "Toutes catégories"_w);
    } else {
      // A race whose category is unknown gets no row. List rows and Epreuve rows can thus have
      // different numbers, which is why TakeRow searches for the race instead of reusing the
      // index.
      continue;
    }
    // The sex and distance come from the race and replace what the category gave.
    const CString sexe = epreuves->GetString("Sexe", e);
    row.SetString("Sexe", sexe);
    row.SetString("Libelle_sexe", LibelleSexe(sexe));
    row.SetString("Distance", epreuves->GetString("Distance", e));
    m_list->AddRow();
  }
}

BOOL CListeCateg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  m_btnValider.SetIcon(232);
  m_btnToutes.SetIcon(232);
  m_btnFiltrage.SetIcon(178);
  m_btnAnnuler.SetIcon(179);
  if (m_base) {
    // The races must be loaded first: the categories are loaded from the current Epreuve record,
    // and FillList reads both tables.
    m_base->LoadEpreuves(m_base->GetCodeEvenement());
    if (CSqlTable* epreuves = m_base->GetTable("Epreuve")) m_base->LoadCategoriesEpreuve(epreuves->GetRecord());
    FillList();
  }
  // Without a database object the grid and OnOK still get a table, one with no rows.
  if (!m_list) m_list = std::make_unique<CSqlTable>("ListeCateg");

  struct Shown {
    const char* column;
    const char* title;
    int width;
  };
  const CString activite = m_base ? m_base->GetCodeActivite() : CString();
  // A null title keeps the column's own label and a width of -1 its own width.
  std::vector<Shown> shown = {{"Ordre", nullptr, -1}, {"Code", nullptr, -1}, {"Sexe", "S.", -1},
                              {"Libelle", nullptr, 16}, {"Libelle_sexe", "Sexe", 8}};
  // Distance is displayed for these activities only, but the list holds it regardless and TakeRow
  // reads it from there.
  if (activite == "FOND" || activite == "BIATH") shown.push_back({"Distance", nullptr, 10});
  else if (activite == "SS") shown.push_back({"Distance", "Section", 10});
  shown.push_back({"An_min", "Min", 4});
  shown.push_back({"An_max", "Max", 4});
  CUIntArray columns;
  for (const Shown& s : shown) {
    const int c = m_list->FindColumn(s.column);
    if (c < 0) continue;
    if (s.title) m_list->SetLabelAt(c, s.title);
    if (s.width > 0) m_list->GetColumn(c)->SetWidth(s.width);
    columns.Add(static_cast<UINT>(c));
  }
  // The grid gets a plain pointer while m_list keeps ownership; m_grid is declared after m_list
  // and so is destroyed before it.
  m_grid.SetTable(m_list.get(), TRUE, FALSE, &columns);
  m_grid.SetSelectionMode(GridTableMultiRows, TRUE);
  m_grid.m_focus->Reset();
  // An accepted filter ends the dialog at once; a cancelled one leaves the list open for a choice.
  if (m_filterAtOnce) OnFiltrage();
  return TRUE;
}

// Copies the row into the results, then looks for its race. When none matches, m_raceRow stays -1
// and the current race is left as it was.
void CListeCateg::TakeRow(int row) {
  m_strCode = m_list->GetString("Code", row);
  m_strSexe = m_list->GetString("Sexe", row);
  m_strDistance = m_list->GetString("Distance", row);
  m_strDistance.TrimLeft(" ");
  m_strLibelle = m_list->GetString("Libelle", row);
  // Only the result is extended, not the list: "Cadet" with sex F becomes "Cadet Dame".
  if (m_strSexe == "F") m_strLibelle += " Dame";
  else if (m_strSexe == "M") m_strLibelle += " Homme";
  m_strFiltre.Empty();
  m_raceRow = -1;
  CSqlTable* epreuves = m_base ? m_base->GetTable("Epreuve") : nullptr;
  for (int e = 0; epreuves && e < epreuves->GetNbRows(); ++e) {
    if (epreuves->GetString("Code_categorie", e) != m_strCode || epreuves->GetString("Sexe", e) != m_strSexe) continue;
    // The list shows the distance without its leading blanks; so is the race's compared.
    CString distance = epreuves->GetString("Distance", e);
    distance.TrimLeft(" ");
    // A row without a distance takes the first race of its category and sex. With one, a race
    // stored as "  10" matches a row's "10", but not "5".
    if (!m_strDistance.IsEmpty() && distance != m_strDistance) continue;
    epreuves->LoadRow(e);
    m_raceRow = e;
    return;
  }
}

void CListeCateg::OnOK() {
  UpdateData(TRUE);
  // The focused row gives the answer; the selection only tells whether several rows were chosen.
  // The range test also covers an empty list.
  const int row = m_grid.m_focus->m_row;
  if (row < 0 || row >= m_list->GetNbRows()) {
    ShowMessageBox("Aucune Catégorie sélectionnée ! "_w, "Information");
    return;
  }
  TakeRow(row);
  // This is a flag, not a count: five selected rows give 1.
  m_severalRows = m_grid.m_selectionList.size() > 1 ? 1 : 0;
  CResizingDialog::OnOK();
}

void CListeCateg::OnToutes() {
  m_strCode.Empty();
  m_strSexe.Empty();
  m_strDistance.Empty();
  m_strFiltre.Empty();
  m_raceRow = -1;
  // The list holds a row per race, but for the ski-school circuit (a row per
  // category). Every race of several is every row chosen, each on its own;
  // the texts stay empty for whoever works on the whole event at once.
  const int rows = m_list ? m_list->GetNbRows() : 0;
  // A single race needs no walk through the list, and the KLE rows are categories, not races.
  m_everyRace = rows > 1 && m_base && m_base->GetCodeEntite() != "KLE";
  if (m_everyRace) {
    // The user's own selection is replaced by rows 0 to rows - 1, which EveryRace later walks in
    // that order.
    m_grid.m_selectionList.clear();
    for (int r = 0; r < rows; ++r) m_grid.m_selectionList.push_back(r);
    m_severalRows = 1;
  }
  CResizingDialog::OnOK();
}

void CListeCateg::OnFiltrage() {
  CFiltrage filtrage(this, m_competitors, 1);
  if (filtrage.DoModal() != IDOK) return;
  m_strFiltre = filtrage.m_strCondition;
  m_strLibelle = filtrage.m_strTitre;
  // The base version is called because this class's OnOK would demand a focused row, and TakeRow
  // would then empty the filter just set.
  CResizingDialog::OnOK();
}

CategoryChoice CListeCateg::Choice() const {
  // The values are matched by position with the fields of CategoryChoice. Five of them are
  // strings, so a swapped pair would still compile.
  return {m_strCode, m_strSexe, m_strDistance, m_strFiltre, m_strLibelle, m_raceRow};
}

// Runs each selected row through SelectCategory and collects the result, so three races give three
// choices, each with its own raceRow. The walk overwrites the dialog's results, which is why they
// are saved before it and put back after.
std::vector<CategoryChoice> CListeCateg::EveryRace() {
  std::vector<CategoryChoice> races;
  if (!m_everyRace) return races;
  const CategoryChoice every = Choice();
  for (size_t n = 0; n < m_grid.m_selectionList.size(); ++n) {
    SelectCategory(static_cast<int>(n));
    races.push_back(Choice());
  }
  // The event's first race current again, and the dialog's own answer.
  CategoryChoice first;
  first.raceRow = 0;
  MakeCurrent(m_base, first);
  m_strCode = every.code;
  m_strSexe = every.sexe;
  m_strDistance = every.distance;
  m_strFiltre = every.filtre;
  m_strLibelle = every.libelle;
  m_raceRow = every.raceRow;
  return races;
}

// A null base, a raceRow of -1 or one past the last race leaves the current race unchanged.
void CListeCateg::MakeCurrent(CBase* base, const CategoryChoice& choice) {
  CSqlTable* epreuves = base ? base->GetTable("Epreuve") : nullptr;
  if (epreuves && choice.raceRow >= 0 && choice.raceRow < epreuves->GetNbRows()) epreuves->LoadRow(choice.raceRow);
}

// n counts within the selection, not the list: with rows 2 and 5 selected, n = 1 takes row 5. An n
// out of range changes nothing.
void CListeCateg::SelectCategory(int n) {
  if (!m_list || n < 0 || n >= static_cast<int>(m_grid.m_selectionList.size())) return;
  // Each row its own race: the 10 km row of a category raced on 5 and 10 km
  // prints on the 10 km race.
  TakeRow(m_grid.m_selectionList[static_cast<size_t>(n)]);
}
