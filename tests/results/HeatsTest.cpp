// Knock-out heats: rounds computed from the seeding and the heat places,
// written back to Resultat_Manche, lanes, and the table of the current run.
#include <map>
#include <memory>
#include <string>

#include "platform/Profile.h"
#include "tests/results/ResultsFixture.h"

namespace {

class Heats : public ResultsTest {
 protected:
  // A ski cross of `riders` seeded riders "S<seed>" (bib = seed), with the
  // run rows of each round: seed -> place in the heat (0: no time).
  void Field(int riders, int rounds, const std::vector<std::map<int, int>>& places,
             const std::string& activite = "FS", const std::string& discipline = "SX") {
    Race(activite, discipline, rounds);
    Category("U16", "C", "T", 2000, 2020, 1);
    for (int s = 1; s <= riders; ++s) Entry(Code(s), s, "F", 2010, "U16", "", std::to_string(s));
    for (size_t n = 0; n < places.size(); ++n)
      for (const auto& [seed, place] : places[n]) RunTime(Code(seed), n + 1, place * 1000);
  }

  static std::string Code(int seed) { return "S" + std::to_string(seed); }

  // Rang, Medaille and Info of a stored run row, "-" when there is none.
  std::string Stored(int seed, int round) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(
        ("Select Rang, Medaille, Info From Resultat_Manche Where Code_evenement = 1 And Code_manche = " +
         std::to_string(round) + " And Code_coureur = '" + Code(seed) + "'")
            .c_str()));
    if (!t || t->GetNbRows() != 1) return "-";
    std::string text;
    for (int c = 0; c < 3; ++c) {
      if (c) text += "/";
      text += t->IsNullAt(c, 0) ? "null" : t->GetStringAt(c, 0).str();
    }
    return text;
  }

  // Duel/Couloir/Rang of round n of a seed in the table.
  static std::string Slot(const CSqlTable& t, int seed, int n) {
    const int row = RowOf(t, Code(seed).c_str());
    const std::string r = std::to_string(n);
    return std::to_string(t.GetLong(("Duel" + r).c_str(), row)) + "/" +
           std::to_string(t.GetLong(("Couloir" + r).c_str(), row)) + "/" +
           std::to_string(t.GetLong(("Rang" + r).c_str(), row));
  }

  // Sixteen riders over three rounds. Round 1 (plain seeding): heat 1 is
  // seeds 1, 8, 9, 16; heat 2 is 4, 5, 12, 13 (13 has no time); heat 3 is
  // 3, 6, 11, 14; heat 4 is 2, 7, 10, 15.
  void Sixteen(const std::string& activite = "FS", const std::string& discipline = "SX") {
    Field(16, 3,
          {{{1, 1}, {9, 2}, {8, 3}, {16, 4}, {5, 1}, {4, 2}, {12, 3}, {13, 0}, {3, 1}, {6, 2}, {11, 3},
            {14, 4}, {2, 1}, {7, 2}, {10, 3}, {15, 4}},
           {{5, 1}, {1, 2}, {9, 3}, {4, 4}, {7, 1}, {3, 2}, {2, 3}, {6, 4}},
           {{7, 1}, {5, 2}, {3, 3}, {1, 4}, {2, 1}, {9, 2}, {4, 0}, {6, 0}}},
          activite, discipline);
  }
};

