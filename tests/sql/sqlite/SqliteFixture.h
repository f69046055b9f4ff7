// An SQLite engine on a fresh in-memory database, with the statements that
// reach it.
#pragma once

#include <memory>
#include <string>

#include "sql/SqlTable.h"
#include "sql/SqlValues.h"
#include "sql/sqlite/SqlSqlite.h"
#include "tests/sql/sqlite/SqliteTrace.h"
#include "tests/support/TestSupport.h"

class SqliteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<CSqlSqlite>("SQLite");
    ASSERT_TRUE(engine->Connect(nullptr, ":memory:", nullptr, nullptr));
    trace = std::make_unique<SqliteTrace>(engine->GetHandle());
  }
  void TearDown() override {
    trace.reset();
    engine.reset();
  }
  // Runs statements directly on the connection, outside the engine.
  void Raw(const char* sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(engine->GetHandle(), sql, nullptr, nullptr, &error), SQLITE_OK) << error;
  }
  // The one value of a query as text, "~" for null.
  std::string Value(const char* sql) {
    std::unique_ptr<CSqlTable> t(engine->SelectTable(sql));
    if (!t || t->GetNbRows() == 0) return "<none>";
    return t->IsNullAt(0, 0) ? "~" : t->GetStringAt(0, 0).GetString();
  }

  std::unique_ptr<CSqlSqlite> engine;
  std::unique_ptr<SqliteTrace> trace;
};
