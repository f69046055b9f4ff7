// The duplications of an event, and the category and points updates the
// merges use: what each copy holds, the season question, and for every
// duplication a refusal by the database part way that leaves both events
// row for row as they were, said in French.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/ScriptedInput.h"
#include "sources/CompetitorUpdates.h"
#include "start/DuplicationJobs.h"
#include "start/ValueDialogs.h"
#include "tests/sources/SourcesFixture.h"

namespace {

// Fixture for the duplications. A test writes event 1 in the database, calls Load to bring it into
// base(), announces on user the questions it will meet, then runs a duplication and reads the
// tables back with SQL. Snapshot taken before and after a call proves that a refused or cancelled
// one changed nothing.
class DuplicationTest : public SourcesTest {
 protected:
  // A skip or a fatal failure in the parent's SetUp only returns from the parent, so it is tested
  // again here before base() is used. The season 2027 set here is the one the season question
  // compares the race with.
  void SetUp() override {
    SourcesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    base().SetCodeSaisonBase("2027");
  }
  // Reads event 1 and its races again. Rows changed by SQL reach base() only through this call, so
  // it comes after Run and before the duplication. The ASSERT leaves this helper only; the test
  // that called it goes on.
  void Load() {
    ASSERT_TRUE(base().LoadEvenement(1));
    base().LoadEpreuves(1);
  }
  // Every row of the event tables, as text, in a fixed order.
  std::string Snapshot() {
    std::string out;
    for (const char* table : {"Evenement", "Epreuve", "Epreuve_Nordique", "Resultat", "Resultat_Manche",
                              "Resultat_Qualif", "Resultat_Saut", "Resultat_Inter", "Resultat_Adresse"}) {
      // The Select has no Order By, so the engine may return the rows in any order. They are
      // sorted as text below, and two snapshots then differ only if a row differs.
      std::unique_ptr<CSqlTable> t(engine().SelectTable((std::string("Select * From ") + table).c_str()));
      std::vector<std::string> rows;
      for (int r = 0; t && r < t->GetNbRows(); ++r) rows.push_back(t->GetRowText(r).str());
      std::sort(rows.begin(), rows.end());
      // The table name is written even when there are no rows, so a row that moves from one table
      // to another changes the text.
      out += std::string(table) + ":\n";
      for (const std::string& row : rows) out += "  " + row + "\n";
    }
    return out;
  }
  // A trigger refusing the rows of a write on a table that meet the condition.
  void Refuse(const std::string& table, const std::string& action, const std::string& condition) {
    // The trigger has a fixed name: only one refusal can be in place at a time, and the test must
    // drop it before asking for another. The condition is put unchanged into both dialects, so it
    // must be valid in each, such as New.Code_coureur = 'C'.
    engine().SetShowErrors(false);
    // SQLite takes the condition in a When clause, MySQL needs an If inside the body. Both raise
    // the error before the row is written. It undoes the refused statement alone, so what earlier
    // statements wrote goes away only if the duplication undoes it.
    if (IsSqlite())
      Run({"Create Trigger refus Before " + action + " On " + table + " When " + condition +
           " Begin Select Raise(Abort, 'refus'); End"});
    else
      Run({"Create Trigger refus Before " + action + " On " + table + " For Each Row Begin If " + condition +
           " Then Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End"});
    engine().SetShowErrors(true);
  }
  // Every row of the query, its cells joined by " " ("-" for null), rows by "|".
  std::string Rows(const std::string& sql) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(sql.c_str()));
    EXPECT_TRUE(t) << sql;
    std::string out;
    // Null shows as "-" and an empty string as nothing, so an expected text tells them apart. Two
    // rows of two cells, the last one null, give "A 1|B -".
    for (int r = 0; t && r < t->GetNbRows(); ++r) {
      out += r ? "|" : "";
      for (int c = 0; c < t->GetNbColumns(); ++c)
        out += (c ? " " : "") + (t->IsNullAt(c, r) ? std::string("-") : t->GetStringAt(c, r).str());
    }
    return out;
  }
  int Events() { return std::stoi(Column("Select count(*) From Evenement")); }
  // Event 1 of the activity and discipline with entries A to D, their
  // run-1 times (D none) and, with two runs, run-2 times.
  void TimedEvent(const std::string& activite, const std::string& discipline, int runs) {
    Race(activite, discipline, runs);
    const int times[] = {Ms("1:00.00"), Ms("3:00.00"), Ms("10:00.00"), 0};
    const char* codes[] = {"A", "B", "C", "D"};
    // Each timed run gets the base time plus 1000 times the run number. The shift is the same for
    // A, B and C, so the gaps behind A stay 2 and 9 minutes in every run. D's 0 must stay 0,
    // because an added shift would give it a time.
    for (int i = 0; i < 4; ++i) {
      Entry(codes[i], i + 1);
      for (int run = 1; run <= runs; ++run) RunTime(codes[i], run, times[i] ? times[i] + run * 1000 : 0);
    }
    Load();
  }
  std::string Field(const std::string& sql) { return Column(sql); }
  TestUser user;
};

