/*
 * Checks how CSqlTable selects rows by a filter text and how it writes SQL from keys and records.
 * MarkRows flags the matching rows in place and returns their number, while Select leaves the
 * source as it is and hands back a new table that the caller must free. A text that does not parse
 * gives 0 from the one and null from the other, and the marks stay as they were. The remaining
 * tests set up key columns or record fields and compare the Where, Order By, Update and Insert
 * texts, in which a quote inside a value is doubled.
 */
#include "tests/sql/table/TableFixture.h"
#include "tests/support/TestSupport.h"

using Strings = std::vector<std::string>;

namespace {

// In the cell texts "~" stands for null, so Petit has no Categ. The small d of dupuis is there to
// tell comparisons that heed case from those that do not.
std::unique_ptr<CSqlTable> Entries() {
  return MakeTable("Resultat", {StringField("Nom"), StringField("Sexe"), StringField("Categ")},
                   {{"Dupont", "F", "U16"},
                    {"dupuis", "M", "U16"},
                    {"L'Alpe", "F", "U21"},
                    {"Martin", "F", "U18"},
                    {"Petit", "M", "~"},
                    {"Durand", "M", "U18"}});
}

// The names of the rows that the filter marks.
Strings Marked(CSqlTable& t, const char* filter) {
  t.MarkRows(filter);
  Strings out;
  for (int r = 0; r < t.GetNbRows(); ++r)
    if (t.GetRow(r)->IsMarked()) out.push_back(t.GetString("Nom", r).GetString());
  return out;
}

}  // namespace

// LIKE ignores case, so dup finds both Dupont and dupuis, but >= and < go by character codes:
// dupuis comes after Martin because small letters follow capitals. A null Categ passes NOT IN,
// unlike in standard SQL, and an operator with no value after it tests for null: "Categ =" finds
// Petit and "Categ !=" the other five.
TEST(SqlTableFilter, Selections) {
  struct Case {
    const char* filter;
    Strings names;
  } cases[] = {
      {"Sexe = 'F' AND Categ IN ('U16','U18')", {"Dupont", "Martin"}},
      {"Sexe = 'F' OR Categ IN ('U16','U18')", {"Dupont", "dupuis", "L'Alpe", "Martin", "Durand"}},
      // Left to right without precedence: (F or U16/U18) and M.
      {"Sexe = 'F' or Categ IN ('U16','U18') and Sexe = M", {"dupuis", "Durand"}},
      {"Categ NOT IN (U16, U18)", {"L'Alpe", "Petit"}},
      {"Categ in ('U21')", {"L'Alpe"}},
      {"Categ =", {"Petit"}},
      {"Categ !=", {"Dupont", "dupuis", "L'Alpe", "Martin", "Durand"}},
      {"Nom = 'L''Alpe'", {"L'Alpe"}},
      {"Nom LIKE dup", {"Dupont", "dupuis"}},
      {"Nom like 'DUP'", {"Dupont", "dupuis"}},
      {"Nom LIKE", {"Dupont", "dupuis", "L'Alpe", "Martin", "Petit", "Durand"}},
      {"Nom>=Martin", {"Martin", "Petit", "dupuis"}},
      {"Nom<Durand", {"Dupont"}},
      // A comma inside quotes is part of the value, as in SQL: no row holds "U16,U21".
      {"Categ IN ('U16,U21')", {}},
      {"Categ IN ('U16','U21')", {"Dupont", "dupuis", "L'Alpe"}},
      {"Categ Is Null", {"Petit"}},
      {"Categ is null or Nom = Martin", {"Petit", "Martin"}},
      // A bracket is one condition: M and (null or U18), where left to right
      // would add Martin.
      {"Sexe = M And (Categ Is Null Or Categ = U18)", {"Petit", "Durand"}},
      {"(Categ = U16 Or Categ = U21) And Sexe = F", {"Dupont", "L'Alpe"}},
      {"Sexe = F And ((Categ In ('U16')) Or Nom = Martin)", {"Dupont", "Martin"}},
  };
  for (const auto& c : cases) {
    // A new table for each case, because marks left by one filter would survive a later text that
    // fails to parse and pass for its result.
    auto t = Entries();
    Strings got = Marked(*t, c.filter);
    // Both lists are sorted, so a case states which rows are chosen and may name them in whatever
    // order reads best.
    std::sort(got.begin(), got.end());
    Strings want = c.names;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << c.filter;
  }
}

