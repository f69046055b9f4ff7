/*
 * Gives the report language its variables and runs its control statements and Sql blocks. Each
 * typed variable asks the report to evaluate the tokens as its own type and keeps the answer; a
 * null answer leaves the old value in place. If and For do not run their bodies: they move the
 * report's statement counter, and the band goes on from there. A Sql block expands its text, sends
 * it to the current engine and, for SELECT and LOAD, ties the rows to a table found or created by
 * name.
 */
#include "reportlang/ReportVariable.h"

#include "platform/DataFormat.h"
#include "reportlang/Literals.h"
#include "reportlang/SqlReport.h"
#include "sql/SqlEngine.h"
#include "sql/registry/SqlDriver.h"

// Must accept the same words, in the same case, as MakeReportVariable, which answers null for
// others.
bool IsDeclarationKeyword(const CString& word) {
  return word == "String" || word == "Int" || word == "Double" || word == "Date" || word == "Datetime";
}

std::unique_ptr<CSqlReportVariable> MakeReportVariable(const CString& keyword, const char* name, bool parameter) {
  if (keyword == "String") return std::make_unique<CSqlReportString>(name, parameter);
  if (keyword == "Int") return std::make_unique<CSqlReportInt>(name, parameter);
  if (keyword == "Double") return std::make_unique<CSqlReportDouble>(name, parameter);
  if (keyword == "Date") return std::make_unique<CSqlReportDate>(name, parameter);
  if (keyword == "Datetime") return std::make_unique<CSqlReportDatetime>(name, parameter);
  return nullptr;
}

// ---- String

void CSqlReportString::Evaluate(CSqlReport& report, CSqlReportBand* band, const CLineExpr& tokens) {
  // Format gives the quoted literal, the form in which m_value is kept; GetString would lose the
  // quotes.
  if (ResultPtr r = report.Evaluate(band, tokens, kTypeString)) m_value = r->Format(&report.GetEnv());
}

CString CSqlReportString::Format(const char*) const {
  // Drops the two quotes: a five-character literal gives three characters, and an empty literal,
  // of length 2, gives an empty text.
  return m_value.GetLength() > 2 ? m_value.Mid(1, m_value.GetLength() - 2) : CString();
}

// ---- Int

void CSqlReportInt::SetText(const char* text) { m_value = ReadLeadingInt(text); }

void CSqlReportInt::Evaluate(CSqlReport& report, CSqlReportBand* band, const CLineExpr& tokens) {
  if (ResultPtr r = report.Evaluate(band, tokens, kTypeLong)) m_value = r->GetLong();
}

CString CSqlReportInt::Format(const char* format) const {
  CString out;
  // An absent, empty or unsuitable format falls back to plain "%d".
  if (format && *format && TryFormatInt(out, format, m_value)) return out;
  out.Format("%d", m_value);
  return out;
}

CString CSqlReportInt::GetLiteral(const CSqlReportEnv&) const { return DecimalText(m_value); }

// ---- Double

void CSqlReportDouble::SetText(const char* text) { m_value = ReadLeadingDouble(text); }

void CSqlReportDouble::Evaluate(CSqlReport& report, CSqlReportBand* band, const CLineExpr& tokens) {
  if (ResultPtr r = report.Evaluate(band, tokens, kTypeDouble)) m_value = r->GetDouble();
}

CString CSqlReportDouble::Format(const char* format) const {
  CString out;
  if (format && *format && TryFormatDouble(out, format, m_value)) return out;
  TryFormatDouble(out, "%-lf", m_value);
  return out;
}

CString CSqlReportDouble::GetLiteral(const CSqlReportEnv& env) const { return FormatReportDouble(&env, m_value); }

// ---- Date and Datetime

CSqlReportDate::CSqlReportDate(const char* name, bool parameter) : CSqlReportDate(name, parameter, new CSqlDate) {}

// Takes ownership of value. CSqlReportDatetime passes its own date class through here and so
// shares the rest of the code.
CSqlReportDate::CSqlReportDate(const char* name, bool parameter, CSqlGenericDate* value)
    : CSqlReportVariable(name, parameter), m_value(value) {}

void CSqlReportDate::SetText(const char* text) { m_value->Set(text, nullptr); }

void CSqlReportDate::Evaluate(CSqlReport& report, CSqlReportBand* band, const CLineExpr& tokens) {
  if (ResultPtr r = report.Evaluate(band, tokens, kTypeString)) SetText(r->GetString());
}

CString CSqlReportDate::Format(const char* format) const { return m_value->Text(format); }

