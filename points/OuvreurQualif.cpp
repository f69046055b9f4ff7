// Forerunner qualification runs: the instructors' times against the base
// time of a reference forerunner, their handicaps and groups, and the base
// forerunner published in the parameter table "@OUVREUR_INFO".
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/Profile.h"
#include "points/Ouvreurs.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"

namespace {

// Measures, for one run, how far each instructor finished behind the time of a base forerunner.
// Both computations recreate the parameter table, clear their result columns, read the registers,
// drop the rows of no instructor, sort by the run's rank, choose the base and write the
// percentages. The alpine one compares with the base's time reduced by his handicap, the snowboard
// one with his time as it stands. The registers are matched to the table by row position, so they
// must be used before any sort or removal. When no base time is found, the percentages stay null
// and the parameter table keeps an empty record.
constexpr const char* kInfoTable = "@OUVREUR_INFO";

// The column of that name, added when missing, set null in every row.
int ResetColumn(CSqlTable& table, const char* name, CSqlData* value, const char* format = nullptr) {
  int column = table.FindColumn(name);
  if (column < 0) {
    column = table.AddColumn(new CSqlField(value, name, format));
  } else {
    // The caller gives up `value` in both cases: a new field takes it over, while an existing
    // column has its own data and the unused object is freed here.
    delete value;
  }
  // Rows that get no result in this computation must not show one left by an earlier run.
  table.SetColumnNull(column);
  return column;
}

struct Instructor {
  CString diplome;
  CString kle;
  CString ecole;
};

// What the registers say of the table's instructors, read with one
// statement per register (In lists of a few hundred).
struct InstructorRegisters {
  // Indexed by row as the table stood when the registers were read.
  std::vector<int> numbers;  // per row, -1 for no instructor
  std::map<int, Instructor> moniteurs;
  std::map<int, double> handicaps;  // forerunners with an alpine handicap
};

// A "MON" code holds the instructor number itself; a "VSN" code is translated through
// Correspondance first. The resulting numbers then select the rows of Moniteur and, on request,
// Ouvreur. Without an engine only the numbers taken from "MON" codes are known and both maps stay
// empty.
InstructorRegisters ReadRegisters(CBase* base, const CSqlTable& table, bool withHandicaps) {
  InstructorRegisters regs;
  const int coureur = table.FindColumn("Code_coureur");
  std::vector<CString> licences;
  std::vector<CString> licenceOfRow(table.GetNbRows());
  for (int r = 0; r < table.GetNbRows(); ++r) {
    const CString code = coureur >= 0 ? table.GetStringAt(coureur, r) : CString();
    regs.numbers.push_back(InstructorNumberOf(code));
    if (code.Left(3) == "VSN") {
      // The number is rewritten without leading zeros before it is compared with Code2: "VSN00123"
      // is looked up as "VSN123".
      licenceOfRow[r] = FormatInt("VSN%-d", std::atoi(code.Mid(3)));
      licences.push_back(licenceOfRow[r]);
    }
  }
  CSqlEngine* engine = base ? base->GetEngine() : nullptr;
  if (!engine) return regs;
  if (!licences.empty()) {
    std::map<std::string, int> byLicence;
    for (const CString& list : InLists(licences)) {
      std::unique_ptr<CSqlTable> rows(engine->SelectTable(
          "Select Code1, Code2 From Correspondance Where Code1 Like 'MON%' And Code2 In (" + list + ")"));
      for (int r = 0; rows && r < rows->GetNbRows(); ++r) {
        const int number = InstructorNumberOf(rows->GetStringAt(0, r));
        // When a licence is linked to several instructors, the first one read is kept.
        if (number > 0) byLicence.emplace(rows->GetStringAt(1, r).str(), number);
      }
    }
    for (int r = 0; r < table.GetNbRows(); ++r) {
      if (licenceOfRow[r].IsEmpty()) continue;
      auto it = byLicence.find(licenceOfRow[r].str());
      // These rows held -1 until now, since InstructorNumberOf knows only "MON" codes; a licence
      // without a link stays at -1 and its row will be dropped.
      regs.numbers[r] = it == byLicence.end() ? -1 : it->second;
    }
  }
  // The set removes duplicates, so a number shared by several rows is asked for once.
  std::set<int> wanted;
  for (int n : regs.numbers)
    if (n >= 0) wanted.insert(n);
  const std::vector<CString> lists = InLists(std::vector<int>(wanted.begin(), wanted.end()));
  for (const CString& list : lists) {
    std::unique_ptr<CSqlTable> rows(engine->SelectTable(
        "Select Matric, Diplome, Diplome_nordique, Kle, Ecole From Moniteur Where Matric In (" + list + ")"));
    for (int r = 0; rows && r < rows->GetNbRows(); ++r) {
      Instructor m;
      m.diplome = rows->GetStringAt(1, r);
      // The Nordic diploma counts only when the first one is empty.
      if (m.diplome.IsEmpty()) m.diplome = rows->GetStringAt(2, r);
      m.kle = rows->GetStringAt(3, r);
      m.ecole = rows->GetStringAt(4, r);
      regs.moniteurs[rows->GetLongAt(0, r)] = m;
    }
    if (!withHandicaps) continue;
    std::unique_ptr<CSqlTable> ouvreurs(
        engine->SelectTable("Select Code, Handicap_alpin From Ouvreur Where Code In (" + list + ")"));
    // A null handicap is left out of the map, so an absent key means no known handicap.
    for (int r = 0; ouvreurs && r < ouvreurs->GetNbRows(); ++r)
      if (!ouvreurs->IsNullAt(0, r) && !ouvreurs->IsNullAt(1, r))
        regs.handicaps[ouvreurs->GetLongAt(0, r)] = ouvreurs->GetDoubleAt(1, r);
  }
  return regs;
}

// The reference forerunner of run r: a level beginning with "FORCE",
// "FORCE1" only in run 1 and "FORCE2" only in run 2.
bool IsForceUsable(const CString& niveau, int run) {
  if (niveau.Left(5) != "FORCE") return false;
  if (niveau == "FORCE1") return run == 1;
  if (niveau == "FORCE2") return run == 2;
  // Other levels with this beginning, such as "FORCE" or "FORCE3", serve in every run.
  return true;
}

// Removes the handicap from a time: with handicap 2, a time of 61200 becomes 61200 * 100 / 102 =
// 60000, the time that 61200 is 2 percent behind. Fractions are cut off, not rounded.
int32_t Reduced(int32_t time, double handicap) {
  return static_cast<int32_t>(std::trunc(static_cast<double>(time) * 100.0 / (handicap + 100.0)));
}

// Recreates the parameter table with its columns; its record starts null.
CSqlTable* NewInfoTable(CBase* base, const CString& timeFormat, bool alpine) {
  if (!base) return nullptr;
  base->RemoveTable(kInfoTable);
  auto* info = new CSqlTable(kInfoTable);
  info->AddColumn(new CSqlField(new CSqlChar(20), "Dossard"));
  info->AddColumn(new CSqlField(new CSqlChar(80), "Identite"));
  info->AddColumn(new CSqlField(new CSqlChrono, "Tps", timeFormat));
  if (alpine) {
    info->AddColumn(new CSqlField(new CSqlDouble, "Handicap", "%-.0lf"));
    info->AddColumn(new CSqlField(new CSqlChrono, "Tps_base", timeFormat));
    info->AddColumn(new CSqlField(new CSqlChrono, "Tps_13", timeFormat));
    info->AddColumn(new CSqlField(new CSqlChrono, "Tps_15", timeFormat));
  } else {
    info->AddColumn(new CSqlField(new CSqlChrono, "Tps_10", timeFormat));
  }
  // The table is handed to the database object; callers use the returned pointer to fill its
  // record and do not delete it.
  base->AddTable(info);
  return info;
}

void SetInfoTime(CSqlTable* info, const char* column, double ms) {
  if (info) info->GetRecord().SetLong(column, static_cast<int32_t>(std::trunc(ms)));
}

void FillInfoHead(CSqlTable* info, const CSqlTable& table, int row, int32_t time) {
  if (!info) return;
  CSqlRecord& record = info->GetRecord();
  record.SetString("Dossard", table.GetString("Dossard", row));
  record.SetString("Identite", table.GetString("Identite", row));
  // Zero stands for no time, so Tps stays null instead of showing a zero time.
  if (time != 0) record.SetLong("Tps", time);
}

// The first usable "FORCE" forerunner in the table's order, -1 when none.
int FindForceRow(const CSqlTable& table, int run) {
  const int niveau = table.FindColumn("Niveau");
  // Both computations sort by rank first, so this finds the best ranked usable one.
  for (int r = 0; niveau >= 0 && r < table.GetNbRows(); ++r)
    if (IsForceUsable(table.GetStringAt(niveau, r), run)) return r;
  return -1;
}

// The instructor's number, diploma and school (and team) on each row; the
// rows of no instructor leave the table after `more` has seen every row.
void KeepInstructors(CSqlTable& table, const InstructorRegisters& regs, bool withEquipe,
                     const std::function<void(int row, int number)>& more = nullptr) {
  const int cs = table.FindColumn("CS");
  const int diplome = table.FindColumn("Diplome");
  const int centre = table.FindColumn("Centre");
  const int equipe = withEquipe ? table.FindColumn("Equipe") : -1;
  // Rows are only marked in the first loop, because removing one there would shift the others away
  // from their entries in regs.numbers.
  std::vector<bool> keep(table.GetNbRows(), true);
  for (int r = 0; r < table.GetNbRows(); ++r) {
    const int number = regs.numbers[r];
    if (number < 0) {
      keep[r] = false;
      continue;
    }
    table.SetLongAt(cs, r, number);
    auto m = regs.moniteurs.find(number);
    // An instructor missing from Moniteur keeps his row and number, but gets no diploma, centre or
    // team from it.
    if (m != regs.moniteurs.end()) {
      table.SetStringAt(diplome, r, m->second.diplome);
      if (centre >= 0) table.SetStringAt(centre, r, m->second.kle);
      if (equipe >= 0) table.SetStringAt(equipe, r, m->second.ecole);
    }
    // Called only for rows that stay, with the row's position before any removal.
    if (more) more(r, number);
  }
  // Going from the last row up keeps the remaining marks aligned: with rows 1 and 3 to remove,
  // taking 3 first leaves 1 where it was.
  for (int r = table.GetNbRows() - 1; r >= 0; --r)
    if (!keep[r]) table.RemoveRows(r);
}

}  // namespace

