/*
 * Edits the relay teams of one event in a window with a grid of runners, a form of four legs and a
 * grid of teams. A team is a row of Resultat whose Code_coureur begins with "EQU"; its legs are
 * rows of Resultat_Equipe under the same code, lettered in Numero. LoadTeams and LoadCompetitors
 * fill the grids, LoadTeamForm shows the selected team, and the runner, search and swap commands
 * change the fields alone until AddOrModifyTeam writes them in one transaction. The loaded tables
 * follow the database after a successful write. m_filling is up while code writes the fields, so
 * that those changes are not taken for typing.
 */
#include "competitors/relay/ConcurRelais.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "competitors/CompetitorCodes.h"
#include "competitors/relay/RelayMakers.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "results/WriteBack.h"
#include "sources/GridAdherent.h"
#include "start/AffectationDossard.h"
#include "start/ValueDialogs.h"
#include "sources/VirtualTableCoureur.h"
#include "sql/SqlColumnText.h"
#include "sql/SqlData.h"
#include "sql/SqlDate.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlText.h"
#include "sql/registry/SqlDriver.h"

IMPLEMENT_DYNAMIC(CConcurRelais, CResizingDialog)

const int CConcurRelais::kCodeIds[kFormLegs] = {1391, 1394, 1395, 1398};
// The six id tables run in parallel: index i is leg 'A' + i in each, so 1342 here is the name of
// leg B. The template, OnInitDialog and OnCommand all rely on that shared index.
const int CConcurRelais::kNameIds[kFormLegs] = {1341, 1342, 1344, 1346};
const int CConcurRelais::kSexIds[kFormLegs] = {1388, 1392, 1396, 1400};
const int CConcurRelais::kCategIds[kFormLegs] = {1403, 1407, 1410, 1413};
const int CConcurRelais::kZoneIds[kFormLegs] = {1558, 1024, 1026, 1027};
const int CConcurRelais::kPointIds[kFormLegs] = {1979, 1980, 1983, 1985};

namespace {

const char kInformation[] = "Information Relais";
// The order is that of the three zone radios and of the column arrays in UpdateTeamZones and
// RegisterRunner. The words themselves are stored in Zone_Groupe, so a changed spelling would no
// longer be recognised in the records already saved.
const char* const kZoneWords[] = {"Nation", "Comité", "Club"};
// Each leg is named by one capital letter, so the count stops at "Z".
const int kMaxLegs = 26;

// An index outside 0 to 2, such as the -1 of a radio group with nothing checked, gives "Nation".
// The literals are UTF-8 and the windows and records work in cp1252, hence the conversion, without
// which "Comité" would not match its stored form.
CString ZoneWord(int zone) { return cp1252::FromUtf8(kZoneWords[zone >= 0 && zone < 3 ? zone : 0]).c_str(); }

// Legs count from 1 here: 1 gives character 65, "A", and 26 gives 90, "Z". The field arrays count
// from 0, which is why callers looping over them pass i + 1.
CString LegLetter(int leg) {
  CString letter;
  letter.Format("%c", 64 + leg);
  return letter;
}

CString Int(int n) {
  CString text;
  text.Format("%-d", n);
  return text;
}

// An empty field is stored as null, not as an empty string, and a column the record lacks is
// passed over without error.
void SetText(CSqlRecord& record, const char* column, const CString& text) {
  if (record.Find(column) < 0) return;
  if (text.IsEmpty())
    record.SetNull(column);
  else
    record.SetString(column, text);
}

// The order of the add calls is the order of the controls in the dialog, which decides the tab
// order and, with WS_GROUP, where each radio group begins and ends.
DialogTemplate RelaisTemplate() {
  DialogTemplate t;
  t.id = IDD_CONCUR_RELAIS;
  t.caption = "Inscription des Equipes / Relais ";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 540;
  t.cy = 402;
  const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  auto add = [&](int id, const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy) {
    t.controls.push_back({id, cls, cp1252::FromUtf8(text).c_str(), style, x, y, cx, cy});
  };
  add(IDC_RELAIS_CONCURRENTS, "CGridTable", "", WS_TABSTOP | WS_BORDER, 4, 4, 532, 100);
  add(-1, "Static", "Nombre de Relais ", 0, 4, 110, 70, 10);
  add(IDC_RELAIS_NOMBRE, "Edit", "", edit | ES_NUMBER, 74, 108, 18, 12);
  add(-1, "Static", "Nombre de Tours", 0, 94, 110, 66, 10);
  add(IDC_RELAIS_TOURS, "Edit", "", edit | ES_NUMBER, 160, 108, 18, 12);
  // WS_GROUP opens the zone radios here and the one on the "Mise à Jour" button closes them.
  // DDX_Radio numbers the buttons of the group in this order, 0 to 2, so another radio slipped in
  // between would shift the zone indexes.
  add(IDC_RELAIS_NATION, "Button", "Nation", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 184, 109, 40, 10);
  add(IDC_RELAIS_COMITE, "Button", "Comité", BS_AUTORADIOBUTTON, 226, 109, 40, 10);
  add(IDC_RELAIS_CLUB, "Button", "Club", BS_AUTORADIOBUTTON, 268, 109, 36, 10);
  add(IDC_RELAIS_MISE_A_JOUR, "Button", "Mise à Jour", WS_TABSTOP | WS_GROUP, 306, 106, 60, 16);
  add(IDC_RELAIS_INSCRIRE, "Button", "Inscrire (@F5@)", WS_TABSTOP, 378, 106, 76, 16);
  add(IDC_RELAIS_INVERSION, "Button", "Inversion (@F9@)", WS_TABSTOP, 460, 106, 76, 16);
  add(-1, "Static", "Dossard", 0, 10, 140, 32, 10);
  add(IDC_RELAIS_DOSSARD, "Edit", "", edit | ES_NUMBER, 42, 138, 30, 12);
  add(-1, "Static", "Nom", 0, 76, 140, 20, 10);
  add(IDC_RELAIS_NOM, "Edit", "", edit, 98, 138, 150, 12);
  add(-1, "Static", "Catégorie", 0, 252, 140, 38, 10);
  add(IDC_RELAIS_CATEG, "ComboBox", "", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 290, 138, 56, 100);
  add(-1, "Static", "Sexe", 0, 352, 140, 20, 10);
  add(IDC_RELAIS_SEXE, "ComboBox", "", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 372, 138, 34, 100);
  add(-1, "Static", "Distance", 0, 412, 140, 32, 10);
  add(IDC_RELAIS_DISTANCE, "Edit", "", edit, 444, 138, 34, 12);
  add(-1, "Static", "Points", 0, 482, 140, 24, 10);
  add(IDC_RELAIS_POINTS, "Edit", "", edit, 506, 138, 26, 12);
  add(-1, "Static", "Code", 0, 40, 156, 60, 10);
  add(-1, "Static", "Nom", 0, 110, 156, 60, 10);
  add(-1, "Static", "Sexe", 0, 270, 156, 26, 10);
  add(-1, "Static", "Catégorie", 0, 300, 156, 46, 10);
  // This heading has an id of its own because ApplyZoneGroupe rewrites it with the chosen zone
  // word; the other headings are fixed.
  add(IDC_RELAIS_ZONE_TITRE, "Static", "Nation", 0, 350, 156, 86, 10);
  add(-1, "Static", "Points", 0, 440, 156, 50, 10);
  const int radios[CConcurRelais::kFormLegs] = {IDC_RELAIS_A, IDC_RELAIS_B, IDC_RELAIS_C, IDC_RELAIS_D};
  // The four radios first: one group, which the first code field ends.
  for (int i = 0; i < CConcurRelais::kFormLegs; ++i)
    add(radios[i], "Button", LegLetter(i + 1), BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0), 10,
        169 + i * 20, 26, 10);
  for (int i = 0; i < CConcurRelais::kFormLegs; ++i) {
    // Rows are 20 units apart: leg D starts at 168 + 3 * 20 = 228 and ends at 240, inside the
    // group box that closes at 252. A fifth row would start at 248 and run over its edge.
    const int y = 168 + i * 20;
    add(CConcurRelais::kCodeIds[i], "Edit", "", edit | (i == 0 ? WS_GROUP : 0), 40, y, 66, 12);
    add(CConcurRelais::kNameIds[i], "Edit", "", edit, 110, y, 156, 12);
    add(CConcurRelais::kSexIds[i], "Edit", "", edit, 270, y, 26, 12);
    add(CConcurRelais::kCategIds[i], "Edit", "", edit, 300, y, 46, 12);
    add(CConcurRelais::kZoneIds[i], "Edit", "", edit, 350, y, 86, 12);
    add(CConcurRelais::kPointIds[i], "Edit", "", edit, 440, y, 50, 12);
  }
  add(IDC_RELAIS_EQUIPES, "CGridTable", "", WS_TABSTOP | WS_BORDER, 4, 256, 532, 120);
  add(IDC_RELAIS_AJOUTER, "Button", "Ajouter (@F6@)", WS_TABSTOP, 4, 382, 74, 16);
  add(IDC_RELAIS_SUPPRIMER, "Button", "Suppression (@F7@)", WS_TABSTOP, 82, 382, 74, 16);
  add(IDC_RELAIS_DOSSARDS, "Button", "Dossard (@F8@)", WS_TABSTOP, 160, 382, 74, 16);
  add(IDC_RELAIS_CONCUR, "Button", "Concurrents (@F12@)", WS_TABSTOP, 238, 382, 80, 16);
  add(IDC_RELAIS_EDITION, "Button", "Edition (@F11@)", WS_TABSTOP, 322, 382, 74, 16);
  add(IDCANCEL, "Button", "Sortie (@Esc@)", WS_TABSTOP, 462, 382, 74, 16);
  // Last, so that it lies under the team form and is painted first.
  add(-1, "Button", "Equipe", BS_GROUPBOX, 4, 126, 532, 126);
  return t;
}
// Runs during static initialisation, before any window is made. The id tables the template reads
// are constants, so they already hold their values then.
const DialogTemplateRegistration kRelaisReg(RelaisTemplate());

