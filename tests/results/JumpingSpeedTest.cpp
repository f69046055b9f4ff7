// Ski jumping results loaded from Resultat_Saut, their totals and chrono
// values, the second-jump start list; the speeds over the timed sections
// from the timing impulses.
#include "tests/results/ResultsFixture.h"

namespace {

class Jumping : public ResultsTest {
 protected:
  // One jump: its points (empty for none), length in tenths of a metre and
  // judge A's mark.
  void Jump(const std::string& code, int n, const std::string& note, const std::string& longueur,
            const std::string& noteA = "null") {
    Run({"Insert Into Resultat_Saut (Code_evenement, Code_coureur, Code_manche, Note, Longueur, "
         "NoteA) Values (1, '" + code + "', " + std::to_string(n) + ", " + note + ", " + longueur +
         ", " + noteA + ")"});
  }
};

TEST_P(Jumping, ARoundOfThreeJumpersIsTotalledRankedAndScored) {
  Race("SAUT", "S", 2, 1000);
  Entry("A", 1, "M");
  Entry("B", 2, "M");
  Entry("C", 3, "M");
  Entry("D", 4, "M");  // did not jump
  Jump("A", 1, "120.5", "1055", "18.5");
  Jump("A", 2, "118.0", "1030");
  Jump("B", 1, "110.0", "1000");
  Jump("B", 2, "115.0", "1010");
  Jump("C", 1, "130.0", "1100");  // one jump only
  RunTime("B", 1, 61000);            // a run time loaded before the jumps
  auto t = Load();

  // The loaded run time is kept apart, with its rank, before the jumps
  // replace it.
  EXPECT_EQ(Long(*t, "Tps_chrono_org1", "B"), 61000);
  EXPECT_EQ(Long(*t, "Clt_chrono_org1", "B"), 1);

  EXPECT_EQ(Text(*t, "Longueur1", "A"), " 105.5");
  EXPECT_EQ(Text(*t, "NoteA1", "A"), "  18.5");
  EXPECT_EQ(Text(*t, "Note", "A"), " 238.5");
  EXPECT_EQ(Long(*t, "Tps_chrono1", "A"), 98795);
  EXPECT_EQ(Long(*t, "Tps_chrono2", "A"), 98820);
  EXPECT_EQ(Long(*t, "Tps", "A"), 197615);
  EXPECT_EQ(Long(*t, "Tps", "B"), 98900 + 98850);
  // A single jump counts alone, a missing one costs 100000.
  EXPECT_EQ(Text(*t, "Note", "C"), " 130.0");
  EXPECT_EQ(Long(*t, "Tps", "C"), 98700 + 100000);
  // No jump at all: no points and no chrono value.
  EXPECT_EQ(t->GetDouble("Note", RowOf(*t, "D")), -100000.0);
  EXPECT_EQ(Text(*t, "Note", "D"), "");
  EXPECT_EQ(Long(*t, "Tps_chrono1", "D"), 0);

  // The higher total ranks first; the points grow with the gap to it.
  EXPECT_EQ(Long(*t, "Clt", "A"), 1);
  EXPECT_EQ(Long(*t, "Clt", "B"), 2);
  EXPECT_EQ(Long(*t, "Clt", "C"), 3);
  EXPECT_DOUBLE_EQ(t->GetDouble("Pts", RowOf(*t, "A")), 0.0);
  EXPECT_NEAR(t->GetDouble("Pts", RowOf(*t, "B")), (238.5 - 225.0) * 1000 / 238.5, 1e-9);
  EXPECT_NEAR(t->GetDouble("Pts", RowOf(*t, "C")), (238.5 - 130.0) * 1000 / 238.5, 1e-9);
  EXPECT_TRUE(t->IsNull("Pts", RowOf(*t, "D")));

  // The second jump's start list keeps the ranked first jumps up to the number.
  CSqlTableChrono all(*t, true);
  all.KeepBestClt1(9999);
  EXPECT_EQ(all.GetNbRows(), 3);
  EXPECT_EQ(RowOf(all, "D"), -1);
  t->KeepBestClt1(1);
  ASSERT_EQ(t->GetNbRows(), 1);
  EXPECT_EQ(Text(*t, "Code_coureur", "C"), "C");  // the best first jump
}

// Only the second jump: it stays the second. 100000 - 10 x 125.0 = 98750;
// the missing first has chrono value 0 and costs 100000 in the total.
TEST_P(Jumping, AJumperWithOnlyTheSecondJumpHasNoFirst) {
  Race("SAUT", "S", 2, 1000);
  Entry("A", 1, "M");
  Entry("E", 2, "M");
  Jump("A", 1, "120.5", "1055");
  Jump("A", 2, "118.0", "1030");
  Jump("E", 2, "125.0", "1070");
  auto t = Load();
  EXPECT_EQ(Text(*t, "Longueur1", "E"), "");
  EXPECT_EQ(Text(*t, "Longueur2", "E"), " 107.0");
  EXPECT_EQ(Text(*t, "Note", "E"), " 125.0");
  EXPECT_EQ(Long(*t, "Tps_chrono1", "E"), 0);
  EXPECT_EQ(Long(*t, "Tps_chrono2", "E"), 98750);
  EXPECT_EQ(Long(*t, "Tps", "E"), 198750);
  EXPECT_EQ(Long(*t, "Clt", "A"), 1);
  EXPECT_EQ(Long(*t, "Clt", "E"), 2);
  // Without a first jump he is not on the second jump's start list.
  t->KeepBestClt1(9999);
  EXPECT_EQ(RowOf(*t, "E"), -1);
  EXPECT_NE(RowOf(*t, "A"), -1);
}

TEST_P(Jumping, ASingleJumpRaceAndANonJumpingDiscipline) {
  struct Case {
    const char* discipline;
    int runs;
    const char* note;  // total of jumps 120.5 and 118.0
    int chrono1, chrono2;
  } cases[] = {
      {"S", 1, " 120.5", 98795, 0},
      {"S", 2, " 238.5", 98795, 98820},
      {"K", 2, " 238.5", 0, 0},  // the run times stay as loaded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.discipline) + " " + std::to_string(c.runs));
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Discipline",
         "Delete From Resultat", "Delete From Resultat_Saut"});
    Race("SAUT", c.discipline, c.runs, 1000);
    Entry("A", 1, "M");
    Jump("A", 1, "120.5", "1055");
    Jump("A", 2, "118.0", "1030");
    auto t = Load(false);
    EXPECT_EQ(Text(*t, "Note", "A"), c.note);
    EXPECT_EQ(Long(*t, "Tps_chrono1", "A"), c.chrono1);
    EXPECT_EQ(Long(*t, "Tps_chrono2", "A"), c.chrono2);
  }
}

