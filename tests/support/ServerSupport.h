// Reaching the MariaDB server and the ODBC data sources that
// scripts/mariadb.sh runs for the tests (the test command starts it and
// exports where it is). Connections are opened the way a host opens them
// and handed to the engines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

typedef struct st_mysql MYSQL;

// Where the server is, read from the environment that scripts/mariadb.sh
// writes (folder/env.sh).
struct MariaDbSettings {
  std::string socket;
  std::string host;
  int port = 0;
  std::string user;
  std::string password;
  std::string odbcDsn;
  std::string odbcDriver;
  std::string odbcSqliteDriver;
};

// True when the server settings are in the environment; otherwise `why`
// says how to get them.
bool GetMariaDbSettings(MariaDbSettings& settings, std::string& why);

// True when the test command started the servers, so that a test that
// cannot reach them must fail instead of skipping.
bool ServersRequired();

// Skips the running test, or fails it when the servers are required, when
// the server settings are missing. Use at the top of a test or SetUp.
#define NIVALO_REQUIRE_MARIADB(settings)                                       \
  do {                                                                         \
    std::string nivalo_why_;                                                   \
    if (!GetMariaDbSettings(settings, nivalo_why_)) {                          \
      if (ServersRequired()) FAIL() << nivalo_why_;                            \
      GTEST_SKIP() << nivalo_why_;                                             \
    }                                                                          \
  } while (0)

// A fresh, empty database on the server for one test, dropped at the end,
// with a host-style connection to it: MariaDB Connector/C with the
// character set latin1 (Windows-1252 in MariaDB's names).
class MariaDbDatabase {
 public:
  explicit MariaDbDatabase(const MariaDbSettings& settings);
  ~MariaDbDatabase();
  MariaDbDatabase(const MariaDbDatabase&) = delete;
  MariaDbDatabase& operator=(const MariaDbDatabase&) = delete;

  // False, with the reason, when the database could not be made.
  bool ok() const { return m_handle != nullptr; }
  const std::string& error() const { return m_error; }

  const std::string& name() const { return m_name; }
  const MariaDbSettings& settings() const { return m_settings; }
  // A new host-style connection to the database, to hand to an engine
  // (which does not own it); closed with this object. Null on failure.
  MYSQL* OpenConnection();
  // Runs statements (several may be separated by ";") on the test's own
  // connection, apart from the engine's; fails the test on error.
  void Run(const std::string& sql) const;
  // The first column of the first row of a query, "NULL" for a null cell,
  // empty when there is no row.
  std::string Value(const std::string& sql) const;

 private:
  MariaDbSettings m_settings;
  std::string m_name;
  MYSQL* Connect(const char* database, unsigned long flags);

  std::string m_error;
  MYSQL* m_handle = nullptr;  // the test's own connection
  std::vector<MYSQL*> m_connections;
};

// A test that runs on its own fresh database.
class MariaDbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  MariaDbDatabase& db() { return *m_db; }

  MariaDbSettings m_settings;
  std::unique_ptr<MariaDbDatabase> m_db;
};

// An ODBC connection opened as a host opens it (environment and connection
// handles of the driver manager), through the MariaDB driver on a given
// database of the server, or through the SQLite driver on a file. The
// handles are freed at the end.
class OdbcHostConnection {
 public:
  // MariaDB driver, on the database of that name; `extra` is added to the
  // connection string ("KEY=value;...").
  OdbcHostConnection(const MariaDbSettings& settings, const std::string& database,
                     const std::string& extra = "");
  // SQLite driver, on that database file.
  static OdbcHostConnection Sqlite(const MariaDbSettings& settings, const std::string& file);
  ~OdbcHostConnection();
  OdbcHostConnection(OdbcHostConnection&& other) noexcept;
  OdbcHostConnection(const OdbcHostConnection&) = delete;
  OdbcHostConnection& operator=(const OdbcHostConnection&) = delete;

  bool ok() const { return m_connected; }
  const std::string& error() const { return m_error; }
  void* environment() const { return m_env; }
  void* connection() const { return m_dbc; }

 private:
  OdbcHostConnection() = default;
  void Open(const std::string& connectionString);

  void* m_env = nullptr;
  void* m_dbc = nullptr;
  bool m_connected = false;
  std::string m_error;
};
