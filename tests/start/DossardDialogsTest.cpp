// The small bib dialogs: a competitor's start rank and reserve value (an
// integer or nothing, written with its code escaped, the dialog kept open
// on a refusal), the proposed range of the removal, and the first bib and
// start time of a pursuit start.
#include <gtest/gtest.h>

#include "tests/start/BibsFixture.h"

namespace {

using BibDialogs = BibsTest;

// Two openings, for a competitor with a bib and one without. The values shown are copied out of
// the handlers and compared once the dialogs are closed, together with what was written.
TEST_P(BibDialogs, TheInsertionDialogWritesTheRankAndReserveOfTheFocusedCompetitor) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "12"}, {"O'B", "null"}, {"C", "4"}}));
  // Without a stored rank the dialog falls back on the bib: 12 for A, and 0 for O'B, who has no
  // bib either. C keeps rank 3 and serves to show that other rows are untouched.
  Run({"Update Resultat Set Rang = null Where Code_coureur In ('A', 'O''B')"});
  LoadCached();
  struct Opened {
    CString bib, rang, zendra;
  } openedA, openedB;
  TestUser user;
  RunDialog(
      user,
      [&](CAffectationDossard& a, DialogDriver& d) {
        // With no focused row F3 must end in a message box; the first insertion dialog belongs to
        // the next F3.
        d.Press(VK_F3);  // no row focused
        // A, with bib 12, is the one row this filter keeps: C has 4 and O'B none.
        Filter(a, "Dossard >= 10");
        Focus(a, "A");
        d.Press(VK_F3);
        Filter(a, "");
        a.BindTable(nullptr);
        a.m_lineFilter.Empty();
        Focus(a, "O'B");
        d.Press(VK_F3);
      },
      [&](TestUser& u) {
        u.Expect(IDOK, "Aucune ligne sélectionnée !"_w);
        u.ExpectDialog("Insertion Dossard", [&](HWND w) {
          DialogDriver i(w);
          openedA = {i.Text(IDC_INSERT_DOSSARD), i.Text(IDC_INSERT_RANG), i.Text(IDC_INSERT_ZENDRA)};
          i.TypeInto(IDC_INSERT_RANG, "deux");
          // F2 checks the rank before the reserve, so the two refusals below are queued in that
          // order, and each leaves the dialog open for a correction.
          i.Press(VK_F2);
          EXPECT_TRUE(i.IsOpen()) << "a rank that is no number";
          i.TypeInto(IDC_INSERT_RANG, "2");
          // As pasted: the edit's digits-only style does not stop a paste.
          ::SetWindowText(i.Control(IDC_INSERT_ZENDRA), "1 Or 1=1");
          i.Press(VK_F2);
          EXPECT_TRUE(i.IsOpen()) << "a reserve that is no number";
          // An empty reserve is accepted and erases the stored one: A goes from 7 to no value.
          i.TypeInto(IDC_INSERT_ZENDRA, "");
          i.Press(VK_F2);
        });
        u.Expect(IDOK, "Entrez un nombre entier.");
        u.Expect(IDOK, "Zendra : nombre entier attendu !");
        u.ExpectDialog("Insertion Dossard", [&](HWND w) {
          DialogDriver i(w);
          openedB = {i.Text(IDC_INSERT_DOSSARD), i.Text(IDC_INSERT_RANG), i.Text(IDC_INSERT_ZENDRA)};
          // The rank is left as shown, so confirming writes the proposed 0 for O'B instead of
          // leaving the rank null.
          i.TypeInto(IDC_INSERT_ZENDRA, "45");
          i.Press(VK_RETURN);
        });
      });
  EXPECT_EQ(openedA.bib, "12");
  EXPECT_EQ(openedA.rang, "12") << "no rank: the bib";
  EXPECT_EQ(openedA.zendra, "7");
  EXPECT_EQ(openedB.bib, "0");
  EXPECT_EQ(openedB.rang, "0");
  EXPECT_EQ(Bibs("Rang"), "A=2 C=3 O'B=0");
  EXPECT_EQ(Bibs("Reserve"), "A=- C=7 O'B=45");
  EXPECT_EQ(Bibs(*base().GetTable("Resultat"), "Reserve"), "A=- C=7 O'B=45") << "the event's rows follow";
}

