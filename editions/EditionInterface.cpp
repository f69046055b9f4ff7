/*
 * Loads a printed edition's bands of cells from its definition file and prints them through the
 * report engine. Load opens the bands, BeforeRun measures a character unit for each band and cell,
 * and PrintBand then evaluates conditions, resolves texts, computes places, asks for room and
 * draws. A cell's text comes from ExpandVariables, which follows references to literals, other
 * keys, SQL statements or table columns. Positions may depend on earlier visible cells of the
 * band, so cells are laid out in order. Page numbers are queued while drawing and written by
 * Finish, once the page total is known.
 */
#include "editions/EditionInterface.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <memory>

#include "editionfiles/EditionFileName.h"
#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "sql/SqlEngine.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "sql/registry/SqlDriver.h"
#include "ui/dialogs/MyDialog.h"

namespace {

// Deeper ":" keys and more brace passes than this are a loop in the file.
constexpr int kMaxDepth = 16;
constexpr int kMaxBracePasses = 256;

bool StartsWith(const CString& text, const char* prefix) { return text.str().rfind(prefix, 0) == 0; }

// Two numbers in a format of two conversions ("Page %-d/%-d"), each part
// checked; a format that is refused gives the numbers plainly.
CString FormatTwoInts(const CString& format, int a, int b) {
  // Position of the second conversion, where the format is cut: "Page %-d/%-d" becomes "Page %-d/"
  // and "%-d", so each half holds one conversion for TryFormatInt to check.
  int second = -1;
  int conversions = 0;
  for (int i = 0; i < format.GetLength(); ++i) {
    if (format[i] != '%') continue;
    // A doubled %% prints a percent sign and takes no number, so both characters are skipped
    // uncounted.
    if (format[i + 1] == '%') {
      ++i;
      continue;
    }
    if (++conversions == 2) second = i;
  }
  CString first, rest;
  if (conversions == 2 && TryFormatInt(first, format.Left(second), a) &&
      TryFormatInt(rest, format.Mid(second), b))
    return first + rest;
  CString plain;
  plain.Format("%d/%d", a, b);
  return plain;
}

CString FormatOneInt(const CString& format, int value) {
  CString out;
  if (TryFormatInt(out, format.IsEmpty() ? "%-d" : format.GetString(), value)) return out;
  out.Format("%d", value);
  return out;
}

// The whole text must match: "x2max" is a keyword, while a bare "max" is not and is left to the
// methods that compute x2 and y2.
bool IsKeyword(const CString& text) {
  // Most positions are numbers: only a text that begins as a keyword is compared.
  if (text[0] != 'x' && text[0] != 'y') return false;
  static const char* const kKeywords[] = {"xmin", "x2min", "ymin", "y2min", "xmax", "x2max",
                                          "ymax", "y2max", "xprev", "x2prev", "yprev", "y2prev"};
  for (const char* k : kKeywords)
    if (text == k) return true;
  return false;
}

}  // namespace

CEditionMain::CEditionMain(CBase* base) : m_base(base) { m_name = "CEditionMain"; }

CEditionInterface::CEditionInterface(CBase* base) : CEditionMain(base) { m_name = "CEditionInterface"; }

CEditionInterface::~CEditionInterface() { m_ruptures.clear(); }

// ------------------------------------------------------------ loading

