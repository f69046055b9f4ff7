/*
 * Stores one filter per column in m_tableFilter, turns them into one filter text, and has the
 * bound table mark the rows that pass; rows without a mark get height 0. A choice in the filter
 * row goes through SetColumnFilter to Refresh, which sizes the grid, then ApplyFilter marks the
 * rows and UpdateRowHeights turns the marks into heights. Grid row F + i stands for table row i,
 * hidden or not, so code that walks the selection has to test the mark as well. SetFilter and
 * RemoveFilter change the stored filters alone; the rows follow at the next Refresh or
 * ApplyFilter.
 */
#include "ui/tablegrid/GridCtrlFilterTable.h"

#include <memory>

#include "platform/UserInterface.h"
#include "sql/SqlCollation.h"
#include "sql/SqlColumnText.h"
#include "sql/SqlField.h"
#include "sql/SqlFilter.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"

IMPLEMENT_DYNCREATE(CGridCtrlFilterTable, CGridCtrlTable)

namespace {

// An option that stands for a range entry; choosing it sets no filter.
const char kRangeOption[] = "... Plage ...";

}  // namespace

CGridCtrlFilterTable::CGridCtrlFilterTable() {
  m_tableFilter.AddColumn(new CSqlField(new CSqlString, "Name"));
  m_tableFilter.AddColumn(new CSqlField(new CSqlShort, "Operator"));
  // The operands are strings for number columns too; BuildFilter quotes them whatever the column's
  // type.
  m_tableFilter.AddColumn(new CSqlField(new CSqlString, "Data1"));
  m_tableFilter.AddColumn(new CSqlField(new CSqlString, "Data2"));
  m_cellFilter.SetGrid(this);
  m_imageList.Create(16, 16, ILC_COLORDDB | ILC_MASK, 2, 1);
  // The order gives the image indexes: GetDisplayInfo uses 0 for the filter icon.
  for (UINT icon : {kFilterIcon, kInformationIcon}) m_imageList.Add(LoadIcon(AfxGetResourceHandle(), icon));
  SetImageList(&m_imageList);
}

void CGridCtrlFilterTable::SetTable(CSqlTable* table, const CDWordArray* columns, const char* section, CWnd*) {
  CGridCtrlTable::SetTable(table, columns, section, nullptr);
  // The stored filters name columns of the table bound before, so they cannot be kept. With every
  // row marked again, the visible count starts at the full row count.
  m_tableFilter.RemoveAllRows();
  m_nVisibleRows = table ? table->MarkAllRows() : 0;
}

// ---- filters

int CGridCtrlFilterTable::FindFilter(const char* name) const {
  // Returns the first match or -1. SetFilter looks here before adding, which keeps a single row
  // per column name.
  for (int r = 0; r < m_tableFilter.GetNbRows(); ++r)
    if (m_tableFilter.GetString("Name", r) == name) return r;
  return -1;
}

// An unfiltered column gives an empty text, so its filter cell looks blank. A range from 10 to 20
// reads "de 10 à 20".
CString CGridCtrlFilterTable::GetFilterText(const char* name) const {
  const int r = FindFilter(name);
  if (r < 0) return CString();
  switch (m_tableFilter.GetShort("Operator", r)) {
    case FilterValue: return m_tableFilter.GetString("Data1", r);
    case FilterRange:
      return "de "_w + m_tableFilter.GetString("Data1", r) + " à "_w + m_tableFilter.GetString("Data2", r);
    default: return CString();
  }
}

// Gives for example "CITY : PARIS,QTY : de 10 à 20", in the order in which the filters were added.
CString CGridCtrlFilterTable::GetFilterDescription() const {
  CString text;
  for (int r = 0; r < m_tableFilter.GetNbRows(); ++r) {
    const CString name = m_tableFilter.GetString("Name", r);
    if (r > 0) text += ",";
    text += name + " : " + GetFilterText(name);
  }
  return text;
}

