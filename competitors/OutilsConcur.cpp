/*
 * Gathers the SQL writes of the competitor tools, runs them as a whole and tells the user which
 * row the database refused. A tool fills a ToolWrites, used alone or added to a ToolBatch, and
 * WriteOrReload passes it to a shared template that runs the grouped statements. After a failure
 * the writes are replayed row by row in a transaction that is rolled back, just to find the row.
 * The message is built from the cached rows before the list is reloaded, since the row index
 * refers to them. The dialog's renames change a cached code once the database has taken the new
 * one.
 */
#include "competitors/OutilsConcur.h"

#include <memory>
#include <utility>

#include "competitors/CompetitorCodes.h"
#include "competitors/ConcurColumnsDlg.h"
#include "competitors/ToolsConcurColumnDlg.h"
#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurBatch.h"
#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/DialogRows.h"
#include "platform/window/Menu.h"
#include "results/WriteBack.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"

IMPLEMENT_DYNAMIC(COutilsConcur, CResizingDialog)

BEGIN_MESSAGE_MAP(COutilsConcur, CResizingDialog)
  ON_BN_CLICKED(IDC_OUTILS_MAJ_VSN, &COutilsConcur::OnUpdateVsn)
  ON_BN_CLICKED(IDC_OUTILS_MAJ_KLE, &COutilsConcur::OnUpdateKle)
  ON_BN_CLICKED(IDC_OUTILS_POINT_OPEN, &COutilsConcur::OnFixPointOpen)
  ON_BN_CLICKED(IDC_OUTILS_NORDIC, &COutilsConcur::OnNordicChallengeMarking)
  ON_BN_CLICKED(IDC_OUTILS_IMPORT, &COutilsConcur::OnImport)
  ON_BN_CLICKED(IDC_OUTILS_EXPORT, &COutilsConcur::OnExport)
  ON_BN_CLICKED(IDC_OUTILS_DISTANCES, &COutilsConcur::OnUpdateDistances)
  ON_BN_CLICKED(IDC_OUTILS_FIX_TICKETS, &COutilsConcur::OnFixTickets)
  ON_BN_CLICKED(IDC_OUTILS_UNFIX_TICKETS, &COutilsConcur::OnUnfixTickets)
  ON_BN_CLICKED(IDC_OUTILS_EXT_KLE, &COutilsConcur::OnTransformExtToKle)
  ON_BN_CLICKED(IDC_OUTILS_SUPPRESSION, &COutilsConcur::OnDeleteAll)
  ON_BN_CLICKED(IDC_OUTILS_CODES, &COutilsConcur::OnTransformCodes)
  ON_BN_CLICKED(IDC_OUTILS_COLONNES, &COutilsConcur::OnColumnTools)
  ON_BN_CLICKED(IDC_OUTILS_LIBELLES, &COutilsConcur::OnColumnLabels)
  ON_BN_CLICKED(IDC_OUTILS_EQUIPES, &COutilsConcur::OnUpdateTeams)
  ON_BN_CLICKED(IDC_OUTILS_TRONQUER, &COutilsConcur::OnTruncateTimes)
END_MESSAGE_MAP()

