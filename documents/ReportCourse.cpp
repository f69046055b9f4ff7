/*
 * Turns a results table and a section of layout settings into printed lines. Build runs first: it
 * sets defaults, overlays the layout file, lets the parent window adjust the result, then sorts
 * the table, measures the fonts and sets the page. Printing works through GetY and SetY: a band
 * asks for height, writes its cells from the left margin and moves the position down. Titles and
 * rows take their widths from ColumnWidth, which keeps them aligned. The text copy and the saved
 * settings use the same column list.
 */
#include "documents/ReportCourse.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/SharedHelpers.h"
#include "platform/KeptFile.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlField.h"

namespace {

// The document units of a screen measure: the print document renders a
// text and keeps its extent.
void Measure(CReportPreviewDialog* doc, const CString& font, bool boxed, int& height, int& width) {
  if (!doc) return;
  if (boxed) {
    doc->RenderBoxText(font + "X");
    height = doc->ResolvePosition(RENDERHEIGHT);
    doc->RenderText(font + "X");
    width = doc->ResolvePosition(RENDERWIDTH);
  } else {
    doc->RenderText(font + "X");
    height = doc->ResolvePosition(RENDERHEIGHT);
    width = doc->ResolvePosition(RENDERWIDTH);
  }
}

}  // namespace

// Virtual calls made while this constructor runs reach the CReportCourse versions, not overrides.
// A derived class that overrides ResolveGroupColumn or ApplyOrder therefore has to pass buildNow
// false and call Build from its own constructor.
CReportCourse::CReportCourse(const CString& name, const CString& title, CSqlTableChrono* table, CWnd* parent,
                             bool show, ReportRunOptions* options, bool buildNow)
    : CReportTbl(name, title, table, parent), m_results(table), m_show(show) {
  m_translation.SetLanguage(GetProfileString("PC", "LANGUAGE_EDITION", ""));
  if (buildNow) Build(options, show);
}

CReportCourse::~CReportCourse() = default;

// Family 0 has one file for every name. Otherwise the start of the name picks the file: NOR_ gives
// EDITIONN.INI, CALEND gives EDITIONCALENDRIER.INI when withCalendar is set, and other names give
// EDITION.INI.
CString CReportCourse::LayoutFileName(const CString& name, int settingsFamily, bool withCalendar) {
  if (settingsFamily == 0) return GetAppFolder() + "EDITION.PER";
  CString file = "EDITION";
  if (withCalendar && name.Find("CALEND") == 0) file += "CALENDRIER";
  if (name.Left(4) == "NOR_") file += "N";
  return GetAppFolder() + file + ".INI";
}

void CReportCourse::SetDefaultLayout() {
  if (m_context.GetFileName().IsEmpty()) m_context.Load(GetAppFolder() + "Edition\\CxtFond.Ini");
  m_leftMargin = m_context.GetLeft();
  m_rightMargin = m_context.GetRight();
  m_topMargin = m_context.GetTopFirst();
  m_bottomMargin = m_context.GetBottomFirst();
  m_topMargin2 = m_context.GetTop();
  m_fntHeader = "['Arial' S 16 B]";
  m_fntHeaderPlus = "['Arial' S 7 B]";
  m_fntEveryRow = "['Arial Narrow' S 9]";
  m_fntRupture = "['Arial Narrow' S 14]";
  m_fntTrailer = "['Times New Roman' S 8]";
  m_fntEveryRowSmall = "['Arial Narrow' B S 8]";
  m_imageLeft = m_imageRight = m_imageTop = m_imageBottom = -1;
  m_quadrillage = 0;
}

