// Relay and team entry: the race settings it opens with and writes, teams
// added, modified and deleted (each in one transaction, the cached tables
// following only a write that went through), the grouping update, and the
// legs filled from the competitor grid.
#include <gtest/gtest.h>

#include "sources/GridAdherent.h"
#include "start/ValueDialogs.h"
#include "tests/competitors/RelayFixture.h"

namespace {

using Relay = RelayTest;

// The six texts of a leg of the form.
std::string Leg(DialogDriver& d, int i) {
  // Empty fields keep their commas, so an empty leg reads ",,,,," and a leg with just a name and
  // one point reads ",UN,,,,1". One comparison thus checks that nothing slipped into a
  // neighbouring field.
  std::string out;
  for (const int* ids : {CConcurRelais::kCodeIds, CConcurRelais::kNameIds, CConcurRelais::kSexIds,
                         CConcurRelais::kCategIds, CConcurRelais::kZoneIds, CConcurRelais::kPointIds})
    out += (ids == CConcurRelais::kCodeIds ? "" : ",") + d.Text(ids[i]).str();
  return out;
}

// Each case opens the dialog on a fresh race and checks the settings twice: in the members and
// fields while it is open, then in the row it wrote. The last part works on the race the final
// case left, which has 3 legs.
TEST_P(Relay, TheRaceSettingsItOpensWithAndWrites) {
  struct Case {
    const char* discipline;
    // This and the zone are pasted as SQL literals, so a text brings its own quotes and null goes
    // without. Without a row, or with a null count, the discipline decides: 4 legs for "REL", 2
    // for "TEA-SP".
    const char* equipe;  // "" for no row
    const char* zone;
    int legs;
    int grouping;
    const char* heading;
  } cases[] = {
      {"REL", "", "null", 4, 0, "Nation"},
      {"TEA-SP", "", "null", 2, 0, "Nation"},
      {"TEA-SP", "null", "'Club'", 2, 2, "Club"},
      {"REL", "3", "'Comité'", 3, 1, "Comité"},
      // Another letter case is no match.
      {"REL", "3", "'comité'", 3, 0, "Nation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.discipline) + " " + c.equipe + " " + c.zone);
    // Every opening writes an Epreuve_Nordique row. Left in place, the 4 legs written by the first
    // case would be there for the second, which needs no row in order to get its 2.
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Epreuve_Nordique", "Delete From Categorie",
         "Delete From Resultat"});
    ASSERT_NO_FATAL_FAILURE(Event(c.discipline, c.equipe, W(c.zone)));
    TestUser user;
    RunDialog(
        [&](CConcurRelais& r, DialogDriver& d) {
          EXPECT_EQ(r.m_nbRelais, c.legs);
          EXPECT_EQ(r.m_zoneGroupe, c.grouping);
          EXPECT_EQ(d.Text(IDC_RELAIS_ZONE_TITRE), CString(W(c.heading)));
          // The form has fields for four legs, whatever the race has. With 3 legs, indexes 0 to 2
          // are enabled and index 3 is not.
          for (int i = 0; i < 4; ++i) EXPECT_EQ(d.IsEnabled(CConcurRelais::kNameIds[i]), i < c.legs) << i;
        },
        user);
    // The heading is stored as the grouping, so the unmatched 'comité' of the last case ends up
    // replaced by "Nation" in the table.
    EXPECT_EQ(Rows("Select Equipe, Point_p, Zone_Groupe From Epreuve_Nordique Where Code_evenement = 1 And "
                   "Code_epreuve = 1"),
              std::to_string(c.legs) + ",0," + W(c.heading))
        << "written at opening";
  }
  // Leaving the number of legs applies it.
  TestUser user;
  // Moving the focus to the name field is what makes the dialog take the typed count, so each
  // check or message comes after a Focus. Leg C, open with the 3 legs of the last case, closes
  // when the count becomes 2.
  RunDialog(
      [&](CConcurRelais&, DialogDriver& d) {
        d.TypeInto(IDC_RELAIS_NOMBRE, "2");
        d.TypeInto(IDC_RELAIS_TOURS, "5");
        d.Focus(IDC_RELAIS_NOM);
        EXPECT_FALSE(d.IsEnabled(CConcurRelais::kNameIds[2]));
        // 30 is above the limit of 26 and gives the one message of the script. The count is then
        // typed again, so that the dialog closes on a valid value.
        d.TypeInto(IDC_RELAIS_NOMBRE, "30");
        d.Focus(IDC_RELAIS_NOM);
        d.TypeInto(IDC_RELAIS_NOMBRE, "2");
      },
      user, {{IDOK, "Nombre de Relais Incorrect (0 à 26) ! "}});
  // The laps field ends up in Point_p, which the openings above wrote as 0.
  EXPECT_EQ(Rows("Select Equipe, Point_p From Epreuve_Nordique"), "2,5");
}

