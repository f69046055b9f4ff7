// The "Logo" page, the logo placement window, and the one context store
// that the margin, font and logo pages of a dialog share.
#include "editions/config/EditionConfigContext.h"
#include "editions/config/EditionConfigLogo.h"
#include "editions/config/ReportPreviewLogoDialog.h"
#include "platform/draw/DC.h"
#include "platform/window/CommonDialogs.h"
#include "tests/editions/config/ConfigFixture.h"

namespace {

// Two forms, numbered 1 and 3 with 2 left free, one for the first page and one for the following
// pages. An image line holds file, X, Y, width, height, anchor code and style, each closed by "|".
// Several tests compare the file with this text byte for byte, so a change here changes what they
// expect.
const char* const kContext =
    "[PAGE]\r\nLogoPage1=LOGO1\r\nLogoPage2=LOGO3\r\n"
    "[LOGO1]\r\nName=Standard\r\n"
    "LOGO1=.\\Edition\\Logos\\a.png|100|50|300|0|1|Context|\r\n"
    "LOGO2=.\\Edition\\Logos\\b.png|100|100|200|100|5|NOBORDER|\r\n"
    "[LOGO3]\r\nName=Course\r\nLOGO1=.\\Edition\\Logos\\c.png|0|0|400|0|6||\r\n";

// Puts three pictures and a context file on disk before each test. Tests that need another context
// write over the same file before they build the dialog, because the page takes its path at
// construction.
class LogoTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    std::filesystem::create_directories(std::filesystem::path(Native("Edition/Logos")));
    for (const char* name : {"a.png", "b.png", "c.png"}) {
      // 200 by 100 pixels: a free bottom takes half the width.
      CImageDC picture(200, 100, RGB(30, 90, 200));
      // A fatal failure in the set-up makes the framework skip the test body, so no test runs with
      // a missing picture.
      ASSERT_TRUE(picture.SavePng(Native(std::string("Edition/Logos/") + name).c_str()));
    }
    folder.Write("Edition/CxtTest.INI", kContext);
  }
  CString ContextFile() const { return folder.Path("Edition/CxtTest.INI"); }
  // Reads the disk at each call, so a check made while the dialog is still open shows what has
  // been written so far, not what the page holds in memory.
  std::string File() const { return folder.Read("Edition/CxtTest.INI"); }
  // The texts of a grid's data row.
  static std::vector<std::string> Row(CGridCtrl& grid, int row) {
    std::vector<std::string> texts;
    // Column 0 is left out, so index i of the result is grid column i + 1: the anchor, column 6 of
    // the grid, is Row(...)[5].
    for (int c = 1; c < grid.GetColumnCount(); ++c) texts.emplace_back(grid.GetItemText(row, c).GetString());
    return texts;
  }
};

using LogoPage = LogoTest;

// A dialog with the logo page alone. The page is built with the address of the dialog, so the
// dialog is made first, in the initialiser list. The raw pointer lets a test reach the page's
// tables; nothing here deletes it.
struct LogoDialog {
  explicit LogoDialog(const CString& file) : dialog(nullptr, nullptr, true) {
    page = new CEditionConfigLogo(&dialog, file);
    dialog.AddPage(page, IDD_EDITION_CONFIG_LOGO, "Logo", 4);
  }
  CEditionConfig dialog;
  CEditionConfigLogo* page;
};

TEST_F(LogoPage, FormsImagesAndAnchorsAreShown) {
  LogoDialog d(ContextFile());
  TestUser user;
  // DoModal does not return until the dialog closes, so the checks are registered beforehand and
  // run inside it. The callback has to end by closing the dialog, here with F2, which gives IDOK.
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    CEditionConfigLogo& page = *d.page;
    EXPECT_EQ(page.m_forms.GetNbRows(), 2);
    EXPECT_EQ(page.m_form.GetEditText(), "Standard");
    // The two page lists select by row in the table of forms, not by form code: LOGO1 is row 0 and
    // LOGO3 is row 1.
    EXPECT_EQ(page.m_page1.GetCurSel(), 0);
    EXPECT_EQ(page.m_page2.GetCurSel(), 1);
    EXPECT_EQ(page.m_current, 0);
    EXPECT_EQ(Row(page.m_grid, 1),
              (std::vector<std::string>{".\\Edition\\Logos\\a.png", "100", "50", "300", "0", "Haut, Gauche", "Context"}));
    EXPECT_EQ(Row(page.m_grid, 2)[5], "Bas, Droit");
    // A text chosen in the anchor column is stored as its code.
    page.m_grid.SetItemText(2, 6, "Bas, Centré"_w);
    // Row 0 of the grid is the header, so grid row 2 is row 1 of the image table. The table holds
    // the code while the grid goes on showing the text.
    EXPECT_EQ(page.m_images.GetString("Anchor", 1), "6");
    EXPECT_EQ(page.m_grid.GetItemText(2, 6), "Bas, Centré"_w);
    EXPECT_TRUE(DialogDriver(page.m_hWnd).IsEnabled(IDC_LOGO_GRAPHIC));
    EXPECT_TRUE(SaveWindowPng(w, Picture("edition_config_logo.png").c_str()));
    DialogDriver(w).Press(VK_F2);
  });
  EXPECT_EQ(d.dialog.DoModal(), IDOK);
  // Of the whole line only the anchor has changed, from 5 to 6.
  EXPECT_NE(File().find("LOGO2=.\\Edition\\Logos\\b.png|100|100|200|100|6|NOBORDER|\r\n"), std::string::npos) << File();
}