void CEditionInterface::Load(const char* fileName, const char* sectionName) {
  const CString section(sectionName ? sectionName : "");
  m_main.Open(fileName);
  m_main.m_section = section;

  // The main band is opened first because the context file name is chosen from its store; the
  // styles given to the bands below need the loaded context.
  m_context.Load(GetContextFileName());
  m_context.SetPrefix(section.IsEmpty() ? "" : (section + "::").GetString());
  m_context.SetParent(&m_main.GetStore());
  if (KeepsOwnContextValues()) m_context.SetOwnFile(&m_main.GetStore());

  m_title = Key("Title");
  m_main.m_style = m_context.GetEveryRowStyle();
  m_main.LoadCells(true);

  m_label.Open(fileName);
  m_label.m_section = section + "::LABEL";
  m_label.m_style = m_context.GetEveryRowStyle();
  // A written LABEL section wins. Without one the titles are built from the main band's cells,
  // which must therefore be loaded by now.
  if (m_label.GetStore().FindSection(m_label.m_section))
    m_label.LoadCells(false);
  else
    EditionDefinition::BuildTitleCells(m_main, m_label, Key("ContextLabel", " TO BC Black C White PC DkGray "));

  m_last.Open(fileName);
  m_last.m_section = section + "::LAST";
  m_last.m_style = m_main.m_style;
  if (m_last.GetStore().FindSection(m_last.m_section)) m_last.LoadCells(false);

  // Break sections are numbered from 1 without gaps: with RUPTURE1 and RUPTURE3 but no RUPTURE2,
  // the loop stops after the first.
  for (int n = 1;; ++n) {
    CString name;
    name.Format("%s::RUPTURE%-d", section.GetString(), n);
    if (!m_main.GetStore().FindSection(name)) break;
    auto band = std::make_unique<EditionRupture>();
    band->Open(fileName);
    band->m_section = name;
    band->m_style = m_context.GetRuptureStyle();
    band->LoadCells(false);
    band->ReadBandKeys();
    m_ruptures.push_back(std::move(band));
  }
  // GroupBy is read only when the file has no numbered break section; the bands are then built
  // from its comma-separated columns.
  if (m_ruptures.empty()) {
    const CString groupBy = Key("GroupBy");
    const int onlyLast = KeyInt("OnlyLastRupture", 0);
    if (!groupBy.IsEmpty()) {
      CStringArray columns, titles;
      SplitString(groupBy, columns, ',', true);
      for (int i = 0; i < columns.GetSize(); ++i) titles.Add(GetLabelText(columns[i]));
      const int pageNext = KeyInt("Rupture_page_next", 0);
      const int levels = columns.GetSize();
      // Levels go from the deepest down to 1, and m_ruptures keeps that order for CheckRuptures.
      // With three columns, OnlyLastRupture keeps level 3 alone.
      for (int k = levels; k >= 1; --k) {
        if (onlyLast && k != levels) break;
        CString name;
        // When each level also gets a page band, the numbers go in pairs: level 2 takes RUPTURE3
        // for its group cells and RUPTURE4 for its page break.
        name.Format("%s::RUPTURE%-d", section.GetString(), pageNext ? 2 * k - 1 : k);
        auto band = std::make_unique<EditionRupture>();
        band->Open(fileName);
        band->m_section = name;
        band->m_style = m_context.GetRuptureStyle();
        band->BuildGroupCells(columns, titles, k);
        m_ruptures.push_back(std::move(band));
        if (pageNext) {
          name.Format("%s::RUPTURE%-d", section.GetString(), 2 * k);
          auto page = std::make_unique<EditionRupture>();
          page->Open(fileName);
          page->m_section = name;
          page->m_style = m_context.GetRuptureStyle();
          page->BuildPageBreakCells(columns, k);
          m_ruptures.push_back(std::move(page));
        }
      }
    }
  }

  // The three optional bands differ only in their keys and defaults. The band is held by
  // reference, so the loop fills the members themselves.
  struct HeaderBand {
    EditionDefinition& band;
    const char* flag;
    CString file;
    const char* sectionKey;
    const char* defaultSection;
  } headers[] = {
      {m_header, "Header", GetHeaderFileName(), "HeaderSectionName", "Header"},
      {m_firstHeader, "FirstHeader", GetFirstHeaderFileName(), "FirstHeaderSectionName", "FirstHeader"},
      {m_trailer, "Trailer", GetTrailerFileName(), "TrailerSectionName", "Trailer"},
  };
  for (HeaderBand& h : headers) {
    const CString flag = Key(h.flag);
    // A missing flag leaves the band on. A flag that is present and reads as 0 turns it off, and
    // atoi also gives 0 for a text that does not begin with a number.
    if (!flag.IsEmpty() && atoi(flag) == 0) continue;
    if (h.file.IsEmpty()) continue;
    h.band.Open(h.file);
    h.band.m_section = m_main.HasKey(h.sectionKey) ? Key(h.sectionKey) : CString(h.defaultSection);
    if (&h.band == &m_header) h.band.m_style = m_context.GetHeaderStyle();
    if (&h.band == &m_trailer) h.band.m_style = m_context.GetTrailerStyle();
    if (&h.band == &m_firstHeader) {
      // A style under the first header's own Context key replaces the one of the shared context.
      const CString own = h.band.GetValue("Context");
      h.band.m_style = own.IsEmpty() ? m_context.GetFirstHeaderStyle() : own;
    }
    h.band.LoadCells(false);
  }
}

CString CEditionInterface::GetContextFileName() { return EditionContext::ChooseFileName(m_main.GetStore(), m_base); }

// Without a file name key the header is looked for in the main definition file, so one file can
// hold all the bands. The two methods below follow the same rule.
CString CEditionInterface::GetHeaderFileName() {
  return m_main.HasKey("HeaderFileName") ? ResolveEditionFileName(Key("HeaderFileName")) : m_main.GetFileName();
}
CString CEditionInterface::GetFirstHeaderFileName() {
  return m_main.HasKey("FirstHeaderFileName") ? ResolveEditionFileName(Key("FirstHeaderFileName")) : m_main.GetFileName();
}
CString CEditionInterface::GetTrailerFileName() {
  return m_main.HasKey("TrailerFileName") ? ResolveEditionFileName(Key("TrailerFileName")) : m_main.GetFileName();
}

bool CEditionInterface::Print(CLytReportEnv& env) {
  m_context.GetPageSetup(env);
  env.m_title = m_title;
  return Run(&env);
}

// ------------------------------------------------------------ passes

void CEditionInterface::BeforeRun() {
  // Statement answers are kept for one run only; clearing them makes the next run query the
  // database again.
  m_statements.clear();
  CLytReport::BeforeRun();
  // Comes after the base method because the contexts are saved in the engine, and without an
  // engine nothing is registered.
  RegisterBandContexts();
}

void CEditionInterface::RegisterBandContexts() {
  RegisterBandContext(m_main, "EVERYROW");
  RegisterBandContext(m_label, "EVERYROWLABEL");
  RegisterBandContext(m_last, "LAST_ROW");
  // Load gives each break band the same style, so one context name serves them all.
  for (auto& band : m_ruptures) RegisterBandContext(*band, "EVERYROWRUPTURE");
  RegisterBandContext(m_header, "HEADER");
  RegisterBandContext(m_firstHeader, "FIRSTHEADER");
  RegisterBandContext(m_trailer, "TRAILER");
}

// Saves the band's style under the name that PrintBand restores later, and measures an "X" in it.
// The size of that letter is the unit in which the positions of the band's cells are counted.
void CEditionInterface::RegisterBandContext(EditionDefinition& band, const char* name) {
  if (!m_engine) return;
  Check();
  m_engine->SetStyle(band.m_style);
  m_engine->SaveContext(name);
  const CSize unit = m_engine->MeasureText("X");
  band.m_unitWidth = unit.cx;
  band.m_unitHeight = unit.cy;
  band.m_spacingX = m_engine->Context().m_spacingX;
  band.m_spacingY = m_engine->Context().m_spacingY;
  // Each cell style is parsed on a fresh copy of this context, which is then put back, so the
  // style of one cell does not carry over to the next. A cell without a style takes the band's
  // unit and spacing.
  const CLytContext bandContext(m_engine->Context());
  for (int r = 0; r < band.GetCellCount(); ++r) {
    const CString style = band.CellString(band.Columns().context, r);
    int w = band.m_unitWidth, h = band.m_unitHeight, sx = band.m_spacingX, sy = band.m_spacingY;
    if (!style.IsEmpty()) {
      CLytContext copy(bandContext);
      copy.ParseStyle(" " + style + " ");
      m_engine->SetContext(copy);
      const CSize size = m_engine->MeasureText("X");
      w = size.cx;
      h = size.cy;
      sx = copy.m_spacingX;
      sy = copy.m_spacingY;
      m_engine->SetContext(bandContext);
    }
    EditionDefinition::CellPlace& place = band.Place(r);
    place.unitWidth = w;
    place.unitHeight = h;
    place.spacingX = sx;
    place.spacingY = sy;
  }
}

