// The licensed-persons source: the narrowing into a temporary table, the
// validity limits of the base season, one join per list, the points filter
// and the copy into the competitor's records.
#include <memory>

#include "sources/VirtualCoureur.h"
#include "tests/sources/PersonSourcesFixture.h"

namespace {

// Gives each test five VSN persons and one FIS person, whose code Correspondance links to
// VSN123456. The licence dates lie on both sides of the two season limits, and VSN500 has none, so
// a changed date here shifts the expected counts of several tests.
class LicensedPersons : public PersonSourcesTest {
 protected:
  void SetUp() override {
    PersonSourcesTest::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so without this
    // check the inserts would run on a fixture that is not ready.
    if (IsSkipped() || HasFatalFailure()) return;
    // Season 2014: licences from 2012/10/01 load, from 2013/10/01 are valid.
    Run({"Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Naissance, Date_validite, Code_nation, Code_comite, "
         "Code_club, Dir_lic) Values ('VSN123456', 'MARTIN', 'Paul', 'M', '2001/03/04', '2013/11/01', 'FRA', '12', "
         "'12034', 2)",
         "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Date_validite, Code_nation) "
         "Values ('VSN200', 'ANCIEN', 'Jean', 'M', '2012/09/30', 'FRA')",
         "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Date_validite, Code_nation, Dir_lic) "
         "Values ('VSN300', 'BERNARD', 'Luc', 'M', '2013/05/01', 'FRA', 4)",
         "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Date_validite, Code_nation) "
         "Values ('VSN400', 'DUVAL', 'Anne', 'F', '2012/10/01', 'FRA')",
         "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Code_nation) Values ('VSN500', 'ZOLA', 'Eve', 'F', 'FRA')",
         "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Code_nation, Code_comite, Code_club, Date_validite) "
         "Values ('FIS6190001', 'MARTIN', 'Paul', 'M', 'FRA', 'XX', '999', '2011/01/01')",
         "Insert Into Comite (Code, Numero, Nom) Values ('AP', 12, 'Alpes Provence')",
         "Insert Into Club (Matric, Code_comite, Nom_reduit, Code_postal, Ville) "
         "Values (12034, 'AP', 'SKI GAP', '05000', 'Gap')",
         "Insert Into Correspondance (Code1, Code2) Values ('FIS6190001', 'VSN123456')"});
    // Comes after the inserts, so that the Comite and Club rows are there to be read; the copy
    // tests expect their values "AP" and "SKI GAP".
    ASSERT_TRUE(base().LoadReferenceTables());
  }

