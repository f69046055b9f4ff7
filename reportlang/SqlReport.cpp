/*
 * Runs a report from its template to its pages. Run reads the template into sections, takes the
 * settings, builds the bands, binds the parameters, then prints the rows, last row and trailer
 * into a document that is shown, printed or written as PDF. Page breaks may come in the middle of
 * a band, so the position on the page, the statement counter and the current row are members
 * shared by all these steps. m_running marks a run in progress; clearing it is how the user's
 * request to stop is passed on. Clicks and closing of the document come back later as events.
 */
#include "reportlang/SqlReport.h"

#include <algorithm>
#include <atomic>

#include "platform/Clock.h"
#include "platform/UserInterface.h"
#include "platform/window/Window.h"
#include "reportlang/Literals.h"
#include "sql/registry/SqlDriver.h"

namespace {

// Atomic, so that reports made on different threads get different numbers; the first is 1.
std::atomic<int32_t> g_reportCounter{0};

// Errors kept in memory per run, beyond which only the count grows.
constexpr size_t kMaxKeptErrors = 10000;

}  // namespace

// The band keeps ownership: the pointer dies with Clear. Names are compared exactly and the first
// match wins.
CSqlReportVariable* CSqlReportBand::FindObject(const char* name) const {
  for (const auto& o : m_objects)
    if (o->m_name == name) return o.get();
  return nullptr;
}

// The name stays, so the same band can be built again by the next run.
void CSqlReportBand::Clear() {
  m_statements.clear();
  m_objects.clear();
  m_height = m_width = 0;
}

// A band "ROW:A" carries "BEFORE_ROW:A", "HEADER_ROW:A" and "AFTER_ROW:A"; RowBandPartOf goes back
// from such a name to "ROW:A".
CSqlReportEveryRow::CSqlReportEveryRow(const char* name)
    : CSqlReportBand(name),
      m_beforeBand("BEFORE_" + CString(name)),
      m_headerBand("HEADER_" + CString(name)),
      m_afterBand("AFTER_" + CString(name)) {}

CString RowBandPartOf(const CString& bandName) {
  // The search starts at 1, so "HEADER_ROW:A" gives "ROW:A" while "ROW:A" itself, which has no
  // prefix, gives an empty text.
  const int at = bandName.Find("ROW:", 1);
  return at > 0 ? bandName.Mid(at) : CString();
}

std::vector<std::unique_ptr<CSqlReport>>& CSqlReport::CreatedReportList() {
  static std::vector<std::unique_ptr<CSqlReport>> list;
  return list;
}

CSqlReport* CSqlReport::FindCreatedReport(int32_t number) {
  for (const auto& r : CreatedReportList())
    if (r->GetNumber() == number) return r.get();
  return nullptr;
}

// The environment is copied: settings the template fills in do not reach the caller's object, and
// a null one means the defaults.
CSqlReport::CSqlReport(HWND__* parent, CSqlDriver* driver, CSqlBase* base, const char* title, bool subReport,
                       const char* info, const CSqlReportEnv* env)
    : m_number(++g_reportCounter),
      m_info(info),
      m_subReport(subReport ? 1 : 0),
      m_title(title),
      m_parent(parent),
      m_driver(driver),
      m_base(base),
      m_env(env ? std::make_unique<CSqlReportEnv>(*env) : std::make_unique<CSqlReportEnv>()) {
  ReportFunctionTable();
}

CSqlReport::~CSqlReport() {
  // The document outlives the report; its later events go nowhere.
  if (m_document) m_document->SetEvents(nullptr);
  Reset();
  // Reset leaves the parameters alone, as Run calls it before binding them again; only here are
  // they dropped.
  m_parameters.RemoveAll();
}

// Null without a driver, or when the driver has no current engine; callers must test it.
CSqlEngine* CSqlReport::GetEngine() const { return m_driver ? m_driver->GetCurrentEngine() : nullptr; }

