/*
 * Runs the window in which the competitors of one event are listed, entered, changed and removed.
 * The grid shows the cached Resultat table, while the form is bound to the record of that same
 * table, so loading a row fills the form and typing changes the record. A flag tells whether the
 * record is a row being looked at or a new entry, and most form handling turns on it. Commands
 * that open other dialogs run inside a guard object, which gives a typed entry back or finds the
 * shown competitor again by code. Locking and column choice depend on the kind of database.
 */
#include "competitors/entry/Concur.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "competitors/OutilsConcur.h"
#include "competitors/entry/ConcurMakers.h"
#include "competitors/entry/ConcurSql.h"
#include "competitors/relay/RelayMakers.h"
#include "editions/menu/EditionEntry.h"
#include "exchange/Echange.h"
#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "sources/ui/ListeCoureur.h"
#include "sources/ui/ListeInscription.h"
#include "sql/SqlData.h"
#include "sql/SqlDate.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlRecord.h"
#include "sql/cloud/SqlCloud.h"
#include "sql/registry/SqlDriver.h"
#include "start/AffectationDossard.h"
#include "start/DepartPoursuite.h"
#include "ui/dialogs/Themes.h"
#include "ui/tablegrid/GridCtrlPasteDlg.h"

IMPLEMENT_DYNAMIC(CConcur, CMyDialog)
IMPLEMENT_DYNCREATE(CGridCtrlFilterTableInscrit, CGridCtrlFilterTable)
IMPLEMENT_DYNCREATE(CGridCellConcurInscription, CGridCell)

namespace {

using concur_sql::Int;
using concur_sql::Quoted;
using concur_sql::IsCloudVsn;
using concur_sql::IsCloudKle;
using concur_sql::IsLocal;

// One name serves the window's placement, the section the grid reads its column layout from, and
// the saving of that layout on closing. The last two must stay the same, or a saved layout is not
// found again.
const char kPlacement[] = "v2015";
const char kClubSite[] = "club.kle.example";

DialogTemplate ConcurTemplate() {
  DialogTemplate t;
  t.id = IDD_CONCUR;
  t.caption = "Inscription des Concurrents";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  t.cx = 620;
  t.cy = 362;
  const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  const DWORD combo = CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
  // The captions are UTF-8 here and become code page 1252 on their way into the template.
  auto add = [&](int id, const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy) {
    t.controls.push_back({id, cls, cp1252::FromUtf8(text).c_str(), style, x, y, cx, cy});
  };
  add(IDC_CONCUR_COMPTEUR, "WndBanner", "Cpt", 0, 4, 4, 612, 14);
  add(IDC_CONCUR_GRID, "MFCGridCtrl", "", WS_TABSTOP | WS_BORDER, 4, 20, 612, 154);
  // The person.
  // The code's number field holds nine digits.
  add(1543, "WndBanner", "Code", 0, 10, 188, 90, 10);
  add(1546, "WndBanner", "Nom", 0, 102, 188, 92, 10);
  add(1551, "WndBanner", "Prénom", 0, 196, 188, 80, 10);
  add(1555, "WndBanner", "Sexe", 0, 278, 188, 20, 10);
  add(1559, "WndBanner", "An", 0, 300, 188, 44, 10);
  add(IDC_CONCUR_LABEL_CAT, "Static", "Cat", 0, 346, 189, 40, 9);
  add(IDC_CONCUR_PREFIXE, "ComboBox", "", combo, 10, 200, 40, 100);
  add(IDC_CONCUR_NUMERO, "Edit", "", edit, 52, 200, 48, 12);
  add(IDC_CONCUR_NOM, "Edit", "", edit, 102, 200, 92, 12);
  add(IDC_CONCUR_PRENOM, "Edit", "", edit, 196, 200, 80, 12);
  add(IDC_CONCUR_SEXE, "Edit", "", edit, 278, 200, 20, 12);
  add(IDC_CONCUR_AN, "Edit", "", edit, 300, 200, 44, 12);
  add(IDC_CONCUR_CATEG, "ComboBox", "", combo, 346, 200, 60, 100);
  add(1562, "Static", "Nation", 0, 10, 216, 46, 9);
  add(1563, "Static", "Comité", 0, 58, 216, 46, 9);
  add(1564, "Static", "Club", 0, 106, 216, 60, 9);
  add(1560, "Static", "Dossard", 0, 218, 216, 34, 9);
  add(1565, "Static", "Point", 0, 254, 216, 30, 9);
  add(IDC_CONCUR_NATION, "ComboBox", "", combo, 10, 226, 46, 100);
  add(IDC_CONCUR_COMITE, "ComboBox", "", combo, 58, 226, 46, 100);
  add(IDC_CONCUR_CLUB, "ComboBox", "", combo, 106, 226, 110, 100);
  add(IDC_CONCUR_DOSSARD, "Edit", "", edit | ES_NUMBER, 218, 226, 34, 12);
  add(IDC_CONCUR_POINT, "Edit", "", edit, 254, 226, 40, 12);
  add(IDC_CONCUR_MAJ_CLUB, "Button", "M.A.J. club.kle.example", WS_TABSTOP, 298, 225, 108, 14);
  add(1571, "Static", "Niveau", 0, 10, 244, 46, 9);
  add(IDC_CONCUR_LABEL_EQUIPE, "Static", "Equipe", 0, 58, 244, 86, 9);
  add(IDC_CONCUR_LABEL_GROUPE, "Static", "Groupe", 0, 146, 244, 86, 9);
  add(IDC_CONCUR_LABEL_CRITERE, "Static", "Critère ", 0, 234, 244, 70, 9);
  add(IDC_CONCUR_LABEL_DISTANCE, "Static", "Distance", 0, 306, 244, 80, 9);
  add(IDC_CONCUR_NIVEAU, "Edit", "", edit, 10, 254, 24, 12);
  add(IDC_CONCUR_ORDRE_NIVEAU, "Edit", "", edit | ES_NUMBER, 36, 254, 20, 12);
  add(IDC_CONCUR_EQUIPE, "ComboBox", "", combo, 58, 254, 86, 100);
  add(IDC_CONCUR_GROUPE, "ComboBox", "", combo, 146, 254, 86, 100);
  add(IDC_CONCUR_CRITERE, "ComboBox", "", combo, 234, 254, 70, 100);
  add(IDC_CONCUR_DISTANCE, "ComboBox", "", combo, 306, 254, 100, 100);
  add(1089, "Static", "Centre", 0, 10, 272, 26, 9);
  add(IDC_CONCUR_CENTRE, "Edit", "", edit, 36, 270, 40, 12);
  add(1091, "Static", "Moniteur", 0, 80, 272, 34, 9);
  add(IDC_CONCUR_CODE_MON, "Edit", "", edit, 114, 270, 40, 12);
  add(IDC_CONCUR_MONITEUR, "Edit", "", edit, 156, 270, 130, 12);
  // The address and the contact, under the form: hiding them gives the grid their room.
  add(IDC_CONCUR_ADRESSE1, "Edit", "", edit, 10, 300, 140, 12);
  add(IDC_CONCUR_ADRESSE2, "Edit", "", edit, 154, 300, 146, 12);
  add(IDC_CONCUR_ADRESSE3, "Edit", "", edit, 10, 313, 140, 12);
  add(1537, "Static", "C.P.", 0, 154, 315, 16, 9);
  add(IDC_CONCUR_CODE_POSTAL, "Edit", "", edit, 170, 313, 40, 12);
  add(1540, "Static", "Ville", 0, 214, 315, 18, 9);
  add(IDC_CONCUR_VILLE, "Edit", "", edit, 232, 313, 68, 12);
  add(2220, "Static", "Pays", 0, 10, 328, 18, 9);
  add(IDC_CONCUR_PAYS, "Edit", "", edit, 30, 326, 40, 12);
  add(1542, "Static", "Tél", 0, 314, 302, 16, 9);
  add(IDC_CONCUR_TEL, "Edit", "", edit, 330, 300, 70, 12);
  add(1548, "Static", "Tél (portable)", 0, 404, 302, 50, 9);
  add(IDC_CONCUR_TEL_PORTABLE, "Edit", "", edit, 456, 300, 70, 12);
  add(1550, "Static", "Fax", 0, 314, 316, 16, 9);
  add(IDC_CONCUR_FAX, "Edit", "", edit, 330, 314, 70, 12);
  add(1545, "WndBanner", "Mail", 0, 404, 315, 22, 10);
  add(IDC_CONCUR_EMAIL, "Edit", "", edit, 428, 314, 98, 12);
  // The buttons beside the form, then the bottom row.
  add(IDC_CONCUR_RECH_LISTE, "Button", "Rech.Liste (@F3@)", WS_TABSTOP, 414, 180, 92, 15);
  add(IDC_CONCUR_RECH_INS, "Button", "Rech.Ins.(@Ctrl-F3@)", WS_TABSTOP, 414, 197, 92, 15);
  add(IDC_CONCUR_RAZ, "Button", "Raz (@F6@)", WS_TABSTOP, 414, 214, 92, 15);
  add(IDC_CONCUR_AJOUTER, "Button", "Ajouter (@F5@)", WS_TABSTOP, 414, 231, 92, 15);
  add(IDC_CONCUR_SUPPRIMER, "Button", "Supprimer (@F8@)", WS_TABSTOP, 414, 248, 92, 15);
  add(IDC_CONCUR_ADRESSE_BTN, "Button", "Masquer Adresse", WS_TABSTOP, 414, 265, 92, 15);
  add(IDC_CONCUR_DOSSARDS, "Button", "Dossard (@F7@)", WS_TABSTOP, 4, 342, 98, 16);
  add(IDC_CONCUR_LISTE, "Button", "Liste (@F10@)", WS_TABSTOP, 106, 342, 98, 16);
  add(IDC_CONCUR_EDITION, "Button", "Edition (@F11@)", WS_TABSTOP, 208, 342, 98, 16);
  add(IDC_CONCUR_OUTILS, "Button", "Outils (@F12@)", WS_TABSTOP, 310, 342, 98, 16);
  add(IDC_CONCUR_COUREUR, "Button", "Coureur (@Ctrl-F12@)", WS_TABSTOP, 412, 342, 100, 16);
  add(IDCANCEL, "Button", "Sortie (@Esc@)", WS_TABSTOP, 516, 342, 100, 16);
  // Last, so that they lie under the fields and are painted first.
  add(2219, "Button", "Coureur", BS_GROUPBOX, 4, 178, 406, 110);
  add(IDC_CONCUR_GROUPE_ADRESSE, "Button", "Adresse", BS_GROUPBOX, 4, 290, 302, 50);
  add(1573, "Button", "Contact", BS_GROUPBOX, 308, 290, 226, 50);
  return t;
}
const DialogTemplateRegistration kConcurReg(ConcurTemplate());

// The controls of the address and contact panel.
const UINT kAddressPanel[] = {1569, 1270, 1273, 1279, 1275, 1277, 1927, 1537, 1540, 2220,
                              1573, 1006, 1012, 1217, 1219, 1542, 1548, 1550, 1545};

}  // namespace

