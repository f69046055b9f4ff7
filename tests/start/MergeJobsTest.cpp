// The merges of another event (the source, event 2) into the current one
// (the target, event 1): the entries a filter keeps, their results, the
// times by kind, the run times matched by bib; and for every merge a refusal
// by the database part way that leaves both events row for row as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/ScriptedInput.h"
#include "sql/mysql/SqlMySql.h"
#include "sources/Filtrage.h"
#include "start/MergeJobs.h"
#include "tests/sources/SourcesFixture.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/ServerSupport.h"

namespace {

class MergeTest : public SourcesTest {
 protected:
  void SetUp() override {
    SourcesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    base().SetCodeSaisonBase("2027");
  }
  // Event n of one race with that many runs.
  void Event(int n, int runs) {
    const std::string e = std::to_string(n);
    Run({"Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values (" + e +
             ", 'Essai " + e + "', 'ALP', 'VSN', '2027')",
         "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
         "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Distance) Values (" +
             e + ", 1, 'ALP', 'VSN', '2027', 'SL', 'G', '*', 'T', " + std::to_string(runs) + ", '')"});
  }
  void Competitor(int n, const std::string& code, int bib, const std::string& more = "null") {
    Run({"Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Critere) Values (" +
         std::to_string(n) + ", '" + code + "', " + std::to_string(bib) + ", '" + code + "', 'P', 'F', 2010, " + more +
         ")"});
  }
  void Time(int n, const std::string& code, int run, int ms, const std::string& status = "null") {
    Run({"Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono, Status) Values (" +
         std::to_string(n) + ", '" + code + "', " + std::to_string(run) + ", " + std::to_string(ms) + ", " + status +
         ")"});
  }
  // Target 1 (one run) with T1 (bib 1) and S2 (bib 2, to be replaced);
  // source 2 (two runs) with S1 to S4, bibs 1 to 4, times in both runs.
  void TwoEvents() {
    Event(1, 1);
    Event(2, 2);
    Competitor(1, "T1", 1);
    Competitor(1, "S2", 2);
    Time(1, "T1", 1, 50000);
    for (int i = 1; i <= 4; ++i) {
      const std::string code = "S" + std::to_string(i);
      Competitor(2, code, i, "'C" + std::to_string(i) + "'");
      Run({"Insert Into Resultat_Adresse (Code_evenement, Code_coureur, Ville) Values (2, '" + code + "', 'Vallée')"});
      Time(2, code, 1, 60000 + i * 1000);
      Time(2, code, 2, 70000 + i * 1000, i == 1 ? "3" : "null");
    }
    Load();
  }
  void Load() {
    ASSERT_TRUE(base().LoadEvenement(1));
    base().LoadEpreuves(1);
  }
  std::string Rows(const std::string& sql) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(sql.c_str()));
    EXPECT_TRUE(t) << sql;
    std::string out;
    for (int r = 0; t && r < t->GetNbRows(); ++r) {
      out += r ? "|" : "";
      for (int c = 0; c < t->GetNbColumns(); ++c)
        out += (c ? " " : "") + (t->IsNullAt(c, r) ? std::string("-") : t->GetStringAt(c, r).str());
    }
    return out;
  }
  std::string Snapshot() {
    std::string out;
    for (const char* table : {"Evenement", "Epreuve", "Epreuve_Alpine_Manche_Ouvreur", "Resultat", "Resultat_Manche",
                              "Resultat_Qualif", "Resultat_Saut", "Resultat_Inter", "Resultat_Adresse",
                              "Resultat_Chrono"}) {
      std::unique_ptr<CSqlTable> t(engine().SelectTable((std::string("Select * From ") + table).c_str()));
      std::vector<std::string> rows;
      for (int r = 0; t && r < t->GetNbRows(); ++r) rows.push_back(t->GetRowText(r).str());
      std::sort(rows.begin(), rows.end());
      out += std::string(table) + ":\n";
      for (const std::string& row : rows) out += "  " + row + "\n";
    }
    return out;
  }
  // The filter keeps the bibs from..to (both 0: no criterion).
  void Filter(int from, int to) {
    user.ExpectDialog("Filtrage des Concurrents", [=](HWND w) {
      DialogDriver d(w);
      if (from > 0) {
        d.Click(1042);
        d.TypeInto(1351, std::to_string(from).c_str());
        d.TypeInto(1469, std::to_string(to).c_str());
      }
      d.Press(VK_F2);
    });
  }
  MergeRequest Request(int choice) {
    MergeRequest r;
    r.choice = choice;
    r.course = "2";
    r.updateCategories = false;
    r.updatePoints = false;
    return r;
  }
  TestUser user;
};

