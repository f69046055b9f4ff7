// The evaluation of an expression: variables and built-in calls replaced by
// their literals, then the typed interpreter of the statement's type.
#include "reportlang/Literals.h"
#include "reportlang/SqlReport.h"
#include "reportlang/TypedExpr.h"

namespace {

// Beyond these an expression is refused rather than let it exhaust the
// stack: the interpreters' trees and the nested calls are recursive.
constexpr int kMaxListTokens = 20000;
constexpr int kMaxCallNesting = 200;
thread_local int g_callNesting = 0;

int GuessType(const CStringArray& list) {
  for (const CString& t : list) {
    if (IsQuotedToken(t)) return kTypeString;
    if (IsDigitRun(t)) return kTypeLong;
    if (IsUnsignedDecimal(t)) return kTypeDouble;
  }
  return kTypeAny;
}

bool IsLiteralToken(const CString& t) { return IsQuotedToken(t) || IsDigitRun(t) || IsUnsignedDecimal(t); }

// A literal's own kind, whatever the statement asked for.
ResultPtr FromLiteral(const CString& literal) {
  if (IsQuotedToken(literal)) return std::make_unique<CResultStringExpr>(literal);
  if (literal.GetAt(0) == '-') {
    const CString rest = literal.Mid(1);
    if (IsDigitRun(rest)) return MakeLongResult(WrapNeg(ReadLeadingInt(rest)));
    return MakeDoubleResult(-ReadLeadingDouble(rest));
  }
  if (IsDigitRun(literal)) return MakeLongResult(ReadLeadingInt(literal));
  return MakeDoubleResult(ReadLeadingDouble(literal));
}

}  // namespace

CSqlReportVariable* CSqlReport::FindVariable(const char* name, CSqlReportBand* band, bool further) const {
  if (band)
    if (CSqlReportVariable* v = band->FindObject(name)) return v;
  if (!further) return nullptr;
  if (band) {
    const CString part = RowBandPartOf(band->m_name);
    if (!part.IsEmpty())
      if (CSqlReportEveryRow* rows = FindRowBand(part))
        if (CSqlReportVariable* v = rows->FindObject(name)) return v;
  }
  if (CSqlReportVariable* v = m_firstPageHeader.FindObject(name)) return v;
  return m_reportBand.FindObject(name);
}

void CSqlReport::AddLiteral(CStringArray& list, const CString& literal) {
  if (literal.GetAt(0) == '-') {
    list.Add("-");
    list.Add(literal.Mid(1));
  } else {
    list.Add(literal);
  }
}

ResultPtr CSqlReport::SingleToken(CSqlReportBand* band, const CString* token, int type) {
  if (!token) {
    if (type != 0) RecordError("Evaluation Expression Vide ! ", band);
    return nullptr;
  }
  const CString& t = *token;
  if (IsQuotedToken(t)) return std::make_unique<CResultStringExpr>(t);
  if (!t.IsEmpty() && IsDigitRun(t)) return MakeLongResult(ReadLeadingInt(t));
  if (IsUnsignedDecimal(t)) return MakeDoubleResult(ReadLeadingDouble(t));
  CSqlReportVariable* v = FindVariable(t, band);
  if (!v) {
    RecordError("Evaluation Expression Incorrecte ! " + t, band);
    return nullptr;
  }
  const CString literal = v->GetLiteral(*m_env);
  if (literal.IsEmpty()) {
    RecordError("Variable " + t + " non affectée ... "_w, band);
    return nullptr;
  }
  return FromLiteral(literal);
}

ResultPtr CSqlReport::EvaluateList(CSqlReportBand* band, const CStringArray& list, int type) {
  if (list.GetSize() <= 1) return SingleToken(band, list.GetSize() ? &list[0] : nullptr, type);
  if (list.GetSize() > kMaxListTokens) {
    RecordError("Expression trop longue (plus de 20000 mots) !", band);
    return nullptr;
  }
  switch (type) {
    case kTypeLong: {
      CLongExpr e(list);
      const int32_t v = e.GetValue();
      if (e.GetErrorCount() > 0) RecordError(e.GetErrorText(), band);
      return std::make_unique<CResultLongExpr>(v);
    }
    case kTypeDouble: {
      CDoubleExpr e(list);
      const double v = e.GetValue();
      if (e.GetErrorCount() > 0) RecordError(e.GetErrorText(), band);
      return std::make_unique<CResultDoubleExpr>(v);
    }
    case kTypeString: {
      CStringExpr e(list);
      CString v = e.GetValue();
      if (e.GetErrorCount() > 0) RecordError(e.GetErrorText(), band);
      return std::make_unique<CResultStringExpr>(std::move(v));
    }
    case kTypeCmp: {
      CCmpExpr e(list);
      const int32_t v = e.GetValue();
      if (e.GetErrorCount() > 0) RecordError(e.GetErrorText(), band);
      return std::make_unique<CResultCmpExpr>(v);
    }
    default:
      RecordError("Evaluation Impossible ! " + JoinTokens(list), band);
      return nullptr;
  }
}

