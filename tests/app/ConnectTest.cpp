// The connect functions as a host calls them, with real handles on SQLite,
// MariaDB and ODBC and the loopback cloud service, checked against the
// engine registry and the application object they leave behind.
#include <memory>
#include <string>

#include "platform/Profile.h"
#include "sql/SqlTable.h"
#include "sql/mysql/SqlMySql.h"
#include "sql/odbc/SqlOdbcMs.h"
#include "tests/app/AppFixture.h"
#include "tests/support/CloudService.h"

namespace {

// Asks the application for its base at each call, so the count follows a replaced base. -1 stands
// for no base or no such table, which keeps it apart from an empty table's 0.
int Rows(const char* table) {
  CBase* base = theApp.GetBase();
  return base && base->GetTable(table) ? base->GetTable(table)->GetNbRows() : -1;
}

TEST_F(AppTest, SqliteConnectReadsTheBaseAndEachCallReplacesEngineAndBase) {
  HostSqlite first(dir.file("a.db"), true), second(dir.file("b.db"), true);
  // One activity fewer makes the two files distinguishable: the row count later tells which one
  // the base was read from.
  second.Run("Delete From Activite Where Code = 'FOND'");

  ASSERT_EQ(connectSQLite(first.handle()), 1);
  auto* engine = dynamic_cast<CSqlSqlite*>(theSqlDriver.GetLocalEngine());
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->GetHandle(), first.handle());
  EXPECT_EQ(engine->GetConnectionName(), CString("SQLite"));
  EXPECT_TRUE(engine->IsConnected());
  // The handle stays the host's: HostSqlite closes it itself, so the engine must not close it as
  // well.
  EXPECT_FALSE(engine->OwnsConnection());
  EXPECT_EQ(theSqlDriver.GetCurrentEngine(), engine);
  EXPECT_EQ(theSqlDriver.GetLocalInstalled(), 1);
  ASSERT_NE(theApp.GetBase(), nullptr);
  const int activities = Rows("Activite");
  EXPECT_GT(activities, 0);

  ASSERT_EQ(connectSQLite(second.handle()), 1);
  // The engine is asked for again because this connect replaces it; the pointer from the first
  // connect must not be used any more.
  engine = dynamic_cast<CSqlSqlite*>(theSqlDriver.GetLocalEngine());
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->GetHandle(), second.handle());
  EXPECT_EQ(theSqlDriver.GetCurrentEngine(), engine);
  // The base held is the second one, read from the second file.
  EXPECT_EQ(Rows("Activite"), activities - 1);
}

