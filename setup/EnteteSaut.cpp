/*
 * Shows and saves the ski-jumping header of race 1. The constructor loads the cached
 * Epreuve_Nordique record and ties the controls to its fields before any window exists;
 * OnInitDialog then fills the two combos, looks up the metre value from K and lets OnCompensation
 * show or empty the platform grid. The platform rows are kept in m_platforms, which the grid edits
 * in place and Save writes back. Save reads the controls first, passes its database steps through
 * one CHeaderSave, and changes the cached number of jumps only once Finish has succeeded.
 */
#include "setup/EnteteSaut.h"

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
#include "sql/SqlField.h"
#include "sql/SqlTable.h"

IMPLEMENT_DYNAMIC(CEnteteSaut, CMyDialog)

BEGIN_MESSAGE_MAP(CEnteteSaut, CMyDialog)
  ON_EN_KILLFOCUS(IDC_SAUT_POINT_K, &CEnteteSaut::OnPointKKillFocus)
  ON_EN_KILLFOCUS(IDC_SAUT_POINT_JURY, &CEnteteSaut::OnPointJuryKillFocus)
  ON_BN_CLICKED(IDC_SAUT_COMPENSATION, &CEnteteSaut::OnCompensation)
END_MESSAGE_MAP()

const UINT CEnteteSaut::kOfficiels[11][3] = {
    {1390, 1264, 1751}, {1397, 1189, 1229}, {1423, 1073, 1752}, {1412, 1749, 1750},
    {1421, 1194, 1233}, {1425, 1137, 1243}, {1428, 1255, 1896}, {1435, 1263, 1158},
    {1438, 1267, 1163}, {1442, 1272, 1705}, {1448, 1707, 1274}};

