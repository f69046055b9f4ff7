// Event copy, result copy on the database side and table deletion,
// on both engines.
#include <sqlite3.h>

#include "tests/frame/base/BaseFixture.h"

namespace {

// Every table the copy may write, with its event column.
const char* const kCopiedTables[][2] = {
    {"Evenement", "Code"},
    {"Epreuve", "Code_evenement"},
    {"Epreuve_Alpine", "Code_evenement"},
    {"Epreuve_Alpine_Manche", "Code_evenement"},
    {"Epreuve_Alpine_Manche_Ouvreur", "Code_evenement"},
    {"Epreuve_Nordique", "Code_evenement"},
    {"Evenement_Officiel", "Code_evenement"},
    {"Evenement_Contact", "Code_evenement"},
    {"Evenement_Parametre", "Code_evenement"},
    {"Evenement_Inscription", "Code_evenement"},
    {"Epreuve_Intervenant_Fonction", "Code_evenement"},
    {"Evenement_Transfert", "Code_evenement"},
    {"Evenement_TicketCourse", "Code_evenement"},
    {"Epreuve_Transfert", "Code_evenement"},
    {"Evenement_Challenge", "Code_evenement"},
    {"EpreuveEvenement_Challenge", "Code_evenement"},
    {"Resultat", "Code_evenement"},
    {"Resultat_Manche", "Code_evenement"},
    {"Resultat_Chrono", "Code_evenement"},
    {"Resultat_Adresse", "Code_evenement"},
};

// Each test starts from event 1 of the sample plus rows in side tables, so that a copy has
// something to carry there. CopyEvenement either returns the new event's code or -1, and the
// failure tests compare table counts taken before and after the call.
class CopyEvenementTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // A fatal failure or a skip in BaseTest::SetUp leaves that function but not this one. Without
    // this check the inserts below would run on a database that was not prepared.
    if (HasFatalFailure() || IsSkipped()) return;
    // The source carries a codex and calendar date, a contact, a
    // forerunner and a parameter, as a real event would.
    Run({"Update Epreuve Set Codex = 'ASAF0121', Date_calendrier = '2027/01/10' Where Code_evenement = 1",
         "Insert Into Evenement_Contact (Code_evenement, Ordre, Nom) Values (1, 1, 'Chef')",
         "Insert Into Evenement_Parametre (Code_evenement, Code_epreuve, Ordre, Code_param, Valeur) "
         "Values (1, 0, 1, 'P', 'V')",
         "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom, Tps) "
         "Values (1, 1, 1, 1, 'OUV', 50000)",
         "Insert Into Resultat_Chrono (Code_evenement, Reserve, Code_manche, Dossard, Heure_passage) "
         "Values (1, 1, 1, 3, 36000000)",
         "Insert Into Resultat_Adresse (Code_evenement, Code_coureur, Adresse1, Ville) "
         "Values (1, 'VSN271007', '12 rue du Lautaret', 'Briancon')"});
  }

  // The column is a parameter because Evenement holds its event code in Code, the other copied
  // tables in Code_evenement. The table must exist: Value answers "" when there is no record, and
  // std::stoi throws on that.
  int Count(const char* table, const char* column, int code) {
    return std::stoi(Value(std::string("Select Count(*) From ") + table + " Where " + column + " = " +
                           std::to_string(code)));
  }
  // The rows of every copied table (but one that a test dropped), for
  // "nothing was written".
  std::vector<std::string> Snapshot(const std::string& without = "") {
    // The counts take in the rows of every event and follow the order of kCopiedTables, so two
    // snapshots compare only when both leave out the same table. A row whose values changed does
    // not show here; tests that care read the value itself.
    std::vector<std::string> counts;
    for (const auto& t : kCopiedTables)
      if (t[0] != without) counts.push_back(Value(std::string("Select Count(*) From ") + t[0]));
    return counts;
  }
};
NIVALO_BOTH_ENGINES(CopyEvenementTest);

