/*
 * Gathers races of other events into a challenge event, each stored as a numbered row of
 * EpreuveEvenement_Challenge with its results. The user adds one race by number, or a trophy
 * handler selects a whole series by SQL and filters its competitors; both paths end in
 * AddChallengeRace inside a JobTransaction. The event tables of m_base are shared by all steps:
 * adding loads the source event over the challenge, so ShowChallenge has to bring the challenge
 * back afterwards, whatever the outcome. Race numbers run from 1 without gaps, which adding relies
 * on and deletion restores. m_refused carries the name of the step that failed up to the message.
 */
#include "start/DuplicationChallenge.h"

#include <cstdlib>
#include <vector>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/DialogRows.h"
#include "platform/window/Menu.h"
#include "platform/window/Window.h"
#include "results/SqlTableChrono.h"
#include "sources/ListeCateg.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlTable.h"
#include "start/JobTransaction.h"
#include "start/StartOrderCommon.h"
#include "ui/grid/GridDefs.h"

IMPLEMENT_DYNAMIC(CDuplicationChallenge, CResizingDialog)

BEGIN_MESSAGE_MAP(CDuplicationChallenge, CResizingDialog)
  ON_BN_CLICKED(IDC_DCHA_MODE_TOTAL, &CDuplicationChallenge::OnModeChanged)
  ON_BN_CLICKED(IDC_DCHA_MODE_MANCHE, &CDuplicationChallenge::OnModeChanged)
  ON_BN_CLICKED(IDC_DCHA_AJOUTER, &CDuplicationChallenge::OnAjouter)
  ON_BN_CLICKED(IDC_DCHA_SUPPRIMER, &CDuplicationChallenge::OnSupprimer)
  ON_BN_CLICKED(IDC_DCHA_QLM, &CDuplicationChallenge::OnTropheeSponsor)
  ON_BN_CLICKED(IDC_DCHA_KST, &CDuplicationChallenge::OnTropheeTour)
END_MESSAGE_MAP()

namespace {

const char* const kTitle = "Information Dupli-Fusion";
const char* const kTable = "EpreuveEvenement_Challenge";
// Order of the columns in the grid. Ev_Code is the number of the event a race came from, filled in
// by AddChallengeRace and looked up by HasSourceEvent.
const char* const kGridColumns =
    "Code_epreuve, Extra_Commentaire, Ev_Code, Date_epreuve, Code_activite, Code_entite, Code_discipline, "
    "Fichier_transfert";
// The cells the organiser may type into.
const char* const kEditable[] = {"Extra_Commentaire", "Fichier_transfert", "Fichier_transfert_int", "Codex"};

// Accented literals are UTF-8 and have to become code page 1252 before they reach a control or
// message.
CString W(const char* utf8) { return cp1252::FromUtf8(utf8).c_str(); }
// Plain decimal text, used for numbers put into SQL and messages.
CString N(int value) { return FormatInt("%-d", value); }

DialogTemplate DuplicationChallengeTemplate() {
  DialogTemplate t;
  t.id = IDD_DUPLICATION_CHALLENGE;
  t.caption = W("Duplication / Fusion : Challenge et Combiné");
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 460;
  t.cy = 300;
  auto& c = t.controls;
  // The two radios first and side by side in the list: one group.
  c.push_back(row::FirstRadio(IDC_DCHA_MODE_TOTAL,
                              W("Ajout des Concurrents et  des Informations relatives au Temps Total"), 8, 8, 300));
  c.push_back(row::Radio(IDC_DCHA_MODE_MANCHE,
                         W("Ajout des Concurrents et  des Informations relatives au Temps d'une Manche"), 8, 42, 300));
  c.push_back(row::Label(W("Course n°"), 20, 24, 40));
  // WS_GROUP ends the radio group here, so m_mode is 0 for total time or 1 for a run's time.
  c.push_back(row::Edit(IDC_DCHA_COURSE_TOTAL, 62, 22, 50, ES_NUMBER | WS_GROUP));
  c.push_back(row::Check(IDC_DCHA_CRITERE, W("Utilisation du Champ \"Critère\" "), 124, 24, 150));
  c.push_back(row::Label(W("Course n°"), 20, 58, 40));
  c.push_back(row::Edit(IDC_DCHA_COURSE_MANCHE, 62, 56, 50, ES_NUMBER));
  c.push_back(row::Label(W("Manche n°"), 124, 58, 40));
  c.push_back(row::Edit(IDC_DCHA_MANCHE, 166, 56, 30, ES_NUMBER));
  c.push_back(row::Label(W("Commentaire éventuel"), 8, 78, 90));
  c.push_back(row::Edit(IDC_DCHA_COMMENTAIRE, 100, 76, 210));
  c.push_back(row::Button(IDC_DCHA_AJOUTER, "Ajouter (@F6@)", 330, 8, 120, 16));
  c.push_back(row::Button(IDC_DCHA_SUPPRIMER, "Supprimer (@F8@)", 330, 28, 120, 16));
  c.push_back(row::Button(IDC_DCHA_QLM, W("Trophée QLM"), 330, 48, 120, 16));
  c.push_back(row::Button(IDC_DCHA_KST, W("Trophée KST"), 330, 68, 120, 16));
  c.push_back(row::Button(IDCANCEL, "Sortie (@Esc@)", 370, 278, 80, 16));
  // The grid is named by its window class, and DDX_Control later ties that window to m_grid.
  c.push_back({static_cast<int>(IDC_DCHA_GRILLE), "MFCGridCtrl", "", WS_TABSTOP | WS_BORDER, 8, 96, 444, 176});
  return t;
}
const DialogTemplateRegistration kDuplicationChallengeReg(DuplicationChallengeTemplate());

// Compares case and all: "MON12" begins with "MON", "mon12" does not.
bool Begins(const CString& text, const char* prefix) { return text.Left(static_cast<int>(strlen(prefix))) == prefix; }

// A value into another through its storage text, so that classes may differ.
void CopyValue(CSqlRecord& to, int target, const CSqlData* value) {
  // A missing or null source sets the target to null, so nothing held there before can linger.
  if (!value || value->IsNull()) to.SetNullAt(target);
  else to.GetValueAt(target)->FromString(value->StorageText());
}

}  // namespace

