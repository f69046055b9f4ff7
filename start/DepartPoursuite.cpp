/*
 * Builds the start list of a pursuit and writes it to the event. On opening, the results are
 * loaded into m_results, those who cannot start are dropped, and the category choice makes
 * m_shown, the filtered copy that the grid shows and the commands work on. Preparation turns marks
 * or run-1 times into start times, and typed gaps can be saved on their own. Database writes go
 * through ExecuteAllOrNothing, and the values in memory follow only once it succeeds. What changes
 * in m_shown reaches m_results when the next category is chosen.
 */
#include "start/DepartPoursuite.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "editions/menu/EditionEntry.h"
#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Controls.h"
#include "results/WriteBack.h"
#include "results/SqlTableChrono.h"
#include "sources/ListeCateg.h"
#include "sql/SqlChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlTable.h"
#include "sql/SqlText.h"
#include "sql/registry/SqlDriver.h"
#include "start/DossardDialogs.h"
#include "start/ListDepartNor.h"
#include "start/StartOrderCommon.h"
#include "ui/lightgrid/InputEdit.h"

IMPLEMENT_DYNAMIC(CEcartCN, CResizingDialog)
IMPLEMENT_DYNAMIC(CDepartPoursuite, CResizingDialog)

using start_order::WaitCursor;

namespace {

// Shows the EcartDepart column in minutes and seconds; the input mask set on that column has the
// same two parts.
const char kGapFormat[] = "[P1000]%ok0%2m'%2s";
// Reads the first start time typed in CStartDossard, hours included.
const char kTimeFormat[] = "[P1000]%ok0%2hh%2m:%2s";

// The tables that hold rows of a competitor of an event, Resultat last so
// that a refusal there still finds the others rolled back.
const char* const kCompetitorTables[] = {"Resultat_Manche",  "Resultat_Inter",  "Resultat_Saut",
                                         "Resultat_Notation", "Resultat_Equipe", "Resultat_Adresse",
                                         "Resultat_Qualif",   "Resultat"};

// The control ids are the ones that OnCommand, DoDataExchange and the anchors use, so a button
// added here needs its entry in those too. The function keys named in the captions are bound
// separately in the constructor.
DialogTemplate PoursuiteTemplate() {
  DialogTemplate t;
  t.id = IDD_DEPART_POURSUITE;
  t.caption = "Poursuite / Liste de Départ"_w;
  // The thick frame makes the window resizable, which is what the anchors set in the constructor
  // are for.
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 486;
  t.cy = 280;
  t.controls = {
      {static_cast<int>(IDC_NOR_TITRE), "Static", "Categ / Sex", 0, 6, 4, 474, 12},
      {static_cast<int>(IDC_NOR_GRILLE), "CGridTable", "", WS_TABSTOP | WS_BORDER, 6, 18, 474, 230},
      {static_cast<int>(IDC_NOR_ENREGISTRER), "Button", "Enregistrer (@F2@)", WS_TABSTOP, 6, 256, 66, 16},
      {static_cast<int>(IDC_NOR_CATEGORIE), "Button", "Catégorie (@F5@)"_w, WS_TABSTOP, 74, 256, 66, 16},
      {static_cast<int>(IDC_NOR_PREPARATION), "Button", "Préparation (@F6@)"_w, WS_TABSTOP, 142, 256, 66, 16},
      {static_cast<int>(IDC_NOR_SUPPRESSION), "Button", "Suppression (@F7@)", WS_TABSTOP, 210, 256, 66, 16},
      {static_cast<int>(IDC_NOR_EDITION), "Button", "Edition (@F9@)", WS_TABSTOP, 278, 256, 66, 16},
      {static_cast<int>(IDC_POURSUITE_RAZ), "Button", "R.A.Z.  (@F10@)", WS_TABSTOP, 346, 256, 66, 16},
      {IDCANCEL, "Button", "Sortie (@Esc@)", WS_TABSTOP, 414, 256, 66, 16},
  };
  return t;
}
const DialogTemplateRegistration kPoursuiteReg(PoursuiteTemplate());

DialogTemplate EcartCNTemplate() {
  DialogTemplate t;
  t.id = IDD_ECART_CN;
  t.caption = "Combiné Nordique"_w;
  t.cx = 180;
  t.cy = 70;
  t.controls = {
      {-1, "Button", "Ecart de points", BS_GROUPBOX, 4, 4, 172, 36},
      {-1, "Static", "1 Minute = ", 0, 12, 20, 44, 10},
      {static_cast<int>(IDC_ECART_CN_POINTS), "Edit", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, 18, 50, 12},
      {-1, "Static", "points", 0, 116, 20, 40, 10},
      {IDOK, "Button", "Valider", WS_TABSTOP | BS_DEFPUSHBUTTON, 8, 48, 76, 16},
      {IDCANCEL, "Button", "Annuler", WS_TABSTOP, 96, 48, 76, 16},
  };
  return t;
}
const DialogTemplateRegistration kEcartCNReg(EcartCNTemplate());

CString Long(int32_t value) { return FormatInt("%-ld", value); }

// A missing column and a null both read as 0, so callers test for more than 0 to know that there
// is a time.
int32_t TimeAt(const CSqlTable& table, int column, int row) {
  return column < 0 || table.IsNullAt(column, row) ? 0 : table.GetLongAt(column, row);
}

}  // namespace

