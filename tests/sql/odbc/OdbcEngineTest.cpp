// The ODBC engine through the driver manager and MariaDB's ODBC driver:
// connection, statements, binding, fetch, transactions, identity values and
// bulk writes.
#include <memory>
#include <string>
#include <vector>

#include "sql/SqlTable.h"
#include "sql/SqlValues.h"
#include "tests/sql/odbc/OdbcStandIn.h"
#include "tests/support/TestSupport.h"

namespace {

// Drives the ODBC engine against MariaDB and checks three things: what lands in the records, which
// statements went out, and whether the connection is in autocommit. Fields() builds the record for
// a Select, naming its fields by position (f0, f1, f2), so values are matched to result columns by
// order and not by name. The statements are read from engine->sent, which a test clears when
// earlier ones would disturb its counts. OtherValue() looks at the data from outside the engine's
// transaction, so it shows what is really committed. Expected message boxes are announced to a
// TestUser before the call that raises them.
CSqlRecord Fields(std::vector<CSqlData*> values) {
  CSqlRecord r;
  for (size_t i = 0; i < values.size(); ++i)
    r.AddField(new CSqlField(values[i], ("f" + std::to_string(i)).c_str()));
  return r;
}

// A refused password leaves the engine unconnected but usable: the same object then connects. A
// second Connect on an open connection is refused and leaves it open, which is why the first Close
// succeeds and the next one returns false.
TEST_F(OdbcTest, ConnectToADataSourceOfItsOwn) {
  TestUser user;
  CSqlOdbcMariaDb own;
  user.Expect(IDOK, "Connexion Impossible ! ");
  EXPECT_FALSE(own.Connect("ignored", m_settings.odbcDsn.c_str(), m_settings.user.c_str(), "wrong"));
  EXPECT_FALSE(own.IsConnected());
  ASSERT_TRUE(own.Connect("ignored", m_settings.odbcDsn.c_str(), m_settings.user.c_str(), m_settings.password.c_str()));
  EXPECT_GE(own.Version().Find("MariaDB"), 0);
  // \xE9 is a single Latin-1 byte. The escape ends at the j, which is no hexadecimal digit.
  user.Expect(IDOK, "Connexion d\xE9ja Ouverte ! ");
  EXPECT_FALSE(own.Connect("", m_settings.odbcDsn.c_str(), m_settings.user.c_str(), m_settings.password.c_str()));
  EXPECT_GE(own.GetErrorText().Find("Connect\nConnexion d\xE9ja Ouverte ! \n"), 0);
  EXPECT_TRUE(own.Close());
  EXPECT_FALSE(own.Close());
}

TEST_F(OdbcTest, ExecuteAndSelectTheFirstRow) {
  EXPECT_TRUE(engine->Execute("Create Table t (a int, b varchar(20), c double, d date, e datetime)"));
  EXPECT_TRUE(engine->Execute("Insert Into t Values (1, 'un  ', 2.5, '2024-03-04', '2024-03-04 05:06:07'), (2, 'deux', 0, NULL, NULL)"));
  // An update that touches nothing is a success.
  EXPECT_TRUE(engine->Execute("Update t Set a = 3 Where a = 99"));
  // Six fields for five selected columns: the last has no column to fill it and stays null.
  CSqlRecord r = Fields({new CSqlLong(), new CSqlChar(20), new CSqlDouble(), new CSqlDate(), new CSqlDatetime(), new CSqlLong()});
  ASSERT_TRUE(engine->Select("Select a, b, c, d, e From t Order By a", &r));
  EXPECT_EQ(r.GetLong("f0"), 1);
  EXPECT_EQ(r.GetString("f1"), "un");  // trailing blanks trimmed
  EXPECT_DOUBLE_EQ(r.GetDouble("f2"), 2.5);
  EXPECT_EQ(r.GetValueAt(3)->StorageText().Left(10), "2024/03/04");
  auto* dt = static_cast<CSqlDatetime*>(r.GetValueAt(4));
  // Packs the time into one number: 5 * 10000 + 6 * 100 + 7 = 50607.
  EXPECT_EQ(dt->GetHour() * 10000 + dt->GetMinute() * 100 + dt->GetSecond(), 50607);
  EXPECT_TRUE(r.IsNullAt(5));
  ASSERT_TRUE(engine->Select("Select a, b, c, d, e From t Where a = 2", &r));
  EXPECT_TRUE(r.IsNullAt(3));
  // The statement is valid, but a Select that finds no row returns false.
  EXPECT_FALSE(engine->Select("Select a From t Where a = 99", &r));
  EXPECT_TRUE(r.IsNullAt(-1));

  // Trimming is on by default, as 'un' above shows. Switched off, the two trailing blanks come
  // back.
  engine->SetTrimTexts(false);
  ASSERT_TRUE(engine->Select("Select a, b From t Where a = 1", &r));
  EXPECT_EQ(r.GetString("f1"), "un  ");

  TestUser user;
  user.Expect(IDOK, "CSqlOdbc::Execute");
  EXPECT_FALSE(engine->Execute("Create Tabel x (a int)", "Contexte"));
  const CString& e = engine->GetErrorText();
  // Find returning 0 means the text starts this way: the location, the caller's context, the
  // message, then the statement.
  EXPECT_EQ(e.Find("CSqlOdbc::Execute\nContexte\nExecution Impossible de la Requete  ! \nCreate Tabel x (a int)\n"), 0)
      << e.GetString();
  // The literal is split after \xB0 because the digits of 1064 would otherwise be taken as part of
  // the hexadecimal escape.
  EXPECT_GE(e.Find("(Erreur n\xB0" "1064, Etat SQL 42000)"), 0) << e.GetString();
}

// An empty text must not turn into a null, and 20000 characters must not be cut. Column b is
// selected twice so that CSqlText and CSqlString are both tried on it.
TEST_F(OdbcTest, EmptyTextsStayEmptyAndLongTextsComeWhole) {
  const std::string longText(20000, 'y');
  db().Run("Create Table t (a varchar(10) not null, b text not null); "
           "Insert Into t Values ('', ''), ('x', '" + longText + "')");
  CSqlRecord r = Fields({new CSqlChar(10), new CSqlText(), new CSqlString()});
  ASSERT_TRUE(engine->Select("Select a, b, b From t Where a = ''", &r));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(r.IsNullAt(i)) << i;
    EXPECT_EQ(r.GetSqlValueAt(i), "''") << i;
  }
  ASSERT_TRUE(engine->Select("Select a, b, b From t Where a = 'x'", &r));
  EXPECT_EQ(r.GetStringAt(1).str(), longText);
  EXPECT_EQ(r.GetStringAt(2).str(), longText);
}

