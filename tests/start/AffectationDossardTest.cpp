// The bib assignment dialog: the duplicate check at opening and at closing
// (Escape and Enter alike), shifts and their refusals against every bib of
// the event, clearing a range, renumbering, saving, the line filter's
// ranges and the counters; each write one transaction of grouped updates,
// the tables following only a write the database took.
#include <gtest/gtest.h>

#include "tests/start/BibsFixture.h"

namespace {

using Affectation = BibsTest;

// Drives the bib assignment dialog with the scripted user and compares what it leaves in three
// places: the rows of the database, the event's cached rows (m_resultat) and the table bound to
// the grid. A test writes event 1, queues the messages and small dialogs it expects in the order
// they will come, acts while the dialog is open, and checks the texts afterwards. Grid and cached
// rows are read inside the act, since the dialog is gone once RunDialog returns. Tests that loop
// over cases empty the tables first, because every case inserts event 1 again.
TEST_P(Affectation, DuplicatedBibsAreListedAtOpeningAndKeepTheDialogOpen) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "7"}, {"B", "3"}, {"C", "3"}, {"D", "null"}}));
  TestUser user;
  std::string order;
  bool openAfterEscape = false, openAfterEnter = false;
  RunDialog(
      user,
      [&](CAffectationDossard& a, DialogDriver& d) {
        for (int r = 0; r < a.m_resultat->GetNbRows(); ++r) order += a.m_resultat->GetString("Code_coureur", r).str();
        // Escape and Enter both find bib 3 still held by B and C, so each uses up one message
        // queued for the acts; with the one shown at opening that makes the three counted below.
        d.Press(VK_ESCAPE);
        openAfterEscape = d.IsOpen();
        d.Press(VK_RETURN);
        openAfterEnter = d.IsOpen();
        Focus(a, "C");
        // Only the row in memory changes: C takes 4, bib 3 is then B's alone and the check passes.
        // Nothing is saved, so the database still reads C=3 at the end.
        a.m_resultat->SetLong("Dossard", a.m_resultat->FindRow(a.m_resultat->FindColumn("Code_coureur"), "C"), 4);
        d.Press(VK_RETURN);
        EXPECT_FALSE(d.IsOpen()) << "Enter closes once no bib is held twice";
      },
      [](TestUser& u) {
        u.Expect(IDOK, "ne sont pas uniques");
        u.Expect(IDOK, "ne sont pas uniques");
      },
      [](TestUser& u) { u.Expect(IDOK, "ne sont pas uniques"); });
  ASSERT_EQ(user.Shown().size(), 3u);
  // Bib 3 is listed once although two competitors hold it.
  EXPECT_EQ(user.Shown()[0].text, "Attention les Dossards suivants ne sont pas uniques ! \n3\n");
  EXPECT_EQ(order, "BCAD") << "in bib order, no bib last";
  EXPECT_TRUE(openAfterEscape);
  EXPECT_TRUE(openAfterEnter);
  EXPECT_EQ(Bibs(), "A=7 B=3 C=3 D=-") << "closing writes nothing";
}

