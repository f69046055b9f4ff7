/*
 * Edits the sort keys and breaks of an edition's main section, one grid row per key, along with
 * two check boxes on what happens at a break. LoadSortKeys turns the "OrderBy" and "GroupBy" lists
 * into rows, the context menu inserts and deletes rows, and Apply builds both lists again from the
 * grid. The grid is the only working copy: direction and break live in the check cells and are
 * read back through the words those cells show. Without an edition the page opens empty and Apply
 * does nothing.
 */
#include "editions/config/EditionConfigOrder.h"

#include "editions/EditionInterface.h"
#include "editions/config/EditionConfigField.h"
#include "platform/cp1252.h"
#include "platform/window/Menu.h"

IMPLEMENT_DYNCREATE(CGridCtrlConfigOrder, CGridCtrl)
IMPLEMENT_DYNAMIC(CEditionConfigOrder, CEditionConfigChild)

namespace {

DialogTemplate OrderTemplate() {
  DialogTemplate t;
  t.id = IDD_EDITION_CONFIG_ORDER;
  t.style = WS_CHILD | DS_CONTROL;
  t.cx = 262;
  t.cy = 180;
  t.controls = {
      {static_cast<int>(IDC_EDITION_CONFIG_GRID), "MFCGridCtrl", "", WS_TABSTOP | WS_BORDER, 0, 0, 262, 148},
      {static_cast<int>(IDC_EDITION_CONFIG_PAGE_BREAK), "Button", "Saut de page après chaque rupture"_w,
       WS_TABSTOP | BS_AUTOCHECKBOX, 4, 154, 250, 10},
      {static_cast<int>(IDC_EDITION_CONFIG_LAST_ROW), "Button", "Impression section récapitulative à chaque rupture "_w,
       WS_TABSTOP | BS_AUTOCHECKBOX, 4, 167, 250, 10},
  };
  return t;
}
const DialogTemplateRegistration kOrderReg(OrderTemplate());

constexpr UINT kTitleFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

CString Upper(CString s) {
  s.MakeUpper();
  return s;
}

}  // namespace

// Sets the word of a check cell from its state at each fetch, so a toggle needs no other update.
// IsAscending and IsBreak test the first letter of these words, so changing a word here means
// changing those tests too. The cast leaves cells of another type alone.
CGridCellBase* CGridCtrlConfigOrder::GetCell(int row, int col) const {
  CGridCellBase* cell = CGridCtrl::GetCell(row, col);
  if (row >= GetFixedRowCount() && (col == 2 || col == 3))
    if (auto* check = dynamic_cast<CGridCellCheck*>(cell)) {
      const bool on = check->GetCheck();
      check->SetText(col == 2 ? (on ? "Ascendant" : "Descendant") : (on ? "Oui" : "Non"));
    }
  return cell;
}

CEditionConfigOrder::CEditionConfigOrder(CWnd* parent, CEditionInterface* edition)
    : CEditionConfigChild(IDD_EDITION_CONFIG_ORDER, parent), m_edition(edition) {
  m_anchors.Add(MakeAnchor(IDC_EDITION_CONFIG_GRID, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HSTRETCH | ANCHOR_VSTRETCH));
  m_anchors.Add(MakeAnchor(IDC_EDITION_CONFIG_PAGE_BREAK, ANCHOR_LEFT | ANCHOR_BOTTOM));
  m_anchors.Add(MakeAnchor(IDC_EDITION_CONFIG_LAST_ROW, ANCHOR_LEFT | ANCHOR_BOTTOM));
}

void CEditionConfigOrder::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_EDITION_CONFIG_GRID, m_grid);
  DDX_Check(dx, IDC_EDITION_CONFIG_PAGE_BREAK, m_pageBreak);
  DDX_Check(dx, IDC_EDITION_CONFIG_LAST_ROW, m_lastRow);
}

BOOL CEditionConfigOrder::OnInitDialog() {
  if (m_edition) {
    const CSqlIniFile& store = m_edition->m_main.GetStore();
    const CString& section = m_edition->m_main.m_section;
    // Read before the base class call, because the dialog's initial data exchange copies these
    // members into the check boxes. That same call attaches m_grid to its window, which is why the
    // grid is set up after it.
    m_pageBreak = store.GetInt(section, "Rupture_page_next", 0);
    m_lastRow = store.GetInt(section, "Rupture_lastrow", 0);
  }
  CEditionConfigChild::OnInitDialog();
  m_grid.SetColumnCount(4);
  m_grid.SetRowCount(1);
  m_grid.SetFixedRowCount(1);
  m_grid.SetFixedColumnCount(1);
  const char* titles[] = {"", "Clé", "Ordre", "Rupture."};
  const int widths[] = {4, 30, 15, 15};
  const int unit = GridCharUnit(m_grid);
  for (int c = 0; c < 4; ++c) {
    m_grid.SetItemText(0, c, cp1252::FromUtf8(titles[c]).c_str());
    m_grid.SetItemFormat(0, c, c == 0 ? (DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS) : kTitleFormat);
    m_grid.SetColumnWidth(c, widths[c] * unit);
  }
  m_grid.SetEditable(true);
  m_grid.EnableSelection(false);
  m_grid.SetHeaderSort(false);
  m_grid.SetTrackFocusCell(true);
  LoadSortKeys();
  return TRUE;
}

