/*
 * Runs the engine's statements through an ODBC driver, with transaction commands and server
 * variables in SQL Server's dialect. Each call allocates a statement handle, executes it, binds
 * the fixed-size values of the record to the result's columns, fetches, then reads the longer
 * columns in pieces. Failures go through ReportDiagnostic, which reads the driver's message and
 * frees the statement, and then normally to ReportOdbcError, which gathers the text. Transactions
 * nest by m_transactionDepth; once the server has ended one by itself, m_transactionLost makes
 * Execute and Begin refuse until Commit or Rollback has closed the levels. Bulk writes wrap the
 * base engine's versions in such a transaction.
 */
#include "sql/odbc/SqlOdbc.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "platform/UserInterface.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"

// The addresses of these long values are given to the driver, which writes a SQLLEN there. Where
// the two types differ, as on 64-bit Windows, the build stops here instead of the driver writing
// past an element.
static_assert(std::is_same_v<SQLLEN, long>, "indicators are kept as long");

IMPLEMENT_DYNAMIC(CCursorOdbc, CObject)
IMPLEMENT_DYNAMIC(CScrollCursorOdbc, CObject)

CCursorOdbc::~CCursorOdbc() {
  // m_held tells whether the statement is still the cursor's to free. CloseCursor clears it after
  // freeing, so the handle is not freed twice.
  if (m_held && m_statement) SQLFreeHandle(SQL_HANDLE_STMT, m_statement);
}

CScrollCursorOdbc::~CScrollCursorOdbc() { Release(); }

void CScrollCursorOdbc::Release() {
  // May be called again: the handle is nulled below, so the destructor's own call then finds
  // nothing to free.
  if (m_held && m_statement) SQLFreeHandle(SQL_HANDLE_STMT, m_statement);
  m_statement = nullptr;
  m_held = false;
  m_buffers.clear();
  m_indicators.clear();
  m_rowStatus.clear();
}

CSqlOdbc::CSqlOdbc(const char* connectionName) : CSqlEngine(connectionName) {
  m_kind = SqlEngineOdbc;
}

// Cursors go before Close because their statement handles belong to the connection that Close
// frees. CloseCursor removes the entry it closes, which is what ends the loop.
CSqlOdbc::~CSqlOdbc() {
  while (m_cursors.GetSize() > 0) CloseCursor(m_cursors.GetAt(0)->m_number);
  m_scrollCursors.RemoveAll();
  Close();
}

void CSqlOdbc::Attach(void* environment, void* connection) {
  m_env = environment;
  m_dbc = connection;
  // The handles stay the host's: with this at 0, Close marks the engine unconnected and leaves
  // them alone.
  m_ownsHandles = 0;
  m_connected = connection != nullptr;
}

// ---------------------------------------------------------------- errors

void CSqlOdbc::ReportOdbcError(const char* message, const char* place, int native,
                               const char* driverText, const char* sqlState) {
  // With a driver text, the native number and the state follow it: number 208 and state 42S02 end
  // the message with "(Erreur n°208, Etat SQL 42S02)". The engine's own refusals pass no driver
  // text and show the message alone.
  CString text(message);
  if (driverText) {
    CString number;
    number.Format("%d", native);
    text += "\n";
    text += driverText;
    text += " (Erreur n°"_w + number;
    if (sqlState) text += CString(", Etat SQL ") + sqlState;
    text += ")";
  }
  // The server may have ended the transaction itself (a deadlock): it is
  // asked, and such a transaction is lost, none of its changes stored.
  if (m_transactionDepth > 0 && !m_transactionLost && !m_checkingTransaction) {
    // The question below is itself a Select, whose failure would come back into this method. The
    // flag stops that second report from asking again.
    m_checkingTransaction = true;
    const int open = GetTransactionCount(true);
    m_checkingTransaction = false;
    // Just a clear 0 counts as lost. A result of -1 means that the server could not be asked,
    // which proves nothing about the transaction.
    if (open == 0) {
      m_transactionLost = true;
      text += "\n";
      text += TransactionLostText();
    }
  }
  // Inside a transaction the errors are gathered and shown by nobody: the
  // caller decides at the end.
  if (m_transactionDepth == 0) m_errorText.Empty();
  m_errorText += CString(place) + "\n" + text + "\n";
  NoteFailure();
  if (m_showErrors && m_transactionDepth == 0)
    ShowError(CString(place) + "\n" + m_errorText, MB_ICONERROR);
}