// Needs SetDefaultLayout first: the margins already in the members are the fallbacks for keys the
// section lacks.
void CReportCourse::LoadLayoutSettings(const CString& section) {
  auto ini = IniDocument::Open(LayoutFileName(m_name, m_settingsFamily));
  // HasKey tells an absent key from an empty one: a font key present with no value gives an empty
  // font, not the default.
  auto text = [&](const char* key, const CString& fallback) {
    return ini->HasKey(section, key) ? ini->GetString(section, key, "") : fallback;
  };
  m_fntHeader = text("FntHeader", "['Arial' S 16 B]");
  m_fntHeaderPlus = text("FntHeaderPlus", "['Arial' S 7 B]");
  m_fntEveryRow = text("FntEveryRow", "['Arial Narrow' S 9]");
  m_fntRupture = text("FntRupture", "['Arial Narrow' S 14]");
  m_fntTrailer = text("FntTrailer", "['Times New Roman' S 8]");
  m_fntEveryRowSmall = text("FntEveryRowSmall", "['Arial Narrow' B S 8]");
  m_leftMargin = ini->GetInt(section, "LeftMargin", m_leftMargin);
  m_rightMargin = ini->GetInt(section, "RightMargin", m_rightMargin);
  m_topMargin = ini->GetInt(section, "TopMargin", m_topMargin);
  m_topMargin2 = ini->GetInt(section, "TopMargin2", m_topMargin2);
  m_bottomMargin = ini->GetInt(section, "BottomMargin", m_bottomMargin);
  m_title = ini->GetString(section, "Titre", "");
  m_entetePlus = ini->GetInt(section, "EntetePlus", 0);
  m_piedPage = ini->GetInt(section, "PiedPage", 1);
  m_sautLigne = ini->GetInt(section, "SautLigne", -1);
  m_orderBy = ini->GetString(section, "OrderBy", "");
  m_rupture = ini->GetString(section, "Rupture", "");
  m_groupText = m_rupture;
  m_pageBreakRupture = ini->GetInt(section, "PageBreakRupture", 0);
  m_portrait = ini->GetInt(section, "Portrait", 1);
  m_image = ini->GetString(section, "Image", "");
  m_imageLeft = ini->GetInt(section, "ImageLeft", -1);
  m_imageRight = ini->GetInt(section, "ImageRight", -1);
  m_imageTop = ini->GetInt(section, "ImageTop", -1);
  m_imageBottom = ini->GetInt(section, "ImageBottom", -1);
  m_quadrillage = ini->GetInt(section, "Quadrillage", 0);

  m_columns.RemoveAll();
  for (int i = 1;; ++i) {
    CString key;
    key.Format("col%d", i);
    // Columns are numbered from 1 without gaps: the first missing key, or a value of "-", ends the
    // list.
    const CString value = ini->GetString(section, key, "-");
    if (value == "-") break;
    // Only the pieces that a "|" closes count.
    CStringArray pieces;
    int start = 0;
    for (int bar = value.Find('|'); bar >= 0; bar = value.Find('|', start)) {
      pieces.Add(value.Mid(start, bar - start));
      start = bar + 1;
    }
    // "Nom|20|Name|L|" gives four pieces; without the last bar the L is dropped and the
    // justification is empty. An entry with fewer than three pieces is skipped, and reading goes
    // on with the next number.
    if (pieces.GetSize() < 3) continue;
    auto* column = new CEditionCourse(pieces[0], std::atoi(pieces[1]), pieces[2],
                                      pieces.GetSize() > 3 ? pieces[3] : CString());
    m_columns.Add(column);
  }
}

