// The competitor tools of the ski-school organisation: official categories,
// schools and instructors, the circuit points from the race (Point-Open)
// and the Nordic challenge's marks. The reference tables are read once for
// the event's codes, the writes go in one transaction.
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "competitors/OutilsConcur.h"
#include "competitors/entry/Concur.h"
#include "competitors/entry/ConcurBatch.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "results/WriteBack.h"
#include "results/SqlTableChrono.h"
#include "sources/CompetitorUpdates.h"
#include "sources/VirtualPistara.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"

namespace {

// The text goes through the quote escaping before the outer quotes are added, so that an
// apostrophe in a name can't end the SQL literal.
CString Quoted(const CString& text) { return "'" + SqlEscapeQuotes(text) + "'"; }
// Empty text is written as SQL null, so a cleared cell and an empty one give the same stored
// value.
CString QuotedOrNull(const CString& text) { return text.IsEmpty() ? CString("null") : Quoted(text); }

using Texts = std::map<std::string, CString>;

}  // namespace

// The two menu actions run in a fixed order, categories then schools, and a failure in the first
// returns before the second starts.
void COutilsConcur::OnUpdateKle() {
  // What it writes is worked out from what it reads: see SqlRun.
  SqlRun run(Base() ? Base()->GetEngine() : nullptr);
  // The ids are bit masks: 1 selects the categories and 2 the schools, while 255 has both bits set
  // and so runs both. A choice of 0 leaves without asking for confirmation.
  const UINT choice = ChooseFromMenu(m_btnMajKle, {{255, "Mise à Jour Totale"_w},
                                                   {1, "Mise à Jour des Catégories Officielles"_w},
                                                   {2, "Mise à Jour des Ecoles"}});
  if (choice == 0 || !AskYesNo("Confirmation Mise à Jour ?"_w)) return;
  if (choice & 1) {
    CString error;
    CSqlEngine* engine = Base() ? Base()->GetEngine() : nullptr;
    if (!WriteConcurStatements(engine, ComputeCategFromCategorieBase(Base(), GetDlgItem(IDC_OUTILS_INFO)), &error)) {
      ReportAndReload(m_concur, error, Status());
      return;
    }
  }
  if (choice & 2) UpdateKleSchools();
}

