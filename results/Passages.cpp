// Relay passages (leg times, cumulated times and the position key at the
// last passage, or leg times from the timing impulses) and the cascade key
// of races run as a cascade of runs.
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

// Width of one band of the position key. The highest band starts at 9 * 36000000 = 324000000, well
// inside an int32; a cumulated time must stay below one width or it would reach into the next
// band.
constexpr int32_t kTenHours = 36000000;

// The result matters to ComputeCascadeTime, which stops when the family is not added.
bool AddFamily(CSqlTableChrono& table, const CString& name) {
  return table.AddTimeColumnFamily(name, name + "_CLT", name + "_CLTC", name + "_PTS",
                                   name + "_PTSCLT", name + "_MEDAILLE");
}

// Valid for 0 to 25, giving A to Z.
CString Letter(int k) { return CString(static_cast<char>('A' + k)); }

void SetTime(CSqlTable& table, int column, int row, int32_t t) {
  if (t == 0) table.SetNullAt(column, row);
  else table.SetLongAt(column, row, t);
}

}  // namespace

// Builds leg times, cumulated times and one key that orders teams by how far they got and then by
// time. PASSAGE races branch off to the impulses; both ways test the same @PASSAGEA_TIME column,
// so only the first to run does the work.
bool CSqlTableChrono::ComputePassageTimes() {
  if (GetDiscipline() == "PASSAGE") return ComputePassageFromImpulses();
  if (FindColumn("@PASSAGEA_TIME") >= 0) return false;
  for (int k = 0; k < 9; ++k) {
    AddFamily(*this, "@PASSAGE" + Letter(k) + "_TIME");
    AddFamily(*this, "@PASSAGE_CUMUL" + Letter(k) + "_TIME");
  }
  AddFamily(*this, "@PASSAGE_CUMUL_TIME");

  // The first member row of each team and leg, read once.
  std::unordered_map<std::string, int32_t> legTimes;
  if (m_base && m_base->LoadTableEvenement("Resultat_Equipe", m_base->GetCodeEvenement()) >= 0) {
    const CSqlTable* members = m_base->GetTable("Resultat_Equipe");
    const int code = members->FindColumn("Code_coureur");
    const int numero = members->FindColumn("Numero");
    const int raw = members->FindColumn("Tps_chrono");
    // Numero is matched with the leg letter: the lookup below builds the same text, such as code,
    // tab, "B" for the second leg. If the load failed, the map stays empty and all legs read
    // absent.
    for (int m = 0; code >= 0 && numero >= 0 && m < members->GetNbRows(); ++m)
      legTimes.emplace((members->GetStringAt(code, m) + "\t" + members->GetStringAt(numero, m)).str(),
                       TimeAt(*members, raw, m));
  }
  const int team = FindColumn("Code_coureur");
  const int key = FindColumn("@PASSAGE_CUMUL_TIME");
  int previousCumul = -1;
  for (int k = 0; k < 9; ++k) {
    const int leg = FindColumn("@PASSAGE" + Letter(k) + "_TIME");
    const int cumul = FindColumn("@PASSAGE_CUMUL" + Letter(k) + "_TIME");
    for (int row = 0; row < GetNbRows(); ++row) {
      // Absent is the starting value for each leg. The key is reset on the first leg only, as
      // later legs must keep the position already reached.
      SetLongAt(leg, row, ChronoAbs);
      SetLongAt(cumul, row, ChronoAbs);
      if (k == 0) SetLongAt(key, row, ChronoAbs);
      auto found = legTimes.find((GetStringAt(team, row) + "\t" + Letter(k)).str());
      if (found == legTimes.end()) continue;
      const int32_t t = found->second;
      SetTime(*this, leg, row, t);
      SetTime(*this, cumul, row, t);
      if (k == 0) {
        // The first leg lands in the highest band, the worst position among teams with a time.
        if (t > 0) SetLongAt(key, row, 9 * kTenHours + t);
        continue;
      }
      const int32_t c = TimeAt(*this, previousCumul, row);
      if (c <= 0 || t < 1) continue;
      SetLongAt(cumul, row, c + t);
      // Each further leg moves the team one band down. Legs of 600000 and 620000 give 324600000
      // after A and 8 * 36000000 + 1220000 = 289220000 after B, ahead of any team that stopped at
      // A.
      SetLongAt(key, row, (9 - k) * kTenHours + c + t);
    }
    RankColumn(FindColumn("@PASSAGE" + Letter(k) + "_TIME_CLT"), leg, "", "", false);
    RankColumn(FindColumn("@PASSAGE_CUMUL" + Letter(k) + "_TIME_CLT"), cumul, "", "", false);
    // The next leg adds to this column, so the legs have to be processed in order.
    previousCumul = cumul;
  }
  RankColumn(FindColumn("@PASSAGE_CUMUL_TIME_CLT"), key, "", "", false);
  return true;
}