void CEditionInterface::Header() {
  // The row is set aside as -1 while the header bands print and put back at the end, so a header
  // printed between two rows does not lose the caller's place.
  const int row = m_currentRow;
  m_currentRow = -1;
  PrintPageLogos();
  Check();
  const int page = m_engine->GetPageCount();
  // Page 1 gets the header, the first header and the column titles, in that order. Later pages get
  // the titles, preceded by the header only if HeaderAllPages is not 0; Label at 0 removes the
  // titles.
  if (page == 1 || KeyInt("HeaderAllPages", 0) != 0) PrintBand(m_header, "HEADER", true);
  if (page == 1) PrintBand(m_firstHeader, "FIRSTHEADER", true);
  if (KeyInt("Label", 1) != 0) PrintBand(m_label, "EVERYROWLABEL", true);
  m_currentRow = row;
}

// No room check here: the trailer is drawn where the cursor stands, without asking Need for space.
void CEditionInterface::PageTrailer() { PrintBand(m_trailer, "TRAILER", false); }

void CEditionInterface::LastRow() { PrintBand(m_last, "LAST_ROW", true); }

// Goes back to the pages that hold a queued page variable and writes the real numbers, which could
// not be known before the last page was made.
void CEditionInterface::Finish() {
  if (!m_engine) return;
  if (m_pageNumbers.GetNbRows() > 0) {
    m_engine->RestoreContext("TRAILER");
    // DeferPageVariable has already passed these rectangles through AdjustRect, so they are
    // written as they are, with relative placing off.
    m_engine->m_relative = false;
    const int total = m_engine->GetPageCount();
    for (int r = 0; r < m_pageNumbers.GetNbRows(); ++r) {
      const int page = m_pageNumbers.GetLong("page", r);
      m_engine->SetCurrentPage(page);
      const CString ref = m_pageNumbers.GetString("Ref", r);
      const CString format = m_pageNumbers.GetString("Format", r);
      CString text;
      // With 12 pages, the entry queued on page 3 gives "Page 3/12" for @PAGE, "3" for
      // @CURRENTPAGE and "12" for @PAGECOUNT under the default formats.
      if (ref == "@PAGE")
        text = FormatTwoInts(format, page, total);
      else
        text = FormatOneInt(format, ref == "@CURRENTPAGE" ? page : total);
      m_engine->WriteStyle(m_pageNumbers.GetLong("x", r), m_pageNumbers.GetLong("y", r),
                           m_pageNumbers.GetLong("x2", r), m_pageNumbers.GetLong("y2", r), text, "AFTER_PRINT",
                           m_pageNumbers.GetString("Context", r));
    }
    // The loop moved the engine among the pages; it must stand on the last one again before the
    // base method finishes the report.
    m_engine->SetCurrentPage(total);
    m_engine->m_relative = true;
  }
  m_engine->m_relative = true;
  CLytReport::Finish();
}

void CEditionInterface::PrintRupture(EditionRupture& band) {
  PrintBand(band, "EVERYROWRUPTURE", true);
  if (band.m_titles) PrintBand(m_label, "EVERYROWLABEL", true);
}

// Joins the current values of the group columns, each closed by a bar, so that "AB" with "C" and
// "A" with "BC" stay different: "AB|C|" and "A|BC|". A column that cannot be read adds an empty
// value.
CString CEditionInterface::GetRuptureKey(EditionRupture& band) {
  CString key;
  for (int i = 0; i < band.m_groupColumns.GetSize(); ++i) {
    CString value;
    if (ExpandVariables(band.m_groupColumns[i], "", band, value)) key += value;
    key += "|";
  }
  return key;
}

// Looks only at the bands whose m_before equals the argument, and prints those whose group key has
// changed. With print false the new keys are recorded silently, so the next call compares against
// them.
void CEditionInterface::CheckRuptures(int before, bool print) {
  for (auto& band : m_ruptures) {
    if (band->m_before != before) continue;
    const CString key = GetRuptureKey(*band);
    if (key == band->GetGroupKey()) continue;
    if (print) PrintRupture(*band);
    // Stored after printing, so the band still holds the key of the previous group while it
    // prints.
    band->SetGroupKey(key);
  }
}

// ------------------------------------------------------------ label grid

void CEditionInterface::GetLabelCellSize(int& width, int& height) {
  Check();
  // Counts that are not set act as 1. The full page is divided, margins included, and the division
  // drops the remainder: a width of 1000 over 3 columns gives 333.
  const int cols = m_labelCols > 0 ? m_labelCols : 1;
  const int rows = m_labelRows > 0 ? m_labelRows : 1;
  width = m_engine->GetPageWidth() / cols;
  height = m_engine->GetPageHeight() / rows;
}

// The index counts labels from 0 over all pages, filling a row before going down. With 5 rows and
// 2 columns, index 13 is place 3 of its page, thus row 1 and column 1. The page margins are
// applied inside each label, not once around the sheet.
void CEditionInterface::GetLabelRect(int index, int& left, int& top, int& right, int& bottom) {
  int w = 0, h = 0;
  GetLabelCellSize(w, h);
  const int cols = m_labelCols > 0 ? m_labelCols : 1;
  const int perPage = cols * (m_labelRows > 0 ? m_labelRows : 1);
  const int i = index % perPage;
  const int row = i / cols, col = i % cols;
  left = col * w + m_engine->GetLeftMargin();
  right = (col + 1) * w - m_engine->GetRightMargin();
  top = row * h + m_engine->GetTopMargin();
  bottom = (row + 1) * h - m_engine->GetBottomMargin();
}

