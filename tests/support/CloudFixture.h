// A test on the federation cloud database: the loopback cloud
// service over the test's MariaDB database, reached by the cloud engine
// that Cloud() makes current.
#pragma once

#include <memory>
#include <string>

#include "platform/Profile.h"
#include "sql/cloud/SqlCloud.h"
#include "sql/registry/SqlDriver.h"
#include "tests/support/CloudService.h"

template <class Fixture>
class OnCloud : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    if (this->IsSkipped() || this->HasFatalFailure()) return;
    const MariaDbDatabase* db = this->Database().MariaDb();
    ASSERT_TRUE(db);
    m_service = std::make_unique<LoopbackCloudService>(db->settings(), db->name());
    std::string error;
    ASSERT_TRUE(m_service->Start(error)) << error;
    WriteProfileString("CLOUD", "HOST_VSN", m_service->host().c_str());
    WriteProfileString("CLOUD", "HOST_KLE", m_service->host().c_str());
    m_local = theSqlDriver.GetCurrentEngine();
    theSqlDriver.ConnectCloudVsn(true);
    theSqlDriver.ConnectCloudKle(true);
    ASSERT_TRUE(theSqlDriver.GetCloudVsn());
    ASSERT_TRUE(theSqlDriver.GetCloudKle());
  }
  void TearDown() override {
    if (m_local) theSqlDriver.SetCurrentEngine(m_local);
    Fixture::TearDown();
    // The cloud engines go with the test: the next one reaches another service.
    theSqlDriver.ReleaseEngines();
    m_service.reset();
  }
  // The federation's cloud (or the ski-school organisation's) made current.
  CSqlCloud& Cloud(const char* group, const char* access, bool kle = false) {
    CSqlCloud& cloud = kle ? *theSqlDriver.GetCloudKle() : *theSqlDriver.GetCloudVsn();
    cloud.SetIdentity("dupont", group, access);
    cloud.SetShowErrors(false);
    theSqlDriver.SetCurrentEngine(&cloud);
    return cloud;
  }
  // The commands the service received since the last call, as sent.
  std::vector<std::string> TakeCommands() {
    std::vector<std::string> sent;
    for (const CloudRequest& r : m_service->Requests())
      for (int i = 1;; ++i) {
        const std::string value = r.Field("cmd" + std::to_string(i));
        if (value.empty()) break;
        const std::string command = LoopbackCloudService::Unescape(value);
        sent.push_back(command.substr(command.find('|') + 1));
      }
    m_service->ClearRequests();
    return sent;
  }

  std::unique_ptr<LoopbackCloudService> m_service;
  CSqlEngine* m_local = nullptr;
};
