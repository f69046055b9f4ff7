/*
 * Edits an event and its races in one dialog: the fields at the top are bound to the cached event
 * and race records, and the grid below works on m_races, a table of its own with one row per race.
 * The constructor binds the fields and fills the null defaults, then OnInitDialog binds the lists,
 * sets the title and loads the races. Leaving the entity or the category grid copies the screen
 * into the records before the dependent lists are reloaded, because those loads read the record.
 * The header and entry list buttons save first and go no further when the save fails.
 */
#include "setup/ParamVsn.h"

#include <cstdlib>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/ReferenceSchema.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Controls.h"
#include "platform/window/Window.h"
#include "setup/EnteteAlpin.h"
#include "setup/EnteteFond.h"
#include "setup/EnteteSaut.h"
#include "setup/EnteteVitesse.h"
#include "setup/HeaderSave.h"
#include "setup/TicketCourseDlg.h"
#include "sources/VirtualTableCoureur.h"
#include "sources/ui/ListeInscription.h"
#include "sql/SqlChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlDate.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlTable.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "sql/registry/SqlDriver.h"
#include "start/IntervenantInfo.h"
#include "ui/lightgrid/ComboTable.h"

IMPLEMENT_DYNAMIC(CParamVsn, CMyDialog)

BEGIN_MESSAGE_MAP(CParamVsn, CMyDialog)
  ON_BN_CLICKED(IDC_PARAM_ENREGISTRER, &CParamVsn::OnEnregistrer)
  ON_BN_CLICKED(IDC_PARAM_ENTETE, &CParamVsn::OnEntete)
  ON_BN_CLICKED(IDC_PARAM_LISTE, &CParamVsn::OnListe)
  ON_BN_CLICKED(IDC_PARAM_TICKET, &CParamVsn::OnTicketCourse)
  ON_BN_CLICKED(IDC_PARAM_INSERER, &CParamVsn::OnInserer)
  ON_BN_CLICKED(IDC_PARAM_SUPPRIMER, &CParamVsn::OnSupprimer)
  ON_BN_CLICKED(IDC_PARAM_CONTACT, &CParamVsn::OnContact)
  ON_CBN_SETFOCUS(IDC_PARAM_CLUB, &CParamVsn::OnClubSetFocus)
  ON_CBN_SETFOCUS(IDC_PARAM_GRILLE, &CParamVsn::OnGrilleSetFocus)
  ON_CBN_KILLFOCUS(IDC_PARAM_GRILLE, &CParamVsn::OnGrilleKillFocus)
  ON_CBN_KILLFOCUS(IDC_PARAM_ENTITE, &CParamVsn::OnEntiteKillFocus)
  ON_EN_KILLFOCUS(IDC_PARAM_CODEX_FIS, &CParamVsn::OnCodexFisKillFocus)
  ON_MESSAGE(GRIDTABLE_CELL_CHANGED, &CParamVsn::OnGridCellChanged)
END_MESSAGE_MAP()

