// The cells of a table's rows, column by column: each column one contiguous
// array of raw values (the bytes the value class keeps, a null bit per
// cell), texts of a fixed capacity in cells as wide as the longest text the
// column has held (never more than the capacity): a column of names
// declared 50 wide mostly holds a few letters. A column of numbers or dates
// whose cells all hold the same bytes (most often a column of nulls), the
// rows to come zeros, keeps those bytes once and no array until a cell
// takes other bytes.
// Rows are slot numbers into the arrays; a row keeps its slot while the
// rows are sorted, so only the row order moves.
//
// The behaviour of each value class stays in the class: a column holds two
// values of its class which are loaded with a cell's raw value, asked
// (format, compare, set, compute) and stored back. A caller that wants a
// cell of its own (GetValueAt, GetCell) gets a lasting value object, which
// from then on holds that cell instead of the array. Classes whose state is
// more than their bytes (growing texts, blobs, objects) keep every cell as
// such an object.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "sql/SqlData.h"

// One cell's value object.
class CSqlCell {
 public:
  CSqlCell() = default;
  explicit CSqlCell(CSqlData* value) : m_value(value) {}
  CSqlData* GetValue() const { return m_value.get(); }
  // Replaces the value, destroying the old one.
  void SetValue(CSqlData* value) { m_value.reset(value); }
  CSqlData* Release() { return m_value.release(); }

 private:
  std::unique_ptr<CSqlData> m_value;
};

