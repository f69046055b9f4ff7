// The MySQL engine's schema reader, CREATE TABLE builder and bulk writes.
#include <mysql.h>

#include <cctype>
#include <cstdlib>

#include "platform/UserInterface.h"
#include "sql/SqlBase.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"
#include "sql/mysql/MySqlDialect.h"
#include "sql/mysql/SqlMySql.h"

namespace {

// Columns the bulk writes leave to the server to fill. WrittenColumns and SendRows have to test
// this same mask, because the column list and the values are matched by position.
constexpr int32_t kNotWritten = SqlFieldAutoIncrement | SqlFieldDefaultTimestamp | SqlFieldDefaultDate;

bool StartsWith(const CString& text, const char* prefix) {
  return text.str().rfind(prefix, 0) == 0;
}

// "int" as servers from MySQL 8.0.19 on report it, or with its display
// width ("int(11)") as older servers and MariaDB do; unsigned or not.
bool IsIntType(const CString& type) {
  // The opening parenthesis or blank after "int" is part of the test, so a longer type name that
  // merely begins with the same letters is not taken. "bigint(20)" fails as well, since the match
  // is made at the start of the text.
  return type == "int" || StartsWith(type, "int(") || StartsWith(type, "int ");
}

// The number after the opening parenthesis, as atol reads it.
int SizeAfterParenthesis(const CString& type) {
  // "varchar(40)" gives 40, since atoi stops at the closing parenthesis. A type without a
  // parenthesis gives 0.
  const int open = type.Find('(');
  return open < 0 ? 0 : std::atoi(type.GetString() + open + 1);
}

// The names of the columns that bulk writes send, separated by ",".
CString WrittenColumns(const CSqlTable& table) {
  // With an auto-increment column id followed by name and city, the list is "name,city". The order
  // is that of the table, which SendRows follows too when it writes the values.
  CString list;
  for (int c = 0; c < table.GetNbColumns(); ++c) {
    if (table.GetColumn(c)->HasFlag(kNotWritten)) continue;
    if (!list.IsEmpty()) list += ",";
    list += table.GetColumnNameAt(c);
  }
  return list;
}

// A table name in a statement of our own, quoted as MySQL quotes names.
CString QuotedName(const char* name) {
  CString quoted(name);
  // A backtick inside the name is doubled so that it cannot end the quoted name early: a`b becomes
  // `a``b`.
  quoted.Replace("`", "``");
  return "`" + quoted + "`";
}

}  // namespace

// ------------------------------------------------------------ collation

const CSqlCollation* CSqlMySql::GetTextCollation() {
  if (m_collationRead) return m_collation.get();
  // Set before the server is asked, so a failed reading is remembered too: later calls then return
  // null without sending the queries again.
  m_collationRead = true;
  if (!m_connected || !m_handle) return nullptr;
  // Both queries run with messages off, because a server that cannot answer is an accepted case
  // here: the result is null and the user sees nothing.
  const bool showErrors = m_showErrors;
  m_showErrors = false;
  CSqlRecord names;
  names.AddField(new CSqlField(new CSqlChar(64), "collation"));
  names.AddField(new CSqlField(new CSqlChar(64), "charset"));
  const bool named = Select("Select @@collation_database, @@character_set_database", &names);
  const CString collation = names.GetStringAt(0), charset = names.GetStringAt(1);
  // The two names are pasted into the next statement without quotes, so anything but letters,
  // digits and underscores is refused, and so is an empty name.
  auto isName = [](const CString& name) {
    if (name.IsEmpty()) return false;
    for (int i = 0; i < name.GetLength(); ++i)
      if (!std::isalnum(static_cast<unsigned char>(name[i])) && name[i] != '_') return false;
    return true;
  };
  std::unique_ptr<CSqlTable> weights;
  if (named && isName(collation) && isName(charset)) {
    // Every byte's weight in one statement, as the server's columns compare.
    CString sql = "Select ";
    // Column b of the single row answers for byte b. For b = 65 and the charset utf8mb4 the
    // expression converts X'41' to utf8mb4 and asks for its weight under the collation, in
    // hexadecimal.
    for (int b = 0; b < 256; ++b) {
      CString byte;
      byte.Format("%02X", b);
      sql += (b ? ", " : "") + CString("Hex(Weight_String(Convert(_latin1 X'") + byte + "' Using " + charset +
             ") Collate " + collation + "))";
    }
    weights.reset(SelectTable(sql));
  }
  // Restored before the checks below, so that an early return does not leave the engine silent.
  m_showErrors = showErrors;
  // All or nothing: a table with fewer than 256 weights would compare some bytes wrongly, so null
  // is returned instead.
  if (!weights || weights->GetNbRows() != 1 || weights->GetNbColumns() != 256) return nullptr;
  std::array<std::string, 256> table;
  for (int b = 0; b < 256; ++b) {
    // Two hexadecimal digits make one byte of the weight: "0041" becomes the bytes 00 and 41. A
    // weight may take several bytes, hence a string for each entry.
    const std::string hex = weights->GetStringAt(b, 0).str();
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
      table[b] += static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
  }
  // The NO PAD collations count trailing blanks; the others do not.
  m_collation = std::make_unique<CSqlCollation>(table, collation.Find("nopad") < 0);
  return m_collation.get();
}

