// The start order of a later run: the defaults by entity and activity, the
// selection (eliminations, parity, bib range, an extra filter), BIBO's
// reversed group with its ties, bib order with its bound, passes that
// number on, Telemark penalties and handicap times, and a refused
// selection or rank that leaves the run as it was.
#include <gtest/gtest.h>

#include "tests/start/StartOrderFixture.h"

namespace {

// The table gives, for each position in the working order, the rank expected there, 0 meaning no
// place. In the first case the third best time, 12, is shared by two, so the group of 3 becomes 4
// and is turned round: 4, 3, 2, 1. The 13 then follows with 5 and the status -600 with 6. The
// bound works the other way: with 5, the second 14 is tied at the fifth place and still gets 0.
TEST(BiboRanks, TheReversedGroupHoldsTheFirstRanksWithoutGapOrRepeat) {
  struct Case {
    const char* name;
    std::vector<int32_t> chrono;  // in working order; 0 none, negative a status
    // Ties are judged on this time and not on the chrono. In the last case the chronos 10 and 11
    // differ, but both times are 20, so a BIBO of 1 takes in the two of them and gives 2, 1, 3.
    std::vector<int32_t> time;    // empty: the chrono
    int bibo, bound;
    std::vector<int> ranks;
  } cases[] = {
      {"the example: C, D tied third", {10, 11, 12, 12, 13, -600}, {}, 3, 9999, {4, 3, 2, 1, 5, 6}},
      {"BIBO 0 is the plain order", {10, 11, 12, -500, 0}, {}, 0, 9999, {1, 2, 3, 4, 5}},
      {"a negative BIBO too", {10, 11}, {}, -2, 9999, {1, 2}},
      {"BIBO above the finishers reverses them all", {10, 11, -600, 0}, {}, 5, 9999, {2, 1, 3, 4}},
      {"three tied at the BIBO-th place", {10, 11, 11, 11, 12}, {}, 2, 9999, {4, 3, 2, 1, 5}},
      {"bound 5 cuts the tie at the 5th place", {10, 11, 12, 13, 14, 14, 15}, {}, 0, 5, {1, 2, 3, 4, 5, 0, 0}},
      {"the working time decides the ties", {10, 11, 12}, {20, 20, 30}, 1, 9999, {2, 1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty time list stands for the chronos themselves, which spares the cases without penalty
    // or handicap a second column.
    EXPECT_EQ(BiboRanks(c.chrono, c.time.empty() ? c.chrono : c.time, c.bibo, c.bound), c.ranks);
  }
}

// Digits are read in pairs, with or without a space between them: 0310 is 03 and 10, thus 13. The
// lone 7 that follows makes no pair and adds nothing.
TEST(TelemarkPenalty, TwoDigitNumbersAreAdded) {
  EXPECT_EQ(TelemarkPenaltyPoints("05 10"), 15);
  EXPECT_EQ(TelemarkPenaltyPoints(" 0310 7"), 13);
  EXPECT_EQ(TelemarkPenaltyPoints(""), 0);
}

using ListDepartAlp = StartOrderTest;

// The dialog takes its defaults when it is built, so each case changes the event, reloads it and
// only then makes a new dialog. The entity sets the eliminations, and the BIBO too within ALP (30
// for FIS, 15 for the others); the activity counts as well, since FIS with SS gives 10.
TEST_P(ListDepartAlp, DefaultsFollowTheEntityAndTheActivity) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "1"}}));
  struct Case {
    const char* entite;
    const char* activite;
    int bibo, abs, abd;
  } cases[] = {{"FIS", "ALP", 30, 1, 1}, {"VSN", "ALP", 15, 1, 0}, {"KLE", "ALP", 15, 0, 0},
               {"FFS", "ALP", 15, 1, 1}, {"FIS", "SS", 10, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entite) + " " + c.activite);
    Run({std::string("Update Evenement Set Code_entite = '") + c.entite + "', Code_activite = '" + c.activite + "'"});
    LoadCached();
    CListDepartAlp a(nullptr, &base());
    EXPECT_EQ(a.m_bibo, c.bibo);
    EXPECT_EQ(a.m_elimAbs, c.abs);
    EXPECT_EQ(a.m_elimAbd, c.abd);
    EXPECT_EQ(a.m_manche, 2);
    EXPECT_EQ(a.m_reference, 1);
    EXPECT_EQ(a.m_firstBib, 1);
    EXPECT_EQ(a.m_lastBib, 9999);
  }
}

