/*
 * Runs reports made of small scripted passes and checks where the layout engine places cells, when
 * it turns a page, and what the PDF, text, HTML and workbook outputs contain. Tests of the engine
 * alone open it on a page and move its cursor by hand; the others fill in a ScriptedReport or a
 * grid printer and let Run drive the passes with a CLytReportEnv that chooses the output. The
 * fixture replaces text measuring, the desktop and the file opener, so that widths are fixed and
 * no real program starts. The replacements must be in place before a report runs and are taken
 * back after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Shell.h"
#include "platform/cp1252.h"
#include "platform/draw/DC.h"
#include "platform/draw/TextMeasurer.h"
#include "platform/window/Window.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ReportEntityPicture.h"
#include "print/LytReport.h"
#include "print/LytReportGridCtrl.h"
#include "print/ReportPreviewDialog.h"
#include "tests/print/PrintSupport.h"
#include "tests/support/TestSupport.h"
#include "ui/grid/GridCtrl.h"

// With the fixed metric the default 9-point text is 34 tenths of a
// millimetre high and each character 17 wide (6 pixels × 274 / 96).

namespace {

// Read as binary because the text output is compared with its \r\n line ends. A file that is
// missing gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A report whose passes are functions of the test.
class ScriptedReport : public CLytReport {
 public:
  // A pass left unset does nothing, so a test fills in just the bands it is about. The functions
  // get the report itself and reach the engine through it.
  std::function<void(ScriptedReport&)> header, rows, last, trailer;
  std::function<bool()> prepare;
  // trailerCalls counts measuring and printing calls together, so the trailers really printed are
  // trailerCalls less measuredTrailers.
  int trailerCalls = 0, measuredTrailers = 0;
  void Header() override {
    if (header) header(*this);
  }
  void EveryRow() override {
    if (rows) rows(*this);
  }
  void LastRow() override {
    if (last) last(*this);
  }
  void PageTrailer() override {
    ++trailerCalls;
    // The engine's flag tells a trial run, made to learn the trailer's height, from one that
    // prints.
    if (m_engine->m_measuring) ++measuredTrailers;
    if (trailer) trailer(*this);
  }
  // Without a function the report goes ahead; a test that returns false stops it before an engine
  // exists.
  bool Prepare(CLytReportEnv*) override { return prepare ? prepare() : true; }
  using CLytReport::Check;
};

// Objects of a page whose section is the band's.
int InBand(CReportPreviewDialog* doc, int page, const char* band) {
  // Pages are numbered from 1 but the objects on them from 0. The comparison adds 1 or 0 for each
  // object.
  int n = 0;
  CDiagramEntityContainer* p = doc->GetEditor().GetPage(page);
  for (int i = 0; i < p->GetSize(); ++i) n += p->GetAt(i)->GetSection() == band;
  return n;
}

class LayoutReport : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    // With sh -c, the first argument after the script is $0, so a path added to this command is
    // written as a line into the test's folder instead of being opened by a program.
    Shell::SetOpener({"/bin/sh", "-c", "printf '%s\\n' \"$0\" >> '" + dir.file("opened") + "'"});
  }
  void TearDown() override {
    // Waits first, because an opener still running could write into dir after the folder has been
    // removed with the fixture.
    Shell::WaitForOpeners();
    // The opener is shared by the whole program, so it is put back for the tests that follow.
    Shell::SetOpener({});
    OpenPreviews().RemoveAll();
    ResetWindowLayer();
  }
  // The files the desktop was asked to open, a line each.
  std::string Opened() { return user.opened; }
  // The person's desktop, which opens each file written for the person (or
  // has none, and the place is said).
  struct DesktopStandIn : TestUser {
    // Returning false plays a machine without a desktop, where the report has to tell the person
    // where the file is. Otherwise each path is noted in the order it was asked for.
    bool OpenFile(const CString& path) override {
      if (!desktop) return false;
      opened += Paths::ForReading(path) + "\n";
      return true;
    }
    bool desktop = true;
    std::string opened;
  };
  FixedTextMeasurer fixed;
  // Holds a pointer to fixed, so it must be declared after it: members are destroyed in reverse
  // order and the measurer outlives its use.
  ScopedTextMeasurer scope{&fixed};
  DesktopStandIn user;
  TempDir dir;
};

// An engine on a document without window, A4 portrait, margins of 100.
struct EngineOnPage {
  // Open comes before BeginReport, and both get the same env. Turning the preview off first is
  // what keeps the document without a window.
  EngineOnPage() {
    env.m_preview = false;
    engine.Open(&env);
    engine.BeginReport(&env);
  }
  // Declared before the engine, which is given its address, so that it is still alive when the
  // engine is destroyed.
  CLytReportEnv env;
  CLytReportEngineVPE engine;
};

// The report tells the owners of the objects placed from a number on: each
// object with an owner hook is called back once, the ones before it and a
// deleted one not at all.
TEST_F(LayoutReport, NotifyObjectsCallsTheOwnersFromTheNumberOn) {
  EngineOnPage e;
  CReportPreviewDialog* doc = e.engine.GetDocument();
  ASSERT_TRUE(doc);
  CReportEditor& editor = doc->GetEditor();
  std::vector<int> called;
  for (int i = 0; i < 4; ++i) {
    auto* label = new CReportEntityLabel;
    editor.GetPage(1)->Add(label);
    // Each hook records its own number, so the list shows both who was called and in what order.
    label->m_ownerHook = [&called, i](CDiagramEntity*) { called.push_back(i); };
  }
  editor.GetPage(1)->Add(new CReportEntityLabel);  // no owner: nothing to call
  editor.DeleteObjectsFrom(3);
  // Starts at 1, so 0 is skipped, and 3 has been deleted: 1 and 2 remain.
  e.engine.NotifyObjects(1);
  EXPECT_EQ(called, (std::vector<int>{1, 2}));
  called.clear();
  // The same call through the base class must reach the same objects, since a report knows its
  // engine by that type.
  CLytReportEngine& base = e.engine;
  base.NotifyObjects(0);
  EXPECT_EQ(called, (std::vector<int>{0, 1, 2}));
}

// The limit is 2970 - 100 - 150 = 2720. A step of 50 from 2670 ends exactly on it and still fits,
// while 2671 ends at 2721 and does not.
TEST_F(LayoutReport, ThePageIsFullOnceTheCursorPassesTheLimit) {
  EngineOnPage e;
  ASSERT_TRUE(e.engine.GetDocument());
  EXPECT_EQ(e.engine.GetPageHeight(), 2970);
  EXPECT_EQ(e.engine.GetBottomMargin(), 100);
  struct Case {
    int y;
    bool need, newLine;
  } cases[] = {{2680, true, true}, {2670, false, false}, {2671, true, true}};
  for (const Case& c : cases) {
    e.engine.m_cursorY = c.y;
    EXPECT_EQ(e.engine.Need(50, 150), c.need) << c.y;
    EXPECT_EQ(e.engine.NewLine(50, 150), c.newLine) << c.y;
    // Need asks without moving and NewLine moves, so the pair advances the cursor by a single
    // step, even when the page is full.
    EXPECT_EQ(e.engine.m_cursorY, c.y + 50);
  }
  // While measuring, a page is never full: 2950 is past the limit of 2720, but both calls answer
  // false. The lowest point reached is kept in m_extentBottom, from which a height can be taken.
  e.engine.m_measuring = true;
  e.engine.m_cursorY = 2900;
  EXPECT_FALSE(e.engine.Need(50, 150));
  EXPECT_FALSE(e.engine.NewLine(50, 150));
  EXPECT_EQ(e.engine.m_cursorY, 2950);
  EXPECT_EQ(e.engine.m_extentBottom, 2950);
}

TEST_F(LayoutReport, CellsArePlacedFromTheCursor) {
  EngineOnPage e;
  CReportPreviewDialog* doc = e.engine.GetDocument();
  CDiagramEntityContainer* page = doc->GetEditor().GetPage(1);
  // Looks up the newest object at each call, so it follows the cells as they are added.
  auto last = [&] { return page->GetAt(page->GetSize() - 1); };
  e.engine.m_cursorX = 100;
  e.engine.m_cursorY = 200;
  // A negative second coordinate is a size, not a position: from 100 a width of 300 ends at 400,
  // and from 200 a height of 40 ends at 240. The call returns the height used.
  EXPECT_EQ(e.engine.WriteCell(0, 0, -300, -40, "abc", "EveryRow"), 40);
  EXPECT_EQ(e.engine.m_lastLeft, 100);
  EXPECT_EQ(e.engine.m_lastRight, 400);
  EXPECT_EQ(e.engine.m_lastTop, 200);
  EXPECT_EQ(e.engine.m_lastBottom, 240);
  EXPECT_EQ(last()->GetSection(), "EveryRow");

  // The automatic width depends on the vertical alignment. A centred "abc" takes its own 3 * 17 =
  // 51 tenths and ends at 551, while a top aligned one runs on to 10 tenths short of the right
  // margin.
  struct Case {
    const char* name;
    int x2;
    char vAlign;
    int right;  // of the label, tenths of a millimetre
  } cases[] = {
      {"up to the margin", LYT_MARGIN, 'C', 2100 - 100},
      {"automatic, top aligned, to the margin", LYT_AUTO, 'T', 2100 - 100 - 10},
      {"automatic, centred: the text's width", LYT_AUTO, 'C', 500 + 51},
  };
  for (const Case& c : cases) {
    // Set again for each case so that all start from the same left edge, whatever the cells before
    // did.
    e.engine.m_cursorX = 500;
    e.engine.Context().m_vAlign = c.vAlign;
    e.engine.WriteCell(0, 0, c.x2, -40, "abc", "EveryRow");
    // Converts tenths of a millimetre to pixels at 96 to the inch, dividing in whole numbers: 2000
    // gives 755, so 756 is expected, and 551 gives 208, so 209.
    EXPECT_EQ(last()->m_right, c.right * 96 / 254 + 1) << c.name;
  }
  e.engine.Context().m_vAlign = 'C';

  // Kinds that draw nothing still widen the extents; a page break cell
  // starts a page and answers 0.
  const int count = page->GetSize();
  e.engine.Context().m_objectType = 5;
  // Set to zero so that the cells written above cannot account for the value checked below.
  e.engine.m_extentRight = 0;
  e.engine.WriteCell(0, 0, -1800, -40, "", "EveryRow");
  EXPECT_EQ(page->GetSize(), count);
  // The left edge is still 500, as writing a cell does not move the cursor sideways. The extent of
  // 2300 may lie beyond the page's 2100.
  EXPECT_EQ(e.engine.m_extentRight, 500 + 1800);
}

TEST_F(LayoutReport, APictureCellTakesItsNaturalSizeAndNoFrame) {
  {
    CImageDC logo(60, 30, RGB(0, 90, 170));
    ASSERT_TRUE(logo.SavePng(dir.file("logo.png").c_str()));
  }
  EngineOnPage e;
  CDiagramEntityContainer* page = e.engine.GetDocument()->GetEditor().GetPage(1);
  e.engine.Context().m_objectType = 2;
  e.engine.SetPen(5, 0, 0);
  e.engine.m_cursorX = 100;
  e.engine.m_cursorY = 100;
  // The natural size counts 96 pixels to the inch: 30 pixels are 30 * 254 / 96 = 79 tenths high
  // and 60 are 158 wide, both rounded down.
  EXPECT_EQ(e.engine.WriteCell(0, 0, LYT_AUTO, LYT_AUTO, dir.file("logo.png").c_str(), "Header"), 79);
  auto* picture = dynamic_cast<CReportEntityPicture*>(page->GetAt(0));
  ASSERT_TRUE(picture);
  // The frame is left out although a pen of 5 is set, so the pen must be dropped for the picture
  // and put back afterwards.
  EXPECT_EQ(picture->m_border, 0);
  EXPECT_EQ(e.engine.GetDocument()->Context().m_penSize, 5) << "the pen comes back after the picture";
  // 316 is twice the natural width of 158, and half of 316 gives the height of 158.
  EXPECT_EQ(e.engine.WriteCell(0, 0, -316, LYT_AUTO, dir.file("logo.png").c_str(), "Header"), 158)
      << "twice as wide keeps the aspect";
}

TEST_F(LayoutReport, StylesApplyToOneCell) {
  EngineOnPage e;
  CDiagramEntityContainer* page = e.engine.GetDocument()->GetEditor().GetPage(1);
  // The bracketed prefix holds for this cell alone: the label becomes bold at 14 points, and the
  // bold flag is off again afterwards. Spaces just inside the brackets are accepted.
  e.engine.WriteText(0, 0, -500, -50, "[ N B S 14 ]bold", "x", 1, false, 'T');
  auto* label = dynamic_cast<CReportEntityLabel*>(page->GetAt(page->GetSize() - 1));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->m_bold, 1);
  EXPECT_EQ(label->m_fontSize, 14);
  EXPECT_EQ(e.engine.Context().m_bold, 0);
  // Engine and document each have a context of their own, so both must be back to normal.
  EXPECT_EQ(e.engine.GetDocument()->Context().m_bold, 0);
  // Here the style comes as an argument instead of a prefix in the text, and it must not outlast
  // the cell either.
  e.engine.WriteStyle(0, 0, -500, -50, "italic", "x", "I");
  EXPECT_EQ(e.engine.Context().m_italic, 0);
  e.engine.SaveContext("big");
  e.engine.SetFont("Courier New", 20);
  EXPECT_TRUE(e.engine.RestoreContext("big"));
  // Restoring must reach the document as well: its size is the default 9 again, not the 20 set in
  // between. A name that was never saved answers false.
  EXPECT_EQ(e.engine.GetDocument()->Context().m_fontSize, 9);
  EXPECT_FALSE(e.engine.RestoreContext("none"));
}

TEST_F(LayoutReport, TheTrailerIsMeasuredOnceAndKeptFreeOnEveryPage) {
  for (bool keep : {true, false}) {
    // A fresh report for each setting, so that the counters start from zero.
    ScriptedReport report;
    report.m_keepTrailerHeight = keep;
    // Three lines of 50 make the trailer 150 high. The height comes from the NewLine steps the
    // pass takes, so it need not be declared.
    report.trailer = [](ScriptedReport& r) {
      for (int i = 0; i < 3; ++i) {
        r.GetEngine()->WriteCell(0, 0, -500, -50, "foot", "Trailer");
        r.NewLine(50, true);
      }
    };
    int lowest = 0;
    report.rows = [&lowest](ScriptedReport& r) {
      for (int i = 0; i < 120; ++i) {
        // Asked before the cell is written, so that a row that would run into the trailer's space
        // goes to the next page.
        r.Need(50);
        r.GetEngine()->WriteCell(0, 0, -500, -50, "row", "EveryRow");
        // Records the lowest bottom edge of any row. With 52 rows from 100 it is 2700, just above
        // the limit of 2720.
        lowest = std::max(lowest, r.GetEngine()->m_cursorY + 50);
        r.NewLine(50, true);
      }
    };
    CLytReportEnv env;
    env.m_pdfFile = dir.file("trailer.pdf").c_str();
    ASSERT_TRUE(report.Run(&env)) << report.GetError();
    EXPECT_EQ(report.GetTrailerHeight(), 150);
    // 120 rows of 50 from 100 down to 2970 - 100 - 150: 52 rows a page.
    EXPECT_EQ(PdfPageCount(dir.file("trailer.pdf")), 3);
    EXPECT_LE(lowest, 2970 - 100 - 150);
    // A kept height is measured once for the run. Otherwise the trailer is measured anew for each
    // of the three pages, which matters when its content can change.
    EXPECT_EQ(report.measuredTrailers, keep ? 1 : 3) << "keep " << keep;
    EXPECT_EQ(report.trailerCalls - report.measuredTrailers, 3) << "one trailer printed per page";
  }
}

TEST_F(LayoutReport, PrepareCanRefuseBeforeAnythingIsMade) {
  ScriptedReport report;
  report.prepare = [] { return false; };
  CLytReportEnv env;
  // A refusal by Prepare is a normal end and not an error, so Run still answers true. Callers
  // cannot tell from the result alone that something was printed.
  EXPECT_TRUE(report.Run(&env));
  EXPECT_EQ(report.GetEngine(), nullptr);
  EXPECT_EQ(OpenPreviews().GetSize(), 0);
}

TEST_F(LayoutReport, AnEmptyReportStillHasItsPageAndTrailer) {
  ScriptedReport report;
  bool finished = false;
  report.trailer = [](ScriptedReport& r) { r.GetEngine()->WriteCell(0, 0, -500, -50, "foot", "Trailer"); };
  // The last pass belongs to a run that reaches its end, even when no row was written.
  report.last = [&finished](ScriptedReport&) { finished = true; };
  CLytReportEnv env;
  ASSERT_TRUE(report.Run(&env));
  EXPECT_TRUE(finished);
  // The engine and its document stay available after Run when the output is a preview.
  CReportPreviewDialog* doc = report.GetEngine()->GetDocument();
  ASSERT_TRUE(doc);
  EXPECT_TRUE(doc->HasWindow());
  EXPECT_EQ(doc->GetPageCount(), 1);
  EXPECT_EQ(InBand(doc, 1, "Trailer"), 1);
  EXPECT_EQ(doc->GetStateText(), "Prêt"_w);
}

TEST_F(LayoutReport, CancellingOnPageThreeKeepsTheFirstTwoPages) {
  ScriptedReport report;
  report.trailer = [](ScriptedReport& r) { r.GetEngine()->WriteCell(0, 0, -500, -50, "foot", "Trailer"); };
  report.rows = [](ScriptedReport& r) {
    for (int i = 0;; ++i) {
      // The loop has no end of its own: the run has to break out of it from within one of the
      // engine calls once the user has agreed to stop.
      r.Need(500);
      r.GetEngine()->WriteCell(0, 0, -500, -500, "row", "EveryRow");
      // The user presses Escape in the document while page 3 is printed.
      if (r.GetEngine()->GetCurrentPage() == 3)
        PostMessage(r.GetEngine()->GetWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
      r.NewLine(500, true);
      // A guard, so that a cancel that is never noticed fails the test instead of hanging it.
      ASSERT_LT(i, 100) << "the run should have stopped";
    }
  };
  // Queued before the run, because the question comes up in the middle of it. Yes stops the
  // printing.
  user.Expect(IDYES, "Voulez vous stopper cette édition ?"_w);
  CLytReportEnv env;
  ASSERT_TRUE(report.Run(&env));
  CReportPreviewDialog* doc = report.GetEngine()->GetDocument();
  ASSERT_TRUE(doc);
  EXPECT_EQ(user.Shown().back().caption, "Confirmation Annulation");
  // The page being printed is kept as it stands: page 3 has its rows but no trailer, which marks
  // it as unfinished. The two pages before it are complete.
  ASSERT_EQ(doc->GetPageCount(), 3);
  EXPECT_EQ(InBand(doc, 1, "Trailer"), 1);
  EXPECT_EQ(InBand(doc, 2, "Trailer"), 1);
  EXPECT_EQ(InBand(doc, 3, "Trailer"), 0);
  EXPECT_GE(InBand(doc, 3, "EveryRow"), 1);
  EXPECT_TRUE(doc->IsWindowVisible());
}

TEST_F(LayoutReport, ARunEndsAtPage5000) {
  ScriptedReport report;
  report.rows = [](ScriptedReport& r) {
    // Nothing in the loop ends it, so the test returns only because the run stops itself at its
    // page limit.
    for (;;) {
      r.GetEngine()->WriteCell(0, 0, -100, -100, "x", "EveryRow");
      // A step of 3000 is more than the whole page height of 2970, so each row fills its page and
      // the next starts a new one.
      r.NewLine(3000, true);
    }
  };
  CLytReportEnv env;
  env.m_pdfFile = dir.file("long.pdf").c_str();
  // Kept to count the pages before the document is written and closed.
  int pages = 0, lastObjects = -1;
  report.last = [](ScriptedReport&) { FAIL() << "a stopped run prints no last row"; };
  // Stands in for the PDF engine to look at the document when it would be saved. Nothing is
  // written, and returning true lets the run end as a success.
  struct Counting : CLytReportEngineVPE {
    int* pages;
    int* lastObjects;
    bool SavePdf(const CString&) override {
      *pages = GetPageCount();
      *lastObjects = GetDocument()->GetEditor().GetPage(*pages)->GetSize();
      return true;
    }
  };
  auto* engine = new Counting;
  // The counts go into variables of the test, so they can be read after Run whatever has become of
  // the engine by then.
  engine->pages = &pages;
  engine->lastObjects = &lastObjects;
  // The engine is opened here, by hand and with the run's own env, before the report gets it.
  engine->Open(&env);
  report.SetEngine(engine);
  ASSERT_TRUE(report.Run(&env));
  EXPECT_EQ(pages, 5000);
  // The page that reaches the limit is started but the run stops before a row goes on it, so page
  // 5000 is empty.
  EXPECT_EQ(lastObjects, 0);
}

// ------------------------------------------------------------ file engines

TEST_F(LayoutReport, TextOutputHoldsTheFilteredBandsLineByLine) {
  ScriptedReport report;
  report.header = [](ScriptedReport& r) {
    r.GetEngine()->WriteCell(0, 0, -100, -40, "Nom", "Header");
    r.NewLine(40, true);
  };
  report.rows = [](ScriptedReport& r) {
    // A cell holding the separator, or a quote, is quoted, its quotes doubled.
    const std::pair<const char*, const char*> rows[] = {{"a", "b"}, {"c", "d"}, {"Dupont; Jean", "Le \"Grand\""}};
    for (const auto& [first, second] : rows) {
      r.GetEngine()->WriteCell(0, 0, -100, -40, "Group", "BeforeGroup::LABEL");
      r.NewLine(40, true);
      r.GetEngine()->WriteCell(0, 0, -100, -40, first, "EveryRow");
      r.GetEngine()->WriteCell(0, 0, -100, -40, second, "EveryRow");
      r.NewLine(40, true);
    }
  };
  CLytReportEnv env;
  env.m_outputKind = LYT_OUTPUT_TEXT;
  env.m_separator = ';';
  env.m_outputFile = dir.file("out.txt").c_str();
  // With a filter only the named bands are written. The header and group cells disappear together
  // with their line ends, so no blank lines are left between the rows.
  env.m_bandFilter.Add("EveryRow");
  ASSERT_TRUE(report.Run(&env)) << report.GetError();
  // The separator follows each cell, the last one too. "Dupont; Jean" is quoted because it
  // contains the separator, and the quotes in the other name are doubled.
  EXPECT_EQ(ReadFile(dir.file("out.txt")), "a;b;\r\nc;d;\r\n\"Dupont; Jean\";\"Le \"\"Grand\"\"\";\r\n");
  EXPECT_EQ(Opened(), dir.file("out.txt") + "\n");
}

TEST_F(LayoutReport, HtmlOutputIsEscapedAndDeclaresItsEncoding) {
  ScriptedReport report;
  report.header = [](ScriptedReport& r) {
    r.GetEngine()->WriteCell(0, 0, -100, -40, "Clt", "Header");
    r.GetEngine()->WriteCell(0, 0, -100, -40, "Nom", "Header");
    r.NewLine(40, true);
  };
  report.rows = [](ScriptedReport& r) {
    r.GetEngine()->Context().m_hAlign = 'R';
    r.GetEngine()->WriteCell(0, 0, -100, -40, "1", "EveryRow");
    // The alignment stays set until it is changed, so it goes back to left before the name. That
    // is why the expected markup has ALIGN=RIGHT on the first cell and none on the second.
    r.GetEngine()->Context().m_hAlign = 'L';
    // Cell texts are in code page 1252 and the file in UTF-8, so the accent has to be converted
    // and the markup characters escaped.
    r.GetEngine()->WriteCell(0, 0, -100, -40, cp1252::FromUtf8("Zoé <Dupont> & fils").c_str(), "EveryRow");
    r.NewLine(40, true);
  };
  CLytReportEnv env;
  env.m_outputKind = LYT_OUTPUT_HTML;
  env.m_title = "Résultats"_w;
  env.m_outputFile = dir.file("out.html").c_str();
  ASSERT_TRUE(report.Run(&env)) << report.GetError();
  const std::string html = ReadFile(dir.file("out.html"));
  EXPECT_NE(html.find("charset=UTF-8"), std::string::npos);
  EXPECT_NE(html.find("<TITLE>Résultats</TITLE>"), std::string::npos);
  EXPECT_NE(html.find("<TABLE><TR><TR><TD ALIGN=CENTER><b>Clt</b></TD></TR><TR><TD ALIGN=CENTER><b>Nom</b>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("</TABLE><TABLE>"), std::string::npos) << "the first data cell opens a table of its own";
  EXPECT_NE(html.find("<TD ALIGN=RIGHT>1</TD><TD>Zoé &lt;Dupont&gt; &amp; fils</TD>"), std::string::npos) << html;
  int status = -1;
  // Read with --html, as these upper-case tags are HTML and not the XML that the preview's own
  // export is checked as.
  const std::string lint = Capture("xmllint --html --noout " + Quoted(dir.file("out.html")) + " 2>&1", &status);
  EXPECT_EQ(status, 0) << lint;
}

TEST_F(LayoutReport, TheWorkbookTypesItsCells) {
  ScriptedReport report;
  report.rows = [](ScriptedReport& r) {
    // One cell for each rule: whole numbers and amounts with two decimals become numbers, while
    // "12.5", a leading zero, a leading space and an empty text stay text.
    for (const char* t : {"12", "-3", "12.50", "12.5", "007", " 5", ""})
      r.GetEngine()->WriteCell(0, 0, -100, -40, t, "EveryRow");
    r.NewLine(40, true);
    // Changed after the line end, so the alignment applies to the second row alone, and 2 in the
    // last printed line is xlrd's code for centred.
    r.GetEngine()->Context().m_hAlign = 'C';
    r.GetEngine()->WriteCell(0, 0, -100, -40, "centre", "EveryRow");
  };
  CLytReportEnv env;
  env.m_outputKind = LYT_OUTPUT_XLS;
  env.m_outputFile = dir.file("out.xls").c_str();
  ASSERT_TRUE(report.Run(&env)) << report.GetError();
  int status = -1;
  const std::string cells = Capture(
      "/usr/bin/python3 -c \"import xlrd,sys; b=xlrd.open_workbook(sys.argv[1], formatting_info=True); "
      "s=b.sheet_by_index(0)\n"
      "for r in range(s.nrows):\n"
      "  print('|'.join('%d:%r' % (c.ctype, c.value) for c in s.row(r)))\n"
      "print(b.xf_list[s.cell_xf_index(1, 0)].alignment.hor_align)\" " +
          Quoted(dir.file("out.xls")) + " 2>&1",
      &status);
  EXPECT_EQ(status, 0) << cells;
  // The empty string in the first row is a written text cell, type 1. The type 0 cells in the
  // second row are xlrd's padding up to the width of the sheet.
  EXPECT_EQ(cells,
            "2:12.0|2:-3.0|2:12.5|1:'12.5'|1:'007'|1:' 5'|1:''\n"
            "1:'centre'|0:''|0:''|0:''|0:''|0:''|0:''\n"
            "2\n");
  EXPECT_EQ(Opened(), dir.file("out.xls") + "\n");
}

TEST_F(LayoutReport, WithoutADesktopThePlaceOfEachFileWrittenIsSaid) {
  user.desktop = false;
  for (auto [kind, name] : {std::pair{LYT_OUTPUT_TEXT, "out.txt"}, {LYT_OUTPUT_HTML, "out.html"}, {LYT_OUTPUT_XLS, "out.xls"}}) {
    ScriptedReport report;
    report.rows = [](ScriptedReport& r) { r.GetEngine()->WriteCell(0, 0, -100, -40, "x", "EveryRow"); };
    CLytReportEnv env;
    env.m_outputKind = static_cast<BYTE>(kind);
    env.m_outputFile = dir.file(name).c_str();
    // The box must name the full path, as that is the person's only way to find the file.
    user.Expect(IDOK, cp1252::FromUtf8("Fichier enregistré : " + dir.file(name)).c_str());
    EXPECT_TRUE(report.Run(&env)) << name;
    // Nothing left waiting proves that the box really came up; a run that stayed silent would
    // otherwise pass.
    EXPECT_EQ(user.Pending(), 0) << name;
  }
  EXPECT_EQ(Opened(), "");
}

TEST_F(LayoutReport, AFileThatCannotBeWrittenIsReportedAndNothingOpens) {
  for (int kind : {LYT_OUTPUT_TEXT, LYT_OUTPUT_HTML, LYT_OUTPUT_XLS}) {
    ScriptedReport report;
    report.rows = [](ScriptedReport& r) { r.GetEngine()->WriteCell(0, 0, -100, -40, "x", "EveryRow"); };
    CLytReportEnv env;
    env.m_outputKind = static_cast<BYTE>(kind);
    env.m_outputFile = dir.file("no/such/folder/out").c_str();
    // The error comes back through Run and GetError and no box is shown, since the scripted user
    // expects none.
    EXPECT_FALSE(report.Run(&env)) << kind;
    EXPECT_NE(report.GetError().Find("Impossible"), -1) << kind;
  }
  EXPECT_EQ(Opened(), "");
}

TEST_F(LayoutReport, TheBrowserOfTheProfileGetsTheFileAsOneArgument) {
  SetProfileName(dir.file("nivalo.ini").c_str());
  const std::string browser = dir.file("browser.sh");
  {
    // The inner block closes the script before it is run: its text must be on disk, and Linux
    // refuses to execute a file that is still open for writing.
    std::ofstream script(browser);
    // The script notes how many arguments it received and the first of them, so a path cut at its
    // spaces would show as a count above 1.
    script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << dir.file("browsed") << "'\n";
  }
  std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
  WriteProfileString("PC", "NAVIGATOR", browser.c_str());
  // The name holds a space, a semicolon and a command substitution, which a shell would act on.
  // They must reach the browser as plain characters.
  const std::string page = dir.file("a b; touch pwned $(touch pwned2).html");
  ScriptedReport report;
  report.rows = [](ScriptedReport& r) { r.GetEngine()->WriteCell(0, 0, -100, -40, "x", "EveryRow"); };
  CLytReportEnv env;
  env.m_outputKind = LYT_OUTPUT_HTML;
  env.m_outputFile = page.c_str();
  ASSERT_TRUE(report.Run(&env));
  // The browser is a process of its own, so its note may not be there until it has ended.
  Shell::WaitForOpeners();
  EXPECT_EQ(ReadFile(dir.file("browsed")), "1|" + page + "\n");
  // A shell would have created these in the current folder, so that is where they are looked for.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned2"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
  // The profile lies in dir, which is removed after the test, so later tests must not go on using
  // its name.
  SetProfileName("");
}

// ------------------------------------------------------------ grid printer

class GridPrinter : public LayoutReport {
 protected:
  // The base comes first because it resets the window layer, which would undo windows created
  // before it.
  void SetUp() override {
    LayoutReport::SetUp();
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
    ASSERT_TRUE(grid.Create(CRect(0, 0, 600, 400), &host, 100));
  }
  // The reverse order: the grid is a child of the host, and both must be gone before the base
  // resets the window layer.
  void TearDown() override {
    grid.DestroyWindow();
    host.DestroyWindow();
    LayoutReport::TearDown();
  }
  // The last row of cells is repeated when there are more rows than texts, so two rows of text can
  // fill a grid of 200. The first row sets the number of columns, so cells must not be empty.
  void Fill(int rows, const std::vector<std::vector<const char*>>& cells, int fixed = 1) {
    grid.SetRowCount(rows);
    grid.SetColumnCount(static_cast<int>(cells[0].size()));
    grid.SetFixedRowCount(fixed);
    for (int r = 0; r < rows; ++r)
      for (size_t c = 0; c < cells[0].size(); ++c)
        grid.SetItemText(r, static_cast<int>(c), cells[std::min<size_t>(r, cells.size() - 1)][c]);
  }
  CWnd host;
  CGridCtrl grid;
};

TEST_F(GridPrinter, ColumnsShareTheWidthByTheirLongestTexts) {
  Fill(3, {{"Nom", "Club"}, {"0123456789", "012345678901234567890123456789"}});
  CLytReportGridCtrl printer(&grid);
  CLytReportEnv env;
  env.m_pdfFile = dir.file("grid.pdf").c_str();
  env.m_title = "Liste";
  ASSERT_TRUE(printer.Run(&env));
  const auto& cols = printer.GetColumns();
  ASSERT_EQ(cols.size(), 2u);
  EXPECT_EQ(cols[0].maxChar, 10);
  EXPECT_EQ(cols[1].maxChar, 30);
  const int inset = 8;
  // Each column loses 8 on both sides before the width is shared 10 to 30: of 1900 there remain
  // 1868, that is 467 and 1401, so the columns are 483 and 1417 wide.
  EXPECT_EQ((cols[1].width - 2 * inset), 3 * (cols[0].width - 2 * inset));
  EXPECT_EQ(cols[0].width + cols[1].width, 2100 - 100 - 100);
  EXPECT_EQ(PdfStructureFaults(dir.file("grid.pdf")), "");
  const std::string text = PdfText(dir.file("grid.pdf"));
  EXPECT_NE(text.find("Liste"), std::string::npos);
  EXPECT_NE(text.find("012345678901234567890123456789"), std::string::npos);
  EXPECT_NE(text.find("Page n°1/1"), std::string::npos);
}

TEST_F(GridPrinter, AMergedHeaderWidensItsColumns) {
  Fill(3, {{"Un titre de colonnes bien plus long", "", ""}, {"ab", "cdef", "gh"}});
  // The title covers all three columns, so its length is set against their sum and not against the
  // first column alone.
  grid.MergeCells(CCellRange(0, 0, 0, 2));
  CLytReportGridCtrl printer(&grid);
  CLytReportEnv env;
  env.m_pdfFile = dir.file("merged.pdf").c_str();
  ASSERT_TRUE(printer.Run(&env));
  const auto& cols = printer.GetColumns();
  // 2, 4 and 2 characters (8 in all) grow to the title's 35: ×35/8.
  EXPECT_EQ(cols[0].maxChar, 2 * 35 / 8);
  EXPECT_EQ(cols[1].maxChar, 4 * 35 / 8);
  EXPECT_EQ(cols[2].maxChar, 2 * 35 / 8);
  EXPECT_NE(PdfText(dir.file("merged.pdf")).find("Un titre de colonnes bien plus long"), std::string::npos);
}

TEST_F(GridPrinter, OneSizeForAllWhenColumnsDoNotKeepTheirOwn) {
  // One letter beside 54: the narrow column fits only 8 points, the wide 17.
  Fill(3, {{"A", "B"}, {"x", "a text of fifty-four characters for the wide column..."}});
  for (bool own : {true, false}) {
    CLytReportGridCtrl printer(&grid);
    // When false, the smallest size any column needs is used for all, so the wide column drops
    // from 17 to 8 points.
    printer.m_fontPerColumn = own;
    CLytReportEnv env;
    env.m_pdfFile = dir.file("sizes.pdf").c_str();
    ASSERT_TRUE(printer.Run(&env));
    const auto& cols = printer.GetColumns();
    ASSERT_EQ(cols[1].maxChar, 54);
    EXPECT_EQ(cols[0].fontSize, 8);
    EXPECT_EQ(cols[1].fontSize, own ? 17 : 8) << own;
  }
}

TEST_F(GridPrinter, EveryPageIsNumberedOnceTheDocumentIsComplete) {
  std::vector<std::vector<const char*>> cells{{"Clt", "Nom"},
                                              {"1 - texte de quarante caracteres, ou pres",
                                               "Coureur - texte de quarante caracteres.."}};
  // One of the 200 rows is the fixed heading, which leaves 199 rows of data.
  Fill(200, cells);
  CLytReportGridCtrl printer(&grid);
  CLytReportEnv env;
  env.m_pdfFile = dir.file("pages.pdf").c_str();
  ASSERT_TRUE(printer.Run(&env));
  // 40 letters to a column fit 13 points, rows 64 high: 199 rows on five pages.
  ASSERT_EQ(PdfPageCount(dir.file("pages.pdf")), 5) << printer.GetLineHeight();
  const std::string page2 = PdfText(dir.file("pages.pdf"), "-raw -f 2 -l 2");
  // The total is not known while page 2 is being printed, so finding 2/5 there shows that the
  // numbers are filled in after the last page.
  EXPECT_NE(page2.find("Page n°2/5"), std::string::npos) << page2;
  // Centred between the page's left edge and the right margin.
  const std::string bbox = Capture("pdftotext -f 2 -l 2 -bbox " + Quoted(dir.file("pages.pdf")) + " - 2>/dev/null");
  const size_t at = bbox.find(">Page<");
  ASSERT_NE(at, std::string::npos);
  // The line is two words, "Page" and "n°2/5". The left edge comes from the element around "Page"
  // and the right edge from the word after it, so their middle is the centre of the whole line.
  const size_t line = bbox.rfind("<word", at);
  const double xMin = std::atof(bbox.c_str() + bbox.find("xMin=\"", line) + 6);
  const size_t end = bbox.find("</word>", bbox.find("<word", at + 1));
  const double xMax = std::atof(bbox.c_str() + bbox.rfind("xMax=\"", end) + 6);
  // Half of 2000 tenths is 1000, or 283.5 points, with 4 points allowed either way.
  EXPECT_NEAR((xMin + xMax) / 2, (2100 - 100) / 2 * 72.0 / 254, 4.0);
}

TEST_F(GridPrinter, AnEmptyGridPrintsItsTitleOnly) {
  grid.SetRowCount(0);
  CLytReportGridCtrl printer(&grid);
  CLytReportEnv env;
  env.m_outputKind = LYT_OUTPUT_TEXT;
  env.m_outputFile = dir.file("empty.txt").c_str();
  env.m_title = "Titre";
  ASSERT_TRUE(printer.Run(&env));
  EXPECT_TRUE(printer.GetColumns().empty());
  std::string text = ReadFile(dir.file("empty.txt"));
  // Without a separator set, a tab follows the cell. The eight characters are the five letters,
  // the tab and the line end.
  EXPECT_EQ(text.substr(0, 8), "Titre\t\r\n");
  // Blank lines may follow the title, so the line ends are removed before checking that no other
  // text was written.
  std::erase(text, '\r');
  std::erase(text, '\n');
  EXPECT_EQ(text, "Titre\t") << "nothing but the title";
}

}  // namespace