// Works in two passes over the result rows. The first gathers the keys the rows need, the
// reference tables are then loaded into maps, and the second pass decides each row from the maps
// alone. Changes are made in the table in memory and recorded in one set of writes, sent at the
// end.
void COutilsConcur::UpdateKleSchools() {
  CBase* base = Base();
  CSqlTable* table = Resultat();
  CSqlEngine* engine = base ? base->GetEngine() : nullptr;
  if (!table || !engine) return;
  ToolWaitCursor wait;
  // The keys of the reference tables the rows need.
  std::vector<CString> vsn, monitors, pupils, performers;
  for (int r = 0; r < table->GetNbRows(); ++r) {
    const CString code = table->GetString("Code_coureur", r);
    const CString prefix = code.Left(3);
    if (prefix == "VSN") vsn.push_back(Quoted(code));
    // Instructor numbers are compared as numbers, so they go unquoted and without leading zeros:
    // MON00412 gives 412. The other keys are text and are quoted.
    if (prefix == "MON") monitors.push_back(FormatInt("%-d", std::atoi(code.Mid(3))));
    if (prefix == "KLE") pupils.push_back(Quoted(code.Mid(3)));
    if (prefix == "VSN" || prefix == "KLE") performers.push_back(Quoted(code));
  }
  // Links a VSN code to an instructor number. It has to be filled before the Moniteur query,
  // because the numbers found here are added to that query's keys.
  std::map<std::string, int> cards;
  SelectByKeys(engine, "Select Code1, Code2 From Correspondance Where Code1 Like 'MON%' And Code2", vsn,
               [&](const CSqlTable& t, int r) {
                 // A Code1 of MON00412 yields 412; one with no number after the prefix yields 0
                 // and is dropped.
                 const int card = std::atoi(t.GetStringAt(0, r).Mid(3));
                 if (card >= 1) cards[t.GetStringAt(1, r).str()] = card;
               });
  for (const auto& [code, card] : cards) monitors.push_back(FormatInt("%-d", card));
  struct Monitor {
    CString ecole, diplome, kle;
  };
  std::map<int, Monitor> monitorOf;
  SelectByKeys(engine, "Select Matric, Ecole, Diplome, Kle From Moniteur Where Matric", monitors,
               [&](const CSqlTable& t, int r) {
                 monitorOf[t.GetLongAt(0, r)] = {t.GetStringAt(1, r), t.GetStringAt(2, r), t.GetStringAt(3, r)};
               });
  // A pupil's school: the circuit table, or the membership database's pupil.
  Texts pupilSchool;
  if (!base->GetMembershipEngine()) {
    SelectByKeys(engine, "Select Code, Code_kle From Pistara Where Code", pupils,
                 [&](const CSqlTable& t, int r) { pupilSchool[t.GetStringAt(0, r).str()] = t.GetStringAt(1, r); });
  } else if (CSqlTable* pistara = base->GetTable("Pistara")) {
    // With a membership database the pupils are loaded one at a time into the single Pistara
    // record, so the school is copied out before the next row reuses it.
    for (int r = 0; r < table->GetNbRows(); ++r) {
      const CString code = table->GetString("Code_coureur", r);
      if (code.Left(3) == "KLE" && LoadPupilByCode(base, pistara->GetRecord(), code.Mid(3)))
        pupilSchool[code.Mid(3).str()] = RecordText(pistara->GetRecord(), "Code_kle");
    }
  }
  // When a competitor has several performances, the row delivered last overwrites the earlier
  // ones.
  Texts lastSchool;
  SelectByKeys(engine,
               "Select p.Code_coureur, e.Code_club From Performance_Pistara p, Evenement e "
               "Where e.Code = p.Code_evenement1 And p.Code_coureur",
               performers, [&](const CSqlTable& t, int r) { lastSchool[t.GetStringAt(0, r).str()] = t.GetStringAt(1, r); });
  Texts schoolName;
  std::unique_ptr<CSqlTable> kle(engine->SelectTable("Select Code, Nom From Kle"));
  for (int r = 0; kle && r < kle->GetNbRows(); ++r) schoolName[kle->GetStringAt(0, r).str()] = kle->GetStringAt(1, r);

  // An unknown key gives empty text, which the school lambda below refuses, so callers needn't
  // test for it.
  auto find = [](const Texts& texts, const CString& key) {
    auto it = texts.find(key.str());
    return it == texts.end() ? CString() : it->second;
  };
  // The values given to Change for each row must follow this column order.
  ToolWrites writes(EventCode(), {"Equipe", "Centre", "Groupe", "Code_mon"});
  for (int r = 0; r < table->GetNbRows(); ++r) {
    const CString code = table->GetString("Code_coureur", r);
    const CString prefix = code.Left(3), number = code.Mid(3);
    bool changed = false;
    // A school known by its code names the competitor's team.
    auto school = [&](const CString& centre, bool setCentre) {
      // An empty or unknown school code leaves the row as it was and doesn't mark it as changed.
      auto it = schoolName.find(centre.str());
      if (centre.IsEmpty() || it == schoolName.end()) return false;
      table->SetString("Equipe", r, it->second);
      if (setCentre) table->SetString("Centre", r, centre);
      changed = true;
      return true;
    };
    auto fromLastPerformance = [&] {
      // Only an empty Centre is filled. As the table is modified in place, this test also sees a
      // school set a moment earlier for the same row.
      if (table->GetString("Centre", r).IsEmpty()) school(find(lastSchool, code), true);
    };
    int instructor = 0;
    CString pupil;
    if (prefix == "MON") instructor = std::atoi(number);
    if (prefix == "VSN") {
      auto card = cards.find(code.str());
      if (card != cards.end()) instructor = card->second;
      // Runs before the instructor block, so when the competitor also has an instructor card, the
      // instructor's school replaces the one from the last performance.
      fromLastPerformance();
    }
    if (prefix == "KLE") pupil = number;
    if (instructor > 0) {
      auto m = monitorOf.find(instructor);
      // An instructor missing from Moniteur is made visible with question marks in Equipe and
      // Centre; Groupe and Code_mon keep their values.
      if (m == monitorOf.end()) {
        table->SetString("Equipe", r, "???");
        table->SetString("Centre", r, "???");
      } else {
        table->SetString("Equipe", r, m->second.ecole);
        table->SetString("Groupe", r, m->second.diplome);
        table->SetString("Centre", r, m->second.kle);
        table->SetString("Code_mon", r, FormatInt("%-d", instructor));
      }
      changed = true;
    }
    if (!pupil.IsEmpty()) {
      if (table->GetString("Centre", r).IsEmpty()) {
        // The pupil's own school is tried first. The last performance counts only if that left
        // Centre empty.
        school(find(pupilSchool, pupil), true);
        fromLastPerformance();
      } else {
        // A Centre already present is kept, and only the team name is refreshed from it.
        school(table->GetString("Centre", r), false);
      }
    } else if (instructor == 0) {
      // Covers the rows that are neither pupil nor instructor, whatever their prefix. An
      // instructor's row is left out because its Equipe has just been set from Moniteur.
      school(table->GetString("Centre", r), false);
    }
    if (changed)
      writes.Change(r, code,
                    {QuotedOrNull(table->GetString("Equipe", r)), QuotedOrNull(table->GetString("Centre", r)),
                     QuotedOrNull(table->GetString("Groupe", r)), QuotedOrNull(table->GetString("Code_mon", r))});
    Progress(r + 1);
  }
  if (!WriteOrReload(m_concur, writes, Status())) return;
  FlushQuietly(engine);
  Info("Traitement Effectué ..."_w);
}

