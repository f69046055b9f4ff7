// The homologation pages once on a real X server (scripts/test.sh starts
// Xvfb): each page at its top and, scrolled by the wheel and then by the
// bar, at its bottom, shown on the desktop exactly as painted headless.
#include <gtest/gtest.h>

#include "setup/HomologationContainer.h"
#include "tests/setup/SetupFixture.h"
#include "tests/sources/DisplayFixture.h"

namespace {

using HomologationOnDisplay = display_test::OnDisplay<SetupTest>;

TEST_P(HomologationOnDisplay, EachPageScrollsOnTheDesktop) {
  for (const char* activite : {"ALP", "FOND", "SAUT"}) {
    SCOPED_TRACE(activite);
    Run({"Delete From Evenement", "Delete From Epreuve"});
    ASSERT_NO_FATAL_FAILURE(Event(activite, {"AMBM0123"}));
    const std::string name = std::string("x_homologation_") + activite;
    int top = -2, wheel = -2, bar = -2;
    TestUser user;
    user.ExpectDialog("Homologation", [&](HWND w) {
      CHomologationPage& page = *DialogOf<CHomologationContainer>(w).GetPage();
      top = Shown(w, (name + "_haut.png").c_str());
      page.SetFocus();
      for (int i = 0; i < 40; ++i) DialogDriver(page.m_hWnd).Wheel(-120);
      EXPECT_EQ(page.GetScrollPosition(), page.ScrollLimit());
      wheel = Shown(w, (name + "_bas.png").c_str());
      page.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0));
      for (int i = 0; i < 40; ++i) page.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
      EXPECT_EQ(page.GetScrollPosition(), page.ScrollLimit());
      bar = Shown(w, (name + "_bas_barre.png").c_str());
      DialogDriver(w).Click(IDCANCEL);
    });
    CHomologationContainer dialog(nullptr, &base());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(wheel, 0);
    EXPECT_EQ(bar, 0);
  }
}

NIVALO_SQLITE_ONLY(HomologationOnDisplay);

}  // namespace
