// The alpine forerunners' season classification (grand final, semi-finals,
// season races, last season's list) with next season's list and the
// ski-school summary, and the new alpine and snowboard forerunners admitted
// into the register.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "points/Ouvreurs.h"
#include "results/WriteBack.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlDate.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"

namespace {

CString N(int value) { return FormatInt("%-d", value); }

// The classification table at its start: no rows, the qualification's
// columns, and the given texts in front.
void StartClassification(CSqlTableChrono& table, bool flagPena) {
  table.RemoveAllRows();
  table.ComputeOuvreurQualif(1);
  // Both inserts use position 0, so Info_Ouverture ends up as the first column and Flag_Pena, when
  // asked for, as the second.
  if (flagPena) table.InsertColumn(0, new CSqlField(new CSqlChar(1), "Flag_Pena"));
  table.InsertColumn(0, new CSqlField(new CSqlChar(255), "Info_Ouverture"));
}

// A wrong count is only reported; the alpine loops still go through whatever events were found,
// whereas LevelEvents in the other disciplines drops them all.
void CheckLevelCount(const char* level, int found, int expected) {
  if (found != expected) ReportLevelCount(level, found, expected);
}

// Each text stops at an open bracket, which AddOuvreursGrandeFinale closes after the rank and the
// run label. The order must follow kBands there, since one index k reads both.
const char* const kGrandeFinale[] = {"Grande-Finale entre 1 et 15 (", "Grande-Finale entre 16 et 50 (",
                                     "Grande-Finale entre 51 et 80 (", "Grande-Finale entre 81 et 120 ("};

// Groups each row by the best of its three ranks (total, run 1, run 2) and appends it without
// looking for an earlier entry. The final is the first level read; the semi-finals then look up
// these rows.
void AddOuvreursGrandeFinale(OuvreurClassification& target, int code) {
  CSqlTableChrono& table = target.Table();
  std::unique_ptr<CSqlTableChrono> event = ReadOuvreurEvent(table.GetBase(), code, 1);
  event->Sort("Clt");
  const int pct = event->FindColumn("Pourcentage");
  const int info = event->FindColumn("Info_Ouverture");
  const int group = event->FindColumn("Groupe_ouvreur");
  for (int r = 0; r < event->GetNbRows(); ++r) {
    event->SetNullAt(pct, r);
    const int32_t c = OuvreurRank(*event, "Clt", r);
    const int32_t c1 = OuvreurRank(*event, "Clt1", r);
    const int32_t c2 = OuvreurRank(*event, "Clt2", r);
    // The smallest positive rank wins, and a negative b gives way to any positive run rank. With
    // Clt 18, Clt1 12 and Clt2 25, b goes from 18 to 12 and stays there, which yields Elite and
    // the text "Grande-Finale entre 1 et 15 (12 Manche 1)".
    int32_t b = c;
    if (c1 > 0 && (b < 0 || b > c1)) b = c1;
    if (c2 > 0 && (b < 0 || b > c2)) b = c2;
    const char* label = b == c ? "Total" : b == c1 ? "Manche 1" : "Manche 2";
    static const struct {
      int first, last;
      const char* group;
    } kBands[] = {{1, 15, "Elite"}, {16, 50, "Gr.1"}, {51, 80, "Gr.2"}, {81, 120, "Gr.3"}};
    // These values stand when no band below matches: a rank above 120, or a negative b because no
    // usable rank was found.
    CString g = "Gr.4", text = "Grande-Finale 120ième et au delà"_w;
    for (size_t k = 0; k < 4; ++k)
      if (b >= kBands[k].first && b <= kBands[k].last) {
        g = kBands[k].group;
        text = CString(kGrandeFinale[k]) + N(b) + " " + label + ")";
      }
    event->SetStringAt(group, r, g);
    event->SetStringAt(info, r, text);
    target.Append(*event, r);
  }
}

// A forerunner already in the table can only gain here: Elite stays, another group becomes Gr.1 on
// a top-ten run, and a worse semi-final changes nothing. So a Gr.3 from the final with a run 1
// rank of 4 becomes Gr.1.
void AddOuvreursDemiFinale(OuvreurClassification& target, int code) {
  CSqlTableChrono& table = target.Table();
  std::unique_ptr<CSqlTableChrono> event = ReadOuvreurEvent(table.GetBase(), code, 1);
  event->Sort("Clt");
  const int pct = event->FindColumn("Pourcentage");
  const int info = event->FindColumn("Info_Ouverture");
  const int group = event->FindColumn("Groupe_ouvreur");
  const int coureur = event->FindColumn("Code_coureur");
  const int groupTarget = table.FindColumn("Groupe_ouvreur");
  const int infoTarget = table.FindColumn("Info_Ouverture");
  for (int r = 0; r < event->GetNbRows(); ++r) {
    event->SetNullAt(pct, r);
    const int32_t c1 = OuvreurRank(*event, "Clt1", r);
    const int32_t c2 = OuvreurRank(*event, "Clt2", r);
    // Run 1 is preferred whenever it is in the top ten, even if run 2 is better: ranks 9 and 2
    // give 9. The total rank plays no part.
    const int32_t b = c1 >= 1 && c1 <= 10 ? c1 : c2 >= 1 && c2 <= 10 ? c2 : -1;
    if (b > 0) {
      event->SetStringAt(info, r, "Demi-Finale entre 1 et 10 sur une Manche (" + N(b) + ")");
      event->SetStringAt(group, r, "Gr.1");
    } else {
      event->SetStringAt(info, r, "Demi-Finale (10ième et au delà)"_w);
      event->SetStringAt(group, r, "Gr.4");
    }
    const int i = target.Find(event->GetStringAt(coureur, r));
    if (i < 0) {
      target.Append(*event, r);
    } else if (b > 0 && table.GetStringAt(groupTarget, i) != "Elite") {
      table.SetStringAt(groupTarget, i, event->GetStringAt(group, r));
      table.SetStringAt(infoTarget, i, event->GetStringAt(info, r));
    }
  }
}

// A group with a handicap is enough; without one, a known percentage of at most 13 also qualifies.
// The value put in h is not used.
bool IsOuvreurClassable(const CSqlTable& table, int row) {
  double h;
  if (OuvreurGroupHandicap(table.GetString("Groupe_ouvreur", row), h)) return true;
  const int pct = table.FindColumn("Pourcentage");
  return pct >= 0 && !table.IsNullAt(pct, row) && PercentAtMost(table.GetDoubleAt(pct, row), 13);
}

// Handicap := the handicap of the row's group, null for none.
void SetGroupHandicaps(CSqlTable& table) {
  const int group = table.FindColumn("Groupe_ouvreur");
  const int handicap = table.FindColumn("Handicap");
  for (int r = 0; r < table.GetNbRows(); ++r) {
    table.SetNullAt(handicap, r);
    double h;
    if (OuvreurGroupHandicap(table.GetStringAt(group, r), h)) table.SetDoubleAt(handicap, r, h);
  }
}

bool IsSchoolOutOfLists(const CString& centre) { return centre == "3" || centre == "4"; }

// The ski-school summary: the school table with its counters.
const char* const kSummaryCounters[] = {"GR0", "GR1", "GR2", "GR3", "GR4", "GR6", "GR8",
                                        "P0",  "P1",  "P2",  "P3",  "P4",  "P6",  "P8", "Total"};

std::unique_ptr<CSqlTable> LoadSchoolSummary(CBase* base) {
  CSqlEngine* engine = base->GetEngine();
  std::unique_ptr<CSqlTable> schools(engine ? engine->SelectTable("Select * From Kle") : nullptr);
  if (!schools) schools = std::make_unique<CSqlTable>("Kle");
  for (const char* counter : kSummaryCounters) schools->AddColumn(new CSqlField(new CSqlLong, counter));
  schools->AddColumn(new CSqlField(new CSqlText, "ListCode"));
  for (int r = 0; r < schools->GetNbRows(); ++r) {
    for (const char* counter : kSummaryCounters) schools->SetLong(counter, r, 0);
    schools->SetString("ListCode", r, "");
  }
  return schools;
}

// Counts one forerunner for his school, under his group or, when the group is not in the map,
// under a percentage step. It must run after Regroup, which brings the group in line with the
// merged handicap. A row whose school or counter column is not found is left out.
void CountInSummary(CSqlTable& schools, const CSqlTable& table, int row) {
  static const std::map<std::string, const char*> kByGroup = {
      {"Elite", "GR0"}, {"Gr.1", "GR1"}, {"Gr.2", "GR2"}, {"Gr.3", "GR3"},
      {"Gr.4", "GR4"},  {"Gr.6", "GR6"}, {"Gr.8", "GR8"}};
  CString counter;
  auto known = kByGroup.find(table.GetString("Groupe_ouvreur", row).str());
  if (known != kByGroup.end()) {
    counter = known->second;
  } else {
    const double p = OuvreurNumber(table, "Pourcentage", row, -1);
    // Percentages above 15 and up to 20 are cut into steps of one: 15.4 gives P1 and 17.2 gives
    // P3, since 2.2 is truncated to 2 before 1 is added.
    if (p > 15 && p <= 20) counter = "P" + N(static_cast<int>(p - 15) + 1);
  }
  if (counter.IsEmpty()) return;
  const int code = schools.FindColumn("Code");
  const int school = code < 0 ? -1 : schools.FindRow(code, table.GetString("Centre", row));
  const int column = schools.FindColumn(counter);
  if (school < 0 || column < 0) return;
  schools.SetLongAt(column, school, schools.GetLongAt(column, school) + 1);
  // Percentage counters stop here: only group counters raise Total and add the code to ListCode,
  // where each code is preceded by a bar, as in "|123|456".
  if (counter[0] != 'G') return;
  schools.SetLong("Total", school, schools.GetLong("Total", school) + 1);
  schools.SetString("ListCode", school,
                    schools.GetString("ListCode", school) + "|" + table.GetString("Code_coureur", row));
}

// Returns 0 when no year can be had. A date field gives its year directly; other fields are read
// as text, from their first four characters.
int YearOf(const CSqlTable& table, int column, int row) {
  if (column < 0 || table.IsNullAt(column, row)) return 0;
  if (auto* date = dynamic_cast<const CSqlGenericDate*>(table.ViewAt(column, row))) return date->GetYear();
  return std::atoi(table.GetStringAt(column, row).Left(4));
}

// Last season's list merged back: a forerunner takes a better list value,
// and one with a list entry but no result this season is added.
void MergeSeasonList(OuvreurClassification& target, const OuvreurSeasonList& list) {
  CSqlTableChrono& table = target.Table();
  CSqlEngine* engine = table.GetBase()->GetEngine();
  std::vector<int> numbers;
  for (const auto& entry : list.Entries())
    if (InstructorNumberOf(entry.code) >= 0) numbers.push_back(InstructorNumberOf(entry.code));
  // The instructors of the list, read in a few statements into one table.
  std::unique_ptr<CSqlTable> moniteur;
  for (const CString& in : InLists(numbers)) {
    const CString sql = "Select * From Moniteur Where Matric In (" + in + ")";
    if (!moniteur)
      moniteur.reset(engine ? engine->SelectTable(sql) : nullptr);
    else
      engine->SelectInto(moniteur.get(), sql, false, -1);
  }
  std::map<int, int> rowOf;
  // With no instructor table the map stays empty, and the loop below then skips every entry before
  // it uses moniteur. On duplicate Matric values emplace keeps the first row.
  for (int r = 0; moniteur && r < moniteur->GetNbRows(); ++r) rowOf.emplace(moniteur->GetLong("Matric", r), r);
  const int handicap = table.FindColumn("Handicap");
  const int flag = table.FindColumn("Flag_Pena");
  const int info = table.FindColumn("Info_Ouverture");
  const int pct = table.FindColumn("Pourcentage");
  const CString previous = "Handicap Saison précédente"_w;
  for (const auto& entry : list.Entries()) {
    const int number = InstructorNumberOf(entry.code);
    auto m = rowOf.find(number);
    if (number < 0 || m == rowOf.end()) continue;
    const int mr = m->second;
    // Lower is better, and 999.99 stands for no value on both sides. A forerunner with a null
    // handicap therefore takes any lower list value, while an entry without points does not
    // replace a real handicap.
    const double v = entry.hasPts ? entry.pts : 999.99;
    const int i = target.Find(entry.code);
    if (i >= 0) {
      const double h = table.IsNullAt(handicap, i) ? 999.99 : table.GetDoubleAt(handicap, i);
      // The test is strict, so entries that ComputeOuvreursAlpins has just set from this table
      // compare equal and leave their rows untouched. A handicap of 3 against a list value of 2
      // becomes 2 with the flag "*", and Regroup later turns it into Gr.2.
      if (h > v) {
        table.SetDoubleAt(handicap, i, v);
        table.SetStringAt(flag, i, v == 8 ? "#" : "*");
        table.SetStringAt(info, i, previous);
        table.SetNullAt(pct, i);
      }
      continue;
    }
    CSqlRecord& record = table.GetRecord();
    record.SetNullAll();
    table.AddRow(&record);
    const int row = table.GetNbRows() - 1;
    const CString nom = moniteur->GetString("Nom", mr), prenom = moniteur->GetString("Prenom", mr);
    table.SetString("Code_coureur", row, entry.code);
    table.SetString("Nom", row, nom);
    table.SetString("Prenom", row, prenom);
    table.SetString("Identite", row, nom + " " + prenom);
    table.SetString("Sexe", row, moniteur->GetString("Sexe", mr));
    const int an = YearOf(*moniteur, moniteur->FindColumn("Naissance"), mr);
    if (an > 0) table.SetLong("An", row, an);
    if (entry.hasPts) table.SetDoubleAt(handicap, row, entry.pts);
    table.SetStringAt(flag, row, "*");
    table.SetString("Equipe", row, moniteur->GetString("Ecole", mr));
    table.SetString("Diplome", row, moniteur->GetString("Diplome", mr));
    table.SetString("Groupe", row, moniteur->GetString("Diplome", mr));
    table.SetString("Centre", row, moniteur->GetString("Kle", mr));
    table.SetStringAt(info, row, previous);
    table.SetCodeOrigineReduit(row);
  }
  // The rows above were added through the table, not through target.Append, so the lookup behind
  // target.Find has to be rebuilt.
  target.Reindex();
}

// The group from the handicap, the last test that holds winning.
void Regroup(CSqlTable& table, int row) {
  const int handicap = table.FindColumn("Handicap");
  if (handicap < 0 || table.IsNullAt(handicap, row)) return;
  const double h = table.GetDoubleAt(handicap, row);
  static const struct {
    double limit;
    const char* group;
  } kLimits[] = {{0.1, "Elite"}, {1.1, "Gr.1"}, {2.1, "Gr.2"}, {3.1, "Gr.3"},
                 {4.1, "Gr.4"},  {6.1, "Gr.6"}, {8.1, "Gr.8"}};
  // The limits rise, so the first one not exceeded decides: 2 is above 0.1 and 1.1 and stops at
  // 2.1, giving Gr.2, and 5 gives Gr.6. A handicap above 8.1 leaves the present group as it is.
  for (const auto& limit : kLimits)
    if (h <= limit.limit) {
      table.SetString("Groupe_ouvreur", row, limit.group);
      return;
    }
}

void RemoveRefusedDiplomas(CSqlTable& table) {
  const int diplome = table.FindColumn("Diplome");
  // Going from the last row up, a removal does not shift the rows still to be checked.
  for (int r = table.GetNbRows() - 1; r >= 0; --r)
    if (!IsDiplomeOuvreurAllowed(diplome < 0 ? CString() : table.GetStringAt(diplome, r))) table.RemoveRows(r);
}

// "position/rank" on runs of equal handicap and percentage texts.
void RankByHandicap(CSqlTable& table) {
  const int handicap = table.FindColumn("Handicap");
  const int pct = table.FindColumn("Pourcentage");
  const int critere = table.FindColumn("Critere");
  CString previous;
  int rank = 0;
  for (int r = 0; r < table.GetNbRows(); ++r) {
    const CString key = (handicap < 0 ? CString() : table.GetStringAt(handicap, r)) + "|" +
                        (pct < 0 ? CString() : table.GetStringAt(pct, r));
    // Equal rows share the number of the first of them, so two equal rows and a different third
    // give "1/1", "2/1" and "3/3". Only neighbours are compared, so the table must already be
    // sorted on handicap and percentage.
    if (r == 0 || key != previous) rank = r + 1;
    previous = key;
    if (critere >= 0) table.SetStringAt(critere, r, N(r + 1) + "/" + N(rank));
  }
}

}  // namespace

