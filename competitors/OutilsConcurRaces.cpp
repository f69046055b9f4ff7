// The competitor tools on distances, run times, race tickets, teams, and the
// deletion of every competitor of the event.
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include <string>

#include "competitors/ChangeDistanceDlg.h"
#include "competitors/CompetitorCodes.h"
#include "competitors/OutilsConcur.h"
#include "competitors/entry/Concur.h"
#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "results/WriteBack.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"

namespace {

// Handles the tool buttons that change many competitors of one event at once. Most handlers set
// the new value in the list that Resultat() returns and note it by row and code in a ToolWrites,
// which WriteOrReload then sends to the database in one go. Cutting run times and deleting
// everyone go through RunOrReload with plain SQL statements instead. Ticket codes are renamed in a
// batch, and fixing them adds a second pass, row by row, for what the batch left behind. Questions
// to the user come before the first write.
CString Quoted(const CString& text) { return "'" + SqlEscapeQuotes(text) + "'"; }

CString TrimRight(CString text) {
  text.TrimRight();
  return text;
}

}  // namespace

// Puts back the error setting it found rather than a fixed true, so a caller that was already
// quiet stays quiet. A null engine is accepted and nothing happens.
void FlushQuietly(CSqlEngine* engine) {
  if (!engine) return;
  const bool show = engine->GetShowErrors();
  engine->SetShowErrors(false);
  engine->FlushTables();
  engine->SetShowErrors(show);
}

// ---------------------------------------------------------------- distances

void COutilsConcur::OnUpdateDistances() {
  // What it writes is worked out from what it reads: see SqlRun.
  SqlRun run(Base() ? Base()->GetEngine() : nullptr);
  CChangeDistanceDlg dialog(this);
  if (dialog.DoModal() != IDOK) return;
  // Only FreeChange goes on below with the dialog's two texts. The other modes are handed to the
  // race-by-race method, which asks its own questions and does its own write.
  if (dialog.m_mode != CChangeDistanceDlg::FreeChange) return UpdateDistancesByRace();
  CSqlTable* table = Resultat();
  if (!table) return;
  // Trailing spaces typed in the dialog would defeat the exact comparison below: "10 " as the old
  // distance has to match a row that holds "10".
  const CString from = TrimRight(dialog.m_ancienne), to = TrimRight(dialog.m_nouvelle);
  ToolWaitCursor wait;
  ToolWrites writes(EventCode(), {"Distance"});
  for (int r = 0; r < table->GetNbRows(); ++r) {
    if (table->GetString("Distance", r) == from) {
      table->SetString("Distance", r, to);
      // The value list follows the columns named when writes was built, here the single Distance.
      // The list in memory changes now, the database only at WriteOrReload.
      writes.Change(r, table->GetString("Code_coureur", r), {Quoted(to)});
    }
    Progress(r + 1);
  }
  if (!WriteOrReload(m_concur, writes, Status())) return;
  FlushQuietly(Base()->GetEngine());
  Info("Traitement Effectué ..."_w);
}

// Gathers one distance per list row and writes nothing until the last race is answered. A No skips
// that race only. When two confirmed races cover the same competitor, the later one stands: 10 km
// and then 5 km for row 4 gives one write, 5 km.
void COutilsConcur::UpdateDistancesByRace() {
  CBase* base = Base();
  CSqlTable* table = Resultat();
  CSqlTable* epreuves = base ? base->GetTable("Epreuve") : nullptr;
  CSqlTable* categories = base ? base->GetTable("Categorie") : nullptr;
  if (!table || !epreuves) return;
  // The distance of each competitor, the last confirmed race's.
  std::map<int, CString> distances;
  for (int e = 0; e < epreuves->GetNbRows(); ++e) {
    const CString categ = epreuves->GetString("Code_categorie", e);
    const CString sexe = epreuves->GetString("Sexe", e);
    const CString distance = epreuves->GetString("Distance", e);
    if (!AskYesNo("Confirmation mise à jour pour la catégorie : "_w + categ + "/" + sexe + " et la distance : " +
                  distance + " ? "))
      continue;
    ToolWaitCursor wait;
    // Without the Categorie table or a matching row, c is -1. The type is then empty and the year
    // test stops at c >= 0, so the race reaches no competitor.
    const int c = categories ? categories->FindRow(categories->FindColumn("Code"), categ) : -1;
    const CString type = c >= 0 ? categories->GetString("Type", c) : CString();
    const int anMin = c >= 0 ? categories->GetLong("An_min", c) : 0;
    const int anMax = c >= 0 ? categories->GetLong("An_max", c) : 0;
    for (int r = 0; r < table->GetNbRows(); ++r) {
      const int an = table->GetLong("An", r);
      // Type "C" compares category codes without regard to case. The other types go by year, both
      // bounds included: An_min 2008 and An_max 2009 take 2008 and 2009 but not 2010.
      const bool inCategory = type == "C" ? table->GetString("Categ", r).CompareNoCase(categ) == 0
                                          : c >= 0 && anMin <= an && an <= anMax;
      // A race whose Sexe is "T" takes everyone in the category; otherwise the competitor's own
      // value must be equal.
      if (inCategory && (sexe == "T" || table->GetString("Sexe", r) == sexe)) distances[r] = distance;
      Progress(r + 1);
    }
  }
  ToolWrites writes(EventCode(), {"Distance"});
  for (const auto& [r, distance] : distances) {
    table->SetString("Distance", r, distance);
    writes.Change(r, table->GetString("Code_coureur", r), {Quoted(distance)});
  }
  WriteOrReload(m_concur, writes, Status());
}