INSTANTIATE_TEST_SUITE_P(Engines, MergeTest, ::testing::Values(Engine::Sqlite, Engine::MySql), EngineName);

TEST_P(MergeTest, TheEntriesTheFilterKeepsReplaceTheTargetsOfTheSameCompetitors) {
  TwoEvents();
  Filter(1, 3);
  Database().Sent().clear();
  EXPECT_EQ(RunMerge(&base(), nullptr, 1, Request(8)), 1);
  EXPECT_EQ(Rows("Select Code_coureur, Critere From Resultat Where Code_evenement = 1 Order By Code_coureur"),
            "S1 C1|S2 C2|S3 C3|T1 -");
  EXPECT_EQ(Column("Select Code_coureur From Resultat_Adresse Where Code_evenement = 1 Order By Code_coureur"),
            "S1|S2|S3");
  EXPECT_EQ(Column("Select count(*) From Resultat_Manche Where Code_evenement = 1"), "1") << "entries only";
  if (IsSqlite()) {
    EXPECT_TRUE(std::any_of(Sent().begin(), Sent().end(), [](const std::string& s) {
      return s.find("Code_coureur In ('S1','S2','S3')") != std::string::npos;
    }));
  }
}

// Only the rows the source has replace the target's: a chosen competitor
// without an address in the source keeps the target's.
TEST_P(MergeTest, AChosenCompetitorsRowIsReplacedOnlyWhereTheSourceHasOne) {
  TwoEvents();
  Run({"Delete From Resultat_Adresse Where Code_evenement = 2 And Code_coureur = 'S2'",
       "Insert Into Resultat_Adresse (Code_evenement, Code_coureur, Ville) Values (1, 'S2', 'Lac'), (1, 'T1', 'Col')"});
  Filter(1, 3);
  EXPECT_EQ(RunMerge(&base(), nullptr, 1, Request(8)), 1);
  EXPECT_EQ(Column("Select Code_coureur From Resultat_Adresse Where Code_evenement = 1 Order By Code_coureur"),
            "S1|S2|S3|T1");
  EXPECT_EQ(Rows("Select Code_coureur, Ville From Resultat_Adresse Where Code_evenement = 1 And Ville In ('Lac', "
                 "'Col') Order By Code_coureur"),
            "S2 Lac|T1 Col");
}

// The lists hold the chosen codes only: a competitor coded "null" that the
// filter leaves out stays out (on MariaDB "Null" and "null" are one key),
// and a filter that keeps nobody copies nobody.
TEST_P(MergeTest, CompetitorsCodedNullAreLeftOutAsTheFilterSays) {
  TwoEvents();
  Competitor(2, "null", 5);
  if (IsSqlite()) Competitor(2, "Null", 6);
  Filter(1, 2);
  EXPECT_EQ(RunMerge(&base(), nullptr, 1, Request(8)), 1);
  EXPECT_EQ(Column("Select Code_coureur From Resultat Where Code_evenement = 1 Order By Code_coureur"), "S1|S2|T1");
  Filter(90, 99);
  EXPECT_EQ(RunMerge(&base(), nullptr, 1, Request(8)), 1);
  EXPECT_EQ(Column("Select Code_coureur From Resultat Where Code_evenement = 1 Order By Code_coureur"), "S1|S2|T1");
}

