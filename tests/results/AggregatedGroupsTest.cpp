// The aggregated group ranking: one row per club ranked on the sum of the
// members that the edition's parameter sets choose.
#include <fstream>

#include "frame/SqlIniFile.h"
#include "tests/results/ResultsFixture.h"

namespace {

// Checks the ranking of groups and the relay race made from it. Member adds a competitor with a
// club and a time, Aggregate writes the edition's keys to a file, loads the results and computes
// the groups on them, and the tests read the @AGG_ columns back by club. In those columns the
// first number is the parameter set and the second the member's place in it, so
// @AGG_1_3_Code_coureur is the third member of set 1. TeamRace reuses the helpers but groups by
// Equipe, then turns the ranked rows into a second event.
class AggregatedGroups : public ResultsTest {
 protected:
  // A competitor of a club with a run time (0 none, negative a status).
  void Member(const std::string& code, const std::string& club, const std::string& sexe, int an,
              int ms, const std::string& categ = "U16") {
    Entry(code, ++m_bib, sexe, an, categ);
    // The club is set by a separate update, which needs the row that Entry has just made.
    Run({"Update Resultat Set Club = '" + club + "' Where Code_coureur = '" + code + "'"});
    RunTime(code, 1, ms);
  }

  // The results table ranked by groups under the edition's keys.
  std::unique_ptr<CSqlTableChrono> Aggregate(const std::string& keys,
                                             const std::string& groupBy = "Club") {
    const std::string path = m_dir.file("edition.ini");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before CSqlIniFile opens it. A later call in the same test overwrites the file,
    // which lets a test try many sets of keys in turn.
    std::ofstream(path) << "[LISTE]\nAgg_GroupBy=" << groupBy << "\n" << keys;
    CSqlIniFile edition(path.c_str());
    auto t = Load();
    t->ComputeAggGroupBy(edition, "LISTE");
    return t;
  }

  // Gives -1 when the club has no row, which is how a test sees that a group was left out.
  static int GroupRow(const CSqlTable& t, const char* club) {
    return t.FindRow(t.FindColumn("Club"), club);
  }
  static std::string Cell(const CSqlTable& t, const char* column, const char* club) {
    return cp1252::ToUtf8(t.GetString(column, GroupRow(t, club)).str());
  }