namespace {

DialogTemplate OutilsConcurTemplate() {
  DialogTemplate t;
  t.id = IDD_OUTILS_CONCUR;
  t.caption = "Gestion des Concurrents / Outils";
  t.cx = 368;
  t.cy = 207;
  auto button = [](UINT id, const char* text, int x, int y) {
    return DialogControl{static_cast<int>(id), "Button", text, WS_TABSTOP | BS_OWNERDRAW, x, y, 166, 15};
  };
  const int left = 12, right = 194;
  // Buttons stand 18 units apart, starting 10 below the top of their group: in the group at 4, the
  // third one (i = 2) falls at 4 + 10 + 36 = 50.
  auto y = [](int top, int i) { return top + 10 + 18 * i; };
  t.controls = {
      row::Group("V.S.N.", 6, 4, 178, 82),
      button(IDC_OUTILS_MAJ_VSN, "Mise à Jour V.S.N. (@F2@)"_w, left, y(4, 0)),
      button(IDC_OUTILS_DISTANCES, "Mise à Jour des Distances (@F3@)"_w, left, y(4, 1)),
      button(IDC_OUTILS_FIX_TICKETS, "Fixation des Tickets Courses", left, y(4, 2)),
      button(IDC_OUTILS_UNFIX_TICKETS, "Dé-Fixation des Tickets Courses"_w, left, y(4, 3)),
      row::Group("K.L.E.", 6, 90, 178, 64),
      button(IDC_OUTILS_MAJ_KLE, "Mise à Jour K.L.E.  (@F4@)"_w, left, y(90, 0)),
      button(IDC_OUTILS_EXT_KLE, "Transformation des codes EXT en KLE", left, y(90, 1)),
      button(IDC_OUTILS_POINT_OPEN, "Fixation des Point-Open", left, y(90, 2)),
      row::Group("Général"_w, 188, 4, 174, 172),
      button(IDC_OUTILS_SUPPRESSION, "Suppression des Concurrents (@F10@)", right, y(4, 0)),
      button(IDC_OUTILS_IMPORT, "Importation des Concurrents (@F11@)", right, y(4, 1)),
      button(IDC_OUTILS_EXPORT, "Exportation des Concurrents (@F12@)", right, y(4, 2)),
      button(IDC_OUTILS_CODES, "Transformation des Codes", right, y(4, 3)),
      button(IDC_OUTILS_COLONNES, "Modification des Colonnes", right, y(4, 4)),
      button(IDC_OUTILS_LIBELLES, "Changement des Libellés (Equipe, Groupe...)"_w, right, y(4, 5)),
      button(IDC_OUTILS_NORDIC, "Nordic-Challenge / Marquage Coureurs", right, y(4, 6)),
      button(IDC_OUTILS_EQUIPES, "Mise à Jour des Equipes"_w, right, y(4, 7)),
      button(IDC_OUTILS_TRONQUER, "Tronquer les Temps", right, y(4, 8)),
      row::Group("Information", 6, 178, 356, 25),
      {static_cast<int>(IDC_OUTILS_INFO), "Static", "Info", SS_LEFT, 12, 188, 344, 10},
  };
  return t;
}
const DialogTemplateRegistration kOutilsConcurReg(OutilsConcurTemplate());

// Makes an SQL text literal: quotes inside the code are escaped before it is wrapped, otherwise a
// code holding one would end the literal early.
CString Quoted(const CString& text) { return "'" + SqlEscapeQuotes(text) + "'"; }

}  // namespace

// ---------------------------------------------------------------- writes

ToolWrites::ToolWrites(int event, std::vector<CString> columns) : m_event(event), m_columns(std::move(columns)) {}

// The values enter the SQL as they stand, so texts must arrive already quoted. There must be one
// for each column, as RowUpdate indexes them by column. An empty list would make the item count as
// having statements alone.
void ToolWrites::Change(int row, const CString& code, std::vector<CString> values) {
  m_rows.push_back({row, code, std::move(values), {}});
}

// Only the last item is compared, so a row's statements join its change when they are added right
// after it. Change(4), Statement(4), Statement(5) gives two items, the second with an empty code
// and no values. A row that comes back later gets another item.
void ToolWrites::Statement(int row, const CString& sql) {
  if (!m_rows.empty() && m_rows.back().row == row) {
    m_rows.back().statements.push_back(sql);
    return;
  }
  m_rows.push_back({row, CString(), {}, {sql}});
}

// The one-row form used for the replay, where each row must succeed or fail by itself. The normal
// run uses the grouped updates of Writes instead.
CString ToolWrites::RowUpdate(const Item& item) const {
  CString sql = "Update Resultat Set ";
  for (size_t c = 0; c < m_columns.size(); ++c) sql += (c ? ", " : "") + m_columns[c] + " = " + item.values[c];
  return sql + " Where Code_evenement = " + FormatInt("%-d", m_event) + " And Code_coureur = " + Quoted(item.code);
}

