#include "start/MergeJobs.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <unordered_map>

#include "frame/Base.h"
#include "frame/SharedHelpers.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "platform/window/Window.h"
#include "results/WriteBack.h"
#include "results/SqlTableChrono.h"
#include "sources/CompetitorUpdates.h"
#include "sources/Filtrage.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlTable.h"
#include "sql/SqlText.h"
#include "start/JobTransaction.h"

namespace {

const char* const kCaption = "Information Duplication/Fusion";
// Codes per In list: long enough to spare statements, short enough for any
// server's statement size.
constexpr int kCodesPerList = 400;

class WaitCursor {
 public:
  WaitCursor() : m_previous(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(m_previous); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR m_previous;
};

CString Int(int value) { return FormatInt("%-d", value); }
CString Quoted(const CString& text) { return "'" + SqlEscapeQuotes(text) + "'"; }

bool ExecuteAll(CBase* base, const std::vector<CString>& statements) {
  CSqlEngine* engine = base->GetEngine();
  if (!engine) return false;
  for (const CString& sql : statements)
    if (!engine->Execute(sql)) return false;
  return true;
}

// The In lists of the codes, the chosen codes only. No code gives one list
// of the SQL null, which no code equals: a text such as 'null' would take
// the competitor of that code.
std::vector<CString> InLists(const std::vector<CString>& codes) {
  std::vector<CString> lists;
  for (size_t first = 0; first < codes.size(); first += kCodesPerList) {
    CString list;
    for (size_t i = first; i < codes.size() && i < first + kCodesPerList; ++i)
      list += (i > first ? "," : "") + Quoted(codes[i]);
    lists.push_back(list);
  }
  if (lists.empty()) lists.push_back("Null");
  return lists;
}

// Rows of one table: the values of their key columns, when entries were
// chosen the In list of their codes, and a column whose values a condition
// bounds (the runs), whose value a replaced row shares with its source.
struct EventRows {
  CString table;
  std::vector<std::pair<CString, CString>> keys;
  CString codes{};
  std::pair<CString, CString> shared{};
};

CString Condition(const EventRows& rows, const CString& alias) {
  CString out;
  for (const auto& key : rows.keys) out += (out.IsEmpty() ? "" : " And ") + alias + key.first + " = " + key.second;
  if (!rows.codes.IsEmpty()) out += " And " + alias + "Code_coureur In (" + rows.codes + ")";
  if (!rows.shared.first.IsEmpty()) out += " And " + alias + rows.shared.first + " " + rows.shared.second;
  return out;
}

// The source row's competitor, and its shared column, in the target row.
CString SameRow(const EventRows& rows, const CString& source, const CString& target) {
  CString out = source + "Code_coureur = " + target + "Code_coureur";
  if (!rows.shared.first.IsEmpty()) out += " And " + source + rows.shared.first + " = " + target + rows.shared.first;
  return out;
}

// The target's rows of the competitors that the source rows hold deleted.
// Both tables are read by their keys; a MySQL server refuses a subquery
// over the table it deletes from, so there the source is joined. On SQLite
// each target row looks its competitor up in the source, where a list of
// the source's codes would be built first even when the target has none.
bool DeleteTargetRows(CBase* base, const EventRows& target, const EventRows& source) {
  CSqlEngine* engine = base->GetEngine();
  if (engine->GetKind() == SqlEngineSqlite)
    return engine->Execute("Delete From " + target.table + " Where " + Condition(target, "") + " And Exists (Select 1 From " +
                           source.table + " s Where " + SameRow(source, "s.", target.table + ".") + " And " +
                           Condition(source, "s.") + ")");
  return engine->Execute("Delete d From " + target.table + " d Join " + source.table + " s On " +
                         SameRow(source, "s.", "d.") + " And " + Condition(source, "s.") + " Where " +
                         Condition(target, "d."));
}

// Whether the target's rows are told apart by the table's primary key
// alone: its keys, the competitor and the shared column.
bool KeyedByPrimaryKey(CBase* base, const EventRows& rows) {
  const CSqlTable* table = base->GetTable(rows.table);
  if (!table) return false;
  std::vector<CString> names{"Code_coureur"};
  for (const auto& key : rows.keys) names.push_back(key.first);
  if (!rows.shared.first.IsEmpty()) names.push_back(rows.shared.first);
  size_t keys = 0;
  for (int c = 0; c < table->GetNbColumns(); ++c) {
    if (!table->GetColumn(c)->HasFlag(SqlFieldPrimaryKey)) continue;
    const CString name = table->GetColumnNameAt(c);
    if (std::none_of(names.begin(), names.end(), [&](const CString& n) { return n.CompareNoCase(name) == 0; }))
      return false;
    ++keys;
  }
  return keys == names.size();
}

// The source rows replace the target's of the same competitors, copied
// inside the database with the target's keys. Where those rows are the
// ones of the same primary key, a MySQL server replaces them as it copies
// rather than joining the target with the source first to delete them
// (SQLite's own replace costs more a row than its lookups).
bool ReplaceByCopy(CBase* base, const EventRows& target, const EventRows& source) {
  // Rows copied onto themselves stay as they are; deleting them first
  // would leave nothing to copy.
  if (target.table == source.table && target.keys == source.keys && target.shared == source.shared) return true;
  if (base->GetEngine()->GetKind() == SqlEngineMysql && KeyedByPrimaryKey(base, target))
    return base->CopyTableRows(target.table, Condition(source, ""), target.keys, CString(), true);
  return DeleteTargetRows(base, target, source) && base->CopyTableRows(target.table, Condition(source, ""), target.keys);
}

// The rows of a work table saved under their keys: the target's rows of
// the same competitors deleted, then one grouped insert.
bool ReplaceRows(CBase* base, CSqlTable& rows, const CString& where) {
  CSqlEngine* engine = base->GetEngine();
  if (rows.GetNbRows() == 0) return true;
  std::vector<CString> codes;
  for (int r = 0; r < rows.GetNbRows(); ++r) codes.push_back(rows.GetString("Code_coureur", r));
  for (const CString& list : InLists(codes))
    if (!engine->Execute("Delete From " + rows.GetName() + " Where " + where + " And Code_coureur In (" + list + ")"))
      return false;
  return engine->InsertAll(&rows);
}

std::unique_ptr<CSqlTable> WorkTable(CBase* base, const char* name) {
  CSqlTable* cached = base->GetTable(name);
  if (!cached) return nullptr;
  auto table = std::make_unique<CSqlTable>(*cached, false);
  table->RemoveAllRows();
  return table;
}

int32_t LongOf(const CSqlTable& table, const char* column, int row) {
  const int c = table.FindColumn(column);
  return c < 0 ? 0 : table.GetLongAt(c, row, 0);
}

// A run of the target from a computed column family of the source's results.
bool CopyComputedToManche(CBase* base, int source, int target, int destinationRun, bool best) {
  const int current = base->GetCodeEvenement();
  base->LoadEvenement(source);
  base->LoadEpreuves(source);
  auto runs = WorkTable(base, "Resultat_Manche");
  if (!runs) return false;
  {
    CSqlTableChrono chrono(base, true);
    if (best) chrono.ComputeBestTime(false);
    const char* tps = best ? "@BEST_TIME" : nullptr;
    const char* clt = best ? "@BEST_TIME_CLT" : nullptr;
    const char* cltc = best ? "@BEST_TIME_CLTC" : nullptr;
    for (int row = 0; row < chrono.GetNbRows(); ++row) {
      CSqlRecord& run = runs->GetRecord();
      run.SetNullAll(true);
      run.SetLong("Code_evenement", target);
      run.SetLong("Code_manche", destinationRun);
      run.SetString("Code_coureur", chrono.GetString("Code_coureur", row));
      run.SetLong("Tps_chrono", LongOf(chrono, tps ? tps : "Tps_chrono", row));
      run.SetLong("Clt_chrono", LongOf(chrono, clt ? clt : "Clt_chrono", row));
      run.SetLong("Cltc_chrono", LongOf(chrono, cltc ? cltc : "Cltc_chrono", row));
      run.SetLong("Tps", LongOf(chrono, tps ? tps : "Tps", row));
      run.SetLong("Clt", LongOf(chrono, clt ? clt : "Clt", row));
      run.SetLong("Cltc", LongOf(chrono, cltc ? cltc : "Cltc", row));
      runs->AddRow();
    }
  }
  const bool ok = ReplaceRows(base, *runs,
                              "Code_evenement = " + Int(target) + " And Code_manche = " + Int(destinationRun));
  if (current > 0) {
    base->LoadEvenement(current);
    base->LoadEpreuves(current);
  }
  return ok;
}

// The target's race 1 raised to that many runs.
bool RaiseRuns(CBase* base, int target, int runs) {
  CSqlTable* epreuves = base->GetTable("Epreuve");
  if (!epreuves || !base->LoadEpreuve(target, 1)) return false;
  epreuves->GetRecord().SetLong("Nombre_de_manche", runs);
  return base->GetEngine()->Update(epreuves, -1);
}

// The source's entries in the columns of the cached table that `wanted`
// names, of their kinds there; null when it names none.
std::unique_ptr<CSqlTable> SourceEntries(CBase* base, int source, bool (*wanted)(const char*)) {
  const CSqlTable* cached = base->GetTable("Resultat");
  auto entries = std::make_unique<CSqlTable>("Resultat");
  CString names;
  for (int c = 0; c < cached->GetNbColumns(); ++c) {
    const CString name = cached->GetColumnNameAt(c);
    if (!wanted(name)) continue;
    entries->AddColumn(new CSqlField(*cached->GetColumn(c)));
    names += (names.IsEmpty() ? "" : ", ") + name;
  }
  if (names.IsEmpty()) return nullptr;
  base->GetEngine()->SelectInto(entries.get(), "Select " + names + " From Resultat Where Code_evenement = " + Int(source),
                                true, -1, kSqlDefaultOption);
  return entries;
}

}  // namespace

bool ChooseConcurrents(CBase* base, CWnd* parent, int source, std::vector<CString>& lists) {
  if (!base || !base->GetTable("Resultat") || !base->GetEngine()) return false;
  // The dialog shows the values of its lists' columns; those that its
  // condition names are read once it has one. The copy itself is made
  // inside the database, and the entries have three times as many columns.
  std::unique_ptr<CSqlTable> shown = SourceEntries(base, source, FiltrageListsColumn);
  if (!shown) return false;
  CFiltrage dialog(parent, shown.get(), 0);
  if (dialog.DoModal() != IDOK) return false;
  // No condition keeps every entry: no list is needed to name them.
  CString condition = dialog.m_strCondition;
  condition.Trim();
  lists.clear();
  if (condition.IsEmpty()) return true;
  std::unique_ptr<CSqlTable> entries = SourceEntries(base, source, FiltrageReadsColumn);
  std::unique_ptr<CSqlTable> kept = entries ? SelectFiltered(*entries, dialog.m_strCondition) : nullptr;
  if (!kept) {
    // Every entry would be taken: refused rather than guessed.
    JobMessage(parent, "Filtre invalide ! "_w + dialog.m_strCondition + "\nRien n'a été copié."_w, kCaption,
               MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  std::vector<CString> codes;
  for (int r = 0; r < kept->GetNbRows(); ++r) codes.push_back(kept->GetString("Code_coureur", r));
  lists = InLists(codes);
  return true;
}

bool ImportEntete(CBase* base, int source, int target) {
  CSqlEngine* engine = base->GetEngine();
  CSqlTable* evenements = base->GetTable("Evenement");
  if (!engine || !evenements || !base->LoadEvenement(source)) return false;
  evenements->GetRecord().SetLong("Code", target);
  if (!engine->Update(evenements, -1)) return false;
  const struct {
    const char* table;
    std::function<int()> load;
  } loaders[] = {
      {"Epreuve", [&] { return base->LoadEpreuves(source); }},
      {"Epreuve_Alpine", [&] { return base->LoadEpreuvesAlpine(source); }},
      {"Epreuve_Alpine_Manche", [&] { return base->LoadEpreuveAlpineManches(source, -1); }},
      {"Epreuve_Alpine_Manche_Ouvreur", [&] { return base->LoadOuvreursManche(source, -1, -1); }},
      {"Epreuve_Nordique", [&] { return base->LoadEpreuvesNordique(source); }},
  };
  for (const auto& l : loaders) {
    CSqlTable* table = base->GetTable(l.table);
    if (!table) continue;
    l.load();
    for (int r = 0; r < table->GetNbRows(); ++r) {
      table->SetLong("Code_evenement", r, target);
      if (!engine->Save(table, r)) return false;
    }
  }
  return true;
}

bool ImportOuvreurs(CBase* base, int target, int source) {
  return ExecuteAll(base, {"Select * Into #tmpOuvreur From Epreuve_Alpine_Manche_Ouvreur Where Code_evenement = " +
                               Int(source),
                           "Update #tmpOuvreur Set Code_evenement = " + Int(target),
                           "Delete From Epreuve_Alpine_Manche_Ouvreur Where Code_evenement = " + Int(target) +
                               " And Code In (Select Code from #tmpOuvreur )",
                           "Insert Into Epreuve_Alpine_Manche_Ouvreur Select * from #tmpOuvreur "});
}

bool ImportResultatsQualif(CBase* base, int target, int source) {
  return ExecuteAll(base, {"Select * Into #tmpResultatQualif From Resultat_Qualif Where Code_evenement = " + Int(source),
                           "Update #tmpResultatQualif Set Code_evenement = " + Int(target),
                           "Delete From Resultat_Qualif Where Code_evenement = " + Int(target),
                           "Insert Into Resultat_Qualif Select * From #tmpResultatQualif"});
}

bool ImportConcurrents(CBase* base, int source, int target, const std::vector<CString>& lists, bool updateCategories,
                       bool updatePoints) {
  WaitCursor wait;
  const std::vector<CString> every{CString()};
  for (const CString& list : lists.empty() ? every : lists)
    for (const char* table : {"Resultat", "Resultat_Adresse"})
      if (!ReplaceByCopy(base, {table, {{"Code_evenement", Int(target)}}, ""},
                         {table, {{"Code_evenement", Int(source)}}, list}))
        return false;
  if (!updateCategories && !updatePoints) return true;
  base->LoadEvenement(target);
  base->LoadEpreuves(target);
  base->LoadTableEvenement("Resultat", target);
  if (updateCategories) {
    CSqlTable* epreuves = base->GetTable("Epreuve");
    if (epreuves && epreuves->GetNbRows() > 0) epreuves->LoadRow(0);
    if (epreuves) base->LoadCategoriesTypeCEpreuve(epreuves->GetRecord());
    if (!ComputeCategFromCategorieBase(base, nullptr).Run(base->GetEngine())) return false;
  }
  return !updatePoints || ComputePointsFromList(base, nullptr).Run(base->GetEngine());
}

bool CopyResultatsManche(CBase* base, int target, int destinationRun, int source, int sourceRun) {
  return ReplaceByCopy(base, {"Resultat_Manche", {{"Code_evenement", Int(target)}, {"Code_manche", Int(destinationRun)}}},
                       {"Resultat_Manche", {{"Code_evenement", Int(source)}, {"Code_manche", Int(sourceRun)}}});
}

bool CopyTableResultats(CBase* base, int target, const char* table, int source) {
  // Only a cached table of the schema: its name goes into the statements.
  if (!base->GetTable(table)) return true;
  return ReplaceByCopy(base, {table, {{"Code_evenement", Int(target)}}}, {table, {{"Code_evenement", Int(source)}}});
}

bool CopyMancheToInter(CBase* base, int sourceRun, int source, int target, int destinationRun, int destinationInter) {
  const EventRows from{"Resultat_Manche", {{"Code_evenement", Int(source)}, {"Code_manche", Int(sourceRun)}}};
  return DeleteTargetRows(base,
                          {"Resultat_Inter",
                           {{"Code_evenement", Int(target)},
                            {"Code_manche", Int(destinationRun)},
                            {"Code_inter", Int(destinationInter)}}},
                          from) &&
         ExecuteAll(base, {"Insert Into Resultat_Inter (Code_evenement, Code_coureur, Code_manche, Code_inter, "
                           "Tps_chrono, Tps, Status, Penalite, Reserve) Select " +
                               Int(target) + ", Code_coureur, " + Int(destinationRun) + ", " + Int(destinationInter) +
                               ", Tps_chrono, Tps, Status, Penalite, Reserve From Resultat_Manche Where " +
                               Condition(from, "")});
}

bool CopyInterToManche(CBase* base, int sourceRun, int source, int target, int sourceInter, int destinationRun) {
  const EventRows from{
      "Resultat_Inter",
      {{"Code_evenement", Int(source)}, {"Code_manche", Int(sourceRun)}, {"Code_inter", Int(sourceInter)}}};
  return DeleteTargetRows(base,
                          {"Resultat_Manche", {{"Code_evenement", Int(target)}, {"Code_manche", Int(destinationRun)}}},
                          from) &&
         ExecuteAll(base, {"Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche, Tps_chrono, Tps, "
                           "Status, Penalite, Reserve) Select " +
                               Int(target) + ", Code_coureur, " + Int(destinationRun) +
                               ", Tps_chrono, Tps, null Status, Penalite, Reserve From Resultat_Inter Where " +
                               Condition(from, "")});
}

bool CopyInterToInter(CBase* base, int sourceRun, int source, int target, int sourceInter, int destinationRun,
                      int destinationInter) {
  return ReplaceByCopy(
      base,
      {"Resultat_Inter",
       {{"Code_evenement", Int(target)}, {"Code_manche", Int(destinationRun)}, {"Code_inter", Int(destinationInter)}}},
      {"Resultat_Inter",
       {{"Code_evenement", Int(source)}, {"Code_manche", Int(sourceRun)}, {"Code_inter", Int(sourceInter)}}});
}

bool CopyTempsTotalToManche(CBase* base, int source, int target, int destinationRun) {
  WaitCursor wait;
  return CopyComputedToManche(base, source, target, destinationRun, false);
}

bool CopyMeilleurTempsToManche(CBase* base, int source, int target, int destinationRun) {
  WaitCursor wait;
  return CopyComputedToManche(base, source, target, destinationRun, true);
}

bool ImportTempsMancheParDossard(CBase* base, int sourceRun, int source, int target, int destinationRun) {
  WaitCursor wait;
  CSqlEngine* engine = base->GetEngine();
  CSqlTable* runs = base->GetTable("Resultat_Manche");
  CSqlTable* resultat = base->GetTable("Resultat");
  if (!engine || !runs || !resultat) return false;
  engine->SelectInto(runs, "Select * From Resultat_Manche Where Code_evenement = " + Int(source) +
                               " And Code_manche = " + Int(sourceRun) + " And Tps_chrono != 0 ");
  engine->SelectInto(resultat, "Select * From Resultat Where Code_evenement = " + Int(source));
  auto targets = WorkTable(base, "Resultat");
  if (!targets) return false;
  engine->SelectInto(targets.get(), "Select * From Resultat Where Code_evenement = " + Int(target));
  const int runEvent = runs->FindColumn("Code_evenement"), runCode = runs->FindColumn("Code_coureur"),
            runNumber = runs->FindColumn("Code_manche");
  const int entryCode = resultat->FindColumn("Code_coureur"), entryBib = resultat->FindColumn("Dossard");
  const int targetCode = targets->FindColumn("Code_coureur"), targetBib = targets->FindColumn("Dossard");
  if (std::min({runEvent, runCode, runNumber, entryCode, entryBib, targetCode, targetBib}) < 0) return false;

  // Keyed lookups: the first source entry of a code, the first target entry of a bib.
  std::unordered_map<std::string, int> sourceOf, targetOfBib;
  for (int r = 0; r < resultat->GetNbRows(); ++r) sourceOf.emplace(resultat->GetStringAt(entryCode, r).str(), r);
  // An entry without a bib is no one's match: its empty text would pair it
  // with the first target entry without one.
  for (int r = 0; r < targets->GetNbRows(); ++r) {
    const CString bib = targets->GetStringAt(targetBib, r);
    if (!bib.IsEmpty()) targetOfBib.emplace(bib.str(), r);
  }

  // Each target competitor and the source competitor whose run and entry
  // it takes: a later row of the same target takes the place, as a second
  // save would.
  std::vector<std::pair<CString, CString>> taken;
  std::unordered_map<std::string, size_t> takenOf;
  for (int r = 0; r < runs->GetNbRows(); ++r) {
    const CString from = runs->GetStringAt(runCode, r);
    auto entry = sourceOf.find(from.str());
    if (entry == sourceOf.end()) continue;
    auto other = targetOfBib.find(resultat->GetStringAt(entryBib, entry->second).str());
    if (other == targetOfBib.end()) continue;
    const CString code = targets->GetStringAt(targetCode, other->second);
    runs->SetLongAt(runEvent, r, target);
    runs->SetLongAt(runNumber, r, destinationRun);
    runs->SetStringAt(runCode, r, code);
    auto known = takenOf.emplace(code.str(), taken.size());
    if (known.second)
      taken.emplace_back(code, from);
    else
      taken[known.first->second].second = from;
  }
  // A row that would take its own place stays as it is: deleted first, it
  // would leave nothing to copy.
  if (source == target && sourceRun == destinationRun)
    taken.erase(std::remove_if(taken.begin(), taken.end(), [](const auto& t) { return t.first == t.second; }),
                taken.end());
  if (taken.empty()) return true;

  // The pairs in a temporary table; the runs and the entries' Critere and
  // Medaille copied inside the database through it, as the rows are.
  int width = 1;
  for (const auto& [to, from] : taken) width = std::max({width, to.GetLength(), from.GetLength()});
  auto pairs = std::make_shared<CSqlTable>("Dossards");
  for (const char* name : {"Code_coureur", "Source"}) pairs->AddColumn(new CSqlField(new CSqlChar(width), name));
  CSqlRecord& pair = pairs->GetRecord();
  for (const auto& [to, from] : taken) {
    pair.SetString("Code_coureur", to);
    pair.SetString("Source", from);
    pairs->AddRow(&pair);
  }
  const bool sqlite = engine->GetKind() == SqlEngineSqlite;
  const bool mysql = engine->GetKind() == SqlEngineMysql;
  const CString t = Int(target), s = Int(source);
  SqlWrites writes;
  writes.Add("Select Code_coureur, Code_coureur As Source Into #Dossards From Resultat Where 1 = 0");
  // SQLite binds each row to one prepared insert, a server takes many rows a statement.
  if (sqlite)
    writes.AddRows("Insert Into #Dossards (Code_coureur, Source) Values (?, ?)", pairs);
  else
    writes.AddInsertRows("Insert Into #Dossards (Code_coureur, Source)", pairs);
  const CString run = "Code_evenement = " + t + " And Code_manche = " + Int(destinationRun);
  // A MySQL server reads the pairs once, joined, where a subquery could be
  // run again for every row.
  writes.Add(sqlite ? "Delete From Resultat_Manche Where " + run +
                          " And Code_coureur In (Select Code_coureur From #Dossards)"
                    : "Delete d From Resultat_Manche d Join #Dossards x On d.Code_coureur = x.Code_coureur Where d." +
                          run);
  if (!writes.Run(engine)) return false;
  if (!base->CopyTableRows("Resultat_Manche",
                           "Resultat_Manche.Code_evenement = " + s + " And Resultat_Manche.Code_manche = " +
                               Int(sourceRun),
                           {{"Code_evenement", t}, {"Code_coureur", "x.Code_coureur"}, {"Code_manche", Int(destinationRun)}},
                           "#Dossards x Join Resultat_Manche On Resultat_Manche.Code_coureur = x.Source"))
    return false;
  // MySQL updates a join; the others read the rows of a From.
  const CString entries = "Resultat e On e.Code_evenement = " + s + " And e.Code_coureur = x.Source";
  return engine->Execute(
      mysql ? "Update Resultat r Join #Dossards x On r.Code_evenement = " + t +
                  " And r.Code_coureur = x.Code_coureur Join " + entries +
                  " Set r.Critere = e.Critere, r.Medaille = e.Medaille"
            : "Update Resultat Set Critere = e.Critere, Medaille = e.Medaille From #Dossards x Join " + entries +
                  " Where Resultat.Code_evenement = " + t + " And Resultat.Code_coureur = x.Code_coureur");
}

int RunMerge(CBase* base, CWnd* parent, int target, const MergeRequest& request) {
  CSqlTable* epreuves = base ? base->GetTable("Epreuve") : nullptr;
  if (!epreuves || request.choice < 6 || request.choice > 11) return -1;
  // What the merge writes is worked out from what it reads: see SqlRun.
  SqlRun run(base->GetEngine());
  const int targetRuns = epreuves->GetNbRows() > 0 ? epreuves->GetLong("Nombre_de_manche", 0) : 0;
  const int typed = std::atoi(request.course);
  if (!base->LoadEpreuve(typed, 1)) {
    // A read that failed says nothing of the number typed.
    if (run.Failed()) return JobTransaction(base, parent, "Fusion", kCaption).Fail(), -1;
    JobMessage(parent, "Le numéro de course indiqué "_w + request.course + " est incorrect ! ", kCaption,
               MB_OK | MB_ICONEXCLAMATION);
    return -1;
  }
  const int source = std::atoi(RecordText(epreuves->GetRecord(), "Code_evenement"));
  const int sourceRuns = std::atoi(RecordText(epreuves->GetRecord(), "Nombre_de_manche"));
  const int choice = request.choice;

  // The entries are chosen before anything is written.
  std::vector<CString> lists;
  if ((choice == 8 || choice == 9 || choice == 10) && !ChooseConcurrents(base, parent, source, lists)) return -1;

  JobTransaction transaction(base, parent, "Fusion", kCaption);
  if (!transaction.Begin()) return -1;
  const int rs = request.sourceRun, rd = request.destinationRun;
  const int ps = request.sourceInter, pd = request.destinationInter;
  bool ok = true;
  switch (choice) {
    case 6: ok = ImportEntete(base, source, target); break;
    case 7: ok = ImportOuvreurs(base, target, source); break;
    case 8:
    case 9:
    case 10:
      ok = ImportConcurrents(base, source, target, lists, request.updateCategories, request.updatePoints);
      if (ok && choice == 9) {
        // Every run onto itself at once: one statement of each kind for them all.
        const std::pair<CString, CString> runs{"Code_manche", "Between 1 And " + Int(sourceRuns)};
        ok = sourceRuns < 1 || ReplaceByCopy(base, {"Resultat_Manche", {{"Code_evenement", Int(target)}}, "", runs},
                                             {"Resultat_Manche", {{"Code_evenement", Int(source)}}, "", runs});
        ok = ok && base->CopyTableEvenement("Resultat_Chrono", source, target);
        for (const char* table : {"Resultat_Saut", "Resultat_Notation", "Resultat_Qualif", "Resultat_Parallele"})
          ok = ok && CopyTableResultats(base, target, table, source);
        if (ok && targetRuns < sourceRuns) ok = RaiseRuns(base, target, sourceRuns);
      }
      if (ok && choice == 10) {
        const int kinds = request.sourceKind * 10 + request.destinationKind;
        switch (kinds) {
          case 20: ok = CopyResultatsManche(base, target, rd, source, rs); break;
          case 21: ok = CopyMancheToInter(base, rs, source, target, rd, pd); break;
          case 0: ok = CopyTempsTotalToManche(base, source, target, rd); break;
          case 10: ok = CopyMeilleurTempsToManche(base, source, target, rd); break;
          case 30: ok = CopyInterToManche(base, rs, source, target, ps, rd); break;
          case 31: ok = CopyInterToInter(base, rs, source, target, ps, rd, pd); break;
          default: break;
        }
        const bool perRun = request.destinationKind == 0 && request.sourceKind <= 2;
        if (ok && perRun && targetRuns < rd) ok = RaiseRuns(base, target, rd);
      }
      break;
    case 11:
      ok = rs == 9999 ? ImportResultatsQualif(base, target, source)
                      : ImportTempsMancheParDossard(base, rs, source, target, rd);
      break;
  }
  if (!ok) return transaction.Fail(), -1;
  return transaction.Commit() ? 1 : -1;
}