NIVALO_SQLITE_ONLY(Jumping);

class Speeds : public ResultsTest {
 protected:
  void Impulse(int seq, int run, const std::string& bib, const std::string& origine, int heure) {
    Run({"Insert Into Resultat_Chrono (Code_evenement, Reserve, Seq, Code_manche, Dossard, Origine, "
         "Heure) Values (1, " + std::to_string(seq) + ", " + std::to_string(seq) + ", " +
         std::to_string(run) + ", '" + bib + "', '" + origine + "', " + std::to_string(heure) + ")"});
  }
  void Parameter(const std::string& key, const std::string& value) {
    Run({"Insert Into Evenement_Parametre (Code_evenement, Code_epreuve, Ordre, Code_param, Valeur) "
         "Values (1, 1, " + std::to_string(++m_ordre) + ", '" + key + "', '" + value + "')"});
  }
  static std::string Speed(const CSqlTable& t, const char* column, const char* code) {
    return Text(t, column, code);
  }

 private:
  int m_ordre = 0;
};

TEST_P(Speeds, SpeedsNeedBothImpulsesOfTheirSection) {
  Race("ALP", "GS", 2);
  Parameter("DISTANCE1", "50");
  Entry("A", 1);
  Entry("B", 2);
  Entry("C", 3);
  // A: every impulse, a finish no later than the second cell.
  Impulse(1, 1, "1", "D", 36000000);
  Impulse(2, 1, "1", "1", 36001800);
  Impulse(3, 1, "1", "2", 36003600);
  Impulse(4, 1, "1", "A", 36003600);
  // B: no first cell; an impulse of another origin changes nothing.
  Impulse(5, 1, "2", "D", 36010000);
  Impulse(6, 1, "2", "2", 36013600);
  Impulse(7, 1, "2", "A", 36017200);
  Impulse(8, 1, "2", "B", 36011000);
  // C: a later start replaces the first one.
  Impulse(9, 1, "3", "D", 36020000);
  Impulse(10, 1, "3", "D", 36020900);
  Impulse(11, 1, "3", "1", 36021800);
  auto t = Load(false);
  t->ComputeVitesses();

  EXPECT_EQ(Speed(*t, "Speed01", "A"), "100.000");  // 50 m in 1.8 s
  EXPECT_EQ(Speed(*t, "Speed12", "A"), "20.000");   // 10 m in 1.8 s
  EXPECT_EQ(Speed(*t, "Speed23", "A"), "");
  EXPECT_EQ(t->GetLabelAt(t->FindColumn("Speed01")), "Vitesse1");
  // A missing impulse gives no speed, not one from a time of day of 0.
  EXPECT_TRUE(t->IsNull("Pulse1", RowOf(*t, "B")));
  EXPECT_EQ(Speed(*t, "Speed01", "B"), "");
  EXPECT_EQ(Speed(*t, "Speed12", "B"), "");
  EXPECT_EQ(Speed(*t, "Speed23", "B"), "10.000");
  EXPECT_EQ(Speed(*t, "Speed01", "C"), "200.000");  // 50 m in 0.9 s

  // The next run: B has its impulses there, A none; nothing of run 1 stays.
  Impulse(12, 2, "2", "1", 36100000);
  Impulse(13, 2, "2", "2", 36101000);
  base().SetManche(2);
  t->ComputeVitesses();
  EXPECT_TRUE(t->IsNull("Pulse0", RowOf(*t, "A")));
  EXPECT_EQ(Speed(*t, "Speed01", "A"), "");
  EXPECT_EQ(Speed(*t, "Speed12", "B"), "36.000");
  EXPECT_EQ(Speed(*t, "Speed23", "B"), "");
}

TEST_P(Speeds, SectionLengthsFromTheEventParameters) {
  Race("ALP", "GS", 1);
  Parameter("DISTANCE2", "25,5");
  Parameter("DISTANCE3", "loin");
  Entry("A", 1);
  Impulse(1, 1, "1", "D", 1000);
  Impulse(2, 1, "1", "1", 2000);
  Impulse(3, 1, "1", "2", 3000);
  Impulse(4, 1, "1", "A", 4000);
  auto t = Load(false);
  t->ComputeVitesses();
  // Without a parameter a section is 10 m long; an unreadable one is said.
  EXPECT_EQ(Speed(*t, "Speed01", "A"), "36.000");
  EXPECT_EQ(Speed(*t, "Speed12", "A"), "91.800");
  EXPECT_EQ(Speed(*t, "Speed23", "A"), "36.000");
  EXPECT_NE(t->GetLoadMessages().Find("DISTANCE3"), -1) << t->GetLoadMessages().str();
}

NIVALO_SQLITE_ONLY(Speeds);

}  // namespace
