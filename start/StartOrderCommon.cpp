/*
 * Finds which competitors already have a row of a run, and turns new column values into grouped
 * SQL for that run. RunRowCodes fills the set that RunRowWrites takes to choose between update and
 * insert, so the set must be read before the statements are built. CodeLists cuts a list of codes
 * into conditions by the same group size.
 */
#include "start/StartOrderCommon.h"

#include <algorithm>

#include "platform/DataFormat.h"
#include "results/WriteBack.h"
#include "sql/SqlData.h"
#include "sql/SqlField.h"
#include "sql/SqlText.h"

namespace start_order {

namespace {
// Long enough to spare round trips, short enough for any server's limit.
constexpr size_t kPerStatement = 250;
}  // namespace

bool RunRowCodes(CSqlEngine* engine, const CString& event, int run, std::unordered_set<std::string>& codes) {
  CSqlTable rows;
  rows.AddColumn(new CSqlField(new CSqlChar(20), "Code_coureur"));
  // The event goes into the SQL unquoted, so it has to be the text of a number.
  if (!ReadRows(engine, rows, "Select Code_coureur From Resultat_Manche Where Code_evenement = " + event +
                                  " And Code_manche = " + FormatInt("%-d", run)))
    return false;
  // Codes are added to what the set already holds, and a refused query leaves it untouched.
  for (int r = 0; r < rows.GetNbRows(); ++r) codes.insert(rows.GetStringAt(0, r).str());
  return true;
}

SqlWrites RunRowWrites(const CSqlEngine* engine, const CString& event, int run, const std::vector<CString>& columns,
                       const std::vector<std::pair<CString, std::vector<CString>>>& values,
                       const std::unordered_set<std::string>& existing) {
  const CString runText = FormatInt("%-d", run);
  CompetitorUpdate update("Resultat_Manche", columns, "Code_evenement = " + event + " And Code_manche = " + runText);
  update.Reserve(values.size());
  // Points into values, which outlives this list, so no row of texts is copied.
  std::vector<const std::pair<CString, std::vector<CString>>*> inserts;
  for (const auto& v : values) {
    // The codes are compared byte for byte: a different case or a trailing space counts as a
    // competitor without a row.
    if (existing.count(v.first.str())) update.Add(v.first, v.second);
    else inserts.push_back(&v);
  }
  SqlWrites statements = update.Writes(engine);
  CString head = "Insert Into Resultat_Manche (Code_evenement, Code_coureur, Code_manche";
  for (const CString& c : columns) head += ", " + c;
  head += ") Values ";
  // 600 inserts give statements of 250, 250 and 100 rows; with none the loop is skipped, so no
  // statement ends on an empty Values list.
  for (size_t first = 0; first < inserts.size(); first += kPerStatement) {
    CString sql = head;
    for (size_t i = first; i < std::min(inserts.size(), first + kPerStatement); ++i) {
      sql += (i > first ? ", (" : "(") + event + ", '" + SqlEscapeQuotes(inserts[i]->first) + "', " + runText;
      // The values go in as they are, so the caller has already quoted them and put them in the
      // order of columns.
      for (const CString& value : inserts[i]->second) sql += ", " + value;
      sql += ")";
    }
    statements.Add(sql);
  }
  return statements;
}

std::vector<CString> CodeLists(const std::vector<CString>& codes) {
  std::vector<CString> lists;
  // No codes give no condition at all, never an empty "In ()", which some databases refuse.
  for (size_t first = 0; first < codes.size(); first += kPerStatement) {
    CString list = "Code_coureur In (";
    for (size_t i = first; i < std::min(codes.size(), first + kPerStatement); ++i)
      list += (i > first ? ", '" : "'") + SqlEscapeQuotes(codes[i]) + "'";
    lists.push_back(list + ")");
  }
  return lists;
}

}  // namespace start_order
