// The competitor tools' updates from the reference tables: the federation's
// (nations, committees, clubs, addresses, birth years, licence validity) and
// the ski-school organisation's (categories, schools, instructors, marks).
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/competitors/OutilsFixture.h"

namespace {

using OutilsUpdates = OutilsTest;

// The menu item of the federation updates, confirmed.
void Vsn(TestUser& user, DialogDriver& d, UINT item) {
  // Must come before the key press, which runs the tool through to its end. The items used are
  // single bits (1, 2, 4, 8, 32, 64), and 255, with all eight set, is the total update.
  user.ExpectMenu(item).Expect(IDYES, "Confirmation Mise à Jour ?"_w);
  d.Press(VK_F2);
}

// The mark comes from the licence row: "D" or "d" when it stops the competitor, "F" when nothing
// confirms him, empty when he is in order. VSN3 and VSN6 differ by Dir_lic alone: the same valid
// date keeps the "I" of the first, while the manager's licence replaces the "I" of the second with
// "d".
TEST_P(OutilsUpdates, LicenceValidityMarksFollowTheSeasonAndTheList) {
  ASSERT_NO_FATAL_FAILURE(Event());
  // Sets the date limit: season 2021 asks for a licence of 1 October 2020 or later, so the dates
  // of 30 September and 1 October in the cases fall on either side of it.
  base().SetCodeSaisonBase("2021");
  // The texts are pieces of SQL and not plain values: a quoted mark, the word null, or a list of
  // three values. A null pointer means that no licence row is inserted.
  struct Case {
    const char* code;
    const char* before;
    const char* coureur;  // Date_validite, Dir_lic, Info; null for no row
    const char* after;
  } cases[] = {
      {"VSN1", "null", "'2020-09-30', 1, null", "D"},  // before 1 October of the year before
      {"VSN2", "'D'", "'2020-10-01', 1, null", ""},     // valid again
      {"VSN3", "'I'", "'2020-10-01', 1, null", "I"},    // an identity mark stays
      {"VSN4", "null", "'2020-09-30', 2, null", "d"},   // a manager's licence
      {"VSN6", "'I'", "'2020-10-01', 2, null", "d"},
      {"ISB5", "null", nullptr, "F"},                   // no licence at all
      {"FIS7", "null", "null, null, '2110'", ""},       // confirmed by the list 1021
      {"FIS8", "null", "null, null, '2109'", "F"},
  };
  for (const Case& c : cases) {
    // The code also serves as the name, so that ordering by name in the final query is ordering by
    // code.
    Person(c.code, c.code, "x");
    Run({std::string("Update Resultat Set Modif_manuel = ") + c.before + " Where Code_coureur = '" + c.code + "'"});
    if (c.coureur)
      Run({std::string("Insert Into Coureur (Code_coureur, Date_validite, Dir_lic, Info) Values ('") + c.code +
           "', " + c.coureur + ")"});
  }
  TestUser user;
  RunTools(
      [&](COutilsConcur& o, DialogDriver& d) {
        // The list number is set on the open dialog before the tool runs. Against it, an Info of
        // 2110 clears FIS7 and 2109 leaves FIS8 with "F".
        o.Concur()->m_liste = "1021";
        Vsn(user, d, 64);
        EXPECT_EQ(Info(d), "Traitement Effectué ...");
      },
      user);
  // The cases are not written in code order (ISB5 stands before FIS7), so the expected rows are
  // sorted here to match the query, then joined with the same bar that Rows puts between rows.
  std::vector<std::string> rows;
  for (const Case& c : cases) rows.push_back(std::string(c.code) + "," + c.after);
  std::sort(rows.begin(), rows.end());
  std::string expected;
  for (const std::string& r : rows) expected += (expected.empty() ? "" : "|") + r;
  EXPECT_EQ(Rows("Select Code_coureur, Modif_manuel From Resultat Order By Nom"), expected);
}

// Each competitor takes another path to his club and committee, and each starts from "01" and
// "OLD", so a value kept can be told from a value found. The three updates run one after the other
// in the same dialog.
TEST_P(OutilsUpdates, NationsCommitteesClubsAndAddressesFromTheLicensee) {
  ASSERT_NO_FATAL_FAILURE(Event());
  // Chooses the season's club rows: VSN4 has one for 2026, "ANCIEN" with committee 99, which must
  // be ignored in favour of his club number.
  base().SetCodeSaisonBase("2027");
  Person("VSN1", "A", "a", 2011, "01", "OLD");
  Person("FIS2", "B", "b", 2011, "01", "OLD");   // known through the correspondence
  Person("FIS3", "C", "c", 2011, "01", "OLD");   // no correspondence
  Person("VSN4", "D", "d", 2011, "01", "OLD");   // club by its number
  Person("VSN5", "E", "e", 2011, "01", "OLD");   // a ski-school club
  Person("VSN6", "F", "f", 2011, "01", "OLD");   // nothing matches: kept
  // VSN4 is marked "CONFIRMED", which protects the address he already has from the one in the
  // licensee's record. VSN1 has no such mark, and his old address is replaced.
  Run({"Update Resultat Set Groupe = 'CONFIRMED' Where Code_coureur = 'VSN4'",
       "Insert Into Correspondance (Code1, Code2) Values ('FIS2', 'VSN20')",
       "Insert Into Coureur (Code_coureur, Code_nation, Code_comite, Code_club) Values ('VSN1', 'FRA', '05', '0')",
       "Insert Into Coureur (Code_coureur, Code_nation, Code_comite, Code_club) Values ('VSN20', 'FRA', '07', '0')",
       "Insert Into Coureur (Code_coureur, Code_nation, Code_comite, Code_club) Values ('FIS3', 'ITA', '09', '0')",
       "Insert Into Coureur (Code_coureur, Code_comite, Code_club) Values ('VSN4', '11', '44')",
       "Insert Into Coureur (Code_coureur, Code_comite, Code_club, Id_clubkle) Values ('VSN5', '12', '0', 8)",
       "Insert Into Coureur (Code_coureur, Code_club) Values ('VSN6', '999')",
       "Insert Into Coureur_Equipe (Matric, Code_saison, Nom_club, Code_comite) Values (1, '2027', 'SC MEAUDRE', '06')",
       "Insert Into Coureur_Equipe (Matric, Code_saison, Nom_club, Code_comite) Values (20, '2027', 'US LANS', '')",
       "Insert Into Coureur_Equipe (Matric, Code_saison, Nom_club, Code_comite) Values (4, '2026', 'ANCIEN', '99')",
       "Insert Into Club (Matric, Nom_reduit) Values (44, 'CS VILLARD')",
       "Insert Into ClubKle (Id, Nom) Values (8, 'ESF CORRENCON')",
       "Insert Into Coureur_Adresse (Code_coureur, Adresse1, Ville, Pays, Tel_bureau, Tel_portable) "
       "Values ('VSN1', '1 rue du Col', 'Autrans', 'France', '0476', '0611')",
       "Insert Into Coureur_Adresse (Code_coureur, Adresse1) Values ('VSN4', 'ailleurs')",
       "Insert Into Resultat_Adresse (Code_evenement, Code_coureur, Adresse1, Email) Values (1, 'VSN1', 'vieille', 'a@b')",
       "Insert Into Resultat_Adresse (Code_evenement, Code_coureur, Adresse1) Values (1, 'VSN4', 'confirmée')"});
  TestUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        Vsn(user, d, 1);
        Vsn(user, d, 2);
        Vsn(user, d, 4);
      },
      user);
  // The season's row wins over the licensee's: VSN1 gets 06 and not 05. Its empty committee falls
  // back, so FIS2 gets 07 from VSN20, though no nation. FIS3 takes ITA from his own row, but keeps
  // his club and committee. VSN4 and VSN5 have no nation recorded and get FRA. For VSN6 the
  // unknown club 999 leaves "OLD", while his missing committee empties the "01".
  EXPECT_EQ(Rows("Select Code_coureur, Nation, Comite, Club, Centre From Resultat Order By Nom"),
            "VSN1,FRA,06,SC MEAUDRE,|FIS2,,07,US LANS,|FIS3,ITA,01,OLD,|VSN4,FRA,11,CS VILLARD,|"
            "VSN5,FRA,12,ESF CORRENCON,KLE|VSN6,FRA,,OLD,");
  // The address is replaced as a whole and not merged: VSN1 loses the e-mail "a@b", for which the
  // licensee's record has nothing. Tel is filled from the office number.
  EXPECT_EQ(Rows("Select Code_coureur, Adresse1, Ville, Pays, Tel, Tel_portable, Email From Resultat_Adresse Order By 1"),
            "VSN1,1 rue du Col,Autrans,France,0476,0611,|VSN4,confirmée,,,,,");
}

