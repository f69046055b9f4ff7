// What the tests of every folder share.
#pragma once

#include <gtest/gtest.h>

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
