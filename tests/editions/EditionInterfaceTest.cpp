// The list generator's base: breaks built from a definition, the unit
// language of positions, the reference language and its SQL forms, checked
// formats, and a small list laid out and drawn on a page.
#include "editions/EditionInterface.h"

#include "frame/Base.h"
#include "platform/DataFormat.h"
#include "platform/cp1252.h"
#include "platform/draw/TextMeasurer.h"
#include "platform/window/Window.h"
#include "print/ReportPreviewDialog.h"
#include "sql/SqlEngine.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"
#include "tests/editionfiles/EditionFilesFixture.h"
#include "tests/print/PrintSupport.h"
#include "tests/support/LocalDatabase.h"
#include "ui/dialogs/MyDialog.h"

namespace {

// A generator opened on a definition of the test's program folder.
class Generator : public CEditionInterface {
 public:
  explicit Generator(CBase* base) : CEditionInterface(base) {}
  using CEditionInterface::ComputeCellX;
};

std::vector<CString> BreakSections(const Generator& g) {
  std::vector<CString> names;
  for (const auto& band : g.m_ruptures) names.push_back(band->m_section);
  return names;
}

TEST(EditionInterface, BreaksFromGroupByOrFromTheirSections) {
  ProgramFolder prog;
  prog.Write("Edition/LISTE.INI",
             "[A]\nGroupBy=Club, Categ\nRupture_page_next=1\n"
             "[B]\nGroupBy=Club, Categ\nRupture_page_next=1\nOnlyLastRupture=1\n"
             "[C]\nGroupBy=Club\n[C::RUPTURE1]\nRUPTURE=Sexe\nCell1=Sexe|0,0||\n[C::RUPTURE3]\nRUPTURE=Club\n");
  CBase base;
  Generator a(&base);
  a.Load(prog.Path("Edition/LISTE.INI"), "A");
  EXPECT_EQ(BreakSections(a), (std::vector<CString>{"A::RUPTURE3", "A::RUPTURE4", "A::RUPTURE1", "A::RUPTURE2"}));
  // Deepest first: the group band of two levels, then its page break.
  EXPECT_EQ(a.m_ruptures[0]->GetCellCount(), 6);
  EXPECT_EQ(a.m_ruptures[1]->GetCellText("Context", 0), " PAGENEXT ");
  EXPECT_EQ(a.m_ruptures[1]->m_before, 0);
  Generator b(&base);
  b.Load(prog.Path("Edition/LISTE.INI"), "B");
  EXPECT_EQ(BreakSections(b), (std::vector<CString>{"B::RUPTURE3", "B::RUPTURE4"}));
  Generator c(&base);
  c.Load(prog.Path("Edition/LISTE.INI"), "C");
  ASSERT_EQ(BreakSections(c), (std::vector<CString>{"C::RUPTURE1"}));  // no 2: 3 is not read, GroupBy ignored
  EXPECT_EQ(c.m_ruptures[0]->m_groupColumns[0], "Sexe");
  EXPECT_EQ(c.m_ruptures[0]->GetCellCount(), 1);
}

TEST(EditionInterface, PositionUnits) {
  struct Case {
    const char* text;
    int unit, bandUnit, body, spacing, bandSpacing, expected;
  } cases[] = {
      {"10c5m", 20, 30, 1000, 0, 0, 205},   // no spacing for x
      {"10c", 20, 30, 1000, 5, 4, 210},     // 10 x 20 + 2 x 5
      {"50%", 20, 30, 1901, 5, 4, 950},     // 1901 x 50 / 100, truncated
      {"2s", 20, 30, 1000, 5, 4, 68},       // 2 x 30 + 2 x 4
      {"2S", 20, 30, 1000, 5, 4, 76},       // 2 x (30 + 2 x 4)
      {"7", 20, 30, 1000, 5, 4, 150},       // a last number is a c term
      {"1c2s3m", 20, 30, 1000, 5, 4, 30 + 68 + 3},
      {"-2m", 20, 30, 1000, 5, 4, -2},
      {"c", 20, 30, 1000, 5, 4, 0},         // a letter first stops the sum
      {"", 20, 30, 1000, 5, 4, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CEditionInterface::EvalPositionText(c.text, c.unit, c.bandUnit, c.body, c.spacing, c.bandSpacing),
              c.expected)
        << c.text;
}

TEST(EditionInterface, ConditionStatementsPerEngineKind) {
  const CString text = "IF INSTR(Nom, 'AB') > 0 And Length(Club) > 2";
  EXPECT_EQ(CEditionInterface::BuildConditionStatement(text, SqlEngineSqlite),
            "Select Case When ( INSTR(Nom, 'AB') > 0 And Length(Club) > 2) Then 1 Else 0 End ");
  EXPECT_EQ(CEditionInterface::BuildConditionStatement(text, SqlEngineMysql),
            "Select If ( INSTR(Nom, 'AB') > 0 And Length(Club) > 2, 1, 0) ");
  EXPECT_EQ(CEditionInterface::BuildConditionStatement(text, SqlEngineCloud),
            "Select If ( INSTR(Nom, 'AB') > 0 And Length(Club) > 2, 1, 0) ");
  // SQL Server: the searched text first, Len for Length.
  EXPECT_EQ(CEditionInterface::BuildConditionStatement(text, SqlEngineSqlServer),
            "Select Case When ( CHARINDEX('AB', Nom) > 0 And Len(Club) > 2) Then 1 Else 0 End ");
  EXPECT_EQ(CEditionInterface::BuildConditionStatement("IF LENGTH(Nom) > 1", SqlEngineSqlServer),
            "Select Case When ( LEN(Nom) > 1) Then 1 Else 0 End ");
}

// A base holding one table "T" with a current record and two rows.
class References : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* t = new CSqlTable("T");
    t->AddColumn(new CSqlField(new CSqlString, "Nom"));
    t->AddColumn(new CSqlField(new CSqlLong, "N"));
    t->GetRecord().SetString("Nom", "Vallée"_w);
    t->GetRecord().SetLong("N", 7);
    t->AddRow();
    t->GetRecord().SetString("Nom", "Pic");
    t->GetRecord().SetLong("N", 12);
    t->AddRow();
    base.AddTable(t);
    prog.Write("Edition/LISTE.INI",
               "[A]\nTitle=Résultats\n:K=':V'\n:V='Valeur'\n:SELF=:SELF\n:LOOPA=:LOOPB\n:LOOPB=:LOOPA\n");
    g = std::make_unique<Generator>(&base);
    g->Load(prog.Path("Edition/LISTE.INI"), "A");
  }
  bool Expand(const char* reference, CString& out, const char* format = "") {
    return g->ExpandVariables(reference, format, g->m_main, out);
  }
  ProgramFolder prog;
  CBase base;
  std::unique_ptr<Generator> g;
};