// ---------------------------------------------------------------- run times

CString TruncationStatement(int engineKind, int event, int unit) {
  // MariaDB's "/" keeps the fraction: its integer division is DIV. The
  // cloud services run the same server.
  const CString u = FormatInt("%-d", unit);
  // The division must drop its remainder before the product, or the time would come back
  // unchanged: with unit 100, 61987 gives 619, then 61900. SQLite gets a cast because its "/" is a
  // whole division only between two integers.
  CString value;
  if (engineKind == SqlEngineMysql || engineKind == SqlEngineCloud)
    value = "(Tps_chrono DIV " + u + ")*" + u;
  else if (engineKind == SqlEngineSqlite)
    value = "(Cast(Tps_chrono As Integer)/" + u + ")*" + u;
  else
    value = "(Tps_chrono/" + u + ")*" + u;
  // Zero and negative values of Tps_chrono are left as they are.
  return "Update Resultat_Manche Set Tps_chrono = " + value + " Where Code_evenement = " + FormatInt("%-d", event) +
         " And Tps_chrono > 0 ";
}

void COutilsConcur::OnTruncateTimes() {
  switch (ChooseFromMenu(m_btnTronquer, {{1, "Tronquer au 1/100 ième"_w}, {2, "Tronquer au 1/10 ième"_w}})) {
    case 1: TruncateTimesHundredths(); break;
    case 2: TruncateTimesTenths(); break;
    default: break;
  }
}

// The unit is how many stored steps make one step kept, so times count in thousandths: 83457
// becomes 83450 with 10 and 83400 with 100.
void COutilsConcur::TruncateTimesHundredths() { TruncateTimes(10, "Confirmation Tronquer au 1/100 ième ?"_w); }
void COutilsConcur::TruncateTimesTenths() { TruncateTimes(100, "Confirmation Tronquer au 1/10 ième ?"_w); }

void COutilsConcur::TruncateTimes(int unit, const char* question) {
  CBase* base = Base();
  CSqlEngine* engine = base ? base->GetEngine() : nullptr;
  if (!engine || !AskYesNo(question)) return;
  if (!RunOrReload(m_concur, {TruncationStatement(engine->GetKind(), EventCode(), unit)}, Status())) return;
  ShowMessageBox("Traitement Effectué"_w, "Information Outils");
}

// ---------------------------------------------------------------- race tickets

bool COutilsConcur::TicketsAllowed(const char* text) {
  // With no m_concur the answer is also no, with the caller's message shown, so callers simply
  // return.
  if (m_concur && !m_concur->m_noTicketBundle) return true;
  ShowMessageBox(text, "Erreur");
  return false;
}

