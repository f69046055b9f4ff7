// The configuration dialog with each of its pages, and the logo placement
// window, once on a real X server (scripts/test.sh starts Xvfb and names it
// in NIVALO_TEST_DISPLAY): each, driven by the scripted user, is shown on
// the desktop exactly as it is painted headless, and its picture as the
// server has it is left under the build folder.
#include <functional>

#include "editions/config/EditionConfigAgg.h"
#include "editions/config/EditionConfigContext.h"
#include "editions/config/EditionConfigField.h"
#include "editions/config/EditionConfigLogo.h"
#include "editions/config/EditionConfigOrder.h"
#include "editions/config/EditionConfigPages.h"
#include "editions/config/ReportPreviewLogoDialog.h"
#include "tests/editions/config/ConfigFixture.h"
#include "tests/sources/DisplayFixture.h"

namespace {

using ConfigOnDisplay = display_test::OnDisplay<ConfigTest>;

// Opens one dialog per page kind, each with that page alone, and compares the window on the server
// with its headless painting.
TEST_F(ConfigOnDisplay, EachPageIsShownOnTheDesktopAsPainted) {
  folder.Write("Edition/TEST.INI",
               "[LISTE]\r\nTitle=Liste\r\nOrderBy=Nom DESC, Prenom\r\nGroupBy=Nom\r\n"
               "Cell1=Dossard|Dos|3||||\r\nCell2=Nom|Nom|18||||\r\n");
  // The margin, font and logo pages work on this context file; the other pages work on the list
  // edition.
  folder.Write("Edition/CxtTest.INI", "[PAGE]\r\nLogoPage1=LOGO1\r\n[LOGO1]\r\nName=Standard\r\n"
                                      "LOGO1=.\\Edition\\Logos\\a.png|100|50|300|100|1||\r\n");
  const CString context = folder.Path("Edition/CxtTest.INI");
  using Make = std::function<CEditionConfigChild*(CEditionConfig&, CEditionInterface*)>;
  // A case holds a function instead of a page, because a page needs the dialog it belongs to and
  // that dialog is built only in the loop.
  struct Case {
    const char* picture;
    Make page;
    UINT templateId;
    const char* caption;
  };
  // The data page gets "false" here, unlike in the dialog tests, since the edition stays with the
  // loop's own pointer. The last three functions capture the context path and ignore the edition.
  const Case cases[] = {
      {"x_edition_config_data.png", [](CEditionConfig& d, CEditionInterface* e) { return new CEditionConfigField(&d, e, false); },
       IDD_EDITION_CONFIG_FIELD, "Données"},
      {"x_edition_config_order.png", [](CEditionConfig& d, CEditionInterface* e) { return new CEditionConfigOrder(&d, e); },
       IDD_EDITION_CONFIG_ORDER, "Tri && Rupture"},
      {"x_edition_config_group.png", [](CEditionConfig& d, CEditionInterface* e) { return new CEditionConfigAgg(&d, e); },
       IDD_EDITION_CONFIG_AGG, "Regroupement"},
      {"x_edition_config_header.png", [](CEditionConfig& d, CEditionInterface* e) { return new CEditionConfigHeader(&d, e); },
       IDD_EDITION_CONFIG_HEADER, "En-Tête && Pied de Page"},
      {"x_edition_config_advanced.png",
       [](CEditionConfig& d, CEditionInterface* e) { return new CEditionConfigAdvanced(&d, e); },
       IDD_EDITION_CONFIG_ADVANCED, "Avancé"},
      {"x_edition_config_label.png", [](CEditionConfig& d, CEditionInterface* e) { return new CEditionConfigLabel(&d, e); },
       IDD_EDITION_CONFIG_LABEL, "Etiquette"},
      {"x_edition_config_margin.png",
       [context](CEditionConfig& d, CEditionInterface*) { return new CEditionConfigMargin(&d, context, "LISTE"); },
       IDD_EDITION_CONFIG_MARGIN, "Mise en page "},
      {"x_edition_config_font.png",
       [context](CEditionConfig& d, CEditionInterface*) { return new CEditionConfigFont(&d, context, "LISTE"); },
       IDD_EDITION_CONFIG_FONT, "Police"},
      {"x_edition_config_logo.png", [context](CEditionConfig& d, CEditionInterface*) { return new CEditionConfigLogo(&d, context); },
       IDD_EDITION_CONFIG_LOGO, "Logo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    // Declared before the dialog, so it is destroyed after it: the page in the dialog keeps a
    // plain pointer to this edition.
    auto edition = Edition("TEST.INI", "LISTE");
    CEditionConfig dialog(nullptr, "Configuration Edition : LISTE", false);
    // The captions are written in UTF-8 above and converted to code page 1252, which the window
    // texts use.
    dialog.AddPage(c.page(dialog, edition.get()), c.templateId, cp1252::FromUtf8(c.caption).c_str(), 0);
    // Starts at a value that is not 0, so the check after DoModal fails if the function below
    // never runs.
    int differing = -2;
    TestUser user;
    user.ExpectDialog("Configuration Edition", [&](HWND w) {
      // The comparison has to happen here, while the dialog is on the screen; the result is
      // checked once it has closed.
      differing = Shown(w, c.picture);
      user.Expect(IDYES, "Confirmation Abandon");
      DialogDriver(w).Press(VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(differing, 0);
  }
}

// This window is not modal, so the test creates, shows and closes it itself instead of going
// through a scripted dialog.
TEST_F(ConfigOnDisplay, ThePlacementWindowIsShownOnTheDesktopAsPainted) {
  // No picture named none.png is written to the folder, so the window is shown for a logo whose
  // file is absent.
  folder.Write("Edition/CxtTest.INI", "[LOGO1]\r\nLOGO1=.\\Edition\\Logos\\none.png|100|100|400|200|5||\r\n");
  auto* window = new CReportPreviewLogoDialog(folder.Path("Edition/CxtTest.INI"), nullptr, "LOGO1");
  ASSERT_TRUE(window->Create(IDD_REPORT_PREVIEW, nullptr));
  window->SetWindowText("Positionnement des Logos");
  // A fixed size keeps the saved picture the same from run to run.
  window->MoveWindow(0, 0, 1024, 768);
  window->ShowWindow(SW_SHOW);
  // The window is entered among the open previews before it is shown to the server and then closed
  // through CloseDocument.
  OpenPreviews().Add(window);
  EXPECT_EQ(Shown(window->m_hWnd, "x_logo_placement.png"), 0);
  CloseDocument(window);
}

}  // namespace