// The prefix chooses the table: VSN reads the licensees by full code, MON the instructors by
// number, KLE the pupils by the code without its prefix. EXT has no source, so the year given at
// entry stays. Of each date the year alone is kept.
TEST_P(OutilsUpdates, BirthYearsFromThePersonOfEachCodeAndTheTotalUpdateOrder) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "A", "a", 1990);
  Person("MON2", "B", "b", 1990);
  Person("KLE3", "C", "c", 1990);
  Person("EXT4", "D", "d", 1990);
  Run({"Insert Into Coureur (Code_coureur, Naissance) Values ('VSN1', '2005-03-12')",
       "Insert Into Moniteur (Matric, Naissance) Values (2, '1978-06-01')",
       "Insert Into Pistara (Code, Naissance) Values ('3', '2014-01-01')"});
  TestUser user;
  RunTools([&](COutilsConcur&, DialogDriver& d) { Vsn(user, d, 8); }, user);
  EXPECT_EQ(Rows("Select Code_coureur, An From Resultat Order By Nom"), "VSN1,2005|MON2,1978|KLE3,2014|EXT4,1990");
}

// The nation starts as "SUI" and VSN1 has another birth year on record, so the total update has
// something to write for both columns. VSN2's refusal must then undo VSN1's row too, although
// nothing is wrong with it.
TEST_P(OutilsUpdates, AnUpdateTheDatabaseRefusesWritesNothingAndStopsTheRest) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "A", "a");
  Person("VSN2", "B", "b");
  Run({"Update Resultat Set Nation = 'SUI'",
       "Insert Into Coureur (Code_coureur, Naissance) Values ('VSN1', '2005-03-12')"});
  ASSERT_NO_FATAL_FAILURE(Refuse("Update", "Resultat", "VSN2"));
  TestUser user;
  RunTools(
      [&](COutilsConcur& o, DialogDriver& d) {
        // The box names the refused row by its line, counted from one, then by code, name and
        // first name.
        user.ExpectMenu(255).Expect(IDYES, "Confirmation Mise à Jour ?"_w).Expect(IDOK, "ligne 2 (VSN2 B b)");
        d.Press(VK_F2);
        // The values worked out were in the list on screen; after a refusal it must show again
        // what the database holds.
        EXPECT_EQ(o.Resultat()->GetString("Nation", 0), "SUI") << "the list reloaded";
      },
      user);
  EXPECT_EQ(Rows("Select Code_coureur, Nation, An From Resultat Order By Nom"), "VSN1,SUI,2011|VSN2,SUI,2011");
}

