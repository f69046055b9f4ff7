// The rewrite of the SQL Server idioms into MySQL, as texts.
#include <gtest/gtest.h>

#include <vector>

#include "sql/mysql/MySqlDialect.h"

namespace {

struct RewriteCase {
  const char* given;
  const char* drop;  // the drop run first, "" for none
  const char* sent;
};

TEST(MySqlDialect, RewritesTemporaryTablesAndGetdate) {
  const std::vector<RewriteCase> cases = {
      {"SELECT a, b INTO #t FROM x WHERE c = '#'", "Drop Temporary Table if Exists tmpt",
       "Create Temporary Table tmpt SELECT a, b         FROM x WHERE c = '#'"},
      {"Select * From #t", "", "Select * From tmpt"},
      {"select a into #x from t", "Drop Temporary Table if Exists tmpx",
       "Create Temporary Table tmpx select a         from t"},
      {"insert into #x select a from t", "", "insert into tmpx select a from t"},
      {"Select getdate(), GETDATE()", "", "Select now(), GETDATE()"},
      // "select" followed by a line break: the clause goes, no table is made.
      {"select\na into #t from y", "", "select\na         from y"},
      // A name that ends the text.
      {"select a into #t", "Drop Temporary Table if Exists tmpt", "Create Temporary Table tmpt select a        "},
  };
  for (const RewriteCase& c : cases) {
    std::vector<std::string> run;
    CString sql(c.given);
    RewriteMySqlDialect(sql, [&](const CString& s) { run.push_back(s.str()); });
    EXPECT_EQ(sql.str(), c.sent) << c.given;
    if (*c.drop) {
      EXPECT_EQ(run, std::vector<std::string>{c.drop}) << c.given;
    } else {
      EXPECT_TRUE(run.empty()) << c.given;
    }
    // A rewritten text passes the rewrite again unchanged.
    CString again(sql);
    RewriteMySqlDialect(again, nullptr);
    EXPECT_EQ(again.str(), sql.str()) << c.given;
  }
}

TEST(MySqlDialect, LeavesQuotedTextsAlone) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"... where a = 'x#'", "... where a = 'x#'"},
      {"Insert Into Club (Nom) Values ('Club #1')", "Insert Into Club (Nom) Values ('Club #1')"},
      {"Update t Set n = 'getdate', d = getdate()", "Update t Set n = 'getdate', d = now()"},
      {"Update t Set n = 'it''s #2' Where x = #y", "Update t Set n = 'it''s #2' Where x = tmpy"},
      {"Update t Set n = \"#3\"", "Update t Set n = \"#3\""},
      // Backslashes are ordinary characters of the system's literals.
      {"Update t Set n = 'a\\' Where m = '#'", "Update t Set n = 'a\\' Where m = '#'"},
  };
  for (const auto& [given, sent] : cases) {
    CString sql(given);
    RewriteMySqlDialect(sql, nullptr);
    EXPECT_EQ(sql.str(), sent);
  }
  // An "into #" inside a literal makes no temporary table.
  std::vector<std::string> run;
  CString sql("select 'x into #t' from y");
  RewriteMySqlDialect(sql, [&](const CString& s) { run.push_back(s.str()); });
  EXPECT_EQ(sql.str(), "select 'x into #t' from y");
  EXPECT_TRUE(run.empty());
}

TEST(MySqlDialect, DoublesBackslashesInsideTextsOnly) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"Select 'abc\\'", "Select 'abc\\\\'"},
      {"Select 'a''\\b', \"c\\\"", "Select 'a''\\\\b', \"c\\\\\""},
      {"Select `odd\\name` From t", "Select `odd\\name` From t"},
      {"Select 1", "Select 1"},
  };
  for (const auto& [given, sent] : cases) {
    CString sql(given);
    DoubleMySqlBackslashes(sql);
    EXPECT_EQ(sql.str(), sent);
  }
}

}  // namespace
