// Fixing results into the database: the official results of every row in
// one transaction, one rank of one row, a row's best run as its total.
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/results/ResultsFixture.h"

namespace {

class FixResults : public ResultsTest {
 protected:
  void TwoRunRace() {
    Race("ALP", "GS", 2, 1010);
    Category("U16", "C", "T", 2000, 2020, 1);
    Entry("A", 1, "F");
    Entry("B", 2, "M");
    Run({"Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Categ) "
         "Values (1, 'O''C', 3, 'OC', 'P', 'M', 2010, 'U16')"});
    RunTime("A", 1, Ms("50.00"));
    RunTime("A", 2, Ms("51.00"), "1");
    RunTime("B", 1, Ms("49.00"));
    RunTime("B", 2, Ms("53.00"), "2");
    RunTime("O''C", 1, ChronoDsq);
    Run({"Update Resultat_Manche Set Penalite = '1 0 ' Where Code_coureur = 'A' And Code_manche = 1",
         "Update Resultat_Manche Set Penalite = '2 1' Where Code_coureur = 'A' And Code_manche = 2"});
  }

  // A column of the stored Resultat row, as text.
  std::string Stored(const char* column, const char* code) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(
        (std::string("Select ") + column + " From Resultat Where Code_evenement = 1 And Code_coureur = '" +
         SqlEscapeQuotes(code).str() + "'").c_str()));
    if (!t || t->GetNbRows() != 1) return "?";
    if (t->IsNullAt(0, 0)) return "null";
    if (t->GetColumn(0)->GetValue()->IsNumeric() && t->GetColumn(0)->GetValue()->GetType() != SqlTypeDouble)
      return std::to_string(t->GetLongAt(0, 0));
    return t->GetStringAt(0, 0).str();
  }
};

TEST_P(FixResults, OfficialResultsAreWrittenBackInOneTransaction) {
  TwoRunRace();
  auto t = Load();
  ASSERT_TRUE(t->FixOfficiel()) << t->GetLoadMessages().str();
  EXPECT_EQ(Stored("Clt", "A"), "1");
  EXPECT_EQ(Stored("Clt", "B"), "2");
  EXPECT_EQ(Stored("Tps", "A"), std::to_string(Ms("101.00")));
  EXPECT_EQ(Stored("Tps_chrono", "B"), std::to_string(Ms("102.00")));
  EXPECT_EQ(Stored("Clt", "O'C"), "-1");
  EXPECT_EQ(Stored("Tps", "O'C"), std::to_string(ChronoDsq));
  EXPECT_NE(Stored("Pts", "A"), "null");
  // The runs' penalty texts without their trailing blanks, joined.
  EXPECT_EQ(Stored("Penalite", "A"), "1 0/2 1");
  EXPECT_EQ(Stored("Penalite", "B"), "/");
  // Without the best-run columns Tps_best stays as it was.
  EXPECT_EQ(Stored("Tps_best", "A"), "null");
  // 1010 x (102.00 - 101.00) / 101.00.
  std::unique_ptr<CSqlTable> pts(engine().SelectTable("Select Pts From Resultat Where Code_coureur = 'B'"));
  ASSERT_TRUE(pts && pts->GetNbRows() == 1);
  EXPECT_DOUBLE_EQ(pts->GetDoubleAt(0, 0), 10.0);
  // Each value is stored as the number or text a statement's literal gave.
  if (IsSqlite()) {
    std::unique_ptr<CSqlTable> types(engine().SelectTable(
        "Select typeof(Clt) || ' ' || typeof(Cltc) || ' ' || typeof(Tps) || ' ' || typeof(Tps_chrono) || ' ' || "
        "typeof(Pts) || ' ' || typeof(Medaille) || ' ' || typeof(Penalite) From Resultat Where Code_coureur = 'B'"));
    ASSERT_TRUE(types && types->GetNbRows() == 1);
    EXPECT_EQ(types->GetStringAt(0, 0).str(), "integer integer integer integer real text text");
  }
}

// On a server each statement is a round trip: the official results of
// 300 competitors go in a few grouped updates, not one each.
TEST_P(FixResults, OnAServerTheRowsGoInGroupedStatements) {
  if (IsSqlite()) GTEST_SKIP() << "SQLite binds one prepared statement";
  Race("ALP", "GS", 1, 1010);
  Category("U16", "C", "T", 2000, 2020, 1);
  for (int i = 0; i < 300; ++i) {
    const std::string code = "K" + std::to_string(i);
    Entry(code, i + 1, "F");
    RunTime(code, 1, Ms("50.00") + 10 * i);
  }
  auto updates = [&] {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(
        "Select Variable_value From information_schema.Session_status Where Variable_name = 'COM_UPDATE'"));
    return t && t->GetNbRows() == 1 ? std::atol(t->GetStringAt(0, 0)) : -1L;
  };
  auto t = Load();
  const long before = updates();
  ASSERT_TRUE(t->FixOfficiel()) << t->GetLoadMessages().str();
  EXPECT_LE(updates() - before, 2) << "300 rows, at most a few hundred a statement";
  EXPECT_EQ(Stored("Clt", "K0"), "1");
  EXPECT_EQ(Stored("Clt", "K299"), "300");
  EXPECT_EQ(Stored("Tps", "K299"), std::to_string(Ms("50.00") + 2990));
}