// A missing control or one without a window reads as empty text, so the callers can treat it as a
// field left blank.
CString WindowText(CWnd* w) {
  CString text;
  if (w && w->m_hWnd) w->GetWindowText(text);
  return text;
}

}  // namespace

// The relay settings are read here, before the window exists, so that the members are ready when
// the first exchange puts them into the controls. Without a base, or without its Epreuve_Nordique
// table, the members keep their initial values.
CConcurRelais::CConcurRelais(CWnd* parent, CBase* base)
    : CResizingDialog(IDD_CONCUR_RELAIS, parent), m_base(base), m_competitors("Resultat") {
  m_anchors.Add(MakeAnchor(IDC_RELAIS_CONCURRENTS, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_RELAIS_EQUIPES, ANCHOR_LEFT | ANCHOR_BOTTOM | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  for (int id : {IDC_RELAIS_AJOUTER, IDC_RELAIS_SUPPRIMER, IDC_RELAIS_EDITION, IDC_RELAIS_DOSSARDS, IDC_RELAIS_CONCUR})
    m_anchors.Add(MakeAnchor(static_cast<UINT>(id), ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  // The function keys call the same methods as the buttons handled in OnCommand, so both ways must
  // stay in step with the key shown in each caption. F3 is the exception: the search has no
  // button.
  m_keyBindings.Add(new CKeyDialog(VK_F3, 0, 0, 0, &CConcurRelais::SearchSupportList));
  m_keyBindings.Add(new CKeyDialog(VK_F5, 0, 0, 0, &CConcurRelais::RegisterRunner));
  m_keyBindings.Add(new CKeyDialog(VK_F6, 0, 0, 0, &CConcurRelais::AddOrModifyTeam));
  m_keyBindings.Add(new CKeyDialog(VK_F7, 0, 0, 0, &CConcurRelais::DeleteTeam));
  m_keyBindings.Add(new CKeyDialog(VK_F8, 0, 0, 0, &CConcurRelais::AssignBibs));
  m_keyBindings.Add(new CKeyDialog(VK_F9, 0, 0, 0, &CConcurRelais::SwapLegs));
  m_keyBindings.Add(new CKeyDialog(VK_F11, 0, 0, 0, &CConcurRelais::ShowEditions));
  m_keyBindings.Add(new CKeyDialog(VK_F12, 0, 0, 0, &CConcurRelais::ShowCompetitors));

  if (!m_base) return;
  m_base->LoadEpreuveNordique(m_base->GetCodeEvenement());
  CSqlTable* nordique = m_base->GetTable("Epreuve_Nordique");
  if (!nordique) return;
  const CSqlRecord& record = nordique->GetRecord();
  // "Equipe" holds the number of legs and "Point_p" the number of laps; ApplyRelaySettings writes
  // them back under the same names. A column that is not there gives a negative index, tested
  // before each use.
  const int equipe = record.Find("Equipe"), tours = record.Find("Point_p"), zone = record.Find("Zone_Groupe");
  // A stored count wins, even 0. Only a null or absent one takes the default: 2 legs for the
  // discipline TEA-SP, 4 for the others.
  if (equipe >= 0 && !record.IsNullAt(equipe))
    m_nbRelais = record.GetValueAt(equipe)->GetLong();
  else
    m_nbRelais = m_base->GetEpreuveText("Code_discipline") == "TEA-SP" ? 2 : 4;
  if (tours >= 0 && !record.IsNullAt(tours)) m_nbTours = record.GetValueAt(tours)->GetLong();
  // The zone is stored as a word, so it is turned back into the radio's index by comparison. An
  // empty or unknown word gives 0, the nation.
  const CString word = zone >= 0 ? record.GetStringAt(zone) : CString();
  m_zoneGroupe = word == ZoneWord(1) ? 1 : word == ZoneWord(2) ? 2 : 0;
}

// The body of a destructor runs before the members are destroyed, so the grid windows go while
// m_competitors, which the first grid shows, still exists.
CConcurRelais::~CConcurRelais() {
  if (m_gridCompetitors.m_hWnd) m_gridCompetitors.DestroyWindow();
  if (m_gridTeams.m_hWnd) m_gridTeams.DestroyWindow();
}

// The leg fields have no entry here: they are read and written through the m_leg pointers.
// UpdateData(TRUE) therefore refreshes the team's fields, the settings and the radios, but no
// member for a leg.
void CConcurRelais::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_RELAIS_CATEG, m_comboCateg);
  DDX_Control(dx, IDC_RELAIS_SEXE, m_comboSexe);
  DDX_Control(dx, IDC_RELAIS_INSCRIRE, m_btnInscrire);
  DDX_Control(dx, IDC_RELAIS_INVERSION, m_btnInversion);
  DDX_Control(dx, IDC_RELAIS_AJOUTER, m_btnAjouter);
  DDX_Control(dx, IDC_RELAIS_SUPPRIMER, m_btnSupprimer);
  DDX_Control(dx, IDC_RELAIS_DOSSARDS, m_btnDossard);
  DDX_Control(dx, IDC_RELAIS_CONCUR, m_btnConcur);
  DDX_Control(dx, IDC_RELAIS_EDITION, m_btnEdition);
  DDX_Control(dx, IDCANCEL, m_btnSortie);
  DDX_Text(dx, IDC_RELAIS_NOMBRE, m_nbRelais);
  DDX_Text(dx, IDC_RELAIS_TOURS, m_nbTours);
  // Gives the position of the checked button in its group, or -1 when none is checked; the code
  // that indexes an array with it guards against that.
  DDX_Radio(dx, IDC_RELAIS_NATION, m_zoneGroupe);
  DDX_Radio(dx, IDC_RELAIS_A, m_relaisCourant);
  DDX_Text(dx, IDC_RELAIS_NOM, m_strNom);
  DDX_Text(dx, IDC_RELAIS_DOSSARD, m_strDossard);
  DDX_Text(dx, IDC_RELAIS_DISTANCE, m_strDistance);
  DDX_Text(dx, IDC_RELAIS_POINTS, m_strPoints);
  DDX_CBString(dx, IDC_RELAIS_CATEG, m_strCateg);
  DDX_CBString(dx, IDC_RELAIS_SEXE, m_strSexe);
  // This method runs at every UpdateData, but a grid may be attached to its placeholder's window
  // only once, hence the test of its handle.
  if (!m_gridCompetitors.m_hWnd)
    if (CWnd* placeholder = GetDlgItem(IDC_RELAIS_CONCURRENTS)) m_gridCompetitors.Attach(placeholder->m_hWnd);
  if (!m_gridTeams.m_hWnd)
    if (CWnd* placeholder = GetDlgItem(IDC_RELAIS_EQUIPES)) m_gridTeams.Attach(placeholder->m_hWnd);
}

// The order matters: the tables get their columns and rows before the grids are given them, and
// the leg pointers are set before the three calls at the end that use them.
BOOL CConcurRelais::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  if (!m_base) return TRUE;
  CSqlTable* resultat = m_base->GetTable("Resultat");
  CSqlTable* equipes = m_base->GetTable("Resultat_Equipe");
  if (!resultat || !equipes) return TRUE;

  // The runners need a table of their own. The base's "Resultat" holds only the teams here, though
  // both are rows of the same database table, so the columns are copied from its record.
  m_competitors.InsertColumns(0, resultat->GetRecord());
  m_competitors.SetLabel("Dossard", "Dos.");
  m_competitors.SetLabel("Code_coureur", "Code");
  const std::pair<const char*, int> widths[] = {{"Dossard", 3}, {"Code_coureur", 10}, {"Nom", 18}, {"Prenom", 8},
                                                {"Sexe", 2},    {"An", 4},            {"Categ", 5}, {"Point", 5}};
  for (const auto& [column, width] : widths)
    if (m_competitors.FindColumn(column) >= 0) m_competitors.GetColumn(m_competitors.FindColumn(column))->SetWidth(width);
  m_competitors.SetFormat("Point", "%6.2lf");
  LoadCompetitors();
  // The grid shows the columns in the order of this list, not in that of the table. A name the
  // table lacks is left out.
  CUIntArray columns;
  for (const char* column : {"Nom", "Prenom", "Sexe", "An", "Categ", "Nation", "Comite", "Club", "Dossard",
                             "Code_coureur", "Point", "Groupe", "Equipe", "Critere"})
    if (m_competitors.FindColumn(column) >= 0) columns.Add(static_cast<UINT>(m_competitors.FindColumn(column)));
  m_gridCompetitors.SetTable(&m_competitors, TRUE, FALSE, &columns);
  m_gridCompetitors.SetSelectionMode(GridTableSingleRow, TRUE);

  // Fills the base's Resultat with the teams alone, before that table is given to the second grid.
  LoadTeams();
  resultat->SetLabel("Nom", "Nom - Equipe");
  CUIntArray teamColumns;
  for (const char* column : {"Dossard", "Nom", "Categ", "Sexe", "Point"})
    if (resultat->FindColumn(column) >= 0) teamColumns.Add(static_cast<UINT>(resultat->FindColumn(column)));
  m_gridTeams.SetTable(resultat, TRUE, FALSE, &teamColumns);
  m_gridTeams.SetSelectionMode(GridTableSingleRow, TRUE);

  m_base->LoadEpreuves(m_base->GetCodeEvenement());
  if (CSqlTable* epreuves = m_base->GetTable("Epreuve")) {
    for (int r = 0; r < epreuves->GetNbRows(); ++r) m_comboCateg.AddString(epreuves->GetString("Code_categorie", r));
    m_base->LoadCategoriesTypeCEpreuve(epreuves->GetRecord());
    const CString format = m_base->GetFormatTempsDiscipline(epreuves->GetRecord());
    if (resultat->FindColumn("Tps") >= 0) resultat->SetFormat("Tps", format);
    if (m_competitors.FindColumn("Tps") >= 0) m_competitors.SetFormat("Tps", format);
  }
  for (const char* sexe : {"F", "M", "T"}) m_comboSexe.AddString(sexe);

  // The controls exist only once the base class has initialised the dialog, so the pointers cannot
  // be taken in the constructor.
  for (int i = 0; i < kFormLegs; ++i) {
    m_legCode[i] = GetDlgItem(kCodeIds[i]);
    m_legName[i] = GetDlgItem(kNameIds[i]);
    m_legSex[i] = GetDlgItem(kSexIds[i]);
    m_legCateg[i] = GetDlgItem(kCategIds[i]);
    m_legZone[i] = GetDlgItem(kZoneIds[i]);
    m_legPoints[i] = GetDlgItem(kPointIds[i]);
  }
  // Reads the counts back from the fields and saves them, so opening the window already stores the
  // defaults chosen by the constructor. It comes before ApplyZoneGroupe, whose Update needs the
  // settings row that this call saves.
  ApplyRelaySettings();
  ApplyZoneGroupe();
  LoadTeamForm();
  return TRUE;
}

BOOL CConcurRelais::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // A new selection in the team grid discards what was typed in the form: LoadTeamForm rewrites
  // the leg fields, the name, the bib and the points without asking.
  if (id == IDC_RELAIS_EQUIPES && code == GRIDTABLE_SELCHANGE) {
    LoadTeamForm();
    return TRUE;
  }
  // The counts are applied when the focus leaves their field and not at each keystroke, as a
  // half-typed number would be saved and would enable the wrong legs.
  if (code == EN_KILLFOCUS && (id == IDC_RELAIS_NOMBRE || id == IDC_RELAIS_TOURS)) {
    ApplyRelaySettings();
    return TRUE;
  }
  // Setting a field's text from code also sends EN_CHANGE. Without the m_filling test, loading a
  // team would start the search by name and move the selection in the runners' grid.
  if (code == EN_CHANGE && !m_filling)
    for (int i = 0; i < kFormLegs; ++i)
      if (id == kNameIds[i]) {
        FindCompetitorByName(i);
        return TRUE;
      }
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_RELAIS_NATION:
      case IDC_RELAIS_COMITE:
      case IDC_RELAIS_CLUB: ApplyZoneGroupe(); return TRUE;
      case IDC_RELAIS_MISE_A_JOUR: UpdateTeamZones(); return TRUE;
      case IDC_RELAIS_INSCRIRE: RegisterRunner(); return TRUE;
      case IDC_RELAIS_INVERSION: SwapLegs(); return TRUE;
      case IDC_RELAIS_AJOUTER: AddOrModifyTeam(); return TRUE;
      case IDC_RELAIS_SUPPRIMER: DeleteTeam(); return TRUE;
      case IDC_RELAIS_DOSSARDS: AssignBibs(); return TRUE;
      case IDC_RELAIS_CONCUR: ShowCompetitors(); return TRUE;
      case IDC_RELAIS_EDITION: ShowEditions(); return TRUE;
      default: break;
    }
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}