// The column changes go first, grouped, then the statements in the order they were added. A
// statement of the first row therefore runs after the update of the last one, and must not count
// on running before it.
SqlWrites ToolWrites::Writes(const CSqlEngine* engine) const {
  CompetitorUpdate update("Resultat", m_columns, "Code_evenement = " + FormatInt("%-d", m_event));
  update.Reserve(m_rows.size());
  std::vector<CString> others;
  for (const Item& item : m_rows) {
    if (!item.values.empty()) update.Add(item.code, item.values);
    others.insert(others.end(), item.statements.begin(), item.statements.end());
  }
  SqlWrites writes = update.Writes(engine);
  for (const CString& sql : others) writes.Add(sql);
  return writes;
}

// The update precedes the row's statements, and the first refusal skips the rest. An item without
// values must skip the update, which would read past the end of the empty list.
bool ToolWrites::RunItem(CSqlEngine* engine, const Item& item) const {
  bool ok = item.values.empty() || engine->Execute(RowUpdate(item));
  for (size_t s = 0; ok && s < item.statements.size(); ++s) ok = engine->Execute(item.statements[s]);
  return ok;
}

// When every row passes, `refusedRow` is left as it was, so the callers set it to -1 beforehand.
bool ToolWrites::RunRowByRow(CSqlEngine* engine, int* refusedRow) const {
  for (const Item& item : m_rows)
    if (!RunItem(engine, item)) {
      if (refusedRow) *refusedRow = item.row;
      return false;
    }
  return true;
}

// The whole list is searched because a row may own several items that are not neighbours. A row
// with no item counts as accepted.
bool ToolWrites::RunRow(CSqlEngine* engine, int row) const {
  for (const Item& item : m_rows)
    if (item.row == row && !RunItem(engine, item)) return false;
  return true;
}

namespace {

// After a refused run: the writes again, one row at a time where they
// belong to rows, to find the row the database refuses, then that row's
// writes alone: a row is named only when it is refused by itself, not when
// the run failed at it for its volume (a full disk) or a server gone. Each
// attempt is rolled back (a cloud engine, which opens no transaction, names
// none).
template <class Steps, class Alone>
void FindRefusedRow(CSqlEngine* engine, int* refusedRow, const Steps& runSteps, const Alone& runAlone) {
  // The replay really executes the writes, so it is done only where a rollback can undo them.
  if (!engine || !engine->Begin()) return;
  // The replay is expected to meet the refusal again, so the engine shows no errors meanwhile. The
  // setting found here is put back at the end, not simply switched on.
  const bool show = engine->GetShowErrors();
  engine->SetShowErrors(false);
  runSteps();
  // Rolled back even if every row passed this time, because the caller goes on to report that
  // nothing was written.
  engine->Rollback();
  if (refusedRow && *refusedRow >= 0) {
    const bool alone = engine->Begin();
    // The suspect is tried in a fresh transaction, without the rows before it. If row 7 stopped
    // the replay but is accepted alone, the index goes back to -1. It does so too when this second
    // transaction cannot be opened, since nothing then confirms the row.
    if (!alone || runAlone(*refusedRow)) *refusedRow = -1;
    if (alone) engine->Rollback();
  }
  engine->SetShowErrors(show);
}

}  // namespace

bool ToolWrites::Run(CSqlEngine* engine, int* refusedRow, CString* error) const {
  if (refusedRow) *refusedRow = -1;
  if (WriteConcurStatements(engine, Writes(engine), error)) return true;
  // The first callback leaves its finding in `refusedRow` through the pointer, and the second
  // answers true when the row is accepted by itself.
  FindRefusedRow(
      engine, refusedRow, [&] { RunRowByRow(engine, refusedRow); }, [&](int row) { return RunRow(engine, row); });
  return false;
}

