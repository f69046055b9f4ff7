/*
 * Replaces one exact value by another in one chosen column of the competitors held in the entry
 * dialog's Resultat table. The combo box supplies a caption, which a fixed list turns into a
 * column name; the new value is measured against that column, and the user then confirms. Matching
 * rows change in the cached table first, while a list of writes is gathered beside them, and that
 * list goes to the database in a single call at the end. The dialog does not close after a
 * treatment, so another can follow.
 */
#include "competitors/ToolsConcurColumnDlg.h"

#include "competitors/OutilsConcur.h"
#include "competitors/entry/Concur.h"
#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/DialogRows.h"
#include "platform/window/Window.h"
#include "sql/SqlColumnText.h"
#include "sql/SqlData.h"
#include "sql/SqlTable.h"

IMPLEMENT_DYNAMIC(CToolsConcurColumnDlg, CResizingDialog)

namespace {

DialogTemplate ToolsConcurColumnTemplate() {
  DialogTemplate t;
  t.id = IDD_TOOLS_CONCUR_COLUMN;
  t.caption = "Modification des Colonnes";
  t.cx = 220;
  t.cy = 96;
  t.controls = {
      row::Label("Colonne", 8, 9, 64),
      row::ComboBox(IDC_TOOLS_COLUMN_COLONNE, 74, 7, 138, 120, CBS_DROPDOWNLIST | CBS_SORT),
      row::Label("Ancienne Valeur", 8, 26, 64),
      row::Edit(IDC_TOOLS_COLUMN_ANCIENNE, 74, 24, 138),
      row::Label("Nouvelle Valeur", 8, 42, 64),
      row::Edit(IDC_TOOLS_COLUMN_NOUVELLE, 74, 40, 138),
      {static_cast<int>(IDC_TOOLS_COLUMN_COMPTEUR), "Static", "", SS_LEFT | SS_SUNKEN, 8, 58, 204, 11},
      row::Ok("Traitement (@F2@)", 8, 76, 84),
      row::Cancel("Sortie (@Esc@)", 128, 76, 84),
  };
  return t;
}
const DialogTemplateRegistration kToolsConcurColumnReg(ToolsConcurColumnTemplate());

struct Choice {
  const char* text;
  const char* column;
};
// The first member is what the user sees, the second the column of Resultat: "Catégorie" is shown
// but "Categ" is searched. The combo box sorts its entries, so a position in it is not an index of
// this array, and the way back goes through the text.
const Choice kChoices[] = {{"Equipe", "Equipe"}, {"Groupe", "Groupe"}, {"Critère"_w, "Critere"},
                           {"Catégorie"_w, "Categ"}, {"Nation", "Nation"}, {"Comité"_w, "Comite"},
                           {"Club", "Club"},       {"Distance", "Distance"}};

class WaitCursor {
 public:
  WaitCursor() : m_previous(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(m_previous); }

 private:
  HCURSOR m_previous;
};

}  // namespace

CToolsConcurColumnDlg::CToolsConcurColumnDlg(CConcur* concur)
    : CResizingDialog(IDD_TOOLS_CONCUR_COLUMN, concur), m_concur(concur) {
  m_sizeGripShown = false;
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CResizingDialog::OnKeyOk));
}

void CToolsConcurColumnDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDCANCEL, m_btnSortie);
  DDX_Control(dx, IDOK, m_btnTraitement);
  DDX_Control(dx, IDC_TOOLS_COLUMN_COLONNE, m_comboColonne);
}

BOOL CToolsConcurColumnDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  for (const Choice& c : kChoices) m_comboColonne.AddString(c.text);
  return TRUE;
}

const char* CToolsConcurColumnDlg::ColumnOf(const CString& choice) {
  for (const Choice& c : kChoices)
    if (choice == c.text) return c.column;
  return nullptr;
}

void CToolsConcurColumnDlg::OnOK() {
  const int selection = m_comboColonne.GetCurSel();
  if (selection < 0) {
    ShowMessageBox("Aucune colonne n'a été sélectionnée ! "_w, "Information");
    return;
  }
  CString choice, ancienne, nouvelle;
  m_comboColonne.GetLBText(selection, choice);
  GetDlgItemText(IDC_TOOLS_COLUMN_ANCIENNE, ancienne);
  GetDlgItemText(IDC_TOOLS_COLUMN_NOUVELLE, nouvelle);
  const char* name = ColumnOf(choice);
  CSqlTable* table = m_concur ? m_concur->Resultat() : nullptr;
  // -1 stands for every way of having no column: no dialog, no table, an unknown caption or a
  // column the table lacks. Nothing is written then, but the question is still asked and the
  // counter shows 0.
  const int column = table && name ? table->FindColumn(name) : -1;
  // The column would keep a cut value: refused before anything changes.
  if (column >= 0 && FitOfColumnText(*table->GetColumn(column), nouvelle) != ColumnTextFit::Fits) {
    ShowMessageBox("La Nouvelle Valeur " + nouvelle + " est trop longue pour la colonne " + choice +
                       FormatInt(" (%-d caractères au plus) !"_w, TextColumnCapacity(*table->GetColumn(column))),
                   "Information");
    return;
  }
  if (AfxMessageBox("Confirmation Traitement ?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  WaitCursor wait;
  SetDlgItemText(IDC_TOOLS_COLUMN_COMPTEUR, FormatInt("Ligne(s) Modifiées = %-ld"_w, 0));
  if (column < 0) return;
  CBase* base = m_concur->GetBase();
  ToolWrites writes(base ? base->GetCodeEvenement() : 0, {name});
  std::vector<int> changed;
  for (int r = 0; r < table->GetNbRows(); ++r) {
    // The whole text must be equal; a part of a value is not replaced. An empty old value picks
    // the rows whose text is empty.
    if (table->GetStringAt(column, r) != ancienne) continue;
    table->SetStringAt(column, r, nouvelle);
    // The row is loaded after the cell is changed, so that the record formats the new value, not
    // the old one, as SQL for the write below.
    table->LoadRow(r);
    writes.Change(r, table->GetString("Code_coureur", r),
                  {table->IsNullAt(column, r) ? CString("null") : table->GetRecord().GetSqlValueAt(column)});
    changed.push_back(r);
  }
  // When the writes do not go through, the counter keeps the 0 it was given before the loop.
  if (!WriteOrReload(m_concur, writes)) return;
  SetDlgItemText(IDC_TOOLS_COLUMN_COMPTEUR, FormatInt("Ligne(s) Modifiées = %-ld"_w, static_cast<int>(changed.size())));
}
