// The pursuit start: gaps from the jump marks at the points per minute
// (asked again when unset, 0 refused) or from the run-1 times cut to the
// second, bibs and ranks renumbered in pursuit order, opening deleting
// nobody, F7's one asked removal, the reset, typed gaps saved, and the
// first category choice cancelled closing the dialog.
#include <gtest/gtest.h>

#include "results/SqlTableChrono.h"
#include "start/DepartPoursuite.h"
#include "start/DossardDialogs.h"
#include "tests/start/StartOrderFixture.h"

namespace {

// 10 x 3600 x 1000 = 36,000,000: start times are held in milliseconds counted from midnight, so
// "10h00'00" typed in the dialog and this value name the same start.
constexpr int32_t kTen = 36000000;  // 10h00:00

TEST(PursuitGaps, MarksBehindTheBestBecomeWholeSeconds) {
  struct Case {
    double mark;
    int32_t gap;
  } cases[] = {{120.0, 0}, {115.0, 30000}, {112.5, 45000}, {113.3, 40000}};
  for (const Case& c : cases) EXPECT_EQ(PursuitGapFromPoints(120.0, c.mark, 10), c.gap) << c.mark;
  // 62.9 s tells cutting from rounding: rounding to the nearest second would give 63,000.
  EXPECT_EQ(TruncateToSecond(62900), 62000);
}

// Drives the modal pursuit dialog from inside its own message loop. The answers are queued on the
// TestUser first, because DoModal returns once the dialog has closed and by then it is too late to
// answer anything.
class DepartPoursuite : public StartOrderTest {
 protected:
  // The note goes into the SQL unquoted, so it must be a numeric literal, and the code goes
  // between quotes as it stands, so a quote in it would have to be doubled by the caller. The mark
  // is stored for run 1.
  void Jump(const char* code, const char* note) {
    Run({std::string("Insert Into Resultat_Saut (Code_evenement, Code_coureur, Code_manche, Note) Values (1, '") +
         code + "', 1, " + note + ")"});
  }
  // Opens the dialog: `opening` answers what comes before the category
  // choice, which takes every category; `act` drives it.
  void RunPursuit(TestUser& user, const std::function<void(TestUser&)>& opening,
                  const std::function<void(CDepartPoursuite&, DialogDriver&)>& act, INT_PTR* result = nullptr) {
    // Queued ahead of the category list because these boxes come up before it while the dialog
    // opens.
    if (opening) opening(user);
    user.ExpectDialog("Liste des Catégories"_w, [](HWND w) { DialogDriver(w).Press(VK_F5); });
    user.ExpectDialog("Poursuite / Liste de Départ"_w, [&](HWND w) {
      DialogDriver d(w);
      // `act` runs while DoModal is still on the stack, so the dialog and the locals it captures
      // by reference are alive. Once RunPursuit has returned, what it wrote can be checked in the
      // database.
      act(DialogOf<CDepartPoursuite>(w), d);
      // A dialog left open would keep DoModal from returning; one that `act` has already closed
      // must not receive the key.
      if (d.IsOpen()) d.Press(VK_ESCAPE);
    });
    CDepartPoursuite dialog(nullptr, &base());
    const INT_PTR r = dialog.DoModal();
    if (result) *result = r;
  }
  // Queues the answer to the first-bib dialog, then presses F6, which opens it. The handler
  // captures by value, so `time` is copied as a pointer and must outlive the call, as the literals
  // passed here do.
  static void FirstBib(TestUser& user, DialogDriver& d, int bib, const char* time, bool truncate) {
    user.ExpectDialog("Prise Valeur Premier Dossard", [=](HWND w) {
      auto& first = DialogOf<CStartDossard>(w);
      first.m_first = bib;
      first.m_time = time;
      first.m_truncate = truncate;
      // FALSE copies the members to the controls. Without it the controls would keep their former
      // text, and a confirmation that reads them back would overwrite the three values just set.
      first.UpdateData(FALSE);
      DialogDriver(w).Press(VK_RETURN);
    });
    d.Press(VK_F6);
  }
};

// A has the best mark and starts at 10h00; B follows at 30 s, D at 40 s and C at 45 s. Bibs follow
// that order, not the codes, so D takes 3 and C takes 4 whatever they wore before. E has no mark
// and keeps bib 5.
TEST_P(DepartPoursuite, NordicCombinedGapsFollowTheMarksAndBibsAreRenumbered) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "4"}, {"B", "3"}, {"C", "2"}, {"D", "1"}, {"E", "5"}}, "CN"));
  Jump("A", "120.0");
  Jump("B", "115.0");
  Jump("C", "112.5");
  Jump("D", "113.3");  // E did not jump
  // Point_suppl is left out here, so the value 10 counted at the end can only have been written
  // through the dialog.
  Run({"Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve) Values (1, 1)"});
  TestUser user;
  CString proposedBib;
  RunPursuit(
      user,
      [](TestUser& u) {
        u.ExpectDialog("Combiné Nordique"_w, [](HWND w) {
          DialogDriver e(w);
          // Comparing the first two characters leaves aside any decimals shown after them.
          EXPECT_EQ(e.Text(IDC_ECART_CN_POINTS).str().substr(0, 2), "10");
          // The gap divides by the points per minute, so 0 has no meaning there: the box appears
          // and the dialog must stay open for another value.
          e.TypeInto(IDC_ECART_CN_POINTS, "0");
          e.Press(VK_RETURN);
          EXPECT_TRUE(e.IsOpen());
          e.TypeInto(IDC_ECART_CN_POINTS, "10");
          e.Press(VK_RETURN);
        });
        u.Expect(IDOK, "Ecart de points : une valeur supérieure à 0 est attendue !"_w);
      },
      [&](CDepartPoursuite& p, DialogDriver& d) {
        // The jump pursuit writes its starts into run 1, while the pursuit of a two-run race below
        // writes them into run 2.
        EXPECT_EQ(p.m_run, 1);
        EXPECT_EQ(p.Shown()->GetNbRows(), 4) << "E cannot start the pursuit";
        FirstBib(user, d, 1, "10h00'00", false);
        SavePicture(d.Window(), "depart_poursuite.png");
      });
  EXPECT_EQ(RunColumn(1, "Heure_depart"), "A=36000000 B=36030000 C=36045000 D=36040000");
  EXPECT_EQ(RunColumn(1), "A=1 B=2 C=4 D=3");
  EXPECT_EQ(Bibs(), "A=1 B=2 C=4 D=3 E=5") << "E stays in the event";
  EXPECT_EQ(Column("Select Count(*) From Epreuve_Nordique Where Point_suppl = 10"), "1");
  // Zero pending means every announced box was really shown; an unused answer would otherwise go
  // unnoticed.
  EXPECT_EQ(user.Pending(), 0);
}

