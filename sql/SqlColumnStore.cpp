#include "sql/SqlColumnStore.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "sql/SqlDate.h"
#include "sql/SqlValues.h"

namespace {

// Texts longer than this keep a value object per cell: a few long texts
// would widen every cell of their column.
constexpr int kLargestArenaText = 4096;

// The bytes of a cell of the value's class when its whole state is the
// null flag and the bytes at GetData (GetSize of them, or a date's parts);
// 0 when it is more.
int RawWidth(const CSqlData& value) {
  const std::type_info& type = typeid(value);
  if (type == typeid(CSqlDate) || type == typeid(CSqlDatetime) || type == typeid(CSqlSmallDatetime))
    return sizeof(SqlDateParts);
  if (type == typeid(CSqlLong) || type == typeid(CSqlClt) || type == typeid(CSqlChrono) ||
      type == typeid(CSqlChronoInv) || type == typeid(CSqlChronoOk0) || type == typeid(CSqlChronoEcart) ||
      type == typeid(CSqlShort) || type == typeid(CSqlDouble) || type == typeid(CSqlNote))
    return value.GetSize();
  if (type == typeid(CSqlChar) || type == typeid(CSqlVarChar))
    return value.GetSize() <= kLargestArenaText ? value.GetSize() : 0;
  return 0;
}

// A cell's bytes: the usual widths without a call.
inline void CopyCell(void* to, const void* from, int width) {
  switch (width) {
    case 2: std::memcpy(to, from, 2); break;
    case 4: std::memcpy(to, from, 4); break;
    case 8: std::memcpy(to, from, 8); break;
    default: std::memcpy(to, from, width); break;
  }
}

// A fixed-capacity text cell's bytes up to its terminator: what lies past
// it is never read, and most texts are far shorter than their capacity.
inline void CopyText(void* to, const void* from, int width) {
  const size_t n = strnlen(static_cast<const char*>(from), static_cast<size_t>(width) - 1);
  std::memcpy(to, from, n);
  static_cast<char*>(to)[n] = '\0';
}

// The bytes a text takes in a cell of a column of that capacity: its
// terminator included, a longer text cut as CSqlChar cuts it.
inline size_t TextBytes(const void* text, int capacity) {
  return strnlen(static_cast<const char*>(text), static_cast<size_t>(capacity) - 1) + 1;
}

// Whether two cells of a number or date hold the same bytes.
inline bool SameCell(const void* a, const void* b, int width) {
  switch (width) {
    case 4: {
      uint32_t x, y;
      std::memcpy(&x, a, 4);
      std::memcpy(&y, b, 4);
      return x == y;
    }
    case 8: {
      uint64_t x, y;
      std::memcpy(&x, a, 8);
      std::memcpy(&y, b, 8);
      return x == y;
    }
    default: return std::memcmp(a, b, width) == 0;  // a short or a date's parts
  }
}

// The bytes a cell keeps of a value of the column's class: a null real's
// number is never read (it reads as -9999.99 whatever it holds), so it
// keeps zeros and a column of them no array.
inline const void* StoredBytes(const std::type_info& type, const void* bytes, bool null) {
  return null && type == typeid(CSqlDouble) ? CSqlColumnStore::kZeros : bytes;
}

// A cell of either kind.
inline void CopyCellOf(bool fixedText, void* to, const void* from, int width) {
  if (fixedText)
    CopyText(to, from, width);
  else
    CopyCell(to, from, width);
}

}  // namespace

const uint8_t CSqlColumnStore::kZeros[16] = {};
static_assert(sizeof(SqlDateParts) <= sizeof CSqlColumnStore::kZeros);