void CSqlTableChrono::ComputeOuvreurQualif(int run) {
  const bool bestInRace = GetProfileInt("OUVREUR", "BestHandicapInRace", 0) != 0;
  const CString timeFormat = GetFormat("Tps1");
  // Recreated before anything can end the computation, so the base forerunner of an earlier run
  // never remains published.
  CSqlTable* info = NewInfoTable(m_base, timeFormat, true);
  ResetColumn(*this, "CS", new CSqlLong);
  ResetColumn(*this, "Diplome", new CSqlChar(10));
  const int handicap = ResetColumn(*this, "Handicap", new CSqlDouble, "%-.2lf");
  const int tpsBase = ResetColumn(*this, "Tps_base", new CSqlChrono, timeFormat + "%-nt");
  const int best = ResetColumn(*this, "Best_Tps_base", new CSqlChar(1));
  const int pourcentage = ResetColumn(*this, "Pourcentage", new CSqlDouble, "%.2lf%%");
  const int groupe = ResetColumn(*this, "Groupe_ouvreur", new CSqlChar(10));
  const int performance = ResetColumn(*this, "Performance", new CSqlDouble, "%-.2lf%%");
  const CString runText = FormatInt("%-d", run);
  const int tps = FindColumn("Tps" + runText);
  // A missing time column reads as 0, which the steps below treat as no time.
  auto timeOf = [&](int row) { return tps >= 0 ? TimeAt(*this, tps, row) : 0; };

  // Instructors only: a row of no instructor number leaves the table.
  const InstructorRegisters regs = ReadRegisters(m_base, *this, true);
  KeepInstructors(*this, regs, true, [&](int r, int number) {
    auto h = regs.handicaps.find(number);
    if (h == regs.handicaps.end()) return;
    SetDoubleAt(handicap, r, h->second);
    // A handicap of 8 still gives a reduced time, one of 8.5 does not. Only rows with a reduced
    // time can become the base when there is no usable "FORCE" forerunner.
    if (h->second < 8.01 && timeOf(r) >= 1) SetLongAt(tpsBase, r, Reduced(timeOf(r), h->second));
  });

  // Sorting must follow KeepInstructors, which relies on the original row order. It puts the best
  // ranked instructor in row 0 for Performance; on equal ranks the higher handicap comes first and
  // is met first in the search for a base.
  Sort("Clt" + runText + " ASC, Handicap DESC");

  // With a winner at 60000, a time of 63000 gives a Performance of 5. If row 0 has no time, the
  // whole column stays null.
  if (GetNbRows() > 0 && timeOf(0) >= 1) {
    const double winner = timeOf(0);
    for (int r = 0; r < GetNbRows(); ++r)
      if (timeOf(r) >= 1) SetDoubleAt(performance, r, (timeOf(r) / winner - 1.0) * 100.0);
  }

  if (bestInRace) {
    // The start value doubles as the sign that no row has both a handicap and a time.
    double m = 999.99;
    for (int r = 0; r < GetNbRows(); ++r)
      if (!IsNullAt(handicap, r) && timeOf(r) >= 1) m = std::min(m, GetDoubleAt(handicap, r));
    // Every timed forerunner with a handicap takes the smallest one of the run: 3 and 5 both
    // become 3. The reduced times are recomputed to match, here also for handicaps above 8.
    if (m < 999.99)
      for (int r = 0; r < GetNbRows(); ++r)
        if (!IsNullAt(handicap, r) && timeOf(r) >= 1) {
          SetDoubleAt(handicap, r, m);
          SetLongAt(tpsBase, r, Reduced(timeOf(r), m));
        }
  }

  const CString discipline = GetDiscipline();
  // Dividing by 0.8 enlarges the percentage: in "F" or "GS", 4.8 percent behind the base counts as
  // 6.
  const double factor = discipline == "F" || discipline == "GS" ? 0.8 : 1.0;

  int base = FindForceRow(*this, run);
  if (base >= 0) {
    // A handicap given in Ordre_niveau overrides the one from the register or the run. When it is
    // empty, the forerunner keeps the reduced time he may already have.
    const CString ordre = GetString("Ordre_niveau", base);
    if (!ordre.IsEmpty()) {
      const double h = std::atof(ordre);
      SetDoubleAt(handicap, base, h);
      if (timeOf(base) >= 1) SetLongAt(tpsBase, base, Reduced(timeOf(base), h));
    }
  } else {
    // The first row in rank order with a reduced time is taken, even if a later row has a smaller
    // one.
    for (int r = 0; r < GetNbRows() && base < 0; ++r)
      if (!IsNullAt(tpsBase, r) && TimeAt(*this, tpsBase, r) >= 1) base = r;
  }
  // A base forerunner without a reduced time gives no base: no
  // percentages rather than a division by zero.
  const int32_t baseTime = base >= 0 ? TimeAt(*this, tpsBase, base) : 0;
  // Handicap and Performance are already filled at this point; the mark, the percentages and the
  // groups stay null.
  if (baseTime < 1) return;

  SetStringAt(best, base, "X");
  for (int r = 0; r < GetNbRows(); ++r) {
    if (timeOf(r) < 1) continue;
    // The base forerunner is measured too. With a time of 61200, a handicap of 2 and a factor of 1
    // his base time is 60000, so his own percentage comes out as his handicap, 2.
    const double p = (timeOf(r) / static_cast<double>(baseTime) - 1.0) * 100.0 / factor;
    SetDoubleAt(pourcentage, r, p);
    // Beyond 13 percent the group stays null, which AddOuvreursCourses later turns into "_".
    if (PercentAtMost(p, 13)) SetStringAt(groupe, r, "Gr.6");
  }

  FillInfoHead(info, *this, base, timeOf(base));
  if (info) {
    CSqlRecord& record = info->GetRecord();
    if (!IsNullAt(handicap, base)) record.SetString("Handicap", GetStringAt(handicap, base));
    record.SetLong("Tps_base", baseTime);
  }
  // The factor is applied the other way round here, so the published limits agree with
  // Pourcentage: 13 percent with a factor of 0.8 is a time 10.4 percent above the base time.
  SetInfoTime(info, "Tps_13", baseTime * (1 + 0.13 * factor));
  SetInfoTime(info, "Tps_15", baseTime * (1 + 0.15 * factor));
}

