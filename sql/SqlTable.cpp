/*
 * Keeps a table's cells by column in a store, where a row is a slot number, while a matrix holds
 * the order of the slots. Row objects are made only when needed or handed in, and hold the cells
 * that lie past the store's columns. Reads borrow a view of a cell; writes change the view and
 * commit it to the store. The column record doubles as the current row and as the buffer for
 * moving rows, so several methods overwrite its values. SyncColumns has to run before a row is
 * added, so that the store has an array for each field.
 */
#include "sql/SqlTable.h"

#include <algorithm>

#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"

IMPLEMENT_DYNAMIC(CSqlRow, CObject)
IMPLEMENT_DYNAMIC(CSqlTable, CObject)
IMPLEMENT_DYNAMIC(CForeignKey, CObject)

// ---- foreign keys ----------------------------------------------------------

CForeignKey::CForeignKey(unsigned column, CSqlTable* referencedTable, unsigned referencedColumn)
    : m_referencedTable(referencedTable) {
  m_columns.Add(column);
  m_referencedColumns.Add(referencedColumn);
}

CForeignKey::CForeignKey(const CForeignKey& other)
    : CObject(other), m_referencedTable(other.m_referencedTable), m_reserved(other.m_reserved) {
  m_columns.Copy(other.m_columns);
  m_referencedColumns.Copy(other.m_referencedColumns);
  m_thirdColumns.Copy(other.m_thirdColumns);
}

CForeignKey::~CForeignKey() = default;

// ---- rows -----------------------------------------------------------------

CSqlRow::CSqlRow(const CSqlRecord& record) {
  int n = record.GetSize();
  m_cells.reserve(n);
  for (int i = 0; i < n; ++i) m_cells.emplace_back(record.GetField(i)->GetValue()->New());
}

// A row's cells come in two runs: first those in its slot of the store, then its own in m_cells.
// With 3 stored cells and 2 of its own, index 4 is m_cells[1].
int CSqlRow::GetSize() const { return StoredCells() + static_cast<int>(m_cells.size()); }

void CSqlRow::Check(int i) const {
  if (i < 0 || i >= GetSize()) AfxThrowInvalidArgException();
}

CSqlData* CSqlRow::GetValueAt(int i) const {
  Check(i);
  const int stored = StoredCells();
  if (i < stored) return m_store->Lasting(i, m_slot);
  return m_cells[i - stored].GetValue();
}

CSqlCell& CSqlRow::GetCell(int i) {
  Check(i);
  const int stored = StoredCells();
  if (i < stored) return m_store->Cell(i, m_slot);
  return m_cells[i - stored];
}

// Takes ownership of the value even when the position is refused, hence the delete before the
// throw. New cells can go only after the stored ones, whose places are columns shared by the whole
// matrix.
void CSqlRow::InsertAt(int i, CSqlData* value) {
  const int stored = StoredCells();
  if (i < stored || i > GetSize()) {
    delete value;
    AfxThrowInvalidArgException();
  }
  m_cells.insert(m_cells.begin() + (i - stored), CSqlCell(value));
}

void CSqlRow::RemoveAt(int i, int count) {
  if (i < 0 || count < 0 || count > GetSize() - i) AfxThrowInvalidArgException();
  const int stored = StoredCells();
  if (i < stored && count > 0) AfxThrowInvalidArgException();
  m_cells.erase(m_cells.begin() + (i - stored), m_cells.begin() + (i - stored) + count);
}

void CSqlRow::CopyTo(CSqlRecord& record) const {
  int n = record.GetSize();
  if (n > GetSize()) AfxThrowInvalidArgException();
  const int stored = StoredCells();
  for (int i = 0; i < n; ++i) {
    CSqlData& target = *record.GetField(i)->GetValue();
    if (i < stored)
      m_store->View(i, m_slot).CopyTo(target);
    else
      m_cells[i - stored].GetValue()->CopyTo(target);
  }
}

void CSqlRow::CopyFrom(const CSqlRecord& record) {
  int n = record.GetSize();
  if (n > GetSize()) AfxThrowInvalidArgException();
  const int stored = StoredCells();
  for (int i = 0; i < n; ++i) {
    const CSqlData& source = *record.GetField(i)->GetValue();
    if (i < stored) {
      CSqlData& cell = m_store->View(i, m_slot);
      source.CopyTo(cell);
      // The view may be a loaded object apart from the stored cell, so the new value has to be
      // committed.
      m_store->Commit(i, m_slot, cell);
    } else {
      source.CopyTo(*m_cells[i - stored].GetValue());
    }
  }
}

// ---- matrix ---------------------------------------------------------------

