// The evaluation of an expression: variables and built-in calls replaced by
// their literals, then the typed interpreter of the statement's type; and
// the same evaluation through the plan a template line keeps (ExprPlan.h).
#include <charconv>
#include <cmath>
#include <cstring>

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
  if (IsQuotedToken(literal)) return MakeQuotedResult(literal);
  if (literal.GetAt(0) == '-') {
    const CString rest = literal.Mid(1);
    if (IsDigitRun(rest)) return MakeLongResult(WrapNeg(ReadLeadingInt(rest)));
    return MakeDoubleResult(-ReadLeadingDouble(rest));
  }
  if (IsDigitRun(literal)) return MakeLongResult(ReadLeadingInt(literal));
  return MakeDoubleResult(ReadLeadingDouble(literal));
}

struct CallNesting {
  CallNesting() { ++g_callNesting; }
  ~CallNesting() { --g_callNesting; }
};

[[gnu::hot]] ResultPtr Invoke(CSqlReport& report, const ReportFunctionRow& row, ReportArgs& args,
                             CSqlReportBand* band) {
  try {
    return row.handler(report, args, band);
  } catch (const CException&) {
    // A table operation refused a row or column that the checks let by.
    return WrongArguments(report, band, row.name);
  }
}

// Whether the result, written as its literal and read back as a lone
// token, gives itself again: a quoted string or an integer that is not
// negative. A negative number splits into two tokens and a floating value
// is rounded by the number format, so those go through their text.
bool PassesAsItIs(const CResultExpr& r) {
  switch (r.GetKind()) {
    case CResultExpr::kString: return static_cast<const CResultStringExpr&>(r).IsQuoted();
    case CResultExpr::kLong:
    case CResultExpr::kCmp: return r.GetLong() >= 0;
    default: return false;
  }
}

// A floating result that re-enters an expression as its literal in the
// default number format ("%-.3lf": three decimals, no sign when it is not
// negative) reads back as the nearest value to that literal: that value,
// without writing the literal through the formatter. Null for another
// format or a value whose literal is not a plain decimal.
ResultPtr ReadBackDouble(const CResultExpr& r, const CSqlReportEnv& env) {
  if (r.GetKind() != CResultExpr::kDouble || env.GetNumberFormat() != "%-.3lf") return nullptr;
  const double value = r.GetDouble();
  if (!std::isfinite(value) || std::signbit(value)) return nullptr;
  // Below 2^31 thousandths the product is within 2^-22 of the exact one:
  // away from the half its whole part and its rounding are those of the
  // exact value, which the literal writes.
  const double scaled = value * 1000.0;
  if (scaled < 2147483648.0) {
    const auto whole = static_cast<int64_t>(scaled);
    const double rest = scaled - static_cast<double>(whole);
    if (rest < 0.499999 || rest > 0.500001)
      return MakeDoubleResult(static_cast<double>(whole + (rest > 0.5 ? 1 : 0)) / 1000.0);
  }
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
  if (written.ec != std::errc()) return nullptr;
  // The literal's digits without its point make a whole number of
  // thousandths; below 2^53 it and 1000 are exact, and their quotient,
  // rounded once, is the value nearest to the literal, as reading it gives.
  uint64_t thousandths = 0;
  int digits = 0;
  for (const char* p = text; p < written.ptr; ++p) {
    if (*p == '.') continue;
    if (*p < '0' || *p > '9' || ++digits > 15) return nullptr;
    thousandths = thousandths * 10 + static_cast<uint64_t>(*p - '0');
  }
  return MakeDoubleResult(static_cast<double>(thousandths) / 1000.0);
}

