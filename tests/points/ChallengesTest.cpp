// Challenges: a race's results copied into a challenge with the grid's
// points, and the ranking over the challenge's races by discipline groups.
#include "tests/results/ResultsFixture.h"
#include "tests/support/TestSupport.h"

#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "points/Points.h"
#include "frame/SharedHelpers.h"

#include <fstream>

namespace {

// The source race is event 1. BuildChallengeResults copies it into event 2 as run 7, and the tests
// read the outcome back with SQL, so they check what was stored and not just the table in memory.
// Codes and names are pasted into the SQL text, so a quote in them has to come doubled.
class Challenges : public ResultsTest {
 protected:
  // Challenge event 2 with its settings and the grid "GR" of the rows
  // (place, points).
  void Challenge(const std::string& style, const std::vector<std::pair<int, double>>& grid,
                 const std::string& gridCode = "GR") {
    // The challenge has the activity 'CHA-CMB', but its grid is stored under 'ALP', the activity
    // of the race being copied. Style and grid code together decide where the points come from.
    Run({"Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values "
         "(2, 'Challenge', 'CHA-CMB', 'VSN', '2027')",
         "Insert Into Evenement_Challenge (Code_evenement, Code_grille_point_place, Style) Values "
         "(2, '" + gridCode + "', '" + style + "')",
         "Insert Into Grille_Point_Place (Code_activite, Code_entite, Code_saison, Code, Libelle) "
         "Values ('ALP', 'VSN', '2027', '" + gridCode + "', 'Grille')"});
    // An empty grid leaves the code without rows, which suits a code whose points come from
    // elsewhere, such as "@TEENAG".
    for (const auto& [place, points] : grid)
      Run({"Insert Into Place_Valeur (Code_activite, Code_entite, Code_saison, Code_grille, Place, "
           "Valeur) Values ('ALP', 'VSN', '2027', '" + gridCode + "', " + std::to_string(place) +
           ", " + std::to_string(points) + ")"});
  }
  // Gives the first cell as UTF-8, or "?" when the query yields no table or no row, so that a
  // missing row shows up as a plain mismatch.
  std::string Value(const std::string& sql) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(sql.c_str()));
    return t && t->GetNbRows() ? cp1252::ToUtf8(t->GetStringAt(0, 0).str()) : "?";
  }
  // With no row, std::stod gets "?" and throws, which fails the test.
  double Number(const std::string& sql) { return std::stod(Value(sql)); }
  // Returns -99 for no table or no row. Declaring this overload hides the fixture's own Long,
  // which takes a table, a column and a code; the using line below brings it back.
  int Long(const std::string& sql) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(sql.c_str()));
    return t && t->GetNbRows() ? t->GetLongAt(0, 0) : -99;
  }
  using ResultsTest::Long;
  // Bound to event 2 and run 7, the target of the copies in this suite. The code is SQL text:
  // "O''K" finds O'K.
  std::string RunValue(const std::string& column, const std::string& code) {
    return Value("Select " + column + " From Resultat_Manche Where Code_evenement = 2 And "
                 "Code_manche = 7 And Code_coureur = '" + code + "'");
  }
};