// Opening puts the race's totals, ranks and points (times of two runs, F
// 1000 against the best 1:41.50) and the ages beside the entries, over
// what the entries held; a PGS race takes the totals only.
TEST_P(Affectation, OpeningPutsTheRaceTotalsRanksPointsAndAgesBesideTheEntries) {
  // Expected texts are "code=value" by code, with "-" for null. GS points follow 1000 × (t − best)
  // / best: A has 50000 + 52000 = 102000 against C's 101500, so 1000 × 500 / 101500 = 4.93. The
  // entries are inserted with a time of 99000, a rank of 9 and 7.5 points; the 9 and 7.50 kept
  // under PGS show that ranks and points were left alone there, while the total was replaced.
  struct Case {
    const char* discipline;
    const char* tps;
    const char* clt;
    const char* pts;
  } cases[] = {
      {"GS", "A=102000 B=103000 C=101500 D=- E=-500", "A=2 B=3 C=1 D=- E=-", "A=4.93 B=14.78 C=0.00 D=- E=-"},
      {"PGS", "A=102000 B=103000 C=101500 D=- E=-500", "A=9 B=9 C=9 D=9 E=9", "A=7.50 B=7.50 C=7.50 D=7.50 E=7.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.discipline);
    // Resultat_Manche is emptied too, since this test adds run times and each case inserts the
    // same ones again.
    Run({"Delete From Resultat", "Delete From Resultat_Manche", "Delete From Evenement", "Delete From Epreuve",
         "Delete From Discipline"});
    Race("ALP", c.discipline, 2, 1000);
    // A, B and C run twice, D never, E gives up in the first run.
    Run({"Insert Into Resultat (Code_evenement, Code_coureur, Dossard, Nom, Prenom, Sexe, An, Categ, Tps, Clt, Pts) "
         "Values (1, 'A', 1, 'A', 'P', 'F', 2008, 'U16', 99000, 9, 7.5), (1, 'B', 2, 'B', 'P', 'F', 2010, 'U16', "
         "99000, 9, 7.5), (1, 'C', 3, 'C', 'P', 'F', 2012, 'U16', 99000, 9, 7.5), (1, 'D', 4, 'D', 'P', 'F', null, "
         "'U16', 99000, 9, 7.5), (1, 'E', 5, 'E', 'P', 'F', 2011, 'U16', 99000, 9, 7.5)",
         "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono) Values (1, 'A', 1, "
         "50000), (1, 'A', 2, 52000), (1, 'B', 1, 49000), (1, 'B', 2, 54000), (1, 'C', 1, 51000), (1, 'C', 2, "
         "50500), (1, 'E', 1, -500)"});
    // The entries were inserted by hand and not through Event, so the cached tables must be loaded
    // here, after the inserts, for the dialog to see them.
    ASSERT_NO_FATAL_FAILURE(LoadCached());
    TestUser user;
    std::string tps, clt, pts, age;
    RunDialog(user, [&](CAffectationDossard& a, DialogDriver&) {
      // Sorting a copy by code gives a text that doesn't depend on the order the dialog chose, and
      // leaves the dialog's own rows as they are.
      CSqlTable copy(*a.m_resultat, true);
      copy.Sort("Code_coureur");
      auto column = [&](const char* name, const std::function<std::string(int, int)>& text) {
        std::string out;
        const int at = copy.FindColumn(name), code = copy.FindColumn("Code_coureur");
        EXPECT_GE(at, 0) << name;
        // A column that isn't found fails the expectation above; testing `at` in the loop as well
        // keeps the cells from being read at a negative index.
        for (int r = 0; at >= 0 && r < copy.GetNbRows(); ++r)
          out += (r ? " " : "") + copy.GetStringAt(code, r).str() + "=" + (copy.IsNullAt(at, r) ? "-" : text(at, r));
        return out;
      };
      auto number = [&](int at, int r) { return std::to_string(copy.GetLongAt(at, r)); };
      tps = column("Tps", number);
      // A rank below 1 reads "-" like a null one, so D and E match whichever of the two the dialog
      // stores for them.
      clt = column("Clt", [&](int at, int r) { return copy.GetLongAt(at, r) < 1 ? "-" : number(at, r); });
      pts = column("Pts", [&](int at, int r) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", copy.GetDoubleAt(at, r));
        return std::string(text);
      });
      age = column("@AGE", number);
    });
    EXPECT_EQ(tps, c.tps);
    EXPECT_EQ(clt, c.clt);
    EXPECT_EQ(pts, c.pts);
    // A is 2027 − 2008 = 19; D has no birth year and so no age.
    EXPECT_EQ(age, "A=19 B=17 C=15 D=- E=16") << "the event's season, 2027, less the birth year";
  }
}

