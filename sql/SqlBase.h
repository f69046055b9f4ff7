// A named set of in-memory tables, owned, in the order they were added, and
// found by exact name. The competition database object derives from it.
#pragma once

#include <cstdint>

#include "platform/Collections.h"
#include "sql/SqlTable.h"

class CSqlBase : public CObArray {
 public:
  CSqlBase() = default;
  // Copies of the source's tables with their rows, except the tables whose
  // name begins with "r", "f" or "VSN"; foreign keys are pointed at the
  // copies (or at nothing when their table was skipped).
  CSqlBase(const CSqlBase& source);
  CSqlBase& operator=(const CSqlBase&) = delete;
  ~CSqlBase() override;

  // Deletes every table.
  void RemoveAll();
  CSqlTable* GetTable(const char* name) const;
  CSqlTable* GetTableAt(int i) const { return static_cast<CSqlTable*>(GetAt(i)); }
  CSqlRecord* GetTableRecord(const char* name) const;
  CSqlField* GetTableField(const char* table, const char* column) const;
  // Maps the name to the table (replacing an earlier mapping) and appends
  // it; the set takes ownership. Returns its index.
  int AddTable(CSqlTable* table);
  // Deletes the first table of that name.
  bool RemoveTable(const char* name);
  bool RenameTable(const char* oldName, const char* newName);
  // Changes whenever a name comes to find another table or none, so that a
  // caller may keep what it found while the number stays the same.
  uint64_t GetGeneration() const { return m_generation; }

 private:
  CMapStringToPtr m_map;
  uint64_t m_generation = 0;
};
