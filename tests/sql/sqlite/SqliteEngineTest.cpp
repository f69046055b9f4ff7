#include <functional>

#include "sql/SqlBase.h"
#include "tests/sql/sqlite/SqliteFixture.h"

using Sent = std::vector<std::string>;

namespace {

std::unique_ptr<CSqlTable> Coureurs(int rows) {
  auto t = std::make_unique<CSqlTable>("Coureur");
  t->AddColumn(new CSqlField(new CSqlLong, "Code"));
  t->AddColumn(new CSqlField(new CSqlString, "Nom"));
  for (int i = 0; i < rows; ++i) {
    t->GetRecord().GetField(0)->Set(int32_t{i + 1});
    t->GetRecord().GetField(1)->Set(CString("N") + CString(static_cast<char>('a' + i)));
    t->AddRow(nullptr, i);
  }
  return t;
}

}  // namespace

TEST_F(SqliteTest, ErrorTextAndMessageBox) {
  TestUser user;
  user.Expect(IDOK, "Execution Impossible de la Requete !");
  EXPECT_FALSE(engine->Execute("Selct 1", "Lecture des clubs"));
  const CString& text = engine->GetErrorText();
  EXPECT_EQ(text.Left(55), "CSqlSqlite::Execute\nLecture des clubs\nExecution Impossi");
  EXPECT_NE(text.Find("\nSelct 1\n\nErreur n° 1 : "_w), -1) << text.GetString();
  EXPECT_EQ(text.Right(2), "\n\n");

  engine->SetShowErrors(false);
  EXPECT_FALSE(engine->Connect(nullptr, ":memory:", nullptr, nullptr));
  EXPECT_EQ(engine->GetErrorText(), "CSqlSqlite::Connect\nConnexion déja Ouverte ! \n"_w);
}

// A large event outgrows SQLite's default page cache of 2 MB: the engine's
// connections take 128 MB, on a file it opens or a host's handle, and a
// larger cache that the host chose stays.
TEST(SqlitePageCache, TheConnectionHoldsALargeEvent) {
  auto size = [](sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA cache_size", -1, &s, nullptr);
    const long long value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_finalize(s);
    return value;
  };
  CSqlSqlite opened("SQLite");
  ASSERT_TRUE(opened.Connect(nullptr, ":memory:", nullptr, nullptr));
  EXPECT_EQ(size(opened.GetHandle()), -131072);
  for (const auto& [chosen, kept] : {std::pair<const char*, long long>{nullptr, -131072},
                                     {"PRAGMA cache_size = 1000", -131072},
                                     {"PRAGMA cache_size = -500000", -500000}}) {
    sqlite3* host = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &host), SQLITE_OK);
    if (chosen) sqlite3_exec(host, chosen, nullptr, nullptr, nullptr);
    {
      CSqlSqlite attached("SQLite");
      attached.AttachHandle(host);
      EXPECT_EQ(size(host), kept) << (chosen ? chosen : "the default");
    }
    sqlite3_close(host);
  }
}

TEST_F(SqliteTest, OpenOfAnUnreadableFileFails) {
  TestUser user;
  user.Expect(IDOK, "Ouverture de la Base Impossible");
  CSqlSqlite other("SQLite");
  EXPECT_FALSE(other.Open());  // no file name: no message
  EXPECT_FALSE(other.Connect(nullptr, "/nonexistent-folder/x.db", nullptr, nullptr));
  EXPECT_FALSE(other.IsConnected());
}

TEST_F(SqliteTest, SelectReadsTheFirstRowOnly) {
  Raw("Create Table T (a integer, b text); Insert Into T Values (1, 'x'), (2, 'y')");
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong, "a"));
  record.AddField(new CSqlField(new CSqlString, "b"));
  record.AddField(new CSqlField(new CSqlString, "extra"));
  record.GetField(2)->Set("kept?");
  ASSERT_TRUE(engine->Select("Select a, b From T Order By a", &record));
  EXPECT_EQ(record.GetString("b"), "x");
  EXPECT_TRUE(record.IsNullAt(2));
  EXPECT_FALSE(engine->Select("Select a, b From T Where a > 5", &record));
  EXPECT_TRUE(record.IsNullAt(-1));
}

