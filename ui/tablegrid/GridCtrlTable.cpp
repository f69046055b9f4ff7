/*
 * Shows a CSqlTable through a virtual grid whose cells are built on request. SetTable binds the
 * table and fills m_arColumns, the map from grid columns to table columns that the other methods
 * go through. GetCell picks a cell object or the shared template, and BuildCell fills a display
 * record, runs it through DisplayCallback into GetDisplayInfo, where the table's text and the
 * owner's changes enter, then copies it into the cell. The table can change behind the grid, so
 * Refresh, RefreshRowCount and SetFocusRow bring the grid's row count back in step with it.
 */
#include "ui/tablegrid/GridCtrlTable.h"

#include <cstdarg>
#include <cstdlib>

#include "platform/Profile.h"
#include "sql/SqlField.h"

IMPLEMENT_DYNCREATE(CGridCtrlTable, CGridCtrl)

namespace {

constexpr UINT kRightFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
constexpr UINT kCentreFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
constexpr UINT kLeftFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
// State bits the grid keeps itself; the others are kept per cell here.
constexpr DWORD kTrackedBits = GVIS_FOCUSED | GVIS_SELECTED | GVIS_READONLY | GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL;

// Saving and loading both build the entry name here, so a layout follows the table's name: two
// tables of the same name share one layout within a section.
CString LayoutEntry(const CSqlTable* table) { return "Grid:" + table->GetName(); }

}  // namespace

CGridCtrlTable::CGridCtrlTable() {
  SetVirtualMode(true);
  SetEditable(false);
  SetHeaderSort(false);
  SetFixedRowSelection(false);
  SetFixedColumnSelection(false);
  // The callback is a static function, so the grid passes itself as the parameter; DisplayCallback
  // casts it back to reach the virtual GetDisplayInfo.
  SetCallbackFunc(&CGridCtrlTable::DisplayCallback, reinterpret_cast<LPARAM>(this));
  // The single fixed row carries the column labels, so with no further change table row 0 is grid
  // row 1.
  SetFixedRowCount(1);
  SetHeaderSort(true);
  m_cellTemplate.SetGrid(this);
}

CGridCtrlTable::~CGridCtrlTable() {
  if (IsEditing()) EndEditing();
  m_arColumns.RemoveAll();
  // The map owns its cell objects, so they go with the grid; the table is not owned and stays
  // untouched.
  DeleteCellObjects();
}

BOOL CGridCtrlTable::DisplayCallback(GV_DISPINFO* info, LPARAM grid) {
  if (!info || !grid) return 0;
  return reinterpret_cast<CGridCtrlTable*>(grid)->GetDisplayInfo(info);
}

// Gives -1 for a fixed column or one past the list, which callers test before touching the table.
// With one fixed column and m_arColumns {4, 0, 2}, grid column 2 gives k = 1 and so table column
// 0, while grid column 0 gives -1.
int CGridCtrlTable::TableColumnOf(int col) const {
  const int k = col - GetFixedColumnCount();
  if (k < 0 || k >= m_arColumns.GetSize()) return -1;
  return static_cast<int>(m_arColumns[k]);
}

// ---- binding and columns

void CGridCtrlTable::SetTable(CSqlTable* table, const CDWordArray* columns, const char* section, CWnd* measure) {
  const int G = GetFixedColumnCount();
  // The focus cannot stay on a column that the new list no longer reaches. With one fixed column
  // and a list of three, the valid columns are 0 to 3, so a focus on column 4 is dropped.
  if (!columns || GetFocusCell().col >= G + columns->GetSize()) SetFocusCell(-1, -1);
  m_pTable = table;
  m_nSelectedRow = -1;
  // Unbinding empties the grid but leaves m_arColumns alone, so a later bind without a list or
  // saved layout finds the same columns again.
  if (!table) {
    SetRowCount(GetFixedRowCount());
    SetColumnCount(G);
    return;
  }
  // A saved layout wins over the caller's list, which then serves as the fallback. m_pTable must
  // already be set, since the loader looks the saved names up in it. A restored layout brings its
  // own widths, so the sizing from the fields is skipped.
  if (!(section && LoadColumnLayout(section))) {
    if (columns) {
      m_arColumns.Copy(*columns);
    } else if (!m_arColumns.IsEmpty()) {
      // Another table bound without a list keeps the columns and widths.
      SetRowCount(GetFixedRowCount() + table->GetNbRows());
      SetColumnCount(G + m_arColumns.GetSize());
      return;
    } else {
      for (int c = 0; c < table->GetNbColumns(); ++c) m_arColumns.Add(static_cast<unsigned>(c));
    }
    SetRowCount(GetFixedRowCount() + table->GetNbRows());
    SetColumnCount(G + m_arColumns.GetSize());
    SizeColumnsFromFields(measure);
  }
  for (int c = 0; c < G; ++c) SetColumnWidth(c, 32);
}