// ---------------------------------------------------------------- the grid

CString CGridCtrlFilterTableInscrit::BuildFilter() const {
  // Joins the filter rows with AND into one condition. Rows without a name, or naming a column the
  // table lacks, add nothing, and an empty result means no restriction.
  CSqlTable* table = GetTable();
  if (!table) return CString();
  auto* dialog = dynamic_cast<CConcur*>(GetOwner());
  CSqlTable* categories = dialog && dialog->GetBase() ? dialog->GetBase()->GetTableCategorieEpreuve() : nullptr;
  CString filter;
  auto append = [&](const CString& term) {
    if (term.IsEmpty()) return;
    if (!filter.IsEmpty()) filter += " AND ";
    filter += term;
  };
  for (int r = 0; r < m_tableFilter.GetNbRows(); ++r) {
    const CString name = m_tableFilter.GetString("Name", r);
    if (name.IsEmpty()) continue;
    const CString data1 = m_tableFilter.GetString("Data1", r), data2 = m_tableFilter.GetString("Data2", r);
    const int op = m_tableFilter.GetLong("Operator", r);
    if (name == "Categ" && categories && categories->GetNbRows() > 0) {
      // A category of the races is filtered by its years, not by the Categ text stored with the
      // competitor: a code whose An_min is 2008 and An_max 2009 gives "An >= 2008 AND An <= 2009".
      // A code that is not among the race categories falls through to the ordinary comparison of
      // the column.
      const int row = categories->FindRow(categories->FindColumn("Code"), data1);
      if (row >= 0) {
        append("An >= " + Int(categories->GetLong("An_min", row)) + " AND An <= " +
               Int(categories->GetLong("An_max", row)));
        continue;
      }
    }
    // A distance is compared for exact equality whatever the operator of its row, and this comes
    // before the test that the column exists.
    if (name == "Distance") {
      append("Distance='" + SqlEscapeQuotes(data1) + "'");
      continue;
    }
    const int column = table->FindColumn(name);
    if (column < 0) continue;
    // The record's value is looked at for its type only: texts are compared with LIKE, numbers and
    // dates with "=".
    CSqlData* value = table->GetRecord().GetValueAt(column);
    const bool numeric = value && value->IsNumeric();
    const bool text = value && !numeric && !value->IsDate();
    // Quoted whatever the column: a typed text stays one value.
    auto literal = [&](const CString& v) { return "'" + SqlEscapeQuotes(v) + "'"; };
    if (op == FilterValue)
      append(name + (text ? " LIKE " : "=") + literal(data1));
    else if (op == FilterRange)
      append(name + ">=" + literal(data1) + " AND " + name + "<=" + literal(data2));
  }
  return filter;
}

CConcur* CGridCellConcurInscription::Dialog() const {
  CGridCtrl* grid = GetGrid();
  // Null when the grid's parent is not this dialog; the cell's other methods test for it.
  return grid ? dynamic_cast<CConcur*>(grid->GetParent()) : nullptr;
}

CRect CGridCellConcurInscription::BoxRect(const CRect& cell) const {
  // A box of 16 by 16, centred in height: in a cell with top 100 and height 20 it starts at 102.
  // Drawing and click testing both use this rectangle, so they cannot drift apart.
  const int left = cell.left + 2 * static_cast<int>(GetMargin()) + 16;
  const int top = cell.top + (cell.Height() - 16) / 2;
  return CRect(left, top, left + 16, top + 16);
}

bool CGridCellConcurInscription::ShowsBox(int row) const {
  // A heading, a row past the end of the table, and a table without the column show no box.
  if (IsMerged() && GetMergeRange().Count() <= 1) return false;
  CConcur* dialog = Dialog();
  CGridCtrl* grid = GetGrid();
  if (!dialog || !grid || row < grid->GetFixedRowCount()) return false;
  CSqlTable* table = dialog->Resultat();
  const int r = row - grid->GetFixedRowCount();
  if (!table || table->FindColumn("Etat_inscription") < 0 || r >= table->GetNbRows()) return false;
  // The event's own flag decides whether the column has boxes at all, the competitor's flag
  // whether one is ticked. The base needs no test of its own: without a base there would have been
  // no table above.
  CSqlTable* evenement = dialog->GetBase()->GetTable("Evenement");
  return evenement && (evenement->GetRecord().GetLong("Etat_inscription") & RegistrationTicked);
}

BOOL CGridCellConcurInscription::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd) {
  if (!CGridCell::Draw(dc, row, col, rect, eraseBkgnd)) return FALSE;
  CConcur* dialog = Dialog();
  CGridCtrl* grid = GetGrid();
  if (!dialog || !grid) return FALSE;
  if (!ShowsBox(row)) return TRUE;
  CSqlTable* table = dialog->Resultat();
  const int r = row - grid->GetFixedRowCount();
  const int column = table->FindColumn("Etat_inscription");
  // A null state becomes 0 in the cached table only; nothing goes to the database from drawing.
  if (table->IsNullAt(column, r)) table->SetLongAt(column, r, 0);
  const int value = table->GetLongAt(column, r);
  m_rcCheck = BoxRect(rect);
  DrawThemedFrame(dc, grid, &m_rcCheck, (value & RegistrationTicked) ? DFCS_BUTTONCHECK | DFCS_CHECKED
                                                                       : DFCS_BUTTONCHECK);
  return TRUE;
}

void CGridCellConcurInscription::OnClick(CPoint point, int row, int col) {
  CGridCtrl* grid = GetGrid();
  CRect cell;
  if (!grid || !grid->GetCellRect(row, col, &cell)) return;
  // The point arrives relative to the cell and is moved to the grid's coordinates, in which the
  // rectangles are given.
  point.Offset(cell.left, cell.top);
  // The box of this row, where one is drawn: the one remembered is the last row's drawn.
  if (!ShowsBox(row) || !BoxRect(cell).PtInRect(point)) return;
  ToggleRegistration(row);
  grid->RedrawCell(row, col);
}

void CGridCellConcurInscription::OnToggleKey(int row, int col) {
  if (!ShowsBox(row)) return;
  ToggleRegistration(row);
  if (CGridCtrl* grid = GetGrid()) grid->RedrawCell(row, col);
}

void CGridCellConcurInscription::ToggleRegistration(int row) {
  CConcur* dialog = Dialog();
  CGridCtrl* grid = GetGrid();
  if (!dialog || !grid) return;
  CSqlTable* table = dialog->Resultat();
  const int r = row - grid->GetFixedRowCount();
  const int column = table ? table->FindColumn("Etat_inscription") : -1;
  if (column < 0 || r < 0 || r >= table->GetNbRows()) return;
  // Only the ticked bit is flipped; other bits stored in the same number keep their state. A null
  // state counts as 0, so the first toggle ticks the box.
  const int value = table->IsNullAt(column, r) ? 0 : table->GetLongAt(column, r);
  dialog->WriteRegistration(r, value ^ RegistrationTicked);
}

// ---------------------------------------------------------------- the commands

ConcurCommand::ConcurCommand(CConcur& dialog) : m_dialog(dialog), m_rowShown(dialog.m_recordIsShownRow) {
  // When a row is shown there is nothing to save, because the destructor reads that row again.
  // Otherwise the record is an entry being typed, which exists nowhere else, so it is copied with
  // its address.
  if (m_rowShown) return;
  if (CSqlTable* table = dialog.Resultat()) m_entry = table->GetRecord();
  if (CSqlTable* adresse = dialog.Adresse()) m_entryAddress = adresse->GetRecord();
}

ConcurCommand::~ConcurCommand() {
  // The tools use the records for their own rows: an entry being typed
  // gets its own back.
  if (!m_rowShown && !m_dialog.m_recordIsShownRow) {
    if (CSqlTable* table = m_dialog.Resultat()) table->GetRecord().CopyValues(m_entry);
    if (CSqlTable* adresse = m_dialog.Adresse()) adresse->GetRecord().CopyValues(m_entryAddress);
  }
  // Comes after the copy. For a typed entry it only takes the focus off the grid; for a shown row
  // it reads the row again and refills the form.
  m_dialog.FollowShownRow();
}

// ---------------------------------------------------------------- the dialog

