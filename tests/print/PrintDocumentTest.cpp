/*
 * Checks how a windowless preview document turns positions in tenths of a millimetre into page
 * entities with pixel rectangles. A drawing call appends its entities to the page being filled,
 * and the helpers fetch the last one for comparison. The same call moves the position codes (TOP,
 * RIGHT, BOTTOM) that later calls may refer to, so the order of calls within a case matters. Text
 * sizes come from a fixed measurer, which keeps the expected numbers independent of installed
 * fonts.
 */
#include <gtest/gtest.h>

#include "platform/cp1252.h"
#include "platform/draw/DC.h"
#include "platform/draw/TextMeasurer.h"
#include "platform/window/Window.h"
#include "preview/ReportEntityBox.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ReportEntityLine.h"
#include "preview/ReportEntityPicture.h"
#include "print/ReportPreviewDialog.h"
#include "tests/support/TestSupport.h"

// Arithmetic of the fixed metric at 96 ppi: the default 9-point font is 12
// pixels high and each character 6 wide; the document measures pixels as
// pixels × 274 / 96, so "abc" is 51 × 34 tenths of a millimetre, one line
// 34 high. Positions become pixels as v × 96 / 254 + 1.

namespace {

// GoogleTest builds a new fixture for each case, so pen, style, margins and positions changed in
// one case don't reach the next. Members exist before SetUp and outlive TearDown, which keeps the
// measurer alive for as long as the document is open.
class Document : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    doc = DocOpenWindowless("test");
  }
  void TearDown() override {
    // The document is closed before the window layer is reset, the reverse of SetUp.
    CloseDocument(doc);
    ResetWindowLayer();
  }
  // Entities are appended, so the highest index on the insert page is the newest. It needs a page
  // that already holds an entity: with size 0 the index would be -1.
  CDiagramEntity* Last() {
    CDiagramEntityContainer* page = doc->GetEditor().GetPage(doc->GetInsertPage());
    return page->GetAt(page->GetSize() - 1);
  }
  // The cast gives null when the newest entity is of another type, hence the ASSERT_TRUE before
  // first uses. After a boxed text the newest entity is the label, not the box.
  template <class T>
  T* LastAs() {
    return dynamic_cast<T*>(Last());
  }
  // Integer division drops the fraction before 1 is added: 100 gives 9600 / 254 = 37, then 38.
  // Expected values have to round in this same order to match exactly.
  static int Px(int v) { return v * 96 / 254 + 1; }

  FixedTextMeasurer fixed;
  // Holds a pointer to `fixed`, so it must be declared after it: members are destroyed in reverse
  // order, and the scope has to end first.
  ScopedTextMeasurer scope{&fixed};
  TestUser user;
  CReportPreviewDialog* doc = nullptr;
};

TEST_F(Document, LabelsArePlacedByTheirCodesAlignmentsAndExtents) {
  // FREE takes the extent from the text, a positive value is an absolute edge, and a negative one
  // is a distance from left or top: -500 from 100 ends at 600. With an empty style the text is
  // centred vertically: (201 - 34) / 2 = 83, so its top moves from 400 to 483. That default
  // survives the earlier rows because their prefixes contain N.
  struct Case {
    const char* name;
    const char* style;  // applied for this case only
    int left, top, right, bottom;
    CRect expected;  // tenths of a millimetre, after alignment
  } cases[] = {
      {"free right and bottom", "[N TOP]", 100, 400, FREE, FREE, CRect(100, 400, 151, 434)},
      {"centred in a 20 mm box", "", 100, 400, 600, 600, CRect(100, 400 + (201 - 34) / 2, 600, 600)},
      {"at the bottom", "[N BOT]", 100, 400, 600, 600, CRect(100, 600 - 34, 600, 600)},
      {"on top", "[N TOP]", 100, 400, 600, 600, CRect(100, 400, 600, 600)},
      {"negative right and bottom are extents", "[N TOP]", 100, 400, -500, -300, CRect(100, 400, 600, 700)},
      {"a box lower than the text is not moved", "", 100, 400, 600, 420, CRect(100, 400, 600, 420)},
  };
  for (const Case& c : cases) {
    const int bottom = DocWrite(doc, c.left, c.top, c.right, c.bottom, CString(c.style) + "abc");
    auto* label = LastAs<CReportEntityLabel>();
    ASSERT_TRUE(label) << c.name;
    EXPECT_EQ(label->GetText(), "abc") << c.name;
    EXPECT_EQ(bottom, c.expected.bottom) << c.name;
    EXPECT_EQ(label->GetRect(), CRect(Px(c.expected.left), Px(c.expected.top), Px(c.expected.right),
                                      Px(c.expected.bottom)))
        << c.name;
    // The codes follow the aligned rectangle, not the arguments: in the centred case TOP is 483
    // although 400 was passed.
    EXPECT_EQ(doc->ResolvePosition(TOP), c.expected.top) << c.name;
    EXPECT_EQ(doc->ResolvePosition(RIGHT), c.expected.right) << c.name;
  }
  EXPECT_EQ(Px(100), 38);
  EXPECT_EQ(Px(2100), 794);
}

