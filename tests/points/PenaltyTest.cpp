// The race penalties: the alpine calculation with its adder, correction and
// bounds, the Nordic and jumping penalty, the snowboard scale, and their
// write-back into the race records.
#include <optional>

#include "points/Penalty.h"
#include "tests/results/ResultsFixture.h"

namespace {

using Opt = std::optional<double>;

// One row of the in-memory field. Rank and times are typed in separately and nothing here derives
// one from the other, so a test that moves a competitor has to set both where both matter. An
// empty Opt becomes a null in the table, which is not the same as 0: the winner F1 has 0 race
// points, and they count as 0 in C.
struct Competitor {
  std::string code;
  int clt;       // -1: not ranked
  int tps;       // total time or status
  int tps1;      // first-run time or status
  Opt point;     // list points
  Opt pts;       // race points
};

// Builds the table without a database. Bibs follow the order of the vector, not the ranks, so a
// reversed field also gets reversed bibs.
CSqlTableChrono AlpineTable(const std::vector<Competitor>& rows) {
  CSqlTableChrono t = MemoryTable({"Code_coureur:c", "Dossard:i", "Clt:r", "Tps:t", "Tps1:t", "Point:d", "Pts:d"});
  int bib = 1;
  for (const Competitor& c : rows) {
    t.AddRow();
    const int r = t.GetNbRows() - 1;
    t.SetString("Code_coureur", r, c.code.c_str());
    t.SetLong("Dossard", r, bib++);
    t.SetLong("Clt", r, c.clt);
    t.SetLong("Tps", r, c.tps);
    t.SetLong("Tps1", r, c.tps1);
    if (c.point) t.SetDouble("Point", r, *c.point); else t.SetNull("Point", r);
    if (c.pts) t.SetDouble("Pts", r, *c.pts); else t.SetNull("Pts", r);
  }
  return t;
}

// Ten finishers ranked 1 to 10, an eleventh, a starter disqualified in the
// first run and an absent one. By list points the five best finishers are
// F5 (10.005, counted 10.01), F7, F2, F1 and F9; the best starters are F11,
// D1 (disqualified, still a starter), F5, F7 and F2 (A1 is absent).
std::vector<Competitor> TenFinishers() {
  // With the flat value 300, A is 10.01 + 12 + 15 + 20 + 25 = 82.01, B is 5 + 8 + 10.01 + 12 + 15
  // = 50.01 and C, the race points of the five in A, is 15 + 21 + 5.5 + 0 + 27 = 68.5. Other tests
  // cut this list with resize and address rows by index (2 is F3, 10 is F11), so a row inserted or
  // moved changes them too.
  return {
      {"F1", 1, 60000, 30000, 20.0, 0.0},    {"F2", 2, 60100, 30050, 15.0, 5.5},
      {"F3", 3, 60200, 30100, Opt(), 9.0},   {"F4", 4, 60300, 30150, 30.0, 12.0},
      {"F5", 5, 60400, 30200, 10.005, 15.0}, {"F6", 6, 60500, 30250, 40.0, 18.0},
      {"F7", 7, 60600, 30300, 12.0, 21.0},   {"F8", 8, 60700, 30350, 50.0, 24.0},
      {"F9", 9, 60800, 30400, 25.0, 27.0},   {"F10", 10, 60900, 30450, 60.0, 30.0},
      {"F11", 11, 61000, 30500, 5.0, 33.0},  {"D1", -1, -800, -800, 8.0, Opt()},
      {"A1", -1, -600, -600, 1.0, Opt()},
  };
}

// The bounds 9 and 255 leave the usual 11.35 untouched, so a test that wants a bound to act sets
// it itself. The flat value is the one parameter that varies from call to call: 300 is above the
// list points of the field, 14 cuts into them.
AlpinePenaltyParameters Fis(double maxFlat = 300) {
  AlpinePenaltyParameters p;
  p.facteurF = 730;
  p.adder = 5;
  p.maxFlat = maxFlat;
  p.minimum = 9;
  p.maximum = 255;
  p.correction = 0;
  return p;
}

// Keeps the row order, so comparing the result checks the sorting of a table as well as which
// competitors are in it.
std::vector<std::string> Codes(const CSqlTable& t) {
  std::vector<std::string> codes;
  for (int r = 0; r < t.GetNbRows(); ++r) codes.push_back(t.GetString("Code_coureur", r).str());
  return codes;
}

TEST(AlpinePenaltyCalculation, SumsTheFiveBestOfTheTenAndTheFiveBestStarters) {
  struct Case {
    const char* label;
    AlpinePenaltyParameters p;
    double a, b, c, calculated, applied;
  };
  // Each variant changes as little as it can, so a failing label points to one step. In the
  // corrected one 6.35 + 5 - 2.5 gives 8.85, which the usual minimum of 9 would hide; hence its
  // minimum of 0.
  AlpinePenaltyParameters low = Fis(), high = Fis(), crossed = Fis(), corrected = Fis();
  low.minimum = 15;
  high.maximum = 10;
  crossed.minimum = 15;
  crossed.maximum = 10;
  corrected.correction = 2.5;
  corrected.minimum = 0;
  const Case cases[] = {
      // (82.01 + 50.01 - 68.5) / 10 = 6.352, plus the adder 5.
      {"list points under the flat value", Fis(), 82.01, 50.01, 68.5, 6.35, 11.35},
      // Capped at 14: A 10.01 12 14 14 14, B 5 8 10.01 12 14, C 14 14 5.5 0 14.
      {"list and race points capped", Fis(14), 64.01, 49.01, 47.5, 6.55, 11.55},
      {"raised to the minimum", low, 82.01, 50.01, 68.5, 6.35, 15},
      {"lowered to the maximum", high, 82.01, 50.01, 68.5, 6.35, 10},
      {"the maximum wins over the minimum", crossed, 82.01, 50.01, 68.5, 6.35, 10},
      {"the correction taken off", corrected, 82.01, 50.01, 68.5, 6.35, 6.35 + 5 - 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh table for each case, so that no case depends on what an earlier one left.
    CSqlTableChrono t = AlpineTable(TenFinishers());
    AlpinePenalty pen = ComputeAlpinePenalty(t, c.p);
    ASSERT_EQ(pen.outcome, AlpinePenalty::kComputed);
    EXPECT_NEAR(pen.a, c.a, 1e-9);
    EXPECT_NEAR(pen.b, c.b, 1e-9);
    EXPECT_NEAR(pen.c, c.c, 1e-9);
    EXPECT_DOUBLE_EQ(pen.calculated, c.calculated);
    EXPECT_NEAR(pen.applied, c.applied, 1e-9);
  }
}

// The two result tables are what a printed sheet reads, so they carry the capped values that went
// into the sums, not the raw ones. F7 has 21 race points and shows 14; F2 has 15 list points and
// shows 14, while its 5.5 race points stay.
TEST(AlpinePenaltyCalculation, TheSheetsTablesHoldTheCountedRows) {
  CSqlTableChrono t = AlpineTable(TenFinishers());
  AlpinePenalty pen = ComputeAlpinePenalty(t, Fis(14));
  const CSqlTableChrono& f = *pen.finishers;
  // In the order of the times, the five counted with their values, the
  // others with neither.
  ASSERT_EQ(Codes(f), (std::vector<std::string>{"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"}));
  const struct {
    const char* code;
    Opt best, pts;
  } rows[] = {{"F1", 14.0, 0.0},     {"F2", 14.0, 5.5},     {"F3", Opt(), Opt()}, {"F4", Opt(), Opt()},
              {"F5", 10.01, 14.0},   {"F6", Opt(), Opt()},  {"F7", 12.0, 14.0},   {"F8", Opt(), Opt()},
              {"F9", 14.0, 14.0},    {"F10", Opt(), Opt()}};
  // The null test comes first in each pair because a number read from a null cell would prove
  // nothing about whether the row was counted.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.code);
    const int row = ResultsTest::RowOf(f, r.code);
    EXPECT_EQ(f.IsNull("5Best", row), !r.best);
    if (r.best) { EXPECT_DOUBLE_EQ(f.GetDouble("5Best", row), *r.best); }
    EXPECT_EQ(f.IsNull("Pts", row), !r.pts);
    if (r.pts) { EXPECT_DOUBLE_EQ(f.GetDouble("Pts", row), *r.pts); }
  }
  // Starters are ordered by list points, not by time or rank. D1 has a disqualification in the
  // first run and is still second, while A1, with the best list points of all, is missing because
  // it did not start.
  EXPECT_EQ(Codes(*pen.starters), (std::vector<std::string>{"F11", "D1", "F5", "F7", "F2"}));
  // Their list points, the fifth capped at the flat value.
  EXPECT_DOUBLE_EQ(pen.starters->GetDouble("Point", 0), 5.0);
  EXPECT_DOUBLE_EQ(pen.starters->GetDouble("Point", 1), 8.0);
  EXPECT_DOUBLE_EQ(pen.starters->GetDouble("Point", 3), 12.0);
  EXPECT_DOUBLE_EQ(pen.starters->GetDouble("Point", 4), 14.0);
}

// The calculation may not rely on the caller's sorting, nor leave its own sorting, rounding or
// capping behind in the caller's table.
TEST(AlpinePenaltyCalculation, WorksOnACopyInRankOrderWhateverTheCallersOrder) {
  std::vector<Competitor> rows = TenFinishers();
  std::reverse(rows.begin(), rows.end());  // the unranked first, the winner last
  CSqlTableChrono t = AlpineTable(rows);
  const std::vector<std::string> before = Codes(t);
  // The second pass runs on the same table: had the first one changed its rows or values, the
  // result or the order would differ here.
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    AlpinePenalty pen = ComputeAlpinePenalty(t, Fis());
    ASSERT_EQ(pen.outcome, AlpinePenalty::kComputed);
    EXPECT_DOUBLE_EQ(pen.calculated, 6.35);
    EXPECT_DOUBLE_EQ(pen.applied, 11.35);
    // The caller's table keeps its rows, order and values.
    EXPECT_EQ(Codes(t), before);
    EXPECT_DOUBLE_EQ(t.GetDouble("Point", ResultsTest::RowOf(t, "F5")), 10.005);
    EXPECT_DOUBLE_EQ(t.GetDouble("Pts", ResultsTest::RowOf(t, "F9")), 27.0);
  }
}