// The shipped contexts give logo widths as a share of the page ("12%"):
// what the page writes back is what it read, unit included, whatever road
// writes it (Valider, a change of form, "Mode Graphique").
const char* const kShares =
    "[PAGE]\r\nLogoPage1=LOGO1\r\n"
    "[LOGO1]\r\nName=Officiel\r\n"
    "LOGO1=.\\Edition\\Logos\\a.png|0|0|12%|||\r\n"
    "LOGO2=.\\Edition\\Logos\\b.png|0|0|12%||3||\r\n"
    "[LOGO2]\r\nName=Autre\r\nLOGO1=.\\Edition\\Logos\\c.png|10|5|20%|15%|1||\r\n";

TEST_F(LogoPage, ValiderWritesBackTheUnitsItRead) {
  // The context is written afresh for each road, so none starts from what the one before saved.
  // The name of the road also serves as the failure message.
  for (const char* road : {"Valider", "another form", "Mode Graphique"}) {
    folder.Write("Edition/CxtTest.INI", kShares);
    LogoDialog d(ContextFile());
    TestUser user;
    user.ExpectDialog("Configuration Edition", [&](HWND w) {
      CEditionConfigLogo& page = *d.page;
      EXPECT_EQ(Row(page.m_grid, 1)[3], "12%") << road;
      if (std::string(road) == "another form") {
        // Leaving "Officiel" writes it and leaving "Autre" writes that one, so both forms go
        // through a save before Valider.
        DialogDriver(page.m_hWnd).Select(IDC_LOGO_FORM, "Autre");
        EXPECT_EQ(Row(page.m_grid, 1)[4], "15%");
        DialogDriver(page.m_hWnd).Select(IDC_LOGO_FORM, "Officiel");
      } else if (std::string(road) == "Mode Graphique") {
        DialogDriver(page.m_hWnd).Click(IDC_LOGO_GRAPHIC);
        ASSERT_EQ(OpenPreviews().GetSize(), 1);
        auto* window = dynamic_cast<CReportPreviewDialog*>(OpenPreviews().GetAt(0));
        // Saved with nothing moved, then closed.
        user.ExpectMenu(ID_PREVIEW_SAVE);
        // SendMessage returns only once the command has been handled, and handling it opens a
        // popup menu. The choice in that menu must therefore be queued on the line before.
        window->SendMessage(WM_COMMAND, ID_PREVIEW_SAVE);
        EXPECT_NE(File().find("b.png|0|0|12%||3||"), std::string::npos) << File();
        CloseDocument(window);
      }
      // Two of the roads have worked in the child page or in another window, so the focus is put
      // on the dialog's own button before the key is sent.
      DialogDriver(w).Focus(IDOK);
      DialogDriver(w).Press(VK_F2);
    });
    EXPECT_EQ(d.dialog.DoModal(), IDOK) << road;
    const std::string file = File();
    // Seven fields, each followed by "|", as every image line is written.
    EXPECT_NE(file.find("LOGO1=.\\Edition\\Logos\\a.png|0|0|12%||||\r\n"), std::string::npos) << road << "\n" << file;
    EXPECT_NE(file.find("LOGO2=.\\Edition\\Logos\\b.png|0|0|12%||3||\r\n"), std::string::npos) << road << "\n" << file;
    // "Autre" is on no page and, in the plain Valider road, is never shown; its section must still
    // come through unchanged.
    EXPECT_NE(file.find("LOGO1=.\\Edition\\Logos\\c.png|10|5|20%|15%|1||\r\n"), std::string::npos) << road << "\n" << file;
  }
}

