// Ranking lists from a transfer file: the list records, the parameter and
// discipline files, the FIS and federation competitor files with their
// rankings, the code joins; a list reloaded replaces only its own types;
// a file that fails leaves every table as it was.
#include <gtest/gtest.h>

#include "tests/exchange/ListImportFixture.h"

namespace {

class RankingLists : public ListImportTest {
 protected:
  void SetUp() override {
    ListImportTest::SetUp();
    Prepare({"parametres.txt", "disciplines-fis.txt", "fis.txt", "vsn.txt", "correspondance.txt", "nordique.txt",
             "listes.txt"},
            {"Insert Into Club (Matric, Code_comite, Nom_reduit) Values (12034, 'AP', 'SKI GAP')",
             // Rankings of list 215 of other types, and of another list, stay.
             "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values "
             "('VSN9', 'FAU', 215, 1), ('VSN9', 'FAU', 214, 2), ('VSN9', 'FOU', 215, 3), ('FIS1', 'IADH', 215, 4)"});
  }
  std::string Ranking(const char* code, const char* type) {
    return Column(std::string("Select Pts From Classement_Coureur Where Code_coureur = '") + code +
                  "' And Type_classement = '" + type + "' And Code_liste = 215");
  }
};

}  // namespace

TEST_P(RankingLists, ListRecordsDefineTheListAndLoadItsFiles) {
  ASSERT_TRUE(Import(m_dir.file("listes.txt"))) << Joined();
  EXPECT_TRUE(Logged(W("Suppression Eventuelle de la liste n°215 précédemment chargée ...")));
  EXPECT_TRUE(Logged("Lecture Fichier Fis " + m_dir.file("fis.txt") + " Ligne 3")) << Joined();

  // Only the FIS list: its record names the FIS discipline file alone. The
  // first parameter line of the list is the one taken.
  EXPECT_EQ(Column("Select Type_classement From Liste Order By Type_classement"), "FDZ|IAU");
  EXPECT_EQ(Column("Select Commentaire From Liste Where Type_classement = 'IAU'"), W("Liste F.I.S. n°215"));
  EXPECT_EQ(Column("Select Startracedate From Liste Where Type_classement = 'IAU'"), "01/07/2027");
  EXPECT_EQ(Column("Select Printdeadline From Liste Where Type_classement = 'FDZ'"), "15/06/2027");
  EXPECT_EQ(Column("Select Seasoncode From Liste Where Type_classement = 'IAU'"), base().GetCodeSaisonBase().str());
  EXPECT_EQ(Column("Select Minpenalty1 From Liste_Penalite Where Type_classement = 'IAU'"), "10.00");
  EXPECT_EQ(Column("Select Maxpenalty4 From Liste_Penalite Where Type_classement = 'FDZ'"), "80.00");
  // Disciplines: "IA" + the code, any sex but "M" is "F", Z = X + Y.
  EXPECT_EQ(Column("Select Type_classement From Liste_Discipline Order By Type_classement"), "IAGS|IASL");
  EXPECT_EQ(Column("Select Sexe From Liste_Discipline Where Type_classement = 'IAGS'"), "F");
  EXPECT_EQ(Column("Select Zvalue From Liste_Discipline Where Type_classement = 'IASL'"), "3.75");
  EXPECT_EQ(Column("Select Adder6 From Liste_Discipline Where Type_classement = 'IASL'"), "6.00");

  // FIS competitors: two-digit years, four rankings each; a line of 19 fields is skipped.
  EXPECT_EQ(Column("Select Naissance From Coureur Where Code_coureur = 'FIS123456'"), "01/01/2008");
  EXPECT_EQ(Column("Select Naissance From Coureur Where Code_coureur = 'FIS654321'"), "01/01/1995");
  EXPECT_EQ(Column("Select Date_synchronisation From Coureur Where Code_coureur = 'FIS123456'"), "02/07/2027");
  EXPECT_EQ(Count("Coureur", "Code_coureur = 'FIS777777'"), 0);
  EXPECT_EQ(Ranking("FIS123456", "IASL"), "20.10");
  EXPECT_EQ(Count("Classement_Coureur", "Code_coureur = 'FIS123456'"), 4);
  EXPECT_EQ(Count("Classement_Coureur", "Code_coureur = 'FIS1'"), 0);
  // Federation competitors: club from its two numbers, licence kind from the last field.
  EXPECT_EQ(Column("Select Club From Coureur Where Code_coureur = 'VSN1001'"), "SKI GAP");
  EXPECT_EQ(Column("Select Code_club From Coureur Where Code_coureur = 'VSN1001'"), "12034");
  EXPECT_EQ(Column("Select Dir_lic From Coureur Where Code_coureur = 'VSN1001'"), "2");
  EXPECT_EQ(Column("Select Dir_lic From Coureur Where Code_coureur = 'VSN1002'"), "1");
  EXPECT_EQ(Column("Select Club From Coureur Where Code_coureur = 'VSN1002'"), "");
  EXPECT_EQ(Column("Select Prenom From Coureur Where Code_coureur = 'VSN1002'"), W("Ève"));
  // The list's penalty flag is a text, kept as the file gives it.
  EXPECT_EQ(Column("Select Pen From Classement_Coureur Where Code_coureur = 'VSN1001' And Type_classement = 'FAU'"),
            "2");
  EXPECT_EQ(Ranking("VSN9", "FAU"), "");
  EXPECT_EQ(Column("Select Pts From Classement_Coureur Where Code_coureur = 'VSN9' Order By Pts"), "2.00|3.00");
  // The FIS twin of a federation competitor takes its club and code.
  EXPECT_EQ(Column("Select Club From Coureur Where Code_coureur = 'FIS654321'"), "SKI GAP");
  EXPECT_EQ(Column("Select Code_coureur_bis From Coureur Where Code_coureur = 'FIS654321'"), "VSN1001");
  // The nordic list: three rankings.
  EXPECT_EQ(Ranking("VSN2001", "FBU"), "20.00");
  EXPECT_EQ(Column("Select Date_synchronisation From Coureur Where Code_coureur = 'VSN2001'"), "03/07/2027");

  // Loading it again gives the same rows.
  ASSERT_TRUE(Import(m_dir.file("listes.txt"))) << Joined();
  EXPECT_EQ(Count("Classement_Coureur"), 4 * 2 + 2 + 3 + 2);
}

