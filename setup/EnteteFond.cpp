/*
 * Edits the header of a Nordic event above a grid of its races. The constructor ties controls to
 * record columns and turns the stored style and start letters into radio positions; OnInitDialog
 * then builds the grid and attaches the lists. The start mode decides whether the grid has a start
 * time column, so a click on a mode rebuilds it. The base class drives the save and calls back
 * CheckRaceRow, PrepareWrite and RaceColumns in that order. The table records and the owner's race
 * rows are the state shared between all these steps.
 */
#include "setup/EnteteFond.h"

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
#include "sql/SqlTable.h"
#include "ui/lightgrid/InputEdit.h"

IMPLEMENT_DYNAMIC(CEnteteFond, CEnteteRaces)

BEGIN_MESSAGE_MAP(CEnteteFond, CEnteteRaces)
  ON_BN_CLICKED(IDC_FOND_INDIVIDUEL, &CEnteteFond::OnStartModeClicked)
  ON_BN_CLICKED(IDC_FOND_EN_LIGNE, &CEnteteFond::OnStartModeClicked)
  ON_BN_CLICKED(IDC_FOND_MODE_ALPIN, &CEnteteFond::OnStartModeClicked)
  ON_CBN_SETFOCUS(IDC_ENTETE_SITE, &CEnteteFond::OnTrackSetFocus)
  ON_CBN_KILLFOCUS(IDC_ENTETE_SITE, &CEnteteFond::OnTrackKillFocus)
END_MESSAGE_MAP()

const UINT CEnteteFond::kJury[5][3] = {
    {1390, 1264, 1204}, {1092, 1192, 1211}, {1423, 1073, 1218}, {1426, 1074, 1220}, {1484, 1179, 1238}};

