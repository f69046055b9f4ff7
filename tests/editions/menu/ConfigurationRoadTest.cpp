// An edition taken through the menu as an organiser takes it: opened in the
// configuration window, changed, validated or cancelled, printed again from
// the menu and opened again; each step read back from the edition file and
// from the printed PDF.
#include <functional>

#include "editions/config/EditionConfig.h"
#include "editions/config/EditionConfigPages.h"
#include "editions/menu/EditionEntry.h"
#include "editions/menu/EditionMenu.h"
#include "frame/SharedHelpers.h"
#include "platform/Files.h"
#include "platform/window/ModelessSlot.h"
#include "print/ReportPreviewDialog.h"
#include "sources/ListeCateg.h"
#include "tests/editions/menu/DispatchFixture.h"
#include "tests/print/PrintSupport.h"

namespace {

// A start list of the sample's first race whose header prints its title.
const char* const kRoadMenu =
    "[MENU::]\nALP_DEPART=Liste du jour\n"
    "[ALP_DEPART]\nTitle=Liste des engagés\nNeedActiveRun=0\n"
    "Cell1=Dossard|Dos|3||||\nCell2=Nom|Nom|20||||\n"
    "[Header]\nCell1=@REPORT_NAME|0,0,max,|CE B S 16||\n";

class ConfigurationRoad : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    WriteProfileInt("EDITION", "BACKUP", 1);
    ProgramFile("Edition/TESTROAD.INI", kRoadMenu);
    m_menu = std::make_unique<CEditionMenu>(m_base.get(), "TESTROAD", "");
    ASSERT_TRUE(m_menu->Create(IDD_EDITION_MENU, nullptr));
    m_menu->ShowWindow(SW_SHOW);
    ASSERT_TRUE(m_menu->SelectRow(0));
    m_pdf = KeptOutput("configuration-road.pdf", "editions");
    m_menu->m_reportEnv.m_pdfFile = m_pdf.c_str();
  }
  void TearDown() override {
    EditionConfigSlot().Reset();
    m_menu.reset();
    OpenPreviews().RemoveAll();
    DispatchTest::TearDown();
  }
  // The text of the PDF that `print` leaves, every category chosen; empty
  // when nothing was printed.
  std::string Printed(const std::function<void()>& print) {
    std::remove(m_pdf.c_str());
    user.ExpectDialog("Liste des Catégories"_w, [](HWND w) { DialogDriver(w).Click(IDC_LISTE_CATEG_TOUTES); });
    print();
    EXPECT_EQ(user.Pending(), 0);
    return std::filesystem::exists(m_pdf) ? PdfText(m_pdf) : std::string();
  }
  std::string PrintFromMenu() {
    return Printed([this] { DialogDriver(m_menu->m_hWnd).Click(IDC_EDITION_MENU_PRINT); });
  }
  CEditionConfig* Modify() {
    DialogDriver(m_menu->m_hWnd).Press(VK_F4);
    return dynamic_cast<CEditionConfig*>(EditionConfigSlot().Get());
  }
  template <class Page>
  static Page* PageOf(CEditionConfig* config) {
    for (int i = 0; config && i < config->GetPageCount(); ++i)
      if (auto* page = dynamic_cast<Page*>(config->GetPage(i))) return page;
    return nullptr;
  }
  static bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
  // The menu file as the system reads it (what it writes goes to the data folder).
  static std::string MenuFile() {
    std::string bytes;
    EXPECT_TRUE(Files::ReadAll(GetAppFolder() + "Edition\\TESTROAD.INI", bytes));
    return cp1252::ToUtf8(bytes);
  }

  TestUser user;
  std::unique_ptr<CEditionMenu> m_menu;
  std::string m_pdf;
};

TEST_F(ConfigurationRoad, WhatIsValidatedIsWhatTheMenuPrintsAndTheNextModifyShows) {
  ASSERT_TRUE(Has(PrintFromMenu(), "Liste des engagés"));
  CEditionConfig* config = Modify();
  auto* advanced = PageOf<CEditionConfigAdvanced>(config);
  ASSERT_NE(advanced, nullptr);
  DialogDriver(advanced->m_hWnd).TypeInto(IDC_ADVANCED_TITLE, "Engagés du jour"_w);
  // Valider prints the edition again.
  const std::string reprint = Printed([&] { DialogDriver(config->m_hWnd).Press(VK_F2); });
  EXPECT_TRUE(Has(reprint, "Engagés du jour")) << reprint;
  EXPECT_TRUE(Has(MenuFile(), "=Engagés du jour\r\n")) << MenuFile();
  const std::string printed = PrintFromMenu();
  EXPECT_TRUE(Has(printed, "Engagés du jour")) << printed;
  EXPECT_FALSE(Has(printed, "Liste des engagés")) << printed;
  config = Modify();
  advanced = PageOf<CEditionConfigAdvanced>(config);
  ASSERT_NE(advanced, nullptr);
  EXPECT_EQ(DialogDriver(advanced->m_hWnd).Text(IDC_ADVANCED_TITLE), "Engagés du jour"_w);

  // A change cancelled reaches neither the file nor the print.
  DialogDriver(advanced->m_hWnd).TypeInto(IDC_ADVANCED_TITLE, "Autre titre");
  user.Expect(IDYES, "Confirmation Abandon");
  DialogDriver(config->m_hWnd).Press(VK_ESCAPE);
  EditionConfigSlot().Reset();
  EXPECT_FALSE(Has(MenuFile(), "Autre titre")) << MenuFile();
  const std::string after = PrintFromMenu();
  EXPECT_TRUE(Has(after, "Engagés du jour")) << after;
}

}  // namespace
