/*
 * Runs the SQL engine over HTTP: statements become queued commands, one POST carries the queue to
 * the service, and the JSON reply is read into the callers' records, tables and schema. Queue
 * sends a command at once, or only stores it while a batch is open, until EndBatch sends them
 * together. Cursors cannot wait, so SendNow flushes the open batch with them, and Foreach then
 * walks rows already held in memory. Connect must come first, since it stores the host, the path
 * and the session number that each request carries. Targets handed to a queued command must live
 * until its reply is read.
 */
#include "sql/cloud/SqlCloud.h"

#include <cjson/cJSON.h>

#include <memory>

#include "platform/UserInterface.h"
#include "platform/Utf8Text.h"
#include "platform/net/HttpClient.h"
#include "sql/SqlBase.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"
#include "sql/mysql/MySqlDialect.h"

IMPLEMENT_DYNAMIC(CSqlCursorCloud, CObject)

CSqlCursorCloud::~CSqlCursorCloud() { delete m_table; }

namespace {

constexpr int kBulkRows = 25;
// Columns the database can fill without help from the statement. Save, KeptColumns and
// InsertRowRange test these flags to leave such a column out or to write DEFAULT for it.
constexpr int32_t kFilledByDatabase = SqlFieldAutoIncrement | SqlFieldDefaultTimestamp | SqlFieldDefaultDate;

// A key may be known from the table's own list of key columns or only from the field's flag, so
// both are consulted.
bool IsKeyColumn(const CSqlTable* table, int column) {
  const CUIntArray& keys = table->GetKeyColumns();
  for (int k = 0; k < keys.GetSize(); ++k)
    if (keys[k] == static_cast<unsigned>(column)) return true;
  return table->GetColumn(column)->HasFlag(SqlFieldPrimaryKey);
}

}  // namespace

CSqlCloud::CSqlCloud(const char* connectionName) : CSqlEngine(connectionName) { m_kind = SqlEngineCloud; }

CSqlCloud::~CSqlCloud() {
  while (m_cursors.GetSize() > 0) m_cursors.RemoveAt(m_cursors.GetSize() - 1);
  // Commands of a batch still open are dropped here, not sent.
  ClearQueue();
  Close();
}

void CSqlCloud::SetIdentity(const char* user, const char* group, const char* access) {
  m_user = user;
  m_group = group;
  m_access = access;
}

// ------------------------------------------------------------ the request