// The times stand for every kind of result: A, B and G finished, C and D carry -500 and -800, E
// -600, and F has 0. The cases show that m_elimAbs removes E and F, thus -600 and no time alike,
// while m_elimAbd removes C and D.
TEST_P(ListDepartAlp, TheSelectionFollowsEliminationsParityAndBibRange) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}, {"E", "5"}, {"F", "6"}, {"G", "7"}}));
  for (auto [code, ms] : std::vector<std::pair<const char*, int>>{
           {"A", 10000}, {"B", 11000}, {"C", -500}, {"D", -800}, {"E", -600}, {"F", 0}, {"G", 12000}})
    RunTime(code, 1, ms);
  struct Case {
    int abs, abd, pairs, impairs, first, last;
    const char* codes;
  } cases[] = {
      {1, 1, 1, 1, 1, 9999, "A|B|G"},         {0, 1, 1, 1, 1, 9999, "A|B|E|F|G"},
      {1, 0, 1, 1, 1, 9999, "A|B|C|D|G"},     {0, 0, 1, 1, 1, 9999, "A|B|C|D|E|F|G"},
      {0, 0, 1, 0, 1, 9999, "B|D|F"},         {0, 0, 0, 1, 1, 9999, "A|C|E|G"},
      {0, 0, 0, 0, 1, 9999, "A|C|E|G"},       {0, 0, 1, 1, 2, 5, "B|C|D|E"},
  };
  // One dialog serves all the cases, so SelectionQuery has to read the members afresh at each
  // call.
  CListDepartAlp a(nullptr, &base());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.codes));
    a.m_elimAbs = c.abs, a.m_elimAbd = c.abd, a.m_pairs = c.pairs, a.m_impairs = c.impairs;
    a.m_firstBib = c.first, a.m_lastBib = c.last;
    // Both forms of the query must choose the same competitors. The outer Order By puts them in
    // code order, so only the selection is compared here and not the start order.
    for (bool byBib : {false, true})
      EXPECT_EQ(Column("Select Code_coureur From (" + a.SelectionQuery(byBib).str() + ") s Order By Code_coureur"),
                c.codes);
  }
}

// The third best time, 12000, is shared by C and D, so four competitors are reversed: A=4, B=3,
// C=2, D=1. Of the tied pair the lower bib, D's 3, starts first. E follows with 5, then the status
// of F with 6 and the missing time of G with 7.
TEST_P(ListDepartAlp, BiboReversesTheBestWithTheirTiesAndPutsStatusesThenNoTimeLast) {
  // C has the higher bib of the two tied at the third place.
  ASSERT_NO_FATAL_FAILURE(
      Event({{"A", "1"}, {"B", "2"}, {"C", "4"}, {"D", "3"}, {"E", "5"}, {"F", "6"}, {"G", "7"}, {"H", "8"}}));
  for (auto [code, ms] : std::vector<std::pair<const char*, int>>{
           {"A", 10000}, {"B", 11000}, {"C", 12000}, {"D", 12000}, {"E", 13000}, {"F", -600}, {"G", 0}})
    RunTime(code, 1, ms);
  // H has no run-1 row; an old run-2 row of G without time goes, a timed one stays.
  RunTime("G", 2, 0, "9");
  // H keeps this row because it is timed, but gets no rank from the pass: without a first run it
  // is not selected, hence H=- below.
  RunTime("H", 2, 50000, "7");
  TestUser user;
  RunAlp(user, [&](CListDepartAlp& a, DialogDriver& d) {
    Pass(user, a, d, [](CListDepartAlp& a) {
      // A BIBO of 3 puts the tie right on the limit of the group. The two eliminations are turned
      // off so that F and G stay in and show where they are placed.
      a.m_bibo = 3;
      a.m_elimAbs = 0;
      a.m_elimAbd = 0;
    });
  });
  EXPECT_EQ(RunColumn(2), "A=4 B=3 C=2 D=1 E=5 F=6 G=7 H=-");
  EXPECT_EQ(user.Pending(), 0);
}

