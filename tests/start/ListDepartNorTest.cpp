// The interval start times: the preparation's slots (groups, timed rows
// kept without using a slot), a second preparation continuing, a category
// shown saved and cleared alone with unsaved edits kept across copies, the
// mass-start warning, bad input and a refused write changing nothing.
#include <gtest/gtest.h>

#include "results/SqlTableChrono.h"
#include "start/ListDepartNor.h"
#include "tests/start/StartOrderFixture.h"

namespace {

// Start times are milliseconds since midnight: 10 x 3600 x 1000.
constexpr int32_t kTen = 36000000;  // 10h00:00

// A time of 0 means none given. In groups of 2 the slot moves on after every second row, so five
// rows take 10h00:00 twice, 10h00:30 twice and 10h01:00 once. The row at 5000 uses no slot: the
// one after it gets 10h00:30 and not 10h01:00. A group of 0 behaves like a group of 1.
TEST(PrepareStartTimes, SlotsFollowTheGroupsAndSkipTimedRows) {
  struct Case {
    const char* name;
    std::vector<int32_t> times;
    int group;
    std::vector<int32_t> expected;
  } cases[] = {
      {"groups of 1", {0, 0, 0, 0, 0}, 1, {kTen, kTen + 30000, kTen + 60000, kTen + 90000, kTen + 120000}},
      {"groups of 2", {0, 0, 0, 0, 0}, 2, {kTen, kTen, kTen + 30000, kTen + 30000, kTen + 60000}},
      {"a timed row keeps its time, the next takes its slot", {0, 5000, 0}, 1, {kTen, 5000, kTen + 30000}},
      {"an empty group size moves at each row", {0, 0, 0}, 0, {kTen, kTen + 30000, kTen + 60000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PrepareStartTimes(c.times, kTen, 30000, c.group), c.expected);
  }
}

class ListDepartNor : public StartOrderTest {
 protected:
  // The kind of start is a parameter because "L" brings up the mass-start warning when the dialog
  // opens, while the default "I" does not.
  void Nordic(const char* depart = "I") {
    ASSERT_NO_FATAL_FAILURE(Event({{"A", "1"}, {"B", "2"}, {"C", "3"}, {"O'D", "4"}, {"E", "5"}}, "FOND"));
    // C and O'D become the second category that the category test shows alone. The quote in the
    // code is doubled for SQL.
    Run({"Update Resultat Set Categ = 'U18' Where Code_coureur In ('C', 'O''D')",
         std::string("Insert Into Epreuve_Nordique (Code_evenement, Code_epreuve, Depart) Values (1, 1, '") + depart +
             "')"});
    LoadCached();
  }
  void RunNor(TestUser& user, const std::function<void(CListDepartNor&, DialogDriver&)>& act) {
    user.ExpectDialog("Heures de Départ"_w, [&](HWND w) {
      DialogDriver d(w);
      act(DialogOf<CListDepartNor>(w), d);
      // A handler that left the window open would keep DoModal from returning, so it is closed
      // here unless act has already done it.
      if (d.IsOpen()) d.Press(VK_ESCAPE);
    });
    CListDepartNor dialog(nullptr, &base());
    dialog.DoModal();
  }
  static void Prepare(TestUser& user, DialogDriver& d, const char* first, const char* interval, const char* group,
                      CString* proposed = nullptr) {
    // The handler is queued before F6, which opens the preparation dialog and returns only when it
    // is closed.
    user.ExpectDialog("Préparation Heures de Départ"_w, [=](HWND w) {
      DialogDriver p(w);
      // The proposed time is read first, since the lines below replace it.
      if (proposed) *proposed = p.Text(IDC_PREPARE_PREMIER);
      auto& dialog = DialogOf<CPrepareDepart>(w);
      dialog.m_first = first;
      dialog.m_interval = interval;
      dialog.m_group = group;
      dialog.UpdateData(FALSE);
      p.Press(VK_F2);
      // If the values are refused the dialog stays open after F2, and Escape then gives control
      // back to the grid.
      if (p.IsOpen()) p.Press(VK_ESCAPE);
    });
    d.Press(VK_F6);
  }
  // The time goes into the grid's table alone; the database gets it only when F2 saves. The row is
  // looked up in the table now shown, so the competitor must belong to the category on display.
  static void SetTime(CListDepartNor& n, const char* code, int32_t ms) {
    CSqlTable* t = n.Shown();
    const int row = RowOf(*t, code);
    ASSERT_GE(row, 0) << code;
    t->SetLong("Heure_depart1", row, ms);
  }
  // The filter is set after the rebuild because it belongs to the table that the rebuild leaves as
  // the shown one.
  static void ShowCategory(CListDepartNor& n, const char* categ) {
    n.RebuildShownTable();
    n.m_shown->m_filtre = CString("Categ = '") + categ + "'";
    n.m_shown->ApplyCategFilter();
    n.ShowTable(categ);
  }
};

// The first preparation gives A, B, O'D and E 10h00:00, 10h00:30, 10h01:00 and 10h01:30. Once E is
// cleared the highest time left is O'D's, hence the second proposal, and E alone is free to take
// 10h05:00, or 36300000.
TEST_P(ListDepartNor, PreparationGivesTheUntimedTheirSlotsAndASecondOneContinues) {
  ASSERT_NO_FATAL_FAILURE(Nordic());
  RunTime("C", 1, 0);
  Run({"Update Resultat_Manche Set Heure_depart = 32400000 Where Code_coureur = 'C'"});
  TestUser user;
  CString proposedFirst, proposedSecond;
  RunNor(user, [&](CListDepartNor& n, DialogDriver& d) {
    Prepare(user, d, "10h00'00", "00h00'30", "1", &proposedFirst);
    SetTime(n, "E", 0);
    Prepare(user, d, "10h05'00", "00h00'30", "1", &proposedSecond);
    SavePicture(d.Window(), "list_depart_nor.png");
  });
  EXPECT_EQ(proposedFirst.str(), "09h00:00") << "the highest time given";
  EXPECT_EQ(proposedSecond.str(), "10h01:00") << "E's time cleared in the grid";
  // C keeps 9h, O'D takes the slot C would have had; E, cleared in the
  // grid, takes the second preparation's first time.
  EXPECT_EQ(RunColumn(1, "Heure_depart"), "A=36000000 B=36030000 C=32400000 E=36300000 O'D=36060000");
  EXPECT_EQ(user.Pending(), 0);
}

// A's time is typed under the full list, so the first save, made with U18 on display, must leave
// it out of the database. It is written only by the save under U16, and the later deletion under
// U18 does not touch it.
TEST_P(ListDepartNor, ACategoryShownIsSavedAndClearedAloneAndEditsSurviveTheCopies) {
  ASSERT_NO_FATAL_FAILURE(Nordic());
  TestUser user;
  RunNor(user, [&](CListDepartNor& n, DialogDriver& d) {
    SetTime(n, "A", kTen);  // typed, not saved, before the category is shown
    ShowCategory(n, "U18");
    SetTime(n, "C", kTen + 1000);
    SetTime(n, "O'D", kTen + 2000);
    d.Press(VK_F2);
    EXPECT_EQ(RunColumn(1, "Heure_depart"), "A=- B=- C=36001000 E=- O'D=36002000");
    ShowCategory(n, "U16");
    EXPECT_EQ(Long(*n.Shown(), "Heure_depart1", "A"), kTen) << "the unsaved edit came back through the copies";
    d.Press(VK_F2);
    ShowCategory(n, "U18");
    user.Expect(IDYES, "Confirmation Suppression des Heures de Départ ?"_w);
    d.Press(VK_F7);
    EXPECT_TRUE(n.Shown()->IsNull("Heure_depart1", RowOf(*n.Shown(), "C")));
  });
  EXPECT_EQ(RunColumn(1, "Heure_depart"), "A=36000000 B=- C=- E=- O'D=-");
  EXPECT_EQ(user.Pending(), 0);
}

// The trigger refuses 36030000, the second slot, which falls to B. A's 10h00:00 is accepted by it,
// so an empty column at the end means that A's time was not kept either.
TEST_P(ListDepartNor, ARefusedWriteOrABadGroupChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Nordic("L"));
  engine().SetShowErrors(false);
  // The two engines write the condition and the refusal of a trigger differently, but both refuse
  // the same value.
  if (IsSqlite())
    Run({"Create Trigger refus Before Update On Resultat_Manche When New.Heure_depart = 36030000 Begin "
         "Select Raise(Abort, 'refus'); End"});
  else
    Run({"Create Trigger refus Before Update On Resultat_Manche For Each Row Begin If New.Heure_depart = 36030000 "
         "Then Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End"});
  TestUser user;
  user.Expect(IDOK, "Attention Epreuve avec Départ en Ligne"_w);
  RunNor(user, [&](CListDepartNor& n, DialogDriver& d) {
    user.ExpectDialog("Préparation Heures de Départ"_w, [&](HWND w) {
      DialogDriver p(w);
      auto& dialog = DialogOf<CPrepareDepart>(w);
      // A group that is not a number is stopped before any write: the message comes and the dialog
      // stays open with its values.
      dialog.m_group = "deux";
      dialog.UpdateData(FALSE);
      user.Expect(IDOK, "Départ En Groupe de : nombre entier attendu !"_w);
      p.Press(VK_F2);
      EXPECT_TRUE(p.IsOpen());
      p.Press(VK_ESCAPE);
    });
    d.Press(VK_F6);
    user.ExpectDialog("Préparation Heures de Départ"_w, [](HWND w) {
      auto& dialog = DialogOf<CPrepareDepart>(w);
      dialog.m_first = "10h00'00";
      dialog.UpdateData(FALSE);
      DialogDriver(w).Press(VK_F2);
    });
    user.Expect(IDOK, "Ecriture des heures de départ refusée par la base : rien n'a été modifié !"_w);
    d.Press(VK_F6);
    // The grid must be as unchanged as the database, or a later F2 would save times that had been
    // refused.
    EXPECT_TRUE(n.Shown()->IsNull("Heure_depart1", RowOf(*n.Shown(), "A"))) << "the grid as it was";
  });
  EXPECT_EQ(RunColumn(1, "Heure_depart"), "A=- B=- C=- E=- O'D=-");
  EXPECT_EQ(user.Pending(), 0);
}

NIVALO_BOTH_ENGINES(ListDepartNor);

}  // namespace
