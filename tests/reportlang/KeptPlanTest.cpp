// A template line keeps its expression parsed from its first run: each run
// after it must give what reading the same tokens afresh gives (the value,
// its kind, the errors), row after row, as the variables change.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "tests/reportlang/ReportFixture.h"

namespace {

struct Row {
  const char* i;
  const char* d;
  const char* s;  // the literal, quotes included; "" leaves it unassigned
};

class KeptPlan : public ReportTest {
 protected:
  KeptPlan() {
    band.m_objects.push_back(MakeReportVariable("Int", "i", false));
    band.m_objects.push_back(MakeReportVariable("Double", "d", false));
    band.m_objects.push_back(MakeReportVariable("String", "s", false));
    band.m_objects.push_back(MakeReportVariable("Date", "j", false));
  }

  // The variables of one row, as a template assigns them.
  void SetRow(const char* i, const char* d, const char* s) {
    band.FindObject("i")->SetText(i);
    band.FindObject("d")->SetText(d);
    band.FindObject("s")->SetText(s);
    band.FindObject("j")->SetText("2027/01/15");
  }

  // What one evaluation gave: the result's kind and literal, and the
  // errors it recorded.
  std::string Outcome(ResultPtr r, size_t errorsBefore) {
    const auto* result = r.get();
    std::string out = result ? std::string(typeid(*result).name()) + " " + r->Format(&report->GetEnv()).str() : "<none>";
    for (size_t e = errorsBefore; e < report->GetErrors().size(); ++e)
      out += "\n" + cp1252::ToUtf8(report->GetErrors()[e].str());
    return out;
  }

  // Each expression read in each type, row after row: its line's plan
  // gives what reading its tokens afresh gives.
  template <size_t N, size_t M>
  void ExpectEveryRunAsTheScan(const char* const (&expressions)[N], const Row (&rows)[M],
                               std::initializer_list<int> types) {
    for (const char* text : expressions) {
      for (int type : types) {
        CLineExpr line;
        bool sql = false;
        TokenizeLine(line, cp1252::FromUtf8(text), sql);
        const CStringArray tokens = line;
        for (const Row& row : rows) {
          SetRow(row.i, row.d, row.s);
          size_t before = report->GetErrors().size();
          const std::string scanned = Outcome(report->Evaluate(&band, tokens, type), before);
          before = report->GetErrors().size();
          const std::string planned = Outcome(report->Evaluate(&band, line, type), before);
          EXPECT_EQ(planned, scanned) << text << " (type " << type << ", i = " << row.i << ")";
        }
      }
    }
  }

