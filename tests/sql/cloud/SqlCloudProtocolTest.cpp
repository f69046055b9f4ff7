// The request that the cloud engine sends and the reading of the replies.
#include "tests/sql/cloud/CloudFixture.h"

// The bar opens and closes each token, so it must itself be escaped for the reversal to be
// unambiguous. In the text made of two bars, OR and a bar, each bar becomes a token and the
// letters between them stay plain. Bytes of UTF-8 letters pass unchanged.
TEST(CloudEscape, EveryByteOfTheTableBecomesItsTokenAndTheServiceReversesIt) {
  struct Case {
    const char* text;
    const char* sent;
  } cases[] = {
      {"a|b", "a|OR|b"},
      {"a-b+c", "a|MI|b|PL|c"},
      {"x?y&z", "x|QU|y|AND|z"},
      {"#t", "|DI|t"},
      {"a='x'", "a|EQ||SQ|x|SQ|"},
      {"\"q\"", "|DQ|q|DQ|"},
      {"||OR|", "|OR||OR|OR|OR|"},
      {"\xC3\xA9", "\xC3\xA9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeSqlText(c.text), c.sent) << c.text;
    EXPECT_EQ(LoopbackCloudService::Unescape(c.sent), c.text) << c.sent;
  }
}

TEST_F(CloudEngineTest, ABatchTravelsInOneRequestWithItsCommandsInOrder) {
  db().Run("Create Table t (a varchar(10), n int); Insert Into t Values ('x', 1), ('y', 2)");
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlVarChar(10), "a"));
  record.AddField(new CSqlField(new CSqlLong, "n"));

  // Until EndBatch the calls just queue their command, and true means queued, not executed. The
  // record is filled when the reply is read, so it must outlive the batch.
  engine->BeginBatch();
  EXPECT_TRUE(engine->Execute("Delete From t Where a='x'"));
  EXPECT_TRUE(engine->Select("Select a, n From t", &record));
  EXPECT_EQ(service().RequestCount(), 0u);
  EXPECT_TRUE(record.IsNullAt(-1));
  EXPECT_TRUE(engine->EndBatch());

  auto requests = service().Requests();
  ASSERT_EQ(requests.size(), 1u);
  const CloudRequest& r = requests[0];
  EXPECT_EQ(r.path, "/adv/cloudKLE/cloudMain.php");
  EXPECT_EQ(r.userAgent, "Mozilla/4.0 (compatible; )");
  EXPECT_EQ(r.FieldNames(), (std::vector<std::string>{"session", "cmd1", "cmd2"}));
  EXPECT_EQ(r.Field("session"), "0");
  // The number before the first bar is the kind of command: 1 for a statement, 2 for a select into
  // a record. That bar is sent as it is; escaping applies to the SQL after it.
  EXPECT_EQ(r.Field("cmd1"), "1|Delete From t Where a|EQ||SQ|x|SQ|");
  EXPECT_EQ(r.Field("cmd2"), "2|Select a, n From t");
  // The row y is left because the delete, queued first, also ran first.
  EXPECT_EQ(record.GetStringAt(0), "y");
  EXPECT_EQ(record.GetValueAt(1)->GetLong(), 2);
  EXPECT_EQ(db().Value("Select count(*) From t"), "1");
}

TEST_F(CloudEngineTest, AccentsTravelAsUtf8AndComeBackAsTheSameWindows1252Text) {
  db().Run("Create Table p (nom varchar(40))");
  // Letters beyond the Latin-1 half of Windows-1252 too.
  const CString name = "Émile Œuvre Šárka 5€ “x”"_w;
  ASSERT_TRUE(engine->Execute("Insert Into p Values ('" + name + "')"));
  // Each letter is converted from its one Windows-1252 byte: the capital E acute goes from C9 to
  // C3 89, the euro sign from 80 to E2 82 AC. The quotes of the statement become tokens while the
  // letters travel as they are.
  EXPECT_EQ(LastField("cmd1"), "1|Insert Into p Values (|SQ|\xC3\x89mile \xC5\x92uvre \xC5\xA0\xC3\xA1rka 5"
                               "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D|SQ|)");
  // Stored by the server as the same letters (its latin1 is Windows-1252).
  EXPECT_EQ(db().Value("Select nom From p"), name.str());

  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlVarChar(40), "nom"));
  ASSERT_TRUE(engine->Select("Select nom From p", &record));
  EXPECT_EQ(record.GetStringAt(0), name);
}