// The total update's writes are one: the addresses refused, the nations
// and birth years worked out before them are not written either.
TEST_P(OutilsUpdates, ARefusalLateInTheTotalUpdateLeavesTheEarlierUpdatesUnwritten) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "A", "a");
  Person("VSN2", "B", "b");
  // One change waiting for each stage: a nation, a birth year, and a new address for VSN2.
  Run({"Update Resultat Set Nation = 'SUI'",
       "Insert Into Coureur (Code_coureur, Naissance) Values ('VSN1', '2005-03-12')",
       "Insert Into Coureur_Adresse (Code_coureur, Ville) Values ('VSN2', 'Autrans')"});
  // This time the competitors' own rows can be written; the refusal strikes on inserting the
  // address, in another table.
  ASSERT_NO_FATAL_FAILURE(Refuse("Insert", "Resultat_Adresse", "VSN2"));
  TestUser user;
  RunTools(
      [&](COutilsConcur& o, DialogDriver& d) {
        user.ExpectMenu(255).Expect(IDYES, "Confirmation Mise à Jour ?"_w).Expect(IDOK, "Traitement interrompu");
        d.Press(VK_F2);
        EXPECT_EQ(o.Resultat()->GetString("Nation", 0), "SUI") << "the list reloaded";
        EXPECT_EQ(Info(d), "Traitement interrompu : rien n'a été écrit ! ") << "the refusal said, nothing said done";
      },
      user);
  EXPECT_EQ(Rows("Select Code_coureur, Nation, An From Resultat Order By Nom"), "VSN1,SUI,2011|VSN2,SUI,2011");
  // No half-written address either: the table is as empty as before the run.
  EXPECT_EQ(Rows("Select Count(*) From Resultat_Adresse"), "0");
}