[[gnu::hot]] const CSqlReport::TablesOfName& CSqlReport::TablesNamed(const char* name) const {
  // Fields are read by table name for every row: the last names looked up
  // keep their tables while neither set of tables changes.
  const uint64_t outside = m_base ? m_base->GetGeneration() : 0, own = m_ownTables.GetGeneration();
  if (!name) name = "";
  // An entry holds good only while both generations match, so every change to either set of tables
  // must move its generation. Absent tables are remembered as well, as null.
  for (TablesOfName& t : m_tablesNamed)
    if (t.known && t.outsideGeneration == outside && t.ownGeneration == own && t.name == name) return t;
  // The slots are reused in turn. The reference returned points into one of them, and later
  // lookups may overwrite it: do not keep it across another call.
  TablesOfName& t = m_tablesNamed[m_nextTablesNamed];
  m_nextTablesNamed = (m_nextTablesNamed + 1) % kTablesNamed;
  t.name = name;
  t.outside = m_base ? m_base->GetTable(name) : nullptr;
  t.own = m_ownTables.GetTable(name);
  t.outsideGeneration = outside;
  t.ownGeneration = own;
  t.known = true;
  return t;
}

CSqlTable* CSqlReport::FindTable(const char* name) const {
  const TablesOfName& t = TablesNamed(name);
  // A table of the base hides one of the report's own with the same name.
  return t.outside ? t.outside : t.own;
}

[[gnu::hot]] CSqlField* CSqlReport::FindField(const char* table, const char* field) const {
  const TablesOfName& t = TablesNamed(table);
  // Unlike FindTable, this falls through to the report's own table when the base's table of that
  // name lacks the field.
  if (t.outside) {
    const int i = t.outside->GetRecord().Find(field);
    if (i >= 0) return t.outside->GetRecord().GetField(i);
  }
  if (t.own) {
    const int i = t.own->GetRecord().Find(field);
    if (i >= 0) return t.own->GetRecord().GetField(i);
  }
  return nullptr;
}

CSqlReportBand* CSqlReport::FindFunctionBand(const CString& name) const {
  for (const auto& b : m_functionBands)
    if (b->m_name == name) return b.get();
  return nullptr;
}

CSqlReportEveryRow* CSqlReport::FindRowBand(const CString& name) const {
  auto it = m_rowBands.find(name);
  return it == m_rowBands.end() ? nullptr : it->second;
}

// ---- errors and trace

void CSqlReport::RecordError(const CString& message, const CSqlReportBand* band) {
  // Counts past the number of messages kept; CloseTrace writes this total.
  ++m_errorCount;
  CString line = "<<< ERREUR >>> ";
  if (band) line += "SECTION " + band->m_name + " : ";
  line += message;
  const int bar = m_position.Find('|', 1);
  if (bar > 0) {
    const int file = ReadLeadingInt(m_position.Left(bar));
    const CString path = file >= 0 && file < m_files.GetSize() ? m_files[file] : CString();
    line += " [" + path + " Ligne " + m_position.Mid(bar + 1) + "]";
  }
  if (m_errors.size() < kMaxKeptErrors) m_errors.push_back(line);
  if (m_env->m_debug > 0 && m_trace) Trace(line + "\n");
}

void CSqlReport::Trace(const CString& text) {
  if (!m_trace) return;
  try {
    m_trace->WriteString(text);
  } catch (const CFileException&) {
    // A trace that can no longer be written must not stop the report.
  }
}

bool CSqlReport::OpenTrace() {
  CString path = m_env->GetTemplateFolder();
  CString name = m_templatePath;
  const int cut = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
  // The trace lies in the template folder: "a/b.txt" gives "b.txt.debug.txt". A sub-report adds
  // the tick count before the last extension, to keep its trace apart from others of the same
  // template.
  if (cut >= 0) name = name.Mid(cut + 1);
  path += name + ".debug";
  if (m_subReport) path.AppendFormat("%d", static_cast<int32_t>(Clock::TickCount()));
  path += ".txt";
  auto file = std::make_unique<CStdioFile>();
  if (!file->Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
    ShowMessageBox("Création du fichier de Debug "_w + path + " Impossible !", "Erreur", MB_OK | MB_ICONERROR);
    return false;
  }
  m_trace = std::move(file);
  return true;
}

