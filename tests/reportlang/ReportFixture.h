// Templates written for one test and run into the recording document (the
// print document where a test says so).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/Paths.h"
#include "reportlang/SqlReport.h"
#include "sql/registry/SqlDriver.h"
#include "tests/support/TestSupport.h"

class ReportTest : public ::testing::Test {
 protected:
  ReportTest() {
    // Templates sit in the program folder, and what they write lands in
    // the data folder, as in an installation.
    Paths::SetProgramFolder(CString(program.path().c_str()));
    Paths::SetDataFolder(CString(data.path().c_str()));
    previousOpener = SetReportDocumentOpener(
        [](HWND__*, const CString& title, bool) { return std::make_shared<RecordingDocument>(title); });
  }
  ~ReportTest() override {
    SetReportDocumentOpener(previousOpener);
    Paths::SetProgramFolder("");
    Paths::SetDataFolder("");
  }

  // Writes a UTF-8 text as a Windows-1252 file of the program folder.
  std::string Write(const std::string& name, const std::string& utf8) {
    const std::string path = program.file(name);
    std::ofstream(path, std::ios::binary) << cp1252::FromUtf8(utf8);
    return path;
  }

  std::unique_ptr<CSqlReport> MakeReport(CSqlBase* base = nullptr) {
    return std::make_unique<CSqlReport>(nullptr, &theSqlDriver, base, "Essai");
  }

  // Runs the template text; the report stays for the test to look at.
  std::unique_ptr<CSqlReport> Run(const std::string& text, CSqlBase* base = nullptr,
                                  std::initializer_list<const char*> parameters = {}) {
    auto report = MakeReport(base);
    for (const char* p : parameters) report->GetParameters().Add(p);
    report->Run(Write("essai.lyt", text).c_str());
    return report;
  }

  static RecordingDocument& Doc(const CSqlReport& report) {
    return *static_cast<RecordingDocument*>(report.GetDocument());
  }

  // The texts written, boxed or not, in order, without their style prefixes.
  static std::vector<std::string> Texts(const CSqlReport& report) {
    std::vector<std::string> texts;
    if (!report.GetDocument()) return texts;
    for (const CString& c : Doc(report).Calls()) {
      if (c.Find("Write ") != 0 && c.Find("WriteBox ") != 0) continue;
      const int close = c.Find(']');
      texts.push_back(cp1252::ToUtf8((close >= 0 ? c.Mid(close + 1) : c).str()));
    }
    return texts;
  }

  static std::string Errors(const CSqlReport& report) {
    std::string all;
    for (const CString& e : report.GetErrors()) all += cp1252::ToUtf8(e.str()) + "\n";
    return all;
  }

  ReportDocumentOpener previousOpener;
  TempDir program;
  TempDir data;
  TestUser user;
};
