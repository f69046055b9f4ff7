// Reference tables from a transfer file: clubs, tracks, competitor teams,
// competitors, list headers and rankings; short records are refused with
// their messages, and a file that fails leaves the old tables in place.
#include <gtest/gtest.h>

#include "tests/exchange/ListImportFixture.h"

namespace {

class ReferenceTables : public ListImportTest {
 protected:
  void SetUp() override {
    ListImportTest::SetUp();
    Prepare({"clubs.txt", "pistes-alpines.txt", "pistes-fond.txt", "equipes.txt", "coureurs.txt", "classements.txt",
             "references.txt"},
            {"Insert Into Comite (Code, Numero) Values ('AP', 12)",
             "Insert Into Club (Matric, Nom_reduit) Values (555, 'ANCIEN')",
             "Insert Into Pistes (Code_activite, Matricule, Nom) Values ('ALP', 9, 'Vieille')",
             "Insert Into Pistes (Code_activite, Matricule, Nom) Values ('FOND', 1, 'Vieille')",
             "Insert Into Pistes (Code_activite, Matricule, Nom) Values ('NOR', 2, 'Autre')",
             "Insert Into Coureur_Equipe (matric, Code_saison, Equipe) Values (7, '2020', 'ANCIENNE')"});
  }
};

}  // namespace

TEST_P(ReferenceTables, SectionsLoadTheirFiles) {
  ASSERT_TRUE(Import(m_dir.file("references.txt"))) << Joined();
  const std::string season = base().GetCodeSaisonBase().str();

  // Clubs replace the old ones; the committee comes from its number.
  EXPECT_EQ(Column("Select Matric From Club Order By Matric"), "12034|99001");
  EXPECT_EQ(Column("Select Code_comite From Club Where Matric = 12034"), "AP");
  EXPECT_EQ(Column("Select Code_comite From Club Where Matric = 99001"), "");
  EXPECT_EQ(Column("Select Nom_complet From Club Where Matric = 99001"), W("Sans comité"));
  // Alpine tracks: the first line is a header; other activities stay.
  EXPECT_EQ(Column("Select Matricule From Pistes Order By Code_activite, Matricule"), "101|201|202|2");
  EXPECT_EQ(Column("Select Code_activite From Pistes Order By Code_activite, Matricule"), "ALP|ALP|FOND|NOR");
  EXPECT_EQ(Column("Select Nom_piste From Pistes Where Matricule = 101"), "La Combe");
  EXPECT_EQ(Column("Select Code_saison From Pistes Where Matricule = 101"), season);
  EXPECT_EQ(Column("Select Inspecteur From Pistes Where Matricule = 101"), "Durand");
  EXPECT_EQ(Count("Pistes"), 4);
  // Teams take the base's season; a short line is skipped.
  EXPECT_EQ(Column("Select Equipe From Coureur_Equipe"), "EQUIPE A");
  EXPECT_EQ(Column("Select Code_saison From Coureur_Equipe"), season);
  // Competitors: a committee number gives the club's data, a committee code keeps its own.
  EXPECT_EQ(Column("Select Club From Coureur Where Code_coureur = 'VSN1001'"), "SKI GAP");
  EXPECT_EQ(Column("Select Code_club From Coureur Where Code_coureur = 'VSN1001'"), "12034");
  EXPECT_EQ(Column("Select Code_comite From Coureur Where Code_coureur = 'VSN1001'"), "AP");
  EXPECT_EQ(Column("Select Club From Coureur Where Code_coureur = 'VSN1002'"), "MONCLUB");
  EXPECT_EQ(Column("Select Code_club From Coureur Where Code_coureur = 'VSN1002'"), "77");
  // The list header and its rankings.
  EXPECT_EQ(Column("Select Commentaire From Liste Where Code_liste = 215"), "Liste V.S.N. 215");
  EXPECT_EQ(Column("Select Endracedate From Liste Where Code_liste = 215"), "30/06/2028");
  EXPECT_EQ(Column("Select Pts From Classement_Coureur Where Code_coureur = 'VSN1001'"), "55.50");
  EXPECT_EQ(Count("Classement_Coureur"), 1);
}

TEST_P(ReferenceTables, ShortRecordsAndFailedFilesChangeNothing) {
  struct Case {
    const char* record;
    const char* message;
  } cases[] = {
      {"[82]\n1\n[82]\n", "!Section Import Club Incorrecte !"},
      {"[85]\n1\n[85]\n", "!Section Import Piste Alpine Incorrecte !"},
      {"[86]\n1;pistes-fond.txt\n[86]\n", "!Section Import Piste Incorrecte !"},
      {"[90]\n1\n[90]\n", "!Section Import Calendrier Incorrecte !"},
      {"[91]\n1\n[91]\n", "!Section Import Table PCoureur Equipe Incorrecte !"},
      {"[92]\n1\n[92]\n", "!Section Import Table Coureur Incorrecte !"},
      {"[93]\n1;215;FAU;Liste;2027;2027/06/15;2027/07/01\n[93]\n",
       "!Section Import Table Liste (Classmement_Coureur) Incorrecte !"},
      {"[93]\n2\n[93]\n", "!Section Import Table Classement_Coureur Incorrecte !"},
      // The clubs are read, then the second file repeats a club number.
      {"[82]\n1;clubs.txt\n[82]\n[82]\n1;doublon.txt\n[82]\n", "!"},
  };
  File("x|y|1|1|1|A|A\nx|y|1|1|1|B|B\n", "doublon.txt");
  for (const Case& c : cases) {
    ExpectRefused(c.record, c.message);
    EXPECT_EQ(Column("Select Nom_reduit From Club"), "ANCIEN") << c.record;
    EXPECT_EQ(Count("Pistes"), 3) << c.record;
    EXPECT_EQ(Count("Liste"), 0) << c.record;
  }
}

NIVALO_BOTH_ENGINES(ReferenceTables);
