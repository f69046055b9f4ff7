/*
 * Runs one set of engine tests against whichever back end the test parameter opens, each test on
 * its own empty database. SetUp opens the database or skips the test. CreateCoureur makes the
 * table on the server and hands back its twin in memory, AddCoureur fills rows of that twin only,
 * and nothing is stored until a test calls a writing method of the engine. Results are then read
 * back with a fresh query, mostly through Names, so that they come from the database and not from
 * the twin. Where an engine can show its statements, TakeSent empties the list before a step and
 * again after it, which leaves the statements of that step alone.
 */
#include "sql/SqlBase.h"
#include "sql/SqlValues.h"
#include "tests/sql/engine/EngineSuite.h"

using Strings = std::vector<std::string>;

// A skip returns from here at once and the test body does not run, so bodies may use engine()
// without checking db. The differs list is checked before open, so a test left out costs no
// database.
void EngineTest::SetUp() {
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // A parameterized test is named like "SelectIntoWithRowLimits/Cloud". The slash in the
  // comparison makes the whole test name match, so an entry cannot also skip a longer name that
  // begins the same way.
  for (const std::string& name : GetParam().differs)
    if (test.rfind(name + "/", 0) == 0) GTEST_SKIP() << GetParam().name << " defines this otherwise";
  std::string why;
  db = GetParam().open(why);
  // A server that is not there skips the test, with the factory's reason, instead of failing it.
  if (!db) GTEST_SKIP() << why;
  // Many tests provoke refused statements on purpose; their errors are read from GetErrorText or
  // the return value. A test that wants the error shown turns this on itself.
  engine().SetShowErrors(false);
}

namespace {

// The flags are added to those the field already has. Giving flags replaces the nullable default,
// so a key column does not get SqlFieldNullable from here.
CSqlField* Column(CSqlData* value, const char* name, int32_t flags = SqlFieldNullable) {
  auto* f = new CSqlField(value, name);
  f->SetFlags(f->GetFlags() | flags);
  return f;
}

// Coureur (Code key, Nom, Pts), created in the engine's database.
std::unique_ptr<CSqlTable> CreateCoureur(CSqlEngine& engine, bool withKey = true) {
  // Without a key, Code is an ordinary nullable column, which lets a test store null or repeated
  // codes.
  auto t = std::make_unique<CSqlTable>("Coureur");
  t->AddColumn(Column(new CSqlLong, "Code", withKey ? SqlFieldPrimaryKey : SqlFieldNullable));
  t->AddColumn(Column(new CSqlChar(30), "Nom"));
  t->AddColumn(Column(new CSqlDouble, "Pts"));
  t->SetKeyColumnsFromFlags();
  // A function that returns a value cannot use ASSERT, so a failed creation is reported here and
  // the calling test still goes on.
  EXPECT_TRUE(engine.Execute(engine.CreateTable(t.get()))) << engine.GetErrorText().GetString();
  return t;
}

// Builds the row in the table's own column record, then appends it after the last row. A negative
// code leaves Code null, and Pts is null in each row. The record keeps these values afterwards,
// which some tests use.
void AddCoureur(CSqlTable& t, int code, const char* nom) {
  CSqlRecord& r = t.GetRecord();
  // Without this the record would still hold the values of the row added before, and a negative
  // code would repeat the previous one.
  r.SetNullAll(true);
  if (code >= 0) r.SetLong("Code", code);
  r.SetString("Nom", nom);
  t.AddRow(nullptr, t.GetNbRows());
}

// The names come sorted, so the expected lists do not depend on the order of insertion. The where
// text goes in front of Order By and must be a whole clause.
Strings Names(CSqlEngine& engine, const char* where = "") {
  std::unique_ptr<CSqlTable> t(engine.SelectTable((std::string("Select Nom From Coureur ") + where + " Order By Nom").c_str()));
  Strings out;
  // A failed query gives a marker that no test expects, so it cannot pass for an empty table.
  if (!t) return {"<error>"};
  for (int r = 0; r < t->GetNbRows(); ++r) out.push_back(t->GetStringAt(0, r).GetString());
  return out;
}

}  // namespace

