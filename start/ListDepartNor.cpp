/*
 * Runs two dialogs over the run-1 start times of an event: a grid of the entries, and a small form
 * asking for a first time, an interval and a group size. Opening the grid adds missing run rows
 * and builds m_results, the table of the whole event. Choosing a category or filter copies the
 * shown rows back into it and puts a narrowed copy, m_shown, in the grid. Saving, preparing and
 * clearing act on whatever Shown() returns, and their writes go to Resultat_Manche all or nothing.
 * Preparing and clearing change the table only once the write has succeeded.
 */
#include "start/ListDepartNor.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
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
#include "sources/Filtrage.h"
#include "sources/ListeCateg.h"
#include "sql/SqlChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlTable.h"
#include "sql/registry/SqlDriver.h"
#include "start/StartOrderCommon.h"
#include "ui/lightgrid/InputEdit.h"

IMPLEMENT_DYNAMIC(CPrepareDepart, CResizingDialog)
IMPLEMENT_DYNAMIC(CListDepartNor, CResizingDialog)

using start_order::WaitCursor;

namespace {

// One format serves the grid column, the time proposed in the form and ParseTime, so a text
// written by one can be read by the others. Change it together with the edit masks.
const char kTimeFormat[] = "[P1000]%ok0%2hh%2m:%2s";

DialogTemplate ListDepartNorTemplate() {
  DialogTemplate t;
  t.id = IDD_LIST_DEPART_NOR;
  t.caption = "Heures de Départ"_w;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 486;
  t.cy = 280;
  t.controls = {
      {static_cast<int>(IDC_NOR_TITRE), "Static", "Categ / Sex", 0, 6, 4, 474, 12},
      {static_cast<int>(IDC_NOR_GRILLE), "CGridTable", "", WS_TABSTOP | WS_BORDER, 6, 18, 474, 230},
      {static_cast<int>(IDC_NOR_ENREGISTRER), "Button", "Enregistrer (@F2@)", WS_TABSTOP, 6, 256, 66, 16},
      {static_cast<int>(IDC_NOR_FILTRAGE), "Button", "Filtrage (@F3@)", WS_TABSTOP, 74, 256, 66, 16},
      {static_cast<int>(IDC_NOR_CATEGORIE), "Button", "Catégorie (@F5@)"_w, WS_TABSTOP, 142, 256, 66, 16},
      {static_cast<int>(IDC_NOR_PREPARATION), "Button", "Préparation (@F6@)"_w, WS_TABSTOP, 210, 256, 66, 16},
      {static_cast<int>(IDC_NOR_SUPPRESSION), "Button", "Suppression (@F7@)", WS_TABSTOP, 278, 256, 66, 16},
      {static_cast<int>(IDC_NOR_EDITION), "Button", "Edition (@F9@)", WS_TABSTOP, 346, 256, 66, 16},
      {IDCANCEL, "Button", "Sortie (@Esc@)", WS_TABSTOP, 414, 256, 66, 16},
  };
  return t;
}
// Registered during static initialisation, so the template is in place before a constructor refers
// to the dialog by its id.
const DialogTemplateRegistration kListDepartNorReg(ListDepartNorTemplate());

DialogTemplate PrepareDepartTemplate() {
  DialogTemplate t;
  t.id = IDD_PREPARE_DEPART;
  t.caption = "Préparation Heures de Départ"_w;
  t.cx = 220;
  t.cy = 84;
  const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  t.controls = {
      {-1, "Static", "Heure de Départ du Premier Concurrent"_w, 0, 8, 10, 156, 10},
      {static_cast<int>(IDC_PREPARE_PREMIER), "Edit", "", edit, 166, 8, 46, 12},
      {-1, "Static", "Ecart entre les Départs"_w, 0, 8, 26, 156, 10},
      {static_cast<int>(IDC_PREPARE_ECART), "Edit", "", edit, 166, 24, 46, 12},
      {-1, "Static", "Départ En Groupe de"_w, 0, 8, 42, 156, 10},
      {static_cast<int>(IDC_PREPARE_GROUPE), "Edit", "", edit, 166, 40, 46, 12},
      {IDOK, "Button", "Valider (@F2@)", WS_TABSTOP | BS_DEFPUSHBUTTON, 8, 62, 90, 16},
      {IDCANCEL, "Button", "Annuler (@Esc@)", WS_TABSTOP, 122, 62, 90, 16},
  };
  return t;
}
const DialogTemplateRegistration kPrepareDepartReg(PrepareDepartTemplate());

CString Long(int32_t value) { return FormatInt("%-ld", value); }

// Gives 0 for a text that yields no time. As an interval, 0 puts every prepared row at the same
// start time.
int32_t ParseTime(const CString& text) {
  CSqlChrono time;
  time.Set(text.GetString(), kTimeFormat);
  return time.IsNull() ? 0 : time.GetLong();
}

// A missing column and a null cell both read as 0, which the callers treat as having no start
// time: they test for values above 0, not for null.
int32_t TimeAt(const CSqlTable& table, int column, int row) {
  return column < 0 || table.IsNullAt(column, row) ? 0 : table.GetLongAt(column, row);
}

// A group size: empty is 0; false for anything but a whole number.
bool ParseGroup(const CString& text, int& group) {
  CString t(text);
  t.Trim();
  group = 0;
  if (t.IsEmpty()) return true;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(t.GetString(), &end, 10);
  // A text such as 12a or 2.5 stops strtol before its end, so *end is not zero. errno catches a
  // number too big for long, and the range tests one that fits a 64-bit long but not an int.
  // Negative numbers pass here; CPrepareDepart::OnOK refuses them.
  if (errno || *end || value < INT_MIN || value > INT_MAX) return false;
  group = static_cast<int>(value);
  return true;
}

}  // namespace

