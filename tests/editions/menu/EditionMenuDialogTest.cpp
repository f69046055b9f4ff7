// The menu window on the fixture: the buttons each selection allows, a
// personal copy and its name, deleting personal entries, Modify opening the
// configuration window (one at a time) or a script's editor, the label read
// again after a configuration change, the documents' layout request, and
// Close keeping the object.
#include "tests/editions/menu/MenuFixture.h"

#include <fstream>

#include "documents/ReportCourse.h"
#include "editions/config/EditionConfig.h"
#include "frame/SqlIniFile.h"
#include "platform/Profile.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "platform/UserInterface.h"

namespace {

using EditionMenuDialog = MenuTest;

TEST_F(EditionMenuDialog, TheButtonsFollowTheSelection) {
  auto menu = Open();
  DialogDriver d(menu->m_hWnd);
  struct Case {
    const char* label;
    bool print, modify, del;  // file and create follow modify
  } cases[] = {
      {"Résultats", false, false, false},          // a sub-menu
      {"Liste de Départ", true, true, false},      // the menu file's: never deleted
      {"Sans définition", true, false, false},     // no section: print only
      {"Pénalités", true, false, false},           // ALP_RESULTAT_PENA
      {"Podium", true, false, false},              // a template
      {"Mon Départ", true, true, true},            // the personal menu file's
      {"Mon Script", true, true, true},            // a personal file
      {"Mes DEPARTS", false, false, false},        // a personal sub-folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(menu->SelectRow(RowOfLabel(*menu, c.label)));
    EXPECT_EQ(d.IsEnabled(IDC_EDITION_MENU_PRINT), c.print);
    EXPECT_EQ(d.IsEnabled(IDC_EDITION_MENU_MODIFY), c.modify);
    EXPECT_EQ(d.IsEnabled(IDC_EDITION_MENU_FILE), c.modify);
    EXPECT_EQ(d.IsEnabled(IDC_EDITION_MENU_CREATE), c.modify);
    EXPECT_EQ(d.IsEnabled(IDC_EDITION_MENU_DELETE), c.del);
    EXPECT_TRUE(d.IsEnabled(IDCANCEL));
  }
  menu->SelectRow(RowOfLabel(*menu, "Liste de Départ"));
  SaveWindowPng(menu->m_hWnd, Picture("edition_menu.png").c_str());
  // A key on a disabled action does nothing: F6 asks no question.
  TestUser user;
  d.Press(VK_F6);
  EXPECT_TRUE(user.Shown().empty());
  // Close destroys the window, not the object.
  d.Press(VK_ESCAPE);
  EXPECT_EQ(menu->m_hWnd, nullptr);
  EXPECT_EQ(menu->GetRowCount(), 25);
}

TEST_F(EditionMenuDialog, CreateCopiesTheDefinitionIntoTheNextPersonalFile) {
  auto menu = Open();
  DialogDriver d(menu->m_hWnd);
  struct Case {
    const char* label;
    const char* file;  // under the personal folder
    const char* title;
  } cases[] = {
      {"Liste de Départ", "Edition3.txt", "Liste de Départ (Perso)"},  // beside Edition1 and Edition2
      {"Résultats Scratch", "RESULTATS/Edition2.txt", "Résultats Scratch (Perso)"},
      {"Mon Départ", "Edition4.txt", "Mon Départ (Perso)"},  // from the personal menu file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(menu->SelectRow(RowOfLabel(*menu, c.label)));
    d.Press(VK_F5);
    const std::string native = Native(std::string("Edition/Perso/TESTMENU/") + c.file);
    ASSERT_TRUE(std::filesystem::exists(native));
    CSqlIniFile copy(menu->GetSelectedFile());
    CString expected = GetEditionPersoFolder() + "TESTMENU\\" + c.file;
    expected.Replace('/', '\\');
    EXPECT_EQ(menu->GetSelectedFile().str(), expected.str());
    EXPECT_EQ(cp1252::ToUtf8(copy.GetValue("MENU", "Titre", "").str()), c.title);
    EXPECT_EQ(cp1252::ToUtf8(menu->GetSelectedLabel().str()), c.title) << "the copy is selected";
    EXPECT_EQ(menu->GetSelectedType(), kMenuPersoFile);
  }
  // The sections of the first copy: the code's, its last band and its labels.
  CSqlIniFile first(GetEditionPersoFolder() + "TESTMENU\\Edition3.txt");
  EXPECT_EQ(first.GetValue("EDITION", "NeedActiveRun", "").str(), "0");
  EXPECT_EQ(first.GetValue("EDITION", "Cell1", "").str(), "Dossard|Dos|3|||");
  EXPECT_EQ(first.GetValue("EDITION::LAST", "Cell1", "").str(), "'Fin'|||||");
  EXPECT_EQ(first.GetValue("EDITION::LABEL", "Cell1", "").str(), "'Dos'|||||");
  EXPECT_EQ(menu->GetRowCount(), 28);
}

// On a fresh installation (no personal folder yet): a copy made in a nested
// personal sub-menu gets every level of its folder, and a copy of a personal
// sub-menu's edition is listed in that sub-menu and selected.
TEST_F(EditionMenuDialog, CreateInAPersonalSubMenuListsTheCopyThere) {
  std::filesystem::remove_all(Native("Edition/Perso"));
  auto menu = Open();
  DialogDriver d(menu->m_hWnd);
  TestUser user;
  for (const char* label : {"Tout dedans", "Perso A"}) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(menu->SelectRow(RowOfLabel(*menu, label)));
    d.Press(VK_F5);
    EXPECT_EQ(cp1252::ToUtf8(menu->GetSelectedLabel().str()), std::string(label) + " (Perso)") << "the copy is selected";
    EXPECT_EQ(menu->GetSelectedType(), kMenuPersoFile);
  }
  EXPECT_TRUE(std::filesystem::exists(Native("Edition/Perso/TESTMENU/PERSOSUB/INNER/Edition1.txt")));
  EXPECT_TRUE(std::filesystem::exists(Native("Edition/Perso/TESTMENU/PERSOSUB/Edition1.txt")));
  // Each copy inside its own sub-menu, none as a folder of the root.
  const std::vector<std::string> lines = TreeLines(menu->m_tree);
  auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  const long sub = at("+Mes Editions"), inner = at("  +Dedans");
  ASSERT_LT(sub, static_cast<long>(lines.size()));
  EXPECT_LT(sub, inner);
  EXPECT_LT(inner, at("    Tout dedans (Perso)"));
  EXPECT_LT(sub, at("  Perso A (Perso)"));
  EXPECT_EQ(at("+PERSOSUB"), static_cast<long>(lines.size()));
}