TEST_P(CopyEvenementTest, CopyUnderACodeTheDatabaseGives) {
  // The -1 asks the database for a new code. The two flags ask for the results and for the move to
  // the base's season; with both false the copy stays in 2027 and has no results.
  int code = base().CopyEvenement(1, -1, false, false);
  ASSERT_GT(code, 1);
  EXPECT_EQ(Value("Select Code_local From Evenement Where Code = " + std::to_string(code)), "1");
  EXPECT_EQ(Value("Select Code_saison From Evenement Where Code = " + std::to_string(code)), "2027");
  // Value converts the database's cp1252 text to UTF-8, which is why the accented name can be
  // compared with a plain literal.
  EXPECT_EQ(Value("Select Nom From Evenement Where Code = " + std::to_string(code)), "Coupe des Écrins");
  EXPECT_EQ(Count("Epreuve", "Code_evenement", code), 2);
  // SetUp gave both races of event 1 a codex and a calendar date, so two races without them show
  // that the copy clears these columns instead of carrying them over.
  EXPECT_EQ(Value("Select Count(*) From Epreuve Where Code_evenement = " + std::to_string(code) +
                  " And Codex Is Null And Date_calendrier Is Null"),
            "2");
  EXPECT_EQ(Count("Epreuve_Alpine", "Code_evenement", code), 2);
  // Two races of two runs each make four rows.
  EXPECT_EQ(Count("Epreuve_Alpine_Manche", "Code_evenement", code), 4);
  EXPECT_EQ(Count("Epreuve_Alpine_Manche_Ouvreur", "Code_evenement", code), 1);
  EXPECT_EQ(Count("Evenement_Contact", "Code_evenement", code), 1);
  EXPECT_EQ(Count("Evenement_Parametre", "Code_evenement", code), 1);
  // No transfer row in the source: none for the copy; results not asked.
  EXPECT_EQ(Count("Evenement_Transfert", "Code_evenement", code), 0);
  EXPECT_EQ(Count("Resultat", "Code_evenement", code), 0);
  // The source is untouched and the cached record holds the copy.
  EXPECT_EQ(Value("Select Codex From Epreuve Where Code_evenement = 1 And Code_epreuve = 1"), "ASAF0121");
  EXPECT_EQ(base().GetCodeEvenement(), code);
}

TEST_P(CopyEvenementTest, CopyWithResultsUnderAGivenCode) {
  // The fixture has no transfer row, and the test above expects none in the copy. With one in the
  // source, the copy must have one too.
  Run({"Insert Into Evenement_Transfert (Code_evenement, Fichier) Values (1, 'f.txt')"});
  ASSERT_EQ(base().CopyEvenement(1, 50, true, false), 50);
  EXPECT_EQ(Count("Evenement_Transfert", "Code_evenement", 50), 1);
  EXPECT_EQ(Count("Resultat", "Code_evenement", 50), sample::kSampleCompetitors);
  // The count is compared with that of event 1, so the test holds whatever number of run results
  // the sample has.
  EXPECT_EQ(Count("Resultat_Manche", "Code_evenement", 50), Count("Resultat_Manche", "Code_evenement", 1));
  EXPECT_EQ(Count("Resultat_Chrono", "Code_evenement", 50), 1);
  EXPECT_EQ(Value("Select Adresse1 From Resultat_Adresse Where Code_evenement = 50 And Code_coureur = 'VSN271007'"),
            "12 rue du Lautaret");
  // Equal counts would not show a time lost on the way, so one competitor's first run is compared
  // by value.
  EXPECT_EQ(Value("Select Tps_chrono From Resultat_Manche Where Code_evenement = 50 And Code_manche = 1 "
                  "And Code_coureur = 'VSN271007'"),
            Value("Select Tps_chrono From Resultat_Manche Where Code_evenement = 1 And Code_manche = 1 "
                  "And Code_coureur = 'VSN271007'"));
}