// Takes the event's rows that are not teams. The order by name is also the order in which
// FindCompetitorByName looks for its first match.
void CConcurRelais::LoadCompetitors() {
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!engine || !m_base) return;
  engine->SelectInto(&m_competitors,
                     "Select * From Resultat Where Code_evenement = " + Int(m_base->GetCodeEvenement()) +
                         " And Code_coureur Not Like 'EQU%'  Order By Nom,Prenom ",
                     true, -1, 10);
}

// Loads teams and legs together, since LoadTeamForm matches them in memory by Code_coureur.
// Reloading only one of the two could show a team without its legs.
void CConcurRelais::LoadTeams() {
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!engine || !m_base) return;
  const CString code = Int(m_base->GetCodeEvenement());
  if (CSqlTable* resultat = m_base->GetTable("Resultat"))
    engine->SelectInto(resultat,
                       "Select * From Resultat Where Code_evenement = " + code +
                           " And Code_coureur Like 'EQU%'  Order By Nom,Prenom ",
                       true, -1, 10);
  if (CSqlTable* equipes = m_base->GetTable("Resultat_Equipe"))
    engine->SelectInto(equipes, "Select * From Resultat_Equipe Where Code_evenement = " + code, true, -1, 10);
}

// Gives -1 when no team is selected. The row is also checked against the present number of rows,
// as the grid keeps its selection apart from the table.
int CConcurRelais::SelectedTeam() const {
  CSqlTable* resultat = m_base ? m_base->GetTable("Resultat") : nullptr;
  const int row = m_gridTeams.m_selectedRow;
  return resultat && row >= 0 && row < resultat->GetNbRows() ? row : -1;
}

