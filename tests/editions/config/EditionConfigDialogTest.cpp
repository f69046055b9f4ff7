// The configuration dialog: its buttons and keys, the pages in the tab
// area, the update message and the help key.
#include <fstream>

#include "editions/config/EditionConfigField.h"
#include "platform/Shell.h"
#include "tests/editions/config/ConfigFixture.h"

namespace {

using EditionConfigDialog = ConfigTest;

// Two cells are enough to tell a written file from an untouched one; the tests compare against
// this text or search for a changed first cell.
const char* const kDefinition =
    "[LISTE]\r\n"
    "Title=Liste\r\n"
    "Cell1=Dossard|Dos|3||||\r\n"
    "Cell2=Nom|Nom|18||||\r\n";

// Each case presses one key and checks three things that must agree: whether the dialog closed,
// how many update messages the parent got and whether the file was written.
TEST_F(EditionConfigDialog, ValiderAppliesThePagesAndTellsTheParent) {
  folder.Write("Edition/TEST.INI", kDefinition);
  UpdateCounter parent;
  ASSERT_TRUE(parent.Create(IDD_TEST_CONFIG_PARENT, nullptr));
  struct Case {
    bool applyFlag;
    int key;              // pressed in the page
    bool closes;
    int updates;
  } cases[] = {
      {false, VK_F4, false, 0},  // hidden "Appliquer": F4 does nothing
      {true, VK_F4, false, 1},   // applied, the dialog stays
      {false, VK_F2, true, 1},   // "Valider" from the page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The parent window serves all the cases, so its count starts again for each.
    parent.updates = 0;
    // A new edition is loaded for each case, since the page takes over the one released to it
    // below.
    auto edition = Edition("TEST.INI", "LISTE");
    // The cell that the page writes: a change seen on disk after applying.
    edition->m_main.m_cells.SetString("Label", 0, "N°"_w);
    CEditionConfig dialog(&parent, nullptr, c.applyFlag);
    dialog.AddPage(new CEditionConfigField(&dialog, edition.release(), true), IDD_EDITION_CONFIG_FIELD, "Données"_w, 0);
    TestUser user;
    bool open = false;
    // The function runs while DoModal is waiting, so what it learns is kept in "open" and checked
    // after DoModal has returned.
    user.ExpectDialog("Configuration Edition", [&](HWND w) {
      DialogDriver d(w);
      EXPECT_EQ(d.IsVisible(ID_EDITION_CONFIG_APPLY), c.applyFlag);
      // F2 goes from the page to the dialog; F4 is the dialog's own.
      DialogDriver page(dialog.GetPage(0)->m_hWnd);
      // The key is pressed where the case needs it: F2 with the focus in the page's grid, F4 with
      // the focus on the dialog's own button.
      if (c.key == VK_F2) page.Focus(IDC_EDITION_CONFIG_GRID);
      else d.Focus(IDOK);
      (c.key == VK_F2 ? page : d).Press(c.key);
      open = d.IsOpen() && IsWindowVisible(w);
      // A dialog that is still open must be left by Escape and a "yes", or DoModal would not
      // return. This is why the cases that stay open end with IDCANCEL.
      if (open) {
        user.Expect(IDYES, "Confirmation Abandon");
        d.Press(VK_ESCAPE);
      }
    });
    const INT_PTR result = dialog.DoModal();
    EXPECT_EQ(result, c.closes ? IDOK : IDCANCEL);
    EXPECT_EQ(open, !c.closes);
    EXPECT_EQ(parent.updates, c.updates);
    // The message carries the address of the dialog that sent it.
    if (c.updates) { EXPECT_EQ(parent.last, reinterpret_cast<LPARAM>(&dialog)); }
    // The file is in code page 1252 while this source is UTF-8, so the text with "N°" is converted
    // before the search.
    const bool written = folder.Read("Edition/TEST.INI").find(cp1252::FromUtf8("=Dossard|N°|3||||")) !=
                         std::string::npos;
    EXPECT_EQ(written, c.updates > 0) << folder.Read("Edition/TEST.INI");
    // Puts the first label back to "Dos"; otherwise the change written by one case would count as
    // written in the next.
    folder.Write("Edition/TEST.INI", kDefinition);
  }
  parent.DestroyWindow();
}

TEST_F(EditionConfigDialog, AnnulerAnsweredNoKeepsTheDialogAndItsPages) {
  folder.Write("Edition/TEST.INI", kDefinition);
  auto edition = Edition("TEST.INI", "LISTE");
  // Keeps a plain pointer to the edition after the page has taken it over, to look at its cells
  // while the dialog is still open.
  CEditionInterface* shared = edition.get();
  CEditionConfig dialog(nullptr, "Configuration Edition : LISTE", false);
  dialog.AddPage(new CEditionConfigField(&dialog, edition.release(), true), IDD_EDITION_CONFIG_FIELD, "Données"_w, 0);
  TestUser user;
  user.ExpectDialog("Configuration Edition : LISTE", [&](HWND w) {
    DialogDriver d(w);
    // The same question comes twice, first from the button and answered "no", then from Escape and
    // answered "yes". Only the second ends DoModal.
    user.Expect(IDNO, "Confirmation Abandon ? ");
    d.Click(IDCANCEL);
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(dialog.GetPage(0), dialog.m_pages[0].get());
    EXPECT_EQ(shared->m_main.m_cells.GetNbRows(), 2);
    user.Expect(IDYES, "Confirmation Abandon ? ");
    d.Press(VK_ESCAPE);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(folder.Read("Edition/TEST.INI"), kDefinition) << "cancel writes nothing";
}

TEST_F(EditionConfigDialog, PagesFillTheTabAreaWhenTheDialogIsResized) {
  folder.Write("Edition/TEST.INI", kDefinition);
  CEditionConfig dialog(nullptr, nullptr, false);
  // The edition is loaded once per page, because each page takes over its own.
  dialog.AddPage(new CEditionConfigField(&dialog, Edition("TEST.INI", "LISTE").release(), true),
                 IDD_EDITION_CONFIG_FIELD, "Données"_w, 0);
  dialog.AddPage(new CEditionConfigField(&dialog, Edition("TEST.INI", "LISTE").release(), true),
                 IDD_EDITION_CONFIG_FIELD, "Tri && Rupture", 1);
  TestUser user;
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    EXPECT_EQ(dialog.m_tab.GetItemText(1), "Tri && Rupture");
    EXPECT_TRUE(dialog.GetPage(0)->IsWindowVisible());
    EXPECT_FALSE(dialog.GetPage(1)->IsWindowVisible());
    const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
    // The first pass checks the layout at the opening size, the second after growing both sides by
    // 120 pixels. The page measured is the second one, still hidden, so hidden pages must follow
    // the resizing too.
    for (int grow : {0, 120}) {
      CRect wr;
      dialog.GetWindowRect(&wr);
      dialog.MoveWindow(wr.left, wr.top, wr.Width() + grow, wr.Height() + grow);
      CRect tab, page;
      dialog.m_tab.GetWindowRect(&tab);
      dialog.GetPage(1)->GetWindowRect(&page);
      // The page starts 40 pixels and one border below the top of the tab control and keeps five
      // borders free on the other sides. With borders of 1 pixel and a tab control from 100 to
      // 500, the page goes from 141 to 495.
      EXPECT_EQ(page.top, tab.top + by + 40);
      EXPECT_EQ(page.bottom, tab.bottom - 5 * by);
      EXPECT_EQ(page.left, tab.left + 5 * bx);
      EXPECT_EQ(page.right, tab.right - 5 * bx);
    }
    // The second tab shows its page and hides the first.
    CRect item;
    dialog.m_tab.GetItemRect(1, &item);
    CPoint p = item.CenterPoint();
    // GetItemRect answers in the tab control's client coordinates, while the input queue takes
    // screen coordinates.
    dialog.m_tab.ClientToScreen(&p);
    Input::LeftClick(p);
    EXPECT_EQ(dialog.GetCurrentPage(), 1);
    EXPECT_FALSE(dialog.GetPage(0)->IsWindowVisible());
    EXPECT_TRUE(dialog.GetPage(1)->IsWindowVisible());
    EXPECT_TRUE(SaveWindowPng(w, Picture("edition_config.png").c_str()));
    user.Expect(IDYES);
    DialogDriver(w).Press(VK_ESCAPE);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(EditionConfigDialog, HelpAndEscapeKeysOfAPage) {
  folder.Write("Edition/TEST.INI", kDefinition);
  folder.Write("ZRT.htm", "<html></html>");
  TempDir dir;
  const std::string out = dir.file("args.txt");
  const std::string opener = dir.file("opener.sh");
  // The script stands in for the program that opens help files: it appends each argument on a line
  // of its own, so the number of lines is the number of arguments.
  std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" << out << "'\n";
  // The new script has no execute permission by default and could not be started without this.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  Shell::SetOpener({opener});
  CEditionConfig dialog(nullptr, nullptr, false);
  dialog.AddPage(new CEditionConfigField(&dialog, Edition("TEST.INI", "LISTE").release(), true),
                 IDD_EDITION_CONFIG_FIELD, "Données"_w, 0);
  TestUser user;
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    DialogDriver d(w);
    DialogDriver page(dialog.GetPage(0)->m_hWnd);
    page.Focus(IDC_EDITION_CONFIG_GRID);
    page.Press(VK_F1);
    // Esc in the page asks the dialog's question.
    user.Expect(IDYES, "Confirmation Abandon ? ");
    page.Press(VK_ESCAPE);
    // Nothing is left in the script, so Escape in the page did reach the dialog and raise its
    // question.
    EXPECT_EQ(user.Pending(), 0);
  });
  dialog.DoModal();
  // The opener runs as a separate process; its output is complete only after this wait. The opener
  // is then reset so that later tests do not start a script from a deleted folder.
  Shell::WaitForOpeners();
  Shell::SetOpener({});
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, Paths::ForReading(GetAppFolder() + "ZRT.htm"));
  EXPECT_FALSE(std::getline(in, line)) << "one argument";
}

}  // namespace
