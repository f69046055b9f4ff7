// A SQLite file under failure: a writer killed in the middle of an import,
// another program holding the write lock longer than the busy time-out.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/Profile.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"
#include "sql/sqlite/SqlSqlite.h"
#include "tests/support/TestSupport.h"

namespace {

std::string Value(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  std::string out = "<error>";
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(s, 0);
      out = t ? reinterpret_cast<const char*>(t) : "~";
    } else {
      out = rc == SQLITE_DONE ? "<none>" : "<error>";
    }
  }
  sqlite3_finalize(s);
  return out;
}

// `rows` licensees with keys from 1, every name that of their generation.
std::unique_ptr<CSqlTable> Licensees(int rows, const std::string& generation) {
  auto t = std::make_unique<CSqlTable>("Licence");
  auto* code = new CSqlField(new CSqlLong, "Code");
  code->SetFlags(code->GetFlags() | SqlFieldPrimaryKey);
  t->AddColumn(code);
  t->AddColumn(new CSqlField(new CSqlChar(40), "Nom"));
  t->SetKeyColumnsFromFlags();
  for (int i = 1; i <= rows; ++i) {
    t->GetRecord().SetLong("Code", i);
    t->GetRecord().SetString("Nom", generation.c_str());
    t->AddRow(nullptr, t->GetNbRows());
  }
  return t;
}

// The sizes of the generations: a kill shows which one the file holds.
int GenerationSize(const std::string& name) {
  if (name == "ancienne") return 1000;
  if (name == "paire") return 30000;
  if (name == "impaire") return 20000;
  return -1;
}

// The profile of the test, in its folder, for the time of one test.
class ProfileOfTest {
 public:
  explicit ProfileOfTest(const TempDir& dir) : m_before(GetProfileName()) {
    SetProfileName(CString(dir.file("nivalo_dll.ini").c_str()));
  }
  ~ProfileOfTest() { SetProfileName(m_before); }

 private:
  CString m_before;
};

}  // namespace

// The child replaces the list again and again, as an import does (the old
// rows deleted, the new ones saved, one transaction), until it is killed at
// some point of it. The file reopened is sound and holds one list whole.
TEST(SqliteFailure, AWriterKilledMidImportLeavesEveryListWholeOrAbsent) {
  TempDir dir;
  const std::string file = dir.file("base.db");
  {
    CSqlSqlite engine("SQLite");
    ASSERT_TRUE(engine.Connect(nullptr, file.c_str(), nullptr, nullptr));
    ASSERT_TRUE(engine.Execute("Create Table Licence (Code integer primary key, Nom varchar(40))"));
    auto old = Licensees(GenerationSize("ancienne"), "ancienne");
    ASSERT_TRUE(engine.InsertAll(old.get()));
  }
  const auto even = Licensees(GenerationSize("paire"), "paire");
  const auto odd = Licensees(GenerationSize("impaire"), "impaire");
  // Moments of the kill, in milliseconds after the child's first import began.
  for (int delay : {5, 60, 250, 700}) {
    SCOPED_TRACE(delay);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      CSqlSqlite engine("SQLite");
      engine.SetShowErrors(false);
      if (!engine.Connect(nullptr, file.c_str(), nullptr, nullptr)) _exit(2);
      if (write(ready[1], "x", 1) != 1) _exit(2);
      for (int round = 0;; ++round) {
        if (!engine.Begin() || !engine.Execute("Delete From Licence") ||
            !engine.SaveAll(round % 2 ? odd.get() : even.get()) || !engine.Commit())
          _exit(3);
      }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    usleep(delay * 1000);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(Value(db, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(Value(db, "Select count(distinct Nom) From Licence"), "1");
    const std::string generation = Value(db, "Select min(Nom) From Licence");
    EXPECT_EQ(Value(db, "Select count(*) From Licence"), std::to_string(GenerationSize(generation))) << generation;
    EXPECT_EQ(Value(db, "Select max(Code) From Licence"), std::to_string(GenerationSize(generation))) << generation;
    sqlite3_close(db);
  }
}

// Another program that holds the write lock: a short overlap is waited for;
// one longer than the busy time-out fails with the time-out said in French,
// and the engine is not left in a transaction.
TEST(SqliteFailure, AnotherWriterIsWaitedForWithinTheBusyTimeout) {
  TempDir dir;
  ProfileOfTest profile(dir);
  ASSERT_TRUE(WriteProfileString("SQLITE", "BUSY_TIMEOUT", "2"));
  const std::string file = dir.file("base.db");
  CSqlSqlite engine("SQLite");
  ASSERT_TRUE(engine.Connect(nullptr, file.c_str(), nullptr, nullptr));
  engine.SetShowErrors(false);
  ASSERT_TRUE(engine.Execute("Create Table T (a integer)"));

  // A child holds the lock for a moment, well within the limit.
  int locked[2];
  ASSERT_EQ(pipe(locked), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(locked[0]);
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) _exit(2);
    if (sqlite3_exec(db, "Begin Immediate; Insert Into T Values (1)", nullptr, nullptr, nullptr) != SQLITE_OK) _exit(2);
    if (write(locked[1], "x", 1) != 1) _exit(2);
    usleep(300 * 1000);
    _exit(sqlite3_exec(db, "Commit", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 3);
  }
  close(locked[1]);
  char byte = 0;
  ASSERT_EQ(read(locked[0], &byte, 1), 1);
  close(locked[0]);
  EXPECT_TRUE(engine.Execute("Insert Into T Values (2)")) << engine.GetErrorText().GetString();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  EXPECT_EQ(Value(other, "Select group_concat(a) From (Select a From T Order By a)"), "1,2");

  // Held past the limit: a plain statement, and a transaction's start.
  ASSERT_EQ(sqlite3_exec(other, "Begin Immediate", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(engine.Execute("Insert Into T Values (3)"));
  EXPECT_NE(engine.GetErrorText().Find("La base de données est occupée par un autre programme : l'attente de 2 s "
                                       "est dépassée (réglage [SQLITE] BUSY_TIMEOUT) !"_w),
            -1)
      << engine.GetErrorText().GetString();
  EXPECT_FALSE(engine.Begin());
  EXPECT_EQ(engine.GetTransactionCount(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  ASSERT_EQ(sqlite3_exec(other, "Rollback", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_TRUE(engine.Execute("Insert Into T Values (4)"));
  sqlite3_close(other);

  // A host's handle gets the installation's wait, unless the host chose one.
  sqlite3* host = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &host), SQLITE_OK);
  {
    CSqlSqlite attached("SQLite");
    attached.AttachHandle(host);
    EXPECT_EQ(Value(host, "PRAGMA busy_timeout"), "2000");
  }
  sqlite3_busy_timeout(host, 250);
  {
    CSqlSqlite attached("SQLite");
    attached.AttachHandle(host);
    EXPECT_EQ(Value(host, "PRAGMA busy_timeout"), "250");
  }
  sqlite3_close(host);
}
