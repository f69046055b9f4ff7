/*
 * Builds the header form of an alpine race in code, ties its controls to the fields of the race
 * and run records, and fills in what those ties do not cover. The constructor loads run 1 and
 * binds its fields first; OnInitDialog then fills the track list, run 2 and the forerunners, which
 * have no bound fields. The run table's current record is shared by the bound controls, the track
 * handlers and LoadSecondRun, so it has to hold run 1 again whenever a load is over. The focus
 * handlers keep dependent controls in step: track with homologation, altitudes with vertical drop,
 * run count with the second column.
 */
#include "setup/EnteteAlpin.h"

#include <cstdlib>
#include <vector>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Files.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Controls.h"
#include "platform/window/Window.h"
#include "setup/ParamTelemark.h"
#include "setup/ParamVsn.h"
#include "setup/SetupRecords.h"
#include "sources/VirtualTableCoureur.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlRecord.h"
#include "sql/SqlTable.h"
#include "sql/SqlText.h"

IMPLEMENT_DYNAMIC(CEnteteAlpin, CMyDialog)

BEGIN_MESSAGE_MAP(CEnteteAlpin, CMyDialog)
  ON_EN_KILLFOCUS(IDC_ALPIN_DEPART, &CEnteteAlpin::OnAltitudeKillFocus)
  ON_EN_KILLFOCUS(IDC_ALPIN_ARRIVEE, &CEnteteAlpin::OnAltitudeKillFocus)
  ON_EN_KILLFOCUS(IDC_ALPIN_MANCHES, &CEnteteAlpin::OnRunCountKillFocus)
  ON_CBN_KILLFOCUS(IDC_ALPIN_PISTE, &CEnteteAlpin::OnTrackKillFocus)
  ON_EN_KILLFOCUS(IDC_ALPIN_HOMOLOGATION_PISTE, &CEnteteAlpin::OnTrackHomologationKillFocus)
  ON_BN_CLICKED(IDC_ALPIN_TELEMARK, &CEnteteAlpin::OnTelemark)
  ON_CBN_SETFOCUS(IDC_ALPIN_HOMOLOGATION_CHRONO, &CEnteteAlpin::OnChronoSetFocus)
END_MESSAGE_MAP()

const UINT CEnteteAlpin::kJury[7][3] = {{1519, 1579, 1591}, {1524, 1581, 1592}, {1528, 1583, 1593},
                                        {1530, 1586, 1594}, {1532, 1588, 1599}, {1535, 1590, 1602},
                                        {1538, 1605, 1608}};
// Row i here, row i of kOuvreurs2 and entry i of kOuvreurLabels2 share one line of the form, so
// the three arrays have to keep the same length and order.
const UINT CEnteteAlpin::kOuvreurs1[5][3] = {
    {1539, 1606, 1609}, {1488, 1615, 1617}, {1541, 1623, 1625}, {1495, 1631, 1632}, {1497, 1636, 1640}};
const UINT CEnteteAlpin::kOuvreurs2[5][3] = {
    {1505, 1611, 1613}, {1507, 1619, 1621}, {1510, 1627, 1629}, {1512, 1633, 1634}, {1513, 1644, 1646}};
// These labels need ids of their own because OnRunCountKillFocus rewrites their letters; the first
// column's letters never change and have none.
const UINT CEnteteAlpin::kOuvreurLabels2[5] = {1766, 1769, 1772, 1775, 1776};

