// The one rewrite of the temporary-table idiom, as each dialect makes it.
// The engines' own tests run the rewritten statements on their databases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sql/SqlDialect.h"

namespace {

using Strings = std::vector<std::string>;

struct Rewritten {
  std::string text;
  Strings drops;
};

Rewritten Rewrite(SqlDialect dialect, const std::string& given) {
  Rewritten r;
  CString sql(given);
  RewriteTemporaryTables(dialect, sql, [&](const CString& drop) { r.drops.push_back(drop.str()); });
  r.text = sql.str();
  return r;
}

std::string Spaces(int n) { return std::string(static_cast<size_t>(n), ' '); }

// The three dialects agree on which clauses make a temporary table: those
// outside quoted texts and names.
TEST(SqlDialect, TheDialectsFindTheSameClauses) {
  struct Case {
    const char* given;
    const char* table;  // the table made, "" for none
  };
  const std::vector<Case> cases = {
      {"select Nom into #liste from Coureur", "liste"},
      {"select Nom, 'A select B' as Quoi into #u from Coureur", "u"},
      {"Select 'x into #t' From y", ""},
      {"Select \"a into #b\" From y", ""},
      {"Select `a into #b` From y", ""},
      {"Select [a into #b] From y", ""},
      {"select a into #t from y where n = 'into #u'", "t"},
      {"select 'it''s' into #q From y", "q"},
      {"select 'a\\' into #q From y", "q"},  // a backslash is an ordinary character
      {"select a into #t\r\nfrom y", "t"},   // a carriage return ends the name
      {"insert into #x select a from t", ""},
      {"Select * From #liste", ""},
  };
  for (const Case& c : cases) {
    const std::string table = c.table;
    const Rewritten lite = Rewrite(SqlDialect::Sqlite, c.given);
    const Rewritten my = Rewrite(SqlDialect::MySql, c.given);
    const Rewritten ms = Rewrite(SqlDialect::SqlServer, c.given);
    if (table.empty()) {
      EXPECT_TRUE(lite.drops.empty() && my.drops.empty() && ms.drops.empty()) << c.given;
      EXPECT_EQ(lite.text.find("Create Temporary"), std::string::npos) << c.given;
    } else {
      EXPECT_EQ(lite.drops, Strings{"Drop Table if Exists tmp" + table}) << c.given;
      EXPECT_EQ(my.drops, Strings{"Drop Temporary Table if Exists tmp" + table}) << c.given;
      EXPECT_EQ(ms.drops, Strings{"Drop table #" + table}) << c.given;
      // The creation stands in front of the clause's own select, outside
      // every literal.
      EXPECT_EQ(lite.text.rfind("Create Temporary Table tmp" + table + " As select", 0), 0u) << lite.text;
      EXPECT_EQ(my.text.rfind("Create Temporary Table tmp" + table + " select", 0), 0u) << my.text;
    }
    EXPECT_EQ(ms.text, c.given) << "SQL Server runs the statement as written";
  }
}

TEST(SqlDialect, QuotedTextsAndNamesAreData) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"select Nom, 'A select B' as Quoi into #u from Coureur",
       "Create Temporary Table tmpu As select Nom, 'A select B' as Quoi         from Coureur"},
      {"Update Club Set Nom = 'Club #1', d = getdate() Where Code = #x",
       "Update Club Set Nom = 'Club #1', d = now() Where Code = tmpx"},
      {"Select \"#a\", `#b`, [#c], '#d', 'getdate' From #e", "Select \"#a\", `#b`, [#c], '#d', 'getdate' From tmpe"},
      {"Select [a]]#b] From t", "Select [a]]#b] From t"},
      {"Select GETDATE()", "Select GETDATE()"},
      {"Select 'open # text", "Select 'open # text"},
  };
  for (const auto& [given, sent] : cases) EXPECT_EQ(Rewrite(SqlDialect::Sqlite, given).text, sent) << given;
}

TEST(SqlDialect, ClausesWithoutAUsableSelect) {
  // "select" followed by a tab: the clause goes, no table is made.
  const Rewritten tab = Rewrite(SqlDialect::Sqlite, "select\tx into #t from y");
  EXPECT_EQ(tab.text, "select\tx" + Spaces(9) + "from y");
  EXPECT_TRUE(tab.drops.empty());
  // SQL Server makes the table whatever follows its select.
  EXPECT_EQ(Rewrite(SqlDialect::SqlServer, "select\tx into #t from y").drops, Strings{"Drop table #t"});
  // A name that ends the text, and one that runs into a quote.
  EXPECT_EQ(Rewrite(SqlDialect::MySql, "select a into #t").text, "Create Temporary Table tmpt select a" + Spaces(8));
  EXPECT_EQ(Rewrite(SqlDialect::MySql, "select a into #t'x'").drops, Strings{"Drop Temporary Table if Exists tmpt"});
  // Two clauses, each with its table; a rewritten text passes again unchanged.
  const Rewritten two = Rewrite(SqlDialect::Sqlite, "select a into #t from x; select b into #u from y");
  EXPECT_EQ(two.drops, (Strings{"Drop Table if Exists tmpt", "Drop Table if Exists tmpu"}));
  EXPECT_EQ(Rewrite(SqlDialect::Sqlite, two.text).text, two.text);
  EXPECT_EQ(Rewrite(SqlDialect::SqlServer, "select a into #T from x; select b into #u from y").drops,
            (Strings{"Drop table #t", "Drop table #u"}));
  // Nothing to rewrite at the start or on an empty text.
  EXPECT_EQ(Rewrite(SqlDialect::MySql, "into #x").text, "into tmpx");
  EXPECT_EQ(Rewrite(SqlDialect::MySql, "").text, "");
}

}  // namespace

// The statements that would end a transaction they run in, or on which
// MariaDB commits by itself, in any case, after comments, anywhere in a
// text of several; quoted words are data.
TEST(SqlDialect, TheStatementsThatEndATransactionAreKnown) {
  const struct {
    const char* sql;
    bool ends;
  } cases[] = {
      {"Commit", true},
      {"  commit work", true},
      {"Rollback", true},
      {"ROLLBACK TO SAVEPOINT a", false},
      {"Rollback Work To a", false},
      {"Begin Transaction", true},
      {"Start Transaction", true},
      {"End", true},
      {"Create Table essai (x int)", true},
      {"Create Temporary Table essai (x int)", false},
      {"Drop Temporary Table essai", false},
      {"drop table essai", true},
      {"Alter Table Resultat Add Column y int", true},
      {"Truncate Table Resultat", true},
      {"Set autocommit = 1", true},
      {"Set @a = 1", false},
      {"Update Resultat Set Dossard = 1; Commit", true},
      {"/* suite */ Commit", true},
      {"-- suite\nCommit", true},
      {"# suite\nCommit", true},
      {"Update Resultat Set Nom = 'Commit; Drop Table x' Where Dossard = 1", false},
      {"Select * Into #t From Resultat", false},
      {"Insert Into Resultat (Nom) Values ('Begin')", false},
      {"Delete From Resultat", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(EndsTransaction(c.sql), c.ends) << c.sql;
}
