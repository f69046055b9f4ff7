// Ski-school tests: percentages behind the forerunners' base time, medal
// bands, the rank scale, the write-back of the points, the star tests.
#include <filesystem>
#include <fstream>

#include "tests/results/ResultsFixture.h"
#include "tests/support/TestSupport.h"
#include "results/ComputedColumns.h"

#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "frame/SharedHelpers.h"

namespace {

class SkiSchool : public ResultsTest {
 protected:
  // A ski-school test of the discipline with one forerunner at 40.00 s and
  // no handicap, so the base time is 40.00 s.
  void Test(const std::string& discipline, int runs = 1) {
    Race("KLE", discipline, runs);
    Run({"Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, "
         "Code, Nom, Tps, Handicap) Values (1, 1, 1, 1, 'Ouvreur', 40000, 0)"});
  }
  // The bound is the highest percentage that still earns the medal, itself included. Info narrows
  // the band to a category, or to a category and a sex; an empty one is stored as null, which
  // leaves the band open to everyone.
  void Medal(const std::string& discipline, const std::string& code, const std::string& label,
             double bound, const std::string& info = "") {
    Run({"Insert Into Medaille (Code_discipline, Code, Libelle, Borne_sup, Info) Values ('" +
         discipline + "', '" + code + "', '" + label + "', " + std::to_string(bound) + ", " +
         (info.empty() ? std::string("null") : "'" + info + "'") + ")"});
  }
  // Reads the database rather than the loaded table, so it shows what the write-back left. A null
  // comes back as an empty text, a missing row as a question mark. The code is pasted into the
  // statement, so an apostrophe in it must be doubled.
  std::string Stored(const std::string& column, const std::string& code) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(
        ("Select " + column + " From Resultat Where Code_coureur = '" + code + "'").c_str()));
    return t && t->GetNbRows() ? cp1252::ToUtf8(t->GetStringAt(0, 0).str()) : "?";
  }
};

double D(const CSqlTable& t, const char* column, const char* code) {
  return t.GetDouble(column, ResultsTest::RowOf(t, code));
}

TEST_P(SkiSchool, PercentageBehindTheBaseTimeGivesPointsAndMedal) {
  struct Case {
    const char* discipline;
    double rankPoints;
  } cases[] = {{"G", 12.50}, {"C", 10.00}, {"FUS", 14.37}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.discipline);
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Discipline",
         "Delete From Epreuve_Alpine_Manche_Ouvreur", "Delete From Resultat",
         "Delete From Resultat_Manche", "Delete From Medaille"});
    Test(c.discipline);
    Medal(c.discipline, "OR", "Or", 10);
    Medal(c.discipline, "AR", "Argent", 25);
    Entry("P45", 1);
    Entry("P44", 2);
    Entry("ABS", 3);
    Entry("D''A", 4);
    RunTime("P45", 1, Ms("45.00"));
    RunTime("P44", 1, Ms("44.00"));  // exactly 10 %
    RunTime("ABS", 1, ChronoAbs);
    RunTime("D''A", 1, Ms("60.00"));  // 50 %: above every band
    auto t = Load();
    // 5000 ms over a base of 40000 is 12.50 % in each discipline; only PtsClt varies. The medal
    // follows the percentage: for C, PtsClt is 10.00, within the bound of Or, yet the medal is
    // Argent.
    EXPECT_DOUBLE_EQ(D(*t, "Pts", "P45"), 12.50);
    EXPECT_DOUBLE_EQ(D(*t, "PtsClt", "P45"), c.rankPoints);
    EXPECT_EQ(Text(*t, "Medaille", "P45"), "Argent");
    EXPECT_DOUBLE_EQ(D(*t, "Pts", "P44"), 10.00);
    EXPECT_EQ(Text(*t, "Medaille", "P44"), "Or");
    EXPECT_TRUE(t->IsNull("Pts", RowOf(*t, "ABS")));
    EXPECT_TRUE(t->IsNull("Medaille", RowOf(*t, "ABS")));
    EXPECT_TRUE(t->IsNull("Medaille", RowOf(*t, "D'A")));
    EXPECT_EQ(Text(*t, "Medaille1", "P45"), "Argent");  // the run call too
    // The total call stores the points, the competitor code quoted safely.
    EXPECT_EQ(std::stod(Stored("Pts", "P45")), 12.5);
    EXPECT_EQ(std::stod(Stored("PtsClt", "P45")), c.rankPoints);
    EXPECT_EQ(std::stod(Stored("Pts", "D''A")), 50.0);
    EXPECT_EQ(Stored("Pts", "ABS"), "");
  }
}