TEST_F(SqliteTest, RecordCursorReadsTheFirstRowAtOpening) {
  Raw("Create Table T (a integer, b varchar(10), c); Insert Into T Values (1, 'x', 2.5), (2, 'y', 3.5)");
  CSqlRecord record;
  int cursor = engine->OpenCursorRecord("Select a, b, c From T Order By a", &record);
  ASSERT_GT(cursor, 0);
  ASSERT_EQ(record.GetSize(), 3);
  EXPECT_EQ(record.GetTypeNameAt(0), "long");
  EXPECT_EQ(record.GetTypeNameAt(1), "char");
  EXPECT_EQ(record.GetValueAt(1)->GetSize(), 11);
  EXPECT_EQ(record.GetTypeNameAt(2), "double");  // no declared type: the first row's class
  EXPECT_EQ(record.GetString("b"), "x");
  ASSERT_EQ(engine->Foreach(cursor), &record);
  EXPECT_EQ(record.GetLong("a"), 1);
  ASSERT_EQ(engine->Foreach(cursor), &record);
  EXPECT_EQ(record.GetLong("a"), 2);
  EXPECT_EQ(engine->Foreach(cursor), nullptr);
  EXPECT_EQ(engine->GetCursorCount(), 1);
  EXPECT_TRUE(engine->CloseCursor(cursor));
  EXPECT_FALSE(engine->CloseCursor(cursor));
  EXPECT_EQ(engine->Foreach(cursor), nullptr);

  CSqlRecord empty;
  int none = engine->OpenCursorRecord("Select a, b From T Where a > 9", &empty);
  EXPECT_GT(none, cursor);  // numbers are never reused
  EXPECT_EQ(empty.GetSize(), 2);
  EXPECT_TRUE(empty.IsNullAt(-1));
  EXPECT_EQ(engine->Foreach(none), nullptr);
  engine->CloseCursor(none);
}

TEST_F(SqliteTest, CursorFailuresAnswerMinusOne) {
  TestUser user;
  engine->SetShowErrors(false);
  CSqlRecord record;
  EXPECT_EQ(engine->OpenCursor("Select * From Absente", &record), -1);
  EXPECT_EQ(engine->OpenCursorRecord("Select * From Absente", &record), -1);
  // Prepared fine, fails at the first step.
  EXPECT_EQ(engine->OpenCursorRecord("Select abs(-9223372036854775807 - 1)", &record), -1);
  EXPECT_NE(engine->GetErrorText().Find("Erreur Ouverture Curseur !"), -1);
  EXPECT_EQ(engine->GetCursorCount(), 0);
  EXPECT_EQ(engine->OpenScrollCursor("Select 1", &record, 10), -1);
  EXPECT_FALSE(engine->CloseScrollCursor(1));
  EXPECT_EQ(engine->Fetch(1, 1, 0), nullptr);
}

TEST_F(SqliteTest, TransactionDepth) {
  TestUser user;
  engine->SetShowErrors(false);
  trace->Take();
  EXPECT_TRUE(engine->Commit(false));  // depth 0: nothing sent
  EXPECT_TRUE(trace->Take().empty());
  EXPECT_EQ(engine->GetTransactionCount(), 0);
  EXPECT_TRUE(engine->Begin());
  EXPECT_EQ(engine->GetTransactionCount(), 1);
  EXPECT_TRUE(engine->Commit(false));
  EXPECT_EQ(trace->Take(), (Sent{"Begin Immediate Transaction", "Commit Transaction"}));

  Raw("Create Table T (a integer)");
  trace->Take();
  EXPECT_EQ(engine->UpdateInTransaction("T", "a", "a > 1"), 1);
  EXPECT_EQ(engine->GetTransactionCount(), 1);
  EXPECT_EQ(trace->Take(), (Sent{"Begin Immediate Transaction", "Update T Set a=a Where a > 1"}));
  EXPECT_EQ(engine->Last(), 1);
  EXPECT_EQ(engine->GetTransactionCount(), 0);
  EXPECT_TRUE(engine->Begin());
  EXPECT_TRUE(engine->Rollback());
  EXPECT_EQ(engine->GetTransactionCount(), 0);
}

