// Computed columns: the families, their ranking, and the dispatch of field
// names and order texts.
#include "results/ComputedColumns.h"

#include "tests/results/ResultsFixture.h"

namespace {

using Op = ComputedOperation;

// Turns a plan into one line of text, so that two plans compare as strings and a failure prints
// both readably. A step is its operation number followed by its arguments, empty ones left out: a
// gap step ends in "Tps2 @ECART2; " and the plan in "-> @ECART2".
std::string Describe(const ComputedFieldPlan& plan) {
  std::string text;
  for (const ComputedStep& s : plan.steps) {
    text += std::to_string(static_cast<int>(s.operation));
    for (const CString* a : {&s.arg1, &s.arg2, &s.arg3})
      if (!a->IsEmpty()) text += " " + a->str();
    text += "; ";
  }
  return text + "-> " + plan.readAs.str();
}

// The expected plan goes through the same Describe as the real one, so both sides of a comparison
// have the same layout.
std::string Expect(std::vector<ComputedStep> steps, const char* readAs) {
  return Describe(ComputedFieldPlan{std::move(steps), readAs});
}

// Planning touches no table: a name gives the steps to run, in order, and the column to read
// afterwards. A name that needs nothing or is unknown gives no step and is read as it stands.
// Where two steps are listed the order matters, as the gap is taken from the column the first one
// builds, such as @BEST_2TIME. Argument order differs by operation: AddEcartColumn takes the
// source column first, AddEcartPourcentageColumn the new one.
TEST(ComputedFieldPlans, NamesLeadToTheirOperations) {
  struct Case {
    const char* field;
    std::vector<ComputedStep> steps;
    const char* readAs;
  } cases[] = {
      {"Nom", {}, "Nom"},
      {"@TPS_MANCHE", {}, "@TPS_MANCHE"},
      {"@PTS_MANCHE", {}, "@PTS_MANCHE"},
      {"@ECART", {{Op::AddEcartColumn, "Tps2", "@ECART2"}}, "@ECART2"},
      {"@ECART2", {{Op::AddEcartColumn, "Tps2", "@ECART2"}}, "@ECART2"},
      {"@ECART_TOTAL", {{Op::AddEcartColumn, "Tps", "@ECART_TOTAL"}}, "@ECART_TOTAL"},
      {"@ECART_TOTAL_POURCENTAGE",
       {{Op::AddEcartPourcentageColumn, "@ECART_TOTAL_POURCENTAGE", "Tps"}},
       "@ECART_TOTAL_POURCENTAGE"},
      {"@ECART_BEST_2TIME",
       {{Op::ComputeBest2Time}, {Op::AddEcartColumn, "@BEST_2TIME", "@ECART_BEST_2TIME"}},
       "@ECART_BEST_2TIME"},
      {"@ECART_SKI_BIATHLON1", {{Op::ComputeTimeSkiBiathlon}}, "@ECART_SKI_BIATHLON1"},
      {"@ECART_ABS_CLT", {{Op::ComputeEcartAbs}}, "@ECART_ABS_CLT"},
      {"@ECART_CATEG", {{Op::AddEcartCategColumn, "Tps2", "@ECART_CATEG2"}}, "@ECART_CATEG2"},
      {"@ECART_CATEG_TOTAL", {{Op::AddEcartCategColumn, "Tps", "@ECART_CATEG_TOTAL"}},
       "@ECART_CATEG_TOTAL"},
      {"@ECART_CATEG_BEST_TIME",
       {{Op::ComputeBestTime}, {Op::AddEcartCategColumn, "@BEST_TIME", "@ECART_CATEG_BEST_TIME"}},
       "@ECART_CATEG_BEST_TIME"},
      {"@HEUREDEPART_ECART",
       {{Op::AddHeureDepartEcartColumn, "@HEUREDEPART_ECART2", "Heure_depart2"}},
       "@HEUREDEPART_ECART2"},
      {"@HEUREDEPART_ECART1",
       {{Op::AddHeureDepartEcartColumn, "@HEUREDEPART_ECART1", "Heure_depart1"}},
       "@HEUREDEPART_ECART1"},
      // A companion asks for its whole family.
      {"@BEST_TIME_PTS", {{Op::ComputeBestTime}}, "@BEST_TIME_PTS"},
      {"@BEST_2TIME_CLTC", {{Op::ComputeBest2Time}}, "@BEST_2TIME_CLTC"},
      {"@DIFF_BESTWORST_TIME", {{Op::ComputeDiffBestWorstTime}}, "@DIFF_BESTWORST_TIME"},
      {"@NUMCLUB", {{Op::AddLabelClub}}, "@NUMCLUB"},
      {"@NOTE_CLT", {{Op::ComputeNote}}, "@NOTE_CLT"},
      {"@NOTE_ZENDRA", {{Op::ComputeCritereZendra}}, "@NOTE_ZENDRA"},
      {"@CRITERE2_ZDOR", {{Op::ComputeCritereZdor}}, "@CRITERE2_ZDOR"},
      {"@GROUPE_CLT_Tps", {{Op::ComputeGroupClt, "@GROUPE_CLT_Tps", "Groupe", "Tps"}},
       "@GROUPE_CLT_Tps"},
      {"@CRITERE_CLT_Pts", {{Op::ComputeGroupClt, "@CRITERE_CLT_Pts", "Critere", "Pts"}},
       "@CRITERE_CLT_Pts"},
      {"@CN_SAUT_TIME_CLT", {{Op::ComputeCnSautTime}}, "@CN_SAUT_TIME_CLT"},
      {"@PTS_FAU", {{Op::AddClassementPts, "@PTS_FAU"}}, "@PTS_FAU"},
      {"@CLT_FAU", {{Op::AddClassementClt, "@CLT_FAU"}}, "@CLT_FAU"},
      {"@POINT_CLTC_G1", {{Op::ComputePointClt, "@POINT_CLTC_G1"}}, "@POINT_CLTC_G1"},
      {"@CASCADE_TIME", {{Op::ComputeCascadeTime}}, "@CASCADE_TIME"},
      {"@UNKNOWN", {}, "@UNKNOWN"},
  };
  // The 2 is the run used when a name gives none: @ECART becomes @ECART2 over Tps2, while
  // @ECART_TOTAL works on Tps and @HEUREDEPART_ECART1 keeps its own run.
  for (const Case& c : cases)
    EXPECT_EQ(Describe(PlanComputedField(c.field, 2)), Expect(c.steps, c.readAs)) << c.field;
}

// A table in memory with the total's columns, whose types and formats a new family takes over, and
// one row without values.
CSqlTableChrono Family() {
  CSqlTableChrono t = MemoryTable({"Tps:t", "Clt:r", "Cltc:r", "Pts:d", "PtsClt:d"});
  t.SetFormat("Tps", "[P10]%-1m%2s.%2f");
  t.SetFormat("Pts", "%6.2lf");
  t.AddRow();
  return t;
}

// The five columns of Family and the six of the time family make 11. Once @X exists a second call
// returns false and adds nothing, so whoever removes a single companion doesn't get it back this
// way.
TEST(ComputedFamilies, ATimeFamilyIsAddedOnceWithTheFormatsOfTheTotal) {
  CSqlTableChrono t = Family();
  EXPECT_TRUE(t.AddTimeColumnFamily("@X", "@X_CLT", "@X_CLTC", "@X_PTS", "@X_PTSCLT", "@X_MEDAILLE"));
  EXPECT_EQ(t.GetNbColumns(), 11);
  EXPECT_EQ(t.GetTypeName("@X").str(), "chrono");
  EXPECT_EQ(t.GetFormat("@X").str(), "[P10]%-1m%2s.%2f");
  EXPECT_EQ(t.GetFormat("@X_PTS").str(), "%6.2lf");
  EXPECT_EQ(t.GetFormat("@X_MEDAILLE").str(), "");
  EXPECT_TRUE(t.IsNull("@X", 0));
  // Only the first name is tested: missing companions are not added.
  t.RemoveColumns(t.FindColumn("@X_CLT"));
  EXPECT_FALSE(t.AddTimeColumnFamily("@X", "@X_CLT", "@X_CLTC", "@X_PTS", "@X_PTSCLT", "@X_MEDAILLE"));
  EXPECT_EQ(t.FindColumn("@X_CLT"), -1);

  EXPECT_TRUE(t.AddPtsColumnFamily("@P", "@P_CLT", "@P_CLTC"));
  EXPECT_FALSE(t.AddPtsColumnFamily("@P", "@P_CLT", "@P_CLTC"));
  EXPECT_EQ(t.GetTypeName("@P_CLT").str(), t.GetTypeName("Clt").str());
}

// Start gaps from the first start time stored: a competitor without one
// (listed first) is not the first start and has no gap.
TEST(ComputedFamilies, StartGapsCountFromTheFirstStartTimeThatExists) {
  // Row 0 keeps no start time. Counting from it as zero would turn the gap of row 1 into 37800000;
  // counting from the first real start gives 0 and 30000, half a minute.
  CSqlTableChrono t = MemoryTable({"Heure_depart1:t"});
  for (int i = 0; i < 3; ++i) t.AddRow();
  t.SetLongAt(0, 1, 37800000);  // 10h30:00
  t.SetLongAt(0, 2, 37830000);  // 10h30:30
  ASSERT_TRUE(t.AddHeureDepartEcartColumn("@HEUREDEPART_ECART1", "Heure_depart1"));
  EXPECT_TRUE(t.IsNull("@HEUREDEPART_ECART1", 0));
  EXPECT_EQ(t.GetLong("@HEUREDEPART_ECART1", 1), 0);
  EXPECT_EQ(t.GetLong("@HEUREDEPART_ECART1", 2), 30000);
}

using ComputedColumns = ResultsTest;

// U16 is open to both sexes, yet its ranks are counted per sex: W2 and M1 are both first, though
// W2 is the faster. The overall rank ignores category and sex, so OTHER leads with 47000 and W1 is
// fourth.
TEST_P(ComputedColumns, AFamilyIsRankedOverallAndPerSexInAnOpenCategory) {
  Race("ALP", "GS", 1);
  Category("U16", "C", "T", 2012, 2013, 1);
  Entry("W1", 1, "F");
  Entry("W2", 2, "F");
  Entry("M1", 3, "M");
  Entry("OTHER", 4, "F", 2012, "U99");
  auto t = Load(false);
  ASSERT_TRUE(t->AddTimeColumnFamily("@T", "@T_CLT", "@T_CLTC", "@T_PTS", "@T_PTSCLT", "@T_MEDAILLE"));
  // The fastest time goes to the competitor whose category is not in the grid, which shows that
  // the overall rank and the category rank are worked out independently.
  const std::pair<const char*, int> times[] = {{"W1", 50000}, {"W2", 48000}, {"M1", 49000}, {"OTHER", 47000}};
  for (const auto& [code, ms] : times) t->SetLong("@T", RowOf(*t, code), ms);
  t->RankFamily("@T", "@T_CLT", "@T_CLTC", false);
  EXPECT_EQ(Long(*t, "@T_CLT", "OTHER"), 1);
  EXPECT_EQ(Long(*t, "@T_CLT", "W1"), 4);
  EXPECT_EQ(Long(*t, "@T_CLTC", "W2"), 1);
  EXPECT_EQ(Long(*t, "@T_CLTC", "W1"), 2);
  EXPECT_EQ(Long(*t, "@T_CLTC", "M1"), 1);
  EXPECT_EQ(Long(*t, "@T_CLTC", "OTHER"), -1);  // no category: no rank
}

// The grid order comes before the time in the first text, so YOUNG in U14, order 1, is ahead of
// OLD in spite of 45000 against 40000. With @COURSE the faster OLD leads again. In a race of one
// run @ECART is read as @ECART1.
TEST_P(ComputedColumns, OrderTextsComputeTheirColumnsThenSort) {
  Race("ALP", "GS", 1);
  Category("U14", "C", "T", 2014, 2015, 1);
  Category("U16", "C", "T", 2012, 2013, 2);
  Entry("OLD", 1, "F", 2012, "U16");
  Entry("YOUNG", 2, "F", 2014, "U14");
  RunTime("OLD", 1, 40000);
  RunTime("YOUNG", 1, 45000);
  auto t = Load();
  PrepareOrderBy(*t, "OrderCateg, Tps");
  EXPECT_GE(t->FindColumn("OrderCateg"), 0);
  EXPECT_EQ(t->GetString("Code_coureur", 0).str(), "YOUNG");
  PrepareOrderBy(*t, "@COURSE");
  EXPECT_EQ(t->GetString("Code_coureur", 0).str(), "OLD");
  EXPECT_EQ(PrepareComputedField(*t, "@ECART").str(), "@ECART1");
  EXPECT_EQ(PrepareComputedField(*t, "Nom").str(), "Nom");
}

TEST_P(ComputedColumns, UnknownAndUnbuiltNamesAreReportedOnceInTheLoadMessages) {
  Race("ALP", "GS", 1);
  Entry("A", 1);
  RunTime("A", 1, 40000);
  auto t = Load();
  // The load may have left messages already, so the later checks compare with this text and not
  // with an empty one.
  const std::string before = cp1252::ToUtf8(t->GetLoadMessages().str());
  // @MINE is not a name the planner knows; it passes without a message only because its column is
  // in the table.
  ASSERT_TRUE(t->AddTimeColumnFamily("@MINE", "@MINE_CLT", "@MINE_CLTC", "@MINE_PTS", "@MINE_PTSCLT",
                                     "@MINE_MEDAILLE"));
  // Known names that need nothing, and a column that is there: no message.
  for (const char* field : {"Nom", "@TPS_MANCHE", "@MINE"}) PrepareComputedField(*t, field);
  PrepareOrderBy(*t, "OrderCateg, Tps");
  EXPECT_EQ(cp1252::ToUtf8(t->GetLoadMessages().str()), before);

  // The second pass asks for @FOO again and must add nothing: the final text is the earlier one
  // plus a single line. The unknown name still comes back unchanged as the column to read.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(PrepareComputedField(*t, "@FOO").str(), "@FOO");
    PrepareComputedField(*t, "@POINT_CLT_SL");
    // Built families compute without a message.
    PrepareComputedField(*t, "@BEST_TIME_CLT");
    PrepareOrderBy(*t, "@AGE, Nom");
  }
  // The columns must exist as well, since silence alone would not show that these names were
  // computed.
  EXPECT_GE(t->FindColumn("@AGE"), 0);
  EXPECT_GE(t->FindColumn("@POINT_CLT_SL"), 0);
  EXPECT_EQ(cp1252::ToUtf8(t->GetLoadMessages().str()), before + "Colonne calculée inconnue : @FOO\n");
}

NIVALO_SQLITE_ONLY(ComputedColumns);

}  // namespace
