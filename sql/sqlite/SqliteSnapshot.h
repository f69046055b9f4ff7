// In-memory tables written into a new SQLite database: each table created
// from its columns and filled with its rows.
#pragma once

#include "platform/Collections.h"
#include "sql/sqlite/SqlSqlite.h"

// The file is replaced by a database holding exactly the given tables
// (CSqlTable pointers, as a table set's array); false when it cannot be
// opened.
bool SaveSqliteSnapshot(const char* fileName, const CObArray& tables);
bool SaveSqliteSnapshotTable(const char* fileName, CSqlTable& table);
// The same, leaving the database open in the engine, which the caller owns;
// null when the file cannot be opened. A table that cannot be created is
// skipped.
CSqlSqlite* CreateSqliteSnapshot(const CObArray& tables, const char* fileName, bool relaxed);
CSqlSqlite* CreateSqliteSnapshotTable(CSqlTable& table, const char* fileName);
// Creates one table in the engine's database and inserts its rows.
bool WriteSnapshotTable(CSqlSqlite& engine, CSqlTable& table, bool relaxed);