// Escape at the opening refuses the points per minute without closing the pursuit, so F6 has to
// ask for them before it can work out a gap.
TEST_P(DepartPoursuite, PointsPerMinuteUnsetAreAskedAgainAtThePreparation) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "1"}, {"B", "2"}}, "CN"));
  Jump("A", "120.0");
  Jump("B", "110.0");
  Run({"Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Point_suppl) Values (1, 1, 20)"});
  TestUser user;
  RunPursuit(
      user, [](TestUser& u) { u.ExpectDialog("Combiné Nordique"_w, [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); }); },
      [&](CDepartPoursuite& p, DialogDriver& d) {
        user.ExpectDialog("Combiné Nordique"_w, [](HWND w) {
          EXPECT_EQ(DialogDriver(w).Text(IDC_ECART_CN_POINTS).str().substr(0, 2), "20") << "the proposed value";
          DialogDriver(w).Press(VK_RETURN);
        });
        FirstBib(user, d, 1, "", false);
      });
  EXPECT_EQ(RunColumn(1, "Heure_depart"), "A=1 B=30001") << "an empty first start is 1 ms; 10 points at 20 a minute";
}

// Run-1 times of 60.9, 62.4 and 62.9 s are cut to 60, 62 and 62 before they are subtracted. B and
// O'C therefore both start 2 s after A, where the uncut times would have put B at 1.5 s. Equal
// starts still take different bibs, 22 and 23.
TEST_P(DepartPoursuite, TwoRunGapsAreCutToTheSecondAndOpeningDeletesNobody) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "7"}, {"B", "8"}, {"O'C", "9"}, {"D", "10"}}, "FOND"));
  Run({"Update Epreuve Set Nombre_de_manche = 2",
       "Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Depart) Values (1, 1, 'P')"});
  LoadCached();
  RunTime("A", 1, Ms("1:00.90"));
  RunTime("B", 1, Ms("1:02.40"));
  // The code is doubled here and plain in Event: RunTime places it inside an SQL literal as it
  // stands.
  RunTime("O''C", 1, Ms("1:02.90"));
  RunTime("D", 1, -500);
  RunTime("A", 2, 0, "9");  // an older pursuit rank: the first bib proposed follows it
  TestUser user;
  int proposed = 0;
  RunPursuit(user, {}, [&](CDepartPoursuite& p, DialogDriver& d) {
    EXPECT_EQ(p.m_run, 2);
    // The first F6 is cancelled and serves to read the proposal: the highest old rank is 9, so 10
    // is offered. The second F6 then gives 21, which shows that the proposal can be replaced.
    user.ExpectDialog("Prise Valeur Premier Dossard", [&](HWND w) {
      proposed = DialogOf<CStartDossard>(w).m_first;
      DialogDriver(w).Press(VK_ESCAPE);
    });
    d.Press(VK_F6);
    FirstBib(user, d, 21, "10h00'00", true);
  });
  EXPECT_EQ(proposed, 10);
  EXPECT_EQ(RunColumn(2, "Heure_depart"), "A=36000000 B=36002000 O'C=36002000");
  EXPECT_EQ(RunColumn(2), "A=21 B=22 O'C=23");
  // The cut is written back to run 1 as well, so the stored times agree with the starts; the
  // negative value of D is left as it was.
  EXPECT_EQ(RunColumn(1, "Tps_chrono"), "A=60000 B=62000 D=-500 O'C=62000");
  EXPECT_EQ(Bibs(), "A=21 B=22 D=10 O'C=23") << "D without a run-1 time stays in the event";
}

