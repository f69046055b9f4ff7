#include "sql/mysql/SqlMySql.h"

#include <mysql.h>

#include <climits>
#include <cstdlib>

#include "platform/UserInterface.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"
#include "sql/mysql/MySqlDialect.h"

IMPLEMENT_DYNAMIC(CCursorMySql, CObject)

CCursorMySql::~CCursorMySql() { Release(); }

void CCursorMySql::Release() {
  if (m_open && m_result) mysql_free_result(m_result);
  m_result = nullptr;
  m_open = false;
}

CSqlMySql::CSqlMySql(const char* connectionName) : CSqlEngine(connectionName) {
  m_kind = SqlEngineMysql;
}

CSqlMySql::~CSqlMySql() {
  while (m_cursors.GetSize() > 0) CloseCursor(m_cursors.GetAt(0)->m_number);
  m_cursors.RemoveAll();
  Close();
}

void CSqlMySql::Attach(MYSQL* handle) {
  m_handle = handle;
  m_ownsConnection = 0;
  m_connected = handle != nullptr;
}

// ---------------------------------------------------------------- errors

void CSqlMySql::Error(const char* message, const char* where) {
  CString text(message);
  if (m_handle && mysql_errno(m_handle)) {
    CString server;
    server.Format("Erreur %u (%s)\n", mysql_errno(m_handle), mysql_error(m_handle));
    text += "\n";
    text += server;
  }
  const CString prefix = CString("CSqlMySql::") + where;
  m_errorText = prefix + "\n" + text + "\n";
  if (m_showErrors) AfxMessageBox(prefix + "\n" + m_errorText, MB_ICONERROR);
}

namespace {

// The context line, when given, then the message and the statement.
CString Headed(const char* context, const char* message, const CString& sql) {
  CString text;
  if (context && *context) {
    text = context;
    text += "\n";
  }
  text += message;
  text += sql;
  return text;
}

}  // namespace

// ------------------------------------------------------------ statements

CString CSqlMySql::Prepare(const char* sql) {
  CString text(sql ? sql : "");
  RewriteMySqlDialect(this, text);
  if (!m_handle || !(m_handle->server_status & SERVER_STATUS_NO_BACKSLASH_ESCAPES))
    DoubleMySqlBackslashes(text);
  return text;
}

bool CSqlMySql::SendQuery(const CString& sql, const char* context, const char* message,
                          const char* where) {
  if (m_handle && mysql_real_query(m_handle, sql.GetString(), sql.GetLength()) == 0) return true;
  Error(Headed(context, message, sql), where);
  return false;
}

bool CSqlMySql::Execute(const char* sql, const char* context) {
  if (m_skipExecution) return true;
  const CString text = Prepare(sql);
  if (!SendQuery(text, context, "Execution Impossible de la Requete  ! \n", "Execute")) return false;
  // A statement that returns rows anyway (a Show, a Select) must not leave
  // them pending on the connection.
  if (MYSQL_RES* r = mysql_store_result(m_handle)) mysql_free_result(r);
  return true;
}

bool CSqlMySql::Insert(const char* head, CSqlRecord* record, const char* context,
                       bool includeNulls) {
  return Execute(CString(head) + BuildInsertValues(*record, includeNulls), context);
}

namespace {

// Row i of the result into the record's fields, by position.
void ReadRow(MYSQL_ROW row, unsigned columns, CSqlRecord* record) {
  for (unsigned i = 0; i < columns && static_cast<int>(i) < record->GetFieldCount(); ++i) {
    CSqlData* value = record->GetValueAt(i);
    if (!row[i]) {
      value->SetNull(true);
    } else {
      value->FromString(row[i]);
      // An empty text is a value, not a null: a null would be written back
      // as null and the text lost.
      if (value->IsText() && !row[i][0]) value->SetNull(false);
    }
  }
}

}  // namespace

