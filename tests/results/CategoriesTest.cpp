// The race's category grid: categories from the birth year, narrowing to a
// category, sex or distance, and the category order columns.
#include "tests/results/ResultsFixture.h"

namespace {

using Categories = ResultsTest;

TEST_P(Categories, FromTheBirthYearAndTheSex) {
  Race("ALP", "SL", 1);
  // Men first in the grid, then a category for both.
  Category("U16M", "C", "M", 2012, 2013, 1);
  Category("U16", "C", "T", 2012, 2013, 2);
  Category("U18F", "C", "F", 2010, 2011, 3);
  Entry("HER", 1, "F", 2012, "");
  Entry("HIM", 2, "M", 2012, "");
  Entry("OLD", 3, "F", 1990, "");
  Entry("BOY", 4, "M", 2011, "");
  Entry("NOYEAR", 5, "F", 2012, "");
  Run({"Update Resultat Set An = null Where Code_coureur = 'NOYEAR'"});
  auto t = Load(false);
  t->SetCategFromAn();
  EXPECT_EQ(Text(*t, "Categ", "HER"), "U16");
  EXPECT_EQ(Text(*t, "Categ", "HIM"), "U16M");
  EXPECT_EQ(Text(*t, "Categ", "OLD"), "???");
  EXPECT_EQ(Text(*t, "Categ", "BOY"), "???");  // a women's category only
  EXPECT_EQ(Text(*t, "Categ", "NOYEAR"), "???");
}

TEST_P(Categories, TheFilterKeepsTheRowsOfACategorySexOrDistance) {
  Race("ALP", "SL", 1, 730);
  Category("U16", "C", "T", 2012, 2013, 1);
  Category("*", "A", "T", 1900, 2100, 2);
  Category("BY", "A", "T", 2010, 2011, 3);
  Entry("W16", 1, "F", 2005, "U16");  // the code, whatever the year
  Entry("M16", 2, "M", 2012, "U16");
  Entry("W18", 3, "F", 2010, "U18");
  Entry("M18", 4, "M", 2011, "U18");
  Run({"Update Resultat Set Distance = 'LONG' Where Code_coureur In ('W16', 'M18')"});
  for (const char* code : {"W16", "M16", "W18", "M18"}) RunTime(code, 1, 50000 + code[1] * 10);

  struct Case {
    const char *categ, *sexe, *distance, *filtre;
    std::vector<std::string> kept;
  } cases[] = {
      {"U16", "", "", "", {"W16", "M16"}},
      {"*", "F", "", "", {"W16", "W18"}},
      {"BY", "M", "", "", {"M18"}},
      {"U16", "", "LONG", "", {"W16"}},
      {"NONE", "F", "", "", {"W16", "M16", "W18", "M18"}},  // not in the grid
      {"U16", "", "", "Dossard >= 3", {"W18", "M18"}},       // the explicit filter wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.categ) + "/" + c.sexe + "/" + c.distance + "/" + c.filtre);
    auto t = Load();
    t->m_categ = c.categ;
    t->m_sexe = c.sexe;
    t->m_distance = c.distance;
    t->m_filtre = c.filtre;
    t->ApplyCategFilter();
    ASSERT_EQ(t->GetNbRows(), static_cast<int>(c.kept.size()));
    for (const std::string& code : c.kept) EXPECT_GE(RowOf(*t, code.c_str()), 0) << code;
  }
}

TEST_P(Categories, AFilterThatDoesNotParseKeepsTheRowsAndClassifies) {
  Race("ALP", "SL", 1, 730);
  Entry("A", 1);
  Entry("B", 2);
  RunTime("A", 1, 50000);
  RunTime("B", 1, 49000);
  auto t = Load(false);
  EXPECT_EQ(t->GetLong("Clt", 0), -1);
  t->m_filtre = "Dossard ~~ 3";
  t->ApplyCategFilter();
  EXPECT_EQ(t->GetNbRows(), 2);
  EXPECT_EQ(Long(*t, "Clt", "B"), 1);
}

TEST_P(Categories, OrderColumnsOfTheGrid) {
  Race("ALP", "SL", 1);
  Category("U14", "C", "T", 2014, 2015, 1);
  Category("U16", "C", "F", 2012, 2013, 3);
  Entry("W", 1, "F", 2012, "U16");
  Entry("M", 2, "M", 2012, "U16");
  Entry("X", 3, "F", 2012, "U99");
  auto t = Load(false);
  t->AddOrderCateg();
  t->AddOrderCategSexe();
  EXPECT_EQ(Text(*t, "OrderCateg", "W"), "03-U16");
  EXPECT_TRUE(t->IsNull("OrderCateg", RowOf(*t, "M")));  // U16 is a women's category
  EXPECT_TRUE(t->IsNull("OrderCateg", RowOf(*t, "X")));
  EXPECT_EQ(Text(*t, "OrderCategSexe", "W"), "03-U16/F");
  EXPECT_EQ(Text(*t, "OrderCategSexe", "M"), "03-U16/M");

  // A second call changes nothing.
  t->SetString("OrderCateg", RowOf(*t, "W"), "kept");
  const int columns = t->GetNbColumns();
  t->AddOrderCateg();
  EXPECT_EQ(t->GetNbColumns(), columns);
  EXPECT_EQ(Text(*t, "OrderCateg", "W"), "kept");
}

NIVALO_SQLITE_ONLY(Categories);

}  // namespace
