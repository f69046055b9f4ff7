// The SQLite engine: the host's database file (through the handle it hands
// over), snapshot files and in-memory databases opened by the engine itself.
//
// Texts travel to and from SQLite as the system's 8-bit texts, unconverted.
// Statements pass through RewriteSqliteDialect first (the SQL Server idiom
// of temporary tables and getdate), except the bound inserts.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Collections.h"
#include "sql/SqlEngine.h"

struct sqlite3;
struct sqlite3_stmt;
class CSqlData;
class CSqlField;
class CSqlTable;
class CSqlRecord;

// A forward cursor over one prepared statement.
class CCursorSqlite : public CObject {
 public:
  CCursorSqlite(int number, CSqlRecord* record, sqlite3_stmt* statement, bool rowPending);
  CCursorSqlite(const CCursorSqlite&) = delete;
  CCursorSqlite& operator=(const CCursorSqlite&) = delete;
  ~CCursorSqlite() override;
  // Finalizes the statement once.
  void Finalize();

  int m_number;
  CSqlRecord* m_record;  // the caller's; null for a record cursor without rows
  bool m_live = true;
  bool m_rowPending;     // read at opening, not yet delivered by Foreach
  sqlite3_stmt* m_statement;
};

// The wait for a database that another program writes, in seconds, when
// the installation's profile does not set [SQLITE] BUSY_TIMEOUT.
constexpr int kSqliteDefaultBusyTimeout = 5;

class CSqlSqlite : public CSqlEngine {
 public:
  explicit CSqlSqlite(const char* connectionName);
  ~CSqlSqlite() override;

  // The host's open database: the engine works on it without owning it
  // (Close leaves it open), and registers its SQL functions on it. The
  // installation's busy time-out is set on it unless the host set one.
  void AttachHandle(sqlite3* handle);
  sqlite3* GetHandle() const { return m_db; }
  bool OwnsConnection() const { return m_ownsConnection; }
  const CString& GetFileName() const { return m_fileName; }

  bool ScrollUpdate(int cursor) override;
  bool ScrollInsert(int cursor) override;
  bool Insert(const char* head, CSqlRecord* record, const char* context = nullptr,
              bool includeNulls = false) override;
  bool Select(const char* sql, CSqlRecord* record, const char* context = nullptr) override;
  bool SelectBlob(const char* sql, CSqlRecord* record, const char* context = nullptr) override;
  bool Execute(const char* sql, const char* context = nullptr) override;
  bool Open() override;
  bool Close() override;
  // Only the database argument is used: the file to open (":memory:" too).
  bool Connect(const char* server, const char* database, const char* user,
               const char* password) override;
  int GetAutoincrement() override;
  bool SetAutoincrement(const char* table, int value) override;
  bool Begin() override;
  bool Commit(bool all = false) override;
  bool Rollback() override;
  int GetTransactionCount(bool askServer = false) override;
  int UpdateInTransaction(const char* table, const char* column, const char* condition) override;
  int Last() override;
  // The rows straight into the table's column arrays where the column's
  // class allows it, through the table's record for the others; the record
  // is left null, as the cursor loop leaves it.
  int SelectInto(CSqlTable* table, const char* sql, bool clear = true, int rowLimit = -1,
                 int option = kSqlDefaultOption) override;
  // The columns of the statement's first row, then its rows as SelectInto
  // reads them.
  CSqlTable* SelectTable(const char* sql, int option = kSqlDefaultOption) override;
  int OpenCursor(const char* sql, CSqlRecord* record, int option = kSqlDefaultOption) override;
  int OpenCursorRecord(const char* sql, CSqlRecord* record, int option = kSqlDefaultOption) override;
  bool CloseCursor(int cursor) override;
  CSqlRecord* Foreach(int cursor) override;
  int GetCursorCount() override;
  // This engine has no scroll cursors: -1.
  int OpenScrollCursor(const char* sql, CSqlRecord* record, int rowsetSize) override;
  bool CloseScrollCursor(int cursor) override;
  CSqlRecord* Fetch(int cursor, int fetchType, int row) override;
  bool ScrollDelete(int cursor) override;
  bool ScrollRefresh(int cursor) override;
  // One prepared statement and, unless one is open, one transaction; the
  // first failed row stops it, and a transaction of its own is then undone.
  bool BulkInsert(const char* head, CSqlTable* table) override;
  bool InsertAll(CSqlTable* table) override;
  // Rows replaced by their key through one prepared statement.
  bool SaveAll(CSqlTable* table) override;
  // Prepared once, each row bound; inside the caller's transaction if one
  // is open, in its own otherwise.
  bool ExecuteRows(const char* sql, CSqlTable* values) override;
  CSqlBase* ReadSchema(CSqlBase* base, const char* secondName = nullptr,
                       const char* table = nullptr) override;
  bool FlushTable(const char* name) override;
  bool FlushTables() override;
  bool Truncate(const char* table) override;
  CString CreateTable(CSqlTable* table) override;
  CString Version() override;