TEST_F(SqliteTest, BoundInsertSendsPlaceholdersAndRawBytes) {
  Raw("Create Table Coureur (Code integer primary key, Nom text, Pts double, Ne date)");
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong, "Code"));
  record.AddField(new CSqlField(new CSqlString, "Nom"));
  record.AddField(new CSqlField(new CSqlDouble, "Pts"));
  record.AddField(new CSqlField(new CSqlDate, "Ne"));
  record.GetField(0)->Set(int32_t{7});
  record.GetField(1)->Set("Épreuve d'Alpe"_w);
  record.GetField(3)->Set("15/03/2001");
  trace->Take();
  ASSERT_TRUE(engine->Insert("Insert Into Coureur (Code,Nom,Ne)", &record));
  EXPECT_EQ(trace->Take(), (Sent{"Insert Into Coureur (Code,Nom,Ne) VALUES (?,?,?)"}));
  EXPECT_EQ(engine->GetAutoincrement(), 7);
  // Windows-1252 bytes, unconverted.
  EXPECT_EQ(Value("Select hex(Nom) From Coureur"), "C9707265757665206427416C7065");
  EXPECT_EQ(Value("Select Ne || '' From Coureur"), "2001/03/15");

  record.GetField(0)->Set(int32_t{8});
  ASSERT_TRUE(engine->Insert("Insert Into Coureur (Code,Nom,Pts,Ne)", &record, nullptr, true));
  EXPECT_EQ(Value("Select count(*) From Coureur Where Pts Is Null"), "2");
}

TEST_F(SqliteTest, BulkInsertKeepsSynchronousAndUsesOneTransaction) {
  Raw("PRAGMA synchronous=FULL; Create Table Coureur (Code integer, Nom text)");
  auto t = Coureurs(3);
  trace->Take();
  ASSERT_TRUE(engine->InsertAll(t.get()));
  Sent sent = trace->Take();
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent.front(), "Begin Immediate Transaction");
  EXPECT_EQ(sent[1], "Insert Into Coureur (Code,Nom) VALUES (?,?)");
  EXPECT_EQ(sent.back(), "Commit Transaction");
  EXPECT_EQ(Value("PRAGMA synchronous"), "2");
  EXPECT_EQ(Value("Select group_concat(Nom, ',') From Coureur"), "Na,Nb,Nc");

  // Inside an open transaction: no transaction of its own.
  ASSERT_TRUE(engine->Begin());
  trace->Take();
  ASSERT_TRUE(engine->BulkInsert("Insert Into Coureur (Code,Nom) VALUES (?,?)", t.get()));
  for (const std::string& s : trace->Take()) EXPECT_EQ(s, "Insert Into Coureur (Code,Nom) VALUES (?,?)");
  EXPECT_EQ(engine->GetTransactionCount(), 1);
  ASSERT_TRUE(engine->Commit());
  EXPECT_EQ(Value("Select count(*) From Coureur"), "6");
}

// The statements open on the connection.
int OpenStatements(sqlite3* db) {
  int n = 0;
  for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s)) ++n;
  return n;
}