void CConcurRelais::LoadTeamForm() {
  // Stays up until the last UpdateData below, since the name fields are both cleared and filled in
  // between.
  m_filling = true;
  // All four legs are emptied first, because a team may have fewer stored legs than the form has
  // rows and would otherwise keep the names of the team shown before.
  for (int i = 0; i < kFormLegs; ++i)
    for (CWnd* w : {m_legCode[i], m_legName[i], m_legSex[i], m_legCateg[i], m_legZone[i], m_legPoints[i]})
      if (w) w->SetWindowText("");
  const int team = SelectedTeam();
  // Category, sex and distance are not emptied here, so they carry over from the last team shown
  // to the next new one.
  if (team < 0) {
    m_strDossard.Empty();
    m_strNom.Empty();
    m_strPoints.Empty();
    m_btnAjouter.SetWindowText("Ajouter (@F6@)");
  } else {
    m_btnAjouter.SetWindowText("Modifier (@F6@)");
    const CSqlTable& resultat = *m_base->GetTable("Resultat");
    m_strDossard = resultat.GetString("Dossard", team);
    m_strNom = resultat.GetString("Nom", team);
    m_strCateg = resultat.GetString("Categ", team);
    m_strSexe = resultat.GetString("Sexe", team);
    m_strDistance = resultat.GetString("Distance", team);
    m_strPoints = resultat.IsNull("Point", team) ? CString() : resultat.GetString("Point", team);
    const CString code = resultat.GetString("Code_coureur", team);
    const CSqlTable& legs = *m_base->GetTable("Resultat_Equipe");
    for (int r = 0; r < legs.GetNbRows(); ++r) {
      if (legs.GetString("Code_coureur", r) != code) continue;
      const CString numero = legs.GetString("Numero", r);
      // The form has fields for A to D only; a leg "E" is stored but not shown. The length test
      // also keeps out an empty Numero, which has no first character.
      if (numero.GetLength() != 1 || numero[0] < 'A' || numero[0] > 'D') continue;
      const int i = numero[0] - 'A';
      m_legCode[i]->SetWindowText(legs.GetString("Matric", r));
      m_legName[i]->SetWindowText(legs.GetString("Nom", r));
      m_legSex[i]->SetWindowText(legs.GetString("Sexe", r));
      m_legCateg[i]->SetWindowText(legs.GetString("Categ", r));
      // The leg's Club column holds whichever zone is in use, nation, committee or club;
      // UpdateTeamZones relies on this when it copies it to the team.
      m_legZone[i]->SetWindowText(legs.GetString("Club", r));
      m_legPoints[i]->SetWindowText(legs.GetString("Point", r));
    }
  }
  UpdateData(FALSE);
  m_filling = false;
  if (m_btnAjouter.m_hWnd) m_btnAjouter.Invalidate();
}

// Called after UpdateData(TRUE), so the members hold what is on screen, while the leg fields are
// read straight from their windows. It stops at the first error with a message, and both writers
// call it before they touch a record.
bool CConcurRelais::CheckForm() {
  // A count typed but not yet applied (F6 with the focus still in it) would
  // write legs past "Z".
  if (m_nbRelais < 0 || m_nbRelais > kMaxLegs) {
    ShowMessageBox("Nombre de Relais Incorrect (0 à 26) ! "_w, kInformation);
    return false;
  }
  double value = 0;
  if (!m_strPoints.IsEmpty() && !ReadDecimal(m_strPoints, value)) {
    ShowMessageBox("Points de l'Equipe Incorrects ! ", kInformation);
    return false;
  }
  // Only the legs in use that also have fields are checked: with a count of 2, text left in C and
  // D is ignored, and with 6 the check ends at D.
  for (int i = 0; i < std::min(m_nbRelais, static_cast<int>(kFormLegs)); ++i) {
    const CString points = WindowText(m_legPoints[i]);
    if (!points.IsEmpty() && !ReadDecimal(points, value)) {
      ShowMessageBox("Points du Relais " + LegLetter(i + 1) + " Incorrects ! ", kInformation);
      return false;
    }
    const CString code = WindowText(m_legCode[i]);
    // The runner code is stored as a number: one beyond its column would wrap.
    CSqlTable* legs = m_base ? m_base->GetTable("Resultat_Equipe") : nullptr;
    // When the column cannot be found, the index stays at -1 and the code is tested for digits
    // alone. An empty code passes, so a leg may be known by its name only.
    const int matric = legs ? legs->FindColumn("Matric") : -1;
    if (!code.IsEmpty() && (!IsAllDigits(code) || (matric >= 0 && FitOfColumnText(*legs->GetColumn(matric), code) !=
                                                                      ColumnTextFit::Fits))) {
      ShowMessageBox("Code du Relais " + LegLetter(i + 1) + " Incorrect ! ", kInformation);
      return false;
    }
  }
  return true;
}