TEST_F(References, LiteralsKeysVariablesAndTables) {
  struct Case {
    const char* reference;
    const char* format;
    bool resolved;
    const char* output;
  } cases[] = {
      {"''", "", true, ""},
      {"'", "", false, "'"},
      {"'Texte'", "", true, "Texte"},
      {":K", "", true, ":V"},          // the value is a literal: its text
      {":NONE", "", true, ""},         // an absent key reads as empty
      {":SELF", "", true, ":SELF"},    // a key naming itself stops at the limit
      {":LOOPA", "", true, ":LOOPA"},  // and so does a loop of two
      {"@PAGE", "", true, "Page 99/99"},
      {"@PAGE", "%s%n/%-d", true, "99/99"},  // a bad format prints the numbers plainly
      {"@PAGECOUNT", "%03d", true, "099"},
      {"@CURRENTPAGE", "%n", true, "99"},
      {"@ROWS T", "", true, "2"},
      {"@ROWS T", "%s", true, "2"},
      {"@ROWS Absente", "", true, "0"},
      {"@APPNAME", "", true, "VSN-SKI"},
      {"@REPORT_CODE", "", true, "A"},
      {"@CONTEXT_RESULTAT", "", true, "0"},
      {"T.Nom", "", true, "Pic"},      // the current record
      {"T.Nom[0]", "", true, "Vallée"},
      {"T.N[1]", "%04d", true, "0012"},
      {"T.N[1]", "%s%n", true, "12"},  // refused format: the value's own text
      {"T.Nom[-1]", "", false, "T.Nom[-1]"},
      {"T.Nom[2]", "", false, "T.Nom[2]"},
      {"T.nom", "", false, "T.nom"},
      {"Absente.Nom", "", false, "Absente.Nom"},
      {".Nom", "", false, ".Nom"},
      {"@STRING De {T.Nom} à {T.N}"_w, "", true, "De Pic à 12"},
      {"@STRING {T.Nom", "", false, "{T.Nom"},
      {"Nom", "", false, "Nom"},
  };
  for (const Case& c : cases) {
    CString out;
    EXPECT_EQ(Expand(c.reference, out, c.format), c.resolved) << c.reference;
    EXPECT_EQ(cp1252::ToUtf8(out.str()), c.output) << c.reference;
  }
  CString out;
  EXPECT_TRUE(Expand("@APPVERSION", out));
  EXPECT_EQ(out, kNivaloVersion);
  EXPECT_TRUE(Expand("@REPORT_NAME", out));
  EXPECT_EQ(cp1252::ToUtf8(out.str()), "Résultats");
}