// Inside a transaction a batch statement is prepared once for all the
// batches that send it; each batch writes its own rows, and the statement
// goes with the transaction, committed or undone, so that the host can
// close its handle.
TEST_F(SqliteTest, BatchesOfATransactionShareTheirStatementUntilItEnds) {
  Raw("Create Table Coureur (Code integer, Nom text)");
  sqlite3* db = engine->GetHandle();
  for (bool commit : {true, false}) {
    Raw("Delete From Coureur");
    ASSERT_TRUE(engine->Begin());
    for (int batch = 0; batch < 3; ++batch) {
      auto t = Coureurs(batch + 1);
      t->SetStringAt(1, 0, ("batch" + std::to_string(batch)).c_str());
      ASSERT_TRUE(engine->InsertAll(t.get()));
      EXPECT_EQ(OpenStatements(db), 1);
    }
    auto other = Coureurs(1);
    ASSERT_TRUE(engine->BulkInsert("Insert Into Coureur (Nom, Code) VALUES (?,?)", other.get()));
    EXPECT_EQ(OpenStatements(db), 2);
    EXPECT_EQ(Value("Select group_concat(Nom || Code, ',') From Coureur"),
              "batch01,batch11,Nb2,batch21,Nb2,Nc3,1Na");
    ASSERT_TRUE(commit ? engine->Commit() : engine->Rollback());
    EXPECT_EQ(OpenStatements(db), 0);
    EXPECT_EQ(Value("Select count(*) From Coureur"), commit ? "7" : "0");
  }

  // A batch of its own prepares and finalizes its statement.
  auto t = Coureurs(2);
  ASSERT_TRUE(engine->InsertAll(t.get()));
  EXPECT_EQ(OpenStatements(db), 0);
}

// A batch stops at its first failed row; in a transaction of its own the
// rows before it are undone with it.
TEST_F(SqliteTest, BulkInsertStopsAtTheFirstFailedRowAndWritesNothing) {
  TestUser user;
  user.Expect(IDOK, "Ligne 1 : 2|Nb");
  Raw("Create Table Coureur (Code integer primary key, Nom text); Insert Into Coureur Values (2, 'old')");
  auto t = Coureurs(3);
  trace->Take();
  EXPECT_FALSE(engine->InsertAll(t.get()));
  EXPECT_EQ(trace->Take(), (Sent{"Begin Immediate Transaction", "Insert Into Coureur (Code,Nom) VALUES (?,?)",
                                 "Insert Into Coureur (Code,Nom) VALUES (?,?)", "Rollback Transaction"}));
  EXPECT_EQ(Value("Select group_concat(Nom, ',') From (Select Nom From Coureur Order By Code)"), "old");
  EXPECT_EQ(engine->GetTransactionCount(), 0);

  engine->SetShowErrors(false);
  EXPECT_FALSE(engine->SaveAll(nullptr));
  EXPECT_FALSE(engine->BulkInsert("Insert Into Absente (a) VALUES (?)", t.get()));
  EXPECT_NE(engine->GetErrorText().Find("BulkInsert Impossible !"), -1);
  EXPECT_EQ(engine->GetTransactionCount(), 0);
  EXPECT_TRUE(sqlite3_get_autocommit(engine->GetHandle()));

  // Inside the caller's transaction the failure is left to the caller,
  // whose transaction is still open.
  ASSERT_TRUE(engine->Begin());
  ASSERT_TRUE(engine->Execute("Insert Into Coureur Values (9, 'avant')"));
  EXPECT_FALSE(engine->InsertAll(t.get()));
  EXPECT_FALSE(engine->IsTransactionLost());
  EXPECT_EQ(engine->GetTransactionCount(), 1);
  EXPECT_TRUE(engine->Rollback());
  EXPECT_EQ(Value("Select count(*) From Coureur"), "1");
}

