// The ski-school pupils: the circuit table alone, or the membership
// database attached as a second connection (a second SQLite file, a second
// MariaDB database), the membership codes, the best points and the points
// and members written back.
#include <memory>

#include "sources/VirtualPistara.h"
#include "sql/SqlField.h"
#include "sql/SqlValues.h"
#include "tests/sources/PersonSourcesFixture.h"

namespace {

using Pupils = PersonSourcesTest;

// Seeds the membership database on top of the base fixture, so that the pupil functions are tested
// against two connections at once. The base SetUp opens the circuit database, the membership one
// is attached next, and the rows go in last, because they need that second connection. Points in
// Adherent and Pistara_ are whole hundredths, so 1250 reads as 12.50, and values from 999900 up
// read as no points. The tests count and name these exact rows, so a row added here changes their
// expected results.
class MemberPupils : public PersonSourcesTest {
 protected:
  void SetUp() override {
    PersonSourcesTest::SetUp();
    // A skip or a fatal failure in the base SetUp leaves only that function, so it is tested again
    // here before the databases are used.
    if (IsSkipped() || HasFatalFailure()) return;
    // A fatal assertion inside AttachMembership would only end that call; this wrapper ends SetUp
    // too, so the inserts do not run without their connection.
    ASSERT_NO_FATAL_FAILURE(AttachMembership());
    // Each row stands for a case. Pupil 1 has a short code, one real value, one null and one of
    // 1000000. Pupil 2 has a full-length code and nothing below 999900. Pupil 3 has an empty
    // membership number. The two Pistara_ rows are the circuit's own members, one with a
    // full-length code and one with a short one.
    RunMember({"Insert Into Eleve (Code_Eleve, Nom_Eleve, Prenom_Eleve, Code_Titre_Familial) Values (1, 'DUPONT', 'Lea', 'Mlle')",
               "Insert Into Eleve (Code_Eleve, Nom_Eleve, Prenom_Eleve, Code_Titre_Familial) Values (2, 'DUPRE', 'Marc', 'Mr')",
               "Insert Into Eleve (Code_Eleve, Nom_Eleve, Prenom_Eleve) Values (3, 'DURAND', 'Sans')",
               "Insert Into Adherent (Code_Eleve, Numero_Adherent, Date_Naissance, Sexe_Adherent, Ville_Adherent, "
               "Code_Ecole, Point_Open_Bravane, Point_Open_Korval, Point_Open_Talpin, E_Mail) "
               "Values (1, 'L12345', '2005/02/03', 'F', 'Gap', '074', 1250, null, 1000000, 'lea@example.org')",
               "Insert Into Adherent (Code_Eleve, Numero_Adherent, Sexe_Adherent, Point_Open_Bravane, Point_Open_Korval, "
               "Point_Open_Talpin) Values (2, 'L000000777', 'M', 999900, 1000000, 999999)",
               "Insert Into Adherent (Code_Eleve, Numero_Adherent, Sexe_Adherent) Values (3, '', 'M')",
               "Insert Into Pistara_ (Numero_Open, Nom_Open, Prenom_Open, Sexe_Open, Points_Open, E_Mail) "
               "Values ('L000099999', 'DUMAS', 'Eva', 'F', 875, 'eva@example.org')",
               "Insert Into Pistara_ (Numero_Open, Nom_Open, Prenom_Open, Sexe_Open, Points_Open) "
               "Values ('L12346', 'DUPONT', 'Lena', 'F', 1250)",
               "Insert Into Pays (Code_Pays, Libelle_Pays) Values ('ITA', 'Italie')"});
  }
};

TEST_P(Pupils, CircuitTableAlone) {
  // The doubled quotes are SQL escapes: the third row stores the code O'B1 and the name D'ARC,
  // which the quoting checks below look for.
  Run({"Insert Into Pistara (Code, Nom, Prenom, Sexe, Point) Values ('AB12', 'DUPONT', 'Lea', 'F', 12.5)",
       "Insert Into Pistara (Code, Nom, Prenom, Sexe, Point) Values ('AB13', 'DURAND', 'Paul', 'M', 8)",
       "Insert Into Pistara (Code, Nom, Prenom, Sexe) Values ('O''B1', 'D''ARC', 'Jeanne', 'F')"});
  CVirtualPistara source(basePtr());
  source.AddCriterion("Nom", "Like", "DU%", true);
  EXPECT_EQ(source.Load(), 2);
  EXPECT_EQ(Cells(source, "Code"), "AB12|AB13");
  // Code_Eleve belongs to the membership database, so pupils read from the circuit table alone
  // have it null, shown as "-".
  EXPECT_EQ(Cells(source, "Code_Eleve"), "-|-");
  CVirtualPistara quoted(basePtr());
  // The quote has to reach the database as part of the value. Left as it is in the statement, it
  // would end the literal after the D and the row would not be found.
  quoted.AddCriterion("Nom", "Like", "D'A%", true);
  EXPECT_EQ(quoted.Load(), 1);

  // One pupil by code, the code escaped.
  CSqlRecord& record = Table("Pistara").GetRecord();
  EXPECT_TRUE(LoadPupilByCode(basePtr(), record, "O'B1"));
  EXPECT_EQ(record.GetString("Nom").str(), "D'ARC");
  // The whole text is looked up as one code, which no row has. If its quote closed the literal,
  // the Or would be true for every row and the call would find a pupil.
  EXPECT_FALSE(LoadPupilByCode(basePtr(), record, "AB12' Or '1'='1"));
  // An index of -1 points at no column and reads as null.
  EXPECT_TRUE(record.IsNullAt(-1));
  // Without the membership database a membership code stays as it is.
  CString code = "L12345";
  // The result is true here although the code does not change. With the membership database
  // attached, true goes with a code that was rewritten, so the result alone does not tell a caller
  // that the code is new.
  EXPECT_TRUE(NormalizeMemberCode(basePtr(), code));
  EXPECT_EQ(code.str(), "L12345");
  // A new pupil is inserted in the circuit table.
  CSqlTable& fresh = Table("Pistara");
  // The record is emptied first, so that the insert carries just the Code and Nom set below and
  // nothing from an earlier use.
  fresh.GetRecord().SetNullAll(true);
  fresh.GetRecord().SetString("Code", "AB99");
  fresh.GetRecord().SetString("Nom", "NOUVEAU");
  EXPECT_TRUE(SavePupilAsMember(basePtr(), fresh));
  EXPECT_EQ(Column("Select Nom From Pistara Where Code = 'AB99'"), "NOUVEAU");
}

// Works on records filled by hand, with no rows in the database: the copy to the competitor and
// address records, then the columns offered to the grid.
TEST_P(Pupils, CopyAndGridColumns) {
  CVirtualPistara source(basePtr());
  CSqlRecord& pupil = source.GetRecord();
  CSqlRecord& resultat = Table("Resultat").GetRecord();
  CSqlRecord& adresse = Table("Resultat_Adresse").GetRecord();
  // An L followed by digits becomes VSN and the number without its leading zeros, so L000012345
  // gives VSN12345. Other codes get KLE in front. LX12 starts with an L too, but an X follows, so
  // it gives KLELX12.
  const struct {
    const char* code;
    const char* competitor;
  } cases[] = {{"L000012345", "VSN12345"}, {"AB12", "KLEAB12"}, {"LX12", "KLELX12"}};
  for (const auto& c : cases) {
    // The source and both targets are emptied on each turn, so a value left by the previous case
    // cannot make a check pass.
    pupil.SetNullAll(true);
    pupil.SetString("Code", c.code);
    pupil.SetString("Nom", "DUPONT");
    pupil.SetString("Naissance", "03/02/2005");
    pupil.SetString("Point", "12.5");
    pupil.SetString("Pays", "ITA");
    pupil.SetString("Email", "lea@example.org");
    resultat.SetNullAll(true);
    adresse.SetNullAll(true);
    source.CopyToResultat(resultat, adresse);
    EXPECT_EQ(resultat.GetString("Code_coureur").str(), c.competitor);
    EXPECT_EQ(adresse.GetString("Code_coureur").str(), c.competitor);
  }
  // The records still hold the last case here, which is enough because these fields are the same
  // in all three. The year is taken from the day-first date, and 12.5 is written with two
  // decimals.
  EXPECT_EQ(resultat.GetString("An").str(), "2005");
  EXPECT_EQ(resultat.GetString("Point").str(), "12.50");
  EXPECT_EQ(adresse.GetString("Email").str(), "lea@example.org");
  // The country goes to the address's country, the phone stays empty.
  EXPECT_EQ(adresse.GetString("Pays").str(), "ITA");
  EXPECT_TRUE(adresse.GetValue("Tel")->IsNull());

  CObArray columns;
  source.GetGridColumns(columns);
  std::string names;
  // The array hands back plain object pointers, so each is cast to the field type before its name
  // is read.
  for (int i = 0; i < columns.GetSize(); ++i) names += (i ? "," : "") + std::string(static_cast<CSqlField*>(columns[i])->GetName().str());
  // The order is part of the check, since the names are joined as the array gives them: a column
  // added or moved changes this text.
  EXPECT_EQ(names, "Code,Code_Eleve,Nom,Prenom,Sexe,Naissance,Point,Point_bravane,Point_korval,Point_talpin,Email,"
                   "Adresse2,Code_postal,Ville");
  EXPECT_EQ(source.GetColumn(source.FindColumn("Code_postal"))->GetLabel().str(), "C.P.");
  EXPECT_EQ(source.GetColumn(source.FindColumn("Code"))->GetWidth(), 9);
}

// Checks the conversion of a decimal text to whole hundredths, then the storing of that number in
// a record. Extra decimals are cut, not rounded: 12.345 gives 1234 and 0.999 gives 99. 1.13 has to
// give exactly 113, whereas multiplying it by 100 in floating point falls just under and would be
// cut to 112.
TEST_P(Pupils, Hundredths) {
  const struct {
    const char* text;
    bool ok;
    long long hundredths;
  } cases[] = {{"12.345", true, 1234}, {"1.13", true, 113}, {"15", true, 1500}, {"12.5", true, 1250},
               {"0.999", true, 99},    {"-1.25", true, -125}, {"", false, 0},   {"12,5", false, 0},
               {"1.130000", true, 113}, {"abc", false, 0}};
  for (const auto& c : cases) {
    // No case expects -7, so a conversion that reports success without writing its result is
    // caught. After a refusal the value is not checked.
    long long h = -7;
    EXPECT_EQ(HundredthsOfText(c.text, h), c.ok) << c.text;
    if (c.ok) { EXPECT_EQ(h, c.hundredths) << c.text; }
  }
  CSqlTable points("T");
  points.AddColumn(new CSqlField(new CSqlLong, "Point"));
  CSqlRecord& r = points.GetRecord();
  r.SetNullAll(true);
  EXPECT_TRUE(StorePointHundredths("12.345", r, "Point"));
  EXPECT_EQ(r.GetLong("Point"), 1234);
  // Storing is stricter than converting: "15" gives 1500 in the cases above but is refused here.
  // The refusal must leave the 1234 of the earlier call in the column, as the next check shows.
  EXPECT_FALSE(StorePointHundredths("15", r, "Point"));
  EXPECT_EQ(r.GetLong("Point"), 1234);
  EXPECT_TRUE(StorePointHundredths("1.13", r, "Point"));
  EXPECT_EQ(r.GetLong("Point"), 113);
  EXPECT_FALSE(StorePointHundredths("", r, "Point"));
  EXPECT_FALSE(StorePointHundredths("1", r, "Absent"));
}

// Point becomes the smallest of the three columns, after those of 9999 or more have been emptied.
// With 20, 15.5 and 30 it is 15.50. With 9999, 10000 and 99999 nothing is left and Point itself
// becomes null, while 9998.99 still counts.
TEST_P(Pupils, BestPoints) {
  CSqlRecord& r = Table("Pistara").GetRecord();
  const struct {
    const char *bravane, *korval, *talpin, *point, *korvalAfter;
  } cases[] = {{"12.50", "", "10000", "12.50", ""},
               {"", "", "", "", ""},
               {"9999", "10000", "99999", "", ""},
               {"20", "15.5", "30", "15.50", "15.50"},
               {"9998.99", "", "", "9998.99", ""}};
  for (const auto& c : cases) {
    r.SetNullAll(true);
    // The old Point of 1 is lower than any value in the cases, so a computation that kept it or
    // compared against it would show.
    r.SetString("Point", "1");
    // An empty text is not set at all, so the column stays null, the state of a pupil without that
    // kind of points.
    for (auto [name, value] : {std::pair{"Point_bravane", c.bravane}, {"Point_korval", c.korval}, {"Point_talpin", c.talpin}})
      if (*value) r.SetString(name, value);
    ComputePupilBestPoint(r);
    EXPECT_EQ(r.GetString("Point").str(), c.point) << c.bravane << " " << c.korval << " " << c.talpin;
    EXPECT_EQ(r.GetString("Point_korval").str(), c.korvalAfter);
  }
}

TEST_P(MemberPupils, SearchesMembersAndTheCircuit) {
  CVirtualPistara source(basePtr());
  source.AddCriterion("Nom", "Like", "DU%", true);
  // Members with a membership number, and the circuit's own members.
  EXPECT_EQ(source.Load(), 4);
  // The lists below read the rows in the same order, so a position means one person throughout:
  // the third is Lena, L12346, who has no Code_Eleve.
  EXPECT_EQ(Cells(source, "Nom"), "DUMAS|DUPONT|DUPONT|DUPRE");
  EXPECT_EQ(Cells(source, "Code"), "L000099999|L12345|L12346|L000000777");
  EXPECT_EQ(Cells(source, "Code_Eleve"), "-|1|-|2");
  // 12.50, null, 10000: the last goes, the best is 12.50; all 9999 or more: none.
  EXPECT_EQ(Cells(source, "Point_bravane"), "8.75|12.50|12.50|-");
  // One of the circuit's own members has a single Points_Open, which appears under each kind of
  // points: 875 gives 8.75 here, under Point_bravane and in Point.
  EXPECT_EQ(Cells(source, "Point_talpin"), "8.75|-|12.50|-");
  EXPECT_EQ(Cells(source, "Point"), "8.75|12.50|12.50|-");

  CVirtualPistara one(basePtr());
  one.AddCriterion("Code", "=", "L000000777", true);
  // An empty value does not narrow the search; the code and the sex alone pick DUPRE.
  one.AddCriterion("Nom", "Like", "", true);
  one.AddCriterion("Sexe", "=", "M", true);
  EXPECT_EQ(one.Load(), 1);
  EXPECT_EQ(Cells(one, "Nom"), "DUPRE");
  CVirtualPistara women(basePtr());
  women.AddCriterion("Nom", "Like", "", true);
  // Lea and Lena also contain an E but do not begin with one, so a count of one shows that the
  // value is matched from the start of the first name.
  women.AddCriterion("Prenom", "Like", "E", true);
  women.AddCriterion("Sexe", "=", "F", true);
  EXPECT_EQ(women.Load(), 1);
  CVirtualPistara hostile(basePtr());
  // Both values hold quotes and an Or that would be true for every row if they were read as SQL.
  // As plain text they match nobody.
  hostile.AddCriterion("Nom", "Like", "X' Or '1'='1", true);
  hostile.AddCriterion("Code", "=", "L1' Or '1'='1", true);
  EXPECT_EQ(hostile.Load(), 0);
}

// Loading by a short code also rewrites it: L12345 is padded to an L and nine digits, in the
// record and in Adherent. A load can therefore change the membership database.
TEST_P(MemberPupils, PupilByCodeNormalisesTheMembershipCode) {
  CSqlRecord& record = Table("Pistara").GetRecord();
  ASSERT_TRUE(LoadPupilByCode(basePtr(), record, "L12345"));
  EXPECT_EQ(record.GetString("Code").str(), "L000012345");
  EXPECT_EQ(record.GetString("Nom").str(), "DUPONT");
  EXPECT_EQ(record.GetString("Email").str(), "lea@example.org");
  EXPECT_EQ(record.GetString("Point").str(), "12.50");
  EXPECT_EQ(MemberColumn("Select Numero_Adherent From Adherent Where Code_Eleve < 3 Order By Code_Eleve"), "L000012345|L000000777");
  // L12346 keeps its short form, because only the code asked for is rewritten.
  EXPECT_EQ(MemberColumn("Select Numero_Open From Pistara_ Order By Numero_Open"), "L000099999|L12346");
  // The circuit's own member.
  ASSERT_TRUE(LoadPupilByCode(basePtr(), record, "L000099999"));
  EXPECT_EQ(record.GetString("Nom").str(), "DUMAS");
  EXPECT_EQ(record.GetString("Point").str(), "8.75");
  EXPECT_FALSE(LoadPupilByCode(basePtr(), record, "L000000001"));
}

TEST_P(MemberPupils, MembershipCodes) {
  // Only an L followed by one to nine digits is padded: L12345 becomes L000012345. A bare L, a
  // letter among the digits or more than nine digits leaves the code alone, and so does a code
  // already at full length.
  const struct {
    const char* code;
    bool differs;
    const char* after;
  } cases[] = {{"L000012345", false, "L000012345"}, {"L12345", true, "L000012345"}, {"AB12", false, "AB12"},
               {"L", false, "L"},                   {"L1' OR '1'='1", false, "L1' OR '1'='1"},
               {"L12A", false, "L12A"},             {"L99999999999", false, "L99999999999"}};
  // The cases share one database, so the rename done by the second one is still there for the
  // queries after the loop.
  for (const auto& c : cases) {
    CString code = c.code;
    EXPECT_EQ(NormalizeMemberCode(basePtr(), code), c.differs) << c.code;
    EXPECT_EQ(code.str(), c.after) << c.code;
  }
  // The hostile code renamed nobody.
  EXPECT_EQ(MemberColumn("Select Numero_Adherent From Adherent Where Code_Eleve < 3 Order By Code_Eleve"), "L000012345|L000000777");
  EXPECT_EQ(MemberColumn("Select Numero_Open From Pistara_ Order By Numero_Open"), "L000099999|L12346");
}

// L12345 and L000012345 both members: neither is renamed, and the points
// of the one loaded go to him alone.
TEST_P(MemberPupils, APupilIsFoundAndWrittenByHisCodeAsStored) {
  // The padded form of pupil 1's code now belongs to pupil 4, so padding L12345 would give two
  // members the same number.
  RunMember({"Insert Into Eleve (Code_Eleve, Nom_Eleve, Prenom_Eleve) Values (4, 'AUTRE', 'Noe')",
             "Insert Into Adherent (Code_Eleve, Numero_Adherent, Sexe_Adherent) Values (4, 'L000012345', 'M')"});
  CString code = "L12345";
  // The padded code is taken, so nothing is renamed and the result is false. The load and the save
  // below must then work with the short code as it is stored.
  EXPECT_FALSE(NormalizeMemberCode(basePtr(), code));
  EXPECT_EQ(code.str(), "L12345");
  CSqlTable& pupils = Table("Pistara");
  CSqlRecord& r = pupils.GetRecord();
  ASSERT_TRUE(LoadPupilByCode(basePtr(), r, "L12345"));
  EXPECT_EQ(r.GetString("Nom").str(), "DUPONT");
  r.SetString("Point_bravane", "12");
  engine().SetShowErrors(false);
  SavePupilPoints(basePtr(), pupils);
  EXPECT_EQ(r.GetString("Code").str(), "L12345");
  // Only the first column of the result is compared, so this checks the two codes; the points are
  // read by the next two queries.
  EXPECT_EQ(MemberColumn("Select Numero_Adherent, Point_Open_Bravane From Adherent Where Code_Eleve In (1, 4) "
                         "Order By Code_Eleve"),
            "L12345|L000012345");
  EXPECT_EQ(MemberColumn("Select Point_Open_Bravane From Adherent Where Code_Eleve = 1"), "1200");
  // Coalesce turns null into -1, which shows that pupil 4 still has no points after the save.
  EXPECT_EQ(MemberColumn("Select Coalesce(Point_Open_Bravane, -1) From Adherent Where Code_Eleve = 4"), "-1");
}

TEST_P(MemberPupils, PointsWrittenBackAsHundredths) {
  // The same pupil now stands in three places: the circuit table and Adherent under the short
  // code, and Pistara_ under the padded one. One save has to reach them all.
  Run({"Insert Into Pistara (Code, Nom, Point_bravane, Point) Values ('L12345', 'DUPONT', 12.5, 12.5)"});
  RunMember({"Insert Into Pistara_ (Numero_Open, Nom_Open) Values ('L000012345', 'DUPONT')"});
  CSqlTable& pupils = Table("Pistara");
  CSqlRecord& r = pupils.GetRecord();
  r.SetNullAll(true);
  r.SetString("Code", "L12345");
  r.SetString("Nom", "DUPONT");
  r.SetString("Point_bravane", "12.5");
  r.SetString("Point", "12.5");
  SavePupilPoints(basePtr(), pupils);
  // The save leaves the padded code in the record, so the second save below finds the pupil under
  // his new code.
  EXPECT_EQ(r.GetString("Code").str(), "L000012345");
  EXPECT_EQ(MemberColumn("Select Points_Open From Pistara_ Where Numero_Open = 'L000012345'"), "1250");
  EXPECT_EQ(MemberColumn("Select Point_Open_Bravane From Adherent Where Code_Eleve = 1"), "1250");
  // Korval and talpin are null in the record and are written as 999999, replacing the null and the
  // 1000000 seeded for this pupil.
  EXPECT_EQ(MemberColumn("Select Point_Open_Korval From Adherent Where Code_Eleve = 1"), "999999");
  EXPECT_EQ(MemberColumn("Select Point_Open_Talpin From Adherent Where Code_Eleve = 1"), "999999");
  // 1.13 is 113 hundredths, not 112; a null Point is "no points", six nines.
  r.SetString("Point_bravane", "1.13");
  // Only Point is emptied while Point_bravane keeps a value. Points_Open then becomes 999999, so
  // it follows Point as given and is not worked out again from the other columns.
  r.SetNull("Point");
  SavePupilPoints(basePtr(), pupils);
  EXPECT_EQ(MemberColumn("Select Point_Open_Bravane From Adherent Where Code_Eleve = 1"), "113");
  EXPECT_EQ(MemberColumn("Select Points_Open From Pistara_ Where Numero_Open = 'L000012345'"), "999999");
  // A pupil of the circuit saved without points reads back without points.
  Run({"Insert Into Pistara (Code, Nom) Values ('L54321', 'SANSPOINT')"});
  // The 1500 is there to be overwritten: if the save skipped an empty Point, the load below would
  // read 15.00 instead of null.
  RunMember({"Insert Into Pistara_ (Numero_Open, Nom_Open, Points_Open) Values ('L000054321', 'SANSPOINT', 1500)"});
  r.SetNullAll(true);
  r.SetString("Code", "L54321");
  r.SetString("Nom", "SANSPOINT");
  SavePupilPoints(basePtr(), pupils);
  CSqlRecord back(r);
  ASSERT_TRUE(LoadPupilByCode(basePtr(), back, "L000054321"));
  EXPECT_TRUE(back.IsNullAt(back.Find("Point"))) << back.GetString("Point").str();
}

TEST_P(MemberPupils, NewMember) {
  CSqlTable& pupils = Table("Pistara");
  CSqlRecord& r = pupils.GetRecord();
  // The first case has no sex and gets M with the title Mr, and its country " ita" is trimmed and
  // put in capitals to match ITA. The second gives a country name that is not a code in Pays, so
  // FRA is used.
  const struct {
    const char *code, *sexe, *pays, *titre, *sexeAfter, *country;
  } cases[] = {{"L000000901", "", " ita", "Mr", "M", "ITA"}, {"L000000902", "F", "Allemagne", "Mlle", "F", "FRA"}};
  for (const auto& c : cases) {
    r.SetNullAll(true);
    r.SetString("Code", c.code);
    r.SetString("Nom", "NOUVEAU");
    r.SetString("Prenom", "Tom");
    r.SetString("Naissance", "03/02/2006");
    if (*c.sexe) r.SetString("Sexe", c.sexe);
    r.SetString("Pays", c.pays);
    r.SetString("Point_bravane", "12.5");
    r.SetString("Point_talpin", "10.25");
    r.SetString("Point", "10.25");
    ASSERT_TRUE(SavePupilAsMember(basePtr(), pupils)) << c.code;
    const std::string where = std::string(" Where Numero_Adherent = '") + c.code + "'";
    // The pupil's number is given during the save, so it is read back through the membership code.
    // It links the two tables, and the queries below would be incomplete SQL if it were empty.
    const std::string eleve = MemberColumn("Select Code_Eleve From Adherent" + where);
    ASSERT_FALSE(eleve.empty());
    EXPECT_EQ(MemberColumn("Select Code_Titre_Familial From Eleve Where Code_Eleve = " + eleve), c.titre);
    EXPECT_EQ(MemberColumn("Select Nom_Eleve From Eleve Where Code_Eleve = " + eleve), "NOUVEAU");
    EXPECT_EQ(MemberColumn("Select Sexe_Adherent From Adherent" + where), c.sexeAfter);
    EXPECT_EQ(MemberColumn("Select Code_Pays_Adherent From Adherent" + where), c.country);
    EXPECT_EQ(MemberColumn("Select Code_Ecole From Adherent" + where), "000");
    EXPECT_EQ(MemberColumn("Select Point_Open_Bravane From Adherent" + where), "1250");
    // A new member's missing points stay null, unlike the 999999 that SavePupilPoints writes for
    // an existing one.
    EXPECT_EQ(MemberColumn("Select Point_Open_Korval From Adherent" + where), "-");
    // Point keeps the smaller of the bravane and talpin points.
    EXPECT_EQ(MemberColumn("Select Point From Adherent" + where), "1025");
    EXPECT_EQ(Column(std::string("Select Nom From Pistara Where Code = '") + c.code + "'"), "NOUVEAU");
  }
  // The three seeded pupils and one for each case.
  EXPECT_EQ(MemberColumn("Select count(*) From Eleve"), "5");
}

// The local pupil, the membership pupil and the member go together: a
// member the membership base refuses leaves no row of it anywhere.
TEST_P(MemberPupils, AMemberTheMembershipBaseRefusesLeavesNoRow) {
  // The two engines refuse a row with different syntax. The trigger is on Adherent alone, so the
  // inserts in Pistara and Eleve can succeed by themselves and would remain if they were not
  // undone along with it.
  if (GetParam() == Engine::Sqlite)
    RunMember({"Create Trigger refus Before Insert On Adherent Begin Select Raise(Abort, 'refus'); End"});
  else
    RunMember({"Create Trigger refus Before Insert On Adherent For Each Row "
               "Signal Sqlstate '45000' Set Message_text = 'refus'"});
  member().SetShowErrors(false);
  CSqlTable& pupils = Table("Pistara");
  CSqlRecord& r = pupils.GetRecord();
  r.SetNullAll(true);
  r.SetString("Code", "L000000903");
  r.SetString("Nom", "REFUSE");
  r.SetString("Sexe", "F");
  EXPECT_FALSE(SavePupilAsMember(basePtr(), pupils));
  // The circuit table was empty and the membership tables had three rows each, so these counts
  // show that both databases are back where they started.
  EXPECT_EQ(Column("Select count(*) From Pistara"), "0");
  EXPECT_EQ(MemberColumn("Select count(*) From Eleve"), "3");
  EXPECT_EQ(MemberColumn("Select count(*) From Adherent"), "3");
}

}  // namespace

// The tests above are parameterised and run only once instantiated; GetParam tells a test which
// engine it is on.
NIVALO_BOTH_ENGINES(Pupils);
NIVALO_BOTH_ENGINES(MemberPupils);
