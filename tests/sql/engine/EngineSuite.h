// The engine behaviour that every back end shares, run against each engine.
// An engine joins the suite with a factory in its own file:
//
//   INSTANTIATE_TEST_SUITE_P(MySQL, EngineTest, ::testing::Values(MySqlFactory()),
//                            EngineTest::Name);
//
// and its library in this folder's CMakeLists.txt.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sql/SqlEngine.h"
#include "tests/support/TestSupport.h"

// One fresh, empty database of an engine for one test.
class EngineDatabase {
 public:
  virtual ~EngineDatabase() = default;
  virtual CSqlEngine& Engine() = 0;
  // The statements that reached the database since the last call, as the
  // database reports them; nothing when the engine cannot show them.
  virtual std::optional<std::vector<std::string>> TakeSent() { return std::nullopt; }
};

struct EngineFactory {
  std::string name;
  // Null, with the reason in `why`, when the engine's server is not there.
  std::function<std::unique_ptr<EngineDatabase>(std::string& why)> open;
  // Tests of the suite whose behaviour this engine defines otherwise (its
  // own tests cover it); they are skipped for it.
  std::vector<std::string> differs{};
};

// Test names show the engine, not the factory's bytes.
inline void PrintTo(const EngineFactory& factory, std::ostream* os) { *os << factory.name; }

class EngineTest : public ::testing::TestWithParam<EngineFactory> {
 public:
  static std::string Name(const ::testing::TestParamInfo<EngineFactory>& info) { return info.param.name; }

 protected:
  void SetUp() override;
  void TearDown() override { db.reset(); }
  CSqlEngine& engine() { return db->Engine(); }

  std::unique_ptr<EngineDatabase> db;
};