// When the database ends the transaction itself after a failed statement,
// the engine says so, writes nothing more (never in autocommit), refuses the
// commit, and the rollback that follows is quiet: nothing of it is stored.
TEST_F(SqliteTest, ATransactionTheDatabaseEndedIsReportedLost) {
  engine->SetShowErrors(false);
  Raw("Create Table Coureur (Code integer primary key, Nom text); Insert Into Coureur Values (2, 'old')");
  auto t = Coureurs(3);
  const struct {
    const char* name;
    std::function<bool()> fail;
  } roads[] = {
      {"Execute", [&] { return engine->Execute("Insert Or Rollback Into Coureur Values (2, 'double')"); }},
      {"BulkInsert",
       [&] { return engine->BulkInsert("Insert Or Rollback Into Coureur (Code,Nom) VALUES (?,?)", t.get()); }},
      {"Insert",
       [&] {
         CSqlRecord r;
         r.AddField(new CSqlField(new CSqlLong(int32_t{2}), "Code"));
         return engine->Insert("Insert Or Rollback Into Coureur (Code)", &r);
       }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    ASSERT_TRUE(engine->Begin());
    ASSERT_TRUE(engine->Execute("Insert Into Coureur Values (10, 'premier')"));
    EXPECT_FALSE(road.fail());
    EXPECT_TRUE(engine->IsTransactionLost());
    EXPECT_NE(engine->GetErrorText().Find("La transaction a été annulée par la base de données"_w), -1)
        << engine->GetErrorText().GetString();
    trace->Take();
    EXPECT_FALSE(engine->Execute("Insert Into Coureur Values (11, 'second')"));
    EXPECT_FALSE(engine->InsertAll(t.get()));
    EXPECT_FALSE(engine->SaveAll(t.get()));
    EXPECT_NE(engine->GetErrorText().Find("Requête non exécutée"_w), -1) << engine->GetErrorText().GetString();
    EXPECT_FALSE(engine->Commit());
    EXPECT_TRUE(trace->Take().empty());
    EXPECT_TRUE(engine->Rollback());
    EXPECT_FALSE(engine->IsTransactionLost());
    EXPECT_EQ(Value("Select group_concat(Code, ',') From Coureur"), "2");
    // The engine works again once the transaction is over.
    ASSERT_TRUE(engine->Execute("Insert Into Coureur Values (12, 'apres')"));
    ASSERT_TRUE(engine->Execute("Delete From Coureur Where Code = 12"));
  }
}

TEST_F(SqliteTest, SmallOperationsSendTheirStatements) {
  Raw("Create Table Coureur (Code integer primary key autoincrement, Nom text);"
      "Insert Into Coureur (Nom) Values ('a')");
  trace->Take();
  EXPECT_TRUE(engine->SetAutoincrement("Coureur", 100));
  EXPECT_TRUE(engine->Truncate("Coureur"));
  EXPECT_TRUE(engine->FlushTable("Coureur"));
  EXPECT_TRUE(engine->FlushTables());
  EXPECT_EQ(trace->Take(), (Sent{"Update sqlite_sequence Set Seq = 100 Where name = 'Coureur' ", "Delete from Coureur"}));
  EXPECT_EQ(Value("Select seq From sqlite_sequence"), "100");
  EXPECT_EQ(engine->Version(), sqlite3_libversion());
  EXPECT_FALSE(engine->ScrollUpdate(1));
  EXPECT_FALSE(engine->ScrollInsert(1));
}

TEST(SqliteEngine, DestructionClosesOpenCursorsAndTheFile) {
  TempDir dir;
  std::string file = dir.file("base.db");
  {
    CSqlSqlite engine("SQLite");
    ASSERT_TRUE(engine.Connect(nullptr, file.c_str(), nullptr, nullptr));
    ASSERT_TRUE(engine.Execute("Create Table T (a integer); Insert Into T Values (1)"));
    CSqlRecord record;
    EXPECT_GT(engine.OpenCursorRecord("Select a From T", &record), 0);
  }
  CSqlSqlite again("SQLite");
  ASSERT_TRUE(again.Connect(nullptr, file.c_str(), nullptr, nullptr));
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong, "a"));
  EXPECT_TRUE(again.Select("Select a From T", &record));
  EXPECT_TRUE(again.Close());
  EXPECT_FALSE(again.IsConnected());
  EXPECT_TRUE(again.Close());
}

