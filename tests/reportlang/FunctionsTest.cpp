// The built-in functions as templates call them: an expression in, the
// literal of its result out (what re-enters the enclosing expression).
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/Profile.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "tests/reportlang/ReportFixture.h"

namespace {

// The members are bare pointers. Texts built with std::string and passed through c_str() live
// until the end of the full expression, so such cases must be written directly in the call to
// Check and not stored first.
struct Case {
  const char* expression;
  const char* literal;  // "<none>" when the call gives no value
  const char* error;    // a part of the error recorded, or null for none
};

// Calls in one test share a single report, so settings, tables, records and errors left by one
// case are seen by the next. The order of the cases in a table is therefore part of the test.
class Functions : public ReportTest {
 protected:
  // The member initialisers have run before this body, so report already exists here.
  Functions() { report->GetEnv().SetTemplateFolder(CString(program.path().c_str()) + "/"); }

  std::string Eval(const std::string& utf8, int type = kTypeAny) {
    CStringArray tokens;
    bool sql = false;
    TokenizeLine(tokens, cp1252::FromUtf8(utf8), sql);
    // A function without a result is run as a call line runs it.
    const ReportFunctionRow* row = tokens.GetSize() > 1 && tokens[1] == "(" ? FindReportFunction(tokens[0]) : nullptr;
    // Index 1 is the opening bracket, just after the function's name.
    int pos = 1;
    ResultPtr r = row && ResultTypeOf(*row) == kValueNone ? report->Evaluate(nullptr, tokens, pos, row, kTypeNone)
                                                           : report->Evaluate(nullptr, tokens, type);
    return r ? cp1252::ToUtf8(r->Format(&report->GetEnv()).str()) : "<none>";
  }

  // Errors accumulate in the report, so the count taken before each call marks where its own
  // begin. Just the first new error is compared; a case with a null error must add none.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      const size_t before = report->GetErrors().size();
      EXPECT_EQ(Eval(c.expression), c.literal) << c.expression << "\n" << Errors(*report);
      const std::string added = report->GetErrors().size() > before
                                    ? cp1252::ToUtf8(report->GetErrors()[before].str())
                                    : std::string();
      if (c.error)
        EXPECT_NE(added.find(c.error), std::string::npos) << c.expression << ": " << added;
      else
        EXPECT_EQ(added, "") << c.expression;
    }
  }

  // Declared before report, whose initialiser passes its address to MakeReport. Members are
  // destroyed in reverse order, so the report goes first and the base outlives it.
  CSqlBase base;
  std::unique_ptr<CSqlReport> report = MakeReport(&base);
};

