// The passage from a qualification to its final: the parameters shown per
// race, the renumbering of the first bibs, the tooltips, and the final
// filled by total time with placeholders for the places left, in the
// duplication's one transaction.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/window/ScriptedInput.h"
#include "start/DuplicationJobs.h"
#include "tests/start/QualificationFinalFixture.h"
#include "ui/grid/GridDefs.h"
#include "ui/tablegrid/GridCtrlTable.h"

namespace {

// Each TEST_P below runs once on SQLite and once on MySQL; the two plain TESTs call static
// functions of the dialog and need no database.
INSTANTIATE_TEST_SUITE_P(Engines, QualificationFinalTest, ::testing::Values(Engine::Sqlite, Engine::MySql), EngineName);

// 4 is the floor as well as the smallest value offered: counts of 0 and 3 still give 4, although
// that is above the count. Otherwise the value is rounded down, so 7 gives 6, 31 gives 30, and
// anything past the end of the list, such as 500, gives 128.
TEST(QualificationFinal, TheDefaultSelectionIsTheLargestOfferedValueNotAboveTheCount) {
  const int cases[][2] = {{0, 4}, {3, 4}, {4, 4}, {7, 6}, {30, 30}, {31, 30}, {33, 32}, {100, 64}, {500, 128}};
  for (const auto& c : cases) EXPECT_EQ(CPassageQualificationFinaleDlg::GetDefaultSelection(c[0]), c[1]) << c[0];
}

TEST(QualificationFinal, TheTooltipsOfTheSelectionAndBibColumns) {
  const CString nb = CPassageQualificationFinaleDlg::HoverText("Nb");
  EXPECT_EQ(nb, "[N B S 10]\nLes valeurs possibles sont : \n4\n6\n8\n12\n16\n24\n30 (uniquement pour le KO-Sprint)"
                "\n32\n48\n64\n128\n \n ");
  // The 11 characters compared are the ten of the bracketed prefix and its line break; the wording
  // after them is left free. A column without a tooltip, such as Max, gives an empty text.
  EXPECT_EQ(CPassageQualificationFinaleDlg::HoverText("Dossard").Left(11), "[N B S 10]\n");
  EXPECT_EQ(CPassageQualificationFinaleDlg::HoverText("Max"), "");
}

// The mixed race U16 T counts both sexes, 10 F and 7 M, hence 17, while U16 F counts the 10 alone.
// The defaults follow from the counts: 10 gives 8, 17 gives 16, 31 gives 30. Every first bib
// starts at 0.
TEST_P(QualificationFinalTest, EachRaceShowsItsCountAndDefaultAndTheBibsFollowOnTheLastDigit) {
  Qualification({{"U16", "F"}, {"U16", "T"}, {"U18", "M"}});
  Entries("F", 10, "F", 2010, 1);
  Entries("M", 7, "M", 2009, 20);
  Entries("V", 31, "M", 2007, 40);
  TestUser user;
  // The handler is queued before DoModal, which blocks until the handler's final F2 closes the
  // dialog with IDOK.
  user.ExpectDialog(W("Paramètres Passage Qualification en Finale").c_str(), [&](HWND w) {
    auto& dialog = DialogOf<CPassageQualificationFinaleDlg>(w);
    const CSqlTable& p = dialog.m_params;
    ASSERT_EQ(p.GetNbRows(), 3);
    std::string shown;
    for (int r = 0; r < 3; ++r)
      shown += p.GetString("Categ", r).str() + " " + p.GetString("Sexe", r).str() + " " + p.GetString("Max", r).str() +
               " " + p.GetString("Nb", r).str() + " " + p.GetString("Dossard", r).str() + "|";
    EXPECT_EQ(shown, "U16 F 10 8 0|U16 T 17 16 0|U18 M 31 30 0|");
    // Grid row 0 is the header, so grid row r + 1 shows row r of m_params. Columns 3, 4 and 5 are
    // Max, Nb and Dossard.
    EXPECT_EQ(dialog.m_grid->GetItemText(1, 3), "10");

    // Only the selection and the first bib are edited.
    CGridCtrlTable& grid = *dialog.m_grid;
    // A negative answer to GVN_BEGINLABELEDIT refuses the edit.
    EXPECT_LT(grid.SendMessageToParent(1, 0, GVN_BEGINLABELEDIT), 0);
    EXPECT_GE(grid.SendMessageToParent(1, 4, GVN_BEGINLABELEDIT), 0);
    EXPECT_GE(grid.SendMessageToParent(1, 5, GVN_BEGINLABELEDIT), 0);

    // 8, 16 then 8 places from bib 1: 1, 11 (after 8), 31 (after 16 more).
    grid.SetItemText(2, 4, "16");
    grid.SetItemText(1, 5, "1");
    // The end-of-edit notification is sent by hand because SetItemText only stands in for the
    // typing. Race 1 takes bibs 1 to 8, so 9 would be free, and the next race starts at the next
    // bib ending in 1, which is 11. Its 16 places end at 26, so the third race starts at 31. The
    // last race's own count plays no part.
    grid.SendMessageToParent(1, 5, GVN_ENDLABELEDIT);
    EXPECT_EQ(p.GetString("Dossard", 1), "11");
    EXPECT_EQ(p.GetString("Dossard", 2), "31");
    // The new bibs must reach the grid as well as the table behind it.
    EXPECT_EQ(grid.GetItemText(3, 5), "31");

    DialogDriver d(w);
    d.Click(dialog.m_check->GetDlgCtrlID());
    EXPECT_FALSE(grid.IsWindowEnabled()) << "manual: the grid is off";
    // The second click also restores the automatic mode, which the m_auto check after DoModal
    // relies on.
    d.Click(dialog.m_check->GetDlgCtrlID());
    EXPECT_TRUE(grid.IsWindowEnabled());
    SavePicture(w, "passage_qualification_finale.png");
    d.Press(VK_F2);
  });
  CPassageQualificationFinaleDlg dialog(1, nullptr, &base());
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_auto, 1);
}