// A write that fails for its volume and not for a row (a full disk: every
// row past the first is refused, none alone) names no row: before, the row
// where the attempt row by row happened to fail was named as refused.
TEST_P(OutilsUpdates, AWriteRefusedForItsVolumeNamesNoRow) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "A", "a");
  Person("VSN2", "B", "b");
  // The nation is set before the trigger exists. Done after it, this update would fire the trigger
  // and spoil the set-up. The table Ecrits counts the rows written since.
  Run({"Update Resultat Set Nation = 'SUI'", "Create Table Ecrits (n int)"});
  const bool sqlite = GetParam() == Engine::Sqlite;
  // The same rule in each engine's language: the first row updated adds a line to Ecrits, the
  // second finds it there and fails. Once the failed write is undone, the table is empty again, so
  // either row tried alone passes: no row is to blame.
  Run({sqlite ? "Create Trigger plein Before Update On Resultat Begin "
                "Select Raise(Abort, 'disque plein') Where (Select Count(*) From Ecrits) >= 1; "
                "Insert Into Ecrits Values (1); End"
              : "Create Trigger plein Before Update On Resultat For Each Row Begin "
                "If (Select Count(*) From Ecrits) >= 1 Then Signal Sqlstate '45000' Set Message_text = 'disque plein'; "
                "End If; Insert Into Ecrits Values (1); End"});
  // Turns off the engine's own error boxes, so that the script has the tool's box alone to answer.
  engine().SetShowErrors(false);
  TestUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        user.ExpectMenu(1).Expect(IDYES, "Confirmation Mise à Jour ?"_w).Expect(IDOK, "Traitement interrompu : rien"_w);
        d.Press(VK_F2);
      },
      user);
  // The engine's cause is said.
  EXPECT_NE(Boxes(user).find("Traitement interrompu : rien n'a été écrit ! \n"), std::string::npos) << Boxes(user);
  // The text raised by the trigger must reach the user, since with no row to name it is the one
  // clue to the cause.
  EXPECT_NE(Boxes(user).find("disque plein"), std::string::npos) << Boxes(user);
  EXPECT_EQ(Rows("Select Code_coureur, Nation From Resultat Order By Nom"), "VSN1,SUI|VSN2,SUI");
  // The trigger's own insert was undone with the write that fired it, which shows that the whole
  // attempt was rolled back.
  EXPECT_EQ(Rows("Select Count(*) From Ecrits"), "0");
}

// The school is found from the prefix: an instructor by his number, a pupil through his Pistara
// row, a licensee through the correspondence with a MON code, and others from the centre already
// entered.
TEST_P(OutilsUpdates, SchoolsAndInstructorsOfTheSkiSchoolCompetitors) {
  EventSpec e;
  e.activite = "KLE";
  e.entite = "KLE";
  ASSERT_NO_FATAL_FAILURE(Event(e));
  // Five competitors, one for each way of finding the school or of missing it.
  Person("MON1", "A", "a");   // a known instructor
  Person("MON9", "B", "b");   // unknown
  Person("KLE3", "C", "c");   // a pupil of a school
  Person("VSN4", "D", "d");   // a licensee with a union card
  Person("EXT5", "E", "e");   // a centre given by hand
  Run({"Update Resultat Set Centre = 'K2', Equipe = 'X' Where Code_coureur = 'EXT5'",
       "Insert Into Moniteur (Matric, Ecole, Diplome, Kle) Values (1, 'ESF Autrans', 'MF', 'K1')",
       "Insert Into Moniteur (Matric, Ecole, Diplome, Kle) Values (40, 'ESF Lans', 'BE', 'K2')",
       "Insert Into Correspondance (Code1, Code2) Values ('MON40', 'VSN4')",
       "Insert Into Pistara (Code, Code_kle) Values ('3', 'K1')",
       "Insert Into Kle (Code, Nom) Values ('K1', 'Ecole Autrans')",
       "Insert Into Kle (Code, Nom) Values ('K2', 'Ecole Lans')"});
  TestUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        user.ExpectMenu(2).Expect(IDYES, "Confirmation Mise à Jour ?"_w);
        d.Press(VK_F4);
        EXPECT_EQ(Info(d), "Traitement Effectué ...");
      },
      user);
  EXPECT_EQ(Rows("Select Code_coureur, Equipe, Centre, Groupe, Code_mon From Resultat Order By Nom"),
            "MON1,ESF Autrans,K1,MF,1|MON9,???,???,,|KLE3,Ecole Autrans,K1,,|VSN4,ESF Lans,K2,BE,40|"
            "EXT5,Ecole Lans,K2,,");
}

