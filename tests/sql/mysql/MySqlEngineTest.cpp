// The MySQL engine on the tests' MariaDB server, through the host's
// connection (Connector/C, latin1).
#include <mysql.h>

#include <memory>
#include <string>
#include <vector>

#include "sql/SqlTable.h"
#include "sql/SqlValues.h"
#include "sql/mysql/SqlMySql.h"
#include "tests/support/ServerSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class MySqlEngineTest : public MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    // A skip or a fatal failure in the base SetUp returns from that function only, so it is tested
    // again here before the database is used.
    if (IsSkipped() || HasFatalFailure()) return;
    engine = std::make_unique<CSqlMySqlChrono>("MySQL");
    MYSQL* host = db().OpenConnection();
    ASSERT_NE(host, nullptr) << db().error();
    engine->Attach(host);
  }
  void TearDown() override {
    // The engine goes first, while the database that opened its connection is still there.
    engine.reset();
    MariaDbTest::TearDown();
  }
  std::unique_ptr<CSqlMySql> engine;
};

// The fields are named f0, f1 and so on by position, so a test can read a result whatever its
// columns are called. The capacity applies to every field.
CSqlRecord Texts(int count, int capacity = 40) {
  CSqlRecord r;
  for (int i = 0; i < count; ++i)
    r.AddField(new CSqlField(new CSqlChar(capacity), ("f" + std::to_string(i)).c_str()));
  return r;
}

TEST_F(MySqlEngineTest, ExecuteSendsAndSkipsWhenTold) {
  EXPECT_TRUE(engine->Execute("Create Table a (x int)"));
  // While skipping, Execute still answers true but sends nothing, so the count below finds table a
  // alone.
  engine->SetSkipExecution(true);
  EXPECT_TRUE(engine->Execute("Create Table b (x int)"));
  engine->SetSkipExecution(false);
  EXPECT_EQ(db().Value("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE()"),
            "1");

  TestUser user;
  // The expected box is announced before the call that raises it.
  user.Expect(IDOK, "CSqlMySql::Execute");
  EXPECT_FALSE(engine->Execute("Create Tabel c (x int)", "Mon contexte"));
  // The text opens with the method, the caller's context, the message and the statement, in that
  // order; the server's error number is looked for anywhere in it.
  const CString& error = engine->GetErrorText();
  EXPECT_EQ(error.Find("CSqlMySql::Execute\nMon contexte\nExecution Impossible de la Requete  ! \nCreate Tabel"), 0)
      << error.GetString();
  EXPECT_GE(error.Find("Erreur 1064 ("), 0);
}

TEST_F(MySqlEngineTest, SelectReadsTheFirstRowIntoTheFields) {
  db().Run("Create Table t (a int, b varchar(20), c int, d int, e int); "
           "Insert Into t Values (1, 'un', 3, 4, 5), (2, 'deux', 6, 7, 8)");
  // Six fields for five columns are accepted and the sixth, f5, stays null. The query gives two
  // rows, and only the first is read.
  CSqlRecord six = Texts(6);
  ASSERT_TRUE(engine->Select("Select * From t Order By a", &six));
  EXPECT_EQ(six.GetString("f0"), "1");
  EXPECT_EQ(six.GetString("f1"), "un");
  EXPECT_TRUE(six.IsNullAt(5));

  CSqlRecord none = Texts(2);
  // An old value is put in first, to show that a select without rows answers false and does not
  // leave the record as it was.
  none.SetString("f0", "old");
  EXPECT_FALSE(engine->Select("Select a, b From t Where a = 99", &none));
  EXPECT_TRUE(none.IsNullAt(-1));

  TestUser user;
  user.Expect(IDOK, "Nombre de Champs incompatible ! (mysql_num_fields)");
  // Fewer fields than columns is refused: four fields cannot take the five columns, where six
  // could.
  CSqlRecord four = Texts(4);
  EXPECT_FALSE(engine->Select("Select * From t", &four));
}