TEST(AlpinePenaltyCalculation, TiesAtTheTenthPlaceAreAllFinishers) {
  std::vector<Competitor> rows = TenFinishers();
  // The cut is made by rank and not by row count, so eleven rows pass. B stays as it was, since
  // F11 was already the best starter; A drops to 62.01 and C becomes 74.5 because F11 brings its
  // 33 race points in place of F9's 27.
  rows[10].clt = 10;  // F11 ties F10: its 5 list points are now the best of A
  CSqlTableChrono t = AlpineTable(rows);
  AlpinePenalty pen = ComputeAlpinePenalty(t, Fis());
  EXPECT_EQ(pen.finishers->GetNbRows(), 11);
  EXPECT_NEAR(pen.a, 5 + 10.01 + 12 + 15 + 20, 1e-9);
  EXPECT_NEAR(pen.c, 33 + 15 + 21 + 5.5 + 0, 1e-9);
}

TEST(AlpinePenaltyCalculation, AFinisherWithoutListPointsCountsTheFlatValueAndItsRacePoints) {
  // Five finishers, F3 without list points among them: 300 in A, its race
  // points as they are in C.
  std::vector<Competitor> rows = TenFinishers();
  // With five finishers left all of them count, F3 included. Its 400 race points are above the
  // flat value of 300 and still enter C whole, whereas the case with the flat value 14 counts the
  // 15 of F5, who has list points, as 14.
  rows.resize(5);
  rows[2].pts = 400.0;
  CSqlTableChrono t = AlpineTable(rows);
  AlpinePenalty pen = ComputeAlpinePenalty(t, Fis());
  ASSERT_EQ(pen.outcome, AlpinePenalty::kComputed);
  EXPECT_NEAR(pen.a, 20 + 15 + 300 + 30 + 10.01, 1e-9);
  EXPECT_NEAR(pen.c, 0 + 5.5 + 400 + 12 + 15, 1e-9);
  // Fewer than five starters: B is what was found (F3 counts the flat value).
  EXPECT_NEAR(pen.b, 10.01 + 15 + 20 + 30 + 300, 1e-9);
}