TEST_P(Challenges, RaceResultsCopiedWithTheGridPoints) {
  Race("ALP", "GS", 1, 1000);
  // The row 9999 stands for the places the grid does not list: T in place 3 and O'K in place 4
  // both get its 5 points.
  Challenge("A", {{1, 100}, {2, 80}, {9999, 5}});
  Entry("W", 1, "F", 2010, "U16", "Winner");
  Entry("S", 2);
  Entry("T", 3);
  Entry("ABS", 4);
  Entry("O''K", 5);
  RunTime("W", 1, Ms("50.00"));
  RunTime("S", 1, Ms("51.00"));
  RunTime("T", 1, Ms("52.00"));
  // Absent means no place, so this entry is copied but gets 0 points, not the 5 of row 9999.
  RunTime("ABS", 1, ChronoAbs);
  RunTime("O''K", 1, Ms("53.00"));
  // Critere of the race entry arrives as Medaille in the challenge run.
  Run({"Update Resultat Set Critere = 'CR' Where Code_coureur = 'W'",
       // A row of the challenge from before keeps what the copy does not write.
       "Insert Into Resultat (Code_evenement, Code_coureur, Nom, Tps) Values (2, 'S', 'Old', 1234)"});
  auto t = Load();
  ASSERT_TRUE(t->BuildChallengeResults(-1, 7, 2));
  EXPECT_EQ(Value("Select Count(*) From Resultat Where Code_evenement = 2"), "5");
  EXPECT_EQ(Value("Select Nom From Resultat Where Code_evenement = 2 And Code_coureur = 'W'"), "Winner");
  // The older row of S is updated in place: its name 'Old' is replaced, while the Tps of 1234
  // stays because the copy leaves that column alone.
  EXPECT_EQ(Value("Select Nom From Resultat Where Code_evenement = 2 And Code_coureur = 'S'"), "S");
  EXPECT_EQ(Long("Select Tps From Resultat Where Code_evenement = 2 And Code_coureur = 'S'"), 1234);
  EXPECT_EQ(std::stod(RunValue("PtsClt", "W")), 100);
  EXPECT_EQ(std::stod(RunValue("PtsClt", "S")), 80);
  EXPECT_EQ(std::stod(RunValue("PtsClt", "T")), 5);
  EXPECT_EQ(std::stod(RunValue("PtsClt", "ABS")), 0);
  EXPECT_EQ(std::stod(RunValue("PtsClt", "O''K")), 5);
  EXPECT_EQ(Long("Select Tps From Resultat_Manche Where Code_evenement = 2 And Code_coureur = 'W'"), 50000);
  EXPECT_EQ(RunValue("Clt", "S"), "2");
  EXPECT_EQ(RunValue("Medaille", "W"), "CR");
  // One second behind 50 s with F = 1000: 1 / 50 * 1000 = 20.
  EXPECT_EQ(std::stod(RunValue("Pts", "S")), 20.0);

  // Again: the rows are updated, not doubled, and take the new values.
  t->SetString("Nom", RowOf(*t, "O'K"), "D'Arc");
  // Changed in the loaded table with no reload in between, so the second copy has to take its
  // values from that table. The quote is single in "O'K" here because RowOf gets the code itself,
  // not SQL text.
  t->SetLong("Tps", RowOf(*t, "W"), Ms("49.00"));
  ASSERT_TRUE(t->BuildChallengeResults(-1, 7, 2));
  // Still five rows: a second copy finds the rows of the first one and rewrites them.
  EXPECT_EQ(Value("Select Count(*) From Resultat_Manche Where Code_evenement = 2"), "5");
  EXPECT_EQ(Value("Select Nom From Resultat Where Code_evenement = 2 And Code_coureur = 'O''K'"), "D'Arc");
  EXPECT_EQ(Long("Select Tps From Resultat_Manche Where Code_evenement = 2 And Code_coureur = 'W'"), 49000);
  EXPECT_EQ(Long("Select Tps From Resultat_Manche Where Code_evenement = 2 And Code_coureur = 'S'"), 51000);
}

TEST_P(Challenges, WithoutGridStyleTheRaceOwnPointsAreCopied) {
  Race("ALP", "GS", 2, 1000);
  // The grid exists, but style 'B' leaves it unused; the points are those of the race itself.
  Challenge("B", {{1, 100}});
  Entry("W", 1);
  Entry("S", 2);
  RunTime("W", 2, Ms("50.00"));
  RunTime("S", 2, Ms("55.00"));
  auto t = Load();
  // Set by hand to a value that no row of the grid holds, so finding 12 in the challenge proves
  // where it came from.
  t->SetDouble("PtsClt2", RowOf(*t, "S"), 12.0);
  // Run 2 is asked for, so the copy takes PtsClt2 and the time of that run, 55000.
  ASSERT_TRUE(t->BuildChallengeResults(2, 7, 2));
  EXPECT_EQ(std::stod(RunValue("PtsClt", "S")), 12.0);
  EXPECT_EQ(std::stod(RunValue("Pts", "S")), 100.0);  // 5 s behind 50 s with F = 1000
  EXPECT_EQ(Long("Select Tps From Resultat_Manche Where Code_evenement = 2 And Code_coureur = 'S'"), 55000);
}

