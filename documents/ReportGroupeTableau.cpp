/*
 * Prints the circuit standing as a table, with the competitor's cells on the left and one numbered
 * cell per circuit race on the right. The base class's Run computes and sorts the points and
 * measures the race cell; this class replaces the titles, the rows and the closing step. The
 * titles, the rows and the legend each walk m_circuit in the same order with the same
 * Code_regroupement test, and this alone makes race number 5 mean the same race in all three.
 * RowBlockHeight and the wrapping loops share Cut.
 */
#include "documents/ReportGroupeTableau.h"

#include <vector>

#include "documents/CurrentEvent.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "sql/SqlTable.h"

CReportGroupeTableau::CReportGroupeTableau(CWnd* parent, const CString& name, const CString& title,
                                           CSqlTableChrono* results, CBase* base, bool show,
                                           ReportRunOptions* options, bool showAll, bool pageBreak)
    : CReportGroupe(parent, name, title, results, base, show, options, showAll, pageBreak) {}

int CReportGroupeTableau::Cut() {
  const int c = IniDocument::Open(GetAppFolder() + "Edition.Ini")->GetInt("GROUPE_GP_TABLEAU", "Coupure", 24);
  // The callers divide by this value and take remainders with it, so it must never be 0.
  return c > 0 ? c : 24;
}

// Counts rows of the circuit table, not events: an event with two circuit races counts twice, as
// it also gets two cells in the table.
int CReportGroupeTableau::CountCircuitRaces(const CString& code) const {
  int n = 0;
  for (int r = 0; m_circuit && r < m_circuit->GetNbRows(); ++r)
    if (m_circuit->GetString("Code_regroupement", r) == code) ++n;
  return n;
}

int CReportGroupeTableau::RowBlockHeight() const {
  const int c = Cut(), n = CountCircuitRaces(m_gridCode);
  // Rounds up to whole lines: with 24 cells per line, 30 races give 1 + 1 = 2 lines and 48 give
  // exactly 2.
  const int m = n / c + (n % c ? 1 : 0);
  // Without a circuit race the competitor's cells keep one line.
  return (m > 0 ? m : 1) * m_rowHeight;
}

void CReportGroupeTableau::PrintColumnTitles() {
  const int c = Cut();
  const int H = RowBlockHeight();
  NeedHeight(m_rowHeight + m_smallHeight + H);
  int y = GetY();
  const CString F = RowFontTail();
  const char* const kTitles[] = {"Clt", "Cat.", "S.", "Matric.", "Nom - Prénom", "Cr", "Club", "Total"};
  // Ends up just right of the last layout column, where the race cells start and where each
  // wrapped line returns. It stays at the left margin if the layout has no column.
  int x0 = Resolve(LEFTMARGIN);
  for (int k = 0; k < 8; ++k) {
    int x = 0, w = 0;
    if (!ColumnAt(k, x, w)) break;
    // The fixed titles take the full block height, so they stand beside all the lines of race
    // numbers.
    WriteCell(H, y, x, w, CString(k == 0 ? "[N R B " : "[N L B ") + F + cp1252::FromUtf8(kTitles[k]).c_str());
    x0 = x;
  }
  int x = x0, k = 0;
  for (int r = 0; m_circuit && r < m_circuit->GetNbRows(); ++r) {
    if (m_circuit->GetString("Code_regroupement", r) != m_gridCode) continue;
    // The number counts only the circuit's races, so it differs from the row index r as soon as
    // another circuit's race comes in between.
    WriteCell(m_rowHeight, y, x, m_raceCellWidth, "[N CE " + F + FormatInt("%-d", ++k));
    if (k % c == 0) {
      y += m_rowHeight;
      x = x0;
    }
  }
  SetY(y + m_rowHeight);
}