CConcur::CConcur(CWnd* parent, CBase* base) : CMyDialog(IDD_CONCUR, parent), m_parent(parent), m_base(base) {
  m_layoutLeftInset = 10;
  m_placementName = kPlacement;

  const std::pair<DWORD, std::vector<UINT>> anchors[] = {
      {0xC9, {1065}},
      {0x43, {1526}},
      {0x49, {2219, 1587, 1569, 1270, 1273, 1279, 1277, 1927}},
      {0x4C, {2285, 1585, 1584, 1269}},
      {0x0C, {1571, 1253, 1978, 1087, 1589, 1146, 1149, 1191, 1009, 1160, 1162}},
      {0x309, {1494}},
      {0x109, {1164, 1366, 1463, 1466, IDCANCEL}},
      {0x09, {1543, 1546, 1551, 1555, 1559, 1561, 1198, 1070, 1078, 1084, 1184, 1227, 1562, 1563, 1564,
              1836, 1578, 1580, 1582, 1560, 1514, 1565, 1176, 1566, 1567, 1568, 1089, 1266, 1091, 1268,
              1573, 1542, 1006, 1548, 1012, 1550, 1217, 1545, 1219, 1537, 1275, 1540, 2220}},
  };
  for (const auto& [flags, ids] : anchors)
    for (UINT id : ids) m_anchors.Add(MakeAnchor(id, flags));

  CSqlTable* resultat = Resultat();
  CSqlTable* adresse = Adresse();
  // Ties a control to a field inside the table's record, not to a row. A column the table lacks
  // gives a null field, and its control stays on the form unbound. ClearForm also reads this list
  // to know which columns the form shows.
  auto bind = [&](CSqlTable* table, const char* column, UINT id) {
    CSqlField* field = nullptr;
    if (table && table->FindColumn(column) >= 0) field = table->GetRecord().GetField(table->FindColumn(column));
    m_boundFields.Add(new CControlField(id, field));
  };
  const std::pair<const char*, UINT> competitor[] = {
      {"Nom", 1078},      {"Prenom", 1084},   {"Sexe", 1184},     {"Dossard", 1514},  {"Point", 1176},
      {"Nation", 1578},   {"Comite", 1580},   {"Club", 1582},     {"Categ", 1836},    {"Groupe", 1584},
      {"Equipe", 1585},   {"Critere", 1587},  {"Distance", 1589}, {"Centre", 1266},   {"Niveau", 1253},
      {"Ordre_niveau", 1978}, {"Moniteur", 1269}, {"Code_mon", 1268}};
  for (const auto& [column, id] : competitor) bind(resultat, column, id);
  const std::pair<const char*, UINT> address[] = {{"Adresse1", 1270}, {"Adresse2", 1273},    {"Adresse3", 1279},
                                                  {"Code_postal", 1275}, {"Ville", 1277},  {"Pays", 1927},
                                                  {"Tel", 1006},      {"Tel_portable", 1012}, {"Fax", 1217},
                                                  {"Email", 1219}};
  for (const auto& [column, id] : address) bind(adresse, column, id);

  m_keyBindings.Add(new CKeyDialog(VK_F3, 0, 0, 0, &CConcur::OnSearchSupportList));
  m_keyBindings.Add(new CKeyDialog(VK_F5, 0, 0, 0, &CConcur::OnAddOrModify));
  m_keyBindings.Add(new CKeyDialog(VK_F6, 0, 0, 0, &CConcur::OnReset));
  m_keyBindings.Add(new CKeyDialog(VK_F7, 0, 0, 0, &CConcur::OnBibs));
  m_keyBindings.Add(new CKeyDialog(VK_F8, 0, 0, 0, &CConcur::OnDelete));
  m_keyBindings.Add(new CKeyDialog(VK_F10, 0, 0, 0, &CConcur::OnListButton));
  m_keyBindings.Add(new CKeyDialog(VK_F11, 0, 0, 0, &CConcur::OnEdition));
  m_keyBindings.Add(new CKeyDialog(VK_F12, 0, 0, 0, &CConcur::OnTools));
  // The bindings with 1 as second argument are the Ctrl variants, as the captions "Ctrl-F3" and
  // "Ctrl-F12" of the buttons show.
  m_keyBindings.Add(new CKeyDialog(VK_F5, 1, 0, 0, &CConcur::OnModifyWithPupil));
  m_keyBindings.Add(new CKeyDialog(VK_F8, 1, 0, 0, &CConcur::OnDeleteWithPupil));
  m_keyBindings.Add(new CKeyDialog(VK_F12, 1, 0, 0, &CConcur::OnRunners));
  m_keyBindings.Add(new CKeyDialog(VK_F3, 1, 0, 0, &CConcur::OnSearchRegistered));

  // Without a base the window has nothing to show, and OnInitDialog stops early for the same
  // reason.
  if (!m_base) return;
  m_codeEvenement = m_base->GetEvenementText("Code");
  m_grille = m_base->GetEpreuveText("Code_grille_categorie");
  m_activite = m_base->GetCodeActivite();
  m_entite = m_base->GetCodeEntite();
  // The prefix proposed for new codes is the entity, replaced for certain activities of FIS: FOND
  // gives "IFO", and ALP gives "IMA" only with the grid FIS-MAST, otherwise "FIS" stays.
  m_prefix = m_entite;
  const bool fis = m_entite == "FIS";
  if (m_activite == "FOND" && fis) m_prefix = "IFO";
  if (m_activite == "ALP" && fis && m_grille == "FIS-MAST") m_prefix = "IMA";
  if (m_activite == "TM" && fis) m_prefix = "ITM";
  if (m_activite == "FS" && fis) m_prefix = "IFS";
  if (m_activite == "SB" && fis) m_prefix = "ISB";
  if (m_entite == "FFME") m_prefix = "LIC";
  m_discipline = m_base->GetEpreuveText("Code_discipline");
  m_liste = m_base->GetEvenementText("Code_liste");
  ComputeRacesSex();
  m_regroupement = m_base->GetEpreuveText("Code_regroupement");
  // Tested last, so that this grouping wins over whatever prefix the entity and the activity have
  // given.
  if (m_regroupement == "FFH") m_prefix = "FFH";

  m_fullBirthDate = GetProfileInt("PC", "DATEAN", 0) != 0;
  m_base->LoadEvenementTicketCourse(std::atoi(m_codeEvenement));
  // An empty or unreadable Liasse reads as 0 and counts as no bundle, like a stored 0. Without the
  // table the member keeps its initial value.
  if (CSqlTable* tickets = m_base->GetTable("Evenement_TicketCourse"))
    m_noTicketBundle = !(std::atof(RecordText(tickets->GetRecord(), "Liasse")) > 0);
  m_addressShown = GetProfileInt("PC", "CONCUR_ADR", 1) != 0;
  // The pupils are searched in the local list unless the club site answers.
  m_base->SetSearchMode('K');
  // The exchange server is contacted only for this activity and when the setting, on by default,
  // allows it. Without an answer the mode stays 'K', the local list, and the user can still switch
  // with the list button.
  if (m_activite == "KLE" && GetProfileInt("BDD", "SEARCH_CLUBKLE", 1) != 0) {
    CImportation job(parent ? parent->m_hWnd : nullptr, m_base);
    if (CEchange::PingExchangeServer(&job)) m_base->SetSearchMode('O');
  }
}

CConcur::~CConcur() {
  // ReloadGrid reads a stored layout for the local database only, since the cloud databases show
  // other columns. Saving is held to the same case, so that a cloud list does not replace the
  // local layout.
  if (IsLocal() && m_grid.m_hWnd && m_grid.GetTable()) m_grid.SaveColumnLayout(kPlacement);
  WriteProfileInt("PC", "CONCUR_ADR", m_addressShown ? 1 : 0);
}

CSqlTable* CConcur::Resultat() const { return m_base ? m_base->GetTable("Resultat") : nullptr; }
CSqlTable* CConcur::Adresse() const { return m_base ? m_base->GetTable("Resultat_Adresse") : nullptr; }

int CConcur::CurrentRow() const {
  if (!m_grid.m_hWnd) return -1;
  // The grid has two fixed rows, so focus on grid row 5 is table row 3. Headings, no focus and a
  // focus past the table all give -1.
  const int row = m_grid.GetFocusCell().row - m_grid.GetFixedRowCount();
  CSqlTable* table = Resultat();
  return table && row >= 0 && row < table->GetNbRows() ? row : -1;
}

void CConcur::ComputeRacesSex() {
  CSqlTable* epreuves = m_base ? m_base->GetTable("Epreuve") : nullptr;
  // The sex common to the races, or "T" as soon as two differ: M, M gives "M"; M, F gives "T".
  // Without races it stays empty.
  m_sexeEpreuves = epreuves && epreuves->GetNbRows() ? epreuves->GetString("Sexe", 0) : CString();
  if (m_sexeEpreuves == "T") return;
  for (int r = 1; epreuves && r < epreuves->GetNbRows(); ++r)
    if (epreuves->GetString("Sexe", r) != m_sexeEpreuves) {
      m_sexeEpreuves = "T";
      return;
    }
}

