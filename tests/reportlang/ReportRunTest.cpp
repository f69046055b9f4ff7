// Report runs: statements and their jumps, scopes, evaluation in
// statements, pagination, row bands with group breaks, parameters and the
// debug trace.
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/window/Window.h"
#include "sql/SqlText.h"
#include "tests/reportlang/ReportFixture.h"

namespace {

using V = std::vector<std::string>;

// Runs go to the recording document, which lists its calls as text. Positions in them are on the
// sheet, with 100 of margin added: Print 0,0,100,40 is recorded as "Write 100 100 200 140".
class ReportRun : public ReportTest {
 protected:
  // A table T of one text column Categ with the given rows.
  CSqlBase& Categories(std::initializer_list<const char*> values) {
    // To be called once per test at most, since each call adds another table named T to the same
    // base.
    auto* table = new CSqlTable("T");
    table->AddColumn(new CSqlField(new CSqlChar(10), "Categ"));
    for (const char* v : values) {
      // The record is filled first, then AddRow makes a row of it; the other order would shift the
      // values by one row.
      table->GetRecord().GetField(0)->Set(v);
      table->AddRow();
    }
    base.AddTable(table);
    return base;
  }
  // A member, so it outlives the reports, which are locals of the test bodies and are given its
  // address.
  CSqlBase base;
};

// After a full loop the counter stands one past its bound: 1 + 2 + 3 = 6 and i is 4. In the second
// loop 3 is skipped and 6 breaks, so n = 1 + 2 + 4 + 5 = 12 and k stays 6. A loop from 5 to 1 does
// not enter its body.
TEST_F(ReportRun, LoopsConditionsAndJumps) {
  auto report = Run(
      "[LAST_ROW]\n"
      "Int i\nInt sum = 0\n"
      "For i = 1, 3\n  sum = sum + i\nEndFor\n"
      "Print 0,0,100,40, IntToString(sum) + \"/\" + IntToString(i)\n"
      "If sum > 5\n  Print 0,0,100,40, \"grand\"\nElse\n  Print 0,0,100,40, \"petit\"\nEndIf\n"
      "If sum < 5\n  Print 0,0,100,40, \"grand\"\nElse\n  Print 0,0,100,40, \"petit\"\nEndIf\n"
      "Int k\nInt n = 0\n"
      "For k = 1, 10\n  If k == 3\n    Continue\n  EndIf\n  If k > 5\n    Break\n  EndIf\n  n = n + k\nEndFor\n"
      "Print 0,0,100,40, IntToString(n) + \"/\" + IntToString(k)\n"
      "Int never = 0\nFor i = 5, 1\n  never = 1\nEndFor\n"
      "Print 0,0,100,40, IntToString(never)\n");
  EXPECT_EQ(Texts(*report), (V{"6/4", "grand", "petit", "12/6", "0"})) << Errors(*report);
  EXPECT_EQ(Errors(*report), "");
}

// Some results come from the way values enter an expression: a double is written with three
// decimals, so 1.23456 * 1.0 prints 1.235000, and a negative integer keeps its sign, -3 + 1 giving
// -2. An Int given the text "5" holds 0, and the list "1, 2" leaves c at 7. None of this counts as
// an error.
TEST_F(ReportRun, EvaluationSubstitutesVariablesAsLiterals) {
  auto report = Run(
      "[LAST_ROW]\n"
      "Double d = 2.5\nDouble e = d * 2.0\nPrint 0,0,100,40, DoubleToString(e)\n"
      "Int i = -3\nInt j = i + 1\nPrint 0,0,100,40, IntToString(j)\n"
      "String s = \"a\"\nPrint 0,0,100,40, s + \"x\"\n"
      "Int q = \"5\"\nPrint 0,0,100,40, IntToString(q)\n"
      "Double f = 1.23456\nDouble g = f * 1.0\nPrint 0,0,100,40, DoubleToString(g)\n"
      "Int c = 7\nc = 1, 2\nPrint 0,0,100,40, IntToString(c)\n"
      "Date dt = \"01/03/2024\"\nPrint 0,0,100,40, dt\n"
      "Print 0,0,100,40, IntToString(3) + \"a\"\n"
      "Print 0,0,100,40, Left(\"abcdef\", 1 + 2)\n");
  EXPECT_EQ(Texts(*report), (V{"5.000000", "-2", "ax", "0", "1.235000", "7", "01/03/2024", "3a", "abc"}))
      << Errors(*report);
  EXPECT_EQ(Errors(*report), "");
}

// An unset string can be joined, extended in a loop and passed to Left like any empty text,
// without an error being recorded.
TEST_F(ReportRun, AStringDeclaredWithoutAValueIsAnEmptyText) {
  auto report = Run(
      "[LAST_ROW]\n"
      "String a\nPrint 0,0,100,40, \"1:\" + a + \"|\"\n"
      "String s\nInt i\nFor i = 1, 3\n  s = s + \"=\"\nEndFor\nPrint 0,0,100,40, s\n"
      "Print 0,0,100,40, Left(a, 2) + \"#\"\n");
  EXPECT_EQ(Texts(*report), (V{"1:|", "===", "#"})) << Errors(*report);
  EXPECT_EQ(Errors(*report), "");
}

// Each faulty line is noted and the run goes on to the next, so one template can gather all the
// messages. Only their presence is checked, not their order or number. The second Parameter is
// both a wrong nesting and a block left open, hence two messages for it.
TEST_F(ReportRun, BuildAndEvaluationErrorsAreRecordedWithTheirSection) {
  auto report = Run(
      "[LAST_ROW]\n"
      "Int a\nInt a\n"
      "Break\n"
      "Trace \"x\"\n"
      "b = 1\n"
      "For a = 1\n"
      "Int x = getNbRows(\"T\")\n"
      "Int y = Date\n"
      "Print 0,0,100\n"
      "Parameter\nParameter\n");
  const std::string e = Errors(*report);
  for (const char* m : {"SECTION LAST_ROW : Déclaration multiple de la variable a ! ",
                        "Break : Imbrication invalide !", "La ligne suivante est ignorée ! Trace \"x\" ",
                        "La variable b n'a pas été déclarée ! ", "For incorrect ! For a =1 ",
                        "Mot getNbRows non pris en compte dans l'expression ! ",
                        "Evaluation Expression Incorrecte ! Date", "Commande Print : Nombre de Paramètres insuffisant ! : Print 0 ,0 ,100 ,,",
                        "Imbrication 'Parameter' non valide !", "'EndParameter' manquant !"})
    EXPECT_NE(e.find(m), std::string::npos) << m << "\n" << e;
}

// An after-break band runs once the last row of its group is done and before the counter moves on:
// "après 2" follows the second A. A before-break band already sees the new row, so it prints
// "avant B". The end of the table closes the last group before AFTER_ROW prints "fin 3".
TEST_F(ReportRun, RowBandsBreakGroupsOnTheirColumns) {
  auto report = Run(
      "[ROW:1]\nTable = T\nInt rang\nrang = rang + 1\nPrint 0,0,100,40, \"row \" + GetField(\"T\", \"Categ\")\n"
      "[BEFORE_RUPTURE:1:ROW:1]\nColumns = Categ\nPrint 0,0,100,40, \"avant \" + GetField(\"T\", \"Categ\")\n"
      "[AFTER_RUPTURE:1:ROW:1]\nColumns = Categ\nPrint 0,0,100,40, \"après \" + IntToString(rang)\n"
      "[BEFORE_ROW:1]\nPrint 0,0,100,40, \"début\"\n"
      "[AFTER_ROW:1]\nPrint 0,0,100,40, \"fin \" + IntToString(rang)\n"
      "[ROW:3]\nTable = T\n",
      &Categories({"A", "A", "B"}));
  EXPECT_EQ(Texts(*report), (V{"début", "avant A", "row A", "row A", "après 2", "avant B", "row B", "après 3", "fin 3"}))
      << Errors(*report);
}

// Two levels of groups: at the end of a group the after-break bands close
// from the innermost outwards, band 2 before band 1.
TEST_F(ReportRun, TwoLevelsOfBreaksCloseFromTheInnermostOutwards) {
  auto* table = new CSqlTable("T");
  table->AddColumn(new CSqlField(new CSqlChar(10), "Sexe"));
  table->AddColumn(new CSqlField(new CSqlChar(10), "Categ"));
  // From the second row to the third only Sexe changes and Categ stays B. Band 2 lists both
  // columns, so it breaks there as well; on Categ alone these two rows would look like one group.
  for (auto [sexe, categ] : {std::pair{"F", "A"}, {"F", "B"}, {"M", "B"}}) {
    table->GetRecord().GetField(0)->Set(sexe);
    table->GetRecord().GetField(1)->Set(categ);
    table->AddRow();
  }
  base.AddTable(table);
  auto report = Run(
      "[ROW:1]\nTable = T\nPrint 0,0,100,40, GetField(\"T\", \"Sexe\") + GetField(\"T\", \"Categ\")\n"
      "[BEFORE_RUPTURE:1:ROW:1]\nColumns = Sexe\nPrint 0,0,100,40, \"avant1 \" + GetField(\"T\", \"Sexe\")\n"
      "[BEFORE_RUPTURE:2:ROW:1]\nColumns = Sexe,Categ\nPrint 0,0,100,40, \"avant2 \" + GetField(\"T\", \"Categ\")\n"
      "[AFTER_RUPTURE:1:ROW:1]\nColumns = Sexe\nPrint 0,0,100,40, \"fin1\"\n"
      "[AFTER_RUPTURE:2:ROW:1]\nColumns = Sexe,Categ\nPrint 0,0,100,40, \"fin2\"\n",
      &base);
  EXPECT_EQ(Texts(*report), (V{"avant1 F", "avant2 A", "FA", "fin2", "avant2 B", "FB", "fin2", "fin1", "avant1 M",
                               "avant2 B", "MB", "fin2", "fin1"}))
      << Errors(*report);
}

TEST_F(ReportRun, NestedRowsSeeTheMasterRowAndNotItsVariables) {
  // A single detail row, so each master row gives exactly one line from the nested band.
  auto* detail = new CSqlTable("D");
  detail->AddColumn(new CSqlField(new CSqlChar(10), "X"));
  detail->GetRecord().GetField(0)->Set("d");
  detail->AddRow();
  base.AddTable(detail);
  // GetField reads the current master row from the nested band, giving "Ad" then "Bd". The
  // variable m stays private to ROW:1: the header, which prints first, and the nested band both
  // fail to find it and write an empty text.
  auto report = Run(
      "[ROW:1]\nTable = T\nInt m\nm = m + 1\n"
      "[ROW:1:1]\nTable = D\nPrint 0,0,100,40, GetField(\"T\", \"Categ\") + GetField(\"D\", \"X\")\n"
      "Print 0,0,100,40, IntToString(m)\n"
      "[HEADER]\nPrint 0,0,100,40, IntToString(m)\n",
      &Categories({"A", "B"}));
  // The unknown word ends the call's arguments: IntToString gets none.
  EXPECT_EQ(Texts(*report), (V{"", "Ad", "", "Bd", ""}));
  const std::string e = Errors(*report);
  EXPECT_NE(e.find("SECTION ROW:1:1 : Mot m non pris en compte"), std::string::npos) << e;
  EXPECT_NE(e.find("SECTION HEADER : Mot m non pris en compte"), std::string::npos) << e;
}

// ExitRow in the header band drops the rest of that band, both rows and the AFTER_ROW band, but
// the report itself goes on to LAST_ROW.
TEST_F(ReportRun, ExitRowInTheHeaderStopsTheRowBand) {
  auto report = Run(
      "[ROW:1]\nTable = T\nPrint 0,0,100,40, \"row\"\n"
      "[HEADER_ROW:1]\nPrint 0,0,100,40, \"head\"\nExitRow\nPrint 0,0,100,40, \"never\"\n"
      "[AFTER_ROW:1]\nPrint 0,0,100,40, \"after\"\n"
      "[LAST_ROW]\nPrint 0,0,100,40, \"last\"\n",
      &Categories({"A", "B"}));
  EXPECT_EQ(Texts(*report), (V{"head", "last"}));
}

// Unlike ExitRow, Exit ends the whole report: neither LAST_ROW nor the trailer of the page already
// begun is printed.
TEST_F(ReportRun, ExitStopsEveryLaterBand) {
  auto report = Run("[HEADER]\nPrint 0,0,100,40, \"head\"\nExit\nPrint 0,0,100,40, \"never\"\n"
                    "[LAST_ROW]\nPrint 0,0,100,40, \"last\"\n[TRAILER]\nPrint 0,0,100,40, \"foot\"\n");
  EXPECT_EQ(Texts(*report), V{"head"});
}

TEST_F(ReportRun, NeedBreaksThePageWhenTheSpaceLeftIsTooSmall) {
  // Need(100) still fits after Skip(2620), Need(200) does not. The break prints the trailer of the
  // old page, then the header of the new one, before the text that asked for the room.
  auto report = Run(
      "[HEADER]\nPrint 0,0,100,40, \"entête\"\n"
      "[TRAILER]\nPrint 0,0,100,40, \"pied\"\n"
      "[LAST_ROW]\nSkip(2620)\nNeed(100)\nPrint 0,0,100,40, \"reste\"\nNeed(200)\nPrint 0,0,100,40, \"après\"\n"
      "Skip(50)\nSkip(50)\nPrint 0,0,100,40, \"y\"\n");
  EXPECT_EQ(Texts(*report), (V{"entête", "reste", "pied", "entête", "après", "y", "pied"})) << Errors(*report);
  const auto writes = Doc(*report).CallsOf("Write");
  // 100 of margin and the 2620 skipped give 2720. On the new page the two Skip(50) give 100 + 100
  // = 200 for "y", so the position started again from the top.
  EXPECT_EQ(writes[1], CString("Write 100 2720 200 2760 [N ]reste"));
  EXPECT_EQ(writes[5], CString("Write 100 200 200 240 [N ]y"));
  EXPECT_EQ(Doc(*report).CallsOf("PageBreak"), std::vector<CString>{"PageBreak 2"});
}

// A trailer that moves down with Skip stays at the foot of its page: it is
// printed once per page and adds no page of its own.
TEST_F(ReportRun, ATrailerThatSkipsIsPrintedOncePerPage) {
  // The single PageBreak comes from the SkipPage between "x" and "y"; the Skip(40) inside the
  // trailer causes none.
  auto report = Run(
      "[HEADER]\nPrint 0,0,100,40, \"entête\"\n"
      "[TRAILER]\nPrint 0,0,100,40, \"pied\"\nSkip(40)\nPrint 0,0,100,40, \"page\"\n"
      "[LAST_ROW]\nPrint 0,0,100,40, \"x\"\nSkipPage()\nPrint 0,0,100,40, \"y\"\n");
  EXPECT_EQ(Texts(*report), (V{"entête", "x", "pied", "page", "entête", "y", "pied", "page"})) << Errors(*report);
  EXPECT_EQ(Doc(*report).CallsOf("PageBreak"), std::vector<CString>{"PageBreak 2"});
}

// Exactly the height asked for left on the page: no page break; one unit
// more breaks it. Need(w, h) asks for the height only when w does not fit.
TEST_F(ReportRun, NeedOfExactlyTheSpaceLeftStaysOnThePage) {
  // In the last case 500 is far more than the 100 left, yet the width fits, so the height is not
  // looked at.
  struct Case {
    const char* need;
    int breaks;
  } cases[] = {
      {"Need(100)", 0},
      {"Need(101)", 1},
      {"Need(PageWidth() + 1, 100)", 0},
      {"Need(PageWidth() + 1, 101)", 1},
      {"Need(PageWidth(), 500)", 0},
  };
  for (const Case& c : cases) {
    // The Skip leaves exactly 100 on the page, whatever its height. The template has no other
    // source of page breaks, so the count is that of Need alone.
    auto report = Run(std::string("[LAST_ROW]\nSkip(PageHeight() - 100)\n") + c.need + "\nPrint 0,0,100,40, \"x\"\n");
    EXPECT_EQ(Doc(*report).CallsOf("PageBreak").size(), static_cast<size_t>(c.breaks)) << c.need << Errors(*report);
    EXPECT_EQ(Texts(*report), V{"x"}) << c.need;
  }
}

// With two columns the 1900 wide page area is halved, and the second logical page starts at 100 +
// 950 = 1050. The first SkipPage only moves there; the second one finds the sheet full and makes
// the one real page break.
TEST_F(ReportRun, LogicalPagesFillASheetBeforeTheNextOne) {
  auto report = Run("[REPORT]\nColPage = 2\n[LAST_ROW]\nPrint 0,0,100,40, \"a\"\nSkipPage()\n"
                    "Print 0,0,100,40, \"b\"\nSkipPage()\nPrint 0,0,100,40, \"c\"\n");
  const auto writes = Doc(*report).CallsOf("Write");
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0], CString("Write 100 100 200 140 [N ]a"));
  EXPECT_EQ(writes[1], CString("Write 1050 100 1150 140 [N ]b"));
  EXPECT_EQ(writes[2], CString("Write 100 100 200 140 [N ]c"));
  EXPECT_EQ(Doc(*report).CallsOf("PageBreak").size(), 1u);
}