TEST_F(Document, AfterAPageBreakTextFlowsDownFromTheTopMargin) {
  // Ends at 950, far below the margin, so a BOTTOM carried over the page break would show up in
  // the next checks.
  DocWrite(doc, 100, 900, 500, 950, "page one");
  ASSERT_TRUE(doc->PageBreak());
  EXPECT_EQ(doc->GetPageCount(), 2);
  EXPECT_EQ(doc->GetInsertPage(), 2);
  EXPECT_EQ(doc->ResolvePosition(BOTTOM), 150);
  // BOTTOM used as the top edge stacks texts without a gap: the first covers 150 to 184, the
  // second 184 to 218.
  const int first = DocWrite(doc, 100, BOTTOM, FREE, FREE, "[N TOP]abc");
  EXPECT_EQ(first, 150 + 34);
  const int second = DocWrite(doc, 100, BOTTOM, FREE, FREE, "[N TOP]de");
  EXPECT_EQ(second, first + 34);
  auto* label = LastAs<CReportEntityLabel>();
  EXPECT_EQ(label->GetRect(), CRect(Px(100), Px(first), Px(100 + 12 * 274 / 96), Px(second)));
  EXPECT_EQ(doc->GetEditor().GetPage(1)->GetSize(), 1);
  EXPECT_EQ(doc->GetEditor().GetPage(2)->GetSize(), 2);
}

TEST_F(Document, AStylePrefixWithNAppliesToOneTextOnly) {
  // The size 10 in the prefix goes to the label alone; the document's context keeps 9 and no bold.
  DocWrite(doc, 100, 100, 900, 200, "[N B S 10]once");
  auto* label = LastAs<CReportEntityLabel>();
  EXPECT_EQ(label->m_bold, 1);
  EXPECT_EQ(label->m_fontSize, 10);
  EXPECT_EQ(doc->Context().m_bold, 0);
  EXPECT_EQ(doc->Context().m_fontSize, 9);
  // Without N the prefix changes the context itself, so the next text, which has no prefix, comes
  // out bold, 12 points and centred (m_align 1).
  DocWrite(doc, 100, 300, 900, 400, "[B S 12 CE]stays");
  DocWrite(doc, 100, 500, 900, 600, "after");
  label = LastAs<CReportEntityLabel>();
  EXPECT_EQ(label->m_bold, 1);
  EXPECT_EQ(label->m_fontSize, 12);
  EXPECT_EQ(label->m_align, 1);
  EXPECT_EQ(label->GetText(), "after");
}

TEST_F(Document, MeasuringCountsEveryLineOfAText) {
  // The empty middle line counts for height: 3 lines of 12 pixels are 36, or 102 tenths. The width
  // is that of the longest line, 3 characters or 18 pixels, or 51 tenths.
  DocRender(doc, "a\n\nbcd");
  EXPECT_EQ(doc->ResolvePosition(RENDERWIDTH), 18 * 274 / 96);
  EXPECT_EQ(doc->ResolvePosition(RENDERHEIGHT), 36 * 274 / 96);
  // Measuring for a box adds 16 to each dimension, 8 for each side, giving 67 × 50 for "abc".
  doc->RenderBoxText("abc");
  EXPECT_EQ(doc->ResolvePosition(RENDERWIDTH), 51 + 16);
  EXPECT_EQ(doc->ResolvePosition(RENDERHEIGHT), 34 + 16);
}

