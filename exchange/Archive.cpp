#include "exchange/Archive.h"

#include <minizip/unzip.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "exchange/Echange.h"
#include "frame/SharedHelpers.h"
#include "platform/Clock.h"
#include "platform/DataFormat.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/cp1252.h"

namespace {

// Where an entry's bytes go: opened for a plain entry, given its bytes in
// pieces, closed with whether it was read whole.
struct EntrySink {
  std::function<bool(ArchiveEntry&)> open;
  std::function<bool(ArchiveEntry&, const char*, size_t)> write;
  std::function<void(ArchiveEntry&, bool)> close;
};

bool VisitArchive(const char* path, uint64_t most, std::vector<ArchiveEntry>& entries, const EntrySink& sink) {
  entries.clear();
  unzFile zip = path ? unzOpen64(Paths::ForReading(path).c_str()) : nullptr;
  if (!zip) return false;
  unz_global_info64 global;
  if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
    unzClose(zip);
    return false;
  }
  int rc = global.number_entry == 0 ? UNZ_END_OF_LIST_OF_FILE : unzGoToFirstFile(zip);
  for (; rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    ArchiveEntry entry;
    unz_file_info64 info;
    // The name's length first: the library does not end a name that fills
    // the buffer it is given.
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
      entries.push_back(entry);
      continue;
    }
    std::string name(info.size_filename, '\0');
    if (!name.empty() &&
        unzGetCurrentFileInfo64(zip, &info, &name[0], info.size_filename, nullptr, 0, nullptr, 0) != UNZ_OK) {
      entries.push_back(entry);
      continue;
    }
    // A NUL inside the name ends it, as it did for the C text.
    name.resize(std::strlen(name.c_str()));
    entry.name = cp1252::FromUtf8(name.c_str());
    entry.plain = IsBaseFileName(entry.name);
    // The declared size first, then the bytes as they come: the header may lie.
    entry.tooLarge = entry.plain && info.uncompressed_size > most;
    if (entry.plain && !entry.tooLarge && unzOpenCurrentFile(zip) == UNZ_OK) {
      if (!sink.open(entry)) {
        unzCloseCurrentFile(zip);
        entries.push_back(std::move(entry));
        continue;
      }
      char buffer[65536];
      uint64_t total = 0;
      bool written = true;
      int n;
      while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
        total += static_cast<uint64_t>(n);
        if (total > most) {
          entry.tooLarge = true;
          break;
        }
        if (!(written = sink.write(entry, buffer, static_cast<size_t>(n)))) break;
      }
      // The checksum is checked when the entry is closed after its last byte.
      const int closed = unzCloseCurrentFile(zip);
      entry.read = n == 0 && written && !entry.tooLarge && closed == UNZ_OK;
      sink.close(entry, entry.read);
    }
    entries.push_back(std::move(entry));
  }
  unzClose(zip);
  return rc == UNZ_END_OF_LIST_OF_FILE;
}

}  // namespace

bool ReadArchive(const char* path, std::vector<ArchiveEntry>& entries, uint64_t most) {
  EntrySink memory;
  memory.open = [](ArchiveEntry&) { return true; };
  memory.write = [](ArchiveEntry& e, const char* bytes, size_t n) {
    e.bytes.append(bytes, n);
    return true;
  };
  memory.close = [](ArchiveEntry& e, bool whole) {
    if (!whole) std::string().swap(e.bytes);
  };
  return VisitArchive(path, most, entries, memory);
}

bool ExtractArchive(const char* path, const CString& folder, std::vector<ArchiveEntry>& entries, uint64_t most) {
  std::FILE* out = nullptr;
  EntrySink files;
  files.open = [&](ArchiveEntry& e) {
    e.path = folder + e.name;
    out = std::fopen(Paths::ForWriting(e.path).c_str(), "wb");
    if (!out) e.path.Empty();
    return out != nullptr;
  };
  files.write = [&](ArchiveEntry&, const char* bytes, size_t n) { return std::fwrite(bytes, 1, n, out) == n; };
  files.close = [&](ArchiveEntry& e, bool whole) {
    const bool closed = std::fclose(out) == 0;
    out = nullptr;
    if (whole && closed) return;
    e.read = false;
    Files::RemoveFile(e.path);
    e.path.Empty();
  };
  return VisitArchive(path, most, entries, files);
}

CString TooLargeEntry(const ArchiveEntry& entry, uint64_t most) {
  return "Entrée d'archive refusée : "_w + entry.name +
         FormatUInt(" dépasse %-lu Mo"_w, static_cast<uint32_t>(most >> 20));
}

CString NewExtractionFolder() {
  const CString folder =
      GetAppFolder() + "TMP\\liste" + FormatUInt("%-lu", static_cast<uint32_t>(Clock::TickCount())) + "\\";
  Files::CreateFolders(folder);
  return folder;
}
