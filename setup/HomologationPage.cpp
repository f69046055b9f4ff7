/*
 * Holds what the homologation pages share: field bindings, the officials, the race grid and the
 * builder of their forms. The constructor loads the transfer and officials tables and binds
 * controls to record fields; a derived page then creates the window and calls BuildRaceGrid and
 * LoadOfficials. For the save, CheckRaceStatuses comes before any write, then WriteRaceStatuses
 * and WriteOfficials report each statement to a CHeaderSave and stop at the first failure. Race
 * edits live in m_status until then, while officials with a function live only in their controls.
 */
#include "setup/HomologationPage.h"

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Controls.h"
#include "points/Points.h"
#include "results/SqlTableChrono.h"
#include "setup/ReHomologationDlg.h"
#include "setup/HeaderSave.h"
#include "setup/SetupRecords.h"
#include "sources/VirtualTableCoureur.h"
#include "sql/SqlDate.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlTable.h"
#include "sql/SqlText.h"
#include "ui/lightgrid/ComboTable.h"
#include "ui/lightgrid/InputEdit.h"

IMPLEMENT_DYNAMIC(CHomologationPage, CDlgScrollable)

BEGIN_MESSAGE_MAP(CHomologationPage, CDlgScrollable)
  ON_BN_CLICKED(IDC_HOMOLO_REHOMOLOGATION, &CHomologationPage::OnReHomologation)
  ON_CONTROL(EN_MAXTEXT, IDC_HOMOLO_COMMENTAIRE, &CHomologationPage::OnCommentMaxText)
  ON_CONTROL(EN_MAXTEXT, IDC_HOMOLO_COMMENTAIRE2, &CHomologationPage::OnCommentMaxText)
  ON_CONTROL(EN_MAXTEXT, IDC_HOMOLO_COMMENTAIRE3, &CHomologationPage::OnCommentMaxText)
END_MESSAGE_MAP()

namespace {

bool SameFunction(const CString& a, const char* b) { return a.CompareNoCase(b) == 0; }

}  // namespace

CHomologationPage::CHomologationPage(UINT templateId, CWnd* container, CBase* base,
                                     const HomologationOfficial* officials, int officialCount)
    : CDlgScrollable(templateId, container),
      m_base(base),
      m_search(this, base, OfficialSearchOptions{true, OfficialNation::ByEntityNoExceptions, false}),
      m_officials(officials),
      m_officialCount(officialCount) {
  m_placementOn = false;
  m_sizeGripShown = false;
  if (!m_base) return;
  const int ev = EventCode();
  // The transfer tables are loaded before the bindings below, which take their fields from these
  // records.
  m_base->LoadEpreuveTransfert(ev, 1);
  m_base->LoadEvenementTransfert(ev);
  m_base->LoadTableEpreuve("Evenement_Officiel", ev, -1);
  m_anchors.Add(MakeAnchor(IDC_HOMOLO_GRILLE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
  Bind(IDC_HOMOLO_DATE, "Epreuve", "Date_epreuve");
  Bind(IDC_HOMOLO_NOM, "Evenement", "Nom");
  Bind(IDC_HOMOLO_STATION, "Evenement", "Station");
  Bind(IDC_HOMOLO_CLUB, "Evenement", "Club");
  Bind(IDC_HOMOLO_COMITE, "Evenement", "Code_comite");
  Bind(IDC_HOMOLO_COMMENTAIRE, "Epreuve_Transfert", "Commentaire");
  Bind(IDC_HOMOLO_DATE_TRANSMISSION, "Evenement_Transfert", "Date_transmission");
  Bind(IDC_HOMOLO_HEURE_TRANSMISSION, "Evenement_Transfert", "Heure_transmission");
  Bind(IDC_HOMOLO_TRANSMETTEUR, "Evenement_Transfert", "Qualite_transmetteur");
  if (CSqlRecord* transfert = RecordOf(m_base, "Epreuve_Transfert")) {
    // Anything but "O", an empty value included, selects "Non", so a race with no declaration yet
    // starts there.
    m_accident = RecordText(*transfert, "Declaration_accident") == "O" ? 0 : 1;
    m_print = RecordText(*transfert, "Reserve") == "PRINT" ? 1 : 0;
  }
  m_keyBindings.Add(new CKeyDialog(VK_F3, 0, 0, 0, &CHomologationPage::OnSearchOfficial));
}

CHomologationPage::~CHomologationPage() = default;

int CHomologationPage::EventCode() const { return m_base ? m_base->GetCodeEvenement() : 0; }

// Gives an empty text when the control does not exist.
CString CHomologationPage::Text(UINT id) const {
  CString text;
  if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->GetWindowText(text);
  return text;
}

// Keys pressed in any control of the page try the page's own bindings first, such as F3, and then
// those of the container, such as F2 and F8. Without the second step the container's keys would
// not be looked up here while the focus is in the page. A key that is handled goes no further, so
// the control does not receive it.
BOOL CHomologationPage::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->hwnd && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
    const UINT vk = static_cast<UINT>(msg->wParam);
    if (ProcessKeyBinding(vk)) return TRUE;
    CWnd* container = GetParent();
    // The class test is what makes the cast below valid; a parent of another kind is skipped.
    if (container && container->IsKindOf(RUNTIME_CLASS(CResizingDialog)) &&
        static_cast<CResizingDialog*>(container)->ProcessKeyBinding(vk))
      return TRUE;
  }
  return CDlgScrollable::PreTranslateMessage(msg);
}

