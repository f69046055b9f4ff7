// Race points: the dispatch by activity, points from time with the alpine
// combined, the super-combined and "PARET", and the best run points.
#include "points/Points.h"

#include <cstdlib>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

// The current race's column (empty without a database).
CString EpreuveText(const CBase* base, const char* column) {
  return base ? base->GetEpreuveText(column) : CString();
}

// A profile number of the jump scoring, its default when missing or empty.
double ProfileNumber(const char* key, double defaultValue) {
  CString text = GetProfileString("COMBI_SAUT", key, "");
  text.Trim();
  return text.IsEmpty() ? defaultValue : std::atof(text);
}

}  // namespace

// An empty table leaves both results untouched, so the caller has to give them a value beforehand.
// Both start from the first row, not from 0, which would otherwise remain as the minimum.
void GetAnMinMax(const CSqlTable& table, int& anMin, int& anMax) {
  if (table.GetNbRows() == 0) return;
  const int an = table.FindColumn("An");
  anMin = anMax = table.GetLongAt(an, 0);
  for (int row = 1; row < table.GetNbRows(); ++row) {
    const int value = table.GetLongAt(an, row);
    if (value < anMin) anMin = value;
    if (value > anMax) anMax = value;
  }
}

// Chooses one scoring method from the activity and passes on the column indices that method needs.
// Activities not named here are scored from time.
void CSqlTableChrono::ComputePtsByActivity(int time, int points, int rank, int rankPoints,
                                           int medal, int run) {
  const CString activite = GetActivite();
  if (activite == "KLE") {
    ComputePtsKle(time, points, rankPoints, medal, run);
    return;
  }
  if (activite == "SAUT") {
    ComputePtsSaut(time);
    return;
  }
  if (activite == "SB" || activite == "FS") {
    const CString discipline = EpreuveText(m_base, "Code_discipline");
    // Matched on the exact code: a discipline outside this list, such as "SBX", leaves the points
    // column as it was.
    for (const char* byPlace : {"SL", "GS", "PGS", "PSL", "SBX-QLF", "PGS-QLF", "PSL-QLF"}) {
      if (discipline == byPlace) {
        ComputePtsByPlace(time, points, rank);
        break;
      }
    }
    return;
  }
  if (activite == "CHA-CMB") return;
  // There is no return here: "SS" gets its speeds and then its points from time as well.
  if (activite == "SS") ComputeSpeedsSS(time, rankPoints, medal);
  ComputePtsFromTime(time, points);
}