CSqlRow* CSqlMatrix::GetAt(int i) const {
  if (i < 0 || i >= GetSize()) AfxThrowInvalidArgException();
  MakeRowList();
  // The reference points into the list, so the row object made on the first request is kept and
  // later calls return the same one. The matrix owns it and deletes it with the row.
  CSqlRow*& row = m_rows[i];
  if (!row) {
    row = new CSqlRow;
    row->m_store = const_cast<CSqlColumnStore*>(&m_store);
    row->m_slot = m_slots[i];
  }
  return row;
}

CSqlData* CSqlMatrix::ValueAt(int i, int column) const {
  if (i < 0 || i >= GetSize()) AfxThrowInvalidArgException();
  // A row without an object is read from the store directly, which spares making one. A column
  // outside the store goes through the row object, whose Check throws if there is no such cell.
  if (RowObject(i) || column < 0 || column >= m_store.GetColumnCount()) return GetAt(i)->GetValueAt(column);
  return const_cast<CSqlColumnStore&>(m_store).Lasting(column, m_slots[i]);
}

void CSqlMatrix::CopyTo(int i, CSqlRecord& record) const {
  if (i < 0 || i >= GetSize()) AfxThrowInvalidArgException();
  if (CSqlRow* row = RowObject(i)) {
    row->CopyTo(record);
    return;
  }
  const int n = record.GetSize();
  if (n > m_store.GetColumnCount()) AfxThrowInvalidArgException();
  for (int c = 0; c < n; ++c) m_store.View(c, m_slots[i]).CopyTo(*record.GetField(c)->GetValue());
}

// Moves a free-standing row into a new slot. A row of 5 cells entering a store of 3 columns gives
// up cells 0 to 2; the other two move to the front of m_cells and still answer to indexes 3 and 4.
// A row with too few cells leaves the rest as NewSlot set them up.
void CSqlMatrix::Absorb(CSqlRow* row) {
  if (row->m_store) return;
  // The row's own cells become the cells of its slot, objects and all, so
  // that what a caller holds of them stays valid.
  const int slot = m_store.NewSlot();
  const int columns = m_store.GetColumnCount();
  const int n = std::min(columns, static_cast<int>(row->m_cells.size()));
  for (int c = 0; c < n; ++c) m_store.Adopt(c, slot, row->m_cells[c].Release());
  row->m_cells.erase(row->m_cells.begin(), row->m_cells.begin() + n);
  row->m_store = &m_store;
  row->m_slot = slot;
}

// m_rows is either empty or exactly as long as m_slots. MakeRowList runs before either vector
// grows, so that both gain one entry and stay parallel. Absorb comes first because it gives the
// row its slot.
int CSqlMatrix::Add(CSqlRow* row) {
  Absorb(row);
  MakeRowList();
  m_rows.push_back(row);
  m_slots.push_back(row->m_slot);
  return GetSize() - 1;
}

void CSqlMatrix::InsertAt(int i, CSqlRow* row) {
  Absorb(row);
  i = std::clamp(i, 0, GetSize());
  MakeRowList();
  m_rows.insert(m_rows.begin() + i, row);
  m_slots.insert(m_slots.begin() + i, row->m_slot);
}

// Returns the slot, not the row's position. If no list of row objects is in use, none is started;
// otherwise a null entry keeps it in step with m_slots until GetAt makes the object.
int CSqlMatrix::InsertNewSlot(int i, bool nullCells) {
  const int slot = nullCells ? m_store.NewNullSlot() : m_store.NewSlot();
  i = std::clamp(i, 0, GetSize());
  if (!m_rows.empty()) m_rows.insert(m_rows.begin() + i, nullptr);
  m_slots.insert(m_slots.begin() + i, slot);
  return slot;
}

void CSqlMatrix::RemoveAt(int i, int count) {
  if (i < 0 || count < 0 || count > GetSize() - i) AfxThrowInvalidArgException();
  for (int k = i; k < i + count; ++k) {
    m_store.FreeSlot(m_slots[k]);
    delete RowObject(k);
  }
  if (!m_rows.empty()) m_rows.erase(m_rows.begin() + i, m_rows.begin() + i + count);
  m_slots.erase(m_slots.begin() + i, m_slots.begin() + i + count);
}

void CSqlMatrix::RemoveAll() {
  while (!m_rows.empty()) {
    delete m_rows.back();
    m_rows.pop_back();
  }
  m_slots.clear();
  m_store.Clear();
}

// Hands the row to the caller, who then owns it. GetAt checks the index and makes the list that
// the erase relies on. Stored cells are released in column order ahead of the row's own, so each
// keeps its index. With m_store cleared, Absorb can take the row in again.
CSqlRow* CSqlMatrix::Detach(int i) {
  CSqlRow* row = GetAt(i);
  m_rows.erase(m_rows.begin() + i);
  m_slots.erase(m_slots.begin() + i);
  std::vector<CSqlCell> cells;
  const int columns = m_store.GetColumnCount();
  cells.reserve(columns + row->m_cells.size());
  for (int c = 0; c < columns; ++c) cells.emplace_back(m_store.Release(c, row->m_slot));
  for (CSqlCell& cell : row->m_cells) cells.emplace_back(cell.Release());
  m_store.FreeSlot(row->m_slot);
  row->m_cells = std::move(cells);
  row->m_store = nullptr;
  row->m_slot = -1;
  return row;
}