// Gives an empty text for a missing column as well as for a null value.
CString CHomologationPage::Shown(const CSqlRecord& record, const char* column) {
  const CSqlData* value = record.Find(column) >= 0 ? record.GetValue(column) : nullptr;
  return value && !value->IsNull() ? RecordText(record, column) : CString();
}

// Ties a control id to a field of the table's current record. No window is needed yet, so
// constructors can call it before Create. A missing table or column leaves the control unbound
// without any message.
void CHomologationPage::Bind(UINT id, const char* table, const char* column) {
  CSqlRecord* r = RecordOf(m_base, table);
  if (r && r->Find(column) >= 0) m_boundFields.Add(new CControlField(id, r->GetField(r->Find(column))));
}

void CHomologationPage::BindOfficials(const char* table) {
  for (int i = 0; i < m_officialCount; ++i) {
    const HomologationOfficial& o = m_officials[i];
    // Officials with a function have no column of their own; LoadOfficials and WriteOfficials
    // handle them.
    if (o.function) continue;
    Bind(o.name, table, o.columns[0]);
    Bind(o.nation, table, o.columns[1]);
    Bind(o.code, table, o.columns[2]);
  }
}

// Blanks the bound controls whose column is null, whatever text they were given. It needs the
// window to exist.
void CHomologationPage::ClearNullFields() {
  for (int i = 0; i < m_boundFields.GetSize(); ++i) {
    CControlField* f = m_boundFields[i];
    CWnd* control = GetDlgItem(f->m_id);
    if (control && f->m_column && f->m_column->GetValue()->IsNull()) control->SetWindowText("");
  }
}

// The limit applies to what the user types; a longer text already in the control is not cut.
void CHomologationPage::LimitComment(UINT id) {
  if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(m_commentLimit));
}

// Returns true only if it wrote the text: a missing control or one that already holds text gives
// false.
bool CHomologationPage::SetTextIfEmpty(UINT id, const CString& text) {
  CWnd* w = GetDlgItem(static_cast<int>(id));
  if (!w || !Text(id).IsEmpty()) return false;
  w->SetWindowText(text);
  return true;
}