TEST_F(LogoPage, TheArrowsStepTheNumberAndKeepItsUnit) {
  folder.Write("Edition/CxtTest.INI", kShares);
  LogoDialog d(ContextFile());
  TestUser user;
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    CEditionConfigLogo& page = *d.page;
    CRect r;
    ASSERT_TRUE(page.m_grid.GetCellRect(1, 4, &r));
    // The upper arrow of "Largeur" on the first logo.
    CPoint up(r.Width() - 4, 3);
    // The point is taken relative to the cell, 4 pixels in from its right edge and 3 below its
    // top, then turned into screen coordinates, since the click is real mouse input.
    CPoint at(r.left + up.x, r.top + up.y);
    page.m_grid.ClientToScreen(&at);
    Input::LeftClick(at);
    // One step adds 1 to the number and leaves the sign: 12% becomes 13%, not 13.
    EXPECT_EQ(page.m_images.GetString("Width", 0), "13%");
    // Typed, a share or a length; anything else is refused.
    for (auto [typed, stored] : {std::pair{"15%", "15%"}, {"140", "140"}, {"1x5", "140"}, {"%", "140"}}) {
      page.m_grid.SetFocus();
      page.m_grid.SetFocusCell(1, 4);
      // The first character opens the editor and replaces the text.
      Input::TypeText(typed);
      ASSERT_TRUE(page.m_grid.IsEditing()) << typed;
      Input::PressKey(VK_RETURN);
      // A refused text may leave the editor open after Return. Escape drops it, so that the next
      // pass starts from a closed cell and its first character opens a new editor.
      if (page.m_grid.IsEditing()) Input::PressKey(VK_ESCAPE);
      // The order of the cases matters: "1x5" and "%" are refused, so the 140 stored by the second
      // pass has to be there still.
      EXPECT_EQ(page.m_images.GetString("Width", 0), stored) << typed;
    }
    DialogDriver(w).Focus(IDOK);
    DialogDriver(w).Press(VK_F2);
  });
  EXPECT_EQ(d.dialog.DoModal(), IDOK);
  // The share has become a plain length, with no unit carried over from the old 12%; the empty
  // height, anchor and style stay empty rather than turning into 0 or 1.
  EXPECT_NE(File().find("LOGO1=.\\Edition\\Logos\\a.png|0|0|140||||\r\n"), std::string::npos) << File();
}

TEST_F(LogoPage, AnchorCodesAndTexts) {
  const char* texts[] = {"Haut, Gauche", "Haut, Centré", "Haut, Droit",    "Centré, Droit",  "Bas, Droit",
                         "Bas, Centré",  "Bas, Gauche",  "Centré, Gauche", "Centré, Centré"};
  for (int code = 1; code <= 9; ++code) {
    // The source text is UTF-8 while the grid's texts are in code page 1252, so the accented names
    // are converted before they are compared. Codes start at 1, hence the index code - 1.
    EXPECT_EQ(CGridCtrlLogoParam::AnchorText(CString(std::to_string(code).c_str())), cp1252::FromUtf8(texts[code - 1]).c_str());
    EXPECT_EQ(CGridCtrlLogoParam::AnchorCode(cp1252::FromUtf8(texts[code - 1]).c_str()), std::to_string(code).c_str());
  }
  for (const char* other : {"0", "10", "", "x"}) EXPECT_EQ(CGridCtrlLogoParam::AnchorText(other), "Haut, Gauche");
  // The whole text has to match. The start of a name, such as "Bas", counts as unknown and gives
  // code 1, the same fallback as for an unknown code.
  EXPECT_EQ(CGridCtrlLogoParam::AnchorCode("Bas"), "1");
}

TEST_F(LogoPage, AddingAFormKeepsTheImagesBeingEdited) {
  // Forms 1 and 3: the new one is 4, though 2 is free.
  LogoDialog d(ContextFile());
  TestUser user;
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    CEditionConfigLogo& page = *d.page;
    DialogDriver p(page.m_hWnd);
    // An edit of X, from 100 to 110, that no save has written yet when the form is added.
    page.m_grid.SetItemText(1, 2, "110");
    // A blank name is refused and changes nothing.
    page.m_form.SetEditText("   ");
    // The message box blocks the click that opens it, so the answer is queued before the click.
    user.Expect(IDOK, "Nom du Formulaire Vide !\nAjout Impossible !");
    p.Click(IDC_LOGO_ADD);
    EXPECT_EQ(File(), kContext);
    page.m_form.SetEditText("Nouveau");
    user.Expect(IDYES, "Voulez vous vraiment ajouter un nouveau formulaire ?");
    p.Click(IDC_LOGO_ADD);
    EXPECT_EQ(page.m_forms.GetString("Code", 2), "4");
    // The new form becomes the current one: it is row 2 of the table, after forms 1 and 3, and has
    // no images yet.
    EXPECT_EQ(page.m_current, 2);
    EXPECT_EQ(page.m_images.GetNbRows(), 0);
    // Written at once, the edited image with it.
    const std::string file = File();
    EXPECT_NE(file.find("LOGO1=.\\Edition\\Logos\\a.png|110|50|300|0|1|Context|"), std::string::npos) << file;
    // This is checked before the dialog is closed. The new section is thus on disk without
    // Valider, and the dialog is then left through Abandon.
    EXPECT_NE(file.find("[LOGO4]\r\nNAME=Nouveau\r\n"), std::string::npos) << file;
    user.Expect(IDYES, "Confirmation Abandon");
    DialogDriver(w).Press(VK_ESCAPE);
  });
  EXPECT_EQ(d.dialog.DoModal(), IDCANCEL);
}

