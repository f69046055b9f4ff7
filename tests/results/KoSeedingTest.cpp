// The fixed tables of the knock-out formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "results/KoSeeding.h"

namespace {

// Heats count from 1 and the table is flat, so heat 2 with k = 4 copies entries 4 to 7. There is
// no bounds check: the table must hold at least heat * k entries, so an empty one must not be
// passed in.
std::vector<int> Heat(const std::vector<int>& table, int k, int heat) {
  return std::vector<int>(table.begin() + (heat - 1) * k, table.begin() + heat * k);
}

// The 11 sizes cover heats of 4 and of 6. Sorting the table and comparing it with 1 to n shows
// that every seed appears exactly once, but it loses the heat order, which the two tests after
// this one check.
TEST(KoSeeding, EveryFieldSizeHasItsRoundsAndASeedingOfEverySeed) {
  const struct {
    int riders, rounds, heatSize;
  } sizes[] = {{4, 1, 4},  {6, 1, 6},  {8, 2, 4},  {12, 2, 6},  {16, 3, 4},  {24, 3, 6},
               {30, 3, 6}, {32, 4, 4}, {48, 4, 6}, {64, 5, 4}, {128, 6, 4}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.riders);
    EXPECT_EQ(GetKoRoundCount(s.riders), s.rounds);
    EXPECT_EQ(GetKoHeatSize(s.riders), s.heatSize);
    for (bool memo : {false, true}) {
      std::vector<int> table = BuildKoSeedingTable(s.riders, memo);
      std::sort(table.begin(), table.end());
      std::vector<int> seeds(s.riders);
      std::iota(seeds.begin(), seeds.end(), 1);
      EXPECT_EQ(table, seeds) << (memo ? "MEMO" : "plain");
    }
  }
  // A size without a format gives -1 rounds and an empty table. Divisibility is not enough: 18 and
  // 96 split evenly into heats of 6 and are still refused.
  for (int riders : {0, 2, 18, 20, 96, 256}) {
    EXPECT_EQ(GetKoRoundCount(riders), -1) << riders;
    EXPECT_TRUE(BuildKoSeedingTable(riders, false).empty()) << riders;
  }
}

// Spot checks of single heats in both variants, including sizes whose whole table is not listed
// further down. The top seed of a numbered heat can differ between variants: with 32 riders heat 3
// starts with seed 5 in the plain table and seed 3 in the MEMO one.
TEST(KoSeeding, TablesFollowTheirPatternAndTopSeeds) {
  using V = std::vector<int>;
  // For 30 and 128 riders the MEMO cases still follow the serpentine. With 30 riders there are 5
  // heats, so top seed 4 gets 7, 14, 17, 24, 27; the MEMO rule would put 12 in place of 14. With
  // 128 riders top seed 3 gets 62, 67, 126, where MEMO would give 94 third.
  const struct {
    int riders;
    bool memo;
    int heat;
    V seeds;
  } cases[] = {
      {4, false, 1, {1, 2, 3, 4}},
      {6, true, 1, {1, 2, 3, 4, 5, 6}},
      {8, false, 2, {2, 3, 6, 7}},
      {8, true, 2, {2, 3, 5, 7}},
      {12, true, 1, {1, 4, 5, 8, 9, 12}},
      {16, false, 1, {1, 8, 9, 16}},
      {16, false, 2, {4, 5, 12, 13}},
      {16, false, 3, {3, 6, 11, 14}},
      {16, false, 4, {2, 7, 10, 15}},
      {16, true, 1, {1, 8, 12, 16}},
      {16, true, 2, {4, 5, 9, 13}},
      {16, true, 4, {2, 7, 11, 15}},
      {24, true, 1, {1, 8, 12, 16, 20, 24}},
      {30, false, 1, {1, 10, 11, 20, 21, 30}},
      {30, true, 2, {4, 7, 14, 17, 24, 27}},
      {30, false, 3, {5, 6, 15, 16, 25, 26}},
      {30, false, 4, {2, 9, 12, 19, 22, 29}},
      {30, false, 5, {3, 8, 13, 18, 23, 28}},
      {32, false, 1, {1, 16, 17, 32}},
      {32, false, 2, {8, 9, 24, 25}},
      {32, false, 3, {5, 12, 21, 28}},
      {32, true, 1, {1, 16, 24, 32}},
      {32, true, 2, {8, 9, 17, 25}},
      {32, true, 3, {3, 14, 22, 30}},
      // 48 riders take the MEMO pattern in both variants.
      {48, false, 1, {1, 16, 24, 32, 40, 48}},
      {48, true, 2, {8, 9, 17, 25, 33, 41}},
      {64, false, 2, {16, 17, 48, 49}},
      // The listed order of the top seeds, not a regular bracket.
      {128, false, 17, {30, 35, 94, 99}},
      {128, true, 18, {3, 62, 67, 126}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.riders) + (c.memo ? " MEMO heat " : " heat ") + std::to_string(c.heat));
    EXPECT_EQ(Heat(BuildKoSeedingTable(c.riders, c.memo), GetKoHeatSize(c.riders), c.heat), c.seeds);
  }
}

