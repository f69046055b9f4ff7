// The SQL Server engine in the shared suite, through the driver manager and
// MariaDB's ODBC driver on a fresh database of the tests' server (see
// tests/sql/odbc/OdbcStandIn.h for what stands in for SQL Server). The
// session quotes names and reads backslashes as SQL Server does. The
// statements are those the engine sent.
#include "tests/sql/engine/EngineSuite.h"
#include "tests/sql/odbc/OdbcStandIn.h"

namespace {

class OdbcDatabase : public EngineDatabase {
 public:
  explicit OdbcDatabase(const MariaDbSettings& settings) : m_settings(settings), m_db(settings) {}
  bool Open(std::string& why) {
    if (!m_db.ok()) {
      why = m_db.error();
      return false;
    }
    m_host = std::make_unique<OdbcHostConnection>(
        m_settings, m_db.name(),
        "INITSTMT={SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES,ANSI_QUOTES')}");
    if (!m_host->ok()) {
      why = m_host->error();
      return false;
    }
    m_engine.SetKind(SqlEngineSqlServer);
    m_engine.SetTrimTexts(true);
    m_engine.Attach(m_host->environment(), m_host->connection());
    return true;
  }
  CSqlEngine& Engine() override { return m_engine; }
  std::optional<std::vector<std::string>> TakeSent() override {
    std::vector<std::string> sent;
    sent.swap(m_engine.sent);
    return sent;
  }

 private:
  MariaDbSettings m_settings;
  MariaDbDatabase m_db;
  std::unique_ptr<OdbcHostConnection> m_host;
  CSqlOdbcMariaDb m_engine;
};

EngineFactory OdbcFactory() {
  EngineFactory factory;
  factory.name = "ODBC";
  factory.open = [](std::string& why) -> std::unique_ptr<EngineDatabase> {
    MariaDbSettings settings;
    if (!GetMariaDbSettings(settings, why)) {
      if (ServersRequired()) ADD_FAILURE() << why;
      return nullptr;
    }
    auto db = std::make_unique<OdbcDatabase>(settings);
    if (!db->Open(why)) {
      ADD_FAILURE() << why;
      return nullptr;
    }
    return db;
  };
  // SQL Server's catalogue is not there: the engine's own tests read it over
  // stand-in system tables.
  factory.differs = {"SchemaReadsBackTheCreatedTable"};
  return factory;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(ODBC, EngineTest, ::testing::Values(OdbcFactory()), EngineTest::Name);
