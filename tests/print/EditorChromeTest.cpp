// The preview's chrome: the rulers' scales and markers, the corner box and
// its unit list, the search box and the margins dialog, and a picture of
// the editor with its rulers and a selected object.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/cp1252.h"
#include "platform/draw/DC.h"
#include "platform/window/CommonControls.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "preview/RdiMessages.h"
#include "preview/ReportEntityBox.h"
#include "print/EditorChromeDialogs.h"
#include "print/ReportPreviewDialog.h"
#include "print/Rulers.h"
#include "tests/print/PrintSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// What a ruler drew: the numbers with their boxes and the ticks by length.
struct Scale {
  // Points into the recorder's calls, so a Scale has to be read again after the recorder is
  // cleared.
  std::vector<const DrawCall*> numbers;
  std::vector<int> tickAt[17];  // by length 6, 12 and 16
};

Scale Read(const DrawRecorder& rec, bool vertical, int edge) {
  Scale s;
  for (const DrawCall* t : rec.Find("DrawText")) s.numbers.push_back(t);
  const auto& calls = rec.Calls();
  // Written as i + 1 < size because size - 1 would wrap round to a huge number when nothing was
  // drawn.
  for (size_t i = 0; i + 1 < calls.size(); ++i) {
    if (calls[i].op != "MoveTo" || calls[i + 1].op != "LineTo") continue;
    const std::vector<int>& a = calls[i].args;
    const std::vector<int>& b = calls[i + 1].args;
    const int along = vertical ? a[1] : a[0];
    const int length = vertical ? b[0] - a[0] : b[1] - a[1];
    // A tick runs across the ruler and ends on its far edge. This keeps out lines that run along
    // the ruler or stop short of the edge.
    const bool onEdge = vertical ? b[0] == edge && a[1] == b[1] : b[1] == edge && a[0] == b[0];
    // The length is also the index into tickAt, so checking it here keeps the access inside the 17
    // entries.
    if (onEdge && (length == 6 || length == 12 || length == 16)) s.tickAt[length].push_back(along);
  }
  return s;
}

// Each test starts and ends with an empty window layer, so windows and focus do not pass from one
// test to the next. The list of open previews is emptied before the layer is reset.
class Chrome : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
  }
  void TearDown() override {
    OpenPreviews().RemoveAll();
    ResetWindowLayer();
  }
  // A preview window laid out as shown (its first layout is posted).
  CReportPreviewDialog* Open(const char* title) {
    CReportPreviewDialog* doc = DocOpen(nullptr, title);
    // The window has its final sizes only after the posted layout has run. Without this, clicks
    // aimed at the centre of a control could miss it.
    PumpWaitingMessages();
    return doc;
  }
  CWnd parent;
  TestUser user;
};

