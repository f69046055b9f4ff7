// The system's in-memory table: a column record and rows of typed cells.
//
// The column record has a second role: its field values are the table's
// current-row buffer. Rows are appended from it, loaded into it, and the
// engines fetch each result row into it before it becomes a row.
//
// Getters answer a column or row out of range with a neutral value (empty
// text, 0, null, or true for the null tests); setters answer false for an
// unknown column and raise CInvalidArgException for a row out of range.
// Column numbers and row numbers are 0-based; names are matched exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Collections.h"
#include "sql/SqlColumnStore.h"
#include "sql/SqlForeignKey.h"
#include "sql/SqlRecord.h"

class CSqlCollation;
class CSqlEngine;
class CSqlFilterArray;

// One row: a cell per column, in column order, and the row flags. A row of
// a table has its cells in the table's column arrays (see SqlColumnStore.h)
// and keeps only the cells past the table's columns; a row of no table
// owns every cell.
class CSqlRow : public CObject {
  DECLARE_DYNAMIC(CSqlRow)

 public:
  enum : uint8_t { kMarked = 0x01 };

  CSqlRow() = default;
  // A cell holding a copy of each field's value.
  explicit CSqlRow(const CSqlRecord& record);
  CSqlRow(const CSqlRow&) = delete;
  CSqlRow& operator=(const CSqlRow&) = delete;

  int GetSize() const;
  // CInvalidArgException out of range.
  CSqlData* GetValueAt(int i) const;
  CSqlCell& GetCell(int i);
  // The row takes ownership of the value.
  void Add(CSqlData* value) { m_cells.emplace_back(value); }
  // A row of a table inserts and removes only cells past the table's
  // columns (the table inserts and removes columns); CInvalidArgException
  // otherwise.
  void InsertAt(int i, CSqlData* value);
  void RemoveAt(int i, int count = 1);
  void Reserve(int cells) { m_cells.reserve(cells > 0 ? cells : 0); }

  // Cell i into field i for every field of the record.
  void CopyTo(CSqlRecord& record) const;
  // Field i into cell i for every field of the record.
  void CopyFrom(const CSqlRecord& record);

  uint8_t GetFlags() const { return m_flags; }
  void SetFlags(uint8_t flags) { m_flags = flags; }
  bool IsMarked() const { return (m_flags & kMarked) != 0; }
  void SetMarked(bool on) { m_flags = on ? (m_flags | kMarked) : (m_flags & ~kMarked); }

  // Where the row's cells are in its table's column arrays; -1 for a row
  // of no table.
  int GetSlot() const { return m_slot; }

 private:
  friend class CSqlMatrix;
  void Check(int i) const;
  int StoredCells() const { return m_store ? m_store->GetColumnCount() : 0; }

  // Every cell for a row of no table; the cells past the columns otherwise.
  std::vector<CSqlCell> m_cells;
  CSqlColumnStore* m_store = nullptr;
  int m_slot = -1;
  uint8_t m_flags = 0;
};

// The rows of a table, which it owns, and their cells' column arrays.
class CSqlMatrix : public CObject {
 public:
  CSqlMatrix() = default;
  CSqlMatrix(const CSqlMatrix&) = delete;
  CSqlMatrix& operator=(const CSqlMatrix&) = delete;
  ~CSqlMatrix() override { RemoveAll(); }

  int GetSize() const { return static_cast<int>(m_slots.size()); }
  // CInvalidArgException out of range. A row's object is made when it is
  // first asked for: rows read, sorted and copied by the table alone hold
  // none (a heap object of each row of a large table came to a third of it).
  CSqlRow* GetAt(int i) const;
  CSqlRow* operator[](int i) const { return GetAt(i); }
  // Row i's cells (those past the columns included), its cell as a lasting
  // value, and its cells into a record, without making its object.
  int CellCount(int i) const { return RowObject(i) ? RowObject(i)->GetSize() : m_store.GetColumnCount(); }
  CSqlData* ValueAt(int i, int column) const;
  void CopyTo(int i, CSqlRecord& record) const;
  // Takes ownership; a row of no table moves its cells into the arrays.
  int Add(CSqlRow* row);
  // Takes ownership; i is clamped to the ends by the callers.
  void InsertAt(int i, CSqlRow* row);
  // Deletes the rows.
  void RemoveAt(int i, int count = 1);
  // Deletes every row, the last first.
  void RemoveAll();
  // Gives a row back to the caller without deleting it; it takes its cells.
  CSqlRow* Detach(int i);
  void Swap(int a, int b) {
    if (!m_rows.empty()) std::swap(m_rows[a], m_rows[b]);
    std::swap(m_slots[a], m_slots[b]);
  }
  void Reserve(int n);
  // The arrays' room cut to the rows held.
  void Fit();
  // Puts the rows in the order of the row numbers (a permutation of them).
  void Reorder(const std::vector<int>& order);
  // The slot of each row in row order, beside the rows: a cell is found
  // without reading its row object. Unchecked.
  int SlotAt(int i) const { return m_slots[i]; }
  const std::vector<int>& Slots() const { return m_slots; }