// Returns false whenever it returns, so callers can return its result directly. It takes over a
// statement handle passed to it: the handle is freed here and must not be used or freed
// afterwards. When errors are thrown, nothing is added to the error text, and with messages off
// the caller just gets false.
bool CSqlOdbc::ReportDiagnostic(const char* message, const char* place, int handleType,
                                void* handle) {
  SQLCHAR state[6] = {0};
  SQLCHAR text[512] = {0};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  if (handle)
    SQLGetDiagRec(static_cast<SQLSMALLINT>(handleType), handle, 1, state, &native, text,
                  sizeof text, &length);
  // Freed after the diagnostic is read, since the driver's records disappear with the handle. It
  // is freed before reporting, because the report may run a query of its own on the connection. A
  // failure to free is reported against the connection, which is not freed here, so the recursion
  // ends there.
  if (handleType == SQL_HANDLE_STMT && handle) FreeStmt(handle);
  const char* driverText = reinterpret_cast<const char*>(text);
  const char* sqlState = reinterpret_cast<const char*>(state);
  if (m_throwErrors) {
    if (m_showErrors)
      throw new CSqlEngineException(message, place, driverText, static_cast<int>(native), sqlState);
    return false;
  }
  ReportOdbcError(message, place, static_cast<int>(native), driverText, sqlState);
  return false;
}

// ------------------------------------------------------------ statements

void* CSqlOdbc::AllocHstmt() {
  SQLHSTMT statement = SQL_NULL_HSTMT;
  // Without a connection the failure is reported with no driver text, as there is no handle to
  // ask. Callers test for null and need not report it again.
  if (!m_dbc || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &statement))) {
    ReportDiagnostic("Allocation Mémoire Impossible !"_w, "CSqlOdbc::AllocHstmt", SQL_HANDLE_DBC, m_dbc);
    return nullptr;
  }
  return statement;
}

void CSqlOdbc::FreeStmt(void* statement) {
  if (!SQL_SUCCEEDED(SQLFreeHandle(SQL_HANDLE_STMT, statement)))
    ReportDiagnostic("Désallocation Mémoire Impossible !"_w, "CSqlOdbc::FreeStmt", SQL_HANDLE_DBC, m_dbc);
}

int CSqlOdbc::GetTypeOdbc(const CSqlData* value) const {
  // The C type tells the driver how to lay the data out in the value's own buffer, so each case
  // must agree with the memory behind GetData.
  switch (value->GetType()) {
    case SqlTypeChar:
    case SqlTypeVarChar:
      return SQL_C_CHAR;
    case SqlTypeShort:
      return SQL_C_SSHORT;
    case SqlTypeLong:
      return SQL_C_SLONG;
    case SqlTypeDouble:
      return SQL_C_DOUBLE;
    case SqlTypeDate:
      return SQL_C_TYPE_DATE;
    case SqlTypeSmallDatetime:
    case SqlTypeDatetime:
      return SQL_C_TYPE_TIMESTAMP;
    case SqlTypeBinary:
      return SQL_C_BINARY;
    default:
      if (m_showErrors) {
        CString message;
        message.Format("Type %-d non pris en compte ! : CSqlOdbc::GetTypeOdbc", value->GetType());
        AfxMessageBox(message);
      }
      return SQL_C_BINARY;
  }
}