void CSqlTableChrono::ComputeOuvreurQualifSnowboard(int run) {
  const CString timeFormat = GetFormat("Tps1");
  CSqlTable* info = NewInfoTable(m_base, timeFormat, false);
  ResetColumn(*this, "CS", new CSqlLong);
  ResetColumn(*this, "Diplome", new CSqlChar(10));
  const int pourcentage = ResetColumn(*this, "Pourcentage", new CSqlDouble, "%.2lf%%");
  // Text here, unlike the numeric column of the alpine computation.
  const int handicap = ResetColumn(*this, "Handicap", new CSqlChar(10));
  const CString runText = FormatInt("%-d", run);
  const int tps = FindColumn("Tps" + runText);
  auto timeOf = [&](int row) { return tps >= 0 ? TimeAt(*this, tps, row) : 0; };

  KeepInstructors(*this, ReadRegisters(m_base, *this, false), false);

  Sort("Clt" + runText + " ASC");

  // Without a usable "FORCE" forerunner, the first ranked instructor with a time serves. A usable
  // one without a time is not replaced, and the computation ends below.
  int base = FindForceRow(*this, run);
  if (base < 0)
    for (int r = 0; r < GetNbRows() && base < 0; ++r)
      if (timeOf(r) >= 1) base = r;
  const int32_t baseTime = base >= 0 ? timeOf(base) : 0;
  if (baseTime < 1) return;

  for (int r = 0; r < GetNbRows(); ++r) {
    if (timeOf(r) < 1) continue;
    const double p = (timeOf(r) / static_cast<double>(baseTime) - 1.0) * 100.0;
    SetDoubleAt(pourcentage, r, p);
    // With a base of 60000, a time of 66000 works out slightly above 10 in floating point; the
    // tolerance in PercentAtMost still accepts it.
    if (PercentAtMost(p, 10)) SetStringAt(handicap, r, "6.0");
  }
  FillInfoHead(info, *this, base, baseTime);
  SetInfoTime(info, "Tps_10", baseTime * 1.1);
}
