// The filter parser and evaluation, the row selections built on them, the
// key columns and the SQL texts built from a table's keys.
#include "sql/SqlFilter.h"

#include <algorithm>
#include <cstring>

#include "platform/DataFormat.h"
#include "platform/cp1252.h"
#include "sql/SqlCollation.h"
#include "sql/SqlValues.h"

CSqlFilter::CSqlFilter(int column, int op, const CSqlField& field)
    : m_column(column), m_operator(op), m_values(std::make_unique<CSqlTable>()) {
  m_values->AddColumn(new CSqlField(field));
}

CSqlFilter::CSqlFilter()
    : m_column(-1), m_operator(SqlFilterGroup), m_values(std::make_unique<CSqlTable>()),
      m_group(std::make_unique<CSqlFilterArray>()) {}

CSqlFilter::~CSqlFilter() = default;

namespace {

bool IsFilterBlank(char c) { return c == ' ' || c == '\t'; }

bool StartsWithNoCase(const CString& text, int pos, const char* word) {
  int n = static_cast<int>(strlen(word));
  return pos + n <= text.GetLength() && text.Mid(pos, n).CompareNoCase(word) == 0;
}

// Whether the text holds `word` at pos, ended by the text's end, a blank or
// a closing bracket.
bool WordAt(const CString& text, int pos, const char* word) {
  const int end = pos + static_cast<int>(strlen(word));
  return StartsWithNoCase(text, pos, word) &&
         (end >= text.GetLength() || IsFilterBlank(text[end]) || text[end] == ')');
}

// The next token of a filter text from pos, which moves past it. The end of
// the text gives the empty token. Inside brackets a word ends at ")". A text
// between quotes says so in `quoted`: '' is an empty text, where nothing
// after an operator is a null.
CString NextFilterToken(const CString& text, int& pos, bool inGroup = false, bool* quoted = nullptr) {
  const int n = text.GetLength();
  int start = pos;
  if (quoted) *quoted = false;
  while (pos < n && IsFilterBlank(text[pos])) ++pos;
  const bool blankBefore = pos > start;
  if (pos >= n) return CString();

  if (text[pos] == '\'') {
    CString token;
    ++pos;
    while (pos < n) {
      if (text[pos] == '\'') {
        if (pos + 1 < n && text[pos + 1] == '\'') {
          token += '\'';
          pos += 2;
          continue;
        }
        ++pos;
        if (quoted) *quoted = true;
        return token;
      }
      token += text[pos++];
    }
    return CString();  // no closing quote
  }

  for (const char* two : {">=", "<=", "!="}) {
    if (text.Mid(pos, 2) == two) {
      pos += 2;
      return two;
    }
  }
  char c = text[pos];
  if (c == '=' || c == '>' || c == '<') {
    ++pos;
    return CString(c);
  }
  if (blankBefore) {
    if (WordAt(text, pos, "IS NULL")) {
      pos += 7;
      return "IS NULL";
    }
    for (const char* op : {"IN ", "NOT IN "}) {
      if (StartsWithNoCase(text, pos, op)) {
        CString token = text.Mid(pos, static_cast<int>(strlen(op)));
        pos += token.GetLength();
        return token;
      }
    }
  }
  int first = pos;
  while (pos < n) {
    char d = text[pos];
    if (IsFilterBlank(d) || d == '<' || d == '=' || d == '>' || (inGroup && d == ')')) break;
    if (d == '!' && pos + 1 < n && text[pos + 1] == '=') break;
    ++pos;
  }
  return text.Mid(first, pos - first);
}

int FilterOperator(const CString& token) {
  if (token.CompareNoCase("NOT IN ") == 0) return SqlFilterNotIn;
  if (token.CompareNoCase("IN ") == 0) return SqlFilterIn;
  if (token == "<=") return SqlFilterLessEq;
  if (token == ">=") return SqlFilterGreaterEq;
  if (token == "<") return SqlFilterLess;
  if (token == ">") return SqlFilterGreater;
  if (token == "!=") return SqlFilterNotEqual;
  if (token == "=") return SqlFilterEqual;
  if (token.CompareNoCase("LIKE") == 0) return SqlFilterLike;
  if (token == "IS NULL") return SqlFilterIsNull;
  return -1;
}

// A comparison value: a text between quotes as it stands, '' an empty text
// (a value, as SQL reads it); an unquoted empty value is a null.
void SetComparisonValue(CSqlData& value, const CString& text, bool quoted) {
  if (text.IsEmpty()) {
    value.Set("", nullptr);  // no text left of the value copied with the column
    value.SetNull(!(quoted && value.IsText()));
  } else {
    value.Set(text.GetString(), nullptr);
  }
}

// "(" items ")" into the rows of the values table. Quotes are dropped (two
// in a row give one); what stands between quotes is kept whole: a "," or a
// ")" (a club "SC (Autrans)" or "SKI CLUB, MEGEVE"), blanks, and '' the
// empty text. Unquoted items lose their blanks and an empty one is none.
bool ReadFilterList(const CString& text, int& pos, CSqlTable& values) {
  const int n = text.GetLength();
  while (pos < n && IsFilterBlank(text[pos])) ++pos;
  if (pos >= n || text[pos] != '(') return false;
  ++pos;
  CSqlData* value = values.GetRecord().GetValueAt(0);
  CString item;
  int kept = 0;          // the item's length up to its last quoted or non-blank character
  bool wasQuoted = false;
  auto closeItem = [&]() {
    item = item.Left(kept);
    if (wasQuoted || !item.IsEmpty()) {
      SetComparisonValue(*value, item, wasQuoted);
      values.AddRow();
    }
    item.Empty();
    kept = 0;
    wasQuoted = false;
  };
  bool quoted = false;
  while (pos < n) {
    char c = text[pos++];
    if (c == ')' && !quoted) {
      closeItem();
      return true;
    }
    if (c == '\'') {
      // Two quotes inside quotes are one; opening, '' is the empty text.
      if (quoted && pos < n && text[pos] == '\'') {
        item += '\'';
        ++pos;
        kept = item.GetLength();
      } else {
        quoted = !quoted;
        wasQuoted = true;
      }
      continue;
    }
    // A comma between quotes is the value's (a club "SKI CLUB, MEGEVE").
    if (c == ',' && !quoted) {
      closeItem();
      continue;
    }
    if (!quoted && IsFilterBlank(c) && kept == 0) continue;  // before the item
    item += c;
    if (quoted || !IsFilterBlank(c)) kept = item.GetLength();
  }
  return false;
}

// The text of a text value, null for a value of another class.
const char* TextOfValue(const CSqlData& value) {
  if (const auto* c = dynamic_cast<const CSqlChar*>(&value)) return c->GetText();
  if (const auto* s = dynamic_cast<const CSqlString*>(&value)) return s->GetString().GetString();
  return nullptr;
}

// A cell against a filter value; two texts as the database compares them
// when it has a collation of its own, so that the filter selects in memory
// what its SQL selects.
int CompareCell(const CSqlData& cell, const CSqlData& value, const CSqlCollation* collation) {
  if (collation && !cell.IsNull() && !value.IsNull()) {
    const char* a = TextOfValue(cell);
    const char* b = TextOfValue(value);
    if (a && b) return collation->Compare(a, b);
  }
  return cell.Compare(value);
}

// The conditions from pos into filters, up to the text's end or, inside
// brackets (depth above 0), up to the ")" that closes them, which is read.
// Each condition is appended before its value is read.
bool ParseConditions(const CSqlRecord& columns, const CString& text, int& pos, CSqlFilterArray& filters,
                     int depth) {
  const bool inGroup = depth > 0;
  for (;;) {
    while (pos < text.GetLength() && IsFilterBlank(text[pos])) ++pos;
    CSqlFilter* filter = nullptr;
    if (pos < text.GetLength() && text[pos] == '(') {
      if (depth >= kMaxFilterNesting) return false;
      ++pos;
      filter = new CSqlFilter();
      filters.Add(filter);
      if (!ParseConditions(columns, text, pos, *filter->m_group, depth + 1)) return false;
    } else {
      CString name = NextFilterToken(text, pos, inGroup);
      int column = name.IsEmpty() ? -1 : columns.Find(name);
      if (column < 0) return false;
      int op = FilterOperator(NextFilterToken(text, pos, inGroup));
      if (op < 0) return false;
      filter = new CSqlFilter(column, op, *columns.GetField(column));
      filters.Add(filter);
      if (op == SqlFilterIn || op == SqlFilterNotIn) {
        if (!ReadFilterList(text, pos, *filter->m_values)) return false;
      } else if (op != SqlFilterIsNull) {
        bool quoted = false;
        const CString value = NextFilterToken(text, pos, inGroup, &quoted);
        SetComparisonValue(*filter->m_values->GetRecord().GetValueAt(0), value, quoted);
      }
    }
    if (inGroup) {
      while (pos < text.GetLength() && IsFilterBlank(text[pos])) ++pos;
      if (pos < text.GetLength() && text[pos] == ')') {
        ++pos;
        return true;
      }
    }
    CString connector = NextFilterToken(text, pos, inGroup);
    if (connector.IsEmpty()) return !inGroup;
    if (connector.CompareNoCase("AND") == 0)
      filter->m_connector = SqlFilterAnd;
    else if (connector.CompareNoCase("OR") == 0)
      filter->m_connector = SqlFilterOr;
    else
      return false;
  }
}

}  // namespace

