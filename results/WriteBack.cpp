#include "results/WriteBack.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <utility>

#include "platform/DataFormat.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlTable.h"
#include "sql/SqlText.h"

SqlWrites::SqlWrites(const std::vector<CString>& statements) {
  for (const CString& s : statements) Add(s);
}

void SqlWrites::Add(const CString& statement) { m_steps.push_back({statement, nullptr}); }

void SqlWrites::Add(const SqlWrites& writes) {
  m_steps.insert(m_steps.end(), writes.m_steps.begin(), writes.m_steps.end());
}

void SqlWrites::AddRows(const CString& sql, std::shared_ptr<CSqlTable> values) {
  m_steps.push_back({sql, std::move(values)});
}

void SqlWrites::AddInsertRows(const CString& head, std::shared_ptr<CSqlTable> rows) {
  m_steps.push_back({head, std::move(rows), true});
}

bool SqlWrites::Run(CSqlEngine* engine, size_t* failed) const {
  if (failed) *failed = 0;
  if (!engine) return false;
  for (size_t i = 0; i < m_steps.size(); ++i) {
    const Step& step = m_steps[i];
    if (failed) *failed = i;
    const bool ok = !step.values   ? engine->Execute(step.sql)
                    : step.insert ? engine->InsertRows(step.sql, step.values.get())
                                  : engine->ExecuteRows(step.sql, step.values.get());
    if (!ok) return false;
  }
  if (failed) *failed = m_steps.size();
  return true;
}

bool ExecuteAllOrNothing(CSqlEngine* engine, const std::vector<CString>& statements,
                         CString* error, size_t* failed) {
  return ExecuteAllOrNothing(engine, SqlWrites(statements), error, failed);
}

WriteTransaction::WriteTransaction(CSqlEngine* engine, bool quiet)
    : m_engine(engine), m_quiet(quiet && engine), m_show(engine && engine->GetShowErrors()) {
  if (!m_quiet) return;
  m_engine->SetShowErrors(false);
  m_engine->ClearErrorText();
}

WriteTransaction::~WriteTransaction() {
  if (m_open) m_engine->Rollback();
  if (m_quiet) m_engine->SetShowErrors(m_show);
}

bool WriteTransaction::Open() {
  if (!m_engine || m_failed) return false;
  if (m_open) return true;
  if (m_engine->RefuseWritesOfFailedRun()) {
    Abandon();
    return false;
  }
  m_open = m_engine->Begin();
  if (!m_open) Abandon();
  return m_open;
}

bool WriteTransaction::Run(const SqlWrites& writes, size_t* failed) {
  if (failed) *failed = 0;
  if (!Open()) return false;
  if (writes.Run(m_engine, failed)) return true;
  Abandon();
  return false;
}

bool WriteTransaction::Commit() {
  if (!m_engine || m_failed) return false;
  if (!m_open) return true;
  if (m_engine->Commit()) {
    m_open = false;
    return true;
  }
  Abandon();
  return false;
}

void WriteTransaction::Abandon() {
  if (!m_engine) return;
  m_failed = true;
  m_error = m_engine->GetErrorText();
  if (m_open) m_engine->Rollback();
  m_open = false;
}

bool ExecuteAllOrNothing(CSqlEngine* engine, const SqlWrites& writes, CString* error, size_t* failed) {
  if (failed) *failed = 0;
  if (!engine) return false;
  if (writes.IsEmpty()) return true;
  WriteTransaction transaction(engine, error != nullptr);
  const bool ok = transaction.Run(writes, failed) && transaction.Commit();
  if (!ok && error) *error = transaction.Error();
  return ok;
}

CString SqlValueOrNull(const CString& text) {
  CString value(text);
  value.Trim();
  return value.IsEmpty() ? CString("null") : value;
}