TEST_F(References, ConditionsOfABand) {
  prog.Write("Edition/COND.INI",
             "[A]\nCell1=T.Nom|Nom||||@IF_EXIST T.Nom|\nCell2=T.X|X||||@IF_EXIST T.X|\n"
             "Cell3=T.N|N||||T.N|\nCell4='x'|x||||T.Nom|\nCell5='y'|y||||'0'|\n");
  Generator c(&base);
  c.Load(prog.Path("Edition/COND.INI"), "A");
  c.EvaluateConditions(c.m_main);
  const bool visible[] = {true, false, true, false, false};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(c.IsCellVisible(c.m_main, i), visible[i]) << i;
  // A condition row that does not exist hides its cell.
  c.m_main.SetCellLong("icondition", 0, 9);
  EXPECT_FALSE(c.IsCellVisible(c.m_main, 0));
}

class SqlForms : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    db.Open(GetParam(), "editions.db");
    if (IsSkipped() || HasFatalFailure()) return;
    auto* t = new CSqlTable("T");
    t->AddColumn(new CSqlField(new CSqlString, "Nom"));
    t->GetRecord().SetString("Nom", kHostile);
    base.AddTable(t);
    prog.Write("Edition/LISTE.INI", "[A]\n");
    g = std::make_unique<Generator>(&base);
    g->Load(prog.Path("Edition/LISTE.INI"), "A");
  }
  bool Expand(const char* reference, CString& out) { return g->ExpandVariables(reference, "", g->m_main, out); }
  static constexpr const char* kHostile = "O\\'Brien\" Or 1=1 --";
  LocalDatabase db;
  ProgramFolder prog;
  CBase base;
  std::unique_ptr<Generator> g;
};

TEST_P(SqlForms, RowValuesReachTheStatementAsLiteralsOnly) {
  CString out;
  // The stored text comes back whole: it never closed its literal.
  ASSERT_TRUE(Expand("@SELECT '{T.Nom}'", out));
  EXPECT_EQ(out, kHostile);
  ASSERT_TRUE(Expand("@IF '{T.Nom}' = 'x'", out));
  EXPECT_EQ(out, "0");
  ASSERT_TRUE(Expand("@IF '{T.Nom}' = 'O\\''Brien\" Or 1=1 --'", out));
  EXPECT_EQ(out, "1");
  ASSERT_TRUE(Expand("@IF INSTR('{T.Nom}', 'Brien') > 0", out));
  EXPECT_EQ(out, "1");
  // Bracketed references of an expression are quoted the same way.
  CString expr = "Select [T.Nom]";
  ASSERT_TRUE(g->EvalExpression(expr, g->m_main));
  EXPECT_EQ(expr, kHostile);
  ASSERT_TRUE(Expand("@EXPR Select Length([T.Nom])", out));
  EXPECT_EQ(out, FormatInt("%-d", static_cast<int>(strlen(kHostile))));
  // A statement the engine refuses resolves nothing (the engine says why).
  TestUser user;
  user.Expect(IDOK);
  EXPECT_FALSE(Expand("@SELECT Nope From Nowhere", out));
}

NIVALO_BOTH_ENGINES(SqlForms);