void COutilsConcur::OnFixTickets() {
  // What it writes is worked out from what it reads: see SqlRun.
  SqlRun run(Base() ? Base()->GetEngine() : nullptr);
  CBase* base = Base();
  CSqlTable* table = Resultat();
  if (!base || !table ||
      !TicketsAllowed("Gestion non informatisée mais en Liasse des Tickets Courses pour cette compétition\n"
                      "Traitement non autorisée!"_w))
    return;
  base->LoadEvenementTicketCourse(EventCode());
  CSqlTable* tickets = base->GetTable("Evenement_TicketCourse");
  if (!AskYesNo("Confirmation de la Fixation des Tickets Courses ?")) return;
  ToolWaitCursor wait;
  // One less than the starting number, because tickets are handed out from last + 1: a
  // Numero_Depart of 100 gives 99 and a first ticket TIC100. If the list already goes up to
  // TIC120, numbering carries on at TIC121.
  const long long first = (tickets ? std::atoll(RecordText(tickets->GetRecord(), "Numero_Depart")) : 0) - 1;
  auto highest = [&] {
    long long last = first;
    for (int r = 0; r < table->GetNbRows(); ++r) {
      const CString code = table->GetString("Code_coureur", r);
      if (code.Left(3) == "TIC" && std::atoll(code.Mid(3)) > last) last = std::atoll(code.Mid(3));
    }
    return last;
  };
  // The batch sets its successful renames in the list, so the loop below meets only the rows still
  // at "TMP". The highest number has to be read again afterwards, since the batch has used some
  // up.
  RenameTicketsAtOnce(highest());
  long long last = highest();
  // What one batch could not rename goes a row at a time: a refusal is
  // named and uses up no number, a number taken meanwhile is passed over.
  std::vector<CString> refused;
  for (int r = 0; r < table->GetNbRows(); ++r) {
    const CString code = table->GetString("Code_coureur", r);
    if (code.Left(3) != "TMP") continue;
    // A number is used up only by a ticket it was given to; one that the
    // event holds already (outside the list) is passed over.
    Rename done = Rename::Taken;
    // Taken is the starting value so that the loop is entered. Failed ends it at once, and a row
    // still Taken after 1000 numbers is counted as refused.
    for (int tries = 0; done == Rename::Taken && tries < 1000; ++tries) {
      CString next;
      next.Format("TIC%lld", last + 1);
      done = RenameRow(r, next, true);
      if (done != Rename::Failed) ++last;
    }
    if (done != Rename::Done) refused.push_back(code);
    Progress(r + 1);
  }
  FlushQuietly(base->GetEngine());
  Finish(refused);
}

// Gives each "TMP" row a free number above last and sends the renames together. With last at 41
// and TIC43 held by the event, three rows get TIC42, TIC44 and TIC45. Each early return leaves the
// rows at "TMP" for the caller's loop to pick up.
void COutilsConcur::RenameTicketsAtOnce(long long last) {
  CSqlTable* table = Resultat();
  CSqlEngine* engine = Base() ? Base()->GetEngine() : nullptr;
  if (!table || !engine) return;
  // The event's ticket numbers, those outside the list too, in one select.
  std::unique_ptr<CSqlTable> held(engine->SelectTable(
      "Select Code_coureur From Resultat Where Code_evenement = " + FormatInt("%-d", EventCode()) +
      " And Code_coureur Like 'TIC%'"));
  if (!held) return;
  std::set<CString> taken;
  for (int r = 0; r < held->GetNbRows(); ++r) taken.insert(held->GetStringAt(0, r));
  // rows and renames grow together and done is read by the same index, so entry i of all three is
  // one competitor. Adding to one without the other would put a code on the wrong row.
  std::vector<int> rows;
  std::vector<std::pair<CString, CString>> renames;
  for (int r = 0; r < table->GetNbRows(); ++r) {
    const CString code = table->GetString("Code_coureur", r);
    if (code.Left(3) != "TMP") continue;
    CString next;
    do next.Format("TIC%lld", ++last);
    while (taken.count(next));
    rows.push_back(r);
    renames.emplace_back(code, next);
  }
  if (renames.empty()) return;
  // Quiet: a refusal is told by the row that meets it again.
  const bool show = engine->GetShowErrors();
  engine->SetShowErrors(false);
  const std::vector<CodeRename> done = RenameCompetitorCodes(engine, EventCode(), renames);
  engine->SetShowErrors(show);
  for (size_t i = 0; i < renames.size(); ++i)
    if (done[i].outcome == CodeRename::Renamed) table->SetString("Code_coureur", rows[i], renames[i].second);
}

void COutilsConcur::OnUnfixTickets() {
  CBase* base = Base();
  CSqlTable* table = Resultat();
  if (!base || !table ||
      !TicketsAllowed("Gestion non informatisée mais en Liasse des Tickets Courses pour cette compéition\n"
                      "Traitement non autorisée!"_w))
    return;
  const int results = base->CountResultatsManche(EventCode(), 1);
  // Unfixing stays possible while run 1 has no result, or while the count without a time equals
  // the count of results: 40 and 40 pass, 40 and 39 do not.
  if (results > 0 && results != base->CountSansTempsManche(EventCode(), 1)) {
    ShowMessageBox("La Dé-Fixation n'est plus autorisée apres le chronométrage !"_w, "Erreur");
    return;
  }
  base->LoadEvenementTicketCourse(EventCode());
  if (!AskYesNo("Confirmation de la Dé-Fixation des Tickets Courses ?"_w)) return;
  ToolWaitCursor wait;
  std::vector<CString> refused;
  // Each ticket its own provisional code (a counter value each, unique
  // across machines, drawn as one block), then the renames in one batch.
  std::vector<int> tickets;
  for (int r = 0; r < table->GetNbRows(); ++r)
    if (table->GetString("Code_coureur", r).Left(3) == "TIC") tickets.push_back(r);
  const std::vector<CString> provisional = NewProvisionalCodes(*base, "TMP", static_cast<int>(tickets.size()));
  std::vector<int> rows;
  std::vector<std::pair<CString, CString>> renames;
  for (size_t i = 0; i < tickets.size(); ++i) {
    const CString code = table->GetString("Code_coureur", tickets[i]);
    // Fewer codes than tickets can come back. A ticket past the end keeps its "TIC" code and is
    // listed as refused, while the others are still renamed.
    if (i >= provisional.size()) {
      refused.push_back(code);
      continue;
    }
    rows.push_back(tickets[i]);
    renames.emplace_back(code, provisional[i]);
    Progress(tickets[i] + 1);
  }
  RenameRows(rows, renames, refused);
  FlushQuietly(base->GetEngine());
  Finish(refused);
}

