// Sub-reports and the environment's formats.
#include "platform/DataFormat.h"
#include "reportlang/SqlReport.h"

namespace {

// Sub-reports printing sub-reports: deeper than this is a runaway.
constexpr int kMaxReportNesting = 16;
// Counts the PrintReport calls in progress across all reports; FnPrintReport alone changes it.
int g_reportNesting = 0;

// Hands back the new report's number, the handle that SetReport, SetReportInt, AddReportParam and
// PrintReport take as first argument to find it again.
ResultPtr FnCreateReport(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  if (a.size() != 1) return WrongArguments(r, b, "CreateReport");
  auto report = std::make_unique<CSqlReport>(r.GetParent(), r.GetDriver(), r.GetBase(), ArgString(a, 0), true, r.GetInfo());
  report->GetEnv().SetTemplateFolder(r.GetEnv().GetTemplateFolder());
  // Read before the move: afterwards report is null and the list owns the object.
  const int32_t number = report->GetNumber();
  CSqlReport::CreatedReportList().push_back(std::move(report));
  return MakeLongResult(number);
}

// Code 10 sets the target's picture and code 19 its template folder; another code is refused. A
// wrong argument count leaves target null, so it ends in the same error as an unknown report
// number.
ResultPtr FnSetReport(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlReport* target = a.size() == 3 ? CSqlReport::FindCreatedReport(ArgLong(a, 0)) : nullptr;
  const int code = ArgLong(a, 1);
  if (!target || (code != 10 && code != 19)) return WrongArguments(r, b, "SetReport");
  if (code == 10)
    target->GetEnv().SetPicture(ArgString(a, 2));
  else
    target->GetEnv().SetTemplateFolder(ArgString(a, 2));
  return nullptr;
}

ResultPtr FnSetReportInt(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlReport* target = a.size() == 3 ? CSqlReport::FindCreatedReport(ArgLong(a, 0)) : nullptr;
  // Indexed by the script's code, so the order of the entries is part of the language: 1 reaches
  // m_leftMargin, 13 reaches m_topPreview. The null entries at 0, 8, 9 and 10 keep the later codes
  // in place and are refused below.
  static int32_t CSqlReportEnv::* const kFields[] = {
      nullptr,
      &CSqlReportEnv::m_leftMargin, &CSqlReportEnv::m_rightMargin, &CSqlReportEnv::m_topMargin,
      &CSqlReportEnv::m_bottomMargin, &CSqlReportEnv::m_topMargin2, &CSqlReportEnv::m_bottomMargin2,
      &CSqlReportEnv::m_orientation, nullptr, nullptr, nullptr,
      &CSqlReportEnv::m_leftPreview, &CSqlReportEnv::m_rightPreview, &CSqlReportEnv::m_topPreview,
      &CSqlReportEnv::m_bottomPreview, &CSqlReportEnv::m_flagPreview,
  };
  const int code = ArgLong(a, 1);
  if (!target || code < 1 || code > 15 || !kFields[code]) return WrongArguments(r, b, "SetReportInt");
  target->GetEnv().*kFields[code] = ArgLong(a, 2);
  return nullptr;
}

// Adds to the parameters of the created report, not to those of the calling one; repeated calls
// add further entries.
ResultPtr FnAddReportParam(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlReport* target = a.size() == 2 ? CSqlReport::FindCreatedReport(ArgLong(a, 0)) : nullptr;
  if (!target) return WrongArguments(r, b, "AddReportParam");
  target->GetParameters().Add(ArgString(a, 1));
  return nullptr;
}

ResultPtr FnPrintReport(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  CSqlReport* target = a.size() == 2 ? CSqlReport::FindCreatedReport(ArgLong(a, 0)) : nullptr;
  if (!target) return WrongArguments(r, b, "PrintReport");
  // IsRunning stops a report from printing itself, directly or through another. The counter bounds
  // chains of different reports: sixteen may be open at once and the seventeenth is refused. The
  // error goes to the calling report.
  if (target->IsRunning() || g_reportNesting >= kMaxReportNesting) {
    r.RecordError("Fonction PrintReport : ce rapport est déjà en cours d'impression (ou trop de rapports imbriqués)."_w, b);
    return nullptr;
  }
  ++g_reportNesting;
  target->Run(ArgString(a, 1));
  --g_reportNesting;
  return nullptr;
}

ResultPtr FnGetInfoVersion(CSqlReport& r, ReportArgs&, CSqlReportBand*) { return MakeStringResult(r.GetInfo()); }

// Changes the calling report's own formats, where SetReport works on a created one. The codes are
// 16 for numbers, 17 for dates and 18 for datetimes, the same as in GetEnv.
ResultPtr FnSetEnv(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  const int code = ArgLong(a, 0);
  if (a.size() != 2 || code < 16 || code > 18) return WrongArguments(r, b, "SetEnv");
  CSqlReportEnv& e = r.GetEnv();
  if (code == 16) {
    // The number format writes every floating value that enters an
    // expression: it must be one floating conversion.
    const CString format = ArgString(a, 1);
    CString probe;
    // Formats 1.0 only to learn whether the format is accepted; the text in probe is dropped. A
    // refused format leaves the former one in force.
    if (!TryFormatDouble(probe, format, 1.0)) {
      r.RecordError("Fonction SetEnv : format refusé (une seule conversion décimale attendue) : "_w + format, b);
      return nullptr;
    }
    e.SetNumberFormat(format);
  } else if (code == 17) {
    e.SetDateFormat(ArgLiteral(r, a, 1));
  } else {
    e.SetDatetimeFormat(ArgLiteral(r, a, 1));
  }
  return nullptr;
}

ResultPtr FnGetEnv(CSqlReport& r, ReportArgs& a, CSqlReportBand* b) {
  const int code = ArgLong(a, 0);
  if (a.size() != 1 || code < 16 || code > 18) return WrongArguments(r, b, "GetEnv");
  const CSqlReportEnv& e = r.GetEnv();
  return MakeStringResult(code == 16 ? e.GetNumberFormat() : code == 17 ? e.GetDateFormat() : e.GetDatetimeFormat());
}

}  // namespace

void AddReportFunctions(std::vector<ReportFunctionRow>& rows) {
  const uint32_t s = kValueString, i = kValueLong, n = kValueNone;
  // A row holds the script name, the function, the least and greatest argument counts, then the
  // signature with the result type first.
  rows.insert(rows.end(), {
      {"CreateReport", FnCreateReport, 1, 1, Signature(i, {s})},
      {"SetReport", FnSetReport, 3, 3, Signature(n, {i, i, s})},
      {"SetReportInt", FnSetReportInt, 3, 3, Signature(n, {i, i, i})},
      {"AddReportParam", FnAddReportParam, 2, 2, Signature(n, {i, s})},
      {"PrintReport", FnPrintReport, 2, 2, Signature(n, {i, s})},
      {"GetInfoVersion", FnGetInfoVersion, 0, 0, Signature(s, {})},
      {"SetEnv", FnSetEnv, 2, 2, Signature(n, {i, s})},
      {"GetEnv", FnGetEnv, 1, 1, Signature(s, {i})},
  });
}
