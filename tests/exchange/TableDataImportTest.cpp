// Tables loaded from the federation's data files: columns by position, the
// competitors merged by synchronisation date, the handisport file, and the
// checks on what a downloaded file may ask (tables, delete conditions, file
// names), each refusal leaving the tables as they were.
#include <gtest/gtest.h>

#include "tests/exchange/ListImportFixture.h"

namespace {

class TableData : public ListImportTest {
 protected:
  // ImportTableFile on a job reading a file of the test's folder.
  bool Load(const char* table, const char* file, bool deleteFirst, const char* condition, char separator = ';',
            int skip = 0, const char* info = "") {
    CImportation job(nullptr, &base());
    job.OpenProgress("Importation");
    job.SetFileName(m_dir.file("liste.xml").c_str());
    const bool ok = job.ImportTableFile(table, file, separator, skip, deleteFirst, condition, info, "");
    m_lines = JobLines(job);
    return ok;
  }
  void Coureurs() {
    Run({"Insert Into Club (Matric, Code_comite, Nom_reduit) Values (12034, 'AP', 'SKI GAP')",
         "Insert Into Coureur (Code_coureur, Nom, Code_nation, Sexe, Date_synchronisation) Values "
         "('VSN1', 'GARDE', 'FRA', 'F', '2027-02-01')",
         "Insert Into Coureur (Code_coureur, Nom, Code_nation, Sexe) Values ('VSN2', 'ANCIEN', 'FRA', 'M')",
         "Insert Into Coureur (Code_coureur, Nom, Code_nation, Sexe) Values ('FIS7', 'AUTRE', 'ITA', 'F')",
         "Insert Into Coureur (Code_coureur, Nom, Code_nation, Sexe) Values ('VSN8', 'fin\\', 'SUI', 'F')"});
  }
};

}  // namespace

TEST_P(TableData, ATransferRecordLoadsColumnsByPositionAndMergesCompetitors) {
  Coureurs();
  Fixture("coureurs-table.txt");
  // Separator field of several characters: its first; skip count 1 (the header).
  ASSERT_TRUE(Import(File("[100]\n1;Coureur;coureurs-table.txt;;x;;1\n[100]\n", "t.txt"))) << Joined();
  EXPECT_TRUE(Logged("Maj Table Coureur ..."));
  EXPECT_TRUE(Logged("Lecture Fichier : " + m_dir.file("coureurs-table.txt") + " Ligne 5")) << Joined();

  // A stored twin synchronised later stays; one without a date is replaced.
  EXPECT_EQ(Column("Select Nom From Coureur Where Code_coureur = 'VSN1'"), "GARDE");
  EXPECT_EQ(Column("Select Nom From Coureur Where Code_coureur = 'VSN2'"), "MARTIN");
  EXPECT_EQ(Column("Select Date_validite From Coureur Where Code_coureur = 'VSN2'"), "30/06/2027");
  // A new one takes its synchronisation date as validity; extra fields are dropped.
  EXPECT_EQ(Column("Select Prenom From Coureur Where Code_coureur = 'VSN3'"), W("Léa"));
  EXPECT_EQ(Column("Select Date_validite From Coureur Where Code_coureur = 'VSN3'"), "10/01/2027");
  EXPECT_EQ(Column("Select Code_saison From Coureur Where Code_coureur = 'VSN3'"), "2027");
  // The club's short name follows the club number.
  EXPECT_EQ(Column("Select Club From Coureur Where Code_coureur = 'VSN2'"), "SKI GAP");
  EXPECT_EQ(Column("Select Club From Coureur Where Code_coureur = 'VSN3'"), "");
  EXPECT_EQ(Count("Coureur"), 5);

  // The info text of a list goes into every row written.
  ASSERT_TRUE(Load("Coureur", "coureurs-table.txt", false, "", ';', 1, "L215")) << Joined();
  EXPECT_EQ(Column("Select Code_coureur From Coureur Where Info = 'L215' Order By Code_coureur"), "VSN2|VSN3");
}