// Fills one official from the occurrence-th record with that function, counting from 1. If there
// is no such record or a control is missing, it returns false and leaves the controls as they are.
bool CHomologationPage::LoadOfficialRow(const char* function, UINT name, UINT nation, UINT code, UINT label,
                                        int occurrence) {
  CWnd* n = GetDlgItem(static_cast<int>(name));
  CWnd* c = GetDlgItem(static_cast<int>(code));
  CWnd* p = GetDlgItem(static_cast<int>(nation));
  if (!n || !c || !p) return false;
  CSqlTable* officiels = m_base ? m_base->GetTable("Evenement_Officiel") : nullptr;
  int seen = 0;
  for (int r = 0; officiels && r < officiels->GetNbRows(); ++r) {
    // The counter moves only on records whose function matches, because || stops at the first true
    // test. For occurrence 2 the first match gives 1 < 2 and is passed over, and the second gives
    // 2 and is used.
    if (!SameFunction(officiels->GetString("Fonction", r), function) || ++seen < occurrence) continue;
    n->SetWindowText(officiels->GetString("Identite", r));
    p->SetWindowText(officiels->GetString("Nation", r));
    c->SetWindowText(officiels->GetString("Code_coureur", r));
    if (label)
      if (CWnd* l = GetDlgItem(static_cast<int>(label))) l->SetWindowText(officiels->GetString("Label_Fonction", r));
    return true;
  }
  return false;
}

// Appends one record to the table in memory, read from the controls; WriteOfficials sends it to
// the database. An official left blank still gets a record, which keeps a second official of the
// same function in second place when the first is empty.
bool CHomologationPage::SaveOfficialRow(UINT label, const char* function, UINT name, UINT nation, UINT code) {
  CSqlTable* officiels = m_base ? m_base->GetTable("Evenement_Officiel") : nullptr;
  if (!officiels || !GetDlgItem(static_cast<int>(name)) || !GetDlgItem(static_cast<int>(nation)) ||
      !GetDlgItem(static_cast<int>(code)))
    return false;
  CSqlRecord& r = officiels->GetRecord();
  // Clears what the previous official left in the shared record, so that Label_Fonction stays null
  // when no label is passed.
  r.SetNullAll();
  SetFieldText(r, "Code_evenement", FormatInt("%-d", EventCode()));
  SetFieldText(r, "Code_epreuve", "0");
  // Numbers follow the rows already present, so they start at 1 only because WriteOfficials
  // empties the table first.
  SetFieldText(r, "Ordre", FormatInt("%-d", officiels->GetNbRows() + 1));
  SetFieldText(r, "Fonction", function);
  SetFieldText(r, "Identite", Text(name));
  SetFieldText(r, "Nation", Text(nation));
  SetFieldText(r, "Code_coureur", Text(code));
  if (label && GetDlgItem(static_cast<int>(label))) SetFieldText(r, "Label_Fonction", Text(label));
  officiels->AddRow();
  return true;
}

void CHomologationPage::LoadOfficials() {
  for (int i = 0; i < m_officialCount; ++i) {
    const HomologationOfficial& o = m_officials[i];
    if (!o.function) continue;
    // Counts this row among the earlier ones with the same function. The two VSN_BENEVOLE rows of
    // the cross-country page thus ask for occurrences 1 and 2.
    int occurrence = 1;
    for (int k = 0; k < i; ++k)
      if (m_officials[k].function && SameFunction(m_officials[k].function, o.function)) ++occurrence;
    LoadOfficialRow(o.function, o.name, o.nation, o.code, o.label, occurrence);
  }
  // Covers the officials of both kinds of storage, so the search works on each row of the page.
  for (int i = 0; i < m_officialCount; ++i) {
    const HomologationOfficial& o = m_officials[i];
    m_search.AddSlot(GetDlgItem(static_cast<int>(o.code)), GetDlgItem(static_cast<int>(o.name)),
                     GetDlgItem(static_cast<int>(o.nation)));
  }
}

