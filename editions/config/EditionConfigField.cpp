/*
 * Lets the user edit the printed columns of an edition in a grid bound directly to the edition's
 * cell table, so each change reaches that table before anything is saved. On opening, the page
 * builds a catalogue of available fields twice over, as table rows and as a cascading menu whose
 * command numbers point back to those rows. A right click on the grid offers that menu, and the
 * chosen row is copied into a new cell. Apply first has CanApply end any open edit and refuse a
 * "|" in a field, then puts the cells into the edition's store and saves the definition.
 */
#include "editions/config/EditionConfigField.h"

#include "editions/EditionInterface.h"
#include "frame/Base.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "sql/SqlText.h"

IMPLEMENT_DYNCREATE(CGridCtrlEditionParam, CGridCtrlTable)
IMPLEMENT_DYNAMIC(CEditionConfigField, CEditionConfigChild)

namespace {

DialogTemplate FieldTemplate() {
  DialogTemplate t;
  t.id = IDD_EDITION_CONFIG_FIELD;
  t.style = WS_CHILD | DS_CONTROL;
  t.cx = 262;
  t.cy = 180;
  // The grid fills the whole page here, and its anchors in the constructor stretch it with the
  // page in both directions.
  t.controls = {{static_cast<int>(IDC_EDITION_CONFIG_GRID), "MFCGridCtrl", "", WS_TABSTOP | WS_BORDER, 0, 0, 262, 180}};
  return t;
}
const DialogTemplateRegistration kFieldReg(FieldTemplate());

// The cell fields the grid shows, in column order; the widths in OnInitDialog follow this order
// after the fixed column.
const char* const kCellColumns = "Ref,Label,Position,Context,Format,Condition";

}  // namespace

// Measures on a throwaway memory DC with the font of the grid's default cell. An "X" 8 pixels wide
// gives 8 * 3 / 2 = 12; the division drops any half pixel.
int GridCharUnit(CGridCtrl& grid) {
  CImageDC dc(1, 1);
  CFont font;
  font.CreateFontIndirect(grid.GetDefaultCell(false, false)->GetFont());
  CFont* old = dc.SelectObject(&font);
  const int unit = static_cast<int>(dc.GetTextExtent(CString("X")).cx) * 3 / 2;
  // The font must leave the DC before it is destroyed, and as a local declared after the DC it
  // goes first.
  dc.SelectObject(old);
  return unit;
}

// Dresses the cell of the base class for the two header rows each time it is asked for. Rows from
// 2 on are returned with their merge cleared and their text untouched.
CGridCellBase* CGridCtrlEditionParam::GetCell(int row, int col) const {
  CGridCellBase* cell = CGridCtrlTable::GetCell(row, col);
  if (!cell) return cell;
  // The shared cell carries no merge of its own from one call to the next.
  cell->SetMergeRange(CCellRange());
  cell->SetMergeOrigin(-1, -1);
  if (row >= 2) return cell;
  // The fixed column is tested first, so its index is not used to look up a column name.
  const bool position = col >= GetFixedColumnCount() && GetColumnName(col) == "Position";
  if (position) {
    // "Position" is the one column whose two header rows stay separate, the title above and the
    // order of its four numbers below.
    cell->SetText(row == 0 ? "Positions" : "(Largeur, Hauteur, X, Y)");
  } else if (row == 0) {
    // The upper cell spans rows 0 and 1 of its column, and the lower one names it as its origin.
    // Both halves are needed for the pair to act as one cell.
    cell->SetMergeRange(CCellRange(0, col, 1, col));
  } else {
    cell->SetMergeOrigin(0, col);
  }
  return cell;
}

// With owner set, the page takes over the edition and deletes it in its destructor; otherwise the
// caller keeps it.
CEditionConfigField::CEditionConfigField(CWnd* parent, CEditionInterface* edition, bool owner)
    : CEditionConfigChild(IDD_EDITION_CONFIG_FIELD, parent), m_edition(edition), m_owner(owner) {
  m_anchors.Add(MakeAnchor(IDC_EDITION_CONFIG_GRID, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
}

CEditionConfigField::~CEditionConfigField() {
  // The grid window goes before the edition, because the grid is bound to the cell table inside
  // that edition.
  if (m_grid.m_hWnd) m_grid.DestroyWindow();
  m_catalogueMenu.DestroyMenu();
  if (m_owner) delete m_edition;
}

void CEditionConfigField::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_EDITION_CONFIG_GRID, m_grid); }

