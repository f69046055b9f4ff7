/*
 * Holds the engines in owning slots and sends the SQL of the table operations to whichever one is
 * current. The current and previous engines are plain pointers into those slots, so they must be
 * cleared before the engine they point at is deleted. The cloud engines share one connection step
 * that fills an empty slot, and switching between connected engines only moves the current
 * pointer. The operations build their statement from the table's name, columns and keys, or pass
 * the caller's on, and give 0, false, null or an empty text when there is no current engine.
 */
#include "sql/registry/SqlDriver.h"

#include "platform/Profile.h"
#include "platform/UserInterface.h"
#include "sql/SqlCollation.h"
#include "sql/SqlTable.h"

CSqlDriver theSqlDriver;

// The source asks theSqlDriver whenever it is called, not the registry being built, so
// constructing a further registry installs the same source again. Without a current engine it
// gives null.
CSqlDriver::CSqlDriver() {
  // The in-memory filters compare texts as the engine their SQL goes to.
  SetFilterCollationSource([]() -> const CSqlCollation* {
    CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
    return engine ? engine->GetTextCollation() : nullptr;
  });
}

// Defined here because the header only declares CSqlTable, and the owning pointer to the club
// table needs the full type to delete it.
CSqlDriver::~CSqlDriver() = default;

void CSqlDriver::SetLocalEngine(CSqlEngine* engine) {
  if (m_local && m_local.get() != engine) {
    if (m_current == m_local.get()) m_current = nullptr;
    if (m_previous == m_local.get()) m_previous = nullptr;
  }
  // Resetting to the pointer already held would delete the engine and keep its address, so the
  // same engine is left alone.
  if (m_local.get() != engine) m_local.reset(engine);
}

void CSqlDriver::ReleaseEngines() {
  m_current = nullptr;
  m_previous = nullptr;
  m_localInstalled = 0;
  m_local.reset();
  m_cloudVsn.reset();
  m_cloudKle.reset();
  m_cloudPrivateKle.reset();
}

void CSqlDriver::SetClubTable(CSqlTable* table) {
  if (m_clubTable.get() != table) m_clubTable.reset(table);
}

// The engine enters the slot only once connected. On a missing host or a failed connection it is
// destroyed on return, and the slot keeps what it had.
void CSqlDriver::ConnectCloud(std::unique_ptr<CSqlCloud>& slot, const char* name, const char* hostKey,
                              const char* path, bool dllMode, const char* failure) {
  auto engine = std::make_unique<CSqlCloud>(name);
  engine->SetProductName(GetProfileString(kCloudSettingsSection, "PRODUCT", "NIVALO"));
  CString host = GetProfileString(kCloudSettingsSection, hostKey, "");
  // Trimmed first, so that a host setting of blanks counts as missing.
  host.Trim();
  const char* mode = dllMode ? "dll" : "";
  if (host.IsEmpty() || !engine->Connect(host, path, mode, mode)) {
    ShowMessageBox(failure, "", MB_OK);
    return;
  }
  slot = std::move(engine);
}

void CSqlDriver::ConnectCloudVsn(bool dllMode) {
  // Replacing the engine would leave the current and previous slots on a
  // deleted one.
  if (m_cloudVsn) return;
  ConnectCloud(m_cloudVsn, "CLOUD_VSN", "HOST_VSN", kCloudVsnPath, dllMode,
               "ERREUR : Connexion à la Base Cloud VSN Impossible ! "_w);
}

void CSqlDriver::UseCloudVsn() {
  if (!m_cloudVsn) ConnectCloudVsn(false);
  if (m_cloudVsn) m_current = m_cloudVsn.get();
}

void CSqlDriver::ConnectCloudKle(bool dllMode) {
  if (m_cloudKle) return;
  ConnectCloud(m_cloudKle, "CLOUD_KLE", "HOST_KLE", kCloudKlePath, dllMode,
               "ERREUR : Connexion à la Base Cloud KLE Impossible ! "_w);
}