TEST_P(Challenges, FailedCopyWritesNothing) {
  Race("ALP", "GS", 1, 1000);
  Challenge("A", {{1, 100}});
  Entry("A", 1);
  Entry("B", 2);
  RunTime("A", 1, Ms("50.00"));
  RunTime("B", 1, Ms("51.00"));
  // The two engines need different trigger syntax for the same effect: the insert of B into the
  // challenge run fails, while A and the rows of the race itself are let through.
  if (IsSqlite()) {
    Run({"Create Trigger refuse Before Insert On Resultat_Manche When new.Code_coureur = 'B' "
         "And new.Code_evenement = 2 Begin Select Raise(Abort, 'refus'); End"});
  } else {
    Run({"Create Trigger refuse Before Insert On Resultat_Manche For Each Row Begin "
         "If new.Code_coureur = 'B' And new.Code_evenement = 2 Then Signal SqlState '45000' "
         "Set Message_Text = 'refus'; End If; End"});
  }
  auto t = Load();
  TestUser user;
  // Announced before the copy, because the message box comes up during the call.
  user.Expect(IDOK);  // the engine's report of the failed insert
  EXPECT_FALSE(t->BuildChallengeResults(-1, 7, 2));
  // The refusal hits one row of one table, yet both tables must be empty: whatever was written for
  // A or into Resultat is undone as well.
  EXPECT_EQ(Value("Select Count(*) From Resultat Where Code_evenement = 2"), "0");
  EXPECT_EQ(Value("Select Count(*) From Resultat_Manche Where Code_evenement = 2"), "0");
}

// Points by field size: the matrix column of the category's starters, and
// the place after the last finisher for who fell or was disqualified.
TEST_P(Challenges, TeenAgGridFollowsTheFieldOfTheCategory) {
  // The points matrix is read from the application folder, so a temporary one takes its place. It
  // has to exist until the copy is done.
  TempDir prog;
  SetAppFolder(prog.path().c_str());
  {
    // The inner block closes the stream, so the file is complete on disk before the copy reads it.
    std::ofstream matrix(prog.file("MatrixTeenAg.txt"));
    matrix << "P\t1-10\tP\t11-20\n";
    // Each line holds a place and its points for both bands. Place 1 gives 1001 in the band 1-10
    // and 2001 in the band 11-20, so the thousands of a result show which band was used.
    for (int place = 1; place <= 15; ++place)
      matrix << place << "\t" << 1000 + place << "\t" << place << "\t" << 2000 + place << "\n";
  }
  Race("ALP", "GS", 1, 1000);
  Category("U16", "C", "T", 2009, 2011, 1);
  Category("U18", "C", "T", 2007, 2008, 2);
  Challenge("A", {}, "@TEENAG");
  Run({"Update Evenement_Challenge Set Categ = 'C'"});
  int bib = 1;
  // Thirteen finishers 100 ms apart, so Yk takes place k. With the disqualified YDSQ the category
  // has 14 starters and falls into the band 11-20.
  for (int i = 1; i <= 13; ++i) {
    const std::string code = "Y" + std::to_string(i);
    Entry(code, bib++, "F", 2010, "U16");
    RunTime(code, 1, 50000 + i * 100);
  }
  Entry("YDSQ", bib++, "F", 2010, "U16");
  RunTime("YDSQ", 1, ChronoDsq);
  // Nine finishers and one disqualified make exactly 10 starters, the upper edge of the band 1-10.
  // The times repeat those of the Y group, so places and field size have to be taken within the
  // category: all 24 starters together would fit neither band.
  for (int i = 1; i <= 9; ++i) {
    const std::string code = "O" + std::to_string(i);
    Entry(code, bib++, "F", 2008, "U18");
    RunTime(code, 1, 50000 + i * 100);
  }
  Entry("ODSQ", bib++, "F", 2008, "U18");
  RunTime("ODSQ", 1, ChronoDsq);
  auto t = Load();
  ASSERT_TRUE(t->BuildChallengeResults(-1, 7, 2));
  // The folder setting outlives the test, so it is cleared before the temporary folder goes.
  SetAppFolder("");
  EXPECT_EQ(std::stod(RunValue("PtsClt", "Y1")), 2001);    // 14 starters: the second band
  EXPECT_EQ(std::stod(RunValue("PtsClt", "YDSQ")), 2014);  // after 13 finishers
  EXPECT_EQ(std::stod(RunValue("PtsClt", "O2")), 1002);
  EXPECT_EQ(std::stod(RunValue("PtsClt", "ODSQ")), 1010);  // the place after 9 finishers
}

