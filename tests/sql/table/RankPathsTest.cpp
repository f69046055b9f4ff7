// The sort and the ranks on raw keys against the same work done the slow
// way: the heap sort comparing the cells' own value objects, and ranks
// decided on the display texts of the key columns, for every key kind,
// display format, filter, null and status.
#include <random>

#include "tests/sql/table/TableFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// One column to build: its name, the value object that fixes its type, and its display format,
// empty where none is given.
struct KeyColumn {
  const char* name;
  CSqlData* value;
  const char* format;
};

// Columns of every class a key can have, with formats that print distinct
// values alike (times to the hundredth, reals to one decimal), formats
// holding the "|" that joins key texts, and texts holding it.
// Without the last-place statuses (Chute, FxDp, Nt, unknown classes), time
// keys order the rows as a strict weak order, which the sort uses.
std::unique_ptr<CSqlTable> MixedTable(int rows, unsigned seed, bool lastPlaceStatuses = true) {
  const KeyColumn columns[] = {
      {"Id", new CSqlLong, ""},
      {"Clt", new CSqlLong, ""},
      {"L", new CSqlLong, ""},
      {"LF", new CSqlLong, "(%-ld)"},
      {"LB", new CSqlLong, "%-ld|"},
      {"S", new CSqlShort, ""},
      {"R", new CSqlClt, ""},
      {"T", new CSqlChrono, ""},
      {"TF", new CSqlChrono, "[P10]%-1m%2s.%2f"},
      {"TI", new CSqlChronoInv, ""},
      {"T0", new CSqlChronoOk0, ""},
      {"TE", new CSqlChronoEcart, ""},
      {"D", new CSqlDouble, ""},
      {"DF", new CSqlDouble, "%-.1lf"},
      {"N", new CSqlNote, ""},
      {"X", new CSqlChar(6), ""},
      {"V", new CSqlVarChar(6), ""},
      {"Str", new CSqlString, ""},
      {"Dt", new CSqlDate, ""},
      {"G", new CSqlChar(2), ""},
  };
  auto table = std::make_unique<CSqlTable>("T");
  for (const KeyColumn& c : columns) table->AddColumn(new CSqlField(c.value, c.name, c.format));
  // The generator's sequence is fixed by the C++ standard, and taking the remainder avoids the
  // library's distributions, whose results may differ between implementations. A failing seed can
  // thus be replayed.
  std::mt19937 random(seed);
  auto pick = [&](int n) { return static_cast<int>(random() % n); };
  // The order matters: pick(9) draws from the first nine entries only, so a last-place status must
  // stand after them. 61230 is listed twice to make equal times more frequent.
  const int32_t times[] = {61230, 61230, 61234, 61239, 62000, 95000, -500, -501, -800,
                           -300,  -201,  -200,  -20000, -7777, -1000, 0};
  // 1.0 and 1.04 differ as numbers but agree to one decimal, while -0.0 and 0.0 are equal as
  // numbers although printf gives the first a minus sign.
  const double reals[] = {1.0, 1.04, 1.06, 2.5, -0.0, 0.0, 1e300, -3.25};
  const char* texts[] = {"a", "b", "ab", "a|b", "a|", "|b", "B", "\xe9t\xe9"};
  CSqlRecord& record = table->GetRecord();
  for (int r = 0; r < rows; ++r) {
    // The same record serves for every row. Without this reset a cell skipped as null below would
    // keep the value of the row before.
    record.SetNullAll(true);
    record.GetValueAt(0)->Set(int32_t{r});
    // About two rows in three start with an old rank of 99 and the others with null, so a rank
    // written to a row that the filter excludes can be noticed.
    if (pick(3)) record.GetValueAt(1)->Set(int32_t{99});
    for (int c = 2; c < record.GetSize(); ++c) {
      CSqlData* v = record.GetValueAt(c);
      if (pick(8) == 0) continue;  // null
      const CString name = record.GetField(c)->GetName();
      if (name == "L" || name == "LF" || name == "LB")
        v->Set(int32_t{pick(6) - 1});
      else if (name == "S")
        v->Set(static_cast<int16_t>(pick(5)));
      else if (name == "R")
        v->Set(int32_t{pick(5) - 1});
      else if (name == "D" || name == "DF" || name == "N")
        v->Set(reals[pick(8)]);
      else if (name == "X" || name == "V" || name == "Str" || name == "G")
        v->Set(name == "G" ? (pick(2) ? "a" : "b") : texts[pick(8)]);
      else if (name == "Dt")
        (pick(2) ? CSqlDate(2020, 1, 2) : CSqlDate(2021, 3, 4)).CopyTo(*v);
      else if (lastPlaceStatuses)
        v->Set(times[pick(16)]);
      else
        v->Set(times[pick(9)]);
    }
    // With no row given, the values come from the table's record. Appending at the end keeps Id
    // equal to the row number, which the checks below rely on.
    table->AddRow(nullptr, table->GetNbRows());
  }
  return table;
}