void CConcur::DoDataExchange(CDataExchange* dx) {
  CSqlTable* table = Resultat();
  // The first exchange comes before the combo box is attached by the lines at the end, so this
  // part is skipped then. It handles the code and the birth year, which do not map one to one onto
  // a control.
  if (table && m_comboPrefix.m_hWnd) {
    CSqlRecord& record = table->GetRecord();
    CWnd* numero = GetDlgItem(IDC_CONCUR_NUMERO);
    CWnd* an = GetDlgItem(IDC_CONCUR_AN);
    const int dateColumn = record.Find("Date_naissance");
    if (!dx->m_bSaveAndValidate) {
      // The code is shown in two fields, the first three characters and the rest: "FIS123456"
      // becomes "FIS" and "123456". Reading the form joins them again.
      const CString code = RecordText(record, "Code_coureur");
      m_comboPrefix.SetEditText(code.Left(3));
      if (numero) numero->SetWindowText(code.GetLength() > 3 ? code.Mid(3) : CString());
      CString year = RecordText(record, "An");
      if (!year.IsEmpty() && m_fullBirthDate) {
        const int y = NormalizeYear(year);
        // With only a year known, the form shows the first of January of that year; a stored birth
        // date replaces it.
        CString date;
        date.Format("01/01/%04d", y);
        if (dateColumn >= 0 && !record.IsNullAt(dateColumn))
          record.GetValueAt(dateColumn)->Format(date, "%2D/%2M/%4Y");
        year = date;
      }
      if (an) an->SetWindowText(year);
    } else {
      CString prefix = m_comboPrefix.GetEditText(), number;
      if (numero) numero->GetWindowText(number);
      prefix.Trim();
      number.Trim();
      // Both fields must be empty for a null code; a prefix alone is stored as the code.
      if (prefix.IsEmpty() && number.IsEmpty())
        record.SetNull("Code_coureur");
      else
        record.SetString("Code_coureur", prefix + number);
      CString text;
      if (an) an->GetWindowText(text);
      text.Trim();
      // A year of -1 marks a text that could not be read. Day and month start at 1, so a bare year
      // gives the first of January.
      int year = -1, month = 1, day = 1;
      if (text.IsEmpty()) {
        record.SetNull("An");
        if (dateColumn >= 0) record.SetNullAt(dateColumn);
      } else if (m_fullBirthDate && text.GetLength() > 4) {
        // A day/month/year date; its year as any typed year.
        int d = 0, m = 0;
        char yearText[8] = {};
        char tail = 0;
        // The count must be exactly 3: a character after the year fills `tail` and makes it 4,
        // which refuses the text. "14/3/08" gives day 14, month 3 and the year text "08", expanded
        // like a typed one. A year of three digits is refused, and one of more than four comes
        // back as -1 and fails the test on y.
        if (std::sscanf(text, "%d/%d/%7[0-9]%c", &d, &m, yearText, &tail) == 3 && std::strlen(yearText) >= 1 &&
            std::strlen(yearText) != 3) {
          const int y = NormalizeYear(yearText);
          static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
          // 29/02/2004 is accepted and 29/02/2001 is not. The table gives February 29 days, and
          // the condition below lowers that to 28 outside leap years.
          const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
          if (y > 0 && m >= 1 && m <= 12 && d >= 1 && d <= (m == 2 && !leap ? 28 : days[m - 1])) {
            year = y;
            month = m;
            day = d;
          }
        }
      } else {
        year = NormalizeYear(text);
      }
      if (!text.IsEmpty()) {
        if (year < 0) {
          ShowMessageBox("Année de Naissance non valide !"_w, "Information Concurrent");
          dx->Fail();
          // Leaves before the year and the date are touched: the record keeps its previous ones.
          // The code was already stored above.
          return;
        }
        record.SetLong("An", year);
        if (dateColumn >= 0) {
          // A typed year alone changes the birth date only when full dates are in use; otherwise
          // the stored date is left as it is. Clearing the field, above, clears both.
          if (m_fullBirthDate) {
            CString iso;
            iso.Format("%04d-%02d-%02d", year, month, day);
            record.GetValueAt(dateColumn)->Set(iso);
          }
        }
      }
    }
  }
  DDX_Control(dx, IDC_CONCUR_GROUPE, m_comboGroupe);
  DDX_Control(dx, IDC_CONCUR_EQUIPE, m_comboEquipe);
  DDX_Control(dx, IDC_CONCUR_CRITERE, m_comboCritere);
  DDX_Control(dx, IDC_CONCUR_DISTANCE, m_comboDistance);
  DDX_Control(dx, IDC_CONCUR_PREFIXE, m_comboPrefix);
  DDX_Control(dx, IDC_CONCUR_NATION, m_comboNation);
  DDX_Control(dx, IDC_CONCUR_COMITE, m_comboComite);
  DDX_Control(dx, IDC_CONCUR_CLUB, m_comboClub);
  DDX_Control(dx, IDC_CONCUR_CATEG, m_comboCateg);
  DDX_Control(dx, IDC_CONCUR_COMPTEUR, m_bannerCounter);
  DDX_Control(dx, 1543, m_bannerCode);
  DDX_Control(dx, 1546, m_bannerNom);
  DDX_Control(dx, 1551, m_bannerPrenom);
  DDX_Control(dx, 1555, m_bannerSexe);
  DDX_Control(dx, 1559, m_bannerAn);
  DDX_Control(dx, 1545, m_bannerMail);
  DDX_Control(dx, IDC_CONCUR_RECH_LISTE, m_btnRechListe);
  DDX_Control(dx, IDC_CONCUR_RECH_INS, m_btnRechIns);
  DDX_Control(dx, IDC_CONCUR_RAZ, m_btnRaz);
  DDX_Control(dx, IDC_CONCUR_LISTE, m_btnListe);
  DDX_Control(dx, IDC_CONCUR_SUPPRIMER, m_btnSupprimer);
  DDX_Control(dx, IDC_CONCUR_AJOUTER, m_btnAjouter);
  DDX_Control(dx, IDC_CONCUR_EDITION, m_btnEdition);
  DDX_Control(dx, IDC_CONCUR_DOSSARDS, m_btnDossard);
  DDX_Control(dx, IDCANCEL, m_btnSortie);
  DDX_Control(dx, IDC_CONCUR_OUTILS, m_btnOutils);
  DDX_Control(dx, IDC_CONCUR_COUREUR, m_btnCoureur);
  DDX_Control(dx, IDC_CONCUR_ADRESSE_BTN, m_btnAdresse);
  DDX_Control(dx, IDC_CONCUR_MAJ_CLUB, m_btnMajClub);
  DDX_Control(dx, IDC_CONCUR_GRID, m_grid);
}

int CConcur::NormalizeYear(const CString& text) {
  CString t(text);
  t.Trim();
  // -1 means not a year: empty, longer than four characters or holding something other than
  // digits. "2005" gives 2005, "05a" gives -1, and "98" is left to ExpandYear.
  if (t.IsEmpty() || t.GetLength() > 4) return -1;
  for (int i = 0; i < t.GetLength(); ++i)
    if (t[i] < '0' || t[i] > '9') return -1;
  const int year = std::atoi(t);
  // Four digits stand as typed; fewer name a year of this century or the last.
  return t.GetLength() == 4 ? year : ExpandYear(year);
}

BOOL CConcur::OnInitDialog() {
  CMyDialog::OnInitDialog();
  if (!m_base) return FALSE;
  const int event = std::atoi(m_codeEvenement);
  // The order counts: the races are loaded first because the runner categories below are read from
  // them, and the grid is filled only after the categories are there.
  m_base->LoadEpreuves(event);
  const CString saison = m_base->GetCodeSaisonBase();
  m_base->LoadCategories(m_activite, m_entite, saison, m_grille);
  m_base->LoadCategoriesTypeC(m_activite, m_entite, saison, m_grille);
  if (CSqlTable* epreuves = m_base->GetTable("Epreuve")) m_base->LoadCategorieCoureur(*epreuves);

  ReloadGrid();
  ApplyStoredGridFont();

  if (CSqlTable* prefixes = m_base->GetTable("Categorie_Coureur")) {
    m_comboPrefix.SetTable(prefixes, nullptr, false, 0);
  }
  m_comboPrefix.SetEditText(m_prefix);
  // The cached tables stay the database object's: each combo binds them unowned.
  auto bindNamed = [](CComboGridCtrlTable& combo, CSqlTable* table, const char* key, const char* names) {
    if (!table) return;
    CDWordArray list;
    CGridCtrlTable::ColumnsNamed(table, names, list);
    combo.SetTable(table, &list, false, table->FindColumn(key));
  };
  bindNamed(m_comboNation, m_base->GetTable("Nation"), "Code", "Code, Libelle");
  bindNamed(m_comboComite, m_base->GetTable("Comite"), "Code", "Code, Nom");
  if (CSqlTable* club = m_base->GetTable("Club")) {
    // No clubs are listed on opening: the combo box is bound to an emptied table, and OnCommand
    // calls OnSetFocusClub each time the field gets the focus.
    club->RemoveAllRows();
    m_comboClub.SetTable(club, nullptr, false, club->FindColumn("Nom_reduit"), 30);
  }
  CSqlTable* resultat = Resultat();
  if (resultat) {
    const CString format = m_base->GetFormatTempsDiscipline(m_base->GetTable("Epreuve")->GetRecord());
    if (resultat->FindColumn("Tps") >= 0) resultat->SetFormat("Tps", format);
    if (resultat->FindColumn("Tps_best") >= 0) resultat->SetFormat("Tps_best", format);
    // The typed length is held to one less than the size of the column's value: a size of 31
    // allows 30 characters.
    const std::pair<CComboBox*, const char*> limits[] = {
        {&m_comboEquipe, "Equipe"}, {&m_comboGroupe, "Groupe"}, {&m_comboCritere, "Critere"}};
    for (const auto& [combo, column] : limits)
      if (resultat->FindColumn(column) >= 0)
        combo->LimitText(resultat->GetColumn(resultat->FindColumn(column))->GetValue()->GetSize() - 1);
  }
  if (CSqlTable* categories = m_base->GetTableCategorieBase()) {
    categories->SetLabel("An_min", "Min");
    categories->SetLabel("An_max", "Max");
    if (categories->FindColumn("Libelle") >= 0) categories->GetColumn(categories->FindColumn("Libelle"))->SetWidth(18);
    bindNamed(m_comboCateg, categories, "Code", "Ordre, Code, Libelle, An_min, An_max, Sexe, Type");
  }
  if (CSqlTable* epreuves = m_base->GetTable("Epreuve"))
    for (int r = 0; r < epreuves->GetNbRows(); ++r) {
      const CString distance = epreuves->GetString("Distance", r);
      // Several races can share a distance, which is listed once. FindStringExact compares whole
      // texts, so a distance that begins like another is still added.
      if (!distance.IsEmpty() && m_comboDistance.FindStringExact(-1, distance) < 0) m_comboDistance.AddString(distance);
    }

  // Nothing of a row read before is a new entry's.
  ClearForm(true);
  UpdateTitle();

  m_bannerCounter.m_style = 2;
  m_bannerCounter.m_color1 = 0xFF8000;
  m_bannerCounter.m_color2 = 0x800000;
  m_bannerCounter.m_captionColor = 0xFFFF;
  m_bannerCounter.m_font = LOGFONT{};
  m_bannerCounter.m_font.lfHeight = -14;
  m_bannerCounter.m_font.lfWeight = 700;
  std::strcpy(m_bannerCounter.m_font.lfFaceName, "Tahoma Bold");
  m_bannerCounter.SetIcon(LoadIcon(AfxGetResourceHandle(), 5663));
  StyleLabelBanner(m_bannerCode, "Code", 0x0000C0);
  StyleLabelBanner(m_bannerNom, "Nom", 0x0000C0);
  StyleLabelBanner(m_bannerPrenom, "Prénom", 0x0000C0);
  StyleLabelBanner(m_bannerSexe, "Sexe", 0x0000C0);
  StyleLabelBanner(m_bannerAn, "An", 0x0000C0);
  StyleLabelBanner(m_bannerMail, "Mail", 0x0080FF);
  const std::pair<CKeyButton*, UINT> icons[] = {
      {&m_btnRechListe, 176}, {&m_btnRechIns, 194}, {&m_btnRaz, 183},     {&m_btnSupprimer, 185},
      {&m_btnAjouter, 186},   {&m_btnEdition, 177}, {&m_btnOutils, 178},  {&m_btnCoureur, 174},
      {&m_btnSortie, 179},    {&m_btnListe, 192},   {&m_btnDossard, 193}, {&m_btnAdresse, 185}};
  for (const auto& [button, icon] : icons) button->SetIcon(icon);
  if (m_entite == "KLE") {
    m_btnMajClub.SetIcon(230);
    // The caption names the list a press will switch to, not the one in use: in mode 'O' it offers
    // the local list. OnListButton keeps to the same rule.
    m_btnListe.SetWindowText(m_base->GetSearchMode() == 'O' ? "Liste Locale (@F10@)" : "Liste Club KLE (@F10@)");
  } else {
    m_btnMajClub.ShowWindow(SW_HIDE);
  }
  // The event's parameters are loaded just before the captions that are taken from them.
  m_base->LoadTableEpreuve("Evenement_Parametre", event, -1);
  ApplyEventParameters();
  ApplyRegistrationLock();
  // The panel opens as it was left, the form laid out as a hiding lays it.
  if (!m_addressShown) {
    m_addressShown = true;
    OnToggleAddress();
  }
  GotoDlgCtrl(GetDlgItem(IDC_CONCUR_NUMERO));
  // FALSE tells Windows that the focus has been set here, on the code number; TRUE would move it
  // to the first control.
  return FALSE;
}