TEST_P(EngineTest, SaveInsertsThenUpdatesByKey) {
  auto t = CreateCoureur(engine());
  AddCoureur(*t, 1, "Dupont");
  AddCoureur(*t, 2, "Martin");
  EXPECT_TRUE(engine().Save(t.get(), 0));
  EXPECT_TRUE(engine().Save(t.get(), 1));
  // The lookup uses the key of the row in memory, here Code 1.
  EXPECT_TRUE(engine().Exist(t.get(), 0));
  t->SetString("Nom", 0, "Durand");
  t->SetDouble("Pts", 0, 12.5);
  // Code 1 is stored by now, so this Save must change that row. A second insert would show as a
  // third name below.
  EXPECT_TRUE(engine().Save(t.get(), 0));
  EXPECT_EQ(Names(engine()), (Strings{"Durand", "Martin"}));
  std::unique_ptr<CSqlTable> read(engine().SelectTable("Select Code, Pts From Coureur Where Code = 1"));
  ASSERT_TRUE(read);
  EXPECT_DOUBLE_EQ(read->GetDouble("Pts", 0), 12.5);

  // From the column record (a negative row).
  t->GetRecord().SetLong("Code", 2);
  t->GetRecord().SetString("Nom", "Petit");
  // Code 2 in the record picks the stored row of Martin. Row 1 in memory still says Martin, so
  // Petit can only have come from the record.
  EXPECT_TRUE(engine().Update(t.get(), -1));
  EXPECT_EQ(Names(engine()), (Strings{"Durand", "Petit"}));
}

TEST_P(EngineTest, NullKeyFindsItsOwnRow) {
  // The server gets no primary key, because such a key refuses nulls. The key is set on the table
  // in memory only.
  auto t = CreateCoureur(engine(), false);
  // Column 0 is Code, and -1 ends the list.
  const int keys[] = {0, -1};
  t->SetKeyColumns(keys);
  AddCoureur(*t, -1, "Sans code");
  EXPECT_FALSE(engine().Exist(t.get(), 0));
  EXPECT_TRUE(engine().Save(t.get(), 0));
  // In SQL, "Code = Null" is true for no row, so finding this one takes a test for null in the
  // lookup.
  EXPECT_TRUE(engine().Exist(t.get(), 0));
  t->SetString("Nom", 0, "Toujours sans code");
  EXPECT_TRUE(engine().Save(t.get(), 0));  // an update, not a second row
  EXPECT_EQ(Names(engine()), (Strings{"Toujours sans code"}));
}

TEST_P(EngineTest, WithoutKeysOrNameNothingIsLookedUp) {
  auto t = CreateCoureur(engine(), false);
  AddCoureur(*t, 1, "Dupont");
  // Drops the statements of the table's creation, so that the check below sees only what Exist
  // sends.
  db->TakeSent();
  EXPECT_FALSE(engine().Exist(t.get(), 0));
  // An engine that cannot show its statements returns nothing here, and only the return value is
  // checked.
  if (auto sent = db->TakeSent()) { EXPECT_TRUE(sent->empty()); }
  EXPECT_TRUE(engine().Save(t.get(), 0));
  // With no key there is nothing to recognise the row by, so the same row saved twice is stored
  // twice.
  EXPECT_TRUE(engine().Save(t.get(), 0));
  EXPECT_EQ(Names(engine()), (Strings{"Dupont", "Dupont"}));

  // The copy takes the rows along, so row 0 exists and the refusals below are due to the empty
  // name alone.
  CSqlTable unnamed(*t, true);
  unnamed.SetName("");
  db->TakeSent();
  EXPECT_FALSE(engine().Save(&unnamed, 0));
  EXPECT_FALSE(engine().Update(&unnamed, 0));
  EXPECT_FALSE(engine().InsertRow(&unnamed, 0));
  if (auto sent = db->TakeSent()) { EXPECT_TRUE(sent->empty()); }
}

TEST_P(EngineTest, InsertRowNamesTheSetColumnsOnly) {
  auto t = CreateCoureur(engine());
  AddCoureur(*t, 4, "Dupont");
  db->TakeSent();
  EXPECT_TRUE(engine().InsertRow(t.get(), 0));
  if (auto sent = db->TakeSent()) {
    ASSERT_FALSE(sent->empty());
    // Pts was never set, so it is missing from the column list. Only the last statement is looked
    // at, since the engine may send others before the insert.
    EXPECT_EQ(sent->back().rfind("Insert Into Coureur (Code,Nom)", 0), 0u) << sent->back();
  }
  std::unique_ptr<CSqlTable> read(engine().SelectTable("Select Pts From Coureur"));
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->IsNullAt(0, 0));
}