// Each TEST_P runs once on SQLite and once on MySQL, so the SQL and the expected texts must hold
// on both. The plain TESTs at the end use no database.
INSTANTIATE_TEST_SUITE_P(Engines, DuplicationTest, ::testing::Values(Engine::Sqlite, Engine::MySql), EngineName);

// The birth year and the sex choose the row: F2010 skips U16M for its sex and takes U16F. M45 fits
// VET (1900 to 1950) only once 45 has become 1945, and the T row accepts an M. F1990 fits no row
// and ends with an empty category.
TEST_P(DuplicationTest, CategoriesComeFromTheFirstGridRowThatFitsInOneGroupedUpdate) {
  Race("ALP", "SL", 1);
  Category("U16M", "C", "M", 2010, 2011, 1);
  Category("U16F", "C", "F", 2010, 2011, 2);
  Category("VET", "C", "T", 1900, 1950, 3);
  Entry("F2010", 0, "F", 2010, "X");
  Entry("M2010", 0, "M", 2010, "X");
  Entry("M45", 0, "M", 45, "X");
  Entry("F1990", 0, "F", 1990, "X");
  Load();
  base().LoadTableEvenement("Resultat", 1);
  base().LoadCategoriesTypeCEpreuve(base().GetTable("Epreuve")->GetRecord());
  // The statements sent by the set-up are dropped, so the count below sees only those of the
  // update itself.
  Database().Sent().clear();
  CString error;
  ASSERT_TRUE(UpdateCategFromCategorieBase(&base(), nullptr, &error)) << error.str();
  EXPECT_EQ(Column("Select Categ From Resultat Order By Code_coureur"), "|U16F|U16M|VET") << "F1990 F2010 M2010 M45";
  EXPECT_EQ(Column("Select An From Resultat Where Code_coureur = 'M45'"), "1945") << "two digits expanded";
  if (IsSqlite()) {
    const auto updates = std::count_if(Sent().begin(), Sent().end(),
                                       [](const std::string& s) { return s.rfind("Update", 0) == 0; });
    EXPECT_EQ(updates, 1) << "one statement for every competitor";
  }
}

// B shows the choice: 20 and 30 in list 7 give 30, while the 90 belongs to list 8 and must not
// count.
TEST_P(DuplicationTest, PointsComeFromTheEventsListReadOnceForAllCompetitors) {
  // Cross-country of the federation: the four lists, the best one kept.
  Race("FOND", "F", 1);
  Run({"Update Evenement Set Code_liste = 7"});
  Entry("A", 0);
  Entry("B", 0);
  Entry("C", 0);
  // The 99 put in beforehand shows that old points do not survive. C has nothing in list 7, so its
  // 99 must become null, which the Coalesce below turns into -1.
  Run({"Update Resultat Set Point = 99",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values "
       "('A', 'FPU', 7, 12.5), ('B', 'FFU', 7, 20), ('B', 'FOU', 7, 30), ('B', 'FFU', 8, 90), ('C', 'FFU', 8, 5)"});
  Load();
  base().LoadTableEvenement("Resultat", 1);
  Database().Sent().clear();
  ASSERT_TRUE(UpdatePointsFromList(&base(), nullptr));
  EXPECT_EQ(Column("Select Coalesce(Point, -1) From Resultat Order By Code_coureur"), "12.50|30.00|-1.00")
      << "C is in another list only";
  if (IsSqlite()) {
    const auto reads = std::count_if(Sent().begin(), Sent().end(),
                                     [](const std::string& s) { return s.find("Classement_Coureur") != std::string::npos; });
    EXPECT_EQ(reads, 4) << "one read per list, not per competitor";
  }
}