  // With validity set, Load itself leaves out persons by licence date; without it they all load
  // and CheckValidity can still narrow them afterwards. The caller owns the source.
  std::unique_ptr<CVirtualCoureur> Source(const char* type, bool validity, const char* liste = "512") {
    return std::make_unique<CVirtualCoureur>(basePtr(), type, "ALP", liste, validity);
  }
};

TEST_P(LicensedPersons, TypedCodeBecomesTheFullCode) {
  auto source = Source("VSN", false);
  // The family completes the typed digits: 123456 becomes VSN123456. The Where checked below keeps
  // the family's own prefix condition in front of the code.
  source->AddCriterion("Code", "=", "123456", true);
  EXPECT_EQ(source->Load(), 1);
  EXPECT_EQ(Cells(*source, "Code_coureur"), "VSN123456");
  EXPECT_EQ(source->BuildCriteriaWhere(false).str(),
            " Where Code_coureur Like 'VSN%' Escape '!'  And Code_coureur = 'VSN123456' ");
  // Every family: the persons sorted by name.
  auto all = Source("", false);
  // Five VSN persons and the FIS one make six. MARTIN appears twice because his two codes are
  // separate rows of Coureur.
  EXPECT_EQ(all->Load(), 6);
  EXPECT_EQ(Cells(*all, "Nom"), "ANCIEN|BERNARD|DUVAL|MARTIN|MARTIN|ZOLA");
  // The temporary table is gone.
  EXPECT_EQ(Source("VSN", false)->Load(), 5);
}

TEST_P(LicensedPersons, ValidityLimitsOfTheBaseSeason) {
  auto source = Source("VSN", true);
  // The lower limit is inclusive: VSN400, dated 2012/10/01, loads, while VSN200, one day older,
  // does not. The undated VSN500 is left out as well, which leaves three.
  EXPECT_EQ(source->Load(), 3);
  EXPECT_EQ(Cells(*source, "Code_coureur"), "VSN300|VSN400|VSN123456");
  // Works on the rows already loaded, with the later limit of 2013/10/01: of the three only the
  // licence of 2013/11/01 is left.
  source->CheckValidity();
  EXPECT_EQ(Cells(*source, "Code_coureur"), "VSN123456");
  // Without the filter CheckValidity keeps other families and undated rows.
  auto all = Source("", false);
  all->Load();
  all->CheckValidity();
  // The undated VSN500 stays here, unlike under the validity filter of Load. The four rows dated
  // before 2013/10/01, the FIS one of 2011/01/01 among them, are gone.
  EXPECT_EQ(Cells(*all, "Code_coureur"), "VSN123456|VSN500");
}

TEST_P(LicensedPersons, FisPersonTakesTheFederationLicenceDate) {
  Run({"Update Coureur Set Info = '1512' Where Code_coureur = 'FIS6190001'"});
  // The list code 512 rotated gives "125"; "1512" is not below it.
  auto source = Source("FIS", true, "512");
  EXPECT_EQ(source->Load(), 1);
  // The row's own date is 2011/01/01, which the filter would refuse. The date shown is that of
  // VSN123456, reached through Correspondance.
  EXPECT_EQ(Cells(*source, "Date_validite"), "01/11/2013");
  // Rotated the same way, 951 gives "519". As text "1512" is below it, since '1' comes before '5',
  // and the person drops out; compared as numbers, 1512 would be above 519 and stay.
  auto stale = Source("FIS", true, "951");
  EXPECT_EQ(stale->Load(), 0);
}

TEST_P(LicensedPersons, ListsJoinedInOnePassEach) {
  // Some rows are there to be ignored: VSN999 has no person, and the 5 points of VSN400 belong to
  // list 511, so they must not replace the 80 of list 512. The IAGS points are stored under the
  // FIS code.
  Run({"Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts, Clt, Pen) "
       "Values ('VSN123456', 'FAU', 512, 12.5, 3, 'P')",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts, Clt) "
       "Values ('VSN400', 'FAU', 512, 80, 40)",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts, Clt) "
       "Values ('VSN999', 'FAU', 512, 1, 1)",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts, Clt) "
       "Values ('VSN400', 'FAU', 511, 5, 1)",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts, Clt) "
       "Values ('VSN500', 'FFU', 512, 120, 9)",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts, Clt) "
       "Values ('FIS6190001', 'IAGS', 512, 35.75, 7)"});
  auto source = Source("VSN", false);
  source->AddList("FAU", "512", "ALP.VSN", false);
  source->AddList("FFU", "512", "Fond", false);
  // The last argument makes the list join through the linked FIS code instead of the person's own,
  // and adds a Join_ column holding that code.
  source->AddList("IAGS", "512", "GS", true);
  // A list never removes a person: those without a row in it keep null cells, shown as "-", and
  // VSN999 adds no row.
  EXPECT_EQ(source->Load(), 5);
  // Rows by name: ANCIEN, BERNARD, DUVAL, MARTIN, ZOLA.
  EXPECT_EQ(Cells(*source, "Pts_512_FAU"), "-|-|80.00|12.50|-");
  EXPECT_EQ(Cells(*source, "Clt_512_FAU"), "-|-|40|3|-");
  EXPECT_EQ(Cells(*source, "Pen_512_FAU"), "-|-|-|P|-");
  EXPECT_EQ(Cells(*source, "Pts_512_FFU"), "-|-|-|-|120.00");
  // The 35.75 stored for FIS6190001 lands on MARTIN's VSN row, which shows that the correspondence
  // was followed.
  EXPECT_EQ(Cells(*source, "Pts_512_IAGS"), "-|-|-|35.75|-");
  EXPECT_EQ(Cells(*source, "Join_512_IAGS"), "-|-|-|FIS6190001|-");
  // FAU is matched on the person's own code, so it has no Join_ column to find.
  EXPECT_EQ(source->FindColumn("Join_512_FAU"), -1);
  EXPECT_EQ(source->GetListLabel("Clt_512_IAGS").str(), "GS");
  EXPECT_EQ(source->GetListLabel("Pts_1").str(), "");

  CObArray columns;
  source->GetGridColumns(columns);
  std::string names, labels;
  for (int i = 0; i < columns.GetSize(); ++i) {
    auto* f = static_cast<CSqlField*>(columns.GetAt(i));
    names += (i ? "," : "") + std::string(f->GetName().str());
    if (f->GetName() == "Join_512_IAGS") labels = f->GetLabel().str();
  }
  // The Join_ column stands right after the person's code, apart from the points of its list. The
  // other list columns follow the persons' columns, three for each list, in the order of the
  // AddList calls.
  EXPECT_EQ(names,
            "Code_coureur,Join_512_IAGS,Nom,Prenom,Sexe,Naissance,Date_validite,Code_nation,Code_comite,Club,"
            "Pts_512_FAU,Clt_512_FAU,Pen_512_FAU,Pts_512_FFU,Clt_512_FFU,Pen_512_FFU,Pts_512_IAGS,Clt_512_IAGS,"
            "Pen_512_IAGS");
  EXPECT_EQ(labels, "Code FIS");
  EXPECT_EQ(source->GetColumn(source->FindColumn("Sexe"))->GetLabel().str(), "S.");
  EXPECT_EQ(source->GetColumn(source->FindColumn("Pts_512_FAU"))->GetWidth(), 6);

  // Points 0 to 100 over two lists: 80 in the first list stays, 120 alone goes.
  source->FilterByPoints("0", "100");
  // ANCIEN and BERNARD, who have no points in any list, go as well as ZOLA with her 120. MARTIN
  // has 12.50 and 35.75, both in range.
  EXPECT_EQ(Cells(*source, "Code_coureur"), "VSN400|VSN123456");
  source->FilterByPoints("", "");
  // Rows dropped by the call before do not come back: each call starts from what is left, so the
  // order of these calls matters.
  EXPECT_EQ(source->GetNbRows(), 2);
  source->FilterByPoints("20", "");
  // One list in range is enough: MARTIN's 12.50 is below 20, but his 35.75 keeps him.
  EXPECT_EQ(Cells(*source, "Code_coureur"), "VSN400|VSN123456");
  source->FilterByPoints("", "30");
  // Again one value decides: 12.50 keeps MARTIN although 35.75 is above 30, while DUVAL's only
  // value, 80, removes her.
  EXPECT_EQ(Cells(*source, "Code_coureur"), "VSN123456");
}