// Two tools in one dialog: the categories by the menu, then the marks by their button, which asks
// its question without a menu. The year given as 8 is expected as 2008, and the category follows
// from the full year.
TEST_P(OutilsUpdates, CategoriesThroughTheSkiSchoolMenuAndTheNordicMarks) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN5", "A", "a", 8);
  Person("FIS6", "B", "b", 2011);
  Person("EXT7", "C", "c", 2011);
  // Matric 5 matches VSN5. Matric 7 has a mark too, but the only code ending in 7 is an EXT, which
  // is not a licence number, so EXT7 must stay unmarked.
  Run({"Insert Into Coureur_NordicChallenge (Matric, Code_saison, Kle) Values (5, '2027', 'NC-A')",
       "Insert Into Coureur_NordicChallenge (Matric, Code_saison, Kle) Values (7, '2027', 'NC-B')"});
  TestUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        user.ExpectMenu(1).Expect(IDYES, "Confirmation Mise à Jour ?"_w);
        d.Press(VK_F4);
        user.Expect(IDYES, "Marquage Coureurs (Zone Groupe)");
        d.Click(IDC_OUTILS_NORDIC);
      },
      user);
  EXPECT_EQ(Rows("Select Code_coureur, An, Categ, Groupe From Resultat Order By Nom"),
            "VSN5,2008,S,NC-A|FIS6,2011,U16,|EXT7,2011,U16,");
}

// The race's points (48 s, 44 s, 50 s against the forerunner's 40 s: 20, 10
// and 25) lower a pupil's circuit points, never raise them; on a talpin
// race the talpin points too. The pupils are read and written at once.
TEST_P(OutilsUpdates, PointOpenLowersThePupilsPointsAndNeverRaisesThem) {
  // The points are the percentage behind the forerunner: 48000 against 40000 gives 8000 / 40000,
  // or 20. Each column is then compared on its own, a missing value counting as one to fill.
  EventSpec e;
  e.activite = "KLE";
  e.entite = "KLE";
  ASSERT_NO_FATAL_FAILURE(Event(e));
  // The forerunner's time with no handicap is the base of the calculation. The race is set to a
  // single run and to the discipline for which both point columns are expected to change.
  Run({"Update Epreuve Set Code_discipline = 'L', Nombre_de_manche = 1",
       "Insert Into Epreuve_Alpine_Manche_Ouvreur (Code_evenement, Code_epreuve, Code_manche, Code, Tps, Handicap) "
       "Values (1, 1, 1, 1, 40000, 0)"});
  // Event and races were altered by direct SQL, so both are loaded again before the tool works on
  // them.
  ASSERT_TRUE(base().LoadEvenement(1));
  base().LoadEpreuves(1);
  const struct {
    const char* code;
    const char* time;
    const char* pupil;  // Code, Point, Point_talpin; null for none
  } pupils[] = {
      {"KLE101", "48000", "'101', 15, null"},          // 20: Point kept, talpin taken
      {"KLE102", "44000", "'102', 30, 5"},             // 10: Point lowered, talpin kept
      {"VSN7", "50000", "'L000000007', null, 40"},     // 25 for both: the member's code
      {"KLE103", "45000", nullptr},                    // no pupil
      {"KLE104", "null", "'104', 50, 50"},             // no time
  };
  // The time is pasted unquoted, so "null" gives KLE104 a run row without a time, which is not the
  // same as having no row.
  for (const auto& p : pupils) {
    Person(p.code, p.code, "x");
    Run({std::string("Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, '") +
         p.code + "', 1, " + p.time + ")"});
    if (p.pupil) Run({std::string("Insert Into Pistara (Code, Point, Point_talpin) Values (") + p.pupil + ")"});
  }
  auto count = [&](const char* text) {
    return std::count_if(Database().Sent().begin(), Database().Sent().end(),
                         [&](const std::string& s) { return s.find(text) != std::string::npos; });
  };
  TestUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        user.Expect(IDYES, "Confirmation Fixation des Point-Open relatifs à cette course ?"_w);
        // Forgets what the set-up and the opening of the dialog sent, so that the counts cover the
        // click alone.
        Database().Sent().clear();
        d.Click(IDC_OUTILS_POINT_OPEN);
        EXPECT_EQ(Info(d), "Traitement Effectué ...");
        // Checked on SQLite alone, as with the other counts of statements sent. The numbers must
        // not grow with the field: one read for all the pupils, and one update for each of the two
        // columns.
        if (GetParam() == Engine::Sqlite) {
          EXPECT_EQ(count("From Pistara"), 1);
          EXPECT_EQ(count("Update Pistara"), 2) << "one a column";
        }
      },
      user);
  // Code 101 shows the columns handled apart: 15 is better than 20 and stays, while the empty
  // talpin value takes 20. No row 103 appears, so a competitor who is no pupil is not created, and
  // 104 keeps both values for want of a time.
  EXPECT_EQ(Rows("Select Code, Point, Point_talpin From Pistara Order By Code"),
            "101,15.00,20.00|102,10.00,5.00|104,50.00,50.00|L000000007,25.00,25.00");
}