TEST_F(LogoPage, SwitchingTheFormWritesThePreviousOneAtOnce) {
  LogoDialog d(ContextFile());
  TestUser user;
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    CEditionConfigLogo& page = *d.page;
    DialogDriver p(page.m_hWnd);
    // Column 4 is the width, so 200 becomes 250 in memory only. Selecting the other form is what
    // brings it to the file.
    page.m_grid.SetItemText(2, 4, "250");
    p.Select(IDC_LOGO_FORM, "Course");
    EXPECT_NE(File().find("LOGO2=.\\Edition\\Logos\\b.png|100|100|250|100|5|NOBORDER|"), std::string::npos) << File();
    EXPECT_EQ(page.m_images.GetNbRows(), 1);
    EXPECT_EQ(page.m_images.GetString("Anchor", 0), "6");
    user.Expect(IDYES, "Confirmation Abandon");
    DialogDriver(w).Press(VK_ESCAPE);
  });
  EXPECT_EQ(d.dialog.DoModal(), IDCANCEL);
}

TEST_F(LogoPage, ADeletedFirstPageFormLeavesItEmpty) {
  LogoDialog d(ContextFile());
  TestUser user;
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    CEditionConfigLogo& page = *d.page;
    user.Expect(IDYES, "Voulez vous vraiment supprimer ce formulaire ?");
    DialogDriver(page.m_hWnd).Click(IDC_LOGO_DELETE);
    EXPECT_EQ(page.m_forms.GetNbRows(), 1);
    // The form that follows the deleted one is shown in its place.
    EXPECT_EQ(page.m_form.GetEditText(), "Course");
    EXPECT_EQ(page.m_page1.GetCurSel(), -1);
    // The deletion moves "Course" from row 1 to row 0, so the selection has to move too if it is
    // to keep naming LOGO3. An index left at 1 would point past the end of the table.
    EXPECT_EQ(page.m_page2.GetCurSel(), 0) << "the following pages keep their form";
    DialogDriver(w).Press(VK_F2);
  });
  EXPECT_EQ(d.dialog.DoModal(), IDOK);
  // The section of the deleted form goes as a whole. The first page's key stays with an empty
  // value and is in upper case because its value changed; LogoPage2 keeps its spelling because its
  // value did not.
  EXPECT_EQ(File(), "[PAGE]\r\nLOGOPAGE1=\r\nLogoPage2=LOGO3\r\n"
                    "[LOGO3]\r\nName=Course\r\nLOGO1=.\\Edition\\Logos\\c.png|0|0|400|0|6||\r\n");
}

TEST_F(LogoPage, ABarInAnImageFieldIsRefusedAndNothingIsWritten) {
  LogoDialog d(ContextFile());
  TestUser user;
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    CEditionConfigLogo& page = *d.page;
    // The bar separates the fields of an image line. Written as it is, "C Red|B" would read back
    // as the style "C Red" followed by one field too many.
    page.m_grid.SetItemText(1, 7, "C Red|B");
    user.Expect(IDOK, "Logo n°1, colonne \"Style\" : le caractère \"|\" est interdit !\nModification impossible !"_w);
    DialogDriver(w).Press(VK_F2);
    EXPECT_TRUE(IsWindowVisible(w)) << "the dialog stays open";
    // Another form would write these images at once: the form stays shown.
    user.Expect(IDOK, "Logo n°1, colonne \"Style\""_w);
    DialogDriver(page.m_hWnd).Select(IDC_LOGO_FORM, "Course");
    // The list had already moved to "Course" when the change was refused, so both the current row
    // and the text shown have to be back on "Standard".
    EXPECT_EQ(page.m_current, 0);
    EXPECT_EQ(page.m_form.GetEditText(), "Standard");
    user.Expect(IDYES, "Confirmation Abandon");
    DialogDriver(w).Press(VK_ESCAPE);
  });
  EXPECT_EQ(d.dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(File(), kContext) << "nothing written";
}

