// Sorting, ranking, shuffling, grouping and aggregates of CSqlTable.
//
// The heap sort is kept step for step: the order in which rows with equal
// keys come out decides rankings, start lists and draws elsewhere, so a
// library sort would change results.
#include <algorithm>
#include <cstring>

#include "platform/Clock.h"
#include "platform/Random.h"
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

int CSqlTable::CompareRows(const CSqlRow* a, const CSqlRow* b, const int* columns,
                           const int* directions) const {
  for (int k = 0; columns[k] != -1; ++k) {
    const CSqlData* x = a->GetValueAt(columns[k]);
    const CSqlData* y = b->GetValueAt(columns[k]);
    bool xNull = x->IsNull();
    bool yNull = y->IsNull();
    if (xNull || yNull) {
      if (xNull && yNull) continue;
      return xNull ? -1 : 1;
    }
    int r = x->Compare(*y);
    if (r != 0) return directions[k] != 0 ? r : -r;
  }
  return 0;
}

void CSqlTable::HeapSortRows(const int* columns, const int* directions) {
  std::vector<CSqlRow*> rows = m_rows.Rows();
  const int n = static_cast<int>(rows.size());
  auto K = [&](int a, int b) { return CompareRows(rows[a], rows[b], columns, directions); };
  // Heap positions count from 1; row = position - 1.
  auto siftDown = [&](int node, int size) {
    while (node <= size / 2) {
      int N = node - 1, L = 2 * node - 1, R = 2 * node;
      if (size == 2 * node) {
        if (K(N, L) > 0) std::swap(rows[N], rows[L]);
        return;
      }
      if (K(N, L) > 0 && K(L, R) <= 0) {
        std::swap(rows[N], rows[L]);
        node = 2 * node;
      } else if (K(N, R) > 0 && K(R, L) <= 0) {
        std::swap(rows[N], rows[R]);
        node = 2 * node + 1;
      } else {
        return;
      }
    }
  };
  for (int node = n / 2; node >= 1; --node) siftDown(node, n);
  for (int i = n - 1; i >= 1; --i) {
    std::swap(rows[0], rows[i]);
    siftDown(1, i);
  }
  m_rows.Reorder(std::move(rows));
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
  HeapSortRows(columns.data(), directions.data());
  CSqlFilterArray filters;
  if (filter) ParseFilter(filter, filters);
  int counter = 0;
  int rank = 1;
  CString previous;
  for (int r = 0; r < GetNbRows(); ++r) {
    if (filter && !EvaluateFilter(r, filters)) continue;
    ++counter;
    CString key;
    for (size_t k = 0; columns[k] != -1; ++k) key += GetStringAt(columns[k], r) + "|";
    if (key != previous) {
      rank = counter;
      previous = key;
    }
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
      const CSqlRow* first = m_rows.GetAt(start);
      const CSqlRow* row = m_rows.GetAt(i);
      for (const int* c = columns; *c != -1; ++c) {
        if (first->GetValueAt(*c)->Compare(*row->GetValueAt(*c)) != 0) {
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
    const CSqlRow* first = m_rows.GetAt(group->m_first);
    for (int k = 0; k < keyCount; ++k) first->GetValueAt(keys[k])->CopyTo(*out->GetValueAt(k));
    if (anyValue) {
      for (int a = 0; a < aggregateCount; ++a) {
        if (operations[a] == SqlAggregateCount) continue;
        first->GetValueAt(columns[a])->CopyTo(*out->GetValueAt(keyCount + a));
      }
      for (int r = group->m_first + 1; r <= group->m_last; ++r) {
        const CSqlRow* row = m_rows.GetAt(r);
        for (int a = 0; a < aggregateCount; ++a) {
          if (operations[a] == SqlAggregateCount) continue;
          CSqlData* cell = out->GetValueAt(keyCount + a);
          cell->Compute(AggregateOperator(operations[a]), *row->GetValueAt(columns[a]), *cell);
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

CSqlTable* CSqlTable::SelectDistinct(int column) const {
  if (!ColumnExists(column)) return nullptr;
  auto table = std::make_unique<CSqlTable>();
  table->AddColumn(new CSqlField(*m_columns.GetField(column)));
  CSqlRecord& record = table->m_columns;
  table->m_rows.Reserve(GetNbRows());
  for (const CSqlRow* row : m_rows.Rows()) {
    row->GetValueAt(column)->CopyTo(*record.GetValueAt(0));
    table->m_rows.Add(new CSqlRow(record));
  }
  table->SortAt(0, 0);
  // Each row is kept unless it equals the last row kept: one pass instead of
  // deleting rows one by one from the middle of the array.
  std::vector<CSqlRow*> kept;
  const std::vector<CSqlRow*>& rows = table->m_rows.Rows();
  kept.reserve(rows.size());
  std::vector<CSqlRow*> dropped;
  for (CSqlRow* row : rows) {
    if (!kept.empty() && row->GetValueAt(0)->Compare(*kept.back()->GetValueAt(0)) == 0)
      dropped.push_back(row);
    else
      kept.push_back(row);
  }
  table->m_rows.Reorder(std::move(kept));
  for (CSqlRow* row : dropped) delete row;
  return table.release();
}