// Follows the base class's rules for group breaks, repeated rows and competitors without points,
// but prints one block with the races side by side instead of a line for each.
void CReportGroupeTableau::PrintRow(int a) {
  CSqlTable& p = *m_points;
  PrintGroupBreak(a);
  const CString who = p.GetString("Code_coureur", a);
  if (who == m_lastCompetitor) return;
  m_lastCompetitor = who;
  if (!(p.GetDouble("PointPlaceTotal", a) > 0 || m_showAll)) return;
  const int c = Cut();
  const int H = RowBlockHeight();
  // Asks for the whole block at once, because the wrapped lines below are placed from one y and
  // could not continue on another page.
  NeedHeight(H);
  int y = GetY();
  const CString F = RowFontTail();
  const char* const kCells[] = {"Categ", "Sexe", "CodeReduit", "Identite", "Comite", "Club"};
  int x0 = Resolve(LEFTMARGIN);
  for (int k = 0; k < 8; ++k) {
    int x = 0, w = 0;
    if (!ColumnAt(k, x, w)) break;
    if (k == 0)
      WriteCell(H, y, x, w, "[N R " + F + FormatInt("%-d", m_rank++));
    else if (k < 7)
      WriteCell(H, y, x, w, "[N L " + F + p.GetString(kCells[k - 1], a));
    else
      WriteCell(H, y, x, w, "[N R " + F + p.GetString("PointPlaceTotal", a));
    x0 = x;
  }
  int x = x0, k = 0;
  for (int r = 0; m_circuit && r < m_circuit->GetNbRows(); ++r) {
    if (m_circuit->GetString("Code_regroupement", r) != m_gridCode) continue;
    const int event = m_circuit->GetLong("Code_evenement", r);
    CString text;
    // Searches the competitor's own block for the event, since races that were not entered have no
    // row there. Without a match, or with 0 points, the text stays empty.
    for (int s = a; s < p.GetNbRows() && SameBlock(a, s); ++s)
      if (p.GetLong("Code_evenement", s) == event) {
        if (p.GetDouble("PointPlace", s) > 0) text = p.GetString("PointPlace", s);
        break;
      }
    // An empty cell is written all the same: it draws the box if there is a grid and moves x on,
    // which keeps the later races under their numbers.
    WriteCell(m_rowHeight, y, x, m_raceCellWidth, "[N R " + F + text);
    if (++k % c == 0) {
      y += m_rowHeight;
      x = x0;
    }
  }
}

// Run calls this after the last competitor and before the trailer, so the trailer that follows
// closes the legend's last page.
void CReportGroupeTableau::PrintLastRow() {
  if (!m_doc || !m_circuit) return;
  // The legend on a page of its own, the table's page ended with its footer.
  NewPage(false);
  // The loop below makes each race's event current in turn; the keeper puts the starting one back
  // on leaving.
  CurrentEventKeeper keep(m_base);
  const CString F = RowFontTail();
  const int W = m_raceCellWidth;
  int k = 0;
  for (int r = 0; r < m_circuit->GetNbRows(); ++r) {
    if (m_circuit->GetString("Code_regroupement", r) != m_gridCode) continue;
    NeedHeight(m_rowHeight);
    const int y = GetY();
    int x = Resolve(LEFTMARGIN);
    WriteCell(m_rowHeight, y, x, W, "[N CE " + F + FormatInt("%-d", ++k));
    WriteCell(m_rowHeight, y, x, 3 * W, "[N L " + F + m_circuit->GetString("Date_epreuve", r));
    WriteCell(m_rowHeight, y, x, 4 * W, "[N L " + F + m_circuit->GetString("Fichier_transfert", r));
    // The club and name cells read the current event, so the race's own event has to be loaded
    // before them.
    m_base->LoadEvenement(m_circuit->GetLong("Code_evenement", r));
    WriteCell(m_rowHeight, y, x, 5 * W, "[N L " + F + m_base->GetEvenementText("Club"));
    WriteCell(m_rowHeight, y, x, 10 * W, "[N L " + F + m_base->GetEvenementText("Nom"));
    SetY(y + m_rowHeight);
  }
}