void CGridCtrlTable::ColumnsNamed(const CSqlTable* table, const char* names, CDWordArray& columns) {
  if (!table) return;
  CStringArray pieces;
  SplitString(names ? names : "", pieces, ',', true);
  for (const CString& name : pieces) {
    // Names are appended in the order given, without clearing the caller's array or removing
    // duplicates.
    const int c = table->GetRecord().Find(name);
    if (c >= 0) columns.Add(static_cast<unsigned>(c));
  }
}

void CGridCtrlTable::SetTableColumnNames(CSqlTable* table, const char* names, CWnd* measure) {
  CDWordArray list;
  ColumnsNamed(table, names, list);
  // The list is passed even when no name matched, so the grid then shows no table columns instead
  // of falling back to the current ones or to them all.
  SetTable(table, &list, nullptr, measure);
}

void CGridCtrlTable::SizeColumnsFromFields(CWnd*) {
  if (!m_pTable) return;
  if (m_nCharWidth <= 0) {
    // Measured once per grid; every context measures with the same fonts.
    CImageDC dc(1, 1);
    CFont font;
    font.CreateFontIndirect(GetDefaultCell(false, false)->GetFont());
    CFont* old = dc.SelectObject(&font);
    // One and a half times the width of an X leaves room around the text: an X of 8 pixels gives
    // 12 per character, so a field of width 10 gets 120 pixels.
    m_nCharWidth = static_cast<int>(dc.GetTextExtent(CString("X")).cx) * 3 / 2;
    dc.SelectObject(old);
  }
  const int G = GetFixedColumnCount();
  for (int i = 0; i < m_arColumns.GetSize(); ++i) {
    CSqlField* field = m_pTable->GetColumn(static_cast<int>(m_arColumns[i]));
    if (!field) continue;
    int chars = field->GetWidth();
    // A negative field width means no usable length, so the size of the field's value stands in.
    // If that is missing too, the product stays negative and the column keeps its width.
    if (chars < 0 && field->GetValue()) chars = field->GetValue()->GetSize();
    const int width = m_nCharWidth * chars;
    if (width >= 0 && G + i < GetColumnCount()) SetColumnWidth(G + i, width);
  }
}

CString CGridCtrlTable::GetColumnName(int col) const {
  const int c = TableColumnOf(col);
  return m_pTable && c >= 0 ? m_pTable->GetColumnNameAt(c) : CString();
}

CString CGridCtrlTable::GetColumnLabel(int col) const {
  const int c = TableColumnOf(col);
  return m_pTable && c >= 0 ? m_pTable->GetLabelAt(c) : CString();
}

bool CGridCtrlTable::SetColumnWidthByName(const char* name, int width) {
  if (!m_pTable || width < 0) return false;
  const int c = m_pTable->FindColumn(name);
  if (c < 0) return false;
  // The name may belong to the table without being among the shown columns; the result is then
  // false. If a column is shown twice, the first one is resized.
  for (int i = 0; i < m_arColumns.GetSize(); ++i)
    if (static_cast<int>(m_arColumns[i]) == c) return SetColumnWidth(GetFixedColumnCount() + i, width);
  return false;
}

