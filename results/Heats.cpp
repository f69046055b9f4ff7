// Knock-out heats of 4 or 6 riders: round 1 from the seeding, each later
// round from the places of the previous one, written back to
// Resultat_Manche (Rang the position, Medaille the heat, Info the lane), the
// lanes numbered, and the table trimmed to the round being shown.
#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "results/WriteBack.h"
#include "results/KoSeeding.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlValues.h"

namespace {

// The number is appended without padding, so Run("Duel", 2) gives the column name Duel2.
CString Run(const char* name, int n) { return CString(name) + FormatInt("%-d", n); }

// A missing column or a null cell reads 0.
int32_t LongAt(const CSqlTable& table, int column, int row) {
  return column < 0 || table.IsNullAt(column, row) ? 0 : table.GetLongAt(column, row);
}

// The place in a heat is the heat time in whole seconds; under a second,
// no time and a status give no place (0).
int HeatPlace(const CSqlTable& table, int column, int row) {
  // Integer division drops the fraction: 2000 and 2999 both give place 2, 999 gives 0.
  const int32_t ms = CSqlTableChrono::TimeAt(table, column, row);
  return ms >= 1000 ? ms / 1000 : 0;
}

// Column indexes of one round, -1 until ComputeDuels fills them; its vector is indexed by round
// number, so entry 0 stays unused.
struct RoundColumns {
  int tps = -1, rang = -1, duel = -1, couloir = -1;
};

// Takes ownership of value: it is deleted when the column exists and handed to the new field
// otherwise, so callers must not use it afterwards.
int AddMissing(CSqlTable& table, CSqlData* value, const CString& name, int width) {
  const int found = table.FindColumn(name);
  if (found >= 0) {
    delete value;
    return found;
  }
  return table.AddColumn(new CSqlField(value, name, nullptr, nullptr, width));
}

// One rider's slot in one round, as written back.
struct Slot {
  CString evenement;
  CString coureur;
  int position, heat, lane;
};

}  // namespace

