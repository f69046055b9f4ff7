// The band, option and label pages, and the page set-up and font pages.
#include "editions/config/EditionConfigContext.h"
#include "editions/config/EditionConfigPages.h"
#include "platform/window/FontDialog.h"
#include "tests/editions/config/ConfigFixture.h"

namespace {

using OptionPages = ConfigTest;

// Runs the dialog with one page and presses "Valider" after `act`.
void Validate(CEditionConfig& dialog, CEditionConfigChild* page, UINT templateId, TestUser& user,
              std::function<void(HWND)> act) {
  // The page is added here, as the last one, just before the dialog runs. A test that needs a
  // second page in the same dialog has to add it before calling this.
  dialog.AddPage(page, templateId, "Page", 2);
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    // `act` must leave the dialog open, since the key that follows is what validates it.
    act(w);
    DialogDriver(w).Press(VK_F2);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(OptionPages, AbsentBandKeysAreShownWithTheirDefaultsAndAdded) {
  // Only two of the band keys are given, with opposite values, so that values read from the file
  // can be told from defaults.
  folder.Write("Edition/TEST.INI", "[LISTE]\r\nTrailer=0\r\nHeaderAllPages=1\r\n");
  auto edition = Edition("TEST.INI", "LISTE");
  CEditionConfig dialog(nullptr, nullptr, false);
  TestUser user;
  auto* page = new CEditionConfigHeader(&dialog, edition.get());
  Validate(dialog, page, IDD_EDITION_CONFIG_HEADER, user, [&](HWND w) {
    DialogDriver p(page->m_hWnd);
    EXPECT_TRUE(p.IsChecked(IDC_HEADER_TITLE));
    EXPECT_TRUE(p.IsChecked(IDC_HEADER_LABELS));
    EXPECT_FALSE(p.IsChecked(IDC_HEADER_TRAILER));
    EXPECT_FALSE(p.IsChecked(IDC_HEADER_FIRST_PAGE));
    EXPECT_TRUE(p.IsChecked(IDC_HEADER_ALL_PAGES));
    p.Click(IDC_HEADER_LABELS);
    EXPECT_TRUE(SaveWindowPng(w, Picture("edition_config_header.png").c_str()));
  });
  // The two keys present keep their place and spelling. The others are added behind them with the
  // state of their boxes, LABEL at 0 because its box was ticked by default and then clicked.
  EXPECT_EQ(folder.Read("Edition/TEST.INI"),
            "[LISTE]\r\nTrailer=0\r\nHeaderAllPages=1\r\nHEADER=1\r\nFIRSTHEADER=1\r\nLABEL=0\r\n");
}

TEST_F(OptionPages, TheMenuTitleIsRewrittenWhereTheMenuListsTheEdition) {
  struct Case {
    const char* name;
    const char* file;
    const char* shown;
    bool enabled;
    const char* written;
  } cases[] = {
      {"listed", "[MENU_ALP]\r\nAUTRE=Autre\r\nLISTE=Liste des résultats\r\n[LISTE]\r\nTitle=Résultats\r\n", "Liste des résultats",
       true, "[MENU_ALP]\r\nAUTRE=Autre\r\nLISTE=Liste par club\r\n[LISTE]\r\nTitle=Résultats\r\n"},
      // A key that differs by case is another edition's; with no menu
      // section the field is disabled and nothing goes under an empty one.
      {"case differs", "[MENU_ALP]\r\nListe=Liste des résultats\r\n[LISTE]\r\nTitle=Résultats\r\n", "", false,
       "[MENU_ALP]\r\nListe=Liste des résultats\r\n[LISTE]\r\nTitle=Résultats\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("Edition/TEST.INI", c.file);
    auto edition = Edition("TEST.INI", "LISTE");
    CEditionConfig dialog(nullptr, nullptr, false);
    TestUser user;
    auto* page = new CEditionConfigAdvanced(&dialog, edition.get());
    Validate(dialog, page, IDD_EDITION_CONFIG_ADVANCED, user, [&](HWND w) {
      DialogDriver p(page->m_hWnd);
      EXPECT_EQ(p.Text(IDC_ADVANCED_TITLE), "Résultats"_w);
      EXPECT_EQ(p.Text(IDC_ADVANCED_MENU_TITLE), cp1252::FromUtf8(c.shown).c_str());
      EXPECT_EQ(p.IsEnabled(IDC_ADVANCED_MENU_TITLE), c.enabled);
      // This edition gives no file name, so the field is empty and there is nothing for the button
      // to open.
      EXPECT_EQ(p.Text(IDC_ADVANCED_FILE), "");
      EXPECT_FALSE(p.IsEnabled(IDC_ADVANCED_OPEN));
      if (c.enabled) p.TypeInto(IDC_ADVANCED_MENU_TITLE, "Liste par club");
      p.Click(2015);   // "EmptyBib"
      p.Click(1053);   // "FixationBestTimeToTotal"
      if (c.enabled) { EXPECT_TRUE(SaveWindowPng(w, Picture("edition_config_advanced.png").c_str())); }
    });
    // The edition's section comes last in both files, which is why the added option keys can
    // simply be joined to the end of the expected text.
    std::string expected = cp1252::FromUtf8(c.written);
    // None of the option keys is in the file at first, so they are all added: 0 for a box left
    // alone, 1 for the two that were clicked.
    expected += "NEEDACTIVERUN=0\r\nREMOVENT=0\r\nEMPTYBIB=1\r\nINITINTER=0\r\nLASTROWDT=0\r\nQUALIFFINAL=0\r\nSAUTM2=0\r\n"
                "RESULTATNOTATION=0\r\nCLUBLICENCE=0\r\nMANCHESPRINT=0\r\nMANCHEQUALIFOUVREUR=0\r\nHANDISPORT=0\r\n"
                "UNSS=0\r\nFIXATIONOFFICIEL=0\r\nFIXATIONCLT=0\r\nFIXATIONORDRENIVEAU=0\r\nFIXATIONBESTTIMETOTOTAL=1\r\n";
    EXPECT_EQ(folder.Read("Edition/TEST.INI"), expected);
  }
}

TEST_F(OptionPages, LabelCountsGoFromOneTo999) {
  struct Case {
    const char* rows;
    const char* columns;
    bool refused;
  } cases[] = {{"0", "2", true}, {"4", "1000", true}, {"", "2", true}, {"999", "1", false}};
  // The refused cases lie just outside the range, 0 and 1000, or leave a count empty. The accepted
  // one uses both limits together, 999 rows and 1 column.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rows) + " x " + c.columns);
    folder.Write("Edition/TEST.INI", "[ETIQ]\r\nTitle=Etiquettes\r\n");
    auto edition = Edition("TEST.INI", "ETIQ");
    CEditionConfig dialog(nullptr, nullptr, false);
    auto* page = new CEditionConfigLabel(&dialog, edition.get());
    dialog.AddPage(page, IDD_EDITION_CONFIG_LABEL, "Etiquette", 6);
    TestUser user;
    user.ExpectDialog("Configuration Edition", [&](HWND w) {
      DialogDriver p(page->m_hWnd);
      EXPECT_EQ(p.Text(IDC_LABEL_ROWS), "5") << "the sheet's own count";
      EXPECT_EQ(p.Text(IDC_LABEL_COLUMNS), "2");
      p.TypeInto(IDC_LABEL_ROWS, c.rows);
      p.TypeInto(IDC_LABEL_COLUMNS, c.columns);
      // A refused Valider leaves the dialog open, so it has to be abandoned for DoModal to return.
      // Both answers are queued before the key that calls for them.
      if (c.refused) {
        user.Expect(IDOK, "doit être compris entre 1 et 999"_w);
        DialogDriver(w).Press(VK_F2);
        user.Expect(IDYES, "Confirmation Abandon");
        DialogDriver(w).Press(VK_ESCAPE);
      } else {
        DialogDriver(w).Press(VK_F2);
      }
    });
    EXPECT_EQ(dialog.DoModal(), c.refused ? IDCANCEL : IDOK);
    // After a refusal neither count is written, not even the valid one of the pair.
    EXPECT_EQ(folder.Read("Edition/TEST.INI"), c.refused ? "[ETIQ]\r\nTitle=Etiquettes\r\n"
                                                         : "[ETIQ]\r\nTitle=Etiquettes\r\nETIQROW=999\r\nETIQCOL=1\r\n");
  }
}

using ContextPages = ConfigTest;

TEST_F(ContextPages, EqualMarginsRemoveTheEditionsOwnKeys) {
  folder.Write("Edition/CxtTest.INI",
               "[MARGIN]\r\nLEFT=120\r\n[PAGE]\r\nORIENTATION=3\r\nFORMAT=5\r\n"
               "[LISTE::MARGIN]\r\nLEFT=150\r\nTOP=80\r\n");
  CEditionConfig dialog(nullptr, nullptr, false);
  auto* page = new CEditionConfigMargin(&dialog, folder.Path("Edition/CxtTest.INI"), "LISTE");
  TestUser user;
  Validate(dialog, page, IDD_EDITION_CONFIG_MARGIN, user, [&](HWND w) {
    DialogDriver p(page->m_hWnd);
    // The edition's 150 is shown over the 120 of the plain section. The top margin has a value
    // only in the edition's section, and the first page's left margin has none at all.
    EXPECT_EQ(p.Text(1943), "150") << "the edition's own left margin";
    EXPECT_EQ(p.Text(1944), "80");
    EXPECT_EQ(p.Text(1941), "100") << "the default";
    EXPECT_TRUE(p.IsChecked(IDC_MARGIN_LANDSCAPE)) << "any orientation but 1";
    EXPECT_TRUE(p.IsChecked(IDC_MARGIN_A4)) << "any format but 8 and 11";
    EXPECT_TRUE(SaveWindowPng(w, Picture("edition_config_margin.png").c_str()));
    // Back to the plain section's values: the own keys go.
    p.TypeInto(1943, "120");
    p.TypeInto(1944, "100");
    p.TypeInto(1945, "75");
  });
  // A value is stored for the edition only where it differs from what it would get without its own
  // key. Left, 120, equals the plain section and top, 100, equals the default, so both keys go;
  // bottom, 75, is added. The codes 3 and 5 were read as landscape and A4 and come out as 2 and 9,
  // which differ from the plain section and so are stored beside it.
  EXPECT_EQ(folder.Read("Edition/CxtTest.INI"),
            "[MARGIN]\r\nLEFT=120\r\n[PAGE]\r\nORIENTATION=3\r\nFORMAT=5\r\n[LISTE::MARGIN]\r\nBOTTOM=75\r\n"
            "[LISTE::PAGE]\r\nORIENTATION=2\r\nFORMAT=9\r\n");
}

TEST_F(ContextPages, TheDefinitionsOwnValuesAreShownAndKeptAsThePrintReadsThem) {
  folder.Write("Edition/CxtTest.INI", "[MARGIN]\r\nLEFT=120\r\nTOP=90\r\n");
  folder.Write("Edition/TEST.INI",
               "[CONTEXT]\r\nFILENAME=CxtTest\r\n[LISTE]\r\n[LISTE::MARGIN]\r\nLEFT=150\r\nTOP=60\r\n[LISTE::CONTEXT]\r\nEveryRow='Arial' S 9\r\n");
  // Three layers meet here: the plain section of the context file, then the definition's own
  // section, then the edition's section in the context file, each taking precedence over the one
  // before.
  auto edition = Edition("TEST.INI", "LISTE");
  CEditionConfig dialog(nullptr, nullptr, false);
  auto* margin = new CEditionConfigMargin(&dialog, folder.Path("Edition/CxtTest.INI"), "LISTE", edition.get());
  auto* font = new CEditionConfigFont(&dialog, folder.Path("Edition/CxtTest.INI"), "LISTE", edition.get());
  // Added before the margin page, which Validate adds itself, so that both pages are live in the
  // same dialog.
  dialog.AddPage(font, IDD_EDITION_CONFIG_FONT, "Police", 5);
  TestUser user;
  Validate(dialog, margin, IDD_EDITION_CONFIG_MARGIN, user, [&](HWND) {
    DialogDriver p(margin->m_hWnd);
    // The definition's 150 hides the plain section's 120.
    EXPECT_EQ(p.Text(1943), "150");
    EXPECT_EQ(p.Text(1944), "60");
    EXPECT_EQ(DialogDriver(font->m_hWnd).Text(1382), "'Arial' S 9");
    // The plain section's left margin, and the definition's top margin.
    p.TypeInto(1943, "120");
    p.TypeInto(1944, "60");
  });
  // The left margin is the edition's own again, against the definition's;
  // the top margin is the definition's, nothing of its own.
  EXPECT_EQ(folder.Read("Edition/CxtTest.INI"), "[MARGIN]\r\nLEFT=120\r\nTOP=90\r\n[LISTE::MARGIN]\r\nLEFT=120\r\n");
  // The edition is loaded again because the first one was read before the dialog wrote the file.
  auto printed = Edition("TEST.INI", "LISTE");
  // Here 120 has to be stored even though it equals the plain section: without a key of its own,
  // the edition would go back to the definition's 150.
  EXPECT_EQ(printed->m_context.GetLeft(), 120);
  EXPECT_EQ(printed->m_context.GetTop(), 60);
  EXPECT_EQ(printed->m_context.GetEveryRowFont(), "'Arial' S 9");
}

TEST_F(ContextPages, OrientationAndFormatAreWrittenAsTheirCodes) {
  folder.Write("Edition/CxtTest.INI", "[PAGE]\r\nORIENTATION=3\r\nFORMAT=5\r\n");
  CEditionConfig dialog(nullptr, nullptr, false);
  auto* page = new CEditionConfigMargin(&dialog, folder.Path("Edition/CxtTest.INI"), nullptr);
  TestUser user;
  // Nothing is touched in the dialog, so the changes in the file come from validating alone:
  // orientation 3 becomes 2 and format 5 becomes 9. With no edition prefix the plain sections are
  // written, and the eight margins are stored even at their default of 100.
  Validate(dialog, page, IDD_EDITION_CONFIG_MARGIN, user, [&](HWND) {});
  EXPECT_EQ(folder.Read("Edition/CxtTest.INI"),
            "[PAGE]\r\nORIENTATION=2\r\nFORMAT=9\r\n[MARGIN]\r\nLEFTFIRST=100\r\nLEFT=100\r\nRIGHTFIRST=100\r\n"
            "RIGHT=100\r\nTOPFIRST=100\r\nTOP=100\r\nBOTTOMFIRST=100\r\nBOTTOM=100\r\n");
}

TEST_F(ContextPages, GridBoxesAddAndRemoveTheBorderWordOnce) {
  // Two awkward texts: one with the border word twice, the other with the word at the very start.
  folder.Write("Edition/CxtTest.INI",
               "[CONTEXT]\r\nHeader='Times New Roman' B S 14 BORDER BORDER\r\nTrailer=BORDER 'Arial' S 6\r\n");
  CEditionConfig dialog(nullptr, nullptr, false);
  auto* page = new CEditionConfigFont(&dialog, folder.Path("Edition/CxtTest.INI"), "LISTE");
  TestUser user;
  Validate(dialog, page, IDD_EDITION_CONFIG_FONT, user, [&](HWND w) {
    DialogDriver p(page->m_hWnd);
    EXPECT_EQ(p.Text(1382), "'Arial Narrow' S 10 VCE");
    EXPECT_FALSE(p.IsChecked(2025));
    EXPECT_TRUE(p.IsChecked(2019));
    EXPECT_FALSE(p.IsChecked(2026)) << "the word first, with no blank before it";
    p.Click(2025);
    EXPECT_EQ(p.Text(1382), "'Arial Narrow' S 10 VCE BORDER");
    p.Click(2025);
    // Taking the word off restores the text exactly, with no blank left at the end. That row is
    // therefore back to its default and gives no key in the file.
    EXPECT_EQ(p.Text(1382), "'Arial Narrow' S 10 VCE");
    p.Click(2019);
    p.Click(2019);
    // The first click removes both words and the second adds a single one.
    EXPECT_EQ(p.Text(2051), "'Times New Roman' B S 14 BORDER") << "one word left";
    // The font chooser on the row's text.
    user.ExpectDialog("Police", [](HWND font) {
      DialogDriver f(font);
      f.Select(IDC_FONT_FACE, "Arial");
      f.TypeInto(IDC_FONT_SIZE, "9");
      f.Click(IDOK);
    });
    // The chooser runs inside this click, so its answers are registered before it.
    p.Click(2048);
    EXPECT_EQ(p.Text(1376), "'Arial' S 9 B") << "the chooser's own form, bold kept";
    EXPECT_TRUE(SaveWindowPng(w, Picture("edition_config_font.png").c_str()));
  });
  // With the prefix only what differs from the plain section is stored.
  EXPECT_EQ(folder.Read("Edition/CxtTest.INI"),
            "[CONTEXT]\r\nHeader='Times New Roman' B S 14 BORDER BORDER\r\nTrailer=BORDER 'Arial' S 6\r\n"
            "[LISTE::CONTEXT]\r\nHEADER='Times New Roman' B S 14 BORDER\r\nRUPTURE='Arial' S 9 B\r\n");
}

}  // namespace