TEST_P(DepartPoursuite, TypedGapsRemovalAndResetWriteOnceEach) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "1"}, {"O'B", "2"}, {"C", "3"}}, "FOND"));
  Run({"Update Epreuve Set Nombre_de_manche = 2",
       "Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Depart) Values (1, 1, 'P')"});
  LoadCached();
  // Equal run-1 times make every computed gap 0, so a difference between starts can only come from
  // the gaps typed below.
  for (const char* code : {"A", "O''B", "C"}) RunTime(code, 1, 60000);
  // Gives C a row in a second result table, so that the removal has more to clear than the entry
  // itself.
  Run({"Insert Into Resultat_Saut (Code_evenement, Code_coureur, Code_manche, Note) Values (1, 'C', 1, 1)"});
  TestUser user;
  RunPursuit(user, {}, [&](CDepartPoursuite& p, DialogDriver& d) {
    CSqlTable& t = *p.Shown();
    user.Expect(IDOK, "L'heure de départ du Meilleur concurrent n'a pas été renseignée !"_w);
    d.Press(VK_F2);
    // The best competitor's start is put in the database and, two lines on, in the shown table, so
    // that the next F2 no longer stops at the missing start.
    RunTime("A", 2, 0);
    Run({"Update Resultat_Manche Set Heure_depart = " + std::to_string(kTen) + " Where Code_manche = 2"});
    t.SetLong("Heure_depart2", RowOf(t, "A"), kTen);
    t.SetLong("EcartDepart", RowOf(t, "O'B"), 5000);
    t.SetLong("EcartDepart", RowOf(t, "C"), 0);
    d.Press(VK_F2);
    // The 5,000 ms typed for O'B is added to A's start. C, with a gap of 0, has no run-2 row at
    // all: an empty start would show as a dash.
    EXPECT_EQ(RunColumn(2, "Heure_depart"), "A=36000000 O'B=36005000");
    p.m_grid.m_focus->Reset();
    user.Expect(IDOK, "Aucune ligne Séléctionnée !"_w);
    d.Press(VK_F7);
    p.m_grid.m_focus->MoveTo(RowOf(t, "C"), 0);
    // Answering No must leave C in place and focused, which is why the same key can ask again and
    // be answered Yes.
    user.Expect(IDNO, "Confirmation Suppression ?");
    d.Press(VK_F7);
    user.Expect(IDYES, "Confirmation Suppression ?");
    d.Press(VK_F7);
    EXPECT_EQ(RowOf(*p.Shown(), "C"), -1);
    user.Expect(IDYES, "Confirmation Remise à Zéro de la liste ?"_w);
    d.Press(VK_F10);
  });
  EXPECT_EQ(Column("Select Count(*) From Resultat_Saut"), "0") << "C left every result table";
  // The reset clears the bibs and the run-2 starts but leaves the run-1 times, from which the gaps
  // can be worked out again.
  EXPECT_EQ(Bibs(), "A=- O'B=-");
  EXPECT_EQ(RunColumn(2, "Heure_depart"), "A=- O'B=-");
  EXPECT_EQ(RunColumn(1, "Tps_chrono"), "A=60000 O'B=60000");
  EXPECT_EQ(user.Pending(), 0);
}

// RunPursuit is not used because it accepts every category. Here the choice is refused while the
// dialog is still opening, and DoModal must give IDCANCEL with no further key.
TEST_P(DepartPoursuite, CancellingTheFirstCategoryChoiceClosesTheDialog) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "1"}}, "FOND"));
  Run({"Update Epreuve Set Nombre_de_manche = 2"});
  LoadCached();
  TestUser user;
  user.ExpectDialog("Liste des Catégories"_w, [](HWND w) { DialogDriver(w).Press(VK_ESCAPE); });
  CDepartPoursuite dialog(nullptr, &base());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(user.Pending(), 0);
}

// Instantiates the TEST_P cases for the database engines; without it they would have no parameter
// to run with. The plain TEST on the gap arithmetic needs no database and is outside it.
NIVALO_BOTH_ENGINES(DepartPoursuite);

}  // namespace