// A shift moves the focused bib and those above it, and is refused as a whole when one of them
// would fall below 1 or land on a bib that stays put. With 16, 20, 21 shifted by -5 from 20, B's
// 15 is free but C's 21 would become 16, which A holds, so B doesn't move either. With 10 in place
// of 16 the same shift passes. The collision counts even if a line filter hides the other
// competitor, as with the 15 filtered out.
TEST_P(Affectation, ANegativeShiftMeetingAnyBibOfTheEventIsRefused) {
  struct Case {
    const char* label;
    std::vector<Bib> entries;
    const char* focus;
    int step;
    const char* shown;  // a line filter's condition, or null
    const char* after;  // the bibs then
    // A refusal here is a beep without a message, so no message is queued for these cases.
    bool beep;
  } cases[] = {
      {"1 by -1", {{"A", "1"}, {"B", "5"}}, "A", -1, nullptr, "A=1 B=5", true},
      {"20 by -5, 15 shown", {{"A", "15"}, {"B", "20"}}, "B", -5, nullptr, "A=15 B=20", true},
      {"20 by -5, 15 filtered out", {{"A", "15"}, {"B", "20"}}, "B", -5, "Dossard >= 20", "A=15 B=20", true},
      {"16, 20, 21 by -5 at 20", {{"A", "16"}, {"B", "20"}, {"C", "21"}}, "B", -5, nullptr, "A=16 B=20 C=21", true},
      {"3 by -5", {{"A", "3"}, {"B", "9"}}, "A", -5, nullptr, "A=3 B=9", true},
      {"10, 20, 21 by -5 at 20", {{"A", "10"}, {"B", "20"}, {"C", "21"}, {"D", "null"}}, "B", -5, nullptr,
       "A=10 B=15 C=16 D=-", false},
      {"filtered copy by -5", {{"A", "10"}, {"B", "20"}, {"C", "21"}}, "B", -5, "Dossard >= 20", "A=10 B=15 C=16",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Run({"Delete From Resultat", "Delete From Evenement", "Delete From Epreuve", "Delete From Discipline"});
    ASSERT_NO_FATAL_FAILURE(Event(c.entries));
    TestUser user;
    std::string grid, cached;
    RunDialog(user, [&](CAffectationDossard& a, DialogDriver& d) {
      if (c.shown) Filter(a, c.shown);
      Focus(a, c.focus);
      // The step of -1 goes through the F10 key; the larger ones call ShiftBibs directly, which
      // spares the menu.
      if (c.step == -1)
        d.Press(VK_F10);
      else
        a.ShiftBibs(c.step);
      grid = Bibs(*a.m_grid.GetTable());
      cached = Bibs(*a.m_resultat);
    });
    EXPECT_EQ(Bibs(), c.after);
    // The cached rows must follow the database even when the grid shows a filtered copy: in the
    // last case the shift starts from the copy, yet C=16 has to appear here too.
    EXPECT_EQ(cached, c.after);
    EXPECT_EQ(user.Beeps().empty(), !c.beep);
    // Under a line filter the grid lacks the rows outside the condition, so its text can't equal
    // that of the whole event.
    if (!c.shown) { EXPECT_EQ(grid, c.after); }
  }
}

// The menu command picked adds 10 from the focused row on: 12 becomes 22 and 14 becomes 24. A's 5
// lies below the focused bib and stays, as does D without a bib. The filter hides A and D from the
// grid, which is why the grid's text has two entries and the cached one four.
TEST_P(Affectation, TheShiftMenusMoveEveryBibFromTheFocusedOne) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "5"}, {"B", "12"}, {"C", "14"}, {"D", "null"}}));
  TestUser user;
  std::string grid, cached;
  RunDialog(
      user,
      [&](CAffectationDossard& a, DialogDriver& d) {
        Filter(a, "Dossard >= 12");
        Focus(a, "B");
        d.Click(IDC_DOSSARD_DECALAGE_PLUS);
        // Both texts are taken before the next key, so they show the menu's shift alone.
        grid = Bibs(*a.m_grid.GetTable());
        cached = Bibs(*a.m_resultat);
        // Without a focused cell F9 has no row to start from: it shows "Aucune ligne" and writes
        // nothing, so the database keeps the result of the first shift.
        a.m_grid.SetFocusCell(-1, -1);
        d.Press(VK_F9);
      },
      [](TestUser& u) {
        u.ExpectMenu(1010);
        u.Expect(IDOK, "Aucune ligne");
      });
  EXPECT_EQ(Bibs(), "A=5 B=22 C=24 D=-");
  EXPECT_EQ(cached, "A=5 B=22 C=24 D=-");
  EXPECT_EQ(grid, "B=22 C=24");
}