// SkipPage is there to make the run step through logical pages with these counts, which must still
// come to an end.
TEST_F(ReportRun, ALogicalPageCountOfZeroIsTakenAsOne) {
  auto report = Run("[REPORT]\nColPage = 0\nRowPage = -2\n[LAST_ROW]\nPrint 0,0,100,40, \"a\"\nSkipPage()\n");
  EXPECT_EQ(Texts(*report), V{"a"});
}

// "Dupont" goes to nom, declared first. Nothing is left for age, which keeps 0; the difference in
// number is recorded, 2 declared against 1 passed, and the report still prints.
TEST_F(ReportRun, ParametersBindInDeclarationOrder) {
  auto report = Run("[REPORT]\nParameter\nString nom\nInt age\nEndParameter\n"
                    "[LAST_ROW]\nPrint 0,0,100,40, nom\nPrint 0,0,100,40, IntToString(age)\n",
                    nullptr, {"Dupont"});
  EXPECT_EQ(Texts(*report), (V{"Dupont", "0"}));
  EXPECT_NE(Errors(*report).find("Les nombres de Paramètres déclarés et passés sont différents : 2 / 1 "),
            std::string::npos);
}

TEST_F(ReportRun, TheDebugTraceListsErrorsWithTheirLine) {
  Run("[REPORT]\nDebug = 1\n[LAST_ROW]\nInt x\nx = y + 1\nTrace(\"bonjour\")\n[FUNCTION:F]\nInt dead\n"
      "[ROW:3]\nInt dead\n");
  std::string trace;
  // The trace lies beside the template, under its name with ".debug.txt" added. The report
  // returned by Run is already destroyed here, as nothing holds it.
  ASSERT_TRUE(Files::ReadAll(CString(program.file("essai.lyt.debug.txt").c_str()), trace));
  trace = cp1252::ToUtf8(trace);
  // Lines are counted from 1 over the whole template, section titles included: "x = y + 1" is the
  // fifth.
  const std::string line = "<<< ERREUR >>> SECTION LAST_ROW : Mot y non pris en compte dans l'expression ! y +1  [" +
                           program.file("essai.lyt") + " Ligne 5]";
  EXPECT_NE(trace.find(line), std::string::npos) << trace;
  EXPECT_NE(trace.find(">> Trace Section LAST_ROW >> bonjour"), std::string::npos) << trace;
  EXPECT_NE(trace.find("*** Attention Code mort *** Int dead"), std::string::npos) << trace;
    // The unknown word, the empty expression it leaves, the dead line.
  EXPECT_NE(trace.find("Nombre d'erreurs = 3"), std::string::npos) << trace;
  // The template sets no margin, so the trace also lists settings left at their default.
  EXPECT_NE(trace.find("\tLeftMargin = 100"), std::string::npos);
}

