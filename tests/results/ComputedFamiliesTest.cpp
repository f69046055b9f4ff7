// The computed-column families asked for by name: best and worst runs,
// gaps, competitor information, Nordic combined, intermediate times, race
// scores, group ranks, runs completed, relay passages and the cascade.
#include "results/ComputedColumns.h"
#include "tests/results/ResultsFixture.h"

namespace {

using Families = ResultsTest;

// A run row with its raw time and, when given, its penalty.
std::string RunRow(const std::string& code, int run, int ms, const std::string& penalite = "null") {
  // A time of 0 becomes SQL null, which is how a competitor without a time is entered. The penalty
  // is pasted into the statement as given, so a text has to bring its own quotes, as in
  // "'1-0-2-0'", while the default "null" stays bare.
  return "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono, "
         "Penalite, Rang) Values (1, '" + code + "', " + std::to_string(run) + ", " +
         (ms ? std::to_string(ms) : std::string("null")) + ", " + penalite + ", 1)";
}

// Folds "is null" into one number, so that a table of cases can expect a time, a state such as
// ChronoDsq or an empty cell in the same int64_t column.
int64_t Value(const CSqlTable& t, const char* column, const char* code) {
  const int row = ResultsTest::RowOf(t, code);
  return t.IsNull(column, row) ? INT64_MIN : t.GetLong(column, row);
}

// Has to stay equal to what Value returns for a null cell, or the cases expecting an empty cell
// fail.
constexpr int64_t kNull = INT64_MIN;

TEST_P(Families, BestAndWorstRunsOfATwoRunRace) {
  Race("ALP", "GS", 2, 1010);
  Category("U16", "C", "T", 2000, 2020, 1);
  Entry("A", 1, "F");
  Entry("B", 2, "F");
  Entry("C", 3, "M");
  Entry("E", 4, "M");
  // Four situations: A has two timed runs, B one timed run and a disqualification, C two runs
  // without a time, and E no run row at all. The cases below turn on the difference between C,
  // whose best time is a state, and E, whose best time is null.
  Run({RunRow("A", 1, Ms("65.20")), RunRow("A", 2, Ms("63.10")), RunRow("B", 1, Ms("63.10")),
       RunRow("B", 2, ChronoDsq), RunRow("C", 1, ChronoDsq), RunRow("C", 2, ChronoAbd)});
  auto t = Load();
  // One field of a family computes all of it.
  EXPECT_EQ(PrepareComputedField(*t, "@BEST_TIME_PTS"), "@BEST_TIME_PTS");
  // Each request names one column, yet the cases also read columns not asked for here, such as
  // @WORST_TIME_WORK and the _CLT ranks, which come with their family.
  for (const char* field : {"@WORST_TIME", "@DIFF_BESTWORST_TIME", "@BEST_2TIME"})
    PrepareComputedField(*t, field);
  // For A the best is 63.10, the worst 65.20, the difference 2.10 and the sum of two 128.30. The
  // work column holds 1000000 - 65200 = 934800, which turns the order round: the greatest worst
  // time gives the smallest value and so rank 1. B's single timed run is both best and worst, and
  // the difference expected there is 1, not 0. A sum of two runs needs two times, so B has none.
  struct Case {
    const char* column;
    const char* code;
    int64_t value;
  } cases[] = {
      {"@BEST_TIME", "A", Ms("63.10")},
      {"@WORST_TIME", "A", Ms("65.20")},
      {"@WORST_TIME_WORK", "A", 1000000 - Ms("65.20")},
      {"@DIFF_BESTWORST_TIME", "A", Ms("2.10")},
      {"@BEST_2TIME", "A", Ms("128.30")},
      {"@BEST_TIME", "B", Ms("63.10")},
      {"@WORST_TIME", "B", Ms("63.10")},
      {"@DIFF_BESTWORST_TIME", "B", 1},
      {"@BEST_2TIME", "B", kNull},
      {"@BEST_TIME", "C", ChronoDsq},
      {"@BEST_TIME", "E", kNull},
      {"@DIFF_BESTWORST_TIME", "C", kNull},
      // Ranks: a tie on the best run; the greatest worst time first.
      {"@BEST_TIME_CLT", "A", 1},
      {"@BEST_TIME_CLT", "B", 1},
      {"@BEST_TIME_CLT", "C", -1},
      {"@WORST_TIME_CLT", "A", 1},
      {"@WORST_TIME_CLT", "B", 2},
      {"@BEST_TIME_CLTC", "A", 1},
      {"@BEST_TIME_CLTC", "B", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Value(*t, c.column, c.code), c.value) << c.column << " " << c.code;
  // The points of the family are computed from its time.
  EXPECT_FALSE(t->IsNull("@BEST_TIME_PTS", RowOf(*t, "A")));

  // Asked again, nothing is computed even when the runs have changed.
  t->SetLong("Tps1", RowOf(*t, "A"), Ms("50.00"));
  // Run 1 of A is now 50.00, so a fresh sum would be 50.00 + 63.10 = 113.10. The false answer and
  // the unchanged 128.30 show that a column already present is left as it is.
  EXPECT_FALSE(RunComputedStep(*t, ComputedStep{ComputedOperation::ComputeBest2Time, "", "", ""}));
  EXPECT_EQ(Value(*t, "@BEST_2TIME", "A"), Ms("128.30"));
  // With recompute the best time is computed again in its columns.
  EXPECT_TRUE(t->ComputeBestTime(true));
  // The recompute reads the run columns of the table in memory, where 50.00 was set, and not the
  // database, which still holds 65.20.
  EXPECT_EQ(Value(*t, "@BEST_TIME", "A"), Ms("50.00"));
  EXPECT_FALSE(t->ComputeBest3Time());  // two runs only: created empty
  EXPECT_GE(t->FindColumn("@BEST_3TIME"), 0);

  // Run points, 0 included.
  t->SetDouble("Pts1", RowOf(*t, "A"), 0.0);
  t->SetDouble("Pts2", RowOf(*t, "A"), 12.5);
  // B keeps points in run 2 only: enough for a best (3.0, rank 2 behind A's 0.0), not for a sum of
  // two, which stays null. A's 0.0 has to count as real points, giving best 0.0 and sum 0.0 + 12.5
  // = 12.5.
  t->SetNull("Pts1", RowOf(*t, "B"));
  t->SetDouble("Pts2", RowOf(*t, "B"), 3.0);
  EXPECT_TRUE(t->ComputeBestPts());
  EXPECT_TRUE(t->ComputeBest2Pts());
  EXPECT_DOUBLE_EQ(t->GetDouble("@BEST_PTS", RowOf(*t, "A")), 0.0);
  EXPECT_DOUBLE_EQ(t->GetDouble("@BEST_2PTS", RowOf(*t, "A")), 12.5);
  EXPECT_TRUE(t->IsNull("@BEST_2PTS", RowOf(*t, "B")));
  EXPECT_EQ(Value(*t, "@BEST_PTS_CLT", "A"), 1);
  EXPECT_EQ(Value(*t, "@BEST_PTS_CLT", "B"), 2);
}

TEST_P(Families, BiathlonSkiTimeRemovesThePenaltyLoops) {
  Race("BIATH", "IND", 1);
  Entry("A", 1);
  Entry("B", 2);
  Entry("C", 3);
  // Misses 1, 0, 2, 0: three loops of 24 s.
  Run({RunRow("A", 1, 1000000, "'1-0-2-0'"), RunRow("B", 1, 950000, "'0'"), RunRow("C", 1, 0)});
  auto t = Load();
  PrepareComputedField(*t, "@ECART_SKI_BIATHLON1");
  // The gap was the field asked for, and the ski time it rests on is computed with it. A's three
  // loops take off 3 x 24000 = 72000, leaving 928000, so A passes B although A's raw time is
  // longer.
  EXPECT_EQ(Value(*t, "@TIME_SKI_BIATHLON1", "A"), 1000000 - 72000);
  EXPECT_EQ(Value(*t, "@TIME_SKI_BIATHLON1", "B"), 950000);
  EXPECT_EQ(Value(*t, "@ECART_SKI_BIATHLON1", "A"), kNull);  // the best: 0
  EXPECT_EQ(Value(*t, "@ECART_SKI_BIATHLON1", "B"), 950000 - 928000);
  // Without a raw time the gap is the state ChronoVide, which prints as nothing. It differs from
  // the leader's zero gap, which Value reports as kNull.
  EXPECT_EQ(Value(*t, "@ECART_SKI_BIATHLON1", "C"), ChronoVide);
  EXPECT_EQ(Text(*t, "@ECART_SKI_BIATHLON1", "C"), "");
  EXPECT_EQ(Value(*t, "@TIME_SKI_BIATHLON_CLT1", "A"), 1);
}

TEST_P(Families, GapsToTheLeadersBetweenRunsAndInPercent) {
  Race("ALP", "GS", 2, 0, "", "[P10]%-1h%-1m%2s.%2f");
  Category("U16", "C", "F", 2000, 2020, 1);
  Category("U18", "C", "M", 2000, 2020, 2);
  Entry("A", 1, "F", 2010, "U16");
  Entry("B", 2, "F", 2010, "U16");
  Entry("C", 3, "M", 2010, "U18");
  Entry("D", 4, "M", 2010, "U18");
  Entry("E", 5, "M", 2010, "U18");
  // A leads run 1, but B has the fastest run 2, so the run 1 gaps and the run 2 percentages are
  // measured from different competitors. C and E have no time in run 1, one by ChronoAbd and the
  // other by ChronoDsq.
  Run({RunRow("A", 1, Ms("61.00")), RunRow("A", 2, Ms("50.00")), RunRow("B", 1, Ms("62.50")),
       RunRow("B", 2, Ms("48.80")), RunRow("C", 1, ChronoAbd), RunRow("D", 1, Ms("63.00")),
       RunRow("D", 2, Ms("51.00")), RunRow("E", 1, ChronoDsq)});
  auto t = Load(true, 1);
  // "@ECART" alone is the current run's gap.
  EXPECT_EQ(PrepareComputedField(*t, "@ECART"), "@ECART1");
  PrepareComputedField(*t, "@ECART_CATEG1");
  PrepareComputedField(*t, "@ECART_ABS");
  EXPECT_TRUE(t->AddEcartPourcentageColumn("@ECART_PCT2", "Tps2"));
  // @ECART1 is measured from the fastest of the run, @ECART_CATEG1 from the fastest of the
  // competitor's own category: D is 2.00 behind A overall yet leads U18. @ECART_ABS is the
  // distance between a competitor's own two runs, 61.00 - 50.00 = 11.00 for A and 63.00 - 51.00 =
  // 12.00 for D, and the smallest ranks first. C, without two times, gets ChronoAbs there instead
  // of ChronoVide.
  struct Case {
    const char* column;
    const char* code;
    int64_t value;
  } cases[] = {
      {"@ECART1", "A", kNull},  // the leader: 0
      {"@ECART1", "B", Ms("1.50")},
      {"@ECART1", "C", ChronoVide},
      {"@ECART_CATEG1", "B", Ms("1.50")},
      {"@ECART_CATEG1", "D", kNull},  // the men's leader: 0
      {"@ECART_CATEG1", "E", ChronoVide},
      {"@ECART_ABS", "A", Ms("11.00")},
      {"@ECART_ABS", "B", Ms("13.70")},
      {"@ECART_ABS", "C", ChronoAbs},
      {"@ECART_ABS_CLT", "A", 1},
      {"@ECART_ABS_CLT", "D", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(Value(*t, c.column, c.code), c.value) << c.column << " " << c.code;
  // Both gaps read alike: signed, the disqualified's empty.
  for (const char* gap : {"@ECART1", "@ECART_CATEG1"}) {
    // Value sees the leader's zero gap as null, but its text still has to read "+0.00". The text
    // therefore tells a leader from a competitor without a time, whose gap prints empty.
    EXPECT_EQ(Text(*t, gap, "B"), "+1.50") << gap;
    EXPECT_EQ(Text(*t, gap, "A"), "+0.00") << gap;
  }
  EXPECT_EQ(Text(*t, "@ECART1", "C"), "");
  EXPECT_EQ(Text(*t, "@ECART_CATEG1", "E"), "");
  // 50.00 against the leader's 48.80: 2.46 %.
  EXPECT_NEAR(t->GetDouble("@ECART_PCT2", RowOf(*t, "A")), 2.459, 0.001);
  EXPECT_EQ(Text(*t, "@ECART_PCT2", "A"), "2.46%");
  EXPECT_TRUE(t->IsNull("@ECART_PCT2", RowOf(*t, "C")));
  // Missing time column or existing gap column: nothing.
  EXPECT_FALSE(t->AddEcartColumn("Tps9", "@ECART9"));
  // A refused call must leave no column behind, or a later request for @ECART9 would find one that
  // was never filled.
  EXPECT_LT(t->FindColumn("@ECART9"), 0);
  EXPECT_FALSE(t->AddEcartColumn("Tps1", "@ECART1"));
}

// The times print in hundredths, cut: 50.009 as 50.00 and 51.691 as
// 51.69; the gap reads 1.69, their difference, not the 1.682 cut to 1.68.
TEST_P(Families, AGapIsTheDifferenceOfTheTimesAsPrinted) {
  Race("ALP", "GS", 1, 0, "", "[P10]%-1h%-1m%2s.%2f");
  Category("U16", "C", "T", 2000, 2020, 1);
  Entry("A", 1, "F");
  Entry("B", 2, "F");
  Run({RunRow("A", 1, 50009), RunRow("B", 1, 51691)});
  auto t = Load(true, 1);
  // Both printed times are asserted first: the expected gap of 1.69 only means something while the
  // two times read 50.00 and 51.69.
  ASSERT_EQ(Text(*t, "Tps1", "A"), "50.00");
  ASSERT_EQ(Text(*t, "Tps1", "B"), "51.69");
  for (const char* field : {"@ECART1", "@ECART_CATEG1"}) {
    PrepareComputedField(*t, field);
    EXPECT_EQ(Text(*t, field, "B"), "+1.69") << field;
  }
}

TEST_P(Families, OnATableOfTwoRacesEveryGapIsFromItsOwnRace) {
  // Ladies' race 1 and men's race 2 of one event, loaded together.
  Race("ALP", "GS", 1);
  Category("U16", "C", "T", 2000, 2020, 1);
  Run({"Update Epreuve Set Sexe = 'F'",
       "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
       "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Distance) Values "
       "(1, 2, 'ALP', 'VSN', '2027', 'GS', 'G', '*', 'M', 1, '')"});
  Entry("A", 1, "F");
  Entry("B", 2, "F");
  Entry("C", 3, "M");
  Entry("D", 4, "M");
  // The men are faster than the ladies, so a leader taken over the whole table would show at once:
  // B would be 51.00 - 45.00 = 6.00 behind C instead of 1.00 behind A.
  Run({RunRow("A", 1, Ms("50.00")), RunRow("B", 1, Ms("51.00")), RunRow("C", 1, Ms("45.00")),
       RunRow("D", 1, Ms("46.50")),
       "Update Resultat_Manche Set Heure_depart = 36000000 Where Code_coureur = 'A'",
       "Update Resultat_Manche Set Heure_depart = 36030000 Where Code_coureur = 'B'",
       "Update Resultat_Manche Set Heure_depart = 39600000 Where Code_coureur = 'C'",
       "Update Resultat_Manche Set Heure_depart = 39630000 Where Code_coureur = 'D'"});
  auto t = Load(true, 1);
  for (const char* field : {"@ECART1", "@ECART_CATEG1", "@HEUREDEPART_ECART1"}) PrepareComputedField(*t, field);
  EXPECT_TRUE(t->AddEcartPourcentageColumn("@ECART_PCT1", "Tps1"));
  // Start gaps follow the same rule: D starts 39630000 - 39600000 = 30000 after C, not 3630000
  // after A. The first starter's gap is read as a plain 0 here, whereas a leader's time gap of
  // zero is read as kNull.
  struct Case {
    const char* column;
    const char* code;
    int64_t value;
  } cases[] = {
      {"@ECART1", "A", kNull},  // each race's leader: 0
      {"@ECART1", "B", Ms("1.00")},
      {"@ECART1", "C", kNull},
      {"@ECART1", "D", Ms("1.50")},
      {"@ECART_CATEG1", "A", kNull},
      {"@ECART_CATEG1", "B", Ms("1.00")},
      {"@ECART_CATEG1", "D", Ms("1.50")},
      {"@HEUREDEPART_ECART1", "A", 0},
      {"@HEUREDEPART_ECART1", "B", 30000},
      {"@HEUREDEPART_ECART1", "C", 0},
      {"@HEUREDEPART_ECART1", "D", 30000},
  };
  for (const Case& c : cases) EXPECT_EQ(Value(*t, c.column, c.code), c.value) << c.column << " " << c.code;
  // 1.00 on A's 50.00 is 2.00 %, and 1.50 on C's 45.00 is 3.33 %. Each percentage is divided by
  // the time of its own race's leader.
  EXPECT_EQ(Text(*t, "@ECART_PCT1", "B"), "2.00%");
  EXPECT_EQ(Text(*t, "@ECART_PCT1", "D"), "3.33%");
}

TEST_P(Families, StartGapsAndAStartListNotReady) {
  Race("FOND", "IND", 1);
  Entry("A", 1);
  Entry("B", 2);
  Entry("C", 3);
  Run({"Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Heure_depart) Values "
       "(1, 'A', 1, 36000000), (1, 'B', 1, 36030000), (1, 'C', 1, null)"});
  auto t = Load(false);
  EXPECT_EQ(PrepareComputedField(*t, "@HEUREDEPART_ECART"), "@HEUREDEPART_ECART1");
  // One competitor without a start time: the gaps from A's 10h00:00, none for C.
  EXPECT_EQ(Value(*t, "@HEUREDEPART_ECART1", "B"), 30000);
  EXPECT_EQ(Value(*t, "@HEUREDEPART_ECART1", "A"), 0);
  const int c = t->FindRow(t->FindColumn("Code_coureur"), "C");
  // Without this stop a row not found would hand a negative index to IsNull, and the check that C
  // has no gap would prove nothing.
  ASSERT_GE(c, 0);
  EXPECT_TRUE(t->IsNull("@HEUREDEPART_ECART1", c));

  auto empty = MemoryTable({"Heure_depart1:t"});
  TestUser user;
  // The message has to be announced before the call that raises it. With no row at all the method
  // warns and answers false, but the column is created all the same, as the last check shows.
  user.Expect(IDOK, "Liste de Départ non prête ! "_w);
  EXPECT_FALSE(empty.AddHeureDepartEcartColumn("@HEUREDEPART_ECART1", "Heure_depart1"));
  EXPECT_GE(empty.FindColumn("@HEUREDEPART_ECART1"), 0);
}

TEST_P(Families, CompetitorInformationIsReadOncePerTable) {
  Race("ALP", "GS", 1);
  // The season and the list number both feed later values: ages are counted from 2021, and a field
  // without a list number, such as @PTS_SL, reads list 27, while @CLT_GS_30 names list 30 itself.
  // FIS9 reaches a club only by way of Correspondance, through VSN100 to club 7.
  Run({"Update Evenement Set Code_saison = '2021', Code_liste = 27",
       "Insert Into Comite (Code, Numero, Libelle, Nom) Values ('AP', 3, 'Alpes', 'Comite des Alpes')",
       "Insert Into Club (Matric, Code_comite, Code_club, Nom_reduit, Nom_complet) Values "
       "(12, 'AP', '12', 'SC ALPES', 'Ski Club des Alpes'), (7, 'AP', '7', 'CS MONT', 'Club du Mont')",
       "Insert Into Coureur (Code_coureur, Nom, Code_club) Values ('VSN100', 'X', '7')",
       "Insert Into Correspondance (Code1, Code2) Values ('FIS9', 'VSN100')",
       "Insert Into Classement_Coureur (Code_coureur, Type_Classement, Code_liste, Pts, Clt, Pen) Values "
       "('VSN1', 'SL', 27, 12.5, 4, 1.5), ('VSN1', 'GS', 30, 20, 9, null)"});
  Entry("VSN1", 1, "F", 2010);
  Entry("FIS9", 2, "M", 2008);
  Entry("VSN2", 3, "M", 2012);
  Run({"Update Resultat Set Comite = 'AP', Club = 'SC ALPES' Where Code_coureur = 'VSN1'",
       "Update Resultat Set Comite = 'XX', Club = 'Inconnu' Where Code_coureur = 'FIS9'"});
  auto t = Load(false);
  // Counted after the load, so that only the statements sent for the computed fields fall under
  // the limit below.
  const size_t before = Sent().size();
  for (const char* field : {"@LABELCLUB", "@LABELCOMITE", "@PTS_SL", "@CLT_GS_30", "@PEN_SL", "@AGE"})
    PrepareComputedField(*t, field);
  EXPECT_EQ(Text(*t, "@LABELCLUB", "VSN1"), "Ski Club des Alpes");
  EXPECT_EQ(Long(*t, "@NUMCLUB", "VSN1"), 12);
  // The number is held as the integer 12 and padded by its format to five digits; the committee's
  // number 3 is padded to two.
  EXPECT_EQ(Text(*t, "@NUMCLUB", "VSN1"), "00012");
  // Not a known short name: the club of the federation record.
  EXPECT_EQ(Text(*t, "@LABELCLUB", "FIS9"), "Club du Mont");
  EXPECT_EQ(Text(*t, "@NOMREDUITCLUB", "FIS9"), "CS MONT");
  EXPECT_TRUE(t->IsNull("@LABELCLUB", RowOf(*t, "VSN2")));
  EXPECT_EQ(Text(*t, "@LABELCOMITE", "VSN1"), "Comite des Alpes");
  EXPECT_EQ(Text(*t, "@NUMCOMITE", "VSN1"), "03");
  EXPECT_TRUE(t->IsNull("@LABELCOMITE", RowOf(*t, "FIS9")));
  EXPECT_DOUBLE_EQ(t->GetDouble("@PTS_SL", RowOf(*t, "VSN1")), 12.5);
  EXPECT_TRUE(t->IsNull("@PTS_SL", RowOf(*t, "FIS9")));
  EXPECT_EQ(Long(*t, "@CLT_GS_30", "VSN1"), 9);
  // The list's penalty flag is a text, copied as it stands.
  EXPECT_EQ(Text(*t, "@PEN_SL", "VSN1"), "1.5");
  EXPECT_EQ(Long(*t, "@AGE", "VSN1"), 11);
  // One statement per source table, whatever the number of competitors.
  if (IsSqlite()) { EXPECT_LE(Sent().size() - before, 7u); }
  // Asked again without recompute, the age keeps its values.
  t->SetLong("An", RowOf(*t, "VSN1"), 2000);
  // The birth year is now 2000, but the column exists and keeps 2021 - 2010 = 11. Only the
  // explicit recompute below gives 2021 - 2000 = 21.
  PrepareComputedField(*t, "@AGE");
  EXPECT_EQ(Long(*t, "@AGE", "VSN1"), 11);
  EXPECT_TRUE(t->ComputeAge(true));
  EXPECT_EQ(Long(*t, "@AGE", "VSN1"), 21);
}

TEST_P(Families, NordicCombinedParts) {
  Race("CN", "IND", 1);
  // B skis faster than A, 1460000 against 1500000, but starts 90000 later. The cross-country time
  // counts from the first start, so B's becomes 1460000 + 90000 = 1550000 and A wins by 50000.
  Run({"Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Point_suppl) Values (1, 1, 15)",
       "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono, Heure_depart) "
       "Values (1, 'A', 1, 1500000, 36000000), (1, 'B', 1, 1460000, 36090000)"});
  Entry("A", 1);
  Entry("B", 2);
  auto t = Load();
  base().LoadEpreuvesNordique(1);
  PrepareComputedField(*t, "@CN_FOND_TIME");
  EXPECT_EQ(Value(*t, "@CN_FOND_TIME", "A"), 1500000);
  EXPECT_EQ(Value(*t, "@CN_FOND_TIME", "B"), 1550000);
  // The result is also written over Tps and Clt, so whatever reads the general time and rank after
  // this step sees the cross-country result.
  EXPECT_EQ(Value(*t, "Tps", "B"), 1550000);
  EXPECT_EQ(Value(*t, "Clt", "A"), 1);
  EXPECT_EQ(Value(*t, "Clt", "B"), 2);
  EXPECT_EQ(Value(*t, "@ECART_CN_FOND_TIME", "B"), 50000);

  // The jump marks as times, set in the marks column of the jumps.
  auto u = Load();
  base().LoadEpreuvesNordique(1);
  const int note = u->FindColumn("Note");
  ASSERT_GE(note, 0);
  u->SetDoubleAt(note, RowOf(*u, "A"), 110.5);
  u->SetDoubleAt(note, RowOf(*u, "B"), 120.5);
  PrepareComputedField(*u, "@ECART_CN_SAUT_TIME");
  // The mark is turned into a value that sorts like a time, best mark first: 100000 - 10 x 120.5 =
  // 98795 for B and 100000 - 10 x 110.5 = 98895 for A.
  EXPECT_EQ(Value(*u, "@CN_SAUT_TIME", "B"), 98795);
  EXPECT_EQ(Value(*u, "@CN_SAUT_TIME", "A"), 98895);
  EXPECT_EQ(Value(*u, "@CN_SAUT_TIME_CLT", "B"), 1);
  EXPECT_EQ(Value(*u, "Clt", "B"), 1);
  // The gap comes from the marks, not from the two values above, which are only 100 apart. Ten
  // points at 15 points a minute make 40 seconds, or 40000.
  EXPECT_EQ(Value(*u, "@ECART_CN_SAUT_TIME", "A"), 40000);
  EXPECT_EQ(Value(*u, "@ECART_CN_SAUT_TIME", "B"), kNull);

  // Mass start: a gap of 1:30.0 at 15 points a minute.
  auto v = Load();
  v->SetLong("Tps1", RowOf(*v, "A"), 1550000);
  v->SetLong("Tps1", RowOf(*v, "B"), 1460000);
  EXPECT_TRUE(v->ComputePointSautMassStartCn());
  // A is 90000 behind, 1.5 minutes, so 1.5 x 15 = 22.5 points, negative because they are lost. The
  // leader has 0.0.
  EXPECT_DOUBLE_EQ(v->GetDouble("@POINT_SAUT_MASS_START_CN", RowOf(*v, "A")), -22.5);
  EXPECT_DOUBLE_EQ(v->GetDouble("@POINT_SAUT_MASS_START_CN", RowOf(*v, "B")), 0.0);
  EXPECT_FALSE(v->ComputePointSautMassStartCn());
}

TEST_P(Families, IntermediateTimesAndSections) {
  Race("ALP", "GS", 1);
  Entry("A", 1);
  Entry("B", 2);
  Entry("C", 3);
  Run({RunRow("A", 1, 60000), RunRow("B", 1, 61000), RunRow("C", 1, 62000),
       "Insert Into Resultat_Inter (Code_evenement, Code_coureur, Code_manche, Code_inter, Tps_chrono) "
       "Values (1, 'A', 1, 1, 20000), (1, 'A', 1, 2, 40000), (1, 'B', 1, 1, 20000), "
       "(1, 'B', 1, 2, 39000), (1, 'C', 1, 1, 19000)"});
  auto t = Load();
  t->InitInter(-1);
  t->InitInter(1);  // again: no duplicate columns
  for (const char* s : {"", "_M1"}) {
    SCOPED_TRACE(s);
    // The string returned lives until the end of the full expression, so its c_str() is valid
    // inside the call that uses it but must not be kept in a variable.
    auto c = [&](const char* name) { return std::string(name) + s; };
    EXPECT_EQ(Value(*t, c("Inter2").c_str(), "B"), 39000);
    EXPECT_EQ(Value(*t, c("I2-I1").c_str(), "A"), 20000);
    EXPECT_EQ(Value(*t, c("Fin-I2").c_str(), "B"), 22000);
    // C has passed point 1 only. Its second point, the section that needs it and the rank there
    // all stay null, rather than taking a state or a last place.
    EXPECT_EQ(Value(*t, c("Inter2").c_str(), "C"), kNull);
    EXPECT_EQ(Value(*t, c("I2-I1").c_str(), "C"), kNull);
    EXPECT_EQ(Value(*t, c("CltI2").c_str(), "C"), kNull);
    EXPECT_EQ(Value(*t, c("CltI2").c_str(), "B"), 1);
    EXPECT_EQ(Value(*t, c("CltI2").c_str(), "A"), 2);
    // A tie at point 1: two consecutive ranks.
    EXPECT_EQ(Value(*t, c("CltI1").c_str(), "C"), 1);
    // Either of the two may come first, so the sum is checked: 2 + 3 = 5. A shared rank would give
    // 4. This differs from the best-run ranks, where a tie gives both competitors 1.
    EXPECT_EQ(Value(*t, c("CltI1").c_str(), "A") + Value(*t, c("CltI1").c_str(), "B"), 5);
    EXPECT_EQ(Value(*t, c("CltFin-I2").c_str(), "A"), 1);
  }
  // FindColumn would be content with one match, so the names are counted to catch a second Inter1
  // added by the repeated InitInter.
  int inter1 = 0;
  for (int i = 0; i < t->GetNbColumns(); ++i) inter1 += t->GetColumnNameAt(i) == "Inter1";
  EXPECT_EQ(inter1, 1);
}

TEST_P(Families, MarksPerformancesOpenScoresAndSpeed) {
  Race("ALP", "GS", 1, 1010);
  Run({"Update Epreuve Set Penalite_appliquee = 25", "Update Evenement Set Cout_engagement = '1200'"});
  Entry("A", 1);
  Entry("B", 2);
  Run({RunRow("A", 1, 60000), RunRow("B", 1, 61000), "Update Resultat Set Point = 40"});
  auto t = Load();
  t->SetDouble("Pts", RowOf(*t, "A"), 12.4);
  t->SetDouble("Pts", RowOf(*t, "B"), 30.0);
  PrepareComputedField(*t, "@NOTE");
  PrepareComputedField(*t, "@PERF_CLT");
  PrepareComputedField(*t, "@VITESSE");
  // The mark adds the applied penalty to the race points: 12.4 + 25 = 37.4. The performance then
  // takes off the competitor's own 40 points, giving -2.6, and the lowest ranks first.
  EXPECT_NEAR(t->GetDouble("@NOTE", RowOf(*t, "A")), 37.4, 1e-9);
  EXPECT_NEAR(t->GetDouble("@PERF", RowOf(*t, "A")), -2.6, 1e-9);
  EXPECT_EQ(Long(*t, "@PERF_CLT", "A"), 1);
  // 1200 covered in 60.000 s is 20 a second, times 3.6 gives 72.
  EXPECT_EQ(Text(*t, "@VITESSE", "A"), "72.000");

  // Open scores from the best-run points.
  ASSERT_TRUE(t->ComputeBestTime(false));
  const int best = t->FindColumn("@BEST_TIME_PTS");
  // These two values sit on either side of the limit: 65.0 still earns a score and 65.01 earns
  // none. They are set by hand, so ComputeBestTime has to have created the column first.
  t->SetDoubleAt(best, RowOf(*t, "A"), 65.0);
  t->SetDoubleAt(best, RowOf(*t, "B"), 65.01);
  EXPECT_TRUE(t->ComputePointOpen());
  EXPECT_EQ(Text(*t, "@POINT_OPEN_VSN", "A"), "485.00");
  EXPECT_TRUE(t->IsNull("@POINT_OPEN_VSN", RowOf(*t, "B")));

  // Without an applied penalty or a course length: empty.
  Run({"Update Epreuve Set Penalite_appliquee = null", "Update Evenement Set Cout_engagement = null"});
  // Loaded again, since the first table already holds filled columns. Both computations still
  // answer true: the columns are made, only their cells are empty.
  auto u = Load();
  EXPECT_TRUE(u->ComputeNote());
  EXPECT_TRUE(u->ComputeVitesse());
  EXPECT_TRUE(u->IsNull("@NOTE", 0));
  EXPECT_TRUE(u->IsNull("@VITESSE", 0));
}

TEST_P(Families, GroupRanksGatherTheRowsOfEachGroup) {
  Race("ALP", "GS", 1);
  const char* rows[][3] = {{"A1", "A", "60000"}, {"B1", "B", "59000"}, {"A2", "A", "58000"},
                           {"B2", "B", "0"},     {"A3", "A", "61000"}};
  for (auto& r : rows) {
    Entry(r[0], static_cast<int>(&r - rows) + 1);
    // The group is set by an update, so Entry has to have inserted the competitor first. B2's "0"
    // turns into a null time through RunRow.
    Run({std::string("Update Resultat Set Groupe = '") + r[1] + "' Where Code_coureur = '" + r[0] + "'",
         RunRow(r[0], 1, std::stoi(r[2]))});
  }
  auto t = Load();
  // By bib the rows stand A1, B1, A2, B2, A3, with the groups interleaved, so the order expected
  // below can only come from the ranking itself.
  t->Sort("Dossard");
  EXPECT_FALSE(t->ComputeGroupClt("@X", "Nothing", "Tps"));
  PrepareComputedField(*t, "@GROUPE_CLT_Tps");
  // Rows are read by position, because the computation also moves them: group A by time (58000,
  // 60000, 61000), then group B, where B2 has no time, comes last and is ranked -1. The ranks
  // start again at 1 in each group.
  const char* order[] = {"A2", "A1", "A3", "B1", "B2"};
  const int ranks[] = {1, 2, 3, 1, -1};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(t->GetString("Code_coureur", i), order[i]) << i;
    EXPECT_EQ(t->GetLong("@GROUPE_CLT_Tps", i), ranks[i]) << i;
  }
}

TEST_P(Families, RunsCompletedAndSpeedPoints) {
  Race("SS", "KL", 3, 500);
  Category("U16", "C", "T", 2000, 2020, 1);
  Entry("A", 1, "F", 2010, "U16");
  Entry("B", 2, "F", 2010, "U16");
  Entry("C", 3, "M", 2010, "U18");
  Entry("D", 4, "M", 2010, "U18");
  Run({"Update Epreuve Set Code_categorie = 'U16'",
       RunRow("A", 1, 10000), RunRow("A", 2, 10000), RunRow("A", 3, 9000),
       RunRow("B", 1, 10000), RunRow("B", 2, 10000), RunRow("B", 3, 9500),
       RunRow("C", 1, ChronoDsq), RunRow("C", 2, 10000),
       RunRow("D", 1, 10000)});
  auto t = Load(false);
  // Speeds of the runs (km/h) are the run rank points.
  const double speeds[][3] = {{100, 90, 80}, {80, 70, 60}, {0, 0, 0}, {0, 0, 0}};
  const char* codes[] = {"A", "B", "C", "D"};
  // The speeds have to be in place before ComputeRunOk, which takes each competitor's best one for
  // the points.
  for (int i = 0; i < 4; ++i)
    for (int n = 1; n <= 3; ++n)
      t->SetDouble(("PtsClt" + std::to_string(n)).c_str(), RowOf(*t, codes[i]), speeds[i][n - 1]);
  t->ComputeRunOk();
  EXPECT_EQ(Long(*t, "@RUN_OK", "A"), 3);
  // C's disqualification in run 1 does not lower the count once run 2 has a time: 2 is expected,
  // not 1.
  EXPECT_EQ(Long(*t, "@RUN_OK", "C"), 2);
  EXPECT_EQ(Long(*t, "@RUN_OK", "D"), 1);
  // Three runs each: the run-3 raw time decides.
  EXPECT_EQ(Long(*t, "@RUN_CLT", "A"), 1);
  EXPECT_EQ(Long(*t, "@RUN_CLT", "B"), 2);
  EXPECT_EQ(Long(*t, "@RUN_CLT", "C"), 3);
  EXPECT_NEAR(t->GetDouble("Pts", RowOf(*t, "A")), 0.0, 1e-9);
  // With best speeds of 100 for A and 80 for B and the race's factor of 500, B gets 500 x (100 -
  // 80) / 80 = 125 points.
  EXPECT_NEAR(t->GetDouble("Pts", RowOf(*t, "B")), 125.0, 1e-9);
  // A best speed of 0 beside a positive one: no points, not a division by zero.
  EXPECT_TRUE(t->IsNull("Pts", RowOf(*t, "C")));
  // The race of category U16 ranks its own competitors, by the table's "Categ".
  EXPECT_EQ(Long(*t, "Cltc_best", "A"), 1);
  EXPECT_EQ(Long(*t, "Cltc_best", "B"), 2);
}

// The best-run rank within each race takes the race each competitor
// belongs to: the ladies' race of every category ranks its own, the U16
// race its own, whoever fits both ranked in the U16 race alone.
TEST_P(Families, TheBestRunRankWithinEachRaceOfTheEvent) {
  Race("SS", "KL", 1, 500);
  Category("U16", "C", "T", 2000, 2020, 1);
  Run({"Update Epreuve Set Sexe = 'F'",
       "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
       "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Distance) Values "
       "(1, 2, 'SS', 'VSN', '2027', 'KL', 'G', 'U16', 'T', 1, '')"});
  Entry("A", 1, "F", 2010, "U16");
  Entry("B", 2, "F", 2008, "U18");
  Entry("C", 3, "M", 2010, "U16");
  Entry("E", 5, "F", 2008, "U18");
  Run({RunRow("A", 1, 10000), RunRow("B", 1, 11000), RunRow("C", 1, 9000), RunRow("E", 1, 12000)});
  auto t = Load(false);
  // A fits the ladies' race as well as the U16 race. Ranked in U16 she is second to C, 90 against
  // 100, which leaves B and E first and second among the ladies. Counted there too, she would push
  // B down to 2.
  const std::pair<const char*, double> speeds[] = {{"A", 90}, {"B", 80}, {"C", 100}, {"E", 70}};
  for (const auto& [code, speed] : speeds) t->SetDouble("PtsClt1", RowOf(*t, code), speed);
  t->ComputeRunOk();
  EXPECT_EQ(Long(*t, "Cltc_best", "C"), 1);
  EXPECT_EQ(Long(*t, "Cltc_best", "A"), 2);
  EXPECT_EQ(Long(*t, "Cltc_best", "B"), 1);
  EXPECT_EQ(Long(*t, "Cltc_best", "E"), 2);
  // No @RACE column may remain in the table once the ranks are done.
  EXPECT_LT(t->FindColumn("@RACE"), 0);
}

// The points of the current race's run: race 2's run 1 has three, race
// 1's none (two by default).
TEST_P(Families, TheIntermediatePointsAreThoseOfTheCurrentRace) {
  Race("ALP", "GS", 1);
  Entry("A", 1);
  Run({"Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
       "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Distance) Values "
       "(1, 2, 'ALP', 'VSN', '2027', 'GS', 'G', '*', 'T', 1, '')",
       "Insert Into Epreuve_Alpine_Manche (Code_evenement, Code_epreuve, Code_manche, Nb_temps_inter) Values "
       "(1, 2, 1, 3)",
       RunRow("A", 1, 60000)});
  auto t = Load();
  // Rows count from 0, so this makes race 2 the current one. It has to precede InitInter, which
  // takes the number of points from the current race: with race 1's default of two there would be
  // no Inter3.
  base().GetTable("Epreuve")->LoadRow(1);
  t->InitInter(1);
  EXPECT_GE(t->FindColumn("Inter3"), 0);
  EXPECT_GE(t->FindColumn("Fin-I3"), 0);
}

TEST_P(Families, RelayPassagesAndCumulatedTimes) {
  Race("FOND", "REL", 1, 0, "R");
  Entry("EQU1", 1, "M", 2000, "SEN");
  Entry("EQU2", 2, "M", 2000, "SEN");
  // EQU2 has legs A and C but no B, which breaks its chain of cumulated times after the first leg.
  Run({"Insert Into Resultat_Equipe (Code_evenement, Code_coureur, Numero, Tps_chrono) Values "
       "(1, 'EQU1', 'A', 1800000), (1, 'EQU1', 'B', 1860000), "
       "(1, 'EQU2', 'A', 1700000), (1, 'EQU2', 'C', 1000000)"});
  auto t = Load(false);
  PrepareComputedField(*t, "@PASSAGE_CUMULB_TIME");
  EXPECT_EQ(Value(*t, "@PASSAGE_CUMULB_TIME", "EQU1"), 3660000);
  // The ranking key puts the legs covered ahead of the time: 36000000 is ten hours, multiplied by
  // 8 after two legs and by 9 after one. EQU1, with 3660000 over two legs, therefore ranks before
  // EQU2, with 1700000 over one, as any cumulated time under ten hours cannot make up for a leg.
  EXPECT_EQ(Value(*t, "@PASSAGE_CUMUL_TIME", "EQU1"), 8LL * 36000000 + 3660000);
  // No leg B: absent there, the key stays at leg A, later legs do not add up.
  EXPECT_EQ(Value(*t, "@PASSAGEB_TIME", "EQU2"), ChronoAbs);
  EXPECT_EQ(Value(*t, "@PASSAGE_CUMULB_TIME", "EQU2"), ChronoAbs);
  EXPECT_EQ(Value(*t, "@PASSAGE_CUMUL_TIME", "EQU2"), 9LL * 36000000 + 1700000);
  // With leg B absent nothing is carried over: leg C's cumulated time is just its own 1000000.
  EXPECT_EQ(Value(*t, "@PASSAGE_CUMULC_TIME", "EQU2"), 1000000);
  EXPECT_EQ(Value(*t, "@PASSAGE_CUMUL_TIME_CLT", "EQU1"), 1);
  EXPECT_EQ(Value(*t, "@PASSAGEA_TIME_CLT", "EQU2"), 1);
  EXPECT_FALSE(t->ComputePassageTimes());
}

TEST_P(Families, LegsFromTheTimingImpulses) {
  Race("ALP", "PASSAGE", 1);
  Entry("A", 12);
  // The impulse's bib joins the number and the leg letter, so '12A' is leg A of bib 12. Origine D
  // marks the start and A the arrival: leg A lasts 36050000 - 36000000 = 50000. Bib 7 belongs to
  // no competitor entered here.
  Run({"Insert Into Resultat_Chrono (Code_evenement, Reserve, Dossard, Origine, Heure) Values "
       "(1, 1, '12A', 'D', 36000000), (1, 2, '12A', 'A', 36050000), (1, 3, '12B', 'D', 36100000), "
       "(1, 4, '12B', 'A', 36090000), (1, 5, '7A', 'D', 1)"});
  auto t = Load(false);
  EXPECT_TRUE(t->ComputePassageTimes());
  EXPECT_EQ(Value(*t, "@PASSAGEA_TIME", "A"), 50000);
  EXPECT_EQ(Value(*t, "@PASSAGEB_TIME", "A"), kNull);  // arrival before the start
  EXPECT_EQ(Value(*t, "@PASSAGE_BEST_TIME", "A"), 50000);
  // The impulses used are gone from the cached table.
  EXPECT_EQ(base().GetTable("Resultat_Chrono")->GetNbRows(), 1);
}

TEST_P(Families, CascadeOfRuns) {
  Race("ALP", "SL", 3);
  Entry("A", 1);
  Entry("B", 2);
  Entry("C", 3);
  Run({RunRow("A", 1, 50000), RunRow("A", 2, 51000), RunRow("B", 1, 49000), RunRow("B", 2, 52000),
       RunRow("B", 3, 53000), RunRow("C", 1, ChronoDsq)});
  auto t = Load(false);
  PrepareComputedField(*t, "@CASCADE_TIME");
  // The time is that of the last run timed, plus 10000000 for a run not reached. A stopped after
  // run 2 of 3, so 10051000 places A behind B's 53000, whatever the times of the runs themselves.
  // C keeps the disqualification as its value and is ranked -1.
  EXPECT_EQ(Value(*t, "@CASCADE_TIME", "A"), 51000 + 10000000);
  EXPECT_EQ(Value(*t, "@CASCADE_TIME", "B"), 53000);
  EXPECT_EQ(Value(*t, "@CASCADE_TIME", "C"), ChronoDsq);
  EXPECT_EQ(Value(*t, "@CASCADE_TIME_CLT", "B"), 1);
  EXPECT_EQ(Value(*t, "@CASCADE_TIME_CLT", "A"), 2);
  EXPECT_EQ(Value(*t, "@CASCADE_TIME_CLT", "C"), -1);
  EXPECT_EQ(t->GetFormat("Tps_chrono2").Right(6), "%vide0");
}

// The TEST_P bodies above run only through this instantiation, which names SQLite as the single
// engine.
INSTANTIATE_TEST_SUITE_P(Engines, Families, ::testing::Values(Engine::Sqlite), EngineName);

}  // namespace