namespace {

const char* const kInfo = "Information Course";

DialogTemplate ParamVsnTemplate() {
  DialogTemplate t;
  t.id = IDD_PARAM_VSN;
  t.caption = "Paramètres Course V.S.N."_w;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 440;
  t.cy = 300;
  const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  const DWORD combo = CBS_DROPDOWN | WS_TABSTOP;
  // The id -1 marks a text that is never looked up. The two units added to y bring it level with
  // the text inside the field beside it.
  auto label = [&](const char* text, int x, int y, int cx) {
    t.controls.push_back({-1, "Static", cp1252::FromUtf8(text).c_str(), 0, x, y + 2, cx, 10});
  };
  auto add = [&](UINT id, const char* type, const char* text, DWORD style, int x, int y, int cx, int cy) {
    t.controls.push_back({static_cast<int>(id), type, cp1252::FromUtf8(text).c_str(), style, x, y, cx, cy});
  };
  label("Entité", 6, 6, 40);
  add(IDC_PARAM_ENTITE, "ComboBox", "", combo, 50, 6, 70, 120);
  label("Grille Catégorie", 130, 6, 60);
  add(IDC_PARAM_GRILLE, "ComboBox", "", combo, 192, 6, 80, 120);
  label("Date", 284, 6, 30);
  add(IDC_PARAM_DATE, "ComboBox", "", combo, 316, 6, 80, 120);
  label("Nation", 6, 24, 40);
  add(IDC_PARAM_NATION, "ComboBox", "", combo, 50, 24, 70, 120);
  label("Comité", 130, 24, 60);
  add(IDC_PARAM_COMITE, "ComboBox", "", combo, 192, 24, 80, 120);
  label("Club", 284, 24, 30);
  add(IDC_PARAM_CLUB, "ComboBox", "", combo, 316, 24, 118, 120);
  label("Station", 6, 42, 40);
  add(IDC_PARAM_STATION, "ComboBox", "", combo, 50, 42, 222, 120);
  label("Organisateur", 6, 60, 72);
  add(IDC_PARAM_ORGANISATEUR, "Edit", "", edit, 80, 60, 192, 12);
  label("Evénement", 6, 76, 72);
  add(IDC_PARAM_NOM, "Edit", "", edit | ES_MULTILINE | ES_AUTOVSCROLL, 80, 76, 192, 22);
  label("Commentaire", 6, 102, 72);
  add(IDC_PARAM_COMMENTAIRE, "Edit", "", edit | ES_MULTILINE | ES_AUTOVSCROLL, 80, 102, 192, 22);
  label("Commentaire Live", 6, 128, 72);
  add(IDC_PARAM_COMMENTAIRE_LIVE, "Edit", "", edit, 80, 128, 192, 12);
  label("Code Evénement", 284, 60, 70);
  add(IDC_PARAM_CODEX, "Edit", "", edit, 356, 60, 78, 12);
  label("Codex F.I.S.", 284, 78, 70);
  add(IDC_PARAM_CODEX_FIS, "Edit", "", edit | ES_UPPERCASE, 356, 78, 78, 12);
  add(IDC_PARAM_CONTACT, "Button", "Contact (@F7@)", WS_TABSTOP, 346, 128, 88, 14);
  add(IDC_PARAM_INSERER, "Button", "Insérer (@F6@)", WS_TABSTOP, 346, 150, 88, 14);
  add(IDC_PARAM_SUPPRIMER, "Button", "Supprimer (@F8@)", WS_TABSTOP, 346, 168, 88, 14);
  // Only a placeholder window: DoDataExchange attaches m_grid to it.
  add(IDC_PARAM_GRILLE_COURSES, "CGridTable", "", WS_TABSTOP | WS_BORDER, 10, 158, 328, 110);
  add(IDC_PARAM_ENREGISTRER, "Button", "Enregistrer (@F2@)", WS_TABSTOP, 6, 278, 80, 16);
  add(IDC_PARAM_ENTETE, "Button", "Entête (@F9@)", WS_TABSTOP, 90, 278, 70, 16);
  add(IDC_PARAM_LISTE, "Button", "Liste (@F10@)", WS_TABSTOP, 164, 278, 70, 16);
  add(IDC_PARAM_TICKET, "Button", "Ticket Course (@F11@)", WS_TABSTOP, 238, 278, 84, 16);
  add(IDCANCEL, "Button", "Sortie (@Esc@)", WS_TABSTOP, 364, 278, 70, 16);
  // Last, so that it lies under the grid and is painted first.
  add(IDC_PARAM_GROUPE_COURSES, "Button", "Discipline - Regroupement- Niveau - Catégorie - Codex", BS_GROUPBOX, 4,
      146, 340, 128);
  return t;
}
const DialogTemplateRegistration kParamVsnReg(ParamVsnTemplate());

// Reads the cached record, not the screen: a text just typed appears here only after
// ExchangeData(TRUE). A missing record gives an empty text, so callers can test with IsEmpty
// alone.
CString TextOf(CBase* base, const char* table, const char* column) {
  CSqlRecord* r = RecordOf(base, table);
  return r ? RecordText(*r, column) : CString();
}

// A missing record or column counts as not null, so nothing is written where there is no place for
// it.
bool IsNullIn(CSqlRecord* record, const char* column) {
  CSqlData* v = record ? record->GetValue(column) : nullptr;
  return v && v->IsNull();
}

// Fills a default without overwriting anything: an empty but non-null text stays as it is. This
// makes it harmless to call again, as FillCombos does for Codex_obligatoire.
void SetWhenNull(CSqlRecord* record, const char* column, const char* text) {
  if (record && record->Find(column) >= 0 && IsNullIn(record, column)) SetFieldText(*record, column, text);
}

// True for digits alone with a value above zero: "0123" passes; "", "000", "-5", "12 " and "FRA12"
// do not. Spaces must be trimmed by the caller.
bool IsPositiveNumber(const CString& text) {
  if (text.IsEmpty()) return false;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return std::atol(text) > 0;
}

// A text cell as wide as the race's column it is read from and saved to.
CSqlVarChar* RaceText(const char* column) {
  int size = 0;
  if (const schema::Table* epreuve = schema::FindReferenceTable("Epreuve"))
    for (const schema::Column& c : epreuve->columns)
      if (c.name == column) size = c.size;
  // Twenty characters when the schema has no such table or column, or gives it no size.
  return new CSqlVarChar(size > 0 ? size : 20);
}

// Appends one column, so the order of the calls fixes the column numbers. A null label or a width
// of 0 leaves the field's own setting.
CSqlField* Column(CSqlTable& table, const char* name, CSqlData* value, const char* label = nullptr, int width = 0) {
  auto* field = new CSqlField(value, name);
  if (label) field->SetLabel(cp1252::FromUtf8(label).c_str());
  if (width > 0) field->SetWidth(width);
  table.AddColumn(field);
  return field;
}

}  // namespace