// A row without a bib (none, 0 or below) is no place to shift from.
TEST_P(Affectation, AShiftFromARowWithoutABibIsRefused) {
  // The value goes into the insert as SQL text, hence the word "null". B and C hold proper bibs,
  // so a shift that went ahead in spite of the message would show in the texts compared below.
  for (const char* dossard : {"null", "0", "-3"}) {
    SCOPED_TRACE(dossard);
    Run({"Delete From Resultat", "Delete From Evenement", "Delete From Epreuve", "Delete From Discipline"});
    ASSERT_NO_FATAL_FAILURE(Event({{"A", dossard}, {"B", "1"}, {"C", "4"}}));
    // Read back from the database instead of spelled out, since A reads "-", "0" or "-3" depending
    // on the case.
    const std::string before = Bibs();
    TestUser user;
    std::string cached;
    RunDialog(
        user,
        [&](CAffectationDossard& a, DialogDriver& d) {
          Focus(a, "A");
          // F9 and F10 are refused with the same message, one queued for each key.
          d.Press(VK_F9);
          d.Press(VK_F10);
          cached = Bibs(*a.m_resultat);
        },
        [](TestUser& u) {
          u.Expect(IDOK, "La Ligne sélectionnée a un dossard Vide !"_w);
          u.Expect(IDOK, "La Ligne sélectionnée a un dossard Vide !"_w);
        });
    EXPECT_EQ(Bibs(), before) << "nothing written";
    EXPECT_EQ(cached, before);
  }
}

// Event gives every entry a reserve of 7 and a rank of 3, so the values A and E keep show that the
// clearing stopped at the range. Both limits belong to it: 10 and 20 lose their bibs, 9 and 21
// keep theirs.
TEST_P(Affectation, ClearingARangeAlsoClearsReserveAndRank) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "9"}, {"B", "10"}, {"C", "15"}, {"D", "20"}, {"E", "21"}}));
  TestUser user;
  CString proposed;
  RunDialog(
      user, [&](CAffectationDossard&, DialogDriver& d) { d.Press(VK_F8); },
      [&](TestUser& u) {
        u.ExpectDialog("Suppression Dossard", [&](HWND w) {
          DialogDriver s(w);
          EXPECT_EQ(s.Text(IDC_REMOVE_DEBUT), "1");
          // The proposed end is read before it is typed over; with 21 as the highest bib it is 22.
          proposed = s.Text(IDC_REMOVE_FIN);
          s.TypeInto(IDC_REMOVE_DEBUT, "10");
          s.TypeInto(IDC_REMOVE_FIN, "20");
          s.Press(VK_F2);
        });
      });
  EXPECT_EQ(proposed, "22") << "the highest bib + 1";
  EXPECT_EQ(Bibs(), "A=9 B=- C=- D=- E=21");
  EXPECT_EQ(Bibs("Reserve"), "A=7 B=- C=- D=- E=7");
  EXPECT_EQ(Bibs("Rang"), "A=3 B=- C=- D=- E=3");
  // This table belongs to the base and not to the dialog, so it can still be read after closing;
  // it must agree with the database.
  EXPECT_EQ(Bibs(*base().GetTable("Resultat")), "A=9 B=- C=- D=- E=21");
}

// The first F12 is answered No and must change nothing. The second runs under a filter from 1 to
// 9: B's 2, D's 5 and A's 9 become 1, 2 and 3 in bib order. E's 30 is outside the filter and
// stays, and C has no bib to renumber. The grid's text therefore lacks C and E while the cached
// rows have all five.
TEST_P(Affectation, RenumberingClosesTheGapsInBibOrder) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "9"}, {"B", "2"}, {"C", "null"}, {"D", "5"}, {"E", "30"}}));
  TestUser user;
  std::string grid, cached;
  RunDialog(
      user,
      [&](CAffectationDossard& a, DialogDriver& d) {
        d.Press(VK_F12);  // No
        Filter(a, "Dossard >= 1 And Dossard <= 9");
        d.Press(VK_F12);
        grid = Bibs(*a.m_grid.GetTable());
        cached = Bibs(*a.m_resultat);
      },
      [](TestUser& u) {
        u.Expect(IDNO, "Confirmation de la Suppression de tous les décalages"_w);
        u.Expect(IDYES, "Confirmation de la Suppression");
      });
  EXPECT_EQ(grid, "A=3 B=1 D=2");
  EXPECT_EQ(cached, "A=3 B=1 C=- D=2 E=30") << "mirrored into the event's rows";
  EXPECT_EQ(Bibs(), "A=3 B=1 C=- D=2 E=30");
}

