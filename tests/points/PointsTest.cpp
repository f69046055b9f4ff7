// Race points: the dispatch by activity, points from time, "PARET", the
// super-combined, the alpine combined with a jump run, best run points.
#include "tests/results/ResultsFixture.h"

#include "platform/Profile.h"
#include "points/Points.h"

namespace {

using Points = ResultsTest;

double Pts(const CSqlTable& t, const char* column, const char* code) {
  return t.GetDouble(column, ResultsTest::RowOf(t, code));
}

// Points are gap x factor / best time, and the winner's score is 0. A competitor without a time
// therefore must end with null points: OUT has a run row holding a status instead of a time, NONE
// has no run row at all.
TEST_P(Points, FromTheTimeGapWithTheDisciplineFactor) {
  Race("ALP", "GS", 1, 1010);
  Entry("BEST", 1);
  Entry("NEXT", 2);
  Entry("OUT", 3);
  Entry("NONE", 4);
  RunTime("BEST", 1, Ms("61.00"));
  RunTime("NEXT", 1, Ms("63.44"));
  RunTime("OUT", 1, ChronoAbd);
  auto t = Load();
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts", "BEST"), 0.00);
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts", "NEXT"), 40.40);  // 2440 x 1010 / 61000
  EXPECT_TRUE(t->IsNull("Pts", RowOf(*t, "OUT")));
  EXPECT_TRUE(t->IsNull("Pts", RowOf(*t, "NONE")));
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts1", "NEXT"), 40.40);
}

// 0.04 s behind a 50.00 s winner at F 730: 40 x 730 / 50000 = 0.584, whose
// binary form lies just below it; two decimals give 0.58.
TEST_P(Points, AGapJustBelowAHalfHundredthRoundsDown) {
  Race("ALP", "GS", 1, 730);
  Entry("BEST", 1);
  Entry("NEXT", 2);
  Entry("THIRD", 3);
  RunTime("BEST", 1, Ms("50.00"));
  RunTime("NEXT", 1, Ms("50.04"));
  RunTime("THIRD", 1, Ms("50.25"));
  auto t = Load();
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts", "NEXT"), 0.58);
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts", "THIRD"), 3.65);  // 250 x 730 / 50000 = 3.65 exactly
}

// Points are rounded half up to the hundredth, not cut: behind a 50.00 s
// winner at F 730, 0.01 s gives 10 x 730 / 50000 = 0.146, 0.15; 0.125 s
// gives 1.825 exactly in decimals (its binary form lies below), 1.83; and
// 0.33 s gives 4.818, 4.82.
TEST_P(Points, RaceTimePointsRoundHalfUpToTheHundredth) {
  Race("ALP", "GS", 1, 730);
  const struct {
    const char* code;
    int ms;
    double points;
  } cases[] = {{"BEST", 50000, 0.00}, {"A", 50010, 0.15}, {"B", 50125, 1.83}, {"C", 50330, 4.82}};
  int bib = 1;
  for (const auto& c : cases) {
    Entry(c.code, bib++);
    RunTime(c.code, 1, c.ms);
  }
  auto t = Load();
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Pts(*t, "Pts", c.code), c.points) << c.code;
}

TEST_P(Points, NoValidTimeKeepsThePointsAndNoFactorClearsThem) {
  Race("ALP", "GS", 1, 1010);
  Entry("A", 1);
  Entry("B", 2);
  RunTime("A", 1, ChronoDsq);
  // Loaded without computing, so that the direct call below meets the points set by hand.
  auto t = Load(false);
  const int tps = t->FindColumn("Tps_chrono1"), pts = t->FindColumn("Pts");
  t->SetDouble("Pts", 0, 12.5);
  t->SetDouble("Pts", 1, 7.0);
  // The only time in the column is a disqualification: with no best time to measure a gap from,
  // the call leaves both rows alone.
  t->ComputePtsFromTime(tps, pts);
  EXPECT_DOUBLE_EQ(t->GetDouble("Pts", 0), 12.5);
  EXPECT_DOUBLE_EQ(t->GetDouble("Pts", 1), 7.0);

  // There is still no valid time, yet the points are now cleared: a zero factor takes precedence
  // over the rule that keeps them.
  Run({"Update Discipline Set Facteur_f = 0"});
  base().LoadDiscipline("", "", "", "");  // the cached record is the race's no more
  t->ComputePtsFromTime(tps, pts);
  EXPECT_TRUE(t->IsNull("Pts", 0));
  EXPECT_TRUE(t->IsNull("Pts", 1));
}

TEST_P(Points, ParetGivesTheWorstPointsToWhoHasNoTime) {
  Race("ALP", "PARET", 1, 100);
  Entry("A", 1);
  Entry("B", 2);
  Entry("C", 3);
  Entry("ABS", 4);
  Entry("ABD", 5);
  RunTime("A", 1, 40000);
  RunTime("B", 1, 45000);  // 12.50
  RunTime("C", 1, 52000);  // 30.00
  RunTime("ABS", 1, ChronoAbs);
  RunTime("ABD", 1, ChronoAbd);
  auto t = Load();
  // Against A's 40000 ms with factor 100, B gives 5000 x 100 / 40000 = 12.50 and C 12000 x 100 /
  // 40000 = 30.00, the worst of the timed. ABD takes these 30.00 and ABS gets 6.00 more, so the
  // two statuses are not interchangeable.
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts", "B"), 12.50);
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts", "C"), 30.00);
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts", "ABS"), 36.00);
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts", "ABD"), 30.00);
}