bool CGridCtrlFilterTable::SetFilter(const char* name, const char* first, const char* second) {
  int r = FindFilter(name);
  if (r < 0) {
    m_tableFilter.GetRecord().SetString("Name", name);
    // AddRow takes the name from the record; the other fields are then written by row number, so a
    // new filter and a changed one share the code below.
    m_tableFilter.AddRow();
    r = m_tableFilter.GetNbRows() - 1;
  }
  m_tableFilter.SetShort("Operator", r, FilterValue);
  m_tableFilter.SetString("Data1", r, first ? first : "");
  m_tableFilter.SetString("Data2", r, second ? second : "");
  return true;
}

bool CGridCtrlFilterTable::RemoveFilter(const char* name) {
  const int r = FindFilter(name);
  if (r < 0) return false;
  m_tableFilter.RemoveRows(r);
  return true;
}

// An empty or null text removes the column's filter. False means that nothing changed: no table,
// not a data column, or a text refused for a number column, whose earlier filter then stays.
bool CGridCtrlFilterTable::SetColumnFilter(int col, const char* text) {
  if (!m_pTable || m_arColumns.IsEmpty() || TableColumnOf(col) < 0) return false;
  const CString name = GetColumnName(col);
  // A number column's filter is a number: "1O" or "1 OR ..." would be read
  // as another value.
  const CSqlField* field = m_pTable->GetColumn(TableColumnOf(col));
  if (text && *text && field && FitOfColumnText(*field, text) == ColumnTextFit::NotANumber) {
    ShowMessageBox("Filtre refusé : la colonne "_w + name + " attend un nombre ! ", "Information Filtre");
    return false;
  }
  if (text && *text) SetFilter(name, text, "");
  else RemoveFilter(name);
  Refresh();
  return true;
}

// Joins the filters with AND: NAME filtered on O'NEIL and a number column QTY on 5 give NAME LIKE
// 'O''NEIL' AND QTY='5'. An empty result means no filtering.
CString CGridCtrlFilterTable::BuildFilter() const {
  CString filter;
  if (!m_pTable) return filter;
  for (int r = 0; r < m_tableFilter.GetNbRows(); ++r) {
    const CString name = m_tableFilter.GetString("Name", r);
    if (name.IsEmpty()) continue;
    CSqlField* field = m_pTable->GetColumn(m_pTable->FindColumn(name));
    if (!field || !field->GetValue()) continue;
    // Every value is quoted, its quotes doubled: a name such as O'NEIL, or
    // whatever is typed in a number column, stays one value.
    auto literal = [](const CString& value) { return "'" + SqlEscapeQuotes(value) + "'"; };
    CString expression;
    switch (m_tableFilter.GetShort("Operator", r)) {
      case FilterValue:
        expression = name + (field->GetValue()->IsText() ? " LIKE " : "=") + literal(m_tableFilter.GetString("Data1", r));
        break;
      case FilterRange:
        expression = name + ">=" + literal(m_tableFilter.GetString("Data1", r)) + " AND " + name + "<=" +
                     literal(m_tableFilter.GetString("Data2", r));
        break;
      default:
        // Leaves before the joining below, so a skipped row adds neither an expression nor a stray
        // AND.
        continue;
    }
    if (!filter.IsEmpty()) filter += " AND ";
    filter += expression;
  }
  return filter;
}

void CGridCtrlFilterTable::ApplyFilter() {
  if (!m_pTable) return;
  // Marking everything first makes an empty or refused filter show all rows, whatever the previous
  // filter had hidden.
  m_pTable->MarkAllRows();
  const CString filter = BuildFilter();
  CSqlFilterArray parsed;
  // The text is parsed once as a trial before any row is marked. On failure all filters go, not
  // just the faulty one, and the message is built before the removal because it reads the same
  // rows.
  if (!filter.IsEmpty() && !m_pTable->ParseFilter(filter, parsed)) {
    // No filter that looks set while every row shows.
    ShowMessageBox("Filtre non valide, il est supprimé : "_w + GetFilterDescription() + " ! ", "Information Filtre");
    m_tableFilter.RemoveAllRows();
  } else if (!filter.IsEmpty()) {
    m_pTable->MarkRows(filter);
  }
  UpdateRowHeights();
  // Sent after the heights are set, so a parent that asks for GetVisibleRowCount gets the new
  // count.
  SendMessageToParent(-1, -1, GVN_FILTER_CHANGED);
}