// Lengths count cp1252 characters, so "abcé" has 4. Counts and starts out of range are clamped
// rather than refused: Left with -1 gives an empty text, and Mid from -1 starts at 0. An empty
// argument, as in IntToString(7, , "%03ld"), is skipped over.
TEST_F(Functions, StringNumberAndDateValues) {
  // Days run from 01/01/1900 as 0. The first of March 1900 is 31 + 28 = 59, as 1900 is not a leap
  // year; 2000/03/01 is 100 * 365 + 24 leap days + 31 + 29 = 36584. RGB keeps red in the low byte,
  // so blue 255 is 255 * 65536. 61500 ms is 1 min 1 s and 50 hundredths. 1/3 computed in place
  // keeps its digits, but the result of EvaluateDouble re-enters as a three-decimal literal, hence
  // 0.333000.
  Check({
      {"IntToString(7)", "\"7\"", nullptr},
      {"IntToString(7, \"%03ld\")", "\"007\"", nullptr},
      {"IntToString(-7)", "\"-7\"", nullptr},
      {"IntToString(7, , \"%03ld\")", "\"007\"", nullptr},
      {"DoubleToString(2.5)", "\"2.500000\"", nullptr},
      {"StringToInt(\"12abc\")", "12", nullptr},
      {"StringToInt(\"abc\")", "0", nullptr},
      {"StringToDouble(\"2.25x\")", "2.250", nullptr},
      {"DoubleToInt(-2.7)", "-2", nullptr},
      {"DoubleToInt(1.0 / 0.0)", "2147483647", nullptr},
      {"GetLength(\"abcé\")", "4", nullptr},
      {"Left(\"abc\", 5)", "\"abc\"", nullptr},
      {"Left(\"abc\", -1)", "\"\"", nullptr},
      {"Left(\"abcdef\", 1 + 2)", "\"abc\"", nullptr},
      {"Right(\"abcdef\", 2)", "\"ef\"", nullptr},
      {"Mid(\"abcdef\", 2)", "\"cdef\"", nullptr},
      {"Mid(\"abcdef\", 2, 2)", "\"cd\"", nullptr},
      {"Mid(\"abc\", 5)", "\"\"", nullptr},
      {"Mid(\"abc\", -1, 9)", "\"abc\"", nullptr},
      {"Find(\"abcabc\", \"c\")", "2", nullptr},
      {"Find(\"abcabc\", \"c\", 3)", "5", nullptr},
      {"Find(\"abc\", \"z\")", "-1", nullptr},
      {"Find(\"abc\", \"c\", 4)", "-1", nullptr},
      {"TrimLeft(\"  a \")", "\"a \"", nullptr},
      {"MakeUpper(\"élan\")", "\"ÉLAN\"", nullptr},
      {"MakeReverse(\"abc\")", "\"cba\"", nullptr},
      {"IsEmpty(\"\")", "1", nullptr},
      {"GetStringQuote(\"l'eau\")", "\"l''eau\"", nullptr},
      {"GetNbDaysSince1900(\"01/01/1900\")", "0", nullptr},
      {"GetNbDaysSince1900(\"02/01/1900\")", "1", nullptr},
      {"GetNbDaysSince1900(\"01/03/1900\")", "59", nullptr},
      {"GetNbDaysSince1900(\"2000/03/01\")", "36584", nullptr},
      {"RGB(255, 0, 0)", "255", nullptr},
      {"RGB(0, 0, 255)", "16711680", nullptr},
      {"RGB(256, 0, 0)", "0", nullptr},
      {"Ascii(65)", "\"A\"", nullptr},
      {"GetStringTime(61500, \"%2m:%2s.%2f\")", "\"01:01.50\"", nullptr},
      {"DoubleToString(IntToDouble(1) / IntToDouble(3))", "\"0.333333\"", nullptr},
      {"DoubleToString(EvaluateDouble(\"1.0 / 3.0\"))", "\"0.333000\"", nullptr},
      {"IntToString(3) + \"a\"", "\"3a\"", nullptr},
  });
}

// A template's format reaches the checked formatter only: one conversion of
// the argument's kind, never %n, or the call is refused.
TEST_F(Functions, HostileFormatsAreRefused) {
  Check({
      {"IntToString(7, \"%n\")", "<none>", "Fonction IntToString : format refusé"},
      {"IntToString(7, \"%s\")", "<none>", "format refusé"},
      {"IntToString(7, \"%d%d\")", "<none>", "format refusé"},
      {"DoubleToString(2.5, \"%d\")", "<none>", "Fonction DoubleToString : format refusé"},
      {"DoubleToString(2.5, \"%s%n\")", "<none>", "format refusé"},
      {"SetEnv(16, \"%s\")", "<none>", "Fonction SetEnv : format refusé"},
  });
  // The refused SetEnv must have left the setting as it was. This default is what gives floating
  // literals their three decimals.
  EXPECT_EQ(Eval("GetEnv(16)"), "\"%-.3lf\"");
}

// Function names are case-sensitive: getNbRows is an unknown word. A call with wrong arguments
// gives no value, while a failure inside the text handed to EvaluateInt or EvaluateDouble gives 0
// along with the error. In "1.5 * 2" it is the 2 without a point that fails. Doubled quotes inside
// a literal stand for one, so EvaluateString receives "a" + "b".
TEST_F(Functions, CallingRulesAndWrongArguments) {
  Check({
      {"Left(\"abcdef\")", "<none>", "Fonction Left : Mauvais paramètres ..."},
      {"RGB(1, 2)", "<none>", "Fonction Rgb : Mauvais paramètres ..."},
      {"getNbRows(\"T\")", "<none>", "Mot getNbRows non pris en compte dans l'expression ! "},
      {"PageWidth - 100", "0", "Evaluation Impossible ! -100 "},
      {"Date", "<none>", "Evaluation Expression Incorrecte ! Date"},
      {"EvaluateInt(\"2 + 3\")", "5", nullptr},
      {"EvaluateString(\"\"\"a\"\" + \"\"b\"\"\")", "\"ab\"", nullptr},
      {"EvaluateDouble(\"1.5 * 2\")", "0.000", "CDoubleExpr : Construction Error : 1.5 * 2 "},
      {"EvaluateDouble(\"1.5 * 2.0\")", "3.000", nullptr},
      {"EvaluateInt(\"7 / 0\")", "0", "Division entière par zéro"},
      {"GetEnv(15)", "<none>", "Fonction GetEnv : Mauvais paramètres ..."},
  });
}

