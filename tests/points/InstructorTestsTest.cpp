// Instructor tests: the Euroger and Eurotest course coefficients against
// the reference runners, and their parameter tables.
#include "tests/results/ResultsFixture.h"

#include "platform/Profile.h"
#include "results/ComputedColumns.h"

namespace {

class InstructorTests : public ResultsTest {
 protected:
  // A runner with his reference points or level ("" for none) and times.
  void Runner(const std::string& code, const std::string& point, const std::string& niveau,
              int run1, int run2 = 0) {
    static int bib = 0;
    Entry(code, ++bib);
    Run({"Update Resultat Set Point = " + (point.empty() ? std::string("null") : point) +
         ", Niveau = " + (niveau.empty() ? std::string("null") : "'" + niveau + "'") +
         " Where Code_coureur = '" + code + "'"});
    if (run1) RunTime(code, 1, run1);
    if (run2) RunTime(code, 2, run2);
  }
  double Param(const char* table, const char* column) {
    CSqlTable* t = base().GetTable(table);
    return t ? t->GetRecord().GetDouble(column) : -1;
  }
};

double D(const CSqlTable& t, const char* column, const char* code) {
  return t.GetDouble(column, ResultsTest::RowOf(t, code));
}

TEST_P(InstructorTests, EurogerAgainstTheReferenceRunnersBetween30And70Points) {
  Race("ALP", "GS", 2, 1000);
  Runner("R1", "30.01", "", 60000, 60000);
  Runner("R2", "49.99", "", 60000, 60000);  // mean points 40
  Runner("LOW", "30", "", 30000, 30000);    // not references
  Runner("HIGH", "70", "", 30000, 30000);
  Runner("X", "", "", 67586, 70000);
  Runner("ONE", "", "", 67586, 0);
  auto t = Load();
  ASSERT_EQ(PrepareComputedField(*t, "@EUROGER_COEFF"), "@EUROGER_COEFF");
  CSqlTable* param = base().GetTable("@EUROGER_PARAM");
  ASSERT_NE(param, nullptr);
  EXPECT_EQ(param->GetColumnNameAt(0), "RP_1");
  EXPECT_EQ(param->GetColumnNameAt(5), "T150_2");
  EXPECT_NEAR(Param("@EUROGER_PARAM", "RP_1"), 40.0, 1e-9);
  EXPECT_EQ(param->GetRecord().GetLong("RT_1"), 60000);
  EXPECT_EQ(param->GetRecord().GetLong("T150_1"), 67586);  // (110 / 870 + 1) x 60000
  EXPECT_NEAR(D(*t, "@EUROGER_COEFFG1", "X"), 1.0, 1e-9);
  EXPECT_EQ(Text(*t, "@EUROGER_COEFF1", "X"), "0.8529");
  // The overall coefficient is the mean of the two runs.
  EXPECT_NEAR(D(*t, "@EUROGER_COEFFG", "X"), (1.0 + 67586.0 / 70000) / 2, 1e-9);
  EXPECT_TRUE(t->IsNull("@EUROGER_COEFF", RowOf(*t, "ONE")));
}

TEST_P(InstructorTests, EurotestLeastSquaresConstantAndOffsets) {
  Race("ALP", "GS", 2, 1000);
  Runner("R100", "", "100", 50000, 50000);
  Runner("R90", "", "90", 55000, 55000);
  Runner("X", "", "", 52000, 51000);
  Runner("ONE", "", "", 52000, 0);
  // A profile of the case's own: the program's, beside it, is shared by
  // the cases that run side by side.
  TempDir profile;
  SetProfileName(profile.file("nivalo_dll.ini").c_str());
  WriteProfileString("EUROTEST", "OFFSET_2", "1.5");
  WriteProfileString("EUROTEST", "OFFSET_FINAL", "0.25");
  auto t = Load();
  t->ComputeEurotestCoeff();
  SetProfileName("");
  const double a = 100 / 50.0 + 90 / 55.0, b = 1 / 2500.0 + 1 / 3025.0;
  EXPECT_NEAR(Param("@EUROTEST_PARAM", "M1_A0"), a, 1e-9);
  EXPECT_NEAR(Param("@EUROTEST_PARAM", "M1_B0"), b, 1e-12);
  EXPECT_NEAR(Param("@EUROTEST_PARAM", "M1_T0"), a / b, 1e-6);
  EXPECT_NEAR(Param("@EUROTEST_PARAM", "M2_Offset"), 1.5, 1e-12);
  EXPECT_NEAR(Param("@EUROTEST_PARAM", "Offset_Final"), 0.25, 1e-12);
  EXPECT_NEAR(D(*t, "@EUROTEST_COEFF1", "X"), 95.72, 0.005);
  EXPECT_NEAR(D(*t, "@EUROTEST_COEFF2", "X"), a / b / 51 + 1.5, 1e-9);
  EXPECT_NEAR(D(*t, "@EUROTEST_COEFF", "X"),
              (a / b / 52 + a / b / 51 + 1.5) / 2 + 0.25, 1e-9);
  EXPECT_TRUE(t->IsNull("@EUROTEST_COEFF", RowOf(*t, "ONE")));
}

// Without a timed reference runner a run has no base: its coefficients are
// null instead of a division by zero or a coefficient of 0.
TEST_P(InstructorTests, NoReferenceTimeGivesNullCoefficients) {
  Race("ALP", "GS", 2, 1000);
  Runner("R", "40", "100", 0, 50000);
  Runner("X", "", "", 52000, 51000);
  auto t = Load();
  t->ComputeEurotestCoeff();
  t->ComputeEurogerCoeff();
  const int x = RowOf(*t, "X");
  EXPECT_TRUE(t->IsNull("@EUROTEST_COEFF1", x));
  EXPECT_TRUE(t->IsNull("@EUROGER_COEFF1", x));
  EXPECT_TRUE(t->IsNull("@EUROGER_COEFFG1", x));
  EXPECT_FALSE(t->IsNull("@EUROTEST_COEFF2", x));
  EXPECT_TRUE(t->IsNull("@EUROTEST_COEFF", x));
  EXPECT_TRUE(base().GetTable("@EUROTEST_PARAM")->GetRecord().GetValue("M1_T0")->IsNull());
}

TEST_P(InstructorTests, SecondRequestComputesNothing) {
  Race("ALP", "GS", 1, 1000);
  Runner("R", "40", "", 60000);
  auto t = Load();
  t->ComputeEurogerCoeff();
  CSqlTable* first = base().GetTable("@EUROGER_PARAM");
  const int columns = t->GetNbColumns();
  PrepareComputedField(*t, "@EUROGER_COEFFG1");
  EXPECT_EQ(t->GetNbColumns(), columns);
  EXPECT_EQ(base().GetTable("@EUROGER_PARAM"), first);
}

NIVALO_SQLITE_ONLY(InstructorTests);

}  // namespace
