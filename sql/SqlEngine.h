// The database connection through which all SQL of the system runs. Each
// back end (SQLite, MySQL, ODBC, cloud) derives from it; the operations that
// every engine shares (save as insert-or-update, existence test, update and
// insert of a table row, reading a query into a table, the bulk loops) are
// written once here in terms of the others.
//
// Row arguments are a row number of the table, or a negative number for the
// table's column record (its current-row buffer). A table without a name
// cannot be written. Cursors are known to callers by their number only; -1
// means that none could be opened.
#pragma once

#include "platform/CString.h"

class CSqlBase;
class CSqlCollation;
class CSqlRecord;
class CSqlTable;

enum SqlEngineKind : int {
  SqlEngineNone = 0,
  SqlEngineSqlite = 1,
  SqlEngineMysql = 2,
  SqlEngineOdbc = 3,
  SqlEngineSqlServer = 5,  // ODBC with the SQL Server dialect
  SqlEngineCloud = 6,
};

// The option number that every caller passes and the engines ignore.
constexpr int kSqlDefaultOption = 10;

class CSqlEngine {
 public:
  explicit CSqlEngine(const char* connectionName);
  CSqlEngine(const CSqlEngine&) = delete;
  CSqlEngine& operator=(const CSqlEngine&) = delete;
  virtual ~CSqlEngine();

  // The cloud engine queues statements between these two; others do nothing.
  virtual void BeginBatch();
  // True when everything queued went through.
  virtual bool EndBatch();

  // Update when the row's key exists in the database, insert otherwise.
  virtual bool Save(CSqlTable* table, int row);
  // Whether the row's key exists; false, with nothing sent, without keys.
  virtual bool Exist(CSqlTable* table, int row);
  virtual bool ScrollUpdate(int cursor) = 0;
  // UPDATE of the first fieldCount columns (all for -1), keys excepted.
  virtual bool Update(CSqlTable* table, int row, int fieldCount = -1);
  virtual bool ScrollInsert(int cursor) = 0;
  // Appends the VALUES clause of the record to the head and runs it; null
  // fields are left out unless includeNulls, so the head must match.
  virtual bool Insert(const char* head, CSqlRecord* record, const char* context = nullptr,
                      bool includeNulls = false) = 0;
  // INSERT of the row's non-null columns.
  virtual bool InsertRow(CSqlTable* table, int row);
  // The first row of a query into the record; false when there is none.
  virtual bool Select(const char* sql, CSqlRecord* record, const char* context = nullptr) = 0;
  virtual bool SelectBlob(const char* sql, CSqlRecord* record, const char* context = nullptr) = 0;
  virtual bool Execute(const char* sql, const char* context = nullptr) = 0;
  virtual bool Open() = 0;
  virtual bool Close() = 0;
  virtual bool Connect(const char* server, const char* database, const char* user,
                       const char* password) = 0;
  // The identity value of the last insert.
  virtual int GetAutoincrement() = 0;
  virtual bool SetAutoincrement(const char* table, int value) = 0;
  virtual bool Begin() = 0;
  virtual bool Commit(bool all = false) = 0;
  virtual bool Rollback() = 0;
  virtual int GetTransactionCount(bool askServer = false) = 0;
  virtual int UpdateInTransaction(const char* table, const char* column, const char* condition) = 0;
  // Final commit of nested transactions.
  virtual int Last() = 0;
  // A new table with the query's columns and rows (the caller owns it), or
  // null when the query could not be opened.
  virtual CSqlTable* SelectTable(const char* sql, int option = kSqlDefaultOption);
  // Reads a query into an existing table whose columns match it by position.
  // A negative limit reads every row; when the limit stops the reading while
  // a further row exists the result is the limit plus one.
  virtual int SelectInto(CSqlTable* table, const char* sql, bool clear = true, int rowLimit = -1,
                         int option = kSqlDefaultOption);
  // Reads "Select * " + `from` (its From and Where) whole into the table,
  // its rows replaced, in the order "Order By " + `order` gives. The engine
  // orders the rows' keys alone (`key`: a column whose values are distinct
  // among the rows), then the rows are read as they come, with their room
  // made once, and put in that order: ordering the whole rows held them
  // all a second time while the table grew by steps beside them. A row that
  // came between the two reads goes last.
  int SelectIntoInKeyOrder(CSqlTable* table, const CString& from, const char* key, const char* order,
                           int option = kSqlDefaultOption);
  // Rows will be read into the caller's record, whose fields match the
  // result columns by position.
  virtual int OpenCursor(const char* sql, CSqlRecord* record, int option = kSqlDefaultOption) = 0;
  // As OpenCursor, but the engine first builds the record's fields from the
  // result columns.
  virtual int OpenCursorRecord(const char* sql, CSqlRecord* record,
                               int option = kSqlDefaultOption) = 0;
  virtual bool CloseCursor(int cursor) = 0;
  // The next row in the cursor's record; null at the end, on failure, or for
  // an unknown cursor.
  virtual CSqlRecord* Foreach(int cursor) = 0;
  virtual int GetCursorCount() = 0;
  virtual int OpenScrollCursor(const char* sql, CSqlRecord* record, int rowsetSize) = 0;
  virtual bool CloseScrollCursor(int cursor) = 0;
  virtual CSqlRecord* Fetch(int cursor, int fetchType, int row) = 0;
  virtual bool ScrollDelete(int cursor) = 0;
  virtual bool ScrollRefresh(int cursor) = 0;
  // Insert of every row with one head; true when every row went in. The
  // loops stop at the first failed row: inside a transaction, the rows after
  // it would otherwise be written in a transaction the database may have
  // ended, one by one.
  virtual bool BulkInsert(const char* head, CSqlTable* table);
  virtual bool InsertAll(CSqlTable* table);
  virtual bool InsertRows(const char* head, CSqlTable* table);
  virtual bool SaveAll(CSqlTable* table);
  // A statement with one "?" per column of the table, run for each row with
  // the row's cells in the marks' places, in column order; true when every
  // row went through, stopping at the first that failed. An engine that can
  // prepare prepares it once and binds each row (a row is then no SQL text
  // to build and parse); the others send it row by row with the cells
  // written in as SQL literals.
  virtual bool ExecuteRows(const char* sql, CSqlTable* values);
  // The database's tables and columns (one table, or a pattern, when given)
  // into a table set, which is returned.
  virtual CSqlBase* ReadSchema(CSqlBase* base, const char* secondName = nullptr,
                               const char* table = nullptr) = 0;
  virtual bool FlushTable(const char* name) = 0;
  virtual bool FlushTables() = 0;
  virtual bool Truncate(const char* table) = 0;
  // The CREATE TABLE statement of an in-memory table, returned, not run.
  virtual CString CreateTable(CSqlTable* table) = 0;
  // Explicit identity inserts (SQL Server); true, nothing done, elsewhere.
  virtual bool SetIdentityInsert(CSqlTable* table, bool on);
  virtual CString Version() = 0;
  // How the database compares texts, for the in-memory filters; null when it
  // compares their bytes.
  virtual const CSqlCollation* GetTextCollation();

