// The records of the sectioned transfer file: a whole race read from the
// fixture into the database, and the records that stop or fail an import,
// which leaves the database as it was.
#include "tests/exchange/TransferFixture.h"

namespace {

class TransferSections : public TransferDbTest {};

}  // namespace

TEST_P(TransferSections, TheFixtureBuildsItsEventRaceRunsPeopleAndResults) {
  std::vector<std::string> errors;
  // The file refuses one licence number (counted): the import fails whole.
  EXPECT_FALSE(Import(FixturePath("transfer-alpine.txt"), &errors));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].rfind("Matricule 999999 !  : Erreur Section [6]  Ligne 33 Fichier ", 0), 0u) << errors[0];
  EXPECT_EQ(Counts(), std::vector<int>(13, 0));

  // Without that record the same file goes in whole.
  errors.clear();
  ASSERT_TRUE(Import(File(AcceptedFixture()), &errors)) << (errors.empty() ? "" : errors[0]);

  const std::string code = Column("Select Code From Evenement");
  ASSERT_FALSE(code.empty());
  const std::string where = " Where Code_evenement = " + code;
  EXPECT_EQ(Row("Select Nom, Station, Code_nation, Organisateur, Code_comite, Club, Code_activite, Code_entite, "
                "Code_saison, Codex, Code_liste, Key_hdd, Code_calendrier, Date_debut From Evenement"),
            (std::vector<std::string>{W("Slalom de l'Épiphanie"), "Valloire", "FRA", "Ski Club Valloire\\", "MB",
                                      "Valloire", "ALP", "VSN", "2027", "SL0123", "527", "CLE-HDD", "LOCAL",
                                      "15/01/2027"}));
  EXPECT_EQ(Row("Select Code_epreuve, Code_discipline, Code_niveau, Sexe, Nombre_de_manche, Code_gestion, "
                "Codex_obligatoire, Date_calendrier, Penalite_calculee, Penalite_appliquee, Fichier_transfert, "
                "Code_grille_categorie, Code_categorie, Code_regroupement From Epreuve" + where),
            (std::vector<std::string>{"1", "SL", "CHPT", "M", "2", "12", "O", "10/01/2027", "12.50", "10.00",
                                      "VSNTEST1", "VSN-ALP", "*", "-"}));
  EXPECT_EQ(Row("Select Meteo_course, Nom_dt, Code_dt, Nom_arbitre, Additif_pena, Correction_pena "
                "From Epreuve_Alpine" + where),
            (std::vector<std::string>{W("Ensoleillé"), "Dupont Jean", "DT123", "Martin Paul", "1.50", "0.50"}));
  // Run 2 names no track: it keeps the one found for run 1; its setter came from section 5.
  EXPECT_EQ(Column("Select Code_piste From Epreuve_Alpine_Manche" + where + " Order By Code_manche"), "7|7");
  EXPECT_EQ(Row("Select Nom_traceur, Matricule_traceur, Altitude_Arrivee From Epreuve_Alpine_Manche" + where +
                " And Code_manche = 1"),
            (std::vector<std::string>{"Durand Luc", "123456", "2200"}));
  // A forerunner without code is not written.
  EXPECT_EQ(Column("Select Nom From Epreuve_Alpine_Manche_Ouvreur" + where), "Petit Marc");
  EXPECT_EQ(Column("Select Commentaire From Epreuve_Transfert" + where), "Ligne un\nsuite\r\nLigne deux\r\n");
  EXPECT_EQ(Row("Select Type_transmission, Nom_transmetteur From Evenement_Transfert" + where),
            (std::vector<std::string>{"AUTRE", "Jean Dupont"}));
  // The official without identity is not created; the others have codes
  // of the counters, distinct within one import.
  EXPECT_EQ(Column("Select Identite From Intervenant Order By Identite"), "Dupont Jean|Martin Paul");
  EXPECT_EQ(Column("Select Count(Distinct Code) From Intervenant"), "2");
  EXPECT_EQ(Column("Select Code_fonction From Epreuve_Intervenant_Fonction" + where + " Order By Code_fonction"),
            "CHR|DT");

  EXPECT_EQ(Column("Select Code_coureur From Resultat" + where + " Order By Code_coureur"),
            "VSN100001|VSN100002|VSN100003|VSN100004");
  // Years: two digits by the system's rule, none stays unknown; the data of
  // section 66 completes the first competitor without replacing its club.
  EXPECT_EQ(Row("Select An, Club, Equipe, Info, Groupe, Critere, Nom, Prenom From Resultat" + where +
                " And Code_coureur = 'VSN100001'"),
            (std::vector<std::string>{"2005", "SC Valloire", "Equipe A", "Info", "G1", "C1", "MOREL", W("Théo")}));
  EXPECT_EQ(Column("Select An From Resultat" + where + " And Code_coureur = 'VSN100004'"), "");
  // Times as milliseconds (an expression column is a plain number on both engines).
  EXPECT_EQ(Column("Select Tps + 0 As v From Resultat" + where + " Order By Code_coureur"), "90250|91500|-500|-600");
  EXPECT_EQ(Column("Select Clt + 0 As v From Resultat" + where + " And Tps > 0 Order By Clt"), "1|2");
  // Not classified: run 1 keeps its time, run 2 takes the status and the reason.
  EXPECT_EQ(Row("Select a.Tps + 0 As v1, a.Dsq, b.Tps + 0 As v2, b.Dsq From Resultat_Manche a, Resultat_Manche b Where "
                "a.Code_coureur = 'VSN100003' And b.Code_coureur = a.Code_coureur And a.Code_manche = 1 And "
                "b.Code_manche = 2"),
            (std::vector<std::string>{"46010", "", "-500", "Porte 12"}));
  EXPECT_EQ(Column("Select Tps + 0 As v From Resultat_Manche Where Code_coureur = 'VSN100004' Order By Code_manche"),
            "-600|-600");
  // An address is kept even for a licence number that no result carries.
  EXPECT_EQ(Column("Select Code_coureur From Resultat_Adresse Order By Code_coureur"), "VSN100001|VSN999998");
  EXPECT_EQ(Column("Select Ville From Resultat_Adresse Where Code_coureur = 'VSN999998'"), W("Chambéry"));

  // The base holds the imported race afterwards.
  EXPECT_EQ(base().GetEpreuveText("Code_discipline"), "SL");
}

