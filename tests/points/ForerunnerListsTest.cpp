// Forerunner lists read for printing: nothing is written.
#include "tests/points/ForerunnerFixture.h"

namespace {

using ForerunnerLists = ForerunnerTest;

TEST_P(ForerunnerLists, TheRecapSetsTheFourListsSideBySide) {
  Instructor(1, "MF");
  Instructor(2, "SA", "1", "", "'MN'");  // a Nordic diploma that counts
  Instructor(3, "SA");                  // none that counts
  Instructor(4, "null", "1", "", "'MN'");
  ListEntry("MON1", "KLE_ALP", 2028, "4");
  ListEntry("MON1", "KLE_SUR", 2028, "6");
  ListEntry("MON1", "KLE_FON", 2027, "5");  // another season
  ListEntry("MON2", "KLE_SX", 2028, "0");
  ListEntry("MON3", "KLE_ALP", 2028, "2");
  ListEntry("MON4", "KLE_FON", 2028, "10");
  Event(99, "");
  auto t = Edition(99);
  t->LoadOuvreurRecap("2028");
  t->Sort("Moniteur:Matric");
  EXPECT_EQ(Column(*t, {"Moniteur:Matric", "Moniteur:Diplome", "KLE_ALP:Pts", "KLE_FON:Pts", "KLE_SUR:Pts",
                        "KLE_SX:Pts"}),
            "1|MF|4.00||6.00|\n2|SA||||0.00\n4|MN||10.00||");
  // The Nordic diploma was shown, not written.
  EXPECT_EQ(Rows("Select Count(*) From Moniteur Where Diplome Is Null"), "1");

  t->LoadOuvreurClassement("KLE_SX", "2028");
  EXPECT_EQ(Column(*t, {"Moniteur:Nom", "Classement_Coureur:Code_coureur", "Classement_Coureur:Pts"}),
            "NOM2|MON2|0.00");
  // A type from an edition file is a text of the statement, quotes and all.
  t->LoadOuvreurClassement("KLE' Or 'a' = 'a", "2028");
  EXPECT_EQ(t->GetNbRows(), 0);

  Run({"Insert Into Ouvreur (Code, Nom, Handicap_alpin) Values (1, 'Un', 4), (7, 'Sans moniteur', 2)"});
  t->LoadOuvreurMoniteur();
  EXPECT_EQ(Column(*t, {"Ouvreur:Code", "Ouvreur:Handicap_alpin", "Moniteur:Diplome"}), "1|4.00|MF");
}

NIVALO_BOTH_ENGINES(ForerunnerLists);

}  // namespace