TEST_F(LogoPage, AnAddedFormTakesACodeNoFormHas) {
  // The file lists form 2 before form 1: the last listed code is 1.
  const char* const outOfOrder =
      "[PAGE]\r\nLogoPage1=LOGO2\r\n"
      "[LOGO2]\r\nName=Course\r\nLOGO1=.\\Edition\\Logos\\c.png|0|0|400|0|6||\r\n"
      "[LOGO1]\r\nName=Standard\r\n";
  folder.Write("Edition/CxtTest.INI", outOfOrder);
  LogoDialog d(ContextFile());
  TestUser user;
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    d.page->m_form.SetEditText("Nouveau");
    user.Expect(IDYES, "Voulez vous vraiment ajouter un nouveau formulaire ?");
    DialogDriver(d.page->m_hWnd).Click(IDC_LOGO_ADD);
    // The highest code plus one: the codes 2 and 1 give 3. Counting from the last listed form
    // would give 2, and the new form would then take over the section of "Course".
    EXPECT_EQ(d.page->m_forms.GetString("Code", 2), "3");
    DialogDriver(w).Press(VK_F2);
  });
  EXPECT_EQ(d.dialog.DoModal(), IDOK);
  // Form 2 whole, still on the first page, and the new form beside it.
  const std::string file = File();
  EXPECT_NE(file.find("[LOGO2]\r\nName=Course\r\nLOGO1=.\\Edition\\Logos\\c.png|0|0|400|0|6||\r\n"), std::string::npos)
      << file;
  EXPECT_NE(file.find("LogoPage1=LOGO2\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("[LOGO3]\r\nNAME=Nouveau\r\n"), std::string::npos) << file;
}

TEST_F(LogoPage, AFormDeletedThenCancelledIsNeverWritten) {
  {
    // The inner block destroys the page and the dialog before the last check, so a write made on
    // destruction would show there.
    LogoDialog d(ContextFile());
    TestUser user;
    user.ExpectDialog("Configuration Edition", [&](HWND w) {
      user.Expect(IDYES, "Voulez vous vraiment supprimer ce formulaire ?");
      DialogDriver(d.page->m_hWnd).Click(IDC_LOGO_DELETE);
      EXPECT_EQ(d.page->m_forms.GetNbRows(), 1);
      user.Expect(IDYES, "Confirmation Abandon");
      DialogDriver(w).Press(VK_ESCAPE);
    });
    EXPECT_EQ(d.dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(File(), kContext);
  }
  EXPECT_EQ(File(), kContext) << "nor when the dialog goes";
}

TEST_F(LogoPage, ImageFilesAreStoredRelativeToTheProgramFolder) {
  TempDir elsewhere;
  const std::string outside = elsewhere.file("logo.png");
  CImageDC(10, 10).SavePng(outside.c_str());
  struct Case {
    CString chosen;
    CString stored;
  } cases[] = {{folder.Path("Edition/Logos/c.png"), ".\\Edition\\Logos\\c.png"},
               {Paths::FromNative(outside), Paths::FromNative(outside)}};
  // Valider changes the first image line, so each case starts again from the full context and a
  // new dialog.
  for (const Case& c : cases) {
    folder.Write("Edition/CxtTest.INI", kContext);
    LogoDialog d(ContextFile());
    TestUser user;
    user.ExpectDialog("Configuration Edition", [&](HWND w) {
      CEditionConfigLogo& page = *d.page;
      // Registered inside the outer callback: the file chooser opens on top of the configuration
      // dialog, during the double click below, and has to be answered before that click can
      // return.
      user.ExpectDialog("Chargement Logo", [&](HWND files) {
        DialogDriver f(files);
        f.TypeInto(IDC_FILE_NAME, c.chosen);
        f.Click(IDOK);
      });
      CRect cell;
      page.m_grid.GetCellRect(1, 1, &cell);
      CPoint p = cell.CenterPoint();
      page.m_grid.ClientToScreen(&p);
      Input::LeftDoubleClick(p);
      // A file under the program folder is stored from ".\" onwards; one outside it keeps its full
      // path.
      EXPECT_EQ(page.m_images.GetString("Name", 0), c.stored);
      DialogDriver(w).Press(VK_F2);
    });
    EXPECT_EQ(d.dialog.DoModal(), IDOK);
    EXPECT_NE(File().find("LOGO1=" + std::string(c.stored) + "|100|50|300|0|1|Context|"), std::string::npos) << File();
  }
}

TEST_F(LogoPage, TheImageMenuInsertsAndDeletesRows) {
  LogoDialog d(ContextFile());
  MenuUser user;
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    CEditionConfigLogo& page = *d.page;
    user.ExpectMenu(1);
    // Row 0 is the header, where no logo is pointed at. The new row therefore goes last, and the
    // entry for deleting is there but disabled.
    RightClickCell(page.m_grid, 0, 1);
    EXPECT_TRUE(user.Entry("Ajout nouveau Logo en dernière position"_w));
    EXPECT_FALSE(user.Entry("Suppression Logo")->enabled);
    EXPECT_EQ(page.m_images.GetNbRows(), 3);
    user.ExpectMenu(2);
    RightClickCell(page.m_grid, 1, 1);
    EXPECT_TRUE(user.Entry("Suppression Logo n°1"_w));
    // Two images, one added, one deleted. With a.png gone, b.png is row 0, which its anchor code 5
    // shows.
    EXPECT_EQ(page.m_images.GetNbRows(), 2);
    EXPECT_EQ(page.m_images.GetString("Anchor", 0), "5");
    DialogDriver(w).Press(VK_F2);
  });
  EXPECT_EQ(d.dialog.DoModal(), IDOK);
  // The keys are numbered again from 1 on writing, so b.png passes from LOGO2 to LOGO1. The row
  // added and left blank is still written, as seven empty fields. The next section's header is
  // part of the text searched for, so a leftover LOGO3 key would be noticed.
  EXPECT_NE(File().find("[LOGO1]\r\nName=Standard\r\nLOGO1=.\\Edition\\Logos\\b.png|100|100|200|100|5|NOBORDER|\r\n"
                        "LOGO2=|||||||\r\n[LOGO3]"),
            std::string::npos)
      << File();
}