// F5 copies the selected competitor into the current leg and moves on to the next one; F6 then
// writes the team and its legs. No team name or points are typed, so both must be derived from the
// legs.
TEST_P(Relay, RunnersFillTheLegsAndATeamIsWrittenWithThem) {
  ASSERT_NO_FATAL_FAILURE(Event("REL", "2"));
  TestUser user;
  RunDialog(
      [&](CConcurRelais& r, DialogDriver& d) {
        // This press gives the first box of the script, the one whose caption is checked after the
        // dialog has closed.
        d.Press(VK_F5);  // no competitor selected
        SelectRow(r.m_gridCompetitors, "Code_coureur", "VSN123456");
        d.Press(VK_F5);
        // The code loses its "VSN" prefix, since a leg keeps the bare number that goes into
        // Matric. The points come padded to six characters, hence the space before 12.50.
        EXPECT_EQ(Leg(d, 0), "123456,DUPONT Jean,M,U16,FRA, 12.50");
        EXPECT_EQ(r.m_relaisCourant, 1);
        SelectRow(r.m_gridCompetitors, "Code_coureur", "VSN222");
        d.Press(VK_F5);
        EXPECT_EQ(r.m_relaisCourant, 0) << "two legs: back to A";
        // The name and the points come from the legs.
        d.Press(VK_F6);
        EXPECT_EQ(d.Text(IDC_RELAIS_AJOUTER), "Ajouter (@F6@)");
        // A successful add empties the form and leaves it ready for another new team, as the
        // button's text shows.
        EXPECT_EQ(Leg(d, 0), ",,,,,");
        SavePicture(d.Window(), "concur_relais.png");
      },
      user, {{IDOK, "Aucune Ligne Coureur Sélectionnée !"}});
  EXPECT_EQ(user.Shown()[0].caption, "Information Coureur");
  // A leg without points counts 600: 12.50 for DUPONT plus 600 for MARTIN makes 612.50. The name
  // joins the legs' family names with "/".
  EXPECT_EQ(Rows("Select Code_coureur, Nom, Point From Resultat Where Code_coureur Like 'EQU%'"),
            "EQU1,DUPONT/MARTIN,612.50");
  // MARTIN's own points stay empty here; the 600 goes into the team's total and not into the leg.
  EXPECT_EQ(Rows("Select Numero, Matric, Nom, Sexe, Categ, Club, Point From Resultat_Equipe Order By Numero"),
            "A,123456,DUPONT Jean,M,U16,FRA,12.50|B,222,MARTIN Paul,M,U16,ITA,");
}