namespace {

// Whether the driver can write the column straight into the value.
bool IsBindable(const CSqlData* value) {
  // BindColumns and ReadFetchedRow both ask this, and must get the same answer for a value: a
  // column that is not bound has to be read after the fetch. The buffer must also stay in place in
  // between, as the driver keeps its address.
  if (!value->IsFixedSize()) return false;
  if (dynamic_cast<const CSqlObject*>(value)) return false;
  return value->GetSize() > 0 && value->GetData() != nullptr;
}

// The whole content of a column, read in pieces: texts without their
// terminator, binary data as it is. False on a driver error; `isNull` for a
// NULL column.
bool GetWholeColumn(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT type, std::string& out,
                    bool& isNull, SQLLEN& indicator, int piece = 4096) {
  out.clear();
  isNull = false;
  std::string buffer(static_cast<size_t>(piece), '\0');
  // The driver ends each piece of text with a terminator, so a buffer of 4096 brings 4095
  // characters; binary pieces fill it entirely.
  const int terminator = type == SQL_C_CHAR ? 1 : 0;
  for (bool first = true;; first = false) {
    SQLLEN length = 0;
    const SQLRETURN rc = SQLGetData(statement, column, type, buffer.data(), piece, &length);
    if (rc == SQL_NO_DATA) return true;
    if (!SQL_SUCCEEDED(rc)) return false;
    // The first call gives the full length when the driver knows it; later calls give what
    // remains.
    if (first) indicator = length;
    if (length == SQL_NULL_DATA) {
      isNull = true;
      return true;
    }
    // Success with information may be an unrelated warning, so the length decides as well. A text
    // of 10000 characters reports 10000, then 5905, then 1810: two pieces of 4095 are taken, then
    // the last 1810. When the driver cannot tell the length, the piece counts as full and reading
    // goes on.
    const bool more = rc == SQL_SUCCESS_WITH_INFO &&
                      (length == SQL_NO_TOTAL || length > piece - terminator);
    const SQLLEN got = more ? piece - terminator : length;
    out.append(buffer.data(), static_cast<size_t>(got));
    if (!more) return true;
  }
}

// A text value takes the text; an empty text stays a text, not a null.
void StoreText(CSqlData* value, std::string text, bool trim) {
  // Removes blanks alone; tabs and line ends at the end of the text stay.
  if (trim)
    while (!text.empty() && text.back() == ' ') text.pop_back();
  value->Set(text.c_str());
  value->SetNull(false);
}

}  // namespace

// Field i receives column i + 1, by position and not by name. The driver keeps the address of each
// indicator until the statement is freed, so the returned vector may be moved, which keeps its
// memory, but not copied in its place or resized.
std::vector<long> CSqlOdbc::BindColumns(void* statement, CSqlRecord* record) {
  std::vector<long> indicators(static_cast<size_t>(record->GetFieldCount()), 0);
  SQLSMALLINT columns = 0;
  SQLNumResultCols(statement, &columns);
  for (int i = 0; i < record->GetFieldCount(); ++i) {
    CSqlData* value = record->GetValueAt(i);
    // Fields beyond the result's columns stay null.
    if (i >= columns) {
      indicators[i] = SQL_NULL_DATA;
      continue;
    }
    // Its indicator stays 0, which is how ReadFetchedRow knows that the column exists and must be
    // read after the fetch.
    if (!IsBindable(value)) continue;
    SQLBindCol(statement, static_cast<SQLUSMALLINT>(i + 1), static_cast<SQLSMALLINT>(GetTypeOdbc(value)),
               value->GetData(), value->GetSize(), &indicators[i]);
  }
  return indicators;
}

// Completes a row after SQLFetch. Bound values already hold their data and need their null state
// and trimming; the others are read now, from left to right, the order many drivers demand for
// unbound columns.
void CSqlOdbc::ReadFetchedRow(void* statement, CSqlRecord* record, std::vector<long>& indicators) {
  for (int i = 0; i < record->GetFieldCount(); ++i) {
    CSqlData* value = record->GetValueAt(i);
    if (IsBindable(value)) {
      if (indicators[i] == SQL_NULL_DATA) {
        value->SetNull(true);
        continue;
      }
      value->SetNull(false);
      // Trimmed in place, in the very buffer the driver has just filled.
      if (m_trimTexts && value->IsText()) TrimTrailingBlanks(static_cast<char*>(value->GetData()));
      continue;
    }
    // Beyond the result's columns the indicator stays SQL_NULL_DATA.
    if (dynamic_cast<CSqlObject*>(value) || indicators[i] == SQL_NULL_DATA) continue;
    // Variable-length texts (and binary values without a buffer yet) are
    // read whole after the fetch, whatever their length.
    const bool binary = value->GetType() == SqlTypeBinary;
    std::string data;
    bool isNull = true;
    SQLLEN indicator = SQL_NULL_DATA;
    // A driver error here is treated like a NULL: the value is null, nothing is reported, and the
    // row still counts as read.
    if (!GetWholeColumn(statement, static_cast<SQLUSMALLINT>(i + 1), binary ? SQL_C_BINARY : SQL_C_CHAR,
                        data, isNull, indicator) ||
        isNull) {
      value->SetNull(true);
      continue;
    }
    if (binary) {
      if (auto* blob = dynamic_cast<CSqlBlob*>(value)) blob->SetBytes(static_cast<int>(data.size()), data.data());
    } else {
      StoreText(value, data, m_trimTexts);
    }
  }
}