// Fills the table and the menu in step, one submenu per theme. Entries numbered by run appear once
// for each run from 1 to runs, so with 0 runs just the general ones remain.
void CEditionConfigField::BuildFieldCatalogue(CSqlTable& table, CMenu& top, int runs, const CString& activity) {
  // A table that already has columns keeps them; the four names are those that add and
  // ShowCellMenu use.
  if (table.GetNbColumns() == 0)
    for (const char* name : {"Ref", "Label", "Name", "Position"}) table.AddColumn(new CSqlField(new CSqlString, name));
  top.CreatePopupMenu();
  const bool biathlon = activity == "BIATH";
  // Adds one field to both the table and a menu. The command is the row count after the row was
  // added, so the first entry, "Dossard", is row 0 and command 1, and 0 stays free to mean that
  // nothing was chosen.
  auto add = [&table](HMENU menu, const CString& ref, const CString& label, const CString& name, int width) {
    CSqlRecord& record = table.GetRecord();
    record.SetNullAll();
    record.SetString("Ref", ref);
    record.SetString("Label", label);
    record.SetString("Name", name);
    CString position;
    position.Format("%d", width);
    record.SetString("Position", position);
    table.AddRow();
    ::AppendMenu(menu, MF_STRING, static_cast<UINT_PTR>(table.GetNbRows()), name);
  };
  // Joins a text and a run number: n("Tps M", 2) gives "Tps M2". It does not convert the text,
  // which is why accented ones go through w and get their number from n("", i).
  auto n = [](const char* text, int i) {
    CString s;
    s.Format("%s%d", text, i);
    return s;
  };
  // The literals are UTF-8 while menu and table hold Windows-1252 text, so accented letters must
  // be converted.
  auto w = [](const char* text) { return CString(cp1252::FromUtf8(text).c_str()); };
  // The top menu owns a submenu once it is attached, so destroying the top menu frees them all.
  // The submenus appear in the order of these calls.
  auto attach = [&top, &w](HMENU menu, const char* title) {
    top.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(menu), w(title));
  };

  HMENU participant = ::CreatePopupMenu();
  struct Entry {
    const char* ref;
    const char* label;
    const char* name;
    int width;
  };
  // A Ref may occur twice, as "Club" does, because a choice is traced by its row number and not by
  // its Ref. The width becomes the cell's Position text.
  static const Entry kParticipant[] = {
      {"Dossard", "Dos", "Dossard", 3},
      {"Code_coureur", "Code", "Code Coureur Complet", 10},
      {"CodeReduit", "Code", "Code Coureur Réduit", 7},
      {"CodeOrigine", "Org.", "Origine Coureur", 4},
      {"Identite", "Nom - Prénom", "Identité", 20},
      {"Nom", "Nom", "Nom", 18},
      {"Prenom", "Prénom", "Prénom", 10},
      {"An", "Année", "Année de Naissance", 4},
      {"@AGE", "Age", "Age", 3},
      {"Sexe", "Sexe", "Sexe", 4},
      {"Nation", "Nat", "Nation", 3},
      {"Comite", "Cr", "Comité", 3},
      {"@NUMCOMITE", "N°Cr", "Numéro du Comité", 4},
      {"@LABELCOMITE", "Comité", "Nom complet du Comité", 12},
      {"Club", "Club", "Nom Club", 12},
      {"@LABELCLUB", "Club", "Nom Complet Club (Licence) ", 15},
      {"@NOMREDUITCLUB", "Club", "Nom Réduit Club (Licence)", 12},
      {"@NUMCLUB", "N°Club", "Numéro du Club (Licence)", 5},
      {"Club", "Club", "Nom réduit Club", 12},
      {"Categ", "Cat", "Catégorie", 5},
      {"@LABELCATEG", "Catégorie", "Libellé Catégorie", 12},
      {"Niveau", "Niveau", "Niveau", 8},
      {"Groupe", "Groupe", "Groupe", 8},
      {"Equipe", "Equipe", "Equipe", 8},
      {"Critere", "Critère", "Critère", 8},
      {"Distance", "Distance", "Distance", 6},
      {"Medaille", "Médaille", "Médaille", 10},
      {"Centre", "Cnt", "Centre", 3},
      {"Moniteur", "Moniteur", "Moniteur", 12},
      {"Code_mon", "Code", "Code Moniteur", 5},
      {"Modif_manuel", "", "Pb Licence", 1},
  };
  auto addAll = [&](HMENU menu, const Entry* entries, size_t count) {
    for (size_t k = 0; k < count; ++k)
      add(menu, w(entries[k].ref), w(entries[k].label), w(entries[k].name), entries[k].width);
  };
  addAll(participant, kParticipant, std::size(kParticipant));
  attach(participant, "Participant");

  // "Temps" stays reachable: the biathlon rankings and gaps built with the
  // later groups go to its end.
  HMENU times = ::CreatePopupMenu();
  // For two runs this adds "Tps1" and "Tps2", labelled "Tps M1" and "Tps M2", ahead of the total.
  for (int i = 1; i <= runs; ++i) add(times, n("Tps", i), n("Tps M", i), n("Temps Manche ", i), 7);
  static const Entry kTimes[] = {
      {"Tps", "Tps Tot", "Temps Total", 7},
      {"@TPS_MANCHE", "Temps", "Temps Manche en cours", 7},
      {"@BEST_TIME", "Meilleur", "Meilleur Temps", 7},
      {"@BEST_2TIME", "2.Meil", "Somme des 2 Meilleurs Temps", 7},
      {"@BEST_3TIME", "3.Meil", "Somme des 3 Meilleurs Temps", 7},
      {"Inter1", "Inter.1", "Temps Inter 1", 7},
      {"Inter2", "Inter.2", "Temps Inter 2", 7},
  };
  addAll(times, kTimes, std::size(kTimes));
  if (biathlon)
    for (int i = 1; i <= runs; ++i)
      add(times, n("@TIME_SKI_BIATHLON", i), n("Tps Ski", i), n("Temps Ski Biathlon Manche ", i), 7);
  attach(times, "Temps");

  HMENU ranks = ::CreatePopupMenu();
  for (int i = 1; i <= runs; ++i) add(ranks, n("Clt", i), n("Clst M", i), n("Classement Manche ", i), 6);
  add(ranks, "Clt", "Clst Tot", "Classement Total", 6);
  for (int i = 1; i <= runs; ++i)
    add(ranks, n("Cltc", i), n("ClstC M", i), w("Classement par Catégorie Manche ") + n("", i), 6);
  static const Entry kRanks[] = {
      {"Cltc", "ClstC Tot", "Classement par Catégorie Total", 6},
      {"@CLT_MANCHE", "Clst", "Classement Manche en cours", 4},
      {"@CLTC_MANCHE", "ClstC", "Classement par Catégorie Manche en cours", 4},
      {"@CLTCAT_MANCHE", "Clst/Cat", "Classement + Catégorie + Sexe de la Manche en cours", 7},
      {"@CLTCATSMALL_MANCHE", "Clst/Cat", "Classement + Catégorie de la Manche en cours", 6},
      {"@MEDAILLE_MANCHE", "Médaille", "Médaille Manche en cours", 12},
      {"@CLTCAT_TOTAL", "Clst/Cat", "Classement + Catégorie + Sexe sur le Total des Manches", 7},
      {"@CLTCATSMALL_TOTAL", "Clst/Cat", "Classement + Catégorie sur le Total des Manches", 6},
      {"@BEST_TIME_CLT", "Clt Meill.", "Classement sur le Meilleur Temps", 7},
      {"@BEST_TIME_CLTC", "Clt Meill.", "Classement par catégorie sur le Meilleur Temps", 7},
      {"@CLTCAT_BEST_TIME", "Clt Meill.", "Classement + Catégorie + Sexe par catégorie sur le Meilleur Temps", 7},
      {"@BEST_2TIME_CLT", "Clt 2.Meill.", "Classement sur les 2 Meilleurs Temps", 7},
      {"@BEST_3TIME_CLT", "Clt 3.Meill.", "Classement sur les 3 Meilleurs Temps", 7},
      {"@BEST_PTS_CLT", "Clt MP", "Classement sur les Meilleurs Points", 7},
      {"@BEST_2PTS_CLT", "Clt 2MP", "Classement sur les 2 Meilleurs Points", 7},
      {"@BEST_3PTS_CLT", "Clt 3MP", "Classement sur les 3 Meilleurs Points", 7},
      {"@GROUPE_CLT_Tps", "Clt/Groupe", "Classement par Groupe", 7},
      {"@EQUIPE_CLT_Tps", "Clt/Groupe", "Classement par Equipe", 7},
      {"@CRITERE_CLT_Tps", "Clt/Critère", "Classement par Critère", 7},
  };
  addAll(ranks, kRanks, std::size(kRanks));
  // Three entries per run are added together, so the menu lists group, team and criterion of run 1
  // before those of run 2.
  for (int i = 1; i <= runs; ++i) {
    add(ranks, n("@GROUPE_CLT_Tps", i), n("Clt", i) + "/Groupe", n("Classement par Groupe Manche ", i), 7);
    add(ranks, n("@EQUIPE_CLT_Tps", i), n("Clt", i) + "/Equipe", n("Classement par Equipe Manche ", i), 7);
    add(ranks, n("@CRITERE_CLT_Tps", i), n("Clt", i) + w("/Critère"), w("Classement par Critère Manche ") + n("", i), 7);
  }
  add(ranks, "CltI1", "C.I1", "Classement Inter 1", 4);
  add(ranks, "CltI2", "C.I2", "Classement Inter 2", 4);
  if (biathlon)
    for (int i = 1; i <= runs; ++i)
      add(times, n("@TIME_SKI_BIATHLON_CLT", i), n("Clt Ski", i), n("Classement Ski Biathlon Manche ", i), 7);
  attach(ranks, "Classement");

  HMENU points = ::CreatePopupMenu();
  static const Entry kPoints[] = {
      {"Point", "Points", "Point Liste Inscription", 6},
      {"Pts", "Points", "Point Course Total", 6},
      {"@BEST_PTS", "Meilleur", "Meilleur Point", 6},
      {"@BEST_2PTS", "2.Meil", "Somme des 2 Meilleurs Points", 6},
      {"@BEST_3PTS", "3.Meil", "Somme des 3 Meilleurs Points", 6},
      {"@NOTE", "Note", "Note (Point + Pénalité) ", 6},
      {"@PERF", "Perf", "Performance", 6},
      {"@CHALLENGE_TIME_PTSCLT", "Pt.Cha.", "Point Challenge Total", 6},
      {"@CHALLENGE_TIME_CLT", "Clt.Cha.", "Classement Challenge Total", 6},
  };
  addAll(points, kPoints, std::size(kPoints));
  for (int i = 1; i <= runs; ++i) add(points, n("Pts", i), n("Pts", i), n("Point Manche ", i), 6);
  add(points, "@PTS_MANCHE", "Pts", "Point Manche en cours", 5);
  for (int i = 1; i <= runs; ++i) add(points, n("PtsClt", i), n("Pt.Cha.", i), n("Point Challenge Epreuve ", i), 6);
  attach(points, "Point");

  HMENU order = ::CreatePopupMenu();
  for (int i = 1; i <= runs; ++i)
    add(order, n("Rang", i), n("Rang ", i), w("Rang de Départ Manche ") + n("", i), 6);
  add(order, "@RANG_MANCHE", "Rang", w("Rang de Départ Manche en cours"), 6);
  attach(order, "Rang de Départ");

  HMENU startTimes = ::CreatePopupMenu();
  for (int i = 1; i <= runs; ++i) {
    add(startTimes, n("Heure_depart", i), n("Heure Dep.", i), w("Heure Départ Manche ") + n("", i), 8);
    add(startTimes, n("@HEUREDEPART_ECART", i), n("Ec.Heure Dep.", i), w("Ecart Heure Départ Manche ") + n("", i), 8);
  }
  add(startTimes, "@HEUREDEPART_ECART", "Ec.Heure Dep.", w("Ecart Heure de Départ Manche en cours"), 8);
  attach(startTimes, "Heure de Départ");

  HMENU other = ::CreatePopupMenu();
  static const Entry kOther[] = {
      {"@RANG_MANCHE", "Ordre", "Ordre de Départ Manche Choisie", 5},
      {"@ECART", "Ecart", "Ecart Manche Choisie", 5},
      {"@ECART1", "Ecart", "Ecart Manche 1", 5},
      {"@ECART_TOTAL", "Ecart", "Ecart Total", 5},
      {"@ECART_TOTAL_POURCENTAGE", "% Ecart", "Ecart Temps Total (Chrono+Penalité) en Pourcentage", 5},
      {"@ECART_CHRONO_TOTAL_POURCENTAGE", "% Chrono", "Ecart Temps Chrono en Pourcentage", 5},
  };
  addAll(other, kOther, std::size(kOther));
  if (biathlon)
    for (int i = 1; i <= runs; ++i)
      add(times, n("@ECART_SKI_BIATHLON", i), n("Ecart Ski", i), n("Ecart Ski Biathlon Manche ", i), 7);
  for (int i = 1; i <= runs; ++i) add(other, n("Dsq", i), n("Dsq M", i), n("Porte Disqualification Manche ", i), 7);
  // The Ref here is two quote characters, not an empty text.
  add(other, "''", "", w("Donnée Libre"), 5);
  attach(other, "Autre");
}

