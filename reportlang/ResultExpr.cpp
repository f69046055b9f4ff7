#include "reportlang/ResultExpr.h"

#include <charconv>

#include "platform/DataFormat.h"
#include "reportlang/ReportEnv.h"

CString CResultLongExpr::Format(const CSqlReportEnv*) const { return DecimalText(m_value); }

CString DecimalText(int32_t value) {
  // What "%d" writes, without the C library's format reading.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return CString(digits, static_cast<int>(end - digits));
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

ResultPtr MakeStringResult(const CString& text) {
  std::string quoted;
  quoted.reserve(text.GetLength() + 2);
  quoted += '"';
  quoted.append(text.GetString(), text.GetLength());
  quoted += '"';
  return std::make_unique<CResultStringExpr>(CString(std::move(quoted)));
}
