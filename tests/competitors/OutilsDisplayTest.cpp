// The competitor tools dialog and its three dialogs once on the X server,
// each shown on the desktop as painted headless.
#include <gtest/gtest.h>

#include "competitors/ChangeDistanceDlg.h"
#include "tests/competitors/OutilsFixture.h"
#include "tests/sources/DisplayFixture.h"

namespace {

using OutilsOnDisplay = display_test::OnDisplay<OutilsTest>;

// Each dialog is compared while it is open, and the tools dialog comes first, before one of its
// own dialogs can cover it.
TEST_P(OutilsOnDisplay, TheToolsAndTheirDialogsAreShownOnTheDesktopAsPainted) {
  ASSERT_NO_FATAL_FAILURE(Event());
  Person("VSN1", "BERNARD", "Lou");
  // The -2 differs from the 0 expected below, so a dialog that never opens fails its check as a
  // wrong picture does.
  int tools = -2, columns = -2, labels = -2, distances = -2;
  TestUser user;
  RunTools(
      [&](COutilsConcur&, DialogDriver& d) {
        tools = Shown(d.Window(), "x_outils_concur.png");
        // Each expectation is set before the click or key that opens its dialog, and its handler
        // ends with Esc so that the tools dialog takes input again for the next one.
        user.ExpectDialog("Modification des Colonnes", [&](HWND w) {
          columns = Shown(w, "x_outils_colonnes.png");
          DialogDriver(w).Press(VK_ESCAPE);
        });
        d.Click(IDC_OUTILS_COLONNES);
        user.ExpectDialog("Nom des Colonnes", [&](HWND w) {
          labels = Shown(w, "x_outils_libelles.png");
          DialogDriver(w).Press(VK_ESCAPE);
        });
        d.Click(IDC_OUTILS_LIBELLES);
        user.ExpectDialog("Mise à Jour des Distances"_w, [&](HWND w) {
          distances = Shown(w, "x_outils_distances.png");
          DialogDriver(w).Press(VK_ESCAPE);
        });
        d.Press(VK_F3);
      },
      user);
  EXPECT_EQ(tools, 0);
  EXPECT_EQ(columns, 0);
  EXPECT_EQ(labels, 0);
  EXPECT_EQ(distances, 0);
}

NIVALO_SQLITE_ONLY(OutilsOnDisplay);

}  // namespace