// Whole tables, heat by heat, worked out from the top seeds and the
// pattern: with B heats of k, band b of the heat of top seed t holds t, then
// (serpentine) b*B + t for even b and (b+1)*B + 1 - t for odd b, or (MEMO)
// (b+1)*B + 1 - t for every b from 1.
TEST(KoSeeding, WholeTablesOfTheLargerFields) {
  using T = std::vector<std::vector<int>>;
  // Eight heats of six. For top seed 8 the bands give 16 + 1 - 8 = 9, then 17, 25, 33 and 41, a
  // step of 8 each time. One constant serves both variants because this size has a single table.
  const T memo48 = {{1, 16, 24, 32, 40, 48}, {8, 9, 17, 25, 33, 41}, {6, 11, 19, 27, 35, 43},
                    {4, 13, 21, 29, 37, 45}, {3, 14, 22, 30, 38, 46}, {5, 12, 20, 28, 36, 44},
                    {7, 10, 18, 26, 34, 42}, {2, 15, 23, 31, 39, 47}};
  const struct {
    int riders;
    bool memo;
    T heats;
  } tables[] = {
      {16, false, {{1, 8, 9, 16}, {4, 5, 12, 13}, {3, 6, 11, 14}, {2, 7, 10, 15}}},
      {16, true, {{1, 8, 12, 16}, {4, 5, 9, 13}, {3, 6, 10, 14}, {2, 7, 11, 15}}},
      {24, false, {{1, 8, 9, 16, 17, 24}, {4, 5, 12, 13, 20, 21}, {3, 6, 11, 14, 19, 22}, {2, 7, 10, 15, 18, 23}}},
      {24, true, {{1, 8, 12, 16, 20, 24}, {4, 5, 9, 13, 17, 21}, {3, 6, 10, 14, 18, 22}, {2, 7, 11, 15, 19, 23}}},
      {32, false, {{1, 16, 17, 32}, {8, 9, 24, 25}, {5, 12, 21, 28}, {4, 13, 20, 29},
                   {3, 14, 19, 30}, {6, 11, 22, 27}, {7, 10, 23, 26}, {2, 15, 18, 31}}},
      {32, true, {{1, 16, 24, 32}, {8, 9, 17, 25}, {3, 14, 22, 30}, {4, 13, 21, 29},
                  {6, 11, 19, 27}, {5, 12, 20, 28}, {7, 10, 18, 26}, {2, 15, 23, 31}}},
      {48, false, memo48},
      {48, true, memo48},
  };
  for (const auto& t : tables) {
    SCOPED_TRACE(std::to_string(t.riders) + (t.memo ? " MEMO" : " plain"));
    const std::vector<int> table = BuildKoSeedingTable(t.riders, t.memo);
    const int k = GetKoHeatSize(t.riders);
    // This has to stop the test on a wrong size, since Heat() below slices the table without
    // checking its length.
    ASSERT_EQ(table.size(), t.heats.size() * k);
    for (size_t h = 0; h < t.heats.size(); ++h)
      EXPECT_EQ(Heat(table, k, static_cast<int>(h) + 1), t.heats[h]) << "heat " << h + 1;
  }
}

// The values are carried over as they are, not renumbered: the third entry of the 16-rider result
// is 5, the first slot of heat 2. Half of each heat goes on, two of four or three of six.
TEST(KoSeeding, QualifyingSlotsCarryOverHeatByHeat) {
  // 16 riders in heats of 4: the first two slots of each heat.
  std::vector<int> slots(16);
  std::iota(slots.begin(), slots.end(), 1);
  EXPECT_EQ(AdvanceKoSlots(16, slots), (std::vector<int>{1, 2, 5, 6, 9, 10, 13, 14}));
  // 12 riders in heats of 6: the first three.
  slots.resize(12);
  EXPECT_EQ(AdvanceKoSlots(12, slots), (std::vector<int>{1, 2, 3, 7, 8, 9}));
}