// Builds m_status, the working copy of the event's races, once, and then shows it in the grid. The
// copy carries columns that Epreuve lacks, and user edits stay in it until WriteRaceStatuses runs.
void CHomologationPage::BuildRaceGrid(RaceGridVariant variant) {
  if (m_status || !m_base) return;
  m_base->LoadEpreuves(EventCode());
  CSqlTable* epreuves = m_base->GetTable("Epreuve");
  if (!epreuves) return;
  m_status = std::make_unique<CSqlTable>(*epreuves, true);
  CSqlTable& t = *m_status;
  const bool alpine = variant == RaceGridVariant::Alpine;
  t.AddColumn(new CSqlField(new CSqlVarChar(3), "StatusHomologation"));
  if (alpine) {
    t.AddColumn(new CSqlField(new CSqlLong, "An_Min"));
    t.AddColumn(new CSqlField(new CSqlLong, "An_Max"));
  }
  // Applies only to columns that exist. A null label keeps the current one, and a width of 0 or
  // less would keep the current width.
  auto look = [&](const char* column, const char* label, int width) {
    const int c = t.FindColumn(column);
    if (c < 0) return;
    if (label) t.SetLabel(column, cp1252::FromUtf8(label).c_str());
    if (width > 0) t.GetColumn(c)->SetWidth(width);
  };
  // Widths in characters of the grid's font; "Sexe", "An Max" and
  // "D.Homologation" take one or more beyond their values' to read whole.
  look("Code_categorie", "Catégorie", 9);
  look("Sexe", nullptr, 4);
  look("Fichier_transfert", "Codex", 12);
  look("StatusHomologation", "Homologation", variant == RaceGridVariant::Nordic ? 10 : 12);
  look("Date_calendrier", variant == RaceGridVariant::Nordic ? "D.Homologation" : "Date Homologation",
       variant == RaceGridVariant::Nordic ? 11 : 15);
  if (alpine) {
    look("An_Min", "An Min", 6);
    look("An_Max", "An Max", 6);
    look("Penalite_appliquee", "Péna.Appl.", 8);
  } else if (variant == RaceGridVariant::Nordic) {
    look("Penalite_appliquee", "Péna.Appliquée", 12);
  }
  t.SetFormat("Date_calendrier", "%2D/%2M/%4Y");
  CSqlRecord* transfert = RecordOf(m_base, "Evenement_Transfert");
  const bool keyed = transfert && !RecordText(*transfert, "Key_hdd").IsEmpty();
  // One results table of the event, narrowed for each race.
  std::unique_ptr<CSqlTableChrono> results;
  if (alpine) results = std::make_unique<CSqlTableChrono>(m_base, false);
  const int dateColumn = t.FindColumn("Date_calendrier");
  for (int r = 0; r < t.GetNbRows(); ++r) {
    // Code 12 shows as "Oui" and any other as "Non". An alpine race keeps an empty status as long
    // as the event has no Key_hdd.
    if (!alpine || keyed) t.SetString("StatusHomologation", r, t.GetLong("Code_gestion", r) == 12 ? "Oui" : "Non");
    // A race without a date is offered today's, which a save then stores unless the user changes
    // it.
    if (dateColumn >= 0 && t.IsNull("Date_calendrier", r)) {
      CSqlDate now;
      now.SetNow();
      t.SetValueAt(dateColumn, r, now);
    }
    if (!results) continue;
    // A new table for each race, so one race's filter does not carry over to the next.
    CSqlTableChrono race(*results, true);
    race.m_categ = t.GetString("Code_categorie", r);
    race.m_sexe = t.GetString("Sexe", r);
    race.m_race = r;
    race.ApplyCategFilter();
    int anMin = 0, anMax = 0;
    GetAnMinMax(race, anMin, anMax);
    // A year still at 0 means none was found, and the cell is left unset.
    if (anMin > 0) t.SetLong("An_Min", r, anMin);
    if (anMax > 0) t.SetLong("An_Max", r, anMax);
  }
  // The choices of the status column. StatusCode and CheckRaceStatuses compare with exactly "Oui",
  // so these texts cannot change alone.
  if (!m_ouiNon) {
    m_ouiNon = std::make_unique<CSqlTable>();
    m_ouiNon->AddColumn(new CSqlField(new CSqlVarChar(8), "Libellé"_w));
    for (const char* row : {"Oui", "Non"}) {
      m_ouiNon->GetRecord().SetString("Libellé"_w, row);
      m_ouiNon->AddRow();
    }
  }
  // The table is complete by now, so a page without a grid window can still be checked and saved.
  if (!m_grid.m_hWnd) return;
  std::vector<const char*> shown = {"Code_categorie", "Sexe"};
  if (alpine) shown.insert(shown.end(), {"An_Min", "An_Max"});
  else shown.push_back("Distance");
  shown.insert(shown.end(), {"Fichier_transfert", "StatusHomologation", "Date_calendrier"});
  if (variant != RaceGridVariant::Jumping) shown.push_back("Penalite_appliquee");
  CUIntArray columns;
  // Turns names into column numbers in display order and drops those the table lacks. If all
  // exist, the grid shows 8 columns for alpine, 7 for Nordic and 6 for jumping.
  for (const char* name : shown)
    if (t.FindColumn(name) >= 0) columns.Add(static_cast<UINT>(t.FindColumn(name)));
  m_grid.SetSelectionMode(GridTableCellEdit, FALSE);
  // The grid and the combo input below receive plain pointers to m_status and m_ouiNon, which the
  // page owns as members.
  m_grid.SetTable(&t, TRUE, FALSE, &columns);
  CUIntArray ouiNon;
  ouiNon.Add(0);
  m_grid.SetColumnInput("StatusHomologation", new CInputInfoComboTable(3, m_ouiNon.get(), 0, &ouiNon, 0));
  m_grid.SetColumnInput("Date_calendrier", new CInputInfoMaskEdit("99/99/9999", "__/__/____", "  /  /    "));
  m_grid.Invalidate();
}