void CSqlMatrix::Reserve(int n) {
  if (!m_rows.empty()) m_rows.reserve(n > 0 ? n : 0);
  m_slots.reserve(n > 0 ? n : 0);
  m_store.Reserve(n);
}

void CSqlMatrix::Fit() {
  m_rows.shrink_to_fit();
  m_slots.shrink_to_fit();
  m_store.Fit();
}

// order[k] is the present position of the row that is to be at k: slots {7, 8, 9} with order {2,
// 0, 1} become {9, 7, 8}. No cell moves. Each row has to be named exactly once, since one left out
// would vanish without its slot being freed.
void CSqlMatrix::Reorder(const std::vector<int>& order) {
  std::vector<int> slots;
  slots.reserve(order.size());
  for (int r : order) slots.push_back(m_slots[r]);
  m_slots = std::move(slots);
  if (m_rows.empty()) return;
  std::vector<CSqlRow*> rows;
  rows.reserve(order.size());
  for (int r : order) rows.push_back(m_rows[r]);
  m_rows = std::move(rows);
}

// Compacts m_slots in place: k never passes r, so an entry is read before it can be overwritten.
// Slots {4, 5, 6} with flags true, false, true become {4, 6}, and slot 5 is freed. Row objects go
// to a separate list because RowObject still reads m_rows during the loop.
void CSqlMatrix::Keep(const std::vector<bool>& keep) {
  const bool objects = !m_rows.empty();
  std::vector<CSqlRow*> kept;
  if (objects) kept.reserve(m_rows.size());
  size_t k = 0;
  for (size_t r = 0; r < m_slots.size(); ++r) {
    if (keep[r]) {
      if (objects) kept.push_back(m_rows[r]);
      m_slots[k++] = m_slots[r];
    } else {
      m_store.FreeSlot(m_slots[r]);
      delete RowObject(static_cast<int>(r));
    }
  }
  m_rows = std::move(kept);
  m_slots.resize(k);
}

// ---- construction ---------------------------------------------------------

CSqlTable::CSqlTable(const char* name) : m_name(name) {}

CSqlTable::CSqlTable(const CSqlRecord& record) : m_columns(record) { SyncColumns(); }

CSqlTable::CSqlTable(const CSqlTable& source, bool withRows)
    : CObject(source),
      m_name(source.m_name),
      m_secondName(source.m_secondName),
      m_tag(source.m_tag),
      m_columns(source.m_columns) {
  SyncColumns();
  if (withRows) {
    m_rows.Reserve(source.GetNbRows());
    for (int r = 0; r < source.GetNbRows(); ++r) {
      // Each source row is loaded into this table's own column record, which AddRow takes when it
      // is given no record.
      source.m_rows.CopyTo(r, m_columns);
      AddRow(nullptr, GetNbRows());
    }
    // The loop left the last row's values in the column record; this brings back the source's
    // current row.
    m_columns.CopyValues(source.m_columns);
  }
  m_keyColumns.Copy(source.m_keyColumns);
  for (int i = 0; i < source.m_foreignKeys.GetSize(); ++i)
    m_foreignKeys.Add(new CForeignKey(*source.m_foreignKeys.GetAt(i)));
}

CSqlTable::~CSqlTable() = default;

// Adds the arrays the store lacks at the end: with 2 arrays and 4 fields, columns 2 and 3 are
// added and filled for the rows already there. Only the counts are compared, so a field placed in
// the middle needs its array inserted at the same position, as InsertColumn does.
void CSqlTable::SyncColumns() {
  CSqlColumnStore& store = m_rows.GetStore();
  for (int c = store.GetColumnCount(); c < GetNbColumns(); ++c) {
    const CSqlData& value = *m_columns.GetField(c)->GetValue();
    store.InsertColumn(c, value);
    FillColumn(c, value);
  }
}

void CSqlTable::FillColumn(int column, const CSqlData& value) {
  CSqlColumnStore& store = m_rows.GetStore();
  if (store.PutEverywhere(column, value)) return;
  for (int slot : m_rows.Slots()) store.Put(column, slot, value);
}

// Carries over the columns, but not the name, the keys or the rows. The caller owns the result.
CSqlTable* CSqlTable::CloneStructure() const {
  auto* table = new CSqlTable;
  for (int i = 0; i < GetNbColumns(); ++i) table->m_columns.AddField(new CSqlField(*GetColumn(i)));
  table->SyncColumns();
  return table;
}

