/*
 * Gives each test its own MariaDB database and its ODBC connections, from settings read out of
 * environment variables. Constructing a MariaDbDatabase opens the test's own connection, creates
 * the database through it and only then keeps it as m_handle, the mark of a usable object. Run and
 * Value work on that handle, while OpenConnection opens further ones that the destructor closes.
 * Failures to connect are kept in m_error instead of thrown, so check ok() first.
 * OdbcHostConnection does the same with its environment and connection handles.
 */
#include "tests/support/ServerSupport.h"

#include <mysql.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// An unset variable and an empty one both come out as "", so callers need only test empty().
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Reads the first diagnostic record only. The state buffer holds the five-character SQLSTATE and
// its terminating zero.
std::string OdbcDiagnostic(SQLSMALLINT type, SQLHANDLE handle) {
  SQLCHAR state[6] = {0};
  SQLCHAR text[512] = {0};
  SQLINTEGER native = 0;
  SQLSMALLINT len = 0;
  if (!SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &len)))
    return "no diagnostic";
  return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(text);
}

}  // namespace

bool GetMariaDbSettings(MariaDbSettings& s, std::string& why) {
  s.socket = Env("NIVALO_MYSQL_SOCKET");
  s.host = Env("NIVALO_MYSQL_HOST");
  s.port = std::atoi(Env("NIVALO_MYSQL_PORT").c_str());
  s.user = Env("NIVALO_MYSQL_USER");
  s.password = Env("NIVALO_MYSQL_PASSWORD");
  s.odbcDsn = Env("NIVALO_ODBC_DSN");
  s.odbcDriver = Env("NIVALO_ODBC_DRIVER");
  s.odbcSqliteDriver = Env("NIVALO_ODBC_SQLITE_DRIVER");
  // Only these three decide the result; the other settings may be empty. By now `s` already holds
  // whatever was found, even when the answer is false.
  if (s.socket.empty() || s.user.empty() || s.odbcDsn.empty()) {
    why = "no MariaDB server for this test: run `bash scripts/mariadb.sh start` and "
          "`source build/mariadb/env.sh` first (scripts/test.sh does both)";
    return false;
  }
  return true;
}

bool ServersRequired() { return Env("NIVALO_SERVERS_REQUIRED") == "1"; }

MariaDbDatabase::MariaDbDatabase(const MariaDbSettings& settings) : m_settings(settings) {
  static int counter = 0;
  // The process id keeps parallel test processes apart and the counter keeps databases of one
  // process apart: process 4711 makes nivalo_t4711_1, then nivalo_t4711_2.
  m_name = "nivalo_t" + std::to_string(getpid()) + "_" + std::to_string(++counter);
  // Set-up statements of a test may come several at a time.
  MYSQL* admin = Connect(nullptr, CLIENT_MULTI_STATEMENTS);
  if (!admin) return;
  std::string sql = "CREATE DATABASE " + m_name + " CHARACTER SET latin1";
  // The drop comes first because a killed run leaves its database behind and process ids recur.
  // The chain stops at the first failure, so mysql_error below describes that step.
  if (mysql_query(admin, ("DROP DATABASE IF EXISTS " + m_name).c_str()) != 0 ||
      mysql_query(admin, sql.c_str()) != 0 || mysql_select_db(admin, m_name.c_str()) != 0) {
    m_error = std::string("cannot create the database ") + m_name + ": " + mysql_error(admin);
    mysql_close(admin);
    return;
  }
  m_handle = admin;
}

MariaDbDatabase::~MariaDbDatabase() {
  // Connections handed out are closed before the drop, since a transaction left open on one could
  // hold locks that make DROP DATABASE wait. Pointers from OpenConnection are invalid after this.
  for (MYSQL* c : m_connections) mysql_close(c);
  if (!m_handle) return;
  mysql_query(m_handle, ("DROP DATABASE IF EXISTS " + m_name).c_str());
  mysql_close(m_handle);
}

MYSQL* MariaDbDatabase::OpenConnection() {
  if (!m_handle) return nullptr;
  // No flags here: unlike the test's own connection, this one takes a single statement per query.
  MYSQL* h = Connect(m_name.c_str(), 0);
  if (h) m_connections.push_back(h);
  return h;
}

MYSQL* MariaDbDatabase::Connect(const char* database, unsigned long flags) {
  MYSQL* h = mysql_init(nullptr);
  if (!h) {
    m_error = "mysql_init failed";
    return nullptr;
  }
  // Has to come between mysql_init and mysql_real_connect, because the option is applied while
  // connecting.
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "latin1");
  if (!mysql_real_connect(h, nullptr, m_settings.user.c_str(), m_settings.password.c_str(),
                          database, 0, m_settings.socket.c_str(), flags)) {
    // The message is copied before mysql_close, which frees the handle that holds it.
    m_error = "cannot connect to the MariaDB server at " + m_settings.socket + ": " + mysql_error(h);
    mysql_close(h);
    return nullptr;
  }
  return h;
}

