// SQL texts with variables and fields put in, Sql blocks and the database
// functions, on SQLite and on the tests' MariaDB server.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Files.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "tests/reportlang/ReportFixture.h"
#include "tests/support/LocalDatabase.h"

namespace {

using V = std::vector<std::string>;

// The substitution alone, on a sub-report, which keeps its variables after
// its run.
class SqlText : public ReportTest {
 protected:
  SqlText() {
    // The field's own format shows in the expansion: $T.Code gives 0007, while [noquote] gives the
    // bare 7.
    auto* t = new CSqlTable("T");
    t->AddColumn(new CSqlField(new CSqlLong, "Code", "%04ld"));
    t->GetRecord().SetLong("Code", 7);
    base.AddTable(t);
    report = std::make_unique<CSqlReport>(nullptr, &theSqlDriver, &base, "Essai", true);
    // Running the report is what defines the variables. The value of S is its own reference, and
    // Evil holds more than a number or a name.
    report->Run(Write("vars.lyt", "[REPORT]\nString Name = \"O'Brien\"\nInt N = 12\nDouble D = 2.5\n"
                                  "String Fmt = \"%-.1lf\"\nString S = \"$S\"\nString Evil = \"1; Drop Table T\"\n")
                    .c_str());
  }
  // The expansion works in place on `sql`. A reference that fails stays in the text as written,
  // and the reason goes to the report's error list.
  std::string Expand(const char* text) {
    CString sql = text;
    report->ExpandSqlText(sql, nullptr);
    return sql.str();
  }
  CSqlBase base;
  // Holds a pointer to `base`, so it is declared after it and destroyed before it.
  std::unique_ptr<CSqlReport> report;
};

TEST_F(SqlText, ReferencesAreReplacedAndEscaped) {
  // A quote in a value is doubled, but the surrounding quotes come from the text itself. Brackets
  // hold either noquote or a printf format, which may itself be a variable: $Fmt is %-.1lf. An
  // error doesn't undo what was already replaced: "$Name $X" keeps O''Brien and leaves $X. With
  // [noquote] the value must be a number or a name, so $Evil is refused.
  struct Case {
    const char* text;
    const char* expanded;
    const char* error;
  } cases[] = {
      {"Where Nom = '$Name'", "Where Nom = 'O''Brien'", nullptr},
      {"$N[noquote] $N $N[%03ld]", "12 12 012", nullptr},
      {"$T.Code[noquote] $T.Code", "7 0007", nullptr},
      {"$D[$Fmt]", "2.5", nullptr},
      // A value that brings back its own reference is not substituted again.
      {"x $S y", "x $S y", nullptr},
      {"a $T b", "a $T b", "$T.'Field' , Evaluation du champ impossible ! a $T b"},
      {"$T.Inconnu", "$T.Inconnu", "$T.'Field' , Evaluation du champ impossible ! "},
      {"Price > 10$", "Price > 10$", "$ n'est pas une table Sql ! "},
      {"$Name $X", "O''Brien $X", "$X n'est pas une table Sql ! "},
      {"$N[%03ld", "$N[%03ld", "$N['  non terminé !"},
      {"Where Code = $Evil[noquote]", "Where Code = $Evil[noquote]", "n'est ni un nombre ni un nom"},
  };
  for (const Case& c : cases) {
    // One report serves all the cases and its errors pile up, so the count taken before the call
    // is the index of the first new one. That error is converted because the messages are in
    // cp1252 and the expected texts in UTF-8.
    const size_t before = report->GetErrors().size();
    EXPECT_EQ(Expand(c.text), c.expanded) << c.text;
    const std::string added = report->GetErrors().size() > before ? cp1252::ToUtf8(report->GetErrors()[before].str()) : "";
    if (c.error)
      EXPECT_NE(added.find(c.error), std::string::npos) << c.text << ": " << added;
    else
      EXPECT_EQ(added, "") << c.text;
  }
}

// Each case runs once per engine. The database holds three rows, and `base` describes the same
// table to the report, with Code and Nom but not Rang.
class DatabaseFunctions : public ReportTest, public ::testing::WithParamInterface<Engine> {
 protected:
  void SetUp() override {
    // A fatal failure or a skip inside Open only returns from Open. Both are therefore checked
    // here, so that the rest of SetUp doesn't use an engine that isn't there.
    ASSERT_NO_FATAL_FAILURE(db.Open(GetParam(), "report.db"));
    if (IsSkipped()) return;
    engine = theSqlDriver.GetCurrentEngine();
    // Some cases make statements fail on purpose and read the outcome from the report's error
    // list.
    engine->SetShowErrors(false);
    for (const char* sql : {"Create Table Coureur (Code int primary key, Nom varchar(40), Rang int)",
                            "Insert Into Coureur Values (1, 'O''Brien', 0)",
                            "Insert Into Coureur Values (2, 'fin\\', 0)",
                            "Insert Into Coureur Values (3, 'Abel', 0)"})
      ASSERT_TRUE(engine->Execute(sql)) << sql << engine->GetErrorText().GetString();
    auto* table = new CSqlTable("Coureur");
    table->AddColumn(new CSqlField(new CSqlLong, "Code"));
    table->AddColumn(new CSqlField(new CSqlChar(40), "Nom"));
    // Column 0, Code, is the key; -1 closes the list.
    const int keys[] = {0, -1};
    table->SetKeyColumns(keys);
    base.AddTable(table);
  }
  LocalDatabase db;
  CSqlEngine* engine = nullptr;
  CSqlBase base;
};

TEST_P(DatabaseFunctions, SqlBlocksFindTextsWithQuotesAndBackslashes) {
  // The name ending in a backslash must match row 2 both in a Select and in an Update. For $evil,
  // the condition leaves only Code 3, so L has 1 row; if its backslash escaped the quote, Or 1=1
  // would bring in all three. The last two blocks lack what their command needs and only add
  // errors.
  auto report = Run(
      "[REPORT]\nString nom = \"O'Brien\"\nString fin = \"fin\\\"\nString evil = \"\\' Or 1=1 -- \"\n"
      "[LAST_ROW]\n"
      "Sql\nCommand = SELECT\nTable = R\nSelect Code From Coureur Where Nom = '$nom'\nEndSql\n"
      "Print 0,0,10,10, IntToString(GetFieldInt(\"R\", \"Code\"))\n"
      "Sql\nCommand = SELECT\nTable = R\nSelect Code From Coureur Where Nom = '$fin'\nEndSql\n"
      "Print 0,0,10,10, IntToString(GetFieldInt(\"R\", \"Code\"))\n"
      "Sql\nCommand = LOAD\nTable = L\nSelect Code From Coureur Where Nom = '$evil' Or Code = 3\nEndSql\n"
      "Print 0,0,10,10, IntToString(GetNbRows(\"L\"))\n"
      "Sql\nCommand = EXECUTE\nUpdate Coureur Set Rang = 9 Where Nom = '$fin'\nEndSql\n"
      "Print 0,0,10,10, IntToString(SelectInt(\"Select Rang From Coureur Where Code = 2\"))\n"
      "Sql\nCommand = SELECT\nEndSql\n"
      "Sql\nCommand = DELETE\nEndSql\n",
      &base);
  EXPECT_EQ(Texts(*report), (V{"1", "2", "1", "9"}));
  const std::string e = Errors(*report);
  EXPECT_NE(e.find("Expression Sql, Command=Select, Table=null !!!"), std::string::npos) << e;
  EXPECT_NE(e.find("Expression Sql, Command=DELETE est incorrecte ou vide !"), std::string::npos) << e;
}

TEST_P(DatabaseFunctions, RowWritersAnswerTheEnginesVerdict) {
  // Both triggers refuse a row named Refus, each in its engine's dialect, so that a write fails
  // inside the database and not in the report.
  if (GetParam() == Engine::Sqlite)
    ASSERT_TRUE(engine->Execute("Create Trigger refuse Before Insert On Coureur When New.Nom = 'Refus' "
                                "Begin Select Raise(Abort, 'refus'); End"));
  else
    ASSERT_TRUE(engine->Execute("Create Trigger refuse Before Insert On Coureur For Each Row Begin "
                                "If New.Nom = 'Refus' Then Signal Sqlstate '45000' Set Message_Text = 'refus'; "
                                "End If; End"));
  // The first Flush inserts row 7 and the second updates it: both answer 1, the count stays 1 and
  // the name is the later one, hence "111Changé". The refused Insert answers 0 and leaves 0 rows,
  // hence "00". A SelectInt that finds no row gives 0. Number then ranks Abel 1 and O'Brien 3,
  // printed as "13".
  auto report = Run(
      "[LAST_ROW]\n"
      "SetFieldInt(\"Coureur\", \"Code\", 7)\nSetField(\"Coureur\", \"Nom\", \"Neuf\")\n"
      "Int a = Flush(\"Coureur\")\nSetField(\"Coureur\", \"Nom\", \"Changé\")\nInt b = Flush(\"Coureur\")\n"
      "Print 0,0,10,10, IntToString(a) + IntToString(b) + "
      "IntToString(SelectInt(\"Select Count(*) From Coureur Where Code = 7\")) + "
      "SelectString(\"Select Nom From Coureur Where Code = 7\")\n"
      "SetFieldInt(\"Coureur\", \"Code\", 8)\nSetField(\"Coureur\", \"Nom\", \"Refus\")\n"
      "Int c = Insert(\"Coureur\")\n"
      "Print 0,0,10,10, IntToString(c) + IntToString(SelectInt(\"Select Count(*) From Coureur Where Code = 8\"))\n"
      "Int d = Delete(\"Coureur\", 5)\n"
      "Print 0,0,10,10, IntToString(SelectInt(\"Select Code From Coureur Where Code = 99\"))\n"
      "Int f = SelectInt(\"Select x From Absente\")\n"
      "Number(\"Coureur\", \"Rang\", \"Nom\", \"Code\")\n"
      "Print 0,0,10,10, IntToString(SelectInt(\"Select Rang From Coureur Where Code = 3\")) + "
      "IntToString(SelectInt(\"Select Rang From Coureur Where Code = 1\"))\n"
      "Number(\"Coureur; Drop Table Coureur\", \"Rang\", \"Nom\", \"Code\")\n",
      &base);
  EXPECT_EQ(Texts(*report), (V{"111Changé", "00", "0", "13"}));
  // Each failure names its function in the error list. Number also rejects a table argument that
  // is more than a plain name.
  const std::string e = Errors(*report);
  EXPECT_NE(e.find("Fonction Insert : la base a refusé l'écriture, rien n'a été écrit."), std::string::npos) << e;
  EXPECT_NE(e.find("Fonction Delete : Mauvais paramètres ..."), std::string::npos) << e;
  EXPECT_NE(e.find("Fonction SelectInt : Error Execution Sql :Select x From Absente"), std::string::npos) << e;
  EXPECT_NE(e.find("Fonction Number : nom de table ou de colonne incorrect"), std::string::npos) << e;
}

// At debug level 2 the trace shows each Sql block as the engine receives
// it; both levels list the report's own tables at the end.
TEST_P(DatabaseFunctions, TheLevelTwoTraceShowsTheSqlSent) {
  // The body continues the [REPORT] section that the loop opens, so `nom` is declared there, after
  // the Debug line. The first block fills Liste with Code 1, and the second writes that value to
  // Rang in every row.
  const char* body =
      "String nom = \"O'Brien\"\n"
      "[LAST_ROW]\nSql\nCommand = SELECT\nTable = Liste\nSelect Code From Coureur\n Where Nom = '$nom'\nEndSql\n"
      "Sql\nCommand = EXECUTE\nUpdate Coureur Set Rang = $Liste.Code[noquote]\nEndSql\n";
  for (int level : {1, 2}) {
    Run("[REPORT]\nDebug = " + std::to_string(level) + "\n" + body, &base);
    std::string trace;
    ASSERT_TRUE(Files::ReadAll(CString(program.file("essai.lyt.debug.txt").c_str()), trace));
    // Carriage returns are removed so that the expected texts can use plain \n.
    trace.erase(std::remove(trace.begin(), trace.end(), '\r'), trace.end());
    const std::string sql = "/* Section : LAST_ROW : Command = SELECT */ \nSelect Code From Coureur\nWhere Nom = 'O''Brien'\n;\n/* Section : LAST_ROW : Command = EXECUTE */ \n"
                            "Update Coureur Set Rang = 1\n;\n";
    const std::string tables = ">> Temporary Table (RAM)\n\tListe\n\n";
    // Compares two conditions: the statements must be present at level 2 and absent at level 1.
    EXPECT_EQ(trace.find(sql) != std::string::npos, level == 2) << level << "\n" << trace;
    EXPECT_NE(trace.find(tables), std::string::npos) << trace;
  }
  std::unique_ptr<CSqlTable> ranks(engine->SelectTable("Select Count(*) From Coureur Where Rang = 1"));
  ASSERT_TRUE(ranks);
  // The Update has no Where, so all three rows carry the 1 taken from Liste.
  EXPECT_EQ(ranks->GetLongAt(0, 0, -1), 3);
}

// TEST_P only defines the cases; they run once they are instantiated with engine values here.
NIVALO_BOTH_ENGINES(DatabaseFunctions);

}  // namespace
