#include "sql/sqlite/SqlSqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "sql/SqlBase.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"

namespace {

// A failed step is followed by a reset, whose code is the specific error.
int Step(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_ERROR) rc = sqlite3_reset(statement);
  return rc;
}

// The installation's wait for a database that another program is writing.
int BusyTimeoutSeconds() {
  const int seconds = GetProfileInt("SQLITE", "BUSY_TIMEOUT", kSqliteDefaultBusyTimeout);
  return seconds < 0 ? kSqliteDefaultBusyTimeout : seconds;
}

CString PlaceholderList(int count) {
  CString text;
  for (int i = 0; i < count; ++i) {
    if (i) text += ",";
    text += "?";
  }
  return text;
}

}  // namespace

// ---- values ---------------------------------------------------------------

void ReadSqliteColumn(CSqlData& value, sqlite3_stmt* statement, int column) {
  auto text = [&]() {
    const unsigned char* t = sqlite3_column_text(statement, column);
    return reinterpret_cast<const char*>(t ? t : reinterpret_cast<const unsigned char*>(""));
  };
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      if (value.GetType() == SqlTypeLong)
        value.Set(static_cast<int32_t>(sqlite3_column_int(statement, column)), nullptr);
      else
        value.FromString(text());
      break;
    case SQLITE_FLOAT:
      if (value.GetType() == SqlTypeDouble)
        value.Set(sqlite3_column_double(statement, column), nullptr);
      else
        value.FromString(text());
      break;
    case SQLITE_BLOB:
      if (auto* blob = dynamic_cast<CSqlBlob*>(&value)) {
        blob->SetBytes(sqlite3_column_bytes(statement, column), sqlite3_column_blob(statement, column));
      } else {
        value.FromString(text());
      }
      break;
    case SQLITE_NULL:
      value.SetNull(true);
      break;
    default:  // SQLITE_TEXT
      value.FromString(text());
      break;
  }
}

int BindSqliteValue(const CSqlData& value, sqlite3_stmt* statement, int parameter) {
  if (value.IsNull()) return sqlite3_bind_null(statement, parameter);
  switch (value.GetType()) {
    case SqlTypeLong:
      return sqlite3_bind_int(statement, parameter, value.GetLong());
    case SqlTypeDouble:
      return sqlite3_bind_double(statement, parameter, value.GetDouble());
    case SqlTypeBinary:
      // An object reference has no bytes to store.
      if (value.GetSize() < 0) return sqlite3_bind_null(statement, parameter);
      return sqlite3_bind_blob(statement, parameter, value.GetData(), value.GetSize(), SQLITE_STATIC);
    default:
      break;
  }
  if (value.IsText() && value.GetData()) {
    // A text's storage text is its buffer: bound in place, not copied.
    return sqlite3_bind_text(statement, parameter, static_cast<const char*>(value.GetData()), -1,
                             SQLITE_STATIC);
  }
  CString text;
  value.ToString(text);
  return sqlite3_bind_text(statement, parameter, text.GetString(), text.GetLength(), SQLITE_TRANSIENT);
}

// ---- cursors --------------------------------------------------------------

CCursorSqlite::CCursorSqlite(int number, CSqlRecord* record, sqlite3_stmt* statement, bool rowPending)
    : m_number(number), m_record(record), m_rowPending(rowPending), m_statement(statement) {}

CCursorSqlite::~CCursorSqlite() { Finalize(); }

void CCursorSqlite::Finalize() {
  if (m_live) sqlite3_finalize(m_statement);
  m_live = false;
  m_statement = nullptr;
}

// ---- engine ---------------------------------------------------------------

CSqlSqlite::CSqlSqlite(const char* connectionName) : CSqlEngine(connectionName) {
  m_kind = SqlEngineSqlite;
}

CSqlSqlite::~CSqlSqlite() {
  FinalizeKept();
  while (!m_cursors.IsEmpty()) m_cursors.RemoveAt(0);
  m_scrollCursors.RemoveAll();
  CSqlSqlite::Close();
}

