// The races of a challenge: the refusals of the add, races numbered in
// order from their source race and event with their results as the
// challenge's runs, the "Critère" ranking, the delete that renumbers the
// later races and runs, the cells typed in place, and every add and delete
// written whole or not at all, the challenge current again afterwards.
#include <gtest/gtest.h>

#include <functional>

#include "sql/SqlEngine.h"
#include "start/DuplicationChallenge.h"
#include "tests/sources/SourcesFixture.h"
#include "ui/grid/GridDefs.h"

namespace {

// The event that holds the challenge and must be the current one after each operation. The SQL
// texts below spell out 100, so the two have to be changed together.
constexpr int kChallenge = 100;

// SetUp creates a challenge with one race and no runs, Source adds events to gather from, and Open
// shows the dialog and hands it to the test. What was written is read back through Rows as plain
// text, independently of the tables the dialog keeps in memory.
class ChallengeDuplication : public SourcesTest {
 protected:
  void SetUp() override {
    SourcesTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it has to be
    // looked at here before the database is used.
    if (IsSkipped() || HasFatalFailure()) return;
    base().SetCodeSaisonBase("2027");
    // The race starts with Nombre_de_manche at 0. Gathered races become its runs, which is why the
    // tests read this count as the number of races added.
    Run({"Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Libelle) Values ('ALP', 'VSN', "
         "'2027', 'SL', 'Slalom')",
         "Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison) Values (100, 'Challenge des "
         "Neiges', 'CHA-CMB', 'VSN', '2027')",
         "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, Code_discipline, "
         "Sexe, Code_categorie, Nombre_de_manche) Values (100, 1, 'CHA-CMB', 'VSN', '2027', 'CMB', 'T', '*', 0)",
         "Insert Into Evenement_Challenge (Code_evenement, Style, Calcul, Categ) Values (100, 'B', 'T', 'X')"});
    ShowChallengeEvent();
  }
  // Returns nothing because ASSERT_TRUE leaves the function with a bare return. The races are
  // loaded after the event they belong to.
  void ShowChallengeEvent() {
    ASSERT_TRUE(base().LoadEvenement(kChallenge));
    base().LoadEpreuves(kChallenge);
  }

  struct Competitor {
    const char* code;
    const char* critere;
    int run1, run2;  // milliseconds, 0 for none
  };
  // A source event of one alpine race of `runs` runs and its competitors.
  void Source(int code, const char* nom, int runs, const std::vector<Competitor>& competitors,
              const char* regroupement = "A", const char* date = "2027/01/12", const char* live = "") {
    // The event code serves twice: as the key of each row and as the end of the transfer name, so
    // event 1 is stored with AMBT01. Names and comments are placed in the SQL as they are, so they
    // must hold no single quote.
    const std::string ev = std::to_string(code);
    Run({"Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_saison, Commentaire_live) Values (" + ev +
             ", '" + nom + "', 'ALP', 'VSN', '2027', '" + live + "')",
         "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
         "Code_discipline, Code_regroupement, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, "
         "Date_epreuve, Fichier_transfert) Values (" + ev + ", 1, 'ALP', 'VSN', '2027', 'SL', '" + regroupement +
             "', 'G', '*', 'T', " + std::to_string(runs) + ", '" + date + "', 'AMBT0" + ev + "')"});
    for (const Competitor& c : competitors) {
      Run({"Insert Into Resultat (Code_evenement, Code_coureur, Nom, Prenom, Sexe, An, Categ, Critere) Values (" + ev +
           ", '" + c.code + "', '" + c.code + "', 'P', 'F', 2010, 'U16', '" + c.critere + "')"});
      // Room for two runs, so `runs` may not exceed 2. A time of 0 inserts no row at all, which is
      // not the same as a row with a zero time.
      const int times[2] = {c.run1, c.run2};
      for (int m = 0; m < runs; ++m)
        if (times[m] != 0)
          Run({"Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (" + ev +
               ", '" + c.code + "', " + std::to_string(m + 1) + ", " + std::to_string(times[m]) + ")"});
    }
  }