void CConcur::StyleLabelBanner(CWndBanner& banner, const char* caption, COLORREF colour) {
  banner.m_font = LOGFONT{};
  std::strcpy(banner.m_font.lfFaceName, "Arial Narrow");
  banner.m_font.lfWeight = 700;
  banner.m_font.lfHeight = -12;
  banner.m_color1 = banner.m_color2 = GetSysColor(COLOR_BTNFACE);
  banner.m_captionColor = colour;
  banner.m_style = 2;
  banner.m_drawTextFormat = 0x8026;
  banner.m_caption = cp1252::FromUtf8(caption).c_str();
  if (banner.m_hWnd) banner.Invalidate();
}

void CConcur::ApplyEventParameters() {
  if (!m_base) return;
  CSqlTable* resultat = Resultat();
  // Sets the caption on the form and the heading of the grid's column together. A label of 0
  // leaves the form alone, and a column the table lacks is passed over.
  auto rename = [&](UINT label, const char* column, const CString& text) {
    if (label) SetDlgItemText(label, text);
    if (column && resultat && resultat->FindColumn(column) >= 0) resultat->SetLabel(column, text);
  };
  rename(IDC_CONCUR_LABEL_GROUPE, "Groupe", m_base->GetParametre("Concur_Groupe", "Groupe"));
  rename(IDC_CONCUR_LABEL_EQUIPE, "Equipe", m_base->GetParametre("Concur_Equipe", "Equipe"));
  rename(IDC_CONCUR_LABEL_CRITERE, "Critere", m_base->GetParametre("Concur_Critere", "Critere"));
  // This rule and the FFH one below come after the general captions because they replace them.
  // Here only the form's caption changes; the column keeps the event's own word.
  if (m_entite == "KLE" && m_base->GetEpreuveText("Info") == "CLUBKLE") SetDlgItemText(IDC_CONCUR_LABEL_GROUPE, "Public");
  if (m_activite == "SS")
    rename(IDC_CONCUR_LABEL_DISTANCE, "Distance", "Section");
  else
    rename(0, "Distance", "Distance");
  if (m_regroupement == "FFH") {
    SetDlgItemText(IDC_CONCUR_LABEL_EQUIPE, "Catég."_w);
    rename(0, "Equipe", "Catégorie"_w);
    rename(IDC_CONCUR_LABEL_CRITERE, "Critere", "Coeff.");
    SetDlgItemText(IDC_CONCUR_LABEL_CAT, "CA");
  }
  if (m_grid.m_hWnd) m_grid.Refresh();
}

bool CConcur::IsEntryLocked() const {
  // A local database is never locked. On a cloud database the closed bit of the event decides.
  if (IsLocal() || !m_base) return false;
  CSqlTable* evenement = m_base->GetTable("Evenement");
  return evenement && (evenement->GetRecord().GetLong("Etat_inscription") & RegistrationClosed);
}

void CConcur::ApplyRegistrationLock() {
  if (IsLocal()) return;
  auto disable = [&](std::initializer_list<UINT> ids) {
    // Controls are switched off here one by one and, apart from the tools button below, not
    // switched on again. An id without a control is skipped.
    for (UINT id : ids)
      if (CWnd* w = GetDlgItem(id)) {
        w->EnableWindow(FALSE);
        w->Invalidate();
      }
  };
  if (IsEntryLocked()) {
    disable({1146, 1191, 1164, 1160, 1009, 1494, 1463, 1466, 2285});
    return;
  }
  // Even an open event keeps some commands off on a cloud database. The tools come back for one
  // group only, and not for a closed event, which has returned before this.
  disable({1164, 1494, 1463, 1466, 2285});
  if (IsCloudKle() && theSqlDriver.GetCloudKle()->GetGroup() == "ORPAX")
    if (CWnd* w = GetDlgItem(IDC_CONCUR_OUTILS)) w->EnableWindow(TRUE);
}

bool CConcur::IsLocalEngine() { return IsLocal(); }

bool CConcur::ButtonEnabled(UINT id) {
  // A function key calls its command directly, whatever the state of the button. The commands
  // therefore ask this first, so that a disabled button also stops its key.
  CWnd* w = GetDlgItem(id);
  return w && w->IsWindowEnabled();
}

void CConcur::OnCancel() {
  if (CSqlEngine* engine = theSqlDriver.GetCurrentEngine()) {
    // Everything is written already: a user without the right to flush
    // hears nothing of it.
    const bool show = engine->GetShowErrors();
    engine->SetShowErrors(false);
    engine->FlushTables();
    // The engine outlives the dialog, so its own setting is put back and not simply switched on.
    engine->SetShowErrors(show);
  }
  EndDialog(IDCANCEL);
}

// ---------------------------------------------------------------- the list

void CConcur::LoadResultat() {
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  CSqlTable* table = Resultat();
  if (!engine || !table) return;
  // The rows are read through the record: the form's stays as it was.
  const CSqlRecord form(table->GetRecord());
  engine->SelectIntoInKeyOrder(table, "From Resultat Where Code_evenement = " + Int(std::atol(m_codeEvenement)),
                               "Code_coureur", "Nom, Prenom", 10);
  // Restored after the read, which goes through this same record; without it the form would end up
  // on the last row read.
  table->GetRecord().CopyValues(form);
  RestrictToCloudAccess();
}

void CConcur::RestrictToCloudAccess() {
  // Hides rows from the cached list by the user's group; nothing is deleted in the database. The
  // group VSN sees everything, and so does everyone once registrations are closed.
  if (!IsCloudVsn() || !m_base) return;
  CSqlCloud* cloud = theSqlDriver.GetCloudVsn();
  const CString group = cloud->GetGroup();
  if (group == "VSN") return;
  CSqlTable* evenement = m_base->GetTable("Evenement");
  if (!evenement || (evenement->GetRecord().GetLong("Etat_inscription") & RegistrationClosed)) return;
  CSqlTable* table = Resultat();
  CStringArray access;
  SplitString(cloud->GetAccess(), access, ',', true);
  const CString comite = RecordText(evenement->GetRecord(), "Code_comite");
  auto listed = [&](const CString& value) {
    for (int i = 0; i < access.GetSize(); ++i)
      if (access[i] == value) return true;
    return false;
  };
  if (group == "CR") {
    // A committee user whose committee runs the event sees every competitor. Otherwise only his
    // committees remain, with "EQ" added to them: access "A,B" keeps the rows of A, B and EQ.
    if (listed(comite)) return;
    access.Add("EQ");
    // Walked from the end, because removing a row moves those after it down by one.
    for (int r = table->GetNbRows() - 1; r >= 0; --r)
      if (!listed(table->GetString("Comite", r))) table->RemoveRows(r);
    return;
  }
  CSqlTable* clubs = m_base->GetTableClubsMatric();
  auto clubOf = [&](const CString& c, const CString& club) {
    // A club is recognised by committee and short name together, since either alone could belong
    // to another. If there is no club table nothing matches, and no row is kept.
    for (int k = 0; clubs && k < clubs->GetNbRows(); ++k)
      if (clubs->GetString("Code_comite", k) == c && clubs->GetString("Nom_reduit", k) == club) return true;
    return false;
  };
  if (clubOf(comite, RecordText(evenement->GetRecord(), "Club"))) return;
  for (int r = table->GetNbRows() - 1; r >= 0; --r)
    if (!clubOf(table->GetString("Comite", r), table->GetString("Club", r))) table->RemoveRows(r);
}

void CConcur::ReloadGrid() {
  // The rows are read even when the grid has no window yet; only the display work below is left
  // out.
  LoadResultat();
  CSqlTable* table = Resultat();
  if (!m_grid.m_hWnd || !table) return;
  m_grid.SetEditable(true);
  m_grid.SetTrackFocusCell(true);
  m_grid.SetListMode(true);
  m_grid.ResetSelectedRange();
  // The new rows come in the order of the query, so a sort chosen before is forgotten.
  m_grid.SetSortColumn(-1);
  m_grid.SetFixedRowSelection(false);
  m_grid.EnableSelection(true);
  m_grid.SetSingleColSelection(false);
  m_grid.EnableDragAndDrop(false);
  m_grid.SetHeaderSort(true);
  // The second fixed row is where the filters are reached. Row numbers of the grid and of the
  // table therefore differ by two, a difference the other methods take from GetFixedRowCount.
  m_grid.SetFixedRowCount(2);
  m_grid.SetFixedColumnCount(1);
  // Ctrl+V and the menu's paste open the paste dialog.
  m_grid.m_nPasteMode = 1;
  const char* columns;
  // Stays null for the cloud databases, which show a fixed set of columns; only the local list is
  // given a section for its layout.
  const char* section = nullptr;
  if (IsCloudVsn()) {
    columns = "Code_coureur, Nom, Prenom, Modif_manuel, Sexe, An, Categ, Nation, Comite, Club, Distance, Groupe, "
              "Equipe, Critere";
  } else if (IsCloudKle()) {
    columns = "Etat_inscription, Code_coureur, Nom, Prenom, Sexe, An, Categ, Equipe, Groupe, Moniteur, Critere, "
              "Niveau, Distance, Modif_manuel";
  } else {
    columns = "Dossard, Code_coureur, Nom, Prenom, Sexe, An, Categ, Point, Nation, Comite, Club, Distance, Groupe, "
              "Equipe, Critere, Modif_manuel";
    section = kPlacement;
  }
  CDWordArray list;
  CGridCtrlTable::ColumnsNamed(table, columns, list);
  m_grid.SetTable(table, &list, section, this);
  if (table->FindColumn("Etat_inscription") >= 0) {
    table->SetLabel("Etat_inscription", "Hébergement"_w);
    // The cell type can be set only after the table is bound, since the column is looked up by
    // name in the grid.
    m_grid.SetColumnCellType("Etat_inscription", RUNTIME_CLASS(CGridCellConcurInscription));
  }
  m_grid.Refresh();
  UpdateCounters();
  // Last, because the read may have moved or removed the competitor in the form: he is looked up
  // again in the new rows.
  FollowShownRow();
}