  CSqlColumnStore& GetStore() { return m_store; }
  const CSqlColumnStore& GetStore() const { return m_store; }
  // A new row at i (clamped to the ends) with a new slot, whose cells are
  // the caller's to fill, or null ones; the slot is returned.
  int InsertNewSlot(int i, bool nullCells = false);
  // Keeps the rows whose flag is set, in their order, and deletes the others.
  void Keep(const std::vector<bool>& keep);

 private:
  void Absorb(CSqlRow* row);
  // Row i's object, or null when it was never asked for.
  CSqlRow* RowObject(int i) const { return m_rows.empty() ? nullptr : m_rows[i]; }
  // The objects' list made, a null for each row, when the first is asked for.
  void MakeRowList() const {
    if (m_rows.empty()) m_rows.assign(m_slots.size(), nullptr);
  }

  CSqlColumnStore m_store;
  // Empty while no row's object was asked for (a large table read whole
  // holds none); else one per row, null for a row whose object was never
  // asked for.
  mutable std::vector<CSqlRow*> m_rows;
  std::vector<int> m_slots;  // row i's slot, its object's too
};

// A run of rows with equal keys, first and last row inclusive.
class CSqlGroup : public CObject {
 public:
  CSqlGroup(int first, int last) : m_first(first), m_last(last) {}
  int m_first;
  int m_last;
};

// The groups of one grouping, in row order.
class CSqlGroupBy : public COwnedArray<CSqlGroup> {};

class CSqlGroupIndex : public CObject {
 public:
  CSqlGroupIndex(CSqlGroupBy* groups, const char* columns) : m_groups(groups), m_columns(columns) {}
  CSqlGroupBy* GetGroups() const { return m_groups.get(); }
  // The key column names, separated by ",".
  const CString& GetColumns() const { return m_columns; }

 private:
  std::unique_ptr<CSqlGroupBy> m_groups;
  CString m_columns;
};

// A table's groupings, numbered from 0 in creation order.
class CSqlGroupByIndex : public COwnedArray<CSqlGroupIndex> {
 public:
  // Deletes one grouping; later ones move down by one number.
  void RemoveIndex(int index) { RemoveAt(index); }
};

// The aggregate codes of GroupAggregate.
enum SqlAggregateOp : int {
  SqlAggregateCount = 0,
  SqlAggregateSum = 1,
  SqlAggregateAvg = 2,
  SqlAggregateMax = 3,
  SqlAggregateMin = 4,
  SqlAggregateProd = 5,
};

class CSqlTable : public CObject {
  DECLARE_DYNAMIC(CSqlTable)

 public:
  explicit CSqlTable(const char* name = nullptr);
  // No name; the columns are a deep copy of the record (with its values).
  explicit CSqlTable(const CSqlRecord& record);
  // Name, second name, tag, columns, keys and foreign keys; the rows too
  // when withRows. Group indexes are not copied.
  CSqlTable(const CSqlTable& source, bool withRows = true);
  CSqlTable& operator=(const CSqlTable&) = delete;
  ~CSqlTable() override;

  CString GetName() const { return m_name; }
  void SetName(const char* name) { m_name = name; }
  const CString& GetSecondName() const { return m_secondName; }
  void SetSecondName(const char* name) { m_secondName = name; }
  int32_t GetTag() const { return m_tag; }
  void SetTag(int32_t tag) { m_tag = tag; }
  int GetNbRows() const { return m_rows.GetSize(); }
  int GetNbColumns() const { return m_columns.GetSize(); }

