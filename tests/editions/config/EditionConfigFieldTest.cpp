// The "Données" page and its field catalogue.
#include "editions/config/EditionConfigField.h"
#include "tests/editions/config/ConfigFixture.h"

namespace {

using DataPage = ConfigTest;

// Builds the field catalogue without any dialog: a table with one row per field and a menu whose
// commands point into that table.
struct Catalogue {
  Catalogue(int runs, const char* activity) { CEditionConfigField::BuildFieldCatalogue(table, menu, runs, activity); }
  // The menu is destroyed here with all its sub-menus, so each case of a test starts from a new
  // one.
  ~Catalogue() { menu.DestroyMenu(); }
  // The commands and texts of sub-menu `position`.
  std::vector<std::pair<UINT, CString>> Group(int position) const {
    std::vector<std::pair<UINT, CString>> items;
    HMENU sub = GetSubMenu(menu.GetSafeHmenu(), position);
    // Menu items are read by position, then paired with their command; a sub-menu that does not
    // exist would give no items.
    for (int i = 0; i < GetMenuItemCount(sub); ++i) {
      char text[200] = {};
      GetMenuString(sub, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      items.emplace_back(GetMenuItemID(sub, i), text);
    }
    return items;
  }
  CSqlTable table;
  CMenu menu;
};

TEST(FieldCatalogue, RunsAndBiathlonShapeTheEntries) {
  // 31 participant entries; for n runs: times n + 7, ranks 5n + 22, points
  // 2n + 10, start order n + 1, start times 2n + 1, others n + 7, and n more
  // in three groups for a biathlon: 79 + 12n (+ 3n).
  struct Case {
    int runs;
    const char* activity;
    int rows, times, ranks, others;
  } cases[] = {{0, "ALP", 79, 7, 22, 7}, {2, "ALP", 103, 9, 32, 9}, {2, "BIATH", 109, 15, 32, 9}, {2, "biath", 103, 9, 32, 9}};
  // With two runs, 79 + 12 * 2 = 103 rows; a biathlon adds 3 * 2 = 6 and reaches 109, all six in
  // "Temps", which goes from 9 to 15. The activity is compared with its case: "biath" gets the
  // plain 103.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    Catalogue cat(c.runs, c.activity);
    EXPECT_EQ(cat.table.GetNbRows(), c.rows);
    // Stops the test here, because the checks below address the seven sub-menus by position.
    ASSERT_EQ(GetMenuItemCount(cat.menu.GetSafeHmenu()), 7);
    const char* titles[] = {"Participant", "Temps", "Classement", "Point", "Rang de Départ", "Heure de Départ", "Autre"};
    for (int g = 0; g < 7; ++g) {
      char text[64] = {};
      GetMenuString(cat.menu.GetSafeHmenu(), static_cast<UINT>(g), text, sizeof text, MF_BYPOSITION);
      EXPECT_EQ(CString(text), cp1252::FromUtf8(titles[g]).c_str());
    }
    EXPECT_EQ(static_cast<int>(cat.Group(0).size()), 31);
    EXPECT_EQ(static_cast<int>(cat.Group(1).size()), c.times);
    EXPECT_EQ(static_cast<int>(cat.Group(2).size()), c.ranks);
    EXPECT_EQ(static_cast<int>(cat.Group(6).size()), c.others);
    // Each command is its row + 1 and shows the row's name.
    for (int g = 0; g < 7; ++g)
      for (const auto& [command, text] : cat.Group(g)) EXPECT_EQ(cat.table.GetString("Name", static_cast<int>(command) - 1), text);
  }
  Catalogue two(2, "ALP");
  const auto times = two.Group(1);
  // The 31 participant entries take rows 0 to 30 and commands 1 to 31, so the first time has
  // command 32 and row 31.
  EXPECT_EQ(times[0], std::make_pair(32u, CString("Temps Manche 1")));
  EXPECT_EQ(times[1], std::make_pair(33u, CString("Temps Manche 2")));
  EXPECT_EQ(times[2], std::make_pair(34u, CString("Temps Total")));
  EXPECT_EQ(two.table.GetString("Ref", 31), "Tps1");
  EXPECT_EQ(two.table.GetString("Label", 31), "Tps M1");
  // The per-run group and team rankings, three a run.
  EXPECT_EQ(two.table.GetString("Ref", 64), "@GROUPE_CLT_Tps1");
  // Participants and times take 31 + 9 = 40 rows, so the rankings start at row 40 and these at row
  // 64: rows 64 to 66 belong to run 1, and run 2 starts at row 67.
  EXPECT_EQ(two.table.GetString("Label", 66), "Clt1/Critère"_w);
  EXPECT_EQ(two.table.GetString("Ref", 67), "@GROUPE_CLT_Tps2");
  // "Donnée Libre" ends the catalogue: an empty quoted literal, no title, 5 wide.
  const int last = two.table.GetNbRows() - 1;
  // The last row is found from the row count, since its number changes with the runs and the
  // activity.
  EXPECT_EQ(two.table.GetString("Name", last), "Donnée Libre"_w);
  EXPECT_EQ(two.table.GetString("Ref", last), "''");
  EXPECT_EQ(two.table.GetString("Label", last), "");
  EXPECT_EQ(two.table.GetString("Position", last), "5");