// With a best of 120, a mark of 116.75 and 10 points per minute, 3.25 points give 19500 ms, cut to
// 19000. A mark equal to the best gives 0. The divisor must be above 0, which CEcartCN::OnOK and
// the test in OnPreparation ensure.
int32_t PursuitGapFromPoints(double best, double mark, double pointsPerMinute) {
  const double ms = std::trunc((best - mark) * 60000.0 / pointsPerMinute);
  return TruncateToSecond(static_cast<int32_t>(ms));
}

// ---- CEcartCN

CEcartCN::CEcartCN(double proposed, CWnd* parent) : CResizingDialog(IDD_ECART_CN, parent), m_points(proposed) {
  m_sizeGripShown = false;
}

void CEcartCN::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  DDX_Text(dx, IDC_ECART_CN_POINTS, m_points);
}

void CEcartCN::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Written as a negation so that a value that is not a number is refused too; the dialog stays
  // open with what was typed.
  if (!(m_points > 0)) {
    ShowMessageBox("Ecart de points : une valeur supérieure à 0 est attendue !"_w, "Erreur", MB_OK);
    return;
  }
  EndDialog(IDOK);
}

// ---- CDepartPoursuite

CDepartPoursuite::CDepartPoursuite(CWnd* parent, CBase* base)
    : CResizingDialog(IDD_DEPART_POURSUITE, parent), m_base(base) {
  // The run decides nearly everything later: which numbered columns are read, which Code_manche is
  // written, and whether gaps come from marks (1) or from run-1 times (2, the default of the
  // member).
  if (base && (base->GetCodeActivite() == "CN" || base->GetCodeDiscipline() == "FCN")) m_run = 1;
  m_anchors.Add(MakeAnchor(IDC_NOR_GRILLE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_NOR_TITRE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
  for (UINT id : {static_cast<UINT>(IDC_NOR_ENREGISTRER), static_cast<UINT>(IDC_NOR_CATEGORIE),
                  static_cast<UINT>(IDC_NOR_PREPARATION), static_cast<UINT>(IDC_NOR_SUPPRESSION),
                  static_cast<UINT>(IDC_NOR_EDITION), static_cast<UINT>(IDC_POURSUITE_RAZ)})
    m_anchors.Add(MakeAnchor(id, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  // These keys call the same handlers as the buttons do through OnCommand, so both ways must be
  // kept in step.
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CDepartPoursuite::OnEnregistrer));
  m_keyBindings.Add(new CKeyDialog(VK_F5, 0, 0, 0, &CDepartPoursuite::OnCategorie));
  m_keyBindings.Add(new CKeyDialog(VK_F6, 0, 0, 0, &CDepartPoursuite::OnPreparation));
  m_keyBindings.Add(new CKeyDialog(VK_F7, 0, 0, 0, &CDepartPoursuite::OnSuppression));
  m_keyBindings.Add(new CKeyDialog(VK_F9, 0, 0, 0, &CDepartPoursuite::OnEdition));
  m_keyBindings.Add(new CKeyDialog(VK_F10, 0, 0, 0, &CDepartPoursuite::OnRaz));
}

CDepartPoursuite::~CDepartPoursuite() {
  // The destructor's body runs before the members are destroyed, so the grid's window goes while
  // the tables it points to still exist.
  if (m_grid.m_hWnd) m_grid.DestroyWindow();
}

// Before the first category is chosen there is no filtered copy and the full results are used.
// Afterwards the two are separate tables, and a change made through this one does not show in
// m_results by itself.
CSqlTableChrono* CDepartPoursuite::Shown() const { return m_shown ? m_shown.get() : m_results.get(); }

CString CDepartPoursuite::EventCode() const { return FormatInt("%-d", m_base ? m_base->GetCodeEvenement() : -1); }

// For run 2, "Rang" gives "Rang2" and "Heure_depart" gives "Heure_depart2".
CString CDepartPoursuite::RunColumn(const char* name) const { return CString(name) + FormatInt("%-d", m_run); }

void CDepartPoursuite::SetTitle(const CString& text) {
  if (CWnd* title = GetDlgItem(IDC_NOR_TITRE)) title->SetWindowText(text);
}

void CDepartPoursuite::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_NOR_ENREGISTRER, m_btnEnregistrer);
  DDX_Control(dx, IDC_NOR_CATEGORIE, m_btnCategorie);
  DDX_Control(dx, IDC_NOR_PREPARATION, m_btnPreparation);
  DDX_Control(dx, IDC_NOR_SUPPRESSION, m_btnSuppression);
  DDX_Control(dx, IDC_NOR_EDITION, m_btnEdition);
  DDX_Control(dx, IDC_POURSUITE_RAZ, m_btnRaz);
  DDX_Control(dx, IDCANCEL, m_btnSortie);
  // Data exchange runs again with each UpdateData; the test keeps the grid from being attached a
  // second time.
  if (!m_grid.m_hWnd) {
    if (CWnd* placeholder = GetDlgItem(IDC_NOR_GRILLE)) m_grid.Attach(placeholder->m_hWnd);
  }
}