// The default last bib, 9999, leaves the bibs above it without a place:
// the pass writes the others and says so, in both orders.
TEST_P(ListDepartAlp, TheDefaultLastBibReachedIsSaid) {
  // B, at 9999 exactly, is still inside the range. C has the best time of all but bib 10000, so it
  // must not take a place in the reversed group either.
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "1"}, {"B", "9999"}, {"C", "10000"}, {"D", "12000"}, {"E", "3"}}));
  for (auto [code, ms] : std::vector<std::pair<const char*, int>>{
           {"A", 10000}, {"B", 11000}, {"C", 9000}, {"D", 12000}, {"E", -600}})
    RunTime(code, 1, ms);
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    TestUser user;
    RunAlp(user, [&](CListDepartAlp& a, DialogDriver& d) {
      a.m_mode = mode;
      a.m_bibo = 2;
      // The members are set from outside the dialog, so they are put into its controls before F2
      // starts the pass.
      a.ExchangeData(FALSE);
      // Both answers are queued before the key, because the pass runs inside Press: first the
      // confirmation, then the message on the limit, which counts C and D.
      user.Expect(IDYES, "Confirmation Preparation de la liste de départ ?"_w);
      user.Expect(IDOK, "Limite atteinte : 2 concurrent(s) au-delà du dossard 9999 sans place dans la manche 2 !"_w);
      d.Press(VK_F2);
    });
    // E, absent, is eliminated by default and C and D are beyond the last bib.
    EXPECT_EQ(RunColumn(2), mode == 0 ? "A=2 B=1" : "A=1 B=2");
    EXPECT_EQ(user.Pending(), 0);
  }
  // A last bib the user typed is a choice: nothing to say.
  TestUser user;
  RunAlp(user, [&](CListDepartAlp& a, DialogDriver& d) {
    // 9998 also shuts out B at 9999, which leaves A alone. The message is not awaited this time,
    // although bibs are again left out.
    Pass(user, a, d, [](CListDepartAlp& a) { a.m_lastBib = 9998; });
  });
  EXPECT_EQ(RunColumn(2), "A=1");
  EXPECT_EQ(user.Pending(), 0);
}

// An event of two races, the ladies' and the men's: without a filter each
// race's best two are reversed among its own competitors, and the men's
// race starts after the ladies', in one pass.
TEST_P(ListDepartAlp, EachRaceOfTheEventHasItsOwnReversedBest) {
  // The ladies' times give A=2 and B=1, then C and D. The men's count goes on from 4, so F, their
  // second best, gets 5 and E, their best, gets 6.
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}, {"E", "5", "null", "null", "M"},
                                 {"F", "6", "null", "null", "M"}, {"G", "7", "null", "null", "M"},
                                 {"H", "8", "null", "null", "M"}}));
  // The update must come before the insert: it touches every race of the event and would otherwise
  // turn the men's race into a ladies' one too.
  Run({"Update Epreuve Set Sexe = 'F' Where Code_evenement = 1",
       "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, Code_discipline, "
       "Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Distance) Values (1, 2, 'ALP', 'VSN', '2027', "
       "'SL', 'G', '*', 'M', 2, '')"});
  LoadCached();
  for (auto [code, ms] : std::vector<std::pair<const char*, int>>{{"A", 10000}, {"B", 11000}, {"C", 12000},
                                                                   {"D", 13000}, {"E", 9000}, {"F", 9500},
                                                                   {"G", 12500}, {"H", 14000}})
    RunTime(code, 1, ms);
  TestUser user;
  RunAlp(user, [&](CListDepartAlp& a, DialogDriver& d) { Pass(user, a, d, [](CListDepartAlp& a) { a.m_bibo = 2; }); });
  // Together the men's two would open the run: F=1 E=2 A=3 B=4 ...
  EXPECT_EQ(RunColumn(2), "A=2 B=1 C=3 D=4 E=6 F=5 G=7 H=8");
  EXPECT_EQ(user.Pending(), 0);
}

