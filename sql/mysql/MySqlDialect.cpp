/*
 * Turns statements into the form a MySQL server accepts, and builds table definitions for it. The
 * rewrite and the backslash doubling both edit the caller's string in place and keep no state
 * between calls. CSqlMySql::Prepare runs the rewrite first and the doubling second, on the
 * rewritten text. The table builder stands apart: it reads columns, flags and keys from a table in
 * memory and executes nothing.
 */
#include "sql/mysql/MySqlDialect.h"

#include <string>

#include "sql/SqlDialect.h"
#include "sql/SqlEngine.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"

void RewriteMySqlDialect(CString& sql, const std::function<void(const CString&)>& execute) {
  RewriteTemporaryTables(SqlDialect::MySql, sql, execute);
}

void RewriteMySqlDialect(CSqlEngine* engine, CString& sql) {
  RewriteMySqlDialect(sql, [engine](const CString& drop) {
    // Runs before the caller sends its own statement. With CSqlMySql, Execute prepares the drop
    // too, so this rewrite is entered again for it. A null engine still gets the rewritten text,
    // without the drop.
    if (engine) engine->Execute(drop);
  });
}

// Not repeatable: a second pass doubles again. 'C:\' becomes 'C:\\', then 'C:\\\\'.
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

namespace {

// The column type that the MySQL schema reader reads back as the same class.
CString MySqlColumnType(const CSqlField& field) {
  const CSqlData* value = field.GetValue();
  const CString name = value->TypeName();
  CString type;
  if (name == "char") {
    // The size counts one more than the declared length: 21 gives char(20).
    type.Format("char(%d)", value->GetSize() - 1);
  } else if (name == "varchar") {
    type.Format("varchar(%d)", value->GetSize() - 1);
  } else if (name == "text" || name == "string") {
    type = "text";
  } else if (name == "short") {
    // Tested before the SqlTypeLong case, which goes by value type and not by name.
    type = "smallint";
  } else if (value->GetType() == SqlTypeLong) {
    type = "int";
  } else if (value->GetType() == SqlTypeDouble) {
    type = "double";
  } else if (name == "date") {
    type = "date";
  } else if (name == "smalldatetime") {
    type = "timestamp";
  } else if (name == "datetime") {
    type = field.HasFlag(SqlFieldDefaultTimestamp) ? "timestamp" : "datetime";
  } else if (name == "period") {
    type = "time";
  } else {
    type = "???";
  }
  return type;
}

}  // namespace

CString BuildMySqlCreateTable(CSqlTable* table) {
  CString sql = "Create Table " + table->GetName() + "\n(\n";
  const int count = table->GetNbColumns();
  for (int c = 0; c < count; ++c) {
    const CSqlField& field = *table->GetColumn(c);
    sql += field.GetName() + "\t" + MySqlColumnType(field) + "\t";
    if (!field.HasFlag(SqlFieldNullable)) sql += "not null";
    sql += "\t";
    if (field.HasFlag(SqlFieldAutoIncrement)) sql += "auto_increment";
    if (field.HasFlag(SqlFieldDefaultTimestamp)) sql += " DEFAULT CURRENT_TIMESTAMP ";
    // The last column gets no comma, because the key clause brings its own.
    if (c < count - 1) sql += ",";
    sql += "\n";
  }
  const CUIntArray& keys = table->GetKeyColumns();
  if (keys.GetSize() > 0) {
    sql += ", Primary Key (";
    for (int k = 0; k < keys.GetSize(); ++k) {
      // An entry of -1 ends the key list early: 2, 0, -1 names columns 2 and 0, in that order.
      if (keys[k] == static_cast<unsigned>(-1)) break;
      if (k) sql += ", ";
      sql += table->GetColumnNameAt(static_cast<int>(keys[k]));
    }
    sql += ")\n";
  }
  // InnoDB, the server's own default: a MyISAM table ignores transactions.
  sql += ") ENGINE = InnoDB";
  return sql;
}
