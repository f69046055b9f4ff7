/*
 * Prints alpine results whose competitors without a time are grouped under a status heading, and
 * prepares the sheet of intermediate times. The heading logic is one function shared by both
 * results classes, which fall back on the ordinary group heading when it declines; the
 * intermediate sheet inherits it. That sheet does its work in its constructor: it adds columns to
 * both the results and the layout, fills and ranks them, then puts the rows back in printing
 * order.
 */
#include "documents/ReportResultatAlpin.h"

#include <string>

#include "frame/Base.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlRecord.h"

// Case does not matter, and "ABS" and "DNS" share one heading. Unknown or empty text falls to the
// last line.
CString StatusHeading(const CString& v) {
  if (v.CompareNoCase("ABD") == 0) return "ABANDONS";
  if (v.CompareNoCase("ABS") == 0 || v.CompareNoCase("DNS") == 0) return "ABSENTS";
  if (v.CompareNoCase("DSQ") == 0) return "DISQUALIFIES";
  if (v.CompareNoCase("OUT") == 0) return "OUT";
  return "NON TRAITES";
}

// True means the row is dealt with, even if nothing was printed; false hands it to the ordinary
// heading. For the rows 62000, 62500, "ABD", "ABD", only the third prints a heading.
bool PrintStatusGroupHeading(CReportCourse& doc, int row, CString (*heading)(const CString&)) {
  CSqlTableChrono* t = doc.m_results;
  CReportPreviewDialog* pdoc = doc.GetDocument();
  const int rowHeight = doc.m_rowHeight;
  if (t->GetTypeNameAt(doc.m_groupColumn) != "chrono") return false;
  const CString v = t->GetStringAt(doc.m_groupColumn, row);
  if (v == doc.m_groupText) return true;
  // The text is remembered for timed rows too, so the first status after them is seen as a change.
  doc.m_groupText = v;
  if (t->GetLongAt(doc.m_groupColumn, row) >= 1) return true;
  // The bottom is read only after this call, since making room may move to another page.
  doc.NeedHeight(2 * rowHeight);
  const int top = (pdoc ? pdoc->ResolvePosition(BOTTOM) : 0) + rowHeight;
  DocWrite(pdoc, LEFTMARGIN, top, FREE, FREE, doc.m_fntRupture + heading(v));
  // The bottom moves past the heading so that the next row starts below it: from 500 with a height
  // of 40, the heading is at 540 and the new bottom at 620.
  if (pdoc) pdoc->SetPosition(BOTTOM, top + 2 * rowHeight);
  return true;
}

CReportResultatAlpin::CReportResultatAlpin(bool show, CBase* base, const CString& name, const CString& title,
                                           CSqlTableChrono* results, CWnd* parent, ReportRunOptions* options,
                                           bool singleRun)
    : CReportAlpin(show, base, name, title, results, parent, options) {
  // The search ends at the first match, since the removal shifts the later columns.
  if (singleRun && m_base && m_base->GetNbManches() == 1)
    for (int i = 0; i < m_columns.GetSize(); ++i)
      if (m_columns[i]->m_name == "Tps1") {
        m_columns.RemoveAt(i);
        break;
      }
}

CReportResultatAlpin::~CReportResultatAlpin() = default;

void CReportResultatAlpin::PrintGroupBreak(int row) {
  if (!PrintStatusGroupHeading(*this, row, StatusHeading)) CReportCourse::PrintGroupBreak(row);
}

CReportResultatMancheAlpin::CReportResultatMancheAlpin(bool show, CBase* base, const CString& name,
                                                       const CString& title, CSqlTableChrono* results,
                                                       CWnd* parent, ReportRunOptions* options)
    : CReportAlpin(show, base, name, title, results, parent, options) {
  CString run;
  // Without a base the run number defaults to 1.
  run.Format(" N° %d"_w, m_base ? m_base->GetManche() : 1);
  m_title += run;
}

CReportResultatMancheAlpin::~CReportResultatMancheAlpin() = default;

// This class derives directly from CReportAlpin, so it needs its own override to get the status
// headings.
void CReportResultatMancheAlpin::PrintGroupBreak(int row) {
  if (!PrintStatusGroupHeading(*this, row, StatusHeading)) CReportCourse::PrintGroupBreak(row);
}

// ---- intermediate times