// Each entry passes a null where a connection is needed and names the engine kind that must be
// left behind. The lambdas capture nothing, so they convert to plain function pointers, and the
// parameter lets the ODBC entries give one handle and leave out the other.
TEST_F(AppTest, NullHandlesAnswer0AndLeaveAnUnconnectedLocalEngineCurrent) {
  // Its address merely stands for a handle that is not null. It is no real one, so a function must
  // refuse on the null handle before using this one.
  int dummy = 0;
  struct Case {
    const char* name;
    int (*call)(void*);
    bool (*isKind)(CSqlEngine*);
  } cases[] = {
      {"connectMySQL", [](void*) { return connectMySQL(nullptr); },
       [](CSqlEngine* e) { return dynamic_cast<CSqlMySqlChrono*>(e) != nullptr; }},
      {"connectSQLite", [](void*) { return connectSQLite(nullptr); },
       [](CSqlEngine* e) { return dynamic_cast<CSqlSqlite*>(e) != nullptr; }},
      {"connectODBC without environment", [](void* d) { return connectODBC(nullptr, d); },
       [](CSqlEngine* e) { return dynamic_cast<CSqlOdbcMsChrono*>(e) != nullptr; }},
      {"connectODBC without connection", [](void* d) { return connectODBC(d, nullptr); },
       [](CSqlEngine* e) { return dynamic_cast<CSqlOdbcMsChrono*>(e) != nullptr; }},
      {"connectWebKLE", [](void*) { return connectWebKLE(nullptr, "u", "g", "a", 1); },
       [](CSqlEngine* e) { return dynamic_cast<CSqlMySqlChrono*>(e) != nullptr; }},
      {"connectWebVSN_ODBC", [](void* d) { return connectWebVSN_ODBC(d, nullptr, "u", "g", "a", 1); },
       [](CSqlEngine* e) { return dynamic_cast<CSqlOdbcMsChrono*>(e) != nullptr; }},
  };
  for (const Case& c : cases) {
    // Without this an entry could inherit the engine of the one before, and its result would say
    // nothing about its own call.
    ResetLibraryState();
    EXPECT_EQ(c.call(&dummy), 0) << c.name;
    CSqlEngine* local = theSqlDriver.GetLocalEngine();
    ASSERT_NE(local, nullptr) << c.name;
    EXPECT_TRUE(c.isKind(local)) << c.name;
    EXPECT_FALSE(local->IsConnected()) << c.name;
    EXPECT_EQ(theSqlDriver.GetCurrentEngine(), local) << c.name;
    EXPECT_EQ(theApp.GetBase(), nullptr) << c.name;
    // No cloud engine is made after a failed local connection.
    EXPECT_EQ(theSqlDriver.GetCloudKle(), nullptr) << c.name;
    EXPECT_EQ(theSqlDriver.GetCloudVsn(), nullptr) << c.name;
  }
  ResetLibraryState();
  // These settings belong to the engine from its making, not from its connection: even unconnected
  // it has its name and kind, trims texts and does not throw on errors.
  connectODBC(nullptr, nullptr);
  CSqlEngine* odbc = theSqlDriver.GetLocalEngine();
  EXPECT_EQ(odbc->GetConnectionName(), CString("SQL-SERVER"));
  EXPECT_EQ(odbc->GetKind(), SqlEngineSqlServer);
  EXPECT_TRUE(odbc->GetTrimTexts());
  EXPECT_FALSE(odbc->GetThrowErrors());
}

// Covers two stages of the schema check: a file without tables, then one with a single table of
// those needed. Both are refused with a message of their own and leave no base.
TEST_F(AppTest, ADatabaseWithoutTheSystemsTablesIsRefused) {
  HostSqlite empty(dir.file("empty.db"), false);
  {
    TestUser user;
    // The answer is prepared before the call, because the message box is modal and opens inside
    // connectSQLite.
    user.Expect(IDOK, "la base ne contient aucune table");
    EXPECT_EQ(connectSQLite(empty.handle()), 0);
  }
  EXPECT_EQ(theApp.GetBase(), nullptr);
  // The engine stays, connected, so that the host may try again.
  EXPECT_TRUE(theSqlDriver.GetLocalEngine()->IsConnected());

  // With Activite there, the message changes from no table at all to what is missing, Entite
  // first. The same handle is used again, so the second try reads the schema afresh.
  empty.Run("Create Table Activite (Code varchar(8), Libelle varchar(40))");
  {
    TestUser user;
    user.Expect(IDOK, "il manque : Entite");
    EXPECT_EQ(connectSQLite(empty.handle()), 0);
  }
  EXPECT_EQ(theApp.GetBase(), nullptr);
}

TEST_F(AppTest, ASecondSqliteConnectWithANullHandleDropsTheFirstBase) {
  HostSqlite db(dir.file("a.db"), true);
  ASSERT_EQ(connectSQLite(db.handle()), 1);
  // A refused connect is not without effect: the null handle does not leave the earlier connection
  // in use.
  EXPECT_EQ(connectSQLite(nullptr), 0);
  // The base went with the engine it was read through.
  EXPECT_EQ(theApp.GetBase(), nullptr);
}

