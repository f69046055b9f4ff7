#include "TestSupport.h"

#include <filesystem>
#include <random>

TestUser::TestUser() {
  onUnexpected = [](const CString& what) { ADD_FAILURE() << "unexpected " << cp1252::ToUtf8(what.str()); };
}

TestUser::~TestUser() {
  if (Pending() > 0) ADD_FAILURE() << Pending() << " expected message box(es) never shown";
}

TempDir::TempDir() {
  namespace fs = std::filesystem;
  const char* root = std::getenv("NIVALO_TEST_TMP");
  fs::path base = root && *root ? fs::path(root) : fs::temp_directory_path() / "nivalo-tests";
  fs::create_directories(base);
  std::random_device rd;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string stem = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
  for (char& c : stem)
    if (c == '/') c = '_';
  fs::path p = base / (stem + "-" + std::to_string(rd()));
  fs::create_directories(p);
  m_path = p.string();
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

std::string FixturePath(const std::string& name) { return std::string(NIVALO_FIXTURES) + "/" + name; }