namespace {


// Indexed by jury row together with kJuryLabelIds, kJuryColumns and kJury; moving a row in one of
// them means moving it in all four.
const char* const kJuryLabels[7] = {"DELEGUE VSN", "ARBITRE", "ARBITRE ADJOINT", "DIRECTEUR D'EPREUVE",
                                    "JUGE AU DEPART", "JUGE A L'ARRIVEE", "CHRONOMETREUR"};
// Only the labels that OnInitDialog may reword carry an id. A 0 becomes -1 in the template, so
// those labels cannot be looked up later.
const UINT kJuryLabelIds[7] = {IDC_ALPIN_LABEL_DELEGUE, IDC_ALPIN_LABEL_ARBITRE, IDC_ALPIN_LABEL_ADJOINT, 0, 0, 0, 0};
// The columns stand in the order code, name, nation, matching the ids in kJury, since the
// constructor pairs them by index. The spelling of the nation columns is irregular and has to be
// kept as it is.
const char* const kJuryColumns[7][3] = {
    {"Code_dt", "Nom_dt", "Code_Nation_dt"},
    {"Code_arbitre", "Nom_arbitre", "Code_nation_arbitre"},
    {"Code_arbitre_assistant", "Nom_arbitre_assistant", "Code_nation_arbitre_ass"},
    {"Code_directeur_epreuve", "Nom_directeur_epreuve", "Code_nation_directeur_epreuve"},
    {"Code_juge_depart", "Nom_juge_depart", "Code_Nation_juge_depart"},
    {"Code_juge_arrivee", "Nom_juge_arrivee", "Code_Nation_juge_arrivee"},
    {"Code_chronometreur", "Nom_chronometreur", "Code_Nation_chronometreur"},
};
// The run-2 controls and the run columns they hold.
const struct {
  // OnRunCountKillFocus enables or disables these controls as a group and LoadSecondRun fills them
  // from the columns beside them. They are not bound to fields, because the bound record holds run
  // 1.
  UINT id;
  const char* column;
} kRun2[] = {{IDC_ALPIN_TRACEUR_NOM2, "Nom_traceur"},        {IDC_ALPIN_TRACEUR_NATION2, "Code_nation_traceur"},
             {IDC_ALPIN_TRACEUR_CODE2, "Matricule_traceur"}, {IDC_ALPIN_PORTES2, "Nombre_de_portes"},
             {IDC_ALPIN_HEURE2, "Heure_depart"},             {IDC_ALPIN_INTER2, "Nb_temps_inter"},
             {IDC_ALPIN_DIRECTIONS2, "Changement_de_directions"}};

// Lays the form out in dialog units, top to bottom. The creation order is also the tab order, so
// inserting a control in the middle changes how the user moves through the fields.
DialogTemplate EnteteAlpinTemplate() {
  DialogTemplate t;
  t.id = IDD_ENTETE_ALPIN;
  t.caption = "Entête Course"_w;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 500;
  t.cy = 352;
  const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  const DWORD digits = edit | ES_NUMBER;
  const DWORD right = edit | ES_RIGHT;
  // Texts are written as UTF-8 in this source and converted to code page 1252 here. An id of 0
  // marks a control nobody looks up and becomes -1.
  auto add = [&](UINT id, const char* type, const char* text, DWORD style, int x, int y, int cx, int cy) {
    t.controls.push_back({id ? static_cast<int>(id) : -1, type, cp1252::FromUtf8(text).c_str(), style, x, y, cx, cy});
  };
  // A label sits 2 units lower than its row, so that its 10-unit text lines up with the 12-unit
  // field beside it.
  auto label = [&](UINT id, const char* text, int x, int y, int cx) { add(id, "Static", text, 0, x, y + 2, cx, 10); };
  // One person takes three fields, 162 units wide in all: the code at x, the name at x + 44 and
  // the nation at x + 138. Ids are expected in the order code, name, nation.
  auto person = [&](const UINT ids[3], int x, int y) {
    add(ids[0], "Edit", "", digits, x, y, 40, 12);
    add(ids[1], "Edit", "", edit | ES_UPPERCASE, x + 44, y, 90, 12);
    add(ids[2], "Edit", "", edit | ES_UPPERCASE, x + 138, y, 24, 12);
  };
  for (int i = 0; i < 7; ++i) {
    // Rows are 13 units apart: the last one, i = 6, starts at 94 and ends at 106, inside the group
    // box that closes at 116.
    const int y = 16 + 13 * i;
    label(kJuryLabelIds[i], kJuryLabels[i], 8, y, 88);
    person(CEnteteAlpin::kJury[i], 100, y);
  }
  label(0, "PISTE", 318, 16, 46);
  add(IDC_ALPIN_PISTE, "ComboBox", "", CBS_DROPDOWN | WS_TABSTOP, 366, 16, 98, 120);
  label(0, "DEPART", 318, 30, 46);
  add(IDC_ALPIN_DEPART, "Edit", "", right, 366, 30, 40, 12);
  label(0, "ARRIVEE", 318, 44, 46);
  add(IDC_ALPIN_ARRIVEE, "Edit", "", right, 366, 44, 40, 12);
  label(0, "DENIVELEE", 318, 58, 46);
  add(IDC_ALPIN_DENIVELEE, "Edit", "", right | ES_READONLY, 366, 58, 40, 12);
  label(0, "LONGUEUR", 318, 72, 46);
  add(IDC_ALPIN_LONGUEUR, "Edit", "", right, 366, 72, 40, 12);
  label(0, "HOMOLOGATION PISTE", 318, 86, 108);
  add(IDC_ALPIN_HOMOLOGATION_PISTE, "Edit", "", edit | ES_UPPERCASE, 428, 86, 62, 12);
  label(0, "HOMOLOGATION CHRONO", 318, 100, 108);
  add(IDC_ALPIN_HOMOLOGATION_CHRONO, "ComboBox", "", CBS_DROPDOWN | WS_TABSTOP, 428, 100, 62, 120);

  label(0, "-M1-", 120, 122, 30);
  label(0, "-M2-", 310, 122, 30);
  label(0, "NOMBRE DE MANCHES", 8, 134, 90);
  add(IDC_ALPIN_MANCHES, "Edit", "", digits, 100, 134, 24, 12);
  // Added directly rather than through label(), since the text wraps onto two lines and needs a
  // height of 18 instead of 10.
  add(0, "Static", "NOMBRE DE TEMPS INTERMEDIAIRES :", 0, 8, 148, 90, 18);
  add(IDC_ALPIN_INTER1, "Edit", "", digits, 100, 148, 24, 12);
  add(IDC_ALPIN_INTER2, "Edit", "", digits, 290, 148, 24, 12);
  label(0, "TRACEUR", 8, 162, 70);
  const UINT traceur1[3] = {IDC_ALPIN_TRACEUR_CODE1, IDC_ALPIN_TRACEUR_NOM1, IDC_ALPIN_TRACEUR_NATION1};
  const UINT traceur2[3] = {IDC_ALPIN_TRACEUR_CODE2, IDC_ALPIN_TRACEUR_NOM2, IDC_ALPIN_TRACEUR_NATION2};
  person(traceur1, 100, 162);
  person(traceur2, 290, 162);
  const char* letters[5] = {"-A-", "-B-", "-C-", "-D-", "-E-"};
  for (int i = 0; i < 5; ++i) {
    // Five rows 14 units apart run from 176 to 232, which puts the next row, the number of gates,
    // at 246.
    const int y = 176 + 14 * i;
    if (i == 0) label(0, "OUVREURS", 8, y, 60);
    label(0, letters[i], 78, y, 20);
    person(CEnteteAlpin::kOuvreurs1[i], 100, y);
    label(CEnteteAlpin::kOuvreurLabels2[i], letters[i], 268, y, 20);
    person(CEnteteAlpin::kOuvreurs2[i], 290, y);
  }
  label(0, "NB DE PORTES", 8, 246, 90);
  add(IDC_ALPIN_PORTES1, "Edit", "", digits, 100, 246, 40, 12);
  add(IDC_ALPIN_PORTES2, "Edit", "", digits, 290, 246, 40, 12);
  label(0, "CHANGT. DIRECT.", 8, 260, 90);
  add(IDC_ALPIN_DIRECTIONS1, "Edit", "", digits, 100, 260, 40, 12);
  add(IDC_ALPIN_DIRECTIONS2, "Edit", "", digits, 290, 260, 40, 12);
  label(0, "HEURE DE DEPART", 8, 274, 90);
  // Wide enough for a time of day in the chrono's format ("0900:00.000").
  add(IDC_ALPIN_HEURE1, "Edit", "", edit, 100, 274, 60, 12);
  add(IDC_ALPIN_HEURE2, "Edit", "", edit, 290, 274, 60, 12);
  label(0, "TEMPS", 8, 288, 90);
  add(IDC_ALPIN_METEO, "Edit", "", edit, 100, 288, 134, 12);
  label(0, "NEIGE", 250, 288, 36);
  add(IDC_ALPIN_NEIGE, "Edit", "", edit, 290, 288, 134, 12);
  label(0, "TEMPERATURE", 8, 302, 58);
  label(0, "DEPART", 67, 302, 32);
  add(IDC_ALPIN_TEMPERATURE_DEPART, "Edit", "", edit, 100, 302, 60, 12);
  label(0, "ARRIVEE", 250, 302, 36);
  add(IDC_ALPIN_TEMPERATURE_ARRIVEE, "Edit", "", edit, 290, 302, 60, 12);
  add(IDOK, "Button", "Enregistrer (@F2@)", WS_TABSTOP, 6, 322, 90, 16);
  add(IDC_ALPIN_TELEMARK, "Button", "Pénalité Télémark (@F5@)", WS_TABSTOP, 180, 322, 110, 16);
  add(IDCANCEL, "Button", "Sortie (@Esc@)", WS_TABSTOP, 404, 322, 90, 16);
  // Last, so that they lie under their fields and are painted first.
  add(0, "Button", "JURY DE COMPETITION (F3=Recherche)", BS_GROUPBOX, 4, 4, 306, 112);
  add(0, "Button", "CARACTERISTIQUES DE LA PISTE", BS_GROUPBOX, 314, 4, 182, 112);
  // The rows under the intermediate times make room for the two lines of its label.
  for (DialogControl& c : t.controls)
    if (c.y >= 160) c.y += 8;
  // After the shift the setter row has moved from 162 to 170, and the buttons from 322 to 330;
  // these end at 346, still within the form's height of 352.
  return t;
}
// Registers the template during static initialisation, before a dialog can be constructed. The id
// arrays it reads are constants, so they are already set at that point.
const DialogTemplateRegistration kEnteteAlpinReg(EnteteAlpinTemplate());

// A column the record does not have is skipped silently, so callers may name columns that exist
// only in some table layouts.
void SetText(CSqlRecord& record, const char* column, const CString& text) {
  if (record.Find(column) >= 0) SetFieldText(record, column, text);
}

}  // namespace