bool CSqlOdbc::ExecuteStatement(const char* sql, const char* context) {
  // Once the server has undone the transaction, going on could store the end of a job whose
  // beginning is gone. The engine's own check of the transaction is let through.
  if (m_transactionLost && !m_checkingTransaction) {
    ReportOdbcError(ComposeMessage(context, RefusedInLostTransactionText(), sql), "CSqlOdbc::Execute", 0);
    return false;
  }
  void* statement = AllocHstmt();
  if (!statement) return false;
  const SQLRETURN rc = SQLExecDirect(statement, (SQLCHAR*)sql, SQL_NTS);
  // SQL_NO_DATA is a success here: an Update or Delete that touched no row answers so.
  if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) {
    FreeStmt(statement);
    return true;
  }
  return ReportDiagnostic(ComposeMessage(context, nullptr, nullptr) +
                              "Execution Impossible de la Requete  ! \n" + sql,
                          "CSqlOdbc::Execute", SQL_HANDLE_STMT, statement);
}

bool CSqlOdbc::Execute(const char* sql, const char* context) { return ExecuteStatement(sql, context); }

// Reads the first row and drops the rest with the statement. False means no row as well as an
// error, but an error alone is reported.
bool CSqlOdbc::Select(const char* sql, CSqlRecord* record, const char* context) {
  void* statement = AllocHstmt();
  // Done before the handle is tested, so that after a failure the record does not show the values
  // of an earlier call.
  record->SetNullAll();
  if (!statement) return false;
  const CString head = ComposeMessage(context, nullptr, nullptr);
  if (!SQL_SUCCEEDED(SQLExecDirect(statement, (SQLCHAR*)sql, SQL_NTS)))
    return ReportDiagnostic(head + "Exécution SQLExecDirect Impossible ! \n "_w + sql,
                            "CSqlOdbc::Select", SQL_HANDLE_STMT, statement);
  // Bound after the execution, when the number of result columns is known, and before the fetch
  // that fills the values.
  std::vector<long> indicators = BindColumns(statement, record);
  const SQLRETURN rc = SQLFetch(statement);
  if (rc == SQL_NO_DATA) {
    FreeStmt(statement);
    return false;
  }
  if (!SQL_SUCCEEDED(rc))
    return ReportDiagnostic(head + "Exécution SqlFetch Impossible ! \n "_w + sql, "CSqlOdbc::Select",
                            SQL_HANDLE_STMT, statement);
  ReadFetchedRow(statement, record, indicators);
  FreeStmt(statement);
  return true;
}