  // The column record, which is also the current-row buffer.
  CSqlRecord& GetRecord() { return m_columns; }
  const CSqlRecord& GetRecord() const { return m_columns; }
  CSqlMatrix& GetRows() { return m_rows; }
  const CSqlMatrix& GetRows() const { return m_rows; }
  CSqlRow* GetRow(int r) const { return m_rows.GetAt(r); }
  CSqlGroupByIndex& GetGroupIndexes() { return m_groupIndexes; }
  COwnedArray<CForeignKey>& GetForeignKeys() { return m_foreignKeys; }
  const COwnedArray<CForeignKey>& GetForeignKeys() const { return m_foreignKeys; }
  const CUIntArray& GetKeyColumns() const { return m_keyColumns; }

  // A new table without a name or rows, with copies of the columns.
  CSqlTable* CloneStructure() const;
  // The listed columns (ended by -1), in list order, with every row.
  CSqlTable* SelectColumns(const int* columns) const;

  // Typed cell access. Texts are formatted and parsed with the column's
  // display format. A row out of range gives the column's label here.
  virtual CString GetStringAt(int column, int row) const;
  CString GetString(const char* name, int row) const;
  // The cell's value itself, or null.
  CSqlData* GetValueAt(int column, int row) const;
  CSqlData* GetValue(const char* name, int row) const;
  // The integer accessors below read and write the cells of the column
  // arrays in place (see CSqlColumnStore::ReadLong), the value classes
  // being asked only for the other cells.
  bool IsNullAt(int column, int row) const {
    if (InStore(column, row)) return m_rows.GetStore().IsNull(column, m_rows.SlotAt(row));
    return IsNullCell(column, row);
  }
  bool IsNull(const char* name, int row) const;
  int16_t GetShort(const char* name, int row) const;
  int32_t GetLongAt(int column, int row) const {
    int32_t value;
    if (InStore(column, row) &&
        m_rows.GetStore().ReadLong(column, m_rows.SlotAt(row), value) != CSqlColumnStore::kNotRaw)
      return value;
    return GetLongCell(column, row);
  }
  // The cell's long, or ifNull for a null cell or one out of range: one
  // lookup where a caller would test IsNullAt first.
  int32_t GetLongAt(int column, int row, int32_t ifNull) const {
    int32_t value;
    if (InStore(column, row)) {
      switch (m_rows.GetStore().ReadLong(column, m_rows.SlotAt(row), value)) {
        case CSqlColumnStore::kRawSet: return value;
        case CSqlColumnStore::kRawNull: return ifNull;
        case CSqlColumnStore::kNotRaw: break;
      }
    }
    return GetLongCell(column, row, ifNull);
  }
  int32_t GetLong(const char* name, int row) const;
  double GetDoubleAt(int column, int row) const;
  double GetDouble(const char* name, int row) const;
  bool SetStringAt(int column, int row, const char* text);
  bool SetString(const char* name, int row, const char* text);
  // SetStringAt through the cell's SetChecked: false when there is no such
  // cell, or its value refuses the text (the cell left as it was).
  bool SetStringCheckedAt(int column, int row, const char* text);
  bool SetStringChecked(const char* name, int row, const char* text);
  bool SetShortAt(int column, int row, int16_t value);
  bool SetShort(const char* name, int row, int16_t value);
  bool SetLongAt(int column, int row, int32_t value) {
    if (InStore(column, row) && m_rows.GetStore().WriteLong(column, m_rows.SlotAt(row), value)) return true;
    return SetLongCell(column, row, value);
  }
  bool SetLong(const char* name, int row, int32_t value);
  bool SetDoubleAt(int column, int row, double value);
  bool SetDouble(const char* name, int row, double value);
  bool SetNullAt(int column, int row);
  bool SetNull(const char* name, int row);
  bool IsRowNull(int row) const;
  // The cell for reading at once, without an object of its own: valid
  // until the next call on the table. Null out of range.
  const CSqlData* ViewAt(int column, int row) const;
  // The Compare of two cells of the column (GetValueAt(column, a)->Compare).
  int CompareAt(int column, int rowA, int rowB) const;
  // The cell takes the value: through its CopyTo when both are of one
  // class, through the storage text otherwise.
  bool SetValueAt(int column, int row, const CSqlData& value);
  // SetValueAt(column, row, *source.ViewAt(sourceColumn, sourceRow)); the
  // bytes of the cell copied where both cells are of one class in their
  // column arrays.
  bool SetValueAt(int column, int row, const CSqlTable& source, int sourceColumn, int sourceRow);
  // SetValueAt(column, row, source, sourceColumn, sourceRow) for each pair
  // of rows (row here, source row) in turn; the column's checks made once.
  void SetValuesAt(int column, const CSqlTable& source, int sourceColumn,
                   const std::vector<std::pair<int, int>>& rows);