// The row comparison of the sort, on the cells' value objects.
int SlowCompare(const CSqlTable& t, int a, int b, const std::vector<int>& columns,
                const std::vector<int>& directions) {
  for (size_t k = 0; columns[k] != -1; ++k) {
    const CSqlData* x = t.GetValueAt(columns[k], a);
    const CSqlData* y = t.GetValueAt(columns[k], b);
    if (x->IsNull() || y->IsNull()) {
      if (x->IsNull() && y->IsNull()) continue;
      // Returned before the direction is looked at, so nulls come last whether the key ascends or
      // descends.
      return x->IsNull() ? -1 : 1;
    }
    const int r = x->Compare(*y);
    // A positive result means that row a goes before row b. Ascending (direction 0), 1 against 3
    // compares as negative and is turned to positive.
    if (r != 0) return directions[k] != 0 ? r : -r;
  }
  return 0;
}

// The heap sort step for step: the row numbers in their sorted order.
std::vector<int> SlowOrder(const CSqlTable& t, const std::vector<int>& columns,
                           const std::vector<int>& directions) {
  const int n = t.GetNbRows();
  std::vector<int> rows(n);
  for (int r = 0; r < n; ++r) rows[r] = r;
  auto K = [&](int a, int b) { return SlowCompare(t, rows[a], rows[b], columns, directions); };
  // Nodes count from 1, so the children of node are 2 * node and 2 * node + 1, and their places in
  // the array are one less. The row that sorts last rises to the top.
  auto siftDown = [&](int node, int size) {
    while (node <= size / 2) {
      int N = node - 1, L = 2 * node - 1, R = 2 * node;
      // Only a left child exists here; R would be the place just past the end of the heap.
      if (size == 2 * node) {
        if (K(N, L) > 0) std::swap(rows[N], rows[L]);
        return;
      }
      // The left child moves up if the parent goes before it and it does not go before the right
      // one. Equal children therefore favour the left, which settles the order of ties.
      if (K(N, L) > 0 && K(L, R) <= 0) {
        std::swap(rows[N], rows[L]);
        node = 2 * node;
      } else if (K(N, R) > 0 && K(R, L) <= 0) {
        std::swap(rows[N], rows[R]);
        node = 2 * node + 1;
      } else {
        // Also reached if the parent goes before one child, that child before the other, and yet
        // the parent not before the other. Only a comparison that contradicts itself gives this,
        // and the result then depends on these exact steps, so another sorting method cannot stand
        // in.
        return;
      }
    }
  };
  for (int node = n / 2; node >= 1; --node) siftDown(node, n);
  for (int i = n - 1; i >= 1; --i) {
    std::swap(rows[0], rows[i]);
    siftDown(1, i);
  }
  return rows;
}

// The rank rule on texts: each key's display text followed by "|".
std::vector<std::string> SlowRanks(const CSqlTable& t, int target, const std::vector<int>& order,
                                   const std::vector<int>& columns, const char* filter) {
  // Starts from the texts already in the target column, since rows that the filter turns down must
  // keep them.
  std::vector<std::string> ranks(t.GetNbRows());
  for (int r = 0; r < t.GetNbRows(); ++r)
    ranks[r] = t.IsNullAt(target, r) ? "~" : t.GetStringAt(target, r).GetString();
  CSqlFilterArray filters;
  if (filter) t.ParseFilter(filter, filters);
  // Rank must start at 1: when the first sort key is unknown, the joined key is empty and equals
  // previous, so the assignment below never runs and every counted row gets 1. Otherwise rank
  // jumps to the counter at a new key, giving 1, 1, 3 for two equal keys and a third.
  int counter = 0, rank = 1;
  CString previous;
  for (int row : order) {
    if (filter && !t.EvaluateFilter(row, filters)) continue;
    ++counter;
    CString key;
    // Joined texts can coincide for different cells: "a|" then "b" and "a" then "|b" both give
    // "a||b|". Such rows tie, and Rank has to agree.
    for (size_t k = 0; columns[k] != -1; ++k) key += t.GetStringAt(columns[k], row) + "|";
    if (key != previous) {
      rank = counter;
      previous = key;
    }
    ranks[row] = std::to_string(rank);
  }
  return ranks;
}