// Runs from the highest level down to the races, then writes next season's list, merges it back
// into the table and ranks the result. With schoolSummary the forerunners are only counted, and
// the table ends up holding the schools instead.
void CSqlTableChrono::ComputeOuvreursAlpins(bool schoolSummary) {
  if (!m_base) return;
  OuvreurProgress progress(m_base, m_hwnd, "Calcul des Ouvreurs Alpins ...");
  StartClassification(*this, true);
  OuvreurClassification target(*this);
  {
    CurrentEventKeeper keeper(m_base);
    std::unique_ptr<CSqlTable> finals = LoadEvenementsNiveau("ALPIN1");
    CheckLevelCount("ALPIN1", finals->GetNbRows(), 1);
    for (int k = 0; k < finals->GetNbRows(); ++k) AddOuvreursGrandeFinale(target, finals->GetLong("Code", k));
    progress.AddLine("Traitement Grande Finale (Niveau 1) Ok ...");
    std::unique_ptr<CSqlTable> semis = LoadEvenementsNiveau("ALPIN2");
    CheckLevelCount("ALPIN2", semis->GetNbRows(), 2);
    for (int k = 0; k < semis->GetNbRows(); ++k) AddOuvreursDemiFinale(target, semis->GetLong("Code", k));
    progress.AddLine("Traitement des 2 Demi-Finales (Niveau 2) Ok ...");
    progress.AddLine("");
    const CString head = "Traitement des courses de Niveau 3 : ";
    progress.AddLine(head);
    AddOuvreursCourses(target, "ALPIN3", progress, head);
  }

  Sort("Groupe_ouvreur, Pourcentage ASC");
  SetGroupHandicaps(*this);
  // Sorting moved the rows, and MergeSeasonList will look forerunners up by code, so the index
  // must be rebuilt first.
  target.Reindex();
  std::unique_ptr<CSqlTable> schools = schoolSummary ? LoadSchoolSummary(m_base) : nullptr;

  OuvreurSeasonList list(m_base, kListeAlpin);
  list.CarryOverPreviousList();
  const int handicap = FindColumn("Handicap");
  for (int r = 0; r < GetNbRows(); ++r) {
    if (!IsOuvreurClassable(*this, r) || IsSchoolOutOfLists(GetString("Centre", r))) continue;
    const double h = IsNullAt(handicap, r) ? 8 : GetDoubleAt(handicap, r);
    const CString code = GetString("Code_coureur", r);
    const OuvreurSeasonList::Entry* existing = list.Find(code);
    // A strictly lower value already in the list, such as one carried over from last season, is
    // kept here, and MergeSeasonList then brings it into the table.
    if (existing && existing->hasPts && existing->pts < h) continue;
    // Only handicaps below 8 are set in the list; a null one was counted as 8 just above and so
    // stays out.
    if (h >= 8) continue;
    list.Set(code, h);
  }
  list.Write();

  MergeSeasonList(target, list);
  // This comes after the merge so that the rows it added, which have their year of birth in An,
  // are covered too.
  SetCategFromAn();
  Sort("Handicap ASC, Pourcentage ASC, Identite ASC");
  const int diplome = FindColumn("Diplome");
  for (int r = 0; r < GetNbRows(); ++r) SetString("Groupe", r, diplome < 0 ? CString() : GetStringAt(diplome, r));
  RemoveRefusedDiplomas(*this);
  for (int r = 0; r < GetNbRows(); ++r) {
    // The merge may have lowered a handicap without touching the group, so the group is refreshed
    // before it is counted.
    Regroup(*this, r);
    if (schools) CountInSummary(*schools, *this, r);
  }
  if (schools) {
    // The summary replaces the classification: rows go first, then the columns, and the school
    // table's own layout and rows are copied in. Returning here skips the ranking, which applies
    // to forerunners.
    RemoveAllRows();
    RemoveColumns(0, GetNbColumns());
    InsertColumns(0, schools->GetRecord());
    schools->CopyRowsTo(*this, 0);
    return;
  }
  RankByHandicap(*this);
}