// Works on plain numbers, with no dialog or database. Example: times {0, 0, 50000, 0}, first
// 36000000, interval 30000, group 2. Rows 0 and 1 get 36000000 and fill the slot, row 2 keeps
// 50000 without counting in a group, and row 3 gets 36030000.
std::vector<int32_t> PrepareStartTimes(const std::vector<int32_t>& times, int32_t first, int32_t interval, int group) {
  std::vector<int32_t> out(times);
  // Kept in 64 bits because the slot also moves on after the last row is served, and that extra
  // step could overflow an int32_t.
  int64_t t = first;
  int k = 0;
  for (int32_t& time : out) {
    if (time > 0) continue;
    time = static_cast<int32_t>(t);
    if (++k >= group || group <= 0) {
      t += interval;
      k = 0;
    }
  }
  return out;
}

// ---- CPrepareDepart

CPrepareDepart::CPrepareDepart(int32_t proposedMs, CWnd* parent)
    : CResizingDialog(IDD_PREPARE_DEPART, parent), m_proposed(proposedMs), m_interval("00h00'30"), m_group("1") {
  m_sizeGripShown = false;
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CResizingDialog::OnKeyOk));
  CSqlChrono time;
  time.Set(proposedMs);
  time.Format(m_first, kTimeFormat);
}

BOOL CPrepareDepart::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  m_editFirst.SetMask("__h__'__", "99h59'99", m_first);
  m_editInterval.SetMask("__h__'__", "99h59'99", m_interval);
  return TRUE;
}

void CPrepareDepart::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDOK, m_btnValider);
  DDX_Control(dx, IDCANCEL, m_btnAnnuler);
  DDX_Control(dx, IDC_PREPARE_PREMIER, m_editFirst);
  DDX_Control(dx, IDC_PREPARE_ECART, m_editInterval);
  DDX_Text(dx, IDC_PREPARE_PREMIER, m_first);
  DDX_Text(dx, IDC_PREPARE_ECART, m_interval);
  DDX_Text(dx, IDC_PREPARE_GROUPE, m_group);
}

// UpdateData brings the typed texts into the members first, since the check and later the caller
// read those and not the controls. A bad or negative group keeps the form open; an empty one or 0
// is accepted and gives each row its own slot. Only the group is checked here, not the two times.
void CPrepareDepart::OnOK() {
  if (!UpdateData(TRUE)) return;
  int group = 0;
  if (!ParseGroup(m_group, group) || group < 0) {
    ShowMessageBox("Départ En Groupe de : nombre entier attendu !"_w, "Erreur", MB_OK);
    return;
  }
  EndDialog(IDOK);
}

// ---- CListDepartNor