// A bib of 0 or below is none and gets none; under a line filter the rows
// shown take the bibs no competitor outside it holds.
TEST_P(Affectation, RenumberingGivesNoBibToNoneAndKeepsTheEventsBibsUnique) {
  // In the second case the filter shows B, D and E, while A and C outside it hold 1 and 2.
  // Counting from 1 would give B a bib A already has, so those two are passed over: B keeps 3 and
  // D goes from 5 to 4. E's -1 is shown but counts as no bib and stays. A null filter renumbers
  // the whole event, where 5 and 9 become 1 and 2.
  const struct {
    std::vector<Bib> bibs;
    const char* filter;
    const char* after;
  } cases[] = {
      {{{"A", "0"}, {"B", "-3"}, {"C", "5"}, {"D", "9"}}, nullptr, "A=0 B=-3 C=1 D=2"},
      {{{"A", "1"}, {"B", "3"}, {"C", "2"}, {"D", "5"}, {"E", "-1"}}, "Dossard >= 3 Or Dossard < 0",
       "A=1 B=3 C=2 D=4 E=-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    Run({"Delete From Resultat", "Delete From Evenement", "Delete From Epreuve", "Delete From Discipline"});
    ASSERT_NO_FATAL_FAILURE(Event(c.bibs));
    TestUser user;
    RunDialog(
        user,
        [&](CAffectationDossard& a, DialogDriver& d) {
          if (c.filter) Filter(a, c.filter);
          d.Press(VK_F12);
        },
        [](TestUser& u) { u.Expect(IDYES, "Confirmation de la Suppression"); });
    EXPECT_EQ(Bibs(), c.after);
  }
}

// The bibs are put into the grid's table as typing would, then saved with F2, first answered No
// and then Yes. The code O'X contains a quote, so the grouped update has to escape codes or the
// statement breaks.
TEST_P(Affectation, SavingWritesTheTypedBibsInOneGroupedUpdate) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "null"}, {"B", "null"}, {"C", "4"}, {"O'X", "null"}}));
  TestUser user;
  size_t before = 0;
  RunDialog(
      user,
      [&](CAffectationDossard& a, DialogDriver& d) {
        CSqlTable* t = a.m_grid.GetTable();
        const int code = t->FindColumn("Code_coureur");
        t->SetLong("Dossard", t->FindRow(code, "A"), 11);
        t->SetLong("Dossard", t->FindRow(code, "O'X"), 12);
        d.Press(VK_F2);  // No
        // After the No the database is unchanged, but the typed bibs are still in the grid's
        // table, so the second F2 can save them without typing again.
        EXPECT_EQ(Bibs(), "A=- B=- C=4 O'X=-");
        // Noted just before the second F2, so that the count below leaves out the statements sent
        // earlier.
        before = Sent().size();
        d.Press(VK_F2);
      },
      [](TestUser& u) {
        u.Expect(IDNO, "Confirmation Enregistrement ?");
        u.Expect(IDYES, "Confirmation Enregistrement ?");
      });
  EXPECT_EQ(Bibs(), "A=11 B=- C=4 O'X=12");
  // The statements sent are counted under SQLite alone; the bibs themselves are compared on both
  // engines.
  if (IsSqlite()) {
    int updates = 0;
    for (size_t i = before; i < Sent().size(); ++i) updates += Sent()[i].find("Update Resultat") != std::string::npos;
    EXPECT_EQ(updates, 1) << "one statement for the three bibs";
  }
}