// The list ends at -1: {3, 0, -1} gives a table whose columns 0 and 1 are columns 3 and 0 here.
// The unique_ptr frees the half-built table if an unknown column throws.
CSqlTable* CSqlTable::SelectColumns(const int* columns) const {
  auto table = std::make_unique<CSqlTable>();
  std::vector<int> list;
  for (const int* c = columns; *c != -1; ++c) {
    if (!ColumnExists(*c)) AfxThrowInvalidArgException();
    list.push_back(*c);
    table->InsertColumn(table->GetNbColumns(), new CSqlField(*GetColumn(*c)));
  }
  CSqlRecord& record = table->m_columns;
  table->m_rows.Reserve(GetNbRows());
  for (int j = 0; j < GetNbRows(); ++j) {
    for (size_t k = 0; k < list.size(); ++k)
      CellView(list[k], j).CopyTo(*record.GetField(static_cast<int>(k))->GetValue());
    table->AddRow(&record, j);
  }
  return table.release();
}

// ---- typed access ---------------------------------------------------------

const char* CSqlTable::FormatOf(int column) const {
  const CString& format = m_columns.GetField(column)->GetFormat();
  return format.IsEmpty() ? nullptr : format.GetString();
}

// A cell outside the store is the row's own value object, returned as it is. CommitCell does
// nothing for such a cell because changes have already reached it.
CSqlData& CSqlTable::CellView(int column, int row) const {
  if (!InStore(column, row)) return *m_rows.GetAt(row)->GetValueAt(column);
  return m_rows.GetStore().View(column, m_rows.SlotAt(row));
}

void CSqlTable::CommitCell(int column, int row, const CSqlData& cell) {
  if (!InStore(column, row)) return;
  m_rows.GetStore().Commit(column, m_rows.SlotAt(row), cell);
}

CString CSqlTable::GetStringAt(int column, int row) const {
  if (!ColumnExists(column)) return CString();
  // A row that does not exist, such as -1, reads as the column's label.
  if (!RowExists(row)) return m_columns.GetField(column)->GetLabel();
  // A text cell held in place is its text when no format applies, as its
  // class would format it: no value object is loaded for it.
  if (InStore(column, row) && !FormatOf(column)) {
    const char* text = nullptr;
    switch (m_rows.GetStore().ReadText(column, m_rows.SlotAt(row), text)) {
      case CSqlColumnStore::kRawNull: return CString();
      case CSqlColumnStore::kRawSet: return CString(text);
      case CSqlColumnStore::kNotRaw: break;
    }
  }
  CString out;
  CellView(column, row).Format(out, FormatOf(column));
  return out;
}

CString CSqlTable::GetString(const char* name, int row) const {
  return GetStringAt(m_columns.Find(name), row);
}

CSqlData* CSqlTable::GetValueAt(int column, int row) const {
  if (!ColumnExists(column) || !RowExists(row)) return nullptr;
  return m_rows.ValueAt(row, column);
}

CSqlData* CSqlTable::GetValue(const char* name, int row) const {
  return GetValueAt(m_columns.Find(name), row);
}

const CSqlData* CSqlTable::ViewAt(int column, int row) const {
  if (!ColumnExists(column) || !RowExists(row)) return nullptr;
  return &CellView(column, row);
}

int CSqlTable::CompareAt(int column, int rowA, int rowB) const {
  if (!ColumnExists(column) || !RowExists(rowA) || !RowExists(rowB)) AfxThrowInvalidArgException();
  const CSqlColumnStore& store = m_rows.GetStore();
  if (column >= store.GetColumnCount())
    return m_rows.GetAt(rowA)->GetValueAt(column)->Compare(*m_rows.GetAt(rowB)->GetValueAt(column));
  const CSqlData& a = store.View(column, m_rows.SlotAt(rowA));
  // Both cells are in the same column, so the second is read through OtherView and the view held
  // in a is left alone.
  return a.Compare(store.OtherView(column, m_rows.SlotAt(rowB)));
}

// Values of the same class are copied directly; others pass through their storage text. A missing
// column gives false, but a missing row throws, because CellForSet draws that line.
bool CSqlTable::SetValueAt(int column, int row, const CSqlData& value) {
  CSqlData* cell = CellForSet(column, row);
  if (!cell) return false;
  if (value.GetRuntimeClass() == cell->GetRuntimeClass()) {
    value.CopyTo(*cell);
  } else {
    CString text;
    value.ToString(text);
    cell->FromString(text);
  }
  CommitCell(column, row, *cell);
  return true;
}

bool CSqlTable::SetValueAt(int column, int row, const CSqlTable& source, int sourceColumn, int sourceRow) {
  if (InStore(column, row) && source.InStore(sourceColumn, sourceRow) &&
      m_rows.GetStore().CopyRaw(column, m_rows.SlotAt(row), source.m_rows.GetStore(), sourceColumn,
                                source.m_rows.SlotAt(sourceRow)))
    return true;
  const CSqlData* value = source.ViewAt(sourceColumn, sourceRow);
  if (!value) return false;
  return SetValueAt(column, row, *value);
}

