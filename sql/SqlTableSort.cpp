// Sorting, ranking, shuffling, grouping and aggregates of CSqlTable.
//
// The heap sort is kept step for step: the order in which rows with equal
// keys come out decides rankings, start lists and draws elsewhere, so a
// library sort would change results.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/Random.h"
#include "sql/SqlChronoOrder.h"
#include "sql/SqlCollation.h"
#include "sql/SqlFilter.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"

namespace {

// Ends of a sort item: "ASC" or "DESC", any case, no blank needed before.
bool EndsWithNoCase(const CString& text, const char* word) {
  int n = static_cast<int>(strlen(word));
  return text.GetLength() >= n && text.Right(n).CompareNoCase(word) == 0;
}

const char* AggregateName(int op) {
  switch (op) {
    case SqlAggregateCount: return "Count(*)";
    case SqlAggregateSum: return "Sum";
    case SqlAggregateAvg: return "Avg";
    case SqlAggregateMax: return "Max";
    case SqlAggregateMin: return "Min";
    case SqlAggregateProd: return "Prod";
    default: return "???";
  }
}

char AggregateOperator(int op) {
  switch (op) {
    case SqlAggregateMax: return 'M';
    case SqlAggregateMin: return 'm';
    case SqlAggregateProd: return '*';
    default: return '+';
  }
}



// How a key column is compared: on raw values read once into a contiguous
// array, by the comparison its value class uses; classes without a raw
// form go through their own Compare.
enum class KeyKind : uint8_t {
  kInvalid,  // not a cell of every row: reading it raises, as a cell would
  kShort,
  kLong,
  kRank,
  kChrono,
  kChronoInv,
  kChronoOk0,
  kDouble,
  kNote,
  kText,
  kValue,
};

KeyKind KindOf(const CSqlData& value) {
  const std::type_info& type = typeid(value);
  if (type == typeid(CSqlLong)) return KeyKind::kLong;
  if (type == typeid(CSqlChrono) || type == typeid(CSqlChronoEcart)) return KeyKind::kChrono;
  if (type == typeid(CSqlClt)) return KeyKind::kRank;
  if (type == typeid(CSqlChar) || type == typeid(CSqlVarChar) || type == typeid(CSqlText))
    return KeyKind::kText;
  if (type == typeid(CSqlDouble)) return KeyKind::kDouble;
  if (type == typeid(CSqlShort)) return KeyKind::kShort;
  if (type == typeid(CSqlNote)) return KeyKind::kNote;
  if (type == typeid(CSqlChronoInv)) return KeyKind::kChronoInv;
  if (type == typeid(CSqlChronoOk0)) return KeyKind::kChronoOk0;
  return KeyKind::kValue;
}

struct SortKey {
  KeyKind kind = KeyKind::kValue;
  bool descending = false;
  int column = -1;
  std::vector<uint8_t> nulls;
  std::vector<int32_t> ints;
  std::vector<double> reals;
  std::vector<const char*> texts;
  std::vector<const CSqlData*> values;
  // The race-time kinds: each set cell's place (ChronoStatusRank).
  std::vector<int> places;

  // Both cells set: the sign of their Compare.
  int CompareSet(int a, int b) const {
    switch (kind) {
      case KeyKind::kShort: return CompareShortValues(static_cast<int16_t>(ints[a]), static_cast<int16_t>(ints[b]));
      case KeyKind::kLong: return CompareLongValues(ints[a], ints[b]);
      case KeyKind::kRank: return CompareRankValues(ints[a], ints[b]);
      case KeyKind::kChrono: return CompareChronoPlaced(ints[a], ints[b], places[a], places[b]);
      case KeyKind::kChronoInv: return CompareChronoInvPlaced(ints[a], ints[b], places[a], places[b]);
      case KeyKind::kChronoOk0: return CompareChronoOk0Placed(ints[a], ints[b], places[a], places[b]);
      case KeyKind::kDouble: return CompareDoubleValues(reals[a], reals[b]);
      case KeyKind::kNote: return CompareNoteValues(reals[a], reals[b]);
      case KeyKind::kText: return CompareTextBytes(texts[a], texts[b]);
      case KeyKind::kValue: return values[a]->Compare(*values[b]);
      case KeyKind::kInvalid: break;
    }
    AfxThrowInvalidArgException();
    return 0;
  }

