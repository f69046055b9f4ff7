#include "host/HostConnect.h"

#include <mysql.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace host {

namespace {

std::map<std::string, std::string> ParseParameters(const std::string& text) {
  std::map<std::string, std::string> values;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find(';', i);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(i, end - i);
    size_t eq = item.find('=');
    if (eq != std::string::npos) values[item.substr(0, eq)] = item.substr(eq + 1);
    i = end + 1;
  }
  return values;
}

std::string OdbcError(SQLSMALLINT type, SQLHANDLE handle) {
  SQLCHAR state[6] = {0}, text[512] = {0};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  if (SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &length)))
    return reinterpret_cast<char*>(state) + std::string(" ") + reinterpret_cast<char*>(text);
  return "no diagnostic";
}

}  // namespace

void ReportConnect(const char* function, int answer) {
  std::printf("%s : %d (%s)\n", function, answer, answer == 1 ? "connected" : "refused");
}

int ConnectMySql(NivaloLibrary& library, const std::string& parameters) {
  std::map<std::string, std::string> p = ParseParameters(parameters);
  MYSQL* handle = mysql_init(nullptr);
  if (!handle) return 1;
  mysql_options(handle, MYSQL_READ_DEFAULT_GROUP, "client");
  // The system's texts are Windows-1252, latin1 in MariaDB's names.
  mysql_options(handle, MYSQL_SET_CHARSET_NAME, "latin1");
  const char* password = std::getenv("NIVALO_MYSQL_PASSWORD");
  auto get = [&p](const char* key) -> const char* {
    auto it = p.find(key);
    return it == p.end() || it->second.empty() ? nullptr : it->second.c_str();
  };
  unsigned port = get("port") ? static_cast<unsigned>(std::atoi(get("port"))) : 0;
  if (!mysql_real_connect(handle, get("host"), get("user"), password, get("database"), port, get("socket"), 0)) {
    std::fprintf(stderr, "nivalo_host: cannot connect to the MariaDB server: %s\n", mysql_error(handle));
    mysql_close(handle);
    return 1;
  }
  int answer = library.connectMySQL(handle);
  ReportConnect("connectMySQL", answer);
  // The library never closes the host's connection; it keeps using it
  // until it is unloaded.
  library.Unload();
  mysql_close(handle);
  return answer == 1 ? 0 : 1;
}

int ConnectOdbc(NivaloLibrary& library, const std::string& connectionString) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  int rc = 1;
  if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)) &&
      SQL_SUCCEEDED(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) &&
      SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    SQLRETURN r = SQLDriverConnect(dbc, nullptr,
                                   reinterpret_cast<SQLCHAR*>(const_cast<char*>(connectionString.c_str())),
                                   SQL_NTS, out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
    if (SQL_SUCCEEDED(r)) {
      int answer = library.connectODBC(env, dbc);
      ReportConnect("connectODBC", answer);
      library.Unload();
      SQLDisconnect(dbc);
      rc = answer == 1 ? 0 : 1;
    } else {
      std::fprintf(stderr, "nivalo_host: cannot connect to the ODBC data source: %s\n",
                   OdbcError(SQL_HANDLE_DBC, dbc).c_str());
    }
  } else {
    std::fprintf(stderr, "nivalo_host: the ODBC driver manager cannot be used\n");
  }
  if (dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
  return rc;
}

}  // namespace host
