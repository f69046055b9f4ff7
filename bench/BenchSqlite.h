// What the SQLite benchmarks share: a statement that must succeed.
#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Runs the statement; a failure ends the benchmark, with the statement.
inline void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    fprintf(stderr, "bench: %s: %s\n", sql.c_str(), error);
    sqlite3_free(error);
    abort();
  }
}