  CSqlBase base;
  std::unique_ptr<CSqlReport> report = MakeReport(&base);
  CSqlReportBand band{"ROW:1"};
};

TEST_F(KeptPlan, EveryRunGivesWhatTheScanGives) {
  // Negative numbers split into two tokens, floating values round through
  // the number format, an unassigned string ends the scan with an error.
  const Row rows[] = {
      {"5", "2.5", "\"abc\""},   {"-3", "-1.25", "\"Zé\""}, {"0", "1234.5678", ""},
      {"12", "0.0005", "\"\""},  {"-7", "3.0", "\"x y\""}, {"5", "2.5", "\"abc\""},
  };
  const char* const expressions[] = {
      "i", "d", "s", "j", "7", "\"t\"", "2.5", "i + 1", "i * 2 + 1", "-i", "d * 2.0", "s + \"!\"",
      "IntToString(i)", "IntToString(i * 2 + 1)", "IntToString(i, \"%03ld\")", "IntToString(i, , \"%03ld\")",
      "Left(IntToString(i), 1)", "DoubleToString(d)", "DoubleToString(d, \"%.2lf\")", "DoubleToInt(d) + i",
      "Left(s, 2)", "MakeUpper(Left(s, 3))", "GetLength(s) + i", "Mid(\"abcdef\", i)", "Left(\"abcdef\", i + 2)",
      "IntToString(StringToInt(IntToString(i)))", "StringToDouble(DoubleToString(d)) * 2.0",
      "IntToString(1 / (i - 5))", "1 / (i - 5)", "i == 5", "i > 0 && i < 10", "s == \"abc\"",
      "IntToString(GetLength(s)) + s", "Left(Left(Left(s, 3), 2), 1)", "j + \"\"", "IntToString(j)",
      "EvaluateInt(\"2 + \" + IntToString(i))", "Find(s, \"b\") + 1", "s + 1", "1, 2",
      "IntToString((1, 2))", "Unknown + 1", "IntToString(Unknown)", "Left(s, 1", "",
      // A floating result read back through its literal, alone or as an argument.
      "IntToDouble(i)", "StringToDouble(DoubleToString(d))", "DoubleToString(IntToDouble(i))",
      "DoubleToString(StringToDouble(DoubleToString(d, \"%.4lf\")), \"%.4lf\")", "DoubleToInt(IntToDouble(i))",
  };
  ExpectEveryRunAsTheScan(expressions, rows, {kTypeAny, kTypeLong, kTypeDouble, kTypeString, kTypeCmp});
}

TEST_F(KeptPlan, AListOfWholeNumbersGivesWhatTheScanGivesWhenItsOperandsChangeKind) {
  // Runs in a row of whole numbers take the operands as values; a
  // negative, floating, text or missing operand, a division by zero and an
  // error that ends the scan come between them. The texts read as floating
  // values fall on either side of a half thousandth, or on it.
  const Row rows[] = {
      {"2", "1.5", "\"0.0004\""}, {"3", "2.0", "\"0.0006\""}, {"5", "-2.5", "\"2.0625\""},
      {"-4", "3.0", "\"\""},      {"0", "4.0", "\"1.0015\""}, {"7", "0.5", ""},
      {"5", "1.0", "\"ab\""},     {"6", "-1.0", "\"12345.6785\""},
  };
  const char* const expressions[] = {
      "i + 1", "i * (i - 1) / 2", "60 / (i - 5)", "IntToString(12 / (i - 5))", "(i == 5) + 1",
      "DoubleToInt(d) * 2 + i", "DoubleToInt(d) + IntToDouble(i)", "i + GetLength(s) * (2 + i)",
      "i + Left(Unknown, 1)", "Trace(\"x\") + i + 1", "IntToString(i - 3, \"%03ld\")",
      "Mid(\"abcdefgh\", i - 1, i - 2)", "EvaluateInt(\"7\") + i", "GetLength(s) - 3 + i",
      "i + i + i + i + i + i + i + i + i + 1",
      // A floating value read back through its literal of three decimals.
      "DoubleToString(StringToDouble(s), \"%.4lf\")",
  };
  ExpectEveryRunAsTheScan(expressions, rows, {kTypeAny, kTypeLong, kTypeString});
}

TEST_F(KeptPlan, ACallLineAndAnIntegerReadGiveWhatTheScanGives) {
  const Row rows[] = {{"2", "1.5", "\"ab\""}, {"-4", "-0.5", ""}, {"9", "7.25", "\"cd\""}};
  const char* const calls[] = {"Left(s, i)", "IntToString(i * 3, \"%04ld\")", "Mid(s, DoubleToInt(d))"};
  for (const char* text : calls) {
    CLineExpr line;
    bool sql = false;
    TokenizeLine(line, text, sql);
    const CStringArray tokens = line;
    const ReportFunctionRow* function = FindReportFunction(line[0]);
    ASSERT_NE(function, nullptr) << text;
    for (const Row& row : rows) {
      SetRow(row.i, row.d, row.s);
      size_t before = report->GetErrors().size();
      int pos = 1;
      const std::string scanned = Outcome(report->Evaluate(&band, tokens, pos, function, kTypeNone), before);
      before = report->GetErrors().size();
      const std::string planned = Outcome(report->EvaluateCallLine(&band, line, *function), before);
      EXPECT_EQ(planned, scanned) << text << " (i = " << row.i << ")";
    }
  }
  // A coordinate: a literal, a variable, an expression, a text read as 0.
  for (const char* text : {"300", "i", "i * 10 + 5", "\"12\"", "2.5", "Unknown"}) {
    CLineExpr line;
    bool sql = false;
    TokenizeLine(line, text, sql);
    const CStringArray tokens = line;
    for (const Row& row : rows) {
      SetRow(row.i, row.d, row.s);
      ResultPtr r = report->Evaluate(&band, tokens, kTypeLong);
      int32_t value = -99;
      EXPECT_EQ(report->EvaluateLong(&band, line, value), r != nullptr) << text;
      if (r) { EXPECT_EQ(value, r->GetLong()) << text << " (i = " << row.i << ")"; }
    }
  }
}

TEST_F(KeptPlan, ALineRunInAnotherBandFindsThatBandsVariables) {
  CSqlReportBand other{"ROW:2"};
  other.m_objects.push_back(MakeReportVariable("Int", "i", false));
  other.FindObject("i")->SetText("40");
  SetRow("1", "0.0", "\"\"");
  CLineExpr line;
  bool sql = false;
  TokenizeLine(line, "i + 2", sql);
  ASSERT_TRUE(report->Evaluate(&band, line, kTypeLong));
  EXPECT_EQ(report->Evaluate(&band, line, kTypeLong)->GetLong(), 3);
  EXPECT_EQ(report->Evaluate(&other, line, kTypeLong)->GetLong(), 42);
}

// Fields are read by the names of their table and column: a table that
// comes, goes or is renamed between two reads is found as it is then.
TEST_F(KeptPlan, AFieldIsReadFromTheTableItsNameFindsThen) {
  auto table = [](const char* name, int n) {
    auto* t = new CSqlTable(name);
    t->AddColumn(new CSqlField(new CSqlLong, "N"));
    t->GetRecord().SetLong("N", n);
    return t;
  };
  CLineExpr line;
  bool sql = false;
  TokenizeLine(line, "GetFieldInt(\"R\", \"N\") + 0", sql);
  auto read = [&] {
    ResultPtr r = report->Evaluate(&band, line, kTypeLong);
    return r ? r->GetLong() : -1;
  };
  report->GetOwnTables().AddTable(table("R", 1));
  EXPECT_EQ(read(), 1);
  base.AddTable(table("R", 2));
  EXPECT_EQ(read(), 2);
  ASSERT_TRUE(base.RemoveTable("R"));
  base.AddTable(table("R", 3));
  EXPECT_EQ(read(), 3);
  ASSERT_TRUE(base.RenameTable("R", "S"));
  EXPECT_EQ(read(), 1);
  report->GetOwnTables().RemoveAll();
  EXPECT_EQ(read(), 0);
  EXPECT_NE(Errors(*report).find("Fonction GetFieldInt : Mauvais param"), std::string::npos);
  ASSERT_TRUE(base.RenameTable("S", "R"));
  EXPECT_EQ(report->FindTable("R"), base.GetTable("R"));
  EXPECT_EQ(read(), 3);
}

// A template of rows with group breaks, where the variables change kind
// from row to row, printed as the scan would print it.
TEST_F(KeptPlan, ATemplatesRowsPrintAsTheyRead) {
  CSqlTable* t = new CSqlTable("R");
  t->AddColumn(new CSqlField(new CSqlChar(10), "Club"));
  t->AddColumn(new CSqlField(new CSqlLong, "N"));
  t->AddColumn(new CSqlField(new CSqlDouble, "P"));
  base.AddTable(t);
  const std::tuple<const char*, int, double> data[] = {{"A", 3, 1.5}, {"A", -2, -0.25}, {"B", 0, 2.0}, {"B", 11, 0.125}};
  for (const auto& [club, n, p] : data) {
    t->GetRecord().SetString("Club", club);
    t->GetRecord().SetLong("N", n);
    t->GetRecord().SetDouble("P", p);
    t->AddRow();
  }
  auto run = Run(
      "[ROW:1]\nTable = R\nInt k\nDouble x\nk = GetFieldInt(\"R\", \"N\") * 2 - 1\n"
      "x = GetFieldDouble(\"R\", \"P\") * 2.0\n"
      "Print 0,0,300,40, IntToString(k) + \"|\" + DoubleToString(x, \"%.3lf\") + \"|\" + Left(GetField(\"R\", "
      "\"Club\"), 1)\n"
      "If k > 0\nPrint 300,0,600,40, \"pos \" + IntToString(k)\nElse\nPrint 300,0,600,40, \"neg\"\nEndIf\n"
      "Skip(40)\n"
      "[BEFORE_RUPTURE:1:ROW:1]\nColumns = Club\nPrint 0,0,600,40, \"Club \" + GetField(\"R\", \"Club\")\n"
      "Skip(40)\n",
      &base);
  EXPECT_EQ(Errors(*run), "");
  EXPECT_EQ(Texts(*run), (std::vector<std::string>{"Club A", "5|3.000|A", "pos 5", "-5|-0.500|A", "neg", "Club B",
                                                    "-1|4.000|B", "neg", "21|0.250|B", "pos 21"}));
}

// A cell's coordinates that are expressions or variables are read again
// at every row; a literal one, anchored or not, keeps its value.
TEST_F(KeptPlan, ACellsCoordinatesFollowTheRows) {
  CSqlTable* t = new CSqlTable("R");
  t->AddColumn(new CSqlField(new CSqlLong, "N"));
  base.AddTable(t);
  for (int n : {3, -2, 11}) {
    t->GetRecord().SetLong("N", n);
    t->AddRow();
  }
  auto run = Run(
      "[ROW:1]\nTable = R\nInt k\nk = GetFieldInt(\"R\", \"N\")\n"
      "Print k * 10, 0, 300, 40, \"a\"\n"
      "Print 0, k, -50, 40, \"b\"\n"
      "Print 20\\R, 0, 100, 40, \"c\"\n"
      "Skip(40)\n",
      &base);
  EXPECT_EQ(Errors(*run), "");
  // The page's margins are 100; the rows are 40 apart; the logical page is
  // 1900 wide; a negative right edge is a width from the left one.
  EXPECT_EQ(Doc(*run).CallsOf("Write"),
            (std::vector<CString>{"Write 130 100 400 140 [N ]a", "Write 100 103 150 140 [N ]b",
                                  "Write 1980 100 200 140 [N ]c", "Write 80 140 400 180 [N ]a",
                                  "Write 100 138 150 180 [N ]b", "Write 1980 140 200 180 [N ]c",
                                  "Write 210 180 400 220 [N ]a", "Write 100 191 150 220 [N ]b",
                                  "Write 1980 180 200 220 [N ]c"}));
}

}  // namespace
