// What the dialog and job benchmarks on both databases share: the
// competitors' codes, an SQLite file or a fresh MariaDB database with the
// reference schema behind the registry's engine, beside a raw connection
// for the floors, and the time a step is measured by.
//
// On SQLite the road and its floor run in this thread: their ratio is taken
// from the thread's CPU time, which neither the other processes of a shared
// machine nor the file's synchronisation waits move (both sides commit the
// same way). On MariaDB the work is the server's: the ratio is taken from
// the wall clock. MariaDB is the server that scripts/bench.sh starts (or the
// one named by NIVALO_MYSQL_SOCKET, NIVALO_MYSQL_USER and
// NIVALO_MYSQL_PASSWORD).
#pragma once

#include <benchmark/benchmark.h>
#include <mysql.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/BenchSqlite.h"
#include "bench/Stopwatch.h"
#include "sql/mysql/SqlMySql.h"

inline std::string BenchCode(int i) { return "VSN" + std::to_string(100000 + i); }

// The milliseconds of a lap as the database's ratio takes them.
inline double LapMs(const Stopwatch::Lap& lap, bool server) { return (server ? lap.wall : lap.cpu) * 1e3; }

// An SQLite file in the temporary folder, removed at the end.
class SqliteBench {
 public:
  explicit SqliteBench(const char* name)
      : m_file(std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()))) {
    std::filesystem::remove(m_file);
    m_engine = OpenBenchDatabase(m_file, &m_db);
  }
  ~SqliteBench() {
    theSqlDriver.SetLocalEngine(nullptr);
    theSqlDriver.SetCurrentEngine(nullptr);
    sqlite3_close(m_db);
    std::filesystem::remove(m_file);
  }
  SqliteBench(const SqliteBench&) = delete;
  SqliteBench& operator=(const SqliteBench&) = delete;

  CSqlSqlite* engine() const { return m_engine; }
  sqlite3* db() const { return m_db; }

 private:
  std::string m_file;
  sqlite3* m_db = nullptr;
  CSqlSqlite* m_engine = nullptr;
};

// Runs the statement on the raw connection; a failure ends the benchmark.
inline void Query(MYSQL* h, const std::string& sql) {
  if (mysql_real_query(h, sql.c_str(), sql.size()) != 0) {
    fprintf(stderr, "bench: %s: %s\n", sql.c_str(), mysql_error(h));
    abort();
  }
}

// A MariaDB database of its own, dropped at the end: the engine on one
// connection, the floor's raw client on another. When no server is there
// the benchmark is skipped and ok() is false.
class MariaDbBench {
 public:
  MariaDbBench(benchmark::State& state, const char* name)
      : m_name(std::string(name) + "_" + std::to_string(getpid())) {
    if (!std::getenv("NIVALO_MYSQL_SOCKET") || !std::getenv("NIVALO_MYSQL_USER")) {
      state.SkipWithError("no MariaDB server (scripts/bench.sh starts one)");
      return;
    }
    m_admin = Connect(nullptr);
    if (!m_admin) {
      state.SkipWithError("cannot reach the MariaDB server");
      return;
    }
    Query(m_admin, "Create Database " + m_name + " Character Set latin1");
    m_host = Connect(m_name.c_str());
    m_raw = Connect(m_name.c_str());
    if (!m_host || !m_raw) abort();
    m_engine = new CSqlMySqlChrono("MySQL");
    m_engine->Attach(m_host);
    theSqlDriver.SetLocalEngine(m_engine);
    theSqlDriver.SetCurrentEngine(m_engine);
    if (!schema::CreateReferenceSchema(*m_engine)) abort();
  }
  ~MariaDbBench() {
    if (!m_admin) return;
    // The registry deletes the engine; the connections are closed after it.
    theSqlDriver.SetLocalEngine(nullptr);
    theSqlDriver.SetCurrentEngine(nullptr);
    mysql_close(m_raw);
    mysql_close(m_host);
    Query(m_admin, "Drop Database " + m_name);
    mysql_close(m_admin);
  }
  MariaDbBench(const MariaDbBench&) = delete;
  MariaDbBench& operator=(const MariaDbBench&) = delete;

  bool ok() const { return m_engine != nullptr; }
  CSqlEngine* engine() const { return m_engine; }
  MYSQL* raw() const { return m_raw; }

 private:
  static MYSQL* Connect(const char* database) {
    MYSQL* h = mysql_init(nullptr);
    mysql_options(h, MYSQL_SET_CHARSET_NAME, "latin1");
    if (!mysql_real_connect(h, nullptr, std::getenv("NIVALO_MYSQL_USER"), std::getenv("NIVALO_MYSQL_PASSWORD"),
                            database, 0, std::getenv("NIVALO_MYSQL_SOCKET"), 0)) {
      mysql_close(h);
      return nullptr;
    }
    return h;
  }

  std::string m_name;
  MYSQL* m_admin = nullptr;
  MYSQL* m_host = nullptr;
  MYSQL* m_raw = nullptr;
  CSqlMySqlChrono* m_engine = nullptr;
};