CString FilterNestingRefusal(const char* filterText) {
  int depth = 0, deepest = 0;
  bool quoted = false;
  for (const char* p = filterText ? filterText : ""; *p; ++p) {
    if (*p == '\'') quoted = !quoted;
    if (quoted) continue;
    if (*p == '(') deepest = std::max(deepest, ++depth);
    if (*p == ')' && depth > 0) --depth;
  }
  if (deepest <= kMaxFilterNesting) return CString();
  return FormatInt("Conditions imbriquées sur plus de %-d niveaux de parenthèses : le filtre est refusé."_w,
                   kMaxFilterNesting);
}

bool CSqlTable::ParseFilter(const char* filterText, CSqlFilterArray& filters) const {
  const CString text(filterText);
  int pos = 0;
  return ParseConditions(m_columns, text, pos, filters, 0);
}

bool CSqlTable::EvaluateFilter(int row, const CSqlFilterArray& filters) const {
  if (filters.IsEmpty()) return false;
  const CSqlCollation* collation = FilterCollation();
  bool result = false;
  int join = SqlFilterOr;
  for (int i = 0; i < filters.GetSize(); ++i) {
    const CSqlFilter* filter = filters.GetAt(i);
    bool d = false;
    if (filter->m_operator == SqlFilterGroup) {
      d = EvaluateFilter(row, *filter->m_group);
      result = join == SqlFilterAnd ? (result && d) : (result || d);
      join = filter->m_connector;
      continue;
    }
    const CSqlData* cell = &CellView(filter->m_column, row);
    const CSqlTable& values = *filter->m_values;
    const CSqlData* value = values.GetRecord().GetValueAt(0);
    switch (filter->m_operator) {
      case SqlFilterIsNull: d = cell->IsNull(); break;
      case SqlFilterEqual: d = CompareCell(*cell, *value, collation) == 0; break;
      case SqlFilterNotEqual: d = CompareCell(*cell, *value, collation) != 0; break;
      case SqlFilterGreater: d = CompareCell(*cell, *value, collation) > 0; break;
      case SqlFilterLess: d = CompareCell(*cell, *value, collation) < 0; break;
      case SqlFilterGreaterEq: d = CompareCell(*cell, *value, collation) >= 0; break;
      case SqlFilterLessEq: d = CompareCell(*cell, *value, collation) <= 0; break;
      case SqlFilterIn:
      case SqlFilterNotIn: {
        bool found = false;
        for (int r = 0; r < values.GetNbRows() && !found; ++r)
          found = CompareCell(*cell, *values.GetValueAt(0, r), collation) == 0;
        d = filter->m_operator == SqlFilterIn ? found : !found;
        break;
      }
      case SqlFilterLike: {
        CString text = GetStringAt(filter->m_column, row);
        CString prefix = values.GetRecord().GetField(0)->GetText();
        // A prefix, in the engine's collation where it has one.
        if (collation) {
          d = collation->HasPrefix(text, prefix);
          break;
        }
        text.MakeUpper();
        prefix.MakeUpper();
        d = text.Left(prefix.GetLength()) == prefix;
        break;
      }
    }
    result = join == SqlFilterAnd ? (result && d) : (result || d);
    join = filter->m_connector;
  }
  return result;
}