TEST_F(MySqlEngineTest, EmptyTextsStayEmpty) {
  db().Run("Create Table t (a varchar(20) not null, b text not null); Insert Into t Values ('', '')");
  CSqlRecord r;
  r.AddField(new CSqlField(new CSqlChar(20), "a"));
  r.AddField(new CSqlField(new CSqlText(), "b"));
  ASSERT_TRUE(engine->Select("Select a, b From t", &r));
  EXPECT_FALSE(r.IsNullAt(0));
  EXPECT_FALSE(r.IsNullAt(1));
  // An empty text gives a quoted empty literal rather than Null, which matters for the update
  // below since column a is declared not null.
  EXPECT_EQ(r.GetSqlValueAt(0), "''");
  // Written back, the text is still a text.
  EXPECT_TRUE(engine->Execute("Update t Set a = " + r.GetSqlValueAt(0)));
}

TEST_F(MySqlEngineTest, CursorsAreNumberedOnceAndReadEveryRow) {
  db().Run("Create Table t (a int, b varchar(10)); Insert Into t Values (1,'x'),(2,NULL),(3,'z')");
  CSqlRecord r1 = Texts(2), r2 = Texts(2);
  const int first = engine->OpenCursor("Select a, b From t Order By a", &r1);
  // The second cursor opens before the first has been read, on the same connection. The client
  // library refuses a new statement while rows are still unfetched, so an open cursor must not
  // leave any pending there.
  const int second = engine->OpenCursor("Select a, b From t Order By a Desc", &r2);
  ASSERT_GT(first, 0);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(engine->GetCursorCount(), 2);
  std::vector<std::string> rows;
  // Foreach fills the cursor's record and returns it, then returns null after the last row.
  while (CSqlRecord* row = engine->Foreach(first))
    rows.push_back(std::string(row->GetString("f0")) + ":" + (row->IsNullAt(1) ? "null" : row->GetString("f1").GetString()));
  EXPECT_EQ(rows, (std::vector<std::string>{"1:x", "2:null", "3:z"}));
  ASSERT_NE(engine->Foreach(second), nullptr);
  // Each cursor writes into the record given when it was opened: r2 gets 3, the first row in
  // descending order, after the other cursor has run to its end.
  EXPECT_EQ(r2.GetString("f0"), "3");
  EXPECT_TRUE(engine->CloseCursor(first));
  // Closing twice answers false, and reading a closed cursor gives null as the end of the rows
  // does.
  EXPECT_FALSE(engine->CloseCursor(first));
  EXPECT_EQ(engine->Foreach(first), nullptr);
  CSqlRecord r3 = Texts(2);
  // A closed cursor's number is not given out again: the first is closed by now, yet the third
  // cursor gets first + 2.
  EXPECT_EQ(engine->OpenCursor("Select a, b From t", &r3), first + 2);
}

