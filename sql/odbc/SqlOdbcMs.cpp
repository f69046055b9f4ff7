/*
 * Adds the SQL Server side to the ODBC engine: inserts with blob parameters, loading table
 * definitions from the system catalogue, and composing a Create Table statement. Statements go out
 * through the base class on the connection it holds. ReadSchema fills the caller's CSqlBase in a
 * fixed order: tables with their columns, then primary key flags, then foreign keys, since later
 * steps look up what earlier ones added. Catalogue type names become CSqlData objects on reading,
 * and value type names become column types on writing, so the two mappings should be changed
 * together.
 */
#include "sql/odbc/SqlOdbcMs.h"

#include <sql.h>
#include <sqlext.h>

#include <vector>

#include "platform/UserInterface.h"
#include "sql/SqlBase.h"
#include "sql/SqlDialect.h"
#include "sql/SqlTable.h"
#include "sql/SqlValues.h"

namespace {

// The body of an SQL Server string literal: quotes doubled.
CString LiteralBody(const char* text) {
  // Null gives an empty body. The caller supplies the surrounding quotes: O'Neil becomes O''Neil
  // here and 'O''Neil' in the statement.
  CString body(text ? text : "");
  body.Replace("'", "''");
  return body;
}

// rfind with position 0 can match only at the start, so the rest of the text is not searched. The
// comparison is case-sensitive.
bool StartsWith(const CString& text, const char* prefix) { return text.str().rfind(prefix, 0) == 0; }

}  // namespace

bool CSqlOdbcMs::Execute(const char* sql, const char* context) {
  CString text(sql ? sql : "");
  // The earlier table of each name, if any; its absence is no error to show.
  RewriteTemporaryTables(SqlDialect::SqlServer, text, [this](const CString& drop) {
    // The previous setting is saved and put back, rather than forced to true, so a caller that had
    // already silenced errors stays silenced. The drop calls the base method by its qualified
    // name; a plain Execute would come back into this override and rewrite again.
    const bool show = m_showErrors;
    m_showErrors = false;
    CSqlOdbc::Execute(drop);
    m_showErrors = show;
  });
  return CSqlOdbc::Execute(sql, context);
}

// Builds the VALUES list in field order. The head must name the same columns in the same order,
// leaving out the null ones when includeNulls is false. Ordinary values are written as SQL text,
// while blobs become ? markers bound afterwards. With fields 1, blob, null, blob and includeNulls
// false, the text ends in VALUES (1,?,?) and blobs holds 1 and 3.
bool CSqlOdbcMs::Insert(const char* head, CSqlRecord* record, const char* context, bool includeNulls) {
  CString sql = CString(head) + " VALUES (";
  std::vector<int> blobs;
  bool first = true;
  for (int i = 0; i < record->GetFieldCount(); ++i) {
    if (!includeNulls && record->IsNullAt(i)) continue;
    if (!first) sql += ",";
    first = false;
    if (record->GetTypeNameAt(i) == "blob") {
      sql += "?";
      blobs.push_back(i);
    } else {
      sql += record->GetSqlValueAt(i);
    }
  }
  sql += ")";
  // Without a blob there is nothing to bind, so the text takes the ordinary Execute path.
  if (blobs.empty()) return Execute(sql, context);

  void* statement = AllocHstmt();
  if (!statement) return false;
  SQLPrepare(statement, (SQLCHAR*)sql.GetString(), SQL_NTS);
  // ODBC keeps the addresses given to SQLBindParameter and reads them only at SQLExecute. The
  // vector therefore has its final size before the loop and must not be resized or destroyed until
  // the statement has run; the record's blob data must stay in place as well.
  std::vector<SQLLEN> lengths(blobs.size());
  for (size_t n = 0; n < blobs.size(); ++n) {
    CSqlData* value = record->GetValueAt(blobs[n]);
    const int size = value->GetSize();
    // A null blob is sent as NULL, not as an empty binary value.
    lengths[n] = value->IsNull() ? SQL_NULL_DATA : size;
    // Parameters are numbered from 1 in the order of the markers, whatever the field index. The
    // column size is kept at 1 or more because drivers may reject a zero size for a binary
    // parameter, even when the value is empty or null.
    SQLBindParameter(statement, static_cast<SQLUSMALLINT>(n + 1), SQL_PARAM_INPUT, SQL_C_BINARY,
                     SQL_LONGVARBINARY, size > 0 ? size : 1, 0, value->GetData(), size, &lengths[n]);
  }
  if (SQL_SUCCEEDED(SQLExecute(statement))) {
    FreeStmt(statement);
    return true;
  }
  // ReportDiagnostic reads the error from the handle and then frees it, so the statement must not
  // be freed here too.
  return ReportDiagnostic(ComposeMessage(context, nullptr, nullptr) + "Exécution Insert Impossible ! \n "_w + sql,
                          "CSqlOdbcMs::Insert", SQL_HANDLE_STMT, statement);
}