TEST_F(Document, BoxesLinesAndPicturesTakeThePenAndFill) {
  doc->SetPen(0, 1, RGB(1, 2, 3));
  doc->SetBkColor(RGB(255, 255, 255));
  doc->Box(100, 100, -500, -200);
  auto* box = LastAs<CReportEntityBox>();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->m_fill, 0) << "a white fill cannot be asked for";
  EXPECT_EQ(box->m_borderThickness, 1) << "a pen of 0 is one pixel";
  EXPECT_EQ(box->GetRect(), CRect(Px(100), Px(100), Px(600), Px(300)));
  // One step away from pure white in a single channel is enough for the box to be filled.
  doc->SetBkColor(RGB(254, 255, 255));
  doc->Box(100, 100, 200, 200);
  EXPECT_EQ(LastAs<CReportEntityBox>()->m_fill, 1);

  doc->SetPen(10, 0, RGB(9, 9, 9));
  // The previous box started at 100, which the free y1 takes over. The end x is 100 + 300 = 400,
  // and the pen of 10 becomes 960 / 254 = 3 pixels.
  doc->Line(100, FREE, -300, 400);
  auto* line = LastAs<CReportEntityLine>();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->m_thickness, 10 * 96 / 254);
  EXPECT_EQ(line->GetRect(), CRect(Px(100), Px(100), Px(400), Px(400))) << "a free y1 is the last top";

  doc->SetPen(0, 0, 0);
  doc->SetSection("LOGO");
  // The entity is still added when its file can't be read. With a free bottom it gets a height of
  // 100, so the call answers 200 + 100.
  const int bottom = DocPicture(doc, 100, 200, -500, FREE, "/nonexistent/logo.png");
  auto* picture = LastAs<CReportEntityPicture>();
  ASSERT_TRUE(picture);
  EXPECT_EQ(bottom, 300) << "an unreadable picture is 10 mm high";
  EXPECT_EQ(picture->m_border, 0);
  EXPECT_TRUE(picture->IsDockable());
  EXPECT_EQ(picture->GetSection(), "LOGO");
}

TEST_F(Document, APictureWithAFreeRightEdgeTakesItsNaturalSize) {
  TempDir dir;
  {
    CImageDC image(60, 30, RGB(0, 90, 170));
    ASSERT_TRUE(image.SavePng(dir.file("logo.png").c_str()));
  }
  // 60 × 30 pixels at 96 ppi: 158 × 79 tenths of a millimetre.
  const int bottom = DocPicture(doc, 100, 200, FREE, FREE, dir.file("logo.png").c_str());
  EXPECT_EQ(bottom, 200 + 79);
  EXPECT_EQ(LastAs<CReportEntityPicture>()->GetRect(), CRect(Px(100), Px(200), Px(258), Px(279)));
  // A negative bottom fixes the height at 40 while the free right edge still takes the natural
  // width of 158: the proportions are not kept.
  DocPicture(doc, 100, 200, FREE, -40, dir.file("logo.png").c_str());
  EXPECT_EQ(LastAs<CReportEntityPicture>()->GetRect(), CRect(Px(100), Px(200), Px(258), Px(240)));
}

TEST_F(Document, MarginsAndPositionCodes) {
  // Margin codes are positions from the left or top edge, but the page stores distances from its
  // own edges: 2100 - 1900 = 200.
  doc->SetPosition(RIGHTMARGIN, 1900);
  EXPECT_EQ(doc->GetEditor().GetPage(1)->m_marginRight, 200);
  EXPECT_EQ(doc->ResolvePosition(RIGHTMARGIN), 1900);
  doc->SetPosition(BOTTOMMARGIN, 2800);
  EXPECT_EQ(doc->ResolvePosition(BOTTOMMARGIN), 2800);
  // A negative value passes through unchanged; it is the drawing calls that read it as an extent.
  EXPECT_EQ(doc->ResolvePosition(-100), -100);
  EXPECT_EQ(doc->ResolvePosition(WIDTH), WIDTH) << "canvas-only codes are left as they are";

  doc->SetOutputRect(100, 100, 2000, 2870);
  EXPECT_EQ(doc->GetEditor().GetPage(1)->m_marginLeft, 150) << "only pages made afterwards";
  doc->PageBreak();
  // The pointer stays on page 2, so the checks after SetPageMargins see that call change an
  // existing page, unlike SetOutputRect: 2100 - 1800 = 300 and 2970 - 2500 = 470.
  const CDiagramEntityContainer* page = doc->GetEditor().GetPage(2);
  EXPECT_EQ(page->m_marginLeft, 100);
  EXPECT_EQ(page->m_marginTop, 100);
  EXPECT_EQ(page->m_marginRight, 100);
  EXPECT_EQ(page->m_marginBottom, 100);
  doc->SetPageMargins(200, 300, 1800, 2500);
  EXPECT_EQ(page->m_marginRight, 300);
  EXPECT_EQ(page->m_marginBottom, 470);

  DocSetPageOrientation(doc, 2);
  EXPECT_EQ(doc->GetPageWidth(), 2970);
  EXPECT_EQ(doc->GetPageHeight(), 2100);
  // A value of 7 falls back to portrait instead of keeping the landscape set just before.
  DocSetPageOrientation(doc, 7);
  EXPECT_EQ(doc->GetPageWidth(), 2100);
  // The width is packed in the low 16 bits and the height in the high 16.
  doc->SetPaper(1000 | (1500 << 16));
  EXPECT_EQ(doc->GetPageWidth(), 1000);
  EXPECT_EQ(doc->GetPageHeight(), 1500);
}