void CSqlTable::SetValuesAt(int column, const CSqlTable& source, int sourceColumn,
                            const std::vector<std::pair<int, int>>& rows) {
  // Each pair is a row here and a row of the source. One pair outside the stores gives up the bulk
  // copy for the whole list, and the last loop sets the cells singly.
  std::vector<std::pair<int, int>> slots;
  slots.reserve(rows.size());
  bool inStore = true;
  for (const auto& [row, sourceRow] : rows) {
    if (!InStore(column, row) || !source.InStore(sourceColumn, sourceRow)) {
      inStore = false;
      break;
    }
    slots.emplace_back(m_rows.SlotAt(row), source.m_rows.SlotAt(sourceRow));
  }
  if (inStore && m_rows.GetStore().CopyRawCells(column, source.m_rows.GetStore(), sourceColumn, slots)) return;
  for (const auto& [row, sourceRow] : rows) SetValueAt(column, row, source, sourceColumn, sourceRow);
}

bool CSqlTable::IsNullCell(int column, int row) const {
  if (!ColumnExists(column) || !RowExists(row)) return true;
  const CSqlColumnStore& store = m_rows.GetStore();
  if (column >= store.GetColumnCount()) return m_rows.GetAt(row)->GetValueAt(column)->IsNull();
  return store.IsNull(column, m_rows.SlotAt(row));
}

bool CSqlTable::IsNull(const char* name, int row) const { return IsNullAt(m_columns.Find(name), row); }

int16_t CSqlTable::GetShort(const char* name, int row) const {
  const CSqlData* value = ViewAt(m_columns.Find(name), row);
  return value ? value->GetShort() : 0;
}

int32_t CSqlTable::GetLongCell(int column, int row) const {
  const CSqlData* value = ViewAt(column, row);
  return value ? value->GetLong() : 0;
}

int32_t CSqlTable::GetLongCell(int column, int row, int32_t ifNull) const {
  // ifNull stands in for a missing cell as well as a null one. The overload without it gives 0 for
  // a missing cell and leaves a null one to the value's GetLong.
  const CSqlData* value = ViewAt(column, row);
  return value && !value->IsNull() ? value->GetLong() : ifNull;
}

int32_t CSqlTable::GetLong(const char* name, int row) const { return GetLongAt(m_columns.Find(name), row); }

double CSqlTable::GetDoubleAt(int column, int row) const {
  const CSqlData* value = ViewAt(column, row);
  return value ? value->GetDouble() : 0.0;
}

double CSqlTable::GetDouble(const char* name, int row) const {
  return GetDoubleAt(m_columns.Find(name), row);
}

CSqlData* CSqlTable::CellForSet(int column, int row) const {
  if (!ColumnExists(column)) return nullptr;
  if (!RowExists(row)) AfxThrowInvalidArgException();
  return &CellView(column, row);
}

bool CSqlTable::SetStringAt(int column, int row, const char* text) {
  // A fixed-capacity text cell of the column arrays is written in place, as
  // its class's Set writes it (which takes no format).
  if (text && InStore(column, row) && m_rows.GetStore().WriteText(column, m_rows.SlotAt(row), text)) return true;
  CSqlData* cell = CellForSet(column, row);
  if (!cell) return false;
  cell->Set(text, FormatOf(column));
  CommitCell(column, row, *cell);
  return true;
}

bool CSqlTable::SetString(const char* name, int row, const char* text) {
  return SetStringAt(m_columns.Find(name), row, text);
}

bool CSqlTable::SetStringCheckedAt(int column, int row, const char* text) {
  CSqlData* cell = CellForSet(column, row);
  // A refused text returns before the commit, so the store gets nothing.
  if (!cell || !cell->SetChecked(text, FormatOf(column))) return false;
  CommitCell(column, row, *cell);
  return true;
}

bool CSqlTable::SetStringChecked(const char* name, int row, const char* text) {
  return SetStringCheckedAt(m_columns.Find(name), row, text);
}

// The typed setters share these steps: get the cell, set it with the column's format, and commit.
// Without the commit, a change made to a loaded view would not reach the store.
bool CSqlTable::SetShortAt(int column, int row, int16_t value) {
  CSqlData* cell = CellForSet(column, row);
  if (!cell) return false;
  cell->Set(value, FormatOf(column));
  CommitCell(column, row, *cell);
  return true;
}

bool CSqlTable::SetShort(const char* name, int row, int16_t value) {
  return SetShortAt(m_columns.Find(name), row, value);
}

bool CSqlTable::SetLongCell(int column, int row, int32_t value) {
  CSqlData* cell = CellForSet(column, row);
  if (!cell) return false;
  cell->Set(value, FormatOf(column));
  CommitCell(column, row, *cell);
  return true;
}

bool CSqlTable::SetLong(const char* name, int row, int32_t value) {
  return SetLongAt(m_columns.Find(name), row, value);
}