void CSqlSqlite::AttachHandle(sqlite3* handle) {
  m_db = handle;
  m_ownsConnection = false;
  m_checkedSchema = -1;
  m_lengthChecked.clear();
  m_connected = handle != nullptr;
  if (!handle) return;
  // The system's statements use these functions on the host's file too.
  RegisterSqliteFunctions(handle);
  // A host that chose its own wait keeps it.
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong, "busy_timeout"));
  const bool shown = m_showErrors;
  m_showErrors = false;
  const bool read = Select("PRAGMA busy_timeout", &record);
  m_showErrors = shown;
  if (!read || record.GetValueAt(0)->GetLong() <= 0) SetBusyTimeout();
  FitPageCache();
}

void CSqlSqlite::FitPageCache() {
  // SQLite's default cache of 2 MB is outgrown by an event of a few
  // thousand competitors (some 40 MB for 50,000): a pass over its rows in
  // another order than the file's then reads most pages from the file
  // again. The limit is no allocation: pages are kept as they are read.
  constexpr sqlite3_int64 kCacheKiB = 128 * 1024;
  auto pragma = [&](const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_int64 value = 0;
    if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
      value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
  };
  // A positive size counts pages, a negative one KiB; a larger cache that
  // the host chose is kept.
  const sqlite3_int64 size = pragma("PRAGMA cache_size");
  const sqlite3_int64 kib = size < 0 ? -size : size * pragma("PRAGMA page_size") / 1024;
  if (kib < kCacheKiB) sqlite3_exec(m_db, "PRAGMA cache_size = -131072", nullptr, nullptr, nullptr);
}

void CSqlSqlite::SetBusyTimeout() {
  m_busyTimeout = BusyTimeoutSeconds();
  sqlite3_busy_timeout(m_db, m_busyTimeout * 1000);
}

CString CSqlSqlite::ComposeError(const char* message, const char* where, int code, const char* text) const {
  CString m(message);
  if (code != 0 && text) {
    CString detail;
    detail.Format("Erreur n° %-d : %s\n"_w, code, text);
    m += "\n" + detail;
  }
  return CString(ErrorClassName()) + "::" + where + "\n" + m + "\n";
}

void CSqlSqlite::Error(const char* message, const char* where, int code, const char* text) {
  CString m(message);
  if ((code & 0xff) == SQLITE_BUSY) {
    CString busy;
    busy.Format("La base de données est occupée par un autre programme : l'attente de %d s est dépassée "
                "(réglage [SQLITE] BUSY_TIMEOUT) !"_w,
                m_busyTimeout);
    m += "\n" + busy;
  }
  // SQLite may undo the whole transaction after a failed statement (a full
  // disk, an interruption): the rows of its other statements are gone.
  if (m_transactionDepth > 0 && !m_transactionLost && m_db && sqlite3_get_autocommit(m_db)) {
    m_transactionLost = true;
    m += "\n";
    m += TransactionLostText();
  }
  m_errorText = ComposeError(m, where, code, text);
  NoteFailure();
  if (m_showErrors) ShowError(m_errorText, MB_OK | MB_ICONSTOP);
}

bool CSqlSqlite::RefuseInLostTransaction(const char* context, const char* statement, const char* where) {
  if (!m_transactionLost) return false;
  Error(ComposeMessage(context, RefusedInLostTransactionText(), statement), where, 0, nullptr);
  return true;
}

bool CSqlSqlite::ScrollUpdate(int) { return false; }
bool CSqlSqlite::ScrollInsert(int) { return false; }
bool CSqlSqlite::ScrollDelete(int) { return false; }
bool CSqlSqlite::ScrollRefresh(int) { return false; }

bool CSqlSqlite::Execute(const char* sql, const char* context) {
  if (RefuseInLostTransaction(context, sql, "Execute")) return false;
  EnsureLengthChecks();
  CString statement(sql);
  RewriteSqliteDialect(this, statement);
  char* error = nullptr;
  int rc = sqlite3_exec(m_db, statement, nullptr, nullptr, &error);
  if (rc == SQLITE_OK) return true;
  CString text(error ? error : sqlite3_errstr(rc));
  sqlite3_free(error);
  Error(ComposeMessage(context, "Execution Impossible de la Requete !", statement), "Execute", rc, text);
  return false;
}

