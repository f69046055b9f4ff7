// The Nordic, snowboard and skiercross forerunner classifications: the
// first group a forerunner earns is his, and every classified forerunner
// goes to next season's list.
#include "tests/points/ForerunnerFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using ForerunnerDisciplines = ForerunnerTest;

// Places are counted within a category for the men and among the women for DAMES, and the place
// then decides the group: the same rank can mean something else in another category.
TEST_P(ForerunnerDisciplines, NordicGroupsByPlaceWithinTheCategories) {
  // Event 99 is the edition that receives the forerunners; the other events are the races they are
  // drawn from.
  Event(99, "", 1, "SL", "Edition");
  Event(20, "FOND1", 1, "CL", "Finale Fond", "2027", "", "FOND");
  Run({"Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Libelle, Ordre, Type, "
       "An_min, An_max, Sexe) Values ('FOND', 'VSN', '2027', 'G', 'SHVH12', 'S', 1, 'C', 1900, 2100, 'M'), "
       "('FOND', 'VSN', '2027', 'G', 'VH345', 'V', 2, 'C', 1900, 2100, 'M'), "
       "('FOND', 'VSN', '2027', 'G', 'DAMES', 'D', 3, 'C', 1900, 2100, 'F')"});
  // Eleven men of SHVH12: the 8th is Elite, the 11th Gr.1.
  for (int k = 1; k <= 11; ++k) {
    Instructor(k);
    // One second apart from 601000 on, so runner k takes place k of SHVH12.
    Runner(20, "MON" + std::to_string(k), k, {600000 + k * 1000}, "", "null", "M", 1990, "SHVH12");
  }
  Instructor(21, "MF", "1");
  Instructor(22, "SE");     // refused by the Nordic rule
  Instructor(23, "MF", "4");  // school 4: never written
  // Slowest of three women: MON23 and MON22 come before her. Those two are kept off the list, but
  // they still hold places 1 and 2.
  Runner(20, "MON21", 21, {700000}, "", "null", "F", 1990, "DAMES");
  Runner(20, "MON22", 22, {650000}, "", "null", "F", 1990, "DAMES");
  Runner(20, "MON23", 23, {640000}, "", "null", "F", 1990, "DAMES");
  Runner(20, "MON24", 24, {601000}, "", "null", "M", 1990, "VH345");  // first of VH345: Gr.1
  auto t = Edition(99);
  t->ComputeOuvreursFond();
  // The computation reads other events on its way, and the base must stand on the edition again
  // afterwards.
  EXPECT_EQ(base().GetCodeEvenement(), 99);
  EXPECT_EQ(Text(*t, "Groupe_ouvreur", "MON8"), "Elite");
  EXPECT_EQ(Text(*t, "Groupe_ouvreur", "MON11"), "Gr.1");
  EXPECT_EQ(t->GetDouble("Handicap", RowOf(*t, "MON11")), 5);
  EXPECT_EQ(Text(*t, "Groupe_ouvreur", "MON21"), "Gr.2") << "third of the women";
  EXPECT_EQ(t->GetDouble("Handicap", RowOf(*t, "MON21")), 10);
  EXPECT_EQ(Text(*t, "Info_Ouverture", "MON24"), "Finale Fond");
  // Sorted as text, so MON10 follows MON1; the number is the handicap. MON22 and MON23 are
  // refused, and MON24 is classified but was not entered with Instructor.
  EXPECT_EQ(List("KLE_FON"),
            "MON1=0 MON10=0 MON11=5 MON2=0 MON21=10 MON3=0 MON4=0 MON5=0 MON6=0 MON7=0 MON8=0 MON9=0");
}