CSqlTable* CSqlTable::Select(const char* filterText) const {
  CSqlFilterArray filters;
  if (!ParseFilter(filterText, filters)) return nullptr;
  auto* table = new CSqlTable(*this, false);
  // The new table's record keeps the values it was copied with.
  CSqlRecord buffer(table->m_columns);
  for (int r = 0; r < GetNbRows(); ++r) {
    if (!EvaluateFilter(r, filters)) continue;
    const int n = std::min(m_rows.CellCount(r), buffer.GetSize());
    for (int c = 0; c < n; ++c) CellView(c, r).CopyTo(*buffer.GetValueAt(c));
    table->AddRow(&buffer, table->GetNbRows());
  }
  return table;
}

int CSqlTable::MarkRows(const char* filterText) {
  CSqlFilterArray filters;
  if (!ParseFilter(filterText, filters)) return 0;
  int marked = 0;
  for (int r = 0; r < GetNbRows(); ++r) {
    bool on = EvaluateFilter(r, filters);
    m_rows.GetAt(r)->SetMarked(on);
    marked += on;
  }
  return marked;
}

int CSqlTable::MarkAllRows() {
  for (int r = 0; r < GetNbRows(); ++r) m_rows.GetAt(r)->SetMarked(true);
  return GetNbRows();
}

