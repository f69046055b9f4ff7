// The archive reader: every entry in its order with its whole name, however
// long, and the bytes of the plain ones.
#include "exchange/Archive.h"

#include <minizip/zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp1252.h"
#include "tests/support/TestSupport.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

std::string Zip(const TempDir& dir, const Entries& entries) {
  const std::string path = dir.file("liste.zip");
  zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  EXPECT_NE(zip, nullptr);
  for (const auto& e : entries) {
    zip_fileinfo info{};
    EXPECT_EQ(zipOpenNewFileInZip(zip, e.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6),
              ZIP_OK);
    zipWriteInFileInZip(zip, e.second.data(), static_cast<unsigned>(e.second.size()));
    zipCloseFileInZip(zip);
  }
  zipClose(zip, nullptr);
  return path;
}

TEST(Archive, NamesOfAnyLengthAreReadWhole) {
  TempDir dir;
  // Around the length of the buffer the names were once read into, and far past it.
  Entries entries;
  for (size_t length : {1u, 511u, 512u, 513u, 4000u, 65535u})
    entries.emplace_back(std::string(length - 1, 'n') + "x", "contenu " + std::to_string(length));
  entries.emplace_back("../liste.txt", "dehors");
  const std::string path = Zip(dir, entries);

  std::vector<ArchiveEntry> read;
  ASSERT_TRUE(ReadArchive(path.c_str(), read));
  ASSERT_EQ(read.size(), entries.size());
  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    SCOPED_TRACE(entries[i].first.size());
    EXPECT_EQ(read[i].name.str(), entries[i].first);
    EXPECT_TRUE(read[i].plain);
    EXPECT_TRUE(read[i].read);
    EXPECT_EQ(read[i].bytes, entries[i].second);
  }
  EXPECT_EQ(read.back().name.str(), "../liste.txt");
  EXPECT_FALSE(read.back().plain);
  EXPECT_TRUE(read.back().bytes.empty());
}

TEST(Archive, ANameInUtf8ComesBackInWindows1252) {
  TempDir dir;
  const std::string path = Zip(dir, {{"Vall\xC3\xA9" "e.txt", "x"}});
  std::vector<ArchiveEntry> read;
  ASSERT_TRUE(ReadArchive(path.c_str(), read));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].name, "Vallée.txt"_w);
}

// An entry past the bound is refused by both readers and leaves nothing:
// neither its bytes in memory nor a file; the entries within it are read.
TEST(Archive, AnEntryPastTheBoundIsRefusedAndLeavesNothing) {
  TempDir dir;
  const std::string big(1001, 'b');
  const std::string path = Zip(dir, {{"petit.txt", std::string(1000, 'p')}, {"gros.txt", big}});
  std::vector<ArchiveEntry> read;
  ASSERT_TRUE(ReadArchive(path.c_str(), read, 1000));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_TRUE(read[0].read);
  EXPECT_FALSE(read[0].tooLarge);
  EXPECT_EQ(read[0].bytes.size(), 1000u);
  EXPECT_FALSE(read[1].read);
  EXPECT_TRUE(read[1].tooLarge);
  EXPECT_TRUE(read[1].bytes.empty());
  EXPECT_EQ(TooLargeEntry(read[1], 1000u << 20), "Entrée d'archive refusée : gros.txt dépasse 1000 Mo"_w);

  const std::string folder = dir.file("x") + "/";
  std::filesystem::create_directory(folder);
  ASSERT_TRUE(ExtractArchive(path.c_str(), CString(folder), read, 1000));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_TRUE(read[0].read);
  EXPECT_EQ(read[0].path, CString(folder + "petit.txt"));
  EXPECT_TRUE(read[1].tooLarge);
  EXPECT_TRUE(read[1].path.IsEmpty());
  EXPECT_TRUE(std::filesystem::exists(folder + "petit.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder + "gros.txt"));
  // A file that is no archive.
  EXPECT_FALSE(ExtractArchive(dir.file("x/petit.txt").c_str(), CString(folder), read));
}

}  // namespace