  // Runs the dialog; `act` drives it.
  void Open(const std::function<void(CDuplicationChallenge&, DialogDriver&)>& act) {
    // The dialog ends with IDCANCEL even in tests that add or delete races: those changes are
    // written at once and do not wait for a confirmation on closing, nor does Escape undo them.
    TestUser user;
    user.ExpectDialog(W("Duplication / Fusion : Challenge et Combiné"), [&](HWND w) {
      DialogDriver d(w);
      act(DialogOf<CDuplicationChallenge>(w), d);
      // Closes the dialog if the test left it open; DoModal would not return otherwise.
      if (d.IsOpen()) d.Press(VK_ESCAPE);
    });
    CDuplicationChallenge dialog(nullptr, &base(), kChallenge);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  // Adds a race with every category (the filter opened at once left, then
  // "Toutes les Catégories"); `before` answers what comes after.
  static void Add(DialogDriver& d, int key = VK_F5) {
    // A second TestUser answers the boxes raised inside the handler of the first. Both answers
    // must be queued before F6, which does not come back until the add is over. F5 takes every
    // category, while Escape gives up the add.
    TestUser inner;
    inner.ExpectDialog("Filtrage des Concurrents", [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
    inner.ExpectDialog(W("Liste des Catégories"), [key](HWND w) { DialogDriver(w).Press(key); });
    d.Press(VK_F6);
    EXPECT_EQ(inner.Pending(), 0);
  }
  std::string Runs() {
    // Tps + 0 makes the database return a number whatever the type of the column, so both engines
    // give the same text.
    return Rows("Select Code_manche, Code_coureur, Tps + 0, Clt From Resultat_Manche Where Code_evenement = 100 Order By "
                "Code_manche, Code_coureur");
  }
  // Joins cells with commas and rows with bars, so one string comparison covers values, order and
  // row count. Text is converted from code page 1252 to UTF-8 to match the literals in this
  // source. If the query fails, the expectation reports it and the empty text comes back.
  std::string Rows(const std::string& sql) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(sql.c_str()));
    EXPECT_TRUE(t) << sql;
    std::string out;
    for (int r = 0; t && r < t->GetNbRows(); ++r) {
      out += r ? "|" : "";
      for (int c = 0; c < t->GetNbColumns(); ++c) out += (c ? "," : "") + cp1252::ToUtf8(t->GetStringAt(c, r).str());
    }
    return out;
  }
  // An add has to look into another event. This checks that the challenge is current again both as
  // the event code and in the loaded race record, since one could be restored without the other.
  void ExpectChallengeCurrent() {
    EXPECT_EQ(base().GetCodeEvenement(), kChallenge);
    EXPECT_EQ(base().GetTable("Epreuve")->GetRecord().GetString("Code_evenement").str(), "100");
  }
  // Makes the database refuse the writes that meet the condition, to see what is left after a
  // failure midway. The trigger has a fixed name, so a test that needs a second one, or needs to
  // write again, must drop it first.
  void Refuse(const std::string& table, const char* when, const std::string& condition) {
    engine().SetShowErrors(false);
    // SQLite takes the condition in the When clause of the trigger, the other engine in an If
    // inside its body, so the condition must read correctly in both places.
    if (IsSqlite())
      Run({"Create Trigger refus Before " + std::string(when) + " On " + table + " When " + condition +
           " Begin Select Raise(Abort, 'refus'); End"});
    else
      Run({"Create Trigger refus Before " + std::string(when) + " On " + table + " For Each Row Begin If " +
           condition + " Then Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End"});
  }
};

// Goes through the ways an add can end before anything is written. The three counts at the end are
// taken once for all of them, so a single stray row from one of them would show.
TEST_P(ChallengeDuplication, EmptyCodesUnknownEventsAndCancelledChoicesAddNothing) {
  Source(1, "Coupe A", 1, {{"A", "X", 50000, 0}});
  Open([&](CDuplicationChallenge&, DialogDriver& d) {
    EXPECT_TRUE(d.IsChecked(IDC_DCHA_MODE_TOTAL));
    EXPECT_FALSE(d.IsEnabled(IDC_DCHA_SUPPRIMER)) << "no race to delete";
    {
      // In a block of its own so that this TestUser is gone before Add creates the next one.
      TestUser inner;
      inner.Expect(IDOK, W("N° de Course Vide !"));
      d.Press(VK_F6);
      inner.Expect(IDOK, W("Aucune épreuve pour la course n°999 !"));
      // The race number is well formed but belongs to no event, so the refusal comes after the
      // lookup and the challenge must be current again.
      d.TypeInto(IDC_DCHA_COURSE_TOTAL, "999");
      d.Press(VK_F6);
      EXPECT_EQ(inner.Pending(), 0);
    }
    ExpectChallengeCurrent();
    d.TypeInto(IDC_DCHA_COURSE_TOTAL, "1");
    // Here the source race exists and the add goes as far as the category list before it is given
    // up.
    Add(d, VK_ESCAPE);
    ExpectChallengeCurrent();
    // The "Critère" option belongs to the total time: one run clears it.
    d.Click(IDC_DCHA_CRITERE);
    // Changing the mode must untick the option as well as disable it: a tick left behind would
    // still be there without the user being able to remove it.
    d.Click(IDC_DCHA_MODE_MANCHE);
    EXPECT_FALSE(d.IsChecked(IDC_DCHA_CRITERE));
    EXPECT_FALSE(d.IsEnabled(IDC_DCHA_CRITERE));
    EXPECT_FALSE(d.IsEnabled(IDC_DCHA_COURSE_TOTAL));
    EXPECT_TRUE(d.IsEnabled(IDC_DCHA_COURSE_MANCHE));
    EXPECT_TRUE(d.IsEnabled(IDC_DCHA_MANCHE));
    d.TypeInto(IDC_DCHA_COURSE_MANCHE, "1");
    TestUser inner;
    // The race number is given but the run number is not. The refusal comes before the filter and
    // category dialogs, for which no answer is queued.
    inner.Expect(IDOK, W("N° de Manche Vide !"));
    d.Press(VK_F6);
  });
  EXPECT_EQ(Rows("Select Count(*) From EpreuveEvenement_Challenge"), "0");
  EXPECT_EQ(Rows("Select Count(*) From Resultat Where Code_evenement = 100"), "0");
  EXPECT_EQ(Rows("Select Nombre_de_manche From Epreuve Where Code_evenement = 100"), "0");
}

TEST_P(ChallengeDuplication, RacesAreNumberedInOrderFromTheirSourceWithTheirResultsAsRuns) {
  // By times A 50.00, B 51.00, C 52.00, D 53.00: with the criterion, the A's
  // come first, each keeping its order.
  Source(1, "Coupe A", 1,
         {{"A1", "A", 50000, 0}, {"B2", "B", 51000, 0}, {"A3", "A", 52000, 0}, {"B4", "B", 53000, 0}});
  Source(2, "Coupe B", 2, {{"A1", "A", 40000, 61000}, {"B2", "B", 41000, 60000}}, "A", "2027/02/03");
  Open([&](CDuplicationChallenge& dialog, DialogDriver& d) {
    // The race in total time is ranked by criterion: by time the order is A1, B2, A3, B4, and with
    // the A's first it becomes A1, A3, B2, B4.
    d.TypeInto(IDC_DCHA_COURSE_TOTAL, "1");
    // The apostrophe must reach the table intact, which it does if the insert doubles it.
    d.TypeInto(IDC_DCHA_COMMENTAIRE, "L'Alpe");
    d.Click(IDC_DCHA_CRITERE);
    Add(d);
    ExpectChallengeCurrent();
    EXPECT_EQ(dialog.Races()->GetNbRows(), 1);
    d.Click(IDC_DCHA_MODE_MANCHE);
    d.TypeInto(IDC_DCHA_COURSE_MANCHE, "2");
    // Run 2 is the telling choice: B2 leads it with 60,000 against 61,000, while in run 1 A1 was
    // ahead with 40,000 against 41,000. The ranks expected below therefore prove which run was
    // taken.
    d.TypeInto(IDC_DCHA_MANCHE, "2");
    // The comment of the first race is erased so that the second is stored without one.
    d.TypeInto(IDC_DCHA_COMMENTAIRE, "");
    Add(d);
    ExpectChallengeCurrent();
    EXPECT_EQ(dialog.Races()->GetNbRows(), 2);
    EXPECT_EQ(dialog.m_grid.GetRowCount(), 3) << "a heading and the two races";
    SavePicture(d.Window(), "duplication_challenge.png");
  });
  // Each race keeps the code and name of its source event, and the source date comes back with the
  // day first. The races are numbered by the order of the adds.
  EXPECT_EQ(Rows("Select Code_evenement, Code_epreuve, Extra_Commentaire, Ev_Code, Ev_Nom, Code_activite, "
                 "Code_discipline, Date_epreuve, Fichier_transfert From EpreuveEvenement_Challenge Order By "
                 "Code_epreuve"),
            "100,1,L'Alpe,1,Coupe A,ALP,SL,12/01/2027,AMBT01|100,2,,2,Coupe B,ALP,SL,03/02/2027,AMBT02");
  EXPECT_EQ(Runs(),
            "1,A1,50000,1|1,A3,52000,2|1,B2,51000,3|1,B4,53000,4|"
            "2,A1,61000,2|2,B2,60000,1");
  // A1 and B2 ran in both sources but are entered once in the challenge; what they did in each
  // race is in the runs.
  EXPECT_EQ(Rows("Select Code_coureur From Resultat Where Code_evenement = 100 Order By Code_coureur"),
            "A1|A3|B2|B4");
  // One run per race gathered, although the second source had two runs of its own.
  EXPECT_EQ(Rows("Select Nombre_de_manche From Epreuve Where Code_evenement = 100"), "2");
}

// (Critere, Clt) of rows a, b, c ... and the new Clt of each.
TEST(ChallengeCriterion, RanksEachCriterionInTurnKeepingTheOrderByRank) {
  // In the first case the A's hold ranks 1 and 3 and become 1 and 2, then the B's with 2 and 4
  // become 3 and 4. In the second, two equal ranks stay equal and the next is 3, not 2. In the
  // third the A goes ahead of a B that was ranked before it.
  const struct {
    std::vector<std::pair<const char*, int>> rows;
    const char* ranks;
  } cases[] = {
      {{{"A", 1}, {"B", 2}, {"A", 3}, {"B", 4}}, "a=1 b=3 c=2 d=4"},
      {{{"A", 1}, {"A", 1}, {"B", 3}}, "a=1 b=1 c=3"},
      {{{"B", 1}, {"A", 2}}, "a=2 b=1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ranks);
    // A table in memory is enough because the ranking reads and writes the columns alone, with no
    // database.
    CSqlTableChrono t = MemoryTable({"Code_coureur:c", "Critere:c", "Clt:r"});
    for (const auto& [critere, clt] : c.rows) {
      // Taken before the row is added, so it is the index of the new row and also gives its
      // letter.
      const int r = t.GetNbRows();
      t.AddRow();
      t.SetString("Code_coureur", r, std::string(1, static_cast<char>('a' + r)).c_str());
      t.SetString("Critere", r, critere);
      t.SetLong("Clt", r, clt);
    }
    CDuplicationChallenge::RankByCritere(t);
    // The ranking may leave the rows in another order; sorting by code makes the text comparable.
    t.Sort("Code_coureur");
    std::string out;
    for (int r = 0; r < t.GetNbRows(); ++r)
      out += (r ? " " : "") + t.GetString("Code_coureur", r).str() + "=" + t.GetString("Clt", r).str();
    EXPECT_EQ(out, c.ranks);
  }
}

TEST_P(ChallengeDuplication, ADeleteRenumbersTheLaterRacesAndRunsOrChangesNothing) {
  // The races are inserted directly instead of through the dialog, so the run count has to be set
  // by hand to match the four of them.
  Run({"Update Epreuve Set Nombre_de_manche = 4 Where Code_evenement = 100"});
  for (int k = 1; k <= 4; ++k) {
    const std::string n = std::to_string(k);
    // Race k comes from event 10 + k and its run lasts k x 1,000 ms. Each row can thus still be
    // recognised after its number has changed.
    Run({"Insert Into EpreuveEvenement_Challenge (Code_evenement, Code_epreuve, Ev_Code) Values (100, " + n + ", 1" +
             n + ")",
         "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps) Values (100, 'X', " + n + ", " +
             n + "000)"});
  }
  const std::string before = Rows("Select Code_epreuve, Ev_Code From EpreuveEvenement_Challenge Order By Code_epreuve");
  // Runs the same deletion three times: answered No, refused by the database, and carried out. A
  // message is expected in the refused case alone, and the challenge must be current after each.
  auto deleteSecond = [&](int answer, const char* message) {
    Open([&](CDuplicationChallenge& dialog, DialogDriver& d) {
      // Row 0 is the heading, so row 2 is the second race.
      dialog.m_grid.SetFocusCell(2, 0);
      dialog.UpdateDeleteButton();
      EXPECT_TRUE(d.IsEnabled(IDC_DCHA_SUPPRIMER));
      TestUser inner;
      inner.Expect(answer, W("Confirmation Suppression de cette épreuve ?"));
      if (message) inner.Expect(IDOK, W(message));
      d.Press(VK_F8);
      EXPECT_EQ(inner.Pending(), 0);
      ExpectChallengeCurrent();
    });
  };
  deleteSecond(IDNO, nullptr);
  EXPECT_EQ(Rows("Select Code_epreuve, Ev_Code From EpreuveEvenement_Challenge Order By Code_epreuve"), before);

  // The third statement refused: the race and its run are still there.
  Refuse("EpreuveEvenement_Challenge", "Update", IsSqlite() ? "1" : "1 = 1");
  deleteSecond(IDYES, "Suppression de l'épreuve refusée par la base : rien n'a été modifié !");
  EXPECT_EQ(Rows("Select Code_epreuve, Ev_Code From EpreuveEvenement_Challenge Order By Code_epreuve"), before);
  // All four runs with their own times show that the run deleted before the refusal came back and
  // that the later ones were not renumbered.
  EXPECT_EQ(Rows("Select Code_manche, Tps + 0 From Resultat_Manche Order By Code_manche"),
            "1,1000|2,2000|3,3000|4,4000");
  EXPECT_EQ(Rows("Select Nombre_de_manche From Epreuve Where Code_evenement = 100"), "4");
  // The trigger refuses every update of the table, so the real deletion needs it gone.
  Run({"Drop Trigger refus"});

  deleteSecond(IDYES, nullptr);
  // Races 3 and 4 move down to 2 and 3 and bring their sources 13 and 14 with them. The runs move
  // in step, so race 2 now goes with the time of 3,000; renumbering one table without the other
  // would tie races to the wrong results.
  EXPECT_EQ(Rows("Select Code_epreuve, Ev_Code From EpreuveEvenement_Challenge Order By Code_epreuve"),
            "1,11|2,13|3,14");
  EXPECT_EQ(Rows("Select Code_manche, Tps + 0 From Resultat_Manche Order By Code_manche"), "1,1000|2,3000|3,4000");
  EXPECT_EQ(Rows("Select Nombre_de_manche From Epreuve Where Code_evenement = 100"), "3");
}

// A refused result row takes the race row and the run count back with it.
TEST_P(ChallengeDuplication, ARefusedResultLeavesTheChallengeAsItWas) {
  Source(1, "Coupe A", 1, {{"A1", "A", 50000, 0}, {"B2", "B", 51000, 0}});
  // The refusal is limited to B2, so the race row and A1 can be written before the add fails. That
  // makes the empty tables at the end a proof that the whole add was taken back.
  Refuse("Resultat_Manche", "Insert", "New.Code_evenement = 100 And New.Code_coureur = 'B2'");
  Open([&](CDuplicationChallenge& dialog, DialogDriver& d) {
    d.TypeInto(IDC_DCHA_COURSE_TOTAL, "1");
    TestUser inner;
    // The answers are written out because Add has no place for the refusal box that follows them.
    inner.ExpectDialog("Filtrage des Concurrents", [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
    inner.ExpectDialog(W("Liste des Catégories"), [](HWND w) { DialogDriver(w).Press(VK_F5); });
    inner.Expect(IDOK, W("Insertion de l'épreuve refusée par la base : rien n'a été modifié !"));
    d.Press(VK_F6);
    EXPECT_EQ(inner.Pending(), 0);
    // The list in the dialog must be empty as well, not just the database table.
    EXPECT_EQ(dialog.Races()->GetNbRows(), 0);
    ExpectChallengeCurrent();
  });
  EXPECT_EQ(Rows("Select Count(*) From EpreuveEvenement_Challenge"), "0");
  EXPECT_EQ(Rows("Select Count(*) From Resultat Where Code_evenement = 100"), "0");
  EXPECT_EQ(Rows("Select Count(*) From Resultat_Manche Where Code_evenement = 100"), "0");
  EXPECT_EQ(Rows("Select Nombre_de_manche From Epreuve Where Code_evenement = 100"), "0");
}

// The grid asks its parent before and after an edit: an answer of 0 or more allows it, a negative
// one refuses. The first question tells which cells may be typed into, and the second is where the
// new text is written to the database.
TEST_P(ChallengeDuplication, OnlyTheFreeTextCellsAreTypedIntoAndTheirQuotesAreDoubled) {
  Run({"Insert Into EpreuveEvenement_Challenge (Code_evenement, Code_epreuve, Ev_Code, Date_epreuve) Values (100, 1, "
       "7, '2027/01/12')"});
  Open([&](CDuplicationChallenge& dialog, DialogDriver&) {
    CGridCtrlTable& grid = dialog.m_grid;
    // Columns are looked up by name so the test does not depend on their order; -1 stays if one is
    // missing, and the assertions below then stop the handler.
    int comment = -1, date = -1;
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      if (grid.GetColumnName(c) == "Extra_Commentaire") comment = c;
      if (grid.GetColumnName(c) == "Date_epreuve") date = c;
    }
    ASSERT_GE(comment, 0);
    ASSERT_GE(date, 0);
    EXPECT_EQ(grid.GetItemText(0, comment), "Commentaire");
    EXPECT_EQ(grid.GetItemText(0, date), "Date");
    EXPECT_GE(grid.SendMessageToParent(1, comment, GVN_BEGINLABELEDIT), 0);
    EXPECT_LT(grid.SendMessageToParent(1, date, GVN_BEGINLABELEDIT), 0);
    EXPECT_LT(grid.SendMessageToParent(0, comment, GVN_BEGINLABELEDIT), 0) << "not the heading";
    // Emptied so that the last statement in the log is the one sent by this edit.
    Database().Sent().clear();
    // Setting the text by code sends no notification, so the end of the edit is announced by hand.
    grid.SetItemText(1, comment, "L'Alpe");
    EXPECT_GE(grid.SendMessageToParent(1, comment, GVN_ENDLABELEDIT), 0);
    // The exact statement is compared on SQLite; for the other engine the stored text read at the
    // end has to do.
    if (IsSqlite()) {
      ASSERT_FALSE(Sent().empty());
      EXPECT_EQ(Sent().back(), "Update EpreuveEvenement_Challenge Set Extra_Commentaire = 'L''Alpe' Where "
                               "Code_evenement = 100 And Code_epreuve = 1");
    }
    Refuse("EpreuveEvenement_Challenge", "Update", IsSqlite() ? "1" : "1 = 1");
    grid.SetItemText(1, comment, "Val");
    EXPECT_LT(grid.SendMessageToParent(1, comment, GVN_ENDLABELEDIT), 0) << "refused by the database";
  });
  // The second text was refused, so the first is still stored, with a single apostrophe.
  EXPECT_EQ(Rows("Select Extra_Commentaire From EpreuveEvenement_Challenge"), "L'Alpe");
}

// ---- trophies

class ChallengeTrophies : public ChallengeDuplication {
 protected:
  void SetUp() override {
    ChallengeDuplication::SetUp();
    // The inherited SetUp may have skipped or failed, and its return does not stop this one.
    if (IsSkipped() || HasFatalFailure()) return;
    // The instructors' trophy: the "MEMO" races of the season tagged "QLM"
    // (12 before 11 by date), "BSB-QLM" its series; 14 of another grouping
    // and 15 of another season are none of them.
    Source(11, "Memo 11", 1, {}, "MEMO", "2027/01/20", "QLM Val");
    Source(12, "Memo 12", 1, {}, "MEMO", "2027/01/10", "QLM");
    Source(13, "Memo 13", 1, {}, "MEMO", "2027/01/15", "BSB-QLM");
    Source(14, "Memo 14", 1, {}, "CLUBKLE", "2027/01/16", "QLM");
    Source(15, "Memo 15", 1, {}, "MEMO", "2027/01/17", "QLM");
    // Source writes every event with the season 2027, so this one is moved to 2026 afterwards.
    // Everything else about it would qualify.
    Run({"Update Epreuve Set Code_saison = '2026' Where Code_evenement = 15"});
    Person(11, "MON1", "M", "SE", "ESF Arc", 50000);
    // A blank diploma given as a space and one given as an empty string, as in event 12, must be
    // treated alike.
    Person(11, "MON2", "M", " ", "", 51000);
    Person(11, "MON9", "M", "", "", 52000);
    Person(11, "MON3", "F", "STAGIAIRE", "ESF Arc", 53000);
    // The fastest in the race but with a code of another prefix, so an entrant left out of the
    // instructors' trophy whatever the time.
    Person(11, "VSN5", "M", "", "", 49000);
    Person(12, "MON2", "M", "", "ESF Tignes", 40000);
    Person(13, "MON2", "M", "MF", "ESF Val", 30000);
    Person(13, "MON1", "M", "SE", "ESF Arc", 31000);
    Person(14, "MON2", "M", "MF", "ESF Val", 30000);
    Person(15, "MON2", "M", "MF", "ESF Val", 30000);
    // Matric 2 and 3 stand for the codes MON2 and MON3. MON9 is deliberately absent, to show what
    // happens to an instructor the register does not have.
    Run({"Insert Into Moniteur (Matric, Nom, Sexe, Diplome, Ecole) Values (2, 'Deux', 'M', 'MF', 'ESF Val')",
         "Insert Into Moniteur (Matric, Nom, Sexe, Diplome, Ecole) Values (3, 'Trois', 'F', 'SA', 'ESF Les Arcs')"});
    // The tour: the "CLUBKLE" races tagged "KST", 22 before 21.
    Source(21, "Tour 21", 1, {}, "CLUBKLE", "2027/02/01", "KST");
    Source(22, "Tour 22", 1, {}, "CLUBKLE", "2027/01/05", "KST 2");
    Person(21, "VSN5", "M", "", "", 50000);
    Person(21, "KLE7", "F", "", "", 51000);
    // MON2 and EXT1 ran this race too but have neither of the two prefixes the tour keeps.
    Person(21, "MON2", "M", "", "", 52000);
    Person(21, "EXT1", "M", "", "", 53000);
    Person(22, "KLE7", "F", "", "", 40000);
  }
  // Enters a competitor with a group and a team, which Source does not fill in, and gives a single
  // time in run 1. All are seniors, so the category plays no part in who is kept.
  void Person(int event, const char* code, const char* sexe, const char* groupe, const char* equipe, int ms) {
    const std::string ev = std::to_string(event);
    Run({"Insert Into Resultat (Code_evenement, Code_coureur, Nom, Prenom, Sexe, An, Categ, Groupe, Equipe) Values (" +
             ev + ", '" + code + "', '" + code + "', 'P', '" + sexe + "', 1990, 'SEN', '" + groupe + "', '" + equipe +
             "')",
         "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (" + ev + ", '" +
             code + "', 1, " + std::to_string(ms) + ")"});
  }
  // The trophy of that button run on a challenge of that name.
  void Trophy(const char* nom, UINT button, const char* question, const char* refusal = nullptr) {
    // The name is stored before the dialog opens, because the trophy takes its rules from the name
    // of the challenge. It is placed in the SQL as it is and must hold no quote.
    Run({"Update Evenement Set Nom = '" + std::string(nom) + "' Where Code = 100"});
    Open([&](CDuplicationChallenge&, DialogDriver& d) {
      TestUser inner;
      // The question comes first, and a refusal by the database is reported after it within the
      // same click.
      inner.Expect(IDYES, W(question));
      if (refusal) inner.Expect(IDOK, W(refusal));
      d.Click(static_cast<int>(button));
      EXPECT_EQ(inner.Pending(), 0);
      ExpectChallengeCurrent();
    });
  }
  // Pairs of race number and source event, which show both the choice of races and their order.
  std::string Gathered() {
    return Rows("Select Code_epreuve, Ev_Code From EpreuveEvenement_Challenge Where Code_evenement = 100 Order By "
                "Code_epreuve");
  }
  // Who was kept in each run, without times, since a trophy is about the selection.
  std::string Entrants() {
    return Rows("Select Code_manche, Code_coureur From Resultat_Manche Where Code_evenement = 100 Order By "
                "Code_manche, Code_coureur");
  }
  // Leaves the run count of the race alone, so the next trophy has to set it rather than add to
  // it.
  void Clear() {
    Run({"Delete From EpreuveEvenement_Challenge", "Delete From Resultat Where Code_evenement = 100",
         "Delete From Resultat_Manche Where Code_evenement = 100"});
  }
};

TEST_P(ChallengeTrophies, TheNameOfTheChallengeSaysWhoCountsAndWhichRaces) {
  const char* const kQuestion = "Confirmation traitement Trophée QLM ?";
  // The races depend on the series and the entrants on sex and diploma, each worked out
  // separately: the women graduates gather both races although no entrant remains. The name is
  // recognised with or without accents and capitals. The last case takes event 13 alone, the one
  // tagged as the series.
  const struct {
    const char* nom;
    const char* races;
    const char* entrants;
  } cases[] = {
      // Men graduates: MON1 is a trainee, VSN5 no instructor, MON3 a woman.
      {"Trophée QLM Homme", "1,12|2,11", "1,MON2|2,MON2|2,MON9"},
      // Women graduates: MON3 is a trainee (her diploma from the register).
      {"TROPHEE QLM DAME", "1,12|2,11", ""},
      {"TROPHEE QLM STAGIAIRE DAME", "1,12|2,11", "2,MON3"},
      {"TROPHEE QLM STAGIAIRE HOMME", "1,12|2,11", "2,MON1"},
      // The word at the start does not count.
      {"STAGIAIRE HOMME", "1,12|2,11", "1,MON2|2,MON2|2,MON9"},
      {"TROPHEE QLM BANK-SLALOM-BOARDER HOMME", "1,13", "1,MON2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nom);
    Clear();
    Trophy(W(c.nom).c_str(), IDC_DCHA_QLM, kQuestion);
    EXPECT_EQ(Gathered(), c.races);
    EXPECT_EQ(Entrants(), c.entrants);
  }
  // A blank diploma and school come from the register; an instructor it does
  // not know keeps what the entry had.
  Clear();
  Trophy("TROPHEE QLM HOMME", IDC_DCHA_QLM, kQuestion);
  // MON2's entry in 12 names another school, yet the row ends with the diploma and school of the
  // register. MON9 is not in it and keeps its two blanks.
  EXPECT_EQ(Rows("Select Code_coureur, Groupe, Equipe From Resultat Where Code_evenement = 100 Order By "
                 "Code_coureur"),
            "MON2,MF,ESF Val|MON9,,");
  // The count is set from the races present: adding to it over the trophies run so far would have
  // given 13.
  EXPECT_EQ(Rows("Select Nombre_de_manche From Epreuve Where Code_evenement = 100"), "2");
  // Run again, it adds nothing: its races are already there.
  Trophy("TROPHEE QLM HOMME", IDC_DCHA_QLM, kQuestion);
  EXPECT_EQ(Gathered(), "1,12|2,11");
  // The same three as after the first pass: MON2 in run 1, MON2 and MON9 in run 2.
  EXPECT_EQ(Rows("Select Count(*) From Resultat_Manche Where Code_evenement = 100"), "3");
}

TEST_P(ChallengeTrophies, TheTourKeepsTheFederationAndSchoolCompetitorsOfItsRacesByDate) {
  Trophy("TROPHEE KST", IDC_DCHA_KST, "Confirmation traitement Trophée KLE-SKI-TOUR ?");
  // Event 22 is dated before 21 and becomes race 1, though its code is higher.
  EXPECT_EQ(Gathered(), "1,22|2,21");
  EXPECT_EQ(Entrants(), "1,KLE7|2,KLE7|2,VSN5");
  Trophy("TROPHEE KST", IDC_DCHA_KST, "Confirmation traitement Trophée KLE-SKI-TOUR ?");
  EXPECT_EQ(Gathered(), "1,22|2,21") << "a second run adds nothing";
}

// A trophy is one operation: a refused race takes the others back.
TEST_P(ChallengeTrophies, ARefusedRaceTakesTheWholeTrophyBack) {
  // The first race goes in and the second is refused, so the trophy fails when part of it is
  // already written.
  Refuse("EpreuveEvenement_Challenge", "Insert", "New.Code_epreuve = 2");
  Trophy("TROPHEE QLM HOMME", IDC_DCHA_QLM, "Confirmation traitement Trophée QLM ?",
         "Importation du Trophée QLM refusée par la base : rien n'a été modifié !");
  // Race 1 was accepted by the database and must still be gone, along with its entrants and the
  // run count.
  EXPECT_EQ(Gathered(), "");
  EXPECT_EQ(Entrants(), "");
  EXPECT_EQ(Rows("Select Nombre_de_manche From Epreuve Where Code_evenement = 100"), "0");
}

}  // namespace

// ChallengeCriterion is a plain TEST and does not depend on this.
NIVALO_BOTH_ENGINES(ChallengeDuplication);
// A suite of its own: deriving from the other fixture shares its helpers, not its tests or its
// instantiation.
NIVALO_BOTH_ENGINES(ChallengeTrophies);
