/*
 * Carries what the race header dialogs have in common: loading the Nordic header, tying controls
 * to record fields, editing the race grid and saving. Bound fields write into the current records
 * of the base's tables, and Save works from those records and from the owner's race rows. Save
 * fixes the sequence of checks and writes, while a derived class supplies the row check, the last
 * changes before writing and the list of columns to copy. The constructor loads the data before it
 * binds, and the window comes later, so several methods also work without one.
 */
#include "setup/EnteteRaces.h"

#include <cstdlib>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Controls.h"
#include "platform/window/Window.h"
#include "setup/HeaderSave.h"
#include "setup/ParamVsn.h"
#include "sources/VirtualTableCoureur.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"
#include "ui/lightgrid/ComboTable.h"

IMPLEMENT_DYNAMIC(CEnteteRaces, CMyDialog)

BEGIN_MESSAGE_MAP(CEnteteRaces, CMyDialog)
  ON_BN_CLICKED(IDC_ENTETE_INSERTION, &CEnteteRaces::OnInsertion)
  ON_BN_CLICKED(IDC_ENTETE_SUPPRESSION, &CEnteteRaces::OnSuppression)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

const char* const kEntete = "Information Entête Course";

// The title is converted from UTF-8 here; the text is shown as received, so the caller converts
// it.
void Refuse(const CString& text, const char* title) {
  ShowMessageBox(text, cp1252::FromUtf8(title).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// A column the table does not have reads as empty text, which lets one check or save serve grids
// with different columns.
CString Cell(const CSqlTable& t, const char* column, int row) {
  return t.FindColumn(column) >= 0 ? t.GetString(column, row) : CString();
}

}  // namespace

// With a null owner there is no base either, and Record and RaceRows then return null. The Nordic
// header is loaded before its place is tested and its columns are bound, since both steps need the
// record.
CEnteteRaces::CEnteteRaces(UINT templateId, CParamVsn* owner)
    : CMyDialog(templateId, owner),
      m_owner(owner),
      m_base(owner ? owner->GetBase() : nullptr),
      m_search(this, owner ? owner->GetBase() : nullptr, OfficialSearchOptions{true, OfficialNation::Committee, false}) {
  m_anchors.Add(MakeAnchor(IDC_ENTETE_GRILLE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  for (UINT id : {static_cast<UINT>(IDC_ENTETE_INSERTION), static_cast<UINT>(IDC_ENTETE_SUPPRESSION),
                  static_cast<UINT>(IDOK)})
    m_anchors.Add(MakeAnchor(id, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  CSqlRecord* epreuve = Record("Epreuve");
  if (m_base && epreuve) m_base->LoadEpreuveNordique(std::atoi(RecordText(*epreuve, "Code_evenement")));
  if (epreuve) {
    // The stored category grid is kept in m_categoryGrid because Save writes it back into the race
    // record.
    if (RecordText(*epreuve, "Nombre_de_manche").IsEmpty()) SetFieldText(*epreuve, "Nombre_de_manche", "1");
    m_categoryGrid = RecordText(*epreuve, "Code_grille_categorie");
  }
  CSqlRecord* nordique = Record("Epreuve_Nordique");
  // The event's station is proposed as the place only where none is stored.
  if (nordique && RecordText(*nordique, "Lieu").IsEmpty() && m_base)
    SetFieldText(*nordique, "Lieu", m_base->GetEvenementText("Station"));
  Bind(IDC_ENTETE_LIEU, "Epreuve_Nordique", "Lieu");
  Bind(IDC_ENTETE_SITE, "Epreuve_Nordique", "Piste");
  Bind(IDC_ENTETE_HOMOLOGATION, "Epreuve_Nordique", "Homologation");
  Bind(IDC_ENTETE_NOMBRE, "Epreuve", "Nombre_de_manche");
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CEnteteRaces::OnKeyOk));
  m_keyBindings.Add(new CKeyDialog(VK_F3, 0, 0, 0, &CEnteteRaces::OnSearchOfficial));
  m_keyBindings.Add(new CKeyDialog(VK_F6, 0, 0, 0, &CEnteteRaces::OnInsertion));
  m_keyBindings.Add(new CKeyDialog(VK_F8, 0, 0, 0, &CEnteteRaces::OnSuppression));
}

// The grid window is destroyed in the body, while the members of the dialog still exist.
CEnteteRaces::~CEnteteRaces() {
  if (m_grid.m_hWnd) m_grid.DestroyWindow();
}

// Gives the table's own current record, not a copy: a change made through the pointer is seen by
// the bound fields and by Save. Null means there is no base or no such table.
CSqlRecord* CEnteteRaces::Record(const char* table) const {
  CSqlTable* t = m_base ? m_base->GetTable(table) : nullptr;
  return t ? &t->GetRecord() : nullptr;
}

CSqlTable* CEnteteRaces::RaceRows() const { return m_owner ? m_owner->GetRaceRows() : nullptr; }

CString CEnteteRaces::Text(UINT id) const {
  CString text;
  if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->GetWindowText(text);
  return text;
}

// Ties the control to the field inside the live record. A missing table or column is passed over
// silently, and the control then shows and stores nothing.
void CEnteteRaces::Bind(UINT id, const char* table, const char* column) {
  CSqlRecord* r = Record(table);
  if (r && r->Find(column) >= 0) m_boundFields.Add(new CControlField(id, r->GetField(r->Find(column))));
}

// Each row is code, name, nation. The controls must exist, so this belongs in OnInitDialog or
// later; the slots are cleared first so that a second call does not add them twice.
void CEnteteRaces::AddOfficials(const UINT (*rows)[3], int count) {
  m_search.Clear();
  for (int i = 0; i < count; ++i)
    m_search.AddSlot(GetDlgItem(static_cast<int>(rows[i][0])), GetDlgItem(static_cast<int>(rows[i][1])),
                     GetDlgItem(static_cast<int>(rows[i][2])));
}

void CEnteteRaces::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_ENTETE_SITE, m_comboPiste);
  DDX_Control(dx, IDCANCEL, m_btnSortie);
  DDX_Control(dx, IDOK, m_btnEnregistrer);
  DDX_Control(dx, IDC_ENTETE_INSERTION, m_btnInsertion);
  DDX_Control(dx, IDC_ENTETE_SUPPRESSION, m_btnSuppression);
  // An exchange runs many times in the life of the dialog, but the grid may take over its
  // placeholder only once.
  if (!m_grid.m_hWnd)
    if (CWnd* placeholder = GetDlgItem(IDC_ENTETE_GRILLE)) m_grid.Attach(placeholder->m_hWnd);
}

HBRUSH CEnteteRaces::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  HBRUSH brush = CMyDialog::OnCtlColor(dc, wnd, kind);
  if (wnd && wnd->GetDlgCtrlID() == IDC_ENTETE_RECHERCHE) dc->SetTextColor(RGB(20, 120, 250));
  return brush;
}