// ---------------------------------------------------------------- teams

void COutilsConcur::OnUpdateTeams() {
  // What it writes is worked out from what it reads: see SqlRun.
  SqlRun run(Base() ? Base()->GetEngine() : nullptr);
  CBase* base = Base();
  CSqlEngine* engine = base ? base->GetEngine() : nullptr;
  CSqlTable* table = Resultat();
  if (!engine || !table) return;
  std::unique_ptr<CSqlTable> types(engine->SelectTable(
      "Select count(*) nb ,Type_equipe From Equipe Group by Type_equipe Order by Type_equipe "));
  if (!types) return;
  std::vector<std::pair<UINT, CString>> items;
  // Menu ids are the row plus one because 0 is read below as no choice; id 3 therefore leads back
  // to row 2.
  for (int r = 0; r < types->GetNbRows(); ++r) items.push_back({static_cast<UINT>(r + 1), types->GetString("Type_equipe", r)});
  const UINT chosen = ChooseFromMenu(m_btnEquipes, items);
  if (chosen == 0 || !AskYesNo("Confirmation de la Mise à Jour des Equipes ?"_w, "Information")) return;
  const CString type = types->GetString("Type_equipe", static_cast<int>(chosen) - 1);
  ToolWaitCursor wait;
  // Each club is looked up once, whatever the number of its competitors.
  std::map<std::string, CString> teamOfClub;
  CSqlTable* clubs = base->GetTable("Club");
  ToolWrites writes(EventCode(), {"Equipe"});
  for (int r = 0; r < table->GetNbRows(); ++r) {
    Progress(r + 1);
    const CString club = table->GetString("Club", r);
    if (club.IsEmpty()) continue;
    auto known = teamOfClub.find(club.str());
    if (known == teamOfClub.end()) {
      // An empty team is remembered too, so a club without one is not looked up again and its
      // competitors keep their present Equipe. Matric is used only if the loaded record bears
      // exactly this club's name.
      CString team;
      if (clubs && base->LoadClubNomReduit(club) && RecordText(clubs->GetRecord(), "Nom_reduit") == club)
        team = base->LoadEquipesClub(std::atoi(RecordText(clubs->GetRecord(), "Matric")), type);
      known = teamOfClub.emplace(club.str(), team).first;
    }
    if (known->second.IsEmpty()) continue;
    table->SetString("Equipe", r, known->second);
    writes.Change(r, table->GetString("Code_coureur", r), {Quoted(known->second)});
  }
  if (!WriteOrReload(m_concur, writes, Status())) return;
  Info("Traitement Effectué ..."_w);
}

// ---------------------------------------------------------------- deletion

void COutilsConcur::OnDeleteAll() {
  CBase* base = Base();
  if (!base || !AskYesNo("Confirmation Suppression de tous les concurrents !!! ")) return;
  ToolWaitCursor wait;
  // Every result table, in one transaction: no row of the event is left
  // for a code given again later.
  const CString event = FormatInt("%-d", EventCode());
  std::vector<CString> statements;
  const auto& tables = CompetitorResultTables();
  for (auto it = tables.rbegin(); it != tables.rend(); ++it)
    statements.push_back(CString("Delete From ") + *it + " Where Code_Evenement = " + event);
  statements.push_back("Delete From Resultat_Parallele Where Code_Evenement = " + event);
  // Moves Resultat_Parallele ahead of the table that heads CompetitorResultTables(), which is thus
  // emptied last. For a list A, B, C the order is C, B, Resultat_Parallele, A. The swap counts on
  // that list having at least one table.
  std::swap(statements[statements.size() - 2], statements.back());
  // The list in memory is emptied only once the statements have gone through, while the grid is
  // reloaded in both cases.
  if (RunOrReload(m_concur, statements, Status())) {
    if (CSqlTable* table = Resultat()) table->RemoveAllRows();
    Info("Suppression Effectuée ...."_w);
  }
  if (m_concur) m_concur->ReloadGrid();
}
