// The alpine race penalty: (A + B - C) / 10 with the circuit adder, the
// correction and the bounds, A the list points of the five best of the first
// ten finishers, B those of the five best starters, C the race points of the
// competitors counted in A.
#include <cstdlib>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "points/Penalty.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlRecord.h"

// Reduces a race's results to one penalty through tables of its own. A working copy is sorted by
// rank to collect the finishers, then sorted again by list points to collect the starters; both
// collecting loops stop early, so each depends on the sort made before it. Rounding, caps and
// cleared cells go into the two collected tables, and the three sums are read from there. A
// handicap race overwrites time, points and rank in the copy first, so the later steps need no
// special case. A failed outcome returns before the sums and leaves them at zero.
AlpinePenalty::AlpinePenalty() = default;
AlpinePenalty::AlpinePenalty(AlpinePenalty&&) noexcept = default;
AlpinePenalty& AlpinePenalty::operator=(AlpinePenalty&&) noexcept = default;
AlpinePenalty::~AlpinePenalty() = default;

namespace {

// The row travels through the source's current record, so the source cannot be const and its
// current row moves with each call.
void AppendRow(CSqlTableChrono& from, int row, CSqlTableChrono& to) {
  from.LoadRow(row);
  to.AddRow(&from.GetRecord());
}

// The sum in whole hundredths, as its text "%-.0lf" reads back.
long Hundredths(double sum) { return std::atol(FormatDouble("%-.0lf", sum * 100)); }

// Each value is rounded before it is added, so 10.004 and 10.004 give 20.00 and not 20.008. A
// missing column sums to 0 and null cells are skipped, which is how cleared cells stay out of A
// and C.
double SumRounded(const CSqlTable& table, int column) {
  double sum = 0;
  if (column < 0) return 0;
  for (int row = 0; row < table.GetNbRows(); ++row)
    if (!table.IsNullAt(column, row)) sum += RoundTo2Decimals(table.GetDoubleAt(column, row));
  return sum;
}

// Handisport races rank on the handicap time: the copy takes its time,
// points and rank in place of the race's.
void UseHandicapTimes(CSqlTableChrono& table) {
  table.ComputeHandiTime();
  const int tps = table.FindColumn("Tps"), pts = table.FindColumn("Pts"), clt = table.FindColumn("Clt");
  const int handi = table.FindColumn("@HANDI_TIME"), handiPts = table.FindColumn("@HANDI_TIME_PTS"),
            handiClt = table.FindColumn("@HANDI_TIME_CLT");
  for (int row = 0; row < table.GetNbRows(); ++row) {
    if (tps >= 0 && handi >= 0) table.SetLongAt(tps, row, table.GetLongAt(handi, row, 0));
    if (pts >= 0 && handiPts >= 0) {
      // An empty handicap text becomes null rather than a number, so the sums and the cap pass
      // over it.
      const CString text = table.GetStringAt(handiPts, row);
      if (text.IsEmpty())
        table.SetNullAt(pts, row);
      else
        table.SetStringAt(pts, row, text);
    }
    if (clt >= 0 && handiClt >= 0) table.SetLongAt(clt, row, table.GetLongAt(handiClt, row, -1));
  }
  table.Sort("@HANDI_TIME_CLT, Dossard Desc");
}

}  // namespace

void SelectEpreuveOfCategory(CBase& base, const CSqlTableChrono& results) {
  CSqlTable* epreuve = base.GetTable("Epreuve");
  if (results.m_categ.IsEmpty() || results.m_sexe.IsEmpty() || !epreuve) return;
  const int categ = epreuve->FindColumn("Code_categorie"), sexe = epreuve->FindColumn("Sexe");
  // The current race when it is of the category: two races may share one.
  const CSqlRecord& current = epreuve->GetRecord();
  if (RecordText(current, "Code_categorie") == results.m_categ && RecordText(current, "Sexe") == results.m_sexe) return;
  for (int row = 0; row < epreuve->GetNbRows(); ++row) {
    if (epreuve->GetStringAt(categ, row) == results.m_categ && epreuve->GetStringAt(sexe, row) == results.m_sexe) {
      epreuve->LoadRow(row);
      return;
    }
  }
}