bool CSqlTable::SetDoubleAt(int column, int row, double value) {
  CSqlData* cell = CellForSet(column, row);
  if (!cell) return false;
  cell->Set(value, FormatOf(column));
  CommitCell(column, row, *cell);
  return true;
}

bool CSqlTable::SetDouble(const char* name, int row, double value) {
  return SetDoubleAt(m_columns.Find(name), row, value);
}

bool CSqlTable::SetNullAt(int column, int row) {
  CSqlData* cell = CellForSet(column, row);
  if (!cell) return false;
  cell->SetNull(true);
  CommitCell(column, row, *cell);
  return true;
}

bool CSqlTable::SetNull(const char* name, int row) { return SetNullAt(m_columns.Find(name), row); }

bool CSqlTable::IsRowNull(int row) const {
  if (!RowExists(row)) return true;
  const int stored = m_rows.GetStore().GetColumnCount();
  const int slot = m_rows.SlotAt(row);
  for (int i = 0; i < m_rows.CellCount(row); ++i) {
    const bool null = i < stored ? m_rows.GetStore().IsNull(i, slot) : m_rows.ValueAt(row, i)->IsNull();
    if (!null) return false;
  }
  return true;
}

// ---- columns --------------------------------------------------------------

CSqlField* CSqlTable::GetColumn(int column) const {
  return ColumnExists(column) ? m_columns.GetField(column) : nullptr;
}

CString CSqlTable::GetColumnNameAt(int column) const {
  if (!ColumnExists(column)) column = 0;
  return m_columns.GetField(column)->GetName();
}

void CSqlTable::SetColumnNameAt(int column, const char* name) { m_columns.GetField(column)->SetName(name); }

CString CSqlTable::GetLabelAt(int column) const { return m_columns.GetField(column)->GetLabel(); }

void CSqlTable::SetLabelAt(int column, const char* label) { m_columns.GetField(column)->SetLabel(label); }

void CSqlTable::SetLabel(const char* name, const char* label) { SetLabelAt(m_columns.Find(name), label); }

CString CSqlTable::GetDistanceLabel() const { return GetLabelAt(m_columns.Find("Distance")); }

// A missing column has no format, as its cells read empty.
CString CSqlTable::GetFormatAt(int column) const {
  return ColumnExists(column) ? m_columns.GetField(column)->GetFormat() : CString();
}

CString CSqlTable::GetFormat(const char* name) const { return GetFormatAt(m_columns.Find(name)); }

void CSqlTable::SetFormatAt(int column, const char* format) { m_columns.GetField(column)->SetFormat(format); }

void CSqlTable::SetFormat(const char* name, const char* format) {
  int column = m_columns.Find(name);
  if (column >= 0) SetFormatAt(column, format);
}

CString CSqlTable::GetTypeNameAt(int column) const { return m_columns.GetField(column)->GetTypeName(); }

CString CSqlTable::GetTypeName(const char* name) const { return GetTypeNameAt(m_columns.Find(name)); }

void CSqlTable::SetColumnFlags(const char* name, int32_t remove, int32_t add) {
  int column = m_columns.Find(name);
  if (column < 0) return;
  CSqlField* field = m_columns.GetField(column);
  // Removal is applied last and wins: flags 1 with add 6 and remove 4 become 7 and then 3.
  field->SetFlags((field->GetFlags() | add) & ~remove);
}

bool CSqlTable::SetColumnSize(const char* name, int size) {
  const int column = m_columns.Find(name);
  CSqlField* field = m_columns.GetField(column);
  if (!field->GetValue()) return false;
  field->GetValue()->SetSize(size);
  // Changing the size empties the table, so the rebuilt array has no rows to fill. The size
  // belongs to the field's value, from which the store's array has to be made again.
  m_rows.RemoveAll();
  // The column's cells take the new size.
  CSqlColumnStore& store = m_rows.GetStore();
  if (column < store.GetColumnCount()) {
    store.RemoveColumns(column, 1);
    store.InsertColumn(column, *field->GetValue());
  }
  return true;
}

int CSqlTable::AddColumn(CSqlField* field) {
  SyncColumns();
  int column = m_columns.AddField(field);
  SyncColumns();
  return column;
}

// Takes ownership of the field in both outcomes: a bad position deletes it.
bool CSqlTable::InsertColumn(int position, CSqlField* field) {
  if (position < 0 || position > GetNbColumns()) {
    delete field;
    return false;
  }
  // The store has to be level with the record before the insertion. If it lagged, SyncColumns,
  // which goes by the counts, would later append arrays for the wrong fields.
  SyncColumns();
  m_columns.InsertAt(position, field);
  CSqlColumnStore& store = m_rows.GetStore();
  const CSqlData& value = *field->GetValue();
  store.InsertColumn(position, value);
  FillColumn(position, value);
  return true;
}