TEST_P(SkiSchool, MedalBandForACategoryAndSex) {
  Test("G");
  Medal("G", "OR", "Or filles U16", 20, "U16,F");
  Medal("G", "AR", "Argent U16", 30, "U16");
  Medal("G", "BR", "Bronze", 40);
  Entry("GIRL", 1, "F", 2010, "U16");
  Entry("BOY", 2, "M", 2010, "U16");
  Entry("OTHER", 3, "F", 2008, "U18");
  for (const char* code : {"GIRL", "BOY", "OTHER"}) RunTime(code, 1, Ms("46.00"));  // 15 %
  auto t = Load();
  // 15 % lies under all three bounds, so category and sex decide. GIRL fits every band and gets
  // the one with the lowest bound, BOY fails the F of the first, and OTHER fits only the band
  // without Info.
  EXPECT_EQ(Text(*t, "Medaille", "GIRL"), "Or filles U16");
  EXPECT_EQ(Text(*t, "Medaille", "BOY"), "Argent U16");
  EXPECT_EQ(Text(*t, "Medaille", "OTHER"), "Bronze");
}

TEST_P(SkiSchool, NoBaseTimeKeepsThePupilsAsTheyWere) {
  // Race is called directly, not Test, so no forerunner is inserted and there is no base time.
  Race("KLE", "G", 1);
  Entry("A", 1);
  RunTime("A", 1, Ms("45.00"));
  Run({"Update Resultat Set Pts = 7"});
  auto t = Load();
  EXPECT_DOUBLE_EQ(D(*t, "Pts", "A"), 7.0);
  EXPECT_EQ(std::stod(Stored("Pts", "A")), 7.0);
}

TEST_P(SkiSchool, JumpTestIsThePercentageShortOfTheBase) {
  Test("SAUT");
  Medal("SAUT", "OR", "Or", 10);
  Entry("A", 1);
  // Lengths are held in thousandths of a metre and longer is better, so the gap is counted
  // downwards: (40000 - 37000) / 40000 = 7.5 %.
  RunTime("A", 1, 37000);  // 3 m short of 40 m
  auto t = Load();
  EXPECT_DOUBLE_EQ(D(*t, "Pts", "A"), 7.5);
  EXPECT_EQ(Text(*t, "Medaille", "A"), "Or");
}

TEST_P(SkiSchool, SpeedTestGivesTheSpeedAsMedal) {
  Race("KLE", "VITESSE", 1);
  // The section length comes from this field of the event: 100 m in 4 s is 25 m/s, or 90 km/h.
  Run({"Update Evenement Set Cout_engagement = 100"});
  Entry("A", 1);
  RunTime("A", 1, Ms("4.00"));
  auto t = Load();
  EXPECT_EQ(Text(*t, "Medaille", "A"), "90.000");  // 100 m in 4 s
  EXPECT_EQ(t->GetString("Info", RowOf(*t, "A")).IsEmpty(), false);
}

TEST_P(SkiSchool, GoldStarIsScoredOnTheTotalFromItsFirstRun) {
  Test("ZDOR", 2);
  Medal("ZDOR", "OR", "Or", 30);
  Entry("A", 1);
  RunTime("A", 1, Ms("48.00"));  // 20 %
  // This time does not enter the percentage: the sum of both runs, 139200 ms, would give 248 % and
  // no medal.
  RunTime("A", 2, Ms("1:31.20"));
  auto t = Load();
  EXPECT_DOUBLE_EQ(t->GetDouble("Pts", 0), 20.0);
  EXPECT_EQ(Text(*t, "Medaille", "A"), "Or");
  EXPECT_TRUE(t->IsNull("Pts2", 0));
  // A call for run 2 must neither compute nor clear the points of that run, which the 3.0 set by
  // hand makes visible.
  t->SetDouble("Pts2", 0, 3.0);
  t->ComputePts("Tps2", "Pts2", "Clt2", "PtsClt2", "Medaille2", 2);
  EXPECT_DOUBLE_EQ(t->GetDouble("Pts2", 0), 3.0);
}

