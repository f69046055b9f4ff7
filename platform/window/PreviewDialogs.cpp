/*
 * Keeps the open preview windows in one owning list that holds neither nulls nor duplicates, so
 * that a removal deletes its window exactly once.
 */
#include "platform/window/PreviewDialogs.h"

#include "platform/window/Wnd.h"

void CArrayReportPreviewDialog::Add(CWnd* document) {
  if (document && !Contains(document)) m_documents.Add(document);
}

bool CArrayReportPreviewDialog::Contains(const CWnd* document) const {
  for (int i = 0; i < m_documents.GetSize(); ++i)
    if (m_documents[i] == document) return true;
  return false;
}

bool CArrayReportPreviewDialog::RemoveDialog(CWnd* document) {
  if (!document) return false;
  for (int i = 0; i < m_documents.GetSize(); ++i)
    if (m_documents[i] == document) {
      // The entry leaves the list before the delete, so code that runs while the window is
      // destroyed no longer finds it here.
      m_documents.RemoveAt(i);
      delete document;
      return true;
    }
  return false;
}

void CArrayReportPreviewDialog::RemoveAll() {
  // A document may close others as it goes: take them one at a time.
  while (m_documents.GetSize() > 0) {
    CWnd* document = m_documents[m_documents.GetSize() - 1];
    m_documents.RemoveAt(m_documents.GetSize() - 1);
    delete document;
  }
}
