/*
 * Puts the pupils' status headings in place of the ordinary group headings, through one static
 * function that reports of another branch can call with themselves as argument.
 */
#include "documents/ReportResultatKle.h"

#include "documents/ReportResultatAlpin.h"
#include "frame/Base.h"

CString SchoolStatusHeading(const CString& v) {
  if (v.CompareNoCase("OUT") == 0) return "NON TRAITES";
  return StatusHeading(v);
}

CReportResultatKle::CReportResultatKle(bool show, CBase* base, const CString& name, const CString& title,
                                       CSqlTableChrono* results, CWnd* parent, ReportRunOptions* options,
                                       bool singleRun)
    : CReportKle(show, base, name, title, results, parent, options) {
  if (singleRun && m_base && m_base->GetNbManches() == 1)
    for (int i = 0; i < m_columns.GetSize(); ++i)
      if (m_columns[i]->m_name == "Tps1") {
        m_columns.RemoveAt(i);
        break;
      }
}

CReportResultatKle::~CReportResultatKle() = default;

void CReportResultatKle::PrintStatusGroupBreak(CReportCourse& doc, int row) {
  // The qualified call runs the base version; a virtual one would come back through
  // PrintGroupBreak to this function and recurse without end.
  if (!PrintStatusGroupHeading(doc, row, SchoolStatusHeading)) doc.CReportCourse::PrintGroupBreak(row);
}

void CReportResultatKle::PrintGroupBreak(int row) { PrintStatusGroupBreak(*this, row); }
