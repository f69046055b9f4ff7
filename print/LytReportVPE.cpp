// The preview engine: a layout report drawn into the print document.
#include "platform/UserInterface.h"
#include "platform/window/PaintDC.h"
#include "platform/window/Window.h"
#include "print/LytReport.h"
#include "print/ReportPreviewDialog.h"
#include "preview/ReportEntityPicture.h"

CLytReportEngineVPE::CLytReportEngineVPE() { m_kind = LYT_OUTPUT_PREVIEW; }

CLytReportEngineVPE::~CLytReportEngineVPE() {
  // A document kept as a preview belongs to the user from now on.
  if (m_document && !m_keepDocument) CloseDocument(m_document);
  m_document = nullptr;
}

// Can be called again on an engine that already has a document: the next report then starts on a
// new page of the same one.
bool CLytReportEngineVPE::Open(CLytReportEnv* env) {
  CLytReportEngine::Open(env);
  if (m_document) {
    m_document->PageBreak();
    return true;
  }
  // Output that is only printed or written to PDF needs no window, and
  // then no box or viewer opens.
  const bool batch = !m_keepDocument || (env && !env->m_pdfFile.IsEmpty());
  if (batch) {
    m_document = DocOpenWindowless(m_title);
  } else {
    CWnd* parent = m_parent;
    m_document = DocOpen(parent ? parent->m_hWnd : nullptr, m_title);
    if (!m_document) {
      ShowMessageBox("Ouverture du Document VPE Impossible !", "Erreur", MB_OK);
      return false;
    }
    // The window is centred unless the environment gives a rectangle at least one unit wide and
    // high.
    if (!env || env->m_windowRight - env->m_windowLeft < 1 || env->m_windowBottom - env->m_windowTop < 1)
      m_document->CenterOnScreen();
  }
  ResetCursor();
  return true;
}

// Answers true if the document stays open for the user, and also if there was none; false means it
// has just been closed.
bool CLytReportEngineVPE::Close() {
  if (m_document && !m_keepDocument) {
    CloseDocument(m_document);
    m_document = nullptr;
    return false;
  }
  return true;
}

void CLytReportEngineVPE::ShowBusy() {
  if (m_document) m_document->OpenProgressBar("En cours ...");
}

void CLytReportEngineVPE::ShowReady() {
  if (m_document) m_document->CloseProgressBar("Prêt"_w);
}

void CLytReportEngineVPE::SetProgress(int percent) {
  if (m_document) m_document->SetProgress(percent);
}

// Sets up the page from the environment, then places the cursor. Paper sizes other than A3 and A5
// become A4, and orientations other than 1 become landscape.
void CLytReportEngineVPE::BeginReport(CLytReportEnv* env) {
  if (env && m_document) {
    const int paper = env->m_paper == DMPAPER_A3 || env->m_paper == DMPAPER_A5 ? env->m_paper : DMPAPER_A4;
    m_document->SetPaper(paper);
    m_document->SetPageOrientation(env->m_orientation == 1 ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE);
    // The page size is read only after paper and orientation are set, since both change it. The
    // right and bottom output values are distances from the page edge: a width of 2100 and a value
    // of 50 put the edge at 2050.
    const int w = m_document->GetPageWidth(), h = m_document->GetPageHeight();
    m_document->SetOutputRect(env->m_outputLeft, env->m_outputTop, w - env->m_outputRight, h - env->m_outputBottom);
    SetLeftMargin(env->m_pageLeft);
    SetRightMargin(env->m_pageRight);
    SetTopMargin(env->m_pageTop);
    SetBottomMargin(env->m_pageBottom);
  }
  // This has to follow the margins, as the cursor starts at the top left corner they leave. The
  // extent starts as a single point there and WriteCell widens it.
  m_cursorX = GetLeftMargin();
  m_cursorY = GetTopMargin();
  m_extentLeft = m_extentRight = m_cursorX;
  m_extentTop = m_extentBottom = m_cursorY;
}

