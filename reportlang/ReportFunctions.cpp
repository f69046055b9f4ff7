/*
 * Builds the table of built-in functions once, on first use: each family appends its rows and the
 * whole is then sorted by name, so that a lookup is a binary search. The argument readers turn an
 * index past the end or an empty slot into an empty or zero value, so a handler can read an
 * optional argument without checking the count first.
 */
#include "reportlang/ReportFunctions.h"

#include <algorithm>
#include <cstring>

#include "reportlang/SqlReport.h"

namespace {

std::vector<ReportFunctionRow> BuildTable() {
  std::vector<ReportFunctionRow> rows;
  AddTableFunctions(rows);
  AddDatabaseFunctions(rows);
  AddStringFunctions(rows);
  AddProfileFunctions(rows);
  AddPageFunctions(rows);
  AddReportFunctions(rows);
  AddCallFunctions(rows);
  // FindReportFunction's binary search relies on this strcmp order; both comparisons must change
  // together.
  std::sort(rows.begin(), rows.end(),
            [](const ReportFunctionRow& a, const ReportFunctionRow& b) { return std::strcmp(a.name, b.name) < 0; });
  return rows;
}

}  // namespace

const std::vector<ReportFunctionRow>& ReportFunctionTable() {
  static const std::vector<ReportFunctionRow> table = BuildTable();
  return table;
}

const ReportFunctionRow* FindReportFunction(const char* name) {
  const auto& table = ReportFunctionTable();
  auto it = std::lower_bound(table.begin(), table.end(), name,
                             [](const ReportFunctionRow& r, const char* n) { return std::strcmp(r.name, n) < 0; });
  // lower_bound stops at the first name not below the one sought, which may be another function's,
  // hence the second comparison.
  return it != table.end() && std::strcmp(it->name, name) == 0 ? &*it : nullptr;
}

CString ArgString(const ReportArgs& args, size_t k) { return k < args.size() && args[k] ? args[k]->GetString() : CString(); }
std::string_view ArgView(const ReportArgs& args, size_t k) {
  if (k >= args.size() || !args[k]) return {};
  const auto& arg = *args[k];
  // A number gives an empty view here, whereas ArgString asks any kind of result for its string.
  if (arg.GetKind() != CResultExpr::kString) return {};
  return static_cast<const CResultStringExpr&>(arg).View();
}
int32_t ArgLong(const ReportArgs& args, size_t k) { return k < args.size() && args[k] ? args[k]->GetLong() : 0; }
double ArgDouble(const ReportArgs& args, size_t k) { return k < args.size() && args[k] ? args[k]->GetDouble() : 0.0; }
CString ArgLiteral(CSqlReport& report, const ReportArgs& args, size_t k) {
  return k < args.size() && args[k] ? args[k]->Format(&report.GetEnv()) : CString();
}

ResultPtr WrongArguments(CSqlReport& report, CSqlReportBand* band, const char* name) {
  report.RecordError(CString("Fonction ") + name + " : Mauvais paramètres ..."_w, band);
  return nullptr;
}
