/*
 * Hands out provisional competitor codes and renames codes within one event, singly or many pairs
 * at a time. Both renames check the new code against Resultat, then update the columns listed by
 * RenamedColumns, in that order. Engines other than the cloud run the updates as a single unit; on
 * the cloud they run one after the other, and the labels of the columns already written are kept
 * so that CodeRename::Message can report a partial change.
 */
#include "competitors/CompetitorCodes.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "frame/Base.h"
#include "frame/Counters.h"
#include "frame/SharedHelpers.h"
#include "platform/cp1252.h"
#include "results/WriteBack.h"
#include "sql/SqlData.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"

namespace {

CString Int(long long n) {
  CString text;
  text.Format("%lld", n);
  return text;
}

CString Quoted(const CString& text) { return "'" + SqlEscapeQuotes(text) + "'"; }

// Whether the event has a Resultat row of the code; false also when the
// question could not be asked (`asked` tells).
bool CodeInEvent(CSqlEngine* engine, int event, const CString& code, bool& asked) {
  // A count query answers with exactly one row, so a null table or another row count means the
  // question failed, not that the code is free. Callers must look at `asked` before relying on a
  // false result.
  std::unique_ptr<CSqlTable> found(engine->SelectTable("Select Count(*) Nb From Resultat Where Code_evenement = " +
                                                       Int(event) + " And Code_coureur = " + Quoted(code)));
  asked = found && found->GetNbRows() == 1;
  return asked && found->GetLongAt(0, 0) > 0;
}

// Where a rename writes: Code_coureur of every result table, then the
// duels' three columns of their two competitors; each with the name a
// partial write reports.
struct RenamedColumn {
  CString table;
  const char* column;
  CString label;
};
const std::vector<RenamedColumn>& RenamedColumns();

}  // namespace

// The order counts: it is the order of the updates, and so of the tables named when a rename stops
// midway. Resultat comes first.
const std::vector<const char*>& CompetitorResultTables() {
  static const std::vector<const char*> tables = {"Resultat",          "Resultat_Manche", "Resultat_Inter",
                                                  "Resultat_Saut",     "Resultat_Notation", "Resultat_Equipe",
                                                  "Resultat_Adresse",  "Resultat_Qualif"};
  return tables;
}

namespace {

// The position in this list ties a statement to its label: RenameStatements walks it to build the
// updates, and RenameCompetitorCodes looks up the label of statement k at index k.
const std::vector<RenamedColumn>& RenamedColumns() {
  static const std::vector<RenamedColumn> columns = [] {
    std::vector<RenamedColumn> all;
    for (const char* table : CompetitorResultTables()) all.push_back({table, "Code_coureur", table});
    for (const char* column : {"Code_coureur", "Code_coureur1", "Code_coureur2"})
      all.push_back({"Resultat_Parallele", column, CString("Resultat_Parallele.") + column});
    return all;
  }();
  return columns;
}

}  // namespace

// Adds the base's next counter to the volume's number: prefix "X", counter 12 and volume number
// 1000 give "X1012". The sum is made in 64 bits so that it can't overflow an int. A counter of
// zero or less gives an empty code, which callers must check for.
CString NewProvisionalCode(CBase& base, const char* prefix) {
  const int counter = base.NewCompteur();
  if (counter <= 0) return CString();
  const long long number = static_cast<long long>(counter) + static_cast<long long>(GetVolumeIdNumber());
  return CString(prefix) + Int(number);
}

// Takes the counters in one request and makes one code for each counter received, so the size of
// the result follows what NewCompteurs returned, not `count` itself.
std::vector<CString> NewProvisionalCodes(CBase& base, const char* prefix, int count) {
  std::vector<CString> codes;
  for (int counter : NewCompteurs(base, count))
    codes.push_back(CString(prefix) + Int(static_cast<long long>(counter) + static_cast<long long>(GetVolumeIdNumber())));
  return codes;
}

CString CodeRename::Message(const CString& newCode) const {
  if (outcome == Taken)
    return "Code Coureur "_w + newCode + " déjà présent ! \nModification Impossible ..."_w;
  if (outcome == Renamed) return CString();
  // With no table recorded as written, the event is reported as untouched; otherwise the message
  // names the tables that already carry the new code.
  if (written.empty()) return "Changement de code impossible : rien n'a été modifié ! "_w;
  CString tables;
  for (const CString& t : written) tables += (tables.IsEmpty() ? "" : ", ") + t;
  return "Changement de code interrompu : seules les tables "_w + tables + " ont été modifiées ! "_w;
}