// On a ski-school event the points are the pupils' circuit points, with the
// medal they reach (the first scale row at or above them, 100 - its place):
// a member's licence number reads his "L" code. The pupils are read at once.
TEST_P(OutilsUpdates, SkiSchoolPointsAndLevelsFromThePupils) {
  EventSpec e;
  e.activite = "KLE";
  e.entite = "KLE";
  ASSERT_NO_FATAL_FAILURE(Event(e));
  Person("KLE11", "A", "a");
  Person("VSN12", "B", "b");
  Person("KLE13", "C", "c");  // not on the circuit
  // Everyone starts at 50, so the empty result of KLE13 shows that a competitor without a pupil's
  // row is cleared and not left with old points.
  Run({"Update Resultat Set Point = 50",
       "Insert Into Pistara (Code, Point) Values ('11', 35)",
       "Insert Into Pistara (Code, Point) Values ('L000000012', 70)",
       "Insert Into Medaille (Code, Code_discipline, Borne_sup, Libelle) Values (20, 'GS', 20, 'Or')",
       "Insert Into Medaille (Code, Code_discipline, Borne_sup, Libelle) Values (40, 'GS', 40, 'Argent')",
       "Insert Into Medaille (Code, Code_discipline, Borne_sup, Libelle) Values (60, 'GS', 60, 'Bronze')"});
  TestUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        // Emptied just before the tool runs, so that the single read counted below is its own.
        Database().Sent().clear();
        Vsn(user, d, 32);
        if (GetParam() == Engine::Sqlite) {
          EXPECT_EQ(std::count_if(Database().Sent().begin(), Database().Sent().end(),
                                  [](const std::string& s) { return s.find("From Pistara") != std::string::npos; }),
                    1);
        }
      },
      user);
  // For 35 the first limit not below it is 40, "Argent", at place 1 counted from zero: 100 - 1 =
  // 99. With 70, above the last limit of 60, VSN12 gets his points but no medal, and an order of
  // 0.
  EXPECT_EQ(Rows("Select Code_coureur, Point, Niveau, Ordre_niveau From Resultat Order By Nom"),
            "KLE11,35.00,Argent,99|VSN12,70.00,,0|KLE13,,,");
}

// Runs every test above once for each engine; this is why the expected texts must not depend on
// how one of them prints or compares.
NIVALO_BOTH_ENGINES(OutilsUpdates);

}  // namespace