TEST_F(Chrome, TheScaleCountsStepsOfTheUnitFromTheScrolledOrigin) {
  CHorzRuler ruler;
  ruler.SetUnit(RULER_PIXELS);
  DrawRecorder rec;
  CImageDC dc(400, 24);
  dc.SetRecorder(&rec);
  ruler.Paint(&dc, CRect(0, 0, 400, 24));
  Scale s = Read(rec, false, 24);
  ASSERT_EQ(s.numbers.size(), 4u);
  EXPECT_EQ(s.numbers[0]->text, "1");
  EXPECT_EQ(s.numbers[0]->args[2], 99) << "the number stands left of its tick at 100";
  // In pixels a step is 100 long at zoom 1, with a half tick at 50 and short ones every 10. The
  // tick at 400 is drawn although it lies on the right end.
  EXPECT_EQ(s.tickAt[16], std::vector<int>({100, 200, 300, 400}));
  EXPECT_EQ(s.tickAt[12], std::vector<int>({50, 150, 250, 350}));
  EXPECT_EQ(s.tickAt[6].front(), 10);

  // Scrolled by 130 pixels at zoom 2 the steps are 200 long: 1 stands at 70.
  ruler.SetZoom(2.0);
  ruler.SetScrollOffset(130);
  rec.Clear();
  ruler.Paint(&dc, CRect(0, 0, 400, 24));
  s = Read(rec, false, 24);
  ASSERT_GE(s.numbers.size(), 2u);
  EXPECT_EQ(s.numbers[0]->text, "1");
  // The first step is at 200 - 130 = 70 and the next at 400 - 130 = 270. One more would be at 470,
  // beyond the width of 400.
  EXPECT_EQ(s.tickAt[16], std::vector<int>({70, 270}));
  // The half tick of the first step falls at 100 - 130 = -30, outside the ruler, so the first one
  // drawn is a whole step later, at 170.
  EXPECT_EQ(s.tickAt[12].front(), -30 + 200);

  // The vertical ruler counts centimetres downwards from its top edge.
  CVertRuler vertical;
  rec.Clear();
  CImageDC tall(24, 300);
  tall.SetRecorder(&rec);
  vertical.Paint(&tall, CRect(0, 0, 24, 300));
  s = Read(rec, true, 24);
  // Each tick is rounded from its own multiple of 37.795. Adding up a rounded step of 38 would put
  // the seventh at 266 instead of 265.
  EXPECT_EQ(s.tickAt[16], std::vector<int>({38, 76, 113, 151, 189, 227, 265}));  // 96 / 2.54 a step
  ASSERT_FALSE(s.numbers.empty());
  EXPECT_EQ(s.numbers[0]->args[3], 37);
}

TEST_F(Chrome, AStepShorterThanItsNumbersDrawsNoScale) {
  CHorzRuler ruler;
  ruler.SetUnit(RULER_CENTIMETRES);
  ruler.SetZoom(0.3);  // 11 pixels a centimetre, under the 26 of the text
  ruler.SetMarker(40, 0);
  DrawRecorder rec;
  CImageDC dc(400, 40);
  dc.SetRecorder(&rec);
  ruler.Paint(&dc, CRect(0, 0, 400, 40));
  EXPECT_EQ(rec.Count("DrawText"), 0);
  EXPECT_EQ(rec.Count("GradientFill"), 1);
  EXPECT_EQ(rec.Count("FrameRect"), 4);
  // Only the marker's line is drawn.
  EXPECT_EQ(rec.Count("LineTo"), 1);
}

TEST_F(Chrome, MarkersFollowTheMouseUntilZoomOrScrollingRemovesThem) {
  CHorzRuler ruler;
  ASSERT_TRUE(ruler.Create(CRect(24, 0, 600, 24), &parent, 6801));
  ruler.SetMarker(50, IM_IDLE);
  EXPECT_EQ(ruler.GetMarkerPosition(), 50);
  ruler.SetZoom(1.0);
  EXPECT_EQ(ruler.GetMarkerPosition(), 50) << "the same zoom changes nothing";
  ruler.SetZoom(1.5);
  // A position of -1 means no marker. The stored position is in pixels of the old zoom, so keeping
  // it would point at another place on the page.
  EXPECT_EQ(ruler.GetMarkerPosition(), -1);
  ruler.SetMarker(60, IM_MOVE);
  ruler.SetScrollOffset(10);
  EXPECT_EQ(ruler.GetMarkerPosition(), -1);
  EXPECT_EQ(ruler.GetMarkerKind(), 0);

  // Another kind than idle draws a triangle.
  ruler.SetMarker(60, IM_MOVE);
  DrawRecorder rec;
  CImageDC dc(576, 24);
  dc.SetRecorder(&rec);
  ruler.Paint(&dc, CRect(0, 0, 576, 24));
  ASSERT_EQ(rec.Count("Polygon"), 1);
  // The triangle is 4 pixels wide and points down, its tip on the marker's position, 60.
  EXPECT_EQ(rec.Find("Polygon")[0]->args, std::vector<int>({58, 16, 62, 16, 60, 21}));
}

