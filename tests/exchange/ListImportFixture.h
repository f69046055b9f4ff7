// What the tests of the federation's data file imports share: the results
// fixture's database, a folder of files written by the test (or copied from
// tests/fixtures/lists), the job's lines, and values read back.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "frame/SharedHelpers.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "tests/exchange/ExchangeFixture.h"

class ListImportTest : public ExchangeDbTest {
 protected:
  void SetUp() override {
    ExchangeDbTest::SetUp();
    SetProfileName(CString(m_dir.file("nivalo_dll.ini")));
  }

  // A file of tests/fixtures/lists copied into the test's folder.
  std::string Fixture(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(Files::ReadAll(FixturePath("lists/" + name).c_str(), bytes)) << name;
    return File(bytes, name);
  }

  // The files of tests/fixtures/lists copied, then the rows the test starts from.
  void Prepare(const std::vector<const char*>& fixtures, const std::vector<std::string>& rows) {
    if (IsSkipped() || HasFatalFailure()) return;
    for (const char* f : fixtures) Fixture(f);
    Run(rows);
  }

  // A file of that text refused with that line (its start); the caller
  // then checks that nothing changed.
  void ExpectRefused(const std::string& text, const std::string& line) {
    EXPECT_FALSE(Import(File(text, "bad.txt"))) << text;
    EXPECT_TRUE(Logged(line)) << text << "\n" << Joined();
  }

  // Imports an exchange file; its lines in m_lines.
  bool Import(const std::string& path) {
    CImportation job(nullptr, &base());
    const bool ok = job.ImportFile(path.c_str());
    m_lines = JobLines(job);
    return ok;
  }
  // True when a line of the last import begins with the text.
  bool Logged(const std::string& start) const {
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  }
  std::string Joined() const {
    std::string all;
    for (const std::string& l : m_lines) all += l + "\n";
    return all;
  }

  std::vector<std::string> m_lines;
};
