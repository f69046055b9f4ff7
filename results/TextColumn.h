// A text column of a table read row by row: a cell's display text compared
// with a text or given; plain text cells are read in place instead of being
// formatted.
#pragma once

#include <cstring>

#include "sql/SqlTable.h"
#include "sql/SqlText.h"

class TextColumn {
 public:
  TextColumn(const CSqlTable& table, const char* name) : TextColumn(table, table.FindColumn(name)) {}
  TextColumn(const CSqlTable& table, int column) : m_table(table), m_column(column) {
    const CSqlField* field = table.GetColumn(m_column);
    m_plain = field && field->GetValue()->IsKindOf(RUNTIME_CLASS(CSqlChar)) && field->GetFormat().IsEmpty();
  }
  bool Is(int row, const char* text) const {
    if (m_plain) return std::strcmp(Plain(row), text) == 0;
    return m_table.GetStringAt(m_column, row) == text;
  }
  // The text Is compares.
  CString Text(int row) const {
    if (m_plain) return CString(Plain(row));
    return m_table.GetStringAt(m_column, row);
  }

 private:
  // The plain cell's text, valid until the next read of the table.
  const char* Plain(int row) const {
    const CSqlChar* value = static_cast<const CSqlChar*>(m_table.ViewAt(m_column, row));
    return value->IsNull() ? "" : value->GetText();
  }

  const CSqlTable& m_table;
  int m_column;
  bool m_plain = false;
};