// Five first-round heats, each known by its top seed, feed two heats of six: ten winners and
// seconds, plus thirds that carry a mark. Mark "2" leads to heat 1 and mark "1" to heat 2, both in
// lane 6, and blanks around the mark are ignored. A fourth is refused even with a mark, and so is
// top seed 6. The position runs on across the heats as (heat - 1) * 6 + lane, so heat 2, lane 5 is
// position 11.
TEST(KoSeeding, ThirtyRidersFollowTheFixedRouting) {
  const struct {
    int topSeed, place;
    const char* mark;
    bool goesOn;
    int heat, lane, position;
  } round2[] = {
      {1, 1, "", true, 1, 1, 1},   {1, 2, "", true, 1, 5, 5},   {2, 1, "", true, 2, 1, 7},
      {2, 2, "", true, 2, 5, 11},  {3, 1, "", true, 2, 2, 8},   {3, 2, "", true, 2, 4, 10},
      {4, 1, "", true, 1, 2, 2},   {4, 2, "", true, 1, 4, 4},   {5, 1, "", true, 1, 3, 3},
      {5, 2, "", true, 2, 3, 9},   {3, 3, "2", true, 1, 6, 6},  {5, 3, " 1 ", true, 2, 6, 12},
      {1, 3, "", false, 0, 0, 0},  {1, 3, "DSQ", false, 0, 0, 0}, {1, 4, "2", false, 0, 0, 0},
      {6, 1, "", false, 0, 0, 0},
  };
  for (const auto& c : round2) {
    SCOPED_TRACE(std::to_string(c.topSeed) + "/" + std::to_string(c.place) + "/" + c.mark);
    KoRoute route;
    ASSERT_EQ(RouteKo30Round2(c.topSeed, c.place, c.mark, route), c.goesOn);
    // A refused route is not compared, so the zeros in those cases assert nothing.
    if (!c.goesOn) continue;
    EXPECT_EQ(route.heat, c.heat);
    EXPECT_EQ(route.lane, c.lane);
    EXPECT_EQ(route.position, c.position);
  }
  // Indexed by heat - 1 and place - 1, each entry holding heat, lane and position. Places 1 to 3
  // go to heat 1, places 4 to 6 to heat -1, whose positions are lane + 6. The two source heats
  // fill different lanes: 1, 4, 6 from heat 1 and 2, 3, 5 from heat 2 for the first three places.
  const int round3[2][6][3] = {
      {{1, 1, 1}, {1, 4, 4}, {1, 6, 6}, {-1, 1, 7}, {-1, 4, 10}, {-1, 5, 11}},
      {{1, 2, 2}, {1, 3, 3}, {1, 5, 5}, {-1, 2, 8}, {-1, 3, 9}, {-1, 6, 12}},
  };
  for (int heat = 1; heat <= 2; ++heat) {
    for (int place = 1; place <= 6; ++place) {
      KoRoute route;
      ASSERT_TRUE(RouteKo30Round3(heat, place, route));
      const int* want = round3[heat - 1][place - 1];
      EXPECT_EQ(route.heat, want[0]);
      EXPECT_EQ(route.lane, want[1]);
      EXPECT_EQ(route.position, want[2]);
    }
  }
  KoRoute route;
  // Place 0, a place above 6 and a third heat have no route.
  EXPECT_FALSE(RouteKo30Round3(1, 7, route));
  EXPECT_FALSE(RouteKo30Round3(1, 0, route));
  EXPECT_FALSE(RouteKo30Round3(3, 1, route));
}

// GetKoSeedPosition counts from 0, hence the + 1 to get seeds. Entries 2i and 2i + 1 meet each
// other, and their seeds add up to size + 1: for 8 the pairs are 1-8, 5-4, 3-6 and 7-2.
TEST(KoSeeding, ParallelBracketOrders) {
  auto order = [](int size) {
    std::vector<int> seeds;
    for (int e = 0; e < size; ++e) seeds.push_back(GetKoSeedPosition(e, size) + 1);
    return seeds;
  };
  EXPECT_EQ(order(2), (std::vector<int>{1, 2}));
  EXPECT_EQ(order(4), (std::vector<int>{1, 4, 3, 2}));
  EXPECT_EQ(order(8), (std::vector<int>{1, 8, 5, 4, 3, 6, 7, 2}));
  EXPECT_EQ(order(16), (std::vector<int>{1, 16, 9, 8, 5, 12, 13, 4, 3, 14, 11, 6, 7, 10, 15, 2}));
  std::vector<int> sorted = order(32);
  // Checked before the sort, which destroys the order. Afterwards the ends 1 and 32 with no equal
  // neighbours prove that the 32 entries are a permutation.
  EXPECT_EQ(sorted[1], 32);
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted.front(), 1);
  EXPECT_EQ(sorted.back(), 32);
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_EQ(GetKoSeedPosition(2, 4), 2);
  // An entry outside the bracket or an unsupported size, such as 3 or 64, gives 0. That is also
  // the valid answer for entry 0, so a caller cannot tell the two apart from the result.
  EXPECT_EQ(GetKoSeedPosition(4, 3), 0);
  EXPECT_EQ(GetKoSeedPosition(4, 4), 0);
  EXPECT_EQ(GetKoSeedPosition(-1, 8), 0);
  EXPECT_EQ(GetKoSeedPosition(0, 64), 0);
}

}  // namespace
