#include "exchange/Archive.h"

#include <minizip/unzip.h>

#include <cstring>
#include <string>

#include "exchange/Echange.h"
#include "frame/SharedHelpers.h"
#include "platform/Clock.h"
#include "platform/DataFormat.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/cp1252.h"

bool ReadArchive(const char* path, std::vector<ArchiveEntry>& entries) {
  entries.clear();
  unzFile zip = path ? unzOpen(Paths::ForReading(path).c_str()) : nullptr;
  if (!zip) return false;
  unz_global_info global;
  if (unzGetGlobalInfo(zip, &global) != UNZ_OK) {
    unzClose(zip);
    return false;
  }
  int rc = global.number_entry == 0 ? UNZ_END_OF_LIST_OF_FILE : unzGoToFirstFile(zip);
  for (; rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    ArchiveEntry entry;
    unz_file_info info;
    // The name's length first: the library does not end a name that fills
    // the buffer it is given.
    if (unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
      entries.push_back(entry);
      continue;
    }
    std::string name(info.size_filename, '\0');
    if (!name.empty() &&
        unzGetCurrentFileInfo(zip, &info, &name[0], info.size_filename, nullptr, 0, nullptr, 0) != UNZ_OK) {
      entries.push_back(entry);
      continue;
    }
    // A NUL inside the name ends it, as it did for the C text.
    name.resize(std::strlen(name.c_str()));
    entry.name = cp1252::FromUtf8(name.c_str());
    entry.plain = IsBaseFileName(entry.name);
    if (entry.plain && unzOpenCurrentFile(zip) == UNZ_OK) {
      char buffer[65536];
      int n;
      while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) entry.bytes.append(buffer, n);
      // The checksum is checked when the entry is closed after its last byte.
      const int closed = unzCloseCurrentFile(zip);
      entry.read = n == 0 && closed == UNZ_OK;
    }
    entries.push_back(std::move(entry));
  }
  unzClose(zip);
  return rc == UNZ_END_OF_LIST_OF_FILE;
}

CString NewExtractionFolder() {
  const CString folder =
      GetAppFolder() + "TMP\\liste" + FormatUInt("%-lu", static_cast<uint32_t>(Clock::TickCount())) + "\\";
  Files::CreateFolders(folder);
  return folder;
}