TEST_F(Functions, EnvironmentFormatsChangeWhatEntersExpressions) {
  // The second case depends on the first: with one decimal in the setting, 1/3 enters the
  // expression as 0.3.
  Check({{"SetEnv(16, \"%-.1lf\")", "<none>", nullptr}, {"EvaluateDouble(\"1.0 / 3.0\")", "0.3", nullptr}});
  // Texts longer than their setting are cut, never written past it.
  const std::string longText(120, 'x');
  Check({{("SetEnv(17, \"" + longText + "\")").c_str(), "<none>", nullptr}});
  // 120 characters were given and 79 are kept.
  EXPECT_EQ(report->GetEnv().GetDateFormat().GetLength(), 79);
  // CreateReport returns a number that names the new report in later calls; its text is spliced
  // into the expressions below.
  const std::string number = Eval("CreateReport(\"Détail\")");
  Check({{("SetReport(" + number + ", 10, \"" + std::string(300, 'p') + "\")").c_str(), "<none>", nullptr},
         {("SetReport(" + number + ", 19, \"" + std::string(300, 'f') + "\")").c_str(), "<none>", nullptr},
         {("SetReportInt(" + number + ", 8, 1)").c_str(), "<none>", "Fonction SetReportInt : Mauvais paramètres ..."},
         {"PrintReport(99999, \"x.lyt\")", "<none>", "Fonction PrintReport : Mauvais paramètres ..."}});
  // The settings went to the created report, which has an environment of its own, so it is looked
  // up by its number. Both 300-character texts must have been cut to 255.
  CSqlReport* created = CSqlReport::FindCreatedReport(std::stoi(number));
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetEnv().GetPicture().GetLength(), 255);
  EXPECT_EQ(created->GetEnv().GetTemplateFolder().GetLength(), 255);
}

