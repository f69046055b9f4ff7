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

void CSqlRow::Check(int i) const {
  if (i < 0 || i >= GetSize()) AfxThrowInvalidArgException();
}

CSqlData* CSqlRow::GetValueAt(int i) const {
  Check(i);
  return m_cells[i].GetValue();
}

CSqlCell& CSqlRow::GetCell(int i) {
  Check(i);
  return m_cells[i];
}

void CSqlRow::InsertAt(int i, CSqlData* value) {
  if (i < 0 || i > GetSize()) {
    delete value;
    AfxThrowInvalidArgException();
  }
  m_cells.insert(m_cells.begin() + i, CSqlCell(value));
}

void CSqlRow::RemoveAt(int i, int count) {
  if (i < 0 || count < 0 || count > GetSize() - i) AfxThrowInvalidArgException();
  m_cells.erase(m_cells.begin() + i, m_cells.begin() + i + count);
}

void CSqlRow::CopyTo(CSqlRecord& record) const {
  int n = record.GetSize();
  if (n > GetSize()) AfxThrowInvalidArgException();
  for (int i = 0; i < n; ++i) m_cells[i].GetValue()->CopyTo(*record.GetField(i)->GetValue());
}

void CSqlRow::CopyFrom(const CSqlRecord& record) {
  int n = record.GetSize();
  if (n > GetSize()) AfxThrowInvalidArgException();
  for (int i = 0; i < n; ++i) record.GetField(i)->GetValue()->CopyTo(*m_cells[i].GetValue());
}

// ---- matrix ---------------------------------------------------------------

CSqlRow* CSqlMatrix::GetAt(int i) const {
  if (i < 0 || i >= GetSize()) AfxThrowInvalidArgException();
  return m_rows[i];
}

int CSqlMatrix::Add(CSqlRow* row) {
  m_rows.push_back(row);
  return GetSize() - 1;
}

void CSqlMatrix::InsertAt(int i, CSqlRow* row) {
  i = std::clamp(i, 0, GetSize());
  m_rows.insert(m_rows.begin() + i, row);
}

void CSqlMatrix::RemoveAt(int i, int count) {
  if (i < 0 || count < 0 || count > GetSize() - i) AfxThrowInvalidArgException();
  for (int k = i; k < i + count; ++k) delete m_rows[k];
  m_rows.erase(m_rows.begin() + i, m_rows.begin() + i + count);
}

void CSqlMatrix::RemoveAll() {
  while (!m_rows.empty()) {
    delete m_rows.back();
    m_rows.pop_back();
  }
}

CSqlRow* CSqlMatrix::Detach(int i) {
  CSqlRow* row = GetAt(i);
  m_rows.erase(m_rows.begin() + i);
  return row;
}

void CSqlMatrix::Reorder(std::vector<CSqlRow*>&& order) { m_rows = std::move(order); }

// ---- construction ---------------------------------------------------------

CSqlTable::CSqlTable(const char* name) : m_name(name) {}

CSqlTable::CSqlTable(const CSqlRecord& record) : m_columns(record) {}

CSqlTable::CSqlTable(const CSqlTable& source, bool withRows)
    : CObject(source),
      m_name(source.m_name),
      m_secondName(source.m_secondName),
      m_tag(source.m_tag),
      m_columns(source.m_columns) {
  if (withRows) {
    m_rows.Reserve(source.GetNbRows());
    for (CSqlRow* row : source.m_rows.Rows()) {
      row->CopyTo(m_columns);
      m_rows.Add(new CSqlRow(m_columns));
    }
    m_columns.CopyValues(source.m_columns);
  }
  m_keyColumns.Copy(source.m_keyColumns);
  for (int i = 0; i < source.m_foreignKeys.GetSize(); ++i)
    m_foreignKeys.Add(new CForeignKey(*source.m_foreignKeys.GetAt(i)));
}

CSqlTable::~CSqlTable() = default;

