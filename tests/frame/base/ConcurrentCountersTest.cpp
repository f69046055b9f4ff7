// Two programs drawing counters from one database at once: each draw has a
// code of its own and none fails while the other writes (the busy time-out
// of SQLite waits through the other's writes; before it, half the draws
// failed with "database is locked").
#include <mysql.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <vector>

#include "platform/Profile.h"
#include "tests/frame/base/BaseFixture.h"

namespace {

class ConcurrentCounters : public BaseTest {
 protected:
  void TearDown() override {
    SetProfileName(m_profileBefore);
    BaseTest::TearDown();
  }
  // A new connection of this process to the test's database, for a child.
  CSqlEngine* OpenOwnEngine() {
    if (IsSqlite()) {
      sqlite3* db = nullptr;
      if (sqlite3_open(m_file.c_str(), &db) != SQLITE_OK) return nullptr;
      auto* engine = new CSqlSqlite("SQLite");
      engine->AttachHandle(db);
      return engine;
    }
    MYSQL* h = mysql_init(nullptr);
    mysql_options(h, MYSQL_SET_CHARSET_NAME, "latin1");
    if (!mysql_real_connect(h, nullptr, m_settings.user.c_str(), m_settings.password.c_str(), m_database.c_str(), 0,
                            m_settings.socket.c_str(), 0))
      return nullptr;
    auto* engine = new CSqlMySqlChrono("MySQL");
    engine->Attach(h);
    return engine;
  }

  std::string m_file, m_database;
  TempDir m_profile;
  CString m_profileBefore = GetProfileName();
  MariaDbSettings m_settings;
};

}  // namespace

TEST_P(ConcurrentCounters, TwoProcessesDrawDistinctCodesWithoutFailure) {
  if (IsSqlite()) {
    m_file = sqlite3_db_filename(static_cast<CSqlSqlite&>(engine()).GetHandle(), "main");
    // The installation's wait, in a profile of the test's own, long enough
    // that a writer descheduled on a busy test machine does not outlast it.
    SetProfileName(CString(m_profile.file("nivalo_dll.ini").c_str()));
    WriteProfileInt("SQLITE", "BUSY_TIMEOUT", 60);
  } else {
    NIVALO_REQUIRE_MARIADB(m_settings);
    m_database = Value("Select database()");
  }
  constexpr int kDraws = 100;
  struct Child {
    pid_t pid;
    int codes;
  };
  std::vector<Child> children;
  for (int c = 0; c < 2; ++c) {
    int codes[2];
    ASSERT_EQ(pipe(codes), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(codes[0]);
      CSqlEngine* own = OpenOwnEngine();
      if (!own) _exit(2);
      own->SetShowErrors(false);
      theSqlDriver.SetCurrentEngine(own);
      for (int i = 0; i < kDraws; ++i) {
        const int code = base().NewCompteur();
        if (code <= 0) _exit(3);
        if (write(codes[1], &code, sizeof code) != sizeof code) _exit(2);
        // A program does some work between two draws; the other's writes
        // then fit in the wait.
        usleep(20000);
      }
      _exit(0);
    }
    close(codes[1]);
    children.push_back({pid, codes[0]});
  }
  std::set<int> drawn;
  int count = 0;
  for (const Child& child : children) {
    int code = 0;
    while (read(child.codes, &code, sizeof code) == sizeof code) {
      drawn.insert(code);
      ++count;
    }
    close(child.codes);
  }
  for (const Child& child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "a draw failed (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
  }
  EXPECT_EQ(count, 2 * kDraws);
  EXPECT_EQ(static_cast<int>(drawn.size()), 2 * kDraws);
  EXPECT_GT(*drawn.begin(), 0);
}

NIVALO_BOTH_ENGINES(ConcurrentCounters);