TEST_F(Chrome, EveryEntryOfTheUnitListIsItsOwnUnit) {
  CReportPreviewDialog* doc = Open("Unités"_w);
  ASSERT_TRUE(doc);
  struct Case {
    const char* entry;
    int unit;
    // Inches and centimetres share one canvas unit, so the ruler's unit cannot be worked out from
    // the canvas and has to be kept on its own.
    int canvasUnit;
    const char* corner;
  } cases[] = {
      {"Pixels", RULER_PIXELS, UNIT_PIXEL, "px"},
      {"Pouces", RULER_INCHES, UNIT_10MM, "po"},
      {"Centimètres", RULER_CENTIMETRES, UNIT_10MM, "cm"},
  };
  CCornerBox* corner = &doc->GetCornerBox();
  ASSERT_TRUE(corner->m_hWnd);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // The handler is registered before the click, because the dialog opens inside the click and
    // has to be answered before that call can return.
    user.ExpectDialog("Règle de Mesures"_w, [&](HWND dialog) {
      DialogDriver d(dialog);
      // The entries are written in UTF-8 here and the list holds Windows-1252 text, so the accent
      // in the third one would not match without the conversion.
      d.Select(IDC_RULER_UNIT, cp1252::FromUtf8(c.entry).c_str());
      d.Click(IDOK);
    });
    Input::LeftClick(Input::CenterOf(corner->m_hWnd));
    EXPECT_EQ(doc->GetRulerUnit(), c.unit);
    EXPECT_EQ(doc->GetEditor().m_unit, c.canvasUnit);
    EXPECT_EQ(corner->GetUnitText(), c.corner);
    EXPECT_EQ(doc->GetRuler(false).GetUnit(), c.unit);
    EXPECT_EQ(doc->GetRuler(true).GetUnit(), c.unit);
  }
  // The list opens on the unit in use; Annuler keeps it.
  user.ExpectDialog("Règle de Mesures"_w, [&](HWND dialog) {
    DialogDriver d(dialog);
    // The loop above ended with centimetres, so that is the entry the list should open on. The
    // order of the cases matters here.
    EXPECT_EQ(d.Text(IDC_RULER_UNIT), "Centimètres"_w);
    d.Select(IDC_RULER_UNIT, "Pixels");
    d.Click(IDCANCEL);
  });
  Input::LeftClick(Input::CenterOf(corner->m_hWnd));
  EXPECT_EQ(doc->GetRulerUnit(), RULER_CENTIMETRES);
}

TEST_F(Chrome, TheSearchBoxEnablesTheSearchButtonsWhileItHoldsAText) {
  CReportPreviewDialog* doc = Open("Recherche");
  ASSERT_TRUE(doc);
  DocWrite(doc, 150, 150, 1200, -60, "Dupont");
  DocWrite(doc, 150, 250, 1200, -60, "Durand");
  CWnd* box = &doc->GetSearchBox();
  ASSERT_TRUE(box->m_hWnd);
  // The search box is a child of the toolbar, which is how the test reaches the state of the
  // buttons beside it.
  auto* bar = static_cast<CToolBarCtrl*>(box->GetParent());
  const auto enabled = [&](UINT id) { return bar->SendMessage(TB_ISBUTTONENABLED, id, 0) != 0; };
  CString text;
  box->GetWindowText(text);
  EXPECT_EQ(text, "Rechercher");

  Input::LeftClick(Input::CenterOf(box->m_hWnd));
  box->GetWindowText(text);
  EXPECT_EQ(text, "") << "the hint goes at the first focus";
  Input::TypeText("Du");
  EXPECT_TRUE(enabled(ID_PREVIEW_SEARCH_NEXT));
  EXPECT_TRUE(enabled(ID_PREVIEW_SEARCH_PREVIOUS));
  // Enter searches what was typed.
  Input::PressKey(VK_RETURN);
  // Both texts written above contain "Du", so Enter stands on the first of two matches.
  EXPECT_EQ(doc->GetStateText(), "1/2 occurences trouvées"_w);
  // Two strokes remove the two letters typed. The buttons follow the content of the box and go off
  // with the last letter, although a search has already been made.
  Input::PressKey(VK_BACK);
  Input::PressKey(VK_BACK);
  EXPECT_FALSE(enabled(ID_PREVIEW_SEARCH_NEXT));
  EXPECT_FALSE(enabled(ID_PREVIEW_SEARCH_PREVIOUS));
}