// Covers how rows are addressed, what a missing column or row gives, and how the table's record
// and its rows exchange values.
TEST_F(Functions, TableCellAndFieldFunctions) {
  auto* t = new CSqlTable("T");
  t->AddColumn(new CSqlField(new CSqlChar(20), "Nom"));
  // The last argument is a heading distinct from the column's name. GetCell gives the heading for
  // a row outside the table, as for row 3 of three, and falls back to the name where none was set,
  // as for Nom.
  t->AddColumn(new CSqlField(new CSqlChar(20), "Prenom", nullptr, "Prénom"_w));
  t->AddColumn(new CSqlField(new CSqlLong, "Age"));
  // The table's single record is filled again for each row, and AddRow stores its current values
  // as a new row.
  for (auto [nom, prenom, age] : {std::tuple{"Durand", "Jean", 30}, {"Martin", "Anne", 25}, {"Durand", "Alice", 40}}) {
    t->GetRecord().SetString("Nom", nom);
    t->GetRecord().SetString("Prenom", prenom);
    t->GetRecord().SetLong("Age", age);
    t->AddRow();
  }
  base.AddTable(t);
  auto* empty = new CSqlTable("E");
  empty->AddColumn(new CSqlField(new CSqlLong, "N"));
  base.AddTable(empty);
  // A second table named T, held by the report itself. The base's T is the one counted and read
  // first; Extra, which it lacks, is found here with its default "propre".
  auto* own = new CSqlTable("T");
  own->AddColumn(new CSqlField(new CSqlChar(10, "propre"), "Extra"));
  report->GetOwnTables().AddTable(own);
  // The cases build on each other. A row given as the text "1" reads as row 0, hence 30. AddRow
  // returns the new row's index. A row or count out of range is refused, whereas an unknown column
  // is ignored without an error. Sorting gives Anne, Alice, Jean; NumberRAM then writes 1, 2, 3
  // into Age, so row 2 holds 3. That row is copied to the record, Age is set to 77 there, and the
  // record is copied over row 0.
  Check({
      {"GetNbRows(\"T\")", "3", nullptr},
      {"GetNbColumns(\"T\")", "3", nullptr},
      {"GetCell(\"T\", \"Prenom\", 3)", "\"Prénom\"", nullptr},
      {"GetCell(\"T\", \"Nom\", -1)", "\"Nom\"", nullptr},
      {"GetCell(\"T\", \"Inconnu\", 0)", "\"\"", nullptr},
      {"GetCell(\"T\", \"Age\", 0, \"%04ld\")", "\"0030\"", nullptr},
      {"GetCellInt(\"T\", \"Age\", 1)", "25", nullptr},
      {"GetCellInt(\"T\", \"Age\", 3)", "0", nullptr},
      {"GetCellInt(\"T\", \"Age\", \"1\")", "30", nullptr},
      {"IsCellNull(\"T\", \"Age\")", "<none>", "Fonction IsCellNull : Mauvais paramètres ..."},
      {"GetNbRows(\"Absente\")", "<none>", "Fonction GetNbRows : Mauvais paramètres ..."},
      {"AddRow(\"E\")", "0", nullptr},
      {"AddRow(\"E\")", "1", nullptr},
      {"GetNbRows(\"E\")", "2", nullptr},
      {"SetCellInt(\"E\", \"N\", 5, 1)", "<none>", "Fonction SetCellInt : Mauvais paramètres ..."},
      {"SetCellInt(\"E\", \"Inconnue\", 0, 1)", "<none>", nullptr},
      {"RemoveRowAt(\"E\", 1, 5)", "<none>", "Fonction RemoveRowAt : Mauvais paramètres ..."},
      {"RemoveRowAt(\"E\", 0)", "<none>", nullptr},
      {"GetNbRows(\"E\")", "1", nullptr},
      {"OrderBy(\"T\", \"Nom DESC, Prenom\")", "<none>", nullptr},
      {"GetCell(\"T\", \"Prenom\", 0) + GetCell(\"T\", \"Prenom\", 1)", "\"AnneAlice\"", nullptr},
      {"NumberRAM(\"T\", \"Absente\")", "<none>", nullptr},
      {"NumberRAM(\"T\", \"Age\")", "<none>", nullptr},
      {"GetCellInt(\"T\", \"Age\", 2)", "3", nullptr},
      {"CopyRowToRecord(\"T\", 2)", "<none>", nullptr},
      {"GetField(\"T\", \"Prenom\")", "\"Jean\"", nullptr},
      {"GetField(\"T\", \"Extra\")", "\"propre\"", nullptr},
      {"SetFieldInt(\"T\", \"Age\", 77)", "<none>", nullptr},
      {"CopyRecordToRow(\"T\", 0)", "<none>", nullptr},
      {"GetCellInt(\"T\", \"Age\", 0)", "77", nullptr},
      {"CopyRowToRecord(\"T\", 3)", "<none>", "Fonction CopyRowToRecord : Mauvais paramètres ..."},
      {"GetFieldInt(\"T\", \"Absent\")", "<none>", "Fonction GetFieldInt : Mauvais paramètres ..."},
  });
}

