// Report runs into the print document: every drawing and page call lands
// on the document's canvas, clicks on the printed objects and the closing
// of the window reach the template, and the run can be stopped between
// rows from the document's window.
#include <gtest/gtest.h>

#include <functional>

#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "preview/ReportEntityBox.h"
#include "preview/ReportEntityLabel.h"
#include "preview/ReportEntityLine.h"
#include "preview/ReportEntityPicture.h"
#include "reportlang/PrintReportDocument.h"
#include "sql/SqlText.h"
#include "tests/print/PrintSupport.h"
#include "tests/reportlang/ReportFixture.h"

namespace {

using V = std::vector<std::string>;

// The report's parent: the built-in SendMessage reaches it.
class Owner : public CWnd {
 public:
  Owner() { CreateEx(0, "#32770", "Hôte"_w, WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr); }
  // The report's address travels in lParam and is read back as a reference, so only a sender that
  // really passes a CSqlReport may use this message number. The callback runs inside the call and
  // must not keep the reference. The message still goes on to the base class afterwards.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_USER + 100 && onMessage) onMessage(static_cast<int>(wParam), *reinterpret_cast<CSqlReport*>(lParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Empty until a test sets it; until then the message is simply handed on.
  std::function<void(int, CSqlReport&)> onMessage;
};

class PrintDocumentRun : public ReportTest {
 protected:
  // Runs after the base constructor has installed the recording opener. The empty opener put in
  // its place makes the runs open a PrintReportDocument. The returned opener is dropped on
  // purpose: the base destructor restores the one it saved itself.
  void SetUp() override {
    ResetWindowLayer();
    SetReportDocumentOpener({});
  }
  void TearDown() override {
    // An interactive run leaves its preview open. The list is emptied here so that a later test
    // counting the open previews starts from zero.
    OpenPreviews().RemoveAll();
    ResetWindowLayer();
    Input::Reset();
  }
  // Null when the report has no document, or one of another kind such as the recording document,
  // so callers test the result before using it.
  static CReportPreviewDialog* Preview(const CSqlReport& report) {
    auto* doc = dynamic_cast<PrintReportDocument*>(report.GetDocument());
    return doc ? doc->GetPreview() : nullptr;
  }
  // Texts come in the order of the page's objects, converted from Windows-1252 to UTF-8 so that
  // they compare with the literals of this source. Boxes, lines and pictures are left out.
  static V Labels(CReportPreviewDialog* doc, int page) {
    V texts;
    CDiagramEntityContainer* objects = doc->GetEditor().GetPage(page);
    for (int i = 0; i < objects->GetSize(); ++i)
      if (objects->GetAt(i)->GetType() == "report_label") texts.push_back(cp1252::ToUtf8(objects->GetAt(i)->GetText().str()));
    return texts;
  }
  // Returns the first match in the page's order, or null. An empty text matches every object of
  // the type. The cast is not checked at run time, so T has to be the class behind the type name,
  // or a base of it.
  template <class T>
  static T* Find(CReportPreviewDialog* doc, int page, const char* type, const std::string& text = std::string()) {
    CDiagramEntityContainer* objects = doc->GetEditor().GetPage(page);
    for (int i = 0; i < objects->GetSize(); ++i) {
      CDiagramEntity* o = objects->GetAt(i);
      if (o->GetType() == type && (text.empty() || cp1252::ToUtf8(o->GetText().str()) == text)) return static_cast<T*>(o);
    }
    return nullptr;
  }
  // A rectangle in tenths of a millimetre as the canvas pixels of the
  // document's writes, and an object's, as "left top right bottom".
  static int Px(int v) { return v * 96 / 254 + 1; }
  // Takes positions on the sheet, with the 100 of margin already added. The division truncates
  // before 1 is added: 100 gives 9600 / 254 = 37, so pixel 38.
  static std::string Pixels(int l, int t, int r, int b) {
    return std::to_string(Px(l)) + " " + std::to_string(Px(t)) + " " + std::to_string(Px(r)) + " " +
           std::to_string(Px(b));
  }
  static std::string RectOf(const CDiagramEntity* o) {
    return std::to_string(o->m_left) + " " + std::to_string(o->m_top) + " " + std::to_string(o->m_right) + " " +
           std::to_string(o->m_bottom);
  }
  // The object's rectangle is in the editor's client coordinates while the scripted click takes a
  // screen point, hence the conversion in between.
  static void ClickOn(CReportPreviewDialog* doc, CDiagramEntity* object) {
    CRect r = doc->GetEditor().ClientRectOf(object);
    CPoint p = r.CenterPoint();
    doc->GetEditor().ClientToScreen(&p);
    Input::LeftClick(p);
  }
};

TEST_F(PrintDocumentRun, DrawsPensTextsPicturesAndPagesOnTheDocument) {
  // One file serves as background and as logo, so a single name is expected for every picture
  // found below.
  const std::string picture = FixturePath("picture-3x2.png");
  // The caller's environment names the background picture.
  auto report = MakeReport();
  report->GetEnv().SetPicture(picture.c_str());
  // GotoPage(0) and GotoPage(3) name pages that do not exist among the two: the run stays on page
  // 1, which the last label, "retour 1", shows. PageWidth is printed before and after the change
  // of orientation.
  report->Run(Write("essai.lyt",
      "[LAST_ROW]\nTag(\"[B S 10]\")\n"
      "Print 0, 0, 500, 50, \"Titre\" \\C\n"
      "SetPen(2, 0, RGB(255, 0, 0))\n"
      "Print 0, 60, 500, 120, \"[I S 8]Encadré\" \\BOX\n"
      "Print 0, 130, 500, 130, \"\" \\LINE\n"
      "Print 600, 0, 600, -1, \"" + picture + "\" \\LOGO\n"
      "Print 0, 140, 500, 200, IntToString(PageWidth()) + \"/\" + IntToString(RenderWidth(\"[B S 10]Abc\")) + \"/\" + "
      "IntToString(RenderHeightBox(\"[S 12]Abc\"))\n"
      "SetPageOrientation(2)\n"
      "Print 0, 210, 500, 260, IntToString(PageWidth())\n"
      "SkipPage()\n"
      "Print 0, 0, 500, 50, \"deux \" + IntToString(GetCurrentPage()) + \"/\" + IntToString(GetPageCount())\n"
      "GotoPage(1)\nGotoPage(0)\nGotoPage(3)\n"
      "Print 0, 300, 500, 350, \"retour \" + IntToString(GetCurrentPage())\n").c_str());
  EXPECT_EQ(Errors(*report), "");
  CReportPreviewDialog* doc = Preview(*report);
  ASSERT_TRUE(doc);
  EXPECT_TRUE(doc->HasWindow()) << "an interactive run shows its document";
  EXPECT_TRUE(OpenPreviews().Contains(doc));
  ASSERT_EQ(doc->GetPageCount(), 2);

  // The document's own measures, of the texts the functions build.
  doc->RenderText("[N B S 10]Abc");
  // The measure belongs to the text rendered just before, so it is read before the next render
  // call.
  const int width = doc->ResolvePosition(RENDERWIDTH);
  doc->RenderBoxText("[N S 12]AbcX");
  const int height = doc->ResolvePosition(RENDERHEIGHT);
  // Two measures of zero would agree with each other and prove nothing in the label below.
  EXPECT_GT(width, 0);
  EXPECT_EQ(Labels(doc, 1), (V{"Titre", "Encadré", "1900/" + std::to_string(width) + "/" + std::to_string(height),
                               "2770", "retour 1"}));
  EXPECT_EQ(Labels(doc, 2), V{"deux 2/2"});

  auto* title = Find<CReportEntityLabel>(doc, 1, "report_label", "Titre");
  EXPECT_EQ(title->m_align, 1);
  EXPECT_TRUE(title->m_bold);
  EXPECT_EQ(title->m_fontSize, 10);
  // The document centres a text vertically in its cell by default: the
  // top is its own.
  EXPECT_EQ((std::vector<int>{title->m_left, title->m_right, title->m_bottom}),
            (std::vector<int>{Px(100), Px(600), Px(150)}));
  // A prefix in the text replaces the whole style set by Tag: italic and size 8, with no bold left
  // over from it.
  auto* boxed = Find<CReportEntityLabel>(doc, 1, "report_label", "Encadré");
  EXPECT_TRUE(boxed->m_italic);
  EXPECT_FALSE(boxed->m_bold);
  EXPECT_EQ(boxed->m_fontSize, 8);
  // A cell with \BOX leaves two objects on the page, the label checked above and this frame, drawn
  // with the pen set earlier.
  auto* box = Find<CReportEntityBox>(doc, 1, "report_box");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->m_borderColor, RGB(255, 0, 0));
  EXPECT_EQ(RectOf(box), Pixels(100, 160, 600, 220));
  auto* line = Find<CReportEntityLine>(doc, 1, "report_line");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->m_color, RGB(255, 0, 0));
  EXPECT_EQ(doc->GetOrientation(), 2);

  // The background over each sheet's page area, the logo at its own size
  // (3 by 2 pixels); both fitted to their height.
  std::vector<std::string> pictures;
  for (int page : {1, 2}) {
    CDiagramEntityContainer* objects = doc->GetEditor().GetPage(page);
    for (int i = 0; i < objects->GetSize(); ++i)
      if (auto* p = dynamic_cast<CReportEntityPicture*>(objects->GetAt(i))) {
        EXPECT_EQ(p->GetFileName(), CString(picture.c_str()));
        EXPECT_EQ(p->m_adjust, 2);
        pictures.push_back(std::to_string(page) + ": " + RectOf(p));
      }
  }
  // Page 1 was begun upright and keeps an area of 1900 by 2770; page 2 has the sides swapped. The
  // logo goes from Px(700) = 265 to Px(707) = 268 and from Px(100) = 38 to Px(104) = 40, which is
  // 3 by 2 pixels.
  EXPECT_EQ(pictures, (V{"1: " + Pixels(100, 100, 2000, 2870), "1: " + Pixels(700, 100, 707, 104),
                         "2: " + Pixels(100, 100, 2870, 2000)}));
}