// ------------------------------------------------------------ bulk writes

int CSqlMySql::MaxStatementLength() {
  // Zero means not read yet; the limit found is then kept. A packet of 1048576 bytes gives a limit
  // of 1044480. One of 4096 gives 2048, where taking off the fixed margin would leave nothing.
  if (m_maxStatement == 0) {
    CSqlRecord record;
    record.AddField(new CSqlField(new CSqlLong(), "max_allowed_packet"));
    int packet = 0;
    if (Select("Select @@max_allowed_packet", &record) && !record.IsNullAt(0))
      packet = record.GetValueAt(0)->GetLong();
    // The client's own default when the server does not say.
    if (packet <= 0) packet = 1 << 20;
    // Room for the packet header and the rewrite's few added bytes.
    m_maxStatement = packet > 8192 ? packet - 4096 : packet / 2;
  }
  return m_maxStatement;
}

// Builds "(v1,v2),(v3,v4)" after the head and sends the text whenever the next row would not fit.
// The head must name the same columns, in the same order, as those kept here. An empty table
// succeeds without sending anything.
bool CSqlMySql::SendRows(const char* head, CSqlTable* table) {
  if (!table) return false;
  if (table->GetNbRows() == 0) return true;
  std::vector<int> columns;
  for (int c = 0; c < table->GetNbColumns(); ++c)
    if (!table->GetColumn(c)->HasFlag(kNotWritten)) columns.push_back(c);

  // Read before the loop, so the query that may be needed for it runs ahead of any transaction
  // this method opens.
  const int limit = MaxStatementLength();
  const CString start = CString(head) + " VALUES ";
  CString sql;
  int rowsInStatement = 0;
  // Rows that take several statements are written in one transaction when
  // none is open, so that a failure leaves none of them.
  bool ownTransaction = false;
  // One string serves every cell to spare an allocation for each; the append below relies on
  // FormatSql replacing its content.
  CString literal;
  for (int r = 0; r < table->GetNbRows(); ++r) {
    CString row("(");
    for (size_t i = 0; i < columns.size(); ++i) {
      if (i) row += ",";
      // A view, not the cell's own object: reading every cell of a table
      // would otherwise make an object for each.
      table->ViewAt(columns[i], r)->FormatSql(literal);
      row += literal;
    }
    row += ")";
    // A statement larger than the server's packet limit is refused whole,
    // so the rows travel in as many statements as they need.
    if (rowsInStatement > 0 && sql.GetLength() + 1 + row.GetLength() > limit) {
      // The need for a second statement shows up here, before the first one is sent, so Begin
      // still covers them all. With a limit of 100, a start of 40 and rows of 30, the first row
      // makes 70 and the second would make 101, so it opens a new statement. Inside a caller's
      // transaction nothing is begun, and undoing a failure is left to the caller.
      if (!ownTransaction && m_transactionDepth == 0) {
        if (!Begin()) return false;
        ownTransaction = true;
      }
      if (!Execute(sql)) {
        if (ownTransaction) Rollback();
        return false;
      }
      rowsInStatement = 0;
    }
    // A new statement takes its first row whatever the length, so a row longer than the limit is
    // sent alone and the server decides.
    if (rowsInStatement == 0) {
      sql = start;
    } else {
      sql += ",";
    }
    sql += row;
    ++rowsInStatement;
  }
  // The loop sends a statement when another row is waiting, so the last one is still unsent here.
  // It holds at least one row, since an empty table returned earlier.
  const bool ok = Execute(sql);
  if (!ownTransaction) return ok;
  if (!ok) {
    Rollback();
    return false;
  }
  // The rows are stored once the commit succeeds, so its result is the answer.
  return Commit();
}