TEST_P(Affectation, ARefusedWriteLeavesTheBibsAndTheGridAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(
      Event({{"A", "null"}, {"B", "null"}, {"C", "null"}, {"D", "null"}, {"E", "null"}, {"F", "8"}}));
  // Five entries have no bib and the draws start at 1, so they hand out 1 to 5 and one competitor
  // gets 4 whatever the order. The trigger refuses that row, and the bibs 1, 2, 3 and 5 of the
  // same draw must not remain either.
  RefuseBib(4);
  TestUser user;
  std::string grid;
  RunDialog(
      user,
      [&](CAffectationDossard& a, DialogDriver&) {
        a.DrawBibsRandom(1);
        // The second draw meets the same five entries without bibs only because the first one was
        // undone entirely; its message therefore names the same range, 1 to 5.
        a.DrawBibsInOrder(1, false);
        grid = Bibs(*a.m_grid.GetTable());
      },
      [](TestUser& u) {
        u.Expect(IDOK, "rien n'a été modifié"_w);
        u.Expect(IDOK, "rien n'a été modifié"_w);
      });
  EXPECT_EQ(grid, "A=- B=- C=- D=- E=- F=8");
  EXPECT_EQ(Bibs(), "A=- B=- C=- D=- E=- F=8");
  EXPECT_EQ(user.Shown()[0].caption, "Information Dossard");
  // What was refused and why, not the grouped statement (that goes to the journal).
  for (const auto& shown : user.Shown()) {
    // The text shown is in code page 1252 and is converted before it is searched. The names after
    // "concurrent" aren't compared, since a random draw can give 1 or 5 to a different competitor
    // each time.
    const std::string text = cp1252::ToUtf8(shown.text.str());
    EXPECT_NE(text.find("5 dossards, du 1 (concurrent "), std::string::npos) << text;
    EXPECT_NE(text.find(") au 5 (concurrent "), std::string::npos) << text;
    EXPECT_NE(text.find("refus"), std::string::npos) << "the database's reason: " << text;
    EXPECT_EQ(text.find("Update Resultat"), std::string::npos) << text;
  }
}

// The range "1.5 à 3" takes both its ends and compares values between them: 1.5, 2 and 3 are in, 1
// and 3.5 are out, and F without a criterion is out as well.
TEST_P(Affectation, LineFilterRangesAndTheCounters) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "1", "null", "'1'"},
                                 {"B", "2", "null", "'1.5'"},
                                 {"C", "null", "null", "'2'"},
                                 {"D", "null", "null", "'3'"},
                                 {"E", "null", "null", "'3.5'"},
                                 {"F", "null", "null", "null"}}));
  TestUser user;
  RunDialog(user, [&](CAffectationDossard& a, DialogDriver&) {
    EXPECT_EQ(a.m_bannerTitre.m_caption, "Nbr Inscrits = 6 / Nbr Dossards Affectés = 2"_w);
    std::unique_ptr<CSqlTable> range(a.FilterRange("Critere", "Critere= '1.5 à 3' "_w, 10));
    EXPECT_EQ(Bibs(*range, "Critere"), "B=1.5 C=2 D=3");
    // The range's rows are handed over to the dialog here, so `range` is empty from this line on
    // and had to be read before.
    a.BindTable(std::move(range));
    // The counters quote this text as it stands, including its trailing space, which is why the
    // expected caption has a space before the bracket.
    a.m_lineFilter = "Critere= '1.5 à 3' "_w;
    a.m_grid.SetFilter("Code_coureur", "C", "");
    a.m_grid.ApplyFilter();
    a.UpdateCounters();
    // Entries and assigned bibs are counted over the whole event: 6 and 2, although B alone has a
    // bib within the range. "Fitrage" counts the 3 rows bound by the line filter, and the grid's
    // own filter on C then shows 1 of those 3.
    EXPECT_EQ(a.m_bannerTitre.m_caption,
              "Nbr Inscrits = 6 / Nbr Dossards Affectés = 2 Fitrage = 3 (Critere= '1.5 à 3' ) [Filtre = 1 / Total = "
              "3 - Code_coureur : C]"_w);
    // Rows count from 0, so row 1 reads as 2. The total stays at the 3 rows bound, not the single
    // one the grid's filter leaves visible.
    a.m_grid.SetFocusRow(1);
    a.UpdateRowCounter();
    EXPECT_EQ(a.m_bannerCompteur.m_caption, "2/3");
  });
}

// Value-parameterized tests run only once instantiated; this line provides the engines they run
// on.
NIVALO_BOTH_ENGINES(Affectation);

}  // namespace
