// The report's drawing calls made one to one onto the print document: a
// preview window when the run is interactive, the same document without a
// window for a batch run. The document is not the report's: it outlives
// the report in the list of open documents until its user closes it, and
// the adapter forgets it when it is deleted.
#pragma once

#include <map>
#include <memory>

#include "print/ReportPreviewDialog.h"
#include "reportlang/ReportDocument.h"

class PrintReportDocument : public ReportDocument, private CReportDocumentClient {
 public:
  // Null when the window cannot be made.
  static std::shared_ptr<PrintReportDocument> Open(HWND__* parent, const CString& title, bool windowless);
  // Takes the document into the report's hands (it stays in the open list).
  explicit PrintReportDocument(CReportPreviewDialog* doc);
  ~PrintReportDocument() override;
  PrintReportDocument(const PrintReportDocument&) = delete;
  PrintReportDocument& operator=(const PrintReportDocument&) = delete;

  // The print document, or null once it was closed.
  CReportPreviewDialog* GetPreview() const { return m_doc; }

  int GetPageWidth() override;
  int GetPageHeight() override;
  int GetPageCount() override;
  int GetCurrentPage() override;
  void SetCurrentPage(int page) override;
  int GetVisualPage() override;
  void GotoVisualPage(int page) override;
  void PageBreak() override;
  void SetOrientation(int orientation) override;
  void SetOutputRect(int left, int top, int right, int bottom) override;
  void SetPageEdges(int left, int right, int top, int bottom) override;
  int Write(int left, int top, int right, int bottom, const CString& text, bool box) override;
  void Render(const CString& text, bool box, int& width, int& height) override;
  int Picture(int left, int top, int right, int bottom, const CString& file) override;
  void SetPictureFit(int mode) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void SetPenSize(int width) override;
  void SetPenStyle(int style) override;
  void SetPenColor(uint32_t colour) override;
  void SetFont(const CString& name, int size) override;
  void SetBkgColor(uint32_t colour) override;
  void SetBkgMode(int mode) override;
  void SetRotation(int rotation) override;
  void OpenProgress(const CString& status) override;
  void SetProgress(int percent) override;
  void CloseProgress(const CString& status) override;
  void CenterOnScreen() override;
  void Refresh() override;
  void Print(int setupPrinter) override;
  HWND__* GetWindow() override;
  bool IsOpen() override { return m_doc != nullptr; }
  void MarkClickable(int number) override;
  void SetEvents(ReportDocumentEvents* events) override { m_events = events; }
  bool WritePdf(const CString& path, CString& error) override;

 private:
  void OnClickObject(CReportPreviewDialog* doc, CDiagramEntity* object) override;
  bool OnClosing(CReportPreviewDialog* doc) override;
  void OnClosed(CReportPreviewDialog* doc) override;
  void OnDeleted(CReportPreviewDialog* doc) override;
  // The objects of the page written to, to find what the last write added.
  int InsertPageSize() const;

  CReportPreviewDialog* m_doc;
  ReportDocumentEvents* m_events = nullptr;
  // Objects of the last write, from this index of the page written to.
  int m_lastFirst = 0;
  std::map<const CDiagramEntity*, int> m_clicks;
};
