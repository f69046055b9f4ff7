// The typed value that every expression and every built-in function of the
// report language answers. A value read through another type's getter gives
// that getter's empty value: a long read as double is 0.0, not converted.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/CObject.h"
#include "platform/CString.h"

class CSqlReportEnv;

class CResultExpr : public CObject {
 public:
  // The class of the value, known without the run-time type (whose
  // comparison may compare names).
  enum Kind : uint8_t { kOther, kLong, kCmp, kDouble, kString };
  Kind GetKind() const { return m_kind; }

  // Every call of a template makes a result and drops it: their blocks are
  // kept for the next ones instead of going back to the heap each time.
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size);

  virtual CString GetString() const { return CString(); }
  virtual int32_t GetLong() const { return 0; }
  virtual double GetDouble() const { return 0.0; }
  // GetString, for a result that is not used afterwards.
  virtual CString TakeString() { return GetString(); }
  // The literal that re-enters an expression.
  virtual CString Format(const CSqlReportEnv* env) const = 0;

 protected:
  Kind m_kind = kOther;
};

using ResultPtr = std::unique_ptr<CResultExpr>;

class CResultLongExpr : public CResultExpr {
 public:
  explicit CResultLongExpr(int32_t value) : m_value(value) { m_kind = kLong; }
  int32_t GetLong() const override { return m_value; }
  CString Format(const CSqlReportEnv* env) const override;

 private:
  int32_t m_value;
};

// 1 true, 0 false, or whatever integer the comparison expression gave.
class CResultCmpExpr : public CResultLongExpr {
 public:
  explicit CResultCmpExpr(int32_t value) : CResultLongExpr(value) { m_kind = kCmp; }
};

class CResultDoubleExpr : public CResultExpr {
 public:
  explicit CResultDoubleExpr(double value) : m_value(value) { m_kind = kDouble; }
  double GetDouble() const override { return m_value; }
  // Through the environment's number format (default "%-.3lf").
  CString Format(const CSqlReportEnv* env) const override;

 private:
  double m_value;
};

// Made from a text that already carries its double quotes, or by
// MakeStringResult from a plain text (kept without quotes, as most are read
// back through GetString and never written as a literal).
class CResultStringExpr : public CResultExpr {
 public:
  explicit CResultStringExpr(CString quoted) : m_text(std::move(quoted)) { m_kind = kString; }
  // The text without its first and last character, empty when too short.
  CString GetString() const override;
  CString TakeString() override;
  CString Format(const CSqlReportEnv*) const override;
  // Whether its literal is a quoted token.
  bool IsQuoted() const { return m_plain || m_text.GetAt(0) == '"'; }
  // GetString's text without a copy, valid while the result lives.
  std::string_view View() const;
  // View's text ended by a zero, or null when it is held within its quotes.
  const char* PlainText() const { return m_plain ? m_text.GetString() : nullptr; }

 private:
  friend ResultPtr MakeStringResult(CString text);
  CString m_text;
  bool m_plain = false;  // m_text is the text itself, without its quotes
};

// An integer as "%d" writes it.
CString DecimalText(int32_t value);

// A string result from a plain text: the quotes are added.
ResultPtr MakeStringResult(CString text);
// The string result of a quoted token: its text held without the quotes
// when the token ends with one, so that it is read without a copy.
ResultPtr MakeQuotedResult(const CString& token);
inline ResultPtr MakeLongResult(int32_t value) { return std::make_unique<CResultLongExpr>(value); }
inline ResultPtr MakeDoubleResult(double value) { return std::make_unique<CResultDoubleExpr>(value); }

// The number format of an environment, checked: the default when the
// environment has none or its format does not suit a double.
CString FormatReportDouble(const CSqlReportEnv* env, double value);
