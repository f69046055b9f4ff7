// Points of ski jumping from the jump notes, and the speed of speed-run
// competitors over the measured section of their race.
#include <string>
#include <vector>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

// A note cell: null (or a missing column) is no note.
bool NoteAt(const CSqlTable& table, int column, int row, double& note) {
  if (column < 0 || table.IsNullAt(column, row)) return false;
  note = table.GetDoubleAt(column, row);
  return true;
}

// The section length of each competitor's race (the race he belongs to,
// as every split of the event reads it), read once for every row; the
// current race's for a competitor of no race.
class SectionLengths {
 public:
  SectionLengths(const CSqlTableChrono& table, CBase* base) {
    CSqlTable* races = base ? base->GetTable("Epreuve") : nullptr;
    if (!races) return;
    const CSqlRecord& race = races->GetRecord();
    const int haut = race.Find("Point_haut");
    if (haut >= 0 && !race.IsNullAt(haut)) m_default = race.GetLong("Point_haut");
    if (races->GetNbRows() <= 1) return;
    const int column = races->FindColumn("Point_haut");
    for (int raceRow : CSqlTableChrono::RacesOfRows(*base, table))
      m_lengths.push_back(raceRow < 0 || column < 0 ? m_default
                          : races->IsNullAt(column, raceRow) ? 0
                                                             : races->GetLongAt(column, raceRow));
  }

  double For(int row) const {
    return row >= 0 && static_cast<size_t>(row) < m_lengths.size() ? m_lengths[static_cast<size_t>(row)] : m_default;
  }

 private:
  double m_default = 0;
  std::vector<double> m_lengths;
};

void SpeedOfRow(CSqlTableChrono& table, const SectionLengths& lengths, int row, int time,
                int rankPoints, int medal) {
  if (medal >= 0) table.SetNullAt(medal, row);
  if (rankPoints >= 0) table.SetNullAt(rankPoints, row);
  if (!table.GetColumn(time) || !table.GetColumn(rankPoints) || !table.GetColumn(medal)) return;
  const int32_t t = CSqlTableChrono::TimeAt(table, time, row);
  if (t <= 0) return;
  const double speed = lengths.For(row) * 3600.0 / t;
  table.SetDoubleAt(rankPoints, row, speed);
  table.SetStringAt(medal, row, FormatDouble("%-.3lf", speed));
}

}  // namespace

void CSqlTableChrono::ComputePtsSaut(int time) {
  const int pts = FindColumn("Pts");
  if (pts < 0) return;
  const CString timeName = GetColumn(time) ? GetColumnNameAt(time) : CString();
  CString noteName = "Note";
  for (const char* run : {"Tps1", "Tps2", "Tps3", "Tps4"})
    if (timeName == run) noteName += timeName.Mid(3);
  const int note = FindColumn(noteName);

  CSqlRecord* discipline = GetDisciplineRecord();
  const double f = discipline && discipline->Find("Facteur_f") >= 0 &&
                           !discipline->GetValue("Facteur_f")->IsNull()
                       ? discipline->GetLong("Facteur_f")
                       : 0.0;
  double best = -1;
  for (int row = 0; row < GetNbRows(); ++row) {
    double u = 0;
    if (note >= 0 && !NoteAt(*this, note, row, u)) continue;
    if (u >= 0 && u > best) best = u;
  }
  if (best < 0) return;
  // Without a factor every jumper would score as the winner: no points.
  if (f <= 0) {
    SetColumnNull(pts);
    return;
  }
  for (int row = 0; row < GetNbRows(); ++row) {
    double u = 0;
    if (!NoteAt(*this, note, row, u) || u <= 0)
      SetNullAt(pts, row);
    else
      SetDoubleAt(pts, row, (best - u) * f / best);
  }
}

void CSqlTableChrono::ComputeSpeedSS(int row, int time, int rankPoints, int medal) {
  SpeedOfRow(*this, SectionLengths(*this, m_base), row, time, rankPoints, medal);
}

void CSqlTableChrono::ComputeSpeedsSS(int time, int rankPoints, int medal) {
  const SectionLengths lengths(*this, m_base);
  for (int row = 0; row < GetNbRows(); ++row) SpeedOfRow(*this, lengths, row, time, rankPoints, medal);
}