void CSqlReport::CloseTrace() {
  // Both Run and Reset come here, so a second call finds no trace and does nothing.
  if (!m_trace) return;
  if (m_env->m_debug > 0) {
    CString end;
    end.Format("\n\nNombre d'erreurs = %d\n", m_errorCount);
    Trace(end);
  }
  try {
    m_trace->Close();
  } catch (const CFileException&) {
  }
  // Dropped even when closing failed, so that nothing writes to it again.
  m_trace.reset();
}

// ---- the run

void CSqlReport::ReadReportKeys() {
  CSqlReportEnv& e = *m_env;
  struct Key {
    const char* name;
    int32_t CSqlReportEnv::*field;
    int32_t defaultValue;
  };
  static const Key kFirst[] = {{"RowPage", &CSqlReportEnv::m_rowPage, 1}, {"ColPage", &CSqlReportEnv::m_colPage, 1}};
  static const Key kRest[] = {
      {"LeftMargin", &CSqlReportEnv::m_leftMargin, 100},
      {"TopMargin", &CSqlReportEnv::m_topMargin, 100},
      {"RightMargin", &CSqlReportEnv::m_rightMargin, 100},
      {"BottomMargin", &CSqlReportEnv::m_bottomMargin, 100},
      {"TopMargin2", &CSqlReportEnv::m_topMargin2, -1},
      {"BottomMargin2", &CSqlReportEnv::m_bottomMargin2, -1},
      {"Orientation", &CSqlReportEnv::m_orientation, 1},
      {"Preview", &CSqlReportEnv::m_preview, -1},
      {"SetupPrinter", &CSqlReportEnv::m_setupPrinter, -1},
      {"LeftPreview", &CSqlReportEnv::m_leftPreview, -1},
      {"TopPreview", &CSqlReportEnv::m_topPreview, -1},
      {"RightPreview", &CSqlReportEnv::m_rightPreview, -1},
      {"BottomPreview", &CSqlReportEnv::m_bottomPreview, -1},
      {"FlagPreview", &CSqlReportEnv::m_flagPreview, 512},
      {"ScalePercent", &CSqlReportEnv::m_scalePercent, -1},
      {"ScaleMinPercent", &CSqlReportEnv::m_scaleMinPercent, -1},
      {"ScaleMaxPercent", &CSqlReportEnv::m_scaleMaxPercent, -1},
      {"ScaleStepPercent", &CSqlReportEnv::m_scaleStepPercent, -1},
      {"PreviewWithScroller", &CSqlReportEnv::m_previewWithScroller, -1},
  };
  // Every key line is consumed, so that a preset value does not leave the
  // line behind as a statement; only unset fields take the template's value.
  auto read = [&](const Key& k) {
    const int32_t v = GetReportInt(k.name, k.defaultValue);
    // -1 means unset. A LeftMargin preset to 50 stays 50; an unset one takes the template's 200,
    // or 100 when the template has no such line.
    if (e.*k.field == -1) e.*k.field = v;
  };
  for (const Key& k : kFirst) read(k);
  const CString picture = GetSectionValue("REPORT", "Picture");
  if (e.GetPicture().IsEmpty()) e.SetPicture(picture);
  for (const Key& k : kRest) read(k);
  // Must follow the loop: the margins of the later pages default to those of the first page,
  // whichever way these were set.
  if (e.m_topMargin2 == -1) e.m_topMargin2 = e.m_topMargin;
  if (e.m_bottomMargin2 == -1) e.m_bottomMargin2 = e.m_bottomMargin;
}

void CSqlReport::BindParameters() {
  std::vector<CSqlReportVariable*> declared;
  for (const auto& o : m_reportBand.m_objects)
    if (o->m_parameter) declared.push_back(o.get());
  const int given = m_parameters.GetSize();
  // A mismatch is an error but does not stop the run; the pairs that exist are still bound.
  if (static_cast<int>(declared.size()) != given) {
    CString m;
    m.Format("Bloc 'Parameter' : Les nombres de Paramètres déclarés et passés sont différents : %d / %d "_w,
             static_cast<int>(declared.size()), given);
    RecordError(m);
  }
  // Run before the values are bound, so that what the band assigns to a parameter serves as its
  // default and does not overwrite the value passed.
  RunBand(m_reportBand);
  // Pairs go by order of declaration. With three declared and two given, the third keeps what the
  // band gave it.
  const int n = std::min(static_cast<int>(declared.size()), given);
  for (int i = 0; i < n; ++i) {
    CSqlReportVariable* v = declared[i];
    const CString& value = m_parameters[i];
    // String variables hold their text with its quotes, so these are added here; the other types
    // parse the bare text.
    v->SetText(v->GetTypeName() == "String" ? "\"" + value + "\"" : value);
    if (m_env->m_debug > 0) {
      CString line;
      line.Format(">> Section REPORT : Parameter : N°%d = "_w, i + 1);
      Trace(line + v->m_name + " = " + value + "\n");
    }
  }
  if (m_env->m_debug > 0 && n > 0) Trace("\n");
}

