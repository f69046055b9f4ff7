// Text dropped on the windows of the process, and system colour changes,
// as the window layer hands them to its windows.
#include <string>
#include <vector>

#include "platform/window/DragDrop.h"
#include "platform/window/UserDraw.h"
#include "platform/window/Wnd.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using DropAndColours = WindowLayerTest;

// A target that notes what it is told and answers as set.
struct Target : CDropTarget {
  // The effect given back on entering and while over the target; the source must allow it too, or
  // no drop follows.
  DROPEFFECT answer = DROPEFFECT_MOVE;
  BOOL takes = TRUE;
  std::vector<std::string> told;
  // Set along with keys by OnDragOver only, so both keep their initial values if the drag never
  // comes over the target.
  CPoint at;
  DWORD keys = 0;
  DROPEFFECT OnDragEnter(const CString&, DWORD k, CPoint p) override {
    told.push_back("enter");
    return answer;
  }
  DROPEFFECT OnDragOver(const CString&, DWORD k, CPoint p) override {
    told.push_back("over");
    at = p;
    keys = k;
    return answer;
  }
  void OnDragLeave() override { told.push_back("leave"); }
  // Notes the text before answering, so a drop that fails is still recorded in told.
  BOOL OnDrop(const CString& text, DROPEFFECT, CPoint) override {
    told.push_back("drop " + std::string(text.GetString()));
    return takes;
  }
};

class Frame : public CWnd {
 public:
  // A popup without a border at the top of the screen: with x at 0, client and screen coordinates
  // are the same.
  Frame(int x) { CreateEx(0, "#32770", "Cadre", WS_POPUP | WS_VISIBLE, x, 0, 300, 200, nullptr, nullptr); }
};

TEST_F(DropAndColours, TheTargetUnderTheDropOrItsParentTakesTheText) {
  struct Case {
    const char* what;
    int x, y;  // screen point of the drop
    DROPEFFECT answer;
    BOOL takes;
    DROPEFFECT effect;
    std::vector<std::string> told;
  } cases[] = {
      {"on a child of the target", 60, 50, DROPEFFECT_MOVE, TRUE, DROPEFFECT_MOVE, {"enter", "over", "drop B1"}},
      {"refused while over it", 60, 50, DROPEFFECT_NONE, TRUE, DROPEFFECT_NONE, {"enter", "over", "leave"}},
      {"not allowed by the source", 60, 50, DROPEFFECT_COPY, TRUE, DROPEFFECT_NONE, {"enter", "over", "leave"}},
      {"the drop fails", 60, 50, DROPEFFECT_MOVE, FALSE, DROPEFFECT_NONE, {"enter", "over", "drop B1"}},
      {"outside any target", 400, 50, DROPEFFECT_MOVE, TRUE, DROPEFFECT_NONE, {}},
  };
  for (const Case& c : cases) {
    ResetWindowLayer();
    // The second frame spans 350 to 650 and has no target, so the drop at 400 lands on a window
    // that nobody registered.
    Frame frame(0), other(350);
    CWnd child;
    // Covers 40 to 140 across and 30 to 110 down, so the drop at (60, 50) hits this child. It has
    // no target of its own, and the search goes up to the frame.
    child.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, 40, 30, 100, 80, frame.m_hWnd, nullptr);
    Target target;
    target.answer = c.answer;
    target.takes = c.takes;
    ASSERT_TRUE(RegisterDragDrop(frame.m_hWnd, &target));
    TestUser user;
    user.ExpectDrop(c.x, c.y, MK_CONTROL);
    // The source allows a move only, so a target answering DROPEFFECT_COPY gets "leave" instead of
    // the drop.
    EXPECT_EQ(DoDragDrop("B1", DROPEFFECT_MOVE), c.effect) << c.what;
    EXPECT_EQ(target.told, c.told) << c.what;
    if (!c.told.empty()) {
      // In the child's own coordinates the point would be (20, 20).
      EXPECT_EQ(target.at, CPoint(60, 50)) << c.what << ": in the target's client coordinates";
      EXPECT_EQ(target.keys, MK_CONTROL) << c.what;
    }
  }
  // A revoked target hears nothing.
  Frame frame(0);
  Target target;
  RegisterDragDrop(frame.m_hWnd, &target);
  EXPECT_TRUE(RevokeDragDrop(frame.m_hWnd));
  TestUser user;
  user.ExpectDrop(60, 50);
  EXPECT_EQ(DoDragDrop("B1", DROPEFFECT_COPY), DROPEFFECT_NONE);
  EXPECT_TRUE(target.told.empty());
}

class ColourListener : public CWnd {
 public:
  // Does not call the base class, so the child's count does not depend on the parent passing the
  // message on.
  void OnSysColorChange() { ++changes; }
  int changes = 0;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ColourListener, CWnd)
  ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

TEST_F(DropAndColours, ASystemColourChangeReachesEveryWindowAndItsBrush) {
  ColourListener top, child;
  top.CreateEx(0, "#32770", "Cadre", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr);
  child.CreateEx(0, "Static", "", WS_CHILD, 0, 0, 50, 20, top.m_hWnd, nullptr);
  // Fetched before the change and kept, to show that a brush already held follows the colour both
  // ways.
  CBrush* face = GetSysColorBrush(COLOR_BTNFACE);
  const COLORREF classic = GetSysColor(COLOR_BTNFACE);
  // SetSysColors takes arrays of indices and colours; these two variables serve as arrays of one.
  const int index = COLOR_BTNFACE;
  const COLORREF dark = RGB(40, 40, 40);
  ASSERT_TRUE(SetSysColors(1, &index, &dark));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), dark);
  EXPECT_EQ(face->Description().lbColor, dark) << "the same brush, in the new colour";
  EXPECT_EQ(top.changes, 1);
  EXPECT_EQ(child.changes, 1) << "children hear it without being passed it";
  // System colours are shared by the whole process, so the dark one would otherwise carry over
  // into later code.
  ResetSysColors();
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), classic);
  EXPECT_EQ(face->Description().lbColor, classic);
}

}  // namespace