// The update is refused by a trigger, so the write itself fails after the typed value has passed
// its checks. Neither the database nor the table held in memory may then show rank 9.
TEST_P(BibDialogs, ARefusedInsertionKeepsTheDialogOpenAndTheRowsAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "4"}}));
  // Leaves the dialog's own message as the one box to answer.
  engine().SetShowErrors(false);
  // The two engines refuse from a trigger in different ways: Raise(Abort) in SQLite, Signal with
  // the user-defined state 45000 in the other.
  if (IsSqlite())
    Run({"Create Trigger refus Before Update On Resultat Begin Select Raise(Abort, 'refus'); End"});
  else
    Run({"Create Trigger refus Before Update On Resultat For Each Row Signal Sqlstate '45000' Set Message_text = "
         "'refus'"});
  TestUser user;
  std::string cached;
  RunDialog(
      user,
      [&](CAffectationDossard& a, DialogDriver& d) {
        Focus(a, "A");
        d.Press(VK_F3);
        // Read while the bib dialog is still open, since the table is reached through it.
        cached = Bibs(*a.m_resultat, "Rang");
      },
      [&](TestUser& u) {
        u.ExpectDialog("Insertion Dossard", [&](HWND w) {
          DialogDriver i(w);
          i.TypeInto(IDC_INSERT_RANG, "9");
          i.Press(VK_F2);
          EXPECT_TRUE(i.IsOpen());
          i.Press(VK_ESCAPE);
        });
        u.Expect(IDOK, "rien n'a été modifié"_w);
      });
  EXPECT_EQ(cached, "A=3");
  EXPECT_EQ(Bibs("Rang"), "A=3");
}

// The constructor's 58 becomes the end of the proposed range, which starts at 1. A non-numeric end
// keeps the dialog open, and the members carry the accepted range after IDOK.
TEST_P(BibDialogs, RemovalAndFirstBibDialogs) {
  TestUser user;
  user.ExpectDialog("Suppression Dossard", [](HWND w) {
    DialogDriver d(w);
    EXPECT_EQ(d.Text(IDC_REMOVE_DEBUT), "1");
    EXPECT_EQ(d.Text(IDC_REMOVE_FIN), "58");
    SavePicture(w, "remove_dossard.png");
    d.TypeInto(IDC_REMOVE_FIN, "x");
    d.Press(VK_F2);
    EXPECT_TRUE(d.IsOpen());
    d.TypeInto(IDC_REMOVE_FIN, "40");
    d.Press(VK_F2);
  });
  user.Expect(IDOK, "Entrez un nombre entier.");
  CRemoveDossard remove(58, nullptr);
  EXPECT_EQ(remove.DoModal(), IDOK);
  EXPECT_EQ(remove.m_first, 1);
  EXPECT_EQ(remove.m_last, 40);

  // 36,000,000 + 300,000 + 9,000 ms is 10 h, 5 min and 9 s, shown with two digits for minutes and
  // seconds. 0 stands for no start time and leaves the field empty.
  struct Case {
    int ms;
    const char* shown;
  } cases[] = {{0, ""}, {36000000 + 5 * 60000 + 9000, "10h05'09"}};
  for (const Case& c : cases) {
    TestUser u;
    CString shown;
    u.ExpectDialog("Prise Valeur Premier Dossard", [&](HWND w) {
      DialogDriver d(w);
      shown = d.Text(IDC_START_HEURE);
      EXPECT_EQ(d.Text(IDC_START_DOSSARD), "21");
      if (c.ms) SavePicture(w, "start_dossard.png");
      // A single click ending in 1 also shows that the box starts unticked.
      d.Click(IDC_START_TRONQUER);
      d.Click(IDOK);
    });
    CStartDossard start(21, c.ms, nullptr);
    EXPECT_EQ(start.DoModal(), IDOK);
    EXPECT_EQ(shown, c.shown) << c.ms;
    EXPECT_EQ(start.m_truncate, 1);
    EXPECT_EQ(start.m_first, 21);
  }
}

// Nothing is compared here: the dialogs are drawn, saved and cancelled, and the test holds as long
// as each opens and gives IDCANCEL.
TEST_P(BibDialogs, DrawChoicesAreLeftAsPictures) {
  TestUser user;
  user.ExpectDialog("Tirage des Dossards", [](HWND w) {
    SavePicture(w, "tirage.png");
    DialogDriver(w).Press(VK_ESCAPE);
  });
  user.ExpectDialog("Prise des N meilleurs Points", [](HWND w) {
    SavePicture(w, "tirage_xpoint.png");
    DialogDriver(w).Press(VK_ESCAPE);
  });
  user.ExpectDialog("Insertion Dossard", [](HWND w) {
    SavePicture(w, "insert_dossard.png");
    DialogDriver(w).Press(VK_ESCAPE);
  });
  EXPECT_EQ(CTirage(8, nullptr).DoModal(), IDCANCEL);
  EXPECT_EQ(CTirageXPointDlg(nullptr).DoModal(), IDCANCEL);
  // The insertion dialog is built on row 0 of the Resultat table, so an event with one entry must
  // be loaded first.
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "4"}}));
  EXPECT_EQ(CInsertDossard(&base(), nullptr, base().GetTable("Resultat"), 0).DoModal(), IDCANCEL);
}

NIVALO_BOTH_ENGINES(BibDialogs);

}  // namespace
