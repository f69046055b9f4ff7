/*
 * Opens a MariaDB or ODBC connection on the host's side, lends its handle to the loaded library
 * and turns the library's answer into an exit code. Both roads follow the same order: connect,
 * call the library's connect function, report, unload the library, then close the connection. The
 * unloading must come before the closing because the library works on the borrowed handle. MariaDB
 * parameters are checked in full before any client call is made, while the ODBC string goes to the
 * driver manager as it is.
 */
#include "host/HostConnect.h"

#include <mysql.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace host {

namespace {

// The server parameters "key=value;...": false, with the reason, for an
// item that is not key=value, a key the host does not know or a port that
// is not a number of the port range. An empty value is no value.
bool ParseParameters(const std::string& text, std::map<std::string, std::string>& values,
                     std::string& error) {
  // A password key is refused like any unknown key. The error text below repeats this list, so the
  // two must change together.
  static const char* const kKeys[] = {"host", "port", "socket", "user", "database"};
  size_t i = 0;
  // Each turn takes the text up to the next ";" or the end. "host=db;port=3306;" gives "host=db",
  // then "port=3306", and i reaches the size, 18, which ends the loop. Doubled or trailing
  // separators give empty items, which are skipped.
  while (i < text.size()) {
    size_t end = text.find(';', i);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(i, end - i);
    i = end + 1;
    if (item.empty()) continue;
    // Only the first "=" splits the item, so "database=a=b" gives the value "a=b".
    const size_t eq = item.find('=');
    if (eq == std::string::npos) {
      error = "the MariaDB parameter \"" + item + "\" has no value (write key=value)";
      return false;
    }
    const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
    bool known = false;
    for (const char* k : kKeys) known = known || key == k;
    if (!known) {
      error = "the MariaDB parameter \"" + key + "\" is not one of host, port, socket, user, database";
      return false;
    }
    if (key == "port" && !value.empty()) {
      // Five digits at most keep strtol far from overflow. Anything else becomes 0 and fails the
      // range test, as does "70000", which is over 65535.
      const bool digits = value.size() <= 5 && value.find_first_not_of("0123456789") == std::string::npos;
      const long port = digits ? std::strtol(value.c_str(), nullptr, 10) : 0;
      if (port < 1 || port > 65535) {
        error = "the port \"" + value + "\" is not a number from 1 to 65535";
        return false;
      }
    }
    // A key given twice keeps its last value.
    values[key] = value;
  }
  return true;
}

// Reads only the first diagnostic record, so it must be called before another ODBC call on the
// same handle replaces it. A message longer than the buffer arrives cut and still counts as
// success.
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
  std::map<std::string, std::string> p;
  std::string error;
  if (!ParseParameters(parameters, p, error)) {
    std::fprintf(stderr, "nivalo_host: %s\n", error.c_str());
    return 1;
  }
  MYSQL* handle = mysql_init(nullptr);
  if (!handle) return 1;
  // Options take effect only when set between mysql_init and mysql_real_connect. This one reads
  // the [client] group of the option files.
  mysql_options(handle, MYSQL_READ_DEFAULT_GROUP, "client");
  // The system's texts are Windows-1252, latin1 in MariaDB's names.
  mysql_options(handle, MYSQL_SET_CHARSET_NAME, "latin1");
  // A server that is up but does not answer must not hold the host forever:
  // seconds, as the library's defaults for its own connections.
  const unsigned connectTimeout = 10, readTimeout = 60, writeTimeout = 60;
  mysql_options(handle, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
  mysql_options(handle, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
  mysql_options(handle, MYSQL_OPT_WRITE_TIMEOUT, &writeTimeout);
  // Null when the variable is not set, which lets a password from the option files apply.
  const char* password = std::getenv("NIVALO_MYSQL_PASSWORD");
  // A missing key and an empty value both give null, so the client library uses its default. The
  // pointer leads into p, which must not change before the connection is made.
  auto get = [&p](const char* key) -> const char* {
    auto it = p.find(key);
    return it == p.end() || it->second.empty() ? nullptr : it->second.c_str();
  };
  // Already checked by ParseParameters; 0 means no port was given.
  unsigned port = get("port") ? static_cast<unsigned>(std::strtoul(get("port"), nullptr, 10)) : 0;
  if (!mysql_real_connect(handle, get("host"), get("user"), password, get("database"), port, get("socket"), 0)) {
    // The error text belongs to the handle, so it is printed before mysql_close frees it.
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
  // Stays 1 on every path except the one where the library answers 1.
  int rc = 1;
  // The chain stops at the first failure, leaving the later handles null. The ODBC version has to
  // be set before a connection handle can be allocated.
  if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)) &&
      SQL_SUCCEEDED(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) &&
      SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    // With SQL_DRIVER_NOPROMPT the driver asks for nothing, so an incomplete connection string
    // fails here.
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
  // The connection handle is freed before the environment it was allocated from; the null tests
  // cover a chain that stopped early.
  if (dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
  return rc;
}

}  // namespace host