void CSqlSqlite::ReadColumns(sqlite3_stmt* statement, CSqlRecord& record) {
  int n = std::min(sqlite3_column_count(statement), record.GetSize());
  for (int i = 0; i < n; ++i) ReadSqliteColumn(*record.GetField(i)->GetValue(), statement, i);
}

bool CSqlSqlite::Select(const char* sql, CSqlRecord* record, const char* context) {
  CString statement(sql);
  RewriteSqliteDialect(this, statement);
  record->SetNullAll(true);
  CString message = ComposeMessage(context, "Execution Impossible de la Requete !", statement);
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(m_db, statement, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    Error(message, "Select", rc, sqlite3_errmsg(m_db));
    return false;
  }
  rc = Step(stmt);
  bool found = false;
  if (rc == SQLITE_ROW) {
    ReadColumns(stmt, *record);
    found = true;
  } else if (rc != SQLITE_DONE) {
    Error(message, "Select", rc, sqlite3_errmsg(m_db));
  }
  sqlite3_finalize(stmt);
  return found;
}

bool CSqlSqlite::SelectBlob(const char* sql, CSqlRecord* record, const char* context) {
  // Blob columns are read by the common column reader.
  return Select(sql, record, context);
}

bool CSqlSqlite::Insert(const char* head, CSqlRecord* record, const char* context, bool includeNulls) {
  if (RefuseInLostTransaction(context, head, "Insert")) return false;
  EnsureLengthChecks();
  std::vector<int> fields;
  for (int i = 0; i < record->GetSize(); ++i)
    if (includeNulls || !record->GetValueAt(i)->IsNull()) fields.push_back(i);
  CString statement = CString(head) + " VALUES (" + PlaceholderList(static_cast<int>(fields.size())) + ")";
  CString message = ComposeMessage(context, "Insert Impossible !", statement);
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(m_db, statement, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    Error(message, "Insert", rc, sqlite3_errmsg(m_db));
    return false;
  }
  for (size_t k = 0; k < fields.size(); ++k)
    BindSqliteValue(*record->GetValueAt(fields[k]), stmt, static_cast<int>(k) + 1);
  rc = Step(stmt);
  bool done = rc == SQLITE_DONE;
  if (!done) Error(message + "\nRecord\n" + record->JoinTexts(), "Insert", rc, sqlite3_errmsg(m_db));
  sqlite3_finalize(stmt);
  return done;
}

