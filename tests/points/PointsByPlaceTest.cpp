// Points read from a grid of points per place (the race points of
// snowboard races and the challenge-grid columns), jumping points from the
// jump notes, and the speed of speed-run competitors.
#include "results/ComputedColumns.h"
#include "tests/results/ResultsFixture.h"

namespace {

class PointsByPlace : public ResultsTest {
 protected:
  // A grid row of the base's season.
  void Grid(const std::string& activite, const std::string& grille, int place, double points) {
    Run({"Insert Into Place_Valeur (Code_activite, Code_entite, Code_saison, Code_grille, Place, "
         "Valeur) Values ('" + activite + "', 'VSN', '" + base().GetCodeSaisonBase().str() + "', '" +
         grille + "', " + std::to_string(place) + ", " + std::to_string(points) + ")"});
  }
  // Finishers F1..Fn, F1 the fastest, and a disqualified D.
  void Finishers(int n) {
    for (int i = 1; i <= n; ++i) {
      const std::string code = "F" + std::to_string(i);
      Entry(code, i);
      RunTime(code, 1, Ms("50.00") + i * 100);
    }
    Entry("D", n + 1);
    RunTime("D", 1, -800);
  }
  bool IsNullPts(const CSqlTable& t, const char* column, const char* code) {
    return t.IsNull(column, RowOf(t, code));
  }
  double Pts(const CSqlTable& t, const char* column, const char* code) {
    return t.GetDouble(column, RowOf(t, code));
  }
};

TEST_P(PointsByPlace, NineTenthsOfTheFinishersScoreTheGridTimesThePenalty) {
  Race("SB", "GS", 1);
  Run({"Update Epreuve Set Penalite_appliquee = 1000"});
  Grid("SB", "SB_POINT", 1, 1000);
  Grid("SB", "SB_POINT", 2, 800);
  Grid("SB", "SB_POINT", 18, 120);
  Grid("SB", "SB_POINT", 19, 100);
  Grid("SB", "SB_POINT", 20, 90);
  Grid("SB", "SB_POINT", 9999, 5);  // not a default for the race points
  Finishers(20);
  auto t = Load();
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts", "F1"), 100.0);
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts", "F2"), 80.0);
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts", "F18"), 12.0);
  for (const char* none : {"F3", "F19", "F20", "D"}) EXPECT_TRUE(IsNullPts(*t, "Pts", none)) << none;

  // Without an applied penalty nobody scores.
  Run({"Update Epreuve Set Penalite_appliquee = null"});
  auto unpenalised = Load();
  EXPECT_TRUE(IsNullPts(*unpenalised, "Pts", "F1"));
}

TEST_P(PointsByPlace, TheScoringPlacesRoundNineTenthsUp) {
  struct Case {
    int finishers;
    const char* last;   // the last place that scores
    const char* first;  // the first that does not ("" when every one scores)
  } cases[] = {{10, "F9", "F10"}, {11, "F10", "F11"}, {1, "F1", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finishers);
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Discipline",
         "Delete From Resultat", "Delete From Resultat_Manche", "Delete From Place_Valeur"});
    Race("SB", "SL", 1);
    Run({"Update Epreuve Set Penalite_appliquee = 10000"});
    for (int place = 1; place <= 11; ++place) Grid("SB", "SB_POINT", place, 100 - place);
    Finishers(c.finishers);
    auto t = Load();
    EXPECT_FALSE(IsNullPts(*t, "Pts", c.last));
    if (*c.first) { EXPECT_TRUE(IsNullPts(*t, "Pts", c.first)); }
  }
}

TEST_P(PointsByPlace, ChallengeGridColumnsByOverallAndCategoryRank) {
  Race("ALP", "GS", 1, 1000);
  Category("U16", "C", "T", 2000, 2020, 1);
  Grid("CHA-CMB", "G1", 1, 100);
  Grid("CHA-CMB", "G1", 2, 80);
  Grid("CHA-CMB", "G1", 9999, 10);
  Grid("CHA-CMB", "G2", 1, 7);
  Finishers(3);
  auto t = Load();
  EXPECT_EQ(PrepareComputedField(*t, "@POINT_CLT_G1"), "@POINT_CLT_G1");
  EXPECT_EQ(t->GetLoadMessages(), "");
  EXPECT_DOUBLE_EQ(Pts(*t, "@POINT_CLT_G1", "F1"), 100.0);
  EXPECT_DOUBLE_EQ(Pts(*t, "@POINT_CLT_G1", "F2"), 80.0);
  EXPECT_DOUBLE_EQ(Pts(*t, "@POINT_CLT_G1", "F3"), 10.0);
  EXPECT_TRUE(IsNullPts(*t, "@POINT_CLT_G1", "D"));
  // A grid without a row for every place leaves the others empty.
  PrepareComputedField(*t, "@POINT_CLTC_G2");
  EXPECT_DOUBLE_EQ(Pts(*t, "@POINT_CLTC_G2", "F1"), 7.0);
  EXPECT_TRUE(IsNullPts(*t, "@POINT_CLTC_G2", "F2"));
  // Made once: asked again, the column stays as it is.
  t->SetDouble("@POINT_CLT_G1", RowOf(*t, "F1"), 1.5);
  EXPECT_FALSE(t->ComputePointClt("G1", false));
  EXPECT_DOUBLE_EQ(Pts(*t, "@POINT_CLT_G1", "F1"), 1.5);
}

