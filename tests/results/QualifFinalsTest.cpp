// Qualification and finals, with the parallel slalom step.
#include <memory>
#include <string>

#include "tests/results/ResultsFixture.h"

namespace {

class QualifFinals : public ResultsTest {
 protected:
  void Qualifier(const std::string& code, int bib, int ms, const std::string& nom = "") {
    Run({"Insert Into Resultat_Qualif (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, "
         "Categ, Tps, Tps_chrono, Penalite, Clt, Critere) Values (1, '" + code + "', " +
         std::to_string(bib) + ", '" + (nom.empty() ? code : nom) + "', 'Q', 'F', 2010, 'U16', " +
         std::to_string(ms) + ", " + std::to_string(ms) + ", 'P" + code + "', 1, 'Z')"});
  }
  void Stage(const std::string& code, const std::string& critere) {
    Run({"Update Resultat Set Critere = '" + critere + "' Where Code_coureur = '" + code + "'"});
  }
  static std::string Medal(const CSqlTable& t, const char* code) { return Text(t, "@FINAL_MEDAILLE", code); }
};

TEST_P(QualifFinals, FinalStandingFromStagesAndQualification) {
  Race("SB", "SBX", 1);
  Category("U16", "C", "T", 2000, 2020, 1);
  for (const char* code : {"A", "B", "C", "D", "E", "G"}) Entry(code, code[0] - 'A' + 1);
  Run({"Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Categ) Values "
       "(1, 'H', 8, 'H', '', 'F', 2010, 'U16'), (1, 'N', 9, '', '', 'F', 2010, 'U16')"});
  Stage("A", "A");
  Stage("B", "A");
  Stage("C", "B");
  Stage("D", "C");
  for (const char* code : {"A", "B"}) Qualifier(code, 0, Ms("50.00"));
  Qualifier("C", 3, Ms("52.00"));
  Qualifier("D", 4, Ms("53.00"));
  Qualifier("E", 5, Ms("54.00"));
  Qualifier("F", 6, Ms("55.00"), "Faure");  // not in the finals' results
  Qualifier("G", 7, -700);
  auto t = Load(false);
  ASSERT_TRUE(t->ComputeQualifFinal(true));
  EXPECT_FALSE(t->ComputeQualifFinal(true));

  // The qualifier missing from the finals: a row of his own.
  ASSERT_GE(RowOf(*t, "F"), 0);
  EXPECT_EQ(Long(*t, "Tps1", "F"), ChronoVide);
  EXPECT_EQ(Text(*t, "Identite", "F"), "Faure Q");
  EXPECT_EQ(Long(*t, "Dossard", "F"), 6);
  EXPECT_EQ(Long(*t, "@QUALIF_TPS", "F"), Ms("55.00"));
  EXPECT_EQ(Text(*t, "@QUALIF_PENALITE", "F"), "PF");
  EXPECT_EQ(Text(*t, "Critere", "F"), "");  // arrives without the qualification's stage

  // Same stage and qualification time: one number; then stage by stage.
  const struct {
    const char* code;
    int finalTps, finalClt;
    const char* medal;
  } cases[] = {
      {"A", 1, 1, "FINAL"},    {"B", 1, 1, "FINAL"},    {"C", 2, 3, "1/2 FINAL"},
      {"D", 3, 4, "1/4 FINAL"}, {"E", 4, 5, "QUALIF"},  {"F", 5, 6, "QUALIF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Long(*t, "@FINAL_TPS", c.code), c.finalTps);
    EXPECT_EQ(Long(*t, "Tps", c.code), c.finalTps);
    EXPECT_EQ(Long(*t, "@FINAL_CLT", c.code), c.finalClt);
    EXPECT_EQ(Long(*t, "Clt", c.code), c.finalClt);
    EXPECT_EQ(Medal(*t, c.code), c.medal);
  }
  EXPECT_EQ(Long(*t, "@QUALIF_CLT", "E"), 5);
  EXPECT_EQ(Long(*t, "@QUALIF_CLTC", "A"), 1);
  // No stage, a status as qualification time: that status.
  EXPECT_EQ(Long(*t, "@FINAL_TPS", "G"), -700);
  EXPECT_EQ(Long(*t, "Tps", "G"), -700);
  // A one-letter name without qualification goes with the cleaning; an
  // empty name always.
  EXPECT_EQ(RowOf(*t, "H"), -1);
  EXPECT_EQ(RowOf(*t, "N"), -1);
}

TEST_P(QualifFinals, SkiCrossNumbersEveryRowAndPutsTheDisqualifiedOut) {
  Race("FS", "SX", 1);
  Category("U16", "C", "T", 2000, 2020, 1);
  for (int i = 1; i <= 3; ++i) Entry("P" + std::to_string(i), i);
  Stage("P1", "A");
  Stage("P2", "A");
  Stage("P3", "B");
  Qualifier("P1", 1, Ms("50.00"));
  Qualifier("P2", 2, Ms("50.00"));
  Qualifier("P3", 3, Ms("52.00"));
  RunTime("P3", 1, ChronoDsq);
  auto t = Load(false);
  ASSERT_TRUE(t->ComputeQualifFinal(false));
  // Freestyle: a number each, the higher bib first.
  EXPECT_EQ(Long(*t, "@FINAL_TPS", "P2"), 1);
  EXPECT_EQ(Long(*t, "@FINAL_TPS", "P1"), 2);
  EXPECT_EQ(Long(*t, "@FINAL_TPS", "P3"), -900);
  EXPECT_EQ(Long(*t, "Tps", "P3"), -900);
  EXPECT_EQ(Long(*t, "@QUALIF_TPS", "P3"), ChronoDsq);
  EXPECT_TRUE(t->IsNull("@FINAL_CLT", RowOf(*t, "P3")));
  EXPECT_EQ(Long(*t, "@FINAL_CLT", "P1"), 2);
}

TEST_P(QualifFinals, ImportedResultsKeepTheirRanks) {
  Race("SB", "SBX", 1);
  Run({"Update Epreuve Set Info = 'XML'"});
  Entry("A", 1);
  Run({"Update Resultat Set Ordre_niveau = 3, Niveau = '250', Critere = 'A'"});
  Qualifier("A", 1, Ms("50.00"));
  auto t = Load(false);
  ASSERT_TRUE(t->ComputeQualifFinal(true));
  EXPECT_EQ(Long(*t, "@FINAL_CLT", "A"), 3);
  EXPECT_DOUBLE_EQ(t->GetDouble("@FINAL_PTS", RowOf(*t, "A")), 250.0);
  EXPECT_EQ(Medal(*t, "A"), "A");
  EXPECT_TRUE(t->IsNull("@QUALIF_TPS", RowOf(*t, "A")));
}

class ParallelFinals : public QualifFinals {
 protected:
  // K1 to K6 reached the finals (stages A, A, B, B, C, D); K7 was out in
  // the qualification, K8 has no run, K9 only a disqualification.
  void ParallelRace() {
    Race("SB", "PGS", 1);
    Category("U16", "C", "T", 2000, 2020, 1);
    const char* stages[] = {"A", "A", "B", "B", "C", "D"};
    for (int i = 1; i <= 9; ++i) {
      const std::string code = "K" + std::to_string(i);
      Entry(code, i);
      if (i <= 6) Stage(code, stages[i - 1]);
      if (i <= 7) RunTime(code, 101, Ms("58.20") + (i - 1) * 500);
      if (i <= 6) RunTime(code, 102, Ms("59.10") + (i - 1) * 500);
    }
    RunTime("K7", 102, ChronoDsq);
    RunTime("K9", 101, ChronoDsq);
  }
};

TEST_P(ParallelFinals, QualificationCascadeAndStages) {
  ParallelRace();
  auto t = Load(false);
  ASSERT_TRUE(t->ComputeQualifFinal(true));
  EXPECT_EQ(Long(*t, "Tps_chrono109", "K1"), Ms("117.30"));
  EXPECT_EQ(Long(*t, "Tps_chrono109", "K7"), ChronoDsq);  // run 102's status
  // Out in the qualification: after the finalists in cascade order; no
  // cascade rank: after every ranked rider.
  const int k7 = Long(*t, "@CASCADE_TIME_CLT", "K7");
  EXPECT_GE(k7, 1);
  EXPECT_EQ(Long(*t, "@FINAL_TPS", "K7"), k7 + 9999);
  EXPECT_EQ(Long(*t, "@FINAL_TPS", "K8"), 99999);
  EXPECT_EQ(Long(*t, "@FINAL_TPS", "K9"), 99999);
  EXPECT_GT(Long(*t, "@FINAL_CLT", "K8"), Long(*t, "@FINAL_CLT", "K7"));
  EXPECT_EQ(Long(*t, "Clt", "K7"), 7);
  // Without either qualification run: time and rank of run 101.
  EXPECT_EQ(Long(*t, "Tps", "K9"), ChronoDsq);
  EXPECT_EQ(Long(*t, "@FINAL_TPS2", "K9"), ChronoDsq);
  EXPECT_TRUE(t->IsNull("Clt", RowOf(*t, "K9")));

  const struct {
    const char* code;
    const char* medal;
  } labels[] = {{"K1", "FINAL"},     {"K2", "FINAL"},     {"K3", "1/2 FINAL"},
                {"K5", "1/4 FINAL"}, {"K6", "1/8 FINAL"}, {"K7", "QUALIF"}};
  for (const auto& l : labels) EXPECT_EQ(Medal(*t, l.code), l.medal) << l.code;

  // The reference stage belongs to each computation: another race of the
  // same run of the program starts from its own first stage.
  Stage("K5", "E");
  Stage("K6", "F");
  auto again = Load(false);
  ASSERT_TRUE(again->ComputeQualifFinal(true));
  EXPECT_EQ(Medal(*again, "K5"), "1/4 FINAL");
  EXPECT_EQ(Medal(*again, "K6"), "1/8 FINAL");
}

NIVALO_SQLITE_ONLY(QualifFinals);
NIVALO_SQLITE_ONLY(ParallelFinals);

TEST(ParallelStageLabel, RanksThenLettersAgainstTheReference) {
  char reference = 0;
  EXPECT_EQ(CSqlTableChrono::GetParallelStageLabel("C", 1, reference), "FINAL");
  EXPECT_EQ(CSqlTableChrono::GetParallelStageLabel("C", 4, reference), "1/2 FINAL");
  EXPECT_EQ(reference, 0);
  EXPECT_EQ(CSqlTableChrono::GetParallelStageLabel("", 5, reference), "QUALIF");
  EXPECT_EQ(CSqlTableChrono::GetParallelStageLabel("C", 5, reference), "1/4 FINAL");
  EXPECT_EQ(reference, 'C');
  EXPECT_EQ(CSqlTableChrono::GetParallelStageLabel("D", 9, reference), "1/8 FINAL");
  EXPECT_EQ(CSqlTableChrono::GetParallelStageLabel("B", 9, reference), "1/4 FINAL");
  EXPECT_EQ(CSqlTableChrono::GetParallelStageLabel("z", 9, reference), "1/1073741824 FINAL");
}

}  // namespace
