/*
 * Prepares the two Nordic lists on top of the inherited document, entirely in their constructors:
 * the group question first, the preview last. The start list also drops its start-time columns
 * when the race's Depart field is "L". The two static helpers work on a document passed to them,
 * so both classes share them without one deriving from the other.
 */
#include "documents/ReportDepartFond.h"

#include "documents/ReportGroupe.h"
#include "platform/window/Window.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"

// Relies on m_groupColumn being resolved already. A No leaves the layout's own page break setting
// as it is.
void CReportParticipantFond::AskGroupPageBreak(CReportCourse& doc) {
  if (doc.m_groupColumn < 0) return;
  if (CReportGroupe::AskPageBreak(nullptr)) doc.m_pageBreakRupture = 1;
}

void CReportParticipantFond::ShowPreview(CReportCourse& doc) {
  CReportPreviewDialog* preview = doc.GetDocument();
  if (!preview || !preview->HasWindow()) return;
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  // Sized before it is centred, since the centre depends on the size. A 1920 by 1080 screen gives
  // 1728 by 972.
  MoveWindow(preview->m_hWnd, 0, 0, cx * 9 / 10, cy * 9 / 10, TRUE);
  preview->CenterOnScreen();
  preview->ShowWindow(SW_SHOW);
}

CReportParticipantFond::CReportParticipantFond(CBase* base, const CString& name, const CString& title,
                                               CSqlTableChrono* results, CWnd* parent, ReportRunOptions* options)
    : CReportNordique(false, base, name, title, results, parent, options, true) {
  AskGroupPageBreak(*this);
  ShowPreview(*this);
}

CReportParticipantFond::~CReportParticipantFond() = default;

CReportDepartFond::CReportDepartFond(CBase* base, const CString& name, const CString& title,
                                     CSqlTableChrono* results, CWnd* parent, ReportRunOptions* options)
    : CReportNordique(false, base, name, title, results, parent, options, true) {
  CReportParticipantFond::AskGroupPageBreak(*this);
  if (Field("Epreuve_Nordique", "Depart") == "L") {
    bool removed = false;
    for (int i = 0; i < m_columns.GetSize();) {
      const CString& n = m_columns[i]->m_name;
      if (n.Left(16) == "HeureDepartEcart" || n.Left(12) == "Heure_depart") {
        m_columns.RemoveAt(i);
        removed = true;
      } else {
        ++i;
      }
    }
    // Sorted only when a column went; otherwise the layout's order stands.
    if (removed && m_results) m_results->Sort("Dossard");
  }
  CReportParticipantFond::ShowPreview(*this);
}

CReportDepartFond::~CReportDepartFond() = default;