// Exactly one pointer of a step is set, and Run tells the two kinds apart by testing `rows`. Empty
// writes are dropped, so a batch that is not empty has something to run.
void ToolBatch::Add(ToolWrites writes) {
  if (!writes.IsEmpty()) m_steps.push_back({std::make_shared<ToolWrites>(std::move(writes)), nullptr});
}

void ToolBatch::Add(const SqlWrites& writes) {
  if (!writes.IsEmpty()) m_steps.push_back({nullptr, std::make_shared<SqlWrites>(writes)});
}

bool ToolBatch::Run(CSqlEngine* engine, int* refusedRow, CString* error) const {
  if (refusedRow) *refusedRow = -1;
  SqlWrites all;
  // The statements keep the order of the Add calls whatever their kind, so a later step can build
  // on what an earlier one wrote.
  for (const Step& step : m_steps) all.Add(step.rows ? step.rows->Writes(engine) : *step.other);
  if (WriteConcurStatements(engine, all, error)) return true;
  FindRefusedRow(
      engine, refusedRow,
      [&] {
        // Replays the steps in the same order. A refusal in a step of no row ends the search with
        // the index still at -1, as there is no row to name.
        for (const Step& step : m_steps)
          if (step.rows ? !step.rows->RunRowByRow(engine, refusedRow) : !step.other->Run(engine)) return;
      },
      [&](int row) {
        // Several steps may write to the same row, so all its writes are tried together. Steps of
        // no row are left out of this trial.
        for (const Step& step : m_steps)
          if (step.rows && !step.rows->RunRow(engine, row)) return false;
        return true;
      });
  return false;
}

namespace {

void Reload(CConcur* concur) {
  if (concur) concur->ReloadGrid();
}

}  // namespace

void SayRefusal(CConcur* concur, const CString& text, const CString& error, CWnd* status, const char* caption) {
  CBase* base = concur ? concur->GetBase() : nullptr;
  // Opened before the reload, so that the check of run.Said() below takes account of a failure the
  // reload meets.
  SqlRun run(base ? base->GetEngine() : nullptr);
  // Reloaded first: a failure its reads meet is said by the engine, not
  // after the tool's box.
  Reload(concur);
  if (status) status->SetWindowText(text);
  if (run.Said()) return;
  ShowMessageBox(error.IsEmpty() ? text : text + "\n" + error, caption);
  // Reported to the engine once the box has been shown, so that an enclosing run does not announce
  // the same failure again.
  if (base && base->GetEngine()) base->GetEngine()->FailureSaid();
}

namespace {

// The row is named as the list had it before the reload.
void TellRefusal(CConcur* concur, int row, const CString& error, CWnd* status) {
  CSqlTable* table = concur ? concur->Resultat() : nullptr;
  CString text;
  if (table && row >= 0 && row < table->GetNbRows())
    text = FormatInt("Traitement interrompu à la ligne %-d"_w, row + 1) + " (" +
           table->GetString("Code_coureur", row) + " " + table->GetString("Nom", row) + " " +
           table->GetString("Prenom", row) + ") : rien n'a été écrit ! "_w;
  else
    text = "Traitement interrompu : rien n'a été écrit ! "_w;
  SayRefusal(concur, text, error, status);
}

// One tool's writes or a menu choice's batch: written, or the refusal said
// and the list reloaded. In a run whose reads failed nothing is written.
template <class Writes>
bool RunOrReload(CConcur* concur, const Writes& writes, CWnd* status) {
  CBase* base = concur ? concur->GetBase() : nullptr;
  CSqlEngine* engine = base ? base->GetEngine() : nullptr;
  SqlRun run(engine);
  int refused = -1;
  CString error;
  // Writes computed after a failed read may rest on missing rows, so they are refused even if the
  // database would take them. This test precedes the one for emptiness because the failed read may
  // be the very reason there is nothing to write.
  if (engine && engine->RefuseWritesOfFailedRun()) error = engine->GetErrorText();
  else if (writes.IsEmpty() || writes.Run(engine, &refused, &error)) return true;
  TellRefusal(concur, refused, error, status);
  return false;
}

}  // namespace