class CSqlColumnStore {
 public:
  CSqlColumnStore() = default;
  CSqlColumnStore(const CSqlColumnStore&) = delete;
  CSqlColumnStore& operator=(const CSqlColumnStore&) = delete;

  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }

  // A column of the prototype's class (and capacity) at the position; the
  // live slots are filled by the caller.
  void InsertColumn(int position, const CSqlData& prototype);
  void RemoveColumns(int position, int count);
  // A slot for a new row: its cells hold whatever was there; the caller
  // fills each of them.
  int NewSlot();
  // A slot for a new row whose every cell is null.
  int NewNullSlot();
  // The row of the slot is gone: its lasting cells are destroyed.
  void FreeSlot(int slot);
  // Every slot freed, the arrays released.
  void Clear();
  void Reserve(int slots);
  // The room cut to the slots handed out, when none is free: a table read
  // whole keeps no room for rows that will not come.
  void Fit();

  // The cell becomes a copy of the value, as its copy constructor makes it.
  void Put(int column, int slot, const CSqlData& value);
  // The cell becomes null, as Put of a null value of the column's class
  // makes it (a cell in the arrays keeps zero bytes).
  void PutNull(int column, int slot);
  // Every slot of the column becomes a copy of the value, as Put makes it;
  // false (nothing done) when the value cannot be copied as bytes.
  bool PutEverywhere(int column, const CSqlData& value);
  // The cell becomes a copy of a cell of another store's column of the
  // same class, its bytes copied; false (nothing done) when either cell is
  // a lasting object or the classes differ.
  bool CopyRaw(int column, int slot, const CSqlColumnStore& from, int fromColumn, int fromSlot);
  // CopyRaw for each pair of slots (here, there) in turn, when no cell of
  // either column is a lasting object; false (nothing done) otherwise.
  bool CopyRawCells(int column, const CSqlColumnStore& from, int fromColumn,
                    const std::vector<std::pair<int, int>>& slots);
  // The cell takes the value object itself.
  void Adopt(int column, int slot, CSqlData* value);
  // The cell's value object, out of the store (the array cell is dropped).
  CSqlData* Release(int column, int slot);

  bool IsNull(int column, int slot) const {
    const Column& c = *m_columns[column];
    if (c.objectCount == 0 && c.width > 0) return c.nulls.Get(slot);
    return IsNullHeld(c, slot);
  }
  // The cell as a value of its class, for use at once: the column's own
  // value loaded with it, or its lasting object. Commit stores a change.
  CSqlData& View(int column, int slot) const {
    const Column& c = *m_columns[column];
    if (CSqlData* held = HeldObject(c, slot)) return *held;
    if (c.width > 0) Load(c, slot, *c.view);
    return *c.view;
  }
  // A second view of the column, so that two cells of it can be compared.
  CSqlData& OtherView(int column, int slot) const;
  void Commit(int column, int slot, const CSqlData& view);
  // A lasting value object of the cell.
  CSqlData* Lasting(int column, int slot);
  CSqlCell& Cell(int column, int slot);

  // The cells of the 32-bit integer classes (longs, ranks, race times) are
  // read and written here without their value object, as the class's
  // GetLong and Set(int32_t) would: kNotRaw when the class must do it. A
  // null cell gives what GetLong gives for it.
  enum RawLong : uint8_t { kNotRaw, kRawNull, kRawSet };
  RawLong ReadLong(int column, int slot, int32_t& value) const {
    const Column& c = *m_columns[column];
    if (c.longKind == LongKind::kNone || (c.objectCount > 0 && c.objects[slot].GetValue())) return kNotRaw;
    const bool null = c.nulls.Get(slot);
    if (null && c.longKind == LongKind::kChrono) {
      value = 0;
      return kRawNull;
    }
    std::memcpy(&value, CellBytes(c, slot), 4);
    return null ? kRawNull : kRawSet;
  }
  // A fixed-capacity text cell (CSqlChar, CSqlVarChar) read in place: its
  // bytes end with the text's terminator, and stay where they are until a
  // cell of the column is written or a row added. kNotRaw when the class
  // must do it.
  RawLong ReadText(int column, int slot, const char*& text) const {
    const Column& c = *m_columns[column];
    if (!c.fixedText || (c.objectCount > 0 && c.objects[slot].GetValue())) return kNotRaw;
    if (c.nulls.Get(slot)) return kRawNull;
    text = reinterpret_cast<const char*>(&c.bytes[static_cast<size_t>(slot) * c.width]);
    return kRawSet;
  }
  // A null cell of a 32-bit integer class holding the value that the
  // class's SetNull(true) leaves (0, or -1 for ranks).
  bool WriteLongNull(int column, int slot, int32_t value) {
    Column& c = *m_columns[column];
    if (c.longKind == LongKind::kNone || (c.objectCount > 0 && c.objects[slot].GetValue())) return false;
    WriteCell(c, slot, &value);
    c.nulls.Set(slot, true);
    return true;
  }
  // Whether WriteLong or WriteText leaves a cell as Put would leave it with
  // a value of the class (and capacity) of `like` set by Set(int32_t) or
  // Set(text).
  bool WritesLongsLike(int column, const CSqlData& like) const {
    const Column& c = *m_columns[column];
    return c.longKind != LongKind::kNone && typeid(like) == *c.type;
  }
  bool WritesTextsLike(int column, const CSqlData& like) const {
    const Column& c = *m_columns[column];
    return c.fixedText && typeid(like) == *c.type && like.GetSize() == c.capacity;
  }
  // How an engine's reader writes each column's cells, decided once for
  // the values of a record's fields: a 32-bit integer class's (kLong) and
  // a fixed-capacity text's (kText) in place, any other, and a column the
  // statement lacks (from `read` on), through the field. A kLong column's
  // null cell holds `nullLongs`, what the class's SetNull(true) leaves; the
  // fields of those columns are left null.
  enum class ReadWay : uint8_t { kThroughRecord, kLong, kText };
  struct ReadPlan {
    std::vector<ReadWay> ways;
    std::vector<int32_t> nullLongs;
  };
  template <class FieldValue>
  ReadPlan PlanRead(int columns, int read, FieldValue&& value) const {
    ReadPlan plan;
    plan.ways.assign(columns, ReadWay::kThroughRecord);
    plan.nullLongs.assign(columns, 0);
    for (int c = 0; c < read && c < columns; ++c) {
      CSqlData& v = value(c);
      if (WritesLongsLike(c, v)) {
        plan.ways[c] = ReadWay::kLong;
        v.SetNull(true);
        plan.nullLongs[c] = v.GetLong();
      } else if (WritesTextsLike(c, v)) {
        plan.ways[c] = ReadWay::kText;
      }
    }
    return plan;
  }
  // A fixed-capacity text cell written as CSqlChar's Set(text) would: an
  // empty text makes a null cell, a longer one is cut to the capacity.
  bool WriteText(int column, int slot, const char* text);
  bool WriteLong(int column, int slot, int32_t value) {
    Column& c = *m_columns[column];
    if (c.longKind == LongKind::kNone || (c.objectCount > 0 && c.objects[slot].GetValue())) return false;
    WriteCell(c, slot, &value);
    // A race time of 0 is no time.
    c.nulls.Set(slot, c.longKind == LongKind::kChrono && value == 0);
    return true;
  }

  // The raw array of a column whose cells are all in it, or null: the
  // width of a cell (for a text, the column's present width, its text
  // ending within it), the cells' bytes by slot and their null bits (slot
  // s is bit s % 8 of byte s / 8). A column without its array gives no
  // bytes: its cells below `filled` hold `fill`, the others zeros.
  struct RawColumn {
    const std::type_info* type;
    int width;
    const uint8_t* bytes;
    const uint8_t* nulls;
    const uint8_t* fill;
    int filled;
    bool IsNull(int slot) const { return (nulls[slot >> 3] >> (slot & 7)) & 1; }
    const uint8_t* Cell(int slot) const {
      if (bytes) return bytes + static_cast<size_t>(width) * slot;
      return slot < filled ? fill : kZeros;
    }
  };
  // A cell's worth of zeros, the widest being a date's parts.
  static const uint8_t kZeros[16];
  bool GetRaw(int column, RawColumn& raw) const;
  // The class of the cells of a column read through the arrays.
  const std::type_info& TypeOf(int column) const { return *m_columns[column]->type; }

  // Bytes held, for the benchmarks.
  size_t GetBytes() const;

 private:
  // How a 32-bit integer class sets a value: kPlain clears the null flag,
  // kChrono (race times) makes 0 a null cell.
  enum class LongKind : uint8_t { kNone, kPlain, kChrono };

  // A column's bytes or null flags: grown with realloc, which extends a
  // large block in place (remapping its pages) instead of copying it, and
  // a table read row by row grows its arrays many times.
  class Bytes {
   public:
    Bytes() = default;
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;
    ~Bytes() { std::free(m_data); }
    void Swap(Bytes& other) {
      std::swap(m_data, other.m_data);
      std::swap(m_size, other.m_size);
    }
    uint8_t& operator[](size_t i) { return m_data[i]; }
    const uint8_t& operator[](size_t i) const { return m_data[i]; }
    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }
    // At least n bytes, the new ones set to fill.
    void Grow(size_t n, uint8_t fill);
    // At most n bytes.
    void Shrink(size_t n);
    void Free() {
      std::free(m_data);
      m_data = nullptr;
      m_size = 0;
    }

   private:
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
  };

  // A column's null flags, a bit a slot: a byte each came to a fifth of a
  // table of numbers.
  class Bits {
   public:
    bool Get(size_t i) const { return (m_bytes[i >> 3] >> (i & 7)) & 1; }
    void Set(size_t i, bool on) {
      const auto mask = static_cast<uint8_t>(1u << (i & 7));
      uint8_t& byte = m_bytes[i >> 3];
      byte = on ? (byte | mask) : (byte & ~mask);
    }
    // Slots.
    size_t size() const { return m_size; }
    const uint8_t* data() const { return m_bytes.data(); }
    // At least n slots, the new ones set to fill.
    void Grow(size_t n, bool fill);
    // At most n slots.
    void Shrink(size_t n);
    // Every slot set to on.
    void Fill(bool on) {
      if (m_bytes.size() > 0) std::memset(&m_bytes[0], on ? 0xFF : 0, m_bytes.size());
    }
    void Free() {
      m_bytes.Free();
      m_size = 0;
    }

   private:
    Bytes m_bytes;
    size_t m_size = 0;
  };

  struct Column {
    std::unique_ptr<CSqlData> view;
    std::unique_ptr<CSqlData> otherView;
    const std::type_info* type = nullptr;
    int width = 0;  // 0: every cell is a lasting object
    // The bytes of the class's value: a text column's cells are at most
    // this wide, at least as wide as the longest text they hold.
    int capacity = 0;
    LongKind longKind = LongKind::kNone;
    bool fixedText = false;  // a CSqlChar or CSqlVarChar kept in the arena
    Bytes bytes;
    Bits nulls;
    // A column of numbers or dates without its array: the cells of the
    // slots below `filled` hold the bytes `fill`, the others zeros.
    uint8_t fill[16] = {};
    int filled = 0;
    // Empty, or one per slot: the cells that have a lasting object.
    std::vector<CSqlCell> objects;
    int objectCount = 0;
  };

  static void Load(const Column& c, int slot, CSqlData& value);
  // A column of numbers or dates that keeps its cells' bytes once.
  static bool HasNoArray(const Column& c) { return !c.fixedText && c.bytes.size() == 0; }
  // A number's or date's cell, for reading at once.
  static const uint8_t* CellBytes(const Column& c, int slot) {
    if (!HasNoArray(c)) return &c.bytes[static_cast<size_t>(slot) * c.width];
    return slot < c.filled ? c.fill : kZeros;
  }
  // A number's or date's cell takes the bytes: without the array while the
  // column's one pattern holds them, the array made first otherwise.
  // GCC, inlining this where a 4-byte number is written, warns of the
  // 8-byte branch that the column's width never takes there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
  void WriteCell(Column& c, int slot, const void* bytes) {
    if (HasNoArray(c) && KeepsWithoutArray(c, slot, bytes)) return;
    uint8_t* cell = &c.bytes[static_cast<size_t>(slot) * c.width];
    // The usual widths without a call: a table is read a cell at a time.
    switch (c.width) {
      case 4: std::memcpy(cell, bytes, 4); break;
      case 8: std::memcpy(cell, bytes, 8); break;
      default: std::memcpy(cell, bytes, c.width); break;
    }
  }
