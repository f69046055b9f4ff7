// What the tests of the choice dialogs, the chooser and the dispatch share:
// a program folder of their own, a data folder with a private profile, the
// sample competition on SQLite with its first race current, and the
// pictures folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editions/menu/EditionDocuments.h"
#include "frame/Base.h"
#include "host/SampleCompetition.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/cp1252.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "sql/SqlEngine.h"
#include "sql/registry/SqlDriver.h"
#include "tests/support/LocalDatabase.h"
#include "tests/support/TestSupport.h"

// Records every document, template, list and dialog a dispatch reaches, as
// "target:code" followed by "|value" for each value. Dialogs run (the
// scripted user drives them) except the penalty sheets, which print
// themselves; documents and lists run only when asked, to be read back.
class Reached {
 public:
  explicit Reached(bool runDocuments = false) : m_runDocuments(runDocuments) {
    m_previous = SetEditionCallObserver({[this](EditionCall& call) { return OnReached(call); },
                                         [this](const EditionCall& call, CReportPreviewDialog* doc) {
                                           if (onPrinted) onPrinted(call, doc);
                                         }});
  }
  ~Reached() { SetEditionCallObserver(m_previous); }
  Reached(const Reached&) = delete;
  Reached& operator=(const Reached&) = delete;

  // Every call, joined by " / ".
  std::string All() const {
    std::string out;
    for (const std::string& c : m_calls) out += (out.empty() ? "" : " / ") + c;
    return out;
  }
  // The calls of targets that are not the category or run choices.
  std::string Printed() const {
    std::string out;
    for (const std::string& c : m_calls)
      if (c.rfind("CListeCateg", 0) != 0 && c.rfind("CChoixManche", 0) != 0)
        out += (out.empty() ? "" : " / ") + c;
    return out;
  }
  const std::vector<EditionCall>& Calls() const { return m_raw; }
  void Clear() {
    m_calls.clear();
    m_raw.clear();
  }
  std::function<void(EditionCall&)> onReached;
  std::function<void(const EditionCall&, CReportPreviewDialog*)> onPrinted;

 private:
  bool OnReached(EditionCall& call) {
    std::string line = cp1252::ToUtf8(call.target.str()) + ":" + cp1252::ToUtf8(call.code.str());
    if (!call.file.IsEmpty()) line += "@" + cp1252::ToUtf8(call.file.str());
    for (const CString& v : call.values) line += "|" + cp1252::ToUtf8(v.str());
    m_calls.push_back(line);
    m_raw.push_back(call);
    if (onReached) onReached(call);
    const std::string target = call.target.str();
    if (target == "CPenaAlpin" || target == "CPenaFond") return false;
    if (target.rfind("CReport", 0) == 0 || target == "CSqlReport" || target.rfind("CEdition", 0) == 0)
      return m_runDocuments;
    return true;
  }
  bool m_runDocuments;
  std::vector<std::string> m_calls;
  std::vector<EditionCall> m_raw;
  EditionCallObserver m_previous;
};

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    m_program = std::make_unique<TempDir>();
    m_data = std::make_unique<TempDir>();
    std::filesystem::create_directories(m_program->file("Edition"));
    std::filesystem::create_directories(m_program->file("Tmp"));
    Paths::SetProgramFolder(m_program->path().c_str());
    Paths::SetDataFolder(m_data->path().c_str());
    SetProfileName(m_data->file("nivalo_dll.ini").c_str());
  }
  void TearDown() override {
    m_base.reset();
    m_db.Close();
    SetProfileName("");
    Paths::SetProgramFolder("");
    Paths::SetDataFolder("");
    ResetWindowLayer();
  }

  // A program file as the system writes them (Windows-1252, CR LF).
  void ProgramFile(const std::string& name, const std::string& utf8) {
    std::string text;
    for (char c : cp1252::FromUtf8(utf8)) {
      if (c == '\n') text += '\r';
      text += c;
    }
    std::filesystem::create_directories(std::filesystem::path(m_program->file(name)).parent_path());
    std::ofstream(m_program->file(name), std::ios::binary) << text;
  }
  std::string ProgramText(const std::string& name) {
    std::ifstream in(m_program->file(name), std::ios::binary);
    return cp1252::ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
  }

  // The sample competition, its first race current and its runs counted.
  void OpenSample() {
    ASSERT_NO_FATAL_FAILURE(m_db.Open(Engine::Sqlite, "dispatch.db"));
    CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
    CString error;
    ASSERT_TRUE(sample::CreateSampleCompetition(*engine, &error)) << cp1252::ToUtf8(error.str());
    ASSERT_TRUE(sample::AddDocumentDetails(*engine, &error)) << cp1252::ToUtf8(error.str());
    ASSERT_TRUE(sample::AddSchoolAndCircuitEvents(*engine, &error)) << cp1252::ToUtf8(error.str());
    m_base = std::make_unique<CBase>();
    engine->ReadSchema(m_base.get());
    ASSERT_TRUE(m_base->LoadReferenceTables()) << m_base->GetSchemaError().str();
    ASSERT_NO_FATAL_FAILURE(OpenEvent(sample::kSampleEvent));
  }
  // An event of the sample made current, its first race too, its runs counted.
  void OpenEvent(int code) {
    ASSERT_TRUE(m_base->LoadEvenement(code)) << code;
    ASSERT_GT(m_base->LoadEpreuves(code), 0) << code;
    m_base->LoadEpreuve(code, 1);
    m_base->GetNombreManches();
  }
  void Run(const std::string& sql) {
    ASSERT_TRUE(theSqlDriver.GetCurrentEngine()->Execute(cp1252::FromUtf8(sql).c_str())) << sql;
  }
  // The current event given another activity (and discipline), reloaded.
  void MakeActivity(const char* activite, const char* discipline = nullptr, int runs = 0) {
    const int code = m_base->GetCodeEvenement();
    Run("Update Evenement Set Code_activite = '" + std::string(activite) + "' Where Code = " + std::to_string(code));
    if (discipline)
      Run("Update Epreuve Set Code_discipline = '" + std::string(discipline) +
          "' Where Code_evenement = " + std::to_string(code));
    if (runs > 0)
      Run("Update Epreuve Set Nombre_de_manche = " + std::to_string(runs) +
          " Where Code_evenement = " + std::to_string(code));
    ASSERT_NO_FATAL_FAILURE(OpenEvent(code));
  }

  static void Picture(HWND w, const char* name) {
    const std::string folder = NIVALO_PICTURES;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(SaveWindowPng(w, (folder + "/" + name).c_str())) << name;
  }

  std::unique_ptr<TempDir> m_program, m_data;
  LocalDatabase m_db;
  std::unique_ptr<CBase> m_base;
};
