// The race classification: run times after penalties, totals, ranks overall
// and within category and sex, points; and the start orders of the runs.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "frame/ActivityCodes.h"
#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

CString Run(const char* name, int n) { return CString(name) + FormatInt("%-d", n); }

// Two positive times added; a sum past the largest time stays the largest
// time, never wrapping into a negative number, which would read as a status.
int32_t AddTimes(int32_t a, int32_t b) {
  return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(a) + b, INT32_MAX));
}

}  // namespace

int32_t CSqlTableChrono::ApplyRunPenalty(int32_t rawTime, int32_t penalty) {
  if (rawTime < 1) return rawTime;
  // Only a status voids a time: a credit (a biathlon time credit) is taken
  // off, and never turns the time into a status number.
  const int64_t time = static_cast<int64_t>(rawTime) + penalty;
  return static_cast<int32_t>(std::clamp<int64_t>(time, 1, INT32_MAX));
}

CSqlTableChrono::RunColumns CSqlTableChrono::FindRunColumns(int nbManches) const {
  RunColumns c;
  c.nbManches = nbManches;
  const int size = std::max(nbManches, 0) + 1;
  c.tpsChrono.assign(size, -1);
  c.tps.assign(size, -1);
  c.rang.assign(size, -1);
  for (int n = 1; n <= nbManches; ++n) {
    c.tpsChrono[n] = FindColumn(Run("Tps_chrono", n));
    c.tps[n] = FindColumn(Run("Tps", n));
    c.rang[n] = FindColumn(Run("Rang", n));
  }
  c.totalChrono = FindColumn("Tps_chrono");
  c.total = FindColumn("Tps");
  c.sautChrono1 = FindColumn("Tps_chrono1");
  c.sautChrono2 = FindColumn("Tps_chrono2");
  c.sautTps1 = FindColumn("Tps1");
  c.sautTps2 = FindColumn("Tps2");
  return c;
}

int32_t CSqlTableChrono::ComputeTotalChrono(int row, int nbManches) {
  return ComputeTotalChrono(row, FindRunColumns(nbManches));
}

int32_t CSqlTableChrono::ComputeTotalChrono(int row, const RunColumns& columns) {
  int32_t total = 0;
  for (int n = 1; n <= columns.nbManches; ++n) {
    const int column = columns.tpsChrono[n];
    int32_t t = TimeAt(*this, column, row);
    if (t >= 1) {
      total = AddTimes(total, t);
      continue;
    }
    if (t == 0 && n > 1) {
      // Not in the start list of that run: not qualified for it.
      const int rang = columns.rang[n];
      if (IsNullAt(rang, row) || GetLongAt(rang, row) < 1) {
        t = ChronoNq;
        SetLongAt(column, row, t);
      }
    }
    total = t;
    break;
  }
  SetLongAt(columns.totalChrono, row, total);
  return total;
}

int32_t CSqlTableChrono::ComputeCumulTimeChallenge(int row, int nbManches) {
  return ComputeCumulTimeChallenge(row, FindRunColumns(nbManches));
}

int32_t CSqlTableChrono::ComputeCumulTimeChallenge(int row, const RunColumns& columns) {
  int32_t total = 0;
  for (int n = 1; n <= columns.nbManches; ++n) {
    const int32_t t = TimeAt(*this, columns.tps[n], row);
    if (t >= 1) {
      total = AddTimes(total, t);
    } else {
      total = t;
      break;
    }
  }
  SetLongAt(columns.total, row, total);
  return total;
}

int32_t CSqlTableChrono::ComputeCumulTimeSaut(int row, int nbManches) {
  return ComputeCumulTimeSaut(row, FindRunColumns(nbManches));
}

int32_t CSqlTableChrono::ComputeCumulTimeSaut(int row, const RunColumns& columns) {
  const int32_t r = TimeAt(*this, columns.sautChrono1, row);
  SetLongAt(columns.sautTps1, row, r);
  if (columns.nbManches == 1) {
    SetLongAt(columns.total, row, r);
    return r;
  }
  const int32_t c = TimeAt(*this, columns.sautChrono2, row);
  SetLongAt(columns.sautTps2, row, c);
  int32_t total;
  if (r >= 1 && c >= 1)
    total = AddTimes(r, c);
  else if (r >= 1)
    total = AddTimes(r, 100000);
  else if (c >= 1)
    total = AddTimes(c, 100000);
  else
    total = r;
  SetLongAt(columns.total, row, total);
  return total;
}

int32_t CSqlTableChrono::ComputeCumulTimeRow(int row, int nbManches, const CString& activite) {
  return ComputeCumulTimeRow(row, FindRunColumns(nbManches), activite);
}

int32_t CSqlTableChrono::ComputeCumulTimeRow(int row, const RunColumns& columns,
                                             const CString& activite) {
  if (activite == "CHA-CMB") return ComputeCumulTimeChallenge(row, columns);
  if (activite == "SAUT") return ComputeCumulTimeSaut(row, columns);
  int32_t total = 0;
  bool summing = true;
  for (int n = 1; n <= columns.nbManches; ++n) {
    int32_t d = TimeAt(*this, columns.tpsChrono[n], row);
    d = ApplyRunPenalty(d, GetPenalite(row, n));
    SetLongAt(columns.tps[n], row, d);
    if (!summing) continue;
    if (d >= 1) {
      total = AddTimes(total, d);
    } else {
      total = d;
      summing = false;
    }
  }
  SetLongAt(columns.total, row, total);
  return total;
}

