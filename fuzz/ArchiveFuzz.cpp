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
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzFolder("zip");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzFolder("zip") + "/liste.zip";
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
