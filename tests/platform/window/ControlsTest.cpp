// The common controls, each driven by the scripted user's hand and checked by
// what its parent receives.
#include <filesystem>

#include "platform/draw/TextMeasurer.h"
#include "platform/window/Controls.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/UserDraw.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using Controls = WindowLayerTest;

HWND Host(int cx = 400, int cy = 300) {
  return CreateWindowEx(0, "#32770", "Hôte"_w, WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr, nullptr,
                        nullptr);
}

// The text of an edit stands off its border by the margins, on both sides.
TEST_F(Controls, EditTextStandsOffItsBorderByTheMargins) {
  HWND host = Host();
  HWND edit = CreateWindowEx(0, "Edit", "DUPONT", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_RIGHT, 10, 10, 120, 20, host,
                             ControlId(100), nullptr, nullptr);
  DrawRecorder recorder;
  ScopedPaintRecorder scope(&recorder);
  auto textRect = [&] {
    recorder.Clear();
    InvalidateRect(edit, nullptr, TRUE);
    UpdateWindow(edit);
    auto calls = recorder.Find("DrawText");
    return calls.empty() ? CRect() : CRect(calls[0]->args[0], calls[0]->args[1], calls[0]->args[2], calls[0]->args[3]);
  };
  CRect client;
  GetClientRect(edit, &client);
  EXPECT_EQ(SendMessage(edit, EM_GETMARGINS), MAKELONG(3, 3));
  EXPECT_EQ(textRect(), CRect(3, 1, client.right - 3, client.bottom - 1));
  SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(6, 0));
  EXPECT_EQ(textRect().left, 6);
  EXPECT_EQ(textRect().right, client.right - 3) << "only the margin asked for changes";
  SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(EC_USEFONTINFO, EC_USEFONTINFO));
  EXPECT_EQ(textRect(), CRect(3, 1, client.right - 3, client.bottom - 1));
}

TEST_F(Controls, TheTooltipIsPaintedInTheTooltipColour) {
  HWND host = Host();
  SetFocus(host);
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(CWnd::FromHandle(host)));
  CWnd* owner = CWnd::FromHandle(host);
  CRect tool(0, 0, 100, 100);
  tip.AddTool(owner, "Dossard du concurrent", &tool, 1);
  SetCursorPos(20, 20);
  tip.Popup();
  ASSERT_TRUE(tip.IsWindowVisible());
  CRect w;
  tip.GetWindowRect(&w);
  CImageDC image(w.Width(), w.Height(), RGB(255, 255, 255));
  RenderWindow(tip.m_hWnd, image);
  EXPECT_EQ(image.GetPixel(1, 1), GetSysColor(COLOR_INFOBK));
  EXPECT_EQ(image.GetPixel(w.Width() - 2, w.Height() - 2), GetSysColor(COLOR_INFOBK));
  EXPECT_EQ(tip.GetTipBkColor(), GetSysColor(COLOR_INFOBK));
}

}  // namespace
