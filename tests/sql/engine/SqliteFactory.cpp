// The SQLite engine in the shared suite: a fresh database file per test,
// with the statements seen through sqlite3_trace_v2.
#include "sql/sqlite/SqlSqlite.h"
#include "tests/sql/engine/EngineSuite.h"
#include "tests/sql/sqlite/SqliteTrace.h"

namespace {

class SqliteDatabase : public EngineDatabase {
 public:
  SqliteDatabase() : m_engine("SQLite") {
    m_engine.Connect(nullptr, m_dir.file("base.db").c_str(), nullptr, nullptr);
    m_trace = std::make_unique<SqliteTrace>(m_engine.GetHandle());
  }
  ~SqliteDatabase() override { m_trace.reset(); }
  CSqlEngine& Engine() override { return m_engine; }
  std::optional<std::vector<std::string>> TakeSent() override { return m_trace->Take(); }

 private:
  TempDir m_dir;
  CSqlSqlite m_engine;
  std::unique_ptr<SqliteTrace> m_trace;
};

EngineFactory SqliteFactory() {
  return {"SQLite", [](std::string&) -> std::unique_ptr<EngineDatabase> { return std::make_unique<SqliteDatabase>(); }};
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(SQLite, EngineTest, ::testing::Values(SqliteFactory()), EngineTest::Name);