CListDepartNor::CListDepartNor(CWnd* parent, CBase* base) : CResizingDialog(IDD_LIST_DEPART_NOR, parent), m_base(base) {
  m_anchors.Add(MakeAnchor(IDC_NOR_GRILLE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_NOR_TITRE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
  for (UINT id : {IDC_NOR_ENREGISTRER, IDC_NOR_FILTRAGE, IDC_NOR_CATEGORIE, IDC_NOR_PREPARATION, IDC_NOR_SUPPRESSION,
                  IDC_NOR_EDITION})
    m_anchors.Add(MakeAnchor(id, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  // Each function key calls the same handler as its button in OnCommand, and the button caption in
  // the template names the key. A change of key or action has to be made in all three places.
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CListDepartNor::OnEnregistrer));
  m_keyBindings.Add(new CKeyDialog(VK_F3, 0, 0, 0, &CListDepartNor::OnFiltrage));
  m_keyBindings.Add(new CKeyDialog(VK_F5, 0, 0, 0, &CListDepartNor::OnCategorie));
  m_keyBindings.Add(new CKeyDialog(VK_F6, 0, 0, 0, &CListDepartNor::OnPreparation));
  m_keyBindings.Add(new CKeyDialog(VK_F7, 0, 0, 0, &CListDepartNor::OnSuppression));
  m_keyBindings.Add(new CKeyDialog(VK_F9, 0, 0, 0, &CListDepartNor::OnEdition));
}

// The grid displays tables owned by m_results and m_shown. The destructor body runs before the
// members are destroyed, so the window is gone before its tables are.
CListDepartNor::~CListDepartNor() {
  if (m_grid.m_hWnd) m_grid.DestroyWindow();
}

// Once a category or filter has been chosen m_shown stays set, so from then on this is the copy
// and not m_results. Handlers must fetch it again after RebuildShownTable, which replaces the
// object.
CSqlTableChrono* CListDepartNor::Shown() const { return m_shown ? m_shown.get() : m_results.get(); }

CString CListDepartNor::EventCode() const { return FormatInt("%-d", m_base ? m_base->GetCodeEvenement() : -1); }

void CListDepartNor::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_NOR_ENREGISTRER, m_btnEnregistrer);
  DDX_Control(dx, IDC_NOR_FILTRAGE, m_btnFiltrage);
  DDX_Control(dx, IDC_NOR_CATEGORIE, m_btnCategorie);
  DDX_Control(dx, IDC_NOR_PREPARATION, m_btnPreparation);
  DDX_Control(dx, IDC_NOR_SUPPRESSION, m_btnSuppression);
  DDX_Control(dx, IDC_NOR_EDITION, m_btnEdition);
  DDX_Control(dx, IDCANCEL, m_btnSortie);
  // The exchange can run more than once in the life of the dialog, and the grid may be attached to
  // the placeholder's window only the first time.
  if (!m_grid.m_hWnd) {
    if (CWnd* placeholder = GetDlgItem(IDC_NOR_GRILLE)) m_grid.Attach(placeholder->m_hWnd);
  }
}

BOOL CListDepartNor::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_NOR_ENREGISTRER: OnEnregistrer(); return TRUE;
      case IDC_NOR_FILTRAGE: OnFiltrage(); return TRUE;
      case IDC_NOR_CATEGORIE: OnCategorie(); return TRUE;
      case IDC_NOR_PREPARATION: OnPreparation(); return TRUE;
      case IDC_NOR_SUPPRESSION: OnSuppression(); return TRUE;
      case IDC_NOR_EDITION: OnEdition(); return TRUE;
      default: break;
    }
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}

void CListDepartNor::SetTitle(const CString& text) {
  if (CWnd* title = GetDlgItem(IDC_NOR_TITRE)) title->SetWindowText(text);
}

BOOL CListDepartNor::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  WaitCursor wait;
  const int event = m_base->GetCodeEvenement();
  m_base->LoadEpreuveNordique(event);
  CSqlTable* nordique = m_base->GetTable("Epreuve_Nordique");
  // This only informs the user: the dialog opens all the same after the message.
  if (nordique && nordique->FindColumn("Depart") >= 0 && nordique->GetRecord().GetString("Depart") == "L")
    ShowMessageBox("Attention Epreuve avec Départ en Ligne ...\nAccés à la fenêtre d'affectation des départs "
                   "individuels non indispensable !!!"_w,
                   "Information Départ"_w, MB_OK | MB_ICONINFORMATION);
  if (CSqlTable* epreuve = m_base->GetTable("Epreuve")) m_base->LoadCategoriesEpreuve(epreuve->GetRecord());
  // Flushed only when the rows were added. A failure has already been reported by EnsureRunRows,
  // and the dialog still opens with the rows there are.
  if (EnsureRunRows()) start_order::QuietFlush(theSqlDriver.GetCurrentEngine());
  m_results = std::make_unique<CSqlTableChrono>(m_base, false);
  InitGrid();
  m_grid.SetFocus();
  m_title.Empty();
  SetTitle("");
  // FALSE tells the dialog manager that the focus was set here; TRUE would move it from the grid
  // to the first control.
  return FALSE;
}

