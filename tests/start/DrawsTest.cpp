// The bib draws: random (exactly F to F + n - 1 to the free shown rows, a
// seeded sequence repeated, rejection of the values past the pool's largest
// multiple, even over many seeds, any count of rows, seeds a moment apart
// unrelated), by points with the equal-points warning,
// in the list's order, and the best-points selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/Clock.h"
#include "platform/Random.h"
#include "tests/start/BibsFixture.h"

namespace {

using Draws = BibsTest;

// DrawRandomOrder gives each row an offset from 0 to n - 1, to be added to the first bib.
// Reseeding for each order makes the test judge the first draw of many sequences, hence the
// seeding as well as the shuffle. The seeds are fixed, so the outcome is the same at each run.
TEST(RandomDraw, EveryOrderIsAPermutationAndEachRowTakesEachBibAlike) {
  // 20,000 seeds, 6 rows: counts of (row, offset), 3,333.3 expected each.
  constexpr int kSeeds = 20000, kRows = 6;
  int counts[kRows][kRows] = {};
  for (int seed = 1; seed <= kSeeds; ++seed) {
    Random::SeedDraws(static_cast<uint64_t>(seed));
    const std::vector<int> order = DrawRandomOrder(kRows, Random::NextDraw);
    ASSERT_EQ(order.size(), static_cast<size_t>(kRows));
    std::vector<int> sorted(order);
    std::sort(sorted.begin(), sorted.end());
    // Sorted offsets equal to 0 to 5 mean no bib is given twice and none is skipped. The assertion
    // also guards the count that follows, where an offset past 5 would index outside the array.
    for (int i = 0; i < kRows; ++i) ASSERT_EQ(sorted[i], i) << "seed " << seed;
    for (int row = 0; row < kRows; ++row) ++counts[row][order[row]];
  }
  const double expected = static_cast<double>(kSeeds) / kRows;
  // Each order adds one to every row and every column of the table, so their sums are fixed and (6
  // - 1) x (6 - 1) = 25 cells remain free to vary.
  double chi2 = 0;
  for (auto& row : counts)
    for (int n : row) chi2 += (n - expected) * (n - expected) / expected;
  // 25 degrees of freedom: 52.6 is the 0.1 % point.
  EXPECT_LT(chi2, 52.6);
}

TEST(RandomDraw, ValuesPastThePoolsLargestMultipleAreDrawnAgain) {
  // 2^32 = 6 x 715,827,882 + 4: the last four values would favour offsets 0
  // to 3; 2^32 = 5 x 858,993,459 + 1.
  std::vector<uint32_t> values = {4294967292u, 4294967295u, 5, 4294967295u, 0, 0, 0, 0, 0};
  // Counts the values consumed, so that the test sees the rejected ones as well as the result.
  size_t next = 0;
  const std::vector<int> order = DrawRandomOrder(6, [&] { return values[next++]; });
  // 4294967292 and 4294967295 are rejected for a pool of 6, then 5 takes offset 5. With five left,
  // 4294967295 is exactly 5 x 858,993,459 and is rejected again. The zeros then take the first
  // offset remaining, which gives 0, 1, 2, 3, 4 because the pool keeps its order when one is
  // removed.
  EXPECT_EQ(order, (std::vector<int>{5, 0, 1, 2, 3, 4}));
  // Three rejected values, the 5 and five zeros: the last row draws a value too, though its pool
  // holds a single offset.
  EXPECT_EQ(next, 9u);
  // A generator that answers zeros gives the table's order.
  EXPECT_EQ(DrawRandomOrder(4, [] { return 0u; }), (std::vector<int>{0, 1, 2, 3}));
}

// A value is kept when it lies below the largest multiple of the pool size; with more rows than
// the generator has values that multiple is 0 and the draw could not end. 40,000 rows exceed the
// 32,768 values of 15 bits.
TEST(RandomDraw, AnyCountOfRowsIsDrawn) {
  // Past 32,768 rows a 15-bit generator left no value to keep.
  constexpr int kRows = 40000;
  Random::SeedDraws(11);
  std::vector<int> order = DrawRandomOrder(kRows, Random::NextDraw);
  std::sort(order.begin(), order.end());
  ASSERT_EQ(order.size(), static_cast<size_t>(kRows));
  for (int i = 0; i < kRows; ++i) ASSERT_EQ(order[i], i);
}

TEST(RandomDraw, DrawsStartedAMomentApartAreUnrelated) {
  // Seeds one apart (a tick count a millisecond later): the first offset of
  // a draw of 1,000 rows at one seed says nothing of the next one's.
  int near = 0, previous = -1;
  // Seeds 1000 to 3000 are 2,001 starts and so 2,000 neighbouring pairs; the -1 in `previous`
  // leaves out the first, which has nothing before it.
  for (uint64_t seed = 1000; seed <= 3000; ++seed) {
    Random::SeedDraws(seed);
    const int first = static_cast<int>(Random::NextDraw() % 1000);
    if (previous >= 0) {
      // Adding 1000 keeps the remainder positive and measures the distance around the circle: from
      // 998 to 3 it is 5, which counts as near.
      const int d = (first - previous + 1000) % 1000;
      // Distances 0 to 9 and 991 to 999 make the 19 offsets of the window. The count would spread
      // by about 6 around 38 if the starts were unrelated, so the limit of 80 is far from chance,
      // while seeds giving neighbouring offsets would come close to 2,000.
      near += d <= 9 || d >= 991;
    }
    previous = first;
  }
  // 2,000 pairs and a window of 19 offsets of 1,000: 38 expected.
  EXPECT_LT(near, 80);
  // The start comes from the entropy source: with the clock stopped, two
  // starts give two sequences.
  Clock::VirtualTimeScope stopped(2027, 1, 10, 9);
  auto start = [] {
    Random::SeedDrawsFromEntropy();
    std::vector<uint32_t> v;
    for (int i = 0; i < 4; ++i) v.push_back(Random::NextDraw());
    return v;
  };
  // Four 32-bit values are compared together, so two equal sequences by chance are out of the
  // question in practice.
  EXPECT_NE(start(), start());
}

TEST_P(Draws, RandomDrawGivesTheFreeShownRowsTheBibsFromTheFirst) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "5"},
                                 {"B", "6"},
                                 {"C", "7"},
                                 {"D", "null"},
                                 {"E", "0"},
                                 {"F", "-2"},
                                 {"G", "null"},
                                 {"H", "null"},
                                 {"I", "null", "null", "null", "M"}}));
  TestUser user;
  std::string first, second;
  RunDialog(
      user,
      [&](CAffectationDossard& a, DialogDriver& d) {
        a.m_grid.SetFilter("Sexe", "F", "");  // hides I
        a.m_grid.ApplyFilter();
        CSqlTable* t = a.m_grid.GetTable();
        // Seeded just before the key, so that nothing else can take a value from the sequence
        // first.
        Random::SeedDraws(7);
        d.Press(VK_F7);
        first = Bibs(*t);
      },
      [](TestUser& u) {
        u.ExpectDialog("Tirage des Dossards", [](HWND w) {
          DialogDriver t(w);
          // The highest bib in the event is 7, hence 8. The proposal is replaced by 101 so that
          // the drawn bibs stand apart from the existing ones.
          EXPECT_EQ(t.Text(IDC_TIRAGE_PREMIER), "8") << "the highest bib + 1";
          t.TypeInto(IDC_TIRAGE_PREMIER, "101");
          t.Press(VK_F2);
        });
      });
  // The draw repeats exactly after the same seed.
  Run({"Update Resultat Set Dossard = null Where Code_coureur In ('D', 'G', 'H')",
       "Update Resultat Set Dossard = 0 Where Code_coureur = 'E'",
       "Update Resultat Set Dossard = -2 Where Code_coureur = 'F'"});
  LoadCached();
  RunDialog(user, [&](CAffectationDossard& a, DialogDriver&) {
    CSqlTable* t = a.m_grid.GetTable();
    a.m_grid.SetFilter("Sexe", "F", "");
    a.m_grid.ApplyFilter();
    Random::SeedDraws(7);
    // Called directly with the same first bib, without the choice dialog. Equal results therefore
    // also show that going through the dialog uses up no random value.
    a.DrawBibsRandom(101);
    second = Bibs(*t);
  });
  EXPECT_EQ(first, second);
  std::vector<int> given;
  std::unique_ptr<CSqlTable> t(engine().SelectTable("Select Code_coureur, Dossard From Resultat Order By Code_coureur"));
  // Bibs above 100 are those of the draw, as the entries had 7 at most.
  for (int r = 0; r < t->GetNbRows(); ++r)
    if (t->GetLongAt(1, r) > 100) given.push_back(t->GetLongAt(1, r));
  std::sort(given.begin(), given.end());
  EXPECT_EQ(given, (std::vector<int>{101, 102, 103, 104, 105}));
  // The first eleven characters hold the three rows that already had a bib, whatever the draw gave
  // the others.
  EXPECT_EQ(Bibs().substr(0, 11), "A=5 B=6 C=7");
  EXPECT_EQ(Bibs().substr(Bibs().size() - 3), "I=-") << "a hidden row takes no bib";
}