// The outcome names the reason for the refusal, and the count of ranked finishers is checked apart
// from the count of those with list points.
TEST(AlpinePenaltyCalculation, RefusesTooFewFinishersOrListPoints) {
  std::vector<Competitor> four = TenFinishers();
  four.resize(4);
  // X has a first-run time and the best list points of the field, but no rank, so the ranked
  // finishers stay at four.
  four.push_back({"X", -1, -500, 30000, 1.0, Opt()});  // out in the second run
  std::vector<Competitor> twoWithPoints = TenFinishers();
  twoWithPoints.resize(5);
  for (int i : {0, 1, 3}) twoWithPoints[i].point = Opt();
  const struct {
    const char* label;
    std::vector<Competitor> rows;
    AlpinePenalty::Outcome outcome;
  } cases[] = {{"four ranked finishers", four, AlpinePenalty::kFewerThanFiveFinishers},
               {"two with list points", twoWithPoints, AlpinePenalty::kFewerThanThreeWithPoints}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CSqlTableChrono t = AlpineTable(c.rows);
    EXPECT_EQ(ComputeAlpinePenalty(t, Fis()).outcome, c.outcome);
  }
}

// Decimal fractions such as 3.495 have no exact binary form, so rounding a stored double directly
// can land on the wrong side of the half. These cases sit at and close to that edge.
TEST(AlpinePenaltyCalculation, TheQuotientIsRoundedHalfUpAndTheMinimumOfTheWorkedExample) {
  // Five finishers, each his own starter: A = B, C their race points.
  const struct {
    const char* label;
    double lastPoints, firstPts;
    double calculated;
  } cases[] = {
      // A = B = 17.5, C = 0: 3.50, plus the adder 5 is 8.50, raised to 9.
      {"the worked example", 3.5, 0.0, 3.5},
      // (17.53 + 17.53 - 0) / 10 = 3.506: 3.51, not 3.50.
      {"a thousandths digit above 5", 3.53, 0.0, 3.51},
      // (17.5 + 17.5 - 0.05) / 10 = 3.495: half up to 3.50, not 3.49.
      {"exactly half", 3.5, 0.05, 3.5},
      // (17.5 + 17.5 - 0.04) / 10 = 3.496: 3.50.
      {"just above half", 3.5, 0.04, 3.5},
      // (17.5 + 17.5 - 0.06) / 10 = 3.494: 3.49.
      {"just below half", 3.5, 0.06, 3.49},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Five equal skiers except for the last one's list points and the winner's race points. As
    // finishers and starters are the same five, A equals B: four times 3.5 plus 3.53 gives 17.53
    // for both, and C is just the winner's race points.
    std::vector<Competitor> rows;
    for (int i = 1; i <= 5; ++i)
      rows.push_back({"F" + std::to_string(i), i, 60000 + i, 30000 + i, i == 5 ? c.lastPoints : 3.5,
                      i == 1 ? c.firstPts : 0.0});
    CSqlTableChrono t = AlpineTable(rows);
    AlpinePenaltyParameters p = Fis();
    p.maximum = 999;
    AlpinePenalty pen = ComputeAlpinePenalty(t, p);
    ASSERT_EQ(pen.outcome, AlpinePenalty::kComputed);
    EXPECT_DOUBLE_EQ(pen.calculated, c.calculated);
    EXPECT_DOUBLE_EQ(pen.applied, 9.0);
    // Without the minimum the adder becomes visible, and it goes on the rounded quotient: 3.506 is
    // first made 3.51, then 8.51, not 8.506.
    p.minimum = 0;
    EXPECT_DOUBLE_EQ(ComputeAlpinePenalty(t, p).applied, c.calculated + 5);
  }
}

// ---- Nordic and jumping