void CGridCtrlTable::SaveColumnLayout(const char* section) {
  if (!m_pTable) return;
  const int G = GetFixedColumnCount();
  CString text;
  for (int i = 0; i < m_arColumns.GetSize(); ++i) {
    const int col = G + i;
    CString item;
    // Each column becomes "name,width|", for example "City,120|". A column the grid does not have
    // at the moment is written with -1, which the loader reads as no saved width.
    item.Format("%s,%d|", m_pTable->GetColumnNameAt(static_cast<int>(m_arColumns[i])).GetString(),
                col < GetColumnCount() ? GetColumnWidth(col) : -1);
    text += item;
  }
  WriteProfileString(section, LayoutEntry(m_pTable), text);
}

bool CGridCtrlTable::LoadColumnLayout(const char* section) {
  if (!m_pTable || !section) return false;
  CString rest = GetProfileString(section, LayoutEntry(m_pTable), "");
  if (rest.IsEmpty()) return false;
  const int G = GetFixedColumnCount();
  m_arColumns.RemoveAll();
  SetRowCount(GetFixedRowCount() + m_pTable->GetNbRows());
  // The grid starts again from its fixed columns and grows by one for each name accepted, so the
  // last grid column below is the one just added.
  SetColumnCount(G);
  for (int bar = rest.Find('|'); bar >= 0; bar = rest.Find('|')) {
    CString item = rest.Left(bar);
    rest = rest.Mid(bar + 1);
    const int comma = item.Find(',');
    const CString name = comma < 0 ? CString() : item.Left(comma);
    const int width = atoi(comma < 0 ? item.GetString() : item.Mid(comma + 1).GetString());
    const int c = m_pTable->GetRecord().Find(name);
    // A saved name the table no longer has is passed over along with its width, so the columns
    // after it still get their own widths.
    if (name.IsEmpty() || c < 0) continue;
    m_arColumns.Add(static_cast<unsigned>(c));
    SetColumnCount(G + m_arColumns.GetSize());
    if (width >= 0) SetColumnWidth(GetColumnCount() - 1, width);
  }
  return true;
}

// ---- cells

CGridCellBase* CGridCtrlTable::FindCellObject(int row, int col) const {
  // Most grids would gain nothing from building a key when no object is registered, so the empty
  // map ends the search first; GetCell comes through here for every valid cell.
  if (!m_pTable || m_mapCellObjects.empty() || !IsDataRow(row) || !IsDataColumn(col)) return nullptr;
  const int c = TableColumnOf(col);
  if (c < 0) return nullptr;
  const CString name = m_pTable->GetColumnNameAt(c);
  CString key;
  key.Format("%s|%d", name.GetString(), row - GetFixedRowCount());
  auto it = m_mapCellObjects.find(key);
  // The object of a single cell wins over that of its column: for table row 3 of City, "City|3" is
  // tried first, then "City". Keys use the column's name, so an object follows its column when
  // MoveColumn shifts it.
  if (it == m_mapCellObjects.end()) it = m_mapCellObjects.find(name);
  return it == m_mapCellObjects.end() ? nullptr : it->second;
}

CGridCellBase* CGridCtrlTable::GetCell(int row, int col) const {
  if (!IsValid(row, col)) return nullptr;
  CGridCellBase* object = FindCellObject(row, col);
  auto* self = const_cast<CGridCtrlTable*>(this);
  CGridDefaultCell* def = self->GetDefaultCell(row < GetFixedRowCount(), col < GetFixedColumnCount());
  // A cell object's own font is used when it has one; otherwise the font comes from the default
  // cell of the same area, fixed or not.
  const LOGFONT* font = object && !object->IsDefaultFont() ? object->GetFont() : def->GetFont();
  auto it = m_mapCellState.find(CellKey(row, col));
  const DWORD state = it == m_mapCellState.end() ? 0 : it->second;
  // Without an object, the default cell supplies the look and m_cellTemplate receives the result,
  // so the default cell itself is not altered. With an object, source and target are the same
  // cell.
  return BuildCell(row, col, object ? object : def, object ? object : &m_cellTemplate, font, state);
}