// SQL Server refuses this setting on a table without an identity column, so the columns are
// checked first. False means either that nothing was sent or that the statement failed. A session
// can have the setting on for one table at a time, so it has to be turned off before another
// table's turn.
bool CSqlOdbcMs::SetIdentityInsert(CSqlTable* table, bool on) {
  if (!table) return false;
  bool identity = false;
  for (int c = 0; c < table->GetNbColumns() && !identity; ++c)
    identity = table->GetColumn(c)->HasFlag(SqlFieldAutoIncrement);
  if (!identity) return false;
  return Execute("SET IDENTITY_INSERT " + table->GetName() + (on ? " ON" : " OFF"));
}

// ----------------------------------------------------------------- schema

CSqlData* CSqlOdbcMs::MakeSchemaValue(const CString& type, int size, const CString& column) {
  // The size comes from syscolumns.length, which counts bytes: an nchar(20) column arrives here as
  // 40.
  if (type == "char" || type == "nchar") return new CSqlChar(size);
  // varchar(MAX) and nvarchar(MAX) report a size of -1: texts of any length,
  // which a value of fixed capacity would cut at 8000 characters.
  if (type == "varchar") return size > 0 ? static_cast<CSqlData*>(new CSqlVarChar(size)) : new CSqlText(8000);
  if (type == "nvarchar") return size > 0 ? static_cast<CSqlData*>(new CSqlChar(size)) : new CSqlText(8000);
  if (type == "ntext" || type == "xml" || type == "sql_variant" || type == "text") return new CSqlText(8000);
  if (type == "bigint" || type == "numeric") return new CSqlLong();
  // Plain integers carry no hint of their use in the catalogue, so the column name's prefix
  // selects the value class. A renamed column can thus change class, and a name such as tpsTotal,
  // in lower case, stays a CSqlLong.
  if (type == "int") {
    if (StartsWith(column, "Tps")) return new CSqlChrono();
    if (StartsWith(column, "Heure")) return new CSqlChronoOk0();
    if (StartsWith(column, "Clt")) return new CSqlClt();
    return new CSqlLong();
  }
  if (type == "double" || type == "float") return new CSqlDouble();
  if (type == "datetime") return new CSqlDatetime();
  if (type == "smalldatetime") return new CSqlSmallDatetime();
  if (type == "date") return new CSqlDate();
  if (type == "image") return new CSqlBlob();
  // An empty type name is the one case that yields null, and ReadSchema then reports the column
  // and skips it. Any other unlisted type is read as text.
  if (type.IsEmpty()) return nullptr;
  return new CSqlText(10000);
}

