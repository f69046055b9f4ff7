// The edition menu and its small dialogs once on a real X server
// (scripts/test.sh starts Xvfb and names it in NIVALO_TEST_DISPLAY): each is
// shown on the desktop exactly as it is painted headless, and its picture
// as the server has it is left under the build folder.
#include <functional>

#include "documents/ReportCourse.h"
#include "editions/menu/EditionFichier.h"
#include "editions/menu/EtiqPage.h"
#include "editions/menu/ParamEdition.h"
#include "tests/editions/menu/MenuFixture.h"
#include "tests/sources/DisplayFixture.h"

namespace {

using MenuOnDisplay = display_test::OnDisplay<MenuTest>;

TEST_F(MenuOnDisplay, TheMenuIsShownOnTheDesktopAsPainted) {
  auto menu = Open("_DEPART");
  menu->ShowWindow(SW_SHOW);
  EXPECT_EQ(Shown(menu->m_hWnd, "x_edition_menu.png"), 0);
  menu->DestroyWindow();
}

TEST_F(MenuOnDisplay, EachDialogIsShownOnTheDesktopAsPainted) {
  CReportCourse document("ALP_RESULTAT", "Résultats"_w, nullptr, nullptr, false, nullptr, false);
  document.m_columns.Add(new CEditionCourse("Dossard", 3, "Dos"));
  document.m_columns.Add(new CEditionCourse("Identite", 20, "Nom - Prénom"_w));
  struct Case {
    const char* picture;
    const char* caption;
    std::function<INT_PTR()> run;
  } cases[] = {
      {"x_etiq_page.png", "Configuration des Etiquettes", [] { return CEtiqPage(nullptr, 10, 3).DoModal(); }},
      {"x_edition_fichier.png", "Edition Fichier", [] { return CEditionFichier(nullptr).DoModal(); }},
      {"x_param_edition.png", "Configuration Edition",
       [&document] { return CParamEdition(&document, nullptr, 2, "ALP").DoModal(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    int differing = -2;
    TestUser user;
    user.ExpectDialog(c.caption, [&](HWND w) {
      differing = Shown(w, c.picture);
      DialogDriver(w).Press(VK_ESCAPE);
    });
    EXPECT_EQ(c.run(), IDCANCEL);
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