CGridCellBase* CGridCtrlTable::BuildCell(int row, int col, CGridCellBase* source, CGridCellBase* target,
                                         const LOGFONT* font, DWORD state) const {
  auto* self = const_cast<CGridCtrlTable*>(this);
  GV_DISPINFO info;
  info.item.row = row;
  info.item.col = col;
  info.item.mask = ~0U;
  // The kept extra bits come first; selection, fixed area and focus are worked out afresh from the
  // grid and added below.
  info.item.nState = state;
  info.item.nMargin = self->GetDefaultCell(row < GetFixedRowCount(), col < GetFixedColumnCount())->GetMargin();
  info.item.nFormat = source->GetFormat();
  info.item.iImage = source->GetImage();
  info.item.crFgClr = source->GetTextClr();
  info.item.crBkClr = source->GetBackClr();
  info.item.crBkClr2 = source->GetBackClr2();
  info.item.nGradient = source->GetGradient();
  info.item.lParam = source->GetData();
  if (font) info.item.lfFont = *font;
  if (IsCellSelected(row, col)) info.item.nState |= GVIS_SELECTED;
  if (row < GetFixedRowCount()) info.item.nState |= GVIS_FIXED | GVIS_FIXEDROW;
  if (col < GetFixedColumnCount()) info.item.nState |= GVIS_FIXED | GVIS_FIXEDCOL;
  if (GetFocusCell() == CCellID(row, col)) info.item.nState |= GVIS_FOCUSED;
  // With the callback set, GetDisplayInfo passes the record on to the owner itself, so the request
  // is sent from here only when there is no callback. The cell is filled afterwards, so that it
  // receives what both have changed.
  if (GRIDCALLBACK callback = GetCallbackFunc()) callback(&info, GetCallbackParam());
  else SendDisplayRequestToParent(&info);
  target->SetState(info.item.nState);
  target->SetFormat(info.item.nFormat);
  target->SetImage(info.item.iImage);
  target->SetTextClr(info.item.crFgClr);
  target->SetBackClr(info.item.crBkClr);
  target->SetBackClr2(info.item.crBkClr2);
  target->SetGradient(info.item.nGradient);
  target->SetData(info.item.lParam);
  target->SetFont(&info.item.lfFont);
  target->SetMargin(info.item.nMargin);
  target->SetText(info.item.strText);
  target->SetGrid(self);
  return target;
}

int CGridCtrlTable::GetDisplayInfo(GV_DISPINFO* info) const {
  if (!m_pTable || m_arColumns.IsEmpty() || !IsValid(info->item.row, info->item.col)) return 0;
  // Both are negative in the fixed area: k < 0 is a row heading, d < 0 with k >= 0 a column label,
  // and the rest are table cells.
  const int d = info->item.row - GetFixedRowCount();
  const int k = info->item.col - GetFixedColumnCount();
  auto* self = const_cast<CGridCtrlTable*>(this);
  auto bold = [&] {
    info->item.lfFont = *self->GetDefaultCell(false, false)->GetFont();
    info->item.lfFont.lfWeight = FW_BOLD;
  };
  if (k < 0) {
    info->item.nFormat = kRightFormat;
    // The corner stays blank, and the headings count from 1: table row 0 shows "1".
    if (d < 0) info->item.strText.Empty();
    else info->item.strText.Format("%-d", d + 1);
    if (info->item.row == GetFocusCell().row) bold();
  } else if (d < 0) {
    info->item.nFormat = kCentreFormat;
    info->item.strText = m_pTable->GetLabelAt(static_cast<int>(m_arColumns[k]));
    bold();
  } else {
    if (d >= m_pTable->GetNbRows()) return 0;  // the table shrank before a Refresh
    const int c = static_cast<int>(m_arColumns[k]);
    CSqlField* field = m_pTable->GetColumn(c);
    const bool numeric = field && field->GetValue() && field->GetValue()->IsNumeric();
    info->item.nFormat = numeric ? kRightFormat : kLeftFormat;
    info->item.strText = m_pTable->GetStringAt(c, d);
    // Odd rows fade from grey to white.
    info->item.crBkClr = d % 2 == 0 ? RGB(255, 255, 255) : RGB(230, 230, 230);
    info->item.crBkClr2 = RGB(255, 255, 255);
    // When the grid does not track the focus cell, the bit that BuildCell set is removed so that
    // the cell is not shown as focused.
    if (!GetTrackFocusCell()) info->item.nState &= ~GVIS_FOCUSED;
  }
  // The owner comes last, so its text, colours or format replace those filled in above. The early
  // returns skip it, so it is not asked about a row the table no longer has.
  SendDisplayRequestToParent(info);
  return 1;
}

