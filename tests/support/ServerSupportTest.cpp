// The servers that the test command starts can be reached as a host
// reaches them, with Windows-1252 texts intact.
#include <mysql.h>
#include <sql.h>
#include <sqlext.h>

#include "tests/support/ServerSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Problems come back as texts, "alloc failed" or "no row", so that a comparison in the test shows
// them. A query that fails to execute also gives "no row".
std::string OdbcFirstValue(void* dbc, const std::string& query) {
  SQLHSTMT st = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st))) return "alloc failed";
  std::string out = "no row";
  if (SQL_SUCCEEDED(SQLExecDirect(st, (SQLCHAR*)query.c_str(), SQL_NTS)) &&
      SQL_SUCCEEDED(SQLFetch(st))) {
    char buf[256];
    SQLLEN ind = 0;
    SQLGetData(st, 1, SQL_C_CHAR, buf, sizeof buf, &ind);
    // The indicator is looked at first, because a null cell puts no text in the buffer.
    out = ind == SQL_NULL_DATA ? "NULL" : std::string(buf);
  }
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  return out;
}

class ServerSupportTest : public MariaDbTest {};

TEST_F(ServerSupportTest, HostConnectionSpeaksLatin1OnAFreshDatabase) {
  // This connection is separate from the one behind Run and Value, so the checks below read what
  // really reached the server.
  MYSQL* host = db().OpenConnection();
  ASSERT_NE(host, nullptr) << db().error();
  EXPECT_STREQ(mysql_character_set_name(host), "latin1");
  EXPECT_EQ(db().Value("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE()"), "0");

  db().Run("CREATE TABLE t (id INT PRIMARY KEY, nom VARCHAR(30)); INSERT INTO t VALUES (1, 'Epreuve')");
  const std::string e = "\xC9preuve";  // "Épreuve" in Windows-1252
  std::string sql = "UPDATE t SET nom = '" + e + "' WHERE id = 1";
  ASSERT_EQ(mysql_query(host, sql.c_str()), 0) << mysql_error(host);
  EXPECT_EQ(db().Value("SELECT nom FROM t"), e);
  // HEX shows the stored bytes themselves: C9 for the accented letter, then 70 72 65 75 76 65 for
  // "preuve". UTF-8 storage would begin with C389.
  EXPECT_EQ(db().Value("SELECT HEX(nom) FROM t"), "C9707265757665");
}

TEST_F(ServerSupportTest, OdbcReachesTheSameDatabaseThroughTheMariaDbDriver) {
  // The escape ends at C9 because "p" is not a hexadecimal digit.
  db().Run("CREATE TABLE t (nom VARCHAR(30)); INSERT INTO t VALUES ('\xC9preuve')");
  OdbcHostConnection odbc(m_settings, db().name());
  ASSERT_TRUE(odbc.ok()) << odbc.error();
  EXPECT_EQ(OdbcFirstValue(odbc.connection(), "SELECT nom FROM t"), "\xC9preuve");
}

TEST(ServerSupportOdbcSqlite, SqliteDriverOpensAFile) {
  MariaDbSettings settings;
  NIVALO_REQUIRE_MARIADB(settings);
  // Declared before the connection, so the folder is removed only after the connection has closed
  // its file.
  TempDir dir;
  OdbcHostConnection odbc = OdbcHostConnection::Sqlite(settings, dir.file("base.db"));
  ASSERT_TRUE(odbc.ok()) << odbc.error();
  EXPECT_EQ(OdbcFirstValue(odbc.connection(), "SELECT 6 * 7"), "42");
}

}  // namespace
