// The bib dialogs once on the X server: each shown on the desktop as it is
// painted headless, its picture left under the build folder.
#include <gtest/gtest.h>

#include "tests/sources/DisplayFixture.h"
#include "tests/start/BibsFixture.h"

namespace {

using BibsOnDisplay = display_test::OnDisplay<BibsTest>;

// Opens the bib dialogs one after the other and compares each as shown on the X server with its
// headless painting, expecting no difference. The scripted user takes the picture inside the open
// dialog and the result is checked after it has closed.
TEST_P(BibsOnDisplay, TheBibDialogIsShownOnTheDesktopAsPainted) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "3", "12.5"}, {"B", "null", "20"}, {"C", "1", "null"}}));
  // Stays at -2 if the dialog is never reached, so the comparison with 0 fails instead of passing
  // on a picture that wasn't taken.
  int differing = -2;
  TestUser user;
  RunDialog(user, [&](CAffectationDossard& a, DialogDriver& d) {
    Focus(a, "A");
    a.UpdateRowCounter();
    differing = Shown(d.Window(), "x_affectation_dossard.png");
  });
  EXPECT_EQ(differing, 0);
}

TEST_P(BibsOnDisplay, TheSmallBibDialogsAreShownOnTheDesktopAsPainted) {
  ASSERT_NO_FATAL_FAILURE(Event({{"A", "12"}}));
  struct Shot {
    const char* caption;
    const char* picture;
    int differing = -2;
  } shots[] = {{"Tirage des Dossards", "x_tirage.png"},
               {"Prise des N meilleurs Points", "x_tirage_xpoint.png"},
               {"Insertion Dossard", "x_insert_dossard.png"},
               {"Suppression Dossard", "x_remove_dossard.png"},
               {"Prise Valeur Premier Dossard", "x_start_dossard.png"}};
  TestUser user;
  // The five expectations are queued in the order of the DoModal calls below. Each must close its
  // dialog with Escape, or the next call would never start.
  for (Shot& s : shots)
    user.ExpectDialog(s.caption, [&s, this](HWND w) {
      s.differing = Shown(w, s.picture);
      DialogDriver(w).Press(VK_ESCAPE);
    });
  CTirage(13, nullptr).DoModal();
  CTirageXPointDlg(nullptr).DoModal();
  CInsertDossard(&base(), nullptr, base().GetTable("Resultat"), 0).DoModal();
  CRemoveDossard(13, nullptr).DoModal();
  CStartDossard(1, 36000000, nullptr).DoModal();
  for (const Shot& s : shots) EXPECT_EQ(s.differing, 0) << s.caption;
}

NIVALO_SQLITE_ONLY(BibsOnDisplay);

}  // namespace