BOOL CDepartPoursuite::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_NOR_ENREGISTRER: OnEnregistrer(); return TRUE;
      case IDC_NOR_CATEGORIE: OnCategorie(); return TRUE;
      case IDC_NOR_PREPARATION: OnPreparation(); return TRUE;
      case IDC_NOR_SUPPRESSION: OnSuppression(); return TRUE;
      case IDC_NOR_EDITION: OnEdition(); return TRUE;
      case IDC_POURSUITE_RAZ: OnRaz(); return TRUE;
      default: break;
    }
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}

BOOL CDepartPoursuite::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  SetTitle("");
  // Loaded before AskPointsPerMinute, which looks for its proposal in the Epreuve_Nordique rows.
  m_base->LoadEpreuvesNordique(m_base->GetCodeEvenement());
  // Cancelling here does not close the dialog: the value stays 0 and OnPreparation asks again
  // before it computes.
  if (m_run == 1) AskPointsPerMinute();
  m_results = std::make_unique<CSqlTableChrono>(m_base, true);
  // The gap is not necessarily a column of the results, so it is added once here, before InitGrid
  // looks for it and before the filtered copy is made from this table.
  if (m_results->FindColumn("EcartDepart") < 0)
    m_results->AddColumn(new CSqlField(new CSqlChrono, "EcartDepart", kGapFormat));
  m_results->SetLabel("EcartDepart", "Ecart");
  m_results->SetFormat("EcartDepart", kGapFormat);
  RemoveNonStarters();
  m_results->SortByTps(1);
  InitGrid();
  OnCategorie();
  // OnCategorie has just run for the first time. Without a choice there is no list to show, so the
  // dialog closes; a later cancel sets the same flag, but it is read here alone.
  if (m_cancelled) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  m_grid.SetFocus();
  // FALSE tells the dialog manager that the focus has already been set, so it does not move it to
  // the first control.
  return FALSE;
}

