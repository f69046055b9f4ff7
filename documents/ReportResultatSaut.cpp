/*
 * Prints a competitor's two jumps as two lines that share one set of column positions. PrintRow
 * writes the group heading, then the first line from the layout's columns, then the second from a
 * fixed table of cells, and lastly moves the vertical position and lets BreakAfter start a new
 * page. The FIS class reuses these helpers with its own cell table and puts the Nordic combined
 * gap in a column instead of on a third line. The gaps are measured from row 0, so the table must
 * have the leader first.
 */
#include "documents/ReportResultatSaut.h"

#include "documents/ReportResultatKle.h"
#include "frame/Base.h"
#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlChrono.h"
#include "sql/SqlRecord.h"

namespace {

using Second = CReportResultatSaut;

const char* const kGapFormat = "[P1000]%ok0%2m'%2s.%1f";

}  // namespace

// The difference is turned into milliseconds before it is cut to tenths: 10 points behind at 13
// points per minute is 600000 / 13 = 46153 ms, and the integer division by 100 leaves 46100. The
// divisor must not be 0; the constructor sees to that for its own value.
int32_t CReportResultatSaut::CombinedGap(double leader, double note, double pointsPerMinute) {
  const int32_t gap = static_cast<int32_t>((leader - note) * 60000 / pointsPerMinute);
  return (gap / 100) * 100;
}

CString CReportResultatSaut::GapText(int32_t gap) {
  CString out;
  CSqlChrono(gap).Format(out, kGapFormat);
  return out;
}

CReportResultatSaut::CReportResultatSaut(CBase* base, const CString& name, const CString& title,
                                         CSqlTableChrono* results, CWnd* parent, ReportRunOptions* options)
    : CReportSaut(base, name, title, results, parent, options) {
  if (!m_base || m_base->GetCodeDiscipline() != "SCN") return;
  // The rows of this event: a table left by an earlier event would give
  // its value.
  m_pointsPerMinute = 0;
  // Without a table, a row or a positive value the figure stays at 0 and the fallback below
  // replaces it, so CombinedGap has a positive divisor in every case.
  CSqlTable* nordique = m_base->GetTable("Epreuve_Nordique");
  if (nordique && m_base->LoadEpreuvesNordique(m_base->GetCodeEvenement()) > 0) {
    const int c = nordique->FindColumn("Point_suppl");
    if (c >= 0 && !nordique->IsNullAt(c, 0)) m_pointsPerMinute = nordique->GetDoubleAt(c, 0);
  }
  if (m_pointsPerMinute <= 0) m_pointsPerMinute = 999.99;
}

CReportResultatSaut::~CReportResultatSaut() = default;

void CReportResultatSaut::PrintGroupBreak(int row) { CReportResultatKle::PrintStatusGroupBreak(*this, row); }

// With the grid the step to the next cell is a fixed 25 and m_gap plays no part; titles and values
// both come through here and so stay aligned.
void CReportResultatSaut::Cell(int& x, int y, int width, const CString& text) {
  WriteCell(x, y, width, text);
  x += m_quadrillage ? width + 25 : width + m_gap;
}

CString CReportResultatSaut::RowValue(const char* column, int row) const {
  const int c = m_results ? m_results->FindColumn(column) : -1;
  return c >= 0 ? m_results->GetStringAt(c, row) : CString();
}

// A missing column and a null note give the same mark, so callers need not tell them apart.
double CReportResultatSaut::Note(int row) const {
  const int c = m_results ? m_results->FindColumn("Note") : -1;
  return c >= 0 && !m_results->IsNullAt(c, row) ? m_results->GetDoubleAt(c, row) : CSqlNote::kNoMark;
}

