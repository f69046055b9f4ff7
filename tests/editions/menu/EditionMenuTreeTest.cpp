// The edition menu's table and tree from the fixture's menu files and
// personal folder: sub-menus, personal sections and mirrored folders at
// their depths, the files listed and left out, the preselection, the kinds,
// the definition file of an entry, what cannot be modified, and the next
// personal file name.
#include "tests/editions/menu/MenuFixture.h"

#include "platform/Profile.h"

namespace {

using EditionMenuTree = MenuTest;

TEST_F(EditionMenuTree, TheTableFollowsTheMenuFilesAndThePersonalFolder) {
  CEditionMenu menu(nullptr, "TESTMENU", "");
  menu.FillMenu();
  const CString perso = GetEditionPersoFolder() + "TESTMENU\\";
  struct Row {
    int parent, type, level;
    const char* key;
    const char* section;
    const char* label;
    const char* file;  // under the personal folder
  } expected[] = {
      {0, 1, 0, "ALP_DEPART", "MENU::", "Liste de Départ", ""},
      {0, 4, 0, "RESULTATS", "MENU::RESULTATS", "Résultats", ""},
      {2, 1, 1, "ALP_RESULTAT", "MENU::RESULTATS", "Résultats Scratch", ""},
      {2, 4, 1, "::CATEG", "MENU::RESULTATS::CATEG", "Par Catégorie", ""},
      {4, 1, 2, "ALP_RESULTAT_CATEG", "MENU::RESULTATS::CATEG", "Résultats par Catégorie", ""},
      {4, 3, 2, "EDITION", "MENU::RESULTATS::CATEG", "Catégorie Perso", "RESULTATS\\CATEG\\Edition1.txt"},
      {2, 2, 1, "PERSO_RESULTAT", "MENU::RESULTATS", "Mes Résultats", ""},
      {2, 3, 1, "EDITION", "MENU::RESULTATS", "Résultats Perso", "RESULTATS\\Edition1.txt"},
      {0, 1, 0, "NOR_RESULTAT_COURSE_CLUB", "MENU::", "Résultats par Club", ""},
      {0, 1, 0, "ALP_RESULTAT_PENA", "MENU::", "Pénalités", ""},
      {0, 1, 0, "ALP_LYT_PODIUM", "MENU::", "Podium", ""},
      {0, 1, 0, "SANS_SECTION", "MENU::", "Sans définition", ""},
      {0, 1, 0, "RESULTAT_PENA_CLUB", "MENU::", "Pénalités par Club", ""},
      {0, 2, 0, "PERSO_DEPART", "MENU::", "Mon Départ", ""},
      {0, 5, 0, "PERSOSUB", "MENU::PERSOSUB", "Mes Editions", ""},
      {15, 2, 1, "PERSO_A", "MENU::PERSOSUB", "Perso A", ""},
      {15, 5, 1, "::INNER", "MENU::PERSOSUB::INNER", "Dedans", ""},
      {17, 2, 2, "PERSO_INNER", "MENU::PERSOSUB::INNER", "Tout dedans", ""},
      {15, 2, 1, "PERSO_B", "MENU::PERSOSUB", "Perso B", ""},
      {0, 3, 0, "EDITION", "MENU::", "Autre Script", "Autre.LUA"},
      {0, 3, 0, "EDITION", "MENU::", "Ma Liste Perso", "Edition1.txt"},
      {0, 3, 0, "EDITION", "MENU::", "Edition2.TXT", "Edition2.TXT"},
      {0, 6, 0, "EDITION", "MENU::", "Mes DEPARTS", ""},
      {23, 3, 1, "EDITION", "MENU::MES DEPARTS", "Départ Perso", "Mes DEPARTS\\Edition1.txt"},
      {0, 3, 0, "EDITION", "MENU::", "Mon Script", "Script.lua"},
  };
  ASSERT_EQ(menu.GetRowCount(), static_cast<int>(std::size(expected)));
  for (int r = 0; r < menu.GetRowCount(); ++r) {
    SCOPED_TRACE(r);
    const Row& x = expected[r];
    const EditionMenuEntry e = menu.GetEntry(r);
    EXPECT_EQ(e.idKey, r + 1);
    EXPECT_EQ(e.idSection, x.parent);
    EXPECT_EQ(e.type, x.type);
    EXPECT_EQ(e.level, x.level);
    EXPECT_EQ(e.key.str(), x.key);
    EXPECT_EQ(e.section.str(), x.section);
    EXPECT_EQ(cp1252::ToUtf8(e.label.str()), x.label);
    EXPECT_EQ(e.file.str(), *x.file ? (perso + x.file).str() : "");
  }
}

TEST_F(EditionMenuTree, TheTreeNestsTheRowsByTheirDepth) {
  auto menu = Open();
  const std::vector<std::string> expected = {
      "Liste de Départ",
      "+Résultats",
      "  Résultats Scratch",
      "  +Par Catégorie",
      "    Résultats par Catégorie",
      "    Catégorie Perso",
      "  Mes Résultats",
      "  Résultats Perso",
      "Résultats par Club",
      "Pénalités",
      "Podium",
      "Sans définition",
      "Pénalités par Club",
      "Mon Départ",
      "+Mes Editions",
      "  Perso A",
      "  +Dedans",
      "    Tout dedans",
      "  Perso B",
      "Autre Script",
      "Ma Liste Perso",
      "Edition2.TXT",
      "+Mes DEPARTS",
      "  Départ Perso",
      "Mon Script",
  };
  EXPECT_EQ(TreeLines(menu->m_tree), expected);
  // A node's item data is its row plus 65536.
  HTREEITEM results = menu->m_tree.GetNextSiblingItem(menu->m_tree.GetRootItem());
  EXPECT_EQ(menu->m_tree.GetItemData(results), 1 + kEditionMenuNodeFlag);
  EXPECT_EQ(menu->GetSelectedRow(), -1) << "no filter, nothing selected";
}

TEST_F(EditionMenuTree, TheFilterSelectsTheFirstEditionThatHoldsIt) {
  struct Case {
    const char* filter;
    const char* label;  // null: nothing selected
  } cases[] = {
      {"_DEPART", "Liste de Départ"},
      {"PERSO_", "Mes Résultats"},
      {"Mes DEPARTS", "Départ Perso"},  // a personal file by its path
      {"RESULTATS", "Catégorie Perso"},  // no edition code holds it; a file of the mirrored folder does
      {"INTROUVABLE", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    auto menu = Open(c.filter);
    if (!c.label) {
      EXPECT_EQ(menu->GetSelectedRow(), -1);
      continue;
    }
    EXPECT_EQ(menu->GetSelectedRow(), RowOfLabel(*menu, c.label));
    EXPECT_EQ(cp1252::ToUtf8(menu->GetSelectedLabel().str()), c.label);
  }
}

TEST_F(EditionMenuTree, KindsFollowTheCodeOrThePersonalPath) {
  struct Case {
    const char* code;
    const char* file;
    int type;
    int kind;
  } cases[] = {
      {"NOR_RESULTAT_COURSE_CLUB", "", 1, 4},
      {"EQUIPE_KLE_MIXTE", "", 1, 6},
      {"KLE_EQUIPE_MIXTE", "", 2, 0},  // "EQUIPE" counts at the start only
      {"ETIQUETTE_DEPART", "", 1, 1},   // the first word in the order wins
      {"GROUPE_GP_CLUB", "", 1, 7},
      {"CHRONO_LIST_START1", "", 1, 10},
      {"ALP_HOMOLOGATION", "", 1, 5},
      {"EDITION", "\\perso\\ALPIN\\Mes DEPARTS\\Edition1.txt", 3, 3},
      {"ALP_RESULTAT", "\\perso\\ALPIN\\Edition1.txt", 3, 0},  // the code of a file is not read
      {"ALP_DEPART", "\\perso\\ALPIN\\RESULTAT\\x.txt", 1, 3},  // nor the file of a menu entry
  };
  for (const Case& c : cases)
    EXPECT_EQ(CEditionMenu::GetEditionKind(c.code, c.file, c.type), c.kind) << c.code << " " << c.file;
}

TEST_F(EditionMenuTree, TheDefinitionFileOfAnEntryAndItsWorkingCopy) {
  CEditionMenu menu(nullptr, "TESTMENU", "");
  menu.FillMenu();
  const CString ini = GetAppFolder() + "Edition\\TESTMENU.INI";
  const CString bak = ini + ".BAK";
  const std::string bakNative = Native("Edition/TESTMENU.INI.BAK");
  struct Case {
    int backup;  // -1: no profile value
    bool use, make;
    bool isCopy;
    bool copied;
  } cases[] = {
      // Read without a copy made by Modify: the menu file, not a name
      // where no copy (or a cut or stale one) lies.
      {-1, false, false, false, false}, {-1, true, false, false, false}, {-1, true, true, true, true},
      {1, false, true, false, false},   {0, false, false, false, false}, {0, true, false, false, false},
      {0, true, true, false, false},    {0, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.backup) + " " + std::to_string(c.use) + std::to_string(c.make));
    std::filesystem::remove(bakNative);
    if (c.backup < 0) WriteProfileString("EDITION", "BACKUP", nullptr);
    else WriteProfileInt("EDITION", "BACKUP", c.backup);
    EXPECT_EQ(menu.GetEditionFile(0, c.use, c.make).str(), (c.isCopy ? bak : ini).str());
    EXPECT_EQ(std::filesystem::exists(bakNative), c.copied);
  }
  // The copy is made again over an older one.
  WriteProfileInt("EDITION", "BACKUP", 1);
  folder.Write("Edition/TESTMENU.INI.BAK", "[ANCIENNE]\r\n");
  menu.GetEditionFile(0, true, true);
  EXPECT_EQ(folder.Read("Edition/TESTMENU.INI.BAK"), folder.Read("Edition/TESTMENU.INI"));
  // Other types: the personal menu file and the row's own file.
  EXPECT_EQ(menu.GetEditionFile(RowOfLabel(menu, "Mon Départ"), true, true).str(),
            (GetAppFolder() + "Edition\\TESTMENU.PERSO.INI").str());
  const int script = RowOfLabel(menu, "Mon Script");
  EXPECT_EQ(menu.GetEditionFile(script, true, true).str(), menu.GetEntry(script).file.str());
  EXPECT_EQ(menu.GetEditionFile(-1, false, false).str(), "");
}

TEST_F(EditionMenuTree, WhatCannotBeModified) {
  CEditionMenu menu(nullptr, "TESTMENU", "");
  menu.FillMenu();
  struct Case {
    const char* label;
    bool modifiable;
  } cases[] = {
      {"Liste de Départ", true},
      {"Pénalités", false},           // ALP_RESULTAT_PENA
      {"Pénalités par Club", true},   // RESULTAT_PENA at the start
      {"Podium", false},              // _LYT_
      {"Sans définition", false},     // no section in the menu file
      {"Mon Départ", true},
      {"Perso A", true},              // personal entries need no section
      {"Ma Liste Perso", true},
  };
  for (const Case& c : cases) EXPECT_EQ(menu.CanModifyEdition(RowOfLabel(menu, c.label)), c.modifiable) << c.label;
  EXPECT_FALSE(menu.CanModifyEdition(-1));
}

TEST_F(EditionMenuTree, TheNextPersonalFileNameIsOnePastTheLargest) {
  struct Case {
    std::vector<std::string> files;
    const char* expected;
  } cases[] = {
      {{}, "Edition1.txt"},
      {{"Edition7.txt", "Edition2.txt", "Autre9.txt"}, "Edition8.txt"},
      {{"Edition.txt", "EditionX.txt", "edition3.TXT"}, "Edition4.txt"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string dir = "Perso" + std::to_string(++n);
    std::filesystem::create_directories(Native(dir));
    for (const std::string& f : c.files) folder.Write(dir + "/" + f, "");
    // The folder given with a doubled backslash: one is kept.
    const CString path = GetAppFolder() + "\\" + dir.c_str();
    EXPECT_EQ(CEditionMenu::GetNextEditionFile(path).str(), (GetAppFolder() + dir.c_str() + "\\" + c.expected).str());
  }
}

TEST_F(EditionMenuTree, FoldersAndSectionsMirrorEachOther) {
  CEditionMenu menu(nullptr, "TESTMENU", "");
  const CString perso = GetEditionPersoFolder() + "TESTMENU\\";
  EXPECT_EQ(menu.GetFolderOfSection("MENU::").str(), perso.str());
  EXPECT_EQ(menu.GetFolderOfSection("MENU::RESULTATS::CATEG").str(), (perso + "RESULTATS\\CATEG").str());
  CString lower = perso + "Resultats\\\\Categ\\";
  EXPECT_EQ(menu.GetSectionOfFolder(lower).str(), "MENU::RESULTATS::CATEG");
  EXPECT_EQ(menu.GetSectionOfFolder(perso).str(), "MENU::");
  EXPECT_EQ(menu.GetSectionOfFolder("\\ailleurs\\TESTMENU\\").str(), "");
}

}  // namespace
