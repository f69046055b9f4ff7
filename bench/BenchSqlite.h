// What the SQLite benchmarks share: a statement that must succeed, and a
// database file with the reference schema behind the registry's engine.
#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/ReferenceSchema.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"

// Runs the statement; a failure ends the benchmark, with the statement.
inline void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    fprintf(stderr, "bench: %s: %s\n", sql.c_str(), error);
    sqlite3_free(error);
    abort();
  }
}

// Opens the file, makes its engine the registry's local and current one
// (the registry owns it) and creates the reference schema in it.
inline CSqlSqlite* OpenBenchDatabase(const std::string& file, sqlite3** db) {
  sqlite3_open(file.c_str(), db);
  auto* engine = new CSqlSqlite("SQLite");
  engine->AttachHandle(*db);
  theSqlDriver.SetLocalEngine(engine);
  theSqlDriver.SetCurrentEngine(engine);
  if (!schema::CreateReferenceSchema(*engine)) abort();
  return engine;
}