bool CSqlTable::InsertColumns(int position, const CSqlRecord& record, const char* prefix,
                              const char* suffix) {
  if (position < 0 || position > GetNbColumns()) return false;
  // The table's own columns grow while they are copied: copy from a snapshot.
  if (&record == &m_columns) {
    const CSqlRecord columns(record);
    return InsertColumns(position, columns, prefix, suffix);
  }
  for (int i = 0; i < record.GetSize(); ++i) {
    auto* copy = new CSqlField(*record.GetField(i));
    copy->SetName(CString(prefix) + copy->GetName() + suffix);
    if (!InsertColumn(position + i, copy)) return false;
  }
  return true;
}

void CSqlTable::RemoveColumns(int position, int count) {
  if (position > GetNbColumns()) return;
  if (position < 0 || count < 0 || count > GetNbColumns() - position) AfxThrowInvalidArgException();
  SyncColumns();
  // Removing from the array drops only the pointers, so the fields are deleted first. The store
  // loses the same range, which keeps column indexes equal in both.
  for (int i = position; i < position + count; ++i) delete m_columns.GetField(i);
  m_columns.RemoveAt(position, count);
  m_rows.GetStore().RemoveColumns(position, count);
}

void CSqlTable::ReserveColumns(int count) {
  // Columns are arrays of their own: adding one grows no row.
  (void)count;
}

bool CSqlTable::CopyColumn(int destination, int source) {
  if (!ColumnExists(destination) || !ColumnExists(source)) return false;
  for (int r = 0; r < GetNbRows(); ++r) {
    const CSqlData& from = CellView(source, r);
    CSqlData& to = destination == source ? const_cast<CSqlData&>(from) : CellView(destination, r);
    from.CopyTo(to);
    CommitCell(destination, r, to);
  }
  return true;
}

int CSqlTable::SetColumnNull(int column) {
  for (int r = 0; r < GetNbRows(); ++r) {
    CSqlData& cell = CellView(column, r);
    cell.SetNull(true);
    CommitCell(column, r, cell);
  }
  return GetNbRows();
}

bool CSqlTable::ChangeColumnType(int column, CSqlData* value) {
  if (value == nullptr || !ColumnExists(column)) return false;
  SyncColumns();
  CSqlField* field = m_columns.GetField(column);
  // The field's own value is converted too, and its text has to be read before SetValue replaces
  // it.
  CString text;
  field->GetValue()->ToString(text);
  value->FromString(text);
  field->SetValue(value);
  // Every cell through its storage text into a value of the new class.
  std::vector<CString> texts(GetNbRows());
  // The texts are gathered before the old array goes, because removing it takes the cells with it.
  // Each is then parsed by a fresh object of the new class.
  for (int r = 0; r < GetNbRows(); ++r) CellView(column, r).ToString(texts[r]);
  CSqlColumnStore& store = m_rows.GetStore();
  store.RemoveColumns(column, 1);
  store.InsertColumn(column, *value);
  for (int r = 0; r < GetNbRows(); ++r) {
    std::unique_ptr<CSqlData> cell(value->New());
    cell->FromString(texts[r]);
    store.Put(column, m_rows.SlotAt(r), *cell);
  }
  return true;
}

// ---- rows -----------------------------------------------------------------

void CSqlTable::FillRow(int row, const CSqlRecord& record) {
  CSqlColumnStore& store = m_rows.GetStore();
  const int slot = m_rows.SlotAt(row);
  const int columns = store.GetColumnCount();
  // With 4 columns, a record of 2 fills cells 0 and 1 and leaves 2 and 3 null; a record of 6 fills
  // the four columns and adds cells 4 and 5 to the row object.
  if (record.GetSize() < columns) {
    // Missing trailing fields give null cells of the columns' classes.
    for (int c = 0; c < columns; ++c) {
      std::unique_ptr<CSqlData> cell(m_columns.GetField(c)->GetValue()->New());
      cell->SetNull(true);
      if (c < record.GetSize()) record.GetField(c)->GetValue()->CopyTo(*cell);
      store.Put(c, slot, *cell);
    }
    return;
  }
  for (int c = 0; c < columns; ++c) store.Put(c, slot, *record.GetField(c)->GetValue());
  for (int c = columns; c < record.GetSize(); ++c) m_rows.GetAt(row)->Add(record.GetField(c)->GetValue()->New());
}

// Without a record the row takes the current row's values. A position out of range is clamped, so
// a large one appends. SyncColumns precedes the new slot, so that FillRow finds an array for each
// field.
bool CSqlTable::AddRow(const CSqlRecord* record, int position) {
  position = std::clamp(position, 0, GetNbRows());
  if (record == nullptr) record = &m_columns;
  SyncColumns();
  m_rows.InsertNewSlot(position);
  FillRow(position, *record);
  return true;
}

int CSqlTable::AddNullRow() {
  SyncColumns();
  m_rows.InsertNewSlot(GetNbRows(), true);
  return GetNbRows() - 1;
}