// A race in the database whose penalty columns the tests read back.
class PenaltyDatabase : public ResultsTest {
 protected:
  // A number of the database's only row, -1 for null.
  double Stored(const std::string& column, const std::string& table = "Epreuve") {
    // Table and column names are pasted into the statement as they are, which suits the fixed
    // names the tests pass. The query has no Where clause, so it works only while the table holds
    // a single row.
    std::unique_ptr<CSqlTable> t(engine().SelectTable(("Select " + column + " From " + table).c_str()));
    if (!t || t->GetNbRows() != 1) {
      // The ASSERT macros return without a value and cannot be used in a function returning
      // double, so the failure is recorded by hand. The result -2 differs from the -1 that means
      // null, so a missing row is not taken for a cleared penalty.
      ADD_FAILURE() << table << " has no single row";
      return -2;
    }
    return t->IsNullAt(0, 0) ? -1 : CSqlTableChrono::NumberAt(*t, 0, 0);
  }
  double EpreuveDouble(const char* column) { return Stored(column); }
};

class NordicPenaltyTest : public PenaltyDatabase {
 protected:
  // A VSN men's race: FIS9 (another origin) ranked third is passed over, so
  // the five eligible are VSN1..VSN5; VSN2 has no list points (300).
  void Field() {
    // Times rise in the order of the list, which fixes the ranks. FIS9 and VSN6 have the lowest
    // list points, 1 and 5, and would change the sum if the origin or the limit to the first five
    // were ignored.
    Race("FOND", "10K", 1, 800);
    struct {
      const char* code;
      int ms;
      const char* point;
    } rows[] = {{"VSN1", 60000, "30"}, {"VSN2", 61000, "null"}, {"FIS9", 62000, "1"},
                {"VSN3", 63000, "10"}, {"VSN4", 64000, "20"},   {"VSN5", 65000, "40"},
                {"VSN6", 66000, "5"}};
    int bib = 1;
    for (const auto& r : rows) {
      Entry(r.code, bib++, "M");
      Run({std::string("Update Resultat Set Point = ") + r.point + " Where Code_coureur = '" + r.code + "'"});
      RunTime(r.code, 1, r.ms);
    }
  }
  // A penalty needs a chosen category, and a table straight from Load has none, which is the state
  // the last part of the women's test uses on purpose. Load reads the database again, so call this
  // after the updates it should see.
  std::unique_ptr<CSqlTableChrono> Chosen(const char* sexe = "T") {
    auto t = Load();
    t->m_categ = "*";
    t->m_sexe = sexe;
    return t;
  }
};

TEST_P(NordicPenaltyTest, ThreeBestOfTheFirstFiveEligibleOver375) {
  Field();
  auto t = Chosen();
  NordicPenalty pen = ComputeNordicPenalty(*t, "");
  ASSERT_EQ(pen.outcome, NordicPenalty::kComputed);
  EXPECT_EQ(Codes(*pen.finishers), (std::vector<std::string>{"VSN1", "VSN2", "VSN3", "VSN4", "VSN5"}));
  // The sum of the three best is divided by 3.75: 60 / 3.75 = 16.
  EXPECT_DOUBLE_EQ(pen.sum, 60.0);  // 10 + 20 + 30
  EXPECT_DOUBLE_EQ(pen.calculated, 16.0);
  EXPECT_DOUBLE_EQ(pen.applied, 16.0);
  // VSN2 is among the five examined, but its flat 300 is not one of the three best, so its cell
  // stays null.
  EXPECT_TRUE(pen.finishers->IsNull("3Best", RowOf(*pen.finishers, "VSN2")));
  // The examined list points are capped in the caller's table.
  EXPECT_DOUBLE_EQ(t->GetDouble("Point", RowOf(*t, "VSN2")), 300.0);

  // A typed penalty is applied; the calculated one stays; both are stored.
  NordicPenalty typed = ComputeNordicPenalty(*t, "35");
  // This second calculation runs on the table the first one already changed, and gives 16 again:
  // the 300 now stored for VSN2 is still not among the three best.
  EXPECT_DOUBLE_EQ(typed.calculated, 16.0);
  EXPECT_DOUBLE_EQ(typed.applied, 35.0);
  CString error;
  ASSERT_TRUE(WriteNordicPenalty(base(), typed, 800, &error)) << error.str();
  EXPECT_DOUBLE_EQ(EpreuveDouble("Penalite_calculee"), 16.0);
  EXPECT_DOUBLE_EQ(EpreuveDouble("Penalite_appliquee"), 35.0);
  EXPECT_DOUBLE_EQ(EpreuveDouble("Facteur_f"), 800.0);
  // Typed with a decimal comma, or with blanks around; what is not a
  // number leaves the calculated one.
  for (const auto& [text, value] : std::vector<std::pair<const char*, double>>{
           {"35,5", 35.5}, {" 35.5 ", 35.5}, {"35,5x", 16.0}, {"3 5", 16.0}, {",", 16.0}})
    EXPECT_DOUBLE_EQ(ComputeNordicPenalty(*t, text).applied, value) << text;
}