CSqlTable* CSqlTable::CloneStructure() const {
  auto* table = new CSqlTable;
  for (int i = 0; i < GetNbColumns(); ++i) table->m_columns.AddField(new CSqlField(*GetColumn(i)));
  return table;
}

CSqlTable* CSqlTable::SelectColumns(const int* columns) const {
  auto table = std::make_unique<CSqlTable>();
  std::vector<int> list;
  for (const int* c = columns; *c != -1; ++c) {
    if (!ColumnExists(*c)) AfxThrowInvalidArgException();
    list.push_back(*c);
    table->InsertColumn(table->GetNbColumns(), new CSqlField(*GetColumn(*c)));
  }
  CSqlRecord& record = table->m_columns;
  for (int j = 0; j < GetNbRows(); ++j) {
    const CSqlRow* row = m_rows.GetAt(j);
    for (size_t k = 0; k < list.size(); ++k)
      row->GetValueAt(list[k])->CopyTo(*record.GetField(static_cast<int>(k))->GetValue());
    table->AddRow(&record, j);
  }
  return table.release();
}

// ---- typed access ---------------------------------------------------------

const char* CSqlTable::FormatOf(int column) const {
  const CString& format = m_columns.GetField(column)->GetFormat();
  return format.IsEmpty() ? nullptr : format.GetString();
}

CString CSqlTable::GetStringAt(int column, int row) const {
  if (!ColumnExists(column)) return CString();
  if (!RowExists(row)) return m_columns.GetField(column)->GetLabel();
  CString out;
  m_rows.GetAt(row)->GetValueAt(column)->Format(out, FormatOf(column));
  return out;
}

CString CSqlTable::GetString(const char* name, int row) const {
  return GetStringAt(m_columns.Find(name), row);
}

CSqlData* CSqlTable::GetValueAt(int column, int row) const {
  if (!ColumnExists(column) || !RowExists(row)) return nullptr;
  return m_rows.GetAt(row)->GetValueAt(column);
}

CSqlData* CSqlTable::GetValue(const char* name, int row) const {
  return GetValueAt(m_columns.Find(name), row);
}

bool CSqlTable::IsNullAt(int column, int row) const {
  const CSqlData* value = GetValueAt(column, row);
  return value == nullptr || value->IsNull();
}

bool CSqlTable::IsNull(const char* name, int row) const { return IsNullAt(m_columns.Find(name), row); }

int16_t CSqlTable::GetShort(const char* name, int row) const {
  const CSqlData* value = GetValue(name, row);
  return value ? value->GetShort() : 0;
}

int32_t CSqlTable::GetLongAt(int column, int row) const {
  const CSqlData* value = GetValueAt(column, row);
  return value ? value->GetLong() : 0;
}

int32_t CSqlTable::GetLongAt(int column, int row, int32_t ifNull) const {
  const CSqlData* value = GetValueAt(column, row);
  return value && !value->IsNull() ? value->GetLong() : ifNull;
}

int32_t CSqlTable::GetLong(const char* name, int row) const { return GetLongAt(m_columns.Find(name), row); }

double CSqlTable::GetDoubleAt(int column, int row) const {
  const CSqlData* value = GetValueAt(column, row);
  return value ? value->GetDouble() : 0.0;
}

double CSqlTable::GetDouble(const char* name, int row) const {
  return GetDoubleAt(m_columns.Find(name), row);
}

CSqlData* CSqlTable::CellForSet(int column, int row) const {
  if (!ColumnExists(column)) return nullptr;
  if (!RowExists(row)) AfxThrowInvalidArgException();
  return m_rows.GetAt(row)->GetValueAt(column);
}

bool CSqlTable::SetStringAt(int column, int row, const char* text) {
  CSqlData* cell = CellForSet(column, row);
  if (!cell) return false;
  cell->Set(text, FormatOf(column));
  return true;
}

bool CSqlTable::SetString(const char* name, int row, const char* text) {
  return SetStringAt(m_columns.Find(name), row, text);
}