// The FIS grid shows the licence date only under the validity filter, the
// handisport grid the person's classification; each beside its list's points.
TEST_P(LicensedPersons, FisAndHandisportGridsShowTheirOwnColumnsAndTheStoredPoints) {
  // Info serves two families: for FIS it is compared with the rotated list code, for FFH it holds
  // the classification that the grid shows. Without the update the FIS case with validity would
  // have nothing to compare.
  Run({"Update Coureur Set Info = '1512' Where Code_coureur = 'FIS6190001'",
       "Insert Into Coureur (Code_coureur, Nom, Prenom, Sexe, Code_nation, Info) "
       "Values ('FFH77', 'ROUX', 'Marc', 'M', 'FRA', 'LW9')",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts, Clt) "
       "Values ('FIS6190001', 'IASL', 512, 41.2, 9)",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts, Clt) "
       "Values ('FFH77', 'HSL', 512, 15.5, 2)"});
  struct Case {
    const char* type;
    bool validity;
    const char* list;
    const char* columns;
    const char* shown;  // the family's own column
    const char* value;
    const char* points;
  };
  const Case cases[] = {
      {"FIS", false, "IASL", "Code_coureur,Nom,Prenom,Sexe,Naissance,Code_nation,Code_comite,Club", "", "", "41.20"},
      {"FIS", true, "IASL", "Code_coureur,Nom,Prenom,Sexe,Naissance,Date_validite,Code_nation,Code_comite,Club",
       "Date_validite", "01/11/2013", "41.20"},
      {"FFH", true, "HSL", "Code_coureur,Nom,Prenom,Sexe,Naissance,Code_nation,Code_comite,Club,Info", "Info", "LW9",
       "15.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.validity ? " valid" : ""));
    auto source = Source(c.type, c.validity);
    source->AddList(c.list, "512", "SL", false);
    // Exactly one person of each family is expected. ROUX has no licence date and still loads with
    // validity set, so the date limit does not apply to the FFH family.
    ASSERT_EQ(source->Load(), 1);
    CObArray columns;
    source->GetGridColumns(columns);
    std::string names;
    for (int i = 0; i < columns.GetSize(); ++i)
      names += (i ? "," : "") + std::string(static_cast<CSqlField*>(columns.GetAt(i))->GetName().str());
    const std::string suffix = std::string("_512_") + c.list;
    // The brackets are needed: c.columns and ",Pts" are both plain character pointers and cannot
    // be added, so the suffix has to make a std::string first.
    EXPECT_EQ(names, c.columns + (",Pts" + suffix) + ",Clt" + suffix + ",Pen" + suffix);
    if (*c.shown) {
      EXPECT_EQ(Cells(*source, c.shown), c.value);
    }
    // Points come back with two decimals, so the stored 41.2 reads "41.20" and 15.5 reads "15.50".
    EXPECT_EQ(Cells(*source, ("Pts" + suffix).c_str()), c.points);
  }
}