 private:
  TempDir m_dir;
  int m_bib = 0;
};

// Three members are asked for, so Y with two times and an abandon gets no row, although its two
// times alone would make the smallest total.
TEST_P(AggregatedGroups, TimeModeSumsTheBestMembersOfEitherSexAndAnyYear) {
  Race("ALP", "GS", 1);
  // X: three times and an abandon; Y: two times only; Z: three times.
  Member("X1", "X", "F", 2010, Ms("51.00"));
  Member("X2", "X", "M", 2012, Ms("50.00"));
  Member("X3", "X", "F", 2008, Ms("52.00"));
  Member("X4", "X", "M", 2011, -500);
  Member("Y1", "Y", "F", 2010, Ms("40.00"));
  Member("Y2", "Y", "M", 2010, Ms("41.00"));
  Member("Y3", "Y", "M", 2010, -600);
  Member("Z1", "Z", "F", 2009, Ms("49.00"));
  Member("Z2", "Z", "F", 2009, Ms("49.00"));
  Member("Z3", "Z", "M", 2013, Ms("60.00"));
  // Empty year bounds and an empty sex: no bound, both sexes.
  auto t = Aggregate("Agg_TypeCompute=Somme\nAgg_NbMax1=3\nAgg_ColumnCompute1=Tps\n"
                     "Agg_AnMin1=\nAgg_AnMax1=\nAgg_Sexe1=\n");
  EXPECT_EQ(t->GetLoadMessages(), "");
  ASSERT_EQ(t->GetNbRows(), 2);
  EXPECT_EQ(GroupRow(*t, "Y"), -1);
  // The three times of X are 50.00 + 51.00 + 52.00 = 153 s, or 2:33.00; those of Z are 49.00 +
  // 49.00 + 60.00 = 158 s, or 2:38.00. The smaller total ranks first.
  EXPECT_EQ(t->GetLong("@AGG_TPS", GroupRow(*t, "X")), Ms("2:33.00"));
  EXPECT_EQ(t->GetLong("@AGG_TPS", GroupRow(*t, "Z")), Ms("2:38.00"));
  EXPECT_EQ(Cell(*t, "@AGG_CLT", "X"), "1");
  EXPECT_EQ(Cell(*t, "@AGG_CLT", "Z"), "2");
  // Members are placed by time and not by order of entry: X2 was entered second but is the
  // fastest, and X3 is the slowest.
  EXPECT_EQ(Cell(*t, "@AGG_1_1_Code_coureur", "X"), "X2");
  EXPECT_EQ(Cell(*t, "@AGG_1_3_Code_coureur", "X"), "X3");
  EXPECT_EQ(Cell(*t, "@AGG_1_3_Code_coureur", "Z"), "Z3");
}

// The women are A2 (41.00) and A4 (43.00), the men A1 (40.00, born 2012) and A3 (42.00, born
// 2008). Without the unique flag both sets take A2; with it the second has to go on to A4. From
// 2011 on only A1 remains, up to 2009 only A3.
TEST_P(AggregatedGroups, BoundsSexAndTheUniqueFlagChooseTheMembers) {
  struct Case {
    const char* keys;
    const char* set1;  // the members taken, in order
    const char* set2;
  } cases[] = {
      // The woman taken by set 1 is no longer a candidate for set 2.
      {"Agg_Unique=1\nAgg_NbMax1=1\nAgg_Sexe1=F\nAgg_NbMax2=1\nAgg_Sexe2=F\n", "A2", "A4"},
      {"Agg_Unique=0\nAgg_NbMax1=1\nAgg_Sexe1=F\nAgg_NbMax2=1\nAgg_Sexe2=F\n", "A2", "A2"},
      // A lower bound alone, an upper bound alone.
      {"Agg_NbMax1=1\nAgg_AnMin1=2011\nAgg_NbMax2=1\nAgg_AnMax2=2009\n", "A1", "A3"},
      // An empty first maximum no longer hides the second set.
      {"Agg_NbMax1=\nAgg_Sexe1=F\nAgg_NbMax2=2\nAgg_Sexe2=M\n", "", "A1 A3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // The same codes are entered again for each case, so the rows of the previous one have to go
    // first.
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Discipline",
         "Delete From Resultat", "Delete From Resultat_Manche"});
    Race("ALP", "GS", 1);
    Member("A1", "A", "M", 2012, Ms("40.00"));
    Member("A2", "A", "F", 2010, Ms("41.00"));
    Member("A3", "A", "M", 2008, Ms("42.00"));
    Member("A4", "A", "F", 2010, Ms("43.00"));
    const std::string columns = "\nAgg_ColumnCompute1=Tps\nAgg_ColumnCompute2=Tps\n";
    auto t = Aggregate(std::string("Agg_TypeCompute=Somme\n") + c.keys + columns);
    for (int set = 1; set <= 2; ++set) {
      std::string taken;
      // Two places are enough, as no case asks for more than two members. A place that was not
      // filled reads as empty and is skipped.
      for (int m = 1; m <= 2; ++m) {
        const std::string code = Cell(*t, ("@AGG_" + std::to_string(set) + "_" + std::to_string(m) +
                                           "_Code_coureur").c_str(), "A");
        if (!code.empty()) taken += (taken.empty() ? "" : " ") + code;
      }
      EXPECT_EQ(taken, set == 1 ? c.set1 : c.set2) << "set " << set;
    }
  }
}

