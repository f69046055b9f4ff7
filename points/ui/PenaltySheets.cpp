/*
 * Prints a penalty sheet and stores its penalty in the race. Run draws the header, lets the
 * derived sheet do its part in PrintPenalty and closes with the trailer; the Nordic sheet computes
 * m_penalty there, draws it and saves it through SaveAndReport, which calls WriteBack. The drawing
 * position is the document's BOTTOM, shared through Y, SetY and Advance, so the order of calls
 * decides where a text lands.
 */
#include "points/ui/PenaltySheets.h"

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlRecord.h"

namespace {

// A column the table does not have gives an empty text, so the sheet still prints with a blank
// cell.
CString CellText(const CSqlTable& table, const char* column, int row) {
  const int c = table.FindColumn(column);
  return c >= 0 ? table.GetStringAt(c, row) : CString();
}

// The row font without its opening bracket, to follow another prefix.
CString RowFontTail() { return CString(CPenaltySheet::kRowFont + 1); }

// Empty without a base, when the table is not there or when its record lacks the column, so
// callers can ask for fields that may be missing.
CString RecordText(CBase* base, const char* table, const char* column) {
  CSqlTable* t = base ? base->GetTable(table) : nullptr;
  if (!t || t->GetRecord().Find(column) < 0) return CString();
  return t->GetRecord().GetString(column);
}

}  // namespace

// ---- the shared part

CPenaltySheet::CPenaltySheet(CReportPreviewDialog* doc, CBase* base, CSqlTableChrono* results,
                             const CString& title)
    : m_doc(doc), m_base(base), m_results(results), m_title(title) {
  if (m_doc) {
    // A sample with a capital and a descender is rendered to measure the line height of the row
    // font. A height of zero or less leaves the default in m_lineHeight.
    m_doc->RenderText(CString(kRowFont) + "Xg");
    const int h = m_doc->ResolvePosition(RENDERHEIGHT);
    if (h > 0) m_lineHeight = h;
  }
}

void CPenaltySheet::GetColumnBounds(int n, int& left, int& right) {
  static const int kBounds[10][2] = {{100, 200},   {210, 310},   {320, 480},   {500, 1000},  {1010, 1100},
                                     {1120, 1220}, {1230, 1370}, {1380, 1560}, {1580, 1760}, {1780, 1960}};
  // A number outside the table falls back to column 0 instead of reading past the array.
  if (n < 0 || n > 9) n = 0;
  left = kBounds[n][0];
  right = kBounds[n][1];
}

// The prefix takes over the closing bracket of the row font: "[N R " and the tail give "[N R N
// 'Arial' S 9]".
CString CPenaltySheet::Right() { return "[N R " + RowFontTail(); }
CString CPenaltySheet::Centred() { return "[N CE " + RowFontTail(); }
CString CPenaltySheet::Bold() { return "[N B " + RowFontTail(); }
CString CPenaltySheet::BoldRight() { return "[N B R " + RowFontTail(); }

CString CPenaltySheet::PointsCell(const CSqlTable& table, const char* column, int row) {
  const int c = table.FindColumn(column);
  // A missing column is shown like a null value, so a dash does not tell the two apart.
  if (c < 0 || table.IsNullAt(c, row)) return Centred() + " - ";
  return Right() + FormatDouble("%6.2lf", table.GetDoubleAt(c, row));
}

int CPenaltySheet::Y() { return m_doc ? m_doc->ResolvePosition(BOTTOM) : 0; }
void CPenaltySheet::SetY(int y) {
  if (m_doc) m_doc->SetPosition(BOTTOM, y);
}
void CPenaltySheet::Advance() { SetY(Y() + m_lineHeight); }

void CPenaltySheet::Label(const CString& text, int x) {
  // Any negative x stands for the left margin.
  const int left = x < 0 ? static_cast<int>(LEFTMARGIN) : x;
  DocWrite(m_doc, left, Y(), FREE, FREE, text);
}

void CPenaltySheet::Cell(int column, int top, const CString& text, bool box) {
  int left, right;
  GetColumnBounds(column, left, right);
  if (box)
    DocWriteBox(m_doc, left, top, right, FREE, text);
  else
    DocWrite(m_doc, left, top, right, FREE, text);
}

void CPenaltySheet::Run() {
  if (m_doc) m_doc->OpenProgressBar("En cours ...");
  PrintHeader();
  // Runs with or without a document, because the computation and the write-back happen in here.
  PrintPenalty();
  PrintTrailer();
  if (m_doc) {
    m_doc->CloseProgressBar("Prêt"_w);
    if (m_doc->HasWindow()) m_doc->ShowWindow(SW_SHOW);
    m_doc->RefreshObject(nullptr);
  }
}

void CPenaltySheet::PrintHeader() {
  if (!m_doc) return;
  SetY(m_doc->ResolvePosition(TOPMARGIN));
  Label("[N B 'Arial' S 14]" + m_title);
  CString race = RecordText(m_base, "Evenement", "Nom");
  for (const char* column : {"Code_discipline", "Code_categorie", "Sexe"}) {
    // Parts that are empty are left out together with their dash.
    const CString part = RecordText(m_base, "Epreuve", column);
    if (!part.IsEmpty()) race += " - " + part;
  }
  Label(Bold() + race);
}