CGridCellBase* CGridCtrlTable::GetCellByName(int row, const char* name) const {
  if (!m_pTable) return nullptr;
  const int c = m_pTable->FindColumn(name);
  for (int i = 0; c >= 0 && i < m_arColumns.GetSize(); ++i)
    if (static_cast<int>(m_arColumns[i]) == c) return GetCell(row, GetFixedColumnCount() + i);
  return nullptr;
}

BOOL CGridCtrlTable::SetItemText(int row, int col, LPCTSTR text) {
  if (!m_pTable || !IsDataRow(row) || !IsDataColumn(col)) return FALSE;
  const int d = row - GetFixedRowCount();
  const int c = TableColumnOf(col);
  // The grid may still count rows that the table has lost, so being a data row of the grid is not
  // enough to write.
  if (d >= m_pTable->GetNbRows() || c < 0) return FALSE;
  m_pTable->SetStringAt(c, d, text ? text : "");  // a text that does not parse still counts as written
  return TRUE;
}

BOOL CGridCtrlTable::SetItemTextFmt(int row, int col, LPCTSTR format, ...) {
  CString text;
  va_list args;
  va_start(args, format);
  text.FormatV(format, args);
  va_end(args);
  return SetItemText(row, col, text);
}

BOOL CGridCtrlTable::SetItemState(int row, int col, UINT state) {
  if (!IsValid(row, col)) return FALSE;
  const bool selected = IsCellSelected(row, col);
  // The base class is called only when the selection changes. m_nSelectedRow holds the grid row,
  // not the table row, of the latest cell selected here, and any deselection resets it to -1.
  if (selected && !(state & GVIS_SELECTED)) {
    CGridCtrl::SetItemState(row, col, state);
    m_nSelectedRow = -1;
  } else if (!selected && (state & GVIS_SELECTED)) {
    CGridCtrl::SetItemState(row, col, state);
    m_nSelectedRow = row;
  }
  // Only cells with extra bits have an entry; GetCell reads a missing entry as 0, so a state
  // without extra bits erases it.
  const DWORD extra = state & ~kTrackedBits;
  if (extra) m_mapCellState[CellKey(row, col)] = extra;
  else m_mapCellState.erase(CellKey(row, col));
  return TRUE;
}

bool CGridCtrlTable::SetCellObject(int row, int col, CGridCellBase* cell) {
  // On false the caller still owns the cell; on true the grid does, and deletes it when it is
  // replaced or the grid goes. The cell must be non-null and allocated with new.
  if (!m_pTable || !IsDataRow(row) || !IsDataColumn(col) || TableColumnOf(col) < 0) return false;
  CString key;
  key.Format("%s|%d", m_pTable->GetColumnNameAt(TableColumnOf(col)).GetString(), row - GetFixedRowCount());
  auto it = m_mapCellObjects.find(key);
  if (it != m_mapCellObjects.end()) {
    // An edit in progress may be using the old object, so it is ended before the object is
    // deleted.
    if (it->second == m_pEditCell) EndEditing();
    delete it->second;
  }
  m_mapCellObjects[key] = cell;
  cell->SetGrid(this);
  return true;
}

bool CGridCtrlTable::SetColumnCell(const char* name, CGridCellBase* cell) {
  if (!m_pTable || m_pTable->FindColumn(name) < 0) return false;
  // Ownership passes as in SetCellObject. Objects set for single cells of this column stay in the
  // map and keep precedence over this one.
  auto it = m_mapCellObjects.find(CString(name));
  if (it != m_mapCellObjects.end()) {
    if (it->second == m_pEditCell) EndEditing();
    delete it->second;
  }
  m_mapCellObjects[CString(name)] = cell;
  cell->SetGrid(this);
  return true;
}

