// What the imports of the federation's delimited data files share: their
// transaction, and the steps of reading one file into tables in batches.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "exchange/Echange.h"
#include "platform/CString.h"

class CSqlEngine;
class CSqlField;
class CSqlTable;

// The transaction of one import: begun when none is open, undone at
// destruction unless committed. Inside a transaction someone else opened nothing is issued:
// its owner commits or undoes it.
class ImportTransaction {
 public:
  explicit ImportTransaction(CSqlEngine* engine);
  ~ImportTransaction();
  ImportTransaction(const ImportTransaction&) = delete;
  ImportTransaction& operator=(const ImportTransaction&) = delete;
  bool Owns() const { return m_own; }
  // True when committed, or when the transaction is not this import's.
  bool Commit();

 private:
  void Finish(bool commit);
  CSqlEngine* m_engine;
  bool m_own = false;
  bool m_done = false;
};

// The steps of one data file. The lines are numbered from 1; a line is used
// when its number is past `skipLines`, it is not blank and it splits into at
// least `minFields` fields. Every `batch` lines the progress line moves and
// the rows collected so far are written.
struct CImportation::DataFileLoad {
  CString title;       // a plain line once the file is known to be there
  CString deleteLine;  // logged before the delete, when not empty
  CString deleteSql;   // run at the file's first line used, inside the load's transaction
  CString label;       // label + path is the progress line
  char separator = '|';
  int skipLines = 0;
  size_t minFields = 0;
  int batch = 100;
  bool absentIsDone = true;  // an absent file changes nothing and succeeds
  // Appends the rows of one used line.
  std::function<void(const std::vector<CString>& fields)> fill;
  // Writes and empties the rows collected; false when a statement failed.
  std::function<bool()> write;
  // The end steps, inside the transaction; false when a statement failed.
  std::function<bool()> finish;
  // The number of lines read, once done.
  int lines = 0;
};

// Flushes the table once a load committed: never inside a transaction
// (the server would commit it), and quietly (an ordinary account of the
// server may not flush).
void FlushLoadedTable(CSqlEngine* engine, const char* table);

// The column of that name, its letter case ignored; -1 when none.
int FindColumnNoCase(const CSqlTable& table, const char* name);
// A new table with the columns (and name and keys) of the base's table, no
// rows; null when the base has no such table.
CSqlTable* NewRowsOf(CBase* base, const char* table);
// The text of a field, empty beyond the last.
inline CString FieldAt(const std::vector<CString>& fields, size_t i) {
  return i < fields.size() ? fields[i] : CString();
}
// Notes the first text that a column refused while a line or record of a
// file was read; the reader takes it (CImportation::TakeRefusedValue),
// says it with its line and refuses the file.
void NoteRefusedValue(const CSqlField& column, const char* text);
// A text refused as a number of the named column.
void NoteRefusedNumber(const char* column, const char* text);
// The field from a file's text, checked against its type (a refusal noted).
void PutChecked(CSqlField& field, const char* text);
// Sets the record's column of that name (letter case ignored) from a text,
// when the table has one, checked as PutChecked.
void PutText(CSqlTable& table, const char* column, const char* text);
// The same for a column found once (FindColumnNoCase), nothing for -1: a
// load of many lines looks its columns up once.
void PutTextAt(CSqlTable& table, int column, const char* text);
// The fields from `first` on into the record's columns by position, the
// others null.
void PutFields(CSqlTable& table, const std::vector<CString>& fields, size_t first);

// A club's committee and short name, every club by its number in one reading.
struct ClubData {
  CString comite, club;
  CString matric;  // the club's number as text
};
std::map<int, ClubData> ReadClubs(CBase* base);
