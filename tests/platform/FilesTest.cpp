/*
 * Checks the layer that lets Windows-style paths work on a Linux disk. Paths turns backslash names
 * in Windows-1252 into native UTF-8 names, and Files and the CFile classes open, list, copy and
 * remove through them. Files under the program folder have a second home: writes go to the data
 * folder, and reads look there first. The folder tests set both folders through process-wide
 * settings, and compare the results with the raw bytes on disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "tests/support/TestSupport.h"

namespace {

// Reads with the standard library, not with the code under test, and in binary so that line ends
// show as stored. A missing file reads as an empty text.
std::string Slurp(const std::string& native) {
  std::ifstream in(native, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const std::string& native, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(native).parent_path());
  std::ofstream(native, std::ios::binary) << bytes;
}

// A program folder and a data folder of their own for each test.
class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program = tmp.path() + "/prog/";
    data = tmp.path() + "/data/";
    // Only the program folder is made; the data folder is left to the code that first writes
    // there.
    std::filesystem::create_directories(program);
    Paths::SetProgramFolder(program.c_str());
    Paths::SetDataFolder(data.c_str());
  }
  void TearDown() override {
    // The folders outlive the fixture as global settings, so they are cleared to keep later tests
    // from using this one's paths.
    Paths::SetProgramFolder("");
    Paths::SetDataFolder("");
  }
  // AppFolder already ends with a backslash, so the argument must start without one.
  CString App(const char* rest) const { return Paths::AppFolder() + rest; }

  TempDir tmp;
  std::string program, data;
};

}  // namespace

// The drive letter is dropped, even from a relative "d:resEx", doubled backslashes become one
// slash, and a trailing slash stays.
TEST(PathMapping, SystemPathsToLinuxAndBack) {
  struct Case {
    const char* system;
    const char* native;
  } cases[] = {
      {"C:\\Prog\\Edition\\liste.ini", "/Prog/Edition/liste.ini"},
      {"\\opt\\nivalo\\\\Etat\\res.lyt", "/opt/nivalo/Etat/res.lyt"},
      {".\\Scenario\\tirage.lua", "./Scenario/tirage.lua"},
      {"/already/linux/", "/already/linux/"},
      {"d:resEx\\logo.png", "resEx/logo.png"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.native, Paths::ToNative(c.system)) << c.system;
  // Names go to UTF-8 on disk and come back as Windows-1252.
  EXPECT_EQ("/tmp/R\xC3\xA9sultats", Paths::ToNative("\\tmp\\Résultats"_w));
  EXPECT_EQ(CString("\\tmp\\Résultats\\"_w), Paths::FromNative("/tmp/R\xC3\xA9sultats/"));
}

// Run in a child started by a relative name: the program folder found after
// the current folder changed must still be the program's own.
TEST(ProgramFolder, DISABLED_ChildPrintsItsProgramFolderAfterLeavingItsFolder) {
  TempDir elsewhere;
  ASSERT_EQ(0, chdir(elsewhere.path().c_str()));
  // Clears any folder set by hand, so that the program has to find its own.
  Paths::SetProgramFolder("");
  std::printf("program-folder=%s\n", Paths::ProgramFolder().c_str());
}

TEST(ProgramFolder, DoesNotDependOnTheNameTheProgramWasStartedBy) {
  namespace fs = std::filesystem;
  fs::path self = fs::read_symlink("/proc/self/exe");
  // The child is started as "./name" from its own folder, so a folder worked out from that name
  // after the chdir would be wrong.
  std::string command = "cd '" + self.parent_path().string() + "' && ./" + self.filename().string() +
                        " --gtest_also_run_disabled_tests"
                        " --gtest_filter=ProgramFolder.DISABLED_ChildPrintsItsProgramFolderAfterLeavingItsFolder";
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string out;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, child)) out.append(buffer, n);
  // pclose waits for the child and gives its exit status; 0 means that the disabled test passed
  // there.
  ASSERT_EQ(0, pclose(child)) << out;
  // The child also prints the test framework's lines, so its line is searched for. The closing
  // "/\n" makes sure the path ends there.
  EXPECT_NE(out.find("program-folder=" + self.parent_path().string() + "/\n"), std::string::npos) << out;
}

TEST_F(FolderTest, AppFolderIsTheProgramFolderWithATrailingBackslash) {
  CString app = Paths::AppFolder();
  EXPECT_EQ(Paths::FromNative(program), app);
  EXPECT_EQ('\\', app[app.GetLength() - 1]);
  EXPECT_EQ(program, Paths::ForReading(app));
}

TEST_F(FolderTest, ProgramFilesAreFoundRegardlessOfCase) {
  Put(program + "Edition/Liste.INI", "prog");
  EXPECT_TRUE(Files::FileExists(App("edition\\liste.ini")));
  // The result carries the names as spelt on disk, since Linux would not open the other spelling.
  EXPECT_EQ(program + "Edition/Liste.INI", Paths::ForReading(App("EDITION\\LISTE.ini")));
  std::string bytes;
  ASSERT_TRUE(Files::ReadAll(App("Edition\\liste.ini"), bytes));
  EXPECT_EQ("prog", bytes);
  EXPECT_FALSE(Files::FileExists(App("Edition\\autre.ini")));
}

TEST_F(FolderTest, WritesGoToTheDataFolderWhichThenWins) {
  Put(program + "Edition/Liste.INI", "prog");
  // The file is asked for in small letters but lands as "Edition/Liste.INI", so a later search
  // finds one name in both folders.
  ASSERT_TRUE(Files::WriteAll(App("edition\\liste.ini"), "mine"));
  // The data folder mirrors the program folder's names.
  EXPECT_EQ("mine", Slurp(data + "Edition/Liste.INI"));
  EXPECT_EQ("prog", Slurp(program + "Edition/Liste.INI"));
  std::string bytes;
  ASSERT_TRUE(Files::ReadAll(App("Edition\\Liste.ini"), bytes));
  EXPECT_EQ("mine", bytes);

  // Appending to a program file starts from its contents.
  Put(program + "Etat/journal.txt", "a\r\n");
  {
    // The block closes the file before its bytes are compared. Opening with modeNoTruncate first
    // brings the program's "a\r\n" into the data folder, so the new line goes after it and the
    // program's file stays unchanged.
    CStdioFile f;
    ASSERT_TRUE(f.Open(App("Etat\\journal.txt"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    f.SeekToEnd();
    f.WriteString("b\n");
  }
  EXPECT_EQ("a\r\nb\r\n", Slurp(data + "Etat/journal.txt"));

  // A folder that exists in neither place is not made by writing a file into it.
  EXPECT_FALSE(Files::WriteAll(App("Nulle\\part.txt"), "x"));
  EXPECT_TRUE(Files::CreateFolder(App("TMP")));
  EXPECT_TRUE(std::filesystem::is_directory(data + "TMP"));
  // A folder that already exists counts as a failure, so a caller cannot take false to mean that
  // the folder is missing.
  EXPECT_FALSE(Files::CreateFolder(App("TMP")));
  EXPECT_TRUE(Files::WriteAll(App("TMP\\sauve.txt"), "x"));
}

TEST_F(FolderTest, ListingsMergeBothFoldersAndComeSorted) {
  Put(program + "Etat/b.LYT", "p");
  Put(program + "Etat/A.lyt", "p");
  Put(program + "Etat/c.txt", "p");
  Put(program + "Etat/sous/x.lyt", "p");
  Put(data + "Etat/a2.lyt", "d");
  Put(data + "Etat/B.lyt", "dd");  // the user's copy of b.LYT
  std::vector<Files::FolderEntry> all = Files::List(App("Etat\\*.lyt"));
  std::vector<std::string> names;
  for (const auto& e : all) names.push_back(e.name.str());
  // The order ignores case, and b.LYT and B.lyt count as one file. The entry is the data folder's:
  // its size is 2, for "dd", not 1.
  EXPECT_EQ((std::vector<std::string>{"A.lyt", "a2.lyt", "B.lyt"}), names);
  ASSERT_EQ(3u, all.size());
  EXPECT_EQ(App("Etat\\B.lyt"), all[2].path);
  EXPECT_EQ(2, all[2].size);

  std::vector<Files::FolderEntry> everything = Files::List(App("Etat"));
  // A.lyt, a2.lyt, B.lyt, c.txt and the folder sous; what lies inside sous is not listed.
  ASSERT_EQ(5u, everything.size());
  EXPECT_EQ("sous", everything[4].name);
  EXPECT_TRUE(everything[4].isFolder);
  // As on Windows, "*.*" also takes names without a dot, such as sous.
  EXPECT_EQ(5u, Files::List(App("Etat\\*.*")).size());
  EXPECT_TRUE(Files::List(App("Absent\\*")).empty());
}

// Names that are not sound UTF-8, or that hold a backslash, never list as
// the path of another file.
TEST_F(FolderTest, ListedNamesNeverNameAnotherFile) {
  Put(program + "Etat/a/b.txt", "inner");
  Put(program + "Etat/a\xC0\xAF" "b.txt", "odd");
  Put(program + "Etat/c\\d.txt", "odd");
  Put(program + "Etat/c/d.txt", "inner");
  std::vector<std::string> names;
  for (const auto& e : Files::List(App("Etat"))) {
    names.push_back(e.name.str());
    std::string bytes;
    // Reading may fail for an odd name; what must not happen is that it opens the inner file. Read
    // leniently, the bytes C0 AF would give "a/b.txt".
    if (!e.isFolder && Files::ReadAll(e.path, bytes)) { EXPECT_NE("inner", bytes) << e.name.str(); }
  }
  // The name "c\d.txt" is left out altogether, because its backslash would turn into a folder
  // separator when the path is used.
  EXPECT_EQ((std::vector<std::string>{"a", "a??b.txt", "c"}), names);
}

TEST(Wildcards, MatchRegardlessOfCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"Liste.INI", "*.ini", true},   {"liste.ini.bak", "*.ini", false}, {"a.lyt", "?.lyt", true},
      {"ab.lyt", "?.lyt", false},     {"Ré.txt", "RÉ*", true},          {"", "*", true},
      {"abc", "a*b*c", true},         {"abcb", "a*c", false},            {"x", "", false},
  };
  // Both sides become Windows-1252 first, so é is one byte and folds to É. The pattern must cover
  // the whole name: "a*c" does not match "abcb".
  for (const Case& c : cases)
    EXPECT_EQ(c.match, Files::MatchesPattern(CString(cp1252::FromUtf8(c.name)), CString(cp1252::FromUtf8(c.pattern))))
        << c.name << " " << c.pattern;
}

TEST(TextFiles, WriteCrLfAndReadEitherLineEnd) {
  TempDir tmp;
  CString path = tmp.file("t.txt").c_str();
  {
    // Text mode writes "\n" as "\r\n" but does not double the return of a "\r\n" already there;
    // typeBinary writes the bytes as given.
    CStdioFile f(path, CFile::modeCreate | CFile::modeWrite);
    f.WriteString("un\ndeux\r\n");
    f.WriteString("trois\n");
  }
  EXPECT_EQ("un\r\ndeux\r\ntrois\r\n", Slurp(path.str()));
  {
    CStdioFile f(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    f.WriteString("a\nb\r\n\nlast");
  }
  EXPECT_EQ("a\nb\r\n\nlast", Slurp(path.str()));

  CStdioFile f(path, CFile::modeRead);
  CString line;
  std::vector<std::string> lines;
  while (f.ReadString(line)) lines.push_back(line.str());
  // Reading into a CString drops either line end, keeps the empty line and still gives the last
  // line, which has none.
  EXPECT_EQ((std::vector<std::string>{"a", "b", "", "last"}), lines);

  f.SeekToBegin();
  char buf[8];
  // The buffer form keeps the line end, always as a bare "\n": "b\r\n" comes back as "b\n".
  ASSERT_NE(nullptr, f.ReadString(buf, sizeof buf));
  EXPECT_STREQ("a\n", buf);
  ASSERT_NE(nullptr, f.ReadString(buf, sizeof buf));
  EXPECT_STREQ("b\n", buf);
}

TEST(TextFiles, OpenFailuresAreReported) {
  TempDir tmp;
  CFile f;
  CFileException error;
  EXPECT_FALSE(f.Open(tmp.file("absent.txt").c_str(), CFile::modeRead, &error));
  EXPECT_EQ(ENOENT, error.m_errno);
  // Writing without modeCreate needs an existing file; a folder is no file.
  EXPECT_FALSE(f.Open(tmp.file("absent.txt").c_str(), CFile::modeWrite));
  // Linux lets a folder be opened for reading, so Open has to refuse it itself.
  EXPECT_FALSE(f.Open(tmp.path().c_str(), CFile::modeRead));
  // A constructor cannot return false, so the same failure arrives as an exception.
  EXPECT_THROW(CStdioFile(tmp.file("absent.txt").c_str(), CFile::modeRead), CFileException);
}

TEST(TextFiles, ReadErrorsAreNoSuccess) {
  // The process's own memory file opens but cannot be read at offset 0.
  CFile f;
  ASSERT_TRUE(f.Open("/proc/self/mem", CFile::modeRead | CFile::typeBinary));
  char buffer[16];
  EXPECT_THROW(f.Read(buffer, sizeof buffer), CFileException);
  // The old contents must go on failure, or a caller could take them for what was read.
  std::string bytes = "old";
  EXPECT_FALSE(Files::ReadAll("/proc/self/mem", bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST(FileOperations, RenameCopyAndRemoveFollowThePlatform) {
  TempDir tmp;
  CString a = tmp.file("a.txt").c_str(), b = tmp.file("b.txt").c_str(), sub = tmp.file("sub").c_str();
  ASSERT_TRUE(Files::WriteAll(a, "A"));
  ASSERT_TRUE(Files::WriteAll(b, "B"));
  // The system's rename would silently replace b.txt, so the target has to be checked first.
  EXPECT_FALSE(Files::Rename(a, b));  // the target exists
  // The last argument set to true forbids overwriting; with false the copy replaces "B" by "A".
  EXPECT_FALSE(Files::Copy(a, b, true));
  EXPECT_TRUE(Files::Copy(a, b, false));
  std::string bytes;
  ASSERT_TRUE(Files::ReadAll(b, bytes));
  EXPECT_EQ("A", bytes);
  EXPECT_TRUE(Files::RemoveFile(b));
  EXPECT_TRUE(Files::Rename(a, b));
  EXPECT_FALSE(Files::Exists(a));
  EXPECT_EQ(1, Files::FileSize(b));
  // -1 marks a missing file, since 0 is the size of an empty one.
  EXPECT_EQ(-1, Files::FileSize(a));

  EXPECT_TRUE(Files::CreateFolder(sub));
  EXPECT_TRUE(Files::FolderExists(sub));
  EXPECT_FALSE(Files::FileExists(sub));
  // The folder is still empty here, and the C library's remove would delete an empty folder, so
  // refusing takes a check of its own.
  EXPECT_FALSE(Files::RemoveFile(sub));
  ASSERT_TRUE(Files::WriteAll(sub + "\\f", ""));
  EXPECT_FALSE(Files::RemoveFolder(sub));  // not empty
  // CreateFolder makes one level and fails because x and y are missing; CreateFolders makes the
  // whole chain.
  EXPECT_FALSE(Files::CreateFolder(CString(tmp.file("x\\y\\z").c_str())));
  EXPECT_TRUE(Files::CreateFolders(CString(tmp.file("x\\y\\z").c_str())));
}