// Adds the tables found to base, which must not be null, and returns that same pointer even if a
// query fails. A null or empty tableName loads the user tables as a whole; otherwise the same
// condition narrows both the column query and the key query to one table.
CSqlBase* CSqlOdbcMs::ReadSchema(CSqlBase* base, const char* secondName, const char* tableName) {
  const bool all = !tableName || !*tableName;
  const CString nameCondition = all ? CString() : "And sysobjects.name = '" + LiteralBody(tableName) + "' ";
  const CString columnQuery = "Select sysobjects.name tableName,"
                              "syscolumns.name columnName,"
                              "systypes.name columnType,"
                              "syscolumns.length columnSize, "
                              "syscolumns.status columnStatus "
                              "From sysobjects, syscolumns, systypes "
                              "Where sysobjects.id = syscolumns.id "
                              "And syscolumns.usertype = systypes.usertype " +
                              nameCondition +
                              "And sysobjects.type = 'U' "
                              "Order By syscolumns.id, syscolumns.colid";
  {
    // The cursor's columns are bound to this record, so the record must outlive the cursor, which
    // is closed before the block ends. Its fields follow the order of the select list.
    CSqlRecord record;
    for (const char* name : {"tableName", "columnName", "columnType"})
      record.AddField(new CSqlField(new CSqlChar(128), name));
    for (const char* name : {"columnSize", "columnStatus"}) record.AddField(new CSqlField(new CSqlLong(), name));
    const int cursor = OpenCursor(columnQuery, &record, kSqlDefaultOption);
    CSqlTable* table = nullptr;
    while (cursor >= 0 && Foreach(cursor)) {
      const CString name = record.GetStringAt(0);
      // The query sorts by table id and then column id, so a table's rows arrive together and a
      // change of name starts the next table. Without that order one table could be added several
      // times.
      if (!table || table->GetName() != name) {
        table = new CSqlTable(name);
        base->AddTable(table);
      }
      const CString column = record.GetStringAt(1);
      const CString type = record.GetStringAt(2);
      const int status = record.GetLong("columnStatus");
      int32_t flags = 0;
      if (status & 0x08) flags |= SqlFieldNullable;
      if (status & 0x80) flags |= SqlFieldAutoIncrement;
      CSqlData* value = MakeSchemaValue(type, record.GetLong("columnSize"), column);
      if (!value) {
        AfxMessageBox("Table " + name + " Colonne " + column + " Type " + type + " non pris en compte ! ");
        continue;
      }
      CSqlField* field = new CSqlField(value, column);
      // The catalogue flags are added to those the new field already has, instead of replacing
      // them.
      field->SetFlags(field->GetFlags() | flags);
      table->InsertColumn(table->GetNbColumns(), field);
    }
    if (cursor >= 0) CloseCursor(cursor);
  }

  const CString keyQuery = "Select sysobjects.name tableName,"
                           "sysindexes.indid indexId,"
                           "sysindexes.keycnt indexKeycnt "
                           "From sysobjects, sysindexes "
                           "Where sysobjects.id = sysindexes.id " +
                           nameCondition +
                           "And sysobjects.type = 'U' "
                           "And sysindexes. indid > 0 "
                           "And sysindexes.status & 2048 = 2048 "
                           "Order By sysobjects.id";
  {
    CSqlTable keys;
    keys.AddColumn(new CSqlField(new CSqlChar(128), "tableName"));
    keys.AddColumn(new CSqlField(new CSqlLong(), "indexId"));
    keys.AddColumn(new CSqlField(new CSqlLong(), "indexKeycnt"));
    // The key list is read into memory before the loop, because a further Select is sent for each
    // key column while the list is being walked.
    SelectInto(&keys, keyQuery, true, -1, kSqlDefaultOption);
    CSqlRecord column;
    column.AddField(new CSqlField(new CSqlChar(128), "columnName"));
    for (int r = 0; r < keys.GetNbRows(); ++r) {
      CSqlTable* table = base->GetTable(keys.GetString("tableName", r));
      if (!table) continue;
      const int index = keys.GetLong("indexId", r);
      int count = keys.GetLong("indexKeycnt", r);
      // Index id 1 is the clustered index and ids from 2 up are nonclustered; for the latter, one
      // is taken off the key count. With indexId 2 and indexKeycnt 3, the loop asks for columns 1
      // and 2. With indexId 1 and the same count, it asks for 1 to 3.
      if (index >= 2) --count;
      for (int k = 1; k <= count; ++k) {
        CString sql;
        // index_col returns the name of the k-th key column, counting from 1. The table name goes
        // inside a literal, hence the doubled quotes.
        sql.Format("Select index_col('%s',%d,%d)", LiteralBody(table->GetName()).GetString(), index, k);
        if (!Select(sql, &column)) continue;
        const int c = table->FindColumn(column.GetStringAt(0));
        if (c >= 0) table->GetColumn(c)->SetFlags(table->GetColumn(c)->GetFlags() | SqlFieldPrimaryKey);
      }
    }
  }
  // Foreign keys refer to other tables of the base by name and column position, so they are read
  // once the tables and columns are present. A single-table read stops at the primary key flags.
  if (all) {
    UpdatePrimaryKeys(base);
    ReadForeignKeys(base);
  }
  // This setting lasts for the session: later date strings in numeric form are read as year,
  // month, day, whatever the login's language.
  Execute("SET DATEFORMAT ymd");
  return base;
}