bool CGridCtrlTable::SetColumnCellAt(int col, CGridCellBase* cell) {
  if (!m_pTable || TableColumnOf(col) < 0) return false;
  return SetColumnCell(m_pTable->GetColumnNameAt(TableColumnOf(col)), cell);
}

void CGridCtrlTable::DeleteCellObjects() {
  if (m_pEditCell) EndEditing();
  for (auto& entry : m_mapCellObjects) delete entry.second;
  m_mapCellObjects.clear();
}

namespace {

CGridCellBase* NewCell(const CRuntimeClass* cls) {
  if (!cls) return nullptr;
  CObject* object = cls->CreateObject();
  // The runtime class may build something other than a grid cell, or nothing at all; the object is
  // then discarded and the callers report failure.
  auto* cell = dynamic_cast<CGridCellBase*>(object);
  if (!cell) delete object;
  return cell;
}

}  // namespace

BOOL CGridCtrlTable::SetCellType(int row, int col, const CRuntimeClass* cls) {
  CGridCellBase* cell = NewCell(cls);
  if (!cell) return FALSE;
  if (SetCellObject(row, col, cell)) return TRUE;
  // The cell was refused, so it still belongs to this method.
  delete cell;
  return FALSE;
}

BOOL CGridCtrlTable::SetColumnCellType(const char* name, const CRuntimeClass* cls) {
  CGridCellBase* cell = NewCell(cls);
  if (!cell) return FALSE;
  if (SetColumnCell(name, cell)) return TRUE;
  delete cell;
  return FALSE;
}

BOOL CGridCtrlTable::SetColumnCellTypeAt(int col, const CRuntimeClass* cls) {
  CGridCellBase* cell = NewCell(cls);
  if (!cell) return FALSE;
  if (SetColumnCellAt(col, cell)) return TRUE;
  delete cell;
  return FALSE;
}

// ---- rows and columns

int CGridCtrlTable::InsertRow(LPCTSTR heading, int row) {
  if (!m_pTable) return -1;
  // A negative row appends to both the table and the grid. Inserting needs an existing data row,
  // so the position just past the last row is refused and has to be asked for as -1.
  if (row < 0) {
    m_pTable->AddRow();
    return CGridCtrl::InsertRow(heading, -1);
  }
  if (!IsDataRow(row)) return -1;
  m_pTable->AddRow(nullptr, row - GetFixedRowCount());
  return CGridCtrl::InsertRow(heading, row);
}

BOOL CGridCtrlTable::DeleteRow(int row) {
  if (!m_pTable || row < GetFixedRowCount()) return FALSE;
  // The grid goes first because it can refuse, in which case the table keeps its row. The check
  // below covers a grid row that the table had already lost.
  if (!CGridCtrl::DeleteRow(row)) return FALSE;
  const int d = row - GetFixedRowCount();
  if (d < m_pTable->GetNbRows()) m_pTable->RemoveRows(d);
  return TRUE;
}

bool CGridCtrlTable::MoveRow(int from, int to) {
  if (!m_pTable || !IsDataRow(from) || !IsDataRow(to)) return false;
  if (from == to) return true;
  const int F = GetFixedRowCount();
  if (from - F >= m_pTable->GetNbRows() || to - F > m_pTable->GetNbRows()) return false;
  // The values are saved in the table's record before the row is removed, for the AddRow that puts
  // them back.
  m_pTable->GetRow(from - F)->CopyTo(m_pTable->GetRecord());
  m_pTable->RemoveRows(from - F);
  // Removing the row shifts those below it up by one. With one fixed row, moving grid row 2 to 5
  // removes table row 1 and inserts at 5 - 1 - 1 = 3, just before the row that was at 5.
  m_pTable->AddRow(nullptr, to - F - (from < to ? 1 : 0));
  return true;
}