// The bonus is 50 on top of the grid: W gets 100 + 50 and S, in place 2 and so on row 9999, gets 5
// + 50. The absent entry gets neither points nor bonus.
TEST_P(Challenges, ParticipationBonusOfTheOrnixGrid) {
  Race("ALP", "GS", 1, 1000);
  Challenge("A", {{1, 100}, {9999, 5}}, "ORNIX");
  Entry("W", 1);
  Entry("S", 2);
  Entry("ABS", 3);
  RunTime("W", 1, Ms("50.00"));
  RunTime("S", 1, Ms("51.00"));
  RunTime("ABS", 1, ChronoAbs);
  auto t = Load();
  ASSERT_TRUE(t->BuildChallengeResults(-1, 7, 2));
  EXPECT_EQ(std::stod(RunValue("PtsClt", "W")), 150);
  EXPECT_EQ(std::stod(RunValue("PtsClt", "S")), 55);
  EXPECT_EQ(std::stod(RunValue("PtsClt", "ABS")), 0);
}

// Each test of the suite runs once for each database engine. Parameterised tests are set up by
// suite name, so the derived suite further down needs its own line.
NIVALO_BOTH_ENGINES(Challenges);

// ---- the multi-race ranking

class ChallengeRanking : public Challenges {
 protected:
  // Challenge event 1 of the runs, its races' disciplines and settings.
  void Ranking(const std::vector<std::string>& disciplines, const std::string& settings) {
    // One run for each race of the challenge: run n holds the result of race n.
    Race("CHA-CMB", "CHA", static_cast<int>(disciplines.size()));
    // The text is split at the bar: the left part extends the column list, the right part the
    // values. ", Max_epreuve1| , 2" adds one column with the value 2, and "| " adds none. The bar
    // has to be present, and both sides must name the same number of items.
    Run({"Insert Into Evenement_Challenge (Code_evenement, Style" + settings.substr(0, settings.find('|')) +
         ") Values (1, 'A'" + settings.substr(settings.find('|') + 1) + ")"});
    // Race numbers start at 1, to match the run numbers given to Result.
    for (size_t i = 0; i < disciplines.size(); ++i)
      Run({"Insert Into EpreuveEvenement_Challenge (Code_evenement, Code_epreuve, Code_discipline, "
           "Code_activite, Code_entite, Code_saison, Code_grille_categorie) Values (1, " +
           std::to_string(i + 1) + ", '" + disciplines[i] + "', 'CHA-CMB', 'VSN', '2027', 'G')"});
  }
  // A result of a run: rank-points, race points and time (0 for none).
  void Result(const std::string& code, int run, double ptsClt, double pts, int tps) {
    // A time of 0 is stored as null in both time columns, so it reads as no time and not as a zero
    // one.
    Run({"Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, PtsClt, Pts, Tps, "
         "Tps_chrono) Values (1, '" + code + "', " + std::to_string(run) + ", " + std::to_string(ptsClt) +
         ", " + std::to_string(pts) + ", " + (tps ? std::to_string(tps) : "null") + ", " +
         (tps ? std::to_string(tps) : "null") + ")"});
  }
};