TEST_P(TableData, DeleteConditionsArePairsOfColumnAndValueAndNothingElse) {
  Coureurs();
  // One new competitor: an empty file would change nothing.
  File("VSN9;NEUF\n", "vide.txt");
  const int before = Count("Coureur");
  for (const char* hostile : {
           "1=1; Drop Table Coureur",
           "Where Code_nation = 'FRA' Or 1 = 1",
           "Where Code_nation = 'FRA'; Delete From Club",
           "Where Code_nation = 'FRA' -- ",
           "Where Code_nation = (Select 'FRA')",
           "Where Code_nation Like 'F%'",
           "Where Inconnu = 1",
           "Where Code_nation = 'FRA",
           "Where Code_nation = \"FRA\"",
           "Where Code_nation = 1e3",
           "Where",
           "Where Code_nation = 'FRA' And",
       }) {
    EXPECT_FALSE(Load("Coureur", "vide.txt", true, hostile)) << hostile;
    EXPECT_TRUE(Logged(W("!Erreur Section Import Table BDD ! Condition de suppression refusée pour la table Coureur")))
        << hostile << "\n" << Joined();
    EXPECT_EQ(Count("Coureur"), before) << hostile;
  }
  EXPECT_EQ(Count("Club"), 1);

  // A quote inside a value stays inside it; a backslash is a plain character on both engines.
  EXPECT_TRUE(Load("Coureur", "vide.txt", true, "Where Nom = 'x'' Or ''1''=''1'")) << Joined();
  EXPECT_EQ(Count("Coureur"), before + 1);
  EXPECT_TRUE(Load("Coureur", "vide.txt", true, "Where Nom = 'fin\\'")) << Joined();
  EXPECT_EQ(Count("Coureur", "Code_coureur = 'VSN8'"), 0);
  EXPECT_TRUE(Load("Coureur", "vide.txt", true, "  where code_nation = 'FRA' AND Sexe = 'M' ")) << Joined();
  EXPECT_EQ(Column("Select Code_coureur From Coureur Order By Code_coureur"), "FIS7|VSN1|VSN9");
  // "O" without a condition empties the table before the file's rows.
  EXPECT_TRUE(Load("Coureur", "vide.txt", true, ""));
  EXPECT_EQ(Column("Select Code_coureur From Coureur"), "VSN9");
}

TEST_P(TableData, TablesAndFileNamesAreCheckedBeforeAnythingIsDeleted) {
  Coureurs();
  File("", "vide.txt");
  struct Case {
    const char* table;
    const char* file;
    std::string message;
  } cases[] = {
      {"coureur", "vide.txt", "!Erreur Section Import Table BDD ! coureur n'est pas une table de la base NIVALO !"},
      {"Evenement", "vide.txt", "!Erreur Section Import Table BDD ! La table Evenement ne se charge pas"},
      {"Coureur", "../vide.txt", W("!Nom de fichier refusé : ../vide.txt")},
      {"Coureur", "/etc/passwd", W("!Nom de fichier refusé : /etc/passwd")},
      {"Coureur", "absent.txt", "!Le fichier " + m_dir.file("absent.txt") + " ne peut pas "},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Load(c.table, c.file, true, "")) << c.table << " " << c.file;
    EXPECT_TRUE(Logged(c.message)) << Joined();
    EXPECT_EQ(Count("Coureur"), 4) << c.table << " " << c.file;
  }
}

TEST_P(TableData, AWriteThatFailsUndoesTheWholeLoad) {
  Run({"Insert Into Coureur_Adresse (Code_coureur, Ville) Values ('VSN1', 'Gap')",
       "Insert Into Coureur_Adresse (Code_coureur, Ville) Values ('VSN2', 'Digne')"});
  // Line 30, in the second batch, has no competitor code: the key cannot be null.
  std::string text;
  for (int i = 1; i <= 40; ++i) text += (i == 30 ? std::string() : "VSN" + std::to_string(i)) + ";;;;;Nice\n";
  File(text, "adresses.txt");
  EXPECT_FALSE(Load("Coureur_Adresse", "adresses.txt", true, ""));
  EXPECT_TRUE(Logged(W("!") + m_dir.file("adresses.txt") +
                     W(" : l'écriture dans la base a échoué, le chargement est annulé")))
      << Joined();
  EXPECT_EQ(Column("Select Ville From Coureur_Adresse Order By Code_coureur"), "Gap|Digne");

  // In a transfer file, the whole file is undone.
  File("[100]\n1;Coureur_Adresse;adresses.txt;;O\n[100]\n", "t.txt");
  EXPECT_FALSE(Import(m_dir.file("t.txt")));
  EXPECT_EQ(Column("Select Ville From Coureur_Adresse Order By Code_coureur"), "Gap|Digne");
}

TEST_P(TableData, TheHandisportFileHasItsOwnLayout) {
  Coureurs();
  Run({"Insert Into Coureur (Code_coureur, Nom) Values ('FFH1', 'PARTI')"});
  Fixture("ffh.txt");
  ASSERT_TRUE(Load("coureurffh", "ffh.txt", false, "", ';')) << Joined();
  EXPECT_TRUE(Logged("Maj Table Coureur (FFH) ..."));
  EXPECT_EQ(Column("Select Code_coureur From Coureur Where Code_coureur Like 'FFH%' Order By Code_coureur"),
            "FFH123|FFH124");
  EXPECT_EQ(Column("Select Naissance From Coureur Where Code_coureur = 'FFH123'"), "01/01/1900");
  EXPECT_EQ(Column("Select Naissance From Coureur Where Code_coureur = 'FFH124'"), "01/01/2008");
  EXPECT_EQ(Column("Select Info From Coureur Where Code_coureur = 'FFH123'"), "A|B.5||||||||");
  EXPECT_EQ(Column("Select Info From Coureur Where Code_coureur = 'FFH124'"), "x|y|z|1.25||||||t");
  EXPECT_EQ(Column("Select Code_coureur_bis From Coureur Where Code_coureur = 'FFH123'"), "VSN9");
  EXPECT_EQ(Count("Coureur", "Code_coureur Like 'VSN%'"), 3);
}

NIVALO_BOTH_ENGINES(TableData);