void CSqlTableChrono::ComputeCumulTimes() {
  const CString activite = GetActivite();
  const RunColumns columns = FindRunColumns(GetNbManches());
  for (int row = 0; row < GetNbRows(); ++row) ComputeCumulTimeRow(row, columns, activite);
}

void CSqlTableChrono::ComputeClassement() {
  const CString activite = GetActivite();
  const int nbManches = GetNbManches();
  CSqlTable* categories = nullptr;
  if (m_base) {
    if (activite == "BIATH") m_base->LoadEpreuveNordique(m_base->GetCodeEvenement());
    if (CSqlTable* epreuve = m_base->GetTable("Epreuve"))
      m_base->LoadCategoriesEpreuve(epreuve->GetRecord());
    categories = GetCategorieBase();
  }
  if (GetRegroupement() == "TREVO") ApplyWomenBonus();

  const RunColumns runColumns = FindRunColumns(nbManches);
  for (int row = 0; row < GetNbRows(); ++row) ComputeTotalChrono(row, runColumns);
  ComputeCumulTimes();

  for (int n = 1; n <= nbManches; ++n) {
    RankColumnByName(Run("Clt_chrono", n), Run("Tps_chrono", n), "", "", false);
    RankColumnByName(Run("Clt", n), Run("Tps", n), "", "", false);
  }
  RankColumnByName("Clt_chrono", "Tps_chrono", "", "", false);
  RankColumnByName("Clt", "Tps", "", "", false);

  // Ranks within category and sex: one pass per value column over every
  // category. The runs keep the row order unless a category open to both
  // sexes sorts it, as ranking that category by itself would.
  if (categories) {
    const std::vector<RankGroup> groups = CategoryGroups(*categories);
    bool bothSexes = false;
    const int sexeColumn = categories->FindColumn("Sexe");
    for (int c = 0; c < categories->GetNbRows(); ++c)
      bothSexes |= categories->GetStringAt(sexeColumn, c) == "T";
    auto rank = [&](const CString& rankName, const CString& valueName, bool keepOrder) {
      const int rankColumn = FindColumn(rankName);
      const int valueColumn = FindColumn(valueName);
      if (rankColumn >= 0 && valueColumn >= 0)
        RankColumnInGroups(rankColumn, valueColumn, groups, keepOrder);
    };
    for (int n = 1; n <= nbManches; ++n) {
      rank(Run("Cltc_chrono", n), Run("Tps_chrono", n), !bothSexes);
      rank(Run("Cltc", n), Run("Tps", n), !bothSexes);
    }
    rank("Cltc_chrono", "Tps_chrono", false);
    rank("Cltc", "Tps", false);
  }

  for (int n = 1; n <= nbManches; ++n)
    ComputePts(Run("Tps", n), Run("Pts", n), Run("Clt", n), Run("PtsClt", n), Run("Medaille", n), n);
  ComputePts("Tps", "Pts", "Clt", "PtsClt", "Medaille", -1);
}

// ---- start orders

void CSqlTableChrono::SetRunOrder() {
  const CString activite = GetActivite();
  const CString discipline = GetDiscipline();
  if (IsDisciplineParallele(activite, discipline, false)) {
    ComputeDuels();
    return;
  }
  const int n = GetManche();
  if (n <= 1) {
    SetStartOrderRun1();
    return;
  }
  const int rang = FindColumn(Run("Rang", n));
  if (activite == "ALP" && discipline == "CS") {
    Sort("Dossard");
    for (int row = 0; row < GetNbRows(); ++row)
      if (rang >= 0 && IsNullAt(rang, row)) SetLongAt(rang, row, row + 10000);
  }
  const int tps = FindColumn(Run("Tps_chrono", n));
  const int clt1 = FindColumn("Clt1");
  for (int row = GetNbRows() - 1; row >= 0; --row) {
    if (activite != "SAUT") {
      const bool noRank = IsNullAt(rang, row) || GetLongAt(rang, row) < 1;
      const int32_t t = TimeAt(*this, tps, row);
      if (noRank && (t == 0 || t == ChronoNq)) RemoveRows(row);
    } else if (rang >= 0) {
      const int32_t c = IsNullAt(clt1, row) ? -1 : GetLongAt(clt1, row);
      SetLongAt(rang, row, c >= 1 ? c : 9999);
    }
  }
}

void CSqlTableChrono::SetStartOrderRun1() {
  const int rang1 = FindColumn("Rang1");
  if (rang1 < 0) return;
  Sort("Dossard");
  for (int row = 0; row < GetNbRows(); ++row)
    if (IsNullAt(rang1, row)) SetLongAt(rang1, row, row + 1);
  const int rang = FindColumn("Rang");
  if (rang < 0) return;
  for (int i = 0; i < GetNbRows(); ++i) {
    if (IsNullAt(rang, i) || GetLongAt(rang, i) <= 0) continue;
    const int32_t b = GetLongAt(rang, i);
    const int32_t e = GetLongAt(rang1, i);
    SetLongAt(rang1, i, b);
    for (int j = 0; j < GetNbRows(); ++j) {
      if (j == i) continue;
      const int32_t g = GetLongAt(rang1, j);
      if (b <= g && g <= e)
        SetLongAt(rang1, j, g + 1);
      else if (e <= g && g <= b)
        SetLongAt(rang1, j, g - 1);
    }
  }
}
