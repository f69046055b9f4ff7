// Small tables built in a line for the table tests.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "sql/SqlFilter.h"
#include "sql/SqlValues.h"

inline CSqlField* LongField(const char* name) { return new CSqlField(new CSqlLong, name); }
inline CSqlField* StringField(const char* name) { return new CSqlField(new CSqlString, name); }
inline CSqlField* CharField(const char* name, int capacity) {
  return new CSqlField(new CSqlChar(capacity), name);
}

// A table of the given columns; each row is a list of storage texts, where
// "~" stands for null.
inline std::unique_ptr<CSqlTable> MakeTable(const char* name, std::initializer_list<CSqlField*> fields,
                                            std::initializer_list<std::vector<const char*>> rows = {}) {
  auto table = std::make_unique<CSqlTable>(name);
  for (CSqlField* f : fields) table->AddColumn(f);
  for (const auto& row : rows) {
    CSqlRecord& record = table->GetRecord();
    for (int c = 0; c < record.GetSize(); ++c) {
      const char* text = c < static_cast<int>(row.size()) ? row[c] : "~";
      if (std::string(text) == "~")
        record.GetValueAt(c)->SetNull(true);
      else
        record.GetValueAt(c)->FromString(text);
    }
    table->AddRow(nullptr, table->GetNbRows());
  }
  return table;
}

// One column's display texts, row by row, "~" for null.
inline std::vector<std::string> Column(const CSqlTable& table, int column) {
  std::vector<std::string> out;
  for (int r = 0; r < table.GetNbRows(); ++r)
    out.push_back(table.IsNullAt(column, r) ? "~" : table.GetStringAt(column, r).GetString());
  return out;
}
