// What the list tools of the competitor dialog share to write: changed
// cells of the competitor table gathered first, refused when a value does not
// read in its column, then written as grouped statements all or nothing, and
// only then put into the table.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/CString.h"
#include "results/WriteBack.h"

class CSqlData;
class CSqlEngine;
class CSqlTable;

class ConcurCellChanges {
 public:
  explicit ConcurCellChanges(CSqlTable* table) : m_table(table) {}
  ~ConcurCellChanges();

  // The text read through the column's format; false when the column cannot
  // read it (a word in a number column). A column the table lacks is skipped.
  bool SetText(int row, const char* column, const CString& text);
  void SetNull(int row, const char* column);
  void SetValue(int row, const char* column, const CSqlData& value);
  bool IsEmpty() const { return m_changes.empty(); }

  // The grouped updates of Resultat for the event, in the form the engine
  // runs best (prepared and bound on SQLite, grouped statements elsewhere).
  SqlWrites Writes(int event, const CSqlEngine* engine) const;
  // The changes put into the table.
  void Apply();

 private:
  struct Change {
    int row;
    int col;
    std::unique_ptr<CSqlData> value;
  };
  CSqlTable* m_table;
  std::vector<Change> m_changes;
};

// True when a number column can read the text (an integer for a whole
// number column); texts read in every text column.
bool ColumnReadsText(const CSqlData& kind, const CString& text);

// Runs the statements all or nothing: one transaction, or one batch on a
// cloud engine, which opens none. False with the engine's reason and, in a
// transaction, the index of the write refused.
bool WriteConcurStatements(CSqlEngine* engine, const SqlWrites& writes, CString* error = nullptr,
                           size_t* failed = nullptr);
inline bool WriteConcurStatements(CSqlEngine* engine, const std::vector<CString>& statements, CString* error = nullptr,
                                  size_t* failed = nullptr) {
  return WriteConcurStatements(engine, SqlWrites(statements), error, failed);
}

// The code of a competitor row with its name, as messages name it.
CString CompetitorLabel(const CSqlTable& table, int row);