// The counterpart of AppTest for tests on a MariaDB server. It derives from the server's fixture,
// so it empties the library's state itself.
class AppMariaDbTest : public MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    // A skip or fatal failure in the base's SetUp only returns from that function. Without this
    // test the lines below would go on without a usable database.
    if (IsSkipped() || HasFatalFailure()) return;
    ResetLibraryState();
    handle = db().OpenConnection();
    ASSERT_NE(handle, nullptr) << db().error();
    // A separate engine that only fills the database and ends with SetUp; the tests then hand the
    // same connection to the library as a host would.
    CSqlMySqlChrono writer("MySQL");
    writer.Attach(handle);
    CString why;
    ASSERT_TRUE(sample::CreateSampleCompetition(writer, &why)) << why.GetString();
  }
  void TearDown() override {
    // The library lets go of its engines first, while the fixture that supplied their connections
    // is still up.
    ResetLibraryState();
    MariaDbTest::TearDown();
  }
  MYSQL* handle = nullptr;
  TempDir dir;
};

// Unlike SQLite, where each connect makes a new engine and base, a second MySQL connect keeps both
// objects and changes just the handle. The pointers are compared to show it.
TEST_F(AppMariaDbTest, MySqlConnectMakesTheEngineOnceAndKeepsTheBase) {
  ASSERT_EQ(connectMySQL(handle), 1);
  auto* engine = dynamic_cast<CSqlMySqlChrono*>(theSqlDriver.GetLocalEngine());
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->GetConnectionName(), CString("MySQL"));
  EXPECT_EQ(engine->GetHandle(), handle);
  EXPECT_EQ(theSqlDriver.GetCurrentEngine(), engine);
  // On a first connect there is no earlier engine, so the current and the previous one are the
  // same.
  EXPECT_EQ(theSqlDriver.GetPreviousEngine(), engine);
  CBase* base = theApp.GetBase();
  ASSERT_NE(base, nullptr);
  EXPECT_GT(Rows("Activite"), 0);

  // A connection the host opens again: the same engine on the new one.
  MYSQL* other = db().OpenConnection();
  ASSERT_EQ(connectMySQL(other), 1);
  EXPECT_EQ(theSqlDriver.GetLocalEngine(), engine);
  EXPECT_EQ(engine->GetHandle(), other);
  EXPECT_EQ(theApp.GetBase(), base);
}

// An engine left unconnected by a null handle blocks later connects of its kind: the second call
// has a good handle, finds that engine and still answers 0. ResetLibraryState is what clears this
// between tests.
TEST_F(AppMariaDbTest, AConnectAfterANullHandleAnswers0) {
  EXPECT_EQ(connectMySQL(nullptr), 0);
  CSqlEngine* unconnected = theSqlDriver.GetLocalEngine();
  EXPECT_EQ(connectMySQL(handle), 0);
  // The cloud variant goes through the same local step, so it stops there and makes no cloud
  // engine.
  EXPECT_EQ(connectWebKLE(handle, "u", "g", "a", 0), 0);
  EXPECT_EQ(theSqlDriver.GetLocalEngine(), unconnected);
  EXPECT_FALSE(unconnected->IsConnected());
  EXPECT_EQ(theApp.GetBase(), nullptr);
  EXPECT_EQ(theSqlDriver.GetCloudKle(), nullptr);
}