bool CSqlSqlite::Open() {
  if (m_fileName.IsEmpty()) return false;
  sqlite3* db = nullptr;
  int rc = sqlite3_open(m_fileName, &db);
  if (rc != SQLITE_OK) {
    Error("Ouverture de la Base Impossible ! ", "Open", rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return false;
  }
  m_db = db;
  m_ownsConnection = true;
  m_checkedSchema = -1;
  m_lengthChecked.clear();
  RegisterSqliteFunctions(m_db);
  SetBusyTimeout();
  FitPageCache();
  m_connected = true;
  return true;
}

bool CSqlSqlite::Close() {
  FinalizeKept();
  if (!m_connected && !(m_db && m_ownsConnection)) return true;
  m_connected = false;
  if (!m_ownsConnection) return true;
  if (!m_db) return true;
  int rc = sqlite3_close(m_db);
  if (rc != SQLITE_OK) {
    Error("Fermeture de la Base Impossible !", "Close", rc, sqlite3_errmsg(m_db));
    return false;
  }
  m_db = nullptr;
  return true;
}

bool CSqlSqlite::Connect(const char*, const char* database, const char*, const char*) {
  if (m_connected) {
    Error("Connexion déja Ouverte ! "_w, "Connect", 0, nullptr);
    return false;
  }
  m_fileName = database;
  return Open();
}

int CSqlSqlite::GetAutoincrement() { return static_cast<int>(sqlite3_last_insert_rowid(m_db)); }

bool CSqlSqlite::SetAutoincrement(const char* table, int value) {
  CString sql;
  sql.Format("Update sqlite_sequence Set Seq = %-d Where name = '%s' ", value,
             SqlEscapeQuotes(table).GetString());
  return Execute(sql);
}

// The write lock is taken at the start, waiting for another program's
// writes within the busy time-out: a transaction that read first would be
// refused at once when it came to write.
bool CSqlSqlite::Begin() {
  if (!Execute("Begin Immediate Transaction")) return false;
  ++m_transactionDepth;
  return true;
}

bool CSqlSqlite::Commit(bool all) {
  if (all) {
    m_transactionDepth = 0;
  } else if (--m_transactionDepth < 0) {
    m_transactionDepth = 0;
    return true;
  }
  FinalizeKept();
  if (m_transactionLost) {
    if (m_transactionDepth == 0) m_transactionLost = false;
    Error(TransactionLostText(), "Commit", 0, nullptr);
    return false;
  }
  if (Execute("Commit Transaction")) return true;
  // A commit refused (another program reading, a full disk) leaves the
  // transaction open: it is undone here, so that nothing of it lingers.
  if (m_db && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "Rollback Transaction", nullptr, nullptr, nullptr);
  m_transactionDepth = 0;
  m_checkedSchema = -1;
  return false;
}

bool CSqlSqlite::Rollback() {
  FinalizeKept();
  m_transactionDepth = 0;
  m_checkedSchema = -1;  // the checks made in the transaction are undone with it
  m_transactionLost = false;
  // The database may have undone it already: nothing is left to undo.
  if (m_db && sqlite3_get_autocommit(m_db)) return true;
  return Execute("Rollback Transaction");
}

int CSqlSqlite::GetTransactionCount(bool) { return m_transactionDepth; }

int CSqlSqlite::UpdateInTransaction(const char* table, const char* column, const char* condition) {
  if (!Begin()) return 0;
  CString sql = CString("Update ") + table + " Set " + column + "=" + column;
  if (condition && *condition) sql += CString(" Where ") + condition;
  return Execute(sql) ? 1 : 0;
}

int CSqlSqlite::Last() { return Commit(true) ? 1 : 0; }

CCursorSqlite* CSqlSqlite::FindCursor(int number) const {
  for (int i = 0; i < m_cursors.GetSize(); ++i)
    if (m_cursors.GetAt(i)->m_number == number) return m_cursors.GetAt(i);
  return nullptr;
}

int CSqlSqlite::OpenCursor(const char* sql, CSqlRecord* record, int) {
  CString statement(sql);
  RewriteSqliteDialect(this, statement);
  record->SetNullAll(true);
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(m_db, statement, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    Error(ComposeMessage(nullptr, "Ouverture Impossible du curseur !", statement), "OpenCursor", rc, nullptr);
    return -1;
  }
  m_cursors.Add(new CCursorSqlite(++m_lastCursor, record, stmt, false));
  return m_lastCursor;
}

int CSqlSqlite::OpenCursorRecord(const char* sql, CSqlRecord* record, int) {
  CString statement(sql);
  RewriteSqliteDialect(this, statement);
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(m_db, statement, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    Error(ComposeMessage(nullptr, "Ouverture Impossible du curseur !", statement), "OpenCursorRecord", rc,
          nullptr);
    return -1;
  }
  rc = Step(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    Error("Erreur Ouverture Curseur !", "OpenCursorRecord", rc, sqlite3_errmsg(m_db));
    sqlite3_finalize(stmt);
    return -1;
  }
  const bool hasRow = rc == SQLITE_ROW;
  const int n = sqlite3_column_count(stmt);
  const int first = record->GetSize();
  for (int i = 0; i < n; ++i) {
    const char* type = sqlite3_column_decltype(stmt, i);
    int valueClass = hasRow ? sqlite3_column_type(stmt, i) : SQLITE_NULL;
    record->AddField(MakeSqliteField(type ? type : "", valueClass, sqlite3_column_name(stmt, i)));
  }
  if (hasRow) {
    for (int i = 0; i < n; ++i) ReadSqliteColumn(*record->GetField(first + i)->GetValue(), stmt, i);
  } else {
    record->SetNullAll(true);
  }
  m_cursors.Add(new CCursorSqlite(++m_lastCursor, hasRow ? record : nullptr, stmt, true));
  return m_lastCursor;
}

bool CSqlSqlite::CloseCursor(int number) {
  for (int i = 0; i < m_cursors.GetSize(); ++i) {
    if (m_cursors.GetAt(i)->m_number != number) continue;
    m_cursors.RemoveAt(i);
    return true;
  }
  return false;
}

int CSqlSqlite::SelectInto(CSqlTable* table, const char* sql, bool clear, int rowLimit, int option) {
  // A limit reads the row past it into the record: the engine's loop does.
  if (rowLimit >= 0) return CSqlEngine::SelectInto(table, sql, clear, rowLimit, option);
  if (clear) table->RemoveAllRows();
  const int cursor = OpenCursor(sql, &table->GetRecord(), option);
  if (cursor < 0) return 0;
  const int count = ReadRows(*table, *FindCursor(cursor));
  CloseCursor(cursor);
  // A table read whole keeps no room for rows that will not come; one
  // read in parts keeps it for the parts to come.
  if (clear) table->GetRows().Fit();
  return count;
}

CSqlTable* CSqlSqlite::SelectTable(const char* sql, int option) {
  auto table = std::make_unique<CSqlTable>();
  const int cursor = OpenCursorRecord(sql, &table->GetRecord(), option);
  if (cursor < 0) return nullptr;
  ReadRows(*table, *FindCursor(cursor));
  CloseCursor(cursor);
  return table.release();
}

int CSqlSqlite::ReadRows(CSqlTable& table, CCursorSqlite& cursor) {
  // A cursor opened on no row has nothing to give.
  if (cursor.m_rowPending && !cursor.m_record) return 0;
  CSqlRecord& record = table.GetRecord();
  sqlite3_stmt* statement = cursor.m_statement;
  // How each column's cells are read, decided once: a cell of a 32-bit
  // integer class from an integer, a fixed-capacity text from any text,
  // written in place; anything else (and a column the statement lacks)
  // through the record's field, nulled first so that it keeps nothing of
  // the row before, then copied in.
  using Way = CSqlColumnStore::ReadWay;
  const int columns = record.GetSize();
  const int read = std::min(sqlite3_column_count(statement), columns);
  CSqlColumnStore::ReadPlan plan;
  const std::vector<Way>& ways = plan.ways;
  const std::vector<int32_t>& nullLongs = plan.nullLongs;
  CSqlColumnStore& store = table.GetRows().GetStore();
  int count = 0;
  for (;;) {
    // The row read at opening is the first.
    const int rc = cursor.m_rowPending ? SQLITE_ROW : Step(statement);
    cursor.m_rowPending = false;
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      Error("Erreur Lecture Curseur !", "Foreach", rc, sqlite3_errmsg(m_db));
      break;
    }
    const int slot = table.AddRowSlot();
    if (ways.empty())
      plan = store.PlanRead(columns, read, [&](int c) -> CSqlData& { return *record.GetField(c)->GetValue(); });
    ++count;
    for (int c = 0; c < columns; ++c) {
      // The record's way asks for the type itself; a text's is not asked:
      // sqlite3_column_text gives no text for a null, and each call to the
      // statement takes the connection's lock.
      const int type = c < read && ways[c] == Way::kLong ? sqlite3_column_type(statement, c) : SQLITE_NULL;
      if (ways[c] == Way::kLong) {
        if (type == SQLITE_INTEGER &&
            store.WriteLong(c, slot, static_cast<int32_t>(sqlite3_column_int(statement, c))))
          continue;
        if (type == SQLITE_NULL && store.WriteLongNull(c, slot, nullLongs[c])) continue;
      }
      if (ways[c] == Way::kText) {
        // A null cell is an empty one, not the text of the row before.
        const unsigned char* text = c < read ? sqlite3_column_text(statement, c) : nullptr;
        if (store.WriteText(c, slot, text ? reinterpret_cast<const char*>(text) : "")) continue;
      }
      CSqlData& field = *record.GetField(c)->GetValue();
      field.SetNull(true);
      if (c < read && (ways[c] != Way::kLong || type != SQLITE_NULL)) ReadSqliteColumn(field, statement, c);
      store.Put(c, slot, field);
    }
  }
  record.SetNullAll(true);
  return count;
}