// The table's reader writes the cells as the cursor reads them: an empty
// text stays a value, a text is cut to its column, a race time of 0 is
// read as its class reads it, a number past nine digits as atol reads it;
// the record keeps the last row.
TEST_F(MySqlEngineTest, SelectIntoReadsEachCellAsTheCursorDoes) {
  // The rows cover an empty text, a text longer than its column, a zero time, a row of nulls and a
  // ten-digit number that still fits in 32 bits.
  db().Run("Create Table t (k int, n int, t int, c int, s varchar(20), d double); "
           "Insert Into t Values (1, 7, 0, Null, '', 2.5), (2, -12, 6150, 3, 'abcdefgh', Null), "
           "(3, Null, Null, Null, Null, Null), (4, 1234567890, 00, -1, 'z', 0)");
  // Both tables get the same column classes, so a difference between them can only come from the
  // way the rows were read.
  auto columns = [](CSqlTable& table) {
    table.AddColumn(new CSqlField(new CSqlLong, "k"));
    table.AddColumn(new CSqlField(new CSqlLong, "n"));
    table.AddColumn(new CSqlField(new CSqlChrono, "t"));
    table.AddColumn(new CSqlField(new CSqlClt, "c"));
    table.AddColumn(new CSqlField(new CSqlChar(5), "s"));
    table.AddColumn(new CSqlField(new CSqlDouble, "d"));
  };
  CSqlTable read("t"), cursor("t");
  columns(read);
  columns(cursor);
  const char* sql = "Select * From t Order By k";
  ASSERT_EQ(engine->SelectInto(&read, sql), 4);
  // The cursor reads straight into the table's own record, and AddRow then appends what the record
  // holds.
  const int number = engine->OpenCursor(sql, &cursor.GetRecord());
  while (engine->Foreach(number)) cursor.AddRow();
  engine->CloseCursor(number);
  ASSERT_EQ(cursor.GetNbRows(), 4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 6; ++c) {
      EXPECT_EQ(read.IsNullAt(c, r), cursor.IsNullAt(c, r)) << r << "," << c;
      EXPECT_EQ(read.GetStringAt(c, r), cursor.GetStringAt(c, r)) << r << "," << c;
    }
  // Cells are addressed by column, then row. These fixed values catch the case where both readers
  // agree on a wrong result.
  EXPECT_EQ(read.GetLongAt(1, 1), -12);
  EXPECT_EQ(read.GetLongAt(1, 3), 1234567890);
  EXPECT_FALSE(read.IsNullAt(4, 0));
  // The column is a CSqlChar(5), so 'abcdefgh' is cut to its first five characters.
  EXPECT_EQ(read.GetStringAt(4, 1), "abcde");
  EXPECT_TRUE(read.IsNullAt(1, 2));
  EXPECT_EQ(read.GetRecord().GetString("s"), "z");
}

TEST_F(MySqlEngineTest, SelectTableBuildsColumnsFromTheResult) {
  // The escapes are latin1 bytes, the character set of the connection, and must come back byte for
  // byte.
  db().Run("Create Table t (n int, d double, dt date, ts datetime, v varchar(12), c char(3), tm time); "
           "Insert Into t Values (7, 2.5, '2024-01-31', '2024-02-01 10:11:12', '\xC9t\xE9', 'ab', '01:02:03')");
  // The caller owns the table that SelectTable returns.
  std::unique_ptr<CSqlTable> table(engine->SelectTable("Select * From t"));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetNbRows(), 1);
  // The names follow the order of the columns in the Create Table above; a time column becomes a
  // "period".
  const std::vector<std::string> types = {"long", "double", "date", "datetime", "varchar", "char", "period"};
  for (int c = 0; c < static_cast<int>(types.size()); ++c)
    EXPECT_EQ(table->GetTypeNameAt(c).str(), types[c]) << c;
  EXPECT_EQ(table->GetLong("n", 0), 7);
  EXPECT_EQ(table->GetString("v", 0), "\xC9t\xE9");
  // The stored form of a date uses slashes; only its first ten characters, the date itself, are
  // compared.
  EXPECT_EQ(table->GetValue("dt", 0)->StorageText().Left(10), "2024/01/31");
}

TEST_F(MySqlEngineTest, ALongTextColumnIsReadWhole) {
  // LONGTEXT declares 4 GiB: its length once wrapped to a text of one byte.
  db().Run("Create Table t (l longtext); Insert Into t Values (Repeat('abc', 1000))");
  engine->SetShowErrors(false);
  std::unique_ptr<CSqlTable> table(engine->SelectTable("Select * From t"));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetNbRows(), 1);
  EXPECT_EQ(table->GetString("l", 0).GetLength(), 3000);
}