void CSqlDriver::UseCloudKle() {
  if (!m_cloudKle) ConnectCloudKle(false);
  if (m_cloudKle) m_current = m_cloudKle.get();
}

void CSqlDriver::ConnectCloudPrivateKle() {
  if (m_cloudPrivateKle) return;
  ConnectCloud(m_cloudPrivateKle, "CLOUD_PRIVATE_KLE", "HOST_KLE", kCloudPrivateKlePath, true,
               "ERREUR : Connexion à la Base Cloud KLE Private Impossible ! "_w);
}

void CSqlDriver::RestorePreviousEngine() {
  // This also keeps an empty cloud slot from matching a null previous engine in the comparisons
  // below.
  if (!m_previous) return;
  if (m_previous == m_cloudKle.get())
    m_current = m_previous;
  else if (m_previous == m_cloudPrivateKle.get())
    m_current = m_previous;
  else if (m_previous == m_cloudVsn.get())
    UseCloudVsn();
  m_previous = nullptr;
}

CString CSqlDriver::GetCloudName() {
  CSqlEngine* current = theSqlDriver.m_current;
  // The comparison with the two slots is what makes the cast below valid; a local engine or the
  // private cloud engine gives an empty text.
  if (current && (current == theSqlDriver.m_cloudVsn.get() || current == theSqlDriver.m_cloudKle.get()))
    return static_cast<CSqlCloud*>(current)->GetUser();
  return CString();
}

CString CSqlDriver::GetCloudVsnName() const { return m_cloudVsn ? m_cloudVsn->GetUser() : CString(); }

CString CSqlDriver::CreateTable(CSqlTable* table) {
  if (!m_current || !table) return CString();
  return m_current->CreateTable(table);
}

int CSqlDriver::LoadTable(CSqlTable* table) {
  if (!m_current || !table || table->GetName().IsEmpty()) return 0;
  CString sql = "Select * From " + table->GetName() + " " + table->OrderByKeys();
  return m_current->SelectInto(table, sql, true, -1, kSqlDefaultOption);
}

int CSqlDriver::SelectInto(CSqlTable* table, const char* sql) {
  if (!m_current || !table) return 0;
  return m_current->SelectInto(table, sql, true, -1, kSqlDefaultOption);
}

CSqlTable* CSqlDriver::SelectTable(const char* sql) {
  if (!m_current) return nullptr;
  return m_current->SelectTable(sql, kSqlDefaultOption);
}

bool CSqlDriver::Update(CSqlTable* table, int row) {
  if (!m_current) return false;
  return m_current->Update(table, row, -1);
}

bool CSqlDriver::UpdateColumn(CSqlTable* table, int column, int row) {
  if (!m_current || !table || table->GetName().IsEmpty()) return false;
  if (column < 0 || column >= table->GetNbColumns()) return false;
  // The new value is read from the table's record, so a numbered row must be loaded there first; a
  // negative row uses the record as it stands.
  if (row >= 0) table->LoadRow(row);
  CString sql = "Update " + table->GetName() + " Set " + table->GetColumnNameAt(column) + "=" +
                table->GetRecord().GetSqlValueAt(column) + " " + table->BuildWhereKey(row);
  return m_current->Execute(sql, nullptr);
}

bool CSqlDriver::DeleteRow(CSqlTable* table, int row) {
  if (!m_current || !table || table->GetName().IsEmpty()) return false;
  CString sql = "Delete from " + table->GetName() + " " + table->BuildWhereKey(row);
  return m_current->Execute(sql, nullptr);
}

CSqlRecord* SqlSelectRecord(const char* sql) {
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!engine) return nullptr;
  auto* record = new CSqlRecord;
  int cursor = engine->OpenCursorRecord(sql, record, 1);
  if (cursor < 0) {
    delete record;
    return nullptr;
  }
  // Nulled before the read, so a query without rows returns a record with all fields null rather
  // than no record.
  record->SetNullAll();
  engine->Foreach(cursor);
  engine->CloseCursor(cursor);
  return record;
}