void CReportResultatSaut::PrintColumnTitles() {
  if (Training() || !m_results) {
    CReportCourse::PrintColumnTitles();
    return;
  }
  NeedHeight(m_rowHeight);
  int x = Resolve(LEFTMARGIN);
  const int y = GetY();
  // The last column of the layout gets no title. A column absent from the results is skipped
  // without moving x, as in PrintFirstLine, which keeps each title above its values.
  for (int i = 0; i + 1 < m_columns.GetSize(); ++i) {
    CEditionCourse& column = *m_columns[i];
    if (m_results->FindColumn(column.m_name) < 0) continue;
    Cell(x, y, ColumnWidth(column), "[N " + column.m_justification + " " + RowFontTail() + column.m_label);
  }
  SetY(y + m_rowHeight);
  if (m_doc) m_doc->Line(LEFTMARGIN, GetY(), RIGHTMARGIN, GetY());
}

void CReportResultatSaut::PrintFirstLine(int row, int y) {
  int x = Resolve(LEFTMARGIN);
  // The last three columns of the layout are not written on this line.
  for (int i = 0; i + 3 < m_columns.GetSize(); ++i) {
    CEditionCourse& column = *m_columns[i];
    const int c = m_results->FindColumn(column.m_name);
    if (c < 0) continue;
    // When the group column is a time and the competitor has none, the line ends here: the columns
    // to its left are already written, those to its right stay blank.
    if (c == m_groupColumn && m_results->GetTypeNameAt(c) == "chrono" && m_results->GetLongAt(c, row) <= 0) return;
    Cell(x, y, ColumnWidth(column),
         "[N " + column.m_justification + " " + RowFontTail() + m_results->GetStringAt(c, row));
  }
}

void CReportResultatSaut::PrintSecondLine(int row, int y, const SecondCell* cells, int count) {
  for (int k = 0; k < count; ++k) {
    const SecondCell& cell = cells[k];
    int left = 0, right = 0, first = 0, last = 0;
    // The cell runs from the left edge of its first column to the right edge of its last; the
    // inner edges land in variables that are not used further. If either column has no bounds, the
    // cell is dropped.
    if (!GetColumnBounds(cell.first, left, first) || !GetColumnBounds(cell.last, last, right)) continue;
    CString value = cell.column ? RowValue(cell.column, row) : CString();
    if (cell.column && CString(cell.column) == "CodeReduit") value += " " + RowValue("Club", row);
    int x = left;
    Cell(x, y, right - left, (cell.right ? "[N R " : "[N L ") + RowFontTail() + value);
  }
}

void CReportResultatSaut::BreakAfter(int row) {
  // m_sautLigne counts rows from 1: with 30 the page ends after row index 29. The second test
  // avoids an empty page when that was the last row, and a value of 0 never matches.
  if (row + 1 == m_sautLigne && row + 1 < m_results->GetNbRows()) {
    PrintTrailer();
    if (m_doc) m_doc->PageBreak();
    PrintHeader();
  }
}

void CReportResultatSaut::PrintRow(int row) {
  if (!m_results) return;
  if (Training()) {
    CReportCourse::PrintRow(row);
    return;
  }
  if (m_groupColumn >= 0) PrintGroupBreak(row);
  const bool scn = m_base && m_base->GetCodeDiscipline() == "SCN";
  const int h = m_rowHeight;
  // The space asked for equals the advance made below: for SCN the lines stand at y, y + h and y +
  // 2h, and the position ends at y + 4h; otherwise it ends at y + 3h.
  NeedHeight((scn ? 4 : 3) * h);
  const int y = GetY();
  PrintFirstLine(row, y);
  // Documents with "_1M" in their name show one line per competitor, so the second jump and the
  // gap are left out.
  if (m_name.Find("_1M") >= 0) {
    SetY(y + 2 * h);
    BreakAfter(row);
    return;
  }
  static const SecondCell kNational[] = {
      {0, 1, true, "CltCat"},      {2, 3, false, "CodeReduit"}, {4, 4, true, "Plateforme2"},
      {5, 5, true, "Vitesse2"},    {6, 6, true, "Longueur2"},   {7, 7, true, "NoteLongueur2"},
      {8, 8, true, "NoteA2"},      {9, 9, true, "NoteB2"},      {10, 10, true, "NoteC2"},
      {11, 11, true, "NoteD2"},    {12, 12, true, "NoteE2"},    {13, 13, true, "NoteStyle2"},
      {14, 14, true, "Note2"},     {15, 15, true, "Note"},      {16, 16, true, "Pts"}};
  const int y2 = y + h;
  SetY(y2);
  PrintSecondLine(row, y2, kNational, sizeof kNational / sizeof *kNational);
  int last = y2;
  if (scn) {
    const int y3 = y2 + h;
    const double note = Note(row);
    // A negative note gets no gap line, but the line's height is still used up, so the rows keep
    // an even spacing.
    if (note >= 0 && m_results->GetNbRows() > 0) {
      const int32_t gap = CombinedGap(Note(0), note, m_pointsPerMinute);
      DocWrite(m_doc, LEFTMARGIN, y3, RIGHTMARGIN, FREE, "[N R " + RowFontTail() + "ECART DE TEMPS : " + GapText(gap));
    }
    last = y3;
  }
  SetY(last + 2 * h);
  BreakAfter(row);
}