TEST_P(CopyEvenementTest, ACodeThatExistsAnswersMinusOneAndWritesNothing) {
  // The event in the way has a name of its own, so that the last check can tell whether the
  // refused copy wrote over it; the counts would not show that.
  Run({"Insert Into Evenement (Code, Nom) Values (40, 'Autre')"});
  auto before = Snapshot();
  TestUser user;
  user.Expect(IDOK);  // the engine's report of the refused insert
  EXPECT_EQ(base().CopyEvenement(1, 40, true, false), -1);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Value("Select Nom From Evenement Where Code = 40"), "Autre");
}

TEST_P(CopyEvenementTest, ACopyThatFailsPartWayLeavesNothingBehind) {
  // The result copy fails at Resultat_Chrono, after Resultat is copied.
  Run({"Alter Table Resultat_Chrono Rename To Resultat_Chrono_Hors"});
  // The renamed table is left out here and in the comparison below, as it cannot be counted under
  // its old name while it is away.
  auto before = Snapshot("Resultat_Chrono");
  TestUser user;
  // The number and text of the messages are not fixed by this test; it asks just that the user was
  // told something.
  user.AllowAny();
  EXPECT_EQ(base().CopyEvenement(1, 60, true, false), -1);
  EXPECT_FALSE(user.Shown().empty());
  EXPECT_EQ(Snapshot("Resultat_Chrono"), before);
  EXPECT_EQ(Count("Evenement", "Code", 60), 0);
  EXPECT_EQ(Count("Resultat", "Code_evenement", 60), 0);
  // The base can copy again afterwards.
  Run({"Alter Table Resultat_Chrono_Hors Rename To Resultat_Chrono"});
  // The same code is used again on purpose. Had the failed copy left its Evenement row 60, this
  // one would be refused as in the test of an existing code.
  EXPECT_EQ(base().CopyEvenement(1, 60, true, false), 60);
  EXPECT_EQ(Count("Resultat_Chrono", "Code_evenement", 60), 1);
}

// The insert of a copied table refused by the database (an address already
// filed under the new code) fails the copy, after every table before it.
TEST_P(CopyEvenementTest, ACopyWhoseInsertIsRefusedLeavesNothingBehind) {
  // The address is filed under code 60 although no event 60 exists, so the event's own insert is
  // not what gets refused. The row is part of the snapshot taken next.
  Run({"Insert Into Resultat_Adresse (Code_evenement, Code_coureur, Ville) Values (60, 'VSN271007', 'Gap')"});
  auto before = Snapshot();
  TestUser user;
  user.AllowAny();
  EXPECT_EQ(base().CopyEvenement(1, 60, true, false), -1);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Count("Evenement", "Code", 60), 0);
  EXPECT_EQ(Count("Resultat_Chrono", "Code_evenement", 60), 0);
  // The row that was there first must survive. An undo that deleted whatever is filed under code
  // 60 would take it as well, and a copied address would say Briancon instead of Gap.
  EXPECT_EQ(Value("Select Ville From Resultat_Adresse Where Code_evenement = 60"), "Gap");
}

TEST_P(CopyEvenementTest, InsideTheCallersTransactionAFailedCopyIsUndoneByItself) {
  // The table is dropped before the transaction begins, because MariaDB commits an open
  // transaction when it meets such a statement.
  Run({"Drop Table Resultat_Chrono"});
  auto before = Snapshot("Resultat_Chrono");
  ASSERT_TRUE(engine().Begin());
  TestUser user;
  user.AllowAny();
  EXPECT_EQ(base().CopyEvenement(1, 70, true, false), -1);
  // The caller's transaction must still be open and usable after the failed copy. Rows the copy
  // had left in it would become permanent with this commit and show in the comparison below.
  ASSERT_TRUE(engine().Commit());
  EXPECT_EQ(Snapshot("Resultat_Chrono"), before);
}

