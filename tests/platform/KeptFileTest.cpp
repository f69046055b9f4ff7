// A kept file is written whole or not at all: the old file stays as it was
// on any failure, a kill or a full disk, and no temporary stays beside it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "platform/KeptFile.h"
#include "platform/Profile.h"
#include "tests/support/TestSupport.h"

namespace {

std::string Slurp(const std::string& native) {
  std::ifstream in(native, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const std::string& native, const std::string& bytes) { std::ofstream(native, std::ios::binary) << bytes; }

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(KeptFile, ReplacesTheFileWholeKeepingItsModeAndItsLink) {
  TempDir dir;
  const std::string target = dir.file("liste.pdf");
  Put(target, "ancien");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_EQ(symlink("liste.pdf", dir.file("lien.pdf").c_str()), 0);
  {
    KeptFile out(dir.file("lien.pdf").c_str(), CFile::typeText);
    ASSERT_TRUE(out.IsOpen()) << out.Error().GetString();
    out.File().WriteString("une\ndeux\n");
    EXPECT_EQ(Slurp(target), "ancien");  // nothing shows before the commit
    ASSERT_TRUE(out.Commit()) << out.Error().GetString();
  }
  EXPECT_EQ(Slurp(target), "une\r\ndeux\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("lien.pdf")));
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Names(dir.path()), (Strings{"lien.pdf", "liste.pdf"}));

  // A new file.
  ASSERT_TRUE(Files::WriteAll(dir.file("neuf.xml").c_str(), "<a/>"));
  EXPECT_EQ(Slurp(dir.file("neuf.xml")), "<a/>");
}

TEST(KeptFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  const std::string target = dir.file("export.xls");
  Put(target, "ancien");
  {
    KeptFile out(target.c_str());
    ASSERT_TRUE(out.IsOpen());
    out.File().WriteString("moitié");
  }  // never committed
  {
    KeptFile out(target.c_str());
    out.File().WriteString("moitié");
    out.Discard();
    EXPECT_FALSE(out.Commit());
  }
  EXPECT_FALSE(Files::WriteKept(target.c_str(), [](CStdioFile& f) {
    f.WriteString("moitié");
    return false;
  }));
  EXPECT_FALSE(Files::WriteKept(target.c_str(), [](CStdioFile& f) -> bool {
    f.WriteString("moitié");
    throw CFileException("x", EIO);
  }));
  EXPECT_EQ(Slurp(target), "ancien");
  EXPECT_EQ(Names(dir.path()), Strings{"export.xls"});

  // A folder in the way, a missing folder: refused, said.
  std::filesystem::create_directory(dir.file("dossier"));
  KeptFile folder(dir.file("dossier").c_str());
  EXPECT_FALSE(folder.IsOpen());
  EXPECT_FALSE(folder.Commit());
  EXPECT_NE(folder.Error().Find("création impossible"_w), -1) << folder.Error().GetString();
  KeptFile missing(dir.file("absent/x.pdf").c_str());
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_NE(missing.Error().Find("création impossible"_w), -1);
}

// A device is written as it is, never replaced by a regular file.
TEST(KeptFile, ADeviceIsWrittenInPlace) {
  KeptFile null("/dev/null");
  ASSERT_TRUE(null.IsOpen()) << null.Error().GetString();
  null.File().WriteString("rien");
  EXPECT_TRUE(null.Commit());
  struct stat st {};
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));

  KeptFile full("/dev/full");
  ASSERT_TRUE(full.IsOpen());
  full.File().WriteString("plein");
  EXPECT_FALSE(full.Commit());
  EXPECT_NE(full.Error().Find("écriture impossible"_w), -1) << full.Error().GetString();
}

TEST(KeptFile, AFullDiskLeavesTheOldFileAndNoTemporary) {
  SmallDisk disk(64 * 1024);
  if (!disk.ready()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const std::string target = disk.file("resultats.pdf");
  const std::string old(20 * 1024, 'a');
  Put(target, old);
  const std::string bigger(60 * 1024, 'b');
  KeptFile out(target.c_str());
  ASSERT_TRUE(out.IsOpen());
  bool failed = false;
  try {
    out.File().Write(bigger.data(), static_cast<unsigned>(bigger.size()));
  } catch (const CFileException& e) {
    failed = e.m_errno == ENOSPC;
  }
  failed = !out.Commit() || failed;
  EXPECT_TRUE(failed);
  EXPECT_NE(out.Error().Find("No space left"), -1) << out.Error().GetString();
  EXPECT_EQ(Slurp(target), old);
  EXPECT_EQ(Names(disk.path()), Strings{"resultats.pdf"});

  // The profile, on the same full disk.
  auto ini = IniDocument::Open(disk.file("ALPIN.INI").c_str());
  ASSERT_TRUE(ini->WriteString("A", "cle", "ancienne"));
  Put(disk.file("bouche-trou"), std::string(40 * 1024, 'x'));
  EXPECT_FALSE(ini->WriteString("A", "cle", std::string(30 * 1024, 'n').c_str()));
  EXPECT_EQ(Slurp(disk.file("ALPIN.INI")), "[A]\r\ncle=ancienne\r\n");
  EXPECT_EQ(Names(disk.path()), (Strings{"ALPIN.INI", "bouche-trou", "resultats.pdf"}));
}

// Killed at any moment, the writer leaves one generation whole. Beside it
// nothing stays but, when the kill falls between the temporary's naming and
// its rename (a few system calls), that temporary, which the next write of
// the file removes; a writer that names its temporary from the start leaves
// one at nearly every kill.
TEST(KeptFile, AWriterKilledAnywhereLeavesOneWholeFileAndNoTemporary) {
  TempDir dir;
  const std::string target = dir.file("ALPIN.INI.BAK");
  const std::string first(3 << 20, '1'), second(2 << 20, '2');
  Put(target, "ancien");
  int left = 0;
  for (int delay : {1, 5, 15, 40, 80, 120}) {
    SCOPED_TRACE(delay);
    int round = 0;
    ASSERT_TRUE(KillDuring([&] { Files::WriteAll(target.c_str(), ++round % 2 ? first : second); }, delay));
    const std::string now = Slurp(target);
    EXPECT_TRUE(now == "ancien" || now == first || now == second) << now.size() << " bytes";
    const std::vector<std::string> names = Names(dir.path());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], "ALPIN.INI.BAK");
    left += static_cast<int>(names.size()) - 1;
  }
  EXPECT_LE(left, 2);
  Put(dir.file("ALPIN.INI.BAK.tmp999999999"), "reste");  // no such process
  ASSERT_TRUE(Files::WriteAll(target.c_str(), "neuf"));
  EXPECT_EQ(Names(dir.path()), Strings{"ALPIN.INI.BAK"});
}