bool CSqlCloud::SendCommands() {
  // Sends the queue as it stands and leaves it in place, so that GetCommandResults can still read
  // the outcome of each command. Returns true only when every command was answered with success.
  // One failed command does not stop the replies of the others from being read.
  CHttpClient client;
  if (!client.Connect(m_host, "Mozilla/4.0 (compatible; )")) return false;
  CString session;
  session.Format("%-d", m_session);
  client.AddPostArgument("session", session);
  for (int i = 0; i < m_queue.GetSize(); ++i) {
    const CSqlBatch* batch = m_queue[i];
    CString name, value;
    // Commands are numbered from 1 while the queue counts from 0. An execute command "Delete From
    // T Where a=1" at index 0 travels as cmd1 with the value "1|Delete From T Where a|EQ|1"; the
    // type and its bar are added after the escaping, so this bar stays a plain separator.
    name.Format("cmd%d", i + 1);
    value.Format("%-d|", batch->m_type);
    value += EscapeSqlText(AnsiToUtf8Text(batch->m_text));
    client.AddPostArgument(name, value);
  }
  // Cleared before the request, so that a failed transfer or an unreadable reply leaves every
  // command marked as failed.
  for (int i = 0; i < m_queue.GetSize(); ++i) m_queue[i]->m_succeeded = false;
  CString body;
  if (client.Request(m_servicePath + "cloudMain.php"))
    ReadHttpResponse(client, body);
  else
    m_errorText += "CSqlCloud::SendCommands\n" + client.GetError() + "\n";
  client.Close();

  // After a failed request the body is still empty; the parse then gives null, which is not an
  // array, and the failure takes the same way out as a malformed reply. cJSON_Delete accepts that
  // null.
  cJSON* reply = cJSON_ParseWithLength(body.GetString(), body.GetLength());
  if (!cJSON_IsArray(reply)) {
    cJSON_Delete(reply);
    NoteFailure();
    return false;
  }
  bool ok = true;
  const int answers = cJSON_GetArraySize(reply);
  for (int i = 0; i < m_queue.GetSize(); ++i) {
    CSqlBatch* batch = m_queue[i];
    // A reply shorter than the request: the commands without an answer
    // failed, and their targets are left alone.
    const cJSON* object = i < answers ? cJSON_GetArrayItem(reply, i) : nullptr;
    if (!cJSON_IsObject(object)) {
      ok = false;
      continue;
    }
    const cJSON* code = cJSON_GetObjectItem(object, "return");
    // A missing or non-numeric "return" counts as a failure, not as 0.
    const bool succeeded = cJSON_IsNumber(code) && code->valueint == 0;
    batch->m_succeeded = succeeded;
    if (!succeeded) {
      ok = false;
      const CString msg = GetJsonText(object, "msg");
      if (!msg.IsEmpty()) m_errorText += "CSqlCloud::SendCommands\n" + msg + "\n";
    }
    // The members are read whatever the return code. A failed execute without "autoincrement"
    // therefore sets the last number to -1, and a failed select still empties its record.
    switch (batch->m_type) {
      case SqlCloudExecute:
        m_lastAutoincrement = GetJsonInt(object, "autoincrement");
        break;
      case SqlCloudSelect:
        if (batch->m_record) {
          batch->m_record->SetNullAll();
          if (const cJSON* record = cJSON_GetObjectItem(object, "record"))
            ReadJsonRecord(record, batch->m_record);
        }
        break;
      case SqlCloudSelectInto:
        if (batch->m_table) {
          // The rows past the limit are not built only to be removed.
          if (const cJSON* table = cJSON_GetObjectItem(object, "table"))
            ReadJsonRows(table, batch->m_table, batch->m_rowLimit);
          // ReadJsonRows stops at the limit but removes nothing that was there before. With a
          // limit of 10 and a table already holding 12 rows, it adds none and the last 2 are
          // removed here.
          if (batch->m_rowLimit >= 1 && batch->m_table->GetNbRows() > batch->m_rowLimit)
            batch->m_table->RemoveRows(batch->m_rowLimit, batch->m_table->GetNbRows() - batch->m_rowLimit);
        }
        break;
      case SqlCloudSelectTable: {
        const cJSON* table = cJSON_GetObjectItem(object, "table");
        const cJSON* fields = cJSON_GetObjectItem(object, "fields");
        if (batch->m_table && table && fields) {
          // The columns come first: each row is read through the table's record, which has no
          // fields until they are added.
          ReadJsonFields(fields, table, batch->m_table);
          ReadJsonRows(table, batch->m_table);
        }
        break;
      }
      case SqlCloudSchema:
        if (batch->m_base) {
          if (const cJSON* base = cJSON_GetObjectItem(object, "base")) {
            ReadJsonBase(base, batch->m_base);
            // An empty text means that ReadSchema was given no pattern; the primary keys are
            // updated only then.
            if (batch->m_text.IsEmpty()) UpdatePrimaryKeys(batch->m_base);
          }
        }
        break;
      case SqlCloudLogin:
        // Later requests carry this number. Without the member it becomes -1, which Connect treats
        // as not open.
        m_session = GetJsonInt(object, "session");
        break;
      default:
        break;
    }
  }
  cJSON_Delete(reply);
  if (!ok) NoteFailure();
  return ok;
}

// ------------------------------------------------------------ queueing

std::vector<bool> CSqlCloud::GetCommandResults() const {
  // One entry per command, in queue order. The results outlive EndBatch and last until the queue
  // is cleared by the next command, batch or login.
  std::vector<bool> results;
  for (int i = 0; i < m_queue.GetSize(); ++i) results.push_back(m_queue[i]->m_succeeded);
  return results;
}

// In a batch, true means only that the command was stored; its real outcome is known at EndBatch.
// Outside a batch the previous command, kept for its result, is dropped first so that it is not
// sent again.
bool CSqlCloud::Queue(CSqlBatch* batch) {
  if (m_batching) {
    m_queue.Add(batch);
    return true;
  }
  ClearQueue();
  m_queue.Add(batch);
  return SendCommands();
}

bool CSqlCloud::SendNow(CSqlBatch* batch) {
  // A batch's commands go ahead of the cursor's in the same request, so that
  // none is lost and their order is kept.
  if (!m_batching) ClearQueue();
  m_queue.Add(batch);
  SendCommands();
  // The result is that of this command alone: a failure earlier in the batch must not refuse a
  // cursor whose rows arrived. It is read before ClearQueue drops the command.
  const bool succeeded = batch->m_succeeded;
  if (m_batching) {
    // The loop stops short of the last command, the cursor's own, whose failure the caller learns
    // from the return value. The others would be forgotten with the queue, so m_batchFailed
    // carries their failure to EndBatch.
    for (int i = 0; i + 1 < m_queue.GetSize(); ++i)
      if (!m_queue[i]->m_succeeded) m_batchFailed = true;
    // What was sent must not go again at EndBatch.
    ClearQueue();
  }
  return succeeded;
}

