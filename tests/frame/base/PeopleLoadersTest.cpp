// People, lists, correspondences and counts, and the list points of the
// entries.
#include <cstdlib>

#include "tests/frame/base/BaseFixture.h"

namespace {

using PeopleLoaders = BaseTest;

// Puts a federation cloud engine, not connected, in the registry's slot.
struct CloudSlot : CSqlDriver {
  // Naming the member through CloudSlot gives access to it, and the resulting member pointer
  // applies to any CSqlDriver. The slot takes ownership: the engine held before is deleted, and a
  // null pointer just empties the slot.
  static void Put(CSqlDriver& driver, CSqlCloud* cloud) { (driver.*(&CloudSlot::m_cloudVsn)).reset(cloud); }
};

// The entry finds a licensee's club by its number (Code_club, the club's
// Matric): each of the sample's licensees has his own there.
TEST_P(PeopleLoaders, EachSampleLicenseesClubIsFoundByItsNumber) {
  for (const char* code : {"VSN271007", "VSN271014", "VSN271147"}) {
    // Adds the code to any failure message, as the loop runs the same lines for three licensees.
    SCOPED_TRACE(code);
    // Asserted because the next lines read the record that this load fills.
    ASSERT_TRUE(base().LoadCoureur(code));
    const CSqlRecord& coureur = Table("Coureur").GetRecord();
    // The club number is stored as text in Coureur, while LoadClub takes it as an integer.
    ASSERT_TRUE(base().LoadClub(std::atoi(coureur.GetString("Code_club"))));
    EXPECT_EQ(Table("Club").GetRecord().GetString("Nom_reduit").str(), coureur.GetString("Club").str());
  }
  // The same rule over the whole table: this counts the licensees with a club number for whom no
  // club has both that number and that short name.
  EXPECT_EQ(Value("Select Count(*) From Coureur a Where Code_club <> '' And Not Exists "
                  "(Select * From Club b Where b.Matric = a.Code_club And b.Nom_reduit = a.Club)"),
            "0");
}

// The licensee list offers a list by the points types its ranking type holds
// (Type_Classement, with their activity): the sample's list of alpine points
// is offered for its activity, so its licensees can be searched and printed.
TEST_P(PeopleLoaders, TheSampleListsPointsTypeIsKnownWithItsActivity) {
  EXPECT_EQ(Value("Select Type_classement From Liste Where Code_liste = 27"), "FAU");
  // This is the second step of the chain: list 27 gives the type FAU, and FAU gives the activity
  // ALP.
  EXPECT_EQ(Value("Select Code_activite From Type_Classement Where Code = 'FAU'"), "ALP");
}

// The entry's code prefix combo offers the cached Categorie_Coureur: in the
// sample, the prefixes a competitor's code begins with.
TEST_P(PeopleLoaders, TheSampleCodePrefixesAreThoseOfCompetitorCodes) {
  // No load is called first: the cached table must already be filled when the test starts.
  const CSqlTable& prefixes = Table("Categorie_Coureur");
  std::string codes;
  // Joining the codes in row order lets one comparison check both the content and the sorting.
  for (int r = 0; r < prefixes.GetNbRows(); ++r) codes += (r ? " " : "") + prefixes.GetString("Code", r).str();
  EXPECT_EQ(codes, "EXT FIS KLE MON TIC VSN");
}

TEST_P(PeopleLoaders, CompetitorsAndTheirRows) {
  EXPECT_TRUE(base().LoadCoureur("VSN271007"));
  EXPECT_EQ(Table("Coureur").GetRecord().GetString("Nom").str(), "MARTIN");
  // The apostrophe has to reach the engine as part of the value. The search then simply finds
  // nothing, and the record is left empty.
  EXPECT_FALSE(base().LoadCoureur("O'NEIL"));
  EXPECT_TRUE(Table("Coureur").GetRecord().IsNullAt(-1));

  // No licence number: nothing is asked and the record is empty.
  Table("Coureur_Equipe").GetRecord().SetString("Equipe", "reste");
  // Clears the statements logged so far, so that an empty log after the next call proves that it
  // sent none.
  TakeSent();
  EXPECT_FALSE(base().LoadCoureurEquipe(""));
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_TRUE(Table("Coureur_Equipe").GetRecord().IsNullAt(-1));
  // The team of the base's own season.
  Run({"Insert Into Coureur_Equipe (matric, Code_saison, Equipe) Values (271007, '2021', 'Equipe 2021')",
       "Insert Into Coureur_Equipe (matric, Code_saison, Equipe) Values (271007, '2027', 'Equipe 2027')"});
  EXPECT_TRUE(base().LoadCoureurEquipe("271007"));
  EXPECT_EQ(Table("Coureur_Equipe").GetRecord().GetString("Equipe").str(), "Equipe 2021");
  // A null code is answered with false, like an empty one.
  EXPECT_FALSE(base().LoadCoureurNordicChallenge(nullptr));

  EXPECT_TRUE(base().LoadTableCoureur("VSN271007", "Resultat_Manche", 1, 2));
  EXPECT_EQ(Table("Resultat_Manche").GetRecord().GetLong("Code_manche"), 2);
  EXPECT_FALSE(base().LoadTableCoureur("VSN271007", "Pas_de_table", 1, 2));
  // An unknown table gives -1, which keeps it apart from a table with no rows for the event.
  EXPECT_EQ(base().LoadTableEvenement("Pas_de_table", 1), -1);
  EXPECT_EQ(base().LoadTableEvenement("Resultat", 1), 40);
}

TEST_P(PeopleLoaders, OfficialsOfTheEvent) {
  // One official holds two functions in the same race. The loads for the event below count him
  // once for each.
  Run({"Insert Into Fonction (Code, Libelle) Values ('DT', 'Délégué technique')",
       "Insert Into Fonction (Code, Libelle) Values ('JA', 'Juge arbitre')",
       "Insert Into Intervenant (Code, Nom) Values ('I1', 'ROCHE')",
       "Insert Into Intervenant_Adresse (Code_intervenant, Adresse1) Values ('I1', 'Briancon')",
       "Insert Into Epreuve_Intervenant_Fonction (Code_evenement, Code_epreuve, Code_fonction, Code_intervenant) "
       "Values (1, 1, 'DT', 'I1')",
       "Insert Into Epreuve_Intervenant_Fonction (Code_evenement, Code_epreuve, Code_fonction, Code_intervenant) "
       "Values (1, 1, 'JA', 'I1')"});
  EXPECT_TRUE(base().LoadIntervenantFonction("JA", 1));
  EXPECT_EQ(Table("Intervenant").GetRecord().GetString("Nom").str(), "ROCHE");
  // The function is looked up within the event: nobody holds JA in event 2.
  EXPECT_FALSE(base().LoadIntervenantFonction("JA", 2));
  EXPECT_EQ(base().LoadIntervenantsEvenement(1), 2);  // once per function
  // There is a single address row, but it is loaded once for each function of its owner.
  EXPECT_EQ(base().LoadIntervenantAdressesEvenement(1), 2);
  EXPECT_EQ(base().LoadFonctionsEvenement(1), 2);
  EXPECT_EQ(base().LoadEpreuveIntervenantFonction(1), 2);
  EXPECT_TRUE(base().LoadFonction("DT"));
  EXPECT_TRUE(base().LoadIntervenant("I1"));
  EXPECT_TRUE(base().LoadIntervenantAdresse("I1"));
}

TEST_P(PeopleLoaders, SkiSchoolCircuitRowsOfTheEntries) {
  // Pistara holds the number without the KLE prefix that the entry carries, so KLE123456 must be
  // matched with 123456. The row 999 matches no entry and stays out.
  Run({"Insert Into Resultat (Code_evenement, Code_coureur, Nom) Values (1, 'KLE123456', 'ELEVE')",
       "Insert Into Pistara (Code, Nom, Point) Values ('123456', 'ELEVE', 12.5)",
       "Insert Into Pistara (Code, Nom, Point) Values ('999', 'AUTRE', 3)",
       "Insert Into Performance_Pistara (Code_coureur, Code_evenement1) Values ('KLE123456', 1)",
       "Update Evenement Set Code_club = '73012' Where Code = 1"});
  EXPECT_EQ(base().LoadPistaraEvenement(1), 1);
  EXPECT_EQ(Table("Pistara").GetString("Nom", 0).str(), "ELEVE");
  EXPECT_EQ(Table("Pistara").GetString("Point", 0).str(), "12.50");
  // The club isn't in the performance row itself: it is read from the event which that row names
  // in Code_evenement1.
  EXPECT_EQ(base().GetCodeClubPerformancePistara("KLE123456").str(), "73012");
  EXPECT_EQ(base().GetCodeClubPerformancePistara("KLE000").str(), "");
}

TEST_P(PeopleLoaders, Correspondences) {
  Run({"Insert Into Correspondance (Code1, Code2) Values ('MON51', 'VSN271014')"});
  // Correspondances pair a foreign code, in Code1, with a federation code, in Code2. This one is
  // read from the first to the second.
  EXPECT_EQ(base().GetCodeVsnCorrespondant("FIS6190001").str(), "VSN271007");
  EXPECT_EQ(base().GetCodeVsnCorrespondant("FIS0").str(), "");
  EXPECT_EQ(base().GetCodeCorrespondant("FIS", 271147).str(), "FIS6190002");
  // Licensee 271014 has a correspondence, MON51, but none with the prefix asked for, so the answer
  // is empty.
  EXPECT_EQ(base().GetCodeCorrespondant("FIS", 271014).str(), "");
  // The answer is the number after MON, as an integer, or -1 when the licensee has no such
  // correspondence.
  EXPECT_EQ(base().GetCodeMoniteurCorrespondant(271014), 51);
  EXPECT_EQ(base().GetCodeMoniteurCorrespondant(271007), -1);
}

TEST_P(PeopleLoaders, FisCompetitorsTakeTheirFederationClub) {
  ASSERT_TRUE(base().UpdateCoureursFisDepuisVsn());
  ASSERT_TRUE(base().LoadCoureur("VSN271007"));
  // Both values are kept in strings of their own because the next LoadCoureur replaces the record
  // they come from.
  CString comite = Table("Coureur").GetRecord().GetString("Code_comite");
  CString club = Table("Coureur").GetRecord().GetString("Club");
  ASSERT_TRUE(base().LoadCoureur("FIS6190001"));
  const CSqlRecord& fis = Table("Coureur").GetRecord();
  EXPECT_EQ(fis.GetString("Code_coureur_bis").str(), "VSN271007");
  EXPECT_EQ(fis.GetString("Code_comite").str(), comite.str());
  EXPECT_EQ(fis.GetString("Club").str(), club.str());
  // A federation competitor is not changed.
  EXPECT_EQ(Value("Select count(*) From Coureur Where Code_coureur_bis Is Not Null"), "2");
}

TEST_P(PeopleLoaders, CountsOfRunResults) {
  int runs1 = base().CountResultatsManche(1, 1);
  int runs2 = base().CountResultatsManche(1, 2);
  EXPECT_EQ(runs1, 40);
  // Run 2 therefore has fewer rows than run 1, so code that goes through both can't assume the
  // same competitors in each.
  EXPECT_LT(runs2, runs1);  // who has no time in run 1 does not start run 2
  int timed = base().CountTempsManche(1);
  EXPECT_EQ(timed, std::stoi(Value("Select count(*) From Resultat_Manche Where Code_manche = 1 And Tps_chrono > 0")));
  EXPECT_EQ(base().CountSansTempsManche(1, 1), 0);  // a status is not "no time"
  // This clears the competitor's time in both runs. The count of 1 that follows concerns run 2
  // alone.
  Run({"Update Resultat_Manche Set Tps_chrono = 0 Where Code_coureur = 'VSN271007'"});
  EXPECT_EQ(base().CountSansTempsManche(1, 2), 1);
}

TEST_P(PeopleLoaders, PointsListsOfTheEvent) {
  // The event and its races must be loaded first: a null type and a list number of -1 mean that
  // they are taken from the current ones.
  base().LoadEvenement(1);
  base().LoadEpreuves(1);
  EXPECT_TRUE(base().LoadListe(nullptr, -1));  // the alpine federation list FAU 27
  EXPECT_EQ(Table("Liste").GetRecord().GetLong("Code_liste"), sample::kSampleList);
  // A type given by the caller is used as it is. List 27 has no IAU row, so nothing is found.
  EXPECT_FALSE(base().LoadListe("IAU", -1));
  // Only the women's row exists. The call without a sex finds it because the current race is a
  // women's race, while "M" finds none.
  Run({"Insert Into Liste_Discipline (Code_liste, Type_classement, Sexe, Valeur_f) Values (27, 'FAU', 'F', 1200)",
       "Insert Into Liste_Penalite (Code_liste, Type_classement, Valeur_f) Values (27, 'FAU', 800)"});
  EXPECT_TRUE(base().LoadListeDiscipline());  // the current race's sex
  EXPECT_FALSE(base().LoadListeDiscipline("M"));
  EXPECT_TRUE(base().LoadListePenalite(nullptr, 27));
  EXPECT_TRUE(base().LoadClassementCoureur("VSN271007", "FAU", "27"));
}

TEST_P(PeopleLoaders, EntriesTakeTheirPointsFromTheList) {
  base().LoadEvenement(1);
  base().LoadEpreuves(1);
  // This value marks the entries: one still at 999 afterwards would have been passed over.
  Run({"Update Resultat Set Point = 999"});
  EXPECT_TRUE(base().LoadPointsCoureursListe());
  // Each entry has its own list points, or none.
  EXPECT_EQ(Value("Select count(*) From Resultat Where Point = 999"), "0");
  // An entry may end without points only if it has no ranking.
  EXPECT_EQ(Value("Select count(*) From Resultat r Where Point Is Null And Exists "
                  "(Select * From Classement_Coureur c Where c.Code_coureur = r.Code_coureur)"),
            "0");
  // As many entries carry their ranking's points as there are rankings, so each ranking has
  // reached its entry.
  EXPECT_EQ(Value("Select count(*) From Resultat r, Classement_Coureur c Where c.Code_coureur = r.Code_coureur "
                  "And c.Pts = r.Point"),
            Value("Select count(*) From Classement_Coureur"));
  EXPECT_EQ(Table("Resultat").GetNbRows(), 40);
}

TEST_P(PeopleLoaders, CombinedListsTakeTheSmallestOfTheFourTypes) {
  // In list 12 the first competitor has 35.2, 12.5 and 40 under three types, and the smallest,
  // 12.5, is expected. The 1 under the fourth type belongs to list 13 and must not be taken. The
  // second competitor has no ranking.
  Run({"Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_liste) Values (8, 'Fond', 'FOND', 'VSN', 12)",
       "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_discipline) Values (8, 1, 'FP')",
       "Insert Into Resultat (Code_evenement, Code_coureur) Values (8, 'VSN1')",
       "Insert Into Resultat (Code_evenement, Code_coureur) Values (8, 'VSN2')",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('VSN1', 'FFU', 12, 35.2)",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('VSN1', 'FBU', 12, 12.5)",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('VSN1', 'FOU', 12, 40)",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('VSN1', 'FPU', 13, 1)"});
  base().LoadEvenement(8);
  base().LoadEpreuves(8);
  EXPECT_TRUE(base().LoadPointsCoureursListe());
  EXPECT_EQ(Value("Select Point From Resultat Where Code_coureur = 'VSN1'"), "12.50");
  // Value reads a null as an empty text: without a ranking the entry has no points, not 0.
  EXPECT_EQ(Value("Select Point From Resultat Where Code_coureur = 'VSN2'"), "");
  EXPECT_EQ(Table("Classement_Coureur").GetNbRows(), 4);
}

// A FIS alpine list type is made of the race's discipline as typed: an
// apostrophe in it is read as part of the type.
TEST_P(PeopleLoaders, AListTypeHoldingAnApostropheFindsItsRankings) {
  // A doubled apostrophe in SQL stands for one, so the discipline is S'L and the type sought is
  // IAS'L. The second competitor is ranked under IASL, which differs by the apostrophe alone and
  // must not match.
  Run({"Insert Into Evenement (Code, Nom, Code_activite, Code_entite, Code_liste) Values (8, 'FIS', 'ALP', 'FIS', 5)",
       "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_discipline) Values (8, 1, 'S''L')",
       "Insert Into Resultat (Code_evenement, Code_coureur) Values (8, 'FIS1')",
       "Insert Into Resultat (Code_evenement, Code_coureur) Values (8, 'FIS2')",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('FIS1', 'IAS''L', 5, 21.4)",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('FIS2', 'IASL', 5, 8)"});
  base().LoadEvenement(8);
  base().LoadEpreuves(8);
  EXPECT_TRUE(base().LoadPointsCoureursListe());
  EXPECT_EQ(Value("Select Point From Resultat Where Code_coureur = 'FIS1'"), "21.40");
  EXPECT_EQ(Value("Select Point From Resultat Where Code_coureur = 'FIS2'"), "");
}

TEST_P(PeopleLoaders, AnEventWithoutEntriesWritesNothing) {
  Run({"Insert Into Evenement (Code, Nom, Code_activite, Code_entite) Values (9, 'Vide', 'ALP', 'VSN')"});
  base().LoadEvenement(9);
  // Drops the statements sent by the insert and the load, so that the loop below sees those of the
  // call under test.
  TakeSent();
  EXPECT_TRUE(base().LoadPointsCoureursListe());
  for (const std::string& s : TakeSent()) EXPECT_EQ(s.find("Update"), std::string::npos) << s;
}

TEST_P(PeopleLoaders, SkiSchoolsTeamsAndTracks) {
  CSqlTable& kle = Table("Kle");
  EXPECT_EQ(base().GetNomKle("KLE051").str(), CString("École de Ski de Serre Chevalier"_w).str());
  // Emptying the cached rows makes the next call read the table again. This has to come before the
  // Delete, which leaves nothing to reload.
  kle.RemoveAllRows();
  EXPECT_EQ(base().GetNomKle("KLE051").str(), CString("École de Ski de Serre Chevalier"_w).str());  // reloaded
  Run({"Delete From Kle"});
  EXPECT_EQ(base().GetNomKle("KLE051").str(), CString("École de Ski de Serre Chevalier"_w).str());  // cached
  // The code must match in case as well: the same letters in lower case give an empty name.
  EXPECT_EQ(base().GetNomKle("kle051").str(), "");

  Run({"Insert Into Equipe (Id, Type_equipe, Nom) Values (4, 'CLUB', 'Equipe des Arcs')",
       "Insert Into Equipe_club (Code_equipe, Type_equipe, Matric) Values (4, 'CLUB', 7301)",
       "Insert Into ClubKle (Id, Nom) Values (3, 'Club KLE')",
       "Insert Into Ouvreur (Code, Nom) Values (6, 'OUVREUR')",
       "Insert Into Resultat_Equipe (Code_evenement, Code_coureur, Numero, Nom) Values (1, 'VSN271007', '3', 'E3')",
       "Insert Into Depart_Chrono (Code_evenement, Code_manche, Dossard, Heure_depart) Values (1, 1, 1, 32400000)",
       "Insert Into Pistes (Code_activite, Matricule, Code_saison, Homologation_fis, Homologation_vsn) "
       "Values ('ALP', 9, '2027', 'FIS-05-123', 'VSN-05-77')"});
  EXPECT_EQ(base().GetNomEquipeClub("CLUB", 7301).str(), "Equipe des Arcs");
  EXPECT_EQ(base().GetNomEquipeClub("CLUB", 7302).str(), "");
  EXPECT_TRUE(base().LoadClubKle(3));
  EXPECT_TRUE(base().LoadOuvreur(6));
  EXPECT_TRUE(base().LoadResultatEquipe(1, "VSN271007", "3"));
  EXPECT_EQ(base().LoadDepartChrono(1), 1);
  EXPECT_EQ(base().LoadResultatParallele(1), 0);
  // Part of the number is enough: "05-12" is found inside FIS-05-123.
  EXPECT_TRUE(base().LoadPistesHomologationFis("05-12", "ALP", "2027"));
  EXPECT_TRUE(base().LoadPistesHomologationVsn("05-77", "ALP", "2027"));
  // The same text fails here because the federation's number is in another column, and the track
  // has VSN-05-77 there.
  EXPECT_FALSE(base().LoadPistesHomologationVsn("05-12", "ALP", "2027"));

  CSqlTable* clubs = base().GetTableClubsMatric();
  ASSERT_NE(clubs, nullptr);
  EXPECT_EQ(clubs->GetNbColumns(), Table("Club").GetNbColumns());
  // The table is made once and handed out again, so a pointer from an earlier call sees later
  // changes.
  EXPECT_EQ(base().GetTableClubsMatric(), clubs);
}

TEST_P(PeopleLoaders, ClubsThatTheFederationCloudUserMaySee) {
  auto* cloud = new CSqlCloud("CLOUD_VSN");
  // The slot now owns the engine. The test goes on using its own pointer, which stays valid until
  // the slot is emptied.
  CloudSlot::Put(theSqlDriver, cloud);
  // The third argument lists the club numbers that the user may see, separated by commas, and a
  // space after the comma does no harm.
  cloud->SetIdentity("user", "CLUB", "7301, 7403");
  CSqlTable* clubs = base().GetTableClubsMatric();
  EXPECT_EQ(clubs->GetNbRows(), 2);
  EXPECT_EQ(clubs->GetLong("Matric", 1), 7403);
  // The same number under the profile CR gives no club, so the profile decides how the list is
  // used.
  cloud->SetIdentity("user", "CR", "7301");
  EXPECT_EQ(base().GetTableClubsMatric()->GetNbRows(), 0);
  cloud->SetIdentity("user", "CLUB", "7302");
  // Each call fills the table again from the current identity, so the change to 7302 shows at
  // once.
  EXPECT_EQ(base().GetTableClubsMatric()->GetNbRows(), 1);
  // This deletes the engine, so the local pointer must not be used from here on. Without an engine
  // the table is still returned, but with no rows.
  CloudSlot::Put(theSqlDriver, nullptr);
  EXPECT_EQ(base().GetTableClubsMatric()->GetNbRows(), 0);
}

// PeopleLoaders is another name for BaseTest, yet the tests are registered under the name written
// in TEST_P, so this line must use the same one.
NIVALO_BOTH_ENGINES(PeopleLoaders);

}  // namespace
