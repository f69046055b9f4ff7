/*
 * Records each statement as the engine wrote it, then passes it, translated where MariaDB needs
 * that, to the SQL Server engine's own methods. The transaction statements keep a session
 * variable, @trancount, which Select reads back when the engine asks for @@trancount. The fixture
 * opens the host connection first and attaches the engine to its handles.
 */
#include "tests/sql/odbc/OdbcStandIn.h"

#include <map>

namespace {

// The lookup takes the whole text, case included, so a key must match the engine's wording
// exactly.
const std::map<std::string, std::vector<std::string>>& Translations() {
  static const std::map<std::string, std::vector<std::string>> t = {
      {"Begin Transaction", {"SET @trancount = IFNULL(@trancount, 0) + 1"}},
      {"Commit Transaction", {"SET @trancount = GREATEST(IFNULL(@trancount, 0) - 1, 0)"}},
      {"Rollback", {"Rollback", "SET @trancount = 0"}},
      {"Commit Work", {"Commit Work", "SET @trancount = 0"}},
      {"SET DATEFORMAT ymd", {"SET @dateformat = 'ymd'"}},
  };
  return t;
}

}  // namespace

bool CSqlOdbcMariaDb::Execute(const char* sql, const char* context) {
  sent.push_back(sql);
  auto it = Translations().find(sql);
  if (it == Translations().end()) {
    // SQL Server's float has 8 bytes, MariaDB's 4.
    CString text(sql);
    // The tabs limit the change to a column's type as CreateTable writes it.
    if (text.Left(12) == "Create Table") text.Replace("\tfloat\t", "\tdouble\t");
    return CSqlOdbcMsChrono::Execute(text, context);
  }
  bool ok = true;
  // The call stands before the && so that the later statements run even after one has failed.
  for (const std::string& s : it->second) ok = CSqlOdbcMsChrono::Execute(s.c_str(), context) && ok;
  return ok;
}

bool CSqlOdbcMariaDb::Select(const char* sql, CSqlRecord* record, const char* context) {
  sent.push_back(sql);
  const std::string s = sql;
  if (s == "Select @@trancount") return CSqlOdbcMsChrono::Select("Select IFNULL(@trancount, 0)", record, context);
  return CSqlOdbcMsChrono::Select(sql, record, context);
}

int CSqlOdbcMariaDb::OpenCursor(const char* sql, CSqlRecord* record, int option) {
  sent.push_back(sql);
  return CSqlOdbcMsChrono::OpenCursor(sql, record, option);
}

void OdbcTest::SetUp() {
  MariaDbTest::SetUp();
  if (IsSkipped() || HasFatalFailure()) return;
  host = std::make_unique<OdbcHostConnection>(
      m_settings, db().name(), "INITSTMT={SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')}");
  ASSERT_TRUE(host->ok()) << host->error();
  engine = std::make_unique<CSqlOdbcMariaDb>();
  engine->SetKind(SqlEngineSqlServer);
  engine->SetTrimTexts(true);
  engine->SetThrowErrors(false);
  engine->Attach(host->environment(), host->connection());
}

void OdbcTest::TearDown() {
  // The engine works on the host's handles, so it has to go first.
  engine.reset();
  host.reset();
  MariaDbTest::TearDown();
}

bool OdbcTest::AutoCommit() {
  SQLULEN value = 0;
  SQLGetConnectAttr(host->connection(), SQL_ATTR_AUTOCOMMIT, &value, 0, nullptr);
  return value == SQL_AUTOCOMMIT_ON;
}