// Gives each entry of the event a run-1 row. The codes that already have one go into #tmp1, and
// only the others are inserted: with entries A, B and C and a row for A alone, B and C are added.
// Existing rows are not touched, so their times survive. OnSuppression relies on such rows, as its
// Update can only change rows that exist.
bool CListDepartNor::EnsureRunRows() {
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!engine->Execute("Select code_coureur into #tmp1  From Resultat_Manche  Where Code_evenement = " + EventCode() +
                       " and Code_manche = 1")) {
    ShowMessageBox("Problème dans la table temporaire #tmp1"_w, "Problème SQL"_w, MB_OK);
    return false;
  }
  if (!engine->Execute("Insert into Resultat_Manche  (Code_evenement, Code_coureur, Code_manche, Modif_Manuel)  "
                       "Select Code_evenement,code_coureur,1, ' '  From Resultat  Where Code_evenement = " +
                       EventCode() + " And Code_coureur Not In (select code_coureur from #tmp1)")) {
    ShowMessageBox("Problème dans la table Resultat_manche"_w, "PB", MB_OK);
    return false;
  }
  return true;
}

void CListDepartNor::InitGrid() {
  CSqlTableChrono& t = *m_results;
  // A null title keeps the label the table already has, and a width of 0 keeps its width. A column
  // the table lacks is skipped, so the grid can open without it.
  struct Column {
    const char* name;
    const char* title;
    int width;
  } const columns[] = {{"Dossard", "Dos.", 4}, {"Nom", nullptr, 18}, {"Prenom", "Prénom", 12}, {"An", "An", 0},
                       {"Categ", nullptr, 6},  {"Sexe", "S.", 0},   {"Heure_depart1", "Heure de Départ", 8}};
  CUIntArray shown;
  for (const Column& c : columns) {
    const int i = t.FindColumn(c.name);
    if (i < 0) continue;
    // The literals in this array are UTF-8 while labels are cp1252, so an accented title has to be
    // converted.
    if (c.title) t.SetLabelAt(i, cp1252::FromUtf8(c.title).c_str());
    if (c.width > 0) t.GetColumn(i)->SetWidth(c.width);
    shown.Add(static_cast<UINT>(i));
  }
  if (t.FindColumn("Heure_depart1") >= 0) t.SetFormat("Heure_depart1", kTimeFormat);
  // This sets the opening row order, and that matters beyond display: OnPreparation hands out
  // slots in row order, so lower bibs start first.
  t.Sort("Dossard");
  m_grid.SetTable(&t, TRUE, FALSE, &shown);
  m_grid.SetColumnInput("Heure_depart1", new CInputInfoMaskEdit("29 59 59", "__h__'__", "00h00h00"));
}

void CListDepartNor::ShowTable(const CString& title) {
  m_title = title;
  SetTitle(title);
  CUIntArray shown;
  // The visible columns are carried over by their index in the table. This relies on the new table
  // having the same column layout, which holds because m_shown is a copy of m_results.
  for (int i = 0; i < m_grid.GetColumnCount(); ++i) shown.Add(static_cast<UINT>(m_grid.GetColumn(i)->m_tableColumn));
  m_grid.SetTable(Shown(), TRUE, FALSE, &shown);
  // The input mask is set again after SetTable, as in InitGrid, so that times stay editable under
  // the mask in the newly bound table.
  m_grid.SetColumnInput("Heure_depart1", new CInputInfoMaskEdit("29 59 59", "__h__'__", "00h00h00"));
  // Focus and selection refer to rows of the table shown before, which may be other competitors,
  // or not exist, in the new one.
  m_grid.m_focus->Reset();
  m_grid.m_selectionList.clear();
  m_grid.UpdateScrollBars();
  m_grid.Invalidate();
}

