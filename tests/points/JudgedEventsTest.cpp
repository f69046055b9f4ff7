// Judged events: the set-up from the event parameters, the stored marks,
// the run, course and overall scores with their ranks, and the stages.
#include "tests/results/ResultsFixture.h"

#include "platform/DataFormat.h"

namespace {

// Stores event parameters and judges' marks as rows, has ComputeNotation turn them into score and
// rank columns, and checks those columns. Names follow the levels: Notation_C1_M2_J3 is judge 3 in
// run 2 of course 1, and dropping the suffixes from the right gives the run, the course and the
// overall score. Parameters, entries and marks must be stored before Computed is called, since it
// loads the table and scores it in one go. Some cases then change cells by hand and call a single
// scoring step to test its rule alone.
class JudgedEvents : public ResultsTest {
 protected:
  void Param(const std::string& code, const std::string& value) {
    // Static, so the order number keeps rising across the cases of one process and no two
    // parameters share it.
    static int ordre = 0;
    Run({"Insert Into Evenement_Parametre (Code_evenement, Code_epreuve, Ordre, Code_param, Valeur) "
         "Values (1, 1, " + std::to_string(++ordre) + ", '" + code + "', '" + value + "')"});
  }
  // A stored mark or score; -1 for a level above the judge.
  void Mark(const std::string& code, int course, int run, int judge, const std::string& note,
            const std::string& clt = "null", const std::string& cltc = "null") {
    // note, clt and cltc are raw SQL, which lets a caller pass "null" for a missing value.
    Run({"Insert Into Resultat_Notation (Code_evenement, Code_coureur, Code_course, Code_manche, "
         "Code_juge, Note, Clt, Cltc) Values (1, '" + code + "', " + std::to_string(course) + ", " +
         std::to_string(run) + ", " + std::to_string(judge) + ", " + note + ", " + clt + ", " +
         cltc + ")"});
  }
  void Marks(const std::string& code, int course, int run, const std::vector<double>& marks) {
    // Judges are numbered from 1 without gaps, so a missing mark has to be made in another way, as
    // RunScoreRules does with SetNull.
    for (size_t j = 0; j < marks.size(); ++j)
      Mark(code, course, run, static_cast<int>(j) + 1, std::to_string(marks[j]));
  }
  std::unique_ptr<CSqlTableChrono> Computed() {
    auto t = Load(false);
    t->ComputeNotation();
    return t;
  }
};

double D(const CSqlTable& t, const char* column, const char* code) {
  return t.GetDouble(column, ResultsTest::RowOf(t, code));
}

TEST_P(JudgedEvents, DefaultSetUpScoresOneCourseOfTwoRunsOfFiveJudges) {
  Race("FS", "HP", 2);
  Entry("A", 1, "F", 2010, "U16", "Alpha");
  Entry("B", 2);
  Marks("A", 1, 1, {7.0, 8.0, 9.0, 6.0, 8.5});
  Marks("A", 1, 2, {6.0, 6.0, 6.0, 6.0, 6.0});
  Marks("B", 1, 1, {5.0, 5.0, 5.0, 5.0, 5.0});
  Marks("B", 1, 2, {5.0, 5.0, 5.0, 5.0, 5.0});
  // Of this stored row only the category rank 3 survives: the checks below expect the 99 to give
  // way to a null score and the rank 7 to -1.
  Mark("A", -1, -1, -1, "99", "7", "3");  // a stored overall score: its category rank stays
  Mark("Z", 1, 1, 1, "9");                // nobody of that code
  Mark("A", 1, 3, 1, "9");                // no third run
  auto t = Computed();
  for (int r = 1; r <= 2; ++r)
    for (int j = 1; j <= 5; ++j)
      EXPECT_GE(t->FindColumn(("Notation_C1_M" + std::to_string(r) + "_J" + std::to_string(j)).c_str()), 0);
  EXPECT_LT(t->FindColumn("Notation_C1_M3_J1"), 0);
  EXPECT_EQ(t->GetLabelAt(t->FindColumn("Notation_C1_M2_J3")), "J3");
  EXPECT_EQ(t->GetLabelAt(t->FindColumn("Notation")), "Score");
  EXPECT_EQ(Text(*t, "Identite", "A"), "Alpha P");
  // 7 + 8 + 9 + 6 + 8.5 = 38.5; the second run adds 30, which makes 68.5 for the course.
  EXPECT_DOUBLE_EQ(D(*t, "Notation_C1_M1", "A"), 38.5);
  EXPECT_EQ(Text(*t, "Notation_C1_M1", "A"), "38.5");
  EXPECT_DOUBLE_EQ(D(*t, "Notation_C1", "A"), 68.5);
  EXPECT_EQ(Long(*t, "Notation_C1_Clt", "A"), 1);
  EXPECT_EQ(Long(*t, "Notation_C1_Clt", "B"), 2);
  // Two best courses of one: no overall score, nobody in the final.
  EXPECT_TRUE(t->IsNull("Notation", RowOf(*t, "A")));
  EXPECT_EQ(Long(*t, "Notation_Clt", "A"), -1);
  EXPECT_EQ(Long(*t, "Notation_Cltc", "A"), 3);
  EXPECT_EQ(Text(*t, "Stade", "A"), "Qualification");
  // Tps carries a sort key here, not a time: 19001 and 19002 are the first and second of course 1,
  // and Clt follows that order.
  EXPECT_EQ(Long(*t, "Tps", "A"), 19001);
  EXPECT_EQ(Long(*t, "Tps", "B"), 19002);
  EXPECT_EQ(Long(*t, "Clt", "A"), 1);

  // Again: no column more, labels kept.
  const int columns = t->GetNbColumns();
  // A label changed by hand shows whether the second computation overwrites existing columns.
  t->SetLabelAt(t->FindColumn("Notation_C1"), "Mine");
  t->ComputeNotation();
  EXPECT_EQ(t->GetNbColumns(), columns);
  EXPECT_EQ(t->GetLabelAt(t->FindColumn("Notation_C1")), "Mine");
}

TEST_P(JudgedEvents, RunScoreRules) {
  Race("FS", "HP", 1);
  Param("C1_NB_MANCHE", "1");
  Entry("A", 1);
  auto t = Computed();
  const int row = 0;
  // Marks and scores in these cases are never negative, so -1 can stand for a missing mark and for
  // a null result.
  const double none = -1;
  struct Case {
    std::vector<double> marks;  // -1: missing
    int rule;
    const char* type;
    double expected;  // -1: null
  } cases[] = {
      {{7.0, 8.0, 9.0, 6.0, 8.5}, 3, "", 23.5},
      {{7.0, 8.0, 9.0, 6.0, 8.5}, 3, "A", 23.5 / 3},
      {{7.0, none, 9.0, 6.0, 8.5}, 3, "", 24.5},  // the three highest of four
      {{7.0, none, 9.0, none, 8.5}, 3, "", 24.5},
      {{7.0, none, none, none, 8.5}, 3, "", none},
      {{7.0, none, 9.0, 6.0, 8.5}, 0, "", none},
      {{7.0, 8.0, 9.0, 6.0, 8.5}, 0, "A", 7.7},
  };
  // All cases share one row, so each of the five marks is set or nulled every time; otherwise a
  // mark of the previous case would remain. The score also remains from before, so the null cases
  // prove that it gets cleared.
  for (const Case& c : cases) {
    for (int j = 0; j < 5; ++j) {
      const CString name = "Notation_C1_M1_J" + FormatInt("%-d", j + 1);
      if (c.marks[j] < 0)
        t->SetNull(name, row);
      else
        t->SetDouble(name, row, c.marks[j]);
    }
    // Rule 0 takes every mark, and one missing mark leaves no score. Otherwise rule is the number
    // of marks kept: with five marks and rule 3 the 9 and the 6 drop out, leaving 7 + 8 + 8.5 =
    // 23.5. Type "A" divides by the number kept.
    if (c.rule == 0)
      EXPECT_TRUE(t->ComputeNotationRun(row, 1, 1, 5, c.type));
    else
      EXPECT_TRUE(t->ComputeNotationRunTrimmed(row, 1, 1, 5, c.rule, c.type));
    if (c.expected < 0)
      EXPECT_TRUE(t->IsNull("Notation_C1_M1", row)) << c.rule << c.type;
    else
      EXPECT_NEAR(t->GetDouble("Notation_C1_M1", row), c.expected, 1e-9) << c.rule << c.type;
  }
  // An average over no judge has no value.
  EXPECT_TRUE(t->ComputeNotationRun(row, 1, 1, 0, "A"));
  // The last case left 7.7 in this cell, so null here means it was really reset.
  EXPECT_TRUE(t->IsNull("Notation_C1_M1", row));
  EXPECT_FALSE(t->ComputeNotationRun(row, 1, 2, 5, ""));  // no such run column
}

TEST_P(JudgedEvents, CourseAndOverallRules) {
  Race("FS", "HP", 1);
  Param("NB_COURSE", "2");
  Param("TYPE_CLT_TOTAL", "0");
  Param("C1_QUALIFICATION", "Q");
  Param("C1_NB_MANCHE", "3");
  Param("C2_NB_MANCHE", "3");
  Param("C2_TYPE_CLT_COURSE", "0");
  Entry("A", 1);
  Marks("A", 1, 1, {4, 4, 4, 4, 4});  // 20
  Marks("A", 1, 2, {7, 7, 7, 7, 7});  // 35
  Marks("A", 1, 3, {6, 6, 6, 6, 6});  // 30
  Marks("A", 2, 1, {5, 5, 5, 5, 5});
  Marks("A", 2, 2, {5, 5, 5, 5, 5});
  auto t = Computed();
  // 35 + 30; the first run's 20 is dropped.
  EXPECT_DOUBLE_EQ(t->GetDouble("Notation_C1", 0), 65.0);  // the two best runs
  EXPECT_TRUE(t->IsNull("Notation_C2", 0));                // all runs, one not scored
  EXPECT_TRUE(t->IsNull("Notation", 0));                   // course 2 has no score
  // Course 2 gets a score by hand so that the total can be tested alone. The table below has one
  // row per course, row 0 being course 1.
  t->SetDouble("Notation_C2", 0, 50.0);
  CSqlTable courses;
  courses.AddColumn(new CSqlField(new CSqlChar(1), "Qualification"));
  courses.AddRow();
  courses.AddRow();
  courses.SetString("Qualification", 0, "Q");
  courses.SetString("Qualification", 1, "F");
  EXPECT_TRUE(t->ComputeNotationTotal(0, courses));
  // With the qualification counted the total would be 115.
  EXPECT_DOUBLE_EQ(t->GetDouble("Notation", 0), 50.0);  // the qualification is left out
  EXPECT_TRUE(t->ComputeNotationCourseBest(0, 1, 3, 2));
  // Only the first run's 20 is left, one score short of the two that the course needs.
  t->SetNull("Notation_C1_M2", 0);
  t->SetNull("Notation_C1_M3", 0);
  EXPECT_TRUE(t->ComputeNotationCourseBest(0, 1, 3, 2));
  EXPECT_TRUE(t->IsNull("Notation_C1", 0));
}

TEST_P(JudgedEvents, EvenAndOddBibsRankedApartWhereTheCutSaysSo) {
  Race("FS", "HP", 1);
  Param("C1_NB_MANCHE", "1");
  Param("C1_TYPE_CLT_COURSE", "1");
  Param("C1_CUT", "0;0;1;0|0;0;0;0");
  Entry("A", 1);
  Entry("B", 2);
  Marks("A", 1, 1, {5, 5, 5, 5, 5});
  Marks("B", 1, 1, {6, 6, 6, 6, 6});
  auto t = Load(false);
  t->ComputeNotation();
  // Bibs 1 and 2 fall into different groups for the run, so each is first in its own.
  EXPECT_EQ(Long(*t, "Notation_C1_M1_Clt", "A"), 1);
  EXPECT_EQ(Long(*t, "Notation_C1_M1_Clt", "B"), 1);
  // The course ranks both together again: B's 30 beats A's 25.
  EXPECT_EQ(Long(*t, "Notation_C1_Clt", "A"), 2);
  EXPECT_EQ(Long(*t, "Notation_C1_Clt", "B"), 1);
}

TEST_P(JudgedEvents, StagesFromTheOverallRankAndTheLastCourseRanked) {
  Race("FS", "HP", 1);
  Param("NB_COURSE", "3");
  Param("TYPE_CLT_TOTAL", "1");
  for (const char* c : {"C1", "C2", "C3"}) {
    Param(std::string(c) + "_NB_MANCHE", "1");
    Param(std::string(c) + "_TYPE_CLT_COURSE", "1");
  }
  Param("C1_QUALIFICATION", "Q");
  Param("C2_QUALIFICATION", "Q");
  // Course 3 is the final; F and G reached course 2 only.
  const char* codes[] = {"F1", "F2", "F3", "Q1", "Q2", "Q3", "Q4", "Q5"};
  int bib = 1;
  for (const char* code : codes) Entry(code, bib++);
  // Only the first judge's mark differs, so the totals fall from 30 for F1 to 23 for Q5 and the
  // ranks follow the order of codes.
  for (int i = 0; i < 8; ++i) Marks(codes[i], 1, 1, {double(10 - i), 5, 5, 5, 5});
  for (int i = 0; i < 8; ++i) Marks(codes[i], 2, 1, {double(10 - i), 5, 5, 5, 5});
  for (int i = 0; i < 3; ++i) Marks(codes[i], 3, 1, {double(10 - i), 5, 5, 5, 5});
  auto t = Computed();
  EXPECT_EQ(Text(*t, "Stade", "F3"), "Finale");
  // A finalist's key is the plain overall rank, which sorts ahead of those who stopped earlier.
  // For these the key falls with each later course, from 19000 plus the rank in course 1 to 18000
  // plus the rank in course 2.
  EXPECT_EQ(Long(*t, "Tps", "F3"), 3);
  EXPECT_EQ(Text(*t, "Stade", "Q2"), "Qualification");
  EXPECT_EQ(Long(*t, "Tps", "Q2"), 18005);  // 5th of course 2
  EXPECT_EQ(Long(*t, "Clt", "F1"), 1);
  // Q1 is fourth in course 2 and comes right behind the three finalists.
  EXPECT_EQ(Long(*t, "Clt", "Q1"), 4);
  EXPECT_EQ(Long(*t, "Clt", "Q5"), 8);
}

NIVALO_SQLITE_ONLY(JudgedEvents);

}  // namespace
