/*
 * Runs the dialog that searches the ranking lists, shows the people found in a grid, and prints
 * them or enters them in the current event. The activity combo narrows the list combo, and the
 * committee combo narrows the club combo. OnRecherche turns the controls into criteria on a new
 * CVirtualCoureur, loads it and hands it to the grid; m_source then owns the rows that colouring,
 * printing and entry work on. OnInscription merges the chosen rows with the event's existing
 * entries and writes everything in one transaction. Grid rows count the fixed header rows, source
 * rows do not, so code crossing between them subtracts the fixed count.
 */
#include "sources/ui/ListeCoureur.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/window/Dialog.h"
#include "print/LytReport.h"
#include "print/LytReportGridCtrl.h"
#include "results/WriteBack.h"
#include "sources/VirtualCoureur.h"
#include "sql/SqlData.h"
#include "sql/SqlDate.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlValues.h"
#include "sql/registry/SqlDriver.h"
#include "ui/grid/GridCell.h"
#include "ui/tablegrid/GridPrintMenu.h"

// The list and club combos are refilled when they take the focus, not when another combo changes,
// so they follow whatever activities and committees are ticked at that moment.
IMPLEMENT_DYNAMIC(CListeCoureur, CResizingDialog)

BEGIN_MESSAGE_MAP(CListeCoureur, CResizingDialog)
  ON_CBN_SETFOCUS(IDC_LC_LISTE, &CListeCoureur::OnListeChange)
  ON_CBN_SETFOCUS(IDC_LC_CLUB, &CListeCoureur::OnClubFocus)
  ON_BN_CLICKED(IDC_LC_RECHERCHE, &CListeCoureur::OnRecherche)
  ON_BN_CLICKED(IDC_LC_IMPRESSION, &CListeCoureur::OnImpression)
  ON_BN_CLICKED(IDC_LC_INSCRIPTION, &CListeCoureur::OnInscription)
END_MESSAGE_MAP()

