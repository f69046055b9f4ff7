// The host's own connections: it opens the database, hands the handle to
// the library's connect function and reports the answer.
#pragma once

#include <string>

#include "host/LibraryLoader.h"

namespace host {

// Prints what a connect function answered.
void ReportConnect(const char* function, int answer);

// A MariaDB server, from "key=value;..." with the keys host, port, socket,
// user and database; the password is never on the command line: it comes
// from $NIVALO_MYSQL_PASSWORD or the client option files. Another key, an
// item without "=" or a port that is not a number is refused before any
// connection. Connects through the library and closes the connection once
// the library is done with it.
// The process's exit code: 0 when the library accepted the connection.
int ConnectMySql(NivaloLibrary& library, const std::string& parameters);

// An ODBC data source, from its connection string ("DSN=...;...").
int ConnectOdbc(NivaloLibrary& library, const std::string& connectionString);

}  // namespace host