TEST_P(LicensedPersons, SecondListRowOfAPersonBlocksNobody) {
  // Two FIS codes of one federation person in the same joined list.
  Run({"Insert Into Coureur (Code_coureur, Nom, Sexe) Values ('VSN123457', 'NOEL', 'M')",
       "Insert Into Coureur (Code_coureur, Nom, Sexe) Values ('FIS2', 'MARTIN', 'M')",
       "Insert Into Coureur (Code_coureur, Nom, Sexe) Values ('FIS3', 'NOEL', 'M')",
       "Insert Into Correspondance (Code1, Code2) Values ('FIS2', 'VSN123456')",
       "Insert Into Correspondance (Code1, Code2) Values ('FIS3', 'VSN123457')",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('FIS6190001', 'IASL', 7, 10)",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('FIS2', 'IASL', 7, 10)",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('FIS3', 'IASL', 7, 44)",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('VSN500', 'FAU', 7, 60)"});
  auto source = Source("VSN", false, "7");
  source->AddList("IASL", "7", "SL", true);
  source->AddList("FAU", "7", "ALP", false);
  // Five persons of the fixture and NOEL make six. FIS6190001 and FIS2 both lead to VSN123456, and
  // this double match must not give that person a second row.
  ASSERT_EQ(source->Load(), 6);
  // Load orders by name; sorting by code puts the doubly matched person directly before VSN123457,
  // so the cells below can be read in code order.
  source->Sort("Code_coureur");
  EXPECT_EQ(Cells(*source, "Code_coureur"), "VSN123456|VSN123457|VSN200|VSN300|VSN400|VSN500");
  // The 44.00 shows that the next person still gets points after the surplus list row. Both rows
  // of VSN123456 hold 10, so the test does not settle which of them is used.
  EXPECT_EQ(Cells(*source, "Pts_7_IASL"), "10.00|44.00|-|-|-|-");
  EXPECT_EQ(Cells(*source, "Pts_7_FAU"), "-|-|-|-|-|60.00");
}