// The next number is the highest plus one, and gaps are not filled: after 1, 2 and 7 comes 8.
// Deleting EQU8 makes 7 the highest again, so the next team gets the same code and would pick up
// any time left under it.
TEST_P(Relay, NumbersFollowTheHighestAndADeletedTeamLeavesNothingBehind) {
  ASSERT_NO_FATAL_FAILURE(Event("REL", "2"));
  Team("EQU1", "UN");
  Team("EQU2", "DEUX");
  Team("EQU7", "SEPT");
  auto add = [&](CConcurRelais&, DialogDriver& d) {
    d.TypeInto(IDC_RELAIS_NOM, "NOUVELLE");
    d.Press(VK_F6);
  };
  {
    TestUser user;
    RunDialog(add, user);
  }
  EXPECT_EQ(Rows("Select Nom From Resultat Where Code_coureur = 'EQU8'"), "NOUVELLE");
  // The team got times and results; deleting it removes them all.
  Run({"Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, 'EQU8', 1, "
       "60000)",
       "Insert Into Resultat_Inter (Code_evenement, Code_coureur, Code_manche, Code_inter, Tps_chrono) Values (1, "
       "'EQU8', 1, 1, 30000)",
       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, 'EQU7', 1, "
       "70000)"});
  {
    TestUser user;
    RunDialog(
        [&](CConcurRelais& r, DialogDriver& d) {
          // With no team selected F7 gives a message and deletes nothing; once EQU8 is selected it
          // asks for a confirmation, which the script answers with yes.
          d.Press(VK_F7);
          SelectRow(r.m_gridTeams, "Code_coureur", "EQU8");
          EXPECT_EQ(d.Text(IDC_RELAIS_AJOUTER), "Modifier (@F6@)");
          d.Press(VK_F7);
          EXPECT_EQ(RowOf(r.m_gridTeams, "Code_coureur", "EQU8"), -1);
        },
        user, {{IDOK, "Aucune Ligne Selectionnée ! "}, {IDYES, "Confirmation Suppression de cette Equipe ? "}});
  }
  // Both tables must be checked, as EQU8 had a row in each: a time for the run and an intermediate
  // one.
  EXPECT_EQ(Rows("Select Code_coureur From Resultat_Manche"), "EQU7");
  EXPECT_EQ(Rows("Select count(*) From Resultat_Inter"), "0");
  {
    TestUser user;
    RunDialog(add, user);
  }
  EXPECT_EQ(Rows("Select Code_coureur From Resultat Where Nom = 'NOUVELLE'"), "EQU8");
  EXPECT_EQ(Rows("Select count(*) From Resultat_Manche Where Code_coureur = 'EQU8'"), "0") << "no inherited time";
}

// Team numbers go past 32 bits as texts; a runner code beyond the column's
// range is refused, where it was stored wrapped.
TEST_P(Relay, TeamNumbersGoOnPastTheIntegersAndALegCodeMustFitItsColumn) {
  // 2147483647 is the largest signed 32-bit integer, so the two teams added after it must get
  // 2147483648 and 2147483649.
  ASSERT_NO_FATAL_FAILURE(Event("REL", "2"));
  Team("EQU2147483647", "GRANDE");
  TestUser user;
  RunDialog(
      [&](CConcurRelais&, DialogDriver& d) {
        d.TypeInto(IDC_RELAIS_NOM, "SUIVANTE");
        d.Press(VK_F6);
        d.TypeInto(IDC_RELAIS_NOM, "ENCORE");
        d.Press(VK_F6);
        d.TypeInto(IDC_RELAIS_NOM, "TROPLOIN");
        // One more than a signed 32-bit column can hold. The refusal comes before any write, so
        // TROPLOIN is missing from the teams read below.
        d.TypeInto(CConcurRelais::kCodeIds[0], "2147483648");
        d.Press(VK_F6);
      },
      user, {{IDOK, "Code du Relais A Incorrect ! "}});
  // The rows are sorted by name, which is why the codes do not come in rising order.
  EXPECT_EQ(Rows("Select Code_coureur, Nom From Resultat Where Code_coureur Like 'EQU%' Order By Nom"),
            "EQU2147483649,ENCORE|EQU2147483647,GRANDE|EQU2147483648,SUIVANTE");
  // The two teams added had no leg codes, so a Matric found here could come only from the refused
  // code, stored as some other number.
  EXPECT_EQ(Rows("Select count(*) From Resultat_Equipe Where Matric Is Not Null"), "0");
}

