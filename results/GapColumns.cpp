// Gap columns: to the leader, to the category leader, between the two runs,
// in percent, and between start times.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

// The smallest positive time of a column within each race (indexed by the
// rows' race); a race without one holds 0.
std::vector<int32_t> LeaderTimes(const CSqlTable& table, int column, const std::vector<int>& raceOf) {
  std::vector<int32_t> leader;
  for (int row = 0; row < table.GetNbRows(); ++row) {
    const size_t race = static_cast<size_t>(raceOf[row]);
    if (leader.size() <= race) leader.resize(race + 1, 0);
    const int32_t t = CSqlTableChrono::TimeAt(table, column, row);
    if (t > 0 && (leader[race] == 0 || t < leader[race])) leader[race] = t;
  }
  return leader;
}

// The display format of a gap: the race's time format shortened to the
// seconds and their fraction, printed signed ("+1.68").
CString GapFormat(const CString& raceFormat) {
  if (raceFormat.Find("%2f") >= 0) return "[P10]%xs.%2f";
  if (raceFormat.Find("%1f") >= 0) return "%ok0%-1m%2s.%1f";
  return raceFormat;
}

}  // namespace

bool CSqlTableChrono::AddEcartColumn(const char* timeName, const char* gapName) {
  const int time = FindColumn(timeName);
  if (time < 0 || FindColumn(gapName) >= 0) return false;
  const int gap = AddColumn(new CSqlField(new CSqlChronoEcart, gapName, GapFormat(GetFormatTemps())));
  // Each time as its column prints it, so that a gap is the difference
  // of the two times read on the page.
  const CString printed = GetFormat(timeName);
  const std::vector<int> raceOf = RaceOfRows();
  const std::vector<int32_t> leader = LeaderTimes(*this, time, raceOf);
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t t = TimeAt(*this, time, row);
    const int32_t best = leader[static_cast<size_t>(raceOf[row])];
    SetLongAt(gap, row,
              best > 0 && t > 0 ? ChronoAsPrinted(t, printed) - ChronoAsPrinted(best, printed) : ChronoVide);
  }
  return true;
}

// Printed as the gap to the leader is: signed, the category's winner and
// those without a time empty.
bool CSqlTableChrono::AddEcartCategColumn(const char* timeName, const char* gapName) {
  if (FindColumn(timeName) < 0 || FindColumn(gapName) >= 0) return false;
  const int gap = AddColumn(new CSqlField(new CSqlChronoEcart, gapName, GapFormat(GetFormatTemps())));
  Sort("Categ, Sexe, " + CString(timeName));
  const int time = FindColumn(timeName);
  const int categ = FindColumn("Categ");
  const int sexe = FindColumn("Sexe");
  const CString printed = GetFormat(timeName);
  // The leader of each race's category and sex, whatever the row order.
  const std::vector<int> raceOf = RaceOfRows();
  std::map<std::string, int32_t> leader;
  auto key = [&](int row) {
    return std::to_string(raceOf[row]) + "/" + GetStringAt(categ, row).GetString() + "/" +
           GetStringAt(sexe, row).GetString();
  };
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t v = TimeAt(*this, time, row);
    if (v <= 0) continue;
    auto found = leader.emplace(key(row), v);
    if (!found.second && v < found.first->second) found.first->second = v;
  }
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t v = TimeAt(*this, time, row);
    SetLongAt(gap, row,
              v > 0 ? ChronoAsPrinted(v, printed) - ChronoAsPrinted(leader[key(row)], printed)
                    : static_cast<int32_t>(ChronoVide));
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
  const std::vector<int> raceOf = RaceOfRows();
  const std::vector<int32_t> leaders = LeaderTimes(*this, time, raceOf);
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t t = TimeAt(*this, time, row);
    const int32_t leader = leaders[static_cast<size_t>(raceOf[row])];
    if (leader > 0 && t > 0)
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
  // Each race from its own first start; a competitor without a start time
  // has no gap and is not the first start.
  const std::vector<int> raceOf = RaceOfRows();
  std::map<int, int32_t> first;
  for (int row = 0; row < GetNbRows(); ++row) {
    if (IsNullAt(start, row)) continue;
    const int32_t s = TimeAt(*this, start, row);
    if (s < 0) continue;
    auto found = first.emplace(raceOf[row], s);
    if (!found.second && s < found.first->second) found.first->second = s;
  }
  if (first.empty()) {
    AfxMessageBox("Liste de Départ non prête ! "_w, MB_OK);
    return false;
  }
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t s = TimeAt(*this, start, row);
    auto reference = first.find(raceOf[row]);
    if (s < 0 || IsNullAt(start, row) || reference == first.end()) SetNullAt(gap, row);
    else SetLongAt(gap, row, s - reference->second);
  }
  return true;
}