// Goes from SQLite to MySQL, to ODBC and back to MySQL, checking at each change that neither the
// engine nor the base of the kind before is still in use.
TEST_F(AppMariaDbTest, AConnectOfAnotherKindUsesTheNewConnectionsEngine) {
  HostSqlite file(dir.file("a.db"), true);
  // The MariaDB sample keeps this activity, so it has one more than the file; a base left from
  // SQLite would show the lower count.
  file.Run("Delete From Activite Where Code = 'FOND'");
  ASSERT_EQ(connectSQLite(file.handle()), 1);
  const int sqliteActivities = Rows("Activite");

  ASSERT_EQ(connectMySQL(handle), 1);
  auto* engine = dynamic_cast<CSqlMySqlChrono*>(theSqlDriver.GetLocalEngine());
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->GetHandle(), handle);
  EXPECT_EQ(theSqlDriver.GetCurrentEngine(), engine);
  // A new base, read from the MariaDB database.
  EXPECT_EQ(Rows("Activite"), sqliteActivities + 1);

  // An ODBC connection (MariaDB's driver) replaces the MySQL engine in turn.
  // That server has no SQL Server catalogue, so its schema cannot be read:
  // the connect is refused and no base stays over the MySQL engine's.
  OdbcHostConnection odbc(m_settings, db().name());
  ASSERT_TRUE(odbc.ok()) << odbc.error();
  {
    TestUser user;
    // The messages on the way are not pinned here, just the answer 0 and the state left behind.
    user.AllowAny();
    EXPECT_EQ(connectODBC(odbc.environment(), odbc.connection()), 0);
  }
  auto* odbcEngine = dynamic_cast<CSqlOdbcMsChrono*>(theSqlDriver.GetLocalEngine());
  ASSERT_NE(odbcEngine, nullptr);
  // As with the SQLite file without tables, a refusal over the schema leaves the engine connected
  // and current; only the base is absent.
  EXPECT_TRUE(odbcEngine->IsConnected());
  EXPECT_EQ(theSqlDriver.GetCurrentEngine(), odbcEngine);
  EXPECT_EQ(theApp.GetBase(), nullptr);

  // And MySQL again, after ODBC: the MySQL connection's engine.
  ASSERT_EQ(connectMySQL(handle), 1);
  // Checks the kind and not the pointer: the earlier MySQL engine was replaced by the ODBC one, so
  // its address means nothing now.
  EXPECT_NE(dynamic_cast<CSqlMySqlChrono*>(theSqlDriver.GetLocalEngine()), nullptr);
  EXPECT_EQ(Rows("Activite"), sqliteActivities + 1);
}

// Adds to the MariaDB set-up a profile of its own that names the loopback service as cloud host,
// so that the cloud connects stay on this machine.
class AppCloudTest : public CloudServiceTest {
 protected:
  void SetUp() override {
    CloudServiceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ResetLibraryState();
    // The profile must be switched before the host is written: WriteProfileString goes to the
    // current profile, which would otherwise be the program's own file.
    SetProfileName(CString(dir.file("profile.ini").c_str()));
    WriteProfileString("CLOUD", "HOST_KLE", service().host().c_str());
    handle = db().OpenConnection();
    ASSERT_NE(handle, nullptr) << db().error();
    CSqlMySqlChrono writer("MySQL");
    writer.Attach(handle);
    CString why;
    ASSERT_TRUE(sample::CreateSampleCompetition(writer, &why)) << why.GetString();
    // Forgets what was asked of the service so far, so that a test's request count covers its own
    // calls alone.
    service().ClearRequests();
  }
  void TearDown() override {
    ResetLibraryState();
    // Puts back the module's profile, which other tests expect to find.
    SetProfileName(CNivalo_dllApp::ProfileFileName());
    CloudServiceTest::TearDown();
  }
  TempDir dir;
  MYSQL* handle = nullptr;
};