TEST_P(LicensedPersons, ListCodeOnlyAsANumber) {
  Run({"Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('VSN400', 'FAU', 512, 8)"});
  auto source = Source("VSN", false);
  // A list code that is no number, or a type with a quote in it, still gets its columns, but they
  // stay empty and Load succeeds. The stored 8 points of VSN400 would appear if the condition were
  // run as typed.
  source->AddList("FAU", "512 Or 1=1", "ALP", false);
  source->AddList("FAU'--", "512", "ALP", false);
  EXPECT_EQ(source->Load(), 5);
  EXPECT_EQ(Cells(*source, "Pts_512 Or 1=1_FAU"), "-|-|-|-|-");
  EXPECT_EQ(Cells(*source, "Pts_512_FAU'--"), "-|-|-|-|-");
  // A typed year that is no number finds nobody.
  auto years = Source("VSN", false);
  years->AddCriterion("Year(Naissance)", ">=", "2000 Or 1=1", false);
  EXPECT_EQ(years->Load(), 0);
  auto year = Source("VSN", false);
  year->AddCriterion("Year(Naissance)", ">=", "2000", false);
  // MARTIN, born in 2001, is the only VSN person with a birth date; a null date does not meet the
  // condition.
  EXPECT_EQ(year->Load(), 1);
}

TEST_P(LicensedPersons, NoPointsColumnsOffTheLocalEngine) {
  // Another engine current, as a cloud engine is: persons without points.
  CSqlEngine* local = theSqlDriver.GetLocalEngine();
  std::unique_ptr<CSqlEngine> other;
  if (GetParam() == Engine::Sqlite) {
    auto lite = std::make_unique<CSqlSqlite>("Autre");
    // The second engine uses the same connection and so sees the same data. Only the engine object
    // differs, which is what makes the points columns disappear.
    lite->AttachHandle(static_cast<CSqlSqlite*>(local)->GetHandle());
    other = std::move(lite);
  } else {
    // Skipping returns from the test at once, which is harmless here because the current engine
    // has not been changed yet.
    GTEST_SKIP() << "one engine object over the same connection is a SQLite case";
  }
  theSqlDriver.SetCurrentEngine(other.get());
  auto source = Source("VSN", false);
  source->AddList("FAU", "512", "ALP.VSN", false);
  source->SetPointColumn("Pts_512_FAU");
  // The count is kept and checked later, so that the local engine is current again before any
  // check or table access, and before "other" is destroyed while the driver still points to it.
  const int loaded = source->Load();
  theSqlDriver.SetCurrentEngine(local);
  EXPECT_EQ(loaded, 5);
  EXPECT_EQ(source->FindColumn("Pts_512_FAU"), -1);
  source->GetRow(0)->CopyTo(source->GetRecord());
  CSqlRecord& resultat = Table("Resultat").GetRecord();
  resultat.SetNullAll(true);
  resultat.SetString("Point", "7");
  source->CopyToResultat(resultat, Table("Resultat_Adresse").GetRecord());
  // The point column named above does not exist in this source, so the copy leaves the preset 7
  // alone; it reads back as "7.00".
  EXPECT_EQ(resultat.GetString("Point").str(), "7.00");
}

// Adds the copy step to the same persons. Both target records belong to shared tables and are used
// again by each copy, so they have to be emptied every time.
class LicensedPersonCopy : public LicensedPersons {
 protected:
  CSqlRecord& Resultat() { return Table("Resultat").GetRecord(); }
  CSqlRecord& Adresse() { return Table("Resultat_Adresse").GetRecord(); }
  // The person of that code copied into fresh competitor records.
  void Copy(CVirtualCoureur& source, const char* code) {
    const int row = source.FindRow(source.FindColumn("Code_coureur"), code);
    // A fatal check in a helper leaves only the helper. Callers wrap Copy in
    // ASSERT_NO_FATAL_FAILURE, or they would go on to check records that were never filled.
    ASSERT_GE(row, 0) << code;
    // The row goes into the source's record first because CopyToResultat reads the person from
    // there. Nulling the targets before that call keeps values of an earlier person from passing
    // for copied ones.
    source.GetRow(row)->CopyTo(source.GetRecord());
    Resultat().SetNullAll(true);
    Adresse().SetNullAll(true);
    source.CopyToResultat(Resultat(), Adresse());
  }
};

