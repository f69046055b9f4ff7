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

NIVALO_BOTH_ENGINES(CompetitorUpdates);

}  // namespace