namespace {

CListeCoureur::EntryReload& Reload() {
  // One callback shared by all instances of the dialog. Being local to the function, it is built
  // on first use, whatever the order in which other static objects are initialised.
  static CListeCoureur::EntryReload reload;
  return reload;
}

DialogTemplate ListeCoureurTemplate() {
  DialogTemplate t;
  t.id = IDD_LISTE_COUREUR;
  t.caption = "Listes V.S.N. / F.I.S. ";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 640;
  t.cy = 420;
  const int combo = CBS_DROPDOWNLIST | WS_TABSTOP;
  // The year boxes add ES_NUMBER and so take digits only; the points boxes leave it out so that a
  // decimal separator can be typed.
  const int edit = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;
  t.controls = {
      {static_cast<int>(IDC_LC_ACTIVITE), "ComboBox", "", combo, 10, 14, 138, 120},
      {static_cast<int>(IDC_LC_LISTE), "ComboBox", "", combo, 164, 14, 188, 120},
      {static_cast<int>(IDC_LC_DAME), "Button", "Dame", BS_AUTOCHECKBOX | WS_TABSTOP, 368, 14, 46, 14},
      {static_cast<int>(IDC_LC_HOMME), "Button", "Homme", BS_AUTOCHECKBOX | WS_TABSTOP, 416, 14, 52, 14},
      {-1, "Static", "de ", 0, 482, 16, 16, 12},
      {static_cast<int>(IDC_LC_AN_DE), "Edit", "", edit | ES_NUMBER, 500, 14, 50, 14},
      {-1, "Static", "à"_w, 0, 556, 16, 12, 12},
      {static_cast<int>(IDC_LC_AN_A), "Edit", "", edit | ES_NUMBER, 570, 14, 60, 14},
      {static_cast<int>(IDC_LC_NATION), "ComboBox", "", combo, 10, 48, 138, 120},
      {static_cast<int>(IDC_LC_COMITE), "ComboBox", "", combo, 164, 48, 138, 120},
      {static_cast<int>(IDC_LC_CLUB), "ComboBox", "", combo, 318, 48, 138, 120},
      {-1, "Static", "de", 0, 472, 50, 14, 12},
      {static_cast<int>(IDC_LC_PTS_DE), "Edit", "", edit, 488, 48, 55, 14},
      {-1, "Static", "à"_w, 0, 548, 50, 12, 12},
      {static_cast<int>(IDC_LC_PTS_A), "Edit", "", edit, 562, 48, 68, 14},
      {static_cast<int>(IDC_LC_VALIDES), "Button", "Uniquement les licences V.S.N. valides ",
       BS_AUTOCHECKBOX | WS_TABSTOP, 4, 74, 240, 14},
      {static_cast<int>(IDC_LC_RECHERCHE), "Button", "Recherche (@F3@)", WS_TABSTOP, 520, 72, 116, 16},
      {static_cast<int>(IDC_LC_GRILLE), "MFCGridCtrl", "", WS_TABSTOP | WS_BORDER, 4, 94, 632, 300},
      {static_cast<int>(IDC_LC_IMPRESSION), "Button", "Impression (@F5@)", WS_TABSTOP, 4, 400, 90, 16},
      {static_cast<int>(IDC_LC_PALMARES), "Button", "Palmarès (@F6@)"_w, WS_TABSTOP, 98, 400, 90, 16},
      {static_cast<int>(IDC_LC_INSCRIPTION), "Button", "Inscription (@F8@)", WS_TABSTOP, 192, 400, 90, 16},
      {IDCANCEL, "Button", "Sortie (@Esc@)", WS_TABSTOP, 546, 400, 90, 16},
      // The frames last, so that they lie under their controls and are painted first.
      {-1, "Button", "Activité"_w, BS_GROUPBOX, 4, 2, 150, 32},
      {-1, "Button", "Liste / Type Classement", BS_GROUPBOX, 158, 2, 200, 32},
      {-1, "Button", "Sexe", BS_GROUPBOX, 362, 2, 110, 32},
      {-1, "Button", "Année de Naissance"_w, BS_GROUPBOX, 476, 2, 160, 32},
      {-1, "Button", "Nation", BS_GROUPBOX, 4, 36, 150, 32},
      {-1, "Button", "Comité"_w, BS_GROUPBOX, 158, 36, 150, 32},
      {-1, "Button", "Club", BS_GROUPBOX, 312, 36, 150, 32},
      {-1, "Button", "Point", BS_GROUPBOX, 466, 36, 170, 32},
  };
  return t;
}
// Constructed during static initialisation, so the template is registered without any call from
// the dialog.
const DialogTemplateRegistration kListeCoureurReg(ListeCoureurTemplate());

bool Begins(const CString& text, const char* prefix) { return std::strncmp(text.GetString(), prefix, std::strlen(prefix)) == 0; }

CSqlField* Column(CSqlData* value, const char* name, const char* format, const char* label, int width) {
  return new CSqlField(value, name, format, label, width);
}

// Gives m_listes and the combo's table the same columns, which lets FilterListes copy a record
// from one to the other. Code is the key by which the combo identifies a row.
void ListColumns(CSqlTable& t) {
  t.AddColumn(Column(new CSqlLong, "Code_liste", "%-d", "Liste", -1));
  t.AddColumn(Column(new CSqlLong, "Ordre", "%-d", "", 0));
  t.AddColumn(Column(new CSqlVarChar(20), "Type_classement", nullptr, "Type", -1));
  t.AddColumn(Column(new CSqlVarChar(10), "Code_activite", nullptr, "Activité"_w, -1));
  t.AddColumn(Column(new CSqlVarChar(50), "Libelle", nullptr, "Libelle", -1));
  t.AddColumn(Column(new CSqlVarChar(20), "Code", nullptr, "", 0));
}

// The keys checked in a combo, one set.
std::set<std::string> CheckedKeys(const CComboGridCtrlXTable& combo, const char* column) {
  std::set<std::string> keys;
  // The checked rows come as a new table that the caller must free, hence the unique_ptr.
  std::unique_ptr<CSqlTable> rows(combo.GetCheckedRows());
  if (!rows) return keys;
  const int c = rows->FindColumn(column);
  // A missing column leaves c negative, so the loop does not start and the set stays empty.
  for (int r = 0; c >= 0 && r < rows->GetNbRows(); ++r) keys.insert(rows->GetStringAt(c, r).str());
  return keys;
}

}  // namespace

// ---- the grid

bool CGridCtrlCoureur::GetListColumnHeading(const char* column, CString& heading, int& offset) const {
  // The offset tells how far back the points column of the same list lies: 0 for Pts_, -1 for
  // Clt_, -2 for Pen_. MergeHeaders relies on it to recognise the group. For any other column the
  // result is false and both outputs are left as they were.
  const CString name = column ? column : "";
  if (Begins(name, "Pts_")) offset = 0;
  else if (Begins(name, "Clt_")) offset = -1;
  else if (Begins(name, "Pen_")) offset = -2;
  else return false;
  heading = m_source ? m_source->GetListLabel(name) : CString();
  return true;
}

int CGridCtrlCoureur::GetDisplayInfo(GV_DISPINFO* info) const {
  const int result = CGridCtrlTable::GetDisplayInfo(info);
  // The base class has already filled in the cell. Only header cells are altered below, and only
  // when there are two header rows to tell apart.
  if (!result || info->item.row >= GetFixedRowCount() || GetFixedRowCount() < 2) return result;
  // GetDefaultCell is not const, while this override has to be.
  auto* self = const_cast<CGridCtrlCoureur*>(this);
  if (info->item.col < GetFixedColumnCount()) {
    // The corner: the number of rows.
    info->item.strText = FormatInt("%-d", GetTable() ? GetTable()->GetNbRows() : 0);
    info->item.nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    info->item.lfFont = *self->GetDefaultCell(true, true)->GetFont();
    info->item.lfFont.lfWeight = FW_BOLD;
    info->item.crBkClr = info->item.crBkClr2 = GetSysColor(COLOR_ACTIVECAPTION);
    info->item.crFgClr = GetSysColor(COLOR_HIGHLIGHTTEXT);
    return result;
  }
  // The top header row shows the list's label above its columns; the second row keeps the text set
  // by the base class.
  if (info->item.row == 0) {
    CString heading;
    int offset = 0;
    if (GetListColumnHeading(GetColumnName(info->item.col), heading, offset)) info->item.strText = heading;
  }
  return result;
}