// ---- new forerunners

namespace {

// The register columns of one discipline. The two names go into the SQL text as they are, so they
// have to be literal column names. The journal statement names Handicap_alpin itself, so journal
// is true only for the alpine call.
struct RegisterColumns {
  const char* handicap;
  const char* pen;
  bool journal;
};

// Every forerunner of the table with a handicap and no handicap of the
// discipline in the register gets one, marked "+": one read of the
// register, then the updates, inserts and journal rows in one transaction.
void AdmitNewForerunners(CSqlTableChrono& table, const RegisterColumns& columns) {
  CBase* base = table.GetBase();
  CSqlEngine* engine = base->GetEngine();
  if (!engine) return;
  struct Candidate {
    int number;
    double handicap;
    CString nom, prenom;
  };
  std::vector<Candidate> candidates;
  const int handicap = table.FindColumn("Handicap");
  for (int r = 0; r < table.GetNbRows(); ++r) {
    const int number = InstructorNumberOf(table.GetString("Code_coureur", r));
    if (number < 0 || handicap < 0 || table.IsNullAt(handicap, r)) continue;
    candidates.push_back({number, CSqlTableChrono::NumberAt(table, handicap, r), table.GetString("Nom", r),
                          table.GetString("Prenom", r)});
  }
  std::vector<int> numbers;
  for (const Candidate& c : candidates) numbers.push_back(c.number);
  std::map<int, bool> hasHandicap;  // register rows: whether the discipline has a handicap
  for (const CString& in : InLists(numbers)) {
    std::unique_ptr<CSqlTable> rows(engine->SelectTable(CString("Select Code, ") + columns.handicap +
                                                        " From Ouvreur Where Code In (" + in + ")"));
    // Giving up before anything is written matters: with part of the register unread, known
    // forerunners would look missing and be inserted again.
    if (!rows) return;
    for (int r = 0; r < rows->GetNbRows(); ++r) hasHandicap[rows->GetLongAt(0, r)] = !rows->IsNullAt(1, r);
  }
  CSqlDatetime now;
  now.SetNow();
  const CString when = FormatInt("'%04d-", now.GetYear()) + FormatInt("%02d-", now.GetMonth()) +
                       FormatInt("%02d ", now.GetDay()) + FormatInt("%02d:", now.GetHour()) +
                       FormatInt("%02d:", now.GetMinute()) + FormatInt("%02d'", now.GetSecond());
  std::map<CString, std::vector<int>> updates;  // handicap text -> numbers
  std::vector<CString> inserts, journal;
  std::set<int> done;
  for (const Candidate& c : candidates) {
    // A number met twice counts once, with its first row; in the alpine path the preceding sort
    // puts the best group first.
    if (!done.insert(c.number).second) continue;
    auto known = hasHandicap.find(c.number);
    if (known != hasHandicap.end() && known->second) continue;
    const CString h = FormatDouble("%-.6lf", c.handicap);
    // Three cases meet here: a number with a handicap was skipped above, one in the register
    // without a handicap is updated, and one missing from hasHandicap is inserted.
    const bool exists = known != hasHandicap.end();
    if (exists)
      updates[h].push_back(c.number);
    else
      inserts.push_back("(" + N(c.number) + ", '" + SqlEscapeQuotes(c.nom) + "', '" + SqlEscapeQuotes(c.prenom) +
                        "', " + h + ", '+')");
    journal.push_back("(" + N(c.number) + ", " + h + ", '" + (exists ? "MODIFICATION" : "AJOUT") + "', " + when + ")");
  }
  std::vector<CString> statements;
  for (const auto& [h, list] : updates)
    for (const CString& in : InLists(list))
      statements.push_back(CString("Update Ouvreur Set ") + columns.handicap + " = " + h + ", " + columns.pen +
                           " = '+' Where Code In (" + in + ")");
  auto batched = [&statements](const CString& head, const std::vector<CString>& values) {
    // At most 200 value groups go into one statement, so 450 rows give three statements of 200,
    // 200 and 50, and no rows give none.
    for (size_t first = 0; first < values.size(); first += 200) {
      CString sql = head;
      for (size_t i = first; i < values.size() && i < first + 200; ++i) sql += (i > first ? ", " : "") + values[i];
      statements.push_back(sql);
    }
  };
  batched(CString("Insert Into Ouvreur (Code, Nom, Prenom, ") + columns.handicap + ", " + columns.pen + ") Values ",
          inserts);
  if (columns.journal) batched("Insert Into Ouvreur_Journal (Code, Handicap_alpin, Info, Date_info) Values ", journal);
  CString reason;
  if (!ExecuteAllOrNothing(engine, statements, &reason))
    AfxMessageBox("Les nouveaux ouvreurs n'ont pas été enregistrés, rien n'a été écrit : "_w + reason, MB_OK);
}

void LoadNouveauxOuvreurs(CSqlTableChrono& table, const char* penColumn) {
  CBase* base = table.GetBase();
  table.RemoveAllRows();
  table.RemoveColumns(0, table.GetNbColumns());
  CSqlTable* ouvreur = base ? base->GetTable("Ouvreur") : nullptr;
  CSqlTable* moniteur = base ? base->GetTable("Moniteur") : nullptr;
  if (ouvreur) table.InsertColumns(table.GetNbColumns(), ouvreur->GetRecord(), "Ouvreur:");
  if (moniteur) table.InsertColumns(table.GetNbColumns(), moniteur->GetRecord(), "Moniteur:");
  CSqlEngine* engine = base ? base->GetEngine() : nullptr;
  if (!engine) return;
  // The join leaves out register rows without an instructor. The '+' mark is what
  // AdmitNewForerunners writes, but any row carrying it is loaded, not just those of the current
  // run.
  CString sql = CString("Select a.*, b.* from Ouvreur a, Moniteur b Where a.Code = b.Matric And a.") + penColumn +
                " Is Not Null And a." + penColumn + " = '+' ";
  const std::vector<CString> excluded = DiplomesOuvreurExclus();
  // An empty profile list excludes nothing.
  if (!excluded.empty()) {
    // By SQL rules a null Diplome fails Not In, so such instructors are dropped as soon as the
    // list has an entry.
    sql += "And b.Diplome Not In (";
    for (size_t i = 0; i < excluded.size(); ++i) sql += (i ? "," : "") + ("'" + SqlEscapeQuotes(excluded[i]) + "' ");
    sql += ") ";
  }
  engine->SelectInto(&table, sql, true, -1);
}

}  // namespace

