/*
 * Adds to the shared race header what is particular to speed skiing: five jury rows, the list of
 * tracks, the columns of the race grid and the check of the distance. OnInitDialog sets up the
 * grid first, then the official search, then the track combo, whose rows have to be loaded before
 * it is attached. The grid works directly on the rows that RaceRows returns, and CheckRaceRow and
 * RaceColumns tell the base class how to check those rows and which of their columns to copy.
 */
#include "setup/EnteteVitesse.h"

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "platform/window/Controls.h"
#include "platform/window/Window.h"
#include "setup/ParamVsn.h"
#include "sources/VirtualTableCoureur.h"
#include "sql/SqlData.h"
#include "sql/SqlTable.h"
#include "ui/lightgrid/InputEdit.h"

IMPLEMENT_DYNAMIC(CEnteteVitesse, CEnteteRaces)

BEGIN_MESSAGE_MAP(CEnteteVitesse, CEnteteRaces)
  ON_CBN_SETFOCUS(IDC_ENTETE_SITE, &CEnteteVitesse::OnPisteSetFocus)
  ON_CBN_KILLFOCUS(IDC_ENTETE_SITE, &CEnteteVitesse::OnPisteKillFocus)
END_MESSAGE_MAP()

const UINT CEnteteVitesse::kJury[5][3] = {
    {1390, 1264, 1204}, {1092, 1192, 1211}, {1423, 1073, 1218}, {1426, 1074, 1220}, {1484, 1179, 1238}};

namespace {

// Row i matches row i of kJury and of kJuryColumns; the three tables must be changed together.
const char* const kJuryLabels[5] = {"Délégué technique :", "Arbitre", "Arbitre Assistant", "Directeur d'Epreuve",
                                    "Chef de Piste"};
// Code, name, nation, as in kJury. The columns are not named after the labels: row 2, "Arbitre
// Assistant", is stored in the directeur_epreuve columns and row 4, "Chef de Piste", in the
// medecin ones.
const char* const kJuryColumns[5][3] = {
    {"Code_dt", "Nom_dt", "Code_Nation_dt"},
    {"Code_assistant", "Nom_assistant", "Code_nation_assistant"},
    {"Code_directeur_epreuve", "Nom_directeur_epreuve", "Code_nation_directeur_epreuve"},
    {"Code_equipe1", "Nom_equipe1", "Code_nation_equipe1"},
    {"Code_medecin", "Nom_medecin", "Code_nation_medecin"},
};

// The five jury rows run from y = 16 to 72 in steps of 14, inside a frame that ends at 94; a sixth
// would end at 98 and cross it.
DialogTemplate EnteteVitesseTemplate() {
  DialogTemplate t;
  t.id = IDD_ENTETE_VITESSE;
  t.caption = "Entête Ski de Vitesse"_w;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 470;
  t.cy = 260;
  const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  auto add = [&](UINT id, const char* type, const char* text, DWORD style, int x, int y, int cx, int cy) {
    t.controls.push_back({id ? static_cast<int>(id) : -1, type, cp1252::FromUtf8(text).c_str(), style, x, y, cx, cy});
  };
  auto label = [&](const char* text, int x, int y, int cx) { add(0, "Static", text, 0, x, y + 2, cx, 10); };
  for (int i = 0; i < 5; ++i) {
    const int y = 16 + 14 * i;
    label(kJuryLabels[i], 10, y, 80);
    add(CEnteteVitesse::kJury[i][0], "Edit", "", edit | ES_NUMBER, 92, y, 44, 12);
    add(CEnteteVitesse::kJury[i][1], "Edit", "", edit | ES_UPPERCASE, 140, y, 110, 12);
    add(CEnteteVitesse::kJury[i][2], "Edit", "", edit | ES_UPPERCASE, 254, y, 26, 12);
  }
  add(IDC_ENTETE_RECHERCHE, "Static", "F3 = Recherche", 0, 200, 6, 60, 10);
  label("Lieu", 300, 16, 54);
  add(IDC_ENTETE_LIEU, "Edit", "", edit | ES_UPPERCASE, 356, 16, 106, 12);
  label("Site", 300, 30, 54);
  add(IDC_ENTETE_SITE, "ComboBox", "", CBS_DROPDOWN | WS_TABSTOP, 356, 30, 106, 120);
  label("Homologation", 300, 44, 54);
  add(IDC_ENTETE_HOMOLOGATION, "Edit", "", edit | ES_UPPERCASE, 356, 44, 106, 12);
  add(IDC_ENTETE_NOMBRE, "Edit", "", edit | ES_RIGHT | ES_NUMBER, 352, 78, 30, 12);
  add(IDC_ENTETE_GRILLE, "CGridTable", "", WS_BORDER | WS_TABSTOP, 6, 100, 458, 132);
  add(IDC_ENTETE_INSERTION, "Button", "Insertion (@F6@)", WS_TABSTOP, 6, 238, 84, 16);
  add(IDC_ENTETE_SUPPRESSION, "Button", "Suppression (@F8@)", WS_TABSTOP, 94, 238, 90, 16);
  add(IDOK, "Button", "Enregistrer (@F2@)", WS_TABSTOP, 188, 238, 90, 16);
  add(IDCANCEL, "Button", "Sortie (@Esc@)", WS_TABSTOP, 374, 238, 90, 16);
  // Last, so that they lie under their fields and are painted first.
  add(0, "Button", "JURY DE COMPETITION", BS_GROUPBOX, 4, 4, 286, 90);
  add(0, "Button", "PISTE", BS_GROUPBOX, 294, 4, 172, 58);
  add(0, "Button", "Nombre de Run(s)", BS_GROUPBOX, 294, 66, 172, 28);
  return t;
}
// Runs at program start, so the template is known before the constructor passes its id to the base
// class.
const DialogTemplateRegistration kEnteteVitesseReg(EnteteVitesseTemplate());

}  // namespace