void CConcur::UpdateCounters() {
  CSqlTable* table = m_grid.m_hWnd ? m_grid.GetTable() : nullptr;
  const int total = table ? table->GetNbRows() : 0;
  const int filtered = table ? m_grid.GetVisibleRowCount() : 0;
  const int selected = table ? m_grid.GetSelectedVisibleCount() : 0;
  CString text;
  // The filter is mentioned only when it hides something: 120 rows with 30 visible and 2 selected
  // give "Filtre = 30 / Total = 120 / Sélection = 2", followed by the filter's description.
  if (total == filtered)
    text.Format("Total = %-d / S\xE9lection = %-d", total, selected);
  else
    text.Format("Filtre = %-d / Total = %-d / S\xE9lection = %-d (%s)", filtered, total, selected,
                m_grid.GetFilterDescription().GetString());
  if (m_base && m_base->GetSearchMode() == 'O')
    text += CString("   ...  (Recherche en ligne sur le site ") + kClubSite + " active)";
  m_bannerCounter.m_caption = text;
  if (m_bannerCounter.m_hWnd) m_bannerCounter.Invalidate();
}

bool CConcur::LoadResultatAdresse() {
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  CSqlTable* adresse = Adresse();
  CSqlTable* table = Resultat();
  if (!engine || !adresse || !table) return false;
  // Emptied before the search, so that a competitor without an address does not show the one
  // before him.
  adresse->GetRecord().SetNullAll();
  std::unique_ptr<CSqlTable> found(engine->SelectTable(
      "Select * From Resultat_Adresse Where Code_evenement = " + Int(std::atol(m_codeEvenement)) +
      " And Code_coureur = " + Quoted(RecordText(table->GetRecord(), "Code_coureur"))));
  if (!found || found->GetNbRows() == 0) return false;
  found->LoadRow(0);
  // Copied by name: the result has the columns in the database's order, which need not be that of
  // the cached table.
  adresse->GetRecord().CopyValuesByName(found->GetRecord());
  return true;
}

// ---------------------------------------------------------------- notifications

BOOL CConcur::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header || header->idFrom != IDC_CONCUR_GRID) return CMyDialog::OnNotify(wParam, lParam, result);
  // The same pointer is read as two structures. Which one holds depends on the notification code,
  // so each case uses only the one that belongs to it.
  auto* nm = reinterpret_cast<NM_GRIDVIEW*>(lParam);
  auto* info = reinterpret_cast<GV_DISPINFO*>(lParam);
  *result = 1;
  switch (header->code) {
    case GVN_GETDISPINFO: OnGetDispInfo(info); return TRUE;
    case GVN_MOUSELEAVE:
      if (m_richToolTip.m_hWnd) m_richToolTip.ShowWindow(SW_HIDE);
      return TRUE;
    case GVN_MOUSEENTER: OnGridHover(nm->iRow, nm->iColumn); return TRUE;
    case GVN_FILTER_CHANGED: UpdateCounters(); return TRUE;
    // The returned value is the grid's answer: the result of saving the cell here, and of asking
    // whether it may be edited just below.
    case GVN_ENDLABELEDIT: *result = SaveCellEdit(nm->iRow, nm->iColumn); return TRUE;
    case GVN_BEGINLABELEDIT: *result = CanEditCell(nm->iRow, nm->iColumn); return TRUE;
    case GVN_SELCHANGED: ShowSelectedRow(); return TRUE;
    case NM_RCLICK:
      // Each command leaves the form as it must: a dismissed menu or a
      // tool keeps an entry being typed.
      ShowContextMenu();
      return TRUE;
    case GVN_FILTER_DROPDOWN: FillCategoryFilterOptions(nm->iColumn); return TRUE;
    case GVN_PASTE_INIT: {
      auto* dialog = reinterpret_cast<CWnd*>(info->item.lParam);
      if (!dialog) {
        *result = 0;
        return TRUE;
      }
      dialog->SetWindowText("Collage Spécial / Inscription des Concurrents"_w);
      // The cloud databases take no paste: the rights and the journal go row by row.
      if (!IsLocal()) {
        ShowMessageBox("Collage Spécial impossible sur une base Web !"_w, "Erreur");
        // Posted, not sent: the paste dialog closes once it is back in its own message loop, after
        // this notification has returned.
        dialog->PostMessage(WM_COMMAND, IDCANCEL);
      }
      return TRUE;
    }
    case GVN_PASTE_COLUMN: *result = ChoosePasteColumn(info->item.strText); return TRUE;
    case GVN_PASTE_VALIDATE:
      *result = PasteSpecial(reinterpret_cast<CGridCtrlPasteDlg*>(info->item.lParam));
      return TRUE;
    default: break;
  }
  return CMyDialog::OnNotify(wParam, lParam, result);
}

void CConcur::OnGetDispInfo(GV_DISPINFO* info) {
  CSqlTable* table = Resultat();
  if (!info || !table) return;
  const int row = info->item.row, col = info->item.col;
  // The grid may ask for a cell outside its present size, for which there is no column name to
  // look up.
  if (row < 0 || col < 0 || row >= m_grid.GetRowCount() || col >= m_grid.GetColumnCount()) return;
  const CString name = m_grid.GetColumnName(col);
  if (row == 0 && name == "Modif_manuel") info->item.iImage = 1;
  if (name == "Etat_inscription") info->item.nState |= GVIS_READONLY;
  // From here on only the surname cells of data rows matter, and only for these two entities.
  if (name != "Nom" || row < m_grid.GetFixedRowCount() || (m_entite != "VSN" && m_entite != "FIS")) return;
  const int r = row - m_grid.GetFixedRowCount();
  if (r >= table->GetNbRows()) return;
  const CString code = table->GetString("Code_coureur", r);
  // For this activity only VSN codes are coloured, so that a code starting with EXT stays plain
  // too.
  if (m_activite == "ROL" && code.Left(3) != "VSN") return;
  auto gradient = [&](COLORREF to) {
    info->item.crBkClr = RGB(255, 255, 255);
    info->item.crBkClr2 = to;
    info->item.nGradient = 0;
  };
  // Decided by the code alone, before the flags are read.
  if (code.Left(3) == "EXT") return gradient(0x0000C0);
  const CString flags = table->GetString("Modif_manuel", r);
  if (flags.IsEmpty() || flags == "X") return;
  // "d" alone gives orange and other flags red, such as "AD"; none, or just "X", leaves the cell
  // plain. The colours are written blue, green, red: 0x0000C0 is a dark red.
  gradient(flags == "d" ? 0x0080FF : 0x0000C0);
}

void CConcur::OnGridHover(int row, int col) {
  if (col < 0 || col >= m_grid.GetColumnCount()) return;
  const CString name = m_grid.GetColumnName(col);
  // The heading of the flag column explains the letters that OnGetDispInfo colours by. The tip is
  // hidden again when the grid reports that the mouse has left.
  if (row == 0 && name == "Modif_manuel") {
    const char* lines[] = {
        "[X 4 Y   4][N IMAGE].\\resEx\\32x32_information.png[X 40][TEXT B S 24] Information Pb Licence V.S.N.",
        "[X 0 Y  38][N LINE W 400 H 0]",
        "[X 4 Y  44 B S 18]A[X 24 S 14] = Non concordance sur l'année de naissance",
        "[X 4 Y  64 B S 18]D[X 24 S 14] = Date de validité Licence expirée",
        "[X 4 Y  84 B S 18]d[X 24 S 14] = Licence Dirigeant",
        "[X 4 Y 104 B S 18]F[X 24 S 14] = Licence Fis expirée ou inexistante",
        "[X 4 Y 124 B S 18]I[X 24 S 14] = Non concordance sur l'Identité",
        "[X 4 Y 144 B S 18]S[X 24 S 14] = Non concordance sur la zone Sexe",
        "[X 4 Y 164 B S 18]X[X 24 S 14] = Modification manuelle du concurrent",
        "[X 4 Y 184 B S 18] "};
    CString text;
    for (const char* line : lines) text += cp1252::FromUtf8(line).c_str();
    m_richToolTip.ShowText(text);
  } else if (row == m_grid.GetFixedRowCount() - 1 && col < m_grid.GetFixedColumnCount()) {
    m_richToolTip.ShowText("[X 4 Y 4][N IMAGE].\\resEx\\16x16_filter.ico[X 24][TEXT B S 18] Filtrage des Concurrents ... ");
  }
}