// Both competitors stand in both lists with different points, so a lookup in the wrong list shows
// at once: 99 instead of 11 for FAE1, 88 instead of 22 for FFS1.
TEST_P(DuplicationTest, AnAlpineCodeOfTheSecondFederationIsLookedUpInItsOwnList) {
  Race("ALP", "SL", 1);
  Run({"Update Evenement Set Code_liste = 3",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values "
       "('FAE1', 'AAU', 3, 11), ('FAE1', 'FAU', 3, 99), ('FFS1', 'FAU', 3, 22), ('FFS1', 'AAU', 3, 88)"});
  Entry("FAE1", 0);
  Entry("FFS1", 0);
  Load();
  base().LoadTableEvenement("Resultat", 1);
  ASSERT_TRUE(UpdatePointsFromList(&base(), nullptr));
  EXPECT_EQ(Column("Select Point From Resultat Order By Code_coureur"), "11.00|22.00");
}

// The last argument decides whether the results follow, and the returned value is the code of the
// new event. Four entries with two runs make 8 run rows, D's untimed ones included. Event 3 has
// its race but no row in either results table.
TEST_P(DuplicationTest, TheTotalCopyTakesTheResultsAndTheHeaderCopyNone) {
  TimedEvent("ALP", "SL", 2);
  EXPECT_EQ(DuplicateEvenement(&base(), nullptr, true), 2);
  // Event 1 is loaded again so that the second copy starts from it too.
  Load();
  EXPECT_EQ(DuplicateEvenement(&base(), nullptr, false), 3);
  EXPECT_EQ(Rows("Select Code_evenement, count(*) From Resultat_Manche Group By Code_evenement "
                   "Order By Code_evenement"),
            "1 8|2 8");
  EXPECT_EQ(Rows("Select Code_evenement, count(*) From Resultat Group By Code_evenement "
                   "Order By Code_evenement"),
            "1 4|2 4");
  EXPECT_EQ(Column("Select Code_evenement From Epreuve Order By Code_evenement"), "1|2|3");
}

// Yes gives the copy the season of the base, 2027, and No leaves it the 2026 of the race. The
// season of event 1 itself stays 2026 in both cases.
TEST_P(DuplicationTest, TheSeasonIsAskedOnlyWhenTheRaceIsOfAnotherOne) {
  TimedEvent("ALP", "SL", 1);
  Run({"Update Epreuve Set Code_saison = '2026'"});
  Load();
  user.Expect(IDYES, W("Cette compétition est marquée en Saison 2026!, Voulez vous passer en saison 2027"));
  ASSERT_EQ(DuplicateEvenement(&base(), nullptr, false), 2);
  Load();
  user.Expect(IDNO, W("marquée en Saison 2026"));
  ASSERT_EQ(DuplicateEvenement(&base(), nullptr, false), 3);
  EXPECT_EQ(Column("Select Code_saison From Epreuve Order By Code_evenement"), "2026|2027|2026");
  // The base now has the season of the race, so no answer is announced for the third copy.
  base().SetCodeSaisonBase("2026");
  Load();
  EXPECT_EQ(DuplicateEvenement(&base(), nullptr, false), 4) << "no question: same season";
}