// Keeps the challenge's number for the whole life of the dialog, because the event loaded in
// m_base changes while a race is being added. F6 and F8 run the same handlers as the two buttons.
CDuplicationChallenge::CDuplicationChallenge(CWnd* parent, CBase* base, int challenge)
    : CResizingDialog(IDD_DUPLICATION_CHALLENGE, parent), m_base(base), m_challenge(challenge) {
  m_anchors.Add(MakeAnchor(IDC_DCHA_GRILLE, ANCHOR_LEFT | ANCHOR_BOTTOM | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_TOP | ANCHOR_RIGHT));
  m_keyBindings.Add(new CKeyDialog(VK_F6, 0, 0, 0, &CDuplicationChallenge::OnAjouter));
  m_keyBindings.Add(new CKeyDialog(VK_F8, 0, 0, 0, &CDuplicationChallenge::OnSupprimer));
}

CDuplicationChallenge::~CDuplicationChallenge() {
  // Covers a grid window that is still attached when the dialog object goes.
  if (m_grid.m_hWnd) m_grid.DestroyWindow();
}

// The table belongs to m_base and is looked up at each call; the result is null without a base, so
// callers test it.
CSqlTable* CDuplicationChallenge::Races() const { return m_base ? m_base->GetTable(kTable) : nullptr; }

void CDuplicationChallenge::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_DCHA_GRILLE, m_grid);
  DDX_Control(dx, IDC_DCHA_QLM, m_btnQlm);
  DDX_Control(dx, IDC_DCHA_KST, m_btnKst);
  DDX_Control(dx, IDC_DCHA_SUPPRIMER, m_btnSupprimer);
  DDX_Control(dx, IDC_DCHA_AJOUTER, m_btnAjouter);
  DDX_Control(dx, IDCANCEL, m_btnSortie);
  DDX_Radio(dx, IDC_DCHA_MODE_TOTAL, m_mode);
  DDX_Text(dx, IDC_DCHA_COURSE_TOTAL, m_courseTotal);
  DDX_Check(dx, IDC_DCHA_CRITERE, m_critere);
  DDX_Text(dx, IDC_DCHA_COURSE_MANCHE, m_courseManche);
  DDX_Text(dx, IDC_DCHA_MANCHE, m_manche);
  DDX_Text(dx, IDC_DCHA_COMMENTAIRE, m_commentaire);
}