bool CSqlMySql::Select(const char* sql, CSqlRecord* record, const char* context) {
  const CString text = Prepare(sql);
  record->SetNullAll();
  if (!SendQuery(text, context, "Exécution mysql_query Impossible ! \n "_w, "Select")) return false;
  MYSQL_RES* result = mysql_store_result(m_handle);
  if (!result) {
    if (mysql_errno(m_handle))
      Error(Headed(context, "Exécution mysql_store_result Impossible ! \n "_w, text), "Select");
    return false;
  }
  bool ok = false;
  if (MYSQL_ROW row = mysql_fetch_row(result)) {
    const unsigned columns = mysql_num_fields(result);
    if (static_cast<int>(columns) > record->GetFieldCount()) {
      Error(Headed(context, "Nombre de Champs incompatible ! (mysql_num_fields) \n ", text), "Select");
    } else {
      ReadRow(row, columns, record);
      ok = true;
    }
  } else if (mysql_errno(m_handle)) {
    Error(Headed(context, "Execution Impossible de la fonction mysql_fetch_row \n ", text), "Select");
  }
  mysql_free_result(result);
  return ok;
}

// ------------------------------------------------------------ connection

bool CSqlMySql::Open() {
  m_handle = mysql_init(nullptr);
  if (!m_handle) {
    Error("Connexion Impossible", "Open");
    return false;
  }
  // Servers that still use the pre-4.1 password scheme are refused: their
  // hashes are weak, and accepting them would downgrade every connection.
  my_bool secure = 1;
  mysql_options(m_handle, MYSQL_SECURE_AUTH, &secure);
  // The system's texts are Windows-1252, latin1 in the server's names.
  mysql_options(m_handle, MYSQL_SET_CHARSET_NAME, "latin1");
  m_ownsConnection = 1;
  m_connected = true;
  return true;
}

bool CSqlMySql::Close() {
  if (!m_connected) return false;
  if (m_ownsConnection && m_handle) {
    mysql_close(m_handle);
    m_handle = nullptr;
  }
  m_connected = false;
  return true;
}

bool CSqlMySql::Connect(const char* server, const char* database, const char* user,
                        const char* password) {
  CString host(server ? server : "");
  int port = 0;
  CStringArray pieces;
  for (int start = 0;;) {
    const int colon = host.Find(':', start);
    CString piece = colon < 0 ? host.Mid(start) : host.Mid(start, colon - start);
    pieces.Add(piece.Trim());
    if (colon < 0) break;
    start = colon + 1;
  }
  if (pieces.GetSize() == 2) {
    host = pieces[0];
    port = std::atoi(pieces[1]);
  }
  if (m_connected) {
    Error("Connexion déja Ouverte ! "_w, "Connect");
    return false;
  }
  if (!Open()) return false;
  if (!mysql_real_connect(m_handle, host.IsEmpty() ? nullptr : host.GetString(), user, password,
                          database && *database ? database : nullptr, port, nullptr, 0)) {
    Error("Connexion Impossible ! ", "Connect");
    // Not connected after all: a later attempt must be able to start over.
    mysql_close(m_handle);
    m_handle = nullptr;
    m_connected = false;
    return false;
  }
  return true;
}

// ---------------------------------------------------------- transactions

int CSqlMySql::GetAutoincrement() {
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong(), "Autoincrement"));
  if (!Select("Select LAST_INSERT_ID()", &record)) return 0;
  return record.GetValueAt(0)->IsNull() ? 0 : record.GetValueAt(0)->GetLong();
}

bool CSqlMySql::SetAutoincrement(const char* table, int value) {
  CString sql;
  sql.Format("Alter Table %s AUTO_INCREMENT = %d", table, value);
  return Execute(sql);
}

// Nested Begin calls share one server transaction: MySQL commits the open
// transaction when another one starts, so only the outer level is sent.
bool CSqlMySql::Begin() {
  if (++m_transactionDepth > 1) return true;
  return Execute("Start Transaction");
}

bool CSqlMySql::Commit(bool all) {
  if (m_transactionDepth == 0 && !all) return true;
  if (!all && --m_transactionDepth > 0) return true;
  m_transactionDepth = 0;
  return Execute("Commit");
}

bool CSqlMySql::Rollback() {
  m_transactionDepth = 0;
  return Execute("Rollback");
}

int CSqlMySql::GetTransactionCount(bool) { return m_transactionDepth; }

// --------------------------------------------------------------- cursors

CCursorMySql* CSqlMySql::FindCursor(int number) const {
  for (int i = 0; i < m_cursors.GetSize(); ++i)
    if (m_cursors.GetAt(i)->m_number == number) return m_cursors.GetAt(i);
  return nullptr;
}