CGridCellBase* CGridCtrlCoureur::GetCell(int row, int col) const {
  if (row >= GetFixedRowCount() || !IsValid(row, col)) return CGridCtrlTable::GetCell(row, col);
  // Each header cell gets an object of its own, made on first request and kept until MergeHeaders
  // clears the map. Holding it by pointer keeps its address stable while further cells are added.
  std::unique_ptr<CGridCellBase>& cell = m_headers[{row, col}];
  if (!cell) cell = std::make_unique<CGridCell>();
  auto* self = const_cast<CGridCtrlCoureur*>(this);
  CGridDefaultCell* def = self->GetDefaultCell(true, col < GetFixedColumnCount());
  return BuildCell(row, col, def, cell.get(), def->GetFont(), 0);
}

// Must run after the grid has its table, since it reads the column names. The kept header cells
// are dropped first, so merges from the previous search do not remain on columns that have
// changed.
void CGridCtrlCoureur::MergeHeaders() {
  m_headers.clear();
  if (GetFixedRowCount() < 2) return;
  const int fixedColumns = GetFixedColumnCount();
  // The corner is one block over both header rows and all the fixed columns.
  if (fixedColumns > 0) MergeCells(CCellRange(0, 0, 1, fixedColumns - 1));
  for (int col = fixedColumns; col < GetColumnCount();) {
    CString heading;
    int offset = 0;
    if (GetListColumnHeading(GetColumnName(col), heading, offset) && offset == 0) {
      // The list's columns that follow its points column.
      int last = col;
      while (last + 1 < GetColumnCount()) {
        CString next;
        int nextOffset = 0;
        // With Pts_123_IASL in column 5, column 6 must have offset 0 - (6 - 5) = -1, a Clt_
        // column, and column 7 offset -2, a Pen_ column. Mid(4) drops the prefix, so both must
        // also end in "123_IASL". Columns 5 to 7 then share one heading and the scan goes on at 8.
        if (!GetListColumnHeading(GetColumnName(last + 1), next, nextOffset) || nextOffset != offset - (last + 1 - col) ||
            GetColumnName(last + 1).Mid(4) != GetColumnName(col).Mid(4))
          break;
        ++last;
      }
      if (last > col) MergeCells(CCellRange(0, col, 0, last));
      col = last + 1;
    } else if (GetListColumnHeading(GetColumnName(col), heading, offset)) {
      // A Clt_ or Pen_ column that does not follow its points column keeps two separate header
      // cells.
      ++col;
    } else {
      // An ordinary column has no list heading, so its two header cells become one.
      MergeCells(CCellRange(0, col, 1, col));
      ++col;
    }
  }
}

// ---- the dialog

void CListeCoureur::SetEntryReload(EntryReload reload) { Reload() = std::move(reload); }

