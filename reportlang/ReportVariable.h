// The objects that the statements of a band declare and use: the typed
// variables, and the objects of Sql blocks, If, For and Print statements.
// Values are kept as the literal texts that expressions take: a string keeps
// its double quotes, a date is written with the environment's date format.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Collections.h"
#include "platform/CString.h"
#include "reportlang/TemplateText.h"
#include "sql/SqlDate.h"

class CSqlReport;
class CSqlReportBand;
class CSqlReportEnv;

class CSqlReportVariable : public CObject {
 public:
  CSqlReportVariable(const char* name, bool parameter) : m_name(name), m_parameter(parameter ? 1 : 0) {}

  virtual void SetText(const char* text) {}
  virtual void Evaluate(CSqlReport& report, CSqlReportBand* band, const CLineExpr& tokens) {}
  virtual CString Format(const char* format = nullptr) const { return CString(); }
  virtual CString GetLiteral(const CSqlReportEnv& env) const { return "\"\""; }
  virtual CString GetTypeName() const { return "Void"; }
  // An integer variable's value, read without its literal; null for others.
  virtual const int32_t* GetLongValue() const { return nullptr; }

  CString m_name;
  uint8_t m_parameter;
};

class CSqlReportString : public CSqlReportVariable {
 public:
  using CSqlReportVariable::CSqlReportVariable;
  void SetText(const char* text) override { m_value = text; }
  void Evaluate(CSqlReport& report, CSqlReportBand* band, const CLineExpr& tokens) override;
  CString Format(const char* format = nullptr) const override;
  CString GetLiteral(const CSqlReportEnv&) const override { return m_value; }
  CString GetTypeName() const override { return "String"; }
  // The value as the literal the expressions take (quotes included): an
  // empty text until one is given.
  CString m_value = "\"\"";
};

class CSqlReportInt : public CSqlReportVariable {
 public:
  using CSqlReportVariable::CSqlReportVariable;
  void SetText(const char* text) override;
  void Evaluate(CSqlReport& report, CSqlReportBand* band, const CLineExpr& tokens) override;
  CString Format(const char* format = nullptr) const override;
  CString GetLiteral(const CSqlReportEnv&) const override;
  CString GetTypeName() const override { return "Int"; }
  const int32_t* GetLongValue() const override { return &m_value; }
  int32_t m_value = 0;
};

class CSqlReportDouble : public CSqlReportVariable {
 public:
  using CSqlReportVariable::CSqlReportVariable;
  void SetText(const char* text) override;
  void Evaluate(CSqlReport& report, CSqlReportBand* band, const CLineExpr& tokens) override;
  CString Format(const char* format = nullptr) const override;
  CString GetLiteral(const CSqlReportEnv& env) const override;
  CString GetTypeName() const override { return "Double"; }
  double m_value = 0.0;
};

class CSqlReportDate : public CSqlReportVariable {
 public:
  CSqlReportDate(const char* name, bool parameter);
  void SetText(const char* text) override;
  void Evaluate(CSqlReport& report, CSqlReportBand* band, const CLineExpr& tokens) override;
  CString Format(const char* format = nullptr) const override;
  CString GetLiteral(const CSqlReportEnv& env) const override;
  CString GetTypeName() const override { return "Date"; }

 protected:
  CSqlReportDate(const char* name, bool parameter, CSqlGenericDate* value);
  std::unique_ptr<CSqlGenericDate> m_value;
};

class CSqlReportDatetime : public CSqlReportDate {
 public:
  CSqlReportDatetime(const char* name, bool parameter);
  CString GetLiteral(const CSqlReportEnv& env) const override;
  CString GetTypeName() const override { return "Datetime"; }
};

// The variable of a declaration keyword, or null for another word.
std::unique_ptr<CSqlReportVariable> MakeReportVariable(const CString& keyword, const char* name, bool parameter);
bool IsDeclarationKeyword(const CString& word);

class CSqlReportBlocSql : public CSqlReportVariable {
 public:
  using CSqlReportVariable::CSqlReportVariable;
  void Evaluate(CSqlReport& report, CSqlReportBand* band, const CLineExpr& tokens) override;
  CString GetTypeName() const override { return "BlocSql"; }
  CString m_command;
  CString m_table;
  CString m_sql;
};

class CSqlReportIf : public CSqlReportVariable {
 public:
  CSqlReportIf(const char* name, const CString& path) : CSqlReportVariable(name, false), m_path(path) {}
  void Evaluate(CSqlReport& report, CSqlReportBand* band, const CLineExpr& tokens) override;
  CString GetTypeName() const override { return "If"; }
  CString m_path;
  int32_t m_else = -1;
  int32_t m_endIf = -1;
};

class CSqlReportFor : public CSqlReportVariable {
 public:
  CSqlReportFor(const char* name, const CString& path) : CSqlReportVariable(name, false), m_path(path) {}
  // The start value, then the loop test.
  void Evaluate(CSqlReport& report, CSqlReportBand* band, const CLineExpr& tokens) override;
  // At EndFor and Continue.
  void Next(CSqlReport& report, CSqlReportBand* band);
  CString GetTypeName() const override { return "For"; }

  CString m_path;
  CSqlReportInt* m_variable = nullptr;  // not owned
  CLineExpr m_end;
  int32_t m_for = -1;
  int32_t m_endFor = -1;

 private:
  void Test(CSqlReport& report, CSqlReportBand* band);
};

// The object of one Print statement.
class CSqlReportCell : public CSqlReportVariable {
 public:
  enum Kind : uint8_t { kText = 1, kLine = 2, kEllipse = 3, kPicture = 4, kBarcode = 5, kChart = 6 };

  using CSqlReportVariable::CSqlReportVariable;
  // Splits the coordinates and reads the options; what is left of the
  // tokens is the text expression.
  void ParsePrint(CStringArray& tokens, CSqlReport& report, CSqlReportBand* band);
  // Evaluates the text and the coordinates.
  void Evaluate(CSqlReport& report, CSqlReportBand* band, const CLineExpr& tokens) override;
  virtual CString GetText() const { return m_text; }
  CString GetTypeName() const override { return "Cell"; }

  // What every run reads comes first, together.
  // The coordinates (left, right, top, bottom) that are one literal: their
  // value, the same at every run, read once.
  uint8_t m_fixed = 0;
  int32_t m_fixedValue[4] = {};
  char m_leftAnchor = 'L', m_rightAnchor = 'L', m_topAnchor = 'T', m_bottomAnchor = 'T';
  int32_t m_left = -1, m_top = -1, m_right = -1, m_bottom = -1;
  char m_align = 'L';
  char m_valign = 'T';
  uint8_t m_box = 0;
  uint8_t m_kind = kText;
  uint8_t m_click = 0;
  uint8_t m_ref = 0;
  CString m_text;
  CLineExpr m_leftTokens, m_topTokens, m_rightTokens, m_bottomTokens;
  CStringArray m_parameters;
  CStringArray m_clickTokens;
  CStringArray m_refTokens;

 private:
  // A coordinate that is not one literal, evaluated; one that is is kept.
  bool EvaluateCoordinate(CSqlReport& report, CSqlReportBand* band, int k, const CLineExpr& list, int32_t& target);
};
