/*
 * Runs the profile functions against real files in a temporary folder: a test puts exact bytes on
 * disk, reads or writes settings, then compares the values or the bytes left in the file. The
 * profile name belongs to the whole process, so the fixture points it at its own file before a
 * test and empties it afterwards. The last test works without the fixture, because it checks the
 * default name and the two folders, and so has to reset these itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "tests/support/TestSupport.h"

namespace {

std::string Slurp(const std::string& native) {
  // Binary mode keeps \r\n as it stands, so the expected strings check the line ends too.
  std::ifstream in(native, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary: it is flushed and closed at the end of the statement, before the next
// call reads the file.
void Put(const std::string& native, const std::string& bytes) { std::ofstream(native, std::ios::binary) << bytes; }

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = tmp.file("nivalo_dll.ini");
    SetProfileName(path.c_str());
  }
  void TearDown() override { SetProfileName(""); }
  TempDir tmp;
  std::string path;
};

const char kProfile[] =
    "; R\xE9glages du poste\r\n"
    "[PC]\r\n"
    "NAVIGATOR = firefox\r\n"
    "Largeur=-120\r\n"
    "Titre=\"  Course du jour \"\r\n"
    "\r\n"
    "; licences\r\n"
    "[SYNCHRO]\n"  // a line written on Linux
    "DMAJLICENCE=2024/01/02\r\n";

}  // namespace

TEST_F(ProfileTest, ReadsAsThePlatformDoes) {
  Put(path, kProfile);
  // Case and outer blanks are ignored in section and key, as are the blanks around the equals sign
  // in the file.
  EXPECT_EQ(CString("firefox"), GetProfileString("pc", " navigator ", "IEXPLORE.EXE"));
  EXPECT_EQ(CString("IEXPLORE.EXE"), GetProfileString("PC", "ABSENT", "IEXPLORE.EXE"));
  EXPECT_EQ(CString(""), GetProfileString("NOSECTION", "NAVIGATOR"));
  EXPECT_EQ(CString("  Course du jour "), GetProfileString("PC", "Titre"));
  EXPECT_EQ(CString("2024/01/02"), GetProfileString("SYNCHRO", "DMAJLICENCE"));
  EXPECT_EQ(-120, GetProfileInt("PC", "LARGEUR", 7));
  EXPECT_EQ(7, GetProfileInt("PC", "HAUTEUR", 7));
  EXPECT_EQ(0, GetProfileInt("PC", "NAVIGATOR", 7));  // present but not a number
}

TEST_F(ProfileTest, AZeroByteInALineIsDropped) {
  // The array holds a zero inside and one at its end; sizeof less 1 keeps the first and drops the
  // second, which gives 13 bytes.
  const char bytes[] = "[PC]\r\nk=a\0b\r\n";
  Put(path, std::string(bytes, sizeof bytes - 1));
  EXPECT_EQ(CString("ab"), GetProfileString("PC", "k"));
  ASSERT_TRUE(WriteProfileInt("PC", "n", 1));
  EXPECT_EQ("[PC]\r\nk=ab\r\nn=1\r\n", Slurp(path));
}

TEST_F(ProfileTest, WritesKeepOtherLinesCommentsAndOrder) {
  Put(path, kProfile);
  // The whole line is written anew: the blanks around the equals sign go, but the key keeps the
  // file's capitals.
  ASSERT_TRUE(WriteProfileString("pc", "navigator", "chrome"));
  // A new key goes after the last filled line of its section, before the blank line.
  ASSERT_TRUE(WriteProfileString("PC", "FOLDER_EDITION_PERSO", "D:\\Perso"));
  ASSERT_TRUE(WriteProfileInt("Grille", "Largeur", 42));
  EXPECT_EQ(
      "; R\xE9glages du poste\r\n"
      "[PC]\r\n"
      "NAVIGATOR=chrome\r\n"
      "Largeur=-120\r\n"
      "Titre=\"  Course du jour \"\r\n"
      "FOLDER_EDITION_PERSO=D:\\Perso\r\n"
      "\r\n"
      "; licences\r\n"
      "[SYNCHRO]\r\n"
      "DMAJLICENCE=2024/01/02\r\n"
      "[Grille]\r\n"
      "Largeur=42\r\n",
      Slurp(path));

  ASSERT_TRUE(WriteProfileString("PC", "Largeur", nullptr));
  // A null key removes the whole section; the comment line above its heading stays.
  ASSERT_TRUE(WriteProfileString("SYNCHRO", nullptr, nullptr));
  EXPECT_EQ(
      "; R\xE9glages du poste\r\n"
      "[PC]\r\n"
      "NAVIGATOR=chrome\r\n"
      "Titre=\"  Course du jour \"\r\n"
      "FOLDER_EDITION_PERSO=D:\\Perso\r\n"
      "\r\n"
      "; licences\r\n"
      "[Grille]\r\n"
      "Largeur=42\r\n",
      Slurp(path));
}

TEST_F(ProfileTest, OneStorePerFileSharedWithTheIniStore) {
  Put(path, kProfile);
  // Another spelling of the same file gives the same store.
  CString other = Paths::FromNative(path);
  other.MakeUpper();
  std::shared_ptr<IniDocument> ini = IniDocument::Open(other);
  EXPECT_EQ(GetProfileDocument().get(), ini.get());

  // What one writes the other sees, and neither loses the other's change.
  ASSERT_TRUE(WriteProfileString("PC", "NAVIGATOR", "chrome"));
  std::vector<CString> lines = ini->GetLines();
  ASSERT_EQ(9u, lines.size());
  EXPECT_EQ(CString("NAVIGATOR=chrome"), lines[2]);
  // Added after the last line, so it falls in the last section, SYNCHRO.
  lines.push_back("CLE=valeur");
  ASSERT_TRUE(ini->SetLines(lines));
  EXPECT_EQ(CString("valeur"), GetProfileString("SYNCHRO", "CLE"));
  EXPECT_EQ(CString("chrome"), GetProfileString("PC", "NAVIGATOR"));
}

TEST_F(ProfileTest, AChangeOnDiskIsReadAgain) {
  Put(path, "[PC]\r\nNAVIGATOR=firefox\r\n");
  EXPECT_EQ(CString("firefox"), GetProfileString("PC", "NAVIGATOR"));
  // The new text differs in length as well as in content.
  Put(path, "[PC]\r\nNAVIGATOR=lynx-browser\r\n");
  EXPECT_EQ(CString("lynx-browser"), GetProfileString("PC", "NAVIGATOR"));
  std::filesystem::remove(path);
  EXPECT_EQ(CString("none"), GetProfileString("PC", "NAVIGATOR", "none"));
}

TEST(ProfileName, DefaultsToTheModuleNameInTheProgramFolderAndWritesToTheDataFolder) {
  TempDir tmp;
  std::filesystem::create_directories(tmp.file("prog"));
  Paths::SetProgramFolder(tmp.file("prog").c_str());
  Paths::SetDataFolder(tmp.file("data").c_str());
  SetProfileName("");
  EXPECT_EQ(Paths::AppFolder() + Paths::ModuleName() + ".ini", GetProfileName());
  EXPECT_EQ(CString("platform_tests"), Paths::ModuleName());
  // A profile shipped with the program is read, and the change goes to the data folder.
  Put(tmp.file("prog/platform_tests.ini"), "[PC]\r\nNAVIGATOR=firefox\r\n");
  EXPECT_EQ(CString("firefox"), GetProfileString("PC", "NAVIGATOR"));
  ASSERT_TRUE(WriteProfileString("PC", "NAVIGATOR", "chrome"));
  // The test creates only prog, so the data folder has to come from the calls themselves.
  EXPECT_EQ("[PC]\r\nNAVIGATOR=chrome\r\n", Slurp(tmp.file("data/platform_tests.ini")));
  EXPECT_EQ("[PC]\r\nNAVIGATOR=firefox\r\n", Slurp(tmp.file("prog/platform_tests.ini")));
  Paths::SetProgramFolder("");
  Paths::SetDataFolder("");
}