// Inserts before the given row, or at the end for -1, and works on the row number the grid
// returns. The cell type must be set before the state: on a plain cell the cast below gives null
// and the direction and break would be lost.
void CEditionConfigOrder::InsertKey(int row, const CString& key, bool ascending, bool rupture) {
  const int at = m_grid.InsertRow(nullptr, row);
  if (at < 0) return;
  m_grid.SetItemText(at, 1, key);
  m_grid.SetItemFormat(at, 1, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  for (int c : {2, 3}) {
    m_grid.SetCellType(at, c, RUNTIME_CLASS(CGridCellCheck));
    m_grid.SetItemFormat(at, c, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // Toggled, not typed into: the space bar and a click on the box.
    m_grid.SetItemState(at, c, m_grid.GetItemState(at, c) | GVIS_READONLY);
    if (auto* check = dynamic_cast<CGridCellCheck*>(m_grid.GetCell(at, c))) check->SetCheck(c == 2 ? ascending : rupture);
  }
  Renumber();
}

// Row 0 holds the titles, so a key's number is its row number. It must run after each insertion or
// deletion, since the later rows move.
void CEditionConfigOrder::Renumber() {
  for (int r = 1; r < m_grid.GetRowCount(); ++r) {
    CString n;
    n.Format("%d", r);
    m_grid.SetItemText(r, 0, n);
    m_grid.SetItemFormat(r, 0, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  }
}

// Sorting is ascending unless the cell says "Descendant", so an empty cell counts as ascending. A
// break needs "Oui"; anything else means none.
bool CEditionConfigOrder::IsAscending(int row) const { return m_grid.GetItemText(row, 2).Left(1) != "D"; }
bool CEditionConfigOrder::IsBreak(int row) const { return m_grid.GetItemText(row, 3).Left(1) == "O"; }

// Rebuilds the rows in two passes: "OrderBy" creates them with their direction, then "GroupBy"
// ticks the break on the rows it names. The second pass searches the rows made by the first, so
// the order cannot be swapped.
void CEditionConfigOrder::LoadSortKeys() {
  while (m_grid.GetRowCount() > 1) m_grid.DeleteRow(1);
  if (!m_edition) return;
  const CSqlIniFile& store = m_edition->m_main.GetStore();
  const CString& section = m_edition->m_main.m_section;
  CStringArray pieces;
  SplitString(store.GetValue(section, "OrderBy", ""), pieces, ',', true);
  for (const CString& piece : pieces) {
    const int blank = piece.Find(' ');
    if (blank > 0) {
      CString rest = piece.Mid(blank + 1);
      rest.TrimLeft();
      // "Temps DESC" gives the key "Temps", descending. The direction is compared in upper case,
      // so "desc" works as well, and any other word after the blank, such as "ASC", means
      // ascending.
      InsertKey(-1, piece.Left(blank), Upper(rest).Find("DESC") != 0, false);
    } else {
      InsertKey(-1, piece, true, false);
    }
  }
  CStringArray groups;
  SplitString(store.GetValue(section, "GroupBy", ""), groups, ',', true);
  for (const CString& name : groups) {
    if (name.IsEmpty()) continue;
    int found = -1;
    // The first row with exactly this name is taken; the comparison is case-sensitive.
    for (int r = 1; r < m_grid.GetRowCount() && found < 0; ++r)
      if (m_grid.GetItemText(r, 1) == name) found = r;
    // A break on a column that is not a sort key comes back as a row of
    // its own, so that the next Apply keeps it.
    if (found < 0) InsertKey(-1, name, true, true);
    else if (auto* check = dynamic_cast<CGridCellCheck*>(m_grid.GetCell(found, 3))) check->SetCheck(TRUE);
  }
  m_grid.Refresh();
}

BOOL CEditionConfigOrder::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == IDC_EDITION_CONFIG_GRID) {
    if (header->code == GVN_GETDISPINFO) {
      *result = 1;
      return TRUE;
    }
    if (header->code == NM_RCLICK) {
      ShowKeyMenu(reinterpret_cast<NM_GRIDVIEW*>(lParam)->iRow);
      *result = 0;
      return TRUE;
    }
  }
  return CEditionConfigChild::OnNotify(wParam, lParam, result);
}

// Builds a menu of the available keys inside the insert command. Ids 1 to n are the cells of the
// main section and n + 1 to n + 5 the computed times; the deletion has its own id, tested first.
void CEditionConfigOrder::ShowKeyMenu(int row) {
  if (!m_edition) return;
  const CSqlTable& cells = m_edition->m_main.m_cells;
  const int n = cells.GetNbRows();
  CMenu keys;
  keys.CreatePopupMenu();
  // Id 0 is left free because TrackPopupMenu returns it when the menu is cancelled.
  for (int i = 0; i < n; ++i) keys.AppendMenu(MF_STRING, static_cast<UINT_PTR>(i + 1), cells.GetString("Ref", i));
  keys.AppendMenu(MF_SEPARATOR);
  const char* extras[] = {"Temps Total", "Temps Manche en cours", "Meilleur Temps", "Somme des 2 Meilleurs Temps",
                          "Somme des 3 Meilleurs Temps"};
  for (int i = 0; i < 5; ++i) keys.AppendMenu(MF_STRING, static_cast<UINT_PTR>(n + 1 + i), extras[i]);
  const bool onFixed = row < m_grid.GetFixedRowCount();
  CMenu menu;
  menu.CreatePopupMenu();
  if (onFixed) {
    // Detach hands the submenu to the parent menu, whose DestroyMenu also destroys it. Otherwise
    // the keys object would still own a handle that is already gone.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(keys.Detach()), "Ajout nouvelle Clé de Tri en dernière position"_w);
    menu.AppendMenu(MF_STRING | MF_GRAYED, kDeleteCommand, "Suppression Clé de Tri"_w);
  } else {
    CString insert, remove;
    insert.Format("%s%d", "Insertion nouvelle Clé de Tri en position n°"_w, row);
    remove.Format("%s%d", "Suppression Clé de Tri n°"_w, row);
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(keys.Detach()), insert);
    menu.AppendMenu(MF_STRING, kDeleteCommand, remove);
  }
  POINT at;
  GetCursorPos(&at);
  const UINT command = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, this));
  menu.DestroyMenu();
  // Same order as the extras titles, since the position links a title to its key. With 10 cells,
  // command 12 is index 1: "Temps Manche en cours" inserts "@MANCHE".
  const char* variables[] = {"@COURSE", "@MANCHE", "@BEST_TIME", "@BEST_2TIME", "@BEST_3TIME"};
  if (command == kDeleteCommand && !onFixed) {
    m_grid.DeleteRow(row);
    Renumber();
  } else if (command >= 1 && static_cast<int>(command) <= n) {
    // On a data row the new key takes that row's place and pushes it down; from the header it goes
    // last. It starts ascending and without a break.
    InsertKey(onFixed ? -1 : row, cells.GetString("Ref", static_cast<int>(command) - 1), true, false);
  } else if (static_cast<int>(command) > n && static_cast<int>(command) <= n + 5) {
    InsertKey(onFixed ? -1 : row, variables[command - static_cast<UINT>(n) - 1], true, false);
  }
  m_grid.Refresh();
}

