// The dialect rewrites of the system's statements (a select into a "#"
// table, getdate, MySQL's backslashes), on any text. A quoted text or a
// quoted name is data: every rewrite keeps each one as it was, in order.
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "sql/SqlDialect.h"
#include "sql/mysql/MySqlDialect.h"

namespace {

// The quoted texts and names of the statement, in order.
std::vector<std::string> Quoted(const CString& sql) {
  const std::string mask = SqlQuotedMask(sql);
  if (mask.size() != static_cast<size_t>(sql.GetLength())) __builtin_trap();
  std::vector<std::string> pieces;
  for (size_t i = 0; i < mask.size();) {
    if (!mask[i]) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < mask.size() && mask[end]) ++end;
    pieces.push_back(std::string(sql.GetString() + i, end - i));
    i = end;
  }
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CString input = InputText(data, size);
  const std::vector<std::string> quoted = Quoted(input);
  for (SqlDialect dialect : {SqlDialect::Sqlite, SqlDialect::MySql, SqlDialect::SqlServer}) {
    CString sql = input;
    int drops = 0;
    RewriteTemporaryTables(dialect, sql, [&](const CString& drop) { ++drops; });
    if (dialect == SqlDialect::SqlServer && sql != input) __builtin_trap();
    if (Quoted(sql) != quoted) __builtin_trap();
  }
  CString doubled = input;
  DoubleMySqlBackslashes(doubled);
  CString sql = input;
  RewriteMySqlDialect(sql, [](const CString&) {});
  return 0;
}
