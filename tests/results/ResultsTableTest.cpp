// The results table: the load of an event with its run columns, the bib
// checks and load messages, the row helpers and the copies.
#include "tests/results/ResultsFixture.h"

namespace {

using ResultsTable = ResultsTest;

// Each search restarts one character after the last hit, so overlapping matches count too: "aa" is
// found twice in "aaa". A negative position from Find ends the loop.
int Count(const CString& text, const char* part) {
  int n = 0;
  for (int at = text.Find(part); at >= 0; at = text.Find(part, at + 1)) ++n;
  return n;
}

TEST_P(ResultsTable, DuplicatedAndMissingBibsAreReportedAndKept) {
  Race("ALP", "SL", 2);
  Entry("A", 12, "F", 2010, "U16", "ALPHA");
  Entry("B", 12, "F", 2010, "U16", "BRAVO");
  Entry("C", 12, "F", 2010, "U16", "CHARLIE");
  // A bib of 0 is written as null, which is what the missing-bib message needs.
  Entry("D", 0, "M", 2010, "U16", "DELTA");
  Entry("E", 14);
  auto t = Load();
  EXPECT_EQ(t->GetNbRows(), 5);
  const CString& messages = t->GetLoadMessages();
  // Three entries share bib 12, yet only two messages are expected: ALPHA, the first holder, is
  // not reported, BRAVO and CHARLIE are.
  EXPECT_EQ(Count(messages, "Duplication du Dossard "), 2);
  EXPECT_GE(messages.Find("Duplication du Dossard 12 pour BRAVO P (B)\n"), 0);
  EXPECT_GE(messages.Find("Duplication du Dossard 12 pour CHARLIE P (C)\n"), 0);
  EXPECT_GE(messages.Find("Dossard non Attribué pour DELTA P (D)\n"_w), 0);
  // Two duplicates and one missing bib make 3; the problem rows still count among the five loaded.
  EXPECT_EQ(t->GetNbProblems(), 3);
}

TEST_P(ResultsTable, RunsArePivotedIntoColumnsOfEachRun) {
  Race("ALP", "SL", 2);
  Entry("A", 1);
  Entry("B", 2);
  Entry("NONE", 3);
  RunTime("A", 1, 50000);
  RunTime("A", 2, 51000, "4");
  RunTime("B", 3, 52000);  // a third run in a race of two
  RunTime("GHOST", 1, 40000);  // no entry: ignored
  auto t = Load(false);
  // After the load's own columns, every run column of run 1, then of run 2,
  // then of the third run, each in the order of Resultat_Manche.
  std::string runColumns, expected;
  // The listing starts just after "Zendra", so a column added before it does not disturb the
  // comparison, while one slipped in between the run columns does.
  for (int c = t->FindColumn("Zendra") + 1; c < t->GetNbColumns(); ++c)
    runColumns += t->GetColumnNameAt(c).str() + " ";
  // Each name is the Resultat_Manche column with the run number appended, as in "Tps_chrono1": 20
  // columns for 3 runs, 60 names in all.
  for (const char* run : {"1", "2", "3"})
    for (const char* column : {"Code_evenement", "Code_coureur", "Code_manche", "Tps_chrono", "Tps", "Status",
                               "Penalite", "Reserve", "Clt_chrono", "Cltc_chrono", "Pts", "PtsClt", "Clt", "Cltc",
                               "Rang", "Medaille", "Info", "Heure_depart", "Modif_manuel", "Dsq"})
      expected += std::string(column) + run + " ";
  // Only the leading part is compared, so columns after those of run 3 are allowed.
  EXPECT_EQ(runColumns.substr(0, expected.size()), expected);
  for (const char* column : {"Tps_chrono1", "Clt2", "Code_manche2", "Tps_chrono3", "Ordre",
                             "Identite", "CodeReduit", "CodeOrigine", "Zendra"})
    EXPECT_GE(t->FindColumn(column), 0) << column;
  EXPECT_EQ(t->GetColumn(t->FindColumn("Tps_chrono2"))->GetLabel().str(), "Chrono M2");
  EXPECT_EQ(Long(*t, "Tps_chrono1", "A"), 50000);
  EXPECT_EQ(Long(*t, "Tps_chrono2", "A"), 51000);
  EXPECT_EQ(Long(*t, "Rang2", "A"), 4);
  EXPECT_EQ(Long(*t, "Code_manche2", "A"), 2);
  EXPECT_EQ(Long(*t, "Tps_chrono3", "B"), 52000);
  // B's third run creates the column for every row; A has no such run and reads null there.
  EXPECT_TRUE(t->IsNull("Tps_chrono3", RowOf(*t, "A")));
  EXPECT_TRUE(t->IsNull("Tps_chrono1", RowOf(*t, "NONE")));
  EXPECT_EQ(t->GetNbRows(), 3);
  EXPECT_EQ(t->GetLoadMessages().str(), "");
  // The load leaves the event's run rows in the base's cached table, by
  // competitor and run, for whatever reads them next (an edition's script).
  const CSqlTable* cached = base().GetTable("Resultat_Manche");
  ASSERT_TRUE(cached);
  std::string runs;
  for (int r = 0; r < cached->GetNbRows(); ++r)
    runs += cached->GetString("Code_coureur", r).str() + cached->GetString("Code_manche", r).str() + " ";
  // GHOST1 stays in this cache although the results table has only the three entered competitors.
  // The string also fixes the order, competitor first and then run.
  EXPECT_EQ(runs, "A1 A2 B3 GHOST1 ");
}

TEST_P(ResultsTable, AnEventWithoutRunsHasEmptyRunColumns) {
  Race("ALP", "SL", 2);
  Entry("A", 1);
  auto t = Load();
  // The columns of both runs exist without a single run row, since the race is declared with two
  // runs.
  EXPECT_TRUE(t->IsNull("Tps_chrono1", 0));
  EXPECT_TRUE(t->IsNull("Tps_chrono2", 0));
  // Ranking was asked for, but a competitor without a time reads as rank -1.
  EXPECT_EQ(t->GetLong("Clt", 0), -1);
}

TEST_P(ResultsTable, ATeamRaceLoadsTheTeamsOnly) {
  // The "R" goes into the discipline's Sexe and makes this a team race; the EQU entries are kept
  // and VSN123 is left out.
  Race("FOND", "RELAIS", 1, 0, "R");
  Entry("EQU001", 1);
  Entry("EQU002", 2);
  Entry("VSN123", 3);
  auto t = Load(false);
  EXPECT_TRUE(t->IsTeamRace());
  EXPECT_EQ(t->GetNbRows(), 2);
  EXPECT_EQ(RowOf(*t, "VSN123"), -1);
}

TEST_P(ResultsTable, UnfixedTicketsAreReportedOnce) {
  Race("ALP", "SL", 1);
  Entry("TMP001", 1);
  Entry("TMP002", 2);
  auto t = Load();
  // Two TMP codes count as one problem, and the exact comparison below also rules out a bib
  // message.
  EXPECT_EQ(t->GetNbProblems(), 1);
  EXPECT_EQ(t->GetLoadMessages().str(),
            CString("Présence de Tickets Courses Non Fixés , (Code TMPxxxxx), Chronométrage refusé !\n"_w)
                .str());
}

TEST_P(ResultsTable, RowHelpers) {
  Race("ALP", "SL", 1);
  const std::string forty(40, 'N');
  Entry("EXT4711", 1, "F", 2010, "U16", forty);
  Entry("VSN123456", 2);
  Entry("VSN", 3);
  // Entry always writes 'P' as first name and no Reserve, so both are updated by hand, before Load
  // builds the columns derived from them.
  Run({"Update Resultat Set Prenom = '" + std::string(40, 'P') + "' Where Code_coureur = 'EXT4711'",
       "Update Resultat Set Reserve = 3 Where Code_coureur = 'VSN123456'"});
  auto t = Load();
  EXPECT_EQ(Text(*t, "CodeOrigine", "EXT4711"), "EXT");
  EXPECT_TRUE(t->IsNull("CodeReduit", RowOf(*t, "EXT4711")));
  EXPECT_EQ(Text(*t, "CodeOrigine", "VSN123456"), "VSN");
  EXPECT_EQ(Long(*t, "CodeReduit", "VSN123456"), 123456);
  // A bare "VSN" has no digits and gives a stored 0, unlike the EXT code, whose CodeReduit is
  // null; the null check that follows tells the two apart.
  EXPECT_EQ(Long(*t, "CodeReduit", "VSN"), 0);
  EXPECT_FALSE(t->IsNull("CodeReduit", RowOf(*t, "VSN")));
  // Identite is held to 60 characters: 40 of the name, a space, then 19 of the 40 in the first
  // name.
  EXPECT_EQ(Text(*t, "Identite", "EXT4711"), forty + " " + std::string(19, 'P'));
  EXPECT_EQ(Text(*t, "Identite", "VSN123456"), "VSN123456 P");
  EXPECT_EQ(Text(*t, "Zendra", "VSN123456"), "(3)");
  EXPECT_TRUE(t->IsNull("Zendra", RowOf(*t, "VSN")));
}

TEST_P(ResultsTable, CopiesKeepTheDatabaseButNotTheMessages) {
  Race("ALP", "SL", 1);
  Entry("A", 7);
  Entry("B", 7);
  auto t = Load();
  ASSERT_EQ(t->GetNbProblems(), 1);
  CSqlTableChrono withRows(*t, true);
  CSqlTableChrono withoutRows(*t, false);
  EXPECT_EQ(withRows.GetNbRows(), 2);
  EXPECT_EQ(withoutRows.GetNbRows(), 0);
  EXPECT_EQ(withRows.GetNbColumns(), t->GetNbColumns());
  EXPECT_EQ(withRows.GetBase(), &base());
  EXPECT_EQ(withRows.GetNbProblems(), 0);
  EXPECT_EQ(withRows.GetLoadMessages().str(), "");

  // The cast selects the constructor taking a plain CSqlTable, which keeps the columns but neither
  // the rows nor the base.
  CSqlTableChrono plain(static_cast<const CSqlTable&>(*t));
  EXPECT_EQ(plain.GetBase(), nullptr);
  EXPECT_EQ(plain.GetNbRows(), 0);
  EXPECT_EQ(plain.GetNbColumns(), t->GetNbColumns());
}

TEST_P(ResultsTable, TheLoadSendsNoStatementPerCompetitor) {
  Race("ALP", "SL", 2, 730);
  Category("U16", "C", "T", 2010, 2013, 1);
  for (int bib = 1; bib <= 30; ++bib) {
    const std::string code = "C" + std::to_string(bib);
    Entry(code, bib);
    RunTime(code, 1, 50000 + bib * 10);
    RunTime(code, 2, 51000 + bib * 10);
  }
  auto t = Load();
  EXPECT_EQ(t->GetNbRows(), 30);
  // Load empties the list after reading the event and its races, so only the statements of
  // building the table count. With 30 competitors and 60 run rows, one statement per competitor
  // would already exceed 12. Statements are recorded on SQLite only, so the limit has its effect
  // there.
  EXPECT_LE(Sent().size(), 12u);
}

NIVALO_BOTH_ENGINES(ResultsTable);

}  // namespace