  bool IsChrono() const {
    return kind == KeyKind::kChrono || kind == KeyKind::kChronoInv || kind == KeyKind::kChronoOk0;
  }

  void FindPlaces() {
    if (!IsChrono()) return;
    places.resize(ints.size());
    for (size_t r = 0; r < ints.size(); ++r) places[r] = nulls[r] ? 0 : ChronoStatusRank(ints[r]);
  }

  // A number per set cell whose order is the order of CompareSet, for the
  // integer kinds, the key being a weak order: a race time's place before
  // its time or sub-code, as each place holds one class then.
  bool HasCode() const {
    switch (kind) {
      case KeyKind::kShort:
      case KeyKind::kLong:
      case KeyKind::kRank:
      case KeyKind::kChrono:
      case KeyKind::kChronoInv:
      case KeyKind::kChronoOk0: return true;
      default: return false;
    }
  }
  int64_t Code(int r) const {
    constexpr int64_t kPlace = int64_t{1} << 34;
    const int64_t v = ints[r];
    switch (kind) {
      case KeyKind::kRank: return v >= 1 ? v : (int64_t{1} << 33) - v;
      case KeyKind::kChrono: return places[r] * kPlace + (v > 0 ? v : ChronoSubCode(v));
      case KeyKind::kChronoInv: return places[r] * kPlace + (v > 0 ? (int64_t{1} << 32) - v : 10 - ChronoSubCode(v));
      case KeyKind::kChronoOk0: return places[r] * kPlace + (v > 0 ? v : 10 - ChronoSubCode(v));
      default: return v;
    }
  }

  // Whether the two cells hold the same raw value (both null counts).
  bool SameRaw(int a, int b) const {
    if (nulls[a] || nulls[b]) return nulls[a] && nulls[b];
    switch (kind) {
      case KeyKind::kDouble:
      case KeyKind::kNote: return std::memcmp(&reals[a], &reals[b], sizeof(double)) == 0;
      case KeyKind::kText: return std::strcmp(texts[a], texts[b]) == 0;
      case KeyKind::kValue:
      case KeyKind::kInvalid: return false;
      default: return ints[a] == ints[b];
    }
  }
};

// The key columns of a sort, each read once for every row.
class SortKeys {
 public:
  SortKeys(const CSqlTable& table, const int* columns, const int* directions) {
    const CSqlMatrix& rows = table.GetRows();
    const int n = rows.GetSize();
    for (int k = 0; columns[k] != -1; ++k) {
      SortKey& key = m_keys.emplace_back();
      key.column = columns[k];
      key.descending = directions[k] != 0;
      Read(key, table, rows, n);
      key.FindPlaces();
    }
  }

  // The row comparison of the sort on original row numbers: K > 0 puts b
  // after a; null cells come after set cells in both directions.
  int Compare(int a, int b) const {
    for (const SortKey& key : m_keys) {
      const bool xNull = key.nulls[a], yNull = key.nulls[b];
      if (xNull || yNull) {
        if (xNull && yNull) continue;
        return xNull ? -1 : 1;
      }
      const int r = key.CompareSet(a, b);
      if (r != 0) return key.descending ? r : -r;
    }
    return 0;
  }

  const std::vector<SortKey>& Keys() const { return m_keys; }

  // For one key of an integer kind that is a weak order: a number per row
  // whose ascending order is the sort's, nulls last.
  bool Ordinals(std::vector<int64_t>& ord) const {
    if (m_keys.size() != 1 || !m_keys[0].HasCode()) return false;
    const SortKey& key = m_keys[0];
    ord.resize(key.nulls.size());
    for (size_t r = 0; r < ord.size(); ++r) {
      const int64_t code = key.Code(static_cast<int>(r));
      ord[r] = key.nulls[r] ? INT64_MAX : (key.descending ? -code : code);
    }
    return true;
  }