void CSqlTable::SetKeyColumns(const int* columns) {
  m_keyColumns.RemoveAll();
  for (const int* c = columns; *c != -1; ++c) m_keyColumns.Add(static_cast<unsigned>(*c));
}

void CSqlTable::SetKeyColumnsFromFlags() {
  m_keyColumns.RemoveAll();
  for (int c = 0; c < GetNbColumns(); ++c)
    if (m_columns.GetField(c)->HasFlag(SqlFieldPrimaryKey)) m_keyColumns.Add(c);
}

CString CSqlTable::KeyColumnNames() const {
  CString names;
  for (int i = 0; i < m_keyColumns.GetSize(); ++i) {
    if (i) names += ", ";
    names += m_columns.GetField(static_cast<int>(m_keyColumns[i]))->GetName();
  }
  return names;
}

CString CSqlTable::OrderByKeys() {
  if (m_keyColumns.IsEmpty()) return CString();
  CString names = KeyColumnNames();
  Sort(names);
  return "Order By " + names;
}

CString CSqlTable::BuildWhereKey(int row) const {
  CString where = " Where ";
  for (int i = 0; i < m_keyColumns.GetSize(); ++i) {
    int column = static_cast<int>(m_keyColumns[i]);
    const CSqlField* field = m_columns.GetField(column);
    const CSqlData* value = row >= 0 ? m_rows.ValueAt(row, column) : field->GetValue();
    CString literal = value->SqlText();
    if (i) where += " And ";
    // "col=null" matches no row at all; a null key is found with IS NULL.
    if (value->IsNull() && literal.CompareNoCase("null") == 0)
      where += field->GetName() + " Is Null";
    else
      where += field->GetName() + "=" + literal;
  }
  return where;
}

CString BuildUpdateSql(const CSqlRecord& record, const char* table, int fieldCount, bool all) {
  CString sql = CString("Update ") + table + " Set ";
  int n = fieldCount < 0 ? record.GetSize() : std::min(fieldCount, record.GetSize());
  bool first = true;
  for (int i = 0; i < n; ++i) {
    const CSqlField* field = record.GetField(i);
    if (!all && field->HasFlag(SqlFieldPrimaryKey)) continue;
    if (!first) sql += ", ";
    first = false;
    sql += field->GetName() + "=" + record.GetSqlValueAt(i);
  }
  return sql;
}

CString BuildInsertHead(const char* table, const CSqlRecord& record, bool all) {
  CString sql = CString("Insert Into ") + table + " (";
  bool first = true;
  for (int i = 0; i < record.GetSize(); ++i) {
    const CSqlField* field = record.GetField(i);
    if (!all && field->GetValue()->IsNull()) continue;
    if (!first) sql += ",";
    first = false;
    sql += field->GetName();
  }
  return sql + ")";
}

CString BuildInsertValues(const CSqlRecord& record, bool includeNulls) {
  CString sql = " VALUES (";
  bool first = true;
  for (int i = 0; i < record.GetFieldCount(); ++i) {
    if (!includeNulls && record.IsNullAt(i)) continue;
    if (!first) sql += ",";
    sql += record.GetSqlValueAt(i);
    first = false;
  }
  return sql + ")";
}