namespace {

// Row i here, in kColumns and in kOfficiels is the same official, so a row added, moved or removed
// in one table must be changed in all three.
const char* const kLabels[11] = {"Coordinateur",         "Délégué technique", "D.T. Assistant", "Directeur d'épreuve",
                                 "Secrétaire d'Epreuve", "A :",               "B :",            "C :",
                                 "D :",                  "E :",               "Chef Mesureur :"};
// Each row is code, name, nation, in the order of the control ids in kOfficiels. The column names
// do not follow the labels: row 3, shown as "Directeur d'épreuve", is stored in the chef_piste
// columns, and row 2, "D.T. Assistant", in the directeur_epreuve ones.
const char* const kColumns[11][3] = {
    {"Code_dt", "Nom_dt", "Code_Nation_dt"},
    {"Code_assistant", "Nom_assistant", "Code_nation_assistant"},
    {"Code_directeur_epreuve", "Nom_directeur_epreuve", "Code_nation_directeur_epreuve"},
    {"Code_chef_piste", "Nom_chef_piste", "Code_nation_chef_piste"},
    {"Code_equipe1", "Nom_equipe1", "Code_nation_equipe1"},
    {"Code_jugeA", "JugeA", "Code_nation_jugeA"},
    {"Code_jugeB", "JugeB", "Code_nation_jugeB"},
    {"Code_jugeC", "JugeC", "Code_nation_jugeC"},
    {"Code_jugeD", "JugeD", "Code_nation_jugeD"},
    {"Code_jugeE", "JugeE", "Code_nation_jugeE"},
    {"Code_equipe2", "Nom_equipe2", "Code_nation_equipe2"},
};

// Builds the dialog in code, control by control. The order of the calls is the order of the
// controls in the window, which sets both the tab order and what lies on top.
DialogTemplate EnteteSautTemplate() {
  DialogTemplate t;
  t.id = IDD_ENTETE_SAUT;
  t.caption = "Entête Course Saut à Ski"_w;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 470;
  t.cy = 340;
  const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  auto add = [&](UINT id, const char* type, const char* text, DWORD style, int x, int y, int cx, int cy) {
    // An id of 0 becomes -1, for labels and frames that no code looks up. Texts are UTF-8 in the
    // source and are converted to code page 1252 here.
    t.controls.push_back({id ? static_cast<int>(id) : -1, type, cp1252::FromUtf8(text).c_str(), style, x, y, cx, cy});
  };
  auto label = [&](const char* text, int x, int y, int cx) { add(0, "Static", text, 0, x, y + 2, cx, 10); };
  for (int i = 0; i < 11; ++i) {
    // Two blocks with a step of 14: rows 0 to 4 run from y = 16 to 72 inside the upper frame, rows
    // 5 to 10 from y = 110 to 180 inside the lower one.
    const int y = i < 5 ? 16 + 14 * i : 110 + 14 * (i - 5);
    label(kLabels[i], 10, y, 80);
    add(CEnteteSaut::kOfficiels[i][0], "Edit", "", edit, 92, y, 44, 12);
    add(CEnteteSaut::kOfficiels[i][1], "Edit", "", edit | ES_UPPERCASE, 140, y, 110, 12);
    add(CEnteteSaut::kOfficiels[i][2], "Edit", "", edit | ES_UPPERCASE, 254, y, 26, 12);
  }
  label("Tremplin : ", 296, 16, 50);
  add(IDC_SAUT_TREMPLIN, "Edit", "", edit | ES_UPPERCASE, 348, 16, 114, 12);
  // WS_GROUP here opens the radio group and WS_GROUP on the number of jumps closes it. DDX_Radio
  // counts the buttons in between, so another radio button placed between them would change the
  // meaning of m_style.
  add(IDC_SAUT_COMPETITION, "Button", "Compétition", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 300, 32, 70, 12);
  add(IDC_SAUT_ENTRAINEMENT, "Button", "Entraînement", BS_AUTORADIOBUTTON | WS_TABSTOP, 376, 32, 80, 12);
  label("Nombre de Sauts : ", 296, 48, 70);
  add(IDC_SAUT_NOMBRE, "Edit", "", edit | ES_NUMBER | WS_GROUP, 372, 48, 30, 12);
  label("P = ", 296, 64, 20);
  add(IDC_SAUT_POINT_P, "Edit", "", edit | ES_NUMBER, 318, 64, 40, 12);
  label("K = ", 370, 64, 20);
  add(IDC_SAUT_POINT_K, "Edit", "", edit, 392, 64, 40, 12);
  label("P / M =", 296, 80, 40);
  add(IDC_SAUT_POINT_METRE, "ComboBox", "", CBS_DROPDOWN | WS_TABSTOP, 340, 80, 60, 120);
  label("Point Jury (H.S.)", 296, 96, 70);
  add(IDC_SAUT_POINT_JURY, "Edit", "", edit, 372, 96, 40, 12);
  label("Point Minute", 296, 112, 70);
  add(IDC_SAUT_POINT_MINUTE, "ComboBox", "", CBS_DROPDOWN | WS_TABSTOP, 372, 112, 60, 120);
  label("Température de l'air :", 296, 128, 104);
  add(IDC_SAUT_TEMPERATURE_AIR, "Edit", "", edit, 402, 128, 60, 12);
  label("Température de la neige :", 296, 142, 104);
  add(IDC_SAUT_TEMPERATURE_NEIGE, "Edit", "", edit, 402, 142, 60, 12);
  label("Météo :", 296, 156, 40);
  add(IDC_SAUT_METEO, "Edit", "", edit, 340, 156, 122, 12);
  add(IDC_SAUT_COMPENSATION, "Button", "Compensation  Elan", BS_AUTOCHECKBOX | WS_TABSTOP, 8, 200, 90, 12);
  label("Facteur de Compensation", 104, 200, 100);
  add(IDC_SAUT_FACTEUR, "Edit", "", edit | ES_RIGHT, 206, 200, 40, 12);
  label("Points par mètre", 250, 200, 70);
  add(IDC_SAUT_PLATEFORMES, "MFCGridCtrl", "", WS_TABSTOP | WS_BORDER, 6, 216, 458, 98);
  add(IDOK, "Button", "Enregistrer (@F2@)", WS_TABSTOP, 6, 320, 90, 16);
  add(IDCANCEL, "Button", "Sortie (@Esc@)", WS_TABSTOP, 374, 320, 90, 16);
  // Last, so that they lie under their fields and are painted first.
  add(0, "Button", "JURY DE COMPETITION  (F3 = Recherche )", BS_GROUPBOX, 4, 4, 282, 88);
  add(0, "Button", "JUGES DE SAUT", BS_GROUPBOX, 4, 98, 282, 96);
  return t;
}
// Registered during static initialisation, before any dialog can be opened; the template is built
// from constant tables, which need no initialisation of their own.
const DialogTemplateRegistration kEnteteSautReg(EnteteSautTemplate());

// The whole number a distance cell begins with; 0 when it begins otherwise.
int LeadingDigits(const CString& text) {
  // "1250 cm" gives 1250, "12a3" gives 12, and "-5" or an empty text gives 0. The loop stops once
  // the value has reached 100000000, so the result is at most 999999999 and cannot overflow an
  // int.
  int value = 0;
  for (int i = 0; i < text.GetLength() && text[i] >= '0' && text[i] <= '9' && value < 100000000; ++i)
    value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

// m_search is declared before m_base and so is initialised first; that is why it takes the base
// from the owner argument and not from the member. An owner of null leaves m_base null, which the
// methods test for.
CEnteteSaut::CEnteteSaut(CParamVsn* owner)
    : CMyDialog(IDD_ENTETE_SAUT, owner),
      m_search(this, owner ? owner->GetBase() : nullptr, OfficialSearchOptions{true, OfficialNation::Committee, false}),
      m_owner(owner),
      m_base(owner ? owner->GetBase() : nullptr) {
  // Must come before the defaults and bindings below, which read the record it loads. EventCode
  // itself needs the cached Epreuve record.
  if (m_base) m_base->LoadEpreuveNordique(EventCode());
  CSqlRecord* nordique = Record("Epreuve_Nordique");
  if (nordique) {
    // The Equipe column holds the number of jumps here; an empty one starts at 2.
    if (RecordText(*nordique, "Equipe").IsEmpty()) SetFieldText(*nordique, "Equipe", "2");
    // Only "C" ticks the box; Save writes back "C" or a blank.
    m_compensation = RecordText(*nordique, "Depart") == "C" ? 1 : 0;
    m_style = RecordText(*nordique, "Style") == "N" ? 1 : 0;
    // A column that the record lacks is skipped, and its control then stays unbound.
    auto bind = [&](UINT id, const char* column) {
      if (nordique->Find(column) >= 0) m_boundFields.Add(new CControlField(id, nordique->GetField(nordique->Find(column))));
    };
    for (int i = 0; i < 11; ++i)
      for (int k = 0; k < 3; ++k) bind(kOfficiels[i][k], kColumns[i][k]);
    bind(IDC_SAUT_TREMPLIN, "Piste");
    bind(IDC_SAUT_NOMBRE, "Equipe");
    bind(IDC_SAUT_POINT_P, "Point_p");
    bind(IDC_SAUT_POINT_K, "Point_k");
    bind(IDC_SAUT_POINT_METRE, "Point_metre");
    bind(IDC_SAUT_POINT_JURY, "Point_jury");
    bind(IDC_SAUT_POINT_MINUTE, "Point_suppl");
    bind(IDC_SAUT_TEMPERATURE_AIR, "Temperature_air");
    bind(IDC_SAUT_TEMPERATURE_NEIGE, "Temperature_neige");
    bind(IDC_SAUT_METEO, "Meteo");
  }
  if (CSqlTable* parametres = m_base ? m_base->GetTable("Evenement_Parametre") : nullptr)
  {
    // Only the structure is cloned, so the table starts without rows; LoadPlatforms fills it. It
    // is given the real table's name because Save hands it to InsertRow with no other mention of a
    // target.
    m_platforms.reset(parametres->CloneStructure());
    m_platforms->SetName(parametres->GetName());
  }
  m_keyBindings.Add(new CKeyDialog(VK_F2, 0, 0, 0, &CEnteteSaut::OnKeyOk));
  m_keyBindings.Add(new CKeyDialog(VK_F3, 0, 0, 0, &CEnteteSaut::OnSearchOfficial));
  m_anchors.Add(MakeAnchor(IDC_SAUT_PLATEFORMES, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDOK, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
}

// m_platforms is declared after m_grid and so is destroyed before it. Destroying the window here,
// ahead of the members, means the grid is gone while the table it shows still exists.
CEnteteSaut::~CEnteteSaut() {
  if (m_grid.m_hWnd) m_grid.DestroyWindow();
}

// Gives the cached table's own record, not a copy: what is set through it is seen by everything
// else that uses the cache. Null without a base or table.
CSqlRecord* CEnteteSaut::Record(const char* table) const {
  CSqlTable* t = m_base ? m_base->GetTable(table) : nullptr;
  return t ? &t->GetRecord() : nullptr;
}

int CEnteteSaut::EventCode() const {
  CSqlRecord* epreuve = Record("Epreuve");
  return epreuve ? std::atoi(RecordText(*epreuve, "Code_evenement")) : 0;
}

// The same event can be coded in two ways: activity CN with discipline S, or SAUT with SCN. The
// result decides whether the Point Minute combo can be used.
bool CEnteteSaut::IsNordicCombinedJump() const {
  if (!m_base) return false;
  const CString a = m_base->GetCodeActivite();
  const CString d = m_base->GetCodeDiscipline();
  return (a == "CN" && d == "S") || (a == "SAUT" && d == "SCN");
}

void CEnteteSaut::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_SAUT_POINT_METRE, m_comboPointMetre);
  DDX_Control(dx, IDC_SAUT_POINT_MINUTE, m_comboPointMinute);
  DDX_Control(dx, IDOK, m_btnEnregistrer);
  DDX_Control(dx, IDCANCEL, m_btnSortie);
  DDX_Control(dx, IDC_SAUT_PLATEFORMES, m_grid);
  DDX_Radio(dx, IDC_SAUT_COMPETITION, m_style);
  DDX_Check(dx, IDC_SAUT_COMPENSATION, m_compensation);
  // The bound fields do not cover the radio buttons, so Style is written by hand, and only on the
  // way from the controls: "N" for the second button, otherwise "O".
  if (dx->m_bSaveAndValidate)
    if (CSqlRecord* nordique = Record("Epreuve_Nordique")) SetFieldText(*nordique, "Style", m_style == 1 ? "N" : "O");
}

BOOL CEnteteSaut::OnInitDialog() {
  CMyDialog::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), 134), TRUE);
  m_btnEnregistrer.SetIcon(181);
  m_btnSortie.SetIcon(179);
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  if (!engine) return TRUE;
  if (CSqlTable* pointMetre = m_base->GetTable("PointMetre")) {
    // The text already in the combo is put aside and set back after SetTable, so that attaching
    // the list does not lose the stored value.
    const CString typed = m_comboPointMetre.GetEditText();
    engine->SelectInto(pointMetre, "Select * From PointMetre Order By Lg_mini", true, -1);
    m_comboPointMetre.m_bKeepText = 1;
    m_comboPointMetre.SetTable(pointMetre, nullptr, false, 2);
    m_comboPointMetre.SetEditText(typed);
  }
  const bool combined = IsNordicCombinedJump();
  m_comboPointMinute.EnableWindow(combined);
  // Has to follow the filling of PointMetre, in which it looks K up. When K is set, the value
  // found replaces the text just restored.
  OnPointKKillFocus();
  if (CSqlTable* pointMinute = m_base->GetTable("PointMinute")) {
    const CString typed = m_comboPointMinute.GetEditText();
    engine->SelectInto(pointMinute, "Select * from PointMinute Order By Ordre", true, -1);
    pointMinute->SetFormat("Point", "%5.0lf");
    pointMinute->SetLabel("Point", "Pts/Min");
    pointMinute->SetFormat("Point_sec", "%8.6lf");
    pointMinute->SetLabel("Point_sec", "Sec/Pts");
    for (const char* column : {"Piste", "Point"}) pointMinute->GetColumn(pointMinute->FindColumn(column))->SetWidth(8);
    CDWordArray columns;
    CGridCtrlTable::ColumnsNamed(pointMinute, "Piste, Point", columns);
    m_comboPointMinute.SetTable(pointMinute, &columns, false, pointMinute->FindColumn("Point"));
    m_comboPointMinute.SetEditText(typed);
  }
  m_comboPointMinute.EnableWindow(combined);
  // Emptied first so that the slots are exactly the eleven rows added next.
  m_search.Clear();
  for (const auto& row : kOfficiels)
    m_search.AddSlot(GetDlgItem(static_cast<int>(row[0])), GetDlgItem(static_cast<int>(row[1])),
                     GetDlgItem(static_cast<int>(row[2])));
  // Comes last because it reads the check box through ExchangeData and needs the combo's selection
  // for the factor.
  OnCompensation();
  return TRUE;
}