void MariaDbDatabase::Run(const std::string& sql) const {
  ASSERT_NE(m_handle, nullptr);
  // Reports a failure of the first statement only; errors of later ones appear while their results
  // are fetched below.
  if (mysql_query(m_handle, sql.c_str()) != 0) {
    ADD_FAILURE() << "set-up statement failed: " << mysql_error(m_handle) << "\n" << sql;
    return;
  }
  // Drain every result of a multi-statement text.
  do {
    // A statement without a result set, such as INSERT, gives null here. mysql_next_result returns
    // 0 for another result, -1 at the end and a positive number on error, so the loop also stops
    // on an error and mysql_errno tells the two apart. Results left unread would make the next
    // query fail as out of sync.
    if (MYSQL_RES* r = mysql_store_result(m_handle)) mysql_free_result(r);
  } while (mysql_next_result(m_handle) == 0);
  if (mysql_errno(m_handle)) ADD_FAILURE() << "set-up statement failed: " << mysql_error(m_handle);
}

// Pass a single statement: only the first result is read.
std::string MariaDbDatabase::Value(const std::string& sql) const {
  if (!m_handle) return "";
  if (mysql_query(m_handle, sql.c_str()) != 0) {
    ADD_FAILURE() << "query failed: " << mysql_error(m_handle) << "\n" << sql;
    return "";
  }
  MYSQL_RES* r = mysql_store_result(m_handle);
  if (!r) return "";
  std::string out;
  if (MYSQL_ROW row = mysql_fetch_row(r)) {
    unsigned long* len = mysql_fetch_lengths(r);
    // The length from the server keeps zero bytes inside a value, which a plain C string would
    // cut.
    out = row[0] ? std::string(row[0], len[0]) : "NULL";
  }
  mysql_free_result(r);
  return out;
}

void MariaDbTest::SetUp() {
  // The macro returns from SetUp when settings are missing, leaving m_db null. GoogleTest then
  // leaves out the test body, so db() is not reached.
  NIVALO_REQUIRE_MARIADB(m_settings);
  m_db = std::make_unique<MariaDbDatabase>(m_settings);
  ASSERT_TRUE(m_db->ok()) << m_db->error();
}

// Also runs after a skipped or failed SetUp, where resetting a null pointer does nothing.
void MariaDbTest::TearDown() { m_db.reset(); }

OdbcHostConnection::OdbcHostConnection(const MariaDbSettings& s, const std::string& database,
                                       const std::string& extra) {
  Open("DSN=" + s.odbcDsn + ";UID=" + s.user + ";PWD=" + s.password + ";DATABASE=" + database +
       ";CHARSET=latin1;" + extra);
}

OdbcHostConnection OdbcHostConnection::Sqlite(const MariaDbSettings& s, const std::string& file) {
  OdbcHostConnection c;
  c.Open("DRIVER=" + s.odbcSqliteDriver + ";Database=" + file);
  return c;
}

void OdbcHostConnection::Open(const std::string& connectionString) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
    m_error = "SQLAllocHandle(ENV) failed";
    return;
  }
  // Each handle is stored as soon as it exists, so the destructor frees it even when a later step
  // fails.
  m_env = env;
  // The ODBC version must be set before a connection handle is allocated from the environment.
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
    m_error = "SQLAllocHandle(DBC) failed: " + OdbcDiagnostic(SQL_HANDLE_ENV, env);
    return;
  }
  m_dbc = dbc;
  SQLCHAR out[1024];
  SQLSMALLINT outLen = 0;
  SQLRETURN rc = SQLDriverConnect(
      dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connectionString.c_str())),
      SQL_NTS, out, sizeof out, &outLen, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) {
    m_error = "SQLDriverConnect failed: " + OdbcDiagnostic(SQL_HANDLE_DBC, dbc);
    return;
  }
  m_connected = true;
}

// The source gives up its handles, so its destructor does not free them a second time.
OdbcHostConnection::OdbcHostConnection(OdbcHostConnection&& o) noexcept
    : m_env(o.m_env), m_dbc(o.m_dbc), m_connected(o.m_connected), m_error(std::move(o.m_error)) {
  o.m_env = nullptr;
  o.m_dbc = nullptr;
  o.m_connected = false;
}

OdbcHostConnection::~OdbcHostConnection() {
  // The order is fixed by ODBC: disconnect, free the connection, then the environment. m_connected
  // leaves out the disconnect for a handle whose connect failed.
  if (m_dbc) {
    if (m_connected) SQLDisconnect(m_dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
  }
  if (m_env) SQLFreeHandle(SQL_HANDLE_ENV, m_env);
}