TEST_P(SkiSchool, RankScaleOfTheTwoRankedDisciplines) {
  Race("KLE", "KLE_ET", 1);
  Category("U16", "C", "T", 2000, 2020, 1);
  for (int i = 1; i <= 10; ++i) {
    const std::string code = "P" + std::to_string(i);
    Entry(code, i, "F", 2010, "U16");
    RunTime(code, 1, 40000 + i * 1000);
  }
  Entry("ABS", 11, "F", 2010, "U16");
  RunTime("ABS", 1, ChronoAbs);
  Entry("BOY", 12, "M", 2010, "U16");
  RunTime("BOY", 1, 60000);
  auto t = Load();
  // Points are 100 - 100 x rank / number ranked. The ten timed girls form one group, from 90 for
  // the first to 0 for the last. ABS is not in the divisor, otherwise P1 would have 90.91.
  EXPECT_DOUBLE_EQ(D(*t, "Pts", "P1"), 90.0);
  EXPECT_DOUBLE_EQ(D(*t, "Pts", "P10"), 0.0);
  EXPECT_TRUE(t->IsNull("Pts", RowOf(*t, "ABS")));
  EXPECT_DOUBLE_EQ(D(*t, "Pts", "BOY"), 0.0);  // alone under his key

  // The performance list's options: every sex together, with an addend.
  t->CalculPtsPralon(true, false, 5.0);
  EXPECT_DOUBLE_EQ(D(*t, "Pts", "P1"), 95.91);  // 5 + 100 - 100 x 1 / 11
  EXPECT_DOUBLE_EQ(D(*t, "Pts", "BOY"), 5.0);
}

// A statement that fails part way leaves nothing written.
TEST_P(SkiSchool, FailedWriteBackIsRolledBack) {
  Test("G");
  Entry("A", 1);
  Entry("B", 2);
  RunTime("A", 1, Ms("45.00"));
  RunTime("B", 1, Ms("46.00"));
  if (IsSqlite()) {
    // Only B is refused. A's update would succeed by itself, so a missing rollback would show as
    // stored points for A.
    Run({"Create Trigger refuse Before Update Of Pts On Resultat When new.Code_coureur = 'B' "
         "Begin Select Raise(Abort, 'refus'); End"});
  } else {
    // This trigger fires on an update of any column, so it compares Pts itself. The comparison
    // must be null-safe: old.Pts is null, and with a plain = the condition would be null too and
    // nothing would be refused.
    Run({"Create Trigger refuse Before Update On Resultat For Each Row Begin "
         "If new.Code_coureur = 'B' And Not (new.Pts <=> old.Pts) Then Signal SqlState '45000' "
         "Set Message_Text = 'refus'; End If; End"});
  }
  TestUser user;
  user.Expect(IDOK);  // the engine's report of the failed update
  auto t = Load();
  EXPECT_EQ(Stored("Pts", "A"), "");
  EXPECT_NE(t->GetLoadMessages().Find("non enregistr"), -1);
  // The failed transaction must also be closed, or later statements would run inside it.
  EXPECT_EQ(engine().GetTransactionCount(), 0);
}

NIVALO_BOTH_ENGINES(SkiSchool);

// ---- star tests

class StarTests : public ResultsTest {};