// The zones' update leaves no team selected: the form is a new team's, not
// the team it showed, which F6 would have added a second time.
TEST_P(Relay, TheZonesUpdateLeavesTheFormReadyForANewTeam) {
  // No grouping is given, so the update works on nations, as the text of its confirmation shows.
  ASSERT_NO_FATAL_FAILURE(Event("REL", "2"));
  Team("EQU1", "UN");
  TestUser user;
  RunDialog(
      [&](CConcurRelais& r, DialogDriver& d) {
        // The team is selected first so that the form holds something: the button must go from
        // "Modifier" back to "Ajouter" and the name must disappear.
        SelectRow(r.m_gridTeams, "Code_coureur", "EQU1");
        EXPECT_EQ(d.Text(IDC_RELAIS_AJOUTER), "Modifier (@F6@)");
        d.Click(IDC_RELAIS_MISE_A_JOUR);
        EXPECT_EQ(d.Text(IDC_RELAIS_AJOUTER), "Ajouter (@F6@)");
        EXPECT_EQ(d.Text(IDC_RELAIS_NOM), "") << "no team shown that F6 would add again";
        // Empty legs make no name: the empty team is refused.
        d.Press(VK_F6);
        // One leg named is enough, the empty one adding its "/".
        d.TypeInto(CConcurRelais::kNameIds[1], "DUPONT Lea");
        d.Press(VK_F6);
      },
      user, {{IDYES, "Confirmation de la Mise à Jour des Nations ? "}, {IDOK, "Nom de l'Equipe Vide ! "}});
  // Leg A is empty and leg B gives DUPONT, hence "/DUPONT". EQU1 appears once, so neither F6 wrote
  // "UN" again.
  EXPECT_EQ(Rows("Select Code_coureur, Nom From Resultat Where Code_coureur Like 'EQU%' Order By 1"),
            "EQU1,UN|EQU2,/DUPONT");
}

// The race has six legs while the form shows four, so E and F have rows but no fields. The teams
// are stored with four and two legs, which lets the test see both leftover texts and missing rows.
TEST_P(Relay, SixLegsAndATeamWithTwoLegsShownAfterAFullOne) {
  ASSERT_NO_FATAL_FAILURE(Event("REL", "6"));
  Team("EQU1", "PLEINE", {{"A", "A1", "C1"}, {"B", "B1", "C1"}, {"C", "C1", "C1"}, {"D", "D1", "C1"}});
  Team("EQU2", "DEMI", {{"A", "A2", "C2"}, {"B", "B2", "C2"}});
  TestUser user;
  RunDialog(
      [&](CConcurRelais& r, DialogDriver& d) {
        // The full team comes first on purpose: if selecting EQU2 did not clear legs C and D, the
        // names C1 and D1 would still be showing.
        SelectRow(r.m_gridTeams, "Code_coureur", "EQU1");
        EXPECT_EQ(d.Text(CConcurRelais::kNameIds[3]), "D1");
        SelectRow(r.m_gridTeams, "Code_coureur", "EQU2");
        EXPECT_EQ(d.Text(CConcurRelais::kNameIds[1]), "B2");
        EXPECT_EQ(d.Text(CConcurRelais::kNameIds[2]), "");
        EXPECT_EQ(d.Text(CConcurRelais::kNameIds[3]), "");
        // Modify: legs C to F are written, the team keeps its code.
        d.TypeInto(CConcurRelais::kNameIds[2], "TROIS");
        d.Press(VK_F6);
        // After the modification the form is a new team's again, so this F6 adds EQU3 instead of
        // changing EQU2.
        d.TypeInto(IDC_RELAIS_NOM, "NEUVE");
        for (int i = 0; i < 4; ++i) d.TypeInto(CConcurRelais::kNameIds[i], CString("L") + char('A' + i));
        d.Press(VK_F6);
      },
      user);
  // EQU2 had rows for A and B alone. Modifying it brings the legs up to the six of the race, those
  // without a name being written empty.
  EXPECT_EQ(Rows("Select Numero, Nom From Resultat_Equipe Where Code_coureur = 'EQU2' Order By Numero"),
            "A,A2|B,B2|C,TROIS|D,|E,|F,");
  EXPECT_EQ(Rows("Select Numero, Nom, Club From Resultat_Equipe Where Code_coureur = 'EQU3' Order By Numero"),
            "A,LA,|B,LB,|C,LC,|D,LD,|E,,|F,,");
  // The total covers the four named legs, 4 x 600 = 2400; with the empty E and F counted as well
  // it would be 3600.
  EXPECT_DOUBLE_EQ(std::atof(Rows("Select Point From Resultat Where Code_coureur = 'EQU3'").c_str()), 2400)
      << "four legs without points";
}