// A set that cannot choose or add anything has to say why and name its number. The cases cover a
// maximum that is empty, not a number or below 1, crossed years, an unknown sex, and a column that
// is unknown or not given.
TEST_P(AggregatedGroups, ASetThatCanTakeNobodyIsReported) {
  struct Case {
    const char* keys;
    const char* message;
  } cases[] = {
      {"Agg_NbMax1=\nAgg_ColumnCompute1=Tps\n", "(Agg_NbMax1) est vide"},
      {"Agg_NbMax1=deux\nAgg_ColumnCompute1=Tps\n", "\"deux\" n'est pas un nombre entier"},
      {"Agg_NbMax1=0\nAgg_ColumnCompute1=Tps\n", "0 est inférieur à 1"},
      {"Agg_NbMax1=2\nAgg_ColumnCompute1=Tps\nAgg_AnMin1=2012\nAgg_AnMax1=2010\n",
       "l'année minimale 2012 est après l'année maximale 2010"},
      {"Agg_NbMax1=2\nAgg_ColumnCompute1=Tps\nAgg_Sexe1=X\n", "le sexe \"X\" n'est ni M, ni F, ni T"},
      {"Agg_NbMax1=2\nAgg_ColumnCompute1=Tpz\n", "la colonne Tpz n'existe pas"},
      {"Agg_NbMax1=2\n", "aucune colonne à additionner (Agg_ColumnCompute1)"},
  };
  struct GroupBy {
    const char* list;
    const char* message;  // "" for none
  } groupings[] = {
      {"Club", ""},
      {"Club Desc, Sexe", ""},
      {"Club, Ecole", "la colonne de regroupement \"Ecole\" (Agg_GroupBy) n'existe pas."},
  };
  // One race serves all the cases, since Aggregate loads a new table each time and only the keys
  // change.
  Race("ALP", "GS", 1);
  Member("A1", "A", "M", 2010, Ms("40.00"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    auto t = Aggregate(std::string("Agg_TypeCompute=Somme\n") + c.keys);
    const std::string messages = cp1252::ToUtf8(t->GetLoadMessages().str());
    EXPECT_NE(messages.find("jeu de paramètres 1"), std::string::npos) << messages;
    EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
  }
  for (const GroupBy& g : groupings) {
    SCOPED_TRACE(g.list);
    auto t = Aggregate("Agg_TypeCompute=Somme\nAgg_NbMax1=1\nAgg_ColumnCompute1=Tps\n", g.list);
    // Compared as a whole, unlike the cases above, so an additional message fails too. An empty
    // expected message means no text at all, without the prefix. "Club Desc, Sexe" shows that a
    // sort direction after a column is accepted.
    const std::string expected =
        *g.message ? std::string("Classement par groupe : ") + g.message + "\n" : "";
    EXPECT_EQ(cp1252::ToUtf8(t->GetLoadMessages().str()), expected);
  }
}

// The members have no time, so only the stored points can rank them. Two are asked for: A takes 30
// + 20 and leaves its 10, C takes 25 + 25, and B reaches 50 with its single member. Unlike the
// time mode, a group that is short of members keeps its row.
TEST_P(AggregatedGroups, PointsModeTakesTheStoredPointsLargestFirst) {
  Race("SAUT", "S", 1);
  Member("A1", "A", "M", 2010, 0);
  Member("A2", "A", "M", 2010, 0);
  Member("A3", "A", "M", 2010, 0);
  Member("B1", "B", "M", 2010, 0);  // fewer members than asked: kept
  Member("C1", "C", "M", 2010, 0);
  Member("C2", "C", "M", 2010, 0);
  Run({"Update Resultat Set Pts = 10 Where Code_coureur = 'A1'",
       "Update Resultat Set Pts = 30 Where Code_coureur = 'A2'",
       "Update Resultat Set Pts = 20 Where Code_coureur = 'A3'",
       "Update Resultat Set Pts = 50 Where Code_coureur = 'B1'",
       "Update Resultat Set Pts = 25 Where Code_coureur = 'C1'",
       "Update Resultat Set Pts = 25 Where Code_coureur = 'C2'"});
  auto t = Aggregate("Agg_TypeCompute=Somme_Pts_Saut\nAgg_NbMax1=2\nAgg_ColumnCompute1=Pts\n");
  ASSERT_EQ(t->GetNbRows(), 3);
  EXPECT_DOUBLE_EQ(t->GetDouble("@AGG_PTS", GroupRow(*t, "A")), 50.0);
  EXPECT_DOUBLE_EQ(t->GetDouble("@AGG_PTS", GroupRow(*t, "B")), 50.0);
  EXPECT_DOUBLE_EQ(t->GetDouble("@AGG_PTS", GroupRow(*t, "C")), 50.0);
  EXPECT_EQ(Cell(*t, "@AGG_1_1_Code_coureur", "A"), "A2");
  EXPECT_EQ(Cell(*t, "@AGG_1_2_Code_coureur", "A"), "A3");
  // Equal totals share the rank; a missing member's cells stay empty.
  for (const char* club : {"A", "B", "C"}) EXPECT_EQ(Cell(*t, "@AGG_CLT", club), "1") << club;
  EXPECT_EQ(Cell(*t, "@AGG_1_2_Note", "B"), "");
}

// A2 has the second best time but is U16 like A1, so the second place goes to A3 of U14: 50.00 +
// 55.00 = 105 s, or 1:45.00.
TEST_P(AggregatedGroups, CurralTakesEachCategoryOncePerGroup) {
  Race("ALP", "GS", 1);
  Member("A1", "A", "M", 2010, Ms("50.00"), "U16");
  Member("A2", "A", "M", 2010, Ms("51.00"), "U16");
  Member("A3", "A", "M", 2012, Ms("55.00"), "U14");
  auto t = Aggregate("Agg_TypeCompute=Somme\nAgg_Curral=1\nAgg_NbMax1=2\nAgg_ColumnCompute1=Tps\n");
  ASSERT_EQ(t->GetNbRows(), 1);
  EXPECT_EQ(Cell(*t, "@AGG_1_1_Code_coureur", "A"), "A1");
  EXPECT_EQ(Cell(*t, "@AGG_1_2_Code_coureur", "A"), "A3");
  EXPECT_EQ(t->GetLong("@AGG_TPS", 0), Ms("1:45.00"));
}

// The TEST_P bodies run only through such an instantiation. TeamRace is a suite of its own and has
// its own at the end.
NIVALO_SQLITE_ONLY(AggregatedGroups);

// The team race made from the ranking of teams of four.
class TeamRace : public AggregatedGroups {
 protected:
  // Teams X, Y and Z of four, ranked in that order; X's time is 1:02:03.45.
  std::unique_ptr<CSqlTableChrono> Teams() {
    Race("ALP", "GS", 1);
    // Milliseconds per member. X adds up to 3723450, Y to 3760000 and Z to 3800000, which gives
    // the ranking X, Y, Z.
    const int times[3][4] = {{930000, 931000, 931000, 931450},
                             {940000, 940000, 940000, 940000},
                             {950000, 950000, 950000, 950000}};
    const char* teams[] = {"X", "Y", "Z"};
    for (int g = 0; g < 3; ++g)
      for (int m = 0; m < 4; ++m) {
        const std::string code = teams[g] + std::to_string(m + 1);
        // The club stays empty because these tests group by Equipe, set just below. Women and men
        // alternate, so the second and fourth members are men.
        Member(code, "", m % 2 ? "M" : "F", 2010, times[g][m]);
        Run({"Update Resultat Set Equipe = 'Lycée "_w + std::string(teams[g]) +
             "' Where Code_coureur = '" + code + "'"});
      }
    auto t = Aggregate("Agg_TypeCompute=Somme\nAgg_NbMax1=4\nAgg_ColumnCompute1=Tps\n", "Equipe");
    // Puts the rows in rank order. The tests count on it: EQU1 is X, EQU2 is Y and EQU3 is Z.
    t->Sort("@AGG_CLT");
    return t;
  }

  std::string Value(const std::string& sql) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(sql.c_str()));
    // "?" stands for a failed query or one without rows, so a missing row shows up as a difference
    // instead of passing for an empty cell. LongValue uses -99 in the same way.
    return t && t->GetNbRows() ? cp1252::ToUtf8(t->GetStringAt(0, 0).str()) : "?";
  }
  int LongValue(const std::string& sql) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(sql.c_str()));
    return t && t->GetNbRows() ? t->GetLongAt(0, 0) : -99;
  }
  int Count(const std::string& table, int code) {
    // Count(*) gives one row even when nothing matches, so an event without rows counts as 0.
    return std::stoi(Value("Select Count(*) From " + table + " Where Code_evenement = " +
                           std::to_string(code)));
  }
};

