// What the exchange tests on a competition database share: the system's
// text of a message written here in UTF-8, the results fixture's database
// with a folder of files written by the test, and rows read back as texts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "exchange/Echange.h"
#include "platform/cp1252.h"
#include "tests/results/ResultsFixture.h"
#include "tests/support/TestSupport.h"

inline std::string W(const char* utf8) { return cp1252::FromUtf8(utf8); }

// Every row of every table of the base's schema, each table's rows sorted,
// as text: what "the base as it was" compares, on any engine.
inline std::string DumpBase(CBase& base, CSqlEngine& engine) {
  std::string all;
  for (int i = 0; i < base.GetSize(); ++i) {
    const std::string name = base.GetTableAt(i)->GetName().str();
    std::unique_ptr<CSqlTable> rows(engine.SelectTable(("Select * From " + name).c_str()));
    std::vector<std::string> lines;
    for (int r = 0; rows && r < rows->GetNbRows(); ++r) lines.push_back(rows->GetRowText(r).str());
    std::sort(lines.begin(), lines.end());
    all += "[" + name + "]\n";
    for (const std::string& line : lines) all += line + "\n";
  }
  return all;
}

class ExchangeDbTest : public ResultsTest {
 protected:
  // A file of the test's folder, its text taken as Windows-1252 bytes.
  std::string File(const std::string& text, const std::string& name = "transfert.txt") {
    const std::string path = m_dir.file(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // The job's lines as texts, "!" before an error line.
  static std::vector<std::string> JobLines(const CImportation& job) {
    std::vector<std::string> lines;
    if (job.GetProgress())
      for (const JobLine& l : job.GetProgress()->GetLines()) lines.push_back((l.IsError() ? "!" : "") + l.text.str());
    return lines;
  }

  // The first row of a query, each column as text ("" for null).
  std::vector<std::string> Row(const std::string& sql) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(sql.c_str()));
    std::vector<std::string> out;
    if (!t || t->GetNbRows() == 0) return out;
    for (int c = 0; c < t->GetNbColumns(); ++c) out.push_back(t->GetStringAt(c, 0).str());
    return out;
  }
  // The first column of every row of the query, joined by "|".
  std::string Column(const std::string& sql) {
    std::unique_ptr<CSqlTable> t(engine().SelectTable(sql.c_str()));
    std::string out;
    for (int r = 0; t && r < t->GetNbRows(); ++r) out += (r ? "|" : "") + t->GetStringAt(0, r).str();
    return out;
  }
  std::string DumpBase() { return ::DumpBase(base(), engine()); }
  int Count(const std::string& table, const std::string& where = "") {
    return std::atoi(Column("Select count(*) From " + table + (where.empty() ? "" : " Where " + where)).c_str());
  }

  TempDir m_dir;
};
