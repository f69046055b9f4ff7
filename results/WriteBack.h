// The write-back of a computation: its statements in one transaction of the
// current engine, all or nothing.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/CString.h"

class CSqlEngine;
class CSqlTable;

// The writes of one operation, in order: SQL texts, statements with "?"
// marks run once for each row of a values table (CSqlEngine::ExecuteRows,
// prepared once and bound per row where the engine can prepare), and rows
// inserted under one head (CSqlEngine::InsertRows, many rows a statement
// where the engine can).
class SqlWrites {
 public:
  SqlWrites() = default;
  explicit SqlWrites(const std::vector<CString>& statements);
  void Add(const CString& statement);
  void Add(const SqlWrites& writes);
  void AddRows(const CString& sql, std::shared_ptr<CSqlTable> values);
  // "Insert Into <table> (<columns>)", the table's columns in that order.
  void AddInsertRows(const CString& head, std::shared_ptr<CSqlTable> rows);
  bool IsEmpty() const { return m_steps.empty(); }
  // Runs each write in order on the engine, in the caller's transaction;
  // false at the first that the engine refused (its index in `failed`).
  bool Run(CSqlEngine* engine, size_t* failed = nullptr) const;

 private:
  struct Step {
    CString sql;
    std::shared_ptr<CSqlTable> values;  // null for a plain statement
    bool insert = false;                // sql is the head of InsertRows
  };
  std::vector<Step> m_steps;
};

// One transaction of the engine for writes that come in parts (a large file
// read a few thousand lines at a time): each part runs as it comes, so that
// a later one reads what the earlier wrote. Nothing stays written unless
// Commit succeeds: a part refused rolls everything back, as does the end of
// the object before its commit. While it lasts, a quiet transaction's
// engine shows no error of its own; Error() gives the reason of a failure.
class WriteTransaction {
 public:
  WriteTransaction(CSqlEngine* engine, bool quiet);
  ~WriteTransaction();
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;
  // Opens the transaction when it is not yet; false when it cannot, after
  // a failure, or in an engine's run whose reads failed.
  bool Open();
  // False, everything rolled back, when the transaction cannot open or the
  // engine refuses a write (its index in `failed`).
  bool Run(const SqlWrites& writes, size_t* failed = nullptr);
  // False, everything rolled back, when the commit is refused or a write
  // was.
  bool Commit();
  const CString& Error() const { return m_error; }

 private:
  // Everything rolled back, the engine's last error kept as the reason.
  void Abandon();
  CSqlEngine* m_engine;
  bool m_quiet, m_show;
  bool m_open = false, m_failed = false;
  CString m_error;
};

// Runs the statements in one transaction; on the first failure the
// transaction is rolled back and false returned. The engine shows its own
// error, unless the caller takes the reason in `error` to report it its
// own way. An engine that cannot open a transaction writes nothing.
// `failed`, when given, takes the index of the statement refused (the
// count of statements when the commit was).
bool ExecuteAllOrNothing(CSqlEngine* engine, const std::vector<CString>& statements,
                         CString* error = nullptr, size_t* failed = nullptr);
bool ExecuteAllOrNothing(CSqlEngine* engine, const SqlWrites& writes, CString* error = nullptr,
                         size_t* failed = nullptr);

// A cell's text as an SQL value: "null" when the cell is null or empty.
CString SqlValueOrNull(const CString& text);

// Inserts of every row of the table into the named one, under the table's
// column names, a few hundred rows a statement.
std::vector<CString> MultiRowInserts(const CSqlTable& rows, const char* table);

// One update of many rows told apart by Code_coureur, so that a computation
// sends one statement for all its competitors rather than one each:
// "Update <table> Set <column> = Case Code_coureur When '<code>' Then
// <value> ... End, ... Where <condition> And Code_coureur In (...)"; another
// key column (a pupil's Code) may stand in its place.
class CompetitorUpdate {
 public:
  // The condition is SQL without "Where" (the event, the run ...), or
  // empty where the key alone tells the rows apart.
  CompetitorUpdate(const char* table, std::vector<CString> columns, const CString& condition,
                   const char* key = "Code_coureur");
  // SQL values, one per column; a code given again takes the new values.
  void Add(const CString& code, std::vector<CString> values);
  // Room for as many competitors, so that a large event's index is not
  // rebuilt as it grows.
  void Reserve(size_t competitors);
  bool IsEmpty() const { return m_codes.empty(); }
  // The statements, each for at most a few hundred competitors.
  std::vector<CString> Statements() const;
  // The writes for the engine. On SQLite, for more than a few dozen
  // competitors whose values are all nulls, whole numbers, decimals or
  // quoted texts: one statement prepared once, "Update <table> Set
  // <column> = ?, ... Where <condition> And Code_coureur = ?", bound for
  // each (there a long statement's parse and its Case lists, read for
  // every row, cost more than the rows). On MariaDB, for as many
  // competitors whose values are all nulls, numbers or quoted texts: the
  // values into a temporary table, a thousand rows a statement, and one
  // update joined with it (there too the Case lists, read for every row,
  // cost the server more than the rows). The statements above otherwise:
  // on a server each statement is a round trip, and a few hundred rows a
  // statement are far fewer.
  SqlWrites Writes(const CSqlEngine* engine) const;

 private:
  // The writes through the temporary table; none when a value is more than
  // a literal (an expression reads the row it is written to).
  SqlWrites JoinedWrites() const;
  CString m_table;
  std::vector<CString> m_columns;
  CString m_condition;
  CString m_key;
  std::vector<CString> m_codes;
  std::vector<std::vector<CString>> m_values;
  std::unordered_map<std::string, size_t> m_index;
};