void CReportCourse::Build(ReportRunOptions* options, bool show) {
  ReportRunOptions defaults;
  const ReportRunOptions& o = options ? *options : defaults;
  m_askSettings = o.askSettings;
  m_settingsFamily = o.settingsFamily;
  m_asciiFile = o.asciiFile;
  m_asciiOff = o.asciiOff;
  m_asciiSeparator = o.asciiSeparator;
  m_menuLabel = o.menuLabel;
  if (options) options->askSettings = 0;
  m_settingsChanged = 0;
  m_firstGroup = true;
  m_show = show;

  SetDefaultLayout();
  LoadLayoutSettings(m_name);
  // SendMessage returns only when the parent has handled the request, so its changes to the
  // members are in place before the group column, the sort and the measures are worked out from
  // them.
  if (m_askSettings && m_parent && m_parent->m_hWnd)
    m_parent->SendMessage(kReportSettingsRequest, reinterpret_cast<WPARAM>(this), 0);
  ResolveGroupColumn();
  ApplyOrder();

  if (m_parent && !m_doc) {
    m_doc = DocOpen(m_parent->m_hWnd, m_title);
    if (m_doc && m_show && m_doc->HasWindow()) {
      m_doc->CenterOnScreen();
      m_doc->ShowWindow(SW_SHOW);
    }
  }
  m_gap = m_quadrillage ? 0 : 20;
  MeasureLines();
  if (!m_doc) return;
  m_doc->SetPageOrientation(m_portrait ? 1 : 2);
  const int w = m_doc->GetPageWidth(), h = m_doc->GetPageHeight();
  int bottom = h - m_bottomMargin;
  // The footer strip is five trailer lines, so MeasureLines has to come first. With a trailer
  // height of 20, the rows end 100 units higher.
  if (m_piedPage == 1) bottom -= 5 * m_trailerHeight;
  m_doc->SetOutputRect(m_leftMargin, m_topMargin2, w - m_rightMargin, bottom);
  m_doc->SetPageMargins(m_leftMargin, m_topMargin, w - m_rightMargin, bottom);
  SetY(m_topMargin);
}

void CReportCourse::MeasureLines() {
  const bool boxed = m_quadrillage != 0;
  Measure(m_doc, m_fntEveryRow, boxed, m_rowHeight, m_rowWidth);
  Measure(m_doc, m_fntTrailer, false, m_trailerHeight, m_trailerWidth);
  Measure(m_doc, m_fntEveryRowSmall, boxed, m_smallHeight, m_smallWidth);
  Measure(m_doc, m_fntHeaderPlus, false, m_headerPlusHeight, m_headerPlusWidth);
  Measure(m_doc, m_fntRupture, false, m_groupHeight, m_groupWidth);
}

void CReportCourse::ResolveGroupColumn() {
  m_groupColumn = m_results ? m_results->FindColumn(m_rupture) : -1;
}

// The sort reorders the results table itself, not a copy for this document.
void CReportCourse::ApplyOrder() {
  if (m_orderBy.IsEmpty() || !m_results) return;
  m_orderBy.Replace("@COURSE", "Tps");
  m_results->Sort(m_orderBy);
}

// A positive size counts characters; a negative one is a width in document units. With m_rowWidth
// at 18, a size of 10 gives 180 units and a size of -300 gives 300. The product is taken in 64
// bits because a size from the layout file can overflow an int.
int CReportCourse::ColumnWidth(CEditionCourse& column) {
  if (column.m_size == 0 && m_results) {
    const int c = m_results->FindColumn(column.m_name);
    if (c >= 0) {
      const CSqlField* field = m_results->GetRecord().GetField(c);
      int chars = field->GetWidth();
      if (chars < 0 && field->GetValue()) chars = field->GetValue()->GetSize();
      column.m_size = chars;
    }
  }
  int64_t width =
      column.m_size < 0 ? -static_cast<int64_t>(column.m_size) : static_cast<int64_t>(column.m_size) * m_rowWidth;
  // A bib printed cut is another bib: the bibs' column holds the widest.
  if (column.m_name == "Dossard") width = std::max<int64_t>(width, WidestBibWidth());
  // A width that does not fit the page (a layout file's 2147483647) is not
  // taken: the column is as wide as the page.
  const int64_t page = m_doc ? static_cast<int64_t>(Resolve(RIGHTMARGIN)) - Resolve(LEFTMARGIN) : 0;
  if (page > 0 && width > page) return static_cast<int>(page);
  return static_cast<int>(std::min<int64_t>(width, INT32_MAX / 4));
}