#pragma GCC diagnostic pop
  // False when the column's array had to be made (the bytes then not yet written).
  bool KeepsWithoutArray(Column& c, int slot, const void* bytes);
  // Whether the value's bytes are a cell of the column: its class, and for
  // a text its capacity.
  static bool IsLike(const Column& c, const CSqlData& value) {
    return typeid(value) == *c.type && (!c.fixedText || value.GetSize() == c.capacity);
  }
  static CSqlData* HeldObject(const Column& c, int slot) {
    return c.objectCount == 0 ? nullptr : c.objects[slot].GetValue();
  }
  bool IsNullHeld(const Column& c, int slot) const;
  void Grow(Column& c) const;
  // A text column's cells made wide enough for `bytes` (text and
  // terminator), the texts they hold moved along.
  static void Fit(Column& c, size_t bytes) {
    if (bytes > static_cast<size_t>(c.width)) Widen(c, bytes);
  }
  static void Widen(Column& c, size_t bytes);

  // Room for slots in every array: grown by half at a time, so that a
  // table read row by row copies its arrays about twice in all and holds
  // at most half as much again as its rows.
  void Room(int slots);

  std::vector<std::unique_ptr<Column>> m_columns;
  int m_slots = 0;
  int m_room = 0;
  // The slots from here on were never handed out and are as growing made
  // them (zero bytes, null, no object): a null row there needs no writes.
  int m_pristine = 0;
  // The columns whose every cell is a lasting object (width 0).
  int m_objectColumns = 0;
  std::vector<int> m_free;
};
