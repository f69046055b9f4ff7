// The results of the sample competition, on SQLite and on MariaDB: the
// women's slalom of two runs, by category, with ranks and points; and the
// event's two races, each ranked and scored on its own.
#include <algorithm>

#include "host/SampleCompetition.h"
#include "tests/results/ResultsFixture.h"
#include "platform/DataFormat.h"
#include "tests/support/SampleRaces.h"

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

using Races = std::vector<const std::vector<sample_races::Result>*>;

// Every row of the table against the hand-worked results of its race.
void ExpectRaces(const CSqlTable& table, const Races& races) {
  for (const auto* race : races) {
    for (const sample_races::Result& r : *race) {
      const int row = table.FindRow(table.FindColumn("Dossard"), std::to_string(r.bib).c_str());
      ASSERT_GE(row, 0) << r.bib;
      CString pts = table.GetString("Pts", row);
      pts.Trim();
      EXPECT_EQ(table.GetLong("Clt", row), r.clt) << "bib " << r.bib;
      EXPECT_EQ(pts.str(), r.pts) << "bib " << r.bib;
    }
  }
}

// The whole event in one table, as the editions load it: each race is
// ranked and scored against its own times, never the other race's (the
// ladies' winner is first with 0.00, not third behind two men).
TEST_P(SampleRace, EachRaceOfTheEventIsRankedAndScoredOnItsOwn) {
  CString error;
  ASSERT_TRUE(sample::CreateSampleCompetition(engine(), &error)) << error.str();
  base().LoadEvenement(sample::kSampleEvent);
  base().LoadEpreuves(sample::kSampleEvent);
  CSqlTableChrono table(&base(), true);
  ASSERT_EQ(table.GetNbRows(), sample::kSampleCompetitors);
  ASSERT_NO_FATAL_FAILURE(ExpectRaces(table, {&sample_races::Ladies(), &sample_races::Men()}));
  // The first race stays the current one.
  EXPECT_EQ(base().GetTable("Epreuve")->GetRecord().GetLong("Code_epreuve"), 1);

  // Narrowed to a race, the same ranks and points.
  for (const char* sexe : {"F", "M"}) {
    CSqlTableChrono race(table, true);
    race.m_categ = "*";
    race.m_sexe = sexe;
    race.ApplyCategFilter();
    EXPECT_EQ(race.GetNbRows(), 20) << sexe;
    ASSERT_NO_FATAL_FAILURE(ExpectRaces(race, {sexe[0] == 'F' ? &sample_races::Ladies() : &sample_races::Men()}));
  }

  // The fixing writes each race's own ranks and points.
  ASSERT_TRUE(table.FixOfficiel());
  std::unique_ptr<CSqlTable> fixed(engine().SelectTable("Select Dossard, Clt, Pts From Resultat Where Code_evenement = 1"));
  ASSERT_TRUE(fixed);
  ASSERT_EQ(fixed->GetNbRows(), sample::kSampleCompetitors);
  for (const auto* race : {&sample_races::Ladies(), &sample_races::Men()}) {
    for (const sample_races::Result& r : *race) {
      const int row = fixed->FindRow(fixed->FindColumn("Dossard"), std::to_string(r.bib).c_str());
      ASSERT_GE(row, 0);
      EXPECT_EQ(fixed->GetLong("Clt", row), r.clt) << r.bib;
      CString pts = fixed->IsNull("Pts", row) ? CString() : CString(FormatDouble("%.2lf", fixed->GetDouble("Pts", row)));
      EXPECT_EQ(pts.str(), r.pts) << r.bib;
    }
  }
}

// A third race of the sample, mixed U12, whose children also fit the "*"
// race of their sex: each child belongs to the U12 race only (the narrower
// race), is ranked there on its own times, and each race narrowed to its
// own holds its competitors once.
TEST_P(SampleRace, AChildOfTheU12RaceBelongsToItAloneNotToTheRaceOfEveryCategory) {
  CString error;
  ASSERT_TRUE(sample::CreateSampleCompetition(engine(), &error)) << error.str();
  Run(sample_races::U12RaceStatements());
  base().LoadEvenement(sample::kSampleEvent);
  base().LoadEpreuves(sample::kSampleEvent);
  CSqlTableChrono table(&base(), true);
  ASSERT_EQ(table.GetNbRows(), sample::kSampleCompetitors + 12);
  auto expectRanks = [](const CSqlTable& t, const std::vector<sample_races::Result>& race) {
    for (const sample_races::Result& r : race) {
      const int row = t.FindRow(t.FindColumn("Dossard"), std::to_string(r.bib).c_str());
      ASSERT_GE(row, 0) << r.bib;
      EXPECT_EQ(t.GetLong("Clt", row), r.clt) << "bib " << r.bib;
    }
  };
  ASSERT_NO_FATAL_FAILURE(ExpectRaces(table, {&sample_races::Ladies(), &sample_races::Men()}));
  ASSERT_NO_FATAL_FAILURE(expectRanks(table, sample_races::U12()));

  const struct {
    int race;
    int first, last;  // its bibs
  } races[] = {{0, 1, 20}, {1, 21, 40}, {2, 41, 52}};
  for (const auto& r : races) {
    SCOPED_TRACE(r.race);
    CSqlTableChrono race(table, true);
    base().GetTable("Epreuve")->LoadRow(r.race);
    race.m_categ = base().GetTable("Epreuve")->GetString("Code_categorie", r.race);
    race.m_sexe = base().GetTable("Epreuve")->GetString("Sexe", r.race);
    race.m_race = r.race;
    race.ApplyCategFilter();
    std::vector<int> bibs;
    for (int row = 0; row < race.GetNbRows(); ++row) bibs.push_back(race.GetLong("Dossard", row));
    std::sort(bibs.begin(), bibs.end());
    std::vector<int> expected;
    for (int b = r.first; b <= r.last; ++b) expected.push_back(b);
    EXPECT_EQ(bibs, expected);
    if (r.race == 2) {
      ASSERT_NO_FATAL_FAILURE(expectRanks(race, sample_races::U12()));
    }
  }
}

NIVALO_BOTH_ENGINES(SampleRace);

}  // namespace
