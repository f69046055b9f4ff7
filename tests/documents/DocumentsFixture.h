// What the race document tests share: a program folder of their own (the
// layout settings, contexts and translation they write), a data folder, a
// parent window that answers the settings request, the sample competition
// on SQLite, and reading the documents back from their PDF files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "documents/ReportCourse.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "host/SampleCompetition.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/cp1252.h"
#include "platform/window/Window.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/registry/SqlDriver.h"
#include "tests/print/PrintSupport.h"
#include "tests/support/LocalDatabase.h"
#include "tests/support/TestSupport.h"

// The window a document is printed for: it answers the settings request
// with what the test asks.
class DocumentParent : public CWnd {
 public:
  DocumentParent() { CreateEx(0, "#32770", "Editions", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kReportSettingsRequest) {
      ++requests;
      if (onRequest) onRequest(*reinterpret_cast<CReportCourse*>(wParam));
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  int requests = 0;
  std::function<void(CReportCourse&)> onRequest;
};

class DocumentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    m_program = std::make_unique<TempDir>();
    m_data = std::make_unique<TempDir>();
    std::filesystem::create_directories(m_program->file("Edition"));
    Paths::SetProgramFolder(m_program->path().c_str());
    Paths::SetDataFolder(m_data->path().c_str());
    SetProfileName(m_data->file("nivalo_dll.ini").c_str());
    m_parent = std::make_unique<DocumentParent>();
  }
  void TearDown() override {
    for (CReportPreviewDialog* doc : m_opened) CloseDocument(doc);
    // The documents a test did not keep are still open previews.
    OpenPreviews().RemoveAll();
    m_parent.reset();
    m_base.reset();
    m_db.Close();
    SetProfileName("");
    Paths::SetProgramFolder("");
    Paths::SetDataFolder("");
    ResetWindowLayer();
  }

  // A program file, written as the system writes them (Windows-1252, CR LF).
  void ProgramFile(const std::string& name, const std::string& utf8) {
    std::string text;
    for (char c : cp1252::FromUtf8(utf8)) {
      if (c == '\n') text += '\r';
      text += c;
    }
    std::ofstream(m_program->file(name), std::ios::binary) << text;
  }

  // The sample competition with what the documents print, its first race
  // current, its runs counted.
  void OpenSample(Engine kind = Engine::Sqlite) {
    ASSERT_NO_FATAL_FAILURE(m_db.Open(kind, "documents.db"));
    if (IsSkipped()) return;
    CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
    CString error;
    ASSERT_TRUE(sample::CreateSampleCompetition(*engine, &error)) << cp1252::ToUtf8(error.str());
    ASSERT_TRUE(sample::AddDocumentDetails(*engine, &error)) << cp1252::ToUtf8(error.str());
    ASSERT_TRUE(sample::AddSchoolAndCircuitEvents(*engine, &error)) << cp1252::ToUtf8(error.str());
    ASSERT_TRUE(sample::AddNordicEvents(*engine, &error)) << cp1252::ToUtf8(error.str());
    m_base = std::make_unique<CBase>();
    engine->ReadSchema(m_base.get());
    ASSERT_TRUE(m_base->LoadReferenceTables()) << m_base->GetSchemaError().str();
    ASSERT_TRUE(m_base->LoadEvenement(sample::kSampleEvent));
    ASSERT_GT(m_base->LoadEpreuves(sample::kSampleEvent), 0);
    m_base->GetNombreManches();
  }
  void Run(const std::string& sql) { ASSERT_TRUE(theSqlDriver.GetCurrentEngine()->Execute(sql.c_str())) << sql; }
  std::unique_ptr<CSqlTableChrono> Results() { return std::make_unique<CSqlTableChrono>(m_base.get(), true); }
  // Another event of the sample made current, its runs counted.
  void OpenEvent(int code) {
    ASSERT_TRUE(m_base->LoadEvenement(code)) << code;
    ASSERT_GT(m_base->LoadEpreuves(code), 0) << code;
    m_base->LoadEpreuve(code, 1);
    m_base->GetNombreManches();
  }
  // Straight from the database.
  std::unique_ptr<CSqlTable> Query(const std::string& sql) {
    std::unique_ptr<CSqlTable> t(theSqlDriver.GetCurrentEngine()->SelectTable(cp1252::FromUtf8(sql).c_str()));
    EXPECT_TRUE(t) << sql;
    return t;
  }

  // Keeps the document to close it at the end, and answers it.
  CReportPreviewDialog* Keep(CReportPreviewDialog* doc) {
    if (doc) m_opened.push_back(doc);
    return doc;
  }
  // The document as a PDF under the build folder, and its text.
  std::string Pdf(CReportPreviewDialog* doc, const std::string& name, int* pages = nullptr,
                  const std::string& options = "-layout") {
    const std::string pdf = KeptOutput(name, "documents");
    std::remove(pdf.c_str());
    EXPECT_TRUE(doc->ExportPdf(pdf.c_str())) << doc->GetLastError().str();
    if (pages) *pages = PdfPageCount(pdf);
    return PdfText(pdf, options);
  }

  // The PDF under the build folder with its fonts embedded, the picture of
  // its first page under build/pictures; the text, and the page count.
  std::string KeptDocument(CReportPreviewDialog* doc, const std::string& name, int* pages = nullptr) {
    const std::string text = Pdf(doc, name + ".pdf", pages);
    const std::string pdf = KeptOutput(name + ".pdf", "documents");
    const std::string fonts = Capture("pdffonts " + Quoted(pdf) + " 2>/dev/null");
    int count = 0;
    size_t start = 0;
    for (int n = 0; start < fonts.size(); ++n) {
      size_t end = fonts.find('\n', start);
      if (end == std::string::npos) end = fonts.size();
      const std::string line = fonts.substr(start, end - start);
      start = end + 1;
      if (n < 2 || line.empty()) continue;
      ++count;
      EXPECT_NE(line.find(" yes "), std::string::npos) << name << ": " << line;
    }
    EXPECT_GT(count, 0) << name;
    const char* tmp = std::getenv("NIVALO_TEST_TMP");
    const std::filesystem::path pictures =
        tmp ? std::filesystem::path(tmp).parent_path() / "pictures" : std::filesystem::path("/tmp/pictures");
    std::filesystem::create_directories(pictures);
    EXPECT_TRUE(doc->SavePagePng(1, (pictures / (name + ".png")).string().c_str())) << name;
    return text;
  }

  std::unique_ptr<TempDir> m_program, m_data;
  std::unique_ptr<DocumentParent> m_parent;
  LocalDatabase m_db;
  std::unique_ptr<CBase> m_base;
  std::vector<CReportPreviewDialog*> m_opened;
};
