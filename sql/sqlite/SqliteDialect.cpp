// The SQL Server idiom of the system's statements, rewritten for SQLite: a
// select whose into clause names a #table creates a temporary table tmp...,
// later #names refer to it, and getdate is now (a function that the engine
// registers). Quoted texts and names are data, never rewritten.
#include "sql/SqlDialect.h"
#include "sql/sqlite/SqlSqlite.h"

void RewriteSqliteDialect(CSqlEngine* engine, CString& s) {
  RewriteTemporaryTables(SqlDialect::Sqlite, s, [engine](const CString& drop) {
    if (engine) engine->Execute(drop);
  });
}
