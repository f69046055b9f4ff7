// Reference grids, categories by birth year and sex, stations and tracks.
#include <cstdlib>

#include "tests/frame/base/BaseFixture.h"

namespace {

using ReferenceLoaders = BaseTest;

// Order matters here: a load leaves its rows or its record in a cached table, and the checks after
// it read that same table through Table(). LoadCategorie, for one, puts U16 in the record of the
// table LoadCategoriesEpreuve filled, so a check moved below a later load would see other data.
TEST_P(ReferenceLoaders, GridsOfTheRace) {
  base().LoadEpreuves(1);
  // This is a reference, not a copy: the discipline set on the record at the end of the test
  // reaches GetFormatTempsDiscipline through race.
  const CSqlRecord& race = Table("Epreuve").GetRecord();
  EXPECT_EQ(base().LoadCategoriesEpreuve(race), 4);
  // Rows count from 0, so row 3 is the last of the four just loaded.
  EXPECT_EQ(Table("Categorie").GetString("Code", 3).str(), "U21");  // by Ordre
  EXPECT_EQ(base().LoadCategoriesTypeCEpreuve(race), 4);
  EXPECT_EQ(Table("CategorieBase").GetNbRows(), 4);
  EXPECT_TRUE(base().LoadGrilleCategorieEpreuve(race));
  EXPECT_EQ(Table("Grille_Categorie").GetRecord().GetString("Officiel").str(), "O");
  EXPECT_TRUE(base().LoadRegroupementEpreuve(race));
  EXPECT_EQ(base().LoadRegroupementsEpreuve(race), 1);
  EXPECT_EQ(base().LoadDisciplinesEpreuve(race), 2);
  EXPECT_TRUE(base().LoadDisciplineEpreuve(race));
  EXPECT_EQ(Table("Discipline").GetRecord().GetString("Libelle").str(), "Slalom");
  EXPECT_EQ(base().LoadNiveauxEpreuve(race), 2);
  EXPECT_EQ(Table("Niveau").GetString("Code", 0).str(), "REG");
  EXPECT_TRUE(base().LoadNiveauEpreuve(race));
  EXPECT_TRUE(base().LoadCategorie("ALP", "VSN", "2027", "JEUNES", "U16"));
  EXPECT_EQ(Table("Categorie").GetRecord().GetLong("An_max"), 2013);
  EXPECT_TRUE(base().LoadDisciplineInternationale("ALP", "VSN", "2027", "GS"));
  // The loads above ask for season 2027, this one for 2026. A failed load also blanks the record:
  // Code reads as null instead of keeping a discipline from an earlier load.
  EXPECT_FALSE(base().LoadDiscipline("ALP", "VSN", "2026", "SL"));
  EXPECT_TRUE(Table("Discipline").GetRecord().GetValue("Code")->IsNull());

  // The time format of a discipline: its own, or the activity's.
  EXPECT_EQ(base().GetFormatTempsDiscipline(race).str(), "[P10]%-1h%-1m%2s.%2f");
  // The record is changed in place, without a reload, and the format follows it: the first text
  // has an hour part, the second has none.
  Table("Epreuve").GetRecord().SetString("Code_discipline", "GS");
  EXPECT_EQ(base().GetFormatTempsDiscipline(race).str(), "[P10]%-1m%2s.%2f");
}

TEST_P(ReferenceLoaders, CategoriesOfTheRaces) {
  base().LoadEpreuves(1);
  // The update goes to the database, behind the back of the rows already cached, so the races are
  // loaded again before the categories are derived from them.
  Run({"Update Epreuve Set Code_categorie = 'U16' Where Code_epreuve = 2"});
  base().LoadEpreuves(1);
  // Race 1 names the category "*", which the grid does not hold.
  EXPECT_EQ(base().LoadTableCategorieEpreuve(Table("Epreuve")), 1);
  CSqlTable& categories = Table("CategorieEpreuve");
  EXPECT_EQ(categories.GetString("Code", 0).str(), "U16");
  EXPECT_EQ(categories.GetString("Sexe", 0).str(), "M");  // the race's sex
}

TEST_P(ReferenceLoaders, EveryEntryGetsItsCategoryByBirthYear) {
  // Emptying the column first means that a category found below can only come from the update
  // under test.
  Run({"Update Resultat Set Categ = null"});
  base().LoadEpreuves(1);
  EXPECT_TRUE(base().UpdateCategoriesEvenement(Table("Epreuve").GetRecord()));
  // The backslashes keep two question marks and the quote from forming a trigraph; the SQL still
  // compares with three plain question marks, the mark of an entry that fits no category.
  EXPECT_EQ(Value("Select count(*) From Resultat Where Categ Is Null Or Categ = '?\?\?'"), "0");
  EXPECT_EQ(Value("Select Categ From Resultat Where An = 2014"), "U14");
  EXPECT_EQ(Value("Select Categ From Resultat Where An = 2012"), "U16");
  EXPECT_EQ(Value("Select Categ From Resultat Where An = 2008"), "U21");
}

TEST_P(ReferenceLoaders, TheFirstCategoryByOrderThatFitsTheSex) {
  // In the new grid MT, M1 comes first by Ordre but takes men only, while T1 takes both sexes.
  // DAME therefore passes over M1 to T1, and HOMME, who fits both, gets M1. JEUNE (2011) lies
  // above An_max 2010, and SANSAN has no birth year. R0 has the lowest Ordre and spans 1900 to
  // 2100, so it would win if Type were ignored.
  Run({"Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Ordre, Type, An_min, An_max, Sexe) "
       "Values ('ALP', 'VSN', '2027', 'MT', 'M1', 1, 'C', 2008, 2010, 'M')",
       "Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Ordre, Type, An_min, An_max, Sexe) "
       "Values ('ALP', 'VSN', '2027', 'MT', 'T1', 2, 'C', 2008, 2010, 'T')",
       // Not an age class: never assigned.
       "Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Ordre, Type, An_min, An_max, Sexe) "
       "Values ('ALP', 'VSN', '2027', 'MT', 'R0', 0, 'R', 1900, 2100, 'T')",
       "Insert Into Evenement (Code, Nom) Values (5, 'Essai')",
       "Insert Into Resultat (Code_evenement, Code_coureur, Sexe, An) Values (5, 'DAME', 'F', 2009)",
       "Insert Into Resultat (Code_evenement, Code_coureur, Sexe, An) Values (5, 'HOMME', 'M', 2009)",
       "Insert Into Resultat (Code_evenement, Code_coureur, Sexe, An) Values (5, 'JEUNE', 'M', 2011)",
       "Insert Into Resultat (Code_evenement, Code_coureur, Sexe) Values (5, 'SANSAN', 'F')"});
  // False reports that some entry found no category; it does not mean that nothing was written, as
  // the stored T1 and M1 show.
  EXPECT_FALSE(base().UpdateCategoriesResultat(5, "ALP", "VSN", "2027", "MT"));
  EXPECT_EQ(Value("Select Categ From Resultat Where Code_coureur = 'DAME'"), "T1");
  EXPECT_EQ(Value("Select Categ From Resultat Where Code_coureur = 'HOMME'"), "M1");
  EXPECT_EQ(Value("Select Categ From Resultat Where Code_coureur = 'JEUNE'"), "???");
  EXPECT_EQ(Value("Select Categ From Resultat Where Code_coureur = 'SANSAN'"), "???");
  // The other event's entries are left alone.
  EXPECT_EQ(Value("Select count(*) From Resultat Where Code_evenement = 1 And Categ = '?\?\?'"), "0");
  // The update closes whatever transaction it opens, even when it answers false.
  EXPECT_EQ(engine().GetTransactionCount(), 0);
}

// Both birth-year bounds belong to the category; an apostrophe in a
// category or competitor code is written as typed.
TEST_P(ReferenceLoaders, CategoryBoundsAndQuotesInCodes) {
  // SQL writes an apostrophe inside a text as two, so the stored codes are L'A and O'NEIL. The
  // birth years sit on the lower bound (2008), on the upper bound (2010) and one year below the
  // range (2007).
  Run({"Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Ordre, Type, An_min, An_max, Sexe) "
       "Values ('ALP', 'VSN', '2027', 'MT', 'L''A', 1, 'C', 2008, 2010, 'T')",
       "Insert Into Evenement (Code, Nom) Values (5, 'Essai')",
       "Insert Into Resultat (Code_evenement, Code_coureur, Sexe, An) Values (5, 'O''NEIL', 'F', 2008)",
       "Insert Into Resultat (Code_evenement, Code_coureur, Sexe, An) Values (5, 'HAUT', 'M', 2010)",
       "Insert Into Resultat (Code_evenement, Code_coureur, Sexe, An) Values (5, 'AVANT', 'M', 2007)"});
  // AVANT alone makes this false; the other two entries fit.
  EXPECT_FALSE(base().UpdateCategoriesResultat(5, "ALP", "VSN", "2027", "MT"));
  EXPECT_EQ(Value("Select Categ From Resultat Where Code_coureur = 'O''NEIL'"), "L'A");
  EXPECT_EQ(Value("Select Categ From Resultat Where Code_coureur = 'HAUT'"), "L'A");
  EXPECT_EQ(Value("Select Categ From Resultat Where Code_coureur = 'AVANT'"), "???");
}

// The competitors of a category are written together, not one statement
// each: 300 entries in three categories take three updates.
TEST_P(ReferenceLoaders, CategoriesAreWrittenACategoryAtATime) {
  // Builds the rows of a single insert: i = 0 gives K0, M, 2007 and i = 1 gives K1, F, 2008. Sex
  // follows i % 2 and the year i % 4, so men are born in 2007 or 2009 and women in 2008 or 2010,
  // 75 entries for each year.
  std::string values;
  for (int i = 0; i < 300; ++i)
    values += (i ? ", (5, 'K" : "(5, 'K") + std::to_string(i) + "', '" + (i % 2 ? "F" : "M") + "', " +
              std::to_string(2007 + i % 4) + ")";
  Run({"Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Ordre, Type, An_min, An_max, Sexe) "
       "Values ('ALP', 'VSN', '2027', 'MT', 'M1', 1, 'C', 2008, 2010, 'M')",
       "Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Ordre, Type, An_min, An_max, Sexe) "
       "Values ('ALP', 'VSN', '2027', 'MT', 'T1', 2, 'C', 2008, 2010, 'T')",
       "Insert Into Evenement (Code, Nom) Values (5, 'Essai')",
       "Insert Into Resultat (Code_evenement, Code_coureur, Sexe, An) Values " + values});
  // Counts updates in a different way per engine. On SQLite it empties the list of sent statements
  // and counts those that begin with "Update"; otherwise it reads the session's running counter
  // from the server, which is why the check takes a difference.
  auto updates = [&]() -> long {
    if (IsSqlite()) {
      long n = 0;
      for (const std::string& s : TakeSent()) n += s.rfind("Update", 0) == 0;
      return n;
    }
    return std::atol(Value("Select Variable_value From information_schema.Session_status "
                           "Where Variable_name = 'COM_UPDATE'").c_str());
  };
  // On SQLite this call also drains what the set-up sent. Its result has to be 0 there, because
  // the second call counts afresh; an Update added to the set-up could upset the difference.
  const long before = updates();
  EXPECT_FALSE(base().UpdateCategoriesResultat(5, "ALP", "VSN", "2027", "MT"));
  // One statement each for M1, T1 and the entries without a category, which are marked too.
  EXPECT_EQ(updates() - before, 3);
  // 2007 is in no category (75 entries); of the others the men (born 2009)
  // are M1, the women (2008 and 2010) T1.
  std::unique_ptr<CSqlTable> t(engine().SelectTable(
      "Select Categ, Count(*), Min(An), Max(An) From Resultat Where Code_evenement = 5 Group By Categ Order By Categ"));
  // Stops the test here if the query failed, since the loop below dereferences the table.
  ASSERT_TRUE(t);
  std::string rows;
  for (int r = 0; r < t->GetNbRows(); ++r)
    rows += t->GetStringAt(0, r).str() + ":" + t->GetStringAt(1, r).str() + ":" + t->GetStringAt(2, r).str() + "-" +
            t->GetStringAt(3, r).str() + " ";
  // Each group reads as category, count, and first and last birth year. The question marks sort
  // before the letters, and T1 holds the 75 women of 2008 plus the 75 of 2010.
  EXPECT_EQ(rows, "???:75:2007-2007 M1:75:2009-2009 T1:150:2008-2010 ");
  // K6 is even, so a man, born in 2007 + 6 % 4 = 2009; K299 is odd, so a woman, born in 2007 + 299
  // % 4 = 2010.
  EXPECT_EQ(Value("Select Categ From Resultat Where Code_evenement = 5 And Code_coureur = 'K6'"), "M1");
  EXPECT_EQ(Value("Select Categ From Resultat Where Code_evenement = 5 And Code_coureur = 'K299'"), "T1");
  EXPECT_EQ(engine().GetTransactionCount(), 0);
}

TEST_P(ReferenceLoaders, CategoriesInsideTheCallersTransaction) {
  // This runs before Begin, so the rollback returns to empty categories and not to the sample's
  // own.
  Run({"Update Resultat Set Categ = null"});
  ASSERT_TRUE(engine().Begin());
  EXPECT_TRUE(base().UpdateCategoriesResultat(1, "ALP", "VSN", "2027", "JEUNES"));
  EXPECT_EQ(engine().GetTransactionCount(), 1);  // neither begun nor committed here
  // Had the update committed on its own, its categories would survive this rollback and the count
  // below would not be 0.
  ASSERT_TRUE(engine().Rollback());
  EXPECT_EQ(Value("Select count(*) From Resultat Where Categ Is Not Null"), "0");
}

TEST_P(ReferenceLoaders, DistanceOfTheEntries) {
  base().LoadEpreuves(1);
  // The distance is set on the cached race record, and UpdateDistanceEvenement carries it from
  // there to the entries.
  Table("Epreuve").GetRecord().SetString("Distance", "EURO");
  EXPECT_TRUE(base().UpdateDistanceEvenement(Table("Epreuve").GetRecord()));
  EXPECT_EQ(Value("Select count(*) From Resultat Where Distance = 'EURO'"), "40");
  EXPECT_FALSE(base().IsDistanceNonEuro());
  // The entries still hold EURO, yet the answer changes: IsDistanceNonEuro follows the race
  // record, and EUR does not pass for EURO.
  Table("Epreuve").GetRecord().SetString("Distance", "EUR");
  EXPECT_TRUE(base().IsDistanceNonEuro());
}

TEST_P(ReferenceLoaders, ClubsAndCommittees) {
  EXPECT_EQ(base().LoadClubsComite("MB"), 2);
  EXPECT_EQ(Table("Club").GetString("Nom_reduit", 0).str(), "CS La Clusaz");
  EXPECT_EQ(base().GetCodeComite(3).str(), "MB");
  // An unknown committee number gives an empty text.
  EXPECT_EQ(base().GetCodeComite(9).str(), "");
  EXPECT_TRUE(base().LoadComite("SA"));
  EXPECT_TRUE(base().LoadNation("ITA"));
  EXPECT_TRUE(base().LoadClub(7401));
  EXPECT_EQ(Table("Club").GetRecord().GetString("Nom_reduit").str(), CString("SC Megève"_w).str());
  EXPECT_TRUE(base().LoadClubNomReduit("CS Val Thorens"));
  EXPECT_EQ(Table("Club").GetRecord().GetLong("Matric"), 7302);
  EXPECT_TRUE(base().LoadKle("KLE051"));
  if (IsSqlite()) {
    // Discards the statements sent so far, so that the comparison sees just the one from
    // LoadClubsComite. The text is compared exactly, including the two spaces before Order By.
    TakeSent();
    base().LoadClubsComite("MB");
    EXPECT_EQ(TakeSent(), std::vector<std::string>{"Select * From Club Where Code_comite = 'MB'  Order By Nom_reduit"});
  }
}

TEST_P(ReferenceLoaders, StationsAndTracks) {
  // The stations are inserted out of name order and one is Italian; the load below is expected to
  // return the two French ones sorted by name. The track numbered -1 is the placeholder that the
  // station lists include.
  Run({"Insert Into Station (Nom, Nation) Values ('Serre Chevalier', 'FRA')",
       "Insert Into Station (Nom, Nation) Values ('L''Alpe d''Huez', 'FRA')",
       "Insert Into Station (Nom, Nation) Values ('Cervinia', 'ITA')",
       "Insert Into Pistes (Code_activite, Matricule, Nom_station, Nom) Values ('ALP', 1, 'Serre Chevalier', 'Aya')",
       "Insert Into Pistes (Code_activite, Matricule, Nom_station, Nom) Values ('NOR', 2, 'Serre Chevalier', 'Boucle')",
       "Insert Into Pistes (Code_activite, Matricule, Nom_station, Nom) Values ('ALP', 3, 'L''Alpe d''Huez', 'Sarenne')",
       "Insert Into Pistes (Code_activite, Matricule, Nom_station, Nom) Values ('ALP', -1, '', 'Autre piste')"});
  CSqlTable* stations = base().LoadStations();
  ASSERT_NE(stations, nullptr);
  EXPECT_EQ(stations->GetNbRows(), 2);
  EXPECT_EQ(stations->GetNbColumns(), 1);
  EXPECT_EQ(stations->GetString("Nom", 0).str(), "L'Alpe d'Huez");
  // With the rows gone from the database, the same pointer and the same two rows show that the
  // second call answers from the cache.
  Run({"Delete From Station"});
  EXPECT_EQ(base().LoadStations(), stations);  // read once
  EXPECT_EQ(stations->GetNbRows(), 2);

  // The start of a station's name is enough to find its tracks.
  EXPECT_EQ(base().LoadPistesStation("ALP", "Serre")->GetNbRows(), 2);  // Aya and the placeholder
  // FOND has no tracks of its own here: it finds those stored under NOR, and the placeholder
  // although that is stored under ALP.
  EXPECT_EQ(base().LoadPistesStation("FOND", "Serre")->GetNbRows(), 2);  // Boucle and the placeholder
  EXPECT_EQ(base().LoadPistesStation("ALP", "L'Alpe")->GetNbRows(), 2);
  EXPECT_TRUE(base().LoadPiste("ALP", 3));
  // Track 3 belongs to ALP, so the activity must match; a null activity, as below, leaves that
  // condition out.
  EXPECT_FALSE(base().LoadPiste("NOR", 3));
  EXPECT_TRUE(base().LoadPiste(nullptr, 2));
}

NIVALO_BOTH_ENGINES(ReferenceLoaders);

}  // namespace
