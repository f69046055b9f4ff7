// The factory's fifteen rules, the criteria as a WHERE text and the person
// by competitor code.
#include <memory>

#include "sources/VirtualCoureur.h"
#include "sources/VirtualMoniteur.h"
#include "sources/VirtualPistara.h"
#include "tests/sources/PersonSourcesFixture.h"

namespace {

using Factory = PersonSourcesTest;

// The first three fields go to the factory, the last two are what it must give. An empty points
// text means that no points column is expected.
struct FactoryCase {
  const char* type;
  const char* activite;
  const char* discipline;
  const char* lists;  // type:label, in order
  const char* points;
};

// Writes the lists in row order, as "IFDI:F.Ind IFSP:F.Sprint", so a changed order fails the
// comparison too. It also checks the list code of each row, so it suits only sources created with
// list 512. A source without lists gives an empty text.
std::string Lists(CVirtualCoureur& source) {
  std::string out;
  CSqlTable& lists = source.GetLists();
  for (int i = 0; i < lists.GetNbRows(); ++i) {
    out += (i ? " " : "") + std::string(lists.GetString("Code_type_classement", i).str()) + ":" +
           lists.GetString("Label", i).str();
    EXPECT_EQ(lists.GetString("Code_liste", i).str(), std::string("512"));
    EXPECT_EQ(lists.GetString("Join", i).str(), std::string("N"));
  }
  return out;
}

// The points column is named from the list code and the chosen list type, as Pts_512_IAGS for list
// 512 and type IAGS. Type and activity settle which lists are offered and in what order; the
// discipline often settles which of them gives the points.
TEST_P(Factory, RulesGiveListsAndPointsColumn) {
  // Some rows are there for a choice that is easy to break. IMA gets its alpine lists even under
  // FOND. KO-QLF counts as a sprint, 15KM does not. SBS takes the FNHP list for VSN but has its
  // own, INSBS, for ISB. An empty discipline leaves FIS ALP without points, yet VSN ROL still gets
  // FOU, which is not its first list.
  const FactoryCase cases[] = {
      {"IMA", "FOND", "GS", "IASLMAS:SL IAGSMAS:GS IASGMAS:SG", "Pts_512_IAGSMAS"},
      {"IMA", "ALP", "", "IASLMAS:SL IAGSMAS:GS IASGMAS:SG", ""},
      {"IFO", "ALP", "KO-QLF", "IFDI:F.Ind IFSP:F.Sprint", "Pts_512_IFSP"},
      {"IFO", "FOND", "15KM", "IFDI:F.Ind IFSP:F.Sprint", "Pts_512_IFDI"},
      {"VSN", "ALP", "SL", "FAU:ALP.VSN", "Pts_512_FAU"},
      {"FIS", "ALP", "GS", "IADH:DH IASL:SL IAGS:GS IASG:SG IASC:SC", "Pts_512_IAGS"},
      {"FIS", "ALP", "", "IADH:DH IASL:SL IAGS:GS IASG:SG IASC:SC", ""},
      {"FAE", "ALP", "SL", "AAU:ALP.AND", "Pts_512_AAU"},
      {"VSN", "FOND", "10KM", "FFU:Fond FPU:F.Pop. FBU:Biath. FOU:Rol. FTU:Saut", "Pts_512_FFU"},
      {"VSN", "BIATH", "IND", "FBU:Biath. FFU:Fond FPU:F.Pop. FOU:Rol. FTU:Saut", "Pts_512_FBU"},
      {"VSN", "ROL", "", "FBU:Biath. FFU:Fond FOU:Rol. FPU:F.Pop.", "Pts_512_FOU"},
      {"VSN", "SAUT", "HS", "FTU:Saut FFU:Fond FPU:F.Pop. FBU:Biath. FOU:Rol.", "Pts_512_FTU"},
      {"VSN", "TM", "GS", "FMU:P.VSN", "Pts_512_FMU"},
      {"ITM", "TM", "SP", "IMCL:CL IMGS:GS IMSP:SP", "Pts_512_IMSP"},
      {"VSN", "SB", "SBS", "FNPAR:PAR FNBR:SBX FNHP:HP", "Pts_512_FNHP"},
      {"VSN", "SB", "SBX-QLF", "FNPAR:PAR FNBR:SBX FNHP:HP", "Pts_512_FNBR"},
      {"VSN", "SB", "PGS", "FNPAR:PAR FNBR:SBX FNHP:HP", "Pts_512_FNPAR"},
      {"ISB", "SB", "BA", "INPAR:PAR INSBX:SBX INHP:HP INBA:BA INSBS:SBS", "Pts_512_INBA"},
      {"ISB", "SB", "SBS", "INPAR:PAR INSBX:SBX INHP:HP INBA:BA INSBS:SBS", "Pts_512_INSBS"},
      {"VSN", "FS", "BA", "FRSX:SX FRBO:BO FRSLS:SLS FRHP:HP", "Pts_512_FRSLS"},
      {"VSN", "FS", "BO", "FRSX:SX FRBO:BO FRSLS:SLS FRHP:HP", "Pts_512_FRBO"},
      {"IFS", "FS", "SLS", "IRSX:SX IRMO:BO IRSS:SLS IRHP:HP IRBA:BA", "Pts_512_IRSS"},
      {"IFS", "FS", "SX", "IRSX:SX IRMO:BO IRSS:SLS IRHP:HP IRBA:BA", "Pts_512_IRSX"},
      // No rule: the licensees of the family without a list.
      {"FIS", "FOND", "10KM", "", ""},
      {"VSN", "KLE", "SL", "", ""},
  };
  for (const FactoryCase& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.activite + " " + c.discipline);
    std::unique_ptr<CVirtualTableCoureur> source(
        CreateVirtualCoureurTable(basePtr(), "512", c.type, c.activite, c.discipline, true));
    // The factory returns the base type, and Lists needs the derived one. The assertion below ends
    // the test on another class, before the null pointer is used.
    auto* persons = dynamic_cast<CVirtualCoureur*>(source.get());
    ASSERT_NE(persons, nullptr);
    EXPECT_EQ(Lists(*persons), c.lists);
    EXPECT_EQ(persons->GetPointColumn().str(), std::string(c.points));
    // This holds for the two cases without a list as well: the need for a support list comes from
    // the kind of source, not from its number of lists.
    EXPECT_TRUE(persons->NeedsSupportList());
    // The family's criterion comes first.
    EXPECT_EQ(persons->BuildCriteriaWhere(false).str(), " Where Code_coureur Like '" + std::string(c.type) + "%' Escape '!' ");
  }
}

