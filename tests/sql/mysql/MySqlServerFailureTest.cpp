// The MySQL engine when its server restarts or freezes. The test command's
// server is shared by every test running at once, so these tests start a
// private server of their own (scripts/mariadb.sh on a private folder),
// restart and freeze only that one, by its process id, and stop it at the end.
#include <errmsg.h>
#include <mysql.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Profile.h"
#include "sql/mysql/SqlMySql.h"
#include "sql/SqlValues.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/ServerSupport.h"
#include "tests/support/TestSupport.h"

namespace {

const char* const kUser = "nivalo";
const char* const kPassword = "nivalo-test";
const char* const kDatabase = "nivalo_failure";

class MySqlServerFailure : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_server = new PrivateServer;
    if (!s_server->Start(kDatabase, s_why)) {
      delete s_server;
      s_server = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }
  void SetUp() override {
    if (!s_server) {
      if (ServersRequired()) FAIL() << s_why;
      GTEST_SKIP() << s_why;
    }
    m_profileBefore = GetProfileName();
    SetProfileName(CString(m_dir.file("nivalo_dll.ini").c_str()));
  }
  void TearDown() override {
    for (MYSQL* h : m_hosts) mysql_close(h);
    SetProfileName(m_profileBefore);
    if (s_server) s_server->Thaw();
  }

  // An engine that opens its own connection.
  bool ConnectOwn(CSqlMySql& engine) {
    return engine.Connect(s_server->Address().c_str(), kDatabase, kUser, kPassword);
  }
  // A connection opened as a host opens it, closed at the end of the test.
  MYSQL* HostConnection() {
    MYSQL* h = mysql_init(nullptr);
    mysql_options(h, MYSQL_SET_CHARSET_NAME, "latin1");
    if (!mysql_real_connect(h, "127.0.0.1", kUser, kPassword, kDatabase, s_server->Port(), nullptr, 0)) {
      ADD_FAILURE() << mysql_error(h);
      mysql_close(h);
      return nullptr;
    }
    m_hosts.push_back(h);
    return h;
  }
  static std::string Count(CSqlEngine& engine, const char* table) {
    CSqlRecord record;
    record.AddField(new CSqlField(new CSqlLong, "n"));
    if (!engine.Select((std::string("Select count(*) From ") + table).c_str(), &record)) return "<error>";
    return record.GetStringAt(0).str();
  }

  static PrivateServer* s_server;
  static std::string s_why;
  TempDir m_dir;
  CString m_profileBefore;
  std::vector<MYSQL*> m_hosts;
};

PrivateServer* MySqlServerFailure::s_server = nullptr;
std::string MySqlServerFailure::s_why;

bool Contains(const CString& text, const char* part) { return text.Find(part) >= 0; }

}  // namespace

// Before the mend every later call failed with "Server has gone away" and
// said nothing of what to do.
TEST_F(MySqlServerFailure, ARestartedServerBetweenTwoCalls) {
  TestUser user;
  CSqlMySqlChrono own("MySQL");
  ASSERT_TRUE(ConnectOwn(own)) << own.GetErrorText().GetString();
  ASSERT_TRUE(own.Execute("Create Table T (a int) ENGINE = InnoDB"));
  CSqlMySqlChrono hosted("MySQL");
  hosted.Attach(HostConnection());
  hosted.SetShowErrors(false);
  ASSERT_EQ(Count(hosted, "T"), "0");

  ASSERT_TRUE(s_server->Restart());
  // The engine's own connection is opened again, once, and the user told.
  user.Expect(IDOK, "La connexion au serveur MariaDB avait été perdue (serveur redémarré ?) : elle a été rétablie."_w);
  EXPECT_TRUE(own.Execute("Insert Into T Values (1)")) << own.GetErrorText().GetString();
  EXPECT_EQ(Count(own, "T"), "1");
  // The host's connection is the host's to open again: every call says so.
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(Count(hosted, "T"), "<error>");
    EXPECT_TRUE(Contains(hosted.GetErrorText(),
                         "La connexion au serveur MariaDB a été perdue : le programme hôte doit se connecter de nouveau !"_w))
        << hosted.GetErrorText().GetString();
    EXPECT_FALSE(hosted.Execute("Insert Into T Values (2)"));
  }
  EXPECT_EQ(Count(own, "T"), "1");

  // A transaction open when the server goes is lost, and said so: what it
  // wrote is absent, nothing after it runs in autocommit, and the call after
  // the rollback finds the connection again.
  own.SetShowErrors(false);
  ASSERT_TRUE(own.Begin());
  ASSERT_TRUE(own.Execute("Insert Into T Values (3)"));
  ASSERT_TRUE(s_server->Restart());
  EXPECT_FALSE(own.Execute("Insert Into T Values (4)"));
  EXPECT_TRUE(own.IsTransactionLost());
  EXPECT_TRUE(Contains(own.GetErrorText(), "La transaction a été annulée par la base de données"_w))
      << own.GetErrorText().GetString();
  EXPECT_FALSE(own.Execute("Insert Into T Values (5)"));
  EXPECT_FALSE(own.Commit());
  EXPECT_TRUE(own.Rollback());
  EXPECT_EQ(Count(own, "T"), "1");
  EXPECT_TRUE(own.Execute("Insert Into T Values (6)"));
  EXPECT_EQ(Count(own, "T"), "2");
}

