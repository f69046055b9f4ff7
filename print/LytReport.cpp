// The layout-report runner and what every output engine shares: the
// cursor, the page fit and the contexts.
#include "print/LytReport.h"

#include "platform/window/Window.h"
#include "print/ReportPreviewDialog.h"

namespace {

// Thrown by the checks when the run must stop; only Run catches it.
struct LytReportStop {};

// The wait cursor for a scope.
class WaitCursor {
 public:
  // SetCursor answers the cursor it replaces. The destructor puts that one back however Run is
  // left, by a return or an exception.
  WaitCursor() : m_previous(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(m_previous); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR m_previous;
};

}  // namespace

// ------------------------------------------------------------ the engine

CLytReportEngine::CLytReportEngine() = default;
CLytReportEngine::~CLytReportEngine() = default;

// Only what the environment really gives replaces the engine's own values, so an empty title or
// file name keeps the earlier one. m_keepDocument is the exception: it is taken whenever there is
// an environment.
bool CLytReportEngine::Open(CLytReportEnv* env) {
  if (env) {
    if (env->m_parent) m_parent = env->m_parent;
    if (env->m_app) m_app = env->m_app;
    if (!env->m_title.IsEmpty()) m_title = env->m_title;
    if (!env->m_outputFile.IsEmpty()) m_outputFile = env->m_outputFile;
    m_keepDocument = env->m_preview;
  }
  return true;
}

void CLytReportEngine::ResetCursor() {
  m_cursorX = GetLeftMargin();
  m_cursorY = GetTopMargin();
  m_extentLeft = m_extentRight = m_lastLeft = m_lastRight = m_cursorX;
  m_extentTop = m_extentBottom = m_lastTop = m_lastBottom = m_cursorY;
}

// An empty filter lets every band through; otherwise the name must match an entry exactly.
bool CLytReportEngine::PassesFilter(const CString& name) const {
  if (m_bandFilter.GetSize() == 0) return true;
  for (int i = 0; i < m_bandFilter.GetSize(); ++i)
    if (m_bandFilter[i] == name) return true;
  return false;
}

// The order matters: a negative edge is first turned into a position from the unshifted x or y,
// then the cursor moves both. With the cursor at 100, x = 50 and x2 = -200 give x2 = 250, then 150
// and 350.
void CLytReportEngine::AdjustRect(int& x, int& y, int& x2, int& y2) {
  if (x2 < 0) x2 = HoldToInt(static_cast<long long>(x) - x2);
  if (y2 < 0) y2 = HoldToInt(static_cast<long long>(y) - y2);
  if (m_relative) {
    x = HoldToInt(static_cast<long long>(x) + m_cursorX);
    y = HoldToInt(static_cast<long long>(y) + m_cursorY);
    // LYT_AUTO and LYT_MARGIN are marks, not positions, so they must not be shifted. LYT_AUTO
    // leaves this method unchanged, for the caller to resolve.
    if (x2 < LYT_AUTO) x2 = HoldToInt(static_cast<long long>(x2) + m_cursorX);
    if (y2 < LYT_AUTO) y2 = HoldToInt(static_cast<long long>(y2) + m_cursorY);
  }
  if (x2 == LYT_MARGIN) x2 = GetPageWidth() - GetRightMargin();
  if (y2 == LYT_MARGIN) y2 = GetPageHeight() - GetBottomMargin();
}

CString CLytReportEngine::GetReportTitle(CLytReport* report) {
  return report && report->GetEngine() ? report->GetEngine()->m_title : CString();
}

int CLytReportEngine::WriteWithContext(int x, int y, int x2, int y2, const CString& text, const CString& name,
                                       const CLytContext& context, bool restore) {
  // Copied before the new context overwrites m_context. Without restore, the new context stays in
  // force for the cells that follow.
  CLytContext saved(m_context);
  ApplyContext(context);
  const int h = WriteCell(x, y, x2, y2, text, name);
  if (restore) ApplyContext(saved);
  return h;
}

int CLytReportEngine::WriteText(int x, int y, int x2, int y2, const CString& text, const CString& name,
                                int objectType, bool bordered, char vAlign) {
  CString body = text;
  CString prefix;
  // A leading "[...]" is a style and is not printed: "[N]Total" writes "Total" with the style N.
  // Without a closing bracket the whole text is printed as it is.
  if (!text.IsEmpty() && text[0] == '[') {
    const int close = text.Find(']');
    if (close >= 0) {
      prefix = text.Left(close + 1);
      body = text.Mid(close + 1);
    }
  }
  CLytContext copy(m_context);
  bool restore = false;
  if (!prefix.IsEmpty()) {
    CString style = prefix;
    style.Replace('[', ' ');
    style.Replace(']', ' ');
    copy.ParseStyle(style);
    // The added spaces make N match only as a separate word. With it the former context comes back
    // after the cell; without it, or without any prefix, the style, object type, border and
    // vertical alignment stay for the next cells.
    restore = (CString(" ") + style + " ").Find(" N ") >= 0;
  }
  copy.m_objectType = static_cast<BYTE>(objectType);
  copy.m_border = bordered ? 255 : 0;
  copy.m_vAlign = vAlign;
  return WriteWithContext(x, y, x2, y2, body, name, copy, restore);
}

// Unlike WriteText, the style here holds for this one cell.
int CLytReportEngine::WriteStyle(int x, int y, int x2, int y2, const CString& text, const CString& name,
                                 const CString& style) {
  CLytContext copy(m_context);
  copy.ParseStyle(style);
  return WriteWithContext(x, y, x2, y2, text, name, copy, true);
}

// Asks before anything is written. On a page of 2970 with a bottom margin of 100 and a reserve of
// 150 the limit is 2720: at 2600 a height of 120 still fits, 121 does not.
bool CLytReportEngine::Need(int height, int reserve) {
  if (m_measuring) return false;
  return static_cast<long long>(m_cursorY) + height > static_cast<long long>(GetPageHeight()) - reserve - GetBottomMargin();
}

bool CLytReportEngine::NewLine(int height, int reserve) {
  m_cursorY = HoldToInt(static_cast<long long>(m_cursorY) + height);
  // The extent grows even while measuring; that is how StartPage learns the height of the trailer.
  m_extentBottom = std::max(m_extentBottom, m_cursorY);
  if (m_measuring) return false;
  return static_cast<long long>(m_cursorY) > static_cast<long long>(GetPageHeight()) - reserve - GetBottomMargin();
}

void CLytReportEngine::SetContext(const CLytContext& context) { context.CopyTo(m_context); }

void CLytReportEngine::SetStyle(const CString& style) { SetContext(CLytContext(style.GetString())); }

// An unknown name answers false and leaves the current context as it was.
bool CLytReportEngine::RestoreContext(const CString& name) {
  auto it = m_named.find(name.str());
  if (it == m_named.end()) return false;
  CLytContext copy(*it->second);
  ApplyContext(copy);
  return true;
}

bool CLytReportEngine::SaveContext(const CString& name) {
  auto& slot = m_named[name.str()];
  if (slot) m_context.CopyTo(*slot);
  else slot = std::make_unique<CLytContext>(m_context);
  return true;
}

void CLytReportEngine::ApplyContext(const CLytContext& context) { SetContext(context); }
// Only the size goes to zero; the pen's style and colour are kept.
void CLytReportEngine::ClearPen() { m_context.m_penSize = 0; }
void CLytReportEngine::SetPen(int size, int style, COLORREF colour) {
  m_context.m_penSize = size;
  m_context.m_penStyle = style;
  m_context.m_penColor = colour;
}
void CLytReportEngine::SetPenColour(COLORREF colour) { m_context.m_penColor = colour; }
void CLytReportEngine::SetPenSize(int size) { m_context.m_penSize = size; }
void CLytReportEngine::SetPenStyle(int style) { m_context.m_penStyle = style; }
void CLytReportEngine::SetFont(const CString& name, int size) {
  m_context.m_fontName = name;
  m_context.m_fontSize = size;
}
void CLytReportEngine::SetBkMode(char mode) { m_context.m_bkMode = mode; }
void CLytReportEngine::SetBkColour(COLORREF colour) { m_context.m_bkColor = colour; }

// ------------------------------------------------------------ the runner

CLytReport::CLytReport() = default;

CLytReport::~CLytReport() {
  if (m_engine && !m_engine->m_keptElsewhere) delete m_engine;
  m_engine = nullptr;
  m_rowHandlers.RemoveAll();
}

void CLytReport::SetEngine(CLytReportEngine* engine) {
  // Setting the same engine again must not delete it, and an engine kept elsewhere belongs to
  // someone else.
  if (m_engine && m_engine != engine && !m_engine->m_keptElsewhere) delete m_engine;
  m_engine = engine;
  if (m_engine) m_engine->m_report = this;
}

CLytReportEngine* CLytReport::MakeEngine(CLytReportEnv* env) {
  // No environment counts as kind 255, which falls to the preview engine like any kind not listed.
  const int kind = env ? env->m_outputKind : 255;
  switch (kind) {
    case LYT_OUTPUT_HTML: return new CLytReportEngineHTML;
    case LYT_OUTPUT_XLS: return new CLytReportEngineXLS;
    case LYT_OUTPUT_TEXT: {
      auto* text = new CLytReportEngineASCII;
      text->m_separator = env->m_separator ? CString(&env->m_separator, 1) : CString();
      return text;
    }
    default: return new CLytReportEngineVPE;
  }
}

void CLytReport::RunRowHandlers() {
  for (int i = 0; i < m_rowHandlers.GetSize(); ++i) {
    m_currentHandler = m_rowHandlers[i];
    m_currentHandler->Call(this);
    // Counted after the call, so a handler sees 0 in m_calls during its first one.
    ++m_currentHandler->m_calls;
  }
  m_currentHandler = nullptr;
}

void CLytReport::BeforeRun() {
  if (m_engine) m_engine->ShowBusy();
}

void CLytReport::Finish() {
  if (!m_engine) return;
  m_engine->ShowReady();
  m_engine->Show();
}

void CLytReport::PumpMessages() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // A swallowed message ends the pumping; the others stay queued for the next call.
    if (m_engine && m_engine->AskCancel(&msg)) return;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void CLytReport::Check() {
  PumpMessages();
  // Run alone catches LytReportStop, hence the test of m_running: outside a run, an inactive
  // engine must not throw.
  if (m_running && m_engine && !m_engine->m_active) throw LytReportStop{};
}

bool CLytReport::Need(int height) {
  Check();
  // A trailer height below zero means not measured yet, and reserves nothing.
  if (m_engine->Need(height, m_trailerHeight < 0 ? 0 : m_trailerHeight)) {
    NewPage();
    return true;
  }
  return false;
}

bool CLytReport::NewLine(int height, bool newPageWhenFull) {
  Check();
  if (m_engine->NewLine(height, m_trailerHeight < 0 ? 0 : m_trailerHeight)) {
    // The answer is true even when no page is started, so that the caller can break the page
    // itself.
    if (newPageWhenFull) NewPage();
    return true;
  }
  return false;
}

int CLytReport::WriteStyle(int x, int y, int x2, int y2, const CString& text, const CString& name,
                           const CString& style) {
  Check();
  return m_engine->WriteStyle(x, y, x2, y2, text, name, style);
}

void CLytReport::StartPage() {
  auto reset = [this] {
    m_engine->m_cursorX = m_engine->GetLeftMargin();
    m_engine->m_cursorY = m_engine->GetTopMargin();
    m_engine->m_extentLeft = m_engine->m_extentRight = m_engine->m_cursorX;
    m_engine->m_extentTop = m_engine->m_extentBottom = m_engine->m_cursorY;
  };
  Check();
  reset();
  // With m_keepTrailerHeight the trailer is measured once and the height serves every later page;
  // otherwise it is measured again on each.
  if (m_keepTrailerHeight && m_trailerHeight >= 0) return;
  const int saved = m_trailerHeight;
  // The trailer is run once only to learn its height. Need and NewLine answer false meanwhile, so
  // the trial can't break the page.
  m_engine->m_measuring = true;
  try {
    m_trailerHeight = 0;
    PageTrailer();
  } catch (...) {
    m_engine->m_measuring = false;
    m_trailerHeight = saved < 0 ? 0 : saved;
    throw;
  }
  m_engine->m_measuring = false;
  // A trailer that advances twice by 50 from a top margin of 100 ends at 200, a height of 100.
  m_trailerHeight = m_engine->m_extentBottom - m_engine->m_extentTop;
  Check();
  // The trial moved the cursor and the extents, so the page starts again from its margins.
  reset();
}

void CLytReport::PrintTrailer() {
  const CString band = m_bandName;
  m_bandName = "Trailer";
  Check();
  m_engine->m_cursorX = m_engine->GetLeftMargin();
  Check();
  // The trailer ends at the bottom margin: 2970 - 100 - 100 puts a trailer of 100 at 2770.
  m_engine->m_cursorY = m_engine->GetPageHeight() - m_trailerHeight - m_engine->GetBottomMargin();
  const int height = m_trailerHeight;
  // The trailer now fills the space kept for it. Were the reserve left in place, its own lines
  // would pass the limit and NewPage would call the trailer again.
  m_trailerHeight = 0;
  try {
    PageTrailer();
  } catch (...) {
    m_trailerHeight = height;
    m_bandName = band;
    throw;
  }
  m_trailerHeight = height;
  m_bandName = band;
}

// The trailer must come first, while the page being left is still current. The band name is put
// back after the header, so that the band that caused the break goes on under its own name.
void CLytReport::NewPage() {
  PrintTrailer();
  Check();
  m_engine->NewPage();
  Check();
  // A run never goes past 5000 pages: the 5000th is started and stays empty.
  if (m_engine->GetCurrentPage() >= 5000) m_engine->m_active = false;
  StartPage();
  const CString band = m_bandName;
  m_bandName = "Header";
  Header();
  m_bandName = band;
}

bool CLytReport::Run(CLytReportEnv* env) {
  m_error.Empty();
  // A refusal by Prepare is not an error: nothing runs and the answer is true.
  if (!Prepare(env)) return true;
  WaitCursor wait;
  // An engine set beforehand is used as it stands, without Open.
  if (!m_engine) {
    SetEngine(MakeEngine(env));
    m_engine->Open(env);
  }
  m_engine->BeginReport(env);
  m_engine->m_active = true;
  BeforeRun();
  // BeforeRun can clear the flag; then no pass, Finish, printing or PDF takes place.
  if (m_engine->m_active) {
    m_running = true;
    m_inLastRow = false;
    try {
      StartPage();
      m_bandName = "Header";
      Header();
      m_bandName = "EveryRow";
      EveryRow();
      m_bandName = "LastRow";
      m_inLastRow = true;
      LastRow();
      // NewPage prints the trailer only of a page being left, so the last page needs its own.
      PrintTrailer();
    } catch (const LytReportStop&) {
      // Stopped by the user or the page limit: what was printed stays.
    }
    // Cleared before Finish, because a stop thrown from here on would find no handler.
    m_running = false;
    Finish();
    m_engine->m_active = false;
    if (env && !env->m_preview) m_engine->Print(env->m_printOption != 0 ? 1 : 0);
    if (env && !env->m_pdfFile.IsEmpty() && !m_engine->SavePdf(env->m_pdfFile)) m_error = m_engine->GetError();
  }
  // A failed SavePdf has already given its reason; otherwise an error the engine met during the
  // run is taken over.
  if (m_error.IsEmpty()) m_error = m_engine->GetError();
  return m_error.IsEmpty();
}
