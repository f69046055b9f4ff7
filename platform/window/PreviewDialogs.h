// The application's list of open print documents (preview windows), in the
// order they were opened. The list owns them: removing a document deletes
// it, and the application object empties the list when the library unloads.
#pragma once

#include "platform/Collections.h"

class CWnd;

class CArrayReportPreviewDialog {
 public:
  CArrayReportPreviewDialog() = default;
  ~CArrayReportPreviewDialog() { RemoveAll(); }
  CArrayReportPreviewDialog(const CArrayReportPreviewDialog&) = delete;
  CArrayReportPreviewDialog& operator=(const CArrayReportPreviewDialog&) = delete;
  void Add(CWnd* document);
  // Finds, removes and deletes the document; false when absent or null.
  bool RemoveDialog(CWnd* document);
  // Deletes every document, the last opened first, and empties the list.
  void RemoveAll();
  int GetSize() const { return m_documents.GetSize(); }
  CWnd* GetAt(int i) const { return m_documents[i]; }
  bool Contains(const CWnd* document) const;

 private:
  CArrayOf<CWnd*> m_documents;
};