// Draws six women and then six men with the clock stopped. If a draw took its seed from the clock,
// both groups would get the same order at every one of the 20 seeds.
TEST_P(Draws, TwoRandomGroupsInOneMillisecondDiffer) {
  std::vector<Bib> entries;
  static const char* codes[] = {"A1", "A2", "A3", "A4", "A5", "A6", "B1", "B2", "B3", "B4", "B5", "B6"};
  for (const char* code : codes) entries.push_back({code, "null", "null", "null", code[0] == 'A' ? "F" : "M"});
  ASSERT_NO_FATAL_FAILURE(Event(entries));
  Clock::VirtualTimeScope stopped(2027, 1, 10, 9);
  int same = 0;
  constexpr int kSeeds = 20;
  TestUser user;
  RunDialog(user, [&](CAffectationDossard& a, DialogDriver&) {
    for (int seed = 1; seed <= kSeeds; ++seed) {
      // Seeded once per pair and not between the two draws, since it is the continuation of the
      // sequence that is tested.
      Random::SeedDraws(static_cast<uint64_t>(seed));
      // Bibs of the previous turn are erased in the table in memory; with them in place no row
      // would be free and nothing would be drawn.
      for (int r = 0; r < a.m_resultat->GetNbRows(); ++r) a.m_resultat->SetNull("Dossard", r);
      Filter(a, "Sexe = 'F'");
      a.DrawBibsRandom(1);
      const CSqlTable* women = a.m_grid.GetTable();
      std::string orderA;
      // Read before the filter changes to the men. Bibs 1 to 6 are single digits, so joining them
      // gives one distinct text per order.
      for (int r = 0; r < 6; ++r) orderA += std::to_string(women->GetLong("Dossard", r));
      Filter(a, "Sexe = 'M'");
      a.DrawBibsRandom(7);
      const CSqlTable* men = a.m_grid.GetTable();
      std::string orderB;
      // The men have bibs 7 to 12; taking 6 away brings them to 1 to 6, so the two orders can be
      // compared as text.
      for (int r = 0; r < 6; ++r) orderB += std::to_string(men->GetLong("Dossard", r) - 6);
      same += orderA == orderB;
    }
  });
  // Six rows have 720 orders, so a pair is equal by chance once in 720. One coincidence in 20
  // pairs is allowed for.
  EXPECT_LE(same, 1) << "the sequence goes on from one draw to the next";
}