TEST_P(TransferSections, ABrokenRecordStopsTheImportAndWritesNothing) {
  const std::string head = "[1]\n2;SKI;ALPIN;X\n[1]\n[2]\n1;M;SL;CHPT\n";
  const std::string race = "2;;15/01/2027;SL1\n3;Valloire;FRA\n11;;;;\n[2]\n";
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {head + "2;;15/1/27;SL1\n[2]\n", "Date Incorrecte ! "},
      {head + "2;x\n[2]\n", "Codex et Date incorrect !"},
      {head + "2;;15/01/2027;SL1\n3;;FRA\n11;;;;\n[2]\n", "Attention la zone Station est vide !"},
      {"[1]\n2;SKI;ALPIN;X\n[1]\n[2]\n1;M;GS;CHPT\n[2]\n", "Discipline incorrecte !"},
      {"[1]\n2;SKI;ALPIN\n[1]\n", W("Section 1 Invalide (Sport et Activité ...) !")},
      {head + race + "[3]\n2\n[3]\n", "Information Nombre de Manches incorrect !"},
      {head + race + "[6]\n1;M;;1;1;K1;100001;MOREL\n[6]\n", W("Information coureurs qualifiés incorrecte !")},
      {head + race + "[7]\n1;M;DNS;;4;K4\n[7]\n", W("Information Coureurs non qualifiés incorrecte !")},
      {head + race + "[6]\n1;M;;1;1;K1;100001;MOREL;T;05;FRA;1;1:30.25;0;45.10;45.15\n[6]\n[66]\n1;x\n[66]\n",
       W("Information Données Coureurs Incorrectes !")},
      // Rows of a race that the file never creates.
      {head + "2;;15/01/2027;SL1\n3;Valloire;FRA\n[2]\n[6]\n1;M;;1;1;K1;100001;MOREL;T;05;FRA;1;1:30.25;0;45.10;45.15\n"
              "[6]\n",
       W("Aucune course n'a été créée avant cette section")},
      {"[4]\n1;1;Dupont Jean;FRA;DT123\n[4]\n", W("Aucune course n'a été créée avant cette section")},
      // A ";" inside a name shifts every field after it: one field too many.
      {head + race + "[6]\n1;M;;1;1;K1;100001;MOREL;Th;eo;05;FRA;12.5;1:30.25;0;45.10;45.15;;;SC Valloire;MB;U16\n[6]\n",
       W("Information coureurs qualifiés incorrecte : 22 champs pour 21 au plus")},
      {head + race + "[7]\n1;F;DNS;;4;K4;100004;ROUX;Zo;e;;FRA;40;;;;;;;;MB;U16\n[7]\n",
       W("Information Coureurs non qualifiés incorrecte : 22 champs pour 21 au plus")},
      {head + race + "[66]\n1;x;100001;x;SC;MB;Equipe A;;;;;;;;Info;1 rue; bis;;;73450;Valloire;01;G1;C1;U16\n[66]\n",
       W("Information Données Coureurs Incorrectes : 25 champs pour 24 au plus")},
      // A number field that holds no number.
      {head + race + "[6]\n1;M;;1;1;K1;100001;MOREL;T;19x5;FRA;1;1:30.25;0;45.10;45.15\n[6]\n",
       W("Information coureurs qualifiés incorrecte : \"19x5\" n'est pas un nombre !")},
      {head + race + "[6]\n1;M;;1;A1;K1;100001;MOREL;T;05;FRA;1;1:30.25;0;45.10;45.15\n[6]\n",
       W("Information coureurs qualifiés incorrecte : \"A1\" n'est pas un nombre !")},
      {head + race + "[6]\n1;M;;1;1;K1;100001;MOREL;T;05;FRA;12.5.1;1:30.25;0;45.10;45.15\n[6]\n",
       W("Information coureurs qualifiés incorrecte : \"12.5.1\" n'est pas un nombre !")},
      {head + race + "[7]\n1;F;DNS;;4;K4;100004;ROUX;Zoe;deux;FRA;40\n[7]\n",
       W("Information Coureurs non qualifiés incorrecte : \"deux\" n'est pas un nombre !")},
      // Numbers that do not fit their column: before, 99999999999 was stored
      // as 1215752191, "12,5x" as 12.50, 1e400 as inf on SQLite.
      {head + race + "[6]\n1;M;;1;99999999999;K1;100001;MOREL;T;05;FRA;1;1:30.25;0;45.10;45.15\n[6]\n",
       W("Information coureurs qualifiés incorrecte : \"99999999999\" n'est pas un nombre !")},
      {head + race + "[6]\n1;M;;99999999999;1;K1;100001;MOREL;T;05;FRA;1;1:30.25;0;45.10;45.15\n[6]\n",
       W("Information coureurs qualifiés incorrecte : \"99999999999\" n'est pas un nombre !")},
      {head + race + "[6]\n1;M;;1;1;K1;100001;MOREL;T;99999999999;FRA;1;1:30.25;0;45.10;45.15\n[6]\n",
       W("Information coureurs qualifiés incorrecte : \"99999999999\" n'est pas un nombre !")},
      {head + race + "[6]\n1;M;;1;1;K1;100001;MOREL;T;05;FRA;12,5x;1:30.25;0;45.10;45.15\n[6]\n",
       W("Information coureurs qualifiés incorrecte : \"12,5x\" n'est pas un nombre !")},
      {head + race + "[6]\n1;M;;1;1;K1;100001;MOREL;T;05;FRA;1;1:30.25;1e400;45.10;45.15\n[6]\n",
       W("Information coureurs qualifiés incorrecte : \"1e400\" n'est pas un nombre !")},
      {head + race + "[7]\n1;F;DNS;;4;K4;100004;ROUX;Zoe;;FRA;nan\n[7]\n",
       W("Information Coureurs non qualifiés incorrecte : \"nan\" n'est pas un nombre !")},
      // Texts longer than their column: before, cut to it and said a success.
      {head + race + "[6]\n1;M;;1;1;K1;100001;MOREL;T;05;FRAN;1;1:30.25;0;45.10;45.15\n[6]\n",
       W("La Valeur FRAN est trop longue pour la colonne Nation (3 caractères au plus) ! : Erreur Section [6]")},
      {head + "2;;15/01/2027;SL1\n3;" + std::string(51, 'V') + ";FRA\n11;;;;\n[2]\n",
       "La Valeur " + std::string(51, 'V') + W(" est trop longue pour la colonne Station (50 caractères au plus) !")},
      // A number of the race's records, set by its column.
      {head + race + "[3]\n2;1;;;;24x0\n[3]\n",
       W("Valeur refusée pour Altitude_Depart : \"24x0\" n'est pas un nombre de la colonne")},
      // Two competitors with one bib: before, both were imported without a word.
      {head + race + "[6]\n1;M;;1;1;K1;100001;MOREL;T;05;FRA;1;1:30.25;0;45.10;45.15\n[6]\n"
                     "[7]\n1;F;DNS;;1;K4;100004;ROUX;Zoe;;FRA;40\n[7]\n",
       W("Le dossard 1 est donné à deux concurrents : VSN100001 et VSN100004 ! : Erreur Section [7]  Ligne 14 ")},
      // Cut in the middle of the results.
      {head + race + "[6]\n1;M;;1;1;K1;100001;MOREL;T;05;FRA;1;1:30.25;0;45.10;45.15\n",
       W("Section [6] non Fermée dans Fichier ")},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    EXPECT_FALSE(Import(File(c.text), &errors)) << c.message;
    ASSERT_GE(errors.size(), 2u) << c.message;
    EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
    EXPECT_EQ(errors.back(), W("Importation annulée : la base est restée comme avant l'importation."));
    EXPECT_EQ(Counts(), std::vector<int>(13, 0)) << c.message;
  }
}

