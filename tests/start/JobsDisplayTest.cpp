// The passage to the final's dialog once on the X server: shown on the
// desktop as it is painted headless, its picture left under the build folder.
#include <gtest/gtest.h>

#include "tests/sources/DisplayFixture.h"
#include "tests/start/QualificationFinalFixture.h"

namespace {

using JobsOnDisplay = display_test::OnDisplay<QualificationFinalTest>;

TEST_P(JobsOnDisplay, TheQualificationToFinalDialogIsShownOnTheDesktopAsPainted) {
  Qualification({{"U16", "F"}, {"U16", "M"}});
  Entries("F", 10, "F", 2010, 1);
  int differing = -2;
  TestUser user;
  user.ExpectDialog(W("Paramètres Passage Qualification en Finale").c_str(), [&](HWND w) {
    differing = Shown(w, "x_passage_qualification_finale.png");
    DialogDriver(w).Press(VK_ESCAPE);
  });
  CPassageQualificationFinaleDlg dialog(1, nullptr, &base());
  dialog.DoModal();
  EXPECT_EQ(differing, 0);
}

NIVALO_SQLITE_ONLY(JobsOnDisplay);

}  // namespace