TEST_F(CloudEngineTest, BackslashesInTextsAreKeptAsTheyAre) {
  db().Run("Create Table f (chemin varchar(40))");
  // The text ends with a backslash right before its closing quote. By default MySQL reads that
  // pair as an escaped quote, which would leave the literal open, so the backslash has to reach
  // the server as plain data.
  ASSERT_TRUE(engine->Execute("Insert Into f Values ('C:\\Ski\\')"));
  EXPECT_EQ(db().Value("Select chemin From f"), "C:\\Ski\\");
}

TEST_F(CloudEngineTest, ASelectIntoATemporaryTableOutsideABatchSendsTwoRequests) {
  db().Run("Create Table r (code int); Insert Into r Values (1), (2), (3)");
  ASSERT_TRUE(engine->Execute("Select * Into #tmp1 From r Where code > 1"));
  auto requests = service().Requests();
  // The drop and the creation go out one after the other, each as cmd1 of its own request. The
  // drop comes first so that a table left by an earlier use of the same name does not make the
  // creation fail.
  ASSERT_EQ(requests.size(), 2u);
  // The mark # is replaced by the prefix tmp, so #tmp1 becomes tmptmp1 on the server.
  EXPECT_EQ(LoopbackCloudService::Unescape(requests[0].Field("cmd1")), "1|Drop Temporary Table if Exists tmptmp1");
  EXPECT_EQ(requests[0].Field("cmd2"), "");
  EXPECT_NE(LoopbackCloudService::Unescape(requests[1].Field("cmd1")).find("Create Temporary Table tmptmp1"),
            std::string::npos);

  // The session's connection keeps the temporary table for later requests.
  CSqlRecord count;
  count.AddField(new CSqlField(new CSqlLong, "n"));
  // The select has to rewrite the name in the same way to reach that table, which holds the codes
  // 2 and 3.
  ASSERT_TRUE(engine->Select("Select count(*) From #tmp1", &count));
  EXPECT_EQ(count.GetValueAt(0)->GetLong(), 2);
}

TEST_F(CloudEngineTest, ABulkInsertSendsStatementsOf25Rows) {
  db().Run("Create Table b (id int auto_increment primary key, n int)");
  CSqlTable table("b");
  CSqlField* id = new CSqlField(new CSqlLong, "id");
  // An auto-increment column that is null in all the rows is left out of the column list, and the
  // database numbers the rows.
  id->SetFlags(id->GetFlags() | SqlFieldAutoIncrement);
  table.AddColumn(id);
  table.AddColumn(new CSqlField(new CSqlLong, "n"));
  for (int i = 0; i < 60; ++i) {
    table.GetRecord().SetNullAt(0);
    table.GetRecord().GetValueAt(1)->Set(static_cast<int32_t>(i));
    // The table's own record serves as a staging row: its values are set, then AddRow copies them
    // in at the given index, here the end.
    table.AddRow(nullptr, table.GetNbRows());
  }
  ASSERT_TRUE(engine->InsertAll(&table));
  auto requests = service().Requests();
  ASSERT_EQ(requests.size(), 3u);
  std::vector<size_t> rows;
  for (const auto& r : requests) {
    const std::string sql = LoopbackCloudService::Unescape(r.Field("cmd1"));
    // The first row holds 0 and the next statements begin with rows 25 and 50, so this prefix must
    // match the first request and no other. That also shows that the rows keep their order.
    EXPECT_EQ(sql.rfind("1|Insert Into b (n)  VALUES (0", 0) == 0, &r == &requests[0]) << sql;
    // The values are plain numbers, so an opening parenthesis can come just from the column list
    // or from a row.
    rows.push_back(std::count(sql.begin(), sql.end(), '('));
  }
  // One parenthesis for the column list, one per row.
  EXPECT_EQ(rows, (std::vector<size_t>{26, 26, 11}));
  EXPECT_EQ(db().Value("Select count(*) From b"), "60");

  // In a batch the three statements share the one request.
  service().ClearRequests();
  engine->BeginBatch();
  EXPECT_TRUE(engine->InsertAll(&table));
  EXPECT_TRUE(engine->EndBatch());
  requests = service().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].FieldNames(), (std::vector<std::string>{"session", "cmd1", "cmd2", "cmd3"}));
  // No key is sent, so the same 60 rows are added a second time instead of clashing with the first
  // ones.
  EXPECT_EQ(db().Value("Select count(*) From b"), "120");
}