bool CSqlColumnStore::KeepsWithoutArray(Column& c, int slot, const void* bytes) {
  const int width = c.width;
  if (SameCell(bytes, CellBytes(c, slot), width)) return true;
  // The next slot of the pattern, or the first: rows read in their order.
  if (slot == c.filled && (c.filled == 0 || SameCell(bytes, c.fill, width))) {
    std::memcpy(c.fill, bytes, width);
    ++c.filled;
    return true;
  }
  c.bytes.Grow(static_cast<size_t>(m_room) * width, 0);
  for (int s = 0; s < c.filled; ++s) std::memcpy(&c.bytes[static_cast<size_t>(s) * width], c.fill, width);
  c.filled = 0;
  return false;
}

void CSqlColumnStore::Bytes::Grow(size_t n, uint8_t fill) {
  if (n <= m_size) return;
  auto* grown = static_cast<uint8_t*>(std::realloc(m_data, n));
  if (!grown) throw std::bad_alloc();
  std::memset(grown + m_size, fill, n - m_size);
  m_data = grown;
  m_size = n;
}

void CSqlColumnStore::Bits::Grow(size_t n, bool fill) {
  if (n <= m_size) return;
  m_bytes.Grow((n + 7) / 8, fill ? 0xFF : 0);
  // The last byte's bits past the old slots.
  for (size_t i = m_size; i < n && (i & 7) != 0; ++i) Set(i, fill);
  m_size = n;
}

void CSqlColumnStore::Bits::Shrink(size_t n) {
  if (n >= m_size) return;
  m_bytes.Shrink((n + 7) / 8);
  m_size = n;
}

// The arrays hold room for every slot to come, so that a new slot costs
// nothing; grown exactly to the room. A new cell is zero and null.
void CSqlColumnStore::Widen(Column& c, size_t bytes) {
  // By half again at least, so that a column read row by row widens a few
  // times in all.
  const int width =
      std::min(c.capacity, std::max(static_cast<int>(bytes), c.width + c.width / 2 + 1));
  const size_t slots = c.width > 0 ? c.bytes.size() / c.width : 0;
  Bytes wider;
  wider.Grow(slots * width, 0);
  for (size_t slot = 0; slot < slots; ++slot) CopyText(&wider[slot * width], &c.bytes[slot * c.width], c.width);
  c.bytes.Swap(wider);
  c.width = width;
}

void CSqlColumnStore::Grow(Column& c) const {
  if (!HasNoArray(c)) c.bytes.Grow(static_cast<size_t>(m_room) * c.width, 0);
  c.nulls.Grow(static_cast<size_t>(m_room), true);
  if ((c.width == 0 || !c.objects.empty()) && static_cast<int>(c.objects.size()) < m_room) {
    c.objects.reserve(m_room);
    c.objects.resize(m_room);
  }
}

void CSqlColumnStore::Room(int slots) {
  if (slots <= m_room) return;
  m_room = slots;
  for (auto& c : m_columns) Grow(*c);
}

void CSqlColumnStore::InsertColumn(int position, const CSqlData& prototype) {
  auto c = std::make_unique<Column>();
  c->view.reset(prototype.New());
  c->otherView.reset(prototype.New());
  c->type = &typeid(prototype);
  c->width = c->capacity = RawWidth(prototype);
  const std::type_info& type = typeid(prototype);
  if (type == typeid(CSqlLong) || type == typeid(CSqlClt) || type == typeid(CSqlChronoOk0))
    c->longKind = LongKind::kPlain;
  else if (type == typeid(CSqlChrono) || type == typeid(CSqlChronoInv) || type == typeid(CSqlChronoEcart))
    c->longKind = LongKind::kChrono;
  c->fixedText = c->width > 0 && (type == typeid(CSqlChar) || type == typeid(CSqlVarChar));
  // A text cell starts as wide as its terminator.
  if (c->fixedText) c->width = 1;
  Grow(*c);
  if (c->width == 0) ++m_objectColumns;
  m_columns.insert(m_columns.begin() + position, std::move(c));
}