// Margins belong to a page, not to the engine. The getters and setters here work on the insert
// page, so the values can change after SetCurrentPage or NewPage. Without a document the getters
// answer 0 and the setters do nothing.
int CLytReportEngineVPE::GetLeftMargin() {
  return m_document ? m_document->GetEditor().GetPage(m_document->GetInsertPage())->m_marginLeft : 0;
}
int CLytReportEngineVPE::GetRightMargin() {
  return m_document ? m_document->GetEditor().GetPage(m_document->GetInsertPage())->m_marginRight : 0;
}
int CLytReportEngineVPE::GetTopMargin() {
  return m_document ? m_document->GetEditor().GetPage(m_document->GetInsertPage())->m_marginTop : 0;
}
int CLytReportEngineVPE::GetBottomMargin() {
  return m_document ? m_document->GetEditor().GetPage(m_document->GetInsertPage())->m_marginBottom : 0;
}
void CLytReportEngineVPE::SetLeftMargin(int v) {
  if (m_document) m_document->SetPageLeftMargin(v, m_document->GetInsertPage());
}
void CLytReportEngineVPE::SetRightMargin(int v) {
  if (m_document) m_document->SetPageRightMargin(v, m_document->GetInsertPage());
}
void CLytReportEngineVPE::SetTopMargin(int v) {
  if (m_document) m_document->SetPageTopMargin(v, m_document->GetInsertPage());
}
void CLytReportEngineVPE::SetBottomMargin(int v) {
  if (m_document) m_document->SetPageBottomMargin(v, m_document->GetInsertPage());
}
// Here every value but 2 means portrait, whereas BeginReport takes every value but 1 as landscape;
// 0 therefore gives a different result in each.
void CLytReportEngineVPE::SetPageOrientation(int orientation) {
  if (m_document) m_document->SetPageOrientation(orientation == 2 ? 2 : 1);
}
int CLytReportEngineVPE::GetPageWidth() { return m_document ? m_document->GetPageWidth() : 0; }
int CLytReportEngineVPE::GetPageHeight() { return m_document ? m_document->GetPageHeight() : 0; }

// Answers the y at which writing resumes, read after the break so that it is the new page's own
// margin.
int CLytReportEngineVPE::NewPage() {
  if (!m_document) return 0;
  m_document->PageBreak();
  ResetCursor();
  return GetTopMargin();
}

// The page written to and the page shown are separate: this pair moves and reads the insert page,
// ShowPage and GetDisplayedPage the one on view.
bool CLytReportEngineVPE::SetCurrentPage(int n) { return m_document && m_document->SetInsertPage(n); }
int CLytReportEngineVPE::GetCurrentPage() { return m_document ? m_document->GetInsertPage() : 0; }
bool CLytReportEngineVPE::ShowPage(int n) { return m_document && m_document->GotoPage(n); }
int CLytReportEngineVPE::GetDisplayedPage() { return m_document ? m_document->GetShownPage() : 0; }
int CLytReportEngineVPE::GetPageCount() { return m_document ? m_document->GetPageCount() : 0; }

// Has the document lay out the text without drawing it, using the document's present font, so the
// wanted context must be applied first. A leading part in square brackets is kept apart from the
// body, and an empty body is measured as X: "[p]" is measured as "[p]X" and an empty text as "X",
// which keeps the height of a blank line.
CSize CLytReportEngineVPE::Render(const CString& text, bool boxed) {
  if (!m_document) return CSize(0, 0);
  CString prefix, body = text;
  if (!text.IsEmpty() && text[0] == '[') {
    const int close = text.Find(']');
    // An opening bracket that is never closed is ordinary text, and the whole string stays in the
    // body.
    if (close >= 0) {
      prefix = text.Left(close + 1);
      body = text.Mid(close + 1);
    }
  }
  if (body.IsEmpty()) body = "X";
  if (boxed) m_document->RenderBoxText(prefix + body);
  else m_document->RenderText(prefix + body);
  // These positions describe the latest rendering, so they have to be read before anything else is
  // rendered.
  return CSize(m_document->ResolvePosition(RENDERWIDTH), m_document->ResolvePosition(RENDERHEIGHT));
}

CSize CLytReportEngineVPE::MeasureText(const CString& text) { return Render(text.IsEmpty() ? "X" : text, false); }
int CLytReportEngineVPE::GetTextHeight(const CString& text) { return Render(text, false).cy; }
int CLytReportEngineVPE::GetTextWidth(const CString& text) { return Render(text, false).cx; }
int CLytReportEngineVPE::GetBoxTextHeight(const CString& text) { return Render(text, true).cy; }
int CLytReportEngineVPE::GetBoxTextWidth(const CString& text) { return Render(text, true).cx; }

