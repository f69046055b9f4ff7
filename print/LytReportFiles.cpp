// The file engines: delimited text, an HTML page of tables and a workbook.
// A report run into them is one endless page: nothing is measured, no page
// ever breaks and the user cannot cancel. A file that cannot be written is
// reported to the caller (the run answers false) and nothing is opened.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Shell.h"
#include "platform/cp1252.h"
#include "platform/window/Window.h"
#include "print/CellText.h"
#include "print/LytReport.h"
#include "print/XlsWorkbook.h"

namespace {

// The file engines' wait cursor, shown from ShowBusy to ShowReady.
HCURSOR g_savedCursor = nullptr;

// There is one saved cursor for all engines, so on and off must alternate. A second on before the
// off would save the wait cursor itself and later restore that.
void BusyCursor(bool on) {
  if (on) g_savedCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  else SetCursor(g_savedCursor);
}

// What the text engines take from the environment.
void TakeEnvironment(CLytReportEngine& engine, CLytReportEnv* env) {
  // A null environment leaves the engine as it is, and a null or empty value does not overwrite
  // what the engine already holds. Band filters are added to those already present, not put in
  // their place.
  if (!env) return;
  if (env->m_parent) engine.m_parent = env->m_parent;
  if (env->m_app) engine.m_app = env->m_app;
  if (!env->m_title.IsEmpty()) engine.m_title = env->m_title;
  if (!env->m_outputFile.IsEmpty()) engine.m_outputFile = env->m_outputFile;
  for (int i = 0; i < env->m_bandFilter.GetSize(); ++i) engine.m_bandFilter.Add(env->m_bandFilter[i]);
}

}  // namespace

// ------------------------------------------------------------------ text

CLytReportEngineASCII::CLytReportEngineASCII() { m_kind = LYT_OUTPUT_TEXT; }

CLytReportEngineASCII::~CLytReportEngineASCII() {
  // Inside a destructor a virtual call stays in this class, so the OpenResult reached through
  // Close is the text one.
  if (m_open) CLytReportEngineASCII::Close();
}

bool CLytReportEngineASCII::Open(CLytReportEnv* env) {
  // The environment comes first because it can name the output file; the default name applies only
  // if neither it nor the engine gave one.
  TakeEnvironment(*this, env);
  if (m_outputFile.IsEmpty()) m_outputFile = "\\Edition.txt";
  m_error.Empty();
  m_writeFailed = false;
  m_writeErrno = 0;
  m_file = std::make_unique<KeptFile>(m_outputFile);
  m_open = m_file->IsOpen();
  if (!m_open) {
    // The reason is read from the file object before that object is released on the next line.
    m_error = "Création du fichier "_w + m_outputFile + " Impossible ! (" + m_file->Error() + ")";
    m_file.reset();
  }
  return m_open;
}

// Takes text with bare \n line ends and writes \r\n, so "a\nb" goes out as four bytes. After the
// first failed write the later ones are dropped, and errno is saved at once because later library
// calls may change it. FinishFile reports the failure.
void CLytReportEngineASCII::Write(const CString& text) {
  if (!m_file || m_writeFailed) return;
  std::string bytes;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == '\n') bytes += '\r';
    bytes += text[i];
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), m_file->Stream()) != bytes.size()) {
    m_writeFailed = true;
    m_writeErrno = errno;
  }
}

bool CLytReportEngineASCII::FinishFile() {
  if (!m_open) return false;
  // Commit is skipped once a write has failed, so an incomplete text is not committed.
  const bool written = !m_writeFailed && m_file->Commit();
  // The reason must be taken before m_file is reset, and a write failure takes precedence over the
  // file's own error.
  const CString reason = m_writeFailed ? CString(std::strerror(m_writeErrno)) : m_file->Error();
  m_file.reset();
  m_open = false;
  if (!written) {
    m_error = "Ecriture du fichier "_w + m_outputFile + " Impossible ! (" + reason + ")";
    return false;
  }
  return true;
}