  // Every table's key columns become those whose fields carry the
  // primary-key flag.
  virtual void UpdatePrimaryKeys(CSqlBase* base);

  bool IsConnected() const { return m_connected; }
  void SetConnected(bool connected) { m_connected = connected; }
  bool GetThrowErrors() const { return m_throwErrors; }
  void SetThrowErrors(bool on) { m_throwErrors = on; }
  bool GetShowErrors() const { return m_showErrors; }
  void SetShowErrors(bool on) { m_showErrors = on; }
  const CString& GetErrorText() const { return m_errorText; }
  void ClearErrorText() { m_errorText.Empty(); }
  void SetErrorText(const CString& text) { m_errorText = text; }
  bool GetTrimTexts() const { return m_trimTexts; }
  void SetTrimTexts(bool on) { m_trimTexts = on; }
  bool GetSkipExecution() const { return m_skipExecution; }
  void SetSkipExecution(bool on) { m_skipExecution = on; }
  const CString& GetConnectionName() const { return m_connectionName; }
  // The database ended the open transaction itself after a failure (a full
  // disk, a deadlock, a lost connection): none of its changes is stored, and
  // until Rollback (or Commit, which fails) the engine writes nothing, so
  // that what follows never runs in autocommit.
  bool IsTransactionLost() const { return m_transactionLost; }
  int GetKind() const { return m_kind; }
  void SetKind(int kind) { m_kind = kind; }

  // A job's run, from its start to its end (SqlRun opens and closes it;
  // runs nest, the outermost counts). A job that reads, then writes what
  // it worked out, must not write after a read that failed: once a lost
  // connection is found again the writes would go through, built on the
  // reads that failed. And a failure the engine showed already in a box
  // is not shown again by the job.
  void BeginRun();
  void EndRun();
  // A statement outside a transaction (a read before the writes) failed
  // since the run began; a failure inside one fails its transaction.
  bool HasRunFailed() const { return m_runDepth > 0 && m_runFailed; }
  // The engine showed one of its failures in a box since the run began.
  bool HasRunSaid() const { return m_runDepth > 0 && m_runSaid; }
  // The caller showed the engine's error text in a box of its own: the
  // run has said its failure, and a lost connection is not said again
  // until it is found again.
  virtual void FailureSaid();
  // True when a statement of the run failed before its writes: they are
  // refused, nothing sent, the reason (with the failure's own) in the
  // error text.
  bool RefuseWritesOfFailedRun();

 protected:
  // Every engine calls this where a statement fails, its error text set,
  void NoteFailure();
  // and shows its failures through this.
  void ShowError(const CString& text, unsigned type);

  // An error message from its optional parts, each followed by a line break
  // when given: the caller's context, the operation's message, the statement.
  static CString ComposeMessage(const char* context, const char* message, const char* statement);
  // The texts of a transaction that the database ended.
  static const char* TransactionLostText();
  static const char* RefusedInLostTransactionText();

  bool m_connected = false;
  bool m_throwErrors = false;
  bool m_showErrors = true;
  CString m_errorText;
  bool m_trimTexts = false;
  bool m_skipExecution = false;
  CString m_connectionName;
  int m_kind = SqlEngineNone;
  bool m_transactionLost = false;

 private:
  int m_runDepth = 0;
  bool m_runFailed = false;
  bool m_runSaid = false;
  CString m_runError;  // of the run's first failure
};

// The engine's run for as long as the object lasts.
class SqlRun {
 public:
  explicit SqlRun(CSqlEngine* engine) : m_engine(engine) {
    if (m_engine) m_engine->BeginRun();
  }
  ~SqlRun() {
    if (m_engine) m_engine->EndRun();
  }
  SqlRun(const SqlRun&) = delete;
  SqlRun& operator=(const SqlRun&) = delete;
  bool Failed() const { return m_engine && m_engine->HasRunFailed(); }
  bool Said() const { return m_engine && m_engine->HasRunSaid(); }

 private:
  CSqlEngine* m_engine;
};