// A third race, mixed U12, whose children also fit the ladies' or the
// men's race of every category: each child is ordered in the U12 race
// alone, once, after the two others.
TEST_P(ListDepartAlp, AChildOfTheU12RaceStartsInItAloneAfterTheOtherRaces) {
  // C and F have the best times of all, 9 and 8 seconds, so they would lead the reversed groups of
  // the ladies and the men if they were ordered there. In their own race the BIBO of 2 reverses
  // just the two of them: C=5, F=6. Bib order gives the same ranks, from bibs 3 and 6.
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4", "null", "null", "M"},
                                 {"E", "5", "null", "null", "M"}, {"F", "6", "null", "null", "M"}}));
  Category("U12", "C", "T", 2016, 2017, 0);
  // The first statement sets the sex on every race of the event, so it runs while race 1 is the
  // only one. The children's category is changed last, and the reload that follows lets the
  // dialogs see it all.
  Run({"Update Epreuve Set Sexe = 'F' Where Code_evenement = 1",
       "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, Code_discipline, "
       "Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Distance) Values (1, 2, 'ALP', 'VSN', '2027', "
       "'SL', 'G', '*', 'M', 2, '')",
       "Insert Into Epreuve (Code_evenement, Code_epreuve, Code_activite, Code_entite, Code_saison, Code_discipline, "
       "Code_grille_categorie, Code_categorie, Sexe, Nombre_de_manche, Distance) Values (1, 3, 'ALP', 'VSN', '2027', "
       "'SL', 'G', 'U12', 'T', 2, '')",
       "Update Resultat Set Categ = 'U12', An = 2016 Where Code_coureur In ('C', 'F')"});
  LoadCached();
  for (auto [code, ms] : std::vector<std::pair<const char*, int>>{
           {"A", 10000}, {"B", 11000}, {"C", 9000}, {"D", 9500}, {"E", 12000}, {"F", 8000}})
    RunTime(code, 1, ms);
  // Each mode has a new dialog, whose pass begins again at 1 and replaces the untimed ranks left
  // by the mode before.
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode == 0 ? "BIBO" : "bib order");
    TestUser user;
    RunAlp(user, [&](CListDepartAlp& a, DialogDriver& d) {
      Pass(user, a, d, [mode](CListDepartAlp& a) {
        a.m_mode = mode;
        a.m_bibo = 2;
      });
    });
    // Ladies A, B; men D, E; the U12 C, F: each race among its own.
    EXPECT_EQ(RunColumn(2), mode == 0 ? "A=2 B=1 C=5 D=4 E=3 F=6" : "A=1 B=2 C=5 D=3 E=4 F=6");
    EXPECT_EQ(user.Pending(), 0);
  }
}

// The progress line shows the system's own text, its "n°" as typed.
TEST_P(ListDepartAlp, TheProgressLineCountsTheRowsWritten) {
  // The text is read while the dialog is still open. Both competitors are selected, so the last
  // count shown is 2 out of 2.
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "1"}, {"B", "2"}}));
  RunTime("A", 1, 10000);
  RunTime("B", 1, 11000);
  TestUser user;
  RunAlp(user, [&](CListDepartAlp& a, DialogDriver& d) {
    Pass(user, a, d);
    EXPECT_EQ(d.Text(IDC_ALP_MESSAGE).str(), std::string("Traitement Enregistrement n°2/2"_w));
  });
}

