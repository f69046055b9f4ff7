/*
 * Shows one row per race of an event, where the user sets how many competitors qualify for the
 * final and the first bib of each category, then fills the final event from those choices. The
 * constructor loads the event, its races and its results through the base, and BuildParams turns
 * them into m_params, the table that the grid edits and that every later step reads back. Editing
 * a row renumbers the first bibs of the rows below it. Closing the dialog only records the
 * automatic flag and the edited table. The final event is written separately by ClearFinalEvent,
 * which needs m_params already built.
 */
#include "start/PassageQualificationFinaleDlg.h"

#include <cstdlib>
#include <memory>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/cp1252.h"
#include "platform/window/Controls.h"
#include "platform/window/Window.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "ui/grid/GridCell.h"
#include "ui/grid/GridCellCombo.h"
#include "ui/grid/GridDefs.h"
#include "ui/tablegrid/GridCtrlTable.h"

namespace {

// Must stay in ascending order, because GetDefaultSelection keeps the last value that fits. All
// the values are even, and RenumberFirstBibs relies on that to step past the last bib of a
// category.
const int kSelections[] = {4, 6, 8, 12, 16, 24, 30, 32, 48, 64, 128};

// F2 validates, as the key button says.
class KeyEvent : public advEventRoot {
 public:
  // The handler is a member of this dialog class and Handle casts the dialog to it unchecked, so
  // register this event only with a CPassageQualificationFinaleDlg.
  KeyEvent(int key, void (CPassageQualificationFinaleDlg::*handler)())
      : advEventRoot(nullptr, key), m_handler(handler) {}
  bool Handle(advDialog* dialog, WPARAM wParam, LPARAM, LRESULT*) override {
    // Returning false leaves every other key to the rest of the message handling; true marks the
    // key as consumed.
    if (!dialog || static_cast<int>(wParam) != m_nCode) return false;
    (static_cast<CPassageQualificationFinaleDlg*>(dialog)->*m_handler)();
    return true;
  }