// The final filled in the duplication's transaction.
TEST_P(QualificationFinalTest, TheFinalTakesTheBestTotalTimesAndPlaceholdersForThePlacesLeft) {
  // Eight places are asked for in each case. A first bib of 0 keeps the qualification's bibs,
  // which start at 21. With 5 qualifiers, ranks 6 to 8 are filled by placeholders whose bib is
  // 1000 plus the rank.
  const struct {
    const char* name;
    int qualifiers;
    const char* dossard;
    const char* expected;  // code rank bib, by rank
  } cases[] = {
      {"new bibs", 10, "1", "F1 1 1|F2 2 2|F3 3 3|F4 4 4|F5 5 5|F6 6 6|F7 7 7|F8 8 8"},
      {"bibs kept", 10, "0", "F1 1 21|F2 2 22|F3 3 23|F4 4 24|F5 5 25|F6 6 26|F7 7 27|F8 8 28"},
      {"placeholders", 5, "0", "F1 1 21|F2 2 22|F3 3 23|F4 4 24|F5 5 25|... 6 1006|... 7 1007|... 8 1008"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds event 1 again, so the previous case's event and its final must go first.
    Run({"Delete From Evenement", "Delete From Epreuve", "Delete From Categorie", "Delete From Discipline", "Delete From Resultat",
         "Delete From Resultat_Manche", "Delete From Resultat_Qualif"});
    Qualification({{"U16", "F"}});
    Entries("F", c.qualifiers, "F", 2010, 21);
    TestUser user;
    user.ExpectDialog(W("Paramètres Passage Qualification").c_str(), [&](HWND w) {
      auto& dialog = DialogOf<CPassageQualificationFinaleDlg>(w);
      dialog.m_grid->SetItemText(1, 5, c.dossard);
      // Needed for the placeholders case: 5 entries would default to 4 places and leave none to
      // fill.
      dialog.m_grid->SetItemText(1, 4, "8");
      DialogDriver(w).Press(VK_F2);
    });
    CPassageQualificationFinaleDlg dialog(1, nullptr, &base());
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The dialog object must outlive DoModal, since the callback fills the new event from the
    // choices it still holds.
    const int final = PassQualificationToFinale(&base(), nullptr, 1, dialog.m_auto != 0,
                                                [&](int code) { return dialog.ClearFinalEvent(code); });
    ASSERT_GT(final, 1);
    std::unique_ptr<CSqlTable> rows(engine().SelectTable(
        ("Select Code_coureur, Rang, Dossard, Nom, Categ From Resultat Where Code_evenement = " + std::to_string(final) +
         " Order By Rang")
            .c_str()));
    ASSERT_TRUE(rows);
    std::string got;
    // A placeholder is recognised by its name "..."; its code is generated, so only the EXT prefix
    // is checked and the code is masked in the text compared.
    for (int r = 0; r < rows->GetNbRows(); ++r) {
      const bool placeholder = rows->GetStringAt(3, r) == "...";
      got += (r ? "|" : "") + (placeholder ? std::string("...") : rows->GetStringAt(0, r).str()) + " " +
             rows->GetStringAt(1, r).str() + " " + rows->GetStringAt(2, r).str();
      if (placeholder) {
        EXPECT_EQ(rows->GetStringAt(0, r).Left(3), "EXT");
        EXPECT_EQ(rows->GetStringAt(4, r), "U16F") << "the type-C category of the placeholder's year and sex";
      }
    }
    EXPECT_EQ(got, c.expected);
    // The qualification was created as SBX-QLF; the final's race carries the discipline without
    // that suffix.
    EXPECT_EQ(Column("Select Code_discipline From Epreuve Where Code_evenement = " + std::to_string(final)), "SBX");
  }
}

// With 5 entries the default is 4 places, so the refused rank 3 is a real competitor and not a
// placeholder. The trigger's condition on events above 1 spares the source's rows.
TEST_P(QualificationFinalTest, ARefusedPlaceInTheFinalLeavesBothEventsAsTheyWere) {
  Qualification({{"U16", "F"}});
  Entries("F", 5, "F", 2010, 21);
  TestUser user;
  user.ExpectDialog(W("Paramètres Passage Qualification").c_str(), [&](HWND w) { DialogDriver(w).Press(VK_F2); });
  CPassageQualificationFinaleDlg dialog(1, nullptr, &base());
  ASSERT_EQ(dialog.DoModal(), IDOK);
  engine().SetShowErrors(false);
  // The third place's save refused, after the first two went in.
  if (IsSqlite())
    Run({"Create Trigger refus Before Insert On Resultat When New.Code_evenement > 1 And New.Rang = 3 "
         "Begin Select Raise(Abort, 'refus'); End"});
  else
    Run({"Create Trigger refus Before Insert On Resultat For Each Row Begin If New.Code_evenement > 1 And "
         "New.Rang = 3 Then Signal Sqlstate '45000' Set Message_text = 'refus'; End If; End"});
  engine().SetShowErrors(true);
  // Taken after the trigger is in place and just before the passage. The count of events shows
  // that the new event itself is undone, and the list of codes would reveal entries exchanged at
  // an equal count.
  const std::string before = Column("Select count(*) From Evenement") + " " + Column("Select count(*) From Resultat") +
                             " " + Column("Select count(*) From Resultat_Manche") + " " +
                             Column("Select Code_coureur From Resultat Order By Code_coureur");
  user.Expect(IDOK, W("Duplication refusée par la base : rien n'a été modifié !"));
  EXPECT_EQ(PassQualificationToFinale(&base(), nullptr, 1, true, [&](int code) { return dialog.ClearFinalEvent(code); }),
            -1);
  EXPECT_EQ(Column("Select count(*) From Evenement") + " " + Column("Select count(*) From Resultat") + " " +
                Column("Select count(*) From Resultat_Manche") + " " +
                Column("Select Code_coureur From Resultat Order By Code_coureur"),
            before);
}

}  // namespace