TEST_F(PrintDocumentRun, ABatchRunWritesItsPagesAsAPdfAndClosesTheDocument) {
  const std::string pdf = KeptOutput("pages.pdf", "reportlang");
  auto report = MakeReport();
  // Naming a PDF before the run is what makes it a batch run.
  report->SetPdfOutput(pdf.c_str());
  // Each turn of the loop ends with SkipPage, so the third one opens a fourth page that holds
  // nothing but its trailer, "Page 4".
  report->Run(Write("p.lyt", "[TRAILER]\nPrint 0, 0, 500, 40, \"Page \" + IntToString(Page())\n"
                             "[LAST_ROW]\nInt i\nFor i = 1, 3\n  Print 0, 0, 500, 40, \"Feuille \" + IntToString(i)\n"
                             "  SkipPage()\nEndFor\n")
                  .c_str());
  EXPECT_EQ(Errors(*report), "");
  EXPECT_EQ(OpenPreviews().GetSize(), 0) << "the batch document is closed once written";
  EXPECT_EQ(PdfPageCount(pdf), 4);
  const std::string text = PdfText(pdf, "");
  for (const char* part : {"Feuille 1", "Page 1", "Feuille 3", "Page 4"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;

  // A file that cannot be written is reported, and no document stays.
  auto failed = MakeReport();
  failed->SetPdfOutput("/nonexistent-folder/x.pdf");
  failed->Run(Write("q.lyt", "[LAST_ROW]\nPrint 0, 0, 500, 40, \"x\"\n").c_str());
  EXPECT_NE(Errors(*failed).find("Écriture du fichier PDF /nonexistent-folder/x.pdf impossible : "), std::string::npos)
      << Errors(*failed);
  // The document is closed on the failing path too.
  EXPECT_EQ(OpenPreviews().GetSize(), 0);
}

// A sub-report keeps its bands after the run, so that its clickable cells
// and its closing functions still answer.
TEST_F(PrintDocumentRun, ClicksOnPrintedCellsAndClosingRunTheTemplatesFunctions) {
  auto report = std::make_unique<CSqlReport>(nullptr, &theSqlDriver, nullptr, "Essai", true);
  // fermetures belongs to [REPORT] and keeps its value between calls, so BEFORE_CLOSE answers 0
  // the first time and 1 the second.
  report->Run(Write("c.lyt",
                    "[REPORT]\nInt fermetures = 0\n"
                    "[LAST_ROW]\nPrint 0, 0, 400, 40, \"Durand\" \\CLICK(Call(\"clic\")) \\REF(\"réf\" + \"1\")\n"
                    "Print 0, 50, 400, 90, \"Martin\"\n"
                    "Print 0, 100, 400, 160, \"Boîte\" \\BOX \\CLICK(Call(\"clic\"))\n"
                    "[FUNCTION:CLIC]\nPrint 0, 0, 400, 40, \"clic \" + GetClickRef()\n"
                    "[FUNCTION:BEFORE_CLOSE]\nfermetures = fermetures + 1\nReturn fermetures - 1\n"
                    "[FUNCTION:AFTER_CLOSE]\nWriteProfileString(\"Fermeture\", \"Fait\", \"oui\", \"clos.ini\")\n")
                  .c_str());
  ASSERT_EQ(Errors(*report), "");
  CReportPreviewDialog* doc = Preview(*report);
  ASSERT_TRUE(doc);
  doc->GetEditor().ShowPage(1);
  for (const char* text : {"Durand", "Martin", "Boîte"}) {
    // Looked up again on each turn, because a click prints one more label on the same page.
    auto* label = Find<CDiagramEntity>(doc, 1, "report_label", text);
    ASSERT_TRUE(label) << text;
    ClickOn(doc, label);
  }
  // "Martin" has no \CLICK and adds nothing. "Boîte" has no \REF, so GetClickRef gives the text of
  // the cell itself.
  EXPECT_EQ(Labels(doc, 1), (V{"Durand", "Martin", "Boîte", "clic réf1", "clic Boîte"}));

  // The first closing is refused by the template's answer 0.
  doc->SendMessage(WM_COMMAND, ID_PREVIEW_CLOSE, 0);
  ASSERT_TRUE(OpenPreviews().Contains(doc));
  EXPECT_TRUE(report->GetDocumentPtr()->IsOpen());
  // fermetures is now 2 and the answer 1, so the closing goes through and AFTER_CLOSE writes
  // clos.ini in the data folder.
  doc->SendMessage(WM_COMMAND, ID_PREVIEW_CLOSE, 0);
  EXPECT_EQ(OpenPreviews().GetSize(), 0);
  EXPECT_FALSE(report->GetDocumentPtr()->IsOpen());
  EXPECT_EQ(report->GetClickCount(), 0) << "the report is reset after its closing";
  EXPECT_TRUE(std::filesystem::exists(data.file("clos.ini")));

  // A later run of the same report opens a new document.
  report->Run(Write("d.lyt", "[LAST_ROW]\nPrint 0, 0, 400, 40, \"encore\"\n").c_str());
  ASSERT_TRUE(Preview(*report));
  EXPECT_EQ(Labels(Preview(*report), 1), V{"encore"});
}

// Between two rows the run looks at the document's window: its closing and
// Escape ask whether to stop; No goes on, Yes stops with what was printed.
TEST_F(PrintDocumentRun, TheDocumentsWindowCanStopTheRunBetweenRows) {
  auto* table = new CSqlTable("T");
  table->AddColumn(new CSqlField(new CSqlChar(10), "Nom"));
  // Six rows, so that stopping after three cannot be mistaken for the end of the table.
  for (int i = 0; i < 6; ++i) {
    table->GetRecord().GetField(0)->Set("x");
    table->AddRow();
  }
  CSqlBase base;
  base.AddTable(table);
  // Base and owner are declared before the report and so destroyed after it, since the report is
  // given the address of one and the window of the other.
  Owner owner;
  std::vector<CString> cursors;
  // Called from within each row, after its Print, with the template's own row counter. The close
  // command of row 2 is sent directly; the Escape of row 3 is posted and waits in the queue until
  // the run looks there.
  owner.onMessage = [&](int row, CSqlReport& report) {
    cursors.push_back(GetCursorName(GetCursor()));
    HWND window = report.GetDocument()->GetWindow();
    if (row == 2) ::SendMessage(window, WM_COMMAND, ID_PREVIEW_CLOSE, 0);
    if (row == 3) PostMessage(window, WM_KEYDOWN, VK_ESCAPE, 0);
  };
  // The answers are used in order: No for the closing at row 2, Yes for Escape at row 3.
  user.Expect(IDNO, "Voulez vous stopper cette édition ?"_w).Expect(IDYES, "Voulez vous stopper cette édition ?"_w);
  // A known cursor before the run lets the last check tell a restored cursor from one left as it
  // was during the run.
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  CSqlReport report(owner.m_hWnd, &theSqlDriver, &base, "Essai");
  report.Run(Write("r.lyt", "[ROW:1]\nTable = T\nInt n\nn = n + 1\nPrint 0, 0, 400, 40, \"ligne \" + IntToString(n)\n"
                            "Skip(50)\nSendMessage(n)\n")
                 .c_str());
  CReportPreviewDialog* doc = Preview(report);
  ASSERT_TRUE(doc);
  EXPECT_TRUE(OpenPreviews().Contains(doc)) << "the document stays with the pages printed so far";
  // Row 3 was already printed when its Escape was read, so it stays.
  EXPECT_EQ(Labels(doc, 1), (V{"ligne 1", "ligne 2", "ligne 3"}));
  EXPECT_EQ(cursors, (std::vector<CString>{"IDC_WAIT", "IDC_WAIT", "IDC_WAIT"}));
  EXPECT_EQ(GetCursorName(GetCursor()), "IDC_ARROW") << "the cursor shown before the run comes back";
}

}  // namespace