TEST_P(ChallengeRanking, EveryRaceCountsWithoutListsAndMaximum) {
  // The 'O' demands a result in each of the three races. A has all three; B has 200 points from
  // two and is eliminated.
  Ranking({"SL", "GS", "SL"}, ", Elimination_inf_quota| , 'O'");
  Entry("A", 1);
  Entry("B", 2);
  Result("A", 1, 100, 10, 50000);
  Result("A", 2, 80, 20, 51000);
  Result("A", 3, 45, 30, 52000);
  Result("B", 1, 100, 5, 40000);
  Result("B", 2, 100, 5, 40000);
  auto t = Load(false);
  t->ComputeChallengeCombine();
  EXPECT_DOUBLE_EQ(t->GetDouble("PtsClt", RowOf(*t, "A")), 225);
  // The points are turned into a time, so that more points rank first: 900000000 less 100 for each
  // point, here 225 * 100 = 22500.
  EXPECT_EQ(Long(*t, "@CHALLENGE_TIME", "A"), 900000000 - 22500);
  EXPECT_EQ(Text(*t, "Distance", "A"), "A");
  // With no discipline list, the mark of a counted race is in lower case; compare "S2" in the next
  // test, where a list picked the race.
  EXPECT_EQ(Text(*t, "Info1", "A"), "s1");
  EXPECT_EQ(Text(*t, "Info3", "A"), "s3");
  // "Z" marks the eliminated, "A" those who stay in. B's points fall to 0 with it, although 200
  // were earned.
  EXPECT_EQ(Text(*t, "Distance", "B"), "Z");
  EXPECT_DOUBLE_EQ(t->GetDouble("PtsClt", RowOf(*t, "B")), 0);  // eliminated
  EXPECT_EQ(Long(*t, "@CHALLENGE_TIME_CLT", "A"), 1);
  // Race points 10 + 20 + 30. This total runs beside the grid points, as does the time total 50000
  // + 51000 + 52000 = 153000 below.
  EXPECT_DOUBLE_EQ(t->GetDouble("@CHALLENGE_PTS", RowOf(*t, "A")), 60);
  EXPECT_TRUE(t->IsNull("@CHALLENGE_PTS", RowOf(*t, "B")));  // two races of three
  EXPECT_EQ(Long(*t, "@CHALLENGE_TPS", "A"), 153000);
  // The distance to the best total of race points; A leads, so it is 0.
  EXPECT_DOUBLE_EQ(t->GetDouble("@CHALLENGE_PTS_OFFSET", RowOf(*t, "A")), 0);
  // Stored in the challenge's entries.
  EXPECT_EQ(Long("Select Tps From Resultat Where Code_coureur = 'A'"), 900000000 - 22500);
  EXPECT_EQ(Value("Select Distance From Resultat Where Code_coureur = 'B'"), "Z");
  EXPECT_EQ(Number("Select PtsClt From Resultat Where Code_coureur = 'A'"), 225);
  EXPECT_EQ(Number("Select Pts From Resultat Where Code_coureur = 'A'"), 60);
  EXPECT_EQ(Long("Select Tps_chrono From Resultat Where Code_coureur = 'A'"), 153000);
  // Asked again: nothing changes.
  const int columns = t->GetNbColumns();
  // The first call added the @CHALLENGE columns to the table. A second one must find and reuse
  // them.
  t->ComputeChallengeCombine();
  EXPECT_EQ(t->GetNbColumns(), columns);
}

TEST_P(ChallengeRanking, DisciplineGroupsThenTheBestOfAll) {
  // First the best two of SL and GS, then the best one of all races, where "*" may pick a result
  // that already counted.
  Ranking({"SL", "GS", "DH"},
          ", List_discipline1, Max_epreuve1, List_discipline2, Max_epreuve2| , 'SL,GS', 2, '*', 1");
  Entry("A", 1);
  Result("A", 1, 100, 10, 50000);
  Result("A", 2, 80, 20, 51000);
  Result("A", 3, 45, 30, 52000);
  auto t = Load(false);
  t->ComputeChallengeCombine();
  EXPECT_EQ(Text(*t, "Info1", "A"), "s1");  // used by the first group, picked again by "*"
  EXPECT_EQ(Text(*t, "Info2", "A"), "S2");
  EXPECT_EQ(Text(*t, "Info3", "A"), "");
  // 100 + 80 from the first group and 100 once more from "*", which makes 280. The 45 of the DH is
  // left out, and so Info3 is empty.
  EXPECT_DOUBLE_EQ(t->GetDouble("PtsClt", 0), 280);
}