bool WriteOrReload(CConcur* concur, const ToolWrites& writes, CWnd* status) {
  return RunOrReload(concur, writes, status);
}

bool WriteOrReload(CConcur* concur, const ToolBatch& batch, CWnd* status) { return RunOrReload(concur, batch, status); }

void ReportAndReload(CConcur* concur, const CString& error, CWnd* status) { TellRefusal(concur, -1, error, status); }

namespace {

// `head` followed by " In (...)" for each few hundred keys.
std::vector<CString> KeyStatements(const CString& head, const std::vector<CString>& keys) {
  // 600 keys give three statements of 250, 250 and 100 keys. No keys give no statement at all,
  // which avoids an empty "In ()" that SQL rejects.
  constexpr size_t kChunk = 250;
  std::vector<CString> statements;
  for (size_t first = 0; first < keys.size(); first += kChunk) {
    CString in;
    for (size_t i = first; i < keys.size() && i < first + kChunk; ++i) in += (i > first ? "," : "") + keys[i];
    statements.push_back(head + " In (" + in + ")");
  }
  return statements;
}

}  // namespace

void SelectByKeys(CSqlEngine* engine, const CString& head, const std::vector<CString>& keys,
                  const std::function<void(const CSqlTable&, int)>& row) {
  if (!engine) return;
  for (const CString& sql : KeyStatements(head, keys)) {
    // Each answer is freed before the next select, so `row` must not keep a reference to the table
    // it receives. A key repeated in two different groups has its rows delivered twice.
    std::unique_ptr<CSqlTable> rows(engine->SelectTable(sql));
    for (int r = 0; rows && r < rows->GetNbRows(); ++r) row(*rows, r);
  }
}

void SelectByKeysInto(CSqlEngine* engine, CSqlTable& table, const CString& head, const std::vector<CString>& keys) {
  if (!engine) return;
  for (const CString& sql : KeyStatements(head, keys)) engine->SelectInto(&table, sql, false);
}

bool RunOrReload(CConcur* concur, const std::vector<CString>& statements, CWnd* status) {
  // Calls the overload for SqlWrites, not the template of the same name: C++ prefers a plain
  // function when both match equally well.
  return RunOrReload(concur, SqlWrites(statements), status);
}

namespace {

// Statements of no row, run as a tool's writes are.
struct StatementsOfNoRow {
  // A reference, not a copy: the wrapper must not outlive the writes it was built from, and is
  // meant to be made within the call that uses it. Its Run ignores the row argument, which stays
  // at -1, so a refusal is told in general terms.
  const SqlWrites& writes;
  bool IsEmpty() const { return writes.IsEmpty(); }
  bool Run(CSqlEngine* engine, int*, CString* error) const { return WriteConcurStatements(engine, writes, error); }
};

}  // namespace

bool RunOrReload(CConcur* concur, const SqlWrites& writes, CWnd* status) {
  return RunOrReload(concur, StatementsOfNoRow{writes}, status);
}

// SetCursor returns the cursor it replaces, and the destructor puts that one back, so nested
// instances unwind in order. The wait cursor is a shared system resource and needs no freeing.
ToolWaitCursor::ToolWaitCursor() : m_previous(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
ToolWaitCursor::~ToolWaitCursor() { SetCursor(m_previous); }

bool AskYesNo(const CString& text, const char* caption) {
  const unsigned type = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
  // Without a caption the question goes through AfxMessageBox, which supplies the application's
  // own title.
  return (caption ? ShowMessageBox(text, caption, type) : AfxMessageBox(text, type)) == IDYES;
}

// ---------------------------------------------------------------- dialog

COutilsConcur::COutilsConcur(CConcur* parent) : CResizingDialog(IDD_OUTILS_CONCUR, parent), m_concur(parent) {
  m_placementOn = false;
  m_sizeGripShown = false;
  // The keys run the same handlers as the buttons in the message map. The key names in the button
  // captions are plain text, so a change of key must be made in both places.
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &COutilsConcur::OnUpdateVsn));
  m_keyBindings.Add(new CKeyDialog(VK_F3, 0, 0, 0, &COutilsConcur::OnUpdateDistances));
  m_keyBindings.Add(new CKeyDialog(VK_F4, 0, 0, 0, &COutilsConcur::OnUpdateKle));
  m_keyBindings.Add(new CKeyDialog(VK_F10, 0, 0, 0, &COutilsConcur::OnDeleteAll));
  m_keyBindings.Add(new CKeyDialog(VK_F11, 0, 0, 0, &COutilsConcur::OnImport));
  m_keyBindings.Add(new CKeyDialog(VK_F12, 0, 0, 0, &COutilsConcur::OnExport));
}

