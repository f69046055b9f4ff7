// The sql library: the in-memory tables of the script's competition
// database copy, and the database behind it through the current engine.
// Values reach the tables and the engines as typed cells: a script's text
// is never pasted into SQL text by this library (only sql.Load and
// sql.Execute run a statement, and that statement is the script's own).
#include <cmath>
#include <cstdio>
#include <memory>

#include "frame/Base.h"
#include "lua/LuaLibraries.h"
#include "lua/LuaMachine.h"
#include "platform/WinApp.h"
#include "platform/window/Wnd.h"
#include "results/SqlTableChrono.h"
#include "sql/SqlDate.h"
#include "sql/SqlDialect.h"
#include "sql/SqlEngine.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlTable.h"
#include "sql/SqlText.h"
#include "sql/registry/SqlDriver.h"
#include "sql/sqlite/SqliteSnapshot.h"
#include "ui/tablegrid/ShowTableDlg.h"

namespace {

// Every function of the library gets its base here first. The raise must not come back, since the
// callers use the pointer without a test.
CBase* Base(lua_State* L) {
  CBase* base = GetScriptBase(L);
  if (!base) RaiseLibraryError("nil base", L);
  return base;
}

// The base's own engine wins over the driver's current one. Both can be absent, so callers have to
// test the result for null.
CSqlEngine* Engine(CBase* base) {
  CSqlEngine* engine = base->GetEngine();
  return engine ? engine : theSqlDriver.GetCurrentEngine();
}

void RaiseText(lua_State* L, const CString& message) { RaiseLibraryError(message, L); }

// The count rules read the stack top, so they must run before anything is pushed.
void CountAtLeast(lua_State* L, int n) { CheckArgs(L, lua_gettop(L) >= n); }
void CountExactly(lua_State* L, int n) { CheckArgs(L, lua_gettop(L) == n); }
// The count rule of the functions that name the count in their message.
void CountWithNumber(lua_State* L, bool ok) {
  if (ok) return;
  CString message;
  message.Format("wrong number of arguments : %d", lua_gettop(L));
  RaiseText(L, message);
}

// The table of argument 1, or the "wrong table name " error.
CSqlTable* NamedTable(lua_State* L, CBase* base, const char* prefix = "wrong table name ") {
  const CString name = ArgText(L, 1);
  CSqlTable* table = base->GetTable(name);
  if (!table) RaiseText(L, prefix + name);
  return table;
}

// A column given as a 0-based number or as a name; raises when absent.
int Column(lua_State* L, CSqlTable* table, int index) {
  // Only a real Lua number is taken as a position, so the string "2" is looked up as a column
  // name.
  if (lua_type(L, index) == LUA_TNUMBER) {
    // Fractions are cut toward zero before the range test: 2.7 means column 2, and on a table of 3
    // columns 3.0 is refused.
    const double value = std::trunc(lua_tonumber(L, index));
    if (value < 0 || value >= table->GetNbColumns()) {
      CString message;
      // The message clamps the value to the int range, since converting a larger double to int is
      // undefined; 1e12 is shown as 2147483647.
      message.Format("wrong index column of table : %s %d", static_cast<const char*>(table->GetName()),
                     static_cast<int>(std::fmax(std::fmin(value, 2147483647.0), -2147483648.0)));
      RaiseText(L, message);
    }
    return static_cast<int>(value);
  }
  const CString name = ArgText(L, index);
  const int column = table->FindColumn(name);
  if (column < 0) RaiseText(L, "wrong column name of table : " + table->GetName() + "." + name);
  return column;
}

// Valid rows run from 0 to GetNbRows() - 1. The table is dereferenced, so callers must have ruled
// out null before.
bool RowExists(CSqlTable* table, int row) { return row >= 0 && row < table->GetNbRows(); }

// ---- cells and the current record

int GetRecord(lua_State* L) {
  CBase* base = Base(L);
  CountWithNumber(L, lua_gettop(L) >= 2);
  CSqlTable* table = NamedTable(L, base);
  const int column = Column(L, table, 2);
  // Reads the table's current record, not a stored row. With a third argument the value is
  // formatted by it, and a column without a value then gives an empty text.
  CSqlRecord& record = table->GetRecord();
  if (lua_gettop(L) >= 3) {
    CString text;
    CSqlData* value = record.GetValueAt(column);
    PushText(L, value ? value->Format(text, ArgText(L, 3)) : text);
  } else {
    PushText(L, record.GetStringAt(column));
  }
  return 1;
}

// A missing row and a null cell get the same answer, the text of argument 5. Arguments 4 and 5 may
// be left out, as the count rule asks only for three.
int GetCell(lua_State* L) {
  CBase* base = Base(L);
  CountWithNumber(L, lua_gettop(L) >= 3);
  CSqlTable* table = NamedTable(L, base);
  const int column = Column(L, table, 2);
  const int row = ArgInt(L, 3);
  const CString format = ArgText(L, 4);
  const CString nullText = ArgText(L, 5);
  if (!RowExists(table, row) || table->IsNullAt(column, row)) {
    PushText(L, nullText);
    return 1;
  }
  CString text;
  table->GetValueAt(column, row)->Format(text, format.IsEmpty() ? nullptr : static_cast<const char*>(format));
  PushText(L, text);
  return 1;
}

// The fallback of argument 4 stands in for a missing row or a null cell and loses its fraction:
// 2.9 gives 2 and -2.9 gives -2. A missing table or column still raises.
int GetCellInt(lua_State* L) {
  CBase* base = Base(L);
  CountAtLeast(L, 3);
  CSqlTable* table = NamedTable(L, base);
  const int column = Column(L, table, 2);
  const int row = ArgInt(L, 3);
  const double fallback = ArgDouble(L, 4, 0);
  if (!RowExists(table, row) || table->IsNullAt(column, row)) lua_pushnumber(L, std::trunc(fallback));
  else lua_pushnumber(L, table->GetLongAt(column, row));
  return 1;
}

// Unlike in GetCellInt, a missing table or column also gives the fallback instead of raising.
int GetCellDouble(lua_State* L) {
  CBase* base = Base(L);
  CountAtLeast(L, 3);
  const double fallback = ArgDouble(L, 4, 0);
  CSqlTable* table = base->GetTable(ArgText(L, 1));
  const int column = table ? table->FindColumn(ArgText(L, 2)) : -1;
  const int row = ArgInt(L, 3);
  // A missing table leaves column at -1, so this first test also keeps RowExists from touching a
  // null table.
  if (column < 0 || !RowExists(table, row) || table->IsNullAt(column, row)) lua_pushnumber(L, fallback);
  else lua_pushnumber(L, table->GetDoubleAt(column, row));
  return 1;
}

// The table of argument 1 for the cell writers, null when it is missing.
CSqlTable* OptionalTable(lua_State* L, CBase* base) { return base->GetTable(ArgText(L, 1)); }

// Answers whether the cell was written. A missing table or row gives false, but a missing column
// raises. A value that is neither number nor string is not written and gives false.
int SetCell(lua_State* L) {
  CBase* base = Base(L);
  CountAtLeast(L, 4);
  CSqlTable* table = OptionalTable(L, base);
  if (!table) {
    lua_pushboolean(L, 0);
    return 1;
  }
  const int column = Column(L, table, 2);
  const int row = ArgInt(L, 3);
  bool done = false;
  CSqlField* field = table->GetColumn(column);
  if (field && RowExists(table, row)) {
    const int type = field->GetValue()->GetType();
    if (lua_type(L, 4) == LUA_TNUMBER) {
      const double number = lua_tonumber(L, 4);
      // The column's type picks the setter: types 3 and 4 take the integer form, type 5 the double
      // as it is. Other types get the number as text with six decimals, so 12.5 arrives as
      // "12.500000".
      if (type == 3 || type == 4) {
        done = table->SetLongAt(column, row, ArgInt(L, 4));
      } else if (type == 5) {
        done = table->SetDoubleAt(column, row, number);
      } else {
        CString text;
        text.Format("%lf", number);
        done = table->SetStringAt(column, row, text);
      }
    } else if (lua_type(L, 4) == LUA_TSTRING) {
      done = table->SetStringAt(column, row, ArgText(L, 4));
    }
  }
  lua_pushboolean(L, done);
  return 1;
}

int LoadCell(lua_State* L) {
  CBase* base = Base(L);
  CountAtLeast(L, 4);
  CSqlTable* table = OptionalTable(L, base);
  bool done = false;
  if (table) {
    const int column = Column(L, table, 2);
    const int row = ArgInt(L, 3);
    if (RowExists(table, row)) {
      // The text is parsed into a separate value made by the column's own value, so the field's
      // value is not used as a buffer. The temporary is freed at the end of the block.
      std::unique_ptr<CSqlData> value(table->GetColumn(column)->GetValue()->New());
      value->FromString(ArgText(L, 4));
      done = table->SetValueAt(column, row, *value);
    }
  }
  lua_pushboolean(L, done);
  return 1;
}

// The reading side of LoadCell: ToString gives the text that LoadCell would feed to FromString.
// The script gets a string on success and the boolean false when table or row is missing, so the
// two cases differ in type.
int UnLoadCell(lua_State* L) {
  CBase* base = Base(L);
  CountAtLeast(L, 3);
  CSqlTable* table = OptionalTable(L, base);
  if (table) {
    const int column = Column(L, table, 2);
    const int row = ArgInt(L, 3);
    if (RowExists(table, row)) {
      CString text;
      table->GetValueAt(column, row)->ToString(text);
      PushText(L, text);
      return 1;
    }
  }
  lua_pushboolean(L, 0);
  return 1;
}

int SetCellNull(lua_State* L) {
  CBase* base = Base(L);
  CountAtLeast(L, 3);
  CSqlTable* table = OptionalTable(L, base);
  bool done = false;
  if (table) {
    const int column = Column(L, table, 2);
    const int row = ArgInt(L, 3);
    done = RowExists(table, row) && table->GetColumn(column) && table->SetNullAt(column, row);
  }
  lua_pushboolean(L, done);
  return 1;
}

int IsCellNull(lua_State* L) {
  CBase* base = Base(L);
  CountAtLeast(L, 3);
  CSqlTable* table = OptionalTable(L, base);
  bool null = false;
  if (table) {
    const int column = Column(L, table, 2);
    const int row = ArgInt(L, 3);
    // A row outside the table counts as null, while a missing table answers false.
    null = !RowExists(table, row) || table->IsNullAt(column, row);
  }
  lua_pushboolean(L, null);
  return 1;
}

// ---- columns

int GetNameColumn(lua_State* L) {
  CBase* base = Base(L);
  CountWithNumber(L, lua_gettop(L) == 2);
  CSqlTable* table = NamedTable(L, base);
  int column = ArgInt(L, 2);
  // An index out of range falls back to the first column instead of raising: with 3 columns, index
  // 7 gives the name of column 0. A table without columns gives an empty text.
  if (column < 0 || column >= table->GetNbColumns()) column = 0;
  PushText(L, table->GetNbColumns() > 0 ? table->GetColumnNameAt(column) : CString());
  return 1;
}

int GetIndexColumn(lua_State* L) {
  CBase* base = Base(L);
  CountWithNumber(L, lua_gettop(L) == 2);
  CSqlTable* table = NamedTable(L, base);
  lua_pushnumber(L, table->FindColumn(ArgText(L, 2)));
  return 1;
}

int GetColumnFormat(lua_State* L) {
  CBase* base = Base(L);
  CountWithNumber(L, lua_gettop(L) == 2);
  CSqlTable* table = NamedTable(L, base);
  PushText(L, table->GetFormatAt(Column(L, table, 2)));
  return 1;
}

int GetColumnType(lua_State* L) {
  CBase* base = Base(L);
  CountWithNumber(L, lua_gettop(L) == 2);
  CSqlTable* table = NamedTable(L, base);
  PushText(L, table->GetTypeNameAt(Column(L, table, 2)));
  return 1;
}

int SetColumnFormat(lua_State* L) {
  CBase* base = Base(L);
  CountWithNumber(L, lua_gettop(L) == 3);
  CSqlTable* table = NamedTable(L, base);
  table->SetFormatAt(Column(L, table, 2), ArgText(L, 3));
  return 0;
}

// "table T null " of the column makers.
CSqlTable* ColumnTable(lua_State* L, CBase* base) {
  const CString name = ArgText(L, 1);
  CSqlTable* table = base->GetTable(name);
  if (!table) RaiseText(L, "table " + name + " null ");
  return table;
}

int ModifyStyleColumn(lua_State* L) {
  CBase* base = Base(L);
  CountAtLeast(L, 3);
  CSqlTable* table = ColumnTable(L, base);
  const int column = table->FindColumn(ArgText(L, 2));
  // The bits of argument 3 are set first and those of argument 4 cleared after, so a bit named in
  // both ends up cleared. Flags 1 with arguments 16 and 1 give (1 | 16) & ~1 = 16. An unknown
  // column is passed over silently.
  if (CSqlField* field = column >= 0 ? table->GetColumn(column) : nullptr)
    field->SetFlags((field->GetFlags() | ArgInt(L, 3)) & ~ArgInt(L, 4, 0));
  return 0;
}

int SetPrimary(lua_State* L) {
  CBase* base = Base(L);
  CountAtLeast(L, 2);
  CSqlTable* table = ColumnTable(L, base);
  std::vector<int> columns = table->ParseColumnList(ArgText(L, 2));
  // SetKeyColumns gets a bare pointer without a length, so the list needs the -1 as its end mark.
  // Columns 0 and 2 are passed as 0, 2, -1.
  columns.push_back(-1);
  table->SetKeyColumns(columns.data());
  return 0;
}

void AppendColumn(CSqlTable* table, CSqlData* value, const CString& name, const CString& format) {
  table->AddColumn(new CSqlField(value, name, format, name));
}

int AddColumn(lua_State* L) {
  CBase* base = Base(L);
  CountAtLeast(L, 4);
  CSqlTable* table = ColumnTable(L, base);
  CSqlField* source = base->GetTableField(ArgText(L, 3), ArgText(L, 4));
  if (!source) RaiseLibraryError("Field Source null ", L);
  auto* field = new CSqlField(*source);
  field->SetValue(source->GetValue()->New());
  field->SetName(ArgText(L, 2));
  field->SetLabel(ArgText(L, 2));
  table->AddColumn(field);
  return 0;
}

// The shared body of the typed column makers. The count is the number of required arguments, and
// the optional format sits right behind them: argument 4 for AddColumnChar, whose third goes to
// CSqlChar, and argument 3 for the others.
template <class Make>
int AddTypedColumn(lua_State* L, int count, Make make) {
  CBase* base = Base(L);
  CountAtLeast(L, count);
  CSqlTable* table = ColumnTable(L, base);
  AppendColumn(table, make(L), ArgText(L, 2), ArgText(L, count + 1));
  return 0;
}

int AddColumnChar(lua_State* L) {
  return AddTypedColumn(L, 3, [](lua_State* s) -> CSqlData* { return new CSqlChar(ArgInt(s, 3)); });
}
int AddColumnDate(lua_State* L) {
  return AddTypedColumn(L, 2, [](lua_State*) -> CSqlData* { return new CSqlDate(); });
}
int AddColumnDatetime(lua_State* L) {
  return AddTypedColumn(L, 2, [](lua_State*) -> CSqlData* { return new CSqlDatetime(); });
}
int AddColumnInt(lua_State* L) {
  return AddTypedColumn(L, 2, [](lua_State*) -> CSqlData* { return new CSqlLong(); });
}
int AddColumnDouble(lua_State* L) {
  return AddTypedColumn(L, 2, [](lua_State*) -> CSqlData* { return new CSqlDouble(); });
}
int AddColumnString(lua_State* L) {
  return AddTypedColumn(L, 2, [](lua_State*) -> CSqlData* { return new CSqlString(); });
}

int RemoveColumn(lua_State* L) {
  CBase* base = Base(L);
  CountExactly(L, 2);
  CSqlTable* table = base->GetTable(ArgText(L, 1));
  const int column = table ? table->FindColumn(ArgText(L, 2)) : -1;
  if (column >= 0) table->RemoveColumns(column, 1);
  lua_pushboolean(L, column >= 0);
  return 1;
}

int RemoveAllColumns(lua_State* L) {
  CBase* base = Base(L);
  CountExactly(L, 1);
  CSqlTable* table = NamedTable(L, base, "invalid table name ");
  if (table->GetNbColumns() > 0) table->RemoveColumns(0, table->GetNbColumns());
  return 0;
}

// ---- tables and rows

int GetEngine(lua_State* L) {
  CSqlEngine* engine = Engine(Base(L));
  lua_pushnumber(L, engine ? engine->GetKind() : 0);
  return 1;
}

int GetEngineName(lua_State* L) {
  CSqlEngine* engine = Engine(Base(L));
  PushText(L, engine ? engine->GetConnectionName() : CString());
  return 1;
}

int GetNbTables(lua_State* L) {
  lua_pushnumber(L, Base(L)->GetSize());
  return 1;
}

int GetTableName(lua_State* L) {
  CBase* base = Base(L);
  CountWithNumber(L, lua_gettop(L) == 1);
  const int index = ArgInt(L, 1);
  if (index < 0 || index >= base->GetSize()) {
    CString message;
    message.Format("wrong index table %d", index);
    RaiseText(L, message);
  }
  PushText(L, base->GetTableAt(index)->GetName());
  return 1;
}

int GetIndexTable(lua_State* L) {
  CBase* base = Base(L);
  CountWithNumber(L, lua_gettop(L) == 1);
  const CString name = ArgText(L, 1);
  int found = -1;
  for (int i = 0; i < base->GetSize() && found < 0; ++i)
    if (base->GetTableAt(i)->GetName() == name) found = i;
  lua_pushnumber(L, found);
  return 1;
}

// The old table goes first, so this path does not leave two tables of one name in the base. The
// table passed in must be a new object, not the one stored under that name, or it would be removed
// before it is added.
void ReplaceTable(CBase* base, CSqlTable* table) {
  base->RemoveTable(table->GetName());
  base->AddTable(table);
}

int AddTable(lua_State* L) {
  CBase* base = Base(L);
  CountAtLeast(L, 1);
  ReplaceTable(base, new CSqlTable(ArgText(L, 1)));
  return 0;
}

int RemoveTable(lua_State* L) {
  CBase* base = Base(L);
  CountAtLeast(L, 1);
  base->RemoveTable(ArgText(L, 1));
  return 0;
}

int RenameTable(lua_State* L) {
  CBase* base = Base(L);
  CountExactly(L, 2);
  base->RenameTable(ArgText(L, 1), ArgText(L, 2));
  return 0;
}

int CopyTable(lua_State* L) {
  CBase* base = Base(L);
  CountExactly(L, 2);
  const CString source = ArgText(L, 1);
  CSqlTable* table = base->GetTable(source);
  if (!table) RaiseText(L, "table " + source + " null");
  // The copy is made before ReplaceTable removes anything, so the target name may belong to an
  // existing table, even to the source itself.
  auto* copy = new CSqlTable(*table, true);
  copy->SetName(ArgText(L, 2));
  ReplaceTable(base, copy);
  return 0;
}

int GetNbRows(lua_State* L) {
  CBase* base = Base(L);
  CountExactly(L, 1);
  CSqlTable* table = base->GetTable(ArgText(L, 1));
  // A missing table gives -1, which keeps it apart from an empty table with 0.
  lua_pushnumber(L, table ? table->GetNbRows() : -1);
  return 1;
}

int GetNbColumns(lua_State* L) {
  CBase* base = Base(L);
  CountExactly(L, 1);
  CSqlTable* table = base->GetTable(ArgText(L, 1));
  lua_pushnumber(L, table ? table->GetNbColumns() : -1);
  return 1;
}

int AddRow(lua_State* L) {
  CBase* base = Base(L);
  CountAtLeast(L, 1);
  CSqlTable* table = base->GetTable(ArgText(L, 1));
  if (!table) RaiseLibraryError("wrong table name", L);
  CSqlRecord& record = table->GetRecord();
  // The table's current record serves as the buffer for the new row, so what it held is lost.
  // Clearing it first means that columns the copy by name does not reach stay null.
  record.SetNullAll();
  // Only exactly three arguments copy a row; any other accepted count appends a row of nulls.
  if (lua_gettop(L) == 3) {
    const CString sourceName = ArgText(L, 2);
    CSqlTable* source = base->GetTable(sourceName);
    if (!source) RaiseText(L, "table " + sourceName + " null");
    const int sourceRow = ArgInt(L, 3);
    if (!RowExists(source, sourceRow)) RaiseLibraryError("error source index", L);
    // The source row passes through the source table's current record, which is overwritten too.
    source->GetRow(sourceRow)->CopyTo(source->GetRecord());
    record.CopyValuesByName(source->GetRecord());
  }
  // The count before the append is the new row's index: a table of 5 rows answers 5.
  const int row = table->GetNbRows();
  table->AddRow(&record);
  lua_pushnumber(L, row);
  return 1;
}

int RemoveRow(lua_State* L) {
  CBase* base = Base(L);
  CountExactly(L, 2);
  CSqlTable* table = NamedTable(L, base, "invalid table name ");
  const int row = ArgInt(L, 2);
  if (RowExists(table, row)) table->RemoveRows(row, 1);
  return 0;
}

int RemoveAllRows(lua_State* L) {
  CBase* base = Base(L);
  CountExactly(L, 1);
  NamedTable(L, base, "invalid table name ")->RemoveAllRows();
  return 0;
}

int OrderBy(lua_State* L) {
  CBase* base = Base(L);
  CountAtLeast(L, 2);
  CSqlTable* table = base->GetTable(ArgText(L, 1));
  if (table) table->Sort(ArgText(L, 2));
  lua_pushnumber(L, table ? 1 : 0);
  return 1;
}

int OrderRandom(lua_State* L) {
  CBase* base = Base(L);
  CountExactly(L, 1);
  CSqlTable* table = base->GetTable(ArgText(L, 1));
  if (table) table->Shuffle();
  lua_pushnumber(L, table ? 1 : 0);
  return 1;
}

int SetRanking(lua_State* L) {
  CBase* base = Base(L);
  CountAtLeast(L, 3);
  const CString name = ArgText(L, 1);
  CSqlTable* table = base->GetTable(name);
  if (!table) RaiseText(L, "table " + name + " null");
  const int target = Column(L, table, 2);
  const CString filter = ArgText(L, 5);
  // Argument 4 counts as set only when above 0 and may be left out. An empty filter becomes a null
  // pointer.
  table->Rank(target, ArgText(L, 3), ArgInt(L, 4, 0) > 0, filter.IsEmpty() ? nullptr : static_cast<const char*>(filter));
  return 0;
}

// Inside a transaction of the caller's (a draw scenario's), which commits or
// rolls back everything at its end, a statement that would end it (or on
// which the server commits by itself) is a script error: what the script
// wrote before it stays undone with the rest.
void RefuseEndingTheCallersTransaction(lua_State* L, CSqlEngine* engine, const CString& sql) {
  // A statement passes when no transaction is open or when it does not end one. A null engine
  // passes as well and is left to the caller.
  if (!engine || engine->GetTransactionCount() == 0 || !EndsTransaction(sql)) return;
  RaiseText(L, "Instruction refusée : le script s'exécute dans la transaction du scénario, qu'il ne peut pas "
               "terminer (Commit, Rollback, ou une instruction qui valide d'elle-même) : "_w +
                   sql);
}

int Load(lua_State* L) {
  CBase* base = Base(L);
  CountExactly(L, 2);
  CSqlEngine* engine = Engine(base);
  const CString sql = ArgText(L, 1), name = ArgText(L, 2);
  if (!engine) {
    lua_pushboolean(L, 0);
    return 1;
  }
  // The check comes before either select runs, so a refused statement leaves the named table as it
  // was.
  RefuseEndingTheCallersTransaction(L, engine, sql);
  if (CSqlTable* table = base->GetTable(name)) {
    lua_pushboolean(L, engine->SelectInto(table, sql, true, -1, kSqlDefaultOption) >= 0);
    return 1;
  }
  CSqlTable* table = engine->SelectTable(sql, kSqlDefaultOption);
  if (!table) {
    lua_pushboolean(L, 0);
    return 1;
  }
  table->SetName(name);
  base->AddTable(table);
  lua_pushboolean(L, 1);
  return 1;
}

// One write per row of the range inside one transaction: when the engine
// refuses a row, everything is rolled back and the answer is false. Inside
// a transaction of the caller's (a draw scenario's) the rows join it, and
// the caller commits or rolls back.
int WriteRows(lua_State* L, bool (*write)(CBase*, CSqlEngine*, CSqlTable*, int)) {
  CBase* base = Base(L);
  CountAtLeast(L, 1);
  CSqlTable* table = base->GetTable(ArgText(L, 1));
  CSqlEngine* engine = Engine(base);
  if (!table || !engine) {
    lua_pushboolean(L, 0);
    return 1;
  }
  int first = 0, last = table->GetNbRows() - 1;
  // One argument writes rows 0 to the last, two write a single row, three a range. With 4 rows,
  // first 2 and last 4, rows 2 and 3 are written, then row 4 fails RowExists and the answer is
  // false.
  if (lua_gettop(L) >= 2) first = last = ArgInt(L, 2);
  if (lua_gettop(L) >= 3) last = ArgInt(L, 3);
  // The transaction is ended here only if it was begun here. With a count above 0, began is true
  // without a Begin.
  const bool own = engine->GetTransactionCount() == 0;
  const bool began = !own || engine->Begin();
  bool ok = began;
  // An empty range, as with a table without rows where last is -1, writes nothing and still counts
  // as success.
  for (int row = first; ok && row <= last; ++row) ok = RowExists(table, row) && write(base, engine, table, row);
  // A failed Begin leaves both ok and began false, so neither Commit nor Rollback is called.
  if (own && ok) ok = engine->Commit();
  else if (own && began) engine->Rollback();
  lua_pushboolean(L, ok);
  return 1;
}

int Update(lua_State* L) {
  return WriteRows(L, [](CBase*, CSqlEngine* e, CSqlTable* t, int r) { return e->Update(t, r, -1); });
}
int Flush(lua_State* L) {
  return WriteRows(L, [](CBase*, CSqlEngine* e, CSqlTable* t, int r) { return e->Save(t, r); });
}
int Insert(lua_State* L) {
  return WriteRows(L, [](CBase*, CSqlEngine* e, CSqlTable* t, int r) { return e->InsertRow(t, r); });
}
int Delete(lua_State* L) {
  return WriteRows(L, [](CBase* b, CSqlEngine*, CSqlTable* t, int r) {
    // Deletion goes through a driver, the base's own or the global one, instead of the engine that
    // the other three writers use.
    CSqlDriver* driver = b->GetDriver() ? b->GetDriver() : &theSqlDriver;
    return driver->DeleteRow(t, r);
  });
}

int Execute(lua_State* L) {
  CBase* base = Base(L);
  CountExactly(L, 1);
  CSqlEngine* engine = Engine(base);
  const CString sql = ArgText(L, 1);
  RefuseEndingTheCallersTransaction(L, engine, sql);
  lua_pushboolean(L, engine && engine->Execute(sql));
  return 1;
}

int GetStringCreate(lua_State* L) {
  CBase* base = Base(L);
  CountExactly(L, 1);
  CSqlTable* table = base->GetTable(ArgText(L, 1));
  CSqlEngine* engine = Engine(base);
  PushText(L, table && engine ? engine->CreateTable(table) : CString());
  return 1;
}

int Snapshot(lua_State* L) {
  CBase* base = Base(L);
  const int count = lua_gettop(L);
  if (count == 1) {
    const CString file = ArgText(L, 1);
    // The old file is deleted first, so that the snapshot starts from nothing and not from an
    // existing database.
    std::remove(file);
    SaveSqliteSnapshot(file, *base);
  } else if (count == 2) {
    // With two arguments the file is touched only once the table is found, so a wrong name leaves
    // an earlier snapshot in place.
    if (CSqlTable* table = base->GetTable(ArgText(L, 2))) {
      if (table->GetName().IsEmpty()) table->SetName("snapshot");
      const CString file = ArgText(L, 1);
      std::remove(file);
      SaveSqliteSnapshotTable(file, *table);
    }
  }
  return 0;
}

// The script's base, then the application's, emptied and read again; an
// engine that both share is flushed once.
int Reload(lua_State* L) {
  CBase* script = Base(L);
  CWinApp* app = AfxGetApp();
  CSqlEngine* flushed = nullptr;
  for (CBase* base : {script, app ? app->GetCompetitionBase() : nullptr}) {
    if (!base) continue;
    CSqlEngine* engine = Engine(base);
    base->RemoveAll();
    if (!engine) continue;
    engine->ReadSchema(base);
    if (engine != flushed) engine->FlushTables();
    flushed = engine;
  }
  return 0;
}

int AddTableChrono(lua_State* L) {
  CBase* base = Base(L);
  CountAtLeast(L, 2);
  const int count = lua_gettop(L);
  const int code = ArgInt(L, 1);
  // These loads come before the constructor, so that they have run on the base by the time the
  // table is built on it.
  base->LoadEvenement(code);
  base->LoadEpreuves(code);
  auto* table = new CSqlTableChrono(base, false);
  table->SetName(ArgText(L, 2));
  // Arguments 4 and 5 are stored before argument 3 leads to ApplyCategFilter, so the filter runs
  // with m_sexe and m_distance already set.
  if (count >= 5) table->m_distance = ArgText(L, 5);
  if (count >= 4) table->m_sexe = ArgText(L, 4);
  if (count >= 3) {
    const CString selection = ArgText(L, 3);
    // Only a text that starts with the prefix is a filter. The prefix has 7 characters and Mid(6)
    // cuts 6, so "FILTER x" is stored as " x", with its space.
    if (selection.Find("FILTER ") == 0) table->m_filtre = selection.Mid(6);
    else table->m_categ = selection;
    table->ApplyCategFilter();
  }
  ReplaceTable(base, table);
  return 0;
}

int CopyEvent(lua_State* L) {
  CBase* base = Base(L);
  CountAtLeast(L, 1);
  // A missing target is passed as -1. Argument 3 is off unless it is given and non-zero.
  const int target = lua_gettop(L) >= 2 ? ArgInt(L, 2) : -1;
  lua_pushnumber(L, base->CopyEvenement(ArgInt(L, 1), target, ArgInt(L, 3, 0) != 0, false));
  return 1;
}

int ShowTable(lua_State* L) {
  CBase* base = Base(L);
  CountExactly(L, 1);
  CSqlTable* table = NamedTable(L, base, "invalid table name ");
  // The dialog runs before its constructor returns.
  CShowTableDlg dialog(table, CWnd::GetActiveWindow(), "");
  return 0;
}

// Each entry ties the name a script writes after "sql." to its function, so a new function needs a
// line here to be reachable. The null pair ends the list, as luaL_Reg arrays require.
const luaL_Reg kFunctions[] = {
    {"GetEngine", GetEngine},
    {"GetEngineName", GetEngineName},
    {"GetRecord", GetRecord},
    {"GetCell", GetCell},
    {"GetCellInt", GetCellInt},
    {"GetCellDouble", GetCellDouble},
    {"SetCell", SetCell},
    {"LoadCell", LoadCell},
    {"UnLoadCell", UnLoadCell},
    {"SetCellNull", SetCellNull},
    {"IsCellNull", IsCellNull},
    {"GetNameColumn", GetNameColumn},
    {"GetIndexColumn", GetIndexColumn},
    {"GetColumnFormat", GetColumnFormat},
    {"GetColumnType", GetColumnType},
    {"SetColumnFormat", SetColumnFormat},
    {"ModifyStyleColumn", ModifyStyleColumn},
    {"SetPrimary", SetPrimary},
    {"GetNbRows", GetNbRows},
    {"GetNbColumns", GetNbColumns},
    {"OrderBy", OrderBy},
    {"OrderRandom", OrderRandom},
    {"GetNbTables", GetNbTables},
    {"AddTable", AddTable},
    {"RemoveTable", RemoveTable},
    {"RenameTable", RenameTable},
    {"GetTableName", GetTableName},
    {"GetIndexTable", GetIndexTable},
    {"Reload", Reload},
    {"AddRow", AddRow},
    {"RemoveRow", RemoveRow},
    {"RemoveAllRows", RemoveAllRows},
    {"AddColumn", AddColumn},
    {"AddColumnChar", AddColumnChar},
    {"AddColumnDate", AddColumnDate},
    {"AddColumnDatetime", AddColumnDatetime},
    {"AddColumnInt", AddColumnInt},
    {"AddColumnDouble", AddColumnDouble},
    {"AddColumnString", AddColumnString},
    {"RemoveColumn", RemoveColumn},
    {"RemoveAllColumns", RemoveAllColumns},
    {"Load", Load},
    {"Update", Update},
    {"Flush", Flush},
    {"Insert", Insert},
    {"Delete", Delete},
    {"Execute", Execute},
    {"GetStringCreate", GetStringCreate},
    {"Snapshot", Snapshot},
    {"CopyTable", CopyTable},
    {"AddTableChrono", AddTableChrono},
    {"CopyEvent", CopyEvent},
    {"SetRanking", SetRanking},
    {"ShowTable", ShowTable},
    {nullptr, nullptr},
};

}  // namespace

void OpenSqlLibrary(lua_State* L) {
  // luaL_newlib sizes the new table from the array itself, so kFunctions must stay an array and
  // not become a pointer.
  luaL_newlib(L, kFunctions);
  // Each value is a separate bit, so scripts can combine them for ModifyStyleColumn: FIELD_VISIBLE
  // and FIELD_PRIMARY together are 17.
  const struct {
    const char* name;
    int value;
  } constants[] = {{"FIELD_VISIBLE", 1},   {"FIELD_AUTOINCREMENT", 2}, {"FIELD_CURRENT_TIMESTAMP", 4},
                   {"FIELD_CURRENT_DATE", 8}, {"FIELD_PRIMARY", 16},  {"FIELD_FOREIGN", 32},
                   {"FIELD_NULL", 64},      {"FIELD_INPUT", 128},      {"FIELD_CHECK", 256}};
  for (const auto& c : constants) {
    lua_pushnumber(L, c.value);
    // The value just pushed is on top, so the library table is at -2. lua_setfield pops the value,
    // which leaves the table on top for the next round and for lua_setglobal.
    lua_setfield(L, -2, c.name);
  }
  lua_setglobal(L, "sql");
}
