// The results of the sample competition, on SQLite and on MariaDB: the
// women's slalom of two runs, by category, with ranks and points.
#include "host/SampleCompetition.h"
#include "tests/results/ResultsFixture.h"

namespace {

using SampleRace = ResultsTest;

TEST_P(SampleRace, TheWomensSlalomByCategory) {
  CString error;
  ASSERT_TRUE(sample::CreateSampleCompetition(engine(), &error)) << error.str();
  base().LoadEvenement(sample::kSampleEvent);
  base().LoadEpreuves(sample::kSampleEvent);
  CSqlTableChrono table(&base(), true);
  EXPECT_EQ(table.GetNbRows(), sample::kSampleCompetitors);
  EXPECT_EQ(table.GetNbProblems(), 0) << table.GetLoadMessages().str();

  table.m_filtre = " Sexe = 'F' ";
  table.ApplyCategFilter();
  ASSERT_EQ(table.GetNbRows(), 20);
  table.Sort("Categ, Cltc, Dossard");

  // Within each category: ranks follow the totals, ties share, no time no rank.
  for (int r = 1; r < table.GetNbRows(); ++r) {
    if (table.GetString("Categ", r) != table.GetString("Categ", r - 1)) continue;
    const int32_t a = table.GetLong("Tps", r - 1), b = table.GetLong("Tps", r);
    if (b < 1) {
      EXPECT_EQ(table.GetLong("Cltc", r), -1);
      continue;
    }
    EXPECT_LE(a, b);
    EXPECT_EQ(table.GetLong("Cltc", r) == table.GetLong("Cltc", r - 1), a == b);
  }
  for (int r = 0; r < table.GetNbRows(); ++r) {
    const int32_t t1 = table.GetLong("Tps1", r), t2 = table.GetLong("Tps2", r);
    if (t1 > 0 && t2 > 0) { EXPECT_EQ(table.GetLong("Tps", r), t1 + t2) << r; }
  }

  // The best woman (1:34.50) scores 0; bib 7, 1:36.87, wins the U14 with
  // 2370 x 730 / 94500 = 18.31 points.
  const int winner = table.FindRow(table.FindColumn("Dossard"), "7");
  ASSERT_GE(winner, 0);
  EXPECT_EQ(table.GetString("Categ", winner).str(), "U14");
  EXPECT_EQ(table.GetLong("Cltc", winner), 1);
  EXPECT_EQ(table.GetString("Tps", winner).str(), "1:36.87");
  EXPECT_EQ(table.GetString("Pts", winner).str(), " 18.31");
  const int best = table.FindRow(table.FindColumn("Dossard"), "19");
  EXPECT_EQ(table.GetLong("Clt", best), 1);
  EXPECT_EQ(table.GetString("Pts", best).str(), "  0.00");
}

NIVALO_BOTH_ENGINES(SampleRace);

}  // namespace