TEST(SqlTableFilter, AClosingBracketBetweenQuotesIsPartOfTheValue) {
  auto t = MakeTable("Resultat", {StringField("Club")}, {{"SC (Autrans)"}, {"O'NEIL"}, {"SC"}, {"Autrans)"}});
  auto clubs = [&](const char* filter) {
    // Select may return null. The test on rows in the loop below turns that into an empty list, so
    // a text that fails to parse shows up as a mismatch and not as a crash.
    std::unique_ptr<CSqlTable> rows(t->Select(filter));
    Strings got;
    for (int r = 0; rows && r < rows->GetNbRows(); ++r) got.push_back(rows->GetString("Club", r).GetString());
    return got;
  };
  // If the first closing bracket ended the list, the value would be cut to "SC (Autrans" and
  // O'NEIL would never be read.
  EXPECT_EQ(clubs("Club In ('SC (Autrans)', 'O''NEIL')"), (Strings{"SC (Autrans)", "O'NEIL"}));
  EXPECT_EQ(clubs("Club IN (SC, 'Autrans)')"), (Strings{"SC", "Autrans)"}));
}

// "Categ IN('U16')" fails only for want of a space before the bracket; with the space it parses. A
// bracket also needs a connector after it before another condition can follow.
TEST(SqlTableFilter, TextsThatDoNotParse) {
  for (const char* filter : {"Sexe = 'F' AND", "Inconnu = 1", "", "Sexe ~ F", "Sexe = F XOR Nom = a",
                             "Categ IN U16", "Categ IN ('U16'", "Categ IN('U16')", "(Sexe = F", "()",
                             "(Sexe = F) Nom = a", "Categ Is", "Sexe = F And (Categ = U16 Or)"}) {
    auto t = Entries();
    // Marking everything first lets the test tell marks that were left alone from marks that were
    // cleared: MarkRows must return 0 and still leave row 0 marked.
    t->MarkAllRows();
    EXPECT_EQ(t->MarkRows(filter), 0) << filter;
    EXPECT_TRUE(t->GetRow(0)->IsMarked()) << filter;
    EXPECT_EQ(t->Select(filter), nullptr) << filter;
  }
}

TEST(SqlTableFilter, FailedParseKeepsWhatWasAppended) {
  auto t = Entries();
  CSqlFilterArray filters;
  // The parser appends conditions as it reads and does not take them back on failure. The one left
  // here already carries the And that followed it, so a caller must go by the return value and not
  // by the size of the array.
  EXPECT_FALSE(t->ParseFilter("Sexe = F AND", filters));
  ASSERT_EQ(filters.GetSize(), 1);
  EXPECT_EQ(filters.GetAt(0)->m_connector, SqlFilterAnd);
}

