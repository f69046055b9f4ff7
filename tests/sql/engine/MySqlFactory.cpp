// The MySQL engine in the shared suite: a fresh database of the tests'
// MariaDB server through a host-style connection.
#include "sql/mysql/SqlMySql.h"
#include "tests/sql/engine/EngineSuite.h"
#include "tests/support/ServerSupport.h"

namespace {

// The database is declared before the engine, so it is built first and destroyed last: the engine
// is gone before the database its connection came from.
class MySqlDatabase : public EngineDatabase {
 public:
  explicit MySqlDatabase(const MariaDbSettings& settings) : m_db(settings), m_engine("MySQL") {}
  // A database that was not made and a connection that did not open end alike: false, with the
  // database's error in why.
  bool Open(std::string& why) {
    MYSQL* host = m_db.ok() ? m_db.OpenConnection() : nullptr;
    if (!host) {
      why = m_db.error();
      return false;
    }
    m_engine.Attach(host);
    return true;
  }
  CSqlEngine& Engine() override { return m_engine; }

 private:
  MariaDbDatabase m_db;
  CSqlMySqlChrono m_engine;
};

EngineFactory MySqlFactory() {
  EngineFactory factory;
  factory.name = "MySQL";
  factory.open = [](std::string& why) -> std::unique_ptr<EngineDatabase> {
    MariaDbSettings settings;
    // Missing settings give a null database, and count as a failure only where servers are
    // required; a failed Open is reported in either case.
    if (!GetMariaDbSettings(settings, why)) {
      if (ServersRequired()) ADD_FAILURE() << why;
      return nullptr;
    }
    auto db = std::make_unique<MySqlDatabase>(settings);
    if (!db->Open(why)) {
      ADD_FAILURE() << why;
      return nullptr;
    }
    return db;
  };
  return factory;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(MySQL, EngineTest, ::testing::Values(MySqlFactory()), EngineTest::Name);
