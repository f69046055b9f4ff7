// The race classification: run times after penalties, totals, ranks overall
// and by category and sex, points, and the start orders of the runs.
#include <random>

#include "tests/results/ResultsFixture.h"

namespace {

using Classification = ResultsTest;

TEST_P(Classification, TotalsRanksAndPointsOfATwoRunRace) {
  Race("ALP", "GS", 2, 1010, "", "[P10]%-1h%-1m%2s.%2f");
  Category("U16", "C", "F", 2012, 2013, 1);
  Category("U18", "C", "T", 2010, 2011, 2);
  // Women U16; women and men U18.
  Entry("W1", 1, "F", 2012, "U16");
  Entry("W2", 2, "F", 2012, "U16");
  Entry("W3", 3, "F", 2010, "U18");
  Entry("M1", 4, "M", 2010, "U18");
  Entry("M2", 5, "M", 2011, "U18");
  Entry("DQ", 6, "F", 2012, "U16");
  Entry("NQ", 7, "F", 2012, "U16");
  RunTime("W1", 1, Ms("55.00"), "1");
  RunTime("W1", 2, Ms("56.10"), "5");
  RunTime("W2", 1, Ms("61.00"), "2");
  RunTime("W2", 2, Ms("60.00"), "4");
  RunTime("W3", 1, Ms("58.00"), "3");
  RunTime("W3", 2, Ms("57.00"), "3");
  RunTime("M1", 1, Ms("54.00"), "4");
  RunTime("M1", 2, Ms("54.00"), "2");
  RunTime("M2", 1, Ms("57.50"), "5");
  RunTime("M2", 2, Ms("58.00"), "1");
  RunTime("DQ", 1, ChronoDsq, "6");
  RunTime("DQ", 2, Ms("52.00"), "6");
  RunTime("NQ", 1, Ms("59.00"), "7");  // not in the start list of run 2

  auto t = Load();
  // 55.00 + 56.10 s in the race's format.
  EXPECT_EQ(Long(*t, "Tps_chrono", "W1"), 111100);
  EXPECT_EQ(Text(*t, "Tps", "W1"), "1:51.10");
  // A disqualification in run 1 is the race's result; run 2 keeps its time.
  EXPECT_EQ(Long(*t, "Tps2", "DQ"), Ms("52.00"));
  EXPECT_EQ(Long(*t, "Tps", "DQ"), ChronoDsq);
  EXPECT_EQ(Text(*t, "Tps", "DQ"), "Dsq");
  // An empty run 2 without a start rank there: not qualified.
  EXPECT_EQ(Long(*t, "Tps_chrono2", "NQ"), ChronoNq);
  EXPECT_EQ(Long(*t, "Tps_chrono", "NQ"), ChronoNq);
  EXPECT_EQ(Long(*t, "Tps", "NQ"), ChronoNq);

  // Totals: M1 108.00, W1 111.10, M2 115.50, W3 115.00, W2 121.00.
  EXPECT_EQ(Long(*t, "Clt", "M1"), 1);
  EXPECT_EQ(Long(*t, "Clt", "W1"), 2);
  EXPECT_EQ(Long(*t, "Clt", "W3"), 3);
  EXPECT_EQ(Long(*t, "Clt", "M2"), 4);
  EXPECT_EQ(Long(*t, "Clt", "W2"), 5);
  EXPECT_EQ(Long(*t, "Clt", "DQ"), -1);
  EXPECT_EQ(Long(*t, "Clt", "NQ"), -1);
  // Run 1 rank and category ranks: U18 is open to both, ranked per sex.
  EXPECT_EQ(Long(*t, "Clt1", "DQ"), -1);
  EXPECT_EQ(Long(*t, "Clt1", "M1"), 1);
  EXPECT_EQ(Long(*t, "Cltc", "W1"), 1);
  EXPECT_EQ(Long(*t, "Cltc", "W2"), 2);
  EXPECT_EQ(Long(*t, "Cltc", "W3"), 1);
  EXPECT_EQ(Long(*t, "Cltc", "M1"), 1);
  EXPECT_EQ(Long(*t, "Cltc", "M2"), 2);
  // Run 2 keeps the disqualified competitor's time, and ranks it.
  EXPECT_EQ(Long(*t, "Cltc2", "DQ"), 1);
  EXPECT_EQ(Long(*t, "Cltc2", "W1"), 2);
  EXPECT_EQ(Long(*t, "Cltc2", "NQ"), -1);
  // Points from the best time of each column, F = 1010.
  EXPECT_EQ(Text(*t, "Pts", "M1"), "  0.00");
  EXPECT_DOUBLE_EQ(t->GetDouble("Pts", RowOf(*t, "W1")), 28.99);  // 3100 x 1010 / 108000
  EXPECT_TRUE(t->IsNull("Pts", RowOf(*t, "DQ")));
  EXPECT_DOUBLE_EQ(t->GetDouble("Pts1", RowOf(*t, "W2")), 130.93);  // 7000 x 1010 / 54000
}

TEST_P(Classification, TheStartOrderOfRunOneFollowsTheExplicitRanks) {
  Race("ALP", "SL", 2);
  for (int bib = 1; bib <= 5; ++bib)
    Entry("C" + std::to_string(bib), bib, "F", 2012, "U16", "", bib == 5 ? "2" : "null");
  auto t = Load(false);
  const int expected[] = {1, 3, 4, 5, 2};
  for (int bib = 1; bib <= 5; ++bib)
    EXPECT_EQ(Long(*t, "Rang1", ("C" + std::to_string(bib)).c_str()), expected[bib - 1]) << bib;
}

TEST_P(Classification, RunTwoKeepsOnlyItsStarters) {
  Race("ALP", "GS", 2);
  Entry("IN", 1);
  Entry("OUT", 2);
  Entry("NQ", 3);
  Entry("TIMED", 4);
  RunTime("IN", 2, 0, "1");
  RunTime("NQ", 2, ChronoNq);
  RunTime("TIMED", 2, Ms("50.00"));
  auto t = Load(false, 2);
  EXPECT_EQ(t->GetNbRows(), 2);
  EXPECT_GE(RowOf(*t, "IN"), 0);
  EXPECT_GE(RowOf(*t, "TIMED"), 0);
}

TEST_P(Classification, TheCombinedNumbersRunTwoStartersWithoutARank) {
  Race("ALP", "CS", 2);
  Entry("B", 2);
  Entry("A", 1);
  Entry("C", 3);
  RunTime("B", 2, 0, "1");
  auto t = Load(false, 2);
  EXPECT_EQ(t->GetNbRows(), 3);
  EXPECT_EQ(Long(*t, "Rang2", "A"), 10000);
  EXPECT_EQ(Long(*t, "Rang2", "B"), 1);
  EXPECT_EQ(Long(*t, "Rang2", "C"), 10002);
}

TEST_P(Classification, NarrowingToACategoryRanksAgain) {
  Race("ALP", "SL", 1, 730);
  Category("U16", "C", "F", 2012, 2013, 1);
  Category("U18", "C", "T", 2010, 2011, 2);
  Entry("Y1", 1, "F", 2012, "U16");
  Entry("O1", 2, "F", 2010, "U18");
  Entry("O2", 3, "M", 2010, "U18");
  RunTime("Y1", 1, Ms("50.00"));
  RunTime("O1", 1, Ms("52.00"));
  RunTime("O2", 1, Ms("51.00"));
  auto t = Load();
  EXPECT_EQ(Long(*t, "Clt", "O1"), 3);
  t->m_categ = "U18";
  t->m_sexe = "F";
  t->ApplyCategFilter();
  ASSERT_EQ(t->GetNbRows(), 1);
  EXPECT_EQ(Long(*t, "Clt", "O1"), 1);
  EXPECT_EQ(Text(*t, "Pts", "O1"), "  0.00");
}

TEST_P(Classification, NarrowingToACategoryCodeWithAQuoteKeepsOnlyThatCategory) {
  Race("ALP", "SL", 1, 730);
  Category("D''OR", "C", "F", 2012, 2013, 1);
  Category("U18", "C", "T", 2010, 2011, 2);
  Entry("Y1", 1, "F", 2012, "D''OR");
  Entry("O1", 2, "F", 2010, "U18");
  RunTime("Y1", 1, Ms("50.00"));
  RunTime("O1", 1, Ms("49.00"));
  auto t = Load();
  t->m_categ = "D'OR";
  t->ApplyCategFilter();
  ASSERT_EQ(t->GetNbRows(), 1);
  EXPECT_EQ(Long(*t, "Clt", "Y1"), 1);
}

// A time credit (negative penalty) is applied; only a status voids a time.
TEST(RunPenalty, CreditsAreAppliedAndNeverVoidATime) {
  struct Case {
    int raw, penalty, expected;
  } cases[] = {
      {Ms("20:00.00"), 120000, Ms("22:00.00")},  // two minutes of penalty loops
      {Ms("20:00.00"), -500, Ms("19:59.50")},    // a half-second credit
      {Ms("20:00.00"), -12500, Ms("19:47.50")},  // a credit of 12.5 s
      {Ms("20:00.00"), 0, Ms("20:00.00")},
      {400, -500, 1},                            // a credit never makes a status
      {ChronoAbd, 60000, ChronoAbd},             // a status stays
      {0, 60000, 0},                             // no time stays none
  };
  for (const Case& c : cases)
    EXPECT_EQ(CSqlTableChrono::ApplyRunPenalty(c.raw, c.penalty), c.expected)
        << c.raw << " " << c.penalty;
}

// Totals of very long times stay the longest time: a sum that wrapped
// round would read as a negative status and rank the competitor as one.
TEST(RunTotals, SumsPastTheLargestTimeStayTimes) {
  CSqlTableChrono t = MemoryTable({"Tps_chrono1:t", "Tps_chrono2:t", "Tps_chrono:t", "Tps1:t",
                                   "Tps2:t", "Tps:t", "Rang2:i"});
  t.AddRow();
  t.SetLong("Tps_chrono1", 0, 2000000000);
  t.SetLong("Tps_chrono2", 0, 2000000000);
  EXPECT_EQ(t.ComputeTotalChrono(0, 2), INT32_MAX);
  EXPECT_EQ(t.ComputeCumulTimeRow(0, 2, "ALP"), INT32_MAX);
  t.SetLong("Tps1", 0, 2000000000);
  t.SetLong("Tps2", 0, 2000000000);
  EXPECT_EQ(t.ComputeCumulTimeChallenge(0, 2), INT32_MAX);
  t.SetLong("Tps_chrono2", 0, 0);
  t.SetLong("Tps_chrono1", 0, INT32_MAX - 10);
  EXPECT_EQ(t.ComputeCumulTimeSaut(0, 2), INT32_MAX);
}

// Many rows with an explicit first-run place: the places come out as
// moving the rows in one at a time, every other place between shifted.
TEST(StartOrder, ExplicitPlacesShiftTheOthersAsOneMoveAfterAnother) {
  auto reference = [](CSqlTableChrono& t) {
    t.Sort("Dossard");
    const int rang1 = t.FindColumn("Rang1"), rang = t.FindColumn("Rang");
    for (int row = 0; row < t.GetNbRows(); ++row)
      if (t.IsNullAt(rang1, row)) t.SetLongAt(rang1, row, row + 1);
    for (int i = 0; i < t.GetNbRows(); ++i) {
      if (t.IsNullAt(rang, i) || t.GetLongAt(rang, i) <= 0) continue;
      const int32_t b = t.GetLongAt(rang, i), e = t.GetLongAt(rang1, i);
      t.SetLongAt(rang1, i, b);
      for (int j = 0; j < t.GetNbRows(); ++j) {
        const int32_t g = t.GetLongAt(rang1, j);
        if (j == i) continue;
        if (b <= g && g <= e) t.SetLongAt(rang1, j, g + 1);
        else if (e <= g && g <= b) t.SetLongAt(rang1, j, g - 1);
      }
    }
  };
  std::mt19937 random(7);
  for (int rows : {0, 1, 2, 5, 40, 300}) {
    for (int share : {0, 1, 3, 10}) {  // explicit places in tenths of the rows
      CSqlTableChrono source = MemoryTable({"Id:i", "Dossard:i", "Rang1:i", "Rang:i"});
      for (int r = 0; r < rows; ++r) {
        source.AddRow(nullptr, r);
        source.SetLong("Id", r, r);
        source.SetLong("Dossard", r, static_cast<int32_t>(random() % (rows + 3)));
        // Some given first-run places, duplicates and gaps among them; some
        // explicit places equal to the row's own.
        const int32_t given = static_cast<int32_t>(random() % (rows / 2 + 5)) - 1;
        if (random() % 3 == 0) source.SetLong("Rang1", r, given);
        if (static_cast<int>(random() % 10) < share)
          source.SetLong("Rang", r, random() % 3 == 0 ? given : static_cast<int32_t>(random() % (rows + 4)) - 1);
      }
      CSqlTableChrono fast(source, true), slow(source, true);
      fast.SetStartOrderRun1();
      reference(slow);
      std::vector<std::string> a, b;
      for (int r = 0; r < rows; ++r) {
        a.push_back(std::to_string(fast.GetLong("Id", r)) + ":" + fast.GetString("Rang1", r).str());
        b.push_back(std::to_string(slow.GetLong("Id", r)) + ":" + slow.GetString("Rang1", r).str());
      }
      EXPECT_EQ(a, b) << rows << " rows, " << share << "/10 explicit";
    }
  }
}

NIVALO_BOTH_ENGINES(Classification);

}  // namespace