TEST_P(ForerunnerDisciplines, SnowboardLevelsTheMemorialsAndLastSeasonsList) {
  Event(99, "", 1, "SL", "Edition");
  Event(30, "SNOW1", 1, "SL", "Finale");
  Event(31, "SNOW2", 1, "SL", "Qualif");
  Event(32, "SNOW3", 1, "SL", "Dames");  // two expected: none taken
  Event(33, "SNOW4", 2, "SL", "Memorial");
  // MON9, the winner of the later levels, is in no register: classified,
  // never written (no diploma).
  for (int k = 1; k <= 6; ++k) Instructor(k);
  Runner(30, "MON1", 1, {50000});
  Runner(30, "MON2", 2, {60000});
  Runner(31, "MON9", 1, {50000});
  // Already Elite through the final, so this second place changes nothing.
  Runner(31, "MON1", 2, {51000});
  Runner(31, "MON3", 3, {55500});  // 11 % of the winner
  Runner(31, "MON6", 4, {56500});  // 13 %
  Runner(32, "MON9", 1, {50000});
  Runner(32, "MON4", 2, {51000});
  Runner(33, "MON9", 1, {50000, 50000});
  Runner(33, "MON1", 2, {51000, 51000});          // already Elite
  // 55500 is 11 % behind in run 1, 54500 is 9 % in run 2: one run within 10 % is enough.
  Runner(33, "MON5", 3, {55500, 54500});          // 9 % in run 2
  ListEntry("MON5", "KLE_SUR", 2027, "4");        // replaced by this season's 6
  ListEntry("MON4", "KLE_SUR", 2027, "2");        // carried
  auto t = Edition(99);
  TestUser user;
  user.Expect(IDOK, "Erreur Niveau SNOW3 : 1 au lieu de 2 !");
  t->ComputeOuvreursSnowboard();
  // Rows come in the order in which the levels were worked through. MON6 at 13 % is missing, and
  // so is MON4, whose level was reported and skipped.
  EXPECT_EQ(Column(*t, {"Code_coureur", "Groupe_ouvreur", "Info_Ouverture"}),
            "MON1|Elite|Finale Snowboard\n"
            "MON2|Elite|Finale Snowboard\n"
            "MON9|Gr.1|Qualification Snowboard\n"
            "MON3|Gr.1|Qualification Snowboard\n"
            "MON5|Gr.2|Mémorial Snowboard (Perf <= 10%)");
  // The star marks an entry carried over from the older list, as for MON4. MON9 is classified
  // above but absent here.
  EXPECT_EQ(List("KLE_SUR"), "MON1=0 MON2=0 MON3=4 MON4=2* MON5=6");
}

TEST_P(ForerunnerDisciplines, SkiercrossQualifiersByPercentBehindTheWinner) {
  Event(99, "", 1, "SL", "Edition");
  Event(40, "SX1", 1, "SX", "Finale");
  Event(41, "SX2", 1, "SX", "Qualif 1");
  Event(42, "SX2", 1, "SX", "Qualif 2");
  // Number 6 gets the diploma "SA", which the list refuses; the others get "MF".
  for (int k = 1; k <= 6; ++k) Instructor(k, k == 6 ? "SA" : "MF");
  Runner(40, "MON1", 1, {60000});
  Runner(41, "MON9", 1, {50000});
  // 4000 behind 50000 is 8 %, and it still earns Gr.1: the limit itself is included, whatever the
  // "<8%" in the label says.
  Runner(41, "MON2", 2, {54000});  // exactly 8 %
  Runner(41, "MON3", 3, {54250});  // 8.5 %
  Runner(41, "MON4", 4, {55250});  // 10.5 %
  // A second event with the code SX2: both qualifiers are read, each measured against its own
  // winner.
  Runner(42, "MON9", 1, {50000});
  Runner(42, "MON6", 2, {51000});  // classified, but a refused diploma
  auto t = Edition(99);
  t->ComputeOuvreursSkiercross();
  EXPECT_EQ(Column(*t, {"Code_coureur", "Groupe_ouvreur", "Handicap", "Info_Ouverture"}),
            "MON1|Elite|0.00|Finale Skiercross (1 à 32) (1)\n"
            "MON9|Gr.1|4.00|Qualification Skiercross '(<8%)\n"
            "MON2|Gr.1|4.00|Qualification Skiercross '(<8%)\n"
            "MON3|Gr.2|6.00|Qualification Skiercross (<10%)\n"
            "MON6|Gr.1|4.00|Qualification Skiercross '(<8%)");
  // MON4 at 10.5 % earned no group. MON6 and MON9 did, but stay off the list, the first for the
  // diploma and the second for want of an Instructor entry.
  EXPECT_EQ(List("KLE_SX"), "MON1=0 MON2=4 MON3=6");
}

NIVALO_BOTH_ENGINES(ForerunnerDisciplines);

}  // namespace
