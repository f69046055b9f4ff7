// The duplication choice and the small value dialogs: captions by activity
// and discipline, the preselected choice, the merge fields each choice
// enables, OK's refusals, the counts and checks read back, the legs to swap
// limited to one letter, and the makers the list generator is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editions/EditionChrono.h"
#include "platform/cp1252.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "start/Duplication.h"
#include "start/ValueDialogs.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextsFit.h"

namespace {

// Opens the duplication and value dialogs one at a time and plays a user in them. Each handler is
// queued on `user` before DoModal, runs while the dialog is open and must close it, by F2 or a
// click on OK to accept or by Escape to cancel. What the controls show is checked inside the
// handler, and what was read back is checked on the dialog object after DoModal returns. The
// window layer is reset before and after each test, so that no window state passes between them.
class StartDialogs : public ::testing::Test {
 protected:
  void SetUp() override { ResetWindowLayer(); }
  void TearDown() override { ResetWindowLayer(); }
  static void Picture(HWND w, const char* name) {
    const std::string folder = NIVALO_PICTURES;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(SaveWindowPng(w, (folder + "/" + name).c_str()));
  }
  TestUser user;
};

// The choices have consecutive control ids, so choice 11 is IDC_DUPLI_CHOIX + 11; m_choix gives
// the same index back.
int Choice(int i) { return static_cast<int>(IDC_DUPLI_CHOIX) + i; }

TEST_F(StartDialogs, TheDuplicationCaptionsAndPreselectionFollowTheRace) {
  struct Case {
    const char* activite;
    const char* discipline;
    int preselected;
    const char* choice3;
    const char* choice4;
  } cases[] = {
      {"SB", "SBX-QLF", 4, "Duplication Jour Suivant", "Passage Qualif. en Finale"},
      {"CN", "S", 0, "Duplication Jour Suivant", "Duplication Fond Combiné "},
      {"SB", "PGS", 0, "Duplication KO - Liste", "Passage Qualif. en Finale"},
      {"ALP", "SL", 0, "Duplication Jour Suivant", "Passage Qualif. en Finale"},
  };
  for (const Case& c : cases) {
    user.ExpectDialog("Duplication / Fusion", [&](HWND w) {
      DialogDriver d(w);
      EXPECT_TRUE(d.IsChecked(Choice(c.preselected))) << c.discipline;
      EXPECT_EQ(d.Text(Choice(3)), c.choice3) << c.discipline;
      // Choice 4 has accented captions, so the UTF-8 literal is converted before comparing. The
      // captions of choice 3 are plain ASCII and need no conversion.
      EXPECT_EQ(d.Text(Choice(4)), CString(cp1252::FromUtf8(c.choice4).c_str())) << c.discipline;
      EXPECT_FALSE(d.IsEnabled(IDC_DUPLI_COURSE));
      EXPECT_TRUE(d.IsEnabled(IDC_DUPLI_MANCHE_SOURCE)) << "the source run starts enabled";
      EXPECT_FALSE(d.IsEnabled(IDC_DUPLI_INTER_SOURCE));
      EXPECT_EQ(TextsCut(w), std::vector<std::string>()) << "each choice reads whole, as laid out";
      d.Press(VK_ESCAPE);
    });
    CDuplication dialog(nullptr, c.activite, c.discipline);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  // Never shown: the constructor alone sets these two values from the activity.
  CDuplication school(nullptr, "KLE", "SL");
  EXPECT_EQ(school.m_majPoints, 0) << "no list points for pupils";
  EXPECT_EQ(school.m_majCateg, 1);
}

TEST_F(StartDialogs, EachChoiceEnablesItsMergeFields) {
  struct Case {
    int choice;
    std::vector<int> enabled, disabled;
  } cases[] = {
      {0, {}, {IDC_DUPLI_COURSE, IDC_DUPLI_MANCHE_SOURCE, IDC_DUPLI_MAJ_CATEG}},
      {6, {IDC_DUPLI_COURSE}, {IDC_DUPLI_MANCHE_SOURCE, IDC_DUPLI_MAJ_CATEG, IDC_DUPLI_MAJ_POINTS}},
      {8, {IDC_DUPLI_COURSE, IDC_DUPLI_MAJ_CATEG, IDC_DUPLI_MAJ_POINTS}, {IDC_DUPLI_MANCHE_SOURCE}},
      {10,
       {IDC_DUPLI_COURSE, IDC_DUPLI_MANCHE_SOURCE, IDC_DUPLI_MANCHE_DESTINATION, IDC_DUPLI_SOURCE_TOTAL,
        IDC_DUPLI_SOURCE_TOTAL + 1, IDC_DUPLI_SOURCE_TOTAL + 3, IDC_DUPLI_DESTINATION_MANCHE + 1},
       {}},
      {11, {IDC_DUPLI_COURSE, IDC_DUPLI_SOURCE_TOTAL + 2}, {IDC_DUPLI_SOURCE_TOTAL, IDC_DUPLI_SOURCE_TOTAL + 1}},
  };
  user.ExpectDialog("Duplication / Fusion", [&](HWND w) {
    DialogDriver d(w);
    // The dialog stays open through all the cases, so a click must also turn off what the previous
    // choice enabled. Choice 10 enables the first two source kinds, for instance, and choice 11
    // right after it has to disable them.
    for (const Case& c : cases) {
      d.Click(Choice(c.choice));
      for (int id : c.enabled) EXPECT_TRUE(d.IsEnabled(id)) << c.choice << " " << id;
      for (int id : c.disabled) EXPECT_FALSE(d.IsEnabled(id)) << c.choice << " " << id;
    }
    // The time kinds enable what they need.
    d.Click(Choice(10));
    // The first source kind needs no source run, while the fourth needs both a run and an
    // intermediate, so the run field goes off and comes back.
    d.Click(IDC_DUPLI_SOURCE_TOTAL);
    EXPECT_FALSE(d.IsEnabled(IDC_DUPLI_MANCHE_SOURCE));
    d.Click(IDC_DUPLI_SOURCE_TOTAL + 3);
    EXPECT_TRUE(d.IsEnabled(IDC_DUPLI_MANCHE_SOURCE));
    EXPECT_TRUE(d.IsEnabled(IDC_DUPLI_INTER_SOURCE));
    d.Click(IDC_DUPLI_DESTINATION_MANCHE + 1);
    EXPECT_TRUE(d.IsEnabled(IDC_DUPLI_INTER_DESTINATION));
    Picture(w, "duplication.png");
    d.Press(VK_ESCAPE);
  });
  CDuplication dialog(nullptr, "ALP", "GS");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(StartDialogs, OkRefusesWhatAMergeLacksAndKeepsTheDialogOpen) {
  // F2 is pressed five times: the first four each meet one missing value, in the order of the four
  // boxes queued below, and the fifth closes the dialog. Each refusal is followed by filling in
  // just the field it named, which shows the order of the checks: race, source run, destination
  // run, intermediate.
  user.ExpectDialog("Duplication / Fusion", [&](HWND w) {
    DialogDriver d(w);
    d.Click(Choice(11));
    d.Press(VK_F2);
    EXPECT_TRUE(d.IsOpen());
    d.TypeInto(IDC_DUPLI_COURSE, "2");
    d.Click(IDC_DUPLI_SOURCE_TOTAL + 2);
    d.Press(VK_F2);
    d.TypeInto(IDC_DUPLI_MANCHE_SOURCE, "1");
    d.Press(VK_F2);
    d.TypeInto(IDC_DUPLI_MANCHE_DESTINATION, "2");
    d.Click(IDC_DUPLI_SOURCE_TOTAL + 3);
    d.Press(VK_F2);
    d.TypeInto(IDC_DUPLI_INTER_SOURCE, "3");
    d.Press(VK_F2);
  });
  user.Expect(IDOK, "Numéro Course Vide ! "_w);
  user.Expect(IDOK, "Numéro Manche Vide ! "_w);
  user.Expect(IDOK, "Numéro Manche Destination Vide ! "_w);
  user.Expect(IDOK, "Numéro Inter Vide ! "_w);
  CDuplication dialog(nullptr, "ALP", "GS");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(user.Shown()[0].caption, "Information Fusion");
  EXPECT_EQ(dialog.m_choix, 11);
  EXPECT_EQ(dialog.m_course, "2");
  EXPECT_EQ(dialog.m_mancheSource, "1");
  EXPECT_EQ(dialog.m_mancheDestination, "2");
  // The source kind is the offset from IDC_DUPLI_SOURCE_TOTAL, so the last one clicked, + 3, reads
  // back as 3. No destination kind was clicked, which leaves 0.
  EXPECT_EQ(dialog.m_typeSource, 3);
  EXPECT_EQ(dialog.m_interSource, "3");
  EXPECT_EQ(dialog.m_typeDestination, 0);

  // Choice 8 with a race closes though the runs are empty.
  user.ExpectDialog("Duplication / Fusion", [&](HWND w) {
    DialogDriver d(w);
    d.Click(Choice(8));
    d.TypeInto(IDC_DUPLI_COURSE, "5");
    d.Press(VK_F2);
  });
  CDuplication entries(nullptr, "ALP", "GS");
  ASSERT_EQ(entries.DoModal(), IDOK);
  EXPECT_EQ(entries.m_choix, 8);
}

TEST_F(StartDialogs, TheQualificationCountsAndTheLegsAreReadBack) {
  user.ExpectDialog("Prise des Valeurs de Qualification", [&](HWND w) {
    DialogDriver d(w);
    EXPECT_EQ(d.Text(IDC_QUALIF_MANCHE1), "8");
    EXPECT_EQ(d.Text(IDC_QUALIF_TOTAL), "16");
    d.TypeInto(IDC_QUALIF_MANCHE2, "6");
    d.Click(IDC_QUALIF_SUITE);
    d.Press(VK_F2);
  });
  CQualifKle kle(nullptr);
  ASSERT_EQ(kle.DoModal(), IDOK);
  EXPECT_EQ(kle.m_manche2, 6);
  EXPECT_EQ(kle.m_suite, 1);

  // The fixing box can be ticked only when the constructor allows it; otherwise it is disabled and
  // m_fixation comes back as 0.
  for (bool allowFixing : {false, true}) {
    user.ExpectDialog("Prise des Valeurs de Qualification", [&](HWND w) {
      DialogDriver d(w);
      EXPECT_EQ(d.Text(IDC_QUALIF_MANCHE1), "10");
      EXPECT_TRUE(d.IsChecked(IDC_QUALIF_PRIORITE));
      EXPECT_EQ(d.IsEnabled(IDC_QUALIF_FIXATION), allowFixing);
      if (allowFixing) {
        d.Click(IDC_QUALIF_FIXATION);
        Picture(w, "qualif_manche_sprint.png");
      }
      d.Press(VK_F2);
    });
    QualifMancheSprint sprint(nullptr, allowFixing);
    ASSERT_EQ(sprint.DoModal(), IDOK);
    EXPECT_EQ(sprint.m_fixation, allowFixing ? 1 : 0);
  }

  user.ExpectDialog("Inversion Coureur", [&](HWND w) {
    DialogDriver d(w);
    // Type names no control, so the field needs the focus first. Of "ab" the field keeps the first
    // letter, in upper case; had the second replaced it, the text would be "B".
    d.Focus(IDC_INVERSION_PREMIER);
    d.Type("ab");
    EXPECT_EQ(d.Text(IDC_INVERSION_PREMIER), "A") << "one letter, upper case";
    d.TypeInto(IDC_INVERSION_SECOND, "c");
    d.Click(IDOK);
  });
  CInversionCoureurRelais legs(nullptr);
  ASSERT_EQ(legs.DoModal(), IDOK);
  EXPECT_EQ(legs.m_premier, "A");
  EXPECT_EQ(legs.m_second, "C");
}

}  // namespace
