/*
 * Runs the print of a table band by band and breaks pages on the way. The run sets the section
 * before each band, so what a band draws carries its name, and the position helpers turn into
 * no-ops when there is no document.
 */
#include "documents/ReportTbl.h"

#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "sql/SqlTable.h"

CReportTbl::CReportTbl(const CString& name, const CString& title, CSqlTable* table, CWnd* parent)
    : m_table(table), m_name(name), m_title(title), m_parent(parent) {}

void CReportTbl::SetBand(const char* band) {
  if (m_doc) m_doc->SetSection(band);
}

int CReportTbl::GetY() const { return m_doc ? m_doc->ResolvePosition(BOTTOM) : 0; }

void CReportTbl::SetY(int y) {
  if (m_doc) m_doc->SetPosition(BOTTOM, y);
}

int CReportTbl::Resolve(int code) const { return m_doc ? m_doc->ResolvePosition(code) : 0; }

void CReportTbl::ShowDocument() {
  if (!m_doc) return;
  if (m_doc->HasWindow()) m_doc->ShowWindow(SW_SHOW);
  m_doc->RefreshObject(nullptr);
}

// The header, last-row and trailer bands run even when the table is missing or has no rows.
void CReportTbl::Run() {
  if (m_doc) m_doc->OpenProgressBar("En cours ...");
  SetBand(kHeader);
  PrintHeader();
  const int n = m_table ? m_table->GetNbRows() : 0;
  for (int i = 0; i < n; ++i) {
    // The group count is read again at each step: a band may add an index.
    for (int j = 0; m_table && j < m_table->GetGroupIndexes().GetSize(); ++j) {
      SetBand(kBeforeGroup);
      PrintBeforeGroup(j, i);
    }
    SetBand(kEveryRow);
    PrintRow(i);
    for (int j = 0; m_table && j < m_table->GetGroupIndexes().GetSize(); ++j) {
      SetBand(kAfterGroup);
      PrintAfterGroup(j, i);
    }
    // With 250 rows the last step gives 249 * 100 / 250 = 99. The product is taken in 64 bits so
    // that a large row count cannot overflow.
    if (m_doc) m_doc->SetProgress(static_cast<int>(static_cast<long long>(i) * 100 / n));
  }
  SetBand(kLastRow);
  PrintLastRow();
  SetBand(kTrailer);
  PrintTrailer();
  if (m_doc) m_doc->CloseProgressBar("Prêt"_w);
  ShowDocument();
}

void CReportTbl::NeedHeight(int height) {
  if (!m_doc) return;
  const long long bottom = m_doc->ResolvePosition(BOTTOM);
  const long long limit = m_doc->ResolvePosition(BOTTOMMARGIN);
  // A block that ends exactly on the limit still stays on the page.
  if (bottom + height <= limit) return;
  NewPage();
}

void CReportTbl::NewPage(bool withHeader) {
  if (!m_doc) return;
  // Kept because the trailer and header change the section; the band that caused the break goes on
  // under its own name.
  const CString band = m_doc->GetSection();
  SetBand(kTrailer);
  PrintTrailer();
  m_doc->PageBreak();
  if (withHeader) {
    SetBand(kHeader);
    PrintHeader();
  }
  m_doc->SetSection(band);
}

void CReportTbl::AdvanceHeight(int height) {
  NeedHeight(height);
  SetY(GetY() + height);
}
