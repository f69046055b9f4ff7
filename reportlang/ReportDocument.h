// What the report run needs of the print document it draws into. Units are
// tenths of a millimetre; position codes are those of the canvas (FREE,
// LEFTMARGIN ...). The opener makes the document of a run: by default the
// print document (PrintReportDocument.h), with a window, or without one for
// a batch run; tests may install the recording document, which keeps every
// call as a line of text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/CString.h"
#include "preview/ReportEditor.h"

struct HWND__;

// What a document tells the report that drew into it.
class ReportDocumentEvents {
 public:
  virtual ~ReportDocumentEvents() = default;
  // A click on an object marked with that click number (from 1).
  virtual void OnDocumentClick(int number) = 0;
  // False keeps the document open.
  virtual bool OnDocumentClosing() = 0;
  virtual void OnDocumentClosed() = 0;
};

class ReportDocument {
 public:
  virtual ~ReportDocument() = default;

  // The paper's width and height for the orientation.
  virtual int GetPageWidth() = 0;
  virtual int GetPageHeight() = 0;
  virtual int GetPageCount() = 0;
  // The page that receives output, from 1.
  virtual int GetCurrentPage() = 0;
  // Only for 1 <= page <= count.
  virtual void SetCurrentPage(int page) = 0;
  virtual int GetVisualPage() = 0;
  virtual void GotoVisualPage(int page) = 0;
  // Appends a page after the last one and makes it current.
  virtual void PageBreak() = 0;
  // 2 landscape, any other value portrait.
  virtual void SetOrientation(int orientation) = 0;
  virtual void SetOutputRect(int left, int top, int right, int bottom) = 0;
  // The current page's printable area, each edge a margin from its side.
  virtual void SetPageEdges(int left, int right, int top, int bottom) = 0;

  // A styled text (a leading "[...]" prefix gives its style), framed with
  // the current pen when boxed; answers its bottom.
  virtual int Write(int left, int top, int right, int bottom, const CString& text, bool box) = 0;
  // Measures a styled text without drawing; the box adds its padding twice.
  virtual void Render(const CString& text, bool box, int& width, int& height) = 0;
  virtual int Picture(int left, int top, int right, int bottom, const CString& file) = 0;
  // 0 none, 1 width, 2 height, 3 both.
  virtual void SetPictureFit(int mode) = 0;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;

  virtual void SetPenSize(int width) = 0;
  virtual void SetPenStyle(int style) = 0;
  virtual void SetPenColor(uint32_t colour) = 0;
  virtual void SetFont(const CString& name, int size) = 0;
  virtual void SetBkgColor(uint32_t colour) = 0;
  virtual void SetBkgMode(int mode) = 0;
  virtual void SetRotation(int rotation) = 0;

  virtual void OpenProgress(const CString& status) = 0;
  virtual void SetProgress(int percent) = 0;
  virtual void CloseProgress(const CString& status) = 0;
  // 90% of the screen, centred.
  virtual void CenterOnScreen() = 0;
  // Shows the window and redraws it.
  virtual void Refresh() = 0;
  virtual void Print(int setupPrinter) = 0;
  // The window that owns the document's questions; null without a window.
  virtual HWND__* GetWindow() = 0;

  // False once the document was closed (by its user or by WritePdf): it
  // then draws nothing and measures 0.
  virtual bool IsOpen() = 0;
  // The object just written answers a click with that number (from 1).
  virtual void MarkClickable(int number) = 0;
  // The report told of clicks and closing; null detaches it.
  virtual void SetEvents(ReportDocumentEvents* events) = 0;
  // Writes every page as a PDF file and closes the document; false with
  // the reason when the file could not be written whole.
  virtual bool WritePdf(const CString& path, CString& error) = 0;
};

// windowless: a batch run, whose document shows nothing and asks nothing.
using ReportDocumentOpener =
    std::function<std::shared_ptr<ReportDocument>(HWND__* parent, const CString& title, bool windowless)>;

// Installs the opener of the documents of later runs and answers the one it
// replaces; an empty opener restores the print document.
ReportDocumentOpener SetReportDocumentOpener(ReportDocumentOpener opener);
std::shared_ptr<ReportDocument> OpenReportDocument(HWND__* parent, const CString& title, bool windowless);

// A document without a window that keeps each call as one line, such as
// "Write 100 200 400 240 [N B S 10]Abc". Texts measure 20 units per
// character (a style prefix not counted) and 40 per line; a box adds 10 on
// each side.
class RecordingDocument : public ReportDocument {
 public:
  explicit RecordingDocument(const CString& title = CString()) : m_title(title) {}

  int GetPageWidth() override { return m_orientation == 2 ? 2970 : 2100; }
  int GetPageHeight() override { return m_orientation == 2 ? 2100 : 2970; }
  int GetPageCount() override { return m_pageCount; }
  int GetCurrentPage() override { return m_currentPage; }
  void SetCurrentPage(int page) override;
  int GetVisualPage() override { return m_visualPage; }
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
  void SetProgress(int percent) override { m_progress = percent; }
  void CloseProgress(const CString& status) override;
  void CenterOnScreen() override;
  void Refresh() override;
  void Print(int setupPrinter) override;
  HWND__* GetWindow() override { return nullptr; }
  bool IsOpen() override { return !m_closed; }
  void MarkClickable(int number) override;
  void SetEvents(ReportDocumentEvents*) override {}
  bool WritePdf(const CString& path, CString& error) override;

  const CString& GetTitle() const { return m_title; }
  const std::vector<CString>& Calls() const { return m_calls; }
  // The calls that begin with the word, in order.
  std::vector<CString> CallsOf(const char* word) const;
  int GetProgress() const { return m_progress; }
  void ClearCalls() { m_calls.clear(); }
  // Stops keeping calls (measurements keep only the counters).
  void SetKeepCalls(bool keep) { m_keep = keep; }
  long long GetCallCount() const { return m_callCount; }

 private:
  void Record(const CString& line);
  // The word followed by the numbers, blank-separated.
  void Record(const char* word, std::initializer_list<long long> numbers);
  // The same, then a blank and the text.
  void RecordText(const char* word, std::initializer_list<long long> numbers, const CString& text);

  CString m_title;
  bool m_closed = false;
  std::vector<CString> m_calls;
  bool m_keep = true;
  long long m_callCount = 0;
  int m_orientation = 1;
  int m_pageCount = 1;
  int m_currentPage = 1;
  int m_visualPage = 1;
  int m_progress = 0;
};
