// Parallel slalom finals: the two qualification runs (101 and 102), their
// total as run 109, the riders out before the finals placed by their
// cascade rank, and the label of the stage each rider reached.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"

namespace {

// A total of 0 is stored as null, while negative statuses stay visible in the cell.
void SetTime(CSqlTable& table, int column, int row, int32_t t) {
  if (t == 0)
    table.SetNullAt(column, row);
  else
    table.SetLongAt(column, row, t);
}

// A rank cell; no rank (null or a missing column) reads -1.
int32_t RankAt(const CSqlTable& table, int column, int row) {
  return column < 0 || table.IsNullAt(column, row) ? -1 : table.GetLongAt(column, row);
}

// Takes the -1 that RankAt gives for "no rank" and turns it back into a null cell, so the two can
// be chained.
void SetRank(CSqlTable& table, int column, int row, int32_t rank) {
  if (rank < 1)
    table.SetNullAt(column, row);
  else
    table.SetLongAt(column, row, rank);
}

CString Trimmed(const CString& text) {
  CString t(text);
  t.Trim();
  return t;
}

}  // namespace

// Ranks 1 to 4 are labelled by rank alone; everyone else by the distance of his stage letter from
// the reference. The reference is carried from call to call, so the order in which rows are passed
// matters.
CString CSqlTableChrono::GetParallelStageLabel(const char* stage, int rank, char& reference) {
  if (rank == 1 || rank == 2) return "FINAL";
  if (rank == 3 || rank == 4) return "1/2 FINAL";
  const CString s = Trimmed(stage);
  if (s.IsEmpty()) return "QUALIF";
  const char c = s[0];
  // The first stage met in this computation is the reference.
  if (reference == 0 || reference == ' ') reference = c;
  // The casts keep letters above 127 from turning negative. A letter before the reference is
  // treated as the reference itself.
  int distance = static_cast<unsigned char>(c) - static_cast<unsigned char>(reference);
  if (distance < 0) distance = 0;
  // Held so that the number stays an integer.
  if (distance > 28) distance = 28;
  // With reference C, stage C reads "1/4 FINAL", D "1/8 FINAL" and E "1/16 FINAL". At the limit, 4
  // << 28 is 1073741824, the largest power of two an int32 holds.
  return FormatInt("1/%-d FINAL", 4 << distance);
}

// Copies the times of one run from Resultat_Manche into numbered columns and ranks them. Without
// an engine or that table, the times already in the columns are ranked.
void CSqlTableChrono::LoadRunTimes(int run) {
  const CString n = FormatInt("%-d", run);
  if (FindColumn("Tps_chrono" + n) < 0)
    AddTimeColumnFamily("Tps_chrono" + n, "Clt_chrono" + n, "Cltc_chrono" + n, "Pts_chrono" + n,
                        "PtsClt_chrono" + n, "Tps_chrono_medaille" + n);
  const int time = FindColumn("Tps_chrono" + n);
  SetFormatAt(time, GetFormatAt(time) + "%vide0");

  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  CSqlTable* manches = m_base ? m_base->GetTable("Resultat_Manche") : nullptr;
  if (engine && manches) {
    // Every run is read into the same table object, so its times have to be copied out before the
    // next run is loaded.
    engine->SelectInto(manches,
                       "Select * from Resultat_Manche Where Code_evenement = " +
                           FormatInt("%-d", m_base->GetCodeEvenement()) + " And Code_manche = " + n,
                       true, -1, kSqlDefaultOption);
    // A multimap, because one rider code may stand in several rows and each of them must receive
    // the time.
    std::unordered_multimap<std::string, int> rowsOf;
    const int coureur = FindColumn("Code_coureur");
    for (int row = 0; row < GetNbRows(); ++row) rowsOf.emplace(GetStringAt(coureur, row).str(), row);
    const int mCoureur = manches->FindColumn("Code_coureur");
    const int mTime = manches->FindColumn("Tps_chrono");
    // If a rider has several rows for the run, the last one read wins. Riders without any row keep
    // their cell as it was.
    for (int m = 0; m < manches->GetNbRows(); ++m) {
      const auto range = rowsOf.equal_range(manches->GetStringAt(mCoureur, m).str());
      for (auto it = range.first; it != range.second; ++it)
        SetTime(*this, time, it->second, TimeAt(*manches, mTime, m));
    }
  }
  RankColumn(FindColumn("Clt_chrono" + n), time, "", "", false);
  RankWithinCategories("Cltc_chrono" + n, "Tps_chrono" + n, false);
}