// Seeds the riders, walks each one through the rounds from the places already recorded, writes the
// slots back, then renumbers the lanes and trims the table. A rider count without a format returns
// false before anything changes; a refused write returns false with the round columns already
// filled.
bool CSqlTableChrono::ComputeDuels() {
  const int riders = GetNbRows();
  const int rounds = GetKoRoundCount(riders);
  if (rounds < 0) return false;

  const int total = FindColumn("Tps_chrono");
  CString format = total >= 0 ? GetFormatAt(total) : CString();
  if (GetActivite() == "FS" && m_base && m_base->GetCodeEntite() == "FIS") format += "%en";
  if (total >= 0) GetColumn(total)->SetWidth(18);
  std::vector<RoundColumns> rc(rounds + 1);
  for (int n = 1; n <= rounds; ++n) {
    rc[n].tps = AddMissing(*this, new CSqlChrono, Run("Tps_chrono", n), -1);
    SetFormatAt(rc[n].tps, format);
    rc[n].rang = AddMissing(*this, new CSqlLong, Run("Rang", n), 6);
    rc[n].duel = AddMissing(*this, new CSqlLong, Run("Duel", n), 6);
    rc[n].couloir = AddMissing(*this, new CSqlLong, Run("Couloir", n), 6);
    AddMissing(*this, new CSqlChar(30), Run("Penalite", n), 6);
    AddMissing(*this, new CSqlChar(10), Run("Dsq", n), 5);
  }

  // After this sort the row index is the seed less one, and the main loop relies on it: nothing
  // may reorder the rows until the last slot is placed. Storing row + 1 as Rang also removes ties
  // and gaps from the loaded ranks.
  Sort("Rang, Dossard");
  const std::vector<int> seeding = GetKoSeedingTable(riders);
  if (seeding.empty()) return false;
  // Inverts the seeding, which lists the seed of each slot. The plain table for 8 riders is 1, 4,
  // 5, 8, 2, 3, 6, 7, so seed 3 sits at index 5: position 6, heat 5 / 4 + 1 = 2, lane 5 % 4 + 1 =
  // 2.
  std::vector<int> slotOfSeed(riders + 1, 0);
  for (int j = 0; j < riders; ++j) slotOfSeed[seeding[j]] = j;

  const int k1 = GetKoHeatSize(riders);
  // Half of a heat goes on, three of six or two of four. One value serves all rounds because
  // halving 12, 24 or 48 keeps heats of six down to the final.
  const int maxPlace = riders % 6 == 0 ? 3 : 2;
  const int rang = FindColumn("Rang");
  const int reserve = FindColumn("Reserve");
  const int coureur = FindColumn("Code_coureur");
  const int evenement = FindColumn("Code_evenement");
  const int dsq1 = FindColumn("Dsq1");
  // Rounds 2 and 3 of the 30-rider format stay in the table only.
  const int writtenRounds = riders == 30 ? 1 : rounds;
  std::vector<std::vector<Slot>> written(writtenRounds + 1);
  // Fills the table and keeps a copy for the write-back.
  auto place = [&](int row, int n, int position, int heat, int lane) {
    SetLongAt(rc[n].rang, row, position);
    SetLongAt(rc[n].duel, row, heat);
    SetLongAt(rc[n].couloir, row, lane);
    if (n <= writtenRounds)
      written[n].push_back(
          {GetStringAt(evenement, row), GetStringAt(coureur, row), position, heat, lane});
  };

  for (int row = 0; row < riders; ++row) {
    const int seed = row + 1;
    SetLongAt(rang, row, seed);
    const int j = slotOfSeed[seed];
    const int heat1 = j / k1 + 1;
    SetLongAt(reserve, row, seed);
    place(row, 1, j + 1, heat1, j % k1 + 1);
    // Later rounds start as not reached; a rider who stops qualifying keeps heat -1.
    for (int n = 2; n <= rounds; ++n) {
      SetLongAt(rc[n].duel, row, -1);
      SetLongAt(rc[n].couloir, row, -99);
      SetLongAt(rc[n].rang, row, -1);
    }

    if (riders == 30) {
      KoRoute to2, to3;
      // The first slot of a heat holds its top seed, which selects the route: heat 3 starts at
      // index 12, where the 30-rider table has seed 5.
      const int q = HeatPlace(*this, rc[1].tps, row);
      if (q < 1 || q > 3 ||
          !RouteKo30Round2(seeding[(heat1 - 1) * k1], q, GetStringAt(dsq1, row), to2))
        continue;
      place(row, 2, to2.position, to2.heat, to2.lane);
      if (RouteKo30Round3(to2.heat, HeatPlace(*this, rc[2].tps, row), to3))
        place(row, 3, to3.position, to3.heat, to3.lane);
      continue;
    }

    int field = riders, k = k1, heat = heat1;
    // Each heat fills k / 2 consecutive positions of the next round. With 16 riders, second place
    // in heat 3 gives position 2 * 4 / 2 + 2 = 6; the field is then 8 in heats of 4, so heat 5 / 4
    // + 1 = 2 and lane 5 % 4 + 1 = 2.
    for (int x = 1; x < rounds; ++x) {
      const int q = HeatPlace(*this, rc[x].tps, row);
      if (q < 1 || q > maxPlace) break;
      const int position = (heat - 1) * k / 2 + q;
      field /= 2;
      k = GetKoHeatSize(field);
      heat = (position - 1) / k + 1;
      place(row, x + 1, position, heat, (position - 1) % k + 1);
    }
  }

  // Every round in one transaction: a refused statement leaves the
  // database as it was and stops the computation.
  CSqlEngine* engine = m_base ? m_base->GetEngine() : nullptr;
  if (engine) {
    std::vector<CString> statements;
    for (int n = 1; n <= writtenRounds; ++n) {
      // One statement per event code met (a results table holds one).
      std::vector<CString> events;
      for (const Slot& s : written[n])
        if (std::find(events.begin(), events.end(), s.evenement) == events.end())
          events.push_back(s.evenement);
      for (const CString& e : events) {
        CompetitorUpdate update("Resultat_Manche", {"Rang", "Medaille", "Info"},
                                "Code_evenement = " + e + " And Code_manche = " +
                                    FormatInt("%-d", n));
        for (const Slot& s : written[n]) {
          if (s.evenement != e) continue;
          update.Add(s.coureur, {FormatInt("%-d", s.position), FormatInt("%-d", s.heat),
                                 FormatInt("%-d", s.lane)});
        }
        for (CString& sql : update.Statements()) statements.push_back(sql);
      }
    }
    CString error;
    if (!ExecuteAllOrNothing(engine, statements, &error)) {
      AddLoadMessage("Enregistrement des duels annulé, rien n'a été écrit : "_w + error);
      return false;
    }
  }

  for (int n = 1; n <= rounds; ++n) AssignDuelLanes(n);
  // A single round has no previous Duel column to compare with.
  if (rounds != 1) AssignSmallFinalLanes(rounds);

  const int current = GetManche();
  if (current >= 2) {
    const int couloir = FindColumn(Run("Couloir", current));
    // Backwards, so that a removal does not shift the rows still to be tested. Small-final riders
    // stay, as they have a lane by now.
    for (int row = GetNbRows() - 1; row >= 0; --row)
      if (LongAt(*this, couloir, row) < 1) RemoveRows(row);
  }
  Sort(Run("Duel", current) + ", Rang, Dossard");
  const int order = FindColumn(Run("Rang", current));
  for (int row = 0; row < GetNbRows(); ++row) SetLongAt(order, row, row + 1);
  return true;
}