TEST_F(MySqlEngineTest, ConnectParsesTheServerAndCanBeRetried) {
  TestUser user;
  // This engine opens its own connection, unlike the fixture's, which is given one.
  CSqlMySql own("MySQL");
  const MariaDbSettings& s = db().settings();
  const std::string good = s.host + ":" + std::to_string(s.port);
  // A closed port: the connection fails, and the engine is not left
  // connected, so the next attempt goes through.
  user.Expect(IDOK, "Connexion Impossible ! ");
  EXPECT_FALSE(own.Connect((s.host + ":1").c_str(), db().name().c_str(), s.user.c_str(), s.password.c_str()));
  EXPECT_FALSE(own.IsConnected());
  user.Expect(IDOK, "Connexion Impossible ! ");
  // The server is reached this time and refuses the password, so its own number, 1045, must appear
  // in the error text.
  EXPECT_FALSE(own.Connect(good.c_str(), db().name().c_str(), s.user.c_str(), "wrong"));
  EXPECT_GE(own.GetErrorText().Find("Erreur 1045"), 0);
  // Two colons: the whole text is taken as the host name.
  user.Expect(IDOK, "Connexion Impossible ! ");
  EXPECT_FALSE(own.Connect((good + ":1").c_str(), db().name().c_str(), s.user.c_str(), s.password.c_str()));
  // Spaces around the host, the colon and the port are accepted.
  ASSERT_TRUE(own.Connect((" " + s.host + " : " + std::to_string(s.port)).c_str(), db().name().c_str(),
                          s.user.c_str(), s.password.c_str()));
  EXPECT_TRUE(own.IsConnected());
  EXPECT_STREQ(mysql_character_set_name(own.GetHandle()), "latin1");
  EXPECT_FALSE(own.Version().IsEmpty());
  user.Expect(IDOK, "Connexion d\xE9ja Ouverte ! ");
  // A second Connect is refused and leaves the open connection in place: the first Close below
  // still finds something to close, the next one does not.
  EXPECT_FALSE(own.Connect(good.c_str(), db().name().c_str(), s.user.c_str(), s.password.c_str()));
  EXPECT_TRUE(own.Close());
  EXPECT_FALSE(own.Close());
}

TEST_F(MySqlEngineTest, TheHostsConnectionIsNeverClosed) {
  // The handle is kept aside before Close, to query the connection once the engine has let go of
  // it.
  MYSQL* host = engine->GetHandle();
  EXPECT_TRUE(engine->Close());
  EXPECT_FALSE(engine->IsConnected());
  EXPECT_EQ(mysql_query(host, "Select 1"), 0);
  // The result is fetched and freed so that no rows stay pending on the host's connection.
  if (MYSQL_RES* r = mysql_store_result(host)) mysql_free_result(r);
}

// Texts that a transfer file, an XML file or a typed name may carry.
const std::vector<std::string>& HostileTexts() {
  // Several texts end in a backslash, which a session with backslash escapes would read as
  // escaping the closing quote. Others hold doubled quotes, or "#" and getdate(), which the
  // dialect rewrite changes outside literals only. A text's index serves as its id, and all fit
  // the 60 characters of the column.
  static const std::vector<std::string> texts = {
      "abc\\",
      "\\",
      "a'b",
      "'; Drop Table t; -- ",
      "C:\\TMP\\",
      "\\\\server\\share",
      "\\n\\t\\0\\Z",
      "it''s",
      "Club #1",
      "into #x getdate()",
      "\"quoted\" `name`",
      "\xC9preuve \xE0 \x80uro",
  };
  return texts;
}