// Takes the number of runs and the activity from the edition's race base. Without an edition or a
// base it counts 0 runs and no activity, which leaves out the run and biathlon entries.
void CEditionConfigField::BuildFieldCatalogue() {
  CBase* base = m_edition ? m_edition->GetBase() : nullptr;
  BuildFieldCatalogue(m_catalogue, m_catalogueMenu, base ? base->GetNbManches() : 0,
                      base ? base->GetCodeActivite() : CString());
}

BOOL CEditionConfigField::OnInitDialog() {
  CEditionConfigChild::OnInitDialog();
  BuildFieldCatalogue();
  // GetCell relies on these two header rows, and ShowCellMenu subtracts them to number the cells.
  m_grid.SetFixedRowCount(2);
  m_grid.SetFixedColumnCount(1);
  if (m_edition) m_grid.SetTableColumnNames(&m_edition->m_main.m_cells, kCellColumns);
  const int unit = GridCharUnit(m_grid);
  // Widths in units of GridCharUnit: the fixed column first, then Ref to Condition. With a unit of
  // 12 pixels, Ref gets 20 * 12 = 240. They are set after the binding, which gives the grid its
  // columns.
  const int widths[] = {4, 20, 15, 20, 20, 8, 10};
  for (int c = 0; c < m_grid.GetColumnCount() && c < 7; ++c) m_grid.SetColumnWidth(c, widths[c] * unit);
  m_grid.SetEditable(true);
  m_grid.EnableSelection(false);
  m_grid.SetHeaderSort(false);
  m_grid.SetTrackFocusCell(true);
  m_grid.Refresh();
  return TRUE;
}