// Collects each pupil's lowest points in the race, then lowers the stored points where the race
// did better. The writing differs by source: pupil by pupil with a membership database, otherwise
// as statements run together at the end.
void COutilsConcur::OnFixPointOpen() {
  // What it writes is worked out from what it reads: see SqlRun.
  SqlRun run(Base() ? Base()->GetEngine() : nullptr);
  CBase* base = Base();
  CSqlEngine* engine = base ? base->GetEngine() : nullptr;
  if (!engine || !AskYesNo("Confirmation Fixation des Point-Open relatifs à cette course ?"_w)) return;
  ToolWaitCursor wait;
  CSqlTable* pistara = base->GetTable("Pistara");
  if (!pistara) return;
  const CString discipline = base->GetCodeDiscipline();
  const char* column = discipline == "C"   ? "Point_bravane"
                       : discipline == "F" ? "Point_korval"
                       : discipline == "L" ? "Point_talpin"
                                           : "Point";
  // The race's points of each pupil (his best when he ran twice).
  std::map<std::string, double> race;
  // A pupil's key is added only at his first result, so it appears once even if he ran twice.
  std::vector<CString> keys;
  {
    std::unique_ptr<CSqlTableChrono> results = std::make_unique<CSqlTableChrono>(base, true);
    // If the column is missing the index is negative, the loop doesn't run and no points are
    // changed.
    const int ptsClt = results->FindColumn("PtsClt");
    for (int r = 0; ptsClt >= 0 && r < results->GetNbRows(); ++r) {
      Progress(r + 1);
      CString code = results->GetString("Code_coureur", r);
      // A VSN code is turned into its pupil form: VSN12345 becomes KLEL000012345, and the key kept
      // below is L000012345.
      if (code.Left(3) == "VSN") code = FormatInt("KLEL%09d", std::atoi(code.Mid(3)));
      if (code.Left(3) != "KLE" || results->IsNullAt(ptsClt, r)) continue;
      // Rounded to the two decimals that are stored, so that the comparisons use the same value as
      // the one written.
      const double p = RoundTo2Decimals(results->GetDoubleAt(ptsClt, r));
      // Lower is better: results of 45.30 and then 41.10 leave 41.10.
      auto [it, added] = race.emplace(code.Mid(3).str(), p);
      if (added) keys.push_back(Quoted(code.Mid(3)));
      else if (p < it->second) it->second = p;
    }
  }
  std::vector<const char*> columns = {"Point"};
  // Compared as CString because two char pointers would compare addresses. Without the test, a
  // discipline with no column of its own would handle Point twice.
  if (CString(column) != "Point") columns.push_back(column);
  std::vector<CString> statements;
  if (base->GetMembershipEngine()) {
    // The membership database is written pupil by pupil, as it is read.
    for (const auto& [code, p] : race) {
      CSqlRecord& pupil = pistara->GetRecord();
      if (!LoadPupilByCode(base, pupil, code.c_str())) continue;
      bool lowered = false;
      for (const char* c : columns) {
        const int f = pupil.Find(c);
        // Null points count as worse than any result and are filled; equal or lower points stay
        // untouched.
        if (f < 0 || (!pupil.IsNullAt(f) && std::atof(pupil.GetString(c)) <= p)) continue;
        pupil.SetString(c, FormatDouble("%.2f", p));
        lowered = true;
      }
      // On this path the statement list stays empty, so the final run has nothing to do with these
      // points.
      if (lowered) SavePupilPoints(base, *pistara);
    }
  } else {
    // The pupils read at once; the race never raises their points.
    std::vector<CompetitorUpdate> updates;
    // Each column has its own update because they move independently. With Point at 30, a null
    // Point_bravane and a race result of 42.50, only Point_bravane is written.
    for (const char* c : columns) updates.emplace_back("Pistara", std::vector<CString>{c}, "1 = 1", "Code");
    CString head = "Select Code";
    for (const char* c : columns) head += CString(", ") + c;
    SelectByKeys(engine, head + " From Pistara Where Code", keys, [&](const CSqlTable& t, int r) {
      auto it = race.find(t.GetStringAt(0, r).str());
      if (it == race.end()) return;
      for (size_t c = 0; c < columns.size(); ++c) {
        // Code is column 0 of the query, so the points columns start at 1.
        const int f = static_cast<int>(c) + 1;
        if (!t.IsNullAt(f, r) && std::atof(t.GetStringAt(f, r)) <= it->second) continue;
        updates[c].Add(t.GetStringAt(0, r), {FormatDouble("%.2f", it->second)});
      }
    });
    for (const CompetitorUpdate& u : updates)
      for (const CString& sql : u.Statements()) statements.push_back(sql);
  }
  if (!RunOrReload(m_concur, statements, Status())) return;
  Info("Traitement Effectué ..."_w);
}