// A menu section holding ".." names no folder: its sub-menu lists nothing of
// the folders above the personal folder, and Create there is refused.
TEST_F(EditionMenuDialog, AMenuPathNeverLeavesThePersonalFolder) {
  folder.Write("Edition/ESCAPE.INI", "[MENU::]\n..=Remonter\n[MENU::..]\nALP_DEPART=Départ\n::..=Encore\n"
                                     "[MENU::..::..]\nALP_RESULTAT=Résultats\n[ALP_DEPART]\nTitle=Départ\n"
                                     "[ALP_RESULTAT]\nTitle=Résultats\n");
  folder.Write("Edition/Perso/Dehors.txt", "[MENU]\nTitre=Dehors\n");
  folder.Write("Edition/Perso/ESCAPE/Dedans.txt", "[MENU]\nTitre=Dedans\n");
  CEditionMenu menu(nullptr, "ESCAPE", "");
  ASSERT_TRUE(menu.Create(IDD_EDITION_MENU, nullptr));
  EXPECT_EQ(TreeLines(menu.m_tree),
            (std::vector<std::string>{"+Remonter", "  Départ", "  +Encore", "    Résultats", "Dedans"}));
  TestUser user;
  user.Expect(IDOK, "Création impossible : le menu MENU::..::.. ne désigne pas un dossier");
  ASSERT_TRUE(menu.SelectRow(RowOfLabel(menu, "Résultats")));
  DialogDriver(menu.m_hWnd).Press(VK_F5);
  EXPECT_EQ(user.Pending(), 0);
  EXPECT_FALSE(std::filesystem::exists(Native("Edition/Edition1.txt")));
  EXPECT_FALSE(std::filesystem::exists(Native("Edition1.txt")));
  menu.DestroyWindow();
}

// A personal entry deleted is gone for the next menu, which the edition
// entry builds before it lets the open one go.
TEST_F(EditionMenuDialog, ADeletedPersonalEntryIsNotListedByTheNextMenu) {
  auto menu = Open();
  TestUser user;
  menu->SelectRow(RowOfLabel(*menu, "Perso A"));
  user.Expect(IDYES, "Confirmation de la suppression"_w);
  DialogDriver(menu->m_hWnd).Press(VK_F6);
  auto next = Open();
  EXPECT_LT(RowOfLabel(*next, "Perso B"), next->GetRowCount());
  EXPECT_GE(RowOfLabel(*next, "Perso B"), 0);
  EXPECT_EQ(RowOfLabel(*next, "Perso A"), -1);
}

