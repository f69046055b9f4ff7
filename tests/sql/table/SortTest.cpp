/*
 * Checks how CSqlTable reorders, ranks, shuffles, groups and reduces its rows. Sort and Rank take
 * a text of column names, which ParseSortList turns into arrays of column numbers and directions;
 * GroupBy and GroupAggregate take arrays of numbers that end with -1. Rank leaves the table sorted
 * unless told to keep the order. GroupBy stores a grouping in the table and returns its number,
 * which GroupAggregate needs to build its result, so it has to run first.
 */
#include "platform/Clock.h"
#include "tests/sql/table/TableFixture.h"
#include "tests/support/TestSupport.h"

using Strings = std::vector<std::string>;

// Prenom ascends within equal Nom. Checking both columns shows that whole rows move and not single
// cells.
TEST(SqlTableSort, SortListWordsInAnyCase) {
  for (const char* list : {"Nom desc, Prenom", "Nom DESC,Prenom ASC", "Nom Desc , Prenom asc"}) {
    auto t = MakeTable("T", {StringField("Nom"), StringField("Prenom")},
                       {{"A", "y"}, {"B", "x"}, {"A", "x"}, {"B", "z"}});
    t->Sort(list);
    EXPECT_EQ(Column(*t, 0), (Strings{"B", "B", "A", "A"})) << list;
    EXPECT_EQ(Column(*t, 1), (Strings{"x", "z", "x", "y"})) << list;
  }
}

TEST(SqlTableSort, ParseSortListArrays) {
  auto t = MakeTable("T", {StringField("Nom"), StringField("Prenom"), LongField("Dossard")});
  std::vector<int> columns, directions;
  t->ParseSortList("Dossard Desc, Inconnu, Nom", columns, directions);
  // An unknown name keeps its place as -1 with direction 0, and the names after it are still read.
  // The last -1 is the end mark, so code that stops at the first -1 never gets to Nom.
  EXPECT_EQ(columns, (std::vector<int>{2, -1, 0, -1}));
  EXPECT_EQ(directions, (std::vector<int>{1, 0, 0, -1}));
  // At most as many keys as columns.
  t->ParseSortList("Nom,Nom,Nom,Nom,Nom", columns, directions);
  // Three keys for the three columns, plus the end mark.
  EXPECT_EQ(columns.size(), 4u);
}

TEST(SqlTableSort, NullCellsLastInBothDirections) {
  auto t = MakeTable("T", {LongField("V")}, {{"3"}, {"~"}, {"1"}});
  t->SortAt(0, 0);
  EXPECT_EQ(Column(*t, 0), (Strings{"1", "3", "~"}));
  // The second argument is the direction, 1 for descending. Only the values turn round; the null
  // row stays where it was.
  t->SortAt(0, 1);
  EXPECT_EQ(Column(*t, 0), (Strings{"3", "1", "~"}));
}

TEST(SqlTableSort, EqualKeysMoveTheFirstRowToTheEnd) {
  // With every key equal the heap sort's own steps decide: the first row
  // goes last and the others keep their order. An unknown first key ends
  // the key list, so the same holds.
  for (const char* list : {"Groupe", "Inconnu, Nom"}) {
    auto t = MakeTable("T", {StringField("Nom"), LongField("Groupe")},
                       {{"a", "1"}, {"b", "1"}, {"c", "1"}, {"d", "1"}, {"e", "1"}});
    // Nothing moves while the heap is built, and each step then swaps the first row with the last
    // one still open: e b c d a, d b c e a, c b d e a, b c d e a.
    t->Sort(list);
    EXPECT_EQ(Column(*t, 0), (Strings{"b", "c", "d", "e", "a"})) << list;
  }
}

TEST(SqlTableSort, HeapSortOrderOfEqualRowsAmongOthers) {
  // The order of ties is the heap sort's, not a stable order.
  auto t = MakeTable("T", {StringField("Nom"), LongField("Tps")},
                     {{"a", "2"}, {"b", "1"}, {"c", "2"}, {"d", "1"}, {"e", "2"}, {"f", "3"}});
  // The built heap reads f e a d b c. Once f is taken off, c stands above its equals e and a and
  // goes next to last; then e rises before a because it is the left child. That gives b d a e c f.
  t->Sort("Tps");
  EXPECT_EQ(Column(*t, 1), (Strings{"1", "1", "2", "2", "2", "3"}));
  EXPECT_EQ(Column(*t, 0), (Strings{"b", "d", "a", "e", "c", "f"}));
}