void CEditionInterface::MoveToLabel(int index) {
  const int perPage = (m_labelCols > 0 ? m_labelCols : 1) * (m_labelRows > 0 ? m_labelRows : 1);
  // Index 0 stays on the page already open. The page changes only on an exact multiple of the
  // page's label count, so the caller must go through the indexes one by one: jumping over 10 in a
  // grid of ten would miss the change.
  if (index > 0 && index % perPage == 0) NewPage();
  int left, top, right, bottom;
  GetLabelRect(index, left, top, right, bottom);
  m_engine->m_cursorX = left;
  m_engine->m_cursorY = top;
}

// The page width less both margins; LayoutBand takes it as the base for percentages and for a
// relative "max".
int CEditionInterface::GetPrintableWidth() {
  Check();
  return m_engine->GetPageWidth() - m_engine->GetLeftMargin() - m_engine->GetRightMargin();
}

int CEditionInterface::GetPrintableHeight() {
  Check();
  return m_engine->GetPageHeight() - m_engine->GetTopMargin() - m_engine->GetBottomMargin();
}

void CEditionInterface::SelectEngineContext(const CLytContext& context) {
  Check();
  m_engine->SetContext(context);
}

// ------------------------------------------------------------ references

CString CEditionInterface::GetLabelText(const CString& reference) { return reference; }

// Replaces one {reference} per pass and searches again from the start, so braces brought in by a
// value are expanded too; the pass limit ends a text that keeps producing them. On false, the text
// may be partly substituted.
bool CEditionInterface::SubstituteBraces(CString& text, EditionDefinition& band, bool sql) {
  for (int pass = 0; text.Find('{') >= 0; ++pass) {
    if (pass >= kMaxBracePasses) return false;
    const int open = text.Find('{');
    CString before = text.Left(open);
    CString rest = text.Mid(open + 1);
    const int close = rest.Find('}');
    if (close < 0) return false;
    const CString reference = rest.Left(close);
    CString value;
    // The result is not needed: a reference that is not recognised comes back as its own text, so
    // {ABC} leaves ABC.
    ExpandVariables(reference, "", band, value);
    // For SQL the value gets its quotes escaped, but no quotes are put around it, unlike the
    // square brackets of BuildExpression; the statement must write its own.
    if (sql)
      value = SqlEscapeQuotes(value);
    else
      m_translation.Translate(before);
    text = before + value + rest.Mid(close + 1);
  }
  if (!sql) m_translation.Translate(text);
  return true;
}

// Turns a condition into a statement that answers 1 or 0. The two letters of IF are dropped, so
// "IF 2 > 1" becomes "Select Case When ( 2 > 1) Then 1 Else 0 End " for SQLite and SQL Server, and
// "Select If ( 2 > 1, 1, 0) " for other engines.
CString CEditionInterface::BuildConditionStatement(const CString& text, int engineKind) {
  CString rest = text.Mid(2);
  if (engineKind == SqlEngineSqlServer) {
    // INSTR(text, searched) is CHARINDEX(searched, text) there.
    for (int at = rest.Find("INSTR(", 1); at > 0; at = rest.Find("INSTR(", at + 1)) {
      const int argsStart = at + 6;
      int depth = 0, comma = -1, end = -1;
      bool quoted = false;
      // Finds the comma between the two arguments and the parenthesis that closes the call. Quoted
      // text is skipped and nested parentheses are counted, so in INSTR(Upper(a), 'x,y') the comma
      // inside the quotes is not taken for the separator.
      for (int i = argsStart; i < rest.GetLength() && end < 0; ++i) {
        const char c = rest[i];
        if (c == '\'') quoted = !quoted;
        if (quoted) continue;
        if (c == '(') ++depth;
        // The closing parenthesis of INSTR itself is met at depth 0; an inner one only lowers the
        // depth.
        if (c == ')' && depth-- == 0) end = i;
        if (c == ',' && depth == 0 && comma < 0) comma = i;
      }
      if (comma < 0 || end < 0) break;
      CString first = rest.Mid(argsStart, comma - argsStart);
      CString second = rest.Mid(comma + 1, end - comma - 1);
      first.Trim();
      second.Trim();
      // The next search starts one character further, inside the replaced call, so an INSTR nested
      // in the arguments is converted in its turn.
      rest = rest.Left(at) + "CHARINDEX(" + second + ", " + first + ")" + rest.Mid(end + 1);
    }
    rest.Replace("Length(", "Len(");
    rest.Replace("LENGTH(", "LEN(");
  }
  if (engineKind == SqlEngineSqlite || engineKind == SqlEngineSqlServer)
    return "Select Case When (" + rest + ") Then 1 Else 0 End ";
  return "Select If (" + rest + ", 1, 0) ";
}

// Sends each distinct SQL text once per run and keeps the answer. A missing record is kept too, as
// an empty optional, so a statement without an answer is not sent again and gives false each time.
// A record without fields counts as an empty text.
bool CEditionInterface::RunStatement(const CString& sql, CString& first) {
  auto known = m_statements.find(sql.str());
  if (known == m_statements.end()) {
    std::optional<CString> answer;
    if (std::unique_ptr<CSqlRecord> record(SqlSelectRecord(sql)); record)
      answer = record->GetFieldCount() > 0 ? record->GetStringAt(0) : CString();
    known = m_statements.emplace(sql.str(), answer).first;
  }
  if (!known->second) return false;
  first = *known->second;
  return true;
}

// The text serves as input and output: it holds the finished SQL after BuildExpression, then the
// first value of the answer. On false it still holds the SQL, so the caller must not print it.
bool CEditionInterface::EvalExpression(CString& text, EditionDefinition& band) {
  BuildExpression(text, band);
  CString first;
  if (!RunStatement(text, first)) return false;
  text = first;
  return true;
}

