#include "sql/mysql/SqlMySql.h"

#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>

#include <poll.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/Profile.h"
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
  // A connection handed over starts with no transaction of the engine's.
  m_transactionDepth = 0;
  m_transactionLost = false;
  m_lossSaid = false;
  m_lossUnsaid = false;
  m_maxStatement = 0;
  m_collationRead = false;
  m_collation.reset();
  // The host set the time limits of its connection: they are named when one expires.
  unsigned read = 0, write = 0;
  if (handle) {
    mysql_get_option(handle, MYSQL_OPT_READ_TIMEOUT, &read);
    mysql_get_option(handle, MYSQL_OPT_WRITE_TIMEOUT, &write);
  }
  m_readTimeout = static_cast<int>(read);
  m_writeTimeout = static_cast<int>(write);
}

// ---------------------------------------------------------------- errors

namespace {

long long SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The client library's errors of a connection that is gone.
bool IsConnectionError(unsigned error) {
  return error == CR_SERVER_GONE_ERROR || error == CR_SERVER_LOST || error == CR_SERVER_LOST_EXTENDED;
}

int TimeoutSetting(const char* key, int defaultSeconds) {
  const int seconds = GetProfileInt("MYSQL", key, defaultSeconds);
  return seconds < 0 ? defaultSeconds : seconds;
}

const char* LostByHostText() {
  return "La connexion au serveur MariaDB a été perdue : le programme hôte doit se connecter de nouveau !"_w;
}

const char* LostOwnText() {
  return "La connexion au serveur MariaDB a été perdue : elle sera rouverte à l'appel suivant !"_w;
}

}  // namespace

void CSqlMySql::Error(const char* message, const char* where) {
  CString text(message);
  const unsigned error = m_handle ? mysql_errno(m_handle) : 0;
  if (error) {
    CString server;
    server.Format("Erreur %u (%s)\n", error, mysql_error(m_handle));
    text += "\n";
    text += server;
    // "Data too long for column 'X' at row n": the row is the statement's,
    // not one the person knows; the column is said as on every engine.
    constexpr unsigned kDataTooLong = 1406;
    const CString said(mysql_error(m_handle));
    const int open = said.Find('\'');
    const int close = open >= 0 ? said.Find('\'', open + 1) : -1;
    if (error == kDataTooLong && close > open)
      text += "Une Valeur est trop longue pour la colonne " + said.Mid(open + 1, close - open - 1) + " !\n";
  }
  if (IsConnectionError(error)) {
    // A time limit that expired cuts the connection as a lost one does.
    const int elapsed = m_sentAt ? static_cast<int>((SteadyMs() - m_sentAt + 500) / 1000) : 0;
    const char* setting = nullptr;
    int limit = 0;
    if (m_readTimeout > 0 && elapsed >= m_readTimeout) {
      setting = "READ_TIMEOUT";
      limit = m_readTimeout;
    } else if (m_writeTimeout > 0 && elapsed >= m_writeTimeout) {
      setting = "WRITE_TIMEOUT";
      limit = m_writeTimeout;
    }
    if (setting) {
      CString late;
      if (m_ownsConnection)
        late.Format("Le serveur MariaDB n'a pas répondu dans le délai de %d s (réglage [MYSQL] %s) !\n"_w, limit,
                    setting);
      else
        late.Format("Le serveur MariaDB n'a pas répondu dans le délai de %d s fixé par le programme hôte !\n"_w,
                    limit);
      text += late;
    }
    text += m_ownsConnection ? LostOwnText() : LostByHostText();
    text += "\n";
  }
  if (error && m_transactionDepth > 0 && !m_transactionLost && !m_checking && !ServerKeptTransaction(error)) {
    m_transactionLost = true;
    text += TransactionLostText();
    text += "\n";
  }
  const CString prefix = CString("CSqlMySql::") + where;
  m_errorText = prefix + "\n" + text + "\n";
  NoteFailure();
  if (IsConnectionError(error)) SayLoss(prefix + "\n" + m_errorText);
  else if (m_showErrors) ShowError(prefix + "\n" + m_errorText, MB_ICONERROR);
}

