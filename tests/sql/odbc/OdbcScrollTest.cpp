// Scroll cursors through the driver manager and MariaDB's ODBC driver:
// rowsets, moves inside and between them, positioned writes.
#include <string>
#include <vector>

#include "sql/SqlValues.h"
#include "tests/sql/odbc/OdbcStandIn.h"
#include "tests/support/TestSupport.h"

namespace {

class OdbcScrollTest : public OdbcTest {
 protected:
  void SetUp() override {
    OdbcTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string rows;
    for (int i = 1; i <= 25; ++i) rows += (i > 1 ? "," : "") + ("(" + std::to_string(i) + ", 'n" + std::to_string(i) + "')");
    db().Run("Create Table t (id int primary key, nom varchar(20)) ENGINE = InnoDB; Insert Into t Values " + rows);
    record.AddField(new CSqlField(new CSqlLong(), "id"));
    record.AddField(new CSqlField(new CSqlVarChar(20), "nom"));
  }
  int Id(CSqlRecord* r) { return r ? r->GetLong("id") : -1; }
  CSqlRecord record;
};

TEST_F(OdbcScrollTest, WalksRowsetsForwardAndBack) {
  const int c = engine->OpenScrollCursor("Select id, nom From t Order By id", &record, 10);
  ASSERT_GT(c, 0);
  std::vector<int> seen;
  while (CSqlRecord* r = engine->Fetch(c, 1, 0)) seen.push_back(Id(r));
  ASSERT_EQ(seen.size(), 25u);
  EXPECT_EQ(seen.front(), 1);
  EXPECT_EQ(seen.back(), 25);

  EXPECT_EQ(Id(engine->Fetch(c, 3, 0)), 1);
  EXPECT_EQ(record.GetString("nom"), "n1");
  for (int i = 2; i <= 11; ++i) EXPECT_EQ(Id(engine->Fetch(c, 1, 0)), i);
  // Back from the first row of the second rowset: the previous rowset, on
  // its last row.
  EXPECT_EQ(Id(engine->Fetch(c, 2, 0)), 10);
  EXPECT_EQ(Id(engine->Fetch(c, 2, 0)), 9);
  EXPECT_EQ(Id(engine->Fetch(c, 4, 0)), 25);
  EXPECT_EQ(Id(engine->Fetch(c, 7, 5)), 5);  // the asked row
  EXPECT_EQ(Id(engine->Fetch(c, 1, 0)), 6);
  EXPECT_EQ(Id(engine->Fetch(c, 5, 0)), 6);  // the same rowset again, current row kept
  EXPECT_TRUE(engine->CloseScrollCursor(c));
  EXPECT_FALSE(engine->CloseScrollCursor(c));
  EXPECT_EQ(engine->Fetch(c, 1, 0), nullptr);
}

// MariaDB's driver answers no data to a last rowset larger than the result;
// SQLite's ODBC driver gives the rows, as ODBC has it.
TEST(OdbcScrollSqlite, LastOfAShortResultAndAnUnknownFetchType) {
  MariaDbSettings settings;
  NIVALO_REQUIRE_MARIADB(settings);
  TempDir dir;
  OdbcHostConnection host = OdbcHostConnection::Sqlite(settings, dir.file("base.db"));
  ASSERT_TRUE(host.ok()) << host.error();
  CSqlOdbcMariaDb engine;
  engine.Attach(host.environment(), host.connection());
  ASSERT_TRUE(engine.Execute("Create Table t (id int primary key, nom varchar(20))"));
  ASSERT_TRUE(engine.Execute("Insert Into t Values (1, 'n1'), (2, 'n2'), (3, 'n3')"));
  CSqlRecord record;
  record.AddField(new CSqlField(new CSqlLong(), "id"));
  record.AddField(new CSqlField(new CSqlVarChar(20), "nom"));
  const int c = engine.OpenScrollCursor("Select id, nom From t Order By id", &record, 10);
  ASSERT_GT(c, 0) << engine.GetErrorText().GetString();
  ASSERT_NE(engine.Fetch(c, 4, 0), nullptr) << engine.GetErrorText().GetString();
  EXPECT_EQ(record.GetLong("id"), 3);
  EXPECT_EQ(record.GetString("nom"), "n3");
  TestUser user;
  user.Expect(IDOK, "Param\xE8tre fetchType non pris en compte ");
  EXPECT_EQ(engine.Fetch(c, 9, 0), nullptr);
  // The statement is gone: only closing is left.
  EXPECT_EQ(engine.Fetch(c, 3, 0), nullptr);
  EXPECT_TRUE(engine.CloseScrollCursor(c));
}

TEST_F(OdbcScrollTest, PositionedWritesNeedACurrentRow) {
  const int c = engine->OpenScrollCursor("Select id, nom From t Order By id", &record, 10);
  ASSERT_GT(c, 0);
  // No row fetched yet: nothing may reach the whole rowset.
  record.SetString("nom", "tous");
  EXPECT_FALSE(engine->ScrollUpdate(c));
  EXPECT_FALSE(engine->ScrollDelete(c));
  EXPECT_FALSE(engine->ScrollRefresh(c));
  EXPECT_EQ(OtherValue("Select Count(*) From t Where nom = 'tous'"), "0");

  ASSERT_EQ(Id(engine->Fetch(c, 3, 0)), 1);
  ASSERT_EQ(Id(engine->Fetch(c, 1, 0)), 2);
  record.SetString("nom", "deux");
  EXPECT_TRUE(engine->ScrollUpdate(c)) << engine->GetErrorText().GetString();
  EXPECT_EQ(OtherValue("Select nom From t Where id = 2"), "deux");
  EXPECT_EQ(OtherValue("Select Count(*) From t Where nom = 'deux'"), "1");

  ASSERT_EQ(Id(engine->Fetch(c, 1, 0)), 3);
  EXPECT_TRUE(engine->ScrollDelete(c)) << engine->GetErrorText().GetString();
  EXPECT_EQ(OtherValue("Select Count(*) From t Where id = 3"), "0");
}

// A growing text changes its buffer between the fetches and the writes:
// the rowset slots are read and written within their own size.
TEST_F(OdbcScrollTest, GrowingTextsStayInsideTheirSlots) {
  CSqlRecord texts;
  texts.AddField(new CSqlField(new CSqlLong(), "id"));
  texts.AddField(new CSqlField(new CSqlText(20), "nom"));
  const int c = engine->OpenScrollCursor("Select id, nom From t Order By id", &texts, 10);
  ASSERT_GT(c, 0);
  ASSERT_EQ(Id(engine->Fetch(c, 3, 0)), 1);
  texts.SetString("nom", "");  // a buffer of one character
  ASSERT_EQ(Id(engine->Fetch(c, 1, 0)), 2);
  EXPECT_EQ(texts.GetString("nom"), "n2");

  texts.SetString("nom", "un nom bien plus long que vingt");
  EXPECT_TRUE(engine->ScrollUpdate(c)) << engine->GetErrorText().GetString();
  EXPECT_EQ(OtherValue("Select nom From t Where id = 2"), "un nom bien plus lon");
  EXPECT_EQ(OtherValue("Select nom From t Where id = 3"), "n3");
  EXPECT_TRUE(engine->CloseScrollCursor(c));
}

}  // namespace
