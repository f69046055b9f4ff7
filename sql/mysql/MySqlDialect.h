// The SQL Server idioms that the system writes everywhere (a select whose
// into clause names a "#" table, getdate), turned into MySQL, and the
// quoting of backslashes that MySQL reads as escapes. The cloud engine,
// whose services run MySQL, speaks this dialect too.
#pragma once

#include <functional>

#include "platform/CString.h"

class CSqlEngine;
class CSqlTable;

// Rewrites the statement in place. A "Select ... Into #name ..." becomes
// "Create Temporary Table tmpname Select ...", after the earlier table of
// that name is dropped through the engine's Execute; every other "#" becomes
// "tmp" and getdate becomes now. Quoted texts and quoted names are left as
// they are (RewriteTemporaryTables).
void RewriteMySqlDialect(CSqlEngine* engine, CString& sql);
// The same, with the drop statement given to `execute`.
void RewriteMySqlDialect(CString& sql, const std::function<void(const CString&)>& execute);

// The system quotes texts by doubling quotes only (SqlEscapeQuotes), so a
// backslash in a text is an ordinary character; a MySQL session without
// NO_BACKSLASH_ESCAPES would read it as an escape (a text ending in a
// backslash would swallow its closing quote). Doubles every backslash inside
// the statement's quoted texts ('...' and "..."; not inside `names`).
void DoubleMySqlBackslashes(CString& sql);

// The CREATE TABLE statement of an in-memory table for a MySQL server,
// returned and not run; the schema reader maps its types back to the same
// value classes. Its tables are InnoDB, so that transactions hold.
CString BuildMySqlCreateTable(CSqlTable* table);
