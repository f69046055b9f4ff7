// The event and race loaders, the current event and race, on the sample.
#include "tests/frame/base/BaseFixture.h"

namespace {

using EventLoaders = BaseTest;

TEST_P(EventLoaders, TheEventRecordAndItsRowMirrorEachOther) {
  CSqlTable& evenement = Table("Evenement");
  // The reference tables loaded by SetUp do not include the event, so the row counted below comes
  // from LoadEvenement.
  ASSERT_EQ(evenement.GetNbRows(), 0);
  ASSERT_TRUE(base().LoadEvenement(sample::kSampleEvent));
  ASSERT_EQ(evenement.GetNbRows(), 1);
  // One load fills two places, row 0 of the table and the table's record, and both must give the
  // same values.
  EXPECT_EQ(evenement.GetString("Nom", 0), evenement.GetRecord().GetString("Nom"));
  EXPECT_EQ(base().GetCodeEvenement(), 1);
  EXPECT_EQ(base().GetCodeListe(), sample::kSampleList);
  EXPECT_EQ(base().GetCodeActivite().str(), "ALP");
  EXPECT_EQ(base().GetCodeEntite().str(), "VSN");
  EXPECT_EQ(base().GetCodeSaison().str(), "2027");

  // An unknown event: false, a null record, the rows kept.
  EXPECT_FALSE(base().LoadEvenement(999));
  EXPECT_TRUE(evenement.GetRecord().IsNullAt(-1));
  EXPECT_EQ(evenement.GetNbRows(), 1);
  // The code is read from the record, not from the rows: row 0 still holds event 1 here, yet the
  // answer is -1 because the record is null.
  EXPECT_EQ(base().GetCodeEvenement(), -1);
}

// Where no setting names the base's season, the event loaded gives it, so
// that the grids of the sample (2027) are those its race parameters offer;
// a season set is kept whatever event is loaded.
TEST_P(EventLoaders, TheBaseSeasonIsTheEventsWhenNothingSetsIt) {
  // 2021 is the answer when neither a setting nor an event gives a season. The rest of the test
  // depends on starting from there.
  ASSERT_EQ(base().GetCodeSaisonBase().str(), "2021") << "no setting in this test program";
  ASSERT_TRUE(base().LoadEvenement(sample::kSampleEvent));
  EXPECT_EQ(base().GetCodeSaisonBase().str(), "2027");
  EXPECT_FALSE(base().LoadEvenement(999));
  EXPECT_EQ(base().GetCodeSaisonBase().str(), "2027") << "an unknown event changes nothing";
  base().SetCodeSaisonBase("2030");
  ASSERT_TRUE(base().LoadEvenement(sample::kSampleEvent));
  EXPECT_EQ(base().GetCodeSaisonBase().str(), "2030");
}

// A load that succeeds leaves no error of the statement before it behind.
TEST_P(EventLoaders, AnEventLoadedClearsTheErrorBeforeIt) {
  engine().SetShowErrors(false);
  EXPECT_FALSE(engine().Execute("Select Nom From Table_Absente"));
  // The failed query must have left an error, or the empty text checked after the load would prove
  // nothing.
  ASSERT_FALSE(engine().GetErrorText().IsEmpty());
  ASSERT_TRUE(base().LoadEvenement(sample::kSampleEvent));
  EXPECT_EQ(engine().GetErrorText().str(), "");
  engine().SetShowErrors(true);
}

TEST_P(EventLoaders, RacesAndTheCurrentRace) {
  base().LoadEvenement(1);
  // The answer is the number of races loaded. The first one also becomes the current race, from
  // which the getters below take their values.
  EXPECT_EQ(base().LoadEpreuves(1), 2);
  CSqlTable& epreuve = Table("Epreuve");
  EXPECT_EQ(epreuve.GetRecord().GetLong("Code_epreuve"), 1);  // row 0 in the record
  EXPECT_EQ(base().GetSexe().str(), "F");
  EXPECT_EQ(base().GetCodeDiscipline().str(), "SL");
  EXPECT_EQ(base().GetCodeGrilleCategorie().str(), "JEUNES");
  EXPECT_EQ(base().GetCodeNiveau().str(), "REG");
  EXPECT_EQ(base().GetLibelleEpreuve().str(), CString("Coupe des Écrins (Cat=*, Sexe=F)"_w).str());

  // Run 3 does not exist in a race of two runs. GetNombreManches is called for its effect: it
  // takes the run count from the race, and the current run is 1 afterwards.
  base().SetManche(3);
  base().GetNombreManches();
  EXPECT_EQ(base().GetNbManches(), 2);
  EXPECT_EQ(base().GetManche(), 1);
  // A race without a run count is treated as having one run, not zero.
  epreuve.SetNull("Nombre_de_manche", 0);
  base().GetNombreManches();
  EXPECT_EQ(base().GetNbManches(), 1);

  // No race: the rows go, the record stays, and the record is the race.
  EXPECT_EQ(base().LoadEpreuves(999), 0);
  EXPECT_EQ(epreuve.GetNbRows(), 0);
  // The getter still answers SL because the record outlives the rows. LoadEpreuve differs: when it
  // finds no race, as with race 3 below, it makes the record null.
  EXPECT_EQ(base().GetCodeDiscipline().str(), "SL");

  EXPECT_TRUE(base().LoadEpreuve(1, 2));
  EXPECT_EQ(base().GetSexe().str(), "M");
  EXPECT_FALSE(base().LoadEpreuve(1, 3));
  EXPECT_TRUE(epreuve.GetRecord().IsNullAt(-1));
}

TEST_P(EventLoaders, DefaultRunCountFillsOnlyTheMissingOnes) {
  // Race 1 keeps its count of 2, so the test can tell filling the gap in race 2 from overwriting
  // every race.
  Run({"Update Epreuve Set Nombre_de_manche = null Where Code_epreuve = 2"});
  base().SetNombreManchesDefaut(1);
  EXPECT_EQ(Value("Select Nombre_de_manche From Epreuve Where Code_epreuve = 2"), "1");
  EXPECT_EQ(Value("Select Nombre_de_manche From Epreuve Where Code_epreuve = 1"), "2");
}

TEST_P(EventLoaders, RunsForerunnersAndIntermediateTimes) {
  // The second argument is the race: race 2 has two runs. Both -1 and 0 mean no choice of race,
  // which gives the four runs of the two races.
  EXPECT_EQ(base().LoadEpreuveAlpineManches(1, 2), 2);
  EXPECT_EQ(base().LoadEpreuveAlpineManches(1, -1), 4);
  EXPECT_EQ(base().LoadEpreuveAlpineManches(1, 0), 4);
  EXPECT_TRUE(base().LoadEpreuveAlpineManche(1, 2));
  CSqlRecord& manche = Table("Epreuve_Alpine_Manche").GetRecord();
  EXPECT_EQ(manche.GetLong("Code_epreuve"), 1);  // always race 1
  EXPECT_EQ(manche.GetLong("Code_manche"), 2);
  EXPECT_TRUE(base().LoadEpreuveAlpine(1));
  EXPECT_EQ(Table("Epreuve_Alpine").GetRecord().GetString("Nom_piste").str(), "Aya");
  EXPECT_EQ(base().LoadEpreuvesAlpine(1), 2);

  // Three forerunners: A in race 1, run 2; B in race 2, run 2; C in race 2, run 1. B goes in
  // before C, so the order found below is the query's, not that of insertion.
  Run({"Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom) "
       "Values (1, 1, 2, 1, 'A')",
       "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom) "
       "Values (1, 2, 2, 1, 'B')",
       "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom) "
       "Values (1, 2, 1, 2, 'C')"});
  // A value of -1 drops its condition. Run 2 of any race gives A and B, and race 2 with any run
  // gives B and C.
  EXPECT_EQ(base().LoadOuvreursManche(1, -1, 2), 2);
  EXPECT_EQ(base().LoadOuvreursManche(1, 2, -1), 2);
  EXPECT_EQ(Table("Epreuve_Alpine_Manche_Ouvreur").GetString("Nom", 0).str(), "C");  // run 1 first
  EXPECT_EQ(base().LoadOuvreursManche(1, -1, -1), 3);

  // The sample's runs have 1 and 2 intermediate times; one more has 3.
  base().LoadEvenement(1);
  // No event is passed, so the current one has to be loaded first. The result is the greatest
  // count among the runs: 2 out of 1 and 2.
  base().ComputeNbTempsInter();
  EXPECT_EQ(base().GetNbTempsInter(), 2);
  Run({"Update Epreuve_Alpine_Manche Set Nb_temps_inter = null Where Code_manche = 2",
       "Update Epreuve_Alpine_Manche Set Nb_temps_inter = 3 Where Code_epreuve = 2 And Code_manche = 1"});
  base().ComputeNbTempsInter();
  // Null counts are passed over, and the 3 comes from race 2, so the greatest value is sought
  // across the races of the event.
  EXPECT_EQ(base().GetNbTempsInter(), 3);
}

TEST_P(EventLoaders, NordicRacesKeepTheirIntermediateCountInReserve) {
  // The activity is changed before the event is loaded, since the loaded record is what tells the
  // base that the event is nordic.
  Run({"Update Evenement Set Code_activite = 'FOND' Where Code = 1",
       "Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Style, Reserve) Values (1, 1, 'C', 4)",
       "Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Style, Reserve) Values (1, 2, 'L', 6)"});
  base().LoadEvenement(1);
  base().ComputeNbTempsInter();
  // The answer is 4 although the other race has 6: the greatest value is not taken here, unlike
  // for alpine runs.
  EXPECT_EQ(base().GetNbTempsInter(), 4);
  EXPECT_TRUE(base().IsActiviteNordiqueCourante());
  EXPECT_TRUE(base().LoadEpreuveNordique(1));
  EXPECT_EQ(Table("Epreuve_Nordique").GetRecord().GetString("Style").str(), "C");
}

TEST_P(EventLoaders, TableOfAnEventIsOrderedByRunThenByOrder) {
  // -1 means that the base has no such table, which differs from 0, the answer when a loader finds
  // no row.
  EXPECT_EQ(base().LoadTableEpreuve("Nom_de_table", 1, -1), -1);
  Run({"Insert Into Evenement_Parametre (Code_evenement, Code_epreuve, Ordre, Code_param, Valeur) "
       "Values (1, 1, 2, 'B', '2')",
       "Insert Into Evenement_Parametre (Code_evenement, Code_epreuve, Ordre, Code_param, Valeur) "
       "Values (1, 2, 1, 'A', '1')"});
  EXPECT_EQ(base().LoadTableEpreuve("Evenement_Parametre", 1, -1), 2);
  // A belongs to race 2 but has Ordre 1, B belongs to race 1 with Ordre 2. A in row 0 shows that
  // the order goes before the race.
  EXPECT_EQ(Table("Evenement_Parametre").GetString("Code_param", 0).str(), "A");
  EXPECT_EQ(base().LoadTableEpreuve("Evenement_Parametre", 1, 1), 1);
  EXPECT_EQ(base().LoadTableEpreuve("Epreuve_Alpine_Manche", 1, 2), 2);
  if (IsSqlite()) {
    TakeSent();
    // Event 17 does not exist; what counts here is the text of the queries, not their rows.
    base().LoadTableEpreuve("Epreuve_Alpine_Manche", 17, 2);
    base().LoadTableEpreuve("Epreuve_Alpine", 17, 0);
    base().LoadEpreuveAlpineManches(17, 2);
    base().LoadOuvreursManche(17, -1, 2);
    // The comparison is exact, so the trailing blanks and the lower-case code_manche of the two
    // dedicated loaders count. A race of 0 or -1 leaves the race condition out of the text.
    EXPECT_EQ(TakeSent(), (std::vector<std::string>{
                              "Select * From Epreuve_Alpine_Manche Where Code_evenement = 17 And "
                              "Code_epreuve = 2 Order By Code_manche",
                              "Select * From Epreuve_Alpine Where Code_evenement = 17",
                              "Select * From Epreuve_Alpine_Manche Where Code_evenement = 17 And "
                              "Code_epreuve = 2 Order By Code_manche ",
                              "Select * From Epreuve_Alpine_Manche_Ouvreur Where Code_evenement = 17 "
                              "And code_manche = 2 Order By Code_epreuve, Code_manche, Code "}));
  }
}

TEST_P(EventLoaders, TransferInscriptionAndTicketRows) {
  Run({"Insert Into Epreuve_Transfert (Code_evenement, Code_epreuve, Commentaire) Values (1, 2, 'deux')",
       "Insert Into Epreuve_Transfert (Code_evenement, Code_epreuve, Commentaire) Values (1, 1, 'un')",
       "Insert Into Evenement_Inscription (Code_evenement, Info) Values (1, 'avant jeudi')"});
  EXPECT_EQ(base().LoadEpreuvesTransfert(1), 2);
  // Race 2 was inserted first, yet the record holds race 1: the rows come in race order and the
  // first of them goes to the record.
  EXPECT_EQ(Table("Epreuve_Transfert").GetRecord().GetString("Commentaire").str(), "un");
  EXPECT_TRUE(base().LoadEpreuveTransfert(1, 2));
  EXPECT_EQ(Table("Epreuve_Transfert").GetRecord().GetString("Commentaire").str(), "deux");
  EXPECT_TRUE(base().LoadEvenementInscription(1));
  // A missing row answers false, the same as an event that does not exist.
  EXPECT_FALSE(base().LoadEvenementTransfert(1));
  EXPECT_FALSE(base().LoadEvenementTicketCourse(1));
}

TEST_P(EventLoaders, SkiSchoolTestsAreTheirLevels) {
  base().LoadEvenement(1);
  base().LoadEpreuves(1);
  EXPECT_FALSE(base().IsEpreuveTestKle());
  Run({"Update Evenement Set Code_activite = 'KLE'", "Update Epreuve Set Code_discipline = 'ZDOR'"});
  // The updates above went straight to the database. The event and its races must be loaded again
  // before the base sees the new activity and discipline.
  base().LoadEvenement(1);
  base().LoadEpreuves(1);
  EXPECT_TRUE(base().IsEpreuveTestKle());
}

TEST_P(EventLoaders, ParametersThatCannotBeSavedAnswerFalse) {
  if (IsSqlite()) {
    // The two engines need different triggers for the same refusal: SQLite has a When clause and
    // Raise, MariaDB tests inside the body and uses Signal.
    Run({"Create Trigger Refus Before Insert On Evenement_Parametre When New.Code_param = 'REFUS' "
         "Begin Select Raise(Abort, 'refused'); End"});
  } else {
    Run({"Create Trigger Refus Before Insert On Evenement_Parametre For Each Row "
         "Begin If New.Code_param = 'REFUS' Then Signal SqlState '45000' Set Message_Text = 'refused'; End If; End"});
  }
  // The refused parameter is set first, so that NB, found saved at the end, shows that the saving
  // goes on after a refusal and still answers false.
  base().SetParametre("REFUS", "1");
  base().SetParametre("NB", "12");
  TestUser user;
  user.Expect(IDOK);  // the engine's report of the refused insert
  EXPECT_FALSE(base().InsertParametresEvenement(1));
  EXPECT_EQ(Value("Select Valeur From Evenement_Parametre Where Code_param = 'NB'"), "12");
}

TEST_P(EventLoaders, ParametersOfTheEvent) {
  CSqlTable& p = Table("Evenement_Parametre");
  EXPECT_EQ(base().GetParametre("COULEUR", "bleu").str(), "bleu");
  EXPECT_TRUE(base().SetParametre("COULEUR", "rouge"));
  EXPECT_TRUE(base().SetParametre("NB", "12 dossards"));
  EXPECT_TRUE(base().SetParametre("COULEUR", "vert"));
  // COULEUR was set twice but has one row: setting a name again replaces its value.
  EXPECT_EQ(p.GetNbRows(), 2);
  EXPECT_EQ(base().GetParametre("COULEUR", "").str(), "vert");
  // The number at the start of the text is taken and the rest ignored: "12 dossards" gives 12. The
  // second argument is the answer for a name that is not set.
  EXPECT_EQ(base().GetParametreInt("NB", 0), 12);
  EXPECT_EQ(base().GetParametreInt("AUTRE", 7), 7);
  EXPECT_TRUE(base().InsertParametresEvenement(1));
  // Ordre is the position of the parameter counted from 1, so NB, set second, is found under 2.
  EXPECT_EQ(Value("Select Valeur From Evenement_Parametre Where Code_evenement = 1 And Ordre = 2"), "12 dossards");
  // Saved again: updated in place.
  base().SetParametre("NB", "15");
  base().InsertParametresEvenement(1);
  EXPECT_EQ(Value("Select count(*) From Evenement_Parametre"), "2");
  EXPECT_EQ(Value("Select Valeur From Evenement_Parametre Where Ordre = 2"), "15");
  // Of two rows with the same name, the first wins.
  base().LoadTableEpreuve("Evenement_Parametre", 1, -1);
  // The new row goes in at index 0, ahead of the saved NB whose value is 15. The answer 3
  // therefore comes from the first match.
  p.AddRow(nullptr, 0);
  p.SetString("Code_param", 0, "NB");
  p.SetString("Valeur", 0, "3");
  EXPECT_EQ(base().GetParametreInt("NB", 0), 3);
}

TEST_P(EventLoaders, ShootingPositionsOfABiathlonRace) {
  base().LoadEpreuves(1);
  // Row 1 is the second race, which the calls below name with 2 as last argument. The digits are
  // the positions by index: index 0 gives 1 and index 1 gives 3.
  Table("Epreuve").SetString("Tir", 1, "13");
  EXPECT_EQ(base().GetPositionTir(0, 4, 2), 1);
  EXPECT_EQ(base().GetPositionTir(1, 4, 2), 3);
  EXPECT_EQ(base().GetPositionTir(2, 4, 2), 3);  // padded blank
  EXPECT_EQ(base().GetPositionTir(5, 4, 2), 1);
  EXPECT_EQ(base().GetPositionTir(0, 4, 1), 1);  // no Tir: blanks
  EXPECT_EQ(base().GetPositionTir(1, 4, 1), 3);
}

NIVALO_BOTH_ENGINES(EventLoaders);

}  // namespace
