#include "frame/SqlIniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "frame/SharedHelpers.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "tests/support/TestSupport.h"

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  // Writes the file with CR LF line ends and returns its system path.
  CString Write(const std::string& lines) {
    std::ofstream out(native, std::ios::binary);
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) out << line << "\r\n";
    return path;
  }
  // The file as written, with "\n" line ends; CR LF is checked on the way.
  std::string Read() const {
    std::ifstream in(native, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n') ADD_FAILURE() << "bare LF at " << i;
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
        text += '\n';
        ++i;
      } else {
        text += bytes[i];
      }
    }
    return text;
  }

  TempDir tmp;
  std::string native = tmp.file("store.ini");
  CString path = Paths::FromNative(native);
};

std::vector<CString> Items(const CStringArray& list) {
  std::vector<CString> v;
  for (int i = 0; i < list.GetSize(); ++i) v.push_back(list[i]);
  return v;
}

TEST_F(IniFileTest, LoadsSectionsAndKeysAndSavesTheSameLinesTrimmed) {
  Write("; comment\n  [General]  \nTitre = Course du jour\n\n[Autre]\n");
  CSqlIniFile ini(path);
  CStringArray names;
  ini.GetSectionNames(names);
  EXPECT_EQ(Items(names), (std::vector<CString>{"GENERAL", "AUTRE"}));
  EXPECT_EQ(ini.GetValue("general", " titre "), "Course du jour");
  EXPECT_EQ(ini.GetValue("general", "absent", "def"), "def");
  EXPECT_EQ(ini.GetValue("nowhere", "titre"), "");
  EXPECT_FALSE(ini.IsDirty());
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(Read(), "; comment\n[General]\nTitre = Course du jour\n\n[Autre]\n");
}

TEST_F(IniFileTest, ChangedValueRewritesItsLineAndTheSameValueAgainLeavesTheStoreClean) {
  Write("[General]\nTitre = Course du jour\nLieu=Alpe\n");
  CSqlIniFile ini(path);
  EXPECT_TRUE(ini.SetValue("General", "Titre", "X"));
  EXPECT_TRUE(ini.IsDirty());
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(Read(), "[General]\nTITRE=X\nLieu=Alpe\n");
  EXPECT_TRUE(ini.SetValue("general", "titre", "X"));
  EXPECT_FALSE(ini.IsDirty());
  EXPECT_FALSE(ini.SetValue(nullptr, "titre", "X"));
  EXPECT_FALSE(ini.SetValue("general", nullptr, "X"));
}

TEST_F(IniFileTest, NewKeyGoesAfterTheSectionsTrailingBlankLinesAndNewSectionAtTheEnd) {
  Write("[A]\nk1=1\n\n; about B\n[B]\nk2=2\n");
  CSqlIniFile ini(path);
  ASSERT_TRUE(ini.SetValue("A", "New", "n"));
  ASSERT_TRUE(ini.SetValue("c", "Key", "v"));
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(Read(), "[A]\nk1=1\n\n; about B\nNEW=n\n[B]\nk2=2\n[C]\nKEY=v\n");
}

TEST_F(IniFileTest, KeyLinesInFrontOfTheFirstSectionAndLinesWithoutEqualsAreDropped) {
  Write("early=1\n[S]\nno equals here\nk=v=w\n");
  CSqlIniFile ini(path);
  EXPECT_EQ(ini.GetValue("S", "k"), "v=w");
  ini.SetValue("S", "k", "x");
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(Read(), "[S]\nK=x\n");
}

TEST_F(IniFileTest, TheFirstOfTwoEqualKeysIsReadAndChanged) {
  Write("[S]\nk=first\nk=second\n");
  CSqlIniFile ini(path);
  EXPECT_EQ(ini.GetValue("S", "K"), "first");
  ini.SetValue("S", "K", "changed");
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(Read(), "[S]\nK=changed\nk=second\n");
}

TEST_F(IniFileTest, DeletedKeyLeavesTheFileButStaysVisibleUntilLoaded) {
  Write("[S]\na=1\nb=2\n");
  CSqlIniFile ini(path);
  EXPECT_TRUE(ini.DeleteKey("s", "A"));
  EXPECT_TRUE(ini.DeleteKey("s", "missing"));
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(Read(), "[S]\nb=2\n");
  EXPECT_EQ(ini.GetValue("S", "a"), "1");
  EXPECT_TRUE(ini.HasKey("S", "a"));
  // Set again, the key's line comes back.
  ini.SetValue("S", "a", "3");
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(Read(), "[S]\nA=3\nb=2\n");
  ini.DeleteKey("S", "a");
  ini.Save();
  ASSERT_TRUE(ini.Load());
  EXPECT_FALSE(ini.HasKey("S", "a"));
}

TEST_F(IniFileTest, DeletedSectionKeepsItsBlankAndCommentLines) {
  Write("[A]\nk=1\n\n; note\n[B]\nm=2\n");
  CSqlIniFile ini(path);
  EXPECT_TRUE(ini.DeleteSection("a"));
  EXPECT_TRUE(ini.DeleteSection("missing"));
  CStringArray names;
  ini.GetSectionNames(names);
  EXPECT_EQ(Items(names), (std::vector<CString>{"A@DELETE", "B"}));
  EXPECT_NE(ini.FindSection("A"), nullptr);
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(Read(), "\n; note\n[B]\nm=2\n");
}