// Takes the first PointMetre row whose range holds K, both ends included, and makes it the
// selection of the metre combo. An empty K leaves the combo as it is; a K that fits no row brings
// a message and clears the text.
void CEnteteSaut::OnPointKKillFocus() {
  CString k;
  GetDlgItemText(IDC_SAUT_POINT_K, k);
  CSqlTable* pointMetre = m_comboPointMetre.GetTable();
  if (!k.IsEmpty() && pointMetre) {
    // atoi drops the decimals: 120.5 is looked up as 120, so a row running from 100 to 120 would
    // still match.
    const double value = std::atoi(k);
    int found = -1;
    for (int r = 0; r < pointMetre->GetNbRows() && found < 0; ++r)
      if (pointMetre->GetDouble("Lg_mini", r) <= value && value <= pointMetre->GetDouble("Lg_maxi", r)) found = r;
    if (found >= 0) {
      // Both are needed: UpdateCompensationFactor works from the selected row, while the text is
      // what the user sees.
      m_comboPointMetre.SetCurSel(found);
      m_comboPointMetre.SetEditText(pointMetre->GetString("Valeur", found));
    } else {
      ShowMessageBox("Valeur du Point K Incorrecte ! ", "Information Saut ", MB_OK | MB_ICONEXCLAMATION);
      m_comboPointMetre.SetEditText("");
    }
  }
  UpdateCompensationFactor();
}