void CSqlReport::Scan(CSqlReportBand* band, const CStringArray& tokens, int& pos, bool call,
                      std::vector<CStringArray>& lists) {
  int depth = call ? -1 : 0;
  const int n = tokens.GetSize();
  while (pos < n) {
    const CString& t = tokens[pos];
    if (IsOperatorChar(t.GetAt(0))) {
      if (t == ",") {
        if (depth != 0) return;
        lists.emplace_back();
      } else if (t == "(") {
        const bool own = call && depth == -1;
        ++depth;
        if (!own) lists.back().Add(t);
      } else if (t == ")") {
        const int was = depth--;
        if (call && was == 0) {
          ++pos;
          return;
        }
        lists.back().Add(t);
      } else {
        lists.back().Add(t);
      }
      ++pos;
      continue;
    }
    if (IsLiteralToken(t)) {
      lists.back().Add(t);
      ++pos;
      continue;
    }
    if (const ReportFunctionRow* row = FindReportFunction(t)) {
      ++pos;
      if (ResultPtr r = CallFunction(band, tokens, pos, *row)) AddLiteral(lists.back(), r->Format(m_env.get()));
      continue;
    }
    CSqlReportVariable* v = FindVariable(t, band);
    const CString literal = v ? v->GetLiteral(*m_env) : CString();
    if (!literal.IsEmpty()) {
      AddLiteral(lists.back(), literal);
      ++pos;
      continue;
    }
    RecordError("Mot " + t + " non pris en compte dans l'expression ! " + JoinTokens(tokens), band);
    pos = n;
    return;
  }
}

ResultPtr CSqlReport::CallFunction(CSqlReportBand* band, const CStringArray& tokens, int& pos,
                                   const ReportFunctionRow& row) {
  if (g_callNesting >= kMaxCallNesting) {
    RecordError("Expression trop imbriquée (plus de 200 appels) !"_w, band);
    pos = tokens.GetSize();
    return nullptr;
  }
  struct Nesting {
    Nesting() { ++g_callNesting; }
    ~Nesting() { --g_callNesting; }
  } nesting;
  std::vector<CStringArray> lists(1);
  Scan(band, tokens, pos, true, lists);
  ReportArgs args;
  int k = 0;
  for (const CStringArray& list : lists) {
    if (list.GetSize() == 0) continue;
    const int type = row.maximum == 99 ? GuessType(list) : ArgumentTypeOf(row, k);
    ++k;
    if (list.GetSize() == 1 && IsLiteralToken(list[0])) {
      args.push_back(FromLiteral(list[0]));
    } else if (list.GetSize() == 1) {
      args.push_back(SingleToken(band, &list[0], type));
    } else if (type == kTypeLong || type == kTypeDouble || type == kTypeString) {
      args.push_back(EvaluateList(band, list, type));
    } else {
      RecordError("Evaluation Impossible ! " + JoinTokens(list), band);
      args.push_back(nullptr);
    }
  }
  try {
    return row.handler(*this, args, band);
  } catch (const CException&) {
    // A table operation refused a row or column that the checks let by.
    return WrongArguments(*this, band, row.name);
  }
}

ResultPtr CSqlReport::Evaluate(CSqlReportBand* band, const CStringArray& tokens, int& pos,
                               const ReportFunctionRow* function, int type) {
  if (function) return CallFunction(band, tokens, pos, *function);
  if (tokens.GetSize() - pos <= 1) {
    const CString* t = pos < tokens.GetSize() ? &tokens[pos] : nullptr;
    if (t) ++pos;
    return SingleToken(band, t, type);
  }
  std::vector<CStringArray> lists(1);
  Scan(band, tokens, pos, false, lists);
  if (lists.size() != 1) return nullptr;
  return EvaluateList(band, lists[0], type == kTypeAny ? GuessType(lists[0]) : type);
}

ResultPtr CSqlReport::Evaluate(CSqlReportBand* band, const CStringArray& tokens, int type) {
  int pos = 0;
  return Evaluate(band, tokens, pos, nullptr, type);
}

int32_t CSqlReport::EvaluateInt(const CStringArray& tokens, CSqlReportBand* band) {
  ResultPtr r = Evaluate(band, tokens, kTypeLong);
  return r ? r->GetLong() : 0;
}
