// Gap columns: to the leader, to the category leader, between the two runs,
// in percent, and between start times.
#include <cstdlib>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

// The smallest positive time of a column; false when there is none.
bool LeaderTime(const CSqlTable& table, int column, int32_t& leader) {
  bool found = false;
  for (int row = 0; row < table.GetNbRows(); ++row) {
    const int32_t t = CSqlTableChrono::TimeAt(table, column, row);
    if (t > 0 && (!found || t < leader)) {
      leader = t;
      found = true;
    }
  }
  return found;
}

}  // namespace

bool CSqlTableChrono::AddEcartColumn(const char* timeName, const char* gapName) {
  const int time = FindColumn(timeName);
  if (time < 0 || FindColumn(gapName) >= 0) return false;
  CString format = GetFormatTemps();
  if (format.Find("%2f") >= 0) format = "[P10]%xs.%2f";
  else if (format.Find("%1f") >= 0) format = "%ok0%-1m%2s.%1f";
  const int gap = AddColumn(new CSqlField(new CSqlChronoEcart, gapName, format));
  int32_t leader = 0;
  const bool found = LeaderTime(*this, time, leader);
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t t = TimeAt(*this, time, row);
    SetLongAt(gap, row, found && t > 0 ? t - leader : ChronoVide);
  }
  return true;
}

bool CSqlTableChrono::AddEcartCategColumn(const char* timeName, const char* gapName) {
  if (FindColumn(timeName) < 0 || FindColumn(gapName) >= 0) return false;
  const int gap = AddColumn(new CSqlField(new CSqlChronoOk0, gapName, GetFormatTemps() + "%ok0"));
  Sort("Categ, Sexe, " + CString(timeName));
  const int time = FindColumn(timeName);
  const int categ = FindColumn("Categ");
  const int sexe = FindColumn("Sexe");
  CString current = "???";
  int32_t leader = 0;
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t v = TimeAt(*this, time, row);
    if (v > 0) {
      const CString key = GetStringAt(categ, row) + "/" + GetStringAt(sexe, row);
      if (key != current) {
        current = key;
        leader = v;
      }
      SetLongAt(gap, row, v - leader);
    } else {
      SetLongAt(gap, row, v < 0 ? v : static_cast<int32_t>(ChronoVide));
    }
  }
  return true;
}

bool CSqlTableChrono::ComputeEcartAbs() {
  if (!AddTimeColumnFamily("@ECART_ABS", "@ECART_ABS_CLT", "@ECART_ABS_CLTC", "@ECART_ABS_PTS",
                           "@ECART_ABS_PTSCLT", "@ECART_ABS_MEDAILLE"))
    return false;
  const int gap = FindColumn("@ECART_ABS");
  SetFormatAt(gap, GetFormatTemps() + "%ok0");
  if (GetNbManches() >= 2) {
    const int tps1 = FindColumn("Tps1");
    const int tps2 = FindColumn("Tps2");
    for (int row = 0; row < GetNbRows(); ++row) {
      const int32_t a = TimeAt(*this, tps1, row);
      const int32_t b = TimeAt(*this, tps2, row);
      SetLongAt(gap, row, a >= 1 && b >= 1 ? std::abs(a - b) : static_cast<int32_t>(ChronoAbs));
    }
  }
  RankFamily("@ECART_ABS", "@ECART_ABS_CLT", "@ECART_ABS_CLTC", false);
  return true;
}

bool CSqlTableChrono::AddEcartPourcentageColumn(const char* gapName, const char* timeName) {
  const int time = FindColumn(timeName);
  if (time < 0 || FindColumn(gapName) >= 0) return false;
  const int gap = AddColumn(new CSqlField(new CSqlDouble, gapName, "%-.2lf%%"));
  int32_t leader = 0;
  const bool found = LeaderTime(*this, time, leader);
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t t = TimeAt(*this, time, row);
    if (found && t > 0)
      SetDoubleAt(gap, row, static_cast<double>(t - leader) * 100.0 / leader);
    else
      SetNullAt(gap, row);
  }
  return true;
}

bool CSqlTableChrono::AddHeureDepartEcartColumn(const char* gapName, const char* startName) {
  const int start = FindColumn(startName);
  if (start < 0 || FindColumn(gapName) >= 0) return false;
  const int gap = AddColumn(new CSqlField(new CSqlChronoOk0, gapName, "[P1000]%ok0%2m'%2ss"));
  bool found = false;
  int32_t reference = 0;
  // A competitor without a start time has no gap and is not the first start.
  for (int row = 0; row < GetNbRows(); ++row) {
    if (IsNullAt(start, row)) continue;
    const int32_t s = TimeAt(*this, start, row);
    if (s >= 0 && (!found || s < reference)) {
      reference = s;
      found = true;
    }
  }
  if (!found) {
    AfxMessageBox("Liste de Départ non prête ! "_w, MB_OK);
    return false;
  }
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t s = TimeAt(*this, start, row);
    if (s < 0 || IsNullAt(start, row)) SetNullAt(gap, row);
    else SetLongAt(gap, row, s - reference);
  }
  return true;
}
