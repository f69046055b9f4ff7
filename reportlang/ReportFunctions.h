// The table of the report language's built-in functions and what their
// handlers share: the argument array, the typed reads of an argument that
// may be missing, and the wrong-arguments message.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "reportlang/ResultExpr.h"

class CSqlReport;
class CSqlReportBand;

// The evaluated arguments, in call order; a slot may be empty when its
// argument could not be evaluated.
using ReportArgs = std::vector<ResultPtr>;
using ReportHandler = ResultPtr (*)(CSqlReport& report, ReportArgs& args, CSqlReportBand* band);

enum ReportValueType : uint32_t { kValueNone = 0, kValueLong = 1, kValueDouble = 2, kValueString = 4 };

struct ReportFunctionRow {
  char name[32];
  ReportHandler handler;
  uint8_t minimum;
  uint8_t maximum;  // 99: the arguments take their types from their own text
  uint32_t signature;  // 3 bits per slot: the result, then up to nine arguments
};

// The signature word of a result type and argument types.
constexpr uint32_t Signature(uint32_t result, std::initializer_list<uint32_t> args) {
  uint32_t s = result & 7;
  int k = 0;
  for (uint32_t a : args) s |= (a & 7) << (3 + 3 * k++);
  return s;
}
inline int ResultTypeOf(const ReportFunctionRow& row) { return static_cast<int>(row.signature & 7); }
inline int ArgumentTypeOf(const ReportFunctionRow& row, int k) {
  return k < 9 ? static_cast<int>((row.signature >> (3 + 3 * k)) & 7) : 0;
}

// The row of a function name (exact, case-sensitive), or null.
const ReportFunctionRow* FindReportFunction(const char* name);
// Every row, in the byte order of the names.
const std::vector<ReportFunctionRow>& ReportFunctionTable();

// The reads of argument k: the empty value when it is missing.
CString ArgString(const ReportArgs& args, size_t k);
// ArgString's text without a copy, valid while the argument lives.
std::string_view ArgView(const ReportArgs& args, size_t k);
int32_t ArgLong(const ReportArgs& args, size_t k);
double ArgDouble(const ReportArgs& args, size_t k);
// The literal text (quotes kept for strings).
CString ArgLiteral(CSqlReport& report, const ReportArgs& args, size_t k);

// Records "Fonction <name> : Mauvais paramètres ..." and answers null.
[[gnu::cold]] ResultPtr WrongArguments(CSqlReport& report, CSqlReportBand* band, const char* name);

// The families, each in its own file; each appends its rows.
void AddTableFunctions(std::vector<ReportFunctionRow>& rows);
void AddDatabaseFunctions(std::vector<ReportFunctionRow>& rows);
void AddStringFunctions(std::vector<ReportFunctionRow>& rows);
void AddProfileFunctions(std::vector<ReportFunctionRow>& rows);
void AddPageFunctions(std::vector<ReportFunctionRow>& rows);
void AddReportFunctions(std::vector<ReportFunctionRow>& rows);
void AddCallFunctions(std::vector<ReportFunctionRow>& rows);