void CSqlColumnStore::RemoveColumns(int position, int count) {
  for (int c = position; c < position + count; ++c)
    if (m_columns[c]->width == 0) --m_objectColumns;
  m_columns.erase(m_columns.begin() + position, m_columns.begin() + position + count);
}

int CSqlColumnStore::NewSlot() {
  if (!m_free.empty()) {
    const int slot = m_free.back();
    m_free.pop_back();
    return slot;
  }
  if (m_slots == m_room) Room(std::max(64, m_room + m_room / 2));
  return m_slots++;
}

int CSqlColumnStore::NewNullSlot() {
  const bool pristine = m_free.empty() && m_slots >= m_pristine;
  const int slot = NewSlot();
  // Only the value objects are made: pristine array cells are null already.
  if (pristine && m_objectColumns == 0) return slot;
  for (size_t c = 0; c < m_columns.size(); ++c)
    if (!pristine || m_columns[c]->width == 0) PutNull(static_cast<int>(c), slot);
  return slot;
}

void CSqlColumnStore::FreeSlot(int slot) {
  for (auto& c : m_columns) {
    if (HeldObject(*c, slot)) {
      c->objects[slot].SetValue(nullptr);
      --c->objectCount;
    }
  }
  m_free.push_back(slot);
  if (static_cast<int>(m_free.size()) == m_slots) Clear();
}

void CSqlColumnStore::Clear() {
  m_slots = 0;
  m_room = 0;
  m_pristine = 0;
  m_free.clear();
  for (auto& c : m_columns) {
    c->bytes.Free();
    c->filled = 0;
    c->nulls.Free();
    if (c->fixedText) c->width = 1;
    std::vector<CSqlCell>().swap(c->objects);
    c->objectCount = 0;
  }
}

void CSqlColumnStore::Reserve(int slots) { Room(slots); }

void CSqlColumnStore::Bytes::Shrink(size_t n) {
  if (n >= m_size) return;
  if (n == 0) {
    Free();
    return;
  }
  // A block that cannot shrink in place stays as it is.
  if (auto* shrunk = static_cast<uint8_t*>(std::realloc(m_data, n))) {
    m_data = shrunk;
    m_size = n;
  }
}

void CSqlColumnStore::Fit() {
  if (!m_free.empty() || m_slots == m_room) return;
  m_room = m_slots;
  m_pristine = std::min(m_pristine, m_room);
  for (auto& c : m_columns) {
    c->bytes.Shrink(static_cast<size_t>(m_room) * c->width);
    c->filled = std::min(c->filled, m_room);
    c->nulls.Shrink(static_cast<size_t>(m_room));
    if (static_cast<int>(c->objects.size()) > m_room) {
      c->objects.resize(m_room);
      c->objects.shrink_to_fit();
    }
  }
}

void CSqlColumnStore::Put(int column, int slot, const CSqlData& value) {
  Column& c = *m_columns[column];
  if (c.width > 0 && IsLike(c, value)) {
    if (HeldObject(c, slot)) {
      c.objects[slot].SetValue(nullptr);
      --c.objectCount;
    }
    if (c.fixedText) Fit(c, TextBytes(value.GetData(), c.capacity));
    if (c.fixedText)
      CopyText(&c.bytes[static_cast<size_t>(slot) * c.width], value.GetData(), c.width);
    else
      WriteCell(c, slot, StoredBytes(*c.type, value.GetData(), value.m_null));
    c.nulls.Set(slot, value.m_null);
    return;
  }
  Adopt(column, slot, value.New());
}

void CSqlColumnStore::PutNull(int column, int slot) {
  Column& c = *m_columns[column];
  if (c.width == 0) {
    CSqlData* value = c.view->New();
    value->SetNull(true);
    Adopt(column, slot, value);
    return;
  }
  if (HeldObject(c, slot)) {
    c.objects[slot].SetValue(nullptr);
    --c.objectCount;
  }
  if (c.fixedText)
    c.bytes[static_cast<size_t>(slot) * c.width] = '\0';
  else
    WriteCell(c, slot, kZeros);
  c.nulls.Set(slot, true);
}

