// The competitor entry on the federation cloud database (the loopback cloud
// service over the test's MariaDB database): the user's scope over the list,
// the journal of what the user wrote, and a code's rename without
// transactions, told table by table.
#include <gtest/gtest.h>

#include "competitors/CompetitorCodes.h"
#include "tests/support/CloudFixture.h"
#include "tests/competitors/ConcurFixture.h"

namespace {

// Reads the competitor list as the dialog loads it, so the scope tests need no window. The user is
// chosen beforehand with Cloud(type, committees).
class ConcurCloud : public OnCloud<ConcurTest> {
 protected:
  // DoModal is not called: the object is built, LoadResultat fills its table and the codes are
  // joined in table order. What the user may see is therefore checked on the load itself, before a
  // grid shows it. An empty table gives an empty string.
  std::string Listed() {
    CConcur c(nullptr, &base());
    c.LoadResultat();
    CSqlTable* t = c.Resultat();
    std::string out;
    for (int r = 0; r < t->GetNbRows(); ++r) out += (r ? "," : "") + t->GetString("Code_coureur", r).str();
    return out;
  }
};

// The event belongs to committee 05 and the user to 01 and 02, so VSN3 of committee 03 is left
// out, while VSN4 passes with the code EQ although the user's list does not name it.
TEST_P(ConcurCloud, ARegionalCommitteeSeesItsCommitteesAndTheTeams) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "A", "a", 2011, "01");
  Person("VSN2", "B", "b", 2011, "02");
  Person("VSN3", "C", "c", 2011, "03");
  Person("VSN4", "D", "d", 2011, "EQ");
  Run({"Update Evenement Set Code_comite = '05'"});
  // Event() has already loaded the event with committee 01. The Update changes the database row,
  // so the event is loaded again after each one for base() to hold the new values.
  ASSERT_TRUE(base().LoadEvenement(1));
  Cloud("CR", "01, 02");
  EXPECT_EQ(Listed(), "VSN1,VSN2,VSN4");
  // The committee's own event, closed entries, the federation: everything.
  Run({"Update Evenement Set Code_comite = '01'"});
  ASSERT_TRUE(base().LoadEvenement(1));
  EXPECT_EQ(Listed(), "VSN1,VSN2,VSN3,VSN4");
  // With committee 05 back, VSN3 would be hidden again; the closed entries alone bring it back
  // here.
  Run({"Update Evenement Set Code_comite = '05', Etat_inscription = 1"});
  ASSERT_TRUE(base().LoadEvenement(1));
  EXPECT_EQ(Listed(), "VSN1,VSN2,VSN3,VSN4");
  // Entries are open again and the committee is still 05, so the full list that follows comes from
  // the user's type VSN.
  Run({"Update Evenement Set Etat_inscription = 0"});
  ASSERT_TRUE(base().LoadEvenement(1));
  Cloud("VSN", "");
  EXPECT_EQ(Listed(), "VSN1,VSN2,VSN3,VSN4");
  EXPECT_EQ(Rows("Select Count(*) From Resultat"), "4") << "nothing removed from the database";
}

// The reset of the times deletes what the user may see: the runs of the
// listed competitors, the duels between them alone.
TEST_P(ConcurCloud, TheResetOfTheTimesKeepsWhatTheUserDoesNotSee) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "A", "a", 2011, "01");
  Person("VSN2", "B", "b", 2011, "02");
  Person("VSN3", "C", "c", 2011, "03");
  Run({"Update Evenement Set Code_comite = '05'", "Update Resultat Set Tps = 60000"});
  // Each competitor gets one timed run, so the reset has something to delete or keep for each of
  // them.
  for (const char* code : {"VSN1", "VSN2", "VSN3"})
    Run({std::string("Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, '") +
         code + "', 1, 60000)"});
  // Duel 1 is between two competitors the user sees; duel 2 opposes VSN1 to VSN3, whom the user
  // does not see, and must survive the reset.
  Run({"Insert Into Resultat_Parallele (Code_evenement, Code_tour, Code_niveau, Code_sequence, Code_coureur1, "
       "Code_coureur2) Values (1, 1, 1, 1, 'VSN1', 'VSN2')",
       "Insert Into Resultat_Parallele (Code_evenement, Code_tour, Code_niveau, Code_sequence, Code_coureur1, "
       "Code_coureur2) Values (1, 1, 1, 2, 'VSN1', 'VSN3')"});
  ASSERT_TRUE(base().LoadEvenement(1));
  Cloud("CR", "01, 02");
  TestUser user;
  RunDialog([&](CConcur& c, DialogDriver&) { c.ResetTimes(); }, user,
            {{IDYES, "Confirmation de la Remise à Zéro des Temps ? "}, {IDOK, "Remise à Zéro des Temps effectuée !"}});
  EXPECT_EQ(Rows("Select Code_coureur From Resultat_Manche"), "VSN3");
  EXPECT_EQ(Rows("Select Code_sequence From Resultat_Parallele"), "2");
  // VSN1 and VSN2 have lost their time (Is Null gives 1), while VSN3 keeps its 60000.
  EXPECT_EQ(Rows("Select Code_coureur, Tps Is Null From Resultat Order By 1"), "VSN1,1|VSN2,1|VSN3,0");
}