// The times run against the bibs, A being the slowest, so an order by time would show at once. The
// first pass gives the even bibs 1 to 3, and the second goes on with A=4, C=5 and E=6. G, absent,
// stays out by default.
TEST_P(ListDepartAlp, EvenBibsThenOddBibsInASecondPassNumberOn) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}, {"E", "5"}, {"F", "6"}, {"G", "7"}}));
  for (auto [code, ms] : std::vector<std::pair<const char*, int>>{
           {"A", 15000}, {"B", 14000}, {"C", 13000}, {"D", 12000}, {"E", 11000}, {"F", 10000}, {"G", -600}})
    RunTime(code, 1, ms);
  TestUser user;
  std::string afterFirst;
  RunAlp(user, [&](CListDepartAlp& a, DialogDriver& d) {
    // Only the odd bibs are switched off, since the even ones are selected by default.
    Pass(user, a, d, [](CListDepartAlp& a) {
      a.m_mode = 1;
      a.m_impairs = 0;
    });
    // The column is read between the two passes, while the dialog is open, because the second pass
    // adds the odd bibs to it.
    afterFirst = RunColumn(2);
    // Both passes belong to the same dialog, and that is what makes this one a continuation: it
    // keeps the ranks already given and numbers on after 3. A pass in a new dialog would start
    // again at 1.
    Pass(user, a, d, [](CListDepartAlp& a) {
      a.m_impairs = 1;
      a.m_pairs = 0;
    });
  });
  EXPECT_EQ(afterFirst, "B=1 D=2 F=3") << "the competitors not selected and not timed leave run 2";
  EXPECT_EQ(RunColumn(2), "A=4 B=1 C=5 D=2 E=6 F=3");
}

// Eleven competitors are kept for a bound of 10, since C11 has the same time as C10. They start
// from the highest bib to the lowest, C11=1 down to C01=11. BiboRanks treats its own bound
// differently and cuts a tie there.
TEST_P(ListDepartAlp, BibOrderWithABoundKeepsEveryoneTiedAtIt) {
  std::vector<Bib> entries;
  static const char* const kCodes[] = {"C01", "C02", "C03", "C04", "C05", "C06", "C07",
                                       "C08", "C09", "C10", "C11", "C12", "C13"};
  static const char* const kBibs[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"};
  for (int i = 0; i < 13; ++i) entries.push_back({kCodes[i], kBibs[i]});
  ASSERT_NO_FATAL_FAILURE(Event(entries));
  // C10 and C11 tie at the 10th place; C13 is absent.
  for (int i = 0; i < 12; ++i) RunTime(kCodes[i], 1, 60000 + 1000 * (i < 10 ? i : i == 10 ? 9 : 11));
  RunTime("C13", 1, -600);
  TestUser user;
  RunAlp(user, [&](CListDepartAlp& a, DialogDriver& d) {
    Pass(user, a, d, [](CListDepartAlp& a) {
      a.m_mode = 2;
      a.m_borne = 10;
      // Absents are let into the selection, yet C13 has no rank in the result: the bound on the
      // times leaves it out.
      a.m_elimAbs = 0;
    });
  });
  EXPECT_EQ(RunColumn(2), "C01=11 C02=10 C03=9 C04=8 C05=7 C06=6 C07=5 C08=4 C09=3 C10=2 C11=1");
}

// With a BIBO of 0 nothing is reversed and the ranks show the working times directly. On the bare
// run times A would be first with 10 s against 20 s.
TEST_P(ListDepartAlp, TelemarkPenaltiesAreAddedToTheRunTime) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "1"}, {"B", "2"}}, "TM"));
  RunTime("A", 1, 10000);
  RunTime("B", 1, 20000);
  // The penalty is set on the row of the run, so RunTime has to create that row first.
  Run({"Update Resultat_Manche Set Penalite = '05 10' Where Code_coureur = 'A'"});
  TestUser user;
  RunAlp(user, [&](CListDepartAlp& a, DialogDriver& d) { Pass(user, a, d, [](CListDepartAlp& a) { a.m_bibo = 0; }); });
  EXPECT_EQ(RunColumn(2), "A=2 B=1") << "A's 10 s and 15 penalty points make 25 s";
}