// The factor is the H.S. value times the selected row's Valeur times 0.03: 140 with 1.8 gives
// 7.56. Without an H.S. value or a selected row the field is blanked. The control is bound to no
// column, so the factor is shown but not stored.
void CEnteteSaut::UpdateCompensationFactor() {
  CString jury;
  GetDlgItemText(IDC_SAUT_POINT_JURY, jury);
  CSqlTable* pointMetre = m_comboPointMetre.GetTable();
  const int row = m_comboPointMetre.GetCurSel();
  CString text;
  if (!jury.IsEmpty() && pointMetre && row >= 0 && row < pointMetre->GetNbRows())
    text.Format("%-.2lf", std::atof(jury) * std::atof(pointMetre->GetString("Valeur", row)) * 0.03);
  SetDlgItemText(IDC_SAUT_FACTEUR, text);
}

BOOL CEnteteSaut::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Code 1 is CBN_SELCHANGE, so picking another metre value updates the factor at once. The
  // control is not checked, so other commands with code 1 recompute it too. Writing the factor
  // sends edit notices with other codes, so this does not call itself again.
  if (HIWORD(wParam) == 1 && m_hWnd) UpdateCompensationFactor();
  return CMyDialog::OnCommand(wParam, lParam);
}

void CEnteteSaut::LoadPlatforms() {
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  if (!engine || !m_platforms) return;
  // The labels are two digits with a leading zero, so sorting them as text is also sorting them by
  // number: "02" comes before "10".
  engine->SelectInto(m_platforms.get(),
                     FormatInt("Select * From Evenement_Parametre Where Code_evenement = %-d", EventCode()) +
                         " And Code_epreuve = 1 And Code_param Like 'PLT%' Order By Libelle_param",
                     true, -1);
}