TEST(SqlTableRank, CompetitionRanks) {
  auto t = MakeTable("T", {LongField("Tps"), LongField("Clt")},
                     {{"15"}, {"10"}, {"20"}, {"15"}, {"12"}, {"10"}, {"15"}});
  // Tied rows share a rank and the next one counts all rows before it: three rows precede the
  // first 15, so it gets 4, and 20 gets 7.
  t->Rank(1, "Tps");
  EXPECT_EQ(Column(*t, 0), (Strings{"10", "10", "12", "15", "15", "15", "20"}));
  EXPECT_EQ(Column(*t, 1), (Strings{"1", "1", "3", "4", "4", "4", "7"}));
}

TEST(SqlTableRank, KeepOrderRestoresRowsAndDropsHelperColumn) {
  auto t = MakeTable("T", {StringField("Nom"), LongField("Tps"), LongField("Clt")},
                     {{"a", "30"}, {"b", "10"}, {"c", "20"}, {"d", "10"}});
  // The order is restored by way of a helper column, which must be gone afterwards or the table
  // would keep a fourth column.
  t->Rank(2, "Tps", true);
  EXPECT_EQ(Column(*t, 0), (Strings{"a", "b", "c", "d"}));
  EXPECT_EQ(Column(*t, 2), (Strings{"4", "1", "3", "1"}));
  EXPECT_EQ(t->GetNbColumns(), 3);
  EXPECT_EQ(t->FindColumn("@ID_ORDER"), -1);
}

TEST(SqlTableRank, FilterDecidesWhichRowsCount) {
  auto t = MakeTable("T", {StringField("Sexe"), LongField("Tps"), LongField("Clt")},
                     {{"F", "30", "0"}, {"M", "10", "0"}, {"F", "20", "0"}, {"M", "5", "0"}});
  // Only F rows count: 20 gets 1 and 30 gets 2, though both M times are lower. The M rows keep
  // their 0.
  t->Rank(2, "Tps", true, "Sexe = 'F'");
  EXPECT_EQ(Column(*t, 2), (Strings{"2", "0", "1", "0"}));

  // A filter that selects nothing, or does not parse, leaves every rank.
  for (const char* filter : {"Sexe = 'X'", ""}) {
    t->Rank(2, "Tps", true, filter);
    EXPECT_EQ(Column(*t, 2), (Strings{"2", "0", "1", "0"})) << filter;
  }
  t->Rank(9, "Tps");  // target outside the columns: nothing
  // A sort by Tps would have given M, M, F, F, so the call stops before it moves a row.
  EXPECT_EQ(Column(*t, 0), (Strings{"F", "M", "F", "M"}));
}

TEST(SqlTableRank, TiesAreDecidedOnDisplayTexts) {
  auto t = MakeTable("T", {new CSqlField(new CSqlDouble, "Pts", "%.1f"), LongField("Clt")},
                     {{"1.04"}, {"1.01"}, {"2.0"}});
  // The rows are sorted by value, but 1.01 and 1.04 both display as 1.0 and so share rank 1. The
  // next row gets 3.
  t->Rank(1, "Pts");
  EXPECT_EQ(Column(*t, 1), (Strings{"1", "1", "3"}));
}

TEST(SqlTableShuffle, KeepsRowsAndColumns) {
  auto t = MakeTable("T", {LongField("V")}, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}});
  t->Shuffle();
  EXPECT_EQ(t->GetNbColumns(), 1);
  Strings values = Column(*t, 0);
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (Strings{"1", "2", "3", "4", "5"}));
}

TEST(SqlTableShuffle, RepeatsUnderTheSameClock) {
  // Shuffle draws its order from the clock, so the time must stand still until both tables have
  // been shuffled.
  Clock::VirtualTimeScope time(2024, 1, 20, 9, 0, 0);
  auto make = [] {
    auto t = MakeTable("T", {LongField("V")});
    for (int i = 0; i < 20; ++i) {
      t->GetRecord().GetField(0)->Set(int32_t{i});
      t->AddRow(nullptr, i);
    }
    return t;
  };
  auto a = make();
  auto b = make();
  a->Shuffle();
  b->Shuffle();
  EXPECT_EQ(Column(*a, 0), Column(*b, 0));
  // Guards against a Shuffle that does nothing, which would pass the comparison above.
  EXPECT_NE(Column(*a, 0), Column(*make(), 0));
}

