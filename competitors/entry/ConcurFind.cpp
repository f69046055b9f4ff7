/*
 * Shows the persons of a result table in a selectable grid and turns the selected rows into
 * entries of the dialog that opened it. A grid row minus the fixed header rows is a row of
 * m_found, and the handlers do that conversion on their own. Selection notifications keep the
 * register button in step, and OnOK loads the chosen rows one after another and hands them to
 * CConcur. For the table named Pistara, the context menu marks a row to keep, then merges the
 * focused row into it, first in the database, then on screen.
 */
#include "competitors/entry/ConcurFind.h"

#include <vector>

#include "competitors/CompetitorCodes.h"
#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurSql.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Menu.h"
#include "results/WriteBack.h"
#include "sources/VirtualCoureur.h"
#include "sources/VirtualTableCoureur.h"
#include "sql/SqlData.h"
#include "sql/SqlDate.h"
#include "sql/SqlEngine.h"
#include "sql/registry/SqlDriver.h"

IMPLEMENT_DYNAMIC(CConcurFind, CResizingDialog)

namespace {

using concur_sql::Quoted;

DialogTemplate FindTemplate() {
  DialogTemplate t;
  t.id = IDD_CONCUR_FIND;
  t.caption = "Recherche Inscription";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 420;
  t.cy = 220;
  // The grid ends at 4 + 190 = 194 and the buttons at 200 + 16 = 216, which leaves a margin of 4
  // units in the height of 220.
  t.controls = {{static_cast<int>(IDC_CONCUR_FIND_GRID), "MFCGridCtrl", "", WS_TABSTOP | WS_BORDER, 4, 4, 412, 190},
                {IDOK, "Button", "Inscrire (@F2@)", WS_TABSTOP, 4, 200, 80, 16},
                {IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 336, 200, 80, 16}};
  return t;
}
// Being at namespace scope, this registers the template during static initialisation, under the id
// that the constructor passes to the base class.
const DialogTemplateRegistration kFindReg(FindTemplate());

}  // namespace

// Both pointers are kept without ownership and must outlive the dialog. Either may be null, and
// the methods test them before use.
CConcurFind::CConcurFind(CConcur* parent, CVirtualTableCoureur* found)
    : CResizingDialog(IDD_CONCUR_FIND, parent), m_concur(parent), m_found(found) {
  m_anchors.Add(MakeAnchor(IDC_CONCUR_FIND_GRID, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDOK, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  // F2 leads straight to OnOK, which counts the selected rows itself and does not rely on the
  // button being enabled.
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CConcurFind::OnOK));
}

CConcurFind::~CConcurFind() {
  if (m_grid.m_hWnd) m_grid.DestroyWindow();
}

void CConcurFind::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnInscrire);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  DDX_Control(dx, IDC_CONCUR_FIND_GRID, m_grid);
}

BOOL CConcurFind::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  if (!m_found) return TRUE;
  // The fields to show are translated by name into column indexes of m_found, since SetTable takes
  // indexes. The order of the fields becomes the order of the grid's columns.
  CObArray fields;
  m_found->GetGridColumns(fields);
  CDWordArray columns;
  for (int i = 0; i < fields.GetSize(); ++i)
    columns.Add(static_cast<DWORD>(m_found->FindColumn(static_cast<CSqlField*>(fields[i])->GetName())));
  const bool licensees = m_found->GetName() == "Coureur";
  m_grid.EnableSelection(true);
  m_grid.SetListMode(true);
  m_grid.SetEditable(false);
  m_grid.SetFixedColumnCount(1);
  // The licensees' grid has a second heading row. Row arithmetic elsewhere goes through
  // GetFixedRowCount, so table row 0 is grid row 2 here and grid row 1 for the other tables.
  m_grid.SetFixedRowCount(licensees ? 2 : 1);
  if (licensees) m_grid.SetSource(dynamic_cast<CVirtualCoureur*>(m_found));
  m_grid.SetTable(m_found, &columns, nullptr, this);
  for (int c = m_grid.GetFixedColumnCount(); c < m_grid.GetColumnCount(); ++c) m_grid.AutoSizeColumn(c);
  m_grid.Refresh();
  if (licensees) m_grid.MergeHeaders();
  CString title;
  title.Format("Recherche Inscription = %-d", m_found->GetNbRows());
  SetWindowText(title);
  UpdateOkButton();
  return TRUE;
}

void CConcurFind::UpdateOkButton() {
  CDWordArray rows;
  if (m_grid.m_hWnd && m_found) {
    // One cell stands for the whole row, the first one after the fixed column. OnOK applies the
    // same test, so the button and the registration agree on what is selected.
    for (int r = 0; r < m_found->GetNbRows(); ++r)
      if (m_grid.IsCellSelected(r + m_grid.GetFixedRowCount(), m_grid.GetFixedColumnCount())) rows.Add(r);
  }
  m_btnInscrire.EnableWindow(rows.GetSize() > 0);
  m_btnInscrire.Invalidate();
}