void CSqlTableChrono::AssignDuelLanes(int round) {
  const int duel = FindColumn(Run("Duel", round));
  const int couloir = FindColumn(Run("Couloir", round));
  CString key = Run("Duel", round) + ", Rang";
  // Knock-out sprints give the lanes by the place in the previous round.
  if (round > 1 && GetDiscipline().Left(2) == "KO" && GetProfileInt("COULOIR", "KO", 1) != 0)
    key = Run("Duel", round) + ", " + Run("Tps_chrono", round - 1) + ", Rang";
  Sort(key);
  // The count relies on the sort putting the rows of a heat together: heats 1, 1, 2, 2 give lanes
  // 1, 2, 1, 2. INT32_MIN matches no heat, so the first heat also starts at lane 1.
  int32_t previous = INT32_MIN;
  int lane = 0;
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t heat = LongAt(*this, duel, row);
    if (heat > 0) {
      lane = heat != previous ? 1 : lane + 1;
      SetLongAt(couloir, row, lane);
    } else {
      SetLongAt(couloir, row, -99);
    }
    previous = heat;
  }
}

// Numbers the riders who had a heat in the previous round but have none in this one. It must
// follow AssignDuelLanes for the same round, which sets their lane to -99 and leaves the row order
// the counter follows.
void CSqlTableChrono::AssignSmallFinalLanes(int round) {
  const int before = FindColumn(Run("Duel", round - 1));
  const int duel = FindColumn(Run("Duel", round));
  const int couloir = FindColumn(Run("Couloir", round));
  int counter = 0;
  for (int row = 0; row < GetNbRows(); ++row) {
    if (LongAt(*this, before, row) > 0 && LongAt(*this, duel, row) <= 0)
      SetLongAt(couloir, row, ++counter);
  }
}

int CSqlTableChrono::FindDuelRow(int round, int heat, int lane) const {
  const int duel = FindColumn(Run("Duel", round));
  const int couloir = FindColumn(Run("Couloir", round));
  for (int row = 0; row < GetNbRows(); ++row)
    if (LongAt(*this, duel, row) == heat && LongAt(*this, couloir, row) == lane) return row;
  return -1;
}

// Finds a small-final rider by lane: heat -1, and a previous-round time that is neither null nor
// 0. Returns -1 when there is none.
int CSqlTableChrono::FindLaneRow(int round, int lane) const {
  const int duel = FindColumn(Run("Duel", round));
  const int couloir = FindColumn(Run("Couloir", round));
  const int before = FindColumn(Run("Tps_chrono", round - 1));
  for (int row = 0; row < GetNbRows(); ++row) {
    if (LongAt(*this, couloir, row) == lane && LongAt(*this, duel, row) == -1 &&
        LongAt(*this, before, row) != 0)
      return row;
  }
  return -1;
}

// Lists the riders with a lane and a nonzero time in the round; inHeats selects heats from 1 up,
// otherwise heat -1. An empty list comes back as nullptr, which callers must test.
std::unique_ptr<CSqlTable> CSqlTableChrono::BuildDuelTable(int round, bool inHeats) const {
  auto duels = std::make_unique<CSqlTable>();
  const int tps = duels->AddColumn(new CSqlField(new CSqlChrono, "Tps_chrono"));
  const int seed = duels->AddColumn(new CSqlField(new CSqlChrono, "Rang"));
  const int index = duels->AddColumn(new CSqlField(new CSqlLong, "Index"));
  const int duel = FindColumn(Run("Duel", round));
  const int couloir = FindColumn(Run("Couloir", round));
  const int time = FindColumn(Run("Tps_chrono", round));
  const int rang = FindColumn("Rang");
  for (int row = 0; row < GetNbRows(); ++row) {
    const int32_t heat = LongAt(*this, duel, row);
    if (inHeats ? heat < 1 : heat != -1) continue;
    if (LongAt(*this, couloir, row) < 1 || LongAt(*this, time, row) == 0) continue;
    duels->AddRow();
    const int r = duels->GetNbRows() - 1;
    duels->SetLongAt(tps, r, LongAt(*this, time, row));
    duels->SetLongAt(seed, r, LongAt(*this, rang, row));
    // The row in this table, kept through the sort below; it is valid until this table is itself
    // sorted or trimmed.
    duels->SetLongAt(index, r, row);
  }
  if (duels->GetNbRows() == 0) return nullptr;
  duels->Sort("Tps_chrono, Rang");
  return duels;
}