TEST_F(ReportRun, ASecondRunKeepsItsDefinesAndPrintsOnANewPage) {
  auto report = MakeReport();
  const std::string path = Write("essai.lyt", "[LAST_ROW]\nPrint 0,0,100,40, \"x\"\n");
  report->Run(path.c_str());
  report->Run(path.c_str());
  // Both texts are in one document: as it was not closed in between, the second run goes on in it,
  // after a page break.
  EXPECT_EQ(Texts(*report), (V{"x", "x"}));
  EXPECT_EQ(Doc(*report).CallsOf("PageBreak").size(), 1u);
}

// By default the document is only shown and Print is not called. With Preview = 0 it is called,
// even though the template has no band that draws.
TEST_F(ReportRun, PreviewZeroPrintsTheDocument) {
  auto shown = Run("[LAST_ROW]\nPrint 0,0,100,40, \"x\"\n");
  EXPECT_TRUE(Doc(*shown).CallsOf("Print").empty());
  auto printed = Run("[REPORT]\nPreview = 0\nSetupPrinter = 1\n");
  EXPECT_EQ(Doc(*printed).CallsOf("Print"), std::vector<CString>{"Print 1"});
}

TEST_F(ReportRun, EscapeAnsweredYesStopsPrinting) {
  // Posted to no window, the key waits in the thread's queue before the run begins. It is found
  // before the first band prints, so the document exists but holds no text.
  PostMessage(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
  user.Expect(IDYES, "Voulez vous stopper cette édition ?"_w);
  auto report = Run("[LAST_ROW]\nPrint 0,0,100,40, \"x\"\n");
  EXPECT_TRUE(Texts(*report).empty());
  EXPECT_NE(report->GetDocument(), nullptr);
}

TEST_F(ReportRun, PrintOptionsPlaceAndAlignTheCell) {
  // \R counts a position from the right edge and \B from the bottom of the band; a negative third
  // value is a width and not a right edge. \C and \VC centre across and down.
  auto report = Run(
      "[LAST_ROW]\nTag(\"[B S 10]\")\n"
      "Print 0,0,500,50, \"défaut\"\n"
      "Print 0,0,500,50, \"[I S 8]propre\"\n"
      "Print 100\\R, 0, -300, 50, \"droite\" \\C\n"
      "Print 0, 0, 100, 100, \"centre\" \\VC \\BOX\n"
      "SetBandHeight(200)\n"
      "Print 0, 50\\B, 100, 10\\B, \"bas\"\n"
      "Print 0, 0, 0, -1, \"logo.png\" \\LOGO\n"
      "Print 0, 0, 100, 100, \"\" \\LINE\n"
      "Print 0, 0, 100, 40, \"clic\" \\CLICK\n");
  // Holds the plain texts only; the boxed cell, the picture and the line are recorded under their
  // own names. The indexes below therefore skip "centre" and go from "droite" to "bas".
  const auto w = Doc(*report).CallsOf("Write");
  ASSERT_EQ(w.size(), 5u) << Errors(*report);
  EXPECT_EQ(w[0], CString("Write 100 100 600 150 [N B S 10]défaut"_w));
  EXPECT_EQ(w[1], CString("Write 100 100 600 150 [N I S 8]propre"));
  // The logical page is 1900 wide: 100 from its right edge, 300 wide.
  EXPECT_EQ(w[2], CString("Write 1900 100 2200 150 [N CE B S 10]droite"));
  // "[N N B S 10]centreX" measures 40 high, boxed 60: from 20 to 80.
  EXPECT_EQ(Doc(*report).CallsOf("WriteBox"), std::vector<CString>{"WriteBox 100 120 200 180 [N B S 10]centre"});
  // In a band 200 high, 50\B is 150 and 10\B is 190; the margin makes them 250 and 290.
  EXPECT_EQ(w[3], CString("Write 100 250 200 290 [N B S 10]bas"));
  EXPECT_EQ(w[4], CString("Write 100 100 200 140 [N B S 10]clic"));
  EXPECT_EQ(Doc(*report).CallsOf("Picture"), std::vector<CString>{"Picture 100 100 -2147483549 -2147483549 logo.png"});
  EXPECT_EQ(Doc(*report).CallsOf("Line"), std::vector<CString>{"Line 100 100 200 200"});
  // A \CLICK without a function is an error, but the cell is still written, as w[4] shows.
  EXPECT_EQ(report->GetErrors().size(), 1u) << Errors(*report);
  EXPECT_NE(Errors(*report).find("Commande Print : Paramètre \\CLICK incorrect ! "), std::string::npos);
}

// A sub-report keeps its bands after its run, so that its printed objects
// can still be clicked and its closing functions run.
TEST_F(ReportRun, ClicksAndClosingRunTheTemplatesFunctions) {
  auto report = std::make_unique<CSqlReport>(nullptr, &theSqlDriver, nullptr, "Essai", true);
  report->Run(Write("c.lyt",
                    "[LAST_ROW]\nPrint 0,0,100,40, \"Durand\" \\CLICK(Call(\"clic\")) \\REF(\"réf\" + \"1\")\n"
                    "Print 0,0,100,40, \"Martin\" \\CLICK(Call(\"clic\"))\n"
                    "[FUNCTION:CLIC]\nPrint 0,0,100,40, GetClickRef()\n"
                    "[FUNCTION:BEFORE_CLOSE]\nReturn 0\n")
                  .c_str());
  ASSERT_EQ(report->GetClickCount(), 2) << Errors(*report);
  // Clicks are numbered from 1 in the order the cells were printed. Number 3 is past the last one
  // and prints nothing. The second cell has no \REF, so its own text stands for the reference.
  report->OnClickObject(1);
  report->OnClickObject(2);
  report->OnClickObject(3);
  EXPECT_EQ(Texts(*report), (V{"Durand", "Martin", "réf1", "Martin"}));
  // The template's answer comes back unchanged; 0 refuses the closing.
  EXPECT_EQ(report->CallBeforeClose(), 0);
  // The template has no AFTER_CLOSE function, yet the call still resets the report and its clicks.
  report->CallAfterClose();
  EXPECT_EQ(report->GetClickCount(), 0);
}

// Templates that would run for ever or exhaust the stack end with an
// error and the pages printed so far.
TEST_F(ReportRun, RunawayTemplatesEndWithAnError) {
  // A trailer that breaks the page would break it again in its own break.
  auto trailer = Run("[TRAILER]\nPrint 0,0,100,40, \"pied\"\nSkipPage()\n[LAST_ROW]\nPrint 0,0,100,40, \"x\"\n");
  EXPECT_EQ(Texts(*trailer).front(), "x");
  EXPECT_LE(Doc(*trailer).CallsOf("PageBreak").size(), 2u);

  // A report that prints itself as a sub-report, deeper and deeper.
  const size_t before = CSqlReport::CreatedReportList().size();
  // Run writes the text to essai.lyt, the very name the template prints, so every level starts the
  // same template again.
  Run("[LAST_ROW]\nInt n = CreateReport(\"Encore\")\nPrintReport(n, \"essai.lyt\")\n");
  // The list is shared by all reports and may hold some from earlier, so only those from index
  // before onwards are looked at.
  const auto& created = CSqlReport::CreatedReportList();
  ASSERT_GT(created.size(), before);
  EXPECT_LE(created.size() - before, 17u);
  std::string errors;
  // The message is recorded by the report that met the limit, somewhere down the chain, so the
  // errors of all the new ones are joined.
  for (size_t i = before; i < created.size(); ++i) errors += Errors(*created[i]);
  EXPECT_NE(errors.find("trop de rapports imbriqués"), std::string::npos) << errors;

  // An expression of 250 nested calls.
  std::string deep = "\"a\"";
  // Each turn wraps the text in one more call. Every call is valid in itself, so the depth of 250,
  // above the limit of 200, is the only thing wrong.
  for (int i = 0; i < 250; ++i) deep = "Left(" + deep + ", 1)";
  auto expression = Run("[LAST_ROW]\nPrint 0,0,100,40, " + deep + "\n");
  EXPECT_NE(Errors(*expression).find("Expression trop imbriquée (plus de 200 appels) !"), std::string::npos)
      << Errors(*expression).substr(0, 300);
}

}  // namespace