CParamVsn::CParamVsn(CWnd* parent, CBase* base, const char* activite)
    : CMyDialog(IDD_PARAM_VSN, parent), m_host(parent), m_base(base), m_activite(activite ? activite : "") {
  m_anchors.Add(MakeAnchor(IDC_PARAM_STATION, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
  // The organiser and the event's name keep their width: the event's and
  // the FIS codes stand at their right.
  m_anchors.Add(MakeAnchor(IDC_PARAM_COMMENTAIRE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_PARAM_COMMENTAIRE_LIVE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
  // The frame and the grid stretch in both directions together, so the frame keeps surrounding the
  // grid when the dialog is resized.
  m_anchors.Add(MakeAnchor(IDC_PARAM_GROUPE_COURSES, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_PARAM_GRILLE_COURSES, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_PARAM_CONTACT, ANCHOR_TOP | ANCHOR_RIGHT));
  m_anchors.Add(MakeAnchor(IDC_PARAM_INSERER, ANCHOR_TOP | ANCHOR_RIGHT));
  m_anchors.Add(MakeAnchor(IDC_PARAM_SUPPRIMER, ANCHOR_TOP | ANCHOR_RIGHT));
  for (UINT id : {IDC_PARAM_ENREGISTRER, IDC_PARAM_ENTETE, IDC_PARAM_LISTE, IDC_PARAM_TICKET})
    m_anchors.Add(MakeAnchor(id, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  // The keys lead to the same handlers as the buttons but do not pass through them, so a handler
  // whose button can be off must test that itself, as OnListe does.
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CParamVsn::OnEnregistrer));
  m_keyBindings.Add(new CKeyDialog(VK_F6, 0, 0, 0, &CParamVsn::OnInserer));
  m_keyBindings.Add(new CKeyDialog(VK_F7, 0, 0, 0, &CParamVsn::OnContact));
  m_keyBindings.Add(new CKeyDialog(VK_F8, 0, 0, 0, &CParamVsn::OnSupprimer));
  m_keyBindings.Add(new CKeyDialog(VK_F9, 0, 0, 0, &CParamVsn::OnEntete));
  m_keyBindings.Add(new CKeyDialog(VK_F10, 0, 0, 0, &CParamVsn::OnListe));
  m_keyBindings.Add(new CKeyDialog(VK_F11, 0, 0, 0, &CParamVsn::OnTicketCourse));
  // The bound fields: the event's in the cached event record, the race's in
  // the cached race record.
  auto bind = [&](UINT id, const char* table, const char* column) {
    // A column that the record lacks is left unbound; its control still shows but takes no part in
    // the exchange.
    CSqlRecord* r = RecordOf(base, table);
    if (r && r->Find(column) >= 0) m_boundFields.Add(new CControlField(id, r->GetField(r->Find(column))));
  };
  bind(IDC_PARAM_ENTITE, "Epreuve", "Code_entite");
  bind(IDC_PARAM_GRILLE, "Epreuve", "Code_grille_categorie");
  bind(IDC_PARAM_DATE, "Epreuve", "Date_epreuve");
  bind(IDC_PARAM_NATION, "Evenement", "Code_nation");
  bind(IDC_PARAM_COMITE, "Evenement", "Code_comite");
  bind(IDC_PARAM_CLUB, "Evenement", "Club");
  bind(IDC_PARAM_STATION, "Evenement", "Station");
  bind(IDC_PARAM_ORGANISATEUR, "Evenement", "Organisateur");
  bind(IDC_PARAM_NOM, "Evenement", "Nom");
  bind(IDC_PARAM_COMMENTAIRE, "Evenement", "Commentaire");
  bind(IDC_PARAM_COMMENTAIRE_LIVE, "Evenement", "Commentaire_live");
  bind(IDC_PARAM_CODEX, "Evenement", "Codex");
  // Two codes that are easy to confuse: this field is the race's Fichier_transfert_int, while the
  // grid's Codex column is Fichier_transfert. PrepareDefaults can derive the first from the
  // second.
  bind(IDC_PARAM_CODEX_FIS, "Epreuve", "Fichier_transfert_int");
  // Done here rather than in OnInitDialog, so that the title, the lists and the grid editors
  // already read completed records.
  PrepareDefaults();
}

CParamVsn::~CParamVsn() {
  // The body runs before the members are destroyed, so the grid's window goes while the tables
  // whose raw pointers it and its editors were given (m_races, m_ouiNon, m_categoryChoices) still
  // exist.
  if (m_grid.m_hWnd) m_grid.DestroyWindow();
}

// Completes the cached records before anything is shown. Apart from the FIS codex, only null
// columns are filled, so reopening the dialog on an existing race keeps its values.
void CParamVsn::PrepareDefaults() {
  if (!m_base) return;
  m_base->LoadStations();
  CSqlRecord* epreuve = RecordOf(m_base, "Epreuve");
  CSqlRecord* evenement = RecordOf(m_base, "Evenement");
  SetWhenNull(epreuve, "Code_activite", m_activite);
  SetWhenNull(epreuve, "Code_saison", m_base->GetCodeSaisonBase());
  SetWhenNull(epreuve, "Code_origine", m_base->GetCodeOrigine());
  SetWhenNull(epreuve, "Code_calendrier", m_base->GetCodeCalendrier());
  // One value serves both records, so that an event and a race which both lack the code get the
  // same one.
  const char* gestion = m_base->GetManagementOption() ? "11" : "1";
  SetWhenNull(evenement, "Code_gestion", gestion);
  SetWhenNull(epreuve, "Code_gestion", gestion);
  if (epreuve && RecordText(*epreuve, "Code_entite") == "FIS") {
    const CString fis = RecordText(*epreuve, "Fichier_transfert_int");
    // An empty or purely numeric FIS codex is replaced, anything else is kept: "FRA0456" stays.
    // With "77" here and " 1234 " in Fichier_transfert, the second is trimmed, becomes "FRA1234"
    // and replaces "77".
    if (fis.IsEmpty() || IsPositiveNumber(fis)) {
      CString codex = RecordText(*epreuve, "Fichier_transfert");
      codex.Trim();
      // The number is parsed and printed again, so leading zeros go: "0123" gives "FRA123".
      if (IsPositiveNumber(codex)) codex = FormatInt("FRA%-d", static_cast<int32_t>(std::atol(codex)));
      // The prefix test covers both the text built above and one already stored with it; a codex
      // of another form changes nothing.
      if (codex.Left(3) == "FRA") SetFieldText(*epreuve, "Fichier_transfert_int", codex);
    }
  }
  SetWhenNull(epreuve, "Codex_obligatoire", "N");
}

// Only ties the controls to their members. The texts travel through m_boundFields, set up in the
// constructor.
void CParamVsn::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_PARAM_STATION, m_comboStation);
  DDX_Control(dx, IDC_PARAM_ENTITE, m_comboEntite);
  DDX_Control(dx, IDC_PARAM_CLUB, m_comboClub);
  DDX_Control(dx, IDC_PARAM_NATION, m_comboNation);
  DDX_Control(dx, IDC_PARAM_COMITE, m_comboComite);
  DDX_Control(dx, IDC_PARAM_GRILLE, m_comboGrille);
  DDX_Control(dx, IDC_PARAM_DATE, m_comboDate);
  DDX_Control(dx, IDCANCEL, m_btnSortie);
  DDX_Control(dx, IDC_PARAM_ENTETE, m_btnEntete);
  DDX_Control(dx, IDC_PARAM_ENREGISTRER, m_btnEnregistrer);
  DDX_Control(dx, IDC_PARAM_LISTE, m_btnListe);
  DDX_Control(dx, IDC_PARAM_INSERER, m_btnInserer);
  DDX_Control(dx, IDC_PARAM_SUPPRIMER, m_btnSupprimer);
  DDX_Control(dx, IDC_PARAM_CONTACT, m_btnContact);
  DDX_Control(dx, IDC_PARAM_TICKET, m_btnTicket);
  // The exchange can run several times in the life of the dialog, but the grid must be attached
  // only once.
  if (!m_grid.m_hWnd)
    if (CWnd* placeholder = GetDlgItem(IDC_PARAM_GRILLE_COURSES)) m_grid.Attach(placeholder->m_hWnd);
}

BOOL CParamVsn::OnInitDialog() {
  CMyDialog::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), 134), TRUE);
  // The order matters: the lists come before the grid, and the widening below must wait for
  // InitRaceGrid, since the missing width depends on the columns shown there.
  FillCombos();
  UpdateTitle();
  InitRaceGrid();
  // Every race column shows, side by side, in the font the grid is drawn in.
  WidenBy(m_grid.MissingWidth());
  m_btnEnregistrer.SetIcon(181);
  m_btnSortie.SetIcon(179);
  m_btnInserer.SetIcon(232);
  m_btnSupprimer.SetIcon(178);
  CSqlEngine* cloud = theSqlDriver.GetCloudVsn();
  // The null test comes first: without it, a missing cloud engine would equal a missing current
  // engine and turn the button off.
  if (cloud && theSqlDriver.GetCurrentEngine() == cloud) m_btnListe.EnableButton(FALSE);
  return TRUE;
}