TEST_P(RankingLists, ABadRecordOrFileChangesNothing) {
  struct Case {
    std::string record;
    std::string message;
  } cases[] = {
      {"[80]\n1;parametres.txt;215\n[80]\n", "!Section Import Liste VSN/FIS Alpine Incorrecte !"},
      {"[81]\n1;parametres.txt;215;nordique.txt\n[81]\n", "!Section Import Liste Nordique VSN Incorrecte !"},
      {"[80]\n1;parametres.txt;214;fis.txt;;vsn.txt;;correspondance.txt;;\n[80]\n",
       W("!Liste n°214 : ligne des paramètres incomplète")},
      {"[80]\n1;parametres.txt;999;fis.txt;;vsn.txt;;correspondance.txt;;\n[80]\n",
       W("!Liste n°999 : absente du fichier des paramètres")},
      {"[80]\n1;parametres.txt;215;../fis.txt;;vsn.txt;;correspondance.txt;;\n[80]\n",
       W("!Nom de fichier refusé : ../fis.txt")},
      // Cut in the middle of a section, after a list was read whole.
      {"[81]\n1;parametres.txt;215;nordique.txt;;2027/07/03\n", W("!Section [81] non Fermée")},
  };
  for (const Case& c : cases) {
    ExpectRefused(c.record, c.message);
    EXPECT_EQ(Count("Liste"), 0) << c.record;
    EXPECT_EQ(Count("Coureur"), 0) << c.record;
    EXPECT_EQ(Count("Classement_Coureur"), 4) << c.record;
  }
  // An absent competitor file is passed over: the rankings it would replace stay.
  ASSERT_TRUE(Import(File("[80]\n1;parametres.txt;215;absent.txt;;absent.txt;;absent.txt;;\n[80]\n", "t.txt")))
      << Joined();
  EXPECT_EQ(Count("Classement_Coureur"), 4);
  EXPECT_EQ(Column("Select Type_classement From Liste Order By Type_classement"), "FAU|IAU");
}