// The base constructor has to finish first, since Bind works with the cached tables it sets up.
// Only the jury is bound here.
CEnteteVitesse::CEnteteVitesse(CParamVsn* owner) : CEnteteRaces(IDD_ENTETE_VITESSE, owner) {
  for (int i = 0; i < 5; ++i)
    for (int k = 0; k < 3; ++k) Bind(kJury[i][k], "Epreuve_Nordique", kJuryColumns[i][k]);
}

BOOL CEnteteVitesse::OnInitDialog() {
  CEnteteRaces::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), 134), TRUE);
  m_btnEnregistrer.SetIcon(181);
  m_btnSortie.SetIcon(179);
  m_btnInsertion.SetIcon(232);
  m_btnSuppression.SetIcon(178);
  // Without a base or a cached race there is nothing to show: the dialog opens with its icons but
  // no grid rows and no track list.
  if (!m_base || !Record("Epreuve")) return TRUE;
  m_grid.SetSelectionMode(GridTableCellEdit, FALSE);
  InitRaceGrid();
  ExchangeData(FALSE);
  // The search follows the order of the form's rows: chief of course before
  // the race director.
  const UINT order[5][3] = {{kJury[0][0], kJury[0][1], kJury[0][2]},
                            {kJury[1][0], kJury[1][1], kJury[1][2]},
                            {kJury[2][0], kJury[2][1], kJury[2][2]},
                            {kJury[4][0], kJury[4][1], kJury[4][2]},
                            {kJury[3][0], kJury[3][1], kJury[3][2]}};
  AddOfficials(order, 5);
  CSqlTable* pistes = m_base->GetTable("Pistes");
  if (pistes) {
    const struct {
      const char* column;
      const char* heading;
      int width;
    } look[] = {{"Matricule", nullptr, 8},        {"Nom_station", "Station", 12},   {"Nom_piste", "Site", 12},
                {"Discipline", nullptr, 3},       {"Homologation_fis", nullptr, 6}, {"Homologation_vsn", nullptr, 6},
                {"Longueur", nullptr, 6},         {"Categorie", "Catégorie", 0}};
    // A null heading keeps the column's label and a width of 0 keeps its width, so Categorie is
    // only relabelled. Columns that the table lacks are passed over.
    for (const auto& l : look) {
      const int c = pistes->FindColumn(l.column);
      if (c < 0) continue;
      if (l.heading) pistes->SetLabel(l.column, cp1252::FromUtf8(l.heading).c_str());
      if (l.width > 0) pistes->GetColumn(c)->SetWidth(l.width);
    }
  }
  // Fills the cached track table before it is attached to the combo below.
  OnPisteSetFocus();
  if (pistes) {
    // Kept and set back after SetTable, so that a site already stored, or one that is not in the
    // list, still shows.
    const CString site = m_comboPiste.GetEditText();
    CDWordArray columns;
    CGridCtrlTable::ColumnsNamed(pistes, "Matricule, Nom_station, Nom_piste, Discipline, Homologation_vsn", columns);
    m_comboPiste.m_bKeepText = 1;
    m_comboPiste.SetTable(pistes, &columns, false, pistes->FindColumn("Nom_piste"));
    m_comboPiste.SetEditText(site);
  }
  UpdateTitle();
  return TRUE;
}