bool CDepartPoursuite::AskPointsPerMinute() {
  // The proposal is the value accepted earlier in this dialog, else a positive Point_suppl from
  // the first Epreuve_Nordique row, else 10.
  double proposed = m_pointsPerMinute > 0 ? m_pointsPerMinute : 10;
  CSqlTable* nordique = m_base->GetTable("Epreuve_Nordique");
  if (m_pointsPerMinute <= 0 && nordique && nordique->GetNbRows() > 0 && nordique->FindColumn("Point_suppl") >= 0 &&
      !nordique->IsNull("Point_suppl", 0) && nordique->GetDouble("Point_suppl", 0) > 0)
    proposed = nordique->GetDouble("Point_suppl", 0);
  CEcartCN dialog(proposed, this);
  if (dialog.DoModal() != IDOK) return false;
  CString error;
  if (!ExecuteAllOrNothing(theSqlDriver.GetCurrentEngine(),
                           {"Update Epreuve_Nordique Set Point_suppl = " + FormatDouble("%.6g", dialog.m_points) +
                            " Where Code_evenement = " + EventCode()},
                           &error))
    return Refused("Ecriture des points par minute refusée par la base : rien n'a été modifié !"_w, error);
  // Kept only after the database has accepted it, so a refusal leaves the earlier value in use.
  // The cached rows are then brought to the same value for later readers.
  m_pointsPerMinute = dialog.m_points;
  for (int r = 0; nordique && r < nordique->GetNbRows(); ++r) nordique->SetDouble("Point_suppl", r, m_pointsPerMinute);
  return true;
}

void CDepartPoursuite::RemoveNonStarters() {
  // Only left out of the list: the competitors stay in the event.
  CSqlTableChrono& t = *m_results;
  const int chrono = t.FindColumn("Tps_chrono1"), code = t.FindColumn("Code_coureur");
  std::unordered_set<std::string> jumpers;
  if (m_run == 1) {
    CSqlTable marked;
    marked.AddColumn(new CSqlField(new CSqlChar(20), "Code_coureur"));
    // The marks are asked of the database rather than of the results table: for run 1, a
    // competitor starts if at least one Resultat_Saut row of the event holds a non-null Note.
    start_order::ReadRows(theSqlDriver.GetCurrentEngine(), marked,
                          "Select Distinct Code_coureur From Resultat_Saut Where Code_evenement = " + EventCode() +
                              " And Note Is Not Null");
    for (int r = 0; r < marked.GetNbRows(); ++r) jumpers.insert(marked.GetStringAt(0, r).str());
  }
  // Goes from the last row up, since removing a row shifts those below it and a forward loop would
  // skip the next one. For run 2, a null or non-positive Tps_chrono1 means that the competitor
  // does not start.
  for (int r = t.GetNbRows() - 1; r >= 0; --r) {
    const bool starts = m_run == 1 ? jumpers.count(t.GetStringAt(code, r).str()) > 0 : TimeAt(t, chrono, r) > 0;
    if (!starts) t.RemoveRows(r);
  }
}

void CDepartPoursuite::InitGrid() {
  CSqlTableChrono& t = *m_results;
  struct Column {
    CString name;
    const char* title;
    int width;
  } const columns[] = {{RunColumn("Rang"), "Dos.", 4}, {"Nom", nullptr, 18}, {"Prenom", "Prénom", 12},
                       {"An", "An", 0},                {"Categ", "Cat.", 6}, {"Sexe", "S.", 0},
                       {"EcartDepart", nullptr, 0}};
  CUIntArray shown;
  for (const Column& c : columns) {
    const int i = t.FindColumn(c.name);
    // A column that the results lack is left out of the grid instead of failing. A null title
    // keeps the column's own label and a width of 0 keeps its own width.
    if (i < 0) continue;
    if (c.title) t.SetLabelAt(i, cp1252::FromUtf8(c.title).c_str());
    if (c.width > 0) t.GetColumn(i)->SetWidth(c.width);
    shown.Add(static_cast<UINT>(i));
  }
  m_grid.SetTable(&t, TRUE, FALSE, &shown);
  // EcartDepart is the one column given an input here; what is typed stays in the table until
  // OnEnregistrer writes it.
  m_grid.SetColumnInput("EcartDepart", new CInputInfoMaskEdit("59 59", "__'__", "00'00"));
}