// A call's argument lists once planned: a cache each, and the value of a
// lone literal (the scan would read it with FromLiteral).
void PlanArguments(PlanItem& call) {
  call.caches.resize(call.arguments.size());
  call.literalsOnly = call.arguments.size() <= 64;
  for (std::vector<PlanItem>& items : call.arguments) {
    if (items.size() == 1 && items[0].literal) items[0].value = FromLiteral(items[0].token);
    if (items.size() != 1 || !items[0].value) call.literalsOnly = false;
  }
  if (call.literalsOnly)
    for (std::vector<PlanItem>& items : call.arguments) call.literalArguments.push_back(std::move(items[0].value));
}

// The lists taken as integers on their values: a few calls, variables and
// integer literals between the operators of integers.
constexpr size_t kLongListItems = 16;

// In a list of that form a literal token is an integer.
bool IsLongOperand(const PlanItem& item) { return item.kind != PlanItem::kToken || item.literal; }

bool HasLongForm(const std::vector<PlanItem>& items) {
  if (items.size() < 2 || items.size() > kLongListItems) return false;
  for (const PlanItem& item : items) {
    if (item.kind != PlanItem::kToken) continue;
    const CString& t = item.token;
    if (t.GetLength() == 1 && std::strchr("+-*/()", t[0])) continue;
    if (!t.IsEmpty() && IsDigitRun(t)) continue;
    return false;
  }
  return true;
}

// Whether the kept tree of integers was built on this list's tokens, each
// operand one token: the same operators and operands in the same places.
bool TreeTakesValues(const std::vector<PlanItem>& items, ListCache& cache) {
  if (!cache.expr || cache.type != kTypeLong) return false;
  if (cache.longBuild == cache.builds) return true;
  const int n = static_cast<int>(items.size());
  if (cache.tokens.GetSize() != n) return false;
  size_t operands = 0;
  for (int j = 0; j < n; ++j) {
    const bool operand = IsLongOperand(items[j]);
    if ((cache.operand[j] != 0) != operand) return false;
    if (items[j].kind == PlanItem::kToken && cache.tokens[j] != items[j].token) return false;
    operands += operand ? 1 : 0;
  }
  if (cache.expr->GetOperandCount() != operands) return false;
  cache.longBuild = cache.builds;
  return true;
}

// What the single-token rule takes as a literal rather than a name.
bool IsSingleLiteral(const CString& t) {
  return IsQuotedToken(t) || (!t.IsEmpty() && IsDigitRun(t)) || IsUnsignedDecimal(t);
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
  if (IsQuotedToken(t)) return MakeQuotedResult(t);
  if (!t.IsEmpty() && IsDigitRun(t)) return MakeLongResult(ReadLeadingInt(t));
  if (IsUnsignedDecimal(t)) return MakeDoubleResult(ReadLeadingDouble(t));
  CSqlReportVariable* v = FindVariable(t, band);
  if (!v) {
    RecordError("Evaluation Expression Incorrecte ! " + t, band);
    return nullptr;
  }
  return VariableResult(band, t, *v);
}

ResultPtr CSqlReport::VariableResult(CSqlReportBand* band, const CString& name, const CSqlReportVariable& variable) {
  // A whole number that is not negative is its literal's value.
  if (const int32_t* value = variable.GetLongValue())
    if (*value >= 0) return MakeLongResult(*value);
  const CString literal = variable.GetLiteral(*m_env);
  if (literal.IsEmpty()) {
    RecordError("Variable " + name + " non affectée ... "_w, band);
    return nullptr;
  }
  return FromLiteral(literal);
}

ResultPtr CSqlReport::EvaluateList(CSqlReportBand* band, const CStringArray& list, int type, ListCache* cache) {
  if (list.GetSize() <= 1) return SingleToken(band, list.GetSize() ? &list[0] : nullptr, type);
  if (list.GetSize() > kMaxListTokens) {
    RecordError("Expression trop longue (plus de 20000 mots) !", band);
    return nullptr;
  }
  if (cache && (type == kTypeLong || type == kTypeDouble || type == kTypeString || type == kTypeCmp))
    return EvaluateKept(band, list, type, *cache);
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
  CallNesting nesting;
  std::vector<CStringArray> lists(1);
  Scan(band, tokens, pos, true, lists);
  ReportArgs args;
  int k = 0;
  for (const CStringArray& list : lists) AddArgument(band, row, list, k, args);
  return Invoke(*this, row, args, band);
}

