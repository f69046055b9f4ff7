// Points of ski jumping from the jump notes, and the speed of speed-run
// competitors over the measured section of their race.
#include <string>
#include <unordered_map>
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

// The races of the event and the category grid, read once for every row:
// the section length of each competitor's race.
class SectionLengths {
 public:
  SectionLengths(const CSqlTableChrono& table, CBase* base)
      : m_categ(table.FindColumn("Categ")),
        m_sexe(table.FindColumn("Sexe")),
        m_distance(table.FindColumn("Distance")),
        m_an(table.FindColumn("An")) {
    CSqlTable* races = base ? base->GetTable("Epreuve") : nullptr;
    if (!races) return;
    const CSqlRecord& race = races->GetRecord();
    const int haut = race.Find("Point_haut");
    if (haut >= 0 && !race.IsNullAt(haut)) m_default = race.GetLong("Point_haut");
    if (races->GetNbRows() <= 1) return;
    CSqlTable* categories = base->GetTable("Categorie");
    std::unordered_map<std::string, int> categoryRow;
    if (categories) {
      const int code = categories->FindColumn("Code");
      for (int c = 0; c < categories->GetNbRows() && code >= 0; ++c)
        categoryRow.emplace(categories->GetStringAt(code, c).str(), c);
    }
    const int rHaut = races->FindColumn("Point_haut");
    const int rDistance = races->FindColumn("Distance");
    const int rSexe = races->FindColumn("Sexe");
    const int rCategorie = races->FindColumn("Code_categorie");
    for (int r = 0; r < races->GetNbRows(); ++r) {
      Race entry;
      entry.length = rHaut >= 0 && !races->IsNullAt(rHaut, r) ? races->GetLongAt(rHaut, r) : 0;
      entry.distance = races->GetStringAt(rDistance, r);
      entry.sexe = races->GetStringAt(rSexe, r);
      auto found = categoryRow.find(races->GetStringAt(rCategorie, r).str());
      if (found != categoryRow.end()) {
        entry.known = true;
        entry.code = categories->GetString("Code", found->second);
        entry.byYears = categories->GetString("Type", found->second) == "C";
        entry.anMin = categories->GetLong("An_min", found->second);
        entry.anMax = categories->GetLong("An_max", found->second);
      }
      m_races.push_back(entry);
    }
  }

  // The length of the first race that fits the row, else the race's own.
  double For(const CSqlTable& table, int row) const {
    for (const Race& race : m_races) {
      if (race.distance != table.GetStringAt(m_distance, row)) continue;
      if (race.sexe != "T" && race.sexe != table.GetStringAt(m_sexe, row)) continue;
      if (!race.known) continue;
      if (race.byYears) {
        const int32_t an = m_an >= 0 ? table.GetLongAt(m_an, row) : 0;
        if (an < race.anMin || an > race.anMax) continue;
      } else if (table.GetStringAt(m_categ, row) != race.code) {
        continue;
      }
      return race.length;
    }
    return m_default;
  }

 private:
  struct Race {
    double length = 0;
    CString distance, sexe, code;
    bool known = false, byYears = false;
    int32_t anMin = 0, anMax = 0;
  };
  int m_categ, m_sexe, m_distance, m_an;
  double m_default = 0;
  std::vector<Race> m_races;
};

void SpeedOfRow(CSqlTableChrono& table, const SectionLengths& lengths, int row, int time,
                int rankPoints, int medal) {
  if (medal >= 0) table.SetNullAt(medal, row);
  if (rankPoints >= 0) table.SetNullAt(rankPoints, row);
  if (!table.GetColumn(time) || !table.GetColumn(rankPoints) || !table.GetColumn(medal)) return;
  const int32_t t = CSqlTableChrono::TimeAt(table, time, row);
  if (t <= 0) return;
  const double speed = lengths.For(table, row) * 3600.0 / t;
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
