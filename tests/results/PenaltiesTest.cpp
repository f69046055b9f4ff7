// Run penalties (biathlon shooting, telemark faults), team and relay legs,
// the women's time bonus, the handicap time and the compensated time.
#include "platform/Profile.h"
#include "tests/results/ResultsFixture.h"

namespace {

using Penalties = ResultsTest;

// The part before the slash is for run 1, the part after it for run 2 and later; a value without a
// slash holds for every run. Text that is not a number, or an empty second part, counts as 0, and
// a negative value is kept.
TEST(PenaltySettings, SecondsPerMissOfARun) {
  struct Case {
    const char* setting;
    int run;
    int seconds;
  } cases[] = {{"60/150", 1, 60}, {"60/150", 2, 150}, {"60/150", 3, 150}, {"", 1, 0},
               {"-10", 1, -10},   {"abc", 1, 0},      {"45", 2, 45},      {"30/", 2, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CSqlTableChrono::GetPenaliteTirValue(c.setting, c.run), c.seconds)
        << c.setting << " run " << c.run;
}

// A run row with its integer penalty and its credit text.
std::string RunRow(const std::string& code, int run, int ms, const std::string& penalite,
                   const std::string& info = "null") {
  // Both penalty and credit are pasted in as SQL text, so the caller writes the quotes itself and
  // can pass null unquoted.
  return "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono, "
         "Penalite, Info) Values (1, '" + code + "', " + std::to_string(run) + ", " +
         std::to_string(ms) + ", " + penalite + ", " + info + ")";
}

// The misses of all bouts are added up and multiplied by the seconds of that run: '1-0-2' is 3
// misses, 180 s in run 1 and 450 s in run 2. The credit is then taken off, so D has 60 - 12.5 =
// 47.5 s. A credit alone makes the penalty negative.
TEST_P(Penalties, BiathlonShootingAndCreditsEnterTheRunTimes) {
  Race("BIATH", "IND", 2);
  Run({"Update Epreuve Set Penalite_tir = '60/150'"});
  Entry("A", 1);
  Entry("B", 2);
  Entry("C", 3);
  Entry("D", 4);
  // One digit per shooting bout; the credit is seconds in Info.
  Run({RunRow("A", 1, 600000, "'1-0-2'"), RunRow("A", 2, 600000, "'1-0-2'"),
       RunRow("B", 1, 600000, "null", "'12.5'"), RunRow("B", 2, 600000, "'0'"),
       RunRow("C", 1, 600000, "'0'", "'0.5'"), RunRow("C", 2, 600000, "null"),
       RunRow("D", 1, 600000, "'1'", "'12.5'"), RunRow("D", 2, 600000, "null")});
  auto t = Load();
  EXPECT_EQ(t->GetPenalite(RowOf(*t, "A"), 1), 180000);
  EXPECT_EQ(t->GetPenalite(RowOf(*t, "A"), 2), 450000);
  EXPECT_EQ(Long(*t, "Tps1", "A"), 780000);
  EXPECT_EQ(Long(*t, "Tps2", "A"), 1050000);
  EXPECT_EQ(t->GetPenalite(RowOf(*t, "B"), 1), -12500);
  EXPECT_EQ(Long(*t, "Tps1", "B"), 587500);
  // Half a second of credit: taken off, the time stays a time.
  EXPECT_EQ(t->GetPenalite(RowOf(*t, "C"), 1), -500);
  EXPECT_EQ(Long(*t, "Tps1", "C"), 599500);
  EXPECT_EQ(t->GetPenalite(RowOf(*t, "D"), 1), 47500);
  EXPECT_EQ(Long(*t, "Tps1", "D"), 647500);
}

// Three units at -10 s give -30 s, so the run time drops from 600 to 570 s.
TEST_P(Penalties, ANegativeSettingIsACreditPerUnit) {
  Race("BIATH", "IND", 1);
  Run({"Update Epreuve Set Penalite_tir = '-10'"});
  Entry("A", 1);
  Run({RunRow("A", 1, 600000, "'3'")});
  auto t = Load();
  EXPECT_EQ(t->GetPenalite(RowOf(*t, "A"), 1), -30000);
  EXPECT_EQ(Long(*t, "Tps1", "A"), 570000);
}

TEST_P(Penalties, EachCategoryRaceChargesItsOwnCompetitors) {
  Race("BIATH", "IND", 1);
  Category("U17", "C", "T", 2010, 2011, 1);
  Category("U19", "C", "T", 2008, 2009, 2);
  // The update has no Where clause, so it must come before the insert; afterwards it would also
  // overwrite the category and the setting of the second race.
  Run({"Update Epreuve Set Code_categorie = 'U17', Penalite_tir = '60'",
       "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
       "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Penalite_tir) "
       "Values (1, 2, 'BIATH', 'VSN', '2027', 'IND', 'G', 'U19', 'T', 1, '120')"});
  Entry("Y", 1, "F", 2010, "U17");
  Entry("O", 2, "M", 2008, "U19");
  // Both have the same two misses, so only the setting of their own category's race can make the
  // difference: 2 x 60 s for Y and 2 x 120 s for O.
  Run({RunRow("Y", 1, 600000, "'2'"), RunRow("O", 1, 600000, "'2'")});
  auto t = Load();
  EXPECT_EQ(t->GetPenalite(RowOf(*t, "Y"), 1), 120000);
  EXPECT_EQ(t->GetPenalite(RowOf(*t, "O"), 1), 240000);
}

// '0205 017' reads as 02 + 05 + 01 = 8 faults, with the last 7 left over. With no value set a
// fault costs one second, hence 8000 ms.
TEST_P(Penalties, TelemarkFaultsArePairsOfDigits) {
  Race("TM", "GS", 1);
  Entry("A", 1);
  Entry("B", 2);
  // Two digits a fault count, blanks between them; a single trailing digit
  // is ignored.
  Run({RunRow("A", 1, 60000, "'0205 017'"), RunRow("B", 1, 60000, "null")});
  auto t = Load();
  EXPECT_EQ(t->GetPenalite(RowOf(*t, "A"), 1), 8000);
  EXPECT_EQ(Long(*t, "Tps1", "A"), 68000);
  EXPECT_EQ(t->GetPenalite(RowOf(*t, "B"), 1), 0);
  // Point_haut is the cost of one fault in milliseconds: 8 x 500 = 4000. The table is loaded again
  // so that the new value is read.
  Run({"Update Epreuve Set Point_haut = 500"});
  auto u = Load();
  EXPECT_EQ(u->GetPenalite(RowOf(*u, "A"), 1), 4000);
}

// A relay of three legs: the members A, B, C, and a member D beyond the
// race's legs.
class Relays : public ResultsTest {
 protected:
  // Equipe = 3 sets the number of legs, which keeps member D out. The three raw legs of EQU1 add
  // up to its run time of 3000000. The leg times are pasted in unquoted, so "null" becomes an SQL
  // null in both time columns.
  void Relay(const std::string& activite) {
    Race(activite, "REL", 1, 0, "R");
    Run({"Update Epreuve Set Penalite_tir = '60'",
         "Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Equipe) Values (1, 1, 3)"});
    Entry("EQU1", 1, "M", 2000, "SEN", "Relais un");
    Entry("EQU2", 2, "M", 2000, "SEN", "Relais deux");
    RunTime("EQU1", 1, 3000000);
    RunTime("EQU2", 1, 3100000);
    const char* legs[][5] = {{"EQU1", "A", "1000000", "1-0", "Ana"},
                             {"EQU1", "B", "1000000", "0-2", "Bea"},
                             {"EQU1", "C", "1000000", "2-1", "Cleo"},
                             {"EQU1", "D", "999000", "0-0", "Dora"},
                             {"EQU2", "A", "1100000", "0-0", "Eve"},
                             {"EQU2", "B", "null", "1-1", "Flo"}};
    for (auto& l : legs)
      Run({std::string("Insert Into Resultat_Equipe (Code_evenement, Code_coureur, Numero, Nom, "
                       "Tps_chrono, Tps, Penalite, Matric, Club, Sexe, Categ, Point) Values (1, '") +
           l[0] + "', '" + l[1] + "', '" + l[4] + "', " + l[2] + ", " + l[2] + ", '" + l[3] +
           "', 12, 'CLUB', 'F', 'SEN', 10.5)"});
  }
};

// Leg columns are numbered from 1001, in the order of the members A, B, C. Each leg time includes
// the leg's own penalty, while the team's run carries the sum of all the legs.
TEST_P(Relays, BiathlonRelayLegsCarryTheirOwnShootingPenalty) {
  Relay("BIATH");
  auto t = Load();
  // Three legs, each with its ten columns; the member of leg D is ignored.
  EXPECT_GE(t->FindColumn("Point1003"), 0);
  EXPECT_LT(t->FindColumn("Tps_chrono1004"), 0);
  EXPECT_EQ(t->GetLabelAt(t->FindColumn("Tps_chrono1002")), "Passage2");
  EXPECT_EQ(Text(*t, "Identite1003", "EQU1"), "Cleo");
  EXPECT_EQ(Long(*t, "Matric1001", "EQU1"), 12);
  EXPECT_DOUBLE_EQ(t->GetDouble("Point1001", RowOf(*t, "EQU1")), 10.5);
  // 1-0, 0-2 and 2-1 at 60 s a miss: 60, 120 and 180 s, each leg its own.
  EXPECT_EQ(Long(*t, "Tps1001", "EQU1"), 1060000);
  EXPECT_EQ(Long(*t, "Tps1002", "EQU1"), 1120000);
  EXPECT_EQ(Long(*t, "Tps1003", "EQU1"), 1180000);
  EXPECT_EQ(t->GetPenalite(RowOf(*t, "EQU1"), 1), 360000);
  // Six misses in all make 360 s on top of 3000 s.
  EXPECT_EQ(Long(*t, "Tps1", "EQU1"), 3360000);
  // The bouts of the team.
  EXPECT_EQ(Text(*t, "Penalite1", "EQU1"), "3-3");
  // A leg without a raw time keeps no time.
  EXPECT_TRUE(t->IsNull("Tps1002", RowOf(*t, "EQU2")));
  // On raw times EQU1 would lead by 100 s; its shooting penalty reverses the order.
  EXPECT_EQ(Long(*t, "Clt", "EQU2"), 1);
  EXPECT_EQ(Long(*t, "Clt", "EQU1"), 2);
}

// A leg that ended on a status keeps it: its misses count in the team's
// penalty, never in its time.
TEST_P(Relays, ABiathlonRelayLegWithAStatusKeepsIt) {
  Relay("BIATH");
  Run({"Update Resultat_Equipe Set Tps_chrono = -500, Tps = -500 Where Code_coureur = 'EQU1' And Numero = 'B'"});
  auto t = Load();
  EXPECT_EQ(Long(*t, "Tps1001", "EQU1"), 1060000);
  // Adding the 120 s of leg B to the status would give 119500, which would look like a real time.
  // The team's penalty still counts all six misses.
  EXPECT_EQ(Long(*t, "Tps1002", "EQU1"), -500);
  EXPECT_EQ(Long(*t, "Tps1003", "EQU1"), 1180000);
  EXPECT_EQ(t->GetPenalite(RowOf(*t, "EQU1"), 1), 360000);
}

// The setup is the same, with a shooting setting and misses in the legs, so only the activity
// decides that nothing is added.
TEST_P(Relays, ATeamRaceOfAnotherActivityHasNoPenalty) {
  Relay("FOND");
  auto t = Load();
  EXPECT_EQ(t->GetPenalite(RowOf(*t, "EQU1"), 1), 0);
  EXPECT_EQ(Long(*t, "Tps1001", "EQU1"), 1000000);
  EXPECT_EQ(Long(*t, "Tps1003", "EQU1"), 1000000);
  EXPECT_EQ(Long(*t, "Tps1", "EQU1"), 3000000);
}

// The bonus is 8 s a run, and it is also taken off the Tps_chrono columns. Classifying again
// starts from those reduced values, so a second deduction would show 45.00 for W in run 1. The
// man's times and the woman's disqualification have to stay untouched.
TEST_P(Penalties, TheWomensBonusIsTakenOnceHoweverOftenTheTableIsClassified) {
  Race("ALP", "SL", 2);
  Run({"Update Epreuve Set Code_regroupement = 'TREVO'"});
  Entry("W", 1, "F");
  Entry("M", 2, "M");
  Entry("S", 3, "F");
  RunTime("W", 1, Ms("61.00"));
  RunTime("W", 2, Ms("60.00"), "1");
  RunTime("M", 1, Ms("61.00"));
  RunTime("M", 2, Ms("60.00"), "2");
  RunTime("S", 1, ChronoDsq);
  auto t = Load();
  // The first pass checks the table as loaded, the later ones check it after another
  // ComputeClassement.
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(Long(*t, "Tps1", "W"), Ms("53.00"));
    EXPECT_EQ(Long(*t, "Tps_chrono2", "W"), Ms("52.00"));
    EXPECT_EQ(Long(*t, "Tps", "W"), Ms("105.00"));
    EXPECT_EQ(Long(*t, "Tps1", "M"), Ms("61.00"));
    EXPECT_EQ(Long(*t, "Tps1", "S"), ChronoDsq);
    t->ComputeClassement();
  }
  // A category filter classifies again: still one bonus.
  t->m_sexe = "F";
  t->ApplyCategFilter();
  EXPECT_EQ(Long(*t, "Tps1", "W"), Ms("53.00"));
}

// Critere holds a factor for each run, separated by a slash, or one factor for both runs. A has
// 85000 + 90000 = 175000 and B 50000 + 75000 = 125000, so B leads although its raw total is
// higher.
TEST_P(Penalties, HandicapTimesRunByRun) {
  Race("ALP", "GS", 2);
  Run({"Update Epreuve Set Code_regroupement = 'FFH'"});
  Entry("A", 1);
  Entry("B", 2);
  Entry("C", 3);
  Run({"Update Resultat Set Critere = '0.85/0.90' Where Code_coureur = 'A'",
       "Update Resultat Set Critere = '0.5' Where Code_coureur = 'B'",
       "Update Resultat Set Critere = '0.5' Where Code_coureur = 'C'"});
  RunTime("A", 1, 100000);
  RunTime("A", 2, 100000, "1");
  RunTime("B", 1, 100000);
  RunTime("B", 2, 150000, "2");
  RunTime("C", 1, 100000);  // no second run
  auto t = Load();
  EXPECT_EQ(Long(*t, "@HANDI_TIME1", "A"), 85000);
  EXPECT_EQ(Long(*t, "@HANDI_TIME2", "A"), 90000);
  EXPECT_EQ(Long(*t, "@HANDI_TIME", "A"), 175000);
  EXPECT_EQ(Long(*t, "@HANDI_TIME", "B"), 125000);
  // A missing run leaves the total null and its gap at ChronoVide, yet C still counts in the
  // ranking of run 1. There it ties with B at 50000, which is why A is third.
  EXPECT_TRUE(t->IsNull("@HANDI_TIME", RowOf(*t, "C")));
  EXPECT_EQ(Long(*t, "@HANDI_TIME_CLT", "B"), 1);
  EXPECT_EQ(Long(*t, "@HANDI_TIME_CLT", "A"), 2);
  EXPECT_EQ(Long(*t, "@HANDI_TIME_CLT1", "B"), 1);
  EXPECT_EQ(Long(*t, "@HANDI_TIME_CLT1", "A"), 3);
  EXPECT_EQ(Long(*t, "@HANDI_TIME_ECART", "A"), 50000);
  EXPECT_EQ(Long(*t, "@HANDI_TIME_ECART1", "A"), 35000);
  EXPECT_EQ(Long(*t, "@HANDI_TIME_ECART", "C"), ChronoVide);
}

// The season is fixed at 2019, so the ages do not depend on the day the test runs: born in 1950
// counts as 69. The result goes into the columns of run 2, which is why the race has two runs
// although only the first has a time.
TEST_P(Penalties, CompensatedTimeCountsAgesAtTheEventsSeason) {
  struct Case {
    const char* discipline;
    int an;
    int tps1;
    int expected;
  } cases[] = {{"CATM", 1950, 60000, 54460}, {"CATM", 1960, 60000, 60000},
               {"CATF", 1950, 60000, 60000 + 33000 - 41400}, {"GS", 1979, 50000, 47000},
               {"GS", 1989, 50000, 50000}};
  Race("ALP", "CATM", 2);
  Run({"Update Evenement Set Code_saison = '2019'"});
  Entry("A", 1);
  RunTime("A", 1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.discipline + std::string(" ") + std::to_string(c.an));
    // Updates without a Where clause are enough here, as there is one race and one competitor.
    // Each case needs a fresh load, because the discipline, the birth year and the time are
    // changed in the database.
    Run({"Update Epreuve Set Code_discipline = '" + std::string(c.discipline) + "'",
         "Update Resultat Set An = " + std::to_string(c.an),
         "Update Resultat_Manche Set Tps_chrono = " + std::to_string(c.tps1)});
    auto t = Load();
    t->ComputeTempsCompense();
    EXPECT_EQ(Long(*t, "Tps2", "A"), c.expected);
    EXPECT_EQ(Long(*t, "Tps_chrono2", "A"), c.expected);
  }
}

// A TEST_P suite runs only once it is instantiated, so a new fixture in this group needs its own
// line here. PenaltySettings is a plain TEST and uses no database.
NIVALO_BOTH_ENGINES(Penalties);
NIVALO_BOTH_ENGINES(Relays);

}  // namespace
