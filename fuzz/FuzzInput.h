// The input of a fuzz harness as the system's texts.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/CString.h"

// The input cut at its first NUL, as the interfaces that take C texts read it.
inline CString InputText(const uint8_t* data, size_t size) {
  size_t n = 0;
  while (n < size && data[n] != 0) ++n;
  return CString(reinterpret_cast<const char*>(data), static_cast<int>(n));
}

// The input's lines (cut at "\n"), for harnesses that take several texts:
// missing lines are empty.
inline std::vector<CString> InputLines(const uint8_t* data, size_t size, size_t count) {
  const CString text = InputText(data, size);
  std::vector<CString> lines;
  int start = 0;
  while (lines.size() + 1 < count) {
    const int end = text.Find('\n', start);
    if (end < 0) break;
    lines.push_back(text.Mid(start, end - start));
    start = end + 1;
  }
  lines.push_back(text.Mid(start));
  lines.resize(count);
  return lines;
}

// A scratch folder of the harness's own, in memory where there is one
// (every input is written as a file), removed when the harness ends. Made
// at the first call; `name` tells the harnesses' folders apart.
inline const std::string& FuzzFolder(const char* name) {
  static std::string folder;
  if (folder.empty()) {
    const std::filesystem::path base =
        access("/dev/shm", W_OK) == 0 ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    std::string pattern = (base / (std::string("nivalo-fuzz-") + name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
  }
  return folder;
}
