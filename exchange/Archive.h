// The entries of a ZIP archive, read whole into memory. Entry names come
// from whoever made the archive: each says whether it is a plain file name,
// and only those are read.
#pragma once

#include <string>
#include <vector>

#include "platform/CString.h"

struct ArchiveEntry {
  CString name;        // as the archive names it, in Windows-1252
  bool plain = false;  // a file name without folder, drive or ".."
  bool read = false;   // its bytes read whole and their checksum right
  std::string bytes;
};

// Every entry of the archive in its order; false when the file cannot be
// opened as an archive or its list of entries is broken.
bool ReadArchive(const char* path, std::vector<ArchiveEntry>& entries);

// A new folder for the entries of one archive: "liste" and the tick count
// in the program's TMP folder, made, its path ending with a separator.
CString NewExtractionFolder();
