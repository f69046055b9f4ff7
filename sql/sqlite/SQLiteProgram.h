// The script program store: an SQLite engine that carries the in-memory
// tables of a compiled script program (source lines, blocks, variables,
// messages), owned objects and an in-memory INI store. Its errors are
// recorded in the error text, never shown.
#pragma once

#include <memory>

#include "sql/SqlTable.h"
#include "sql/sqlite/SqlSqlite.h"

class CSQLiteProgram : public CSqlSqlite {
 public:
  CSQLiteProgram();
  ~CSQLiteProgram() override;

  void Error(const char* message, const char* where, int code, const char* text) override;

  CSqlTable& GetSourceLines() { return m_sourceLines; }  // Code_Source, Row_Source
  CSqlTable& GetBlocks() { return m_blocks; }            // Row_Start, Row_End
  CSqlTable& GetVariables() { return m_variables; }      // Name, Value, Type
  CSqlTable& GetMessages() { return m_messages; }        // Msg, Row_Source, Level
  COwnedArray<CObject>& GetObjects() { return m_objects; }

  // The in-memory INI store belongs to the library frame, which builds it
  // over this layer and hands it over; the store destroys it after the
  // objects and before its tables.
  void SetIniStore(std::unique_ptr<CObject> store) { m_iniStore = std::move(store); }
  CObject* GetIniStore() const { return m_iniStore.get(); }

 protected:
  const char* ErrorClassName() const override { return "CSQLiteProgram"; }

 private:
  CSqlTable m_sourceLines;
  CSqlTable m_blocks;
  CSqlTable m_variables;
  CSqlTable m_messages;
  COwnedArray<CObject> m_objects;
  std::unique_ptr<CObject> m_iniStore;
};

// The application's store of the editions' scripts.
class CSQLiteEdition : public CSQLiteProgram {
 public:
  int32_t m_value = 0;
};
