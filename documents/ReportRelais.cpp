/*
 * Completes the results with cumulated times and ranks per leg, then prints each team with its
 * legs beneath it. The constructor does the calculation once for the whole table, and PrintRow
 * only reads the columns back, so both must build the column names through Leg and take the number
 * of legs from LegCount. Without results, neither does anything.
 */
#include "documents/ReportRelais.h"

#include <cstdlib>
#include <vector>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "preview/LytContext.h"
#include "print/ReportPreviewDialog.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlChrono.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"

namespace {

// A leg column: the prefix, the group (100 the leg, 200 the cumulation)
// and the leg number.
CString Leg(const char* prefix, int group, int leg) {
  // Group and leg are simply written one after the other: "Tps", 200 and 3 give "Tps2003", and the
  // time of that leg alone is "Tps1003".
  CString name;
  name.Format("%s%d%d", prefix, group, leg);
  return name;
}

}  // namespace

std::vector<int32_t> CReportRelais::CumulatedTimes(const std::vector<int32_t>& legs) {
  std::vector<int32_t> out;
  // Each leg is summed again from the first one, so a leg without a time also stops all those
  // after it: 100, -1, 200 gives 100, -1, -1.
  for (size_t l = 0; l < legs.size(); ++l) {
    int64_t sum = 0;
    int32_t result = 0;
    bool stopped = false;
    for (size_t k = 0; k <= l; ++k) {
      if (legs[k] <= 0) {
        result = legs[k];
        stopped = true;
        break;
      }
      sum += legs[k];
    }
    out.push_back(stopped ? result : static_cast<int32_t>(sum));
  }
  return out;
}

// Text that is not a number gives 0: no column is then added and a team prints without leg lines.
int CReportRelais::LegCount() const { return std::atoi(Field("Epreuve_Nordique", "Equipe")); }

CReportRelais::CReportRelais(CBase* base, const CString& name, const CString& title, CSqlTableChrono* results,
                             CWnd* parent, ReportRunOptions* options, bool show)
    : CReportNordique(show, base, name, title, results, parent, options, true) {
  if (!m_results) return;
  CSqlTableChrono& t = *m_results;
  const int n = LegCount();
  for (int l = 1; l <= n; ++l) {
    // Columns already present are reused, so a second document on the same results adds no
    // duplicates. New ones go at the end, which leaves the existing indexes valid.
    if (t.FindColumn(Leg("Tps", 200, l)) < 0)
      t.InsertColumn(t.GetNbColumns(), new CSqlField(new CSqlChrono, Leg("Tps", 200, l), t.GetFormat(Leg("Tps", 100, l))));
    if (t.FindColumn(Leg("Clt", 200, l)) < 0) t.InsertColumn(t.GetNbColumns(), new CSqlField(new CSqlClt, Leg("Clt", 200, l)));
    const int tps = t.FindColumn(Leg("Tps", 200, l)), clt = t.FindColumn(Leg("Clt", 200, l));
    // A reused column may still hold earlier values, so times and ranks are cleared before the
    // calculation.
    for (int r = 0; r < t.GetNbRows(); ++r) {
      t.SetNullAt(tps, r);
      t.SetLongAt(clt, r, -1);
    }
  }
  std::vector<int> legColumns;
  for (int l = 1; l <= n; ++l) legColumns.push_back(t.FindColumn(Leg("Tps", 100, l)));
  for (int r = 0; r < t.GetNbRows(); ++r) {
    std::vector<int32_t> legs;
    // A missing column or an empty cell counts as 0, which CumulatedTimes takes as a stop: the
    // cumulated time is 0 from that leg on.
    for (int c : legColumns) legs.push_back(c >= 0 && !t.IsNullAt(c, r) ? t.GetLongAt(c, r) : 0);
    const std::vector<int32_t> cumulated = CumulatedTimes(legs);
    for (int l = 1; l <= n; ++l) t.SetLongAt(t.FindColumn(Leg("Tps", 200, l)), r, cumulated[l - 1]);
  }
  // Ranking compares all teams, so it waits until every row has its times. The rank of a leg alone
  // is computed only if the results already have its column.
  for (int l = 1; l <= n; ++l) {
    for (int group : {100, 200}) {
      const int clt = t.FindColumn(Leg("Clt", group, l)), tps = t.FindColumn(Leg("Tps", group, l));
      if (clt >= 0 && tps >= 0) t.RankColumn(clt, tps, "", "", true);
    }
  }
}

