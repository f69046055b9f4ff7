/*
 * Reduces the results to three rows per complete team and prints each trio as one block. The
 * constructor does the table work once through PrepareTable, whose last sort leaves a team's A, B
 * and C rows adjacent with the same total. PrintRow relies on that order: it prints the whole team
 * from its A row and returns on the other two, so m_teams serves as the running rank.
 */
#include "documents/ReportEquipeMixte.h"

#include "platform/DataFormat.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlChrono.h"
#include "sql/SqlField.h"

CString CReportEquipeMixte::GroupOf(const CString& categ) {
  for (const char* c : {"SH", "VH1", "VH2"})
    if (categ == c) return "A";
  for (const char* c : {"VH3", "VH4", "VH5", "VH6", "VH7"})
    if (categ == c) return "B";
  for (const char* c : {"SD", "D1", "D2", "D3", "D4", "D5"})
    if (categ == c) return "C";
  return CString();
}

CReportEquipeMixte::CReportEquipeMixte(CBase* base, const CString& name, const CString& title,
                                       CSqlTableChrono* results, CWnd* parent, ReportRunOptions* options)
    : CReportNordique(false, base, name, title, results, parent, options, true) {
  if (m_results) PrepareTable();
  m_teams = 0;
}

CReportEquipeMixte::~CReportEquipeMixte() = default;

void CReportEquipeMixte::PrepareTable() {
  CSqlTableChrono& t = *m_results;
  const int tps = t.FindColumn("Tps");
  // Walks backwards so that a removal does not shift rows still to be visited. Without a Tps
  // column every row goes.
  for (int r = t.GetNbRows() - 1; r >= 0; --r)
    if (tps < 0 || t.IsNullAt(tps, r) || t.GetLongAt(tps, r) <= 0) t.RemoveRows(r);
  const int groupe = t.FindColumn("Groupe"), categ = t.FindColumn("Categ"), equipe = t.FindColumn("Equipe");
  if (groupe >= 0)
    for (int r = t.GetNbRows() - 1; r >= 0; --r) {
      const CString group = GroupOf(categ >= 0 ? t.GetStringAt(categ, r) : CString());
      // A member of no group is in no team's three.
      if (group.IsEmpty()) t.RemoveRows(r);
      else t.SetStringAt(groupe, r, group);
    }
  t.Sort("Equipe,Groupe, Tps");
  auto text = [&](int c, int r) { return c >= 0 ? t.GetStringAt(c, r) : CString(); };
  // Every key contains a slash, so this start value matches none. After the sort by time the first
  // row of a key is the group's best; later ones are dropped without advancing r, since the next
  // row moves into its place.
  CString prev = "???";
  for (int r = 0; r < t.GetNbRows();) {
    const CString key = text(equipe, r) + "/" + text(groupe, r);
    if (key == prev) {
      t.RemoveRows(r);
      continue;
    }
    prev = key;
    ++r;
  }
  // A team is complete with its three groups, A, B and C in that order now;
  // the others are neither totalled nor ranked.
  for (int r = 0; r < t.GetNbRows();) {
    int end = r;
    while (end < t.GetNbRows() && text(equipe, end) == text(equipe, r)) ++end;
    // The count is tested first, which keeps the reads of r + 1 and r + 2 inside the team. A team
    // with only A and C has end - r = 2 and loses both rows.
    const bool complete = end - r == 3 && text(groupe, r) == "A" && text(groupe, r + 1) == "B" &&
                          text(groupe, r + 2) == "C";
    if (complete) r = end;
    else t.RemoveRows(r, end - r);
  }
  if (t.FindColumn("TpsTotal") < 0)
    t.InsertColumn(t.GetNbColumns(), new CSqlField(new CSqlChrono, "TpsTotal", t.GetFormat("Tps")));
  const int total = t.FindColumn("TpsTotal");
  for (int r = 0; r < t.GetNbRows(); ++r) t.SetLongAt(total, r, 0);
  t.Sort("Equipe");
  // Each team's rows are consecutive now: a team's sum goes on all of them.
  int first = 0;
  int64_t sum = 0;
  // Runs one step past the last row to write the last team's sum. Times of 61000, 62500 and 64000
  // put 187500 on all three rows.
  for (int r = 0; r <= t.GetNbRows(); ++r) {
    if (r == t.GetNbRows() || (r > first && text(equipe, r) != text(equipe, first))) {
      for (int k = first; k < r; ++k) t.SetLongAt(total, k, static_cast<int32_t>(sum));
      if (r == t.GetNbRows()) break;
      first = r;
      sum = 0;
    }
    if (tps >= 0 && !t.IsNullAt(tps, r)) sum += t.GetLongAt(tps, r);
  }
  // Equipe comes before Groupe so that teams with equal totals do not interleave their rows, which
  // PrintRow would then skip.
  t.Sort("TpsTotal, Equipe, Groupe");
}

void CReportEquipeMixte::PrintRow(int row) {
  CSqlTableChrono& t = *m_results;
  const int groupe = t.FindColumn("Groupe"), equipe = t.FindColumn("Equipe");
  if (groupe < 0 || equipe < 0 || row + 2 >= t.GetNbRows()) return;
  if (t.GetStringAt(groupe, row) != "A") return;
  const CString team = t.GetStringAt(equipe, row);
  if (t.GetStringAt(equipe, row + 1) != team || t.GetStringAt(equipe, row + 2) != team) return;
  if (t.GetStringAt(groupe, row + 1) != "B" || t.GetStringAt(groupe, row + 2) != "C") return;
  // Teams with equal totals still get successive numbers.
  ++m_teams;
  const int r = m_rowHeight;
  AdvanceHeight(r);
  NeedHeight(2 * r);
  const int y = GetY();
  DocWrite(m_doc, LEFTMARGIN, y, FREE, FREE,
           m_fntRupture + FormatInt("%-d) ", m_teams) + team + " : " + t.GetString("TpsTotal", row));
  SetY(y + 2 * r);
  for (int k = 0; k < 3; ++k) CReportNordique::PrintRow(row + k);
  AdvanceHeight(2 * r);
}
