// The engine registry: the local engine over the host's connection, the
// three cloud engines, and the current engine to which all SQL of the
// competition database goes. `theSqlDriver` is the process's registry; the
// in-memory INI store keeps one of its own.
//
// The cloud operations (ConnectCloudVsn, UseCloudVsn, ConnectCloudKle,
// UseCloudKle, ConnectCloudPrivateKle, RestorePreviousEngine, GetCloudName,
// GetCloudVsnName) are added with the cloud engine; the three cloud slots
// are here already so that the registry's shape does not change then.
#pragma once

#include <memory>

#include "platform/CObject.h"
#include "platform/CString.h"
#include "sql/SqlEngine.h"

class CSqlCloud;
class CSqlRecord;
class CSqlTable;

class CSqlDriver {
 public:
  CSqlDriver();
  CSqlDriver(const CSqlDriver&) = delete;
  CSqlDriver& operator=(const CSqlDriver&) = delete;
  virtual ~CSqlDriver();

  // Engines. The current and previous engines are not owned: each is null or
  // one of the owned engines (or the INI store's own engine).
  CSqlEngine* GetCurrentEngine() const { return m_current; }
  void SetCurrentEngine(CSqlEngine* engine) { m_current = engine; }
  CSqlEngine* GetPreviousEngine() const { return m_previous; }
  void SetPreviousEngine(CSqlEngine* engine) { m_previous = engine; }
  int GetLocalInstalled() const { return m_localInstalled; }
  void SetLocalInstalled(int installed) { m_localInstalled = installed; }
  CSqlEngine* GetLocalEngine() const { return m_local.get(); }
  // Replaces (and deletes) the local engine; the current and previous
  // engines that pointed at the old one are cleared.
  void SetLocalEngine(CSqlEngine* engine);
  // The cloud slots, filled by the cloud operations.
  CSqlEngine* GetCloudVsn() const { return m_cloudVsn.get(); }
  CSqlEngine* GetCloudKle() const { return m_cloudKle.get(); }
  CSqlEngine* GetCloudPrivateKle() const { return m_cloudPrivateKle.get(); }
  // The clubs that the federation cloud user may see (CBase::GetTableClubsMatric).
  CSqlTable* GetClubTable() const { return m_clubTable.get(); }
  void SetClubTable(CSqlTable* table);

  // Row and query operations on this registry's current engine. A row is a
  // row number, or negative for the table's column record.
  CString CreateTable(CSqlTable* table);
  // Every row, ordered by the key columns; 0 for a table without a name.
  int LoadTable(CSqlTable* table);
  int SelectInto(CSqlTable* table, const char* sql);
  CSqlTable* SelectTable(const char* sql);
  bool Update(CSqlTable* table, int row);
  // UPDATE of one column of one row, keyed by the table's key columns.
  bool UpdateColumn(CSqlTable* table, int column, int row);
  bool DeleteRow(CSqlTable* table, int row);

 protected:
  CSqlEngine* m_current = nullptr;
  CSqlEngine* m_previous = nullptr;
  int m_localInstalled = 0;
  std::unique_ptr<CSqlEngine> m_local;
  std::unique_ptr<CSqlEngine> m_cloudVsn;         // "CLOUD_VSN"
  std::unique_ptr<CSqlEngine> m_cloudKle;         // "CLOUD_KLE"
  std::unique_ptr<CSqlEngine> m_cloudPrivateKle;  // "CLOUD_PRIVATE_KLE"
  std::unique_ptr<CSqlTable> m_clubTable;
  std::unique_ptr<CObject> m_spare;
};

extern CSqlDriver theSqlDriver;

// The first row of a query on theSqlDriver's current engine, in a new
// record whose fields come from the result (all null without a row); null
// when the query cannot be opened. The caller owns the record.
CSqlRecord* SqlSelectRecord(const char* sql);
