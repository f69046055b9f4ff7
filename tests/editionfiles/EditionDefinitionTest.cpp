// Edition definitions read into cell tables: cell lines in both band forms,
// references, conditions, the rewrite of the cells, and the built bands.
#include "editionfiles/EditionDefinition.h"
#include "platform/cp1252.h"
#include "tests/editionfiles/EditionFilesFixture.h"

namespace {

// Writes small INI definitions into a program folder made for each test, reads them into
// EditionDefinition and EditionBand tables, and checks the cells, their conditions and the text
// saved back. Load opens the file, sets the section and only then reads the cells, since LoadCells
// works on the section named beforehand. Its titles argument says whether the second field of a
// cell line is a label: with it "Dossard|Dos|3" gives width 3, without it "Dossard|3" gives X 3. A
// loaded row band feeds BuildTitleCells, while group and page-break bands are built from column
// lists alone.
class EditionDefinitionTest : public ::testing::Test {
 protected:
  void Load(EditionDefinition& band, const char* section, bool titles) {
    ASSERT_TRUE(band.Open(m_prog.Path("Edition/TEST.INI")));
    band.m_section = section;
    band.LoadCells(titles);
  }
  ProgramFolder m_prog;
};

TEST_F(EditionDefinitionTest, CellLinesOfTheRowBandAndOfTheOtherBands) {
  m_prog.Write("Edition/TEST.INI",
               "[ALP]\n"
               "Cell1=Dossard|Dos|3|||\n"
               "CELL1=Ignored|x|\n"                           // the same key: the first is read
               "Cell2=Nom|Nom|:W1,2,,5|:CTX|%s|Sexe='F'|\n"
               "Cell3=Club\n"
               "Cells={\n"
               "Tps|Temps|12|R||Sexe='F'|\n"
               "Clt|Clt|4||||\n"
               "}\n"
               ":W1=25\n"
               ":CTX=B S 9\n"
               "[ALP::LAST]\n"
               "Cell1=Dossard|3|||\n"
               "Cell2='Fin'|,7,40,max|C|||\n");
  EditionDefinition row;
  Load(row, "ALP", true);
  // Three numbered cells, then the two lines between the braces; the references :W1 and :CTX are
  // defined below the cells that use them.
  ASSERT_EQ(row.GetCellCount(), 5);
  const char* refs[] = {"Dossard", "Nom", "Club", "Tps", "Clt"};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(row.GetCellText("Ref", r), refs[r]);
  EXPECT_EQ(row.GetCellText("Label", 0), "Dos");
  EXPECT_EQ(row.GetCellText("Width", 0), "3");
  EXPECT_TRUE(row.m_cells.IsNull("X", 0));
  // References replaced, the position split as Width,Height,X,Y.
  EXPECT_EQ(row.GetCellText("Width", 1), "25");
  // ":W1,2,,5" becomes "25,2,,5": the empty third part leaves X without text, and Y still takes
  // the fourth.
  EXPECT_EQ(row.GetCellText("Height", 1), "2");
  EXPECT_EQ(row.GetCellText("X", 1), "");
  EXPECT_EQ(row.GetCellText("Y", 1), "5");
  EXPECT_EQ(row.GetCellText("Context", 1), "B S 9");
  EXPECT_EQ(row.GetCellText("Format", 1), "%s");
  // A cell of only its Ref leaves the rest null.
  EXPECT_TRUE(row.m_cells.IsNull("Label", 2));
  EXPECT_TRUE(row.m_cells.IsNull("Position", 2));
  // Equal conditions share one row; none gives -1.
  EXPECT_EQ(row.GetExpressionCount(), 1);
  // icondition is the zero-based row of the condition: cells 1 and 3 both hold Sexe='F' and both
  // get 0.
  EXPECT_EQ(row.GetCellLong("icondition", 0), -1);
  EXPECT_EQ(row.GetCellLong("icondition", 1), 0);
  EXPECT_EQ(row.GetCellLong("icondition", 3), 0);
  EXPECT_EQ(row.GetCellLong("icondition", 4), -1);
  // An unknown column reads as empty text and a row past the end as 0, without failing.
  EXPECT_EQ(row.GetCellText("Nope", 0), "");
  EXPECT_EQ(row.GetCellLong("x", 99), 0);

  EditionDefinition last;
  Load(last, "ALP::LAST", false);
  EXPECT_FALSE(last.HasTitles());
  ASSERT_EQ(last.GetCellCount(), 2);
  EXPECT_EQ(last.GetCellText("X", 0), "3");  // no Label field: X,Y,Width,Height
  EXPECT_EQ(last.GetCellText("Width", 0), "");
  EXPECT_EQ(last.GetCellText("X", 1), "");
  EXPECT_EQ(last.GetCellText("Y", 1), "7");
  EXPECT_EQ(last.GetCellText("Width", 1), "40");
  // Position parts stay text, so a size may be the word max instead of a number.
  EXPECT_EQ(last.GetCellText("Height", 1), "max");
  EXPECT_EQ(last.GetCellText("Context", 1), "C");
}

TEST_F(EditionDefinitionTest, ConditionsDifferingInCaseAndAMissingSection) {
  m_prog.Write("Edition/TEST.INI", "[A]\nCell1=X|X||||Sexe='F'|\nCell2=Y|Y||||sexe='F'|\n");
  EditionDefinition a;
  Load(a, "A", true);
  // Conditions are matched with their case, so Sexe and sexe take a row each.
  EXPECT_EQ(a.GetExpressionCount(), 2);
  EditionDefinition missing;
  Load(missing, "NOWHERE", true);
  EXPECT_EQ(missing.GetCellCount(), 0);
  // The columns exist even with no cell read, so code looking them up by name still finds them.
  EXPECT_GE(missing.m_cells.FindColumn("icondition"), 0);
  EXPECT_GE(missing.m_cells.FindColumn("Label"), 0);
}

TEST_F(EditionDefinitionTest, SavedCellsAreRenumberedWithoutGaps) {
  m_prog.Write("Edition/TEST.INI",
               "[A]\nTitle=Essai\nCell1=Dossard|Dos|3|||\nCell2=Nom|Nom|20|||\nCell4=Club|Club|10|||\n"
               "Cells={\nTps|Temps|8|||\n}\n");
  {
    EditionDefinition a;
    Load(a, "A", true);
    // The missing Cell3 does not end the reading: Cell4 and the line in braces follow.
    ASSERT_EQ(a.GetCellCount(), 4);
    a.m_cells.RemoveRows(1);
    // SaveCells puts the cells back in the store; the file itself changes with the store's Save.
    a.SaveCells();
    a.GetStore().Save();
  }
  std::string text = m_prog.Read("Edition/TEST.INI");
  std::erase(text, '\r');
  // The block in braces is turned into numbered keys, Title stays, and each cell is written with
  // its six fields, every one closed by a bar, hence four bars after the width.
  EXPECT_EQ(text, "[A]\nTitle=Essai\nCELL1=Dossard|Dos|3||||\nCELL2=Club|Club|10||||\nCELL3=Tps|Temps|8||||\n");
}

TEST_F(EditionDefinitionTest, TitleBandsWithAndWithoutBorders) {
  m_prog.Write("Edition/TEST.INI", "[A]\nCell1=Dossard|Dos|3|R||\nCell2=Nom|Nom|20|NOBORDER||Sexe='F'|\n");
  EditionDefinition row;
  Load(row, "A", true);
  {
    EditionDefinition title;
    title.Open(m_prog.Path("Edition/TEST.INI"));
    title.m_section = "A::LABEL";
    title.m_style = "'Arial' S 9 BORDER ";
    // The style holds BORDER, so it gains " B " and the border text goes to each label whose own
    // context does not say NOBORDER.
    EditionDefinition::BuildTitleCells(row, title, " TO BC Black C White PC DkGray ");
    EXPECT_EQ(title.m_style, "'Arial' S 9 BORDER  B ");
    ASSERT_EQ(title.GetCellCount(), 2);
    // The row's label becomes a quoted literal, printed as it stands and not read as a column.
    EXPECT_EQ(title.GetCellText("Ref", 0), "'Dos'");
    EXPECT_EQ(title.GetCellText("Context", 0), "R  TO BC Black C White PC DkGray  ");
    EXPECT_EQ(title.GetCellText("Context", 1), "NOBORDER");
    EXPECT_EQ(title.GetCellLong("icondition", 1), 0);
    // The condition comes over from the row band with its cell, so index 0 has its row in the
    // title band too.
    EXPECT_EQ(title.GetExpressionCount(), 1);
  }
  {
    EditionDefinition title;
    title.m_section = "A::LABEL";
    title.m_style = "'Arial' S 9";
    EditionDefinition::BuildTitleCells(row, title, " TO BC Black ");
    // No border anywhere but "NOBORDER" holds "BORDER": no rule cell.
    EXPECT_EQ(title.GetCellCount(), 2);
  }
  EditionDefinition plain;
  m_prog.Write("Edition/TEST.INI", "[B]\nCell1=Dossard|Dos|3|||\n");
  Load(plain, "B", true);
  EditionDefinition title;
  title.m_section = "B::LABEL";
  EditionDefinition::BuildTitleCells(plain, title, "");
  // One label and one added rule cell, since neither the style nor a cell's context holds BORDER:
  // an empty literal drawn as a line at Y 1, from X 0 over the full width.
  ASSERT_EQ(title.GetCellCount(), 2);
  EXPECT_EQ(title.GetCellText("Ref", 1), "''");
  EXPECT_EQ(title.GetCellText("X", 1), "0");
  EXPECT_EQ(title.GetCellText("Y", 1), "1");
  EXPECT_EQ(title.GetCellText("Width", 1), "max");
  EXPECT_EQ(title.GetCellText("Height", 1), "0");
  EXPECT_EQ(title.GetCellText("Context", 1), "PS 4 LINE ");
  EXPECT_EQ(title.GetCellLong("icondition", 1), -1);
}

TEST_F(EditionDefinitionTest, GroupAndPageBreakBands) {
  CStringArray columns, titles;
  columns.Add("Categ");
  columns.Add("Sexe");
  titles.Add("Catégorie"_w);
  titles.Add("Sexe");
  EditionBand one;
  // The last argument is how many of the columns to use: 1 takes Categ and leaves Sexe out.
  one.BuildGroupCells(columns, titles, 1);
  // Three cells for a column: its title as a literal, its value and its count.
  ASSERT_EQ(one.GetCellCount(), 3);
  EXPECT_EQ(one.GetCellText("Ref", 0), "'Catégorie ='"_w);
  EXPECT_EQ(one.GetCellText("X", 0), "0");
  EXPECT_EQ(one.GetCellText("Ref", 1), "Categ");
  EXPECT_EQ(one.GetCellText("Ref", 2), "@COUNT_Categ");
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(one.GetCellText("Y", r), "1");
    EXPECT_EQ(one.GetCellText("Height", r), "1");
    EXPECT_EQ(one.GetCellLong("icondition", r), -1);
  }
  EXPECT_EQ(one.m_before, 1);
  EXPECT_EQ(one.m_groupColumns.GetSize(), 1);

