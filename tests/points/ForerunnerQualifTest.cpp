// Forerunner qualification runs: instructors only, handicaps against the
// base forerunner, the limits published in "@OUVREUR_INFO".
#include "platform/Profile.h"
#include "tests/points/ForerunnerFixture.h"

namespace {

using ForerunnerQualif = ForerunnerTest;

TEST_P(ForerunnerQualif, AlpineBaseTimeHandicapsAndGroupsOfAGiantSlalom) {
  Event(1, "ALPIN3", 1, "GS");
  Runner(1, "MON1", 1, {60000}, "FORCE", "0");  // the base: 60.00 s, handicap 0
  Runner(1, "MON2", 2, {66000});                // 10 % behind: 12.50 % with F 0.8
  Runner(1, "MON3", 3, {66300});                // 10.5 % behind: 13.12 %
  Runner(1, "MON4", 4, {60000});                // register handicap 8.00
  Runner(1, "MON5", 5, {61000});                // register handicap 8.01
  Runner(1, "VSN77", 6, {70000});               // licence of instructor 6
  Runner(1, "VSN78", 7, {70000});               // a licence of nobody
  Runner(1, "FIS1", 8, {50000});
  Runner(1, "MON7X", 9, {50000});
  Instructor(2, "null", "K2", "", "'MN'");
  Instructor(6, "MF", "K6");
  Run({"Insert Into Ouvreur (Code, Nom, Handicap_alpin) Values (4, 'Quatre', 8.00), (5, 'Cinq', 8.01)",
       "Insert Into Correspondance (Code1, Code2) Values ('MON6', 'VSN77')"});
  auto t = Edition(1);
  const size_t sent = Sent().size();
  t->ComputeOuvreurQualif(1);
  EXPECT_EQ(Column(*t, {"Code_coureur", "CS", "Tps_base", "Best_Tps_base", "Pourcentage", "Groupe_ouvreur"}),
            "MON4|4|55.55||0.00%|Gr.6\n"  // a tie: the higher handicap first
            "MON1|1|1:00.00|X|0.00%|Gr.6\n"
            "MON5|5|-||2.08%|Gr.6\n"
            "MON2|2|-||12.50%|Gr.6\n"
            "MON3|3|-||13.12%|\n"
            "VSN77|6|-||20.83%|");
  EXPECT_EQ(t->GetLong("Tps_base", RowOf(*t, "MON4")), 55555);
  EXPECT_EQ(Text(*t, "Diplome", "MON2"), "MN");
  EXPECT_EQ(Text(*t, "Centre", "VSN77"), "K6");
  EXPECT_EQ(Text(*t, "Equipe", "VSN77"), "Ecole K6");
  EXPECT_EQ(Text(*t, "Performance", "MON2"), "10.00%");
  CSqlTable* info = base().GetTable("@OUVREUR_INFO");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->GetNbRows(), 0);
  EXPECT_EQ(std::string(info->GetRecord().GetString("Dossard").str()), "1");
  EXPECT_EQ(info->GetRecord().GetLong("Tps_base"), 60000);
  EXPECT_EQ(info->GetRecord().GetLong("Tps_13"), 66240);
  EXPECT_EQ(info->GetRecord().GetLong("Tps_15"), 67200);
  // Read with one statement per register, not one per competitor.
  if (IsSqlite()) { EXPECT_LE(Sent().size() - sent, 4u); }
}

TEST_P(ForerunnerQualif, TheBaseForerunnerOfTheSecondRunAndTheBestHandicapInTheRace) {
  Event(1, "ALPIN3", 2, "SL");
  Runner(1, "MON1", 1, {0, 50000}, "FORCE1", "0");  // a base of run 1 only
  Runner(1, "MON2", 2, {0, 60000}, "FORCE2", "0");
  Runner(1, "MON3", 3, {0, 66000});
  Runner(1, "MON4", 4, {0, 70000});
  Runner(1, "MON5", 5, {0, 72000});
  Run({"Insert Into Ouvreur (Code, Handicap_alpin) Values (3, 3), (4, 5), (5, 9)"});
  WriteProfileString("OUVREUR", "BestHandicapInRace", "1");
  auto t = Edition(1);
  t->ComputeOuvreurQualif(2);
  WriteProfileString("OUVREUR", "BestHandicapInRace", nullptr);
  EXPECT_EQ(Text(*t, "Best_Tps_base", "MON2"), "X");
  EXPECT_EQ(Text(*t, "Pourcentage", "MON1"), "-16.67%");
  // The smallest handicap of the race for all three, the one of 9 too.
  for (const char* code : {"MON3", "MON4", "MON5"}) {
    EXPECT_EQ(t->GetDouble("Handicap", RowOf(*t, code)), 3.0) << code;
    EXPECT_EQ(t->GetLong("Tps_base", RowOf(*t, code)),
              static_cast<int>(t->GetLong("Tps2", RowOf(*t, code)) * 100 / 103.0))
        << code;
  }
  EXPECT_EQ(Text(*t, "Pourcentage", "MON3"), "10.00%");
}

// A base forerunner without a time gives no base: nothing is divided by 0.
TEST_P(ForerunnerQualif, NoBaseTimeGivesNoPercentage) {
  Event(1, "ALPIN3", 1, "SL");
  Runner(1, "MON1", 1, {0}, "FORCE", "0");
  Runner(1, "MON2", 2, {66000});
  for (bool snowboard : {false, true}) {
    auto t = Edition(1);
    if (snowboard) {
      t->ComputeOuvreurQualifSnowboard(1);
      // The snowboard base is the forerunner's run time: none here.
    } else {
      t->ComputeOuvreurQualif(1);
    }
    EXPECT_TRUE(t->IsNull("Pourcentage", RowOf(*t, "MON2"))) << snowboard;
    EXPECT_EQ(base().GetTable("@OUVREUR_INFO")->GetRecord().GetString("Dossard"), "");
  }
}

TEST_P(ForerunnerQualif, SnowboardQualifiesWithinTenPercentOfTheRunTime) {
  Event(1, "SNOW2", 1, "SL");
  Runner(1, "MON1", 1, {60000}, "FORCE");
  Runner(1, "MON2", 2, {65940});  // 9.9 %
  Runner(1, "MON3", 3, {66060});  // 10.1 %
  Runner(1, "MON4", 4, {58000});
  auto t = Edition(1);
  t->ComputeOuvreurQualifSnowboard(1);
  EXPECT_EQ(Column(*t, {"Code_coureur", "Pourcentage", "Handicap"}),
            "MON4|-3.33%|6.0\nMON1|0.00%|6.0\nMON2|9.90%|6.0\nMON3|10.10%|");
  EXPECT_EQ(base().GetTable("@OUVREUR_INFO")->GetRecord().GetLong("Tps_10"), 66000);
}

NIVALO_SQLITE_ONLY(ForerunnerQualif);

}  // namespace