std::vector<CString> MultiRowInserts(const CSqlTable& rows, const char* table) {
  std::vector<CString> statements;
  CString columns, literal;
  for (int c = 0; c < rows.GetNbColumns(); ++c) columns += (c ? ", " : "") + rows.GetColumnNameAt(c);
  constexpr int kPerInsert = 200;
  for (int first = 0; first < rows.GetNbRows(); first += kPerInsert) {
    CString sql = CString("Insert Into ") + table + " (" + columns + ") Values ";
    for (int r = first; r < rows.GetNbRows() && r < first + kPerInsert; ++r) {
      sql += r > first ? ", (" : "(";
      for (int c = 0; c < rows.GetNbColumns(); ++c) {
        // A null time is no time: its own form would write 0.
        const CSqlData& value = *rows.GetValueAt(c, r);
        if (value.IsNull())
          literal = "null";
        else
          value.FormatSql(literal);
        sql += (c ? ", " : "") + literal;
      }
      sql += ")";
    }
    statements.push_back(sql);
  }
  return statements;
}

CompetitorUpdate::CompetitorUpdate(const char* table, std::vector<CString> columns,
                                   const CString& condition, const char* key)
    : m_table(table), m_columns(std::move(columns)), m_condition(condition), m_key(key) {}

void CompetitorUpdate::Add(const CString& code, std::vector<CString> values) {
  auto known = m_index.emplace(code.str(), m_codes.size());
  if (!known.second) {
    m_values[known.first->second] = std::move(values);
    return;
  }
  m_codes.push_back(code);
  m_values.push_back(std::move(values));
}

void CompetitorUpdate::Reserve(size_t competitors) {
  m_codes.reserve(competitors);
  m_values.reserve(competitors);
  m_index.reserve(competitors);
}

std::vector<CString> CompetitorUpdate::Statements() const {
  // Long enough to spare round trips, short enough for any server's limit.
  constexpr size_t kPerStatement = 250;
  std::vector<CString> statements;
  for (size_t first = 0; first < m_codes.size(); first += kPerStatement) {
    const size_t last = std::min(m_codes.size(), first + kPerStatement);
    CString sql = "Update " + m_table + " Set ";
    for (size_t c = 0; c < m_columns.size(); ++c) {
      if (c) sql += ", ";
      sql += m_columns[c] + " = Case " + m_key;
      for (size_t i = first; i < last; ++i)
        sql += " When '" + SqlEscapeQuotes(m_codes[i]) + "' Then " + m_values[i][c];
      sql += " End";
    }
    sql += " Where " + (m_condition.IsEmpty() ? CString() : m_condition + " And ") + m_key + " In (";
    for (size_t i = first; i < last; ++i) {
      if (i > first) sql += ",";
      sql += "'" + SqlEscapeQuotes(m_codes[i]) + "'";
    }
    sql += ")";
    statements.push_back(sql);
  }
  return statements;
}

namespace {

enum class Literal { Null, Whole, Decimal, Text, Other };

// A decimal literal as the points are written: digits, a point, digits.
bool IsDecimal(const char* p, int n) {
  int i = p[0] == '-' ? 1 : 0, before = 0, after = 0;
  while (i < n && p[i] >= '0' && p[i] <= '9') ++i, ++before;
  if (i >= n || p[i] != '.') return false;
  for (++i; i < n && p[i] >= '0' && p[i] <= '9'; ++i) ++after;
  return i == n && before > 0 && after > 0;
}

// What an SQL value text stands for; a quoted text's content is put in
// `text`. A quoted text with a backslash, which some servers read as an
// escape, stays a text of SQL.
Literal ReadLiteral(const CString& value, CString& text) {
  const char* p = value.GetString();
  const int n = value.GetLength();
  if (value.CompareNoCase("null") == 0) return Literal::Null;
  if (n >= 2 && p[0] == '\'' && p[n - 1] == '\'') {
    text.Empty();
    for (int i = 1; i < n - 1; ++i) {
      if (p[i] == '\\') return Literal::Other;
      if (p[i] == '\'') {
        if (i + 1 >= n - 1 || p[i + 1] != '\'') return Literal::Other;
        ++i;
      }
      text += p[i];
    }
    return Literal::Text;
  }
  if (IsDecimal(p, n)) return Literal::Decimal;
  // Up to ten digits, within the 32-bit numbers the values table holds
  // (the start times of a large event pass nine digits).
  const int digits = n - (p[0] == '-' ? 1 : 0);
  if (digits < 1 || digits > 10) return Literal::Other;
  for (int i = n - digits; i < n; ++i)
    if (p[i] < '0' || p[i] > '9') return Literal::Other;
  const long long whole = std::atoll(p);
  if (whole < INT32_MIN || whole > INT32_MAX) return Literal::Other;
  return Literal::Whole;
}

// A value that a column of a table takes as it is: null, a number or a
// quoted text (a quote inside doubled), no expression.
bool IsPlainLiteral(const CString& value) {
  const char* p = value.GetString();
  const int n = value.GetLength();
  if (value.CompareNoCase("null") == 0) return true;
  if (n >= 2 && p[0] == '\'' && p[n - 1] == '\'') {
    for (int i = 1; i < n - 1; ++i)
      if (p[i] == '\'' && (i + 1 >= n - 1 || p[++i] != '\'')) return false;
    return true;
  }
  int i = p[0] == '-' ? 1 : 0, digits = 0;
  for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i) ++digits;
  if (i < n && p[i] == '.')
    for (++i; i < n && p[i] >= '0' && p[i] <= '9'; ++i) ++digits;
  return digits > 0 && i == n;
}

}  // namespace

