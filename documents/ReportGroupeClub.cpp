/*
 * Ranks and prints the clubs of a circuit from the competitors' totals that the base class
 * computes. Run calls ComputePlacePoints, then ComputeClubScores reduces the points table to one
 * row per competitor, writes the club scores on each row and sorts the best club first. SexScore
 * does the adding for one sex and depends on the sort made just before it. PrintRow prints a whole
 * club at its first row and skips the club's other rows through m_lastClub.
 */
#include "documents/ReportGroupeClub.h"

#include "platform/DataFormat.h"
#include "platform/cp1252.h"
#include "print/ReportPreviewDialog.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlTable.h"

namespace {

// The sum of the best `count` totals of each club among the rows of the
// sex, into the column, on every row of the club.
void SexScore(CSqlTable& t, const char* sexe, int count, int target) {
  // Needs the rows sorted by club, then by total from high to low, so that the first rows met are
  // the club's best. With a count of 2, women's totals of 300, 250 and 200 give 550.
  const int club = t.FindColumn("Club"), sex = t.FindColumn("Sexe"), total = t.FindColumn("PointPlaceTotal");
  // A starting value meant to match no club, so the first row opens a new club and the store()
  // before it writes nothing.
  CString current = "???";
  int n = 0;
  double sum = 0;
  // Goes over the whole table rather than the rows just read, because the score must also reach
  // the club's rows of the other sex.
  auto store = [&] {
    for (int r = 0; r < t.GetNbRows(); ++r)
      if (t.GetStringAt(club, r) == current) t.SetDoubleAt(target, r, sum);
  };
  for (int r = 0; r < t.GetNbRows(); ++r) {
    if (t.GetStringAt(sex, r) != sexe) continue;
    if (t.GetStringAt(club, r) != current) {
      store();
      current = t.GetStringAt(club, r);
      n = 1;
      sum = t.GetDoubleAt(total, r);
    } else if (++n <= count) {
      sum += t.GetDoubleAt(total, r);
    }
  }
  // The loop stores a club only when the next one begins, so the last club is written here.
  store();
}

}  // namespace

CReportGroupeClub::CReportGroupeClub(CWnd* parent, const CString& name, const CString& title,
                                     CSqlTableChrono* results, CBase* base, bool show, ReportRunOptions* options,
                                     bool showAll, bool pageBreak)
    : CReportGroupe(parent, name, title, results, base, show, options, showAll, pageBreak) {
  // The members' lines are always boxed: their heights are a box's.
  const int grid = m_quadrillage;
  m_quadrillage = 1;
  MeasureLines();
  m_quadrillage = grid;
}

// Expects PointPlaceTotal to be filled in already. That total is the same on all rows of a
// competitor, so keeping a single row loses no points, whereas keeping several would count the
// competitor more than once in the club's best.
void CReportGroupeClub::ComputeClubScores(CSqlTable& t) {
  t.Sort("Code_coureur");
  const int code = t.FindColumn("Code_coureur");
  CString previous = "???";
  for (int r = 0; r < t.GetNbRows();) {
    if (t.GetStringAt(code, r) == previous) {
      // After a removal the next row takes index r, so r does not advance.
      t.RemoveRows(r, 1);
      continue;
    }
    previous = t.GetStringAt(code, r);
    ++r;
  }
  int columns[3];
  const char* const kNames[] = {"PointPlaceTotalClubF", "PointPlaceTotalClubM", "PointPlaceTotalClub"};
  for (int i = 0; i < 3; ++i) {
    columns[i] = t.FindColumn(kNames[i]);
    if (columns[i] < 0) columns[i] = t.AddColumn(new CSqlField(new CSqlDouble, kNames[i]));
    // Zeroing matters for a club with no women or no men: SexScore never writes its column, and
    // the sum below still needs a number.
    for (int r = 0; r < t.GetNbRows(); ++r) t.SetDoubleAt(columns[i], r, 0);
  }
  // Both SexScore calls rely on this order; the final sort must wait until they are done.
  t.Sort("Club, PointPlaceTotal DESC");
  SexScore(t, "F", 2, columns[0]);
  SexScore(t, "M", 4, columns[1]);
  for (int r = 0; r < t.GetNbRows(); ++r)
    t.SetDoubleAt(columns[2], r, t.GetDoubleAt(columns[0], r) + t.GetDoubleAt(columns[1], r));
  // Club comes right after the score so that two clubs with equal scores do not mix their rows,
  // which PrintRow needs to see each club in one run. Sex and total then put the best men and
  // women first within their part.
  t.Sort("PointPlaceTotalClub DESC, Club, Sexe, PointPlaceTotal DESC");
}