// Looks through m_results, so the proposed first time follows the latest start of the whole event
// even when one category is shown. Changes made in a filtered copy count only after
// RebuildShownTable has brought them back. Gives 0 when no row has a time.
int32_t CListDepartNor::GetLastStartTime() const {
  const int c = m_results->FindColumn("Heure_depart1");
  int32_t last = 0;
  for (int r = 0; c >= 0 && r < m_results->GetNbRows(); ++r)
    if (!m_results->IsNullAt(c, r) && m_results->GetLongAt(c, r) > last) last = m_results->GetLongAt(c, r);
  return last;
}

// Copying back first keeps times that were typed but not saved when the user changes category or
// filter. Rows are matched by Code_coureur because a row's position in the narrowed copy differs
// from its position in m_results. If a code occurs twice in m_results, the first row receives the
// values.
void CListDepartNor::RebuildShownTable() {
  if (m_shown) {
    const int code = m_shown->FindColumn("Code_coureur"), target = m_results->FindColumn("Code_coureur");
    std::unordered_map<std::string, int> rowOf;
    for (int r = 0; r < m_results->GetNbRows(); ++r) rowOf.emplace(m_results->GetStringAt(target, r).str(), r);
    for (int r = 0; r < m_shown->GetNbRows(); ++r) {
      auto found = rowOf.find(m_shown->GetStringAt(code, r).str());
      if (found == rowOf.end()) continue;
      for (int c = 0; c < m_shown->GetNbColumns() && c < m_results->GetNbColumns(); ++c)
        m_results->SetValueAt(c, found->second, *m_shown, c, r);
    }
  }
  // The grid must let go of the old copy before the next line destroys it by assigning the new
  // one.
  m_grid.SetTable(nullptr, FALSE);
  m_shown = std::make_unique<CSqlTableChrono>(*m_results, true);
}

// The grid's Heure_depart1 is the Heure_depart column of the Code_manche 1 row in Resultat_Manche.
// The codes that already have such a row are read first and passed on to build the statements; if
// that read fails nothing is written, and the engine's own error text is shown. The flush follows
// only a successful write.
bool CListDepartNor::WriteStartTimes(const std::vector<std::pair<CString, int32_t>>& times) {
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  std::unordered_set<std::string> existing;
  CString error;
  bool ok = start_order::RunRowCodes(engine, EventCode(), 1, existing);
  if (ok) {
    std::vector<std::pair<CString, std::vector<CString>>> values;
    values.reserve(times.size());
    for (const auto& [code, time] : times) values.push_back({code, {Long(time)}});
    ok = ExecuteAllOrNothing(engine, start_order::RunRowWrites(engine, EventCode(), 1, {"Heure_depart"}, values, existing),
                             &error);
  } else {
    error = engine->GetErrorText();
  }
  if (!ok) {
    ShowMessageBox("Ecriture des heures de départ refusée par la base : rien n'a été modifié !\n"_w + error,
                   "Information Départ"_w, MB_OK);
    return false;
  }
  start_order::QuietFlush(engine);
  return true;
}

void CListDepartNor::OnEnregistrer() { SaveStartTimes(); }

bool CListDepartNor::SaveStartTimes() {
  WaitCursor wait;
  CSqlTableChrono& t = *Shown();
  const int code = t.FindColumn("Code_coureur"), start = t.FindColumn("Heure_depart1");
  std::vector<std::pair<CString, int32_t>> times;
  for (int r = 0; r < t.GetNbRows(); ++r) {
    const int32_t time = TimeAt(t, start, r);
    // Rows with no time, or 0, are left out of the write, so their stored value is not changed by
    // a save. OnSuppression is the handler that sets times to null.
    if (time > 0) times.emplace_back(t.GetStringAt(code, r), time);
  }
  // While the write runs the title shows rows written over rows shown, for example 12/40 when 12
  // of 40 rows have a time. The plain title is put back afterwards, whatever the result.
  SetTitle(m_title + FormatInt(" ( Enregistrement %-ld/", static_cast<int32_t>(times.size())) +
           Long(t.GetNbRows()) + ")");
  const bool ok = WriteStartTimes(times);
  SetTitle(m_title);
  m_grid.Invalidate();
  return ok;
}