int CReportCourse::WidestBibWidth() {
  if (m_bibWidth >= 0) return m_bibWidth;
  m_bibWidth = 0;
  const int c = m_results ? m_results->FindColumn("Dossard") : -1;
  if (!m_doc || c < 0) return 0;
  // The figures of a font share one width: the bibs of most figures, the
  // highest and the lowest (a sign), are the widest.
  int highest = -1, lowest = -1;
  int32_t high = INT32_MIN, low = INT32_MAX;
  for (int row = 0; row < m_results->GetNbRows(); ++row) {
    if (m_results->IsNullAt(c, row)) continue;
    const int32_t v = m_results->GetLongAt(c, row);
    // The test on the row index takes the first bib even when it equals the starting bound. For
    // bibs 7, 45 and 120 the loop ends with 120 and 7, and the wider of the two texts sets the
    // width.
    if (v > high || highest < 0) high = v, highest = row;
    if (v < low || lowest < 0) low = v, lowest = row;
  }
  for (const int row : {highest, lowest}) {
    if (row < 0) continue;
    m_doc->RenderText(m_fntEveryRow + m_results->GetStringAt(c, row));
    m_bibWidth = std::max(m_bibWidth, m_doc->ResolvePosition(RENDERWIDTH));
  }
  return m_bibWidth;
}

// For the letter R and the font "['Arial Narrow' S 9]" the prefix is "[N R 'Arial Narrow' S 9]".
// The returned reference holds until a call made after m_fntEveryRow has changed, which empties
// the map.
const CString& CReportCourse::CellPrefix(const CString& justification) {
  // Every cell of a column opens with the same prefix: made once a column.
  if (m_cellPrefixFont != m_fntEveryRow) {
    m_cellPrefixes.clear();
    m_cellPrefixFont = m_fntEveryRow;
  }
  auto found = m_cellPrefixes.find(justification.str());
  if (found == m_cellPrefixes.end())
    found = m_cellPrefixes.emplace(justification.str(), "[N " + justification + " " + RowFontTail()).first;
  return found->second;
}

// The 25 units added to a box must match the callers' step in x, which is w + 25 with the grid and
// w + m_gap without; otherwise boxes would overlap or stand apart.
void CReportCourse::WriteCell(int x, int y, int w, const CString& text) {
  if (m_quadrillage)
    DocWriteBox(m_doc, x, y, -(w + 25), -m_rowHeight, text);
  else
    DocWrite(m_doc, x, y, -w, -m_rowHeight, text);
}

// With the left margin at 100, no grid and widths of 150 and 200, column 1 spans 100 + 150 + 20 =
// 270 to 470. The 25 units of a grid box are not counted in right, and right is not set when the
// result is false.
bool CReportCourse::GetColumnBounds(int n, int& left, int& right) {
  left = Resolve(LEFTMARGIN);
  for (int i = 0; i < m_columns.GetSize(); ++i) {
    const int w = ColumnWidth(*m_columns[i]);
    if (i == n) {
      right = left + w;
      return true;
    }
    left += m_quadrillage ? w + 25 : w + m_gap;
  }
  return false;
}

void CReportCourse::PrintColumnTitles() {
  NeedHeight(m_rowHeight);
  int x = Resolve(LEFTMARGIN);
  const int y = GetY();
  for (int i = 0; i < m_columns.GetSize(); ++i) {
    CEditionCourse& column = *m_columns[i];
    // A layout column that the table lacks takes no space. PrintRow skips the same ones, so the
    // titles stay over their values.
    if (!m_results || m_results->FindColumn(column.m_name) < 0) continue;
    const int w = ColumnWidth(column);
    CString title = column.m_label;
    m_translation.Translate(title);
    WriteCell(x, y, w, CellPrefix(column.m_justification) + title);
    x += m_quadrillage ? w + 25 : w + m_gap;
  }
  SetY(y + m_rowHeight);
  if (!m_quadrillage && m_doc) m_doc->Line(LEFTMARGIN, GetY(), RIGHTMARGIN, GetY());
}

