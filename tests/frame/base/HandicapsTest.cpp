// Handicaps, medals, race-code checks, the counter, point grids,
// challenges, the age matrix and the category condition, on both engines.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "frame/Counters.h"
#include "frame/SharedHelpers.h"
#include "platform/Paths.h"
#include "tests/frame/base/BaseFixture.h"

namespace {

// Checks calculations, loads and code checks that surround a race, mostly by inserting rows with
// Run, loading them into the cached tables and comparing both the cache and the database. A load
// must follow each direct change to the database, because the calculations work on the cached
// rows. Where a message box is expected, a TestUser is set up before the call with one answer per
// box, and its record of shown boxes is read afterwards. The last test needs no database and
// builds its table by hand.
class HandicapsTest : public BaseTest {};
NIVALO_BOTH_ENGINES(HandicapsTest);

TEST_P(HandicapsTest, BaseTimesOfForerunnersAreWrittenBackAndTheFirstSmallestIsTheReference) {
  const char* head = "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Nom, Tps, Handicap, Base) Values ";
  // A and E tie, B has no time, C has a negative time, which is a status, and D has no handicap.
  // The old Base values 7 and 40 are there to be overwritten.
  Run({std::string(head) + "(1, 1, 1, 1, 'A', 61234, 10, 7)",
       std::string(head) + "(1, 1, 1, 2, 'B', 0, 5, null)",
       std::string(head) + "(1, 1, 1, 3, 'C', -500, 5, 40)",
       std::string(head) + "(1, 1, 1, 4, 'D', 58000, null, null)",
       std::string(head) + "(1, 1, 1, 5, 'E', 61234, 10, null)"});
  ASSERT_EQ(base().LoadOuvreursManche(1, 1, 1), 5);
  CSqlTable& ouvreurs = Table("Epreuve_Alpine_Manche_Ouvreur");
  // Neither a row index nor the -1 for "none" can be -2, so the check on best proves that the call
  // has set it.
  int best = -2;
  // With true the handicap is a percentage over the base time: 61234 / 1.10 = 55667.27, whose last
  // digit is dropped to give 55660. Rounding would give 55670.
  EXPECT_EQ(base().ComputeHandicaps(ouvreurs, true, best), 55660);
  // Rows 0 and 4 both come to 55660 and the first one wins. The table's record is left on that
  // row.
  EXPECT_EQ(best, 0);
  EXPECT_EQ(ouvreurs.GetRecord().GetString("Nom"), "A");
  // The calculation also sets how the column is shown: two decimals for percentages, four for
  // factors.
  EXPECT_EQ(ouvreurs.GetFormat("Handicap"), "%-.2lf");
  // Times, no time, a status and no handicap: 55660 twice, 0 for the others.
  EXPECT_EQ(Value("Select Base From Epreuve_Alpine_Manche_Ouvreur Where Code = 1"), "55660");
  EXPECT_EQ(Value("Select Base From Epreuve_Alpine_Manche_Ouvreur Where Code = 5"), "55660");
  EXPECT_EQ(Value("Select Base From Epreuve_Alpine_Manche_Ouvreur Where Code = 3"), "0");
  EXPECT_EQ(Value("Select Count(*) From Epreuve_Alpine_Manche_Ouvreur Where Base = 55660"), "2");

  Run({"Update Epreuve_Alpine_Manche_Ouvreur Set Tps = 60000, Handicap = 0.85 Where Code = 1"});
  // Run writes to the database alone. Without this reload the calculation would still see the old
  // time and handicap.
  base().LoadOuvreursManche(1, 1, 1);
  // With false the handicap is a factor: 60000 x 0.85 = 51000. Row E, still holding 10, comes to
  // 612340, so row 0 stays the smallest.
  EXPECT_EQ(base().ComputeHandicaps(ouvreurs, false, best), 51000);
  EXPECT_EQ(best, 0);
  EXPECT_EQ(ouvreurs.GetFormat("Handicap"), "%-.4lf");
  EXPECT_EQ(Value("Select Base From Epreuve_Alpine_Manche_Ouvreur Where Code = 1"), "51000");
}

TEST_P(HandicapsTest, WithoutAUsableHandicapThereIsNoReference) {
  base().LoadOuvreursManche(1, 1, 1);
  // Starting from 3 shows that best is reset to -1 even when there are no rows to go through.
  int best = 3;
  EXPECT_EQ(base().ComputeHandicaps(Table("Epreuve_Alpine_Manche_Ouvreur"), true, best), 0);
  EXPECT_EQ(best, -1);
  // A handicap of -100 percent makes the divisor 1 + h / 100 zero, so this row can't give a base
  // time although its time is good.
  Run({"Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Tps, Handicap) "
       "Values (1, 1, 1, 1, 61234, -100)"});
  base().LoadOuvreursManche(1, 1, 1);
  EXPECT_EQ(base().ComputeHandicaps(Table("Epreuve_Alpine_Manche_Ouvreur"), true, best), 0);
  EXPECT_EQ(best, -1);
}

TEST_P(HandicapsTest, MedalThresholdsOfOldSeasonsAndBracketedLabels) {
  const char* head = "Insert Into Medaille (Code_discipline, Code, Libelle, Borne_sup) Values ";
  Run({std::string(head) + "('F', 'A', 'Or', 1)", std::string(head) + "('F', 'B', 'Argent', 2)",
       std::string(head) + "('F', 'C', 'Bronze', 3)", std::string(head) + "('F', 'D', 'Fer', 4)",
       std::string(head) + "('F', 'E', 'Bois', 5)",
       std::string(head) + "('G', 'A', 'Flocon [12]', 12.4999)",
       std::string(head) + "('G', 'B', 'Etoile [3x]', 12.5)",
       std::string(head) + "('G', 'C', '[7] Chamois', 13.7)"});
  CSqlTable& medailles = Table("Medaille");
  ASSERT_EQ(base().LoadMedailles("F", "2011"), 5);
  // For discipline F in 2011 these bounds replace the stored 1 to 5, row by row. From the 2012
  // load on, the stored ones stand.
  const double bornes[] = {17, 30, 45, 60, 65};
  for (int r = 0; r < 5; ++r) EXPECT_DOUBLE_EQ(medailles.GetDouble("Borne_sup", r), bornes[r]);
  base().LoadMedailles("F", "2012");
  EXPECT_DOUBLE_EQ(medailles.GetDouble("Borne_sup", 0), 1);

  ASSERT_EQ(base().LoadMedailles("G", "2027"), 3);
  // The label is cut right at the bracket, so the space before it stays. The text inside the
  // brackets moves to Info.
  EXPECT_EQ(medailles.GetString("Libelle", 0), "Flocon ");
  EXPECT_EQ(medailles.GetString("Info", 0), "12");
  // A row whose label is split also has its bound rounded to a whole number: 12.4999 gives 12, and
  // 12.5 gives 13 in the next row.
  EXPECT_DOUBLE_EQ(medailles.GetDouble("Borne_sup", 0), 12);
  // Info is plain text, so what stands in the brackets need not be a number.
  EXPECT_EQ(medailles.GetString("Info", 1), "3x");
  EXPECT_DOUBLE_EQ(medailles.GetDouble("Borne_sup", 1), 13);
  // A label that begins with its bracket keeps everything.
  EXPECT_EQ(medailles.GetString("Libelle", 2), "[7] Chamois");
  EXPECT_TRUE(medailles.IsNull("Info", 2));
  // This label wasn't split, so its bound isn't rounded either.
  EXPECT_DOUBLE_EQ(medailles.GetDouble("Borne_sup", 2), 13.7);

  // A bound beyond whole thousandths is kept as it is.
  Run({std::string(head) + "('H', 'A', 'Comete [1]', 1e12)"});
  ASSERT_EQ(base().LoadMedailles("H", "2027"), 1);
  EXPECT_EQ(medailles.GetString("Libelle", 0), "Comete ");
  // In thousandths this bound would be 1e15, far more than a 32-bit integer holds. The label is
  // split all the same.
  EXPECT_DOUBLE_EQ(medailles.GetDouble("Borne_sup", 0), 1e12);

  Run({std::string(head) + "('ZDOR', 'Z', 'Or', 40)", std::string(head) + "('ZDOR', 'Y', 'Or', 35)"});
  EXPECT_TRUE(base().LoadMedaillesZdor());
  // Y was inserted after Z and is still the current record, so the result doesn't follow the order
  // of insertion.
  EXPECT_EQ(medailles.GetRecord().GetString("Code"), "Y");
}

// One call of CheckCodexVsn: the first three fields are its arguments and the last is the exact
// text of the message, in UTF-8.
struct CodexCase {
  const char* code;
  const char* activite;
  const char* discipline;
  const char* message;  // nullptr when valid
};

TEST_P(HandicapsTest, FederationRaceCodesAndTheirMessages) {
  // A valid code has eight characters: in ASAM0120, the activity letter A, the committee key SA,
  // the sex letter M and the number 0120. The letter depends on the discipline too, since C passes
  // for FOND with FCN but not with SP. T is a valid sex letter, as ASAT0000 fails on its number
  // alone. An empty code passes without a message.
  const CodexCase cases[] = {
      {"", "ALP", "SL", nullptr},
      {"ASAM012", "ALP", "SL", "Longueur Codex VSN Invalide !"},
      {"FSAM0120", "ALP", "SL", "Codex VSN Invalide : Lettre Activité incorrecte ..."},
      {"CSAM0120", "FOND", "FCN", nullptr},
      {"CSAM0120", "FOND", "SP", "Codex VSN Invalide : Lettre Activité incorrecte ..."},
      {"AZZM0120", "ALP", "SL", "Codex VSN Invalide , Clé Comité ZZ Incorrecte ! "},
      {"Ana M012", "ALP", "SL", "Codex VSN Invalide : Lettre Sexe Incorrecte ..."},
      {"AnaF0001", "ALP", "SL", nullptr},
      {"AsaX0120", "ALP", "SL", "Codex VSN Invalide : Lettre Sexe Incorrecte ..."},
      {"ASAT0000", "ALP", "SL", "Codex VSN Invalide : Numero incorrecte ..."},
      {"ASAM0120", "ALP", "SL", nullptr},
  };
  for (const CodexCase& c : cases) {
    TestUser user;
    if (c.message) user.Expect(IDOK);
    EXPECT_EQ(base().CheckCodexVsn(c.code, c.activite, c.discipline), c.message == nullptr) << c.code;
    if (c.message) {
      // One box per refused code means that the check stops at the first rule broken. The size is
      // asserted because the next lines read element 0.
      ASSERT_EQ(user.Shown().size(), 1u) << c.code;
      // The box holds Windows-1252 text, so it is converted before being compared with the
      // accented UTF-8 literals.
      EXPECT_EQ(cp1252::ToUtf8(user.Shown()[0].text.str()), c.message) << c.code;
      EXPECT_EQ(user.Shown()[0].type, unsigned(MB_OK));
    }
  }
  EXPECT_EQ(base().GetLettreIdentification("FOND"), "F");
  // The lookup is case-sensitive on both engines.
  EXPECT_EQ(base().GetLettreIdentification("fond"), "");
}

TEST_P(HandicapsTest, FisCodexAndTheirMessages) {
  const std::string exemples = "\nExemple Codex : FRA1234.123 ou FRA1234.1234";
  // A valid codex has an empty message here, not a null pointer as in CodexCase, because some
  // messages are built by joining strings.
  const struct {
    const char* codex;
    std::string message;
  } cases[] = {
      {"", ""},
      {"FRA1234.123", ""},
      {"ITA1234.1234", ""},
      {"FRA1234.12", "CodeX Invalide ! (Longueur Incorrecte) " + exemples},
      {"XYZ1234.12", "CodeX Invalide , Code Nation XYZ Incorrect ! " + exemples},
      {"FRA12A4.123", "CodeX Invalide ! \nExemple Codex : FRA1234.123"},
      {"FRA1234-123", "CodeX Invalide ! \nExemple Codex : FRA1234.123"},
      {"FRA1234.12B", "CodeX Invalide ! " + exemples},
  };
  for (const auto& c : cases) {
    TestUser user;
    if (!c.message.empty()) user.Expect(IDOK);
    EXPECT_EQ(base().CheckCodexFis(c.codex), c.message.empty()) << c.codex;
    if (!c.message.empty()) {
      ASSERT_EQ(user.Shown().size(), 1u) << c.codex;
      EXPECT_EQ(user.Shown()[0].text.str(), c.message) << c.codex;
      EXPECT_EQ(user.Shown()[0].type, unsigned(MB_OK));
    }
  }
}

TEST_P(HandicapsTest, CountersAreNeverReusedAndKeepOneRow) {
  int a = base().NewCompteur();
  int b = base().NewCompteur();
  EXPECT_GT(a, 0);
  EXPECT_GT(b, a);
  // The table keeps the last number drawn and no history, so its row count says nothing about how
  // many were given out.
  EXPECT_EQ(Value("Select Count(*) From Compteur"), "1");
  EXPECT_EQ(Value("Select Max(Id) From Compteur"), std::to_string(b));
}

// A block of numbers: as many as asked, each new, the table left with one
// row, and a few statements for 1,200 numbers.
TEST_P(HandicapsTest, ABlockOfCountersIsNewAndDrawnAtOnce) {
  const int before = base().NewCompteur();
  // Empties the log of sent statements, so that the count below is that of the block alone.
  TakeSent();
  const std::vector<int> block = NewCompteurs(base(), 1200);
  if (IsSqlite()) { EXPECT_LE(TakeSent().size(), 5u); }
  ASSERT_EQ(block.size(), 1200u);
  EXPECT_GT(block.front(), before);
  // Sorted order still allows equal neighbours, so the next check is needed to prove that no
  // number is given twice.
  EXPECT_TRUE(std::is_sorted(block.begin(), block.end()));
  EXPECT_EQ(std::adjacent_find(block.begin(), block.end()), block.end()) << "a number given twice";
  EXPECT_EQ(Value("Select Count(*) From Compteur"), "1");
  // A single draw after the block goes on from its end, so both ways of drawing share one
  // sequence.
  EXPECT_GT(base().NewCompteur(), block.back());
  EXPECT_EQ(NewCompteurs(base(), 1).size(), 1u);
  EXPECT_TRUE(NewCompteurs(base(), 0).empty());

  // A refused insert: the block falls back on single numbers, which fail too.
  Run({"Drop Table Compteur"});
  TestUser user;
  for (int i = 0; i < 3; ++i) user.Expect(IDOK);  // the engine's error boxes
  // A number that can't be drawn is left out, so the result can be shorter than asked. Callers
  // must look at its size before using it.
  EXPECT_TRUE(NewCompteurs(base(), 3).empty());
  EXPECT_EQ(user.Shown().size(), 3u);
}

TEST_P(HandicapsTest, SenderAndSchemaVersion) {
  Run({"Insert Into Expediteur (Nation, Nom) Values ('KLE', 'Ecoles')", "Insert Into Base_Version (Version) Values (3)",
       "Insert Into Base_Version (Version) Values (12)"});
  EXPECT_TRUE(base().LoadExpediteurKle());
  EXPECT_EQ(Table("Expediteur").GetRecord().GetString("Nom"), "Ecoles");
  // Compared as text, "3" would come after "12", so the version has to be compared as a number.
  EXPECT_EQ(base().GetVersionBase(), "12");
  base().RemoveTable("Base_Version");
  // A base without the version table counts as version 1.
  EXPECT_EQ(base().GetVersionBase(), "1");
}

TEST_P(HandicapsTest, PointGridsAndChallengesOfAnEvent) {
  // Grids, places and challenge races are inserted in reverse order to show that the loads sort
  // them. The rows of 2026 reuse the code G1 and must stay out of the 2027 results.
  Run({"Insert Into Grille_Point_Place (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre) Values ('FOND', 'VSN', '2027', 'G2', 'Deux', 2)",
       "Insert Into Grille_Point_Place (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre) Values ('FOND', 'VSN', '2027', 'G1', 'Un', 1)",
       "Insert Into Grille_Point_Place (Code_activite, Code_entite, Code_saison, Code, Libelle, Ordre) Values ('FOND', 'VSN', '2026', 'G1', 'Ancien', 1)",
       "Insert Into Place_Valeur (Code_activite, Code_entite, Code_saison, Code_grille, Place, Valeur) Values ('FOND', 'VSN', '2027', 'G1', 2, 80)",
       "Insert Into Place_Valeur (Code_activite, Code_entite, Code_saison, Code_grille, Place, Valeur) Values ('FOND', 'VSN', '2027', 'G1', 1, 100)",
       "Insert Into Place_Valeur (Code_activite, Code_entite, Code_saison, Code_grille, Place, Valeur) Values ('FOND', 'VSN', '2026', 'G1', 1, 50)",
       "Insert Into Evenement_Challenge (Code_evenement, Code_grille_point_place) Values (1, 'G1')",
       "Insert Into EpreuveEvenement_Challenge (Code_evenement, Code_epreuve, Code_evenement_source) Values (1, 2, 7)",
       "Insert Into EpreuveEvenement_Challenge (Code_evenement, Code_epreuve, Code_evenement_source) Values (1, 1, 6)",
       "Insert Into Evenement_Contact (Code_evenement, Ordre, Nom) Values (1, 1, 'Chef')"});
  EXPECT_TRUE(base().LoadGrillePointPlace("G1", "2027", "FOND", "VSN"));
  EXPECT_EQ(Table("Grille_Point_Place").GetRecord().GetString("Libelle"), "Un");
  EXPECT_EQ(base().LoadGrillesPointPlace("2027"), 2);
  EXPECT_EQ(Table("Grille_Point_Place").GetString("Code", 0), "G1");
  // The challenge's grid in the event's own season.
  EXPECT_TRUE(base().LoadGrillePointPlaceChallenge(1));
  EXPECT_EQ(Table("Grille_Point_Place").GetRecord().GetString("Libelle"), "Un");
  EXPECT_EQ(base().LoadPlaceValeur("2027", "FOND", "G1"), 2);
  EXPECT_EQ(Table("Place_Valeur").GetString("Place", 0), "1");
  CSqlTable* places = base().LoadPlaceValeurChallenge(1);
  // The pointer leads to the cached table itself, so a later load of Place_Valeur changes what the
  // caller sees through it.
  ASSERT_EQ(places, &Table("Place_Valeur"));
  ASSERT_EQ(places->GetNbRows(), 2);
  // First place is worth 100 in the event's season. A value of 50 would mean that the 2026 grid
  // had been read.
  EXPECT_DOUBLE_EQ(places->GetDouble("Valeur", 0), 100);
  EXPECT_TRUE(base().LoadEvenementChallenge(1));
  EXPECT_EQ(base().LoadEvenementChallenges(1), 1);
  EXPECT_EQ(base().LoadEpreuvesEvenementChallenge(1), 2);
  EXPECT_EQ(Table("EpreuveEvenement_Challenge").GetString("Code_evenement_source", 0), "6");
  EXPECT_TRUE(base().LoadEvenementContact(1));
  EXPECT_FALSE(base().LoadEvenementContact(2));
  base().RemoveTable("Place_Valeur");
  // Without the table the answer is a null pointer, which callers have to test for.
  EXPECT_EQ(base().LoadPlaceValeurChallenge(1), nullptr);
}

TEST_P(HandicapsTest, CategoryConditionOfARace) {
  // Race 1 is the women's race of the category "*", which its grid lacks.
  EXPECT_EQ(base().BuildFiltreCategorie(1, 1), "");
  Run({"Update Epreuve Set Code_categorie = 'U16' Where Code_evenement = 1 And Code_epreuve = 1"});
  // Here the condition names the category. With type R, set next, it is made from the category's
  // birth years, 2012 to 2013.
  EXPECT_EQ(base().BuildFiltreCategorie(1, 1), " Categ = 'U16'  And  Sexe = 'F' ");
  Run({"Update Categorie Set Type = 'R' Where Code = 'U16'"});
  EXPECT_EQ(base().BuildFiltreCategorie(1, 1), " An >= 2012 And An <= 2013 And  Sexe = 'F' ");
  Run({"Update Epreuve Set Code_categorie = 'XX' Where Code_evenement = 1 And Code_epreuve = 1"});
  // An unknown category gives no condition at all: even the part about the sex is left out.
  EXPECT_EQ(base().BuildFiltreCategorie(1, 1), "");
  Run({"Insert Into Categorie (Code_activite, Code_entite, Code_saison, Code_grille, Code, Ordre, Type, An_min, An_max, Sexe) Values ('ALP', 'VSN', '2027', 'JEUNES', '*', 99, 'R', 1900, 9999, 'T')",
       "Update Epreuve Set Code_categorie = '*', Sexe = 'T' Where Code_evenement = 1 And Code_epreuve = 1"});
  // The category "*" and the sex T both take everyone, so neither adds a condition.
  EXPECT_EQ(base().BuildFiltreCategorie(1, 1), "");
}

TEST_P(HandicapsTest, AgeMatrixIsReadOnceFromTheProgramFolder) {
  TempDir prog;
  // The folder must be set before the first load, since the matrix isn't read again afterwards.
  SetAppFolder(prog.path().c_str());
  // The first line holds headings and gives no row. In the others the second and fourth fields are
  // the values, which go to the columns "10" and "20".
  std::ofstream(prog.file("MatrixTeenAg.txt"))
      << "a\tb\tc\td\n"
      << "x\t1.5\ty\t2.25\n"
      << "x\t3\n";
  CSqlTable* matrix = base().LoadMatrixTeenAg();
  ASSERT_NE(matrix, nullptr);
  ASSERT_EQ(matrix->GetNbColumns(), 4);
  EXPECT_EQ(matrix->GetColumnNameAt(3), "40");
  ASSERT_EQ(matrix->GetNbRows(), 2);
  EXPECT_DOUBLE_EQ(matrix->GetDouble("10", 0), 1.5);
  EXPECT_DOUBLE_EQ(matrix->GetDouble("20", 0), 2.25);
  // Two values per line leave the columns "30" and "40" without one, and they read as 0. The
  // second row, with a single value, reads 0 from "20" on.
  EXPECT_DOUBLE_EQ(matrix->GetDouble("30", 0), 0);
  EXPECT_DOUBLE_EQ(matrix->GetDouble("10", 1), 3);
  EXPECT_DOUBLE_EQ(matrix->GetDouble("20", 1), 0);
  std::filesystem::remove(prog.file("MatrixTeenAg.txt"));
  // The file is gone, yet the same pointer comes back, so the table was kept from the first call.
  EXPECT_EQ(base().LoadMatrixTeenAg(), matrix);
  // The program folder is shared by the whole process, so it is put back before the temporary
  // folder goes away.
  SetAppFolder("");
}

TEST(RaceCodes, TransferCodesPerSexAndTechniques) {
  CSqlTable races;
  races.AddColumn(new CSqlField(new CSqlString, "Sexe"));
  races.AddColumn(new CSqlField(new CSqlString, "Fichier_transfert"));
  for (const char* sexe : {"M", "F", "M", "X"}) {
    races.GetRecord().SetString("Sexe", sexe);
    races.AddRow();
  }
  // Each sex is numbered on its own in row order. From the base number 0120 the first code is
  // 0122, so the two M rows get 0122 and 0123 while F starts again at 0122. A sex other than M or
  // F gets none.
  SetFichiersTransfert(races, "AMBM0120");
  EXPECT_EQ(races.GetString("Fichier_transfert", 0), "AMBM0122");
  EXPECT_EQ(races.GetString("Fichier_transfert", 1), "AMBF0122");
  EXPECT_EQ(races.GetString("Fichier_transfert", 2), "AMBM0123");
  EXPECT_TRUE(races.IsNull("Fichier_transfert", 3));
  // Numbers already used by a sex are not given again.
  races.SetString("Fichier_transfert", 1, "AMBF0125");
  SetFichiersTransfert(races, "AMBM0120");
  EXPECT_EQ(races.GetString("Fichier_transfert", 1), "AMBF0126");
  // The M rows already hold 0122 and 0123, so the next is 0124. F goes on from the 0125 set by
  // hand.
  EXPECT_EQ(races.GetString("Fichier_transfert", 0), "AMBM0124");
  SetFichiersTransfert(races, "AMB");
  // A base code that is too short clears the codes given before.
  EXPECT_TRUE(races.IsNull("Fichier_transfert", 0));

  // The sex letter becomes T and the last digit 0. A code of the wrong length gives an empty text.
  EXPECT_EQ(MakeCodexT0("AMBM0123"), "AMBT0120");
  EXPECT_EQ(MakeCodexT0("AMBM012"), "");
  const char* codes[] = {"C", "L", "X", "Y"};
  const char* libelles[] = {"Classique", "Libre", "CL + L", "L + CL"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(GetStyleLibelle(codes[i]), libelles[i]);
    EXPECT_EQ(GetStyleIndex(codes[i]), i);
    EXPECT_EQ(GetStyleCode(i), codes[i]);
  }
  EXPECT_EQ(GetStyleLibelle("Z"), "");
  // An unknown code and C both give index 0, so the index alone doesn't tell whether a code is
  // known. The empty label does.
  EXPECT_EQ(GetStyleIndex("Z"), 0);
  EXPECT_EQ(GetStyleCode(7), "C");
}

}  // namespace