TEST_P(TeamRace, EachGroupBecomesATeamOfARelayCopyOfTheEvent) {
  auto t = Teams();
  ASSERT_EQ(t->GetNbRows(), 3);
  TestUser user;
  user.Expect(IDOK, "L'épreuve par Equipe n°2 a été crée !"_w);
  ASSERT_TRUE(t->CreateUnssTeamRace());
  // The first event stays the current one and keeps its discipline; the relay is a copy beside it.
  EXPECT_EQ(base().GetCodeEvenement(), 1);
  EXPECT_EQ(Value("Select Code_discipline From Epreuve Where Code_evenement = 2"), "RELAIS");
  EXPECT_EQ(Value("Select Code_discipline From Epreuve Where Code_evenement = 1"), "GS");
  EXPECT_EQ(Count("Resultat", 2), 3);
  EXPECT_EQ(Count("Resultat_Manche", 2), 3);
  // Three teams of four members; each team has one row in Resultat and one in Resultat_Manche.
  EXPECT_EQ(Count("Resultat_Equipe", 2), 12);
  EXPECT_EQ(Value("Select Nom From Resultat Where Code_evenement = 2 And Code_coureur = 'EQU1'"),
            "Lycée X");
  EXPECT_EQ(Value("Select Dossard From Resultat Where Code_evenement = 2 And Code_coureur = 'EQU3'"),
            "3");
  // The team starts at its time in whole seconds.
  EXPECT_EQ(LongValue("Select Heure_depart From Resultat_Manche Where Code_evenement = 2 And "
                      "Code_coureur = 'EQU1'"),
            3723000);
  EXPECT_EQ(Value("Select Nom From Resultat_Equipe Where Code_evenement = 2 And "
                  "Code_coureur = 'EQU1' And Numero = 'A'"),
            "X1 P");
  // The letters follow the members' places, so D is the fourth, a man in Teams().
  EXPECT_EQ(Value("Select Sexe From Resultat_Equipe Where Code_evenement = 2 And "
                  "Code_coureur = 'EQU2' And Numero = 'D'"),
            "M");
  EXPECT_EQ(engine().GetTransactionCount(), 0);
}