TEST_F(IniFileTest, ListsIntegersAndSectionListings) {
  Write("[S]\nlist=3|7|12|\nholes=3||12\nn=42\nempty=\n[FILTER]\n");
  CSqlIniFile ini(path);
  CStringArray list;
  ini.GetValueList("S", "list", list);
  EXPECT_EQ(Items(list), (std::vector<CString>{"3", "7", "12"}));
  ini.GetValueList("S", "holes", list);
  EXPECT_EQ(Items(list), (std::vector<CString>{"3", "", "12"}));
  EXPECT_EQ(ini.GetInt("S", "n", 5), 42);
  EXPECT_EQ(ini.GetInt("S", "empty", 5), 5);
  EXPECT_EQ(ini.GetInt("S", "none", -1), -1);
  ini.SetInt("S", "n", -7);
  EXPECT_EQ(ini.GetValue("S", "N"), "-7");
  ini.GetSectionKeys("S", list);
  EXPECT_EQ(Items(list), (std::vector<CString>{"LIST", "HOLES", "N", "EMPTY"}));
  ini.GetSectionLines("S", list);
  EXPECT_EQ(list[2], "N=-7");
  CStringArray ids;
  ids.Add("4");
  ids.Add("9");
  ini.SetFilterList(ids);
  EXPECT_EQ(ini.GetValue("FILTER", "lstId"), "4|9|");
}

TEST_F(IniFileTest, TableValuesRoundTripThroughTheFile) {
  Write("[Edition]\nTitre=Liste\n");
  CSqlTable table;
  SetTableCellText(table, 0, 0, "a");
  SetTableCellText(table, 0, 1, "b");
  SetTableCellText(table, 0, 2, "");
  SetTableCellText(table, 1, 0, "d");
  SetTableCellText(table, 1, 1, "e e");
  SetTableCellText(table, 1, 2, "f");
  CString text = FormatTableText(table);
  EXPECT_EQ(text, "{\na|b||\nd|e e|f|\n}");
  {
    CSqlIniFile ini(path);
    ASSERT_TRUE(ini.SetValue("Edition", "Colonnes", text));
  }  // saved by the destructor
  EXPECT_EQ(Read(), "[Edition]\nTitre=Liste\nCOLONNES={\na|b||\nd|e e|f|\n}\n");

  CSqlIniFile ini(path);
  CStringArray keys;
  ini.GetSectionKeys("Edition", keys);
  EXPECT_EQ(Items(keys), (std::vector<CString>{"TITRE", "COLONNES"}));
  std::unique_ptr<CSqlTable> parsed(ParseTableText(ini.GetValue("Edition", "Colonnes")));
  ASSERT_EQ(parsed->GetNbRows(), 2);
  ASSERT_EQ(parsed->GetNbColumns(), 3);
  EXPECT_EQ(parsed->GetColumnNameAt(2), "Col2");
  EXPECT_EQ(GetTableCellText("?", *parsed, 1, 1), "e e");
  EXPECT_EQ(GetTableCellText("?", *parsed, 0, 2), "");
  EXPECT_EQ(GetTableCellText("?", *parsed, 2, 0), "?");
  EXPECT_EQ(GetTableCellText("?", *parsed, 0, 3), "?");
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(Read(), "[Edition]\nTitre=Liste\nCOLONNES={\na|b||\nd|e e|f|\n}\n");
}

TEST(TableText, ShortAndEmptyTexts) {
  std::unique_ptr<CSqlTable> none(ParseTableText("{\n}"));
  EXPECT_EQ(none->GetNbColumns(), 0);
  CSqlTable empty;
  EXPECT_EQ(FormatTableText(empty), "{\n}");
  // A last cell without its "|" still counts when its line ends.
  std::unique_ptr<CSqlTable> t(ParseTableText("{\n x | y\n}"));
  ASSERT_EQ(t->GetNbRows(), 1);
  EXPECT_EQ(t->GetString("Col0", 0), "x");
  EXPECT_EQ(t->GetString("Col1", 0), "y");
}