TEST_F(AppCloudTest, WebConnectMakesTheCloudEngineAndMakesItCurrentWhenAsked) {
  // The last argument decides who becomes current. With 0 the cloud engine is made and given its
  // user, group and access, but the local engine keeps the role.
  ASSERT_EQ(connectWebKLE(handle, "jean", "club-12", "ecriture", 0), 1);
  CSqlEngine* local = theSqlDriver.GetLocalEngine();
  CSqlCloud* cloud = theSqlDriver.GetCloudKle();
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(cloud->GetUser(), CString("jean"));
  EXPECT_EQ(cloud->GetGroup(), CString("club-12"));
  EXPECT_EQ(cloud->GetAccess(), CString("ecriture"));
  EXPECT_EQ(cloud->GetHost(), CString(service().host().c_str()));
  EXPECT_EQ(theSqlDriver.GetCurrentEngine(), local);
  EXPECT_EQ(theSqlDriver.GetPreviousEngine(), local);
  EXPECT_NE(theApp.GetBase(), nullptr);
  EXPECT_EQ(theSqlDriver.GetCloudVsn(), nullptr);
  EXPECT_EQ(theSqlDriver.GetCloudPrivateKle(), nullptr);

  // The flag set: the same engine, not connected again, becomes current.
  ASSERT_EQ(connectWebKLE(handle, "paul", "club-13", "lecture", 1), 1);
  EXPECT_EQ(theSqlDriver.GetCloudKle(), cloud);
  EXPECT_EQ(theSqlDriver.GetCurrentEngine(), cloud);
  EXPECT_EQ(theSqlDriver.GetPreviousEngine(), local);
  // The engine is the one made for "jean", yet it carries the new user: a repeated connect renews
  // the identity without making another engine.
  EXPECT_EQ(cloud->GetUser(), CString("paul"));
  EXPECT_EQ(service().RequestCount(), 0u) << "the dll mode connects without a login";

  // A later local connect gives the role back to the local engine.
  ASSERT_EQ(connectMySQL(handle), 1);
  EXPECT_EQ(theSqlDriver.GetCurrentEngine(), local);
  // The two roles have gone from local and local, to cloud and local, to local and cloud: each
  // change of the current engine moves the old one to previous.
  EXPECT_EQ(theSqlDriver.GetPreviousEngine(), cloud);

  // The private service has a place of its own in the driver, beside the engine of GetCloudKle,
  // and the flag makes it current in the same way.
  ASSERT_EQ(connectWebPrivateKLE(handle, "u", "g", "a", 1), 1);
  ASSERT_NE(theSqlDriver.GetCloudPrivateKle(), nullptr);
  EXPECT_EQ(theSqlDriver.GetCurrentEngine(), theSqlDriver.GetCloudPrivateKle());
}

TEST_F(AppCloudTest, AFailingCloudConnectLeavesTheLocalEngineCurrent) {
  // No host is set for the federation's service: both tries fail.
  {
    TestUser user;
    user.Expect(IDOK, "Connexion à la Base Cloud VSN Impossible"_w);
    user.Expect(IDOK, "Connexion à la Base Cloud VSN Impossible"_w);
    // The answer is 1 all the same: it speaks for the local connection, and the cloud's failure
    // shows in the messages and in the missing engine.
    ASSERT_EQ(connectWebVSN(handle, "jean", "club-12", "ecriture", 1), 1);
  }
  EXPECT_EQ(theSqlDriver.GetCloudVsn(), nullptr);
  EXPECT_EQ(theSqlDriver.GetCurrentEngine(), theSqlDriver.GetLocalEngine());
  // The cloud name is empty as well, since no cloud engine took the current role.
  EXPECT_EQ(CSqlDriver::GetCloudName(), CString());
  {
    TestUser user;
    // With the flag at 0 there is a single try, so one message is expected where the call above
    // needed two.
    user.Expect(IDOK, "Connexion à la Base Cloud VSN Impossible"_w);
    ASSERT_EQ(connectWebVSN(handle, "jean", "club-12", "ecriture", 0), 1);
  }
  EXPECT_EQ(theSqlDriver.GetCurrentEngine(), theSqlDriver.GetLocalEngine());
}

// Tries the flag both ways with null handles: the local step fails first, so both calls answer 0
// and neither cloud engine is made.
TEST_F(AppCloudTest, WebConnectOverOdbcNeedsItsLocalConnection) {
  EXPECT_EQ(connectWebKLE_ODBC(nullptr, nullptr, "u", "g", "a", 1), 0);
  EXPECT_EQ(connectWebPrivateKLE_ODBC(nullptr, nullptr, "u", "g", "a", 0), 0);
  EXPECT_EQ(theSqlDriver.GetCloudKle(), nullptr);
  EXPECT_EQ(theSqlDriver.GetCloudPrivateKle(), nullptr);
}

}  // namespace