// Pairs start ("D") and arrival ("A") impulses into leg times and keeps each rider's fastest leg.
// Consumed impulses are then deleted from the loaded table; without impulses the columns are still
// created.
bool CSqlTableChrono::ComputePassageFromImpulses() {
  if (FindColumn("@PASSAGEA_TIME") >= 0) return false;
  for (int k = 0; k < 26; ++k) AddFamily(*this, "@PASSAGE" + Letter(k) + "_TIME");
  AddFamily(*this, "@PASSAGE_BEST_TIME");
  std::vector<int> legs;
  for (int k = 0; k < 26; ++k) legs.push_back(FindColumn("@PASSAGE" + Letter(k) + "_TIME"));

  CSqlTable* impulses = nullptr;
  if (m_base && m_base->LoadTableEvenement("Resultat_Chrono", m_base->GetCodeEvenement()) >= 0)
    impulses = m_base->GetTable("Resultat_Chrono");
  // The impulses of each bib and leg, in the order read.
  std::unordered_map<std::string, std::vector<int>> byBib;
  int origine = -1, heure = -1;
  if (impulses) {
    const int dossard = impulses->FindColumn("Dossard");
    origine = impulses->FindColumn("Origine");
    heure = impulses->FindColumn("Heure");
    // The map holds row numbers of the impulse table, which is why no row may be removed before
    // the pairing has ended.
    for (int i = 0; dossard >= 0 && i < impulses->GetNbRows(); ++i)
      byBib[impulses->GetStringAt(dossard, i).str()].push_back(i);
  }
  std::vector<bool> used(impulses ? impulses->GetNbRows() : 0, false);
  const int bib = FindColumn("Dossard");
  const int best = FindColumn("@PASSAGE_BEST_TIME");
  for (int row = 0; row < GetNbRows(); ++row) {
    const CString b = bib >= 0 ? GetStringAt(bib, row) : CString();
    int32_t fastest = 0;
    for (int k = 0; k < 26; ++k) {
      // An impulse carries bib and leg letter in one text: bib 12 on its second leg is looked up
      // as "12B".
      auto found = byBib.find((b + Letter(k)).str());
      if (found != byBib.end()) {
        int32_t start = 0, arrival = 0;
        for (int i : found->second) {
          // Lets a second row with the same bib go on with the impulses the first one left.
          if (used[i]) continue;
          const CString o = origine >= 0 ? impulses->GetStringAt(origine, i) : CString();
          // Until the pair is complete a repeated impulse replaces the earlier one: for D, D, A
          // the second D is the start.
          if (o == "D") start = TimeAt(*impulses, heure, i);
          else if (o == "A") arrival = TimeAt(*impulses, heure, i);
          // Every impulse of the bib and leg serves once.
          used[i] = true;
          if (start > 0 && arrival > 0) {
            // An arrival equal to or before the start gives no leg time, yet both impulses are
            // consumed and the search for this leg ends.
            if (start < arrival) SetLongAt(legs[k], row, arrival - start);
            break;
          }
        }
      }
      const int32_t t = TimeAt(*this, legs[k], row);
      // Statuses and empty legs are passed over. If no leg counts, fastest stays 0 and SetTime
      // writes null.
      if (t >= 1 && (fastest == 0 || t < fastest)) fastest = t;
    }
    SetTime(*this, best, row, fastest);
  }
  if (impulses) {
    // Runs from the last row down, so that a removal does not shift the rows still to be tested.
    for (int i = impulses->GetNbRows() - 1; i >= 0; --i)
      if (used[i]) impulses->RemoveRows(i);
  }
  RankWithinCategories("@PASSAGE_BEST_TIME_CLTC", "@PASSAGE_BEST_TIME", false);
  RankColumn(FindColumn("@PASSAGE_BEST_TIME_CLT"), best, "", "", false);
  return true;
}

// Gives every rider a key from the last run he reached in the sequence first to last; a later run
// always outweighs a faster time in an earlier one as long as times stay below 10000000.
bool CSqlTableChrono::ComputeCascadeTime(int first, int last) {
  if (!AddFamily(*this, "@CASCADE_TIME")) return false;
  std::vector<int> raw;
  for (int n = first; n <= last; ++n) {
    const int c = FindColumn("Tps_chrono" + FormatInt("%-d", n));
    // Missing runs are kept as -1 so that n - first still finds the right entry; they are skipped
    // without ending the cascade.
    raw.push_back(c);
    if (c >= 0) SetFormatAt(c, GetFormatAt(c) + "%vide0");
  }
  const int key = FindColumn("@CASCADE_TIME");
  for (int row = 0; row < GetNbRows(); ++row) {
    for (int n = first; n <= last; ++n) {
      const int c = raw[n - first];
      if (c < 0) continue;
      const int32_t u = TimeAt(*this, c, row);
      if (u >= 1) {
        // For runs 101 to 109, a time of 52000 in run 101 gives 80052000, and a total of 95000 in
        // run 109 replaces it with 95000. The 64-bit sum matters for long sequences, where the
        // weight alone can exceed an int32.
        const int64_t v = u + static_cast<int64_t>(last - n) * 10000000;
        SetLongAt(key, row, static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v));
      } else if (n == first) {
        // A first run without a time leaves its status in the key, but the loop goes on and a
        // later time can still replace it.
        SetTime(*this, key, row, u);
      } else {
        // From the second run on, a missing time ends the cascade and the key stays at the last
        // run reached.
        break;
      }
    }
  }
  RankFamily("@CASCADE_TIME", "@CASCADE_TIME_CLT", "@CASCADE_TIME_CLTC", false);
  return true;
}