void CSqlMySql::FailureSaid() {
  CSqlEngine::FailureSaid();
  if (m_lossUnsaid) m_lossSaid = true;
  m_lossUnsaid = false;
}

void CSqlMySql::SayLoss(const CString& text) {
  NoteFailure();
  // Every statement after the loss fails alike: a job going on through
  // them showed one box a statement.
  if (m_lossSaid) return;
  if (!m_showErrors) {
    m_lossUnsaid = true;
    return;
  }
  m_lossSaid = true;
  ShowError(text, MB_ICONERROR);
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

bool CSqlMySql::ServerKeptTransaction(unsigned error) {
  if (IsConnectionError(error) || error == ER_LOCK_DEADLOCK) return false;
  // Other failures undo the statement alone, unless the server is set to
  // undo the transaction (a lock wait that ran out): it is asked.
  m_checking = true;
  bool kept = true;
  if (mysql_real_query(m_handle, "Select @@in_transaction", 23) == 0) {
    if (MYSQL_RES* result = mysql_store_result(m_handle)) {
      MYSQL_ROW row = mysql_fetch_row(result);
      if (row && row[0]) kept = std::atoi(row[0]) != 0;
      mysql_free_result(result);
    }
  } else {
    kept = !IsConnectionError(mysql_errno(m_handle));
  }
  m_checking = false;
  return kept;
}

bool CSqlMySql::ConnectionClosed() const {
  const int fd = static_cast<int>(mysql_get_socket(m_handle));
  if (fd < 0) return true;
  // Between two calls nothing is due from the server: a readable socket is
  // one the server closed (a restart) or is closing.
  pollfd p{fd, POLLIN | POLLRDHUP, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR));
}

bool CSqlMySql::CheckConnection(const char* where) {
  if (!m_handle || m_checking || !ConnectionClosed()) return true;
  CString text = "Connexion au serveur MariaDB perdue"_w;
  if (!m_ownsConnection) {
    m_errorText = CString("CSqlMySql::") + where + "\n" + text + "\n" + LostByHostText() + "\n";
  } else if (m_transactionDepth > 0) {
    // The server undid the open transaction when the connection went.
    m_transactionLost = true;
    m_errorText = CString("CSqlMySql::") + where + "\n" + text + "\n" + TransactionLostText() + "\n";
  } else if (Reconnect()) {
    m_lossSaid = false;
    m_lossUnsaid = false;
    if (m_showErrors)
      AfxMessageBox("La connexion au serveur MariaDB avait été perdue (serveur redémarré ?) : elle a été rétablie."_w,
                    MB_ICONINFORMATION);
    return true;
  } else {
    m_errorText = CString("CSqlMySql::") + where + "\n" + text + "\n" +
                  "La connexion au serveur MariaDB n'a pas pu être rétablie !"_w + "\n";
    if (mysql_errno(m_handle)) m_errorText.AppendFormat("Erreur %u (%s)\n", mysql_errno(m_handle), mysql_error(m_handle));
  }
  SayLoss(m_errorText);
  return false;
}

bool CSqlMySql::Reconnect() {
  MYSQL* old = m_handle;
  m_handle = mysql_init(nullptr);
  if (!m_handle) {
    m_handle = old;
    return false;
  }
  mysql_close(old);
  ApplyOptions();
  m_sentAt = SteadyMs();
  return mysql_real_connect(m_handle, m_server.IsEmpty() ? nullptr : m_server.GetString(), m_user, m_password,
                            m_database.IsEmpty() ? nullptr : m_database.GetString(), m_port, nullptr, 0) != nullptr;
}