TEST_P(DuplicationTest, AFailedCopyIsSaidAndNothingFollows) {
  TimedEvent("ALP", "SL", 1);
  const std::string before = Snapshot();
  // The races of an event that is gone.
  base().GetTable("Epreuve")->SetLong("Code_evenement", 0, 9);
  user.Expect(IDOK, W("Copie de l'événement n°9 impossible"));
  // The function passed last is the step that follows a successful copy and receives the new code.
  // It fails the test if it is called at all.
  EXPECT_EQ(DuplicateEvenement(&base(), nullptr, true, [](int) {
              ADD_FAILURE() << "nothing runs after a failed copy";
              return true;
            }),
            -1);
  EXPECT_EQ(Snapshot(), before);
}

// The copy does not carry the qualification times. A, B and C, ranked 1 to 3, get 60100, 60200 and
// 60300 in Resultat, and their bare rank as the time of the single run. D's -800 is kept as it is
// in both tables and has no rank.
TEST_P(DuplicationTest, TheKoListCopyCarriesTheFinalStandingEachRowOnItsOwn) {
  Race("SB", "SBX", 2);
  Entry("A", 1);
  Entry("B", 2);
  Entry("C", 3);
  Entry("D", 4);
  Run({"Update Resultat Set Penalite = 'P1' Where Code_coureur = 'A'",
       "Insert Into Resultat_Qualif (Code_evenement, Code_coureur, Nom, Tps) Values (1, 'A', 'A', 10000), "
       "(1, 'B', 'B', 20000), (1, 'C', 'C', 30000), (1, 'D', 'D', -800)"});
  Load();
  const int code = DuplicateKoListe(&base(), nullptr);
  ASSERT_EQ(code, 2);
  EXPECT_EQ(Rows("Select Code_coureur, Tps + 0, Clt, "
                   "Penalite From Resultat Where Code_evenement = 2 Order By Code_coureur"),
            "A 60100 1 P1|B 60200 2 -|C 60300 3 -|D -800 - -")
      << "B's penalty is not A's";
  EXPECT_EQ(Rows("Select Code_coureur, Code_manche, Tps_chrono + 0, "
                   "Clt_chrono From Resultat_Manche Where Code_evenement = 2 Order By Code_coureur"),
            "A 1 1 1|B 1 2 2|C 1 3 3|D 1 -800 -");
  EXPECT_EQ(Column("Select Nombre_de_manche From Epreuve Where Code_evenement = 2"), "1");
}

