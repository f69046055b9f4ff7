// The snowboard penalty: the average of the five best list points of those
// who took the start, turned into a scale and bounded by the race level.
#include <cmath>
#include <memory>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "points/Points.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlRecord.h"

namespace {

bool IsStarterTime(int32_t t) { return t > 0 || (t >= -599 && t <= -500) || t < -799; }

// The scale of the grid "SB_NIV": the value of the largest place not above
// the average, else of the smallest place; false without a grid.
bool GridScale(CBase& base, double average, double& scale) {
  base.LoadPlaceValeur(base.GetCodeSaisonBase(), "SB", "SB_NIV");
  const CSqlTable* loaded = base.GetTable("Place_Valeur");
  if (!loaded || loaded->GetNbRows() == 0) return false;
  CSqlTable grid(*loaded);
  grid.Sort("Place Desc");
  const int place = grid.FindColumn("Place"), value = GridPointColumn(grid);
  if (place < 0 || value < 0) return false;
  int chosen = grid.GetNbRows() - 1;
  for (int row = 0; row < grid.GetNbRows(); ++row) {
    if (grid.GetLongAt(place, row, 0) <= average) {
      chosen = row;
      break;
    }
  }
  scale = grid.GetDoubleAt(value, chosen);
  return true;
}

}  // namespace

bool CSqlTableChrono::ComputePenaliteSnowboard(int& starters, int& finishers, double& average,
                                               double& calculated, double& applied) {
  if (m_base) {
    const CString activite = m_base->GetCodeActivite(), discipline = m_base->GetCodeDiscipline();
    if (IsDisciplineParallele(activite, discipline, false)) ComputeQualifFinal(false);
    if (IsDisciplineSlalomParallele(discipline, activite)) ComputeQualifFinal(false);
    if (activite == "FS" && discipline == "BO") ComputeBosse();
    if (IsDisciplineHalfPipe(discipline, activite)) ComputeNotation();
  }
  Sort("Point Desc");

  starters = finishers = 0;
  average = calculated = applied = 0;
  const int tps = FindColumn("Tps"), point = FindColumn("Point"), pts = FindColumn("Pts");
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t t = TimeAt(*this, tps, row);
    if (t == 0) continue;
    if (t > 0) ++finishers;
    if (IsStarterTime(t)) ++starters;
  }
  if (starters < 5 || finishers < 3 || point < 0 || pts < 0) return false;

  for (int row = 0; row < GetNbRows(); ++row) SetNullAt(pts, row);
  int counted = 0, walked = 0;
  double sum = 0;
  for (; walked < GetNbRows() && counted < 5; ++walked) {
    if (IsNullAt(point, walked)) break;
    // The absent, and an entrant without any time, did not start.
    const int32_t t = TimeAt(*this, tps, walked);
    if (t == -600 || t == 0) continue;
    const double rounded = RoundToInt(GetDoubleAt(point, walked));
    SetDoubleAt(pts, walked, rounded);
    sum += rounded;
    ++counted;
  }
  if (walked < GetNbRows()) RemoveRows(walked, GetNbRows() - walked);
  if (counted < 3) return false;

  // The sum of whole points over five, in whole thousandths, then to the
  // nearest whole number.
  const long long thousandths = std::llround(sum * 200);
  average = static_cast<double>((thousandths + 500) / 1000);

  if (m_base && m_base->GetCodeEntite() == "FIS") {
    if (!GridScale(*m_base, average, calculated)) return false;
  } else {
    const double rest = std::fmod(average, 5.0);
    calculated = rest < 0.01 || 5.0 - rest < 0.01 ? average : (std::floor(average / 5.0) + 1) * 5.0;
  }

  applied = calculated;
  CSqlTable* epreuve = m_base ? m_base->GetTable("Epreuve") : nullptr;
  if (epreuve && m_base->LoadNiveauEpreuve(epreuve->GetRecord())) {
    const CSqlRecord& level = m_base->GetTable("Niveau")->GetRecord();
    const int low = level.Find("Penalite_min_SB"), high = level.Find("Penalite_max_SB");
    if (low >= 0 && !level.IsNullAt(low) && applied < level.GetDouble("Penalite_min_SB"))
      applied = level.GetDouble("Penalite_min_SB");
    if (high >= 0 && !level.IsNullAt(high) && applied > level.GetDouble("Penalite_max_SB"))
      applied = level.GetDouble("Penalite_max_SB");
  }
  return true;
}
