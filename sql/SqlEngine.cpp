/*
 * Builds the table-level operations out of the primitives a back end supplies: Execute, Insert,
 * Select and the cursor calls. Writes carry a table row through the table's record into SQL text;
 * reads go the other way, with Foreach filling the record and AddRow storing it as a row. Beside
 * this it keeps the state of a run: the outermost BeginRun clears it, failures and shown boxes are
 * noted in it, and RefuseWritesOfFailedRun consults it before a job writes.
 */
#include "sql/SqlEngine.h"

#include "platform/UserInterface.h"
#include "platform/cp1252.h"
#include "sql/SqlBase.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

CSqlEngine::CSqlEngine(const char* connectionName) : m_connectionName(connectionName) {}

CSqlEngine::~CSqlEngine() = default;

void CSqlEngine::BeginRun() {
  // A nested run returns here with the flags untouched, so a failure seen by the outer run still
  // counts inside and after the inner one.
  if (m_runDepth++ > 0) return;
  m_runFailed = false;
  m_runSaid = false;
  m_runError.Empty();
}

void CSqlEngine::EndRun() {
  if (m_runDepth > 0) --m_runDepth;
}

void CSqlEngine::NoteFailure() {
  // The first failure is kept, so the errors that follow from it do not replace its text. The
  // error text must be set before this call, as it is copied below.
  if (m_runDepth == 0 || m_runFailed || GetTransactionCount(false) > 0) return;
  m_runFailed = true;
  m_runError = m_errorText;
}

bool CSqlEngine::RefuseWritesOfFailedRun() {
  if (!HasRunFailed()) return false;
  m_errorText = "Une requête de la base a échoué avant les écritures du traitement : elles sont refusées !"_w;
  // The run's own copy of the failure text is what lets the line above overwrite m_errorText
  // without losing the cause.
  m_errorText += "\n" + m_runError;
  return true;
}

void CSqlEngine::FailureSaid() {
  if (m_runDepth > 0) m_runSaid = true;
}

void CSqlEngine::ShowError(const CString& text, unsigned type) {
  AfxMessageBox(text, type);
  if (m_runDepth > 0) m_runSaid = true;
}

void CSqlEngine::BeginBatch() {}
bool CSqlEngine::EndBatch() { return true; }

CString CSqlEngine::ComposeMessage(const char* context, const char* message, const char* statement) {
  CString text;
  for (const char* part : {context, message, statement}) {
    if (part && *part) {
      text += part;
      text += "\n";
    }
  }
  return text;
}

const char* CSqlEngine::TransactionLostText() {
  return "La transaction a été annulée par la base de données : aucune de ses modifications n'est "
         "enregistrée !"_w;
}

const char* CSqlEngine::RefusedInLostTransactionText() {
  return "Requête non exécutée : la transaction en cours a été annulée par la base de données !"_w;
}

bool CSqlEngine::Save(CSqlTable* table, int row) {
  if (!table || table->GetName().IsEmpty()) return false;
  // A table without key columns makes Exist answer false, so its rows are inserted.
  if (Exist(table, row)) return Update(table, row, -1);
  return InsertRow(table, row);
}

bool CSqlEngine::Exist(CSqlTable* table, int row) {
  if (!table) return false;
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong, "Count"));
  CString where = table->BuildWhereKey(row);
  // BuildWhereKey gives this bare text when the table has no key columns; sent as it is, it would
  // be an incomplete statement.
  if (where == " Where ") return false;
  CString sql = "Select count(*) From " + table->GetName() + " " + where;
  Select(sql, &record, nullptr);
  return record.GetValueAt(0)->GetLong() > 0;
}