// The filter's lists are the source's values, and its criteria keep the
// source's entries: the origin, which is no column of the entries, is the
// code's first three letters.
TEST_P(MergeTest, TheFiltersListsAndOriginAreTheSourcesEntries) {
  TwoEvents();
  Competitor(2, "EXT5", 5, "'C1'");
  Competitor(2, "EXT6", 6, "'C6'");
  std::vector<std::string> criteres;
  user.ExpectDialog("Filtrage des Concurrents", [&](HWND w) {
    CFiltrage& f = DialogOf<CFiltrage>(w);
    const CSqlTable& labels = f.ComboOf("Critere")->m_labels;
    for (int r = 0; r < labels.GetNbRows(); ++r) criteres.push_back(labels.GetStringAt(0, r).str());
    DialogDriver d(w);
    d.Click(1046);
    f.ComboOf("CodeOrigine")->SetCheckedText("EXT");
    d.Click(1115);
    f.ComboOf("Critere")->SetCheckedText("C1,C4");
    d.Press(VK_F2);
  });
  EXPECT_EQ(RunMerge(&base(), nullptr, 1, Request(8)), 1);
  std::sort(criteres.begin(), criteres.end());
  std::string shown;
  for (const std::string& c : criteres) shown += (shown.empty() ? "" : "|") + c;
  EXPECT_EQ(shown, "C1|C2|C3|C4|C6");
  EXPECT_EQ(Column("Select Code_coureur From Resultat Where Code_evenement = 1 Order By Code_coureur"), "EXT5|S2|T1");
}

