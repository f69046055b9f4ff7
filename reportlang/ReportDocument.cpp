#include "reportlang/ReportDocument.h"

#include <algorithm>
#include <cstring>

namespace {

ReportDocumentOpener& Opener() {
  static ReportDocumentOpener opener;
  return opener;
}

// The characters of a text after its style prefix, and its line count.
void MeasureText(const CString& text, int& chars, int& lines) {
  int start = 0;
  if (text.GetAt(0) == '[') {
    const int close = text.Find(']');
    if (close > 0) start = close + 1;
  }
  chars = 0;
  lines = 1;
  int current = 0;
  for (int i = start; i < text.GetLength(); ++i) {
    if (text[i] == '\n') {
      ++lines;
      current = 0;
      continue;
    }
    chars = std::max(chars, ++current);
  }
}

}  // namespace

ReportDocumentOpener SetReportDocumentOpener(ReportDocumentOpener opener) {
  ReportDocumentOpener old = std::move(Opener());
  Opener() = std::move(opener);
  return old;
}

std::shared_ptr<ReportDocument> OpenReportDocument(HWND__* parent, const CString& title) {
  if (Opener()) return Opener()(parent, title);
  return std::make_shared<RecordingDocument>(title);
}

void RecordingDocument::Record(const CString& line) {
  ++m_callCount;
  if (m_keep) m_calls.push_back(line);
}

std::vector<CString> RecordingDocument::CallsOf(const char* word) const {
  std::vector<CString> found;
  const size_t n = std::strlen(word);
  for (const CString& c : m_calls)
    if (std::strncmp(c, word, n) == 0 && (c.GetAt(static_cast<int>(n)) == ' ' || c.GetAt(static_cast<int>(n)) == 0))
      found.push_back(c);
  return found;
}

void RecordingDocument::SetCurrentPage(int page) {
  if (page >= 1 && page <= m_pageCount) m_currentPage = page;
}

void RecordingDocument::GotoVisualPage(int page) {
  if (page >= 1 && page <= m_pageCount) m_visualPage = page;
}

void RecordingDocument::PageBreak() {
  m_currentPage = ++m_pageCount;
  CString s;
  s.Format("PageBreak %d", m_pageCount);
  Record(s);
}

void RecordingDocument::SetOrientation(int orientation) {
  m_orientation = orientation == 2 ? 2 : 1;
  CString s;
  s.Format("Orientation %d", m_orientation);
  Record(s);
}

void RecordingDocument::SetOutputRect(int left, int top, int right, int bottom) {
  CString s;
  s.Format("OutputRect %d %d %d %d", left, top, right, bottom);
  Record(s);
}

void RecordingDocument::SetPageEdges(int left, int right, int top, int bottom) {
  CString s;
  s.Format("PageEdges %d %d %d %d", left, right, top, bottom);
  Record(s);
}

int RecordingDocument::Write(int left, int top, int right, int bottom, const CString& text, bool box) {
  int width = 0, height = 0;
  if (right == ReportPosition::kFree || bottom == ReportPosition::kFree) Render(text, box, width, height);
  if (right == ReportPosition::kFree) right = left + width;
  if (bottom == ReportPosition::kFree) bottom = top + height;
  if (right < 0) right = left - right;
  if (bottom < 0) bottom = top - bottom;
  CString s;
  s.Format("%s %d %d %d %d ", box ? "WriteBox" : "Write", left, top, right, bottom);
  Record(s + text);
  return bottom;
}

void RecordingDocument::Render(const CString& text, bool box, int& width, int& height) {
  int chars = 0, lines = 1;
  MeasureText(text, chars, lines);
  width = chars * 20 + (box ? 20 : 0);
  height = lines * 40 + (box ? 20 : 0);
}

int RecordingDocument::Picture(int left, int top, int right, int bottom, const CString& file) {
  CString s;
  s.Format("Picture %d %d %d %d ", left, top, right, bottom);
  Record(s + file);
  return bottom;
}

void RecordingDocument::SetPictureFit(int mode) {
  CString s;
  s.Format("PictureFit %d", mode);
  Record(s);
}

void RecordingDocument::Line(int x1, int y1, int x2, int y2) {
  CString s;
  s.Format("Line %d %d %d %d", x1, y1, x2, y2);
  Record(s);
}

void RecordingDocument::SetPenSize(int width) {
  CString s;
  s.Format("PenSize %d", width);
  Record(s);
}

void RecordingDocument::SetPenStyle(int style) {
  CString s;
  s.Format("PenStyle %d", style);
  Record(s);
}

void RecordingDocument::SetPenColor(uint32_t colour) {
  CString s;
  s.Format("PenColor %u", colour);
  Record(s);
}

void RecordingDocument::SetFont(const CString& name, int size) {
  CString s;
  s.Format("Font %d ", size);
  Record(s + name);
}

void RecordingDocument::SetBkgColor(uint32_t colour) {
  CString s;
  s.Format("BkgColor %u", colour);
  Record(s);
}

void RecordingDocument::SetBkgMode(int mode) {
  CString s;
  s.Format("BkgMode %d", mode);
  Record(s);
}

void RecordingDocument::SetRotation(int rotation) {
  CString s;
  s.Format("Rotation %d", rotation);
  Record(s);
}

void RecordingDocument::OpenProgress(const CString& status) { Record("OpenProgress " + status); }
void RecordingDocument::CloseProgress(const CString& status) { Record("CloseProgress " + status); }
void RecordingDocument::CenterOnScreen() { Record("CenterOnScreen"); }
void RecordingDocument::Refresh() { Record("Refresh"); }

void RecordingDocument::Print(int setupPrinter) {
  CString s;
  s.Format("Print %d", setupPrinter);
  Record(s);
}
