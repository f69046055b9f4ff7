// New forerunners: a handicap in the register for every instructor who
// earned one in the season's races and had none, with the journal.
#include "platform/Profile.h"
#include "tests/points/ForerunnerFixture.h"

namespace {

using NewForerunners = ForerunnerTest;

TEST_P(NewForerunners, AlpineRacesGiveTheRegisterItsNewHandicapsOnce) {
  Event(99, "", 1, "SL", "Edition");
  Event(13, "ALPIN3", 1, "SL", "Course A");
  Event(14, "ALPIN3", 1, "SL", "Course B");
  for (int k = 1; k <= 5; ++k) Instructor(k, k == 4 ? "SA" : "MF");
  // MON9, the base forerunner, has no diploma: never admitted.
  Runner(13, "MON9", 1, {60000}, "FORCE", "0");
  Runner(13, "MON1", 2, {67200});  // 12 %: Gr.6
  Runner(14, "MON9", 1, {60000}, "FORCE", "0");
  Runner(14, "MON1", 2, {68400});  // 14 %
  Runner(14, "MON2", 3, {61000});
  Runner(14, "MON3", 4, {61000});
  Runner(14, "MON4", 5, {61000});             // refused diploma
  Runner(14, "MON5 Or 1=1", 6, {61000});      // no instructor number
  Run({"Insert Into Ouvreur (Code, Nom, Prenom, Handicap_alpin) Values (2, 'Deux', 'D', 3), (3, 'Trois', 'T', null)"});
  auto t = Edition(99);
  t->ComputeNouveauxOuvreursAlpins();
  EXPECT_EQ(base().GetCodeEvenement(), 99);
  EXPECT_EQ(Rows("Select Code, Nom, Handicap_alpin, Pen_alpin From Ouvreur Order By Code"),
            "1|MON1|6.00|+\n2|Deux|3.00|\n3|Trois|6.00|+");
  EXPECT_EQ(Rows("Select Code, Handicap_alpin, Info From Ouvreur_Journal Order By Code"),
            "1|6.00|AJOUT\n3|6.00|MODIFICATION");
  EXPECT_EQ(Rows("Select Count(Distinct Date_info) From Ouvreur_Journal"), "1");
  // The list of the instructors so marked, with their register row.
  EXPECT_EQ(Column(*t, {"Ouvreur:Code", "Moniteur:Diplome"}), "1|MF\n3|MF");

  // Again: no second handicap, no second journal row.
  auto again = Edition(99);
  again->ComputeNouveauxOuvreursAlpins();
  EXPECT_EQ(Rows("Select Count(*) From Ouvreur_Journal"), "2");
}

// The profile's diplomas go into the statement as texts of the engine, an
// empty list leaves the condition out.
TEST_P(NewForerunners, TheExcludedDiplomasAreEscapedAndMayBeNone) {
  Instructor(1, "O''K");
  Instructor(2, "MF");
  Run({"Insert Into Ouvreur (Code, Nom, Pen_alpin) Values (1, 'Un', '+'), (2, 'Deux', '+')"});
  Event(99, "");
  auto t = Edition(99);
  WriteProfileString("OUVREUR_ALPIN", "DIPLOME_OUT", "O'K, SA");
  t->LoadNouveauxOuvreursAlpins();
  EXPECT_EQ(Column(*t, {"Ouvreur:Code"}), "2");
  WriteProfileString("OUVREUR_ALPIN", "DIPLOME_OUT", " ");
  t->LoadNouveauxOuvreursAlpins();
  EXPECT_EQ(Column(*t, {"Ouvreur:Code"}), "1\n2");
  WriteProfileString("OUVREUR_ALPIN", "DIPLOME_OUT", nullptr);
}

TEST_P(NewForerunners, SnowboardMemorialsMarkTheSnowboardHandicap) {
  Event(99, "", 1, "SL", "Edition");
  Event(33, "SNOW4", 1, "SL", "Memorial");
  Instructor(1);
  Instructor(2);
  Runner(33, "MON2", 1, {50000});
  Runner(33, "MON1", 2, {54500});  // 9 %
  Run({"Insert Into Ouvreur (Code, Nom, Handicap_alpin, Handicap_surf) Values (2, 'Deux', 1, 4)"});
  auto t = Edition(99);
  t->ComputeNouveauxOuvreursSnowboard();
  EXPECT_EQ(Rows("Select Code, Handicap_surf, Pen_surf From Ouvreur Order By Code"), "1|6.00|+\n2|4.00|");
  EXPECT_EQ(Rows("Select Count(*) From Ouvreur_Journal"), "0");
  EXPECT_EQ(Column(*t, {"Ouvreur:Code"}), "1");
}

NIVALO_BOTH_ENGINES(NewForerunners);

}  // namespace