TEST_P(DuplicationTest, TheSprintCopyHoldsTheQualifiedInTheirRunOrder) {
  // Ranks of run 1: R1, R3, then R2 R4 R5 tied, R6; run 2: R2 R4 R5 R1 R3
  // R6; totals in the order R1 to R6. Quotas 3, 1 and 1, runs first: R1,
  // R3 and R5 by run 1 (the tie at the last place taken whole, R2 and R4
  // before by run 2), ... as the sprint rule ranks them: R1 1, R2 2, R3 3,
  // R5 4, R4 5 by the total, R6 out.
  Race("FOND", "SP", 2);
  const struct {
    const char* code;
    const char* run1;
    const char* run2;
  } riders[] = {{"R1", "50.00", "50.90"}, {"R2", "52.00", "50.00"}, {"R3", "51.00", "51.30"},
                {"R4", "52.00", "50.60"}, {"R5", "52.00", "50.80"}, {"R6", "1:10.00", "1:00.00"}};
  int bib = 0;
  for (const auto& r : riders) {
    Entry(r.code, ++bib);
    RunTime(r.code, 1, Ms(r.run1));
    RunTime(r.code, 2, Ms(r.run2));
  }
  // The copy has to take the next code, FONM0012. The code is written before Load because the
  // duplication works on the loaded race.
  Run({"Update Epreuve Set Fichier_transfert = 'FONM0011'"});
  Load();
  // The script is registered first and runs when the dialog opens inside DuplicateMancheSprint. It
  // types the quotas for run 1, run 2 and the total, and F2 accepts them.
  user.ExpectDialog("Prise des Valeurs de Qualification", [&](HWND w) {
    DialogDriver d(w);
    EXPECT_FALSE(d.IsEnabled(IDC_QUALIF_FIXATION));
    d.TypeInto(IDC_QUALIF_MANCHE1, "3");
    d.TypeInto(IDC_QUALIF_MANCHE2, "1");
    d.TypeInto(IDC_QUALIF_TOTAL, "1");
    d.Press(VK_F2);
  });
  ASSERT_EQ(DuplicateMancheSprint(&base(), nullptr), 2);
  // Rang is the reverse of the qualification rank: R4, ranked 5, starts first and R1, ranked 1,
  // starts last. R6 did not qualify and has no row.
  EXPECT_EQ(Rows("Select m.Code_coureur, m.Rang From Resultat_Manche m Join Resultat r On "
                   "r.Code_evenement = m.Code_evenement And r.Code_coureur = m.Code_coureur "
                   "Where m.Code_evenement = 2 Order By m.Rang"),
            "R4 1|R5 2|R3 3|R2 4|R1 5");
  EXPECT_EQ(Rows("Select Nombre_de_manche, Fichier_transfert From Epreuve Where Code_evenement = 2"),
            "1 FONM0012");
  EXPECT_EQ(Column("Select Nom From Evenement Where Code = 2"), "Manche-Sprint : Essai");

  // Escape must give -1. The snapshot is taken after the first copy, so it covers events 1 and 2
  // and would show a third event.
  user.ExpectDialog("Prise des Valeurs de Qualification", [&](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
  const std::string before = Snapshot();
  EXPECT_EQ(DuplicateMancheSprint(&base(), nullptr), -1);
  EXPECT_EQ(Snapshot(), before) << "a cancelled dialog copies nothing";
}

TEST_P(DuplicationTest, TheCombinedConversionsTurnTheCopyOrTheEvent) {
  TimedEvent("CN", "S", 2);
  Run({"Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Point_suppl) Values (1, 1, 15)"});
  Load();
  // The step receives the code of the copy and converts that event. The two runs of the copy end
  // up under -1 and -2, and its race becomes POURS with one run.
  ASSERT_EQ(DuplicateEvenement(&base(), nullptr, true, [&](int code) { return ConvertToFondCombineStep(&base(), code); }),
            2);
  EXPECT_EQ(Column("Select Distinct Code_manche From Resultat_Manche Where Code_evenement = 2 Order By Code_manche"),
            "-2|-1");
  EXPECT_EQ(Rows("Select Code_discipline, Nombre_de_manche From Epreuve Where Code_evenement = 2"), "POURS 1");

  // A cross-country race whose run 1 becomes the jump's notes.
  Run({"Update Epreuve Set Nombre_de_manche = 1, Code_discipline = 'F' Where Code_evenement = 1"});
  Load();
  // Gaps behind A: B 2 minutes (120 - 2 x 15), C 9 minutes (below 0), D no time.
  ASSERT_EQ(DuplicateEvenement(&base(), nullptr, true, [&](int) { return ConvertToSautCombineStep(&base(), 1); }), 3);
  EXPECT_EQ(Rows("Select Code_coureur, Note + 0 From Resultat_Saut Where Code_evenement = 1 Order By Code_coureur"),
            "A 120.00|B 90.00|C 0.00|D 0.00");
  EXPECT_EQ(Column("Select Code_coureur From Resultat_Saut Where Code_evenement = 1 And Info Is Null"), "A|D")
      << "the leader's gap has no text, D no gap";
  EXPECT_EQ(Rows("Select Code_discipline, Nombre_de_manche From Epreuve Where Code_evenement = 1"), "S 2");
  EXPECT_EQ(Column("Select count(*) From Resultat_Saut Where Code_evenement = 3"), "0") << "the copy as it was";
}

// Both cases start from event 1, and the copies get the codes 2 and 3. With the automatic flag the
// runs become 101 and 102 and the discipline loses its -QLF; without it both stay as they were.
// Either way the four entries become qualification rows with their bibs, and the copy has no
// transfer code.
TEST_P(DuplicationTest, TheQualificationCopyBecomesTheFinalsQualificationRows) {
  const struct {
    const char* discipline;
    const char* runs;
    bool automatic;
    const char* finalDiscipline;
  } cases[] = {{"PGS-QLF", "101|102", true, "PGS"}, {"SBX-QLF", "1|2", false, "SBX-QLF"}};
  int code = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.discipline);
    if (code == 1) {
      TimedEvent("SB", c.discipline, 2);
    } else {
      // The first copy left event 1 in place, so changing its discipline is enough for the second
      // case.
      Run({"Update Epreuve Set Code_discipline = '" + std::string(c.discipline) + "' Where Code_evenement = 1"});
      Load();
    }
    ++code;
    ASSERT_EQ(PassQualificationToFinale(&base(), nullptr, 1, c.automatic), code);
    const std::string event = std::to_string(code);
    EXPECT_EQ(Column("Select Distinct Code_manche From Resultat_Manche Where Code_evenement = " + event +
                     " Order By Code_manche"),
              c.runs);
    EXPECT_EQ(Rows("Select Code_coureur, Code_qualif, Dossard, Nom From Resultat_Qualif "
                     "Where Code_evenement = " + event + " Order By Code_coureur"),
              "A 1 1 A|B 1 2 B|C 1 3 C|D 1 4 D");
    EXPECT_EQ(Rows("Select Code_discipline, Codex_obligatoire, Fichier_transfert "
                     "From Epreuve Where Code_evenement = " + event),
              std::string(c.finalDiscipline) + " N -");
    Load();
  }
}