TEST_F(CloudEngineTest, InsertAllKeepsAFilledColumnWhenAnyRowHoldsAValue) {
  db().Run("Create Table k (id int auto_increment primary key, n int)");
  CSqlTable table("k");
  CSqlField* id = new CSqlField(new CSqlLong, "id");
  id->SetFlags(id->GetFlags() | SqlFieldAutoIncrement);
  table.AddColumn(id);
  table.AddColumn(new CSqlField(new CSqlLong, "n"));
  // The first row leaves the key to the database, the second gives it.
  table.GetRecord().SetNullAt(0);
  table.GetRecord().GetValueAt(1)->Set(int32_t{1});
  // The table has fewer than nine rows, and an index past the end appends.
  table.AddRow(nullptr, 9);
  table.GetRecord().GetValueAt(0)->Set(int32_t{50});
  table.GetRecord().GetValueAt(1)->Set(int32_t{2});
  table.AddRow(nullptr, 9);
  ASSERT_TRUE(engine->InsertAll(&table));
  // One filled key is enough to keep the column for the whole statement. The row without a key
  // then needs DEFAULT in its place, which the database turns into 1.
  EXPECT_EQ(LoopbackCloudService::Unescape(LastField("cmd1")),
            "1|Insert Into k (id,n)  VALUES (DEFAULT,1),(50,2)");
  EXPECT_EQ(db().Value("Select group_concat(id order by n) From k"), "1,50");
}

TEST_F(CloudEngineTest, SaveReplacesTheRowOfItsKeyInsteadOfAddingOne) {
  db().Run("Create Table s (id int auto_increment primary key, nom varchar(20))");
  CSqlBase base;
  engine->ReadSchema(&base, nullptr, "");
  CSqlTable* table = base.GetTable("s");
  ASSERT_NE(table, nullptr);
  table->GetRecord().SetNullAll();
  table->GetRecord().SetString("nom", "Dupont");
  // Row -1 stands for the table's own record, since no row was added to the table. Its key is null
  // and is left out of the statement, so the database gives the number.
  ASSERT_TRUE(engine->Save(table, -1));
  EXPECT_EQ(LoopbackCloudService::Unescape(LastField("cmd1")),
            "1|Replace Into s (nom)  VALUES ('Dupont')");
  const int id = engine->GetAutoincrement();
  EXPECT_EQ(id, 1);

  // The new key is not relied on to be in the record: it is written back by hand, and with it
  // Replace finds the existing row.
  table->GetRecord().GetValueAt(0)->Set(static_cast<int32_t>(id));
  table->GetRecord().SetString("nom", "Durand");
  ASSERT_TRUE(engine->Save(table, -1));
  // The second identical save shows that repeating it still leaves one row.
  ASSERT_TRUE(engine->Save(table, -1));
  EXPECT_EQ(db().Value("Select count(*) From s"), "1");
  EXPECT_EQ(db().Value("Select nom From s"), "Durand");
}

TEST_F(CloudEngineTest, Type1RepliesGiveTheLastAutoIncrement) {
  db().Run("Create Table a (id int auto_increment primary key, n int)");
  engine->BeginBatch();
  for (int i = 0; i < 3; ++i) engine->Execute("Insert Into a (n) Values (7)");
  ASSERT_TRUE(engine->EndBatch());
  // The three inserts get 1, 2 and 3, and the value kept is that of the last reply in the batch.
  EXPECT_EQ(engine->GetAutoincrement(), 3);

  service().QueueCannedReply(R"([{"return":0}])");
  EXPECT_TRUE(engine->Execute("Update a Set n = 8"));
  // A reply without a number resets the value to -1, so the 3 of the earlier batch cannot be taken
  // for the key of this statement.
  EXPECT_EQ(engine->GetAutoincrement(), -1);
}

