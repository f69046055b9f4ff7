// What the tests of every folder share.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/UserInterface.h"

// A scripted user whose unexpected questions fail the running test.
class TestUser : public ScriptedUser {
 public:
  TestUser();
  // Fails the test when expected boxes were not shown.
  ~TestUser() override;
};

// A fresh, empty folder for one test, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// The path of a file under tests/fixtures.
std::string FixturePath(const std::string& name);

// A file system of `bytes` bytes of its own (a tmpfs mounted for the test),
// to fill up: a write past it fails as on a full disk. Where mounting is not
// allowed, ready() is false and the test skips.
class SmallDisk {
 public:
  explicit SmallDisk(size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool ready() const { return m_mounted; }
  const std::string& path() const { return m_dir.path(); }
  std::string file(const std::string& name) const { return m_dir.file(name); }

 private:
  TempDir m_dir;
  bool m_mounted = false;
};

// Runs `round` again and again in a child process, killed with SIGKILL
// `delayMs` milliseconds after its first round began; false when the child
// stopped by itself first.
bool KillDuring(const std::function<void()>& round, int delayMs);

// What a strict reader finds wrong with a PDF file: qpdf --check's
// findings, and each stream whose /Length does not end its data at the end
// of line before "endstream". Empty when nothing is wrong.
std::string PdfStructureFaults(const std::string& pdf);