bool CSqlOdbc::SelectBlob(const char* sql, CSqlRecord* record, const char* context) {
  void* statement = AllocHstmt();
  record->SetNullAll();
  if (!statement) return false;
  const CString head = ComposeMessage(context, nullptr, nullptr);
  if (!SQL_SUCCEEDED(SQLExecDirect(statement, (SQLCHAR*)sql, SQL_NTS)))
    return ReportDiagnostic(head + "Exécution SQLExecDirect Impossible ! \n "_w + sql,
                            "CSqlOdbc::SelectBlob", SQL_HANDLE_STMT, statement);
  const int count = record->GetFieldCount();
  std::vector<SQLLEN> indicators(static_cast<size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    CSqlData* value = record->GetValueAt(i);
    if (auto* blob = dynamic_cast<CSqlBlob*>(value)) {
      // The bytes are appended after the fetch, so the blob must start empty. It also starts null,
      // and stays so when the column is NULL or has no bytes.
      blob->SetSize(0);
      blob->SetNull(true);
      continue;
    }
    // The same conditions as IsBindable; the values left out are read whole after the fetch.
    if (!value->GetData() || value->GetSize() <= 0 || dynamic_cast<CSqlObject*>(value) || !value->IsFixedSize())
      continue;
    SQLBindCol(statement, static_cast<SQLUSMALLINT>(i + 1), static_cast<SQLSMALLINT>(GetTypeOdbc(value)),
               value->GetData(), value->GetSize(), &indicators[i]);
  }
  const SQLRETURN rc = SQLFetch(statement);
  if (rc == SQL_NO_DATA) {
    FreeStmt(statement);
    return false;
  }
  if (!SQL_SUCCEEDED(rc))
    return ReportDiagnostic(head + "Exécution SqlFetch Impossible ! \n "_w + sql,
                            "CSqlOdbc::SelectBlob", SQL_HANDLE_STMT, statement);
  for (int i = 0; i < count; ++i) {
    CSqlData* value = record->GetValueAt(i);
    if (auto* blob = dynamic_cast<CSqlBlob*>(value)) {
      // Binary data of any length, in pieces of 1024 bytes.
      std::string data;
      bool isNull = true;
      SQLLEN indicator = 0;
      if (GetWholeColumn(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_C_BINARY, data, isNull, indicator, 1024) &&
          !isNull && !data.empty())
        blob->Append(data.data(), static_cast<int>(data.size()));
      continue;
    }
    if (!value->IsFixedSize() && !dynamic_cast<CSqlObject*>(value)) {
      // A text of any length, read whole.
      std::string data;
      bool isNull = true;
      SQLLEN indicator = 0;
      // Trailing blanks are kept here, whatever m_trimTexts says, unlike in Select.
      if (GetWholeColumn(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR, data, isNull, indicator) && !isNull)
        StoreText(value, data, false);
      continue;
    }
    // What remains was written by the fetch itself, so just the null state is left to set.
    value->SetNull(indicators[i] == SQL_NULL_DATA);
  }
  FreeStmt(statement);
  return true;
}

// ------------------------------------------------------------ connection

bool CSqlOdbc::Open() {
  SQLHENV env = SQL_NULL_HENV;
  if (SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env) != SQL_SUCCESS) {
    ReportOdbcError("Connexion Impossible", "Open", 0);
    return false;
  }
  // ODBC wants the version declared before a connection handle can be allocated from the
  // environment.
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc) != SQL_SUCCESS) {
    ReportOdbcError("Connexion Impossible", "Open", 0);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return false;
  }
  // The members are set once both handles exist, so a failed Open leaves them as they were.
  m_env = env;
  m_dbc = dbc;
  m_ownsHandles = 1;
  // At this stage it means that the handles exist, not that a server has answered. Connect relies
  // on it to have Close free them after a refusal.
  m_connected = true;
  return true;
}

bool CSqlOdbc::Close() {
  if (!m_connected) return false;
  // ODBC imposes the order: disconnect, free the connection, then the environment it came from.
  // Attached handles are left open for the host.
  if (m_ownsHandles) {
    if (m_dbc) {
      SQLDisconnect(m_dbc);
      SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    }
    if (m_env) SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    m_dbc = nullptr;
    m_env = nullptr;
  }
  m_connected = false;
  return true;
}

// The first argument, the server, is not used: the data source names it. Null texts are sent as
// empty ones.
bool CSqlOdbc::Connect(const char*, const char* dataSource, const char* user, const char* password) {
  if (m_connected) {
    ReportOdbcError("Connexion déja Ouverte ! "_w, "Connect", -1);
    return false;
  }
  if (!Open()) return false;
  const SQLRETURN rc = SQLConnect(m_dbc, (SQLCHAR*)(dataSource ? dataSource : ""), SQL_NTS,
                                  (SQLCHAR*)(user ? user : ""), SQL_NTS,
                                  (SQLCHAR*)(password ? password : ""), SQL_NTS);
  if (SQL_SUCCEEDED(rc)) return true;
  // Open has marked the engine connected; without this Close, another attempt would be refused as
  // already open.
  Close();
  ReportOdbcError("Connexion Impossible ! ", "Connect", 0);
  return false;
}

// ---------------------------------------------------------- transactions

int CSqlOdbc::SetAutoCommit(bool on) {
  return SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                           reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0);
}

