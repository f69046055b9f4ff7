// The bib dialogs once on the X server: each shown on the desktop as it is
// painted headless, its picture left under the build folder.
#include <gtest/gtest.h>

#include "tests/sources/DisplayFixture.h"
#include "tests/start/BibsFixture.h"

namespace {

using BibsOnDisplay = display_test::OnDisplay<BibsTest>;

TEST_P(BibsOnDisplay, TheBibDialogIsShownOnTheDesktopAsPainted) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "3", "12.5"}, {"B", "null", "20"}, {"C", "1", "null"}}));
  int differing = -2;
  TestUser user;
  RunDialog(user, [&](CAffectationDossard&, DialogDriver& d) { differing = Shown(d.Window(), "x_affectation_dossard.png"); });
  EXPECT_EQ(differing, 0);
}

NIVALO_SQLITE_ONLY(BibsOnDisplay);

}  // namespace
