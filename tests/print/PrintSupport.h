// What the print tests share: reading output back as a reader would, with
// poppler, qpdf, xmllint and xlrd, and the folder that keeps the files a
// person may open.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Runs a command, answers its standard output; the exit status in `status`.
inline std::string Capture(const std::string& command, int* status = nullptr) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    const int rc = pclose(p);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  } else if (status) {
    *status = -1;
  }
  return out;
}

inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The build folder's test-tmp, where outputs for a person are left.
inline std::string KeptOutput(const std::string& name, const std::string& subfolder = "print") {
  const char* dir = std::getenv("NIVALO_TEST_TMP");
  const std::string folder = std::string(dir ? dir : "/tmp") + "/" + subfolder;
  std::filesystem::create_directories(folder);
  return folder + "/" + name;
}

inline int PdfPageCount(const std::string& pdf) {
  const std::string info = Capture("pdfinfo " + Quoted(pdf) + " 2>/dev/null");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// "W x H pts" of the first page, as pdfinfo prints it.
inline std::string PdfPageSize(const std::string& pdf) {
  const std::string info = Capture("pdfinfo " + Quoted(pdf) + " 2>/dev/null");
  const size_t at = info.find("Page size:");
  if (at == std::string::npos) return std::string();
  size_t start = info.find_first_not_of(' ', at + 10);
  size_t end = info.find(" pts", start);
  return info.substr(start, end - start);
}

inline std::string PdfText(const std::string& pdf, const std::string& options = "-layout") {
  return Capture("pdftotext " + options + " " + Quoted(pdf) + " - 2>/dev/null");
}