TEST_P(Factory, SourcesByListType) {
  // Without a list code: the licensees with no list and no points column,
  // a search the entry dialog refuses.
  std::unique_ptr<CVirtualTableCoureur> vsn(CreateVirtualCoureurTable(basePtr(), "", "VSN", "ALP", "SL", false));
  ASSERT_NE(dynamic_cast<CVirtualCoureur*>(vsn.get()), nullptr);
  EXPECT_EQ(static_cast<CVirtualCoureur*>(vsn.get())->GetLists().GetNbRows(), 0);
  EXPECT_EQ(vsn->GetPointColumn().str(), "");
  EXPECT_TRUE(vsn->NeedsSupportList());
  // With no list code nothing is added to the columns of Coureur.
  EXPECT_EQ(vsn->GetNbColumns(), Table("Coureur").GetNbColumns());
  // Same call as for VSN but for the type: LIC is searched without a support list.
  std::unique_ptr<CVirtualTableCoureur> lic(CreateVirtualCoureurTable(basePtr(), "", "LIC", "ALP", "SL", false));
  EXPECT_FALSE(lic->NeedsSupportList());

  std::unique_ptr<CVirtualTableCoureur> pupils(CreateVirtualCoureurTable(basePtr(), "512", "KLE", "KLE", "SL", true));
  ASSERT_NE(dynamic_cast<CVirtualPistara*>(pupils.get()), nullptr);
  EXPECT_EQ(pupils->GetPointColumn().str(), "Point");
  EXPECT_FALSE(pupils->NeedsSupportList());
  // The pupils' source has the columns of Pistara and one more, Code_Eleve, which comes last.
  EXPECT_EQ(pupils->GetNbColumns(), Table("Pistara").GetNbColumns() + 1);
  EXPECT_EQ(pupils->GetColumnNameAt(pupils->GetNbColumns() - 1).str(), "Code_Eleve");
  // The type alone makes it a pupils' source, but the Point column is given only when the activity
  // is KLE too.
  std::unique_ptr<CVirtualTableCoureur> alpinePupils(CreateVirtualCoureurTable(basePtr(), "512", "KLE", "ALP", "SL", true));
  EXPECT_EQ(alpinePupils->GetPointColumn().str(), "");

  std::unique_ptr<CVirtualTableCoureur> instructors(CreateVirtualCoureurTable(basePtr(), "512", "MON", "KLE", "", true));
  ASSERT_NE(dynamic_cast<CVirtualMoniteur*>(instructors.get()), nullptr);
  EXPECT_EQ(instructors->GetPointColumn().str(), "");
  EXPECT_FALSE(instructors->NeedsSupportList());
}

