/*
 * Computes the penalty of an alpine race, prints the calculation sheet and writes the outcome to
 * the database. Run goes through header, calculation and footer once and then shows the document.
 * PrintPenalty fills m_penalty first, as the row printing and SaveAndReport both read it. When the
 * penalty cannot be computed, a message replaces the tables, but the outcome is still handed over
 * for writing.
 */
#include "documents/ReportPenaAlpin.h"

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlRecord.h"

namespace {

// A column missing from the table gives an empty text, so its cell prints blank.
CString CellText(const CSqlTable& table, const char* column, int row) {
  const int c = table.FindColumn(column);
  return c >= 0 ? table.GetStringAt(c, row) : CString();
}

// The ten columns the sheet prints, for an edition whose layout has fewer.
struct DefaultColumn {
  const char *name, *title;
  int width;
};
// The position in this list is the column number that PrintSheetRow and the totals write to, for
// instance 7 for the list points, so the order must not change on its own.
const DefaultColumn kDefaultColumns[10] = {
    {"Clt", "Clt", -100},       {"Dossard", "Dos", -100}, {"CodeReduit", "Code", -160}, {"Identite", "Nom", -500},
    {"An", "An", -90},          {"Nation", "Nat", -100},  {"Comite", "CR", -140},       {"Point", "Points", -180},
    {"5Best", "5 Best", -180}, {"Pts", "Pts", -180}};

}  // namespace

// The layout keeps its own columns and receives only those it lacks by position: one with six
// columns gets entries 6 to 9, "Comite", "Point", "5Best" and "Pts".
CReportPenaAlpin::CReportPenaAlpin(CWnd* parent, CSqlTableChrono* results, const CString& name, const CString& title,
                                   CBase* base, ReportRunOptions* options, const AlpinePenaltyParameters& parameters)
    : CReportAlpin(false, base, name, title, results, parent, options), m_parameters(parameters) {
  if (m_title.IsEmpty()) m_title = "Calcul de la Pénalité"_w;
  // The cells need ten columns; a layout of fewer takes the sheet's own.
  for (int i = m_columns.GetSize(); i < 10; ++i)
    m_columns.Add(new CEditionCourse(kDefaultColumns[i].name, kDefaultColumns[i].width, kDefaultColumns[i].title));
}

CReportPenaAlpin::~CReportPenaAlpin() = default;

void CReportPenaAlpin::Run() {
  if (m_doc) m_doc->OpenProgressBar("En cours ...");
  SetBand(kHeader);
  PrintHeader();
  SetBand(kEveryRow);
  PrintPenalty();
  SetBand(kTrailer);
  PrintTrailer();
  if (m_doc) m_doc->CloseProgressBar("Prêt"_w);
  ShowDocument();
}

void CReportPenaAlpin::Advance() { SetY(GetY() + m_rowHeight); }

// A negative x, not 0, selects the left margin.
void CReportPenaAlpin::Label(const CString& text, int x) {
  DocWrite(m_doc, x < 0 ? static_cast<int>(LEFTMARGIN) : x, GetY(), FREE, FREE, text);
}

// Prints nothing when the layout gives no bounds for that column.
void CReportPenaAlpin::Cell(int column, int top, const CString& text, bool box) {
  int left, right;
  if (!GetColumnBounds(column, left, right)) return;
  if (box)
    DocWriteBox(m_doc, left, top, right, FREE, text);
  else
    DocWrite(m_doc, left, top, right, FREE, text);
}

// A null or missing value prints as a dash, which keeps it apart from real points of 0, printed as
// "0.00".
CString CReportPenaAlpin::PointsCell(const CSqlTable& table, const char* column, int row) const {
  const int c = table.FindColumn(column);
  if (c < 0 || table.IsNullAt(c, row)) return "[N CE " + RowFontTail() + " - ";
  return "[N R " + RowFontTail() + FormatDouble("%6.2lf", table.GetDoubleAt(c, row));
}

// The cells share one top, and the cursor is then set exactly one row lower, wherever the writes
// left it.
void CReportPenaAlpin::PrintSheetRow(const CSqlTableChrono& table, int row, bool starters) {
  const int top = GetY();
  const CString right = "[N R " + RowFontTail();
  CString rank = CellText(table, "Clt", row);
  // A starter without a rank but with a negative time shows the text of "Tps" in the rank cell, so
  // the reader sees why there is no rank.
  if (starters && rank.IsEmpty() && CSqlTableChrono::TimeAt(table, table.FindColumn("Tps"), row) < 0)
    rank = CellText(table, "Tps", row);
  Cell(0, top, right + rank);
  Cell(1, top, right + CellText(table, "Dossard", row));
  Cell(2, top, right + CellText(table, "CodeReduit", row));
  Cell(3, top, m_fntEveryRow + CellText(table, "Identite", row));
  Cell(4, top, right + CellText(table, "An", row));
  Cell(5, top, m_fntEveryRow + CellText(table, "Nation", row));
  if (m_penalty.committee) Cell(6, top, m_fntEveryRow + CellText(table, "Comite", row));
  Cell(7, top, PointsCell(table, "Point", row));
  // The starters' rows end at the list points; the last two cells are filled only for the
  // finishers.
  if (!starters) {
    Cell(8, top, PointsCell(table, "5Best", row));
    Cell(9, top, PointsCell(table, "Pts", row));
  }
  SetY(top + m_rowHeight);
}

