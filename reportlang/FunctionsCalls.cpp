// Section calls, run-time evaluation, parameter lists, trace and messages.
#include "platform/UserInterface.h"
#include "platform/window/Window.h"
#include "reportlang/SqlReport.h"

namespace {

ResultPtr FnCall(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.empty()) {
    r.RecordError("Call('section',...) ! ", b);
    return nullptr;
  }
  CString name = ArgString(a, 0);
  name = "FUNCTION:" + name.MakeUpper();
  CSqlReportBand* section = r.FindFunctionBand(name);
  if (!section) {
    r.RecordError("Call('section',...) ! ", b);
    return nullptr;
  }
  std::vector<CSqlReportVariable*> parameters;
  for (const auto& o : section->m_objects)
    if (o->m_parameter) parameters.push_back(o.get());
  if (a.size() - 1 > parameters.size()) {
    r.RecordError("Call(\"" + name + "\",...) : Nombre de paramètres incorrect ! "_w, b);
    return nullptr;
  }
  if (r.m_callDepth >= CSqlReport::kMaxCallDepth) {
    r.RecordError("Call(\"" + name + "\",...) : trop d'appels imbriqués (plus de 64) ! "_w, b);
    return nullptr;
  }
  for (size_t k = 1; k < a.size(); ++k) parameters[k - 1]->SetText(ArgLiteral(r, a, k));
  const int32_t counter = r.StatementCounter();
  const CString position = r.GetPosition();
  ++r.m_callDepth;
  r.RunBand(*section);
  --r.m_callDepth;
  r.StatementCounter() = counter;
  r.SetPosition(position);
  return r.TakeReturnValue();
}

template <int Type>
ResultPtr Evaluated(CSqlReport& r, ReportArgs& a, CSqlReportBand* b, const char* name) {
  if (a.size() != 1) return WrongArguments(r, b, name);
  CStringArray tokens;
  bool sql = false;
  TokenizeLine(tokens, ArgString(a, 0), sql);
  return r.Evaluate(b, tokens, Type);
}
ResultPtr FnEvaluateString(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  return Evaluated<kTypeString>(r, a, b, "EvaluateString");
}
ResultPtr FnEvaluateInt(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) { return Evaluated<kTypeLong>(r, a, b, "EvaluateInt"); }
ResultPtr FnEvaluateDouble(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  return Evaluated<kTypeDouble>(r, a, b, "EvaluateDouble");
}

ResultPtr FnGetClickRef(CSqlReport& r, ReportArgs&, CSqlReportBand*) {
  const CString& ref = r.GetClickRef();
  if (ref.GetAt(0) == '"') return std::make_unique<CResultStringExpr>(ref);
  return MakeStringResult(ref);
}

ResultPtr FnTrace(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (r.GetEnv().m_debug <= 0 || !r.IsTraceOpen()) return nullptr;
  if (a.size() != 1) return WrongArguments(r, b, "Trace");
  r.Trace(">> Trace" + (b ? " Section " + b->m_name : CString()) + " >> " + ArgString(a, 0) + "\n");
  return nullptr;
}

ResultPtr FnMessageBox(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 3) return WrongArguments(r, b, "MessageBox");
  if (r.GetDocument() || r.GetParent())
    ShowMessageBox(ArgString(a, 0), ArgString(a, 1), static_cast<unsigned>(ArgLong(a, 2)));
  return nullptr;
}

ResultPtr FnSendMessage(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.empty() || !r.GetParent()) return WrongArguments(r, b, "SendMessage");
  if (a.size() == 2) r.GetEnv().SetMessage(ArgString(a, 1));
  ::SendMessage(r.GetParent(), WM_USER + 100, static_cast<WPARAM>(ArgLong(a, 0)), reinterpret_cast<LPARAM>(&r));
  return MakeStringResult(r.GetEnv().GetMessage());
}

const CStringArray* ListArg(CSqlReport& r, const ReportArgs& a) {
  auto it = r.GetTextLists().find(ArgString(a, 0));
  return it == r.GetTextLists().end() ? nullptr : &it->second;
}

ResultPtr FnGetNbRowsParam(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 1) return WrongArguments(r, b, "GetNbRowsParam");
  const CStringArray* list = ListArg(r, a);
  return MakeLongResult(list ? list->GetSize() : 0);
}

ResultPtr FnGetRowParam(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 2) return WrongArguments(r, b, "GetRowParam");
  const CStringArray* list = ListArg(r, a);
  const int row = ArgLong(a, 1);
  return MakeStringResult(list && row >= 0 && row < list->GetSize() ? (*list)[row] : CString());
}

ResultPtr FnGetCellParam(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 3) return WrongArguments(r, b, "GetCellParam");
  const CStringArray* list = ListArg(r, a);
  const int row = ArgLong(a, 2);
  if (!list || row < 0 || row >= list->GetSize()) return MakeStringResult(CString());
  const CString& text = (*list)[row];
  const CString key = ArgString(a, 1);
  const int at = text.Find(key);
  if (at < 0 || key.IsEmpty()) return MakeStringResult(CString());
  const int start = at + key.GetLength();
  const int bar = text.Find('|', start);
  return MakeStringResult(bar < 0 ? text.Mid(start) : text.Mid(start, bar - start));
}

ResultPtr FnGetStringParam(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 2) return WrongArguments(r, b, "GetStringParam");
  const CString key = ArgString(a, 1);
  if (const CStringArray* list = ListArg(r, a))
    for (const CString& text : *list) {
      const int at = key.IsEmpty() ? -1 : text.Find(key);
      if (at >= 0) return MakeStringResult(text.Mid(at + key.GetLength()));
    }
  return MakeStringResult(CString());
}

}  // namespace

void AddCallFunctions(std::vector<ReportFunctionRow>& rows) {
  const uint32_t s = kValueString, i = kValueLong, d = kValueDouble, n = kValueNone;
  rows.insert(rows.end(), {
      {"Call", FnCall, 1, 99, Signature(kValueNone, {s})},
      {"EvaluateString", FnEvaluateString, 1, 1, Signature(s, {s})},
      {"EvaluateInt", FnEvaluateInt, 1, 1, Signature(i, {s})},
      {"EvaluateDouble", FnEvaluateDouble, 1, 1, Signature(d, {s})},
      {"GetClickRef", FnGetClickRef, 0, 0, Signature(s, {})},
      {"Trace", FnTrace, 1, 1, Signature(n, {s})},
      {"MessageBox", FnMessageBox, 3, 3, Signature(n, {s, s, i})},
      {"SendMessage", FnSendMessage, 1, 2, Signature(s, {i, s})},
      {"GetNbRowsParam", FnGetNbRowsParam, 1, 1, Signature(i, {s})},
      {"GetRowParam", FnGetRowParam, 2, 2, Signature(s, {s, i})},
      {"GetCellParam", FnGetCellParam, 3, 3, Signature(s, {s, s, i})},
      {"GetStringParam", FnGetStringParam, 2, 2, Signature(s, {s, s})},
  });
}
