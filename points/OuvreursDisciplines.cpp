// The Nordic, snowboard and skiercross forerunner classifications: level
// after level, each forerunner keeps the first group he earns, and every
// classified forerunner goes to next season's list of the discipline.
#include <cstring>
#include <functional>
#include <memory>

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "points/Ouvreurs.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlField.h"
#include "sql/SqlText.h"

namespace {

CString N(int value) { return FormatInt("%-d", value); }

// What a level awards to a forerunner: the three values that Take writes into the appended row.
struct Taken {
  CString group;
  double handicap;
  CString info;
};

// Appends the event row with its group, handicap and origin.
void Take(OuvreurClassification& target, CSqlTable& event, int row, const Taken& taken) {
  CSqlTableChrono& table = target.Table();
  // Append returns the row's place in the table, and the award is written there afterwards so that
  // it replaces what the event row brought. Take itself does not look for duplicates; that is left
  // to the callers' IsPresent tests.
  const int at = target.Append(event, row);
  table.SetDouble("Handicap", at, taken.handicap);
  table.SetString("Info_Ouverture", at, taken.info);
  table.SetString("Groupe_ouvreur", at, taken.group);
}

bool IsPresent(const OuvreurClassification& target, const CSqlTable& event, int row) {
  return target.Find(event.GetString("Code_coureur", row)) >= 0;
}

// A value of 0 would pass every upper limit, so the percentage tests below are combined with
// HasRun1Time, which refuses a row without a run 1 time.
double PerformanceOf(const CSqlTable& event, int row) { return OuvreurNumber(event, "Performance", row, 0); }

bool HasRun1Time(const CSqlTable& event, int row) {
  const int tps = event.FindColumn("Tps1");
  return tps >= 0 && CSqlTableChrono::TimeAt(event, tps, row) > 0;
}

// The events of a level; with an expected count, another count is
// reported and gives no event.
std::unique_ptr<CSqlTable> LevelEvents(CSqlTableChrono& table, const char* level, int expected) {
  // An expected count of 0 turns the check off. Otherwise a wrong count empties the table, so the
  // caller's loop does nothing: three SNOW3 events where two are expected give no Gr.2 from that
  // level, though its progress line still appears.
  std::unique_ptr<CSqlTable> events = table.LoadEvenementsNiveau(level);
  if (expected > 0 && events->GetNbRows() != expected) {
    ReportLevelCount(level, events->GetNbRows(), expected);
    events->RemoveAllRows();
  }
  return events;
}

// Every row of the event read for run 1 that `keep` takes, in the event
// table's order.
void TakeRows(OuvreurClassification& target, int code, const std::function<bool(CSqlTable&, int)>& keep,
              const std::function<Taken(CSqlTable&, int)>& taken, const char* sort = nullptr) {
  std::unique_ptr<CSqlTableChrono> event = ReadOuvreurEvent(target.Table().GetBase(), code, 1);
  if (sort) event->Sort(sort);
  // The keep test is asked just before each row is taken, so a test on target already sees the
  // rows appended earlier, from this event as well.
  for (int r = 0; r < event->GetNbRows(); ++r)
    if (keep(*event, r)) Take(target, *event, r, taken(*event, r));
}

// The Nordic final within one category and sex: the places first to last.
void AddOuvreursFinaleFond(OuvreurClassification& target, const char* categ, int code, const char* sexe,
                           int first, int last, const char* group, double handicap) {
  CBase* base = target.Table().GetBase();
  // This changes the event loaded in the base, so Classify holds a CurrentEventKeeper while the
  // levels run.
  base->LoadEvenement(code);
  base->LoadEpreuves(code);
  CSqlTableChrono event(base, true);
  // Category and sex must be set before ApplyCategFilter, and the filter applied before the
  // computation, so that Clt ranks only this group.
  event.m_categ = categ;
  event.m_sexe = sexe;
  event.ApplyCategFilter();
  event.ComputeOuvreurQualif(1);
  event.InsertColumn(0, new CSqlField(new CSqlChar(255), "Info_Ouverture"));
  for (int r = 0; r < event.GetNbRows(); ++r) {
    const int32_t c = OuvreurRank(event, "Clt", r);
    // IsPresent keeps the first award: bands run from best to worst within a category, and a
    // forerunner already taken is passed over.
    if (c >= first && c <= last && !IsPresent(target, event, r))
      Take(target, event, r, {group, handicap, "Finale Fond"});
  }
}

// The common course: the levels, then last season's list carried over and
// every classified forerunner written to the list.
void Classify(CSqlTableChrono& table, const char* title, const char* listType,
              const std::function<bool(const CString&)>& diplomaRule, const char* carryLine,
              const std::function<void(OuvreurClassification&, OuvreurProgress&)>& levels) {
  CBase* base = table.GetBase();
  if (!base) return;
  OuvreurProgress progress(base, table.GetCallingWindow(), title);
  table.RemoveAllRows();
  table.ComputeOuvreurQualif(1);
  table.InsertColumn(0, new CSqlField(new CSqlChar(255), "Info_Ouverture"));
  OuvreurClassification target(table);
  {
    CurrentEventKeeper keeper(base);
    levels(target, progress);
  }
  OuvreurSeasonList list(base, listType);
  // The carried list comes first so that this season's results overwrite it. Unlike the alpine
  // classification, no comparison is made: a carried value of 4 becomes 6 if this season gives 6.
  list.CarryOverPreviousList();
  progress.AddLine(carryLine);
  const int handicap = table.FindColumn("Handicap");
  for (int r = 0; r < table.GetNbRows(); ++r) {
    const CString centre = table.GetString("Centre", r);
    // A row refused by the diploma rule or belonging to centre 3 or 4 stays in the classification,
    // but the list is not set from it.
    if (!diplomaRule(table.GetString("Diplome", r)) || centre == "3" || centre == "4") continue;
    // A forerunner without a handicap is still listed. With a null value the 0 is accompanied by
    // false, so it can be told from a true 0 such as that of Elite.
    if (handicap < 0)
      list.Set(table.GetString("Code_coureur", r), 0);
    else
      list.Set(table.GetString("Code_coureur", r), table.IsNullAt(handicap, r) ? 0 : table.GetDoubleAt(handicap, r),
               !table.IsNullAt(handicap, r));
  }
  list.Write();
}

}  // namespace