CReportPerformance1Alpin::CReportPerformance1Alpin(bool show, CBase* base, const CString& name,
                                                   const CString& title, CSqlTableChrono* results, CWnd* parent,
                                                   ReportRunOptions* options)
    : CReportResultatAlpin(show, base, name, title, results, parent, options, false) {
  CString run;
  run.Format(" N° %d"_w, m_base ? m_base->GetManche() : 1);
  m_title += run;
  // PrepareIntermediateTimes uses both pointers unchecked, so this test is its precondition.
  if (m_base && m_results) PrepareIntermediateTimes();
}

CReportPerformance1Alpin::~CReportPerformance1Alpin() = default;

namespace {

// Formats with a single number leave b unused, which printf formatting allows.
CString Name(const char* format, int a, int b = 0) {
  CString s;
  s.Format(format, a, b);
  return s;
}

// Ranks the column's times 1, 2, 3 ... in increasing order, equal times
// sharing a rank and the next taking its place number; empty cells get
// none.
void RankTimes(CSqlTableChrono& t, int timeColumn, int rankColumn) {
  // The rows are left in the order of this column, so the caller must sort again before printing.
  // The loop stops at the first empty cell and therefore relies on empty cells sorting after the
  // times. Times 61000, 62000, 62000, 63000 get ranks 1, 2, 2, 4.
  t.Sort(t.GetColumnNameAt(timeColumn));
  int32_t previous = 0, rank = 0;
  for (int r = 0; r < t.GetNbRows(); ++r) {
    if (t.IsNullAt(timeColumn, r)) break;
    const int32_t v = t.GetLongAt(timeColumn, r);
    // The test on r gives the first row rank 1 even if its value equals the initial 0.
    if (r == 0 || v != previous) rank = r + 1;
    previous = v;
    t.SetLongAt(rankColumn, r, rank);
  }
}

}  // namespace

