#include "reportlang/ResultExpr.h"

#include "platform/DataFormat.h"
#include "reportlang/ReportEnv.h"

CString CResultLongExpr::Format(const CSqlReportEnv*) const {
  CString s;
  s.Format("%d", m_value);
  return s;
}

CString FormatReportDouble(const CSqlReportEnv* env, double value) {
  CString out;
  if (env && TryFormatDouble(out, env->GetNumberFormat(), value)) return out;
  TryFormatDouble(out, "%-.3lf", value);
  return out;
}

CString CResultDoubleExpr::Format(const CSqlReportEnv* env) const { return FormatReportDouble(env, m_value); }

CString CResultStringExpr::GetString() const {
  return m_text.GetLength() > 2 ? m_text.Mid(1, m_text.GetLength() - 2) : CString();
}

ResultPtr MakeStringResult(const CString& text) { return std::make_unique<CResultStringExpr>("\"" + text + "\""); }
