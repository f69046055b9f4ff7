// Sprint qualification: quotas of run 1, run 2 and the total, ties with
// the last qualifier, and the sprint rank fixed into Critere.
#include <memory>
#include <string>
#include <vector>

#include "tests/results/ResultsFixture.h"

namespace {

struct Rider {
  const char* code;
  int bib, clt1, clt2, clt;  // 0: no rank
  const char* expected;      // "rank label", "" when not qualified
};

CSqlTableChrono SprintTable(const std::vector<Rider>& riders) {
  CSqlTableChrono t =
      MemoryTable({"Code_coureur:c", "Dossard:i", "Clt1:r", "Clt2:r", "Clt:r"});
  for (const Rider& r : riders) {
    t.AddRow();
    const int row = t.GetNbRows() - 1;
    t.SetString("Code_coureur", row, r.code);
    t.SetLong("Dossard", row, r.bib);
    const std::pair<const char*, int> ranks[] = {{"Clt1", r.clt1}, {"Clt2", r.clt2}, {"Clt", r.clt}};
    for (const auto& [name, rank] : ranks) {
      if (rank > 0)
        t.SetLong(name, row, rank);
      else
        t.SetNull(name, row);
    }
  }
  return t;
}

std::string Qualified(const CSqlTable& t, const char* code) {
  const int row = ResultsTest::RowOf(t, code);
  if (t.IsNull("@MANCHE_SPRINT_CLT", row)) return "";
  return std::to_string(t.GetLong("@MANCHE_SPRINT_CLT", row)) + " " +
         t.GetString("@MANCHE_SPRINT_QUOTA", row).str();
}

TEST(SprintQualif, QuotasOfTheRunsAndOfTheTotal) {
  const struct {
    const char* name;
    int quota1, quota2, quotaTotal;
    bool runsFirst;
    std::vector<Rider> riders;
  } cases[] = {
      // R4 ties R5 on run 1 but run 2 reaches him first, where the quota
      // is full: he can only qualify by the total, after the runs.
      {"run list decides",
       3,
       1,
       1,
       true,
       {{"R1", 1, 1, 4, 1, "1 Q1 M1"},
        {"R2", 2, 3, 1, 2, "2 Q1 M2"},
        {"R3", 3, 2, 5, 3, "3 Q2 M1"},
        {"R4", 4, 3, 2, 4, "5 Q1 TOT"},
        {"R5", 5, 3, 3, 5, "4 Q3 M1"},
        {"R6", 6, 6, 6, 6, ""}}},
      // Three tied at the last place of the run-1 quota all go, labelled
      // with the quota, in descending bib order.
      {"ties at the last run place",
       2,
       0,
       0,
       false,
       {{"T1", 1, 1, 1, 1, "1 Q1 M1"},
        {"T2", 2, 2, 12, 2, "4 Q2 M1"},
        {"T3", 3, 2, 13, 3, "3 Q2 M1"},
        {"T4", 4, 2, 14, 4, "2 Q2 M1"},
        {"T5", 5, 5, 2, 5, ""}}},
      // The total first: its qualifiers do not fill the run quotas.
      {"total first",
       1,
       0,
       1,
       false,
       {{"V1", 1, 2, 3, 1, "1 Q1 TOT"}, {"V2", 2, 1, 4, 2, "2 Q1 M1"}, {"V3", 3, 3, 1, 3, ""}}},
      // Riders without a run-2 rank are not reached by run 2: run 1 still
      // fills its quota with them.
      {"no rank in a run",
       2,
       1,
       0,
       true,
       {{"W1", 1, 1, 1, 1, "1 Q1 M1"},
        {"W2", 2, 2, 0, 2, "2 Q2 M1"},
        {"W3", 3, 3, 0, 3, ""},
        {"W4", 4, 4, 0, 4, ""}}},
      {"no quota", 0, 0, 0, true, {{"Z1", 1, 1, 1, 1, ""}, {"Z2", 2, 1, 1, 1, ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSqlTableChrono t = SprintTable(c.riders);
    EXPECT_TRUE(t.ComputeMancheSprint(c.quota1, c.quota2, c.quotaTotal, c.runsFirst, false));
    for (const Rider& r : c.riders) EXPECT_EQ(Qualified(t, r.code), r.expected) << r.code;
    // Computed again from scratch, the same answer.
    t.ComputeMancheSprint(c.quota1, c.quota2, c.quotaTotal, c.runsFirst, false);
    for (const Rider& r : c.riders) EXPECT_EQ(Qualified(t, r.code), r.expected) << r.code;
  }
}

TEST(SprintQualif, ATieWithTheLastTotalQualifierHasARankAndNoLabel) {
  CSqlTableChrono t = SprintTable({{"U1", 1, 1, 1, 1, ""},
                                   {"U2", 2, 2, 2, 2, ""},
                                   {"U3", 3, 3, 3, 2, ""},
                                   {"U4", 4, 4, 4, 4, ""}});
  t.ComputeMancheSprint(0, 0, 2, false, false);
  EXPECT_EQ(Qualified(t, "U1"), "1 Q1 TOT");
  // U2 and U3 share the second total rank: one fills the quota, the other
  // follows without a label.
  const std::string u2 = Qualified(t, "U2"), u3 = Qualified(t, "U3");
  EXPECT_TRUE((u2 == "2 Q2 TOT" && u3 == "3 ") || (u3 == "2 Q2 TOT" && u2 == "3 ")) << u2 << "|" << u3;
  EXPECT_EQ(Qualified(t, "U4"), "");
}

class SprintCritere : public ResultsTest {
 protected:
  void TwoRunSprint() {
    Race("FOND", "SPR", 2);
    Category("U16", "C", "T", 2000, 2020, 1);
    const char* codes[] = {"A", "B", "O''C"};
    for (int i = 0; i < 3; ++i) {
      Entry(codes[i], i + 1);
      RunTime(codes[i], 1, Ms("50.00") + i * 1000);
      RunTime(codes[i], 2, Ms("50.00") + i * 1000);
    }
    Run({"Update Resultat Set Critere = 'X'"});
  }
  std::string Critere(const char* code) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(
        (std::string("Select Critere From Resultat Where Code_coureur = '") + code + "'").c_str()));
    if (!t || t->GetNbRows() != 1) return "?";
    return t->IsNullAt(0, 0) ? "null" : t->GetStringAt(0, 0).str();
  }
};

TEST_P(SprintCritere, SprintRanksAreFixedIntoCritere) {
  TwoRunSprint();
  auto t = Load();
  ASSERT_TRUE(t->ComputeMancheSprint(1, 1, 0, false, true)) << t->GetLoadMessages().str();
  EXPECT_EQ(Critere("A"), "0001");
  EXPECT_EQ(Critere("B"), "0002");
  // Not qualified: Critere emptied (the quote in the code is kept).
  const std::string last = Critere("O''C");
  EXPECT_TRUE(last == "" || last == "null") << last;
}

TEST_P(SprintCritere, ARefusedWriteLeavesCritereAsItWas) {
  TwoRunSprint();
  if (IsSqlite())
    Run({"Create Trigger refuse Before Update On Resultat When New.Critere = '0002' "
         "Begin Select Raise(Abort, 'refus'); End"});
  else
    Run({"Alter Table Resultat Add Constraint refuse Check (Critere Is Null Or Critere <> '0002')"});
  auto t = Load();
  EXPECT_FALSE(t->ComputeMancheSprint(1, 1, 0, false, true));
  EXPECT_NE(t->GetLoadMessages().Find("rien n'a été écrit"_w), -1) << t->GetLoadMessages().str();
  EXPECT_EQ(Critere("A"), "X");
  EXPECT_EQ(engine().GetTransactionCount(), 0);
}

NIVALO_BOTH_ENGINES(SprintCritere);

}  // namespace