void CPenaltySheet::PrintTrailer() {
  if (!m_doc) return;
  Advance();
  Advance();
  Label(CString(kRowFont) + (m_base ? m_base->GetNomProduit() : CString("VSN-Ski")));
}

void CPenaltySheet::SaveAndReport() {
  // WriteBack dereferences m_base, so it must not be called without one; in that case nothing is
  // saved and no reason is printed.
  if (m_base && !WriteBack()) {
    Advance();
    Label(Bold() + m_writeError);
  }
}

void CPenaltySheet::Refuse(const char* message) {
  Label(CString(kRowFont) + message);
  SaveAndReport();
}

bool CReportPenaFond::WriteBack() { return WriteNordicPenalty(*m_base, m_penalty, m_facteurF, &m_writeError); }

// ---- Nordic and jumping

CReportPenaFond::CReportPenaFond(CReportPreviewDialog* doc, CSqlTableChrono* results, CBase* base,
                                 int32_t facteurF, const CString& appliedText)
    : CPenaltySheet(doc, base, results, "Calcul de la Pénalité"_w), m_facteurF(facteurF),
      m_appliedText(appliedText) {
  if (m_base) m_base->LoadEpreuveNordique(m_base->GetCodeEvenement());
}

void CReportPenaFond::PrintPenalty() {
  Advance();
  Label(CString(kRowFont) + "5 MEILLEURS A L'ARRIVEE");
  Advance();
  // The results must not be null here. The outcome is tested before finishers is dereferenced
  // below.
  m_penalty = ComputeNordicPenalty(*m_results, m_appliedText);
  if (m_penalty.outcome != NordicPenalty::kComputed) {
    Refuse(m_penalty.outcome == NordicPenalty::kNotFive
               ? "Calcul de la pénalité impossible : Il n'y a pas 5 coureurs classés !"_w
               : "Calcul de la pénalité impossible : Il n'y a pas 3 coureurs classés !"_w);
    return;
  }

  const CSqlTableChrono& finishers = *m_penalty.finishers;
  int lastTop = Y();
  for (int row = 0; row < finishers.GetNbRows(); ++row) {
    // The top is read once per row and given to all its cells, then the position is set from it,
    // so what the cells do to BOTTOM cannot shift the next row.
    lastTop = Y();
    Cell(0, lastTop, Right() + CellText(finishers, "Clt", row));
    Cell(1, lastTop, Right() + CellText(finishers, "Dossard", row));
    Cell(2, lastTop, Right() + CellText(finishers, "CodeReduit", row));
    Cell(3, lastTop, kRowFont + CellText(finishers, "Identite", row));
    Cell(4, lastTop, Right() + CellText(finishers, "An", row));
    Cell(5, lastTop, kRowFont + CellText(finishers, "Comite", row));
    Cell(6, lastTop, PointsCell(finishers, "Point", row));
    Cell(7, lastTop, PointsCell(finishers, "3Best", row));
    Cell(8, lastTop, PointsCell(finishers, "Pts", row));
    SetY(lastTop + m_lineHeight);
  }

  int left, right;
  GetColumnBounds(7, left, right);
  const CString boldRight = "[N R B " + RowFontTail();
  // With the last row at 1000 and a line height of 40 the boxes stand at 1080, 1160, 1240 and
  // 1320, and y ends at 1400. The labels end 50 units left of column 7, whose bounds the boxes
  // take.
  int y = lastTop + 2 * m_lineHeight;
  const struct {
    const char* label;
    CString value;
  } lines[] = {{"TOTAL", FormatDouble("%7.2lf", m_penalty.sum)},
               {":", "3.75"},
               {"PENALITE CALCULEE", FormatDouble("%6.2lf", m_penalty.calculated)},
               {"PENALITE APPLIQUEE", FormatDouble("%6.2lf", m_penalty.applied)}};
  for (const auto& line : lines) {
    DocWrite(m_doc, LEFTMARGIN, y, left - 50, FREE, boldRight + line.label);
    DocWriteBox(m_doc, left, y, right, FREE, boldRight + line.value);
    y += 2 * m_lineHeight;
  }
  SetY(y);

  // Saved before the signature, so a reason for failure appears directly under the totals.
  SaveAndReport();

  Advance();
  const int x = (m_doc ? m_doc->ResolvePosition(LEFTMARGIN) : 0) + 200;
  Label(Bold() + "Le délégué technique "_w, x);
  Advance();
  // These two activities are signed with the assistant's name and nation, others with the pair of
  // the "dt" columns.
  const bool jumping = m_penalty.activite == "SAUT" || m_penalty.activite == "CN";
  Label(Bold() + RecordText(m_base, "Epreuve_Nordique", jumping ? "Nom_assistant" : "Nom_dt") + " (" +
            RecordText(m_base, "Epreuve_Nordique", jumping ? "Code_nation_assistant" : "Code_Nation_dt") + " )",
        x);
}