namespace {

// The value class of a result column, by the client library's type code.
CSqlData* ValueForColumn(const MYSQL_FIELD& f, bool showErrors) {
  // A LONGTEXT or LONGBLOB declares 4 GiB, which does not fit an int: held
  // to the int range (the text classes cap their buffer themselves).
  const int length = f.length > static_cast<unsigned long>(INT_MAX) ? INT_MAX : static_cast<int>(f.length);
  switch (f.type) {
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
      return new CSqlLong();
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_NEWDECIMAL:
      return new CSqlDouble();
    case MYSQL_TYPE_TIMESTAMP:
      return new CSqlSmallDatetime();
    case MYSQL_TYPE_DATE:
      return new CSqlDate();
    case MYSQL_TYPE_TIME:
      return new CSqlPeriod();
    case MYSQL_TYPE_DATETIME:
      return new CSqlDatetime();
    case MYSQL_TYPE_VAR_STRING:
      return new CSqlVarChar(length);
    case MYSQL_TYPE_STRING:
      return new CSqlChar(length);
    default:
      if (showErrors) {
        CString message;
        message.Format("Colonne %s de type %-d non pris en compte !!!", f.name,
                       static_cast<int>(f.type));
        AfxMessageBox(message);
      }
      return new CSqlChar(length);
  }
}

}  // namespace

int CSqlMySql::OpenCursorWith(const char* sql, CSqlRecord* record, bool buildRecord,
                              const char* where) {
  const CString text = Prepare(sql);
  record->SetNullAll();
  if (!m_handle || mysql_real_query(m_handle, text.GetString(), text.GetLength()) != 0) {
    Error("Exécution mysql_query Impossible ! \n "_w + text, where);
    return -1;
  }
  MYSQL_RES* result = mysql_store_result(m_handle);
  if (!result && mysql_errno(m_handle)) {
    Error("Exécution mysql_store_result Impossible ! \n "_w + text, where);
    return -1;
  }
  if (buildRecord && result) {
    const unsigned columns = mysql_num_fields(result);
    MYSQL_FIELD* fields = mysql_fetch_fields(result);
    for (unsigned i = 0; i < columns; ++i)
      record->AddField(new CSqlField(ValueForColumn(fields[i], m_showErrors), fields[i].name));
  }
  m_cursors.Add(new CCursorMySql(++m_lastCursor, record, result));
  return m_lastCursor;
}

int CSqlMySql::OpenCursor(const char* sql, CSqlRecord* record, int) {
  return OpenCursorWith(sql, record, false, "OpenCursor");
}

int CSqlMySql::OpenCursorRecord(const char* sql, CSqlRecord* record, int) {
  return OpenCursorWith(sql, record, true, "OpenCursor");
}

bool CSqlMySql::CloseCursor(int number) {
  for (int i = 0; i < m_cursors.GetSize(); ++i) {
    if (m_cursors.GetAt(i)->m_number == number) {
      m_cursors.RemoveAt(i);  // the cursor frees its result
      return true;
    }
  }
  return false;
}

CSqlRecord* CSqlMySql::Foreach(int number) {
  CCursorMySql* cursor = FindCursor(number);
  if (!cursor || !cursor->m_open || !cursor->m_result) return nullptr;
  MYSQL_ROW row = mysql_fetch_row(cursor->m_result);
  if (!row) {
    if (mysql_errno(m_handle)) Error("Exécution mysql_fetch_row Impossible ! \n "_w, "Foreach");
    return nullptr;
  }
  const unsigned columns = mysql_num_fields(cursor->m_result);
  CSqlRecord* record = cursor->m_record;
  if (static_cast<int>(columns) > record->GetFieldCount()) {
    Error("Nombre de Champs incompatible ! (mysql_num_fields) \n ", "Foreach");
    return nullptr;
  }
  record->SetNullAll();
  ReadRow(row, columns, record);
  return record;
}

// --------------------------------------------------------------- service

bool CSqlMySql::FlushTable(const char* name) {
  if (m_skipExecution) return true;
  return Execute(CString("Flush Table ") + name);
}

bool CSqlMySql::FlushTables() {
  if (m_skipExecution) return true;
  return Execute("Flush Tables");
}

bool CSqlMySql::Truncate(const char* table) { return Execute(CString("Truncate ") + table); }

CString CSqlMySql::Version() {
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlChar(128), "Version"));
  if (!Select("Select VERSION()", &record)) return CString();
  return record.GetStringAt(0);
}