bool CSqlTable::SetShortAt(int column, int row, int16_t value) {
  CSqlData* cell = CellForSet(column, row);
  if (!cell) return false;
  cell->Set(value, FormatOf(column));
  return true;
}

bool CSqlTable::SetShort(const char* name, int row, int16_t value) {
  return SetShortAt(m_columns.Find(name), row, value);
}

bool CSqlTable::SetLongAt(int column, int row, int32_t value) {
  CSqlData* cell = CellForSet(column, row);
  if (!cell) return false;
  cell->Set(value, FormatOf(column));
  return true;
}

bool CSqlTable::SetLong(const char* name, int row, int32_t value) {
  return SetLongAt(m_columns.Find(name), row, value);
}

bool CSqlTable::SetDoubleAt(int column, int row, double value) {
  CSqlData* cell = CellForSet(column, row);
  if (!cell) return false;
  cell->Set(value, FormatOf(column));
  return true;
}

bool CSqlTable::SetDouble(const char* name, int row, double value) {
  return SetDoubleAt(m_columns.Find(name), row, value);
}

bool CSqlTable::SetNullAt(int column, int row) {
  CSqlData* cell = CellForSet(column, row);
  if (!cell) return false;
  cell->SetNull(true);
  return true;
}

bool CSqlTable::SetNull(const char* name, int row) { return SetNullAt(m_columns.Find(name), row); }

bool CSqlTable::IsRowNull(int row) const {
  if (!RowExists(row)) return true;
  const CSqlRow* r = m_rows.GetAt(row);
  for (int i = 0; i < r->GetSize(); ++i)
    if (!r->GetValueAt(i)->IsNull()) return false;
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

CString CSqlTable::GetFormatAt(int column) const { return m_columns.GetField(column)->GetFormat(); }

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
  field->SetFlags((field->GetFlags() | add) & ~remove);
}

bool CSqlTable::SetColumnSize(const char* name, int size) {
  CSqlField* field = m_columns.GetField(m_columns.Find(name));
  if (!field->GetValue()) return false;
  field->GetValue()->SetSize(size);
  m_rows.RemoveAll();
  return true;
}

int CSqlTable::AddColumn(CSqlField* field) {
  int column = m_columns.AddField(field);
  for (CSqlRow* row : m_rows.Rows()) row->Add(field->GetValue()->New());
  return column;
}

bool CSqlTable::InsertColumn(int position, CSqlField* field) {
  if (position < 0 || position > GetNbColumns()) {
    delete field;
    return false;
  }
  m_columns.InsertAt(position, field);
  for (CSqlRow* row : m_rows.Rows()) row->InsertAt(position, field->GetValue()->New());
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
  for (int i = position; i < position + count; ++i) delete m_columns.GetField(i);
  m_columns.RemoveAt(position, count);
  for (CSqlRow* row : m_rows.Rows()) row->RemoveAt(position, count);
}

void CSqlTable::ReserveColumns(int count) {
  for (CSqlRow* row : m_rows.Rows()) row->Reserve(count);
}

bool CSqlTable::CopyColumn(int destination, int source) {
  if (!ColumnExists(destination) || !ColumnExists(source)) return false;
  for (CSqlRow* row : m_rows.Rows()) row->GetValueAt(source)->CopyTo(*row->GetValueAt(destination));
  return true;
}

int CSqlTable::SetColumnNull(int column) {
  for (CSqlRow* row : m_rows.Rows()) row->GetValueAt(column)->SetNull(true);
  return GetNbRows();
}

bool CSqlTable::ChangeColumnType(int column, CSqlData* value) {
  if (value == nullptr || !ColumnExists(column)) return false;
  CSqlField* field = m_columns.GetField(column);
  CString text;
  field->GetValue()->ToString(text);
  value->FromString(text);
  field->SetValue(value);
  for (CSqlRow* row : m_rows.Rows()) {
    CSqlCell& cell = row->GetCell(column);
    CSqlData* copy = value->New();
    cell.GetValue()->ToString(text);
    copy->FromString(text);
    cell.SetValue(copy);
  }
  return true;
}