TEST_F(Chrome, TheMarginsDialogShowsAndSetsTheShownPagesMargins) {
  CReportPreviewDialog* doc = Open("Marges");
  ASSERT_TRUE(doc);
  // The call takes the right and bottom as positions on a page of 2100 by 2970, while the dialog
  // shows distances from the edges: 2100 - 1960 = 140 and 2970 - 2810 = 160.
  doc->SetPageMargins(100, 120, 2100 - 140, 2970 - 160);
  user.ExpectDialog("Marges", [&](HWND dialog) {
    DialogDriver d(dialog);
    EXPECT_EQ(d.Text(IDC_MARGIN_LEFT), "100");
    EXPECT_EQ(d.Text(IDC_MARGIN_RIGHT), "140");
    EXPECT_EQ(d.Text(IDC_MARGIN_TOP), "120");
    EXPECT_EQ(d.Text(IDC_MARGIN_BOTTOM), "160");
    // The letter is dropped while typing, which leaves 25.
    d.TypeInto(IDC_MARGIN_LEFT, "2x5");  // digits only
    d.TypeInto(IDC_MARGIN_BOTTOM, "");
    d.Click(IDOK);
  });
  // The command is sent and not posted, so the dialog has been answered and the margins stored
  // when this line returns.
  doc->SendMessage(WM_COMMAND, 50000, 0);
  CDiagramEntityContainer* page = doc->GetEditor().GetPage(1);
  EXPECT_EQ(page->m_marginLeft, 25);
  EXPECT_EQ(page->m_marginRight, 140);
  EXPECT_EQ(page->m_marginTop, 120);
  EXPECT_EQ(page->m_marginBottom, 160) << "an empty text keeps the margin";
}

// The editor as a person sees it: the rulers with the mouse's markers, the
// corner box, a selected object with its handles.
TEST_F(Chrome, PictureOfTheEditorWithRulersAndASelectedObject) {
  CReportPreviewDialog* doc = Open("Éditeur"_w);
  ASSERT_TRUE(doc);
  DocWrite(doc, 150, 150, 1900, 250, "[N B S 14]Résultats officiels"_w);
  doc->Box(150, 300, 1900, 420);
  DocWrite(doc, 200, 330, 1800, -60, "Slalom géant"_w);
  doc->SetMode(1);
  CReportEditor& editor = doc->GetEditor();
  CDiagramEntityContainer* page = editor.GetPage(1);
  // Index 1 is the box, the second object put on the page; index 0 is the title.
  page->GetAt(1)->Select(TRUE);
  CPoint inside = editor.VirtualToScreen(page->GetAt(1)->GetRect().CenterPoint());
  // VirtualToScreen gives a point inside the editor window, while the mouse works in coordinates
  // of the whole screen, hence the second conversion.
  editor.ClientToScreen(&inside);
  // The rulers draw their markers where the mouse last was, so the move has to come before the
  // picture is taken.
  Input::MouseMove(inside);
  const std::string png = KeptOutput("editor-rulers-selection.png");
  DrawRecorder rec;
  ASSERT_TRUE(SaveWindowPng(doc->m_hWnd, png.c_str(), &rec)) << png;
  // A size check catches an empty or cut-off file. What the picture shows is checked through the
  // recorded calls below.
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
  // The box's eight handles and the rulers' two red markers.
  int handles = 0;
  // Handles are known by their size of 8 by 8, which sets them apart from the frame of the box
  // itself.
  for (const DrawCall* r : rec.Find("Rectangle"))
    if (r->args[2] - r->args[0] == 8 && r->args[3] - r->args[1] == 8) ++handles;
  EXPECT_EQ(handles, 8);
  int markers = 0;
  for (const DrawCall* l : rec.Find("LineTo"))
    if (l->pen.lopnColor == RGB(255, 0, 0) && l->pen.lopnWidth == 2) ++markers;
  // One line for each ruler, recognised by the red pen 2 pixels wide.
  EXPECT_EQ(markers, 2);
}

}  // namespace