  // Columns.
  int FindColumn(const char* name) const { return m_columns.Find(name); }
  CSqlField* GetColumn(int column) const;
  CString GetColumnNameAt(int column) const;
  void SetColumnNameAt(int column, const char* name);
  CString GetLabelAt(int column) const;
  void SetLabelAt(int column, const char* label);
  void SetLabel(const char* name, const char* label);
  CString GetDistanceLabel() const;
  CString GetFormatAt(int column) const;
  CString GetFormat(const char* name) const;
  void SetFormatAt(int column, const char* format);
  void SetFormat(const char* name, const char* format);
  CString GetTypeNameAt(int column) const;
  CString GetTypeName(const char* name) const;
  void SetColumnFlags(const char* name, int32_t remove, int32_t add);
  // Resizes the column's value and deletes every row.
  bool SetColumnSize(const char* name, int size);
  // The table takes ownership of the field (also when the insertion fails).
  int AddColumn(CSqlField* field);
  bool InsertColumn(int position, CSqlField* field);
  // Copies of the record's fields, renamed prefix + name + suffix.
  bool InsertColumns(int position, const CSqlRecord& record, const char* prefix = "",
                     const char* suffix = "");
  void RemoveColumns(int position, int count = 1);
  // Room in every row for this many cells, so that columns added one by one
  // do not grow each row again and again.
  void ReserveColumns(int count);
  bool CopyColumn(int destination, int source);
  int SetColumnNull(int column);
  // The column takes a new value class (the table owns the value when true;
  // the caller keeps it when false). Values pass through the storage text.
  bool ChangeColumnType(int column, CSqlData* value);

  // Rows.
  // A new row from the record (the column record when null) at the position,
  // clamped to the ends; missing trailing fields give null cells.
  bool AddRow(const CSqlRecord* record = nullptr, int position = 0x7fffffff);
  // A new last row whose every cell is null, to be filled cell by cell
  // (no record filled and copied); its number.
  int AddNullRow();
  // A new last row whose every cell the caller writes into the column
  // arrays (GetRows().GetStore()) at the slot returned: a reader that has
  // its values at hand, without a record between.
  int AddRowSlot();
  bool CopyRowsTo(CSqlTable& target, int position) const;
  void RemoveRows(int position, int count = 1);
  void RemoveAllRows() { m_rows.RemoveAll(); }
  void SetNbRows(int count);
  // The row's values into the record (the column record when null).
  void LoadRow(int row, CSqlRecord* record = nullptr);
  CString GetRowText(int row) const;
  int FindRow(int column, const char* text) const;
  // Binary search over rows sorted ascending on the column.
  int FindRowSorted(int column, const CSqlData* value) const;

  // Sorting, ranking and grouping.
  // Items "name [ASC|DESC]" separated by ","; null cells sort last.
  void Sort(const char* sortList);
  // Fills both arrays, each ended by -1.
  void ParseSortList(const char* sortList, std::vector<int>& columns,
                     std::vector<int>& directions) const;
  void SortAt(int column, int direction);
  // Both arrays ended by -1; direction 0 ascending, other descending.
  void HeapSortRows(const int* columns, const int* directions);
  // The order HeapSortRows gives, as row numbers; the rows stay in place.
  // The keys are read once into contiguous arrays and compared raw.
  std::vector<int> SortedOrder(const int* columns, const int* directions) const;
  // Puts the rows in the order of the row numbers (a permutation of them).
  void ReorderRows(const std::vector<int>& order);
  void Shuffle();
  // Competition ranks of the sort keys' display texts into the target
  // column; only the rows of the filter (every row without one) count.
  // Texts are built only where the raw values leave the answer open.
  void Rank(int target, const char* sortList, bool keepOrder = false, const char* filter = nullptr);
  // A grouping of consecutive equal keys (columns ended by -1); its number.
  int GroupBy(const int* columns);
  // The column numbers of names separated by ",", ended by -1.
  std::vector<int> ParseColumnList(const char* list) const;
  // One row per group with its keys and aggregates; null for an unknown
  // index. The caller owns the result.
  CSqlTable* GroupAggregate(int groupIndex, const int* operations, const int* columns) const;
  // The distinct values of one column, sorted, nulls last; null for an
  // unknown column. With a collation, texts it takes as equal are one value
  // (the first in the sorted order). The caller owns the result.
  CSqlTable* SelectDistinct(int column, const CSqlCollation* collation = nullptr) const;