bool CSqlColumnStore::PutEverywhere(int column, const CSqlData& value) {
  Column& c = *m_columns[column];
  if (c.width == 0 || c.objectCount > 0 || !IsLike(c, value)) return false;
  if (c.fixedText) Fit(c, TextBytes(value.GetData(), c.capacity));
  const size_t width = c.width;
  const size_t room = c.nulls.size();
  if (room == 0) return true;
  const void* bytes = StoredBytes(*c.type, value.GetData(), value.m_null);
  if (!c.fixedText) {
    c.bytes.Free();
    std::memcpy(c.fill, bytes, c.width);
    c.filled = static_cast<int>(room);
    c.nulls.Fill(value.m_null);
    m_pristine = std::max(m_pristine, static_cast<int>(room));
    return true;
  }
  // The first cell, then the filled part doubled until the column is full.
  CopyCellOf(c.fixedText, &c.bytes[0], bytes, c.width);
  for (size_t done = 1; done < room;) {
    const size_t n = std::min(done, room - done);
    std::memcpy(&c.bytes[done * width], &c.bytes[0], n * width);
    done += n;
  }
  c.nulls.Fill(value.m_null);
  m_pristine = std::max(m_pristine, static_cast<int>(room));
  return true;
}

bool CSqlColumnStore::CopyRaw(int column, int slot, const CSqlColumnStore& from, int fromColumn, int fromSlot) {
  Column& c = *m_columns[column];
  const Column& f = *from.m_columns[fromColumn];
  if (c.width == 0 || c.capacity != f.capacity || *c.type != *f.type || HeldObject(c, slot) ||
      HeldObject(f, fromSlot))
    return false;
  // Widened before the cells are found: the cell copied may be of this
  // very store (never of this column, whose texts fit it already).
  if (c.fixedText) Fit(c, TextBytes(&f.bytes[static_cast<size_t>(fromSlot) * f.width], f.width));
  if (c.fixedText)
    CopyText(&c.bytes[static_cast<size_t>(slot) * c.width], &f.bytes[static_cast<size_t>(fromSlot) * f.width], f.width);
  else
    WriteCell(c, slot, CellBytes(f, fromSlot));
  c.nulls.Set(slot, f.nulls.Get(fromSlot));
  return true;
}

bool CSqlColumnStore::WriteText(int column, int slot, const char* text) {
  Column& c = *m_columns[column];
  if (!c.fixedText || HeldObject(c, slot)) return false;
  // An empty text, the null of most cells read, within the terminator's width.
  if (!*text) {
    c.bytes[static_cast<size_t>(slot) * c.width] = '\0';
    c.nulls.Set(slot, true);
    return true;
  }
  const size_t n = TextBytes(text, c.capacity) - 1;
  Fit(c, n + 1);
  uint8_t* cell = &c.bytes[static_cast<size_t>(slot) * c.width];
  std::memcpy(cell, text, n);
  cell[n] = '\0';
  c.nulls.Set(slot, n == 0);
  return true;
}

bool CSqlColumnStore::CopyRawCells(int column, const CSqlColumnStore& from, int fromColumn,
                                   const std::vector<std::pair<int, int>>& slots) {
  Column& c = *m_columns[column];
  const Column& f = *from.m_columns[fromColumn];
  if (c.width == 0 || c.capacity != f.capacity || *c.type != *f.type || c.objectCount > 0 || f.objectCount > 0)
    return false;
  if (c.fixedText) Fit(c, f.width);
  const size_t width = c.width, fromWidth = f.width;
  if (!c.fixedText) {
    for (const auto& [slot, fromSlot] : slots) {
      WriteCell(c, slot, CellBytes(f, fromSlot));
      c.nulls.Set(slot, f.nulls.Get(fromSlot));
    }
    return true;
  }
  for (const auto& [slot, fromSlot] : slots) {
    uint8_t* cell = &c.bytes[slot * width];
    const uint8_t* fromCell = &f.bytes[fromSlot * fromWidth];
    CopyCellOf(c.fixedText, cell, fromCell, c.fixedText ? f.width : c.width);
    c.nulls.Set(slot, f.nulls.Get(fromSlot));
  }
  return true;
}