// Renames one code. A null engine or an empty new code returns before any query, and an unchanged
// code counts as renamed without a write.
CodeRename RenameCompetitorCode(CSqlEngine* engine, int event, const CString& oldCode, const CString& newCode,
                                const CString& resultatUpdate) {
  CodeRename result;
  if (!engine || newCode.IsEmpty()) return result;
  if (newCode == oldCode) {
    result.outcome = CodeRename::Renamed;
    return result;
  }
  bool asked = false;
  if (CodeInEvent(engine, event, newCode, asked)) {
    result.outcome = CodeRename::Taken;
    return result;
  }
  // Without an answer the new code might already be in use, so nothing is written.
  if (!asked) return result;

  std::vector<CString> statements;
  std::vector<CString> tables;
  for (const RenamedColumn& c : RenamedColumns()) {
    const bool resultat = c.table == "Resultat";
    // The caller's statement replaces the generated one for Resultat only, so it has to set
    // Code_coureur itself along with its other columns.
    statements.push_back(resultat && !resultatUpdate.IsEmpty()
                             ? resultatUpdate
                             : "Update " + c.table + " Set " + c.column + " = " + Quoted(newCode) +
                                   " Where Code_evenement = " + Int(event) + " And " + c.column + " = " +
                                   Quoted(oldCode));
    tables.push_back(c.label);
  }

  // A failure here leaves `written` empty, which Message reads as nothing modified.
  if (engine->GetKind() != SqlEngineCloud) {
    if (ExecuteAllOrNothing(engine, statements)) result.outcome = CodeRename::Renamed;
    return result;
  }
  // If the third statement fails, `written` holds the labels of the first two, Resultat and
  // Resultat_Manche.
  for (size_t i = 0; i < statements.size(); ++i) {
    if (!engine->Execute(statements[i])) return result;
    result.written.push_back(tables[i]);
  }
  result.outcome = CodeRename::Renamed;
  return result;
}

namespace {

// Bounds the length of the SQL text: 450 pairs are renamed in parts of 200, 200 and 50.
constexpr size_t kRenamesPerStatement = 200;

CString QuotedList(const std::vector<CString>& codes, size_t from, size_t to) {
  CString list;
  for (size_t i = from; i < to; ++i) list += (i > from ? "," : "") + Quoted(codes[i]);
  return list;
}

// The event's Resultat codes among the given ones; false when a select failed.
bool CodesInEvent(CSqlEngine* engine, int event, const std::vector<CString>& codes, std::set<std::string>& found) {
  // The caller passes two codes per pair, so 150 pairs make 300 codes and two selects.
  for (size_t from = 0; from < codes.size(); from += kRenamesPerStatement) {
    const size_t to = std::min(codes.size(), from + kRenamesPerStatement);
    std::unique_ptr<CSqlTable> rows(engine->SelectTable("Select Code_coureur From Resultat Where Code_evenement = " +
                                                        Int(event) + " And Code_coureur In (" +
                                                        QuotedList(codes, from, to) + ")"));
    if (!rows) return false;
    for (int r = 0; r < rows->GetNbRows(); ++r) found.insert(rows->GetStringAt(0, r).GetString());
  }
  return true;
}

// The statements that rename the pairs [from, to) in every result table.
std::vector<CString> RenameStatements(int event, const std::vector<CString>& olds, const std::vector<CString>& news,
                                      size_t from, size_t to) {
  // For A to B and C to D this gives "Case column When 'A' Then 'B' When 'C' Then 'D' End",
  // limited to rows whose code is in ('A','C'). That limit is essential: a Case without Else
  // yields null, which would wipe the code of every other competitor.
  auto renameIn = [&](const CString& table, const char* column) {
    CString cases;
    for (size_t i = from; i < to; ++i) cases += " When " + Quoted(olds[i]) + " Then " + Quoted(news[i]);
    return "Update " + table + " Set " + column + " = Case " + column + cases + " End Where Code_evenement = " +
           Int(event) + " And " + column + " In (" + QuotedList(olds, from, to) + ")";
  };
  std::vector<CString> statements;
  for (const RenamedColumn& c : RenamedColumns()) statements.push_back(renameIn(c.table, c.column));
  return statements;
}

}  // namespace

