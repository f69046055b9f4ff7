/*
 * Prints start cards over a form picture, and start lists cut down to one lane. The cards use
 * fixed coordinates instead of the layout's columns, so whether a row is odd decides both its half
 * of the page and when the next page starts. The lane list does its work in the constructor, by
 * removing the other lanes' rows from the results; the inherited printing then runs on what is
 * left.
 */
#include "documents/ReportDepartFiche.h"

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"

CReportDepartFiche::CReportDepartFiche(CBase* base, const CString& name, const CString& title,
                                       CSqlTableChrono* results, CWnd* parent, const CString& form)
    : CReportSaut(base, name, title, results, parent, nullptr) {
  m_image = GetAppFolder() + form;
  m_fntEveryRow = "[B 'Arial Narrow' B S 20 C Red]";
  if (!m_doc) return;
  m_doc->RenderText(m_fntEveryRow + "X");
  m_rowHeight = m_doc->ResolvePosition(RENDERHEIGHT);
  m_doc->SetPageOrientation(2);
  const int w = m_doc->GetPageWidth(), h = m_doc->GetPageHeight();
  m_doc->SetOutputRect(100, 100, w - 100, h - 100);
  m_doc->SetPageMargins(100, 100, w - 100, h - 100);
  SetY(100);
}

CReportDepartFiche::~CReportDepartFiche() = default;

void CReportDepartFiche::PrintHeader() {
  if (!m_doc || m_image.IsEmpty()) return;
  // The picture fit is a setting of the whole document, so the old value is put back once the form
  // is drawn.
  const int fit = m_doc->Context().m_pictureFit;
  m_doc->SetPictureFit(2);
  DocPicture(m_doc, LEFTMARGIN, TOPMARGIN, RIGHTMARGIN, BOTTOMMARGIN, m_image);
  m_doc->SetPictureFit(fit);
  SetY(Resolve(TOPMARGIN));
}

void CReportDepartFiche::PrintRow(int row) {
  if (!m_results) return;
  const bool odd = row % 2 == 1;
  const int c = m_results->FindColumn("Identite"), d = m_results->FindColumn("Dossard");
  DocWrite(m_doc, odd ? 1700 : 300, 110, FREE, FREE, m_fntEveryRow + (c >= 0 ? m_results->GetStringAt(c, row) : ""));
  DocWrite(m_doc, odd ? 2700 : 1300, 110, FREE, FREE, m_fntEveryRow + (d >= 0 ? m_results->GetStringAt(d, row) : ""));
  // Five rows break after rows 1 and 3 and fill three pages; four rows break once, with no empty
  // form at the end.
  if (odd && row + 1 < m_results->GetNbRows() && m_doc) {
    m_doc->PageBreak();
    PrintHeader();
  }
}

const char* CReportDepartCouloir::RefusalMessage() {
  return "Impression impossible : le nombre de couloirs doit être d'au moins 1 ! "_w;
}

// lanes must be at least 1. With a first bib of 7 and 3 lanes the offset is 2: bib 7 gives (7 + 2)
// % 3 = 0, which is lane 1, bib 8 falls in lane 2, bib 9 in lane 3 and bib 10 in lane 1 again.
int CReportDepartCouloir::LaneOffset(long firstBib, int lanes) {
  int o = static_cast<int>(firstBib % lanes);
  if (o > 0) o = lanes - o;
  return o;
}

bool CReportDepartCouloir::InLane(long bib, int offset, int lanes, int lane) {
  return (bib + offset) % lanes == lane - 1;
}

CReportDepartCouloir::CReportDepartCouloir(CBase* base, const CString& name, const CString& title,
                                           CSqlTableChrono* results, CWnd* parent, ReportRunOptions* options,
                                           int lanes, int lane)
    : CReportSaut(base, name, title, results, parent, options) {
  if (lanes < 1) {
    // The rotation divides by the lane count.
    m_refused = true;
    AfxMessageBox(RefusalMessage(), MB_OK);
    if (m_doc) CloseDocument(m_doc);
    m_doc = nullptr;
    return;
  }
  m_title += FormatInt(" %-d", lane);
  if (!m_results || m_results->GetNbRows() == 0) return;
  const int dossard = m_results->FindColumn("Dossard");
  auto bib = [&](int r) -> long { return dossard >= 0 && !m_results->IsNullAt(dossard, r) ? m_results->GetLongAt(dossard, r) : 0; };
  // Taken before the loop, since removing row 0 would change the bib that defines lane 1.
  const int offset = LaneOffset(bib(0), lanes);
  // After a removal r stays, because the next row has moved to that index.
  for (int r = 0; r < m_results->GetNbRows();) {
    if (!InLane(bib(r), offset, lanes, lane))
      m_results->RemoveRows(r);
    else
      ++r;
  }
}

CReportDepartCouloir::~CReportDepartCouloir() = default;

void CReportDepartCouloir::Run() {
  if (m_refused) return;
  CReportSaut::Run();
}