// Copies the drawing settings into the document's context: all of them when `from` is null,
// otherwise only those in which `c` differs from `from`. The comparison is with `from`, not with
// the document, so a value set directly on the document survives until that setting changes.
// Border, spacing, vertical alignment and object type are not copied; WriteCell and WriteTextRules
// read them from the engine's own context.
void CLytReportEngineVPE::Transfer(const CLytContext& c, const CLytContext* from) {
  if (!m_document) return;
  CLytContext& d = m_document->Context();
  auto differs = [from](auto CLytContext::*member, const CLytContext& now) {
    return !from || from->*member != now.*member;
  };
  if (differs(&CLytContext::m_fontName, c)) d.m_fontName = c.m_fontName;
  if (differs(&CLytContext::m_fontSize, c)) d.m_fontSize = c.m_fontSize;
  if (differs(&CLytContext::m_bold, c)) d.m_bold = c.m_bold;
  if (differs(&CLytContext::m_italic, c)) d.m_italic = c.m_italic;
  if (differs(&CLytContext::m_underline, c)) d.m_underline = c.m_underline;
  if (differs(&CLytContext::m_rotation, c)) d.m_rotation = c.m_rotation;
  if (differs(&CLytContext::m_penSize, c)) d.m_penSize = c.m_penSize;
  if (differs(&CLytContext::m_penStyle, c)) d.m_penStyle = c.m_penStyle;
  if (differs(&CLytContext::m_penColor, c)) d.m_penColor = c.m_penColor;
  if (differs(&CLytContext::m_hatchStyle, c)) d.m_hatchStyle = c.m_hatchStyle;
  if (differs(&CLytContext::m_hatchColor, c)) d.m_hatchColor = c.m_hatchColor;
  if (differs(&CLytContext::m_bkColor, c)) d.m_bkColor = c.m_bkColor;
  if (differs(&CLytContext::m_gradientStart, c)) d.m_gradientStart = c.m_gradientStart;
  if (differs(&CLytContext::m_gradientEnd, c)) d.m_gradientEnd = c.m_gradientEnd;
  if (differs(&CLytContext::m_bkMode, c)) {
    const char m = c.m_bkMode;
    // Letters other than the four listed become 'T' for the document, and below an unknown
    // alignment becomes 'L'. The engine's context keeps the original letter.
    d.m_bkMode = m == 'E' || m == 'L' || m == 'R' || m == 'S' ? m : 'T';
  }
  if (differs(&CLytContext::m_textColor, c)) d.m_textColor = c.m_textColor;
  if (differs(&CLytContext::m_hAlign, c)) {
    const char a = c.m_hAlign;
    d.m_hAlign = a == 'C' || a == 'J' || a == 'R' ? a : 'L';
  }
}

// Sends the full context, whatever was set before, which brings the document back in step with the
// engine.
void CLytReportEngineVPE::SetContext(const CLytContext& context) {
  CLytReportEngine::SetContext(context);
  Transfer(m_context, nullptr);
}

void CLytReportEngineVPE::ApplyContext(const CLytContext& context) {
  // The transfer must come first, as it compares the new context with the old one still in
  // m_context. After SetContext the two would be equal and nothing would be sent.
  Transfer(context, &m_context);
  CLytReportEngine::SetContext(context);
}

void CLytReportEngineVPE::ClearPen() {
  CLytReportEngine::ClearPen();
  if (m_document) m_document->Context().m_penSize = 0;
}
// This setter and those after it for pen, font and background change both the engine's context and
// the document's. ApplyContext relies on that: it sends only what differs from the engine's copy.
void CLytReportEngineVPE::SetPen(int size, int style, COLORREF colour) {
  CLytReportEngine::SetPen(size, style, colour);
  if (m_document) m_document->SetPen(size, style, colour);
}
void CLytReportEngineVPE::SetPenColour(COLORREF colour) {
  CLytReportEngine::SetPenColour(colour);
  if (m_document) m_document->Context().m_penColor = colour;
}
void CLytReportEngineVPE::SetPenSize(int size) {
  CLytReportEngine::SetPenSize(size);
  if (m_document) m_document->Context().m_penSize = size;
}
void CLytReportEngineVPE::SetPenStyle(int style) {
  CLytReportEngine::SetPenStyle(style);
  if (m_document) m_document->Context().m_penStyle = style;
}
void CLytReportEngineVPE::SetFont(const CString& name, int size) {
  CLytReportEngine::SetFont(name, size);
  if (m_document) m_document->SetFont(name, size);
}
void CLytReportEngineVPE::ApplyLabelFlag() {
  if (m_document) m_document->GetEditor().ApplyLabelFlagToAll();
}
int CLytReportEngineVPE::GetObjectCount() {
  return m_document ? m_document->GetEditor().GetPage(m_document->GetInsertPage())->GetSize() : 0;
}
void CLytReportEngineVPE::NotifyObjects(int first) {
  if (m_document) m_document->GetEditor().NotifyObjectsFrom(first);
}
int CLytReportEngineVPE::GetMaxRight(int first, int last) {
  return m_document ? m_document->GetEditor().GetMaxRight(first, last) : 0;
}
void CLytReportEngineVPE::SetBkMode(char mode) {
  CLytReportEngine::SetBkMode(mode);
  if (m_document) m_document->Context().m_bkMode = mode == 'E' || mode == 'L' || mode == 'R' || mode == 'S' ? mode : 'T';
}
void CLytReportEngineVPE::SetBkColour(COLORREF colour) {
  CLytReportEngine::SetBkColour(colour);
  if (m_document) m_document->SetBkColor(colour);
}