// Result i belongs to pair i. The pairs are first checked in memory, in their given order, and
// only then written; `alsoWrite` receives the indexes of the accepted pairs and returns the writes
// that go with them.
std::vector<CodeRename> RenameCompetitorCodes(CSqlEngine* engine, int event,
                                              const std::vector<std::pair<CString, CString>>& renames,
                                              const RenameAlsoWrites& alsoWrite) {
  std::vector<CodeRename> results(renames.size());
  if (!engine) return results;
  std::vector<CString> asked;
  for (const auto& [oldCode, newCode] : renames) {
    asked.push_back(oldCode);
    asked.push_back(newCode);
  }
  std::set<std::string> inEvent;
  if (!CodesInEvent(engine, event, asked, inEvent)) return results;

  // Each pair as if the earlier ones were done.
  std::vector<size_t> planned, accepted;
  std::vector<CString> olds, news;
  std::set<std::string> plannedOlds, plannedNews;
  bool chained = false;
  for (size_t i = 0; i < renames.size(); ++i) {
    const auto& [oldCode, newCode] = renames[i];
    if (newCode.IsEmpty()) continue;
    // An unchanged code needs no update but stays accepted, so `alsoWrite` still hears of it.
    if (newCode == oldCode) {
      accepted.push_back(i);
      continue;
    }
    if (inEvent.count(newCode.GetString())) {
      results[i].outcome = CodeRename::Taken;
      continue;
    }
    // Keeps the set as it would stand after this pair. With A and B in the event, A to C followed
    // by B to A is accepted, because A has been given up; in the reverse order B to A is refused
    // as taken.
    inEvent.erase(oldCode.GetString());
    inEvent.insert(newCode.GetString());
    // True when a pair takes a code given up earlier (A to C, then B to A) or renames a code just
    // given (A to B, then B to C).
    chained = chained || plannedOlds.count(newCode.GetString()) > 0 || plannedNews.count(oldCode.GetString()) > 0;
    plannedOlds.insert(oldCode.GetString());
    plannedNews.insert(newCode.GetString());
    planned.push_back(i);
    accepted.push_back(i);
    olds.push_back(oldCode);
    news.push_back(newCode);
  }
  // Called before any rename is executed. The chained path calls it again with the pairs that went
  // through, so the callback must bear two calls.
  const SqlWrites also = alsoWrite && !accepted.empty() ? alsoWrite(accepted) : SqlWrites();
  auto judge = [&](bool ok) {
    for (size_t i : accepted) results[i].outcome = ok ? CodeRename::Renamed : CodeRename::Failed;
  };
  // A code that one pair gives up and another takes would meet within one
  // statement, which reads every row as it was: such renames go one by one,
  // then the writes that go with them.
  if (chained) {
    for (size_t i : planned) results[i] = RenameCompetitorCode(engine, event, renames[i].first, renames[i].second);
    std::vector<size_t> done;
    for (size_t i : accepted)
      if (results[i].outcome == CodeRename::Renamed || renames[i].first == renames[i].second) done.push_back(i);
    // From here `judge` reaches only the pairs that went through; the others keep the outcome of
    // their own rename.
    accepted = done;
    if (!alsoWrite || accepted.empty()) {
      judge(true);
      return results;
    }
    const bool ok = ExecuteAllOrNothing(engine, alsoWrite(accepted));
    for (size_t i : accepted) {
      if (ok || renames[i].first == renames[i].second) continue;
      for (const RenamedColumn& c : RenamedColumns()) results[i].written.push_back(c.label);
    }
    judge(ok);
    return results;
  }

  if (engine->GetKind() != SqlEngineCloud) {
    SqlWrites writes;
    for (size_t from = 0; from < planned.size(); from += kRenamesPerStatement)
      writes.Add(SqlWrites(
          RenameStatements(event, olds, news, from, std::min(planned.size(), from + kRenamesPerStatement))));
    writes.Add(also);
    // Every part and the accompanying writes succeed or fail together, so one verdict fits all
    // accepted pairs. With nothing to write, they count as renamed.
    judge(writes.IsEmpty() || ExecuteAllOrNothing(engine, writes));
    return results;
  }
  // Without a transaction: a few hundred pairs at a time; the pairs of the
  // part that failed are told what was written, those after it nothing.
  for (size_t from = 0; from < planned.size(); from += kRenamesPerStatement) {
    const size_t to = std::min(planned.size(), from + kRenamesPerStatement);
    const std::vector<CString> statements = RenameStatements(event, olds, news, from, to);
    std::vector<CString> written;
    for (size_t k = 0; k < statements.size(); ++k) {
      if (!engine->Execute(statements[k])) {
        // With 450 pairs and a failure in the second part, pairs 200 to 399 get the labels written
        // so far, 400 to 449 are failed with none, and 0 to 199 are renamed.
        for (size_t i = from; i < to; ++i) results[planned[i]].written = written;
        for (size_t i = to; i < planned.size(); ++i) results[planned[i]].outcome = CodeRename::Failed;
        for (size_t i = 0; i < from; ++i) results[planned[i]].outcome = CodeRename::Renamed;
        // An unchanged code needed nothing, unless writes went with it.
        for (size_t i : accepted)
          if (renames[i].first == renames[i].second)
            results[i].outcome = alsoWrite ? CodeRename::Failed : CodeRename::Renamed;
        return results;
      }
      written.push_back(RenamedColumns()[k].label);
    }
  }
  // Reached only once every part has gone through. If these writes fail, the renames remain, so
  // each changed pair lists all the columns while an unchanged one lists none.
  const bool ok = also.IsEmpty() || also.Run(engine);
  for (size_t i : accepted) {
    if (ok || renames[i].first == renames[i].second) continue;
    for (const RenamedColumn& c : RenamedColumns()) results[i].written.push_back(c.label);
  }
  judge(ok);
  return results;
}