// Each text is written by InsertRow and then by InsertAll, and read back by Select and
// SelectTable. The table is dropped and made again at the start, so the helper does not depend on
// what an earlier run left.
void RoundTrip(CSqlMySql& engine, MariaDbDatabase& db) {
  db.Run("Drop Table If Exists h; Create Table h (id int primary key, txt varchar(60))");
  CSqlTable table("h");
  table.AddColumn(new CSqlField(new CSqlLong(), "id"));
  table.AddColumn(new CSqlField(new CSqlVarChar(60), "txt"));
  const std::vector<std::string>& texts = HostileTexts();
  for (size_t i = 0; i < texts.size(); ++i) {
    table.GetRecord().SetLong("id", static_cast<int32_t>(i));
    table.GetRecord().SetString("txt", texts[i].c_str());
    // The table has no rows yet, so -1 writes the current record.
    EXPECT_TRUE(engine.InsertRow(&table, -1)) << texts[i];
  }
  EXPECT_EQ(db.Value("Select Count(*) From h"), std::to_string(texts.size()));
  EXPECT_EQ(db.Value("Show Tables Like 'h'"), "h");
  CSqlRecord r;
  r.AddField(new CSqlField(new CSqlVarChar(60), "txt"));
  for (size_t i = 0; i < texts.size(); ++i) {
    // The text must also work as a search literal, not only as a stored value.
    EXPECT_TRUE(engine.Select(("Select txt From h Where txt = '" + std::string(SqlEscapeQuotes(texts[i].c_str())) + "'").c_str(), &r))
        << texts[i];
    EXPECT_EQ(r.GetString("txt").str(), texts[i]);
    // Reading by id through the database's own connection catches a wrong write that an equally
    // wrong read would hide.
    EXPECT_EQ(db.Value("Select txt From h Where id = " + std::to_string(i)), texts[i]);
  }
  // The same texts through a bulk write.
  db.Run("Delete From h");
  // The ids start again from 0, which the primary key allows only because the rows were deleted
  // first.
  for (size_t i = 0; i < texts.size(); ++i) {
    table.GetRecord().SetLong("id", static_cast<int32_t>(i));
    table.GetRecord().SetString("txt", texts[i].c_str());
    table.AddRow();
  }
  EXPECT_TRUE(engine.InsertAll(&table));
  // The order by id makes row i the one that holds texts[i].
  std::unique_ptr<CSqlTable> back(engine.SelectTable("Select id, txt From h Order By id"));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->GetNbRows(), static_cast<int>(texts.size()));
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(back->GetString("txt", static_cast<int>(i)).str(), texts[i]);

  // A backslash-quote is two characters of the text, stored as written and
  // inside the literal.
  table.GetRecord().SetLong("id", 99);
  // With backslash escapes on, doubling the quote alone would give x\'' and the server would take
  // \' as a quote and the next quote as the end of the literal. The backslash has to be doubled as
  // well.
  table.GetRecord().SetString("txt", "x\\' Or 1=1 -- ");
  EXPECT_TRUE(engine.InsertRow(&table, -1));
  EXPECT_EQ(db.Value("Select txt From h Where id = 99"), "x\\' Or 1=1 -- ");
  // The table still holds the rows of the bulk write, yet InsertRow with -1 adds exactly one.
  EXPECT_EQ(db.Value("Select Count(*) From h"), std::to_string(texts.size() + 1));
}

TEST_F(MySqlEngineTest, HostileTextsRoundTripUnchanged) { RoundTrip(*engine, db()); }

TEST_F(MySqlEngineTest, HostileTextsRoundTripOnASessionWithoutBackslashEscapes) {
  // In this mode a backslash is an ordinary character, and doubling it would store two. The mode
  // is set after Attach, so what held at that moment no longer does. CONCAT keeps the session's
  // other modes.
  ASSERT_EQ(mysql_query(engine->GetHandle(),
                        "SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')"),
            0);
  RoundTrip(*engine, db());
}

TEST_F(MySqlEngineTest, TransactionsAreRealAndNest) {
  // InnoDB is named because a table of an engine without transactions, such as MyISAM, would keep
  // the row after the rollback.
  db().Run("Create Table t (a int) ENGINE = InnoDB");
  // Begin, insert, rollback: the row is gone.
  EXPECT_TRUE(engine->Begin());
  EXPECT_TRUE(engine->Execute("Insert Into t Values (1)"));
  EXPECT_EQ(engine->GetTransactionCount(), 1);
  EXPECT_TRUE(engine->Rollback());
  EXPECT_EQ(engine->GetTransactionCount(), 0);
  EXPECT_EQ(db().Value("Select Count(*) From t"), "0");

  // Nested: only the outer commit makes the rows visible elsewhere. An
  // ordinary user commits without any box (no FLUSH privilege is needed).
  EXPECT_TRUE(engine->Begin());
  EXPECT_TRUE(engine->Execute("Insert Into t Values (2)"));
  EXPECT_TRUE(engine->Begin());
  EXPECT_TRUE(engine->Execute("Insert Into t Values (3)"));
  // The inner Commit only lowers the count from 2 to 1. The database's own connection therefore
  // still sees no rows, until the outer Commit shows both.
  EXPECT_TRUE(engine->Commit());
  EXPECT_EQ(engine->GetTransactionCount(), 1);
  EXPECT_EQ(db().Value("Select Count(*) From t"), "0");
  EXPECT_TRUE(engine->Commit());
  EXPECT_EQ(db().Value("Select Count(*) From t"), "2");
  EXPECT_TRUE(engine->Commit());  // nothing open: nothing to do
  EXPECT_TRUE(engine->GetErrorText().IsEmpty()) << engine->GetErrorText().GetString();
}

