// The engine over an ODBC data source, through the unixODBC driver manager.
// The host normally opens the connection and hands its environment and
// connection handles over (Attach); the engine then never frees them.
// The statements it sends itself are those of SQL Server; the catalogue
// and dialect operations are in CSqlOdbcMs (SqlOdbcMs.h).
//
// ODBC handles are kept as plain pointers here so that the driver
// manager's headers, with their Windows-style type names, stay out of the
// files that include this one.
#pragma once

#include <functional>
#include <vector>

#include "platform/Collections.h"
#include "sql/SqlEngine.h"

class CSqlData;

// A forward cursor: a static, read-only statement whose columns are bound
// to the caller's record.
class CCursorOdbc : public CObject {
  DECLARE_DYNAMIC(CCursorOdbc)

 public:
  CCursorOdbc(int number, CSqlRecord* record, void* statement, std::vector<long>&& indicators)
      : m_number(number), m_record(record), m_statement(statement),
        m_indicators(std::move(indicators)) {}
  ~CCursorOdbc() override;

  int m_number;
  CSqlRecord* m_record;  // the caller's
  void* m_statement;     // freed while held
  std::vector<long> m_indicators;
  bool m_held = true;
};

// A keyset-driven cursor over rowsets of a result, with positioned writes.
class CScrollCursorOdbc : public CObject {
  DECLARE_DYNAMIC(CScrollCursorOdbc)

 public:
  CScrollCursorOdbc() = default;
  ~CScrollCursorOdbc() override;
  // Frees the statement (while held) and the buffers.
  void Release();

  int m_number = 0;
  CSqlRecord* m_record = nullptr;  // the caller's
  void* m_statement = nullptr;
  int m_rowsetSize = 0;
  int m_rowsHeld = 0;
  int m_currentRow = -1;
  // Per field: the row slot size fixed at the opening, the rowset's bytes
  // (row r at r * size) and its indicators.
  std::vector<int> m_slotSizes;
  std::vector<std::vector<unsigned char>> m_buffers;
  std::vector<std::vector<long>> m_indicators;
  std::vector<unsigned short> m_rowStatus;
  bool m_held = true;
};

class CSqlOdbc : public CSqlEngine {
 public:
  ~CSqlOdbc() override;

  // Takes the host's environment and connection handles: the engine is
  // connected and will not free them.
  void Attach(void* environment, void* connection);
  void* GetEnvironment() const { return m_env; }
  void* GetConnection() const { return m_dbc; }

  bool ScrollUpdate(int cursor) override;
  bool ScrollInsert(int cursor) override;
  bool Select(const char* sql, CSqlRecord* record, const char* context = nullptr) override;
  bool SelectBlob(const char* sql, CSqlRecord* record, const char* context = nullptr) override;
  bool Execute(const char* sql, const char* context = nullptr) override;
  bool Open() override;
  bool Close() override;
  // The server is not used: the data source names the server.
  bool Connect(const char* server, const char* dataSource, const char* user,
               const char* password) override;
  int GetAutoincrement() override;
  bool SetAutoincrement(const char* table, int value) override;
  bool Begin() override;
  bool Commit(bool all = false) override;
  bool Rollback() override;
  int GetTransactionCount(bool askServer = false) override;
  int UpdateInTransaction(const char* table, const char* column, const char* condition) override;
  int Last() override;
  int OpenCursor(const char* sql, CSqlRecord* record, int option = kSqlDefaultOption) override;
  int OpenCursorRecord(const char* sql, CSqlRecord* record, int option = kSqlDefaultOption) override;
  bool CloseCursor(int cursor) override;
  CSqlRecord* Foreach(int cursor) override;
  int GetCursorCount() override { return m_cursors.GetSize(); }
  int OpenScrollCursor(const char* sql, CSqlRecord* record, int rowsetSize) override;
  bool CloseScrollCursor(int cursor) override;
  CSqlRecord* Fetch(int cursor, int fetchType, int row) override;
  bool ScrollDelete(int cursor) override;
  bool ScrollRefresh(int cursor) override;
  bool BulkInsert(const char* head, CSqlTable* table) override;
  bool InsertAll(CSqlTable* table) override;
  bool InsertRows(const char* head, CSqlTable* table) override;
  bool SaveAll(CSqlTable* table) override;
  bool ExecuteRows(const char* sql, CSqlTable* values) override;
  bool FlushTable(const char*) override { return true; }
  bool FlushTables() override { return true; }
  bool Truncate(const char* table) override;
  CString Version() override;

  virtual void ReadForeignKeys(CSqlBase* base) = 0;

  // The ODBC C type that a value is bound or read with.
  int GetTypeOdbc(const CSqlData* value) const;
  int GetTransactionDepth() const { return m_transactionDepth; }

 protected:
  explicit CSqlOdbc(const char* connectionName);

  // The statement runs as given, without the dialect step of derived engines.
  bool ExecuteStatement(const char* sql, const char* context);
  // A statement handle on the connection, or null (reported).
  void* AllocHstmt();
  void FreeStmt(void* statement);
  // Binds the fixed-size values of the record to the statement's columns.
  std::vector<long> BindColumns(void* statement, CSqlRecord* record);
  // The values that were not bound are read after each fetch.
  void ReadFetchedRow(void* statement, CSqlRecord* record, std::vector<long>& indicators);
  int OpenCursorWith(const char* sql, CSqlRecord* record, bool buildRecord, const char* place);
  CCursorOdbc* FindCursor(int number) const;
  CScrollCursorOdbc* FindScrollCursor(int number) const;
  // Reads the first diagnostic of the handle, frees a statement handle, and
  // reports (or throws); false.
  bool ReportDiagnostic(const char* message, const char* place, int handleType, void* handle);
  void ReportOdbcError(const char* message, const char* place, int native,
                       const char* driverText = nullptr, const char* sqlState = nullptr);
  // Connection attributes; the ODBC return code.
  int SetAutoCommit(bool on);
  int SetIsolation(long level);

  // Runs the rows of a bulk write in a transaction level of their own.
  bool InBatch(const std::function<bool()>& rows);

  void LoadRowsetRow(CScrollCursorOdbc& cursor, int row);
  void StoreRowsetRow(CScrollCursorOdbc& cursor, int row);
  bool SetPos(CScrollCursorOdbc& cursor, int row, int operation, bool successOnly,
              const char* place);

  void* m_env = nullptr;
  void* m_dbc = nullptr;
  int m_ownsHandles = 1;
  COwnedArray<CCursorOdbc> m_cursors;
  COwnedArray<CScrollCursorOdbc> m_scrollCursors;
  int m_lastCursor = 0;
  int m_transactionDepth = 0;
  bool m_checkingTransaction = false;
};