// The controls are read first, so that a place just typed decides which tracks are loaded. Before
// the window exists, the record is used as it is.
void CEnteteRaces::LoadTracks(const char* activite) {
  if (!m_base) return;
  if (m_hWnd) ExchangeData(TRUE);
  CSqlRecord* nordique = Record("Epreuve_Nordique");
  m_base->LoadPistesStation(activite, nordique ? RecordText(*nordique, "Lieu") : CString());
}

CString CEnteteRaces::WindowTitle(const char* prefix) const {
  const CString liste = m_base->GetEvenementText("Code_liste");
  CSqlRecord* e = Record("Epreuve");
  return cp1252::FromUtf8(prefix).c_str() + RecordText(*e, "Code_activite") + "-" + RecordText(*e, "Code_entite") +
         "-" + RecordText(*e, "Code_discipline") + " : Liste = " + (liste.IsEmpty() ? CString("???") : liste) + ") " +
         m_base->GetEvenementText("Station") + " le " + RecordText(*e, "Date_epreuve");
}

// The categories of the race are loaded before the choices are attached. In both lists the Code
// column gives the cell its value, and the other named columns only help to choose.
void CEnteteRaces::AttachCategoryAndSex(int categoryLimit, int sexLimit) {
  if (CSqlRecord* epreuve = Record("Epreuve")) m_base->LoadCategoriesEpreuve(*epreuve);
  auto attach = [&](const char* gridColumn, CSqlTable* table, const char* columns, int limit) {
    // Without a table or its Code column the cell keeps its plain input.
    if (!table || table->FindColumn("Code") < 0) return;
    CDWordArray named;
    CGridCtrlTable::ColumnsNamed(table, columns, named);
    CUIntArray list;
    for (int i = 0; i < named.GetSize(); ++i) list.Add(static_cast<UINT>(named[i]));
    m_grid.SetColumnInput(gridColumn, new CInputInfoComboTable(limit, table, table->FindColumn("Code"), &list, 0));
  };
  attach("Categorie", m_owner ? m_owner->CategoryChoices() : m_base->GetTable("Categorie"), "Code, Libelle",
         categoryLimit);
  attach("Sexe", m_base->GetTable("Sexe"), "Code", sexLimit);
}