// The bulk insert binds the cells of the column arrays straight from them:
// every class lands as the single-row insert binds it (storage class and
// value), nulls, a 0 race time and cells held as objects included.
TEST_F(SqliteTest, BulkInsertBindsEveryClassAsTheRowInsertDoes) {
  const char* columns = "(Code, Clt, Tps, Ok0, Pts, Note, Nat, Club, Rang, Info)";
  Raw("Create Table A (Code, Clt, Tps, Ok0, Pts, Note, Nat, Club, Rang, Info);"
      "Create Table B (Code, Clt, Tps, Ok0, Pts, Note, Nat, Club, Rang, Info)");
  CSqlTable t("A");
  for (CSqlData* value : std::initializer_list<CSqlData*>{
           new CSqlLong, new CSqlClt, new CSqlChrono, new CSqlChronoOk0, new CSqlDouble, new CSqlNote,
           new CSqlChar(3), new CSqlVarChar(20), new CSqlShort, new CSqlString})
    t.AddColumn(new CSqlField(value, "c"));
  const char* rows[][10] = {
      {"12", "3", "61230", "0", "12.5", "8.5", "FRA", "Club d'Annecy", "7", "texte"},
      {"~", "~", "~", "~", "~", "~", "~", "~", "~", "~"},
      {"-4", "-1", "-500", "-500", "-0.25", "0", "", "", "-2", ""},
  };
  for (const auto& row : rows) {
    t.GetRecord().SetNullAll(true);
    t.AddRow(nullptr, t.GetNbRows());
    for (int c = 0; c < 10; ++c)
      if (std::string(row[c]) != "~") t.SetStringAt(c, t.GetNbRows() - 1, row[c]);
  }
  t.SetLongAt(2, 2, 0);  // a race time of 0 is none
  CSqlTable held(t, true);
  for (int c = 0; c < 10; c += 3) held.GetValueAt(c, 1);  // these columns bind through their objects

  for (CSqlTable* table : {&t, &held}) {
    Raw("Delete From A; Delete From B");
    ASSERT_TRUE(engine->BulkInsert((CString("Insert Into A ") + columns + " VALUES (?,?,?,?,?,?,?,?,?,?)"), table));
    for (int r = 0; r < table->GetNbRows(); ++r) {
      table->LoadRow(r);
      ASSERT_TRUE(engine->Insert(CString("Insert Into B ") + columns, &table->GetRecord(), nullptr, true));
    }
    const char* quoted =
        "Select group_concat(quote(Code)||quote(Clt)||quote(Tps)||quote(Ok0)||quote(Pts)||quote(Note)||"
        "quote(Nat)||quote(Club)||quote(Rang)||quote(Info), '|') From (Select * From %s Order By rowid)";
    char a[512], b[512];
    snprintf(a, sizeof a, quoted, "A");
    snprintf(b, sizeof b, quoted, "B");
    EXPECT_EQ(Value(a), Value(b));
    EXPECT_NE(Value(a).find("'Club d''Annecy'"), std::string::npos) << Value(a);
  }
}