TEST_P(Points, SuperCombinedScoresTheSpeedRunOfWhoFinishedBoth) {
  Race("ALP", "SC-DH", 2, 1000);
  Entry("A", 1);
  Entry("B", 2);
  Entry("FAST", 3);
  RunTime("A", 1, 100000, "1");
  RunTime("A", 2, 50000, "1");
  RunTime("B", 1, 102000, "2");
  RunTime("B", 2, 51000, "2");
  // The fastest speed run must not serve as the base either: measured from 90000 ms, A would get
  // 10000 x 1000 / 90000 = 111.11 instead of 0.
  RunTime("FAST", 1, 90000, "3");  // no valid second run
  RunTime("FAST", 2, ChronoDsq, "3");
  auto t = Load();
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts", "A"), 0.00);
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts", "B"), 20.00);  // 1000 x 2000 / 100000
  EXPECT_TRUE(t->IsNull("Pts", RowOf(*t, "FAST")));
}

TEST_P(Points, TheCombinedJumpRunScoresLengths) {
  Race("ALP", "CS", 2, 500);
  Entry("LONG", 1);
  Entry("SHORT", 2);
  RunTime("LONG", 1, 98500, "1");  // 98.5 m
  RunTime("SHORT", 1, 90000, "2");
  RunTime("LONG", 2, 50000, "1");
  RunTime("SHORT", 2, 51000, "2");
  // Info names the alpine discipline whose factor the second run uses; its 700 differs from the
  // race's own 500, so a mix-up of the two shows in the points.
  Run({"Insert Into Epreuve_Alpine (Code_evenement, Code_epreuve, Info) Values (1, 1, 'SL')",
       "Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Facteur_f) "
       "Values ('ALP', 'VSN', '2027', 'SL', 700)"});
  auto t = Load();
  // S(98.5) = 243.75 and S(90) = 222.5 with the default settings.
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts1", "LONG"), 0.0);
  // The jump run has a factor of 350, neither the 500 of CS nor the 700 of SL: 21.25 x 350 /
  // 243.75 is about 30.51.
  EXPECT_NEAR(Pts(*t, "Pts1", "SHORT"), (243.75 - 222.5) * 350 / 243.75, 1e-9);
  // The time column carries lengths here, so the larger value ranks first, the reverse of a timed
  // run.
  EXPECT_EQ(Long(*t, "Clt1", "LONG"), 1);
  EXPECT_EQ(t->GetFormat("Tps1").str(), "[P100]%inv%2s.%1f");
  // The alpine run takes the factor of the alpine discipline: 1000 x 700 / 50000.
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts2", "SHORT"), 14.00);
  // The race adds the points of both runs.
  EXPECT_NEAR(Pts(*t, "@CHALLENGE_PTS", "SHORT"), (243.75 - 222.5) * 350 / 243.75 + 14.0, 1e-9);
  // The lower sum wins: LONG has 0 from both runs, SHORT about 30.51 + 14.00 = 44.51.
  EXPECT_EQ(Long(*t, "@CHALLENGE_PTS_CLT", "LONG"), 1);
}

TEST_P(Points, ActivitiesWithoutPointsFromTimeLeaveTheColumns) {
  for (const char* activite : {"CHA-CMB", "SB"}) {
    SCOPED_TRACE(activite);
    // Both passes use the same event and competitor codes, so the rows of the first must go before
    // the second inserts its own.
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Discipline", "Delete From Resultat",
         "Delete From Resultat_Manche"});
    Race(activite, "BA", 1, 1000);
    Entry("A", 1);
    Entry("B", 2);
    RunTime("A", 1, 40000);
    RunTime("B", 1, 50000);
    auto t = Load(false);
    t->SetDouble("Pts", 1, 3.5);
    // Points from time would give row 1 a score of 10000 x 1000 / 40000 = 250; instead its 3.5
    // must survive and row 0 stay null.
    t->ComputePts("Tps_chrono1", "Pts", "Clt", "PtsClt", "Medaille", -1);
    EXPECT_TRUE(t->IsNull("Pts", 0));
    EXPECT_DOUBLE_EQ(t->GetDouble("Pts", 1), 3.5);
  }
}

TEST_P(Points, BestRunPointsFromTheRankPoints) {
  Race("ALP", "GS", 2);
  Entry("A", 1);
  auto t = Load(false);
  t->SetDouble("PtsClt1", 0, 40.0);
  t->SetDouble("PtsClt2", 0, 55.0);
  t->ComputePtsBest(0);
  EXPECT_DOUBLE_EQ(t->GetDouble("Pts_best", 0), 55.0);
  // A missing first run and a 0 in the second leave no best at all: 0 does not count as a score.
  t->SetNull("PtsClt1", 0);
  t->SetDouble("PtsClt2", 0, 0.0);
  t->ComputePtsBest(0);
  EXPECT_TRUE(t->IsNull("Pts_best", 0));
}

TEST(YearRange, OfAnyTable) {
  CSqlTableChrono t = MemoryTable({"An:i"});
  int low = -1, high = -1;
  GetAnMinMax(t, low, high);
  EXPECT_EQ(low, -1);
  t.AddRow();
  t.SetLong("An", 0, 2011);
  GetAnMinMax(t, low, high);
  EXPECT_EQ(low, 2011);
  EXPECT_EQ(high, 2011);
  t.AddRow(nullptr, 1);
  t.SetLong("An", 1, 2008);
  // The later row holds the earlier year, so only the lower bound moves: the result does not
  // depend on row order.
  GetAnMinMax(t, low, high);
  EXPECT_EQ(low, 2008);
  EXPECT_EQ(high, 2011);
}

NIVALO_SQLITE_ONLY(Points);

}  // namespace