BOOL CConcurFind::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header || header->idFrom != IDC_CONCUR_FIND_GRID) return CResizingDialog::OnNotify(wParam, lParam, result);
  *result = 1;
  switch (header->code) {
    case GVN_GETDISPINFO: OnGetDispInfo(reinterpret_cast<GV_DISPINFO*>(lParam)); return TRUE;
    case GVN_SELCHANGED: UpdateOkButton(); return TRUE;
    // The menu can select or deselect all rows from code, so the button is brought up to date once
    // it closes.
    case NM_RCLICK:
      ShowContextMenu();
      UpdateOkButton();
      return TRUE;
    default: break;
  }
  return CResizingDialog::OnNotify(wParam, lParam, result);
}

void CConcurFind::OnGetDispInfo(GV_DISPINFO* info) {
  if (!info || !m_found || info->item.row < m_grid.GetFixedRowCount() || info->item.col < m_grid.GetFixedColumnCount())
    return;
  const int row = info->item.row - m_grid.GetFixedRowCount();
  if (row >= m_found->GetNbRows()) return;
  if (m_found->GetName() == "Pistara") {
    // A pupil whose Code_Eleve is filled gets a white to green background in that one cell; the
    // rest of the row keeps its colours.
    if (m_grid.GetColumnName(info->item.col) == "Code_Eleve" && !m_found->IsNull("Code_Eleve", row)) {
      info->item.crBkClr = RGB(255, 255, 255);
      info->item.crBkClr2 = RGB(0, 192, 0);
      info->item.nGradient = 0;
    }
  }
  // The licensees' grid has filled its cells (list points and their
  // colours) before it asks: asking it again would never end.
}

void CConcurFind::ShowContextMenu() {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 1, "Réorganisation Colonnes"_w);
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, 5014, "Sélection Totale"_w);
  menu.AppendMenu(MF_STRING, 5015, "Désélection Totale"_w);
  const bool pupils = m_found && m_found->GetName() == "Pistara";
  // Without a focused cell, or with the focus on a heading, this is negative: grid row 0 with one
  // fixed row gives -1. The two duplicate commands are then greyed.
  const int current = m_grid.GetFocusCell().row - m_grid.GetFixedRowCount();
  const bool dataRow = m_found && current >= 0 && current < m_found->GetNbRows();
  if (pupils) {
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | (dataRow ? 0 : MF_GRAYED), 5100, "Marquage du Coureur à conserver"_w);
    menu.AppendMenu(MF_STRING | (dataRow ? 0 : MF_GRAYED), 5101, "Suppression de ce Doublon");
  }
  POINT p;
  GetCursorPos(&p);
  // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, which
  // falls to the default case.
  switch (menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, p.x, p.y, this)) {
    case 1: CGridCtrlTable::ShowColumnsDialog(this, &m_grid); break;
    case 5014: m_grid.SetAllSelected(true); m_grid.Refresh(); break;
    case 5015:
      m_grid.SetFocusCell(-1, -1);
      m_grid.ResetSelectedRange();
      m_grid.Refresh();
      break;
    // The mark is a row of the table, not of the grid, and lasts until another row is marked or a
    // merge shifts it.
    case 5100: m_keptRow = current; break;
    case 5101: MergeDuplicatePupil(); break;
    default: break;
  }
}