void CSqlReport::AddArgument(CSqlReportBand* band, const ReportFunctionRow& row, const CStringArray& list, int& k,
                             ReportArgs& args, ListCache* cache) {
  if (list.GetSize() == 0) return;
  const int type = row.maximum == 99 ? GuessType(list) : ArgumentTypeOf(row, k);
  ++k;
  if (list.GetSize() == 1 && IsLiteralToken(list[0])) {
    args.push_back(FromLiteral(list[0]));
  } else if (list.GetSize() == 1) {
    args.push_back(SingleToken(band, &list[0], type));
  } else if (type == kTypeLong || type == kTypeDouble || type == kTypeString) {
    args.push_back(EvaluateList(band, list, type, cache));
  } else {
    RecordError("Evaluation Impossible ! " + JoinTokens(list), band);
    args.push_back(nullptr);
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

// ---- the plan kept with a template line

[[gnu::hot]] const CExprPlan& CSqlReport::PlanOf(CSqlReportBand* band, const CLineExpr& line,
                                              const ReportFunctionRow* callLine) {
  // A line run in another band than the one its plan was made for finds
  // other variables: the scan reads it there.
  static const CExprPlan scan;
  if (line.m_plan) return line.m_plan->band == band ? *line.m_plan : scan;
  return MakePlan(band, line, callLine);
}

[[gnu::noinline]] const CExprPlan& CSqlReport::MakePlan(CSqlReportBand* band, const CLineExpr& line,
                                                        const ReportFunctionRow* callLine) {
  auto plan = std::make_unique<CExprPlan>();
  plan->band = band;
  const int n = line.GetSize();
  if (callLine) {
    PlanItem call;
    call.kind = PlanItem::kCall;
    call.token = line[0];
    call.function = callLine;
    call.arguments.resize(1);
    int pos = 1;
    if (PlanList(band, line, pos, true, call.arguments)) {
      PlanArguments(call);
      plan->kind = CExprPlan::kCall;
      plan->items.push_back(std::move(call));
    }
  } else if (n <= 1) {
    plan->kind = CExprPlan::kSingle;
    plan->hasToken = n == 1;
    if (n == 1) {
      plan->token = line[0];
      if (IsSingleLiteral(plan->token)) {
        plan->constant = SingleToken(band, &plan->token, kTypeNone);
      } else {
        plan->variable = FindVariable(plan->token, band);
        // An unknown name is the scan's error, each time.
        if (!plan->variable) plan->kind = CExprPlan::kScan;
      }
    }
  } else {
    std::vector<std::vector<PlanItem>> lists(1);
    int pos = 0;
    if (PlanList(band, line, pos, false, lists)) {
      plan->kind = CExprPlan::kList;
      plan->items = std::move(lists[0]);
    }
  }
  line.m_plan = std::move(plan);
  return *line.m_plan;
}

// The scan's walk without its evaluation: the same lists, the calls and
// variables found. False for what the plan does not replay: a comma that
// ends the scan or makes two lists, a name the scan refuses, an empty
// token, a call not closed.
bool CSqlReport::PlanList(CSqlReportBand* band, const CStringArray& tokens, int& pos, bool call,
                          std::vector<std::vector<PlanItem>>& lists) {
  int depth = call ? -1 : 0;
  const int n = tokens.GetSize();
  auto add = [&](const CString& t) {
    lists.back().emplace_back();
    lists.back().back().token = t;
    lists.back().back().literal = IsLiteralToken(t);
  };
  while (pos < n) {
    const CString& t = tokens[pos];
    if (t.IsEmpty()) return false;
    if (IsOperatorChar(t.GetAt(0))) {
      if (t == ",") {
        if (depth != 0 || !call) return false;
        lists.emplace_back();
      } else if (t == "(") {
        const bool own = call && depth == -1;
        ++depth;
        if (!own) add(t);
      } else if (t == ")") {
        const int was = depth--;
        if (call && was == 0) {
          ++pos;
          return true;
        }
        add(t);
      } else {
        add(t);
      }
      ++pos;
      continue;
    }
    if (IsLiteralToken(t)) {
      add(t);
      ++pos;
      continue;
    }
    if (const ReportFunctionRow* row = FindReportFunction(t)) {
      ++pos;
      PlanItem item;
      item.kind = PlanItem::kCall;
      item.token = t;
      item.function = row;
      item.arguments.resize(1);
      if (!PlanList(band, tokens, pos, true, item.arguments)) return false;
      PlanArguments(item);
      lists.back().push_back(std::move(item));
      continue;
    }
    CSqlReportVariable* v = FindVariable(t, band);
    if (!v) return false;
    PlanItem item;
    item.kind = PlanItem::kVariable;
    item.token = t;
    item.variable = v;
    lists.back().push_back(std::move(item));
    ++pos;
  }
  return !call;
}

// The scan of one planned list: the literals of the calls' results and of
// the variables among its tokens. `stopped` is the scan's end on an error,
// which ends the enclosing scans too (their calls still run).
void CSqlReport::RunList(CSqlReportBand* band, const CStringArray& tokens, const PlanItem* begin, const PlanItem* end,
                         CStringArray& list, bool& stopped) {
  for (const PlanItem* it = begin; it != end; ++it) {
    const PlanItem& item = *it;
    switch (item.kind) {
      case PlanItem::kToken:
        list.Add(item.token);
        break;
      case PlanItem::kCall:
        if (ResultPtr r = RunCall(band, tokens, item, stopped)) AddLiteral(list, r->Format(m_env.get()));
        break;
      case PlanItem::kVariable: {
        const CString literal = item.variable->GetLiteral(*m_env);
        if (literal.IsEmpty()) {
          RecordError("Mot " + item.token + " non pris en compte dans l'expression ! " + JoinTokens(tokens), band);
          stopped = true;
        } else {
          AddLiteral(list, literal);
        }
        break;
      }
    }
    if (stopped) return;
  }
}

bool CSqlReport::RunLongList(CSqlReportBand* band, const CStringArray& tokens, const std::vector<PlanItem>& items,
                             ListCache& cache, CStringArray& list, bool& stopped, ResultPtr& out) {
  if (cache.longForm < 0) cache.longForm = HasLongForm(items) ? 1 : 0;
  if (!cache.longForm) {
    RunList(band, tokens, items, list, stopped);
    return false;
  }
  const size_t n = items.size();
  int32_t values[kLongListItems];
  // The tokens that RunList gives the items before `end`, from their values.
  auto spell = [&](size_t end) {
    for (size_t j = 0; j < end; ++j)
      list.Add(items[j].kind == PlanItem::kToken ? items[j].token : DecimalText(values[j]));
  };
  // The items run in order as RunList runs them; at the first operand that
  // is not a whole number of one token, the rest is RunList's.
  for (size_t i = 0; i < n; ++i) {
    const PlanItem& item = items[i];
    if (item.kind == PlanItem::kToken) continue;
    if (item.kind == PlanItem::kVariable) {
      const int32_t* value = item.variable->GetLongValue();
      if (value && *value >= 0) {
        values[i] = *value;
        continue;
      }
      spell(i);
      RunList(band, tokens, items.data() + i, items.data() + n, list, stopped);
      return false;
    }
    ResultPtr r = RunCall(band, tokens, item, stopped);
    const bool whole =
        r && (r->GetKind() == CResultExpr::kLong || r->GetKind() == CResultExpr::kCmp) && r->GetLong() >= 0;
    if (whole && !stopped) {
      values[i] = r->GetLong();
      continue;
    }
    spell(i);
    if (r) AddLiteral(list, r->Format(m_env.get()));
    if (!stopped) RunList(band, tokens, items.data() + i + 1, items.data() + n, list, stopped);
    return false;
  }
  if (!TreeTakesValues(items, cache)) {
    spell(n);
    return false;
  }
  CInterpreter& e = *cache.expr;
  size_t k = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!IsLongOperand(items[i])) continue;
    // A literal's leaf holds its value already.
    if (items[i].kind != PlanItem::kToken) static_cast<CLongExprData&>(e.GetOperand(k)).m_value = values[i];
    ++k;
  }
  e.ClearErrors();
  const int32_t value = static_cast<CLongExpr&>(e).GetValue();
  // An error is recorded with the list's tokens: the text path does it.
  if (e.GetErrorCount() > 0) {
    spell(n);
    return false;
  }
  out = std::make_unique<CResultLongExpr>(value);
  return true;
}

