// The engine over a MySQL or MariaDB server, through MariaDB Connector/C.
// The host normally opens the connection and hands its handle over
// (Attach); the engine then never closes it. Statements pass through the
// MySQL dialect rewrite first (MySqlDialect.h).
#pragma once

#include <memory>

#include "platform/Collections.h"
#include "sql/SqlCollation.h"
#include "sql/SqlEngine.h"

class CSqlData;
typedef struct st_mysql MYSQL;
typedef struct st_mysql_res MYSQL_RES;

// A forward cursor: the whole result is held by the client from the opening
// (mysql_store_result), so several cursors may be open on one connection.
class CCursorMySql : public CObject {
  DECLARE_DYNAMIC(CCursorMySql)

 public:
  CCursorMySql(int number, CSqlRecord* record, MYSQL_RES* result)
      : m_number(number), m_record(record), m_result(result) {}
  ~CCursorMySql() override;
  // Frees the result set while the cursor is still open.
  void Release();

  int m_number;
  CSqlRecord* m_record;  // the caller's
  bool m_open = true;
  MYSQL_RES* m_result;   // may be null for a statement without rows
};

// The time limits of the engine's own connections, in seconds, when the
// installation's profile does not set them ([MYSQL] CONNECT_TIMEOUT,
// READ_TIMEOUT, WRITE_TIMEOUT).
constexpr int kMySqlDefaultConnectTimeout = 10;
constexpr int kMySqlDefaultReadTimeout = 60;
constexpr int kMySqlDefaultWriteTimeout = 60;

class CSqlMySql : public CSqlEngine {
 public:
  explicit CSqlMySql(const char* connectionName);
  ~CSqlMySql() override;

  // Takes the host's open connection: the engine is connected and will not
  // close it. A null handle leaves the engine unconnected.
  void Attach(MYSQL* handle);
  MYSQL* GetHandle() const { return m_handle; }

  bool ScrollUpdate(int) override { return false; }
  bool ScrollInsert(int) override { return false; }
  bool Insert(const char* head, CSqlRecord* record, const char* context = nullptr,
              bool includeNulls = false) override;
  bool Select(const char* sql, CSqlRecord* record, const char* context = nullptr) override;
  bool SelectBlob(const char*, CSqlRecord*, const char* = nullptr) override { return false; }
  bool Execute(const char* sql, const char* context = nullptr) override;
  bool Open() override;
  bool Close() override;
  // The server text is "host" or "host:port". A connection of the engine's
  // own has the installation's time limits, and is opened again once when
  // its server restarted between two calls (the user is told).
  bool Connect(const char* server, const char* database, const char* user,
               const char* password) override;
  int GetAutoincrement() override;
  bool SetAutoincrement(const char* table, int value) override;
  bool Begin() override;
  bool Commit(bool all = false) override;
  void FailureSaid() override;
  bool Rollback() override;
  int GetTransactionCount(bool askServer = false) override;
  int UpdateInTransaction(const char*, const char*, const char*) override { return -1; }
  int Last() override { return -1; }
  int OpenCursor(const char* sql, CSqlRecord* record, int option = kSqlDefaultOption) override;
  int OpenCursorRecord(const char* sql, CSqlRecord* record, int option = kSqlDefaultOption) override;
  bool CloseCursor(int cursor) override;
  CSqlRecord* Foreach(int cursor) override;
  // The rows written into the table's column arrays as they come, without
  // a record copied for each: as the engine's loop reads them, the record
  // left holding the last row.
  int SelectInto(CSqlTable* table, const char* sql, bool clear = true, int rowLimit = -1,
                 int option = kSqlDefaultOption) override;
  int GetCursorCount() override { return m_cursors.GetSize(); }
  int OpenScrollCursor(const char*, CSqlRecord*, int) override { return -1; }
  bool CloseScrollCursor(int) override { return false; }
  CSqlRecord* Fetch(int, int, int) override { return nullptr; }
  bool ScrollDelete(int) override { return false; }
  bool ScrollRefresh(int) override { return false; }
  bool BulkInsert(const char* head, CSqlTable* table) override;
  bool InsertAll(CSqlTable* table) override;
  bool InsertRows(const char* head, CSqlTable* table) override;
  bool SaveAll(CSqlTable* table) override;
  // A server-side prepared statement, each row bound; rows that are more
  // than one are written in one transaction when none is open.
  bool ExecuteRows(const char* sql, CSqlTable* values) override;
  CSqlBase* ReadSchema(CSqlBase* base, const char* secondName = nullptr,
                       const char* pattern = nullptr) override;
  bool FlushTable(const char* name) override;
  bool FlushTables() override;
  bool Truncate(const char* table) override;
  CString CreateTable(CSqlTable* table) override;
  CString Version() override;
  // The database's collation, its weights read from the server once per
  // connection; null (bytes compared) when the server does not give them.
  const CSqlCollation* GetTextCollation() override;

