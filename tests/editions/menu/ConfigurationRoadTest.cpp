// An edition taken through the menu as an organiser takes it: opened in the
// configuration window, changed, validated or cancelled, printed again from
// the menu and opened again; each step read back from the edition file and
// from the printed PDF.
#include <unistd.h>

#include <functional>

#include "editions/config/EditionConfig.h"
#include "editions/config/EditionConfigContext.h"
#include "editions/config/EditionConfigField.h"
#include "editions/config/EditionConfigLogo.h"
#include "editions/config/EditionConfigOrder.h"
#include "editions/config/EditionConfigPages.h"
#include "editions/menu/EditionEntry.h"
#include "editions/menu/EditionMenu.h"
#include "frame/SharedHelpers.h"
#include "platform/Files.h"
#include "platform/draw/DC.h"
#include "platform/window/ModelessSlot.h"
#include "print/ReportPreviewDialog.h"
#include "sources/ListeCateg.h"
#include "tests/editions/menu/DispatchFixture.h"
#include "tests/print/PrintSupport.h"

namespace {

// A start list of the sample's first race whose header prints its title,
// and its page context with a logo on the first page.
const char* const kRoadMenu =
    "[MENU::]\nALP_DEPART=Liste du jour\n"
    "[CONTEXT]\nFILENAME=CxtRoad\n"
    "[ALP_DEPART]\nTitle=Liste des engagés\nNeedActiveRun=0\n"
    "Cell1=Dossard|Dos|3||||\nCell2=Nom|Nom|20||||\n"
    "[Header]\nCell1=@REPORT_NAME|0,0,max,|CE B S 16||\n";
const char* const kRoadContext =
    "[PAGE]\nLogoPage1=LOGO1\n"
    "[LOGO1]\nName=Standard\nLOGO1=.\\Edition\\Logos\\road.png|100|50|300|0|3||\n";

class ConfigurationRoad : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    WriteProfileInt("EDITION", "BACKUP", 1);
    ProgramFile("Edition/TESTROAD.INI", kRoadMenu);
    ProgramFile("Edition/CxtRoad.INI", kRoadContext);
    std::filesystem::create_directories(m_program->file("Edition/Logos"));
    CImageDC picture(200, 100, RGB(30, 90, 200));
    ASSERT_TRUE(picture.SavePng(m_program->file("Edition/Logos/road.png").c_str()));
    m_menu = std::make_unique<CEditionMenu>(m_base.get(), "TESTROAD", "");
    ASSERT_TRUE(m_menu->Create(IDD_EDITION_MENU, nullptr));
    m_menu->ShowWindow(SW_SHOW);
    ASSERT_TRUE(m_menu->SelectRow(0));
    // A file of each case's own: the cases run side by side.
    m_pdf = KeptOutput(std::string("configuration-road-") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf",
                       "editions");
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
    DialogDriver(m_menu->m_hWnd).Click(IDC_EDITION_MENU_MODIFY);
    return dynamic_cast<CEditionConfig*>(EditionConfigSlot().Get());
  }
  static bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
  // A file of "Edition\" as the system reads it (what it writes goes to
  // the data folder).
  static std::string EditionFile(const char* name) {
    std::string bytes;
    EXPECT_TRUE(Files::ReadAll(GetAppFolder() + "Edition\\" + name, bytes)) << name;
    return cp1252::ToUtf8(bytes);
  }
  static std::string MenuFile() { return EditionFile("TESTROAD.INI"); }
  // The pictures of the last PDF printed.
  int PrintedImages() const {
    const std::string list = Capture("pdfimages -list " + Quoted(m_pdf) + " 2>/dev/null");
    int lines = 0;
    for (char c : list) lines += c == '\n';
    return lines - 2;  // two lines of titles
  }
  // Where the first word `word` of the last PDF begins, in points from the
  // page's left edge; -1 when it is not there.
  double WordLeft(const std::string& word) const {
    const std::string boxes = Capture("pdftotext -bbox " + Quoted(m_pdf) + " - 2>/dev/null");
    const size_t at = boxes.find(">" + word + "</word>");
    if (at == std::string::npos) return -1;
    const size_t x = boxes.rfind("xMin=\"", at);
    return x == std::string::npos ? -1 : std::atof(boxes.c_str() + x + 6);
  }
  // A click on a cell of a grid, through the input queue.
  static void ClickCell(CGridCtrl& grid, int row, int col) {
    CRect r;
    ASSERT_TRUE(grid.GetCellRect(row, col, &r));
    CPoint p = r.CenterPoint();
    grid.ClientToScreen(&p);
    Input::LeftClick(p);
  }
  // Shows the configuration's page of that class.
  template <class Page>
  static Page* ShowPageOf(CEditionConfig* config) {
    for (int i = 0; config && i < config->GetPageCount(); ++i)
      if (auto* page = dynamic_cast<Page*>(config->GetPage(i))) {
        config->ShowPage(i);
        return page;
      }
    return nullptr;
  }

  TestUser user;
  std::unique_ptr<CEditionMenu> m_menu;
  std::string m_pdf;
};

