/*
 * Prints the alpine combined with one column per race and a total. The constructor numbers the
 * columns in the order of m_races, and PrintHeader lists the races in that order, so a number
 * means the same race in both. This header replaces the base class's and prints no jury block.
 */
#include "documents/ReportCombineAlpin.h"

#include "platform/DataFormat.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlTable.h"

CReportCombineAlpin::CReportCombineAlpin(CWnd* parent, const CString& name, CSqlTableChrono* combined, CBase* base,
                                         std::unique_ptr<CSqlTable> races, ReportRunOptions* options)
    : CReportAlpin(true, base, name, CString(), combined, parent, options), m_races(std::move(races)) {
  if (!m_results || !m_races) return;
  bool points = false;
  for (int n = 1; n <= m_races->GetNbRows(); ++n) {
    // Points are shown when the results have that column, times otherwise; one race in points is
    // enough to make the total Pts.
    CString column = FormatInt("PtsEpreuve%-ld", n);
    if (m_results->FindColumn(column) >= 0) points = true;
    else column = FormatInt("TpsEpreuve%-ld", n);
    m_columns.Add(new CEditionCourse(column, 9, FormatInt("Epreuve %-ld", n), "CE"));
  }
  m_columns.Add(new CEditionCourse(points ? "Pts" : "Tps", 9, "Total", "CE"));
}

CReportCombineAlpin::~CReportCombineAlpin() = default;

void CReportCombineAlpin::PrintHeader() {
  if (!m_doc) return;
  if (m_doc->GetInsertPage() != 1) {
    PrintColumnTitles();
    return;
  }
  const int L = Resolve(LEFTMARGIN), R = Resolve(RIGHTMARGIN);
  const CString prefix = "[N CE " + m_fntHeader.Mid(1);
  Text(L, GetY(), R, prefix + m_title);
  SetY(GetY() + m_rowHeight);
  for (int r = 0; m_races && r < m_races->GetNbRows(); ++r) {
    // A column missing from the races table prints as empty text.
    auto text = [&](const char* column) {
      return m_races->FindColumn(column) >= 0 ? m_races->GetString(column, r) : CString();
    };
    Text(L, GetY(), R,
         prefix + FormatInt("Epreuve %-ld : ", r + 1) + "le " + text("Date_epreuve") + " (" + text("Code_discipline") +
             "-" + text("Sexe") + ")");
  }
  SetY(GetY() + m_rowHeight);
  PrintColumnTitles();
}