int CSqlOdbc::SetIsolation(long level) {
  return SQLSetConnectAttr(m_dbc, SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(level), 0);
}

bool CSqlOdbc::Begin() {
  if (m_transactionLost) {
    ReportOdbcError(RefusedInLostTransactionText(), "CSqlOdbc::Begin", 0);
    return false;
  }
  SetAutoCommit(false);
  // Counted before the statement is sent, so that a failure is treated as one inside a
  // transaction: gathered without a message, and the server asked whether the transaction still
  // stands.
  ++m_transactionDepth;
  return Execute("Begin Transaction");
}

bool CSqlOdbc::Commit(bool all) {
  // At depth 3, a plain Commit goes to 2 and the transaction stays lost; the one that reaches 0
  // clears the state and restores autocommit. Each of them returns false, so no level believes its
  // changes were stored.
  if (m_transactionLost) {
    // Nothing is left to commit: every level says so, the last ends it.
    m_transactionDepth = all || m_transactionDepth <= 1 ? 0 : m_transactionDepth - 1;
    if (m_transactionDepth == 0) {
      m_transactionLost = false;
      SetAutoCommit(true);
    }
    ReportOdbcError(TransactionLostText(), "CSqlOdbc::Commit", 0);
    return false;
  }
  if (all) {
    // The number of commits comes from the server, not from m_transactionDepth. An answer of 0 or
    // -1 sends none and returns false.
    const int n = GetTransactionCount(true);
    for (int i = 0; i < n; ++i) Execute("Commit Transaction");
    m_transactionDepth = 0;
    SetAutoCommit(true);
    return n > 0;
  }
  // Lowered before the commit, so a failure at the outermost level is reported as outside a
  // transaction and can be shown to the user. Autocommit comes back at that level alone.
  if (m_transactionDepth > 0) --m_transactionDepth;
  const bool ok = Execute("Commit Transaction");
  if (m_transactionDepth == 0) SetAutoCommit(true);
  return ok;
}

bool CSqlOdbc::Rollback() {
  if (m_transactionLost) {
    // The server undid it already.
    m_transactionLost = false;
    m_transactionDepth = 0;
    SetAutoCommit(true);
    return true;
  }
  // On SQL Server a rollback undoes every nested level at once, so the depth goes to 0 below
  // whatever it was.
  const bool ok = Execute("Rollback");
  SetAutoCommit(true);
  m_transactionDepth = 0;
  return ok;
}

int CSqlOdbc::GetTransactionCount(bool askServer) {
  if (!askServer) return m_transactionDepth;
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong(), "@@trancount"));
  // -1 keeps "could not ask" apart from a true 0, which ReportOdbcError reads as a lost
  // transaction.
  if (!Select("Select @@trancount", &record) || record.IsNullAt(0)) return -1;
  return record.GetValueAt(0)->GetLong();
}

// Sets the column to its own value: no data changes, but the rows are locked until the transaction
// ends. An empty condition takes the whole table. The transaction is begun directly, without
// raising m_transactionDepth, so plain statements do not see it as one of theirs; Last commits it.
int CSqlOdbc::UpdateInTransaction(const char* table, const char* column, const char* condition) {
  SetIsolation(SQL_TXN_SERIALIZABLE);
  SetAutoCommit(false);
  Execute("Begin Transaction");
  CString sql = CString("Update ") + table + " Set " + column + "=" + column;
  if (condition && *condition) sql += CString(" Where ") + condition;
  return Execute(sql) ? 1 : 0;
}

int CSqlOdbc::Last() {
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong(), "Last"));
  Select("Select @@trancount", &record);
  const int n = record.IsNullAt(0) ? 0 : record.GetValueAt(0)->GetLong();
  // Commits as many levels as the server counts, since those opened by UpdateInTransaction are not
  // in m_transactionDepth.
  for (int i = 0; i < n; ++i) Execute("Commit Transaction");
  Execute("Commit Work");
  // The returned value is the driver's code for this step, where 0 is success; the results of the
  // commits are not passed on.
  const int rc = SetAutoCommit(true);
  SetIsolation(SQL_TXN_READ_UNCOMMITTED);
  return rc;
}