// Finds the factor, then the best time, then scores each row by its distance from that best. The
// name of the time column decides whether a combined race takes one of its own paths, so the same
// method serves single runs and the total.
void CSqlTableChrono::ComputePtsFromTime(int time, int points) {
  if (!GetColumn(time) || !GetColumn(points)) return;
  CSqlRecord* discipline = GetDisciplineRecord();
  const CString activite = EpreuveText(m_base, "Code_activite");
  const CString code = EpreuveText(m_base, "Code_discipline");
  const CString timeName = GetColumnNameAt(time);

  if (activite == "ALP" && code == "CS" && m_base) {
    if (timeName == "Tps1") {
      ComputeCombiSautJump();
      return;
    }
    // The total adds up points already stored for the two runs, so the runs have to be scored
    // before "Tps" is.
    if (timeName == "Tps") {
      ComputeCombiSautTotal();
      return;
    }
    // The alpine run is scored with the factor of the alpine discipline
    // named by the race.
    const CString saison = discipline ? RecordText(*discipline, "Code_saison") : CString();
    m_base->LoadEpreuveAlpine(m_base->GetCodeEvenement(), m_base->GetCodeEpreuve());
    CSqlTable* alpine = m_base->GetTable("Epreuve_Alpine");
    const CString info = alpine ? RecordText(alpine->GetRecord(), "Info") : CString();
    m_base->LoadDiscipline("ALP", "VSN", saison, info);
    // The pointer is taken again after the load, so that the factor below comes from the alpine
    // discipline and not from the record found at the start.
    CSqlTable* table = m_base->GetTable("Discipline");
    discipline = table ? &table->GetRecord() : nullptr;
    // Just a null factor gets this default, set in the loaded record; a stored 0 stays and clears
    // the points below.
    if (discipline && discipline->Find("Facteur_f") >= 0 &&
        discipline->GetValue("Facteur_f")->IsNull())
      discipline->SetLong("Facteur_f", 880);
  }

  const CSqlData* facteur =
      discipline && discipline->Find("Facteur_f") >= 0 ? discipline->GetValue("Facteur_f") : nullptr;
  // The factor may be stored as a double or as an integer. A missing, null or non-numeric one
  // becomes 0, which empties the points column instead of leaving earlier points in place.
  const double f = facteur && !facteur->IsNull() && facteur->IsNumeric()
                       ? (facteur->GetType() == SqlTypeDouble ? facteur->GetDouble()
                                                              : facteur->GetLong())
                       : 0.0;
  if (f <= 0) {
    SetColumnNull(points);
    return;
  }

  // The combined formula applies to the total alone; the separate runs of these races go on to the
  // ordinary one.
  if ((code == "SC-SG" || code == "SC-DH") && timeName == "Tps") {
    ComputePtsSuperCombined(f);
    return;
  }

  // 0 stands for "no time yet", since values below 1 are not times. If it is still 0 after the
  // loop, the method returns before dividing by it.
  int32_t best = 0;
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t t = TimeAt(*this, time, row);
    if (t >= 1 && (best == 0 || t < best)) best = t;
  }
  if (best == 0) return;

  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t t = TimeAt(*this, time, row);
    // With a factor of 880 and a best of 60000, a time of 61200 scores 1200 * 880 / 60000 = 17.6;
    // the best time scores 0.
    if (t >= 1)
      SetDoubleAt(points, row, RoundTo2Decimals(static_cast<double>(t - best) * f / best));
    else
      SetNullAt(points, row);
  }

  if (code == "PARET") {
    // Every competitor without a time scores the worst points, an absent
    // one a fifth more.
    double worst = 0.0;
    // The worst score needs a pass of its own: the next loop writes into the same column, and an
    // absent competitor's 60, from a worst of 50, would otherwise become the worst for the rows
    // after it.
    for (int row = 0; row < GetNbRows(); ++row)
      if (!IsNullAt(points, row) && GetDoubleAt(points, row) > worst)
        worst = GetDoubleAt(points, row);
    for (int row = 0; row < GetNbRows(); ++row) {
      const int32_t t = TimeAt(*this, time, row);
      if (t >= 1) continue;
      SetDoubleAt(points, row, t == ChronoAbs ? worst * 1.2 : worst);
    }
  }
}

// Scores on the first run's time, but counts a competitor, for the best time too, just when both
// runs have one. With a factor of 1000 and a best of 80000, a first run of 81000 gives 12.5. The
// result goes to "Pts", whatever points column the caller was given.
void CSqlTableChrono::ComputePtsSuperCombined(double factor) {
  if (GetNbManches() < 2) return;
  const int tps1 = FindColumn("Tps1");
  const int tps2 = FindColumn("Tps2");
  const int pts = FindColumn("Pts");
  if (tps1 < 0 || tps2 < 0 || pts < 0) return;
  int32_t best = 0;
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t a = TimeAt(*this, tps1, row);
    if (a >= 1 && TimeAt(*this, tps2, row) >= 1 && (best == 0 || a < best)) best = a;
  }
  if (best == 0) return;
  for (int row = 0; row < GetNbRows(); ++row) {
    // Cleared first, so a competitor who lacks either run ends without points.
    SetNullAt(pts, row);
    const int32_t a = TimeAt(*this, tps1, row);
    if (a >= 1 && TimeAt(*this, tps2, row) >= 1)
      SetDoubleAt(pts, row, RoundTo2Decimals(factor * (a - best) / best));
  }
}