BOOL CDuplicationChallenge::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  CSqlTable* races = Races();
  // Loads the challenge, names the columns and only then binds the table, so that the grid starts
  // with the headings and widths set here.
  if (m_base && races) {
    m_base->LoadEvenementChallenge(m_challenge);
    m_base->LoadEpreuvesEvenementChallenge(m_challenge);
    const struct {
      const char* column;
      const char* heading;
      int width;
    } headings[] = {{"Code_epreuve", "Numéro", 5},     {"Extra_Commentaire", "Commentaire", 12},
                    {"Ev_Code", "N°Origine", 6},       {"Date_epreuve", "Date", 8},
                    {"Code_activite", "Activité", 7},  {"Code_entite", "Entité", 6},
                    {"Code_discipline", "Disc.", 5},   {"Fichier_transfert", "Fich.Transfert", 12}};
    for (const auto& h : headings) {
      const int column = races->FindColumn(h.column);
      // A table without this column keeps going with the others.
      if (column < 0) continue;
      races->SetLabel(h.column, W(h.heading));
      if (h.width > 0) races->GetColumn(column)->SetWidth(h.width);
    }
    // One heading row and no fixed column. CurrentRace and OnNotify subtract this row count to
    // turn grid rows into table rows.
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedColumnCount(0);
    m_grid.EnableSelection(true);
    m_grid.SetEditable(true);
    CDWordArray columns;
    CGridCtrlTable::ColumnsNamed(races, kGridColumns, columns);
    CString section;
    GetPlacementSection(section);
    // The placement section also identifies the stored column layout, which WindowProc saves under
    // the same name.
    m_grid.SetTable(races, &columns, section);
    m_grid.Refresh();
  }
  // Done last, since the state of the fields depends on the radios and that of the delete button
  // on the grid's focus.
  OnModeChanged();
  UpdateDeleteButton();
  return TRUE;
}

LRESULT CDuplicationChallenge::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Windows sends WM_DESTROY to the parent before its children, so the grid still has its window
  // and its columns can be saved. The table is released after that, as the save needs it.
  if (message == WM_DESTROY && m_grid.m_hWnd && m_grid.GetTable()) {
    CString section;
    GetPlacementSection(section);
    m_grid.SaveColumnLayout(section);
    m_grid.SetTable(nullptr);
  }
  return CResizingDialog::WindowProc(message, wParam, lParam);
}

void CDuplicationChallenge::OnModeChanged() {
  // Reads the controls first: the write back further down would otherwise replace what the user
  // has typed with old member values.
  ExchangeData(TRUE);
  // Anything but 1 counts as total time, including -1 for no radio checked.
  const bool total = m_mode != 1;
  auto enable = [&](UINT id, bool on) {
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->EnableWindow(on);
  };
  enable(IDC_DCHA_COURSE_TOTAL, total);
  enable(IDC_DCHA_CRITERE, total);
  enable(IDC_DCHA_COURSE_MANCHE, !total);
  enable(IDC_DCHA_MANCHE, !total);
  if (!total) {
    // The criterion applies to total times only, so its box is cleared as well as greyed.
    m_critere = 0;
    ExchangeData(FALSE);
  }
}

// Table row of the focused cell, or -1 when the focus is on the heading, past the last row or
// nowhere. With one heading row, grid row 3 is table row 2.
int CDuplicationChallenge::CurrentRace() const {
  const CSqlTable* races = Races();
  if (!m_grid.m_hWnd || !races) return -1;
  const int row = m_grid.GetFocusCell().row - m_grid.GetFixedRowCount();
  return row >= 0 && row < races->GetNbRows() ? row : -1;
}

void CDuplicationChallenge::UpdateDeleteButton() {
  // The button has no window until the data exchange has attached it.
  if (m_btnSupprimer.m_hWnd) m_btnSupprimer.EnableButton(CurrentRace() >= 0);
}

// Makes the challenge the current event again and redraws its races from the database. It also
// discards rows that a failed job had added to the table in memory.
void CDuplicationChallenge::ShowChallenge() {
  if (!m_base) return;
  m_base->LoadEvenement(m_challenge);
  m_base->LoadEpreuves(m_challenge);
  m_base->LoadEpreuvesEvenementChallenge(m_challenge);
  if (m_grid.m_hWnd) m_grid.Refresh();
  UpdateDeleteButton();
}

// Writes the number of rows in memory as the challenge's number of runs, so the new race has to be
// in the table before this is called.
bool CDuplicationChallenge::UpdateRunCount() {
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  const CSqlTable* races = Races();
  if (!engine || !races) return false;
  if (engine->Execute("Update Epreuve Set Nombre_de_manche = " + N(races->GetNbRows()) +
                      " Where Code_evenement = " + N(m_challenge)))
    return true;
  // A sentence fragment: the callers append the words saying that it was refused.
  m_refused = "le nombre de manches du challenge";
  return false;
}