// The reverse of the display rule, though not an exact one: an empty status also gives 11, so a
// race that had another code leaves the save with 11 or 12.
int CHomologationPage::StatusCode(int row) const {
  return m_status->GetString("StatusHomologation", row) == "Oui" ? 12 : 11;
}

// Refuses "Oui" for a race whose Codex_obligatoire is not "O". It stops at the first such race and
// puts it back to "Non", so the next save gets past it. With two such races, the first two saves
// are refused and the third goes on.
bool CHomologationPage::CheckRaceStatuses() {
  for (int r = 0; m_status && r < m_status->GetNbRows(); ++r) {
    if (m_status->GetString("StatusHomologation", r) != "Oui" || m_status->GetString("Codex_obligatoire", r) == "O")
      continue;
    ShowMessageBox("Epreuve marquée comme non homologable et que vous essayez d'homologuer !"_w, "Erreur",
                   MB_OK | MB_ICONERROR);
    m_status->SetString("StatusHomologation", r, "Non");
    if (m_grid.m_hWnd) m_grid.Invalidate();
    return false;
  }
  return true;
}

// Sends one update per race and stops after the first that fails.
void CHomologationPage::WriteRaceStatuses(CHeaderSave& steps) {
  CSqlEngine* engine = m_base->GetEngine();
  for (int r = 0; m_status && r < m_status->GetNbRows() && steps.Ok(); ++r) {
    // GetRecord gives the current row only, so row r has to be loaded before its date is read.
    m_status->LoadRow(r);
    const CSqlData* date = m_status->GetRecord().GetValue("Date_calendrier");
    // A null date goes out as the bare SQL word, while a real date brings its own quotes; the
    // statement below adds none.
    CString day = "null";
    if (date && !date->IsNull()) {
      CString text;
      day = "'" + date->Format(text, "%4Y/%2M/%2D") + "'";
    }
    const CString epreuve = m_status->GetString("Code_epreuve", r);
    steps.Step(engine->Execute(FormatInt("Update Epreuve Set Code_gestion = %-d", StatusCode(r)) +
                               ", Date_calendrier = " + day + " Where Code_evenement = " +
                               m_status->GetString("Code_evenement", r) + " And Code_epreuve = " + epreuve),
               "la course " + epreuve);
  }
}

// Replaces all officials of the event: the old records are deleted and those of this page
// inserted. The caller decides with withLabels whether label texts are kept as well.
void CHomologationPage::WriteOfficials(CHeaderSave& steps, bool withLabels) {
  CSqlTable* officiels = m_base->GetTable("Evenement_Officiel");
  if (!officiels || !steps.Ok()) return;
  CSqlEngine* engine = m_base->GetEngine();
  // The table can be emptied first because the new rows are read from the controls, not from it.
  officiels->RemoveAllRows();
  // Leaving on failure avoids inserting the new rows beside the old ones.
  if (!steps.Step(engine->Execute("Delete From Evenement_Officiel Where Code_evenement = " +
                                  FormatInt("%-d", EventCode())),
                  "la suppression des officiels"))
    return;
  for (int i = 0; i < m_officialCount; ++i) {
    const HomologationOfficial& o = m_officials[i];
    if (o.function) SaveOfficialRow(withLabels ? o.label : 0, o.function, o.name, o.nation, o.code);
  }
  steps.Step(engine->InsertAll(officiels), "les officiels");
}