// Each duplication with a trigger refusing one row part way: -1, the
// refusal said, both events row for row as they were.
TEST_P(DuplicationTest, ARefusalPartWayLeavesBothEventsAsTheyWere) {
  const struct {
    const char* name;
    const char* activite;
    const char* discipline;
    const char* table;
    const char* action;
    const char* condition;
    std::function<int(CBase*)> run;
  } cases[] = {
      {"total", "ALP", "SL", "Resultat_Manche", "Insert", "New.Code_coureur = 'C'",
       [](CBase* b) { return DuplicateEvenement(b, nullptr, true); }},
      {"next day", "ALP", "SL", "Epreuve", "Update", "New.Code_evenement > 1",
       [](CBase* b) {
         // The condition Code_evenement > 1 spares event 1 and refuses the update of the copy. The
         // copy has been inserted by then, so leaving no trace of it means undoing the insertion
         // as well.
         return DuplicateEvenement(b, nullptr, true, [b](int code) { return SetFichiersTransfertEvenementStep(b, code); });
       }},
      {"ko list", "SB", "SBX", "Resultat_Manche", "Insert", "New.Code_coureur = 'C'",
       [](CBase* b) { return DuplicateKoListe(b, nullptr); }},
      {"sprint", "FOND", "SP", "Resultat_Manche", "Insert", "New.Code_coureur = 'B'",
       [](CBase* b) { return DuplicateMancheSprint(b, nullptr); }},
      {"cross-country", "CN", "S", "Resultat_Manche", "Update", "New.Code_coureur = 'C'",
       [](CBase* b) {
         return DuplicateEvenement(b, nullptr, true, [b](int code) { return ConvertToFondCombineStep(b, code); });
       }},
      {"jump", "CN", "S", "Resultat_Saut", "Insert", "New.Code_coureur = 'C'",
       [](CBase* b) {
         return DuplicateEvenement(b, nullptr, true, [b](int) { return ConvertToSautCombineStep(b, 1); });
       }},
      {"final", "SB", "PGS-QLF", "Resultat_Qualif", "Insert", "New.Code_coureur = 'C'",
       [](CBase* b) { return PassQualificationToFinale(b, nullptr, 1, true); }},
  };
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows are written once only. Every case must leave event 1 as it was, so the next one can
    // use it again. The rows in Resultat_Qualif and Resultat_Saut are there so that the snapshot
    // also shows the loss of existing ones.
    if (first) {
      TimedEvent(c.activite, c.discipline, 2);
      Run({"Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Point_suppl) Values (1, 1, 15)",
           "Insert Into Resultat_Qualif (Code_evenement, Code_coureur, Nom, Tps) Values (1, 'A', 'A', 10000), "
           "(1, 'C', 'C', 30000)",
           "Insert Into Resultat_Saut (Code_evenement, Code_coureur, Code_manche, Note) Values (1, 'A', 1, 7)"});
      first = false;
    }
    // No Where is needed, because a refused duplication leaves event 1 as the only event.
    Run({"Update Evenement Set Code_activite = '" + std::string(c.activite) + "'",
         "Update Epreuve Set Code_activite = '" + std::string(c.activite) + "', Code_discipline = '" + c.discipline +
             "'"});
    Load();
    const std::string before = Snapshot();
    // The trigger comes after the set-up and the snapshot, so the only writes it can meet are
    // those of the duplication.
    Refuse(c.table, c.action, c.condition);
    if (std::string(c.name) == "sprint")
      user.ExpectDialog("Prise des Valeurs de Qualification", [&](HWND w) { DialogDriver(w).Press(VK_F2); });
    user.Expect(IDOK, W("Duplication refusée par la base : rien n'a été modifié !"));
    // EXPECT rather than ASSERT lets the case go on to the Drop Trigger below. A trigger left
    // behind would block the creation of the next one, which has the same name.
    EXPECT_EQ(c.run(&base()), -1);
    EXPECT_EQ(Snapshot(), before);
    Run({"Drop Trigger refus"});
  }
}

