/*
 * Sets up the in-memory tables of a program run on the SQLite engine, for its source lines,
 * blocks, variables and messages, and records its errors.
 */
#include "sql/sqlite/SQLiteProgram.h"

#include "sql/SqlValues.h"

namespace {

// True makes a text column, false an integer one; the order given is the column order.
void AddColumns(CSqlTable& table, std::initializer_list<std::pair<const char*, bool>> columns) {
  for (const auto& [name, isText] : columns)
    table.AddColumn(new CSqlField(isText ? static_cast<CSqlData*>(new CSqlString) : new CSqlLong, name));
}

}  // namespace

CSQLiteProgram::CSQLiteProgram() : CSqlSqlite("CSQLiteProgram") {
  AddColumns(m_sourceLines, {{"Code_Source", true}, {"Row_Source", false}});
  AddColumns(m_blocks, {{"Row_Start", false}, {"Row_End", false}});
  AddColumns(m_variables, {{"Name", true}, {"Value", true}, {"Type", false}});
  AddColumns(m_messages, {{"Msg", true}, {"Row_Source", false}, {"Level", false}});
}

CSQLiteProgram::~CSQLiteProgram() {
  m_objects.RemoveAll();
  m_iniStore.reset();
}

// Keeps only the latest error text, then notes the failure.
void CSQLiteProgram::Error(const char* message, const char* where, int code, const char* text) {
  m_errorText = ComposeError(message, where, code, text);
  NoteFailure();
}