[[gnu::hot]] ResultPtr CSqlReport::RunCall(CSqlReportBand* band, const CStringArray& tokens, const PlanItem& call,
                                           bool& stopped) {
  if (g_callNesting >= kMaxCallNesting) {
    RecordError("Expression trop imbriquée (plus de 200 appels) !"_w, band);
    stopped = true;
    return nullptr;
  }
  CallNesting nesting;
  // Literals only (a field read by its table and name): nothing to scan.
  if (call.literalsOnly) return Invoke(*this, *call.function, call.literalArguments, band);
  return RunScannedCall(band, tokens, call, stopped);
}

[[gnu::noinline]] ResultPtr CSqlReport::RunScannedCall(CSqlReportBand* band, const CStringArray& tokens,
                                                       const PlanItem& call, bool& stopped) {
  // Every argument is scanned (its calls run) before any is evaluated, as
  // the scan does; a lone call's result that would come back as itself is
  // kept as it is. The arrays are the ones kept for this depth of calls,
  // emptied for the next (their capacity stays).
  if (m_argumentArrays.empty()) {
    m_argumentArrays.resize(kMaxCallNesting + 1);
    m_argumentLists.resize(kMaxCallNesting + 1);
  }
  // The lent values go back to the plan after the call, whatever happens.
  struct Args {
    ReportArgs& values;
    uint64_t lent = 0;  // by position; a value past the 64th is made anew
    ~Args() {
      for (size_t i = 0; i < values.size() && i < 64; ++i)
        if (lent >> i & 1) values[i].release();
      values.clear();
    }
  } args{m_argumentArrays[g_callNesting]};
  struct Argument {
    ResultPtr result;
    CResultExpr* lent = nullptr;  // the plan's own value of a literal
  };
  // Most calls take a few arguments: those need no allocation.
  constexpr size_t kFew = 4;
  Argument few[kFew];
  std::vector<Argument> many(call.arguments.size() > kFew ? call.arguments.size() : 0);
  Argument* scanned = many.empty() ? few : many.data();
  std::vector<CStringArray>& lists = m_argumentLists[g_callNesting];
  if (lists.size() < call.arguments.size()) lists.resize(call.arguments.size());
  size_t count = 0;
  int typed = 0;  // the arguments before that the call types (the empty ones are passed over)
  for (const std::vector<PlanItem>& items : call.arguments) {
    Argument& a = scanned[count];
    ListCache& cache = call.caches[count];
    CStringArray& list = lists[count++];
    list.RemoveAll();
    if (items.size() == 1 && items[0].value) {
      a.lent = items[0].value.get();
    } else if (items.size() == 1 && items[0].kind == PlanItem::kVariable) {
      // A variable whose literal is one literal token is read from it (a
      // whole number that is not negative, from its value).
      const int32_t* value = items[0].variable->GetLongValue();
      if (value && *value >= 0) {
        a.result = MakeLongResult(*value);
      } else {
        const CString literal = items[0].variable->GetLiteral(*m_env);
        if (!literal.IsEmpty() && literal.GetAt(0) != '-' && IsLiteralToken(literal))
          a.result = FromLiteral(literal);
        else
          RunList(band, tokens, items, list, stopped);
      }
    } else if (items.size() > 1 &&
               (call.function->maximum == 99 || ArgumentTypeOf(*call.function, typed) == kTypeLong)) {
      // Its value is that of the list read as integers; an evaluation with
      // an error is left to the text, after the scan, as the others.
      RunLongList(band, tokens, items, cache, list, stopped, a.result);
    } else if (items.size() == 1 && items[0].kind == PlanItem::kCall) {
      ResultPtr r = RunCall(band, tokens, items[0], stopped);
      if (r && PassesAsItIs(*r))
        a.result = std::move(r);
      else if (ResultPtr read = r ? ReadBackDouble(*r, *m_env) : nullptr)
        a.result = std::move(read);
      else if (r)
        AddLiteral(list, r->Format(m_env.get()));
    } else {
      RunList(band, tokens, items, list, stopped);
    }
    if (a.lent || a.result || list.GetSize() > 0) ++typed;
    if (stopped) break;
  }
  args.values.reserve(count);
  int k = 0;
  for (size_t i = 0; i < count; ++i) {
    if (scanned[i].lent && args.values.size() < 64) {
      ++k;
      args.lent |= uint64_t{1} << args.values.size();
      args.values.emplace_back(scanned[i].lent);
    } else if (scanned[i].lent) {
      CStringArray literal;
      literal.Add(call.arguments[i][0].token);
      AddArgument(band, *call.function, literal, k, args.values);
    } else if (scanned[i].result) {
      ++k;
      args.values.push_back(std::move(scanned[i].result));
    } else {
      AddArgument(band, *call.function, lists[i], k, args.values, &call.caches[i]);
    }
  }
  return Invoke(*this, *call.function, args.values, band);
}