// The base class's sequence with the club scores added before printing. There are no category
// groups here, so one ranking runs through the whole list.
void CReportGroupeClub::Run() {
  if (!m_doc) return;
  m_doc->OpenProgressBar("En cours ...");
  ComputePlacePoints();
  if (!m_points) return;
  ComputeClubScores(*m_points);
  m_rank = 1;
  PrintHeader();
  const int n = m_points->GetNbRows();
  for (int i = 0; i < n; ++i) {
    PrintRow(i);
    m_doc->SetProgress(i * 100 / n);
  }
  PrintLastRow();
  PrintTrailer();
  m_doc->CloseProgressBar("Prêt"_w);
  ShowDocument();
}

void CReportGroupeClub::PrintHeader() {
  if (!m_doc || m_doc->GetInsertPage() != 1) return;
  const int L = Resolve(LEFTMARGIN), R = Resolve(RIGHTMARGIN);
  const CString P = "[N CE " + m_fntHeader.Mid(1);
  DocWrite(m_doc, L, GetY(), R, FREE, P + m_title);
  DocWrite(m_doc, L, GetY(), R, FREE, P + "Classement par Club");
  SetY(GetY() + m_rowHeight);
}

// The club is remembered before the points test, so a club left out for a zero score is skipped on
// its later rows too and takes no rank.
void CReportGroupeClub::PrintRow(int a) {
  CSqlTable& p = *m_points;
  const CString club = p.GetString("Club", a);
  if (club == m_lastClub) return;
  m_lastClub = club;
  if (!(p.GetDouble("PointPlaceTotalClub", a) > 0 || m_showAll)) return;
  NeedHeight(2 * m_rowHeight);
  int y = GetY();
  const CString F = RowFontTail();
  // The club's line is never boxed, its members' lines always are.
  m_quadrillage = 0;
  // ColumnAt sets x afresh for each cell, so the club line stands on the first three columns of
  // the layout whatever WriteCell added to x.
  int x = 0, w = 0;
  if (ColumnAt(0, x, w)) WriteCell(m_rowHeight, y, x, w, "[N L " + F + FormatInt("%-d)", m_rank++));
  if (ColumnAt(1, x, w)) WriteCell(m_rowHeight, y, x, w, "[N L " + F + club);
  if (ColumnAt(2, x, w)) WriteCell(m_rowHeight, y, x, w, "[N R " + F + p.GetString("PointPlaceTotalClub", a));
  SetY(y + m_rowHeight);
  m_quadrillage = 1;
  const CString S = FontTail(m_fntEveryRowSmall);
  const int L = Resolve(LEFTMARGIN);
  // The width that makes a full-width box as wide as the four member cells: 10 + 6 + 30 + 5 = 51
  // characters, three gaps, and three of the four extra 25s, as WriteCell adds the last one. With
  // a character of 20 and a gap of 10, B is 1125 and the box 1150, the same as 225 + 145 + 625 +
  // 125 plus 30.
  const int B = 51 * m_smallWidth + 3 * m_gap + 75;
  auto line = [&](const CString& text) {
    NeedHeight(m_smallHeight);
    y = GetY();
    int lx = L;
    WriteCell(m_smallHeight, y, lx, B, text);
    SetY(y + m_smallHeight);
  };
  // Prints the first rows with points of one sex, which the sort makes the best ones. The limits
  // passed below, 4 men and 2 women, must stay equal to the counts given to SexScore, or the lines
  // shown no longer add up to the club's total.
  auto members = [&](const char* sexe, int most) {
    int n = 0;
    for (int r = a; r < p.GetNbRows() && p.GetString("Club", r) == club; ++r) {
      if (p.GetString("Sexe", r) != sexe || !(p.GetDouble("PointPlaceTotal", r) > 0)) continue;
      if (++n > most) break;
      NeedHeight(m_smallHeight);
      y = GetY();
      int lx = L;
      WriteCell(m_smallHeight, y, lx, 10 * m_smallWidth, "[N L " + S + FormatInt("%-d", n));
      WriteCell(m_smallHeight, y, lx, 6 * m_smallWidth, "[N L " + S + p.GetString("Categ", r));
      WriteCell(m_smallHeight, y, lx, 30 * m_smallWidth, "[N L " + S + p.GetString("Identite", r));
      WriteCell(m_smallHeight, y, lx, 5 * m_smallWidth, "[N R " + S + p.GetString("PointPlaceTotal", r));
      SetY(y + m_smallHeight);
    }
  };
  line("[N CE B " + S + "HOMMES");
  members("M", 4);
  line("[N CE B " + S + "DAMES");
  members("F", 2);
  NeedHeight(m_smallHeight);
  y = GetY();
  int lx = L;
  WriteCell(m_smallHeight, y, lx, B, "[N L B " + S + "TOTAL");
  // The first WriteCell moved lx past the box; it is put back so that the score is written at the
  // right of the same box as its label.
  lx = L;
  WriteCell(m_smallHeight, y, lx, B, "[N R B " + S + p.GetString("PointPlaceTotalClub", a));
  NeedHeight(2 * m_rowHeight);
  SetY(y + 2 * m_rowHeight);
}
