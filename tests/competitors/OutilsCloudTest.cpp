// The competitor tools on the cloud database, where each statement is a
// round trip (the tools open there for the organisation's own group): the
// reference tables read once for all the competitors, and the writes made
// (the service opens no transaction, a batch runs as one).
#include <gtest/gtest.h>

#include "tests/support/CloudFixture.h"
#include "tests/competitors/OutilsFixture.h"

namespace {

class OutilsCloud : public OnCloud<OutilsTest> {
 protected:
  // Licensees VSN<first> to VSN<last> entered, with their federation rows.
  void Licensees(int first, int last) {
    for (int i = first; i <= last; ++i) {
      const std::string n = std::to_string(i), code = "'VSN" + n + "'";
      Person("VSN" + n, "NOM" + n, "x", 1990, "99", "OLD");
      Run({"Insert Into Coureur (Code_coureur, Code_nation, Code_comite, Code_club, Naissance) Values (" + code +
               ", 'FRA', '05', '" + n + "', '2005-03-12')",
           "Insert Into Coureur_Equipe (Matric, Code_saison, Nom_club, Code_comite) Values (" + n +
               ", '2027', 'SC " + n + "', '06')",
           "Insert Into Club (Matric, Nom_reduit) Values (" + n + ", 'CLUB " + n + "')",
           "Insert Into Coureur_Adresse (Code_coureur, Ville) Values (" + code + ", 'Ville " + n + "')"});
    }
  }
  // The federation's total update on the cloud: the number of commands sent.
  size_t TotalUpdate() {
    Cloud("ORPAX", "", true);
    TestUser user;
    size_t sent = 0;
    RunTools(
        [&](COutilsConcur&, DialogDriver& d) {
          TakeCommands();
          user.ExpectMenu(255).Expect(IDYES, "Confirmation Mise à Jour ?"_w);
          d.Press(VK_F2);
          sent = TakeCommands().size();
          EXPECT_EQ(Info(d), "Traitement Effectué ...");
        },
        user);
    EXPECT_TRUE(user.Shown().size() == 1) << Boxes(user);
    theSqlDriver.SetCurrentEngine(m_local);
    return sent;
  }
};

TEST_P(OutilsCloud, TheTotalUpdateSendsAsManyCommandsForThreeOrTwelveCompetitors) {
  ASSERT_NO_FATAL_FAILURE(Event());
  base().SetCodeSaisonBase("2027");
  Licensees(1, 3);
  const size_t three = TotalUpdate();
  EXPECT_EQ(Rows("Select Code_coureur, Nation, Comite, Club, An From Resultat Order By Nom"),
            "VSN1,FRA,06,SC 1,2005|VSN2,FRA,06,SC 2,2005|VSN3,FRA,06,SC 3,2005");
  EXPECT_EQ(Rows("Select Code_coureur, Ville From Resultat_Adresse Order By 1"), "VSN1,Ville 1|VSN2,Ville 2|VSN3,Ville 3");

  Run({"Update Resultat Set Nation = null, Comite = '99', Club = 'OLD', An = 1990", "Delete From Resultat_Adresse"});
  Licensees(4, 12);
  const size_t twelve = TotalUpdate();
  EXPECT_EQ(twelve, three) << "nothing sent per competitor";
  EXPECT_EQ(Rows("Select Count(*) From Resultat Where Nation = 'FRA' And Comite = '06' And An = 2005 And "
                 "Club Like 'SC %'"),
            "12");
  EXPECT_EQ(Rows("Select Count(*) From Resultat_Adresse"), "12");
}

// The ski-school total update: schools from the instructors, the pupils
// and the last performances, each table read once.
TEST_P(OutilsCloud, TheSkiSchoolUpdateSendsAsManyCommandsForTwoOrEightCompetitors) {
  EventSpec e;
  e.activite = "KLE";
  e.entite = "KLE";
  ASSERT_NO_FATAL_FAILURE(Event(e));
  Run({"Insert Into Kle (Code, Nom) Values ('K1', 'Ecole Autrans')"});
  auto add = [&](int first, int last) {
    for (int i = first; i <= last; ++i) {
      const std::string n = std::to_string(i);
      Person("MON" + n, "MON" + n, "x");
      Person("KLE" + n, "KLE" + n, "x");
      Run({"Insert Into Moniteur (Matric, Ecole, Diplome, Kle) Values (" + n + ", 'ESF " + n + "', 'MF', 'K1')",
           "Insert Into Pistara (Code, Code_kle) Values ('" + n + "', 'K1')"});
    }
  };
  auto update = [&] {
    Cloud("ORPAX", "", true);
    TestUser user;
    size_t sent = 0;
    RunTools(
        [&](COutilsConcur&, DialogDriver& d) {
          TakeCommands();
          user.ExpectMenu(2).Expect(IDYES, "Confirmation Mise à Jour ?"_w);
          d.Press(VK_F4);
          sent = TakeCommands().size();
          EXPECT_EQ(Info(d), "Traitement Effectué ...");
        },
        user);
    theSqlDriver.SetCurrentEngine(m_local);
    return sent;
  };
  add(1, 1);
  const size_t two = update();
  EXPECT_EQ(Rows("Select Code_coureur, Equipe, Centre, Groupe From Resultat Order By Nom"),
            "KLE1,Ecole Autrans,K1,|MON1,ESF 1,K1,MF");
  Run({"Update Resultat Set Equipe = null, Centre = null, Groupe = null"});
  add(2, 4);
  EXPECT_EQ(update(), two) << "nothing sent per competitor";
  EXPECT_EQ(Rows("Select Count(*) From Resultat Where Centre = 'K1'"), "8");
}

// The service runs the commands on a MariaDB database.
INSTANTIATE_TEST_SUITE_P(Engines, OutilsCloud, ::testing::Values(Engine::MySql), EngineName);

}  // namespace
