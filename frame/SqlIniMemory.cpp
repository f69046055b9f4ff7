/*
 * The constructor describes one table and builds an in-memory database from it; Save then queries
 * the rows back through the current engine and replaces the file's lines as a whole.
 */
#include "frame/SqlIniMemory.h"

#include <vector>

#include "platform/Profile.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "sql/sqlite/SqliteSnapshot.h"

CSqlIniMemory::CSqlIniMemory() { InitIniTable(); }

CSqlIniMemory::~CSqlIniMemory() {
  if (m_dirty) Save();
}

void CSqlIniMemory::InitIniTable() {
  auto* table = new CSqlTable("Ini");
  table->AddColumn(new CSqlField(new CSqlLong, "Id"));
  for (const char* name : {"Data", "Type", "Section", "Key"})
    table->AddColumn(new CSqlField(new CSqlString, name));
  for (int i = 0; i < table->GetNbColumns(); ++i) {
    CSqlField* field = table->GetColumn(i);
    field->SetFlags(field->GetFlags() | SqlFieldNullable);
  }
  m_tables.AddTable(table);

  CSqlEngine* engine = CreateSqliteSnapshot(m_tables, ":memory:", false);
  m_driver.SetLocalEngine(engine);
  m_driver.SetCurrentEngine(engine);
  m_driver.SetLocalInstalled(0);
  // Building the empty table is no change, so a store that nobody marks dirty writes nothing when
  // destroyed.
  m_dirty = false;
}

bool CSqlIniMemory::Save() {
  if (m_fileName.IsEmpty()) return false;
  CSqlTable* table = m_tables.GetTable("Ini");
  CSqlEngine* engine = m_driver.GetCurrentEngine();
  if (!table || !engine) return false;

  CSqlRecord& record = table->GetRecord();
  // Id alone decides the file order: rows inserted with Ids 10, 30, 20 are written as 10, 20, 30.
  int cursor = engine->OpenCursor("Select * from Ini Order By Id ", &record);
  if (cursor < 0) return false;
  std::vector<CString> lines;
  while (CSqlRecord* row = engine->Foreach(cursor)) lines.push_back(row->GetString("Data"));
  engine->CloseCursor(cursor);

  // Through the one store of the file, written beside it and renamed: the
  // old file is never deleted before the new one is complete.
  if (!IniDocument::Open(m_fileName)->SetLines(std::move(lines))) return false;
  // Cleared only after a successful write; every earlier return leaves the flag as it was, so a
  // dirty store is tried again by the destructor.
  m_dirty = false;
  return true;
}