TEST_P(PointsByPlace, JumpingPointsFromTheNotes) {
  Race("SAUT", "S", 2, 1000);
  Entry("A", 1);
  Entry("B", 2);
  Entry("C", 3);
  Entry("N", 4);
  auto t = Load(false);
  const int note = t->FindColumn("Note");
  const int note1 = t->FindColumn("Note1");
  t->SetDoubleAt(note, RowOf(*t, "A"), 120.5);
  t->SetDoubleAt(note, RowOf(*t, "B"), 110.0);
  t->SetNullAt(note, RowOf(*t, "C"));
  t->SetDoubleAt(note, RowOf(*t, "N"), -100000.0);  // no jump
  t->SetDoubleAt(note1, RowOf(*t, "A"), 50.0);
  t->SetDoubleAt(note1, RowOf(*t, "B"), 100.0);
  // The total reads "Note", a run its own note; always into "Pts".
  t->ComputePtsSaut(t->FindColumn("Tps"));
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts", "A"), 0.0);
  EXPECT_NEAR(Pts(*t, "Pts", "B"), (120.5 - 110.0) * 1000 / 120.5, 1e-9);
  EXPECT_TRUE(IsNullPts(*t, "Pts", "C"));
  EXPECT_TRUE(IsNullPts(*t, "Pts", "N"));
  t->ComputePtsSaut(t->FindColumn("Tps1"));
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts", "A"), 500.0);
  EXPECT_DOUBLE_EQ(Pts(*t, "Pts", "B"), 0.0);
  // A discipline without a factor gives no points.
  Run({"Update Discipline Set Facteur_f = null"});
  base().LoadDiscipline("SAUT", "VSN", "2027", "S");
  t->ComputePtsSaut(t->FindColumn("Tps1"));
  EXPECT_TRUE(IsNullPts(*t, "Pts", "B"));
}

TEST_P(PointsByPlace, SpeedOverTheSectionOfTheCompetitorsRace) {
  Race("SS", "KL", 1);
  Category("U16", "C", "T", 2009, 2010, 1);
  Run({"Update Epreuve Set Point_haut = 100",
       "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, "
       "Code_discipline, Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Distance, "
       "Point_haut) Values (1, 2, 'SS', 'VSN', '2027', 'KL', 'G', 'U16', 'T', 1, 'X', 200)"});
  // Each competitor's race as the results take it: the U16 race of distance
  // X for a U16 of distance X, the race of every category for the others.
  Entry("A", 1, "F", 2010);  // race 1 (no distance)
  Entry("B", 2, "F", 2010);  // race 2: distance X, U16
  Entry("C", 3, "F", 2012);  // race 2: distance X, of the category U16 by its code
  Entry("D", 4, "F", 2010, "U18");  // distance X, not U16: race 1's length
  Run({"Update Resultat Set Distance = 'X' Where Code_coureur In ('B', 'C', 'D')"});
  for (const char* code : {"A", "B", "C", "D"}) RunTime(code, 1, 3600);
  base().LoadCategories("SS", "VSN", "2027", "G");
  auto t = Load();
  EXPECT_DOUBLE_EQ(Pts(*t, "PtsClt", "A"), 100.0);
  EXPECT_EQ(Text(*t, "Medaille", "A"), "100.000");
  EXPECT_DOUBLE_EQ(Pts(*t, "PtsClt", "B"), 200.0);
  EXPECT_DOUBLE_EQ(Pts(*t, "PtsClt", "C"), 200.0);
  EXPECT_DOUBLE_EQ(Pts(*t, "PtsClt", "D"), 100.0);
}

NIVALO_SQLITE_ONLY(PointsByPlace);

}  // namespace
