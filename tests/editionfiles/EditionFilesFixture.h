// A program folder of its own for the edition-file tests, with its
// "Edition\" folder, and files written into it by each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frame/SharedHelpers.h"
#include "platform/Paths.h"
#include "platform/cp1252.h"
#include "tests/support/TestSupport.h"

class ProgramFolder {
 public:
  ProgramFolder() {
    std::filesystem::create_directories(m_dir.file("Edition"));
    SetAppFolder(m_dir.path().c_str());
    Paths::SetDataFolder(m_dir.path().c_str());
  }
  ~ProgramFolder() {
    SetAppFolder("");
    Paths::SetDataFolder("");
  }
  // Writes a file of the program folder (relative Linux path), the UTF-8
  // text of the test in Windows-1252 as the system's files are.
  void Write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(m_dir.file(name)).parent_path());
    std::ofstream(m_dir.file(name), std::ios::binary) << cp1252::FromUtf8(text);
  }
  // The system's path of a file of the program folder.
  CString Path(const std::string& name) const {
    CString p = GetAppFolder() + name.c_str();
    p.Replace('/', '\\');
    return p;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(m_dir.file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  TempDir m_dir;
};