// E has the best points but already wears bib 3, so numbering starts at 4: C with 10.00, B with
// 10.004, then A with 12.5. D has no points and gets no bib.
TEST_P(Draws, ByPointsWarnsOnEqualPointsAndPassesOverRowsWithout) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "null", "12.5", "null", "F", "AUBERT"},
                                 {"B", "null", "10.004", "null", "F", "BLANC"},
                                 {"C", "null", "10.00", "null", "F", "CARON"},
                                 {"D", "null", "null", "null", "F", "DUPUIS"},
                                 {"E", "3", "9", "null", "F", "EVRARD"}}));
  TestUser user;
  RunDialog(
      user, [&](CAffectationDossard&, DialogDriver& d) { d.Press(VK_F7); },
      [](TestUser& u) {
        u.ExpectDialog("Tirage des Dossards", [](HWND w) {
          DialogDriver t(w);
          t.Click(IDC_TIRAGE_POINT);
          t.Press(VK_F2);
        });
        u.Expect(IDOK, "ont les mêmes points"_w);
      });
  ASSERT_EQ(user.Shown().size(), 1u);
  // Points are compared as shown, to two decimals: 10.004 and 10.00 raise the warning, yet the
  // bibs in it follow the order of the draw, CARON 4 and BLANC 5.
  EXPECT_EQ(user.Shown()[0].text, "Les coureurs CARON P et BLANC P ont les mêmes points (10.00) \nAttribution des "
                                  "Dossards 4 et 5"_w);
  EXPECT_EQ(user.Shown()[0].caption, "Information Tirage par Ordre de Point");
  EXPECT_EQ(Bibs(), "A=6 B=5 C=4 D=- E=3");
}