  // Filters and keys.
  // Appends the conditions of the text; false when it is not a filter (what
  // was appended before the failure stays).
  bool ParseFilter(const char* filterText, CSqlFilterArray& filters) const;
  bool EvaluateFilter(int row, const CSqlFilterArray& filters) const;
  // Copies of the rows that satisfy the filter; null when it does not parse.
  CSqlTable* Select(const char* filterText) const;
  int MarkRows(const char* filterText);
  int MarkAllRows();
  // Column numbers ended by -1.
  void SetKeyColumns(const int* columns);
  void SetKeyColumnsFromFlags();
  CString KeyColumnNames() const;
  // Sorts the table by its keys and gives "Order By " and their names.
  CString OrderByKeys();
  // " Where " and one condition per key column, from the row's cells (the
  // column record for a negative row).
  CString BuildWhereKey(int row) const;
  // Reads the database row of the column record's key into the column
  // record through the engine (the registry's current engine, for the
  // system's tables); false when no row has that key.
  static bool SelectByKey(CSqlTable* table, CSqlEngine* engine);

 private:
  bool ColumnExists(int column) const { return column >= 0 && column < GetNbColumns(); }
  // A cell of the column arrays (the columns that every row has).
  bool InStore(int column, int row) const {
    return static_cast<unsigned>(row) < static_cast<unsigned>(m_rows.GetSize()) &&
           static_cast<unsigned>(column) < static_cast<unsigned>(m_rows.GetStore().GetColumnCount());
  }
  // The typed accessors through the cell's value object.
  bool IsNullCell(int column, int row) const;
  int32_t GetLongCell(int column, int row) const;
  int32_t GetLongCell(int column, int row, int32_t ifNull) const;
  bool SetLongCell(int column, int row, int32_t value);
  bool RowExists(int row) const { return row >= 0 && row < GetNbRows(); }
  // The field's display format, or null when empty.
  const char* FormatOf(int column) const;
  // The cell for a setter: null for an unknown column, CInvalidArgException
  // for a row out of range. CommitCell stores what was set.
  CSqlData* CellForSet(int column, int row) const;
  void CommitCell(int column, int row, const CSqlData& cell);
  // The view of an existing cell; CInvalidArgException for a column that
  // the rows lack.
  CSqlData& CellView(int column, int row) const;
  // Column arrays for the fields that the record gained directly (an
  // engine filling an empty table's record).
  void SyncColumns();
  // Every row's cell of a new column of the arrays becomes the value.
  void FillColumn(int column, const CSqlData& value);
  // Row i's cells from the record, as AddRow makes them: the fields past
  // the columns become cells of its own.
  void FillRow(int row, const CSqlRecord& record);

  CString m_name;
  CString m_secondName;
  int32_t m_tag = 0;
  CSqlRecord m_columns;
  CSqlMatrix m_rows;
  CSqlGroupByIndex m_groupIndexes;
  COwnedArray<CForeignKey> m_foreignKeys;
  CUIntArray m_keyColumns;
};

// Pieces of a text between separators (Algorithms of the list parsers): two
// separators in a row give an empty piece, a trailing separator none.
void SplitString(const char* text, CStringArray& pieces, char separator, bool trim);

// "Update <table> Set " and the assignments of the first fieldCount fields
// (all when negative), key columns left out unless all.
CString BuildUpdateSql(const CSqlRecord& record, const char* table, int fieldCount, bool all);
// "Insert Into <table> (" and the names of the non-null fields (all when
// all) ")".
CString BuildInsertHead(const char* table, const CSqlRecord& record, bool all);
// " VALUES (" and the SQL literals of the record's fields ")", null fields
// left out unless includeNulls, so that it follows BuildInsertHead's names.
CString BuildInsertValues(const CSqlRecord& record, bool includeNulls);