// Batches do not nest: a second call drops whatever the first had queued.
void CSqlCloud::BeginBatch() {
  ClearQueue();
  m_batching = true;
  m_batchFailed = false;
}

bool CSqlCloud::EndBatch() {
  // An empty queue needs no request, as when a cursor has already flushed the batch; m_batchFailed
  // then still decides the result.
  bool ok = m_queue.GetSize() == 0 ? true : SendCommands();
  m_batching = false;
  if (m_batchFailed) ok = false;
  m_batchFailed = false;
  return ok;
}

// Applies the changes to the SQL itself; the protocol's escaping follows in SendCommands. The
// login name and the schema pattern are not statements and do not pass through here. A null
// statement becomes an empty one.
CString CSqlCloud::Prepare(const char* sql) {
  CString text(sql ? sql : "");
  RewriteMySqlDialect(this, text);
  // The service's MySQL reads backslashes in texts as escapes.
  DoubleMySqlBackslashes(text);
  return text;
}

bool CSqlCloud::Execute(const char* sql, const char* context) {
  return Queue(new CSqlBatch(SqlCloudExecute, Prepare(sql)));
}

bool CSqlCloud::Select(const char* sql, CSqlRecord* record, const char* context) {
  return Queue(new CSqlBatch(Prepare(sql), record));
}

int CSqlCloud::SelectInto(CSqlTable* table, const char* sql, bool clear, int rowLimit, int option) {
  if (clear) table->RemoveAllRows();
  // A limit of 0 asks for no rows, so nothing is sent, though the table has been cleared if
  // requested.
  if (rowLimit == 0) return 0;
  const bool ok = Queue(new CSqlBatch(SqlCloudSelectInto, Prepare(sql), table, rowLimit < 0 ? -1 : rowLimit));
  // In a batch the rows have not arrived, so -1 means "not known yet" as well as "failed".
  // Otherwise the count covers the whole table: 5 rows kept and 3 read give 8.
  if (m_batching || !ok) return -1;
  return table->GetNbRows();
}

CSqlTable* CSqlCloud::SelectTable(const char* sql, int option) {
  auto table = std::make_unique<CSqlTable>();
  const bool ok = Queue(new CSqlBatch(SqlCloudSelectTable, Prepare(sql), table.get(), -1));
  // In a batch the table is returned still empty and is filled at EndBatch, so the caller must not
  // delete it before. Outside a batch a failure frees it.
  if (!m_batching && !ok) return nullptr;
  return table.release();
}

CSqlBase* CSqlCloud::ReadSchema(CSqlBase* base, const char* secondName, const char* pattern) {
  // The base is returned whether or not the reading succeeded, and in a batch it is filled only at
  // EndBatch.
  Queue(new CSqlBatch(pattern ? pattern : "", base));
  return base;
}

// ------------------------------------------------------------ cursors

int CSqlCloud::OpenCursorWith(int type, const char* sql, CSqlRecord* record) {
  const CString text = Prepare(sql);
  CSqlTable* table;
  // With SqlCloudSelectInto the caller's record already describes the columns, so the table is
  // built from it. With SqlCloudSelectTable the reply brings the columns, and the record receives
  // copies of them once the rows are in.
  if (type == SqlCloudSelectInto) {
    record->SetNullAll();
    table = new CSqlTable(*record);
  } else {
    table = new CSqlTable;
  }
  if (!SendNow(new CSqlBatch(type, text, table, -1))) {
    delete table;
    return -1;
  }
  if (type == SqlCloudSelectTable)
    for (int c = 0; c < table->GetNbColumns(); ++c) record->AddField(new CSqlField(*table->GetColumn(c)));
  // The cursor owns the table and deletes it, while the record stays the caller's and must outlive
  // the calls to Foreach. Numbers only grow, so that of a closed cursor is not given to the next
  // one.
  m_cursors.Add(new CSqlCursorCloud(++m_lastCursor, record, table));
  return m_lastCursor;
}

int CSqlCloud::OpenCursor(const char* sql, CSqlRecord* record, int option) {
  return OpenCursorWith(SqlCloudSelectInto, sql, record);
}

int CSqlCloud::OpenCursorRecord(const char* sql, CSqlRecord* record, int option) {
  return OpenCursorWith(SqlCloudSelectTable, sql, record);
}

CSqlCursorCloud* CSqlCloud::FindCursor(int number) const {
  for (int i = 0; i < m_cursors.GetSize(); ++i)
    if (m_cursors[i]->m_number == number) return m_cursors[i];
  return nullptr;
}

