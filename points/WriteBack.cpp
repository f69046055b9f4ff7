/*
 * Turns computed values into SQL updates and runs them in one transaction. The caller collects
 * values per competitor with Add, Statements builds the batches, and ExecuteAllOrNothing commits
 * them together or rolls them back. Values go into the SQL as given, so they must already be SQL
 * text; SqlValueOrNull supplies the empty case.
 */
#include "points/WriteBack.h"

#include <algorithm>
#include <utility>

#include "sql/SqlData.h"
#include "sql/SqlEngine.h"

bool ExecuteAllOrNothing(CSqlEngine* engine, const std::vector<CString>& statements,
                         CString* error) {
  if (!engine) return false;
  // Nothing to write counts as success and opens no transaction.
  if (statements.empty()) return true;
  const bool show = engine->GetShowErrors();
  if (error) {
    engine->SetShowErrors(false);
    engine->ClearErrorText();
  }
  const bool begun = engine->Begin();
  bool ok = begun;
  for (size_t i = 0; ok && i < statements.size(); ++i) ok = engine->Execute(statements[i]);
  if (ok) ok = engine->Commit();
  if (!ok) {
    // The text is read before the rollback, itself an engine call that could replace it.
    if (error) *error = engine->GetErrorText();
    if (begun) engine->Rollback();
  }
  engine->SetShowErrors(show);
  return ok;
}

CString SqlValueOrNull(const CString& text) {
  CString value(text);
  value.Trim();
  return value.IsEmpty() ? CString("null") : value;
}

CompetitorUpdate::CompetitorUpdate(const char* table, std::vector<CString> columns,
                                   const CString& condition)
    : m_table(table), m_columns(std::move(columns)), m_condition(condition) {}

void CompetitorUpdate::Add(const CString& code, std::vector<CString> values) {
  auto known = m_index.emplace(code.str(), m_codes.size());
  if (!known.second) {
    // The code keeps its first place in the order; a Case takes its first matching When, so a
    // second one would have no effect.
    m_values[known.first->second] = std::move(values);
    return;
  }
  m_codes.push_back(code);
  m_values.push_back(std::move(values));
}

std::vector<CString> CompetitorUpdate::Statements() const {
  // Long enough to spare round trips, short enough for any server's limit.
  constexpr size_t kPerStatement = 250;
  std::vector<CString> statements;
  for (size_t first = 0; first < m_codes.size(); first += kPerStatement) {
    // 600 codes give the ranges 0 to 250, 250 to 500 and 500 to 600.
    const size_t last = std::min(m_codes.size(), first + kPerStatement);
    CString sql = "Update " + m_table + " Set ";
    for (size_t c = 0; c < m_columns.size(); ++c) {
      if (c) sql += ", ";
      sql += m_columns[c] + " = Case Code_coureur";
      for (size_t i = first; i < last; ++i)
        sql += " When '" + SqlEscapeQuotes(m_codes[i]) + "' Then " + m_values[i][c];
      sql += " End";
    }
    // The In list must match the When codes: a Case without a match yields null, which would wipe
    // other rows.
    sql += " Where " + m_condition + " And Code_coureur In (";
    for (size_t i = first; i < last; ++i) {
      if (i > first) sql += ",";
      sql += "'" + SqlEscapeQuotes(m_codes[i]) + "'";
    }
    sql += ")";
    statements.push_back(sql);
  }
  return statements;
}