// Members are initialised in the order of their declaration: m_search comes before m_base, so it
// takes the base from the owner parameter, while m_startTimes comes after and may use m_base.
// Reordering the declarations would break this.
CEnteteAlpin::CEnteteAlpin(CParamVsn* owner)
    : CMyDialog(IDD_ENTETE_ALPIN, owner),
      m_search(this, owner ? owner->GetBase() : nullptr,
               OfficialSearchOptions{false, OfficialNation::ByEntity, true}),
      m_owner(owner),
      m_base(owner ? owner->GetBase() : nullptr),
      m_startTimes(m_base) {
  m_placementOn = false;
  m_sizeGripShown = false;
  const int ev = EventCode();
  // Has to come before the bindings and defaults below, which work on the records filled here. The
  // run loaded is always run 1.
  if (m_base) {
    m_base->LoadEpreuveAlpine(ev);
    m_base->LoadEpreuveAlpineManche(ev, 1);
  }
  // Ties a control to the field object itself, not to a copy of its value, so the record has to
  // stay in place while the dialog lives. If the record or column does not exist, the control is
  // simply left unbound.
  auto bind = [&](UINT id, const char* table, const char* column) {
    CSqlRecord* r = RecordOf(m_base, table);
    if (r && r->Find(column) >= 0) m_boundFields.Add(new CControlField(id, r->GetField(r->Find(column))));
  };
  for (int i = 0; i < 7; ++i)
    for (int k = 0; k < 3; ++k) bind(kJury[i][k], "Epreuve_Alpine", kJuryColumns[i][k]);
  bind(IDC_ALPIN_DEPART, "Epreuve_Alpine_Manche", "Altitude_Depart");
  bind(IDC_ALPIN_ARRIVEE, "Epreuve_Alpine_Manche", "Altitude_Arrivee");
  bind(IDC_ALPIN_LONGUEUR, "Epreuve_Alpine_Manche", "Longueur");
  bind(IDC_ALPIN_HOMOLOGATION_CHRONO, "Epreuve_Alpine", "Homologation_chrono");
  // The run count belongs to the race record, unlike the course data around it, which belongs to
  // the run.
  bind(IDC_ALPIN_MANCHES, "Epreuve", "Nombre_de_manche");
  bind(IDC_ALPIN_INTER1, "Epreuve_Alpine_Manche", "Nb_temps_inter");
  bind(IDC_ALPIN_TRACEUR_CODE1, "Epreuve_Alpine_Manche", "Matricule_traceur");
  bind(IDC_ALPIN_TRACEUR_NOM1, "Epreuve_Alpine_Manche", "Nom_traceur");
  bind(IDC_ALPIN_TRACEUR_NATION1, "Epreuve_Alpine_Manche", "Code_nation_traceur");
  bind(IDC_ALPIN_PORTES1, "Epreuve_Alpine_Manche", "Nombre_de_portes");
  bind(IDC_ALPIN_DIRECTIONS1, "Epreuve_Alpine_Manche", "Changement_de_directions");
  bind(IDC_ALPIN_HEURE1, "Epreuve_Alpine_Manche", "Heure_depart");
  bind(IDC_ALPIN_METEO, "Epreuve_Alpine", "Meteo_course");
  bind(IDC_ALPIN_NEIGE, "Epreuve_Alpine", "Neige_course");
  bind(IDC_ALPIN_TEMPERATURE_DEPART, "Epreuve_Alpine", "Temperature_neige_depart");
  bind(IDC_ALPIN_TEMPERATURE_ARRIVEE, "Epreuve_Alpine", "Temperature_neige_arrivee");
  CSqlRecord* epreuve = RecordOf(m_base, "Epreuve");
  // A race without a run count is given one run before the form opens, so the handlers that test
  // the count start from a number.
  if (epreuve && epreuve->GetValue("Nombre_de_manche")->IsNull()) SetText(*epreuve, "Nombre_de_manche", "1");
  CSqlRecord* alpine = RecordOf(m_base, "Epreuve_Alpine");
  // For a FIS race with no delegate code yet, the code is taken from what follows the first point
  // of the codex: "2045.731" gives "731". A codex without a point leaves the field null, and a
  // code already present is never replaced.
  if (alpine && epreuve && alpine->GetValue("Code_dt")->IsNull() && m_base->GetCodeEntite() == "FIS") {
    const CString codex = RecordText(*epreuve, "Codex");
    const int point = codex.Find('.');
    if (point >= 0) SetText(*alpine, "Code_dt", codex.Mid(point + 1));
  }
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CEnteteAlpin::OnKeyOk));
  m_keyBindings.Add(new CKeyDialog(VK_F3, 0, 0, 0, &CEnteteAlpin::OnSearchOfficial));
  // F5 stays bound even when the button is hidden, which is why OnTelemark checks the discipline
  // itself.
  m_keyBindings.Add(new CKeyDialog(VK_F5, 0, 0, 0, &CEnteteAlpin::OnTelemark));
}

