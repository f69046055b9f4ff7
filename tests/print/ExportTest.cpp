/*
 * Fills a print document that has no window, writes it out as PDF, HTML or workbook, and checks
 * the files with outside readers such as qpdf, pdffonts, pdftotext, xmllint and xlrd. The fixture
 * opens the document before a test and closes it afterwards. DocWritePdfAndClose uses the document
 * up, so a test that calls it sets doc to null at once, while ExportPdf, ExportHtml and ExportXls
 * leave it open for more work. Positions are in tenths of a millimetre and PDF sizes in points, so
 * expected values are converted by 72 / 254.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/Paths.h"
#include "platform/cp1252.h"
#include "platform/draw/DC.h"
#include "platform/window/Window.h"
#include "preview/ReportEntityBox.h"
#include "preview/ReportEntityLabel.h"
#include "print/ReportPreviewDialog.h"
#include "tests/print/PrintSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Binary mode keeps line ends and UTF-8 bytes as they were written. A file that cannot be opened
// reads as an empty string, so a check that some text is absent needs a companion check that other
// text is present.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Counts matches that do not overlap, stepping over each whole match: "aa" is found once in "aaa".
// The text looked for must not be empty, because the step would then be zero and the loop would
// not end.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

class Export : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    doc = DocOpenWindowless("export");
  }
  void TearDown() override {
    CloseDocument(doc);
    ResetWindowLayer();
  }
  // Three pages of results: a title, a header band in a grey box, rows of
  // labels in several styles, a rule, an ellipse, a picture and a rotated
  // label, and the page number at the foot of each page.
  void WriteResults(const TempDir& dir) {
    {
      CImageDC logo(60, 30, RGB(0, 90, 170));
      logo.FillSolidRect(20, 0, 20, 30, RGB(255, 255, 255));
      // An ASSERT in this helper returns from the helper alone, not from the test that called it.
      ASSERT_TRUE(logo.SavePng(dir.file("logo.png").c_str()));
    }
    for (int page = 1; page <= 3; ++page) {
      // A new document already has its first page, so a break comes only before pages 2 and 3.
      if (page > 1) doc->PageBreak();
      DocPicture(doc, 1700, 150, -250, FREE, dir.file("logo.png").c_str());
      DocWrite(doc, 150, 150, 1600, 250, cp1252::FromUtf8("[N B S 16]Slalom géant — Résultats").c_str());
      doc->SetBkColor(RGB(230, 230, 230));
      doc->SetPen(3, 0, RGB(0, 0, 0));
      doc->Box(150, 300, 1950, -60);
      // Back to white after the grey band, so that the grey does not carry over to the rows below.
      doc->SetBkColor(RGB(255, 255, 255));
      DocWrite(doc, 160, 300, 400, -60, "[N B]Clt");
      DocWrite(doc, 420, 300, 1200, -60, "[N B I]Nom");
      DocWrite(doc, 1300, 300, 1900, -60, "[N B R]Temps");
      for (int row = 0; row < 20; ++row) {
        // Rows run from 380 down to 380 + 19 * 50 = 1330, which leaves them above the rule at
        // 1420.
        const int y = 380 + row * 50;
        // Ranks go on across pages: page 2 starts at 21, page 3 at 41 and ends at 60. A name such
        // as Coureur041 therefore occurs once and proves that page 3 was written.
        const int rank = (page - 1) * 20 + row + 1;
        CString text;
        text.Format("%d", rank);
        DocWrite(doc, 160, y, 400, -50, text);
        text.Format("[N U]Coureur%03d", rank);
        DocWrite(doc, 420, y, 1200, -50, text);
        text.Format("[N R C Red]1'%02d.%02d", rank % 60, rank % 100);
        DocWrite(doc, 1300, y, 1900, -50, text);
      }
      doc->SetPen(2, 0, RGB(192, 0, 0));
      doc->Line(150, 1420, 1950, 1420);
      auto* ellipse = new CReportEntityEllipse;
      ellipse->SetRect(100, 600, 160, 640);
      doc->GetEditor().GetPage(page)->Add(ellipse);
      doc->SetRotation(900);
      DocWrite(doc, 1000, 1500, 1400, 1600, "[N TOP]tourne");
      doc->SetRotation(0);
      CString foot;
      foot.Format("[N CE]Page %d/3", page);
      DocWrite(doc, 150, 2750, 1950, 2800, foot);
    }
    // Rotation is the object's own: the document's writes never take it.
    auto* rotated = new CReportEntityLabel;
    // This label does not go through DocWrite, so its font, size and rotation are set on the
    // object itself.
    rotated->SetText("vertical");
    rotated->m_fontName = "Arial";
    rotated->m_fontSize = 10;
    rotated->m_rotation = 900;
    rotated->SetRect(700, 700, 740, 800);
    // Page 2 exists by now, as the loop has made all three. The PDF test looks for this label on
    // that page alone.
    doc->GetEditor().GetPage(2)->Add(rotated);
  }
  TestUser user;
  // Null once a test has handed the document to DocWritePdfAndClose, so that TearDown does not get
  // a document that is already closed.
  CReportPreviewDialog* doc = nullptr;
};

// The reader's text of every page as the document gave it before the
// drawing's speed work, and the same pages.
TEST_F(Export, APdfsTextIsTheSameAsBefore) {
  TempDir dir;
  WriteResults(dir);
  const std::string pdf = dir.file("three-pages.pdf");
  const int written = DocWritePdfAndClose(doc, pdf.c_str());
  // Cleared before the ASSERT below: a failed ASSERT leaves the test early, but TearDown still
  // runs and reads doc.
  doc = nullptr;
  ASSERT_EQ(written, 1);
  EXPECT_EQ(PdfPageCount(pdf), 3);
  std::ifstream in(FixturePath("three-pages.txt"), std::ios::binary);
  const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The whole text is compared, so a change in word order, spacing or page breaks fails here even
  // when each word is still present.
  EXPECT_EQ(PdfText(pdf), expected);
}

TEST_F(Export, APdfShowsEveryPageAsTheReaderSeesIt) {
  TempDir dir;
  WriteResults(dir);
  const std::string pdf = KeptOutput("three-pages.pdf");
  // Removes the file an earlier run may have kept, which could otherwise pass the checks when
  // nothing new is written. It does not matter if there was none.
  std::remove(pdf.c_str());
  // Pictures of the preview for a person, from the same drawing.
  for (int n = 1; n <= 3; ++n)
    ASSERT_TRUE(doc->SavePagePng(n, KeptOutput("three-pages-" + std::to_string(n) + ".png").c_str()));
  // Has to come after the page pictures, since the document is gone once this returns.
  const int written = DocWritePdfAndClose(doc, pdf.c_str());
  doc = nullptr;
  ASSERT_EQ(written, 1);
  EXPECT_EQ(PdfPageCount(pdf), 3);
  // A4 in points: 210 mm * 72 / 25.4 = 595.276 and 297 mm * 72 / 25.4 = 841.89.
  EXPECT_EQ(PdfPageSize(pdf), "595.276 x 841.89");
  // Starts at a value that is no success, so the check cannot pass unless Capture stores the exit
  // status.
  int status = -1;
  Capture("qpdf --check " + Quoted(pdf) + " >/dev/null 2>&1", &status);
  EXPECT_EQ(status, 0) << "qpdf finds the file sound";

  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Slalom géant — Résultats"), std::string::npos);
  EXPECT_NE(text.find("Coureur041"), std::string::npos);
  EXPECT_NE(text.find("Page 3/3"), std::string::npos);
  // The column title is written once on each of the three pages.
  EXPECT_EQ(Count(text, "Temps"), 3);
  EXPECT_NE(PdfText(pdf, "-raw -f 2 -l 2").find("vertical"), std::string::npos) << "a turned label is drawn";

  // Every font is embedded.
  const std::string fonts = Capture("pdffonts " + Quoted(pdf));
  std::istringstream lines(fonts);
  std::string line;
  int listed = 0;
  for (int i = 0; std::getline(lines, line); ++i) {
    // pdffonts prints a heading and a line of dashes first, so the fonts start at the third line.
    if (i < 2 || line.empty()) continue;
    ++listed;
    EXPECT_NE(line.find(" yes "), std::string::npos) << line;
  }
  // Without this, an empty list would pass the loop above without checking a single font.
  EXPECT_GE(listed, 2) << fonts;
  EXPECT_FALSE(std::filesystem::exists(Paths::ProgramFolder() + "tmpImg.png")) << "pictures go in memory";

  // Placement: the page number of page 1 sits near the foot, centred.
  const std::string bbox = Capture("pdftotext -f 1 -l 1 -bbox " + Quoted(pdf) + " - 2>/dev/null");
  const size_t at = bbox.find(">Page<");
  ASSERT_NE(at, std::string::npos);
  // With -bbox each word is an element whose attributes stand before its text, so the nearest yMin
  // before ">Page<" belongs to that word. The 6 skips the characters yMin=" to reach the number.
  const size_t ymin = bbox.rfind("yMin=\"", at);
  const double y = std::atof(bbox.c_str() + ymin + 6);
  // pdftotext measures from the top of the page. The foot's box runs from 2750 to 2800 tenths, or
  // 779.5 to 793.7 points, and the top of the word may lie up to 10 points above the box.
  EXPECT_GT(y, 2750 * 72.0 / 254 - 10);
  EXPECT_LT(y, 2800 * 72.0 / 254);
}

// The custom paper packs its size into one number, width in the low 16 bits and height in the high
// ones, in tenths of a millimetre: 1000 and 1500 give 100 x 150 mm, or 283.465 x 425.197 points.
// Landscape swaps the sides, so A3 comes out 1190.55 wide and 841.89 high.
TEST_F(Export, PagesKeepTheirRealPaperSize) {
  struct Case {
    const char* name;
    int paper, orientation;
    const char* size;
  } cases[] = {
      {"A2 portrait", DMPAPER_A2, 1, "1190.55 x 1683.78"},
      {"A3 landscape", DMPAPER_A3, 2, "1190.55 x 841.89"},
      {"A5", DMPAPER_A5, 1, "419.528 x 595.276"},
      {"custom 100 x 150 mm", 1000 | (1500 << 16), 1, "283.465 x 425.197"},
  };
  TempDir dir;
  // One document serves all the cases: paper and orientation are set anew each time, the labels
  // pile up on its page, and the same file is written over.
  for (const Case& c : cases) {
    doc->SetPaper(c.paper);
    doc->SetPageOrientation(c.orientation);
    DocWrite(doc, 100, 100, FREE, FREE, c.name);
    const std::string pdf = dir.file("paper.pdf");
    ASSERT_TRUE(doc->ExportPdf(pdf.c_str())) << c.name;
    EXPECT_EQ(PdfPageSize(pdf), c.size) << c.name;
  }
}

// The boxes are 20 mm wide. A long word with no place to break must not vanish, and the two short
// words are searched for one by one because they may land on separate lines.
TEST_F(Export, AWordWiderThanItsBoxIsStillWritten) {
  DocWrite(doc, 100, 100, 300, 200, "[N TOP]Anticonstitutionnellement");
  DocWrite(doc, 100, 300, 300, 400, "[N TOP]deux mots");
  TempDir dir;
  ASSERT_TRUE(doc->ExportPdf(dir.file("wide.pdf").c_str()));
  const std::string text = PdfText(dir.file("wide.pdf"), "-raw");
  EXPECT_NE(text.find("Anticonstitutionnellement"), std::string::npos) << text;
  EXPECT_NE(text.find("deux"), std::string::npos) << text;
  EXPECT_NE(text.find("mots"), std::string::npos) << text;
}

TEST_F(Export, HiddenAndUnprintableObjectsAreLeftOut) {
  DocWrite(doc, 100, 100, 900, 200, "shown");
  DocWrite(doc, 100, 300, 900, 400, "hidden");
  // Objects are numbered from 0 in the order they were written, so 1 is "hidden" and 2 is "screen
  // only". An extra DocWrite before these lines would shift the numbers.
  doc->GetEditor().GetPage(1)->GetAt(1)->SetVisible(FALSE);
  DocWrite(doc, 100, 500, 900, 600, "screen only");
  doc->GetEditor().GetPage(1)->GetAt(2)->SetPrintable(FALSE);
  TempDir dir;
  ASSERT_TRUE(doc->ExportPdf(dir.file("f.pdf").c_str()));
  ASSERT_TRUE(doc->ExportHtml(dir.file("f.html").c_str()));
  for (const std::string& text : {PdfText(dir.file("f.pdf")), ReadFile(dir.file("f.html"))}) {
    // Shows that the file was written and has text, without which the two absence checks below
    // would mean little.
    EXPECT_NE(text.find("shown"), std::string::npos);
    EXPECT_EQ(text.find("hidden"), std::string::npos);
    EXPECT_EQ(text.find("screen only"), std::string::npos);
  }
}

TEST_F(Export, AFileThatCannotBeWrittenIsReportedAndOpensNothing) {
  DocWrite(doc, 100, 100, 900, 200, "x");
  TempDir dir;
  // The parent folders do not exist, so the file cannot be opened whatever rights the user has.
  // The last check makes sure that no exporter creates them.
  const std::string nowhere = dir.file("missing/folder/out");
  // A scripted user with no answers: any box would fail the test.
  EXPECT_FALSE(doc->ExportPdf((nowhere + ".pdf").c_str()));
  EXPECT_NE(CString(doc->GetLastError()).Find("Impossible"), -1);
  EXPECT_FALSE(doc->ExportHtml((nowhere + ".html").c_str()));
  EXPECT_FALSE(doc->ExportXls((nowhere + ".xls").c_str()));
  // Answers 0 on failure where the other tests expect 1. The document counts as closed here too,
  // so doc is cleared.
  EXPECT_EQ(DocWritePdfAndClose(doc, (nowhere + ".pdf").c_str()), 0);
  doc = nullptr;
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST_F(Export, HtmlIsEscapedLowerCaseAndAtThePageSize) {
  doc->SetPaper(DMPAPER_A2);
  DocWrite(doc, 100, 100, 900, 200, "[N TOP]Fish & <chips> \"x\"");
  doc->PageBreak();
  DocWrite(doc, 100, 100, 900, 200, cp1252::FromUtf8("Équipe").c_str());
  doc->PageBreak();
  DocWrite(doc, 100, 100, 900, 200, "three");
  TempDir dir;
  const std::string html = dir.file("doc.html");
  ASSERT_TRUE(doc->ExportHtml(html.c_str()));
  int status = -1;
  // Without --html, xmllint reads the file as XML, so each tag must be closed and each attribute
  // quoted.
  const std::string lint = Capture("xmllint --noout " + Quoted(html) + " 2>&1", &status);
  EXPECT_EQ(status, 0) << lint;
  const std::string text = ReadFile(html);
  EXPECT_NE(text.find("Fish &amp; &lt;chips&gt; &quot;x&quot;"), std::string::npos);
  EXPECT_NE(text.find("Équipe"), std::string::npos) << "written as UTF-8, as declared";
  EXPECT_NE(text.find("charset=UTF-8"), std::string::npos);
  EXPECT_EQ(Count(text, "<div style=\"width: 420mm; height: 594mm;"), 3);
  // Breaks stand between pages, so three pages have two and no blank sheet follows the last.
  EXPECT_EQ(Count(text, "page-break-after"), 2);
  EXPECT_EQ(text.find("<DIV"), std::string::npos);
  EXPECT_EQ(text.find("<BODY"), std::string::npos);
  // 100 tenths: 38 pixels, which are 10 mm.
  EXPECT_NE(text.find("left:10mm;top:10mm;"), std::string::npos);
}

TEST_F(Export, TheWorkbookHoldsTheLabelsLineByLine) {
  DocWrite(doc, 100, 100, 300, 150, "Clt");
  DocWrite(doc, 400, 100, 900, 150, "Temps");
  DocWrite(doc, 100, 200, 300, 250, "12.50");
  DocWrite(doc, 400, 200, 900, 250, "007");
  doc->PageBreak();
  // Written on page 2 at x 400, it becomes a third row of the same sheet and goes into the second
  // column. The style prefix is removed before the text is read as a number.
  DocWrite(doc, 400, 200, 900, 250, "[N R]-3");
  TempDir dir;
  const std::string xls = dir.file("doc.xls");
  ASSERT_TRUE(doc->ExportXls(xls.c_str()));
  int status = -1;
  // Prints each cell as type:value, where xlrd's types are 0 empty, 1 text and 2 number. So
  // "12.50" must arrive as the number 12.5, while "007" must stay text to keep its zeros.
  const std::string cells = Capture(
      "/usr/bin/python3 -c \"import xlrd,sys; s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
      "for r in range(s.nrows):\n"
      "  print('|'.join('%d:%r' % (c.ctype, c.value) for c in s.row(r)))\" " +
          Quoted(xls) + " 2>&1",
      &status);
  EXPECT_EQ(status, 0) << cells;
  // The cell of page 2 stands under "Temps".
  EXPECT_EQ(cells, "1:'Clt'|1:'Temps'\n2:12.5|1:'007'\n0:''|2:-3.0\n") << "xlrd pads a row to the sheet's width";
}

TEST_F(Export, TheWorkbookPlacesEachCellUnderItsColumn) {
  DocWrite(doc, 100, 100, 300, -50, "Clt");
  DocWrite(doc, 400, 100, 900, -50, "Nom");
  DocWrite(doc, 1000, 100, 1500, -50, "Club");
  // A non-finisher: no rank, his club still under "Club".
  DocWrite(doc, 100, 200, 300, -50, "");
  DocWrite(doc, 400, 200, 900, -50, "Durand");
  DocWrite(doc, 1000, 200, 1500, -50, "Gap");
  // One printed line in two sizes, the smaller text lower on it.
  DocWrite(doc, 100, 300, 300, -80, "[N S 16]1");
  DocWrite(doc, 400, 320, 900, -40, "[N S 8]Martin");
  DocWrite(doc, 1000, 320, 1500, -40, "[N S 8]Tignes");
  TempDir dir;
  const std::string xls = dir.file("columns.xls");
  ASSERT_TRUE(doc->ExportXls(xls.c_str()));
  int status = -1;
  const std::string cells = Capture(
      "/usr/bin/python3 -c \"import xlrd,sys; s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
      "for r in range(s.nrows):\n"
      "  print('|'.join('%d:%r' % (c.ctype, c.value) for c in s.row(r)))\" " +
          Quoted(xls) + " 2>&1",
      &status);
  EXPECT_EQ(status, 0) << cells;
  EXPECT_EQ(cells, "1:'Clt'|1:'Nom'|1:'Club'\n0:''|1:'Durand'|1:'Gap'\n2:1.0|1:'Martin'|1:'Tignes'\n");
}

// Each label's horizontal alignment goes with it into its cell: a centred
// label gives a centred cell, a right-aligned one a right-aligned cell.
TEST_F(Export, TheWorkbookKeepsEachLabelsAlignment) {
  // Left alignment is expected as code 0, general, and not 1: a spreadsheet already sets text to
  // the left in a general cell.
  DocWrite(doc, 100, 100, 300, -50, "[N L]Gauche");
  DocWrite(doc, 400, 100, 900, -50, "[N CE]Centre");
  DocWrite(doc, 1000, 100, 1500, -50, "[N R]Droite");
  TempDir dir;
  const std::string xls = dir.file("align.xls");
  ASSERT_TRUE(doc->ExportXls(xls.c_str()));
  int status = -1;
  // xlrd's codes: 0 general, 1 left, 2 centred, 3 right.
  const std::string aligns = Capture(
      "/usr/bin/python3 -c \"import xlrd,sys; b=xlrd.open_workbook(sys.argv[1], formatting_info=True); "
      "s=b.sheet_by_index(0)\n"
      "print(' '.join('%s:%d' % (s.cell_value(0, c), b.xf_list[s.cell_xf_index(0, c)].alignment.hor_align) "
      "for c in range(s.ncols)))\" " +
          Quoted(xls) + " 2>&1",
      &status);
  EXPECT_EQ(status, 0) << aligns;
  EXPECT_EQ(aligns, "Gauche:0 Centre:2 Droite:3\n");
}

}  // namespace