TEST_P(ConcurCloud, WhatTheUserWritesIsJournalled) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Cloud("VSN", "");
  TestUser user;
  RunDialog(
      [&](CConcur&, DialogDriver& d) {
        d.TypeInto(IDC_CONCUR_NUMERO, "5");
        d.TypeInto(IDC_CONCUR_NOM, "MARTIN");
        d.TypeInto(IDC_CONCUR_PRENOM, "Paul");
        d.TypeInto(IDC_CONCUR_SEXE, "M");
        d.Press(VK_F5);
      },
      user);
  // The local engine is made current again before the journal is read back from the database.
  theSqlDriver.SetCurrentEngine(m_local);
  // The typed number 5 is journalled under the full code VSN5, and the identity joins name and
  // first name. The date is tested for presence alone, so the expected text does not depend on the
  // clock.
  EXPECT_EQ(Rows("Select Code_coureur, Identite, Type_action, Utilisateur, Date_action Is Not Null From "
                 "Resultat_Journal"),
            "VSN5,MARTIN Paul," + W("Création") + ",dupont,1");
}

TEST_P(ConcurCloud, ARenameWithoutTransactionsSaysWhatItWrote) {
  ASSERT_NO_FATAL_FAILURE(Event());
  for (const char* table : {"Resultat", "Resultat_Adresse", "Resultat_Qualif"})
    Run({std::string("Insert Into ") + table + " (Code_evenement, Code_coureur) Values (1, 'VSN1')"});
  Person("VSN2", "B", "b");
  // The trigger refuses the update of VSN1's row in Resultat_Qualif, so the rename breaks off at
  // that table, after others have been written.
  Run({"Create Trigger refus Before Update On Resultat_Qualif For Each Row Begin If Old.Code_coureur = 'VSN1' Then "
       "Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End"});
  CSqlCloud& cloud = Cloud("VSN", "");
  // VSN2 already has an entry, so the call stops before writing; the next call still finds VSN1 in
  // its tables.
  EXPECT_EQ(RenameCompetitorCode(&cloud, 1, "VSN1", "VSN2").outcome, CodeRename::Taken) << "checked first";
  const CodeRename r = RenameCompetitorCode(&cloud, 1, "VSN1", "VSN9");
  EXPECT_EQ(r.outcome, CodeRename::Failed);
  // A table counts as written once its update has run, even with no row to change: Resultat_Manche
  // holds nothing for VSN1 here and is still among the seven.
  EXPECT_EQ(r.written.size(), 7u);
  EXPECT_EQ(r.Message("VSN9"),
            W("Changement de code interrompu : seules les tables Resultat, Resultat_Manche, Resultat_Inter, "
              "Resultat_Saut, Resultat_Notation, Resultat_Equipe, Resultat_Adresse ont été modifiées ! "));
  theSqlDriver.SetCurrentEngine(m_local);
  // Nothing is rolled back: the address row carries the new code and the qualification row still
  // the old one, which is the state the message describes.
  EXPECT_EQ(Rows("Select Code_coureur From Resultat_Adresse"), "VSN9");
  EXPECT_EQ(Rows("Select Code_coureur From Resultat_Qualif"), "VSN1");
}

TEST_P(ConcurCloud, ClosedEntriesLockTheKeysTheBoxAndTheCells) {
  EventSpec e;
  e.etat = "5";  // closed, with the registration box
  ASSERT_NO_FATAL_FAILURE(Event(e));
  Person("VSN1", "A", "a");
  Cloud("VSN", "");
  TestUser user;
  RunDialog(
      [&](CConcur& c, DialogDriver& d) {
        for (UINT id : {IDC_CONCUR_AJOUTER, IDC_CONCUR_SUPPRIMER, IDC_CONCUR_RECH_LISTE, IDC_CONCUR_RAZ,
                        IDC_CONCUR_OUTILS})
          EXPECT_FALSE(d.IsEnabled(id)) << id;
        // The form is filled as for a valid entry, then the keys are pressed, since disabled
        // buttons alone would not prove that the keyboard is locked too.
        d.TypeInto(IDC_CONCUR_NUMERO, "5");
        d.TypeInto(IDC_CONCUR_NOM, "MARTIN");
        d.TypeInto(IDC_CONCUR_SEXE, "M");
        d.Press(VK_F5);
        d.Press(VK_F3);
        // Row 2 is the first one below the two fixed rows, so F8 has a selected competitor to act
        // on.
        c.m_grid.SetSelectedRange(2, 1, 2, c.m_grid.GetColumnCount() - 1);
        d.Press(VK_F8);
        EXPECT_FALSE(c.WriteRegistration(0, RegistrationTicked));
        EXPECT_EQ(c.Resultat()->GetNbRows(), 1);
      },
      user);
  theSqlDriver.SetCurrentEngine(m_local);
  // The second column is null and prints as nothing after the comma: neither the keys nor
  // WriteRegistration changed the row.
  EXPECT_EQ(Rows("Select Code_coureur, Etat_inscription From Resultat"), "VSN1,");
  EXPECT_EQ(Rows("Select Count(*) From Resultat_Journal"), "0");
}

// The service runs the commands on a MariaDB database.
INSTANTIATE_TEST_SUITE_P(Engines, ConcurCloud, ::testing::Values(Engine::MySql), EngineName);

}  // namespace
