// The application object and the registry of this test program, emptied
// around each test, and host-style databases for the connect functions.
#pragma once

#include <sqlite3.h>

#include <string>

#include "frame/Base.h"
#include "app/Exports.h"
#include "app/Nivalo_dllApp.h"
#include "host/SampleCompetition.h"
#include "platform/Profile.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"
#include "tests/support/TestSupport.h"

inline void ResetLibraryState() {
  theApp.SetBase(nullptr);
  theSqlDriver.ReleaseEngines();
}

// A SQLite file opened as the host opens it, holding the sample competition
// unless it is asked empty.
class HostSqlite {
 public:
  HostSqlite(const std::string& path, bool withSample) {
    sqlite3_open(path.c_str(), &m_db);
    if (withSample && m_db) {
      CSqlSqlite writer("SQLite");
      writer.AttachHandle(m_db);
      CString why;
      m_ok = sample::CreateSampleCompetition(writer, &why);
      if (!m_ok) ADD_FAILURE() << why.GetString();
    }
  }
  ~HostSqlite() { sqlite3_close_v2(m_db); }
  HostSqlite(const HostSqlite&) = delete;
  HostSqlite& operator=(const HostSqlite&) = delete;
  sqlite3* handle() const { return m_db; }
  void Run(const char* sql) { ASSERT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
  // A further part of the sample (its documents' details, its Nordic
  // events...), written through an engine on the same handle.
  ::testing::AssertionResult Add(bool (*part)(CSqlEngine&, CString*)) {
    CSqlSqlite writer("SQLite");
    writer.AttachHandle(m_db);
    CString why;
    if (part(writer, &why)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << cp1252::ToUtf8(why.str());
  }

 private:
  sqlite3* m_db = nullptr;
  bool m_ok = true;
};

// The host's main window, which the exports take as their parent.
inline HWND HostWindow() {
  return CreateWindowEx(0, "#32770", "Hôte"_w, WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
}

// Each test with a profile of its own: what one test's dialogs keep there
// (their size and place at closing) must not open another's otherwise.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLibraryState();
    SetProfileName(CString(dir.file("nivalo_dll.ini").c_str()));
  }
  void TearDown() override {
    ResetLibraryState();
    SetProfileName(CNivalo_dllApp::ProfileFileName());
  }
  TempDir dir;
};
