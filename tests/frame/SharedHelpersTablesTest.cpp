#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/SharedHelpers.h"
#include "platform/Paths.h"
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
  EXPECT_EQ(RowsOf(*table, "Name", "Path"),
            (Rows{{"A.LYT", (folder + "\\A.LYT").str()}, {"b.lyt", (folder + "\\b.lyt").str()}}));
  std::unique_ptr<CSqlTable> none(ListFiles(folder + "\\*.none"));
  EXPECT_EQ(none->GetNbRows(), 0);
  EXPECT_EQ(none->GetNbColumns(), 2);
}

}  // namespace
