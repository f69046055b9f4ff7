/*
 * Passes the report's drawing, measuring and progress calls on to a CReportPreviewDialog, and
 * carries that dialog's clicks and closing back to the listener in m_events. The link is the raw
 * pointer m_doc: OnDeleted sets it to null when the dialog goes, and from then on the getters
 * answer 0 and the guarded calls do nothing. Write, Picture and Line first note how many objects
 * the page holds, so that a MarkClickable called right after them can find what they added.
 */
#include "reportlang/PrintReportDocument.h"

#include "platform/cp1252.h"
#include "platform/window/Window.h"

std::shared_ptr<PrintReportDocument> PrintReportDocument::Open(HWND__* parent, const CString& title,
                                                               bool windowless) {
  CReportPreviewDialog* doc = windowless ? DocOpenWindowless(title) : DocOpen(parent, title);
  if (!doc) return nullptr;
  return std::make_shared<PrintReportDocument>(doc);
}

PrintReportDocument::PrintReportDocument(CReportPreviewDialog* doc) : m_doc(doc) {
  if (m_doc) m_doc->SetClient(this);
}

PrintReportDocument::~PrintReportDocument() {
  // The document may have been given another client since, and clearing that one would cut it off
  // from its events.
  if (m_doc && m_doc->GetClient() == this) m_doc->SetClient(nullptr);
}

int PrintReportDocument::GetPageWidth() { return m_doc ? m_doc->GetPageWidth() : 0; }
int PrintReportDocument::GetPageHeight() { return m_doc ? m_doc->GetPageHeight() : 0; }
int PrintReportDocument::GetPageCount() { return m_doc ? m_doc->GetPageCount() : 0; }
int PrintReportDocument::GetCurrentPage() { return m_doc ? m_doc->GetInsertPage() : 0; }

void PrintReportDocument::SetCurrentPage(int page) {
  if (m_doc) m_doc->SetInsertPage(page);
}

int PrintReportDocument::GetVisualPage() { return m_doc ? m_doc->GetShownPage() : 0; }

void PrintReportDocument::GotoVisualPage(int page) {
  if (m_doc) m_doc->GotoPage(page);
}

void PrintReportDocument::PageBreak() {
  if (m_doc) m_doc->PageBreak();
}

void PrintReportDocument::SetOrientation(int orientation) { DocSetPageOrientation(m_doc, orientation); }

void PrintReportDocument::SetOutputRect(int left, int top, int right, int bottom) {
  if (m_doc) m_doc->SetOutputRect(left, top, right, bottom);
}

void PrintReportDocument::SetPageEdges(int left, int right, int top, int bottom) {
  if (!m_doc) return;
  // The margins are set for the page being written to. The order here is left, right, top, bottom,
  // unlike SetOutputRect's left, top, right, bottom.
  const int page = m_doc->GetInsertPage();
  m_doc->SetPageLeftMargin(left, page);
  m_doc->SetPageRightMargin(right, page);
  m_doc->SetPageTopMargin(top, page);
  m_doc->SetPageBottomMargin(bottom, page);
}

int PrintReportDocument::InsertPageSize() const {
  return m_doc ? m_doc->GetEditor().GetPage(m_doc->GetInsertPage())->GetSize() : 0;
}

int PrintReportDocument::Write(int left, int top, int right, int bottom, const CString& text, bool box) {
  if (!m_doc) return 0;
  // Counted before writing: if the page holds 5 objects and a boxed text adds two, they sit at 5
  // and 6, and 5 is where MarkClickable starts.
  m_lastFirst = InsertPageSize();
  return box ? DocWriteBox(m_doc, left, top, right, bottom, text) : DocWrite(m_doc, left, top, right, bottom, text);
}

void PrintReportDocument::Render(const CString& text, bool box, int& width, int& height) {
  // Zeroed first, so a closed document measures 0 by 0.
  width = height = 0;
  if (!m_doc) return;
  if (box)
    m_doc->RenderBoxText(text);
  else
    DocRender(m_doc, text);
  width = m_doc->ResolvePosition(RENDERWIDTH);
  height = m_doc->ResolvePosition(RENDERHEIGHT);
}