void CSqlOdbcMs::ReadForeignKeys(CSqlBase* base) {
  const char* query =
      "Select b.name TableForeign, c.name ColumnForeign, "
      " d.name TablePrimary, e.name ColumnPrimary, "
      " a.constid, a.keyno "
      "From sysforeignkeys a, sysobjects b, syscolumns c, sysobjects d, syscolumns e "
      "Where a.fkeyid = b.id "
      "And a.fkeyid = c.id "
      "And a.fkey = c.colid "
      "And a.rkeyid = d.id "
      "And a.rkeyid = e.id "
      "And a.rkey = e.colid "
      "Order By a.constid, a.keyno ";
  CSqlRecord record;
  for (const char* name : {"TableForeign", "ColumnForeign", "TablePrimary", "ColumnPrimary"})
    record.AddField(new CSqlField(new CSqlChar(128), name));
  for (const char* name : {"foreign_table_id", "foreign_key_id"}) record.AddField(new CSqlField(new CSqlLong(), name));
  const int cursor = OpenCursor(query, &record, kSqlDefaultOption);
  if (cursor < 0) return;
  CSqlTable* foreign = nullptr;
  CSqlTable* primary = nullptr;
  CForeignKey* key = nullptr;
  int lastTable = -1, lastKey = -1;
  while (Foreach(cursor)) {
    const int tableId = record.GetLong("foreign_table_id");
    const int keyId = record.GetLong("foreign_key_id");
    if (tableId != lastTable) {
      foreign = base->GetTable(record.GetStringAt(0));
      lastTable = tableId;
      lastKey = -1;
    }
    // A table that is not in the base has no place to store keys, so its rows are passed over.
    if (!foreign) continue;
    const int foreignColumn = foreign->FindColumn(record.GetStringAt(1));
    if (keyId != lastKey) {
      lastKey = keyId;
      // Cleared before the checks, so that a rejected key leaves no pointer to the previous one.
      key = nullptr;
      primary = base->GetTable(record.GetStringAt(2));
      const int primaryColumn = primary ? primary->FindColumn(record.GetStringAt(3)) : -1;
      // A key must name columns that exist on both sides.
      if (!primary || foreignColumn < 0 || primaryColumn < 0) continue;
      key = new CForeignKey(static_cast<unsigned>(foreignColumn), primary, static_cast<unsigned>(primaryColumn));
      foreign->GetForeignKeys().Add(key);
    } else if (key && primary) {
      const int primaryColumn = primary->FindColumn(record.GetStringAt(3));
      if (foreignColumn < 0 || primaryColumn < 0) continue;
      key->m_columns.Add(static_cast<unsigned>(foreignColumn));
      key->m_referencedColumns.Add(static_cast<unsigned>(primaryColumn));
    }
  }
  CloseCursor(cursor);
}

