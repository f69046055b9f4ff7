/*
 * Copies in-memory tables into an SQLite file through a CSqlSqlite engine. The Save functions
 * delete the file first, then call the Create functions, which open it and pass each table to
 * WriteSnapshotTable. The Create functions delete nothing themselves and hand the open engine to
 * the caller, whereas the Save functions destroy it on return.
 */
#include "sql/sqlite/SqliteSnapshot.h"

#include <cstdio>
#include <memory>

#include "sql/SqlTable.h"

// Rows are inserted only once the table exists; the result reports the creation alone.
bool WriteSnapshotTable(CSqlSqlite& engine, CSqlTable& table, bool relaxed) {
  if (!engine.Execute(BuildSqliteCreateTable(table, relaxed))) return false;
  engine.InsertAll(&table);
  return true;
}

CSqlSqlite* CreateSqliteSnapshot(const CObArray& tables, const char* fileName, bool relaxed) {
  auto engine = std::make_unique<CSqlSqlite>("Snapshot");
  if (!engine->Connect(nullptr, fileName, nullptr, nullptr)) return nullptr;
  for (int i = 0; i < tables.GetSize(); ++i)
    WriteSnapshotTable(*engine, *static_cast<CSqlTable*>(tables.GetAt(i)), relaxed);
  return engine.release();
}

CSqlSqlite* CreateSqliteSnapshotTable(CSqlTable& table, const char* fileName) {
  auto engine = std::make_unique<CSqlSqlite>("Snapshot");
  if (!engine->Connect(nullptr, fileName, nullptr, nullptr)) return nullptr;
  WriteSnapshotTable(*engine, table, true);
  return engine.release();
}

bool SaveSqliteSnapshot(const char* fileName, const CObArray& tables) {
  std::remove(fileName);
  std::unique_ptr<CSqlSqlite> engine(CreateSqliteSnapshot(tables, fileName, true));
  return engine != nullptr;
}

bool SaveSqliteSnapshotTable(const char* fileName, CSqlTable& table) {
  std::remove(fileName);
  std::unique_ptr<CSqlSqlite> engine(CreateSqliteSnapshotTable(table, fileName));
  return engine != nullptr;
}