// This source is built directly and starts with no criterion, whereas the licensees' sources of
// the factory start with that of their family.
TEST_P(Factory, CriteriaAsWhereText) {
  CVirtualMoniteur source(basePtr());
  EXPECT_EQ(source.BuildCriteriaWhere(false).str(), "");
  EXPECT_EQ(source.BuildCriteriaWhere(true).str(), "");
  // The last argument says whether the data is text. Text is quoted with its apostrophes doubled,
  // so D'AR% becomes 'D''AR%'; other data is written as given. The result is the criterion's row,
  // counted from 0.
  EXPECT_EQ(source.AddCriterion("Nom", "Like", "D'AR%", true), 0);
  EXPECT_EQ(source.AddCriterion("Year(Naissance)", ">=", "2005", false), 1);
  EXPECT_EQ(source.AddCriterion("Code_nation", "In", "('FRA', 'SUI')", false), 2);
  EXPECT_EQ(source.BuildCriteriaWhere(false).str(),
            " Where Nom Like 'D''AR%' Escape '!'  And Year(Naissance) >= 2005  And Code_nation In ('FRA', 'SUI') ");
  // True gives the form that continues an existing Where. With no criterion both forms are empty,
  // so a caller can append the result either way.
  EXPECT_EQ(source.BuildCriteriaWhere(true).Left(5).str(), " And ");
  EXPECT_FALSE(source.HasUnsafeCriterion());
  EXPECT_EQ(source.GetCriterionData("Year(Naissance)").str(), "2005");
  EXPECT_EQ(source.GetCriterionData("Prenom").str(), "");

  // No code criterion: nothing renamed.
  EXPECT_FALSE(source.RenameCodeCriterion("Matric", false, "VSN"));
  EXPECT_EQ(source.GetCriterionData("Matric").str(), "");
  source.AddCriterion("Code", "=", "123", true);
  EXPECT_TRUE(source.RenameCodeCriterion("Matric", false, ""));
  EXPECT_EQ(source.GetCriterionData("Matric").str(), "123");
  // Row 3 is the Code criterion, the fourth added. It was added as text, and the false given to
  // the renaming turned it into a number, so its data is no longer quoted.
  EXPECT_EQ(source.GetCriteria().GetString("IsString", 3).str(), "N");
}

TEST_P(Factory, TypedTextNeverReachesANumberCriterion) {
  // Data of a non-string criterion is a number or a list of numbers and
  // quoted texts; anything else is written Null and flagged.
  const struct {
    // In ('FRA','I''T') the doubled apostrophe belongs to the text, so the list is well formed. In
    // ('a'') it leaves the text unclosed. "(1) Or (1=1)" starts and ends like a list, but its
    // bracket closes early, so looking at both ends is not enough.
    const char* data;
    bool safe;
  } cases[] = {{"1234", true},          {"-12.5", true},        {"(12001, 12002)", true},
               {"('FRA','I''T')", true}, {"1 Or 1=1", false},    {"12a", false},
               {"(1) Or (1=1)", false}, {"('FRA') Or 'a'='a'", false}, {"", false},
               {"('a'')", false},       {"()", false}};
  // Each case has its own source, so the flag of one cannot carry over to the next. Refused data
  // is written as Null, and a comparison with Null matches no row, so the search finds nobody
  // instead of everybody.
  for (const auto& c : cases) {
    CVirtualMoniteur source(basePtr());
    source.AddCriterion("Matric", "=", c.data, false);
    EXPECT_EQ(source.HasUnsafeCriterion(), !c.safe) << c.data;
    EXPECT_EQ(source.BuildCriteriaWhere(false).str(),
              std::string(" Where Matric = ") + (c.safe ? c.data : "Null") + " ")
        << c.data;
  }
}

// The prefix picks the table: MON123 is looked up in Moniteur as 123 and KLEAB12 in Pistara as
// AB12, while a licensee keeps the whole code in Coureur.
TEST_P(Factory, PersonByCode) {
  Run({"Insert Into Moniteur (Matric, Nom, Prenom) Values (123, 'ROCHE', 'Paul')",
       "Insert Into Pistara (Code, Nom, Point_bravane) Values ('AB12', 'ELEVE', 12.5)",
       "Insert Into Coureur (Code_coureur, Nom) Values ('VSN271007', 'MARTIN')"});
  CSqlRecord* instructor = LoadPersonTableByCode(basePtr(), "MON123");
  // The result is the cached table's own record, not a new one: the caller must not delete it, and
  // the next load from the same table overwrites it.
  ASSERT_EQ(instructor, &Table("Moniteur").GetRecord());
  EXPECT_EQ(instructor->GetString("Nom").str(), "ROCHE");
  CSqlRecord* pupil = LoadPersonTableByCode(basePtr(), "KLEAB12");
  ASSERT_EQ(pupil, &Table("Pistara").GetRecord());
  EXPECT_EQ(pupil->GetString("Nom").str(), "ELEVE");
  CSqlRecord* licensee = LoadPersonTableByCode(basePtr(), "VSN271007");
  ASSERT_EQ(licensee, &Table("Coureur").GetRecord());
  EXPECT_EQ(licensee->GetString("Nom").str(), "MARTIN");
  // Not found: the record, emptied.
  EXPECT_EQ(LoadPersonTableByCode(basePtr(), "MON999"), &Table("Moniteur").GetRecord());
  EXPECT_TRUE(Table("Moniteur").GetRecord().IsNullAt(-1));
  // Read as SQL, this code would match the instructor inserted above; an emptied record shows that
  // it was taken as a plain value.
  EXPECT_TRUE(LoadPersonTableByCode(basePtr(), "MON1' or '1'='1")->IsNullAt(-1));
  // A table that is not cached: null.
  base().RemoveTable("Moniteur");
  // Null is thus kept for a missing table, while an unknown person gives an emptied record. This
  // check comes last because those above need the cached table.
  EXPECT_EQ(LoadPersonTableByCode(basePtr(), "MON123"), nullptr);
}

}  // namespace

NIVALO_BOTH_ENGINES(Factory);
