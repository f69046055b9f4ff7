/*
 * Checks the helpers that return or read a CSqlTable: option texts split into key and value rows,
 * folder listings, and a combo box filled from a column. The returned tables are held in a
 * unique_ptr, since the caller has to free them, and RowsOf() turns two columns into pairs that
 * compare at once. The combo case needs a parent window and resets the window layer before and
 * after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/SharedHelpers.h"
#include "platform/Paths.h"
#include "platform/window/Controls.h"
#include "platform/window/Window.h"
#include "sql/SqlText.h"
#include "sql/SqlTable.h"
#include "tests/support/TestSupport.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

Rows RowsOf(const CSqlTable& table, const char* a, const char* b) {
  Rows rows;
  for (int r = 0; r < table.GetNbRows(); ++r)
    rows.emplace_back(table.GetString(a, r).str(), table.GetString(b, r).str());
  return rows;
}

TEST(ParseOptionsText, KeysValuesAndLeadingText) {
  // Text before the first option gets an empty key. Values lose their outer spaces but keep inner
  // ones: "-f  a b  -v" gives "a b" for "f" and an empty value for "v".
  struct Case {
    const char* text;
    Rows rows;
  } cases[] = {
      {"-softname ABC -silence", {{"softname", "ABC"}, {"silence", ""}}},
      {"prog.exe -f  a b  -v", {{"", "prog.exe"}, {"f", "a b"}, {"v", ""}}},
      {"plain text", {{"", "plain text"}}},
      {"-k", {{"k", ""}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CSqlTable> table(ParseOptionsText(c.text));
    ASSERT_EQ(table->GetNbColumns(), 2);
    EXPECT_EQ(RowsOf(*table, "Key", "Value"), c.rows) << c.text;
  }
}

TEST(ListFiles, FilesOfThePatternSortedWithoutFolders) {
  TempDir tmp;
  for (const char* name : {"b.lyt", "A.LYT", "c.txt"}) std::ofstream(tmp.file(name)) << "x";
  std::filesystem::create_directory(tmp.file("d.lyt"));
  CString folder = Paths::FromNative(tmp.path());
  std::unique_ptr<CSqlTable> table(ListFiles(folder + "\\*.lyt"));
  // The pattern ignores case, so "A.LYT" matches; the folder "d.lyt" matches by name but is left
  // out.
  EXPECT_EQ(RowsOf(*table, "Name", "Path"),
            (Rows{{"A.LYT", (folder + "\\A.LYT").str()}, {"b.lyt", (folder + "\\b.lyt").str()}}));
  std::unique_ptr<CSqlTable> none(ListFiles(folder + "\\*.none"));
  EXPECT_EQ(none->GetNbRows(), 0);
  EXPECT_EQ(none->GetNbColumns(), 2);
}

TEST(FillComboFromColumn, DistinctValuesAscendingAndThePreviousEntrySelectedAgain) {
  ResetWindowLayer();
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
  CComboBox combo;
  ASSERT_TRUE(combo.Create(CBS_DROPDOWN, CRect(0, 0, 100, 20), &parent, 1));
  combo.AddString("old");

  CSqlTable table;
  table.AddColumn(new CSqlField(new CSqlString, "Categ"));
  for (const char* categ : {"U16", "U12", "U16", "U14"}) {
    table.GetRecord().SetString("Categ", categ);
    table.AddRow();
  }
  combo.SetWindowText("U1");
  ASSERT_TRUE(FillComboFromColumn(&table, 0, &combo));
  ASSERT_EQ(combo.GetCount(), 3);
  CString text;
  combo.GetLBText(0, text);
  EXPECT_EQ(text, "U12");
  combo.GetLBText(2, text);
  EXPECT_EQ(text, "U16");
  // "U1" is no entry itself; the first entry that begins with it, "U12", is selected.
  EXPECT_EQ(combo.GetCurSel(), 0);

  combo.SetWindowText("U14");
  ASSERT_TRUE(FillComboFromColumn(&table, 0, &combo));
  EXPECT_EQ(combo.GetCurSel(), 1);
  // The table has a single column, so index 1 is refused, as a null table or combo is.
  EXPECT_FALSE(FillComboFromColumn(&table, 1, &combo));
  EXPECT_FALSE(FillComboFromColumn(nullptr, 0, &combo));
  EXPECT_FALSE(FillComboFromColumn(&table, 0, nullptr));
  ResetWindowLayer();
}

}  // namespace