SqlWrites CompetitorUpdate::JoinedWrites() const {
  for (const std::vector<CString>& values : m_values) {
    if (values.size() != m_columns.size()) return SqlWrites();
    for (const CString& value : values)
      if (!IsPlainLiteral(value)) return SqlWrites();
  }
  // The values' columns are copies of the target's, so that each value is
  // converted as its assignment would convert it; their own names keep the
  // condition's columns the target's.
  const CString temp = "Valeurs_maj";
  // Under the target's own names where the condition does not name them, so
  // that the server's refusal of a value (too long, out of range) names the
  // column the person knows.
  CString condition(m_condition);
  condition.MakeLower();
  auto named = [&](const CString& column) {
    CString lower(column);
    lower.MakeLower();
    return condition.Find(lower) < 0 && lower != "cle_maj";
  };
  const bool ownNames = std::all_of(m_columns.begin(), m_columns.end(), named);
  CString columns = "Cle_maj", select = m_key + " As Cle_maj", set;
  for (size_t c = 0; c < m_columns.size(); ++c) {
    const CString name = ownNames ? m_columns[c] : FormatInt("Val_maj%-d", static_cast<int>(c));
    columns += ", " + name;
    select += ", " + m_columns[c] + " As " + name;
    set += (c ? ", " : "") + m_table + "." + m_columns[c] + " = " + temp + "." + name;
  }
  SqlWrites writes;
  // A write rolled back earlier may have left the table in the session;
  // only a temporary table's drop leaves the transaction open.
  writes.Add("Drop Temporary Table If Exists " + temp);
  writes.Add("Create Temporary Table " + temp + " Select " + select + " From " + m_table + " Where 1 = 0");
  constexpr size_t kPerInsert = 1000;
  for (size_t first = 0; first < m_codes.size(); first += kPerInsert) {
    CString sql = "Insert Into " + temp + " (" + columns + ") Values ";
    for (size_t i = first; i < m_codes.size() && i < first + kPerInsert; ++i) {
      sql += (i > first ? ", ('" : "('") + SqlEscapeQuotes(m_codes[i]) + "'";
      for (const CString& value : m_values[i]) sql += ", " + value;
      sql += ")";
    }
    writes.Add(sql);
  }
  writes.Add("Update " + m_table + " Join " + temp + " On " + m_table + "." + m_key + " = " + temp +
             ".Cle_maj Set " + set + (m_condition.IsEmpty() ? CString() : " Where " + m_condition));
  writes.Add("Drop Temporary Table " + temp);
  return writes;
}

