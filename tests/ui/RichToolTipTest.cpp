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

}  // namespace