bool CSqlEngine::Update(CSqlTable* table, int row, int fieldCount) {
  if (!table || table->GetName().IsEmpty()) return false;
  // The Set list is built from the record, so a stored row is loaded there first. A negative row
  // takes the record as the caller filled it, for the values and the key alike.
  if (row >= 0) table->LoadRow(row);
  CString sql = BuildUpdateSql(table->GetRecord(), table->GetName(), fieldCount, false) + " " +
                table->BuildWhereKey(row);
  return Execute(sql, nullptr);
}

bool CSqlEngine::InsertRow(CSqlTable* table, int row) {
  if (!table || table->GetName().IsEmpty()) return false;
  if (row >= 0) table->LoadRow(row);
  // Passing false here and to Insert leaves the null fields out of both lists, which keeps them
  // aligned: Id 5, Name null, City 'Lyon' gives (Id,City) and (5,'Lyon').
  CString head = BuildInsertHead(table->GetName(), table->GetRecord(), false);
  return Insert(head, &table->GetRecord(), nullptr, false);
}

CSqlTable* CSqlEngine::SelectTable(const char* sql, int option) {
  auto* table = new CSqlTable;
  CSqlRecord& record = table->GetRecord();
  // The fields are built in the new table's own record, which is how the table gets its columns.
  int cursor = OpenCursorRecord(sql, &record, option);
  if (cursor < 0) {
    delete table;
    return nullptr;
  }
  while (Foreach(cursor)) table->AddRow(nullptr, table->GetNbRows());
  CloseCursor(cursor);
  return table;
}

int CSqlEngine::SelectInto(CSqlTable* table, const char* sql, bool clear, int rowLimit, int option) {
  if (clear) table->RemoveAllRows();
  if (rowLimit == 0) return 0;
  int cursor = OpenCursor(sql, &table->GetRecord(), option);
  if (cursor < 0) return 0;
  int count = 0;
  while (Foreach(cursor)) {
    ++count;
    // The extra row is counted but not stored: with a limit of 10 and 11 rows or more, the table
    // gets 10 and the result is 11.
    if (rowLimit >= 0 && count > rowLimit) break;
    table->AddRow(nullptr, table->GetNbRows());
  }
  CloseCursor(cursor);
  // A table read whole keeps no room for rows that will not come; one
  // read in parts keeps it for the parts to come.
  if (clear) table->GetRows().Fit();
  return count;
}

int CSqlEngine::SelectIntoInKeyOrder(CSqlTable* table, const CString& from, const char* key, const char* order,
                                     int option) {
  table->RemoveAllRows();
  const int keyColumn = table->GetRecord().Find(key);
  // Without the key among the table's columns the rows could not be matched to the ordered keys,
  // so the database orders the whole rows.
  if (keyColumn < 0) return SelectInto(table, "Select * " + from + " Order By " + order, true, -1, option);
  // The keys in the engine's order, end to end.
  std::string keys;
  // Offsets, not pointers, because the key text may move in memory as it grows; views into it are
  // made once it is complete.
  std::vector<size_t> starts;
  CSqlRecord keyRecord;
  keyRecord.AddField(new CSqlField(*table->GetRecord().GetField(keyColumn)));
  const int cursor = OpenCursor(CString("Select ") + key + " " + from + " Order By " + order, &keyRecord, option);
  if (cursor >= 0) {
    while (Foreach(cursor)) {
      starts.push_back(keys.size());
      keys += keyRecord.GetStringAt(0).GetString();
      // The terminator ends each key, so that a view built from its start alone stops there.
      keys += '\0';
    }
    CloseCursor(cursor);
  }
  table->GetRows().Reserve(static_cast<int>(starts.size()));
  // The table is not cleared again, since the room for these rows has just been reserved.
  const int read = SelectInto(table, "Select * " + from, false, -1, option);
  table->GetRows().Fit();
  std::unordered_map<std::string_view, int> place;
  place.reserve(starts.size());
  // For a duplicate key emplace keeps the first place.
  for (size_t k = 0; k < starts.size(); ++k) place.emplace(std::string_view(keys.data() + starts[k]), static_cast<int>(k));
  const int n = table->GetNbRows();
  std::vector<int> rank(n);
  for (int r = 0; r < n; ++r) {
    const CString text = table->GetStringAt(keyColumn, r);
    const auto found = place.find(std::string_view(text.GetString()));
    // A row whose key was not read ranks after all known ones, in reading order. Keys B, A, C and
    // rows A, B, D, C give ranks 1, 0, 5, 2, hence B, A, C, D. If the key cursor did not open, the
    // rows stay as they were read.
    rank[r] = found == place.end() ? static_cast<int>(starts.size()) + r : found->second;
  }
  std::vector<int> rows(n);
  std::iota(rows.begin(), rows.end(), 0);
  std::stable_sort(rows.begin(), rows.end(), [&rank](int a, int b) { return rank[a] < rank[b]; });
  table->ReorderRows(rows);
  return read;
}