  // Records the error in the error text and shows it when asked to.
  virtual void Error(const char* message, const char* where);
  virtual void ReadForeignKeys(CSqlBase*) {}

 protected:
  // The value of a column of the schema reader, or null when no rule
  // matches its type.
  virtual CSqlData* MakeSchemaValue(const CString& type, const CString& column);
  // A statement as it goes to the server: the dialect rewrite, then the
  // backslashes of its texts doubled unless the session reads them plainly.
  CString Prepare(const char* sql);
  // The query sent; false, reported with the message, on failure.
  bool SendQuery(const CString& sql, const char* context, const char* message, const char* where);
  int OpenCursorWith(const char* sql, CSqlRecord* record, bool buildRecord, const char* where);
  CCursorMySql* FindCursor(int number) const;
  // Before a statement: true when the connection can take it. A connection
  // its server closed is opened again when it is the engine's own and no
  // transaction was open; otherwise the failure is reported.
  bool CheckConnection(const char* where);
  // The options of a handle of the engine's own, time limits included.
  void ApplyOptions();
  bool ConnectionClosed() const;
  bool Reconnect();
  // Inside a transaction the database ended: reports the refusal, true.
  bool RefuseInLostTransaction(const char* context, const char* statement, const char* where);
  // Shows the loss of the connection, once until it is found again.
  void SayLoss(const CString& text);
  // After a failed statement in a transaction: whether the server still has it.
  bool ServerKeptTransaction(unsigned error);
  // Sends the rows in as few statements as the server's packet limit allows.
  bool SendRows(const char* head, CSqlTable* table);
  int MaxStatementLength();

  MYSQL* m_handle = nullptr;
  int m_ownsConnection = 1;
  COwnedArray<CCursorMySql> m_cursors;
  int m_lastCursor = 0;
  int m_transactionDepth = 0;
  int m_maxStatement = 0;  // read from the server on first use
  std::unique_ptr<CSqlCollation> m_collation;
  bool m_collationRead = false;  // on first use too
  // What Connect was given, to open the engine's own connection again.
  CString m_server, m_database, m_user, m_password;
  int m_port = 0;
  int m_connectTimeout = 0, m_readTimeout = 0, m_writeTimeout = 0;  // seconds, 0 for none
  long long m_sentAt = 0;   // steady clock of the last statement sent, in ms
  bool m_checking = false;  // a question of the engine's own to the server
  bool m_lossSaid = false;  // the connection's loss shown, not found again since
  bool m_lossUnsaid = false;  // a loss met while the errors were not shown
};

// The engine of the competition database: race columns, stored as plain
// integers, are read as race times and ranks by their names.
class CSqlMySqlChrono : public CSqlMySql {
 public:
  explicit CSqlMySqlChrono(const char* connectionName) : CSqlMySql(connectionName) {}

 protected:
  CSqlData* MakeSchemaValue(const CString& type, const CString& column) override;
};