void CEnteteSaut::OnCompensation() {
  // Brings the click into m_compensation, which the test below reads; without it the branch would
  // follow the former state.
  ExchangeData(TRUE);
  if (m_compensation && m_platforms) {
    m_grid.SetEditable(true);
    m_grid.EnableSelection(false);
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedColumnCount(0);
    LoadPlatforms();
    CSqlTable& t = *m_platforms;
    t.SetLabel("Libelle_param", "Plateforme");
    t.SetLabel("Valeur", "Distance (Cm)");
    for (const char* column : {"Libelle_param", "Valeur"}) t.GetColumn(t.FindColumn(column))->SetWidth(12);
    // Tops the list up to kPlatforms rows: with 3 stored, 47 are added. The record is nulled
    // before each AddRow so that a new row does not take over values left in it.
    while (t.GetNbRows() < kPlatforms) {
      t.GetRecord().SetNullAll();
      t.AddRow();
    }
    // Labels come from the row's position, not from what was stored, and match those that Save
    // writes.
    for (int r = 0; r < t.GetNbRows(); ++r) t.SetString("Libelle_param", r, FormatInt("%02d", r + 1));
    CDWordArray columns;
    // The order matters: OnNotify draws column 0 as the label and column 1 as the distance.
    CGridCtrlTable::ColumnsNamed(&t, "Libelle_param, Valeur", columns);
    m_grid.SetTable(&t, &columns);
    m_grid.EnableWindow(TRUE);
    GetDlgItem(IDC_SAUT_FACTEUR)->EnableWindow(TRUE);
  } else {
    m_grid.SetFixedRowCount(0);
    m_grid.SetFixedColumnCount(0);
    m_grid.SetTable(nullptr);
    m_grid.EnableWindow(FALSE);
    GetDlgItem(IDC_SAUT_FACTEUR)->EnableWindow(FALSE);
  }
  m_grid.Refresh();
  UpdateCompensationFactor();
}

