// Run penalties: biathlon shooting, telemark faults, team and relay legs,
// and the members of the teams spread over their leg columns.
//
// The settings of a run (the kind of penalty, its columns, the seconds per
// miss of every race row) are read once and kept while the table's columns
// stay as they are: the classification asks for every row and run.
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlEngine.h"
#include "sql/SqlValues.h"

namespace {

// The number is simply appended, so leg 1 of "Tps100" is the column "Tps1001".
CString Run(const char* name, int n) { return CString(name) + FormatInt("%-d", n); }

// The leading integer of a text, sign included, 0 when there is none.
int32_t LeadingInt(const char* text) {
  if (!text) return 0;
  const long long v = std::strtoll(text, nullptr, 10);
  // strtoll stops at the first character that is not part of the number, and the result is held to
  // the 32-bit range instead of wrapping.
  return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

bool IsTextColumn(const CSqlTable& table, int column) {
  // A missing column gives false, the same answer as a numeric one, so callers check the column
  // number first.
  const CSqlField* field = table.GetColumn(column);
  return field && !field->GetValue()->IsNumeric();
}

// The number of misses of a penalty cell, each weighted: a text holds one
// digit per bout at the even positions ("1-0-2"), an integer one digit per
// bout (102).
int64_t WeightedMisses(const CSqlTable& table, int column, int row, int32_t weight) {
  if (column < 0 || table.IsNullAt(column, row)) return 0;
  int64_t misses = 0;
  if (IsTextColumn(table, column)) {
    const CString p = table.GetStringAt(column, row);
    for (int i = 0; i < p.GetLength(); i += 2) {
      const char c = p[i];
      // "1-0-2" is read at positions 0, 2 and 4 and gives 3 misses. Any other character at an even
      // position counts as none.
      if (c >= '0' && c <= '9') misses += c - '0';
    }
  } else {
    int64_t v = table.GetLongAt(column, row);
    // The value was widened to 64 bits first, so even the smallest 32-bit integer can be negated.
    if (v < 0) v = -v;
    for (; v > 0; v /= 10) misses += v % 10;
  }
  return misses * weight;
}

// The credit of an "Info" text in milliseconds: seconds with up to three
// decimals.
int64_t CreditMs(const CString& info) {
  if (info.IsEmpty()) return 0;
  const int dot = info.Find('.');
  if (dot >= 1) {
    const int64_t a = LeadingInt(info.Left(dot));
    const CString b = info.Mid(dot + 1);
    const int64_t bv = LeadingInt(b);
    // The length of the decimals sets their scale, which keeps leading zeros: "12.5" gives 12500,
    // "12.05" gives 12050 and "12.345" gives 12345. No decimals after the point, or more than
    // three, give no credit at all.
    switch (b.GetLength()) {
      case 1: return a * 1000 + bv * 100;
      case 2: return a * 1000 + bv * 10;
      case 3: return a * 1000 + bv;
      default: return 0;
    }
  }
  return static_cast<int64_t>(LeadingInt(info)) * 1000;
}

// Penalties are summed in 64 bits and narrowed here only at the end, so a large sum stops at the
// limit instead of changing sign.
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

bool RecordHasValue(const CSqlRecord& record, const char* column) {
  // A missing column and a null cell count alike, so the plan keeps its default in both cases.
  const int i = record.Find(column);
  return i >= 0 && !record.IsNullAt(i);
}

}  // namespace

// The penalty settings of one run.
struct CSqlTableChrono::PenaltyPlan {
  enum Kind { None, RelayBiathlon, Team, Biathlon, Telemark };
  // The run and the number of columns identify a plan: it is reused only while both match. Column
  // numbers of -1 in the fields below mean that the table has no such column.
  int run = -1;
  int nbColumns = -1;
  Kind kind = None;
  int penalite = -1;
  int info = -1;
  int32_t shot = 0;  // the race's seconds per miss for the run
  // Milliseconds per telemark fault, replaced by the race's Point_haut when that is set.
  int32_t unit = 1000;
  // Race rows of their own categories (biathlon events of several races).
  struct RaceRow {
    CString sexe;
    // Chooses how a row is matched: by the category code when true, by the range anMin to anMax
    // when false.
    bool typeC = false;
    CString code;
    int32_t anMin = 0, anMax = 0;
    int32_t shot = 0;
  };
  std::vector<RaceRow> races;
  int sexe = -1, categ = -1, an = -1;
  // Leg columns of a team race.
  std::vector<int> legRaw, legTime, legPenalty;
  // The cell that receives the relay's misses per bout, summed over the legs.
  int penalite1 = -1;
};

const CSqlTableChrono::PenaltyPlan& CSqlTableChrono::PenaltyPlanFor(int run) {
  // The plan used last is tried first, since rows are usually asked for one after another for the
  // same run. It also serves as the current run for the team methods, which are given no run of
  // their own.
  if (m_penaltyPlan && m_penaltyPlan->run == run && m_penaltyPlan->nbColumns == GetNbColumns())
    return *m_penaltyPlan;
  // A plan holds column numbers: a change of the columns voids them all.
  if (!m_penaltyPlans.empty() && m_penaltyPlans.front()->nbColumns != GetNbColumns()) m_penaltyPlans.clear();
  // The plans left here share the present column count, so the run alone tells them apart.
  for (const std::shared_ptr<PenaltyPlan>& kept : m_penaltyPlans) {
    if (kept->run == run) {
      m_penaltyPlan = kept;
      return *m_penaltyPlan;
    }
  }
  auto plan = std::make_shared<PenaltyPlan>();
  plan->run = run;
  plan->nbColumns = GetNbColumns();
  const CString activite = GetActivite();
  const CSqlRecord* epreuve = nullptr;
  CSqlTable* epreuves = m_base ? m_base->GetTable("Epreuve") : nullptr;
  if (epreuves) epreuve = &epreuves->GetRecord();

  // Team races are tested before the activity, so a biathlon relay takes its penalties from the
  // leg columns and not from the run's own penalty cell.
  if (IsTeamRace()) {
    plan->kind = activite == "BIATH" ? PenaltyPlan::RelayBiathlon : PenaltyPlan::Team;
    // The raw time columns decide how many legs there are, up to the first missing number. The
    // three lists grow together, so one index serves them all; a missing time or penalty column is
    // kept as -1.
    for (int k = 1;; ++k) {
      const int raw = FindColumn(Run("Tps_chrono100", k));
      if (raw < 0) break;
      plan->legRaw.push_back(raw);
      plan->legTime.push_back(FindColumn(Run("Tps100", k)));
      plan->legPenalty.push_back(FindColumn(Run("Penalite100", k)));
    }
    plan->penalite1 = FindColumn("Penalite1");
    if (epreuve && RecordHasValue(*epreuve, "Penalite_tir"))
      plan->shot = GetPenaliteTirValue(epreuve->GetString("Penalite_tir"), 1);
  } else if (activite == "BIATH") {
    plan->kind = PenaltyPlan::Biathlon;
    if (epreuve && RecordHasValue(*epreuve, "Penalite_tir"))
      plan->shot = GetPenaliteTirValue(epreuve->GetString("Penalite_tir"), run);
    CSqlTable* categories = m_base ? m_base->GetTable("Categorie") : nullptr;
    // A single race row needs no matching, as its setting is already in shot. With two or more,
    // each row that has a setting and a known category gets its own entry.
    if (epreuves && epreuves->GetNbRows() >= 2) {
      const int tir = epreuves->FindColumn("Penalite_tir");
      const int sexe = epreuves->FindColumn("Sexe");
      const int code = epreuves->FindColumn("Code_categorie");
      const int categCode = categories ? categories->FindColumn("Code") : -1;
      for (int r = 0; tir >= 0 && r < epreuves->GetNbRows(); ++r) {
        if (epreuves->IsNullAt(tir, r)) continue;
        PenaltyPlan::RaceRow race;
        race.sexe = epreuves->GetStringAt(sexe, r);
        if (race.sexe != "T" && race.sexe != "M" && race.sexe != "F") continue;
        race.shot = GetPenaliteTirValue(epreuves->GetStringAt(tir, r), run);
        const int c = categCode >= 0 ? categories->FindRow(categCode, epreuves->GetStringAt(code, r))
                                     : -1;
        if (c < 0) continue;  // a race row of an unknown category matches nobody
        race.code = categories->GetString("Code", c);
        race.typeC = categories->GetString("Type", c) == "C";
        race.anMin = categories->GetLong("An_min", c);
        race.anMax = categories->GetLong("An_max", c);
        plan->races.push_back(race);
      }
    }
    plan->sexe = FindColumn("Sexe");
    plan->categ = FindColumn("Categ");
    plan->an = FindColumn("An");
  } else if (GetDiscipline() == "TELE" || activite == "TM") {
    plan->kind = PenaltyPlan::Telemark;
    if (epreuve && RecordHasValue(*epreuve, "Point_haut")) plan->unit = epreuve->GetLong("Point_haut");
  }
  plan->penalite = FindColumn(Run("Penalite", run));
  plan->info = FindColumn(Run("Info", run));
  // The plan is owned by both the current pointer and the list. A returned reference therefore
  // stays valid until a call made after a change of the column count replaces the plan.
  m_penaltyPlan = plan;
  m_penaltyPlans.push_back(plan);
  return *m_penaltyPlan;
}

int32_t CSqlTableChrono::GetPenalite(int row, int run) {
  // This call also makes the run's plan the current one, which the two team methods then pick up.
  // The result is in milliseconds. For team races the call has a side effect as well: it writes
  // the leg times of the row.
  const PenaltyPlan& plan = PenaltyPlanFor(run);
  switch (plan.kind) {
    case PenaltyPlan::RelayBiathlon: return GetPenaliteRelaisBiathlon(row);
    case PenaltyPlan::Team: return GetPenaliteEquipe(row);
    case PenaltyPlan::Biathlon: return GetPenaliteBiathlon(row, run);
    case PenaltyPlan::Telemark: return GetPenaliteTelemark(row, run);
    default: return 0;
  }
}

int32_t CSqlTableChrono::GetPenaliteTirValue(const char* setting, int run) {
  const CString text(setting ? setting : "");
  if (text.IsEmpty()) return 0;
  const int slash = text.Find('/');
  // Without a slash one value serves every run. With "20/30", run 1 takes 20 and any other run
  // takes 30; text after a second slash is not read.
  if (slash < 0) return LeadingInt(text);
  if (run == 1) return LeadingInt(text.Left(slash));
  const CString rest = text.Mid(slash + 1);
  const int next = rest.Find('/');
  return LeadingInt(next < 0 ? rest : rest.Left(next));
}

int32_t CSqlTableChrono::GetPenaliteBiathlon(int row, int run) {
  const PenaltyPlan& plan = PenaltyPlanFor(run);
  // The race's own setting applies unless a race row matches the competitor's sex and category.
  // The rows are tried in table order and the first match wins.
  int32_t e = plan.shot;
  if (!plan.races.empty()) {
    const CString sexe = GetStringAt(plan.sexe, row);
    const CString categ = GetStringAt(plan.categ, row);
    const int32_t an = plan.an >= 0 && !IsNullAt(plan.an, row) ? GetLongAt(plan.an, row) : 0;
    for (const PenaltyPlan::RaceRow& race : plan.races) {
      if (race.sexe != "T" && race.sexe != sexe) continue;
      // Both ends of the range are included, and a row without An is compared as 0.
      const bool match = race.typeC ? race.code == categ : race.anMin <= an && an <= race.anMax;
      if (match) {
        e = race.shot;
        break;
      }
    }
  }
  // A setting of 0 or more is seconds per miss, and the Info credit is taken off. With 20 s,
  // "1-0-2" gives 60000 ms, and an Info of "1.5" lowers it to 58500. The result can be negative
  // when the credit is larger.
  if (e >= 0) {
    const int64_t h = WeightedMisses(*this, plan.penalite, row, e);
    const int64_t t = plan.info >= 0 ? CreditMs(GetStringAt(plan.info, row)) : 0;
    return Clamp32(h * 1000 - t);
  }
  // A negative setting is a credit per unit of the penalty cell.
  int64_t p = 0;
  // Here the cell is one whole number, not a digit per bout: 12 means twelve units. A cell of 3
  // with a setting of -10 gives -30000 ms, and Info is not used.
  if (plan.penalite >= 0 && !IsNullAt(plan.penalite, row))
    p = IsTextColumn(*this, plan.penalite) ? LeadingInt(GetStringAt(plan.penalite, row))
                                           : GetLongAt(plan.penalite, row);
  return Clamp32(p * e * 1000);
}

int32_t CSqlTableChrono::GetPenaliteTelemark(int row, int run) {
  const PenaltyPlan& plan = PenaltyPlanFor(run);
  int64_t b = 0;
  if (plan.penalite >= 0 && !IsNullAt(plan.penalite, row)) {
    if (IsTextColumn(*this, plan.penalite)) {
      CString p = GetStringAt(plan.penalite, row);
      // Faults are read two characters at a time, and trimming drops the spaces between the pairs:
      // "03 05" gives 3 + 5 = 8.
      while (p.GetLength() > 1) {
        b += LeadingInt(p.Left(2));
        p = p.Mid(2);
        p.Trim();
      }
    } else {
      // An integer loses its leading zeros: its faults are the pairs of
      // digits counted from the right.
      int64_t v = GetLongAt(plan.penalite, row);
      if (v < 0) v = -v;
      // The text "0305" kept as the integer 305 gives 5 + 3 = 8, the same sum as the text.
      for (; v > 0; v /= 100) b += v % 100;
    }
  }
  return Clamp32(b * plan.unit);
}

// ---- teams and relays

void CSqlTableChrono::LoadTeamMembers() {
  // Prepares the leg columns first and then fills them from the members read. New columns change
  // the column count, so penalty plans made before this call are rebuilt at their next use.
  if (!m_base || !IsTeamRace()) return;
  m_base->LoadEpreuveNordique(m_base->GetCodeEvenement(), m_base->GetCodeEpreuve());
  CSqlTable* nordique = m_base->GetTable("Epreuve_Nordique");
  const int legs = nordique ? RecordText(nordique->GetRecord(), "Equipe").IsEmpty()
                                  ? 0
                                  : nordique->GetRecord().GetLong("Equipe")
                            : 0;
  struct Leg {
    int raw, time, penalty, clt, matric, identite, club, sexe, categ, point;
  };
  std::vector<Leg> columns;
  // Legs are lettered A to Z in the members' Numero, hence the limit of 26. An empty Equipe gives
  // no legs, and then no member is copied.
  for (int k = 1; k <= legs && k <= 26; ++k) {
    Leg leg;
    auto add = [&](CSqlData* value, const char* base, const char* label, const char* format = nullptr) {
      const CString name = Run(base, k);
      int c = FindColumn(name);
      if (c < 0) {
        auto* field = new CSqlField(value, name, format);
        field->SetLabel(label ? Run(label, k) : name);
        c = AddColumn(field);
      } else {
        // A value goes to a new field only when the column is created. When the column already
        // exists nothing else takes the value, so it is deleted here.
        delete value;
      }
      return c;
    };
    leg.raw = add(new CSqlChrono, "Tps_chrono100", "Passage", GetFormat("Tps_chrono"));
    leg.time = add(new CSqlChrono, "Tps100", nullptr, GetFormat("Tps"));
    leg.penalty = add(new CSqlChar(45), "Penalite100", nullptr);
    leg.clt = add(new CSqlClt, "Clt100", nullptr);
    leg.matric = add(new CSqlLong, "Matric100", "Matric");
    leg.identite = add(new CSqlChar(30), "Identite100", "Identite");
    leg.club = add(new CSqlChar(30), "Club100", "Club");
    leg.sexe = add(new CSqlChar(1), "Sexe100", "Sexe");
    leg.categ = add(new CSqlChar(6), "Categ100", "Categ");
    leg.point = add(new CSqlDouble, "Point100", "Point", "%-.2lf");
    columns.push_back(leg);
  }

  CSqlTable* members = m_base->GetTable("Resultat_Equipe");
  CSqlEngine* engine = m_base->GetEngine();
  if (!members || !engine) return;
  // The query takes the members of the whole event; the match on Code_coureur below keeps those of
  // the teams in this table.
  engine->SelectInto(members,
                     "Select * From Resultat_Equipe Where Code_evenement = " +
                         FormatInt("%-d", m_base->GetCodeEvenement()),
                     true, -1, kSqlDefaultOption);
  const int code = members->FindColumn("Code_coureur");
  const int numero = members->FindColumn("Numero");
  if (code < 0) return;
  auto col = [&](const char* name) { return members->FindColumn(name); };
  const int mRaw = col("Tps_chrono"), mTime = col("Tps"), mPenalty = col("Penalite"),
            mClt = col("Clt"), mMatric = col("Matric"), mNom = col("Nom"), mClub = col("Club"),
            mSexe = col("Sexe"), mCateg = col("Categ"), mPoint = col("Point");

  // The members of each team, in the order read.
  std::unordered_map<std::string, std::vector<int>> byTeam;
  for (int m = 0; m < members->GetNbRows(); ++m)
    byTeam[members->GetStringAt(code, m).str()].push_back(m);
  const int team = FindColumn("Code_coureur");
  auto copyTime = [&](int from, int m, int to, int row) {
    // A null or missing source clears the leg's cell, so no value of an earlier load remains.
    if (from < 0 || members->IsNullAt(from, m)) SetNullAt(to, row);
    else SetLongAt(to, row, members->GetLongAt(from, m));
  };
  auto copyText = [&](int from, int m, int to, int row) {
    if (from < 0 || members->IsNullAt(from, m)) SetNullAt(to, row);
    else SetStringAt(to, row, members->GetStringAt(from, m));
  };
  for (int row = 0; row < GetNbRows(); ++row) {
    auto found = byTeam.find(GetStringAt(team, row).str());
    // A team without members keeps whatever its leg cells hold.
    if (found == byTeam.end()) continue;
    for (int m : found->second) {
      const CString n = numero >= 0 ? members->GetStringAt(numero, m) : CString();
      int leg = 1;
      // A single capital letter gives the leg, so "C" is leg 3; any other Numero means leg 1. If
      // two members have the same leg, the one read later overwrites the first.
      if (n.GetLength() == 1 && n[0] >= 'A' && n[0] <= 'Z') leg = n[0] - 'A' + 1;
      // A letter beyond the race's legs, such as "F" with four legs, has no columns to go to.
      if (leg > static_cast<int>(columns.size())) continue;
      const Leg& c = columns[leg - 1];
      copyTime(mRaw, m, c.raw, row);
      copyTime(mTime, m, c.time, row);
      copyTime(mClt, m, c.clt, row);
      copyText(mPenalty, m, c.penalty, row);
      copyText(mMatric, m, c.matric, row);
      copyText(mNom, m, c.identite, row);
      copyText(mClub, m, c.club, row);
      copyText(mSexe, m, c.sexe, row);
      copyText(mCateg, m, c.categ, row);
      copyText(mPoint, m, c.point, row);
    }
  }
}

int32_t CSqlTableChrono::GetPenaliteEquipe(int row) {
  // The run comes from the current plan, or is 1 when there is none yet. The leg columns do not
  // depend on the run, so any plan of a team race serves.
  const PenaltyPlan& plan = PenaltyPlanFor(m_penaltyPlan ? m_penaltyPlan->run : 1);
  for (size_t k = 0; k < plan.legRaw.size(); ++k) {
    if (plan.legTime[k] < 0) continue;
    if (IsNullAt(plan.legRaw[k], row)) SetNullAt(plan.legTime[k], row);
    else SetLongAt(plan.legTime[k], row, GetLongAt(plan.legRaw[k], row));
  }
  // Nothing is added for the team as a whole; the work of this method is the copy of each leg's
  // raw time into its time column.
  return 0;
}

int32_t CSqlTableChrono::GetPenaliteRelaisBiathlon(int row) {
  const PenaltyPlan& plan = PenaltyPlanFor(m_penaltyPlan ? m_penaltyPlan->run : 1);
  const int32_t e = plan.shot;
  int32_t bouts[4] = {0, 0, 0, 0};
  int64_t total = 0;
  CString last;
  for (size_t k = 0; k < plan.legRaw.size(); ++k) {
    const CString p = plan.legPenalty[k] >= 0 ? GetStringAt(plan.legPenalty[k], row) : CString();
    // Each leg's penalty is its own: the sum starts again at every leg.
    int64_t h = 0;
    // At most four bouts are read, at positions 0, 2, 4 and 6, which also keeps i / 2 inside the
    // array. The bouts add up over the legs, while h belongs to this leg alone.
    for (int i = 0; i <= 6 && i < p.GetLength(); i += 2) {
      const int d = p[i] >= '0' && p[i] <= '9' ? p[i] - '0' : 0;
      bouts[i / 2] += d;
      h += static_cast<int64_t>(d) * e;
    }
    h *= 1000;
    total += h;
    const int32_t a = TimeAt(*this, plan.legRaw[k], row);
    if (plan.legTime[k] >= 0) {
      // Only a real time takes the penalty: 1500000 ms with one miss at 30 s becomes 1530000. A
      // zero becomes null, and a negative value is copied unchanged, because adding to it would
      // alter its meaning.
      if (a >= 1) SetLongAt(plan.legTime[k], row, Clamp32(a + h));
      else if (a == 0) SetNullAt(plan.legTime[k], row);
      else SetLongAt(plan.legTime[k], row, a);
    }
    last = p;
  }
  if (plan.penalite1 >= 0) {
    if (plan.legRaw.empty()) {
      SetNullAt(plan.penalite1, row);
    } else {
      // The last leg's text sets how many bouts are written: "1-0-2" has five characters, so (5 +
      // 1) / 2 = 3.
      int count = (last.GetLength() + 1) / 2;
      if (count > 4) count = 4;
      if (IsTextColumn(*this, plan.penalite1)) {
        CString text;
        // Legs of "1-0" and "0-2" sum to 1 and 2, which is written as "1-2".
        for (int i = 0; i < count; ++i) text += (i ? "-" : "") + FormatInt("%-d", bouts[i]);
        SetStringAt(plan.penalite1, row, text);
      } else {
        // An integer penalty cell holds the bouts one digit each; past nine
        // misses in a bout it holds the number of misses.
        int64_t digits = 0;
        int32_t misses = 0;
        bool fits = true;
        for (int i = 0; i < count; ++i) {
          if (bouts[i] > 9) fits = false;
          digits = digits * 10 + bouts[i];
          misses += bouts[i];
        }
        // Bouts of 1, 0 and 2 are stored as 102. Bouts of 10 and 1 do not fit one digit each, so
        // the cell holds 11.
        SetLongAt(plan.penalite1, row, fits ? Clamp32(digits) : misses);
      }
    }
  }
  // The sum of all the legs' penalties in milliseconds, although each leg time above includes only
  // its own.
  return Clamp32(total);
}

int CSqlTableChrono::CountBiathlonMisses(int row, int run) {
  // A weight of 1 makes the weighted sum a plain count, taken from the run's penalty cell whatever
  // the race's seconds per miss.
  return static_cast<int>(WeightedMisses(*this, PenaltyPlanFor(run).penalite, row, 1));
}