TEST_F(EditionMenuDialog, DeleteRemovesAPersonalFileOrKeyAfterYes) {
  auto menu = Open();
  DialogDriver d(menu->m_hWnd);
  const std::string script = Native("Edition/Perso/TESTMENU/Script.lua");
  TestUser user;
  menu->SelectRow(RowOfLabel(*menu, "Mon Script"));
  user.Expect(IDNO, "Confirmation de la suppression de cette édition personnelle ?"_w);
  d.Press(VK_F6);
  EXPECT_TRUE(std::filesystem::exists(script));
  user.Expect(IDYES, "Confirmation de la suppression"_w);
  d.Press(VK_F6);
  EXPECT_FALSE(std::filesystem::exists(script));
  const std::vector<std::string> lines = TreeLines(menu->m_tree);
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Mon Script"), lines.end());
  // A personal menu entry loses its key, written when the menu goes.
  menu->SelectRow(RowOfLabel(*menu, "Perso A"));
  user.Expect(IDYES, "Confirmation de la suppression"_w);
  d.Press(VK_F6);
  EXPECT_EQ(TreeLines(menu->m_tree).size(), 23u);
  menu.reset();
  CSqlIniFile perso(GetAppFolder() + "Edition\\TESTMENU.PERSO.INI");
  EXPECT_FALSE(perso.HasKey("MENU::PERSOSUB", "PERSO_A"));
  EXPECT_TRUE(perso.HasKey("MENU::PERSOSUB", "PERSO_B"));
}