// A trigger refuses the row of leg B, so the other writes for the team can go through before or
// after it. Both tables must still end empty, and the grid and form must look as if F6 had not
// been pressed.
TEST_P(Relay, AFailedLegWriteLeavesNoTeam) {
  ASSERT_NO_FATAL_FAILURE(Event("REL", "2"));
  // The engines need different syntax for the same refusal. On SQLite, Raise(Abort) undoes just
  // the failing statement and leaves the transaction open, so the writes made before it go away
  // only through a rollback.
  if (IsSqlite())
    Run({"Create Trigger refus Before Insert On Resultat_Equipe When New.Numero = 'B' Begin Select Raise(Abort, "
         "'refus'); End"});
  else
    Run({"Create Trigger refus Before Insert On Resultat_Equipe For Each Row Begin If New.Numero = 'B' Then Signal "
         "Sqlstate '45000' Set Message_text = 'refus'; End If; End"});
  engine().SetShowErrors(false);
  TestUser user;
  RunDialog(
      [&](CConcurRelais& r, DialogDriver& d) {
        d.TypeInto(IDC_RELAIS_NOM, "REFUSEE");
        d.TypeInto(CConcurRelais::kNameIds[0], "DUPONT Jean");
        d.Press(VK_F6);
        EXPECT_EQ(r.m_gridTeams.GetTable()->GetNbRows(), 0) << "the grid shows no team";
        // Keeping the typed texts lets the user try again without entering the team a second time.
        EXPECT_EQ(d.Text(IDC_RELAIS_NOM), "REFUSEE") << "the form keeps what was typed";
        EXPECT_EQ(d.Text(CConcurRelais::kNameIds[0]), "DUPONT Jean");
      },
      user, {{IDOK, "rien n'a "}});
  EXPECT_EQ(Rows("Select count(*) From Resultat Where Code_coureur Like 'EQU%'"), "0");
  EXPECT_EQ(Rows("Select count(*) From Resultat_Equipe"), "0");
}

// EQU1 has legs A and B in different clubs and must take that of A. EQU2 has no leg A, so its club
// ends up empty instead of coming from B.
TEST_P(Relay, TheGroupingUpdateTakesLegAOfEachTeam) {
  ASSERT_NO_FATAL_FAILURE(Event("REL", "2", "'Club'"));
  Team("EQU1", "AVEC", {{"A", "A1", "SC Autrans"}, {"B", "B1", "SC Megeve"}});
  Team("EQU2", "SANS", {{"B", "B2", "SC Arolla"}});
  TestUser user;
  RunDialog(
      [&](CConcurRelais&, DialogDriver& d) {
        // The first click is answered with no and the second with yes, so the same button is seen
        // both declined and accepted.
        d.Click(IDC_RELAIS_MISE_A_JOUR);
        d.Click(IDC_RELAIS_MISE_A_JOUR);
      },
      user, {{IDNO, "Confirmation de la Mise"}, {IDYES, "Confirmation de la Mise"}});
  EXPECT_EQ(user.Shown()[0].text, CString(W("Confirmation de la Mise à Jour des Clubs ? ")));
  // Competitors and teams share this table. The runners' rows are read too, to show that they hold
  // their own clubs after the update.
  EXPECT_EQ(Rows("Select Code_coureur, Club From Resultat Order By Code_coureur"),
            "EQU1,SC Autrans|EQU2,|FIS333,SC Arolla|VSN123456,SC Autrans|VSN222,SC Megeve");
}