 private:
  void (CPassageQualificationFinaleDlg::*m_handler)();
};

// Restores the previous cursor on whichever return ends the scope. Copying is disabled because a
// second object would restore the cursor again.
class WaitCursor {
 public:
  WaitCursor() : m_previous(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(m_previous); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR m_previous;
};

}  // namespace

IMPLEMENT_DYNAMIC(CPassageQualificationFinaleDlg, advDialog)

CPassageQualificationFinaleDlg::CPassageQualificationFinaleDlg(int code, CWnd* parent, CBase* base)
    : advDialog(parent), m_code(code), m_base(base) {
  // A null base leaves the dialog with no data; the methods below that need the base test it again
  // before using it.
  if (!m_base) return;
  m_base->LoadEvenement(code);
  m_base->LoadEpreuves(code);
  m_base->LoadTableEvenement("Resultat", code);
}

CPassageQualificationFinaleDlg::~CPassageQualificationFinaleDlg() = default;

// Returns the largest allowed selection that does not exceed the number of competitors: 20 gives
// 16 and 12 gives 12. Below 4 the starting value stands, so 0 or 3 still gives 4.
int CPassageQualificationFinaleDlg::GetDefaultSelection(int max) {
  int selection = 4;
  for (int value : kSelections)
    if (value <= max) selection = value;
  return selection;
}

// Brings the category of one m_params row into the base's Categorie table, whose current record
// the callers then read for its year limits. The activity, entity, season and category grid come
// from the race at the same row, or from race 0 when there are fewer races than rows. The category
// code itself comes from m_params, so the rows must be filled first.
bool CPassageQualificationFinaleDlg::LoadCategory(int row) {
  CSqlTable* epreuves = m_base ? m_base->GetTable("Epreuve") : nullptr;
  if (!epreuves || epreuves->GetNbRows() == 0) return false;
  const int race = row < epreuves->GetNbRows() ? row : 0;
  return m_base->LoadCategorie(epreuves->GetString("Code_activite", race), epreuves->GetString("Code_entite", race),
                               epreuves->GetString("Code_saison", race),
                               epreuves->GetString("Code_grille_categorie", race), m_params.GetString("Categ", row));
}

void CPassageQualificationFinaleDlg::BuildParams() {
  m_params.RemoveAllRows();
  // The columns are added only the first time, so a second call refills the rows without
  // duplicating them.
  if (m_params.GetNbColumns() == 0) {
    m_params.AddColumn(new CSqlField(new CSqlChar(10), "Categ"));
    m_params.AddColumn(new CSqlField(new CSqlChar(1), "Sexe"));
    m_params.AddColumn(new CSqlField(new CSqlChar(20), "Distance"));
    m_params.AddColumn(new CSqlField(new CSqlLong, "Max"));
    m_params.AddColumn(new CSqlField(new CSqlLong, "Nb"));
    m_params.AddColumn(new CSqlField(new CSqlLong, "Dossard"));
    m_params.SetLabel("Categ", "Catégorie"_w);
    m_params.SetLabel("Sexe", "Sexe");
    m_params.SetLabel("Distance", "Distance");
    m_params.SetLabel("Max", "Nombre");
    m_params.SetLabel("Nb", "Sélection"_w);
    m_params.SetLabel("Dossard", "Dossard");
  }
  CSqlTable* epreuves = m_base ? m_base->GetTable("Epreuve") : nullptr;
  CSqlTable* resultat = m_base ? m_base->GetTable("Resultat") : nullptr;
  CSqlTable* categorie = m_base ? m_base->GetTable("Categorie") : nullptr;
  // First pass: one row per race with the counts at zero. Counting waits for a second pass because
  // LoadCategory reads the category code back from m_params.
  for (int r = 0; epreuves && r < epreuves->GetNbRows(); ++r) {
    CSqlRecord& record = m_params.GetRecord();
    record.SetNullAll(true);
    record.SetString("Categ", epreuves->GetString("Code_categorie", r));
    record.SetString("Sexe", epreuves->GetString("Sexe", r));
    record.SetString("Distance", epreuves->GetString("Distance", r));
    record.SetLong("Max", 0);
    record.SetLong("Nb", 0);
    record.SetLong("Dossard", 0);
    m_params.AddRow();
  }
  for (int r = 0; r < m_params.GetNbRows(); ++r) {
    int count = 0;
    // When the category cannot be loaded the count stays 0, which shows as 0 competitors and the
    // minimum selection of 4.
    if (LoadCategory(r) && categorie && resultat) {
      // The year limits have to be read after LoadCategory, since each call replaces the category
      // in the same table.
      const int anMin = categorie->GetRecord().GetLong("An_min"), anMax = categorie->GetRecord().GetLong("An_max");
      const CString sexe = m_params.GetString("Sexe", r);
      const int an = resultat->FindColumn("An"), sexeColumn = resultat->FindColumn("Sexe");
      for (int e = 0; e < resultat->GetNbRows(); ++e) {
        const int year = resultat->GetLongAt(an, e, 0);
        if (year < anMin || year > anMax) continue;
        // A race of sex "T" takes everyone; any other value must equal the competitor's own. Both
        // year limits are inclusive.
        if (sexe != "T" && resultat->GetStringAt(sexeColumn, e) != sexe) continue;
        ++count;
      }
    }
    m_params.SetLong("Max", r, count);
    m_params.SetLong("Nb", r, GetDefaultSelection(count));
  }
}

BOOL CPassageQualificationFinaleDlg::OnInitDialog() {
  advDialog::OnInitDialog();
  const CRect c = m_layout.m_rcDesignClient;
  const int left = m_layout.m_nMarginLeft, right = c.right - m_layout.m_nMarginRight;
  const int top = m_layout.m_nMarginTop, bottom = c.bottom - m_layout.m_nMarginBottom;
  m_check = m_layout.AddCheckBox(CRect(left, top, right, top + 28), "Gestion Automatique");
  m_grid = m_layout.AddGridCtrlTable(CRect(left, top + 28 + 4, right, bottom - 28 - 4));
  m_valider = m_layout.AddKeyButton(CRect(left, bottom - 28, left + 150, bottom), "Valider (@F2@)");
  m_annuler = m_layout.AddKeyButton(CRect(right - 150, bottom - 28, right, bottom), "Annuler (@Esc@)");
  m_layout.FindContainer(m_check)->m_nFlags = 0x40;
  m_layout.FindContainer(m_grid)->m_nFlags = 0xC0;
  m_layout.FindContainer(m_valider)->m_nFlags = 0x08;
  m_layout.FindContainer(m_annuler)->m_nFlags = 0x0C;
  m_valider->SetIcon(181);
  m_annuler->SetIcon(179);

  m_events.AddEvent(WM_COMMAND, new advEventControl(m_check, BN_CLICKED, &CPassageQualificationFinaleDlg::OnAutoCheck));
  m_events.AddEvent(WM_COMMAND, new advEventControl(m_valider, BN_CLICKED, &CPassageQualificationFinaleDlg::OnValider));
  m_events.AddEvent(WM_COMMAND, new advEventControl(m_annuler, BN_CLICKED, &CPassageQualificationFinaleDlg::OnAnnuler));
  m_events.AddEvent(WM_NOTIFY, new advEventGridCtrl(m_grid, GVN_BEGINLABELEDIT,
                                                    &CPassageQualificationFinaleDlg::OnGridBeginEdit));
  m_events.AddEvent(WM_NOTIFY, new advEventGridCtrl(m_grid, GVN_ENDLABELEDIT,
                                                    &CPassageQualificationFinaleDlg::OnGridEndEdit));
  m_events.AddEvent(WM_NOTIFY, new advEventGridCtrl(m_grid, GVN_MOUSEENTER, &CPassageQualificationFinaleDlg::OnCellHover));
  m_events.AddEvent(WM_NOTIFY, new advEventGridCtrl(m_grid, GVN_MOUSELEAVE, &CPassageQualificationFinaleDlg::OnCellLeave));
  m_preTranslateEvents.AddEvent(WM_KEYDOWN, new KeyEvent(VK_F2, &CPassageQualificationFinaleDlg::OnValider));

  // The table must have its columns and rows before the grid is bound to them by name.
  BuildParams();
  m_grid->SetFixedRowCount(1);
  m_grid->SetTableColumnNames(&m_params, "Categ,Sexe,Distance,Max,Nb,Dossard");
  CSqlTable* evenements = m_base ? m_base->GetTable("Evenement") : nullptr;
  // The distance column matters only for Nordic activities; for the others its width is 0, which
  // hides it. Widths are in tens of pixels, so 8 gives 80.
  const bool nordic = evenements && IsActiviteNordique(RecordText(evenements->GetRecord(), "Code_activite"));
  const struct {
    const char* name;
    int width;
  } widths[] = {{"Categ", 8}, {"Sexe", 4}, {"Distance", nordic ? 6 : 0}, {"Max", 8}, {"Nb", 8}, {"Dossard", 6}};
  for (const auto& w : widths) m_grid->SetColumnWidthByName(w.name, w.width * 10);
  auto* combo = new CGridCellCombo;
  CStringArray options;
  // The choices are plain decimal text, which RenumberFirstBibs and ClearFinalEvent turn back into
  // numbers with atoi.
  for (int value : kSelections) options.Add(FormatInt("%-d", value));
  combo->SetOptions(options);
  combo->SetStyle(CBS_DROPDOWNLIST);
  m_grid->SetColumnCell("Nb", combo);
  auto* spin = new CGridCellNumericSpin;
  // 0 has to remain allowed: it means that competitors keep their bibs, as the hover text tells
  // the user.
  spin->SetRange(0, 999);
  m_grid->SetColumnCell("Dossard", spin);
  m_grid->SetEditable(true);
  m_grid->Refresh();

  m_toolTipCtrl.AddTool(m_check,
                        "[N B S 10]Informations\nSi option cochée alors activation de la gestion automatique avec les "
                        "paramètres ci-dessous ..., Sinon gestion manuelle"_w);
  m_toolTip.Create(this);
  SetIcon(LoadIcon(AfxGetResourceHandle(), 178), TRUE);
  SetWindowText("Paramètres Passage Qualification en Finale"_w);
  m_check->SetCheck(m_auto ? BST_CHECKED : BST_UNCHECKED);
  ShowCentered(480, 400);
  return TRUE;
}

// The grid can be used only while automatic management is checked, as its parameters apply to that
// mode alone.
void CPassageQualificationFinaleDlg::OnAutoCheck() {
  m_auto = m_check->GetCheck() == BST_CHECKED ? 1 : 0;
  m_grid->EnableWindow(m_auto ? TRUE : FALSE);
  m_grid->Refresh();
}

// Reached from both the button and F2. The flag is read again from the check box so that the
// caller finds the final state in m_auto; nothing is written to the database here.
void CPassageQualificationFinaleDlg::OnValider() {
  m_auto = m_check->GetCheck() == BST_CHECKED ? 1 : 0;
  EndDialog(IDOK);
}

void CPassageQualificationFinaleDlg::OnAnnuler() { EndDialog(IDCANCEL); }

// A result of 0 lets the edit start and -1 refuses it. Only the selection and first bib columns
// can be edited, and never in the header row.
void CPassageQualificationFinaleDlg::OnGridBeginEdit(NMHDR* header, LRESULT* result) {
  const auto* nm = reinterpret_cast<NM_GRIDVIEW*>(header);
  const CString name = m_grid->GetColumnName(nm->iColumn);
  *result = nm->iRow >= m_grid->GetFixedRowCount() && (name == "Nb" || name == "Dossard") ? 0 : -1;
}

void CPassageQualificationFinaleDlg::OnGridEndEdit(NMHDR* header, LRESULT* result) {
  const auto* nm = reinterpret_cast<NM_GRIDVIEW*>(header);
  *result = 0;
  const CString name = m_grid->GetColumnName(nm->iColumn);
  // Grid rows count the header, m_params rows do not: grid row 1 is row 0 of the table.
  if (name == "Nb" || name == "Dossard") RenumberFirstBibs(nm->iRow - m_grid->GetFixedRowCount());
}

// Recomputes the first bib of each row below the edited one, so that every category starts after
// the previous one ends and on the same last digit. A first bib of 0 means bibs are kept, so
// nothing is renumbered.
void CPassageQualificationFinaleDlg::RenumberFirstBibs(int row) {
  if (row < 0 || row >= m_params.GetNbRows()) return;
  const int first = std::atoi(m_params.GetString("Dossard", row));
  if (first < 1) return;
  const int digit = first % 10;
  int bib = first;
  for (int r = row + 1; r < m_params.GetNbRows(); ++r) {
    // Gives the last bib of the previous category, then moves up to the next one with the wanted
    // digit. Starting at 1 with 16 selected, the last bib is 16 and the next category starts at
    // 21; 16 more end at 36 and the following one starts at 41.
    bib += std::atoi(m_params.GetString("Nb", r - 1)) - 1;
    while (bib % 10 != digit) ++bib;
    m_params.SetString("Dossard", r, FormatInt("%-d", bib));
  }
  // The window test lets the renumbering run even when the grid has not been created.
  if (m_grid && m_grid->GetSafeHwnd()) m_grid->Refresh();
}

// Builds the list from kSelections, so a new choice appears here as well as in the combo. Columns
// without help return an empty text, and OnCellHover then shows nothing.
CString CPassageQualificationFinaleDlg::HoverText(const CString& column) {
  if (column == "Nb") {
    CString text = "[N B S 10]\nLes valeurs possibles sont : ";
    for (int value : kSelections)
      text += value == 30 ? CString("\n30 (uniquement pour le KO-Sprint)") : "\n" + FormatInt("%-d", value);
    return text + "\n \n ";
  }
  if (column == "Dossard")
    return "[N B S 10]\n- Valeur à 0 : On garde les dossards, seuls les rangs de départs sont mis à jours"
           "\n- Valeur Positive : On réaffecte les dossards et le premier dossard prend cette valeur\n \n "_w;
  return CString();
}

void CPassageQualificationFinaleDlg::OnCellHover(NMHDR* header, LRESULT* result) {
  const auto* nm = reinterpret_cast<NM_GRIDVIEW*>(header);
  *result = 0;
  const CString text = HoverText(m_grid->GetColumnName(nm->iColumn));
  if (!text.IsEmpty()) m_toolTip.ShowText(text);
}

void CPassageQualificationFinaleDlg::OnCellLeave(NMHDR*, LRESULT* result) {
  *result = 0;
  if (m_toolTip.GetSafeHwnd()) m_toolTip.ShowWindow(SW_HIDE);
}

// Empties the final event and then hands each category to the chrono table with its selection
// count and first bib. Returns false at the first refused statement or category, without going on
// to the next.
bool CPassageQualificationFinaleDlg::ClearFinalEvent(int finalCode) {
  if (finalCode < 1 || !m_base) return false;
  CSqlEngine* engine = m_base->GetEngine();
  if (!engine) return false;
  WaitCursor wait;
  // Only runs numbered below 100 are deleted; rows of the final with a higher run number stay.
  if (!engine->Execute("Delete From Resultat Where Code_evenement = " + FormatInt("%-d", finalCode)) ||
      !engine->Execute("Delete From Resultat_Manche Where Code_evenement = " + FormatInt("%-d", finalCode) +
                       " And Code_manche < 100 "))
    return false;
  // The source event and its races are loaded again because LoadCategory takes its keys from the
  // base's current race table.
  m_base->LoadEvenement(m_code);
  m_base->LoadEpreuves(m_code);
  CSqlTable* categorie = m_base->GetTable("Categorie");
  CSqlTableChrono chrono(m_base, true);
  // Sorted once, before the loop, ahead of every category assignment.
  chrono.SortByTps(0);
  for (int r = 0; r < m_params.GetNbRows(); ++r) {
    LoadCategory(r);
    const CSqlRecord* category = categorie ? &categorie->GetRecord() : nullptr;
    const int anMin = category ? category->GetLong("An_min") : 0;
    const int anMax = category ? category->GetLong("An_max") : 0;
    // The year limits come from the category just loaded, the sex, count and first bib from the
    // edited row. The distance is passed empty.
    if (!chrono.AssignCategDistance(anMin, anMax, m_params.GetString("Sexe", r), "",
                                    std::atoi(m_params.GetString("Nb", r)), finalCode,
                                    std::atoi(m_params.GetString("Dossard", r))))
      return false;
  }
  return true;
}
