// The configuration dialog and its pages once on a real X server
// (scripts/test.sh starts Xvfb and names it in NIVALO_TEST_DISPLAY): each,
// driven by the scripted user, is shown on the desktop exactly as it is
// painted headless, and its picture as the server has it is left under the
// build folder.
#include <functional>

#include "editions/config/EditionConfigField.h"
#include "tests/editions/config/ConfigFixture.h"
#include "tests/sources/DisplayFixture.h"

namespace {

using ConfigOnDisplay = display_test::OnDisplay<ConfigTest>;

TEST_F(ConfigOnDisplay, EachPageIsShownOnTheDesktopAsPainted) {
  folder.Write("Edition/TEST.INI",
               "[LISTE]\r\nTitle=Liste\r\nOrderBy=Nom DESC, Prenom\r\nGroupBy=Nom\r\n"
               "Cell1=Dossard|Dos|3||||\r\nCell2=Nom|Nom|18||||\r\n");
  struct Case {
    const char* picture;
    std::function<CEditionConfigChild*(CEditionConfig&, CEditionInterface*)> page;
    UINT templateId;
    const char* caption;
  };
  const Case cases[] = {
      {"x_edition_config_data.png",
       [](CEditionConfig& d, CEditionInterface* e) { return new CEditionConfigField(&d, e, false); },
       IDD_EDITION_CONFIG_FIELD, "Données"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    auto edition = Edition("TEST.INI", "LISTE");
    CEditionConfig dialog(nullptr, "Configuration Edition : LISTE", false);
    dialog.AddPage(c.page(dialog, edition.get()), c.templateId, cp1252::FromUtf8(c.caption).c_str(), 0);
    int differing = -2;
    TestUser user;
    user.ExpectDialog("Configuration Edition", [&](HWND w) {
      differing = Shown(w, c.picture);
      user.Expect(IDYES, "Confirmation Abandon");
      DialogDriver(w).Press(VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