[[gnu::hot]] ResultPtr CSqlReport::Evaluate(CSqlReportBand* band, const CLineExpr& line, int type) {
  const CExprPlan& plan = PlanOf(band, line, nullptr);
  switch (plan.kind) {
    case CExprPlan::kSingle:
      if (plan.variable) return VariableResult(band, plan.token, *plan.variable);
      return SingleToken(band, plan.hasToken ? &plan.token : nullptr, type);
    case CExprPlan::kList: {
      // A lone call whose result comes back as itself needs no list.
      if (plan.items.size() == 1 && plan.items[0].kind == PlanItem::kCall) {
        bool stopped = false;
        ResultPtr r = RunCall(band, line, plan.items[0], stopped);
        if (r && PassesAsItIs(*r)) return r;
        if (ResultPtr read = r ? ReadBackDouble(*r, *m_env) : nullptr) return read;
        return EvaluatePlannedList(band, line, type, r.get());
      }
      return EvaluatePlannedList(band, line, type, nullptr);
    }
    default:
      return Evaluate(band, static_cast<const CStringArray&>(line), type);
  }
}

ResultPtr CSqlReport::EvaluatePlannedList(CSqlReportBand* band, const CLineExpr& line, int type,
                                          const CResultExpr* called) {
  const CExprPlan& plan = *line.m_plan;
  bool stopped = false;
  // The list is the one kept for this depth of calls while no other
  // evaluation holds it, emptied with its room kept.
  CStringArray local;
  if (m_lineLists.empty()) m_lineLists.resize(kMaxCallNesting + 1);
  auto& kept = m_lineLists[g_callNesting];
  struct Lease {
    std::pair<CStringArray, bool>& kept;
    bool held;
    ~Lease() {
      if (held) kept.second = false;
    }
  } lease{kept, !kept.second};
  CStringArray& list = lease.held ? kept.first : local;
  if (lease.held) {
    kept.second = true;
    list.RemoveAll();
  }
  if (plan.items.size() == 1 && plan.items[0].kind == PlanItem::kCall) {
    if (called) AddLiteral(list, called->Format(m_env.get()));
  } else if (type == kTypeLong || type == kTypeAny) {
    // A list of whole numbers is read as integers whichever was asked.
    ResultPtr value;
    if (RunLongList(band, line, plan.items, plan.list, list, stopped, value)) return value;
  } else {
    RunList(band, line, plan.items, list, stopped);
  }
  return EvaluateList(band, list, type == kTypeAny ? GuessType(list) : type, &plan.list);
}