TEST_P(Relay, DerivedValuesAndTheSearchInTheGrid) {
  ASSERT_NO_FATAL_FAILURE(Event("REL", "4"));
  TestUser user;
  RunDialog(
      [&](CConcurRelais& r, DialogDriver& d) {
        // Legs B and D are left without points, so the total is 12.5 + 600 + 7 + 600 = 1219.5.
        const char* points[] = {"12.5", "", "7", ""};
        for (int i = 0; i < 4; ++i) d.TypeInto(CConcurRelais::kPointIds[i], points[i]);
        EXPECT_DOUBLE_EQ(r.ComputeTeamPoints(), 1219.5);
        d.TypeInto(CConcurRelais::kNameIds[0], "DUPONT Jean");
        d.TypeInto(CConcurRelais::kNameIds[1], "MARTIN Paul");
        EXPECT_EQ(r.ComposeTeamName(), "DUPONT/MARTIN//") << "empty legs add their /";
        struct Year {
          const char* text;
          const char* categ;
        } years[] = {{"85", "S"}, {"12", ""}, {"2010", "U16"}, {"09", "U18"}, {"1985", "S"}, {"", ""}};
        // Two digits are completed to a full year, so "85" gives the same "S" as "1985". A year
        // outside the event's categories, like an empty text, gives an empty category.
        for (const Year& y : years) EXPECT_EQ(r.CategoryFromYear(y.text), y.categ) << y.text;
        // Typing a leg's name finds the competitor.
        d.TypeInto(CConcurRelais::kNameIds[2], "MAR");
        EXPECT_EQ(r.m_gridCompetitors.m_selectedRow, RowOf(r.m_gridCompetitors, "Nom", "MARTIN"));
        d.TypeInto(CConcurRelais::kNameIds[2], "BER");
        EXPECT_EQ(r.m_gridCompetitors.m_selectedRow, RowOf(r.m_gridCompetitors, "Nom", "BERNARD"));
        // Nothing matches "mar", and a search without a match leaves the selection where it was,
        // on BERNARD. The F5 below relies on that row still being selected.
        d.TypeInto(CConcurRelais::kNameIds[2], "mar");
        EXPECT_EQ(r.m_gridCompetitors.m_selectedRow, RowOf(r.m_gridCompetitors, "Nom", "BERNARD"))
            << "letter case counts";
        // Four legs, current leg D: F5 fills D and goes back to A.
        d.Click(IDC_RELAIS_D);
        d.Press(VK_F5);
        EXPECT_EQ(r.m_relaisCourant, 0);
        EXPECT_EQ(d.Text(CConcurRelais::kCodeIds[3]), "333");
        // Bad points keep everything.
        d.TypeInto(IDC_RELAIS_POINTS, "douze");
        d.Press(VK_F6);
        EXPECT_EQ(d.Text(CConcurRelais::kNameIds[0]), "DUPONT Jean");
      },
      user, {{IDOK, "Points de l'Equipe Incorrects ! "}});
  EXPECT_EQ(Rows("Select count(*) From Resultat Where Code_coureur Like 'EQU%'"), "0");
}