  // Whether Compare orders the rows as a strict weak order, so that a
  // rank per row answers every comparison as Compare would. It does not
  // for values' own Compare, for reals holding NaN (equal to everything),
  // and for the statuses that share the last place (Chute, FxDp, Nt and
  // unknown classes), which equal each other across classes yet differ by
  // sub-code within one.
  bool IsWeakOrder() const {
    for (const SortKey& key : m_keys) {
      switch (key.kind) {
        case KeyKind::kShort:
        case KeyKind::kLong:
        case KeyKind::kRank:
        case KeyKind::kText: break;
        case KeyKind::kDouble:
        case KeyKind::kNote:
          for (size_t r = 0; r < key.reals.size(); ++r)
            if (!key.nulls[r] && std::isnan(key.reals[r])) return false;
          break;
        case KeyKind::kChrono:
        case KeyKind::kChronoInv:
        case KeyKind::kChronoOk0:
          for (size_t r = 0; r < key.ints.size(); ++r)
            if (!key.nulls[r] && key.places[r] == 100) return false;
          break;
        default: return false;
      }
    }
    return true;
  }

 private:
  // Straight from the column's array when every cell is in it.
  static bool ReadRaw(SortKey& key, const CSqlTable& table, int n) {
    const CSqlColumnStore& store = table.GetRows().GetStore();
    const int c = key.column;
    CSqlColumnStore::RawColumn raw;
    if (c < 0 || c >= store.GetColumnCount() || !store.GetRaw(c, raw)) return false;
    // A row wider than its table still has its cell of the column here.
    const std::vector<int>& slots = table.GetRows().Slots();
    const KeyKind kind = n > 0 ? KindOf(store.View(c, slots[0])) : KeyKind::kValue;
    if (kind == KeyKind::kValue) return false;
    key.kind = kind;
    key.nulls.resize(n);
    switch (kind) {
      case KeyKind::kDouble:
      case KeyKind::kNote: key.reals.resize(n); break;
      case KeyKind::kText: key.texts.resize(n); break;
      default: key.ints.resize(n); break;
    }
    for (int r = 0; r < n; ++r) {
      const int slot = slots[r];
      const bool null = raw.IsNull(slot);
      key.nulls[r] = null;
      const uint8_t* bytes = raw.Cell(slot);
      switch (kind) {
        case KeyKind::kShort: {
          int16_t v = 0;
          if (!null) std::memcpy(&v, bytes, sizeof v);
          key.ints[r] = v;
          break;
        }
        case KeyKind::kDouble:
        case KeyKind::kNote: {
          double v = 0.0;
          if (!null) std::memcpy(&v, bytes, sizeof v);
          key.reals[r] = v;
          break;
        }
        case KeyKind::kText: key.texts[r] = reinterpret_cast<const char*>(bytes); break;
        default: {
          int32_t v = 0;
          if (!null) std::memcpy(&v, bytes, sizeof v);
          key.ints[r] = v;
          break;
        }
      }
    }
    return true;
  }

  static void Read(SortKey& key, const CSqlTable& table, const CSqlMatrix& rows, int n) {
    if (ReadRaw(key, table, n)) return;
    const int c = key.column;
    key.nulls.resize(n);
    // One class for every cell, or the values' own Compare.
    KeyKind kind = KeyKind::kInvalid;
    for (int r = 0; r < n; ++r) {
      if (c < 0 || c >= rows.CellCount(r)) {
        key.kind = KeyKind::kInvalid;
        return;
      }
      const KeyKind cell = KindOf(*rows.ValueAt(r, c));
      if (r == 0)
        kind = cell;
      else if (cell != kind)
        kind = KeyKind::kValue;
    }
    key.kind = kind;
    switch (kind) {
      case KeyKind::kDouble:
      case KeyKind::kNote: key.reals.resize(n); break;
      case KeyKind::kText: key.texts.resize(n); break;
      case KeyKind::kValue: key.values.resize(n); break;
      default: key.ints.resize(n); break;
    }
    for (int r = 0; r < n; ++r) {
      const CSqlData* value = rows.ValueAt(r, c);
      const bool null = value->IsNull();
      key.nulls[r] = null;
      switch (kind) {
        case KeyKind::kShort: key.ints[r] = null ? 0 : value->GetShort(); break;
        case KeyKind::kDouble:
        case KeyKind::kNote: key.reals[r] = null ? 0.0 : value->GetDouble(); break;
        case KeyKind::kText: key.texts[r] = static_cast<const CSqlChar*>(value)->GetText(); break;
        case KeyKind::kValue: key.values[r] = value; break;
        default: key.ints[r] = null ? 0 : value->GetLong(); break;
      }
    }
  }