SqlWrites CompetitorUpdate::Writes(const CSqlEngine* engine) const {
  // Below this, one short statement parses faster than the rows bind.
  constexpr size_t kBoundFrom = 50;
  SqlWrites writes;
  if (m_codes.empty()) return writes;
  if (engine && engine->GetKind() == SqlEngineMysql && m_codes.size() >= kBoundFrom) {
    writes = JoinedWrites();
    if (!writes.IsEmpty()) return writes;
  }
  if (!engine || engine->GetKind() != SqlEngineSqlite || m_codes.size() < kBoundFrom) return SqlWrites(Statements());
  // Each column takes one kind of value, whole numbers, decimals or texts,
  // nulls beside any; anything else keeps the statements' texts.
  std::vector<Literal> kinds(m_columns.size(), Literal::Null);
  // The longest text of each column, the key's last.
  std::vector<int> widths(m_columns.size() + 1, 0);
  // What each value is, read once: competitor after competitor, column
  // after column.
  std::vector<Literal> kindOf;
  kindOf.reserve(m_values.size() * m_columns.size());
  CString text;
  for (const std::vector<CString>& values : m_values) {
    if (values.size() != m_columns.size()) return SqlWrites(Statements());
    for (size_t c = 0; c < values.size(); ++c) {
      const Literal kind = ReadLiteral(values[c], text);
      if (kind == Literal::Other || (kind != Literal::Null && kinds[c] != Literal::Null && kinds[c] != kind))
        return SqlWrites(Statements());
      if (kind != Literal::Null) kinds[c] = kind;
      kindOf.push_back(kind);
      widths[c] = std::max(widths[c], kind == Literal::Text ? text.GetLength() : values[c].GetLength());
    }
  }
  for (const CString& code : m_codes) widths.back() = std::max(widths.back(), code.GetLength());
  // Texts of a few hundred characters at most are kept in the table's own
  // arena rather than an object a cell.
  constexpr int kArenaWidth = 255;
  auto textColumn = [&](size_t c) -> CSqlData* {
    return widths[c] <= kArenaWidth ? static_cast<CSqlData*>(new CSqlChar(widths[c])) : new CSqlText(0);
  };
  auto table = std::make_shared<CSqlTable>("Valeurs");
  CString sql = "Update " + m_table + " Set ";
  for (size_t c = 0; c < m_columns.size(); ++c) {
    // A decimal is bound as its text and read by SQLite's own conversion,
    // the one that reads the literal, so that the column holds the same
    // double (a double of ours could differ in its last bit).
    sql += (c ? ", " : "") + m_columns[c] + (kinds[c] == Literal::Decimal ? " = Cast(? As Real)" : " = ?");
    table->AddColumn(new CSqlField(kinds[c] == Literal::Whole ? static_cast<CSqlData*>(new CSqlLong) : textColumn(c),
                                   FormatInt("V%-d", static_cast<int>(c))));
  }
  sql += " Where " + (m_condition.IsEmpty() ? CString() : m_condition + " And ") + m_key + " = ?";
  table->AddColumn(new CSqlField(textColumn(m_columns.size()), m_key));
  // In the order of the keys, as the key's index holds them: a large
  // event's rows are reached page after page rather than at random (the
  // competitors come in the list's order, by name).
  std::vector<size_t> order(m_codes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::vector<const char*> keys(m_codes.size());
  for (size_t i = 0; i < m_codes.size(); ++i) keys[i] = m_codes[i].GetString();
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return std::strcmp(keys[a], keys[b]) < 0; });
  // Each row added null and its cells written in place; '' stays a value,
  // as it was between the quotes.
  CSqlRecord& record = table->GetRecord();
  auto setText = [&](int column, int row, const CString& value) {
    if (!value.IsEmpty()) {
      table->SetStringAt(column, row, value);
      return;
    }
    CSqlData* cell = record.GetValueAt(column);
    cell->Set(value);
    cell->SetNull(false);
    table->SetValueAt(column, row, *cell);
  };
  table->GetRows().Reserve(static_cast<int>(m_codes.size()));
  const int key = static_cast<int>(m_columns.size());
  for (const size_t i : order) {
    const int row = table->AddNullRow();
    for (size_t c = 0; c < m_columns.size(); ++c) {
      const int column = static_cast<int>(c);
      switch (kindOf[i * m_columns.size() + c]) {
        case Literal::Whole: table->SetLongAt(column, row, static_cast<int32_t>(std::atoll(m_values[i][c]))); break;
        case Literal::Decimal: setText(column, row, m_values[i][c]); break;
        case Literal::Text:
          // Only a text is read again, for its content.
          ReadLiteral(m_values[i][c], text);
          setText(column, row, text);
          break;
        default: break;
      }
    }
    setText(key, row, m_codes[i]);
  }
  writes.AddRows(sql, std::move(table));
  return writes;
}
