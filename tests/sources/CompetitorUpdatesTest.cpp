// The official categories of the event's entries from the category grid,
// written in one transaction.
#include "sources/CompetitorUpdates.h"

#include <string>

#include "tests/sources/SourcesFixture.h"

namespace {

using CompetitorUpdates = SourcesTest;

// Both birth-year bounds belong to a category; a sexed row takes its sex
// only, the first row that fits wins, and a year before every range none.
TEST_P(CompetitorUpdates, CategoriesTakeBothBirthYearBoundsAndTheSexOfTheirRow) {
  Race("ALP", "SL", 1);
  Category("U16", "C", "T", 2010, 2011, 1);
  Category("U18M", "C", "M", 2008, 2009, 2);
  Category("U18F", "C", "F", 2008, 2009, 3);
  Category("U18", "C", "T", 2008, 2009, 4);
  const struct {
    const char* code;
    const char* sexe;
    int an;
    const char* categ;
  } cases[] = {
      {"F2007", "F", 2007, ""},     {"F2008", "F", 2008, "U18F"}, {"M2009", "M", 2009, "U18M"},
      {"X2009", "X", 2009, "U18"},  {"F2010", "F", 2010, "U16"},  {"M2011", "M", 2011, "U16"},
      {"F2012", "F", 2012, ""},     {"M11", "M", 11, "U16"},
  };
  for (const auto& c : cases) Entry(c.code, 0, c.sexe, c.an, "X");
  Load();
  base().LoadTableEvenement("Resultat", 1);
  base().LoadCategoriesTypeCEpreuve(base().GetTable("Epreuve")->GetRecord());
  CString error;
  ASSERT_TRUE(UpdateCategFromCategorieBase(&base(), nullptr, &error)) << error.str();
  for (const auto& c : cases)
    EXPECT_EQ(Column(std::string("Select Categ From Resultat Where Code_coureur = '") + c.code + "'"), c.categ)
        << c.code;
  EXPECT_EQ(Column("Select An From Resultat Where Code_coureur = 'M11'"), "2011") << "two digits expanded";
}

// Apostrophes of a category code, a medal's label and a competitor's code
// reach the database as typed, with a few competitors (one statement) and
// with many (the bound statement).
TEST_P(CompetitorUpdates, ApostrophesOfTheCategoriesAndCodesAreWrittenAsTyped) {
  Race("ALP", "SL", 1);
  Category("U''16", "C", "T", 2010, 2011, 1);
  for (int n : {3, 60}) {
    Run({"Delete From Resultat"});
    for (int i = 0; i < n; ++i) Entry("L''" + std::to_string(i), 0, "F", 2010, "X");
    Load();
    base().LoadTableEvenement("Resultat", 1);
    base().LoadCategoriesTypeCEpreuve(base().GetTable("Epreuve")->GetRecord());
    CString error;
    ASSERT_TRUE(UpdateCategFromCategorieBase(&base(), nullptr, &error)) << n << " " << error.str();
    EXPECT_EQ(Column("Select count(*) From Resultat Where Categ = 'U''16' And Code_coureur Like 'L''%'"),
              std::to_string(n));
  }
}

TEST_P(CompetitorUpdates, ListPointsOfACodeWithAnApostrophe) {
  Race("ALP", "SL", 1);
  Run({"Update Evenement Set Code_liste = 3",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values "
       "('FFS''1', 'FAU', 3, 22), ('FFS2', 'FAU', 3, 33)"});
  Entry("FFS''1", 0);
  Entry("FFS2", 0);
  Load();
  base().LoadTableEvenement("Resultat", 1);
  CString error;
  ASSERT_TRUE(UpdatePointsFromList(&base(), nullptr, &error)) << error.str();
  EXPECT_EQ(Column("Select Point From Resultat Order By Code_coureur"), "22.00|33.00");
}

// A ski-school medal named with an apostrophe: the level written is its label.
TEST_P(CompetitorUpdates, SkiSchoolLevelWithAnApostrophe) {
  Race("KLE", "GS", 1);
  Run({"Insert Into Pistara (Code, Point) Values ('11', 15)",
       "Insert Into Pistara (Code, Point) Values ('12', 35)",
       "Insert Into Medaille (Code, Code_discipline, Borne_sup, Libelle) Values (20, 'GS', 20, 'Fl\xe8" "che d''Or')",
       "Insert Into Medaille (Code, Code_discipline, Borne_sup, Libelle) Values (40, 'GS', 40, 'Fl\xe8" "che d''Argent')"});
  Entry("KLE11", 0);
  Entry("KLE12", 0);
  Load();
  base().LoadTableEvenement("Resultat", 1);
  CString error;
  ASSERT_TRUE(UpdatePointsFromList(&base(), nullptr, &error)) << error.str();
  EXPECT_EQ(Column("Select Niveau From Resultat Order By Code_coureur"), W("Flèche d'Or|Flèche d'Argent"));
}

NIVALO_BOTH_ENGINES(CompetitorUpdates);

}  // namespace