  // A biathlon's six entries go at the end of "Temps", in the order built.
  Catalogue biathlon(2, "BIATH");
  // The group has 15 entries, so the biathlon ones start at 15 - 6 = 9 and the last ordinary entry
  // is number 8.
  const auto btimes = biathlon.Group(1);
  const char* tail[] = {"Temps Ski Biathlon Manche 1",      "Temps Ski Biathlon Manche 2", "Classement Ski Biathlon Manche 1",
                        "Classement Ski Biathlon Manche 2", "Ecart Ski Biathlon Manche 1", "Ecart Ski Biathlon Manche 2"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(btimes[btimes.size() - 6 + static_cast<size_t>(i)].second, tail[i]);
  EXPECT_EQ(btimes[8].second, "Temps Inter 2");
  // The biathlon rankings sit in "Temps" in spite of their name; the ranking and "Autre" groups
  // must stay as they are for other activities.
  for (const auto& [command, text] : biathlon.Group(2)) EXPECT_EQ(text.Find("Biathlon"), -1);
  for (const auto& [command, text] : biathlon.Group(6)) EXPECT_EQ(text.Find("Biathlon"), -1);
}

// The third cell has a condition and the fourth a format, so a shift of columns would show. The
// fourth also ends with one bar more than the others, which is gone once the page has written it
// back.
const char* const kFourCells =
    "[LISTE]\r\n"
    "Cell1=Dossard|Dos|3||||\r\n"
    "Cell2=Nom|Nom|18||||\r\n"
    "Cell3=Club|Club|12|||@IF Club<>''|\r\n"
    "Cell4=Tps|Temps|7||%s|||\r\n";

// A dialog with the data page as its only one. The dialog owns the page, so "page" is valid as
// long as this object lives, and the page takes over the edition. The flag "true" makes F4 apply.
struct Page {
  explicit Page(CEditionInterface* edition) : dialog(nullptr, nullptr, true) {
    page = new CEditionConfigField(&dialog, edition, true);
    dialog.AddPage(page, IDD_EDITION_CONFIG_FIELD, "Données"_w, 0);
  }
  CEditionConfig dialog;
  CEditionConfigField* page;
};

TEST_F(DataPage, HeaderRowsAndTheirMenuAddAtTheEnd) {
  folder.Write("Edition/TEST.INI", kFourCells);
  Page p(Edition("TEST.INI", "LISTE").release());
  MenuUser user;
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    CGridCtrlEditionParam& grid = p.page->m_grid;
    EXPECT_EQ(grid.GetFixedRowCount(), 2);
    EXPECT_EQ(grid.GetColumnCount(), 7);
    const char* captions[] = {"Ref", "Label", "Position", "Context", "Format", "Condition"};
    for (int c = 1; c < 7; ++c) {
      EXPECT_EQ(grid.GetColumnName(c), captions[c - 1]);
      // Column 3 alone keeps its two header cells apart, as it has a second line of text; the
      // other captions are merged over rows 0 and 1.
      const CCellRange merged = grid.GetMergedRange(1, c);
      if (c == 3) {
        EXPECT_EQ(grid.GetItemText(0, c), "Positions");
        EXPECT_EQ(grid.GetItemText(1, c), "(Largeur, Hauteur, X, Y)");
        EXPECT_EQ(merged, CCellRange(1, 3, 1, 3));
      } else {
        EXPECT_EQ(merged, CCellRange(0, c, 1, c)) << "the caption over both header rows";
      }
    }
    EXPECT_EQ(grid.GetMergedRange(2, 1), CCellRange(2, 1, 2, 1));
    // The two header rows come first, so cell n is in grid row n + 1: row 4 is the third cell,
    // "Club".
    EXPECT_EQ(grid.GetItemText(4, 6), "@IF Club<>''");
    // Widths in units of one and a half letters "X".
    const int unit = GridCharUnit(grid);
    EXPECT_EQ(grid.GetColumnWidth(1), 20 * unit);
    EXPECT_EQ(grid.GetColumnWidth(5), 8 * unit);

    // The answer must be in the script before the click that opens the menu. A click on a header
    // row has no cell to insert before, so the entry goes to the end: four cells fill rows 2 to 5
    // and the new one is row 6.
    user.ExpectMenu(3);  // "Code Coureur Réduit"
    RightClickCell(grid, 1, 1);
    ASSERT_EQ(user.menus.size(), 1u);
    const MenuEntry* add = user.Entry("Ajout nouvelle donnée en dernière position"_w);
    ASSERT_TRUE(add);
    EXPECT_EQ(add->kind, MenuEntry::Submenu);
    EXPECT_EQ(add->entries.size(), 7u);
    const MenuEntry* del = user.Entry("Suppression donnée"_w);
    ASSERT_TRUE(del);
    // The header gives no cell to delete, so the entry is shown but disabled.
    EXPECT_FALSE(del->enabled);
    EXPECT_EQ(grid.GetItemText(6, 1), "CodeReduit");
    EXPECT_EQ(grid.GetItemText(6, 3), "7") << "the width alone";

    // Row 3 is the second cell, "Nom", and the menu texts carry that number.
    user.ExpectMenu(CEditionConfigField::kDeleteCommand);
    RightClickCell(grid, 3, 2);
    EXPECT_TRUE(user.Entry("Insertion nouvelle donnée en position n°2"_w));
    ASSERT_TRUE(user.Entry("Suppression donnée n°2"_w));
    EXPECT_TRUE(user.Entry("Suppression donnée n°2"_w)->enabled);
    EXPECT_TRUE(SaveWindowPng(w, Picture("edition_config_data.png").c_str()));
    DialogDriver(w).Press(VK_F2);
  });
  // In the file below, "Nom" is gone and the cells after it have moved up by one. The unchanged
  // first line keeps its key as it was written, while the others come out under upper-case keys.
  EXPECT_EQ(p.dialog.DoModal(), IDOK);
  EXPECT_EQ(folder.Read("Edition/TEST.INI"),
            "[LISTE]\r\nCell1=Dossard|Dos|3||||\r\nCELL2=Club|Club|12|||@IF Club<>''|\r\n"
            "CELL3=Tps|Temps|7||%s||\r\nCELL4=CodeReduit|Code|7||||\r\n");
}