TEST_P(EngineTest, SelectIntoWithRowLimits) {
  auto t = CreateCoureur(engine());
  for (int i = 1; i <= 5; ++i) AddCoureur(*t, i, (std::string("N") + char('0' + i)).c_str());
  ASSERT_TRUE(engine().InsertAll(t.get()));

  CSqlTable into(*t, false);
  // Five rows match and two are kept. The answer 3 counts the row read past the limit, which tells
  // a caller that there were more.
  EXPECT_EQ(engine().SelectInto(&into, "Select Code, Nom, Pts From Coureur Order By Code", true, 2), 3);
  EXPECT_EQ(into.GetNbRows(), 2);
  EXPECT_EQ(into.GetRecord().GetString("Nom"), "N3");  // the first row not appended
  // Exactly two rows match, so the answer equals the limit and nothing was left over.
  EXPECT_EQ(engine().SelectInto(&into, "Select Code, Nom, Pts From Coureur Where Code <= 2", true, 2), 2);
  // With false the rows are added to those already there, and -1 sets no limit: 2 kept plus 5 read
  // makes 7.
  EXPECT_EQ(engine().SelectInto(&into, "Select Code, Nom, Pts From Coureur", false, -1), 5);
  EXPECT_EQ(into.GetNbRows(), 7);
  db->TakeSent();
  // A limit of 0 still empties the table, but no statement is sent.
  EXPECT_EQ(engine().SelectInto(&into, "Select Code, Nom, Pts From Coureur", true, 0), 0);
  EXPECT_EQ(into.GetNbRows(), 0);
  if (auto sent = db->TakeSent()) { EXPECT_TRUE(sent->empty()); }
  // This form answers 0 for a failed query too, so the count alone does not tell a missing table
  // from an empty result.
  EXPECT_EQ(engine().SelectInto(&into, "Select * From Absente"), 0);
}

TEST_P(EngineTest, SelectIntoInKeyOrderReplacesTheRowsInTheEnginesOrder) {
  auto t = CreateCoureur(engine());
  const char* names[] = {"Moreau", "Bernard", "Roux", "Bernard", "Petit"};
  // Codes 1 to 5 get these names in turn, so Bernard is held by both 2 and 4 and the second sort
  // key has a tie to settle.
  for (int i = 1; i <= 5; ++i) AddCoureur(*t, i, names[i - 1]);
  ASSERT_TRUE(engine().InsertAll(t.get()));
  auto codes = [](const CSqlTable& table) {
    std::vector<int> out;
    for (int r = 0; r < table.GetNbRows(); ++r) out.push_back(table.GetLong("Code", r));
    return out;
  };
  CSqlTable into(*t, false);
  // The engine's order whole, the second key among equal names included;
  // without the key column the rows are ordered by the engine as they come.
  for (const char* key : {"Code", "Absente"}) {
    // A leftover row that the call must remove; if it stayed, code 9 would appear in the list
    // below.
    AddCoureur(into, 9, "Ancien");
    EXPECT_EQ(engine().SelectIntoInKeyOrder(&into, "From Coureur", key, "Nom, Code Desc"), 5) << key;
    // By name: Bernard 4 and 2 (codes descending), Moreau 1, Petit 5, Roux 3.
    EXPECT_EQ(codes(into), (std::vector<int>{4, 2, 1, 5, 3})) << key;
    EXPECT_EQ(into.GetString("Nom", 2), "Moreau") << key;
  }
  EXPECT_EQ(engine().SelectIntoInKeyOrder(&into, "From Coureur Where Code > 1", "Code", "Nom Desc, Code"), 4);
  // Code 1 is filtered out. Names descending give Roux 3, Petit 5, then the two Bernards with
  // codes ascending, 2 and 4.
  EXPECT_EQ(codes(into), (std::vector<int>{3, 5, 2, 4}));
  EXPECT_EQ(engine().SelectIntoInKeyOrder(&into, "From Coureur Where Code > 5", "Code", "Nom"), 0);
  // An empty result also replaces: the four rows of the previous call are gone.
  EXPECT_EQ(into.GetNbRows(), 0);
}