TEST_P(NordicPenaltyTest, TheLevelsMinimumAndAnEndedExamination) {
  Field();
  // The level's minimum of 20 is above the 16 of the plain field, so it is the bound that shows.
  Run({"Update Epreuve Set Code_niveau = 'N1'",
       "Insert Into Niveau (Code_activite, Code_entite, Code_saison, Code, Pen_min, Pen_max, "
       "Note_forfaitaire) Values ('FOND', 'VSN', '2027', 'N1', 20, 600, 300)"});
  auto t = Chosen();
  NordicPenalty pen = ComputeNordicPenalty(*t, "");
  // Here the bound acts on the calculated value itself, unlike the alpine and snowboard penalties,
  // where the calculated value stays as it was and only the applied one moves.
  EXPECT_DOUBLE_EQ(pen.calculated, 20.0);
  // A row without a valid time among the first ten ends the examination:
  // VSN4, unranked, comes after the four others.
  Run({"Update Resultat_Manche Set Tps_chrono = null Where Code_coureur = 'VSN4'",
       "Delete From Resultat Where Code_coureur = 'VSN6'"});
  // Four eligible skiers with a time remain (VSN1, VSN2, VSN3 and VSN5), one short of five. The
  // table is loaded anew because the earlier one still holds the old times.
  auto cut = Chosen();
  EXPECT_EQ(ComputeNordicPenalty(*cut, "").outcome, NordicPenalty::kNotFive);
}

TEST_P(NordicPenaltyTest, WomenNeedThreeAndAFailureClearsThePenalty) {
  Field();
  // The old values 1 and 2 are there so that the later nulls can only come from the write. VSN1,
  // VSN2 and VSN3 remain eligible, just the three that are needed, so even the flat 300 has to
  // count.
  Run({"Update Epreuve Set Sexe = 'F', Penalite_calculee = 1, Penalite_appliquee = 2",
       "Delete From Resultat Where Code_coureur In ('VSN4', 'VSN5', 'VSN6')"});
  auto three = Chosen("F");
  NordicPenalty pen = ComputeNordicPenalty(*three, "");
  ASSERT_EQ(pen.outcome, NordicPenalty::kComputed);
  EXPECT_DOUBLE_EQ(pen.sum, 340.0);  // 30 + 300 + 10

  Run({"Delete From Resultat Where Code_coureur = 'VSN3'"});
  auto two = Chosen("F");
  NordicPenalty failed = ComputeNordicPenalty(*two, "");
  EXPECT_EQ(failed.outcome, NordicPenalty::kNotThree);
  CString error;
  // Writing a failed calculation succeeds: it stores nulls, so that a penalty from an earlier
  // state of the race does not stay on record.
  ASSERT_TRUE(WriteNordicPenalty(base(), failed, 800, &error)) << error.str();
  EXPECT_EQ(EpreuveDouble("Penalite_calculee"), -1);
  EXPECT_EQ(EpreuveDouble("Penalite_appliquee"), -1);

  // Without a chosen category nothing is written.
  Run({"Update Epreuve Set Penalite_appliquee = 2"});
  // A failed calculation and one without a category differ here: the first clears the record, the
  // second returns true as well but leaves the 2 in place.
  auto none = Load();
  NordicPenalty unchosen = ComputeNordicPenalty(*none, "");
  ASSERT_TRUE(WriteNordicPenalty(base(), unchosen, 800, &error));
  EXPECT_DOUBLE_EQ(EpreuveDouble("Penalite_appliquee"), 2.0);
}

NIVALO_BOTH_ENGINES(NordicPenaltyTest);

// ---- write-back of the alpine penalty

class AlpinePenaltyWrite : public PenaltyDatabase {
 protected:
  // Six skiers half a second apart, from 60000 to 62500 ms, one of them without list points. The
  // slowest, A6, can be lost without falling under five finishers; losing A5 too leaves four.
  void AlpineField() {
    Race("ALP", "GS", 1, 730);
    const char* points[] = {"20", "15", "null", "30", "10", "40"};
    for (int i = 0; i < 6; ++i) {
      const std::string code = "A" + std::to_string(i + 1);
      Entry(code, i + 1, "M");
      Run({std::string("Update Resultat Set Point = ") + points[i] + " Where Code_coureur = '" + code + "'"});
      RunTime(code, 1, 60000 + 500 * i);
    }
  }
};

TEST_P(AlpinePenaltyWrite, TheRaceAndItsAlpineRowTakeThePenaltyInOneGo) {
  AlpineField();
  auto t = Load();
  AlpinePenaltyParameters p = Fis();
  p.correction = 1.25;
  AlpinePenalty pen = ComputeAlpinePenalty(*t, p);
  ASSERT_EQ(pen.outcome, AlpinePenalty::kComputed);
  CString error;
  // Without its alpine row the race gets one; with it the row is updated.
  for (double adder : {5.0, 7.5}) {
    // The first round inserts the alpine row and the second has to update it. A second insert
    // would be noticed, as Stored accepts a table of one row only.
    SCOPED_TRACE(adder);
    p.adder = adder;
    pen = ComputeAlpinePenalty(*t, p);
    // The log of statements keeps growing, so the position before the write separates its
    // statements from those that set up the race. Searching for the table name also catches its
    // run table, whose name starts the same way.
    const size_t before = Sent().size();
    ASSERT_TRUE(WriteAlpinePenalty(base(), pen, p, &error)) << error.str();
    // By key, none per competitor (SQLite shows what it was sent).
    for (size_t i = before; i < Sent().size(); ++i)
      EXPECT_EQ(Sent()[i].find("Resultat"), std::string::npos) << Sent()[i];
    EXPECT_DOUBLE_EQ(EpreuveDouble("Penalite_calculee"), pen.calculated);
    EXPECT_DOUBLE_EQ(EpreuveDouble("Penalite_appliquee"), pen.applied);
    EXPECT_DOUBLE_EQ(EpreuveDouble("Facteur_f"), 730.0);
    EXPECT_DOUBLE_EQ(Stored("Additif_pena", "Epreuve_Alpine"), adder);
    EXPECT_DOUBLE_EQ(Stored("Correction_pena", "Epreuve_Alpine"), 1.25);
  }
}

