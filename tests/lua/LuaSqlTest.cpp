// The sql library over the in-memory tables of the script's base, and over
// the database on SQLite and on the tests' MariaDB server.
#include <gtest/gtest.h>

#include <memory>

#include "host/SampleCompetition.h"
#include "platform/WinApp.h"
#include "platform/window/ScriptedInput.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "tests/lua/LuaFixture.h"
#include "tests/support/LocalDatabase.h"
#include "ui/tablegrid/ShowTableDlg.h"

namespace {

// A table T with a long, a double, a text and a string column, two rows.
CBase* SampleBase() {
  // The base goes to Load and the table to the base; nothing in these tests deletes either of
  // them.
  auto* base = new CBase();
  auto* t = new CSqlTable("T");
  t->AddColumn(new CSqlField(new CSqlLong, "Code"));
  t->AddColumn(new CSqlField(new CSqlDouble, "Note", "%.2lf"));
  t->AddColumn(new CSqlField(new CSqlChar(20), "Nom"));
  t->AddColumn(new CSqlField(new CSqlString, "Club"));
  // Only Code and Nom are filled: row 0 is 10 and Abel, row 1 is 11 and Zoé. Note and Club stay
  // null in both rows, and the cases on IsCellNull and on default values depend on that.
  for (int r = 0; r < 2; ++r) {
    t->AddRow();
    t->SetLongAt(0, r, 10 + r);
    t->SetStringAt(2, r, r == 0 ? "Abel" : "Zoé"_w);
  }
  base->AddTable(t);
  return base;
}

// Evaluates one Lua expression at a time over the sample base. A value and an error both come back
// as text, so the case tables can hold either in the same column.
class LuaSql : public LuaTest {
 protected:
  // Runs a statement in a fresh report over the sample base; the value of
  // the global r, or the first line of the error shown.
  std::string Eval(const std::string& expression) {
    // The base is built anew for each call, so a case that writes a cell, drops a column or
    // renames a table cannot change the result of the next one.
    CLuaReport* report = Load("", SampleBase());
    // The text is placed on the right of an assignment, so it must be a single Lua expression.
    // Cases that need several statements wrap them in a function called on the spot.
    if (!Run(report, "r = " + expression)) return "error: " + (Lines(report).empty() ? "" : Lines(report)[0]);
    // The Lua stack must be empty again after a successful run; a library function that left a
    // value behind would show here, with the expression that did it.
    EXPECT_EQ(Top(report), 0) << expression;
    return Global(report, "r");
  }
};

// The column decides how a number is kept. 12.5 written to the long Code reads back as 12; in Note
// it reads as 12.5 through GetCellDouble but as 12.50 through GetCell, which applies the column's
// %.2lf; in the string column Club it becomes 12.500000.
TEST_F(LuaSql, CellsAreWrittenAndReadByTheColumnsType) {
  // In Lua, "a and b" gives b when a is true and a itself otherwise. A write that fails therefore
  // yields "false" in place of the value read, and one expression checks both calls.
  struct Case {
    const char* expression;
    // Rows and columns out of range are treated differently. Row 7 reads as null and unloading row
    // 5 answers false, while column -1 or 4 raises an error, the four columns being 0 to 3. A
    // fractional index is cut down: 2.9 reads column 2, Nom.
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

// The functions that take a table by name do not all treat an unknown one alike: OrderBy answers 0
// and GetNbRows -1, while AddRow, AddColumnInt and RemoveAllRows raise an error.
TEST_F(LuaSql, TablesColumnsAndRowsAreManagedByName) {
  // Several results are joined into one text. "24-1" is 2 rows, 4 columns and -1 for the absent U;
  // "10992" is 10 still in T, 99 in its copy and 2 tables, so the copy has cells of its own.
  struct Case {
    const char* expression;
    // In "011true1true", AddRow returns index 0, Code is 11 as copied from row 1 of T, and Autre
    // is null because T has no such column; the next AddRow returns 1 and its Code is null.
    // Copying a row thus pairs the columns by name. For ranking by Nom DESC, Zoé is first: sorted
    // rows read 1 then 2, while rows kept in place read 2 for Abel and 1 for Zoé.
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

// The file is read back with the SQLite library itself, so the check does not rest on the sql
// library that wrote it.
TEST_F(LuaSql, ASnapshotWritesTheTablesToASqliteFile) {
  CLuaReport* report = Load("", SampleBase());
  const std::string file = dir.file("copie.db");
  // The path is set between single quotes in Lua source, so it must contain no quote or backslash,
  // which Lua would interpret.
  ASSERT_TRUE(Run(report, "sql.Snapshot('" + file + "', 'T')"));
  sqlite3* db = nullptr;
  // Opening proves little, since SQLite creates a file that is missing. It is the prepare below
  // that fails if table T was not written.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "Select Nom From T Order By Code", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // The text belongs to the statement and is valid only until it is stepped again or finalized, so
  // it is compared before the finalize.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "Abel");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// Runs the script's row writers against a real table, Coureur, with a trigger that makes the
// database refuse one chosen name.
class LuaSqlEngine : public LuaTest, public ::testing::WithParamInterface<Engine> {
 protected:
  void SetUp() override {
    // A fatal failure inside Open returns only from Open; the macro carries it up so that SetUp
    // stops too. A skip needs the same care, hence the IsSkipped test before the engine is
    // touched.
    ASSERT_NO_FATAL_FAILURE(db.Open(GetParam(), "lua.db"));
    if (IsSkipped()) return;
    engine = theSqlDriver.GetCurrentEngine();
    // A refused insert is part of the test, and it has to come back to the script as a result
    // rather than as a message shown to the user.
    engine->SetShowErrors(false);
    // Two rows to start from, codes 1 and 2. The doubled quote in the first is SQL's escape, so
    // the name stored is O'Brien.
    for (const char* sql : {"Create Table Coureur (Code int primary key, Nom varchar(40))",
                            "Insert Into Coureur Values (1, 'O''Brien')", "Insert Into Coureur Values (2, 'Abel')"})
      ASSERT_TRUE(engine->Execute(sql)) << sql;
    // The refusal comes from the name alone, so a row can have a free primary key and still fail.
    // The two engines need different trigger syntax: Raise(Abort) on SQLite, Signal with state
    // 45000 on the other.
    if (GetParam() == Engine::Sqlite)
      ASSERT_TRUE(engine->Execute("Create Trigger refuse Before Insert On Coureur When New.Nom = 'Refus' "
                                  "Begin Select Raise(Abort, 'refus'); End"));
    else
      ASSERT_TRUE(engine->Execute("Create Trigger refuse Before Insert On Coureur For Each Row Begin "
                                  "If New.Nom = 'Refus' Then Signal Sqlstate '45000' Set Message_Text = 'refus'; "
                                  "End If; End"));
  }
  // Returns -1 when the select gives no table or no row, so a failed query is never taken for a
  // count of zero. The condition is pasted as it stands and must be valid SQL on both engines.
  int Count(const char* where) {
    CSqlRecord record;
    CString sql = CString("Select Count(*) From Coureur Where ") + where;
    CSqlTable* t = engine->SelectTable(sql);
    const int n = t && t->GetNbRows() ? t->GetLongAt(0, 0) : -1;
    // The caller owns the table that SelectTable returns; deleting a null pointer does nothing.
    delete t;
    return n;
  }
  LocalDatabase db;
  CSqlEngine* engine = nullptr;
};

// The in-memory rows are 0 and 1 as loaded (codes 1 and 2), then 2 and 3 as added (codes 3 and 4).
// Row 3 carries the name the trigger refuses, so inserting rows 2 and 3 together fails after row 2
// was acceptable, which is what shows whether the pair is undone.
TEST_P(LuaSqlEngine, RowWritersAreAllOrNothingAndValuesAreNeverPastedIntoSql) {
  CLuaReport* report = Load("");
  // SetPrimary comes before the writers, naming Code as the key column of the loaded table. The
  // order of the calls also matters at the end: row 2 is inserted alone only after the pair
  // failed, and row 1 is deleted last among the row writers.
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
  // The quote is doubled only for this query; the name stored has one. Had the text been run as
  // SQL, the row would be gone or the update refused, and the count would not be 1.
  EXPECT_EQ(Count("Nom = 'x''); Delete From Coureur; --'"), 1) << "the text is a value";
  EXPECT_EQ(Global(report, "inserted"), "false") << "the engine refused row 3";
  EXPECT_EQ(Count("Code = 3"), 1) << "row 2 alone, after the rolled-back pair";
  // This also shows that the failed pair left nothing: had row 2 remained from it, the primary key
  // 3 would already be taken and this insert would have failed.
  EXPECT_EQ(Global(report, "alone"), "true");
  EXPECT_EQ(Global(report, "nothing"), "true");
  EXPECT_EQ(Global(report, "deleted"), "true");
  EXPECT_EQ(Count("Code = 2"), 0);
  // Two rows at the start, plus code 3, minus code 2: codes 1 and 3 remain, and code 4 never got
  // in.
  EXPECT_EQ(Count("1 = 1"), 2);
  EXPECT_EQ(Global(report, "engineKind"), GetParam() == Engine::Sqlite ? "1" : "2");
  EXPECT_EQ(Global(report, "executed"), "true");
  // The refused insert is reported to the script as false; it does not count as a script error.
  EXPECT_EQ(report->GetMachine()->GetErrorCount(), 0);
}

NIVALO_BOTH_ENGINES(LuaSqlEngine);

// The sample competition on both engines, under a script base read from
// the database as the application's own is.
class LuaSqlSample : public LuaTest, public ::testing::WithParamInterface<Engine> {
 protected:
  void SetUp() override {
    // A skip inside Open returns only from Open, so it is tested again here before the sample is
    // created.
    ASSERT_NO_FATAL_FAILURE(db.Open(GetParam(), "sample.db"));
    if (IsSkipped()) return;
    CString error;
    ASSERT_TRUE(sample::CreateSampleCompetition(*theSqlDriver.GetCurrentEngine(), &error)) << error.GetString();
  }
  // Reads the schema through the current engine, so the database must be open already. It is
  // static so that the local application class of the reload test can call it too.
  static CBase* ReadBase() {
    auto* base = new CBase();
    theSqlDriver.GetCurrentEngine()->ReadSchema(base);
    // EXPECT rather than ASSERT, because an ASSERT can only be used in a function that returns
    // void.
    EXPECT_TRUE(base->LoadReferenceTables());
    return base;
  }
  // Takes what follows From, a table name with an optional condition, and answers -1 if the query
  // gives nothing.
  static int Count(const CString& sql) {
    std::unique_ptr<CSqlTable> t(theSqlDriver.GetCurrentEngine()->SelectTable("Select Count(*) From " + sql));
    return t && t->GetNbRows() ? t->GetLongAt(0, 0) : -1;
  }
  LocalDatabase db;
};

// Expected figures are counted by the database itself, so the test follows the sample data instead
// of fixing numbers that would change with it.
TEST_P(LuaSqlSample, TheEventsResultsTableIsFilteredAndReplacesItsNamesake) {
  CLuaReport* report = Load("", ReadBase());
  // R first exists as a plain table with the column Seule. Each call of rows() then fills R again,
  // five times in all, so the loop that counts the tables named R would find more than one if a
  // call added instead of replacing.
  ASSERT_TRUE(Run(report, R"(
    sql.AddTable('R')
    sql.AddColumnInt('R', 'Seule')
    local function rows(...) sql.AddTableChrono(1, 'R', ...) return sql.GetNbRows('R') end
    all = rows()
    women = rows("FILTER Sexe = 'F'")
    u16 = rows('U16')
    u16men = rows('U16', 'M')
    everyone = rows('*')
    named = 0
    for i = 0, sql.GetNbTables() - 1 do if sql.GetTableName(i) == 'R' then named = named + 1 end end
    columns = sql.GetIndexColumn('R', 'Seule') .. ' ' .. sql.GetIndexColumn('R', 'Dossard')
  )")) << Lines(report)[1];
  EXPECT_EQ(Global(report, "all"), std::to_string(sample::kSampleCompetitors));
  EXPECT_EQ(Global(report, "women"), std::to_string(Count("Resultat Where Code_evenement = 1 And Sexe = 'F'")));
  EXPECT_EQ(Global(report, "u16"), std::to_string(Count("Resultat Where Code_evenement = 1 And Categ = 'U16'")));
  EXPECT_EQ(Global(report, "u16men"),
            std::to_string(Count("Resultat Where Code_evenement = 1 And Categ = 'U16' And Sexe = 'M'")));
  // Guards the case above: if the U16 entries were all men, the two counts would agree even with
  // the second filter ignored.
  EXPECT_NE(Global(report, "u16"), Global(report, "u16men"));
  EXPECT_EQ(Global(report, "everyone"), Global(report, "all"));
  EXPECT_EQ(Global(report, "named"), "1");
  // rfind from position 0 tests whether the text starts with "-1 ". Only the absence of Seule is
  // checked; the index of Dossard is left open.
  EXPECT_NE(Global(report, "columns").rfind("-1 ", 0), std::string::npos) << "the old table is gone";
  EXPECT_EQ(Top(report), 0);
}

// Codes 50 and 51 are given by the script and the third is allocated. Only the first call passes
// the last argument, 1, which asks for the results.
TEST_P(LuaSqlSample, AnEventIsCopiedUnderTheCodeGivenWithOrWithoutItsResults) {
  CLuaReport* report = Load("", ReadBase());
  ASSERT_TRUE(Run(report, R"(
    withResults = sql.CopyEvent(1, 50, 1)
    bare = sql.CopyEvent(1, 51)
    allocated = sql.CopyEvent(1)
    missing = sql.CopyEvent(999, 60)
  )")) << Lines(report)[1];
  EXPECT_EQ(Global(report, "withResults"), "50");
  EXPECT_EQ(Global(report, "bare"), "51");
  // stoi throws if the script returned something that is not a number, which also fails the test.
  const int allocated = std::stoi(Global(report, "allocated"));
  // The copies 50 and 51 exist by now, so the allocated code must lie beyond both.
  EXPECT_GT(allocated, 51);
  EXPECT_EQ(Global(report, "missing"), "-1");
  EXPECT_EQ(Count("Resultat Where Code_evenement = 50"), sample::kSampleCompetitors);
  EXPECT_EQ(Count("Resultat Where Code_evenement = 51"), 0);
  CString where;
  where.Format("Epreuve Where Code_evenement = %d", allocated);
  // The races follow the event to its allocated code, as many as event 1 has.
  EXPECT_EQ(Count(where), Count("Epreuve Where Code_evenement = 1"));
  // Copying the unknown event 999 answers -1 and must not leave an empty event behind under code
  // 60.
  EXPECT_EQ(Count("Evenement Where Code = 60"), 0);
  EXPECT_EQ(Top(report), 0);
}

// The script's base and the application's are both read again from the
// database: tables made in memory go, a table created meanwhile appears.
TEST_P(LuaSqlSample, ReloadReadsTheSchemaIntoTheScriptsBaseAndTheApplications) {
  // Constructing the object makes it the application AfxGetApp returns, which the assertion below
  // confirms. Its base is a second one, read separately from the script's, so that both can be
  // seen to change.
  struct App : CWinApp {
    CBase* GetCompetitionBase() override { return base.get(); }
    std::unique_ptr<CBase> base{ReadBase()};
  } app;
  ASSERT_EQ(AfxGetApp(), &app);
  // This table exists only in memory, here and in the script's base, so a reading of the database
  // cannot bring it back.
  app.base->AddTable(new CSqlTable("Memoire"));
  CLuaReport* report = Load("", ReadBase());
  ASSERT_TRUE(Run(report, "sql.AddTable('Memoire')"));
  // Created after both bases were read: neither knows Nouvelle until the reload.
  ASSERT_TRUE(theSqlDriver.GetCurrentEngine()->Execute("Create Table Nouvelle (Code int)"));
  // The tests' server account may not flush: the engine says so, once.
  if (GetParam() == Engine::MySql) user.Expect(IDOK, "Flush Tables");
  ASSERT_TRUE(Run(report, "sql.Reload() r = sql.GetIndexTable('Memoire') .. ' ' .. tostring(sql.GetIndexTable('Nouvelle') >= 0)"));
  EXPECT_EQ(Global(report, "r"), "-1 true");
  EXPECT_EQ(app.base->GetTable("Memoire"), nullptr);
  EXPECT_NE(app.base->GetTable("Nouvelle"), nullptr);
  // A table of the original schema must still be there, which tells a reload from a base that was
  // merely altered for the other two tables.
  EXPECT_NE(app.base->GetTable("Resultat"), nullptr);
  EXPECT_EQ(Top(report), 0);
}

NIVALO_BOTH_ENGINES(LuaSqlSample);

// The table dialog shows the script's table and the script goes on when
// the person closes it.
TEST_F(LuaSql, ShowTableListsTheRowsUntilTheDialogIsClosed) {
  CLuaReport* report = Load("", SampleBase());
  std::vector<std::string> shown;
  // The reaction is registered before the script runs, because ShowTable does not return until the
  // dialog is closed.
  user.ExpectDialog("T", [&](HWND w) {
    // The window must be one the framework holds an object for, and of the expected class;
    // otherwise the cast gives null and the assertion leaves the callback.
    auto* dialog = dynamic_cast<CShowTableDlg*>(CWnd::FromHandlePermanent(w));
    ASSERT_NE(dialog, nullptr);
    CGridCtrl& grid = *dialog->m_pGrid;
    // The fixed rows at the top are skipped and the names read from column 2. The grid's text is
    // converted from code page 1252 to UTF-8, so that Zoé equals the literal it is compared with.
    for (int r = grid.GetFixedRowCount(); r < grid.GetRowCount(); ++r)
      shown.push_back(cp1252::ToUtf8(grid.GetItemText(r, 2).str()));
    // Escape closes the dialog and lets the script reach "after = true".
    DialogDriver(w).Press(VK_ESCAPE);
  });
  ASSERT_TRUE(Run(report, "sql.ShowTable('T') after = true"));
  EXPECT_EQ(shown, (std::vector<std::string>{"Abel", "Zoé"}));
  EXPECT_EQ(Global(report, "after"), "true");
  // An unknown table stops the script with an error, and no dialog is expected for it.
  EXPECT_FALSE(Run(report, "sql.ShowTable('Absente')"));
  EXPECT_EQ(Lines(report)[0], "invalid table name Absente");
  EXPECT_EQ(Top(report), 0);
}

}  // namespace