void CSqlTableChrono::ComputeOuvreursFond() {
  // The Nordic rule stands on its own: an empty diploma, SA and SE are refused, without
  // IsDiplomeOuvreurAllowed as used by the snowboard and skiercross methods.
  auto rule = [](const CString& d) { return !d.IsEmpty() && d != "SA" && d != "SE"; };
  Classify(*this, "Calcul des Ouvreurs Fond ...", kListeFond, rule,
           "Prise en compte des ouvreurs de la saison précédente Ok ..."_w,
           [this](OuvreurClassification& target, OuvreurProgress& progress) {
             std::unique_ptr<CSqlTable> events = LevelEvents(*this, "FOND1", 1);
             // Ranks are counted within the category, so the same place is worth more or less:
             // place 3 gives Elite with 0 in SHVH12, Gr.1 with 5 in VH345 and Gr.2 with 10 in
             // DAMES. A place after a category's last band earns nothing, such as 8 in DAMES.
             static const struct {
               const char* categ;
               const char* sexe;
               int first, last;
               const char* group;
               double handicap;
               const char* line;  // after the category's last band
             } kBands[] = {{"SHVH12", "M", 1, 10, "Elite", 0, nullptr},
                           {"SHVH12", "M", 11, 26, "Gr.1", 5, nullptr},
                           {"SHVH12", "M", 27, 35, "Gr.2", 10, nullptr},
                           {"SHVH12", "M", 36, 45, "Gr.3", 15, "SHVH12 Ok ..."},
                           {"VH345", "M", 1, 3, "Gr.1", 5, nullptr},
                           {"VH345", "M", 4, 10, "Gr.2", 10, nullptr},
                           {"VH345", "M", 11, 15, "Gr.3", 15, "VH345 Ok ..."},
                           {"DAMES", "F", 1, 1, "Gr.1", 5, nullptr},
                           {"DAMES", "F", 2, 3, "Gr.2", 10, nullptr},
                           {"DAMES", "F", 4, 7, "Gr.3", 15, "Dames Ok ..."}};
             for (const auto& band : kBands) {
               for (int k = 0; k < events->GetNbRows(); ++k)
                 AddOuvreursFinaleFond(target, band.categ, events->GetLong("Code", k), band.sexe, band.first,
                                       band.last, band.group, band.handicap);
               if (band.line) progress.AddLine(band.line);
             }
           });
}