// A key can hold several sub-values as name=value pairs separated by "|". Replacing one keeps the
// others and their places: B goes from 5 to 7 behind A. The last pair may lack its bar, and
// rewriting another pair does not add it. A sub-value is found where its name and "=" first occur,
// so reading A in "XA=1|A=2|" gives 1. After "(null)" is written, the key reads as absent and the
// default comes back.
TEST_F(Functions, ProfileSubValuesAndTheirPlaces) {
  Check({
      {"WriteProfileSubString(\"S\", \"K\", \"B\", \"5\", \"p.ini\")", "1", nullptr},
      {"GetProfileString(\"S\", \"K\", \"d\", \"p.ini\")", "\"B=5|\"", nullptr},
      {"WriteProfileSubString(\"S\", \"K\", \"A\", \"1\", \"p.ini\")", "1", nullptr},
      {"WriteProfileSubInt(\"S\", \"K\", \"B\", 7, \"p.ini\")", "1", nullptr},
      {"GetProfileString(\"S\", \"K\", \"d\", \"p.ini\")", "\"A=1|B=7|\"", nullptr},
      {"GetProfileSubInt(\"S\", \"K\", \"B\", 0, \"p.ini\")", "7", nullptr},
      {"GetProfileSubString(\"S\", \"K\", \"Marge\", \"défaut\", \"p.ini\")", "\"défaut\"", nullptr},
      {"WriteProfileString(\"S\", \"L\", \"XA=1|A=2|\", \"p.ini\")", "1", nullptr},
      {"GetProfileSubString(\"S\", \"L\", \"A\", \"\", \"p.ini\")", "\"1\"", nullptr},
      {"WriteProfileString(\"S\", \"M\", \"A=1|B=2\", \"p.ini\")", "1", nullptr},
      {"GetProfileSubString(\"S\", \"M\", \"B\", \"\", \"p.ini\")", "\"2\"", nullptr},
      {"WriteProfileSubString(\"S\", \"M\", \"A\", \"3\", \"p.ini\")", "1", nullptr},
      {"GetProfileString(\"S\", \"M\", \"d\", \"p.ini\")", "\"A=3|B=2\"", nullptr},
      {"WriteProfileString(\"S\", \"N\", \"(null)\", \"p.ini\")", "1", nullptr},
      {"GetProfileString(\"S\", \"N\", \"absent\", \"p.ini\")", "\"absent\"", nullptr},
      {"WriteProfileInt(\"S\", \"I\", 42, \"p.ini\")", "1", nullptr},
      {"GetProfileInt(\"S\", \"I\", 0, \"p.ini\")", "42", nullptr},
      {"GetProfileInt(\"S\", \"Absent\", -5, \"p.ini\")", "-5", nullptr},
      {"GetProfileString(\"S\", \"K\")", "<none>", "Fonction GetProfileString : Mauvais paramètres ..."},
  });
  // What a template writes beside itself lands in the data folder.
  EXPECT_TRUE(std::filesystem::exists(data.path() + "/p.ini"));
  // The template folder is the program's, so a relative name resolved against it would have
  // created the file there.
  EXPECT_FALSE(std::filesystem::exists(program.file("p.ini")));
  EXPECT_EQ(Eval("GetPathApp()").back(), '"');
  // The literal ends with a quote, so the path's last character is the one before it: the path
  // comes with its trailing backslash.
  EXPECT_EQ(Eval("GetPathApp()").rbegin()[1], '\\');
}

// Templates come from outside: their writes stay inside the data folder.
TEST_F(Functions, WritesOutsideTheDataFolderAreRefused) {
  TempDir outside;
  const std::string ini = outside.file("x.ini"), txt = outside.file("x.txt");
  // A refused write gives 0 and an error. Opening a missing file for reading also gives 0 but
  // records no error, so a template can test for it. A number that is not an open handle is a
  // wrong argument.
  Check({
      {("WriteProfileString(\"S\", \"K\", \"v\", \"" + ini + "\")").c_str(), "0", "écriture refusée hors du dossier de données"},
      {"WriteProfileInt(\"S\", \"K\", 1, \"../../x.ini\")", "0", "écriture refusée"},
      {("OpenFile(\"" + txt + "\", 4097)").c_str(), "0", "Fonction OpenFile : écriture refusée"},
      {"OpenFile(\"../escape.txt\", 4097)", "0", "écriture refusée"},
      {"OpenFile(\"absent/f.txt\", 0)", "0", nullptr},
      {"WriteFile(0, \"x\")", "<none>", "Fonction WriteFile : Mauvais paramètres ..."},
      {"CloseFile(12345)", "<none>", "Fonction CloseFile : Mauvais paramètres ..."},
  });
  // The refusal must come before the file is created, so neither path may exist afterwards.
  EXPECT_FALSE(std::filesystem::exists(ini));
  EXPECT_FALSE(std::filesystem::exists(txt));
}

TEST_F(Functions, FilesOpenedByHandle) {
  const std::string handle = Eval("OpenFile(\"notes.txt\", 4097)");
  // 0 means the file was not opened, and the cases below would be meaningless with it, so the test
  // stops here.
  ASSERT_NE(handle, "0");
  // Once closed, a handle is refused like one that was never given out.
  Check({{("WriteFile(" + handle + ", \"ligne 1\")").c_str(), "<none>", nullptr},
         {("CloseFile(" + handle + ")").c_str(), "<none>", nullptr},
         {("WriteFile(" + handle + ", \"x\")").c_str(), "<none>", "Fonction WriteFile : Mauvais paramètres ..."}});
  // Opened again for reading after the writer was closed. The first read gives the line, and a
  // read at the end gives an empty text without an error.
  const std::string reader = Eval("OpenFile(\"notes.txt\", 0)");
  Check({{("ReadFile(" + reader + ")").c_str(), "\"ligne 1\"", nullptr},
         {("ReadFile(" + reader + ")").c_str(), "\"\"", nullptr},
         {("CloseFile(" + reader + ")").c_str(), "<none>", nullptr}});
}