using SharedContext = LogoTest;

// The three pages are given the same context file and each changes something different in it. If
// each kept its own copy, the last to write would put back the old values of the other two.
TEST_F(SharedContext, MarginFontAndLogoPagesWriteOneStore) {
  CEditionConfig dialog(nullptr, nullptr, true);
  auto* margin = new CEditionConfigMargin(&dialog, ContextFile(), "LISTE");
  auto* font = new CEditionConfigFont(&dialog, ContextFile(), "LISTE");
  auto* logo = new CEditionConfigLogo(&dialog, ContextFile());
  dialog.AddPage(margin, IDD_EDITION_CONFIG_MARGIN, "Mise en page ", 3);
  dialog.AddPage(font, IDD_EDITION_CONFIG_FONT, "Police", 5);
  dialog.AddPage(logo, IDD_EDITION_CONFIG_LOGO, "Logo", 4);
  TestUser user;
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    DialogDriver(margin->m_hWnd).TypeInto(1941, "140");
    DialogDriver(font->m_hWnd).TypeInto(1384, "'Arial' S 7");
    logo->m_grid.SetItemText(1, 3, "60");
    // A form switch writes the logo page's store at once, before the others apply.
    DialogDriver(logo->m_hWnd).Select(IDC_LOGO_FORM, "Course");
    DialogDriver(w).Press(VK_F4);
    DialogDriver(w).Press(VK_F2);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  const std::string file = File();
  // One line from each page is looked for, then the page keys that none of them touched. The Y
  // offset, changed from 50 to 60, was saved by the form switch and has to outlive the later
  // writes of the margin and font pages.
  EXPECT_NE(file.find("LOGO1=.\\Edition\\Logos\\a.png|100|60|300|0|1|Context|"), std::string::npos) << file;
  EXPECT_NE(file.find("[LISTE::MARGIN]\r\nLEFTFIRST=140\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("[LISTE::CONTEXT]\r\nTRAILER='Arial' S 7\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("LogoPage1=LOGO1\r\nLogoPage2=LOGO3\r\n"), std::string::npos) << file;
}

TEST_F(SharedContext, AnUnwritableContextFileIsToldAndNothingIsLost) {
  // The data folder's "Edition" is a file: the context file is read from
  // the program folder but can be written nowhere.
  TempDir data;
  // A plain file with the name of the folder makes it impossible to create anything under that
  // path. The temporary stream is closed at the end of the statement, before the folder is put to
  // use.
  std::ofstream(data.file("Edition")) << "x";
  Paths::SetDataFolder(data.path().c_str());
  CEditionConfig dialog(nullptr, nullptr, false);
  auto* margin = new CEditionConfigMargin(&dialog, ContextFile(), nullptr);
  dialog.AddPage(margin, IDD_EDITION_CONFIG_MARGIN, "Mise en page ", 3);
  TestUser user;
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    DialogDriver(margin->m_hWnd).TypeInto(1941, "140");
    user.Expect(IDOK, "impossible");
    DialogDriver(w).Press(VK_F2);
    EXPECT_TRUE(IsWindowVisible(w)) << "the dialog stays, its values with it";
    EXPECT_EQ(DialogDriver(margin->m_hWnd).Text(1941), "140");
    // Once the file can be written, Valider writes it.
    Paths::SetDataFolder(Native("").c_str());
    // The same dialog is validated a second time, with nothing typed again: the 140 kept on screen
    // after the failure is what gets written.
    DialogDriver(w).Press(VK_F2);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_NE(File().find("LEFTFIRST=140"), std::string::npos) << File();
}

// ---- the placement window

using LogoPlacement = LogoTest;

struct Placement {
  Placement(const CString& file, CWnd* parent, const char* section) {
    window = new CReportPreviewLogoDialog(file, parent, section);
    // A fatal assertion cannot be used in a constructor, so a failed creation is only recorded
    // here.
    EXPECT_TRUE(window->Create(IDD_REPORT_PREVIEW, parent));
    window->MoveWindow(0, 0, 1024, 768);
    window->ShowWindow(SW_SHOW);
    OpenPreviews().Add(window);
  }
  ~Placement() {
    // The window may have been closed before the end of the test. The list of open previews, to
    // which the constructor added it, tells whether it is still there to close.
    if (OpenPreviews().Contains(window)) CloseDocument(window);
  }
  CDiagramEntityContainer* Page() { return window->GetEditor().GetPage(1); }
  CReportPreviewLogoDialog* window;
};

TEST_F(LogoPlacement, PicturesAreSavedByTheAnchorTable) {
  folder.Write("Edition/CxtTest.INI",
               "[LOGO1]\r\nName=Trois\r\n"
               "LOGO1=.\\Edition\\Logos\\a.png|100|100|200|100|5|Context|\r\n"
               "LOGO2=.\\Edition\\Logos\\b.png|0|0|1836|2706|9|NOBORDER|\r\n"
               "LOGO3=.\\Edition\\Logos\\c.png|50|40|300|0|1||\r\n"
               "LOGO4=\r\nLOGO5=\r\n");
  Placement p(ContextFile(), nullptr, "LOGO1");
  CReportEditor& editor = p.window->GetEditor();
  EXPECT_EQ(p.window->GetMode(), 1) << "Mode Image";
  // The file has no page section, so portrait is what the window takes by default.
  EXPECT_EQ(editor.m_orientation, 1);
  // Five keys but three pictures: an empty key makes none.
  ASSERT_EQ(p.Page()->GetSize(), 3);
  // Anchor 5 at 10 mm from the right and bottom edges of A4 portrait:
  // 2100 - 100 - 200 = 1800 to 2000 across, 2770 to 2870 down.
  EXPECT_EQ(p.Page()->GetAt(0)->GetRect(),
            CRect(editor.ToPixels(1800), editor.ToPixels(2770), editor.ToPixels(2000), editor.ToPixels(2870)));
  // A free bottom follows the picture: 300 wide, so 150 high.
  EXPECT_EQ(p.Page()->GetAt(2)->m_bottom, editor.ToPixels(40 + 150));
  EXPECT_TRUE(SaveWindowPng(p.window->m_hWnd, Picture("logo_placement.png").c_str()));
  p.window->Save();
  // Nothing moved: each line as the file had it (back from pixels, the
  // first width would read 201 and the third logo's free height 151), the
  // empty keys gone with their missing pictures.
  EXPECT_EQ(File(), "[LOGO1]\r\nName=Trois\r\n"
                    "LOGO1=.\\Edition\\Logos\\a.png|100|100|200|100|5|Context|\r\n"
                    "LOGO2=.\\Edition\\Logos\\b.png|0|0|1836|2706|9|NOBORDER|\r\n"
                    "LOGO3=.\\Edition\\Logos\\c.png|50|40|300|0|1||\r\n");
  EXPECT_FALSE(p.Page()->IsModified());
}

TEST_F(LogoPlacement, AMovedPictureKeepsItsAnchorAndAnEmptyPageDeletesEveryKey) {
  folder.Write("Edition/CxtTest.INI",
               "[LOGO1]\r\nLOGO1=.\\Edition\\Logos\\a.png|100|100|200|100|5|Context|\r\nLOGO2=\r\n");
  Placement p(ContextFile(), nullptr, "LOGO1");
  // Lets the messages left by the creation, sizing and showing of the window be handled before the
  // scrolling and the mouse input.
  PumpWaitingMessages();
  CReportEditor& editor = p.window->GetEditor();
  // The bottom right corner of the page in view, as the person scrolls to it.
  editor.SendMessage(WM_VSCROLL, SB_BOTTOM);
  editor.SendMessage(WM_HSCROLL, SB_RIGHT);
  CDiagramEntity* picture = p.Page()->GetAt(0);
  const CRect before = picture->GetRect();
  // From the page's own coordinates to the client area, which takes the scrolling into account,
  // then to the screen. The scrolling has to be done before this is called, otherwise the points
  // would lie outside the window.
  const auto screenOf = [&](CPoint canvas) {
    CPoint s = editor.VirtualToScreen(canvas);
    editor.ClientToScreen(&s);
    return s;
  };
  // 38 pixels to the left: 680 to 718 is 1798 to 1899 (v x 254 / 96).
  const CPoint from = before.CenterPoint(), to(from.x - 38, from.y);
  Input::MouseMove(screenOf(from));
  Input::LeftDown(screenOf(from));
  Input::MouseMove(screenOf(CPoint(from.x - 20, from.y)));
  Input::MouseMove(screenOf(to));
  Input::LeftUp(screenOf(to));
  // The whole rectangle moves by 38 pixels, its width and its height unchanged. The test stops
  // here if it does not, since the offsets checked below depend on it.
  ASSERT_EQ(picture->GetRect(), CRect(before.left - 38, before.top, before.right - 38, before.bottom))
      << picture->m_left << " " << picture->m_top << " " << before.left << " " << before.top;
  EXPECT_TRUE(p.Page()->IsModified());
  // The right edge goes from pixel 756 to 718, which is 1899 in tenths of a millimetre. Anchor 5
  // measures from the right, so the new X is 2100 - 1899 = 201.
  p.window->Save();
  // Moved, not sized: its new offset, its size as the file had it.
  EXPECT_EQ(File(), "[LOGO1]\r\nLOGO1=.\\Edition\\Logos\\a.png|201|100|200|100|5|Context|\r\n");
  // The picture deleted: no key is left.
  Input::LeftClick(screenOf(picture->GetRect().CenterPoint()));
  // The key acts on the picture selected by the click just before.
  Input::PressKey(VK_DELETE);
  ASSERT_EQ(p.Page()->GetSize(), 0);
  p.window->Save();
  // The section's header stays even when its last key has gone.
  EXPECT_EQ(File(), "[LOGO1]\r\n");
}

TEST_F(LogoPlacement, TheLogoPageShowsWhatTheWindowSaved) {
  LogoDialog d(ContextFile());
  TestUser user;
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    CEditionConfigLogo& page = *d.page;
    DialogDriver(page.m_hWnd).Click(IDC_LOGO_GRAPHIC);
    ASSERT_EQ(OpenPreviews().GetSize(), 1);
    auto* window = dynamic_cast<CReportPreviewLogoDialog*>(OpenPreviews().GetAt(0));
    ASSERT_TRUE(window);
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(title, "Positionnement des Logos");
    EXPECT_EQ(window->m_section, "LOGO1");
    CDiagramEntity* second = window->GetEditor().GetPage(1)->GetAt(1);
    second->MoveRect(-38, 0);
    // Moving the picture by code does not go through the mouse, so the page is marked as modified
    // by hand, as a drag would leave it.
    window->GetEditor().GetPage(1)->SetModified(TRUE);
    // "Enregistrer" of the toolbar's popup.
    user.ExpectMenu(ID_PREVIEW_SAVE);
    window->SendMessage(WM_COMMAND, ID_PREVIEW_SAVE);
    // Told with -138, the page read the file again.
    EXPECT_EQ(page.m_images.GetString("X", 1), "201");
    EXPECT_EQ(page.m_images.GetString("Context", 1), "NOBORDER") << "the style stays";
    // The table and the grid are checked apart: reading the file again has to refresh what is
    // shown as well as what is held.
    EXPECT_EQ(page.m_grid.GetItemText(2, 2), "201");
    CloseDocument(window);
    DialogDriver(w).Focus(IDOK);
    DialogDriver(w).Press(VK_F2);
  });
  EXPECT_EQ(d.dialog.DoModal(), IDOK);
  // What the documents read: the logo's place on the page where it was put.
  EditionContext context;
  context.Load(ContextFile());
  context.GetLogo("LOGO1");
  context.GetLogoGeometry(2100, 2970);
  // With anchor 5 and an X of 201 the right edge is 2100 - 201 = 1899, and the width of 200, kept
  // from the file, puts the left edge at 1699. The bottom edge is 2970 - 100 = 2870.
  EXPECT_EQ(context.GetLogoTable().GetLong("x", 1), 1899 - 200);
  EXPECT_EQ(context.GetLogoTable().GetLong("x2", 1), 1899);
  EXPECT_EQ(context.GetLogoTable().GetLong("y2", 1), 2870);
}

TEST_F(LogoPlacement, AnUnwritableFileIsToldAndThePageStaysModified) {
  UpdateCounter parent;
  ASSERT_TRUE(parent.Create(IDD_TEST_CONFIG_PARENT, nullptr));
  TempDir data;
  std::ofstream(data.file("Edition")) << "x";
  Paths::SetDataFolder(data.path().c_str());
  Placement p(ContextFile(), &parent, "LOGO1");
  p.Page()->GetAt(0)->MoveRect(10, 0);
  p.Page()->SetModified(TRUE);
  TestUser user;
  user.Expect(IDOK, "ne peut pas être écrit"_w);
  EXPECT_FALSE(p.window->SaveLogos());
  EXPECT_TRUE(p.Page()->IsModified());
  // The parent counts the notices that a save sends. A failed save must send none, or the logo
  // page would read the file again as though it had changed.
  EXPECT_EQ(parent.logoSaved, 0) << "the page is not told";
  // Put back before the temporary folder is removed at the end of the test, so that the setting
  // does not go on naming a folder that no longer exists.
  Paths::SetDataFolder(Native("").c_str());
  EXPECT_EQ(File(), kContext) << "nothing written";
  parent.DestroyWindow();
}

}  // namespace