// Number fields as files write them: signs and decimal commas of points,
// empty fields for none.
TEST_P(TransferSections, NumberFieldsTakeCommasSignsAndEmptyValues) {
  const std::string text = "[1]\n2;SKI;ALPIN;X\n[1]\n[2]\n1;M;SL;CHPT\n2;;15/01/2027;SL1\n3;Valloire;FRA\n11;;;;\n[2]\n"
                           "[6]\n1;M;;1;7;K1;100001;MOREL;T;;FRA;12,5;1:30.25;-3.5;45.10;45.15\n[6]\n";
  std::vector<std::string> errors;
  ASSERT_TRUE(Import(File(text), &errors)) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(Row("Select Dossard, Point From Resultat"), (std::vector<std::string>{"7", "12.50"}));
  EXPECT_EQ(Column("Select An From Resultat"), "");
}

TEST_P(TransferSections, LevelsAndDisciplinesFallBackOrStop) {
  struct Case {
    const char* records;
    const char* niveau;   // of the race written, "" when none
    const char* entite;
    const char* warning;  // a plain line of the job
  } cases[] = {
      // An unknown level takes the first of its entity, with a warning.
      {"[1]\n2;SKI;ALPIN;X\n[1]\n[2]\n1;F;SL;XYZ\n2;;15/01/2027;S\n3;V;FRA\n11\n[2]\n", "REG", "VSN",
       "Attention Mise du niveau de la course par une valeur par défaut !"},
      // "WC" is a FIS level for an alpine race: no FIS level exists here.
      {"[1]\n2;SKI;ALPIN;X\n[1]\n[2]\n1;F;SL;WC\n[2]\n", "", "", ""},
      // The same name keeps a Nordic race with its federation; the discipline
      // falls back too.
      {"[1]\n2;SKI;FOND;X\n[1]\n[2]\n1;F;10 km;WC\n2;;15/01/2027;S;;VSNF1\n3;V;FRA\n13\n[2]\n", "REG", "VSN",
       "Attention Mise de la discipline de la course par une valeur par défaut !"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    const bool ok = Import(File(c.records), nullptr, &lines);
    EXPECT_EQ(ok, *c.niveau != 0) << c.records;
    EXPECT_EQ(Column("Select Code_niveau From Epreuve"), c.niveau) << c.records;
    EXPECT_EQ(Column("Select Code_entite From Epreuve"), c.entite) << c.records;
    if (*c.warning) {
      // A message about no line: the reader's line number goes on its
      // section's line only (before, "  Ligne = N" followed the warning).
      EXPECT_NE(std::find(lines.begin(), lines.end(), W(c.warning)), lines.end()) << c.records;
    }
    Run({"Delete From Epreuve", "Delete From Evenement", "Delete From Epreuve_Alpine", "Delete From Epreuve_Nordique"});
  }
  // The Nordic race has the grid of its activity and one run.
  Import(File("[1]\n2;SKI;FOND;X\n[1]\n[2]\n1;F;10 km;REG;;;;;CL\n2;;15/01/2027;S;;VSNF1\n3;V;FRA\n13\n[2]\n"));
  EXPECT_EQ(Row("Select Code_discipline, Distance, Nombre_de_manche, Code_grille_categorie, Code_categorie, "
                "Code_regroupement From Epreuve"),
            (std::vector<std::string>{"CL", "10 km", "1", "VSN-FSP", "JE/SEN", " -"}));
  EXPECT_EQ(Count("Epreuve_Nordique"), 1);
}

TEST_P(TransferSections, RunsManagementAndTransmissionFollowTheirRecords) {
  const std::string race = "[1]\n2;SKI;ALPIN;X\n[1]\n[2]\n1;M;SL;CHPT\n2;;15/01/2027;SL1\n3;V;FRA\n11\n[2]\n";
  struct Case {
    std::string records;
    const char* query;
    const char* expected;
  } cases[] = {
      // Runs described out of order still leave two runs.
      {"[3]\n2;2\n2;1\n[3]\n", "Select Nombre_de_manche From Epreuve", "2"},
      {"[3]\n2;1\n2;2\n[3]\n", "Select Count(*) From Epreuve_Alpine_Manche", "2"},
      // Homologation numbers that match no track leave the run without one.
      {"[3]\n2;1;FIS-0;VSN-0\n[3]\n", "Select Code_piste From Epreuve_Alpine_Manche", "-1"},
      // A setter for a run that section 3 did not describe makes the run.
      {"[5]\n1;3;;Durand;FRA;1\n[5]\n", "Select Code_manche From Epreuve_Alpine_Manche", "3"},
      // Without "OUI" the date is kept and the management code stays.
      {"[54]\n2;NON;11/01/2027;x\n[54]\n", "Select Code_gestion From Epreuve", "11"},
      {"[54]\n2;NON;11/01/2027;x\n[54]\n", "Select Date_calendrier From Epreuve", "11/01/2027"},
      // A numbered comment line 1 starts the comment again.
      {"[54]\n3;1;a\n3;2;b\n3;1;c\n[54]\n", "Select Commentaire From Epreuve_Transfert", "c\r\n"},
      // A known transmission type stays.
      {"[98]\n1;a;b;c;d;e;f;NET;N;Q;20/01/2027;\n[98]\n", "Select Type_transmission From Evenement_Transfert", "NET"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    EXPECT_TRUE(Import(File(race + c.records), &errors)) << c.records << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(Column(c.query), c.expected) << c.records;
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Epreuve_Alpine", "Delete From Epreuve_Alpine_Manche",
         "Delete From Epreuve_Transfert", "Delete From Evenement_Transfert"});
  }
}