void CSqlReport::BuildTextLists() {
  for (auto it = m_sections.begin(); it != m_sections.end();) {
    if (it->first.Find("PARAM:") != 0) {
      ++it;
      continue;
    }
    // "PARAM:LIST" becomes the text list "LIST", past the six characters of the prefix.
    CStringArray& list = m_textLists[it->first.Mid(6)];
    list.RemoveAll();
    for (const auto& line : it->second) {
      const CString text = line->GetSize() > 0 ? (*line)[0] : CString();
      // The added space keeps a line from running into the next one when they are put together; a
      // line that starts with an operator character goes without.
      list.Add(IsOperatorChar(text.GetAt(0)) ? text : text + " ");
    }
    // Erased once converted, or the debug pass of Run would report the lines as dead code.
    it = m_sections.erase(it);
  }
}

bool CSqlReport::OpenDocument() {
  // A document still open from an earlier run is continued on a new page, with the setup it
  // already has.
  if (m_document && m_document->IsOpen()) {
    m_document->PageBreak();
    return true;
  }
  // A document closed since the last run is not drawn into again.
  if (m_document) m_document->SetEvents(nullptr);
  m_document = OpenReportDocument(m_parent, m_title, !m_pdfOutput.IsEmpty());
  if (!m_document) {
    ShowMessageBox("Ouverture du Document VPE Impossible !", "Erreur", MB_OK | MB_ICONERROR);
    return false;
  }
  m_document->SetEvents(this);
  const CSqlReportEnv& e = *m_env;
  // A preview rectangle without width or height is centred: with all four edges at -1 the
  // differences are 0, less than 1.
  if (e.m_preview != 0 && (e.m_rightPreview - e.m_leftPreview < 1 || e.m_bottomPreview - e.m_topPreview < 1))
    m_document->CenterOnScreen();
  ApplyPageSetup();
  return true;
}

void CSqlReport::ApplyPageSetup() {
  if (!m_document) return;
  const CSqlReportEnv& e = *m_env;
  // The orientation goes first, as the page width and height read next can depend on it. On a page
  // 2100 wide with margins of 100, the output runs from 100 to 2000.
  m_document->SetOrientation(e.m_orientation);
  const int w = m_document->GetPageWidth(), h = m_document->GetPageHeight();
  m_document->SetOutputRect(e.m_leftMargin, e.m_topMargin2, w - e.m_rightMargin, h - e.m_bottomMargin2);
  m_document->SetPageEdges(e.m_leftMargin, e.m_rightMargin, e.m_topMargin, e.m_bottomMargin);
}

