// The schema of an SQLite database read into a table set, and the CREATE
// TABLE text of an in-memory table. The two agree: every value class that
// can be stored is written under a type name that the reader maps back to
// it, and the default flags are read back, so a snapshot reads back as the
// table that was written.
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>

#include "platform/UserInterface.h"
#include "sql/SqlBase.h"
#include "sql/SqlValues.h"
#include "sql/sqlite/SqlSqlite.h"

namespace {

bool StartsWith(const CString& text, const char* prefix) {
  return strncmp(text.GetString(), prefix, strlen(prefix)) == 0;
}

// The integer between the first "(" and the first ")", 0 without them.
int DeclaredCapacity(const CString& type) {
  // For "char(20)" the brackets are at 4 and 7, so two characters from 5 are read and the result
  // is 20. In "decimal(10,2)", atoi stops at the comma and gives 10.
  int open = type.Find('(');
  int close = type.Find(')');
  if (open < 0 || close < 0) return 0;
  return atoi(type.Mid(open + 1, close - open - 1));
}

// Expects the type already in lower case, since the comparisons are exact. Prefixes ending in "("
// match only a type declared with a length: "varchar(30)" becomes a CSqlChar of 30, while a bare
// "varchar" falls through to the value class. The caller owns the new value.
CSqlData* ValueForType(const CString& type, int valueClass) {
  if (StartsWith(type, "char varying(")) return new CSqlVarChar(DeclaredCapacity(type));
  if (StartsWith(type, "char(") || StartsWith(type, "varchar(") || StartsWith(type, "long varchar("))
    return new CSqlChar(DeclaredCapacity(type));
  if (StartsWith(type, "text")) return new CSqlString;
  if (type == "clob") return new CSqlText;
  if (type == "integer" || type == "int" || type == "smallint" || StartsWith(type, "int("))
    return new CSqlLong;
  if (type == "int_short") return new CSqlShort;
  if (type == "double" || type == "real" || type == "float" || type == "numeric") return new CSqlDouble;
  if (type == "date") return new CSqlDate;
  if (type == "smalldatetime") return new CSqlSmallDatetime;
  if (type == "timestamp" || type == "datetime") return new CSqlDatetime;
  if (type == "long binary" || type == "blob") return new CSqlBlob;
  if (type == "int_chrono") return new CSqlChrono;
  if (type == "int_clt") return new CSqlClt;
  if (type == "double_note") return new CSqlNote;
  if (type == "period") return new CSqlPeriod;
  // A type name not listed above is settled by the SQLite storage class the caller passes, and
  // text is the last resort, so some value is returned for whatever was declared.
  switch (valueClass) {
    case SQLITE_INTEGER: return new CSqlLong;
    case SQLITE_FLOAT: return new CSqlDouble;
    case SQLITE_BLOB: return new CSqlBlob;
    default: return new CSqlString;
  }
}

CString Quoted(const char* name) { return "'" + SqlEscapeQuotes(name) + "'"; }

}  // namespace

// Lowers the type first, so "VARCHAR(30)" and "varchar(30)" give the same value. The field is new
// and belongs to the caller: ReadSchema hands it to its table, the length checks keep it in a
// unique_ptr.
CSqlField* MakeSqliteField(const char* declaredType, int valueClass, const char* name) {
  CString type(declaredType);
  type.MakeLower();
  CSqlData* value = ValueForType(type, valueClass);
  return value ? new CSqlField(value, name, nullptr, name, -1) : nullptr;
}

CString SqliteTypeOf(const CSqlData& value) {
  CString name = value.TypeName();
  CString capacity;
  // The declared length is one less than the value's size: a size of 21 is written as char(20).
  capacity.Format("%d", value.GetSize() - 1);
  if (name == "char") return "char(" + capacity + ")";
  // ValueForType reads "varchar(" as a CSqlChar, so this class needs the longer spelling to come
  // back as a CSqlVarChar.
  if (name == "varchar") return "char varying(" + capacity + ")";
  // The names cross here: "text" goes out as clob and "string" as text, because the reader makes a
  // CSqlText from "clob" and a CSqlString from "text". Change both sides together.
  if (name == "text") return "clob";
  if (name == "string") return "text";
  if (name == "long") return "integer";
  if (name == "short") return "int_short";
  if (name == "chrono") return "int_chrono";
  if (name == "clt") return "int_clt";
  if (name == "double") return "double";
  if (name == "note") return "double_note";
  if (name == "date" || name == "smalldatetime" || name == "datetime" || name == "period" || name == "blob")
    return name;
  // SQLite does not parse this as a type, so the Create Table fails instead of storing the column
  // under a wrong class.
  return "???";
}