bool CSqlMySql::RefuseInLostTransaction(const char* context, const char* statement, const char* where) {
  if (!m_transactionLost) return false;
  m_errorText = CString("CSqlMySql::") + where + "\n" + Headed(context, RefusedInLostTransactionText(), statement) +
                "\n";
  SayLoss(m_errorText);
  return true;
}

bool CSqlMySql::SendQuery(const CString& sql, const char* context, const char* message,
                          const char* where) {
  if (!CheckConnection(where)) return false;
  m_sentAt = SteadyMs();
  if (m_handle && mysql_real_query(m_handle, sql.GetString(), sql.GetLength()) == 0) return true;
  Error(Headed(context, message, sql), where);
  return false;
}

bool CSqlMySql::Execute(const char* sql, const char* context) {
  if (m_skipExecution) return true;
  if (RefuseInLostTransaction(context, sql, "Execute")) return false;
  const CString text = Prepare(sql);
  if (!SendQuery(text, context, "Execution Impossible de la Requete  ! \n", "Execute")) return false;
  // A statement that returns rows anyway (a Show, a Select) must not leave
  // them pending on the connection.
  if (MYSQL_RES* r = mysql_store_result(m_handle)) mysql_free_result(r);
  return true;
}

bool CSqlMySql::ExecuteRows(const char* sql, CSqlTable* values) {
  if (!values) return false;
  if (m_skipExecution || values->GetNbRows() == 0) return true;
  if (RefuseInLostTransaction(nullptr, sql, "ExecuteRows")) return false;
  const CString text = Prepare(sql);
  if (!CheckConnection("ExecuteRows")) return false;
  MYSQL_STMT* stmt = mysql_stmt_init(m_handle);
  if (!stmt || mysql_stmt_prepare(stmt, text.GetString(), text.GetLength()) != 0) {
    Error(Headed(nullptr, "Execution Impossible de la Requete  ! \n", text), "ExecuteRows");
    if (stmt) mysql_stmt_close(stmt);
    return false;
  }
  const int columns = values->GetNbColumns();
  if (static_cast<int>(mysql_stmt_param_count(stmt)) != columns) {
    mysql_stmt_close(stmt);
    m_errorText = "CSqlMySql::ExecuteRows\n" + Headed(nullptr, "Nombre de valeurs incorrect !", text);
    NoteFailure();
    return false;
  }
  const bool ownTransaction = m_transactionDepth == 0 && values->GetNbRows() > 1;
  if (ownTransaction && !Begin()) {
    mysql_stmt_close(stmt);
    return false;
  }
  std::vector<MYSQL_BIND> binds(columns);
  std::vector<CString> texts(columns);
  std::vector<int32_t> longs(columns);
  std::vector<double> doubles(columns);
  std::vector<unsigned long> lengths(columns);
  bool failed = false;
  for (int r = 0; r < values->GetNbRows() && !failed; ++r) {
    for (int c = 0; c < columns; ++c) {
      MYSQL_BIND& bind = binds[c];
      bind = MYSQL_BIND{};
      const CSqlData* value = values->ViewAt(c, r);
      if (!value || value->IsNull()) {
        bind.buffer_type = MYSQL_TYPE_NULL;
      } else if (value->GetType() == SqlTypeLong) {
        longs[c] = value->GetLong();
        bind.buffer_type = MYSQL_TYPE_LONG;
        bind.buffer = &longs[c];
      } else if (value->GetType() == SqlTypeDouble) {
        doubles[c] = value->GetDouble();
        bind.buffer_type = MYSQL_TYPE_DOUBLE;
        bind.buffer = &doubles[c];
      } else {
        // The text as its literal would have given it, unescaped.
        value->ToString(texts[c]);
        lengths[c] = static_cast<unsigned long>(texts[c].GetLength());
        bind.buffer_type = MYSQL_TYPE_STRING;
        bind.buffer = const_cast<char*>(texts[c].GetString());
        bind.buffer_length = lengths[c];
        bind.length = &lengths[c];
      }
    }
    m_sentAt = SteadyMs();
    if (mysql_stmt_bind_param(stmt, binds.data()) != 0 || mysql_stmt_execute(stmt) != 0) {
      failed = true;
      CString line;
      line.Format("\nLigne %-d : %s", r, mysql_stmt_error(stmt));
      Error(Headed(nullptr, "Execution Impossible de la Requete  ! \n", text) + line + "\n" + values->GetRowText(r),
            "ExecuteRows");
    }
  }
  mysql_stmt_close(stmt);
  if (!ownTransaction) return !failed;
  if (failed) {
    Rollback();
    return false;
  }
  return Commit();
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

void CSqlMySql::ApplyOptions() {
  my_bool secure = 1;
  mysql_options(m_handle, MYSQL_SECURE_AUTH, &secure);
  // The system's texts are Windows-1252, latin1 in the server's names.
  mysql_options(m_handle, MYSQL_SET_CHARSET_NAME, "latin1");
  // A server that is up but does not answer must not hold the user forever.
  m_connectTimeout = TimeoutSetting("CONNECT_TIMEOUT", kMySqlDefaultConnectTimeout);
  m_readTimeout = TimeoutSetting("READ_TIMEOUT", kMySqlDefaultReadTimeout);
  m_writeTimeout = TimeoutSetting("WRITE_TIMEOUT", kMySqlDefaultWriteTimeout);
  const unsigned connect = m_connectTimeout, read = m_readTimeout, write = m_writeTimeout;
  if (connect) mysql_options(m_handle, MYSQL_OPT_CONNECT_TIMEOUT, &connect);
  if (read) mysql_options(m_handle, MYSQL_OPT_READ_TIMEOUT, &read);
  if (write) mysql_options(m_handle, MYSQL_OPT_WRITE_TIMEOUT, &write);
}

bool CSqlMySql::Open() {
  m_handle = mysql_init(nullptr);
  if (!m_handle) {
    Error("Connexion Impossible", "Open");
    return false;
  }
  // Servers that still use the pre-4.1 password scheme are refused: their
  // hashes are weak, and accepting them would downgrade every connection.
  ApplyOptions();
  m_ownsConnection = 1;
  m_connected = true;
  return true;
}

bool CSqlMySql::Close() {
  m_collationRead = false;
  m_collation.reset();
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
  m_server = host;
  m_port = port;
  m_database = database ? database : "";
  m_user = user ? user : "";
  m_password = password ? password : "";
  const long long start = SteadyMs();
  if (!mysql_real_connect(m_handle, host.IsEmpty() ? nullptr : host.GetString(), user, password,
                          database && *database ? database : nullptr, port, nullptr, 0)) {
    CString message("Connexion Impossible ! ");
    if (m_connectTimeout > 0 && SteadyMs() - start + 500 >= m_connectTimeout * 1000LL)
      message.AppendFormat("\nLe serveur MariaDB n'a pas répondu dans le délai de %d s (réglage [MYSQL] CONNECT_TIMEOUT) !"_w,
                           m_connectTimeout);
    Error(message, "Connect");
    // Not connected after all: a later attempt must be able to start over.
    mysql_close(m_handle);
    m_handle = nullptr;
    m_connected = false;
    return false;
  }
  m_lossSaid = false;
  m_lossUnsaid = false;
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
  if (RefuseInLostTransaction(nullptr, "Start Transaction", "Begin")) return false;
  if (++m_transactionDepth > 1) return true;
  if (Execute("Start Transaction")) return true;
  // No transaction was opened, so none is lost: the next statement finds
  // the connection again.
  m_transactionDepth = 0;
  m_transactionLost = false;
  return false;
}

bool CSqlMySql::Commit(bool all) {
  if (m_transactionDepth == 0 && !all) return true;
  if (!all && --m_transactionDepth > 0) return !m_transactionLost;
  m_transactionDepth = 0;
  if (m_transactionLost) {
    m_transactionLost = false;
    m_errorText = CString("CSqlMySql::Commit\n") + TransactionLostText() + "\n";
    SayLoss(m_errorText);
    return false;
  }
  return Execute("Commit");
}

bool CSqlMySql::Rollback() {
  m_transactionDepth = 0;
  if (m_transactionLost) {
    // The server undid it already; a connection that is gone has nothing to undo.
    m_transactionLost = false;
    if (!m_handle || ConnectionClosed()) return true;
  }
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
  if (!CheckConnection(where)) return -1;
  m_sentAt = SteadyMs();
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

namespace {

// A whole number of at most nine digits, as atol reads it; false for any
// other text, which its class reads.
bool PlainLong(const char* text, int32_t& value) {
  const bool negative = *text == '-';
  const char* p = text + (negative ? 1 : 0);
  int32_t n = 0;
  int digits = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (++digits > 9) return false;
    else n = n * 10 + (*p - '0');
  if (*p || digits == 0) return false;
  value = negative ? -n : n;
  return true;
}

}  // namespace

int CSqlMySql::SelectInto(CSqlTable* table, const char* sql, bool clear, int rowLimit, int option) {
  // A limit reads the row past it into the record: the engine's loop does.
  if (rowLimit >= 0) return CSqlEngine::SelectInto(table, sql, clear, rowLimit, option);
  if (clear) table->RemoveAllRows();
  CSqlRecord& record = table->GetRecord();
  const int cursor = OpenCursor(sql, &record, option);
  if (cursor < 0) return 0;
  MYSQL_RES* result = FindCursor(cursor)->m_result;
  const int read = result ? static_cast<int>(mysql_num_fields(result)) : 0;
  const int columns = record.GetSize();
  // How each column's cells are written, decided at the first row: whole
  // numbers of a 32-bit integer class and texts of a fixed capacity in
  // place, anything else (a 0, which a race time's class reads as a time,
  // an empty text, which stays a value) through the record's field, as
  // Foreach reads it.
  using Way = CSqlColumnStore::ReadWay;
  CSqlColumnStore::ReadPlan plan;
  const std::vector<Way>& ways = plan.ways;
  const std::vector<int32_t>& nullLongs = plan.nullLongs;
  CSqlColumnStore& store = table->GetRows().GetStore();
  int count = 0;
  while (result) {
    MYSQL_ROW row = mysql_fetch_row(result);
    if (!row) {
      if (mysql_errno(m_handle)) Error("Exécution mysql_fetch_row Impossible ! \n "_w, "Foreach");
      break;
    }
    if (ways.empty()) {
      if (read > columns) {
        Error("Nombre de Champs incompatible ! (mysql_num_fields) \n ", "Foreach");
        break;
      }
      plan = store.PlanRead(columns, read, [&](int c) -> CSqlData& { return *record.GetField(c)->GetValue(); });
    }
    const int slot = table->AddRowSlot();
    ++count;
    for (int c = 0; c < columns; ++c) {
      const char* text = c < read ? row[c] : nullptr;
      int32_t number = 0;
      if (ways[c] == Way::kLong && (text ? PlainLong(text, number) && number != 0 && store.WriteLong(c, slot, number)
                                    : store.WriteLongNull(c, slot, nullLongs[c])))
        continue;
      if (ways[c] == Way::kText && (!text || *text) && store.WriteText(c, slot, text ? text : "")) continue;
      CSqlData& field = *record.GetField(c)->GetValue();
      field.SetNull(true);
      if (text) {
        field.FromString(text);
        if (field.IsText() && !*text) field.SetNull(false);
      }
      store.Put(c, slot, field);
    }
  }
  CloseCursor(cursor);
  if (count > 0) table->LoadRow(table->GetNbRows() - 1);
  // A table read whole keeps no room for rows that will not come; one
  // read in parts keeps it for the parts to come.
  if (clear) table->GetRows().Fit();
  return count;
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