// Handles the platform grid's notices and leaves the rest to the base class. For the edit notices,
// a result of -1 refuses and 1 accepts.
BOOL CEnteteSaut::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header || !m_grid.m_hWnd || header->hwndFrom != m_grid.m_hWnd) return CMyDialog::OnNotify(wParam, lParam, result);
  const int fixed = m_grid.GetFixedRowCount();
  // True for a cell below the heading row in the Valeur column, the only one that may be edited.
  auto isDistance = [&](int row, int col) {
    return m_platforms && row >= fixed && row < m_grid.GetRowCount() && m_grid.GetColumnName(col) == "Valeur";
  };
  switch (header->code) {
    case GVN_GETDISPINFO: {
      auto* info = reinterpret_cast<GV_DISPINFO*>(lParam);
      if (info->item.row >= fixed && info->item.col == 0) {
        // The labels look like headings: they are not edited.
        CGridDefaultCell* heading = m_grid.GetDefaultCell(true, false);
        // The grid has no fixed column, so the label cells are given the look of one here:
        // centred, bold, and in the heading's colours.
        info->item.nState |= GVIS_FIXED | GVIS_FIXEDCOL;
        info->item.nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
        info->item.lfFont = *m_grid.GetDefaultCell(false, false)->GetFont();
        info->item.lfFont.lfWeight = 700;
        info->item.crBkClr = heading->GetBackClr();
        info->item.crBkClr2 = heading->GetBackClr();
        info->item.crFgClr = heading->GetTextClr();
      } else if (info->item.row >= fixed && info->item.col == 1) {
        info->item.nFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
      }
      *result = 1;
      return TRUE;
    }
    case GVN_BEGINLABELEDIT: {
      auto* nm = reinterpret_cast<NM_GRIDVIEW*>(lParam);
      *result = isDistance(nm->iRow, nm->iColumn) ? 1 : -1;
      return TRUE;
    }
    case GVN_ENDLABELEDIT: {
      auto* nm = reinterpret_cast<NM_GRIDVIEW*>(lParam);
      if (!isDistance(nm->iRow, nm->iColumn)) {
        *result = -1;
        return TRUE;
      }
      // Grid rows count the heading, table rows do not: grid row 1 is table row 0.
      const int row = nm->iRow - fixed;
      // Rewrites the cell as a plain whole number: "1250cm" becomes "1250", and an emptied cell
      // becomes "0".
      m_platforms->SetString("Valeur", row, FormatInt("%-d", LeadingDigits(m_platforms->GetString("Valeur", row))));
      m_grid.Invalidate();
      *result = 1;
      return TRUE;
    }
    default: break;
  }
  return CMyDialog::OnNotify(wParam, lParam, result);
}