TEST_F(EditionMenuDialog, ModifyOpensOneConfigurationWindowOrTheScriptsEditor) {
  // The script's editor: the desktop's opener records what it was given.
  const std::string opened = Native("opened.txt");
  Shell::SetOpener({"/bin/sh", "-c", "printf '%s' \"$1\" > '" + opened + "'", "sh"});
  auto menu = Open();
  DialogDriver d(menu->m_hWnd);
  menu->SelectRow(RowOfLabel(*menu, "Mon Script"));
  d.Press(VK_F4);
  Shell::WaitForOpeners();
  Shell::SetOpener({});
  std::ifstream in(opened);
  std::string path((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(path, Native("Edition/Perso/TESTMENU/Script.lua"));
  EXPECT_EQ(EditionConfigSlot().Get(), nullptr) << "no configuration for a script";

  // A list of the menu file: its working copy is made and configured.
  WriteProfileInt("EDITION", "BACKUP", 1);
  menu->SelectRow(RowOfLabel(*menu, "Liste de Départ"));
  d.Press(VK_F4);
  auto* config = dynamic_cast<CEditionConfig*>(EditionConfigSlot().Get());
  ASSERT_NE(config, nullptr);
  EXPECT_TRUE(std::filesystem::exists(Native("Edition/TESTMENU.INI.BAK")));
  EXPECT_EQ(config->GetPageCount(), 8);
  EXPECT_EQ(config->m_pageImages, (std::vector<int>{0, 1, 8, 2, 7, 3, 5, 4}));
  CString title;
  config->GetWindowText(title);
  EXPECT_EQ(cp1252::ToUtf8(title.str()), "Configuration Edition : Liste de Départ");
  SaveWindowPng(config->m_hWnd, Picture("edition_menu_config.png").c_str());
  // A second Modify, from another menu, replaces the first window.
  HWND first = config->m_hWnd;
  auto other = Open();
  other->SelectRow(RowOfLabel(*other, "Ma Liste Perso"));
  DialogDriver(other->m_hWnd).Press(VK_F4);
  EXPECT_FALSE(IsWindow(first));
  ASSERT_NE(EditionConfigSlot().Get(), nullptr);
  EXPECT_NE(EditionConfigSlot().Get(), config);

  // A label edition gets the six label pages.
  folder.Write("Edition/ETIQ.INI", "[MENU::]\r\nETIQUETTE_ADRESSE=Adresses\r\n[ETIQUETTE_ADRESSE]\r\nTitle=Adresses\r\n");
  CEditionMenu labels(nullptr, "ETIQ", "");
  ASSERT_TRUE(labels.Create(IDD_EDITION_MENU, nullptr));
  labels.SelectRow(0);
  DialogDriver(labels.m_hWnd).Press(VK_F4);
  config = dynamic_cast<CEditionConfig*>(EditionConfigSlot().Get());
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->GetPageCount(), 6);
  // Each page has its own tab image whatever the set: "Police" 5, "Logo" 4.
  EXPECT_EQ(config->m_pageImages, (std::vector<int>{6, 0, 1, 3, 5, 4}));
}

TEST_F(EditionMenuDialog, AConfigurationChangeReadsTheLabelFromTheWorkingCopy) {
  WriteProfileInt("EDITION", "BACKUP", 1);
  auto menu = Open();
  const int row = RowOfLabel(*menu, "Liste de Départ");
  menu->SelectRow(row);
  // A copy left from before, which no Modify of this menu made, is not read.
  folder.Write("Edition/TESTMENU.INI.BAK", "[MENU::]\r\nALP_DEPART=Copie Ancienne\r\n[ALP_DEPART]\r\n");
  menu->SendMessage(EditionUpdateMessage(), 0, 0);
  EXPECT_EQ(cp1252::ToUtf8(menu->GetSelectedLabel().str()), "Liste de Départ");
  // A personal file's label is its menu title.
  menu->SelectRow(RowOfLabel(*menu, "Ma Liste Perso"));
  folder.Write("Edition/Perso/TESTMENU/Edition1.txt", "[MENU]\r\nTitre=Renommée\r\n");
  menu->SendMessage(EditionUpdateMessage(), 0, 0);
  EXPECT_EQ(cp1252::ToUtf8(menu->GetSelectedLabel().str()), "Renommée");
  // Modify makes the copy; what the configuration validated there is read.
  menu->SelectRow(row);
  DialogDriver(menu->m_hWnd).Press(VK_F4);
  ASSERT_NE(EditionConfigSlot().Get(), nullptr);
  folder.Write("Edition/TESTMENU.INI.BAK", "[MENU::]\r\nALP_DEPART=Départs du Jour\r\n[ALP_DEPART]\r\n");
  menu->SendMessage(EditionUpdateMessage(), 0, 0);
  EXPECT_EQ(cp1252::ToUtf8(menu->GetSelectedLabel().str()), "Départs du Jour");
  EditionConfigSlot().Reset();
}

TEST_F(EditionMenuDialog, AWorkingCopyThatCannotBeMadeIsNeverRead) {
  WriteProfileInt("EDITION", "BACKUP", 1);
  auto menu = Open();
  menu->SelectRow(RowOfLabel(*menu, "Liste de Départ"));
  // Something that is not a file stands where the copy goes: Modify
  // configures the menu file itself, and the reprint reads that file.
  std::filesystem::create_directories(Native("Edition/TESTMENU.INI.BAK/x"));
  DialogDriver(menu->m_hWnd).Press(VK_F4);
  ASSERT_NE(EditionConfigSlot().Get(), nullptr);
  menu->SendMessage(EditionUpdateMessage(), 0, 0);
  EXPECT_EQ(cp1252::ToUtf8(menu->GetSelectedLabel().str()), "Liste de Départ");
  EditionConfigSlot().Reset();
}

// The save of a configuration relabels the edition that was configured,
// whatever the tree shows selected when it arrives; the other keeps its label.
TEST_F(EditionMenuDialog, ASavedConfigurationRelabelsTheEditionConfigured) {
  auto menu = Open();
  ASSERT_TRUE(menu->SelectRow(RowOfLabel(*menu, "Ma Liste Perso")));
  DialogDriver(menu->m_hWnd).Press(VK_F4);
  ASSERT_NE(EditionConfigSlot().Get(), nullptr);
  ASSERT_TRUE(menu->SelectRow(RowOfLabel(*menu, "Mon Départ")));
  folder.Write("Edition/Perso/TESTMENU/Edition1.txt", "[MENU]\r\nTitre=Renommée\r\n");
  menu->SendMessage(EditionUpdateMessage(), 0, reinterpret_cast<LPARAM>(EditionConfigSlot().Get()));
  EXPECT_EQ(cp1252::ToUtf8(menu->GetSelectedLabel().str()), "Renommée");
  const std::vector<std::string> lines = TreeLines(menu->m_tree);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Mon Départ"), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Ma Liste Perso"), lines.end());
}

TEST_F(EditionMenuDialog, ADocumentsLayoutRequestRunsTheLayoutDialog) {
  auto menu = Open();
  struct Case {
    int family;
    int answer;
    bool saved;
  } cases[] = {{1, IDCANCEL, false}, {1, IDOK, false}, {0, IDOK, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.family) + " " + std::to_string(c.answer));
    CReportCourse document("ALP_DEPART", "Départ"_w, nullptr, nullptr, false, nullptr, false);
    document.m_columns.Add(new CEditionCourse("Dossard", 3, "Dos"));
    document.m_settingsFamily = c.family;
    const CString file = CReportCourse::LayoutFileName("ALP_DEPART", c.family);
    Files::RemoveFile(file);
    TestUser user;
    user.ExpectDialog("Configuration Edition", [&](HWND w) { DialogDriver(w).Press(c.answer == IDOK ? VK_F2 : VK_ESCAPE); });
    menu->SendMessage(kEditionLayoutRequest, reinterpret_cast<WPARAM>(&document), 0);
    EXPECT_EQ(document.m_settingsChanged, c.answer == IDOK ? 1 : 0);
    EXPECT_EQ(Files::FileExists(file), c.saved) << file.str();
  }
}

}  // namespace