// Without a database object nothing is written and no error appears. If the write fails, its
// message is printed one row below the cursor, on the sheet itself.
void CReportPenaAlpin::SaveAndReport() {
  if (m_base && !WriteAlpinePenalty(*m_base, m_penalty, m_parameters, &m_writeError)) {
    Advance();
    Label("[N B " + RowFontTail() + m_writeError);
  }
}

void CReportPenaAlpin::PrintPenalty() {
  // Has to come before any row is printed, and m_results must not be null here. The finishers and
  // starters tables are read only once the outcome is known to be kComputed.
  m_penalty = ComputeAlpinePenalty(*m_results, m_parameters);
  const CString bold = "[N B " + RowFontTail(), boldRight = "[N B R " + RowFontTail();
  Advance();
  Label(m_fntEveryRow + "10 MEILLEURS A L'ARRIVEE");
  Advance();
  if (m_penalty.outcome != AlpinePenalty::kComputed) {
    Label(m_fntEveryRow + (m_penalty.outcome == AlpinePenalty::kFewerThanFiveFinishers
                               ? "Calcul de la pénalité impossible : Il n'y a pas 5 coureurs à l'arrivée !"_w
                               : "Calcul de la pénalité impossible : Il y a moints de 3 coureurs classés !"_w));
    SaveAndReport();
    return;
  }
  const CSqlTableChrono& finishers = *m_penalty.finishers;
  int lastTop = GetY();
  for (int row = 0; row < finishers.GetNbRows(); ++row) {
    lastTop = GetY();
    PrintSheetRow(finishers, row, false);
  }
  // Counted from the top of the last finisher, not from the cursor. With that row at 1000 and a
  // row height of 40 the title stands at 1160, leaving three empty rows.
  SetY(lastTop + 4 * m_rowHeight);
  Label("5 MEILLEURS POINTS LISTE AU DEPART");
  Advance();
  for (int row = 0; row < m_penalty.starters->GetNbRows(); ++row) PrintSheetRow(*m_penalty.starters, row, true);
  Advance();
  Label(bold + "TOTAL:");

  struct Line {
    CString label;
    double value;
  };
  // With sums set, successive values move one column to the right, from 7 to 9, so that B, A and C
  // stand below "Point", "5Best" and "Pts". Otherwise they all stay in column 7.
  auto lines = [&](std::initializer_list<Line> list, bool sums) {
    int column = 7;
    for (const Line& line : list) {
      const int top = GetY();
      Label(bold + line.label);
      Cell(sums ? column++ : 7, top, boldRight + FormatDouble("%7.2lf", line.value), true);
    }
    Advance();
  };
  lines({{Translate("(B) POINTS LISTE DES 5 MEILLEURS AU DEPART"), m_penalty.b},
         {Translate("(A) POINTS LISTE DES 5 MEILLEURS DANS LES 10 PREMIERS"), m_penalty.a},
         {Translate("(C) POINTS COMPETITION DE CES CONCURRENTS "), m_penalty.c}},
        true);
  // The label shows the sum before division: A = 100, B = 120 and C = 70 give 150.00. The boxed
  // value beside it is the one from ComputeAlpinePenalty and is not worked out again here.
  lines({{FormatDouble("TOTAL (A+B-C) = %7.2lf : 10", m_penalty.a + m_penalty.b - m_penalty.c),
          m_penalty.calculated},
         {Translate("ADDITIF DE CIRCUIT"), m_parameters.adder},
         {Translate("VALEUR DE CORRECTION"), m_parameters.correction},
         {Translate("PENALITE DE L'EPREUVE"), m_penalty.applied}},
        false);

  // Called after the totals, so a write error appears below them and above the delegate's
  // signature.
  SaveAndReport();

  Advance();
  const int x = Resolve(LEFTMARGIN) + 200;
  Label(bold + Translate("Le délégué technique "_w), x);
  Advance();
  Label(bold + Field("Epreuve_Alpine", "Nom_dt") + " (" + Field("Epreuve_Alpine", "Code_dt") + " - " +
            Field("Epreuve_Alpine", "Code_Nation_dt") + " )",
        x);
}