// The order of the steps matters: times are filled by row number, sectors are derived from them,
// and only then may ranking reorder the rows. Without a positive number of intermediate points, it
// returns before touching columns or order.
void CReportPerformance1Alpin::PrepareIntermediateTimes() {
  const int n = m_base->GetManche();
  const int e = m_base->GetCodeEvenement();
  // The run's points are the document's race's: races differ.
  m_base->LoadEpreuveAlpineManche(e, n, m_base->GetCodeEpreuve());
  CSqlTable* manche = m_base->GetTable("Epreuve_Alpine_Manche");
  if (!manche || manche->GetRecord().Find("Nb_temps_inter") < 0) return;
  const int t = manche->GetRecord().GetLong("Nb_temps_inter");
  if (t <= 0) return;
  CSqlTable* inter = m_base->GetTable("Resultat_Inter");
  if (inter && m_base->GetEngine())
    m_base->GetEngine()->SelectInto(
        inter, Name("Select * from Resultat_Inter Where Code_evenement = %d And Code_manche = %d", e, n), true, -1, 10);

  CSqlTableChrono& r = *m_results;
  const CString tpsFormat = r.FindColumn("Tps1") >= 0 ? r.GetRecord().GetField(r.FindColumn("Tps1"))->GetFormat()
                                                      : CString();
  const CString raceFormat = r.GetFormatTemps();
  // Takes ownership of value: it goes into the new field, or is deleted when the column already
  // exists. Either way the column's index is returned.
  auto ensure = [&](const CString& name, CSqlData* value, const CString& format) {
    int c = r.FindColumn(name);
    if (c >= 0) {
      delete value;
      return c;
    }
    return r.AddColumn(new CSqlField(value, name, format.IsEmpty() ? nullptr : format.GetString()));
  };
  // Slot 0 stays unused, so that the intermediate points are indexed from 1 as in their names.
  std::vector<int> time(t + 1), rank(t + 1), sector(t + 1), sectorRank(t + 1);
  for (int j = 1; j <= t; ++j) time[j] = ensure(Name("Tps%d Inter%d", n, j), new CSqlChrono, tpsFormat);
  // The block goes before the layout's last printed column.
  int at = m_columns.GetSize() > 0 ? m_columns.GetSize() - 1 : 0;
  for (int j = 1; j <= t; ++j) {
    // A sector runs from point j to the next one, and the last ends at the finish: with three
    // points the names are "I2-I1", "I3-I2" and "Fin-I3".
    const CString sectorName = j < t ? Name("I%d-I%d", j + 1, j) : Name("Fin-I%d", j);
    const CString sectorRankName = j < t ? Name("CltI%d-I%d", j + 1, j) : Name("CltFin-I%d", j);
    rank[j] = ensure(Name("CltI%d", j), new CSqlClt, CString());
    sector[j] = ensure(sectorName, new CSqlChrono, raceFormat);
    sectorRank[j] = ensure(sectorRankName, new CSqlClt, CString());
    // Each point adds four columns, time, rank, sector and sector rank, and at moves along with
    // them: with six columns and two points, the former last column goes from index 5 to 13.
    m_columns.InsertAt(at++, new CEditionCourse(Name("Tps%d Inter%d", n, j), 5, Name("Int%d", j), "R"));
    m_columns.InsertAt(at++, new CEditionCourse(Name("CltI%d", j), 3, " ", "L"));
    m_columns.InsertAt(at++, new CEditionCourse(sectorName, 5, sectorName, "L"));
    m_columns.InsertAt(at++, new CEditionCourse(sectorRankName, 3, " ", "L"));
  }
  // Titles of the rank columns are empty on the page.
  for (int i = 0; i < m_columns.GetSize(); ++i)
    if (m_columns[i]->m_label == " ") m_columns[i]->m_label.Empty();

  const int code = r.FindColumn("Code_coureur");
  if (inter) {
    const int ic = inter->FindColumn("Code_coureur"), ij = inter->FindColumn("Code_inter"),
              it = inter->FindColumn("Tps_chrono");
    // One pass over the intermediate rows: the first row of each competitor and point wins.
    std::unordered_map<std::string, int> rowOf;
    // The map holds row numbers, so nothing may sort the results until the times are copied.
    // Without a competitor column it stays empty and no time is matched.
    for (int row = 0; code >= 0 && row < r.GetNbRows(); ++row) rowOf.emplace(r.GetStringAt(code, row).GetString(), row);
    std::vector<std::vector<bool>> seen(r.GetNbRows(), std::vector<bool>(t + 1, false));
    for (int k = 0; ic >= 0 && ij >= 0 && it >= 0 && k < inter->GetNbRows(); ++k) {
      auto found = rowOf.find(inter->GetStringAt(ic, k).GetString());
      const int j = inter->GetLongAt(ij, k);
      // The order of the tests protects the lookups: the competitor must be found and j must lie
      // in 1 to t before seen is indexed.
      if (found == rowOf.end() || j < 1 || j > t || seen[found->second][j]) continue;
      seen[found->second][j] = true;
      r.SetLongAt(time[j], found->second, inter->GetLongAt(it, k));
    }
  }
  const int runTime = r.FindColumn(Name("Tps%d", n));
  for (int row = 0; row < r.GetNbRows(); ++row)
    for (int j = 1; j <= t; ++j) {
      // RankTimes writes ranks only for rows with a time, so old ranks in reused columns are
      // cleared first.
      r.SetNullAt(rank[j], row);
      r.SetNullAt(sectorRank[j], row);
      const int32_t a = r.IsNullAt(time[j], row) ? 0 : r.GetLongAt(time[j], row);
      int32_t b = 0;
      if (j < t)
        b = r.IsNullAt(time[j + 1], row) ? 0 : r.GetLongAt(time[j + 1], row);
      else if (runTime >= 0 && !r.IsNullAt(runTime, row))
        b = r.GetLongAt(runTime, row);
      // Both ends must be real times and in increasing order: 30500 and 58200 give 27700. A
      // missing time, a status or a reversed pair leaves the sector empty, and so unranked.
      if (a > 0 && b > 0 && b > a)
        r.SetLongAt(sector[j], row, b - a);
      else
        r.SetNullAt(sector[j], row);
    }
  for (int j = 1; j <= t; ++j) {
    RankTimes(r, time[j], rank[j]);
    RankTimes(r, sector[j], sectorRank[j]);
  }
  // The last ranking left the rows in the order of a sector; the bib edition goes back to its own
  // order, the others to the times of the run.
  if (m_name == "ALP_RESULTAT_PERFORMANCE1_DOSSARD")
    r.Sort(m_orderBy);
  else
    r.SortByTps(n);
}