ResultPtr CSqlReport::EvaluateCallLine(CSqlReportBand* band, const CLineExpr& line, const ReportFunctionRow& row) {
  const CExprPlan& plan = PlanOf(band, line, &row);
  if (plan.kind == CExprPlan::kCall) {
    bool stopped = false;
    return RunCall(band, line, plan.items[0], stopped);
  }
  int pos = 1;
  return CallFunction(band, line, pos, row);
}

bool CSqlReport::EvaluateLong(CSqlReportBand* band, const CLineExpr& line, int32_t& value) {
  const CExprPlan& plan = PlanOf(band, line, nullptr);
  if (plan.constant) {
    value = plan.constant->GetLong();
    return true;
  }
  ResultPtr r = Evaluate(band, line, kTypeLong);
  if (r) value = r->GetLong();
  return r != nullptr;
}

ResultPtr CSqlReport::EvaluateKept(CSqlReportBand* band, const CStringArray& list, int type, ListCache& cache) {
  const int n = list.GetSize();
  bool same = cache.expr && cache.type == type && cache.tokens.GetSize() == n;
  // An empty operand reads as no operand before the next operator, and "-"
  // reads as an operator: neither keeps the tree.
  for (int i = 0; same && i < n; ++i)
    same = cache.operand[i] ? !list[i].IsEmpty() && list[i] != "-" && cache.expr->ReadsAsOperand(list[i])
                            : list[i] == cache.tokens[i];
  if (same) {
    for (int i = 0; i < n; ++i)
      if (cache.operand[i]) cache.tokens[i] = list[i];
    cache.expr->RereadOperands();
  } else {
    cache.type = type;
    cache.tokens = list;
    ++cache.builds;
    switch (type) {
      case kTypeLong: cache.expr = std::make_unique<CLongExpr>(cache.tokens); break;
      case kTypeDouble: cache.expr = std::make_unique<CDoubleExpr>(cache.tokens); break;
      case kTypeString: cache.expr = std::make_unique<CStringExpr>(cache.tokens); break;
      default: cache.expr = std::make_unique<CCmpExpr>(cache.tokens); break;
    }
    cache.operand.assign(n, 0);
    for (int p : cache.expr->GetOperandPositions())
      if (!cache.tokens[p].IsEmpty()) cache.operand[p] = 1;
  }
  CInterpreter& e = *cache.expr;
  ResultPtr r;
  switch (type) {
    case kTypeLong: r = std::make_unique<CResultLongExpr>(static_cast<CLongExpr&>(e).GetValue()); break;
    case kTypeDouble: r = std::make_unique<CResultDoubleExpr>(static_cast<CDoubleExpr&>(e).GetValue()); break;
    case kTypeString: r = std::make_unique<CResultStringExpr>(static_cast<CStringExpr&>(e).GetValue()); break;
    default: r = std::make_unique<CResultCmpExpr>(static_cast<CCmpExpr&>(e).GetValue()); break;
  }
  if (e.GetErrorCount() > 0) RecordError(e.GetErrorText(), band);
  // A list that did not build a tree is built again the next time.
  if (!e.GetRoot()) cache.expr.reset();
  return r;
}