// With `relaxed`, columns accept null and lose their defaults and autoincrement, so rows that
// break the original constraints can still be stored; primary and foreign keys are declared either
// way.
CString BuildSqliteCreateTable(const CSqlTable& table, bool relaxed) {
  const CSqlRecord& columns = table.GetRecord();
  CString sql = "Create Table " + table.GetName() + "\n(\n";
  bool autoincrement = false;
  for (int c = 0; c < columns.GetSize(); ++c) {
    const CSqlField* field = columns.GetField(c);
    sql += field->GetName() + "\t" + SqliteTypeOf(*field->GetValue()) + "\t";
    if (relaxed) {
      sql += "null\t";
    } else {
      if (!field->HasFlag(SqlFieldNullable)) sql += "not null";
      sql += "\t";
      if (field->HasFlag(SqlFieldAutoIncrement)) {
        // SQLite allows autoincrement only on a column declared exactly "integer primary key",
        // which is why SqliteTypeOf writes a long as "integer" and not "int".
        sql += " primary key autoincrement ";
        autoincrement = true;
      }
      if (field->HasFlag(SqlFieldDefaultTimestamp)) sql += " default current_timestamp ";
      if (field->HasFlag(SqlFieldDefaultDate)) sql += " default current_date ";
    }
    // Commas stand only between columns; each key clause below brings its own leading comma, so a
    // table without keys ends cleanly.
    if (c + 1 < columns.GetSize()) sql += ",";
    sql += "\n";
  }
  const COwnedArray<CForeignKey>& keys = table.GetForeignKeys();
  for (int k = 0; k < keys.GetSize(); ++k) {
    const CForeignKey* key = keys.GetAt(k);
    // A key whose table is not in the set (skipped by a copy) cannot be
    // declared.
    if (!key->m_referencedTable) continue;
    CString from, to;
    for (int i = 0; i < key->m_columns.GetSize(); ++i) {
      if (i) from += ",";
      from += table.GetColumnNameAt(static_cast<int>(key->m_columns[i]));
    }
    for (int i = 0; i < key->m_referencedColumns.GetSize(); ++i) {
      if (i) to += ",";
      to += key->m_referencedTable->GetColumnNameAt(static_cast<int>(key->m_referencedColumns[i]));
    }
    sql += ", Foreign Key (" + from + ") References " + key->m_referencedTable->GetName() + " (" + to + ") \n";
  }
  // SQLite refuses a second primary key, so this clause is left out once a column has declared its
  // own. In relaxed mode no column does, and the key is written here.
  if (!autoincrement && !table.GetKeyColumns().IsEmpty())
    sql += ", Primary Key (" + table.KeyColumnNames() + ")\n";
  return sql + ")";
}