  std::vector<SortKey> m_keys;
};

// The heap sort, step for step, on an index array: positions count from 1
// for the heap (row = position - 1); the result holds original row numbers
// in their sorted order.
template <typename Item, typename Compare>
void HeapSortSteps(std::vector<Item>& index, int n, Compare K) {
  auto siftDown = [&](int node, int size) {
    while (node <= size / 2) {
      int N = node - 1, L = 2 * node - 1, R = 2 * node;
      if (size == 2 * node) {
        if (K(N, L) > 0) std::swap(index[N], index[L]);
        return;
      }
      if (K(N, L) > 0 && K(L, R) <= 0) {
        std::swap(index[N], index[L]);
        node = 2 * node;
      } else if (K(N, R) > 0 && K(R, L) <= 0) {
        std::swap(index[N], index[R]);
        node = 2 * node + 1;
      } else {
        return;
      }
    }
  };
  for (int node = n / 2; node >= 1; --node) siftDown(node, n);
  for (int i = n - 1; i >= 1; --i) {
    std::swap(index[0], index[i]);
    siftDown(1, i);
  }
}

std::vector<int> HeapSortIndex(const SortKeys& keys, int n) {
  std::vector<int> index(n);
  for (int r = 0; r < n; ++r) index[r] = r;
  if (!keys.IsWeakOrder()) {
    HeapSortSteps(index, n, [&](int a, int b) { return keys.Compare(index[a], index[b]); });
    return index;
  }
  // The same steps on each row's rank among the keys: a library sort finds
  // the ranks (ties share one), then the heap moves each rank with its row
  // and compares two numbers at hand instead of every key of two rows.
  struct Ranked {
    int rank;
    int row;
  };
  std::vector<Ranked> heap(n);
  int rank = 0;
  std::vector<int64_t> ord;
  if (keys.Ordinals(ord)) {
    // One integer key: its numbers sorted beside the rows, at hand.
    std::vector<std::pair<int64_t, int>> sorted(n);
    for (int r = 0; r < n; ++r) sorted[r] = {ord[r], r};
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < n; ++i) {
      if (i > 0 && sorted[i - 1].first != sorted[i].first) ++rank;
      index[i] = sorted[i].second;
      heap[index[i]] = {rank, index[i]};
    }
  } else {
    std::sort(index.begin(), index.end(), [&](int a, int b) { return keys.Compare(a, b) > 0; });
    for (int i = 0; i < n; ++i) {
      if (i > 0 && keys.Compare(index[i - 1], index[i]) != 0) ++rank;
      heap[index[i]] = {rank, index[i]};
    }
  }
  // Keys all different (codes, bibs) have one sorted order, which the
  // heap's steps reach too.
  if (rank == n - 1) return index;
  HeapSortSteps(heap, n, [&](int a, int b) { return (heap[a].rank < heap[b].rank) - (heap[a].rank > heap[b].rank); });
  for (int i = 0; i < n; ++i) index[i] = heap[i].row;
  return index;
}

// What the raw values tell about the display texts of a rank key, so that
// texts are built only where the answer depends on them.
struct RankText {
  bool plainNumber = false;  // short or long, no format: distinct values print apart, never empty
  bool plainText = false;    // text, no format: its text is its buffer
  bool everyTime = false;    // race time in a format that prints distinct positive times apart
  bool mayHoldBar = true;    // its texts may hold the "|" that joins the key texts
};

RankText RankTextOf(const SortKey& key, const CSqlField& field) {
  const char* format = field.GetFormat().IsEmpty() ? nullptr : field.GetFormat().GetString();
  RankText t;
  const bool barInFormat = format && std::strchr(format, '|');
  switch (key.kind) {
    case KeyKind::kShort:
    case KeyKind::kLong:
      t.plainNumber = format == nullptr;
      t.mayHoldBar = barInFormat;
      break;
    case KeyKind::kChrono:
    case KeyKind::kChronoInv:
    case KeyKind::kChronoOk0: {
      // The gap class prints its own sign; the others share the time's text.
      const CSqlData* value = field.GetValue();
      t.everyTime = value && typeid(*value) != typeid(CSqlChronoEcart) && ChronoFormatShowsEveryTime(format);
      t.mayHoldBar = barInFormat;
      break;
    }
    case KeyKind::kRank:
    case KeyKind::kDouble:
    case KeyKind::kNote:
      t.mayHoldBar = barInFormat;
      break;
    case KeyKind::kText:
      t.plainText = format == nullptr;
      t.mayHoldBar = format != nullptr;
      if (!t.mayHoldBar) {
        for (size_t r = 0; r < key.texts.size() && !t.mayHoldBar; ++r)
          t.mayHoldBar = !key.nulls[r] && std::strchr(key.texts[r], '|');
      }
      break;
    default: break;
  }
  return t;
}