TEST_P(Heats, SixteenRidersGoThroughTheirRoundsAndAreWrittenBack) {
  Sixteen();
  auto t = Load(false);
  ASSERT_EQ(t->GetNbRows(), 16);
  EXPECT_EQ(t->GetLoadMessages().Find("duels"), -1) << t->GetLoadMessages().str();
  // seed: heat/lane/position of rounds 1, 2 and 3 in the table, the lanes
  // of rounds 2 and 3 numbered by seed within the heat.
  const struct {
    int seed;
    const char *round1, *round2, *round3;
  } cases[] = {
      {1, "1/1", "1/1", "1/1"},     {9, "1/3", "1/4", "-1/4"},   {5, "2/2", "1/3", "1/3"},
      {4, "2/1", "1/2", "-1/2"},    {7, "4/2", "2/4", "1/4"},    {3, "3/1", "2/2", "1/2"},
      {2, "4/1", "2/1", "-1/1"},    {6, "3/2", "2/3", "-1/3"},   {8, "1/2", "-1/-99", "-1/-99"},
      {13, "2/4", "-1/-99", "-1/-99"}, {16, "1/4", "-1/-99", "-1/-99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    const int row = RowOf(*t, Code(c.seed).c_str());
    auto slot = [&](int n) {
      const std::string r = std::to_string(n);
      return std::to_string(t->GetLong(("Duel" + r).c_str(), row)) + "/" +
             std::to_string(t->GetLong(("Couloir" + r).c_str(), row));
    };
    EXPECT_EQ(slot(1), c.round1);
    EXPECT_EQ(slot(2), c.round2);
    EXPECT_EQ(slot(3), c.round3);
    EXPECT_EQ(t->GetLong("Reserve", row), c.seed);
  }
  // Winners of heats 1 and 2 meet in heat 1 of round 2 at positions 1 and
  // 3, the seconds at 2 and 4; a rider without a time goes no further. The
  // database keeps the slot lanes: position/heat/lane.
  const struct {
    int seed, round;
    const char* stored;
  } written[] = {
      {1, 1, "1/1/1"},  {9, 1, "3/1/3"}, {13, 1, "8/2/4"}, {1, 2, "1/1/1"}, {9, 2, "2/1/2"},
      {5, 2, "3/1/3"},  {4, 2, "4/1/4"}, {7, 2, "8/2/4"},  {5, 3, "1/1/1"}, {1, 3, "2/1/2"},
      {7, 3, "3/1/3"},  {3, 3, "4/1/4"}, {9, 3, "null/null/null"}, {2, 3, "null/null/null"},
  };
  for (const auto& w : written) EXPECT_EQ(Stored(w.seed, w.round), w.stored) << w.seed << " " << w.round;

  // The bracket's reading of the last round.
  EXPECT_EQ(t->FindDuelRow(3, 1, 3), RowOf(*t, "S5"));
  EXPECT_EQ(t->FindDuelRow(3, 2, 1), -1);
  EXPECT_EQ(t->FindLaneRow(3, 1), RowOf(*t, "S2"));
  EXPECT_EQ(t->FindLaneRow(3, 5), -1);
  std::unique_ptr<CSqlTable> final = t->BuildDuelTable(3, true);
  ASSERT_TRUE(final);
  ASSERT_EQ(final->GetNbRows(), 4);
  const int index = final->FindColumn("Index");
  EXPECT_EQ(t->GetString("Code_coureur", final->GetLongAt(index, 0)), "S7");
  EXPECT_EQ(t->GetString("Code_coureur", final->GetLongAt(index, 3)), "S1");
  EXPECT_EQ(final->GetLong("Rang", 1), 5);
  std::unique_ptr<CSqlTable> small = t->BuildDuelTable(3, false);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->GetNbRows(), 2);  // 4 and 6 have no time
  EXPECT_FALSE(t->BuildDuelTable(4, true));

  // Run 1: every row stays, in heat order, Rang1 renumbered in that order.
  EXPECT_EQ(t->GetString("Code_coureur", 0), "S1");
  EXPECT_EQ(t->GetLong("Duel1", 15), 4);
  EXPECT_EQ(t->GetLong("Rang1", 15), 16);
}

TEST_P(Heats, TheCurrentRunKeepsItsRiders) {
  Sixteen();
  auto final = Load(false, 3);
  // The final and the small final; the small final first (heat -1).
  ASSERT_EQ(final->GetNbRows(), 8);
  EXPECT_EQ(final->GetLong("Duel3", 0), -1);
  EXPECT_EQ(final->GetString("Code_coureur", 0), "S2");
  EXPECT_EQ(final->GetString("Code_coureur", 4), "S1");
  EXPECT_EQ(final->GetLong("Rang3", 7), 8);
  // A run above the round count: nobody.
  Run({"Update Epreuve Set Nombre_de_manche = 4"});
  EXPECT_EQ(Load(false, 4)->GetNbRows(), 0);
}

TEST_P(Heats, KnockOutSprintLanesFollowThePreviousPlace) {
  Sixteen("FOND", "KO");
  auto t = Load(false);
  // Round 2, heat 1: the winners 1 and 5, then the seconds 4 and 9.
  EXPECT_EQ(Slot(*t, 1, 2), "1/1/1");
  EXPECT_EQ(Slot(*t, 5, 2), "1/2/3");
  EXPECT_EQ(Slot(*t, 4, 2), "1/3/4");
  EXPECT_EQ(Slot(*t, 9, 2), "1/4/2");
  // The setting off: by seed.
  WriteProfileInt("COULOIR", "KO", 0);
  t->AssignDuelLanes(2);
  WriteProfileString("COULOIR", "KO", nullptr);
  EXPECT_EQ(Slot(*t, 5, 2), "1/3/3");
  EXPECT_EQ(Slot(*t, 9, 2), "1/4/2");
}

TEST_P(Heats, AFieldWithoutAFormatIsLeftAsItIs) {
  Field(10, 2, {{{1, 1}}});
  auto t = Load(false);
  EXPECT_FALSE(t->ComputeDuels());
  EXPECT_EQ(t->FindColumn("Duel1"), -1);
  EXPECT_EQ(Stored(1, 1), "null/null/null");
}

