// What the start-order dialogs share: the wait cursor of a long write, a
// quiet flush of the engine's tables, and the rows of a query read into a
// table whose columns match it by position.
#pragma once

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/CString.h"
#include "platform/window/Window.h"
#include "results/WriteBack.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"

namespace start_order {

struct WaitCursor {
  WaitCursor() : m_previous(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(m_previous); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  HCURSOR m_previous;
};

// Everything is written already: a user without the right to flush hears
// nothing of it.
inline void QuietFlush(CSqlEngine* engine) {
  const bool show = engine->GetShowErrors();
  engine->SetShowErrors(false);
  engine->FlushTables();
  engine->SetShowErrors(show);
}

// False when the database refused the query (an empty result leaves no
// error text). The engine's own read into a table: SQLite writes the cells
// straight into the table's columns.
inline bool ReadRows(CSqlEngine* engine, CSqlTable& table, const CString& sql) {
  engine->ClearErrorText();
  return engine->SelectInto(&table, sql) > 0 || engine->GetErrorText().IsEmpty();
}

// The codes of the competitors who have a row of the run; false when the
// database refused the query.
bool RunRowCodes(CSqlEngine* engine, const CString& event, int run, std::unordered_set<std::string>& codes);

// The grouped writes of run rows: for each competitor the values (SQL
// texts) of the columns, by an update of the rows that exist (written as
// the engine takes them best: CompetitorUpdate::Writes) and by inserts of
// the others, a few hundred competitors a statement.
SqlWrites RunRowWrites(const CSqlEngine* engine, const CString& event, int run, const std::vector<CString>& columns,
                       const std::vector<std::pair<CString, std::vector<CString>>>& values,
                       const std::unordered_set<std::string>& existing);

// "Code_coureur In (...)" conditions of the codes, quoted, a few hundred a
// condition.
std::vector<CString> CodeLists(const std::vector<CString>& codes);

}  // namespace start_order