bool CSqlCloud::CloseCursor(int cursor) {
  for (int i = 0; i < m_cursors.GetSize(); ++i) {
    if (m_cursors[i]->m_number == cursor) {
      m_cursors.RemoveAt(i);
      return true;
    }
  }
  return false;
}

CSqlRecord* CSqlCloud::Foreach(int cursor) {
  CSqlCursorCloud* c = FindCursor(cursor);
  if (!c) return nullptr;
  // The position moves before the row is read. Starting from -1 with two rows, the calls reach 0,
  // 1 and then 2, which returns null; it stays at 2, so further calls return null too. Each row
  // overwrites the caller's record.
  if (c->m_position < c->m_table->GetNbRows()) ++c->m_position;
  if (c->m_position >= c->m_table->GetNbRows()) return nullptr;
  c->m_table->GetRow(c->m_position)->CopyTo(*c->m_record);
  return c->m_record;
}

// ------------------------------------------------------------ connection

bool CSqlCloud::Close() {
  // Nothing is sent to the service. Forgetting the number is what lets Connect be called again.
  if (m_session > 0) m_session = -1;
  return true;
}

bool CSqlCloud::Connect(const char* host, const char* path, const char*, const char* mode) {
  if (m_session >= 1) {
    Error("Connexion déja Ouverte ! "_w, "Connect");
    return false;
  }
  m_host = host;
  m_servicePath = path;
  // The login request itself travels with session 0; its reply supplies the real number.
  m_session = 0;
  // This mode counts as connected without any login, and the session stays 0.
  if (CString(mode) == "dll") {
    m_connected = true;
    return true;
  }
  ClearQueue();
  m_queue.Add(new CSqlBatch(SqlCloudLogin, m_productName));
  if (SendCommands()) {
    m_connected = true;
    return true;
  }
  m_session = -1;
  m_connected = false;
  return false;
}

void CSqlCloud::Error(const char* message, const char* where) {
  // The message joins the text left by earlier failed sends, so all of it is shown together. When
  // errors are not shown, the text is kept and keeps growing.
  m_errorText += CString("CSqlCloud::") + where + "\n" + message + "\n";
  NoteFailure();
  if (m_showErrors) {
    ShowError(m_errorText, MB_ICONERROR);
    m_errorText.Empty();
  }
}

// ------------------------------------------------------------ statements

bool CSqlCloud::Insert(const char* head, CSqlRecord* record, const char* context, bool includeNulls) {
  return Execute(CString(head) + BuildInsertValues(*record, includeNulls), context);
}

bool CSqlCloud::Save(CSqlTable* table, int row) {
  if (!table || table->GetName().IsEmpty()) return false;
  CString names, values;
  for (int c = 0; c < table->GetNbColumns(); ++c) {
    const CSqlField* field = table->GetColumn(c);
    // A negative row saves the values held by the column fields themselves instead of a stored
    // row.
    const CSqlData* value = row < 0 ? field->GetValue() : table->GetValueAt(c, row);
    // A key the database fills itself is written once it has a value:
    // without it "Replace Into" would add a new row on every save.
    if (field->GetFlags() & kFilledByDatabase) {
      // A filled column that is not a key is left out even when it has a value. MySQL's Replace
      // deletes the old row and inserts a new one, so that column takes its default again. With a
      // key Id of 7 and a Qty of 3 both are named; with a null Id only Qty is.
      if (!IsKeyColumn(table, c) || !value || value->IsNull()) continue;
    }
    if (!names.IsEmpty()) {
      names += ",";
      values += ",";
    }
    names += field->GetName();
    values += value ? value->SqlText() : CString("null");
  }
  return Execute("Replace Into " + table->GetName() + " (" + names + ") " + " VALUES " + "(" + values + ")");
}

bool CSqlCloud::SetAutoincrement(const char* table, int value) {
  CString sql;
  sql.Format("Alter Table %s AUTO_INCREMENT = %-d", table, value);
  return Execute(sql);
}

std::vector<int> CSqlCloud::KeptColumns(const CSqlTable* table) const {
  // A column the database fills is left out only when no row holds a value
  // in it; otherwise the rows without one ask for the default.
  std::vector<int> columns;
  for (int c = 0; c < table->GetNbColumns(); ++c) {
    bool keep = !(table->GetColumn(c)->GetFlags() & kFilledByDatabase);
    for (int r = 0; !keep && r < table->GetNbRows(); ++r) keep = !table->IsNullAt(c, r);
    if (keep) columns.push_back(c);
  }
  return columns;
}

