/*
 * Checks SQL functions as they answer on the engine's connection, by running them in real Select
 * statements and comparing the answers as text. One test sends a table of expressions through Eval
 * on the fixture's handle; the other attaches a handle opened by the test itself, then checks that
 * a function works there and that the handle outlives the engine.
 */
#include "tests/sql/sqlite/SqliteFixture.h"

namespace {

// The value of an expression as SQLite answers it, "~" for NULL.
std::string Eval(sqlite3* db, const std::string& expression) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, ("Select " + expression).c_str(), -1, &stmt, nullptr) != SQLITE_OK)
    return "<error>";
  std::string out = "<none>";
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(stmt, 0);
    // The text belongs to the statement and dies with it, so it is copied into out before the
    // finalize.
    out = sqlite3_column_type(stmt, 0) == SQLITE_NULL ? "~" : reinterpret_cast<const char*>(t);
  }
  sqlite3_finalize(stmt);
  return out;
}

}  // namespace

TEST_F(SqliteTest, SqlFunctionsOnARealConnection) {
  // Positions count from 1, with 0 taken as the start, and a fraction is cut: 2.9 starts at 'B'. A
  // length of 0 gives an empty text in substring but NULL in leftstring. A number passed to year,
  // month or day comes back whole as an integer, so month(1990) is 1990.
  struct Case {
    const char* expression;
    const char* value;
  } cases[] = {
      {"instr('Durand', 'ra')", "3"},
      {"instr('Durand', 'x')", "0"},
      {"instr('Durand', '')", "1"},
      {"instr(NULL, 'a')", "~"},
      {"instr('Durand', 3)", "~"},
      {"substring('ABCDEFG', 3)", "CDEFG"},
      {"substring('ABCDEFG', 0, 2)", "AB"},
      {"substring('ABCDEFG', '4', 15)", "DEFG"},
      {"substring('ABCDEFG', 2.9, 2)", "BC"},
      {"substring('ABCDEFG', 9)", ""},
      {"substring('ABCDEFG', 2, 0)", ""},
      {"substring('ABCDEFG', -1, 2)", "~"},
      {"substring('ABCDEFG')", "~"},
      {"leftstring('ABC', 5)", "ABC"},
      {"leftstring('ABC', 2)", "AB"},
      {"leftstring('ABC', 0)", "~"},
      {"rightstring('ABCDE', 2)", "DE"},
      {"rightstring('ABCDE', '9')", "ABCDE"},
      {"year('2021/03/15')", "2021"},
      {"month('2021/03/15')", "3"},
      {"day('2021-03-15')", "15"},
      {"month('2021')", "~"},
      {"day('2021/03/1')", "~"},
      {"year('99')", "99"},
      {"year(1990)", "1990"},
      {"month(1990)", "1990"},
      {"day(12.7)", "12"},
      {"year(NULL)", "~"},
      {"concat('A', 1, 2.5, NULL)", "A12.500000"},
      {"concat()", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(engine->GetHandle(), c.expression), c.value) << c.expression;
}

TEST(SqliteFunctions, RegisteredOnTheHostsHandleToo) {
  sqlite3* host = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &host), SQLITE_OK);
  {
    CSqlSqlite engine("SQLite");
    engine.AttachHandle(host);
    EXPECT_TRUE(engine.IsConnected());
    CSqlRecord record;
    record.AddField(new CSqlField(new CSqlString, "v"));
    ASSERT_TRUE(engine.Select("Select leftstring('Durand', 3)", &record));
    EXPECT_EQ(record.GetString("v"), "Dur");
    // The handle is the host's: closing the engine leaves it open.
    EXPECT_TRUE(engine.Close());
    EXPECT_FALSE(engine.IsConnected());
    EXPECT_EQ(engine.GetHandle(), host);
  }
  // The engine is destroyed by now. sqlite3_close answers SQLITE_BUSY while a statement is still
  // open, so SQLITE_OK below also shows that the engine left none behind.
  EXPECT_EQ(sqlite3_exec(host, "Select 1", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_close(host), SQLITE_OK);
}