TEST_P(StarTests, MarksDecodedFromTheFirstRunTime) {
  TempDir prog;
  // The texts of the marks are read from Edition/Zendra.ini under this folder, so it must be set
  // and filled before the computation. The setting outlives the test, hence the reset at the end.
  SetAppFolder(prog.path().c_str());
  std::filesystem::create_directories(prog.file("Edition"));
  std::ofstream(prog.file("Edition/Zendra.ini")) << "[ZEN]\nNote1=Oui\nNote2=Presque\n";
  Race("KLE", "ZEN", 1);
  struct Case {
    const char* code;
    const char* time;
    int a, b, d, total;
    const char* criteria[3];
    const char* verdict;
  } cases[] = {
      {"A", "1:31.21", 1, 2, 1, 0, {"Oui", "Presque", "Oui"}, "NON"},
      {"B", "1:31.11", 1, 1, 1, 1, {"Oui", "Oui", "Oui"}, "OUI"},
      {"C", "1:35.00", 5, 0, 0, 0, {"", "", ""}, "NON"},
      {"D", "1:32.33", 2, 3, 3, 0, {"Presque", "Non Acquis", "Non Acquis"}, "NON"},
  };
  int bib = 1;
  for (const Case& c : cases) {
    Entry(c.code, bib++);
    RunTime(c.code, 1, Ms(c.time));
  }
  Entry("NONE", bib++);
  auto t = Load();
  // The marks are the last digit of the seconds, the tenths and the hundredths: 1:32.33 gives 2,
  // 3, 3. Marks 1 and 2 take their texts from the ini file, 3 gives "Non Acquis" without an entry
  // there, and 0 and 5 give an empty text. The total is 1 only for B, whose three marks are all 1.
  t->ComputeCritereZendra();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Long(*t, "@NOTE1_ZENDRA", c.code), c.a);
    EXPECT_EQ(Long(*t, "@NOTE2_ZENDRA", c.code), c.b);
    EXPECT_EQ(Long(*t, "@NOTE3_ZENDRA", c.code), c.d);
    EXPECT_EQ(Long(*t, "@NOTE_ZENDRA", c.code), c.total);
    EXPECT_EQ(Text(*t, "@CRITERE1_ZENDRA", c.code), c.criteria[0]);
    EXPECT_EQ(Text(*t, "@CRITERE2_ZENDRA", c.code), c.criteria[1]);
    EXPECT_EQ(Text(*t, "@CRITERE3_ZENDRA", c.code), c.criteria[2]);
    EXPECT_EQ(Text(*t, "@CRITERE_ZENDRA", c.code), c.verdict);
  }
  // -1 sets a competitor without a time apart from the 0 of a failed test, and the verdict stays
  // empty instead of NON.
  EXPECT_EQ(Long(*t, "@NOTE_ZENDRA", "NONE"), -1);
  EXPECT_EQ(Text(*t, "@CRITERE_ZENDRA", "NONE"), "");
  // Asked again through the dispatch: nothing is added or recomputed.
  const int columns = t->GetNbColumns();
  PrepareComputedField(*t, "@NOTE2_ZENDRA");
  EXPECT_EQ(t->GetNbColumns(), columns);
  EXPECT_TRUE(t->GetLoadMessages().IsEmpty()) << t->GetLoadMessages().str();
  SetAppFolder("");
}

TEST_P(StarTests, GoldStarTotalIsTheLastTwoDigits) {
  Race("KLE", "ZDOR", 2);
  Entry("A", 1);
  Entry("B", 2);
  // The digits are those of the milliseconds: 91201 ends in 01, a total of 1, and 91210 in 10. The
  // marks are read from the second run, so the first needs no time.
  RunTime("A", 2, Ms("1:31.20") + 1);  // 1:31.201
  RunTime("B", 2, Ms("1:31.21"));
  auto t = Load();
  ASSERT_EQ(PrepareComputedField(*t, "@NOTE_ZDOR"), "@NOTE_ZDOR");
  EXPECT_EQ(Long(*t, "@NOTE_ZDOR", "A"), 1);
  EXPECT_EQ(Text(*t, "@CRITERE_ZDOR", "A"), "OUI");
  EXPECT_EQ(Text(*t, "@CRITERE1_ZDOR", "A"), "Acquis");
  EXPECT_EQ(Text(*t, "@CRITERE2_ZDOR", "A"), "En cours");
  EXPECT_EQ(Long(*t, "@NOTE_ZDOR", "B"), 10);
  EXPECT_EQ(Text(*t, "@CRITERE_ZDOR", "B"), "NON");
}

TEST_P(StarTests, OneRunRaceGetsEmptyGoldStarColumns) {
  Race("KLE", "ZDOR", 1);
  Entry("A", 1);
  RunTime("A", 1, Ms("1:31.20"));
  auto t = Load();
  t->ComputeCritereZdor();
  // The columns must exist although there is no second run to read, and the time of the first run
  // must not be taken for marks in its place.
  for (const char* column : {"@CRITERE1_ZDOR", "@NOTE1_ZDOR", "@CRITERE2_ZDOR", "@NOTE2_ZDOR",
                             "@CRITERE_ZDOR", "@NOTE_ZDOR"}) {
    ASSERT_GE(t->FindColumn(column), 0) << column;
    EXPECT_TRUE(t->IsNull(column, 0)) << column;
  }
}

NIVALO_SQLITE_ONLY(StarTests);

}  // namespace