TEST_P(EngineTest, SelectTableAndCursors) {
  auto t = CreateCoureur(engine());
  AddCoureur(*t, 1, "Dupont");
  AddCoureur(*t, 2, "Martin");
  ASSERT_TRUE(engine().InsertAll(t.get()));
  std::unique_ptr<CSqlTable> read(engine().SelectTable("Select Code, Nom From Coureur Order By Code"));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetNbColumns(), 2);
  EXPECT_EQ(read->GetColumnNameAt(1), "Nom");
  EXPECT_EQ(read->GetString("Nom", 1), "Martin");
  // A failed SelectTable gives a null pointer, so callers must test it before reading.
  EXPECT_EQ(engine().SelectTable("Select * From Absente"), nullptr);

  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong, "Code"));
  int cursor = engine().OpenCursor("Select Code From Coureur Order By Code", &record);
  ASSERT_GT(cursor, 0);
  Strings codes;
  while (CSqlRecord* row = engine().Foreach(cursor)) codes.push_back(row->GetStringAt(0).GetString());
  EXPECT_EQ(codes, (Strings{"1", "2"}));
  // Reading to the end does not close the cursor; it counts as open until CloseCursor.
  EXPECT_EQ(engine().GetCursorCount(), 1);
  EXPECT_TRUE(engine().CloseCursor(cursor));
  EXPECT_EQ(engine().GetCursorCount(), 0);
  // A closed cursor's number gives null, the same answer as the end of the rows.
  EXPECT_EQ(engine().Foreach(cursor), nullptr);
  EXPECT_EQ(engine().OpenCursor("Select * From Absente", &record), -1);
}

TEST_P(EngineTest, BulkLoops) {
  auto t = CreateCoureur(engine());
  CSqlTable empty(*t, false);
  // Nothing to insert is a success, while a missing table is a failure.
  EXPECT_TRUE(engine().InsertAll(&empty));
  EXPECT_FALSE(engine().InsertAll(nullptr));
  AddCoureur(*t, 1, "Dupont");
  AddCoureur(*t, 2, "Martin");
  EXPECT_TRUE(engine().InsertAll(t.get()));
  t->SetString("Nom", 0, "Durand");
  AddCoureur(*t, 3, "Petit");
  // One call covers both cases: codes 1 and 2 are already stored and get updated, code 3 is new
  // and gets inserted.
  EXPECT_TRUE(engine().SaveAll(t.get()));
  EXPECT_EQ(Names(engine()), (Strings{"Durand", "Martin", "Petit"}));
}

// One statement run for each row of a table of values: a "?" between
// quotes is text, a quote in a value is the value's, a refused row fails
// the call.
TEST_P(EngineTest, ExecuteRowsRunsTheStatementOncePerRow) {
  auto t = CreateCoureur(engine());
  for (int code : {1, 2, 3}) AddCoureur(*t, code, "x");
  ASSERT_TRUE(engine().InsertAll(t.get()));
  CSqlTable values("Valeurs");
  // Values go to the question marks by position, so the columns stand in the statement's order,
  // Nom and then Code.
  values.AddColumn(Column(new CSqlChar(30), "Nom"));
  values.AddColumn(Column(new CSqlLong, "Code"));
  for (const auto& [nom, code] : std::vector<std::pair<const char*, int>>{{"O'Neil", 1}, {"Roux", 3}}) {
    values.GetRecord().SetString("Nom", nom);
    values.GetRecord().SetLong("Code", code);
    values.AddRow(&values.GetRecord());
  }
  EXPECT_TRUE(engine().ExecuteRows("Update Coureur Set Nom = ? Where Code = ? And Nom <> '?'", &values))
      << engine().GetErrorText().GetString();
  // No row of values names code 2, so it keeps its "x".
  EXPECT_EQ(Names(engine()), (Strings{"O'Neil", "Roux", "x"}));
  // A key given twice is refused on its row.
  CSqlTable keys("Cles");
  keys.AddColumn(Column(new CSqlLong, "Nouveau"));
  keys.AddColumn(Column(new CSqlLong, "Ancien"));
  // The first row moves code 1 to 4 and succeeds. The second moves 2 to 3, which is taken. That
  // leaves 2, 3, 4 if the first change stays, or 1, 2, 3 if it is undone with the batch.
  for (const auto& [to, from] : std::vector<std::pair<int, int>>{{4, 1}, {3, 2}}) {
    keys.GetRecord().SetLong("Nouveau", to);
    keys.GetRecord().SetLong("Ancien", from);
    keys.AddRow(&keys.GetRecord());
  }
  EXPECT_FALSE(engine().ExecuteRows("Update Coureur Set Code = ? Where Code = ?", &keys));
  std::unique_ptr<CSqlTable> codes(engine().SelectTable("Select Code From Coureur Order By Code"));
  ASSERT_TRUE(codes);
  std::vector<int> stored;
  for (int r = 0; r < codes->GetNbRows(); ++r) stored.push_back(codes->GetLongAt(0, r));
  // Outside a transaction the engines that hold one take the batch back.
  EXPECT_TRUE(stored == (std::vector<int>{2, 3, 4}) || stored == (std::vector<int>{1, 2, 3}))
      << stored.size();
}