CReportRelais::~CReportRelais() = default;

void CReportRelais::PrintRow(int row) {
  if (!m_results) return;
  CSqlTableChrono& t = *m_results;
  CString sexe;
  if (m_base)
    if (CSqlTable* epreuve = m_base->GetTable("Epreuve")) {
      // The discipline must be loaded from the current race before its Sexe field is read.
      m_base->LoadDisciplineEpreuve(epreuve->GetRecord());
      sexe = Field("Discipline", "Sexe");
    }
  const int n = LegCount();
  const int h = m_rowHeight, w = m_rowWidth;
  // Room is claimed for the team row, n legs and a blank line, six heights for four legs. It must
  // come before the team row prints, or a page break could part the team from its members.
  NeedHeight((n + 2) * h);
  CReportCourse::PrintRow(row);
  int y = GetY();
  CString font = m_fntEveryRow;
  font.Replace("[", " ");
  font.Replace("]", " ");
  const CString style = CLytContext(font).FormatStyle().Mid(1);
  const CString left = "[N L " + style, right = "[N R " + style;
  // Start lists and races whose Sexe is "P" print the members without times or ranks.
  const bool times = sexe != "P" && m_name.Find("NOR_RESULTAT") >= 0;
  const bool biathlon = m_base && m_base->GetCodeActivite() == "BIATH";
  auto text = [&](const char* prefix, int group, int l) {
    const int c = t.FindColumn(Leg(prefix, group, l));
    return c >= 0 ? t.GetStringAt(c, row) : CString();
  };
  for (int l = 1; l <= n; ++l) {
    int x = Resolve(LEFTMARGIN) + 100;
    // A cell's text held to its cell: cut until it fits, so that a long
    // club does not run over the category.
    auto cell = [&](const CString& prefix, const CString& value, int k) {
      CString fitted = value;
      if (m_doc)
        while (!fitted.IsEmpty()) {
          m_doc->RenderText(prefix + fitted);
          if (m_doc->ResolvePosition(RENDERWIDTH) <= k * w) break;
          fitted = fitted.Left(fitted.GetLength() - 1);
        }
      DocWrite(m_doc, x, y, -(k * w), -h, prefix + fitted);
      x += k * w;
    };
    CString letter;
    // Code 65 is "A", so leg 1 prints "A - " and leg 4 "D - ".
    letter.Format("%c - ", 64 + l);
    cell(left, letter, 3);
    cell(left, text("Matric", 100, l), 6);
    cell(left, text("Identite", 100, l), 20);
    cell(left, text("Club", 100, l), 8);
    cell(left, text("Categ", 100, l), 5);
    cell(left, text("Sexe", 100, l), 1);
    cell(right, text("Point", 100, l), 6);
    if (times) {
      cell(right, text("Tps", 100, l), 7);
      x += w;
      if (biathlon) cell(left, text("Penalite", 100, l), 5);
      const int clt1 = t.FindColumn(Leg("Clt", 100, l));
      if (clt1 >= 0 && !t.IsNullAt(clt1, row)) cell(left, "(" + t.GetStringAt(clt1, row) + ")", 4);
      cell(right, text("Tps", 200, l), 7);
      x += w;
      const int clt2 = t.FindColumn(Leg("Clt", 200, l));
      if (clt2 >= 0 && !t.IsNullAt(clt2, row)) cell(left, "(" + t.GetStringAt(clt2, row) + ")", 5);
    }
    y += h;
    SetY(y);
  }
  // The extra height is the blank line counted in NeedHeight.
  SetY(y + h);
}
