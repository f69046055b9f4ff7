// Points read from a grid of points per place (Place_Valeur): the race
// points of snowboard and freestyle races, and the challenge-grid columns
// "@POINT_CLT_<grid>" and "@POINT_CLTC_<grid>".
#include <unordered_map>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "points/Points.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

// Place 9999 of a grid stands for every ranked place without a row.
constexpr int kEveryPlace = 9999;

// The points of each place of a grid, the first row of a place winning
// (in the grid's row order).
std::unordered_map<int32_t, double> PointsOfPlaces(const CSqlTable& grid) {
  std::unordered_map<int32_t, double> points;
  const int place = grid.FindColumn("Place");
  const int point = GridPointColumn(grid);
  if (place < 0) return points;
  for (int g = 0; g < grid.GetNbRows(); ++g) {
    if (grid.IsNullAt(place, g)) continue;
    points.emplace(grid.GetLongAt(place, g), point >= 0 ? grid.GetDoubleAt(point, g) : 0.0);
  }
  return points;
}

// The places that score: nine tenths of the finishers, rounded up.
int ScoringPlaces(int finishers) {
  const int h = (9 * finishers) / 10;
  return (10 * h) / 9 >= finishers ? h : h + 1;
}

}  // namespace

int GridPointColumn(const CSqlTable& grid) {
  const int point = grid.FindColumn("Point");
  return point >= 0 ? point : grid.FindColumn("Valeur");
}

void CSqlTableChrono::ComputePtsByPlace(int, int points, int rank) {
  if (!GetColumn(points)) return;
  const CString activite = GetActivite();
  const CString discipline = GetDiscipline();
  // The ranks the points depend on, each made once.
  if ((IsDisciplineParallele(activite, discipline, false) ||
       IsDisciplineSlalomParallele(discipline, activite)) &&
      FindColumn("@QUALIF_TPS") < 0)
    ComputeQualifFinal(false);
  if (activite == "FS" && discipline == "BO" && FindColumn("Bosse_Clt") < 0) ComputeBosse();
  if (IsDisciplineHalfPipe(discipline, activite) && FindColumn("Notation") < 0) ComputeNotation();

  int total = 0, dnf = 0, dsq = 0, finished = 0;
  CountByStatus(total, dnf, dsq, finished);
  const int scoring = ScoringPlaces(finished);

  CSqlTable* epreuve = m_base ? m_base->GetTable("Epreuve") : nullptr;
  const CSqlRecord* race = epreuve ? &epreuve->GetRecord() : nullptr;
  const int penalty = race ? race->Find("Penalite_appliquee") : -1;
  if (penalty < 0 || race->IsNullAt(penalty)) {
    SetColumnNull(points);
    return;
  }
  const double pen = race->GetDouble("Penalite_appliquee");

  m_base->LoadPlaceValeur(m_base->GetCodeSaisonBase(), "SB", "SB_POINT");
  std::unordered_map<int32_t, double> grid;
  if (CSqlTable* places = m_base->GetTable("Place_Valeur")) {
    CSqlTable sorted(*places, true);
    sorted.Sort("Place Desc");
    grid = PointsOfPlaces(sorted);
  }
  for (int row = 0; row < GetNbRows(); ++row) {
    SetNullAt(points, row);
    if (!GetColumn(rank) || IsNullAt(rank, row)) continue;
    const int32_t r = GetLongAt(rank, row);
    if (r < 1 || r > scoring) continue;
    auto found = grid.find(r);
    if (found != grid.end()) SetDoubleAt(points, row, found->second * pen / 10000);
  }
}

bool CSqlTableChrono::ComputePointClt(const char* gridCode, bool byCateg) {
  const CString name = CString(byCateg ? "@POINT_CLTC_" : "@POINT_CLT_") + gridCode;
  if (FindColumn(name) >= 0) return false;
  const int column = AddColumn(new CSqlField(new CSqlDouble, name));
  const int rank = FindColumn(byCateg ? "Cltc" : "Clt");

  std::unordered_map<int32_t, double> grid;
  if (m_base) {
    m_base->LoadPlaceValeur(m_base->GetCodeSaisonBase(), "CHA-CMB", gridCode);
    if (CSqlTable* places = m_base->GetTable("Place_Valeur")) grid = PointsOfPlaces(*places);
  }
  const auto every = grid.find(kEveryPlace);
  for (int row = 0; row < GetNbRows() && rank >= 0; ++row) {
    if (IsNullAt(rank, row)) continue;
    const int32_t r = GetLongAt(rank, row);
    if (r < 1) continue;
    auto found = grid.find(r);
    if (found != grid.end())
      SetDoubleAt(column, row, found->second);
    else if (every != grid.end())
      SetDoubleAt(column, row, every->second);
  }
  return true;
}