// No window exists yet: this only records how controls follow a resize and which keys call which
// handlers. The grid stretches both ways while the bottom buttons keep their distance from the
// lower edge.
CListeCoureur::CListeCoureur(CWnd* parent, CBase* base)
    : CResizingDialog(IDD_LISTE_COUREUR, parent), m_listes("Listes"), m_base(base), m_parentWindow(parent) {
  m_anchors.Add(MakeAnchor(IDC_LC_GRILLE, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  for (UINT id : {IDC_LC_IMPRESSION, IDC_LC_PALMARES, IDC_LC_INSCRIPTION})
    m_anchors.Add(MakeAnchor(id, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  m_keyBindings.Add(new CKeyDialog(VK_F3, 0, 0, 0, &CListeCoureur::OnRecherche));
  m_keyBindings.Add(new CKeyDialog(VK_F5, 0, 0, 0, &CListeCoureur::OnImpression));
  m_keyBindings.Add(new CKeyDialog(VK_F6, 0, 0, 0, &CListeCoureur::OnPalmares));
  m_keyBindings.Add(new CKeyDialog(VK_F8, 0, 0, 0, &CListeCoureur::OnInscription));
}

CListeCoureur::~CListeCoureur() {
  // This body runs before the members are destroyed, so the grid's window goes while m_source, the
  // table it displays, still exists.
  if (m_grid.m_hWnd) m_grid.DestroyWindow();
}

void CListeCoureur::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_LC_ACTIVITE, m_comboActivite);
  DDX_Control(dx, IDC_LC_LISTE, m_comboListe);
  DDX_Control(dx, IDC_LC_NATION, m_comboNation);
  DDX_Control(dx, IDC_LC_COMITE, m_comboComite);
  DDX_Control(dx, IDC_LC_CLUB, m_comboClub);
  DDX_Control(dx, IDC_LC_RECHERCHE, m_btnRecherche);
  DDX_Control(dx, IDC_LC_IMPRESSION, m_btnImpression);
  DDX_Control(dx, IDC_LC_PALMARES, m_btnPalmares);
  DDX_Control(dx, IDC_LC_INSCRIPTION, m_btnInscription);
  DDX_Control(dx, IDCANCEL, m_btnSortie);
  DDX_Control(dx, IDC_LC_GRILLE, m_grid);
  DDX_Check(dx, IDC_LC_DAME, m_dame);
  DDX_Check(dx, IDC_LC_HOMME, m_homme);
  DDX_Check(dx, IDC_LC_VALIDES, m_valides);
  // Years and points are exchanged as text, so an empty box can mean no limit rather than zero.
  DDX_Text(dx, IDC_LC_AN_DE, m_anDe);
  DDX_Text(dx, IDC_LC_AN_A, m_anA);
  DDX_Text(dx, IDC_LC_PTS_DE, m_ptsDe);
  DDX_Text(dx, IDC_LC_PTS_A, m_ptsA);
}

BOOL CListeCoureur::OnInitDialog() {
  // The base class comes first because it runs the data exchange that attaches the control members
  // used below.
  CResizingDialog::OnInitDialog();
  m_btnImpression.SetDropDown(true);
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  if (CSqlTable* activite = m_base ? m_base->GetTable("Activite") : nullptr) {
    // Copied without rows, then filled with the chosen activities only; the cached Activite table
    // keeps its own content.
    m_activites = new CSqlTable(*activite, false);
    if (engine)
      engine->SelectInto(m_activites,
                         "Select * From Activite Where Code In ('ALP', 'BIATH', 'FOND', 'SAUT', 'FS', 'ROL', 'TM', "
                         "'SB', 'CN', 'SS') Order By Code ",
                         true, -1);
    m_comboActivite.SetTableColumnNames(m_activites, m_activites->FindColumn("Code"), "Code, Libelle");
  }
  // The combo's table must exist before LoadListes, which gives it its columns.
  m_listeCombo = new CSqlTable("Listes");
  LoadListes();
  m_comboListe.SetTableColumnNames(m_listeCombo, m_listeCombo->FindColumn("Code"),
                                   "Code_liste, Type_classement, Code_activite, Libelle");
  if (CSqlTable* nation = m_base ? m_base->GetTable("Nation") : nullptr)
    m_comboNation.SetTableColumnNames(new CSqlTable(*nation, true), nation->FindColumn("Code"), "Code, Libelle");
  if (CSqlTable* comite = m_base ? m_base->GetTable("Comite") : nullptr)
    m_comboComite.SetTableColumnNames(new CSqlTable(*comite, true), comite->FindColumn("Code"), "Code, Nom");
  // The club combo starts empty, since OnClubFocus loads clubs only for the committees ticked.
  if (CSqlTable* club = m_base ? m_base->GetTable("Club") : nullptr) {
    club->RemoveAllRows();
    m_clubs = new CSqlTable(*club, false);
    m_comboClub.SetTableColumnNames(m_clubs, m_clubs->FindColumn("Nom_reduit"), "Matric, Nom_reduit, Nom_complet");
  }
  // GetDisplayInfo and MergeHeaders treat list headings only with at least two fixed rows: one for
  // the list, one for the column.
  m_grid.SetFixedRowCount(2);
  m_grid.SetFixedColumnCount(1);
  m_grid.SetEditable(false);
  m_grid.EnableSelection(true);
  m_grid.SetListMode(true);
  // There is nothing to show before the first search; OnRecherche enables the grid again.
  m_grid.EnableWindow(FALSE);
  UpdateButtons();
  return TRUE;
}

// Builds one row for each list and points code. A list's classification type may expand to several
// codes, so a single Liste row can give several rows here.
void CListeCoureur::LoadListes() {
  CSqlTable* liste = m_base ? m_base->GetTable("Liste") : nullptr;
  CSqlTable* types = m_base ? m_base->GetTable("Type_Classement") : nullptr;
  // The columns are removed and added again, so the method can be called more than once without
  // doubling them.
  m_listes.RemoveColumns(0, m_listes.GetNbColumns());
  ListColumns(m_listes);
  // The combo's table gets its columns once. They must be there even when the method returns early
  // below, because OnInitDialog looks up Code in them.
  if (m_listeCombo && m_listeCombo->GetNbColumns() == 0) ListColumns(*m_listeCombo);
  if (!liste || !types) return;
  theSqlDriver.LoadTable(liste);
  theSqlDriver.LoadTable(types);
  const int typeCode = types->FindColumn("Code");
  std::set<std::pair<int, std::string>> seen;
  CSqlRecord& r = m_listes.GetRecord();
  for (int row = 0; row < liste->GetNbRows(); ++row) {
    const int code = liste->GetLong("Code_liste", row);
    CStringArray points;
    FillCodesPointsClassement(liste->GetString("Type_classement", row), points);
    for (int i = 0; i < points.GetSize(); ++i) {
      const int t = typeCode >= 0 ? types->FindRow(typeCode, points[i]) : -1;
      // A code unknown to Type_Classement is skipped, and so is a pair of list and code already
      // added. The set is tested second, so unknown codes never enter it.
      if (t < 0 || !seen.insert({code, points[i].str()}).second) continue;
      r.SetNullAll(true);
      r.SetLong("Code_liste", code);
      if (!types->IsNull("Ordre", t)) r.SetLong("Ordre", types->GetLong("Ordre", t));
      r.SetString("Type_classement", points[i]);
      r.SetString("Code_activite", types->GetString("Code_activite", t));
      r.SetString("Libelle", types->GetString("Libelle", t));
      // List 123 with code "IASL" gives the key "123-IASL", distinct for each row because the
      // pairs are.
      r.SetString("Code", FormatInt("%-d", code) + "-" + points[i]);
      m_listes.AddRow(&r);
    }
  }
}

// Keeps the lists whose activity is ticked. With no activity ticked the set is empty and so is the
// combo, which means an activity has to be chosen before a list.
void CListeCoureur::FilterListes() {
  if (!m_listeCombo) return;
  m_listeCombo->RemoveAllRows();
  const std::set<std::string> activites = CheckedKeys(m_comboActivite, "Code");
  const int activite = m_listes.FindColumn("Code_activite");
  for (int r = 0; r < m_listes.GetNbRows(); ++r)
    if (activites.count(m_listes.GetStringAt(activite, r).str())) {
      m_listes.GetRow(r)->CopyTo(m_listeCombo->GetRecord());
      m_listeCombo->AddRow(&m_listeCombo->GetRecord());
    }
}

// Runs each time the combo takes the focus. The rows may have changed under the old ticks, so the
// table is attached again, the ticks are cleared and the displayed text is refreshed, in that
// order.
void CListeCoureur::OnListeChange() {
  FilterListes();
  if (!m_listeCombo) return;
  m_comboListe.SetTableColumnNames(m_listeCombo, m_listeCombo->FindColumn("Code"),
                                   "Code_liste, Type_classement, Code_activite, Libelle");
  m_comboListe.m_wndList.CheckAll(false);
  m_comboListe.UpdateText();
}

void CListeCoureur::OnClubFocus() {
  CSqlTable* club = m_clubs;
  if (!club || !m_base) return;
  CSqlEngine* engine = m_base->GetEngine();
  // The committees ticked decide the clubs read. With none ticked, or without an engine, the combo
  // is emptied rather than offering every club.
  if (m_comboComite.m_wndList.GetCheckedCount() > 0 && engine)
    engine->SelectInto(club, "Select * From Club Where Code_comite In " + m_comboComite.GetSqlInList(), true, -1);
  else
    club->RemoveAllRows();
  m_comboClub.SetTableColumnNames(club, club->FindColumn("Nom_reduit"), "Matric, Nom_reduit, Nom_complet");
  m_comboClub.m_wndList.CheckAll(false);
  m_comboClub.UpdateText();
}

bool CListeCoureur::CheckSearch() {
  // Copies the controls into the members first; m_dame and m_homme would otherwise hold the values
  // of the last exchange.
  UpdateData(TRUE);
  if (m_comboListe.m_wndList.GetCheckedCount() == 0) {
    ShowMessageBox("Aucune Liste n'est sélectionnée ! "_w, "Erreur Recherche", MB_ICONERROR);
    return false;
  }
  if (!m_dame && !m_homme) {
    ShowMessageBox("Aucun sexe coché ! "_w, "Erreur Recherche", MB_ICONERROR);
    return false;
  }
  return true;
}

void CListeCoureur::OnRecherche() {
  if (!CheckSearch()) return;
  std::unique_ptr<CSqlTable> lists(m_comboListe.GetCheckedRows());
  if (!lists) return;
  // The family is "FIS" only when all the chosen types begin with "I"; one other list is enough to
  // make it "VSN".
  bool allFis = true;
  for (int r = 0; r < lists->GetNbRows(); ++r) allFis = allFis && Begins(lists->GetString("Type_classement", r), "I");
  CString famille = allFis ? "FIS" : "VSN";
  // The last chosen type then refines the family: "INHP" gives "ISB", "IMU" gives "ITM", and a
  // type in none of the groups stays "FIS". The row count is tested because allFis is also true
  // for an empty table.
  if (famille == "FIS" && lists->GetNbRows() > 0) {
    const CString last = lists->GetString("Type_classement", lists->GetNbRows() - 1);
    for (const char* t : {"INHP", "INPAR", "INSBX", "INBA", "INSBS"}) if (last == t) famille = "ISB";
    for (const char* t : {"IRSX", "IRMO", "IRAE", "IRHP"}) if (last == t) famille = "IFS";
    for (const char* t : {"IASLMAS", "IAGSMAS", "IASGMAS"}) if (last == t) famille = "IMA";
    if (last == "IMU") famille = "ITM";
  }
  auto source = std::make_unique<CVirtualCoureur>(m_base, famille, "", "", !!m_valides);
  for (int r = 0; r < lists->GetNbRows(); ++r) {
    const CString type = lists->GetString("Type_classement", r);
    const CString code = lists->GetString("Code_liste", r);
    // The last argument is true only in a mixed choice, for a type beginning with "I" in a "VSN"
    // search.
    source->AddList(type, code, lists->GetString("Libelle", r) + " (" + code + ")", famille == "VSN" && Begins(type, "I"));
  }
  // With both boxes ticked neither line applies and sex is not filtered. CheckSearch has already
  // refused the case where neither is ticked.
  if (m_dame && !m_homme) source->AddCriterion("Sexe", "=", "F", true);
  if (m_homme && !m_dame) source->AddCriterion("Sexe", "=", "M", true);
  // The year is passed as a number, not a string, so it is written into the statement without
  // quotes.
  if (!m_anDe.IsEmpty()) source->AddCriterion("Year(Naissance)", ">=", m_anDe, false);
  if (!m_anA.IsEmpty()) source->AddCriterion("Year(Naissance)", "<=", m_anA, false);
  if (m_comboNation.m_wndList.GetCheckedCount() > 0)
    source->AddCriterion("Code_nation", "In", m_comboNation.GetSqlInList(), false);
  std::unique_ptr<CSqlTable> clubs(m_comboClub.GetCheckedRows());
  // Chosen clubs replace the committee criterion, being the narrower choice; committees count only
  // when no club is ticked.
  if (clubs && clubs->GetNbRows() > 0) {
    CString in = "(";
    // The club key joins both numbers: committee 12 and club "034" give 12 * 1000 + 34 = 12034,
    // atoi dropping the leading zero. Two clubs make "(12034,12035)", the bracketed list that a
    // non-string criterion accepts.
    for (int r = 0; r < clubs->GetNbRows(); ++r)
      in += (r ? "," : "") + FormatInt("%-d", clubs->GetLong("Numero_comite", r) * 1000 +
                                                  std::atoi(clubs->GetString("Code_club", r)));
    source->AddCriterion("Code_club", "In", in + ")", false);
  } else if (m_comboComite.m_wndList.GetCheckedCount() > 0) {
    source->AddCriterion("Code_comite", "In", m_comboComite.GetSqlInList(), false);
  }
  // The rows must be loaded before the points filter and the validity check, which work on what
  // was found.
  source->Load();
  source->FilterByPoints(m_ptsDe, m_ptsA);
  if (m_valides) source->CheckValidity();

  CObArray fields;
  source->GetGridColumns(fields);
  if (source->FindColumn("Date_validite") >= 0) {
    source->SetLabel("Date_validite", "Date Lic.VSN");
    source->LoadFederationValidity();
  }
  // The grid takes column positions, so each field the source wants shown is looked up again by
  // name in the same table.
  CDWordArray columns;
  for (int i = 0; i < fields.GetSize(); ++i)
    columns.Add(static_cast<DWORD>(source->FindColumn(static_cast<CSqlField*>(fields[i])->GetName())));
  // The grid needs the source as well as the table, because GetListColumnHeading asks it for the
  // list labels.
  m_grid.SetSource(source.get());
  m_grid.SetTable(source.get(), &columns, nullptr, this);
  // This frees the previous source, so it must come after SetTable has moved the grid to the new
  // one.
  m_source = std::move(source);
  for (int c = m_grid.GetFixedColumnCount(); c < m_grid.GetColumnCount(); ++c) m_grid.AutoSizeColumn(c);
  m_grid.SetColumnWidth(0, 64);
  m_grid.EnableWindow(TRUE);
  m_grid.Refresh();
  // Merging comes last, once the columns of the new search are in place.
  m_grid.MergeHeaders();
  UpdateButtons();
}

void CListeCoureur::ColourLapsedLicence(GV_DISPINFO* info) {
  // Header cells are left alone, and so is everything before the first search.
  if (!m_source || info->item.row < m_grid.GetFixedRowCount() || info->item.col < m_grid.GetFixedColumnCount()) return;
  // With two fixed rows, grid row 2 is record 0.
  const int row = info->item.row - m_grid.GetFixedRowCount();
  const int validite = m_source->FindColumn("Date_validite");
  if (validite < 0 || row >= m_source->GetNbRows() || m_source->IsNullAt(validite, row)) return;
  const CString code = m_source->GetString("Code_coureur", row);
  // Other code prefixes are not coloured, whatever their date.
  if (!Begins(code, "VSN") && !Begins(code, "FIS")) return;
  const auto* date = dynamic_cast<const CSqlGenericDate*>(m_source->GetValueAt(validite, row));
  // A licence dated exactly on the limit day is not coloured; only an earlier one is.
  if (!date || date->GetDayNumber() >= SeasonLimitDay(m_base, -1)) return;
  info->item.crFgClr = RGB(255, 255, 255);
  info->item.crBkClr = RGB(192, 0, 0);
  info->item.crBkClr2 = RGB(192, 0, 0);
  info->item.nGradient = 0;  // black
}

BOOL CListeCoureur::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->hwndFrom == m_grid.m_hWnd) {
    // The display request is answered completely here and does not reach the base class, unlike a
    // selection change, which updates the buttons and then goes on to it.
    if (header->code == GVN_GETDISPINFO) {
      ColourLapsedLicence(reinterpret_cast<GV_DISPINFO*>(lParam));
      *result = 0;
      return TRUE;
    }
    if (header->code == GVN_SELCHANGED) UpdateButtons();
    if (header->code == NM_RCLICK) {
      TrackTableGridMenu(this, &m_grid, "Grille des Listes VSN - FIS");
      // The menu may have changed the selection or the focus, so the buttons are worked out again.
      UpdateButtons();
      *result = 0;
      return TRUE;
    }
  }
  return CResizingDialog::OnNotify(wParam, lParam, result);
}