int PrintReportDocument::Picture(int left, int top, int right, int bottom, const CString& file) {
  if (!m_doc) return 0;
  m_lastFirst = InsertPageSize();
  return DocPicture(m_doc, left, top, right, bottom, file);
}

void PrintReportDocument::SetPictureFit(int mode) {
  if (m_doc) m_doc->SetPictureFit(mode);
}

void PrintReportDocument::Line(int x1, int y1, int x2, int y2) {
  if (!m_doc) return;
  m_lastFirst = InsertPageSize();
  m_doc->Line(x1, y1, x2, y2);
}

void PrintReportDocument::SetPenSize(int width) {
  if (m_doc) m_doc->Context().m_penSize = width;
}

void PrintReportDocument::SetPenStyle(int style) {
  if (m_doc) m_doc->Context().m_penStyle = style;
}

void PrintReportDocument::SetPenColor(uint32_t colour) {
  if (m_doc) m_doc->Context().m_penColor = colour;
}

void PrintReportDocument::SetFont(const CString& name, int size) {
  if (m_doc) m_doc->SetFont(name, size);
}

void PrintReportDocument::SetBkgColor(uint32_t colour) {
  if (m_doc) m_doc->SetBkColor(colour);
}

void PrintReportDocument::SetBkgMode(int mode) {
  if (m_doc) m_doc->SetBkgMode(mode);
}

void PrintReportDocument::SetRotation(int rotation) {
  if (m_doc) m_doc->SetRotation(rotation);
}

void PrintReportDocument::OpenProgress(const CString& status) {
  if (m_doc) m_doc->OpenProgressBar(status);
}

void PrintReportDocument::SetProgress(int percent) {
  if (m_doc) m_doc->SetProgress(percent);
}

void PrintReportDocument::CloseProgress(const CString& status) {
  if (m_doc) m_doc->CloseProgressBar(status);
}

void PrintReportDocument::CenterOnScreen() {
  if (m_doc) m_doc->CenterOnScreen();
}

void PrintReportDocument::Refresh() {
  if (!m_doc) return;
  // A windowless document has nothing to show, but is refreshed all the same.
  if (m_doc->HasWindow()) m_doc->ShowWindow(SW_SHOW);
  m_doc->RefreshObject(nullptr);
}

void PrintReportDocument::Print(int setupPrinter) { DocPrint(m_doc, setupPrinter); }

HWND__* PrintReportDocument::GetWindow() { return m_doc && m_doc->HasWindow() ? m_doc->m_hWnd : nullptr; }

void PrintReportDocument::MarkClickable(int number) {
  if (!m_doc) return;
  // m_lastFirst is an index into the page that was written to, so this must run before the current
  // page changes or another write moves the index.
  CDiagramEntityContainer* page = m_doc->GetEditor().GetPage(m_doc->GetInsertPage());
  // A boxed text is a box and a label: both answer.
  for (int i = m_lastFirst; i < page->GetSize(); ++i)
    if (CDiagramEntity* object = page->GetAt(i)) {
      object->SetClickable(TRUE);
      // Marking the same object again replaces its number.
      m_clicks[object] = number;
    }
}

bool PrintReportDocument::WritePdf(const CString& path, CString& error) {
  if (!m_doc) {
    error = "le document est fermé"_w;
    return false;
  }
  // Closing deletes the document, which tells the adapter to forget it.
  return DocWritePdfAndClose(m_doc, path, &error) == 1;
}

void PrintReportDocument::OnClickObject(CReportPreviewDialog*, CDiagramEntity* object) {
  // Objects without a number are not in the map, and a click on them is ignored.
  auto it = m_clicks.find(object);
  if (it != m_clicks.end() && m_events) m_events->OnDocumentClick(it->second);
}

// With no listener the answer is true; otherwise the listener decides.
bool PrintReportDocument::OnClosing(CReportPreviewDialog*) { return !m_events || m_events->OnDocumentClosing(); }

void PrintReportDocument::OnClosed(CReportPreviewDialog*) {
  if (m_events) m_events->OnDocumentClosed();
}

void PrintReportDocument::OnDeleted(CReportPreviewDialog*) {
  // From here IsOpen is false and the destructor leaves the dialog alone. The click map goes too:
  // its keys are addresses of the dialog's objects and must not match a later object at the same
  // address.
  m_doc = nullptr;
  m_clicks.clear();
}
