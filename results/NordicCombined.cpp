// Nordic combined columns: the cross-country part measured from the first
// start, the jump part as a time, and the mass-start points.
#include <string>
#include <unordered_map>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"

namespace {

// The suffixes form a contract: RankFamily and the FindColumn calls below look the rank, category
// rank and points columns up under exactly these names.
bool AddFamily(CSqlTableChrono& table, const CString& name) {
  return table.AddTimeColumnFamily(name, name + "_CLT", name + "_CLTC", name + "_PTS",
                                   name + "_PTSCLT", name + "_MEDAILLE");
}

// The limits are tested before the cast because converting a double outside the int32 range is
// undefined in C++. Inside the range the fraction is dropped toward zero, so 98765.9 gives 98765
// and -0.5 gives 0.
int32_t Truncate(double v) {
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Zero and "no time" share one representation, the null cell; negative status values are stored as
// they are.
void SetTime(CSqlTable& table, int column, int row, int32_t t) {
  if (t == 0) table.SetNullAt(column, row);
  else table.SetLongAt(column, row, t);
}

// A missing or null source clears the target, so a value from an earlier computation cannot linger
// there. A missing target column is skipped.
void CopyCell(CSqlTable& table, int to, int from, int row) {
  if (to < 0) return;
  if (from < 0 || table.IsNullAt(from, row)) table.SetNullAt(to, row);
  else table.SetLongAt(to, row, table.GetLongAt(from, row));
}

}  // namespace

// Adds each rider's start offset to his run 1 time, ranks the sums, then publishes them in the
// general columns Tps, Clt, Cltc and Pts. The presence of the column marks the work as done, so a
// second call changes nothing.
void CSqlTableChrono::ComputeCnFondTime() {
  if (FindColumn("@CN_FOND_TIME") >= 0) return;
  CSqlTable* evenement = m_base ? m_base->GetTable("Evenement") : nullptr;
  // This flag decides two things: where the start offset comes from, and whether the computed rank
  // is later replaced by the stored one.
  const bool international = evenement && RecordText(evenement->GetRecord(), "Code_comite") == "FIS";
  AddFamily(*this, "@CN_FOND_TIME");
  // Has to precede the lookup of the delay column, which would otherwise give -1.
  AddHeureDepartEcartColumn("@HEUREDEPART_ECART1", "Heure_depart1");
  const int fond = FindColumn("@CN_FOND_TIME");
  const int delay = FindColumn("@HEUREDEPART_ECART1");
  const int tps1 = FindColumn("Tps1");
  const int start = FindColumn("Heure_depart1");
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t t = TimeAt(*this, tps1, row);
    // Zero and negative values are carried over without the offset. Added to a status of -600, an
    // offset of 90000 would give 89400, which would rank as a real time.
    if (t <= 0) {
      SetTime(*this, fond, row, t);
      continue;
    }
    int32_t d;
    // International events take Heure_depart1 itself as the offset and overwrite the gap column
    // with it; the others use the gap computed above.
    if (international) {
      d = TimeAt(*this, start, row);
      if (delay >= 0) SetTime(*this, delay, row, d);
    } else {
      d = TimeAt(*this, delay, row);
    }
    // For example, a time of 1500000 with an offset of 45000 is stored as 1545000.
    SetLongAt(fond, row, t + d);
  }
  RankFamily("@CN_FOND_TIME", "@CN_FOND_TIME_CLT", "@CN_FOND_TIME_CLTC", false);
  AddEcartColumn("@CN_FOND_TIME", "@ECART_CN_FOND_TIME");
  const int pts = FindColumn("@CN_FOND_TIME_PTS");
  ComputePtsFromTime(fond, pts);

  const int tps = FindColumn("Tps"), clt = FindColumn("Clt"), cltc = FindColumn("Cltc"),
            ptsRow = FindColumn("Pts");
  const int fondClt = FindColumn("@CN_FOND_TIME_CLT"), fondCltc = FindColumn("@CN_FOND_TIME_CLTC");
  auto copyResults = [&](int row) {
    CopyCell(*this, tps, fond, row);
    // CopyCell moves cells as integers, which cannot carry the fraction of a points value, so
    // points travel as text.
    if (ptsRow >= 0) {
      if (IsNullAt(pts, row)) SetNullAt(ptsRow, row);
      else SetStringAt(ptsRow, row, GetStringAt(pts, row));
    }
  };
  // Runs before the early return below, so that events outside the international case also get
  // their computed ranks in the general columns.
  for (int row = 0; row < GetNbRows(); ++row) {
    copyResults(row);
    CopyCell(*this, clt, fondClt, row);
    CopyCell(*this, cltc, fondCltc, row);
  }
  if (!international || !m_base || !m_base->GetEngine()) return;
  CSqlTable* manches = m_base->GetTable("Resultat_Manche");
  if (!manches) return;
  m_base->GetEngine()->SelectInto(manches,
                                  "Select * From Resultat_Manche Where Code_evenement = " +
                                      FormatInt("%-d", m_base->GetCodeEvenement()) +
                                      " And Code_manche = 1 ",
                                  true, -1, kSqlDefaultOption);
  // The official rank of an international event is the stored run rank.
  std::unordered_map<std::string, int> firstRow;
  const int code = manches->FindColumn("Code_coureur");
  const int stored = manches->FindColumn("Clt_chrono");
  // emplace keeps the first run row of a rider and ignores later duplicates. Without a
  // Code_coureur column the map stays empty and every computed rank stands.
  for (int m = 0; code >= 0 && m < manches->GetNbRows(); ++m)
    firstRow.emplace(manches->GetStringAt(code, m).str(), m);
  const int coureur = FindColumn("Code_coureur");
  for (int row = 0; row < GetNbRows(); ++row) {
    auto found = firstRow.find(GetStringAt(coureur, row).str());
    // A rider without a run row keeps his computed rank. For the others a null stored rank clears
    // both rank cells, while the category ranks remain the computed ones.
    if (found != firstRow.end() && stored >= 0) {
      for (int to : {clt, fondClt}) {
        if (to < 0) continue;
        if (manches->IsNullAt(stored, found->second)) SetNullAt(to, row);
        else SetLongAt(to, row, manches->GetLongAt(stored, found->second));
      }
    }
    copyResults(row);
  }
}