// Sorted by descending code the list reads C, B, A. C takes 20, B keeps its 2 without using up a
// number, and A takes 21. C has no points, which matters to the draw by points but not here.
TEST_P(Draws, InTheListsOrderEveryFreeRowTakesTheNextBib) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "null", "12.5"}, {"B", "2", "10"}, {"C", "null", "null"}}));
  TestUser user;
  RunDialog(
      user,
      [&](CAffectationDossard& a, DialogDriver& d) {
        a.m_grid.GetTable()->Sort("Code_coureur DESC");
        d.Press(VK_F7);
      },
      [](TestUser& u) {
        u.ExpectDialog("Tirage des Dossards", [](HWND w) {
          DialogDriver t(w);
          t.Click(IDC_TIRAGE_ORDRE);
          t.TypeInto(IDC_TIRAGE_PREMIER, "20");
          t.Press(VK_RETURN);
        });
      });
  EXPECT_EQ(Bibs(), "A=21 B=2 C=20");
}

TEST_P(Draws, BestPointsSelection) {
  // Asking for more than the filter holds warns and keeps all ten rows. In the tie the order is C
  // 10, B 20, D 25, A 25.004, E 40: D and A are equal to two decimals at the cut, so a warning
  // comes and D is kept. With two rows of three having points, asking for 3 is refused and
  // KeepBestPoints returns false.
  struct Case {
    const char* label;
    std::vector<Bib> entries;
    const char* n;
    bool kept;
    const char* shown;  // codes of the selection
    std::vector<std::string> boxes;
  } cases[] = {
      {"15 of 10",
       {{"A", "null", "1"}, {"B", "null", "2"}, {"C", "null", "3"}, {"D", "null", "4"}, {"E", "null", "5"},
        {"F", "null", "6"}, {"G", "null", "7"}, {"H", "null", "8"}, {"I", "null", "9"}, {"J", "null", "10"}},
       "15", true, "ABCDEFGHIJ",
       {"Prise des 15 meilleurs points impossible !\nIl n'y a que 10 concurrents dans le filtre !"}},
      {"a tie at place 3",
       {{"A", "null", "25.004", "null", "F", "ARNAUD"}, {"B", "null", "20", "null", "F", "BOYER"},
        {"C", "null", "10"}, {"D", "null", "25", "null", "F", "DENIS"}, {"E", "null", "40"}},
       "3", true, "CBD",
       {"Attention Les coureurs DENIS P et ARNAUD P ont les mêmes points (25.00) à la place 3"}},
      {"not enough points",
       {{"A", "null", "1"}, {"B", "null", "null"}, {"C", "null", "3"}},
       "3", false, "",
       {"Prise des 3 meilleurs points impossible !\nIl n'y a pas autant de concurrents avec des points dans le "
        "filtre !"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases share one database and each builds its event anew, so the rows of the previous
    // case must go first.
    Run({"Delete From Resultat", "Delete From Evenement", "Delete From Epreuve", "Delete From Discipline"});
    ASSERT_NO_FATAL_FAILURE(Event(c.entries));
    TestUser user;
    std::string shown, filter;
    bool kept = false;
    RunDialog(
        user,
        [&](CAffectationDossard& a, DialogDriver&) {
          kept = a.KeepBestPoints(c.n);
          const CSqlTable* t = a.m_grid.GetTable();
          // After a refusal there is no selection to read, and `shown` stays empty.
          if (kept)
            for (int r = 0; r < t->GetNbRows(); ++r) shown += t->GetString("Code_coureur", r).str();
          filter = a.m_lineFilter.str();
        },
        [&](TestUser& u) {
          for (const std::string& box : c.boxes) u.Expect(IDOK, W(box.c_str()).c_str());
        });
    EXPECT_EQ(kept, c.kept);
    // Must be an assertion, because the loop after it reads one shown box for each expected one.
    ASSERT_EQ(user.Shown().size(), c.boxes.size());
    for (size_t i = 0; i < c.boxes.size(); ++i) EXPECT_EQ(user.Shown()[i].text.str(), W(c.boxes[i].c_str()));
    if (c.kept) {
      EXPECT_EQ(std::string(shown).size(), std::string(c.shown).size());
      // Both sides are sorted: the test settles which competitors are kept, not the order in which
      // the grid lists them.
      std::string sortedShown(shown), sortedWanted(c.shown);
      std::sort(sortedShown.begin(), sortedShown.end());
      std::sort(sortedWanted.begin(), sortedWanted.end());
      EXPECT_EQ(sortedShown, sortedWanted);
      // The filter text names the number really kept, so the case that asked for 15 reads 10.
      EXPECT_EQ(filter, " avec les " + std::string(c.kept && std::string(c.n) == "15" ? "10" : c.n) +
                            "+meilleurs Points");
    }
  }
}

// An empty text and "0" both count as no number and open the dialog. Escape makes KeepBestPoints
// return false; the second time an empty field is refused with a message before 2 is accepted, and
// two rows remain.
TEST_P(Draws, WithoutANumberTheBestPointsAreAskedFor) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "null", "1"}, {"B", "null", "2"}, {"C", "null", "3"}}));
  TestUser user;
  bool cancelled = true, kept = false;
  int rows = 0;
  RunDialog(
      user,
      [&](CAffectationDossard& a, DialogDriver&) {
        cancelled = !a.KeepBestPoints("");
        kept = a.KeepBestPoints("0");
        rows = a.m_grid.GetTable()->GetNbRows();
      },
      [](TestUser& u) {
        u.ExpectDialog("Prise des N meilleurs Points", [](HWND w) {
          DialogDriver n(w);
          // The proposed number is 15 although the list has three rows; it is not fitted to the
          // filter.
          EXPECT_EQ(n.Text(IDC_TIRAGE_XPOINT_N), "15");
          n.Press(VK_ESCAPE);
        });
        u.ExpectDialog("Prise des N meilleurs Points", [](HWND w) {
          DialogDriver n(w);
          n.TypeInto(IDC_TIRAGE_XPOINT_N, "");
          n.Press(VK_F2);
          EXPECT_TRUE(n.IsOpen()) << "an empty value keeps it open";
          n.TypeInto(IDC_TIRAGE_XPOINT_N, "2");
          n.Press(VK_F2);
        });
        u.Expect(IDOK, "Valeur Vide !");
      });
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(kept);
  EXPECT_EQ(rows, 2);
}

// The TEST_P cases run on the database engines through this; the RandomDraw tests work on the
// generator alone and are not part of it.
NIVALO_BOTH_ENGINES(Draws);

}  // namespace