// No FillRow follows, so the cells stay as NewSlot set them up until they are written through the
// returned slot, which is not a row index.
int CSqlTable::AddRowSlot() {
  SyncColumns();
  return m_rows.InsertNewSlot(GetNbRows());
}

bool CSqlTable::CopyRowsTo(CSqlTable& target, int position) const {
  if (position > target.GetNbRows()) return false;
  CSqlRecord& source = const_cast<CSqlRecord&>(m_columns);
  for (int i = 0; i < GetNbRows(); ++i) {
    // Rows pass through this table's column record although the method is const, so its current
    // row ends as the last row copied. From position 5, three rows land at 5, 6 and 7.
    m_rows.CopyTo(i, source);
    target.AddRow(&source, position + i);
  }
  return true;
}

void CSqlTable::RemoveRows(int position, int count) { m_rows.RemoveAt(position, count); }

void CSqlTable::SetNbRows(int count) {
  if (count < 0) count = 0;
  if (GetNbRows() > count) {
    m_rows.RemoveAt(count, GetNbRows() - count);
  } else if (GetNbRows() < count) {
    // New rows copy the column record, so its values are set to null first, and the current row is
    // lost. Shrinking leaves it alone and removes rows from the end.
    m_columns.SetNullAll(true);
    m_rows.Reserve(count);
    while (GetNbRows() < count) AddRow(nullptr, GetNbRows());
  }
}

void CSqlTable::LoadRow(int row, CSqlRecord* record) {
  m_rows.CopyTo(row, record ? *record : m_columns);
}

// A missing row gives the column names instead, as in "Id|Name". A real row includes its own extra
// cells, so it can have more parts than there are columns.
CString CSqlTable::GetRowText(int row) const {
  CString text;
  if (!RowExists(row)) {
    for (int i = 0; i < GetNbColumns(); ++i) {
      if (i) text += '|';
      text += m_columns.GetField(i)->GetName();
    }
    return text;
  }
  const int stored = m_rows.GetStore().GetColumnCount();
  const int slot = m_rows.SlotAt(row);
  CString cell;
  for (int i = 0; i < m_rows.CellCount(row); ++i) {
    if (i) text += '|';
    const CSqlData& value = i < stored ? m_rows.GetStore().View(i, slot) : *m_rows.ValueAt(row, i);
    text += value.Format(cell, nullptr);
  }
  return text;
}

int CSqlTable::FindRow(int column, const char* text) const {
  // Compares the text with the column's format applied. A missing column reads as empty in each
  // row, so an empty text then matches row 0.
  for (int r = 0; r < GetNbRows(); ++r)
    if (GetStringAt(column, r) == text) return r;
  return -1;
}

// Binary search; the column has to be in ascending order under Compare. With 7 rows it tries row
// 3, then 5 or 1, then a neighbour of that. Among equal rows it returns the one it meets first,
// not necessarily the topmost.
int CSqlTable::FindRowSorted(int column, const CSqlData* value) const {
  int n = GetNbRows();
  if (n <= 0 || !value) return -1;
  auto compareAt = [&](int r) { return CellView(column, r).Compare(*value); };
  int step = (n + 1) / 2;
  int position = step - 1;
  for (;;) {
    int c = compareAt(position);
    if (c == 0) return position;
    if (step == 1) break;
    step = (step + 1) / 2;
    position += c < 0 ? step : -step;
    position = std::clamp(position, 0, n - 1);
  }
  // With an even count the steps can stop short of the last row. For 10, 20, 30, 40 and a search
  // for 40, the loop tries rows 1 and 2 and ends, so row 3 is tested here.
  if (n % 2 == 0 && compareAt(n - 1) == 0) return n - 1;
  return -1;
}

// ---- split ----------------------------------------------------------------

void SplitString(const char* text, CStringArray& pieces, char separator, bool trim) {
  // Empty pieces are kept except at the end: with separator ';', "a;;b" gives "a", "" and "b", and
  // "a;b;" gives "a" and "b". With trim, a last piece of blanks is dropped too. Null text gives no
  // pieces.
  pieces.RemoveAll();
  CString piece;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == separator) {
      if (trim) piece.Trim();
      pieces.Add(piece);
      piece.Empty();
    } else {
      piece += *p;
    }
  }
  if (trim) piece.Trim();
  if (!piece.IsEmpty()) pieces.Add(piece);
}

// Exist is asked first, and a false answer ends the call before the Select is built. The result
// goes into the table's column record, its current row, not into a new row.
bool CSqlTable::SelectByKey(CSqlTable* table, CSqlEngine* engine) {
  if (!engine || !table) return false;
  if (!engine->Exist(table, -1)) return false;
  CString sql = "Select * From " + table->GetName() + " " + table->BuildWhereKey(-1);
  return engine->Select(sql, &table->GetRecord(), nullptr);
}