// Places each text by Id, so ranks can be compared whatever order the rows ended in. It needs the
// Ids to be 0 to n - 1 without repeats.
std::vector<std::string> ById(const CSqlTable& t, int column) {
  std::vector<std::string> out(t.GetNbRows());
  for (int r = 0; r < t.GetNbRows(); ++r)
    out[t.GetLongAt(0, r)] = t.IsNullAt(column, r) ? "~" : t.GetStringAt(column, r).GetString();
  return out;
}

std::vector<int> Ids(const CSqlTable& t) {
  std::vector<int> ids;
  for (int r = 0; r < t.GetNbRows(); ++r) ids.push_back(t.GetLongAt(0, r));
  return ids;
}

}  // namespace

// Runs every sort list with every filter, row count and order setting, and compares the rank
// column and the row order of Rank with those of the slow path.
TEST(SqlTableRankPaths, RawKeysGiveTheOrderAndRanksOfTheTexts) {
  const char* lists[] = {
      "L",         "L DESC",      "LF",         "LB, X",       "S DESC, L",  "R",
      "R DESC",    "T",           "T DESC, L",  "TF",          "TF, X DESC", "TI",
      "T0 DESC",   "TE",          "TE DESC, S", "D",           "DF",         "DF DESC, T",
      "N",         "N DESC",      "X",          "X DESC, LB",  "V, TF",      "Str",
      "Dt DESC, L", "Inconnu, L", "L, Inconnu, S", "G, T, L",   "X, V, Str",  "T, TF, TE, L",
  };
  const char* filters[] = {nullptr, "G = 'a'", "L > 1 Or G = 'b'", ""};
  // Tables of 0 and 1 rows never enter the heap loops, and 2 rows give a node with a left child
  // only.
  for (int rows : {0, 1, 2, 7, 300}) {
    const std::unique_ptr<CSqlTable> source = MixedTable(rows, 17u + rows);
    for (const char* list : lists) {
      for (const char* filter : filters) {
        for (bool keepOrder : {false, true}) {
          // Rank changes the table, so it works on a copy and source stays fit for the next
          // combination.
          CSqlTable fast(*source, true);
          fast.Rank(1, list, keepOrder, filter);

          std::vector<int> columns, directions;
          source->ParseSortList(list, columns, directions);
          const std::vector<int> order = SlowOrder(*source, columns, directions);
          CSqlTable slow(*source, true);
          const std::vector<std::string> ranks = SlowRanks(slow, 1, order, columns, filter);

          const std::string where = std::string(list) + " / " + (filter ? filter : "(none)") +
                                    (keepOrder ? " / kept" : "") + " / " + std::to_string(rows);
          if (keepOrder) {
            EXPECT_EQ(Ids(fast), Ids(*source)) << where;
          } else {
            std::vector<int> ids;
            for (int row : order) ids.push_back(row);  // Id = original row
            EXPECT_EQ(Ids(fast), ids) << where;
          }
          EXPECT_EQ(ById(fast, 1), ranks) << where;
          EXPECT_EQ(fast.GetNbColumns(), source->GetNbColumns()) << where;
        }
      }
    }
  }
}

TEST(SqlTableRankPaths, SortsOnRawKeysAsOnCells) {
  // Both kinds of data must give the heap sort's order. Comparing Ids and not key values means
  // that the order of tied rows is checked too.
  for (bool lastPlaceStatuses : {true, false}) {
    const std::unique_ptr<CSqlTable> source = MixedTable(500, 5u, lastPlaceStatuses);
    for (const char* list : {"T, L DESC", "TI DESC, TF", "N, DF", "X DESC, Str", "T0, R DESC", "Dt, V", "L, S DESC",
                             "R, X", "G, T DESC, L", "TE, TI, T0", "T", "TI DESC", "T0", "TE DESC", "R DESC",
                             "S", "L DESC"}) {
      CSqlTable fast(*source, true);
      fast.Sort(list);
      std::vector<int> columns, directions;
      source->ParseSortList(list, columns, directions);
      EXPECT_EQ(Ids(fast), SlowOrder(*source, columns, directions)) << list << (lastPlaceStatuses ? "" : " / no last place");
    }
  }
}