TEST_P(MergeTest, ACancelledFilterOrAWrongRaceCopiesNothing) {
  TwoEvents();
  const std::string before = Snapshot();
  user.ExpectDialog("Filtrage des Concurrents", [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
  EXPECT_EQ(RunMerge(&base(), nullptr, 1, Request(9)), -1);
  MergeRequest wrong = Request(8);
  wrong.course = "77";
  user.Expect(IDOK, W("Le numéro de course indiqué 77 est incorrect ! "));
  EXPECT_EQ(RunMerge(&base(), nullptr, 1, wrong), -1);
  EXPECT_EQ(Snapshot(), before);
}

TEST_P(MergeTest, AllTheResultsComeWithTheEntriesAndRaiseTheTargetsRuns) {
  TwoEvents();
  Run({"Insert Into Resultat_Saut (Code_evenement, Code_coureur, Code_manche, Note) Values (2, 'S1', 1, 80)"});
  Filter(0, 0);
  EXPECT_EQ(RunMerge(&base(), nullptr, 1, Request(9)), 1);
  EXPECT_EQ(Rows("Select Code_manche, count(*) From Resultat_Manche Where Code_evenement = 1 Group By Code_manche"),
            "1 5|2 4");
  EXPECT_EQ(Column("Select Code_coureur From Resultat_Saut Where Code_evenement = 1"), "S1");
  EXPECT_EQ(Column("Select Nombre_de_manche From Epreuve Where Code_evenement = 1"), "2");
  EXPECT_EQ(Column("Select Nombre_de_manche From Epreuve Where Code_evenement = 2"), "2") << "the source untouched";
}

// Each run's rows replace the target's of the same competitor and run: a
// competitor's other runs stay, as do the runs the source does not have.
TEST_P(MergeTest, AllTheResultsReplaceTheTargetsRunByRun) {
  TwoEvents();
  Run({"Delete From Resultat_Manche Where Code_evenement = 2 And Code_coureur = 'S4' And Code_manche = 2"});
  Time(1, "S4", 2, 99000);
  Time(1, "S2", 2, 98000);
  Time(1, "S2", 3, 97000);
  Filter(0, 0);
  EXPECT_EQ(RunMerge(&base(), nullptr, 1, Request(9)), 1);
  EXPECT_EQ(Rows("Select Code_coureur, Code_manche, Tps_chrono + 0 From Resultat_Manche Where Code_evenement = 1 And "
                 "Code_manche > 1 Order By Code_coureur, Code_manche"),
            "S1 2 71000|S2 2 72000|S2 3 97000|S3 2 73000|S4 2 99000");
}

// The source typed as the target: every row would replace itself, so the
// event keeps every entry, time and note.
TEST_P(MergeTest, AnEventMergedIntoItselfKeepsItsRows) {
  TwoEvents();
  Run({"Insert Into Resultat_Saut (Code_evenement, Code_coureur, Code_manche, Note) Values (2, 'S1', 1, 80)"});
  ASSERT_TRUE(base().LoadEvenement(2));
  base().LoadEpreuves(2);
  const std::string before = Snapshot();
  Filter(0, 0);
  EXPECT_EQ(RunMerge(&base(), nullptr, 2, Request(9)), 1);
  EXPECT_EQ(Snapshot(), before);
}

TEST_P(MergeTest, ARunsTimesGoWhereTheKindsSay) {
  const struct {
    const char* name;
    int sourceKind, destinationKind;
    const char* query;
    const char* expected;
  } cases[] = {
      {"run to run", 2, 0, "Select Code_coureur, Code_manche, Tps_chrono + 0, Status From Resultat_Manche "
                           "Where Code_evenement = 1 And Code_manche = 2 Order By Code_coureur",
       "S1 2 71000 3|S2 2 72000 -|S3 2 73000 -|S4 2 74000 -"},
      {"run to point", 2, 1, "Select Code_coureur, Code_manche, Code_inter, Tps_chrono + 0, Status From Resultat_Inter "
                             "Where Code_evenement = 1 Order By Code_coureur",
       "S1 2 1 71000 3|S2 2 1 72000 -|S3 2 1 73000 -|S4 2 1 74000 -"},
      {"point to run", 3, 0, "Select Code_coureur, Tps_chrono + 0, Status From Resultat_Manche "
                             "Where Code_evenement = 1 And Code_manche = 2 Order By Code_coureur",
       "S1 41000 -|S2 42000 -"},
      {"total to point", 0, 1, "Select count(*) From Resultat_Inter Where Code_evenement = 1", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Resultat", "Delete From Resultat_Manche",
         "Delete From Resultat_Inter", "Delete From Resultat_Adresse"});
    TwoEvents();
    Run({"Insert Into Resultat_Inter (Code_evenement, Code_coureur, Code_manche, Code_inter, Tps_chrono, Status) "
         "Values (2, 'S1', 2, 1, 41000, 3), (2, 'S2', 2, 1, 42000, null)"});
    Filter(1, 2);
    MergeRequest r = Request(10);
    r.sourceKind = c.sourceKind;
    r.destinationKind = c.destinationKind;
    r.sourceRun = 2;
    r.destinationRun = 2;
    r.sourceInter = 1;
    r.destinationInter = 1;
    EXPECT_EQ(RunMerge(&base(), nullptr, 1, r), 1);
    EXPECT_EQ(Rows(c.query), c.expected);
    EXPECT_EQ(Column("Select count(*) From Resultat Where Code_evenement = 1"), "3") << "T1, S1 and S2";
  }
}

TEST_P(MergeTest, RunTimesByBibSkipNoTimeAndUnknownBibsAndQualificationsAreReplacedWhole) {
  TwoEvents();
  // S3's run has no time; the target has no bib 4.
  Run({"Update Resultat_Manche Set Tps_chrono = 0 Where Code_evenement = 2 And Code_coureur = 'S3' And Code_manche = 1",
       "Update Resultat Set Medaille = 'Or' Where Code_evenement = 2 And Code_coureur = 'S1'"});
  Competitor(1, "T3", 3);
  // Without a bib on both sides: no match.
  Run({"Insert Into Resultat (Code_evenement, Code_coureur, Nom) Values (2, 'S5', 'S5'), (1, 'T5', 'T5')"});
  Time(2, "S5", 1, 65000);
  MergeRequest r = Request(11);
  r.sourceRun = 1;
  r.destinationRun = 1;
  EXPECT_EQ(RunMerge(&base(), nullptr, 1, r), 1);
  EXPECT_EQ(Rows("Select Code_coureur, Tps_chrono + 0 From Resultat_Manche Where Code_evenement = 1 Order By "
                 "Code_coureur"),
            "S2 62000|T1 61000");
  EXPECT_EQ(Rows("Select Code_coureur, Critere, Medaille From Resultat Where Code_evenement = 1 Order By Code_coureur"),
            "S2 C2 -|T1 C1 Or|T3 - -|T5 - -");

  Run({"Insert Into Resultat_Qualif (Code_evenement, Code_coureur, Nom) Values (1, 'T1', 'T1'), (1, 'X', 'X'), "
       "(2, 'S4', 'S4')"});
  r.sourceRun = 9999;
  EXPECT_EQ(RunMerge(&base(), nullptr, 1, r), 1);
  EXPECT_EQ(Column("Select Code_coureur From Resultat_Qualif Where Code_evenement = 1"), "S4");
}

// Two source entries of one bib both match the target's entry: the later
// run row is saved over the first, leaving the competitor one run row.
TEST_P(MergeTest, TwoSourceRowsOfOneBibLeaveTheTargetOneRunRowTheLater) {
  TwoEvents();
  Competitor(2, "S6", 2, "'C6'");
  Time(2, "S6", 1, 64500);
  MergeRequest r = Request(11);
  r.sourceRun = 1;
  r.destinationRun = 1;
  EXPECT_EQ(RunMerge(&base(), nullptr, 1, r), 1);
  EXPECT_EQ(Rows("Select Code_coureur, Tps_chrono + 0 From Resultat_Manche Where Code_evenement = 1 Order By "
                 "Code_coureur, Tps_chrono"),
            "S2 64500|T1 61000");
  EXPECT_EQ(Rows("Select Code_coureur, Critere From Resultat Where Code_evenement = 1 Order By Code_coureur"),
            "S2 C6|T1 C1");
}

// The run by bib into the same run of the same event: each competitor
// first of his bib keeps his time, and one whose bib an earlier entry
// holds gives it his run and his Critere.
TEST_P(MergeTest, RunTimesByBibIntoTheirOwnRunKeepEachFirstOfItsBib) {
  TwoEvents();
  Competitor(2, "S9", 3, "'C9'");
  Time(2, "S9", 1, 64900);
  ASSERT_TRUE(base().LoadEvenement(2));
  base().LoadEpreuves(2);
  MergeRequest r = Request(11);
  r.sourceRun = 1;
  r.destinationRun = 1;
  EXPECT_EQ(RunMerge(&base(), nullptr, 2, r), 1);
  EXPECT_EQ(Rows("Select Code_coureur, Tps_chrono + 0 From Resultat_Manche Where Code_evenement = 2 And Code_manche = 1 "
                 "Order By Code_coureur"),
            "S1 61000|S2 62000|S3 64900|S4 64000|S9 64900");
  EXPECT_EQ(Rows("Select Code_coureur, Critere From Resultat Where Code_evenement = 2 Order By Code_coureur"),
            "S1 C1|S2 C2|S3 C9|S4 C4|S9 C9");
}

// Each merge with a trigger refusing one row part way: -1, said, both
// events row for row as they were.
TEST_P(MergeTest, ARefusalPartWayLeavesBothEventsAsTheyWere) {
  const struct {
    const char* name;
    int choice;
    const char* table;
    const char* condition;
    bool filter;
  } cases[] = {
      {"header", 6, "Epreuve", "New.Code_evenement = 1", false},
      {"forerunners", 7, "Epreuve_Alpine_Manche_Ouvreur", "New.Code_evenement = 1 And New.Code = 2", false},
      {"entries", 8, "Resultat_Adresse", "New.Code_coureur = 'S3'", true},
      {"all results", 9, "Resultat_Manche", "New.Code_coureur = 'S3' And New.Code_manche = 2", true},
      {"run by bib", 11, "Resultat", "New.Code_coureur = 'T1' And New.Critere Is Not Null", false},
  };
  TwoEvents();
  Run({"Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code) Values "
       "(2, 1, 1, 1), (2, 1, 1, 2)"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load();
    const std::string before = Snapshot();
    engine().SetShowErrors(false);
    const std::string action = c.choice == 6 || c.choice == 11 ? "Update" : "Insert";
    if (IsSqlite())
      Run({"Create Trigger refus Before " + action + " On " + c.table + " When " + c.condition +
           " Begin Select Raise(Abort, 'refus'); End"});
    else
      Run({"Create Trigger refus Before " + action + " On " + c.table + " For Each Row Begin If " + c.condition +
           " Then Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End"});
    engine().SetShowErrors(true);
    if (c.filter) Filter(0, 0);
    user.Expect(IDOK, W("Fusion refusée par la base : rien n'a été modifié !"));
    MergeRequest r = Request(c.choice);
    EXPECT_EQ(RunMerge(&base(), nullptr, 1, r), -1);
    EXPECT_EQ(Snapshot(), before);
    Run({"Drop Trigger refus"});
  }
}

// The merge when the MariaDB server goes: the events on a private server
// of the tests' own (the test command's is shared), killed by its process
// id, through an engine that opens its own connection.
class MergeServerLoss : public MergeTest {
 protected:
  static constexpr const char* kDatabase = "nivalo_fusion_perte";
  static void SetUpTestSuite() {
    s_server = new PrivateServer;
    if (!s_server->Start(kDatabase, s_why)) {
      delete s_server;
      s_server = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }
  void SetUp() override {
    MergeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!s_server) {
      if (ServersRequired()) FAIL() << s_why;
      GTEST_SKIP() << s_why;
    }
    std::string why;
    ASSERT_TRUE(s_server->Root(std::string("DROP DATABASE IF EXISTS ") + kDatabase, why)) << why;
    ASSERT_TRUE(s_server->Root(std::string("CREATE DATABASE ") + kDatabase + " CHARACTER SET latin1", why)) << why;
    auto* engine = new CSqlMySqlChrono("MySQL");
    ASSERT_TRUE(engine->Connect(s_server->Address().c_str(), kDatabase, "nivalo", "nivalo-test"))
        << engine->GetErrorText().str();
    ASSERT_NO_FATAL_FAILURE(MoveTo(engine));
    base().SetCodeSaisonBase("2027");
    TwoEvents();
  }
  void TearDown() override {
    if (s_server) s_server->Restart();
    MergeTest::TearDown();
  }
  // The boxes shown, joined by "|" (UTF-8).
  std::string Boxes() const {
    std::string out;
    for (const MessageBoxRequest& b : user.Shown()) out += (out.empty() ? "" : "|") + cp1252::ToUtf8(b.text.str());
    return out;
  }
  static PrivateServer* s_server;
  static std::string s_why;
};

PrivateServer* MergeServerLoss::s_server = nullptr;
std::string MergeServerLoss::s_why;

// The fixture starts on SQLite and moves to the private server.
INSTANTIATE_TEST_SUITE_P(PrivateServer, MergeServerLoss, ::testing::Values(Engine::Sqlite), EngineName);

// Gone before the merge reads the source race: the engine's box alone, where
// the merge said the race number typed was wrong.
TEST_P(MergeServerLoss, GoneBeforeTheReadsIsTheEnginesBoxAlone) {
  s_server->Kill();
  user.Expect(IDOK, W("La connexion au serveur MariaDB n'a pas pu être rétablie !"));
  EXPECT_EQ(RunMerge(&base(), nullptr, 1, Request(6)), -1);
  EXPECT_EQ(user.Shown().size(), 1u) << Boxes();
}

// Gone while the entries are chosen: the merge's refusal alone, with the
// engine's cause, where it said the database could not undo an
// interrupted job; what follows does not say the loss again.
TEST_P(MergeServerLoss, GoneBeforeTheWritesIsTheMergesRefusalAlone) {
  user.ExpectDialog("Filtrage des Concurrents", [&](HWND w) {
    s_server->Kill();
    DialogDriver(w).Press(VK_F2);
  });
  user.Expect(IDOK, W("Fusion refusée par la base : rien n'a été modifié !"));
  EXPECT_EQ(RunMerge(&base(), nullptr, 1, Request(8)), -1);
  std::unique_ptr<CSqlTable> read(engine().SelectTable("Select Count(*) From Resultat"));
  EXPECT_FALSE(read) << "the server still gone";
  ASSERT_EQ(user.Shown().size(), 1u) << Boxes();
  EXPECT_NE(Boxes().find("Connexion au serveur MariaDB perdue"), std::string::npos) << Boxes();
}

}  // namespace