bool CSqlMySql::InsertRows(const char* head, CSqlTable* table) { return SendRows(head, table); }

bool CSqlMySql::BulkInsert(const char* head, CSqlTable* table) { return SendRows(head, table); }

bool CSqlMySql::InsertAll(CSqlTable* table) {
  // Checked here as well as in SendRows, because the head is built from the table before the call.
  if (!table) return false;
  return SendRows("Insert Into " + table->GetName() + " (" + WrittenColumns(*table) + ") ", table);
}

// Replace deletes a row that has the same primary or unique key and inserts the new one. Columns
// outside the written list therefore take their defaults and do not keep their former values.
bool CSqlMySql::SaveAll(CSqlTable* table) {
  if (!table) return false;
  return SendRows("Replace Into " + table->GetName() + " (" + WrittenColumns(*table) + ") ", table);
}

// ----------------------------------------------------------------- schema

CSqlData* CSqlMySql::MakeSchemaValue(const CString& type, const CString&) {
  // The rules compare the type text as Show Columns gives it, size included: "varchar(40)" becomes
  // a CSqlVarChar of 40. A type that matches none gives null, and ReadSchema then leaves the
  // column out.
  if (StartsWith(type, "char(")) return new CSqlChar(SizeAfterParenthesis(type));
  if (StartsWith(type, "varchar(")) return new CSqlVarChar(SizeAfterParenthesis(type));
  if (type == "text") return new CSqlText(65536);
  if (IsIntType(type)) return new CSqlLong();
  if (StartsWith(type, "tinyint")) return new CSqlLong();
  if (StartsWith(type, "smallint")) return new CSqlLong();
  if (type == "double" || StartsWith(type, "double(")) return new CSqlDouble();
  if (type == "float" || StartsWith(type, "float(")) return new CSqlDouble();
  if (type == "date") return new CSqlDate();
  if (type == "datetime") return new CSqlDatetime();
  if (StartsWith(type, "timestamp")) return new CSqlDatetime();
  if (type == "time") return new CSqlPeriod();
  if (StartsWith(type, "varbinary")) return new CSqlText(65536);
  return nullptr;
}

// These rules replace the base ones and do not fall back on them, so a type missing here gives
// null even if the base knows it. The column name counts for int types alone, and its case
// matters: an int "Tps1" becomes a CSqlChrono, while a smallint "Clt1" stays a CSqlShort.
CSqlData* CSqlMySqlChrono::MakeSchemaValue(const CString& type, const CString& column) {
  if (StartsWith(type, "char(")) return new CSqlChar(SizeAfterParenthesis(type));
  if (StartsWith(type, "varchar(")) return new CSqlVarChar(SizeAfterParenthesis(type));
  if (type == "text") return new CSqlText(65536);
  if (IsIntType(type)) {
    if (StartsWith(column, "Tps")) return new CSqlChrono();
    if (StartsWith(column, "Heure")) return new CSqlChronoOk0();
    if (StartsWith(column, "Duree")) return new CSqlChronoOk0();
    if (StartsWith(column, "Clt")) return new CSqlClt();
    return new CSqlLong();
  }
  if (StartsWith(type, "tinyint")) return new CSqlLong();
  if (StartsWith(type, "smallint")) return new CSqlShort();
  if (type == "double") return new CSqlDouble();
  if (type == "date") return new CSqlDate();
  if (type == "datetime") return new CSqlDatetime();
  if (StartsWith(type, "timestamp")) return new CSqlSmallDatetime();
  return nullptr;
}