// Whether two rows' key texts are equal, as the rank rule reads them: each
// key column's display text followed by "|". Raw values decide where they
// can: equal values print alike, and some kinds print distinct values apart.
class RankKeyTexts {
 public:
  RankKeyTexts(const CSqlTable& table, const SortKeys& keys) : m_table(table), m_keys(keys.Keys()) {
    for (const SortKey& key : m_keys) {
      const CSqlField* field = table.GetColumn(key.column);
      m_texts.push_back(field && key.kind != KeyKind::kInvalid ? RankTextOf(key, *field) : RankText());
      if (m_texts.back().mayHoldBar) m_joined = true;
    }
    m_last.assign(m_keys.size(), Cached());
  }

  // a and b are original row numbers; atA and atB where those rows are now.
  bool Same(int a, int b, int atA, int atB) {
    bool raw = true;
    for (const SortKey& key : m_keys) {
      if (!key.SameRaw(a, b)) {
        raw = false;
        break;
      }
    }
    if (raw) return true;
    if (m_joined) return Joined(atA) == Joined(atB);
    for (size_t k = 0; k < m_keys.size(); ++k) {
      const SortKey& key = m_keys[k];
      if (key.SameRaw(a, b)) continue;
      const RankText& t = m_texts[k];
      const bool aNull = key.nulls[a], bNull = key.nulls[b];
      if (t.plainNumber) return false;
      if (t.plainText) {
        if (aNull || bNull) {
          // A null text prints empty, as does a set empty buffer.
          if (*key.texts[aNull ? b : a]) return false;
          continue;
        }
        return false;
      }
      if (t.everyTime && !aNull && !bNull && key.ints[a] > 0 && key.ints[b] > 0) return false;
      const CString& textA = TextAt(k, atA);
      if (textA != TextAt(k, atB)) return false;
    }
    return true;
  }

 private:
  // The last two texts built for each key: a row's text serves again when
  // the next row is compared with it.
  struct Cached {
    int at[2] = {-1, -1};
    CString text[2];
    int next = 0;
  };

  const CString& TextAt(size_t k, int at) {
    Cached& c = m_last[k];
    for (int i = 0; i < 2; ++i)
      if (c.at[i] == at) return c.text[i];
    const int i = c.next;
    c.next = 1 - i;
    c.at[i] = at;
    c.text[i] = m_table.GetStringAt(m_keys[k].column, at);
    return c.text[i];
  }

  CString Joined(int at) const {
    CString key;
    for (const SortKey& k : m_keys) key += m_table.GetStringAt(k.column, at) + "|";
    return key;
  }

  const CSqlTable& m_table;
  const std::vector<SortKey>& m_keys;
  std::vector<RankText> m_texts;
  std::vector<Cached> m_last;
  bool m_joined = false;
};

}  // namespace

void CSqlTable::ParseSortList(const char* sortList, std::vector<int>& columns,
                              std::vector<int>& directions) const {
  columns.clear();
  directions.clear();
  CString list(sortList);
  int start = 0;
  const int maxKeys = GetNbColumns();
  while (start <= list.GetLength() && static_cast<int>(columns.size()) < maxKeys) {
    int comma = list.Find(',', start);
    CString item = comma < 0 ? list.Mid(start) : list.Mid(start, comma - start);
    item.Trim();
    int direction = 0;
    if (EndsWithNoCase(item, "ASC")) {
      item = item.Left(item.GetLength() - 3);
      item.TrimRight();
    } else if (EndsWithNoCase(item, "DESC")) {
      item = item.Left(item.GetLength() - 4);
      item.TrimRight();
      direction = 1;
    }
    columns.push_back(m_columns.Find(item));
    directions.push_back(direction);
    if (comma < 0) break;
    start = comma + 1;
  }
  columns.push_back(-1);
  directions.push_back(-1);
}