// A server gone for good is said once: before, a job going on through its
// statements showed a box for each (202 in a total update). Found again,
// a later loss is said again.
TEST_F(MySqlServerFailure, AServerGoneIsSaidOnceUntilItIsFoundAgain) {
  TestUser user;
  CSqlMySqlChrono own("MySQL");
  ASSERT_TRUE(ConnectOwn(own)) << own.GetErrorText().GetString();
  ASSERT_TRUE(own.Execute("Create Table If Not Exists Perte (a int) ENGINE = InnoDB"));
  for (int loss = 0; loss < 2; ++loss) {
    SCOPED_TRACE(loss);
    s_server->Kill();
    user.Expect(IDOK, "La connexion au serveur MariaDB n'a pas pu être rétablie !"_w);
    for (int call = 0; call < 3; ++call) {
      EXPECT_FALSE(own.Execute("Insert Into Perte Values (1)"));
      EXPECT_EQ(Count(own, "Perte"), "<error>");
      EXPECT_FALSE(own.Begin());
      EXPECT_TRUE(Contains(own.GetErrorText(), "Connexion au serveur MariaDB perdue"_w))
          << own.GetErrorText().GetString();
    }
    ASSERT_TRUE(s_server->Restart());
    user.Expect(IDOK, "elle a été rétablie."_w);
    EXPECT_TRUE(own.Execute("Insert Into Perte Values (1)")) << own.GetErrorText().GetString();
  }
  EXPECT_EQ(user.Shown().size(), 4u);
  EXPECT_EQ(Count(own, "Perte"), "2");
  EXPECT_TRUE(own.Execute("Drop Table Perte"));
}

// Before the mend a read blocked as long as the server was frozen, with no
// message.
TEST_F(MySqlServerFailure, AFrozenServerGivesTheTimeOutsMessageWithinItsLimit) {
  ASSERT_TRUE(WriteProfileString("MYSQL", "READ_TIMEOUT", "2"));
  CSqlMySqlChrono own("MySQL");
  ASSERT_TRUE(ConnectOwn(own)) << own.GetErrorText().GetString();
  own.SetShowErrors(false);
  ASSERT_TRUE(own.Execute("Select 1"));

  s_server->Freeze();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(own.Execute("Select 1"));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  s_server->Thaw();
  EXPECT_LT(elapsed, std::chrono::seconds(30));
  EXPECT_TRUE(Contains(own.GetErrorText(),
                       "Le serveur MariaDB n'a pas répondu dans le délai de 2 s (réglage [MYSQL] READ_TIMEOUT) !"_w))
      << own.GetErrorText().GetString();
  // Once the server answers again the engine's own connection comes back.
  EXPECT_TRUE(own.Execute("Select 1")) << own.GetErrorText().GetString();
}

// The time limit of a connection: a server that accepts and never answers.
TEST_F(MySqlServerFailure, AServerThatDoesNotAnswerTheConnectionGivesTheConnectTimeOut) {
  ASSERT_TRUE(WriteProfileString("MYSQL", "CONNECT_TIMEOUT", "2"));
  s_server->Freeze();
  CSqlMySqlChrono own("MySQL");
  own.SetShowErrors(false);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ConnectOwn(own));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  s_server->Thaw();
  EXPECT_LT(elapsed, std::chrono::seconds(30));
  EXPECT_TRUE(Contains(own.GetErrorText(),
                       "Le serveur MariaDB n'a pas répondu dans le délai de 2 s (réglage [MYSQL] CONNECT_TIMEOUT) !"_w))
      << own.GetErrorText().GetString();
  EXPECT_TRUE(ConnectOwn(own)) << own.GetErrorText().GetString();
}