// ------------------------------------------------------------ CREATE TABLE

namespace {

// Maps a value's type name to a column type. For char and varchar the declared length is one less
// than the value's size, capped at 8000, the server's limit for a sized column: a size of 51 gives
// varchar(50), and 9001 gives varchar(8000). Type names not listed become varchar(MAX).
CString SqlServerColumnType(const CSqlData* value) {
  const CString name = value->TypeName();
  CString type;
  if (name == "char" || name == "varchar") {
    int capacity = value->GetSize() - 1;
    if (capacity > 8000) capacity = 8000;
    type.Format("%s(%d)", name.GetString(), capacity);
  } else if (name == "long" || name == "clt" || name == "chrono") {
    type = "int";
  } else if (name == "double") {
    type = "float";
  } else if (name == "date" || name == "smalldatetime") {
    type = "smalldatetime";
  } else if (name == "datetime") {
    type = "datetime";
  } else if (name == "blob") {
    type = "image";
  } else {
    type = "varchar(MAX)";
  }
  return type;
}

CString ColumnNames(const CSqlTable& table, const CUIntArray& columns) {
  CString list;
  for (int k = 0; k < columns.GetSize(); ++k) {
    // An entry of -1 ends the list early, so columns 2, 0, -1 give the names of columns 2 and 0.
    if (columns[k] == static_cast<unsigned>(-1)) break;
    if (k) list += ", ";
    list += table.GetColumnNameAt(static_cast<int>(columns[k]));
  }
  return list;
}

}  // namespace

// Only composes the text; the caller has to run it. Column definitions are separated by commas
// with none after the last, which is why the key clauses that follow begin with their own comma.
CString CSqlOdbcMs::CreateTable(CSqlTable* table) {
  CString sql = "Create Table " + table->GetName() + "\n(\n";
  const int count = table->GetNbColumns();
  for (int c = 0; c < count; ++c) {
    const CSqlField& field = *table->GetColumn(c);
    sql += "\"" + field.GetName() + "\"\t" + SqlServerColumnType(field.GetValue()) + "\t";
    // A nullable column gets no keyword, which leaves its nullability to the server's default.
    if (!field.HasFlag(SqlFieldNullable)) sql += "not null";
    sql += "\t";
    if (field.HasFlag(SqlFieldAutoIncrement)) sql += "IDENTITY(1,1) ";
    if (field.HasFlag(SqlFieldDefaultTimestamp)) sql += "DEFAULT CURRENT_TIMESTAMP ";
    if (field.HasFlag(SqlFieldDefaultDate)) sql += "DEFAULT CURRENT_TIMESTAMP ";
    if (c < count - 1) sql += ",";
    sql += "\n";
  }
  const COwnedArray<CForeignKey>& keys = table->GetForeignKeys();
  for (int k = 0; k < keys.GetSize(); ++k) {
    const CForeignKey& key = *keys.GetAt(k);
    // A key without a referenced table cannot be written as a REFERENCES clause and is left out.
    if (!key.m_referencedTable) continue;
    sql += ", FOREIGN KEY (" + ColumnNames(*table, key.m_columns) + ") REFERENCES " +
           key.m_referencedTable->GetName() + " (" + ColumnNames(*key.m_referencedTable, key.m_referencedColumns) +
           ") ";
  }
  // The primary key is taken from the table's key column list, not from the SqlFieldPrimaryKey
  // flags on its fields. An empty list produces no clause.
  if (table->GetKeyColumns().GetSize() > 0)
    sql += ", PRIMARY KEY (" + ColumnNames(*table, table->GetKeyColumns()) + ")\n";
  sql += ")";
  return sql;
}