// A copy that the database ends itself (here a trigger that rolls the
// transaction back, as a full disk does) says its cause, not the refusals
// that a clean-up in the ended transaction would meet after it.
TEST_P(CopyEvenementTest, ACopyTheDatabaseEndedSaysItsCause) {
  if (GetParam() != Engine::Sqlite) GTEST_SKIP() << "a trigger that ends the transaction is SQLite's";
  // Raise(Rollback) ends the whole transaction, the caller's included, whereas Raise(Abort) would
  // undo the one statement and leave the transaction open.
  Run({"Create Trigger Refus Before Insert On Epreuve Begin Select Raise(Rollback, 'copie refusee par le declencheur'); End"});
  auto before = Snapshot();
  ASSERT_TRUE(engine().Begin());
  engine().SetShowErrors(false);
  EXPECT_EQ(base().CopyEvenement(1, 80, true, false), -1);
  // The text is taken before the rollback and the statements after it, since a later statement may
  // replace the engine's error.
  const std::string said = engine().GetErrorText().str();
  EXPECT_NE(said.find("copie refusee par le declencheur"), std::string::npos) << said;
  EXPECT_EQ(said.find("Delete From"), std::string::npos) << said;
  // The answer is not checked: SQLite has already ended the transaction that the trigger rolled
  // back.
  engine().Rollback();
  engine().SetShowErrors(true);
  Run({"Drop Trigger Refus"});
  EXPECT_EQ(Snapshot(), before);
}

TEST_P(CopyEvenementTest, AnEventThatDoesNotExistIsNotCopied) {
  auto before = Snapshot();
  // Here -1 has two senses: as an argument it asks for a new code, as an answer it means that no
  // copy was made. The unchanged counts show that no empty event was created for the missing
  // source.
  EXPECT_EQ(base().CopyEvenement(99, -1, true, true), -1);
  EXPECT_EQ(Snapshot(), before);
}

TEST_P(CopyEvenementTest, IntoTheBasesSeasonTheReferenceRowsFollow) {
  // A season set by hand is kept when an event is loaded. Without this call the base would take
  // the season of event 1, 2027, and the copy would not change season.
  base().SetCodeSaisonBase("2028");
  int code = base().CopyEvenement(1, -1, false, true);
  ASSERT_GT(code, 1);
  const std::string c = std::to_string(code);
  EXPECT_EQ(Value("Select Code_saison From Evenement Where Code = " + c), "2028");
  EXPECT_EQ(Value("Select Count(*) From Epreuve Where Code_evenement = " + c + " And Code_saison = '2028'"), "2");
  // The level REG has no row in 2028: a federation event's races take VSN_SP.
  EXPECT_EQ(Value("Select Count(*) From Epreuve Where Code_evenement = " + c + " And Code_niveau = 'VSN_SP'"), "2");
  // The rows added for 2028 are marked as not official, while the source grid of 2027, checked at
  // the end, keeps its O.
  EXPECT_EQ(Value("Select Officiel From Discipline Where Code_saison = '2028' And Code = 'SL'"), "N");
  EXPECT_EQ(Value("Select Libelle From Regroupement Where Code_saison = '2028' And Code = 'JEUNES'"),
            "Jeunes U14 à U21");
  EXPECT_EQ(Value("Select Officiel From Grille_Categorie Where Code_saison = '2028' And Code = 'JEUNES'"), "N");
  EXPECT_EQ(Value("Select Count(*) From Categorie Where Code_saison = '2028' And Code_grille = 'JEUNES'"), "4");
  // The source's season keeps its rows.
  EXPECT_EQ(Value("Select Officiel From Grille_Categorie Where Code_saison = '2027' And Code = 'JEUNES'"), "O");
}