CEnteteAlpin::~CEnteteAlpin() = default;

// Gives 0 when there is no race record, so callers get a number in every case.
int CEnteteAlpin::EventCode() const {
  CSqlRecord* epreuve = RecordOf(m_base, "Epreuve");
  return epreuve ? std::atoi(RecordText(*epreuve, "Code_evenement")) : 0;
}

// A control that does not exist reads as empty text.
CString CEnteteAlpin::Text(UINT id) const {
  CString text;
  if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->GetWindowText(text);
  return text;
}

CSqlTable* CEnteteAlpin::Table(const char* name) const { return m_base ? m_base->GetTable(name) : nullptr; }

void CEnteteAlpin::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_ALPIN_HOMOLOGATION_CHRONO, m_comboChrono);
  DDX_Control(dx, IDC_ALPIN_PISTE, m_comboPiste);
  DDX_Control(dx, IDOK, m_btnEnregistrer);
  DDX_Control(dx, IDCANCEL, m_btnSortie);
  DDX_Control(dx, IDC_ALPIN_TELEMARK, m_btnTelemark);
}

BOOL CEnteteAlpin::OnInitDialog() {
  // Runs first because everything below needs the controls to exist and be attached to their
  // members; the handlers called further down read the run count and altitudes back from the
  // controls.
  CMyDialog::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), 134), TRUE);
  m_btnEnregistrer.SetIcon(181);
  m_btnSortie.SetIcon(179);
  if (!m_base) return TRUE;
  const CString station = m_base->GetEvenementText("Station");
  // With no station on the event the whole track table is offered; otherwise only the alpine
  // tracks loaded for that station.
  CSqlTable* pistes = station.IsEmpty() ? Table("Pistes") : m_base->LoadPistesStation("ALP", station);
  if (pistes) {
    // A null heading keeps the column's own label and a width of 0 keeps its own width.
    const struct {
      const char* column;
      const char* heading;
      int width;
    } look[] = {{"Nom_piste", "Nom", 15},          {"Nom_station", "Station", 15},
                {"Code_comite", "C.R.", 3},        {"Nation", nullptr, 4},
                {"Homologation_fis", "Homolo. FIS", 9}, {"Homologation_vsn", "Homolo. VSN", 9},
                {"Discipline", "Disc.", 0},        {"Sexe", nullptr, 3}};
    for (const auto& l : look) {
      const int c = pistes->FindColumn(l.column);
      // Columns the table does not have are passed over, since GetColumn needs a valid index.
      if (c < 0) continue;
      if (l.heading) pistes->SetLabel(l.column, l.heading);
      if (l.width > 0) pistes->GetColumn(c)->SetWidth(l.width);
    }
    CDWordArray columns;
    CGridCtrlTable::ColumnsNamed(
        pistes, "Nom_piste, Nom_station, Nation, Code_comite, Discipline, Sexe, Homologation_fis, Homologation_vsn",
        columns);
    m_comboPiste.SetTable(pistes, &columns, false, pistes->FindColumn("Nom_piste"));
  }
  // The order matters: the track is selected first, and OnTrackKillFocus then reads that selection
  // to show the homologation number.
  SelectTrackOfRun();
  OnTrackKillFocus();
  OnRunCountKillFocus();
  UpdateVerticalDrop();
  LoadSecondRun();
  LoadForerunners();
  CSqlRecord& epreuve = *RecordOf(m_base, "Epreuve");
  if (RecordText(epreuve, "Code_entite") == "FIS") SetDlgItemText(IDC_ALPIN_LABEL_DELEGUE, "DELEGUE FIS");
  UpdateTitle();
  const CString discipline = RecordText(epreuve, "Code_discipline");
  // Direction changes are entered only for these disciplines. This step only disables; run 2's
  // field may already have been disabled by OnRunCountKillFocus.
  const bool directions = discipline == "GS" || discipline == "GS1" || discipline == "SG" || discipline == "SL" ||
                          discipline == "SC" || discipline == "SP";
  for (UINT id : {IDC_ALPIN_DIRECTIONS1, IDC_ALPIN_DIRECTIONS2})
    if (!directions) GetDlgItem(static_cast<int>(id))->EnableWindow(FALSE);
  // In this discipline the two referees stand for the blue and the red course. With the run count
  // disabled it cannot take the focus, so its handler does not fire and switch the intermediate
  // times of run 2 back on.
  if (discipline == "P") {
    SetDlgItemText(IDC_ALPIN_LABEL_ARBITRE, "Arbitre BLEU");
    SetDlgItemText(IDC_ALPIN_LABEL_ADJOINT, "Arbitre ROUGE");
    for (UINT id : {IDC_ALPIN_MANCHES, IDC_ALPIN_INTER1, IDC_ALPIN_INTER2})
      GetDlgItem(static_cast<int>(id))->EnableWindow(FALSE);
  }
  // The slots are emptied before being added again, so that none appears twice. Each one groups
  // the code, name and nation controls of a person; 19 are added: seven jury members, two setters
  // and ten forerunners.
  m_search.Clear();
  auto slot = [&](const UINT ids[3]) {
    m_search.AddSlot(GetDlgItem(static_cast<int>(ids[0])), GetDlgItem(static_cast<int>(ids[1])),
                     GetDlgItem(static_cast<int>(ids[2])));
  };
  for (const auto& row : kJury) slot(row);
  const UINT traceur1[3] = {IDC_ALPIN_TRACEUR_CODE1, IDC_ALPIN_TRACEUR_NOM1, IDC_ALPIN_TRACEUR_NATION1};
  const UINT traceur2[3] = {IDC_ALPIN_TRACEUR_CODE2, IDC_ALPIN_TRACEUR_NOM2, IDC_ALPIN_TRACEUR_NATION2};
  slot(traceur1);
  for (const auto& row : kOuvreurs1) slot(row);
  slot(traceur2);
  for (const auto& row : kOuvreurs2) slot(row);
  // Only the button's visibility is decided here; the F5 binding is untouched.
  const bool telemark = m_base->GetCodeDiscipline() == "TELE" || m_base->GetCodeActivite() == "TM";
  m_btnTelemark.ShowWindow(telemark ? SW_SHOW : SW_HIDE);
  return TRUE;
}