// The column choice is read back from the grid, which the callers have just detached from its
// table, so this relies on the grid keeping its columns after SetTable(nullptr). The indexes also
// fit the new table only because m_shown is made from m_results with the same column order.
void CDepartPoursuite::ShowTable(const CString& title) {
  m_title = title;
  SetTitle(title);
  CUIntArray shown;
  for (int i = 0; i < m_grid.GetColumnCount(); ++i) shown.Add(static_cast<UINT>(m_grid.GetColumn(i)->m_tableColumn));
  m_grid.SetTable(Shown(), TRUE, FALSE, &shown);
  m_grid.SetColumnInput("EcartDepart", new CInputInfoMaskEdit("59 59", "__'__", "00'00"));
  // The old focus and selection are row numbers of the previous table and could point past the end
  // of this one; OnSuppression takes its row from the focus.
  m_grid.m_focus->Reset();
  m_grid.m_selectionList.clear();
  m_grid.UpdateScrollBars();
  m_grid.Invalidate();
}

// Carries the values of the filtered copy back to the full results before replacing it. Without
// this, the start times and bibs of one category would be lost from memory on moving to another.
// Rows are matched by Code_coureur, because the copy has been filtered and sorted on its own.
void CDepartPoursuite::RebuildShownTable() {
  if (m_shown) {
    const int code = m_shown->FindColumn("Code_coureur"), target = m_results->FindColumn("Code_coureur");
    std::unordered_map<std::string, int> rowOf;
    for (int r = 0; r < m_results->GetNbRows(); ++r) rowOf.emplace(m_results->GetStringAt(target, r).str(), r);
    for (int r = 0; r < m_shown->GetNbRows(); ++r) {
      auto found = rowOf.find(m_shown->GetStringAt(code, r).str());
      if (found == rowOf.end()) continue;
      // Copies by column position, so both tables must keep the same column order.
      for (int c = 0; c < m_shown->GetNbColumns() && c < m_results->GetNbColumns(); ++c)
        m_results->SetValueAt(c, found->second, *m_shown, c, r);
    }
  }
  // The grid still points to the old copy, which the next line destroys, so it is detached first;
  // ShowTable attaches the new one.
  m_grid.SetTable(nullptr, FALSE);
  m_shown = std::make_unique<CSqlTableChrono>(*m_results, true);
}

void CDepartPoursuite::OnCategorie() {
  CListeCateg categories(this, m_base, m_results.get(), 0);
  if (categories.DoModal() != IDOK) {
    m_cancelled = true;
    return;
  }
  // The new copy starts from the full results, so filters do not pile up from one choice to the
  // next. The criteria must be set on it before ApplyCategFilter reads them.
  RebuildShownTable();
  m_shown->m_categ = categories.m_strCode;
  m_shown->m_sexe = categories.m_strSexe;
  m_shown->m_distance = categories.m_strDistance;
  m_shown->m_filtre = categories.m_strFiltre;
  m_shown->m_libelleCateg = categories.m_strLibelle;
  m_shown->m_race = categories.m_raceRow;
  m_shown->ApplyCategFilter();
  ShowTable(!categories.m_strCode.IsEmpty() ? categories.m_strLibelle : categories.m_strFiltre);
  // Runs after the table is in the grid and reorders its rows, hence the redraw that follows.
  ComputeEcartDepart();
  m_grid.Invalidate();
}

// Sorts by start time, then bib, and measures from the first row: starts of 36000000 and 36045000
// ms give gaps of 0 and 45000. A row without a start time gets a null gap, not 0, so it does not
// look like a start with the leader.
void CDepartPoursuite::ComputeEcartDepart() {
  CSqlTableChrono& t = *Shown();
  t.Sort(RunColumn("Heure_depart") + ", Dossard");
  const int start = t.FindColumn(RunColumn("Heure_depart")), gap = t.FindColumn("EcartDepart");
  if (gap < 0) return;
  const int32_t reference = t.GetNbRows() > 0 ? TimeAt(t, start, 0) : 0;
  for (int r = 0; r < t.GetNbRows(); ++r) {
    const int32_t time = TimeAt(t, start, r);
    if (time > 0) t.SetLongAt(gap, r, time - reference);
    else t.SetNullAt(gap, r);
  }
}

