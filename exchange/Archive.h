// The entries of a ZIP archive, read into memory or streamed to files of a
// folder. Entry names come from whoever made the archive: each says whether
// it is a plain file name, and only those are read. An entry larger than a
// bound is refused, never read whole: a small archive may hold a huge one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/CString.h"

// The most bytes an entry may hold: a list or a licensee file is some
// megabytes.
constexpr uint64_t kMostArchiveEntryBytes = uint64_t{256} << 20;

struct ArchiveEntry {
  CString name;           // as the archive names it, in Windows-1252
  bool plain = false;     // a file name without folder, drive or ".."
  bool read = false;      // its bytes read whole and their checksum right
  bool tooLarge = false;  // past the bound: refused, nothing of it kept
  std::string bytes;      // read into memory (ReadArchive)
  CString path;           // written to this file (ExtractArchive)
};

// Every entry of the archive in its order; false when the file cannot be
// opened as an archive or its list of entries is broken.
bool ReadArchive(const char* path, std::vector<ArchiveEntry>& entries, uint64_t most = kMostArchiveEntryBytes);
// The same, each plain entry streamed to the folder under its name; an
// entry not read whole leaves no file.
bool ExtractArchive(const char* path, const CString& folder, std::vector<ArchiveEntry>& entries,
                    uint64_t most = kMostArchiveEntryBytes);
// The refusal of an entry past the bound, in French, without its end mark.
CString TooLargeEntry(const ArchiveEntry& entry, uint64_t most = kMostArchiveEntryBytes);

// A new folder for the entries of one archive: "liste" and the tick count
// in the program's TMP folder, made, its path ending with a separator.
CString NewExtractionFolder();