TEST_P(EngineTest, EightBitTextsRoundTrip) {
  auto t = CreateCoureur(engine());
  AddCoureur(*t, 1, "Épreuve d'Alpe à Noël"_w);
  ASSERT_TRUE(engine().InsertRow(t.get(), 0));
  std::unique_ptr<CSqlTable> read(engine().SelectTable("Select Nom From Coureur"));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetString("Nom", 0), "Épreuve d'Alpe à Noël"_w);
}

TEST_P(EngineTest, SchemaReadsBackTheCreatedTable) {
  auto t = CreateCoureur(engine());
  CSqlBase base;
  engine().ReadSchema(&base);
  CSqlTable* read = base.GetTable("Coureur");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->GetNbColumns(), 3);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(read->GetColumnNameAt(c), t->GetColumnNameAt(c));
  EXPECT_EQ(read->KeyColumnNames(), "Code");
  // Each server has its own type names, so the schema reader has to turn them back into those of
  // the CSql classes.
  EXPECT_EQ(read->GetTypeName("Code"), "long");
  EXPECT_EQ(read->GetTypeName("Pts"), "double");
  EXPECT_FALSE(read->GetColumn(0)->HasFlag(SqlFieldNullable));
  EXPECT_TRUE(read->GetColumn(1)->HasFlag(SqlFieldNullable));
}

namespace {

// Texts that a transfer file, an XML file or a typed name may carry. None
// ends in a blank: the SQL Server engine trims trailing blanks on reading.
const Strings& HostileTexts() {
  // A text added here must fit the 30 characters of Nom, and must differ from the others as the
  // server compares them, since rows are counted by text below. The list must stay within 100
  // entries, the width of one path's range of codes.
  static const Strings texts = {
      "O\\'Neil", "abc\\", "\\", "\\\\'", "'", "''", "a'b", "'; Drop Table Coureur; --", "C:\\TMP\\",
      "\\n\\t\\0\\Z", "Club #1", "select x into #t", "getdate()", "\"q\" `n` [b]", "%_*", "/* c */",
      "\xC9preuve \xE0 \x80uro",
  };
  return texts;
}

// Gives the text as the engine's classes write it into a statement, with its quotes, ready to be
// joined into SQL.
std::string Literal(const std::string& text) {
  CSqlChar value(30);
  value.Set(text.c_str());
  return value.SqlText().str();
}

}  // namespace