// What the screen shows now, possibly not yet in the record; TextOf is the counterpart for the
// record. A control that does not exist gives an empty text.
CString CParamVsn::ControlText(UINT id) const {
  CString text;
  if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->GetWindowText(text);
  return text;
}

void CParamVsn::FillCombos() {
  if (!m_base) return;
  // Binds a combo to a table of the base: the key is the column whose text the field takes, the
  // named columns are those the list shows. A missing table or key column leaves the combo without
  // a list.
  auto bindTable = [](CComboGridCtrlTable& combo, CSqlTable* table, const char* key, const char* columns) {
    if (!table || table->FindColumn(key) < 0) return;
    CDWordArray list;
    CGridCtrlTable::ColumnsNamed(table, columns, list);
    combo.SetTable(table, &list, false, table->FindColumn(key));
  };
  if (CSqlTable* entite = m_base->GetTable("Entite")) {
    if (entite->FindColumn("Libelle") >= 0) {
      entite->SetLabel("Libelle", "Libellé"_w);
      entite->GetColumn(entite->FindColumn("Libelle"))->SetWidth(20);
    }
    // Bound once only, as is the category grid below; the other combos are bound again on each
    // call.
    if (!m_comboEntite.GetTable()) bindTable(m_comboEntite, entite, "Code", "Code, Libelle");
  }
  // Loads the category grids of the entity before their combo is bound. The part of that method
  // which restores the text is skipped on this first call, as the combo has no table yet.
  OnGrilleSetFocus();
  if (CSqlTable* grille = m_base->GetTable("Grille_Categorie")) {
    if (grille->FindColumn("Libelle") >= 0) {
      grille->SetLabel("Libelle", "Libellé"_w);
      grille->GetColumn(grille->FindColumn("Libelle"))->SetWidth(20);
    }
    if (!m_comboGrille.GetTable()) bindTable(m_comboGrille, grille, "Code", "Code, Ordre, Libelle");
  }
  bindTable(m_comboNation, m_base->GetTable("Nation"), "Code", "Code, Libelle");
  bindTable(m_comboComite, m_base->GetTable("Comite"), "Code", "Code, Nom");
  // The clubs depend on the committee. Here it comes from the record; OnClubSetFocus loads them
  // again from the screen.
  m_base->LoadClubsComite(TextOf(m_base, "Evenement", "Code_comite"));
  if (CSqlTable* club = m_base->GetTable("Club")) {
    if (club->FindColumn("Matric") >= 0) club->SetLabel("Matric", "Matric.");
    bindTable(m_comboClub, club, "Nom_reduit", "Matric, Nom_reduit, Nom_complet");
  }
  m_comboClub.m_bKeepText = 1;
  bindTable(m_comboStation, m_base->GetTable("Nom_Station"), "Nom", "Nom");
  m_comboStation.m_bKeepText = 1;
  SetWhenNull(RecordOf(m_base, "Epreuve"), "Codex_obligatoire", "N");
  // Last, so that the records' values reach the combos once their lists are bound.
  ExchangeData(FALSE);
}