namespace {

const char* const kJuryLabels[5] = {"Délégué technique :", "DT Adjoint :", "Directeur Epreuve :",
                                    "Membre du Jury :", "Resp. Médical :"};
// A zero marks a label that is not addressed again. The other two need an id because OnInitDialog
// hides the one or rewords the other, depending on the activity.
const UINT kJuryLabelIds[5] = {0, 0, 0, IDC_FOND_LABEL_JURY, IDC_FOND_LABEL_MEDICAL};

// The disciplines whose races start one by one unless told otherwise.
bool StartsOneByOne(const CString& discipline) {
  // The constructor uses this for an empty start mode: "SPR-QU" gives "I", a discipline not listed
  // gives "L".
  for (const char* d : {"FS", "KO-QLF", "FOND S", "IND2", "POURS", "SPR-QU"})
    if (discipline == d) return true;
  return false;
}

// The order of the add calls matters: it is the order of the controls in the dialog, which sets
// the tab order and the extent of the radio groups.
DialogTemplate EnteteFondTemplate() {
  DialogTemplate t;
  t.id = IDD_ENTETE_FOND;
  t.caption = "Entête Course Fond / Biathlon"_w;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 470;
  t.cy = 300;
  const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  // An id of 0 becomes -1, the usual id of a control that is not looked up. The texts are UTF-8
  // here and are converted to cp1252.
  auto add = [&](UINT id, const char* type, const char* text, DWORD style, int x, int y, int cx, int cy) {
    t.controls.push_back({id ? static_cast<int>(id) : -1, type, cp1252::FromUtf8(text).c_str(), style, x, y, cx, cy});
  };
  auto label = [&](UINT id, const char* text, int x, int y, int cx) { add(id, "Static", text, 0, x, y + 2, cx, 10); };
  // Rows are 14 units apart: row 0 lies at 16, row 4 at 72. The field ids come from kJury, in the
  // order code, name, nation.
  for (int i = 0; i < 5; ++i) {
    const int y = 16 + 14 * i;
    label(kJuryLabelIds[i], kJuryLabels[i], 10, y, 80);
    add(CEnteteFond::kJury[i][0], "Edit", "", edit | ES_NUMBER, 92, y, 44, 12);
    add(CEnteteFond::kJury[i][1], "Edit", "", edit | ES_UPPERCASE, 140, y, 110, 12);
    add(CEnteteFond::kJury[i][2], "Edit", "", edit | ES_UPPERCASE, 254, y, 26, 12);
  }
  label(IDC_ENTETE_RECHERCHE, "F3 = Recherche", 200, 4, 60);
  label(0, "Lieu", 300, 16, 54);
  add(IDC_ENTETE_LIEU, "Edit", "", edit | ES_UPPERCASE, 356, 16, 106, 12);
  label(0, "Site", 300, 30, 54);
  add(IDC_ENTETE_SITE, "ComboBox", "", CBS_DROPDOWN | WS_TABSTOP, 356, 30, 106, 120);
  label(0, "Homologation", 300, 44, 54);
  add(IDC_ENTETE_HOMOLOGATION, "Edit", "", edit | ES_UPPERCASE, 356, 44, 106, 12);
  label(0, "Nombre d'Epreuve(s)", 300, 72, 80);
  add(IDC_ENTETE_NOMBRE, "Edit", "", edit | ES_RIGHT | ES_NUMBER, 384, 72, 30, 12);
  label(0, "Bonus Mini-Tour", 300, 86, 80);
  add(IDC_FOND_MINITOUR, "ComboBox", "", CBS_DROPDOWN | WS_TABSTOP, 384, 86, 78, 120);
  label(0, "Météo - Température - Divers ...", 10, 104, 120);
  add(IDC_FOND_METEO, "Edit", "", edit, 130, 104, 332, 12);
  const char* styles[4] = {"Classique", "Libre", "CL + L", "L + CL"};
  const UINT styleIds[4] = {IDC_FOND_CLASSIQUE, IDC_FOND_LIBRE, IDC_FOND_CL_L, IDC_FOND_L_CL};
  // WS_GROUP on the first button alone makes the four one group. DDX_Radio numbers them by
  // position, not by id: Classique is 0 and "L + CL" is 3, so reordering them changes the meaning
  // of m_style.
  for (int i = 0; i < 4; ++i)
    add(styleIds[i], "Button", styles[i], BS_AUTORADIOBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), 14 + 56 * i,
        134, 54, 12);
  const char* modes[3] = {"Individuel", "En Ligne", "Mode Alpin"};
  const UINT modeIds[3] = {IDC_FOND_INDIVIDUEL, IDC_FOND_EN_LIGNE, IDC_FOND_MODE_ALPIN};
  // A new group starts here, which ends the style group. The positions 0, 1 and 2 are the values
  // of m_startMode.
  for (int i = 0; i < 3; ++i)
    add(modeIds[i], "Button", modes[i], BS_AUTORADIOBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), 258 + 66 * i,
        134, 62, 12);
  // WS_GROUP on the grid closes the group of start modes.
  add(IDC_ENTETE_GRILLE, "CGridTable", "", WS_BORDER | WS_TABSTOP | WS_GROUP, 6, 154, 458, 118);
  add(IDC_ENTETE_INSERTION, "Button", "Insertion (@F6@)", WS_TABSTOP, 6, 278, 84, 16);
  add(IDC_ENTETE_SUPPRESSION, "Button", "Suppression (@F8@)", WS_TABSTOP, 94, 278, 90, 16);
  add(IDOK, "Button", "Enregistrer (@F2@)", WS_TABSTOP, 188, 278, 90, 16);
  add(IDCANCEL, "Button", "Sortie (@Esc@)", WS_TABSTOP, 374, 278, 90, 16);
  // Last, so that they lie under their fields and are painted first.
  add(0, "Button", "JURY DE COMPETITION", BS_GROUPBOX, 4, 4, 286, 90);
  add(0, "Button", "PISTE", BS_GROUPBOX, 294, 4, 172, 58);
  add(0, "Button", "Style", BS_GROUPBOX, 4, 122, 240, 28);
  add(0, "Button", "Départ", BS_GROUPBOX, 248, 122, 218, 28);
  return t;
}
// The template is built during static initialisation and reads kJury, which must therefore stay a
// table of compile-time constants.
const DialogTemplateRegistration kEnteteFondReg(EnteteFondTemplate());

}  // namespace