  EditionBand two;
  two.BuildGroupCells(columns, titles, 2);
  ASSERT_EQ(two.GetCellCount(), 6);
  // From the second column on, the title opens with a comma and X is left empty; only the first
  // cell of the band is placed at 0.
  EXPECT_EQ(two.GetCellText("Ref", 3), "', Sexe ='");
  EXPECT_EQ(two.GetCellText("X", 3), "");
  EXPECT_EQ(two.GetCellText("Ref", 5), "@COUNT_Sexe");

  EditionBand page;
  page.BuildPageBreakCells(columns, 1);
  // Unlike a group band, which has 1 here, a page-break band has 0 and a single cell carrying
  // PAGENEXT.
  EXPECT_EQ(page.m_before, 0);
  ASSERT_EQ(page.m_groupColumns.GetSize(), 1);
  ASSERT_EQ(page.GetCellCount(), 1);
  EXPECT_EQ(page.GetCellText("Context", 0), " PAGENEXT ");
  EXPECT_EQ(page.GetCellText("Y", 0), "0");
}

TEST_F(EditionDefinitionTest, BandKeysOfAGroupSection) {
  m_prog.Write("Edition/TEST.INI", "[A::RUPTURE1]\nBEFORE=0\nLABEL=1\nRUPTURE=Categ, Sexe\n[A::RUPTURE2]\n");
  EditionBand band;
  band.Open(m_prog.Path("Edition/TEST.INI"));
  band.m_section = "A::RUPTURE1";
  band.ReadBandKeys();
  EXPECT_EQ(band.m_before, 0);
  EXPECT_EQ(band.m_titles, 1);
  ASSERT_EQ(band.m_groupColumns.GetSize(), 2);
  // The list is cut at the commas and the blank before Sexe is dropped.
  EXPECT_EQ(band.m_groupColumns[1], "Sexe");
  EditionBand other;
  other.Open(m_prog.Path("Edition/TEST.INI"));
  other.m_section = "A::RUPTURE2";
  other.ReadBandKeys();
  // The section exists but has no keys, so these are the defaults: 1 before, no titles, no group
  // column.
  EXPECT_EQ(other.m_before, 1);
  EXPECT_EQ(other.m_titles, 0);
  EXPECT_EQ(other.m_groupColumns.GetSize(), 0);
}

}  // namespace
