// The "Tri && Rupture" and "Regroupement" pages.
#include "editions/config/EditionConfigAgg.h"
#include "editions/config/EditionConfigOrder.h"
#include "tests/editions/config/ConfigFixture.h"

namespace {

using OrderPage = ConfigTest;

// The dialog with one page of a list edition, driven by `act`.
template <class Page>
void RunPage(ConfigTest& test, CEditionInterface* edition, MenuUser& user, std::function<void(HWND, Page&)> act,
             UINT templateId) {
  // The page is built on the edition and added before the dialog runs. `act` is called while the
  // dialog is open and must leave it open, because the F2 sent afterwards is what writes the page
  // and gives IDOK.
  CEditionConfig dialog(nullptr, nullptr, false);
  auto* page = new Page(&dialog, edition);
  dialog.AddPage(page, templateId, "Page", 1);
  user.ExpectDialog("Configuration Edition", [&](HWND w) {
    act(w, *page);
    DialogDriver(w).Press(VK_F2);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

// The order and the breaks are two keys of the file but one list of rows on the page. "Categ", a
// break that is no sort key, becomes a third row and so enters the written order. An empty key has
// its row but is dropped on writing. With "Club" listed twice, only the first row takes the break.
TEST_F(OrderPage, KeysAndBreaksAreReadAndWrittenBack) {
  struct Case {
    const char* name;
    const char* orderBy;
    const char* groupBy;
    std::vector<std::string> rows;  // key, direction, break
    const char* writtenOrder;
    const char* writtenGroup;
  } cases[] = {
      {"two directions", "Nom DESC, Prenom", "", {"Nom|Descendant|Non", "Prenom|Ascendant|Non"}, "Nom DESC, Prenom", ""},
      {"lower case", "Nom   desc,Prenom asc", "Prenom", {"Nom|Descendant|Non", "Prenom|Ascendant|Oui"},
       "Nom DESC, Prenom", "Prenom"},
      {"a break that is no key", "Club, Nom", "Categ", {"Club|Ascendant|Non", "Nom|Ascendant|Non", "Categ|Ascendant|Oui"},
       "Club, Nom, Categ", "Categ"},
      {"an empty key", "Club, , Nom", "Club", {"Club|Ascendant|Oui", "|Ascendant|Non", "Nom|Ascendant|Non"}, "Club, Nom",
       "Club"},
      {"a shared key", "Club, Club DESC", "Club", {"Club|Ascendant|Oui", "Club|Descendant|Non"}, "Club, Club DESC", "Club"},
      {"nothing", "", "", {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last-row key is present and the page-break key is not. One box is therefore read from
    // the file, the other shows its default, and only the missing key is added on writing.
    folder.Write("Edition/TEST.INI", std::string("[LISTE]\r\nOrderBy=") + c.orderBy + "\r\nGroupBy=" + c.groupBy +
                                         "\r\nRupture_lastrow=1\r\n");
    auto edition = Edition("TEST.INI", "LISTE");
    MenuUser user;
    RunPage<CEditionConfigOrder>(*this, edition.get(), user, [&](HWND, CEditionConfigOrder& page) {
      std::vector<std::string> rows;
      for (int r = 1; r < page.m_grid.GetRowCount(); ++r)
        rows.push_back(std::string(page.m_grid.GetItemText(r, 1)) + "|" + page.m_grid.GetItemText(r, 2).GetString() +
                       "|" + page.m_grid.GetItemText(r, 3).GetString());
      EXPECT_EQ(rows, c.rows);
      // Column 0 carries the position of the row, counted from 1, so the last row shows the number
      // of rows.
      if (!c.rows.empty()) { EXPECT_EQ(page.m_grid.GetItemText(static_cast<int>(c.rows.size()), 0), std::to_string(c.rows.size()).c_str()); }
      DialogDriver p(page.m_hWnd);
      EXPECT_FALSE(p.IsChecked(IDC_EDITION_CONFIG_PAGE_BREAK));
      EXPECT_TRUE(p.IsChecked(IDC_EDITION_CONFIG_LAST_ROW));
    }, IDD_EDITION_CONFIG_ORDER);
    // A key whose value changes is written again, in upper case (the store's way).
    const bool orderSame = std::string(c.orderBy) == c.writtenOrder, groupSame = std::string(c.groupBy) == c.writtenGroup;
    // For "Nom   desc,Prenom asc" the written text is "Nom DESC, Prenom": blanks are evened out,
    // and the ascending direction is left unsaid because it is the default. That differs from what
    // was read, so the key turns to ORDERBY, while GroupBy, still "Prenom", keeps its spelling.
    EXPECT_EQ(folder.Read("Edition/TEST.INI"), std::string("[LISTE]\r\n") + (orderSame ? "OrderBy=" : "ORDERBY=") +
                                                   c.writtenOrder + "\r\n" + (groupSame ? "GroupBy=" : "GROUPBY=") +
                                                   c.writtenGroup + "\r\nRupture_lastrow=1\r\nRUPTURE_PAGE_NEXT=0\r\n");
  }
}

TEST_F(OrderPage, TheKeyMenuOffersTheCellsAndTheTimeVariables) {
  folder.Write("Edition/TEST.INI",
               "[LISTE]\r\nOrderBy=Nom\r\nCell1=Dossard|Dos|3||||\r\nCell2=Nom|Nom|18||||\r\n");
  auto edition = Edition("TEST.INI", "LISTE");
  MenuUser user;
  RunPage<CEditionConfigOrder>(*this, edition.get(), user, [&](HWND w, CEditionConfigOrder& page) {
    // Two cells, a separator, then the five time variables: "Meilleur Temps" is n + 3.
    user.ExpectMenu(5);
    RightClickCell(page.m_grid, 0, 1);
    const MenuEntry* add = user.Entry("Ajout nouvelle Clé de Tri en dernière position"_w);
    ASSERT_TRUE(add);
    // Two cells, one separator and five variables make eight entries. The separator takes a place
    // in this list but no command number, so positions here and the numbers given to ExpectMenu do
    // not run together.
    ASSERT_EQ(add->entries.size(), 8u);
    EXPECT_EQ(add->entries[0].text, "Dossard");
    EXPECT_EQ(add->entries[2].kind, MenuEntry::Separator);
    EXPECT_EQ(add->entries[7].text, "Somme des 3 Meilleurs Temps");
    EXPECT_FALSE(user.Entry("Suppression Clé de Tri"_w)->enabled);
    // A choice made from the header row adds the key at the end, in row 2 after "Nom".
    EXPECT_EQ(page.m_grid.GetItemText(2, 1), "@BEST_TIME");
    // Before the first row: a cell's key.
    user.ExpectMenu(1);
    RightClickCell(page.m_grid, 1, 1);
    EXPECT_TRUE(user.Entry("Insertion nouvelle Clé de Tri en position n°1"_w));
    EXPECT_EQ(page.m_grid.GetItemText(1, 1), "Dossard");
    // The insertion pushes "Nom" to row 2 and the time variable to row 3, and the numbers in
    // column 0 follow.
    EXPECT_EQ(page.m_grid.GetItemText(3, 0), "3");
    // The direction and break boxes toggled with the space bar: their texts follow.
    page.m_grid.SetFocus();
    page.m_grid.SetFocusCell(2, 2);
    // The grid needs the focus and a focused cell, since the space bar acts on that cell: here the
    // direction of "Nom", then the break of the time variable.
    Input::PressKey(VK_SPACE);
    EXPECT_EQ(page.m_grid.GetItemText(2, 2), "Descendant");
    page.m_grid.SetFocusCell(3, 3);
    Input::PressKey(VK_SPACE);
    EXPECT_EQ(page.m_grid.GetItemText(3, 3), "Oui");
    DialogDriver(page.m_hWnd).Click(IDC_EDITION_CONFIG_PAGE_BREAK);
    EXPECT_TRUE(SaveWindowPng(w, Picture("edition_config_order.png").c_str()));
  }, IDD_EDITION_CONFIG_ORDER);
  // The break set on row 3 gives a GROUPBY key that the file did not have. New keys go to the end
  // of the section, after the cells, while ORDERBY is rewritten where it stood.
  EXPECT_EQ(folder.Read("Edition/TEST.INI"),
            "[LISTE]\r\nORDERBY=Dossard, Nom DESC, @BEST_TIME\r\nCell1=Dossard|Dos|3||||\r\nCell2=Nom|Nom|18||||\r\n"
            "GROUPBY=@BEST_TIME\r\nRUPTURE_PAGE_NEXT=1\r\nRUPTURE_LASTROW=0\r\n");
}

using GroupPage = ConfigTest;

TEST_F(GroupPage, StoredCodesAreShownOrKeptAndEmptyCountsStayEmpty) {
  folder.Write("Edition/TEST.INI",
               "[LISTE]\r\nAgg_GroupBy=Club\r\nAgg_TypeCompute=Moyenne\r\n"
               "Agg_ColumnCompute1=Tps\r\nAgg_Sexe1=f\r\nAgg_NbMax1=3\r\nAgg_AnMax1=2012\r\nAgg_AnMin1=2010\r\n"
               "Agg_ColumnCompute2=XYZ\r\nAgg_Sexe2=M\r\n");
  auto edition = Edition("TEST.INI", "LISTE");
  MenuUser user;
  RunPage<CEditionConfigAgg>(*this, edition.get(), user, [&](HWND w, CEditionConfigAgg& page) {
    DialogDriver p(page.m_hWnd);
    EXPECT_EQ(p.Text(IDC_AGG_GROUPBY), "Club");
    EXPECT_EQ(page.m_compute.GetEditText(), "Moyenne") << "a computation of no list, shown as it is";
    EXPECT_EQ(page.m_columns[0].GetEditText(), "Tps");
    EXPECT_EQ(page.m_columns[0].GetCurSel(), 0);
    // The stored "f" is not the list's "F", so nothing is selected. The file must still keep "f"
    // if the user leaves the box alone.
    EXPECT_EQ(page.m_sexes[0].GetCurSel(), -1) << "case matters";
    EXPECT_EQ(page.m_columns[1].GetCurSel(), -1);
    EXPECT_EQ(page.m_sexes[1].GetEditText(), "M");
    // The control numbers do not follow the order of the fields: for the first line the count is
    // 2190, the lowest year 2191 and the highest year 1418.
    EXPECT_EQ(p.Text(2190), "3");
    EXPECT_EQ(p.Text(2191), "2010");
    EXPECT_EQ(p.Text(1418), "2012");
    EXPECT_EQ(page.m_sexes[1].GetTable()->GetString("Label", 2), "Hommes & Dames");
    // These three controls belong to different lines: the sex of the second, then the column and
    // the count of the third.
    p.Select(2189, "F");
    p.Select(2188, "@BEST_2TIME");
    p.TypeInto(2198, "2");
    EXPECT_TRUE(SaveWindowPng(w, Picture("edition_config_group.png").c_str()));
  }, IDD_EDITION_CONFIG_AGG);
  EXPECT_EQ(folder.Read("Edition/TEST.INI"),
            "[LISTE]\r\nAgg_GroupBy=Club\r\nAgg_TypeCompute=Moyenne\r\n"
            "Agg_ColumnCompute1=Tps\r\nAgg_Sexe1=f\r\nAgg_NbMax1=3\r\nAgg_AnMax1=2012\r\nAgg_AnMin1=2010\r\n"
            "Agg_ColumnCompute2=XYZ\r\nAGG_SEXE2=F\r\nAGG_NBMAX2=\r\nAGG_ANMAX2=\r\nAGG_ANMIN2=\r\n"
            "AGG_COLUMNCOMPUTE3=@BEST_2TIME\r\nAGG_SEXE3=\r\nAGG_NBMAX3=2\r\nAGG_ANMAX3=\r\nAGG_ANMIN3=\r\n"
            "AGG_COLUMNCOMPUTE4=\r\nAGG_SEXE4=\r\nAGG_NBMAX4=\r\nAGG_ANMAX4=\r\nAGG_ANMIN4=\r\n");
}

}  // namespace
