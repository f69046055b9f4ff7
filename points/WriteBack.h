// The write-back of a computation: its statements in one transaction of the
// current engine, all or nothing.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/CString.h"

class CSqlEngine;

// Runs the statements in one transaction; on the first failure the
// transaction is rolled back and false returned. The engine shows its own
// error, unless the caller takes the reason in `error` to report it its
// own way. An engine that cannot open a transaction writes nothing.
bool ExecuteAllOrNothing(CSqlEngine* engine, const std::vector<CString>& statements,
                         CString* error = nullptr);

// A cell's text as an SQL value: "null" when the cell is null or empty.
CString SqlValueOrNull(const CString& text);

// One update of many rows told apart by Code_coureur, so that a computation
// sends one statement for all its competitors rather than one each:
// "Update <table> Set <column> = Case Code_coureur When '<code>' Then
// <value> ... End, ... Where <condition> And Code_coureur In (...)".
class CompetitorUpdate {
 public:
  // The condition is SQL without "Where" (the event, the run ...).
  CompetitorUpdate(const char* table, std::vector<CString> columns, const CString& condition);
  // SQL values, one per column; a code given again takes the new values.
  void Add(const CString& code, std::vector<CString> values);
  bool IsEmpty() const { return m_codes.empty(); }
  // The statements, each for at most a few hundred competitors.
  std::vector<CString> Statements() const;

 private:
  CString m_table;
  std::vector<CString> m_columns;
  CString m_condition;
  std::vector<CString> m_codes;
  std::vector<std::vector<CString>> m_values;
  std::unordered_map<std::string, size_t> m_index;
};
