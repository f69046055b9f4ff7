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
  // The null must be stored before Load. Without a year no range can match, although her sex and
  // the 2012 given to Entry would have made her U16.
  Run({"Update Resultat Set An = null Where Code_coureur = 'NOYEAR'"});
  auto t = Load(false);
  t->SetCategFromAn();
  EXPECT_EQ(Text(*t, "Categ", "HER"), "U16");
  EXPECT_EQ(Text(*t, "Categ", "HIM"), "U16M");
  EXPECT_EQ(Text(*t, "Categ", "OLD"), "???");
  EXPECT_EQ(Text(*t, "Categ", "BOY"), "???");  // a women's category only
  EXPECT_EQ(Text(*t, "Categ", "NOYEAR"), "???");
}

// The kind of grid row decides the test. U16, a C row, keeps the competitors who carry its code;
// BY and *, both A rows, keep by birth year and ignore the code, so BY with sex M keeps M18, born
// 2011 and coded U18. A category absent from the grid cancels the sex test too.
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
    // The right count together with the presence of every expected code means that no other row
    // was kept.
    ASSERT_EQ(t->GetNbRows(), static_cast<int>(c.kept.size()));
    for (const std::string& code : c.kept) EXPECT_GE(RowOf(*t, code.c_str()), 0) << code;
  }
}

// Load(false) leaves the rank at -1, so the rank 1 of B, 49000 against 50000, shows that
// ApplyCategFilter still classifies when the filter text is rejected.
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

// OrderCateg joins the grid order, padded to two digits, and the code, and it needs a category
// that accepts the competitor's sex. OrderCategSexe matches on the code alone and appends the
// competitor's own sex, which is why M gets 03-U16/M there but a null OrderCateg.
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
  // A recomputation would put 03-U16 back over the marker text, so its survival shows that an
  // existing column is left alone, values included.
  const int columns = t->GetNbColumns();
  t->AddOrderCateg();
  EXPECT_EQ(t->GetNbColumns(), columns);
  EXPECT_EQ(Text(*t, "OrderCateg", "W"), "kept");
}

// Eight places for five women leave three to fill. With a first bib of 101 the numbers run on from
// it, placeholders included. With 0 the competitors keep their own bibs, so D stays 7, and a
// placeholder gets 1000 plus its place: 1006 to 1008.
TEST_P(Categories, CompetitorsCopiedByYearWithPlaceholdersForThePlacesLeft) {
  Race("ALP", "SL", 1);
  Category("U16", "C", "T", 2012, 2013, 1);
  Run({"Insert Into Evenement (Code, Nom) Values (2, 'Finale')"});
  for (int i = 1; i <= 6; ++i)
    Entry("C" + std::to_string(i), i, i == 6 ? "M" : "F", i == 5 ? 2009 : 2012, "U16");
  Entry("D", 7, "F", 2013, "U16");
  struct Case {
    int firstBib;
    std::vector<std::string> bibs;  // of the target event, by Rang
  } cases[] = {{101, {"101", "102", "103", "104", "105", "106", "107", "108"}},
               {0, {"1", "2", "3", "4", "7", "1006", "1007", "1008"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstBib);
    // Both cases write to event 2, so the rows of the case before must go or the count of eight
    // would not hold.
    Run({"Delete From Resultat Where Code_evenement = 2"});
    auto t = Load(false);
    t->Sort("Dossard");
    // Women born 2012 or 2013: five rows (C5 is older, C6 a man).
    EXPECT_TRUE(t->AssignCategDistance(2012, 2013, "F", "", 8, 2, c.firstBib));
    std::unique_ptr<CSqlTable> written(
        engine().SelectTable("Select Rang, Dossard, Nom, Code_coureur, An, Sexe, Categ From Resultat "
                             "Where Code_evenement = 2 Order By Rang"));
    ASSERT_EQ(written->GetNbRows(), 8);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(written->GetString("Dossard", r).str(), c.bibs[r]) << r;
    EXPECT_EQ(written->GetString("Nom", 4).str(), "D");
    for (int r = 5; r < 8; ++r) {
      EXPECT_EQ(written->GetString("Nom", r).str(), "...");
      EXPECT_EQ(written->GetString("Code_coureur", r).Left(3).str(), "EXT");
      EXPECT_EQ(written->GetLong("An", r), 2012);
      EXPECT_EQ(written->GetString("Sexe", r).str(), "F");
      EXPECT_EQ(written->GetString("Categ", r).str(), "U16");
    }
    EXPECT_NE(written->GetString("Code_coureur", 5), written->GetString("Code_coureur", 6));
  }
}

// A competitor who fits two races of the event (a U16 women's race and a
// race of every category) is worked on once, in the narrower race, which
// ever of the two comes first; the rows come back grouped race by race.
TEST_P(Categories, EachRaceOfTheEventWorksOnItsCompetitorsOnce) {
  Race("ALP", "SL", 1);
  Category("U16", "C", "T", 2010, 2011, 1);
  Run({"Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
       "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Distance) "
       "Values (1, 2, 'ALP', 'VSN', '2027', 'SL', 'G', '*', 'T', 1, '')"});
  Entry("OLD", 1, "F", 1990, "");
  Entry("HIM", 2, "M", 2010, "U16");
  Entry("HER", 3, "F", 2010, "U16");
  const struct {
    const char* first;   // Code_categorie, Sexe of race 1
    const char* second;  // of race 2
    std::vector<std::string> calls;
    std::string after;
  } cases[] = {
      {"'U16', 'F'", "'*', 'T'", {"HER", "OLD,HIM"}, "HER,OLD,HIM"},
      {"'*', 'T'", "'U16', 'F'", {"OLD,HIM", "HER"}, "OLD,HIM,HER"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    // Each string holds a category and a sex, set together as a row value; swapping the two pairs
    // puts the narrower race first or second.
    Run({std::string("Update Epreuve Set (Code_categorie, Sexe) = (") + c.first + ") Where Code_epreuve = 1",
         std::string("Update Epreuve Set (Code_categorie, Sexe) = (") + c.second + ") Where Code_epreuve = 2"});
    auto t = Load(false);
    t->Sort("Dossard");
    // Reads the table at the moment of the call: inside ForEachRace that is the rows of the
    // current race, afterwards all the rows.
    auto codes = [&] {
      std::string out;
      for (int r = 0; r < t->GetNbRows(); ++r) out += (r ? "," : "") + t->GetString("Code_coureur", r).str();
      return out;
    };
    std::vector<std::string> calls;
    t->ForEachRace([&] { calls.push_back(codes()); });
    // HIM is in U16 but a man, so he goes to the open race with OLD. Within a race the bib order
    // stays, as in OLD,HIM.
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(codes(), c.after);
  }
}

NIVALO_SQLITE_ONLY(Categories);

}  // namespace
