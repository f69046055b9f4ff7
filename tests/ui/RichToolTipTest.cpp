#include "platform/draw/TextMeasurer.h"
#include "platform/window/PaintDC.h"
#include "platform/window/UserDraw.h"
#include "preview/ReportEditor.h"
#include "preview/ReportEntityLabel.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/dialogs/RichToolTip.h"

namespace {

using RichToolTip = UiTest;

// With the fixed metric a 9-pixel font is 9 high and 4 wide a character.
TEST_F(RichToolTip, ThePopupShowsTheTextAtItsTopLeftSizedToTheText) {
  FixedTextMeasurer fixed;
  ScopedTextMeasurer scope(&fixed);
  HWND host = CreateWindowEx(0, "#32770", "Hôte"_w, WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                             nullptr);
  SetFocus(host);
  SetCursorPos(100, 50);
  advToolTip tip;
  tip.SetOwnerDialog(CWnd::FromHandle(host));
  tip.ShowText("[N B]Dossard 12\nCatégorie U14[N I] U14"_w);
  ASSERT_TRUE(tip.m_hWnd);
  ASSERT_TRUE(tip.IsWindowVisible());

  CDiagramEntityContainer* page = tip.Canvas().GetPage(1);
  ASSERT_EQ(page->GetSize(), 2);
  auto* first = dynamic_cast<CReportEntityLabel*>(page->GetAt(0));
  auto* second = dynamic_cast<CReportEntityLabel*>(page->GetAt(1));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetText(), "Dossard 12\nCatégorie U14"_w);
  EXPECT_TRUE(first->m_bold);
  // 13 characters of 4 pixels and two lines of 9, from the 4-pixel margins,
  // with the context's spacing of 10 on each side.
  EXPECT_EQ(first->GetRect(), CRect(4, 4, 4 + 52 + 20, 4 + 18));
  EXPECT_EQ(second->GetRect(), CRect(76, 4, 76 + 16 + 20, 4 + 9)) << "the next segment follows on the right";
  EXPECT_TRUE(second->m_italic && !second->m_bold);

  CRect window;
  tip.GetWindowRect(&window);
  EXPECT_EQ(window, CRect(100, 66, 100 + 112 + 1, 66 + 22 + 1));
  EXPECT_EQ(tip.ShownRect(), window);
  CRect canvas;
  tip.Canvas().GetWindowRect(&canvas);
  EXPECT_EQ(canvas.Size(), CSize(112, 22));

  // A second text starts again from the top left.
  tip.ShowWindow(SW_HIDE);
  tip.ShowText("abc");
  ASSERT_EQ(tip.Canvas().GetPage(1)->GetSize(), 1);
  EXPECT_EQ(tip.Canvas().GetPage(1)->GetAt(0)->GetRect(), CRect(4, 4, 36, 13));
  DestroyWindow(host);
}

// The page of the canvas is the tip itself: drawn on the tooltip's colour,
// not on white paper.
TEST_F(RichToolTip, ThePopupIsOnTheTooltipColour) {
  HWND host = CreateWindowEx(0, "#32770", "Hôte"_w, WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                             nullptr);
  SetFocus(host);
  advToolTip tip;
  tip.SetOwnerDialog(CWnd::FromHandle(host));
  tip.ShowText("[B]Dossard 12");
  ASSERT_TRUE(tip.IsWindowVisible());
  CRect w;
  tip.GetWindowRect(&w);
  CImageDC image(w.Width(), w.Height(), RGB(0, 0, 0));
  RenderWindow(tip.m_hWnd, image);
  for (CPoint p : {CPoint(2, 2), CPoint(w.Width() - 3, w.Height() - 3), CPoint(w.Width() - 3, 2)})
    EXPECT_EQ(image.GetPixel(p.x, p.y), GetSysColor(COLOR_INFOBK)) << p.x << "," << p.y;
  DestroyWindow(host);
}

// The tooltip control draws a text beginning with "[" through its canvas,
// placed by custom draw on the tip's colour; a plain text is the control's.
TEST_F(RichToolTip, TheControlDrawsRichTextsOnItsCanvas) {
  FixedTextMeasurer fixed;
  ScopedTextMeasurer scope(&fixed);
  // Notifications are reflected to the control by its owner's object.
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, "#32770", "Hôte"_w, WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  CWnd* owner = &host;
  advToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(owner));
  EXPECT_EQ(tip.SendMessage(TTM_GETMAXTIPWIDTH), 640);
  CRect tool(0, 0, 100, 100);
  tip.AddTool(owner, "[B]Dossard 12", &tool, 1);
  SetCursorPos(40, 30);
  tip.Popup();
  ASSERT_TRUE(tip.IsWindowVisible());
  CRect w;
  tip.GetWindowRect(&w);
  // The canvas's text (10 characters of 6 pixels, 12 high at 12 pixels)
  // with the canvas margins, and the tip's own around it.
  CSize extent = RenderTipText(tip.Canvas(), "[B]Dossard 12");
  EXPECT_EQ(w, CRect(40, 46, 40 + extent.cx + 8, 46 + extent.cy + 4)) << w.Width() << "x" << w.Height();
  DrawRecorder recorder;
  CImageDC image(w.Width(), w.Height(), RGB(0, 0, 0));
  RenderWindow(tip.m_hWnd, image, &recorder);
  EXPECT_TRUE(tip.Canvas().IsWindowVisible());
  CRect canvas;
  tip.Canvas().GetWindowRect(&canvas);
  EXPECT_EQ(canvas, CRect(w.left + 4, w.top + 2, w.right - 4, w.bottom - 2));
  EXPECT_EQ(image.GetPixel(2, 1), GetSysColor(COLOR_INFOBK));
  EXPECT_EQ(image.GetPixel(w.Width() - 6, w.Height() - 4), GetSysColor(COLOR_INFOBK));
  bool canvasText = false;
  for (const DrawCall& c : recorder.Calls()) canvasText = canvasText || c.text == "Dossard 12";
  EXPECT_TRUE(canvasText);

  tip.Pop();
  tip.UpdateTipText("Simple", owner, 1);
  tip.Popup();
  recorder.Clear();
  RenderWindow(tip.m_hWnd, image, &recorder);
  EXPECT_FALSE(tip.Canvas().IsWindowVisible());
  ASSERT_EQ(recorder.Count("DrawText"), 1);
  EXPECT_EQ(recorder.Find("DrawText")[0]->text, "Simple");
}

}  // namespace
