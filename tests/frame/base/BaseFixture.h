// The competition database object over the sample competition, on a SQLite
// file and on a fresh database of the tests' MariaDB server: each test of a
// BaseTest suite runs on both.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/Base.h"
#include "host/SampleCompetition.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"
#include "sql/mysql/SqlMySql.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"
#include "tests/support/ServerSupport.h"
#include "tests/support/TestSupport.h"

enum class Engine { Sqlite, MySql };

inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::Sqlite ? "Sqlite" : "MariaDb";
}

// Test lists show the engine's name, not the enum's bytes.
inline void PrintTo(Engine engine, std::ostream* os) { *os << (engine == Engine::Sqlite ? "Sqlite" : "MariaDb"); }

class BaseTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    CSqlEngine* engine = nullptr;
    if (GetParam() == Engine::Sqlite) {
      m_dir = std::make_unique<TempDir>();
      ASSERT_EQ(sqlite3_open(m_dir->file("base.db").c_str(), &m_sqlite), SQLITE_OK);
      auto* lite = new CSqlSqlite("SQLite");
      lite->AttachHandle(m_sqlite);
      // Every statement the engine sends, as SQLite receives it.
      sqlite3_trace_v2(m_sqlite, SQLITE_TRACE_STMT, &BaseTest::Trace, this);
      engine = lite;
    } else {
      NIVALO_REQUIRE_MARIADB(m_settings);
      m_mariadb = std::make_unique<MariaDbDatabase>(m_settings);
      ASSERT_TRUE(m_mariadb->ok()) << m_mariadb->error();
      auto* mysql = new CSqlMySqlChrono("MySQL");
      mysql->Attach(m_mariadb->OpenConnection());
      engine = mysql;
    }
    theSqlDriver.SetLocalEngine(engine);
    theSqlDriver.SetCurrentEngine(engine);
    CString error;
    ASSERT_TRUE(sample::CreateSampleCompetition(*engine, &error)) << cp1252::ToUtf8(error.str());
    m_base = std::make_unique<CBase>();
    engine->ReadSchema(m_base.get());
    ASSERT_TRUE(m_base->LoadReferenceTables()) << m_base->GetSchemaError().str();
    m_sent.clear();
  }

  void TearDown() override {
    m_base.reset();
    theSqlDriver.SetLocalEngine(nullptr);
    if (m_sqlite) sqlite3_close(m_sqlite);
    m_mariadb.reset();
  }

  CBase& base() { return *m_base; }
  CSqlEngine& engine() { return *theSqlDriver.GetCurrentEngine(); }
  bool IsSqlite() const { return GetParam() == Engine::Sqlite; }
  CSqlTable& Table(const char* name) {
    CSqlTable* t = m_base->GetTable(name);
    EXPECT_NE(t, nullptr) << name;
    return *t;
  }
  // Runs statements through the engine; fails the test when one fails.
  void Run(const std::vector<std::string>& statements) {
    for (const std::string& s : statements) ASSERT_TRUE(engine().Execute(s.c_str())) << s;
  }
  // The first column of a query's first row as display text ("" without).
  std::string Value(const std::string& sql) {
    std::unique_ptr<CSqlRecord> r(SqlSelectRecord(sql.c_str()));
    if (!r || r->GetFieldCount() == 0 || r->GetValueAt(0)->IsNull()) return "";
    return cp1252::ToUtf8(r->GetStringAt(0).str());
  }
  // The statements sent since the last call (SQLite only).
  std::vector<std::string> TakeSent() { return std::move(m_sent); }

 private:
  static int Trace(unsigned, void* self, void*, void* sql) {
    static_cast<BaseTest*>(self)->m_sent.emplace_back(static_cast<const char*>(sql));
    return 0;
  }

  MariaDbSettings m_settings;
  std::unique_ptr<TempDir> m_dir;
  std::unique_ptr<MariaDbDatabase> m_mariadb;
  sqlite3* m_sqlite = nullptr;
  std::unique_ptr<CBase> m_base;
  std::vector<std::string> m_sent;
};

#define NIVALO_BOTH_ENGINES(suite) \
  INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values(Engine::Sqlite, Engine::MySql), EngineName)