// SelectInto writes each cell as the column's class reads SQLite's value:
// texts cut to their capacity, an empty text null, a time of 0 null, a
// number into a text column and a text into a number column through the
// class; a null after a set row keeps nothing of that row (a date, an
// object per cell, included); the table's record is left null.
TEST_F(SqliteTest, SelectIntoReadsEveryCellAsItsClass) {
  Raw("Create Table Cellule (Code Integer, Nom Varchar(8), Clt Integer, Tps Integer, Pts Double, Jour Date)");
  Raw("Insert Into Cellule Values (1, 'Abcdefg', 3, 61230, 1.5, '2020-01-02'), (2, Null, Null, Null, Null, Null), "
      "(3, '', 0, 0, 0, Null), (4, '12', -1, -500, 2.25, '2021-03-04')");
  CSqlTable into;
  into.AddColumn(new CSqlField(new CSqlLong, "Code"));
  into.AddColumn(new CSqlField(new CSqlChar(4), "Nom"));
  into.AddColumn(new CSqlField(new CSqlClt, "Clt"));
  into.AddColumn(new CSqlField(new CSqlChrono, "Tps"));
  into.AddColumn(new CSqlField(new CSqlDouble, "Pts"));
  into.AddColumn(new CSqlField(new CSqlDate, "Jour"));
  into.AddColumn(new CSqlField(new CSqlChar(6), "CodeTexte"));
  into.AddColumn(new CSqlField(new CSqlLong, "NomNombre"));
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    ASSERT_EQ(engine->SelectInto(&into, "Select Code, Nom, Clt, Tps, Pts, Jour, Code, Nom From Cellule Order By Code"),
              4);
    Sent cells;
    for (int r = 0; r < into.GetNbRows(); ++r) {
      std::string row;
      for (int c = 0; c < into.GetNbColumns(); ++c) {
        if (c) row += " ";
        if (into.IsNullAt(c, r))
          row += "~";
        else if (c == 1 || c == 6)
          row += into.GetStringAt(c, r).GetString();
        else if (c == 4)
          row += std::to_string(into.GetValueAt(c, r)->GetDouble());
        else if (c == 5)
          row += into.GetStringAt(c, r).IsEmpty() ? "?" : "D";
        else
          row += std::to_string(into.GetLongAt(c, r));
      }
      cells.push_back(row);
    }
    EXPECT_EQ(cells, (Sent{"1 Abcd 3 61230 1.500000 D 1 0", "2 ~ ~ ~ ~ ~ 2 ~", "3 ~ 0 ~ 0.000000 ~ 3 ~",
                           "4 12 -1 -500 2.250000 D 4 12"}));
    EXPECT_EQ(into.GetStringAt(1, 1), "");
    EXPECT_EQ(into.GetLongAt(2, 1), -1);
    for (int c = 0; c < into.GetRecord().GetSize(); ++c) EXPECT_TRUE(into.GetRecord().GetValueAt(c)->IsNull()) << c;
  }
}

