// ZIP archives from outside (the calendar, the federation's lists, the
// licensees' update): the input is the archive file. Every entry is listed,
// only plain file names are read, and none is read whole without its
// checksum right.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exchange/Archive.h"
#include "exchange/Echange.h"

namespace {

std::string g_folder;

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(g_folder, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A folder in memory where there is one: every input is written as a file.
  const std::filesystem::path base =
      access("/dev/shm", W_OK) == 0 ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  std::string pattern = (base / "nivalo-fuzz-zip-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  g_folder = pattern;
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = g_folder + "/liste.zip";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::vector<ArchiveEntry> entries;
  ReadArchive(path.c_str(), entries);
  for (const ArchiveEntry& entry : entries) {
    if (entry.plain != IsBaseFileName(entry.name)) std::abort();
    if (!entry.plain && (entry.read || !entry.bytes.empty())) std::abort();
  }
  std::remove(path.c_str());
  return 0;
}