CSqlRecord* CSqlSqlite::Foreach(int number) {
  CCursorSqlite* cursor = FindCursor(number);
  if (!cursor || !cursor->m_live || !cursor->m_record) return nullptr;
  CSqlRecord* record = cursor->m_record;
  if (cursor->m_rowPending) {
    // The row read at opening is still in the statement.
    cursor->m_rowPending = false;
    record->SetNullAll(true);
    ReadColumns(cursor->m_statement, *record);
    return record;
  }
  record->SetNullAll(true);
  int rc = Step(cursor->m_statement);
  if (rc == SQLITE_DONE) return nullptr;
  if (rc != SQLITE_ROW) {
    Error("Erreur Lecture Curseur !", "Foreach", rc, sqlite3_errmsg(m_db));
    return nullptr;
  }
  ReadColumns(cursor->m_statement, *record);
  return record;
}

int CSqlSqlite::GetCursorCount() { return m_cursors.GetSize(); }

int CSqlSqlite::OpenScrollCursor(const char*, CSqlRecord*, int) { return -1; }

bool CSqlSqlite::CloseScrollCursor(int) { return false; }

CSqlRecord* CSqlSqlite::Fetch(int, int, int) { return nullptr; }

bool CSqlSqlite::BulkInsert(const char* head, CSqlTable* table) {
  return RunForEachRow(head, table, "BulkInsert", "Insert", "Insert Impossible !");
}