// Built from the records, so it follows an edit only when called after the exchange. The support
// list is named only if the event has one, and OnListe calls this again once a list has been
// chosen.
void CParamVsn::UpdateTitle() {
  const CString code = TextOf(m_base, "Evenement", "Code_liste");
  CString title = "Paramètres Course : "_w + TextOf(m_base, "Epreuve", "Code_activite") + "-" +
                  TextOf(m_base, "Epreuve", "Code_entite") + "-" + TextOf(m_base, "Epreuve", "Code_discipline");
  if (!code.IsEmpty()) title += " (Liste Support = " + code + ")";
  title += " / " + TextOf(m_base, "Evenement", "Station") + " le " + TextOf(m_base, "Epreuve", "Date_epreuve");
  SetWindowText(title);
}

// ---- focus handlers

void CParamVsn::OnClubSetFocus() {
  if (!m_base) return;
  // The committee may have been changed since the last exchange, so it is read from the screen and
  // not from the record.
  m_base->LoadClubsComite(ControlText(IDC_PARAM_COMITE));
  if (CSqlTable* club = m_base->GetTable("Club")) {
    // Put aside and set again after the binding, so that a club already typed survives the change
    // of list.
    const CString text = m_comboClub.GetEditText();
    CDWordArray list;
    CGridCtrlTable::ColumnsNamed(club, "Matric, Nom_reduit, Nom_complet", list);
    m_comboClub.SetTable(club, &list, false, club->FindColumn("Nom_reduit"));
    m_comboClub.SetEditText(text);
  }
}

// Serves both the focus event and FillCombos. The entity is taken from the screen once its combo
// has a window, otherwise from the record.
void CParamVsn::OnGrilleSetFocus() {
  if (!m_base) return;
  const CString entite = m_comboEntite.m_hWnd ? ControlText(IDC_PARAM_ENTITE) : TextOf(m_base, "Epreuve", "Code_entite");
  m_base->LoadGrillesCategorie(m_activite, entite, m_base->GetCodeSaisonBase());
  if (m_comboGrille.GetTable()) {
    // The rows behind the list have just been reloaded, so the text is kept, set again and matched
    // anew against them.
    const CString text = m_comboGrille.GetEditText();
    m_comboGrille.SetEditText(text);
    m_comboGrille.SyncFromEditText();
  }
}

void CParamVsn::OnGrilleKillFocus() {
  if (!m_base) return;
  // The new grid code must be in the race record before the load below, which receives that
  // record.
  ExchangeData(TRUE);
  if (CSqlRecord* epreuve = RecordOf(m_base, "Epreuve")) m_base->LoadCategoriesEpreuve(*epreuve);
  // The editor of the Categorie column works on a copy of the categories, which has to be refilled
  // after each load. Before the race grid is set up there is no copy, and nothing to refresh.
  if (m_categoryChoices) CategoryChoices();
}

// The entity decides the disciplines, groupings and levels on offer. The exchange comes first so
// that the three loads receive a record with the new entity.
void CParamVsn::OnEntiteKillFocus() {
  if (!m_base) return;
  // The event code is closed to typing whatever the entity; the FIS codex is closed for "VSN"
  // only.
  if (CWnd* codex = GetDlgItem(IDC_PARAM_CODEX)) codex->EnableWindow(FALSE);
  if (CWnd* fis = GetDlgItem(IDC_PARAM_CODEX_FIS)) fis->EnableWindow(ControlText(IDC_PARAM_ENTITE) != "VSN");
  ExchangeData(TRUE);
  if (CSqlRecord* epreuve = RecordOf(m_base, "Epreuve")) {
    m_base->LoadDisciplinesEpreuve(*epreuve);
    m_base->LoadRegroupementsEpreuve(*epreuve);
    m_base->LoadNiveauxEpreuve(*epreuve);
  }
}

void CParamVsn::OnCodexFisKillFocus() {
  // Checks the text on screen, since leaving this field does not copy it into the record.
  if (m_base) m_base->CheckCodexFis(ControlText(IDC_PARAM_CODEX_FIS));
}

// ---- the race rows