BOOL CConcur::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  // The field rules run and the message still goes on to the base class below; only the button
  // clicks end here.
  if (code == EN_KILLFOCUS) {
    if (id == IDC_CONCUR_SEXE) OnKillFocusSexe();
    if (id == IDC_CONCUR_AN) OnKillFocusAn();
    if (id == IDC_CONCUR_POINT) OnKillFocusPoint();
  }
  if (id == IDC_CONCUR_CLUB && code == CBN_SETFOCUS) OnSetFocusClub();
  if (id == IDC_CONCUR_PREFIXE && code == CBN_KILLFOCUS) ApplyPrefixRule(m_comboPrefix.GetEditText());
  if (id == IDC_CONCUR_PREFIXE && code == CBN_SELCHANGE) {
    // Windows fills the edit field of a combo box only after this notification, so the new text is
    // taken from the list entry. Reading the edit field would give the previous prefix.
    const int selected = m_comboPrefix.GetCurSel();
    CString text;
    if (selected >= 0) m_comboPrefix.GetLBText(selected, text);
    ApplyPrefixRule(text);
  }
  if (code == CBN_DROPDOWN && (id == IDC_CONCUR_CRITERE || id == IDC_CONCUR_GROUPE || id == IDC_CONCUR_EQUIPE))
    OnDropDown(id);
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_CONCUR_RECH_LISTE: OnSearchSupportList(); return TRUE;
      case IDC_CONCUR_AJOUTER: OnAddOrModify(); return TRUE;
      case IDC_CONCUR_SUPPRIMER: OnDelete(); return TRUE;
      case IDC_CONCUR_LISTE: OnListButton(); return TRUE;
      case IDC_CONCUR_DOSSARDS: OnBibs(); return TRUE;
      case IDC_CONCUR_EDITION: OnEdition(); return TRUE;
      case IDC_CONCUR_RAZ: OnReset(); return TRUE;
      case IDC_CONCUR_OUTILS: OnTools(); return TRUE;
      case IDC_CONCUR_COUREUR: OnRunners(); return TRUE;
      case IDC_CONCUR_RECH_INS: OnSearchRegistered(); return TRUE;
      case IDC_CONCUR_ADRESSE_BTN: OnToggleAddress(); return TRUE;
      case IDC_CONCUR_MAJ_CLUB:
        // The button is tested here because the command itself does not ask, unlike the others
        // called from this switch with their own test.
        if (ButtonEnabled(IDC_CONCUR_MAJ_CLUB)) OnClubSiteUpdateAll();
        return TRUE;
      default: break;
    }
  }
  return CMyDialog::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------- the form

void CConcur::ClearForm(bool all) {
  CSqlTable* table = Resultat();
  CSqlTable* adresse = Adresse();
  if (!table) return;
  CSqlRecord& record = table->GetRecord();
  // A row only looked at leaves nothing to the next entry: what the form
  // keeps comes from an entry made.
  if (m_recordIsShownRow) all = true;
  m_recordIsShownRow = false;
  m_shownCode.Empty();
  if (all) {
    record.SetNullAll();
  } else {
    // The columns the form does not show (times, ranks, qualification...)
    // never go to the next entry.
    std::set<const CSqlField*> shown;
    // A partial clearing keeps the bound columns, such as team, category or distance, as a start
    // for the next entry. The code and the birth year are not in the list of bound fields, so the
    // loop below empties them as well.
    for (int i = 0; i < m_boundFields.GetSize(); ++i) shown.insert(m_boundFields[i]->m_column);
    for (int i = 0; i < record.GetFieldCount(); ++i)
      if (!shown.count(record.GetField(i))) record.SetNullAt(i);
    // Bound, but personal: these never carry over to the next competitor.
    for (const char* column : {"Dossard", "Nom", "Prenom", "Sexe", "Point"}) record.SetNull(column);
    if (m_entite == "FIS")
      for (const char* column : {"Nation", "Comite", "Club"}) record.SetNull(column);
    if (m_regroupement == "NOR.CHA") record.SetNull("Groupe");
  }
  if (adresse) adresse->GetRecord().SetNullAll();
  // Both clearings have emptied the event too, and without it the next entry would belong to no
  // event.
  record.SetString("Code_evenement", m_codeEvenement);
  if (adresse) adresse->GetRecord().SetString("Code_evenement", m_codeEvenement);
  const CString prefix = m_comboPrefix.m_hWnd ? m_comboPrefix.GetEditText() : m_prefix;
  // The new code starts as the prefix alone, so that the exchange below shows it again with an
  // empty number. The prefix still standing in the combo box is preferred to the default.
  if (!prefix.IsEmpty()) record.SetString("Code_coureur", prefix);
  ExchangeData(FALSE);
}

void CConcur::ShowSelectedRow() {
  CSqlTable* table = Resultat();
  if (!table) return;
  const int row = CurrentRow();
  const bool fis = m_entite == "FIS";
  if (row < 0) {
    m_btnAjouter.SetWindowText("Ajouter (@F5@)");
    if (fis) {
      m_comboPrefix.EnableWindow(TRUE);
      GetDlgItem(IDC_CONCUR_NUMERO)->EnableWindow(TRUE);
    }
    // Keeps the shared fields only when an entry was being made. If the record was a row just
    // looked at, ClearForm empties everything.
    ClearForm(false);
  } else {
    m_btnAjouter.SetWindowText("Modifier (@F5@)");
    table->LoadRow(row);
    m_recordIsShownRow = true;
    m_shownCode = table->GetString("Code_coureur", row);
    // For these events the code of an existing competitor cannot be typed over. The two fields are
    // opened again above when no row is current.
    if (fis && m_activite == "ALP" && m_regroupement != "CHI") {
      m_comboPrefix.EnableWindow(FALSE);
      GetDlgItem(IDC_CONCUR_NUMERO)->EnableWindow(FALSE);
    }
    // Needs the loaded record, from which it takes the competitor's code.
    LoadResultatAdresse();
    // Copies of what was shown: record, address and, once the form is filled, its texts. The texts
    // must be taken after the exchange, because FollowShownRow compares with them to tell what the
    // user has typed.
    m_shownRecord = table->GetRecord();
    if (CSqlTable* adresse = Adresse()) m_shownAddress = adresse->GetRecord();
    ExchangeData(FALSE);
    m_shownTexts = FormTexts();
  }
  ApplyPrefixRule(m_comboPrefix.GetEditText());
  m_btnAjouter.Invalidate();
  UpdateCounters();
}

int CConcur::ShownRow() const {
  CSqlTable* table = Resultat();
  if (!table || !m_recordIsShownRow || m_shownCode.IsEmpty()) return -1;
  // Looked up by code, since sorting or reloading gives the competitor another row number. -1
  // means that no row is shown or that he has left the list.
  return table->FindRow(table->FindColumn("Code_coureur"), m_shownCode);
}

bool CConcur::RereadRow(int row) {
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  CSqlTable* table = Resultat();
  if (!engine || !table || row < 0 || row >= table->GetNbRows()) return false;
  // Read in the cached table's own columns, as the list is.
  CSqlTable fresh(*table, false);
  const CString code = table->GetString("Code_coureur", row);
  const int read = engine->SelectInto(&fresh, "Select * From Resultat Where Code_evenement = " +
                                                  Int(std::atol(m_codeEvenement)) + " And Code_coureur = " +
                                                  Quoted(code));
  // The cloud engine says -1 when it cannot answer: the row stays as cached.
  if (read < 0) return true;
  // No row means that the competitor is gone from the database; the caller then empties the form.
  if (fresh.GetNbRows() == 0) return false;
  for (int c = 0; c < table->GetNbColumns() && c < fresh.GetNbColumns(); ++c) table->SetValueAt(c, row, fresh, c, 0);
  return true;
}

void CConcur::FollowShownRow(bool keepTyped) {
  CSqlTable* table = Resultat();
  if (!table || !m_grid.m_hWnd) return;
  if (!m_recordIsShownRow) {
    // An entry being typed: no row is current under it.
    if (m_grid.GetFocusCell().row >= 0) m_grid.SetFocusCell(-1, -1);
    return;
  }
  int row = ShownRow();
  // A competitor who is no longer in the database is treated like one who has left the list.
  if (row >= 0 && !RereadRow(row)) row = -1;
  if (row < 0) {
    // With the focus taken away, ShowSelectedRow finds no current row and puts the form back into
    // adding mode.
    m_grid.SetFocusCell(-1, -1);
    m_grid.ResetSelectedRange();
    m_grid.Refresh();
    ShowSelectedRow();
    return;
  }
  if (CurrentRow() != row) {
    m_grid.ResetSelectedRange();
    m_grid.RefreshRowCount(row);
    m_grid.SetFocusRow(row);
  }
  m_grid.Invalidate();
  // The competitor is shown again as the base holds him, with what the
  // person had typed over him still in the form.
  const std::map<int, CString> typed = keepTyped ? FormTexts() : std::map<int, CString>(), shown = m_shownTexts;
  ShowSelectedRow();
  for (const auto& [id, text] : typed) {
    auto was = shown.find(id);
    // Only fields the user had changed are put back. If "Dupont" was shown, "Durand" typed and the
    // base now holds "Dupond", the form shows "Durand"; an untouched field shows the new "Dupond".
    if (was == shown.end() || was->second == text) continue;
    if (CWnd* control = GetDlgItem(id)) control->SetWindowText(text);
  }
}

std::map<int, CString> CConcur::FormTexts() const {
  std::map<int, CString> texts;
  // Only direct children are walked, so a combo box counts once, with its own text, and the edit
  // field inside it is not listed apart. The control's id is the key.
  for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetNextWindow()) {
    const CString kind = child->GetClassNameText();
    if (kind != "Edit" && kind != "ComboBox") continue;
    CString text;
    child->GetWindowText(text);
    texts[child->GetDlgCtrlID()] = text;
  }
  return texts;
}

void CConcur::UpdateTitle() {
  if (!m_base) return;
  CString title = "Inscription des Concurrents : (" + m_activite + "-" + m_entite + "-" + m_discipline + "-" +
                  m_base->GetEpreuveText("Sexe") + " : Liste = " + (m_liste.IsEmpty() ? CString("???") : m_liste) +
                  ") " + m_base->GetEvenementText("Station") + " le " + m_base->GetEpreuveText("Date_epreuve");
  SetWindowText(title);
  m_banner.m_title = title;
}

