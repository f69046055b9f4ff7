/*
 * Lays out the penalty calculation as a table of finishers, a block of boxed totals and a
 * signature, and has the result saved. Run drives the three bands in order, and PrintPenalty does
 * the work of the middle one: it fills m_penalty first, and the rows, totals, signature and
 * write-back all read that one result. The helpers share the document's vertical position through
 * GetY and SetY, so they must be called in page order.
 */
#include "documents/ReportPenaFond.h"

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlRecord.h"

namespace {

// A column missing from the table gives empty text, so its cell prints blank.
CString CellText(const CSqlTable& table, const char* column, int row) {
  const int c = table.FindColumn(column);
  return c >= 0 ? table.GetStringAt(c, row) : CString();
}

// The nine columns the sheet prints, for an edition whose layout has fewer.
struct DefaultColumn {
  const char *name, *title;
  int width;
};
// PrintPenalty addresses columns by index, so entry i must describe what it writes in cell i:
// entry 6 is "Point", entry 8 is "Pts".
const DefaultColumn kDefaultColumns[9] = {{"Clt", "Clt", -100},        {"Dossard", "Dos", -100},
                                          {"CodeReduit", "Code", -160}, {"Identite", "Nom", -500},
                                          {"An", "An", -90},            {"Comite", "CR", -140},
                                          {"Point", "Points", -180},    {"3Best", "3 Best", -180},
                                          {"Pts", "Pts", -180}};

}  // namespace

CReportPenaFond::CReportPenaFond(CBase* base, CSqlTableChrono* results, const CString& name, int32_t facteurF,
                                 const CString& appliedText, CWnd* parent, ReportRunOptions* options)
    : CReportNordique(false, base, name, "", results, parent, options), m_facteurF(facteurF),
      m_appliedText(appliedText) {
  if (m_title.IsEmpty()) m_title = "Calcul de la Pénalité"_w;
  // Only the missing tail is filled: a layout of seven columns gets "3Best" and "Pts" at indexes 7
  // and 8.
  for (int i = m_columns.GetSize(); i < 9; ++i)
    m_columns.Add(new CEditionCourse(kDefaultColumns[i].name, kDefaultColumns[i].width, kDefaultColumns[i].title));
}

CReportPenaFond::~CReportPenaFond() = default;

void CReportPenaFond::Run() {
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

void CReportPenaFond::Advance() { SetY(GetY() + m_rowHeight); }

void CReportPenaFond::Label(const CString& text, int x) {
  DocWrite(m_doc, x < 0 ? static_cast<int>(LEFTMARGIN) : x, GetY(), FREE, FREE, text);
}

// The caller passes the top, so that all cells of a row share it. A column without bounds prints
// nothing.
void CReportPenaFond::Cell(int column, int top, const CString& text, bool box) {
  int left, right;
  if (!GetColumnBounds(column, left, right)) return;
  if (box)
    DocWriteBox(m_doc, left, top, right, FREE, text);
  else
    DocWrite(m_doc, left, top, right, FREE, text);
}

// An absent or null value prints a dash, since 0.00 would read as real points; 12.5 prints as
// 12.50.
CString CReportPenaFond::PointsCell(const CSqlTable& table, const char* column, int row) const {
  const int c = table.FindColumn(column);
  if (c < 0 || table.IsNullAt(c, row)) return "[N CE " + RowFontTail() + " - ";
  return "[N R " + RowFontTail() + FormatDouble("%6.2lf", table.GetDoubleAt(c, row));
}

// Without a base nothing is written and m_writeError stays empty. A failure is printed one row
// further down as well as kept for GetWriteError.
void CReportPenaFond::SaveAndReport() {
  if (m_base && !WriteNordicPenalty(*m_base, m_penalty, m_facteurF, &m_writeError)) {
    Advance();
    Label("[N B " + RowFontTail() + m_writeError);
  }
}

void CReportPenaFond::PrintPenalty() {
  if (!m_results) return;
  Advance();
  Label(m_fntEveryRow + "5 MEILLEURS A L'ARRIVEE");
  Advance();
  m_penalty = ComputeNordicPenalty(*m_results, m_appliedText);
  if (m_penalty.outcome != NordicPenalty::kComputed) {
    Label(m_fntEveryRow + (m_penalty.outcome == NordicPenalty::kNotFive
                               ? "Calcul de la pénalité impossible : Il n'y a pas 5 coureurs classés !"_w
                               : "Calcul de la pénalité impossible : Il n'y a pas 3 coureurs classés !"_w));
    // A refused calculation goes to the write-back too, with its outcome in m_penalty.
    SaveAndReport();
    return;
  }
  const CString right = "[N R " + RowFontTail();
  // The finishers are dereferenced only here, once the outcome is known to be kComputed.
  const CSqlTableChrono& finishers = *m_penalty.finishers;
  int lastTop = GetY();
  for (int row = 0; row < finishers.GetNbRows(); ++row) {
    lastTop = GetY();
    Cell(0, lastTop, right + CellText(finishers, "Clt", row));
    Cell(1, lastTop, right + CellText(finishers, "Dossard", row));
    Cell(2, lastTop, right + CellText(finishers, "CodeReduit", row));
    Cell(3, lastTop, m_fntEveryRow + CellText(finishers, "Identite", row));
    Cell(4, lastTop, right + CellText(finishers, "An", row));
    Cell(5, lastTop, m_fntEveryRow + CellText(finishers, "Comite", row));
    Cell(6, lastTop, PointsCell(finishers, "Point", row));
    Cell(7, lastTop, PointsCell(finishers, "3Best", row));
    Cell(8, lastTop, PointsCell(finishers, "Pts", row));
    SetY(lastTop + m_rowHeight);
  }

  int left = 0, rightEdge = 0;
  GetColumnBounds(7, left, rightEdge);
  const CString boldRight = "[N R B " + RowFontTail();
  // Counted from the top of the last row, this leaves one blank row: with a last row at 400 and a
  // height of 40, the totals start at 480.
  int y = lastTop + 2 * m_rowHeight;
  // The 3.75 is fixed text; the other three values come from m_penalty.
  const struct {
    const char* label;
    CString value;
  } lines[] = {{"TOTAL", FormatDouble("%7.2lf", m_penalty.sum)},
               {":", "3.75"},
               {"PENALITE CALCULEE", FormatDouble("%6.2lf", m_penalty.calculated)},
               {"PENALITE APPLIQUEE", FormatDouble("%6.2lf", m_penalty.applied)}};
  for (const auto& line : lines) {
    DocWrite(m_doc, LEFTMARGIN, y, left - 50, FREE, boldRight + line.label);
    DocWriteBox(m_doc, left, y, rightEdge, FREE, boldRight + line.value);
    y += 2 * m_rowHeight;
  }
  // The loop moved only the local y, so the position must catch up before SaveAndReport and the
  // signature print below the totals.
  SetY(y);

  SaveAndReport();

  Advance();
  const int x = Resolve(LEFTMARGIN) + 200;
  const CString bold = "[N B " + RowFontTail();
  Label(bold + "Le délégué technique "_w, x);
  Advance();
  // Name and nation must be chosen by the same test, so that both belong to the same person.
  const bool jumping = m_penalty.activite == "SAUT" || m_penalty.activite == "CN";
  Label(bold + Field("Epreuve_Nordique", jumping ? "Nom_assistant" : "Nom_dt") + " (" +
            Field("Epreuve_Nordique", jumping ? "Code_nation_assistant" : "Code_Nation_dt") + " )",
        x);
}