// The list comes from the owner, so without one the column has no choices. All its columns are
// shown and the first gives the value.
void CEnteteRaces::AttachOuiNon() {
  CSqlTable* ouiNon = m_owner ? m_owner->m_ouiNon.get() : nullptr;
  if (!ouiNon) return;
  CUIntArray list;
  for (int c = 0; c < ouiNon->GetNbColumns(); ++c) list.Add(static_cast<UINT>(c));
  m_grid.SetColumnInput("Codex_obligatoire", new CInputInfoComboTable(1, ouiNon, 0, &list, 0));
}

void CEnteteRaces::OnInsertion() {
  CSqlTable* races = RaceRows();
  if (!races) return;
  // The table's record serves as the model for the new row, so it is cleared of old values first.
  // "N" lets a new row pass the check without a codex.
  CSqlRecord& record = races->GetRecord();
  record.SetNullAll();
  record.SetString("Codex_obligatoire", "N");
  races->AddRow();
  if (!m_grid.m_hWnd) return;
  // The scroll range has to include the new row before the grid can scroll to it.
  m_grid.UpdateScrollBars();
  m_grid.EnsureVisible(races->GetNbRows() - 1, 0);
  m_grid.Invalidate();
  m_grid.SetFocus();
}

void CEnteteRaces::OnSuppression() {
  if (m_grid.m_hWnd) m_grid.SetFocus();
  CSqlTable* races = RaceRows();
  const int row = m_grid.m_focus ? m_grid.m_focus->m_row : -1;
  if (!races || row < 0 || row >= races->GetNbRows()) {
    ShowMessageBox("Aucune Ligne sélectionnée ! "_w, "Information Suppression", MB_OK | MB_ICONINFORMATION);
    return;
  }
  // No is the default button, so a bare Enter does not delete.
  if (ShowMessageBox("Confirmation Suppression ?", "Confirmation", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
      IDYES)
    return;
  races->RemoveRows(row);
  m_grid.UpdateScrollBars();
  // The focused index may now lie past the end: removing row 2 of rows 0 to 2 leaves only 0 and 1.
  m_grid.m_focus->Reset();
  m_grid.Invalidate();
  m_grid.SetFocus();
}

// Passes when the combo has no window, because Save can run without the dialog being open.
bool CEnteteRaces::CheckPiste() {
  if (!m_comboPiste.m_hWnd || !m_comboPiste.GetEditText().IsEmpty()) return true;
  Refuse("La Piste n'est pas renseignée !!!", "Information Course");
  return false;
}

// Checks category, sex, the caller's own rule and then the codex, stopping at the first failure.
// Rows count from 0 but messages from 1, so row 0 is reported as "ligne 1".
bool CEnteteRaces::CheckRaceRowWith(int row, const std::function<bool(int row, const CString& line)>& own) {
  CSqlTable* races = RaceRows();
  if (!races || row < 0 || row >= races->GetNbRows()) return false;
  const CString line = FormatInt(" en ligne %-d !", row + 1);
  if (races->IsNull("Categorie", row)) {
    Refuse("Catégorie vide"_w + line, kEntete);
    return false;
  }
  const CString sexe = Cell(*races, "Sexe", row);
  if (sexe != "M" && sexe != "F" && sexe != "T") {
    Refuse("Sexe vide ou incorrecte" + line, kEntete);
    return false;
  }
  if (own && !own(row, line)) return false;
  CSqlRecord* epreuve = Record("Epreuve");
  const CString codex = Cell(*races, "Fichier_transfert", row);
  if (!codex.IsEmpty()) {
    // Outside "VSN" a filled codex is accepted as it stands.
    if (RecordText(*epreuve, "Code_entite") != "VSN") return true;
    if (!m_base->CheckCodexVsn(codex, m_owner->GetActivite(), RecordText(*epreuve, "Code_discipline"))) return false;
    // The fourth character must repeat the sex of the row: an "F" there on a row marked "M" is
    // refused, as is a codex of fewer than four characters. The sex was checked above, so it has a
    // first letter.
    if (codex.GetLength() < 4 || codex[3] != sexe[0]) {
      Refuse("Codex Invalide (Code Sexe incohérent)"_w + line, "Information Course");
      return false;
    }
    return true;
  }
  // Only an explicit "N" excuses a missing codex; an empty cell counts as required.
  if (Cell(*races, "Codex_obligatoire", row) != "N") {
    Refuse("Codex Vide alors que l'épreuve est à homologuer"_w + line, "Information Course");
    return false;
  }
  return true;
}

// Works in three stages: checks that change no race data and may refuse, writes gathered under one
// CHeaderSave, and the refresh of memory and host once those have succeeded. It returns true only
// after all three.
bool CEnteteRaces::Save() {
  if (m_hWnd) ExchangeData(TRUE);
  CSqlTable* races = RaceRows();
  if (!races || !m_base || !m_base->GetEngine()) return false;
  // Empty rows are neither checked nor counted, so a grid holding nothing else is refused below.
  int filled = 0;
  for (int r = 0; r < races->GetNbRows(); ++r) {
    if (IsRaceRowEmpty(*races, r)) continue;
    if (!CheckRaceRow(r)) return false;
    ++filled;
  }
  if (filled == 0) {
    Refuse("Il doit exister au moins une ligne dans la grille des catégories !"_w, kEntete);
    return false;
  }
  // These checks look across the rows and so come after each row has passed by itself.
  if (!m_owner->CheckCodexUnique() || !m_owner->CheckCodexCoherent() || !CheckPiste()) return false;

  CSqlTable* epreuves = m_base->GetTable("Epreuve");
  CSqlTable* nordiques = m_base->GetTable("Epreuve_Nordique");
  CSqlRecord& epreuve = epreuves->GetRecord();
  CSqlRecord& nordique = nordiques->GetRecord();
  const CString ev = RecordText(epreuve, "Code_evenement");
  // Called after the last check, so that a refused save does not apply these changes, and before
  // the rows are copied, so that defaults set here are written.
  PrepareWrite();
  // A header without keys gets those of the event and race 1; existing keys are kept.
  if (RecordText(nordique, "Code_evenement").IsEmpty()) SetFieldText(nordique, "Code_evenement", ev);
  if (RecordText(nordique, "Code_epreuve").IsEmpty()) SetFieldText(nordique, "Code_epreuve", "1");
  CSqlEngine* engine = m_base->GetEngine();
  CHeaderSave save(engine);
  const std::vector<const char*> columns = RaceColumns();
  // Must precede the construction of form, which is made from this record.
  SetFieldText(epreuve, "Code_grille_categorie", m_categoryGrid);
  const CFormRace form(epreuve, *epreuves);
  // Copies race row r into row w of the working table. Empty text is stored as null, so clearing a
  // cell in the grid also clears the stored value.
  auto fill = [&](CSqlTable& work, int w, int r, bool added) {
    auto set = [&](const char* column, const CString& value) {
      if (work.FindColumn(column) < 0) return;
      if (value.IsEmpty()) work.SetNull(column, w);
      else work.SetString(column, w, value);
    };
    set("Code_evenement", ev);
    // These two values do not come from the grid: form works them out from the race header, the
    // row's present value and whether the race is new.
    for (const char* column : {"Nombre_de_manche", "Code_grille_categorie"})
      set(column, form.Value(column, work, w, form.Is(*races, r), added));
    set("Code_categorie", Cell(*races, "Categorie", r));
    for (const char* column : columns) set(column, Cell(*races, column, r));
  };
  // The race numbers are collected here and given to the grid's rows only after Finish has
  // succeeded, so a failed save leaves the rows with their old ones.
  std::vector<int> numbers;
  WriteRaces(engine, ev, *races, *epreuves, epreuve, fill,
             [&](bool ok, const CString& what) { return save.Step(ok, what); }, numbers);
  // Race 1's header, once the races have their numbers.
  if (save.Ok()) save.Step(engine->Save(nordiques, -1), "l'entête nordique"_w);
  if (!save.Finish(kEntete)) return false;
  KeepRaceNumbers(*races, numbers);
  // The first reloaded race is copied into the current record, because the bound fields refer to
  // that record and not to the table's rows.
  if (m_base->LoadEpreuves(std::atoi(ev)) > 0) epreuves->GetRow(0)->CopyTo(epreuve);
  CWnd* host = m_owner->m_host;
  // SendMessage returns once the host has handled the update, so the host is current before the
  // confirmation appears.
  if (host && host->m_hWnd) ::SendMessage(host->m_hWnd, kHostEventUpdated, 0, 0);
  if (m_hWnd) Invalidate();
  ShowMessageBox("Enregistrement Effectué ! "_w, cp1252::FromUtf8(kEntete).c_str(), MB_OK | MB_ICONINFORMATION);
  return true;
}