void CSqlColumnStore::Adopt(int column, int slot, CSqlData* value) {
  Column& c = *m_columns[column];
  if (c.objects.empty()) {
    c.objects.reserve(m_room);
    c.objects.resize(m_room);
  }
  // The count may run above the objects held (a caller can empty a cell
  // it was handed), never below: 0 means every cell is in the arrays.
  if (!c.objects[slot].GetValue() && value) ++c.objectCount;
  c.objects[slot].SetValue(value);
}

CSqlData* CSqlColumnStore::Release(int column, int slot) {
  Lasting(column, slot);
  Column& c = *m_columns[column];
  --c.objectCount;
  return c.objects[slot].Release();
}

void CSqlColumnStore::Load(const Column& c, int slot, CSqlData& value) {
  if (HasNoArray(c)) {
    CopyCell(value.GetData(), CellBytes(c, slot), c.width);
    value.m_null = c.nulls.Get(slot);
    return;
  }
  const uint8_t* cell = &c.bytes[static_cast<size_t>(slot) * c.width];
  CopyCellOf(c.fixedText, value.GetData(), cell, c.width);
  value.m_null = c.nulls.Get(slot);
}

bool CSqlColumnStore::IsNullHeld(const Column& c, int slot) const {
  if (const CSqlData* held = HeldObject(c, slot)) return held->IsNull();
  if (c.width == 0) return c.view->IsNull();
  return c.nulls.Get(slot);
}

CSqlData& CSqlColumnStore::OtherView(int column, int slot) const {
  const Column& c = *m_columns[column];
  if (CSqlData* held = HeldObject(c, slot)) return *held;
  if (c.width > 0) Load(c, slot, *c.otherView);
  return *c.otherView;
}

void CSqlColumnStore::Commit(int column, int slot, const CSqlData& view) {
  Column& c = *m_columns[column];
  if (c.width == 0 || (&view != c.view.get() && &view != c.otherView.get())) return;
  if (c.fixedText) Fit(c, TextBytes(view.GetData(), c.capacity));
  if (c.fixedText)
    CopyText(&c.bytes[static_cast<size_t>(slot) * c.width], view.GetData(), c.width);
  else
    WriteCell(c, slot, StoredBytes(*c.type, view.GetData(), view.m_null));
  c.nulls.Set(slot, view.m_null);
}

CSqlData* CSqlColumnStore::Lasting(int column, int slot) {
  Column& c = *m_columns[column];
  if (CSqlData* held = HeldObject(c, slot)) return held;
  CSqlData* value = c.view->New();
  if (c.width > 0) Load(c, slot, *value);
  Adopt(column, slot, value);
  return value;
}

CSqlCell& CSqlColumnStore::Cell(int column, int slot) {
  Lasting(column, slot);
  return m_columns[column]->objects[slot];
}

bool CSqlColumnStore::GetRaw(int column, RawColumn& raw) const {
  const Column& c = *m_columns[column];
  if (c.width == 0 || c.objectCount > 0) return false;
  raw.type = c.type;
  raw.width = c.width;
  raw.bytes = c.bytes.data();
  raw.nulls = c.nulls.data();
  raw.fill = c.fill;
  raw.filled = c.filled;
  return true;
}

size_t CSqlColumnStore::GetBytes() const {
  size_t n = 0;
  for (const auto& c : m_columns)
    n += c->bytes.size() + (c->nulls.size() + 7) / 8 + c->objects.capacity() * sizeof(CSqlCell);
  return n;
}
