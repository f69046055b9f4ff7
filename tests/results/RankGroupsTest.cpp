// The rankings within every category in one pass against the same rankings
// taken one category and sex after another.
#include <random>

#include "tests/results/ResultsFixture.h"

namespace {

using Groups = std::vector<CSqlTableChrono::RankGroup>;

// Categories, sexes, bibs, times with ties and statuses, points with
// near-ties, and rank cells that already hold something.
CSqlTableChrono Field(int rows, unsigned seed) {
  CSqlTableChrono t =
      MemoryTable({"Id:i", "Dossard:i", "Categ:c", "Sexe:c", "Tps:t", "Clt:r", "Pts:d", "Rg:i"});
  // A fixed seed repeats the same table on each run, since the standard lays down the sequence of
  // mt19937. The draws share that one sequence, so adding, dropping or moving a pick below changes
  // the values drawn after it.
  std::mt19937 random(seed);
  auto pick = [&](int n) { return static_cast<int>(random() % n); };
  const char* categs[] = {"U14", "U16", "U18", "D'OR", ""};
  const char* sexes[] = {"F", "M", "X", ""};
  // 61200 stands twice, so ties are frequent even in small tables; statuses and 0 add rows without
  // a usable time.
  const int32_t times[] = {61200, 61200, 61210, 62000, 70000, ChronoAbd, ChronoDsq, ChronoNq, 0};
  // Against the tolerance of 0.001 used below, 12.3404 and 12.3410 are 0.0006 apart and tie, while
  // 12.3404 and 12.3420 are 0.0016 apart.
  const double points[] = {12.3404, 12.3410, 12.3420, 0.0, 50.0, 50.0005};
  for (int r = 0; r < rows; ++r) {
    t.AddRow(nullptr, r);
    t.SetLong("Id", r, r);
    // About one row in six keeps no bib, which matters to the parity groups. Bibs run from 0 to
    // 39, so the 400-row table repeats them.
    if (pick(6)) t.SetLong("Dossard", r, pick(40));
    t.SetString("Categ", r, categs[pick(5)]);
    t.SetString("Sexe", r, sexes[pick(4)]);
    t.SetLong("Tps", r, times[pick(9)]);
    if (pick(5)) t.SetDouble("Pts", r, points[pick(6)]);
    // About half of the rows start with an old rank of 77, so a difference in which cells the two
    // ways clear or leave alone shows up in the comparison.
    if (pick(2)) t.SetLong("Clt", r, 77);
    t.SetLong("Rg", r, pick(8) - 2);  // an integer value column, negatives included
  }
  return t;
}

// Indexing by Id makes two tables comparable whatever order the rankings left their rows in. The
// Ids must be exactly 0 to rows - 1, as Field numbers them, because each one is an index into the
// vector.
std::vector<std::string> ById(const CSqlTable& t, const char* column) {
  std::vector<std::string> out(t.GetNbRows());
  for (int r = 0; r < t.GetNbRows(); ++r) out[t.GetLong("Id", r)] = t.GetString(column, r).str();
  return out;
}

// Unlike ById, this follows the current row order, so it tells whether a ranking moved the rows.
std::vector<int> Ids(const CSqlTable& t) {
  std::vector<int> ids;
  for (int r = 0; r < t.GetNbRows(); ++r) ids.push_back(t.GetLong("Id", r));
  return ids;
}

}  // namespace

TEST(RankGroups, OnePassGivesTheRanksOfOneRankingPerGroup) {
  const Groups groupLists[] = {
      {{"U14", "F"}, {"U14", "M"}, {"U16", "F"}, {"U16", "M"}, {"U18", "F"}},
      // A category for both sexes, an empty category (every one), a group
      // twice, a category that no row has, the quote of a code.
      {{"U16", "T"}, {"", "F"}, {"U14", "F"}, {"U14", "F"}, {"U20", "M"}, {"D'OR", "A"}},
      {{"U18", ""}, {"U16", "M"}},
      // The bib parity of the points rankings.
      {{"PAIR", "F"}, {"IMPAIR", ""}, {"U16", "F"}},
  };
  for (int rows : {1, 2, 9, 400}) {
    const CSqlTableChrono source = Field(rows, 3u + rows);
    for (const Groups& groups : groupLists) {
      for (bool keepOrder : {false, true}) {
        const std::string where =
            std::to_string(rows) + " rows, " + std::to_string(groups.size()) + " groups" + (keepOrder ? ", kept" : "");
        for (const char* value : {"Tps", "Rg"}) {
          // Both copies start from the same source, old ranks included, and are made anew for each
          // value column so that no rank carries over from the previous one.
          CSqlTableChrono once(source, true), each(source, true);
          const int rank = source.FindColumn("Clt");
          once.RankColumnInGroups(rank, source.FindColumn(value), groups, keepOrder);
          // The groups are ranked in list order and may overlap, so a later one overwrites an
          // earlier one. With {"", "F"} before {"U14", "F"}, a U14 woman is first ranked among all
          // women, then ends with her rank among U14 women; the single pass must end with the same
          // rank.
          for (const auto& g : groups) each.RankColumn(rank, each.FindColumn(value), g.categ, g.sexe, keepOrder);
          EXPECT_EQ(ById(once, "Clt"), ById(each, "Clt")) << where << ", " << value;
          // Row order is compared just when it has to be kept. Otherwise the ranking may leave the
          // rows sorted, and this test asks nothing of their order.
          if (keepOrder) { EXPECT_EQ(Ids(once), Ids(source)) << where; }
          EXPECT_EQ(once.GetNbColumns(), source.GetNbColumns()) << where;
        }
        for (bool ascending : {true, false}) {
          CSqlTableChrono once(source, true), each(source, true);
          const int rank = source.FindColumn("Clt"), value = source.FindColumn("Pts");
          once.RankPointsInGroups(rank, value, groups, keepOrder, ascending, 0.001);
          for (const auto& g : groups)
            each.RankPoints(rank, value, g.categ, g.sexe, keepOrder, ascending, 0.001);
          EXPECT_EQ(ById(once, "Clt"), ById(each, "Clt")) << where << (ascending ? ", points up" : ", points down");
          if (keepOrder) { EXPECT_EQ(Ids(once), Ids(source)) << where; }
        }
      }
    }
  }
}