// Expects the source event and its races to be the ones loaded in m_base, and a transaction to be
// open. It copies both records into a new challenge row, inserts it, has the results built under
// the same number and updates the run count. On false the caller has to undo the job, since
// earlier statements may have gone through.
bool CDuplicationChallenge::AddChallengeRace(CSqlTableChrono& results, int run, const CString& comment) {
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  CSqlTable* races = Races();
  CSqlTable* epreuves = m_base ? m_base->GetTable("Epreuve") : nullptr;
  CSqlTable* evenements = m_base ? m_base->GetTable("Evenement") : nullptr;
  if (!engine || !races || !epreuves || !evenements) return false;
  CSqlRecord& record = races->GetRecord();
  // The record is reused from one race to the next, so old values are cleared before the copy.
  record.SetNullAll();
  // Next number in an unbroken sequence: with three races present the new one is 4.
  const int n = races->GetNbRows() + 1;
  const CSqlRecord& epreuve = epreuves->GetRecord();
  for (int k = 0; k < epreuve.GetFieldCount(); ++k) {
    // Fields are matched by name, and those the challenge table lacks are dropped.
    const int at = record.Find(epreuve.GetField(k)->GetName());
    if (at >= 0) CopyValue(record, at, epreuve.GetValueAt(k));
  }
  const CSqlRecord& evenement = evenements->GetRecord();
  for (int k = 0; k < evenement.GetFieldCount(); ++k) {
    // Event fields go to columns with the prefix Ev_, so Code lands in Ev_Code and does not clash
    // with the race's own fields.
    const int at = record.Find("Ev_" + CString(evenement.GetField(k)->GetName()));
    if (at >= 0) CopyValue(record, at, evenement.GetValueAt(k));
  }
  if (!comment.IsEmpty()) record.SetString("Extra_Commentaire", comment);
  // Follows the copy on purpose, as the race record brings the source's Code_evenement and
  // Code_epreuve, which must not survive in the challenge row.
  record.SetLong("Code_evenement", m_challenge);
  record.SetLong("Code_epreuve", n);
  if (!engine->InsertRow(races, -1)) {
    m_refused = FormatInt("l'épreuve %-d du challenge"_w, n);
    return false;
  }
  // The row joins the table in memory once the insert has succeeded. The run count, the next race
  // number and HasSourceEvent all depend on it within the same job.
  races->AddRow(&record);
  // The race number n serves as the run number in the challenge's results, which is why
  // OnSupprimer matches Code_manche with Code_epreuve.
  if (!results.BuildChallengeResults(run, n, m_challenge)) {
    m_refused = FormatInt("les résultats de l'épreuve %-d du challenge"_w, n);
    return false;
  }
  return UpdateRunCount();
}

// Replaces the ranks by ranks over criterion and former rank together, ties included. Sorted keys
// A/1, A/1, A/2, B/1 receive 1, 1, 3, 4.
void CDuplicationChallenge::RankByCritere(CSqlTable& results) {
  const int critere = results.FindColumn("Critere"), clt = results.FindColumn("Clt");
  if (critere < 0 || clt < 0) return;
  results.Sort("Critere, Clt");
  CString previous;
  int rank = 0;
  for (int r = 0; r < results.GetNbRows(); ++r) {
    // Built before this row's rank is overwritten below, so the comparison is made on the former
    // ranks.
    const CString key = results.GetStringAt(critere, r) + "/" + results.GetStringAt(clt, r);
    // A new key takes its position, an equal key keeps the rank of the row above.
    if (r == 0 || key != previous) rank = r + 1;
    previous = key;
    results.SetLongAt(clt, r, rank);
  }
}