// A short text of ragged lines would make a full grid of its longest row
// by its last row: past the limit the table is refused, not built.
TEST_F(IniFileTest, TableTextsAreBoundedByTheCellsTheyMake) {
  std::string text = "[S]\nK={\n" + std::string(6000, '|') + "\n";
  for (int i = 0; i < 6000; ++i) text += "a\n";
  Write(text + "}\n");  // 18 KB, 6,001 rows by 6,000 columns
  CSqlIniFile ini(path);
  CString error;
  std::unique_ptr<CSqlTable> refused(ParseTableText(ini.GetValue("S", "K"), &error));
  EXPECT_EQ(refused->GetNbColumns(), 0);
  EXPECT_EQ(refused->GetNbRows(), 0);
  EXPECT_EQ(error, "Table trop grande : 6001 lignes sur 6000 colonnes (au plus 1000000 cases).");

  // At the limit the table is built whole.
  std::string square = "{\n";
  for (int r = 0; r < 1000; ++r) square += (r == 999 ? std::string(1000, '|') : "x|") + "\n";
  std::unique_ptr<CSqlTable> kept(ParseTableText((square + "}").c_str(), &error));
  EXPECT_TRUE(error.IsEmpty());
  EXPECT_EQ(kept->GetNbRows(), 1000);
  EXPECT_EQ(kept->GetNbColumns(), 1000);
  EXPECT_EQ(GetTableCellText("?", *kept, 998, 0), "x");

  CSqlTable table;
  EXPECT_FALSE(SetTableCellText(table, 2000000, 0, "x"));
  EXPECT_FALSE(SetTableCellText(table, 0, -1, "x"));
  EXPECT_EQ(table.GetNbRows(), 0);
  EXPECT_TRUE(SetTableCellText(table, 999999, 0, "x"));
  EXPECT_FALSE(SetTableCellText(table, 0, 1, "x"));
}

// A zero byte would cut the line where it is written: "[Broken]\r\v" then
// read back as a section of its own. The byte is dropped, the line kept.
TEST_F(IniFileTest, AZeroByteNeverCutsALineIntoASection) {
  const char bytes[] = "[S]\nk=v\n[Broken]\r\v\0=x\n";
  Write(std::string(bytes, sizeof bytes - 1));
  {
    CSqlIniFile ini(path);
    ASSERT_TRUE(ini.SetValue("S", "k", "w"));
    ASSERT_TRUE(ini.Save());
  }
  EXPECT_EQ(Read(), "[S]\nK=w\n[Broken]\r\v=x\n");
  CSqlIniFile ini(path);
  CStringArray names;
  ini.GetSectionNames(names);
  EXPECT_EQ(Items(names), (std::vector<CString>{"S"}));
  EXPECT_EQ(ini.GetValue("S", "[Broken]"), "x");
}

// Lines of a table value that cannot be completed are kept as they were.
TEST_F(IniFileTest, UnfinishedTableValuesKeepTheirLines) {
  Write("T={\nx|\n}\n[S]\nK={\na|\n[R]\nk=v\n");
  CSqlIniFile ini(path);
  EXPECT_EQ(ini.GetValue("R", "k"), "v");
  EXPECT_FALSE(ini.HasKey("S", "K"));
  ini.SetValue("R", "k", "w");
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(Read(), "T={\nx|\n}\n[S]\nK={\na|\n[R]\nK=w\n");
}

TEST_F(IniFileTest, AFailedSaveLeavesTheOldFileWhole) {
  Write("[S]\nk=old\n");
  CSqlIniFile ini(path);
  ini.SetValue("S", "k", "new");
  // The new text is written beside the file first: a folder in its place
  // makes that write fail.
  std::filesystem::path blocker = native + ".tmp" + std::to_string(::getpid());
  std::filesystem::create_directory(blocker);
  EXPECT_FALSE(ini.Save());
  EXPECT_TRUE(ini.IsDirty());
  EXPECT_EQ(Read(), "[S]\nk=old\n");
  std::filesystem::remove(blocker);
  EXPECT_TRUE(ini.Save());
  EXPECT_EQ(Read(), "[S]\nK=new\n");
}

TEST_F(IniFileTest, MissingFileGivesAnEmptyStoreThatCanBeWritten) {
  CSqlIniFile ini(path);
  EXPECT_FALSE(ini.Load());
  EXPECT_EQ(ini.GetSections().GetSize(), 0);
  ini.SetValue("New", "k", "v");
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(Read(), "[NEW]\nK=v\n");
  CSqlIniFile nameless;
  EXPECT_FALSE(nameless.Load());
  EXPECT_FALSE(nameless.Save());
}

TEST_F(IniFileTest, ShareOneStateWithTheProfileFunctions) {
  Write("[PC]\nNAVIGATOR=firefox\n");
  SetProfileName(path);
  CSqlIniFile ini(path);
  EXPECT_EQ(ini.GetValue("PC", "NAVIGATOR"), "firefox");
  WriteProfileString("PC", "FOLDER", "x");
  ini.SetValue("PC", "NAVIGATOR", "lynx");
  ASSERT_TRUE(ini.Save());
  // Neither overwrote the other.
  EXPECT_EQ(GetProfileString("PC", "NAVIGATOR"), "lynx");
  EXPECT_EQ(GetProfileString("PC", "FOLDER"), "x");
  SetProfileName("");
}

TEST_F(IniFileTest, DeleteFileRetry) {
  EXPECT_TRUE(DeleteFileRetry(path));
  Write("x\n");
  EXPECT_TRUE(DeleteFileRetry(path));
  EXPECT_FALSE(std::filesystem::exists(native));
}

TEST(ImageSize, OfAPictureAndOfAMissingFile) {
  int w = -1, h = -1;
  GetImageSize(Paths::FromNative(FixturePath("picture-3x2.png")), w, h);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  GetImageSize("no-such-picture.png", w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

}  // namespace