namespace {

// One team's writes as one transaction of the engine; false (rolled back)
// on the first that fails.
template <class Steps>
bool InOneTransaction(CSqlEngine* engine, Steps steps) {
  // Without an engine, or when the transaction cannot begin, the steps are not run at all and
  // there is nothing to roll back.
  if (!engine || !engine->Begin()) return false;
  // Commit is reached only when the steps return true. A commit that fails falls through to the
  // rollback like a failed step, so true means that everything is written.
  if (steps() && engine->Commit()) return true;
  engine->Rollback();
  return false;
}

const char kNotWritten[] = "Enregistrement de l'Equipe impossible : rien n'a été écrit ! ";

}  // namespace

void CConcurRelais::FillTeamRecord(CSqlRecord& team) const {
  SetText(team, "Dossard", m_strDossard);
  SetText(team, "Nom", m_strNom);
  SetText(team, "Categ", m_strCateg);
  SetText(team, "Sexe", m_strSexe);
  SetText(team, "Distance", m_strDistance);
  double points = 0;
  // When no number can be read from the points field, the team gets the sum of its legs. A number
  // typed by hand takes precedence over that sum.
  if (!ReadDecimal(m_strPoints, points)) points = ComputeTeamPoints();
  team.SetDouble("Point", points);
}

// Leg k (from 1) of the team; legs past the form's four carry their keys only.
void CConcurRelais::FillLegRecord(CSqlRecord& leg, const CString& event, const CString& code, int k) const {
  leg.SetString("Code_evenement", event);
  leg.SetString("Code_coureur", code);
  leg.SetString("Numero", LegLetter(k));
  // What the remaining columns of leg E hold is thus up to the caller: AddOrModifyTeam has set
  // them to null beforehand, while ModifyTeam has loaded the stored row.
  if (k > kFormLegs) return;
  const int i = k - 1;
  SetText(leg, "Matric", WindowText(m_legCode[i]));
  SetText(leg, "Nom", WindowText(m_legName[i]));
  SetText(leg, "Sexe", WindowText(m_legSex[i]));
  SetText(leg, "Categ", WindowText(m_legCateg[i]));
  SetText(leg, "Club", WindowText(m_legZone[i]));
  double value = 0;
  // A leg without points is stored as null; the 600 it counts for in ComputeTeamPoints goes into
  // the team's total only.
  if (ReadDecimal(WindowText(m_legPoints[i]), value))
    leg.SetDouble("Point", value);
  else
    leg.SetNull("Point");
}

void CConcurRelais::AddOrModifyTeam() {
  // The same test sets the button's caption in LoadTeamForm, so "Ajouter" and "Modifier" match
  // what F6 does.
  if (SelectedTeam() >= 0) {
    ModifyTeam();
    return;
  }
  if (!UpdateData(TRUE) || !CheckForm()) return;
  // Only a new team gets a name made from its runners. ModifyTeam refuses an empty name instead of
  // making one.
  if (m_strNom.IsEmpty()) m_strNom = ComposeTeamName();
  if (m_strNom.IsEmpty()) {
    ShowMessageBox("Nom de l'Equipe Vide ! ", kInformation);
    return;
  }
  CSqlTable* resultat = m_base->GetTable("Resultat");
  CSqlTable* equipes = m_base->GetTable("Resultat_Equipe");
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  const CString event = Int(m_base->GetCodeEvenement());
  CString code;
  // One above the highest number loaded: after EQU1 and EQU3 comes EQU4, and the first team of an
  // event is EQU1.
  code.Format("EQU%lld", GetLastTeamNumber() + 1);

  CSqlRecord& team = resultat->GetRecord();
  // The record belongs to the table and still holds the last row used, so it is emptied before the
  // form's values are put in.
  team.SetNullAll();
  team.SetString("Code_evenement", event);
  team.SetString("Code_coureur", code);
  FillTeamRecord(team);
  // The copy keeps the row as it was sent, to be added to the loaded table once the transaction
  // has succeeded.
  const CSqlRecord teamCopy(team);

  std::vector<CSqlRecord> legs;
  CSqlRecord& leg = equipes->GetRecord();
  const bool written = InOneTransaction(engine, [&] {
    if (!engine->InsertRow(resultat, -1)) return false;
    // Writes as many legs as the count says, beyond the form too: with 6, rows A to F are
    // inserted, E and F with their keys alone.
    for (int k = 1; k <= m_nbRelais; ++k) {
      // One record serves all the legs. If it were not emptied each time, leg E would take the
      // name and points of D, as FillLegRecord sets only the keys past the fourth.
      leg.SetNullAll();
      FillLegRecord(leg, event, code, k);
      if (!engine->InsertRow(equipes, -1)) return false;
      if (k <= kFormLegs) legs.push_back(leg);
    }
    return true;
  });
  if (!written) {
    ShowMessageBox(cp1252::FromUtf8(kNotWritten).c_str(), kInformation, MB_ICONEXCLAMATION);
    return;
  }
  // The loaded tables change only now that the database has, so after a failure the grid still
  // shows what is stored and the form keeps what was typed.
  resultat->AddRow(&teamCopy);
  for (const CSqlRecord& r : legs) equipes->AddRow(&r);
  // Resets the selection, so LoadTeamForm below finds no team and leaves the form ready for the
  // next one. The current leg goes back to A for the same reason.
  m_gridTeams.SetSelectionMode(GridTableSingleRow, FALSE);
  m_gridTeams.UpdateScrollBars();
  m_gridTeams.Redraw(nullptr);
  LoadTeamForm();
  m_relaisCourant = 0;
  UpdateData(FALSE);
}

void CConcurRelais::ModifyTeam() {
  if (!UpdateData(TRUE) || !CheckForm()) return;
  if (m_strNom.IsEmpty()) {
    ShowMessageBox("Nom de l'Equipe Vide ! ", kInformation);
    return;
  }
  const int row = SelectedTeam();
  CSqlTable* resultat = m_base->GetTable("Resultat");
  CSqlTable* equipes = m_base->GetTable("Resultat_Equipe");
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  const int eventCode = m_base->GetCodeEvenement();
  const CString event = Int(eventCode);
  const CString code = resultat->GetString("Code_coureur", row);

  CSqlRecord& team = resultat->GetRecord();
  // Takes the whole selected row into the record, which "team" refers to. Columns without a field
  // on the form thus keep their values when the row is updated.
  resultat->LoadRow(row);
  team.SetString("Code_evenement", event);
  team.SetString("Code_coureur", code);
  FillTeamRecord(team);
  const CSqlRecord teamCopy(team);

  std::vector<CSqlRecord> legs;
  CSqlRecord& leg = equipes->GetRecord();
  const bool written = InOneTransaction(engine, [&] {
    if (!engine->Update(resultat, -1)) return false;
    for (int k = 1; k <= m_nbRelais; ++k) {
      // The leg's other columns keep what is stored.
      m_base->LoadResultatEquipe(eventCode, code, LegLetter(k));
      FillLegRecord(leg, event, code, k);
      // A leg may have no row yet, as D when the count has gone from 3 to 4 since the team was
      // added, so it goes through Save where the team, which always has its row, goes through
      // Update.
      if (!engine->Save(equipes, -1)) return false;
      if (k <= kFormLegs) legs.push_back(leg);
    }
    return true;
  });
  if (!written) {
    ShowMessageBox(cp1252::FromUtf8(kNotWritten).c_str(), kInformation, MB_ICONEXCLAMATION);
    return;
  }
  // The copy was made from this table's own record, so column c is the same in both.
  for (int c = 0; c < resultat->GetNbColumns(); ++c) resultat->SetValueAt(c, row, *teamCopy.GetValueAt(c));
  // RefreshCachedLeg takes its values from the table's current record, which by now holds the last
  // leg written; each saved leg is therefore put back there first.
  for (const CSqlRecord& r : legs) {
    leg.CopyValues(r);
    RefreshCachedLeg();
  }
  m_gridTeams.SetSelectionMode(GridTableSingleRow, FALSE);
  m_gridTeams.Redraw(nullptr);
  LoadTeamForm();
  m_relaisCourant = 0;
  UpdateData(FALSE);
}