// Copies the Kle value of Coureur_NordicChallenge into Groupe for the VSN and FIS competitors,
// matched by the number in their code.
void COutilsConcur::OnNordicChallengeMarking() {
  // What it writes is worked out from what it reads: see SqlRun.
  SqlRun run(Base() ? Base()->GetEngine() : nullptr);
  if (!AskYesNo("Confirmation Mise à Jour des KLE / Marquage Coureurs (Zone Groupe) ?")) return;
  CBase* base = Base();
  CSqlTable* table = Resultat();
  CSqlEngine* engine = base ? base->GetEngine() : nullptr;
  if (!table || !engine || !base->GetTable("Coureur_NordicChallenge")) return;
  ToolWaitCursor wait;
  std::vector<CString> numbers;
  for (int r = 0; r < table->GetNbRows(); ++r) {
    const CString code = table->GetString("Code_coureur", r);
    if ((code.Left(3) == "VSN" || code.Left(3) == "FIS") && std::atoi(code.Mid(3)) > 0)
      numbers.push_back(FormatInt("%-d", std::atoi(code.Mid(3))));
  }
  // Keyed by number alone, so a VSN and an FIS code with the same number receive the same mark.
  std::map<int, CString> marks;
  SelectByKeys(engine, "Select Matric, Kle From Coureur_NordicChallenge Where Matric", numbers,
               [&](const CSqlTable& t, int r) { marks[t.GetLongAt(0, r)] = t.GetStringAt(1, r); });
  ToolWrites writes(EventCode(), {"Groupe"});
  for (int r = 0; r < table->GetNbRows(); ++r) {
    const CString code = table->GetString("Code_coureur", r);
    if (code.Left(3) != "VSN" && code.Left(3) != "FIS") continue;
    auto mark = marks.find(std::atoi(code.Mid(3)));
    // The code must hold the number exactly as printed: VSN123 is marked, while VSN00123 or
    // VSN123A also parse to 123 but are passed over.
    if (mark == marks.end() || code.Mid(3) != FormatInt("%-d", mark->first)) continue;
    // The mark replaces whatever Groupe held; an empty mark clears it and is written as null.
    table->SetString("Groupe", r, mark->second);
    writes.Change(r, code, {QuotedOrNull(mark->second)});
  }
  if (!WriteOrReload(m_concur, writes, Status())) return;
  Info("Traitement Effectué ..."_w);
}