void CListeCoureur::UpdateButtons() {
  // Notifications can arrive before the button has its window.
  if (!m_btnInscription.m_hWnd) return;
  const int row = m_grid.GetFocusCell().row;
  // The focus must be on a record: below the header rows and within the rows of the source.
  const bool dataRow = m_source && row >= m_grid.GetFixedRowCount() &&
                       row - m_grid.GetFixedRowCount() < m_source->GetNbRows();
  m_btnInscription.EnableButton(dataRow && m_entryAllowed);
  m_btnPalmares.EnableButton(FALSE);
}

void CListeCoureur::PrintGrid(CLytReportEnv& env) {
  CLytReportGridCtrl printer(&m_grid);
  printer.Run(&env);
}

void CListeCoureur::OnImpression() {
  if (!m_source) return;
  // The button itself and F5 print in portrait; its arrow asks.
  int orientation = 1;
  if (m_btnImpression.m_hWnd && m_btnImpression.IsArrowClicked()) {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 1, "Mode Portrait");
    menu.AppendMenu(MF_STRING, 2, "Mode Paysage");
    // The menu command numbers are the orientation values themselves, 1 portrait and 2 landscape;
    // 0 means the menu was dismissed and nothing is printed.
    const UINT command = m_btnImpression.TrackMenu(&menu);
    // Cleared before the early return, so that a dismissed menu does not leave the arrow marked as
    // clicked for the next print.
    m_btnImpression.ClearDropDownState();
    if (command == 0) return;
    orientation = static_cast<int>(command);
  }
  CLytReportEnv env;
  env.m_parent = this;
  env.m_title = "Edition Liste VSN/FIS";
  env.m_orientation = orientation;
  PrintGrid(env);
}