HWND CLytReportEngineVPE::GetWindow() { return m_document ? m_document->m_hWnd : nullptr; }

// Answers true if the message was one that asks to stop, whatever the user then replied; the
// decision itself is left in m_active, which turns false on Yes. Messages for other windows, or
// arriving when no run is active, are left alone.
bool CLytReportEngineVPE::AskCancel(const MSG* msg) {
  if (!m_active || !msg || !m_document || !m_document->m_hWnd || msg->hwnd != m_document->m_hWnd) return false;
  const bool escape = (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->wParam == VK_ESCAPE;
  // Besides Escape, closing or destroying the window and pressing the mouse on its frame or title
  // bar bring up the question.
  if (!escape && msg->message != WM_DESTROY && msg->message != WM_CLOSE && msg->message != WM_NCLBUTTONDOWN)
    return false;
  // The second button, No, is the default, so pressing Enter by accident lets the run go on.
  if (m_document->MessageBox("Voulez vous stopper cette édition ?"_w, "Confirmation Annulation",
                             MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
    m_active = false;
  return true;
}

void CLytReportEngineVPE::Show() {
  // A document opened without a window has no handle, and there is nothing to show.
  if (!m_document || !m_document->m_hWnd) return;
  m_document->ShowWindow(SW_SHOW);
  m_document->RedrawWindow();
  m_document->GetEditor().RedrawWindow();
}

void CLytReportEngineVPE::Print(int option) {
  if (!m_document) return;
  m_document->Print(option != 0);
  // An error replaces m_error, but a successful print does not clear an earlier one.
  if (!m_document->GetLastError().IsEmpty()) m_error = m_document->GetLastError();
}

// The document is closed by the call whether or not the PDF was written, so the pointer is dropped
// in both cases and must not be used again. Without a document the answer is true and nothing is
// written.
bool CLytReportEngineVPE::SavePdf(const CString& path) {
  if (!m_document) return true;
  const bool written = DocWritePdfAndClose(m_document, path) == 1;
  if (!written) m_error = "Ecriture du fichier PDF "_w + path + " Impossible !";
  m_document = nullptr;
  return written;
}

void CLytReportEngineVPE::SetRotation(int angle) {
  if (m_document) m_document->SetRotation(angle);
}

int CLytReportEngineVPE::WriteCell(int x, int y, int x2, int y2, const CString& text, const CString& name) {
  if (m_measuring) return 0;
  if (!m_document) return 0;
  m_document->SetSection(name);
  // The corners are adjusted in place, so the height is worked out only afterwards.
  AdjustRect(x, y, x2, y2);
  int h = y2 - y;
  const CLytContext& c = m_context;
  switch (c.m_objectType) {
    case 2: {
      // A picture, the text its file: never framed.
      const int pen = m_document->Context().m_penSize;
      // The frame is switched off through the document's pen alone and the saved size put back
      // after drawing, so the engine's context is not disturbed.
      if (c.m_penSize > 0) m_document->Context().m_penSize = 0;
      // An edge at or above LYT_AUTO is open. With a fixed bottom the picture goes into the given
      // rectangle; with both edges open it takes its own size; with only the bottom open the width
      // is given and the bottom comes back from the drawing call.
      if (y2 < LYT_AUTO) {
        m_document->SetPictureFit(ADJUST_PICTURE_HEIGHT);
        DocPicture(m_document, x, y, x2, y2, text);
      } else if (x2 >= LYT_AUTO) {
        m_document->SetPictureFit(ADJUST_PICTURE_ALL);
        y2 = DocPicture(m_document, x, y, FREE, FREE, text);
        h = y2 - y;
      } else {
        m_document->SetPictureFit(ADJUST_PICTURE_HEIGHT);
        y2 = DocPicture(m_document, x, y, x2, FREE, text);
        h = y2 - y;
      }
      m_document->Context().m_penSize = pen;
      break;
    }
    case 3: m_document->Line(x, y, x2, y2); break;
    // These types draw nothing, but their rectangle still counts in the extent below.
    case 5:
    case 6:
    case 7: break;
    // A page break has no rectangle of its own, so it returns before the extent is touched.
    case 8:
      if (m_report) m_report->NewPage();
      return 0;
    // y2 is passed by reference: an open bottom comes back as the real one, and the test below can
    // then accept it.
    default: h = WriteTextRules(x, y, x2, y2, text, h); break;
  }
  // Absolute writes, such as page numbers, and cells whose right edge is still open leave the last
  // rectangle and the extent unchanged. Otherwise the extent grows to hold both: cells from 100 to
  // 300 and from 250 to 500 give 100 to 500.
  if (m_relative && x2 < LYT_AUTO && y2 < LYT_AUTO) {
    m_lastLeft = x;
    m_lastRight = x2;
    m_lastTop = y;
    m_lastBottom = y2;
    m_extentLeft = std::min(m_extentLeft, x);
    m_extentRight = std::max(m_extentRight, x2);
    m_extentTop = std::min(m_extentTop, y);
    m_extentBottom = std::max(m_extentBottom, y2);
  }
  return h;
}

// The text rules of a cell; an automatic `y2` becomes the bottom reached.
// Answers the height.
int CLytReportEngineVPE::WriteTextRules(int x, int y, int x2, int& y2, const CString& text, int h) {
  const CLytContext& c = m_context;
  const bool all = c.m_border == 255;
  const int ix = all ? c.m_borderSpacingX : c.m_spacingX;
  const int iy = all ? c.m_borderSpacingY : c.m_spacingY;
  // A frame needs both a border and a pen; with either missing the text is written without a box.
  const bool boxed = c.m_border != 0 && c.m_penSize > 0;
  const bool autoBottom = y2 >= LYT_AUTO;
  if (c.m_vAlign == 'T') {
    const int right = x2 >= LYT_AUTO ? GetPageWidth() - GetRightMargin() : x2;
    if (!autoBottom) {
      // The box call takes the outer rectangle, while plain text has its spacing taken off here by
      // hand.
      if (boxed) DocWriteBox(m_document, x, y, right, y2, text);
      else DocWrite(m_document, x + ix, y + iy, right - ix, y2 - iy, text);
    } else {
      // Plain text ends at its last line, so the lower spacing is added to make the height cover
      // the whole cell. With y 100, spacing 5 and a text 40 high, writing runs from 105 to 145 and
      // the bottom is 150, a height of 50.
      const int bottom = boxed ? DocWriteBox(m_document, x, y, right, FREE, text)
                               : DocWrite(m_document, x + ix, y + iy, right - ix, FREE, text) + iy;
      h = bottom - y;
      y2 = bottom;
    }
    return h;
  }
  if (autoBottom) {
    h = Render(text, boxed).cy;
    y2 = y + h;
  }
  // A separate copy, because it may be reduced below for the text while y2 must keep the true
  // bottom for the caller.
  int bottom = y2;
  const int right = x2 >= LYT_AUTO ? x + Render(text, boxed).cx : x2;
  // The box is drawn before the text so that its background does not cover the letters.
  if (boxed) m_document->Box(x, y, right, bottom);
  const int t = GetTextHeight(text);
  int top;
  if (c.m_vAlign == 'C') {
    // Centres the text between the edges: y 100, bottom 160 and a text height of 20 give a top of
    // 120. With a frame the text rectangle then becomes 121 to 157.
    top = y + ((bottom - t) - y) / 2;
    if (c.m_border != 0 && c.m_penSize > 0) {
      top += 1;
      bottom -= 3;
    }
  } else {
    // Vertical alignments other than 'T' and 'C' set the text at the bottom, above the spacing:
    // bottom 160, text height 20 and spacing 5 give 135.
    top = bottom - t - iy;
  }
  // The right spacing is taken off only where the text could touch a frame or is set against the
  // right edge; other text may run up to the edge itself.
  if (boxed || c.m_hAlign == 'R') DocWrite(m_document, x + ix, top, right - ix, bottom, text);
  else DocWrite(m_document, x + ix, top, right, bottom, text);
  return h;
}