BOOL CEditionConfigField::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  // The sender is checked before the cast below, since just the grid's messages carry an
  // NM_GRIDVIEW.
  if (header && header->idFrom == IDC_EDITION_CONFIG_GRID) {
    switch (header->code) {
      case NM_RCLICK:
        ShowCellMenu(reinterpret_cast<NM_GRIDVIEW*>(lParam)->iRow);
        *result = 0;
        return TRUE;
      // These grid messages are answered with 1 here and do not reach the base class; other codes
      // do.
      case NM_CLICK:
      case NM_DBLCLK:
      case GVN_BEGINLABELEDIT:
      case GVN_ENDLABELEDIT:
      case GVN_GETDISPINFO:
        *result = 1;
        return TRUE;
      default: break;
    }
  }
  return CEditionConfigChild::OnNotify(wParam, lParam, result);
}

void CEditionConfigField::ShowCellMenu(int row) {
  if (!m_edition) return;
  const int fixed = m_grid.GetFixedRowCount();
  // Any row below the fixed count is handled as a header, -1 included, and so offers adding at the
  // end and no deletion.
  const bool onFixed = row < fixed;
  CMenu menu;
  menu.CreatePopupMenu();
  const UINT_PTR catalogue = reinterpret_cast<UINT_PTR>(m_catalogueMenu.GetSafeHmenu());
  if (onFixed) {
    menu.AppendMenu(MF_POPUP, catalogue, "Ajout nouvelle donnée en dernière position"_w);
    menu.AppendMenu(MF_STRING | MF_GRAYED, kDeleteCommand, "Suppression donnée"_w);
  } else {
    CString insert, remove;
    // The number shown counts from 1 without the header rows: grid row 2 with two fixed rows is
    // "n°1".
    insert.Format("%s%d", "Insertion nouvelle donnée en position n°"_w, row - fixed + 1);
    remove.Format("%s%d", "Suppression donnée n°"_w, row - fixed + 1);
    menu.AppendMenu(MF_POPUP, catalogue, insert);
    menu.AppendMenu(MF_STRING, kDeleteCommand, remove);
  }
  POINT at;
  GetCursorPos(&at);
  // TPM_RETURNCMD hands the choice back as the return value instead of sending a WM_COMMAND. A
  // dismissed menu returns 0, which neither branch below accepts.
  const UINT command = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, this));
  // The catalogue is kept for the next menu.
  menu.RemoveMenu(0, MF_BYPOSITION);
  // Destroying a menu also destroys the submenus still in it, so the catalogue had to be taken out
  // first.
  menu.DestroyMenu();
  // The delete command is tested before the catalogue range, so 30000 must stay above the number
  // of catalogue rows.
  if (command == kDeleteCommand && !onFixed) {
    m_grid.DeleteRow(row);
    m_grid.Refresh();
  } else if (command >= 1 && static_cast<int>(command) <= m_catalogue.GetNbRows()) {
    const int e = static_cast<int>(command) - 1;
    CSqlTable& cells = m_edition->m_main.m_cells;
    CSqlRecord& record = cells.GetRecord();
    // The table's working record may still hold an earlier row, so it is emptied before it is
    // filled.
    record.SetNullAll();
    for (const char* name : {"Context", "Format", "Condition"}) record.SetString(name, "");
    // "Name" serves the menu alone and is not copied. Position receives a single number, the
    // width: "20" for "Identite".
    for (const char* name : {"Ref", "Label", "Position"}) record.SetString(name, m_catalogue.GetString(name, e));
    // -1 adds the cell at the end; otherwise the grid row itself is passed, header rows counted
    // in.
    m_grid.InsertRow(nullptr, onFixed ? -1 : row);
    m_grid.Refresh();
  }
}