TEST_P(TransferSections, ABiathlonTakesItsSexFromItsFileNameAndItsShootingFromSection70) {
  Run({"Insert Into Niveau (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre) Values "
       "('BIATH', 'VSN', '2027', 'REG', 'Regional', 1)",
       "Insert Into Discipline (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre, Code_international) "
       "Values ('BIATH', 'VSN', '2027', 'IND', 'Individuel', 1, 'B')"});
  std::vector<std::string> errors;
  ASSERT_TRUE(Import(File("[1]\n2;SKI;BIATH;X\n[1]\n[2]\n1;T;12,5;REG\n2;;15/01/2027;S;;VSNM1\n3;V;FRA\n13\n[2]\n"
                          "[6]\n1;M;;1;1;K1;100001;A;B;85;FRA;1;1h02:03.4;0;1h02:03.4;;\n"
                          "1;M;;2;2;K2;100002;C;D;86;FRA;1;1h05:00.0;0;1h05:00.0;;\n[6]\n"
                          "[70]\n1;K2;2;3;4;5;6;7;8;9;3;11;PPDD\n1;K9;2;3;4;5;6;7;8;9;1;11;X\n[70]\n"),
                     &errors))
      << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(Row("Select Sexe, Code_discipline, Distance, Tir, Code_grille_categorie, Code_categorie From Epreuve"),
            (std::vector<std::string>{"M", "IND", "12,5", "PPDD", "VSN-BIAT", "JEU/SEN"}));
  EXPECT_EQ(Column("Select An From Resultat Order By Code_coureur"), "1985|1986");
  // Times in the Nordic format, to the tenth.
  EXPECT_EQ(Column("Select Tps_chrono + 0 As v From Resultat_Manche Order By Code_coureur"), "3723400|3900000");
  EXPECT_EQ(Column("Select Penalite From Resultat_Manche Order By Code_coureur"), "|3");
}

NIVALO_BOTH_ENGINES(TransferSections);

TEST_P(TransferSections, AFileOfTotalsOnlyKeepsItsTimesAndRanks) {
  std::vector<std::string> errors;
  ASSERT_TRUE(Import(FixturePath("transfer-totals.txt"), &errors)) << (errors.empty() ? "" : errors[0]);
  // The runs hold no time: the official results are the file's totals,
  // ranked by them; the competitor who did not finish keeps the status.
  EXPECT_EQ(Column("Select Tps + 0 As v From Resultat Order By Code_coureur"), "126100|-500|125400");
  EXPECT_EQ(Column("Select Tps_chrono + 0 As v From Resultat Order By Code_coureur"), "126100|-500|125400");
  EXPECT_EQ(Column("Select Code_coureur From Resultat Where Clt > 0 Order By Clt"), "VSN200003|VSN200001");
}