// Turns marks into heights and recounts the visible rows. With F = 2, h = 20 and the middle one of
// three rows unmarked, grid rows 2 to 4 get 20, 0, 20 and the count is 2.
void CGridCtrlFilterTable::UpdateRowHeights() {
  if (!m_pTable) return;
  m_nVisibleRows = 0;
  const int h = GetDefaultCell(false, false)->GetHeight();
  const int F = GetFixedRowCount();
  std::vector<int> heights;
  heights.reserve(m_pTable->GetNbRows());
  // Also stops at the grid's own row count, which can lag behind the table's until Refresh sets
  // it.
  for (int i = 0; i < m_pTable->GetNbRows() && F + i < GetRowCount(); ++i) {
    if (m_pTable->GetRow(i)->IsMarked()) {
      heights.push_back(h);  // a negative default height leaves the row's own
      ++m_nVisibleRows;
    } else {
      heights.push_back(0);
    }
  }
  SetRowHeights(F, heights);
}

bool CGridCtrlFilterTable::PrepareFilterList(int col) {
  if (!m_pTable || m_arColumns.IsEmpty()) return false;
  m_cellFilter.m_Strings.RemoveAll();
  // The parent is asked between the clearing and the filling, so options it adds come before the
  // column's values and are not wiped.
  SendMessageToParent(-1, col, GVN_FILTER_DROPDOWN);
  const int c = TableColumnOf(col);
  // Still a success: the list then holds just what the parent added.
  if (c < 0) return true;
  // One value for the texts that the filter takes as equal.
  std::unique_ptr<CSqlTable> distinct(m_pTable->SelectDistinct(c, FilterCollation()));
  for (int r = 0; distinct && r < distinct->GetNbRows(); ++r) m_cellFilter.FindOrAddOption(distinct->GetStringAt(0, r));
  return true;
}

// A row counts as selected when its first data cell is. The mark is tested too, because a selected
// range can run across hidden rows.
int CGridCtrlFilterTable::GetSelectedVisibleCount() const {
  if (!m_pTable) return 0;
  int count = 0;
  for (int i = 0; i < m_pTable->GetNbRows(); ++i)
    if (m_pTable->GetRow(i)->IsMarked() && IsCellSelected(GetFixedRowCount() + i, GetFixedColumnCount())) ++count;
  return count;
}

void CGridCtrlFilterTable::GetSelectedVisibleRows(CDWordArray& rows) const {
  if (!m_pTable) return;
  // Appends table row numbers, not grid rows: with two fixed rows, grid row 5 is reported as 3.
  // Entries already in the array stay.
  for (int i = 0; i < m_pTable->GetNbRows(); ++i)
    if (m_pTable->GetRow(i)->IsMarked() && IsCellSelected(GetFixedRowCount() + i, GetFixedColumnCount()))
      rows.Add(static_cast<unsigned>(i));
}

// ---- grid overrides

void CGridCtrlFilterTable::Refresh() {
  if (m_pTable) {
    // The counts must be right before ApplyFilter, since UpdateRowHeights does not go past the
    // grid's last row.
    SetColumnCount(GetFixedColumnCount() + m_arColumns.GetSize());
    SetRowCount(GetFixedRowCount() + m_pTable->GetNbRows());
  }
  ApplyFilter();
  CGridCtrlTable::Refresh();
}

BOOL CGridCtrlFilterTable::SortItems(int col, BOOL ascending, LPARAM data) {
  BOOL sorted = CGridCtrlTable::SortItems(col, ascending, data);
  UpdateRowHeights();  // the marks moved with the rows
  return sorted;
}

int CGridCtrlFilterTable::GetDisplayInfo(GV_DISPINFO* info) const {
  if (!m_pTable || m_arColumns.IsEmpty() || !IsValid(info->item.row, info->item.col)) return 0;
  if (info->item.row == GetFilterRow()) {
    if (info->item.col >= GetFixedColumnCount()) {
      info->item.strText = GetFilterText(GetColumnName(info->item.col));
      info->item.lfFont = *const_cast<CGridCtrlFilterTable*>(this)->GetDefaultCell(false, false)->GetFont();
      info->item.lfFont.lfWeight = FW_BOLD;
      info->item.crBkClr = RGB(255, 255, 255);
      info->item.crBkClr2 = RGB(255, 255, 255);
      info->item.nGradient = 1;
      // The parent is asked after the defaults are filled in, so it can replace the text or the
      // colours.
      SendDisplayRequestToParent(info);
      return 1;
    }
    info->item.iImage = 0;  // the filter icon
  }
  return CGridCtrlTable::GetDisplayInfo(info);
}

