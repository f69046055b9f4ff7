// The engine registry: the local engine over the host's connection, the
// three cloud engines, and the current engine to which all SQL of the
// competition database goes. `theSqlDriver` is the process's registry; the
// in-memory INI store keeps one of its own.
//
// The cloud engines are made and connected on demand. The hosts of their
// services are settings of the installation, read from the application
// profile, section "CLOUD": "HOST_VSN" for the federation's service,
// "HOST_KLE" for the ski-school organisation's two services; a host may
// begin with "https://". "PRODUCT" is the product name sent at login
// ("NIVALO" by default). No address is built in: without a host setting the
// service cannot be reached and its connection fails.
#pragma once

#include <memory>

#include "platform/CObject.h"
#include "platform/CString.h"
#include "sql/SqlEngine.h"
#include "sql/cloud/SqlCloud.h"

class CSqlRecord;
class CSqlTable;

inline constexpr const char* kCloudSettingsSection = "CLOUD";
inline constexpr const char* kCloudVsnPath = "/inscription/adv/cloudVSN/";
inline constexpr const char* kCloudKlePath = "/adv/cloudKLE/";
inline constexpr const char* kCloudPrivateKlePath = "/adv/cloudPrivate/";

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
  // Deletes every engine the registry owns, local and cloud, and empties the
  // current and previous slots: the registry is as it was at load.
  void ReleaseEngines();
  // The cloud slots, filled by the cloud operations.
  CSqlCloud* GetCloudVsn() const { return m_cloudVsn.get(); }
  CSqlCloud* GetCloudKle() const { return m_cloudKle.get(); }
  CSqlCloud* GetCloudPrivateKle() const { return m_cloudPrivateKle.get(); }

  // Cloud engines. A connection that fails shows the service's message and
  // leaves the slot empty; the current engine does not change then. An
  // engine already in its slot is kept.
  void ConnectCloudVsn(bool dllMode);
  // Connects the federation engine when there is none, then makes it current.
  void UseCloudVsn();
  void ConnectCloudKle(bool dllMode);
  void UseCloudKle();
  // Always without a login.
  void ConnectCloudPrivateKle();
  // The previous engine becomes current again when it is a cloud engine;
  // the previous slot is emptied in every case.
  void RestorePreviousEngine();
  // The user identity text of theSqlDriver's current engine when that is
  // its federation or ski-school engine; empty otherwise.
  static CString GetCloudName();
  // The user identity text of this registry's federation engine, or empty.
  CString GetCloudVsnName() const;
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
  std::unique_ptr<CSqlCloud> m_cloudVsn;         // "CLOUD_VSN"
  std::unique_ptr<CSqlCloud> m_cloudKle;         // "CLOUD_KLE"
  std::unique_ptr<CSqlCloud> m_cloudPrivateKle;  // "CLOUD_PRIVATE_KLE"
  std::unique_ptr<CSqlTable> m_clubTable;
  std::unique_ptr<CObject> m_spare;

 private:
  // Creates, connects and stores a cloud engine, or shows the failure.
  void ConnectCloud(std::unique_ptr<CSqlCloud>& slot, const char* name, const char* hostKey,
                    const char* path, bool dllMode, const char* failure);
};

extern CSqlDriver theSqlDriver;

// The first row of a query on theSqlDriver's current engine, in a new
// record whose fields come from the result (all null without a row); null
// when the query cannot be opened. The caller owns the record.
CSqlRecord* SqlSelectRecord(const char* sql);