bool CEditionInterface::BuildExpression(CString& text, EditionDefinition& band) {
  // Left to right: a substituted value is a literal and never read again.
  CString done;
  CString rest = text;
  for (int open; (open = rest.Find('[')) >= 0;) {
    const CString before = rest.Left(open);
    const CString after = rest.Mid(open + 1);
    const int close = after.Find(']');
    // Without a closing bracket the rest is put back unchanged after the part already done.
    if (close < 0) {
      text = done + rest;
      return false;
    }
    CString value;
    ExpandVariables(after.Left(close), "", band, value);
    // The value is quoted even when it is a number: with a value of 12, "[T.A] > 5" becomes "'12'
    // > 5".
    done += before + "'" + SqlEscapeQuotes(value) + "'";
    rest = after.Mid(close + 1);
  }
  text = done + rest;
  return true;
}

bool CEditionInterface::ExpandVariables(const CString& reference, const CString& format, EditionDefinition& band,
                                        CString& output) {
  // The output starts as the reference itself, which is what callers that ignore the result rely
  // on. True means that a form was recognised and gave a value. The forms are tried in order:
  // quoted literal, ":" key, "@" variable, then table and column.
  output = reference;
  if (m_depth >= kMaxDepth) return false;
  // Counts nested calls, so a key :A whose value is :A stops at the limit. The destructor lowers
  // the count on each way out, including the many early returns.
  struct Depth {
    int& d;
    explicit Depth(int& v) : d(v) { ++d; }
    ~Depth() { --d; }
  } depth(m_depth);

  if (StartsWith(reference, "'")) {
    if (reference.GetLength() < 2) return false;
    output = reference.Mid(1, reference.GetLength() - 2);
    m_translation.Translate(output);
    return true;
  }
  if (StartsWith(reference, ":")) {
    // The colon is part of the key's name. The value found is itself a reference and is expanded
    // in turn; the caller's format is not passed on, and the answer is true even if that inner
    // expansion fails.
    const CString value = band.GetStore().GetValue(band.m_section, reference, "");
    ExpandVariables(value, "", band, output);
    return true;
  }
  CString text = reference;
  if (StartsWith(text, "@")) {
    if (text == "@PAGE") {
      // The real numbers are unknown during layout, so 99 is used to give an automatic width room
      // for two digits. DrawBand queues these cells instead of drawing this text.
      output = FormatTwoInts(format.IsEmpty() ? CString("Page %-d/%-d") : format, 99, 99);
      return true;
    }
    if (text == "@CURRENTPAGE" || text == "@PAGECOUNT") {
      output = FormatOneInt(format, 99);
      return true;
    }
    // "@ROWS Name" gives the row count of that table. An unknown table gives "0" and still counts
    // as resolved.
    if (StartsWith(text, "@ROWS")) {
      CString name = text.Mid(5);
      name.Trim();
      CSqlTable* table = m_base ? m_base->GetTable(name) : nullptr;
      output = table ? FormatOneInt(format, table->GetNbRows()) : CString("0");
      return true;
    }
    if (text == "@APPNAME") {
      output = "VSN-SKI";
      return true;
    }
    if (text == "@APPVERSION") {
      output = kNivaloVersion;
      return true;
    }
    if (text == "@REPORT_NAME") {
      output = m_title;
      m_translation.Translate(output);
      return true;
    }
    if (text == "@REPORT_CODE") {
      output = m_main.m_section;
      return true;
    }
    if (text == "@CONTEXT_RESULTAT") {
      CString code = m_main.m_section, file = m_main.GetFileName();
      // Both names are compared in upper case, so "_resultat" in either the section or the file
      // name gives "1".
      code.MakeUpper();
      file.MakeUpper();
      output = code.Find("_RESULTAT") >= 0 || file.Find("_RESULTAT") >= 0 ? "1" : "0";
      return true;
    }
    if (StartsWith(text, "@EXPR ")) {
      output = text.Mid(6);
      return EvalExpression(output, band);
    }
    if (StartsWith(text, "@STRING ")) {
      output = text.Mid(8);
      return SubstituteBraces(output, band, false);
    }
    if (StartsWith(text, "@SELECT ") || StartsWith(text, "@IF ")) {
      CString sql = text.Mid(1);
      // Translated before the braces are filled, so this step works on the definition's own words
      // and not on the substituted values.
      m_translation.Translate(sql);
      if (!SubstituteBraces(sql, band, true)) return false;
      if (StartsWith(sql, "IF ")) {
        CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
        // Without a current engine the condition is written in its SQLite form.
        sql = BuildConditionStatement(sql, engine ? engine->GetKind() : SqlEngineSqlite);
      }
      CString first;
      if (!RunStatement(sql, first)) return false;
      output = first;
      return true;
    }
    m_translation.Translate(text);
  }
  // Needs at least one character before the dot. A text without a table name is not resolved, and
  // the output keeps the reference.
  const int dot = text.Find('.');
  if (dot < 1) return false;
  CSqlTable* table = m_base ? m_base->GetTable(text.Left(dot)) : nullptr;
  if (!table) return false;
  CString column = text.Mid(dot + 1);
  const int bracket = column.Find('[');
  CString value;
  // "T.A[3]" reads row 3 counted from 0, whatever the current record is; "T.A" reads the current
  // record. A row outside the table or an unknown column fails rather than giving an empty value.
  if (bracket >= 0) {
    CString index = column.Mid(bracket + 1);
    const int end = index.Find(']');
    if (end >= 0) index = index.Left(end);
    column = column.Left(bracket);
    const int row = atoi(index);
    const int col = table->GetRecord().Find(column);
    if (row < 0 || row >= table->GetNbRows() || col < 0) return false;
    const CSqlData* cell = table->GetValueAt(col, row);
    value = format.IsEmpty() ? table->GetStringAt(col, row) : (cell ? cell->Text(format) : CString());
  } else {
    const CSqlData* field = table->GetRecord().Find(column) >= 0 ? table->GetRecord().GetValue(column) : nullptr;
    if (!field) return false;
    value = format.IsEmpty() ? field->Text() : field->Text(format);
  }
  m_translation.Translate(value);
  output = value;
  return true;
}