// Unlike Functions, these tests run whole templates through Run and look at the texts printed and
// the errors recorded.
class Sections : public ReportTest {};

// Section names are found whatever their case: Call("add") reaches FUNCTION:ADD. TOTAL declares no
// parameters, so a call with one is an error, and LOOP calls itself until the nesting bound stops
// it.
TEST_F(Sections, CallsParametersAndTextLists) {
  auto report = Run(
      "[PARAM:L]\nCode=A1|Nom=Durand\nA;B\n"
      "[FUNCTION:TOTAL]\nReturn 1\n"
      "[FUNCTION:ADD]\nParameter\nInt a\nInt b\nEndParameter\nReturn a + b\n"
      "[FUNCTION:NONE]\nInt z\n"
      "[FUNCTION:LOOP]\nCall(\"loop\")\n"
      "[LAST_ROW]\n"
      "Print 0,0,10,10, IntToString(Call(\"add\", 2, 3))\n"
      "Print 0,0,10,10, IntToString(Call(\"add\", 10))\n"
      "Call(\"total\", 3)\n"
      "Int n = Call(\"none\")\n"
      "Call(\"loop\")\n"
      "Print 0,0,10,10, GetCellParam(\"L\", \"Code=\", 0) + \"/\" + GetStringParam(\"L\", \"Code=\")\n"
      "Print 0,0,10,10, IntToString(GetNbRowsParam(\"L\")) + IntToString(GetNbRowsParam(\"X\")) + GetRowParam(\"L\", 1)\n"
      "Call(\"absent\")\n");
  // The second call to ADD gives one argument: a becomes 10 and b keeps the 3 of the call before,
  // hence 13. GetCellParam stops at the "|", while GetStringParam returns all that follows the
  // key, including the blank that ends the line. "20A;B " is 2 rows in L, 0 in the absent X, then
  // row 1. The last two texts also show that the section goes on after an error.
  EXPECT_EQ(Texts(*report), (std::vector<std::string>{"5", "13", "A1/A1|Nom=Durand ", "20A;B "}));
  const std::string e = Errors(*report);
  EXPECT_NE(e.find("Call(\"FUNCTION:TOTAL\",...) : Nombre de paramètres incorrect ! "), std::string::npos) << e;
  EXPECT_NE(e.find("Call(\"FUNCTION:LOOP\",...) : trop d'appels imbriqués (plus de 64) ! "), std::string::npos) << e;
  EXPECT_NE(e.find("Call('section',...) ! "), std::string::npos) << e;
}

TEST_F(Sections, SubReportsTakeTheirSettingsAndParameters) {
  // The template must be on disk before Run, since PrintReport opens it by name. Its Orientation =
  // 1 is there to be overridden by the caller.
  Write("sub.lyt", "[REPORT]\nOrientation = 1\nParameter\nString a\nString b\nEndParameter\n"
                   "[LAST_ROW]\nPrint 0,0,10,10, a + b\n");
  auto report = Run("[LAST_ROW]\nInt n = CreateReport(\"Détail\")\nSetReportInt(n, 7, 2)\n"
                    "AddReportParam(n, \"x\")\nAddReportParam(n, \"y\")\nPrintReport(n, \"sub.lyt\")\n");
  EXPECT_EQ(Errors(*report), "");
  // The list of created reports is shared by the class, not owned by this run, so the report just
  // made is its last entry.
  CSqlReport* sub = CSqlReport::CreatedReportList().back().get();
  ASSERT_NE(sub->GetDocument(), nullptr);
  EXPECT_EQ(Texts(*sub), std::vector<std::string>{"xy"});
  // The 2 given through SetReportInt wins over the 1 in the template's own [REPORT] section.
  EXPECT_EQ(Doc(*sub).CallsOf("Orientation"), std::vector<CString>{"Orientation 2"});
  EXPECT_EQ(Doc(*sub).GetTitle(), CString("Détail"_w));
  // The sub-report prints into its own document, so the calling report's stays without text.
  EXPECT_TRUE(Texts(*report).empty());
}

}  // namespace