TEST_F(CloudEngineTest, Type2NullsFollowTheNullableFlag) {
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong, "n"));
  record.AddField(Nullable(new CSqlField(new CSqlChar(10), "a")));
  record.AddField(new CSqlField(new CSqlChar(10), "b"));
  // The same empty text arrives for both text fields: it means null for the nullable one and an
  // empty text for the other. This differs from a plain Set, where an empty text makes a CSqlChar
  // null.
  service().QueueCannedReply(R"([{"return":0,"record":["12","",""]}])");
  ASSERT_TRUE(engine->Select("Select 1", &record));
  EXPECT_EQ(record.GetValueAt(0)->GetLong(), 12);
  EXPECT_TRUE(record.IsNullAt(1));
  EXPECT_FALSE(record.IsNullAt(2));
  EXPECT_EQ(record.GetStringAt(2), "");

  // No row: success and an all-null record.
  db().Run("Create Table e (n int)");
  // The record still holds values from the select before, so a result without rows has to clear
  // them.
  ASSERT_TRUE(engine->Select("Select n, n, n From e", &record));
  EXPECT_TRUE(record.IsNullAt(-1));
}

TEST_F(CloudEngineTest, AType3RowLimitCountsTheRowsTheTableHeldBefore) {
  db().Run("Create Table m (n int)");
  for (int i = 0; i < 25; ++i) db().Run("Insert Into m Values (" + std::to_string(i) + ")");
  CSqlTable table;
  table.AddColumn(new CSqlField(new CSqlLong, "n"));
  // The flag true replaces the rows of the table, and the limit keeps the first 10 of the 25 that
  // the query gives.
  EXPECT_EQ(engine->SelectInto(&table, "Select n From m Order By n", true, 10), 10);
  EXPECT_EQ(table.GetNbRows(), 10);

  table.RemoveAllRows();
  for (int i = 0; i < 4; ++i) table.AddRow(nullptr, 9);
  // With false the four rows stay and count toward the limit, so 6 are read. The result is 10, the
  // rows now in the table and not the number added.
  EXPECT_EQ(engine->SelectInto(&table, "Select n From m Order By n", false, 10), 10);
  EXPECT_EQ(table.GetNbRows(), 10);

  service().ClearRequests();
  EXPECT_EQ(engine->SelectInto(&table, "Select n From m", true, 0), 0);
  // A limit of 0 can bring no row, so the call returns without reaching the service.
  EXPECT_EQ(service().RequestCount(), 0u);
  engine->BeginBatch();
  // In a batch the count is not known yet and the call returns -1, which is no failure here. The
  // limit of -1 sets no bound: after EndBatch all 25 rows have replaced the earlier 10.
  EXPECT_EQ(engine->SelectInto(&table, "Select n From m", true, -1), -1);
  EXPECT_TRUE(engine->EndBatch());
  EXPECT_EQ(table.GetNbRows(), 25);
}

TEST_F(CloudEngineTest, AFailedCommandFailsTheSendButTheOthersAreStillRead) {
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong, "n"));
  engine->BeginBatch();
  engine->Execute("Update nowhere Set n = 1");
  engine->Select("Select 5", &record);
  // The result covers the batch as a whole. False does not mean that nothing was done, as the
  // value read from the second command shows.
  EXPECT_FALSE(engine->EndBatch());
  EXPECT_EQ(record.GetValueAt(0)->GetLong(), 5);
  // The service's message is kept in the error text, not shown.
  EXPECT_NE(engine->GetErrorText().Find("CSqlCloud::SendCommands\n"), -1);
  EXPECT_NE(engine->GetErrorText().Find("nowhere"), -1);

  // A command succeeds when its return is present and zero. Either reply here fails, yet its
  // record part is still read, so a caller must not take a filled record as a sign of success.
  for (const char* reply : {R"([{"record":["1"]}])", R"([{"return":1,"record":["1"]}])"}) {
    record.SetNullAll();
    service().QueueCannedReply(reply);
    EXPECT_FALSE(engine->Select("Select 1", &record)) << reply;
    EXPECT_EQ(record.GetValueAt(0)->GetLong(), 1) << reply;
  }
}

