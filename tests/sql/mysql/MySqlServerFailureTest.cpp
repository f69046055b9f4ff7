// The MySQL engine when its server restarts or freezes. The test command's
// server is shared by every test running at once, so these tests start a
// private server of their own (scripts/mariadb.sh on a private folder),
// restart and freeze only that one, by its process id, and stop it at the end.
#include <dirent.h>
#include <errmsg.h>
#include <mysql.h>
#include <signal.h>
#include <sys/wait.h>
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
#include "tests/support/ServerSupport.h"
#include "tests/support/TestSupport.h"

namespace {

const char* const kUser = "nivalo";
const char* const kPassword = "nivalo-test";
const char* const kDatabase = "nivalo_failure";

class PrivateServer {
 public:
  // Starts the server; false, with the reason, when it cannot.
  bool Start(std::string& why) {
    char folder[] = "/tmp/nivalo-failure-XXXXXX";
    if (!mkdtemp(folder)) {
      why = "no private folder";
      return false;
    }
    m_folder = folder;
    const std::string script = std::string(NIVALO_FIXTURES) + "/../../scripts/mariadb.sh";
    const std::string command = "bash '" + script + "' start '" + m_folder + "/m' >'" + m_folder + "/start.log' 2>&1";
    if (std::system(command.c_str()) != 0) {
      why = "the private server did not start: " + Read(m_folder + "/start.log");
      return false;
    }
    std::istringstream env(Read(m_folder + "/m/env.sh"));
    for (std::string line; std::getline(env, line);) {
      const std::string port = "export NIVALO_MYSQL_PORT=";
      if (line.rfind(port, 0) == 0) m_port = std::atoi(line.c_str() + port.size());
    }
    m_pid = std::atoi(Read(m_folder + "/m/mariadbd.pid").c_str());
    // The command line of the server, to start it again as it was.
    std::string cmdline = Read("/proc/" + std::to_string(m_pid) + "/cmdline");
    for (size_t start = 0; start < cmdline.size();) {
      const size_t end = cmdline.find('\0', start);
      m_argv.push_back(cmdline.substr(start, end - start));
      start = end == std::string::npos ? cmdline.size() : end + 1;
    }
    if (m_port <= 0 || m_pid <= 0 || m_argv.empty()) {
      why = "the private server's settings were not found";
      return false;
    }
    return Root("CREATE DATABASE " + std::string(kDatabase) + " CHARACTER SET latin1", why);
  }

  // Stops the server that runs now, by its id, and waits for its end.
  void Stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGCONT);
    kill(m_pid, SIGTERM);
    for (int i = 0; i < 600 && Alive(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (Alive()) kill(m_pid, SIGKILL);
    while (Alive()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    m_pid = 0;
  }

  // Stops the server and starts it again on the same files and port.
  bool Restart() {
    Stop();
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      setsid();
      std::vector<char*> argv;
      for (std::string& a : m_argv) argv.push_back(a.data());
      argv.push_back(nullptr);
      freopen("/dev/null", "w", stdout);
      freopen("/dev/null", "w", stderr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    m_pid = pid;
    m_child = true;
    for (int i = 0; i < 600; ++i) {
      std::string why;
      if (Root("Select 1", why)) return true;
      if (!Alive()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // kill() only asks for the stop: a busy machine may let the server answer
  // one more statement before its threads halt, so wait until each is seen
  // stopped ("T" in its stat line).
  void Freeze() {
    kill(m_pid, SIGSTOP);
    for (int i = 0; i < 400 && !Stopped(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void Thaw() { kill(m_pid, SIGCONT); }

  ~PrivateServer() {
    Stop();
    if (!m_folder.empty()) std::system(("rm -rf '" + m_folder + "'").c_str());
  }

  std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
  int Port() const { return m_port; }

 private:
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Stopped() const {
    DIR* tasks = opendir(("/proc/" + std::to_string(m_pid) + "/task").c_str());
    if (!tasks) return false;
    bool all = true;
    int seen = 0;
    while (dirent* e = readdir(tasks)) {
      if (e->d_name[0] == '.') continue;
      ++seen;
      const std::string stat = Read("/proc/" + std::to_string(m_pid) + "/task/" + e->d_name + "/stat");
      const size_t paren = stat.rfind(')');
      if (paren == std::string::npos || paren + 2 >= stat.size() || (stat[paren + 2] != 'T' && stat[paren + 2] != 't'))
        all = false;
    }
    closedir(tasks);
    return all && seen > 0;
  }
  bool Alive() {
    if (m_child) {
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_child = false;
        return false;
      }
    }
    return kill(m_pid, 0) == 0;
  }
  // A statement as the server's administrator, through its socket.
  bool Root(const std::string& sql, std::string& why) {
    MYSQL* h = mysql_init(nullptr);
    const unsigned timeout = 5;
    mysql_options(h, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    bool ok = mysql_real_connect(h, nullptr, "root", nullptr, nullptr, 0, (m_folder + "/m/mariadbd.sock").c_str(), 0) &&
              mysql_query(h, sql.c_str()) == 0;
    if (!ok) why = mysql_error(h);
    if (MYSQL_RES* r = ok ? mysql_store_result(h) : nullptr) mysql_free_result(r);
    mysql_close(h);
    return ok;
  }

  std::string m_folder;
  std::vector<std::string> m_argv;
  pid_t m_pid = 0;
  bool m_child = false;
  int m_port = 0;
};

class MySqlServerFailure : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_server = new PrivateServer;
    if (!s_server->Start(s_why)) {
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
