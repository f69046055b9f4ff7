// The race parameters dialog on the federation's cloud database: the points
// list is chosen there by the federation, so its button is off; any other
// engine, the school organisation's cloud included, keeps it.
#include <gtest/gtest.h>

#include "setup/ParamVsn.h"
#include "tests/setup/SetupFixture.h"
#include "tests/support/CloudFixture.h"

namespace {

using RaceParametersOnCloud = OnCloud<SetupTest>;

TEST_P(RaceParametersOnCloud, TheListButtonAndItsKeyAreOffOnTheFederationsCloudOnly) {
  Event("ALP", {"AMBM0123"});
  ASSERT_TRUE(base().LoadEvenement(1));
  ASSERT_TRUE(base().LoadEpreuves(1));
  struct Case {
    const char* engine;
    bool cloud, kle, listEnabled;
  };
  for (const Case& c : {Case{"local", false, false, true}, Case{"school cloud", true, true, true},
                        Case{"federation cloud", true, false, false}}) {
    SCOPED_TRACE(c.engine);
    if (c.cloud) Cloud("VSN", "", c.kle);
    else theSqlDriver.SetCurrentEngine(m_local);
    TestUser user;
    user.ExpectDialog("Paramètres Course"_w, [&](HWND w) {
      DialogDriver d(w);
      EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(w, IDC_PARAM_LISTE)) != FALSE, c.listEnabled);
      EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(w, IDC_PARAM_ENTETE)));
      // The button's key reaches no further than the button: off, F10
      // opens no list choice (an unexpected box fails the case).
      bool listShown = false;
      if (c.listEnabled)
        user.ExpectDialog("Choix Liste"_w, [&](HWND list) {
          listShown = true;
          DialogDriver(list).Press(VK_ESCAPE);
        });
      d.Press(VK_F10);
      EXPECT_EQ(listShown, c.listEnabled);
      d.Press(VK_ESCAPE);
    });
    CParamVsn dialog(nullptr, &base(), "ALP");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  theSqlDriver.SetCurrentEngine(m_local);
}

INSTANTIATE_TEST_SUITE_P(Engines, RaceParametersOnCloud, ::testing::Values(Engine::MySql), EngineName);

}  // namespace
