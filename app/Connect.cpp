#include "app/Connect.h"

#include <memory>

#include "frame/Base.h"
#include "app/Nivalo_dllApp.h"
#include "platform/UserInterface.h"
#include "sql/mysql/SqlMySql.h"
#include "sql/odbc/SqlOdbcMs.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqlSqlite.h"

namespace {

// Replaces the local engine, and with it the database object read through
// the one replaced; the new engine is local and current.
void InstallLocalEngine(CSqlEngine* engine) {
  theApp.SetBase(nullptr);
  theSqlDriver.SetLocalEngine(engine);
  theSqlDriver.SetCurrentEngine(engine);
  theSqlDriver.SetLocalInstalled(1);
}

// A new database object read through the current engine and set up; it
// replaces the one held. Without the system's tables the database is
// refused: no object is held then and the user is told why.
bool ReadNewBase() {
  theApp.SetBase(nullptr);
  CSqlEngine* engine = theSqlDriver.GetCurrentEngine();
  if (!engine || !engine->IsConnected()) return false;
  auto base = std::make_unique<CBase>();
  engine->ReadSchema(base.get());
  if (base->GetSize() == 0) {
    AfxMessageBox("Lecture de la structure de la base impossible : la base ne contient aucune table ! "_w,
                  MB_ICONERROR);
    return false;
  }
  if (!base->LoadReferenceTables()) {
    AfxMessageBox("La base n'est pas une base de compétition, il manque : "_w + base->GetSchemaError(),
                  MB_ICONERROR);
    return false;
  }
  theApp.SetBase(std::move(base));
  return true;
}

// Steps shared by the MySQL and ODBC bodies once the engine is in place.
int AttachAndSwitch(CSqlEngine* local) {
  // An engine left unconnected by an earlier call with a null handle is
  // never used for reading.
  if (!local->IsConnected()) return 0;
  // The schema is read through the local engine, whichever was current.
  theSqlDriver.SetPreviousEngine(theSqlDriver.GetCurrentEngine());
  theSqlDriver.SetCurrentEngine(local);
  if (!theApp.GetBase() && !ReadNewBase()) return 0;
  return 1;
}

}  // namespace

int OpenLocalEngineMySql(MYSQL* handle) {
  CSqlEngine* local = theSqlDriver.GetLocalEngine();
  // An engine of another kind belongs to another connection: the new
  // connection's engine replaces it.
  if (!local || !dynamic_cast<CSqlMySqlChrono*>(local)) {
    auto* engine = new CSqlMySqlChrono("MySQL");
    InstallLocalEngine(engine);
    engine->Attach(handle);
    if (!handle) return 0;
    local = engine;
  } else if (auto* mysql = static_cast<CSqlMySqlChrono*>(local);
             handle && mysql->GetHandle() && mysql->GetHandle() != handle) {
    // The host connected again (its server restarted, or it opened a new
    // connection): the engine works on the connection it is handed now. An
    // engine a null handle left unconnected stays so.
    mysql->Attach(handle);
  }
  return AttachAndSwitch(local);
}

int OpenLocalEngineOdbc(void* environment, void* connection) {
  CSqlEngine* local = theSqlDriver.GetLocalEngine();
  if (!local || !dynamic_cast<CSqlOdbcMsChrono*>(local)) {
    auto* engine = new CSqlOdbcMsChrono("SQL-SERVER");
    engine->SetKind(SqlEngineSqlServer);
    engine->SetTrimTexts(true);
    engine->SetThrowErrors(false);
    InstallLocalEngine(engine);
    if (!environment || !connection) {
      engine->Attach(nullptr, nullptr);
      return 0;
    }
    engine->Attach(environment, connection);
    local = engine;
  }
  return AttachAndSwitch(local);
}

int OpenLocalEngineSqlite(sqlite3* handle) {
  auto* engine = new CSqlSqlite("SQLite");
  InstallLocalEngine(engine);
  engine->AttachHandle(handle);
  if (!handle) return 0;
  return ReadNewBase() ? 1 : 0;
}

int OpenCloudEngine(CloudService service, int localResult, const char* user, const char* group,
                    const char* access, bool makeCurrent) {
  if (!localResult) return 0;
  auto slot = [service]() -> CSqlCloud* {
    switch (service) {
      case CloudService::Vsn: return theSqlDriver.GetCloudVsn();
      case CloudService::Kle: return theSqlDriver.GetCloudKle();
      default: return theSqlDriver.GetCloudPrivateKle();
    }
  };
  auto connect = [service](bool dllMode) {
    switch (service) {
      case CloudService::Vsn: theSqlDriver.ConnectCloudVsn(dllMode); break;
      case CloudService::Kle: theSqlDriver.ConnectCloudKle(dllMode); break;
      default: theSqlDriver.ConnectCloudPrivateKle(); break;
    }
  };
  if (!slot()) connect(true);
  // With the flag set, a second try with a full login.
  if (!slot() && makeCurrent) connect(false);
  CSqlCloud* cloud = slot();
  // The identity restricts what the user sees on the service, whichever try
  // made the engine.
  if (cloud) cloud->SetIdentity(user ? user : "", group ? group : "", access ? access : "");
  if (makeCurrent) {
    if (cloud) theSqlDriver.SetCurrentEngine(cloud);
    return 1;
  }
  theSqlDriver.SetPreviousEngine(theSqlDriver.GetCurrentEngine());
  theSqlDriver.SetCurrentEngine(theSqlDriver.GetLocalEngine());
  return 1;
}

int OpenCloudEngineVsn(MYSQL* handle, const char* user, const char* group, const char* access, bool makeCurrent) {
  return OpenCloudEngine(CloudService::Vsn, OpenLocalEngineMySql(handle), user, group, access, makeCurrent);
}

int OpenCloudEngineKle(MYSQL* handle, const char* user, const char* group, const char* access, bool makeCurrent) {
  return OpenCloudEngine(CloudService::Kle, OpenLocalEngineMySql(handle), user, group, access, makeCurrent);
}

int OpenCloudEnginePrivateKle(MYSQL* handle, const char* user, const char* group, const char* access,
                              bool makeCurrent) {
  return OpenCloudEngine(CloudService::PrivateKle, OpenLocalEngineMySql(handle), user, group, access,
                         makeCurrent);
}

int OpenCloudEngineVsnOdbc(void* environment, void* connection, const char* user, const char* group,
                           const char* access, bool makeCurrent) {
  return OpenCloudEngine(CloudService::Vsn, OpenLocalEngineOdbc(environment, connection), user, group, access,
                         makeCurrent);
}

int OpenCloudEngineKleOdbc(void* environment, void* connection, const char* user, const char* group,
                           const char* access, bool makeCurrent) {
  return OpenCloudEngine(CloudService::Kle, OpenLocalEngineOdbc(environment, connection), user, group, access,
                         makeCurrent);
}

int OpenCloudEnginePrivateKleOdbc(void* environment, void* connection, const char* user, const char* group,
                                  const char* access, bool makeCurrent) {
  return OpenCloudEngine(CloudService::PrivateKle, OpenLocalEngineOdbc(environment, connection), user, group,
                         access, makeCurrent);
}