// One text has one stored form, whichever path wrote it and whichever path
// reads it back; its literal finds its row.
TEST_P(EngineTest, HostileTextsAreStoredAsWrittenOnEveryPath) {
  auto t = CreateCoureur(engine());
  const Strings& texts = HostileTexts();
  const int n = static_cast<int>(texts.size());
  // Each write path gets its own range of codes.
  const std::vector<std::pair<std::string, std::function<void(int, const std::string&)>>> writes = {
      {"Execute",
       [&](int code, const std::string& text) {
         EXPECT_TRUE(engine().Execute(("Insert Into Coureur (Code, Nom) Values (" + std::to_string(code) + ", " +
                                       Literal(text) + ")").c_str()));
       }},
      {"Insert",
       [&](int code, const std::string& text) {
         CSqlRecord r;
         r.AddField(new CSqlField(new CSqlLong(code), "Code"));
         r.AddField(new CSqlField(new CSqlChar(30, text.c_str()), "Nom"));
         EXPECT_TRUE(engine().Insert("Insert Into Coureur (Code, Nom)", &r));
       }},
      {"InsertRow",
       [&](int code, const std::string& text) {
         // Leaves the new row as row 0, the one written below.
         t->RemoveAllRows();
         AddCoureur(*t, code, text.c_str());
         EXPECT_TRUE(engine().InsertRow(t.get(), 0));
       }},
      {"Save then Update",
       [&](int code, const std::string& text) {
         t->RemoveAllRows();
         AddCoureur(*t, code, "avant");
         EXPECT_TRUE(engine().Save(t.get(), 0));
         // The first Save inserted "avant", so the hostile text goes through the update that the
         // second Save makes.
         t->SetString("Nom", 0, text.c_str());
         EXPECT_TRUE(engine().Save(t.get(), 0));
       }},
      {"Update",
       [&](int code, const std::string& text) {
         t->RemoveAllRows();
         AddCoureur(*t, code, "avant");
         EXPECT_TRUE(engine().InsertRow(t.get(), 0));
         // AddCoureur left the code in the record, so only the name has to change before the
         // update from row -1.
         t->GetRecord().SetString("Nom", text.c_str());
         EXPECT_TRUE(engine().Update(t.get(), -1));
       }},
  };
  // Path 2 with text 3 gets code 203, so a code tells both which path wrote the row and which text
  // it holds.
  for (size_t w = 0; w < writes.size(); ++w)
    for (int i = 0; i < n; ++i) writes[w].second(static_cast<int>(w) * 100 + i, texts[i]);
  // The bulk paths, all rows at once.
  const int insertAll = static_cast<int>(writes.size()) * 100, saveAll = insertAll + 100;
  // The five paths above use codes up to the 400s, so InsertAll starts at 500 and SaveAll at 600.
  t->RemoveAllRows();
  for (int i = 0; i < n; ++i) AddCoureur(*t, insertAll + i, texts[i].c_str());
  EXPECT_TRUE(engine().InsertAll(t.get()));
  t->RemoveAllRows();
  for (int i = 0; i < n; ++i) AddCoureur(*t, saveAll + i, texts[i].c_str());
  EXPECT_TRUE(engine().SaveAll(t.get()));
  // The order of these names must follow the code ranges, because the loops below work out codes
  // and rows from a name's position.
  std::vector<std::string> paths;
  for (const auto& w : writes) paths.push_back(w.first);
  paths.push_back("InsertAll");
  paths.push_back("SaveAll");

  // Read back through every read path.
  std::unique_ptr<CSqlTable> table(engine().SelectTable("Select Code, Nom From Coureur Order By Code"));
  ASSERT_TRUE(table);
  ASSERT_EQ(table->GetNbRows(), n * static_cast<int>(paths.size()));
  CSqlTable into(*t, false);
  ASSERT_EQ(engine().SelectInto(&into, "Select Code, Nom, Pts From Coureur Order By Code"), table->GetNbRows());
  CSqlRecord cursorRecord;
  cursorRecord.AddField(new CSqlField(new CSqlLong, "Code"));
  cursorRecord.AddField(new CSqlField(new CSqlChar(30), "Nom"));
  const int cursor = engine().OpenCursor("Select Code, Nom From Coureur Order By Code", &cursorRecord);
  ASSERT_GT(cursor, 0);
  for (size_t p = 0; p < paths.size(); ++p) {
    for (int i = 0; i < n; ++i) {
      // Sorted by Code, the rows of one path stand together, n to a path. With 17 texts, path 5
      // and text 2 is code 502 in row 87.
      const int row = static_cast<int>(p) * n + i;
      const int code = static_cast<int>(p) * 100 + i;
      const std::string& text = texts[i];
      const std::string where = paths[p] + " of " + text;
      EXPECT_EQ(table->GetLong("Code", row), code) << where;
      EXPECT_EQ(table->GetString("Nom", row).str(), text) << where << " (SelectTable)";
      EXPECT_EQ(into.GetString("Nom", row).str(), text) << where << " (SelectInto)";
      // The cursor moves one row per pass, so it keeps step with the row index only while these
      // loops follow the order of Code.
      CSqlRecord* fetched = engine().Foreach(cursor);
      ASSERT_TRUE(fetched) << where;
      EXPECT_EQ(fetched->GetString("Nom").str(), text) << where << " (cursor)";
      // This query runs while the cursor is still open, so an engine must be able to serve both at
      // once.
      CSqlRecord one;
      one.AddField(new CSqlField(new CSqlChar(30), "Nom"));
      EXPECT_TRUE(engine().Select(("Select Nom From Coureur Where Code = " + std::to_string(code)).c_str(), &one));
      EXPECT_EQ(one.GetString("Nom").str(), text) << where << " (Select)";
    }
  }
  EXPECT_EQ(engine().Foreach(cursor), nullptr);
  engine().CloseCursor(cursor);
  // The literal of a text finds the rows of every path, and only those.
  for (int i = 0; i < n; ++i) {
    CSqlRecord count;
    count.AddField(new CSqlField(new CSqlLong, "n"));
    engine().Select(("Select count(*) From Coureur Where Nom = " + Literal(texts[i])).c_str(), &count);
    // Each path stored each text once, so the count must be the number of paths. Fewer means a
    // path stored another form, more means the literal matched other texts.
    EXPECT_EQ(count.GetValueAt(0)->GetLong(), static_cast<int>(paths.size())) << texts[i];
  }
}