void CParamVsn::InitRaceGrid() {
  // Built once; a later call reuses the table and its columns. They stand in the order of the
  // Select below, which differs in name for the category (Categorie here, Code_categorie there),
  // so a column added to one must be added at the same place in the other.
  if (!m_races) {
    m_races = std::make_unique<CSqlTable>();
    CSqlTable& t = *m_races;
    Column(t, "Code_grille_categorie", RaceText("Code_grille_categorie"));
    Column(t, "Categorie", RaceText("Code_categorie"), "Catégorie", 9);
    Column(t, "Sexe", RaceText("Sexe"), nullptr, 4);
    Column(t, "Date_epreuve", new CSqlDate, "Date", 10);
    Column(t, "Distance", RaceText("Distance"));
    Column(t, "Point_haut", new CSqlLong);
    Column(t, "Point_bas", new CSqlLong);
    Column(t, "Montee_tot", new CSqlLong);
    Column(t, "Montee_maxi", new CSqlLong);
    Column(t, "Tir", RaceText("Tir"));
    Column(t, "Penalite_tir", RaceText("Penalite_tir"));
    Column(t, "Heure_depart", new CSqlChrono);
    Column(t, "Fichier_transfert", RaceText("Fichier_transfert"), "Codex", 12);
    Column(t, "Codex_obligatoire", RaceText("Codex_obligatoire"), "Epreuve Homologable", 15);
    Column(t, "Penalite_calculee", new CSqlDouble);
    Column(t, "Penalite_appliquee", new CSqlDouble);
    Column(t, "Code_discipline", RaceText("Code_discipline"), "Disc.", 8);
    Column(t, "Code_regroupement", RaceText("Code_regroupement"), "Regroup.", 8);
    Column(t, "Code_niveau", RaceText("Code_niveau"), "Niveau", 8);
    // Receives Code_epreuve, the number the race had when it was loaded. A row added in the dialog
    // has null here, which tells it from a loaded one.
    Column(t, kRaceRowOrigin, new CSqlLong);
  }
  const CString code = TextOf(m_base, "Evenement", "Code");
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  // The event code is pasted into the Select as text, so it must be a whole number. An empty code
  // reads nothing, and the grid starts with the blank row below.
  if (!code.IsEmpty() && IsWholeNumber(code) && engine)
    engine->SelectInto(m_races.get(),
                       CString("Select Code_grille_categorie, Code_categorie, Sexe, Date_epreuve, ") +
                           "Distance, Point_haut, Point_bas, Montee_tot, Montee_maxi," +
                           "Tir, Penalite_tir, Heure_depart, Fichier_transfert, Codex_obligatoire, "
                           "Penalite_calculee, Penalite_appliquee, " +
                           "Code_discipline, Code_regroupement, Code_niveau, Code_epreuve " + "From Epreuve " +
                           "Where Code_evenement = " + code + " Order By Code_epreuve",
                       true, -1);
  // The grid has at least one row to type in. The record is nulled first because AddRow takes over
  // what it holds.
  if (m_races->GetNbRows() == 0) {
    m_races->GetRecord().SetNullAll();
    m_races->AddRow();
  }
  if (!m_grid.m_hWnd) return;
  m_grid.SetSelectionMode(GridTableCellEdit, FALSE);
  CUIntArray shown;
  // Eight of the twenty columns are shown; the others stay in m_races, where OnEntete still writes
  // two of them. This order is the grid's, not the table's: Categorie is grid column 3 but table
  // column 1.
  for (const char* name : {"Code_discipline", "Code_regroupement", "Code_niveau", "Categorie", "Sexe",
                           "Date_epreuve", "Fichier_transfert", "Codex_obligatoire"})
    shown.Add(static_cast<UINT>(m_races->FindColumn(name)));
  m_grid.SetTable(m_races.get(), TRUE, FALSE, &shown);
  m_grid.m_focus->Reset();
  // After SetTable, because the editors are attached to the grid's columns by name.
  AttachRaceEditors();
  m_grid.Invalidate();
}

