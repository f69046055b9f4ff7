// The four typed interpreters: integers, floating values, quoted strings,
// and comparisons over texts that may be strings, integers or decimals.
// Each is built over its token array at construction; the caller reads the
// error count, then the value.
#pragma once

#include "reportlang/Interpreter.h"

class CLongExpr : public CInterpreter {
 public:
  explicit CLongExpr(const CStringArray& tokens);
  // 0 without a root.
  int32_t GetValue();

 protected:
  bool AcceptOperand(const CString& token) const override;
  std::unique_ptr<CInterpreterData> MakeLiteral(const CString& token) const override;
  void ReadLiteral(CInterpreterData& data, const CString& token) const override;
  std::unique_ptr<CInterpreterData> MakeNode() const override;
};

class CDoubleExpr : public CInterpreter {
 public:
  explicit CDoubleExpr(const CStringArray& tokens);
  double GetValue();

 protected:
  bool AcceptOperand(const CString& token) const override;
  CString RejectMessage(const CString& token) const override;
  std::unique_ptr<CInterpreterData> MakeLiteral(const CString& token) const override;
  void ReadLiteral(CInterpreterData& data, const CString& token) const override;
  std::unique_ptr<CInterpreterData> MakeNode() const override;
};

class CStringExpr : public CInterpreter {
 public:
  explicit CStringExpr(const CStringArray& tokens);
  // Quotes included; empty without a root.
  CString GetValue();

 protected:
  bool AcceptOperand(const CString& token) const override;
  std::unique_ptr<CInterpreterData> MakeLiteral(const CString& token) const override;
  void ReadLiteral(CInterpreterData& data, const CString& token) const override;
  std::unique_ptr<CInterpreterData> MakeNode() const override;
};

class CCmpExpr : public CInterpreter {
 public:
  explicit CCmpExpr(const CStringArray& tokens);
  // The integer the root's text holds; anything else is the error
  // "Evaluation incorrecte ! " and 0.
  int32_t GetValue();

 protected:
  bool AcceptOperand(const CString& token) const override;
  std::unique_ptr<CInterpreterData> MakeLiteral(const CString& token) const override;
  void ReadLiteral(CInterpreterData& data, const CString& token) const override;
  std::unique_ptr<CInterpreterData> MakeNode() const override;
};