// An event of two races: the adder and the correction go to the alpine
// row of the race penalised (made when it has none), the other's stays.
TEST_P(AlpinePenaltyWrite, TheAdderGoesToTheRowOfTheRacePenalised) {
  AlpineField();
  Run({"Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
       "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Distance) "
       "Values (1, 2, 'ALP', 'VSN', '2027', 'GS', 'G', '*', 'T', 1, '')",
       "Insert Into Epreuve_Alpine (Code_evenement, Code_epreuve, Additif_pena) Values (1, 1, 3)"});
  // Reads the rows as one string in race order, such as 1:3|2:12, so a missing, extra or wrongly
  // changed row shows in a single comparison. Stored would not do here, as there can be two rows.
  // The cast drops decimals, hence whole adders in the cases.
  auto adders = [&] {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(
        "Select Code_epreuve, Additif_pena From Epreuve_Alpine Where Code_evenement = 1 Order By Code_epreuve"));
    std::string out;
    for (int r = 0; t && r < t->GetNbRows(); ++r)
      out += (r ? "|" : "") + std::to_string(t->GetLongAt(0, r)) + ":" +
             std::to_string(static_cast<int>(CSqlTableChrono::NumberAt(*t, 1, r)));
    return out;
  };
  const struct {
    int race;
    double adder;
    std::string stored;
  } cases[] = {{2, 12, "1:3|2:12"}, {1, 11, "1:11|2:12"}};
  // The order of the cases matters: the second expects the row that the first one made for race 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.race);
    auto t = Load();
    CSqlTable* races = base().GetTable("Epreuve");
    // The table t is built the same way in both rounds; what selects the race to write is the row
    // made current in the base's race table. It is set after Load and before the write, so that
    // the choice is in force when the penalty is stored.
    races->LoadRow(races->FindRow(races->FindColumn("Code_epreuve"), std::to_string(c.race).c_str()));
    AlpinePenaltyParameters p = Fis();
    p.adder = c.adder;
    AlpinePenalty pen = ComputeAlpinePenalty(*t, p);
    ASSERT_EQ(pen.outcome, AlpinePenalty::kComputed);
    CString error;
    ASSERT_TRUE(WriteAlpinePenalty(base(), pen, p, &error)) << error.str();
    EXPECT_EQ(adders(), c.stored);
  }
}

TEST_P(AlpinePenaltyWrite, AFailureClearsThePenaltyAndARefusalWritesNothing) {
  AlpineField();
  Run({"Update Epreuve Set Penalite_calculee = 4, Penalite_appliquee = 9",
       "Insert Into Epreuve_Alpine (Code_evenement, Code_epreuve, Additif_pena) Values (1, 1, 3)",
       "Update Resultat_Manche Set Tps_chrono = null Where Code_coureur In ('A5', 'A6')"});
  // With A5 and A6 out, four finishers remain and the calculation fails. The write clears both
  // penalties of the race but leaves the adder of the alpine row at 3.
  auto t = Load();
  AlpinePenalty failed = ComputeAlpinePenalty(*t, Fis());
  ASSERT_EQ(failed.outcome, AlpinePenalty::kFewerThanFiveFinishers);
  CString error;
  ASSERT_TRUE(WriteAlpinePenalty(base(), failed, Fis(), &error)) << error.str();
  EXPECT_EQ(EpreuveDouble("Penalite_calculee"), -1);
  EXPECT_EQ(EpreuveDouble("Penalite_appliquee"), -1);
  EXPECT_DOUBLE_EQ(Stored("Additif_pena", "Epreuve_Alpine"), 3.0);

  // The alpine row cannot be written: the race keeps what it had.
  Run({"Update Epreuve Set Penalite_appliquee = 9",
       "Update Resultat_Manche Set Tps_chrono = 70000 Where Code_coureur In ('A5', 'A6')",
       IsSqlite() ? "Create Trigger Refus Before Update On Epreuve_Alpine Begin Select Raise(Abort, 'refus'); End"
                  : "Create Trigger Refus Before Update On Epreuve_Alpine For Each Row "
                    "Signal SqlState '45000' Set Message_text = 'refus'"});
  // The trigger refuses updates, and the alpine row already exists, so the write has to meet it.
  // In SQLite Raise(Abort) undoes only the statement that failed, not the whole transaction;
  // finding the 9 afterwards shows that no change to the race was left standing.
  auto whole = Load();
  AlpinePenalty pen = ComputeAlpinePenalty(*whole, Fis());
  ASSERT_EQ(pen.outcome, AlpinePenalty::kComputed);
  EXPECT_FALSE(WriteAlpinePenalty(base(), pen, Fis(), &error));
  // Compares just the first 20 characters, since the rest of the message may depend on the engine.
  EXPECT_EQ(error.Left(20), CString("Enregistrement de la"));
  EXPECT_DOUBLE_EQ(EpreuveDouble("Penalite_appliquee"), 9.0);
}