// A's 20 s times 0.5 make 10 s, the best time, so A and B form the reversed pair. On the raw times
// B and C would form it, and the result would be A=3 B=2 C=1.
TEST_P(ListDepartAlp, HandisportOrdersOnHandicapTimes) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "1", "null", "0.5"}, {"B", "2", "null", "1"}, {"C", "3", "null", "1"}}));
  Run({"Update Epreuve Set Code_regroupement = 'FFH'"});
  LoadCached();
  RunTime("A", 1, 20000);  // 10 s handicapped
  RunTime("B", 1, 12000);
  RunTime("C", 1, 15000);
  TestUser user;
  RunAlp(user, [&](CListDepartAlp& a, DialogDriver& d) { Pass(user, a, d, [](CListDepartAlp& a) { a.m_bibo = 2; }); });
  EXPECT_EQ(RunColumn(2), "A=2 B=1 C=3");
}

// The conditions select A, C, E by sex; A, B, D, E by club; A, C, E by points (12, 18 and 15); and
// A, C by origin. One club name has parentheses inside its quotes, which must not be taken for
// part of the condition.
TEST_P(ListDepartAlp, OneConditionOfEachKindSelectsTheSameThroughBothOrders) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "1", "12", "null", "F"},
                                 {"B", "2", "25", "null", "M"},
                                 {"C", "3", "18", "null", "F"},
                                 {"D", "4", "9", "null", "M"},
                                 {"E", "5", "15", "null", "F"}}));
  Run({"Update Resultat Set Club = 'CS Val' Where Code_coureur In ('A', 'B')",
       "Update Resultat Set Club = 'SC (Autrans)' Where Code_coureur In ('D', 'E')",
       "Update Resultat Set Club = 'Autre' Where Code_coureur = 'C'"});
  LoadCached();
  // The letter's own code is added to the time, 10065 for A and 10066 for B, so that no two are
  // tied.
  for (const char* code : {"A", "B", "C", "D", "E"}) RunTime(code, 1, 10000 + code[0]);
  // The origin, the code's first three characters, is no column of the database.
  const char* const conditions[] = {"Sexe= 'F' ", "Club In ('CS Val', 'SC (Autrans)')", "Point >= 10 And Point <= 20",
                                    "CodeOrigine In ('A', 'C')"};
  for (const char* condition : conditions) {
    SCOPED_TRACE(condition);
    std::string ranked[2];
    for (int mode : {0, 1}) {
      // The rows of the previous order are removed, otherwise the second order could seem right on
      // what the first one wrote.
      Run({"Delete From Resultat_Manche Where Code_manche = 2"});
      CListDepartAlp a(nullptr, &base());
      a.m_mode = mode;
      a.m_condition = condition;
      // The preparation is called directly, without opening the window, so no confirmation has to
      // be answered.
      ASSERT_TRUE(mode == 0 ? a.PrepareBibo() : a.PrepareByBib());
      ranked[mode] = Column("Select Code_coureur From Resultat_Manche Where Code_manche = 2 Order By Code_coureur");
    }
    EXPECT_EQ(ranked[0], ranked[1]);
    // Two orders that both ignored the condition would agree with each other, so the selection
    // must also be smaller than the full list.
    EXPECT_NE(ranked[0], "A|B|C|D|E");
  }
}