// The refusal falls in the middle of the work, on the third member of the second team, so whatever
// was written before it has to disappear as well.
TEST_P(TeamRace, ARefusedTeamWritesNothing) {
  auto t = Teams();
  if (IsSqlite()) {
    // Raise(Abort) undoes only the refused insert and leaves the transaction open, so the rows
    // written earlier go only if CreateUnssTeamRace rolls back itself.
    Run({"Create Trigger refuse Before Insert On Resultat_Equipe When new.Code_coureur = 'EQU2' "
         "And new.Numero = 'C' Begin Select Raise(Abort, 'refus'); End"});
  } else {
    // MySQL has no Raise; a Signal with state 45000, the one for user-defined errors, makes the
    // insert fail there.
    Run({"Create Trigger refuse Before Insert On Resultat_Equipe For Each Row Begin "
         "If new.Code_coureur = 'EQU2' And new.Numero = 'C' Then Signal SqlState '45000' "
         "Set Message_Text = 'refus'; End If; End"});
  }
  TestUser user;
  user.Expect(IDOK);  // the engine's report of the refused insert
  // The second box, after the engine's own, names the table that could not be written.
  user.Expect(IDOK, "rien n'a été écrit : les équipes n'ont pas pu être écrites dans Resultat_Equipe"_w);
  EXPECT_FALSE(t->CreateUnssTeamRace());
  EXPECT_EQ(Value("Select Count(*) From Evenement"), "1");
  EXPECT_EQ(Count("Epreuve", 2), 0);
  EXPECT_EQ(Count("Resultat", 2), 0);
  EXPECT_EQ(Count("Resultat_Equipe", 2), 0);
  EXPECT_EQ(base().GetCodeEvenement(), 1);
  // The failure has to end its transaction too: one left open would take in the writes that
  // follow.
  EXPECT_EQ(engine().GetTransactionCount(), 0);
}

TEST_P(TeamRace, AnEmptyRankingStillMakesTheRelayEvent) {
  Race("ALP", "GS", 1);
  // Loaded without computing any groups, on a race without competitors, so there is no row to make
  // a team from. The event is still created and reported as a success, with no teams in it.
  auto t = Load();
  TestUser user;
  user.Expect(IDOK, "n°2 a été crée"_w);
  EXPECT_TRUE(t->CreateUnssTeamRace());
  EXPECT_EQ(Value("Select Code_discipline From Epreuve Where Code_evenement = 2"), "RELAIS");
  EXPECT_EQ(Count("Resultat", 2), 0);
}

// Runs on both engines, which is why the refusal test has a trigger for each.
NIVALO_BOTH_ENGINES(TeamRace);

}  // namespace