// Gives each shown column its input. The lists are loaded for the race record first, so the
// choices suit its entity and category grid.
void CParamVsn::AttachRaceEditors() {
  if (!m_base) return;
  if (CSqlRecord* epreuve = RecordOf(m_base, "Epreuve")) {
    m_base->LoadDisciplinesEpreuve(*epreuve);
    m_base->LoadRegroupementsEpreuve(*epreuve);
    m_base->LoadNiveauxEpreuve(*epreuve);
    m_base->LoadCategoriesEpreuve(*epreuve);
  }
  // The key is passed apart from the columns listed because it need not come first: the levels
  // show Ordre before Code, yet Code is the key. A missing table or key leaves the column's input
  // unchanged.
  auto attach = [&](const char* gridColumn, CSqlTable* table, const char* key, const char* columns, int limit) {
    if (!table || table->FindColumn(key) < 0) return;
    CUIntArray list;
    CDWordArray named;
    CGridCtrlTable::ColumnsNamed(table, columns, named);
    for (int i = 0; i < named.GetSize(); ++i) list.Add(static_cast<UINT>(named[i]));
    m_grid.SetColumnInput(gridColumn, new CInputInfoComboTable(limit, table, table->FindColumn(key), &list, 0));
  };
  auto label = [](CSqlTable* t, const char* column, const char* text, int width = 0) {
    if (!t || t->FindColumn(column) < 0) return;
    t->SetLabel(column, cp1252::FromUtf8(text).c_str());
    if (width > 0) t->GetColumn(t->FindColumn(column))->SetWidth(width);
  };
  CSqlTable* regroupement = m_base->GetTable("Regroupement");
  label(regroupement, "Code_international", "C. Inter");
  label(regroupement, "Libelle", "Libellé", 20);
  CSqlTable* niveau = m_base->GetTable("Niveau");
  label(niveau, "Libelle", "Libellé", 20);
  CSqlTable* categorie = m_base->GetTable("Categorie");
  label(categorie, "Libelle", "Libelle", 18);
  label(categorie, "An_min", "Min");
  label(categorie, "An_max", "Max");
  attach("Code_discipline", m_base->GetTable("Discipline"), "Code", "Code, Libelle", 8);
  attach("Code_regroupement", regroupement, "Code", "Code, Code_international, Ordre, Libelle", 8);
  attach("Code_niveau", niveau, "Code", "Ordre, Code, Libelle, Niveau", 8);
  // Takes the copy with the "*" row, so that this extra choice does not enter the base's own
  // category table.
  attach("Categorie", CategoryChoices(), "Code", "Ordre, Code, Libelle, An_min, An_max, Sexe, Type", 8);
  attach("Sexe", m_base->GetTable("Sexe"), "Code", "Code", 1);
  m_grid.SetColumnInput("Date_epreuve", new CInputInfoEdit(0, 10));
  m_grid.SetColumnInput("Fichier_transfert", new CInputInfoEdit(ES_UPPERCASE, 12));
  // Kept as a member and built once, because the editor is given a raw pointer to it.
  if (!m_ouiNon) {
    m_ouiNon = std::make_unique<CSqlTable>();
    Column(*m_ouiNon, "Code", new CSqlVarChar(1));
    Column(*m_ouiNon, "Libellé"_w, new CSqlVarChar(8));
    for (const char* row : {"O|Oui", "N|Non"}) {
      // "O|Oui" splits into the code "O", its first character, and the label "Oui", everything
      // after the bar. The "N" of the other row is the same code that PrepareDefaults and
      // OnInserer set.
      m_ouiNon->GetRecord().SetString("Code", CString(row).Left(1));
      m_ouiNon->GetRecord().SetString("Libellé"_w, CString(row).Mid(2));
      m_ouiNon->AddRow();
    }
  }
  attach("Codex_obligatoire", m_ouiNon.get(), "Code", "Code, Libellé"_w, 1);
}

// Returns the categories on offer plus "*" for all of them. The copy is emptied and refilled
// rather than replaced, so the pointer held by the grid's editor stays valid. Without a Code
// column the base's table itself is returned, and without a table null.
CSqlTable* CParamVsn::CategoryChoices() {
  CSqlTable* categories = m_base ? m_base->GetTable("Categorie") : nullptr;
  if (!categories || categories->FindColumn("Code") < 0) return categories;
  if (!m_categoryChoices) m_categoryChoices.reset(categories->CloneStructure());
  m_categoryChoices->RemoveAllRows();
  categories->CopyRowsTo(*m_categoryChoices, 0);
  const int code = m_categoryChoices->FindColumn("Code");
  bool every = false;
  for (int r = 0; r < m_categoryChoices->GetNbRows(); ++r) every = every || m_categoryChoices->GetStringAt(code, r) == "*";
  // The row is added only when the loaded categories do not already have it, so it cannot appear
  // twice.
  if (!every) {
    CSqlRecord& record = m_categoryChoices->GetRecord();
    // Clears what the record still holds, which would otherwise go into the columns not set here.
    record.SetNullAll();
    record.SetString("Code", "*");
    if (record.Find("Libelle") >= 0) record.SetString("Libelle", "Toutes les Catégories"_w);
    if (record.Find("Ordre") >= 0) record.SetLong("Ordre", 99);
    m_categoryChoices->AddRow();
  }
  return m_categoryChoices.get();
}

void CParamVsn::RefreshRaceGrid() {
  if (!m_grid.m_hWnd) return;
  m_grid.UpdateScrollBars();
  // The number of rows may have changed, so a focus kept from before could point past the last
  // one.
  m_grid.m_focus->Reset();
  m_grid.Invalidate();
}

void CParamVsn::OnInserer() {
  if (!m_races) return;
  CSqlRecord& record = m_races->GetRecord();
  record.SetNullAll();
  // A new race starts as "Non"; its other columns are null. The row goes at the end: with three
  // races it becomes row 3, counted from 0, and the grid scrolls to it.
  record.SetString("Codex_obligatoire", "N");
  m_races->AddRow();
  if (!m_grid.m_hWnd) return;
  m_grid.UpdateScrollBars();
  m_grid.EnsureVisible(m_races->GetNbRows() - 1, 0);
  m_grid.Invalidate();
  m_grid.SetFocus();
}