// Run 2 starts with a rank for A, an unranked row for C and none for O'B, so a pass that only
// deleted or only inserted rows would show in the comparison with before.
TEST_P(ListDepartAlp, ARefusedSelectionOrRankLeavesTheRunAsItWas) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "1"}, {"O'B", "2"}, {"C", "3"}}));
  for (auto [code, ms] : std::vector<std::pair<const char*, int>>{{"A", 10000}, {"O'B", 11000}, {"C", 12000}})
    RunTime(Quoted(code), 1, ms);
  RunTime("A", 2, 0, "5");
  RunTime("C", 2, 0);
  const std::string before = RunColumn(2);
  // The engine's own error display is turned off, so the messages awaited below are those of the
  // dialog.
  engine().SetShowErrors(false);
  {
    SCOPED_TRACE("a filter the engine rejects");
    TestUser user;
    // The same filter is refused in different words by the two orders, so each message is queued
    // just before its own call.
    user.Expect(IDOK, "Sélection des concurrents refusée par la base : la liste de départ n'a pas été modifiée !"_w);
    CListDepartAlp a(nullptr, &base());
    a.m_condition = "Colonne_inconnue = 1";
    EXPECT_FALSE(a.PrepareBibo());
    EXPECT_EQ(RunColumn(2), before);
    // A refused pass does not count as the first one. If the flag fell, the next pass would number
    // on from ranks that were never given.
    EXPECT_TRUE(a.m_firstPass);
    user.Expect(IDOK, "Filtre invalide : la liste de départ n'a pas été modifiée !"_w);
    EXPECT_FALSE(a.PrepareByBib());
    EXPECT_EQ(RunColumn(2), before);
    EXPECT_EQ(user.Pending(), 0);
  }
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode ? "bib order, a refused rank" : "BIBO, a refused rank");
    // Three competitors are to be ranked and only rank 2 is refused, so an unchanged run means
    // that ranks 1 and 3 were not left behind either.
    RefuseRank(2);
    TestUser user;
    user.Expect(IDOK, "Ecriture de la liste de départ refusée par la base : rien n'a été modifié !"_w);
    CListDepartAlp a(nullptr, &base());
    a.m_mode = mode;
    EXPECT_FALSE(mode == 0 ? a.PrepareBibo() : a.PrepareByBib());
    EXPECT_EQ(RunColumn(2), before);
    EXPECT_TRUE(a.m_firstPass);
    EXPECT_EQ(user.Pending(), 0);
    // The trigger is dropped in each turn, so that the next one can create it again and the last
    // preparation below can write.
    Run({"Drop Trigger refus"});
  }
  TestUser user;
  CListDepartAlp a(nullptr, &base());
  // After the refusals an ordinary pass still works. The default BIBO is higher than the three
  // finishers, so all of them are reversed, the slowest, C, first.
  EXPECT_TRUE(a.PrepareBibo());
  EXPECT_EQ(RunColumn(2), "A=3 C=1 O'B=2") << "the quoted code is ranked too";
}

// The pass can be given up at two points, by No at the confirmation and by Escape in the filter
// dialog that follows a Yes. A's old rank 4 has to survive both, so nothing may be cleared before
// the filter is accepted.
TEST_P(ListDepartAlp, DeclinedOrCancelledPassesChangeNothing) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "1"}}));
  RunTime("A", 1, 10000);
  RunTime("A", 2, 0, "4");
  TestUser user;
  RunAlp(user, [&](CListDepartAlp& a, DialogDriver& d) {
    user.Expect(IDNO, "Confirmation Preparation"_w);
    d.Press(VK_F2);
    // With m_filtrage set, the filter dialog opens inside the second F2, which is why its handler
    // is queued before the key is pressed.
    a.m_filtrage = 1;
    a.ExchangeData(FALSE);
    user.Expect(IDYES, "Confirmation Preparation"_w);
    user.ExpectDialog("Filtrage", [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
    d.Press(VK_F2);
    // The BIBO field follows the mode: it is disabled when the order is kept and enabled again on
    // the return to BIBO.
    d.Click(IDC_ALP_MODE_CONSERVE);
    EXPECT_FALSE(d.IsEnabled(IDC_ALP_BIBO));
    d.Click(IDC_ALP_MODE_BIBO);
    EXPECT_TRUE(d.IsEnabled(IDC_ALP_BIBO));
    SavePicture(d.Window(), "list_depart_alp.png");
    d.Press(VK_RETURN);
    EXPECT_TRUE(d.IsOpen()) << "closed only through Sortie";
  });
  EXPECT_EQ(RunColumn(2), "A=4");
  EXPECT_EQ(user.Pending(), 0);
}

// The TEST_P cases run only through this instantiation; the plain tests of BiboRanks and
// TelemarkPenaltyPoints use no database and stand outside it.
NIVALO_BOTH_ENGINES(ListDepartAlp);

}  // namespace
