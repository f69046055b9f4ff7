/*
 * Keeps two views of the same tables: the inherited array, which owns them and holds their order,
 * and a map that finds them by name. Adding, removing and renaming must change both together and
 * advance the generation, or lookups kept by callers would go stale.
 */
#include "sql/SqlBase.h"

CSqlBase::CSqlBase(const CSqlBase& source) : CObArray() {
  for (int i = 0; i < source.GetSize(); ++i) {
    const CSqlTable* table = source.GetTableAt(i);
    CString name = table->GetName();
    // The test is case-sensitive: a table named "resultat" is skipped, "Resultat" is copied.
    if (name[0] == 'r' || name[0] == 'f' || name.Left(3) == "VSN") continue;
    AddTable(new CSqlTable(*table, true));
  }
  // A second pass, because a key may refer to a table copied after its own; the referenced name is
  // looked up among the copies.
  for (int i = 0; i < GetSize(); ++i) {
    COwnedArray<CForeignKey>& keys = GetTableAt(i)->GetForeignKeys();
    for (int k = 0; k < keys.GetSize(); ++k) {
      CForeignKey* key = keys.GetAt(k);
      key->m_referencedTable = key->m_referencedTable ? GetTable(key->m_referencedTable->GetName()) : nullptr;
    }
  }
}

CSqlBase::~CSqlBase() { RemoveAll(); }

void CSqlBase::RemoveAll() {
  for (CObject* table : m_data) delete table;
  CObArray::RemoveAll();
  m_map.RemoveAll();
  ++m_generation;
}

CSqlTable* CSqlBase::GetTable(const char* name) const {
  void* table = nullptr;
  return m_map.Lookup(name, table) ? static_cast<CSqlTable*>(table) : nullptr;
}

CSqlRecord* CSqlBase::GetTableRecord(const char* name) const {
  CSqlTable* table = GetTable(name);
  return table ? &table->GetRecord() : nullptr;
}

CSqlField* CSqlBase::GetTableField(const char* table, const char* column) const {
  CSqlRecord* record = GetTableRecord(table);
  if (!record) return nullptr;
  int i = record->Find(column);
  return i < 0 ? nullptr : record->GetField(i);
}

int CSqlBase::AddTable(CSqlTable* table) {
  m_map.SetAt(table->GetName(), table);
  ++m_generation;
  return Add(table);
}

bool CSqlBase::RemoveTable(const char* name) {
  for (int i = 0; i < GetSize(); ++i) {
    CSqlTable* table = GetTableAt(i);
    if (table->GetName() != name) continue;
    // The key goes before the table it points to is deleted; RemoveAt then drops just the array
    // slot.
    m_map.RemoveKey(name);
    ++m_generation;
    delete table;
    RemoveAt(i);
    return true;
  }
  return false;
}

bool CSqlBase::RenameTable(const char* oldName, const char* newName) {
  for (int i = 0; i < GetSize(); ++i) {
    CSqlTable* table = GetTableAt(i);
    if (table->GetName() != oldName) continue;
    m_map.RemoveKey(oldName);
    table->SetName(newName);
    m_map.SetAt(newName, table);
    ++m_generation;
    return true;
  }
  return false;
}
