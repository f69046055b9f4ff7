// The federation's list document: its tables loaded with their header,
// separator, delete condition and list code, its malformed elements
// reported, and the whole document undone when one table is refused.
#include <gtest/gtest.h>

#include "platform/Profile.h"
#include "tests/exchange/ListImportFixture.h"

namespace {

using FederationList = ListImportTest;

}  // namespace

TEST_P(FederationList, TheDocumentLoadsItsTables) {
  Prepare({"coureurs-tab.txt", "clubs-table.txt", "liste.xml"},
          {"Insert Into Coureur (Code_coureur, Nom) Values ('VSN7', 'RESTE')",
           "Insert Into Club (Matric, Code_comite, Nom_reduit) Values (1, 'AP', 'PARTI')",
           "Insert Into Club (Matric, Code_comite, Nom_reduit) Values (2, 'MB', 'RESTE')"});
  ASSERT_TRUE(Import(m_dir.file("liste.xml"))) << Joined();
  EXPECT_TRUE(Logged(W("Liste n°215 des licenciés"))) << Joined();
  for (const char* line : {"*** VSN_TABLE INCORRECT VARIABLE ***", "*** VSN_TABLE INCORRECT ELEMENT ***",
                           "*** Element AUTRE non pris en compte !!! ***"})
    EXPECT_TRUE(Logged(line)) << line << "\n" << Joined();
  EXPECT_FALSE(Logged("Importation du Calendrier"));

  // Tab-separated with a header; blanks as condition delete nothing; the list code, turned, is the info.
  EXPECT_EQ(Column("Select Code_coureur From Coureur Order By Code_coureur"), "VSN1001|VSN1002|VSN7");
  EXPECT_EQ(Column("Select Prenom From Coureur Where Code_coureur = 'VSN1002'"), W("Ève"));
  EXPECT_EQ(Column("Select Info From Coureur Where Code_coureur = 'VSN1001'"), "152");
  EXPECT_EQ(Column("Select Date_validite From Coureur Where Code_coureur = 'VSN1001'"), "05/07/2027");
  EXPECT_EQ(GetProfileString("SYNCHRO", "DMAJLICENCE", ""), CString("2027/07/05"));
  // The condition's clubs went; the others stay.
  EXPECT_EQ(Column("Select Nom_reduit From Club Order By Matric"), "RESTE|SKI GAP");
}

TEST_P(FederationList, ARefusedTableUndoesTheWholeDocument) {
  Prepare({"coureurs-tab.txt"}, {"Insert Into Coureur (Code_coureur, Nom) Values ('VSN7', 'RESTE')"});
  File("<?xml version=\"1.0\"?>\n<VSN_LISTE>\n"
       "<VSN_TABLE NOM=\"Coureur\" ENTETE=\"O\" SEPARATEUR=\"TABULATION\">coureurs-tab.txt</VSN_TABLE>\n"
       "<VSN_TABLE NOM=\"Coureur\" ENTETE=\"O\" DELETE=\"1=1; Drop Table Coureur\">coureurs-tab.txt</VSN_TABLE>\n"
       "</VSN_LISTE>\n",
       "liste.xml");
  EXPECT_FALSE(Import(m_dir.file("liste.xml")));
  EXPECT_TRUE(Logged(W("!Erreur Section Import Table BDD ! Condition de suppression refusée"))) << Joined();
  EXPECT_TRUE(Logged(W("!Importation annulée : la base est restée comme avant l'importation."))) << Joined();
  EXPECT_EQ(Column("Select Code_coureur From Coureur"), "VSN7");
}

NIVALO_BOTH_ENGINES(FederationList);