void CConcur::ComputeCategory() {
  CSqlTable* table = Resultat();
  if (!table) return;
  CSqlRecord& record = table->GetRecord();
  // Without a birth year no category can be derived, so the field is opened for a choice by hand.
  if (record.IsNullAt(record.Find("An"))) {
    m_comboCateg.EnableWindow(TRUE);
    return;
  }
  int year = record.GetLong("An");
  if (year <= 99) {
    year = ExpandYear(year);
    record.SetLong("An", year);
  }
  CString sexe;
  GetDlgItemText(IDC_CONCUR_SEXE, sexe);
  auto fits = [&](const CString& rowSexe) {
    // Only "M" and "F" restrict a category; another value admits both sexes. The sex is read from
    // the form, the year from the record.
    return !((rowSexe == "M" && sexe != "M") || (rowSexe == "F" && sexe != "F"));
  };
  auto find = [&](CSqlTable* categories) {
    // The first row that fits wins, so the order of the table matters. For a girl born in 2009, a
    // row 2008 to 2009 for M is passed over and the next one with those years for F is taken.
    for (int r = 0; categories && r < categories->GetNbRows(); ++r)
      if (categories->GetLong("An_min", r) <= year && year <= categories->GetLong("An_max", r) &&
          fits(categories->GetString("Sexe", r)))
        return categories->GetString("Code", r);
    return CString();
  };
  const CString categ = find(m_comboCateg.GetTable());
  if (categ.IsEmpty()) ShowMessageBox("Aucune Catégorie ne correspond !!!"_w, "Information Concurrent");
  // A second search, among the categories of the races, serves the warning alone; the category
  // stored below comes from the first.
  if (IsActiviteNordique(m_activite) && m_base->GetEpreuveText("Code_calendrier") != "INS" &&
      find(m_base->GetTableCategorieEpreuve()).IsEmpty())
    ShowMessageBox("Aucune Catégorie définie dans les Epreuves ne correspond !!!"_w, "Information Concurrent");
  if (categ.IsEmpty())
    record.SetNull("Categ");
  else
    record.SetString("Categ", categ);
  // The category must reach the form before ChooseDistance, which reads it from the control and
  // not from the record.
  ExchangeData(FALSE);
  ChooseDistance();
}

void CConcur::ChooseDistance() {
  CString categ, sexe;
  GetDlgItemText(IDC_CONCUR_CATEG, categ);
  GetDlgItemText(IDC_CONCUR_SEXE, sexe);
  if (categ.IsEmpty() || sexe.IsEmpty() || !m_base) return;
  CSqlTable* base = m_base->GetTableCategorieBase();
  CSqlTable* categories = m_base->GetTable("Categorie");
  CSqlTable* epreuves = m_base->GetTable("Epreuve");
  const int chosen = base ? base->FindRow(base->FindColumn("Code"), categ) : -1;
  if (chosen < 0 || !categories || !epreuves) return;
  std::vector<CString> distances;
  for (int e = 0; e < epreuves->GetNbRows(); ++e) {
    const int c = categories->FindRow(categories->FindColumn("Code"), epreuves->GetString("Code_categorie", e));
    if (c < 0) continue;
    // A race category of type "R" is a span of years and must contain the whole of the
    // competitor's: 2006 to 2009 admits 2008 to 2009, but not 2009 to 2010. Other types need the
    // same code.
    const bool open = categories->GetString("Type", c) == "R"
                          ? categories->GetLong("An_min", c) <= base->GetLong("An_min", chosen) &&
                                base->GetLong("An_max", chosen) <= categories->GetLong("An_max", c)
                          : categories->GetString("Code", c) == base->GetString("Code", chosen);
    const CString raceSexe = epreuves->GetString("Sexe", e);
    if (!open || (raceSexe == "M" && sexe != "M") || (raceSexe == "F" && sexe != "F")) continue;
    const CString distance = epreuves->GetString("Distance", e);
    if (std::find(distances.begin(), distances.end(), distance) == distances.end()) distances.push_back(distance);
  }
  CString current;
  m_comboDistance.GetWindowText(current);
  // One possible distance is filled in. With several, a distance already in the field stays if it
  // is among them, and otherwise the field is emptied for the user to choose: with 5 and 10
  // possible, "10" stays and "7" is cleared.
  if (distances.size() == 1) {
    // FindString accepts an entry that merely begins with the text, so the exact distance is
    // written over the selected one.
    const int i = m_comboDistance.FindString(-1, distances[0]);
    if (i >= 0) m_comboDistance.SetCurSel(i);
    m_comboDistance.SetWindowText(distances[0]);
  } else if (distances.empty() || std::find(distances.begin(), distances.end(), current) == distances.end()) {
    m_comboDistance.SetWindowText("");
  }
  // Brings the new distance back from the form into the record, as typing it would.
  ExchangeData(TRUE);
}

void CConcur::OnReset() {
  if (!ButtonEnabled(IDC_CONCUR_RAZ)) return;
  ClearForm(true);
  GotoDlgCtrl(GetDlgItem(IDC_CONCUR_NUMERO));
  m_grid.ResetSelectedRange();
  // The focus must leave the grid before ShowSelectedRow, which would otherwise load the current
  // row into the form just emptied.
  m_grid.SetFocusCell(-1, -1);
  m_grid.Refresh();
  ShowSelectedRow();
}

void CConcur::AfterAdd() {
  // The entry just written is the user's: its other fields stay for the next.
  m_recordIsShownRow = false;
  ClearForm(false);
  GotoDlgCtrl(GetDlgItem(IDC_CONCUR_NUMERO));
  m_grid.ResetSelectedRange();
  m_grid.SetFocusCell(-1, -1);
  m_grid.Refresh();
  ShowSelectedRow();
}

void CConcur::ShowAddress(bool shown) {
  for (UINT id : kAddressPanel)
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  // The caption and the icon announce what the next press will do, not the present state.
  m_btnAdresse.SetWindowText(shown ? "Masquer Adresse" : "Afficher Adresse");
  m_btnAdresse.SetIcon(shown ? 185 : 186);
  m_btnAdresse.Invalidate();
}

// ---------------------------------------------------------------- other layers' dialogs

void CConcur::OnBibs() {
  if (!ButtonEnabled(IDC_CONCUR_DOSSARDS) || !m_base) return;
  // Lives until the function returns, after the dialog inside has been destroyed and the list
  // refreshed, so the form is restored last. The other commands rely on the same order.
  ConcurCommand command(*this);
  ConcurMakers& makers = GetConcurMakers();
  const CString activite = m_base->GetCodeActivite();
  m_base->GetNombreManches();
  // Cross-country and biathlon with more than one run open the pursuit start instead of the draw
  // of bibs. In both cases a registered maker takes the place of the built-in dialog.
  if ((activite == "FOND" || activite == "BIATH") && m_base->GetNbManches() > 1) {
    if (makers.pursuitStart) {
      makers.pursuitStart(this, m_base);
    } else {
      CDepartPoursuite dialog(this, m_base);
      dialog.DoModal();
    }
    // The list is read again from the database here, while the ordinary assignment below only
    // redraws the cached rows.
    ReloadGrid();
    return;
  }
  if (makers.assignBibs) {
    makers.assignBibs(this, m_base);
  } else {
    CAffectationDossard dialog(this, m_base);
    dialog.DoModal();
  }
  m_grid.Refresh();
}

void CConcur::OnEdition() {
  if (!ButtonEnabled(IDC_CONCUR_EDITION) || !m_base) return;
  ConcurCommand command(*this);
  ShowEditionMenu("_PARTICIPANT", m_base, this);
  ReloadGrid();
}

void CConcur::OnTools() {
  if (!ButtonEnabled(IDC_CONCUR_OUTILS) || !m_base) return;
  ConcurCommand command(*this);
  if (GetConcurMakers().showTools) {
    GetConcurMakers().showTools(this, m_base);
  } else {
    COutilsConcur dialog(this);
    dialog.DoModal();
  }
  // The tools work on the cached table, so redrawing is enough; the counters follow because rows
  // may have come or gone.
  m_grid.Refresh();
  UpdateCounters();
}

void CConcur::OnRunners() {
  if (!ButtonEnabled(IDC_CONCUR_COUREUR) || !m_base) return;
  ConcurCommand command(*this);
  CListeCoureur dialog(this, m_base);
  dialog.DoModal();
  UpdateCounters();
}

void CConcur::OnListButton() {
  if (!ButtonEnabled(IDC_CONCUR_LISTE) || !m_base) return;
  ConcurCommand command(*this);
  // For this entity the button opens no dialog: it flips between the online search and the local
  // list, and the caption takes the name of the mode just left. The counter is redrawn because it
  // mentions the online search.
  if (m_entite == "KLE") {
    const bool online = m_base->GetSearchMode() == 'O';
    m_btnListe.SetWindowText(online ? "Liste Club KLE (@F10@)" : "Liste Locale (@F10@)");
    m_base->SetSearchMode(online ? 'K' : 'O');
    m_btnListe.Invalidate();
    UpdateCounters();
    return;
  }
  CListeInscription dialog(this, m_base, m_liste);
  if (dialog.DoModal() != IDOK) return;
  const CString previous = m_liste;
  m_liste = dialog.GetCodeListe();
  // Choosing the same list again marks nothing; the title is refreshed either way. Cancelling has
  // left before this, with the list unchanged.
  if (m_liste != previous) {
    // The licences are marked again for the new list.
    CString error;
    if (!UpdateLicenceValidity(m_base, m_liste, &m_bannerCounter, &error))
      ShowMessageBox("Marquage des licences impossible : rien n'a été écrit ! \n"_w + error, "Information Concurrent",
                     MB_ICONEXCLAMATION);
    m_grid.Refresh();
    UpdateCounters();
  }
  UpdateTitle();
}

// ---------------------------------------------------------------- makers

ConcurMakers& GetConcurMakers() {
  // Created at the first call, so that another source file can register a maker during start-up,
  // whatever the order in which the files are initialised.
  static ConcurMakers makers;
  return makers;
}

namespace {
// Linked in with the dialog: the layers below find it registered.
const struct ConcurRegistration {
  // Runs before main, as the constructor of a static object: linking this file in is enough to
  // register the dialog.
  ConcurRegistration() { RegisterConcurWithLowerLayers(); }
} kConcurRegistration;
}  // namespace

void RegisterConcurWithLowerLayers() {
  // The lower layers reach these windows through stored functions and need not include this
  // dialog. A null filter becomes an empty text.
  GetRelayMakers().showEditions = [](CWnd* parent, CBase* base, const char* filter) {
    ShowEditionMenu(filter ? filter : "", base, parent);
  };
  GetRelayMakers().showCompetitors = [](CWnd* parent, CBase* base) {
    CConcur dialog(parent, base);
    dialog.DoModal();
  };
  CListeCoureur::SetEntryReload([](CWnd* parent) {
    // Another parent window than this dialog is ignored.
    if (auto* dialog = dynamic_cast<CConcur*>(parent)) {
      dialog->LoadResultat();
      // A lighter reload than ReloadGrid: the rows are read again and the grid keeps its present
      // columns, without its settings being reset or the shown competitor being looked up.
      dialog->m_grid.SetTable(dialog->Resultat(), &dialog->m_grid.GetColumns());
      dialog->m_grid.Refresh();
      dialog->UpdateCounters();
    }
  });
}