TEST_P(FixResults, BestRunFamilyIsWrittenWithTheOfficialResults) {
  TwoRunRace();
  auto t = Load();
  ASSERT_TRUE(t->ComputeBestTime(false));
  ASSERT_TRUE(t->FixOfficiel()) << t->GetLoadMessages().str();
  EXPECT_EQ(Stored("Tps_best", "A"), std::to_string(Ms("50.00")));
  EXPECT_EQ(Stored("Clt_best", "B"), "1");
  EXPECT_EQ(Stored("Clt_best", "O'C"), "-1");
  // A row's best run as its total, and a rank of one row.
  const int a = RowOf(*t, "A");
  EXPECT_TRUE(t->FixBestTimeToTotal(a));
  EXPECT_EQ(Stored("Tps", "A"), std::to_string(Ms("50.00")));
  EXPECT_EQ(Stored("Clt", "A"), "2");
  EXPECT_TRUE(t->FixClt(RowOf(*t, "O'C"), 7, "Ordre_niveau"));
  EXPECT_EQ(Stored("Ordre_niveau", "O'C"), "7");
}

TEST_P(FixResults, AFailedStatementLeavesTheDatabaseAsItWas) {
  TwoRunRace();
  // The second row written (ranked 2) is refused by the database.
  if (IsSqlite())
    Run({"Create Trigger refuse Before Update On Resultat When New.Clt = 2 "
         "Begin Select Raise(Abort, 'refus'); End"});
  else
    Run({"Alter Table Resultat Add Constraint refuse Check (Clt Is Null Or Clt <> 2)"});
  auto t = Load();
  EXPECT_FALSE(t->FixOfficiel());
  EXPECT_NE(t->GetLoadMessages().Find("rien n'a été écrit"_w), -1) << t->GetLoadMessages().str();
  // The first row, written before the refusal, was taken back.
  EXPECT_EQ(Stored("Tps", "A"), "null");
  EXPECT_EQ(Stored("Pts", "A"), "null");
  EXPECT_EQ(Stored("Penalite", "A"), "null");
  EXPECT_EQ(engine().GetTransactionCount(), 0);
}

// Rows that could not be read (here the run times' table refused) are not
// fixed: the ranks of a table without its runs would overwrite the stored
// ones. The fixing answers false, says why, and writes nothing.
TEST_P(FixResults, ATableThatDidNotLoadIsNotFixed) {
  TwoRunRace();
  Run({"Update Resultat Set Clt = 7 Where Code_coureur = 'A'"});
  Run({"Alter Table Resultat_Manche Rename To Resultat_Manche_Ailleurs"});
  TestUser user;
  user.Expect(IDOK, "Resultat_Manche");  // the engine's report of the refused read
  auto t = Load();
  EXPECT_TRUE(t->IsLoadFailed());
  EXPECT_FALSE(t->FixOfficiel());
  EXPECT_NE(t->GetFixError().Find("n'ont pas pu être lus"_w), -1) << t->GetFixError().str();
  EXPECT_EQ(Stored("Clt", "A"), "7");
  EXPECT_EQ(Stored("Tps", "B"), "null");
  Run({"Alter Table Resultat_Manche_Ailleurs Rename To Resultat_Manche"});
  // Read whole again, the same table fixes.
  auto again = Load();
  EXPECT_FALSE(again->IsLoadFailed()) << again->GetLoadMessages().str();
  EXPECT_TRUE(again->FixOfficiel()) << again->GetFixError().str();
  EXPECT_EQ(Stored("Clt", "A"), "1");
}

TEST_P(FixResults, ARelayIsClassifiedAndFixed) {
  Race("BIATH", "REL", 1, 0, "R");
  Run({"Update Epreuve Set Penalite_tir = '60'",
       "Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Equipe) Values (1, 1, 2)",
       "Insert Into Resultat_Equipe (Code_evenement, Code_coureur, Numero, Nom, Tps_chrono, Penalite) "
       "Values (1, 'EQU1', 'A', 'Ana', 1000000, '1-0'), (1, 'EQU1', 'B', 'Bea', 1000000, '0-0'), "
       "(1, 'EQU2', 'A', 'Eve', 1010000, '0-0'), (1, 'EQU2', 'B', 'Flo', 1020000, '0-0')"});
  Entry("EQU1", 1, "M", 2000, "SEN");
  Entry("EQU2", 2, "M", 2000, "SEN");
  RunTime("EQU1", 1, 2000000);
  RunTime("EQU2", 1, 2030000);
  auto t = Load();
  EXPECT_EQ(Long(*t, "Tps1001", "EQU1"), 1060000);
  EXPECT_EQ(Long(*t, "Tps", "EQU1"), 2060000);
  EXPECT_EQ(Long(*t, "Clt", "EQU2"), 1);
  ASSERT_TRUE(t->FixOfficiel()) << t->GetLoadMessages().str();
  EXPECT_EQ(Stored("Tps", "EQU1"), "2060000");
  EXPECT_EQ(Stored("Clt", "EQU1"), "2");
  EXPECT_EQ(Stored("Penalite", "EQU1"), "1-0");
}

NIVALO_BOTH_ENGINES(FixResults);

}  // namespace