TEST(EditionInterface, CellsPlacedFromTheVisibleCellsBeforeThem) {
  ResetWindowLayer();
  FixedTextMeasurer fixed;
  ScopedTextMeasurer scope{&fixed};
  ProgramFolder prog;
  // Width,Height,X,Y; the second cell hidden by its condition.
  prog.Write("Edition/LISTE.INI",
             "[A]\nLabel=0\nCell1='a'|A|10,,2,|||\nCell2='b'|B|5,3,40,9|||@IF_EXIST Nope.X|\n"
             "Cell3='c'|C|4|||\nCell4='d'|D|x2max,,xprev,|||\nCell5='e'|E|3,2,xmin,y2max|||\n");
  struct Layout : public CEditionInterface {
    using CEditionInterface::CEditionInterface;
    void EveryRow() override {
      m_engine->RestoreContext("EVERYROW");
      LayoutBand(m_main);
      for (int c = 0; c < m_main.GetCellCount(); ++c) places.push_back(m_main.Place(c));
    }
    std::vector<EditionDefinition::CellPlace> places;
  };
  CBase base;
  Layout report(&base);
  report.Load(prog.Path("Edition/LISTE.INI"), "A");
  CLytReportEnv env;
  TempDir out;
  env.m_pdfFile = out.file("liste.pdf").c_str();
  ASSERT_TRUE(report.Print(env)) << report.GetError();
  const std::vector<EditionDefinition::CellPlace>& p = report.places;
  ASSERT_EQ(p.size(), 5u);
  const int u = p[0].unitWidth, h = p[0].unitHeight, sx = p[0].spacingX, sy = p[0].spacingY;
  ASSERT_GT(u, 0);
  // X counts letters without spacing, a width with both spacings.
  EXPECT_EQ(p[0].x, 2 * u);
  EXPECT_EQ(p[0].x2, 2 * u + 10 * u + 2 * sx);
  EXPECT_EQ(p[0].y, 0);
  EXPECT_EQ(p[0].y2, h + 2 * sy);
  // No X: after the previous visible cell, the hidden one passed over.
  EXPECT_EQ(p[2].x, p[0].x2);
  EXPECT_EQ(p[2].x2, p[2].x + 4 * u + 2 * sx);
  EXPECT_EQ(p[2].y, 0);
  EXPECT_EQ(p[3].x, p[2].x);
  EXPECT_EQ(p[3].x2, p[2].x2);
  // The least X and the greatest bottom of the visible cells before.
  EXPECT_EQ(p[4].x, 2 * u);
  EXPECT_EQ(p[4].x2, 2 * u + 3 * u + 2 * sx);
  EXPECT_EQ(p[4].y, h + 2 * sy);
  EXPECT_EQ(p[4].y2, p[4].y + 2 * h + 2 * sy);
  EXPECT_EQ(report.GetBandHeight(report.m_main), p[4].y2);
}

TEST(EditionInterface, AllBandsDrawnOnAPageWithThePageNumbersAtTheEnd) {
  ResetWindowLayer();
  FixedTextMeasurer fixed;
  ScopedTextMeasurer scope{&fixed};
  ProgramFolder prog;
  prog.Write("Edition/CxtT.INI", "[MARGIN]\nLEFT=100\n[CONTEXT]\nEveryRow=S 9\n");
  prog.Write("Edition/LISTE.INI",
             "[CONTEXT]\nFILENAME=CxtT\n"
             "[A]\nTitle=Essai\nLabel=0\nCell1='Ligne'|L|10c|||\n"
             "[A::LAST]\nCell1='Fin'|0,0,,|||\n"
             "[Header]\nCell1=@REPORT_NAME|0,0,max,||\n"
             "[Trailer]\nCell1=@PAGE|0,0,max,|||\n");
  struct Rows : public CEditionInterface {
    using CEditionInterface::CEditionInterface;
    void EveryRow() override {
      for (int i = 0; i < 100; ++i) PrintBand(m_main, "EVERYROW", true);
    }
  };
  CBase base;
  Rows report(&base);
  report.Load(prog.Path("Edition/LISTE.INI"), "A");
  EXPECT_EQ(report.GetTitle(), "Essai");
  CLytReportEnv env;
  TempDir out;
  env.m_pdfFile = out.file("liste.pdf").c_str();
  ASSERT_TRUE(report.Print(env)) << report.GetError();
  EXPECT_EQ(env.m_outputLeft, 100);
  const int pages = PdfPageCount(out.file("liste.pdf"));
  ASSERT_GT(pages, 1);
  ASSERT_EQ(report.m_pageNumbers.GetNbRows(), pages);  // one trailer cell a page
  for (int p = 0; p < pages; ++p) EXPECT_EQ(report.m_pageNumbers.GetLong("page", p), p + 1);
  const std::string text = PdfText(out.file("liste.pdf"));
  const std::string last = "Page " + std::to_string(pages) + "/" + std::to_string(pages);
  EXPECT_NE(text.find("Page 1/" + std::to_string(pages)), std::string::npos) << text;
  EXPECT_NE(text.find(last), std::string::npos);
  EXPECT_EQ(text.find("99/99"), std::string::npos) << "placeholders replaced";
  EXPECT_NE(text.find("Fin"), std::string::npos);
  EXPECT_EQ(text.find("Essai"), text.rfind("Essai")) << "the header on the first page only";
}

}  // namespace