bool CSqlSqlite::ExecuteRows(const char* sql, CSqlTable* values) {
  CString statement(sql);
  RewriteSqliteDialect(this, statement);
  return RunForEachRow(statement, values, "ExecuteRows", "ExecuteRows", "Execution Impossible de la Requete !");
}

bool CSqlSqlite::RunForEachRow(const char* head, CSqlTable* table, const char* where, const char* rowWhere,
                               const char* message) {
  if (!table) return false;
  if (RefuseInLostTransaction(nullptr, head, where)) return false;
  EnsureLengthChecks();
  // One transaction and one prepared statement give the speed; the
  // database's synchronous setting is left as its owner set it. A batch of
  // its own is whole or absent.
  const bool ownTransaction = GetTransactionCount() == 0;
  if (ownTransaction && !Begin()) return false;
  sqlite3_stmt* stmt = KeptStatement(head, where);
  if (!stmt) {
    if (ownTransaction) Rollback();
    return false;
  }
  int rc = SQLITE_OK;
  const int columns = table->GetNbColumns();
  // The integer cells of the column arrays are bound from there, as
  // BindSqliteValue binds them; the others through their values.
  const CSqlMatrix& rows = table->GetRows();
  const CSqlColumnStore& store = rows.GetStore();
  const int stored = std::min(columns, store.GetColumnCount());
  // A statement keeps its parameters across its reset: a null or an
  // integer bound for the row before is left in place when the row has it
  // too (most of a result row's columns are null on every row).
  enum class Bound : uint8_t { kOther, kNull, kInt };
  std::vector<Bound> bound(columns, Bound::kOther);
  std::vector<int32_t> boundInt(columns, 0);
  auto bindNull = [&](int c) {
    if (bound[c] == Bound::kNull) return;
    sqlite3_bind_null(stmt, c + 1);
    bound[c] = Bound::kNull;
  };
  bool failed = false;
  for (int r = 0; r < table->GetNbRows() && !failed; ++r) {
    const int slot = rows.SlotAt(r);
    for (int c = 0; c < columns; ++c) {
      int32_t value = 0;
      switch (c < stored ? store.ReadLong(c, slot, value) : CSqlColumnStore::kNotRaw) {
        case CSqlColumnStore::kRawSet:
          if (bound[c] != Bound::kInt || boundInt[c] != value) {
            sqlite3_bind_int(stmt, c + 1, value);
            bound[c] = Bound::kInt;
            boundInt[c] = value;
          }
          continue;
        case CSqlColumnStore::kRawNull: bindNull(c); continue;
        case CSqlColumnStore::kNotRaw: break;
      }
      // Texts from their arena in place, as BindSqliteValue binds a text's buffer.
      const char* text = nullptr;
      switch (c < stored ? store.ReadText(c, slot, text) : CSqlColumnStore::kNotRaw) {
        case CSqlColumnStore::kRawSet:
          sqlite3_bind_text(stmt, c + 1, text, -1, SQLITE_STATIC);
          bound[c] = Bound::kOther;
          break;
        case CSqlColumnStore::kRawNull: bindNull(c); break;
        case CSqlColumnStore::kNotRaw:
          BindSqliteValue(*table->ViewAt(c, r), stmt, c + 1);
          bound[c] = Bound::kOther;
          break;
      }
    }
    rc = Step(stmt);
    if (rc != SQLITE_DONE) {
      failed = true;
      CString line;
      line.Format("\nLigne %-d : ", r);
      Error(ComposeMessage(nullptr, message, head) + line + table->GetRowText(r), rowWhere, rc,
            sqlite3_errmsg(m_db));
    }
    sqlite3_reset(stmt);
  }
  // The texts were bound in place: nothing of the table stays bound.
  sqlite3_clear_bindings(stmt);
  if (!ownTransaction) return !failed;
  if (failed) {
    Rollback();
    return false;
  }
  return Commit(true);
}