bool CSqlCloud::InsertRowRange(const char* head, int first, int last, CSqlTable* table,
                               const std::vector<int>& columns) {
  // The bounds are inclusive, and the last range may reach past the table: for 60 rows, 50 to 74
  // becomes 50 to 59.
  if (last > table->GetNbRows() - 1) last = table->GetNbRows() - 1;
  CString sql(head);
  sql += " VALUES ";
  for (int r = first; r <= last; ++r) {
    if (r > first) sql += ",";
    sql += "(";
    for (size_t k = 0; k < columns.size(); ++k) {
      const int c = columns[k];
      if (k) sql += ",";
      const CSqlData* value = table->GetValueAt(c, r);
      // All rows of one statement must list the same columns, so a row without a value cannot skip
      // its place and writes DEFAULT there.
      if ((table->GetColumn(c)->GetFlags() & kFilledByDatabase) && (!value || value->IsNull()))
        sql += "DEFAULT";
      else
        sql += value ? value->SqlText() : CString("null");
    }
    sql += ")";
  }
  return Execute(sql);
}

bool CSqlCloud::BulkInsert(const char* head, CSqlTable* table) {
  if (!table) return false;
  if (table->GetNbRows() == 0) return true;
  // Chosen once over the whole table, not for each range, because every range shares the same
  // head. That head must name exactly these columns in this order, as InsertAll builds it. 60 rows
  // go out as 0 to 24, 25 to 49 and 50 to 59; ranges sent before a failure stay inserted. In a
  // batch the ranges are only queued, so a failure shows at EndBatch.
  const std::vector<int> columns = KeptColumns(table);
  // The service has no transaction: the first failed range stops the rows.
  for (int first = 0; first < table->GetNbRows(); first += kBulkRows)
    if (!InsertRowRange(head, first, first + kBulkRows - 1, table, columns)) return false;
  return true;
}

bool CSqlCloud::InsertAll(CSqlTable* table) {
  if (!table) return false;
  if (table->GetNbRows() == 0) return true;
  CString head = "Insert Into " + table->GetName() + " (";
  bool first = true;
  for (int c : KeptColumns(table)) {
    if (!first) head += ",";
    head += table->GetColumnNameAt(c);
    first = false;
  }
  head += ") ";
  return BulkInsert(head, table);
}

// Writes every column of every row in a single statement, nulls as they are, so the head must name
// all the table's columns in order.
bool CSqlCloud::InsertRows(const char* head, CSqlTable* table) {
  if (!table) return false;
  if (table->GetNbRows() == 0) return true;
  CString sql(head);
  sql += " VALUES ";
  for (int r = 0; r < table->GetNbRows(); ++r) {
    if (r) sql += ",";
    sql += "(";
    for (int c = 0; c < table->GetNbColumns(); ++c) {
      if (c) sql += ",";
      const CSqlData* value = table->GetValueAt(c, r);
      sql += value ? value->SqlText() : CString("null");
    }
    sql += ")";
  }
  return Execute(sql);
}

// Unlike Save, this names the columns the database fills as well. A row whose auto-increment key
// is null gets a new number from MySQL and is added, not replaced.
bool CSqlCloud::SaveAll(CSqlTable* table) {
  if (!table) return false;
  CString head = "Replace Into " + table->GetName() + " (";
  for (int c = 0; c < table->GetNbColumns(); ++c) {
    if (c) head += ",";
    head += table->GetColumnNameAt(c);
  }
  head += ") ";
  return InsertRows(head, table);
}

bool CSqlCloud::ExecuteRows(const char* sql, CSqlTable* values) {
  // The service prepares nothing: the rows' statements travel together in
  // one request of a batch.
  if (m_batching) return CSqlEngine::ExecuteRows(sql, values);
  // Reached only when no batch is open: BeginBatch would drop the commands of one that is.
  BeginBatch();
  const bool queued = CSqlEngine::ExecuteRows(sql, values);
  // EndBatch stands first so that it runs even when the queueing failed; otherwise the engine
  // would stay in batch mode.
  return EndBatch() && queued;
}

bool CSqlCloud::Truncate(const char* table) { return Execute(CString("Truncate ") + table); }

CString CSqlCloud::CreateTable(CSqlTable* table) {
  // The services' MySQL statement, with their final space.
  return BuildMySqlCreateTable(table) + " ";
}

CString CSqlCloud::Version() {
  CSqlRecord record;
  // The reply's values go into fields by position, so the record needs a field before the select.
  record.AddField(new CSqlField(new CSqlChar(128), "Version"));
  Select("Select VERSION()", &record);
  return record.GetStringAt(0);
}