TEST_F(Document, EntryPointsWithoutADocumentAnswerNothing) {
  EXPECT_EQ(DocWrite(nullptr, 1, 2, 3, 4, "x"), 0);
  EXPECT_EQ(DocWriteBox(nullptr, 1, 2, 3, 4, "x"), 0);
  EXPECT_EQ(DocRender(nullptr, "x"), 0);
  EXPECT_EQ(DocPicture(nullptr, 1, 2, 3, 4, "x"), 0);
  EXPECT_EQ(DocWritePdfAndClose(nullptr, "x.pdf"), 0);
  EXPECT_EQ(DocGetSection(nullptr), "");
  EXPECT_EQ(DocGetObjectText(nullptr, 0), "");
  DocPrint(nullptr, 1);
  DocSetPageOrientation(nullptr, 2);

  doc->SetSection("Header");
  DocWrite(doc, 100, 100, 500, 200, "first");
  DocWriteBox(doc, 100, 300, 500, 400, "[N TOP]boxed");
  EXPECT_EQ(DocGetSection(doc), "Header");
  EXPECT_EQ(DocGetObjectText(doc, 0), "first");
  EXPECT_EQ(DocGetObjectText(doc, 2), "boxed") << "the box is object 1, its label 2";
  EXPECT_EQ(DocGetObjectText(doc, 3), "");
  EXPECT_EQ(DocGetObjectText(doc, -1), "");
  EXPECT_EQ(Last()->GetSection(), "Header");
}

TEST_F(Document, ABoxedTextSitsInsideItsBoxByTheInsets) {
  // The box goes in first and the label second, 8 further in on each side: the box runs from 100
  // to 150 and the label from 108 to 142. RIGHT then gives the box's edge, 167, not the label's
  // 159.
  const int bottom = DocWriteBox(doc, 100, 100, FREE, FREE, "[N TOP]abc");
  EXPECT_EQ(bottom, 100 + 34 + 16);
  CDiagramEntityContainer* page = doc->GetEditor().GetPage(1);
  ASSERT_EQ(page->GetSize(), 2);
  EXPECT_EQ(page->GetAt(0)->GetType(), "report_box");
  EXPECT_EQ(page->GetAt(0)->GetRect(), CRect(Px(100), Px(100), Px(100 + 51 + 16), Px(150)));
  EXPECT_EQ(page->GetAt(1)->GetRect(), CRect(Px(108), Px(108), Px(108 + 51), Px(142)));
  EXPECT_EQ(doc->ResolvePosition(RIGHT), 167);
}

TEST_F(Document, ProgressAndTheOpenList) {
  doc->OpenProgressBar("En cours ...");
  EXPECT_TRUE(doc->IsProgressShown());
  // Values above 100 are held at 100.
  doc->SetProgress(140);
  EXPECT_EQ(doc->GetProgress(), 100);
  // Marked as modified beforehand so that the check below proves that closing the progress bar
  // clears the flag.
  doc->GetEditor().GetPage(1)->SetModified(TRUE);
  doc->CloseProgressBar("Prêt"_w);
  EXPECT_FALSE(doc->IsProgressShown());
  EXPECT_EQ(doc->GetStateText(), "Prêt"_w);
  EXPECT_FALSE(doc->GetEditor().GetPage(1)->IsModified());

  EXPECT_TRUE(OpenPreviews().Contains(doc));
  CReportPreviewDialog* other = DocOpenWindowless("other");
  EXPECT_EQ(OpenPreviews().GetSize(), 2);
  EXPECT_TRUE(OpenPreviews().RemoveDialog(other));
  // A second removal finds nothing and answers false, as null does, and neither changes the size
  // checked next.
  EXPECT_FALSE(OpenPreviews().RemoveDialog(other));
  EXPECT_FALSE(OpenPreviews().RemoveDialog(nullptr));
  EXPECT_EQ(OpenPreviews().GetSize(), 1);
  EXPECT_FALSE(doc->SetTimer(1, 100)) << "no script owns the document";
}

}  // namespace