// Looks at all categories, so that the next one prepared can continue the numbering. The shown
// list's new ranks count only after RebuildShownTable has carried them over. With no ranks the
// result is 0, and OnPreparation then proposes 1.
int CDepartPoursuite::GetMaxRang() const {
  const int c = m_results->FindColumn(RunColumn("Rang"));
  int max = 0;
  for (int r = 0; c >= 0 && r < m_results->GetNbRows(); ++r)
    if (!m_results->IsNullAt(c, r) && m_results->GetLongAt(c, r) > max) max = m_results->GetLongAt(c, r);
  return max;
}

// Same source and same delay as GetMaxRang. A result of 0 means that no start time is known, and
// CStartDossard then leaves its time field empty.
int32_t CDepartPoursuite::GetMaxStartTime() const {
  const int c = m_results->FindColumn(RunColumn("Heure_depart"));
  int32_t max = 0;
  for (int r = 0; c >= 0 && r < m_results->GetNbRows(); ++r)
    if (!m_results->IsNullAt(c, r) && m_results->GetLongAt(c, r) > max) max = m_results->GetLongAt(c, r);
  return max;
}

// Returns false so that a caller can report and give up in one statement.
bool CDepartPoursuite::Refused(const CString& what, const CString& error) {
  ShowMessageBox(error.IsEmpty() ? what : what + "\n" + error, "Information Départ"_w, MB_OK);
  return false;
}

// Expects rows and starts of equal length, in starting order. The number is both rank and bib:
// with firstBib 21, the third row gets 23. The statements passed in join the same transaction, so
// cut run-1 times are not stored without the start list that was computed from them.
bool CDepartPoursuite::WritePursuit(const std::vector<int>& rows, const std::vector<int32_t>& starts, int firstBib,
                                    std::vector<CString> statements) {
  CSqlTableChrono& t = *Shown();
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  const int code = t.FindColumn("Code_coureur");
  std::unordered_set<std::string> existing;
  // RunRowWrites needs to know which competitors already have a row for this run; if that cannot
  // be read, nothing is written.
  if (!start_order::RunRowCodes(engine, EventCode(), m_run, existing))
    return Refused("Ecriture de la poursuite refusée par la base : rien n'a été modifié !"_w, engine->GetErrorText());
  std::vector<std::pair<CString, std::vector<CString>>> runValues;
  CompetitorUpdate bibs("Resultat", {"Dossard"}, "Code_evenement = " + EventCode());
  for (size_t i = 0; i < rows.size(); ++i) {
    const CString c = t.GetStringAt(code, rows[i]);
    runValues.push_back({c, {Long(starts[i]), Long(firstBib + static_cast<int>(i))}});
    bibs.Add(c, {Long(firstBib + static_cast<int>(i))});
  }
  SqlWrites writes(statements);
  writes.Add(start_order::RunRowWrites(engine, EventCode(), m_run, {"Heure_depart", "Rang"}, runValues, existing));
  writes.Add(bibs.Writes(engine));
  CString error;
  if (!ExecuteAllOrNothing(engine, writes, &error))
    return Refused("Ecriture de la poursuite refusée par la base : rien n'a été modifié !"_w, error);
  const int gap = t.FindColumn("EcartDepart"), start = t.FindColumn(RunColumn("Heure_depart")),
            rank = t.FindColumn(RunColumn("Rang")), bib = t.FindColumn("Dossard");
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = rows[i];
    const int32_t number = firstBib + static_cast<int>(i);
    // The gap is counted from the first start of this list, not from that of the whole event. An
    // empty list does not reach starts[0], since the loop body does not run.
    if (gap >= 0) t.SetLongAt(gap, r, starts[i] - starts[0]);
    if (start >= 0) t.SetLongAt(start, r, starts[i]);
    if (rank >= 0) t.SetLongAt(rank, r, number);
    if (bib >= 0) t.SetLongAt(bib, r, number);
  }
  start_order::QuietFlush(engine);
  return true;
}