// The qualified name runs the loop of this class even when an engine overrides InsertRows, so an
// override that calls BulkInsert does not come back to itself.
bool CSqlEngine::BulkInsert(const char* head, CSqlTable* table) { return CSqlEngine::InsertRows(head, table); }

bool CSqlEngine::InsertAll(CSqlTable* table) {
  if (!table) return false;
  // Each row gets its own head here, so the null columns may differ from row to row, unlike in
  // InsertRows.
  for (int r = 0; r < table->GetNbRows(); ++r)
    if (!InsertRow(table, r)) return false;
  return true;
}

bool CSqlEngine::InsertRows(const char* head, CSqlTable* table) {
  if (!table) return false;
  for (int r = 0; r < table->GetNbRows(); ++r) {
    table->LoadRow(r);
    if (!Insert(head, &table->GetRecord(), nullptr, false)) return false;
  }
  return true;
}

bool CSqlEngine::SaveAll(CSqlTable* table) {
  if (!table) return false;
  for (int r = 0; r < table->GetNbRows(); ++r)
    if (!Save(table, r)) return false;
  return true;
}

namespace {

// The statement's text around its "?" marks (a mark between quotes is text).
std::vector<CString> SplitAtMarks(const char* sql) {
  // Starting with one part means there is one more part than marks: "A=? And B='?'" gives "A=" and
  // " And B='?'".
  std::vector<CString> parts(1);
  char quote = 0;
  for (const char* c = sql ? sql : ""; *c; ++c) {
    if (quote) {
      // A doubled quote closes and reopens at once, so the text after it still counts as quoted.
      if (*c == quote) quote = 0;
    } else if (*c == '\'' || *c == '"' || *c == '`') {
      quote = *c;
    } else if (*c == '?') {
      parts.emplace_back();
      continue;
    }
    parts.back() += *c;
  }
  return parts;
}

}  // namespace

bool CSqlEngine::ExecuteRows(const char* sql, CSqlTable* values) {
  if (!values) return false;
  const std::vector<CString> parts = SplitAtMarks(sql);
  const int marks = static_cast<int>(parts.size()) - 1;
  CString statement, literal;
  for (int r = 0; r < values->GetNbRows(); ++r) {
    statement = parts[0];
    for (int m = 0; m < marks; ++m) {
      // A mark beyond the table's last column is written as null.
      const CSqlData* value = m < values->GetNbColumns() ? values->GetValueAt(m, r) : nullptr;
      if (value)
        value->FormatSql(literal);
      else
        literal = "null";
      statement += literal;
      statement += parts[m + 1];
    }
    if (!Execute(statement)) return false;
  }
  return true;
}

bool CSqlEngine::SetIdentityInsert(CSqlTable*, bool) { return true; }

const CSqlCollation* CSqlEngine::GetTextCollation() { return nullptr; }

void CSqlEngine::UpdatePrimaryKeys(CSqlBase* base) {
  for (int i = 0; i < base->GetSize(); ++i) base->GetTableAt(i)->SetKeyColumnsFromFlags();
}