TEST_F(CloudEngineTest, AShortReplyFailsTheCommandsItDoesNotAnswer) {
  CSqlRecord first, second;
  first.AddField(new CSqlField(new CSqlLong, "n"));
  second.AddField(new CSqlField(new CSqlLong, "n"));
  // The value 77 is a marker: it shows whether a command without an answer wrote to its record or
  // set it to null.
  second.GetValueAt(0)->Set(int32_t{77});
  // One reply object stands against two commands. Replies are matched to commands by position, so
  // the second command is the one left unanswered.
  service().QueueCannedReply(R"([{"return":0,"record":["3"]}])");
  engine->BeginBatch();
  engine->Select("Select 3", &first);
  engine->Select("Select 4", &second);
  EXPECT_FALSE(engine->EndBatch());
  EXPECT_EQ(first.GetValueAt(0)->GetLong(), 3);
  EXPECT_EQ(second.GetValueAt(0)->GetLong(), 77);  // untouched

  // The second element is a number and not an object, which counts as no answer to that command.
  service().QueueCannedReply(R"([{"return":0}, 7])");
  engine->BeginBatch();
  engine->Execute("Select 1");
  engine->Select("Select 4", &second);
  EXPECT_FALSE(engine->EndBatch());
  EXPECT_EQ(second.GetValueAt(0)->GetLong(), 77);
}

TEST_F(CloudEngineTest, ABodyThatIsNotJsonChangesNothing) {
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong, "n"));
  record.GetValueAt(0)->Set(int32_t{9});
  // The last body is valid JSON, but an object where an array of replies is expected, so it is
  // refused like the other two.
  for (const char* body : {"", "<html>erreur</html>", R"({"return":0})"}) {
    service().QueueCannedReply(body);
    EXPECT_FALSE(engine->Select("Select 1", &record)) << body;
    EXPECT_EQ(record.GetValueAt(0)->GetLong(), 9) << body;
    // A bad reply does not end the session, so the engine can go on sending.
    EXPECT_EQ(engine->GetSession(), 0);
  }
}

TEST_F(CloudEngineTest, SelectTableBuildsItsColumnsFromTheReplyAndFailsAsAFailure) {
  db().Run("Create Table c (id int, petit smallint, nom varchar(20), code char(3), "
           "prix double, jour date, moment datetime, total bigint)");
  db().Run("Insert Into c Values (1, 2, 'Ana', 'ABC', 1.5, '2026-01-31', '2026-01-31 10:11:12', 9)");
  // The caller owns the returned table, hence the smart pointer.
  std::unique_ptr<CSqlTable> table(engine->SelectTable("Select * From c"));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetNbColumns(), 8);
  const char* types[] = {"long", "short", "varchar", "char", "double", "date", "datetime", "long"};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(table->GetTypeNameAt(c), types[c]) << c;
  // The size comes from the length in the reply: varchar(20) gives 20 characters and the
  // terminator.
  EXPECT_EQ(table->GetColumn(2)->GetValue()->GetSize(), 21);
  ASSERT_EQ(table->GetNbRows(), 1);
  EXPECT_EQ(table->GetString("nom", 0), "Ana");
  EXPECT_EQ(table->GetLong("total", 0), 9);

  // A failure is not a result without rows.
  EXPECT_EQ(engine->SelectTable("Select * From nowhere"), nullptr);

  // "fields" without "table": no columns.
  service().QueueCannedReply(R"([{"return":0,"fields":[{"name":"x","type":3,"length":11}]}])");
  table.reset(engine->SelectTable("Select 1"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetNbColumns(), 0);
}

TEST_F(CloudEngineTest, CursorsWalkTheWholeResultAndEndWithNull) {
  db().Run("Create Table w (n int, nom varchar(10)); Insert Into w Values (1, 'un'), (2, 'deux')");
  CSqlRecord record;
  // The record starts without fields, and opening the cursor builds them from the columns of the
  // result.
  const int cursor = engine->OpenCursorRecord("Select n, nom From w Order By n", &record);
  ASSERT_GT(cursor, 0);
  ASSERT_EQ(record.GetFieldCount(), 2);
  EXPECT_EQ(record.GetField(1)->GetName(), "nom");
  ASSERT_NE(engine->Foreach(cursor), nullptr);
  EXPECT_EQ(record.GetStringAt(1), "un");
  ASSERT_NE(engine->Foreach(cursor), nullptr);
  EXPECT_EQ(record.GetValueAt(0)->GetLong(), 2);
  EXPECT_EQ(engine->Foreach(cursor), nullptr);
  // Asking again after the end is allowed and still gives null.
  EXPECT_EQ(engine->Foreach(cursor), nullptr);
  // Reaching the end does not close the cursor; it stays counted until CloseCursor, which returns
  // false for a number already closed.
  EXPECT_EQ(engine->GetCursorCount(), 1);
  EXPECT_TRUE(engine->CloseCursor(cursor));
  EXPECT_FALSE(engine->CloseCursor(cursor));

  CSqlRecord fixed;
  fixed.AddField(new CSqlField(new CSqlLong, "n"));
  // This variant fills the fields that the caller has prepared instead of building them.
  const int next = engine->OpenCursor("Select n From w Order By n Desc", &fixed);
  // Numbers go on rising after a close, so an old number does not come to mean a new cursor.
  EXPECT_EQ(next, cursor + 1);
  ASSERT_NE(engine->Foreach(next), nullptr);
  EXPECT_EQ(fixed.GetValueAt(0)->GetLong(), 2);
  EXPECT_EQ(engine->OpenCursor("Select n From nowhere", &fixed), -1);
}

