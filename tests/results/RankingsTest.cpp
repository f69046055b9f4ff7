// Ranks of time and points columns, overall and within category and sex,
// list orders and status counts.
#include "tests/results/ResultsFixture.h"

namespace {

struct Row {
  int bib;
  const char* categ;
  const char* sexe;
  int tps;  // 0: no time
};

// Rows are appended in the order given, so until a ranking sorts them row r holds the r-th entry.
// Clt and Pts are left unset for the tests to fill, and statuses go into Tps as they are, like
// times.
CSqlTableChrono Timed(const std::vector<Row>& rows) {
  CSqlTableChrono t = MemoryTable({"Dossard:i", "Categ:c", "Sexe:c", "Tps:t", "Clt:r", "Pts:d"});
  for (const Row& r : rows) {
    t.AddRow(nullptr, t.GetNbRows());
    const int row = t.GetNbRows() - 1;
    t.SetLong("Dossard", row, r.bib);
    t.SetString("Categ", row, r.categ);
    t.SetString("Sexe", row, r.sexe);
    t.SetLong("Tps", row, r.tps);
  }
  return t;
}

// Ranking may move the rows, so a rank is looked up by bib and not by row number. The -99 for an
// unknown bib stays distinct from the -1 read from a row without a rank.
int RankOfBib(const CSqlTable& t, int bib) {
  for (int r = 0; r < t.GetNbRows(); ++r)
    if (t.GetLong("Dossard", r) == bib) return t.GetLong("Clt", r);
  return -99;
}

TEST(Rankings, TiesShareARankAndStatusesHaveNone) {
  // 61.20, 61.20, 62.00, an abandon and no time at all.
  CSqlTableChrono t = Timed({{1, "U16", "F", 62000},
                             {2, "U16", "F", ChronoAbd},
                             {3, "U16", "F", 61200},
                             {4, "U16", "F", 61200},
                             {5, "U16", "F", 0}});
  t.RankColumn(t.FindColumn("Clt"), t.FindColumn("Tps"), "", "", false);
  EXPECT_EQ(RankOfBib(t, 3), 1);
  EXPECT_EQ(RankOfBib(t, 4), 1);
  // Two riders share rank 1, so the next one is third: rank 2 is skipped.
  EXPECT_EQ(RankOfBib(t, 1), 3);
  EXPECT_EQ(RankOfBib(t, 2), -1);
  EXPECT_EQ(RankOfBib(t, 5), -1);
  // Bibs 2 and 5 both lack a rank, so the check holds whichever of them stands last.
  EXPECT_EQ(t.GetString("Clt", 4).str(), "");  // no rank prints empty
}

TEST(Rankings, WithinACategoryAndSexOthersKeepTheirRank) {
  CSqlTableChrono t = Timed({{1, "U16", "F", 50000},
                             {2, "U16", "M", 40000},
                             {3, "U18", "F", 30000},
                             {4, "U16", "F", 45000}});
  // 77 is a rank that four rows cannot produce, so finding it afterwards proves that the ranking
  // left the cell alone.
  for (int r = 0; r < t.GetNbRows(); ++r) t.SetLong("Clt", r, 77);
  // Bibs 1 and 4 alone match both category and sex. Bib 3 has the best time of all, 30000, but is
  // U18 and must not push them down.
  t.RankColumn(t.FindColumn("Clt"), t.FindColumn("Tps"), "U16", "F", false);
  EXPECT_EQ(RankOfBib(t, 4), 1);
  EXPECT_EQ(RankOfBib(t, 1), 2);
  EXPECT_EQ(RankOfBib(t, 2), 77);
  EXPECT_EQ(RankOfBib(t, 3), 77);

  // "T" and "A" take both sexes.
  for (const char* both : {"T", "A"}) {
    // The man joins the two women: 40000, 45000 and 50000 rank bibs 2, 4 and 1, so bib 1 moves
    // from 2 to 3.
    t.RankColumn(t.FindColumn("Clt"), t.FindColumn("Tps"), "U16", both, false);
    EXPECT_EQ(RankOfBib(t, 2), 1) << both;
    EXPECT_EQ(RankOfBib(t, 1), 3) << both;
  }
}

TEST(Rankings, KeepingTheOrderLeavesNoHelperColumn) {
  CSqlTableChrono t = Timed({{5, "U16", "F", 50000}, {3, "U16", "F", 40000}, {9, "U16", "F", 45000}});
  const int columns = t.GetNbColumns();
  t.RankColumn(t.FindColumn("Clt"), t.FindColumn("Tps"), "", "", true);
  // Neither the column count nor the name IdOrder may betray a helper: column indexes found before
  // the call must still be valid after it.
  EXPECT_EQ(t.GetNbColumns(), columns);
  EXPECT_EQ(t.FindColumn("IdOrder"), -1);
  EXPECT_EQ(t.GetLong("Dossard", 0), 5);
  EXPECT_EQ(t.GetLong("Dossard", 1), 3);
  // Row 0 is still bib 5, whose 50000 is the slowest of the three times.
  EXPECT_EQ(t.GetLong("Clt", 0), 3);

  // Without it the rows stay in the order of the ranked column.
  t.RankColumn(t.FindColumn("Clt"), t.FindColumn("Tps"), "", "", false);
  EXPECT_EQ(t.GetLong("Dossard", 0), 3);
}

TEST(Rankings, PointsWithinTheToleranceShareARank) {
  CSqlTableChrono t = Timed({{1, "U16", "F", 1}, {2, "U16", "F", 1}, {3, "U16", "F", 1}, {4, "U16", "F", 1}});
  const double pts[] = {12.3420, 12.3404, 12.3410};
  // Nothing has been sorted yet, so row r still holds bib r + 1. The times are all 1 and play no
  // part in ranking points.
  for (int r = 0; r < 3; ++r) t.SetDouble("Pts", r, pts[r]);  // bib 4 has none
  t.RankPoints(t.FindColumn("Clt"), t.FindColumn("Pts"), "", "", false, true, 0.001);
  EXPECT_EQ(RankOfBib(t, 2), 1);
  EXPECT_EQ(RankOfBib(t, 3), 1);
  // Bibs 2 and 3 are 0.0006 apart and share rank 1. Bib 1 lies 0.0016 above the first of them and
  // 0.0010 above the second, and takes rank 3.
  EXPECT_EQ(RankOfBib(t, 1), 3);
  EXPECT_EQ(RankOfBib(t, 4), -1);

  // Highest first for the judged events.
  t.RankPoints(t.FindColumn("Clt"), t.FindColumn("Pts"), "", "", false, false, 0.001);
  EXPECT_EQ(RankOfBib(t, 1), 1);
  // Rank 2 for the lowest points means that bib 2 ties with bib 3, and that bib 3, 0.0010 below
  // the leader, does not tie with bib 1.
  EXPECT_EQ(RankOfBib(t, 2), 2);
}

TEST(Rankings, EvenAndOddBibsRankApart) {
  std::vector<Row> rows;
  for (int bib = 1; bib <= 6; ++bib) rows.push_back({bib, "U16", "F", 0});
  CSqlTableChrono t = Timed(rows);
  for (int r = 0; r < 6; ++r) {
    // Bib 1 gets 10.0 and bib 6 gets 5.0, so with the lowest first the higher bib ranks better.
    t.SetDouble("Pts", r, 10.0 - r);  // bib 6 lowest
    // A starting rank of 0 marks untouched cells: the odd bibs must still hold it after the even
    // ones are ranked.
    t.SetLong("Clt", r, 0);
  }
  t.RankPoints(t.FindColumn("Clt"), t.FindColumn("Pts"), "PAIR", "", false, true, 0.001);
  EXPECT_EQ(RankOfBib(t, 6), 1);
  EXPECT_EQ(RankOfBib(t, 4), 2);
  EXPECT_EQ(RankOfBib(t, 2), 3);
  for (int odd : {1, 3, 5}) EXPECT_EQ(RankOfBib(t, odd), 0) << odd;
  // The first ranking may have reordered the rows, so the parity must come from the bib and not
  // from the row number. Bibs 5, 3 and 1 hold 6, 8 and 10 points and rank 1, 2 and 3.
  t.RankPoints(t.FindColumn("Clt"), t.FindColumn("Pts"), "IMPAIR", "", false, true, 0.001);
  EXPECT_EQ(RankOfBib(t, 5), 1);
  EXPECT_EQ(RankOfBib(t, 1), 3);
}

TEST(Rankings, StatusCountsOfTheTotal) {
  CSqlTableChrono t = Timed({{1, "", "", 60000},
                             {2, "", "", ChronoAbd},
                             {3, "", "", ChronoDsq},
                             {4, "", "", -3000},  // eliminated
                             {5, "", "", ChronoAbs},
                             {6, "", "", ChronoNq},
                             {7, "", "", 0}});
  int total = 0, dnf = 0, dsq = 0, finished = 0;
  t.CountByStatus(total, dnf, dsq, finished);
  // The total is the sum of the other three counts, 1 + 2 + 1. The eliminated time of -3000 counts
  // with the disqualified; bibs 5, 6 and 7 are in no count.
  EXPECT_EQ(total, 4);
  EXPECT_EQ(dnf, 1);
  EXPECT_EQ(dsq, 2);
  EXPECT_EQ(finished, 1);

  // Without a time column the outputs keep what they held, here the 4 of the previous call, so a
  // caller has to initialise them.
  CSqlTableChrono none = MemoryTable({"Dossard:i"});
  none.AddRow();
  none.CountByStatus(total, dnf, dsq, finished);
  EXPECT_EQ(total, 4);
}

using RankingsOfARace = ResultsTest;

TEST_P(RankingsOfARace, ListOrdersBreakTiesByStartRankAndBib) {
  // Alpine: equal times by start rank, then bib, descending.
  Race("ALP", "GS", 1);
  Entry("A", 1);
  Entry("B", 2);
  Entry("C", 3);
  RunTime("A", 1, 50000, "1");
  RunTime("B", 1, 50000, "2");
  RunTime("C", 1, 49000, "3");
  auto t = Load();
  t->SortByTps(1);
  EXPECT_EQ(t->GetString("Code_coureur", 0).str(), "C");
  // A and B tie at 50000; B comes first with the higher start rank and bib, behind C's 49000.
  EXPECT_EQ(t->GetString("Code_coureur", 1).str(), "B");
  t->SortByTps(0);
  EXPECT_EQ(t->GetString("Code_coureur", 1).str(), "B");
}

TEST_P(RankingsOfARace, FreestyleRanksEveryRiderApartByBib) {
  Race("FS", "HP", 1);
  Entry("A", 1);
  Entry("B", 2);
  Entry("C", 3);
  RunTime("A", 1, 50000);
  RunTime("B", 1, 50000);
  auto t = Load(false);
  t->RankColumn(t->FindColumn("Clt1"), t->FindColumn("Tps_chrono1"), "U16", "F", false);
  EXPECT_EQ(Long(*t, "Clt1", "B"), 1);
  EXPECT_EQ(Long(*t, "Clt1", "A"), 2);
  // C has no time and still gets a number, the last one, where the rankings without a race above
  // leave such a rider without a rank.
  EXPECT_EQ(Long(*t, "Clt1", "C"), 3);
}

// A category code holding a quote still names its category only.
TEST_P(RankingsOfARace, FreestyleRanksWithinACategoryCodeWithAQuote) {
  Race("FS", "HP", 1);
  // The quote is doubled as in an SQL literal; the category stored is D'OR, the code given to
  // RankColumn below.
  Entry("A", 1, "F", 2010, "D''OR");
  Entry("B", 2, "F", 2010, "D''OR");
  Entry("C", 3, "F", 2010, "U16");
  RunTime("A", 1, 51000);
  RunTime("B", 1, 50000);
  RunTime("C", 1, 49000);
  auto t = Load(false);
  const int clt = t->FindColumn("Clt1");
  // Loading may already have filled these ranks, so they are cleared first. C has the best time,
  // 49000, and a rank that is still null shows that the category was respected.
  for (int row = 0; row < t->GetNbRows(); ++row) t->SetNullAt(clt, row);
  t->RankColumn(clt, t->FindColumn("Tps_chrono1"), "D'OR", "F", false);
  EXPECT_EQ(Long(*t, "Clt1", "B"), 1);
  EXPECT_EQ(Long(*t, "Clt1", "A"), 2);
  EXPECT_TRUE(t->IsNull("Clt1", RowOf(*t, "C")));
}

NIVALO_SQLITE_ONLY(RankingsOfARace);

}  // namespace