void CHomologationPage::OnSearchOfficial() { m_search.OnSearchOfficial(); }

void CHomologationPage::OnReHomologation() {
  CReHomologationDlg dialog(this, m_base);
  dialog.DoModal();
}

// Sent by an edit control when typing would go beyond its limit; the three comments share this
// handler and m_commentLimit.
void CHomologationPage::OnCommentMaxText() {
  ShowMessageBox(FormatInt("Au maximumn %-d caractères pour ce commentaire !!!"_w, m_commentLimit), "Information",
                 MB_OK | MB_ICONINFORMATION);
}

// ---- the form builder

HomologationForm::HomologationForm(UINT id, int cx, int cy) {
  t.id = id;
  t.style = WS_CHILD | WS_VSCROLL;
  // The vertical scroll bar takes its width from the client: the form's
  // own width comes beside it.
  t.cx = cx + kScrollBarUnits;
  t.cy = cy;
}

void HomologationForm::Add(int id, const char* type, const char* text, DWORD style, int x, int y, int cx, int cy) {
  t.controls.push_back({id, type, cp1252::FromUtf8(text).c_str(), style, x, y, cx, cy});
}

// The text starts 2 units lower and is 10 high, so it ends level with a 12-unit value or edit on
// the same y: 24 gives 26 to 36 against 24 to 36.
void HomologationForm::Label(const char* text, int x, int y, int cx, int id) {
  Add(id, "Static", text, 0, x, y + 2, cx, 10);
}

void HomologationForm::Value(UINT id, int x, int y, int cx) {
  Add(static_cast<int>(id), "Static", "", SS_SUNKEN, x, y, cx, 12);
}

// Adds a box of one line; for a multi-line one the caller passes the styles and then raises the
// height of the last control.
void HomologationForm::Edit(UINT id, int x, int y, int cx, DWORD extra) {
  Add(static_cast<int>(id), "Edit", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | extra, x, y, cx, 12);
}

// Draws a group box around the officials and returns the y just below the last row, from which the
// caller goes on.
int HomologationForm::OfficialsInBox(const char* title, const HomologationOfficial* rows, int count, int top) {
  Add(-1, "Button", title, BS_GROUPBOX, 4, top, 392, 0);
  // The box's height is known only once the rows are placed. It is found again by index, since
  // adding controls may move the earlier ones in memory.
  const size_t box = t.controls.size() - 1;
  const int y = Officials(rows, count, 10, top + 10);
  // For 22 rows from top 158 the rows end at 466, which makes the box 466 - 158 + 2 = 310 high.
  t.controls[box].cy = y - top + 2;
  return y;
}

// Places the heading and then one line of controls per official, 13 units apart, and returns the y
// after the last one. With no rows that is just below the heading.
int HomologationForm::Officials(const HomologationOfficial* rows, int count, int x, int y) {
  Label("Nom-Prénom", x + 114, y, 80);
  Label("Nat ou Comité", x + 242, y, 56);
  Label("Code", x + 300, y, 40);
  y += 12;
  for (int i = 0; i < count; ++i, y += 13) {
    const HomologationOfficial& o = rows[i];
    // A label id together with a function gives an editable label, which can be saved with the
    // official. Otherwise the default text is fixed, and a label id, if there is one, lets the
    // page change it later. A row with neither has no label, but its other controls keep their
    // places.
    if (o.label && o.function)
      Edit(o.label, x, y, 110, ES_RIGHT);
    else if (o.defaultLabel)
      Label(o.defaultLabel, x, y, 110, o.label ? static_cast<int>(o.label) : -1);
    Edit(o.name, x + 114, y, 124, ES_UPPERCASE);
    Edit(o.nation, x + 242, y, 54, ES_UPPERCASE);
    Edit(o.code, x + 300, y, 56);
  }
  return y;
}