void CEnteteVitesse::UpdateTitle() { SetWindowText(WindowTitle("Entête Ski de Vitesse : (")); }

// Two race columns are used under other headings: Distance holds the section, and Point_haut holds
// the distance in metres. Code that needs the metres must read Point_haut, as CheckDistance does.
void CEnteteVitesse::InitRaceGrid() {
  CSqlTable* races = RaceRows();
  if (!races || !m_grid.m_hWnd) return;
  races->SetLabel("Distance", "Section");
  races->GetColumn(races->FindColumn("Distance"))->SetWidth(12);
  races->SetLabel("Point_haut", "Distance (m)");
  races->GetColumn(races->FindColumn("Point_haut"))->SetWidth(8);
  CUIntArray indexes;
  // The order of the names is the order of the columns on screen.
  for (const char* name : {"Categorie", "Sexe", "Distance", "Point_haut", "Fichier_transfert", "Codex_obligatoire"})
    indexes.Add(static_cast<UINT>(races->FindColumn(name)));
  m_grid.SetTable(races, TRUE, FALSE, &indexes);
  m_grid.m_focus->Reset();
  // The input controls are set by column, so they come after SetTable has given the grid its
  // columns.
  AttachCategoryAndSex(8, 1);
  m_grid.SetColumnInput("Distance", new CInputInfoEdit(ES_UPPERCASE));
  m_grid.SetColumnInput("Point_haut", new CInputInfoEdit(ES_NUMBER));
  m_grid.SetColumnInput("Fichier_transfert", new CInputInfoEdit(ES_UPPERCASE, 12));
  AttachOuiNon();
  m_grid.Invalidate();
}

// Reloaded each time the combo gets the focus, so the list follows a place typed since the last
// time.
void CEnteteVitesse::OnPisteSetFocus() { LoadTracks("SS"); }

// Copies the chosen track's Matricule into the homologation. A site typed freely has no selected
// row and leaves the homologation alone.
void CEnteteVitesse::OnPisteKillFocus() {
  CSqlTable* pistes = m_comboPiste.GetTable();
  const int row = m_comboPiste.GetCurSel();
  if (!pistes || row < 0 || row >= pistes->GetNbRows()) return;
  // The order matters: the controls are read into the records first, or the refresh after the
  // change would put old values back over what was just typed.
  ExchangeData(TRUE);
  SetFieldText(*Record("Epreuve_Nordique"), "Homologation", pistes->GetString("Matricule", row));
  ExchangeData(FALSE);
}

// Refuses an empty distance, zero and negative values; 1 is the least that passes. The line text
// is added to the message to tell the user which row is meant.
bool CEnteteVitesse::CheckDistance(int row, const CString& line) {
  CSqlTable* races = RaceRows();
  if (!races->IsNull("Point_haut", row) && races->GetLong("Point_haut", row) > 0) return true;
  ShowMessageBox("Distance vide ou incorrecte"_w + line, "Information Entête Course"_w, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// Hands the distance check to the base class, which runs it as the step between its own checks.
bool CEnteteVitesse::CheckRaceRow(int row) {
  return CheckRaceRowWith(row, [this](int r, const CString& line) { return CheckDistance(r, line); });
}

// A column added to the grid must be named here as well if its value is to reach the event's
// races.
std::vector<const char*> CEnteteVitesse::RaceColumns() const {
  return {"Sexe", "Fichier_transfert", "Codex_obligatoire", "Distance", "Point_haut"};
}