sqlite3_stmt* CSqlSqlite::KeptStatement(const char* sql, const char* where) {
  for (const Kept& kept : m_kept)
    if (kept.sql == sql) return kept.statement;
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    Error(ComposeMessage(nullptr, CString(where) + " Impossible !", sql), where, rc, sqlite3_errmsg(m_db));
    return nullptr;
  }
  m_kept.push_back({sql, stmt});
  return stmt;
}

void CSqlSqlite::FinalizeKept() {
  for (const Kept& kept : m_kept) sqlite3_finalize(kept.statement);
  m_kept.clear();
}

namespace {

CString InsertHead(const char* verb, CSqlTable& table) {
  CString names;
  for (int c = 0; c < table.GetNbColumns(); ++c) {
    if (c) names += ",";
    names += table.GetColumnNameAt(c);
  }
  return CString(verb) + " " + table.GetName() + " (" + names + ")" + " VALUES (" +
         PlaceholderList(table.GetNbColumns()) + ")";
}

}  // namespace

bool CSqlSqlite::InsertAll(CSqlTable* table) {
  if (!table) return false;
  return BulkInsert(InsertHead("Insert Into", *table), table);
}

bool CSqlSqlite::SaveAll(CSqlTable* table) {
  if (!table || table->GetName().IsEmpty()) return false;
  // The table's keys are the database's primary key (the schema reader
  // sets them from it), so the replace finds the row a keyed update would:
  // one prepared statement instead of a count and a write per row.
  return BulkInsert(InsertHead(table->GetKeyColumns().GetSize() > 0 ? "Insert Or Replace Into" : "Insert Into", *table),
                    table);
}

bool CSqlSqlite::FlushTable(const char*) { return true; }
bool CSqlSqlite::FlushTables() { return true; }

bool CSqlSqlite::Truncate(const char* table) { return Execute(CString("Delete from ") + table); }

CString CSqlSqlite::CreateTable(CSqlTable* table) { return BuildSqliteCreateTable(*table, false); }

CString CSqlSqlite::Version() { return sqlite3_libversion(); }