// The base constructor has already loaded the Nordic header and filled in a missing place, so the
// record can be read here. If either table is absent, nothing more is bound and both radio
// positions stay 0.
CEnteteFond::CEnteteFond(CParamVsn* owner) : CEnteteRaces(IDD_ENTETE_FOND, owner) {
  CSqlRecord* epreuve = Record("Epreuve");
  CSqlRecord* nordique = Record("Epreuve_Nordique");
  if (!epreuve || !nordique) return;
  const bool biathlon = IsBiathlon();
  // Row i and column k match kJury[i][k]. The last row changes its columns with the activity: jury
  // member A in biathlon, the doctor otherwise.
  const char* const columns[5][3] = {
      {"Code_dt", "Nom_dt", "Code_Nation_dt"},
      {"Code_assistant", "Nom_assistant", "Code_nation_assistant"},
      {"Code_directeur_epreuve", "Nom_directeur_epreuve", "Code_nation_directeur_epreuve"},
      {"Code_jugeB", "JugeB", "Code_nation_jugeB"},
      {biathlon ? "Code_jugeA" : "Code_medecin", biathlon ? "JugeA" : "Nom_medecin",
       biathlon ? "Code_nation_jugeA" : "Code_nation_medecin"},
  };
  // Row 3 is bound in biathlon only. Elsewhere its fields are hidden and, being unbound, leave the
  // jugeB columns alone.
  for (int i = 0; i < 5; ++i)
    if (i != 3 || biathlon)
      for (int k = 0; k < 3; ++k) Bind(kJury[i][k], "Epreuve_Nordique", columns[i][k]);
  Bind(IDC_FOND_MINITOUR, "Epreuve_Nordique", "Code_minitour");
  Bind(IDC_FOND_METEO, "Epreuve_Nordique", "Meteo");
  m_style = GetStyleIndex(RecordText(*nordique, "Style"));
  // The default is stored in the record before the mode is derived from it below. It applies to
  // the activity "FOND" alone; elsewhere an empty start falls through to position 0.
  if (RecordText(*nordique, "Depart").IsEmpty() && m_base->GetCodeActivite() == "FOND")
    SetFieldText(*nordique, "Depart", StartsOneByOne(m_base->GetCodeDiscipline()) ? "I" : "L");
  const CString depart = RecordText(*nordique, "Depart");
  // PrepareWrite holds the reverse of this mapping, and the two must change together. A letter
  // other than "L" or "A" shows as Individuel and is written back as "I".
  m_startMode = depart == "L" ? 1 : depart == "A" ? 2 : 0;
}

// Reads the activity of the current race record and answers false when there is none, so it can be
// called from the constructor.
bool CEnteteFond::IsBiathlon() const {
  CSqlRecord* epreuve = Record("Epreuve");
  return epreuve && RecordText(*epreuve, "Code_activite") == "BIATH";
}

// DDX_Radio takes the first button of a group and exchanges the position of the checked one, so
// these two ids must remain the first of their groups.
void CEnteteFond::DoDataExchange(CDataExchange* dx) {
  CEnteteRaces::DoDataExchange(dx);
  DDX_Control(dx, IDC_FOND_MINITOUR, m_comboMinitour);
  DDX_Radio(dx, IDC_FOND_CLASSIQUE, m_style);
  DDX_Radio(dx, IDC_FOND_INDIVIDUEL, m_startMode);
}

