// The bodies of the connect functions: the host's connection wrapped in a
// local engine of its kind, recorded in theSqlDriver, the competition
// database object read through it, and for the web variants one of the
// three cloud engines. Each answers 1 on success and 0 on failure.
//
// A database object lives with the local engine it was read through: a new
// local engine (a SQLite connect, or a connect of another kind than the
// engine in place) frees the object held and reads a new one.
#pragma once

typedef struct st_mysql MYSQL;
typedef struct sqlite3 sqlite3;

enum class CloudService { Vsn, Kle, PrivateKle };

int OpenLocalEngineMySql(MYSQL* handle);
int OpenLocalEngineSqlite(sqlite3* handle);
int OpenLocalEngineOdbc(void* environment, void* connection);

// The local body (MySQL when `environment` and `connection` are not used),
// then the cloud engine of the service, given the host's identity texts and
// made current when asked.
int OpenCloudEngine(CloudService service, int localResult, const char* user, const char* group,
                    const char* access, bool makeCurrent);

int OpenCloudEngineVsn(MYSQL* handle, const char* user, const char* group, const char* access, bool makeCurrent);
int OpenCloudEngineKle(MYSQL* handle, const char* user, const char* group, const char* access, bool makeCurrent);
int OpenCloudEnginePrivateKle(MYSQL* handle, const char* user, const char* group, const char* access,
                              bool makeCurrent);
int OpenCloudEngineVsnOdbc(void* environment, void* connection, const char* user, const char* group,
                           const char* access, bool makeCurrent);
int OpenCloudEngineKleOdbc(void* environment, void* connection, const char* user, const char* group,
                           const char* access, bool makeCurrent);
int OpenCloudEnginePrivateKleOdbc(void* environment, void* connection, const char* user, const char* group,
                                  const char* access, bool makeCurrent);
