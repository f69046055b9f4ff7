// Whether a text typed or read for a column is stored as it stands: a value
// that the column would keep as another (a number misread, wrapped or
// infinite, a text cut) is refused by the form, tool, import or filter that
// got it, with its own message.
#pragma once

#include "platform/CString.h"

class CSqlField;

enum class ColumnTextFit { Fits, NotANumber, TooLong };

// A whole-number column takes an optional sign and digits within its range,
// a decimal column a finite number (a comma as the decimal point), a text
// column at most its capacity; an empty text fits (a null), and columns of
// other classes (times, dates) take any text.
ColumnTextFit FitOfColumnText(const CSqlField& column, const char* text);
// The most characters of a text column, 0 when it has no limit.
int TextColumnCapacity(const CSqlField& column);

// The refusal of a text too long for its column, the same wherever the
// value is refused (a form, a tool, an import, the engine's own check):
// the value, the column, its capacity and, when known, the row's key.
CString TooLongRefusal(const char* table, const char* column, int capacity, const char* value,
                       const char* rowKey = nullptr);