COutilsConcur::~COutilsConcur() = default;

void COutilsConcur::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_OUTILS_MAJ_VSN, m_btnMajVsn);
  DDX_Control(dx, IDC_OUTILS_DISTANCES, m_btnDistances);
  DDX_Control(dx, IDC_OUTILS_FIX_TICKETS, m_btnFixTickets);
  DDX_Control(dx, IDC_OUTILS_UNFIX_TICKETS, m_btnUnfixTickets);
  DDX_Control(dx, IDC_OUTILS_MAJ_KLE, m_btnMajKle);
  DDX_Control(dx, IDC_OUTILS_EXT_KLE, m_btnExtKle);
  DDX_Control(dx, IDC_OUTILS_POINT_OPEN, m_btnPointOpen);
  DDX_Control(dx, IDC_OUTILS_SUPPRESSION, m_btnSuppression);
  DDX_Control(dx, IDC_OUTILS_IMPORT, m_btnImport);
  DDX_Control(dx, IDC_OUTILS_EXPORT, m_btnExport);
  DDX_Control(dx, IDC_OUTILS_CODES, m_btnCodes);
  DDX_Control(dx, IDC_OUTILS_COLONNES, m_btnColonnes);
  DDX_Control(dx, IDC_OUTILS_LIBELLES, m_btnLibelles);
  DDX_Control(dx, IDC_OUTILS_NORDIC, m_btnNordic);
  DDX_Control(dx, IDC_OUTILS_EQUIPES, m_btnEquipes);
  DDX_Control(dx, IDC_OUTILS_TRONQUER, m_btnTronquer);
}

BOOL COutilsConcur::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  // These buttons open a menu of choices. The loop follows the base class's OnInitDialog because
  // that is where the data exchange attaches the button objects to their windows.
  for (CKeyButton* menuButton : {&m_btnMajVsn, &m_btnMajKle, &m_btnTronquer, &m_btnCodes, &m_btnEquipes}) {
    menuButton->SetDropDown(true);
    menuButton->Invalidate();
  }
  SetDlgItemText(IDC_OUTILS_INFO, "");
  return 1;
}

CBase* COutilsConcur::Base() const { return m_concur ? m_concur->GetBase() : nullptr; }
CSqlTable* COutilsConcur::Resultat() const { return m_concur ? m_concur->Resultat() : nullptr; }
int COutilsConcur::EventCode() const { return Base() ? Base()->GetCodeEvenement() : 0; }

UINT COutilsConcur::ChooseFromMenu(CKeyButton& button, const std::vector<std::pair<UINT, CString>>& items) {
  CMenu menu;
  menu.CreatePopupMenu();
  for (const auto& [id, text] : items) menu.AppendMenu(MF_STRING, id, text);
  // TrackMenu returns once the menu is closed. As 0 means that nothing was chosen, no item may use
  // 0 as its identifier.
  const UINT command = button.TrackMenu(&menu);
  button.ClearDropDownState();
  menu.DestroyMenu();
  return command;
}