// Writes the rows in grid order, which is the sort priority. A row "A" with a break followed by a
// descending "B" gives "A, B DESC" in "OrderBy" and "A" in "GroupBy".
void CEditionConfigOrder::Apply() {
  if (!m_edition) return;
  // A key still being typed in is the key.
  if (m_grid.m_hWnd) m_grid.EndEditing();
  // Brings the two check boxes into m_pageBreak and m_lastRow, which are written below.
  UpdateData(TRUE);
  CString orderBy, groupBy;
  for (int r = 1; r < m_grid.GetRowCount(); ++r) {
    const CString key = m_grid.GetItemText(r, 1).Trim();
    // An empty row is no key: it writes neither a separator nor a break.
    if (key.IsEmpty()) continue;
    if (!orderBy.IsEmpty()) orderBy += ", ";
    orderBy += key;
    // Ascending is written as the bare key, which LoadSortKeys reads back as ascending.
    if (!IsAscending(r)) orderBy += " DESC";
    if (IsBreak(r)) {
      if (!groupBy.IsEmpty()) groupBy += ", ";
      groupBy += key;
    }
  }
  CSqlIniFile& store = m_edition->m_main.GetStore();
  const CString& section = m_edition->m_main.m_section;
  // Written even when empty, so that deleting the last key or break also clears the earlier list.
  store.SetValue(section, "OrderBy", orderBy);
  store.SetValue(section, "GroupBy", groupBy);
  store.SetInt(section, "Rupture_page_next", m_pageBreak);
  store.SetInt(section, "Rupture_lastrow", m_lastRow);
  SaveDefinition(store);
}
