// The statements that reach an SQLite connection, as SQLite itself reports
// them (sqlite3_trace_v2).
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "sql/sqlite/SqlSqlite.h"

class SqliteTrace {
 public:
  explicit SqliteTrace(sqlite3* db) : m_db(db) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &SqliteTrace::OnStatement, this);
  }
  ~SqliteTrace() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
  SqliteTrace(const SqliteTrace&) = delete;
  SqliteTrace& operator=(const SqliteTrace&) = delete;

  // The statements seen since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(m_sent);
    return out;
  }

 private:
  static int OnStatement(unsigned, void* self, void*, void* text) {
    if (!IsLengthCheckStatement(static_cast<const char*>(text)))
      static_cast<SqliteTrace*>(self)->m_sent.emplace_back(static_cast<const char*>(text));
    return 0;
  }
  sqlite3* m_db;
  std::vector<std::string> m_sent;
};