TEST_F(MySqlEngineTest, AutoIncrementValues) {
  db().Run("Create Table t (id int auto_increment primary key, n varchar(5))");
  EXPECT_TRUE(engine->Execute("Insert Into t (n) Values ('a')"));
  EXPECT_EQ(engine->GetAutoincrement(), 1);
  // The value given is the next one to be used: the following insert gets 40, not 41.
  EXPECT_TRUE(engine->SetAutoincrement("t", 40));
  EXPECT_TRUE(engine->Execute("Insert Into t (n) Values ('b')"));
  EXPECT_EQ(engine->GetAutoincrement(), 40);
}

TEST_F(MySqlEngineTest, TemporaryTablesTakeTextColumns) {
  // The text and blob columns matter: a temporary table of the MEMORY engine cannot hold them.
  db().Run("Create Table Resultat (Code_evenement int, Nom text, Photo blob); "
           "Insert Into Resultat Values (1, 'long text', 'bytes'), (2, 'other', NULL)");
  // The dialect rewrite turns #tmp1 into tmptmp1 and the statement into a Create Temporary Table,
  // with a drop run before it.
  ASSERT_TRUE(engine->Execute("Select * Into #tmp1 From Resultat Where Code_evenement = 1"));
  // The code becomes 5 so that the row copied back can be told from its source, which keeps 1.
  ASSERT_TRUE(engine->Execute("Update #tmp1 Set Code_evenement = 5"));
  ASSERT_TRUE(engine->Execute("Insert Into Resultat Select * from #tmp1 "));
  EXPECT_EQ(db().Value("Select Nom From Resultat Where Code_evenement = 5"), "long text");
  // Made again on the same connection: the earlier one is dropped first.
  EXPECT_TRUE(engine->Execute("Select * Into #tmp1 From Resultat Where Code_evenement = 2"));
  CSqlRecord r = Texts(1);
  EXPECT_TRUE(engine->Select("Select Count(*) From #tmp1", &r));
  // One row, not two: the second Select Into replaced the table instead of adding to it.
  EXPECT_EQ(r.GetString("f0"), "1");
}

TEST_F(MySqlEngineTest, BulkWritesSplitToFitTheServersPacketLimit) {
  db().Run("Create Table t (id int auto_increment primary key, n int, txt varchar(1000))");
  CSqlRecord packet = Texts(1);
  ASSERT_TRUE(engine->Select("Select @@max_allowed_packet", &packet));
  // The server caps this setting at 1 GiB, so it fits an int.
  const int limit = std::atoi(packet.GetString("f0"));
  CSqlTable table("t");
  CSqlField* id = new CSqlField(new CSqlLong(), "id");
  // The id is flagged as auto-increment and never set in the rows, which leaves the numbering to
  // the server.
  id->SetFlags(id->GetFlags() | SqlFieldAutoIncrement | SqlFieldPrimaryKey);
  table.AddColumn(id);
  table.AddColumn(new CSqlField(new CSqlLong(), "n"));
  table.AddColumn(new CSqlField(new CSqlVarChar(1000), "txt"));
  const std::string text(990, 'x');
  // With a limit of 16 MiB, 16777216 / 1000 + 500 gives 17277 rows, whose texts alone take
  // 17104230 bytes.
  const int rows = limit / 1000 + 500;  // more than one statement can carry
  for (int r = 0; r < rows; ++r) {
    table.GetRecord().SetLong("n", r);
    table.GetRecord().SetString("txt", text.c_str());
    table.AddRow();
  }
  ASSERT_TRUE(engine->InsertAll(&table));
  EXPECT_EQ(db().Value("Select Count(*) From t"), std::to_string(rows));
  // The rows carry 0 to rows - 1, so a row lost or written twice where the statements split
  // changes the sum. The product is widened first because it passes 32 bits from 46342 rows on.
  EXPECT_EQ(db().Value("Select Sum(n) From t"), std::to_string(static_cast<long long>(rows) * (rows - 1) / 2));
  table.RemoveAllRows();
  EXPECT_TRUE(engine->InsertAll(&table));  // no rows: nothing sent
}

}  // namespace