std::vector<int> CSqlTable::SortedOrder(const int* columns, const int* directions) const {
  const int n = GetNbRows();
  if (n < 2) return std::vector<int>(n, 0);
  return HeapSortIndex(SortKeys(*this, columns, directions), n);
}

void CSqlTable::ReorderRows(const std::vector<int>& order) { m_rows.Reorder(order); }

void CSqlTable::HeapSortRows(const int* columns, const int* directions) {
  if (GetNbRows() < 2) return;
  ReorderRows(SortedOrder(columns, directions));
}

void CSqlTable::Sort(const char* sortList) {
  std::vector<int> columns, directions;
  ParseSortList(sortList, columns, directions);
  HeapSortRows(columns.data(), directions.data());
}

void CSqlTable::SortAt(int column, int direction) {
  const int columns[] = {column, -1};
  const int directions[] = {direction, -1};
  HeapSortRows(columns, directions);
}

void CSqlTable::Shuffle() {
  int column = AddColumn(new CSqlField(new CSqlLong, "@RANDOM", "", "", -1));
  Random::Seed(static_cast<unsigned>(Clock::TickCount()));
  for (int r = 0; r < GetNbRows(); ++r) SetLongAt(column, r, Random::Next());
  SortAt(column, 0);
  RemoveColumns(column, 1);
}

void CSqlTable::Rank(int target, const char* sortList, bool keepOrder, const char* filter) {
  if (!ColumnExists(target)) return;
  std::vector<int> columns, directions;
  ParseSortList(sortList, columns, directions);
  int orderColumn = -1;
  if (keepOrder) {
    orderColumn = AddColumn(new CSqlField(new CSqlLong, "@ID_ORDER", "", "", -1));
    for (int r = 0; r < GetNbRows(); ++r) SetLongAt(orderColumn, r, r);
  }
  const int n = GetNbRows();
  const SortKeys keys(*this, columns.data(), directions.data());
  const std::vector<int> order = n < 2 ? std::vector<int>(n, 0) : HeapSortIndex(keys, n);
  if (n >= 2) ReorderRows(order);
  CSqlFilterArray filters;
  if (filter) ParseFilter(filter, filters);
  RankKeyTexts texts(*this, keys);
  int counter = 0;
  int rank = 1;
  int previous = -1;
  for (int r = 0; r < n; ++r) {
    if (filter && !EvaluateFilter(r, filters)) continue;
    ++counter;
    // The first row's key always differs from the empty text, unless there
    // is no key at all: rank 1 either way.
    if (previous < 0 || !texts.Same(order[previous], order[r], previous, r)) rank = counter;
    previous = r;
    SetLongAt(target, r, rank);
  }
  if (keepOrder) {
    SortAt(orderColumn, 0);
    RemoveColumns(orderColumn, 1);
  }
}

int CSqlTable::GroupBy(const int* columns) {
  CString names;
  for (const int* c = columns; *c != -1; ++c) {
    if (c != columns) names += ",";
    names += GetColumnNameAt(*c);
  }
  // Made once the names are known: reading them throws on a table without
  // columns, and the grouping would be lost.
  auto* groups = new CSqlGroupBy;
  int index = m_groupIndexes.Add(new CSqlGroupIndex(groups, names));
  const int n = GetNbRows();
  if (n > 0) {
    int start = 0;
    for (int i = 1; i < n; ++i) {
      for (const int* c = columns; *c != -1; ++c) {
        if (!ColumnExists(*c)) AfxThrowInvalidArgException();
        if (CompareAt(*c, start, i) != 0) {
          groups->Add(new CSqlGroup(start, i - 1));
          start = i;
          break;
        }
      }
    }
    groups->Add(new CSqlGroup(start, n - 1));
  }
  return index;
}

std::vector<int> CSqlTable::ParseColumnList(const char* list) const {
  CStringArray names;
  SplitString(list, names, ',', true);
  std::vector<int> columns;
  for (int i = 0; i < names.GetSize() && i < GetNbColumns(); ++i)
    columns.push_back(m_columns.Find(names[i]));
  columns.push_back(-1);
  return columns;
}