// The classification's steps share one reading of the rows' groups: steps
// that sort the rows between two others must carry it along.
TEST(RankGroups, StepsGiveTheRanksAndOrderOfOneCallPerStep) {
  const Groups groups = {{"U14", "F"}, {"U16", "T"}, {"", "M"}, {"U18", "F"}, {"D'OR", ""}};
  const int32_t times[] = {61200, 61210, 62000, 70000, ChronoAbd, 0, 59000};
  for (int rows : {1, 7, 300}) {
    CSqlTableChrono source = Field(rows, 11u + rows);
    for (const char* name : {"Tps2", "R1", "R2", "R3", "R4"}) {
      // The cast gives both branches one type: pointers to two different derived classes have no
      // common type of their own in a conditional expression. Tps2 becomes a time column, R1 to R4
      // rank columns.
      CSqlData* value = name[0] == 'T' ? static_cast<CSqlData*>(new CSqlChrono) : new CSqlClt;
      source.AddColumn(new CSqlField(value, name));
    }
    // 5 and 7 share no factor, so seven consecutive Ids take all seven times: Ids 0, 1, 2 and 3
    // give indexes 0, 5, 3 and 1, that is 61200, 0, 70000 and 61210. Tps2 thus orders the rows
    // differently from Tps.
    for (int r = 0; r < rows; ++r) source.SetLong("Tps2", r, times[(source.GetLong("Id", r) * 5) % 7]);
    const int tps = source.FindColumn("Tps"), tps2 = source.FindColumn("Tps2"), rg = source.FindColumn("Rg");
    const int r1 = source.FindColumn("R1"), r2 = source.FindColumn("R2"), r3 = source.FindColumn("R3"),
              r4 = source.FindColumn("R4");
    // A step names its rank column, its value column and whether the row order is kept. The lists
    // mix both kinds of step, so some steps start from rows that an earlier one has sorted.
    const std::vector<CSqlTableChrono::RankStep> stepLists[] = {
        {{r1, tps, true}, {r2, tps2, true}, {r3, tps, false}, {r4, tps2, false}},
        {{r1, tps2, false}, {r2, rg, false}, {r3, tps, true}, {r4, tps, false}},
        // A rank into its own value column ranks group by group between two others.
        {{r1, tps, false}, {r2, r2, false}, {r3, tps2, false}},
    };
    for (const auto& steps : stepLists) {
      CSqlTableChrono together(source, true), apart(source, true);
      together.RankColumnsInGroups(steps, groups);
      // All steps run on one table, so each starts from the row order the previous one left, as it
      // must inside the combined call.
      for (const auto& step : steps) apart.RankColumnInGroups(step.rankColumn, step.valueColumn, groups, step.keepOrder);
      // The third list has no step for R4; comparing it as well shows that neither way wrote
      // there.
      for (const char* rank : {"R1", "R2", "R3", "R4"})
        EXPECT_EQ(ById(together, rank), ById(apart, rank)) << rows << " rows, " << rank;
      EXPECT_EQ(Ids(together), Ids(apart)) << rows << " rows";
    }
  }
}

TEST(RankGroups, ACategoryForBothSexesIsRankedForWomenThenMen) {
  CSqlTable categories = MemoryTable({"Code:c", "Sexe:c"});
  for (const char* row : {"U16|T", "U18|F", "U20|"}) {
    categories.AddRow(nullptr, categories.GetNbRows());
    const CString text(row);
    const int r = categories.GetNbRows() - 1;
    // The text is split at the bar: "U16|T" gives code U16 and sex T, while "U20|" gives code U20
    // and an empty sex.
    categories.SetString("Code", r, text.Left(text.Find('|')));
    categories.SetString("Sexe", r, text.Mid(text.Find('|') + 1));
  }
  const Groups groups = CSqlTableChrono::CategoryGroups(categories);
  // Three categories give four groups: T is split into F and M, whereas F and the empty sex stay
  // one group each. The assertion stops the test before the indexes below could run past the end.
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0].categ + "/" + groups[0].sexe, "U16/F");
  EXPECT_EQ(groups[1].categ + "/" + groups[1].sexe, "U16/M");
  EXPECT_EQ(groups[2].categ + "/" + groups[2].sexe, "U18/F");
  EXPECT_EQ(groups[3].categ + "/" + groups[3].sexe, "U20/");
}