bool CEnteteSaut::Save() {
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  CSqlTable* nordiques = m_base ? m_base->GetTable("Epreuve_Nordique") : nullptr;
  CSqlTable* epreuves = m_base ? m_base->GetTable("Epreuve") : nullptr;
  if (!engine || !nordiques || !epreuves) return false;
  // Without a window there are no controls to read, and the record is saved as it stands.
  if (m_hWnd) ExchangeData(TRUE);
  CSqlRecord& nordique = nordiques->GetRecord();
  if (RecordText(nordique, "Equipe").IsEmpty()) SetFieldText(nordique, "Equipe", "2");
  const CString ev = FormatInt("%-d", EventCode());
  CHeaderSave save(engine);
  if (m_compensation && m_platforms) {
    SetFieldText(nordique, "Depart", "C");
    // Race 1's platforms only; their order numbers follow the other
    // parameters of the race, which keep theirs.
    const CString race1 = " From Evenement_Parametre Where Code_evenement = " + ev + " And Code_epreuve = 1";
    // The platforms are replaced as a whole, so the old ones must go before the new PLT codes are
    // inserted.
    save.Step(engine->Execute("Delete" + race1 + " And Code_param Like 'PLT%'"),
              "la suppression des plateformes");
    int first = 0;
    if (save.Ok()) {
      // Read after the delete, so that the old platforms do not count. If the other parameters end
      // at 7, platform 1 gets order 8 and platform 50 gets 57; with no parameter left, Max is null
      // and the numbers start at 1.
      std::unique_ptr<CSqlTable> max(engine->SelectTable("Select Max(Ordre)" + race1));
      save.Step(max != nullptr, "la lecture des paramètres"_w);
      if (max && max->GetNbRows() > 0 && !max->IsNullAt(0, 0)) first = std::atoi(max->GetStringAt(0, 0));
    }
    CSqlTable& t = *m_platforms;
    // Every row is written, those without a distance included, until a step fails. Row 0 becomes
    // PLT01 with label "01".
    for (int r = 0; save.Ok() && r < t.GetNbRows(); ++r) {
      const int n = r + 1;
      t.SetString("Code_evenement", r, ev);
      t.SetLong("Code_epreuve", r, 1);
      t.SetString("Code_param", r, FormatInt("PLT%02d", n));
      t.SetString("Libelle_param", r, FormatInt("%02d", n));
      t.SetLong("Ordre", r, first + n);
      save.Step(engine->InsertRow(&t, r), FormatInt("la plateforme %02d", n));
    }
  } else {
    // Only the mark is cleared. The stored platforms are left in the database and come back when
    // the box is ticked again.
    SetFieldText(nordique, "Depart", " ");
  }
  const CString jumps = RecordText(nordique, "Equipe");
  // Through atoi, so that only a number can reach the SQL text; a text that does not begin with
  // one gives 0.
  const CString count = FormatInt("%-d", std::atoi(jumps));
  // Worked out while the cached races still hold the old number, which changes only after Finish.
  // An empty statement means there is nothing further to update.
  const CString followers = FollowRaceOne(ev, *epreuves, "Nombre_de_manche", count);
  if (save.Ok())
    save.Step(engine->Execute("Update Epreuve Set Nombre_de_manche = " + count + " Where Code_evenement = " + ev +
                              " And Code_epreuve = 1") &&
                  (followers.IsEmpty() || engine->Execute(followers)),
              "le nombre de sauts des courses");
  if (save.Ok()) {
    SetFieldText(nordique, "Code_evenement", ev);
    SetFieldText(nordique, "Code_epreuve", "1");
    save.Step(engine->Save(nordiques, -1), "l'entête saut"_w);
  }
  // From here on the writes have succeeded; returning earlier keeps the old number of jumps in the
  // cached races.
  if (!save.Finish("Information Saut ")) return false;
  FollowRaceOneCached(*epreuves, "Nombre_de_manche", count);
  SetFieldText(epreuves->GetRecord(), "Nombre_de_manche", count);
  CWnd* host = m_owner ? m_owner->m_host : nullptr;
  // SendMessage waits, so the host has dealt with the change before Save returns.
  if (host && host->m_hWnd) ::SendMessage(host->m_hWnd, kHostEventUpdated, 0, 0);
  return true;
}