// Only the season races are classified here. The table serves as input to the register update and
// is then refilled from the register, so the final content is not the classification itself.
void CSqlTableChrono::ComputeNouveauxOuvreursAlpins() {
  if (!m_base) return;
  OuvreurProgress progress(m_base, m_hwnd, "Calcul des Nouveaux Ouvreurs Alpins ...");
  StartClassification(*this, true);
  OuvreurClassification target(*this);
  {
    CurrentEventKeeper keeper(m_base);
    progress.AddLine("");
    const CString head = "Traitement des courses de Niveau 3 : ";
    progress.AddLine(head);
    AddOuvreursCourses(target, "ALPIN3", progress, head);
  }
  // Refused diplomas must go before AdmitNewForerunners, which does not check them and would enter
  // them in the register.
  RemoveRefusedDiplomas(*this);
  Sort("Groupe_ouvreur, Pourcentage ASC");
  SetGroupHandicaps(*this);
  AdmitNewForerunners(*this, {"Handicap_alpin", "Pen_alpin", true});
  LoadNouveauxOuvreursAlpins();
}

// Unlike the alpine method, this one sets no handicaps from groups and removes no diplomas itself;
// admission uses the rows as AddOuvreursMemoriaux leaves them, and nothing goes to the journal.
void CSqlTableChrono::ComputeNouveauxOuvreursSnowboard() {
  if (!m_base) return;
  OuvreurProgress progress(m_base, m_hwnd, "Calcul des Nouveaux Ouvreurs Snowboard ...");
  StartClassification(*this, false);
  OuvreurClassification target(*this);
  {
    CurrentEventKeeper keeper(m_base);
    AddOuvreursMemoriaux(target, progress);
  }
  AdmitNewForerunners(*this, {"Handicap_surf", "Pen_surf", false});
  LoadNouveauxOuvreursSnowboard();
}

void CSqlTableChrono::LoadNouveauxOuvreursAlpins() { LoadNouveauxOuvreurs(*this, "Pen_alpin"); }

void CSqlTableChrono::LoadNouveauxOuvreursSnowboard() { LoadNouveauxOuvreurs(*this, "Pen_surf"); }