TEST(SqlTableFilter, SelectCopiesMatchingRowsAndStructure) {
  auto t = Entries();
  t->SetSecondName("base");
  // A list of key columns ends with -1; column 0 is Nom.
  const int keys[] = {0, -1};
  t->SetKeyColumns(keys);
  std::unique_ptr<CSqlTable> s(t->Select("Sexe = M"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetName(), "Resultat");
  EXPECT_EQ(s->GetSecondName(), "base");
  EXPECT_EQ(s->KeyColumnNames(), "Nom");
  EXPECT_EQ(Column(*s, 0), (Strings{"dupuis", "Petit", "Durand"}));
  EXPECT_EQ(t->GetNbRows(), 6);
}

TEST(SqlTableFilter, MarkAllRows) {
  auto t = Entries();
  EXPECT_EQ(t->MarkAllRows(), 6);
  // A text that parses replaces the earlier marks instead of adding to them: of six marked rows
  // the three F rows remain, and row 1, an M, loses its mark.
  EXPECT_EQ(t->MarkRows("Sexe = F"), 3);
  EXPECT_FALSE(t->GetRow(1)->IsMarked());
}

TEST(SqlTableKeys, WhereOrderAndNames) {
  auto t = MakeTable("Resultat", {LongField("Code_evenement"), StringField("Code_coureur"), StringField("Nom")},
                     {{"12", "FRA'01", "A"}, {"3", "B", "B"}});
  // With no key columns the word Where still comes out, with no condition after it, so the text is
  // not a usable clause by itself.
  EXPECT_EQ(t->BuildWhereKey(0), " Where ");
  EXPECT_EQ(t->OrderByKeys(), "");

  t->SetColumnFlags("Code_evenement", 0, SqlFieldPrimaryKey);
  t->SetColumnFlags("Code_coureur", 0, SqlFieldPrimaryKey);
  t->SetKeyColumnsFromFlags();
  EXPECT_EQ(t->KeyColumnNames(), "Code_evenement, Code_coureur");
  EXPECT_EQ(t->BuildWhereKey(0), " Where Code_evenement=12 And Code_coureur='FRA''01'");
  // Row -1 means the table's current record, which LoadRow has just filled from row 1.
  t->LoadRow(1);
  EXPECT_EQ(t->BuildWhereKey(-1), " Where Code_evenement=3 And Code_coureur='B'");
  // Besides returning the clause, the call puts the rows in key order. Code_evenement is compared
  // as a number, so 3 comes before 12, where as text "12" would come first.
  EXPECT_EQ(t->OrderByKeys(), "Order By Code_evenement, Code_coureur");
  EXPECT_EQ(t->GetString("Nom", 0), "B");  // sorted by the keys
}

TEST(SqlTableKeys, NullKeyIsTestedWithIsNull) {
  auto t = MakeTable("T", {LongField("Code"), StringField("Nom")}, {{"~", "x"}});
  const int keys[] = {0, 1, -1};
  t->SetKeyColumns(keys);
  // In SQL a comparison with null is never true, so "Code=null" would not find the row.
  EXPECT_EQ(t->BuildWhereKey(0), " Where Code Is Null And Nom='x'");
}

TEST(SqlBuilders, UpdateAndInsertTexts) {
  CSqlRecord record;
  record.AddField(LongField("Code"));
  record.AddField(StringField("Nom"));
  record.AddField(LongField("Rang"));
  record.GetField(0)->SetFlags(record.GetField(0)->GetFlags() | SqlFieldPrimaryKey);
  record.GetField(0)->Set(int32_t{4});
  record.GetField(1)->Set("D'Or");

  // Rang was never set, so it is null and is written as such. The key Code is left out while the
  // last argument is false.
  EXPECT_EQ(BuildUpdateSql(record, "Coureur", -1, false), "Update Coureur Set Nom='D''Or', Rang=null");
  EXPECT_EQ(BuildUpdateSql(record, "Coureur", 2, true), "Update Coureur Set Code=4, Nom='D''Or'");
  // The last argument decides whether null fields take part. Head and values must be built with
  // the same setting: false gives two names and two values, true gives three of each, and a mix
  // would not line up.
  EXPECT_EQ(BuildInsertHead("Coureur", record, false), "Insert Into Coureur (Code,Nom)");
  EXPECT_EQ(BuildInsertHead("Coureur", record, true), "Insert Into Coureur (Code,Nom,Rang)");
  EXPECT_EQ(BuildInsertValues(record, false), " VALUES (4,'D''Or')");
  EXPECT_EQ(BuildInsertValues(record, true), " VALUES (4,'D''Or',null)");

  CSqlRecord keysOnly;
  keysOnly.AddField(LongField("Code"));
  keysOnly.GetField(0)->SetFlags(SqlFieldPrimaryKey);
  EXPECT_EQ(BuildUpdateSql(keysOnly, "T", -1, false), "Update T Set ");
  EXPECT_EQ(BuildInsertHead("T", keysOnly, false), "Insert Into T ()");
}

// A category's filter reads "An >= min And An <= max": a row equal to a
// bound stays in with <= and >=, and drops out with < and >.
TEST(SqlTableFilter, ComparisonsAtTheBound) {
  struct Case {
    const char* filter;
    Strings names;
  } cases[] = {
      {"An <= 2009", {"A2008", "B2009"}},
      {"An < 2009", {"A2008"}},
      {"An >= 2009", {"B2009", "C2010"}},
      {"An > 2009", {"C2010"}},
      {"An >= 2008 And An <= 2009", {"A2008", "B2009"}},
      {"An > 2008 And An < 2010", {"B2009"}},
  };
  for (const auto& c : cases) {
    auto t = MakeTable("Resultat", {StringField("Nom"), LongField("An")},
                       {{"A2008", "2008"}, {"B2009", "2009"}, {"C2010", "2010"}});
    // Not sorted here, since Marked returns names in row order and the cases list them that way.
    EXPECT_EQ(Marked(*t, c.filter), c.names) << c.filter;
  }
}
