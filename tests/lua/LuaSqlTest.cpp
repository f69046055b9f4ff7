// The sql library over the in-memory tables of the script's base, and over
// the database on SQLite and on the tests' MariaDB server.
#include <gtest/gtest.h>

#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "tests/lua/LuaFixture.h"
#include "tests/support/LocalDatabase.h"

namespace {

// A table T with a long, a double, a text and a string column, two rows.
CBase* SampleBase() {
  auto* base = new CBase();
  auto* t = new CSqlTable("T");
  t->AddColumn(new CSqlField(new CSqlLong, "Code"));
  t->AddColumn(new CSqlField(new CSqlDouble, "Note", "%.2lf"));
  t->AddColumn(new CSqlField(new CSqlChar(20), "Nom"));
  t->AddColumn(new CSqlField(new CSqlString, "Club"));
  for (int r = 0; r < 2; ++r) {
    t->AddRow();
    t->SetLongAt(0, r, 10 + r);
    t->SetStringAt(2, r, r == 0 ? "Abel" : "Zoé"_w);
  }
  base->AddTable(t);
  return base;
}

class LuaSql : public LuaTest {
 protected:
  // Runs a statement in a fresh report over the sample base; the value of
  // the global r, or the first line of the error shown.
  std::string Eval(const std::string& expression) {
    CLuaReport* report = Load("", SampleBase());
    if (!Run(report, "r = " + expression)) return "error: " + (Lines(report).empty() ? "" : Lines(report)[0]);
    EXPECT_EQ(Top(report), 0) << expression;
    return Global(report, "r");
  }
};

TEST_F(LuaSql, CellsAreWrittenAndReadByTheColumnsType) {
  struct Case {
    const char* expression;
    const char* value;
  } cases[] = {
      {"sql.SetCell('T', 'Code', 0, 12.5) and sql.GetCellInt('T', 0, 0)", "12"},
      {"sql.SetCell('T', 'Note', 0, 12.5) and sql.GetCellDouble('T', 'Note', 0)", "12.5"},
      {"sql.SetCell('T', 'Note', 0, 12.5) and sql.GetCell('T', 1, 0)", "12.50"},
      {"sql.SetCell('T', 'Club', 0, 12.5) and sql.GetCell('T', 'Club', 0)", "12.500000"},
      {"sql.SetCell('T', 'Code', 0, '77') and sql.GetCellInt('T', 'Code', 0)", "77"},
      {"sql.SetCell('T', 'Code', 0, true)", "false"},
      {"sql.SetCell('T', 'Code', 0, nil)", "false"},
      {"sql.SetCell('Absente', 'Code', 0, 1)", "false"},
      {"sql.GetCell('T', 'Club', 0)", ""},
      {"sql.GetCell('T', 'Club', 0, '', '-')", "-"},
      {"sql.GetCellInt('T', 'Note', 1)", "0"},
      {"sql.GetCellInt('T', 'Note', 1, 5)", "5"},
      {"sql.GetCellDouble('Absente', 'Note', 0, 2.5)", "2.5"},
      {"sql.GetCell('T', 2.9, 1)", "Zoé"},
      {"sql.IsCellNull('T', 'Club', 0)", "true"},
      {"sql.IsCellNull('T', 'Code', 7)", "true"},
      {"sql.SetCellNull('T', 'Code', 0) and sql.IsCellNull('T', 'Code', 0)", "true"},
      {"sql.LoadCell('T', 'Nom', 1, sql.UnLoadCell('T', 'Nom', 0)) and sql.GetCell('T', 'Nom', 1)", "Abel"},
      {"sql.UnLoadCell('T', 'Nom', 5)", "false"},
      {"sql.GetCell('T', -1, 0)", "error: wrong index column of table : T -1"},
      {"sql.SetCell('T', 4, 0, 1)", "error: wrong index column of table : T 4"},
      {"sql.GetCellInt('T', 'Age', 0)", "error: wrong column name of table : T.Age"},
      {"sql.GetCell('U', 0, 0)", "error: wrong table name U"},
      {"sql.GetCell('T', 0)", "error: wrong number of arguments : 2"},
      {"sql.SetCell('T', 0, 0)", "error: wrong number of arguments"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.value) << c.expression;
}

TEST_F(LuaSql, TablesColumnsAndRowsAreManagedByName) {
  struct Case {
    const char* expression;
    const char* value;
  } cases[] = {
      {"sql.OrderBy('T', 'Code DESC') == 1 and sql.GetCellInt('T', 'Code', 0)", "11"},
      {"sql.OrderBy('Absente', 'Code')", "0"},
      {"sql.GetNbRows('T') .. sql.GetNbColumns('T') .. sql.GetNbRows('U')", "24-1"},
      {"(function() sql.AddTable('T') return sql.GetNbRows('T') .. sql.GetNbColumns('T') end)()", "00"},
      {"(function() sql.CopyTable('T', 'C') sql.SetCell('C', 0, 0, 99) return sql.GetCellInt('T', 0, 0) "
       ".. sql.GetCellInt('C', 0, 0) .. sql.GetNbTables() end)()",
       "10992"},
      {"(function() sql.CopyTable('T', 'T2') sql.CopyTable('T', 'T2') return sql.GetNbTables() end)()", "2"},
      {"(function() sql.AddTable('A') sql.AddColumnInt('A', 'Code') sql.AddColumnString('A', 'Autre') "
       "local r = sql.AddRow('A', 'T', 1) return r .. sql.GetCellInt('A', 'Code', 0) .. "
       "tostring(sql.IsCellNull('A', 'Autre', 0)) .. sql.AddRow('A') .. tostring(sql.IsCellNull('A', 0, 1)) end)()",
       "011true1true"},
      {"sql.AddRow('T', 'T', 5)", "error: error source index"},
      {"sql.AddRow('T', 'X', 0)", "error: table X null"},
      {"sql.AddRow('X')", "error: wrong table name"},
      {"(function() sql.AddColumnChar('T', 'Pays', 3, '%s') return sql.GetIndexColumn('T', 'Pays') .. "
       "sql.GetColumnFormat('T', 'Pays') .. sql.GetNameColumn('T', 4) end)()",
       "4%sPays"},
      {"sql.GetIndexColumn('T', 'Absente')", "-1"},
      {"sql.AddColumnInt('X', 'a')", "error: table X null "},
      {"(function() sql.RemoveColumn('T', 'Note') return sql.GetNbColumns('T') .. "
       "tostring(sql.RemoveColumn('T', 'Note')) end)()",
       "3false"},
      {"(function() sql.RemoveRow('T', 0) return sql.GetNbRows('T') .. sql.GetCellInt('T', 0, 0) end)()", "111"},
      {"sql.RemoveAllRows('X')", "error: invalid table name X"},
      {"(function() sql.RenameTable('T', 'R') return sql.GetIndexTable('R') .. sql.GetIndexTable('T') .. "
       "sql.GetTableName(0) end)()",
       "0-1R"},
      {"sql.GetTableName(3)", "error: wrong index table 3"},
      // Ranking sorts the rows, unless it keeps their order.
      {"(function() sql.AddColumnInt('T', 'Rang') sql.SetRanking('T', 'Rang', 'Nom DESC') "
       "return sql.GetCellInt('T', 'Rang', 0) .. sql.GetCellInt('T', 'Rang', 1) end)()",
       "12"},
      {"(function() sql.AddColumnInt('T', 'Rang') sql.SetRanking('T', 'Rang', 'Nom DESC', 1) "
       "return sql.GetCellInt('T', 'Rang', 0) .. sql.GetCellInt('T', 'Rang', 1) end)()",
       "21"},
      {"(function() sql.ModifyStyleColumn('T', 'Code', sql.FIELD_PRIMARY + sql.FIELD_INPUT, sql.FIELD_VISIBLE) "
       "return sql.FIELD_CHECK end)()",
       "256"},
      {"sql.Snapshot()", "nil"},
      {"sql.GetColumnType('T', 'Code')", "long"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.value) << c.expression;
}

TEST_F(LuaSql, ASnapshotWritesTheTablesToASqliteFile) {
  CLuaReport* report = Load("", SampleBase());
  const std::string file = dir.file("copie.db");
  ASSERT_TRUE(Run(report, "sql.Snapshot('" + file + "', 'T')"));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "Select Nom From T Order By Code", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "Abel");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

class LuaSqlEngine : public LuaTest, public ::testing::WithParamInterface<Engine> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(db.Open(GetParam(), "lua.db"));
    if (IsSkipped()) return;
    engine = theSqlDriver.GetCurrentEngine();
    engine->SetShowErrors(false);
    for (const char* sql : {"Create Table Coureur (Code int primary key, Nom varchar(40))",
                            "Insert Into Coureur Values (1, 'O''Brien')", "Insert Into Coureur Values (2, 'Abel')"})
      ASSERT_TRUE(engine->Execute(sql)) << sql;
    if (GetParam() == Engine::Sqlite)
      ASSERT_TRUE(engine->Execute("Create Trigger refuse Before Insert On Coureur When New.Nom = 'Refus' "
                                  "Begin Select Raise(Abort, 'refus'); End"));
    else
      ASSERT_TRUE(engine->Execute("Create Trigger refuse Before Insert On Coureur For Each Row Begin "
                                  "If New.Nom = 'Refus' Then Signal Sqlstate '45000' Set Message_Text = 'refus'; "
                                  "End If; End"));
  }
  int Count(const char* where) {
    CSqlRecord record;
    CString sql = CString("Select Count(*) From Coureur Where ") + where;
    CSqlTable* t = engine->SelectTable(sql);
    const int n = t && t->GetNbRows() ? t->GetLongAt(0, 0) : -1;
    delete t;
    return n;
  }
  LocalDatabase db;
  CSqlEngine* engine = nullptr;
};

TEST_P(LuaSqlEngine, RowWritersAreAllOrNothingAndValuesAreNeverPastedIntoSql) {
  CLuaReport* report = Load("");
  ASSERT_TRUE(Run(report, R"(
    loaded = sql.Load('Select Code, Nom From Coureur Order By Code', 'Coureur')
    sql.SetPrimary('Coureur', 'Code')
    -- A text that would end the statement if it were pasted into it.
    sql.SetCell('Coureur', 'Nom', 0, "x'); Delete From Coureur; --")
    updated = sql.Update('Coureur', 0)
    r = sql.AddRow('Coureur')
    sql.SetCell('Coureur', 'Code', r, 3) sql.SetCell('Coureur', 'Nom', r, 'Neuf')
    r = sql.AddRow('Coureur')
    sql.SetCell('Coureur', 'Code', r, 4) sql.SetCell('Coureur', 'Nom', r, 'Refus')
    inserted = sql.Insert('Coureur', 2, 3)
    alone = sql.Insert('Coureur', 2)
    nothing = sql.Update('Coureur', 3, 1)
    deleted = sql.Delete('Coureur', 1)
    engineKind = sql.GetEngine()
    executed = sql.Execute('Update Coureur Set Nom = Nom Where Code = 0')
  )")) << (Lines(report).empty() ? "" : Lines(report)[1]);
  EXPECT_EQ(Global(report, "loaded"), "true");
  EXPECT_EQ(Global(report, "updated"), "true");
  EXPECT_EQ(Count("Nom = 'x''); Delete From Coureur; --'"), 1) << "the text is a value";
  EXPECT_EQ(Global(report, "inserted"), "false") << "the engine refused row 3";
  EXPECT_EQ(Count("Code = 3"), 1) << "row 2 alone, after the rolled-back pair";
  EXPECT_EQ(Global(report, "alone"), "true");
  EXPECT_EQ(Global(report, "nothing"), "true");
  EXPECT_EQ(Global(report, "deleted"), "true");
  EXPECT_EQ(Count("Code = 2"), 0);
  EXPECT_EQ(Count("1 = 1"), 2);
  EXPECT_EQ(Global(report, "engineKind"), GetParam() == Engine::Sqlite ? "1" : "2");
  EXPECT_EQ(Global(report, "executed"), "true");
  EXPECT_EQ(report->GetMachine()->GetErrorCount(), 0);
}

NIVALO_BOTH_ENGINES(LuaSqlEngine);

}  // namespace
