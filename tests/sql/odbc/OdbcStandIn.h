// The SQL Server engine on the tests' MariaDB server, through the real
// driver manager and MariaDB's ODBC driver. No SQL Server runs here, so the
// few Transact-SQL service statements that MariaDB does not know are
// translated on their way out (and every statement is kept as the engine
// wrote it): the transaction statements work on a session counter that
// behaves as @@trancount, SET DATEFORMAT does nothing, and a created float
// column is a double, as SQL Server's float is. The session
// reads backslashes plainly, as SQL Server does.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <string>
#include <vector>

#include "sql/odbc/SqlOdbcMs.h"
#include "tests/support/ServerSupport.h"

class CSqlOdbcMariaDb : public CSqlOdbcMsChrono {
 public:
  CSqlOdbcMariaDb() : CSqlOdbcMsChrono("SQL-SERVER") {}
  bool Execute(const char* sql, const char* context = nullptr) override;
  bool Select(const char* sql, CSqlRecord* record, const char* context = nullptr) override;
  int OpenCursor(const char* sql, CSqlRecord* record, int option = kSqlDefaultOption) override;

  // Every statement, as the engine wrote it, in order.
  std::vector<std::string> sent;
};

// A test on a fresh database with the stand-in engine on the host's handles,
// set up as the connect function sets up the SQL Server engine.
class OdbcTest : public MariaDbTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Another connection's view, outside the engine's transaction.
  std::string OtherValue(const std::string& sql) { return db().Value(sql); }
  // The connection's auto-commit attribute as the driver manager has it.
  bool AutoCommit();

  std::unique_ptr<OdbcHostConnection> host;
  std::unique_ptr<CSqlOdbcMariaDb> engine;
};