void CSqlTableChrono::ComputeOuvreursSnowboard() {
  Classify(*this, "Calcul des Ouvreurs Snowboard ...", kListeSurf,
           [](const CString& d) { return IsDiplomeOuvreurAllowed(d); },
           "Traitement des ouvreurs de la saison précédente Ok ..."_w,
           [this](OuvreurClassification& target, OuvreurProgress& progress) {
             auto every = [](CSqlTable&, int) { return true; };
             // Makes a rule that gives every row the same award; the texts are captured as
             // pointers, which holds because literals are passed.
             auto fixed = [](const char* group, double h, const char* info) {
               return [=](CSqlTable&, int) { return Taken{group, h, CString(info)}; };
             };
             auto within = [&target](double limit) {
               // The limit is captured by value because it belongs to a call of within that has
               // already returned when the rows are tested; target outlives the rule and is
               // captured by reference.
               return [&target, limit](CSqlTable& event, int r) {
                 return HasRun1Time(event, r) && PercentAtMost(PerformanceOf(event, r), limit) && !IsPresent(target, event, r);
               };
             };
             std::unique_ptr<CSqlTable> finals = LevelEvents(*this, "SNOW1", 1);
             // The final is the first level, so target is still empty and its rows are taken
             // without a presence test.
             for (int k = 0; k < finals->GetNbRows(); ++k)
               TakeRows(target, finals->GetLong("Code", k), every, fixed("Elite", 0, "Finale Snowboard"));
             progress.AddLine("Traitement Finale Surf (Niveau SNOW1) Ok ...");
             std::unique_ptr<CSqlTable> qualif = LevelEvents(*this, "SNOW2", 1);
             for (int k = 0; k < qualif->GetNbRows(); ++k)
               TakeRows(target, qualif->GetLong("Code", k), within(12), fixed("Gr.1", 4, "Qualification Snowboard"));
             progress.AddLine("Traitement Qualif Surf (Niveau SNOW2) Ok ...");
             std::unique_ptr<CSqlTable> dames = LevelEvents(*this, "SNOW3", 2);
             for (int k = 0; k < dames->GetNbRows(); ++k)
               TakeRows(target, dames->GetLong("Code", k), within(10),
                        fixed("Gr.2", 6, "Finale Dames et Vététans Snowboard"_w));
             progress.AddLine("Traitement Finale Dames et Vétérans Surf (Niveau SNOW3) Ok ..."_w);
             AddOuvreursMemoriaux(target, progress);
           });
}

void CSqlTableChrono::ComputeOuvreursSkiercross() {
  Classify(*this, "Calcul des Ouvreurs Skiercross ...", kListeSkiercross,
           [](const CString& d) { return IsDiplomeOuvreurAllowed(d); },
           "Traitement des ouvreurs de la saison précédente Ok ..."_w,
           [this](OuvreurClassification& target, OuvreurProgress& progress) {
             std::unique_ptr<CSqlTable> finals = LevelEvents(*this, "SX1", 1);
             for (int k = 0; k < finals->GetNbRows(); ++k)
               TakeRows(
                   target, finals->GetLong("Code", k), [](CSqlTable&, int) { return true; },
                   [](CSqlTable& event, int r) {
                     return Taken{"Elite", 0,
                                  "Finale Skiercross (1 à 32) ("_w + N(OuvreurRank(event, "Clt", r)) + ")"};
                   },
                   "Clt");
             progress.AddLine("Traitement Finale Skiercross (Niveau SX1) Ok ...");
             // The 0 accepts any number of qualifying events.
             std::unique_ptr<CSqlTable> qualif = LevelEvents(*this, "SX2", 0);
             for (int k = 0; k < qualif->GetNbRows(); ++k)
               TakeRows(
                   target, qualif->GetLong("Code", k),
                   [&target](CSqlTable& event, int r) {
                     // The first qualifying event that takes a forerunner decides: with 9% there
                     // and 7% in a later one he stays in Gr.2.
                     return HasRun1Time(event, r) && PercentAtMost(PerformanceOf(event, r), 10) && !IsPresent(target, event, r);
                   },
                   [](CSqlTable& event, int r) {
                     // The row has already passed the 10% test, so only the 8% limit is left to
                     // choose: 7.5 gives Gr.1 with 4, and 9 gives Gr.2 with 6.
                     return PercentAtMost(PerformanceOf(event, r), 8)
                                ? Taken{"Gr.1", 4, "Qualification Skiercross '(<8%)"}
                                : Taken{"Gr.2", 6, "Qualification Skiercross (<10%)"};
                   });
             progress.AddLine("Traitement Qualif Skiercross (Niveau SX2) Ok ...");
           });
}