TEST_P(CopyEvenementTest, ResultCopyStopsAtTheFirstTableThatFails) {
  Run({"Insert Into Evenement (Code, Nom) Values (80, 'Cible')", "Drop Table Resultat_Chrono",
       "Insert Into Resultat_Equipe (Code_evenement, Code_coureur, Numero, Nom) Values (1, 'VSN271007', '1', 'E')"});
  TestUser user;
  user.AllowAny();
  // Unlike CopyEvenement, this copy does not undo itself when a table fails: it answers false and
  // the rows already copied under code 80 remain, as the counts below show.
  EXPECT_FALSE(base().CopyResultatsEvenement(1, 80));
  // The tables before it stay copied.
  EXPECT_EQ(Count("Resultat", "Code_evenement", 80), sample::kSampleCompetitors);
  EXPECT_EQ(Count("Resultat_Equipe", "Code_evenement", 80), 1);
  EXPECT_EQ(Count("Depart_Chrono", "Code_evenement", 80), 0);
  EXPECT_FALSE(base().CopyTableEvenement("Pas_De_Table", 1, 80));
}

TEST_P(CopyEvenementTest, TableDeletion) {
  // Drops the statements that SetUp sent, so that the comparison below sees the two deletions
  // alone.
  TakeSent();
  EXPECT_TRUE(base().DeleteEvenementTable("Resultat", 1));
  EXPECT_TRUE(base().DeleteEvenementTable("Evenement", 1));
  if (IsSqlite()) {
    // The column depends on the table: the event's own row is found by Code, the rows of other
    // tables by Code_evenement.
    EXPECT_EQ(TakeSent(), (std::vector<std::string>{"Delete From Resultat Where Code_evenement = 1",
                                                    "Delete From Evenement Where Code = 1"}));
  }
  EXPECT_EQ(Count("Resultat", "Code_evenement", 1), 0);
  EXPECT_EQ(Count("Evenement", "Code", 1), 0);
  // Deleting the event's row does not reach its races; a caller that wants them gone has to name
  // their table as well.
  EXPECT_EQ(Count("Epreuve", "Code_evenement", 1), 2);
}

// An engine that cannot say which identity it gave.
class NoIdentitySqlite : public CSqlSqlite {
 public:
  NoIdentitySqlite() : CSqlSqlite("SQLite") {}
  // The insert itself still works, as the rest of CSqlSqlite is unchanged; just the answer about
  // the new code is missing, with 0 in its place.
  int GetAutoincrement() override { return 0; }
};

// This test builds its own database instead of using BaseTest, whose SetUp opens the engine itself
// and leaves no place for this one.
TEST(CopyEvenementIdentity, WithoutTheNewIdentityNothingIsCopied) {
  TempDir dir;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("base.db").c_str(), &db), SQLITE_OK);
  auto* engine = new NoIdentitySqlite;
  engine->AttachHandle(db);
  theSqlDriver.SetLocalEngine(engine);
  // SqlSelectRecord takes no engine as argument and goes through the driver, so the engine has to
  // be the current one before the queries below.
  theSqlDriver.SetCurrentEngine(engine);
  ASSERT_TRUE(sample::CreateSampleCompetition(*engine));
  {
    // The inner block destroys the base and the records before the engine is taken from the driver
    // and the database is closed.
    CBase base;
    engine->ReadSchema(&base);
    ASSERT_TRUE(base.LoadReferenceTables());
    EXPECT_EQ(base.CopyEvenement(1, -1, true, false), -1);
    std::unique_ptr<CSqlRecord> events(SqlSelectRecord("Select Count(*) From Evenement"));
    // Still the sample's single event: the row inserted for the copy did not stay once its code
    // could not be learnt.
    EXPECT_EQ(events->GetStringAt(0), "1");
    std::unique_ptr<CSqlRecord> races(SqlSelectRecord("Select Count(*) From Epreuve"));
    EXPECT_EQ(races->GetStringAt(0), "2");
  }
  theSqlDriver.SetLocalEngine(nullptr);
  sqlite3_close(db);
}

}  // namespace