int CSqlOdbc::GetAutoincrement() {
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong(), "Autoincrement"));
  // @@Identity is the last identity value made on this connection, in any table, including by a
  // trigger. It is NULL before the first one, which gives 0.
  Select("Select @@Identity", &record);
  return record.IsNullAt(0) ? 0 : record.GetValueAt(0)->GetLong();
}

bool CSqlOdbc::SetAutoincrement(const char* table, int value) {
  CString sql;
  // The table name stands inside a text literal, so its quotes are doubled.
  sql.Format("DBCC CHECKIDENT('%s', RESEED, %d)", SqlEscapeQuotes(table).GetString(), value);
  return Execute(sql);
}

// --------------------------------------------------------------- cursors

CCursorOdbc* CSqlOdbc::FindCursor(int number) const {
  for (int i = 0; i < m_cursors.GetSize(); ++i)
    if (m_cursors.GetAt(i)->m_number == number) return m_cursors.GetAt(i);
  return nullptr;
}

namespace {

CSqlData* ValueForSqlType(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT type) {
  switch (type) {
    case SQL_INTEGER:
      return new CSqlLong();
    case SQL_SMALLINT:
      return new CSqlShort();
    case SQL_FLOAT:
    case SQL_DOUBLE:
      return new CSqlDouble();
    case SQL_TYPE_DATE:
      return new CSqlDate();
    case SQL_TYPE_TIMESTAMP:
      return new CSqlDatetime();
    default: {
      SQLLEN size = 0;
      // Types without a case of their own, decimals for instance, are read as text, and the
      // display size counts their sign and point. A varchar(50) gives a CSqlChar of 50, which can
      // be bound; a size of 0 or above 8000 goes to the growing text.
      SQLColAttribute(statement, column, SQL_DESC_DISPLAY_SIZE, nullptr, 0, nullptr, &size);
      if (size > 0 && size <= 8000) return new CSqlChar(static_cast<int>(size));
      // A longer text (varchar(MAX), text) grows as it is read, whole.
      return new CSqlText();
    }
  }
}

}  // namespace

int CSqlOdbc::OpenCursorWith(const char* sql, CSqlRecord* record, bool buildRecord, const char* place) {
  void* statement = AllocHstmt();
  if (!statement) return -1;
  // Both attributes must be set before the execution. A static cursor works on a copy of the
  // result, so later changes do not show in it; on SQL Server it also lets other statements run on
  // the connection while it is open.
  SQLSetStmtAttr(statement, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC), 0);
  SQLSetStmtAttr(statement, SQL_ATTR_CONCURRENCY, reinterpret_cast<SQLPOINTER>(SQL_CONCUR_READ_ONLY), 0);
  if (!SQL_SUCCEEDED(SQLExecDirect(statement, (SQLCHAR*)sql, SQL_NTS))) {
    ReportDiagnostic(CString("Erreur Exécution SQLExecDirect dans la Requete : \n "_w) + sql, place,
                     SQL_HANDLE_STMT, statement);
    return -1;
  }
  // The fields must exist before BindColumns, which binds to their values. They are added at the
  // end, so the record should arrive empty: fields already in it would take the first columns.
  if (buildRecord) {
    SQLSMALLINT columns = 0;
    SQLNumResultCols(statement, &columns);
    for (SQLUSMALLINT c = 1; c <= columns; ++c) {
      SQLCHAR name[256] = {0};
      SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
      SQLULEN size = 0;
      SQLDescribeCol(statement, c, name, 255, &nameLength, &type, &size, &digits, &nullable);
      record->AddField(new CSqlField(ValueForSqlType(statement, c, type),
                                     reinterpret_cast<const char*>(name), nullptr, nullptr, -1));
    }
  }
  std::vector<long> indicators = BindColumns(statement, record);
  // The record must outlive the cursor, because the driver writes into its values at each fetch.
  // The indicators are moved so that their bound addresses stay valid. The counter goes up at each
  // opening, so the number of a closed cursor is not given to the next one.
  m_cursors.Add(new CCursorOdbc(++m_lastCursor, record, statement, std::move(indicators)));
  return m_lastCursor;
}

int CSqlOdbc::OpenCursor(const char* sql, CSqlRecord* record, int) {
  return OpenCursorWith(sql, record, false, "CSqlOdbc::OpenCursor");
}