void CDepartPoursuite::OnPreparation() {
  // Covers the case where the question was cancelled on opening: without a positive value the gaps
  // cannot be computed.
  if (m_run == 1 && !(m_pointsPerMinute > 0) && !AskPointsPerMinute()) return;
  CStartDossard first(GetMaxRang() + 1, GetMaxStartTime(), this);
  if (first.DoModal() != IDOK) return;
  CSqlChrono time;
  time.Set(first.m_time.GetString(), kTimeFormat);
  // An empty or zero time becomes 1 ms, because a start of 0 counts as no start in TimeAt and is
  // refused by OnEnregistrer. The gaps come out the same.
  const int32_t t0 = time.IsNull() || time.GetLong() <= 0 ? 1 : time.GetLong();
  WaitCursor wait;
  // The result is not needed here, as a refusal has already been shown by WritePursuit. The choice
  // to cut times has an effect for run 2 only.
  if (m_run == 1) PrepareFromJumpPoints(t0, first.m_first);
  else PrepareFromRunTimes(t0, first.m_first, first.m_truncate != 0);
  SetTitle(m_title);
  m_grid.Invalidate();
}

bool CDepartPoursuite::PrepareFromJumpPoints(int32_t firstStart, int firstBib) {
  CSqlTableChrono& t = *Shown();
  t.Sort("Note ASC");
  const int note = t.FindColumn("Note");
  std::vector<int> rows;
  std::vector<int32_t> starts;
  for (int r = 0; r < t.GetNbRows(); ++r) {
    rows.push_back(r);
    // The gap is measured from the mark of row 0, so that row starts exactly at firstStart.
    starts.push_back(firstStart + PursuitGapFromPoints(t.GetDoubleAt(note, 0), t.GetDoubleAt(note, r), m_pointsPerMinute));
  }
  return WritePursuit(rows, starts, firstBib, {});
}

bool CDepartPoursuite::PrepareFromRunTimes(int32_t firstStart, int firstBib, bool truncate) {
  CSqlTableChrono& t = *Shown();
  t.SortByTps(1);
  const int tps = t.FindColumn("Tps1"), code = t.FindColumn("Code_coureur");
  std::vector<int> rows;
  std::vector<int32_t> starts;
  std::vector<CString> statements;
  CompetitorUpdate cut("Resultat_Manche", {"Tps_chrono"}, "Code_evenement = " + EventCode() + " And Code_manche = 1");
  // Both times are cut before subtracting, which keeps gaps in whole seconds: 61900 and 63200 ms
  // become 61000 and 63000, a gap of 2 s, although the real difference is 1.3 s.
  const int32_t f0 = t.GetNbRows() > 0 ? TruncateToSecond(TimeAt(t, tps, 0)) : 0;
  for (int r = 0; r < t.GetNbRows(); ++r) {
    const int32_t f = TruncateToSecond(TimeAt(t, tps, r));
    rows.push_back(r);
    starts.push_back(firstStart + f - f0);
    // When asked, the cut time also replaces the stored Tps_chrono of run 1, so the printed times
    // agree with the gaps. The Tps1 already in memory is left as it is.
    if (truncate && TimeAt(t, tps, r) > 1) cut.Add(t.GetStringAt(code, r), {Long(f)});
  }
  statements = cut.Statements();
  return WritePursuit(rows, starts, firstBib, statements);
}

// Turns the gaps in the grid into start times counted from the first row, whose own start must be
// known. With a reference of 36000000 and a gap of 45000, the row is given 36045000. Ranks and
// bibs are not changed, even if the new gaps alter the order.
void CDepartPoursuite::OnEnregistrer() {
  WaitCursor wait;
  CSqlTableChrono& t = *Shown();
  if (t.GetNbRows() == 0) return;
  const int start = t.FindColumn(RunColumn("Heure_depart")), gap = t.FindColumn("EcartDepart"),
            code = t.FindColumn("Code_coureur");
  if (start < 0 || t.IsNullAt(start, 0) || t.GetLongAt(start, 0) <= 0) {
    ShowMessageBox("L'heure de départ du Meilleur concurrent n'a pas été renseignée !\nEnregistrement manuel "
                   "impossible"_w,
                   "Erreur", MB_OK | MB_ICONERROR);
    return;
  }
  const int32_t reference = t.GetLongAt(start, 0);
  std::vector<std::pair<CString, std::vector<CString>>> values;
  std::vector<int> rows;
  for (int r = 0; r < t.GetNbRows(); ++r) {
    const int32_t g = TimeAt(t, gap, r);
    // Skips the first row, whose gap is 0, and rows with no gap; their stored start time stays as
    // it was.
    if (g <= 0) continue;
    values.push_back({t.GetStringAt(code, r), {Long(reference + g)}});
    rows.push_back(r);
  }
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  std::unordered_set<std::string> existing;
  CString error;
  bool ok = start_order::RunRowCodes(engine, EventCode(), m_run, existing);
  if (!ok) error = engine->GetErrorText();
  ok = ok && ExecuteAllOrNothing(engine, start_order::RunRowWrites(engine, EventCode(), m_run, {"Heure_depart"}, values, existing),
                                 &error);
  if (!ok) {
    Refused("Ecriture des écarts refusée par la base : rien n'a été modifié !"_w, error);
    return;
  }
  // The gaps are not changed by the write, so they can be read again here to give the same times
  // as those stored.
  for (int r : rows) t.SetLongAt(start, r, reference + TimeAt(t, gap, r));
  start_order::QuietFlush(engine);
  SetTitle(m_title);
  m_grid.Invalidate();
}

