/*
 * Checks how SQL Server idioms are rewritten for SQLite, first on the text alone and then by
 * running the statements. A select into a # table becomes a Create Temporary Table, the # names
 * get the prefix tmp, and getdate() becomes now(), while quoted texts stay as they are. The
 * rewriting may itself run a drop on the engine, which the trace records.
 */
#include "platform/Clock.h"
#include "tests/sql/sqlite/SqliteFixture.h"

using Sent = std::vector<std::string>;

class SqliteDialectTest : public SqliteTest {
 protected:
  std::string Rewrite(const char* sql) {
    CString s(sql);
    RewriteSqliteDialect(engine.get(), s);
    return s.GetString();
  }
};

TEST_F(SqliteDialectTest, TemporaryTableIdiom) {
  // The clause is overwritten with blanks, not cut out: " into #liste " has 13 characters, so 13
  // blanks are left.
  EXPECT_EQ(Rewrite("select Nom into #liste from Coureur"),
            "Create Temporary Table tmpliste As select Nom" + std::string(13, ' ') + "from Coureur");
  // The drop is run during the rewriting, before the new text is returned.
  EXPECT_EQ(trace->Take(), (Sent{"Drop Table if Exists tmpliste"}));
  EXPECT_EQ(Rewrite("SELECT a, b INTO #t FROM x WHERE c = '#'"),
            "Create Temporary Table tmpt As SELECT a, b" + std::string(9, ' ') + "FROM x WHERE c = '#'");
  EXPECT_EQ(Rewrite("Select * From #liste"), "Select * From tmpliste");
  // The prefix simply replaces the #, so #tmp1 becomes tmptmp1.
  EXPECT_EQ(Rewrite("Insert Into Resultat Select * from #tmp1 "), "Insert Into Resultat Select * from tmptmp1 ");
  // The name ends the text: only what is there is blanked.
  EXPECT_EQ(Rewrite("select a into #t"), "Create Temporary Table tmpt As select a" + std::string(8, ' '));
}

TEST_F(SqliteDialectTest, ClauseBlankedWithoutTableWhenNoSelectBlank) {
  trace->Take();
  // A tab follows the select, so the search for "select" with a blank fails. The clause is blanked
  // all the same, but no table is created or dropped.
  EXPECT_EQ(Rewrite("select\tx into #t from y"), "select\tx" + std::string(9, ' ') + "from y");
  EXPECT_TRUE(trace->Take().empty());
}

TEST_F(SqliteDialectTest, QuotedLiteralsKeepTheirHash) {
  // The doubled quote in 'it''s #2' does not end the text, so its # is still quoted.
  for (const char* sql : {"Update Club Set Nom = 'Club #1' Where Code = 3",
                          "Select * From Club Where Nom = '#1' Or Nom = 'it''s #2'",
                          "Select 'a into #b' From Club", "Select a From Club Where c = '#'"}) {
    EXPECT_EQ(Rewrite(sql), sql);
  }
  EXPECT_EQ(Rewrite("Select Nom into #t From Club Where Nom = 'Club #1'"),
            "Create Temporary Table tmpt As Select Nom" + std::string(9, ' ') + "From Club Where Nom = 'Club #1'");
}

TEST_F(SqliteDialectTest, GetdateOnlyInLowerCaseAndIdempotent) {
  EXPECT_EQ(Rewrite("Select getdate()"), "Select now()");
  EXPECT_EQ(Rewrite("Select GETDATE()"), "Select GETDATE()");
  EXPECT_EQ(Rewrite("Update t Set n = 'getdate', d = getdate()"), "Update t Set n = 'getdate', d = now()");
  std::string once = Rewrite("select Nom into #liste from Coureur where d < getdate()");
  // The first pass leaves no # name and no getdate(), so a second one finds nothing to change.
  EXPECT_EQ(Rewrite(once.c_str()), once);
  EXPECT_EQ(Rewrite("into #x"), "into tmpx");
}

TEST_F(SqliteDialectTest, TemporaryTableRunsOnTheDatabase) {
  TestUser user;
  ASSERT_TRUE(engine->Execute("Create Table Club (Nom text)"));
  ASSERT_TRUE(engine->Execute("Insert Into Club Values ('Club #1')"));
  ASSERT_TRUE(engine->Execute("Select Nom Into #copie From Club"));
  ASSERT_TRUE(engine->Execute("Select Nom Into #copie From Club"));  // dropped first
  EXPECT_EQ(Value("Select Nom From #copie"), "Club #1");
  // A select inside a quoted text is not the clause's select.
  ASSERT_TRUE(engine->Execute("select Nom, 'A select B' as Quoi into #u from Club"));
  EXPECT_EQ(Value("Select Quoi From #u"), "A select B");
}

TEST_F(SqliteDialectTest, GetdateRunsAndGivesThePlatformClock) {
  // The clock is held at this moment, so the inserted time equals the one in the query and the <=
  // condition holds.
  Clock::VirtualTimeScope at(2027, 1, 14, 9, 30, 5);
  TestUser user;
  ASSERT_TRUE(engine->Execute("Create Table Passage (Nom text, Quand datetime)"));
  ASSERT_TRUE(engine->Execute("Insert Into Passage Values ('getdate()', getdate())"));
  CSqlRecord r;
  r.AddField(new CSqlField(new CSqlText, "Nom"));
  r.AddField(new CSqlField(new CSqlDatetime, "Quand"));
  ASSERT_TRUE(engine->Select("Select Nom, Quand From Passage Where Quand <= getdate()", &r));
  EXPECT_EQ(r.GetStringAt(0), "getdate()");
  auto* quand = static_cast<CSqlDatetime*>(r.GetValueAt(1));
  EXPECT_EQ(quand->GetYear(), 2027);
  EXPECT_EQ(quand->GetDay(), 14);
  EXPECT_EQ(quand->GetMinute(), 30);
  EXPECT_EQ(quand->GetSecond(), 5);
  // Under its own name too, where a statement is not rewritten, and on a
  // host's own handle.
  Raw("Insert Into Passage Values ('brut', getdate())");
  // Both rows carry the same held time, the one written through now() and the one written through
  // getdate().
  EXPECT_EQ(Value("Select count(*) From Passage Where Quand = getdate()"), "2");
  sqlite3* host = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &host), SQLITE_OK);
  {
    // The block ends the engine before the handle is closed; an attached handle stays with the
    // host, which closes it itself.
    CSqlSqlite attached("SQLite");
    attached.AttachHandle(host);
    CSqlRecord one;
    one.AddField(new CSqlField(new CSqlDatetime, "d"));
    ASSERT_TRUE(attached.Select("Select getdate()", &one));
    EXPECT_EQ(static_cast<CSqlDatetime*>(one.GetValueAt(0))->GetHour(), 9);
  }
  sqlite3_close(host);
}