// Adds the tables found to `base`, which must not be null, and returns that same pointer, also
// when the table list cannot be read. The outer cursor stays open while a second one reads each
// table's columns.
CSqlBase* CSqlSqlite::ReadSchema(CSqlBase* base, const char* secondName, const char* tableName) {
  CSqlRecord tables;
  tables.AddField(new CSqlField(new CSqlChar(128), "tableName"));
  CString sql = "Select tbl_name from sqlite_master Where type = 'table' And tbl_name Not Like 'sqlite_%' ";
  const bool one = tableName && *tableName;
  if (one) sql += "And tbl_name = " + Quoted(tableName) + " ";
  int tableCursor = OpenCursor(sql, &tables);
  if (tableCursor < 0) return base;

  CSqlRecord info;
  info.AddField(new CSqlField(new CSqlLong, "cid"));
  info.AddField(new CSqlField(new CSqlString, "name"));
  info.AddField(new CSqlField(new CSqlString, "type"));
  info.AddField(new CSqlField(new CSqlLong, "notnull"));
  info.AddField(new CSqlField(new CSqlString, "dflt_value"));
  info.AddField(new CSqlField(new CSqlLong, "pk"));

  while (Foreach(tableCursor)) {
    CString name = tables.GetStringAt(0);
    auto* table = new CSqlTable(name);
    if (secondName && *secondName) table->SetSecondName(secondName);
    base->AddTable(table);

    int columnCursor = OpenCursor("PRAGMA table_info(" + Quoted(name) + ")", &info);
    if (columnCursor < 0) continue;
    while (Foreach(columnCursor)) {
      int32_t flags = 0;
      if (info.GetLong("notnull") == 0) flags = SqlFieldNullable;
      CString dflt = info.GetString("dflt_value");
      if (!dflt.IsEmpty()) {
        dflt.MakeLower();
        // What the writer declares ("current_timestamp") reads back too.
        if (dflt == "current timestamp" || dflt == "current_timestamp") flags |= SqlFieldDefaultTimestamp;
        if (dflt == "current date" || dflt == "current_date") flags |= SqlFieldDefaultDate;
      }
      // A default already expressed by a flag is not kept as text as well.
      if (flags & (SqlFieldAutoIncrement | SqlFieldDefaultTimestamp | SqlFieldDefaultDate)) dflt.Empty();
      if (info.GetLong("pk") >= 1) flags |= SqlFieldPrimaryKey;

      CString column = info.GetString("name");
      CString type = info.GetString("type");
      // No stored value is at hand here, so an unknown declared type becomes a CSqlString.
      CSqlField* field = MakeSqliteField(type, SQLITE_TEXT, column);
      if (!field) {
        AfxMessageBox("Table " + name + " Colonne " + column + " Type " + type + " non pris en compte ! ");
        continue;
      }
      field->SetFlags(field->GetFlags() | flags);
      if (!dflt.IsEmpty()) field->SetDefaultValue(dflt);
      table->AddColumn(field);
    }
    CloseCursor(columnCursor);

    int keyColumn = -1, keys = 0;
    for (int c = 0; c < table->GetNbColumns(); ++c) {
      if (table->GetColumn(c)->HasFlag(SqlFieldPrimaryKey)) {
        ++keys;
        keyColumn = c;
      }
    }
    if (keys == 1 && table->GetColumn(keyColumn)->GetValue()->GetType() == SqlTypeLong) {
      CSqlField* key = table->GetColumn(keyColumn);
      key->SetFlags(key->GetFlags() | SqlFieldAutoIncrement);
    }
  }
  CloseCursor(tableCursor);
  // Foreign keys are resolved by name within `base`, so they wait until all tables are added, and
  // they are not read for a single table. ReadForeignKeys may consult the key columns of a
  // referenced table, hence its place after UpdatePrimaryKeys.
  if (!one) {
    UpdatePrimaryKeys(base);
    ReadForeignKeys(base);
  }
  return base;
}

void CSqlSqlite::ReadForeignKeys(CSqlBase* base) {
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong, "id"));
  record.AddField(new CSqlField(new CSqlLong, "seq"));
  for (const char* name : {"table", "from", "to", "on_update", "on_delete", "match"})
    record.AddField(new CSqlField(new CSqlString, name));

  for (int t = 0; t < base->GetSize(); ++t) {
    CSqlTable* table = base->GetTableAt(t);
    int cursor = OpenCursor("PRAGMA foreign_key_list(" + Quoted(table->GetName()) + ") ", &record);
    if (cursor < 0) continue;
    std::unique_ptr<CForeignKey> key;
    int previous = 0;
    auto flush = [&]() {
      // SQLite accepts references to tables that do not exist: such a key
      // refers to nothing the set can name and is dropped.
      if (key && key->m_referencedTable) table->GetForeignKeys().Add(key.release());
      key.reset();
    };
    while (Foreach(cursor)) {
      int id = record.GetLong("id");
      // A changed id closes the key in progress; the last key has no following row and is closed
      // by the flush after the loop.
      if (!key || id != previous) {
        flush();
        key = std::make_unique<CForeignKey>();
        key->m_referencedTable = base->GetTable(record.GetString("table"));
        previous = id;
      }
      // The key stays allocated though its table is unknown, so its remaining rows are skipped
      // too, and flush then discards it.
      if (!key->m_referencedTable) continue;
      key->m_columns.Add(static_cast<unsigned>(table->FindColumn(record.GetString("from"))));
      CString to = record.GetString("to");
      int referenced = key->m_referencedTable->FindColumn(to);
      if (to.IsEmpty()) {
        // A reference without columns names the other table's primary key.
        const CUIntArray& pk = key->m_referencedTable->GetKeyColumns();
        int seq = record.GetLong("seq");
        // `seq` counts from 0 within the key: for a two-column reference, rows 0 and 1 take the
        // first and second primary key columns.
        referenced = seq < pk.GetSize() ? static_cast<int>(pk[seq]) : -1;
      }
      key->m_referencedColumns.Add(static_cast<unsigned>(referenced));
    }
    flush();
    CloseCursor(cursor);
  }
}