// Returns source row numbers in ascending order. One selected cell outside the fixed columns is
// enough, and the break keeps a row with several selected cells from being listed twice.
std::vector<int> CListeCoureur::SelectedRows() const {
  std::vector<int> rows;
  if (!m_source) return rows;
  const int fixed = m_grid.GetFixedRowCount();
  for (int r = 0; r < m_source->GetNbRows(); ++r)
    for (int c = m_grid.GetFixedColumnCount(); c < m_grid.GetColumnCount(); ++c)
      if (m_grid.IsCellSelected(r + fixed, c)) {
        rows.push_back(r);
        break;
      }
  return rows;
}

void CListeCoureur::OnInscription() {
  // F8 is bound to this handler as well as the button, so the conditions of UpdateButtons are
  // tested again here.
  const int focus = m_grid.GetFocusCell().row - m_grid.GetFixedRowCount();
  CWnd* parent = m_parentWindow;
  if (!m_entryAllowed || !m_source || focus < 0 || focus >= m_source->GetNbRows() || !parent) return;
  CSqlTable* resultat = m_base->GetTable("Resultat");
  CSqlTable* adresse = m_base->GetTable("Resultat_Adresse");
  CSqlEngine* engine = m_base->GetEngine();
  if (!resultat || !adresse || !engine) return;
  std::vector<int> rows = SelectedRows();
  // Without any selected cell, the row that has the focus is entered.
  if (rows.empty()) rows.push_back(focus);
  const CString event = FormatInt("%-d", m_base->GetCodeEvenement());

  // The entries already in the event, read once: they keep what the copy does not set.
  CString in;
  for (size_t i = 0; i < rows.size(); ++i)
    in += (i ? "," : "") + CString("'") + SqlEscapeQuotes(m_source->GetString("Code_coureur", rows[i])) + "'";
  const CString where = " Where Code_evenement = " + event + " And Code_coureur In (" + in + ")";
  std::unique_ptr<CSqlTable> known(resultat->CloneStructure());
  std::unique_ptr<CSqlTable> knownAddress(adresse->CloneStructure());
  engine->SelectInto(known.get(), "Select * From Resultat" + where, true, -1);
  engine->SelectInto(knownAddress.get(), "Select * From Resultat_Adresse" + where, true, -1);

  HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
  // Each person's rows as they will be, in tables of their own (the cached
  // records are the entry form's): an entry already there updated, a new
  // one inserted, all in a few statements.
  std::unique_ptr<CSqlTable> entries(resultat->CloneStructure()), addresses(adresse->CloneStructure());
  // Prepares an update of all the columns except the two that identify the entry, limited to this
  // event.
  auto updateOf = [&](const CSqlTable& table, const char* name) {
    std::vector<CString> columns;
    for (int c = 0; c < table.GetNbColumns(); ++c)
      if (table.GetColumnNameAt(c) != "Code_evenement" && table.GetColumnNameAt(c) != "Code_coureur")
        columns.push_back(table.GetColumnNameAt(c));
    return CompetitorUpdate(name, columns, "Code_evenement = " + event);
  };
  CompetitorUpdate entryUpdate = updateOf(*entries, "Resultat"), addressUpdate = updateOf(*addresses, "Resultat_Adresse");
  // The values must come in the order of the columns listed by updateOf. Both walk the fields in
  // table order and skip the same two names, so a change to one loop needs the same change in the
  // other.
  auto changed = [](CompetitorUpdate& update, const CString& code, const CSqlRecord& record) {
    std::vector<CString> values;
    for (int c = 0; c < record.GetFieldCount(); ++c) {
      const CString name = record.GetField(c)->GetName();
      if (name == "Code_evenement" || name == "Code_coureur") continue;
      values.push_back(record.IsNullAt(c) ? CString("null") : record.GetSqlValueAt(c));
    }
    update.Add(code, std::move(values));
  };
  // A person chosen twice is entered once, as the last of his rows gives him.
  std::map<std::string, int> newEntry, newAddress;
  auto added = [](CSqlTable& table, std::map<std::string, int>& rowOf, const CString& code) {
    // The current row count is the index a new row will take. For persons A, B, A the map gives A
    // row 0 and B row 1; the second A is not inserted in the map and overwrites row 0.
    const auto [it, first] = rowOf.emplace(code.str(), table.GetNbRows());
    if (first) {
      table.AddRow(&table.GetRecord());
    } else {
      for (int c = 0; c < table.GetNbColumns(); ++c)
        table.SetValueAt(c, it->second, *table.GetRecord().GetValueAt(c));
    }
  };
  const int knownCode = known->FindColumn("Code_coureur"), knownAddressCode = knownAddress->FindColumn("Code_coureur");
  for (int row : rows) {
    const CString code = m_source->GetString("Code_coureur", row);
    // CopyToResultat reads the source's current record, so the chosen row has to be copied there
    // first.
    m_source->GetRow(row)->CopyTo(m_source->GetRecord());
    CSqlRecord& r = entries->GetRecord();
    CSqlRecord& a = addresses->GetRecord();
    // Both records are reused for each person; without clearing, a new entry would inherit values
    // from the person before.
    r.SetNullAll(true);
    a.SetNullAll(true);
    // An existing entry is copied in before CopyToResultat writes over it, so columns the source
    // does not set keep their stored values.
    const int k = known->FindRow(knownCode, code);
    if (k >= 0) known->GetRow(k)->CopyTo(r);
    const int ka = knownAddress->FindRow(knownAddressCode, code);
    if (ka >= 0) knownAddress->GetRow(ka)->CopyTo(a);
    m_source->CopyToResultat(r, a);
    // The event is set after both copies, so that nothing they bring can replace it.
    r.SetString("Code_evenement", event);
    a.SetString("Code_evenement", event);
    // Entry and address are decided separately: a person may already have a Resultat row and no
    // Resultat_Adresse row, which gives one update and one insert.
    if (k >= 0)
      changed(entryUpdate, code, r);
    else
      added(*entries, newEntry, code);
    if (ka >= 0)
      changed(addressUpdate, code, a);
    else
      added(*addresses, newAddress, code);
  }
  SqlWrites writes;
  writes.Add(entryUpdate.Writes(engine));
  writes.Add(addressUpdate.Writes(engine));
  for (const CString& insert : MultiRowInserts(*entries, "Resultat")) writes.Add(insert);
  for (const CString& insert : MultiRowInserts(*addresses, "Resultat_Adresse")) writes.Add(insert);
  WriteTransaction transaction(engine, true);
  // Without a transaction nothing is written, because a failure halfway would leave some people
  // entered and others not.
  if (!transaction.Open()) {
    ::SetCursor(previous);
    ShowMessageBox("Inscription impossible : pas de transaction sur cette base ! ", "Erreur", MB_ICONERROR);
    return;
  }
  // Commit is reached only if all the writes succeeded.
  const bool ok = transaction.Run(writes) && transaction.Commit();
  ::SetCursor(previous);
  if (!ok) {
    ShowMessageBox("Inscription impossible : aucun concurrent n'a été inscrit ! \n"_w + transaction.Error(), "Erreur",
                   MB_ICONERROR);
    return;
  }
  ShowMessageBox(FormatInt("%-d", static_cast<int>(rows.size())) + " concurrent(s) inscrit(s)", "Information Inscription",
                 MB_ICONINFORMATION);
  // The callback is optional. It runs after the commit, so a form that reads the event again finds
  // the new entries.
  if (Reload()) Reload()(parent);
  // The entries are committed already: a server that refuses the flush (no
  // reload right) loses nothing, so it says nothing.
  const bool shown = engine->GetShowErrors();
  // The engine's own setting is saved above and put back below, since the engine is shared with
  // the rest of the program.
  engine->SetShowErrors(false);
  engine->FlushTables();
  engine->SetShowErrors(shown);
}