  // Records the error as the engine's error text and shows it when the
  // show-errors flag is set.
  virtual void Error(const char* message, const char* where, int code, const char* text);
  void ReadForeignKeys(CSqlBase* base);

 protected:
  // The class name that heads the error text.
  virtual const char* ErrorClassName() const { return "CSqlSqlite"; }
  // Formats the error text of Error without showing it.
  CString ComposeError(const char* message, const char* where, int code, const char* text) const;

 private:
  CCursorSqlite* FindCursor(int number) const;
  // Inside a transaction the database ended: reports the refusal, true.
  bool RefuseInLostTransaction(const char* context, const char* statement, const char* where);
  void SetBusyTimeout();
  // Raises the connection's page cache to one that holds a large event.
  void FitPageCache();
  void ReadColumns(sqlite3_stmt* statement, CSqlRecord& record);
  // The cursor's rows (the one read at opening first) added to the table;
  // their count.
  int ReadRows(CSqlTable& table, CCursorSqlite& cursor);
  // The statement prepared once and run for each row of the table, its
  // columns bound in order; a batch of its own is whole or absent.
  bool RunForEachRow(const char* statement, CSqlTable* table, const char* where, const char* rowWhere,
                     const char* message);
  // The row statement of that text kept for the open transaction, prepared
  // at its first use: a load that writes a batch at a time prepares each of
  // its statements once. Null (the error reported) when it does not prepare.
  sqlite3_stmt* KeptStatement(const char* sql, const char* where);
  // The kept statements finalized, as the transaction ends.
  void FinalizeKept();
  // Every text column of a declared length refuses a longer value, through
  // triggers of this connection made again whenever the schema changed.
  void EnsureLengthChecks();

  struct Kept {
    CString sql;
    sqlite3_stmt* statement;
  };
  std::vector<Kept> m_kept;

  sqlite3* m_db = nullptr;
  bool m_ownsConnection = true;
  CString m_fileName;
  COwnedArray<CCursorSqlite> m_cursors;
  COwnedArray<CObject> m_scrollCursors;
  int m_lastCursor = 0;
  int m_transactionDepth = 0;
  int m_busyTimeout = 0;  // seconds
  int64_t m_checkedSchema = -1;  // the schema version the length checks were made for
  // Each table's definition and the number of checks made for it.
  std::map<std::string, std::pair<std::string, size_t>> m_lengthChecked;
};

// Rewrites the SQL Server idiom in place: a select into a #table becomes a
// temporary table (dropped first through the engine), the remaining #names
// become tmp names, and getdate becomes now. Quoted literals keep their "#".
void RewriteSqliteDialect(CSqlEngine* engine, CString& statement);

// A field named after the column whose value class follows the declared
// type (lower-cased), or the value class code when the type says nothing.
CSqlField* MakeSqliteField(const char* declaredType, int valueClass, const char* name);

// The SQL type written for a value's type name; "???" for values that
// cannot be stored.
CString SqliteTypeOf(const CSqlData& value);

// The CREATE TABLE text of an in-memory table; relaxed makes every column
// nullable and writes no auto-increment or default clause.
CString BuildSqliteCreateTable(const CSqlTable& table, bool relaxed);

// Sets a value from column `column` of the statement's current row.
void ReadSqliteColumn(CSqlData& value, sqlite3_stmt* statement, int column);
// Binds a value to parameter `parameter` (from 1); texts are bound without a
// copy, so the value must stay unchanged until the statement is stepped.
int BindSqliteValue(const CSqlData& value, sqlite3_stmt* statement, int parameter);

// A statement of the engine's own length checks, as a trace of the
// connection shows it: what the system sent leaves them out.
bool IsLengthCheckStatement(const char* traced);

// The system's SQL functions (instr, substring, leftstring, rightstring,
// year, month, day, concat) on a connection.
void RegisterSqliteFunctions(sqlite3* db);