// The length of a text column holds on every write: for a table made or
// changed after the connection opened, after a transaction that made the
// checks was rolled back, and on the host's own statements through the
// connection; the refusal names the value, the column, its length and the
// row's key. A row stored too long by an older program can still be mended
// in its other columns.
TEST_F(SqliteTest, ATextLongerThanItsDeclaredLengthIsRefused) {
  engine->SetShowErrors(false);
  ASSERT_TRUE(engine->Execute("Create Table Club (Code varchar(8) primary key, Nom varchar(5), Ville text)"));
  EXPECT_FALSE(engine->Execute("Insert Into Club Values ('C1', 'Annecy', 'x')"));
  EXPECT_NE(engine->GetErrorText().Find("La Valeur Annecy est trop longue pour la colonne Club.Nom (5 caractères au plus), "
                                        "ligne Code = C1 !"_w),
            -1)
      << engine->GetErrorText().GetString();
  EXPECT_EQ(Value("Select Count(*) From Club"), "0");
  // Five bytes of the system's texts are five characters, accents too.
  ASSERT_TRUE(engine->Execute("Insert Into Club Values ('C1', 'Évian', 'une ville bien plus longue')"_w));

  ASSERT_TRUE(engine->Begin());
  ASSERT_TRUE(engine->Execute("Alter Table Club Add Column Pays varchar(3)"));
  EXPECT_FALSE(engine->Execute("Update Club Set Pays = 'FRA1'"));
  ASSERT_TRUE(engine->Rollback());
  ASSERT_TRUE(engine->Execute("Alter Table Club Add Column Pays varchar(3)"));
  EXPECT_FALSE(engine->Execute("Update Club Set Pays = 'FRA1'"));
  EXPECT_NE(engine->GetErrorText().Find("colonne Club.Pays (3 caract"_w), -1) << engine->GetErrorText().GetString();
  EXPECT_EQ(Value("Select Coalesce(Pays, '~') From Club"), "~");

  // The host's own statement on the connection is checked too.
  EXPECT_NE(sqlite3_exec(engine->GetHandle(), "Update Club Set Nom = 'Trop long'", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(Value("Select Nom From Club"), "Évian"_w);

  // Stored too long by an older program: its other columns still change.
  std::unique_ptr<CSqlTable> checks(engine->SelectTable(
      "Select name From sqlite_temp_master Where type = 'trigger' And name Like 'nivalo_longueur_%'"));
  ASSERT_TRUE(checks && checks->GetNbRows() > 0);
  for (int r = 0; r < checks->GetNbRows(); ++r)
    Raw(("Drop Trigger \"" + checks->GetStringAt(0, r).str() + "\"").c_str());
  Raw("Update Club Set Nom = 'Chamonix'");
  Raw("Create Index Club_Ville On Club (Ville)");
  EXPECT_TRUE(engine->Execute("Update Club Set Ville = 'Cham'")) << engine->GetErrorText().GetString();
  EXPECT_FALSE(engine->Execute("Update Club Set Nom = 'Chamonix-Mont-Blanc'"));
  EXPECT_EQ(Value("Select Nom || ' ' || Ville From Club"), "Chamonix Cham");
}

// A table of more columns than one check can name (the events' Nordic
// races have some fifty texts): a value too long is refused on insert in
// any of them, the last one too, and the checks made once stay made.
TEST_F(SqliteTest, AWideTableChecksTheLengthOfEveryColumn) {
  engine->SetShowErrors(false);
  std::string columns = "Code integer primary key";
  for (int c = 1; c <= 60; ++c) columns += ", T" + std::to_string(c) + " varchar(3)";
  ASSERT_TRUE(engine->Execute(("Create Table Large (" + columns + ")").c_str()));
  for (int c : {1, 40, 41, 60}) {
    const std::string column = "T" + std::to_string(c);
    EXPECT_FALSE(engine->Execute(("Insert Into Large (Code, " + column + ") Values (" + std::to_string(c) +
                                  ", 'ABCD')").c_str()))
        << column;
    EXPECT_NE(engine->GetErrorText().Find(("colonne Large." + column + " (3 caract").c_str()), -1)
        << engine->GetErrorText().GetString();
  }
  EXPECT_EQ(Value("Select Count(*) From Large"), "0");
  ASSERT_TRUE(engine->Execute("Insert Into Large (Code, T1, T60) Values (1, 'ABC', 'XYZ')"));
  EXPECT_FALSE(engine->Execute("Update Large Set T60 = 'WXYZ'"));
  EXPECT_EQ(Value("Select T1 || T60 From Large"), "ABCXYZ");
  // Every check made (one for each column's update, two for the insert):
  // none is made again at the next statements.
  EXPECT_EQ(Value("Select Count(*) From sqlite_temp_master Where type = 'trigger' And tbl_name = 'Large'"), "62");
  auto tempSchema = [&] {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(engine->GetHandle(), "PRAGMA temp.schema_version", -1, &s, nullptr);
    const long long version = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return version;
  };
  const long long version = tempSchema();
  ASSERT_TRUE(engine->Execute("Update Large Set T2 = 'A'"));
  ASSERT_TRUE(engine->Execute("Update Large Set T3 = 'B'"));
  EXPECT_EQ(tempSchema(), version);
}