COutilsConcur::Rename COutilsConcur::RenameRow(int row, const CString& newCode, bool quietIfTaken) {
  CSqlTable* table = Resultat();
  CBase* base = Base();
  if (!table || !base) return Rename::Failed;
  const CString oldCode = table->GetString("Code_coureur", row);
  const CodeRename done = RenameCompetitorCode(base->GetEngine(), EventCode(), oldCode, newCode);
  if (done.outcome == CodeRename::Renamed) {
    // The cached code changes only after the database has taken the new one. Changed earlier, a
    // refusal would leave the row with a code that matches no Resultat row, and later updates by
    // code would miss it.
    table->SetString("Code_coureur", row, newCode);
    return Rename::Done;
  }
  // Only a taken code can pass in silence, which lets the caller go on to another code. A failed
  // write is shown whatever `quietIfTaken` says.
  if (done.outcome == CodeRename::Taken && quietIfTaken) return Rename::Taken;
  ShowMessageBox(oldCode + " : " + done.Message(newCode), "Erreur");
  return done.outcome == CodeRename::Taken ? Rename::Taken : Rename::Failed;
}

void COutilsConcur::RenameRows(const std::vector<int>& rows, const std::vector<std::pair<CString, CString>>& renames,
                               std::vector<CString>& refused) {
  CSqlTable* table = Resultat();
  CBase* base = Base();
  if (!table || !base) {
    // Without a table or a base, every old code is returned as refused and no box is shown here.
    for (const auto& rename : renames) refused.push_back(rename.first);
    return;
  }
  // `rows`, `renames` and the outcomes are read with one index, so the caller must pass the first
  // two in the same order and of the same length.
  const std::vector<CodeRename> done = RenameCompetitorCodes(base->GetEngine(), EventCode(), renames);
  bool failureShown = false;
  for (size_t i = 0; i < renames.size(); ++i) {
    const auto& [oldCode, newCode] = renames[i];
    if (done[i].outcome == CodeRename::Renamed) {
      table->SetString("Code_coureur", rows[i], newCode);
      continue;
    }
    refused.push_back(oldCode);
    // A code taken is told for its competitor; a failed write once, as it
    // failed for all of them.
    if (done[i].outcome == CodeRename::Failed && failureShown) continue;
    // Outcomes Failed, Taken, Failed thus give two boxes, while all three old codes are in
    // `refused`.
    failureShown = failureShown || done[i].outcome == CodeRename::Failed;
    ShowMessageBox(oldCode + " : " + done[i].Message(newCode), "Erreur");
  }
}

void COutilsConcur::Finish(const std::vector<CString>& refused) {
  if (refused.empty()) {
    Info("Traitement Effectué ..."_w);
    return;
  }
  CString list;
  for (const CString& code : refused) list += (list.IsEmpty() ? "" : ", ") + code;
  // The status line has room for the count alone, so the codes themselves go to the box, separated
  // by commas.
  Info(FormatInt("Traitement Terminé : %-d code(s) non modifié(s)"_w, static_cast<int>(refused.size())));
  ShowMessageBox("Codes non modifiés : "_w + list, "Information Outils");
}

void COutilsConcur::Progress(int row) { Info(FormatInt("Traitement Ligne %-ld", row)); }
void COutilsConcur::Info(const CString& text) { SetDlgItemText(IDC_OUTILS_INFO, text); }
CWnd* COutilsConcur::Status() { return GetDlgItem(IDC_OUTILS_INFO); }

// ---------------------------------------------------------------- column dialogs

void COutilsConcur::OnColumnTools() {
  CToolsConcurColumnDlg dialog(m_concur);
  // Its owner is the entry dialog, which is disabled under this one: this
  // one takes no input meanwhile (a click on a tool would run it under the
  // column tool), and the keys come back here after.
  EnableWindow(FALSE);
  dialog.DoModal();
  // Enabled again before the focus is set, since Windows gives no keyboard focus to a control of a
  // disabled window.
  EnableWindow(TRUE);
  m_btnColonnes.SetFocus();
}

void COutilsConcur::OnColumnLabels() {
  if (!m_concur) return;
  CConcurColumnsDlg dialog(this, Base());
  if (dialog.DoModal() != 0) m_concur->ApplyEventParameters();
}