bool CGridCtrlTable::MoveColumn(int from, int to) {
  const int G = GetFixedColumnCount();
  // The target may equal the column count, which moves the column to the end.
  if (!IsDataColumn(from) || to < G || to > GetColumnCount()) return false;
  if (from == to) return true;
  // As with rows, a move to the right loses one place to the removal: from 2 to 5 lands at 4. The
  // width is moved the same way, so that it stays with its column.
  const int at = to - (from < to ? 1 : 0);
  const unsigned column = m_arColumns[from - G];
  const int width = m_arColWidths[static_cast<size_t>(from)];
  m_arColumns.RemoveAt(from - G);
  m_arColumns.InsertAt(at - G, column);
  m_arColWidths.erase(m_arColWidths.begin() + from);
  m_arColWidths.insert(m_arColWidths.begin() + at, width);
  return true;
}

void CGridCtrlTable::RefreshRowCount(int tableRow) {
  if (!m_pTable) return;
  const int F = GetFixedRowCount();
  // The count is brought in step before selecting, because the row asked for may have just been
  // added to the table.
  if (GetRowCount() != F + m_pTable->GetNbRows()) SetRowCount(F + m_pTable->GetNbRows());
  if (tableRow >= 0) {
    const int col = GetFocusCell().col >= 0 ? GetFocusCell().col : 0;
    SetSelectionStartCell(CCellID(F + tableRow, col));
    SelectRows(CCellID(F + tableRow, col));
  }
  // A negative row leaves the selection as it is.
}

void CGridCtrlTable::SetFocusRow(int tableRow) {
  if (!m_pTable || tableRow < 0 || tableRow >= m_pTable->GetNbRows()) return;
  const int F = GetFixedRowCount();
  if (GetRowCount() != F + m_pTable->GetNbRows()) SetRowCount(F + m_pTable->GetNbRows());
  const int col = GetFocusCell().col >= 0 ? GetFocusCell().col : 0;
  // The row count was adjusted first so that the grid already has this row when it scrolls to it
  // and focuses it.
  EnsureVisible(F + tableRow, col);
  SetFocusCell(F + tableRow, col);
}

void CGridCtrlTable::SetAllSelected(bool on) {
  if (on) {
    SetSelectedRange(GetFixedRowCount(), GetFixedColumnCount(), GetRowCount() - 1, GetColumnCount() - 1);
  } else {
    m_nSelectedRow = -1;
    ResetSelectedRange();
  }
}

int CGridCtrlTable::GetSelectedRow() const {
  // Turns the grid row kept by SetItemState into a table row: with one fixed row, 5 becomes 4. The
  // unset value -1 lies below the fixed rows and stays -1.
  return m_nSelectedRow < GetFixedRowCount() ? -1 : m_nSelectedRow - GetFixedRowCount();
}

void CGridCtrlTable::Refresh() {
  if (m_pTable) {
    SetColumnCount(GetFixedColumnCount() + m_arColumns.GetSize());
    SetRowCount(GetFixedRowCount() + m_pTable->GetNbRows());
    // The table may have shrunk, and a remembered row beyond the new end would point past its
    // data.
    if (m_nSelectedRow >= GetRowCount()) m_nSelectedRow = -1;
  }
  CGridCtrl::Refresh();
}

BOOL CGridCtrlTable::SortItems(int col, BOOL ascending, LPARAM) {
  if (!m_pTable || m_arColumns.IsEmpty()) return FALSE;
  if (GetSortColumn() >= 0) RedrawCell(0, GetSortColumn());
  SetSortColumn(col);
  RedrawCell(0, col);
  SetSortAscending(ascending);
  // An open edit is ended before the rows change places, since its cell is known by grid position
  // and would afterwards stand for another table row. The focus is cleared for the same reason.
  if (IsEditing()) EndEditing();
  SetFocusCell(-1, -1);
  const int c = TableColumnOf(col);
  if (c < 0) return FALSE;
  // The table's direction 0 is ascending: the grid's flag means what it says.
  const int columns[] = {c, -1};
  const int directions[] = {ascending ? 0 : 1, -1};
  // Both lists end with -1; here they hold a single column and its direction.
  m_pTable->HeapSortRows(columns, directions);
  return TRUE;
}