// The dialog reaches the higher layers through replaceable functions, which this test sets to its
// own. They record each call, so the keys can be checked without opening the real dialogs.
TEST_P(Relay, SwapsAndTheKeysOfTheHigherLayers) {
  ASSERT_NO_FATAL_FAILURE(Event("REL", "4"));
  // One pair for each F9: the same leg twice, a leg E that a race of four does not have, a missing
  // letter, and finally a valid swap of A and C.
  std::vector<std::pair<CString, CString>> answers = {{"A", "A"}, {"A", "E"}, {"", "B"}, {"A", "C"}};
  size_t asked = 0;
  std::vector<std::string> called;
  GetRelayMakers().chooseLegs = [&](CWnd*, CString& first, CString& second) {
    first = answers[asked].first;
    second = answers[asked].second;
    return ++asked <= answers.size();
  };
  // The parameter hides the fixture's method of the same name, hence this->base(). A wrong base or
  // a null parent would add a "?" and fail the final comparison.
  GetRelayMakers().assignBibs = [&](CWnd* parent, CBase* base) {
    called.push_back(std::string("bibs") + (base == &this->base() && parent ? "" : "?"));
  };
  GetRelayMakers().showEditions = [&](CWnd*, CBase*, const char* filter) { called.push_back(filter); };
  // This maker is expected to get a null parent, unlike the one for the bibs. It adds a competitor
  // while the key is being handled, so the row can reach the grid only by a reload.
  GetRelayMakers().showCompetitors = [&](CWnd* parent, CBase*) {
    called.push_back(parent ? "parent?" : "competitors");
    Run({Person("VSN444", "AUBERT", "Zoe", "FRA", "MB", "SC Autrans", "null")});
  };
  TestUser user;
  RunDialog(
      [&](CConcurRelais& r, DialogDriver& d) {
        d.TypeInto(CConcurRelais::kNameIds[0], "UN");
        d.TypeInto(CConcurRelais::kPointIds[0], "1");
        d.TypeInto(CConcurRelais::kNameIds[2], "TROIS");
        // The first three answers must leave leg A as it was.
        for (int i = 0; i < 3; ++i) {
          d.Press(VK_F9);
          EXPECT_EQ(Leg(d, 0), ",UN,,,,1") << i;
        }
        d.Press(VK_F9);
        // The swap takes the whole leg, points included: the 1 of UN moves to C with the name, and
        // the empty points of C come to A.
        EXPECT_EQ(Leg(d, 0), ",TROIS,,,,");
        EXPECT_EQ(Leg(d, 2), ",UN,,,,1");
        d.Press(VK_F8);
        d.Press(VK_F11);
        d.Press(VK_F12);
        EXPECT_GE(RowOf(r.m_gridCompetitors, "Code_coureur", "VSN444"), 0) << "reloaded after F12";
      },
      user);
  EXPECT_EQ(called, (std::vector<std::string>{"bibs", "_PARTICIPANT", "competitors"}));
}

