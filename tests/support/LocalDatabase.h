// The local engine of the competition-database tests: a SQLite file, or a
// fresh database of the tests' MariaDB server, installed in theSqlDriver as
// local and current engine. Suites parameterised by Engine run on both.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "sql/mysql/SqlMySql.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"
#include "tests/support/ServerSupport.h"
#include "tests/support/TestSupport.h"

enum class Engine { Sqlite, MySql };

inline const char* EngineLabel(Engine engine) { return engine == Engine::Sqlite ? "Sqlite" : "MariaDb"; }
inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info) { return EngineLabel(info.param); }
// Test lists show the engine's name, not the enum's bytes.
inline void PrintTo(Engine engine, std::ostream* os) { *os << EngineLabel(engine); }

class LocalDatabase {
 public:
  LocalDatabase() = default;
  LocalDatabase(const LocalDatabase&) = delete;
  LocalDatabase& operator=(const LocalDatabase&) = delete;
  ~LocalDatabase() { Close(); }

  // Opens the engine and makes it the registry's local and current engine.
  // Skips the test when MariaDB is asked and not there (as the server
  // support decides); call it with ASSERT_NO_FATAL_FAILURE.
  void Open(Engine kind, const char* fileName) {
    CSqlEngine* engine = nullptr;
    if (kind == Engine::Sqlite) {
      m_dir = std::make_unique<TempDir>();
      ASSERT_EQ(sqlite3_open(m_dir->file(fileName).c_str(), &m_sqlite), SQLITE_OK);
      auto* lite = new CSqlSqlite("SQLite");
      lite->AttachHandle(m_sqlite);
      // Every statement the engine sends, as SQLite receives it.
      sqlite3_trace_v2(m_sqlite, SQLITE_TRACE_STMT, &LocalDatabase::Trace, this);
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
  }

  // Deletes the engine, then closes the host's connection under it.
  void Close() {
    theSqlDriver.SetLocalEngine(nullptr);
    theSqlDriver.SetCurrentEngine(nullptr);
    if (m_sqlite) sqlite3_close(m_sqlite);
    m_sqlite = nullptr;
    m_mariadb.reset();
  }

  // The MariaDB database, null on SQLite (a cloud service of the test runs on it).
  const MariaDbDatabase* MariaDb() const { return m_mariadb.get(); }

  // The statements sent so far (SQLite only).
  std::vector<std::string>& Sent() { return m_sent; }

 private:
  static int Trace(unsigned, void* self, void*, void* sql) {
    if (!IsLengthCheckStatement(static_cast<const char*>(sql)))
      static_cast<LocalDatabase*>(self)->m_sent.emplace_back(static_cast<const char*>(sql));
    return 0;
  }

  MariaDbSettings m_settings;
  std::unique_ptr<TempDir> m_dir;
  std::unique_ptr<MariaDbDatabase> m_mariadb;
  sqlite3* m_sqlite = nullptr;
  std::vector<std::string> m_sent;
};

#define NIVALO_SQLITE_ONLY(suite) \
  INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values(Engine::Sqlite), EngineName)
#define NIVALO_BOTH_ENGINES(suite) \
  INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values(Engine::Sqlite, Engine::MySql), EngineName)
