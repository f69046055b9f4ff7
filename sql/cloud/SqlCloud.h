// The engine over a remote database reached only through a web service: each
// statement becomes a command of the cloud SQL protocol (SqlBatch.h), sent by
// HTTP to the service, which runs it on its MySQL database. Statements pass
// through the MySQL dialect rewrite first. Between BeginBatch and EndBatch
// the commands are queued and travel in one request.
//
// The session number: -1 not connected; 0 connected without a login (every
// request carries 0); a positive number given by the service at login.
#pragma once

#include <vector>

#include "platform/Collections.h"
#include "sql/SqlEngine.h"
#include "sql/cloud/SqlBatch.h"

// A forward cursor: the whole result is read when it opens.
class CSqlCursorCloud : public CObject {
  DECLARE_DYNAMIC(CSqlCursorCloud)

 public:
  CSqlCursorCloud(int number, CSqlRecord* record, CSqlTable* table)
      : m_number(number), m_record(record), m_table(table) {}
  ~CSqlCursorCloud() override;

  int m_number;
  CSqlRecord* m_record;  // the caller's
  CSqlTable* m_table;    // owned: every fetched row
  int m_position = -1;
};

class CSqlCloud : public CSqlEngine {
 public:
  explicit CSqlCloud(const char* connectionName);
  ~CSqlCloud() override;

  void BeginBatch() override;
  bool EndBatch() override;
  // One "Replace Into" of the row.
  bool Save(CSqlTable* table, int row) override;
  bool ScrollUpdate(int) override { return false; }
  bool ScrollInsert(int) override { return false; }
  bool Insert(const char* head, CSqlRecord* record, const char* context = nullptr,
              bool includeNulls = false) override;
  bool Select(const char* sql, CSqlRecord* record, const char* context = nullptr) override;
  bool SelectBlob(const char*, CSqlRecord*, const char* = nullptr) override { return false; }
  bool Execute(const char* sql, const char* context = nullptr) override;
  bool Open() override { return true; }
  bool Close() override;
  // Host and service path; the fourth argument is the mode: "dll" connects
  // without a login.
  bool Connect(const char* host, const char* path, const char* unused, const char* mode) override;
  int GetAutoincrement() override { return m_lastAutoincrement; }
  bool SetAutoincrement(const char* table, int value) override;
  // The service applies each command on its own as it comes: a request has
  // no mark of a transaction, and what was applied cannot be undone. So no
  // transaction opens (callers that need all or nothing must not start),
  // nothing is left to commit, and a rollback undoes nothing. Nothing is
  // sent.
  bool Begin() override { return false; }
  bool Commit(bool = false) override { return true; }
  bool Rollback() override { return false; }
  int GetTransactionCount(bool = false) override { return 0; }
  int UpdateInTransaction(const char*, const char*, const char*) override { return -1; }
  int Last() override { return -1; }
  // A table with the reply's columns and rows (filled at EndBatch in a
  // batch); null when the request failed, so that a failure is not read as
  // a result without rows.
  CSqlTable* SelectTable(const char* sql, int option = kSqlDefaultOption) override;
  // The table's row count, all rows; -1 on failure and inside a batch.
  int SelectInto(CSqlTable* table, const char* sql, bool clear = true, int rowLimit = -1,
                 int option = kSqlDefaultOption) override;
  int OpenCursor(const char* sql, CSqlRecord* record, int option = kSqlDefaultOption) override;
  int OpenCursorRecord(const char* sql, CSqlRecord* record, int option = kSqlDefaultOption) override;
  bool CloseCursor(int cursor) override;
  CSqlRecord* Foreach(int cursor) override;
  int GetCursorCount() override { return m_cursors.GetSize(); }
  int OpenScrollCursor(const char*, CSqlRecord*, int) override { return -1; }
  bool CloseScrollCursor(int) override { return false; }
  CSqlRecord* Fetch(int, int, int) override { return nullptr; }
  bool ScrollDelete(int) override { return false; }
  bool ScrollRefresh(int) override { return false; }
  // Statements of 25 rows each.
  bool BulkInsert(const char* head, CSqlTable* table) override;
  bool InsertAll(CSqlTable* table) override;
  // All rows in one statement.
  bool InsertRows(const char* head, CSqlTable* table) override;
  bool SaveAll(CSqlTable* table) override;
  bool ExecuteRows(const char* sql, CSqlTable* values) override;
  CSqlBase* ReadSchema(CSqlBase* base, const char* secondName = nullptr,
                       const char* pattern = nullptr) override;
  bool FlushTable(const char*) override { return true; }
  bool FlushTables() override { return true; }
  bool Truncate(const char* table) override;
  CString CreateTable(CSqlTable* table) override;
  CString Version() override;

  // Records the error in the error text and shows it when asked to.
  virtual void Error(const char* message, const char* where);

  // Sends every queued command in one request and reads the reply into
  // their targets; true when the service answered each with success.
  bool SendCommands();
  // Whether the service applied each command of the last request, in the
  // order they were queued; valid until the next command.
  std::vector<bool> GetCommandResults() const;

  CString GetUser() const { return m_user; }
  CString GetGroup() const { return m_group; }
  CString GetAccess() const { return m_access; }
  // The connect functions give the host's identity texts.
  void SetIdentity(const char* user, const char* group, const char* access);
  // The product name sent at login ("NIVALO" unless the setting says
  // otherwise).
  void SetProductName(const char* name) { m_productName = name; }
  const CString& GetProductName() const { return m_productName; }

  int GetSession() const { return m_session; }
  const CString& GetHost() const { return m_host; }
  const CString& GetServicePath() const { return m_servicePath; }
  bool IsBatching() const { return m_batching; }

 private:
  // Empties the queue unless batching; appends the command; sends it unless
  // batching. True in a batch.
  bool Queue(CSqlBatch* batch);
  void ClearQueue() { m_queue.RemoveAll(); }
  // The statement as it goes to the service.
  CString Prepare(const char* sql);
  // Sends the cursor's command with whatever the batch queued before it.
  bool SendNow(CSqlBatch* batch);
  int OpenCursorWith(int type, const char* sql, CSqlRecord* record);
  CSqlCursorCloud* FindCursor(int number) const;
  // The column numbers that InsertAll and BulkInsert keep.
  std::vector<int> KeptColumns(const CSqlTable* table) const;
  bool InsertRowRange(const char* head, int first, int last, CSqlTable* table,
                      const std::vector<int>& columns);

  COwnedArray<CSqlCursorCloud> m_cursors;
  int m_lastCursor = 0;
  CString m_host;
  CString m_servicePath;
  int m_session = -1;
  int m_lastAutoincrement = -1;
  bool m_batching = false;
  bool m_batchFailed = false;  // a part of the batch already sent failed
  COwnedArray<CSqlBatch> m_queue;
  CString m_user;
  CString m_group;
  CString m_access;
  CString m_productName = "NIVALO";
};
