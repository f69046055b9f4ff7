#include "exchange/Archive.h"

#include <minizip/unzip.h>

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
    char name[512];
    unz_file_info info;
    if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
      entries.push_back(entry);
      continue;
    }
    entry.name = cp1252::FromUtf8(name);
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
