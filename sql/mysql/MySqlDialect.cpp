#include "sql/mysql/MySqlDialect.h"

#include <string>

#include "sql/SqlDialect.h"
#include "sql/SqlEngine.h"

void RewriteMySqlDialect(CString& sql, const std::function<void(const CString&)>& execute) {
  RewriteTemporaryTables(SqlDialect::MySql, sql, execute);
}

void RewriteMySqlDialect(CSqlEngine* engine, CString& sql) {
  RewriteMySqlDialect(sql, [engine](const CString& drop) {
    if (engine) engine->Execute(drop);
  });
}

void DoubleMySqlBackslashes(CString& sql) {
  if (sql.Find('\\') < 0) return;
  const std::string& s = sql.str();
  const std::string mask = SqlQuotedMask(sql);
  std::string out;
  out.reserve(s.size() + 8);
  for (std::string::size_type i = 0; i < s.size(); ++i) {
    out += s[i];
    if (s[i] == '\\' && (mask[i] == '\'' || mask[i] == '"')) out += '\\';
  }
  sql = CString(std::move(out));
}
