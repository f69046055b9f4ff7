// The library as a host uses it: loaded with dlopen, called through its
// exported C functions with the host's own handles, and unloaded.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/LibraryLoader.h"
#include "sql/mysql/SqlMySql.h"
#include "tests/host/HostTestSupport.h"
#include "tests/support/CloudService.h"
#include "tests/support/TestSupport.h"

namespace {

// Each test loads the library afresh, with its data folder (profile, TMP)
// in the test's own folder, and checks that unloading really unloads it.
class LoadedLibrary {
 public:
  explicit LoadedLibrary(const TempDir& dir) {
    setenv("NIVALO_DATA_DIR", dir.path().c_str(), 1);
    std::string error;
    loaded = library.Load(kLibraryFile, error);
    EXPECT_TRUE(loaded) << error;
  }
  void Unload() {
    library.Unload();
    EXPECT_FALSE(NivaloLibrary::IsMapped(kLibraryFile)) << "the library stays loaded";
  }
  NivaloLibrary library;
  bool loaded = false;
};

TEST(HostLibrary, LoadsWithItsConnectFunctionsAndUnloadsCompletely) {
  TempDir dir;
  {
    LoadedLibrary lib(dir);
    ASSERT_TRUE(lib.loaded);
    EXPECT_TRUE(NivaloLibrary::IsMapped(kLibraryFile));
    lib.Unload();
  }
  // Loaded a second time, it starts again from nothing.
  LoadedLibrary again(dir);
  ASSERT_TRUE(again.loaded);
  EXPECT_EQ(again.library.connectMySQL(nullptr), 0);
  again.Unload();
}

TEST(HostLibrary, NumbersKeepTheirPointUnderACommaLocale) {
  // A French locale of our own, made in the tests' folder: no system set-up needed.
  const char* tmp = std::getenv("NIVALO_TEST_TMP");
  std::string locales = std::string(tmp && *tmp ? tmp : "/tmp") + "/locales";
  if (!std::filesystem::exists(locales + "/fr_FR.UTF-8/LC_NUMERIC")) {
    std::filesystem::create_directories(locales);
    std::string command = "localedef -i fr_FR -f UTF-8 " + locales + "/fr_FR.UTF-8 >/dev/null 2>&1";
    std::system(command.c_str());
  }
  ASSERT_TRUE(std::filesystem::exists(locales + "/fr_FR.UTF-8/LC_NUMERIC")) << "localedef failed";
  setenv("LOCPATH", locales.c_str(), 1);
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  char text[16];
  ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
  std::snprintf(text, sizeof text, "%.1f", 3.5);
  ASSERT_STREQ(text, "3,5") << "the system's numbers take a comma";
  std::setlocale(LC_ALL, "C");

  TempDir dir;
  LoadedLibrary lib(dir);
  ASSERT_TRUE(lib.loaded);
  std::snprintf(text, sizeof text, "%.1f", 3.5);
  EXPECT_STREQ(text, "3.5");
  // The rest of the locale is the system's.
  EXPECT_STREQ(std::setlocale(LC_TIME, nullptr), "fr_FR.UTF-8");
  lib.Unload();
  unsetenv("LC_ALL");
  std::setlocale(LC_ALL, "C");
}

TEST(HostLibrary, SqliteConnectsTwiceAndRefusesWhatItCannotUse) {
  TempDir dir;
  HostSqliteFile first(dir.file("a.db"), true), second(dir.file("b.db"), true), empty(dir.file("e.db"), false);
  ASSERT_TRUE(first.ok() && second.ok());
  LoadedLibrary lib(dir);
  ASSERT_TRUE(lib.loaded);
  EXPECT_EQ(lib.library.connectSQLite(first.handle()), 1);
  EXPECT_EQ(lib.library.connectSQLite(second.handle()), 1);
  {
    StderrCapture shown(dir.file("stderr.txt"));
    EXPECT_EQ(lib.library.connectSQLite(empty.handle()), 0);
    EXPECT_EQ(lib.library.connectSQLite(nullptr), 0);
    EXPECT_EQ(lib.library.connectMySQL(nullptr), 0);
    EXPECT_EQ(lib.library.connectODBC(nullptr, nullptr), 0);
    std::string text = shown.Stop();
    // Only the database without tables is worth a message.
    EXPECT_EQ(Occurrences(text, "la base ne contient aucune table"), 1) << text;
    EXPECT_EQ(Occurrences(text, "\n"), 1) << text;
  }
  EXPECT_EQ(lib.library.connectSQLite(first.handle()), 1);
  first.Close();
  second.Close();
  empty.Close();
  lib.Unload();
}

class HostMariaDbTest : public CloudServiceTest {
 protected:
  void SetUp() override {
    CloudServiceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    handle = db().OpenConnection();
    ASSERT_NE(handle, nullptr) << db().error();
    CSqlMySqlChrono writer("MySQL");
    writer.Attach(handle);
    CString why;
    ASSERT_TRUE(sample::CreateSampleCompetition(writer, &why)) << why.GetString();
    // The installation's settings: only the ski-school services have a host.
    std::ofstream(dir.file("nivalo_dll.ini")) << "[CLOUD]\r\nHOST_KLE=" << service().host() << "\r\n";
    service().ClearRequests();
  }
  TempDir dir;
  MYSQL* handle = nullptr;
};

TEST_F(HostMariaDbTest, MySqlAndWebConnectsAnswerAsTheHostExpects) {
  LoadedLibrary lib(dir);
  ASSERT_TRUE(lib.loaded);
  EXPECT_EQ(lib.library.connectMySQL(handle), 1);
  EXPECT_EQ(lib.library.connectWebKLE(handle, "jean", "club-12", "ecriture", 0), 1);
  EXPECT_EQ(lib.library.connectWebKLE(handle, "jean", "club-12", "ecriture", 1), 1);
  EXPECT_EQ(lib.library.connectWebPrivateKLE(handle, "jean", "club-12", "ecriture", 1), 1);
  // The dll mode reaches the service without a login.
  EXPECT_EQ(service().RequestCount(), 0u);
  {
    StderrCapture shown(dir.file("stderr.txt"));
    EXPECT_EQ(lib.library.connectWebVSN(handle, "jean", "club-12", "ecriture", 1), 1);
    std::string text = shown.Stop();
    EXPECT_EQ(Occurrences(text, "ERREUR : Connexion à la Base Cloud VSN Impossible ! "), 2) << text;
  }
  lib.Unload();
}

TEST_F(HostMariaDbTest, OdbcConnectWithRealHandles) {
  OdbcHostConnection odbc(m_settings, db().name());
  ASSERT_TRUE(odbc.ok()) << odbc.error();
  LoadedLibrary lib(dir);
  ASSERT_TRUE(lib.loaded);
  {
    // MariaDB has no SQL Server catalogue: the schema cannot be read, the
    // connect is refused, and the user is told.
    StderrCapture shown(dir.file("stderr.txt"));
    EXPECT_EQ(lib.library.connectODBC(odbc.environment(), odbc.connection()), 0);
    EXPECT_EQ(lib.library.connectWebKLE_ODBC(odbc.environment(), odbc.connection(), "u", "g", "a", 1), 0);
    std::string text = shown.Stop();
    EXPECT_NE(text.find("la base ne contient aucune table"), std::string::npos) << text;
  }
  // The MySQL connection's engine takes over.
  EXPECT_EQ(lib.library.connectMySQL(handle), 1);
  lib.Unload();
}

}  // namespace