// Adds one race from the number typed for the current mode. The checks up to the source load can
// simply return; from there on each way out passes through ShowChallenge, because another event is
// loaded.
void CDuplicationChallenge::OnAjouter() {
  if (!m_base || !m_base->GetEngine()) return;
  ExchangeData(TRUE);
  const bool total = m_mode != 1;
  const CString course = total ? m_courseTotal : m_courseManche;
  if (course.IsEmpty()) {
    ShowMessageBox(W("N° de Course Vide !"), kTitle, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!total && m_manche.IsEmpty()) {
    ShowMessageBox(W("N° de Manche Vide !"), kTitle, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const int source = std::atoi(course);
  // Run -1 stands for the total time, any other value for a single run.
  const int run = total ? -1 : std::atoi(m_manche);
  // Replaces the challenge in m_base: the chrono table, the category dialog and AddChallengeRace
  // below all work from the source event.
  m_base->LoadEvenement(source);
  m_base->LoadEpreuves(source);
  const CSqlTable* epreuves = m_base->GetTable("Epreuve");
  if (!epreuves || epreuves->GetNbRows() == 0) {
    ShowMessageBox(W("Aucune épreuve pour la course n°") + N(source) + " !", kTitle, MB_OK | MB_ICONEXCLAMATION);
    ShowChallenge();
    return;
  }
  auto results = std::make_unique<CSqlTableChrono>(m_base, true);
  // Lets the user narrow the competitors; cancelling adds nothing.
  CListeCateg categories(this, m_base, results.get(), 1);
  if (categories.DoModal() != IDOK) {
    ShowChallenge();
    return;
  }
  start_order::WaitCursor wait;
  // The choices have to be in place before ApplyCategFilter is called.
  results->m_categ = categories.m_strCode;
  results->m_sexe = categories.m_strSexe;
  results->m_distance = categories.m_strDistance;
  results->m_filtre = categories.m_strFiltre;
  results->m_libelleCateg = categories.m_strLibelle;
  results->m_race = categories.m_raceRow;
  results->ApplyCategFilter();
  if (IsDisciplineHalfPipe(m_base->GetCodeDiscipline(), m_base->GetCodeActivite())) results->ComputeNotation();
  if (m_base->GetCodeActivite() == "CN") results->ComputeCnFondTime();
  // Comes after the filter and the computed values, so that only the rows kept are ranked.
  if (total && m_critere) RankByCritere(*results);
  // Opened after the last dialog of the selection, so no transaction waits on the user's choice of
  // category.
  JobTransaction transaction(m_base, this, "Insertion de l'épreuve"_w, kTitle);
  if (transaction.Begin()) {
    m_refused.Empty();
    // The row, the results and the run count stand or fall together.
    if (!AddChallengeRace(*results, run, m_commentaire)) transaction.Fail(m_refused + " a été refusé(e)."_w);
    else transaction.Commit();
  }
  ShowChallenge();
}

// Deletes the focused race with its results, then closes the gap in the numbering, all in one
// transaction.
void CDuplicationChallenge::OnSupprimer() {
  CSqlTable* races = Races();
  const int row = CurrentRace();
  // F8 reaches this even when the button is greyed, hence the test on the row.
  if (!m_base || !races || row < 0) return;
  if (ShowMessageBox(W("Confirmation Suppression de cette épreuve ?"), kTitle,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  start_order::WaitCursor wait;
  const CString c = N(m_challenge);
  // The race is addressed by its stored number, not by its place in the grid.
  const CString k = N(races->GetLong("Code_epreuve", row));
  JobTransaction transaction(m_base, this, "Suppression de l'épreuve"_w, kTitle);
  if (transaction.Begin()) {
    // The statements run in order and stop at the first failure. Deleting comes before
    // renumbering, as the next race takes the freed number: of races 1, 2 and 3, deleting 2 turns
    // 3 into 2 in both tables. The table in memory still counts the deleted row, so the run count
    // is 3 - 1 = 2.
    const bool ok =
        transaction.Execute("Delete From EpreuveEvenement_Challenge Where Code_evenement = " + c +
                            " And Code_epreuve = " + k) &&
        transaction.Execute("Delete From Resultat_Manche Where Code_evenement = " + c + " And Code_manche = " + k) &&
        transaction.Execute("Update EpreuveEvenement_Challenge Set Code_epreuve = Code_epreuve - 1 "
                            "Where Code_evenement = " + c + " And Code_epreuve > " + k) &&
        transaction.Execute("Update Resultat_Manche Set Code_manche = Code_manche - 1 Where Code_evenement = " + c +
                            " And Code_manche > " + k) &&
        transaction.Execute("Update Epreuve Set Nombre_de_manche = " + N(races->GetNbRows() - 1) +
                            " Where Code_evenement = " + c);
    if (ok) transaction.Commit();
    else transaction.Fail();
  }
  ShowChallenge();
}

BOOL CDuplicationChallenge::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  // Messages from other controls go to the base class.
  if (!header || !m_grid.m_hWnd || header->hwndFrom != m_grid.m_hWnd)
    return CResizingDialog::OnNotify(wParam, lParam, result);
  auto* nm = reinterpret_cast<NM_GRIDVIEW*>(lParam);
  CSqlTable* races = Races();
  // True for a body cell whose column is listed in kEditable; headings and positions outside the
  // grid are refused.
  auto editable = [&](int row, int col) {
    if (!races || row < m_grid.GetFixedRowCount() || row >= m_grid.GetRowCount() || col < 0 || col >= m_grid.GetColumnCount()) return false;
    const CString name = m_grid.GetColumnName(col);
    for (const char* e : kEditable)
      if (name == e) return true;
    return false;
  };
  switch (header->code) {
    // Answering -1 keeps the cell from opening for editing, 1 lets it.
    case GVN_BEGINLABELEDIT:
      *result = editable(nm->iRow, nm->iColumn) ? 1 : -1;
      return TRUE;
    // Saves the typed text at once, outside any transaction. The answer stays -1 unless the update
    // succeeds.
    case GVN_ENDLABELEDIT: {
      LRESULT answer = -1;
      CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
      // From grid row to table row, for reading the key of the race.
      const int r = nm->iRow - m_grid.GetFixedRowCount();
      if (engine && editable(nm->iRow, nm->iColumn) && r < races->GetNbRows()) {
        // Column names come from the kEditable list, checked just before, and quotes in the text
        // are doubled so that an apostrophe does not end the SQL string.
        const CString sql = "Update EpreuveEvenement_Challenge Set " + m_grid.GetColumnName(nm->iColumn) + " = '" +
                            SqlEscapeQuotes(m_grid.GetItemText(nm->iRow, nm->iColumn)) + "' Where Code_evenement = " +
                            N(races->GetLong("Code_evenement", r)) +
                            " And Code_epreuve = " + N(races->GetLong("Code_epreuve", r));
        answer = engine->Execute(sql) ? 1 : -1;
      }
      *result = answer;
      return TRUE;
    }
    case GVN_SELCHANGED:
      // Moving the focus may bring it onto or off a race.
      UpdateDeleteButton();
      *result = 1;
      return TRUE;
    case GVN_MOVECOLUMN:
      UpdateDeleteButton();
      *result = 0;
      return TRUE;
    case NM_RCLICK: {
      CMenu menu;
      menu.CreatePopupMenu();
      menu.AppendMenu(MF_STRING, 1, W("Réorganisation Colonnes"));
      menu.AppendMenu(MF_STRING, 2, "Configuration Police");
      POINT p{};
      GetCursorPos(&p);
      // With TPM_RETURNCMD the call returns the chosen entry's number, or 0 when the menu is
      // dismissed, in which case neither branch runs.
      const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, p.x, p.y, this);
      if (chosen == 1) {
        CGridCtrlTable::ShowColumnsDialog(this, &m_grid);
      } else if (chosen == 2 && m_grid.ChooseFont()) {
        // Stored only after the user has confirmed a font.
        WriteProfileString("DuplicationChallenge", "Font",
                           FormatLogFont(*m_grid.GetDefaultCell(false, false)->GetFont()));
      }
      UpdateDeleteButton();
      *result = 0;
      return TRUE;
    }
    default: break;
  }
  return CResizingDialog::OnNotify(wParam, lParam, result);
}

// ---- trophies

bool CDuplicationChallenge::HasSourceEvent(int code) const {
  const CSqlTable* races = Races();
  // Without the column ev is -1 and the loop does not start, so the answer is false.
  const int ev = races ? races->FindColumn("Ev_Code") : -1;
  for (int r = 0; ev >= 0 && r < races->GetNbRows(); ++r)
    if (!races->IsNullAt(ev, r) && races->GetLongAt(ev, r) == code) return true;
  return false;
}

// Selects the events into a table of their own, shaped like Evenement. RunTrophy loads each source
// into the shared Evenement table while walking this list, which would otherwise be overwritten
// under it. The caller owns the result.
std::unique_ptr<CSqlTable> CDuplicationChallenge::SourceEvents(const CString& sql) {
  CSqlTable* evenements = m_base->GetTable("Evenement");
  if (!evenements) return nullptr;
  auto events = std::make_unique<CSqlTable>("Evenement");
  events->InsertColumns(0, evenements->GetRecord());
  m_base->GetEngine()->SelectInto(events.get(), sql, true);
  return events;
}

// Looks up the diploma and school of competitors whose group or team is lacking. The cache lives
// for the whole trophy job, so a person who appears in several races is queried once.
void CDuplicationChallenge::LoadInstructors(const CSqlTable& results, std::map<int, Instructor>& cache) {
  const int code = results.FindColumn("Code_coureur");
  const int groupe = results.FindColumn("Groupe"), equipe = results.FindColumn("Equipe");
  std::vector<CString> wanted;
  for (int r = 0; code >= 0 && r < results.GetNbRows(); ++r) {
    CString g = groupe >= 0 ? results.GetStringAt(groupe, r) : CString();
    CString e = equipe >= 0 ? results.GetStringAt(equipe, r) : CString();
    g.Trim();
    e.Trim();
    // Group and team are both known here, so the lookup would add nothing.
    if (!g.IsEmpty() && g != "STAGIAIRE" && !e.IsEmpty()) continue;
    // Drops the three-letter prefix: "MON1234" gives "1234". Nine digits at most keep the number
    // within an int, whose limit is 2147483647.
    const CString matric = results.GetStringAt(code, r).Mid(3);
    // Only a whole number is a licence number: nothing else reaches the statement.
    if (!IsAllDigits(matric) || matric.IsEmpty() || matric.GetLength() > 9) continue;
    if (cache.count(std::atoi(matric))) continue;
    // Creates the entry right away, so a second row for the same person is not queued again.
    cache[std::atoi(matric)];
    wanted.push_back(N(std::atoi(matric)));
  }
  // Not found: the entry stays empty and nothing is copied.
  constexpr size_t kPerStatement = 400;
  // Long lists are split to keep each statement short: 950 numbers make three queries of 400, 400
  // and 150.
  for (size_t first = 0; first < wanted.size(); first += kPerStatement) {
    CString list;
    for (size_t i = first; i < wanted.size() && i < first + kPerStatement; ++i) list += (i > first ? "," : "") + wanted[i];
    std::unique_ptr<CSqlTable> found(
        m_base->GetEngine()->SelectTable("Select Matric, Diplome, Ecole From Moniteur Where Matric In (" + list + ")"));
    for (int r = 0; found && r < found->GetNbRows(); ++r) {
      // Columns are read by position, in the order of the Select: number, diploma, school.
      Instructor& i = cache[found->GetLongAt(0, r)];
      i.found = true;
      i.diplome = found->GetStringAt(1, r);
      i.ecole = found->GetStringAt(2, r);
      i.diplome.Trim();
      i.ecole.Trim();
    }
  }
}

// Shared course of both trophies: the SQL names the source events and keep removes the competitors
// who do not qualify. All races go into one transaction, so a failure in the last undoes the
// earlier ones too.
void CDuplicationChallenge::RunTrophy(
    const char* job, const CString& sql,
    const std::function<void(CSqlTableChrono&, std::map<int, Instructor>&)>& keep) {
  std::unique_ptr<CSqlTable> events = SourceEvents(sql);
  if (!events) return;
  std::map<int, Instructor> instructors;
  JobTransaction transaction(m_base, this, job, kTitle);
  if (!transaction.Begin()) {
    ShowChallenge();
    return;
  }
  m_refused.Empty();
  bool ok = true;
  const int codeColumn = events->FindColumn("Code");
  for (int e = 0; ok && codeColumn >= 0 && e < events->GetNbRows(); ++e) {
    const int source = events->GetLongAt(codeColumn, e);
    // A race already gathered is not counted twice.
    if (HasSourceEvent(source)) continue;
    m_base->LoadEvenement(source);
    m_base->LoadEpreuves(source);
    CSqlTableChrono results(m_base, true);
    // Filtering comes before the classification, so ranks are worked out among the remaining
    // competitors with no places lost to the rows removed.
    keep(results, instructors);
    results.ComputeClassement();
    // Always the total time, with no comment of its own; false ends the loop.
    ok = AddChallengeRace(results, -1, CString());
  }
  // An empty selection, or one whose races are all present, commits without a change.
  if (ok) transaction.Commit();
  else transaction.Fail(m_refused + " a été refusé(e)."_w);
  ShowChallenge();
}

void CDuplicationChallenge::OnTropheeSponsor() {
  if (!m_base || !m_base->GetEngine()) return;
  if (ShowMessageBox(W("Confirmation traitement Trophée QLM ?"), kTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
      IDYES)
    return;
  start_order::WaitCursor wait;
  // The category is read from the challenge's own name, so the challenge has to be the event
  // loaded.
  m_base->LoadEvenement(m_challenge);
  CSqlTable* evenements = m_base->GetTable("Evenement");
  CString nom = evenements ? RecordText(evenements->GetRecord(), "Nom") : CString();
  nom.MakeUpper();
  // The name was put in upper case for this search: "Hommes" selects M, and a name without that
  // word selects F.
  const CString sexe = nom.Find("HOMME") >= 0 ? "M" : "F";
  const bool stagiaires = nom.Find("STAGIAIRE") > 0;
  const bool serie = nom.Find("BANK-SLALOM-BOARDER") > 0;
  // Joining on race 1 lists an event with several races once. The order by date also fixes the
  // numbers the races receive in the challenge.
  const CString sql = "Select a.* from Evenement a, Epreuve b Where a.Code = b.Code_evenement And b.Code_epreuve = 1 "
                      "And b.Code_regroupement = 'MEMO' And b.Code_saison = '" +
                      SqlEscapeQuotes(m_base->GetCodeSaisonBase()) + "' " +
                      (serie ? "And a.Commentaire_live like 'BSB-QLM%' " : "And a.Commentaire_live like 'QLM%' ") +
                      "Order By b.Date_Epreuve ASC ";
  RunTrophy("Importation du Trophée QLM"_w, sql, [&](CSqlTableChrono& results, std::map<int, Instructor>& cache) {
    // Has to precede the loop, which fills gaps in group and team from this cache.
    LoadInstructors(results, cache);
    const int code = results.FindColumn("Code_coureur"), sex = results.FindColumn("Sexe");
    const int groupe = results.FindColumn("Groupe"), equipe = results.FindColumn("Equipe");
    // No increment here: removing row r brings the next one into its place, so r advances only
    // past a row that is kept.
    for (int r = 0; r < results.GetNbRows();) {
      const CString c = code >= 0 ? results.GetStringAt(code, r) : CString();
      if (!Begins(c, "MON") || sex < 0 || results.GetStringAt(sex, r) != sexe) {
        results.RemoveRows(r);
        continue;
      }
      auto it = cache.find(std::atoi(c.Mid(3)));
      // Null for a person not looked up or not found in Moniteur, whose group and team then stay
      // as they are.
      const Instructor* found = it != cache.end() && it->second.found ? &it->second : nullptr;
      CString diplome = groupe >= 0 ? results.GetStringAt(groupe, r) : CString();
      diplome.Trim();
      // The diploma replaces a blank or generic group before the trainee test below reads it: a
      // row marked STAGIAIRE whose diploma is SA becomes SA and counts as a trainee.
      if ((diplome.IsEmpty() || diplome == "STAGIAIRE") && found && groupe >= 0) {
        diplome = found->diplome;
        results.SetStringAt(groupe, r, diplome);
      }
      CString ecole = equipe >= 0 ? results.GetStringAt(equipe, r) : CString();
      ecole.Trim();
      // A team already given is kept.
      if (ecole.IsEmpty() && found && equipe >= 0) results.SetStringAt(equipe, r, found->ecole);
      const bool trainee = diplome == "SA" || diplome == "SE" || diplome == "SN";
      // Keeps trainees in a trainee challenge and everyone else in the other kind.
      if (trainee != stagiaires) {
        results.RemoveRows(r);
        continue;
      }
      ++r;
    }
  });
}

// Same course as the other trophy with a simpler filter: competitors are judged by the prefix of
// their code alone, and the instructor cache stays unused.
void CDuplicationChallenge::OnTropheeTour() {
  if (!m_base || !m_base->GetEngine()) return;
  if (ShowMessageBox(W("Confirmation traitement Trophée KLE-SKI-TOUR ?"), kTitle,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  start_order::WaitCursor wait;
  m_base->LoadEvenement(m_challenge);
  // Selects by grouping code, season and comment prefix, earliest race first, again one row per
  // event through race 1.
  const CString sql = "Select a.* from Evenement a, Epreuve b Where a.Code = b.Code_evenement And b.Code_epreuve = 1 "
                      "And b.Code_regroupement = 'CLUBKLE' And b.Code_saison = '" +
                      SqlEscapeQuotes(m_base->GetCodeSaisonBase()) +
                      "' And a.Commentaire_live Like 'KST%' Order By b.Date_Epreuve ASC ";
  RunTrophy("Importation du Trophée KST"_w, sql, [](CSqlTableChrono& results, std::map<int, Instructor>&) {
    const int code = results.FindColumn("Code_coureur");
    // As above, r moves on only when the row is kept. Without a code column each code is empty and
    // each row is removed.
    for (int r = 0; r < results.GetNbRows();) {
      const CString c = code >= 0 ? results.GetStringAt(code, r) : CString();
      if (!Begins(c, "VSN") && !Begins(c, "KLE")) results.RemoveRows(r);
      else ++r;
    }
  });
}