TEST_P(AlpinePenaltyWrite, AHandisportRaceRanksOnTheHandicapTimesOfACopy) {
  AlpineField();
  Run({"Update Epreuve Set Code_regroupement = 'FFH'", "Update Resultat Set Critere = '1'",
       // The slowest skier's coefficient makes the fastest handicap time.
       "Update Resultat Set Critere = '0.5' Where Code_coureur = 'A6'"});
  auto t = Load();
  AlpinePenalty pen = ComputeAlpinePenalty(*t, Fis());
  ASSERT_EQ(pen.outcome, AlpinePenalty::kComputed);
  // The coefficient 0.5 turns the 62500 ms of A6 into 31250, well ahead of A1, who keeps 60000
  // with the coefficient 1. The new ranks exist in the penalty's own table.
  EXPECT_EQ(pen.finishers->GetString("Code_coureur", 0), "A6");
  EXPECT_EQ(pen.finishers->GetLong("Clt", 0), 1);
  // The caller's table keeps the race's own ranks and times.
  EXPECT_EQ(Long(*t, "Clt", "A6"), 6);
  EXPECT_EQ(Long(*t, "Tps", "A6"), 62500);
}

NIVALO_BOTH_ENGINES(AlpinePenaltyWrite);

// ---- snowboard

struct Rider {
  std::string code;
  int tps;
  Opt point;
};

// What ComputePenaliteSnowboard answers.
struct Scale {
  bool computed = false;
  int starters = 0, finishers = 0;
  double average = 0, calculated = 0, applied = 0;
};
// Gathers the five output arguments in one value, starting from zeros. The call also works on t
// itself: it sorts, removes and fills rows, and the tests read them back from the same table
// afterwards.
Scale ComputeScale(CSqlTableChrono& t) {
  Scale s;
  s.computed = t.ComputePenaliteSnowboard(s.starters, s.finishers, s.average, s.calculated, s.applied);
  return s;
}

CSqlTableChrono SnowboardTable(const std::vector<Rider>& riders) {
  CSqlTableChrono t = MemoryTable({"Code_coureur:c", "Tps:t", "Point:d", "Pts:d"});
  for (const Rider& r : riders) {
    t.AddRow();
    const int row = t.GetNbRows() - 1;
    t.SetString("Code_coureur", row, r.code.c_str());
    t.SetLong("Tps", row, r.tps);
    if (r.point) t.SetDouble("Point", row, *r.point); else t.SetNull("Point", row);
    // A value that no case expects, so a cell the calculation neither fills nor clears is noticed.
    t.SetDouble("Pts", row, 999);
  }
  return t;
}