// The order of the steps counts: the base call comes first because InitRaceGrid needs the grid's
// window, and the records are shown in the fields before anything reads the fields back.
BOOL CEnteteFond::OnInitDialog() {
  CEnteteRaces::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), 134), TRUE);
  m_btnEnregistrer.SetIcon(181);
  m_btnSortie.SetIcon(179);
  m_btnInsertion.SetIcon(232);
  m_btnSuppression.SetIcon(178);
  // Past this line the base and the Epreuve record are used without further tests.
  if (!m_base || !Record("Epreuve")) return TRUE;
  const bool biathlon = IsBiathlon();
  if (biathlon) {
    SetDlgItemText(IDC_FOND_LABEL_MEDICAL, "Chef Pas de Tir");
  } else {
    GetDlgItem(IDC_FOND_LABEL_JURY)->ShowWindow(SW_HIDE);
    for (UINT id : kJury[3]) GetDlgItem(static_cast<int>(id))->ShowWindow(SW_HIDE);
  }
  // Where no medical officer is called for, the last row stays visible but disabled, unlike row 3,
  // which is hidden.
  const bool medical =
      biathlon || RecordText(*Record("Epreuve"), "Code_activite") == "ROL" || m_base->GetCodeDiscipline() == "FP";
  for (UINT id : kJury[4]) GetDlgItem(static_cast<int>(id))->EnableWindow(medical);
  m_grid.SetSelectionMode(GridTableCellEdit, FALSE);
  InitRaceGrid();
  ExchangeData(FALSE);
  AddOfficials(kJury, 5);
  // The track list: the place's tracks, shown with their heights and climbs.
  CSqlTable* pistes = m_base->GetTable("Pistes");
  if (pistes) {
    const struct {
      const char* column;
      const char* heading;
      int width;
    } look[] = {{"Nom_station", "Station", 12},       {"Nom_piste", "Site", 12},           {"Categorie", "Catégorie", 0},
                {"Altitude_depart", "Alt. Mini", 0},  {"Altitude_arrivee", "Alt. Maxi", 0},
                {"Montee_denivele", "Montée Maxi", 0}, {"Montee_totale", "Montée Tot", 0}, {"Matricule", nullptr, 8},
                {"Discipline", nullptr, 3},            {"Homologation_fis", nullptr, 6},   {"Homologation_vsn", nullptr, 6},
                {"Longueur", nullptr, 6}};
    // A column the table lacks is skipped. A null heading keeps the existing label, and a width of
    // 0 keeps the existing width.
    for (const auto& l : look) {
      const int c = pistes->FindColumn(l.column);
      if (c < 0) continue;
      if (l.heading) pistes->SetLabel(l.column, cp1252::FromUtf8(l.heading).c_str());
      if (l.width > 0) pistes->GetColumn(c)->SetWidth(l.width);
    }
  }
  // Loads the tracks before the combo gets its table. LoadTracks first copies the controls into
  // the records, so it must come after ExchangeData(FALSE): earlier, the still empty fields would
  // wipe the loaded values.
  OnTrackSetFocus();
  if (pistes) {
    // The site is read before the table is attached and put back afterwards, so that one matching
    // no listed track is kept.
    const CString site = m_comboPiste.GetEditText();
    CDWordArray columns;
    CGridCtrlTable::ColumnsNamed(pistes,
                                 "Matricule, Nom_station, Nom_piste, Discipline, Altitude_depart, Altitude_arrivee, "
                                 "Montee_denivele, Montee_totale, Longueur, Homologation_vsn",
                                 columns);
    m_comboPiste.m_bKeepText = 1;
    m_comboPiste.SetTable(pistes, &columns, false, pistes->FindColumn("Nom_piste"));
    m_comboPiste.SetEditText(site);
  }
  m_base->LoadGrillesPointPlace(m_base->GetCodeSaisonBase());
  if (CSqlTable* grilles = m_base->GetTable("Grille_Point_Place")) {
    // The bonus text is kept across SetTable in the same way as the site.
    const CString bonus = m_comboMinitour.GetEditText();
    CDWordArray columns;
    CGridCtrlTable::ColumnsNamed(grilles, "Code, Libelle", columns);
    m_comboMinitour.SetTable(grilles, &columns, false, grilles->FindColumn("Code"));
    m_comboMinitour.SetEditText(bonus);
  }
  UpdateTitle();
  return TRUE;
}

