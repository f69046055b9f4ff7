// The in-memory INI store: the lines of an INI-style file as rows of the
// table "Ini" in an SQLite database held in memory, written to a text file
// in the order of their numbers. It keeps an engine registry of its own, so
// its SQL never goes to the competition database.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"
#include "sql/SqlBase.h"
#include "sql/registry/SqlDriver.h"

class CSqlIniMemory : public CObject {
 public:
  CSqlIniMemory();
  CSqlIniMemory(const CSqlIniMemory&) = delete;
  CSqlIniMemory& operator=(const CSqlIniMemory&) = delete;
  // Saves a dirty store; the registry then deletes the engine and with it
  // the database.
  ~CSqlIniMemory() override;

  // Builds the table "Ini" (Id, Data, Type, Section, Key) and the database.
  void InitIniTable();
  // Every row's Data in the order of Id, one per line; false when the file
  // cannot be written or the table or the engine is missing.
  bool Save();

  // Lines are put in the table through the store's own engine; the store
  // reads only Id (the order) and Data (the text).
  const CString& GetFileName() const { return m_fileName; }
  void SetFileName(const char* fileName) { m_fileName = fileName ? fileName : ""; }
  bool IsDirty() const { return m_dirty; }
  void SetDirty(bool dirty) { m_dirty = dirty; }
  CSqlDriver& GetDriver() { return m_driver; }
  CSqlBase& GetTables() { return m_tables; }

 private:
  CString m_fileName;
  bool m_dirty = false;
  CSqlDriver m_driver;
  CSqlBase m_tables;
};