void CReportCourse::PrintRow(int row) {
  // The group heading comes before y is read, because it may break the page and it moves the
  // position.
  if (m_groupColumn >= 0) PrintGroupBreak(row);
  NeedHeight(m_rowHeight);
  int x = Resolve(LEFTMARGIN);
  const int y = GetY();
  bool stopped = false;
  const CString critere = m_name == "KLE_RESULTAT_QUALIF" ? m_results->GetString("Critere", row) : CString();
  for (int i = 0; i < m_columns.GetSize(); ++i) {
    CEditionCourse& column = *m_columns[i];
    const int c = m_results->FindColumn(column.m_name);
    if (c < 0) continue;
    const int w = ColumnWidth(column);
    // When the group column is a time, a value of 0 or below ends the line: this cell and those to
    // its right are not printed.
    if (c == m_groupColumn && m_results->GetTypeNameAt(c) == "chrono" && m_results->GetLongAt(c, row) <= 0) {
      stopped = true;
      break;
    }
    const CString* prefix = &CellPrefix(column.m_justification);
    // prefix may point at this string, so it has to live until WriteCell below has used it.
    CString highlighted;
    if (!critere.IsEmpty()) {
      const CString& n = column.m_name;
      const char first = critere[0];
      // The criterion's first letter picks the highlighted cells: A takes Clt1 and Tps1, B takes
      // Clt2 and Tps2, T takes Clt and Tps. The Critere cell is highlighted whenever the criterion
      // is not empty.
      if (n == "Critere" || (first == 'A' && (n == "Clt1" || n == "Tps1")) ||
          (first == 'B' && (n == "Clt2" || n == "Tps2")) || (first == 'T' && (n == "Clt" || n == "Tps")))
        prefix = &(highlighted = "[N " + column.m_justification + " TO BC Red C White PC Black " + RowFontTail());
    }
    WriteCell(x, y, w, *prefix + (WithoutStartTime(column.m_name, row) ? CString() : m_results->GetStringAt(c, row)));
    x += m_quadrillage ? w + 25 : w + m_gap;
  }
  // x still stands where the line stopped, so the gates take the place of the cells left out.
  if (stopped && m_results->GetLongAt(m_groupColumn, row) <= -800 && m_name.Left(3) == "ALP") {
    CString gates;
    for (const char* dsq : {"Dsq1", "Dsq2", "Dsq3", "Dsq4"})
      if (m_results->FindColumn(dsq) >= 0) gates += m_results->GetString(dsq, row) + " ";
    gates.Trim();
    if (!gates.IsEmpty()) DocWrite(m_doc, x, y, FREE, FREE, m_fntEveryRow + "Porte(s) : " + gates);
  }
  if (m_name.Find("DEPART_OFF") >= 0) DocWrite(m_doc, x, y, RIGHTMARGIN, FREE, m_fntEveryRow + "    . . . . . .");
  SetY(y + m_rowHeight);
  // Rows count from 1 here: a setting of 30 breaks after the row of index 29. The default of -1
  // matches no row, and there is no break after the last row, which would start a page without
  // rows.
  if (row + 1 == m_sautLigne && row + 1 < m_results->GetNbRows()) {
    PrintTrailer();
    if (m_doc) m_doc->PageBreak();
    PrintHeader();
  }
}

// What follows the prefix names the run: "Heure_depart2" and "HeureDepartEcart2" both look at the
// column "Heure_depart2". If the table lacks it the answer is false and the value prints.
bool CReportCourse::WithoutStartTime(const CString& column, int row) const {
  CString run;
  if (std::strncmp(column.GetString(), "Heure_depart", 12) == 0) run = column.Mid(12);
  else if (std::strncmp(column.GetString(), "HeureDepartEcart", 16) == 0) run = column.Mid(16);
  else return false;
  const int start = m_results->FindColumn("Heure_depart" + run);
  return start >= 0 && m_results->IsNullAt(start, row);
}

// A heading prints when the value differs from the last one headed, so rows of one group must
// stand together or the group is headed several times.
void CReportCourse::PrintGroupBreak(int row) {
  if (m_groupColumn <= 0) return;
  const CString v = m_results->GetStringAt(m_groupColumn, row);
  if (v == m_groupText) return;
  if (!m_pageBreakRupture) {
    // The heading takes three row heights; asking for six keeps room for three more below it on
    // the same page.
    NeedHeight(6 * m_rowHeight);
  } else if (m_firstGroup) {
    m_firstGroup = false;
  } else {
    PrintTrailer();
    if (m_doc) m_doc->PageBreak();
    PrintHeader();
  }
  CString text = m_fntRupture;
  for (int i = 0; i < m_columns.GetSize(); ++i)
    if (m_results->FindColumn(m_columns[i]->m_name) == m_groupColumn) {
      text += m_columns[i]->m_label + " = ";
      break;
    }
  text += v;
  const int y = GetY();
  DocWrite(m_doc, LEFTMARGIN, y + m_rowHeight, FREE, FREE, text);
  SetY(y + 3 * m_rowHeight);
  m_groupText = v;
}

