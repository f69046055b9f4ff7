/*
 * Writes workbooks with CXlsWorkbook into a temporary folder and checks the saved file from
 * outside, by having Python's xlrd open it and print cells. Cells are collected in memory first,
 * and Save then reports success or fills an error text. The cases cover large and long content, a
 * row beyond the format's limit and a workbook without cells.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cp1252.h"
#include "print/XlsWorkbook.h"
#include "tests/print/PrintSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Reads the workbook back with xlrd: the number of rows, then the cells
// asked for, one a line.
std::string ReadBack(const std::string& path, const std::string& cells) {
  int status = -1;
  // The script sits inside a double-quoted shell argument, so `cells` can't contain plain double
  // quotes. Standard error is merged into the output, which lets a Python traceback appear in the
  // failure message.
  const std::string out = Capture(
      "/usr/bin/python3 -c \"import xlrd,sys; s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
      "print(s.nrows)\n" +
          cells + "\" " + Quoted(path) + " 2>&1",
      &status);
  EXPECT_EQ(status, 0) << out;
  return out;
}

// Many texts, and one longer than a record, go through the shared strings'
// continuation records whole.
TEST(XlsWorkbook, ManyAndLongTextsAreReadBackWhole) {
  CXlsWorkbook book;
  for (int r = 0; r < 3000; ++r) {
    CString name;
    name.Format("Coureur %d", r);
    book.SetText(r, 0, name);
    book.SetText(r, 1, cp1252::FromUtf8("Équipe é").c_str());
    book.SetNumber(r, 2, r * 0.5);
  }
  CString longText;
  for (int i = 0; i < 9000; ++i) longText += static_cast<char>('a' + i % 26);
  // The euro sign is one byte in cp1252 but U+20AC in the file, so the last of the 9001 characters
  // also proves the conversion.
  longText += cp1252::FromUtf8("€").c_str();
  book.SetText(3000, 0, longText);
  TempDir dir;
  CString error;
  ASSERT_TRUE(book.Save(dir.file("big.xls").c_str(), error)) << error;
  const std::string out = ReadBack(dir.file("big.xls"),
                                   "print(s.cell_value(2999, 0))\n"
                                   "print(s.cell_value(1234, 1) == '\\\\u00c9quipe \\\\u00e9')\n"
                                   "print(s.cell_value(2999, 2))\n"
                                   "v = s.cell_value(3000, 0)\n"
                                   "print(len(v), v[-1] == '\\\\u20ac', v[:3])");
  EXPECT_EQ(out, "3001\nCoureur 2999\nTrue\n1499.5\n9001 True abc\n");
}

TEST(XlsWorkbook, CellsBeyondTheFormatAreRefusedAndNoFileIsLeft) {
  CXlsWorkbook book;
  book.SetText(0, 0, "ok");
  // Rows count from 0, so kMaxRows itself is the first index out of range. The refusal is reported
  // by Save.
  book.SetText(CXlsWorkbook::kMaxRows, 0, "one row too far");
  TempDir dir;
  CString error;
  EXPECT_FALSE(book.Save(dir.file("far.xls").c_str(), error));
  EXPECT_NE(error.Find("65536"), -1) << error;
  EXPECT_FALSE(std::filesystem::exists(dir.file("far.xls")));
}

TEST(XlsWorkbook, AnEmptyWorkbookIsStillAWorkbook) {
  CXlsWorkbook book;
  TempDir dir;
  CString error;
  ASSERT_TRUE(book.Save(dir.file("empty.xls").c_str(), error)) << error;
  // xlrd opens sheet 0 before printing, so the file must contain a sheet even though it has 0
  // rows.
  EXPECT_EQ(ReadBack(dir.file("empty.xls"), ""), "0\n");
}

}  // namespace