// ------------------------------------------------------------ conditions

void CEditionInterface::EvaluateConditions(EditionDefinition& band) {
  // Stores each result in the condition's own row, so that IsCellVisible only has to read it. It
  // must run before any question about visibility, which is why LayoutBand starts with it.
  CSqlTable& conditions = band.m_conditions;
  const EditionDefinition::CellColumns& at = band.Columns();
  for (int r = 0; r < conditions.GetNbRows(); ++r) {
    CString expr;
    if (const CSqlData* value = conditions.ViewAt(at.expr, r)) value->Format(expr, nullptr);
    CString output;
    if (expr.Find("@IF_EXIST") >= 0) {
      expr = expr.Mid(9);
      expr.Trim();
      // Asks only whether the reference resolves; a value that is empty or 0 still counts as
      // existing.
      conditions.SetLongAt(at.result, r, ExpandVariables(expr, "", band, output) ? 1 : 0);
    } else {
      ExpandVariables(expr, "", band, output);
      // The condition holds when its text begins with a number other than 0; an empty text or a
      // word reads as 0 and hides the cells tied to it.
      conditions.SetLongAt(at.result, r, atoi(output));
    }
  }
}

bool CEditionInterface::IsCellVisible(const EditionDefinition& band, int cell) const {
  // A negative index means that the cell has no condition and shows at all times; an index past
  // the last condition hides it.
  const int condition = band.m_cells.GetLongAt(band.Columns().icondition, cell);
  if (condition < 0) return true;
  if (condition >= band.m_conditions.GetNbRows()) return false;
  return band.m_conditions.GetLongAt(band.Columns().result, condition) != 0;
}

// ------------------------------------------------------------ layout

int CEditionInterface::EvalPositionText(const CString& text, int unit, int bandUnit, int body, int spacing,
                                        int bandSpacing) {
  // Adds up terms such as "3c2m". With a unit of 10 and a spacing of 2, "3c" is 3 * 10 + 4 = 34
  // and "2m" adds 2, giving 36. With the same band values "3s" is also 34, but "3S" counts the
  // spacing for each unit: 3 * 14 = 42. A "%" term takes that share of the body size.
  long long sum = 0;
  CString rest = text;
  auto leadingInt = [](const CString& s) {
    int i = 0;
    while (i < s.GetLength() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    // Digits are no longer read once the value reaches INT_MAX, so a long run of them cannot
    // overflow the sum.
    long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(s[i])) && v < INT_MAX) v = v * 10 + (s[i++] - '0');
    return negative ? -v : v;
  };
  while (!rest.IsEmpty()) {
    const int at = rest.FindOneOf("csm%S");
    // A last number without a letter counts as "c", so "3" and "3c" are equal.
    if (at < 0) {
      sum += leadingInt(rest) * unit + 2LL * spacing;
      break;
    }
    // A letter with nothing before it ends the reading; the terms already added are kept.
    if (at == 0) break;
    const long long n = leadingInt(rest.Left(at));
    switch (rest[at]) {
      case 'c': sum += n * unit + 2LL * spacing; break;
      case 's': sum += n * bandUnit + 2LL * bandSpacing; break;
      case 'S': sum += n * (bandUnit + 2LL * bandSpacing); break;
      case 'm': sum += n; break;
      case '%': sum += static_cast<long long>(body) * n / 100; break;
    }
    rest = rest.Mid(at + 1);
  }
  // The sum is made in 64 bits and held within the range of int before it is narrowed.
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

// Hidden cells are passed over because LayoutBand does not compute their places, which may still
// hold values from an earlier row. Gives -1 when no visible cell comes before.
int CEditionInterface::PreviousVisibleCell(const EditionDefinition& band, int cell) const {
  for (int i = cell - 1; i >= 0; --i)
    if (IsCellVisible(band, i)) return i;
  return -1;
}

namespace {

// The coordinate of a place that a position keyword names ("x2max": x2).
int EditionDefinition::CellPlace::*PlaceCoordinate(const CString& name) {
  if (name == "x") return &EditionDefinition::CellPlace::x;
  if (name == "x2") return &EditionDefinition::CellPlace::x2;
  if (name == "y") return &EditionDefinition::CellPlace::y;
  // The last name needs no test: callers pass the stem of a checked keyword or one of the four
  // coordinate names.
  return &EditionDefinition::CellPlace::y2;
}

}  // namespace

bool CEditionInterface::ApplyPositionKeyword(EditionDefinition& band, int cell, const char* target,
                                             const CString& text) {
  // False leaves the place untouched, so the caller goes on to read the text as a size. A keyword
  // gives the coordinate itself, not a distance: a width of "x2max" sets x2 to the largest x2 so
  // far, without adding the cell's x.
  if (!IsKeyword(text)) return false;
  CString column = text;
  CString kind;
  // Cuts the keyword in two: "x2prev" gives the coordinate "x2" and the kind "prev".
  for (const char* suffix : {"max", "min", "prev"}) {
    if (column.GetLength() > static_cast<int>(strlen(suffix)) &&
        column.Right(static_cast<int>(strlen(suffix))) == suffix) {
      kind = suffix;
      column = column.Left(column.GetLength() - static_cast<int>(strlen(suffix)));
      break;
    }
  }
  const auto coordinate = PlaceCoordinate(column);
  int value = 0;
  if (kind == "prev") {
    const int prev = PreviousVisibleCell(band, cell);
    value = prev >= 0 ? band.Place(prev).*coordinate : 0;
  } else {
    bool any = false;
    // Only earlier cells count, as the later ones have not been placed yet in this layout.
    for (int i = 0; i < cell; ++i) {
      if (!IsCellVisible(band, i)) continue;
      const int v = band.Place(i).*coordinate;
      // The maximum starts from 0 and cannot go below it. The minimum starts from the first
      // coordinate under LYT_AUTO, so 80, 20 and 50 give 20 and not the initial 0; without such a
      // coordinate the result is 0.
      if (kind == "max") {
        value = std::max(value, v);
      } else if (v < LYT_AUTO) {
        value = any ? std::min(value, v) : v;
        any = true;
      }
    }
  }
  band.Place(cell).*PlaceCoordinate(target) = value;
  return true;
}

