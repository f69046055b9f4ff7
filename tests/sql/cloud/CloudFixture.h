// A cloud engine connected, without a login, to the loopback service that
// runs on the test's own database.
#pragma once

#include <memory>

#include "sql/SqlBase.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"
#include "sql/cloud/SqlCloud.h"
#include "tests/support/CloudService.h"
#include "tests/support/TestSupport.h"

class CloudEngineTest : public CloudServiceTest {
 protected:
  void SetUp() override {
    CloudServiceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine = std::make_unique<CSqlCloud>("CLOUD_KLE");
    ASSERT_TRUE(engine->Connect(service().host().c_str(), "/adv/cloudKLE/", "dll", "dll"));
  }
  void TearDown() override {
    engine.reset();
    CloudServiceTest::TearDown();
  }
  // The value of a field of the last request.
  std::string LastField(const char* name) {
    auto requests = service().Requests();
    return requests.empty() ? "<no request>" : requests.back().Field(name);
  }

  std::unique_ptr<CSqlCloud> engine;
};

inline CSqlField* Nullable(CSqlField* field) {
  field->SetFlags(field->GetFlags() | SqlFieldNullable);
  return field;
}
