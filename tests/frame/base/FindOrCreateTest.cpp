// Find-or-create of reference rows, on both engines.
#include "tests/frame/base/BaseFixture.h"

namespace {

// Gives the base tables of rows to find or create, then reads the database back to see which were
// stored and which defaults were filled in. Work rebuilds a cached table from column texts, the
// method under test takes its address, and Value checks the result with a query of its own, so the
// expectations bear on stored rows and not on the cache. The methods do not all mean the same by
// false: it can report a refused insert, or that there was nothing to create.
class FindOrCreateTest : public BaseTest {
 protected:
  // The cached table emptied, with one work row per list of column texts
  // (a null pointer leaves the cell null).
  CSqlTable& Work(const char* name, const std::vector<std::vector<std::pair<const char*, const char*>>>& rows) {
    // This is a reference to the shared cached table, not to a new one. A second Work call with
    // the same name empties the rows of the first.
    CSqlTable& table = Table(name);
    table.RemoveAllRows();
    for (const auto& row : rows) {
      // The record keeps its values from one AddRow to the next. Without this reset, a column that
      // a row doesn't list would take the text of the row before instead of staying null.
      table.GetRecord().SetNullAll(true);
      for (const auto& [column, text] : row)
        if (text) table.GetRecord().SetString(column, text);
      // The row takes what the record holds at this point, so the cells must be set before the
      // call.
      table.AddRow();
    }
    return table;
  }
};
// A TEST_P body runs once its suite has been instantiated with parameters, which is what this line
// is for. It may stand before or after the tests.
NIVALO_BOTH_ENGINES(FindOrCreateTest);

TEST_P(FindOrCreateTest, MissingDisciplinesAreCompletedAndInserted) {
  // The first row is new and has an empty Code_international. The second exists already and
  // carries another label, so that an overwrite would show.
  CSqlTable& work = Work("Discipline", {{{"Code_activite", "ALP"}, {"Code_entite", "VSN"}, {"Code_saison", "2028"},
                                         {"Code", "GS"}, {"Libelle", "Géant"}, {"Code_international", ""}},
                                        {{"Code_activite", "ALP"}, {"Code_entite", "VSN"}, {"Code_saison", "2027"},
                                         {"Code", "SL"}, {"Libelle", "Autre"}}});
  EXPECT_TRUE(base().FindOrCreateDiscipline(&work));
  // The empty international code has been completed with the row's own Code, GS.
  EXPECT_EQ(Value("Select Code_international From Discipline Where Code_saison = '2028' And Code = 'GS'"), "GS");
  // A row that exists is left as it is.
  EXPECT_EQ(Value("Select Libelle From Discipline Where Code_saison = '2027' And Code = 'SL'"), "Slalom");
  // Of the two work rows one is new, so 3 means two rows before the call and one insert. A
  // duplicate of SL would give 4.
  EXPECT_EQ(Value("Select Count(*) From Discipline"), "3");
  // The work table keeps both rows, the one found as well as the one inserted.
  EXPECT_EQ(work.GetNbRows(), 2);
}

TEST_P(FindOrCreateTest, AFailedInsertAnswersFalseAndTheOtherRowsStillGoIn) {
  // The BAD row leaves Code_activite null, which the engine refuses. It comes first, so finding OK
  // in the database afterwards proves that the loop goes on past a failure.
  CSqlTable& work = Work("Regroupement", {{{"Code_entite", "VSN"}, {"Code_saison", "2028"}, {"Code", "BAD"}},
                                          {{"Code_activite", "ALP"}, {"Code_entite", "VSN"}, {"Code_saison", "2028"},
                                           {"Code", "OK"}}});
  TestUser user;
  user.Expect(IDOK);  // the engine's report of the failed insert
  EXPECT_FALSE(base().FindOrCreateRegroupement(&work));
  EXPECT_EQ(Value("Select Count(*) From Regroupement Where Code_saison = '2028'"), "1");
  // With no rows nothing can fail, so the answer is true. FindOrCreateGrillesPointPlace answers
  // false in the same case.
  EXPECT_TRUE(base().FindOrCreateRegroupement(&Work("Regroupement", {})));
}

TEST_P(FindOrCreateTest, LevelsGetTheirSexLevelAndCalendarCode) {
  // NAT has an empty Sexe and no Niveau, to show the defaults T and -1. REG gives both, and its F
  // must survive.
  CSqlTable& work = Work("Niveau", {{{"Code_activite", "ALP"}, {"Code_entite", "VSN"}, {"Code_saison", "2028"},
                                     {"Code", "NAT"}, {"Sexe", ""}, {"Code_calendrier", "NATIONAL"}},
                                    {{"Code_activite", "ALP"}, {"Code_entite", "VSN"}, {"Code_saison", "2028"},
                                     {"Code", "REG"}, {"Sexe", "F"}, {"Niveau", "4"}, {"Code_calendrier", "VSN"}}});
  EXPECT_TRUE(base().FindOrCreateNiveau(&work));
  EXPECT_EQ(Value("Select Sexe From Niveau Where Code_saison = '2028' And Code = 'NAT'"), "T");
  EXPECT_EQ(Value("Select Niveau From Niveau Where Code_saison = '2028' And Code = 'NAT'"), "-1");
  // The unknown calendar code gets a row of its own, with the code serving as label.
  EXPECT_EQ(Value("Select Libelle From Type_Calendrier Where Code = 'NATIONAL'"), "NATIONAL");
  EXPECT_EQ(Value("Select Sexe From Niveau Where Code_saison = '2028' And Code = 'REG'"), "F");
  // "VSN" was there: no second calendar row.
  EXPECT_EQ(Value("Select Count(*) From Type_Calendrier"), "4");
}

TEST_P(FindOrCreateTest, CategoriesAreMadeOnlyInGridsThatAreNotOfficial) {
  // The three work rows below need three kinds of grid: CLUB, made here as not official, JEUNES,
  // which the base already holds, and NOGRID, which has no grid row.
  Run({"Insert Into Grille_Categorie (Code_activite, Code_entite, Code_saison, Code, Officiel) "
       "Values ('ALP', 'VSN', '2027', 'CLUB', 'N')"});
  auto row = [](const char* grille, const char* code) {
    return std::vector<std::pair<const char*, const char*>>{{"Code_activite", "ALP"}, {"Code_entite", "VSN"},
                                                            {"Code_saison", "2027"},  {"Code_grille", grille},
                                                            {"Code", code},           {"Ordre", "5"}};
  };
  CSqlTable& work = Work("Categorie", {row("JEUNES", "U10"), row("CLUB", "C1"), row("NOGRID", "X1")});
  // Leaving out U10, whose grid is official, does not count as a failure.
  EXPECT_TRUE(base().FindOrCreateCategories(&work));
  EXPECT_EQ(Value("Select Count(*) From Categorie Where Code = 'U10'"), "0");
  EXPECT_EQ(Value("Select Count(*) From Categorie Where Code_grille = 'CLUB' And Code = 'C1'"), "1");
  // A category whose grid has no row at all is still created, so what blocks an insert is a grid
  // marked official, not a missing one.
  EXPECT_EQ(Value("Select Count(*) From Categorie Where Code_grille = 'NOGRID'"), "1");

  CSqlTable& grids = Work("Grille_Categorie", {{{"Code_activite", "ALP"}, {"Code_entite", "VSN"},
                                                {"Code_saison", "2028"}, {"Code", "JEUNES"}, {"Officiel", "O"}}});
  EXPECT_TRUE(base().FindOrCreateGrillesCategorie(&grids));
  // The work row asked for O, yet the grid is stored with N. A grid made this way therefore stays
  // open to the categories added later.
  EXPECT_EQ(Value("Select Officiel From Grille_Categorie Where Code_saison = '2028'"), "N");
}

TEST_P(FindOrCreateTest, PointGridsAnswerWhetherTheyCreatedSomething) {
  auto grid = [](const char* saison) {
    return std::vector<std::pair<const char*, const char*>>{
        {"Code_activite", "FOND"}, {"Code_entite", "VSN"}, {"Code_saison", saison}, {"Code", "G1"}};
  };
  EXPECT_FALSE(base().FindOrCreateGrillesPointPlace(&Work("Grille_Point_Place", {})));
  // Taking the address of what Work returns is valid here, because it refers to the cached table
  // and not to a temporary.
  EXPECT_TRUE(base().FindOrCreateGrillesPointPlace(&Work("Grille_Point_Place", {grid("2027")})));
  // The same row is now in the database, so nothing is created. False means this here, and not an
  // error.
  EXPECT_FALSE(base().FindOrCreateGrillesPointPlace(&Work("Grille_Point_Place", {grid("2027")})));
  EXPECT_EQ(Value("Select Count(*) From Grille_Point_Place"), "1");
}

TEST_P(FindOrCreateTest, TracksAreFoundByActivityAndNumber) {
  Run({"Insert Into Pistes (Code_activite, Matricule, Nom, Code_gestionnaire) Values ('ALP', 12, 'Aya', 'VSN')"});
  // Track 12 has another name than the stored one and is still the same track, because the name is
  // no part of the key.
  CSqlTable& work = Work("Pistes", {{{"Code_activite", "ALP"}, {"Matricule", "12"}, {"Nom", "Autre"}},
                                    {{"Code_activite", "ALP"}, {"Matricule", "13"}, {"Nom", "Casse-Cou"}}});
  EXPECT_TRUE(base().FindOrCreatePiste(&work));
  EXPECT_EQ(Value("Select Code_gestionnaire From Pistes Where Matricule = 12"), "VSN");
  // The work row gave neither manager nor remark. Both are filled in at the insert, while track 12
  // keeps its VSN.
  EXPECT_EQ(Value("Select Code_gestionnaire From Pistes Where Matricule = 13"), "NIVALO");
  EXPECT_EQ(Value("Select Remarque From Pistes Where Matricule = 13"), "INSERTION MANUELLE - NIVALO");
}

TEST_P(FindOrCreateTest, CodeAndLabelRowsAndSavedRows) {
  CSqlTable& calendriers = Table("Type_Calendrier");
  // The code VSN exists, so the call succeeds without touching its label.
  EXPECT_TRUE(base().InsertCodeLibelle(&calendriers, "VSN", "Autre"));
  EXPECT_EQ(Value("Select Libelle From Type_Calendrier Where Code = 'VSN'"), "Calendrier fédéral");
  EXPECT_TRUE(base().InsertCodeLibelle(&calendriers, "CLUB", "Club"));
  EXPECT_EQ(Value("Select Libelle From Type_Calendrier Where Code = 'CLUB'"), "Club");

  CSqlTable& sexes = Work("Sexe", {{{"Code", "M"}, {"Libelle", "Messieurs"}}, {{"Code", "X"}, {"Libelle", "Mixte"}}});
  EXPECT_TRUE(base().SaveRows(&sexes));
  EXPECT_EQ(Value("Select Libelle From Sexe Where Code = 'M'"), "Messieurs");
  EXPECT_EQ(Value("Select Libelle From Sexe Where Code = 'X'"), "Mixte");
}

TEST_P(FindOrCreateTest, SavedRowsAnswerFalseWhenOneCannotBeSavedAndTheOthersStillGoIn) {
  // These are the rows of the Regroupement test above, sent through SaveRows, which keeps the same
  // rule: a refused row makes the answer false and the next rows are still saved.
  CSqlTable& work = Work("Regroupement", {{{"Code_entite", "VSN"}, {"Code_saison", "2028"}, {"Code", "BAD"}},
                                          {{"Code_activite", "ALP"}, {"Code_entite", "VSN"}, {"Code_saison", "2028"},
                                           {"Code", "OK"}}});
  TestUser user;
  user.Expect(IDOK);  // the engine's report of the failed insert
  EXPECT_FALSE(base().SaveRows(&work));
  EXPECT_EQ(Value("Select Count(*) From Regroupement Where Code_saison = '2028'"), "1");
}

TEST_P(FindOrCreateTest, DefaultCategoryIsTheLastOfTheGridOrACatchAllOfEveryYear) {
  ASSERT_TRUE(base().LoadEpreuve(1, 1));
  // The method reads the race from the record it is given, so changing one field of it further
  // down is enough to ask about another grid.
  CSqlRecord race(Table("Epreuve").GetRecord());
  // The last category is the one with the highest Ordre. Setting 9 moves U16 to the end, so the
  // answer doesn't depend on the order the rows came with.
  Run({"Update Categorie Set Ordre = 9 Where Code = 'U16'"});
  EXPECT_EQ(base().FindOrCreateCategorieDefaut(race), "U16");

  // No category belongs to the grid VIDE, so the method has to create the catch-all "*" there.
  race.SetString("Code_grille_categorie", "VIDE");
  EXPECT_EQ(base().FindOrCreateCategorieDefaut(race), "*");
  EXPECT_EQ(Value("Select Libelle From Categorie Where Code_grille = 'VIDE'"), "Toutes les Catégories");
  // The catch-all is of type R, which BuildFiltreCategorie turns into a range of birth years. The
  // bounds must therefore be wide enough to take everybody in.
  EXPECT_EQ(Value("Select An_min From Categorie Where Code_grille = 'VIDE'"), "1900");
  EXPECT_EQ(Value("Select An_max From Categorie Where Code_grille = 'VIDE'"),
            std::to_string(CBase::kAnMaxToutesCategories));
  EXPECT_EQ(Value("Select Type From Categorie Where Code_grille = 'VIDE'"), "R");
  EXPECT_EQ(Value("Select Code_saison From Categorie Where Code_grille = 'VIDE'"), "2027");
  // The second call finds the row made by the first. The count of 1 below shows that it isn't
  // inserted again.
  EXPECT_EQ(base().FindOrCreateCategorieDefaut(race), "*");
  EXPECT_EQ(Value("Select Count(*) From Categorie Where Code_grille = 'VIDE'"), "1");
}

}  // namespace