void CDepartPoursuite::OnSuppression() {
  CSqlTableChrono& t = *Shown();
  const int row = m_grid.m_focus ? m_grid.m_focus->m_row : -1;
  if (row < 0 || row >= t.GetNbRows()) {
    ShowMessageBox("Aucune ligne Séléctionnée ! "_w, "Information Suppression", MB_OK);
    return;
  }
  if (ShowMessageBox("Confirmation Suppression ?", "Information Suppression", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
      IDYES)
    return;
  // Read now because the row is removed further down and the code is still needed to find the
  // competitor in m_results.
  const CString code = t.GetString("Code_coureur", row);
  std::vector<CString> statements;
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  // Tables that the base does not provide are passed over, so no statement names one that this
  // event's database may lack.
  for (const char* table : kCompetitorTables)
    if (m_base->GetTable(table))
      statements.push_back(CString("Delete From ") + table + " Where Code_evenement = " + EventCode() +
                           " And Code_coureur = '" + SqlEscapeQuotes(code) + "'");
  CString error;
  if (!ExecuteAllOrNothing(engine, statements, &error)) {
    Refused("Suppression refusée par la base : rien n'a été modifié !"_w, error);
    return;
  }
  // The grid must not hold the table while its rows change; ShowTable attaches it again.
  m_grid.SetTable(nullptr, FALSE);
  t.RemoveRows(row);
  // Without this the competitor would come back at the next category choice, since the copy is
  // rebuilt from m_results. When there is no copy, the row has already been removed from m_results
  // itself.
  if (m_shown) {
    const int other = m_results->FindRow(m_results->FindColumn("Code_coureur"), code);
    if (other >= 0) m_results->RemoveRows(other);
  }
  ShowTable(m_title);
  start_order::QuietFlush(engine);
}

void CDepartPoursuite::OnRaz() {
  if (ShowMessageBox("Confirmation Remise à Zéro de la liste ?"_w, "Information Départ"_w,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  CSqlTableChrono& t = *Shown();
  const int code = t.FindColumn("Code_coureur");
  // The reset covers the competitors shown, so other categories keep their start lists.
  std::vector<CString> codes;
  for (int r = 0; r < t.GetNbRows(); ++r) codes.push_back(t.GetStringAt(code, r));
  std::vector<CString> statements;
  // Both updates use the same group of codes. Rows are kept and only the start fields emptied, so
  // run times survive.
  for (const CString& list : start_order::CodeLists(codes)) {
    statements.push_back("Update Resultat_Manche Set Heure_depart = null, Rang = null Where Code_evenement = " +
                         EventCode() + " And Code_manche = " + FormatInt("%-d", m_run) + " And " + list);
    statements.push_back("Update Resultat Set Dossard = null Where Code_evenement = " + EventCode() + " And " + list);
  }
  CString error;
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!ExecuteAllOrNothing(engine, statements, &error)) {
    Refused("Remise à zéro refusée par la base : rien n'a été modifié !"_w, error);
    return;
  }
  for (const CString& name : {CString("EcartDepart"), RunColumn("Heure_depart"), RunColumn("Rang"), CString("Dossard")})
    if (const int c = t.FindColumn(name); c >= 0)
      for (int r = 0; r < t.GetNbRows(); ++r) t.SetNullAt(c, r);
  SetTitle(m_title);
  m_grid.Invalidate();
}

void CDepartPoursuite::OnEdition() { ShowEditionMenu("_DEPART", m_base, this); }