TEST_F(DataPage, ACatalogueEntryGoesBeforeTheClickedCell) {
  folder.Write("Edition/TEST.INI", kFourCells);
  Page p(Edition("TEST.INI", "LISTE").release());
  MenuUser user;
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    user.ExpectMenu(1);  // "Dossard"
    // Row 4 is the third cell, so the new one becomes number 3 and "Club" and "Tps" move to 4 and
    // 5.
    RightClickCell(p.page->m_grid, 4, 1);
    EXPECT_TRUE(user.Entry("Insertion nouvelle donnée en position n°3"_w));
    // F4 writes the page and leaves the dialog open, then F2 writes it again and closes. The
    // second writing must not add the cells twice.
    DialogDriver(w).Press(VK_F4);
    DialogDriver(w).Press(VK_F2);
  });
  EXPECT_EQ(p.dialog.DoModal(), IDOK);
  const std::string file = folder.Read("Edition/TEST.INI");
  EXPECT_NE(file.find("CELL3=Dossard|Dos|3||||\r\nCELL4=Club|Club|12|||@IF Club<>''|\r\nCELL5=Tps|Temps|7||%s||"),
            std::string::npos)
      << file;
}

// Whatever form the cells had in the file, applying the page leaves only the keys CELL1, CELL2 and
// so on, numbered without gaps.
TEST_F(DataPage, CellsAreWrittenAsNumberedKeysOnly) {
  struct Case {
    const char* name;
    const char* file;
    bool deleteAll;
    const char* expected;
  } cases[] = {
      {"every row deleted", kFourCells, true, "[LISTE]\r\n"},
      {"a table value", "[LISTE]\r\nTitle=T\r\nCells={\r\nDossard|Dos|3|\r\nNom|Nom|18|\r\n}\r\nCell7=Club|Club|12|\r\n",
       false, "[LISTE]\r\nTitle=T\r\nCELL1=Dossard|Dos|3||||\r\nCELL2=Nom|Nom|18||||\r\nCELL3=Club|Club|12||||\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("Edition/TEST.INI", c.file);
    auto edition = Edition("TEST.INI", "LISTE");
    // A page standing alone, without the dialog.
    UpdateCounter parent;
    ASSERT_TRUE(parent.Create(IDD_TEST_CONFIG_PARENT, nullptr));
    // The edition stays with the test, hence "get" and "false"; it must outlive the page.
    CEditionConfigField page(&parent, edition.get(), false);
    ASSERT_TRUE(page.Create(IDD_EDITION_CONFIG_FIELD, &parent));
    // Rows 0 and 1 are the header, so row 2 is deleted again and again until only those two are
    // left.
    if (c.deleteAll)
      while (page.m_grid.GetRowCount() > 2) page.m_grid.DeleteRow(2);
    page.Apply();
    page.DestroyWindow();
    // In the second case the two lines of the table become CELL1 and CELL2, and the former Cell7
    // follows as CELL3. The title is not a cell and stays.
    EXPECT_EQ(folder.Read("Edition/TEST.INI"), c.expected);
  }
}

// The bar separates the fields of a cell's line, so it cannot be part of a value.
TEST_F(DataPage, ABarInACellIsRefusedNamingTheCell) {
  folder.Write("Edition/TEST.INI", kFourCells);
  Page p(Edition("TEST.INI", "LISTE").release());
  TestUser user;
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    // An "@IF" condition with "||" would split the line when read again.
    p.page->m_grid.SetItemText(4, 6, "@IF Club='A' || Club='B'");
    // Grid row 4 is named as cell 3, and column 6 by its caption, so the user can find the place.
    user.Expect(IDOK, "Donnée n°3, colonne \"Condition\" : le caractère \"|\" est interdit !"_w);
    DialogDriver(w).Press(VK_F2);
    EXPECT_TRUE(IsWindowVisible(w)) << "the dialog stays open";
    // F2 was refused, so the dialog is still running and has to be left through the question.
    user.Expect(IDYES, "Confirmation Abandon");
    DialogDriver(w).Press(VK_ESCAPE);
  });
  // The refusal comes before any writing: the file must still be the text it was loaded from,
  // including the fourth cell's extra bar.
  EXPECT_EQ(p.dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(folder.Read("Edition/TEST.INI"), kFourCells) << "nothing written";
}

}  // namespace