int CSqlOdbc::OpenCursorRecord(const char* sql, CSqlRecord* record, int) {
  return OpenCursorWith(sql, record, true, "CSqlOdbc::OpenCursorRecord");
}

bool CSqlOdbc::CloseCursor(int number) {
  for (int i = 0; i < m_cursors.GetSize(); ++i) {
    CCursorOdbc* cursor = m_cursors.GetAt(i);
    if (cursor->m_number != number) continue;
    if (cursor->m_held && cursor->m_statement) FreeStmt(cursor->m_statement);
    // Cleared before the removal, so that the cursor's destructor does not free the handle again.
    cursor->m_held = false;
    m_cursors.RemoveAt(i);
    return true;
  }
  return false;
}

// Null means the end, an error or an unknown number. The cursor stays in the list in the first two
// cases, and the caller still has to close it.
CSqlRecord* CSqlOdbc::Foreach(int number) {
  CCursorOdbc* cursor = FindCursor(number);
  if (!cursor || !cursor->m_held) return nullptr;
  CSqlRecord* record = cursor->m_record;
  // After the last row the record is therefore all null and does not keep that row's values.
  record->SetNullAll();
  const SQLRETURN rc = SQLFetch(cursor->m_statement);
  if (rc == SQL_NO_DATA) return nullptr;
  if (!SQL_SUCCEEDED(rc)) {
    cursor->m_held = false;  // the report frees the statement
    ReportDiagnostic("Exécution SqlFetch Impossible ! "_w, "CSqlOdbc::Foreach", SQL_HANDLE_STMT,
                     cursor->m_statement);
    cursor->m_statement = nullptr;
    return nullptr;
  }
  ReadFetchedRow(cursor->m_statement, record, cursor->m_indicators);
  return record;
}

// ------------------------------------------------------------ bulk writes

// The rows of a bulk write are committed together; the first failed row
// stops them, and a transaction of their own is then undone.
bool CSqlOdbc::InBatch(const std::function<bool()>& rows) {
  // Read before Begin, which raises the depth and would hide whether the caller had a transaction
  // open.
  const bool own = m_transactionDepth == 0;
  if (!Begin()) {
    if (own) Rollback();
    return false;
  }
  // Ends the level opened above. When it is the outermost, the rows are stored now; otherwise they
  // wait for the caller's commit.
  if (rows()) return Commit(false);
  if (own) {
    Rollback();
  } else if (!m_transactionLost) {
    Commit(false);  // only the level of the batch: the caller's transaction stays open
  } else {
    // The server has no level left to commit, so this one is dropped from the count by hand, 2
    // becoming 1 for instance. m_transactionLost stays set, for the caller's own Commit or
    // Rollback to meet.
    --m_transactionDepth;
  }
  return false;
}

bool CSqlOdbc::BulkInsert(const char* head, CSqlTable* table) {
  // The class is named in the call to reach the base version; a plain call would come back to this
  // override without end.
  return InBatch([&] { return CSqlEngine::BulkInsert(head, table); });
}

bool CSqlOdbc::InsertRows(const char* head, CSqlTable* table) {
  // Goes to the base BulkInsert too, so both methods write their rows in the same way.
  return InBatch([&] { return CSqlEngine::BulkInsert(head, table); });
}

bool CSqlOdbc::InsertAll(CSqlTable* table) {
  return InBatch([&] { return CSqlEngine::InsertAll(table); });
}

bool CSqlOdbc::SaveAll(CSqlTable* table) {
  return InBatch([&] { return CSqlEngine::SaveAll(table); });
}

bool CSqlOdbc::ExecuteRows(const char* sql, CSqlTable* values) {
  // When the caller has no transaction open, one failed row undoes the earlier ones as well.
  return InBatch([&] { return CSqlEngine::ExecuteRows(sql, values); });
}

// --------------------------------------------------------------- service

bool CSqlOdbc::Truncate(const char* table) { return Execute(CString("Truncate Table ") + table); }

CString CSqlOdbc::Version() {
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlChar(255), "Version"));
  // A version text longer than the 255 characters of the field is cut by the driver with a
  // warning, which still counts as success. A failed query gives an empty string.
  if (!Select("Select @@VERSION", &record)) return CString();
  return record.GetStringAt(0);
}
