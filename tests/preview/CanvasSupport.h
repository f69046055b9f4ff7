// The report canvas in a parent window that records what the canvas tells
// it, for the tests of the canvas's drawing, mouse and keyboard.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/draw/DC.h"
#include "platform/window/PaintDC.h"
#include "platform/window/Window.h"
#include "preview/RdiMessages.h"
#include "preview/ReportEditor.h"
#include "preview/ReportEntityBox.h"
#include "tests/support/TestSupport.h"

namespace canvas_test {

// A parent window that keeps the last RDI_ZOOM it was sent, and every
// registered message that reached it. `answer` is what it answers them.
class Owner : public CWnd {
 public:
  struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    CPoint point;  // what the address of RDI_MOUSE pointed at
    CRect rect;    // what the address of RDI_SELECTED_OBJECT_MOVED pointed at
  };
  LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override {
    if (message < 0xC000) return CWnd::WindowProc(message, w, l);
    Sent s{message, w, l, CPoint(), CRect()};
    if ((message == RDI_MOUSE || message == RDI_SELECTED_OBJECT_MOVING) && w) s.point = *reinterpret_cast<const CPoint*>(w);
    if (message == RDI_SELECTED_OBJECT_MOVED && w) s.rect = *reinterpret_cast<const CRect*>(w);
    if (message == RDI_ZOOM) {
      zoom = static_cast<int>(w);
      ++zooms;
    }
    sent.push_back(s);
    return answer;
  }
  std::vector<Sent> Of(UINT message) const {
    std::vector<Sent> out;
    for (const Sent& s : sent)
      if (s.message == message) out.push_back(s);
    return out;
  }
  int zoom = -1, zooms = 0;
  LRESULT answer = 0;
  std::vector<Sent> sent;
};

class Canvas : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowLayer();
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
    ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 150), &owner, 1));
  }
  void TearDown() override {
    ResetWindowLayer();
    Input::Reset();
  }
  // A box of the shown page at canvas pixels.
  CReportEntityBox* AddBox(int l, int t, int r, int b) {
    auto* box = new CReportEntityBox;
    box->SetRect(l, t, r, b);
    editor.CDiagramEditor::GetPage()->Add(box);
    return box;
  }
  POINT Screen(int x, int y) const {
    CPoint p(x, y);
    editor.ClientToScreen(&p);
    return p;
  }
  CString CursorName() const { return GetCursorName(::GetCursor()); }
  Owner owner;
  CReportEditor editor;
};

}  // namespace canvas_test