void CLytReportEngineASCII::OpenResult() { ShowWrittenFile(m_outputFile, "Editions ..."); }

bool CLytReportEngineASCII::Close() {
  if (!FinishFile()) return false;
  OpenResult();
  return true;
}

void CLytReportEngineASCII::ShowBusy() { BusyCursor(true); }

// The end of the busy phase is also what finishes the file and opens it. The answer of Close is
// dropped here; a failure leaves its text in m_error.
void CLytReportEngineASCII::ShowReady() {
  Close();
  BusyCursor(false);
}

int CLytReportEngineASCII::WriteCell(int, int, int, int, const CString& text, const CString& name) {
  if (m_measuring) return 0;
  // The band is noted before the filter is tried, so that NewLine can tell that the last cell was
  // filtered out and leave no blank line for it.
  m_lastBand = name;
  if (!PassesFilter(name)) return 0;
  // A cell holding the separator, a quote or a line break is quoted, its
  // quotes doubled, so that a reader of the file finds the same cells.
  const bool quoted = (!m_separator.IsEmpty() && text.Find(m_separator) >= 0) || text.FindOneOf("\"\r\n") >= 0;
  // With ";" as separator, a;b is written as "a;b" and 5" as "5""".
  if (quoted) {
    CString doubled(text);
    doubled.Replace("\"", "\"\"");
    Write("\"" + doubled + "\"");
  } else {
    Write(text);
  }
  // The separator follows the last cell of a line too: cells a and b give a;b; before the line
  // end.
  Write(m_separator);
  return 1;
}

bool CLytReportEngineASCII::NewLine(int, int) {
  if (!m_measuring && PassesFilter(m_lastBand)) Write("\n");
  return false;
}

// ------------------------------------------------------------------ HTML

CLytReportEngineHTML::CLytReportEngineHTML() { m_kind = LYT_OUTPUT_HTML; }

bool CLytReportEngineHTML::Open(CLytReportEnv* env) {
  if (!CLytReportEngineASCII::Open(env)) return false;
  // The page is written in UTF-8, and says so.
  Write("<HTML><HEAD><META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n");
  Write("<TITLE>" + HtmlEscape(m_title) + "</TITLE></HEAD><BODY><TABLE>");
  m_tableOpen = true;
  m_rowOpen = false;
  // The table mode is 0 before the first cell, 1 in the title table and 2 in the data table. It
  // only moves forward until the next Open.
  m_tableMode = 0;
  return true;
}

int CLytReportEngineHTML::WriteCell(int, int, int, int, const CString& text, const CString& name) {
  if (m_measuring || !PassesFilter(name)) return 0;
  m_lastBand = name;
  CString attribute;
  if (name == "Header") {
    // The first "Header" cell uses the table that Open has already started. Once the mode is 2, a
    // later "Header" cell does not go back to a title table; it is centred in the data table.
    if (m_tableMode == 0) {
      if (!m_tableOpen) Write("<TABLE>");
      m_tableOpen = true;
      m_tableMode = 1;
    }
    attribute = " ALIGN=CENTER";
  } else {
    // The first cell of another band closes the title table and starts the data table, where
    // alignment follows the current context.
    if (m_tableMode != 2) {
      if (m_tableOpen) Write("</TABLE>");
      Write("<TABLE>");
      m_tableOpen = true;
      m_tableMode = 2;
    }
    if (m_context.m_hAlign == 'C') attribute = " ALIGN=CENTER";
    else if (m_context.m_hAlign == 'R') attribute = " ALIGN=RIGHT";
  }
  if (!m_rowOpen) {
    Write("<TR>");
    m_rowOpen = true;
  }
  if (m_tableMode == 1) Write("<TR>");
  Write("<TD" + attribute + ">");
  // Title cells are bold, and so are data cells whose name contains "::LABEL".
  const bool bold = name.Find("::LABEL") >= 0 || m_tableMode == 1;
  if (bold) Write("<b>");
  Write(HtmlEscape(text));
  if (bold) Write("</b>");
  Write("</TD>");
  if (m_tableMode == 1) Write("</TR>");
  return 1;
}

