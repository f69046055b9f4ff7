// The cloud engine in the shared suite: a fresh database of the tests'
// MariaDB server behind the loopback cloud service, reached without a
// login. The statements are those the service received.
#include "sql/cloud/SqlCloud.h"
#include "tests/sql/engine/EngineSuite.h"
#include "tests/support/CloudService.h"

namespace {

class CloudDatabase : public EngineDatabase {
 public:
  explicit CloudDatabase(const MariaDbSettings& settings) : m_db(settings), m_engine("CLOUD_KLE") {}
  bool Open(std::string& why) {
    if (!m_db.ok()) {
      why = m_db.error();
      return false;
    }
    m_service = std::make_unique<LoopbackCloudService>(m_db.settings(), m_db.name());
    if (!m_service->Start(why)) return false;
    return m_engine.Connect(m_service->host().c_str(), "/adv/cloudKLE/", "dll", "dll");
  }
  CSqlEngine& Engine() override { return m_engine; }
  std::optional<std::vector<std::string>> TakeSent() override {
    std::vector<std::string> sent;
    for (const CloudRequest& r : m_service->Requests()) {
      for (int i = 1;; ++i) {
        const std::string name = "cmd" + std::to_string(i);
        const std::string value = r.Field(name);
        if (value.empty()) break;
        const std::string command = LoopbackCloudService::Unescape(value);
        sent.push_back(command.substr(command.find('|') + 1));
      }
    }
    m_service->ClearRequests();
    return sent;
  }

 private:
  MariaDbDatabase m_db;
  CSqlCloud m_engine;
  std::unique_ptr<LoopbackCloudService> m_service;
};

EngineFactory CloudFactory() {
  EngineFactory factory;
  factory.name = "Cloud";
  factory.open = [](std::string& why) -> std::unique_ptr<EngineDatabase> {
    MariaDbSettings settings;
    if (!GetMariaDbSettings(settings, why)) return nullptr;
    auto db = std::make_unique<CloudDatabase>(settings);
    if (!db->Open(why)) return nullptr;
    return db;
  };
  // Save is one "Replace Into", which the database's own keys decide; a
  // limited SelectInto answers the rows kept and a failure -1.
  factory.differs = {"NullKeyFindsItsOwnRow", "SelectIntoWithRowLimits"};
  return factory;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Cloud, EngineTest, ::testing::Values(CloudFactory()), EngineTest::Name);