// Turns jump marks into descending pseudo-times so that the time ranking can be reused, then
// derives each rider's gap to the best mark. It writes the same Tps, Clt and Cltc as
// ComputeCnFondTime, so the later of the two decides their content.
void CSqlTableChrono::ComputeCnSautTime() {
  if (FindColumn("@CN_SAUT_TIME") >= 0) return;
  AddFamily(*this, "@CN_SAUT_TIME");
  const int saut = FindColumn("@CN_SAUT_TIME");
  const int note = FindColumn("Note");
  // A missing mark counts as 0.0, a valid mark that becomes the pseudo-time 100000.
  auto markAt = [&](int row) { return note >= 0 && !IsNullAt(note, row) ? NumberAt(*this, note, row) : 0.0; };
  double best = -999.99;
  for (int row = 0; row < GetNbRows(); ++row) {
    const double n = markAt(row);
    // Negative marks act as statuses: they are kept as numbers and stay out of the search for the
    // best mark.
    if (n < 0) {
      SetTime(*this, saut, row, Truncate(n));
      continue;
    }
    if (n > best) best = n;
    // A higher mark is a smaller time.
    SetTime(*this, saut, row, Truncate(100000 - n * 10));
  }
  RankFamily("@CN_SAUT_TIME", "@CN_SAUT_TIME_CLT", "@CN_SAUT_TIME_CLTC", false);
  const int gap = AddColumn(new CSqlField(new CSqlChrono, "@ECART_CN_SAUT_TIME", "[P1000]%ok0%2m'%2s.%1f"));
  if (best > 0) {
    // Stands in when Point_suppl is missing, null or not positive, which also keeps the division
    // below away from zero.
    double perMinute = 999.99;
    CSqlTable* nordique = m_base ? m_base->GetTable("Epreuve_Nordique") : nullptr;
    const int suppl = nordique ? nordique->FindColumn("Point_suppl") : -1;
    if (nordique && nordique->GetNbRows() > 0 && suppl >= 0 && !nordique->IsNullAt(suppl, 0) &&
        nordique->GetDoubleAt(suppl, 0) > 0)
      perMinute = nordique->GetDoubleAt(suppl, 0);
    for (int row = 0; row < GetNbRows(); ++row) {
      const double n = markAt(row);
      if (n < 0) continue;
      // With a best mark of 120, a mark of 112.5 and 14 points per minute, 7.5 * 60000 / 14 gives
      // 32142, which the integer division then cuts to 32100. The best rider's gap of 0 becomes
      // null.
      const int32_t g = Truncate((best - n) * 60000 / perMinute);
      SetTime(*this, gap, row, g / 100 * 100);
    }
  }
  const int tps = FindColumn("Tps"), clt = FindColumn("Clt"), cltc = FindColumn("Cltc");
  const int sautClt = FindColumn("@CN_SAUT_TIME_CLT"), sautCltc = FindColumn("@CN_SAUT_TIME_CLTC");
  for (int row = 0; row < GetNbRows(); ++row) {
    CopyCell(*this, tps, saut, row);
    CopyCell(*this, clt, sautClt, row);
    CopyCell(*this, cltc, sautCltc, row);
  }
}

// Returns true only when the points were filled in by this call. After a false return the column
// may still exist, empty.
bool CSqlTableChrono::ComputePointSautMassStartCn() {
  if (FindColumn("@POINT_SAUT_MASS_START_CN") >= 0) return false;
  const int points = AddColumn(new CSqlField(new CSqlDouble, "@POINT_SAUT_MASS_START_CN", "%-.2lf"));
  AddEcartColumn("Tps1", "@ECART1");
  if (!m_base) return false;
  CSqlTable* epreuve = m_base->GetTable("Epreuve");
  CSqlTable* nordique = m_base->GetTable("Epreuve_Nordique");
  // Without the race's event or its points per minute there is nothing to
  // compute from: the column stays empty.
  if (!epreuve || epreuve->GetRecord().Find("Code_evenement") < 0 || !nordique ||
      nordique->GetRecord().Find("Point_suppl") < 0)
    return false;
  // Loads the event's record first, because Point_suppl is read from it on the next line.
  m_base->LoadEpreuveNordique(epreuve->GetRecord().GetLong("Code_evenement"));
  const double perMinute = nordique->GetRecord().GetDouble("Point_suppl");
  const int tps1 = FindColumn("Tps1");
  const int gap = FindColumn("@ECART1");
  for (int row = 0; row < GetNbRows(); ++row) {
    double v = 0.0;
    // The divisor is negative because time behind costs points: a gap of 30000 at 15 points per
    // minute gives -7.5. Riders without a positive Tps1 get 0, not null.
    if (TimeAt(*this, tps1, row) > 0 && gap >= 0) v = TimeAt(*this, gap, row) * perMinute / -60000;
    SetDoubleAt(points, row, v);
  }
  return true;
}