AlpinePenalty ComputeAlpinePenalty(const CSqlTableChrono& results, const AlpinePenaltyParameters& p) {
  AlpinePenalty penalty;
  CBase* base = results.GetBase();
  if (base && base->GetCodeEntite() == "FIS" && base->GetCodeRegroupement() == "NCM/J")
    penalty.committee = false;

  CSqlTableChrono work(results, true);
  if (base && base->GetCodeRegroupement() == "FFH")
    UseHandicapTimes(work);
  else
    work.Sort("Clt, Tps");

  // Both tables take the columns of the copy without its rows; the row counts tested below
  // therefore count just what was appended.
  penalty.finishers = std::make_unique<CSqlTableChrono>(work, false);
  penalty.starters = std::make_unique<CSqlTableChrono>(work, false);
  CSqlTableChrono& finishers = *penalty.finishers;
  finishers.AddColumn(new CSqlField(new CSqlDouble, "5Best"));

  const int clt = work.FindColumn("Clt"), tps = work.FindColumn("Tps");
  for (int row = 0; row < work.GetNbRows(); ++row) {
    const int32_t rank = clt >= 0 ? work.GetLongAt(clt, row, -1) : -1;
    // The loop stops at this row instead of skipping it, so it relies on the rank order. The limit
    // is on the rank, not on the number of rows: two competitors tied at rank 10 both enter.
    if (rank < 1 || rank > 10 || CSqlTableChrono::TimeAt(work, tps, row) < 1) break;
    AppendRow(work, row, finishers);
  }
  if (finishers.GetNbRows() < 5) {
    penalty.outcome = AlpinePenalty::kFewerThanFiveFinishers;
    return penalty;
  }

  const int point = finishers.FindColumn("Point"), pts = finishers.FindColumn("Pts"),
            best = finishers.FindColumn("5Best");
  int withPoints = 0;
  // Without a "Point" column nothing is counted and the method returns just below, so the code
  // after that test can use the column index unchecked.
  for (int row = 0; point >= 0 && row < finishers.GetNbRows(); ++row) {
    if (finishers.IsNullAt(point, row)) continue;
    // Rounded before the sort, so 20.001 and 20.004 become equal and the rank decides between
    // them.
    finishers.SetDoubleAt(point, row, RoundTo2Decimals(finishers.GetDoubleAt(point, row)));
    ++withPoints;
  }
  if (withPoints < 3) {
    penalty.outcome = AlpinePenalty::kFewerThanThreeWithPoints;
    return penalty;
  }

  // On equal list points the worse ranked finisher comes first and so is the one counted.
  finishers.Sort("Point, Clt DESC");
  for (int row = 0; row < finishers.GetNbRows(); ++row) {
    // Past the fifth row both cells are cleared, so A and C cover the same five competitors.
    if (row >= 5) {
      finishers.SetNullAt(best, row);
      if (pts >= 0) finishers.SetNullAt(pts, row);
      continue;
    }
    const bool known = !finishers.IsNullAt(point, row);
    // A finisher without list points who falls among the five counts at the flat value.
    const double value = known ? finishers.GetDoubleAt(point, row) : p.maxFlat;
    finishers.SetDoubleAt(best, row, value > p.maxFlat ? p.maxFlat : value);
    if (known && pts >= 0 && !finishers.IsNullAt(pts, row) && finishers.GetDoubleAt(pts, row) > p.maxFlat)
      finishers.SetDoubleAt(pts, row, p.maxFlat);
  }
  finishers.Sort("Tps");

  // The starters: the best list points among those who took the first run
  // (absent and the statuses down to -651 did not).
  CSqlTableChrono& starters = *penalty.starters;
  work.Sort("Point");
  const int tps1 = work.FindColumn("Tps1");
  for (int row = 0; row < work.GetNbRows() && starters.GetNbRows() < 5; ++row) {
    const int32_t t = CSqlTableChrono::TimeAt(work, tps1, row);
    if (t == 0 || (t >= -651 && t <= -600)) continue;
    AppendRow(work, row, starters);
  }
  const int startPoint = starters.FindColumn("Point");
  for (int row = 0; startPoint >= 0 && row < starters.GetNbRows(); ++row)
    if (starters.IsNullAt(startPoint, row) || starters.GetDoubleAt(startPoint, row) > p.maxFlat)
      starters.SetDoubleAt(startPoint, row, p.maxFlat);

  penalty.b = SumRounded(starters, startPoint);
  penalty.a = SumRounded(finishers, best);
  penalty.c = SumRounded(finishers, pts);
  // The sums are combined as whole hundredths, hence 1000 for a division by ten. With A 100.50, B
  // 80.25 and C 30.15: 10050 + 8025 - 3015 = 15060, which gives 15.06.
  penalty.calculated =
      RoundTo2Decimals((Hundredths(penalty.a) + Hundredths(penalty.b) - Hundredths(penalty.c)) / 1000.0);
  // The calculated value stays free of adder, correction and bounds. From 15.06, an adder of 2, a
  // correction of 1 and a maximum of 15, the applied penalty is 16.06 cut to 15.
  double applied = penalty.calculated + p.adder - p.correction;
  if (applied < p.minimum) applied = p.minimum;
  if (applied > p.maximum) applied = p.maximum;
  penalty.applied = applied;
  return penalty;
}
