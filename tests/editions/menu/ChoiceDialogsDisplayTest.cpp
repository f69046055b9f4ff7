// The run, race and lane choices once on the X server of the test command:
// each is shown on the desktop as it is painted headless, its picture left
// under the build folder.
#include "editions/menu/ChoiceDialogs.h"
#include "tests/editions/menu/DispatchFixture.h"
#include "tests/sources/DisplayFixture.h"

namespace {

using ChoicesOnDisplay = display_test::OnDisplay<DispatchTest>;

TEST_F(ChoicesOnDisplay, EachChoiceIsShownOnTheDesktopAsPainted) {
  ASSERT_NO_FATAL_FAILURE(OpenSample());
  TestUser user;
  int differing[3] = {-2, -2, -2};
  user.ExpectDialog("Sélection de la Manche"_w, [&](HWND w) {
    differing[0] = Shown(w, "x_choix_manche.png");
    DialogDriver(w).Press(VK_ESCAPE);
  });
  user.ExpectDialog("Choix des Epreuves", [&](HWND w) {
    differing[1] = Shown(w, "x_choix_epreuve.png");
    DialogDriver(w).Press(VK_ESCAPE);
  });
  user.ExpectDialog("Information Couloirs", [&](HWND w) {
    differing[2] = Shown(w, "x_couloir.png");
    DialogDriver(w).Press(VK_ESCAPE);
  });
  CChoixManche manche(m_base.get(), nullptr);
  EXPECT_EQ(manche.DoModal(), IDCANCEL);
  CChoixEpreuve epreuve(nullptr, m_base.get());
  EXPECT_EQ(epreuve.DoModal(), IDCANCEL);
  CCouloir couloir(nullptr);
  EXPECT_EQ(couloir.DoModal(), IDCANCEL);
  for (int d : differing) EXPECT_EQ(d, 0);
}

}  // namespace