CString CSqlReportDate::GetLiteral(const CSqlReportEnv& env) const { return m_value->Text(env.GetDateFormat()); }

CSqlReportDatetime::CSqlReportDatetime(const char* name, bool parameter)
    : CSqlReportDate(name, parameter, new CSqlDatetime) {}

CString CSqlReportDatetime::GetLiteral(const CSqlReportEnv& env) const {
  return m_value->Text(env.GetDatetimeFormat());
}

// ---- If and For

void CSqlReportIf::Evaluate(CSqlReport& report, CSqlReportBand* band, const CLineExpr& tokens) {
  ResultPtr r = report.Evaluate(band, tokens, kTypeCmp);
  // A true condition leaves the counter alone, so the next statement runs. False, or a failed
  // evaluation, jumps to Else if there is one, otherwise to EndIf; -1 marks a missing one.
  if (r && r->GetLong() != 0) return;
  if (m_else >= 0)
    report.StatementCounter() = m_else;
  else if (m_endIf >= 0)
    report.StatementCounter() = m_endIf;
  else
    report.RecordError("EndIf Absent ! ", band);
}

void CSqlReportFor::Evaluate(CSqlReport& report, CSqlReportBand* band, const CLineExpr& tokens) {
  ResultPtr r = report.Evaluate(band, tokens, kTypeLong);
  // If the start value cannot be evaluated, the variable keeps what it had and the test still
  // runs.
  if (r && m_variable) m_variable->m_value = r->GetLong();
  Test(report, band);
}

void CSqlReportFor::Next(CSqlReport& report, CSqlReportBand* band) {
  if (m_variable) m_variable->m_value = WrapAdd(m_variable->m_value, 1);
  Test(report, band);
}

void CSqlReportFor::Test(CSqlReport& report, CSqlReportBand* band) {
  // The end expression is evaluated again at every pass, so the body can change it. A failed one
  // is reported and counts as 0.
  ResultPtr r = report.Evaluate(band, m_end, kTypeLong);
  int32_t end = 0;
  if (r)
    end = r->GetLong();
  else
    report.RecordError("For incorrect !", band);
  if (m_for < 0 || !m_variable) {
    report.RecordError("For incorrect !", band);
    return;
  }
  if (m_endFor < 0) {
    report.RecordError("EndFor absent !", band);
    return;
  }
  // The end value is included: with an end of 3, the variable at 3 enters the body again and at 4
  // goes to EndFor.
  report.StatementCounter() = end < m_variable->m_value ? m_endFor : m_for;
}

// ---- Sql block

void CSqlReportBlocSql::Evaluate(CSqlReport& report, CSqlReportBand* band, const CLineExpr&) {
  // Expanded in a copy, as the block may run again with other values.
  CString sql = m_sql;
  report.ExpandSqlText(sql, band);
  if (report.GetEnv().m_debug >= 2)
    report.Trace("/* Section : " + (band ? band->m_name : CString()) + " : Command = " + m_command + " */ \n" + sql +
                 ";\n");
  CSqlEngine* engine = report.GetEngine();
  const bool select = m_command == "SELECT", load = m_command == "LOAD";
  if (!select && !load && m_command != "EXECUTE") {
    report.RecordError("Expression Sql, Command=" + m_command + " est incorrecte ou vide !", band);
    return;
  }
  if ((select || load) && m_table.IsEmpty()) {
    report.RecordError(CString("Expression Sql, Command=") + (select ? "Select" : "Load") + ", Table=null !!!", band);
    return;
  }
  if (!engine) {
    report.RecordError("Expression Sql : aucune base de données n'est ouverte !"_w, band);
    return;
  }
  if (!select && !load) {
    engine->Execute(sql);
    return;
  }
  CSqlTable* table = report.FindTable(m_table);
  if (table) {
    // SELECT hands the engine just the table's current record, LOAD the whole table.
    if (select)
      engine->Select(sql, &table->GetRecord());
    else
      engine->SelectInto(table, sql, true, -1, kSqlDefaultOption);
    return;
  }
  CSqlTable* made = engine->SelectTable(sql, kSqlDefaultOption);
  // Nothing is registered on failure, so the next run of the block tries to create the table
  // again.
  if (!made) return;
  made->SetName(m_table);
  // After SELECT the record is ready to read: the first row, or all nulls when there is none.
  if (select) {
    if (made->GetNbRows() > 0)
      made->LoadRow(0);
    else
      made->GetRecord().SetNullAll();
  }
  // From here on FindTable knows the name, and later runs of the block reuse this table.
  report.GetOwnTables().AddTable(made);
}