void CEnteteFond::UpdateTitle() { SetWindowText(WindowTitle("Entête Nordique : (")); }

// Runs at opening and again at each click on a start mode, so it must be repeatable. It reads
// m_startMode, which the caller has to bring up to date first.
void CEnteteFond::InitRaceGrid() {
  CSqlTable* races = RaceRows();
  if (!races || !m_grid.m_hWnd) return;
  const struct {
    const char* column;
    const char* heading;
    int width;
  } look[] = {{"Distance", nullptr, 8},
              {"Point_haut", "Point Haut", 8},
              {"Point_bas", "Point Bas", 8},
              {"Montee_tot", "Montée Tot", 8},
              {"Montee_maxi", "Montée Maxi", 8},
              {"Tir", "Type de Tirs", 12},
              {"Penalite_tir", "Pénalité Tir", 8},
              {"Fichier_transfert", nullptr, 12},
              {"Heure_depart", "Heures de Départ", 10}};
  for (const auto& l : look) {
    const int c = races->FindColumn(l.column);
    if (c < 0) continue;
    if (l.heading) races->SetLabel(l.column, cp1252::FromUtf8(l.heading).c_str());
    races->GetColumn(c)->SetWidth(l.width);
  }
  // Both tables carry the start time, so both get the same format.
  const char* const time = "[P1000]%ok0%2hh%2m:%2s";
  races->SetFormat("Heure_depart", time);
  if (CSqlTable* epreuves = m_base->GetTable("Epreuve")) epreuves->SetFormat("Heure_depart", time);
  const bool biathlon = IsBiathlon();
  std::vector<const char*> shown = {"Categorie", "Sexe", "Distance", "Point_haut", "Point_bas", "Montee_tot",
                                    "Montee_maxi"};
  if (biathlon) shown.insert(shown.end(), {"Tir", "Penalite_tir"});
  shown.insert(shown.end(), {"Fichier_transfert", "Codex_obligatoire"});
  // Only the mode En Ligne shows start times. The editor for this column is set further down under
  // the same condition.
  if (m_startMode == 1) shown.push_back("Heure_depart");
  CUIntArray indexes;
  for (const char* name : shown) indexes.Add(static_cast<UINT>(races->FindColumn(name)));
  m_grid.SetTable(races, TRUE, FALSE, &indexes);
  // The focus may stand on a column that has just gone: leaving En Ligne removes the last one.
  m_grid.m_focus->Reset();
  AttachCategoryAndSex(-1, -1);
  // Editors are attached by column name, hence after SetTable has given the grid its columns.
  m_grid.SetColumnInput("Fichier_transfert", new CInputInfoEdit(ES_UPPERCASE, 12));
  m_grid.SetColumnInput("Distance", new CInputInfoEdit(ES_UPPERCASE));
  for (const char* name : {"Point_haut", "Point_bas", "Montee_tot", "Montee_maxi"})
    m_grid.SetColumnInput(name, new CInputInfoEdit(ES_NUMBER));
  if (biathlon) {
    m_grid.SetColumnInput("Tir", new CInputInfoMaskEdit("? ? ? ? ? ? ? ?", "_-_-_-_-_-_-_-_", " - - - - - - - "));
    m_grid.SetColumnInput("Penalite_tir", new CInputInfoEdit(ES_UPPERCASE));
  }
  AttachOuiNon();
  if (m_startMode == 1) m_grid.SetColumnInput("Heure_depart", new CInputInfoMaskEdit("29 59 59", "__h__'__", "00h00:00"));
  m_grid.Invalidate();
}

// The exchange comes first because it moves the clicked button into m_startMode, which the rebuild
// reads. Hiding the start times does not clear them: they stay in the rows, and RaceColumns still
// names them.
void CEnteteFond::OnStartModeClicked() {
  ExchangeData(TRUE);
  InitRaceGrid();
}