TEST_P(EngineTest, SelectByKeyReadsTheRowOfTheRecordsKey) {
  auto t = CreateCoureur(engine());
  AddCoureur(*t, 1, "Dupont");
  AddCoureur(*t, 2, "Martin");
  ASSERT_TRUE(engine().InsertAll(t.get()));
  CSqlRecord& record = t->GetRecord();
  // After AddCoureur the record still holds Martin. Clearing it proves that the name checked below
  // was read from the database.
  record.SetNullAll(true);
  record.SetLong("Code", 2);
  EXPECT_TRUE(CSqlTable::SelectByKey(t.get(), &engine()));
  EXPECT_EQ(record.GetString("Nom"), "Martin");
  record.SetLong("Code", 3);
  EXPECT_FALSE(CSqlTable::SelectByKey(t.get(), &engine()));
  EXPECT_FALSE(CSqlTable::SelectByKey(t.get(), nullptr));
}

// A null number read after a row that held one is a null cell of value 0
// on every reading path, not the number of the row before.
TEST_P(EngineTest, ANullNumberAfterANumberReadsAsNull) {
  // Two rows have a null code, which a primary key would refuse.
  auto t = CreateCoureur(engine(), false);
  AddCoureur(*t, 7, "A");
  AddCoureur(*t, -1, "B");
  AddCoureur(*t, 9, "C");
  AddCoureur(*t, -1, "D");
  ASSERT_TRUE(engine().InsertAll(t.get()));
  const char* select = "Select Code, Nom From Coureur Order By Nom";
  const auto check = [](const CSqlTable& read, const char* path) {
    SCOPED_TRACE(path);
    ASSERT_EQ(read.GetNbRows(), 4);
    // In order of name the codes are 7, null, 9, null, so each of these rows comes just after a
    // number that could be left behind.
    for (int r : {1, 3}) {
      EXPECT_TRUE(read.IsNullAt(0, r)) << r;
      EXPECT_EQ(read.GetLongAt(0, r), 0) << r;
      // The third argument is the answer for a null cell; without it the answer is 0.
      EXPECT_EQ(read.GetLongAt(0, r, -5), -5) << r;
      EXPECT_EQ(read.GetValueAt(0, r)->GetLong(), 0) << r;
    }
    EXPECT_EQ(read.GetLongAt(0, 2), 9);
  };
  std::unique_ptr<CSqlTable> table(engine().SelectTable(select));
  ASSERT_TRUE(table);
  check(*table, "SelectTable");
  CSqlTable into(*t, false);
  EXPECT_EQ(engine().SelectInto(&into, select), 4);
  check(into, "SelectInto");
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong, "Code"));
  const int cursor = engine().OpenCursor("Select Code From Coureur Order By Nom", &record);
  ASSERT_GT(cursor, 0);
  // A null is written with the number beneath it, so a value left from the row before would read
  // "null 7" instead of "null 0".
  std::vector<std::string> read;
  while (CSqlRecord* row = engine().Foreach(cursor))
    read.push_back(row->GetValueAt(0)->IsNull() ? "null " + std::to_string(row->GetValueAt(0)->GetLong())
                                               : std::to_string(row->GetLong("Code")));
  engine().CloseCursor(cursor);
  EXPECT_EQ(read, (Strings{"7", "null 0", "9", "null 0"}));
}