// Relies on the Critere and @FINAL columns being in place: ComputeQualifFinal adds the family and
// numbers the standing before it calls here.
void CSqlTableChrono::ComputeParallelFinals() {
  LoadRunTimes(101);
  LoadRunTimes(102);
  AddTimeColumnFamily("Tps_chrono109", "Clt_chrono109", "Cltc_chrono109", "Pts109", "PtsClt109",
                      "Medaille109");
  const int run101 = FindColumn("Tps_chrono101");
  const int run102 = FindColumn("Tps_chrono102");
  const int total = FindColumn("Tps_chrono109");
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t g = TimeAt(*this, run101, row);
    const int32_t h = TimeAt(*this, run102, row);
    int32_t t;
    // A total needs two positive times. Otherwise the first run that has none decides: 41000 and
    // -600 give -600, while 0 and 41000 give 0, stored as null.
    if (g >= 1 && h >= 1)
      t = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(g) + h, INT32_MAX));
    else if (g >= 1)
      t = h;
    else
      t = g;
    SetTime(*this, total, row, t);
  }
  RankColumn(FindColumn("Clt_chrono109"), total, "", "", false);

  // Comes after the totals, since run 109 is the last step of the cascade, and before the lookup
  // of @CASCADE_TIME_CLT, which it creates.
  ComputeCascadeTime(101, 109);

  // Riders out before the finals follow the finalists in cascade order; a
  // rider without a cascade rank comes after every ranked one, whatever
  // his cell holds (no rank reads -1, a rank cell may hold 0).
  const int critere = FindColumn("Critere");
  const int cascade = FindColumn("@CASCADE_TIME_CLT");
  const int finalTps = FindColumn("@FINAL_TPS");
  const int finalClt = FindColumn("@FINAL_CLT");
  int32_t lastRanked = 0;
  for (int row = 0; row < GetNbRows(); ++row)
    lastRanked = std::max(lastRanked, RankAt(*this, cascade, row));
  // Has to exceed every c + 9999 assigned below. With 40 ranked riders 99999 is enough; the second
  // term takes over only beyond 90000 ranks.
  const int32_t unranked = std::max<int32_t>(99999, 9999 + lastRanked + 1);
  for (int row = 0; row < GetNbRows(); ++row) {
    // Riders with a stage keep the small number they already have in @FINAL_TPS.
    if (!Trimmed(GetStringAt(critere, row)).IsEmpty()) continue;
    const int32_t c = RankAt(*this, cascade, row);
    // Cascade rank 1 becomes 10000 and rank 2 becomes 10001, behind finalists numbered up to 9999.
    SetLongAt(finalTps, row, c >= 1 ? c + 9999 : unranked);
  }
  RankColumn(finalClt, finalTps, "", "", false);

  if (FindColumn("@FINAL_TPS2") < 0) {
    AddColumn(new CSqlField(new CSqlChrono, "@FINAL_TPS2", GetFormat("@FINAL_TPS")));
    AddColumn(new CSqlField(new CSqlClt, "@FINAL_CLT2", GetFormat("@FINAL_CLT")));
  }
  const int finalTps2 = FindColumn("@FINAL_TPS2");
  const int finalClt2 = FindColumn("@FINAL_CLT2");
  const int clt101 = FindColumn("Clt_chrono101");
  const int clt = FindColumn("Clt");
  const int tps = FindColumn("Tps");
  const int medaille = FindColumn("@FINAL_MEDAILLE");
  // The reference stage of the labels belongs to this computation only.
  char reference = 0;
  for (int row = 0; row < GetNbRows(); ++row) {
    const CString stage = GetStringAt(critere, row);
    int32_t t = TimeAt(*this, finalTps, row);
    int32_t r = RankAt(*this, finalClt, row);
    // Without a stage and without a time in either run, the placing number is only a sorting aid.
    // The run 101 status and rank replace it, so that 99999 does not appear as a result.
    if (Trimmed(stage).IsEmpty() && TimeAt(*this, run101, row) < 1 &&
        TimeAt(*this, run102, row) < 1) {
      t = TimeAt(*this, run101, row);
      r = RankAt(*this, clt101, row);
    }
    // The adjusted values go to the second pair and to Tps and Clt; @FINAL_TPS and @FINAL_CLT keep
    // the numbers used for placing.
    SetTime(*this, finalTps2, row, t);
    SetRank(*this, finalClt2, row, r);
    SetRank(*this, clt, row, r);
    SetTime(*this, tps, row, t);
    SetStringAt(medaille, row, GetParallelStageLabel(stage, r, reference));
  }

  // Points follow the adjusted ranks, so this has to come after the loop that fills them.
  ComputePtsByPlace(finalTps2, FindColumn("@FINAL_PTS"), finalClt2);
}