// One shared combo cell serves the whole filter row and is set up for the cell being asked for, so
// do not keep the returned pointer across calls.
CGridCellBase* CGridCtrlFilterTable::GetCell(int row, int col) const {
  if (row != GetFilterRow() || !IsDataColumn(col)) return CGridCtrlTable::GetCell(row, col);
  auto it = m_mapCellState.find(CellKey(row, col));
  const DWORD extra = it == m_mapCellState.end() ? 0 : it->second;
  // Editable although the grid is not.
  const LOGFONT* font = const_cast<CGridCtrlFilterTable*>(this)->GetDefaultCell(true, false)->GetFont();
  return BuildCell(row, col, &m_cellFilter, &m_cellFilter, font, extra | GVIS_EDITABLE);
}

void CGridCtrlFilterTable::OnFixedRowClick(CCellID& cell, CPoint point) {
  if (!IsValid(cell)) return;
  if (cell.row == GetFilterRow()) {
    if (cell.col < GetFixedColumnCount()) {
      // The filter row's fixed cell clears all filters at once. The default button is No, so a
      // stray Enter keeps them.
      if (MessageBox("Confirmation de la suppression du filtrage en cours ? ", "Information",
                     MB_YESNO | MB_DEFBUTTON2) == IDYES) {
        m_tableFilter.RemoveAllRows();
        Refresh();
      }
      return;
    }
    // The options must be ready before OnEditCell below opens the drop-down.
    PrepareFilterList(cell.col);
  }
  CGridCellBase* c = GetCell(cell.row, cell.col);
  if (c && (c->GetState() & GVIS_EDITABLE)) {
    CPoint origin;
    GetCellOrigin(cell.row, cell.col, &origin);
    // The editor expects a point relative to the cell: a click at (130, 30) in a cell starting at
    // (120, 20) becomes (10, 10).
    OnEditCell(cell.row, cell.col, CPoint(point.x - origin.x, point.y - origin.y), VK_LBUTTON);
    return;
  }
  CGridCtrlTable::OnFixedRowClick(cell, point);
}

void CGridCtrlFilterTable::OnEndEditCell(int row, int col, CString text) {
  CGridCtrlTable::OnEndEditCell(row, col, text);
  if (row == GetFilterRow() && IsDataColumn(col)) SetColumnFilter(col, text);
}

BOOL CGridCtrlFilterTable::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) == IDC_INPLACE_CONTROL) {
    if (auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)))) {
      CString chosen;
      const int index = combo->GetCurSel();
      if (index >= 0) combo->GetLBText(index, chosen);
      // Swallowing the message keeps the base class from treating the range entry as a chosen
      // value.
      if (chosen == kRangeOption) return TRUE;
    }
  }
  return CGridCtrlTable::OnCommand(wParam, lParam);
}

void CGridCtrlFilterTable::OnEditSelectAll() {
  if (!m_pTable) return;
  const int F = GetFixedRowCount(), G = GetFixedColumnCount();
  SendMessageToParent(GetLeftClickDownCell().row, GetLeftClickDownCell().col, GVN_SELCHANGING);
  // The range covers hidden rows as well, so with a filter active they are deselected again below,
  // in column G, the one that GetSelectedVisibleRows tests. Without a filter every row is visible
  // and that step is skipped.
  SetSelectedRange(F, G, GetRowCount() - 1, GetColumnCount() - 1);
  // Hidden rows count as not selected.
  if (!BuildFilter().IsEmpty())
    for (int i = 0; i < m_pTable->GetNbRows() && F + i < GetRowCount(); ++i)
      if (!m_pTable->GetRow(i)->IsMarked()) SetItemState(F + i, G, GetItemState(F + i, G) & ~GVIS_SELECTED);
  SendMessageToParent(GetFocusCell().row, GetFocusCell().col, GVN_SELCHANGED);
}
