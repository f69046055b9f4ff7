/*
 * Judges a text against the class of a column's value, told by its type name, and words the
 * refusal of one that is too long. FitOfColumnText sends numbers through the shared numeric
 * readers on a trimmed copy, and everything else through TextColumnCapacity, where 0 means there
 * is no length to check. Nothing here keeps state or changes the column: the caller acts on the
 * verdict.
 */
#include "sql/SqlColumnText.h"

#include <cstdint>
#include <string>

#include "platform/cp1252.h"
#include "sql/SqlData.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"

namespace {

std::string Trimmed(const char* text) {
  std::string s(text ? text : "");
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The typed cells' reader of numbers judges: one rule for every text read.
bool WholeNumberWithin(const std::string& s, long long low, long long high) {
  int64_t value = 0;
  return ReadWholeNumber(s.c_str(), low, high, value);
}

bool FiniteNumber(const std::string& s) {
  double value = 0;
  return ReadDecimalNumber(s.c_str(), value);
}

}  // namespace

int TextColumnCapacity(const CSqlField& column) {
  const CSqlData* value = column.GetValue();
  if (!value) return 0;
  CString type;
  value->GetTypeName(type);
  if (type != "char" && type != "varchar") return 0;
  // The cast is unchecked and rests on the name test above: a name added there must belong to a
  // class derived from CSqlChar.
  return static_cast<const CSqlChar*>(value)->GetCapacity();
}

ColumnTextFit FitOfColumnText(const CSqlField& column, const char* text) {
  const CSqlData* value = column.GetValue();
  if (!value || !text || !*text) return ColumnTextFit::Fits;
  CString type;
  value->GetTypeName(type);
  const std::string s = Trimmed(text);
  if (type == "long" || type == "short") {
    // Blanks and tabs alone are empty once trimmed, so they fit too.
    if (s.empty()) return ColumnTextFit::Fits;
    const bool small = type == "short";
    // 40000 is NotANumber for a short (at most 32767) yet fits a long.
    return WholeNumberWithin(s, small ? INT16_MIN : INT32_MIN, small ? INT16_MAX : INT32_MAX)
               ? ColumnTextFit::Fits
               : ColumnTextFit::NotANumber;
  }
  if (type == "double") return s.empty() || FiniteNumber(s) ? ColumnTextFit::Fits : ColumnTextFit::NotANumber;
  const int capacity = TextColumnCapacity(column);
  // The untrimmed text is measured, in bytes: "abc" and two blanks make 5, too long for a capacity
  // of 4.
  return capacity > 0 && static_cast<int>(std::string(text).size()) > capacity ? ColumnTextFit::TooLong
                                                                                : ColumnTextFit::Fits;
}

CString TooLongRefusal(const char* table, const char* column, int capacity, const char* value, const char* rowKey) {
  CString where = table && *table ? CString(table) + "." + column : CString(column);
  // A value of a hostile file may be long past reading: its start is enough.
  constexpr int kShown = 60;
  CString shown(value ? value : "");
  if (shown.GetLength() > kShown) shown = shown.Left(kShown) + "...";
  CString refusal = "La Valeur " + shown + " est trop longue pour la colonne " + where;
  refusal.AppendFormat(" (%d caractères au plus)"_w, capacity);
  if (rowKey && *rowKey) refusal += CString(", ligne ") + rowKey;
  return refusal + " !";
}