TEST_F(CloudEngineTest, ACursorInsideABatchSendsTheQueuedCommandsFirst) {
  db().Run("Create Table q (n int)");
  engine->BeginBatch();
  engine->Execute("Insert Into q Values (1)");
  engine->Execute("Insert Into q Values (2)");
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong, "n"));
  // A cursor has to give its result at once, so it cannot wait in the queue. It leaves as cmd3
  // behind the two inserts, in one request, and therefore counts their 2 rows.
  const int cursor = engine->OpenCursor("Select count(*) From q", &record);
  ASSERT_GT(cursor, 0);
  ASSERT_NE(engine->Foreach(cursor), nullptr);
  EXPECT_EQ(record.GetValueAt(0)->GetLong(), 2);
  // The batch is still open after the cursor, so this insert is queued again and leaves with
  // EndBatch as the second request.
  engine->Execute("Insert Into q Values (3)");
  EXPECT_TRUE(engine->EndBatch());
  EXPECT_EQ(db().Value("Select count(*) From q"), "3");
  auto requests = service().Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].FieldNames(), (std::vector<std::string>{"session", "cmd1", "cmd2", "cmd3"}));
  EXPECT_EQ(requests[1].FieldNames(), (std::vector<std::string>{"session", "cmd1"}));
}

TEST_F(CloudEngineTest, TheSchemaReplyGivesTheClassesFlagsAndKeys) {
  // Four columns are declared int(11) without auto-increment, yet they get three type names: long,
  // chrono and clt. The class thus depends on the column's name as well as on its SQL type.
  db().Run("Create Table Resultat (Code_coureur varchar(12) not null, Code_evenement int(11) not null, "
           "Tps_chrono int(11), Heure_depart int(11), Cltc int(11), Rang bigint(20) default 7, "
           "Dossard smallint(6), Flag tinyint(4), Prix decimal(10,2), Nom text, Id int auto_increment, "
           "Jour date, Primary Key (Code_coureur, Code_evenement), Key (Id))");
  db().Run("Create Table Autre (x double)");
  CSqlBase base;
  TestUser user;
  // The decimal type has no class here: the user is told and the column is dropped, which leaves
  // 11 of the 12 declared. Columns after it therefore move down one index, so Nom is at 8 and Id
  // at 9.
  user.Expect(IDOK, "Table Resultat Colonne Prix Type decimal(10,2) non pris en compte !  / Cloud : GetBase");
  EXPECT_EQ(engine->ReadSchema(&base, nullptr, ""), &base);
  ASSERT_EQ(base.GetSize(), 2);
  CSqlTable* t = base.GetTable("Resultat");
  ASSERT_NE(t, nullptr);
  struct Column {
    const char* name;
    const char* type;
  } expected[] = {{"Code_coureur", "varchar"}, {"Code_evenement", "long"}, {"Tps_chrono", "chrono"},
                  {"Heure_depart", "chrono"},  {"Cltc", "clt"},            {"Rang", "long"},
                  {"Dossard", "short"},        {"Flag", "short"},          {"Nom", "string"},
                  {"Id", "long"},              {"Jour", "date"}};
  ASSERT_EQ(t->GetNbColumns(), 11);
  for (int c = 0; c < 11; ++c) {
    EXPECT_EQ(t->GetColumnNameAt(c), expected[c].name);
    EXPECT_EQ(t->GetTypeNameAt(c), expected[c].type) << expected[c].name;
  }
  // Both columns give the type name chrono, so the runtime class is what tells the start time's
  // class from that of an elapsed time.
  EXPECT_EQ(CString(t->GetColumn(2)->GetValue()->GetRuntimeClass()->m_lpszClassName), "CSqlChrono");
  EXPECT_EQ(CString(t->GetColumn(3)->GetValue()->GetRuntimeClass()->m_lpszClassName), "CSqlChronoOk0");
  EXPECT_TRUE(t->GetColumn(0)->HasFlag(SqlFieldPrimaryKey));
  EXPECT_FALSE(t->GetColumn(0)->HasFlag(SqlFieldNullable));
  EXPECT_TRUE(t->GetColumn(2)->HasFlag(SqlFieldNullable));
  EXPECT_TRUE(t->GetColumn(9)->HasFlag(SqlFieldAutoIncrement));
  EXPECT_EQ(t->GetColumn(5)->GetDefaultValue(), "7");
  // A column without a default gives an empty text.
  EXPECT_EQ(t->GetColumn(2)->GetDefaultValue(), "");
  EXPECT_EQ(t->KeyColumnNames(), "Code_coureur, Code_evenement");

  // With a pattern: that table only, and no keys set.
  CSqlBase one;
  engine->ReadSchema(&one, nullptr, "Autre");
  ASSERT_EQ(one.GetSize(), 1);
  EXPECT_EQ(one.GetTableAt(0)->GetName(), "Autre");
  // Command kind 5 asks for the schema, and the pattern follows the bar.
  EXPECT_EQ(LastField("cmd1"), "5|Autre");
}