// A deadlock ends the engine's transaction on the server (InnoDB undoes the
// lighter one): the engine says it is lost and writes nothing more, where
// before the rest of the work ran on in autocommit.
TEST_F(MySqlEngineTest, ADeadlockEndsTheTransactionAndItIsSaidLost) {
  db().Run("Create Table r (id int primary key, v int) ENGINE = InnoDB; Insert Into r Values (1, 0), (2, 0);"
           "Create Table big (id int primary key) ENGINE = InnoDB");
  MYSQL* other = db().OpenConnection();
  ASSERT_NE(other, nullptr);
  engine->SetShowErrors(false);
  // The other transaction has written many rows, so the engine's is undone.
  ASSERT_EQ(mysql_query(other, "Start Transaction"), 0);
  // The recursive query yields 1 to 500. InnoDB weighs transactions by the rows they changed, and
  // these 500 make this one the heavier.
  ASSERT_EQ(mysql_query(other, "Insert Into big With Recursive s(n) As (Select 1 Union All Select n + 1 From s "
                               "Where n < 500) Select n From s"),
            0)
      << mysql_error(other);
  // The locks are now taken crosswise: this connection holds row 1, the engine takes row 2, and
  // then each asks for the other's row.
  ASSERT_EQ(mysql_query(other, "Update r Set v = 1 Where id = 1"), 0);
  ASSERT_TRUE(engine->Begin());
  ASSERT_TRUE(engine->Execute("Update r Set v = 2 Where id = 2"));
  const std::string waits = "Update r Set v = 1 Where id = 2";
  // The statement is sent without waiting for its answer. A plain mysql_query would block here for
  // the lock on row 2, and the engine's next update, on this same thread, would never run.
  ASSERT_EQ(mysql_send_query(other, waits.c_str(), waits.size()), 0);
  // This request closes the circle, and the server undoes the engine's transaction with error
  // 1213.
  EXPECT_FALSE(engine->Execute("Update r Set v = 2 Where id = 1"));
  EXPECT_TRUE(engine->IsTransactionLost());
  EXPECT_GE(engine->GetErrorText().Find("Erreur 1213"), 0) << engine->GetErrorText().GetString();
  EXPECT_GE(engine->GetErrorText().Find("La transaction a été annulée par la base de données"_w), 0);
  // After the loss, statements and Commit are refused until Rollback. Sent now, this insert would
  // be committed on its own, outside any transaction.
  EXPECT_FALSE(engine->Execute("Insert Into r Values (3, 3)"));
  EXPECT_FALSE(engine->Commit());
  EXPECT_TRUE(engine->Rollback());
  // The waiting update got its lock when the engine's transaction was undone. Its answer must be
  // read before the connection can take the Commit.
  EXPECT_EQ(mysql_read_query_result(other), 0) << mysql_error(other);
  ASSERT_EQ(mysql_query(other, "Commit"), 0);
  // Both rows carry the other transaction's 1: the engine's 2 on row 2 was undone, and row 3 was
  // never written.
  EXPECT_EQ(db().Value("Select group_concat(v Order By id) From r"), "1,1");
  // The engine works again.
  EXPECT_TRUE(engine->Execute("Insert Into r Values (4, 4)"));
}
