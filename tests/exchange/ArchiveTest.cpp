// The archive reader: every entry in its order with its whole name, however
// long, and the bytes of the plain ones.
#include "exchange/Archive.h"

#include <minizip/zip.h>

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

}  // namespace
