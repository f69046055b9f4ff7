// What the tests of the federation's data file imports share: the results
// fixture's database, a folder of files written by the test (or copied from
// tests/fixtures/lists), the job's lines, and values read back.
#pragma once

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "exchange/Echange.h"
#include "frame/SharedHelpers.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/cp1252.h"
#include "tests/results/ResultsFixture.h"
#include "tests/support/TestSupport.h"

// The system's text of a message written here in UTF-8.
inline std::string W(const char* utf8) { return cp1252::FromUtf8(utf8); }

class ListImportTest : public ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    SetProfileName(CString(m_dir.file("nivalo_dll.ini")));
  }

  // A file of the test's folder (its text taken as Windows-1252 bytes).
  std::string File(const std::string& name, const std::string& text) {
    const std::string path = m_dir.file(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // A file of tests/fixtures/lists copied into the test's folder.
  std::string Fixture(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(Files::ReadAll(FixturePath("lists/" + name).c_str(), bytes)) << name;
    return File(name, bytes);
  }

  // The job's lines as texts, "!" before an error line.
  static std::vector<std::string> Lines(const CImportation& job) {
    std::vector<std::string> lines;
    if (job.GetProgress())
      for (const JobLine& l : job.GetProgress()->GetLines()) lines.push_back((l.IsError() ? "!" : "") + l.text.str());
    return lines;
  }
  // Imports an exchange file; its lines in m_lines.
  bool Import(const std::string& path) {
    CImportation job(nullptr, &base());
    const bool ok = job.ImportFile(path.c_str());
    m_lines = Lines(job);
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

  // The first column of every row of the query, joined by "|".
  std::string Values(const std::string& sql) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(sql.c_str()));
    std::string out;
    for (int r = 0; t && r < t->GetNbRows(); ++r) out += (r ? "|" : "") + t->GetStringAt(0, r).str();
    return out;
  }
  int Count(const std::string& table, const std::string& where = "") {
    return std::atoi(Values("Select count(*) From " + table + (where.empty() ? "" : " Where " + where)).c_str());
  }

  TempDir m_dir;
  std::vector<std::string> m_lines;
};
