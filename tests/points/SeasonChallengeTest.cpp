// The season challenge lists: participants, absences, fines and the
// ranking of the graduated instructors over the challenge's events.
#include "sql/SqlChrono.h"
#include "tests/points/ForerunnerFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class SeasonChallenge : public ForerunnerTest {
 protected:
  // A challenge event of the season with its comments.
  void Challenge(int code, const std::string& live, const std::string& comment, int runs = 1,
                 const std::string& level = "ALPIN3") {
    Event(code, level, runs, "SL", "Etape\r" + live, "2027", "CHALLENGE");
    // Both texts are pasted into the statement as they are, so an apostrophe in them must come
    // doubled.
    Run({"Update Evenement Set Commentaire_live = '" + live + "', Commentaire = '" + comment +
         "' Where Code = " + std::to_string(code)});
  }
};

TEST_P(SeasonChallenge, FinesForThoseAbsentFromEveryEventTheyEnteredButTheExcused) {
  Event(99, "", 1, "SL", "Edition");
  Challenge(1, "A", "Etape 1\nGap");
  Challenge(2, "B", "Etape 2");
  Challenge(3, "C", "Etape\r3\nSuite");
  Challenge(4, "D", "Sans manche", 0);
  Challenge(5, "E", "Excuses", 1, "EXCUSE");
  // MON1 is absent everywhere and gets the fine. MON2 has a time in event 3, which is enough to
  // escape it. MON3 is absent from the same three events but is also entered in the EXCUSE event
  // below.
  for (int e : {1, 2, 3}) {
    Runner(e, "MON1", 1, {ChronoAbs});
    Runner(e, "MON2", 2, {e == 3 ? 50000 : ChronoAbs});
    Runner(e, "MON3", 3, {ChronoAbs});
  }
  Runner(4, "MON4", 4, {});  // an event without a run: nobody is absent from it
  Runner(5, "MON3", 1, {});
  auto t = Edition(99);
  t->ChallengeAmendes();
  // The list draws on the other events, but the base must be on the edition again afterwards.
  EXPECT_EQ(base().GetCodeEvenement(), 99);
  // Each comment counts only up to its line feed: "Gap" and "Suite" are dropped, while the
  // carriage return in event 3 becomes the blank of "Etape 3".
  EXPECT_EQ(Column(*t, {"Code_coureur", "Status_abs", "Commentaire"}), "MON1|-600|Etape 1, Etape 2, Etape 3");
  // Line breaks of a comment become blanks.
}

TEST_P(SeasonChallenge, AbsencesListTheOtherEventsTimes) {
  Challenge(12, "A", "x");
  Challenge(15, "B", "y");
  Challenge(20, "C", "z", 2);
  Runner(12, "MON1", 1, {50000});
  Runner(15, "MON1", 1, {61230});
  Runner(20, "MON1", 1, {ChronoAbs, ChronoAbs});
  // One timed run out of two keeps MON2 off the list, whereas O'K, absent from both, is listed
  // with an empty text for want of another event.
  Runner(20, "MON2", 2, {ChronoAbs, 50000});
  Runner(20, "O''K", 3, {ChronoAbs, ChronoAbs});
  // Stored results, as the list reads them.
  Run({"Update Resultat_Manche Set Tps = Tps_chrono", "Update Resultat Set Tps = 50000 Where Code_evenement = 12",
       "Update Resultat Set Tps = 61230 Where Code_evenement = 15"});
  auto t = Edition(20);
  t->ChallengeAbsences();
  t->Sort("Code_coureur");
  EXPECT_EQ(Column(*t, {"Code_coureur", "Absent_Commentaire"}),
            "MON1|Ev.n°12 Tps = 50.00, Ev.n°15 Tps = 1:01.23\nO'K|");
}

TEST_P(SeasonChallenge, ParticipantsMergedAndTheRankingOfTheGraduated) {
  Event(99, "", 1, "SL", "Edition");
  Challenge(1, "A", "x");
  Challenge(2, "B", "y");
  Challenge(3, "C", "z");
  for (int e : {1, 2, 3}) Runner(e, "MON1", 1, {50000 + e});
  Runner(2, "MON2", 2, {40000});
  Runner(2, "MON3", 3, {0});            // unranked
  Runner(2, "MON4", 4, {ChronoAbs});    // absent
  Runner(2, "MON5", 5, {45000});        // not graduated
  // The diploma codes 1 to 4 match MON1 to MON4, so MON5 stays out of the ranking despite a stored
  // rank. MON4 has both a diploma and a rank but is left out as absent.
  Run({"Insert Into Moniteurs_diplomes (Code) Values (1), (2), (3), (4)",
       // Stored ranks, as the list reads them.
       "Update Resultat Set Clt = 1 Where Code_coureur = 'MON1' And Code_evenement In (1, 3)",
       "Update Resultat Set Clt = 2 Where Code_coureur = 'MON1' And Code_evenement = 2",
       "Update Resultat Set Clt = 1 Where Code_coureur = 'MON2'",
       "Update Resultat Set Clt = 3 Where Code_coureur In ('MON4', 'MON5')"});
  auto t = Edition(99);
  TestUser user;
  // The seven entries belong to five people, and the message counts people. The answer must be set
  // up before the call that asks for it.
  user.Expect(IDOK, "Le Nombre total de participants est de 5 ! ");
  t->ChallengeParticipants(true);
  EXPECT_EQ(Text(*t, "Commentaire_live", "MON1"), "A,B,C");
  EXPECT_EQ(t->GetNbRows(), 5);

  auto ranking = Edition(99);
  ranking->ChallengeClassement();
  EXPECT_EQ(base().GetCodeEvenement(), 99);
  // One row per ranked result, event by event. Within event B, MON1 comes before MON2 although
  // ranked second, so the order there is not by rank.
  EXPECT_EQ(Column(*ranking, {"Code_coureur", "Status_compet", "Commentaire", "Saison"}),
            "MON1|Classé 1|A|2027\nMON1|Classé 2|B|2027\nMON2|Classé 1|B|2027\nMON1|Classé 1|C|2027");
}

NIVALO_BOTH_ENGINES(SeasonChallenge);

}  // namespace