// F3 searches the event's support list: by the code of the leg that has the
// focus (one person or a refusal), by its name through the licensee picker,
// which shows the list's points as a ninth column; the leg takes the list's
// points. A leg count typed past Z is refused before anything is written.
TEST_P(Relay, TheSupportListSearchesFillTheFocusedLeg) {
  ASSERT_NO_FATAL_FAILURE(Event("REL", "4"));
  // The list number 9 ties the event to the points of both people. PETIT is also the beginning of
  // PETITJEAN, so a search by that name has more than one result to offer.
  Run({"Update Evenement Set Code_liste = 9 Where Code = 1",
       "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Naissance, Code_nation, Code_comite, Club) Values "
       "('VSN700', 'PETIT', 'Anne', 'F', '2010-03-01', 'FRA', 'DA', 'SC Vercors')",
       "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Naissance, Code_nation, Code_comite, Club) Values "
       "('VSN701', 'PETITJEAN', 'Marc', 'M', '2008-05-02', 'FRA', 'MB', 'SC Autrans')",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('VSN700', 'FFU', 9, 45.5)",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('VSN701', 'FFU', 9, 80)"});
  // The list was set directly in the database, so the event is loaded again for the dialog to work
  // with the new value.
  ASSERT_TRUE(base().LoadEvenement(1));
  base().LoadEpreuves(1);
  // One script in the order things are shown: the dialog, two refusals,
  // the picker, the refused leg count.
  TestUser user;
  user.ExpectDialog("Inscription des Equipes / Relais", [&](HWND w) {
    DialogDriver d(w);
    // The team's points are not a leg's code or name, so F3 has nothing to search by and gives the
    // first refusal.
    d.Focus(IDC_RELAIS_POINTS);
    d.Press(VK_F3);
    // A code names one person, so the leg is filled at once without the picker. The category
    // follows from the birth year, 2010 giving U16, and these points carry no padding.
    d.TypeInto(CConcurRelais::kCodeIds[0], "700");
    d.Press(VK_F3);
    EXPECT_EQ(Leg(d, 0), "700,PETIT Anne,F,U16,FRA,45.50");
    d.TypeInto(CConcurRelais::kCodeIds[1], "999");
    d.Press(VK_F3);
    // The refused code stays in its field, ready to be corrected, and the rest of the leg stays
    // empty.
    EXPECT_EQ(Leg(d, 1), "999,,,,,");
    d.TypeInto(CConcurRelais::kNameIds[2], "PETIT");
    d.Press(VK_F3);
    EXPECT_EQ(Leg(d, 2), "701,PETITJEAN Marc,M,U18,FRA,80.00");
    // 40 goes past the 26 legs that the letters A to Z allow. F6 refuses it although three legs
    // have a code, so both tables are still empty at the end.
    d.TypeInto(IDC_RELAIS_NOMBRE, "40");
    d.Press(VK_F6);
    if (d.IsOpen()) d.Press(VK_ESCAPE);
  });
  user.Expect(IDOK, "Zone de Recherche Incorrecte !");
  user.Expect(IDOK, "Aucun coureur n'existe avec le code 999 ! ");
  user.ExpectDialog("Recherche des licenciés"_w, [&](HWND w) {
    // The picker opens while the script of the relay dialog is waiting in its F3. F2 takes the
    // selected person back to the focused leg.
    auto& picker = DialogOf<CGridAdherent>(w);
    EXPECT_EQ(picker.m_grid.GetColumnCount(), 9) << "the list's points after the eight columns";
    SelectRow(picker.m_grid, "Code_coureur", "VSN701");
    DialogDriver(w).Press(VK_F2);
  });
  user.Expect(IDOK, "Nombre de Relais Incorrect (0 à 26) ! "_w);
  CConcurRelais dialog(nullptr, &base());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(Rows("Select count(*) From Resultat Where Code_coureur Like 'EQU%'"), "0");
  EXPECT_EQ(Rows("Select count(*) From Resultat_Equipe"), "0");
}

// Without a maker of its own, F9 asks for the two legs in the start lists'
// swap dialog.
TEST_P(Relay, TheLegSwapAsksForItsTwoLetters) {
  ASSERT_NO_FATAL_FAILURE(Event("REL", "4"));
  TestUser user;
  user.ExpectDialog("Inscription des Equipes / Relais", [&](HWND w) {
    DialogDriver d(w);
    d.TypeInto(CConcurRelais::kNameIds[0], "UN");
    d.TypeInto(CConcurRelais::kNameIds[2], "TROIS");
    // F9 returns once the swap dialog has closed, so the script registered below runs inside this
    // line and the legs can be checked right after it.
    d.Press(VK_F9);
    EXPECT_EQ(Leg(d, 0), ",TROIS,,,,");
    EXPECT_EQ(Leg(d, 2), ",UN,,,,");
    d.Press(VK_ESCAPE);
  });
  user.ExpectDialog("Inversion Coureur", [](HWND w) {
    DialogDriver d(w);
    // The letters are typed in lower case and still mean legs A and C.
    d.TypeInto(IDC_INVERSION_PREMIER, "a");
    d.TypeInto(IDC_INVERSION_SECOND, "c");
    d.Click(IDOK);
  });
  CConcurRelais dialog(nullptr, &base());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Runs every test above on both database engines, which is why the texts of the trigger test
// depend on the engine.
NIVALO_BOTH_ENGINES(Relay);

}  // namespace