// Both kinds of cursor take their numbers from one sequence, and a closed number is not given out
// again: after scroll and scroll + 1 are closed, the next cursor gets scroll + 2. GetCursorCount
// leaves the scroll cursor out, so it says 1 with both open.
TEST_F(OdbcTest, CursorsShareOneCounterWithScrollCursors) {
  db().Run("Create Table t (id int primary key, n smallint, d double, dt date, ts datetime, v varchar(20), w varchar(20000)); "
           "Insert Into t Values (1, 2, 3.5, '2020-01-02', '2020-01-02 03:04:05', 'vingt', 'w'), "
           "(2, NULL, NULL, NULL, NULL, NULL, NULL)");
  CSqlRecord scrollRecord = Fields({new CSqlLong()});
  const int scroll = engine->OpenScrollCursor("Select id From t", &scrollRecord, 5);
  ASSERT_GT(scroll, 0);
  CSqlRecord record;
  // The record starts empty and gets its fields from the result's columns, seven here, with types
  // chosen from the SQL types.
  const int cursor = engine->OpenCursorRecord("Select * From t Order By id", &record);
  EXPECT_EQ(cursor, scroll + 1);
  EXPECT_EQ(engine->GetCursorCount(), 1);
  // A text declared longer than 8000 grows as it is read.
  const std::vector<std::string> types = {"long", "short", "double", "date", "datetime", "char", "text"};
  ASSERT_EQ(record.GetFieldCount(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(record.GetTypeNameAt(i).str(), types[i]) << i;
  // One more than the declared length: varchar(20) gives 21.
  EXPECT_EQ(record.GetValueAt(5)->GetSize(), 21);
  ASSERT_NE(engine->Foreach(cursor), nullptr);
  EXPECT_EQ(record.GetString("v"), "vingt");
  ASSERT_NE(engine->Foreach(cursor), nullptr);
  EXPECT_TRUE(record.IsNullAt(1));
  // The end of the rows gives a null pointer, as often as it is asked for, and the cursor still
  // has to be closed.
  EXPECT_EQ(engine->Foreach(cursor), nullptr);
  EXPECT_EQ(engine->Foreach(cursor), nullptr);  // the end does not close it
  EXPECT_TRUE(engine->CloseCursor(cursor));
  EXPECT_FALSE(engine->CloseCursor(cursor));
  EXPECT_TRUE(engine->CloseScrollCursor(scroll));
  CSqlRecord again = Fields({new CSqlLong()});
  EXPECT_EQ(engine->OpenCursor("Select id From t", &again), cursor + 1);

  // The table returned belongs to the caller, so it is held in a unique_ptr.
  std::unique_ptr<CSqlTable> table(engine->SelectTable("Select id, v From t Order By id"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetNbRows(), 2);
  EXPECT_EQ(table->GetString("v", 0), "vingt");
}

// Two Begin calls need two Commit calls. After the first the count is 1, autocommit is still off
// and the other connection sees 0 rows; the second makes the row visible. The table has to be
// InnoDB, since MyISAM ignores transactions.
TEST_F(OdbcTest, NestedTransactionsCommitAtTheOuterLevel) {
  db().Run("Create Table t (a int) ENGINE = InnoDB");
  EXPECT_TRUE(AutoCommit());
  EXPECT_TRUE(engine->Begin());
  EXPECT_TRUE(engine->Begin());
  EXPECT_TRUE(engine->Execute("Insert Into t Values (1)"));
  EXPECT_TRUE(engine->Commit());
  EXPECT_EQ(engine->GetTransactionCount(), 1);
  EXPECT_EQ(engine->GetTransactionCount(true), 1);
  EXPECT_FALSE(AutoCommit());
  EXPECT_EQ(OtherValue("Select Count(*) From t"), "0");
  EXPECT_TRUE(engine->Commit());
  EXPECT_TRUE(AutoCommit());
  EXPECT_EQ(OtherValue("Select Count(*) From t"), "1");
  // "Select @@trancount" appears once: GetTransactionCount(true) asks the server, while the call
  // without an argument sends nothing.
  const std::vector<std::string> expected = {"Begin Transaction", "Begin Transaction", "Insert Into t Values (1)",
                                             "Commit Transaction", "Select @@trancount", "Commit Transaction"};
  EXPECT_EQ(engine->sent, expected);

  // A rollback ends every level.
  engine->sent.clear();
  EXPECT_TRUE(engine->Begin());
  EXPECT_TRUE(engine->Begin());
  EXPECT_TRUE(engine->Execute("Insert Into t Values (2)"));
  // A single Rollback undoes both levels, so row 2 never appears and the count stays 1.
  EXPECT_TRUE(engine->Rollback());
  EXPECT_EQ(engine->GetTransactionCount(), 0);
  EXPECT_TRUE(AutoCommit());
  EXPECT_EQ(OtherValue("Select Count(*) From t"), "1");

  // Commit of every level at once, as the server counts them.
  EXPECT_TRUE(engine->Begin());
  EXPECT_TRUE(engine->Begin());
  EXPECT_TRUE(engine->Execute("Insert Into t Values (3)"));
  // With true, one call closes both open levels; the same call with nothing open returns false.
  EXPECT_TRUE(engine->Commit(true));
  EXPECT_EQ(engine->GetTransactionCount(), 0);
  EXPECT_EQ(engine->GetTransactionCount(true), 0);
  EXPECT_EQ(OtherValue("Select Count(*) From t"), "2");
  EXPECT_FALSE(engine->Commit(true));  // nothing was open
}

// While a transaction is open, failures add to one text and show nothing. After the rollback the
// next failure shows its box and starts a new text, without the earlier statements.
TEST_F(OdbcTest, ErrorsInsideATransactionAreGatheredWithoutABox) {
  TestUser user;
  EXPECT_TRUE(engine->Begin());
  EXPECT_FALSE(engine->Execute("Bad statement one"));
  EXPECT_FALSE(engine->Execute("Bad statement two"));
  const CString gathered = engine->GetErrorText();
  EXPECT_GE(gathered.Find("Bad statement one"), 0);
  EXPECT_GE(gathered.Find("Bad statement two"), 0);
  EXPECT_TRUE(engine->Rollback());
  // Announced only now, because the two failures inside the transaction must not show a box.
  user.Expect(IDOK, "Bad statement three");
  EXPECT_FALSE(engine->Execute("Bad statement three"));
  EXPECT_LT(engine->GetErrorText().Find("Bad statement one"), 0);
}

// The exception is thrown as a pointer and the catcher has to delete it. It carries the details
// itself: the engine's own error text stays empty.
TEST_F(OdbcTest, ThrowsWhenToldTo) {
  engine->SetThrowErrors(true);
  try {
    engine->Execute("Bad statement");
    ADD_FAILURE() << "no exception";
  } catch (CSqlEngineException* e) {
    EXPECT_EQ(e->m_location, "CSqlOdbc::Execute");
    EXPECT_EQ(e->m_sqlState, "42000");
    EXPECT_EQ(e->m_nativeError, 1064);
    delete e;
  }
  EXPECT_TRUE(engine->GetErrorText().IsEmpty());
  // Throwing is still switched on here, so this setting wins over it.
  engine->SetShowErrors(false);
  EXPECT_FALSE(engine->Execute("Bad statement"));  // neither thrown nor recorded
  EXPECT_TRUE(engine->GetErrorText().IsEmpty());
}

TEST_F(OdbcTest, IdentityValuesAndBulkWritesInOneTransaction) {
  db().Run("Create Table t (id int auto_increment primary key, n int, txt varchar(30)) ENGINE = InnoDB");
  EXPECT_TRUE(engine->Execute("Insert Into t (n, txt) Values (1, 'a')"));
  EXPECT_EQ(engine->GetAutoincrement(), 1);

  CSqlTable table("t");
  CSqlField* id = new CSqlField(new CSqlLong(), "id");
  // Adds to the flags the field already has instead of replacing them.
  id->SetFlags(id->GetFlags() | SqlFieldAutoIncrement | SqlFieldPrimaryKey);
  table.AddColumn(id);
  table.AddColumn(new CSqlField(new CSqlLong(), "n"));
  table.AddColumn(new CSqlField(new CSqlVarChar(30), "txt"));
  for (int r = 0; r < 50; ++r) {
    // A null id leaves the numbering to the server.
    table.GetRecord().SetNull("id");
    table.GetRecord().SetLong("n", r);
    table.GetRecord().SetString("txt", ("row " + std::to_string(r)).c_str());
    table.AddRow();
  }
  // Forgets the single insert above, so that the count below covers InsertAll alone.
  engine->sent.clear();
  EXPECT_TRUE(engine->InsertAll(&table));
  EXPECT_EQ(OtherValue("Select Count(*) From t"), "51");
  EXPECT_EQ(OtherValue("Select txt From t Where n = 49"), "row 49");
  // One Begin, 50 inserts and one Commit make 52: rows are sent one statement at a time, inside
  // one transaction. The table holds 51 rows with the one inserted before.
  ASSERT_EQ(engine->sent.size(), 52u);
  EXPECT_EQ(engine->sent.front(), "Begin Transaction");
  EXPECT_EQ(engine->sent.back(), "Commit Transaction");
  EXPECT_TRUE(AutoCommit());
}

TEST_F(OdbcTest, HostileTextsRoundTripUnchanged) {
  // Quotes, backslashes, comment marks and Transact-SQL words must all be stored as plain text. A
  // final backslash is the delicate case, since MariaDB by default takes it as escaping the
  // closing quote.
  db().Run("Create Table h (id int primary key, txt varchar(60))");
  // No text ends in a blank: this engine trims trailing blanks on reading.
  const std::vector<std::string> texts = {"abc\\", "a'b", "'; Drop Table h; --", "C:\\TMP\\", "it''s",
                                          "Club #1", "into #x getdate()", "\xC9preuve \xE0 \x80uro", "\"q\""};
  CSqlTable table("h");
  table.AddColumn(new CSqlField(new CSqlLong(), "id"));
  table.AddColumn(new CSqlField(new CSqlVarChar(60), "txt"));
  for (size_t i = 0; i < texts.size(); ++i) {
    table.GetRecord().SetLong("id", static_cast<int32_t>(i));
    table.GetRecord().SetString("txt", texts[i].c_str());
    // No AddRow was called, so the table has no rows; -1 makes InsertRow take the current record.
    EXPECT_TRUE(engine->InsertRow(&table, -1)) << texts[i];
  }
  std::unique_ptr<CSqlTable> back(engine->SelectTable("Select id, txt From h Order By id"));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->GetNbRows(), static_cast<int>(texts.size()));
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(back->GetString("txt", static_cast<int>(i)).str(), texts[i]);
    // Read a second time without the engine, since an error made alike in writing and reading
    // would cancel out in the check above.
    EXPECT_EQ(OtherValue("Select txt From h Where id = " + std::to_string(i)), texts[i]);
  }
}

// One message is announced and three types are asked for: the period warns and falls back to
// binary, the blob is binary without a warning, and a chrono is bound as a 32-bit integer.
TEST_F(OdbcTest, APeriodIsBoundAsBinaryAfterAWarning) {
  TestUser user;
  user.Expect(IDOK, "Type 9 non pris en compte ! : CSqlOdbc::GetTypeOdbc");
  CSqlPeriod period;
  EXPECT_EQ(engine->GetTypeOdbc(&period), SQL_C_BINARY);
  CSqlBlob blob;
  EXPECT_EQ(engine->GetTypeOdbc(&blob), SQL_C_BINARY);
  CSqlChrono chrono;
  EXPECT_EQ(engine->GetTypeOdbc(&chrono), SQL_C_SLONG);
}

// The condition picks one of the two rows, and 1 comes back. The transaction is left open, with
// autocommit off, until Last() commits it and switches autocommit on again.
TEST_F(OdbcTest, LockedUpdateAndTheFinalCommit) {
  db().Run("Create Table t (a int) ENGINE = InnoDB; Insert Into t Values (1), (2)");
  EXPECT_EQ(engine->UpdateInTransaction("t", "a", "a = 1"), 1);
  EXPECT_FALSE(AutoCommit());
  EXPECT_EQ(engine->Last(), SQL_SUCCESS);
  EXPECT_TRUE(AutoCommit());
  // Starts at 0 because a driver may write just 32 bits of it, which would leave the upper half
  // undefined.
  SQLULEN isolation = 0;
  SQLGetConnectAttr(host->connection(), SQL_ATTR_TXN_ISOLATION, &isolation, 0, nullptr);
  EXPECT_EQ(isolation, static_cast<SQLULEN>(SQL_TXN_READ_UNCOMMITTED));
  // Last() ends the work with "Commit Work", not with the "Commit Transaction" that Commit()
  // sends.
  EXPECT_EQ(engine->sent.back(), "Commit Work");
}

// Text columns declared longer than 8000 characters are read whole, in
// pieces, by every reading path.
TEST_F(OdbcTest, TextsLongerThan8000AreReadWhole) {
  std::string text;
  // Running numbers ("0;1;2;") make a lost, repeated or swapped piece visible, where one repeated
  // letter would show only a wrong length. The resize then cuts to exactly 20000.
  for (int i = 0; text.size() < 20000; ++i) text += std::to_string(i) + ";";
  text.resize(20000);
  db().Run("Create Table l (id int, txt longtext, v varchar(20000)); Insert Into l Values (1, '" + text + "', '" +
           text + "')");
  std::unique_ptr<CSqlTable> read(engine->SelectTable("Select txt, v From l"));
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetNbRows(), 1);
  EXPECT_EQ(read->GetString("txt", 0).str(), text);
  EXPECT_EQ(read->GetString("v", 0).str(), text);
  CSqlRecord r;
  // Declared at 8000 and filled with 20000 characters, so the value has to grow while it is read.
  r.AddField(new CSqlField(new CSqlText(8000), "txt"));
  r.AddField(new CSqlField(new CSqlLong(), "id"));
  // The long column comes first on purpose of order: id must still be read correctly after all the
  // pieces of txt.
  ASSERT_TRUE(engine->SelectBlob("Select txt, id From l", &r));
  EXPECT_EQ(r.GetString("txt").str(), text);
  EXPECT_EQ(r.GetLong("id"), 1);
  ASSERT_TRUE(engine->Select("Select txt, id From l", &r));
  EXPECT_EQ(r.GetString("txt").str(), text);
}

}  // namespace