// A group without a maximum counts all its results: the totals are not
// null for everybody.
TEST_P(ChallengeRanking, GroupWithoutMaximumCountsEveryResult) {
  // The second group has no Max_epreuve2, so that column is null in the database; it has to mean
  // no limit instead of turning the sums into null.
  Ranking({"SL", "GS", "SL"},
          ", List_discipline1, Max_epreuve1, List_discipline2| , 'GS', 1, 'SL'");
  Entry("A", 1);
  Entry("B", 2);
  Result("A", 1, 100, 10, 50000);
  Result("A", 2, 80, 20, 51000);
  Result("A", 3, 45, 30, 52000);
  Result("B", 2, 50, 25, 60000);
  Result("B", 3, 50, 35, 61000);
  auto t = Load(false);
  t->ComputeChallengeCombine();
  // One GS with 80, then both SL with 100 + 45.
  EXPECT_DOUBLE_EQ(t->GetDouble("PtsClt", RowOf(*t, "A")), 225);
  EXPECT_DOUBLE_EQ(t->GetDouble("@CHALLENGE_PTS", RowOf(*t, "A")), 60);
  EXPECT_EQ(Long(*t, "@CHALLENGE_TPS", "A"), 153000);
  // B has no result in race 1, yet 25 + 35 = 60 stands: the open group counts what is there and
  // does not make the total null.
  EXPECT_DOUBLE_EQ(t->GetDouble("@CHALLENGE_PTS", RowOf(*t, "B")), 60);
  // B's 60 equals the best total, that of A.
  EXPECT_DOUBLE_EQ(t->GetDouble("@CHALLENGE_PTS_OFFSET", RowOf(*t, "B")), 0);
}

// Complete competitors first within the category; a category code with a
// quote narrows to its own rows.
TEST_P(ChallengeRanking, CompleteFirstWithinACategoryHoldingAQuote) {
  Ranking({"SL", "GS"}, "| ");
  Category("D''OR", "C", "T", 2000, 2020, 1);
  // "D" is what is left of "D'OR" when it is cut at its quote, so a filter that loses the rest of
  // the code would mix the two categories.
  Category("D", "C", "T", 1990, 1999, 2);
  Entry("A", 1, "F", 2010, "D''OR");
  Entry("B", 2, "F", 2010, "D''OR");
  Entry("C", 3, "F", 1995, "D");
  Result("A", 1, 120, 10, 50000);  // the most points, but one race of two
  Result("B", 1, 100, 10, 50000);
  Result("B", 2, 10, 10, 50000);
  Result("C", 1, 30, 10, 50000);
  Result("C", 2, 30, 10, 50000);
  // A profile entry outlives the test, so it is set just for this computation and removed again
  // below; a null value deletes the key.
  WriteProfileString("KLE_MELTAIR", "Distance", "1");
  auto t = Load(false);
  t->ComputeChallengeCombine();
  WriteProfileString("KLE_MELTAIR", "Distance", nullptr);
  EXPECT_EQ(Long(*t, "@CHALLENGE_TIME_CLT", "B"), 1);  // complete, 110
  EXPECT_EQ(Long(*t, "@CHALLENGE_TIME_CLT", "C"), 2);  // complete, 60
  EXPECT_EQ(Long(*t, "@CHALLENGE_TIME_CLT", "A"), 3);  // incomplete, 120
  // Within D'OR, B comes before A, again with the complete one first. C is alone in D and so first
  // there, although second overall.
  EXPECT_EQ(Long(*t, "@CHALLENGE_TIME_CLTC", "B"), 1);
  EXPECT_EQ(Long(*t, "@CHALLENGE_TIME_CLTC", "A"), 2);
  EXPECT_EQ(Long(*t, "@CHALLENGE_TIME_CLTC", "C"), 1);
}

NIVALO_BOTH_ENGINES(ChallengeRanking);

}  // namespace