bool CLytReportEngineHTML::NewLine(int, int) {
  if (!m_measuring && PassesFilter(m_lastBand) && (m_tableMode == 1 || m_tableMode == 2)) {
    if (m_rowOpen) Write("</TR>");
    Write("<TR>");
    m_rowOpen = true;
  }
  return false;
}

bool CLytReportEngineHTML::Close() {
  if (!m_open) return false;
  // The closing tags must be written before the base Close, which commits and releases the file.
  // The m_open test above makes a second Close do nothing.
  if (m_rowOpen) Write("</TR>");
  if (m_tableOpen) Write("</TABLE>");
  Write("</BODY></HTML>");
  m_rowOpen = m_tableOpen = false;
  return CLytReportEngineASCII::Close();
}

// Tags and cell text alike pass through here, so the conversion happens in one place. The base
// then adds its \r before each \n, which is still correct on UTF-8 since no multibyte sequence
// contains that byte.
void CLytReportEngineHTML::Write(const CString& text) {
  CLytReportEngineASCII::Write(CString(cp1252::ToUtf8(text.str())));
}

void CLytReportEngineHTML::OpenResult() {
  // The browser named in the profile, run on the file without a shell;
  // the desktop's opener when none is named or it cannot be started.
  const CString browser = GetProfileString("PC", "NAVIGATOR", "IEXPLORE.EXE");
  // Answers up to 32 mean failure, as with ShellExecute. IEXPLORE.EXE, also the default, is
  // treated like no name at all, so Run is not called for it.
  if (browser.IsEmpty() || browser.CompareNoCase("IEXPLORE.EXE") == 0 || Shell::Run(browser, m_outputFile) <= 32)
    ShowWrittenFile(m_outputFile, "Editions ...");
}

// ------------------------------------------------------------- workbook

CLytReportEngineXLS::CLytReportEngineXLS() { m_kind = LYT_OUTPUT_XLS; }

CLytReportEngineXLS::~CLytReportEngineXLS() = default;

// Only an empty workbook in memory is made here. The disk is first touched when Close saves it, so
// a bad path shows up there and not in this answer.
bool CLytReportEngineXLS::Open(CLytReportEnv* env) {
  TakeEnvironment(*this, env);
  m_error.Empty();
  m_sheet = std::make_unique<CXlsWorkbook>();
  m_row = m_column = 0;
  return true;
}

// The coordinates are ignored: a cell's place in the sheet comes from the order of calls, one
// column further for each cell, while NewLine moves to the next row.
int CLytReportEngineXLS::WriteCell(int, int, int, int, const CString& text, const CString& name) {
  if (m_measuring || !PassesFilter(name)) return 0;
  m_lastBand = name;
  if (!m_sheet) return 1;
  const int align = m_context.m_hAlign == 'C'   ? CXlsWorkbook::ALIGN_CENTRE
                    : m_context.m_hAlign == 'R' ? CXlsWorkbook::ALIGN_RIGHT
                                                : CXlsWorkbook::ALIGN_GENERAL;
  PutSheetCell(*m_sheet, m_row, m_column, text, align);
  ++m_column;
  return 1;
}

bool CLytReportEngineXLS::NewLine(int, int) {
  if (!m_measuring && PassesFilter(m_lastBand)) {
    ++m_row;
    m_column = 0;
  }
  return false;
}

bool CLytReportEngineXLS::Close() {
  // The workbook is released by the first Close, whether or not it was saved, so a second call
  // answers false without writing again.
  if (!m_sheet) return false;
  CString error;
  const bool written = m_sheet->Save(m_outputFile, error);
  m_sheet.reset();
  if (!written) {
    m_error = "Création du fichier "_w + m_outputFile + " Impossible ! (" + error + ")";
    return false;
  }
  ShowWrittenFile(m_outputFile, "Editions ...");
  return true;
}
