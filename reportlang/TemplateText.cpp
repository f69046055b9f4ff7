/*
 * Splits template lines into tokens and joins tokens back into text. TokenizeLine gathers a word
 * character by character and closes it at a blank, an operator or an ending quote. Its sqlBlock
 * flag belongs to the caller and carries over from line to line, so a template's lines must go
 * through in order with the same flag.
 */
#include "reportlang/TemplateText.h"

#include <cstring>

#include "reportlang/ExprPlan.h"
#include "reportlang/Literals.h"

// Defined here because destroying m_plan needs the complete CExprPlan, which the header only
// declares.
CLineExpr::CLineExpr() = default;
CLineExpr::~CLineExpr() = default;

namespace {

bool IsPair(char a, char b) {
  static const char* const kPairs[] = {"+=", "*=", "++", "--", ">=", "<=", "==", "!=", "<>", "&&", "||"};
  for (const char* p : kPairs)
    if (p[0] == a && p[1] == b) return true;
  return false;
}

}  // namespace

int TokenizeLine(CStringArray& tokens, const CString& text, bool& sqlBlock) {
  tokens.RemoveAll();
  if (sqlBlock) {
    tokens.Add(text);
    if (text == "EndSql") sqlBlock = false;
    return 1;
  }
  if (text == "Sql") {
    tokens.Add(text);
    sqlBlock = true;
    return 1;
  }
  CString current;
  bool quoted = false;
  const int n = text.GetLength();
  auto complete = [&] {
    if (!current.IsEmpty()) tokens.Add(current);
    current.Empty();
  };
  for (int i = 0; i < n; ++i) {
    const char c = text[i];
    if (quoted) {
      // A doubled quote stands for one: "a""b" becomes the token "a"b", outer quotes kept.
      if (c == '"' && i + 1 < n && text[i + 1] == '"') {
        current += '"';
        ++i;
      } else if (c == '"') {
        current += c;
        complete();
        quoted = false;
      } else {
        current += c;
      }
      continue;
    }
    if (c == ' ' || c == '\t') {
      complete();
    } else if (IsOperatorChar(c)) {
      complete();
      // Pairs are tried first, so a<=b gives a, <= and b.
      if (i + 1 < n && IsOperatorChar(text[i + 1]) && IsPair(c, text[i + 1])) {
        tokens.Add(text.Mid(i, 2));
        ++i;
      } else {
        tokens.Add(CString(c));
      }
    } else {
      current += c;
      if (c == '"') quoted = true;
    }
  }
  complete();
  return tokens.GetSize();
}

CString JoinTokens(const CStringArray& tokens, int first) {
  CString text;
  for (int i = first < 0 ? 0 : first; i < tokens.GetSize(); ++i) {
    text += tokens[i];
    if (!IsOperatorChar(tokens[i].GetAt(0))) text += ' ';
  }
  return text;
}