CSqlTable* CSqlTable::GroupAggregate(int groupIndex, const int* operations, const int* columns) const {
  if (groupIndex < 0 || groupIndex >= m_groupIndexes.GetSize()) return nullptr;
  const CSqlGroupIndex* index = m_groupIndexes.GetAt(groupIndex);
  const CSqlGroupBy* groups = index->GetGroups();
  auto table = std::make_unique<CSqlTable>();

  std::vector<int> keys = ParseColumnList(index->GetColumns());
  int keyCount = 0;
  for (; keys[keyCount] != -1; ++keyCount)
    table->AddColumn(new CSqlField(*m_columns.GetField(keys[keyCount])));

  int aggregateCount = 0;
  bool anyValue = false;
  for (; columns[aggregateCount] != -1; ++aggregateCount) {
    int op = operations[aggregateCount];
    if (op == SqlAggregateCount) {
      table->AddColumn(new CSqlField(new CSqlLong, "Count(*)", "", "", -1));
    } else {
      auto* copy = new CSqlField(*m_columns.GetField(columns[aggregateCount]));
      copy->SetName(CString(AggregateName(op)) + "(" + copy->GetName() + ")");
      table->AddColumn(copy);
      anyValue = true;
    }
  }

  for (int g = 0; g < groups->GetSize(); ++g) {
    const CSqlGroup* group = groups->GetAt(g);
    table->AddRow(nullptr, g);
    CSqlRow* out = table->m_rows.GetAt(g);
    const int first = group->m_first;
    for (int k = 0; k < keyCount; ++k) CellView(keys[k], first).CopyTo(*out->GetValueAt(k));
    if (anyValue) {
      for (int a = 0; a < aggregateCount; ++a) {
        if (operations[a] == SqlAggregateCount) continue;
        CellView(columns[a], first).CopyTo(*out->GetValueAt(keyCount + a));
      }
      for (int r = group->m_first + 1; r <= group->m_last; ++r) {
        for (int a = 0; a < aggregateCount; ++a) {
          if (operations[a] == SqlAggregateCount) continue;
          CSqlData* cell = out->GetValueAt(keyCount + a);
          cell->Compute(AggregateOperator(operations[a]), CellView(columns[a], r), *cell);
        }
      }
    }
    const int32_t count = group->m_last - group->m_first + 1;
    for (int a = 0; a < aggregateCount; ++a) {
      CSqlData* cell = out->GetValueAt(keyCount + a);
      if (operations[a] == SqlAggregateCount)
        cell->Set(count);
      else if (operations[a] == SqlAggregateAvg)
        cell->Compute('/', *cell, count);
    }
  }
  return table.release();
}

CSqlTable* CSqlTable::SelectDistinct(int column, const CSqlCollation* collation) const {
  if (!ColumnExists(column)) return nullptr;
  auto table = std::make_unique<CSqlTable>();
  table->AddColumn(new CSqlField(*m_columns.GetField(column)));
  CSqlRecord& record = table->m_columns;
  table->m_rows.Reserve(GetNbRows());
  for (int r = 0; r < GetNbRows(); ++r) {
    CellView(column, r).CopyTo(*record.GetValueAt(0));
    table->AddRow(&record, r);
  }
  table->SortAt(0, 0);
  // Each row is kept unless it equals the last row kept: one pass instead of
  // deleting rows one by one from the middle of the array.
  const int n = table->GetNbRows();
  std::vector<bool> keep(n, true);
  if (collation && record.GetValueAt(0)->IsText()) {
    // Equal texts need not be neighbours in the bytes' order ("Areches",
    // "Arf", "Arêches"): each key is kept once.
    std::unordered_set<std::string> seen;
    bool null = false;
    for (int r = 0; r < n; ++r) {
      const CSqlData& cell = table->CellView(0, r);
      keep[r] = cell.IsNull() ? !std::exchange(null, true)
                              : seen.insert(collation->Key(table->GetStringAt(0, r))).second;
    }
  } else {
    int last = -1;
    for (int r = 0; r < n; ++r) {
      if (last >= 0 && table->CompareAt(0, r, last) == 0)
        keep[r] = false;
      else
        last = r;
    }
  }
  table->m_rows.Keep(keep);
  return table.release();
}
