// The instructors: the licence number compared as a number, the copy under
// "MON" + Matric.
#include "sources/VirtualMoniteur.h"
#include "tests/sources/PersonSourcesFixture.h"

namespace {

using Instructors = PersonSourcesTest;

// Two of the three instructors share the name ROCHE, so the name alone finds two rows and the code
// criterion has to cut them to one.
TEST_P(Instructors, SearchAndCopy) {
  Run({"Insert Into Moniteur (Matric, Nom, Prenom, Sexe, Naissance, Kle, Diplome, Diplome_nordique, Ecole) "
       "Values (1234, 'ROCHE', 'Paul', 'M', '1970/05/06', '074', 'DE', 'DN', 'ESF Gap')",
       "Insert Into Moniteur (Matric, Nom, Prenom) Values (1235, 'ROCHE', 'Marie')",
       "Insert Into Moniteur (Matric, Nom, Prenom) Values (88, 'ARNAUD', 'Luc')"});
  CVirtualMoniteur source(basePtr());
  source.AddCriterion("Code", "=", "1234", true);
  source.AddCriterion("Nom", "Like", "RO%", true);
  EXPECT_EQ(source.Load(), 1);
  // The criterion "Code" becomes the column Matric compared with a bare number, while the name
  // stays a quoted pattern with '!' as its escape character.
  EXPECT_EQ(source.BuildCriteriaWhere(false).str(), " Where Matric = 1234  And Nom Like 'RO%' Escape '!' ");
  CVirtualMoniteur byName(basePtr());
  byName.AddCriterion("Nom", "Like", "R%", true);
  EXPECT_EQ(byName.Load(), 2);
  // Marie comes first although Paul was inserted earlier and has the lower Matric, so rows of one
  // name follow the first name.
  EXPECT_EQ(Cells(byName, "Prenom"), "Marie|Paul");
  // A code with letters finds nobody.
  CVirtualMoniteur letters(basePtr());
  letters.AddCriterion("Code", "=", "12a", true);
  EXPECT_EQ(letters.Load(), 0);
  CVirtualMoniteur hostile(basePtr());
  // Pasted into the Where as it stands, this text would hold for all three rows; a count of zero
  // shows that it is not taken for a number.
  hostile.AddCriterion("Code", "=", "1 Or 1=1", true);
  EXPECT_EQ(hostile.Load(), 0);

  // CopyToResultat is given no row, so the person has to be in the source's own record first. The
  // target records are nulled so that the values read below can only come from the copy.
  source.GetRow(0)->CopyTo(source.GetRecord());
  CSqlRecord& resultat = Table("Resultat").GetRecord();
  CSqlRecord& adresse = Table("Resultat_Adresse").GetRecord();
  resultat.SetNullAll(true);
  adresse.SetNullAll(true);
  source.CopyToResultat(resultat, adresse);
  EXPECT_EQ(resultat.GetString("Code_coureur").str(), "MON1234");
  EXPECT_EQ(adresse.GetString("Code_coureur").str(), "MON1234");
  EXPECT_EQ(resultat.GetString("An").str(), "1970");
  EXPECT_EQ(resultat.GetString("Centre").str(), "074");
  EXPECT_EQ(resultat.GetString("Groupe").str(), "DE");
  EXPECT_EQ(resultat.GetString("Equipe").str(), "ESF Gap");

  CSqlRecord& record = Table("Moniteur").GetRecord();
  EXPECT_TRUE(LoadMoniteurByMatric(basePtr(), "1235", record));
  EXPECT_EQ(record.GetString("Prenom").str(), "Marie");
  EXPECT_FALSE(LoadMoniteurByMatric(basePtr(), "12a", record));
  // The text begins with an existing Matric, so reading the digits up to the first space would
  // find Marie. The whole text has to be a number.
  EXPECT_FALSE(LoadMoniteurByMatric(basePtr(), "1235 Or 1=1", record));

  CObArray columns;
  source.GetGridColumns(columns);
  ASSERT_EQ(columns.GetSize(), 9);
  EXPECT_EQ(static_cast<CSqlField*>(columns[7])->GetLabel().str(), "Diplome Nord.");
  EXPECT_EQ(source.GetColumn(source.FindColumn("Matric"))->GetWidth(), 6);
}

// A name typed for a search is matched as typed on every engine: "_" and
// "%" are letters, and a backslash is no escape (MariaDB's default one).
TEST_P(Instructors, ATypedNameIsMatchedAsTyped) {
  Run({"Insert Into Moniteur (Matric, Nom) Values (1, 'DU_PONT')", "Insert Into Moniteur (Matric, Nom) Values (2, 'DUXPONT')",
       "Insert Into Moniteur (Matric, Nom) Values (3, '50%OFF')", "Insert Into Moniteur (Matric, Nom) Values (4, '50XOFF')",
       "Insert Into Moniteur (Matric, Nom) Values (5, 'A\\B')", "Insert Into Moniteur (Matric, Nom) Values (6, 'A%B')",
       "Insert Into Moniteur (Matric, Nom) Values (7, 'O!NEIL')", "Insert Into Moniteur (Matric, Nom) Values (8, 'OXNEIL')"});
  const struct {
    const char* typed;
    const char* found;
  } cases[] = {{"DU_", "DU_PONT"}, {"50%", "50%OFF"}, {"A\\", "A\\B"}, {"O!", "O!NEIL"}, {"DU", "DUXPONT|DU_PONT"}};
  // "DU" has no special character and finds both rows of its pair, X sorting before the
  // underscore. Criteria of one source add up with And, hence a new source for each case.
  for (const auto& c : cases) {
    CVirtualMoniteur source(basePtr());
    // Only this last percent is a wildcard: for "50%" the row 50XOFF must stay out, and for "O!"
    // the '!' has to be escaped itself, or it would turn the wildcard into a letter.
    source.AddCriterion("Nom", "Like", (std::string(c.typed) + "%").c_str(), true);
    source.Load();
    EXPECT_EQ(Cells(source, "Nom"), c.found) << c.typed;
  }
}

}  // namespace

NIVALO_BOTH_ENGINES(Instructors);