void CConcurFind::OnOK() {
  if (!m_found || !m_grid.m_hWnd) return;
  std::vector<int> rows;
  for (int r = 0; r < m_found->GetNbRows(); ++r)
    if (m_grid.IsCellSelected(r + m_grid.GetFixedRowCount(), m_grid.GetFixedColumnCount())) rows.push_back(r);
  if (rows.empty()) {
    ShowMessageBox("Aucune ligne sélectionnée !"_w, "Information Inscription");
    return;
  }
  // A single row is registered without a question. From two rows on the user must confirm, with No
  // as the default button.
  if (rows.size() > 1) {
    CString question;
    question.Format(cp1252::FromUtf8("Confirmation Inscription des %-d concurrents sélectionnés !").c_str(),
                    static_cast<int>(rows.size()));
    if (ShowMessageBox(question, "Information Inscription", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      return;
  }
  if (m_concur)
    for (int r : rows) {
      // Makes the row the table's current record, so it has to come before FillFromSupportRow is
      // given the table.
      m_found->LoadRow(r);
      // Each person is a new entry, whatever row the entry dialog's grid had.
      m_concur->m_grid.SetFocusCell(-1, -1);
      m_concur->m_grid.ResetSelectedRange();
      m_concur->ShowSelectedRow();
      m_concur->FillFromSupportRow(m_found);
      m_concur->AddOrModifyCompetitor(false);
    }
  EndDialog(IDOK);
}

void CConcurFind::MergeDuplicatePupil() {
  const int duplicate = m_grid.GetFocusCell().row - m_grid.GetFixedRowCount();
  if (!m_found || m_keptRow < 0 || duplicate < 0 || duplicate >= m_found->GetNbRows()) return;
  if (m_keptRow == duplicate) {
    ShowMessageBox("Tentative de Fusion du même Coureur !"_w, "Suppression Doublon Impossible");
    return;
  }
  auto text = [&](const char* column, int row) { return m_found->GetString(column, row); };
  const int k = m_keptRow, d = duplicate;
  // Stays empty when the birth date is null, and the update of Resultat then writes null for An.
  CString year;
  if (CSqlData* naissance = m_found->GetValue("Naissance", k))
    if (!naissance->IsNull()) naissance->Format(year, "%4Y");
  const CString question = "Confirmation de la Suppression du Doublon suivant ? \n\n" + text("Code", d) + " " +
                           text("Nom", d) + " " + text("Prenom", d) + "\n\n" + "Remplacé par \n\n"_w + text("Code", k) +
                           " " + text("Nom", k) + " " + text("Prenom", k) + " " + text("Sexe", k) + " " + year +
                           "\n\nAdresse : \n" + text("Adresse1", k) + "\n" + text("Adresse2", k) + "\n" +
                           text("Adresse3", k) + "\n" + text("Code_postal", k) + " " + text("Ville", k) + "\n" +
                           text("Pays", k);
  if (ShowMessageBox(question, "Information Pistara", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  // The entry tables hold the pupil's code behind KLE, while Pistara holds it bare: pupil 123 is
  // KLE123 there.
  const CString kept = Quoted("KLE" + text("Code", k)), dup = Quoted("KLE" + text("Code", d));
  std::vector<CString> statements;
  // In the events where both are entered the duplicate's rows go; elsewhere they become the kept pupil's.
  const CString shared = " And Code_evenement In (Select e.Code_evenement From (Select Code_evenement From Resultat "
                         "Where Code_coureur = " + kept + ") e)";
  // These deletes must run before the updates. With the kept pupil in events 10 and 11 and the
  // duplicate in 11 and 12, the duplicate's rows of 11 go first, then those of 12 change owner
  // without meeting an existing row.
  for (const char* table : CompetitorResultTables())
    statements.push_back(CString("Delete From ") + table + " Where Code_coureur = " + dup + shared);
  // Resultat and Resultat_Adresse are left out because they also repeat the pupil's identity and
  // address, which the two statements below rewrite.
  for (const char* table : CompetitorResultTables())
    if (CString(table) != "Resultat" && CString(table) != "Resultat_Adresse")
      statements.push_back(CString("Update ") + table + " Set Code_coureur = " + kept + " Where Code_coureur = " + dup);
  statements.push_back("Update Resultat Set Code_coureur = " + kept + ", Nom = " + Quoted(text("Nom", k)) +
                       ", Prenom = " + Quoted(text("Prenom", k)) + ", Sexe = " + Quoted(text("Sexe", k)) +
                       ", An = " + (year.IsEmpty() ? CString("null") : year) + " Where Code_coureur = " + dup);
  statements.push_back("Update Resultat_Adresse Set Code_coureur = " + kept + ", Adresse1 = " +
                       Quoted(text("Adresse1", k)) + ", Adresse2 = " + Quoted(text("Adresse2", k)) +
                       ", Adresse3 = " + Quoted(text("Adresse3", k)) + ", Code_postal = " +
                       Quoted(text("Code_postal", k)) + ", Ville = " + Quoted(text("Ville", k)) +
                       ", Pays = " + Quoted(text("Pays", k)) + " Where Code_coureur = " + dup);
  statements.push_back("Delete From Pistara Where Code = " + Quoted(text("Code", d)));
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  // The table, the grid and the mark are touched after this succeeds, so a refusal leaves the
  // screen matching the database.
  if (!ExecuteAllOrNothing(engine, statements)) {
    ShowMessageBox("Suppression du Doublon impossible : rien n'a été modifié ! "_w, "Suppression Doublon Impossible",
                   MB_ICONEXCLAMATION);
    return;
  }
  m_found->RemoveRows(d);
  // Removing a row above the marked one moves it up: with 7 marked and 3 removed, the kept pupil
  // is now row 6.
  if (d < m_keptRow) --m_keptRow;
  m_grid.SetFocusCell(-1, -1);
  m_grid.ResetSelectedRange();
  m_grid.Refresh();
  // The entry dialog may be showing rows that have just changed code or gone, so its results are
  // read again and its grid is bound to them with the same columns.
  if (m_concur) {
    m_concur->LoadResultat();
    m_concur->m_grid.SetTable(m_concur->Resultat(), &m_concur->m_grid.GetColumns());
    m_concur->m_grid.Refresh();
    m_concur->FollowShownRow(false);
  }
  const bool show = engine->GetShowErrors();
  engine->SetShowErrors(false);
  engine->FlushTables();
  engine->SetShowErrors(show);
}
