// The filter language of in-memory tables: conditions "column op value",
// "column IN (list)" or "column IS NULL", and conditions in brackets, joined
// by AND / OR and evaluated strictly left to right (a bracket first).
#pragma once

#include <memory>

#include "sql/SqlTable.h"

enum SqlFilterOp : int {
  SqlFilterEqual = 0,      // "="
  SqlFilterNotEqual = 1,   // "!="
  SqlFilterGreater = 2,    // ">"
  SqlFilterLess = 3,       // "<"
  SqlFilterGreaterEq = 4,  // ">="
  SqlFilterLessEq = 5,     // "<="
  SqlFilterIn = 6,         // "IN "
  SqlFilterNotIn = 7,      // "NOT IN "
  SqlFilterLike = 8,       // "LIKE": the display text begins with, any case
  SqlFilterIsNull = 9,     // "IS NULL"
  SqlFilterGroup = 10,     // "(" conditions ")"
};

// How a condition joins the next one.
enum SqlFilterConnector : int { SqlFilterOr = 0, SqlFilterAnd = 1, SqlFilterLast = -1 };

// One condition.
class CSqlFilterArray;
class CSqlFilter : public CObject {
 public:
  // The values table gets a copy of the filtered column's field.
  CSqlFilter(int column, int op, const CSqlField& field);
  // The conditions of a bracket.
  CSqlFilter();
  ~CSqlFilter() override;

  int m_column;
  int m_operator;
  // The comparison value is its column record's value; the lists of IN and
  // NOT IN are its rows.
  std::unique_ptr<CSqlTable> m_values;
  int m_connector = SqlFilterLast;
  // The conditions between the brackets of a group (column -1).
  std::unique_ptr<CSqlFilterArray> m_group;
};

// A parsed filter, in text order.
class CSqlFilterArray : public COwnedArray<CSqlFilter> {};

// Brackets nested deeper than this are refused: the parser, the evaluation
// and the freeing of a filter go down its brackets recursively.
constexpr int kMaxFilterNesting = 32;
// Why a filter text is refused for its nesting, in French; empty when its
// brackets stay within the bound.
CString FilterNestingRefusal(const char* filterText);