// A list file with no line leaves the list's rankings as they were (before,
// the delete went through alone: FAU and IADH of list 215 were gone); a
// line cut short is said with its number; a number its column refuses
// refuses the file, every table as it was.
TEST_P(RankingLists, AnEmptyFileShortLinesAndRefusedNumbersNeverLoseRankings) {
  const std::string record =
      "[80]\n1;parametres.txt;215;fis.txt;;vsn.txt;;correspondance.txt;;disciplines-fis.txt;;2027/07/02\n[80]\n";
  const std::string ranked = "Type_classement In ('FAU', 'IADH') And Code_liste = 215";
  File("", "fis.txt");
  File("\r\n\r\n", "vsn.txt");
  ASSERT_TRUE(Import(File(record, "t.txt"))) << Joined();
  EXPECT_EQ(Count("Classement_Coureur", ranked), 2);
  EXPECT_EQ(Count("Classement_Coureur"), 4);
  EXPECT_TRUE(Logged("Le fichier " + m_dir.file("vsn.txt") + W(" ne contient aucune ligne : rien n'a été changé."))) << Joined();

  // Line 2 has 12 fields for 13: passed over, said with its line.
  File("1|A|1001|DUPONT|Luc|M|1995/04/02|12|34|2028/06/30|55.5|12|2\n"
       "2|A|1002|COURT|Trop|F|2001/01/01|99|1|2028/06/30|80|40\n",
       "vsn.txt");
  ASSERT_TRUE(Import(File(record, "t.txt"))) << Joined();
  EXPECT_TRUE(Logged(W("!Ligne 2 ignorée : 12 champs pour 13 attendus dans ") + m_dir.file("vsn.txt") + " !"))
      << Joined();
  EXPECT_EQ(Column("Select Code_coureur From Classement_Coureur Where Type_classement = 'FAU' And Code_liste = 215"),
            "VSN1001");

  const std::string before = DumpBase();
  struct Case {
    const char* file;
    std::string text;
    const char* refused;
  } cases[] = {
      {"vsn.txt", "1|A|1001|DUPONT|Luc|M|1995/04/02|12|34|2028/06/30|12,5x|12|2\n", "Pts : \"12,5x\""},
      {"vsn.txt", "1|A|1001|DUPONT|Luc|M|1995/04/02|12|34|2028/06/30|1e400|12|2\n", "Pts : \"1e400\""},
      {"vsn.txt", "1|A|1001|DUPONT|Luc|M|1995/04/02|12|34|2028/06/30|55.5|99999999999|2\n",
       "Clt : \"99999999999\""},
      {"fis.txt", "1|A|123456|SMITH|John|M|99999999999|USA|10.5|3|0|20.1|5|0|30|7|0|40|9|0\n",
       "Naissance : \"99999999999\""},
      // A text longer than its column: before, cut to it and said a success.
      {"fis.txt", "1|A|123456|SMITH|John|M|2001|USAA|10.5|3|0|20.1|5|0|30|7|0|40|9|0\n",
       "La Valeur USAA est trop longue pour la colonne Code_nation (3 caractères au plus), ligne 1 de "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    File("", "fis.txt");
    File("", "vsn.txt");
    File(c.text, c.file);
    EXPECT_FALSE(Import(File(record, "t.txt")));
    const std::string said = c.refused[0] == 'L' ? W(c.refused) + m_dir.file(c.file) + " !"
                                                  : W("Valeur refusée pour ") + c.refused;
    EXPECT_TRUE(Logged("!" + said)) << Joined();
    EXPECT_EQ(m_lines.back(), W("!Importation annulée : la base est restée comme avant l'importation."));
    EXPECT_EQ(DumpBase(), before);
  }
}

NIVALO_BOTH_ENGINES(RankingLists);