void CEnteteAlpin::UpdateTitle() {
  const CString liste = m_base->GetEvenementText("Code_liste");
  SetWindowText("Paramètres Entête Alpine : ("_w + m_base->GetEpreuveText("Code_activite") + "-" +
                m_base->GetEpreuveText("Code_entite") + "-" + m_base->GetEpreuveText("Code_discipline") + "-" +
                m_base->GetEpreuveText("Sexe") + " : Liste = " + (liste.IsEmpty() ? CString("???") : liste) + ") " +
                m_base->GetEvenementText("Station") + " le " + m_base->GetEpreuveText("Date_epreuve"));
}

void CEnteteAlpin::SelectTrackOfRun() {
  CSqlTable* pistes = m_comboPiste.GetTable();
  CSqlRecord* manche = RecordOf(m_base, "Epreuve_Alpine_Manche");
  if (!pistes || !manche) return;
  const CSqlData* piste = manche->GetValue("Code_piste");
  // The search stops at the first row whose Matricule equals the run's Code_piste. Rows with a
  // null Matricule are skipped before the comparison, and -1 remains when nothing matches.
  int found = -1;
  if (piste && !piste->IsNull())
    for (int r = 0; r < pistes->GetNbRows() && found < 0; ++r)
      if (!pistes->IsNull("Matricule", r) && pistes->GetLong("Matricule", r) == piste->GetLong()) found = r;
  m_comboPiste.SetCurSel(found);
  // Clears the edit part as well, so no track name stays visible without a selected row behind it.
  if (found < 0) m_comboPiste.SetEditText("");
}

