// The ini library: values, handles, and tables kept as one value.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "frame/SqlIniFile.h"
#include "tests/lua/LuaFixture.h"

namespace {

// Runs short scripts on ini files in the test's temporary directory and checks both ends: the
// globals a script leaves behind and the bytes found on disk. The scripts run through Run on
// reports made from an empty text, and an expected failure is read back as the first line of the
// message window. Read opens the file anew, so it sees what has been written out and not what a
// handle still holds in memory.
class LuaIni : public LuaTest {
 protected:
  std::string Read(const std::string& path) {
    // Binary mode leaves the line ends as they are on disk; the search for \r\n below depends on
    // it.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(LuaIni, ValuesAndMatricesGoToTheFileAtOnce) {
  const std::string file = dir.file("reglages.ini");
  CLuaReport* report = Load("");
  ASSERT_TRUE(Run(report, R"(
    local h = ini.Open(')" + file + R"(')
    ini.WriteString(h, 'param', 'titre', 'Coupe')
    ini.WriteInt(h, 'param', 'pages', 3.9)
    sql.AddTable('L')
    sql.AddColumnString('L', 'a') sql.AddColumnString('L', 'b')
    for _, row in ipairs({{'a', 'b'}, {'c', 'd'}}) do
      local r = sql.AddRow('L')
      sql.SetCell('L', 0, r, row[1]) sql.SetCell('L', 1, r, row[2])
    end
    ini.WriteMatrix(h, 'PARAM', 'LIST', 'L')
    title = ini.GetString(h, 'PARAM', 'TITRE')
    pages = ini.GetInt(h, 'Param', 'Pages')
    absent = ini.GetString(h, 'param', 'rien', 'défaut')
    absentInt = ini.GetInt(h, 'param', 'rien', 7)
    name = ini.GetMatrix(h, 'PARAM', 'LIST', 3)
    cells = sql.GetCell(name, 'Col0', 0) .. sql.GetCell(name, 'Col1', 1) .. sql.GetNbColumns(name) .. sql.GetNbRows(name)
    empty = ini.GetMatrix(h, 'PARAM', 'VIDE', 2)
    emptyShape = sql.GetNbRows(empty) .. sql.GetNbColumns(empty) .. sql.GetNameColumn(empty, 1)
    second = ini.Open(')" + file + R"(')
  )")) << Lines(report)[1];
  // Written as param/titre and read as PARAM/TITRE: section and key names match whatever their
  // case.
  EXPECT_EQ(Global(report, "title"), "Coupe");
  // 3.9 is cut to 3, not rounded to 4.
  EXPECT_EQ(Global(report, "pages"), "3");
  EXPECT_EQ(Global(report, "absent"), "défaut");
  EXPECT_EQ(Global(report, "absentInt"), "7");
  EXPECT_EQ(Global(report, "name"), "MATRIX_0_PARAM_LIST");
  // a is row 0 of Col0 and d is row 1 of Col1; then come 3 columns, as many as were asked for
  // although two were written, and 2 rows.
  EXPECT_EQ(Global(report, "cells"), "ad32");
  // A missing key still gives a table: no rows, and the 2 columns asked for, the second named
  // Col1.
  EXPECT_EQ(Global(report, "emptyShape"), "02Col1");
  EXPECT_EQ(Global(report, "second"), "1");
  // Both handles are still open here, so the text found can only come from the write calls
  // themselves.
  const std::string text = Read(file);
  EXPECT_NE(text.find("LIST={\r\na|b|\r\nc|d|\r\n}"), std::string::npos) << text;
  EXPECT_NE(text.find("PAGES=3"), std::string::npos) << text;
}

TEST_F(LuaIni, ClosedAndUnknownHandlesAreRefused) {
  const std::string file = dir.file("h.ini");
  struct Case {
    std::string chunk;
    const char* error;  // null: runs
  } cases[] = {
      {"local h = ini.Open('" + file + "') ini.Close(h) ini.Close(h) ini.Close(-1)", nullptr},
      {"local h = ini.Open('" + file + "') ini.Close(h) ini.GetString(h, 's', 'k')", "wrong handle ini"},
      {"ini.GetInt(4, 's', 'k')", "wrong handle ini"},
      {"ini.Open()", "wrong number of arguments"},
      {"local h = ini.Open('" + file + "') ini.WriteMatrix(h, 's', 'k', 'Absente')", "invalid matrix"},
      {"local h = ini.Open('" + file + "') ini.WriteString(h, 's', 'k')", "wrong number of arguments"},
  };
  for (const Case& c : cases) {
    CLuaReport* report = Load("");
    EXPECT_EQ(Run(report, c.chunk), c.error == nullptr) << c.chunk;
    if (c.error) {
      ASSERT_FALSE(Lines(report).empty());
      EXPECT_EQ(Lines(report)[0], c.error) << c.chunk;
    }
    // A refused call must not leave values behind on the stack either.
    EXPECT_EQ(Top(report), 0);
  }
}

TEST_F(LuaIni, FilesStillOpenAreWrittenWhenTheReportGoes) {
  const std::string file = dir.file("fin.ini");
  CLuaReport* report = Load("");
  ASSERT_TRUE(Run(report, "h = ini.Open('" + file + "')"));
  // A change made without a write call: only the release saves it.
  ASSERT_EQ(report->GetMachine()->m_iniFiles.size(), 1u);
  report->GetMachine()->m_iniFiles[0]->SetValue("S", "K", "garde");
  // Destroys the report and its machine; the pointer is not used after this.
  ScriptReports().RemoveAll();
  EXPECT_NE(Read(file).find("K=garde"), std::string::npos);
}

}  // namespace