// Copies the current record over the loaded row with the same team code and letter, the pair that
// identifies a leg within the event.
void CConcurRelais::RefreshCachedLeg() {
  CSqlTable* equipes = m_base->GetTable("Resultat_Equipe");
  const CSqlRecord& record = equipes->GetRecord();
  const CString code = record.GetString("Code_coureur"), numero = record.GetString("Numero");
  for (int r = 0; r < equipes->GetNbRows(); ++r)
    if (equipes->GetString("Code_coureur", r) == code && equipes->GetString("Numero", r) == numero) {
      for (int c = 0; c < equipes->GetNbColumns(); ++c) equipes->SetValueAt(c, r, *record.GetValueAt(c));
      return;
    }
}

// A team number is the text of a code (the import may bring any): it is read
// in 64 bits, where a code of 20 characters always fits.
long long CConcurRelais::GetLastTeamNumber() const {
  const CSqlTable* resultat = m_base ? m_base->GetTable("Resultat") : nullptr;
  // The number is what follows "EQU": "EQU12" gives 12, and a rest without leading digits gives 0.
  // Taking the highest, not the number of rows, avoids a code still in use when a team in the
  // middle has been deleted.
  long long last = 0;
  for (int r = 0; resultat && r < resultat->GetNbRows(); ++r)
    last = std::max(last, std::atoll(resultat->GetString("Code_coureur", r).Mid(3)));
  return last;
}

void CConcurRelais::DeleteTeam() {
  const int row = SelectedTeam();
  if (row < 0) {
    ShowMessageBox("Aucune Ligne Selectionnée ! "_w, kInformation);
    return;
  }
  // "No" is the default button, so pressing Enter by reflex deletes nothing.
  if (ShowMessageBox("Confirmation Suppression de cette Equipe ? ", kInformation,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  CSqlTable* resultat = m_base->GetTable("Resultat");
  CSqlTable* equipes = m_base->GetTable("Resultat_Equipe");
  // Kept as a copy, because it is still needed to find the legs after the database rows are gone.
  const CString code = resultat->GetString("Code_coureur", row);
  // Every result row of the team goes, so that a team given its number
  // again inherits nothing.
  std::vector<CString> statements;
  for (const char* table : CompetitorResultTables())
    statements.push_back(CString("Delete From ") + table + " Where Code_evenement = " + Int(m_base->GetCodeEvenement()) +
                         " And Code_coureur = '" + SqlEscapeQuotes(code) + "' ");
  // The statements succeed or fail together. On failure the loaded tables are left alone, so the
  // team stays in the grid.
  if (!ExecuteAllOrNothing(theSqlDriver.GetCurrentEngine(), statements)) {
    ShowMessageBox("Suppression de l'Equipe impossible : rien n'a été supprimé ! "_w, kInformation,
                   MB_ICONEXCLAMATION);
    return;
  }
  // Goes from the last row to the first: removing a row moves the following ones up, and a forward
  // loop would skip the next leg of the same team.
  for (int r = equipes->GetNbRows() - 1; r >= 0; --r)
    if (equipes->GetString("Code_coureur", r) == code) equipes->RemoveRows(r);
  resultat->RemoveRows(row);
  m_gridTeams.SetSelectionMode(GridTableSingleRow, FALSE);
  m_gridTeams.UpdateScrollBars();
  m_gridTeams.Redraw(nullptr);
  LoadTeamForm();
}

// Runs when the window opens and each time the focus leaves one of the two counts.
void CConcurRelais::ApplyRelaySettings() {
  if (!UpdateData(TRUE)) return;
  // UpdateData has already put the count into m_nbRelais, so a refused one stays there although
  // nothing is enabled or saved for it. CheckForm must therefore test the range again.
  if (m_nbRelais < 0 || m_nbRelais > kMaxLegs) {
    ShowMessageBox("Nombre de Relais Incorrect (0 à 26) ! "_w, kInformation);
    return;
  }
  // Leg i is open when the count reaches i + 1: with 2, A and B can be typed in and C and D
  // cannot. A closed field keeps its text, which the checks, the points and the team name then
  // ignore.
  for (int i = 0; i < kFormLegs; ++i)
    for (CWnd* w : {m_legCode[i], m_legName[i], m_legSex[i], m_legCateg[i], m_legZone[i], m_legPoints[i]})
      if (w) w->EnableWindow(m_nbRelais >= i + 1);
  CSqlTable* nordique = m_base ? m_base->GetTable("Epreuve_Nordique") : nullptr;
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!nordique || !engine) return;
  CSqlRecord& record = nordique->GetRecord();
  // The keys are set at each save: the relay settings of an event are kept in one row, that of
  // Code_epreuve 1.
  record.SetLong("Code_evenement", m_base->GetCodeEvenement());
  record.SetLong("Code_epreuve", 1);
  record.SetLong("Equipe", m_nbRelais);
  record.SetLong("Point_p", m_nbTours);
  engine->Save(nordique, -1);
}

// Changes the heading and the stored choice only. Zones already in the leg fields stay as they
// are, and the teams' own columns wait for UpdateTeamZones.
void CConcurRelais::ApplyZoneGroupe() {
  if (!UpdateData(TRUE)) return;
  const CString word = ZoneWord(m_zoneGroupe);
  SetDlgItemText(IDC_RELAIS_ZONE_TITRE, word);
  CSqlTable* nordique = m_base ? m_base->GetTable("Epreuve_Nordique") : nullptr;
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!nordique || !engine) return;
  // Stores the word and not the index, in the same form as the constructor compares it on the next
  // opening.
  nordique->GetRecord().SetString("Zone_Groupe", word);
  engine->Update(nordique, -1);
}