void CListDepartNor::OnPreparation() {
  CPrepareDepart prepare(GetLastStartTime(), this);
  if (prepare.DoModal() != IDOK) return;
  const int32_t first = ParseTime(prepare.m_first), interval = ParseTime(prepare.m_interval);
  int group = 0;
  // The result can be ignored because OnOK has already refused any text that would fail here.
  ParseGroup(prepare.m_group, group);
  WaitCursor wait;
  CSqlTableChrono& t = *Shown();
  const int code = t.FindColumn("Code_coureur"), start = t.FindColumn("Heure_depart1");
  if (start < 0) return;
  std::vector<int32_t> before;
  // The times are copied before anything changes, because this copy later decides which rows are
  // written and which cells are filled.
  for (int r = 0; r < t.GetNbRows(); ++r) before.push_back(TimeAt(t, start, r));
  const std::vector<int32_t> after = PrepareStartTimes(before, first, interval, group);
  std::vector<std::pair<CString, int32_t>> times;
  // Only rows that had no time are sent. A time typed in the grid but not yet saved is kept by the
  // preparation, yet still needs OnEnregistrer to reach the database.
  for (int r = 0; r < t.GetNbRows(); ++r)
    if (before[r] <= 0) times.emplace_back(t.GetStringAt(code, r), after[r]);
  SetTitle(m_title + FormatInt(" ( Enregistrement %-ld/", static_cast<int32_t>(times.size())) +
           Long(t.GetNbRows()) + ")");
  // The cells are filled after the write is accepted; on a refusal they stay empty, and the same
  // preparation can be run again.
  if (WriteStartTimes(times))
    for (int r = 0; r < t.GetNbRows(); ++r)
      if (before[r] <= 0) t.SetLongAt(start, r, after[r]);
  SetTitle(m_title);
  m_grid.Invalidate();
}

// Clears the rows shown, so a category or filter limits what is erased. The default button is No,
// so pressing Enter at once erases nothing. The codes are grouped into lists, one Update for each,
// and all the Updates succeed or fail together.
void CListDepartNor::OnSuppression() {
  if (ShowMessageBox("Confirmation Suppression des Heures de Départ ?"_w, "Information Départ"_w,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  CSqlTableChrono& t = *Shown();
  if (t.GetNbRows() == 0) return;
  const int code = t.FindColumn("Code_coureur"), start = t.FindColumn("Heure_depart1");
  std::vector<CString> codes;
  for (int r = 0; r < t.GetNbRows(); ++r) codes.push_back(t.GetStringAt(code, r));
  std::vector<CString> statements;
  for (const CString& list : start_order::CodeLists(codes))
    statements.push_back("Update Resultat_Manche Set Heure_depart = null Where Code_evenement = " + EventCode() +
                         " And Code_manche = 1 And " + list);
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  CString error;
  if (!ExecuteAllOrNothing(engine, statements, &error)) {
    ShowMessageBox("Suppression des heures de départ refusée par la base : rien n'a été modifié !\n"_w + error,
                   "Information Départ"_w, MB_OK);
    return;
  }
  for (int r = 0; start >= 0 && r < t.GetNbRows(); ++r) t.SetNullAt(start, r);
  start_order::QuietFlush(engine);
  m_grid.Invalidate();
}

void CListDepartNor::OnCategorie() {
  CListeCateg categories(this, m_base, m_results.get(), 0);
  if (categories.DoModal() != IDOK) return;
  // The copy is rebuilt before the criteria are set, since they are stored on m_shown and would be
  // lost with the old object. ApplyCategFilter comes after them because it works from these
  // fields.
  RebuildShownTable();
  m_shown->m_categ = categories.m_strCode;
  m_shown->m_sexe = categories.m_strSexe;
  m_shown->m_distance = categories.m_strDistance;
  m_shown->m_filtre = categories.m_strFiltre;
  m_shown->m_libelleCateg = categories.m_strLibelle;
  m_shown->m_race = categories.m_raceRow;
  m_shown->ApplyCategFilter();
  // The title is the category's label when a category code was chosen, otherwise the text of the
  // filter.
  ShowTable(!categories.m_strCode.IsEmpty() ? categories.m_strLibelle : categories.m_strFiltre);
}

void CListDepartNor::OnFiltrage() {
  CFiltrage filter(this, m_results.get(), 0);
  if (filter.DoModal() != IDOK) return;
  // Starting again from a copy with every row makes the new condition replace an earlier category
  // or filter instead of narrowing it further.
  RebuildShownTable();
  m_shown->m_filtre = filter.m_strCondition;
  m_shown->ApplyCategFilter();
  ShowTable(filter.m_strCondition);
}

// Nothing is saved before the menu opens: times typed and not yet written are still only in the
// grid's table.
void CListDepartNor::OnEdition() { ShowEditionMenu("_DEPART", m_base, this); }