TEST_P(LicensedPersonCopy, FederationPerson) {
  auto source = Source("VSN", false);
  source->Load();
  ASSERT_NO_FATAL_FAILURE(Copy(*source, "VSN123456"));
  EXPECT_EQ(Resultat().GetString("Code_coureur").str(), "VSN123456");
  EXPECT_EQ(Adresse().GetString("Code_coureur").str(), "VSN123456");
  EXPECT_EQ(Resultat().GetString("Nom").str(), "MARTIN");
  EXPECT_EQ(Resultat().GetString("An").str(), "2001");
  EXPECT_EQ(Resultat().GetString("Nation").str(), "FRA");
  EXPECT_EQ(Resultat().GetString("Comite").str(), "AP");  // committee number 12
  // The person's Code_club 12034 is the Matric of the club row, which supplies the short name here
  // and the postal code and town for the address.
  EXPECT_EQ(Resultat().GetString("Club").str(), "SKI GAP");
  EXPECT_EQ(Resultat().GetString("Modif_manuel").str(), "d");  // Dir_lic 2
  EXPECT_EQ(Adresse().GetString("Code_postal").str(), "05000");
  EXPECT_EQ(Adresse().GetString("Ville").str(), "Gap");
  // Lapsed licence and Dir_lic 4.
  ASSERT_NO_FATAL_FAILURE(Copy(*source, "VSN300"));
  EXPECT_EQ(Resultat().GetString("Modif_manuel").str(), "D");
  EXPECT_EQ(Resultat().GetString("Centre").str(), "KLE");
  // BERNARD has no club. The null also shows that "Gap", left by the copy before, was cleared.
  EXPECT_TRUE(Adresse().GetValue("Ville")->IsNull());
}

TEST_P(LicensedPersonCopy, TeamRowOfTheSeasonWins) {
  Run({"Insert Into Coureur_Equipe (Matric, Code_saison, Equipe, Nom_club, Code_comite) "
       "Values (123456, '2014', 'EQ', 'TEAM ALPES', 'MB')",
       "Insert Into Coureur_Equipe (Matric, Code_saison, Equipe, Nom_club, Code_comite) "
       "Values (123456, '2013', 'EQ', 'VIEUX', 'XX')"});
  auto source = Source("VSN", false);
  source->Load();
  // The team rows are keyed by the bare number, 123456 for VSN123456. Only the row of the base
  // season 2014 counts; it replaces the committee AP and the club SKI GAP, and the 2013 row is
  // ignored.
  ASSERT_NO_FATAL_FAILURE(Copy(*source, "VSN123456"));
  EXPECT_EQ(Resultat().GetString("Comite").str(), "MB");
  EXPECT_EQ(Resultat().GetString("Club").str(), "TEAM ALPES");
  // The ski-school club of a federation person, when the team has no club name.
  Run({"Update Coureur_Equipe Set Nom_club = Null", "Update Coureur Set Id_clubkle = 8 Where Code_coureur = 'VSN123456'",
       "Insert Into ClubKle (Id, Nom) Values (8, 'ESF GAP')"});
  // Loaded again because Id_clubkle was changed in Coureur after the first Load, and the rows in
  // memory still hold the old state.
  source->Load();
  ASSERT_NO_FATAL_FAILURE(Copy(*source, "VSN123456"));
  // The person still has club 12034, so this also shows that the ski-school club goes before SKI
  // GAP.
  EXPECT_EQ(Resultat().GetString("Club").str(), "ESF GAP");
}