// The list is reloaded at each entry into the field, as the place may have been changed since.
void CEnteteFond::OnTrackSetFocus() { LoadTracks("NOR"); }

// Picking a track fills in its homologation; a site typed without a selection leaves the
// homologation as it is. The record is changed between two exchanges: the first saves what was
// typed in the other fields, which the second would otherwise overwrite with older values.
void CEnteteFond::OnTrackKillFocus() {
  CSqlTable* pistes = m_comboPiste.GetTable();
  const int row = m_comboPiste.GetCurSel();
  if (!pistes || row < 0 || row >= pistes->GetNbRows()) return;
  ExchangeData(TRUE);
  SetFieldText(*Record("Epreuve_Nordique"), "Homologation", pistes->GetString("Homologation_vsn", row));
  ExchangeData(FALSE);
}

// Accepts an empty cell, a whole number such as "30", a text starting with "-", or two numbers
// parted by a slash such as "1/45". "30s" and "1/x" are refused with a message.
bool CEnteteFond::CheckPenalty(int row, const CString& line) {
  const CString penalite = RaceRows()->GetString("Penalite_tir", row);
  if (penalite.IsEmpty()) return true;
  CStringArray pieces;
  SplitString(penalite, pieces, '/', true);
  bool ok;
  if (pieces.GetSize() <= 1) {
    const CString one = pieces.GetSize() ? pieces[0] : penalite;
    ok = (!one.IsEmpty() && IsAllDigits(one)) || one.Left(1) == "-";
  } else {
    ok = !pieces[0].IsEmpty() && IsAllDigits(pieces[0]) && !pieces[1].IsEmpty() && IsAllDigits(pieces[1]);
  }
  if (!ok) ShowMessageBox("Pénalité Tir non correcte !!!"_w, "Information Course", MB_OK | MB_ICONEXCLAMATION);
  return ok;
}

// Hands the Nordic checks to the base, which runs them after those of category and sex and before
// that of the codex.
bool CEnteteFond::CheckRaceRow(int row) {
  return CheckRaceRowWith(row, [this](int r, const CString& line) {
    // A course whose high point is below its low point is refused here,
    // where the heights are typed.
    CSqlTable* races = RaceRows();
    // The heights are compared only when both are given, and equal ones pass: 800 over 850 is
    // refused, 850 over 850 accepted.
    if (!races->IsNull("Point_haut", r) && !races->IsNull("Point_bas", r) &&
        races->GetLong("Point_haut", r) < races->GetLong("Point_bas", r)) {
      ShowMessageBox("Point Haut inférieur au Point Bas"_w + line, "Information Course", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    return CheckPenalty(r, line);
  });
}

// Save copies these columns from each race row, so a new grid column has to be named here to be
// stored. The category is absent because Save writes it under another name, Code_categorie.
std::vector<const char*> CEnteteFond::RaceColumns() const {
  return {"Sexe",       "Fichier_transfert", "Codex_obligatoire", "Distance",     "Point_haut",  "Point_bas",
          "Montee_tot", "Montee_maxi",       "Tir",               "Penalite_tir", "Heure_depart"};
}

// Save calls this once the checks have passed and before the rows are copied, so what is set here
// is written in the same save.
void CEnteteFond::PrepareWrite() {
  CSqlRecord& nordique = *Record("Epreuve_Nordique");
  SetFieldText(nordique, "Style", GetStyleCode(m_style));
  SetFieldText(nordique, "Depart", m_startMode == 1 ? "L" : m_startMode == 2 ? "A" : "I");
  CSqlTable* races = RaceRows();
  // A filled row without a penalty gets "0", outside biathlon too, where the column is not shown.
  // Empty rows are left alone, so that the default cannot make them look filled.
  for (int r = 0; r < races->GetNbRows(); ++r)
    if (!IsRaceRowEmpty(*races, r) && races->IsNull("Penalite_tir", r)) races->SetString("Penalite_tir", r, "0");
}