// The bounds rise from row to row and are inclusive: 20 is still Or, while 35 passes 20 and stops
// at 40, Argent. The order is 100 for the first row and 99 for the second. Points above the last
// bound, or empty, give an empty level and 0.
TEST(CompetitorLevels, TheFirstMedalRowAtOrAboveThePointsGivesTheLevel) {
  CSqlTable medailles;
  medailles.AddColumn(new CSqlField(new CSqlDouble, "Borne_sup"));
  medailles.AddColumn(new CSqlField(new CSqlChar(20), "Libelle"));
  for (const auto& [borne, libelle] : std::vector<std::pair<double, const char*>>{{20, "Or"}, {40, "Argent"}, {60, "Bronze"}}) {
    medailles.AddRow();
    medailles.SetDouble("Borne_sup", medailles.GetNbRows() - 1, borne);
    medailles.SetString("Libelle", medailles.GetNbRows() - 1, libelle);
  }
  const struct {
    const char* points;
    const char* level;
    int ordre;
  } cases[] = {{"35", "Argent", 99}, {"20", "Or", 100}, {"61", "", 0}, {"", "", 0}};
  for (const auto& c : cases) {
    // The start value -5 is none of the expected results, so a 0 proves that the function wrote
    // it.
    int ordre = -5;
    EXPECT_EQ(GetLevelFromPoints(c.points, medailles, ordre), c.level) << c.points;
    EXPECT_EQ(ordre, c.ordre) << c.points;
  }
}

// The result is SQL text, either a quoted string or the word null. Only the last digit moves and
// there is no carry, so 8 gives 9 and 9 gives null. A final letter, a code of seven characters or
// an event of two races gives null too.
TEST(SprintTransferCode, TheNextDigitOfAOneRaceCodeOrNone) {
  const struct {
    const char* code;
    int races;
    const char* expected;
  } cases[] = {
      {"ALPM0011", 1, "'ALPM0012'"}, {"ALPM0018", 1, "'ALPM0019'"}, {"ALPM0019", 1, "null"},
      {"ALPM001A", 1, "null"},       {"ALPM0011", 2, "null"},       {"ALPM001", 1, "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(NextTransferCode(c.code, c.races), c.expected) << c.code << " " << c.races;
}

}  // namespace