void CReportCourse::Run() {
  CReportTbl::Run();
  WriteAscii();
}

// The off switch applies only to a file named in the run options: it is cleared when the profile's
// path is taken.
bool CReportCourse::AsciiDestination(CString& path, CString& separator) {
  path = m_asciiFile;
  separator = m_asciiSeparator;
  if (path.IsEmpty()) {
    path = GetProfileString("EDITION_ASCII", "OUT", "");
    separator = "\t";
    m_asciiOff = 0;
  }
  return !path.IsEmpty() && !m_asciiOff;
}

bool CReportCourse::WriteAsciiFile(const CString& path, const CString& text) {
  // The file holds this printing's rows; a failed write leaves the old one.
  const bool ok = Files::WriteKept(path, [&](CStdioFile& f) {
    f.Write(text.GetString(), static_cast<unsigned>(text.GetLength()));
    return true;
  });
  if (!ok) AfxMessageBox("Création du fichier "_w + path + " Impossible !", MB_OK);
  return ok;
}

bool CReportCourse::WriteAscii() {
  CString path, separator;
  if (!AsciiDestination(path, separator) || !m_results) return true;
  CString text;
  for (int row = 0; row < m_results->GetNbRows(); ++row) {
    if (m_results->GetLong("Tps1", row) == -600 && m_results->GetLong("Tps2", row) == -600) continue;
    for (int i = 0; i < m_columns.GetSize(); ++i) {
      const int c = m_results->FindColumn(m_columns[i]->m_name);
      if (c < 0) continue;
      CString value = m_results->GetStringAt(c, row);
      value.Trim();
      text += value + separator;
    }
    text += "\r\n";
  }
  return WriteAsciiFile(path, text);
}

bool CReportCourse::SaveLayoutSettings(const CString& section) {
  auto ini = IniDocument::Open(LayoutFileName(m_name, m_settingsFamily, false));
  bool ok = true;
  // ok is tested last so that one failed write does not stop the keys that follow, while the
  // result still ends up false.
  auto put = [&](const char* key, const CString& value) { ok = ini->WriteString(section, key, value) && ok; };
  auto putInt = [&](const char* key, int value) {
    CString text;
    text.Format("%d", value);
    put(key, text);
  };
  putInt("EntetePlus", m_entetePlus);
  putInt("PiedPage", m_piedPage);
  putInt("SautLigne", m_sautLigne);
  put("OrderBy", m_orderBy);
  put("Rupture", m_rupture);
  putInt("Portrait", m_portrait);
  put("Image", m_image);
  putInt("Quadrillage", m_quadrillage);
  put("FntHeader", m_fntHeader);
  put("FntHeaderPlus", m_fntHeaderPlus);
  put("FntEveryRow", m_fntEveryRow);
  put("FntRupture", m_fntRupture);
  put("FntTrailer", m_fntTrailer);
  int i = 0;
  for (; i < m_columns.GetSize(); ++i) {
    const CEditionCourse& c = *m_columns[i];
    CString key, value;
    key.Format("col%d", i + 1);
    value.Format("%d", c.m_size);
    // The closing bar is needed: LoadLayoutSettings would drop a justification that no bar ends.
    put(key, c.m_name + "|" + value + "|" + c.m_label + "|" + c.m_justification + "|");
  }
  CString key;
  // The end mark hides entries left by a longer layout: with three columns, col4 becomes "-" and
  // an old col5 is not read.
  key.Format("col%d", i + 1);
  put(key, "-");
  return ok;
}