// Stops at the first forbidden field, tells the user which one it is and returns false. A page
// without an edition has nothing to check and agrees.
bool CEditionConfigField::CanApply() {
  if (!m_edition) return true;
  // A cell still being typed in goes to the table before it is checked.
  if (m_grid.m_hWnd) m_grid.EndEditing();
  const CSqlTable& cells = m_edition->m_main.m_cells;
  for (int r = 0; r < cells.GetNbRows(); ++r)
    for (const char* column : {"Ref", "Label", "Position", "Context", "Format", "Condition"}) {
      // A column the table does not have is skipped, so its label is not asked for below either.
      if (cells.FindColumn(column) < 0 || cells.GetString(column, r).Find('|') < 0) continue;
      // The line's fields are separated by "|": one inside a field would
      // split it when the file is read again.
      CString text;
      text.Format("Donnée n°%d, colonne \"%s\" : le caractère \"|\" est interdit !\nModification impossible !"_w,
                  r + 1, cells.GetLabelAt(cells.FindColumn(column)).GetString());
      ShowMessageBox(text, "Information Configuration Edition", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  return true;
}

void CEditionConfigField::Apply() {
  // The check is made here as well, so a refused field blocks saving even when the caller did not
  // ask CanApply.
  if (!m_edition || !CanApply()) return;
  UpdateData(TRUE);
  // The cells must be in the store before the definition is saved from it, or the file would get
  // the former ones.
  m_edition->m_main.SaveCells();
  SaveDefinition(m_edition->m_main.GetStore());
}
