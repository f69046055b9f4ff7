/*
 * Chooses which document a report run draws into, and implements the recording one, which turns
 * drawing calls into lines of text instead of output. OpenReportDocument asks the installed opener
 * first and falls back to the print document when none is set. In the recorder, the drawing and
 * setting calls end in Record, which counts them and keeps the line if keeping is on. Page moves
 * only change the page state, and Write takes missing sizes from Render, so layouts come out the
 * same on every run.
 */
#include "reportlang/ReportDocument.h"

#include <algorithm>
#include <cstring>

#include "reportlang/PrintReportDocument.h"

namespace {

// One opener for the whole process, built empty on first use; empty means the print document.
ReportDocumentOpener& Opener() {
  static ReportDocumentOpener opener;
  return opener;
}

// The characters of a text after its style prefix, and its line count.
void MeasureText(const CString& text, int& chars, int& lines) {
  // For "[N B S 10]Abc" the bracket closes at index 9, so counting starts at 10 and gives 3
  // characters. Without a closing bracket the whole text counts.
  int start = 0;
  if (text.GetAt(0) == '[') {
    const int close = text.Find(']');
    if (close > 0) start = close + 1;
  }
  // The width is that of the longest line: "ab\nabcd" gives 4 characters and 2 lines. An empty
  // text still has one line.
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
  // The move above leaves the stored opener unspecified, so it must be assigned even when the new
  // one is empty.
  Opener() = std::move(opener);
  return old;
}

std::shared_ptr<ReportDocument> OpenReportDocument(HWND__* parent, const CString& title, bool windowless) {
  if (Opener()) return Opener()(parent, title, windowless);
  return PrintReportDocument::Open(parent, title, windowless);
}

void RecordingDocument::Record(const CString& line) {
  // Counted before the test, so the total grows even while lines are not kept.
  ++m_callCount;
  if (m_keep) m_calls.push_back(line);
}

void RecordingDocument::Record(const char* word, std::initializer_list<long long> numbers) {
  CString line = word;
  for (long long n : numbers) line.AppendFormat(" %lld", n);
  Record(line);
}

void RecordingDocument::RecordText(const char* word, std::initializer_list<long long> numbers, const CString& text) {
  CString line = word;
  for (long long n : numbers) line.AppendFormat(" %lld", n);
  Record(line + " " + text);
}

std::vector<CString> RecordingDocument::CallsOf(const char* word) const {
  std::vector<CString> found;
  // The word must end at a blank or at the line's end: "Write" does not find "WriteBox ...", and
  // "Refresh" is found without numbers.
  const size_t n = std::strlen(word);
  for (const CString& c : m_calls)
    if (std::strncmp(c, word, n) == 0 && (c.GetAt(static_cast<int>(n)) == ' ' || c.GetAt(static_cast<int>(n)) == 0))
      found.push_back(c);
  return found;
}

// A page out of range is ignored and the current one stays.
void RecordingDocument::SetCurrentPage(int page) {
  if (page >= 1 && page <= m_pageCount) m_currentPage = page;
}

void RecordingDocument::GotoVisualPage(int page) {
  if (page >= 1 && page <= m_pageCount) m_visualPage = page;
}

void RecordingDocument::PageBreak() {
  // The new page goes last even if an earlier one was current: with 3 pages and page 1 current,
  // page 4 becomes current. The visual page does not move.
  m_currentPage = ++m_pageCount;
  Record("PageBreak", {m_pageCount});
}

void RecordingDocument::SetOrientation(int orientation) {
  // The normalised value is stored and recorded, so 0 gives "Orientation 1"; later page sizes
  // follow it.
  m_orientation = orientation == 2 ? 2 : 1;
  Record("Orientation", {m_orientation});
}

void RecordingDocument::SetOutputRect(int left, int top, int right, int bottom) {
  Record("OutputRect", {left, top, right, bottom});
}

void RecordingDocument::SetPageEdges(int left, int right, int top, int bottom) {
  Record("PageEdges", {left, right, top, bottom});
}

int RecordingDocument::Write(int left, int top, int right, int bottom, const CString& text, bool box) {
  int width = 0, height = 0;
  // FREE is resolved before the sign tests below, so the code itself is never taken for an extent.
  // "Abc" unboxed at 100, 200 with both free ends at 160, 240.
  if (right == FREE || bottom == FREE) Render(text, box, width, height);
  if (right == FREE) right = left + width;
  if (bottom == FREE) bottom = top + height;
  // A negative edge is an extent from the opposite side: left 100 and right -300 give 400.
  if (right < 0) right = left - right;
  if (bottom < 0) bottom = top - bottom;
  RecordText(box ? "WriteBox" : "Write", {left, top, right, bottom}, text);
  return bottom;
}

void RecordingDocument::Render(const CString& text, bool box, int& width, int& height) {
  int chars = 0, lines = 1;
  MeasureText(text, chars, lines);
  width = chars * 20 + (box ? 20 : 0);
  height = lines * 40 + (box ? 20 : 0);
}

int RecordingDocument::Picture(int left, int top, int right, int bottom, const CString& file) {
  RecordText("Picture", {left, top, right, bottom}, file);
  return bottom;
}

void RecordingDocument::SetPictureFit(int mode) { Record("PictureFit", {mode}); }
void RecordingDocument::Line(int x1, int y1, int x2, int y2) { Record("Line", {x1, y1, x2, y2}); }
void RecordingDocument::SetPenSize(int width) { Record("PenSize", {width}); }
void RecordingDocument::SetPenStyle(int style) { Record("PenStyle", {style}); }
// Widening to long long keeps colours with the top bit set positive in the line.
void RecordingDocument::SetPenColor(uint32_t colour) { Record("PenColor", {colour}); }
void RecordingDocument::SetFont(const CString& name, int size) { RecordText("Font", {size}, name); }
void RecordingDocument::SetBkgColor(uint32_t colour) { Record("BkgColor", {colour}); }
void RecordingDocument::SetBkgMode(int mode) { Record("BkgMode", {mode}); }
void RecordingDocument::SetRotation(int rotation) { Record("Rotation", {rotation}); }
void RecordingDocument::OpenProgress(const CString& status) { RecordText("OpenProgress", {}, status); }
void RecordingDocument::CloseProgress(const CString& status) { RecordText("CloseProgress", {}, status); }
void RecordingDocument::CenterOnScreen() { Record("CenterOnScreen", {}); }
void RecordingDocument::Refresh() { Record("Refresh", {}); }
void RecordingDocument::Print(int setupPrinter) { Record("Print", {setupPrinter}); }
void RecordingDocument::MarkClickable(int number) { Record("Clickable", {number}); }

bool RecordingDocument::WritePdf(const CString& path, CString&) {
  // Only the path is recorded and no file is written; the document then reports itself closed.
  RecordText("WritePdf", {}, path);
  m_closed = true;
  return true;
}