CSqlBase* CSqlMySql::ReadSchema(CSqlBase* base, const char* secondName, const char* pattern) {
  const bool all = !pattern || !*pattern;
  CString query("Show Tables ");
  // The pattern keeps its LIKE wildcards; its quotes are escaped so that they do not end the text.
  if (!all) query += "LIKE '" + SqlEscapeQuotes(pattern) + "' ";
  CSqlRecord tableRecord;
  tableRecord.AddField(new CSqlField(new CSqlChar(128), "tableName"));
  // Columns are read by position, so these six fields must keep the order of Show Columns: 0 name,
  // 1 type, 2 null, 3 key, 4 default, 5 extra.
  CSqlRecord columnRecord;
  for (const char* name : {"columnName", "columnType"})
    columnRecord.AddField(new CSqlField(new CSqlChar(128), name));
  for (const char* name : {"columnNull", "columnKey"})
    columnRecord.AddField(new CSqlField(new CSqlChar(3), name));
  for (const char* name : {"columnDefault", "columnExtra"})
    columnRecord.AddField(new CSqlField(new CSqlChar(128), name));

  const int tables = OpenCursor(query, &tableRecord, kSqlDefaultOption);
  if (tables < 0) return base;
  while (Foreach(tables)) {
    const CString tableName = tableRecord.GetStringAt(0);
    CSqlTable* table = new CSqlTable(tableName);
    table->SetSecondName(secondName ? secondName : "");
    // Added before its columns are read, so a table whose columns cannot be listed still appears
    // in the schema, without fields.
    base->AddTable(table);
    // This second cursor opens while the table cursor is still being read, which works because
    // each result is held whole by the client.
    const int columns = OpenCursor("Show Columns From " + QuotedName(tableName), &columnRecord,
                                   kSqlDefaultOption);
    if (columns < 0) continue;
    while (Foreach(columns)) {
      const CString name = columnRecord.GetStringAt(0);
      const CString type = columnRecord.GetStringAt(1);
      int32_t flags = 0;
      if (columnRecord.GetStringAt(2) == "YES") flags |= SqlFieldNullable;
      if (columnRecord.GetStringAt(5) == "auto_increment") flags |= SqlFieldAutoIncrement;
      if (columnRecord.GetStringAt(3) == "PRI") flags |= SqlFieldPrimaryKey;
      CSqlData* value = MakeSchemaValue(type, name);
      // An unknown type costs this one column: the loop goes on with the next, and the table is
      // kept.
      if (!value) {
        if (m_showErrors)
          AfxMessageBox("Table " + tableName + " Colonne " + name + " Type " + type +
                        " non pris en compte ! ");
        continue;
      }
      CSqlField* field = new CSqlField(value, name);
      // Added to the flags the field already has, not put in their place.
      field->SetFlags(field->GetFlags() | flags);
      // A column without default reads as a null cell.
      if (!columnRecord.IsNullAt(4) && columnRecord.GetStringAt(4) != "NULL")
        field->SetDefaultValue(columnRecord.GetStringAt(4));
      table->InsertColumn(table->GetNbColumns(), field);
    }
    CloseCursor(columns);
  }
  CloseCursor(tables);
  // Skipped when a pattern limited the reading to some tables. ReadForeignKeys does nothing unless
  // a derived class overrides it.
  if (all) {
    UpdatePrimaryKeys(base);
    ReadForeignKeys(base);
  }
  return base;
}

// ------------------------------------------------------------ CREATE TABLE

CString CSqlMySql::CreateTable(CSqlTable* table) { return BuildMySqlCreateTable(table); }