// A text longer than its column is refused by the statement that would
// write it, whichever road it takes, naming the column; the rows stay as
// they were (a char(30) column kept 31 characters on one engine, read back
// cut, so that two values differing past the 30th read as one).
TEST_P(EngineTest, ATextLongerThanItsColumnIsRefusedNamingTheColumn) {
  auto t = CreateCoureur(engine());
  AddCoureur(*t, 1, "Dupont");
  ASSERT_TRUE(engine().InsertAll(t.get()));
  const std::string fits(30, 'a'), longer = std::string(30, 'a') + "b";
  struct Case {
    const char* road;
    std::function<bool()> write;
  };
  CSqlTable values("Valeurs");
  // Wide enough for the 31 characters, so the limit that is met is the one of Coureur's column.
  values.AddColumn(Column(new CSqlChar(40), "Nom"));
  values.AddColumn(Column(new CSqlLong, "Code"));
  values.GetRecord().SetString("Nom", longer.c_str());
  values.GetRecord().SetLong("Code", 1);
  values.AddRow(&values.GetRecord());
  const std::vector<Case> cases = {
      {"update", [&] { return engine().Execute(("Update Coureur Set Nom = '" + longer + "' Where Code = 1").c_str()); }},
      {"insert", [&] { return engine().Execute(("Insert Into Coureur (Code, Nom) Values (2, '" + longer + "')").c_str()); }},
      {"grouped update",
       [&] {
         return engine().Execute(("Update Coureur Set Nom = Case Code When 1 Then '" + longer + "' End Where Code In (1)").c_str());
       }},
      {"rows bound", [&] { return engine().ExecuteRows("Update Coureur Set Nom = ? Where Code = ?", &values); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    // Otherwise the message left by the previous road could satisfy the check of this one.
    engine().ClearErrorText();
    EXPECT_FALSE(c.write());
    const CString& error = engine().GetErrorText();
    // The engines word the refusal differently; any of these forms will do, as each names the
    // column.
    EXPECT_TRUE(error.Find("colonne Coureur.Nom (30") >= 0 || error.Find("colonne Nom !") >= 0 ||
                error.Find("column 'Nom'") >= 0)
        << error.GetString();
    // Shows both that the update changed nothing and that the insert added no second row.
    EXPECT_EQ(Names(engine()), Strings{"Dupont"});
  }
  // Its full length fits.
  EXPECT_TRUE(engine().Execute(("Update Coureur Set Nom = '" + fits + "' Where Code = 1").c_str()))
      << engine().GetErrorText().GetString();
  EXPECT_EQ(Names(engine()), Strings{fits});
}

// A job that reads, then writes what it worked out, asks the engine whether
// a statement failed before its writes: a failed read is remembered to the
// run's end and refuses its writes, a failure inside a transaction is the
// transaction's own (a job finding the row refused retries there), and no
// run remembers what came before it.
TEST_P(EngineTest, ARunRemembersAStatementThatFailedOutsideItsTransactions) {
  ASSERT_TRUE(engine().Execute("Create Table T (a int)"));
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong, "a"));
  engine().SetShowErrors(false);
  EXPECT_FALSE(engine().Select("Select a From Absente", &record));
  {
    // The run lasts until the end of this block, and the failed Select just before it must not
    // count.
    SqlRun run(&engine());
    EXPECT_FALSE(run.Failed()) << "a failure before the run";
    // The part about transactions is left out for the cloud engine.
    if (engine().GetKind() != SqlEngineCloud) {
      ASSERT_TRUE(engine().Begin());
      EXPECT_FALSE(engine().Execute("Insert Into Absente Values (1)"));
      engine().Rollback();
      EXPECT_FALSE(run.Failed()) << "a failure inside a transaction";
    }
    // False means that the writes may go ahead: so far nothing has failed outside a transaction
    // since the run began.
    EXPECT_FALSE(engine().RefuseWritesOfFailedRun());
    EXPECT_FALSE(engine().Select("Select a From Absente", &record));
    EXPECT_TRUE(run.Failed());
    EXPECT_FALSE(run.Said()) << "the engine showed nothing";
    {
      // A run opened inside another shares the outer one's failure instead of starting afresh.
      SqlRun inner(&engine());
      EXPECT_TRUE(inner.Failed()) << "the outermost run counts";
    }
    // The inner run has ended by now, and its end must not clear the failure that the outer run
    // remembers.
    ASSERT_TRUE(engine().RefuseWritesOfFailedRun());
    EXPECT_GE(engine().GetErrorText().Find("elles sont refusées"_w), 0) << engine().GetErrorText().str();
    // The refusal keeps the text of the read that caused it, so the user can see which statement
    // failed.
    EXPECT_GE(engine().GetErrorText().Find("Absente"), 0) << "the read's own error";
  }
  // The first run ended with its block, so this one starts with no failure although the engine is
  // the same.
  SqlRun next(&engine());
  EXPECT_FALSE(next.Failed());
  EXPECT_FALSE(engine().RefuseWritesOfFailedRun());
  // The cloud engine shows no box of its refused statements.
  if (engine().GetKind() == SqlEngineCloud) return;
  TestUser user;
  engine().SetShowErrors(true);
  // The expected box is announced before the statement that raises it; it must mention Absente and
  // is answered with OK.
  user.Expect(IDOK, "Absente");
  EXPECT_FALSE(engine().Select("Select a From Absente", &record));
  // Said becomes true only now that the error was shown; the same failed Select with errors hidden
  // left it false above.
  EXPECT_TRUE(next.Said());
  engine().SetShowErrors(false);
}