TEST_F(ConfigurationRoad, WhatIsValidatedIsWhatTheMenuPrintsAndTheNextModifyShows) {
  ASSERT_TRUE(Has(PrintFromMenu(), "Liste des engagés"));
  CEditionConfig* config = Modify();
  auto* advanced = ShowPageOf<CEditionConfigAdvanced>(config);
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
  advanced = ShowPageOf<CEditionConfigAdvanced>(config);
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

namespace {

TEST_F(ConfigurationRoad, AFormDeletedThenCancelledStaysInTheFileAndOnThePage) {
  PrintFromMenu();
  ASSERT_EQ(PrintedImages(), 1);
  const std::string context = EditionFile("CxtRoad.INI");
  CEditionConfig* config = Modify();
  auto* logo = ShowPageOf<CEditionConfigLogo>(config);
  ASSERT_NE(logo, nullptr);
  user.Expect(IDYES, "Voulez vous vraiment supprimer ce formulaire ?");
  DialogDriver(logo->m_hWnd).Click(IDC_LOGO_DELETE);
  ASSERT_EQ(logo->m_forms.GetNbRows(), 0);
  user.Expect(IDYES, "Confirmation Abandon");
  DialogDriver(config->m_hWnd).Press(VK_ESCAPE);
  EXPECT_EQ(EditionFile("CxtRoad.INI"), context);
  // The window goes with the next Modify, or the menu.
  EditionConfigSlot().Reset();
  EXPECT_EQ(EditionFile("CxtRoad.INI"), context);
  PrintFromMenu();
  EXPECT_EQ(PrintedImages(), 1);
}

}  // namespace

namespace {

TEST_F(ConfigurationRoad, TheMarginPageShowsTheDefinitionsMarginThatPrints) {
  // 30 mm (85.0 points) on the first page for this edition, 10 mm (28.3
  // points) by the context's default; the titles begin a few points inside.
  const auto expectInside = [](double x, double margin) {
    EXPECT_GE(x, margin);
    EXPECT_LT(x, margin + 5);
  };
  ProgramFile("Edition/TESTROAD.INI", std::string(kRoadMenu) + "[ALP_DEPART::MARGIN]\nLEFTFIRST=300\n");
  PrintFromMenu();
  const double wide = WordLeft("Dos");
  expectInside(wide, 85.0);
  CEditionConfig* config = Modify();
  auto* margin = ShowPageOf<CEditionConfigMargin>(config);
  ASSERT_NE(margin, nullptr);
  DialogDriver page(margin->m_hWnd);
  EXPECT_EQ(page.Text(1941), "300");
  page.TypeInto(1941, "100");
  Printed([&] { DialogDriver(config->m_hWnd).Press(VK_F2); });
  EXPECT_NEAR(wide - WordLeft("Dos"), 56.7, 0.5);
  EXPECT_TRUE(Has(EditionFile("CxtRoad.INI"), "[ALP_DEPART::MARGIN]\r\nLEFTFIRST=100\r\n")) << EditionFile("CxtRoad.INI");
  PrintFromMenu();
  expectInside(WordLeft("Dos"), 28.3);
}

}  // namespace

namespace {

TEST_F(ConfigurationRoad, ADefinitionThatCannotBeWrittenIsToldAndNothingPrints) {
  CEditionConfig* config = Modify();
  auto* advanced = ShowPageOf<CEditionConfigAdvanced>(config);
  ASSERT_NE(advanced, nullptr);
  DialogDriver(advanced->m_hWnd).TypeInto(IDC_ADVANCED_TITLE, "Engagés du jour"_w);
  // The data folder's "Edition" is a file: the working copy can be written nowhere.
  TempDir unwritable;
  std::ofstream(unwritable.file("Edition")) << "x";
  Paths::SetDataFolder(unwritable.path().c_str());
  std::remove(m_pdf.c_str());
  // Both files the pages wrote: the definition's working copy and the
  // context, whose logo page adds the absent "LogoPage2".
  user.Expect(IDOK, "Enregistrement du fichier " + GetAppFolder() + "Edition\\TESTROAD.INI.BAK impossible !");
  user.Expect(IDOK, "Enregistrement du fichier " + GetAppFolder() + "Edition\\CxtRoad.INI impossible !");
  DialogDriver(config->m_hWnd).Press(VK_F2);
  EXPECT_EQ(user.Pending(), 0);
  EXPECT_TRUE(IsWindowVisible(config->m_hWnd)) << "the dialog stays, its values with it";
  EXPECT_FALSE(std::filesystem::exists(m_pdf)) << "nothing printed";
  Paths::SetDataFolder(m_data->path().c_str());
  EXPECT_FALSE(Has(MenuFile(), "Engagés du jour")) << MenuFile();
  // Once the file can be written, Valider writes it and prints it.
  const std::string reprint = Printed([&] { DialogDriver(config->m_hWnd).Press(VK_F2); });
  EXPECT_TRUE(Has(reprint, "Engagés du jour")) << reprint;
  EXPECT_TRUE(Has(MenuFile(), "=Engagés du jour\r\n")) << MenuFile();
}

}  // namespace

namespace {

TEST_F(ConfigurationRoad, TextStillBeingTypedInACellIsKeptByValider) {
  std::string menu = kRoadMenu;
  menu.replace(menu.find("NeedActiveRun=0\n"), 16, "NeedActiveRun=0\nOrderBy=Dossard\n");
  ProgramFile("Edition/TESTROAD.INI", menu);
  // Every category of the sample's two races prints a list per race, the
  // men's last: by bib, 21 MOREL comes before 34 BLANC.
  const std::string byBib = PrintFromMenu();
  EXPECT_LT(byBib.find("MOREL"), byBib.find("BLANC")) << byBib;
  CEditionConfig* config = Modify();
  auto* data = ShowPageOf<CEditionConfigField>(config);
  ASSERT_NE(data, nullptr);
  // The first column's title, typed and not ended when F2 is pressed.
  ClickCell(data->m_grid, 2, 2);
  Input::TypeText("Bib");
  ASSERT_TRUE(data->m_grid.IsEditing());
  std::string reprint = Printed([] { Input::PressKey(VK_F2); });
  EXPECT_TRUE(Has(reprint, "Bib ")) << reprint;
  EXPECT_TRUE(Has(MenuFile(), "=Dossard|Bib|3||||\r\n")) << MenuFile();

  // The sort key likewise: by name, BLANC comes before MOREL.
  config = Modify();
  auto* order = ShowPageOf<CEditionConfigOrder>(config);
  ASSERT_NE(order, nullptr);
  ClickCell(order->m_grid, 1, 1);
  Input::TypeText("Nom");
  ASSERT_TRUE(order->m_grid.IsEditing());
  reprint = Printed([] { Input::PressKey(VK_F2); });
  EXPECT_LT(reprint.find("BLANC"), reprint.find("MOREL")) << reprint;
  EXPECT_TRUE(Has(MenuFile(), "OrderBy=Nom\r\n") || Has(MenuFile(), "ORDERBY=Nom\r\n")) << MenuFile();
}

}  // namespace

namespace {

TEST_F(ConfigurationRoad, RelativeFileNamesAreTheProgramFolders) {
  // A header band in a file of its own and a logo, both named without ".\",
  // printed by a host that started in another folder.
  std::string menu = kRoadMenu;
  menu.replace(menu.find("NeedActiveRun=0\n"), 16,
               "NeedActiveRun=0\nHeaderFileName=Edition\\ROADHEAD.INI\nHeaderSectionName=Tete\n");
  ProgramFile("Edition/TESTROAD.INI", menu);
  ProgramFile("Edition/ROADHEAD.INI", "[Tete]\nCell1='Tête de la course'|0,0,max,|CE S 12||\n");
  ProgramFile("Edition/CxtRoad.INI",
              "[PAGE]\nLogoPage1=LOGO1\n[LOGO1]\nName=Standard\nLOGO1=Edition\\Logos\\road.png|100|50|300|0|3||\n");
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  TempDir elsewhere;
  ASSERT_EQ(chdir(elsewhere.path().c_str()), 0);
  const std::string text = PrintFromMenu();
  const int images = PrintedImages();
  ASSERT_EQ(chdir(here), 0);
  EXPECT_TRUE(Has(text, "Tête de la course")) << text;
  EXPECT_EQ(images, 1);
}

}  // namespace

namespace {

TEST_F(ConfigurationRoad, APersonalEditionsMarginsAreItsOwn) {
  // Two personal editions of the type, on the same page context.
  const char* const personal =
      "[MENU]\nTitre=%s\n[CONTEXT]\nFILENAME=CxtRoad\n"
      "[EDITION]\nNeedActiveRun=0\nCell1=Dossard|Dos|3||||\nCell2=Nom|Nom|20||||\n";
  for (const char* title : {"Perso Un", "Perso Deux"}) {
    char text[512];
    std::snprintf(text, sizeof text, personal, title);
    ProgramFile(std::string("Edition/Perso/TESTROAD/Edition") + (title[6] == 'U' ? "1" : "2") + ".txt", text);
  }
  m_menu->RefillMenu();
  const auto select = [this](const char* label) {
    for (int r = 0; r < m_menu->GetRowCount(); ++r)
      if (m_menu->GetEntry(r).label == label) return m_menu->SelectRow(r);
    return false;
  };
  ASSERT_TRUE(select("Perso Un"));
  CEditionConfig* config = Modify();
  auto* margin = ShowPageOf<CEditionConfigMargin>(config);
  ASSERT_NE(margin, nullptr);
  DialogDriver(margin->m_hWnd).TypeInto(1941, "300");
  Printed([&] { DialogDriver(config->m_hWnd).Press(VK_F2); });
  const double own = WordLeft("Dos");
  EXPECT_TRUE(Has(EditionFile("Perso\\TESTROAD\\Edition1.txt"), "[EDITION::MARGIN]\r\nLEFTFIRST=300\r\n"))
      << EditionFile("Perso\\TESTROAD\\Edition1.txt");
  EXPECT_FALSE(Has(EditionFile("CxtRoad.INI"), "EDITION::")) << EditionFile("CxtRoad.INI");
  // The other one keeps the context's 10 mm, 20 mm (56.7 points) to the left.
  ASSERT_TRUE(select("Perso Deux"));
  PrintFromMenu();
  EXPECT_NEAR(own - WordLeft("Dos"), 56.7, 0.5);
  ASSERT_TRUE(select("Perso Un"));
  PrintFromMenu();
  EXPECT_NEAR(WordLeft("Dos"), own, 0.1);
  // Its page shows its own margin, the other's the context's.
  config = Modify();
  EXPECT_EQ(DialogDriver(ShowPageOf<CEditionConfigMargin>(config)->m_hWnd).Text(1941), "300");
  user.Expect(IDYES, "Confirmation Abandon");
  DialogDriver(config->m_hWnd).Press(VK_ESCAPE);
  ASSERT_TRUE(select("Perso Deux"));
  config = Modify();
  EXPECT_EQ(DialogDriver(ShowPageOf<CEditionConfigMargin>(config)->m_hWnd).Text(1941), "100");
}

}  // namespace

namespace {

TEST_F(ConfigurationRoad, AnAddedFormLeavesThePrintedFormWhole) {
  // The context lists form 2, the first page's, before form 1.
  ProgramFile("Edition/CxtRoad.INI",
              "[PAGE]\nLogoPage1=LOGO2\n"
              "[LOGO2]\nName=Course\nLOGO1=.\\Edition\\Logos\\road.png|100|50|300|0|3||\n"
              "[LOGO1]\nName=Standard\n");
  PrintFromMenu();
  ASSERT_EQ(PrintedImages(), 1);
  CEditionConfig* config = Modify();
  auto* logo = ShowPageOf<CEditionConfigLogo>(config);
  ASSERT_NE(logo, nullptr);
  logo->m_form.SetEditText("Nouveau");
  user.Expect(IDYES, "Voulez vous vraiment ajouter un nouveau formulaire ?");
  DialogDriver(logo->m_hWnd).Click(IDC_LOGO_ADD);
  Printed([&] { DialogDriver(config->m_hWnd).Press(VK_F2); });
  EXPECT_EQ(PrintedImages(), 1);
  const std::string context = EditionFile("CxtRoad.INI");
  EXPECT_TRUE(Has(context, "[LOGO2]\r\nName=Course\r\nLOGO1=.\\Edition\\Logos\\road.png|100|50|300|0|3||\r\n"))
      << context;
  EXPECT_TRUE(Has(context, "[LOGO3]\r\nNAME=Nouveau\r\n")) << context;
}

}  // namespace
