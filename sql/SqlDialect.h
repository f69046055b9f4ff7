// The SQL Server idioms in which the system writes its statements (a select
// whose into clause names a "#" table, getdate) and what each dialect makes
// of them. One rewrite serves the SQLite, MySQL (and cloud) and SQL Server
// engines, so that they agree on what is a clause and what is data.
#pragma once

#include <functional>
#include <string>

#include "platform/CString.h"

enum class SqlDialect { Sqlite, MySql, SqlServer };

// For every byte of the text, the opening character of the quoted text or
// quoted name that it lies in ('...', "...", `...` or [...], the closing
// character doubled inside), the quotes included; 0 outside. Backslashes are
// ordinary characters: the system's texts double their quotes.
std::string SqlQuotedMask(const CString& sql);

// Rewrites the statement in place for the dialect. Every "Select ... Into
// #name ..." clause outside quoted texts and names is handled:
// - SQLite and MySQL: the clause is blanked, the earlier table is dropped
//   through `drop` and "Create Temporary Table tmpname" (with " As " on
//   SQLite) is put before the select; then, outside quotes, every "#"
//   becomes "tmp" and getdate becomes now.
// - SQL Server: the text is left as it is, the server creating the table
//   itself; only the earlier table of that name is dropped through `drop`.
// `drop` may be empty.
void RewriteTemporaryTables(SqlDialect dialect, CString& sql, const std::function<void(const CString&)>& drop);

// True when the statement, or one of the statements of the text, ends the
// transaction it runs in or opens one: Begin, Start, Commit, End, Rollback
// (but to a savepoint), XA, and those on which MariaDB commits by itself
// (Create, Drop and Alter but of temporary tables, Rename, Truncate, Lock,
// Unlock, Grant, Revoke, Flush, Load, Analyze, Optimize, Repair, Check,
// Install, Reset, Purge, Change, a Set of the autocommit), and Vacuum.
bool EndsTransaction(const CString& sql);