void CEditionInterface::ResolveCellText(EditionDefinition& band, int cell) {
  const EditionDefinition::CellColumns& at = band.Columns();
  // A reference into the cell's place, so the expanded text is written straight there. On failure
  // it would hold the name of the reference or an unanswered statement, hence the emptying.
  CString& text = band.Place(cell).text;
  if (!ExpandVariables(band.CellString(at.ref, cell), band.CellString(at.format, cell), band, text)) text.Empty();
}

CString CEditionInterface::DrawnText(EditionDefinition& band, int cell) {
  const CString& text = band.Place(cell).text;
  // The print document reads a leading "[...]" as a style: a value that
  // begins so (a name written "[NOIR]") gets an empty style before it, so
  // it prints whole. Quoted literals of the definition keep their styles.
  if (text.GetLength() > 0 && text[0] == '[' && m_engine && m_engine->GetDocument() &&
      band.CellString(band.Columns().ref, cell).Left(1) != "'")
    return "[N]" + text;
  return text;
}

int CEditionInterface::MeasureCellText(EditionDefinition& band, int cell, bool height) {
  Check();
  // Measures the text exactly as DrawBand will write it, including a style put before it, so that
  // automatic sizes fit.
  const CString text = DrawnText(band, cell);
  const CString style = band.CellString(band.Columns().context, cell);
  if (style.IsEmpty()) return height ? m_engine->GetTextHeight(text) : m_engine->GetTextWidth(text);
  const CLytContext saved(m_engine->Context());
  CLytContext copy(saved);
  copy.ParseStyle(" " + style + " ");
  m_engine->SetContext(copy);
  const int size = height ? m_engine->GetTextHeight(text) : m_engine->GetTextWidth(text);
  m_engine->SetContext(saved);
  return size;
}

void CEditionInterface::ComputeCellX(EditionDefinition& band, int cell) {
  EditionDefinition::CellPlace& place = band.Place(cell);
  const CString x = band.CellString(band.Columns().x, cell);
  // An empty x puts the cell against the right edge of the previous visible one, or at 0 if it is
  // the first.
  if (x.IsEmpty()) {
    const int prev = PreviousVisibleCell(band, cell);
    place.x = prev >= 0 ? band.Place(prev).x2 : 0;
    return;
  }
  if (ApplyPositionKeyword(band, cell, "x", x)) return;
  // Spacing is passed as 0 for a horizontal position: with a unit of 10 and a spacing of 2, "3c"
  // is 30 here but 34 as a width.
  place.x = EvalPositionText(x, place.unitWidth, band.m_unitWidth, m_layoutWidth, 0, 0);
}

void CEditionInterface::ComputeCellX2(EditionDefinition& band, int cell) {
  EditionDefinition::CellPlace& place = band.Place(cell);
  const CString w = band.CellString(band.Columns().width, cell);
  if (w.IsEmpty() || w == "auto") {
    place.x2 = place.x + MeasureCellText(band, cell, false) + 2 * place.spacingX;
    return;
  }
  if (ApplyPositionKeyword(band, cell, "x2", w)) return;
  if (w == "max") {
    // The relative edge leaves out the left margin. For a page of 1000 with margins of 50, it is
    // 900 in relative mode and 950 otherwise.
    place.x2 = m_engine->m_relative ? m_layoutWidth : m_engine->GetPageWidth() - m_engine->GetRightMargin();
    return;
  }
  // Widths are counted from the cell's own left edge, so ComputeCellX must have run for this cell.
  place.x2 = place.x + EvalPositionText(w, place.unitWidth, band.m_unitWidth, m_layoutWidth, place.spacingX,
                                        band.m_spacingX);
}

void CEditionInterface::ComputeCellY(EditionDefinition& band, int cell) {
  EditionDefinition::CellPlace& place = band.Place(cell);
  const CString y = band.CellString(band.Columns().y, cell);
  // An empty y keeps the top of the previous visible cell, so cells without positions follow one
  // another on the same line.
  if (y.IsEmpty()) {
    const int prev = PreviousVisibleCell(band, cell);
    place.y = prev >= 0 ? band.Place(prev).y : 0;
    return;
  }
  if (ApplyPositionKeyword(band, cell, "y", y)) return;
  place.y = EvalPositionText(y, place.unitHeight, band.m_unitHeight, m_layoutHeight, place.spacingY,
                             band.m_spacingY);
}

void CEditionInterface::ComputeCellY2(EditionDefinition& band, int cell) {
  EditionDefinition::CellPlace& place = band.Place(cell);
  const CString h = band.CellString(band.Columns().height, cell);
  if (h.IsEmpty()) {
    // An empty height means one line in the cell's own unit, with spacing above and below,
    // whatever the text holds.
    place.y2 = place.y + place.unitHeight + 2 * place.spacingY;
    return;
  }
  if (h == "auto" || h == "auto+") {
    int height = MeasureCellText(band, cell, true);
    // A tenth is added in whole numbers: a measured height of 45 becomes 49.
    if (h == "auto+") height += height / 10;
    place.y2 = place.y + height + 2 * place.spacingY;
    return;
  }
  if (h == "max") {
    place.y2 = m_engine->m_relative ? m_layoutHeight : m_engine->GetPageHeight() - m_engine->GetBottomMargin();
    return;
  }
  if (ApplyPositionKeyword(band, cell, "y2", h)) return;
  place.y2 = place.y + EvalPositionText(h, place.unitHeight, band.m_unitHeight, m_layoutHeight, place.spacingY,
                                        band.m_spacingY);
}

