// An expression of a template statement kept parsed: what the scan of its
// tokens finds (operators and literals, calls of built-in functions with
// their argument lists, variables in scope) is found once, at the
// statement's first run, so that the band's later runs only evaluate. A
// form that the plan does not replay exactly is left to the scan.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CString.h"
#include "reportlang/Interpreter.h"
#include "reportlang/ResultExpr.h"

class CSqlReportBand;
class CSqlReportVariable;
struct ReportFunctionRow;

// The typed interpreter of a planned token list, kept for the next run: a
// list with the same operators in the same places and operands that it
// reads builds the same tree, so only the operands are read again.
struct ListCache {
  int type = 0;
  CStringArray tokens;  // what the interpreter reads
  std::vector<uint8_t> operand;  // per token: read again from the next list
  std::unique_ptr<CInterpreter> expr;
  int builds = 0;  // trees made for this list
  // The planned list of integers whose operands are set in the tree as
  // values (RunLongList): whether the list is of that form (-1 not yet
  // looked at), and the build whose tree was found to take them in place.
  int8_t longForm = -1;
  int longBuild = -1;
};

// One entry of a token list as the scan collects it.
struct PlanItem {
  enum Kind : uint8_t { kToken, kCall, kVariable };
  // What a run reads comes first: a call's first cache line holds it.
  Kind kind = kToken;
  bool literal = false;  // a quoted, integer or decimal token
  bool literalsOnly = false;  // a call whose every argument is one literal
  const ReportFunctionRow* function = nullptr;
  CSqlReportVariable* variable = nullptr;  // owned by its band
  // A literal that is a call's whole argument: its value, made once and
  // lent to each call.
  ResultPtr value;
  // Such a call's arguments, made once and handed to every call (the
  // functions only read their arguments); the lists' values are moved here.
  mutable std::vector<ResultPtr> literalArguments;
  std::vector<std::vector<PlanItem>> arguments;  // a call's lists, the empty ones kept
  mutable std::vector<ListCache> caches;  // one per argument list
  CString token;  // the operator or literal; a variable's name
};

struct CExprPlan {
  enum Kind : uint8_t {
    kScan,    // left to the scan
    kSingle,  // one token or none: the single-token rule
    kList,    // one token list
    kCall,    // a call line: items holds the call
  };
  Kind kind = kScan;
  bool hasToken = false;
  const CSqlReportBand* band = nullptr;  // the band it was made for
  CSqlReportVariable* variable = nullptr;  // kSingle naming a variable
  ResultPtr constant;  // kSingle with a literal: its result, made once
  std::vector<PlanItem> items;
  CString token;
  mutable ListCache list;  // kList
};