// Gives each team of the event the zone of its leg A, in the column of the chosen zone. With the
// committee selected, Resultat.Comite receives the Club column of the leg, where the form keeps
// the zone.
void CConcurRelais::UpdateTeamZones() {
  if (!UpdateData(TRUE)) return;
  const char* questions[] = {"Confirmation de la Mise à Jour des Nations ? ",
                             "Confirmation de la Mise à Jour des Comités ? ",
                             "Confirmation de la Mise à Jour des Clubs ? "};
  const char* columns[] = {"Nation", "Comite", "Club"};
  const int zone = m_zoneGroupe >= 0 && m_zoneGroupe < 3 ? m_zoneGroupe : 0;
  if (ShowMessageBox(cp1252::FromUtf8(questions[zone]).c_str(), kInformation,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  const CString event = Int(m_base->GetCodeEvenement());
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!engine) return;
  // Works on the stored legs, not on what is typed in the form. A team without a leg A gets null,
  // since the inner query finds no row; the runners' rows are left out by the 'EQU%' condition.
  engine->Execute(CString("Update Resultat Set ") + columns[zone] +
                  " = (Select e.Club From Resultat_Equipe e Where e.Code_evenement = Resultat.Code_evenement And "
                  "e.Code_coureur = Resultat.Code_coureur And e.Numero = 'A') Where Code_evenement = " +
                  event + " And Code_coureur Like 'EQU%'");
  // The statement changed the database directly, so the loaded teams are out of date until they
  // are read again.
  LoadTeams();
  m_gridTeams.SetSelectionMode(GridTableSingleRow, FALSE);
  m_gridTeams.UpdateScrollBars();
  m_gridTeams.Redraw(nullptr);
  // No team is selected any more: the form is ready for a new one, so that
  // F6 cannot write a second copy of the team it showed.
  LoadTeamForm();
}

void CConcurRelais::AssignBibs() {
  // A maker set in GetRelayMakers takes the place of the built-in dialog; the dialog below is used
  // when there is none.
  if (GetRelayMakers().assignBibs) return GetRelayMakers().assignBibs(this, m_base);
  CAffectationDossard dialog(this, m_base);
  dialog.DoModal();
}

void CConcurRelais::ShowEditions() {
  // There is no built-in window for the editions: without a maker, the button and F11 do nothing.
  if (GetRelayMakers().showEditions) GetRelayMakers().showEditions(this, m_base, "_PARTICIPANT");
}

void CConcurRelais::ShowCompetitors() {
  if (!GetRelayMakers().showCompetitors) return;
  GetRelayMakers().showCompetitors(GetParent(), m_base);
  // The window just shown works on the same event, so runners and teams are both read again. The
  // row numbers selected before may now mean other rows, hence the reset of both selections.
  LoadCompetitors();
  m_gridCompetitors.SetSelectionMode(GridTableSingleRow, FALSE);
  m_gridCompetitors.UpdateScrollBars();
  m_gridCompetitors.Redraw(nullptr);
  LoadTeams();
  m_gridTeams.SetSelectionMode(GridTableSingleRow, FALSE);
  m_gridTeams.UpdateScrollBars();
  m_gridTeams.Redraw(nullptr);
  LoadTeamForm();
}

// ---- the legs

void CConcurRelais::RegisterRunner() {
  // The row comes from the runners' grid and the target from the leg radio. The form alone
  // changes; the team is written by F6.
  const int row = m_gridCompetitors.m_selectedRow;
  if (row < 0 || row >= m_competitors.GetNbRows()) {
    ShowMessageBox("Aucune Ligne Coureur Sélectionnée !"_w, "Information Coureur");
    return;
  }
  // Brings in the checked leg radio, which may have been changed since the last exchange.
  if (!UpdateData(TRUE)) return;
  const char* zones[] = {"Nation", "Comite", "Club"};
  const int i = m_relaisCourant;
  if (i >= 0 && i < kFormLegs) {
    // Writing the name field would otherwise start FindCompetitorByName, which could move the
    // selection away from the runner being registered.
    m_filling = true;
    // Drops the first three characters of the code: "ABC12345" leaves "12345", the digits that
    // CheckForm demands and that Matric stores.
    m_legCode[i]->SetWindowText(m_competitors.GetString("Code_coureur", row).Mid(3));
    m_legName[i]->SetWindowText(m_competitors.GetString("Nom", row) + " " + m_competitors.GetString("Prenom", row));
    m_legZone[i]->SetWindowText(m_competitors.GetString(zones[m_zoneGroupe >= 0 && m_zoneGroupe < 3 ? m_zoneGroupe : 0], row));
    m_legSex[i]->SetWindowText(m_competitors.GetString("Sexe", row));
    m_legCateg[i]->SetWindowText(m_competitors.GetString("Categ", row));
    m_legPoints[i]->SetWindowText(m_competitors.GetString("Point", row));
    m_filling = false;
  }
  // Moves on to the next leg so that several runners can be registered in a row: with 4 legs, B
  // leads to C and D back to A.
  m_relaisCourant = i + 1 >= m_nbRelais ? 0 : i + 1;
  UpdateData(FALSE);
  // A team may have more legs than the form has fields, so the index is tested before the focus is
  // moved.
  if (m_relaisCourant < kFormLegs && m_legCode[m_relaisCourant]) m_legCode[m_relaisCourant]->SetFocus();
}

void CConcurRelais::SearchSupportList() {
  CSqlTable* evenement = m_base ? m_base->GetTable("Evenement") : nullptr;
  const int liste = evenement ? evenement->GetRecord().Find("Code_liste") : -1;
  if (liste < 0 || evenement->GetRecord().IsNullAt(liste)) {
    ShowMessageBox("Aucune Liste Support Sélectionnée ! , Recherche impossible !!!"_w, "Information Recherche");
    return;
  }
  // A function key does not move the focus, so the focused window tells which field to search
  // from. Only the code and name fields lead to a search; any other ends in the message at the
  // bottom.
  const HWND focus = ::GetFocus();
  for (int i = 0; i < kFormLegs; ++i)
    if (m_legCode[i] && m_legCode[i]->m_hWnd == focus) {
      SearchByCode(i);
      return;
    }
  for (int i = 0; i < kFormLegs; ++i)
    if (m_legName[i] && m_legName[i]->m_hWnd == focus) {
      SearchByName(i);
      return;
    }
  ShowMessageBox("Zone de Recherche Incorrecte !", "Information Recherche");
}

// Called at each change of a leg's name: selects the first runner whose surname begins with the
// text typed so far. An empty field or a text that matches nobody leaves the selection alone.
void CConcurRelais::FindCompetitorByName(int leg) {
  const CString text = WindowText(m_legName[leg]);
  if (text.IsEmpty()) return;
  const int n = text.GetLength();
  // A selected runner who still matches is kept. If the user has picked the second of two runners
  // with the same surname, typing on does not jump back to the first.
  const int selected = m_gridCompetitors.m_selectedRow;
  if (selected >= 0 && selected < m_competitors.GetNbRows() &&
      m_competitors.GetString("Nom", selected).Left(n) == text)
    return;
  for (int r = 0; r < m_competitors.GetNbRows(); ++r) {
    if (m_competitors.GetString("Nom", r).Left(n) != text) continue;
    m_gridCompetitors.m_selectedRow = r;
    // The selected column is negative when there is none, and column 0 is then used for the
    // scrolling.
    m_gridCompetitors.EnsureVisible(r, std::max(m_gridCompetitors.m_selectedColumn, 0));
    m_gridCompetitors.Invalidate();
    return;
  }
}

// Exchanges the contents of two legs on the form; the database is unchanged until the team is
// written with F6.
void CConcurRelais::SwapLegs() {
  CString first, second;
  if (GetRelayMakers().chooseLegs) {
    if (!GetRelayMakers().chooseLegs(this, first, second)) return;
  } else {
    CInversionCoureurRelais dialog(this);
    if (dialog.DoModal() != IDOK) return;
    first = dialog.m_premier;
    second = dialog.m_second;
  }
  // "A" to "D" become 0 to 3. An empty answer or another letter gives -1, and the swap is dropped
  // without a message, as it is when both letters are the same.
  auto legOf = [](const CString& letter) { return letter.IsEmpty() ? -1 : letter[0] >= 'A' && letter[0] <= 'D' ? letter[0] - 'A' : -1; };
  const int a = legOf(first), b = legOf(second);
  if (a < 0 || b < 0 || a == b) return;
  m_filling = true;
  // Each array is taken as a pointer to its first field, so one loop covers the six kinds. Both
  // texts are read before either is written, or the first would be lost.
  for (CWnd** fields : {m_legCode, m_legName, m_legSex, m_legCateg, m_legZone, m_legPoints}) {
    const CString ta = WindowText(fields[a]), tb = WindowText(fields[b]);
    fields[a]->SetWindowText(tb);
    fields[b]->SetWindowText(ta);
  }
  m_filling = false;
}

CString CConcurRelais::CategoryFromYear(const char* yearText) const {
  // A year without digits names no category; a two-digit one is the last
  // century's or this one's (85 is 1985, 12 is 2012).
  const CString text(yearText ? yearText : "");
  // The cast is needed because isdigit is undefined for a negative char, which an accented cp1252
  // letter is where char is signed.
  if (text.IsEmpty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return CString();
  const int year = ExpandYear(std::atoi(text));
  CSqlTable* categories = m_base ? m_base->GetTable("CategorieBase") : nullptr;
  // Both bounds are included, and the first matching row wins where ranges overlap. "85" becomes
  // 1985 and fits a category from 1985 to 1989; a year outside every range gives an empty
  // category.
  for (int r = 0; categories && r < categories->GetNbRows(); ++r)
    if (categories->GetLong("An_min", r) <= year && year <= categories->GetLong("An_max", r))
      return categories->GetString("Code", r);
  return CString();
}

// Adds up the legs in use, at most the four on the form: 50, 60.5, a blank and 70 make 50 + 60.5 +
// 600 + 70 = 780.5.
double CConcurRelais::ComputeTeamPoints() const {
  double total = 0;
  for (int i = 0; i < std::min(m_nbRelais, static_cast<int>(kFormLegs)); ++i) {
    double value = 0;
    const CString text = WindowText(m_legPoints[i]);
    // A leg without points counts as the worst.
    total += text.IsEmpty() || !ReadDecimal(text, value) ? 600 : value;
  }
  return total;
}

// Joins the first word of each leg's name with "/": "ALPHA Un" and "BETA Deux" make "ALPHA/BETA".
// A surname in several words is cut at its first blank, and an empty leg between two others leaves
// its "/", as in "ALPHA//GAMMA".
CString CConcurRelais::ComposeTeamName() const {
  CString name;
  bool named = false;
  for (int i = 0; i < std::min(m_nbRelais, static_cast<int>(kFormLegs)); ++i) {
    CString word = WindowText(m_legName[i]);
    // A leading blank would otherwise be found at position 0 and leave an empty word.
    word.TrimLeft();
    const int blank = word.Find(' ');
    if (blank >= 0) word = word.Left(blank);
    named = named || !word.IsEmpty();
    name += (i ? "/" : "") + word;
  }
  // Legs all empty make no name, whatever their "/".
  return named ? name : CString();
}

// Fills everything but the code, which the caller sees to: SearchByCode starts from a typed one,
// and SearchByName writes it afterwards.
void CConcurRelais::FillLegFromPerson(int leg, const CSqlTable& source, int row) {
  m_filling = true;
  m_legName[leg]->SetWindowText(source.GetString("Nom", row) + " " + source.GetString("Prenom", row));
  m_legSex[leg]->SetWindowText(source.GetString("Sexe", row));
  CString year;
  // The year stays empty when the birth date is null or the column is not of a date type, and
  // CategoryFromYear then gives no category.
  if (const auto* naissance = dynamic_cast<const CSqlGenericDate*>(source.GetValue("Naissance", row)))
    if (!naissance->IsNull()) naissance->Format(year, "%4Y");
  m_legCateg[leg]->SetWindowText(CategoryFromYear(year));
  const char* zones[] = {nullptr, "Code_comite", "Club"};
  // For the nation the text is the constant "FRA" and not a column of the source. The null first
  // entry of the array is not reached, as the index used is 1 or 2.
  m_legZone[leg]->SetWindowText(m_zoneGroupe == 0 ? CString("FRA") : source.GetString(zones[m_zoneGroupe == 2 ? 2 : 1], row));
  // The name of the points column depends on the list, so it is asked of the source, and points
  // are copied only when that column is named and present.
  if (const auto* persons = dynamic_cast<const CVirtualTableCoureur*>(&source))
    if (!persons->GetPointColumn().IsEmpty() && source.FindColumn(persons->GetPointColumn()) >= 0)
      m_legPoints[leg]->SetWindowText(source.GetString(persons->GetPointColumn(), row));
  m_filling = false;
}

namespace {

// The event's support-list source, named as the licensee picker expects;
// null when the event has no list or no source answers for it.
std::unique_ptr<CVirtualTableCoureur> SupportListSource(CBase* base) {
  CSqlTable* evenement = base ? base->GetTable("Evenement") : nullptr;
  if (!evenement) return nullptr;
  const CString liste = evenement->GetRecord().GetString("Code_liste");
  std::unique_ptr<CVirtualTableCoureur> source(
      CreateVirtualCoureurTable(base, liste, "VSN", base->GetCodeActivite(), base->GetCodeDiscipline(), false));
  if (source) source->SetName("VirtualTableCoureur");
  return source;
}

const char kEmptySearch[] = "Zone de Recherche Vide , Recherche Annulée !";

}  // namespace

// An exact search that fills the leg without a dialog, as opposed to SearchByName, which lets the
// user choose among several persons.
void CConcurRelais::SearchByCode(int leg) {
  const CString text = WindowText(m_legCode[leg]);
  if (text.IsEmpty()) {
    ShowMessageBox(cp1252::FromUtf8(kEmptySearch).c_str(), "Information Recherche");
    return;
  }
  std::unique_ptr<CVirtualTableCoureur> source = SupportListSource(m_base);
  if (!source) return;
  // Compared with the source's Code column, the text being a code without the three-character
  // prefix that Code_coureur carries.
  source->AddCriterion("Code", "=", text, true);
  // Two persons under one code are no more an answer than none.
  if (source->Load() != 1) {
    ShowMessageBox("Aucun coureur n'existe avec le code " + text + " ! ", "Information Recherche");
    return;
  }
  FillLegFromPerson(leg, *source, 0);
}

// Offers the persons whose surname begins with the typed text: "DU" searches for "DU%". Cancelling
// the picker leaves the leg as it was.
void CConcurRelais::SearchByName(int leg) {
  const CString text = WindowText(m_legName[leg]);
  if (text.IsEmpty()) {
    ShowMessageBox(cp1252::FromUtf8(kEmptySearch).c_str(), "Information Recherche");
    return;
  }
  std::unique_ptr<CVirtualTableCoureur> source = SupportListSource(m_base);
  if (!source) return;
  source->AddCriterion("Nom", "Like", text + "%", true);
  source->Load();
  // The picker is handed a bare pointer while the source stays owned here, so it must live until
  // the chosen row has been read below.
  CGridAdherent picker(this, source.get(), "", "");
  if (picker.DoModal() != IDOK) return;
  const int row = picker.GetSelectedRow();
  // The picker opens even when the search found nobody, so closing it with OK does not guarantee a
  // row.
  if (row < 0 || row >= source->GetNbRows()) return;
  FillLegFromPerson(leg, *source, row);
  // m_filling is a plain flag and not a counter: FillLegFromPerson has already lowered it, so it
  // is raised again for this write.
  m_filling = true;
  m_legCode[leg]->SetWindowText(source->GetString("Code_coureur", row).Mid(3));
  m_filling = false;
}
