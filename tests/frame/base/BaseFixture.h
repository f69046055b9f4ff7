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
#include "tests/support/LocalDatabase.h"

class BaseTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    m_db.Open(GetParam(), "base.db");
    if (IsSkipped() || HasFatalFailure()) return;
    CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
    CString error;
    ASSERT_TRUE(sample::CreateSampleCompetition(*engine, &error)) << cp1252::ToUtf8(error.str());
    m_base = std::make_unique<CBase>();
    engine->ReadSchema(m_base.get());
    ASSERT_TRUE(m_base->LoadReferenceTables()) << m_base->GetSchemaError().str();
    m_db.Sent().clear();
  }

  void TearDown() override {
    m_base.reset();
    m_db.Close();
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
  std::vector<std::string> TakeSent() { return std::move(m_db.Sent()); }

 private:
  LocalDatabase m_db;
  std::unique_ptr<CBase> m_base;
};