void CParamVsn::OnSupprimer() {
  if (m_grid.m_hWnd) m_grid.SetFocus();
  // Without a focus the row is -1 and ends in the message, as does a row past the end.
  const int row = m_grid.m_focus ? m_grid.m_focus->m_row : -1;
  if (!m_races || row < 0 || row >= m_races->GetNbRows()) {
    ShowMessageBox("Aucune Ligne sélectionnée ! "_w, "Information Suppression", MB_OK | MB_ICONINFORMATION);
    return;
  }
  // No is the default button, so a hasty Enter deletes nothing.
  if (ShowMessageBox("Confirmation Suppression ?", "Confirmation", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
      IDYES)
    return;
  // Takes the row out of m_races; this handler does not call Save.
  m_races->RemoveRows(row);
  RefreshRaceGrid();
  m_grid.SetFocus();
}

LRESULT CParamVsn::OnGridCellChanged(WPARAM, LPARAM lParam) {
  if (!m_races || m_grid.m_columns.empty()) return 0;
  // The message packs the grid column in the low word and the row in the high word. A column past
  // the last is brought back to it before it serves as an index.
  int column = LOWORD(lParam);
  const int row = HIWORD(lParam);
  const int last = static_cast<int>(m_grid.m_columns.size()) - 1;
  column = column < 0 ? 0 : column > last ? last : column;
  // The grid shows the columns in an order of its own, so its column is translated before the
  // comparison. A change of category or sex redraws the whole row, not just the cell.
  const int tableColumn = m_grid.m_columns[static_cast<size_t>(column)]->m_tableColumn;
  if (tableColumn == m_races->FindColumn("Categorie") || tableColumn == m_races->FindColumn("Sexe"))
    m_grid.DrawRow(row);
  return 0;
}

// ---- the buttons

void CParamVsn::OnEnregistrer() {
  // The message appears on success only; a refused save shows nothing from here.
  if (Save()) ShowMessageBox("Enregistrement Effectué ! "_w, kInfo, MB_OK | MB_ICONINFORMATION);
}

// Saves, then opens the header that suits the activity. The tests run from special to general:
// speed, jumping, nordic, and alpine for all that remains.
void CParamVsn::OnEntete() {
  if (!Save()) return;
  const CString activite = m_base->GetCodeActivite();
  const CString discipline = m_base->GetCodeDiscipline();
  // "CN" counts as jumping only with discipline "S"; with another discipline it goes on to the
  // nordic test. Jumping must therefore be tested first.
  const bool jumping = activite == "SAUT" || (activite == "CN" && discipline == "S");
  if (activite == "SS") {
    CEnteteVitesse header(this);
    header.DoModal();
    RefreshRaceGrid();
    return;
  }
  if (jumping) {
    CEnteteSaut header(this);
    header.DoModal();
    return;
  }
  if (IsActiviteNordique(activite)) {
    CEnteteFond header(this);
    header.DoModal();
    RefreshRaceGrid();
    return;
  }
  OpenAlpineHeader();
  CSqlRecord* epreuve = RecordOf(m_base, "Epreuve");
  if (epreuve && m_races) {
    // Read after the header has closed, so that they include what was changed there.
    const CString haut = RecordText(*epreuve, "Point_haut");
    const CString bas = RecordText(*epreuve, "Point_bas");
    // The header is race 1's: the other races keep their own settings.
    const CFormRace form(*epreuve, *m_base->GetTable("Epreuve"));
    for (int r = 0; r < m_races->GetNbRows(); ++r) {
      // Only the row of the race held in the race record takes the two heights, so that m_races
      // agrees with the header just edited.
      if (!form.Is(*m_races, r)) continue;
      m_races->SetString("Point_haut", r, haut);
      m_races->SetString("Point_bas", r, bas);
    }
  }
  // SendMessage returns only when the host has handled the news. It is sent on the alpine path
  // alone, and only for an event that has a code.
  if (!TextOf(m_base, "Evenement", "Code").IsEmpty() && m_host && m_host->m_hWnd)
    ::SendMessage(m_host->m_hWnd, kHostEventUpdated, 0, 0);
}

void CParamVsn::OnListe() {
  // F10 comes here too: where the button is off (the federation's cloud
  // chooses the list) the key does nothing either.
  if (!m_btnListe.IsWindowEnabled()) return;
  // Once before the list opens and again below, after a confirmed choice, to write what that
  // dialog left in the records. Cancelling skips the second save and keeps the title.
  if (!Save()) return;
  CListeInscription dialog(this, m_base, TextOf(m_base, "Evenement", "Code_liste"));
  if (dialog.DoModal() != IDOK) return;
  UpdateTitle();
  Save();
}

void CParamVsn::OnContact() {
  if (!m_base) return;
  // The contact is loaded for the race's event before the texts below are read. An empty event
  // code becomes 0 through atoi.
  m_base->LoadEvenementContact(std::atoi(TextOf(m_base, "Epreuve", "Code_evenement")));
  auto c = [&](const char* column) { return TextOf(m_base, "Evenement_Contact", column); };
  const CString eol = "\r\n";
  // Every line is written even when its column is empty, so the layout stays the same and a
  // missing number shows as a label alone.
  const CString text = c("Identite") + eol + eol + c("Adresse1") + eol + c("Adresse2") + eol + c("Code_postal") +
                       " " + c("Ville") + eol + eol + "Tel1 : " + c("Tel1") + eol + "Tel2 : " + c("Tel2") + eol +
                       "Portable : " + c("TelP") + eol + "Fax : " + c("Fax") + eol + eol + "Email : " + c("Email") +
                       eol + "Web : " + c("Site") + eol;
  CIntervenantInfo dialog(this, text);
  dialog.DoModal();
}

void CParamVsn::OnTicketCourse() {
  const CString code = TextOf(m_base, "Evenement", "Code");
  // An event without a code has no tickets to offer, so the key and the button do nothing.
  if (code.IsEmpty()) return;
  CTicketCourseDlg dialog(this, m_base, std::atoi(code));
  dialog.DoModal();
}

// The result is true however the header was closed, so it does not tell whether anything was
// changed there.
bool CParamVsn::OpenAlpineHeader() {
  CEnteteAlpin header(this);
  header.DoModal();
  return true;
}
