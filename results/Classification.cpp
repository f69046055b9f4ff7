// The race classification: run times after penalties, totals, ranks overall
// and within category and sex, points; and the start orders of the runs.
#include <algorithm>
#include <cstdint>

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

int32_t CSqlTableChrono::ComputeTotalChrono(int row, int nbManches) {
  int32_t total = 0;
  for (int n = 1; n <= nbManches; ++n) {
    const int column = FindColumn(Run("Tps_chrono", n));
    int32_t t = TimeAt(*this, column, row);
    if (t >= 1) {
      total = AddTimes(total, t);
      continue;
    }
    if (t == 0 && n > 1) {
      // Not in the start list of that run: not qualified for it.
      const int rang = FindColumn(Run("Rang", n));
      if (IsNullAt(rang, row) || GetLongAt(rang, row) < 1) {
        t = ChronoNq;
        SetLongAt(column, row, t);
      }
    }
    total = t;
    break;
  }
  SetLong("Tps_chrono", row, total);
  return total;
}

int32_t CSqlTableChrono::ComputeCumulTimeChallenge(int row, int nbManches) {
  int32_t total = 0;
  for (int n = 1; n <= nbManches; ++n) {
    const int32_t t = TimeAt(*this, FindColumn(Run("Tps", n)), row);
    if (t >= 1) {
      total = AddTimes(total, t);
    } else {
      total = t;
      break;
    }
  }
  SetLong("Tps", row, total);
  return total;
}

int32_t CSqlTableChrono::ComputeCumulTimeSaut(int row, int nbManches) {
  const int32_t r = TimeAt(*this, FindColumn("Tps_chrono1"), row);
  SetLong("Tps1", row, r);
  if (nbManches == 1) {
    SetLong("Tps", row, r);
    return r;
  }
  const int32_t c = TimeAt(*this, FindColumn("Tps_chrono2"), row);
  SetLong("Tps2", row, c);
  int32_t total;
  if (r >= 1 && c >= 1)
    total = AddTimes(r, c);
  else if (r >= 1)
    total = AddTimes(r, 100000);
  else if (c >= 1)
    total = AddTimes(c, 100000);
  else
    total = r;
  SetLong("Tps", row, total);
  return total;
}

int32_t CSqlTableChrono::ComputeCumulTimeRow(int row, int nbManches, const CString& activite) {
  if (activite == "CHA-CMB") return ComputeCumulTimeChallenge(row, nbManches);
  if (activite == "SAUT") return ComputeCumulTimeSaut(row, nbManches);
  int32_t total = 0;
  bool summing = true;
  for (int n = 1; n <= nbManches; ++n) {
    int32_t d = TimeAt(*this, FindColumn(Run("Tps_chrono", n)), row);
    d = ApplyRunPenalty(d, GetPenalite(row, n));
    SetLong(Run("Tps", n), row, d);
    if (!summing) continue;
    if (d >= 1) {
      total = AddTimes(total, d);
    } else {
      total = d;
      summing = false;
    }
  }
  SetLong("Tps", row, total);
  return total;
}

void CSqlTableChrono::ComputeCumulTimes() {
  const CString activite = GetActivite();
  const int nbManches = GetNbManches();
  for (int row = 0; row < GetNbRows(); ++row) ComputeCumulTimeRow(row, nbManches, activite);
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

  for (int row = 0; row < GetNbRows(); ++row) ComputeTotalChrono(row, nbManches);
  ComputeCumulTimes();

  for (int n = 1; n <= nbManches; ++n) {
    RankColumnByName(Run("Clt_chrono", n), Run("Tps_chrono", n), "", "", false);
    RankColumnByName(Run("Clt", n), Run("Tps", n), "", "", false);
  }
  RankColumnByName("Clt_chrono", "Tps_chrono", "", "", false);
  RankColumnByName("Clt", "Tps", "", "", false);

  // Per run, each category's chrono and time ranks are taken together.
  if (categories) {
    for (int n = 1; n <= nbManches; ++n) {
      for (int c = 0; c < categories->GetNbRows(); ++c) {
        const CString code = categories->GetString("Code", c);
        const CString sexe = categories->GetString("Sexe", c);
        if (sexe != "T") {
          RankColumnByName(Run("Cltc_chrono", n), Run("Tps_chrono", n), code, sexe, true);
          RankColumnByName(Run("Cltc", n), Run("Tps", n), code, sexe, true);
        } else {
          for (const char* s : {"F", "M"}) {
            RankColumnByName(Run("Cltc_chrono", n), Run("Tps_chrono", n), code, s, false);
            RankColumnByName(Run("Cltc", n), Run("Tps", n), code, s, false);
          }
        }
      }
    }
    for (int c = 0; c < categories->GetNbRows(); ++c) {
      const CString code = categories->GetString("Code", c);
      const CString sexe = categories->GetString("Sexe", c);
      if (sexe != "T") {
        RankColumnByName("Cltc_chrono", "Tps_chrono", code, sexe, false);
        RankColumnByName("Cltc", "Tps", code, sexe, false);
      } else {
        for (const char* s : {"F", "M"}) {
          RankColumnByName("Cltc_chrono", "Tps_chrono", code, s, false);
          RankColumnByName("Cltc", "Tps", code, s, false);
        }
      }
    }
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