void CReportResultatSaut::PrintLastRow() {
  if (m_name.Find("OFFICIEL") < 0) return;
  const int r = m_rowHeight;
  NeedHeight(3 * r);
  SetY(GetY() + 2 * r);
  DocWrite(m_doc, LEFTMARGIN, GetY(), FREE, FREE, "Le Délégué Technique"_w);
}

CReportResultatSautFis::CReportResultatSautFis(CBase* base, const CString& name, const CString& title,
                                               CSqlTableChrono* results, CWnd* parent, ReportRunOptions* options)
    : CReportResultatSaut(base, name, title, results, parent, options) {}

CReportResultatSautFis::~CReportResultatSautFis() = default;

void CReportResultatSautFis::PrintRow(int row) {
  if (!m_results) return;
  if (Training()) {
    CReportCourse::PrintRow(row);
    return;
  }
  if (m_groupColumn >= 0) PrintGroupBreak(row);
  const int h = m_rowHeight;
  NeedHeight(2 * h);
  const int y = GetY();
  PrintFirstLine(row, y);
  if (m_name.Find("_1M") >= 0) {
    SetY(y + 2 * h);
    BreakAfter(row);
    return;
  }
  static const SecondCell kInternational[] = {
      {0, 3, false, "Club"},     {4, 4, true, "Vitesse2"}, {5, 5, true, "Longueur2"}, {6, 6, true, "NoteLongueur2"},
      {7, 7, true, "NoteA2"},    {8, 8, true, "NoteB2"},   {9, 9, true, "NoteC2"},    {10, 10, true, "NoteD2"},
      {11, 11, true, "NoteE2"},  {12, 12, true, "NoteStyle2"}, {13, 13, true, "Note2"}, {14, 14, true, "Note"}};
  const int y2 = y + h;
  SetY(y2);
  PrintSecondLine(row, y2, kInternational, sizeof kInternational / sizeof *kInternational);
  if (m_base && m_base->GetCodeDiscipline() == "SCN" && m_results->GetNbRows() > 0) {
    int left = 0, right = 0;
    // Index 15 is the column just right of the total in the cell table above; a layout without it
    // simply prints no gap.
    if (GetColumnBounds(15, left, right)) {
      int x = left;
      Cell(x, y2, right - left,
           "[N R " + RowFontTail() + GapText(CombinedGap(Note(0), Note(row), m_pointsPerMinute)));
    }
  }
  SetY(y2 + (3 * h) / 2);
  BreakAfter(row);
}

void CReportResultatSautFis::PrintLastRow() {
  if (m_name.Find("OFFICIEL") < 0) return;
  const int r = m_rowHeight;
  NeedHeight(3 * r);
  SetY(GetY() + 2 * r);
  const CString blanks(' ', 27);
  DocWrite(m_doc, LEFTMARGIN, GetY(), FREE, FREE,
           "Délégué Technique"_w + blanks + "Directeur d'Epreuve" + blanks + "Secrétaire d'Epreuve"_w);
}