TEST(SqlTableGroup, GroupsOfConsecutiveEqualKeys) {
  auto t = MakeTable("T", {StringField("K"), LongField("V")},
                     {{"A", "1"}, {"A", "2"}, {"B", "3"}, {"C", "4"}, {"C", "5"}});
  const int keys[] = {0, -1};
  EXPECT_EQ(t->GroupBy(keys), 0);
  CSqlGroupBy* groups = t->GetGroupIndexes().GetAt(0)->GetGroups();
  ASSERT_EQ(groups->GetSize(), 3);
  std::vector<std::pair<int, int>> got;
  // m_last is the group's last row itself, not the one after it, so the single B row gives 2 and
  // 2.
  for (int g = 0; g < groups->GetSize(); ++g) got.emplace_back(groups->GetAt(g)->m_first, groups->GetAt(g)->m_last);
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, 1}, {2, 2}, {3, 4}}));
  EXPECT_EQ(t->GetGroupIndexes().GetAt(0)->GetColumns(), "K");

  auto empty = MakeTable("E", {StringField("K")});
  EXPECT_EQ(empty->GroupBy(keys), 0);
  EXPECT_EQ(empty->GetGroupIndexes().GetAt(0)->GetGroups()->GetSize(), 0);
  // A table without columns refuses the keys and keeps nothing (the leak
  // checker of a sanitizer build sees a grouping made before the refusal).
  CSqlTable noColumns("N");
  EXPECT_THROW(noColumns.GroupBy(keys), CInvalidArgException);
  EXPECT_EQ(noColumns.GetGroupIndexes().GetSize(), 0);

  // A second call adds a grouping beside the first. Removing number 0 leaves only one, so the
  // number 1 returned here is no longer valid after that.
  EXPECT_EQ(t->GroupBy(keys), 1);
  t->GetGroupIndexes().RemoveIndex(0);
  EXPECT_EQ(t->GetGroupIndexes().GetSize(), 1);
}

TEST(SqlTableGroup, AggregatesPerGroup) {
  auto t = MakeTable("T", {StringField("K"), LongField("Pts")},
                     {{"A", "1"}, {"A", "2"}, {"B", "7"}, {"C", "3"}, {"C", "~"}});
  const int keys[] = {0, -1};
  int index = t->GroupBy(keys);
  const int ops[] = {SqlAggregateCount, SqlAggregateSum, SqlAggregateAvg, SqlAggregateMax,
                     SqlAggregateMin, SqlAggregateProd, 9};
  // Runs in step with ops and holds the only end mark, so ops needs an entry for each column
  // listed before the -1.
  const int cols[] = {0, 1, 1, 1, 1, 1, 1, -1};
  std::unique_ptr<CSqlTable> agg(t->GroupAggregate(index, ops, cols));
  ASSERT_TRUE(agg);
  Strings names;
  for (int c = 0; c < agg->GetNbColumns(); ++c) names.push_back(agg->GetColumnNameAt(c).GetString());
  EXPECT_EQ(names, (Strings{"K", "Count(*)", "Sum(Pts)", "Avg(Pts)", "Max(Pts)", "Min(Pts)",
                            "Prod(Pts)", "?\?\?(Pts)"}));
  EXPECT_EQ(Column(*agg, 0), (Strings{"A", "B", "C"}));
  // The count takes in the row whose Pts is null, so C has 2. In the other results one null makes
  // the whole group null, where SQL would skip it and give 3.
  EXPECT_EQ(Column(*agg, 1), (Strings{"2", "1", "2"}));
  EXPECT_EQ(Column(*agg, 2), (Strings{"3", "7", "~"}));
  // The average divides by the rows of the group: 3 / 2 truncated.
  EXPECT_EQ(Column(*agg, 3), (Strings{"1", "7", "~"}));
  EXPECT_EQ(Column(*agg, 4), (Strings{"2", "7", "~"}));
  EXPECT_EQ(Column(*agg, 5), (Strings{"1", "7", "~"}));
  EXPECT_EQ(Column(*agg, 6), (Strings{"2", "7", "~"}));
  EXPECT_EQ(Column(*agg, 7), (Strings{"3", "7", "~"}));

  // No grouping has the number 5, so there is no table to return.
  EXPECT_EQ(t->GroupAggregate(5, ops, cols), nullptr);
}

TEST(SqlTableDistinct, SortedValuesWithOneNullLast) {
  auto t = MakeTable("T", {StringField("K")}, {{"B"}, {"A"}, {"B"}, {"~"}, {"~"}});
  // The result is a new table that the caller frees. The two nulls become one row, a column number
  // out of range gives null, and the source keeps its five rows.
  std::unique_ptr<CSqlTable> d(t->SelectDistinct(0));
  EXPECT_EQ(Column(*d, 0), (Strings{"A", "B", "~"}));
  EXPECT_EQ(t->SelectDistinct(3), nullptr);
  EXPECT_EQ(t->GetNbRows(), 5);
}