TEST_F(CloudEngineTest, TheSharedStatementsAreThoseOfTheServicesMySql) {
  CSqlTable table("Club");
  CSqlField* code = new CSqlField(new CSqlLong, "Code");
  code->SetFlags(code->GetFlags() | SqlFieldPrimaryKey);
  table.AddColumn(code);
  table.AddColumn(Nullable(new CSqlField(new CSqlVarChar(20), "Nom")));
  // The key is taken from the flags of the columns, so they must be flagged and added before this
  // call.
  table.SetKeyColumnsFromFlags();
  const CString create = engine->CreateTable(&table);
  // The ending has 18 characters, counting its last blank.
  EXPECT_EQ(create.Right(18), ") ENGINE = InnoDB ");
  ASSERT_TRUE(engine->Execute(create));

  for (int i = 1; i <= 3; ++i) {
    table.GetRecord().GetValueAt(0)->Set(static_cast<int32_t>(i));
    table.GetRecord().SetString("Nom", "C");
    table.AddRow(nullptr, 9);
  }
  service().ClearRequests();
  ASSERT_TRUE(engine->SaveAll(&table));
  ASSERT_EQ(service().RequestCount(), 1u);
  EXPECT_EQ(LoopbackCloudService::Unescape(LastField("cmd1")),
            "1|Replace Into Club (Code,Nom)  VALUES (1,'C'),(2,'C'),(3,'C')");
  // The keys 1 to 3 exist already, so the second save replaces the rows and the count stays 3.
  ASSERT_TRUE(engine->SaveAll(&table));
  EXPECT_EQ(db().Value("Select count(*) From Club"), "3");

  EXPECT_TRUE(engine->SetAutoincrement("Club", 10));
  EXPECT_EQ(LoopbackCloudService::Unescape(LastField("cmd1")), "1|Alter Table Club AUTO_INCREMENT = 10");
  EXPECT_TRUE(engine->Truncate("Club"));
  EXPECT_EQ(db().Value("Select count(*) From Club"), "0");
  EXPECT_EQ(engine->Version().str(), db().Value("Select VERSION()"));

  // Transactions, flushes and scroll cursors send nothing; no transaction
  // opens, and nothing can be rolled back.
  service().ClearRequests();
  // Begin returns false because no transaction opens, while Commit returns true because each
  // statement already stands. A caller cannot count on Rollback to undo what it has sent.
  EXPECT_FALSE(engine->Begin());
  EXPECT_TRUE(engine->Commit());
  EXPECT_FALSE(engine->Rollback());
  EXPECT_TRUE(engine->FlushTables());
  EXPECT_EQ(engine->GetTransactionCount(), 0);
  // A scroll cursor is refused with -1, the same value that OpenCursor gives on failure.
  EXPECT_EQ(engine->OpenScrollCursor("Select 1", &table.GetRecord(), 10), -1);
  EXPECT_EQ(service().RequestCount(), 0u);
}