void CEnteteAlpin::OnTrackKillFocus() {
  CSqlTable* pistes = m_comboPiste.GetTable();
  CSqlRecord* manche = RecordOf(m_base, "Epreuve_Alpine_Manche");
  if (!manche) return;
  const int row = m_comboPiste.GetCurSel();
  // Without a valid row, the run loses its track code and the homologation is blanked, so the two
  // never disagree. The range check also protects the row reads below.
  if (!pistes || row < 0 || row >= pistes->GetNbRows()) {
    manche->GetValue("Code_piste")->SetNull();
    SetDlgItemText(IDC_ALPIN_HOMOLOGATION_PISTE, "");
    return;
  }
  const bool fis = m_base->GetCodeEntite() == "FIS";
  SetDlgItemText(IDC_ALPIN_HOMOLOGATION_PISTE, pistes->GetString(fis ? "Homologation_fis" : "Homologation_vsn", row));
  // The track's Matricule is what the run stores as Code_piste, the same pairing SelectTrackOfRun
  // uses in the other direction.
  SetText(*manche, "Code_piste", pistes->GetString("Matricule", row));
}

void CEnteteAlpin::OnTrackHomologationKillFocus() {
  const CString t = Text(IDC_ALPIN_HOMOLOGATION_PISTE);
  CSqlTable* pistes = m_comboPiste.GetTable();
  // An emptied field leaves the selected track as it is and does not offer to add one.
  if (t.IsEmpty() || !pistes) return;
  const char* column = m_base->GetCodeEntite() == "FIS" ? "Homologation_fis" : "Homologation_vsn";
  for (int r = 0; r < pistes->GetNbRows(); ++r)
    if (pistes->GetString(column, r) == t) {
      // An exact match selects the first such track and ends here; the question below is reached
      // only for an unknown number.
      m_comboPiste.SetCurSel(r);
      return;
    }
  // "No" is the default button, so pressing Enter by reflex does not create a track.
  if (ShowMessageBox("Confirmation Ajout de cette Piste ? ", "Confirmation",
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  AddTrack(t);
}

// Inserts the track in the database first and only then in the list, so a refused insert leaves
// the list as it was. Returns false when there is no list or engine, or when the insert fails.
bool CEnteteAlpin::AddTrack(const CString& homologation) {
  CSqlTable* pistes = m_comboPiste.GetTable();
  CSqlEngine* engine = m_base->GetEngine();
  if (!pistes || !engine) return false;
  // A track added by hand starts from a cleared record, under a provisional
  // code that no track of the activity holds yet.
  int32_t code = MakeCodeHorodate();
  // A query that fails counts as taken, so a code is accepted only after a query has shown it to
  // be free.
  auto taken = [&](int32_t c) {
    std::unique_ptr<CSqlTable> found(engine->SelectTable(
        "Select Matricule From Pistes Where Code_activite = 'ALP' And Matricule = " + FormatInt("%-d", c)));
    return !found || found->GetNbRows() > 0;
  };
  // Counts down from the time-based code: if 500 and 499 are taken, 498 is used. The limit of 1000
  // keeps a query that fails each time from looping forever.
  for (int attempts = 0; attempts < 1000 && taken(code); ++attempts) --code;
  CSqlRecord& record = pistes->GetRecord();
  // The table's record is a shared working buffer; without this, columns not set below would keep
  // the values last read into it.
  record.SetNullAll();
  SetText(record, "Nom_piste", m_comboPiste.GetEditText());
  SetText(record, "Nom_station", m_base->GetEvenementText("Station"));
  // The number goes into both columns, so the lookup in OnTrackHomologationKillFocus finds the
  // track whichever entity the race belongs to.
  SetText(record, "Homologation_fis", homologation);
  SetText(record, "Homologation_vsn", homologation);
  SetText(record, "Code_comite", m_base->GetEvenementText("Code_comite"));
  SetText(record, "Nation", "FRA");
  SetText(record, "Remarque", "AJOUT MANUEL");
  SetText(record, "Code_activite", "ALP");
  SetText(record, "Matricule", FormatInt("%-d", code));
  if (!engine->InsertRow(pistes, -1)) {
    ShowMessageBox("Ajout de la Piste impossible !", "Erreur", MB_OK | MB_ICONERROR);
    return false;
  }
  // Appends the working record as the last row, which is why GetNbRows() - 1 is selected once the
  // combo has been given the table again.
  pistes->AddRow();
  CDWordArray columns;
  CGridCtrlTable::ColumnsNamed(
      pistes, "Nom_piste, Nom_station, Nation, Code_comite, Discipline, Sexe, Homologation_fis, Homologation_vsn",
      columns);
  m_comboPiste.SetTable(pistes, &columns, false, pistes->FindColumn("Nom_piste"));
  m_comboPiste.SetCurSel(pistes->GetNbRows() - 1);
  return true;
}

void CEnteteAlpin::OnAltitudeKillFocus() { UpdateVerticalDrop(); }

// Start altitude minus finish altitude: "2100" and "1850" show 250, and a finish above the start
// gives a negative number. The result is display only, in a read-only field bound to no column.
void CEnteteAlpin::UpdateVerticalDrop() {
  SetDlgItemText(IDC_ALPIN_DENIVELEE,
                 FormatInt("%-ld", static_cast<int32_t>(LeadingInt(Text(IDC_ALPIN_DEPART)) -
                                                         LeadingInt(Text(IDC_ALPIN_ARRIVEE)))));
}

void CEnteteAlpin::OnRunCountKillFocus() {
  // Any count above 1 counts as two runs here. The second column then holds run 2's own
  // forerunners A to E; with a single run it continues the first column as F to J.
  const bool two = LeadingInt(Text(IDC_ALPIN_MANCHES)) > 1;
  const char* first[5] = {"-A-", "-B-", "-C-", "-D-", "-E-"};
  const char* more[5] = {"-F-", "-G-", "-H-", "-I-", "-J-"};
  for (int i = 0; i < 5; ++i) SetDlgItemText(kOuvreurLabels2[i], two ? first[i] : more[i]);
  for (const auto& c : kRun2) GetDlgItem(static_cast<int>(c.id))->EnableWindow(two);
  // Direction changes follow the discipline as well as the runs.
  CSqlRecord* epreuve = RecordOf(m_base, "Epreuve");
  const CString discipline = epreuve ? RecordText(*epreuve, "Code_discipline") : CString();
  const bool directions = discipline == "GS" || discipline == "GS1" || discipline == "SG" || discipline == "SL" ||
                          discipline == "SC" || discipline == "SP";
  // Has to follow the loop above, which switches this field by the number of runs alone.
  GetDlgItem(IDC_ALPIN_DIRECTIONS2)->EnableWindow(two && directions);
}

// Borrows the run table's record to read run 2: run 1 is copied aside, run 2 is loaded over it and
// kept in m_run2, then run 1's values are put back. The restore is essential, because the bound
// controls would otherwise edit run 2. With one run, m_run2 stays null.
void CEnteteAlpin::LoadSecondRun() {
  CSqlRecord* epreuve = RecordOf(m_base, "Epreuve");
  if (!epreuve || std::atoi(RecordText(*epreuve, "Nombre_de_manche")) <= 1) return;
  CSqlRecord* manche = RecordOf(m_base, "Epreuve_Alpine_Manche");
  if (!manche) return;
  const CSqlRecord run1(*manche);
  const bool found = m_base->LoadEpreuveAlpineManche(EventCode(), 2);
  m_run2 = std::make_unique<CSqlRecord>(*manche);
  // When run 2 does not exist yet, its copy is blanked so that its controls open empty instead of
  // showing leftover values.
  if (!found) m_run2->SetNullAll();
  for (const auto& c : kRun2) SetDlgItemText(c.id, RecordText(*m_run2, c.column));
  manche->CopyValues(run1);
}

void CEnteteAlpin::LoadForerunners() {
  CSqlTable* ouvreurs = Table("Epreuve_Alpine_Manche_Ouvreur");
  if (!ouvreurs) return;
  const int ev = EventCode();
  // Adds empty rows until the table has the given number, so fill can read by index whatever was
  // loaded: three forerunners padded to 6 give three blank rows. A table that is already long
  // enough is untouched.
  auto pad = [&](int rows) {
    while (ouvreurs->GetNbRows() < rows) {
      ouvreurs->GetRecord().SetNullAll();
      ouvreurs->AddRow();
    }
  };
  // Shows five consecutive rows starting at first; names, nations and codes go to controls 1, 2
  // and 0 of each id triple.
  auto fill = [&](const UINT ids[5][3], int first) {
    for (int i = 0; i < 5; ++i) {
      SetDlgItemText(ids[i][1], ouvreurs->GetString("Nom", first + i));
      SetDlgItemText(ids[i][2], ouvreurs->GetString("Nation", first + i));
      SetDlgItemText(ids[i][0], ouvreurs->GetString("Matric", first + i));
    }
  };
  m_base->LoadOuvreursManche(ev, 1, 1);
  pad(6);
  fill(kOuvreurs1, 0);
  // With a single run, the second column shows rows 5 to 9 of the same load, hence the padding to
  // 11.
  if (std::atoi(RecordText(*RecordOf(m_base, "Epreuve"), "Nombre_de_manche")) < 2) {
    pad(11);
    fill(kOuvreurs2, 5);
  } else {
    // Reuses the same table, so the first column has to be filled before this load replaces its
    // rows.
    m_base->LoadOuvreursManche(ev, 1, 2);
    pad(6);
    fill(kOuvreurs2, 0);
  }
}

// The widths of 10 and 30 match the cuts made in ReadTimingDevices; change them together.
std::unique_ptr<CSqlTable> CEnteteAlpin::MakeTimingDeviceTable() {
  auto devices = std::make_unique<CSqlTable>();
  devices->AddColumn(new CSqlField(new CSqlVarChar(10), "Numéro"_w));
  devices->AddColumn(new CSqlField(new CSqlVarChar(30), "Chronomètre"_w));
  return devices;
}

// Appends to the table given, without emptying it. A line "12;Alpha;x" gives number "12" and name
// "Alpha": whatever follows a second semicolon is dropped.
bool CEnteteAlpin::ReadTimingDevices(const CString& path, CSqlTable& devices) {
  std::string bytes;
  if (!Files::ReadAll(path, bytes)) return false;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    // A last line without a line break is still read; start then passes the end of the data and
    // the loop stops.
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    // Removes the carriage return of Windows line ends, which would otherwise end up in the name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t semicolon = line.find(';');
    if (semicolon == std::string::npos) continue;
    const std::string numero = line.substr(0, semicolon);
    std::string nom = line.substr(semicolon + 1);
    nom = nom.substr(0, nom.find(';'));
    CSqlRecord& record = devices.GetRecord();
    record.SetNullAll();
    // An empty part stays null rather than becoming an empty string, and longer texts are cut to
    // the column width.
    if (!numero.empty()) record.SetString("Numéro"_w, numero.substr(0, 10).c_str());
    if (!nom.empty()) record.SetString("Chronomètre"_w, nom.substr(0, 30).c_str());
    devices.AddRow();
  }
  return true;
}

void CEnteteAlpin::OnChronoSetFocus() {
  // The file is read only when the field first gets the focus; after that the combo has its table
  // and the list is kept.
  if (m_comboChrono.GetTable()) return;
  m_devices = MakeTimingDeviceTable();
  // The result is not checked: an unreadable file gives an empty list, and a value can still be
  // typed.
  ReadTimingDevices(GetAppFolder() + "HomoloChrono.txt", *m_devices);
  // The text is saved across SetTable and put back, so attaching the list does not alter the value
  // already shown. The combo is given a plain pointer; m_devices remains the owner.
  const CString text = m_comboChrono.GetEditText();
  m_comboChrono.SetTable(m_devices.get(), nullptr, false, 0);
  m_comboChrono.SetEditText(text);
}

void CEnteteAlpin::OnSearchOfficial() { m_search.OnSearchOfficial(); }

void CEnteteAlpin::OnTelemark() {
  const CString a = m_base->GetCodeActivite();
  const CString d = m_base->GetCodeDiscipline();
  // Repeats a discipline test because F5 gets here even when the button is hidden.
  if (!((a == "ALP" && d == "TELE") || a == "TM")) return;
  CSqlRecord* epreuve = RecordOf(m_base, "Epreuve");
  const CString haut = RecordText(*epreuve, "Point_haut");
  const CString bas = RecordText(*epreuve, "Point_bas");
  // Missing values open as 1000 and 4; a stored "0" is not empty and opens as 0.
  CParamTelemark dialog(this, haut.IsEmpty() ? 1000 : std::atoi(haut), bas.IsEmpty() ? 4 : std::atoi(bas));
  if (dialog.DoModal() != IDOK) return;
  SetText(*epreuve, "Point_haut", FormatInt("%-d", dialog.m_valeur));
  SetText(*epreuve, "Point_bas", FormatInt("%-d", dialog.m_nombre));
  // Saves the whole form, not just the two values, so pending edits in the other fields are
  // written too.
  Save();
}
