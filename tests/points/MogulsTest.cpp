// Moguls: the stored runs as display columns with their turn, air and time
// points, and the classification from the run ranks.
#include "tests/results/ResultsFixture.h"

#include "points/Points.h"

namespace {

class Moguls : public ResultsTest {
 protected:
  // A moguls race of the runs, judges ("" for the default), adult or young
  // and sex, each run 235 m long.
  void Race(int runs, const std::string& judges, bool adult, const std::string& sexe,
            int length = 235) {
    ResultsTest::Race("FS", "BO", runs);
    Run({"Update Epreuve Set Penalite_tir = " + (judges.empty() ? std::string("null") : "'" + judges + "'") +
         ", Code_regroupement = '" + (adult ? "CJ-BO" : "J-BO") + "', Sexe = '" + sexe + "'",
         "Insert Into Epreuve_Alpine_Manche (Code_evenement, Code_epreuve, Code_manche, "
         "Nb_temps_inter) Values (1, 1, 0, " + std::to_string(length) + ")"});
  }
  // One stored run of a competitor: turn marks, jumps, air marks, time, rank.
  void Stored(const std::string& code, int run, const std::string& turns, const std::string& jumps,
              const std::string& air1, const std::string& air2, int ms, int clt) {
    auto q = [](const std::string& s) { return s.empty() ? std::string("null") : "'" + s + "'"; };
    Run({"Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Penalite, "
         "Medaille, Dsq, Info, Tps_chrono, Clt) Values (1, '" + code + "', " + std::to_string(run) +
         ", " + q(turns) + ", " + q(jumps) + ", " + q(air1) + ", " + q(air2) + ", " +
         (ms ? std::to_string(ms) : std::string("null")) + ", " +
         (clt ? std::to_string(clt) : std::string("null")) + ")"});
  }
};

TEST_P(Moguls, RunPointsOfFiveTurnJudgesAndTwoAirJudges) {
  Race(1, "7", true, "M");
  Entry("A", 1);
  Stored("A", 0, "3.5| 4 |3.8|4.2|3.9", "bT|0.83/1.01", "4.2/3.8", "4.4/3.6", 24500, 1);
  auto t = Load(false);
  t->ComputeBosse();
  EXPECT_EQ(Text(*t, "Bosse0_Turn_J2", "A"), "4.0");
  EXPECT_EQ(Text(*t, "Bosse0_Turn_J5", "A"), "3.9");
  EXPECT_EQ(Text(*t, "Bosse0_PtsTurn", "A"), "11.70");  // 19.4 - 4.2 - 3.5
  EXPECT_EQ(Text(*t, "Bosse0_Jump", "A"), "bT");
  EXPECT_EQ(Text(*t, "Bosse0_DD", "A"), "0.83/1.01");
  EXPECT_EQ(Text(*t, "Bosse0_Air_J2", "A"), "4.4/3.6");
  EXPECT_EQ(Text(*t, "Bosse0_PtsAir", "A"), "7.29");  // (7.31 + 7.28) / 2, truncated
  EXPECT_EQ(Text(*t, "Bosse0_PtsTime", "A"), "5.11");  // pace 22815 ms
  EXPECT_EQ(Text(*t, "Bosse0_Pts", "A"), "24.10");
  EXPECT_EQ(Text(*t, "Bosse0_Time", "A"), "24.50");
}

TEST_P(Moguls, ThreeJudgesAndTheTimeLimits) {
  struct Case {
    bool adult;
    const char* sexe;
    int length, ms;
    const char* turns;
    const char* ptsTurn;
    const char* ptsTime;
    const char* pts;
  } cases[] = {
      {true, "M", 235, 18000, "4.0|3.6", "11.40", "7.50", "26.21"},   // 8.53 limited to 7.5
      {true, "M", 235, 40000, "4.0|3.6", "11.40", "0.00", "18.71"},   // below 0
      {false, "F", 235, 35074, "4.0|3.6", "11.40", "6.00", "24.71"},  // young women's pace
      {true, "M", 235, 0, "4.0|3.6", "11.40", "", "18.71"},           // no time
      {true, "M", 0, 30000, "4.0|3.6", "11.40", "???", "18.71"},      // no pace time
      {true, "M", 235, 0, "4.0", "", "", "7.31"},                     // a turn mark missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.turns) + " " + std::to_string(c.ms));
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Discipline",
         "Delete From Epreuve_Alpine_Manche", "Delete From Resultat", "Delete From Resultat_Manche"});
    Race(1, "", c.adult, c.sexe, c.length);
    Entry("A", 1);
    Stored("A", 0, c.turns, "bT|0.83/1.01", "4.2/3.8", "", c.ms, 1);
    auto t = Load(false);
    t->ComputeBosse();
    ASSERT_LT(t->FindColumn("Bosse0_Turn_J3"), 0);  // two turn judges, one air judge
    ASSERT_LT(t->FindColumn("Bosse0_Air_J2"), 0);
    EXPECT_EQ(Text(*t, "Bosse0_PtsTurn", "A"), c.ptsTurn);
    EXPECT_EQ(Text(*t, "Bosse0_PtsAir", "A"), "7.31");
    EXPECT_EQ(Text(*t, "Bosse0_PtsTime", "A"), c.ptsTime);
    EXPECT_EQ(Text(*t, "Bosse0_Pts", "A"), c.pts);
  }
}