TEST_P(Heats, ThirtyRidersWriteOnlyTheirFirstRound) {
  // Heat 1 is seeds 1, 10, 11, 20, 21, 30 (top seed 1); heat 3 is 5, 6,
  // 15, 16, 25, 26 (top seed 5). A third goes on with the mark "2".
  std::map<int, int> round1 = {{1, 1}, {10, 2}, {11, 3}, {5, 1}, {6, 2}, {15, 3}};
  Field(30, 3, {round1, {{1, 1}, {10, 6}, {5, 4}}});
  Run({"Update Resultat_Manche Set Dsq = '2' Where Code_coureur = 'S11' And Code_manche = 1"});
  auto t = Load(false);
  // heat/lane/position, the lanes of the table numbered again by seed.
  EXPECT_EQ(Slot(*t, 1, 2), "1/1/1");
  EXPECT_EQ(Slot(*t, 10, 2), "1/3/5");  // after seeds 1 and 5
  EXPECT_EQ(Slot(*t, 11, 2), "1/4/6");
  EXPECT_EQ(Slot(*t, 15, 2), "-1/-99/-1");  // a third without the mark
  EXPECT_EQ(Slot(*t, 6, 2), "2/1/9");
  // Round 3 from the round-2 place: the final or the small final.
  EXPECT_EQ(Slot(*t, 1, 3), "1/1/1");
  EXPECT_EQ(t->GetLong("Duel3", RowOf(*t, "S10")), -1);
  EXPECT_EQ(t->GetLong("Rang3", RowOf(*t, "S10")), 11);
  EXPECT_EQ(t->GetLong("Duel3", RowOf(*t, "S5")), -1);
  EXPECT_EQ(Stored(1, 1), "1/1/1");
  EXPECT_EQ(Stored(11, 1), "3/1/3");
  // Rounds 2 and 3 of this format stay in the table.
  EXPECT_EQ(Stored(1, 2), "null/null/null");
}

TEST_P(Heats, ARefusedWriteLeavesTheDatabaseAsItWas) {
  Sixteen();
  if (IsSqlite())
    Run({"Create Trigger refuse Before Update On Resultat_Manche When New.Code_manche = 2 "
         "Begin Select Raise(Abort, 'refus'); End"});
  else
    Run({"Alter Table Resultat_Manche Add Constraint refuse Check (Code_manche <> 2 Or Rang Is Null)"});
  auto t = Load(false);
  EXPECT_NE(t->GetLoadMessages().Find("rien n'a été écrit"_w), -1) << t->GetLoadMessages().str();
  EXPECT_FALSE(t->ComputeDuels());
  EXPECT_EQ(Stored(1, 1), "null/null/null");
  EXPECT_EQ(engine().GetTransactionCount(), 0);
}

NIVALO_BOTH_ENGINES(Heats);

// Heats of 6 without a database: places 1 to 3 go on.
TEST(HeatsInMemory, ThirdsGoOnInHeatsOfSix) {
  std::vector<std::string> columns = {"Code_coureur:c", "Dossard:i", "Rang:i", "Reserve:i"};
  for (int n = 1; n <= 3; ++n) columns.push_back("Tps_chrono" + std::to_string(n) + ":t");
  CSqlTableChrono t = MemoryTable(columns);
  // Plain 24-rider heat 1: seeds 1, 8, 9, 16, 17, 24.
  const std::map<int, int> places = {{1, 3}, {8, 1}, {9, 2}, {16, 4}, {17, 5}};
  for (int s = 1; s <= 24; ++s) {
    t.AddRow();
    t.SetString("Code_coureur", s - 1, ("S" + std::to_string(s)).c_str());
    t.SetLong("Dossard", s - 1, 100 + s);
    t.SetLong("Rang", s - 1, s);
    auto p = places.find(s);
    if (p != places.end()) t.SetLong("Tps_chrono1", s - 1, p->second * 1000 + 10);
  }
  ASSERT_TRUE(t.ComputeDuels());
  auto slot = [&](const char* code) {
    const int row = ResultsTest::RowOf(t, code);
    return std::to_string(t.GetLong("Duel2", row)) + "/" + std::to_string(t.GetLong("Couloir2", row));
  };
  // Positions 1 to 3 of round 2's heat 1; lanes by seed within the heat.
  EXPECT_EQ(slot("S1"), "1/1");
  EXPECT_EQ(slot("S8"), "1/2");
  EXPECT_EQ(slot("S9"), "1/3");
  EXPECT_EQ(slot("S16"), "-1/-99");
  EXPECT_EQ(t.GetLong("Rang2", ResultsTest::RowOf(t, "S8")), 1);
}

}  // namespace