namespace {

// The wait cursor for the time of a run, then the cursor shown before.
class WaitCursor {
 public:
  WaitCursor() : m_previous(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  // As a destructor, it gives the cursor back at each early return of Run too.
  ~WaitCursor() { SetCursor(m_previous); }
  // Shows it again (opening a window may have changed the cursor).
  void Restore() { SetCursor(LoadCursor(nullptr, IDC_WAIT)); }

 private:
  HCURSOR m_previous;
};

}  // namespace

void CSqlReport::Run(const char* templatePath) {
  WaitCursor wait;
  m_templatePath = templatePath;
  // A sub-report keeps its state after a run, so a further run has to clear it first.
  if (++m_runCount > 1) Reset();
  // Cleared here and not in Reset, so the messages can still be read after the run has reset
  // everything else.
  m_errors.clear();
  m_running = 1;
  m_templateRoot.clear();
  if (!ReadTemplate(templatePath)) {
    m_running = 0;
    return;
  }
  // Read ahead of the other keys, since it decides whether the trace they are written to is
  // opened. A level set by the caller wins.
  const int32_t debug = GetReportInt("Debug", -1);
  if (m_env->m_debug == -1) m_env->m_debug = debug;
  if (m_env->m_debug > 0 && !OpenTrace()) {
    m_running = 0;
    return;
  }
  // Comes before the report band is built: the key lines are taken out of the section here and
  // would otherwise be built as statements.
  ReadReportKeys();
  if (m_env->m_debug > 0) {
    const CSqlReportEnv& e = *m_env;
    CString t;
    t.Format(">> Section REPORT\nVpe Version = %d.%d Edition ???\n\n", 0, 1);
    t += "\tCurrent Directory = " + e.GetTemplateFolder() + "\n";
    t.AppendFormat("\tRowPage = %d\n\tColPage = %d\n\n", e.m_rowPage, e.m_colPage);
    t.AppendFormat("\tLeftMargin = %d\n\tTopMargin = %d\n\tRightMargin = %d\n\tBottomMargin = %d\n", e.m_leftMargin,
                   e.m_topMargin, e.m_rightMargin, e.m_bottomMargin);
    t.AppendFormat("\tTop2Margin = %d\n\tBottom2Margin = %d\n\n", e.m_topMargin2, e.m_bottomMargin2);
    t += "\tPicture = " + e.GetPicture() + "\n\n";
    Trace(t);
  }
  BuildBand(m_reportBand);
  BindParameters();
  BuildBand(m_firstPageHeader);
  BuildBand(m_header);
  BuildRowBands("ROW:");
  BuildBand(m_trailer);
  BuildBand(m_lastRow);
  // The names are copied first, so that the loop does not walk m_sections while BuildBand works on
  // it.
  std::vector<CString> functions;
  for (const auto& s : m_sections)
    if (s.first.Find("FUNCTION:") == 0) functions.push_back(s.first);
  for (const CString& name : functions) {
    // Added to the list before it is built, so a lookup by name already finds it while its own
    // statements are read.
    m_functionBands.push_back(std::make_unique<CSqlReportBand>(name));
    BuildBand(*m_functionBands.back());
  }
  BuildTextLists();
  // Whatever is still in the sections was used by no band, key or list. Each line is reported at
  // its own position, and counts as an error.
  if (m_env->m_debug > 0) {
    const CString saved = m_position;
    for (const auto& s : m_sections)
      for (const auto& line : s.second) {
        m_position = line->m_position;
        RecordError("*** Attention Code mort *** " + JoinTokens(*line));
      }
    m_position = saved;
  }
  if (!OpenDocument()) {
    m_running = 0;
    return;
  }
  m_document->OpenProgress("En cours ...");
  wait.Restore();
  DrawBackgroundPicture();
  // Prints the headers and measures the trailer, whose height SpaceLeft needs once rows are
  // printed.
  ResetPage();
  PrintRows("ROW:");
  PrintLastRow();
  PrintTrailer();
  m_document->CloseProgress("Prêt"_w);
  // With a PDF path the document goes to that file and is not sent to the printer; otherwise it is
  // refreshed, and printed when Preview is 0.
  if (!m_pdfOutput.IsEmpty()) {
    CString error;
    if (!m_document->WritePdf(m_pdfOutput, error))
      RecordError("Écriture du fichier PDF "_w + m_pdfOutput + " impossible : " + error);
  } else {
    m_document->Refresh();
    if (m_env->m_preview == 0) m_document->Print(m_env->m_setupPrinter);
  }
  if (m_env->m_debug > 0 && m_ownTables.GetSize() > 0) {
    CString t = ">> Temporary Table (RAM)\n";
    for (int i = 0; i < m_ownTables.GetSize(); ++i) t += "\t" + m_ownTables.GetTableAt(i)->GetName() + "\n";
    Trace(t + "\n");
  }
  // A sub-report keeps its bands, clicks and tables until its next run, the closing of its
  // document or its destruction.
  if (!m_subReport) {
    CloseTrace();
    Reset();
  }
  m_running = 0;
}

void CSqlReport::Reset() {
  m_rowBands.clear();
  m_rowBandList.clear();
  m_sections.clear();
  m_ownTables.RemoveAll();
  m_functionBands.clear();
  m_clicks.clear();
  m_textLists.clear();
  for (CSqlReportBand* b : {static_cast<CSqlReportBand*>(&m_reportBand), static_cast<CSqlReportBand*>(&m_firstPageHeader),
                            static_cast<CSqlReportBand*>(&m_header), static_cast<CSqlReportBand*>(&m_trailer),
                            static_cast<CSqlReportBand*>(&m_lastRow)})
    b->Clear();
  // Before m_errorCount is zeroed below, as the total is written when the trace closes.
  CloseTrace();
  m_return.reset();
  m_x = m_y = 0;
  // The row bands are gone by now, and PrintHeader would follow this pointer.
  m_currentRow = nullptr;
  m_errorCount = 0;
  m_lastLeft = m_lastRight = m_lastTop = m_lastBottom = 0;
  m_running = m_measuring = 0;
  m_printingTrailer = 0;
  m_pageIndex = 0;
  m_localCoords = 1;
}

// ---- page model

namespace {
// Guards the divisions below: a ColPage or RowPage of 0 or less counts as 1.
int AtLeastOne(int32_t v) { return v < 1 ? 1 : v; }
}  // namespace

int32_t CSqlReport::LogicalPageWidth() {
  const int w = m_document ? m_document->GetPageWidth() : 0;
  // A width of 2100 with margins of 100 and two columns gives (2100 - 200) / 2 = 950.
  return (w - m_env->m_rightMargin - m_env->m_leftMargin) / AtLeastOne(m_env->m_colPage);
}

int32_t CSqlReport::LogicalPageHeight() {
  const int h = m_document ? m_document->GetPageHeight() : 0;
  // The first page has its own top and bottom margins; without a document the first page is
  // assumed.
  const bool first = !m_document || m_document->GetCurrentPage() == 1;
  const int32_t top = first ? m_env->m_topMargin : m_env->m_topMargin2;
  const int32_t bottom = first ? m_env->m_bottomMargin : m_env->m_bottomMargin2;
  return (h - bottom - top) / AtLeastOne(m_env->m_rowPage);
}

// Keeps room for the trailer: a page height of 2700 and a trailer of 200 leave 2500. It needs the
// height measured by PrintHeader.
int32_t CSqlReport::SpaceLeft() { return LogicalPageHeight() - std::max<int32_t>(m_trailer.m_height, 0); }

void CSqlReport::DrawBackgroundPicture() {
  if (m_env->GetPicture().IsEmpty() || !m_document) return;
  m_document->SetPictureFit(2);
  m_document->Picture(LEFTMARGIN, TOPMARGIN, RIGHTMARGIN, BOTTOMMARGIN, m_env->GetPicture());
}

void CSqlReport::ResetPage() {
  m_x = m_y = 0;
  RunBand(m_firstPageHeader);
  // Only the column goes back; m_y stays, so the header follows below the first page's header.
  m_x = 0;
  PrintHeader();
}

void CSqlReport::PrintHeader() {
  RunBand(m_header);
  m_x = 0;
  // On a break amid rows, the headers of the current row and its parents are printed again.
  // "ROW:A:B" is cut at its last colon to "ROW:A", then the colon at index 3 ends the loop;
  // walking the chain backwards prints the outer header first.
  if (m_currentRow) {
    std::vector<CSqlReportEveryRow*> chain;
    CString name = m_currentRow->m_name;
    for (;;) {
      if (CSqlReportEveryRow* r = FindRowBand(name)) chain.push_back(r);
      const int colon = name.ReverseFind(':');
      if (colon <= 4) break;
      name = name.Left(colon);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) RunBand((*it)->m_headerBand);
  }
  // The trailer is run in measuring mode at the top of each page, so that its height is known
  // before the rows fill the page.
  m_measuring = 1;
  RunBand(m_trailer);
  m_measuring = 0;
}

void CSqlReport::PrintTrailer() {
  m_x = 0;
  m_y = LogicalPageHeight() - m_trailer.m_height;
  // While this is set, PageBreak does nothing; a trailer near the page's end would otherwise start
  // another page.
  ++m_printingTrailer;
  RunBand(m_trailer);
  --m_printingTrailer;
}

void CSqlReport::PrintLastRow() { RunBand(m_lastRow); }

void CSqlReport::PageBreak() {
  // A header or trailer that asks for a page break itself would break
  // pages for ever: inside a break, further breaks are ignored.
  static thread_local int breaking = 0;
  if (breaking > 0 || m_printingTrailer > 0) return;
  ++breaking;
  // The trailer and headers run below have statements of their own. Both values are put back so
  // that the band interrupted by the break goes on where it was.
  const int32_t counter = m_counter;
  const CString position = m_position;
  PrintTrailer();
  const int32_t perSheet = AtLeastOne(m_env->m_colPage) * AtLeastOne(m_env->m_rowPage);
  // With two columns and two rows a sheet takes four logical pages, 0 to 3: a break on 0, 1 or 2
  // moves to the next place, and one on 3 starts a new sheet at 0.
  if (m_pageIndex < perSheet - 1) {
    ++m_pageIndex;
  } else {
    m_pageIndex = 0;
    if (m_document) m_document->PageBreak();
    DrawBackgroundPicture();
  }
  m_x = m_y = 0;
  PrintHeader();
  m_counter = counter;
  m_position = position;
  --breaking;
}

// ---- cancellation, clicks, close

void CSqlReport::OfferCancel() {
  MSG msg;
  // Takes the messages already waiting and returns when there are none. One that asks to stop is
  // answered by the question and not dispatched.
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    const bool escape = (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.wParam == VK_ESCAPE;
    if (msg.message == WM_DESTROY || msg.message == WM_CLOSE || msg.message == WM_NCLBUTTONDOWN || escape) {
      AskStop();
      return;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void CSqlReport::AskStop() {
  // No is the default button. Yes just clears the flag; the printing code has to look at it to
  // stop.
  if (ShowMessageBox("Voulez vous stopper cette édition ?"_w, "Confirmation Annulation",
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
    m_running = 0;
}

void CSqlReport::OnDocumentClick(int number) { OnClickObject(number); }

bool CSqlReport::OnDocumentClosing() {
  // Closing the document during the run is a request to stop it; the
  // document stays, with the pages printed so far.
  if (m_running) {
    AskStop();
    return false;
  }
  // A BEFORE_CLOSE function that returns 0 keeps the document open.
  return CallBeforeClose() != 0;
}

void CSqlReport::OnDocumentClosed() { CallAfterClose(); }

void CSqlReport::OnClickObject(int number) {
  if (m_running) {
    ShowMessageBox("Impression en cours ...", "Information Click", MB_OK);
    return;
  }
  // Click numbers start at 1: number 1 is m_clicks[0].
  if (number < 1 || number > static_cast<int>(m_clicks.size())) return;
  CSqlReportEventClick& click = *m_clicks[number - 1];
  // Set before the call, so that the function can read which object was clicked, and set even when
  // the click has no call.
  m_clickRef = click.m_reference;
  if (!click.m_call || click.m_call->GetSize() == 0) return;
  const ReportFunctionRow* row = FindReportFunction((*click.m_call)[0]);
  if (!row) return;
  // While the function runs, another click or a request to close is treated as during a print run.
  m_running = 1;
  // Token 0 is the function's name; evaluation starts at the token after it.
  int pos = 1;
  Evaluate(click.m_band, *click.m_call, pos, row, ResultTypeOf(row[0]));
  m_running = 0;
}

int32_t CSqlReport::CallBeforeClose() {
  CSqlReportBand* band = FindFunctionBand("FUNCTION:BEFORE_CLOSE");
  // Without the function, or when it returns no value, the answer is 1 and the document may close.
  if (!band) return 1;
  m_running = 1;
  RunBand(*band);
  m_running = 0;
  // Moved out, so that the value does not linger in m_return for a later call.
  ResultPtr r = std::move(m_return);
  return r ? r->GetLong() : 1;
}

void CSqlReport::CallAfterClose() {
  if (CSqlReportBand* band = FindFunctionBand("FUNCTION:AFTER_CLOSE")) {
    m_running = 1;
    RunBand(*band);
    m_running = 0;
  }
  CloseTrace();
  // Comes last, since it destroys the function band that has just run.
  Reset();
}
