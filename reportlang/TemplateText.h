// The lexical side of templates: the tokens of a line, how tokens are
// joined back into a text, and one stored line with its position.
#pragma once

#include <memory>

#include "platform/Collections.h"
#include "platform/CString.h"

struct CExprPlan;

// One stored line of a template: its tokens, and where it came from as
// "file|line" (the file's index in the report's file list, the line from 1).
// Its expression is kept parsed once it has run (ExprPlan.h).
class CLineExpr : public CStringArray {
 public:
  CLineExpr();
  ~CLineExpr() override;
  CString m_position;
  mutable std::unique_ptr<CExprPlan> m_plan;
};

// Empties the tokens, fills them from the text and returns their count.
// Between the lines "Sql" and "EndSql" every line is one token.
int TokenizeLine(CStringArray& tokens, const CString& text, bool& sqlBlock);

// The tokens from `first` on, each followed by a blank, except a token that
// begins with an operator character, which is followed by nothing.
CString JoinTokens(const CStringArray& tokens, int first = 0);
