/* The functions that a host calls in libnivalo_dll.so. The host opens the
 * database itself and hands its connection to one connect function before
 * any other call; the library never closes it. Every function answers 1 on
 * success and 0 on failure; none lets an error escape to the host. */
#ifndef NIVALO_EXPORTS_H
#define NIVALO_EXPORTS_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct st_mysql MYSQL;
typedef struct sqlite3 sqlite3;

#define NIVALO_EXPORT __attribute__((visibility("default")))

/* A MariaDB Connector/C connection. */
NIVALO_EXPORT int connectMySQL(MYSQL* handle);
/* An open SQLite database; each call replaces the engine and the database object. */
NIVALO_EXPORT int connectSQLite(sqlite3* handle);
/* The ODBC environment and connection handles (SQLHENV, SQLHDBC) of a SQL Server data source. */
NIVALO_EXPORT int connectODBC(void* environment, void* connection);

/* The local connection as above, then the cloud engine of one of the three
 * web services with the host's user, group and access; it becomes the
 * current engine when makeCurrent is non-zero. */
NIVALO_EXPORT int connectWebVSN(MYSQL* handle, const char* user, const char* group, const char* access,
                                unsigned char makeCurrent);
NIVALO_EXPORT int connectWebKLE(MYSQL* handle, const char* user, const char* group, const char* access,
                                unsigned char makeCurrent);
NIVALO_EXPORT int connectWebPrivateKLE(MYSQL* handle, const char* user, const char* group, const char* access,
                                       unsigned char makeCurrent);
NIVALO_EXPORT int connectWebVSN_ODBC(void* environment, void* connection, const char* user, const char* group,
                                     const char* access, unsigned char makeCurrent);
NIVALO_EXPORT int connectWebKLE_ODBC(void* environment, void* connection, const char* user, const char* group,
                                     const char* access, unsigned char makeCurrent);
NIVALO_EXPORT int connectWebPrivateKLE_ODBC(void* environment, void* connection, const char* user,
                                            const char* group, const char* access, unsigned char makeCurrent);

/* The exchange jobs, on the host's window (an HWND). They answer -1 when the
 * window is not one, when no connect function has run, or (for the event's
 * jobs) when the event code is negative. */
/* The FIS XML results file of the event at the path; 1 when it was written. */
NIVALO_EXPORT int exportXML(void* window, int code, const char* path);
/* The list download dialog: the modal result (IDCANCEL once closed). */
NIVALO_EXPORT int listDownload(void* window);
/* The ski-school competition of the event, with its save-file copy, sent to
 * the exchange server ([WEB] HOST_ECHANGE) from the program folder's TMP
 * folder as "Kle<club>_<event>.xml"; 1 when the server reported no error. */
NIVALO_EXPORT int sendClubKLE(void* window, int code, const char* club);
/* The file sent to the federation's file-transfer account ([FTP] settings). */
NIVALO_EXPORT int ftpVSN(void* window, const char* path);

/* The dialogs of an event, on the host's window: the dialog's modal result;
 * -1 when the window is not one, when no connect function has run, when the
 * code is negative or names no event (a message says so). */
/* Competitor entry. */
NIVALO_EXPORT int showConcur(void* window, int code);
/* The race parameters of the event in the activity; a negative code is a new
 * event (the dialog starts empty). */
NIVALO_EXPORT int showParamVSN(void* window, int code, const char* activite);
/* Relay and team entry. */
NIVALO_EXPORT int showConcurRelais(void* window, int code);
/* The homologation of the event; -1 for an activity that has none. */
NIVALO_EXPORT int homologation(void* window, int code);
/* The start list of the event's race by its activity, discipline and runs:
 * a later run's order, the interval start times or the pursuit start; 1
 * after the message of a jumping race, which has none. */
NIVALO_EXPORT int startlist(void* window, int code);
/* The edition menu of the event (the modeless menu of its edition type, or
 * the modal chooser when it has none): 1 once it is shown, whatever the
 * person then does; -1 when the window is not one, when no connect function
 * has run or when the code names no event. */
NIVALO_EXPORT int edition(void* window, int code);
/* The duplication or merge of the event chosen in the dialog: 1 once it went
 * through, -1 when cancelled or refused (nothing written then). */
NIVALO_EXPORT int dupliFusion(void* window, int code);

#ifdef __cplusplus
}
#endif

#endif