TEST_P(LicensedPersonCopy, FrenchFisPersonTakesTheFederationCommitteeAndClub) {
  auto source = Source("FIS", true, "0");
  // The update may follow the construction of the source, because the persons are only read by
  // Load. As text, "99" is not below the list code "0", so the person stays.
  Run({"Update Coureur Set Info = '99' Where Code_coureur = 'FIS6190001'"});
  ASSERT_EQ(source->Load(), 1);
  EXPECT_EQ(Cells(*source, "Date_validite"), "01/11/2013");
  ASSERT_NO_FATAL_FAILURE(Copy(*source, "FIS6190001"));
  // The FIS row has its own committee XX and club 999. Both give way to those of the linked
  // VSN123456: committee number 12, which is AP, and club 12034.
  EXPECT_EQ(Resultat().GetString("Comite").str(), "AP");
  EXPECT_EQ(Resultat().GetString("Club").str(), "SKI GAP");
}

TEST_P(LicensedPersonCopy, PointsFromTheListColumn) {
  Run({"Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('VSN123456', 'FBU', 9, 50)",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('VSN123456', 'FOU', 9, 70)",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('VSN123456', 'FPU', 9, 20)",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts) Values ('VSN123456', 'FAU', 9, 33.3)"});
  // Nordic: the best of the four national lists.
  std::unique_ptr<CVirtualTableCoureur> nordic(CreateVirtualCoureurTable(basePtr(), "9", "VSN", "ROL", "", false));
  // The unique_ptr keeps ownership and this pointer only borrows. The static_cast is unchecked and
  // relies on the factory building a CVirtualCoureur for "VSN".
  auto* persons = static_cast<CVirtualCoureur*>(nordic.get());
  persons->AddList("FFU", "9", "Fond", false);
  persons->AddCriterion("Code", "=", "123456", true);
  ASSERT_EQ(persons->Load(), 1);
  EXPECT_EQ(persons->GetPointColumn().str(), "Pts_9_FOU");
  ASSERT_NO_FATAL_FAILURE(Copy(*persons, "VSN123456"));
  // The person has no FFU row. Of the 50, 70 and 20 in the other three lists, the 70 of FOU is the
  // highest; the 33.3 of FAU is not considered.
  EXPECT_EQ(Resultat().GetString("Point").str(), "70.00");
  // Alpine: the column's own text.
  std::unique_ptr<CVirtualTableCoureur> alpine(CreateVirtualCoureurTable(basePtr(), "9", "VSN", "ALP", "GS", false));
  auto* alp = static_cast<CVirtualCoureur*>(alpine.get());
  // No code criterion this time, so all five VSN persons load. No AddList either: the FAU column
  // of list 9 comes with the table that the factory returns.
  ASSERT_EQ(alp->Load(), 5);
  ASSERT_NO_FATAL_FAILURE(Copy(*alp, "VSN123456"));
  EXPECT_EQ(Resultat().GetString("Point").str(), "33.30");
}

TEST_P(LicensedPersonCopy, SkiSchoolActivityTakesThePupilPoints) {
  // The pupil's code is "L" and the licence number filled with zeros to nine digits: 123456 gives
  // L000123456. Without the zeros the copy would find no points.
  Run({"Insert Into Pistara (Code, Nom, Point) Values ('L000123456', 'MARTIN', 14.25)"});
  CVirtualCoureur source(basePtr(), "VSN", "KLE", "", false);
  source.Load();
  ASSERT_NO_FATAL_FAILURE(Copy(source, "VSN123456"));
  EXPECT_EQ(Resultat().GetString("Point").str(), "14.25");
}

}  // namespace

NIVALO_BOTH_ENGINES(LicensedPersons);
// A derived fixture inherits the persons but not the engines: a TEST_P suite runs only for the
// parameters it is instantiated with, so each fixture class needs its own line.
NIVALO_BOTH_ENGINES(LicensedPersonCopy);