// Higher list points are better here, so the order is descending, the reverse of alpine. Points
// are rounded first (100.5 to 101), the five best are averaged over five even when fewer have
// points, and the scale is the average taken up to a multiple of five: 461 / 5 = 92.2 gives 92 and
// then 95, while 60, 100 and 120 stay.
TEST(SnowboardPenalty, TheAverageOfTheFiveBestStartersAsAScale) {
  const struct Case {
    const char* label;
    std::vector<Rider> riders;
    double average, scale;
    std::vector<std::string> kept;
    std::vector<double> pts;  // of the kept rows, -1 for none
  } cases[] = {
      {"six starters, 100.5 rounds up",
       {{"R6", 50000, 60.0}, {"R1", 50000, 120.4}, {"R2", 50000, 100.5}, {"R3", 50000, 90.0},
        {"R4", 50000, 80.0}, {"R5", 50000, 70.0}},
       92, 95, {"R1", "R2", "R3", "R4", "R5"}, {120, 101, 90, 80, 70}},
      {"three with list points count over five",
       {{"A", 50000, 100.0}, {"B", 50000, 100.0}, {"C", 50000, 100.0}, {"D", -550, Opt()},
        {"E", -550, Opt()}},
       60, 60, {"A", "B", "C"}, {100, 100, 100}},
      {"the absent passed over and kept, -650 counted",
       {{"P1", -600, 150.0}, {"P2", -650, 140.0}, {"P3", 50000, 130.0}, {"P4", 50000, 120.0},
        {"P5", 50000, 110.0}, {"P6", 50000, 100.0}, {"P7", 50000, 90.0}},
       120, 120, {"P1", "P2", "P3", "P4", "P5", "P6"}, {-1, 140, 130, 120, 110, 100}},
      // 120 + 110 + 100 + 90 + 80 = 500, over five 100; counting the entrant
      // who never started would give 570, 114 and the scale 115.
      {"an entrant without a time passed over and kept",
       {{"N0", 0, 150.0}, {"A", 50000, 120.0}, {"B", 50000, 110.0}, {"C", -550, 100.0},
        {"D", 50000, 90.0}, {"E", 50000, 80.0}, {"F", 50000, 70.0}},
       100, 100, {"N0", "A", "B", "C", "D", "E"}, {-1, 120, 110, 100, 90, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CSqlTableChrono t = SnowboardTable(c.riders);
    const Scale s = ComputeScale(t);
    ASSERT_TRUE(s.computed);
    EXPECT_DOUBLE_EQ(s.average, c.average);
    EXPECT_DOUBLE_EQ(s.calculated, c.scale);
    EXPECT_DOUBLE_EQ(s.applied, c.scale);
    std::vector<std::string> kept = Codes(t);
    // Equal list points come in any order.
    if (c.kept.size() == 3) std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept, c.kept);
    // The points are compared by row. Sorting the names beforehand does not disturb this, because
    // the three riders with equal list points are also expected to have equal race points.
    for (size_t i = 0; i < c.pts.size(); ++i) {
      if (c.pts[i] < 0)
        EXPECT_TRUE(t.IsNull("Pts", static_cast<int>(i)));
      else
        EXPECT_DOUBLE_EQ(t.GetDouble("Pts", static_cast<int>(i)), c.pts[i]);
    }
  }
}

// The least that is accepted is five starters, three finishers and three riders with list points,
// which the case of three riders counted over five meets exactly. Here each case misses one of
// them.
TEST(SnowboardPenalty, TooFewStartersFinishersOrListPoints) {
  const struct {
    const char* label;
    std::vector<Rider> riders;
    int starters, finishers;
  } cases[] = {
      {"four starters", {{"A", 1, 9.0}, {"B", 1, 9.0}, {"C", 1, 9.0}, {"D", 1, 9.0}, {"X", -600, 9.0}}, 4, 4},
      {"two finishers", {{"A", 1, 9.0}, {"B", 1, 9.0}, {"C", -550, 9.0}, {"D", -800, 9.0}, {"E", -550, 9.0}}, 5, 2},
      {"two with list points",
       {{"A", 1, 9.0}, {"B", 1, 9.0}, {"C", 1, Opt()}, {"D", 1, Opt()}, {"E", 1, Opt()}}, 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CSqlTableChrono t = SnowboardTable(c.riders);
    const Scale s = ComputeScale(t);
    EXPECT_FALSE(s.computed);
    // The counts are filled in even when the calculation is refused. The times -550 and -800 count
    // as starts without a finish, giving 5 and 2, while -600 counts as neither.
    EXPECT_EQ(s.starters, c.starters);
    EXPECT_EQ(s.finishers, c.finishers);
  }
}

class SnowboardPenaltyTest : public PenaltyDatabase {
 protected:
  // Everyone gets a valid time, a tenth of a second apart, so the list points alone decide the
  // result.
  void Riders(const std::vector<double>& points) {
    Race("SB", "GS", 1);
    for (size_t i = 0; i < points.size(); ++i) {
      const std::string code = "S" + std::to_string(i + 1);
      Entry(code, static_cast<int>(i + 1), "M");
      Run({"Update Resultat Set Point = " + std::to_string(points[i]) + " Where Code_coureur = '" + code + "'"});
      RunTime(code, 1, 50000 + static_cast<int>(i) * 100);
    }
  }
};

TEST_P(SnowboardPenaltyTest, FisScaleFromTheGridAndTheLevelsBounds) {
  const struct {
    std::vector<double> points;
    double scale;
  } cases[] = {{{120, 120, 120, 120, 120}, 1000},  // the largest place not above 120
               {{40, 40, 40, 40, 40}, 500}};        // below every place: the smallest
  for (const auto& c : cases) {
    // The second round builds the same race again, so the rows of the first one have to go, the
    // grid included.
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Discipline", "Delete From Resultat",
         "Delete From Resultat_Manche", "Delete From Place_Valeur"});
    Riders(c.points);
    Run({"Update Evenement Set Code_entite = 'FIS'"});
    // The values are ten times the places, so the result shows that the value is returned and not
    // the place: an average of 120 finds place 100 and gives 1000, and 40 falls back to place 50
    // and gives 500.
    for (int place : {50, 100, 150})
      Run({"Insert Into Place_Valeur (Code_activite, Code_entite, Code_saison, Code_grille, Place, Valeur) "
           "Values ('SB', 'VSN', '" + base().GetCodeSaisonBase().str() + "', 'SB_NIV', " +
           std::to_string(place) + ", " + std::to_string(place * 10) + ")"});
    auto t = Load();
    const Scale s = ComputeScale(*t);
    ASSERT_TRUE(s.computed);
    EXPECT_DOUBLE_EQ(s.calculated, c.scale);
  }
}

TEST_P(SnowboardPenaltyTest, TheLevelsMinimumRaisesTheAppliedScaleOnly) {
  // The sixth rider's 10 is outside the five best, so the average stays at 225 / 5 = 45, already a
  // multiple of five. The null maximum sets no upper bound.
  Riders({45, 45, 45, 45, 45, 10});
  Run({"Update Epreuve Set Code_niveau = 'N'",
       "Insert Into Niveau (Code_activite, Code_entite, Code_saison, Code, Penalite_min_SB, Penalite_max_SB) "
       "Values ('SB', 'VSN', '2027', 'N', 50, null)"});
  auto t = Load();
  const Scale s = ComputeScale(*t);
  ASSERT_TRUE(s.computed);
  EXPECT_DOUBLE_EQ(s.calculated, 45);
  EXPECT_DOUBLE_EQ(s.applied, 50);
  CString error;
  ASSERT_TRUE(WriteSnowboardPenalty(base(), true, s.calculated, s.applied, &error)) << error.str();
  EXPECT_DOUBLE_EQ(EpreuveDouble("Penalite_calculee"), 45);
  EXPECT_DOUBLE_EQ(EpreuveDouble("Penalite_appliquee"), 50);
  // Passing false clears the stored penalty, whatever the numbers given with it.
  ASSERT_TRUE(WriteSnowboardPenalty(base(), false, 0, 0, &error)) << error.str();
  EXPECT_EQ(EpreuveDouble("Penalite_appliquee"), -1);
}

NIVALO_BOTH_ENGINES(SnowboardPenaltyTest);

}  // namespace