// ---- rows -----------------------------------------------------------------

bool CSqlTable::AddRow(const CSqlRecord* record, int position) {
  position = std::clamp(position, 0, GetNbRows());
  if (record == nullptr) record = &m_columns;
  if (record->GetSize() < GetNbColumns()) {
    CSqlRecord padded(m_columns);
    padded.SetNullAll(true);
    padded.CopyValues(*record);
    m_rows.InsertAt(position, new CSqlRow(padded));
  } else {
    m_rows.InsertAt(position, new CSqlRow(*record));
  }
  return true;
}

bool CSqlTable::CopyRowsTo(CSqlTable& target, int position) const {
  if (position > target.GetNbRows()) return false;
  CSqlRecord& source = const_cast<CSqlRecord&>(m_columns);
  std::unique_ptr<CSqlRecord> padded;
  if (GetNbColumns() < target.GetNbColumns()) padded = std::make_unique<CSqlRecord>(target.m_columns);
  for (int i = 0; i < GetNbRows(); ++i) {
    m_rows.GetAt(i)->CopyTo(source);
    if (padded) {
      padded->SetNullAll(true);
      padded->CopyValues(source);
      target.m_rows.InsertAt(position + i, new CSqlRow(*padded));
    } else {
      target.m_rows.InsertAt(position + i, new CSqlRow(source));
    }
  }
  return true;
}

void CSqlTable::RemoveRows(int position, int count) { m_rows.RemoveAt(position, count); }

void CSqlTable::SetNbRows(int count) {
  if (count < 0) count = 0;
  if (GetNbRows() > count) {
    m_rows.RemoveAt(count, GetNbRows() - count);
  } else if (GetNbRows() < count) {
    m_columns.SetNullAll(true);
    m_rows.Reserve(count);
    while (GetNbRows() < count) m_rows.Add(new CSqlRow(m_columns));
  }
}

void CSqlTable::LoadRow(int row, CSqlRecord* record) {
  m_rows.GetAt(row)->CopyTo(record ? *record : m_columns);
}

CString CSqlTable::GetRowText(int row) const {
  CString text;
  if (!RowExists(row)) {
    for (int i = 0; i < GetNbColumns(); ++i) {
      if (i) text += '|';
      text += m_columns.GetField(i)->GetName();
    }
    return text;
  }
  const CSqlRow* r = m_rows.GetAt(row);
  CString cell;
  for (int i = 0; i < r->GetSize(); ++i) {
    if (i) text += '|';
    text += r->GetValueAt(i)->Format(cell, nullptr);
  }
  return text;
}

int CSqlTable::FindRow(int column, const char* text) const {
  for (int r = 0; r < GetNbRows(); ++r)
    if (GetStringAt(column, r) == text) return r;
  return -1;
}

int CSqlTable::FindRowSorted(int column, const CSqlData* value) const {
  int n = GetNbRows();
  if (n <= 0 || !value) return -1;
  auto cellAt = [&](int r) { return m_rows.GetAt(r)->GetValueAt(column); };
  int step = (n + 1) / 2;
  int position = step - 1;
  for (;;) {
    int c = cellAt(position)->Compare(*value);
    if (c == 0) return position;
    if (step == 1) break;
    step = (step + 1) / 2;
    position += c < 0 ? step : -step;
    position = std::clamp(position, 0, n - 1);
  }
  if (n % 2 == 0 && cellAt(n - 1)->Compare(*value) == 0) return n - 1;
  return -1;
}

// ---- split ----------------------------------------------------------------

void SplitString(const char* text, CStringArray& pieces, char separator, bool trim) {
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

bool CSqlTable::SelectByKey(CSqlTable* table, CSqlEngine* engine) {
  if (!engine || !table) return false;
  if (!engine->Exist(table, -1)) return false;
  CString sql = "Select * From " + table->GetName() + " " + table->BuildWhereKey(-1);
  return engine->Select(sql, &table->GetRecord(), nullptr);
}