// The final first, then the first run; a competitor without first-run
// points is left out and those after him are still classified.
TEST_P(Moguls, ClassificationFromTheRunRanks) {
  Race(2, "5", true, "M");
  const char* marks = "4.0|3.6|3.8";
  struct Entrant {
    const char* code;
    int run0, run1;  // ranks, 0 for none
  } entrants[] = {{"A", 8, 1}, {"B", 2, 0}, {"C", 6, 4}, {"D", 9, 4},
                  {"E", 5, 0}, {"F", 5, 0}, {"G", 1, 0}};
  int bib = 1;
  for (const Entrant& e : entrants) {
    Entry(e.code, bib++);
    if (std::string(e.code) == "G")
      Stored("G", 0, "", "", "", "", 0, e.run0);  // ranked, but no marks and no time
    else
      Stored(e.code, 0, marks, "bT|0.8/1.0", "4/4", "4/4", 25000, e.run0);
    if (e.run1) Stored(e.code, 1, marks, "bT|0.8/1.0", "4/4", "4/4", 25000, e.run1);
  }
  auto t = Load(false);
  t->ComputeBosse();
  EXPECT_EQ(Long(*t, "Bosse1_Clt", "B"), -1);
  EXPECT_EQ(Text(*t, "Bosse1_Clt", "B"), "");
  struct Expected {
    const char* code;
    int clt;
  } expected[] = {{"A", 1}, {"C", 2}, {"D", 3}, {"B", 4}, {"E", 5}, {"F", 5}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.code);
    EXPECT_EQ(Long(*t, "Bosse_Clt", e.code), e.clt);
    EXPECT_EQ(Long(*t, "Clt", e.code), e.clt);
    EXPECT_EQ(Long(*t, "Tps", e.code), e.clt * 1000);
  }
  EXPECT_TRUE(t->IsNull("Bosse_Clt", RowOf(*t, "G")));
  EXPECT_EQ(Long(*t, "Tps", "G"), 0);
  EXPECT_EQ(t->GetString("Code_coureur", 0), "A");
  EXPECT_EQ(t->GetString("Code_coureur", 1), "C");
}

TEST(SplitAtSlash, FirstAndSecondTrimmed) {
  struct Case {
    const char* text;
    bool result;
    const char* first;
    const char* second;
  } cases[] = {{" 4.2 / 3.8", true, "4.2", "3.8"}, {"/3.8", false, "", "3.8"},
               {"4.2", false, "4.2", ""}, {"1/2/3", true, "1", "2/3"}};
  for (const Case& c : cases) {
    CString first, second;
    EXPECT_EQ(SplitAtSlash(c.text, first, second), c.result) << c.text;
    EXPECT_EQ(first, c.first) << c.text;
    EXPECT_EQ(second, c.second) << c.text;
  }
}

NIVALO_SQLITE_ONLY(Moguls);

}  // namespace