void CEditionInterface::LayoutBand(EditionDefinition& band) {
  EvaluateConditions(band);
  // The page's printable size, which no cell of the band changes.
  m_layoutWidth = GetPrintableWidth();
  m_layoutHeight = GetPrintableHeight();
  for (int c = 0; c < band.GetCellCount(); ++c) {
    if (!IsCellVisible(band, c)) continue;
    // The text comes first because automatic sizes measure it, and each origin comes before its
    // far edge, which is counted from it.
    ResolveCellText(band, c);
    ComputeCellX(band, c);
    ComputeCellX2(band, c);
    ComputeCellY(band, c);
    ComputeCellY2(band, c);
  }
}

// Takes the lowest bottom edge among the visible cells, not a sum of heights, since cells may
// stand side by side. A band with nothing visible has a height of 0.
int CEditionInterface::GetBandHeight(EditionDefinition& band) {
  int height = 0;
  for (int c = 0; c < band.GetCellCount(); ++c)
    if (IsCellVisible(band, c)) height = std::max(height, band.Place(c).y2);
  return height;
}

void CEditionInterface::DrawBand(EditionDefinition& band) {
  Check();
  // In a measuring pass nothing is written and no page variable is queued.
  if (m_engine->m_measuring) return;
  const EditionDefinition::CellColumns& at = band.Columns();
  for (int c = 0; c < band.GetCellCount(); ++c) {
    if (!IsCellVisible(band, c)) continue;
    const CString ref = band.CellString(at.ref, c);
    const EditionDefinition::CellPlace& place = band.Place(c);
    // The place is final but the numbers are not, so the cell is queued and left out of this
    // drawing.
    if (ref == "@PAGE" || ref == "@CURRENTPAGE" || ref == "@PAGECOUNT") {
      DeferPageVariable(ref, place.x, place.y, place.x2, place.y2, band.CellString(at.context, c),
                        band.CellString(at.format, c));
      continue;
    }
    // The band's one check above stands for its cells.
    m_engine->WriteStyle(place.x, place.y, place.x2, place.y2, DrawnText(band, c), band.m_section,
                         band.CellString(at.context, c));
  }
}

// The named context is restored before the layout, which measures texts in it. The height must be
// known before room is asked for, and room must be asked for before the first cell is drawn. The
// caller's context is put back at the end.
void CEditionInterface::PrintBand(EditionDefinition& band, const char* name, bool roomCheck) {
  Check();
  const CLytContext saved(m_engine->Context());
  m_engine->RestoreContext(name);
  LayoutBand(band);
  const int h = GetBandHeight(band);
  if (roomCheck) Need(h);
  DrawBand(band);
  NewLine(h, roomCheck);
  m_engine->SetContext(saved);
}

void CEditionInterface::DeferPageVariable(const CString& reference, int x, int y, int x2, int y2,
                                          const CString& context, const CString& format) {
  // The columns are created at the first page variable; an edition without any leaves the table
  // empty, and Finish then skips it.
  if (m_pageNumbers.GetNbColumns() == 0) {
    for (const char* name : {"Ref", "Context", "Format"}) m_pageNumbers.AddColumn(new CSqlField(new CSqlString, name));
    for (const char* name : {"x", "y", "x2", "y2", "page"}) m_pageNumbers.AddColumn(new CSqlField(new CSqlLong, name));
  }
  CSqlRecord& record = m_pageNumbers.GetRecord();
  record.SetString("Ref", reference);
  record.SetString("Context", context);
  // These defaults match the formats that ExpandVariables uses for the 99 texts, so the width
  // measured there belongs to the same wording.
  record.SetString("Format", !format.IsEmpty() ? format : CString(reference == "@PAGE" ? "Page %-d/%-d" : "%-d"));
  // Works on this method's own copies of the coordinates, and must be done now, while the engine
  // still stands on the page and place of the cell.
  m_engine->AdjustRect(x, y, x2, y2);
  record.SetLong("x", x);
  record.SetLong("y", y);
  record.SetLong("x2", x2);
  record.SetLong("y2", y2);
  record.SetLong("page", m_engine->GetPageCount());
  m_pageNumbers.AddRow();
}

void CEditionInterface::PrintPageLogos() {
  Check();
  // A file of data holds the data only: a logo would be a cell holding its
  // picture's file name.
  const int kind = m_engine->m_kind;
  if (kind == LYT_OUTPUT_TEXT || kind == LYT_OUTPUT_HTML || kind == LYT_OUTPUT_XLS) return;
  const int page = m_engine->GetCurrentPage();
  // Page 2 replaces the logos of page 1. From page 3 on nothing is loaded, so those pages print
  // the table that page 2 left.
  if (page == 1 || page == 2) {
    m_context.GetLogo(page == 1 ? m_context.GetLogoPage1() : m_context.GetLogoPage2());
    m_context.GetLogoGeometry(m_engine->GetPageWidth(), m_engine->GetPageHeight());
  }
  const CSqlTable& logos = m_context.GetLogoTable();
  if (logos.GetNbRows() == 0) return;
  // Logo geometry is computed from the full page size, so relative placing is turned off for the
  // logos. It must be on again afterwards for the bands that Header prints next.
  m_engine->m_relative = false;
  for (int r = 0; r < logos.GetNbRows(); ++r)
    WriteStyle(logos.GetLong("x", r), logos.GetLong("y", r), logos.GetLong("x2", r), logos.GetLong("y2", r),
               logos.GetString("Ref", r), "LOGO", logos.GetString("Context", r) + " LOGO NOBORDER");
  m_engine->m_relative = true;
}