void CSqlTableChrono::ComputeCombiSautJump() {
  const int tps1 = FindColumn("Tps1");
  if (tps1 < 0) return;
  // The jump run holds lengths in thousandths of a metre, longest first.
  SetFormatAt(tps1, "[P100]%inv%2s.%1f");
  const int pts1 = FindColumn("Pts1");
  // Cleared before the search for the longest jump, so no old points remain when nobody has a
  // length.
  if (pts1 >= 0) SetColumnNull(pts1);
  int32_t longest = 0;
  for (int row = 0; row < GetNbRows(); ++row)
    if (TimeAt(*this, tps1, row) > longest) longest = TimeAt(*this, tps1, row);
  if (longest > 0 && pts1 >= 0) {
    const double f = ProfileNumber("F", 350);
    const double c = ProfileNumber("C", 60);
    const double perMetre = ProfileNumber("POINT_METRE", 2.5);
    const double k = ProfileNumber("POINT_K", 25);
    // With the defaults, 25 metres score 60 and each further metre adds 2.5, so 30 metres score
    // 72.5.
    auto score = [&](double metres) { return (metres - k) * perMetre + c; };
    const double best = score(longest / 1000.0);
    for (int row = 0; row < GetNbRows(); ++row) {
      const int32_t length = TimeAt(*this, tps1, row);
      // Turns the jump score into points where less is better, as for times. If the longest is 30
      // metres, a jump of 28 scores 67.5 and gets 5 * 350 / 72.5, about 24.14; the longest gets 0.
      if (length > 0) SetDoubleAt(pts1, row, (best - score(length / 1000.0)) * f / best);
    }
  }
  const int clt1 = FindColumn("Clt1");
  if (clt1 >= 0 && pts1 >= 0) RankPoints(clt1, pts1, "", "", false, true, 0.001);
}

void CSqlTableChrono::ComputeCombiSautTotal() {
  // Comes before the lookups, so that they find the columns it adds.
  AddPtsColumnFamily("@CHALLENGE_PTS", "@CHALLENGE_PTS_CLT", "@CHALLENGE_PTS_CLTC");
  const int total = FindColumn("@CHALLENGE_PTS");
  const int pts1 = FindColumn("Pts1");
  const int pts2 = FindColumn("Pts2");
  for (int row = 0; row < GetNbRows(); ++row) {
    // The total stays null unless both runs have points, so one good run alone gives no total. The
    // ranks below read this column and must follow the loop.
    SetNullAt(total, row);
    if (pts1 >= 0 && pts2 >= 0 && !IsNullAt(pts1, row) && !IsNullAt(pts2, row))
      SetDoubleAt(total, row, GetDoubleAt(pts1, row) + GetDoubleAt(pts2, row));
  }
  const int clt = FindColumn("@CHALLENGE_PTS_CLT");
  if (clt >= 0) RankPoints(clt, total, "", "", false, true, 0.001);
  RankWithinCategories("@CHALLENGE_PTS_CLTC", "@CHALLENGE_PTS", true);
}

// Keeps the greatest value among the "PtsClt" columns of the runs for one row: 0, 12 and 8 give
// 12. Missing columns and null cells are passed over.
void CSqlTableChrono::ComputePtsBest(int row) {
  const int best = FindColumn("Pts_best");
  if (best < 0) return;
  SetNullAt(best, row);
  double greatest = 0.0;
  for (int n = 1; n <= GetNbManches(); ++n) {
    const int column = FindColumn("PtsClt" + FormatInt("%-d", n));
    if (column < 0 || IsNullAt(column, row)) continue;
    const double value = NumberAt(*this, column, row);
    if (value > greatest) greatest = value;
  }
  // A row whose runs give nothing above 0 keeps the null set at the start.
  if (greatest > 0) SetDoubleAt(best, row, greatest);
}
